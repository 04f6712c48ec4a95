// The result grids and preview pictures as targets of the Edit menu, its toolbar buttons and
// its pop-up.
#include "ResultWindowFixture.h"

#include "EventWait.h"

#include "EditTargets.h"
#include "modRES.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class EditTargetTest : public ResultWindowTest {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        ModelState& m = Model();
        m.LastTimeIndex = 3;
        m.TimePoints = {0, 1, 2, 3};
        m.AmountA = {0, 1.5, 3, 4.5};
        m.BloodConcA = {0, 2, 1, 0.5};
        m_form->CaseShown = 1;
        ShowTimeCourseTable();
        ShowParameterList();
        TurnTo(1);
        grid = Ctl<GridView>(QStringLiteral("msg1S"));
    }

    bool On(const char* item) { return m_form->MenuItem(QString::fromLatin1(item))->isEnabled(); }
    // Save As, Print, Cut, Copy, Paste, Clear All, Delete Selected Data.
    QList<bool> MenuState()
    {
        QList<bool> state;
        for (const char* item :
             {"FileSave", "FilePrint", "EditCut", "EditCopy", "EditPaste", "EditClear", "ToolsDelete"})
            state.append(On(item));
        return state;
    }
    QPoint CellCentre(int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); }
    void Release(QWidget* widget, Qt::MouseButton button, QPoint at)
    {
        QTest::mouseClick(widget, button, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    GridView* grid = nullptr;
};

TEST_F(EditTargetTest, ARightClickOnAGridMakesItTheTargetAndPopsUpTheEditMenu)
{
    Windows().ActiveGrid = nullptr;
    Release(grid->viewport(), Qt::RightButton, CellCentre(1, 1));
    EXPECT_EQ(Windows().ActiveGrid.data(), grid);
    EXPECT_EQ(Model().CopySource, 0);
    EXPECT_EQ(MenuState(), (QList<bool>{true, true, false, true, false, false, false}));
    QMenu* menu = m_form->mnuEdit();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // The menu opening is no change of target: Copy stays on for its Copy command.
    EXPECT_TRUE(On("EditCopy"));
}

TEST_F(EditTargetTest, CopyTakesThePictureOrTheGridLastClicked)
{
    QWidget* picture = Ctl(QStringLiteral("picG(0)"));
    TurnTo(2);
    Release(picture, Qt::LeftButton, QPoint(20, 20));
    EXPECT_EQ(Model().CopySource, 1);
    EXPECT_EQ(Windows().ActivePicture.data(), picture);
    EXPECT_TRUE(On("EditCopy"));
    m_form->EditCopy_Click();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->image().size(), picture->size());

    TurnTo(1);
    Release(grid->viewport(), Qt::LeftButton, CellCentre(1, 1));
    EXPECT_EQ(Model().CopySource, 0);
    EXPECT_EQ(Windows().ActivePicture.data(), picture);  // a grid event leaves the picture alone
    m_form->EditCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.50000E+00"));

    // Cut, Paste and Clear All change nothing in a result grid.
    m_form->EditCut_Click();
    QApplication::clipboard()->setText(QStringLiteral("9"));
    m_form->EditPaste_Click();
    m_form->EditClear_Click();
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("1.50000E+00"));
}

TEST_F(EditTargetTest, KeyboardFocusOnAGridMakesCopyTakeTheGrid)
{
    QWidget* picture = Ctl(QStringLiteral("picG(0)"));
    TurnTo(2);
    Release(picture, Qt::LeftButton, QPoint(20, 20));
    ASSERT_EQ(Model().CopySource, 1);
    TurnTo(1);
    grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Windows().ActiveGrid.data(), grid);
    EXPECT_EQ(Model().CopySource, 0);
    grid->setCurrentIndex(grid->model()->index(2, 2));
    m_form->EditCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.00000E+00"));
}

TEST_F(EditTargetTest, DeleteSelectedDataFollowsTheCaseCountAndLeavingDisablesCopy)
{
    for (qint16 cases : {1, 2}) {
        SCOPED_TRACE(cases);
        Model().CaseCount = cases;
        const bool several = cases > 1;
        ResultGrid_GotFocus(grid);
        EXPECT_EQ(MenuState(), (QList<bool>{true, true, false, true, false, false, false}));
        ResultGrid_MouseUp(grid, Qt::LeftButton, QPoint());
        EXPECT_EQ(MenuState(), (QList<bool>{true, true, false, true, false, false, several}));
        ResultGrid_LostFocus();
        EXPECT_EQ(MenuState(), (QList<bool>{true, true, false, false, false, false, several}));
        picG_MouseUp(1, Qt::LeftButton, QPoint());
        EXPECT_EQ(MenuState(), (QList<bool>{true, true, false, true, false, false, several}));
        picG_LostFocus();
        EXPECT_EQ(MenuState(), (QList<bool>{true, true, false, false, false, false, several}));
    }
    Model().CaseCount = 1;
    // Leaving the grid for another control disables Copy again.
    grid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(On("EditCopy"));
    Ctl(QStringLiteral("cbo1S(0)"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(On("EditCopy"));
    EXPECT_TRUE(On("FileSave"));
    EXPECT_TRUE(On("FilePrint"));
}

TEST_F(EditTargetTest, EveryResultGridAndPreviewIsATarget)
{
    for (const char* name : {"msg0S", "msg1S", "msg3S", "msg4S", "msg6S"}) {
        SCOPED_TRACE(name);
        auto* view = Ctl<GridView>(QString::fromLatin1(name));
        view->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // A hidden page's grid cannot take the focus; the handler is the same.
        if (!view->hasFocus())
            ResultGrid_GotFocus(view);
        EXPECT_EQ(Windows().ActiveGrid.data(), view);
    }
    for (int i = 0; i < 7; ++i) {
        QWidget* picture = Ctl(frmSPACE::ElementName(QStringLiteral("picG"), i));
        EXPECT_EQ(picture->focusPolicy(), Qt::ClickFocus);
    }
}

// The Edit menu opened over the grid, from the menu bar by the mouse or by its access key,
// leaves the grid the target of its commands: Copy takes the grid's current cell.
TEST_F(EditTargetTest, TheEditMenuOpenedOverTheGridActsOnTheGrid)
{
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get(), kEventWaitMs));
    QMenu* menu = m_form->mnuEdit();
    QAction* copy = m_form->MenuItem(QStringLiteral("EditCopy"));
    auto* bar = m_form->menuBar();
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "by keys" : "by the mouse");
        grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        grid->setCurrentIndex(grid->model()->index(2, 2));
        QApplication::clipboard()->clear();
        if (byKeys)
            QTest::keyClick(grid, Qt::Key_E, Qt::AltModifier);
        else
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_EVENTUALLY(menu->isVisible());
        // The open menu takes its window's events before an item is picked, as for a user.
        QApplication::processEvents();
        EXPECT_TRUE(copy->isEnabled());
        if (byKeys)
            QTest::keyClick(menu, Qt::Key_C);
        else
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.00000E+00"));
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
}

}  // namespace
