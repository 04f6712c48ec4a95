// The one-time set-up of the main window: every named control exists, every list holds its
// items in order with nothing selected, boxes and labels are emptied, containers are placed.
#include "FrameFixture.h"
#include "FrameWidgets.h"
#include "Twips.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Several lists below share these item lists, so an edit here changes the expected items of every
// control that uses it.
const QStringList kLength = {"[cm]:", "[mm]:", "[mcm]:"};
const QStringList kConc = {"[g/mL]([g/cm3]):", "[mg/mL]([mg/cm3]):", "[mcg/mL]([mcg/cm3]):"};
const QStringList kVolume = {"[L]", "[mL]"};
const QStringList kRate = {"[1/h]", "[1/min]", "[1/s]"};
const QStringList kTime = {"[h]", "[min]"};
const QStringList kAreaAmount = {"[mg/cm2]", "[mcg/cm2]", "[ng/cm2]"};
// Four items, so index 3 is "[pg/mL]"; the pharmacokinetics test below expects that text when
// BloodConcUnit is 3.
const QStringList kBloodConc = {"[mg/mL]", "[mcg/mL]", "[ng/mL]", "[pg/mL]"};

// Every list the set-up fills, with its items in order: the position is the stored index.
struct ListRow {
    // Object name of the list as the form looks it up; array elements are written with their
    // index, as in "cbo1P(0)".
    const char* name;
    // Expected texts in display order; the index of a text is the number stored for that choice,
    // so reordering items here changes what a stored unit means.
    QStringList items;
};
// Built once on the first call and returned by reference, so every test compares against the same
// table.
const std::vector<ListRow>& FilledLists()
{
    // Single lists such as cboM10 and the indexed ones such as cbo1P(2) sit side by side; each row
    // is checked on its own.
    static const std::vector<ListRow> rows = {
        {"cboM10", kAreaAmount},
        {"cboM11", kAreaAmount},
        {"cboM12", kBloodConc},
        {"cboM13(0)", {"[cm]", "[mm]", "[mcm]"}},
        {"cboM13(1)", {"[g/mL]", "[mg/mL]", "[mcg/mL]"}},
        {"cbo0P", kTime},
        {"cbo1P(0)", kLength},
        {"cbo1P(1)", kConc},
        {"cbo1P(2)", kLength},
        {"cbo1P(3)", kConc},
        {"cbo1P(4)", kConc},
        {"cbo2P(0)", kLength},
        {"cbo2P(1)", kLength},
        {"cbo2P(2)", kLength},
        {"cbo2P(3)", kLength},
        {"cbo2P2", kLength},
        {"cbo3P(0)", kConc},
        {"cbo3P(1)", kConc},
        {"cbo4P(0)", kVolume},
        {"cbo4P(1)", kRate},
        {"cbo7P(0)", kVolume},
        {"cbo7P(1)", kRate},
        {"cbo7P2(0)", {"Langmuir", "Freundlich"}},
        {"cbo7P2(1)", {"Langmuir", "Freundlich"}},
        {"cbo8P(0)", kTime},
        {"cbo8P(1)", kTime},
        {"cbo8P(2)", kTime},
        {"cbo8P2", {"Constant", "Decline with Time"}},
        {"cbo9P(0)", {"Drug A (Intact Drug)", "Drug B (Metabolite)", "Drug C (Metabolite)"}},
        {"cbo9P(1)", {"Direct Response Model", "Effect Compartment Model", "Indirect Response Model"}},
        {"cbo9P(2)", {"Linear Model", "Log-Linear Model", "(Sigmoid) Emax Model", "Inhibitory (Sigmoid) Emax Model"}},
        {"cbo1S(0)", kAreaAmount},
        {"cbo1S(1)", kBloodConc},
        {"cbo4S(1)", {"[cm]", "[mm]", "[mcm]"}},
        {"cbo4S(2)", {"[g/mL]([g/cm3])", "[mg/mL]([mg/cm3])", "[mcg/mL]([mcg/cm3])"}},
        {"cbo1E3(0)", {"[mg]", "[mcg]"}},
        {"cbo1E3(1)", kTime},
    };
    // The reference stays valid after return because the vector is a function-local static.
    return rows;
}

// Control arrays and their element counts; index `count` must not exist.
struct ArrayRow {
    // Array name without an index; each element's name comes from frmSPACE::ElementName(base, i).
    const char* base;
    // Number of elements expected. For {"picM", 3}, indices 0 to 2 must exist and index 3 must
    // not.
    int count;
};
// Row order does not matter; each array is checked independently, with SCOPED_TRACE naming the
// failing one.
const ArrayRow kArrays[] = {
    {"picM", 3},   {"picP1", 10}, {"picD0", 8},   {"picD1", 6},   {"optMode", 2}, {"fraM", 2},   {"optM0", 4},
    {"optM02", 2}, {"picM02", 2}, {"picM01A", 4}, {"picM01B", 2}, {"chkP", 4},    {"optM1", 5},  {"fraM12", 5},
    {"optM10", 2}, {"optM12", 4}, {"picM12", 2},  {"cmdOpen", 2}, {"txt1P", 13},  {"cbo1P", 5},  {"fra1P", 3},
    {"txt2P", 4},  {"txt2P2", 2}, {"cbo2P", 4},   {"fra2P", 2},   {"pic2P", 3},   {"opt2P", 2},  {"opt2P2", 2},
    {"txt3P", 6},  {"cbo3P", 2},  {"fra3P", 2},   {"txt4P", 8},   {"cbo4P", 2},   {"cmd4P", 3},  {"txt5P", 12},
    {"fra5P", 4},  {"opt5P", 2},  {"txt6P", 10},  {"pic6P", 3},   {"pic6P2", 2},  {"opt6P", 2},  {"opt6P2", 2},
    {"opt6P3", 4}, {"txt7P", 8},  {"txt7P2", 16}, {"txt7P3", 24}, {"pic7P", 3},   {"fra7P", 2},  {"fra7P3", 8},
    {"cbo7P", 2},  {"cbo7P2", 2}, {"txt8P", 8},   {"cbo8P", 3},   {"fra8P2", 2},  {"txt9P", 10}, {"cbo9P", 3},
    {"pic9P", 8},  {"cbo1S", 2},  {"cbo4S", 3},   {"cbo5S", 2},   {"cbo7S", 2},   {"cbo3S", 2},  {"picG", 7},
    {"cmdG", 6},   {"fra1E", 5},  {"fra4E", 3},   {"msgE", 2},    {"msgE2", 2},   {"txt1E1", 2}, {"txt1E3", 3},
    {"cbo1E3", 2}, {"txt1E4", 3}, {"lbl1E4", 3},  {"txt4E0", 3},  {"lbl4E0", 2},  {"txt4E1", 6}, {"lbl4E1", 4},
    {"txt4E2", 8}, {"cbo1E2", 2}, {"opt1E0", 2},  {"opt3E", 2},   {"cmd3P", 5},   {"cmd1P", 2},  {"cmd1P2", 3},
};

// Controls looked up by their whole name. Some names carry an index, such as "sstD(0)" or
// "cboM13(1)", but are still found directly by that string.
const char* const kSingles[] = {
    "tbsD",   "sstP",    "sstD(0)", "sstD(1)", "sst6P",  "sst7P",     "cmdExit",   "cmdReset", "cmdBack", "cmdNext",
    "cmdAdd", "txtM",    "cboM10",  "cboM11",  "cboM12", "cboM13(0)", "cboM13(1)", "txtM14",   "lbl0P",   "txt0P",
    "upd0P",  "cbo0P",   "msg0P",   "fra0P",   "chk1P",  "cmd2P",     "fra2P2",    "pic2P2",   "cbo2P2",  "cbo8P2",
    "txt9P2", "cmdCalc", "msg0S",   "pic0S",   "txt0S",  "msg1S",     "pic1S",     "pic2S",    "pic3S",   "msg3S",
    "msg4S",  "cmd4S",   "pic4S",   "pic5S",   "msg6S",  "pic7S",     "pic0E",     "pic1E",    "pic2E",   "pic3E",
    "chk1E",  "lbl1E0",  "upd1E0",  "lst1E0",  "lbl3E",  "upd3E",     "lst3E",     "fra3E",    "lbl1E1",  "lbl1E2",
    "lbl1E3", "txt1E32", "cmd4E2",  "cmd4E22", "msgE3",  "lbl0E",     "lbl2E",     "cmd0E",    "cmd2E",   "cmd1E0",
};

// Each test gets a fresh window from SetUpMainWindow; the unique_ptr deletes it when the fixture
// is destroyed.
class FrameSetUp : public ::testing::Test {
protected:
    void SetUp() override { form = SetUpMainWindow(); }
    std::unique_ptr<frmSPACE> form;
};

// For arrays, a gap is caught by the per-index check, an extra element by the past-the-end check,
// and a wrong total by ControlArray's size.
TEST_F(FrameSetUp, EveryNamedControlExists)
{
    // Each row is checked in three ways: every index below count resolves, index count does not,
    // and ControlArray returns exactly count widgets.
    for (const ArrayRow& row : kArrays) {
        SCOPED_TRACE(row.base);
        for (int i = 0; i < row.count; ++i)
            EXPECT_NE(form->Control(frmSPACE::ElementName(row.base, i)), nullptr) << i;
        // For {"picM", 3} this asks for the name of index 3, which must not be registered.
        EXPECT_FALSE(form->HasControl(frmSPACE::ElementName(row.base, row.count)));
        EXPECT_EQ(form->ControlArray<QWidget>(row.base).size(), row.count);
    }
    for (const char* name : kSingles) {
        SCOPED_TRACE(name);
        QWidget* control = form->Control(name);
        // ASSERT ends this test at the first missing single, so the null is never dereferenced
        // below.
        ASSERT_NE(control, nullptr);
        // The lookup name must equal the Qt object name, so findChild finds the same widget and
        // does not find another one.
        EXPECT_EQ(control->objectName(), name);
        EXPECT_EQ(form->findChild<QWidget*>(name), control);
    }
}

// Every list in FilledLists must hold exactly its items, in order, with no current item.
TEST_F(FrameSetUp, ListsHoldTheirItemsInOrderWithNothingSelected)
{
    for (const ListRow& row : FilledLists()) {
        SCOPED_TRACE(row.name);
        // Control<QComboBox> is asked for a combo box; the ASSERT stops this row if the lookup
        // yields null.
        auto list = form->Control<QComboBox>(row.name);
        ASSERT_NE(list, nullptr);
        // Texts are collected by position, so the QStringList comparison catches wrong order as
        // well as wrong or extra items.
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        EXPECT_EQ(items, row.items);
        // -1 is QComboBox's index for no current item.
        EXPECT_EQ(list->currentIndex(), -1);
    }
}

// Set-up run twice on the same window must leave the item counts unchanged.
TEST_F(FrameSetUp, RunningTheSetUpAgainKeepsTheSameItems)
{
    // A list that appended without being cleared would fail here: a kLength list would hold 6
    // items instead of 3.
    RunFrameSetUp();
    for (const ListRow& row : FilledLists()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(form->Control<QComboBox>(row.name)->count(), row.items.size());
    }
}

TEST_F(FrameSetUp, ParameterAndAnalysisBoxesAreEmptyAndRightJustified)
{
    // Every element of these arrays is checked; an empty array simply yields no checks.
    for (const char* base : {"txt1P", "txt2P", "txt2P2", "txt3P", "txt4P", "txt5P", "txt6P", "txt7P", "txt7P2",
                             "txt7P3", "txt8P", "txt9P", "txt1E1", "txt1E3", "txt1E4", "txt4E0", "txt4E1", "txt4E2"}) {
        SCOPED_TRACE(base);
        for (QLineEdit* box : form->ControlArray<QLineEdit>(base)) {
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
            // alignment() can hold vertical flags as well, so only the AlignRight bit is tested.
            EXPECT_TRUE(box->alignment() & Qt::AlignRight) << box->objectName().toStdString();
        }
    }
    // Label arrays must start with no text.
    for (const char* base : {"lbl4E0", "lbl4E1", "lbl1E4"}) {
        for (QLabel* label : form->ControlArray<QLabel>(base))
            EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    }
    // Single labels must also start empty.
    for (const char* name : {"lbl0P", "lbl1E0", "lbl3E", "lbl1E1", "lbl1E2", "lbl1E3"})
        EXPECT_TRUE(form->Control<QLabel>(name)->text().isEmpty()) << name;
    EXPECT_TRUE(form->Control<QLineEdit>("txt0P")->text().isEmpty());
    // txtM14 is the one box checked for left justification; the data-type tests below write the
    // effect unit text into it.
    EXPECT_TRUE(form->Control<QLineEdit>("txtM14")->alignment() & Qt::AlignLeft);
}

TEST_F(FrameSetUp, ContainersArePlacedBorderlessAndOutOfTheTabOrder)
{
    RunFrameSetUp();  // before any layout moves the pages again
    // All pages of the three page arrays share one designed place, 120 by 720 twips, and start
    // hidden.
    for (const char* base : {"picP1", "picD0", "picD1"}) {
        for (auto page : form->ControlArray<PictureBox>(base)) {
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_TRUE(page->isHidden());
            // pos() is relative to the parent, so this checks the placement inside the tab
            // control, converted from twips.
            EXPECT_EQ(page->pos(), QPoint(TwipsToPixels(120), TwipsToPixels(720)));
            EXPECT_TRUE(page->IsBorderless());
            EXPECT_EQ(page->focusPolicy(), Qt::NoFocus);
        }
    }
    // The three panes are checked only for border and focus, not for position or visibility.
    for (auto pane : form->ControlArray<PictureBox>("picM")) {
        EXPECT_TRUE(pane->IsBorderless());
        EXPECT_EQ(pane->focusPolicy(), Qt::NoFocus);
    }
    // Controls that lie on top of each other at one working place.
    struct Place {
        // Name of the control array.
        const char* base;
        // Element within the array.
        int index;
        // Designed left edge in twips, relative to the parent.
        int left;
        // Designed top edge in twips, relative to the parent.
        int top;
    };
    // Pairs of one array share a place. For example, fraM(0) and fraM(1) both sit at 120 by 1080,
    // and fra5P(2) and fra5P(3) both sit at 5280 by 120.
    const Place places[] = {
        {"fraM", 0, 120, 1080},   {"fraM", 1, 120, 1080},   {"fraM12", 0, 3000, 360},  {"fraM12", 4, 3000, 360},
        {"fra1P", 0, 120, 120},   {"fra1P", 2, 120, 120},   {"fra2P", 1, 120, 960},    {"pic2P", 2, 6840, 960},
        {"fra3P", 1, 120, 840},   {"fra5P", 1, 120, 120},   {"fra5P", 2, 5280, 120},   {"fra5P", 3, 5280, 120},
        {"pic6P", 2, 120, 480},   {"pic6P2", 1, 7320, 240}, {"pic7P", 1, 120, 480},    {"fra7P", 1, 120, 120},
        {"fra7P3", 5, 5400, 720}, {"fra7P3", 6, 120, 720},  {"fra8P2", 1, 4440, 1680}, {"pic9P", 7, 240, 3480},
        {"fra1E", 3, 6120, 720},  {"fra4E", 1, 0, 0},
    };
    for (const Place& p : places) {
        // The trace prints the element as base(index), e.g. "fra7P3(5)".
        SCOPED_TRACE(std::string(p.base) + "(" + std::to_string(p.index) + ")");
        EXPECT_EQ(form->Control(frmSPACE::ElementName(p.base, p.index))->pos(),
                  QPoint(TwipsToPixels(p.left), TwipsToPixels(p.top)));
    }
    // Unlike the picP1 pages, the sub-pages of these two arrays are not hidden; which one is seen
    // depends only on their stacking.
    for (const char* base : {"pic6P", "pic7P"}) {
        for (QWidget* page : form->ControlArray<QWidget>(base))
            EXPECT_FALSE(page->isHidden()) << page->objectName().toStdString();
    }
}

TEST_F(FrameSetUp, TurningAParameterTabShowsThatPageAlone)
{
    auto sstP = form->Control<TabControl>("sstP");
    const QList<QWidget*> pages = form->ControlArray<QWidget>("picP1");
    // The order is not sorted, so a page left showing from the previous tab would be caught;
    // ending on 0 after 9 also covers going back.
    for (const int tab : {6, 2, 9, 0}) {
        SCOPED_TRACE(tab);
        sstP->setCurrentIndex(tab);
        for (int p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p]->isHidden(), p != tab) << p;
    }
}

// All sub-pages of the metabolism and metabolite pages stay visible; the one of the selected
// first sub-tab must be the one in view.
TEST_F(FrameSetUp, TheFirstSubPageLiesOnTopOfItsSiblings)
{
    for (const char* name : {"sst6P", "sst7P"}) {
        SCOPED_TRACE(name);
        auto tabs = form->Control<TabControl>(name);
        // The check relies on the first sub-tab being current after set-up.
        ASSERT_EQ(tabs->currentIndex(), 0);
        // Each tab control is paired with the page array it switches.
        const QString base = QString(name) == "sst6P" ? "pic6P" : "pic7P";
        QWidget* first = form->Control(frmSPACE::ElementName(base, 0));
        // childAt returns the topmost child under the point, so this asks which widget is in view
        // at the first sub-page's centre.
        const QWidget* seen = tabs->childAt(first->geometry().center());
        ASSERT_NE(seen, nullptr);
        // The hit may be a control placed on the sub-page, so any descendant of the first sub-page
        // counts as that page being on top.
        EXPECT_TRUE(seen == first || first->isAncestorOf(seen)) << seen->objectName().toStdString();
    }
}

// The sub-page in front covers the ones behind it: the page area looks the same whether the
// others are shown or hidden.
TEST_F(FrameSetUp, TheSubPageInFrontHidesTheOnesBehindIt)
{
    for (const char* base : {"pic6P", "pic7P"}) {
        SCOPED_TRACE(base);
        const QList<QWidget*> subPages = form->ControlArray<QWidget>(base);
        // Exactly three sub-pages are expected, so subPages[1] and subPages[2] are valid.
        ASSERT_EQ(subPages.size(), 3);
        // Both grabs are taken in the coordinates of the sub-pages' common parent.
        QWidget* tabs = subPages[0]->parentWidget();
        // The parameter tab is turned to page 6 or 7 so that the sub-pages are on the visible page
        // when grabbed.
        form->Control<TabControl>("sstP")->setCurrentIndex(QString(base) == "pic6P" ? 6 : 7);
        // The first sub-page is raised so that it is the one in front for the comparison.
        subPages[0]->raise();
        // This picture is taken with all three sub-pages shown.
        const QImage stacked = tabs->grab(subPages[0]->geometry()).toImage();
        subPages[1]->hide();
        subPages[2]->hide();
        // This picture is taken with only the front sub-page shown.
        const QImage alone = tabs->grab(subPages[0]->geometry()).toImage();
        // The others are shown again so that the next base starts from set-up's visibility.
        subPages[1]->show();
        subPages[2]->show();
        // Equal pixels mean nothing from the sub-pages behind shows through the one in front.
        EXPECT_TRUE(stacked == alone);
    }
}

// A graph button shares its page with the tabs of its tab control and the window buttons; an
// access key used twice there selects neither.
TEST_F(FrameSetUp, GraphButtonsHaveAnAccessKeyOfTheirOwn)
{
    // These five window buttons share every page with the graph buttons.
    const QStringList windowButtons = {"cmdExit", "cmdReset", "cmdBack", "cmdNext", "cmdAdd"};
    // Six graph buttons, cmdG(0) to cmdG(5).
    for (int g = 0; g < 6; ++g) {
        SCOPED_TRACE(g);
        const auto button = form->Control<QPushButton>(frmSPACE::ElementName("cmdG", g));
        // mnemonic reads the '&'-marked letter; an empty key means the button has no access key at
        // all, which the ASSERT rejects.
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        ASSERT_FALSE(key.isEmpty());
        // Buttons 0 to 3 are checked against the tabs of sstD(0), and buttons 4 and 5 against
        // those of sstD(1).
        auto tabs = form->Control<TabControl>(g < 4 ? "sstD(0)" : "sstD(1)");
        for (int t = 0; t < tabs->count(); ++t)
            EXPECT_NE(QKeySequence::mnemonic(tabs->tabText(t)), key) << tabs->tabText(t).toStdString();
        for (const QString& name : windowButtons)
            EXPECT_NE(QKeySequence::mnemonic(form->Control<QPushButton>(name)->text()), key) << name.toStdString();
    }
}

TEST_F(FrameSetUp, ScheduleGridHasOneRowPerDoseBelowItsHeading)
{
    // The dosing schedule grid.
    auto grid = form->Control<FlexGrid>("msg0P");
    EXPECT_EQ(grid->columnCount(), 5);
    // There is one heading row plus one row per dose; with DoseCount 3 the grid has 4 rows.
    EXPECT_EQ(grid->rowCount(), Model().Schedule.DoseCount + 1);
    // The two left columns are fixed; the first free cell is at row 1, column 2.
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    // The current cell starts on that first free cell.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 2);
    // The current cell is painted in the palette's button colour.
    EXPECT_EQ(grid->item(1, 2)->background().color(), QApplication::palette().color(QPalette::Button));
    EXPECT_FALSE(grid->isHidden());
}

TEST_F(FrameSetUp, ResultPagesStartWithTheDefaultDisplayUnits)
{
    // These default unit indices are read by the result pages; for example, SkinConcUnit 2 selects
    // the third item of its list.
    EXPECT_EQ(Model().AmountUnit, 1);
    EXPECT_EQ(Model().BloodConcUnit, 1);
    EXPECT_EQ(Model().DepthUnit, 0);
    EXPECT_EQ(Model().SkinConcUnit, 2);
    // The same unit index 2 reads differently on the result page and on the step-0 pane.
    EXPECT_EQ(form->Control<QComboBox>("cbo4S(2)")->itemText(2), "[mcg/mL]([mcg/cm3])");
    // cboM13(1) shows the same index 2 without the (cm3) form.
    EXPECT_EQ(form->Control<QComboBox>("cboM13(1)")->itemText(2), "[mcg/mL]");
    // Both up-down controls are expected to have a minimum of 2.
    EXPECT_EQ(form->Control<UpDown>("upd1E0")->minimum(), 2);
    EXPECT_EQ(form->Control<UpDown>("upd3E")->minimum(), 2);
    // The report box must be read-only, empty, and have a button-coloured background.
    auto report = form->Control<QPlainTextEdit>("txt1E32");
    EXPECT_TRUE(report->isReadOnly());
    EXPECT_TRUE(report->toPlainText().isEmpty());
    EXPECT_EQ(report->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(form->Control<QLineEdit>("txt0S")->isReadOnly());
    // The list starts with no items.
    EXPECT_EQ(form->Control<QListWidget>("lst1E0")->count(), 0);
}

// Same fixture under its own name, so these tests group apart in the output.
class DataTypeOptions : public FrameSetUp {};

TEST_F(DataTypeOptions, PharmacokineticsShowsItsFrameRouteAndUnit)
{
    // Route 0 is expected to check optM12(0) and show the hint in picM12(0).
    Model().PkRoute = 0;
    // Index 3 of kBloodConc is "[pg/mL]", the text checked below.
    Model().BloodConcUnit = 3;
    ShowDataTypeOptions(2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The test checks how the option is painted, not only its checked state; only optM1(2) may
        // look chosen.
        EXPECT_EQ(IsOptionPaintedChosen(form->Control(frmSPACE::ElementName("optM1", i))), i == 2);
        // Only the frame of the chosen type, fraM12(2), may be shown.
        EXPECT_EQ(form->Control(frmSPACE::ElementName("fraM12", i))->isHidden(), i != 2);
    }
    EXPECT_TRUE(form->Control<QRadioButton>("optM12(0)")->isChecked());
    EXPECT_FALSE(form->Control("picM12(0)")->isHidden());
    EXPECT_TRUE(form->Control("picM12(1)")->isHidden());
    EXPECT_EQ(form->Control<QComboBox>("cboM12")->currentText(), "[pg/mL]");

    // Another route stored and shown again: the curve-fitting hint replaces the AUC hint.
    Model().PkRoute = 2;
    // A second call must read the route again rather than keep what the first call showed.
    ShowDataTypeOptions(2);
    EXPECT_TRUE(form->Control<QRadioButton>("optM12(2)")->isChecked());
    EXPECT_TRUE(form->Control("picM12(0)")->isHidden());
    EXPECT_FALSE(form->Control("picM12(1)")->isHidden());
    // Showing the options leaves the stored route as it was.
    EXPECT_EQ(Model().PkRoute, 2);
}

TEST_F(DataTypeOptions, EachTypeRestoresItsSubChoices)
{
    // One analysis layer is expected to check optM10(1).
    Model().AnalysisLayers = 1;
    // AmountUnit 2 selects index 2 in both cboM10 and cboM11.
    Model().AmountUnit = 2;
    ShowDataTypeOptions(0);
    EXPECT_TRUE(form->Control<QRadioButton>("optM10(1)")->isChecked());
    EXPECT_EQ(form->Control<QComboBox>("cboM10")->currentIndex(), 2);
    ShowDataTypeOptions(1);
    EXPECT_EQ(form->Control<QComboBox>("cboM11")->currentIndex(), 2);
    // DepthUnit feeds cboM13(0) and SkinConcUnit feeds cboM13(1), giving indices 1 and 0.
    Model().DepthUnit = 1;
    Model().SkinConcUnit = 0;
    ShowDataTypeOptions(3);
    EXPECT_EQ(form->Control<QComboBox>("cboM13(0)")->currentIndex(), 1);
    EXPECT_EQ(form->Control<QComboBox>("cboM13(1)")->currentIndex(), 0);
    // The stored text is shown in txtM14 as it is.
    Model().EffectUnitText = "mmHg";
    ShowDataTypeOptions(4);
    EXPECT_EQ(form->Control<QLineEdit>("txtM14")->text(), "mmHg");
    // An empty stored text must empty the box instead of leaving "mmHg" in it.
    Model().EffectUnitText.clear();
    ShowDataTypeOptions(4);
    EXPECT_TRUE(form->Control<QLineEdit>("txtM14")->text().isEmpty());
}

TEST_F(DataTypeOptions, UnknownTypeOrUnitLeavesNothingChosen)
{
    // Type 1 is shown first so that something is chosen; type 5 then has no option, so every
    // option must be cleared and every frame hidden.
    ShowDataTypeOptions(1);
    ShowDataTypeOptions(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(IsOptionPaintedChosen(form->Control(frmSPACE::ElementName("optM1", i))));
        EXPECT_TRUE(form->Control(frmSPACE::ElementName("fraM12", i))->isHidden());
    }
    // 7 lies outside cboM11's indices 0 to 2, so no item is current.
    Model().AmountUnit = 7;
    ShowDataTypeOptions(1);
    EXPECT_EQ(form->Control<QComboBox>("cboM11")->currentIndex(), -1);
    // The list keeps its 3 items; it is not extended to reach index 7.
    EXPECT_EQ(form->Control<QComboBox>("cboM11")->count(), 3);
}

}  // namespace
