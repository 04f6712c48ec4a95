// The header of a model or data file as the Open dialog previews it: read from the head of
// the file only, so that a click on a file of any size or shape answers at once.
#pragma once

#include "fileresult.h"

#include "modelstate.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

/// @brief The head of a file, gathered from its bytes in order: whole lines, each cut to its
/// first kMaxLineBytes bytes (the rest of a longer line is passed over, never kept), with the
/// line ends as they stand.
class FileHead {
public:
    /// Far longer than any header line; a comment keeps at most 256 characters of it.
    static constexpr std::size_t kMaxLineBytes = 4096;

    /// Takes the next bytes of the file.
    void Add(std::string_view bytes);
    /// The file has ended: its last line counts even without a line end.
    void End() { m_ended = true; }

    /// The lines taken so far up to the last line end (all of them once the file has ended).
    std::string_view Text() const;
    /// Bytes of the file taken so far, kept or passed over.
    qint64 Scanned() const { return m_scanned; }
    bool Ended() const { return m_ended; }

private:
    std::string m_text;
    std::size_t m_wholeLines = 0;  // length of m_text up to its last line end
    std::size_t m_lineBytes = 0;   // bytes of the current line seen so far
    qint64 m_scanned = 0;
    bool m_ended = false;
};

/// Head bytes the header read takes at first, and at most: the head grows fourfold while the
/// header needs more (a simulation file's parameters, its dosing schedule included, fit in
/// the largest head).
inline constexpr qint64 kFirstHeadBytes = 64 * 1024;
inline constexpr qint64 kMaxHeadBytes = 4 * 1024 * 1024;

/// Reads up to `maxBytes` of the file into `buffer`; the count read, 0 at the end, -1 on failure.
using FileChunkReader = std::function<qint64(char* buffer, qint64 maxBytes)>;

/// The header-only read of ReadModelFile, taken from the head of the file that `read` gives:
/// the version, the comment (at most 256 characters), the data type and what a simulation
/// file says of its model. Never more than kMaxHeadBytes of the file are read. `dataFile` as
/// for ReadModelBytes; `scanned`, when given, receives the bytes of the file read. On failure
/// `state` and `dataType` are unchanged and the message says why.
FileResult ReadModelHead(ModelState& state, qint16& dataType, bool dataFile, const FileChunkReader& read,
                         qint64* scanned = nullptr);

/// ReadModelHead of the regular file `path`.
FileResult ReadModelFileHeader(ModelState& state, const QString& path, qint16& dataType, qint64* scanned = nullptr);
