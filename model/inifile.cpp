/*
 * Reads a private-profile settings file into raw byte lines, looks values up and sets them by
 * section and key names compared without regard to case, and saves the lines back. Load keeps each
 * line as bytes with its CR dropped and notes a byte-order mark. Value and SetValue parse lines as
 * they go through SectionOf and KeyOf, and SetValue edits only the one line it touches or inserts.
 * Save puts the mark back and ends every line with CR LF.
 */
#include "inifile.h"

#include "fileatpath.h"

#include <QList>

#include <cstring>

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The section name of a header line; empty when the line is no header.
std::optional<QString> SectionOf(const QByteArray& line)
{
    // A header without a closing bracket takes the rest of the line: "[Main" gives Main, and "[ A
    // ] x" gives A, with the text after the bracket ignored.
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']');
    return text.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;  // raw, blanks and quotes still on
};

// The key and value of a "key=value" line; empty for comments and other lines.
std::optional<KeyLine> KeyOf(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return std::nullopt;
    // The first equals sign splits the line, so a=b=c gives key a and value b=c; a line without
    // one is no key line.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return KeyLine{text.left(equals).trimmed(), text.mid(equals + 1)};
}

QString Unquoted(const QString& raw)
{
    QString value = raw.trimmed();
    // Only a matching pair is stripped: 'x' gives x, while a value that opens with " and ends with
    // ' is kept as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString Quoted(const QString& value)
{
    if (value.isEmpty())
        return value;
    // Quotes are added exactly where Unquoted would otherwise change the value. Blanks at an end
    // would be trimmed, and a value like "x" would lose its quotes, so it is written as ""x"" and
    // reads back as "x".
    const bool blankAtEnd = value.front().isSpace() || value.back().isSpace();
    const bool looksQuoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
                             && value.back() == value.front();
    return blankAtEnd || looksQuoted ? u'"' + value + u'"' : value;
}

// A NUL character is refused along with the line breaks.
bool HasLineBreak(QStringView text) { return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0)); }

}  // namespace

IniFile::Loaded IniFile::Load(const QString& path, QString& message)
{
    // The lines are cleared first, so any outcome other than Read leaves an empty file behind.
    m_lines.clear();
    m_byteOrderMark = false;
    FileAtPath at = ReadFileAtPath(path, kMaxBytes);
    switch (at.kind) {
    case FileAtPath::Kind::Gone:
        return Loaded::Read;
    case FileAtPath::Kind::Changed:
        message = QStringLiteral("it was changed while it was being read");
        return Loaded::Failed;
    case FileAtPath::Kind::Unreadable:
        message = QString::fromLocal8Bit(std::strerror(at.error));
        return Loaded::Failed;
    case FileAtPath::Kind::NotSmallFile:
    case FileAtPath::Kind::Read:
        break;
    }
    // What is no regular file may have been put there by another user: it is not read, and a save
    // replaces it by name.
    if (S_ISLNK(at.info.st_mode)) {
        message = QStringLiteral("it is a link, which PERM-SIM does not follow");
        return Loaded::Refused;
    }
    if (!S_ISREG(at.info.st_mode)) {
        message = QStringLiteral("it is %1, not a settings file").arg(FileKindName(at.info.st_mode));
        return Loaded::Refused;
    }
    // Size is checked only after the type, so an oversized regular file is reported as Failed, not
    // Refused.
    if (at.kind == FileAtPath::Kind::NotSmallFile) {
        message = QStringLiteral("it is too large to be a settings file");
        return Loaded::Failed;
    }
    QByteArray content = std::move(at.bytes);
    if (content.startsWith(kByteOrderMark)) {
        m_byteOrderMark = true;
        content.remove(0, kByteOrderMark.size());
    }
    if (content.isEmpty())
        return Loaded::Read;
    // One final line break is dropped so that it does not become an empty last line; Save ends
    // every line again.
    if (content.endsWith('\n'))
        content.chop(1);
    for (QByteArray line : content.split('\n')) {
        // The CR is stripped because Save writes CR LF itself, so a file with bare LF endings is
        // saved with CR LF.
        if (line.endsWith('\r'))
            line.chop(1);
        m_lines.push_back(line);
    }
    return Loaded::Read;
}

std::optional<QString> IniFile::Value(QStringView section, QStringView key) const
{
    bool inSection = false;
    for (const QByteArray& line : m_lines) {
        if (const std::optional<QString> name = SectionOf(line)) {
            // Only the first section of a name counts, as the platform reads it.
            if (inSection)
                return std::nullopt;
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const std::optional<KeyLine> entry = KeyOf(line); entry && SameName(entry->key, key))
            return Unquoted(entry->value);
    }
    return std::nullopt;
}

bool IniFile::SetValue(QStringView section, QStringView key, const QString& value)
{
    const QString sectionName = section.trimmed().toString();
    const QString keyName = key.trimmed().toString();
    if (sectionName.isEmpty() || keyName.isEmpty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)
        || sectionName.contains(u']') || keyName.contains(u'=') || keyName.startsWith(u';') || keyName.startsWith(u'['))
        return false;
    // Built before the search so that every branch below writes the same line.
    const QByteArray newLine = (keyName + u'=' + Quoted(value)).toUtf8();

    std::size_t headerIndex = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (const std::optional<QString> name = SectionOf(m_lines[i]); name && SameName(*name, sectionName)) {
            headerIndex = i;
            break;
        }
    }
    // When no section of that name exists, the header and the key are appended at the end of the
    // file.
    if (headerIndex == m_lines.size()) {
        m_lines.push_back(('[' + sectionName + ']').toUtf8());
        m_lines.push_back(newLine);
        return true;
    }
    std::size_t insertAt = headerIndex + 1;
    for (std::size_t i = headerIndex + 1; i < m_lines.size(); ++i) {
        if (SectionOf(m_lines[i]))
            break;
        if (const std::optional<KeyLine> entry = KeyOf(m_lines[i]); entry && SameName(entry->key, keyName)) {
            // Only the first matching key of the first section of that name is replaced; later
            // duplicates stay as they are.
            m_lines[i] = newLine;
            return true;
        }
        // insertAt follows the last non-blank line of the section. Given [A], x=1, a blank line
        // and [B], a new key goes before the blank line, keeping the gap before the next section.
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertAt), newLine);
    return true;
}

bool IniFile::Save(const QString& path, QString& message) const
{
    QByteArray content;
    if (m_byteOrderMark)
        content += kByteOrderMark;
    for (const QByteArray& line : m_lines)
        content += line + "\r\n";
    return SaveFileBytesNoFollow(path, content, &message);
}
