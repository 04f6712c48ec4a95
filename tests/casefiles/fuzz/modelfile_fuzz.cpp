// Fuzz entry point of the model and data file reader. Any input must be either
// refused, leaving the case exactly as it was, or read; a case that was read must
// save and read back to the very same bytes.
#include "defaults.h"
#include "modelfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const ModelState& BaseState()
{
    static const ModelState base = [] {
        ModelState s;
        SetModelDefaults(s, PrinterPage{});
        ApplyCalcOptions(s);
        ClearResultArrays(s);
        return s;
    }();
    return base;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool headerOnly : {false, true}) {
        ModelState state = BaseState();
        const FileResult read = ReadModelBytes(state, bytes, state.DataType, headerOnly);
        if (!read.ok) {
            Require(!read.message.isEmpty() && state == BaseState());
            continue;
        }
        if (headerOnly)
            continue;
        QByteArray first;
        Require(BuildModelFile(state, true, first).ok);
        ModelState again = BaseState();
        Require(ReadModelBytes(again, std::string_view(first.constData(), std::size_t(first.size())),
                               again.DataType, false)
                    .ok);
        QByteArray second;
        Require(BuildModelFile(again, true, second).ok);
        Require(first == second);
    }
    return 0;
}
