// The sheet of a graph page and the four boxes that lie on it (plot, title, legend, note), all
// in twips on the sheet: the paper sizes, the automatic layout around the centred plot, and
// the page picture that draws the boxes at their places onto any canvas (a picture for the
// clipboard, a printed page, a PDF).
#pragma once

#include "canvas.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <span>

class RecordingCanvas;

/// Twips per millimetre on graph pages (56.7, not 1440 / 25.4), and per inch.
inline constexpr double kPageTwipsPerMm = 56.7;
inline constexpr double kPageTwipsPerInch = 1440;
/// The paper an unknown paper code falls back to: A4.
inline constexpr int kGraphPaperA4 = 9;
inline constexpr int kGraphPortrait = 1;
inline constexpr int kGraphLandscape = 2;

/// The paper codes of graph pages in menu order: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, 12 B4,
/// 13 B5.
std::span<const int> GraphPaperCodes();
/// True for one of GraphPaperCodes().
bool IsGraphPaper(int code);
/// The sheet of paper `paperCode` in twips, portrait, or landscape (width and height swapped)
/// when `orientation` is 2. A code that is not a graph paper gives A4.
QSizeF GraphSheetSize(int paperCode, int orientation);

/// The boxes of a page, by index.
enum GraphBox { kPlotBox = 0, kTitleBox, kLegendBox, kNoteBox, kGraphBoxCount };
/// Places and sizes of the four boxes on the sheet, twips.
using GraphBoxRects = std::array<QRectF, kGraphBoxCount>;

/// Whether each box is shown, by index.
using GraphBoxShown = std::array<bool, kGraphBoxCount>;
inline constexpr GraphBoxShown kAllGraphBoxesShown = {true, true, true, true};
/// Sizes of the four boxes, twips; an empty size stands for a box that was hidden.
using GraphBoxSizes = std::array<QSizeF, kGraphBoxCount>;

/// The automatic layout of boxes with their present sizes on `sheet`: the legend beside the
/// plot's right edge (2 mm off), centred on its height, so that it hides no curve; the plot with a
/// shown legend centred together on the sheet (the plot alone when the legend is hidden); the
/// title centred under the plot, one title height below it; the note under the title, 1.5
/// title heights below the title's top. A shown legend taller than the plot keeps the title
/// and the note below it, half a title height apart, so that no shown box covers another.
void LayOutGraphBoxes(QSizeF sheet, GraphBoxRects& boxes, const GraphBoxShown& shown = kAllGraphBoxesShown);

/// Makes room for box `grown`, which covered `before` (twips on the sheet; an empty rectangle
/// at its corner when it was hidden) and now covers boxes[grown]. Every other shown box that
/// it now covers and did not cover before moves out of its way, keeping its distance to it:
/// down by what the box's bottom moved when it lay below the box, right by what its right edge
/// moved when it lay right of it (the shorter way when both). A box that lay neither below
/// nor right of it was put over it by the user and stays; a box moved makes room in turn.
/// Hidden boxes neither move nor make room.
void MakeRoomForGrownBox(GraphBoxRects& boxes, const GraphBoxShown& shown, int grown, const QRectF& before);

/// Makes room (MakeRoomForGrownBox) for every shown box that is larger than its size in
/// `before` or was hidden then (an empty size), in the order plot, title, legend, note. The
/// boxes were drawn anew at their top-left corners, so each grew from its present corner.
void MakeRoomForGrownBoxes(GraphBoxRects& boxes, const GraphBoxShown& shown, const GraphBoxSizes& before);

/// The area (twips on the sheet) a page picture spans: from the leftmost left edge and the
/// topmost top edge of the four boxes, shown or not (and never right of or below the sheet's
/// far edges), to their rightmost right and lowest bottom edges (the plot's taken as at least
/// 0). With all boxes on the sheet it is the bounding rectangle of the four boxes.
QRectF GraphPictureArea(QSizeF sheet, const GraphBoxRects& boxes);

/// @brief One box as the page picture takes it: where it lies, whether it is shown, and its
/// drawing (in the units it was drawn in, from the box's top-left corner).
struct GraphPageBox {
    QRectF Rect;
    bool Shown = false;
    const RecordingCanvas* Drawing = nullptr;
};

/// The area (twips on the sheet) the shown boxes that have a drawing cover: what a printed
/// page holds. Empty when no box is shown.
QRectF ShownBoxesArea(std::span<const GraphPageBox, kGraphBoxCount> boxes);

/// @brief Where a page picture goes on paper: its top-left corner, in twips from the corner of
/// the printable area, and the factor its size is printed at (1, or less when reduced to fit).
struct PaperPlacement {
    QPointF Corner;
    double Scale = 1;
};

/// Places `area` (twips on the sheet: what is printed) on a printable area `printable` twips
/// large: where it stands on the sheet when it lies wholly on the printable area there, so a
/// page prints as it was laid out; otherwise centred on the printable area (a sheet laid out
/// for the other direction or a larger paper), reduced to fit when it is larger.
PaperPlacement PlaceOnPaper(const QRectF& area, QSizeF printable);

/// Clears `canvas` and draws the shown boxes that have a drawing in the order plot, title,
/// legend, note, each at its place relative to `origin` (twips on the sheet), which lands on
/// the canvas' top-left corner. The canvas may be in any scale unit; the drawings keep their
/// sizes in twips. A box not shown leaves its area blank.
void DrawGraphPicture(Canvas& canvas, QPointF origin, std::span<const GraphPageBox, kGraphBoxCount> boxes);
