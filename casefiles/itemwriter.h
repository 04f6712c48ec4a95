// Line builder shared by every writer of model, data and exchange files.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// @brief Builds the bytes of a case or exchange file in memory, line by line.
///
/// Items are joined by single commas, lines end with CR LF, doubles are written in
/// the shortest form that reads back to the same value, with "." as the decimal
/// point. A value that is not finite would make the file unreadable, so it is
/// not written: the builder records the failure and the caller does not save.
class ItemWriter {
public:
    template <typename... Items> void Line(Items... items)
    {
        bool first = true;
        (Item(items, first), ...);
        m_bytes += "\r\n";
    }
    /// A line of `count` doubles.
    void DoubleLine(const double* values, std::size_t count);
    /// A text line: the text unchanged (its line ends must already be removed).
    void TextLine(const QString& text);
    /// A line already formatted by the caller.
    void RawLine(const QByteArray& line);
    /// Records a value the caller cannot write (first one wins).
    void Fail(const QString& message);
    /// The lines of `other` after these, and its failure unless this writer failed first.
    /// Its bytes are taken over, not copied.
    void Append(ItemWriter&& other);
    /// Room for `bytes` more bytes, so a long block grows its buffer once.
    void Reserve(std::size_t bytes) { m_bytes.reserve(m_bytes.size() + bytes); }

    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    /// The lines written so far, in one array.
    QByteArray Bytes() const;

private:
    void Separate(bool& first);
    void Item(int value, bool& first);
    void Item(std::int16_t value, bool& first) { Item(int(value), first); }
    void Item(double value, bool& first);

    // The lines before those of m_bytes, as appended from other writers: a long block is
    // joined once, when the bytes are taken.
    std::vector<std::string> m_earlier;
    // A standard string: a long block is millions of small appends, which it takes inline.
    std::string m_bytes;
    QString m_error;
};

/// A comment or effect-unit line: line ends and control characters become blanks,
/// at most 256 characters are kept (a character outside the basic plane counts once
/// and is never cut in half), and a blank result becomes `fallback`.
QString EngineSafeTextLine(const QString& text, const QString& fallback);
