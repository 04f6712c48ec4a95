// The small drawing routines every graph drawer uses: a floored logarithm for logarithmic
// axes, maxima floored at zero for automatic axis ranges (from graphvalues.h), a styled line,
// a filled circle, and the upright and rotated fonts of a graph record with the text printer.
#pragma once

#include "canvas.h"

#include "graphvalues.h"

#include <QString>
#include <QtGlobal>

struct GraphItem;

/// Logarithm of the floor: what SafeLog10 gives for 0 and negative values.
inline constexpr double kLogFloor = -8.0;

/// log10(value) for a value above 0 (also below 1E-08), else kLogFloor.
double SafeLog10(double value);

/// The smaller of the positive ones of a and b; 0 when neither is positive. The floor of a
/// logarithmic axis over data whose smallest positive values are a and b.
double SmallestPositive(double a, double b);

/// A line from (x1, y1) to (x2, y2) `width` pixels wide in `color` and dash style `dash`
/// (0 solid .. 4 dash-dot-dot); a width of 0 draws nothing.
void DrawStyledLine(Canvas& canvas, double x1, double y1, double x2, double y2, int width, qint32 color, int dash);

/// A circle of `radius` around (x, y) outlined in `outline` and filled in `fill` by
/// `fillStyle` (taken as a 16-bit fill style); a radius of exactly 0 draws nothing.
void DrawCircleMarker(Canvas& canvas, double x, double y, double radius, qint32 outline, qint32 fill, qint32 fillStyle);

/// Makes the item's font (face, size, style flags, colour) the canvas' current upright font.
void ApplyItemFont(Canvas& canvas, const GraphItem& item);

/// Character height in device pixels of a `fontSize` point font on a device of
/// `dotsPerInch`: fontSize x dotsPerInch / 72 rounded to the nearest whole number, halves to
/// the even neighbour (9 points at 96 dots per inch give 12).
int VerticalFontHeight(int fontSize, int dotsPerInch);

/// Makes the item's font, turned to run upwards, the canvas' current font; its character
/// height is VerticalFontHeight at the canvas' resolution. Texts measured afterwards are
/// measured along the rotated baseline.
void SelectVerticalFont(Canvas& canvas, const GraphItem& item);

/// Prints `text` in the current font with its top-left corner at (x, y); rotated text
/// starts at (x, y) and runs upwards.
void DrawTextAt(Canvas& canvas, double x, double y, const QString& text);
