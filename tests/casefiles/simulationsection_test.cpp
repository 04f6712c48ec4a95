// The simulation section and the results block in the engine's own number form.
#include "simulationsection.h"

#include "casefixtures.h"
#include "modelfile.h"

#include <gtest/gtest.h>

namespace {

// Items as the engine appends them (six significant digits, three-digit
// exponents), with the values they stand for.
struct EngineItem {
    const char* text;
    double value;
};
constexpr EngineItem kEngineItems[] = {
    {"1.23457e-005", 1.23457e-5}, {"1.23457e+006", 1234570.0}, {"48", 48.0},
    {"0.5", 0.5},                 {"0", 0.0},                  {"-2.5e-010", -2.5e-10},
    {"1e-005", 1e-5},             {"100", 100.0},              {"3.33333", 3.33333},
    {"1E+002", 100.0},            {".25", 0.25},
};
constexpr std::size_t kItemCount = std::size(kEngineItems);

} // namespace

TEST(SimulationSection, ReadsResultsBlockInTheEngineForm)
{
    const int hours = 2;
    const int mesh = 10;
    ModelState run = SimulationCase(hours, mesh);
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(run, false, bytes).ok);

    // The engine appends R1..R7 with "\n" line ends after the program's CR LF lines.
    std::size_t next = 0;
    auto line = [&](int items) {
        for (int i = 0; i < items; ++i) {
            bytes += kEngineItems[(next + i) % kItemCount].text;
            bytes += i + 1 < items ? "," : "\n";
        }
        next += std::size_t(items);
    };
    for (int j = 0; j <= hours; ++j) {
        line(9);
        for (int k = 0; k <= mesh; ++k)
            line(7);
    }
    line(7);
    line(7);
    line(2);
    for (int d = 0; d < 3; ++d)
        line(3);
    for (int j = 0; j <= hours; ++j)
        line(3);

    ModelState read = DefaultState();
    qint16 type = 0;
    const FileResult result = ReadModelBytes(read, View(bytes), type, false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    // Walk the block in file order and compare every item.
    std::size_t at = 0;
    auto expect = [&](double actual) {
        EXPECT_EQ(actual, kEngineItems[at % kItemCount].value) << "item " << at;
        ++at;
    };
    const Array2D<double>* profiles[] = {&read.FormulationProfileA, &read.SkinProfileA,
                                         &read.ViableProfileA,      &read.SkinProfileB,
                                         &read.ViableProfileB,      &read.SkinProfileC,
                                         &read.ViableProfileC};
    for (std::size_t j = 0; j <= std::size_t(hours); ++j) {
        for (const std::vector<double>* v :
             {&read.TimePoints, &read.AmountA, &read.BloodConcA, &read.AmountB, &read.BloodConcB,
              &read.AmountC, &read.BloodConcC, &read.EffectSiteConc, &read.EffectValues})
            expect((*v)[j]);
        for (std::size_t k = 0; k <= std::size_t(mesh); ++k)
            for (const Array2D<double>* p : profiles)
                expect((*p)(k, j));
    }
    const ResultMaximaRecord& r = read.ResultMaxima;
    for (double v : {r.Time, r.AmountA, r.BloodConcA, r.AmountB, r.BloodConcB, r.AmountC,
                     r.BloodConcC, r.FormulationConcA, r.SkinConcA, r.ViableConcA, r.SkinConcB,
                     r.ViableConcB, r.SkinConcC, r.ViableConcC, r.EffectSiteConc, r.Effect})
        expect(v);
    for (int d = 0; d < 3; ++d) {
        expect(read.TmaxValues[d]);
        expect(read.CmaxValues[d]);
        expect(read.AucTotalValues[d]);
    }
    for (std::size_t j = 0; j <= std::size_t(hours); ++j) {
        expect(read.CumAucA[j]);
        expect(read.CumAucB[j]);
        expect(read.CumAucC[j]);
    }
    EXPECT_EQ(at, next);
    // The two nodes beyond the mesh are not in the file and stay 0.
    EXPECT_EQ(read.SkinProfileA.Extent0(), std::size_t(mesh) + 3);
    EXPECT_EQ(read.SkinProfileA(std::size_t(mesh) + 2, 1), 0.0);
}

TEST(SimulationSection, KeepsTheProfilesMeshWhenTheOptionChangedAfterTheRun)
{
    // A run on mesh 20, then the mesh option set to 50: the block must still read
    // back whole, with the profiles of the run.
    ModelState s = SimulationCase(3, 20);
    s.MeshCount = 50;
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(s, true, bytes).ok);
    ModelState read = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
    EXPECT_EQ(read.MeshCount, 20);
    EXPECT_EQ(read.SkinProfileA, SimulationCase(3, 20).SkinProfileA);
}

TEST(SimulationSection, SizesScheduleAndRatiosFromTheirCounts)
{
    struct Row {
        qint16 doses;
        qint16 ratioCount;
    };
    for (const Row row : {Row{1, 0}, Row{3, 48}, Row{7, 2}}) {
        SCOPED_TRACE(row.doses);
        ModelState s = SimulationCase(1, 10);
        s.Schedule.DoseCount = row.doses;
        s.SkinParams.SurfaceConcCount = row.ratioCount;
        QByteArray bytes;
        ASSERT_TRUE(BuildModelFile(s, true, bytes).ok);
        // The writer re-dimensions the arrays to what it writes, keeping values.
        EXPECT_EQ(s.Schedule.ApplyTime.size(), std::size_t(row.doses));
        EXPECT_EQ(s.SkinParams.SurfaceConcRatio.size(), std::size_t(row.ratioCount) + 1);
        ModelState read = DefaultState();
        qint16 type = 0;
        ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
        EXPECT_EQ(read.Schedule.ApplyTime, s.Schedule.ApplyTime);
        EXPECT_EQ(read.Schedule.Size, s.Schedule.Size);
        EXPECT_EQ(read.SkinParams.SurfaceConcRatio, s.SkinParams.SurfaceConcRatio);
    }
}
