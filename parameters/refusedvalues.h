#pragma once
// A case opened with the results of a run whose inputs hold a value the parameter pages now
// refuse: what to tell the user of each such value, of the results, and of the value that
// places what the run computed where the run had it.

#include "pagevalidate.h"

#include <functional>

/// @brief How the Open names the pages and their boxes: as the pages will once they show the
/// case opened.
struct PageNames {
    std::function<QString(const QString&)> Box;  // a box by its control name
    std::function<QString(int)> Page;            // a page by its index
};

/// What the Open tells of `fault`, a box of the case's pages `values` (of `records`) that fails
/// its page's test, beside results computed on a mesh of `meshCount` divisions: the box, its
/// value and why the page refuses it, and where a value the page accepts places what the run
/// computed as it had it, or that none does. A depth below the skin's bottom is told with what
/// the engine made of it before the pages refused it: a one-layer peak of enzyme activity sat on
/// the node of a peak at the skin's bottom, a one-layer uptake on the node at 0.9 of the skin's
/// thickness, and a two-layer peak less than one node spacing below the bottom on the node of a
/// peak at the bottom, a deeper one on the bottom node itself, which no depth the page accepts
/// reaches. Another fault is told as the page's own line tells it. Numbers are written with
/// `decimalSeparator`.
QString RefusedValueNote(const BoxFault& fault, const PageValues& values, const PageRecords& records, int meshCount,
                         const PageNames& names, QChar decimalSeparator);

/// What the Open of the file `fileName` tells when the case `state` holds the results of a run
/// and its pages refuse a value it holds: each value (RefusedValueNote), why the results cannot
/// be shown beside the case's inputs, and that nothing of the file changes until a value is
/// entered. Empty when the case holds no such results or its pages accept every value.
QString RefusedValuesMessage(const ModelState& state, const QString& fileName, const PageNames& names,
                             QChar decimalSeparator);
