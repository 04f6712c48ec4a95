// The small graphs beside the result and data grids of the main window: one drawer for the
// axes, scale numbers, captions and the curve or data points of a graph code, three routines
// that add lines to the preview drawn last, and the drivers that know which arrays and maxima
// belong to which preview. Arrays hold internal units (mcg/cm2, mcg/mL, cm, h); display
// factors change only the scale numbers, and on a logarithmic axis the positions.
#pragma once

#include "canvas.h"
#include "graphstate.h"

#include <QString>

#include <optional>
#include <span>

struct ModelState;

/// Preview colours: the curve of the graph itself, added curves and the second metabolite.
inline constexpr qint32 kPreviewRed = 0x0000FF;
inline constexpr qint32 kPreviewBlue = 0xFF0000;
inline constexpr qint32 kPreviewGreen = 0x008000;
inline constexpr qint32 kPreviewBlack = 0x000000;
inline constexpr qint32 kPreviewWhite = 0xFFFFFF;

/// @brief Points 0..LastIndex of a preview: x, y and, for data codes, the error of each y.
/// Only the points that all given arrays hold are drawn.
struct PreviewPoints {
    std::span<const double> X;
    std::span<const double> Y;
    std::span<const double> E;  // data codes only
    int LastIndex = 0;
};

/// @brief Measures of the preview fonts that place the frame of a preview, in pixels.
struct PreviewMeasures {
    double W0 = 0;  // width of "0" in the number font
    double WE = 0;  // width of "0.00E+00" in the number font
    double HR = 0;  // height of the rotated caption font
    double HN = 0;  // height of the number font
    double HL = 0;  // height of the upright caption font
};

/// Measures the preview fonts of `state` on `canvas`; the number font stays applied.
PreviewMeasures MeasurePreviewFonts(Canvas& canvas, const ModelState& state);

/// @brief Captions, X number pattern and display factors of one graph code.
struct PreviewAxes {
    QString XCaption;
    QString YCaption;
    QString XFormat;
    double XFactor = 1;
    double YFactor = 1;
    bool DataPoints = false;  // points with error bars instead of a curve
};

/// The axes of graph code `code` (0, 1, 3, 4, 5, 103, 104, 105 curves; 10, 11, 20, 30, 31,
/// 32, 50 data; 60 the deconvolution curve) with the display units of `state`; empty for
/// any other code.
std::optional<PreviewAxes> PreviewAxesOf(int code, const ModelState& state);

/// Draws a whole preview of graph code `code` on the cleared canvas (pixels): axes with six
/// ticks and scale numbers, captions, then the curve (red) or the data points (red circles
/// with grey error bars). A zero `xmax` or `ymax` is drawn as 1; the caller's values are not
/// changed. `ymin` is the lower end of a logarithmic Y axis (`logY`). Returns the geometry
/// that the adding routines draw on; an unknown code draws nothing and returns nothing.
std::optional<PreviewPlotRecord> DrawPreviewGraph(Canvas& canvas, const ModelState& state, int code,
                                                  const PreviewPoints& points, double xmax, double ymax, bool logY,
                                                  double ymin);

/// Adds a blue curve through the points to the preview of `plot`, cut where it falls below
/// the X axis (linear) or below `ymin` (logarithmic).
void DrawPreviewCurve(Canvas& canvas, const PreviewPlotRecord& plot, const PreviewPoints& points, bool logY,
                      double ymin);

/// Adds an uncut curve through the points in `color`, on a linear Y axis.
void DrawPreviewOverlay(Canvas& canvas, const PreviewPlotRecord& plot, const PreviewPoints& points, qint32 color);

/// Adds the blue line of regression window `row` - 1 (1-based `row`): from its intercept on
/// the Y axis, or from its lag time on the X axis when the intercept is negative, to `xmax`,
/// or to where it reaches `ymax` first. Zero maxima count as 1, as the preview drew them.
void DrawRegressionLine(Canvas& canvas, const PreviewPlotRecord& plot, int row, std::span<const double> lag,
                        std::span<const double> intercept, std::span<const double> slope, double xmax, double ymax);

/// The amount preview of a simulation (code 0): drug A, with drugs B (blue) and C (green)
/// when the case has them, up to ResultMaxima.Amount (see WorkOutGraphValues).
PreviewPlotRecord DrawAmountPreview(Canvas& canvas, const ModelState& state);
/// The blood-concentration preview (code 1), like the amount preview, up to
/// ResultMaxima.BloodConc.
PreviewPlotRecord DrawBloodConcPreview(Canvas& canvas, const ModelState& state);
/// The pharmacodynamic preview of the case's X and Y choices (code 100 x PdGraphYChoice +
/// PdGraphXChoice + 3); empty, and nothing drawn, for a combination without a graph.
std::optional<PreviewPlotRecord> DrawEffectPreview(Canvas& canvas, const ModelState& state);

/// Data-page items of DrawAnalysisPreview and the picture (index of picG) each is drawn on.
/// Codes 10, 12, 20, 30 and 40 draw a whole preview; 11 and 13 add the regression line of
/// list row `arg` of data set 1 or 2; 15, 21 and 31 add the fitted curve.
int AnalysisPreviewPicture(int code);
/// True for the codes that add to the preview drawn last instead of drawing a new one.
bool AnalysisPreviewAdds(int code);

/// Draws data-page item `code` of the current data case (see AnalysisPreviewPicture):
/// `arg` is the log flag of codes 20, 21, 30 and 31 and the chosen regression row of codes
/// 11 and 13; `ymax` the Y maximum of codes 20 and 30, `ymin` the logarithmic floor of code
/// 20. Code 10 reaches the larger of the data and a release fit drawn by code 15
/// (ReleaseFitMaximum). Whole previews replace `plot`, adding codes draw on it. False for any
/// other code.
bool DrawAnalysisPreview(Canvas& canvas, const ModelState& state, int code, int arg, double ymax, double ymin,
                         PreviewPlotRecord& plot);
