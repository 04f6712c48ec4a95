// The three text boxes of a graph page: the title, the legend (a sample line and marker with
// the name of every shown series of every open case) and the note (the key results of each
// shown series). Each drawer draws on a canvas in twips from its top-left corner and returns
// the size the box takes, so the box can be made exactly as large as its contents.
#pragma once

#include "canvas.h"
#include "graphcases.h"

#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

struct GraphItem;
struct ModelState;

/// The lines of a title as typed: split at CR LF, CR or LF; an empty title is one empty line.
QStringList GraphTitleLines(const QString& title);

/// Clears the canvas and prints the lines of the item's Text(0) (GraphTitleLines) one under the
/// other from the top, each centred on the widest, in the item's font. Returns the size of the
/// lines in twips (the widest line's width, one line height per line): the title box is exactly
/// as large.
QSizeF DrawTitle(Canvas& canvas, const GraphItem& item);

/// Clears the canvas and lists, case by case in tab order, the shown series of graph kind
/// `kind` (A, then B and C except in kind 3) with a 700-twip sample of their line and a marker
/// in its middle; when the effects that kind 3 draws are in units that differ
/// (DrawnEffectUnits), each name is followed by its case's unit, which the axis then leaves
/// out. The font is the legend item's of `state`, the margin the width of "0" in
/// PreviewNumberFont. A row is as high as the tallest text or marker (50 twips per MarkerSize)
/// of its own and every earlier row. With `framed` exactly 1 a black frame runs one pixel inside
/// the box's edges. Returns the box size in twips, or nothing when the box stays hidden:
/// `show` not 1, or kind 2.
std::optional<QSizeF> DrawLegend(Canvas& canvas, const ModelState& state, int kind, const GraphCases& cases, int show,
                                 int framed);

/// The note lines (indexes into Text of the case's note item of kind `kind`) of series
/// `series` (0 A, 1 B, 2 C) of a case whose series carries data kind `dataKind`; `pkRoute` is
/// the case's administration route.
std::vector<int> NoteLinesOf(int kind, int dataKind, int series, int pkRoute);

/// Clears the canvas and lists, case by case, every shown series of kind `kind` by name with
/// the note lines that belong to it (NoteLinesOf; empty ones left out), in the note item's
/// font of `state`. With `framed` exactly 1 the box gets the legend's frame. Returns the box size in twips, or
/// nothing when the box stays hidden: `show` not 1, or kind 2 or 3.
std::optional<QSizeF> DrawNote(Canvas& canvas, const ModelState& state, int kind, const GraphCases& cases, int show,
                               int framed);
