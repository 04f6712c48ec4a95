#include "tablerows.h"

#include "numberformat.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

void WriteRows(ItemWriter& out, std::initializer_list<ConstColumn> columns, std::size_t rows)
{
    assert(columns.size() <= 4);
    double line[4];
    for (std::size_t i = 0; i < rows; ++i) {
        std::size_t n = 0;
        for (ConstColumn c : columns)
            line[n++] = i < c->size() ? (*c)[i] : 0.0;
        out.DoubleLine(line, n);
    }
}

void SizeRows(std::initializer_list<Column> columns, std::size_t extent)
{
    for (Column c : columns)
        c->resize(extent);
}

bool ReadRows(ItemReader& in, std::initializer_list<Column> columns, std::size_t rows, std::size_t extent,
              const char* what)
{
    if (!in.CanHold(static_cast<long long>(rows * columns.size()), what))
        return false;
    for (Column c : columns)
        c->assign(extent, 0.0);
    for (std::size_t i = 0; i < rows && in.Ok(); ++i)
        for (Column c : columns)
            in.ReadDouble((*c)[i]);
    return in.Ok();
}

namespace {

QString RowsText(std::size_t rows) { return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows); }

// How a count gave the rows it asks for: "the 3 rows of its count of 3".
QString RowsOfCount(TableCount kind, qint16 count, std::size_t rows)
{
    const QString rowsText = RowsText(rows);
    if (kind == TableCount::RowsAtLeast1)
        return count == 0 ? QStringLiteral("the 1 row of its count of 0 (no rows are kept as one row of zeros)")
                          : QStringLiteral("the %1 of its count of %2").arg(rowsText).arg(count);
    const QString span = rows == 1 ? QStringLiteral("row 0") : QStringLiteral("0 to %1").arg(rows - 1);
    if (kind == TableCount::LastRowIndexAtLeast1 && count == 0)
        return QStringLiteral("the %1, %2, of its count of 0 (a count of 0 is taken as 1, the index of the last row)")
            .arg(rowsText, span);
    return QStringLiteral("the %1, %2, of its count of %3 (the index of the last row)").arg(rowsText, span).arg(count);
}

}  // namespace

std::size_t TableRows(TableCount kind, qint16 count)
{
    const std::size_t c = std::size_t(std::max<int>(count, 0));
    switch (kind) {
    case TableCount::LastRowIndex:
        return c + 1;
    case TableCount::LastRowIndexAtLeast1:
        return std::max<std::size_t>(c, 1) + 1;
    case TableCount::RowsAtLeast1:
        break;
    }
    return std::max<std::size_t>(c, 1);
}

namespace {

// How the lines stand around the item where a reader stands, read as the count of a table.
enum class CountPlace {
    Count,       // it begins its line, or whole rows follow it on its line
    RowShaped,   // it begins a line of exactly one row's items: a count, or a row in its place
    InsideLine,  // it follows other values on its line, and no whole rows follow it there
};

CountPlace PlaceOfCount(ItemReader in, long long width)
{
    const bool first = in.ItemEndedLine();
    std::string item;
    long long after = 0;
    if (in.ReadItem(item))
        for (; !in.ItemEndedLine() && in.ReadItem(item); ++after) {}
    if (first)
        return after + 1 == width ? CountPlace::RowShaped : CountPlace::Count;
    return after > 0 && after % width == 0 ? CountPlace::Count : CountPlace::InsideLine;
}

// The items on each line from where `in` stands to the end (the rest of its line first, when it
// goes on).
std::vector<long long> ItemsByLine(ItemReader in)
{
    std::vector<long long> lines;
    while (!in.AtEnd()) {
        long long items = 0;
        do {
            in.SkipItems(1);
            ++items;
        } while (!in.ItemEndedLine() && !in.AtEnd());
        lines.push_back(items);
    }
    return lines;
}

// Where the table after its count, of `rows` rows of `width` values, stands a row a line, as the
// program writes it (half its lines or more hold one row's items), and a line breaks that:
// refuses the first such line, within the rows as a row of another length, past them (or the
// last row's line going on) as the file going on after the table. True when the lines show no
// such fault.
bool RowLinesHold(ItemReader& in, long long width, std::size_t rows, const QString& name, const QString& rowsOfCount)
{
    const std::vector<long long> lines = ItemsByLine(in);
    const auto rowLines = std::count(lines.begin(), lines.end(), width);
    if (2 * static_cast<std::size_t>(rowLines) < lines.size())
        return true;
    ItemReader walk = in;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool lastRowGoesOn = i + 1 == rows && lines[i] > width;
        if (i >= rows || lastRowGoesOn) {
            walk.SkipItems(i < rows ? width : 0);
            walk.FailAtNextItem(QStringLiteral("the file goes on after %1, %2").arg(name, rowsOfCount));
            in = walk;
            return false;
        }
        if (lines[i] != width) {
            walk.FailAtNextItem(
                QStringLiteral("a row of %1 holds %2 instead of %3").arg(name, ValuesText(lines[i])).arg(width));
            in = walk;
            return false;
        }
        walk.SkipItems(width);
    }
    return true;
}

}  // namespace

bool LinesAllowCount(const ItemReader& in, std::size_t columns)
{
    return PlaceOfCount(in, static_cast<long long>(columns)) != CountPlace::InsideLine;
}

bool TableFitsToEnd(ItemReader in, std::size_t columns, TableCount kind)
{
    const long long items = in.ItemsToEnd();
    std::int16_t count = 0;
    if (!LinesAllowCount(in, columns) || !in.ReadInt16(count) || count < 0)
        return false;
    return items - 1 == static_cast<long long>(TableRows(kind, count) * columns);
}

bool ReadCountedTableToEnd(ItemReader& in, std::initializer_list<Column> columns, TableCount kind, std::size_t spare,
                           const char* what, const char* countName, qint16& count)
{
    assert(columns.size() > 0);
    if (!in.Ok())
        return false;
    const QString name = QString::fromLatin1(what);
    const QString countText = QString::fromLatin1(countName);
    const long long width = static_cast<long long>(columns.size());
    const long long items = in.ItemsToEnd();
    if (items == 0)
        return in.FailAtNextItem(
            QStringLiteral("%1 and %2 are missing: the file ends before them").arg(countText, name));
    // Told by the lines: a count inside a line of values (lines lost or added before it, or the
    // count joined to the line before), whatever the items; a line of one row's items where the count
    // should stand, the items not making the count and its table, as the count left out.
    switch (PlaceOfCount(in, width)) {
    case CountPlace::RowShaped: {
        if (TableFitsToEnd(in, columns.size(), kind))
            break;
        ItemReader numbers = in;
        if (!numbers.SkipNumbers(items)) {
            in = numbers;
            return false;
        }
        return in.FailAtNextItem(QStringLiteral("%1 is missing: %2 begins here without it, %3 in rows of %4")
                                     .arg(countText, name, ValuesText(items))
                                     .arg(width));
    }
    case CountPlace::InsideLine: {
        ItemReader item = in;
        std::string shown;
        item.ReadItem(shown);
        return in.FailAtNextItem(
            QStringLiteral("%1 should begin its line or be followed there by whole rows, but %2 "
                           "stands here after other values on its line, without whole rows after it")
                .arg(countText, QuotedExcerpt(QString::fromUtf8(shown.data(), qsizetype(shown.size())))));
    }
    case CountPlace::Count:
        break;
    }
    ItemReader table = in;
    qint16 read = 0;
    if (!table.ReadInt16In(read, 0, 32767, countName)) {
        in = table;
        return false;
    }
    const std::size_t rows = TableRows(kind, read);
    const long long wanted = static_cast<long long>(rows) * width;
    const long long held = items - 1;
    const QString rowsOfCount = QStringLiteral("%1 a row for %2").arg(ValuesText(width), RowsOfCount(kind, read, rows));
    if (held != wanted) {
        // The fault is told where it stands, as far as the file shows it: first an item that is no
        // number, then a line that breaks rows laid a row a line, else the table as a whole.
        ItemReader located = table;
        const bool numbers = located.SkipNumbers(std::min(held, wanted));
        if (numbers)
            located = table;
        if (!numbers || !RowLinesHold(located, width, rows, name, rowsOfCount)) {
            in = located;
            return false;
        }
        in = table;
        if (held < wanted)
            return in.FailAtNextItem(QStringLiteral("%1 holds %2 instead of %3, %4")
                                         .arg(name, ValuesText(held))
                                         .arg(wanted)
                                         .arg(rowsOfCount));
        in.SkipItems(wanted);
        return in.FailAtNextItem(QStringLiteral("the file goes on after %1, %2").arg(name, rowsOfCount));
    }
    in = table;
    for (Column c : columns)
        c->assign(rows + spare, 0.0);
    for (std::size_t i = 0; i < rows; ++i)
        for (Column c : columns)
            in.ReadDouble((*c)[i]);
    if (!in.ReadEnd(what))
        return false;
    count = read;
    return true;
}

namespace {

// Where the lines of blocks all stand as `layout` lays them out but one, and that one is a line of
// another length in place of one of theirs or a line put in among them (the lines after it standing
// as laid out), refuses it on its own line. A line that could be one more line of the block before
// it (of that block's length) shows nothing: lines of one value alike cannot be told apart. True
// when no line is refused.
bool BlockLinesHold(ItemReader& in, std::span<const LineRun> layout)
{
    std::vector<long long> wanted;
    std::vector<const char*> names;
    for (const LineRun& run : layout) {
        wanted.insert(wanted.end(), std::size_t(run.lines), run.width);
        names.insert(names.end(), std::size_t(run.lines), run.what);
    }
    const std::vector<long long> lines = ItemsByLine(in);
    const std::size_t shared = std::min(lines.size(), wanted.size());
    std::size_t i = 0;
    while (i < shared && lines[i] == wanted[i])
        ++i;
    if (i == shared || (i > 0 && lines[i] == wanted[i - 1]))
        return true;
    // The lines after line i as laid out from line `from` on.
    const auto restLaidOutFrom = [&](std::size_t from) {
        return lines.size() - (i + 1) == wanted.size() - from
               && std::equal(lines.begin() + std::ptrdiff_t(i + 1), lines.end(), wanted.begin() + std::ptrdiff_t(from));
    };
    if (!restLaidOutFrom(i + 1) && !restLaidOutFrom(i))
        return true;
    ItemReader walk = in;
    for (std::size_t k = 0; k < i; ++k)
        walk.SkipItems(lines[k]);
    walk.FailAtNextItem(QStringLiteral("%1 holds %2 instead of %3")
                            .arg(QString::fromLatin1(names[i]), ValuesText(lines[i]))
                            .arg(wanted[i]));
    in = walk;
    return false;
}

}  // namespace

bool BlocksFillToEnd(ItemReader& in, long long expected, const QString& holds, const QString& parts, const char* last,
                     std::span<const LineRun> layout)
{
    if (!in.Ok())
        return false;
    const long long items = in.ItemsToEnd();
    if (items == expected)
        return true;
    // An item that is no number among the blocks is told on its line, whatever their length.
    if (ItemReader numbers = in; !numbers.SkipNumbers(std::min(items, expected))) {
        in = numbers;
        return false;
    }
    // A number past the blocks may belong to any of them; anything else follows them.
    if (ItemReader surplus = in; items > expected && surplus.SkipItems(expected)) {
        ItemReader number = surplus;
        double value = 0;
        if (!number.ReadDouble(value)) {
            surplus.FailAtNextItem(QStringLiteral("the file goes on after %1").arg(QString::fromLatin1(last)));
            in = surplus;
            return false;
        }
    }
    if (!BlockLinesHold(in, layout))
        return false;
    return in.FailAtNextItem(
        QStringLiteral("%1 %2 instead of %3, %4").arg(holds, ValuesText(items)).arg(expected).arg(parts));
}
