#include "tablerows.h"

#include <algorithm>
#include <cassert>
#include <string>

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

bool TableFitsToEnd(ItemReader in, std::size_t columns, TableCount kind)
{
    const long long items = in.ItemsToEnd();
    std::int16_t count = 0;
    if (!in.ReadInt16(count) || count < 0)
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
    const long long width = static_cast<long long>(columns.size());
    const long long items = in.ItemsToEnd();
    if (items == 0)
        return in.FailAtNextItem(QStringLiteral("%1 and %2 are missing: the file ends before them")
                                     .arg(QString::fromLatin1(countName), name));
    // A count left out: the items make whole rows, and where the count should stand on a line of
    // its own a row begins, its line going on. (A count written on the line of the first row reads
    // as such whenever the rows fit it.)
    if (items % width == 0 && !TableFitsToEnd(in, columns.size(), kind)) {
        ItemReader first = in;
        std::string item;
        if (first.ReadItem(item) && !first.ItemEndedLine())
            return in.FailAtNextItem(QStringLiteral("%1 is missing: %2 begins here without it, %3 in rows of %4")
                                         .arg(QString::fromLatin1(countName), name, ValuesText(items))
                                         .arg(width));
    }
    qint16 read = 0;
    if (!in.ReadInt16In(read, 0, 32767, countName))
        return false;
    const std::size_t rows = TableRows(kind, read);
    const long long wanted = static_cast<long long>(rows) * width;
    const long long held = items - 1;
    const QString rowsOfCount = QStringLiteral("%1 a row for %2").arg(ValuesText(width), RowsOfCount(kind, read, rows));
    if (held < wanted)
        return in.FailAtNextItem(
            QStringLiteral("%1 holds %2 instead of %3, %4").arg(name, ValuesText(held)).arg(wanted).arg(rowsOfCount));
    if (held > wanted) {
        ItemReader surplus = in;
        surplus.SkipItems(wanted);
        surplus.FailAtNextItem(QStringLiteral("the file goes on after %1, %2").arg(name, rowsOfCount));
        in = surplus;
        return false;
    }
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

bool BlocksFillToEnd(ItemReader& in, long long expected, const QString& holds, const QString& parts, const char* last)
{
    if (!in.Ok())
        return false;
    const long long items = in.ItemsToEnd();
    if (items == expected)
        return true;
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
    return in.FailAtNextItem(
        QStringLiteral("%1 %2 instead of %3, %4").arg(holds, ValuesText(items)).arg(expected).arg(parts));
}
