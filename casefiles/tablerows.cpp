#include "tablerows.h"

#include <cassert>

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
