// The drug distribution table: its lines by model type and drug, the node depths by the layer
// rules and as the engine places its nodes, both orientations, the units and the print copy.
#include "distribution.h"

#include "defaults.h"
#include "modelfile.h"
#include "resulttables.h"
#include "units.h"

#include "siminput.h"
#include "simsetup.h"
#include "simulation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kMesh = 10;
constexpr int kLast = 24;

// Profile value of `profile` (its base: 100 formulation, 200 skin A, 300 viable A, 400 skin B,
// ... 700 viable C) at node i and time j: every cell tells where it came from.
double Stored(int base, int i, int j) { return base + i + 0.01 * j; }

class DistributionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model() = ModelState{};
        ModelState& m = Model();
        SetModelDefaults(m, PrinterPage{});
        m.MeshCount = kMesh;
        m.LastTimeIndex = kLast;
        m.TimePoints.clear();
        for (int j = 0; j <= kLast; ++j)
            m.TimePoints.push_back(2.0 * j);
        Array2D<double>* profiles[] = {&m.FormulationProfileA, &m.SkinProfileA, &m.ViableProfileA, &m.SkinProfileB,
                                       &m.ViableProfileB,      &m.SkinProfileC, &m.ViableProfileC};
        for (int p = 0; p < 7; ++p) {
            profiles[p]->Resize(kMesh + 3, kLast + 1);
            for (int i = 0; i < kMesh + 3; ++i)
                for (int j = 0; j <= kLast; ++j)
                    (*profiles[p])(i, j) = Stored(100 * (p + 1), i, j);
        }
        m.SkinConcUnit = 2;  // mcg/mL: shown as stored
    }
    void TearDown() override { Model() = ModelState{}; }

    void UseModel(qint16 type)
    {
        ModelChoiceRecord& mc = Model().ModelChoice;
        mc.ModelType = type;
        mc.Formulation = qint16(type / 2);
        mc.SkinLayers = qint16(type % 2);
    }

    DistributionModel& Table(int drug, qint16 transposed = 0)
    {
        DistributionModel& table = ResultTables().Distribution;
        table.Rebuild(drug, transposed);
        return table;
    }

    // Labels of lines 1.. in the normal orientation.
    static QStringList Labels(const DistributionModel& table)
    {
        QStringList labels;
        for (int r = 1; r < table.GridRows(); ++r)
            labels << table.TextMatrix(r, 0);
        return labels;
    }
};

QStringList Repeat(const char* label, int times) { return QStringList(times, QString::fromLatin1(label)); }

TEST_F(DistributionTest, LinesFollowTheModelTypeAndTheDrug)
{
    struct Row {
        qint16 type;
        int drug;
        QStringList labels;
    };
    const QStringList sc = Repeat("S.C.", kMesh + 1);
    const QStringList vs = Repeat("V.S.", kMesh + 1);
    const QStringList skin = Repeat("Skin", kMesh + 1);
    const QStringList matrix = Repeat("Matrix", kMesh + 1);
    const Row rows[] = {
        {0, 0, sc + vs},
        {0, 2, sc + vs},
        {1, 1, skin},
        {2, 0, matrix + sc + vs},
        {2, 1, sc + vs},
        {4, 0, matrix + sc + vs},
        {4, 2, sc + vs},
        {3, 0, matrix + skin},
        {5, 1, skin},
        {6, 1, QStringList{"Donor"} + sc + vs},
        {7, 0, QStringList{"Donor"} + skin},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString("type %1 drug %2").arg(r.type).arg(r.drug).toStdString());
        UseModel(r.type);
        const DistributionModel& table = Table(r.drug);
        EXPECT_EQ(Labels(table), r.labels);
        EXPECT_EQ(table.LastLine(), r.labels.size());
    }
}

TEST_F(DistributionTest, TheNormalOrientationHasALineARowAndATimeAColumn)
{
    UseModel(0);
    const DistributionModel& table = Table(0);
    EXPECT_EQ(table.GridRows(), 23);
    EXPECT_EQ(table.GridCols(), 27);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.FixedCols(), 1);
    EXPECT_EQ(table.LastLine(), 22);
    EXPECT_EQ(table.TextMatrix(0, 0), QStringLiteral("Layer"));
    EXPECT_EQ(table.TextMatrix(0, 1), QStringLiteral("x [cm]/Time [h]"));
    EXPECT_EQ(table.TextMatrix(0, 2), QStringLiteral("0.00"));
    EXPECT_EQ(table.TextMatrix(0, 26), QStringLiteral("48.00"));
    EXPECT_EQ(table.TextMatrix(1, 0), QStringLiteral("S.C."));
    EXPECT_EQ(table.TextMatrix(11, 0), QStringLiteral("S.C."));
    EXPECT_EQ(table.TextMatrix(12, 0), QStringLiteral("V.S."));
    EXPECT_EQ(table.TextMatrix(22, 0), QStringLiteral("V.S."));
    // The heading column is the grid's vertical header; its first body cell is the depth.
    EXPECT_EQ(table.headerData(0, Qt::Vertical).toString(), QStringLiteral("Layer"));
    EXPECT_EQ(table.index(0, 0).data().toString(), QStringLiteral("x [cm]/Time [h]"));
    EXPECT_TRUE(table.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(table.index(1, 1).data(Qt::BackgroundRole).isValid());
    // Node 3 of the stratum corneum at time 5 and node 4 of the viable skin at time 24.
    EXPECT_EQ(table.TextMatrix(4, 7), QStringLiteral("2.03050E+02"));
    EXPECT_EQ(table.TextMatrix(16, 26), QStringLiteral("3.04240E+02"));

    WriteSimulationPrintCopies(Model(), 0);
    const Array2D<QString>& copy = Model().DistributionTextTable;
    ASSERT_EQ(copy.Extent0(), 24u);
    ASSERT_EQ(copy.Extent1(), 28u);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 28; ++c)
            EXPECT_EQ(copy(r, c), r < 23 && c < 27 ? table.TextMatrix(r, c) : QString()) << r << "," << c;
}

TEST_F(DistributionTest, TransposedTheSameCellsSwapRowsAndColumns)
{
    UseModel(0);
    const DistributionModel& normal = Table(0, 0);
    std::vector<std::vector<QString>> cells(23, std::vector<QString>(27));
    for (int r = 0; r < 23; ++r)
        for (int c = 0; c < 27; ++c)
            cells[r][c] = normal.TextMatrix(r, c);
    const DistributionModel& table = Table(0, 1);
    EXPECT_EQ(table.GridRows(), 27);
    EXPECT_EQ(table.GridCols(), 23);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(table.FixedCols(), 0);
    EXPECT_EQ(table.LastLine(), 22);
    EXPECT_EQ(table.TextMatrix(1, 0), QStringLiteral("Time [h]/x [cm]"));
    EXPECT_EQ(table.headerData(5, Qt::Horizontal).toString(), QStringLiteral("S.C."));
    for (int r = 0; r < 27; ++r) {
        for (int c = 0; c < 23; ++c) {
            if (r == 1 && c == 0)
                continue;  // the axis caption reads the other way round
            EXPECT_EQ(table.TextMatrix(r, c), cells[c][r]) << r << "," << c;
        }
    }
}

TEST_F(DistributionTest, DepthsFollowTheLayerRulesInEveryDepthUnit)
{
    ModelState& m = Model();
    UseModel(0);
    m.SkinParams.Thickness1 = 15;
    m.SkinParams.Thickness1Unit = 2;
    m.SkinParams.DermalDepth = 0.02;
    m.SkinParams.DermalDepthUnit = 0;
    m.SkinParams.Clearance = 0;
    struct Row {
        qint16 unit;
        const char* caption;
        const char* sc[3];  // nodes 0, 1, 10
        const char* vs[3];
    };
    const Row rows[] = {
        {2, "x [mcm]/Time [h]", {"0.00", "1.50", "15.00"}, {"15.00", "33.50", "200.00"}},
        {1, "x [mm]/Time [h]", {"0.00000", "0.00150", "0.01500"}, {"0.01500", "0.03350", "0.20000"}},
        {0, "x [cm]/Time [h]", {"0.00000", "0.00015", "0.00150"}, {"0.00150", "0.00335", "0.02000"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        m.DepthUnit = r.unit;
        for (qint16 transposed : {0, 1}) {
            const DistributionModel& table = Table(0, transposed);
            const auto depth = [&](int line) {
                return transposed ? table.TextMatrix(1, line) : table.TextMatrix(line, 1);
            };
            const int nodes[] = {0, 1, 10};
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(depth(1 + nodes[k]), QString::fromLatin1(r.sc[k]));
                EXPECT_EQ(depth(12 + nodes[k]), QString::fromLatin1(r.vs[k]));
            }
        }
        EXPECT_EQ(Table(0, 0).TextMatrix(0, 1), QString::fromLatin1(r.caption));
    }
}

TEST_F(DistributionTest, SkinDepthAndMatrixDepthByModel)
{
    ModelState& m = Model();
    m.SkinParams.Thickness1 = 0.5;
    m.SkinParams.Thickness1Unit = 1;  // 0.05 cm
    m.SkinParams.SubcutDepth = 0.3;
    m.SkinParams.SubcutDepthUnit = 0;
    m.FormulationParams.Thickness = 100;
    m.FormulationParams.ThicknessUnit = 2;  // 0.01 cm
    m.DepthUnit = 0;

    UseModel(1);
    m.SkinParams.Clearance = 1;
    const DistributionModel& clearance = Table(0);
    EXPECT_EQ(clearance.TextMatrix(1, 1), QStringLiteral("0.00000"));
    EXPECT_EQ(clearance.TextMatrix(11, 1), QStringLiteral("0.05000"));

    UseModel(3);
    m.SkinParams.Clearance = 0;
    const DistributionModel& matrix = Table(0);
    EXPECT_EQ(matrix.TextMatrix(1, 0), QStringLiteral("Matrix"));
    EXPECT_EQ(matrix.TextMatrix(11, 1), QStringLiteral("0.01000"));
    EXPECT_EQ(matrix.TextMatrix(12, 0), QStringLiteral("Skin"));
    EXPECT_EQ(matrix.TextMatrix(12, 1), QStringLiteral("0.00000"));
    EXPECT_EQ(matrix.TextMatrix(22, 1), QStringLiteral("0.05000"));
    EXPECT_EQ(matrix.TextMatrix(5, 2), QStringLiteral("1.04000E+02"));   // matrix node 4 at time 0
    EXPECT_EQ(matrix.TextMatrix(16, 3), QStringLiteral("2.04010E+02"));  // skin node 4 at time 1
}

// In vitro the skin ends at the whole skin's thickness (2 layers) or the skin's (1 layer): a
// subcutaneous migration the case keeps for in vivo places no node.
TEST_F(DistributionTest, InVitroTheSkinEndsAtItsOwnThicknessWhateverClearanceTheCaseKeeps)
{
    ModelState& m = Model();
    m.SkinParams.Thickness1 = 0.002;
    m.SkinParams.DermalDepth = 0.02;
    m.SkinParams.SubcutDepth = 0.3;
    m.SkinParams.Clearance = 1;
    m.SkinParams.Condition = 1;
    m.DepthUnit = 0;
    UseModel(0);
    EXPECT_EQ(Table(0).TextMatrix(12, 0), QStringLiteral("V.S."));
    EXPECT_EQ(Table(0).TextMatrix(22, 1), QStringLiteral("0.02000"));
    UseModel(1);
    EXPECT_EQ(Table(0).TextMatrix(11, 0), QStringLiteral("Skin"));
    EXPECT_EQ(Table(0).TextMatrix(11, 1), QStringLiteral("0.00200"));
}

TEST_F(DistributionTest, TheDonorLineIsTheFormulationsLastNodeForDrugAOnly)
{
    UseModel(6);
    const DistributionModel& drugB = Table(1);
    EXPECT_EQ(drugB.TextMatrix(1, 0), QStringLiteral("Donor"));
    EXPECT_EQ(drugB.TextMatrix(1, 1), QString());
    for (int c = 2; c < drugB.GridCols(); ++c)
        EXPECT_EQ(drugB.TextMatrix(1, c), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(drugB.TextMatrix(2, 2), QStringLiteral("4.00000E+02"));  // skin B node 0
    EXPECT_EQ(drugB.TextMatrix(13, 0), QStringLiteral("V.S."));

    UseModel(7);
    const DistributionModel& drugA = Table(0);
    EXPECT_EQ(drugA.GridRows(), 13);
    EXPECT_EQ(drugA.TextMatrix(1, 4), QStringLiteral("1.10020E+02"));  // formulation node M at time 2
    EXPECT_EQ(drugA.TextMatrix(12, 0), QStringLiteral("Skin"));
}

TEST_F(DistributionTest, ConcentrationsTakeTheConcentrationUnitInEveryBlock)
{
    ModelState& m = Model();
    Array2D<double>* profiles[] = {&m.FormulationProfileA, &m.SkinProfileA, &m.ViableProfileA};
    for (Array2D<double>* p : profiles)
        for (int i = 0; i < kMesh + 3; ++i)
            for (int j = 0; j <= kLast; ++j)
                (*p)(i, j) = 500;
    m.SkinConcUnit = 1;  // mg/mL
    for (qint16 type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        UseModel(type);
        const DistributionModel& table = Table(0);
        for (int r = 1; r < table.GridRows(); ++r)
            EXPECT_EQ(table.TextMatrix(r, 5), QStringLiteral("5.00000E-01")) << r;
    }
    m.SkinConcUnit = 0;  // g/mL
    EXPECT_EQ(Table(0).TextMatrix(2, 2), QStringLiteral("5.00000E-04"));
}

TEST_F(DistributionTest, NodesAndTimesTheProfilesDoNotHoldShowZero)
{
    ModelState& m = Model();
    UseModel(0);
    m.SkinProfileA.Resize(4, 2);  // a profile cut short
    const DistributionModel& table = Table(0);
    EXPECT_EQ(table.TextMatrix(1, 2), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(table.TextMatrix(8, 20), QStringLiteral("0.00000E+00"));
    m.TimePoints.resize(3);
    EXPECT_EQ(table.TextMatrix(0, 10), QString());
}

// A case of the default model with the skin model, condition and clearance of a row, its depths
// each in a unit of its own: the skin 20 mcm (0.002 cm), the dermal depth 0.2 mm (0.02 cm), the
// subcutaneous tissue 0.05 cm.
struct DepthRow {
    qint16 layers;
    qint16 condition;
    qint16 clearance;
    const char* last;  // the last depth shown, in cm
};

constexpr DepthRow kDepthRows[] = {
    {0, 0, 0, "0.02000"},  // 2 layers in vivo, sink: the dermal microcirculation
    {0, 0, 1, "0.05000"},  // 2 layers in vivo, subcutaneous migration: the subcutaneous tissue
    {0, 1, 0, "0.02000"},  // 2 layers in vitro: the whole skin
    {0, 1, 1, "0.02000"},  // in vitro the clearance kept for in vivo counts for nothing
    {1, 0, 0, "0.00200"},  // the one-layer skin ends at its thickness in every condition and
    {1, 0, 1, "0.00200"},  // clearance: its blood uptake and the subcutaneous tissue place no node
    {1, 1, 0, "0.00200"},  // in vitro
    {1, 1, 1, "0.00200"},  // in vitro, the clearance kept for in vivo
};

std::string RowName(const DepthRow& r)
{
    return std::string(r.layers == 0 ? "2 layers" : "1 layer") + (r.condition == 0 ? ", in vivo" : ", in vitro")
           + (r.clearance == 0 ? ", sink" : ", subcutaneous migration");
}

// A case through the engine: written as the program writes the working file, then set up, or
// run and read back, as the engine and the program do.
class DistributionDepthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model() = ModelState{};
        SetModelDefaults(m_case, PrinterPage{});
        m_case.TempModelFile = m_folder.filePath(QStringLiteral("pmsdtemp.txt"));
        m_case.DepthUnit = 0;
    }
    void TearDown() override { Model() = ModelState{}; }

    void Choose(const DepthRow& r)
    {
        ModelChoiceRecord& mc = m_case.ModelChoice;
        mc.SkinLayers = r.layers;
        mc.ModelType = qint16(2 * mc.Formulation + mc.SkinLayers);
        SkinParamsRecord& k = m_case.SkinParams;
        k.Condition = r.condition;
        k.Clearance = r.clearance;
        k.Thickness1 = 20;
        k.Thickness1Unit = 2;
        // The one-layer skin takes the blood up nine tenths down its 0.002 cm.
        k.DermalDepth = r.layers == 1 ? 0.018 : 0.2;
        k.DermalDepthUnit = 1;
        k.SubcutDepth = 0.05;
        k.SubcutDepthUnit = 0;
        ApplyCalcOptions(m_case);
        m_case.LastTimeIndex = qint16(std::trunc(m_case.Schedule.CalcLength * 3600 / m_case.OutputInterval));
    }

    // The engine's set-up of the case as the program writes it; false when it refuses it.
    bool EngineSetUp(pmsd::SimulationState& st)
    {
        EXPECT_TRUE(WriteModelFile(m_case, m_case.TempModelFile, false).ok);
        if (!pmsd::readSimulationInput(m_case.TempModelFile.toStdString(), st.in))
            return false;
        std::string failure;
        const bool ok = pmsd::setUpSimulation(st, &failure);
        EXPECT_TRUE(ok) << failure;
        return ok;
    }

    // Runs the engine on the case and reads the results back into `m_case`.
    bool Run()
    {
        EXPECT_TRUE(WriteModelFile(m_case, m_case.TempModelFile, false).ok);
        pmsd::RunStatistics stats;
        const pmsd::RunOutcome outcome = pmsd::runSimulation(m_folder.path().toStdString(), nullptr, nullptr, &stats);
        EXPECT_EQ(outcome, pmsd::RunOutcome::Finished) << stats.failure;
        qint16 dataType = -1;
        const FileResult read = ReadModelFile(m_case, m_case.TempModelFile, dataType, false);
        EXPECT_TRUE(read.ok) << read.message.toStdString();
        return outcome == pmsd::RunOutcome::Finished && read.ok;
    }

    QTemporaryDir m_folder;
    ModelState m_case;
};

// The depth of every node the table shows is where the engine computes it: node i of the
// first skin layer at ξ = i·h1, of the viable skin at 1 + i·h2 (ξ = x/L); the last depth is
// the bottom of the engine's skin. The print copy carries the same depths.
TEST_F(DistributionDepthTest, EveryDepthShownIsTheEnginesNodeInEveryModelConditionAndClearance)
{
    for (const DepthRow& r : kDepthRows) {
        SCOPED_TRACE(RowName(r));
        Choose(r);
        pmsd::SimulationState st;
        ASSERT_TRUE(EngineSetUp(st));
        DistributionModel table(m_case);
        table.Rebuild(0, 0);
        const int mesh = m_case.MeshCount;
        ASSERT_EQ(table.LastLine(), (r.layers == 0 ? 2 : 1) * (mesh + 1));
        for (int line = 1; line <= table.LastLine(); ++line) {
            const int node = (line - 1) % (mesh + 1);
            const bool viable = line > mesh + 1;
            const double xi = viable ? 1 + node * st.h2 : node * st.h1;
            EXPECT_NEAR(table.TextMatrix(line, 1).toDouble(), xi * st.l, 5e-6) << "line " << line;
        }
        const QString last = table.TextMatrix(table.LastLine(), 1);
        EXPECT_EQ(last, QString::fromLatin1(r.last));
        EXPECT_NEAR(last.toDouble(), st.oneLayer ? st.l : st.h, 5e-6);
        WriteSimulationPrintCopies(m_case, 0);
        EXPECT_EQ(m_case.DistributionTextTable(std::size_t(table.LastLine()), 1), last);
    }
}

// A one-layer skin under a constant surface concentration Cs holds Cs·erfc(x/(2·sqrt(D·t)))
// while the drug has not yet reached its bottom (a semi-infinite skin): after 1 h with D of
// 5E-11 cm2/s it has reached 0.00085 cm of the 0.002 cm. Every row of the table shows that
// value at the depth it names, in every condition and clearance.
TEST_F(DistributionDepthTest, AOneLayerProfileIsTheErfcOfTheDepthsShownBeforeTheDrugReachesTheBottom)
{
    for (const DepthRow& r : kDepthRows) {
        if (r.layers != 1)
            continue;
        SCOPED_TRACE(RowName(r));
        Choose(r);
        m_case.Schedule.CalcLength = 1;
        m_case.SkinParams.Dsc = 5e-11;
        m_case.LastTimeIndex = qint16(std::trunc(3600 / m_case.OutputInterval));
        ASSERT_TRUE(Run());
        const double cs = UnitFactor(UnitKind::Concentration, m_case.SkinParams.SurfaceConcUnit)
                          * m_case.SkinParams.SurfaceConc * SkinConcFactor(m_case.SkinConcUnit);
        DistributionModel table(m_case);
        table.Rebuild(0, 0);
        const int time = m_case.LastTimeIndex;
        ASSERT_EQ(m_case.TimePoints[std::size_t(time)], 1.0);
        const double spread = 2 * std::sqrt(m_case.SkinParams.Dsc * 3600);
        for (int line = 1; line <= table.LastLine(); ++line) {
            const double x = table.TextMatrix(line, 1).toDouble();
            const double c = table.TextMatrix(line, 2 + time).toDouble();
            EXPECT_NEAR(c / cs, std::erfc(x / spread), 0.01) << "at " << x << " cm";
        }
    }
}

}  // namespace
