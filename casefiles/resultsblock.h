// The bulk of a simulation's results block, the R1 and R2 lines of every output time, read by
// several threads at once: a long run holds millions of numbers, and each number is read on its
// own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

/// @brief Where the R1 and R2 lines of a results block go.
struct ResultLinesTarget {
    std::size_t Times = 0;              // output times N + 1
    std::size_t Rows = 0;               // R2 lines per output time (depth nodes 0 .. M)
    std::array<double*, 9> Courses{};   // the nine time courses of an R1 line, Times each
    std::array<double*, 7> Profiles{};  // the seven profiles of an R2 line, node-major with
                                        // Times elements a node
};

/// @brief Where the lines of the block ended: the byte just after the last one's line end,
/// and the number of lines read.
struct ResultLinesEnd {
    std::size_t Bytes = 0;
    long long Lines = 0;
};

/// Reads the R1 and R2 lines of `target` from the start of `bytes` in the form every writer of
/// these files uses: one line each, numbers separated by commas, each number standing right
/// after its separator, lines ended by CR LF or LF. Empty when the lines are not all in that
/// form (a blank, a sign, a quote, a number out of range, a line too short or too long, an
/// early end): the caller then reads them item by item, which finds the same numbers or says
/// where the fault is. Elements of the target may be written before the form is refused.
std::optional<ResultLinesEnd> ReadResultLines(std::string_view bytes, const ResultLinesTarget& target);
