// The analysis exports end to end: a host beside libpmsd600.so in a fresh folder calls each
// export by name on an exchange file in its own "ps6tmp".
#include "exchange_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using exchange::Line;

namespace {

class AnalysisExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path()
                   / (std::string("pmsd_analysis_host_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "ps6tmp");
        std::filesystem::copy_file(ANALYSIS_HOST_PATH, m_folder / "analysis_host");
        std::filesystem::copy_file(ENGINE_LIBRARY_PATH, m_folder / "libpmsd600.so");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path file(const std::string& name) const { return m_folder / "ps6tmp" / name; }

    // Runs the export; true when the host bound and called it.
    bool call(const std::string& arguments) const
    {
        const std::string command = (m_folder / "analysis_host").string() + " " + arguments;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return false;
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        const int status = pclose(pipe);
        return read && status == 0 && std::string(line).rfind("called ", 0) == 0;
    }

    // Writes the exchange file, calls the export and returns what it appended.
    std::vector<std::string> run(const std::string& name, const std::vector<Line>& lines, const std::string& arguments)
    {
        exchange::writeFile(file(name), lines);
        EXPECT_TRUE(call(arguments));
        return exchange::linesAfter(file(name), lines.size());
    }

    std::filesystem::path m_folder;
};

TEST_F(AnalysisExportTest, CumulativeAuc)
{
    const auto appended = run("pkauc.txt", {Line(2), Line(0.0, 0.0), Line(1.0, 10.0), Line(2.0, 5.0)}, "dllPKAUC");
    // Cumulative areas carry every digit: 5 + 5 / ln 2 for the falling segment.
    ASSERT_EQ(appended.size(), 3u);
    EXPECT_EQ(appended[0], "0");
    EXPECT_EQ(appended[1], "5");
    EXPECT_TRUE(exchange::nearRelative(std::stod(appended[2]), 5 + 5 / std::numbers::ln2, 1e-15)) << appended[2];
}

TEST_F(AnalysisExportTest, SteadyStateRegressionByMode)
{
    std::vector<Line> lines{Line(2, 0, 5, 3), Line(0.002, 0.1)};
    for (int i = 0; i <= 5; ++i)
        lines.emplace_back(1.0 * i, 3.6 * (i - 1));
    const auto intact = run("skinperm1.txt", lines, "dllQLINREG 0");
    EXPECT_EQ(intact,
              (std::vector<std::string>{"4", "3.6,-3.6,1,1", "3.6,-3.6,1,1", "3.6,-3.6,1,1", "3.6,-3.6,1,1", "0,3"}));
    const auto stripped = run("skinperm2.txt", lines, "dllQLINREG -1");
    EXPECT_EQ(stripped, intact);
}

TEST_F(AnalysisExportTest, DiffusionPartitionSolubility)
{
    const std::vector<Line> lines{Line(1), Line(0.002, 0.1), Line(3.6, 1.0, 0.0, 0.0), Line(300.0, 2.5, 0.01, 1.0)};
    EXPECT_EQ(run("invitro.txt", lines, "dllDKCs"), std::vector<std::string>{"1.85185e-010,0,0,10800"});
}

TEST_F(AnalysisExportTest, DeconvolutionGridAndRefusal)
{
    std::vector<Line> lines{Line(3, 1), Line(0.0, 0.0), Line(2.0, 1.0), Line(8.0, 0.8), Line(24.0, 0.2)};
    for (double p : {4.0, 1.0, 2.0, 0.3, 0.0, 0.0, 1.0, 2.0})
        lines.emplace_back(p);
    const auto appended = run("deconv.txt", lines, "dllDECNV");
    ASSERT_EQ(appended.size(), 74u);
    EXPECT_EQ(appended[0], "73");
    EXPECT_EQ(appended[1], "0,6,0,0");

    lines[4] = Line(0.9, 0.2);  // a last time below 1 h forms no grid
    EXPECT_EQ(run("deconv.txt", lines, "dllDECNV"), (std::vector<std::string>{"0", "0,0,0,0"}));
}

TEST_F(AnalysisExportTest, SurfaceProfile)
{
    const auto appended =
        run("skinperm3.txt",
            {Line(4), Line(0.0, 0.0), Line(1.0, 10.0), Line(2.0, 20.0), Line(3.0, 25.0), Line(4.0, 27.5)}, "dllIVCs");
    ASSERT_EQ(appended.size(), 26u);
    EXPECT_EQ(appended[0], "24");
    EXPECT_EQ(appended[6], "0.833333,1");
    EXPECT_EQ(appended[7], "1,0.965936");
    EXPECT_EQ(appended[25], "4,0.225313");
}

// A one-compartment bolus fit of exact data: nine parameter lines, the rows, the curve, the
// summary and the flag.
TEST_F(AnalysisExportTest, CurveFit)
{
    std::vector<Line> lines{Line(1), Line(1, 5, 1), Line(10000.0, 1, 0.0, 0, 100.0, 0)};
    for (int i = 1; i <= 6; ++i)
        lines.emplace_back(1.0 * i, 0.5 * std::exp(-0.3 * i));
    const auto appended = run("curvefit.txt", lines, "dllCFIT");
    ASSERT_EQ(appended.size(), 9u + 6u + 51u + 2u);
    EXPECT_EQ(appended[0], "0.5,20000");
    EXPECT_EQ(appended[1], "0.3,0");
    EXPECT_EQ(appended[2], "0,0");
    EXPECT_EQ(appended[3], "0,8.33333e-005");  // K10 = 0.3 1/h in 1/s
    const auto first = exchange::numbers(appended[9]);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], 0.370409);
    EXPECT_LT(std::fabs(first[1]), 1e-6);
    // A bolus curve is highest at time 0, where it is A.
    const auto summary = exchange::numbers(appended[appended.size() - 2]);
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[2], 0.5);
    EXPECT_EQ(appended.back(), "0");
}

TEST_F(AnalysisExportTest, MissingFilesAreNotCreated)
{
    for (const char* call : {"dllPKAUC", "dllDKCs", "dllDECNV", "dllIVCs", "dllCFIT", "dllQLINREG 0"})
        EXPECT_TRUE(this->call(call)) << call;
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / "ps6tmp"));
}

// In a program folder that other users may change, one of them can put a link to any folder at
// the path of "ps6tmp": no export appends to a file of the folder it names.
TEST_F(AnalysisExportTest, NoExportWritesThroughALinkInPlaceOfTheWorkingFolder)
{
    const std::filesystem::path elsewhere = m_folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::remove(m_folder / "ps6tmp");
    std::filesystem::create_directory_symlink(elsewhere, m_folder / "ps6tmp");
    const std::vector<Line> auc{Line(2), Line(0.0, 0.0), Line(1.0, 10.0), Line(2.0, 5.0)};
    const std::pair<const char*, const char*> calls[] = {
        {"dllPKAUC", "pkauc.txt"}, {"dllQLINREG 0", "skinperm1.txt"}, {"dllCFIT", "curvefit.txt"}};
    for (const auto& [call, name] : calls) {
        SCOPED_TRACE(call);
        exchange::writeFile(elsewhere / name, auc);
        EXPECT_TRUE(this->call(call));
        EXPECT_TRUE(exchange::linesAfter(elsewhere / name, auc.size()).empty());
    }
}

}  // namespace
