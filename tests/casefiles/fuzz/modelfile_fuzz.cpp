// Fuzz entry point of the model and data file reader. Any input must be either
// refused, leaving the case exactly as it was, or read; a case that was read must
// save and read back to the very same bytes, and a simulation case read with results must
// hold the counts its file holds. Results blocks of a megabyte and more are read by several
// threads: run the fuzzer with -max_len above the largest seed (4 MiB), as the brief run does.
#include "fuzz_support.h"
#include "modelfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The items of each line of `bytes` that holds more than blanks, in order: one more than its
// commas. Line ends are those of the reader: CR LF, LF or CR alone.
std::vector<long long> ItemsPerLine(std::string_view bytes)
{
    std::vector<long long> lines;
    long long commas = 0;
    bool blank = true;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const char c = i < bytes.size() ? bytes[i] : '\n';
        if (c == '\r' || c == '\n') {
            if (!blank)
                lines.push_back(commas + 1);
            commas = 0;
            blank = true;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (c != ' ' && c != '\t') {
            blank = false;
            commas += c == ',' ? 1 : 0;
        }
    }
    return lines;
}

// A simulation case read with results holds arrays of its counts, and the file ends with a
// results block of those counts: each output time's R1 line of 9 items and its M + 1 R2 lines
// of 7, the maxima lines of 7, 7 and 2, three lines of 3 and a line of 3 per output time.
void RequireCountsOfFile(const ModelState& s, std::string_view bytes)
{
    if (s.FileVersionCode < 600 || s.CaseMode != 0 || s.LastTimeIndex <= 0)
        return;
    const std::size_t times = std::size_t(s.LastTimeIndex) + 1;
    const std::size_t nodes = std::size_t(s.MeshCount) + 3;
    for (const std::vector<double>* v :
         {&s.TimePoints, &s.AmountA, &s.BloodConcA, &s.AmountB, &s.BloodConcB, &s.AmountC, &s.BloodConcC,
          &s.EffectSiteConc, &s.EffectValues, &s.CumAucA, &s.CumAucB, &s.CumAucC})
        Require(v->size() == times);
    for (const Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB,
                                     &s.ViableProfileB, &s.SkinProfileC, &s.ViableProfileC})
        Require(p->Extent0() == nodes && p->Extent1() == times);
    std::vector<long long> block;
    for (std::size_t j = 0; j < times; ++j) {
        block.push_back(9);
        block.insert(block.end(), nodes - 2, 7);
    }
    for (long long items : {7, 7, 2, 3, 3, 3})
        block.push_back(items);
    block.insert(block.end(), times, 3);
    const std::vector<long long> lines = ItemsPerLine(bytes);
    Require(lines.size() > block.size());
    Require(std::equal(block.begin(), block.end(), lines.end() - std::ptrdiff_t(block.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Files of versions that do not store their mode read as data files by extension.
    for (const auto& [headerOnly, dataFile] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        ModelState state = NewCaseState();
        const FileResult read = ReadModelBytes(state, bytes, state.DataType, headerOnly, dataFile);
        if (!read.ok) {
            Require(!read.message.isEmpty() && state == NewCaseState());
            continue;
        }
        if (headerOnly)
            continue;
        RequireCountsOfFile(state, bytes);
        QByteArray first;
        Require(BuildModelFile(state, true, first).ok);
        ModelState again = NewCaseState();
        Require(
            ReadModelBytes(again, std::string_view(first.constData(), std::size_t(first.size())), again.DataType, false)
                .ok);
        QByteArray second;
        Require(BuildModelFile(again, true, second).ok);
        Require(first == second);
    }
    return 0;
}
