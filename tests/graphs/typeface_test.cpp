// Typefaces the machine lacks map to the installed fallback; style flags of graph records.
#include "typeface.h"

#include "modelstate.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

TEST(InstalledTypeface, MissingFacesMapToTheFallbackAndInstalledOnesStay)
{
    // ASSERT stops the test here if the fallback family is absent, because every later expectation
    // compares against it.
    ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(kFallbackTypeface)));
    EXPECT_EQ(InstalledTypeface(QStringLiteral("No Such Face 1234")), kFallbackTypeface);
    // An empty family name is treated like a face that is not installed.
    EXPECT_EQ(InstalledTypeface(QString()), kFallbackTypeface);
    // mid(0, 5) takes at most the first five reported families, fewer on a machine with fewer, and
    // each must come back unchanged.
    for (const QString& family : QFontDatabase::families().mid(0, 5))
        EXPECT_EQ(InstalledTypeface(family), family);
}

TEST(ItemFont, OnlyMinusOneSwitchesAStyleOn)
{
    struct Row {
        qint16 flag;
        bool on;
    };
    // Only -1 switches every style on; 0 and 1 both leave it off.
    for (const Row r : {Row{-1, true}, Row{0, false}, Row{1, false}}) {
        SCOPED_TRACE(r.flag);
        GraphItem item;
        item.FontName = QStringLiteral("Tahoma");
        item.FontSize = 11;
        item.FontBold = item.FontItalic = item.FontStrikethru = item.FontUnderline = r.flag;
        const QFont font = ItemFont(item);
        // QFont weight 700 is bold and 400 is normal.
        EXPECT_EQ(font.weight(), r.on ? 700 : 400);
        EXPECT_EQ(font.italic(), r.on);
        EXPECT_EQ(font.strikeOut(), r.on);
        EXPECT_EQ(font.underline(), r.on);
        EXPECT_EQ(font.pointSizeF(), 11);
        // The expected family also goes through InstalledTypeface, so this holds whether or not
        // Tahoma is installed.
        EXPECT_EQ(font.family(), InstalledTypeface(QStringLiteral("Tahoma")));
    }
}

}  // namespace
