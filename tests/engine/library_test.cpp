// The library surface end to end: a host process beside libpmsd600.so in a fresh folder,
// with its own "ps6tmp", as the program runs it.
#include "modelfile_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct HostReport {
    int exports = -1, result = -1, percent = -1;
    long progress = -1, steps = -1, pumps = -1, messages = -1;
    std::string said;  // the engine's last message
};

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path()
                   / (std::string("pmsd_host_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "ps6tmp");
        std::filesystem::copy_file(ENGINE_HOST_PATH, m_folder / "engine_host");
        std::filesystem::copy_file(ENGINE_LIBRARY_PATH, m_folder / "libpmsd600.so");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path workFile() const { return m_folder / "ps6tmp" / "pmsdtemp.txt"; }

    std::string workBytes() const
    {
        std::ifstream in(workFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    HostReport runHost(const std::string& arguments = "")
    {
        HostReport r;
        const std::string command = (m_folder / "engine_host").string() + " " + arguments;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        pclose(pipe);
        if (!read)
            return r;
        std::istringstream in(line);
        std::string word;
        in >> word >> r.exports >> word >> r.result >> word >> r.progress >> word >> r.percent >> word >> r.steps
            >> word >> r.pumps >> word >> r.messages >> word;
        std::getline(in >> std::ws, r.said);
        return r;
    }

    std::filesystem::path m_folder;
};

TEST_F(LibraryTest, HostRunsASimulationThroughTheExports)
{
    const fixture::ModelCase c;  // the program's default case: 48 h, output every hour
    fixture::writeModelFile(workFile(), c);
    const HostReport r = runHost();
    EXPECT_EQ(r.exports, 8);
    EXPECT_EQ(r.result, 0);
    // 600 sub-steps of 6 s per hour (one more when rounding leaves t at 48 h): two progress
    // reports and one pump per sub-step, the time step once per hour.
    EXPECT_GE(r.pumps, 48 * 600);
    EXPECT_LE(r.pumps, 48 * 600 + 1);
    EXPECT_EQ(r.progress, 2 * r.pumps);
    EXPECT_EQ(r.percent, 100);
    EXPECT_EQ(r.steps, 48);
    EXPECT_EQ(r.messages, 0);
    const fixture::Results results = fixture::readResults(workFile(), c);
    ASSERT_TRUE(results.ok);
    EXPECT_GT(results.amountA(48), 0.0);
    EXPECT_GT(results.peaks[0][1], 0.0);  // Cmax of drug A
}

TEST_F(LibraryTest, StopFromAWindowMessageAppendsNothing)
{
    const fixture::ModelCase c;
    fixture::writeModelFile(workFile(), c);
    const HostReport r = runHost("1000");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.pumps, 1000);
    EXPECT_EQ(r.progress, 2 * 1000 - 1);
    EXPECT_EQ(workBytes(), fixture::modelFileText(c));
}

TEST_F(LibraryTest, AFailedRunSaysWhyThroughTheMessageHook)
{
    fixture::ModelCase c;
    c.metabolism = 1;
    c.kinetics = 1;
    c.rateAB = 1e-5;
    c.metaboliteDsc[0] = 1e-3;  // no step suits drug B
    fixture::writeModelFile(workFile(), c);
    const HostReport r = runHost();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.messages, 1);
    EXPECT_NE(r.said.find("drug B in the stratum corneum"), std::string::npos) << r.said;
    EXPECT_EQ(workBytes(), fixture::modelFileText(c));
}

TEST_F(LibraryTest, MissingWorkingFileFailsWithoutCreatingIt)
{
    const HostReport r = runHost();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.pumps, 0);
    EXPECT_FALSE(std::filesystem::exists(workFile()));
}

// In a program folder that other users may change, one of them can put a link to any folder at
// the path of "ps6tmp": the run says that its folder cannot be found and appends nothing to the
// working model file of the folder the link names.
TEST_F(LibraryTest, ALinkInPlaceOfTheWorkingFolderIsNotRunIn)
{
    const std::filesystem::path elsewhere = m_folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::remove(m_folder / "ps6tmp");
    std::filesystem::create_directory_symlink(elsewhere, m_folder / "ps6tmp");
    const fixture::ModelCase c;
    fixture::writeModelFile(workFile(), c);
    const HostReport r = runHost();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.pumps, 0);
    EXPECT_EQ(r.messages, 1);
    EXPECT_NE(r.said.find("ps6tmp cannot be found."), std::string::npos) << r.said;
    EXPECT_EQ(workBytes(), fixture::modelFileText(c));
}

}  // namespace
