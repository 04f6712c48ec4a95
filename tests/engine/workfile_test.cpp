#include "workfile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

class WorkFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path()
                   / ("pmsd_workfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                      + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_path = m_folder / "pmsdtemp.txt";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void write(const std::string& bytes)
    {
        std::ofstream out(m_path, std::ios::binary);
        out << bytes;
    }
    std::string read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

TEST(FormatDouble, SixSignificantDigitsAndThreeDigitExponent)
{
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.5, "0.5"},
        {0.00001, "1e-005"},
        {1234567.0, "1.23457e+006"},
        {48.0, "48"},
        {0.000012345678, "1.23457e-005"},
        {100.0, "100"},
        {0.0, "0"},
        {-2.5e-7, "-2.5e-007"},
        {123456.4, "123456"},
        {0.0001, "0.0001"},
        {1e300, "1e+300"},
        {3.14159265, "3.14159"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(pmsd::formatDouble(r.value), r.text);
    }
}

// printf's %.6g, which rounds the exact binary value, with the exponent widened to three
// digits: the definition of the engine's number form.
std::string printfForm(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string form = text;
    const std::size_t e = form.find('e');
    if (e != std::string::npos && form.size() - (e + 2) < 3)
        form.insert(e + 2, 3 - (form.size() - (e + 2)), '0');
    return form;
}

TEST(FormatDouble, TiesCarriesAndBoundariesAsPrintfGivesThem)
{
    const double rows[] = {
        0.0009765625,    // 2^-10: seven digits ending in 5, an exact tie (to even: ...562)
        0.0029296875,    // 3·2^-10: a tie rounding up to even (...688)
        1234565.0,       // an exact tie in an integer (to even: 1.23456e+006)
        1234575.0,       // and one rounding up (1.23458e+006)
        999999.5,        // rounds up to 1e+006
        999999.4999,     // stays 999999
        9.9999949999,    // stays 9.99999
        9.999995,        // nearest double just below or above the tie: printf decides
        0.000099999949,  // below 1e-4 in exponent form
        0.00009999995,   // rounds up to 1e-004
        1e-300,
        4.9e-324,
        -0.0,
        1e22,
        1.7976931348623157e308,
        123456.5,   // tie in fixed form (to even: 123456)
        -123457.5,  // tie rounding to even upward
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (double value : rows) {
        SCOPED_TRACE(printfForm(value));
        EXPECT_EQ(pmsd::formatDouble(value), printfForm(value));
    }
}

// Results blocks hold millions of numbers; every one must read as printf writes it.
TEST(FormatDouble, AgreesWithPrintfOverAWideSampleOfValues)
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<std::int64_t> digits(100000, 999999);
    int mismatches = 0;
    for (int i = 0; i < 300000 && mismatches < 10; ++i) {
        double value = 0;
        switch (i % 3) {
        case 0:  // any bit pattern: every magnitude
            value = std::bit_cast<double>(random());
            break;
        case 1:  // six digits and a half: right at a rounding tie
            value = (static_cast<double>(digits(random)) + 0.5) * std::pow(10.0, exponent(random));
            break;
        default:  // ordinary results: a few significant digits at ordinary magnitudes
            value = std::ldexp(static_cast<double>(random() >> 11), exponent(random) - 53);
            break;
        }
        if (pmsd::formatDouble(value) != printfForm(value)) {
            ++mismatches;
            ADD_FAILURE() << printfForm(value) << " written as " << pmsd::formatDouble(value);
        }
    }
}

TEST_F(WorkFileTest, ReadsItemsAcrossLinesWithCommaSeparators)
{
    write("610\r\nX comment line\r\n0,0,3,0\r\n1.5e-003,-2,+7.25E+2\r\n.5,3.\r\n");
    pmsd::WorkFileReader reader(m_path);
    const int version = reader.readInt();
    const std::string comment = reader.readTextLine();
    int a = 0, b = 0, c = 0, d = 0;
    reader.readLine(a, b, c, d);
    double x = 0.0;
    int n = 0;
    double y = 0.0, p = 0.0, q = 0.0;
    reader.readLine(x, n, y);
    reader.readLine(p, q);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(version, 610);
    EXPECT_EQ(comment, "X comment line");
    EXPECT_EQ(c, 3);
    EXPECT_DOUBLE_EQ(x, 1.5e-3);
    EXPECT_EQ(n, -2);
    EXPECT_DOUBLE_EQ(y, 725.0);
    EXPECT_DOUBLE_EQ(p, 0.5);
    EXPECT_DOUBLE_EQ(q, 3.0);
}

TEST_F(WorkFileTest, TextLineOfOneCharacterAndTheLineAfterIt)
{
    write("1\r\nZ\r\n42\n");
    pmsd::WorkFileReader reader(m_path);
    reader.readInt();
    EXPECT_EQ(reader.readTextLine(), "Z");
    EXPECT_EQ(reader.readInt(), 42);
    EXPECT_TRUE(reader.ok());
}

TEST_F(WorkFileTest, TextLineOfAnyLengthIsReadWholeUpToItsLineEnd)
{
    // 256 characters of four bytes each, as the program may write a comment, and a line
    // ending without a line end at the end of the file.
    const std::string wide = "\xF0\x9F\x98\x80";
    std::string longLine;
    for (int i = 0; i < 256; ++i)
        longLine += wide;
    const std::string lines[] = {longLine, "A" + std::string(5000, 'b') + "7"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.size());
        write(line + "\r\n42\r\n" + line);
        pmsd::WorkFileReader reader(m_path);
        EXPECT_EQ(reader.readTextLine(), line);
        EXPECT_EQ(reader.readInt(), 42);
        EXPECT_EQ(reader.readTextLine(), line);
        EXPECT_TRUE(reader.ok());
    }
}

TEST_F(WorkFileTest, FailedReadsStickAndYieldZero)
{
    struct Row {
        const char* bytes;
        const char* why;
    };
    const Row rows[] = {{"abc", "not a number"},
                        {"", "empty file"},
                        {"1,", "end of file after a separator"},
                        {"99999999999", "outside 32 bits"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        write(r.bytes);
        pmsd::WorkFileReader reader(m_path);
        int a = 5, b = 5;
        reader.readLine(a, b);
        EXPECT_FALSE(reader.ok());
        EXPECT_EQ(b, 0);
    }
}

TEST_F(WorkFileTest, PairsAreReadUpToTheLastIndexOrTheFirstFailure)
{
    write("1,0.5\r\n2,1.5e+000\r\n3,4.25\r\n9\r\n");
    {
        pmsd::WorkFileReader reader(m_path);
        std::vector<double> t{-1}, q;
        EXPECT_TRUE(reader.readPairs(1, t, q));
        EXPECT_EQ(t, (std::vector<double>{-1, 1, 2}));  // appended after what was there
        EXPECT_EQ(q, (std::vector<double>{0.5, 1.5}));
        EXPECT_EQ(reader.readInt(), 3);
    }
    pmsd::WorkFileReader reader(m_path);
    std::vector<double> t, q;
    EXPECT_FALSE(reader.readPairs(9, t, q));  // the fourth line has no second number
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(q, (std::vector<double>{0.5, 1.5, 4.25, 0}));

    pmsd::WorkFileReader unread(m_path);
    std::vector<double> none;
    EXPECT_FALSE(unread.readPairs(-1, none, none));  // a negative last index is refused
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(unread.ok());
}

TEST_F(WorkFileTest, MissingFileIsAFailedRead)
{
    pmsd::WorkFileReader reader(m_folder / "none.txt");
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.readDouble(), 0.0);
}

TEST_F(WorkFileTest, ExponentLetterWithoutDigitsEndsTheToken)
{
    write("1.5e+\n");
    pmsd::WorkFileReader reader(m_path);
    EXPECT_DOUBLE_EQ(reader.readDouble(), 1.5);
    EXPECT_TRUE(reader.ok());
}

TEST_F(WorkFileTest, AppendKeepsExistingBytesAndEndsLinesWithCrLf)
{
    write("610\r\nkept\r\n");
    {
        pmsd::WorkFileAppender out(m_path);
        out.writeLine(0.5, 12, -3, 0.000012345678);
        const double values[] = {100.0, 0.0};
        out.writeValues(values);
        EXPECT_TRUE(out.close());
    }
    EXPECT_EQ(read(), "610\r\nkept\r\n0.5,12,-3,1.23457e-005\r\n100,0\r\n");
}

// Round-trip items: every digit the value needs, the exponent widened as in the six-digit
// form, and the reader gives back the very value written.
TEST_F(WorkFileTest, RoundTripItemsReadBackToTheSameValue)
{
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {48, "48"},
        {12.213475204444817, "12.213475204444817"},
        {1.6234567890123e-5, "1.6234567890123e-005"},
        {-2.5e-7, "-2.5e-007"},
        {1e300, "1e+300"},
        {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    {
        pmsd::WorkFileAppender out(m_path);
        for (const Row& row : rows)
            out.writeLine(pmsd::RoundTrip{row.value}, 7);
        EXPECT_TRUE(out.close());
    }
    std::string expected;
    for (const Row& row : rows)
        expected += std::string(row.text) + ",7\r\n";
    EXPECT_EQ(read(), expected);
    pmsd::WorkFileReader reader(m_path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        double value = 0;
        int seven = 0;
        reader.readLine(value, seven);
        EXPECT_EQ(value, row.value);
        EXPECT_EQ(seven, 7);
    }
    EXPECT_TRUE(reader.ok());
}

TEST_F(WorkFileTest, AppendCreatesAMissingFile)
{
    pmsd::WorkFileAppender out(m_path);
    out.writeLine(1.0);
    EXPECT_TRUE(out.close());
    EXPECT_EQ(read(), "1\r\n");
}

}  // namespace
