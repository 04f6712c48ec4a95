// Lines made of element i of several arrays, the commonest shape of these files.
#pragma once

#include "itemreader.h"
#include "itemwriter.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

using Column = std::vector<double>*;

/// Re-dimensions every column to `extent` (keeping values), then writes `rows`
/// lines made of element i of each column (at most four columns).
void WriteRows(ItemWriter& out, std::initializer_list<Column> columns, std::size_t rows,
               std::size_t extent);

/// Checks that the rest of the file holds `rows` lines of the columns, sizes every
/// column to `extent` zeros, then reads the rows into them. False on a fault.
bool ReadRows(ItemReader& in, std::initializer_list<Column> columns, std::size_t rows,
              std::size_t extent, const char* what);
