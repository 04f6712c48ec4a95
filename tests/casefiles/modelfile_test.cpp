// Model and data files: round trips through disk, the default file, the header-only
// read, version recognition and hostile files.
#include "modelfile.h"

#include "allocationcount.h"
#include "casefixtures.h"
#include "replicatecell.h"
#include "simulationsection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>

namespace {

QByteArray Bytes(ModelState state, bool withResults = true)
{
    QByteArray bytes;
    EXPECT_TRUE(BuildModelFile(state, withResults, bytes).ok);
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

int CountLines(const QByteArray& bytes) { return int(bytes.count("\r\n")); }

struct RoundTripRow {
    const char* name;
    std::function<ModelState()> make;
};

const RoundTripRow kRoundTrips[] = {
    {"simulation 48 h, mesh 20", [] { return SimulationCase(48, 20); }},
    {"simulation 5 h, mesh 50", [] { return SimulationCase(5, 50); }},
    {"simulation of one output time, effect maxima set",
     [] {
         ModelState s = SimulationCase(0, 10);
         s.ResultMaxima.EffectSiteConc = 2.5;
         return s;
     }},
    {"skin permeation", [] { return DataCase(1); }},
    {"matrix release", [] { return DataCase(2); }},
    {"pharmacokinetics, transdermal", [] { return DataCase(3, 0); }},
    {"pharmacokinetics, transdermal, no deconvolution rows",
     [] {
         ModelState s = DataCase(3, 0);
         s.DataCount2 = 0;
         for (std::vector<double>* v : {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA})
             v->resize(1);
         return s;
     }},
    {"pharmacokinetics, i.v. infusion", [] { return DataCase(3, 2); }},
    {"drug distribution in skin", [] { return DataCase(4); }},
    {"pharmacodynamics", [] { return DataCase(5); }},
};

}  // namespace

TEST(ModelFile, RoundTripGivesSameBytesAndSameFields)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const RoundTripRow& row : kRoundTrips) {
        SCOPED_TRACE(row.name);
        ModelState written = row.make();
        const QString first = dir.filePath(QStringLiteral("first.pmsd"));
        // A case stored in its file reads back to the case as stored.
        ASSERT_TRUE(StoreModelFile(written, first, true).ok);

        // As the program does, the file's data type goes to DataType.
        ModelState read = DefaultState();
        read.DataType = -7;
        const FileResult result = ReadModelFile(read, first, read.DataType, false);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(read.DataType, written.DataType);

        written.FileVersionCode = 610;
        written.FileVersionText = QStringLiteral("PERM-SIM(R) 6.1");
        // Results read note the inputs read with them.
        if (written.CaseMode == 0 && written.LastTimeIndex > 0)
            written.ResultInputs = RunInputValues(written);
        EXPECT_TRUE(read == written);

        const QString second = dir.filePath(QStringLiteral("second.pmsd"));
        ASSERT_TRUE(WriteModelFile(read, second, true).ok);
        EXPECT_EQ(ReadAll(first), ReadAll(second));
    }
}

// A file read over another case holds nothing of it: a data file carries no simulation and a
// model file no observed data, so whatever the file does not carry takes its default. A case
// read over another case of the other mode equals the case read over the defaults, field for
// field: no parameters, results or maxima of a simulation in a data case, no observed data or
// analysis settings of a data case in a simulation.
TEST(ModelFile, ACaseReadOverAnotherHoldsNothingOfIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto edited = [] {
        ModelState s = SimulationCase(5, 20);
        s.AnalysisLayers = 1;
        s.PkDose = 2;
        s.MatrixLoading = 40;
        s.ResultMaxima.PkTime = 24;
        s.ResultMaxima.DistributionDepth = 0.01;
        return s;
    };
    for (const RoundTripRow& row : kRoundTrips) {
        SCOPED_TRACE(row.name);
        ModelState written = row.make();
        const QString path = dir.filePath(QStringLiteral("case.pmsd"));
        ASSERT_TRUE(StoreModelFile(written, path, true).ok);
        ModelState before = written.CaseMode == 0 ? DataCase(3, 1) : edited();
        before.FitCoef.fill(0.5);
        // The run settings and the copies of the calculation options are the session's.
        before.OutputInterval = written.OutputInterval;
        before.MeshCount = written.MeshCount;
        before.CaseErrorType = written.CaseErrorType;
        before.CaseWeightRelease = written.CaseWeightRelease;
        before.CaseWeightPk = written.CaseWeightPk;
        before.CaseWeightDistribution = written.CaseWeightDistribution;
        before.CaseFickTerms = written.CaseFickTerms;
        ASSERT_TRUE(ReadModelFile(before, path, before.DataType, false).ok);
        written.FileVersionCode = 610;
        written.FileVersionText = QStringLiteral("PERM-SIM(R) 6.1");
        if (written.CaseMode == 0 && written.LastTimeIndex > 0)
            written.ResultInputs = RunInputValues(written);
        EXPECT_TRUE(before == written);
        EXPECT_EQ(before.FormulationParams, written.FormulationParams);
        EXPECT_EQ(before.SkinParams, written.SkinParams);
        EXPECT_EQ(before.ResultMaxima, written.ResultMaxima);
        EXPECT_EQ(before.PkDose, written.PkDose);
    }
}

TEST(ModelFile, SimulationWithResultsHasTheAnnouncedLines)
{
    // 3 header lines, S1..S45 with 3 doses and 6 Cs ratios, then 49 x (1 + 21)
    // R1/R2 lines, R3..R5, three R6 lines and 49 R7 lines.
    const int section = 45 - 2 + 3 + 6;
    EXPECT_EQ(CountLines(Bytes(SimulationCase(48, 20))), 3 + section + 49 * 22 + 3 + 3 + 49);
    EXPECT_EQ(CountLines(Bytes(SimulationCase(48, 20), false)), 3 + section);
}

TEST(ModelFile, ALongResultsBlockIsWrittenLineByLineInTimeOrder)
{
    // 601 output times on mesh 50: enough numbers that the block is formatted in chunks.
    const int hours = 600;
    const int mesh = 50;
    const ModelState s = SimulationCase(hours, mesh);
    const QByteArray bytes = Bytes(s);

    // The R1 and R2 lines as the file's rules give them: one line an output time, then one
    // line a depth node, numbers in their shortest form, separated by commas, ended by CR LF.
    std::string expected;
    const auto add = [&expected](std::initializer_list<double> values) {
        bool first = true;
        for (double v : values) {
            if (!first)
                expected += ',';
            first = false;
            char text[32];
            expected.append(text, std::to_chars(text, text + sizeof text, v).ptr);
        }
        expected += "\r\n";
    };
    for (std::size_t j = 0; j <= std::size_t(hours); ++j) {
        add({s.TimePoints[j], s.AmountA[j], s.BloodConcA[j], s.AmountB[j], s.BloodConcB[j], s.AmountC[j],
             s.BloodConcC[j], s.EffectSiteConc[j], s.EffectValues[j]});
        for (std::size_t k = 0; k <= std::size_t(mesh); ++k)
            add({s.FormulationProfileA(k, j), s.SkinProfileA(k, j), s.ViableProfileA(k, j), s.SkinProfileB(k, j),
                 s.ViableProfileB(k, j), s.SkinProfileC(k, j), s.ViableProfileC(k, j)});
    }
    const qsizetype at = bytes.indexOf(QByteArray::fromStdString(expected));
    ASSERT_GE(at, 0);
    // The block follows the header's lines and the R3 to R7 lines follow it.
    const int section = 45 - 2 + 3 + 6;
    EXPECT_EQ(bytes.left(at).count('\n'), 3 + section);
    EXPECT_EQ(bytes.mid(at + qsizetype(expected.size())).count('\n'), 3 + 3 + hours + 1);

    // A value that cannot be written late in the block fails the whole file, as one early does.
    for (std::size_t time : {std::size_t(1), std::size_t(hours - 3)}) {
        SCOPED_TRACE(time);
        ModelState bad = s;
        bad.ViableProfileC(7, time) = std::numeric_limits<double>::infinity();
        QByteArray none;
        const FileResult built = BuildModelFile(bad, true, none);
        EXPECT_FALSE(built.ok);
        EXPECT_TRUE(built.message.contains(QStringLiteral("not a finite number"))) << built.message.toStdString();
    }
}

TEST(ModelFile, EmptyReplicateCellAndMeasuredMinusOneStayApart)
{
    ModelState s = DataCase(5);
    const QByteArray bytes = Bytes(s);
    EXPECT_TRUE(bytes.contains("\r\n0.5,20,-1,20.285714285714285\r\n"));
    EXPECT_TRUE(bytes.contains(",-1.0\r\n"));
    ModelState read = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
    EXPECT_TRUE(IsEmptyReplicate(read.RepValue(1, 1)));
    EXPECT_EQ(read.RepValue(2, 2), -1.0);
}

TEST(ModelFile, HandWrittenDefaultFileLoadsTheDefaults)
{
    const QByteArray bytes = ReadAll(DataFile("default96.txt"));
    ASSERT_EQ(CountLines(bytes), 96);
    ModelState read;  // all zero, as at program start
    qint16 dataType = -1;
    const FileResult result = ReadModelFile(read, DataFile("default96.txt"), dataType, false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(dataType, 0);

    // The defaults, written out by hand from the table of defaults.
    EXPECT_EQ(read.CaseComment, QStringLiteral("PERM-SIM(R) Version 6.1"));
    EXPECT_EQ(read.Schedule.CalcLength, 48);
    EXPECT_EQ(read.Schedule.DoseCount, 1);
    EXPECT_EQ(read.Schedule.RemoveTime, std::vector<double>{24});
    EXPECT_EQ(read.Schedule.Size, std::vector<double>{20});
    EXPECT_EQ(read.FormulationParams.Diffusivity, 1e-10);
    EXPECT_EQ(read.FormulationParams.VehicleVolume, 0.01);
    EXPECT_EQ(read.SkinParams.Dvs, 5e-8);
    EXPECT_EQ(read.SkinParams.SurfaceConcRatio, std::vector<double>(49, 1.0));
    EXPECT_EQ(read.EstimationData.ThicknessWhole, 0.04);
    EXPECT_EQ(read.MetaboliteParams.V1, (DrugPair{100000, 100000}));
    EXPECT_EQ(read.MetaboliteParams.K10, (DrugPair{2e-5, 2e-5}));
    EXPECT_EQ(read.IontoParams.Time[2], 24);
    EXPECT_EQ(read.PdParams.EC50, 50);
    EXPECT_EQ(read.EffectUnitText, QStringLiteral("%"));
    EXPECT_EQ(read.MeshCount, 10);
    EXPECT_EQ(read.OutputInterval, 3600);
    EXPECT_EQ(read.SkinConcUnit, 2);

    // And every record the file carries equals what the defaults routine gives.
    const ModelState d = DefaultState();
    EXPECT_EQ(read.ModelChoice, d.ModelChoice);
    EXPECT_EQ(read.FormulationParams, d.FormulationParams);
    EXPECT_EQ(read.SkinParams, d.SkinParams);
    EXPECT_EQ(read.EstimationData, d.EstimationData);
    EXPECT_EQ(read.PkParams, d.PkParams);
    EXPECT_EQ(read.BindingParams, d.BindingParams);
    EXPECT_EQ(read.MetabolismParams, d.MetabolismParams);
    EXPECT_EQ(read.MetaboliteParams, d.MetaboliteParams);
    EXPECT_EQ(read.IontoParams, d.IontoParams);
    EXPECT_EQ(read.PdParams, d.PdParams);
    EXPECT_EQ(read.Schedule.ApplyTime, d.Schedule.ApplyTime);
    EXPECT_EQ(read.Schedule.RemoveTime, d.Schedule.RemoveTime);

    // Written back, the defaults make a file of the same 96 lines.
    EXPECT_EQ(CountLines(Bytes(d, false)), 96);
}

TEST(ModelFile, HeaderOnlyReadLoadsParametersAndEmptiesResults)
{
    const QByteArray bytes = Bytes(SimulationCase(48, 20));
    ModelState s = SimulationCase(5, 50);  // a previous case with results
    s.ModelChoice = {};
    s.Schedule.CalcLength = 1;
    s.OutputInterval = 600;
    s.AmountUnit = 0;
    qint16 type = 9;
    ASSERT_TRUE(ReadModelBytes(s, View(bytes), type, true).ok);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(s.ModelChoice, SimulationCase(48, 20).ModelChoice);
    EXPECT_EQ(s.Schedule.CalcLength, 48);
    EXPECT_EQ(s.EffectUnitText, QStringLiteral("mmHg"));
    // Results emptied, the run grid and display units kept.
    EXPECT_EQ(s.LastTimeIndex, 0);
    EXPECT_EQ(s.TimePoints, std::vector<double>{0});
    EXPECT_EQ(s.SkinProfileA.Extent0(), 53u);
    EXPECT_EQ(s.SkinProfileA.Extent1(), 1u);
    EXPECT_EQ(s.ResultMaxima.Time, 0);
    EXPECT_EQ(s.MeshCount, 50);
    EXPECT_EQ(s.OutputInterval, 600);
    EXPECT_EQ(s.AmountUnit, 0);
}

TEST(ModelFile, HeaderOnlyReadOfDataFileReadsNoObservedData)
{
    const QByteArray bytes = Bytes(DataCase(4));
    ModelState s = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(s, View(bytes), type, true).ok);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(s.CaseMode, 1);
    EXPECT_EQ(s.CaseComment, QStringLiteral("Observed data"));
    EXPECT_EQ(s.RepCount, 0);
    EXPECT_EQ(s.TimePoints, DefaultState().TimePoints);
}

TEST(ModelFile, FileWithoutResultsReadsAsACaseWithoutResultsAndAllocatesNone)
{
    // The working file of a stopped run: S44 announces the run grid, no results block follows.
    // Nothing is sized from that grid: the case reads as one without results, as a new case is.
    struct Row {
        const char* name;
        int hours;
        int mesh;
    };
    const Row rows[] = {{"48 h on mesh 20", 48, 20}, {"the longest run on the finest mesh", 32767, 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = Bytes(SimulationCase(row.hours, row.mesh), false);
        ASSERT_LT(bytes.size(), 4096);
        ModelState read = SimulationCase(2, 10);
        qint16 type = 0;
        const std::size_t before = AllocatedBytes();
        ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
        // The grid would take 12 time courses and 7 profiles of (mesh + 3) nodes a time.
        const double grid = (row.hours + 1.0) * (12 + 7 * (row.mesh + 3)) * sizeof(double);
        EXPECT_LT(double(AllocatedBytes() - before), std::min(grid / 4, 256e3));
        EXPECT_EQ(read.MeshCount, row.mesh);
        EXPECT_EQ(read.LastTimeIndex, 0);
        for (const std::vector<double>* v :
             {&read.TimePoints, &read.AmountA, &read.BloodConcC, &read.EffectValues, &read.CumAucA, &read.CumAucC}) {
            EXPECT_EQ(*v, std::vector<double>{0.0});
            EXPECT_LE(v->capacity(), 1u);
        }
        for (const Array2D<double>* p : {&read.FormulationProfileA, &read.SkinProfileA, &read.ViableProfileC}) {
            EXPECT_EQ(p->Extent0(), std::size_t(row.mesh) + 3);
            EXPECT_EQ(p->Extent1(), 1u);
        }
        EXPECT_EQ(read.ResultMaxima.Time, 0);
    }

    // N = 0 reads nothing after S45, even when a block follows.
    ModelState zero = SimulationCase(0, 10);
    ModelState fromZero = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(fromZero, View(Bytes(zero)), type, false).ok);
    EXPECT_EQ(fromZero.AmountA, std::vector<double>{0.0});
    EXPECT_EQ(fromZero.TimePoints, std::vector<double>{0.0});
}

TEST(ModelFile, StoringGivesTheCaseWhatTheFileHolds)
{
    ModelState s = SimulationCase(2, 10);
    s.SkinParams.Condition = 1;
    s.ModelChoice.Pharmacodynamics = 1;
    s.CaseComment = QStringLiteral("   ");
    s.EffectUnitText.clear();
    s.LayoutRevision = 0;
    const ModelState before = s;
    const QByteArray bytes = Bytes(s);
    QByteArray built;
    ASSERT_TRUE(BuildModelFile(s, true, built).ok);
    EXPECT_TRUE(s == before);
    EXPECT_TRUE(bytes.startsWith("610\r\nPERM-SIM(R) 6.1\r\n0,0,3,0\r\n5,2,1\r\n1,1,1,0\r\n"));

    ModelState stored = s;
    NormaliseCaseForFile(stored, true);
    EXPECT_EQ(stored.ModelChoice.Pharmacodynamics, 0);
    EXPECT_EQ(stored.CaseComment, QStringLiteral("PERM-SIM(R) 6.1"));
    EXPECT_EQ(stored.EffectUnitText, QStringLiteral("Effect"));
    EXPECT_EQ(stored.LayoutRevision, 3);
    EXPECT_EQ(Bytes(stored), bytes);
}

TEST(ModelFile, TextLinesKeep256CharactersInEveryFile)
{
    // Japanese text: three bytes a character once encoded.
    const QString japanese = QString::fromUtf8("\xE7\xB5\x8C\xE7\x9A\xAE\xE5\x90\xB8\xE5\x8F\x8E");
    struct Row {
        QString text;
        QString line;  // the text line as written and read back
    };
    const Row rows[] = {
        {QStringLiteral("x"), QStringLiteral("x")},
        {QStringLiteral("two\r\nlines"), QStringLiteral("two  lines")},
        {QString(300, QChar(u'a')), QString(256, QChar(u'a'))},
        {QString(200, QChar(0x00E9)), QString(200, QChar(0x00E9))},
        {japanese.repeated(30), japanese.repeated(30)},
        {japanese.repeated(80), japanese.repeated(64)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        // The comment of a model file and of a data file, and the effect unit of a model file.
        ModelState simulation = SimulationCase(1, 10);
        simulation.CaseComment = row.text;
        simulation.EffectUnitText = row.text;
        ModelState data = DataCase(5);
        data.CaseComment = row.text;
        for (const ModelState& s : {simulation, data}) {
            const QByteArray bytes = Bytes(s);
            EXPECT_EQ(bytes.mid(5, row.line.toUtf8().size() + 2), row.line.toUtf8() + "\r\n");
            ModelState read = DefaultState();
            qint16 type = 0;
            ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
            EXPECT_EQ(read.CaseComment, row.line);
            if (s.CaseMode == 0) {
                EXPECT_EQ(read.EffectUnitText, row.line);
            }
        }
    }
    ModelState blank = SimulationCase(1, 10);
    blank.CaseComment = QStringLiteral("\t \t");
    EXPECT_TRUE(Bytes(blank).startsWith("610\r\nPERM-SIM(R) 6.1\r\n"));
}

// A comment line of any length, in a file of this version or an earlier one, is cut to its first
// 256 characters where it is read, and the rest of the file reads as before.
TEST(ModelFile, ACommentLineOfAMegabyteIsCutWhereItIsRead)
{
    struct Row {
        const char* name;
        QByteArray file;
    };
    QFile legacy(QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/legacy/v52_sim.pmsd"));
    ASSERT_TRUE(legacy.open(QIODevice::ReadOnly));
    const Row rows[] = {{"simulation", Bytes(SimulationCase(1, 10))},
                        {"data", Bytes(DataCase(3))},
                        {"5.2 simulation", legacy.readAll()}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ModelState whole = DefaultState();
        qint16 type = 0;
        ASSERT_TRUE(ReadModelBytes(whole, View(r.file), type, false).ok);
        // The second line of each is its comment (line ends CR LF, or LF in the older file).
        const qsizetype start = r.file.indexOf('\n') + 1;
        qsizetype end = r.file.indexOf('\n', start);
        if (r.file[end - 1] == '\r')
            --end;
        const QByteArray longer = r.file.left(start) + QByteArray(1 << 20, 'c') + r.file.mid(end);
        ModelState cut = DefaultState();
        qint16 cutType = 0;
        ASSERT_TRUE(ReadModelBytes(cut, View(longer), cutType, false).ok);
        EXPECT_EQ(cut.CaseComment, QString(256, u'c'));
        cut.CaseComment = whole.CaseComment;
        EXPECT_TRUE(cut == whole);
        EXPECT_EQ(cutType, type);
    }
}

TEST(ModelFile, CommentThatIsNotUtf8KeepsItsBytes)
{
    QByteArray bytes = Bytes(SimulationCase(1, 10));
    bytes.replace("Nitroglycerin", "Nitrogl\xFD\x63\x65rin \x93quoted\x94");
    ModelState read = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
    EXPECT_EQ(Bytes(read), bytes);
}

TEST(ModelFile, NonFiniteValueIsNotSavedAndOldFileStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.pmsd"));
    ModelState good = SimulationCase(1, 10);
    ASSERT_TRUE(WriteModelFile(good, path, true).ok);
    const QByteArray before = ReadAll(path);
    ModelState bad = good;
    bad.PkParams.K10 = std::numeric_limits<double>::quiet_NaN();
    const FileResult result = WriteModelFile(bad, path, true);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(ReadAll(path), before);
}

// A long case is formatted on several threads; memory that runs out in one of them fails the
// save with a message, and the file saved before stays as it was, byte for byte.
TEST(ModelFile, ASaveThatRunsOutOfMemoryIsReportedAndTheEarlierFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("case.pmsd"));
    ModelState saved = SimulationCase(1, 10);
    ASSERT_TRUE(WriteModelFile(saved, path, true).ok);
    const QByteArray before = ReadAll(path);
    // 601 output times on mesh 50 (220,000 numbers): formatted in chunks of some 70 kB each.
    ModelState longCase = SimulationCase(600, 50);
    using Store = std::function<FileResult(ModelState&)>;
    const std::pair<const char*, Store> saves[] = {
        {"write", [&](ModelState& s) { return WriteModelFile(s, path, true); }},
        {"store", [&](ModelState& s) { return StoreModelFile(s, path, true); }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        FileResult result;
        std::size_t refused = 0;
        {
            const RefuseAllocations noMemory(32 * 1024);
            result = save(longCase);
            refused = noMemory.Refused();
        }
        EXPECT_GT(refused, 0u);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QStringLiteral("case.pmsd"))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QStringLiteral("not enough memory"))) << result.message.toStdString();
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("case.pmsd")});
    }
    // With memory enough, the same case saves.
    EXPECT_TRUE(WriteModelFile(longCase, path, true).ok);
    EXPECT_NE(ReadAll(path), before);
}

TEST(ModelFile, FailedSaveIsReported)
{
    QTemporaryDir dir;
    ModelState s = SimulationCase(1, 10);
    const FileResult missing = WriteModelFile(s, dir.filePath(QStringLiteral("no/such/folder/case.pmsd")), true);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("case.pmsd")));
}

TEST(ModelFile, RecognisesEveryVersionByItsFirstLine)
{
    struct Row {
        const char* line;
        qint16 code;
        const char* text;
        qint16 modelType;
    };
    const Row rows[] = {
        {"610", 610, "PERM-SIM(R) 6.1", -1},
        {" 610 ", 610, "PERM-SIM(R) 6.1", -1},
        {"PERM-SIM(R) 6.0", 600, "PERM-SIM(R) 6.0", -1},
        {"PERM-SIM(R) 5.2", 520, "PERM-SIM(R) 5.2", -1},
        {"PERM-SIM(R) 5.1", 510, "PERM-SIM(R) 5.1", -1},
        {"PERM-SIM(R) 5.0", 500, "PERM-SIM(R) 5.0", -1},
        {"PERM-SIM(R) Pro Ver4.10", 410, "PERM-SIM(R) Pro Ver4.10", -1},
        {"PERM-SIM(TM) Pro Ver4.00", 400, "PERM-SIM(TM) Pro Ver4.00", -1},
        {"PERM-SIM(TM) Pro Ver3.00", 300, "PERM-SIM(TM) Pro Ver3.00", -1},
        {"PERM-SIM(TM) Pro Ver2.00", 200, "PERM-SIM(TM) Pro Ver2.00", -1},
        {"PERM-SIM(TM) Pro Ver1.12", 112, "PERM-SIM(TM) Pro Ver1.12", -1},
        {"PERM-SIM(TM) Pro Ver1.10", 110, "PERM-SIM(TM) Pro Ver1.10", -1},
        {"PERM-SIM(TM) Pro Ver1.00", 100, "PERM-SIM(TM) Pro Ver1.00", -1},
        {"620", 620, "PERM-SIM(R) 6.1", -1},
        {"600.5", 600, "PERM-SIM(R) 6.1", -1},  // halves to even
        {"601.5", 602, "PERM-SIM(R) 6.1", -1},
        {"12", 0, "PERM-SIM(TM) Ver0", 12},
        {"Stripped", -1, "PERM-SIM(TM) Ver-1", 1},
        {"Intact", -1, "PERM-SIM(TM) Ver-1", 0},
        {"stripped", -1, "PERM-SIM(TM) Ver-1", -1},
        {"perm-sim(r) 6.0", -1, "PERM-SIM(TM) Ver-1", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        FileVersion version;
        ASSERT_TRUE(RecogniseFileVersion(row.line, version).ok);
        EXPECT_EQ(version.code, row.code);
        EXPECT_EQ(version.text, QLatin1String(row.text));
        EXPECT_EQ(version.modelType, row.modelType);
    }
    FileVersion version;
    EXPECT_FALSE(RecogniseFileVersion("40000", version).ok);
}

TEST(ModelFile, SixPointZeroFileIsReadLikeTheCurrentOne)
{
    QByteArray bytes = Bytes(DataCase(2));
    bytes.replace(0, 3, "PERM-SIM(R) 6.0");
    ModelState read = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
    EXPECT_EQ(read.FileVersionCode, 600);
    EXPECT_EQ(read.FileVersionText, QStringLiteral("PERM-SIM(R) 6.0"));
    EXPECT_EQ(read.MatrixDiffusivity, 2.5e-9);
}

TEST(ModelFile, HostileFilesAreRefusedAndLeaveTheCaseIntact)
{
    const QByteArray good = Bytes(SimulationCase(3, 10));
    const QByteArray goodData = Bytes(DataCase(1));
    auto replaceLine = [](QByteArray bytes, int line, const QByteArray& text) {
        QList<QByteArray> lines = bytes.split('\n');
        lines[line] = text + "\r";
        return lines.join('\n');
    };
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919) % 256);
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* why;  // part of the message
    };
    const Row rows[] = {
        {"empty", QByteArray(), "empty"},
        {"truncated in the header", good.left(8), "line 2: the file ends"},
        {"truncated in the section", good.left(good.size() / 4), "the file ends"},
        {"truncated in the results", good.left(good.size() - 40), "the file ends"},
        {"truncated data file", goodData.left(goodData.size() - 30), "Cs time course"},
        {"negative dose count", replaceLine(good, 5, "48,-1,0"), "line 6: the dose count -1 is outside"},
        {"huge dose count", replaceLine(good, 5, "48,32767,0"), "line 6: the dose count"},
        {"a billion output times", replaceLine(good, 53, "10,3600,1000000000"),
         "line 54: \"1000000000\" is not a whole number"},
        {"output times beyond the file", replaceLine(good, 53, "10,3600,32767"), "results block"},
        {"mesh too fine", replaceLine(good, 53, "30000,3600,3"), "mesh count 30000"},
        {"negative Cs ratio count", replaceLine(good, 19, "1,2,30,-1"), "line 20: the Cs ratio count -1"},
        {"1e999", replaceLine(good, 9, "1e999,1,1,1,1,1,1,1,1"), "line 10: \"1e999\" is not a finite number"},
        {"non-numeric item", replaceLine(good, 9, "0.07,1,abc,2500,1,1234.5,0,3,0.7"),
         "\"abc\" is not a finite number"},
        {"unit index out of range", replaceLine(good, 9, "0.07,7,3.3e-09,2500,1,1234.5,0,3,0.7"), "length unit 7"},
        {"mode out of range", replaceLine(good, 2, "0,5,3,0"), "mode 5"},
        {"unknown first line", "Hello, world\r\n1,2,3\r\n", "not a PERM-SIM"},
        {"newer format", replaceLine(good, 0, "620"), "format 620"},
        {"earlier version", replaceLine(good, 0, "PERM-SIM(R) 5.2"), "PERM-SIM(R) 5.2"},
        {"oldest layout", replaceLine(good, 0, "12"), "earlier version"},
        {"binary", binary, "not a PERM-SIM"},
        {"huge replicate table", replaceLine(replaceLine(goodData, 3, "0,1,1000,2"), 4, "3,1,32767,1"),
         "4194304 cells"},
        {"negative replicate rows", replaceLine(goodData, 4, "3,1,-5,1"), "replicate row index -5"},
        {"replicate row too long", replaceLine(goodData, 5, "0,1,2,3,4,5,6"), "more values than columns"},
        {"replicate field not a number", replaceLine(goodData, 5, "0,1,x,3"), "not a number"},
        {"regression windows beyond the file", replaceLine(goodData, 19, "30000,0"), "regression window counts"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModelState s = DataCase(3, 0);
        const ModelState before = s;
        qint16 type = 42;
        const FileResult result = ReadModelBytes(s, View(row.bytes), type, false);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QLatin1String(row.why))) << result.message.toStdString();
        EXPECT_TRUE(s == before);
        EXPECT_EQ(type, 42);
    }
}

TEST(ModelFile, MissingFileIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    ModelState s = DataCase(5);
    const ModelState before = s;
    qint16 type = 5;
    const FileResult result = ReadModelFile(s, dir.filePath(QStringLiteral("absent.pmdt")), type, false);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(s == before);
}
