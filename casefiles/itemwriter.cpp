#include "itemwriter.h"

#include "filenumber.h"
#include "textline.h"

#include <cmath>

QString EngineSafeTextLine(const QString& text, const QString& fallback)
{
    QString line = LeadingCharacters(text, kMaxTextLineCharacters);
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    if (line.trimmed().isEmpty())
        return fallback;
    return line;
}

void ItemWriter::TextLine(const QString& text)
{
    m_bytes += EncodeTextLine(text);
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
    m_bytes += line;
    m_bytes += "\r\n";
}

void ItemWriter::Fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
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
    m_bytes += QByteArray::number(value);
}

void ItemWriter::Item(double value, bool& first)
{
    Separate(first);
    if (!std::isfinite(value)) {
        Fail(QStringLiteral("a value that is not a finite number cannot be saved"));
        m_bytes += '0';
        return;
    }
    m_bytes += FormatFileDouble(value);
}
