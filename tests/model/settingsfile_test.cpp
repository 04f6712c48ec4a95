/*
 * Checks how the model reads and writes its settings file. The cases cover the rounding rule for
 * numeric values, and the defaults when the file or a key is missing. They also cover writing the
 * Calculation keys and the last folder into an existing file without losing its other lines. Other
 * cases put a folder, a link, a pipe or a very large file at the settings path. Each
 * SettingsFileTest case gets its own QTemporaryDir as program folder, with the settings file at
 * kSettingsFileName inside it. Write and Read work on raw bytes, so expectations compare exact
 * contents, CRLF line ends included.
 */
#include "settingsfile.h"

#include "defaults.h"
#include "modelstate.h"

#include "PipeWatchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The value and the default are passed separately, so the default is used only when value is
// nullopt. A nullopt result means the value did not fit in 16 bits.
struct Int16Row {
    std::optional<QString> value;  // empty: the key is missing
    const char16_t* defaultText;
    std::optional<qint16> result;
};

TEST(SettingInt16, LeadingNumberRoundedDown)
{
    // Leading blanks are skipped, and the leading number, exponent included, is taken and rounded
    // toward minus infinity: "-2.5" gives -3, "1e2" gives 100, and "32767.9" still fits as 32767.
    // Text with no leading number, like "abc", gives 0, not the default.
    const Int16Row rows[] = {
        {QStringLiteral("3.9"), u"0", 3},
        {QStringLiteral("2abc"), u"0", 2},
        {QString(), u"2", 0},     // an empty value is not a missing key
        {std::nullopt, u"2", 2},  // a missing key takes its default
        {QStringLiteral("  7"), u"0", 7},
        {QStringLiteral("abc"), u"2", 0},
        {QStringLiteral("-2.5"), u"0", -3},
        {QStringLiteral("1e2"), u"0", 100},
        {QStringLiteral("32767.9"), u"0", 32767},
        {QStringLiteral("-32768"), u"0", -32768},
        {QStringLiteral("70000"), u"0", std::nullopt},  // does not fit: field unchanged
        {QStringLiteral("-32769"), u"0", std::nullopt},
        {QStringLiteral("1e999"), u"0", std::nullopt},
    };
    for (const Int16Row& r : rows) {
        SCOPED_TRACE(r.value.value_or(QStringLiteral("<missing>")).toStdString());
        EXPECT_EQ(SettingInt16(r.value, QStringView(r.defaultText)), r.result);
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AppFolder ends in a slash, so kSettingsFileName and "samples" are appended directly, and
        // the expectations build the samples path the same way.
        m_state.AppFolder = m_dir.path() + u'/';
        m_state.SettingsFilePath = m_state.AppFolder + kSettingsFileName;
    }

    // Replaces the settings file with exactly these bytes. A failed ASSERT returns only from this
    // helper, not from the calling test.
    void Write(const QByteArray& content) const
    {
        QFile file(m_state.SettingsFilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray Read() const
    {
        QFile file(m_state.SettingsFilePath);
        // Gives an empty array when the file cannot be opened, so a missing file and an empty one
        // compare alike.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    ModelState m_state;
    // Receives the text a read or save leaves; cases clear it before a check that expects it to be
    // filled.
    QString m_message;
};

TEST_F(SettingsFileTest, NoFileGivesEveryDefault)
{
    // Every field is first set away from its default, so the read must reset each one; a missing
    // file still counts as success.
    m_state.CalcOptions = {5, 3, 1, 1, 1, 1, 1};
    EXPECT_TRUE(ReadCalcOptionsSettings(m_state, m_message));
    const CalcOptionsRecord expected{.IntervalIndex = 0,
                                     .MeshIndex = 0,
                                     .ErrorType = 0,
                                     .WeightRelease = 0,
                                     .WeightPk = 2,
                                     .WeightDistribution = 0,
                                     .FickTerms = 0};
    EXPECT_EQ(m_state.CalcOptions, expected);
    EXPECT_TRUE(ReadLastFolderSetting(m_state, m_message));
    // Without a file, the last folder is the "samples" folder under the program folder.
    EXPECT_EQ(m_state.LastFolder, m_state.AppFolder + "samples");
}

TEST_F(SettingsFileTest, ReadsTheCalculationKeysByTheirRules)
{
    // Interval 3.9 rounds down to 3, and "2abc" reads as 2. The empty Weight2 gives 0 rather than
    // its default 2, and the missing Weight1 takes its default 0. Error=70000 does not fit, so the
    // 1 set before stays, and Fick=9 is kept as 9.
    Write("[Calculation]\r\n"
          "Interval=3.9\r\n"
          "Mesh=2abc\r\n"
          "Weight2=\r\n"
          "Weight3=1\r\n"
          "Error=70000\r\n"
          "Fick=9\r\n");
    m_state.CalcOptions.ErrorType = 1;
    EXPECT_TRUE(ReadCalcOptionsSettings(m_state, m_message));
    const CalcOptionsRecord expected{.IntervalIndex = 3,
                                     .MeshIndex = 2,
                                     .ErrorType = 1,
                                     .WeightRelease = 1,
                                     .WeightPk = 0,
                                     .WeightDistribution = 0,
                                     .FickTerms = 9};
    EXPECT_EQ(m_state.CalcOptions, expected);
}

TEST_F(SettingsFileTest, RunSettingsFollowTheFile)
{
    struct Row {
        QByteArray content;
        double interval;  // s
        qint16 mesh;
    };
    // ApplyCalcOptions turns the indexes into run values. With no file, the defaults give 3600 s
    // and a MeshCount of 10. Interval=3 with Mesh=3 gives 600 s and 50. Interval 5.7, read as 5,
    // with "1x", read as 1, gives 60 s and 20.
    const Row rows[] = {
        {QByteArray(), 3600, 10},  // no file
        {"[Calculation]\r\nInterval=3\r\nMesh=3\r\n", 600, 50},
        {"[Calculation]\r\nInterval=5.7\r\nMesh=1x\r\n", 60, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.content.toStdString());
        // Each row starts with no file, so an earlier row's contents cannot carry over.
        QFile::remove(m_state.SettingsFilePath);
        if (!r.content.isEmpty())
            Write(r.content);
        ReadCalcOptionsSettings(m_state, m_message);
        ApplyCalcOptions(m_state);
        EXPECT_EQ(m_state.OutputInterval, r.interval);
        EXPECT_EQ(m_state.MeshCount, r.mesh);
    }
}

TEST_F(SettingsFileTest, CalculationKeysWrittenAndReadBack)
{
    Write("[File]\r\nPath=/data\r\n[Calculation]\r\nInterval=0\r\nComment=kept\r\n");
    m_state.CalcOptions = {.IntervalIndex = 4,
                           .MeshIndex = 3,
                           .ErrorType = 1,
                           .WeightRelease = 2,
                           .WeightPk = 1,
                           .WeightDistribution = 2,
                           .FickTerms = 1};
    ASSERT_TRUE(SaveCalcOptionsSettings(m_state, m_message)) << m_message.toStdString();
    // The save rewrites only the Calculation keys: Interval is replaced in place, the File section
    // and the unknown Comment key stay, and the missing keys are appended at the section's end.
    // Reading into a fresh ModelState then gives back the same record.
    EXPECT_EQ(Read(), QByteArray("[File]\r\nPath=/data\r\n[Calculation]\r\nInterval=4\r\nComment=kept\r\n"
                                 "Mesh=3\r\nError=1\r\nWeight1=2\r\nWeight2=1\r\nWeight3=2\r\nFick=1\r\n"));
    ModelState back;
    back.SettingsFilePath = m_state.SettingsFilePath;
    ASSERT_TRUE(ReadCalcOptionsSettings(back, m_message));
    EXPECT_EQ(back.CalcOptions, m_state.CalcOptions);
}

TEST_F(SettingsFileTest, LastFolderSavedAndReadBack)
{
    // Non-ASCII letters, a trailing blank, and ";" and "=" inside the value must all survive the
    // round trip unchanged.
    const QString folders[] = {QStringLiteral("/home/user/data"), QStringLiteral("/home/ü/データ "),
                               QStringLiteral("/mnt/a;b=c")};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        m_state.LastFolder = QStringLiteral("unchanged");
        ASSERT_TRUE(SaveLastFolderSetting(m_state, folder, m_message)) << m_message.toStdString();
        // Saving writes only the file; m_state.LastFolder keeps its value until the next read.
        EXPECT_EQ(m_state.LastFolder, "unchanged");
        ASSERT_TRUE(ReadLastFolderSetting(m_state, m_message));
        EXPECT_EQ(m_state.LastFolder, folder);
    }
}

TEST_F(SettingsFileTest, TheTemporaryFolderIsNeverTheLastFolder)
{
    m_state.TempFolder = m_state.AppFolder + QStringLiteral("ps6tmp");
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("ps6tmp/sub")));
    ASSERT_TRUE(SaveLastFolderSetting(m_state, QStringLiteral("/home/user/data"), m_message));
    // Saving the temporary folder or a folder below it reports success but leaves the earlier
    // folder in the file.
    for (const QString& folder : {m_state.TempFolder, m_state.TempFolder + QStringLiteral("/sub")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(SaveLastFolderSetting(m_state, folder, m_message));
        ASSERT_TRUE(ReadLastFolderSetting(m_state, m_message));
        EXPECT_EQ(m_state.LastFolder, "/home/user/data");
    }
    // A settings file that names it (written by hand or by an older program) is not followed.
    Write("[File]\r\nPath=" + m_state.TempFolder.toUtf8() + "\r\n");
    ASSERT_TRUE(ReadLastFolderSetting(m_state, m_message));
    // Such a path falls back to the samples folder, and the read still reports success.
    EXPECT_EQ(m_state.LastFolder, m_state.AppFolder + "samples");
}

TEST_F(SettingsFileTest, EmptyPathGivesTheSamplesFolder)
{
    // An empty Path value falls back to the samples folder, as a missing key does.
    Write("[File]\r\nPath=\r\n");
    ASSERT_TRUE(ReadLastFolderSetting(m_state, m_message));
    EXPECT_EQ(m_state.LastFolder, m_state.AppFolder + "samples");
}

TEST_F(SettingsFileTest, FolderWithLineBreakIsRefusedAndFileKept)
{
    Write("[File]\r\nPath=/data\r\n");
    // A folder containing a line break is refused with a message, and the file keeps its bytes
    // unchanged.
    EXPECT_FALSE(SaveLastFolderSetting(m_state, QStringLiteral("/a\nb"), m_message));
    EXPECT_FALSE(m_message.isEmpty());
    EXPECT_EQ(Read(), QByteArray("[File]\r\nPath=/data\r\n"));
}

TEST_F(SettingsFileTest, UnreadableFileGivesDefaultsAndIsNotOverwritten)
{
    // With a folder at the settings path, both reads report failure yet still set the defaults
    // (WeightPk 2, the samples folder). The save fails with a message and leaves the folder in
    // place.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString(kSettingsFileName)));
    m_state.CalcOptions.WeightPk = 0;
    EXPECT_FALSE(ReadCalcOptionsSettings(m_state, m_message));
    EXPECT_EQ(m_state.CalcOptions.WeightPk, 2);
    m_message.clear();
    EXPECT_FALSE(ReadLastFolderSetting(m_state, m_message));
    EXPECT_EQ(m_state.LastFolder, m_state.AppFolder + "samples");
    m_message.clear();
    EXPECT_FALSE(SaveLastFolderSetting(m_state, QStringLiteral("/x"), m_message));
    EXPECT_FALSE(m_message.isEmpty());
    EXPECT_TRUE(QFileInfo(m_state.SettingsFilePath).isDir());
}

// The program folder may be one that other users may change: what one of them puts at the
// settings file's path is neither read nor written through, nothing waits on it, and a save puts
// this user's settings in its place, leaving what a link names as it was.
TEST_F(SettingsFileTest, ALinkOrAPipeAtItsPathIsNeitherReadNorWrittenThrough)
{
    const QString target = m_dir.filePath(QStringLiteral("elsewhere.ini"));
    // The user's own file elsewhere holds Mesh=3 and Path=/planted, so reading through the link
    // would show up as MeshIndex 3 and LastFolder "/planted".
    const QByteArray targetBytes("[Calculation]\r\nMesh=3\r\n[File]\r\nPath=/planted\r\n");
    const QByteArray settingsFile = QFile::encodeName(m_state.SettingsFilePath);
    struct Row {
        const char* what;
        std::function<bool()> make;
        const char* reason;
    };
    const Row rows[] = {
        {"a link to a file of the user's", [&] { return QFile::link(target, m_state.SettingsFilePath); },
         "it is a link, which PERM-SIM does not follow"},
        {"a pipe", [&] { return ::mkfifo(settingsFile.constData(), 0600) == 0; }, "it is a pipe"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row clears the path and rewrites the target, so the pipe row starts from the same
        // target bytes as the link row.
        QFile::remove(m_state.SettingsFilePath);
        {
            QFile planted(target);
            ASSERT_TRUE(planted.open(QIODevice::WriteOnly | QIODevice::Truncate));
            planted.write(targetBytes);
        }
        ASSERT_TRUE(r.make());
        // The watchdog is made on the settings path once the link or pipe exists; the row expects
        // it not to have fired once both saves are done.
        const testsupport::PipeWatchdog watchdog(m_state.SettingsFilePath);

        m_state.CalcOptions.MeshIndex = 1;
        m_message.clear();
        // The reads refuse the link or the pipe, naming the path and the reason. They set
        // MeshIndex 0 and the samples folder instead of the target's values.
        EXPECT_FALSE(ReadCalcOptionsSettings(m_state, m_message));
        EXPECT_EQ(m_state.CalcOptions.MeshIndex, 0);
        EXPECT_TRUE(m_message.contains(m_state.SettingsFilePath)) << m_message.toStdString();
        EXPECT_TRUE(m_message.contains(QLatin1String(r.reason))) << m_message.toStdString();
        EXPECT_FALSE(ReadLastFolderSetting(m_state, m_message));
        EXPECT_EQ(m_state.LastFolder, m_state.AppFolder + "samples");

        m_state.CalcOptions.MeshIndex = 2;
        // The saves still succeed. Afterwards the target keeps its bytes, and lstat, which does
        // not follow links, finds a regular file at the path owned by the effective user. The next
        // reads take MeshIndex 2 and the new folder from that file.
        ASSERT_TRUE(SaveCalcOptionsSettings(m_state, m_message)) << m_message.toStdString();
        ASSERT_TRUE(SaveLastFolderSetting(m_state, QStringLiteral("/home/user/data"), m_message))
            << m_message.toStdString();
        EXPECT_FALSE(watchdog.Fired());
        QFile back(target);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), targetBytes);
        struct stat info {};
        ASSERT_EQ(::lstat(settingsFile.constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_uid, ::geteuid());
        m_state.CalcOptions.MeshIndex = 0;
        ASSERT_TRUE(ReadCalcOptionsSettings(m_state, m_message)) << m_message.toStdString();
        EXPECT_EQ(m_state.CalcOptions.MeshIndex, 2);
        ASSERT_TRUE(ReadLastFolderSetting(m_state, m_message));
        EXPECT_EQ(m_state.LastFolder, "/home/user/data");
    }
}

// A settings file of the user's that is too large to be one (a few short lines) is read no
// further than the bound and, holding the user's lines, is not overwritten.
TEST_F(SettingsFileTest, TheUsersFileTooLargeIsNeitherReadWholeNorOverwritten)
{
    {
        QFile file(m_state.SettingsFilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: the blocks before the last line take no room on the disk.
        ASSERT_TRUE(file.seek(64 * 1024 * 1024));
        ASSERT_GT(file.write("\n[Calculation]\r\nMesh=3\r\n"), 0);
    }
    const qint64 size = QFileInfo(m_state.SettingsFilePath).size();
    // The read reports "too large" and leaves the default MeshIndex 0; the save fails too, and the
    // file keeps the size it had.
    EXPECT_FALSE(ReadCalcOptionsSettings(m_state, m_message));
    EXPECT_EQ(m_state.CalcOptions.MeshIndex, 0);
    EXPECT_TRUE(m_message.contains(QStringLiteral("too large"))) << m_message.toStdString();
    m_message.clear();
    m_state.CalcOptions.MeshIndex = 2;
    EXPECT_FALSE(SaveCalcOptionsSettings(m_state, m_message));
    EXPECT_FALSE(m_message.isEmpty());
    EXPECT_EQ(QFileInfo(m_state.SettingsFilePath).size(), size);
}

// A save keeps the permissions the user gave the settings file.
TEST_F(SettingsFileTest, ASaveKeepsTheFilesPermissions)
{
    Write("[File]\r\nPath=/data\r\n");
    const QByteArray name = QFile::encodeName(m_state.SettingsFilePath);
    // Mode 0600 is set before the save and checked after it, with the file-type bits masked off by
    // 07777.
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    ASSERT_TRUE(SaveCalcOptionsSettings(m_state, m_message)) << m_message.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The never-read state writes 0 for every key into a new Calculation section after File, in
    // the order Mesh, Interval, Error, Weight1 to Weight3, Fick.
    EXPECT_EQ(Read(), QByteArray("[File]\r\nPath=/data\r\n[Calculation]\r\nMesh=0\r\nInterval=0\r\nError=0\r\n"
                                 "Weight1=0\r\nWeight2=0\r\nWeight3=0\r\nFick=0\r\n"));
}

}  // namespace
