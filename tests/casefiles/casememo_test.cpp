// What the program knows of the case files it read or wrote: known until the file changes, the
// key that tells a changed case from an unchanged one, copies, and the traffic counts.
#include "casememo.h"

#include "casefixtures.h"
#include "defaults.h"
#include "modelfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CaseMemoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(CaseMemoTest, AWrittenCaseIsKnownWithoutItsProfilesUntilTheFileChanges)
{
    ModelState s = SimulationCase(48, 20);
    const QString path = Path("case.txt");
    ASSERT_TRUE(WriteModelFile(s, path, true).ok);
    const std::shared_ptr<const KnownCaseFile> known = KnownCase(path, s);
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->Case->AmountA, s.AmountA);
    EXPECT_EQ(known->Case->ResultMaxima, s.ResultMaxima);
    EXPECT_TRUE(known->Case->SkinProfileA.Empty());
    EXPECT_TRUE(CaseFileHolds(path, s));

    // Other reading settings: not what a reading with them would give.
    ModelState comma = s;
    comma.DecimalComma = 1;
    EXPECT_EQ(KnownCase(path, comma), nullptr);

    // The same length, other bytes, written behind the program's back.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[bytes.size() - 3] = bytes[bytes.size() - 3] == '1' ? '2' : '1';
    file.seek(0);
    file.write(bytes);
    file.close();
    EXPECT_EQ(KnownCase(path, s), nullptr);
    EXPECT_FALSE(CaseFileHolds(path, s));
}

// A case read for what a graph needs of it and let go, or keyed and let go, leaves none of its
// depth profiles held; the case saving checks may keep its own, and is still told apart.
TEST_F(CaseMemoTest, NoProfilesOfACaseLetGoAreHeld)
{
    ModelState shown = SimulationCase(48, 20);
    const QString path = Path("case.txt");
    ASSERT_TRUE(WriteModelFile(shown, path, true).ok);
    ASSERT_TRUE(CaseFileHolds(path, shown));

    std::vector<std::weak_ptr<const double[]>> profiles;
    {
        ModelState read;
        qint16 dataType = 0;
        ASSERT_TRUE(ReadModelFile(read, path, dataType, false).ok);
        ASSERT_FALSE(read.SkinProfileA.Empty());
        profiles.push_back(read.SkinProfileA.SharedData());
        profiles.push_back(read.FormulationProfileA.SharedData());
        ModelState keyed = SimulationCase(40, 20);
        EXPECT_FALSE(CaseFileKey(keyed).isEmpty());
        ASSERT_FALSE(keyed.SkinProfileA.Empty());
        profiles.push_back(keyed.SkinProfileA.SharedData());
    }
    for (const std::weak_ptr<const double[]>& p : profiles)
        EXPECT_TRUE(p.expired());

    // The shown case's check still sees a change made to its profiles after it was written.
    EXPECT_TRUE(CaseFileHolds(path, shown));
    shown.SkinProfileA(1, 1) += 1;
    EXPECT_FALSE(CaseFileHolds(path, shown));
}

TEST_F(CaseMemoTest, ACaseWrittenWithoutItsResultsOrNotWrittenIsNotKnown)
{
    ModelState s = SimulationCase(4, 10);
    const QString path = Path("input.txt");
    ASSERT_TRUE(WriteModelFile(s, path, true).ok);
    ASSERT_TRUE(WriteModelFile(s, path, false).ok);
    EXPECT_EQ(KnownCase(path, s), nullptr);
    EXPECT_EQ(KnownCase(Path("none.txt"), s), nullptr);
    // A data case is always written whole.
    ModelState data = DataCase(3);
    ASSERT_TRUE(WriteModelFile(data, path, false).ok);
    EXPECT_TRUE(CaseFileHolds(path, data));
}

TEST_F(CaseMemoTest, AReadingIsTrustedOnlyOnceTheFileHasSettled)
{
    ModelState s = SimulationCase(4, 10);
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(s, true, bytes).ok);
    const QString path = Path("outside.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Written just now by someone else: it could change again without its stamp moving.
    ModelState read = DefaultState();
    ASSERT_TRUE(ReadModelFile(read, path, read.DataType, false).ok);
    EXPECT_EQ(KnownCase(path, read), nullptr);
    // Changed an hour ago: the reading is known.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // The change time moved with the modification time: settle it by a rename into place.
    const QString settled = Path("settled.txt");
    ASSERT_TRUE(QFile::rename(path, settled));
    ModelState again = DefaultState();
    ASSERT_TRUE(ReadModelFile(again, settled, again.DataType, false).ok);
    const bool changeTimeSettled = QFileInfo(settled).metadataChangeTime() < QDateTime::currentDateTime().addSecs(-2);
    EXPECT_EQ(KnownCase(settled, again) != nullptr, changeTimeSettled);
    // A header-only reading knows nothing of the results.
    ModelState header = DefaultState();
    ASSERT_TRUE(WriteModelFile(s, path, true).ok);
    ForgetCaseFile(path);
    ASSERT_TRUE(ReadModelFile(header, path, header.DataType, true).ok);
    EXPECT_EQ(KnownCase(path, header), nullptr);
}

TEST_F(CaseMemoTest, ACopyIsKnownAsItsSourceWas)
{
    ModelState s = SimulationCase(6, 10);
    const QString from = Path("from.txt");
    const QString to = Path("to.txt");
    ASSERT_TRUE(WriteModelFile(s, from, true).ok);
    ASSERT_TRUE(QFile::copy(from, to));
    EXPECT_EQ(KnownCase(to, s), nullptr);
    NoteCaseFileCopy(from, to);
    ASSERT_NE(KnownCase(to, s), nullptr);
    EXPECT_EQ(KnownCase(to, s)->Key, KnownCase(from, s)->Key);
    // A source unknown (or changed since) makes the copy unknown too.
    ForgetCaseFile(from);
    NoteCaseFileCopy(from, to);
    EXPECT_EQ(KnownCase(to, s), nullptr);
}

TEST(CaseFileKey, EveryChangeThatSavingWouldWriteChangesTheKeyAndNoOther)
{
    const ModelState base = SimulationCase(12, 10);
    const QByteArray key = CaseFileKey(base);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(CaseFileKey(ModelState(base)), key);
    struct Row {
        const char* name;
        std::function<void(ModelState&)> change;
    };
    const Row rows[] = {
        {"a profile value", [](ModelState& s) { s.ViableProfileC(3, 7) += 1e-12; }},
        {"the last profile value", [](ModelState& s) { s.FormulationProfileA(10, 12) = -1; }},
        {"a time course value", [](ModelState& s) { s.EffectValues[5] *= 2; }},
        {"a cumulative AUC", [](ModelState& s) { s.CumAucB[12] = 3; }},
        {"a maximum", [](ModelState& s) { s.ResultMaxima.SkinConcB = 0.5; }},
        {"Tmax of drug C", [](ModelState& s) { s.TmaxValues[2] = 9; }},
        {"one output time fewer", [](ModelState& s) { s.LastTimeIndex = 11; }},
        {"the profiles' mesh", [](ModelState& s) { s.SkinProfileA.Resize(14, 13); }},
        {"a parameter", [](ModelState& s) { s.SkinParams.Dsc *= 1.5; }},
        {"the comment", [](ModelState& s) { s.CaseComment = QStringLiteral("other"); }},
        {"the results cleared", [](ModelState& s) { ClearResultArrays(s); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModelState changed = base;
        row.change(changed);
        EXPECT_NE(CaseFileKey(changed), key);
    }
    // What a simulation file does not keep leaves the key as it is.
    const Row unsaved[] = {
        {"a maximum kept for the graphs only", [](ModelState& s) { s.ResultMaxima.Amount = 7; }},
        {"a fit maximum", [](ModelState& s) { s.ResultMaxima.PkTime = 12; }},
        {"a series style", [](ModelState& s) { s.SeriesStyleA[0].LineWidth = 3; }},
        {"the skin profile layout", [](ModelState& s) { s.SkinProfileLayout = 4; }},
    };
    for (const Row& row : unsaved) {
        SCOPED_TRACE(row.name);
        ModelState changed = base;
        row.change(changed);
        EXPECT_EQ(CaseFileKey(changed), key);
    }
    ModelState data = DataCase(4);
    const QByteArray dataKey = CaseFileKey(data);
    data.RepValue(0, 1) += 1;
    EXPECT_NE(CaseFileKey(data), dataKey);
}

TEST_F(CaseMemoTest, TheReaderTheWriterAndCopiesAreCounted)
{
    ModelState s = SimulationCase(2, 10);
    const QString path = Path("counted.txt");
    const CaseFileCounts before = CaseFileTraffic();
    ASSERT_TRUE(WriteModelFile(s, path, true).ok);
    ASSERT_TRUE(ReadModelFile(s, path, s.DataType, false).ok);
    ASSERT_TRUE(ReadModelFile(s, path, s.DataType, true).ok);
    const CaseFileCounts after = CaseFileTraffic();
    EXPECT_EQ(after.Writes - before.Writes, 1);
    EXPECT_EQ(after.Reads - before.Reads, 2);
    EXPECT_EQ(after.Copies, before.Copies);
}
