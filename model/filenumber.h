#pragma once
// Numbers in files: model, data, graph settings, exchange and settings files
// always use "." as the decimal point, whatever the user's locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Shortest text that reads back to exactly the same double, "." as decimal
/// point ("0.1", "1e-10", "1.5e+22"). Callers write finite values only; a
/// non-finite value gives "inf", "-inf" or "nan", which ParseFileDouble refuses.
std::string FormatFileDouble(double value);
/// The same text written into `buffer`; returns its length.
std::size_t FormatFileDouble(double value, char (&buffer)[32]);

/// One file item as a double: the whole item (blanks around it allowed) must be
/// a number with "." as decimal point and an optional exponent of any number of
/// digits ("1.23457e-005" and "1.23457e-05" alike); a leading "+" is accepted.
/// Empty: not a number, trailing text, or a magnitude beyond the double range.
/// A magnitude below the smallest double reads as 0.
std::optional<double> ParseFileDouble(std::string_view item);

/// The number a text begins with, as the settings file is read: leading blanks
/// skipped, the longest leading text that forms a number taken ("3.9abc" gives
/// 3.9), a text without a number gives 0. Empty only for a magnitude beyond the
/// double range.
std::optional<double> ReadLeadingFileDouble(std::string_view text);
