// Fuzz entry point of the observed-data sections of a data file. The input is the data type
// (1 to 5) followed by the observed-data table and the section of that type, as a data file
// holds them after its header. Any input must be refused with a reason or read; sections
// that were read must write and read back to the very same bytes.
#include "datasections.h"
#include "fuzz_support.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

QByteArray WriteSections(ModelState s)
{
    ItemWriter out;
    out.Line(s.DataType);
    WriteObservedData(out, s);
    // Every number read was finite, so everything read can be written.
    Require(out.Ok());
    return out.Bytes();
}

// The state the sections in `bytes` read into, and whether they read.
bool Read(std::string_view bytes, ModelState& s)
{
    ItemReader in(bytes);
    qint16 type = 0;
    if (!in.ReadInt16In(type, 1, 5, "the data type"))
        return false;
    s.DataType = type;
    s.CaseMode = 1;
    const bool ok = ReadObservedData(in, s, type);
    Require(ok == in.Ok());
    Require(ok || !in.Error().isEmpty());
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ModelState state = NewCaseState();
    if (!Read(std::string_view(reinterpret_cast<const char*>(data), size), state))
        return 0;
    const QByteArray first = WriteSections(state);
    ModelState again = NewCaseState();
    Require(Read(std::string_view(first.constData(), std::size_t(first.size())), again));
    Require(WriteSections(again) == first);
    return 0;
}
