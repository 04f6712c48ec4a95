#include "itemreader.h"

#include "filenumber.h"
#include "numberformat.h"
#include "textline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ^Z, the end-of-file mark of old text files, and NUL, which a copy may pad a file with.
bool IsEndMark(char c) { return c == '\x1a' || c == '\0'; }

// Line ends in bytes[from, to), a CR LF counting once, as SkipLineEnd counts them.
int LineEndsIn(std::string_view bytes, std::size_t from, std::size_t to)
{
    int ends = 0;
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++ends;
    return ends;
}

// Quotes a token for a message, cut short so a binary file cannot flood it (41 characters
// take at most 164 bytes, enough to show where the cut is). A control character (a NUL, a ^Z)
// is shown as ^ and its letter, as it would otherwise not show at all.
QString Shown(std::string_view token)
{
    QString text = QString::fromUtf8(token.data(), qsizetype(std::min<std::size_t>(token.size(), 164)));
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (const char16_t c = text[i].unicode(); c < 0x20 && c != u'\t')
            text.replace(i, 1, QStringLiteral("^") + QChar(char16_t(u'@' + c)));
    return QuotedExcerpt(text);
}

// The name a message gives an end-of-file mark.
QString MarkName(char mark) { return mark == '\0' ? QStringLiteral("a NUL") : QStringLiteral("a ^Z"); }

}  // namespace

QString ValuesText(long long values)
{
    return values == 1 ? QStringLiteral("1 value") : QStringLiteral("%1 values").arg(values);
}

ItemReader::ItemReader(std::string_view bytes) : m_bytes(bytes) {}

bool ItemReader::EndAtMark()
{
    if (!Ok())
        return false;
    // The blanks, line ends and marks that end the input, from `tail` on, and the first mark of them.
    std::size_t tail = m_bytes.size();
    while (tail > m_pos && (IsBlank(m_bytes[tail - 1]) || IsLineEnd(m_bytes[tail - 1]) || IsEndMark(m_bytes[tail - 1])))
        --tail;
    const std::size_t mark = m_bytes.find_first_of(std::string_view("\x1a\0", 2), tail);
    if (mark == std::string_view::npos)
        return true;
    // A mark ends the input only once a line end has ended the last item: one glued to the item,
    // or after it and blanks, stands where the rest of the item or its line end was, as a torn
    // write or a copy padded to its length leaves a file, and the item read would be cut short.
    const std::string_view between = m_bytes.substr(tail, mark - tail);
    if (tail > m_pos && std::none_of(between.begin(), between.end(), IsLineEnd)) {
        std::size_t lineStart = tail;
        while (lineStart > 0 && !IsLineEnd(m_bytes[lineStart - 1]))
            --lineStart;
        std::string_view line = m_bytes.substr(lineStart, tail - lineStart);
        // The end of the line, where the damage stands, is shown.
        constexpr std::size_t kShownEnd = 40;
        const QString cut = line.size() > kShownEnd ? QStringLiteral("...") : QString();
        if (line.size() > kShownEnd)
            line = line.substr(line.size() - kShownEnd);
        m_itemLine = m_line + LineEndsIn(m_bytes, m_pos, lineStart);
        return Fail(QStringLiteral("%1 follows \"%2%3\" where its line should end: the end of the file is damaged "
                                   "(cut short or overwritten)")
                        .arg(MarkName(m_bytes[mark]), cut, QString::fromUtf8(line.data(), qsizetype(line.size()))));
    }
    m_bytes = m_bytes.substr(0, mark);
    return true;
}

bool ItemReader::Fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("line %1: %2").arg(m_itemLine).arg(message);
    return false;
}

bool ItemReader::FailAtNextItem(const QString& message)
{
    if (!Ok())
        return false;
    SkipBlanks();
    m_itemLine = m_line;
    return Fail(message);
}

void ItemReader::SkipLineEnd()
{
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
        ++m_pos;
    ++m_line;
}

void ItemReader::SkipBlanks()
{
    while (m_pos < m_bytes.size() && (IsBlank(m_bytes[m_pos]) || IsLineEnd(m_bytes[m_pos]))) {
        if (IsLineEnd(m_bytes[m_pos]))
            SkipLineEnd();
        else
            ++m_pos;
    }
}

void ItemReader::Skip(std::size_t bytes, long long lines)
{
    m_pos = std::min(m_bytes.size(), m_pos + bytes);
    m_line = int(std::min<long long>(m_line + lines, std::numeric_limits<int>::max()));
    m_lineEnded = true;
}

bool ItemReader::NextLine(std::string_view& line)
{
    if (!Ok())
        return false;
    m_itemLine = m_line;
    if (m_pos >= m_bytes.size())
        return Fail(QStringLiteral("the file ends where a text line is expected"));
    const std::size_t start = m_pos;
    while (m_pos < m_bytes.size() && !IsLineEnd(m_bytes[m_pos]))
        ++m_pos;
    line = m_bytes.substr(start, m_pos - start);
    if (m_pos < m_bytes.size())
        SkipLineEnd();
    m_lineEnded = true;
    return true;
}

bool ItemReader::ReadLine(std::string& line)
{
    std::string_view read;
    if (!NextLine(read))
        return false;
    line.assign(read);
    return true;
}

bool ItemReader::ReadTextLine(QString& text)
{
    std::string_view line;
    if (!NextLine(line))
        return false;
    text = DecodeTextLine(line, kMaxTextLineCharacters);
    return true;
}

bool ItemReader::ReadItem(std::string& item)
{
    std::string_view raw;
    if (!NextItem(raw))
        return false;
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        raw = raw.substr(1, raw.size() - 2);
    item.assign(raw);
    return true;
}

bool ItemReader::NextItem(std::string_view& item)
{
    if (!Ok())
        return false;
    SkipBlanks();
    m_itemLine = m_line;
    if (m_pos >= m_bytes.size())
        return Fail(QStringLiteral("the file ends where a number is expected"));
    const std::size_t start = m_pos;
    // A quoted text of the layouts before 4.00 may hold commas; it ends at its closing quote.
    if (m_bytes[m_pos] == '"') {
        const std::size_t close = m_bytes.find_first_of("\"\r\n", m_pos + 1);
        if (close != std::string_view::npos && m_bytes[close] == '"')
            m_pos = close + 1;
    }
    while (m_pos < m_bytes.size() && m_bytes[m_pos] != ',' && !IsLineEnd(m_bytes[m_pos]))
        ++m_pos;
    std::size_t end = m_pos;
    while (end > start && IsBlank(m_bytes[end - 1]))
        --end;
    item = m_bytes.substr(start, end - start);
    m_lineEnded = m_pos == m_bytes.size() || m_bytes[m_pos] != ',';
    if (m_pos < m_bytes.size()) {
        if (m_bytes[m_pos] == ',')
            ++m_pos;
        else
            SkipLineEnd();
    }
    return true;
}

bool ItemReader::ReadInt16(std::int16_t& value)
{
    std::string_view item;
    if (!NextItem(item))
        return false;
    std::size_t start = (!item.empty() && (item[0] == '+' || item[0] == '-')) ? 1 : 0;
    int parsed = 0;
    bool ok = item.size() > start;
    for (std::size_t i = start; ok && i < item.size(); ++i) {
        ok = IsDigit(item[i]);
        if (ok) {
            parsed = parsed * 10 + (item[i] - '0');
            ok = parsed <= 32768;
        }
    }
    if (ok && item[0] == '-')
        parsed = -parsed;
    if (!ok || parsed > std::numeric_limits<std::int16_t>::max())
        return Fail(Shown(item) + QStringLiteral(" is not a whole number from -32768 to 32767"));
    value = std::int16_t(parsed);
    return true;
}

bool ItemReader::ReadDouble(double& value)
{
    // A number standing right at the position and ended by a comma or a line end, the form
    // every writer of these files uses, is read at once: a long run's results hold millions.
    // Anything else (blanks, a "+", a quote, a value out of range) takes the item path below,
    // which reads the same value or refuses.
    if (Ok() && m_pos < m_bytes.size()) {
        const char* const first = m_bytes.data() + m_pos;
        const char* const last = m_bytes.data() + m_bytes.size();
        double fast = 0.0;
        const auto [ptr, ec] = std::from_chars(first, last, fast);
        if (ec == std::errc() && std::isfinite(fast) && (ptr == last || *ptr == ',' || IsLineEnd(*ptr))) {
            m_itemLine = m_line;
            m_pos = std::size_t(ptr - m_bytes.data());
            m_lineEnded = ptr == last || *ptr != ',';
            if (ptr != last) {
                if (*ptr == ',')
                    ++m_pos;
                else
                    SkipLineEnd();
            }
            value = fast;
            return true;
        }
    }
    std::string_view item;
    if (!NextItem(item))
        return false;
    const std::optional<double> parsed = ParseFileDouble(item);
    if (!parsed)
        return Fail(Shown(item) + QStringLiteral(" is not a finite number"));
    value = *parsed;
    return true;
}

bool ItemReader::ReadInt16In(std::int16_t& value, int min, int max, const char* what)
{
    std::int16_t read = 0;
    if (!ReadInt16(read))
        return false;
    if (read < min || read > max)
        return Fail(
            QStringLiteral("%1 %2 is outside %3 to %4").arg(QString::fromLatin1(what)).arg(read).arg(min).arg(max));
    value = read;
    return true;
}

bool ItemReader::SkipItems(long long count)
{
    std::string_view item;
    for (long long i = 0; i < count; ++i)
        if (!NextItem(item))
            return false;
    return true;
}

bool ItemReader::SkipNumbers(long long count)
{
    double value = 0.0;
    for (long long i = 0; i < count; ++i)
        if (!ReadDouble(value))
            return false;
    return true;
}

long long ItemReader::ItemsToEnd() const
{
    ItemReader scan = *this;
    scan.m_error.clear();
    long long items = 0;
    std::string_view item;
    for (scan.SkipBlanks(); scan.m_pos < scan.m_bytes.size(); scan.SkipBlanks()) {
        scan.NextItem(item);
        ++items;
    }
    return items;
}

bool ItemReader::ReadNumberLine(std::span<double> values, const char* what)
{
    if (!Ok())
        return false;
    const QString name = QString::fromLatin1(what);
    if (!m_lineEnded)
        return Fail(QStringLiteral("the line goes on where %1 should begin").arg(name));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!ReadDouble(values[i]))
            return false;
        const bool last = i + 1 == values.size();
        if (m_lineEnded != last) {
            const long long held = m_lineEnded ? static_cast<long long>(i) + 1
                                               : static_cast<long long>(values.size()) + ItemsLeftOnLine();
            return Fail(QStringLiteral("%1 holds %2 instead of %3").arg(name, ValuesText(held)).arg(values.size()));
        }
    }
    return true;
}

long long ItemReader::ItemsLeftOnLine() const
{
    std::size_t end = m_pos;
    while (end < m_bytes.size() && !IsLineEnd(m_bytes[end]))
        ++end;
    return static_cast<long long>(
               std::count(m_bytes.begin() + std::ptrdiff_t(m_pos), m_bytes.begin() + std::ptrdiff_t(end), ','))
           + 1;
}

bool ItemReader::ReadEnd(const char* what)
{
    if (!Ok())
        return false;
    SkipBlanks();
    m_itemLine = m_line;
    if (m_pos < m_bytes.size())
        return Fail(QStringLiteral("the file goes on after %1").arg(QString::fromLatin1(what)));
    return true;
}

bool ItemReader::CanHold(long long items, const char* what)
{
    if (!Ok())
        return false;
    if (items > ItemsLeft())
        return Fail(
            QStringLiteral("%1: the rest of the file cannot hold that many values").arg(QString::fromLatin1(what)));
    return true;
}

bool ItemReader::CanHoldLines(long long lines, const char* what)
{
    if (!Ok())
        return false;
    if (lines > LinesLeft())
        return Fail(
            QStringLiteral("%1: the rest of the file cannot hold that many lines").arg(QString::fromLatin1(what)));
    return true;
}

long long ItemReader::ItemsLeft() const { return (static_cast<long long>(m_bytes.size() - m_pos) + 1) / 2; }

long long ItemReader::LinesLeft() const { return static_cast<long long>(m_bytes.size() - m_pos); }

bool ItemReader::AtEnd() const
{
    for (std::size_t i = m_pos; i < m_bytes.size(); ++i)
        if (!IsBlank(m_bytes[i]) && !IsLineEnd(m_bytes[i]))
            return false;
    return true;
}
