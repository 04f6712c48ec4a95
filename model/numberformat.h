#pragma once
// The one pair that turns numbers into screen text and screen text into numbers.
// Every window, grid and printout goes through it, with the user's decimal
// separator; files use filenumber.h instead.

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

/// Scientific pattern of most results and parameters: 1.23457E-05.
inline constexpr QStringView kFmtExponent = u"0.00000E+00";
/// Fixed pattern of binding constants and depths: 0.12346.
inline constexpr QStringView kFmtFixed5 = u"0.00000";
/// Fixed pattern of times and time steps: 12.35.
inline constexpr QStringView kFmtFixed2 = u"0.00";

/// Formats `value` by a number pattern with `decimalSeparator` as the point.
/// Patterns: integer placeholders "0" (a digit always shown) and "#" (shown when
/// significant), then optionally "." and fraction placeholders "0" followed by
/// "#" (dropped when the trailing digits are zero), then optionally "E+" or "E-"
/// ("e" alike) and exponent placeholders; "E+" always writes the exponent's sign,
/// "E-" only a minus. Examples: "0.00000E+00" gives 1.23457E-05, "0.00" gives
/// 12.35, "000" gives 007, "0." gives 5. and "0.0##E+0#" gives 1.5E+3.
/// Rounding is half away from zero on the shortest decimal form of the value, so
/// 0.125 gives 0.13 and 2.675 gives 2.68 with "0.00". A minus sign is shown only
/// when a non-zero digit is. The empty pattern, or one outside this grammar,
/// gives FormatGeneralDouble. Non-finite values give "NaN", "Inf" or "-Inf".
QString FormatLocaleDouble(double value, QStringView pattern, QChar decimalSeparator);

/// General number text: the shortest text of the value rounded to 15 significant
/// digits, in fixed form for magnitudes from 1E-04 to below 1E+15 and in the
/// form 1.5E-07 otherwise.
QString FormatGeneralDouble(double value, QChar decimalSeparator);

/// `value` in the fewest significant digits that read back to it (17 at most), as it was typed:
/// "0.35" for 0.35, and 0.0070999999999999995 for 0.071 * 0.1, which 15 digits write as 0.0071.
/// In fixed form for magnitudes from 1E-04 to below 1E+17, otherwise as 1.5E-07.
QString FormatShortestDouble(double value, QChar decimalSeparator);

/// `value` as a number of `digits` significant digits (1 to 17) holds it, every one of them
/// shown and no more, as "0.00000E+00" shows six: in fixed form for magnitudes from 1E-04
/// to below 10^digits, otherwise in that exponent form. With 6 digits: 418.70479 gives
/// 418.705, 12.5 gives 12.5000, 1.5E-07 gives 1.50000E-07 and 1E+300 gives 1.00000E+300.
QString FormatSignificantDouble(double value, int digits, QChar decimalSeparator);

/// A whole text as a number typed by the user, as every box, grid cell and label is read:
/// blanks around it allowed, the user's `decimalSeparator` as point (no digit grouping), an
/// optional sign and exponent. "1,5" with separator ',' is 1.5. An empty or blank text is 0.
/// Empty result: not a whole number ("abc", "12abc", "1 2", a lone "-" or ".", the other
/// decimal mark as in "1.5" with separator ','), a number not yet finished ("1e", "1e-",
/// "1.5E+"), which would otherwise read as its mantissa, or not a finite double.
std::optional<double> ParseLocaleDouble(QStringView text, QChar decimalSeparator);

/// True when `text` is blank or written as a whole number that ParseLocaleDouble reads, whether
/// or not a double can hold it: "1e999" is written as a number, "1e", "-" and "12abc" are not.
bool IsNumberText(QStringView text, QChar decimalSeparator);

/// A refused text as a message quotes it: in double quotes, without the white space at its
/// ends, a line break inside shown as a blank, cut after its first 40 characters with "..."
/// marking the cut, so that a text of any length keeps the message short and on its line.
QString QuotedExcerpt(QStringView text);

/// For a text that is no number with `decimalSeparator` but would be one with the other
/// decimal mark ("0.5" under ','): " The decimal sign is \",\"." naming the separator;
/// empty for any other text.
QString DecimalSignNote(QStringView text, QChar decimalSeparator);

/// The message for a box whose text `text` is not a number it can hold (ParseLocaleDouble):
/// the text quoted (QuotedExcerpt), then " is not a number this box can hold.", then the
/// DecimalSignNote of `decimalSeparator`.
QString UnreadableBoxMessage(QStringView text, QChar decimalSeparator);

/// What a number box or grid cell holds as it is typed into.
enum class NumberEntry {
    NonNegative,  // a number not below 0, with decimals and an exponent
    Whole,        // digits only
};

/// @brief The verdict on one key typed into a number: the character to put in, or why the
/// key is refused.
struct TypedNumberKey {
    QChar Char;       // the character to insert; null when the key is refused
    QString Refusal;  // why the key is refused, quoting the text it would have given
};

/// Judges `key` typed at `position` into `text`, so that typing never gives a value other
/// than the one meant: either decimal mark ("." or ",") is taken as `decimalSeparator`
/// where decimals are allowed, and a key is refused, never silently dropped, when it would
/// give a minus before the number, anything but digits in a whole number, more than
/// `maxDigits` digits (0: no limit), or a text that can no longer become a number that
/// ParseLocaleDouble reads whole. A text that already holds no such number (put there by
/// other means than typing) refuses only keys that are no part of a number.
TypedNumberKey TypeNumberKey(QStringView text, qsizetype position, QChar key, QChar decimalSeparator, NumberEntry entry,
                             int maxDigits = 0);
