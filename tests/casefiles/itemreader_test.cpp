// The tokenizer every case and exchange file reader shares.
#include "itemreader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

TEST(ItemReader, LineEndsSeparateItemsLikeCommas)
{
    // CR LF, LF, blanks around items and blank lines between them all read alike.
    for (const char* text : {"1,2.5\r\n-3,4e-005\r\n", "1\n2.5\n\n-3\n4e-5", " 1 , 2.5,\r\n\r\n-3 ,4E-05 "}) {
        SCOPED_TRACE(text);
        ItemReader in(text);
        std::int16_t a = 0;
        std::int16_t c = 0;
        double b = 0;
        double d = 0;
        EXPECT_TRUE(in.ReadInt16(a) && in.ReadDouble(b) && in.ReadInt16(c) && in.ReadDouble(d));
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 2.5);
        EXPECT_EQ(c, -3);
        EXPECT_EQ(d, 4e-5);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ItemReader, RefusesWhatIsNotTheItemAsked)
{
    struct Row {
        const char* text;
        bool asInt16;
    };
    const Row rows[] = {{"32768", true}, {"-32769", true}, {"1.5", true},   {"", true},
                        {"abc", false},  {"1e999", false}, {"nan", false},  {"inf", false},
                        {",", false},    {"5e", false},    {"0x10", false}, {"--1", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ItemReader in(row.text);
        std::int16_t i = 7;
        double d = 7;
        EXPECT_FALSE(row.asInt16 ? in.ReadInt16(i) : in.ReadDouble(d));
        EXPECT_EQ(i, 7);
        EXPECT_EQ(d, 7);
        EXPECT_TRUE(in.Error().startsWith(QStringLiteral("line 1: ")));
        // The first failure sticks.
        EXPECT_FALSE(in.ReadInt16(i));
    }
}

TEST(ItemReader, TextLineIsTheRestOfTheLine)
{
    ItemReader in("610\r\n  a comment, with commas \r\n1,2\r\n%\r\n");
    std::int16_t format = 0;
    QString comment;
    std::int16_t a = 0;
    std::int16_t b = 0;
    QString unit;
    ASSERT_TRUE(in.ReadInt16(format) && in.ReadTextLine(comment) && in.ReadInt16(a) && in.ReadInt16(b)
                && in.ReadTextLine(unit));
    EXPECT_EQ(comment, QStringLiteral("  a comment, with commas "));
    EXPECT_EQ(unit, QStringLiteral("%"));
    EXPECT_FALSE(in.ReadTextLine(unit));
}

TEST(ItemReader, CountsAreCheckedAgainstWhatIsLeft)
{
    ItemReader in("3\r\n1,2\r\n3,4\r\n");
    std::int16_t count = 0;
    ASSERT_TRUE(in.ReadInt16In(count, 0, 10, "the count"));
    EXPECT_TRUE(in.CanHold(4, "the count"));
    EXPECT_FALSE(in.CanHold(6, "the count"));  // three rows of two need six items
    EXPECT_TRUE(in.Error().contains(QStringLiteral("the count")));

    ItemReader range("11");
    EXPECT_FALSE(range.ReadInt16In(count, 0, 10, "the count"));
    EXPECT_EQ(range.Error(), QStringLiteral("line 1: the count 11 is outside 0 to 10"));
}

TEST(ItemReader, MessagesNameTheLineOfTheItem)
{
    ItemReader in("1\r\n2\r\n\r\nx\r\n");
    std::int16_t v = 0;
    in.ReadInt16(v);
    in.ReadInt16(v);
    EXPECT_FALSE(in.ReadInt16(v));
    EXPECT_EQ(in.Error(), QStringLiteral("line 4: \"x\" is not a whole number from -32768 to 32767"));
}

TEST(ItemReader, ANumberReadsAlikeWhateverStandsAroundIt)
{
    // Plain numbers ended by a comma or a line end take a shorter road than numbers with
    // blanks or a sign around them; both give the same value and keep the line count.
    const std::pair<const char*, double> numbers[] = {
        {"1.5", 1.5}, {"-0.25", -0.25}, {"4e-005", 4e-5}, {"1.23457E+22", 1.23457e22},
        {"5.", 5.0},  {".5", 0.5},      {"1e-999", 0.0},  {"4.9e-324", 4.9e-324},
        {"7", 7.0},   {"-0", -0.0},     {"0.1", 0.1},     {"123456789012345678", 123456789012345678.0},
    };
    for (const auto& [number, value] : numbers) {
        const std::string n = number;
        for (const std::string& text : {n + ",2\r\nx", " " + n + " ,2\r\nx", n + "\r\n2\nx", "+" + n + ",2\r\nx"}) {
            SCOPED_TRACE(text);
            if (text[0] == '+' && n[0] == '-')
                continue;
            ItemReader in(text);
            double read = 7;
            std::int16_t second = 0;
            std::int16_t third = 0;
            ASSERT_TRUE(in.ReadDouble(read));
            EXPECT_EQ(read, value);
            EXPECT_EQ(std::signbit(read), std::signbit(value));
            EXPECT_TRUE(in.ReadInt16(second));
            EXPECT_EQ(second, 2);
            EXPECT_FALSE(in.ReadInt16(third));
            EXPECT_TRUE(
                in.Error().startsWith(QStringLiteral("line %1: ").arg(text.find('\n') < text.rfind('\n') ? 3 : 2)))
                << in.Error().toStdString();
        }
    }
}

// A text line keeps at most 256 characters, however long the line and whatever its bytes; only
// the bytes those characters can take are decoded.
TEST(ItemReader, ATextLineKeepsItsFirst256Characters)
{
    const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600: four bytes, two UTF-16 units
    auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    struct Row {
        const char* name;
        std::string line;
        QString kept;
    };
    const Row rows[] = {
        {"short", "a comment", QStringLiteral("a comment")},
        {"exactly 256", std::string(256, 'a'), QString(256, u'a')},
        {"a megabyte", std::string(1 << 20, 'a'), QString(256, u'a')},
        {"two-byte characters", repeated("\xC3\xA9", 300), QString(256, QChar(0xE9))},
        {"characters outside the basic plane count once", repeated(grin, 300),
         QString::fromUtf8(repeated(grin, 256).c_str())},
        {"single-byte text of an older file", std::string(300, '\xE9'), QString(256, QChar(0xDCE9))},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string bytes = r.line + "\r\n1\r\n";
        ItemReader in(bytes);
        QString text;
        std::int16_t next = 0;
        ASSERT_TRUE(in.ReadTextLine(text) && in.ReadInt16(next));
        EXPECT_EQ(text, r.kept);
        EXPECT_EQ(next, 1);  // the rest of the long line is passed over
    }
}

// The items left are counted as they are read, a line end and a comma alike; an end-of-file mark
// (^Z, NUL) after the line end of the last item ends the input once the reader is told so, with the
// line ends before it still ending their lines, and anything after the mark but blanks and line ends
// keeps it, and what follows it, in the input.
TEST(ItemReader, ItemsToTheEndAndAnEndOfFileMark)
{
    struct Row {
        const char* what;
        std::string text;
        long long items;  // left after the first item, once the mark ends the input
        bool atEnd;       // after those items
    };
    const Row rows[] = {
        {"lines", "7\r\n1,2\r\n3\r\n", 3, true},
        {"one line", "7,1,2,3", 3, true},
        {"blank lines and blanks", "7\r\n\r\n 1 ,\t2\r\n\r\n3 \r\n\r\n", 3, true},
        {"a ^Z after the last line", "7\r\n1,2\r\n3\r\n\x1a", 3, true},
        {"blanks, a line end and a ^Z", "7\r\n1,2\r\n3 \t\r\n \x1a", 3, true},
        {"a NUL after a lone CR", std::string("7\r\n1,2\r\n3\r\0\0", 12), 3, true},
        {"NUL bytes and line ends", std::string("7\r\n1,2\r\n3\r\n\0\0\r\n\0", 16), 3, true},
        {"a text after a ^Z",
         "7\r\n1,2\r\n3\r\n\x1a"
         "end\r\n",
         4, false},
        {"a ^Z between two items", "7\r\n1\x1a\r\n2\r\n", 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ItemReader in(row.text);
        std::int16_t first = 0;
        ASSERT_TRUE(in.ReadInt16(first));
        EXPECT_EQ(in.ItemEndedLine(), row.text[1] != ',');
        EXPECT_TRUE(in.EndAtMark()) << in.Error().toStdString();
        EXPECT_EQ(in.ItemsToEnd(), row.items);
        EXPECT_TRUE(in.SkipItems(row.items - (row.atEnd ? 0 : 1)));
        if (row.atEnd) {
            EXPECT_TRUE(in.ReadEnd("the rows")) << in.Error().toStdString();
            EXPECT_FALSE(in.SkipItems(1));
        } else {
            EXPECT_FALSE(in.ReadEnd("the rows"));
        }
    }
    // Without being told, a reader keeps the mark in its input.
    ItemReader kept("1\r\n\x1a");
    EXPECT_TRUE(kept.SkipItems(1));
    EXPECT_EQ(kept.ItemsToEnd(), 1);
}

// A mark glued to the last item, or after it and blanks, with no line end between, stands where the
// rest of the item or its line end was, as a torn write or a copy padded to its length leaves a
// file: the item would read cut short ("104.677" as "10" under seven NUL bytes), so the mark is
// refused on the item's line, quoting the end of that line, and nothing is read after it. The mark
// after a line end (CR LF, LF or a lone CR) still ends the input, the last item read whole.
TEST(ItemReader, AMarkWithoutALineEndBeforeItIsDamage)
{
    const std::string row = "7\r\n24,0.0248862,0.124719,104.677\r\n";
    struct Row {
        const char* what;
        std::string text;
        const char* told;  // empty: the input ends at the mark, the last value read whole
    };
    const Row rows[] = {
        {"7 bytes NULed", row.substr(0, row.size() - 7) + std::string(7, '\0'),
         "line 2: a NUL follows \"24,0.0248862,0.124719,10\" where its line should end: the end of the file is "
         "damaged (cut short or overwritten)"},
        {"3 bytes NULed", row.substr(0, row.size() - 3) + std::string(3, '\0'),
         "line 2: a NUL follows \"24,0.0248862,0.124719,104.67\" where its line should end: the end of the file is "
         "damaged (cut short or overwritten)"},
        {"the line end NULed", row.substr(0, row.size() - 2) + std::string(2, '\0'),
         "line 2: a NUL follows \"24,0.0248862,0.124719,104.677\" where its line should end: the end of the file is "
         "damaged (cut short or overwritten)"},
        {"a ^Z glued to the last item, then a line end", row.substr(0, row.size() - 2) + "\x1a\r\n",
         "line 2: a ^Z follows \"24,0.0248862,0.124719,104.677\" where its line should end: the end of the file is "
         "damaged (cut short or overwritten)"},
        {"blanks, then a ^Z", row.substr(0, row.size() - 2) + "  \x1a",
         "line 2: a ^Z follows \"24,0.0248862,0.124719,104.677\" where its line should end: the end of the file is "
         "damaged (cut short or overwritten)"},
        {"NUL bytes after a comma", "7\r\n24,0.0248862," + std::string(20, '\0'),
         "line 2: a NUL follows \"24,0.0248862,\" where its line should end: the end of the file is damaged (cut "
         "short or overwritten)"},
        {"a long line, its end shown", "7\r\n" + std::string(60, '1') + ",25" + std::string(4, '\0'),
         "line 2: a NUL follows \"...1111111111111111111111111111111111111,25\" where its line should end: the end "
         "of the file is damaged (cut short or overwritten)"},
        {"only the LF NULed", row.substr(0, row.size() - 1) + std::string(1, '\0'), ""},
        {"NUL bytes after the line end", row + std::string(7, '\0'), ""},
        {"a ^Z after a blank line", row + "\r\n\x1a", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ItemReader in(r.text);
        std::int16_t first = 0;
        ASSERT_TRUE(in.ReadInt16(first));
        const bool ended = in.EndAtMark();
        EXPECT_EQ(ended, *r.told == '\0');
        EXPECT_EQ(in.Error().toStdString(), r.told);
        double values[4] = {};
        EXPECT_EQ(in.ReadDouble(values[0]) && in.ReadDouble(values[1]) && in.ReadDouble(values[2])
                      && in.ReadDouble(values[3]) && in.ReadEnd("the row"),
                  ended);
        if (ended)
            EXPECT_EQ(values[3], 104.677);
    }
}

// A line of one value too few or too many is told with its number of values in words that agree
// with it: "1 value", "2 values".
TEST(ItemReader, ALineOfNumbersTellsHowManyItHolds)
{
    struct Row {
        const char* text;
        std::size_t wanted;
        const char* told;
    };
    const Row rows[] = {
        {"5\r\n", 3, "line 1: a row holds 1 value instead of 3"},
        {"5,6\r\n", 3, "line 1: a row holds 2 values instead of 3"},
        {"5,6\r\n", 1, "line 1: a row holds 2 values instead of 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ItemReader in(row.text);
        std::vector<double> values(row.wanted);
        EXPECT_FALSE(in.ReadNumberLine(values, "a row"));
        EXPECT_EQ(in.Error().toStdString(), row.told);
    }
}
