#include "tablerows.h"

#include <cassert>
#include <span>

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

long long NumberLines(ItemReader& in, std::size_t values)
{
    std::vector<double> line(values);
    long long lines = 0;
    for (ItemReader next = in; next.ReadNumberLine(line, "a line"); next = in) {
        in = next;
        ++lines;
    }
    return lines;
}

namespace {

QString RowsText(long long rows) { return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows); }

}  // namespace

bool ReadTableToEnd(ItemReader& in, std::initializer_list<Column> columns, std::size_t rows, std::size_t extent,
                    const char* what, qint16 count)
{
    assert(columns.size() <= 4 && extent >= rows);
    const QString name = QString::fromLatin1(what);
    ItemReader ahead = in;
    const long long held = NumberLines(ahead, columns.size());
    const long long wanted = static_cast<long long>(rows);
    // Fewer rows followed by a line that is no row: that line is named where it is read below.
    if (held > wanted || (held < wanted && ahead.AtEnd()))
        return in.FailAtNextItem(QStringLiteral("%1 holds %2 instead of the %3 of a count of %4")
                                     .arg(name, RowsText(held), RowsText(wanted))
                                     .arg(count));
    if (!in.CanHold(wanted * static_cast<long long>(columns.size()), what))
        return false;
    for (Column c : columns)
        c->assign(extent, 0.0);
    const QByteArray rowName = "a row of " + QByteArray(what);
    double line[4];
    for (std::size_t i = 0; i < rows; ++i) {
        if (!in.ReadNumberLine(std::span<double>(line, columns.size()), rowName.constData()))
            return false;
        std::size_t k = 0;
        for (Column c : columns)
            (*c)[i] = line[k++];
    }
    return in.ReadEnd(what);
}
