/*
 * Decodes a line's bytes to text and back so that the bytes survive the round trip. Valid UTF-8 is
 * decoded normally. A line with any invalid byte keeps its ASCII bytes and turns every other byte
 * into one escape character, which EncodeTextLine writes back as that byte.
 */
#include "textline.h"

#include <QStringDecoder>

#include <algorithm>

namespace {
// A byte 0x80..0xFF plus this gives a lone surrogate 0xDC80..0xDCFF, which valid UTF-8 never
// decodes to.
constexpr char16_t kEscapeBase = 0xDC00;
bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
}  // namespace

QString DecodeTextLine(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return decoded;
    // Even the bytes of well-formed sequences are escaped here, one character per byte.
    QString kept;
    kept.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        kept.append(byte < 0x80 ? QChar(byte) : QChar(char16_t(kEscapeBase + byte)));
    }
    return kept;
}

QString DecodeTextLine(std::string_view bytes, qsizetype maxCharacters)
{
    // A character takes at most four bytes; the cut backs off to the start of a UTF-8
    // sequence, so a valid line stays valid.
    const std::size_t reach = std::size_t(std::max<qsizetype>(maxCharacters, 0)) * 4;
    if (bytes.size() > reach) {
        std::size_t end = reach;
        // Example: a reach of 8 landing on the third byte of a character starting at 6 backs off
        // to 6.
        for (int i = 0; i < 3 && end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80; ++i)
            --end;
        bytes = bytes.substr(0, end);
    }
    return LeadingCharacters(DecodeTextLine(bytes), maxCharacters);
}

QString LeadingCharacters(const QString& text, qsizetype count)
{
    qsizetype units = 0;
    // A surrogate pair counts as one character; a lone or escaped surrogate also counts as one.
    for (qsizetype characters = 0; units < text.size() && characters < count; ++characters) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

QByteArray EncodeTextLine(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    // The pass at i == size flushes the last run.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsEscapedByte(text[i].unicode()))
            continue;
        bytes += QStringView(text).mid(runStart, i - runStart).toUtf8();
        if (i < text.size())
            bytes += char(text[i].unicode() - kEscapeBase);
        runStart = i + 1;
    }
    return bytes;
}
