#include "workfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace pmsd {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Buffered output is written in pieces of this size, so a large results block never
// sits whole in memory; a line being written may run past it by kLineRoom.
constexpr std::size_t kFlushSize = 1 << 20;
constexpr std::size_t kLineRoom = 16 * (kMaxNumberLength + 1) + 2;

}  // namespace

WorkFileReader::WorkFileReader(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_ok = false;
        return;
    }
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Text-mode reading: a CR LF pair is one line end.
    m_text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        m_text += raw[i];
    }
}

void WorkFileReader::fail() { m_ok = false; }

void WorkFileReader::skipSpace()
{
    while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
        ++m_pos;
}

std::int32_t WorkFileReader::readInt()
{
    if (!m_ok)
        return 0;
    skipSpace();
    std::size_t end = m_pos;
    if (end < m_text.size() && (m_text[end] == '+' || m_text[end] == '-'))
        ++end;
    const std::size_t digits = end;
    while (end < m_text.size() && isDigit(m_text[end]))
        ++end;
    if (end == digits) {
        fail();
        return 0;
    }
    std::int64_t value = 0;
    const char* first = m_text.data() + digits;
    const auto [ptr, ec] = std::from_chars(first, m_text.data() + end, value);
    if (ec != std::errc() || value > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) {
        fail();
        return 0;
    }
    if (m_text[m_pos] == '-')
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        fail();
        return 0;
    }
    m_pos = end;
    return static_cast<std::int32_t>(value);
}

double WorkFileReader::readDouble()
{
    if (!m_ok)
        return 0.0;
    skipSpace();
    std::size_t end = m_pos;
    const std::size_t size = m_text.size();
    bool negative = false;
    if (end < size && (m_text[end] == '+' || m_text[end] == '-')) {
        negative = m_text[end] == '-';
        ++end;
    }
    const std::size_t mantissa = end;
    std::size_t digitCount = 0;
    bool point = false;
    while (end < size && (isDigit(m_text[end]) || (m_text[end] == '.' && !point))) {
        if (m_text[end] == '.')
            point = true;
        else
            ++digitCount;
        ++end;
    }
    if (digitCount == 0) {
        fail();
        return 0.0;
    }
    // The exponent belongs to the token only when digits follow its letter and sign.
    if (end < size && (m_text[end] == 'e' || m_text[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < size && (m_text[exp] == '+' || m_text[exp] == '-'))
            ++exp;
        if (exp < size && isDigit(m_text[exp])) {
            while (exp < size && isDigit(m_text[exp]))
                ++exp;
            end = exp;
        }
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(m_text.data() + mantissa, m_text.data() + end, value);
    if (ec != std::errc() || ptr != m_text.data() + end) {
        fail();
        return 0.0;
    }
    m_pos = end;
    return negative ? -value : value;
}

void WorkFileReader::readSeparator()
{
    if (!m_ok)
        return;
    skipSpace();
    if (m_pos >= m_text.size()) {
        fail();
        return;
    }
    ++m_pos;
}

std::string WorkFileReader::readTextLine()
{
    if (!m_ok)
        return {};
    skipSpace();
    if (m_pos >= m_text.size()) {
        fail();
        return {};
    }
    const std::size_t start = m_pos;
    // The rest of the line, however long: the program keeps 256 characters, which may take
    // more than a thousand bytes.
    const std::size_t end = m_text.find('\n', start);
    m_pos = end == std::string::npos ? m_text.size() : end;
    std::string line = m_text.substr(start, m_pos - start);
    if (m_pos < m_text.size() && m_text[m_pos] == '\n')
        ++m_pos;
    return line;
}

bool WorkFileReader::readPairs(int last, std::vector<double>& first, std::vector<double>& second)
{
    for (int i = 0; i <= last && m_ok; ++i) {
        double a = 0;
        double b = 0;
        readLine(a, b);
        first.push_back(a);
        second.push_back(b);
    }
    return m_ok && last >= 0;
}

namespace {

// Copies a number text to `out` with its exponent, if any, widened to three digits.
char* copyWithWideExponent(char* out, std::string_view text)
{
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos)
        return std::copy(text.begin(), text.end(), out);
    // The exponent keeps its sign and gets at least three digits.
    out = std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(e + 2), out);
    const std::string_view digits = text.substr(e + 2);
    for (std::size_t n = digits.size(); n < 3; ++n)
        *out++ = '0';
    return std::copy(digits.begin(), digits.end(), out);
}

// The engine's form straight from the exact value: six significant digits as printf's %g
// gives them, the exponent widened to three digits.
char* writeRounded(char* out, double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return copyWithWideExponent(
        out, std::string_view(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0));
}

}  // namespace

char* writeRoundTrip(char* out, double value)
{
    if (!std::isfinite(value))
        return writeRounded(out, value);
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return copyWithWideExponent(
        out, std::string_view(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0));
}

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// |value|·10^p with one rounding: every power up to 10^22 is exact.
double scaledByPowerOfTen(double magnitude, int p)
{
    return p >= 0 ? magnitude * kPowersOfTen[p] : magnitude / kPowersOfTen[-p];
}

// The six significant digits of `magnitude` (a positive finite value) as an integer
// 100000..999999 and the decimal exponent of its first digit. False where one rounding of the
// scaling could decide the last digit: within 1e-6 of a tie, or out of the exact powers.
bool sixDigits(double magnitude, int& digits, int& exponent)
{
    if (!(magnitude >= 1e-15 && magnitude < 1e20))
        return false;
    // 2^b <= magnitude < 2^(b+1) for a normal value; b·log10(2) estimates the decimal
    // exponent to within one.
    const int b = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    const double estimate = b * 0.30102999566398120;
    exponent = static_cast<int>(estimate) - (estimate < 0 && estimate != static_cast<int>(estimate) ? 1 : 0);
    double scaled = scaledByPowerOfTen(magnitude, 5 - exponent);
    if (scaled < 99999.5) {
        --exponent;
        scaled = scaledByPowerOfTen(magnitude, 5 - exponent);
    } else if (scaled >= 999999.5 + 9000000.0) {
        ++exponent;
        scaled = scaledByPowerOfTen(magnitude, 5 - exponent);
    }
    if (!(scaled >= 99999.5 && scaled < 9999999.5))
        return false;
    if (scaled >= 999999.5) {
        if (scaled >= 1000000.5)  // the estimate was one too low
            return false;
        // 999999.5 and above round up to 10^(exponent + 1).
        if (std::fabs(scaled - 999999.5) < 1e-6)
            return false;
        digits = 100000;
        ++exponent;
        return true;
    }
    const int whole = static_cast<int>(scaled);  // scaled is positive: truncation floors
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    digits = whole + (fraction > 0.5 ? 1 : 0);
    if (digits == 1000000) {
        digits = 100000;
        ++exponent;
    }
    return true;
}

}  // namespace

// Six significant digits scaled in one rounding, which decides them exactly except within a
// hair of a tie; those, and values far from 1, take printf's exact path. At most
// kMaxNumberLength characters.
char* writeDouble(char* p, double value)
{
    if (value == 0.0) {
        if (std::signbit(value))
            *p++ = '-';
        *p++ = '0';
        return p;
    }
    int number = 0;
    int exponent = 0;
    if (!std::isfinite(value) || !sixDigits(std::fabs(value), number, exponent))
        return writeRounded(p, value);
    // Two digits at a time: "00", "01", .. "99".
    static constexpr std::array<char, 200> kPairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
            pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    char digits[6];
    const int pairs[3] = {number / 10000, number / 100 % 100, number % 100};
    for (int i = 0; i < 3; ++i) {
        digits[2 * i] = kPairs[static_cast<std::size_t>(2 * pairs[i])];
        digits[2 * i + 1] = kPairs[static_cast<std::size_t>(2 * pairs[i] + 1)];
    }
    int count = 6;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (value < 0)
        *p++ = '-';
    if (exponent < -4 || exponent >= 6) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; ++i)
                *p++ = digits[i];
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = exponent + 1; i < 0; ++i)
            *p++ = '0';
        for (int i = 0; i < count; ++i)
            *p++ = digits[i];
    } else {
        // exponent + 1 digits before the point, padded with zeros when the digits run out.
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i)
            *p++ = i < count ? digits[i] : '0';
        if (count > whole) {
            *p++ = '.';
            for (int i = whole; i < count; ++i)
                *p++ = digits[i];
        }
    }
    return p;
}

void appendDouble(std::string& out, double value)
{
    char text[kMaxNumberLength];
    out.append(text, static_cast<std::size_t>(writeDouble(text, value) - text));
}

std::string formatDouble(double value)
{
    std::string text;
    appendDouble(text, value);
    return text;
}

WorkFileAppender::WorkFileAppender(const std::filesystem::path& path) : m_data(new char[kFlushSize + kLineRoom])
{
    m_file = std::fopen(path.c_str(), "ab");
}

WorkFileAppender::~WorkFileAppender() { close(); }

char* WorkFileAppender::room(std::size_t bytes)
{
    if (m_used + bytes > kFlushSize + kLineRoom)
        flush();
    return m_data.get() + m_used;
}

void WorkFileAppender::writeValues(std::span<const double> values)
{
    constexpr std::size_t kChunk = 16;
    for (std::size_t from = 0; from < values.size(); from += kChunk) {
        char* p = room(kChunk * (kMaxNumberLength + 1));
        for (std::size_t i = from; i < std::min(values.size(), from + kChunk); ++i) {
            if (i > 0)
                *p++ = ',';
            p = writeDouble(p, values[i]);
        }
        m_used = static_cast<std::size_t>(p - m_data.get());
    }
    endLine();
}

void WorkFileAppender::endLine()
{
    char* p = room(2);
    p[0] = '\r';
    p[1] = '\n';
    m_used += 2;
    if (m_used >= kFlushSize)
        flush();
}

void WorkFileAppender::flush()
{
    if (m_file && m_used > 0) {
        if (std::fwrite(m_data.get(), 1, m_used, m_file) != m_used)
            m_ok = false;
    }
    m_used = 0;
}

bool WorkFileAppender::close()
{
    if (!m_file)
        return false;
    flush();
    if (std::fclose(m_file) != 0)
        m_ok = false;
    m_file = nullptr;
    return m_ok;
}

}  // namespace pmsd
