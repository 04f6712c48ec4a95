// A case file's bytes straight from the file system's cache, without a copy in memory.
#pragma once

#include "fileresult.h"

#include <QFile>
#include <QString>

#include <string_view>

/// @brief The bytes of a file mapped read-only into memory for the lifetime of the object.
///
/// The file is checked with OpenRegularFile first (a regular file of at most the limit). An
/// empty file maps to an empty view.
class MappedFile {
public:
    /// Maps `path`; failure (see OpenRegularFile, or no room for the map) leaves the view empty.
    FileResult Open(const QString& path, qint64 maxBytes);
    std::string_view Bytes() const { return m_bytes; }

private:
    QFile m_file;  // the mapping lives as long as the open file
    std::string_view m_bytes;
};
