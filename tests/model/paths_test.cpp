#include "paths.h"

#include "modelstate.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char16_t* in;
    const char16_t* out;
};

TEST(AddTrailingBackslash, EndsInOneSeparator)
{
    const Row rows[] = {
        {u"/opt/permsim", u"/opt/permsim/"},
        {u"/opt/permsim/", u"/opt/permsim/"},
        {u"/", u"/"},
        {u"", u"/"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AddTrailingBackslash(QString::fromUtf16(r.in)), QString::fromUtf16(r.out));
}

TEST(StripTxtExtension, RemovesOnlyATrailingTxt)
{
    const Row rows[] = {
        {u"PMSD012.txt", u"PMSD012"},
        {u"data.txt.bak", u"data.txt.bak"},
        {u"a.txt.txt", u"a.txt"},
        {u"PMSD012", u"PMSD012"},
        {u"notes.TXT", u"notes.TXT"},
        {u".txt", u""},
        {u"txt", u"txt"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StripTxtExtension(QString::fromUtf16(r.in)), QString::fromUtf16(r.out));
}

TEST(MakeTabFilePaths, CaseFilesInTheTemporaryFolder)
{
    ModelState state;
    state.TempFolder = QStringLiteral("/opt/permsim/ps6tmp");
    state.TabCaseFileName = QStringLiteral("PMSD001.txt");
    const TabFilePaths paths = MakeTabFilePaths(state, QStringLiteral("PMSD007"));
    EXPECT_EQ(paths.ModelPath, "/opt/permsim/ps6tmp/PMSD007.txt");
    EXPECT_EQ(paths.GraphPath, "/opt/permsim/ps6tmp/PMSD007G.txt");
    EXPECT_EQ(state.TabCaseFileName, "PMSD007.txt");
}

}  // namespace
