// Fuzz entry point of the model and data file reader. Any input must be either
// refused, leaving the case exactly as it was, or read; a case that was read must
// save and read back to the very same bytes.
#include "fuzz_support.h"
#include "modelfile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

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
