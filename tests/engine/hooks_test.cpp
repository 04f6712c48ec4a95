#include "hooks.h"
#include "workfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string g_text;
std::string g_caption;
int g_pumps = 0;

void recordMessage(const char* text, const char* caption)
{
    g_text = text;
    g_caption = caption;
}

void countPump() { ++g_pumps; }

TEST(Hooks, WithoutAHostTheHooksDoNothing)
{
    // This test executable exports no hooks, so the engine found none.
    const pmsd::Hooks found = pmsd::currentHooks();
    EXPECT_EQ(found.message, nullptr);
    EXPECT_EQ(found.pump, nullptr);
    pmsd::showMessage("ignored");
    pmsd::pumpMessages();
}

TEST(Hooks, InstalledHooksReceiveTheCalls)
{
    const pmsd::Hooks previous = pmsd::currentHooks();
    pmsd::installHooks({recordMessage, countPump});
    g_pumps = 0;
    pmsd::showMessage(" cannot be found.");
    pmsd::pumpMessages();
    pmsd::pumpMessages();
    pmsd::installHooks(previous);
    EXPECT_EQ(g_text, " cannot be found.");
    EXPECT_EQ(g_caption, "PERM-SIM");
    EXPECT_EQ(g_pumps, 2);
}

TEST(WorkFolder, Ps6tmpBesideTheHostExecutable)
{
    std::filesystem::path folder;
    ASSERT_TRUE(pmsd::findWorkFolder(folder));
    EXPECT_EQ(folder, std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ps6tmp");
}

// A fresh folder of the test's own with a "ps6tmp" folder and, beside it, a folder "elsewhere"
// holding a file of somebody else's.
class HeldFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path()
                 / (std::string("pmsd_folder_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(work());
        std::filesystem::create_directories(elsewhere());
        std::ofstream(elsewhere() / "keep.txt") << "not the program's";
        m_previous = pmsd::currentHooks();
        pmsd::installHooks({recordMessage, countPump});
        g_text.clear();
    }
    void TearDown() override
    {
        pmsd::installHooks(m_previous);
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path work() const { return m_root / "ps6tmp"; }
    std::filesystem::path elsewhere() const { return m_root / "elsewhere"; }
    std::vector<std::string> elsewhereNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(elsewhere()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_root;
    pmsd::Hooks m_previous;
};

TEST_F(HeldFolderTest, ExportWorkRunsInTheFolderHeldAndSwallowsErrors)
{
    static std::filesystem::path seen;
    EXPECT_TRUE(pmsd::runInFolder(work(), [](const std::filesystem::path& folder) {
        seen = folder;
        std::ofstream(folder / "pkauc.txt") << "1\n";
    }));
    EXPECT_TRUE(std::filesystem::exists(work() / "pkauc.txt"));
    EXPECT_FALSE(pmsd::runInFolder(work(), [](const std::filesystem::path&) { throw 1; }));
    EXPECT_TRUE(g_text.empty());
}

// The folder's files are reached through the folder opened, even when a link to another folder
// is put at its path while an export works in it.
TEST_F(HeldFolderTest, FilesAreReachedThroughTheFolderOpened)
{
    const pmsd::HeldFolder held(work());
    ASSERT_TRUE(held.ok());
    std::filesystem::rename(work(), m_root / "ps6tmp.moved");
    std::filesystem::create_directory_symlink(elsewhere(), work());
    std::ofstream(held.path() / "pmsdtemp.txt") << "results";
    EXPECT_TRUE(std::filesystem::exists(m_root / "ps6tmp.moved" / "pmsdtemp.txt"));
    EXPECT_EQ(elsewhereNames(), std::vector<std::string>{"keep.txt"});
}

// A link, or a folder another user put at the path, is not the working folder: the export says
// that the folder cannot be found and writes nothing.
TEST_F(HeldFolderTest, ALinkOrAnotherUsersFolderIsRefused)
{
    std::filesystem::remove(work());
    std::filesystem::create_directory_symlink(elsewhere(), work());
    static bool ran = false;
    EXPECT_FALSE(pmsd::runInFolder(work(), [](const std::filesystem::path&) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(g_text, work().string() + " cannot be found.");
    EXPECT_EQ(elsewhereNames(), std::vector<std::string>{"keep.txt"});

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder of another user";
    std::filesystem::remove(work());
    std::filesystem::create_directory(work());
    // No account need exist for a folder to belong to a user.
    ASSERT_EQ(::chown(work().c_str(), 65533, 65533), 0);
    EXPECT_FALSE(pmsd::HeldFolder(work()).ok());
}

}  // namespace
