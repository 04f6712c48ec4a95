// Reading the text files the program writes, and appending the engine's results to them.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace pmsd {

/// @brief Reads a model or exchange file item by item, as the program writes it.
///
/// Numbers are tokens after blanks and line ends; between two items of one line a single
/// separator character (the comma) is read and discarded. CR LF and LF both end a line.
/// Once a read fails (missing file, end of file, a token that is not a number) `ok()` stays
/// false and every later read yields 0, so a caller checks once after reading everything.
class WorkFileReader {
public:
    explicit WorkFileReader(const std::filesystem::path& path);

    bool ok() const { return m_ok; }

    /// Optional sign and decimal digits; fails outside the 32-bit range.
    std::int32_t readInt();
    /// Longest prefix of sign, digits with one decimal point, and exponent; "." only.
    double readDouble();
    /// Skips blanks and line ends, then consumes one character whatever it is.
    void readSeparator();
    /// A text line: one non-blank character, then the rest of the line, of any length.
    std::string readTextLine();

    /// Reads lines 0..`last` of two numbers each (a time and its value), appending them to
    /// `first` and `second`; stops at the first failed read. False when a read failed (this
    /// one or an earlier one) or `last` is negative.
    bool readPairs(int last, std::vector<double>& first, std::vector<double>& second);

    /// Reads the items of one line, each into its variable, with a separator between items.
    template <typename... Items> void readLine(Items&... items)
    {
        bool first = true;
        ((readItemAfter(first, items)), ...);
    }

private:
    template <typename T> void readItemAfter(bool& first, T& item)
    {
        if (!first)
            readSeparator();
        first = false;
        if constexpr (std::is_integral_v<T>)
            item = static_cast<T>(readInt());
        else
            item = static_cast<T>(readDouble());
    }

    void skipSpace();
    void fail();

    std::string m_text;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

/// Written in place of every value of an AUC or surface profile whose data cannot be
/// analysed: neither analysis ever gives a negative area or ratio.
inline constexpr double kNotAnalysed = -1.0;

/// The longest number form writeDouble gives ("-1.23457e-308", "-nan"), with room to spare.
inline constexpr std::size_t kMaxNumberLength = 24;

/// Writes `value` at `out` in the engine's number form: six significant digits, trailing
/// zeros dropped, exponent form below 1e-4 or from 1e6 on, with at least three exponent
/// digits ("1.23457e-005"). Returns the end of what was written.
char* writeDouble(char* out, double value);

/// A double that is written so that it reads back to the same value: the shortest such
/// digits, the exponent with at least three digits ("1.6234567890123e-005"). For values whose
/// differences matter, such as cumulative areas of which an interval is the difference.
struct RoundTrip {
    double value;
};

/// Writes `value` at `out` in the shortest form that reads back to it; at most
/// kMaxNumberLength characters. Returns the end of what was written.
char* writeRoundTrip(char* out, double value);

/// Appends writeDouble's form of `value`.
void appendDouble(std::string& out, double value);

/// The engine's number form of `value` as a string.
std::string formatDouble(double value);

/// @brief Appends lines to the end of an existing (or new) file, never rewriting it.
///
/// Items of one line are joined by "," and every line ends with CR LF. Output is buffered;
/// `close()` reports whether everything reached the file.
class WorkFileAppender {
public:
    explicit WorkFileAppender(const std::filesystem::path& path);
    ~WorkFileAppender();
    WorkFileAppender(const WorkFileAppender&) = delete;
    WorkFileAppender& operator=(const WorkFileAppender&) = delete;

    bool ok() const { return m_file != nullptr && m_ok; }

    /// One line of doubles and integers, in the order given.
    template <typename... Items> void writeLine(const Items&... items)
    {
        bool first = true;
        ((writeItem(first, items)), ...);
        endLine();
    }

    /// One line of doubles.
    void writeValues(std::span<const double> values);

    /// Flushes and closes the file; false if anything failed to be written.
    bool close();

private:
    template <typename T> void writeItem(bool& first, const T& item)
    {
        char* p = room(kMaxNumberLength + 1);
        if (!first)
            *p++ = ',';
        first = false;
        if constexpr (std::is_integral_v<T>)
            p = std::to_chars(p, p + kMaxNumberLength, item).ptr;
        else if constexpr (std::is_same_v<T, RoundTrip>)
            p = writeRoundTrip(p, item.value);
        else
            p = writeDouble(p, static_cast<double>(item));
        m_used = static_cast<std::size_t>(p - m_data.get());
    }

    // Where to write `bytes` more (at most kMaxNumberLength·16): the buffer is flushed first
    // when they would not fit.
    char* room(std::size_t bytes);
    void endLine();
    void flush();

    std::FILE* m_file = nullptr;
    std::unique_ptr<char[]> m_data;
    std::size_t m_used = 0;
    bool m_ok = true;
};

}  // namespace pmsd
