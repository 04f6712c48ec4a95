// Fuzz entry point of the Open dialog's preview: the header read of any bytes and the preview
// text made of it. The first input byte chooses the chunks the file's bytes arrive in and
// whether the file is named as a data file; the rest is the file. Whatever the bytes:
//  - the read takes no more than the largest head, and a refusal leaves the state and the data
//    type as they were and says why;
//  - a read preview has at most seven lines, a comment of at most 256 characters, and no line
//    longer than the comment line can be;
//  - a file that fits the first head and has no line longer than a head keeps of a line is read
//    exactly as the header-only read of the whole file reads it.
#include "fuzz_support.h"
#include "modFILE.h"
#include "modelfile.h"
#include "modelheader.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr qint64 kChunks[] = {1, 2, 3, 7, 64, 4096, 65536};

bool HasLongLine(std::string_view bytes)
{
    std::size_t line = 0;
    for (char c : bytes) {
        line = c == '\r' || c == '\n' ? 0 : line + 1;
        if (line > FileHead::kMaxLineBytes)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool dataFile = (data[0] & 1) != 0;
    const qint64 chunk = kChunks[(data[0] >> 1) % std::size(kChunks)];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

    qint64 offered = 0;
    const FileChunkReader read = [&](char* buffer, qint64 maxBytes) {
        const qint64 n = std::min({maxBytes, chunk, qint64(file.size()) - offered});
        std::memcpy(buffer, file.data() + offered, std::size_t(n));
        offered += n;
        return n;
    };
    ModelState state = NewCaseState();
    qint16 dataType = 9;
    qint64 scanned = -1;
    const FileResult result = ReadModelHead(state, dataType, dataFile, read, &scanned);
    Require(scanned == offered && scanned <= kMaxHeadBytes);
    if (!result.ok) {
        Require(!result.message.isEmpty() && state == NewCaseState() && dataType == 9);
    } else {
        Require(state.CaseComment.size() <= 2 * 256);
        const QString preview = FilePreviewText(QStringLiteral("fuzz.pmsd"), QDateTime(), QDateTime(), state, dataType);
        const QStringList lines = preview.split(QStringLiteral("\r\n"));
        Require(lines.size() <= 7);
        for (const QString& line : lines)
            Require(line.size() <= 9 + 2 * 256);
    }

    if (qint64(file.size()) <= kFirstHeadBytes && !HasLongLine(file)) {
        ModelState whole = NewCaseState();
        qint16 wholeType = 9;
        const FileResult wholeResult = ReadModelBytes(whole, file, wholeType, true, dataFile);
        Require(wholeResult.ok == result.ok);
        Require(!result.ok || (whole == state && wholeType == dataType));
    }
    return 0;
}
