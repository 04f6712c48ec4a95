// The line builder every case and exchange file writer shares.
#include "itemwriter.h"

#include "itemreader.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Each value goes out on its own line through Line and is read back in order by ItemReader. The
// set holds negative zero, the smallest subnormal 5e-324, the largest double and values with no
// short decimal form such as 1/3, so any rounding in the text form shows up as a mismatch.
TEST(ItemWriter, DoublesReadBackExactly)
{
    const double values[] = {0.1,  1.0 / 3, 2.0 / 3 * 1e-300, 6.02214076e23,
                             -0.0, 48,      5e-324,           std::numeric_limits<double>::max(),
                             1e-5, 100000};
    ItemWriter out;
    for (double v : values)
        out.Line(v);
    ASSERT_TRUE(out.Ok());
    const QByteArray bytes = out.Bytes();
    ItemReader in(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    for (double v : values) {
        // Starts at 1, which none of the values equals, so a read that reports success without
        // storing anything still fails the comparison below.
        double read = 1;
        ASSERT_TRUE(in.ReadDouble(read)) << in.Error().toStdString();
        EXPECT_EQ(read, v);
        // Needed because -0.0 == 0.0 is true: only the sign bit tells a negative zero that was
        // written from a plain zero.
        EXPECT_EQ(std::signbit(read), std::signbit(v));
    }
}

TEST(ItemWriter, LinesAndItems)
{
    ItemWriter out;
    out.Line(610);
    // The items of one call share a line, joined by commas, and every line ends in CR LF, as the
    // expected bytes below show.
    out.Line(std::int16_t(-2), 0.5, 1e-10);
    out.TextLine(QStringLiteral("a, b"));
    const double row[] = {1, 2.5};
    out.DoubleLine(row, 2);
    EXPECT_EQ(out.Bytes(), "610\r\n-2,0.5,1e-10\r\na, b\r\n1,2.5\r\n");
}

// A NaN or an infinity anywhere in a line leaves Ok false with a message, so the whole file is
// refused rather than written with an item that cannot be read back.
TEST(ItemWriter, NonFiniteValueFailsTheFile)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        ItemWriter out;
        out.Line(1.0, bad);
        EXPECT_FALSE(out.Ok());
        EXPECT_FALSE(out.Error().isEmpty());
    }
}

TEST(ItemWriter, EngineSafeTextLine)
{
    const QString fallback = QStringLiteral("Effect");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Japanese text: three bytes a character once encoded.
    const QString japanese = QString::fromUtf8("\xE7\x9A\xAE\xE8\x86\x9A");
    struct Row {
        QString text;
        QString line;
    };
    const Row rows[] = {
        {QString(), fallback},
        {QStringLiteral("   "), fallback},
        {QStringLiteral("mg/L"), QStringLiteral("mg/L")},
        {QStringLiteral("a\tb\nc"), QStringLiteral("a b c")},
        {QString(257, QChar(u'x')), QString(256, QChar(u'x'))},
        // 256 characters are kept whatever their encoded length.
        {japanese.repeated(60), japanese.repeated(60)},
        {japanese.repeated(200), japanese.repeated(128)},
        {QString(300, QChar(0x00E9)), QString(256, QChar(0x00E9))},
        // A character outside the basic plane counts once and is never cut in half.
        {emoji.repeated(256), emoji.repeated(256)},
        {QString(250, QChar(u'x')) + emoji.repeated(10), QString(250, QChar(u'x')) + emoji.repeated(6)},
        {QString(255, QChar(u'x')) + emoji, QString(255, QChar(u'x')) + emoji},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        const QString line = EngineSafeTextLine(row.text, fallback);
        EXPECT_EQ(line, row.line);
        // The length is counted in code points through toUcs4, not in UTF-16 units, so a character
        // outside the basic plane counts once: 250 x characters followed by 10 such characters
        // keep 6 of them, reaching 256.
        EXPECT_LE(line.toUcs4().size(), 256);
    }
}
