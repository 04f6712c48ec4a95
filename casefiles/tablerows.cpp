#include "tablerows.h"

#include <cassert>

void WriteRows(ItemWriter& out, std::initializer_list<Column> columns, std::size_t rows,
               std::size_t extent)
{
    assert(columns.size() <= 4 && rows <= extent);
    for (Column c : columns)
        c->resize(extent);
    double line[4];
    for (std::size_t i = 0; i < rows; ++i) {
        std::size_t n = 0;
        for (Column c : columns)
            line[n++] = (*c)[i];
        out.DoubleLine(line, n);
    }
}

bool ReadRows(ItemReader& in, std::initializer_list<Column> columns, std::size_t rows,
              std::size_t extent, const char* what)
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
