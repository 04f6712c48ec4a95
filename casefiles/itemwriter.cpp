/*
 * Builds a file's bytes in memory, line by line, in a standard string. Append moves another
 * writer's parts into m_earlier instead of copying them, and Bytes joins all parts into one array
 * only when the result is taken. The first failure is kept. A value that is not finite records a
 * failure, but a placeholder still fills its place in the line. EngineSafeTextLine prepares a text
 * line before it is written.
 */
#include "itemwriter.h"

#include "filenumber.h"
#include "textline.h"

#include <algorithm>
#include <charconv>
#include <cmath>

QString EngineSafeTextLine(const QString& text, const QString& fallback)
{
    // Cutting comes first, so the blanks put in below are never counted against the length limit.
    QString line = LeadingCharacters(text, kMaxTextLineCharacters);
    for (QChar& c : line) {
        // CR and LF are below 0x20, so a line end inside the text also turns into a blank and the
        // text stays one line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    if (line.trimmed().isEmpty())
        return fallback;
    return line;
}

void ItemWriter::TextLine(const QString& text)
{
    const QByteArray encoded = EncodeTextLine(text);
    m_bytes.append(encoded.constData(), std::size_t(encoded.size()));
    m_bytes += "\r\n";
}

void ItemWriter::DoubleLine(const double* values, std::size_t count)
{
    bool first = true;
    for (std::size_t i = 0; i < count; ++i)
        Item(values[i], first);
    m_bytes += "\r\n";
}

void ItemWriter::RawLine(const QByteArray& line)
{
    m_bytes.append(line.constData(), std::size_t(line.size()));
    m_bytes += "\r\n";
}

void ItemWriter::Fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
}

void ItemWriter::Append(ItemWriter&& other)
{
    // Order matters: this writer's current bytes, then the other's earlier parts, then its current
    // bytes. An empty current buffer here is not kept as a part.
    if (!m_bytes.empty())
        m_earlier.push_back(std::move(m_bytes));
    for (std::string& part : other.m_earlier)
        m_earlier.push_back(std::move(part));
    m_earlier.push_back(std::move(other.m_bytes));
    m_bytes = std::string();
    other.m_earlier.clear();
    other.m_bytes.clear();
    // Fail keeps only the first error, so a failure already recorded here wins over the other's.
    if (!other.Ok())
        Fail(other.m_error);
}

QByteArray ItemWriter::Bytes() const
{
    std::size_t size = m_bytes.size();
    for (const std::string& part : m_earlier)
        size += part.size();
    // Sized once from the total and left uninitialized, since the copies below overwrite every
    // byte.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    char* to = bytes.data();
    for (const std::string& part : m_earlier)
        to = std::copy(part.begin(), part.end(), to);
    std::copy(m_bytes.begin(), m_bytes.end(), to);
    return bytes;
}

void ItemWriter::Separate(bool& first)
{
    if (!first)
        m_bytes += ',';
    first = false;
}

void ItemWriter::Item(int value, bool& first)
{
    Separate(first);
    // Sixteen bytes hold any 32-bit int, whose longest form, with its sign, is 11 characters.
    char text[16];
    m_bytes.append(text, std::size_t(std::to_chars(text, text + sizeof text, value).ptr - text));
}

void ItemWriter::Item(double value, bool& first)
{
    Separate(first);
    if (!std::isfinite(value)) {
        Fail(QStringLiteral("a value that is not a finite number cannot be saved"));
        // The item still takes its place, so the line keeps its number of items.
        m_bytes += '0';
        return;
    }
    char text[32];
    m_bytes.append(text, FormatFileDouble(value, text));
}
