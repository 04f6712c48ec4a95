#include "numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

struct FormatRow {
    double value;
    const char16_t* pattern;
    char16_t separator;
    const char16_t* text;
};

// Expected texts worked by hand from the decimal value as written, rounding
// halves away from zero.
const FormatRow kFormatRows[] = {
    {1.23456789e-5, u"0.00000E+00", u'.', u"1.23457E-05"},
    {1.23456789e-5, u"0.00000E+00", u',', u"1,23457E-05"},
    {1e-10, u"0.00000E+00", u'.', u"1.00000E-10"},
    {0.0, u"0.00000E+00", u'.', u"0.00000E+00"},
    {-2.5e7, u"0.00000E+00", u'.', u"-2.50000E+07"},
    {9.999996, u"0.00000E+00", u'.', u"1.00000E+01"},  // the carry moves the exponent
    {1.5e-100, u"0.00000E+00", u'.', u"1.50000E-100"},
    {1234.5, u"0.00E+00", u'.', u"1.23E+03"},
    {1235.0, u"0.00E+00", u'.', u"1.24E+03"},
    {1234.0, u"0.00E-00", u'.', u"1.23E03"},  // "E-" writes a minus only
    {0.001234, u"0.00E-00", u'.', u"1.23E-03"},
    {12.0, u"0.E+00", u'.', u"1.E+01"},
    {1500.0, u"0.0##E+0#", u'.', u"1.5E+3"},
    {1.23456e-7, u"0.0##E+0#", u'.', u"1.235E-7"},
    {1e-12, u"0.0##E+0#", u'.', u"1.0E-12"},
    {0.123456, u"0.00000", u'.', u"0.12346"},
    {-0.123456, u"0.00000", u',', u"-0,12346"},
    {12.345, u"0.00", u'.', u"12.35"},  // binary 12.3449999..., shown as typed
    {0.125, u"0.00", u'.', u"0.13"},
    {2.675, u"0.00", u'.', u"2.68"},
    {0.005, u"0.00", u'.', u"0.01"},
    {0.0049, u"0.00", u'.', u"0.00"},
    {0.0009, u"0.00", u'.', u"0.00"},
    {-0.001, u"0.00", u'.', u"0.00"},  // no minus before zero digits
    {-1.005, u"0.00", u'.', u"-1.01"},
    {999.996, u"0.00", u'.', u"1000.00"},
    {48.0, u"0.00", u',', u"48,00"},
    {7.0, u"000", u'.', u"007"},
    {11.0, u"0000", u'.', u"0011"},
    {1234.0, u"000", u'.', u"1234"},
    {2.5, u"0", u'.', u"3"},
    {-2.5, u"0", u'.', u"-3"},
    {0.4, u"0", u'.', u"0"},
    {5.0, u"0.", u'.', u"5."},
    {0.5, u".00", u'.', u".50"},
    {0.5, u"0.0##", u'.', u"0.5"},
    {0.123456, u"0.0##", u'.', u"0.123"},
    {0.5, u"", u'.', u"0.5"},      // the empty pattern is general text
    {0.5, u"0.0%", u',', u"0,5"},  // outside the grammar: general text
};

TEST(FormatLocaleDouble, MatchesHandWorkedTexts)
{
    for (const FormatRow& r : kFormatRows) {
        SCOPED_TRACE(QString::fromUtf16(r.pattern).toStdString() + " " + std::to_string(r.value));
        EXPECT_EQ(FormatLocaleDouble(r.value, QStringView(r.pattern), QChar(r.separator)), QString::fromUtf16(r.text));
    }
}

TEST(FormatLocaleDouble, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(FormatLocaleDouble(std::numeric_limits<double>::quiet_NaN(), kFmtFixed2, u'.'), "NaN");
    EXPECT_EQ(FormatLocaleDouble(std::numeric_limits<double>::infinity(), kFmtExponent, u'.'), "Inf");
    EXPECT_EQ(FormatLocaleDouble(-std::numeric_limits<double>::infinity(), kFmtFixed5, u'.'), "-Inf");
}

TEST(FormatLocaleDouble, ExponentTextReadsBackWithinItsDigits)
{
    const double values[] = {1.0 / 3.0, 6.02214076e23, -1.602176634e-19, 2e-5, 4.9e-300, 1.7e308};
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        for (double v : values) {
            SCOPED_TRACE(v);
            const std::optional<double> back =
                ParseLocaleDouble(FormatLocaleDouble(v, kFmtExponent, separator), separator);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(*back, v, std::fabs(v) * 5e-6);
        }
    }
}

struct GeneralRow {
    double value;
    char16_t separator;
    const char16_t* text;
};

const GeneralRow kGeneralRows[] = {
    {0.0, u'.', u"0"},
    {100.0, u'.', u"100"},
    {0.1, u'.', u"0.1"},
    {0.1 + 0.2, u'.', u"0.3"},  // 15 significant digits hide the binary tail
    {1.0 / 3.0, u'.', u"0.333333333333333"},
    {-2.5, u',', u"-2,5"},
    {0.0001, u'.', u"0.0001"},
    {1e-5, u'.', u"1E-05"},
    {1.5e-7, u',', u"1,5E-07"},
    {123456789012345.0, u'.', u"123456789012345"},
    {123456789012345678.0, u'.', u"1.23456789012346E+17"},
    {1e-300, u'.', u"1E-300"},
    {1e300, u'.', u"1E+300"},
};

TEST(FormatGeneralDouble, ShortestTextUpToFifteenDigits)
{
    for (const GeneralRow& r : kGeneralRows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(FormatGeneralDouble(r.value, QChar(r.separator)), QString::fromUtf16(r.text));
    }
}

// A value is written in the fewest digits that read back to it: as typed (0.35, 0.0071, 1.5E-07),
// and with every digit that a rounding of a conversion leaves (0.071 * 0.1 is
// 0.0070999999999999995, one step of a double below 0.0071; 0.1 + 0.2 one step above 0.3), which
// 15 digits write as the number it nearly is.
TEST(FormatShortestDouble, WritesTheFewestDigitsThatReadBackToTheValue)
{
    struct Row {
        double value;
        char16_t separator;
        const char16_t* text;
    };
    const Row rows[] = {
        {0.35, u'.', u"0.35"},      {0.071 * 0.1, u'.', u"0.0070999999999999995"},
        {0.0071, u',', u"0,0071"},  {0.1 + 0.2, u'.', u"0.30000000000000004"},
        {0.3, u'.', u"0.3"},        {1.0 / 3.0, u'.', u"0.3333333333333333"},
        {1.5e-7, u',', u"1,5E-07"}, {290, u'.', u"290"},
        {1e308, u'.', u"1E+308"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value);
        const QString text = FormatShortestDouble(r.value, QChar(r.separator));
        EXPECT_EQ(text, QString::fromUtf16(r.text));
        EXPECT_EQ(ParseLocaleDouble(text, QChar(r.separator)), r.value);
    }
}

struct SignificantRow {
    double value;
    int digits;
    char16_t separator;
    const char16_t* text;
};

// Worked by hand: the value rounded to its digits, each shown, in fixed form while the
// integer part holds no more digits than that.
const SignificantRow kSignificantRows[] = {
    {418.70479, 6, u'.', u"418.705"},  // rounded, not 418.70500
    {418.705, 6, u',', u"418,705"},
    {12.5, 6, u'.', u"12.5000"},  // the zeros a six-digit value holds
    {-0.00123456789, 6, u'.', u"-0.00123457"},
    {0.0001, 6, u'.', u"0.000100000"},
    {0.000099999949, 6, u'.', u"9.99999E-05"},
    {999999.6, 6, u'.', u"1.00000E+06"},  // the carry reaches the seventh digit
    {123456.4, 6, u'.', u"123456"},
    {1e-300, 6, u'.', u"1.00000E-300"},
    {1e300, 6, u'.', u"1.00000E+300"},
    {0.0, 6, u'.', u"0.00000"},
    {2.5, 1, u'.', u"3"},
    {0.1 + 0.2, 17, u'.', u"0.30000000000000004"},
};

TEST(FormatSignificantDouble, ShowsTheDigitsTheValueHoldsAndNoMore)
{
    for (const SignificantRow& r : kSignificantRows) {
        SCOPED_TRACE(std::to_string(r.digits) + " digits of " + std::to_string(r.value));
        EXPECT_EQ(FormatSignificantDouble(r.value, r.digits, QChar(r.separator)), QString::fromUtf16(r.text));
    }
    EXPECT_EQ(FormatSignificantDouble(std::numeric_limits<double>::infinity(), 6, u'.'), "Inf");
}

struct ParseRow {
    const char16_t* text;
    char16_t separator;
    std::optional<double> value;
};

const ParseRow kParseRows[] = {
    {u"1,5", u',', 1.5},
    {u"1.5", u'.', 1.5},
    {u"1.5", u',', std::nullopt},  // the other mark is no decimal point
    {u"1,5", u'.', std::nullopt},
    {u"1,234.5", u'.', std::nullopt},  // no digit grouping
    {u"", u'.', 0.0},
    {u"   ", u',', 0.0},
    {u" 2,5 ", u',', 2.5},
    {u",5", u',', 0.5},
    {u"5,", u',', 5.0},
    {u"+4", u'.', 4.0},
    {u"-3e2", u'.', -300.0},
    {u"1E+05", u'.', 1e5},
    {u"2,5e-3", u',', 2.5e-3},
    {u"1e-400", u'.', 0.0},
    {u"1e400", u'.', std::nullopt},
    {u"inf", u'.', std::nullopt},
    {u"nan", u'.', std::nullopt},
    {u"abc", u'.', std::nullopt},
    {u"1.5x", u'.', std::nullopt},
    {u"1 5", u'.', std::nullopt},
    {u"-", u'.', std::nullopt},
    {u",", u',', std::nullopt},
    // A cell copied from a spreadsheet ends with its line end.
    {u"1.5\n", u'.', 1.5},
    {u"1,5\r\n", u',', 1.5},
    {u"\r\n 2e3\t\r\n", u'.', 2e3},
    {u"\n", u'.', 0.0},
    {u"1\n5", u'.', std::nullopt},
    {u"1e\r\n", u'.', std::nullopt},
};

TEST(ParseLocaleDouble, WholeTextWithTheUsersSeparator)
{
    for (const ParseRow& r : kParseRows) {
        SCOPED_TRACE(QString::fromUtf16(r.text).toStdString());
        EXPECT_EQ(ParseLocaleDouble(QStringView(r.text), QChar(r.separator)), r.value);
    }
}

// Every box, grid cell and label is read by the whole of its text: a number still being typed
// ("1e" on the way to "1e4") or only its sign or point is no number, never its mantissa or 0,
// with the point and with the comma as the user's separator alike. A box refuses such a text
// when it is left (IsNumberText); a number too large for a double is written as one.
TEST(ParseLocaleDouble, AnUnfinishedNumberIsNoNumber)
{
    const ParseRow rows[] = {
        {u"1e", u'.', std::nullopt},
        {u"2E", u'.', std::nullopt},
        {u"1e-", u'.', std::nullopt},
        {u"1e+", u'.', std::nullopt},
        {u"1.5E+", u'.', std::nullopt},
        {u"-", u'.', std::nullopt},
        {u"+", u'.', std::nullopt},
        {u".", u'.', std::nullopt},
        {u"-.", u'.', std::nullopt},
        {u"e4", u'.', std::nullopt},
        {u"1e 4", u'.', std::nullopt},
        {u" 1 2", u'.', std::nullopt},
        {u"2abc", u'.', std::nullopt},
        {u"4e2kg", u'.', std::nullopt},
        {u"1.5.3", u'.', std::nullopt},
        {u"1e4", u'.', 1e4},
        {u" 1e4 ", u'.', 1e4},
        {u"1E-4", u'.', 1e-4},
        {u"1.5E+3", u'.', 1500.0},
        {u"-.5", u'.', -0.5},
        {u"3.", u'.', 3.0},
        {u"1e", u',', std::nullopt},
        {u"1,5E+", u',', std::nullopt},
        {u"1,5e-", u',', std::nullopt},
        {u"-", u',', std::nullopt},
        {u"-,", u',', std::nullopt},
        {u"1,5,3", u',', std::nullopt},
        {u"1.5e3", u',', std::nullopt},
        {u"1,5e3", u',', 1500.0},
        {u"1,5E-2", u',', 0.015},
        {u"3,", u',', 3.0},
        {u",5", u',', 0.5},
    };
    for (const ParseRow& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.text).toStdString() + " with " + char(r.separator));
        EXPECT_EQ(ParseLocaleDouble(QStringView(r.text), QChar(r.separator)), r.value);
        EXPECT_EQ(IsNumberText(QStringView(r.text), QChar(r.separator)), r.value.has_value());
    }
    EXPECT_EQ(ParseLocaleDouble(u"1e999", u'.'), std::nullopt);
    EXPECT_TRUE(IsNumberText(u"1e999", u'.'));
    EXPECT_TRUE(IsNumberText(u"  ", u','));
}

// The message of a refused box quotes the text on its own line, without the line end a paste
// brought, cut after 40 characters; a text that is a number with the other decimal mark is
// told the separator, and no other text is.
TEST(UnreadableBoxMessage, QuotesTheTextOnItsLineAndTellsTheDecimalSign)
{
    struct Row {
        const char16_t* text;
        char16_t separator;
        const char* message;
    };
    const Row rows[] = {
        {u"4x", u'.', "\"4x\" is not a number this box can hold."},
        {u"4x\n", u'.', "\"4x\" is not a number this box can hold."},
        {u"4x\r\n", u',', "\"4x\" is not a number this box can hold."},
        {u"\t4 x \r\n", u'.', "\"4 x\" is not a number this box can hold."},
        {u"1\r\n2\n", u'.', "\"1 2\" is not a number this box can hold."},
        {u"0.5", u',', "\"0.5\" is not a number this box can hold. The decimal sign is \",\"."},
        {u"0.5\r\n", u',', "\"0.5\" is not a number this box can hold. The decimal sign is \",\"."},
        {u"-1.5E+3", u',', "\"-1.5E+3\" is not a number this box can hold. The decimal sign is \",\"."},
        {u"0,5", u'.', "\"0,5\" is not a number this box can hold. The decimal sign is \".\"."},
        {u"1.5.3", u',', "\"1.5.3\" is not a number this box can hold."},
        {u"1e", u',', "\"1e\" is not a number this box can hold."},
        {u"1,5e", u'.', "\"1,5e\" is not a number this box can hold."},
        {u"abc.", u',', "\"abc.\" is not a number this box can hold."},
        {u"12345678901234567890123456789012345678901x", u'.',
         "\"1234567890123456789012345678901234567890...\" is not a number this box can hold."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.text).toStdString() + " with " + char(r.separator));
        EXPECT_EQ(UnreadableBoxMessage(QStringView(r.text), QChar(r.separator)), QString::fromLatin1(r.message));
    }
}

// Typing a key never leaves a value other than the one meant: either decimal mark is the
// user's separator, and what a box cannot hold is refused with a reason quoting the text the
// key would have given, never silently dropped.
TEST(TypeNumberKey, TakesTheOtherMarkAndRefusesWhatTheBoxCannotHold)
{
    const auto real = NumberEntry::NonNegative;
    const auto whole = NumberEntry::Whole;
    struct Row {
        const char16_t* text;
        int position;  // -1: at the end
        char16_t key;
        char16_t separator;
        NumberEntry entry;
        int maxDigits;
        char16_t taken;  // 0: refused
        const char16_t* refusal;
    };
    const Row rows[] = {
        {u"", -1, u'5', u'.', real, 0, u'5', u""},
        {u"", -1, u'.', u'.', real, 0, u'.', u""},
        {u"1", -1, u',', u'.', real, 0, u'.', u""},  // "1,5" under a point is 1.5, not 15
        {u"1", -1, u'.', u',', real, 0, u',', u""},  // "1.5" under a comma is 1,5, not 15
        {u"15", 1, u',', u'.', real, 0, u'.', u""},  // typed between the digits
        {u"1.2", -1, u'.', u'.', real, 0, 0, u"\"1.2.\" is not a number."},
        {u"1,2", -1, u'.', u',', real, 0, 0, u"\"1,2,\" is not a number."},
        {u"1e5", -1, u'.', u'.', real, 0, 0, u"\"1e5.\" is not a number."},
        {u"", -1, u'e', u'.', real, 0, 0, u"\"e\" is not a number."},
        {u".", -1, u'e', u'.', real, 0, 0, u"\".e\" is not a number."},
        {u"1", -1, u'e', u'.', real, 0, u'e', u""},
        {u"1,5", -1, u'E', u',', real, 0, u'E', u""},
        {u"1e", -1, u'E', u'.', real, 0, 0, u"\"1eE\" is not a number."},
        {u"1e", -1, u'-', u'.', real, 0, u'-', u""},
        {u"1E", -1, u'+', u'.', real, 0, u'+', u""},
        {u"1e-5", -1, u'-', u'.', real, 0, 0, u"\"1e-5-\" is not a number."},
        {u"", -1, u'-', u'.', real, 0, 0, u"\"-\": a value below 0 is not allowed."},
        {u"2.5", 0, u'-', u'.', real, 0, 0, u"\"-2.5\": a value below 0 is not allowed."},
        {u"12", -1, u'-', u'.', real, 0, 0, u"\"12-\" is not a number."},
        {u"", -1, u'+', u'.', real, 0, u'+', u""},  // a plus keeps the value
        {u"1", -1, u'a', u'.', real, 0, 0, u"\"1a\" is not a number."},
        {u"1", -1, u' ', u'.', real, 0, 0, u"\"1 \" is not a number."},
        {u" 0.0015", -1, u'2', u'.', real, 0, u'2', u""},  // a blank before the number, as imported
        {u"-5", -1, u'3', u'.', real, 0, u'3', u""},       // the sign was not typed
        {u"abc", -1, u'5', u'.', real, 0, u'5', u""},      // no number to judge: only the key is
        {u"abc", -1, u'x', u'.', real, 0, 0, u"\"abcx\" is not a number."},
        {u"", -1, u'7', u',', whole, 0, u'7', u""},
        {u"47", -1, u',', u',', whole, 0, 0, u"\"47,\": only a whole number is allowed here."},
        {u"47", -1, u'.', u'.', whole, 0, 0, u"\"47.\": only a whole number is allowed here."},
        {u"1", -1, u'e', u'.', whole, 0, 0, u"\"1e\": only a whole number is allowed here."},
        {u"", -1, u'-', u'.', whole, 0, 0, u"\"-\": only a whole number is allowed here."},
        {u"123", -1, u'4', u'.', whole, 4, u'4', u""},
        {u"1234", -1, u'5', u'.', whole, 4, 0, u"\"12345\": at most 4 digits are allowed here."},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromUtf16(r.text);
        SCOPED_TRACE(QStringLiteral("\"%1\" + %2 at %3").arg(text).arg(QChar(r.key)).arg(r.position).toStdString());
        const TypedNumberKey verdict = TypeNumberKey(text, r.position < 0 ? text.size() : r.position, QChar(r.key),
                                                     QChar(r.separator), r.entry, r.maxDigits);
        EXPECT_EQ(verdict.Char, r.taken == 0 ? QChar() : QChar(r.taken));
        EXPECT_EQ(verdict.Refusal.toStdString(), QString::fromUtf16(r.refusal).toStdString());
    }
}

}  // namespace
