// Series lines and plot markers drawn from the line and marker fields of a graph record.
#pragma once

#include "canvas.h"

struct GraphItem;

/// Marker shapes of GraphItem::MarkerStyle.
enum MarkerShape { kMarkerCircle = 1, kMarkerSquare, kMarkerTriangle, kMarkerInvertedTriangle, kMarkerDiamond };

/// A line from (x1, y1) to (x2, y2) in the item's LineWidth (pixels; 0 draws nothing),
/// LineColor and LineStyle (1 solid .. 5 dash-dot-dot; 0 is solid).
void DrawItemLine(Canvas& canvas, double x1, double y1, double x2, double y2, const GraphItem& item);

/// The item's marker centred on (x, y): MarkerStyle 1 circle, 2 square, 3 triangle, 4 inverted
/// triangle, 5 diamond (any other style draws nothing), MarkerSize its half size in pixels (0
/// draws nothing; on a canvas in twips 15 twips a pixel), outlined in MarkerForeColor and
/// filled in MarkerBackColor. The triangles and the diamond are filled with 42 vertical lines
/// before their outline is drawn over them.
void DrawMarker(Canvas& canvas, double x, double y, const GraphItem& item);
