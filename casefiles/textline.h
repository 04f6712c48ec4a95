// Text lines of case files: UTF-8, but a line that is not UTF-8 keeps its bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

/// UTF-8 text of a line. A line that is not valid UTF-8 (a comment from an older,
/// single-byte file) keeps every byte: bytes from 0x80 become the unpaired
/// surrogates U+DC80..U+DCFF, which EncodeTextLine turns back into those bytes.
QString DecodeTextLine(std::string_view bytes);
/// Most characters a text line of a case file keeps: the comment box holds no more.
inline constexpr qsizetype kMaxTextLineCharacters = 256;
/// DecodeTextLine of a line of any length, cut to its first `maxCharacters` characters; only
/// the bytes those characters can take are decoded.
QString DecodeTextLine(std::string_view bytes, qsizetype maxCharacters);
/// The first `count` characters of `text`: a character outside the basic plane counts once
/// and is never cut in half.
QString LeadingCharacters(const QString& text, qsizetype count);
/// Inverse of DecodeTextLine: UTF-8, with U+DC80..U+DCFF written as single bytes.
QByteArray EncodeTextLine(const QString& text);
