#include "resultsblock.h"

#include "parallelchunks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Below this many bytes one thread reads the lines: starting threads would cost more.
constexpr std::size_t kParallelBytes = 1 << 20;

// A run of whole lines: its bytes, and the index of its first line in the block.
struct Chunk {
    std::size_t Begin = 0;
    std::size_t End = 0;
    long long FirstLine = 0;
};

// Line ends (LF) in bytes [begin, end).
long long CountLines(const char* begin, const char* end)
{
    long long lines = 0;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr;
         ++p)
        ++lines;
    return lines;
}

// Reads the `count` numbers of one line at `p` into values[0 .. count - 1] and moves `p` past
// the line end. False when the line is not in the plain form.
bool ReadLine(const char*& p, const char* end, double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        if (ec != std::errc() || !std::isfinite(values[i]) || next == end)
            return false;
        p = next;
        if (i + 1 < count) {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    if (*p == '\r' && p + 1 != end)
        ++p;
    if (*p != '\n')
        return false;
    ++p;
    return true;
}

}  // namespace

std::optional<ResultLinesEnd> ReadResultLines(std::string_view bytes, const ResultLinesTarget& target)
{
    const std::size_t linesPerTime = target.Rows + 1;
    const long long totalLines = static_cast<long long>(target.Times * linesPerTime);
    if (target.Times == 0)
        return ResultLinesEnd{};

    // Chunks of whole lines, cut at line ends near equal shares of the bytes.
    const unsigned hardware = parallel::HardwareThreads();
    const unsigned threads = bytes.size() < kParallelBytes ? 1u : hardware;
    const int count = threads == 1 ? 1 : int(threads) * parallel::kChunksPerThread;
    std::vector<Chunk> chunks;
    std::size_t begin = 0;
    for (int i = 1; i <= count && begin < bytes.size(); ++i) {
        std::size_t end = i == count ? bytes.size()
                                     : std::max(begin, bytes.size() / std::size_t(count) * std::size_t(i));
        if (end < bytes.size()) {
            const std::size_t lineEnd = bytes.find('\n', end);
            end = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
        }
        chunks.push_back({begin, end, 0});
        begin = end;
    }

    // Each chunk's first line, from the line ends of the chunks before it.
    std::vector<long long> lines(chunks.size(), 0);
    const char* const data = bytes.data();
    parallel::Run(int(chunks.size()), threads, [&](int i) {
        lines[std::size_t(i)] = CountLines(data + chunks[std::size_t(i)].Begin, data + chunks[std::size_t(i)].End);
    });
    long long first = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        chunks[i].FirstLine = first;
        first += lines[i];
    }
    if (first < totalLines)
        return std::nullopt;  // the block ends early

    std::atomic<bool> plain{true};
    std::size_t blockEnd = 0;
    parallel::Run(int(chunks.size()), threads, [&](int i) {
        const Chunk& chunk = chunks[std::size_t(i)];
        if (chunk.FirstLine >= totalLines)
            return;
        const char* p = data + chunk.Begin;
        const char* const end = data + bytes.size();
        std::size_t j = std::size_t(chunk.FirstLine) / linesPerTime;
        std::size_t row = std::size_t(chunk.FirstLine) % linesPerTime;
        const long long last = std::min(chunk.FirstLine + lines[std::size_t(i)], totalLines);
        double values[9];
        for (long long line = chunk.FirstLine; line < last && plain.load(std::memory_order_relaxed); ++line) {
            // Line 0 of an output time is its R1 line, line k + 1 the R2 line of depth node k.
            if (row == 0) {
                if (!ReadLine(p, end, values, 9)) {
                    plain = false;
                    return;
                }
                for (std::size_t c = 0; c < 9; ++c)
                    target.Courses[c][j] = values[c];
            } else {
                if (!ReadLine(p, end, values, 7)) {
                    plain = false;
                    return;
                }
                const std::size_t at = (row - 1) * target.Times + j;
                for (std::size_t c = 0; c < 7; ++c)
                    target.Profiles[c][at] = values[c];
            }
            if (++row == linesPerTime) {
                row = 0;
                ++j;
            }
        }
        // The chunk holding the block's last line says where the block ends.
        if (last == totalLines)
            blockEnd = std::size_t(p - data);
    });
    if (!plain)
        return std::nullopt;
    return ResultLinesEnd{blockEnd, totalLines};
}
