// What the format dialogs edit, without the dialogs: scale number patterns, the caption and
// layer elements of each graph kind and layout, and the series styles of the open cases as
// their graph settings files hold them.
#include "formatrecords.h"

#include "graphsettings.h"
#include "paths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FormatRecords, CaptionsFollowTheAxisChoicesOfThePharmacodynamicsGraphOnly)
{
    // Each layer, drug and axis choice is set away from 0, so any kind that followed one of them
    // would show a nonzero element; only kind 3 follows the two axis choices.
    ModelState s;
    s.PdGraphXChoice = 1;
    s.PdGraphYChoice = 1;
    s.ProfileLayerChoice = 2;
    s.ProfileDrugChoice = 1;
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        const CaptionElements e = CaptionElementsOf(s, kind);
        // The skin profile graph draws element 0 whatever layer or drug is chosen.
        EXPECT_EQ(e.X, kind == 3 ? 1 : 0) << kind;
        EXPECT_EQ(e.Y, kind == 3 ? 1 : 0) << kind;
    }
    // Changing X alone moves only X, so the two axis choices are read separately.
    s.PdGraphXChoice = 2;
    EXPECT_EQ(CaptionElementsOf(s, 3).X, 2);
}

TEST(FormatRecords, LayerBoxesAndTabsFollowTheLayersOfTheModel)
{
    struct Row {
        int layout;
        std::array<int, 3> captions;
        std::array<int, 3> lines;
    };
    // A -1 fills the slots a layout has no layer for. Caption and line-tab elements can differ for
    // the same layer: layouts 9 to 11 pair caption element 3 with tab element 2.
    const Row rows[] = {
        {0, {1, 2, -1}, {1, 2, -1}},   {1, {1, 2, -1}, {1, 2, -1}},  {2, {1, 2, -1}, {1, 2, -1}},
        {3, {3, -1, -1}, {2, -1, -1}}, {4, {0, 1, 2}, {0, 1, 2}},    {8, {0, 1, 2}, {0, 1, 2}},
        {9, {0, 3, -1}, {0, 2, -1}},   {10, {0, 3, -1}, {0, 2, -1}}, {11, {0, 3, -1}, {0, 2, -1}},
    };
    for (const Row& r : rows) {
        // The arrays are compared whole, so the trailing -1 slots are checked too.
        EXPECT_EQ(LayerCaptionElements(r.layout), r.captions) << r.layout;
        EXPECT_EQ(SkinLineTabElements(r.layout), r.lines) << r.layout;
    }
}

class CaseStylesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        state.TempFolder = folder.path();
        state.CaseCount = 2;
        // Slot 0 of CaseNames stays empty, and the two cases sit at 1 and 2 to match CaseCount.
        state.CaseNames = {QString(), QStringLiteral("PMSD001"), QStringLiteral("PMSD002")};
    }
    // Writes the graph settings file of case `caption` with series A (and B when `withB`)
    // shown in kind 1, named after the case, and note lines.
    void WriteCase(const QString& caption, int serial, bool withB)
    {
        ModelState c;
        for (int k = 0; k < kGraphKindCount; ++k) {
            // The hundreds digit gives the series and the unit digit the case, so case 2's series
            // B has id 2002.
            c.SeriesStyleA[std::size_t(k)].SeriesId = qint16(1000 + serial);
            c.SeriesStyleB[std::size_t(k)].SeriesId = qint16(2000 + serial);
            c.SeriesStyleC[std::size_t(k)].SeriesId = qint16(3000 + serial);
            c.GraphNote[std::size_t(k)].Text[0] = caption + QStringLiteral(" note");
        }
        c.SeriesStyleA[1].Visible = 1;
        c.SeriesStyleA[1].Text[0] = caption;
        // Case 0 keeps this colour, which shows later that an edit made through one case's entry
        // leaves the other case alone.
        c.SeriesStyleA[1].LineColor = 0xFF;
        c.SeriesStyleB[1].Visible = withB ? 1 : 0;
        c.SeriesStyleB[1].Text[0] = caption + QStringLiteral("B");
        ASSERT_TRUE(WriteGraphSettingsFile(Path(caption), c));
    }
    QString Path(const QString& caption)
    {
        // The path depends only on the folder and the caption, so it matches the file that the
        // fixture state reads.
        ModelState scratch;
        scratch.TempFolder = folder.path();
        return MakeTabFilePaths(scratch, caption).GraphPath;
    }

    QTemporaryDir folder;
    ModelState state;
};

TEST_F(CaseStylesTest, TheListHoldsTheShownSeriesCaseByCase)
{
    WriteCase(QStringLiteral("PMSD001"), 1, false);
    WriteCase(QStringLiteral("PMSD002"), 2, true);
    std::vector<CaseSeriesStyles> cases = ReadCaseSeriesStyles(state);
    ASSERT_EQ(cases.size(), 2u);
    const std::vector<SeriesEntry> entries = ShownSeries(cases, 1);
    // Entries run case by case, with A before B within a case: case 1 A, then case 2 A and B.
    ASSERT_EQ(entries.size(), 3u);
    const std::pair<const char*, qint16> expected[3] = {{"PMSD001", 1001}, {"PMSD002", 1002}, {"PMSD002B", 2002}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].Name, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(entries[i].SeriesId, expected[i].second);
    }
    // Case is the 0-based index into `cases`, not the 1-based serial.
    EXPECT_EQ(entries[2].Case, 1);
    EXPECT_EQ(entries[2].Category, 2);
    // Only kind 1 has Visible set, so kind 0 lists nothing.
    EXPECT_TRUE(ShownSeries(cases, 0).empty());
    // SeriesRecord returns a reference into `cases`, so the assignment writes into the stored
    // style.
    SeriesRecord(cases, entries[1], 1).LineColor = 0xFF0000;
    EXPECT_EQ(cases[1].SeriesA[1].LineColor, 0xFF0000);
    EXPECT_EQ(cases[0].SeriesA[1].LineColor, 0xFF);
}

TEST_F(CaseStylesTest, ACaseWhoseFileCannotBeReadIsLeftAlone)
{
    // No file is written for PMSD001, so reading it fails.
    WriteCase(QStringLiteral("PMSD002"), 2, false);
    const std::vector<CaseSeriesStyles> cases = ReadCaseSeriesStyles(state);
    // The unreadable case still holds its slot, so indices stay aligned with the case names.
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_FALSE(cases[0].Readable);
    EXPECT_TRUE(cases[1].Readable);
    const std::vector<SeriesEntry> entries = ShownSeries(cases, 1);
    ASSERT_EQ(entries.size(), 1u);
    // 1002 is the series A of case 2, the one case that could be read.
    EXPECT_EQ(entries[0].SeriesId, 1002);
}

TEST_F(CaseStylesTest, EditedStylesGoOverTheFileAsItIsNow)
{
    WriteCase(QStringLiteral("PMSD001"), 1, false);
    std::vector<CaseSeriesStyles> cases = ReadCaseSeriesStyles(state);
    CaseSeriesStyles edited = cases[0];
    edited.SeriesA[1].LineColor = 0xFF00;
    edited.SeriesA[1].MarkerStyle = 4;
    edited.SeriesA[1].Text[0] = QStringLiteral("renamed");
    edited.ErrorBars[1].BarStyle = 2;
    // Meanwhile the case's file changed: series B shown and new note lines.
    WriteCase(QStringLiteral("PMSD001"), 1, true);
    CaseSeriesStyles now = cases[0];
    // This overload rereads one case from its file on disk, giving series B the visibility the
    // newer file holds.
    ASSERT_TRUE(ReadCaseSeriesStyles(now));
    now.Notes[1].Text[1] = QStringLiteral("new line");
    // The edited series and error-bar styles go over the reread record, while series B's
    // visibility and the note line set after the reread are kept.
    TakeEditedStyles(now, edited);
    EXPECT_EQ(now.SeriesA[1].LineColor, 0xFF00);
    EXPECT_EQ(now.SeriesA[1].MarkerStyle, 4);
    EXPECT_EQ(now.SeriesA[1].Text[0], QStringLiteral("renamed"));
    EXPECT_EQ(now.ErrorBars[1].BarStyle, 2);
    EXPECT_EQ(now.SeriesB[1].Visible, 1);
    EXPECT_EQ(now.Notes[1].Text[1], QStringLiteral("new line"));

    ASSERT_TRUE(WriteCaseSeriesStyles(now));
    ModelState read;
    // The styles round-trip: what WriteCaseSeriesStyles wrote reads back from the settings file.
    ASSERT_TRUE(ReadGraphSettingsFile(Path(QStringLiteral("PMSD001")), read));
    EXPECT_EQ(read.SeriesStyleA[1].LineColor, 0xFF00);
    EXPECT_EQ(read.GraphNote[1].Text[1], QStringLiteral("new line"));
    ModelState current;
    current.GraphNote[1].FontName = QStringLiteral("Kept");
    // Series styles and note texts come from the case, but the note font already set on `current`
    // is kept.
    TakeCaseSeriesStyles(current, now);
    EXPECT_EQ(current.SeriesStyleA[1].Text[0], QStringLiteral("renamed"));
    EXPECT_EQ(current.GraphNote[1].Text[0], QStringLiteral("PMSD001 note"));
    EXPECT_EQ(current.GraphNote[1].FontName, QStringLiteral("Kept"));
}

}  // namespace
