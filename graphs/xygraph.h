// The XY graphs of the graph window: graph kind 0 (cumulative amount against time), 1 (blood
// concentration against time), 3 (pharmacodynamics) and 4 (drug concentration in skin
// against depth). The frame is laid out from the fonts of the axis and caption items, never
// from the data; the series of every open case are drawn on the same axes in the display
// units of the case shown, cut where they cross the frame.
#pragma once

#include "canvas.h"
#include "graphcases.h"

#include <QString>

#include <span>

struct GraphItem;
struct ModelState;

/// @brief The plot area of one drawing (pixels of the picture) and the mapping of internal
/// values onto it. A value at an axis minimum lies on Bottom (Left), one at the maximum on Top
/// (Right).
struct PlotFrame {
    float Left = 0;  // x of the Y axis
    float Right = 0;
    float Top = 0;
    float Bottom = 0;  // y of the X axis
    float Width = 0;   // Right - Left
    float Height = 0;  // Bottom - Top
    double XMin = 0;   // axis limits, internal units (h, cm, mcg/cm2, mcg/mL)
    double XMax = 0;
    double YMin = 0;  // the effective minimum: the logarithmic floor on a logarithmic axis
    double YMax = 0;
    double XScale = 0;  // pixels per X unit; 0 when the X range is empty
    double YScale = 0;  // pixels per Y unit of a linear axis; 0 when the Y range is empty
    double XFactor = 1;
    double YFactor = 1;
    bool LogY = false;
    double LogYMin = 0;  // logarithmic axis: SafeLog10 of the limits in display units
    double LogYMax = 0;

    /// True when points can be placed: both ranges increase and the plot has an area.
    bool Placeable() const;
    /// x of the internal value `t`.
    double X(double t) const;
    /// y of the internal value `v`. On a logarithmic axis a value whose logarithm lies below
    /// LogYMin (0 and below included) lies on Bottom.
    double Y(double v) const;
    /// y of `v` on a logarithmic axis without that floor: 0 and below lie at the logarithm -8,
    /// normally far below Bottom. The same as Y on a linear axis.
    double UnflooredY(double v) const;
};

/// The number pattern of an axis' scale numbers: NumberStyle 1 "0." and Decimals zeros,
/// 2 the same followed by "E+00", any other "0".
QString GetScaleNumberFormat(const GraphItem& axis);
/// The pattern the axis maximum `value` (internal units) is formatted with to measure the room
/// the scale numbers need: for NumberStyle 0 one zero more than the largest integer not above
/// log10(value) (empty below 1), for 1 and 2 GetScaleNumberFormat, else empty.
QString GetScaleWidthPattern(const GraphItem& axis, double value);

/// The x at which the straight segment from (x1, y1) to (x2, y2) takes the value y.
double InterpolateXAtY(double x1, double y1, double x2, double y2, double y);
/// The value of the straight segment from (x1, y1) to (x2, y2) at x.
double InterpolateYAtX(double x1, double y1, double x2, double y2, double x);

/// Cuts the segment from (ta, va) to (tb, vb) to the part inside [xmin, xmax] x [ymin, ymax]
/// (edges included), entering or leaving on any side. An end outside is moved to the crossing,
/// found on the uncut segment by the two interpolations. False when no part lies inside or a
/// value is not finite.
bool ClipToRange(double& ta, double& va, double& tb, double& vb, double xmin, double xmax, double ymin, double ymax);

/// The X and Y captions of graph kind `kind` (0, 1, 3, 4): the label texts, the Y caption
/// followed by the display unit of kinds 0, 1 and 4, a concentration of kind 3 on either axis
/// by the blood-concentration unit and its effect by the effect's unit (EffectUnitName) that
/// every case of `cases` drawing an effect shares (DrawnEffectUnits), or by none when their
/// units differ; with no case drawing one, by the unit of `state`. A caption choice or unit
/// index outside its table gives an empty caption.
QString XYGraphXCaption(const ModelState& state, int kind);
QString XYGraphYCaption(const ModelState& state, int kind, const GraphCases& cases = {});

/// Clears the canvas (pixels), lays out the frame of graph kind `kind` from its axis and
/// caption items and draws the two axes with ticks and scale numbers and the two captions
/// (XYGraphYCaption of `cases`, the cases drawn on the axes). With `logY` the Y axis is
/// logarithmic. Ticks and numbers need divisions above 0; a logarithmic axis needs limits with
/// different logarithms for its ticks.
PlotFrame DrawXYAxes(Canvas& canvas, const ModelState& state, int kind, bool logY, const GraphCases& cases = {});

/// Draws one case on `frame`: the lines of its series A, B and C cut at the frame, the error
/// bars of its observed data and the markers, each only when its item's Visible is 1. `state`
/// gives the X and Y choices of kind 3; everything else comes from the case. Nothing is drawn
/// when the frame cannot place points.
void DrawXYCase(Canvas& canvas, const PlotFrame& frame, const ModelState& state, int kind, const GraphCase& graphCase);

/// The whole graph of kind `kind`: DrawXYAxes, then DrawXYCase for every case in order, so
/// later cases paint over earlier ones.
PlotFrame DrawXYGraph(Canvas& canvas, const ModelState& state, int kind, const GraphCases& cases, bool logY);
