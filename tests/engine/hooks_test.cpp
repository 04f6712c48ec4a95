#include "hooks.h"
#include "workfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(WorkFolder, ExportWorkRunsWithTheFolderAndSwallowsErrors)
{
    static std::filesystem::path seen;
    EXPECT_TRUE(pmsd::runInWorkFolder([](const std::filesystem::path& folder) { seen = folder; }));
    EXPECT_EQ(seen.filename(), "ps6tmp");
    EXPECT_FALSE(pmsd::runInWorkFolder([](const std::filesystem::path&) { throw 1; }));
}

}  // namespace
