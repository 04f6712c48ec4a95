#include "numberformat.h"

#include "numberscan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// A finite value as decimal digits: value = 0.d0 d1 d2 ... x 10^point, the
// digits without leading zeros; zero has no digits.
struct Decimal {
    std::string digits;
    int point = 0;
    bool negative = false;
};

Decimal ShortestDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.')
            d.digits += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    d.point = exponent + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits
// that follow; a carry out of the first digit moves the point.
void RoundDigits(Decimal& d, int keep)
{
    if (keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up) {
        while (!d.digits.empty() && d.digits.back() == '0')
            d.digits.pop_back();
        return;
    }
    int k = keep - 1;
    while (k >= 0 && d.digits[std::size_t(k)] == '9') {
        d.digits.pop_back();
        --k;
    }
    if (k < 0) {
        d.digits.assign(1, '1');
        ++d.point;
    } else {
        ++d.digits[std::size_t(k)];
    }
}

// Digit at weight 10^(point - 1 - index); zero outside the stored digits.
char DigitAt(const Decimal& d, int index)
{
    return index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
}

struct Pattern {
    int minInt = 0;      // "0" placeholders before the point
    bool point = false;  // the pattern has a decimal point
    int minFrac = 0;     // "0" placeholders after the point
    int maxFrac = 0;     // all placeholders after the point
    bool scientific = false;
    bool expAlwaysSigned = false;
    int minExp = 1;  // "0" placeholders of the exponent, at least one
};

std::optional<Pattern> ParsePattern(QStringView text)
{
    Pattern p;
    qsizetype i = 0;
    int intPlaceholders = 0;
    while (i < text.size() && (text[i] == u'#' || text[i] == u'0')) {
        if (text[i] == u'0')
            ++p.minInt;
        else if (p.minInt > 0)
            return std::nullopt;  // "#" after "0" is outside the grammar
        ++intPlaceholders;
        ++i;
    }
    if (i < text.size() && text[i] == u'.') {
        p.point = true;
        ++i;
        while (i < text.size() && text[i] == u'0') {
            ++p.minFrac;
            ++i;
        }
        p.maxFrac = p.minFrac;
        while (i < text.size() && text[i] == u'#') {
            ++p.maxFrac;
            ++i;
        }
    }
    if (intPlaceholders + p.maxFrac == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        if (intPlaceholders != 1 || i + 1 >= text.size() || (text[i + 1] != u'+' && text[i + 1] != u'-'))
            return std::nullopt;
        p.scientific = true;
        p.expAlwaysSigned = text[i + 1] == u'+';
        i += 2;
        int zeros = 0;
        int placeholders = 0;
        while (i < text.size() && (text[i] == u'0' || text[i] == u'#')) {
            zeros += text[i] == u'0';
            ++placeholders;
            ++i;
        }
        if (placeholders == 0)
            return std::nullopt;
        p.minExp = zeros > 0 ? zeros : 1;
    }
    if (i != text.size())
        return std::nullopt;
    return p;
}

// Fraction digits from `first` on, trailing zeros trimmed down to minFrac.
QString FractionText(const Decimal& d, int first, const Pattern& p)
{
    QString fraction;
    for (int k = 0; k < p.maxFrac; ++k)
        fraction += QChar(DigitAt(d, first + k));
    while (fraction.size() > p.minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    return fraction;
}

QString Signed(const Decimal& d, QString text) { return d.negative && !d.digits.empty() ? u'-' + text : text; }

QString FormatFixed(Decimal d, const Pattern& p, QChar separator)
{
    RoundDigits(d, d.point + p.maxFrac);
    QString whole;
    for (int k = 0; k < d.point; ++k)
        whole += QChar(DigitAt(d, k));
    if (whole.size() < p.minInt)
        whole = QString(p.minInt - whole.size(), u'0') + whole;
    QString text = whole;
    if (p.point)
        text += separator + FractionText(d, d.point, p);
    return Signed(d, text);
}

QString FormatScientific(Decimal d, const Pattern& p, QChar separator)
{
    RoundDigits(d, 1 + p.maxFrac);
    const int exponent = d.digits.empty() ? 0 : d.point - 1;
    QString text(QChar(DigitAt(d, 0)));
    if (p.point)
        text += separator + FractionText(d, 1, p);
    QString expDigits = QString::number(std::abs(exponent));
    if (expDigits.size() < p.minExp)
        expDigits = QString(p.minExp - expDigits.size(), u'0') + expDigits;
    text += u'E';
    if (exponent < 0)
        text += u'-';
    else if (p.expAlwaysSigned)
        text += u'+';
    return Signed(d, text + expDigits);
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

}  // namespace

QString FormatLocaleDouble(double value, QStringView pattern, QChar decimalSeparator)
{
    const std::optional<Pattern> p = ParsePattern(pattern);
    if (!p)
        return FormatGeneralDouble(value, decimalSeparator);
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const Decimal d = ShortestDecimal(value);
    return p->scientific ? FormatScientific(d, *p, decimalSeparator) : FormatFixed(d, *p, decimalSeparator);
}

namespace {

// `value` rounded to `digits` significant digits, in fixed form for exponents from -4 to
// below `digits` and in the form 1.5E-07 otherwise; `padded` shows all `digits` digits,
// else trailing zeros are dropped.
QString SignificantText(double value, int digits, bool padded, QChar separator)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    Decimal d = ShortestDecimal(value);
    RoundDigits(d, digits);
    const int shown = padded ? digits : std::max(1, int(d.digits.size()));
    const int exponent = d.digits.empty() ? 0 : d.point - 1;
    Pattern p;
    p.scientific = exponent < -4 || exponent >= digits;
    if (p.scientific) {
        p.maxFrac = shown - 1;
        p.minExp = 2;
        p.expAlwaysSigned = true;
    } else {
        p.minInt = 1;
        p.maxFrac = std::max(0, shown - 1 - exponent);
    }
    p.point = p.maxFrac > 0;
    if (padded)
        p.minFrac = p.maxFrac;
    return p.scientific ? FormatScientific(d, p, separator) : FormatFixed(d, p, separator);
}

}  // namespace

QString FormatGeneralDouble(double value, QChar decimalSeparator)
{
    return SignificantText(value, 15, false, decimalSeparator);
}

QString FormatShortestDouble(double value, QChar decimalSeparator)
{
    constexpr int kEvery = 17;  // digits that write any double so that it reads back to itself
    return SignificantText(value, kEvery, false, decimalSeparator);
}

QString FormatSignificantDouble(double value, int digits, QChar decimalSeparator)
{
    return SignificantText(value, std::clamp(digits, 1, 17), true, decimalSeparator);
}

namespace {

std::u16string_view View(QStringView text) { return {text.utf16(), std::size_t(text.size())}; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The number that the whole of `text` is written as: not found for a blank text; empty when
// anything but blanks stands around the number, or `text` holds no number but is not blank.
// White space at either end, line ends included, is no part of the number: a cell copied from a
// spreadsheet comes with its line end.
std::optional<numberscan::Scan> ScanWholeText(QStringView text, QChar decimalSeparator)
{
    const std::u16string_view view = View(text.trimmed());
    const numberscan::Scan scan = numberscan::ScanNumber(view, decimalSeparator.unicode());
    for (std::size_t k = scan.found ? scan.end : 0; k < view.size(); ++k) {
        if (!IsBlank(view[k]))
            return std::nullopt;
    }
    return scan;
}

}  // namespace

std::optional<double> ParseLocaleDouble(QStringView text, QChar decimalSeparator)
{
    const std::optional<numberscan::Scan> scan = ScanWholeText(text, decimalSeparator);
    if (!scan)
        return std::nullopt;
    return scan->found ? numberscan::ToDouble(*scan) : 0.0;
}

bool IsNumberText(QStringView text, QChar decimalSeparator)
{
    return ScanWholeText(text, decimalSeparator).has_value();
}

QString QuotedExcerpt(QStringView text)
{
    constexpr qsizetype kShown = 40;
    // White space at the ends (the line end a pasted cell brings) is no part of what is quoted,
    // and line breaks inside stand as one blank each, so the message stays on its line.
    QString shown;
    for (const QChar c : text.trimmed().left(kShown)) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        if (!lineBreak)
            shown += c;
        else if (!shown.endsWith(u' '))
            shown += u' ';
    }
    QString quoted = QStringLiteral("\"") + shown;
    if (text.trimmed().size() > kShown)
        quoted += QStringLiteral("...");
    return quoted + QStringLiteral("\"");
}

QString DecimalSignNote(QStringView text, QChar decimalSeparator)
{
    const QChar other = decimalSeparator == u',' ? u'.' : u',';
    if (ParseLocaleDouble(text, decimalSeparator) || !text.contains(other))
        return {};
    QString swapped = text.toString();
    swapped.replace(other, decimalSeparator);
    if (!ParseLocaleDouble(swapped, decimalSeparator))
        return {};
    return QStringLiteral(" The decimal sign is \"%1\".").arg(decimalSeparator);
}

QString UnreadableBoxMessage(QStringView text, QChar decimalSeparator)
{
    return QuotedExcerpt(text) + QStringLiteral(" is not a number this box can hold.")
           + DecimalSignNote(text, decimalSeparator);
}

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsDecimalMark(QChar c) { return c == u'.' || c == u','; }

// A character that can be part of a typed number with `point` as its decimal mark.
bool IsNumberChar(QChar c, QChar point)
{
    return IsDigit(c) || c == point || c == u'e' || c == u'E' || c == u'+' || c == u'-';
}

// Index of the first character that is not a blank.
qsizetype FirstNonBlank(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i].unicode()))
        ++i;
    return i;
}

// True when typing on can still turn `text` into a number that ParseLocaleDouble reads
// whole: leading blanks, a sign, digits with at most one `point`, then an exponent letter
// after at least one digit, with its own sign and digits. "", "-", ".", "1e" and "1e-" are
// such beginnings.
bool IsNumberBeginning(QStringView text, QChar point)
{
    qsizetype i = FirstNonBlank(text);
    const auto sign = [&] {
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
    };
    const auto digits = [&] {
        const qsizetype first = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > first;
    };
    sign();
    bool mantissa = digits();
    if (i < text.size() && text[i] == point) {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        if (!mantissa)
            return false;
        ++i;
        sign();
        digits();
    }
    return i == text.size();
}

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

}  // namespace

TypedNumberKey TypeNumberKey(QStringView text, qsizetype position, QChar key, QChar decimalSeparator, NumberEntry entry,
                             int maxDigits)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    const auto typed = [&](QChar c) { return text.left(position).toString() + c + text.mid(position).toString(); };
    if (entry == NumberEntry::Whole) {
        if (!IsDigit(key))
            return {QChar(), Quoted(typed(key)) + QStringLiteral(": only a whole number is allowed here.")};
        if (maxDigits > 0 && text.size() >= maxDigits)
            return {QChar(),
                    Quoted(typed(key)) + QStringLiteral(": at most %1 digits are allowed here.").arg(maxDigits)};
        return {key, QString()};
    }
    const QChar c = IsDecimalMark(key) ? decimalSeparator : key;
    const QString result = typed(c);
    if (IsNumberBeginning(result, decimalSeparator)) {
        if (c == u'-' && position == FirstNonBlank(result))
            return {QChar(), Quoted(result) + QStringLiteral(": a value below 0 is not allowed.")};
        return {c, QString()};
    }
    if (!IsNumberBeginning(text, decimalSeparator) && IsNumberChar(c, decimalSeparator))
        return {c, QString()};
    return {QChar(), Quoted(result) + QStringLiteral(" is not a number.")};
}
