#include "invitro.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using exchange::Line;
using exchange::nearRelative;

namespace {

std::vector<Line> inVitroFile(int mode, double h, double whole, double j1, double lag1, double j2, double lag2)
{
    return {Line(mode), Line(h, whole), Line(j1, lag1, j2, lag2), Line(300.0, 2.5, 0.01, 1.0)};
}

std::string appendedLine(const exchange::Folder& folder, const std::vector<Line>& lines)
{
    const auto appended = folder.linesAfter("invitro.txt", lines.size());
    return appended.size() == 1 ? appended.front() : std::string("<" + std::to_string(appended.size()) + " lines>");
}

// The examples worked by hand: one layer h = 0.002, J = 3.6, lag 1 (D = h^2 / (6 lag));
// two layers with r = 0.5, q = 0.25, l = 0.5.
TEST(InVitroParametersFile, HandWorkedExamples)
{
    struct Row {
        int mode;
        double values[6];
        const char* line;
    };
    const Row rows[] = {
        {1, {0.002, 0.1, 3.6, 1, 0, 0}, "1.85185e-010,0,0,10800"},
        {0, {0.002, 0.1, 1, 2, 2, 0.5}, "3.7037e-010,8.89259e-007,49,3000"},
        {2, {0.002, 0.1, 1, 2, 2, 0.5}, "0,0,0,0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        exchange::Folder folder;
        const auto lines = inVitroFile(row.mode, row.values[0], row.values[1], row.values[2], row.values[3],
                                       row.values[4], row.values[5]);
        folder.write("invitro.txt", lines);
        ASSERT_TRUE(pmsd::runDiffusionPartitionSolubility(folder.path()));
        EXPECT_EQ(appendedLine(folder, lines), row.line);
    }
}

// Forward model of a two-layer laminate (stratum corneum h, Dsc, partition Ksc/vs over the
// viable skin; viable skin H - h, Dvs; surface concentration Cs), from the small-s expansion
// of its Laplace-domain flux: J1 = Cs / (h/Dsc + K (H-h)/Dvs) and
// lag1 = [K r2 (a1/2 + a2/6) + r1 (a1/6 + a2/2)] / (r1 + K r2) with r = l/D, a = l^2/D;
// stripped skin alone: J2 = (Cs/K) Dvs / (H-h), lag2 = (H-h)^2 / (6 Dvs).
TEST(InVitroParametersFile, LaminateDataGiveBackTheirParameters)
{
    struct Laminate {
        double h, whole, dsc, dvs, k, cs;  // cm, cm, cm2/s, cm2/s, -, mcg/mL
    };
    const Laminate laminates[] = {
        {0.002, 0.1, 8.3e-11, 5.6e-8, 30, 1000},
        {0.0015, 0.05, 2.0e-10, 1.0e-7, 4.5, 250},
        {0.002, 0.2, 1.0e-9, 3.0e-7, 120, 12.5},
    };
    for (const Laminate& m : laminates) {
        SCOPED_TRACE(m.dsc);
        const double dscH = m.dsc * 3600;  // cm2/h, so that times come out in hours
        const double dvsH = m.dvs * 3600;
        const double viable = m.whole - m.h;
        const double r1 = m.h / dscH;
        const double r2 = viable / dvsH;
        const double a1 = m.h * m.h / dscH;
        const double a2 = viable * viable / dvsH;
        const double j1 = m.cs / (r1 + m.k * r2);
        const double lag1 = (m.k * r2 * (a1 / 2 + a2 / 6) + r1 * (a1 / 6 + a2 / 2)) / (r1 + m.k * r2);
        const double j2 = m.cs / m.k / r2;
        const double lag2 = a2 / 6;

        exchange::Folder folder;
        const auto lines = inVitroFile(0, m.h, m.whole, j1, lag1, j2, lag2);
        folder.write("invitro.txt", lines);
        ASSERT_TRUE(pmsd::runDiffusionPartitionSolubility(folder.path()));
        const auto values = exchange::numbers(appendedLine(folder, lines));
        ASSERT_EQ(values.size(), 4u);
        EXPECT_TRUE(nearRelative(values[0], m.dsc, 5e-6));
        EXPECT_TRUE(nearRelative(values[1], m.dvs, 5e-6));
        EXPECT_TRUE(nearRelative(values[2], m.k, 5e-6));
        EXPECT_TRUE(nearRelative(values[3], m.cs, 5e-6));
    }
}

TEST(InVitroParameters, InputsWithoutAFiniteResultCannotBeAnalysed)
{
    struct Row {
        const char* why;
        pmsd::InVitroInput input;
    };
    const Row rows[] = {
        {"equal fluxes", {0, 0.002, 0.1, 2, 2, 2, 0.5}},
        {"intact flux above stripped", {0, 0.002, 0.1, 3, 2, 2, 0.5}},
        {"zero intact lag", {0, 0.002, 0.1, 1, 0, 2, 0.5}},
        {"zero stripped lag", {0, 0.002, 0.1, 1, 2, 2, 0}},
        {"whole skin as thin as its stratum corneum", {0, 0.002, 0.002, 1, 2, 2, 0.5}},
        {"whole skin thinner", {0, 0.002, 0.001, 1, 2, 2, 0.5}},
        {"zero thickness", {0, 0, 0.1, 1, 2, 2, 0.5}},
        {"l = 1 - 3q + 2rq = 0", {0, 0.002, 0.1, 1, 1, 2, 0.5}},
        {"one layer, zero lag", {1, 0.002, 0.1, 3.6, 0, 0, 0}},
        {"one layer, zero thickness", {1, 0, 0.1, 3.6, 1, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const pmsd::InVitroResult r = pmsd::computeDiffusionPartitionSolubility(row.input);
        EXPECT_EQ(r.dsc, 0);
        EXPECT_EQ(r.dvs, 0);
        EXPECT_EQ(r.kscvs, 0);
        EXPECT_EQ(r.cs, 0);
    }
}

TEST(InVitroParametersFile, ShortFileAppendsNothing)
{
    exchange::Folder folder;
    const std::vector<Line> lines{Line(0), Line(0.002, 0.1), Line(1.0, 2.0)};
    folder.write("invitro.txt", lines);
    EXPECT_FALSE(pmsd::runDiffusionPartitionSolubility(folder.path()));
    EXPECT_TRUE(folder.linesAfter("invitro.txt", lines.size()).empty());
}

}  // namespace
