// Test support: a simulation run of a case written into a fresh working folder per test.
#pragma once

#include "exchange_file.h"
#include "modelfile_fixture.h"

#include "simulation.h"
#include "stopword.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fixture {

/// @brief Writes a case as the working model file, runs the engine on it and reads back
/// the results block the run appended.
class SimulationRun : public ::testing::Test {
protected:
    void SetUp() override { pmsd::engineStopFlag = 0; }

    std::filesystem::path file() const { return m_folder / "pmsdtemp.txt"; }

    std::string fileBytes() const { return exchange::readFile(file()); }

    pmsd::RunOutcome run(const ModelCase& c, pmsd::RunStatistics* stats = nullptr,
                         PmsdProgressCallback progress = nullptr, PmsdTimeStepCallback step = nullptr)
    {
        writeModelFile(file(), c);
        return pmsd::runSimulation(m_folder, progress, step, stats);
    }

    Results simulate(const ModelCase& c, pmsd::RunStatistics* stats = nullptr)
    {
        EXPECT_EQ(run(c, stats), pmsd::RunOutcome::Finished);
        Results r = readResults(file(), c);
        EXPECT_TRUE(r.ok);
        return r;
    }

    exchange::Folder m_work;
    const std::filesystem::path m_folder = m_work.path();
};

/// A one-layer membrane held at the surface concentration for the whole run.
inline ModelCase membrane(int mesh, double hours)
{
    ModelCase c;
    c.skinLayers = 1;
    c.calcLength = hours;
    c.doses = {{0, hours + 100, 20}};
    c.meshCount = mesh;
    return c;
}

}  // namespace fixture
