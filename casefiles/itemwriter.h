// Line builder shared by every writer of model, data and exchange files.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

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

    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    void Separate(bool& first);
    void Item(int value, bool& first);
    void Item(std::int16_t value, bool& first) { Item(int(value), first); }
    void Item(double value, bool& first);

    QByteArray m_bytes;
    QString m_error;
};

/// A comment or effect-unit line: line ends and control characters become blanks,
/// at most 256 characters are kept (a character outside the basic plane counts once
/// and is never cut in half), and a blank result becomes `fallback`.
QString EngineSafeTextLine(const QString& text, const QString& fallback);
