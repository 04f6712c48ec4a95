#include "workfile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>

namespace pmsd {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Buffered output is written in pieces of this size, so a large results block never
// sits whole in memory.
constexpr std::size_t kFlushSize = 1 << 20;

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

void WorkFileReader::fail()
{
    m_ok = false;
}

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

void appendDouble(std::string& out, double value)
{
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out += text;
        return;
    }
    // The exponent keeps its sign and gets at least three digits.
    out += text.substr(0, e + 2);
    const std::string_view digits = text.substr(e + 2);
    for (std::size_t n = digits.size(); n < 3; ++n)
        out += '0';
    out += digits;
}

std::string formatDouble(double value)
{
    std::string text;
    appendDouble(text, value);
    return text;
}

WorkFileAppender::WorkFileAppender(const std::filesystem::path& path)
{
    m_file = std::fopen(path.c_str(), "ab");
    m_buffer.reserve(kFlushSize + 4096);
}

WorkFileAppender::~WorkFileAppender()
{
    close();
}

void WorkFileAppender::writeValues(std::span<const double> values)
{
    bool first = true;
    for (const double v : values) {
        if (!first)
            m_buffer += ',';
        first = false;
        appendDouble(m_buffer, v);
    }
    endLine();
}

void WorkFileAppender::endLine()
{
    m_buffer += "\r\n";
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void WorkFileAppender::flush()
{
    if (m_file && !m_buffer.empty()) {
        if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            m_ok = false;
    }
    m_buffer.clear();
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
