// Tokenizer shared by every reader of model, data and exchange files.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// @brief Reads comma-separated items and whole text lines from a file's bytes.
///
/// A line end ends an item as a comma does, and blank lines between items are
/// skipped, so only the order and number of items matter. Every read checks its
/// item at once; the first failure is kept with its line number and every later
/// read fails too, so a reader may chain reads and test once.
class ItemReader {
public:
    explicit ItemReader(std::string_view bytes);

    /// Rest of the current line (the whole next line after an item line), without
    /// its line end. False at the end of the input.
    bool ReadLine(std::string& line);
    /// Rest of the current line as a text: UTF-8 when valid, else byte for byte; a line of
    /// any length keeps its first kMaxTextLineCharacters characters.
    bool ReadTextLine(QString& text);
    /// The next item as it stands, for the layouts before 4.00 whose items may be
    /// texts or truth values: a quoted text is taken whole, commas included, without
    /// its quotes.
    bool ReadItem(std::string& item);
    /// An integer item within -32768..32767.
    bool ReadInt16(std::int16_t& value);
    /// A finite number item with "." as the decimal point.
    bool ReadDouble(double& value);
    /// An integer item within [min, max] (a count, a code or a unit index); `what`
    /// names it in the message.
    bool ReadInt16In(std::int16_t& value, int min, int max, const char* what);
    /// The next line of numbers (each as ReadDouble reads it) into `values`, for the lines whose
    /// items are counted by line: blank lines before it are skipped, and it must begin a line
    /// and hold exactly values.size() items. `what` names the line in the message.
    bool ReadNumberLine(std::span<double> values, const char* what);
    /// Fails unless nothing but blanks and line ends is left; `what` names what came last.
    bool ReadEnd(const char* what);
    /// From here on, an end-of-file mark (^Z or NUL) after the line end of the last item, with the
    /// blanks, line ends and marks after it, ends the input, as an editor or a copy tool may leave it
    /// after the last line. A mark that follows the last item with no line end between is damage
    /// (the item may be cut short): refused on the item's line. False on a failure.
    bool EndAtMark();
    /// Goes on after the next `count` items, whatever they hold; false at the end of the input.
    bool SkipItems(long long count);
    /// Goes on after the next `count` items, each read as ReadDouble reads it: fails on the first
    /// that is not a number, naming its line and quoting it.
    bool SkipNumbers(long long count);
    /// Fails unless the rest of the input can hold `items` more items. Checked
    /// before anything is sized from a count.
    bool CanHold(long long items, const char* what);
    /// The same for `lines` more lines.
    bool CanHoldLines(long long lines, const char* what);

    /// Upper bound of the items still in the input (one character and one
    /// separator each).
    long long ItemsLeft() const;
    /// Upper bound of the lines still in the input (one line end each).
    long long LinesLeft() const;
    /// True when nothing but blanks and line ends is left.
    bool AtEnd() const;
    /// The items left, each as ReadItem takes it: a line end and a comma both end one.
    long long ItemsToEnd() const;
    /// True when the item read last ended its line (nothing but its line end followed it).
    bool ItemEndedLine() const { return m_lineEnded; }

    /// The input not read yet.
    std::string_view Rest() const { return m_bytes.substr(m_pos); }
    /// Goes on after `bytes` more bytes holding `lines` whole lines, read by the caller in
    /// another way; they must end with a line end.
    void Skip(std::size_t bytes, long long lines);

    bool Ok() const { return m_error.isEmpty(); }
    /// Describes the first failure, with its line number.
    const QString& Error() const { return m_error; }
    /// Records a failure found by the caller (first one wins); returns false.
    bool Fail(const QString& message);
    /// Fail, told on the line where the next item begins (the line after the last at the end of
    /// the input): for a block found wrong before any of it is read.
    bool FailAtNextItem(const QString& message);

private:
    bool NextLine(std::string_view& line);
    bool NextItem(std::string_view& item);
    void SkipLineEnd();
    // Past blanks and line ends (blank lines included).
    void SkipBlanks();
    // Items on the rest of the current line (one more than its commas).
    long long ItemsLeftOnLine() const;

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    int m_line = 1;
    int m_itemLine = 1;       // line of the item or text line read last
    bool m_lineEnded = true;  // the item or text line read last ended its line
    QString m_error;
};

/// A number of values as a message gives it: "1 value", "2 values".
QString ValuesText(long long values);
