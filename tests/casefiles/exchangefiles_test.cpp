// The exchange files: the program's part written whole, the engine's part appended
// as the engine writes it, and everything read back.
#include "exchangefiles.h"

#include "casefixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder and a state of four time points (N = 3), so every
// written file has contents known to the byte.
class ExchangeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder that cannot be made stops the test here, before any file is written.
        ASSERT_TRUE(m_dir.isValid());
        s = DefaultState();
        // ExchangeFilePath resolves names inside TempFolder, so every file the tests write or read
        // lands in this test's folder.
        s.TempFolder = m_dir.path();
        // The arrays below hold N + 1 = 4 entries each, matching LastTimeIndex.
        s.LastTimeIndex = 3;
        s.TimePoints = {0, 1, 2, 3};
        s.AmountA = {0, 0.5, 1.5, 2.5};
        s.BloodConcA = {0, 2, 1, 0.5};
    }

    QByteArray Written(const char* name) const
    {
        QFile file(ExchangeFilePath(s, name));
        // EXPECT rather than ASSERT because this helper returns a value; a file that will not open
        // yields empty bytes, so the caller's comparison fails instead.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Appends the engine's lines ("\n" ends, as its text stream writes them).
    void Append(const char* name, const QByteArray& engine) const
    {
        QFile file(ExchangeFilePath(s, name));
        // Append mode keeps the program's part that the write left in the file.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(engine);
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir m_dir;
    ModelState s;
};

// N + 1 fitted-value lines, the 51 curve points, the summary and the flag.
QByteArray FitTail(int lastIndex)
{
    // For lastIndex 3 the fitted lines are "0.5,0", "1.5,-1", "2.5,-2" and "3.5,-3", and the last
    // curve line is "50,100": 4 + 51 + 2 = 58 lines.
    QByteArray tail;
    for (int i = 0; i <= lastIndex; ++i)
        tail += QByteArray::number(i) + ".5," + QByteArray::number(-i) + "\n";
    for (int k = 0; k <= 50; ++k)
        tail += QByteArray::number(k) + "," + QByteArray::number(2 * k) + "\n";
    return tail + "0.125,-3.5,100\n1\n";
}

// Checks what FitTail(3) writes. curveMax is expected to be 100, which FitTail writes both as the
// last curve value and as the summary's third item, so this check cannot tell the two apart.
void ExpectFitTail(const ModelState& s, const std::vector<double>& fitted, const std::vector<double>& curve,
                   double curveMax)
{
    // The first column of fitted line i is i + 0.5 and its second column, -i, goes to DataError2.
    EXPECT_EQ(fitted, (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(s.DataError2, (std::vector<double>{0, -1, -2, -3}));
    ASSERT_EQ(s.DataTime2.size(), 51u);
    ASSERT_EQ(curve.size(), 51u);
    EXPECT_EQ(s.DataTime2[50], 50);
    EXPECT_EQ(curve[50], 100);
    EXPECT_EQ(s.FitSS, 0.125);
    EXPECT_EQ(s.FitAIC, -3.5);
    EXPECT_EQ(curveMax, 100);
    EXPECT_EQ(s.FitErrorFlag, 1);
}

}  // namespace

TEST_F(ExchangeFiles, ManualRegressionOfIntactSkin)
{
    s.RegPoints = 2;
    s.EstimationData.ThicknessSC = 0.001;
    s.EstimationData.ThicknessWhole = 0.04;
    ASSERT_TRUE(WriteSkinPermExchange(s, 0).ok);
    // The program writes CR LF line ends, the engine LF. The pairs are TimePoints with AmountA, N
    // + 1 of them.
    EXPECT_EQ(Written("skinperm1.txt"), "0,0,3,2\r\n0.001,0.04\r\n0,0\r\n1,0.5\r\n2,1.5\r\n3,2.5\r\n");
    // w = 2 over N + 1 = 4 points: N - w + 2 = 3 windows, reported from 0 with 2.
    Append("skinperm1.txt", "3\n0.5,0,0,0.9\n1,-0.5,0.5,1\n1,-0.5,0.5,1\n0,2\n");
    ASSERT_TRUE(ReadSkinPermExchange(s, 0).ok);
    EXPECT_EQ(s.RegWindowCount, 3);
    // Only the three window lines fill the vectors, which have N + 1 entries, so the fourth entry
    // stays 0.
    EXPECT_EQ(s.RegSlope, (std::vector<double>{0.5, 1, 1, 0}));
    // The lag comes from each line's third item; the second, -0.5, is not checked here.
    EXPECT_EQ(s.RegLagTime, (std::vector<double>{0, 0.5, 0.5, 0}));
    EXPECT_EQ(s.RegRSquared, (std::vector<double>{0.9, 1, 1, 0}));
    EXPECT_EQ(s.RegStart, 0);
    EXPECT_EQ(s.RegPoints, 2);
    // Reading the engine's part leaves the program's data as it was.
    EXPECT_EQ(s.AmountA, (std::vector<double>{0, 0.5, 1.5, 2.5}));
}

TEST_F(ExchangeFiles, AutomaticRegressionOfStrippedSkin)
{
    s.AnalysisLayers = 1;
    s.RegAutoMode2 = 1;
    s.RegPoints2 = 1;
    s.DataCount2 = 1;
    s.DataTime2 = {0, 2};
    s.AmountB = {0, 5.5};
    ASSERT_TRUE(WriteSkinPermExchange(s, 1).ok);
    // Layer 1 writes DataCount2 + 1 = 2 pairs, taken from DataTime2 and AmountB.
    EXPECT_EQ(Written("skinperm2.txt"), "1,1,1,1\r\n0.001,0.04\r\n0,0\r\n2,5.5\r\n");
    Append("skinperm2.txt", "1\n2.75,0,0,1\n0,2\n");
    ASSERT_TRUE(ReadSkinPermExchange(s, 1).ok);
    EXPECT_EQ(s.RegWindowCount2, 1);
    EXPECT_EQ(s.RegSlope2, (std::vector<double>{2.75, 0}));
    EXPECT_EQ(s.RegStart2, 0);
    // The engine's last line "0,2" replaces the RegPoints2 of 1 that was written.
    EXPECT_EQ(s.RegPoints2, 2);
}

TEST_F(ExchangeFiles, SurfaceConcentrationTimeCourse)
{
    ASSERT_TRUE(WriteSkinPermExchange(s, 2).ok);
    EXPECT_EQ(Written("skinperm3.txt"), "3\r\n0,0\r\n1,0.5\r\n2,1.5\r\n3,2.5\r\n");
    // The count of 2 is followed by count + 1 = 3 pairs.
    Append("skinperm3.txt", "2\n0,1\n0.5,0.9\n1,0.8\n");
    ASSERT_TRUE(ReadSkinPermExchange(s, 2).ok);
    EXPECT_EQ(s.CsCourseCount, 2);
    EXPECT_EQ(s.CsCourseTime, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(s.AmountC, (std::vector<double>{1, 0.9, 0.8}));
    // Only indices 0 to 2 name a file, so 3 is refused.
    EXPECT_FALSE(WriteSkinPermExchange(s, 3).ok);
}

TEST_F(ExchangeFiles, CurveFitOfEachKind)
{
    s.MatrixThickness = 0.005;
    s.MatrixLoading = 100;
    s.CaseWeightRelease = 1;
    s.PkRoute = 2;
    s.PkCompartments = 2;
    s.PkDose = 1e6;
    s.CaseWeightPk = 2;
    s.FickApplicationTime = 4;
    s.FickVehicleConc = 10000;
    s.EstimationData.ThicknessSC = 0.0015;
    struct Row {
        qint16 kind;
        QByteArray head;        // the program's first lines
        QByteArray parameters;  // the engine's parameter lines
    };
    // The parameter lines differ by kind: one value for kind 0, nine pairs for kind 1 and three
    // values on one line for kind 2.
    const Row rows[] = {
        {0, "0\r\n3,0.005,100,1\r\n", "2.5e-009\n"},
        {1, "1\r\n2,3,2\r\n1e+06,0,1,0,100,2\r\n", "1,10\n2,20\n3,30\n4,40\n5,50\n6,60\n7,70\n8,80\n9,90\n"},
        {2, "2\r\n3,4,0.0015,10000,0,0\r\n", "1e-009,0.5,3\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_TRUE(WriteCurveFitExchange(s, row.kind).ok);
        const QByteArray written = Written("curvefit.txt");
        // Only the head is compared, because the data lines that follow it are the same for every
        // kind.
        EXPECT_TRUE(written.startsWith(row.head)) << written.toStdString();
        const QByteArray engine = row.parameters + FitTail(3);
        // Kind 0 appends N + 55 lines; kind 1 eight lines more.
        EXPECT_EQ(engine.count('\n'), 3 + 55 + (row.kind == 1 ? 8 : 0));
        Append("curvefit.txt", engine);
        // Only kind 2's file holds ThicknessSC, so only its read must bring 0.0015 back.
        s.EstimationData.ThicknessSC = 9;  // the file's value must come back
        ASSERT_TRUE(ReadCurveFitExchange(s).ok);
        switch (row.kind) {
        case 0:
            EXPECT_EQ(s.MatrixDiffusivity, 2.5e-9);
            ExpectFitTail(s, s.AmountC, s.AmountB, s.ResultMaxima.ReleaseFit);
            // The next row's head (kind 2) writes ThicknessSC, so the value is restored for it to
            // match.
            s.EstimationData.ThicknessSC = 0.0015;
            break;
        case 1:
            // The first items of the nine lines go to FitCoef and the second items to
            // PkModelParam, so "9,90" gives PkModelParam[8] = 90.
            EXPECT_EQ(s.FitCoef, (std::array<double, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
            EXPECT_EQ(s.PkModelParam[8], 90);
            ExpectFitTail(s, s.BloodConcC, s.BloodConcB, s.ResultMaxima.PkFit);
            s.EstimationData.ThicknessSC = 0.0015;
            break;
        default:
            EXPECT_EQ(s.FitCoef[0], 1e-9);
            EXPECT_EQ(s.FitCoef[2], 3);
            EXPECT_EQ(s.EstimationData.ThicknessSC, 0.0015);
            ExpectFitTail(s, s.BloodConcC, s.BloodConcB, s.ResultMaxima.DistributionFit);
            break;
        }
    }
}

TEST_F(ExchangeFiles, DeconvolutionKeepsAtLeastOneRow)
{
    s.BloodConcUnit = 2;
    // Only the first eight coefficients reach the file; the 99 is not written.
    s.FitCoef = {1, 0.5, 2, 0.25, 0, 0, 10, 20, 99};
    struct Row {
        QByteArray engine;
        qint16 count;
        std::vector<double> fa;
    };
    const Row rows[] = {
        {"2\n0,0.1,0.2,0\n1,0.05,0.3,12.5\n", 2, {0, 12.5, 0}},
        {"0\n", 1, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        // Both rows share the state, and the expected file is the same each time: the first read
        // leaves BloodConcA and FitCoef unchanged.
        ASSERT_TRUE(WriteDeconvolutionExchange(s).ok);
        EXPECT_EQ(Written("deconv.txt"),
                  "3,2\r\n0,0\r\n1,2\r\n2,1\r\n3,0.5\r\n1\r\n0.5\r\n2\r\n0.25\r\n0\r\n0\r\n10\r\n20\r\n");
        Append("deconv.txt", row.engine);
        ASSERT_TRUE(ReadDeconvolutionExchange(s).ok);
        EXPECT_EQ(s.DataCount2, row.count);
        // AmountA gets count + 1 entries, and a count of 0 still leaves one row of two zeros.
        EXPECT_EQ(s.AmountA, row.fa);
        EXPECT_EQ(s.DataTime2.size(), row.fa.size());
        EXPECT_EQ(s.FitCoef[7], 20);
    }
}

TEST_F(ExchangeFiles, CumulativeAuc)
{
    ASSERT_TRUE(WritePkAucExchange(s).ok);
    EXPECT_EQ(Written("pkauc.txt"), "3\r\n0,0\r\n1,2\r\n2,1\r\n3,0.5\r\n");
    Append("pkauc.txt", "0\n1\n2.5\n3.25\n");
    ASSERT_TRUE(ReadPkAucExchange(s).ok);
    EXPECT_EQ(s.CumAucA, (std::vector<double>{0, 1, 2.5, 3.25}));
}

TEST_F(ExchangeFiles, InVitroParametersComeBackWithSixDigits)
{
    EstimationDataRecord& e = s.EstimationData;
    e.FluxIntact = 2.5;
    e.LagIntact = 1.0 / 3;
    e.MolecularWeight = 227.09;
    e.PartitionOW = 0.5;
    e.DiffusivityRatio = 1000;
    ASSERT_TRUE(WriteInVitroExchange(s, 1).ok);
    // LagIntact is written with enough digits to read back as the same double, as the check below
    // confirms.
    EXPECT_EQ(Written("invitro.txt"), "1\r\n0.001,0.04\r\n2.5,0.3333333333333333,0,0\r\n227.09,0.5,1000,0\r\n");
    // The engine's six digits of 0.00001234567.
    Append("invitro.txt", "1.23457e-005,2e-008,3.5,1000\n");
    ASSERT_TRUE(ReadInVitroExchange(s).ok);
    // The engine's three-digit exponent parses to exactly the same double as the literal
    // 0.0000123457.
    EXPECT_EQ(e.Dsc, 0.0000123457);
    EXPECT_EQ(e.Dvs, 2e-8);
    EXPECT_EQ(e.Kscvs, 3.5);
    EXPECT_EQ(e.Cs, 1000);
    EXPECT_EQ(e.LagIntact, 1.0 / 3);
}

TEST_F(ExchangeFiles, MissingEnginePartLeavesTheCaseAsItWas)
{
    ASSERT_TRUE(WritePkAucExchange(s).ok);
    s.LastTimeIndex = 0;
    // A copy of the whole state, so that any field the failed read touched would show.
    const ModelState before = s;
    const FileResult result = ReadPkAucExchange(s);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("pkauc.txt")));
    EXPECT_TRUE(s == before);
}

TEST_F(ExchangeFiles, FolderThatIsGoneIsReported)
{
    // This subfolder is never created, so both the write and the read fail.
    s.TempFolder = m_dir.filePath(QStringLiteral("gone"));
    EXPECT_FALSE(WritePkAucExchange(s).ok);
    EXPECT_FALSE(ReadPkAucExchange(s).ok);
}
