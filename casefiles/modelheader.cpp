/*
 * Reads a model file's header from the start of the file only. FileHead gathers the bytes piece by
 * piece, caps how much of each line it keeps, and exposes only whole lines. ReadModelHead hands
 * that text to the header-only ReadModelBytes, growing the byte budget fourfold from 64 KB until
 * the parse succeeds, the file ends or 4 MB is passed. ReadModelFileHeader opens the regular file
 * and supplies the chunk reader, which fails the read once the file's size or times change.
 */
#include "modelheader.h"

#include "modelfile.h"
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Bytes read from the file at a time.
constexpr qint64 kChunkBytes = 64 * 1024;

}  // namespace

void FileHead::Add(std::string_view bytes)
{
    m_scanned += qint64(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A line end is always kept; it makes everything taken so far whole lines and starts the
        // count of a new line.
        if (IsLineEnd(bytes[at])) {
            m_text += bytes[at++];
            m_wholeLines = m_text.size();
            m_lineBytes = 0;
            continue;
        }
        std::size_t end = at;
        while (end < bytes.size() && !IsLineEnd(bytes[end]))
            ++end;
        // Room is what the current line may still keep: a 5000-byte line arriving as 3000 then
        // 2000 bytes keeps 3000, then 1096, and any later pieces keep 0.
        const std::size_t room = kMaxLineBytes - std::min(m_lineBytes, kMaxLineBytes);
        m_text.append(bytes.substr(at, std::min(room, end - at)));
        m_lineBytes += end - at;
        at = end;
    }
}

std::string_view FileHead::Text() const
{
    // Until the end, a last line without its line end is held back, since more of it may come in
    // the next piece.
    return std::string_view(m_text).substr(0, m_ended ? m_text.size() : m_wholeLines);
}

FileResult ReadModelHead(ModelState& state, qint16& dataType, bool dataFile, const FileChunkReader& read,
                         qint64* scanned)
{
    FileHead head;
    std::vector<char> chunk(static_cast<std::size_t>(kChunkBytes));
    // Budgets run 64 KB, 256 KB, 1 MB, 4 MB; each read asks at most budget minus scanned, so
    // scanning stops exactly at the budget.
    for (qint64 budget = kFirstHeadBytes;; budget *= 4) {
        while (!head.Ended() && head.Scanned() < budget) {
            const qint64 got = read(chunk.data(), std::min(kChunkBytes, budget - head.Scanned()));
            if (got < 0)
                return FileResult::Failure(QStringLiteral("the file could not be read"));
            if (got == 0)
                head.End();
            else
                head.Add(std::string_view(chunk.data(), std::size_t(got)));
        }
        if (scanned != nullptr)
            *scanned = head.Scanned();
        // A head that ends before the header does fails to read; a larger one is tried.
        const FileResult result = ReadModelBytes(state, head.Text(), dataType, true, dataFile);
        // Once the file has ended, a larger head would hold nothing more.
        if (result.ok || head.Ended())
            return result;
        if (budget >= kMaxHeadBytes)
            return FileResult::Failure(QStringLiteral("its header does not end within the first %1 MB, "
                                                      "as the header of a PERM-SIM file does")
                                           .arg(kMaxHeadBytes / (1024 * 1024)));
    }
}

FileResult ReadModelFileHeader(ModelState& state, const QString& path, qint16& dataType, qint64* scanned)
{
    QFile file;
    const FileResult opened = OpenRegularFile(file, path, kMaxModelFileBytes);
    if (!opened.ok)
        return opened;
    // The head is read in pieces, and a file that another program changes meanwhile could give
    // a head that was never in it: a piece read after a change ends the read.
    const FileStamp before = StampOf(file);
    bool changed = false;
    FileResult read = ReadModelHead(
        state, dataType, IsDataFileName(path),
        [&](char* buffer, qint64 maxBytes) {
            const qint64 got = file.read(buffer, maxBytes);
            // Changed stays true once set, and -1 then fails ReadModelHead; its message is
            // replaced below.
            changed = changed || !SameStamp(before, StampOf(file));
            return changed ? -1 : got;
        },
        scanned);
    if (changed)
        return ChangedWhileRead(path);
    if (!read.ok)
        read.message = QStringLiteral("\"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), read.message);
    return read;
}
