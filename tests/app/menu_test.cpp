// The menu bar, the toolbar, SetMenuState by situation and the commands behind them.
#include "CaseFixture.h"
#include "ControlUtils.h"
#include "EventWait.h"
#include "FrameCommands.h"
#include "FrameFixture.h"
#include "FrameHooks.h"
#include "FrameWidgets.h"
#include "GridClipboard.h"
#include "frmPRINT.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// One expected menu item: its object name, its caption (empty for a separator) and its shortcut
// (an empty key sequence when it has none).
struct ItemRow {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
};
// One expected top-level menu, with its items listed in the order the menu bar must hold them.
struct MenuRow {
    const char* name;
    const char* caption;
    std::vector<ItemRow> items;
};

// Compares the menu bar with the table entry by entry, so an added, removed or reordered menu or
// item fails at the first count or name that differs.
TEST(MenuBar, HoldsTheMenusAndItemsInOrder)
{
    const std::vector<MenuRow> expected = {
        {"mnuFile",
         "&File",
         {{"FileSave", "&Save As...", QKeySequence("Ctrl+S")},
          {"FileLine", "", {}},
          {"FilePrint", "&Print...", QKeySequence("Ctrl+P")},
          {"FileLine2", "", {}},
          {"FileInit", "&Reset", {}},
          {"FileLine3", "", {}},
          {"FileExit", "E&xit PERM-SIM", {}}}},
        {"mnuEdit",
         "&Edit",
         {{"EditCut", "Cu&t", QKeySequence("Ctrl+X")},
          {"EditCopy", "&Copy", QKeySequence("Ctrl+C")},
          {"EditPaste", "&Paste", QKeySequence("Ctrl+V")},
          {"EditLine", "", {}},
          {"EditClear", "Clear &All", {}}}},
        {"mnuTools",
         "&Tools",
         {{"ToolsDelete", "&Delete Selected Data", {}}, {"ToolsLine", "", {}}, {"ToolsOptions", "&Options...", {}}}},
        {"mnuHelp",
         "&Help",
         {{"HelpHelp", "Online &Help...", {}}, {"HelpLine", "", {}}, {"HelpVer", "&About PERM-SIM...", {}}}},
    };
    auto form = SetUpMainWindow();
    const QList<QAction*> menus = form->menuBar()->actions();
    // The count is checked with ASSERT so that the indexed loop below never reads past the shorter
    // of the two lists.
    ASSERT_EQ(menus.size(), int(expected.size()));
    for (size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].name);
        // Each menu-bar action must carry a submenu; a bare action gives null here and stops the
        // checks for that menu.
        QMenu* menu = menus[int(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), expected[m].name);
        EXPECT_EQ(menu->title(), expected[m].caption);
        const QList<QAction*> items = menu->actions();
        // ASSERT keeps items[i] and the expected row in step; a count mismatch stops the
        // comparison for that menu only.
        ASSERT_EQ(items.size(), int(expected[m].items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ItemRow& row = expected[m].items[static_cast<size_t>(i)];
            SCOPED_TRACE(row.name);
            EXPECT_EQ(items[int(i)]->objectName(), row.name);
            // An empty caption in the table marks a separator, so the caption column alone decides
            // which rows must be separators.
            EXPECT_EQ(items[int(i)]->isSeparator(), QString(row.caption).isEmpty());
            EXPECT_EQ(items[int(i)]->text(), row.caption);
            // Rows written with {} expect an empty key sequence, meaning the item has no shortcut.
            EXPECT_EQ(items[int(i)]->shortcut(), row.shortcut);
        }
    }
    // The mnuEdit accessor must return the same menu that the bar holds under that name.
    EXPECT_EQ(form->mnuEdit()->objectName(), "mnuEdit");
}

// ToolbarButton counts from 1, so button n is the toolbar action at position n-1; the separators
// sit at 1, 3, 5 and 9.
TEST(Toolbar, ButtonsByIndexCarryTheirKeysAndPictures)
{
    struct ButtonRow {
        int index;
        const char* key;
        const char* text;
    };
    // An empty key marks a separator; a button's key is the string its data carries and the one
    // the click handler dispatches on.
    const ButtonRow rows[] = {{1, "", ""}, {2, "save", "Save"}, {3, "", ""},         {4, "print", "Print"},
                              {5, "", ""}, {6, "cut", "Cut"},   {7, "copy", "Copy"}, {8, "paste", "Paste"},
                              {9, "", ""}, {10, "help", "Help"}};
    auto form = SetUpMainWindow();
    ASSERT_EQ(form->tlbMenu()->actions().size(), 10);
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.index);
        QAction* button = ToolbarButton(row.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button, form->tlbMenu()->actions()[row.index - 1]);
        EXPECT_EQ(button->isSeparator(), QString(row.key).isEmpty());
        EXPECT_EQ(button->data().toString(), row.key);
        if (!button->isSeparator()) {
            EXPECT_EQ(button->text(), row.text);
            // Only real buttons must show a picture; separators are not checked for one.
            EXPECT_FALSE(button->icon().isNull());
        }
    }
    // Index 11 is one past the ten actions, so the lookup must give null rather than wrap around
    // or read out of range.
    EXPECT_EQ(ToolbarButton(11), nullptr);
}

// The situations that switch the menus, with the seven flags; "several" is the case count.
TEST(MenuState, FollowsEverySituation)
{
    // One situation and the seven flags passed to SetMenuState for it.
    struct StateRow {
        const char* situation;
        bool save, print, cut, copy, paste, clearAll;
        int del;  // 0 off, 1 on, 2 on with several cases
    };
    const StateRow rows[] = {
        {"step 0 or 1 shown", false, false, false, false, false, false, 2},
        {"step 2 shown", true, true, false, false, false, false, 2},
        {"result grid gets the focus", true, true, false, true, false, false, 0},
        {"result grid clicked", true, true, false, true, false, false, 2},
        {"observed-data grid gets the focus, clipboard text", true, true, true, true, true, true, 0},
        {"observed-data grid gets the focus, empty clipboard", true, true, true, true, false, true, 0},
        {"grid or preview loses the focus", true, true, false, false, false, false, 2},
        {"preview clicked", true, true, false, true, false, false, 2},
    };
    auto form = SetUpMainWindow();
    for (const StateRow& row : rows) {
        // Each row runs twice, so a del of 2 gives false in the one-case pass and true in the
        // several-cases pass, while 0 stays false and 1 stays true in both.
        for (const bool several : {false, true}) {
            SCOPED_TRACE(std::string(row.situation) + (several ? ", several cases" : ", one case"));
            // Example: the "step 2 shown" row has del 2, so SetMenuState gets false in the
            // one-case pass and true in the several-cases pass.
            const bool del = row.del == 1 || (row.del == 2 && several);
            SetMenuState(row.save, row.print, row.cut, row.copy, row.paste, row.clearAll, del);
            // The first seven items follow the flags; the other five are never switched by
            // SetMenuState and must stay enabled in every pass.
            const std::pair<const char*, bool> items[] = {
                {"FileSave", row.save},   {"FilePrint", row.print},    {"EditCut", row.cut}, {"EditCopy", row.copy},
                {"EditPaste", row.paste}, {"EditClear", row.clearAll}, {"ToolsDelete", del}, {"FileInit", true},
                {"FileExit", true},       {"ToolsOptions", true},      {"HelpHelp", true},   {"HelpVer", true},
            };
            for (const auto& [name, on] : items)
                EXPECT_EQ(form->MenuItem(name)->isEnabled(), on) << name;
            // Buttons 2, 4, 6, 7 and 8 mirror save, print, cut, copy and paste, and help at 10
            // stays on; Clear All and Delete have no button to check.
            const std::pair<int, bool> buttons[] = {{2, row.save}, {4, row.print}, {6, row.cut},
                                                    {7, row.copy}, {8, row.paste}, {10, true}};
            for (const auto& [index, on] : buttons)
                EXPECT_EQ(ToolbarButton(index)->isEnabled(), on) << "button " << index;
        }
    }
}

// Hooks record "save", "reset" and "delete" into calls instead of running those commands, and a 3
// by 3 grid gives the edit commands a target with a fixed first row and column.
class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = SetUpMainWindow();
        Hooks().FileSave = [this] { calls.append("save"); };
        Hooks().FileInit = [this] { calls.append("reset"); };
        Hooks().ToolsDelete = [this] { calls.append("delete"); };
        // The pages the desktop would open, so no browser starts during the tests.
        SetHelpPageOpener([this](const QString& page, const std::function<void()>&) { opened.append(page); });
        // A grid with a heading row and column of its own, on the data pages.
        grid = new FlexGrid(form->Control("picD1(5)"));
        // Three columns and three rows with one fixed row and one fixed column leave a 2 by 2 body
        // at rows and columns 1 to 2.
        grid->SetCols(3);
        grid->SetRows(3);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        // Each cell holds its own row and column digits, so cell (1,2) reads "12" and a copied
        // block can be recognised by its text.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                grid->SetTextMatrix(r, c, QString("%1%2").arg(r).arg(c));
        // The edit commands act on the active grid, so this grid becomes their target.
        Windows().ActiveGrid = grid;
        // CopySource is set back to 0 before every test so no earlier test's value carries over.
        Model().CopySource = 0;
    }
    // Closes the print dialog that the print command opened; false when none is open.
    static bool ClosePrintDialog()
    {
        // Any frmPRINT window left open by the print command is found here; null means no print
        // dialog is open.
        frmPRINT* dialog = OpenGraphDialog<frmPRINT>();
        if (dialog == nullptr)
            return false;
        dialog->close();
        return true;
    }
    void TearDown() override
    {
        // Closing any print dialog, clearing the help opener and putting back default hooks keeps
        // the lambdas that capture this fixture from being called after it is gone.
        ClosePrintDialog();
        SetHelpPageOpener(nullptr);
        Hooks() = FrameHooks();
        Windows().ActiveGrid = nullptr;
    }
    void SelectBodyBlock()
    {
        // The current cell is set first and the body block (1,1) to (2,2) then selected, leaving
        // the fixed row and column out of the selection.
        grid->setCurrentCell(1, 1);
        grid->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    }

    std::unique_ptr<frmSPACE> form;
    FlexGrid* grid = nullptr;
    QStringList calls;
    QStringList opened;
};

TEST_F(Commands, ToolbarKeysRunTheirMenuCommands)
{
    // PrintGraphMode starts at 1 so the test can see the print command set it to 0.
    Model().PrintGraphMode = 1;
    form->tlbMenu_ButtonClick("save");
    form->tlbMenu_ButtonClick("print");
    // Print has no hook, so only "save" is recorded; the print command instead opens the dialog
    // that is closed just below.
    EXPECT_EQ(calls, QStringList({"save"}));
    EXPECT_TRUE(ClosePrintDialog());
    EXPECT_EQ(Model().PrintGraphMode, 0);  // the print dialog prints text sections

    SelectBodyBlock();
    form->tlbMenu_ButtonClick("copy");
    // The clipboard must hold exactly the text GridBlockText builds for the selected block; the
    // "12" check confirms cell (1,2) lies inside it.
    EXPECT_EQ(QApplication::clipboard()->text(), GridBlockText(grid, 1, 1, 2, 2));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("12"));
    // The selection stays in place, so cut empties the same four body cells that were just copied.
    form->tlbMenu_ButtonClick("cut");
    EXPECT_TRUE(grid->TextMatrix(1, 1).isEmpty());
    EXPECT_TRUE(grid->TextMatrix(2, 2).isEmpty());
    // The clipboard still holds the copied block, so paste at the current cell (1,1) restores "11"
    // and "22".
    form->tlbMenu_ButtonClick("paste");
    EXPECT_EQ(grid->TextMatrix(1, 1), "11");
    EXPECT_EQ(grid->TextMatrix(2, 2), "22");

    // The help command hands the page path to the recording opener set up in SetUp, so no browser
    // starts.
    form->tlbMenu_ButtonClick("help");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("Help_e/index.html"));

    calls.clear();
    // An unknown key must do nothing: no hook is recorded and no further page is opened.
    form->tlbMenu_ButtonClick("bogus");
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Commands, ClickingAToolbarButtonDispatchesByItsKey)
{
    // Triggering the actions goes through the toolbar's own signal path instead of calling
    // tlbMenu_ButtonClick, so dispatch by each button's key is what gets tested.
    ToolbarButton(2)->trigger();
    ToolbarButton(4)->trigger();
    ToolbarButton(10)->trigger();
    EXPECT_EQ(calls, QStringList({"save"}));
    EXPECT_TRUE(ClosePrintDialog());
    EXPECT_EQ(opened.size(), 1);
}

// Run on a screen of 1280 by 1024 pixels, unscaled and scaled by 1.5 (see CMakeLists.txt):
// the dialogs the menus open lie with their whole frame on the screen's available area, also
// beside a main window at the screen's lower right corner. On a smaller screen it is skipped.
// The pictures go to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(Commands, EveryDialogOpensWithinTheScreen)
{
    const QScreen* display = QGuiApplication::primaryScreen();
    // The width is taken in device pixels so a scaled screen still counts as 1280 wide; at scale
    // 1.5 the screen reports about 853 logical pixels, and 853 times 1.5 rounds to 1280.
    if (qRound(display->geometry().width() * display->devicePixelRatio()) < 1279)
        GTEST_SKIP() << "a screen narrower than 1280 pixels";
    // The available geometry leaves out panels and task bars, so the dialog frames are checked
    // against the usable area only.
    const QRect screen = display->availableGeometry();
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                         : scratch.path();
    // The scale goes into the picture names with its dot replaced, so 1.5 becomes "1_5".
    const QString scale = QString::number(form->devicePixelRatioF()).replace(u'.', u'_');
    const char* const items[] = {"FilePrint", "ToolsOptions", "HelpVer"};
    for (const bool inCorner : {false, true}) {
        // The second pass moves the main window so that the centre of its frame sits on the lower
        // right corner of the available area, leaving half of it off the screen.
        if (inCorner)
            form->move(screen.right() - form->frameGeometry().width() / 2,
                       screen.bottom() - form->frameGeometry().height() / 2);
        for (const char* item : items) {
            SCOPED_TRACE(std::string(item) + (inCorner ? " beside the corner" : ""));
            // The top-level windows listed before the trigger let a newly opened dialog be told
            // apart from windows that already existed.
            const QWidgetList before = QApplication::topLevelWidgets();
            form->MenuItem(item)->trigger();
            QApplication::processEvents();
            QWidget* dialog = nullptr;
            // A visible window other than the main one counts as the dialog when it is new since
            // the trigger or is the active window; a later match overwrites an earlier one.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window != form.get() && !before.contains(window))
                    dialog = window;
                else if (window->isVisible() && window != form.get() && window->isActiveWindow())
                    dialog = window;
            }
            ASSERT_NE(dialog, nullptr);
            const QRect frame = dialog->frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                                << frame.height() << " on " << screen.width() << "x" << screen.height();
            // Each dialog is saved under its scale and menu item, for example
            // screen_scale1_5_HelpVer.png.
            EXPECT_TRUE(dialog->grab().save(
                QDir(folder).filePath(QStringLiteral("screen_scale%1_%2.png").arg(scale, QLatin1String(item)))));
            // Closing the dialog and processing events before the next item keeps it from being
            // picked up again as the active window.
            dialog->close();
            QApplication::processEvents();
        }
    }
}

// The menu items and the cmdReset button must reach the same hooks in trigger order, so "reset" is
// recorded twice, once from the menu and once from the button.
TEST_F(Commands, MenuItemsAndWindowButtonsReachTheirCommands)
{
    form->MenuItem("FileSave")->trigger();
    form->MenuItem("FileInit")->trigger();
    form->MenuItem("ToolsDelete")->trigger();
    form->Control<QPushButton>("cmdReset")->click();
    EXPECT_EQ(calls, QStringList({"save", "reset", "delete", "reset"}));
}

TEST_F(Commands, ClearAllKeepsTheHeadingRowAndColumn)
{
    // With the grid active, Clear All empties the body cells only.
    form->MenuItem("EditClear")->trigger();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(QString("%1,%2").arg(r).arg(c).toStdString());
            // Only cells whose row and column are both above 0 must be empty, so headings such as
            // "01" and "10" keep their text.
            EXPECT_EQ(grid->TextMatrix(r, c).isEmpty(), r > 0 && c > 0);
        }
    }
    Windows().ActiveGrid = nullptr;
    // With no active grid the command must return without doing anything; the test fails only if
    // it crashes.
    form->MenuItem("EditClear")->trigger();  // no grid yet: nothing happens
}

TEST_F(Commands, OnlineHelpThatCannotShowItsPageSaysWhy)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // The program folder of the tests that follow in this process is the one with the help pages.
    const auto keepFolder = qScopeGuard([folder = Model().AppFolder] { Model().AppFolder = folder; });
    // The empty temporary folder holds no Help_e pages, so the first click must report the missing
    // page and never call the opener.
    Model().AppFolder = program.path() + '/';
    {
        // MessageAnswerer answers Ok to each message box and records its texts; exactly one
        // message is expected.
        MessageAnswerer ok(QMessageBox::Ok);
        form->HelpHelp_Click();
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts()[0].contains("cannot be found")) << ok.Texts()[0].toStdString();
        EXPECT_TRUE(opened.isEmpty());
    }
    // An empty Help_e/index.html is enough to make the page found, so the next click goes on to
    // the opener.
    ASSERT_TRUE(QDir(program.path()).mkpath("Help_e"));
    QFile page(program.filePath("Help_e/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // This opener calls its failure callback at once, which must produce the no-browser message
    // naming the page with native separators.
    SetHelpPageOpener([](const QString&, const std::function<void()>& failed) { failed(); });
    MessageAnswerer ok(QMessageBox::Ok);
    form->HelpHelp_Click();
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_TRUE(ok.Texts()[0].contains("No web browser")) << ok.Texts()[0].toStdString();
    EXPECT_TRUE(ok.Texts()[0].contains(QDir::toNativeSeparators(page.fileName())));
}

// The desktop's opener tells by its exit code whether a program showed the page: a stand-in
// opener on the search path plays a desktop without a web browser.
TEST_F(Commands, DesktopOpenerThatFindsNoBrowserIsReported)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script writes its first argument to a file named asked beside itself and ends with a
    // non-zero exit code.
    opener.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\nexit 3\n");
    opener.close();
    // The owner execute bit lets the script be run from the search path.
    ASSERT_TRUE(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The temporary folder goes first on PATH so this xdg-open is found ahead of any installed
    // one.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    // With no opener set, the help command falls back to the desktop opener.
    SetHelpPageOpener(nullptr);
    MessageAnswerer ok(QMessageBox::Ok);
    form->HelpHelp_Click();
    // The opener runs as a separate process, so the message is waited for rather than checked at
    // once.
    ASSERT_EVENTUALLY(ok.Texts().size() == 1);
    qputenv("PATH", path);
    EXPECT_TRUE(ok.Texts()[0].contains("No web browser")) << ok.Texts()[0].toStdString();
    QFile asked(bin.filePath("asked"));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // The asked file holds the argument the script received, which must be the path of the English
    // help start page.
    EXPECT_TRUE(asked.readAll().trimmed().endsWith("Help_e/index.html"));
}

TEST(OnlineHelp, OpensTheStartPageOfTheCountrysFolder)
{
    // Only JAPAN selects Help_j; any other country name, empty included, gets Help_e, and the
    // folder is joined as given with its trailing slash.
    EXPECT_EQ(HelpPagePath("/opt/permsim/", "JAPAN"), "/opt/permsim/Help_j/index.html");
    EXPECT_EQ(HelpPagePath("/opt/permsim/", "GERMANY"), "/opt/permsim/Help_e/index.html");
    EXPECT_EQ(HelpPagePath("/opt/permsim/", ""), "/opt/permsim/Help_e/index.html");
}

}  // namespace
