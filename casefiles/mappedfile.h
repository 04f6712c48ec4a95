// A case file's bytes straight from the file system's cache, and the check every reader makes
// before it looks at a file.
#pragma once

#include "fileresult.h"

#include <QString>

#include <string_view>

/// Opens `path` for reading after checking that it is a regular file (not a device, a pipe or a
/// folder, whatever a link points at) of at most `maxBytes`. On success `fd` is the open file
/// (the caller closes it) and `size` its length in bytes. Failure names the file and the reason.
FileResult OpenRegularFile(const QString& path, long long maxBytes, int& fd, long long& size);

/// @brief The bytes of a file mapped read-only into memory for the lifetime of the object.
///
/// The file is checked with OpenRegularFile first. An empty file maps to an empty view. The
/// mapping is private: a file changed on disk while it is mapped may change the view, but
/// never the other way round.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// Maps `path`; failure (see OpenRegularFile, or no memory for the map) leaves the object empty.
    FileResult Open(const QString& path, long long maxBytes);
    std::string_view Bytes() const { return m_bytes; }

private:
    void Close();
    void* m_address = nullptr;
    std::string_view m_bytes;
};
