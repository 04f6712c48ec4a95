#include "textline.h"

#include <QStringDecoder>

namespace {
constexpr char16_t kEscapeBase = 0xDC00;
bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
} // namespace

QString DecodeTextLine(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return decoded;
    QString kept;
    kept.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        kept.append(byte < 0x80 ? QChar(byte) : QChar(char16_t(kEscapeBase + byte)));
    }
    return kept;
}

QByteArray EncodeTextLine(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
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
