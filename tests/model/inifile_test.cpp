/*
 * Tests how IniFile loads, reads, changes and saves a settings file, each test working on its own
 * path inside a fresh temporary directory. The fixture writes raw bytes to that path, reads them
 * back, and loads them through IniFile::Load, and a test fails unless Load reports Loaded::Read.
 * The tests cover the reading rules, how much of the file a write keeps, round trips of awkward
 * values, refused names and values, and failures that are reported.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test gets a new QTemporaryDir, so no file is left over from another test and the directory
// is removed with the fixture.
class IniFileTest : public ::testing::Test {
protected:
    // The path is only a name until Write or Save creates the file, which is what
    // MissingFileReadsAsEmpty relies on.
    QString Path() const { return m_dir.filePath(QStringLiteral("permsim.ini")); }

    void Write(const QByteArray& content) const
    {
        QFile file(Path());
        // An ASSERT in a void helper ends only this helper, so the test goes on and then sees the
        // content as missing.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written in binary mode, so line ends and raw bytes reach the file exactly as given.
        file.write(content);
    }

    QByteArray Read() const
    {
        QFile file(Path());
        // A file that cannot be opened reads as an empty array, so a comparison fails rather than
        // crashing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    IniFile Load() const
    {
        IniFile ini;
        QString message;
        // EXPECT, not ASSERT, because gtest's ASSERT needs a void function; Load's message is
        // printed when the result is wrong.
        EXPECT_EQ(ini.Load(Path(), message), IniFile::Loaded::Read) << message.toStdString();
        return ini;
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    const IniFile ini = Load();
    // A missing file counts as Read with no keys, not as Refused.
    EXPECT_EQ(ini.Value(u"Calculation", u"Interval"), std::nullopt);
}

struct ValueRow {
    const char16_t* section;
    const char16_t* key;
    std::optional<QString> value;
};

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo)
{
    // Mixes LF and CRLF ends, blanks around keys and values, both quote kinds, an equals sign
    // inside a value, a line with no equals sign, and a section name padded with blanks.
    Write("; comment line\n"
          "[Calculation]\r\n"
          "  Interval = 3 \r\n"
          "Mesh=\r\n"
          ";Error=1\r\n"
          "Weight1=\"  quoted  \"\r\n"
          "Weight2='1'\r\n"
          "Fick=a=b\r\n"
          "no equals sign\r\n"
          "[ file ]\r\n"
          "Path=/home/user/data\r\n"
          "[Calculation]\r\n"
          "Error=2\r\n");
    const IniFile ini = Load();
    // Error=2 sits in a repeated [Calculation] section, and the table expects it to stay unseen.
    const ValueRow rows[] = {
        {u"Calculation", u"Interval", QStringLiteral("3")},
        {u"calculation", u"INTERVAL", QStringLiteral("3")},  // names ignore letter case
        {u"Calculation", u"Mesh", QString()},                // present but empty
        {u"Calculation", u"Error", std::nullopt},            // comment, and a second section
        {u"Calculation", u"Weight1", QStringLiteral("  quoted  ")},
        {u"Calculation", u"Weight2", QStringLiteral("1")},
        {u"Calculation", u"Fick", QStringLiteral("a=b")},
        {u"Calculation", u"Path", std::nullopt},  // key of another section
        {u"File", u"Path", QStringLiteral("/home/user/data")},
        {u"Other", u"Path", std::nullopt},
    };
    for (const ValueRow& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.section).toStdString() + "/" + QString::fromUtf16(r.key).toStdString());
        EXPECT_EQ(ini.Value(QStringView(r.section), QStringView(r.key)), r.value);
    }
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherLine)
{
    // LF-only input holding raw bytes, so the expected output shows both the conversion to CRLF
    // and the bytes kept unchanged.
    Write("; settings\n"
          "[Calculation]\n"
          "Interval=1\n"
          "Unknown=keep me\n"
          "\n"
          "[File]\n"
          "Path=/opt/\xff\xfe raw\n"
          "[Extra]\n"
          "x=1\n");
    IniFile ini = Load();
    ASSERT_TRUE(ini.SetValue(u"Calculation", u"Interval", QStringLiteral("4")));
    ASSERT_TRUE(ini.SetValue(u"Calculation", u"Mesh", QStringLiteral("2")));
    ASSERT_TRUE(ini.SetValue(u"New", u"Key", QStringLiteral("v")));
    QString message;
    ASSERT_TRUE(ini.Save(Path(), message)) << message.toStdString();
    // Interval is replaced in place, the new Mesh goes after the section's last key but before its
    // blank line, and the new section is added at the end.
    EXPECT_EQ(Read(), QByteArray("; settings\r\n"
                                 "[Calculation]\r\n"
                                 "Interval=4\r\n"
                                 "Unknown=keep me\r\n"
                                 "Mesh=2\r\n"
                                 "\r\n"
                                 "[File]\r\n"
                                 "Path=/opt/\xff\xfe raw\r\n"
                                 "[Extra]\r\n"
                                 "x=1\r\n"
                                 "[New]\r\n"
                                 "Key=v\r\n"));
}

TEST_F(IniFileTest, AwkwardValuesReadBackUnchanged)
{
    // Blanks at the edges, quotes, non-ASCII text, an empty value, and = and ; inside a value must
    // all be written so that the reader returns them unchanged.
    const QString values[] = {QStringLiteral(" leading and trailing "), QStringLiteral("\"quoted\""),
                              QStringLiteral("/home/ü/データ"), QString(), QStringLiteral("a=b;c")};
    IniFile ini;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(ini.SetValue(u"S", QStringLiteral("k%1").arg(i), values[i]));
    QString message;
    ASSERT_TRUE(ini.Save(Path(), message)) << message.toStdString();
    const IniFile back = Load();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.Value(u"S", QStringLiteral("k%1").arg(i)), values[i]) << i;
}

TEST_F(IniFileTest, RefusesTextThatWouldBreakTheFile)
{
    IniFile ini;
    // A line break would start a new line in the file, and ] or = would split a name, so each such
    // call is refused.
    EXPECT_FALSE(ini.SetValue(u"File", u"Path", QStringLiteral("/a\nInterval=9")));
    EXPECT_FALSE(ini.SetValue(u"File", u"Path", QStringLiteral("/a\r")));
    EXPECT_FALSE(ini.SetValue(u"Fi]le", u"Path", QStringLiteral("/a")));
    EXPECT_FALSE(ini.SetValue(u"File", u"Pa=th", QStringLiteral("/a")));
    EXPECT_FALSE(ini.SetValue(u"", u"Path", QStringLiteral("/a")));
    // A refused SetValue stores nothing.
    EXPECT_EQ(ini.Value(u"File", u"Path"), std::nullopt);
}

TEST_F(IniFileTest, FailedSaveIsReportedAndLeavesNoFile)
{
    IniFile ini;
    ASSERT_TRUE(ini.SetValue(u"File", u"Path", QStringLiteral("/a")));
    // The parent directory does not exist, so Save cannot create the file.
    const QString path = m_dir.filePath(QStringLiteral("missing/permsim.ini"));
    QString message;
    EXPECT_FALSE(ini.Save(path, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, UnreadableFileIsReported)
{
    // A directory at the file's path cannot be read, which is what sets Refused apart from the
    // missing-file case.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("permsim.ini")));
    IniFile ini;
    QString message;
    EXPECT_EQ(ini.Load(Path(), message), IniFile::Loaded::Refused);
    EXPECT_FALSE(message.isEmpty());
}

}  // namespace
