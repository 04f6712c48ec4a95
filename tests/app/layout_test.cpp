// The main window's layout at its smallest size and enlarged, the previews and data pages it
// redraws and refreshes, and the window buttons.
#include "FrameCommands.h"
#include "FrameFixture.h"
#include "FrameWidgets.h"
#include "Twips.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// With PERMSIM_SHOT_DIR set, the window is saved there as a PNG to look at.
void SaveLayoutShot(QWidget* window, const QString& name)
{
    // An unset variable yields an empty string, so no picture is saved.
    const QString folder = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name));
}

// The control's top-left is mapped through every parent to the window, and the control's size is
// kept, giving its rectangle in window coordinates.
QRect InWindow(const frmSPACE& form, const QWidget* control)
{
    return QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
}

// Each test builds a fresh window; TearDown puts back the Model fields these tests change, so
// later tests see 0 there.
class Layout : public ::testing::Test {
protected:
    void SetUp() override { form = SetUpMainWindow(); }
    void TearDown() override
    {
        Model().DataType = 0;
        Model().CaseMode = 0;
        Model().PkRoute = 0;
    }

    // Empties the data-page previews, so that a drawing shows as a picture again.
    void ClearDataPreviews()
    {
        // A null QImage marks the preview as not drawn.
        for (const char* name : {"picG(4)", "picG(5)", "picG(6)"})
            form->Control<PictureBox>(name)->SetPicture(QImage());
    }
    // The test counts a preview as drawn at the current size only when the picture matches the
    // contents rectangle; a null picture has an empty size.
    bool Drawn(const char* name)
    {
        const auto* picture = form->Control<PictureBox>(name);
        return picture->Picture().deviceIndependentSize().toSize() == picture->contentsRect().size();
    }

    std::unique_ptr<frmSPACE> form;
};

TEST_F(Layout, AtTheSmallestSizeEveryControlLiesInsideTheWindowWithAPositiveSize)
{
    // The test starts from the smallest size, 12000 by 8400 twips.
    ASSERT_EQ(form->size(), QSize(TwipsToPixels(12000), TwipsToPixels(8400)));
    LayoutMainWindow();
    int checked = 0;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        // Widgets not registered under their own name, such as unnamed helpers or widgets whose
        // name maps to another control, are skipped.
        if (!form->HasControl(control->objectName()) || form->Control(control->objectName()) != control)
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_GT(control->width(), 0);
        EXPECT_GT(control->height(), 0);
        EXPECT_TRUE(form->rect().contains(InWindow(*form, control)))
            << InWindow(*form, control).x() << "," << InWindow(*form, control).y();
        ++checked;
    }
    // This guards against the loop passing while checking almost nothing.
    EXPECT_GT(checked, 600);
}

TEST_F(Layout, ManyCaseTabsScrollWithButtonsOfTheNormalSize)
{
    auto* tabs = form->Control<QTabBar>("tbsD");
    // The tabs are named PMSD001 to PMSD040: width 3, base 10, padded with '0'.
    for (int serial = 1; serial <= 40; ++serial)
        tabs->addTab(QString("PMSD%1").arg(serial, 3, 10, QChar('0')));
    // Events are processed so the tab bar can lay out and show its scroll buttons.
    QApplication::processEvents();
    QList<QToolButton*> buttons;
    for (QToolButton* button : tabs->findChildren<QToolButton*>()) {
        if (button->isVisible())
            buttons.append(button);
    }
    // Only the two visible scroll buttons are expected.
    ASSERT_EQ(buttons.size(), 2);
    QWidget* client = form->centralWidget();
    const int tabHeight = tabs->tabRect(0).height();
    for (QToolButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        // As tall as the tabs, as wide as the style's scroll buttons, and not hidden behind a pane.
        EXPECT_LE(button->height(), tabs->height());
        EXPECT_GE(button->height(), tabHeight);
        EXPECT_LE(button->height(), 2 * tabHeight);
        EXPECT_EQ(button->width(), button->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, tabs));
        const QPoint centre = button->mapTo(client, button->rect().center());
        // If a pane covered the button, childAt would return the pane instead.
        EXPECT_EQ(client->childAt(centre), button);
    }
    SaveLayoutShot(form.get(), "case_tabs_scrolled.png");
    // The right scroll button is the one with the larger x.
    QToolButton* right = buttons[0]->x() > buttons[1]->x() ? buttons[0] : buttons[1];
    const int firstLeft = tabs->tabRect(0).left();
    QTest::mouseClick(right, Qt::LeftButton);
    QApplication::processEvents();
    // After a click on the right button, the first tab lies further left, so the tabs have
    // scrolled.
    EXPECT_LT(tabs->tabRect(0).left(), firstLeft);
}

TEST_F(Layout, ButtonsFollowTheBottomAndRightEdges)
{
    const QWidget* client = form->centralWidget();
    const QWidget* next = form->Control("cmdNext");
    // The button margin is 120 twips from the client edges.
    const int margin = TwipsToPixels(120);
    // QRect::right() is inclusive, hence the +1 to get the outer edge.
    EXPECT_EQ(next->geometry().right() + 1, client->width() - margin);
    EXPECT_EQ(next->geometry().bottom() + 1, client->height() - margin);
    // cmdAdd occupies the same place as cmdNext.
    EXPECT_EQ(form->Control("cmdAdd")->pos(), next->pos());
    // cmdBack ends 240 twips before cmdNext begins.
    EXPECT_EQ(form->Control("cmdBack")->x(), next->x() - next->width() - TwipsToPixels(240));
    for (const char* button : {"cmdExit", "cmdReset", "cmdBack"})
        EXPECT_EQ(form->Control(button)->y(), next->y()) << button;
    // The two left buttons keep their designed left edges.
    EXPECT_EQ(form->Control("cmdExit")->x(), TwipsToPixels(120));
    EXPECT_EQ(form->Control("cmdReset")->x(), TwipsToPixels(2295));
}

TEST_F(Layout, EnlargingTheWindowMovesTheButtonsAndStretchesThePanes)
{
    struct Snapshot {
        QRect geometry;
        const char* name;
    };
    const char* const stretched[] = {"picM(0)",  "picM(1)",  "picM(2)",  "sstP",     "sstD(0)",  "sstD(1)",
                                     "picP1(0)", "picP1(9)", "picD0(3)", "picD1(5)", "fra0P",    "msg0S",
                                     "msg1S",    "picG(0)",  "msgE(0)",  "fra1E(2)", "fra4E(2)", "msgE3"};
    const char* const moved[] = {"cmdNext", "cmdAdd", "cmdBack"};
    const char* const kept[] = {"fra1P(0)", "fra1P(1)", "fra2P(0)", "fra3P(0)", "fra5P(2)", "sst6P", "fra7P3(5)"};
    std::map<std::string, QRect> before;
    // Geometries are saved by object name before the resize.
    for (QWidget* control : form->findChildren<QWidget*>())
        before[control->objectName().toStdString()] = control->geometry();

    const int dx = 150;
    const int dy = 120;
    // The window grows by 150 by 120 pixels.
    form->resize(form->width() + dx, form->height() + dy);
    LayoutMainWindow();

    for (const char* name : stretched) {
        SCOPED_TRACE(name);
        // Stretched controls gain exactly dy in height.
        EXPECT_EQ(form->Control(name)->height(), before[name].height() + dy);
    }
    for (const char* name : {"tbsD", "picM(0)", "sstP", "picP1(4)", "msg0S", "msg4S"}) {
        SCOPED_TRACE(name);
        // These controls also gain exactly dx in width.
        EXPECT_EQ(form->Control(name)->width(), before[name].width() + dx);
    }
    // The case tabs keep the height of their band above the panes.
    EXPECT_EQ(form->Control("tbsD")->height(), TwipsToPixels(480));
    for (const char* name : moved) {
        SCOPED_TRACE(name);
        // The right-hand buttons move by the full (dx, dy).
        EXPECT_EQ(form->Control(name)->pos(), before[name].topLeft() + QPoint(dx, dy));
    }
    for (const char* name : {"cmdExit", "cmdReset"}) {
        SCOPED_TRACE(name);
        // The left buttons move down only.
        EXPECT_EQ(form->Control(name)->pos(), before[name].topLeft() + QPoint(0, dy));
    }
    for (const char* name : kept) {
        SCOPED_TRACE(name);
        // Fixed-size frames keep both position and size.
        EXPECT_EQ(form->Control(name)->geometry(), before[name]);
    }
    // Tool pictures follow the right edge of their pages.
    EXPECT_EQ(form->Control("pic2S")->x(), before["pic2S"].x() + dx);
    EXPECT_EQ(form->Control("pic4S")->pos(), before["pic4S"].topLeft() + QPoint(dx, dy));
}

TEST_F(Layout, EveryLayoutRedrawsTheFourPreviewsAtTheirNewSize)
{
    // The size changes, so every preview must be redrawn at the new size.
    form->resize(form->width() + 90, form->height() + 60);
    LayoutMainWindow();
    for (const char* name : {"picG(0)", "picG(1)", "picG(2)", "picG(3)"}) {
        SCOPED_TRACE(name);
        const auto* picture = form->Control<PictureBox>(name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Picture().deviceIndependentSize().toSize(), picture->contentsRect().size());
    }
}

TEST_F(Layout, SimulationRedrawsNoDataPage)
{
    // Previews are cleared first, so a null picture afterwards means the layout did not draw it.
    ClearDataPreviews();
    Model().DataType = 0;
    LayoutMainWindow();
    for (const char* name : {"picG(4)", "picG(5)", "picG(6)"})
        EXPECT_TRUE(form->Control<PictureBox>(name)->Picture().isNull()) << name;
}

// A layout redraws the previews of the data pages from the model state; it reads no grid and
// writes no file, whatever the data type.
TEST_F(Layout, DataTypesRedrawTheirPreviewsAtTheNewSize)
{
    struct Row {
        // Data type, analysis layers and route set for the row, followed by the previews expected
        // drawn and those expected untouched.
        int dataType, layers, route;
        std::vector<const char*> drawn, left;
    };
    const Row rows[] = {
        {1, 0, 0, {"picG(4)"}, {"picG(5)", "picG(6)"}}, {1, 1, 0, {"picG(4)", "picG(5)"}, {"picG(6)"}},
        {2, 0, 0, {"picG(4)"}, {"picG(5)", "picG(6)"}}, {3, 0, 0, {"picG(4)", "picG(6)"}, {"picG(5)"}},
        {3, 0, 1, {"picG(4)"}, {"picG(5)", "picG(6)"}}, {4, 0, 0, {"picG(4)"}, {"picG(5)", "picG(6)"}},
        {5, 0, 0, {"picG(4)"}, {"picG(5)", "picG(6)"}},
    };
    // A case is marked as shown with CaseMode 1 for all rows.
    form->CaseShown = 1;
    Model().CaseMode = 1;
    for (const Row& r : rows) {
        // The trace packs the row: type 3, layers 0, route 1 reads as 301.
        SCOPED_TRACE(r.dataType * 100 + r.layers * 10 + r.route);
        ClearDataPreviews();
        Model().DataType = qint16(r.dataType);
        // Types 1 and 2 give category 1; higher types give type minus 1, so type 4 gives 3.
        Model().DataCategory = qint16(r.dataType <= 2 ? 1 : r.dataType - 1);
        Model().AnalysisLayers = qint16(r.layers);
        Model().PkRoute = qint16(r.route);
        // The flag is cleared before each layout so that the check below shows what the layout
        // itself set.
        form->PkFitCurveShown = 0;
        LayoutMainWindow();
        for (const char* name : r.drawn)
            EXPECT_TRUE(Drawn(name)) << name;
        for (const char* name : r.left)
            EXPECT_TRUE(form->Control<PictureBox>(name)->Picture().isNull()) << name;
        // A compartment fit's curve comes back with the layout, whatever the flag held.
        EXPECT_EQ(form->PkFitCurveShown, r.dataType == 3 && r.route > 0 ? 1 : 0);
    }
}

TEST_F(Layout, AResizeBurstLaysTheWindowOutOnce)
{
    form->CaseShown = 1;
    Model().CaseMode = 1;
    Model().DataType = 5;
    // Pending events are flushed before the burst, so later checks see only the burst's effect.
    QApplication::processEvents();
    ClearDataPreviews();
    const QRect before = form->Control("cmdNext")->geometry();
    // Five resizes follow with no event processing between them.
    for (int step = 1; step <= 5; ++step)
        form->resize(form->width() + 10, form->height() + 6);
    // Nothing is laid out or redrawn while the burst lasts...
    EXPECT_EQ(form->Control("cmdNext")->geometry(), before);
    EXPECT_TRUE(form->Control<PictureBox>("picG(4)")->Picture().isNull());
    // The single deferred layout runs here.
    QApplication::processEvents();
    // ...and once when it is over.
    EXPECT_TRUE(Drawn("picG(4)"));
    EXPECT_EQ(form->Control("cmdNext")->geometry().bottom() + 1, form->centralWidget()->height() - TwipsToPixels(120));
}

TEST(MainButtons, EnableAndDisableAllFiveTogether)
{
    auto form = SetUpMainWindow();
    const char* const buttons[] = {"cmdExit", "cmdReset", "cmdBack", "cmdNext", "cmdAdd"};
    // Two buttons are disabled first, so enabling must switch all five on together.
    form->Control("cmdBack")->setEnabled(false);
    form->Control("cmdAdd")->setEnabled(false);
    EnableMainButtons(true);
    for (const char* b : buttons)
        EXPECT_TRUE(form->Control(b)->isEnabled()) << b;
    EnableMainButtons(false);
    for (const char* b : buttons)
        EXPECT_FALSE(form->Control(b)->isEnabled()) << b;
}

}  // namespace
