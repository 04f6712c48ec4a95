// Lines made of element i of several arrays, the commonest shape of these files.
#pragma once

#include "itemreader.h"
#include "itemwriter.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

using Column = std::vector<double>*;
using ConstColumn = const std::vector<double>*;

/// Fitted curves always have 51 points.
inline constexpr std::size_t kCurvePoints = 51;

/// Elements 0..lastIndex; a negative index still gives one.
inline std::size_t Extent(qint16 lastIndex) { return std::size_t(std::max<int>(lastIndex, 0)) + 1; }

/// Writes `rows` lines made of element i of each column (at most four columns), 0 for an
/// element a column lacks.
void WriteRows(ItemWriter& out, std::initializer_list<ConstColumn> columns, std::size_t rows);

/// Re-dimensions every column to `extent`, keeping values: what a column holds once the
/// file that WriteRows wrote it to is read back.
void SizeRows(std::initializer_list<Column> columns, std::size_t extent);

/// Checks that the rest of the file holds `rows` lines of the columns, sizes every
/// column to `extent` zeros, then reads the rows into them. False on a fault.
bool ReadRows(ItemReader& in, std::initializer_list<Column> columns, std::size_t rows, std::size_t extent,
              const char* what);

/// The lines of `values` numbers each that stand one after another from where `in` stands,
/// blank lines between them skipped; `in` goes on after them. Nothing is failed.
long long NumberLines(ItemReader& in, std::size_t values);

/// The table that ends a file: `rows` lines of one value of each column, after its count (`count`,
/// as the file holds it, already read), and nothing after them. The rows are counted by their lines
/// before anything is read, so that a count standing for another number of rows than the table
/// holds is refused naming the table (`what`), the line it begins on and the count, whatever the
/// rows hold; read item by item, surplus rows would be left unread and missing ones taken from
/// what follows. Sizes every column to `extent` zeros, then reads the rows into them. False on a
/// fault.
bool ReadTableToEnd(ItemReader& in, std::initializer_list<Column> columns, std::size_t rows, std::size_t extent,
                    const char* what, qint16 count);
