/*
 * Maps a checked case file read-only and exposes its bytes as a view that stays valid while the
 * file is open.
 */
#include "mappedfile.h"

#include "regularfile.h"

#include <QFileInfo>

FileResult MappedFile::Open(const QString& path, qint64 maxBytes)
{
    m_bytes = {};
    FileResult opened = OpenRegularFile(m_file, path, maxBytes);
    if (!opened.ok)
        return opened;
    const qint64 size = m_file.size();
    // An empty file is not mapped, and the open succeeds with an empty view.
    if (size == 0)
        return {};
    const uchar* mapped = m_file.map(0, size);
    if (mapped == nullptr)
        return FileResult::Failure(
            QStringLiteral("\"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), m_file.errorString()));
    m_bytes = std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(size));
    return {};
}
