// Lines made of element i of several arrays, the commonest shape of these files.
#pragma once

#include "itemreader.h"
#include "itemwriter.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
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

/// How the count before a table that ends a file gives its rows.
enum class TableCount {
    LastRowIndex,          // rows 0 .. count
    LastRowIndexAtLeast1,  // rows 0 .. count, a count of 0 taken as 1
    RowsAtLeast1,          // count rows, a count of 0 kept as one row of zeros
};

/// The rows a count of `kind` gives.
std::size_t TableRows(TableCount kind, qint16 count);

/// False where the lines witness against reading the item where `in` stands as the count of a table
/// of `columns` values a row: a count begins its line, or whole rows follow it on its line.
bool LinesAllowCount(const ItemReader& in, std::size_t columns);

/// True when the item where `in` stands is a count of `kind` (0 to 32767) where the lines allow one
/// (LinesAllowCount) and exactly the items of its rows of `columns` values follow it, up to the end
/// of the input.
bool TableFitsToEnd(ItemReader in, std::size_t columns, TableCount kind);

/// The table that ends a file: its count (`countName`, 0 to 32767, into `count` as the file holds
/// it), then the rows the count gives of one value of each column, and nothing after them but
/// blanks, line ends and an end-of-file mark. The rows are measured by their items, whatever the
/// line breaks, before anything is sized. Where the lines witness against the count (LinesAllowCount)
/// it is refused on its line as standing inside a line of values; a line of one row's items in its
/// place, the items not making the count and its rows, as a missing count. A table of another length
/// is refused where the fault stands as far as the file shows it: the first item that is no number
/// on its line, quoted; where the rows stand a row a line, the first line of another length on its
/// own line (within the rows as a row of that length, past them as the file going on after the
/// table); else a table of fewer items naming the table (`what`) and the line it begins on, one of
/// more naming the line where the first surplus item stands. Sizes every column to the rows and
/// `spare` more zeros, then reads the rows into them. False on a fault.
bool ReadCountedTableToEnd(ItemReader& in, std::initializer_list<Column> columns, TableCount kind, std::size_t spare,
                           const char* what, const char* countName, qint16& count);

/// A run of lines of one length in a block as the program writes it: `lines` lines of `width`
/// values each, `what` naming one of them in a message ("a line of the fitted curve").
struct LineRun {
    long long lines;
    long long width;
    const char* what;
};

/// Fails unless the items left in `in` are `expected`, those of the blocks that end the file: else
/// refused on the line of the first item among them that is no number, quoted; where the first item
/// past them is no number, on its line as going on after `last`; where their lines stand as
/// `layout` lays them out but one of another length or one put in among them, on that line as
/// "<its run's what> holds <items> instead of <width>"; else on the line they begin on as
/// "<`holds`> <items> instead of <expected>, <`parts`>".
bool BlocksFillToEnd(ItemReader& in, long long expected, const QString& holds, const QString& parts, const char* last,
                     std::span<const LineRun> layout = {});
