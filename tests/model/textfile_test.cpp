#include "textfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReadTextFileLines, AcceptsCrLfAndLfAndALastLineWithoutEnd)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } rows[] = {
        {"CR LF", "a,1\r\nb\r\n", {"a,1", "b"}},
        {"LF", "a,1\nb\n", {"a,1", "b"}},
        {"mixed, last line open", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"lone CR inside a line", "a\rb\r\n", {"a\rb"}},
        {"UTF-8", "\xC2\xB5g/cm\xC2\xB2\r\n", {QString::fromUtf8("\xC2\xB5g/cm\xC2\xB2")}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.bytes);
        f.close();
        QStringList lines{"stale"};
        ASSERT_TRUE(ReadTextFileLines(path, lines));
        EXPECT_EQ(lines, r.lines);
    }
}

TEST(SaveTextFileAtomic, WritesUtf8WithCrLfAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const QStringList lines{"first", QString::fromUtf8("\xC2\xB5g"), ""};
    ASSERT_TRUE(SaveTextFileAtomic(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("first\r\n\xC2\xB5g\r\n\r\n"));
    QStringList back;
    ASSERT_TRUE(ReadTextFileLines(path, back));
    EXPECT_EQ(back, lines);
}

TEST(ReadTextFileLines, MissingFileFailsWithAReason)
{
    QTemporaryDir dir;
    QStringList lines;
    QString error;
    EXPECT_FALSE(ReadTextFileLines(dir.filePath("none.txt"), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}
