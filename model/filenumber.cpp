#include "filenumber.h"

#include "numberscan.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace numberscan {

namespace {

// Power of ten of the first non-zero digit of a normalised mantissa plus its
// exponent: tells an underflow from an overflow when from_chars gives up.
bool IsBelowRange(const std::string& normal)
{
    const std::size_t ePos = normal.find('e');
    const std::string_view mantissa = std::string_view(normal).substr(0, ePos);
    std::int64_t exponent = 0;
    if (ePos != std::string::npos) {
        bool negative = false;
        // Digits after the 'e' are accumulated, and a '-' makes the exponent negative.
        for (std::size_t k = ePos + 1; k < normal.size(); ++k) {
            if (normal[k] == '-') {
                negative = true;
                continue;
            }
            // Saturate: a billion decades is out of range either way.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (normal[k] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
    std::int64_t position = 0;
    bool seenDigit = false;
    for (std::size_t k = 0; k < mantissa.size() && !seenDigit; ++k) {
        const char c = mantissa[k];
        if (c < '1' || c > '9')
            continue;
        seenDigit = true;
        position = k < intEnd ? std::int64_t(intEnd - 1 - k) : -std::int64_t(k - intEnd);
    }
    // For "0.005e-320" the first non-zero digit sits three places after the point, position -3,
    // and with the exponent -320 the sum is -323, below range. For "12e400" the 1 is at position
    // 1, giving 401, above range.
    return position + exponent < 0;
}

}  // namespace

std::optional<double> ToDouble(const Scan& scan)
{
    if (!scan.found)
        return std::nullopt;
    const char* first = scan.normal.data();
    const char* last = first + scan.normal.size();
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars reports out of range for magnitudes both too small and too large. Only the small
    // ones become 0, with the sign the text had.
    if (ec == std::errc::result_out_of_range) {
        if (IsBelowRange(scan.normal))
            return scan.normal.front() == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    // The whole scanned text must be consumed; anything left over means no number.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

}  // namespace numberscan

std::size_t FormatFileDouble(double value, char (&buffer)[32])
{
    // The shortest round-trip form of a double takes at most 24 characters ("-2.2250738585072014e-308").
    return std::size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

std::string FormatFileDouble(double value)
{
    char buffer[32];
    return std::string(buffer, FormatFileDouble(value, buffer));
}

std::optional<double> ParseFileDouble(std::string_view item)
{
    const numberscan::Scan scan = numberscan::ScanNumber(item, '.');
    if (!scan.found)
        return std::nullopt;
    // Only spaces, tabs and carriage returns may follow the number, so "1.5 " reads as 1.5 and
    // "1.5x" as no number.
    for (std::size_t k = scan.end; k < item.size(); ++k) {
        if (item[k] != ' ' && item[k] != '\t' && item[k] != '\r')
            return std::nullopt;
    }
    return numberscan::ToDouble(scan);
}

std::optional<double> ReadLeadingFileDouble(std::string_view text)
{
    const numberscan::Scan scan = numberscan::ScanNumber(text, '.');
    if (!scan.found)
        return 0.0;
    return numberscan::ToDouble(scan);
}
