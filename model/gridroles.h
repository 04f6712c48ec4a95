#pragma once
// Item roles that the table models of the result pages and the grid commands of the frame
// agree on.

#include <Qt>

// The role under which a table model gives the headers that name its lines (the layer of each
// line of a distribution table); other models give none. A copy of the whole table carries them,
// as the screen and the print show them beside the cells; a copy of a block of cells does not.
constexpr int kCopiedHeadingRole = Qt::UserRole + 1;
