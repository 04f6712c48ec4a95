// The simulation section of a working model file, read and converted to engine units.
#include "modelfile_fixture.h"
#include "siminput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

TEST(SimulationInput, ValuesInEveryUnitAreReadInEngineUnits)
{
    // Each value written in its own unit: mm, mcm, g/mL, mg/mL, L, 1/h, 1/min, min.
    fixture::ModelCase c;
    c.matrixThickness = 0.5;  // mm
    c.thickness1 = 20;        // mcm
    c.dermalDepth = 0.2;      // mm
    c.subcutDepth = 500;      // mcm
    c.lengthUnits = {1, 2, 1, 2};
    c.initialConc = 0.02;     // g/mL
    c.solubility = 3;         // mg/mL
    c.surfaceConc = 0.01;     // g/mL
    c.initialSkinConc = 0.5;  // mg/mL
    c.concUnits = {0, 1, 0, 1};
    c.body[0] = {2, 3, 4, 36, 72, 108, 144, 180};    // L; 1/h
    c.body[1] = {5, 6, 7, 0.6, 1.2, 1.8, 2.4, 3.0};  // L; 1/min (B and C)
    c.body[2] = {8, 9, 10, 6, 12, 18, 24, 30};
    c.volumeUnits = {0, 0};
    c.rateUnits = {0, 1};
    c.timeUnit = 1;  // minutes
    c.doses = {{0, 600, 20}, {720, 1440, 10}};
    c.iontoTime = {30, 2, 90};
    c.iontoUnits = {1, 0, 1};
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pmsd_units_" + std::to_string(::getpid()) + ".txt");
    fixture::writeModelFile(path, c);
    pmsd::SimulationInput in;
    const bool read = pmsd::readSimulationInput(path, in);
    std::filesystem::remove(path);
    ASSERT_TRUE(read);

    EXPECT_DOUBLE_EQ(in.matrixThickness, 0.05);
    EXPECT_DOUBLE_EQ(in.thickness1, 0.002);
    EXPECT_DOUBLE_EQ(in.dermalDepth, 0.02);
    EXPECT_DOUBLE_EQ(in.subcutDepth, 0.05);
    EXPECT_DOUBLE_EQ(in.initialConc, 20000);
    EXPECT_DOUBLE_EQ(in.solubility, 3000);
    EXPECT_DOUBLE_EQ(in.surfaceConc, 10000);
    EXPECT_DOUBLE_EQ(in.initialSkinConc, 500);
    const double expected[3][8] = {
        {2000, 3000, 4000, 0.01, 0.02, 0.03, 0.04, 0.05},
        {5000, 6000, 7000, 0.01, 0.02, 0.03, 0.04, 0.05},
        {8000, 9000, 10000, 0.1, 0.2, 0.3, 0.4, 0.5},
    };
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const pmsd::CompartmentParams& p = in.compartments[static_cast<std::size_t>(d)];
        const double got[8] = {p.v1, p.v2, p.v3, p.k10, p.k12, p.k21, p.k13, p.k31};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(got[i], expected[d][i], 1e-12 * expected[d][i]) << i;
    }
    // Periods from the applying times in hours: 48 h and 48 − 12 h.
    ASSERT_EQ(in.doses.size(), 2u);
    EXPECT_DOUBLE_EQ(in.doses[1].applyTime, 12);
    EXPECT_DOUBLE_EQ(in.doses[1].removeTime, 24);
    EXPECT_DOUBLE_EQ(in.doses[0].removeTime, 10);
    EXPECT_EQ(in.periodLength, (std::vector<double>{48, 36}));
    EXPECT_DOUBLE_EQ(in.iontoTime[0], 0.5);
    EXPECT_DOUBLE_EQ(in.iontoTime[1], 2);
    EXPECT_DOUBLE_EQ(in.iontoTime[2], 1.5);
}

}  // namespace
