// The file and number steps of a simulation run, without a window or the engine: the count of
// output times, the working model file of a run and the read-back of an appended block.
#include "runsteps.h"

#include "defaults.h"
#include "modelfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(OutputStepCount, IsTheWholeNumberOfIntervalsWhileItFitsSixteenBits)
{
    struct Row {
        double hours;
        double intervalSeconds;
        std::optional<qint16> steps;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {48, 3600, 48},       {48, 60, 2880},    {47.99, 3600, 47}, {0.4, 3600, 0}, {546, 60, 32760}, {547, 60, {}},
        {32767, 3600, 32767}, {32768, 3600, {}}, {-1, 3600, {}},    {nan, 60, {}},  {48, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hours << " h every " << r.intervalSeconds << " s");
        EXPECT_EQ(OutputStepCount(r.hours, r.intervalSeconds), r.steps);
    }
}

TEST(OutputStepCount, TheMessageNamesTheCountAndTheLimit)
{
    const QString text = OutputStepCountMessage(547, 60, QLatin1Char('.'));
    EXPECT_TRUE(text.contains(QStringLiteral("547 h"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("every 1 min"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("32820 output intervals"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("at most 32767"))) << text.toStdString();
    EXPECT_TRUE(OutputStepCountMessage(1092.5, 120, QLatin1Char(',')).contains(QStringLiteral("1092,5 h")));
}

TEST(TimeStepText, FixedFromAHundredthOfASecondScientificBelow)
{
    struct Row {
        double seconds;
        QChar separator;
        const char* text;
    };
    const Row rows[] = {
        {0.005, '.', "5.00E-03"}, {0.01, '.', "0.01"},  {12.5, '.', "12.50"},     {0.00999, '.', "9.99E-03"},
        {6, '.', "6.00"},         {12.5, ',', "12,50"}, {0.005, ',', "5,00E-03"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(TimeStepText(r.seconds, r.separator), QString::fromLatin1(r.text));
    }
}

// A case with results of 3 output times on a mesh of 20 every 1800 s, whose calculation
// options ask for hourly output on a mesh of 10.
class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetModelDefaults(m_state, PrinterPage{});
        m_state.TempModelFile = m_folder.filePath(QStringLiteral("pmsdtemp.txt"));
        m_state.CalcOptions.IntervalIndex = 0;
        m_state.CalcOptions.MeshIndex = 0;
        m_state.OutputInterval = 1800;
        m_state.MeshCount = 20;
        FillResults(m_state, 3, 1.0);
    }

    // Results of `last` + 1 output times on the state's mesh: time j, amount scale x j.
    static void FillResults(ModelState& state, qint16 last, double scale)
    {
        ClearResultArrays(state);
        state.LastTimeIndex = last;
        const std::size_t times = std::size_t(last) + 1;
        state.TimePoints.resize(times);
        state.AmountA.resize(times);
        for (std::size_t j = 0; j < times; ++j) {
            state.TimePoints[j] = double(j);
            state.AmountA[j] = scale * double(j);
        }
    }

    RunSettings Settings()
    {
        QString message;
        const std::optional<RunSettings> settings = RunSettingsOf(m_state, message);
        EXPECT_TRUE(settings.has_value()) << message.toStdString();
        return settings.value_or(RunSettings{});
    }

    // The working file as the engine leaves it: the run's input followed by `keepBytes` of the
    // block of a finished run with amounts scaled by 5 (all of it when negative).
    void AppendBlock(const RunSettings& settings, qint64 keepBytes = -1)
    {
        ModelState finished = m_state;
        finished.OutputInterval = settings.OutputInterval;
        finished.MeshCount = settings.MeshCount;
        FillResults(finished, settings.LastTimeIndex, 5.0);
        const QString whole = m_folder.filePath(QStringLiteral("finished.txt"));
        ASSERT_TRUE(WriteModelFile(finished, whole, true).ok);
        QFile file(whole);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        if (keepBytes >= 0)
            bytes.truncate(int(keepBytes));
        QFile work(m_state.TempModelFile);
        ASSERT_TRUE(work.open(QIODevice::WriteOnly | QIODevice::Truncate));
        work.write(bytes);
    }

    QTemporaryDir m_folder;
    ModelState m_state;
};

TEST_F(RunFilesTest, TheRunInputCarriesTheOptionsWhileTheCaseKeepsItsResults)
{
    const RunSettings settings = Settings();
    EXPECT_EQ(settings.OutputInterval, 3600);
    EXPECT_EQ(settings.MeshCount, 10);
    EXPECT_EQ(settings.LastTimeIndex, 48);

    const std::vector<double> amounts = m_state.AmountA;
    qint64 bytes = 0;
    ASSERT_TRUE(WriteRunInput(m_state, settings, bytes).ok);
    EXPECT_EQ(bytes, QFile(m_state.TempModelFile).size());
    EXPECT_EQ(m_state.OutputInterval, 1800);
    EXPECT_EQ(m_state.MeshCount, 20);
    EXPECT_EQ(m_state.LastTimeIndex, 3);
    EXPECT_EQ(m_state.AmountA, amounts);

    // The file ends with S44 (mesh, output interval, N) and S45: no results block.
    QFile input(m_state.TempModelFile);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = input.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3], QByteArray("10,3600,48\r"));
    EXPECT_TRUE(lines.back().isEmpty());
}

TEST_F(RunFilesTest, TooManyOutputTimesGiveNoSettings)
{
    m_state.Schedule.CalcLength = 547;
    m_state.CalcOptions.IntervalIndex = 5;  // every minute
    QString message;
    EXPECT_FALSE(RunSettingsOf(m_state, message).has_value());
    EXPECT_TRUE(message.contains(QStringLiteral("32820"))) << message.toStdString();
    m_state.Schedule.CalcLength = 546;
    const std::optional<RunSettings> settings = RunSettingsOf(m_state, message);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->LastTimeIndex, 32760);
    EXPECT_EQ(settings->OutputInterval, 60);
}

TEST_F(RunFilesTest, OnlyAWholeAppendedBlockIsRead)
{
    const RunSettings settings = Settings();
    m_state.SkinProfileA.Resize(23, 4);
    m_state.SkinProfileA(22, 3) = 7.5;
    qint64 inputBytes = 0;
    ASSERT_TRUE(WriteRunInput(m_state, settings, inputBytes).ok);
    EXPECT_FALSE(EngineAppended(m_state.TempModelFile, inputBytes));
    EXPECT_FALSE(EngineAppended(m_folder.filePath(QStringLiteral("none.txt")), -1));

    // A write that broke off in the middle of the block: nothing of the case changes.
    AppendBlock(settings);
    const qint64 whole = QFile(m_state.TempModelFile).size();
    AppendBlock(settings, (inputBytes + whole) / 2);
    EXPECT_TRUE(EngineAppended(m_state.TempModelFile, inputBytes));
    const ModelState before = m_state;
    const FileResult broken = ReadRunResults(m_state);
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.message.contains(QStringLiteral("could not be read"))) << broken.message.toStdString();
    EXPECT_EQ(m_state.LastTimeIndex, 3);
    EXPECT_EQ(m_state.AmountA, before.AmountA);
    EXPECT_EQ(m_state.SkinProfileA, before.SkinProfileA);
    EXPECT_EQ(m_state.OutputInterval, 1800);

    AppendBlock(settings);
    const FileResult read = ReadRunResults(m_state);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_EQ(m_state.LastTimeIndex, 48);
    EXPECT_EQ(m_state.OutputInterval, 3600);
    EXPECT_EQ(m_state.MeshCount, 10);
    ASSERT_EQ(m_state.AmountA.size(), 49u);
    EXPECT_EQ(m_state.AmountA[48], 5.0 * 48);
    EXPECT_EQ(m_state.TimePoints[48], 48.0);
    EXPECT_EQ(m_state.SkinProfileA.Extent0(), 13u);
    EXPECT_EQ(m_state.SkinProfileA.Extent1(), 49u);
}

}  // namespace
