#pragma once
// The one scanner behind every number reader, on screen and in files, so that
// all readers agree on what a number is. Callers use filenumber.h or
// numberformat.h; this header exists only to share the scanner between them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace numberscan {

/// @brief A number found in a text: its normalised form and where it ends.
struct Scan {
    std::string normal;   // "-123.45e-6": '-' only, '.' as point, no blanks
    std::size_t end = 0;  // index just past the number's last character
    bool found = false;   // false: the text does not start with a number
};

/// Scans the number at the start of `text` (leading blanks skipped): an optional
/// sign, digits with `point` as decimal point (at least one digit), and an
/// optional exponent "e"/"E" with an optional sign and at least one digit.
template <typename CharT> Scan ScanNumber(std::basic_string_view<CharT> text, CharT point)
{
    const auto isBlank = [](CharT c) { return c == CharT(' ') || c == CharT('\t'); };
    const auto isDigit = [](CharT c) { return c >= CharT('0') && c <= CharT('9'); };
    std::size_t i = 0;
    const auto skipBlanks = [&](std::size_t& at) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    };

    Scan scan;
    skipBlanks(i);
    if (i < text.size() && (text[i] == CharT('+') || text[i] == CharT('-'))) {
        if (text[i] == CharT('-'))
            scan.normal += '-';
        ++i;
    }
    std::size_t digits = 0;
    std::size_t end = 0;
    while (i < text.size() && isDigit(text[i])) {
        scan.normal += char(text[i]);
        ++digits;
        end = ++i;
    }
    if (i < text.size() && text[i] == point) {
        scan.normal += '.';
        if (digits > 0)
            end = i + 1;
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            scan.normal += char(text[i]);
            ++digits;
            end = ++i;
        }
    }
    if (digits == 0)
        return Scan{};

    // The exponent counts only when a digit follows it: "2e" and "2e+" read as 2.
    if (i < text.size() && (text[i] == CharT('e') || text[i] == CharT('E'))) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == CharT('+') || text[j] == CharT('-'))) {
            if (text[j] == CharT('-'))
                exponent += '-';
            ++j;
        }
        std::size_t expDigits = 0;
        std::size_t expEnd = 0;
        while (j < text.size() && isDigit(text[j])) {
            exponent += char(text[j]);
            ++expDigits;
            expEnd = ++j;
        }
        if (expDigits > 0) {
            scan.normal += exponent;
            end = expEnd;
        }
    }
    scan.end = end;
    scan.found = true;
    return scan;
}

/// The value of a scanned number. A magnitude below the smallest double reads
/// as zero; one above the largest double is refused (empty).
std::optional<double> ToDouble(const Scan& scan);

}  // namespace numberscan
