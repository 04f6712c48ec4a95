// The plot settings dialog on a main window with several cases: the list of shown series, each
// line editing the case it was built from (also after an earlier case was deleted), OK
// rewriting every case's graph settings file with its own styles, which the case keeps over a
// tab switch; the plot size; the skin line tabs of the skin profile graph.
#include "DialogFixture.h"
#include "EventWait.h"
#include "pictureframe.h"

#include "../app/CaseFixture.h"

#include "ControlUtils.h"
#include "FrameWidgets.h"
#include "frmGSPLT.h"
#include "graphsettings.h"
#include "paths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace {

class PlotDialogTest : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        for (int k = 0; k < kGraphKindCount; ++k)
            Windows().GraphWindow[std::size_t(k)] = &windows[std::size_t(k)];
    }
    void TearDown() override
    {
        if (auto* open = OpenGraphDialog<frmGSPLT>())
            open->close();
        QApplication::processEvents();
        for (auto& slot : Windows().GraphWindow)
            slot = nullptr;
        CaseWindowTest::TearDown();
    }
    QString GraphFile(const QString& caption) const { return TempFile(caption + QStringLiteral("G.txt")); }
    ModelState ReadGraphFile(const QString& caption) const
    {
        ModelState read;
        EXPECT_TRUE(ReadGraphSettingsFile(GraphFile(caption), read)) << caption.toStdString();
        return read;
    }
    // Shows series A (and B when `withB`) of case `caption` in the blood concentration graph,
    // with a note line, in its graph settings file and, for the case shown, in the model state.
    void ShowSeries(const QString& caption, bool withB)
    {
        ModelState styles = ReadGraphFile(caption);
        styles.SeriesStyleA[1].Visible = 1;
        styles.SeriesStyleB[1].Visible = withB ? 1 : 0;
        styles.GraphNote[1].Text[0] = caption + QStringLiteral(" note");
        ASSERT_TRUE(WriteGraphSettingsFile(GraphFile(caption), styles));
        if (caption == CaseName(Model().CurrentCase)) {
            Model().SeriesStyleA = styles.SeriesStyleA;
            Model().SeriesStyleB = styles.SeriesStyleB;
        }
    }
    frmGSPLT* Open(int kind)
    {
        Model().CurrentGraph = qint16(kind);
        OpenFormatDialog(&Form(), 2);
        return OpenGraphDialog<frmGSPLT>();
    }
    std::vector<int> ListIds(frmGSPLT* d) const
    {
        std::vector<int> ids;
        for (int i = 0; i < d->lstP->count(); ++i)
            ids.push_back(d->lstP->item(i)->data(Qt::UserRole).toInt());
        return ids;
    }

    std::array<NotingGraphWindow, kGraphKindCount> windows;
};

TEST_F(PlotDialogTest, EachLineEditsItsOwnCaseAndOkRewritesEveryCaseFile)
{
    // Cases PMSD001 to PMSD003; PMSD001 is deleted, so PMSD002 and PMSD003 stand at tabs 1
    // and 2 while their series carry the serials 2 and 3.
    Form().cmdAdd_Click();
    Form().cmdAdd_Click();
    Tabs()->setCurrentIndex(0);
    {
        MessageAnswerer yes(QMessageBox::Yes);
        Form().DeleteCaseCommand();
    }
    ASSERT_EQ(TabCaptions(), QStringList({"PMSD002", "PMSD003"}));
    ASSERT_EQ(Model().CurrentCase, 3);
    ShowSeries(QStringLiteral("PMSD002"), false);
    ShowSeries(QStringLiteral("PMSD003"), true);

    frmGSPLT* d = Open(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Graph: Plot Settings"));
    EXPECT_EQ(ListIds(d), std::vector<int>({1002, 1003, 2003}));
    EXPECT_FALSE(d->sstP2->isVisible());
    EXPECT_EQ(d->txtPN->text(), QStringLiteral("PMSD002"));
    d->lstP->setCurrentRow(1);
    EXPECT_EQ(d->PlotCase, 1);
    EXPECT_EQ(d->PlotCategory, 1);
    EXPECT_EQ(d->txtPN->text(), QStringLiteral("PMSD003"));
    // The style lists and spin buttons show the selected series.
    const GraphItem& a3 = d->PlotStyles[1].SeriesA[1];
    EXPECT_EQ(d->imgcboL->currentIndex(), a3.LineStyle - 1);
    EXPECT_EQ(d->imgcboM->currentIndex(), a3.MarkerStyle - 1);
    EXPECT_EQ(d->LineWidth.Spin->value(), a3.LineWidth);
    d->lstP->setCurrentRow(2);
    EXPECT_EQ(d->imgcboL->currentIndex(), d->PlotStyles[1].SeriesB[1].LineStyle - 1);
    d->lstP->setCurrentRow(1);
    Shoot(d, QStringLiteral("frmGSPLT"));

    {
        const ModalAnswerer green(QStringLiteral("dlgP"), [](QDialog* dialog) {
            dialog->setProperty("currentColor", QColor(0, 128, 0));
            return true;
        });
        d->cmdColor[0]->click();
        EXPECT_EQ(green.Answered(), 1);
    }
    d->LineWidth.Spin->setValue(3);
    emit d->imgcboM->activated(3);  // inverted triangle
    d->cmdOK->click();

    const ModelState two = ReadGraphFile(QStringLiteral("PMSD002"));
    const ModelState three = ReadGraphFile(QStringLiteral("PMSD003"));
    EXPECT_EQ(three.SeriesStyleA[1].LineColor, Rgb(0, 128, 0));
    EXPECT_EQ(three.SeriesStyleA[1].LineWidth, 3);
    EXPECT_EQ(three.SeriesStyleA[1].MarkerStyle, 4);
    EXPECT_NE(two.SeriesStyleA[1].LineColor, Rgb(0, 128, 0));
    EXPECT_EQ(two.GraphNote[1].Text[0], QStringLiteral("PMSD002 note"));
    EXPECT_EQ(three.GraphNote[1].Text[0], QStringLiteral("PMSD003 note"));
    EXPECT_EQ(Windows().GraphWindow[1], &windows[1]);
    EXPECT_EQ(windows[1].calls, QStringList({"plot", "legend"}));

    // The case shown has its new style at once and keeps it over a tab switch.
    EXPECT_EQ(Model().SeriesStyleA[1].LineColor, Rgb(0, 128, 0));
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Model().CurrentCase, 2);
    EXPECT_NE(Model().SeriesStyleA[1].LineColor, Rgb(0, 128, 0));
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().CurrentCase, 3);
    EXPECT_EQ(Model().SeriesStyleA[1].LineColor, Rgb(0, 128, 0));
    EXPECT_EQ(Model().SeriesStyleA[1].LineWidth, 3);
    EXPECT_EQ(ReadGraphFile(QStringLiteral("PMSD003")).SeriesStyleA[1].LineColor, Rgb(0, 128, 0));
}

// A colour of the series, chosen or given up in the colour dialog that its button's access key
// opens while the sequence name is being typed, writes nothing into the name box: the box comes
// back with what was typed, the cursor and the selection the user left, and the key typed next
// replaces the selection only. A colour chosen is the series' and its sample's.
TEST_F(PlotDialogTest, AColourDialogLeavesTheSequenceNameAsTheUserLeftIt)
{
    ShowSeries(QStringLiteral("PMSD001"), false);
    QObject guard;
    LeaveBoxBeforeKeyCommands(&guard);
    struct Row {
        Qt::Key accessKey;
        qint32 GraphItem::*color;
    };
    const Row rows[] = {{Qt::Key_L, &GraphItem::LineColor},
                        {Qt::Key_F, &GraphItem::MarkerForeColor},
                        {Qt::Key_B, &GraphItem::MarkerBackColor}};
    for (const bool chosen : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << "Alt+" << QKeySequence(r.accessKey).toString().toStdString()
                                              << (chosen ? ", a colour chosen" : ", the dialog given up"));
            frmGSPLT* d = Open(1);
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d, kEventWaitMs));
            d->txtPN->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(d->txtPN, QStringLiteral("Batch of dose"));
            QTest::keyClick(d->txtPN, Qt::Key_End);
            QTest::keyClick(d->txtPN, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            QApplication::processEvents();
            ASSERT_EQ(d->txtPN->selectedText(), QStringLiteral("dose"));
            {
                const ModalAnswerer green(QStringLiteral("dlgP"), [chosen](QDialog* dialog) {
                    dialog->setProperty("currentColor", QColor(0, 128, 0));
                    return chosen;
                });
                QTest::keyClick(d->txtPN, r.accessKey, Qt::AltModifier);
                ASSERT_EVENTUALLY(green.Answered() == 1);
            }
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d, kEventWaitMs));
            ASSERT_EVENTUALLY(QApplication::focusWidget() == d->txtPN);
            QApplication::processEvents();
            EXPECT_EQ(d->PlotStyles[0].SeriesA[1].*r.color == Rgb(0, 128, 0), chosen);
            EXPECT_EQ(d->txtPN->text(), QStringLiteral("Batch of dose"));
            EXPECT_EQ(d->txtPN->selectedText(), QStringLiteral("dose"));
            EXPECT_EQ(d->txtPN->cursorPosition(), 9);
            QTest::keyClicks(d->txtPN, QStringLiteral("time"));
            EXPECT_EQ(d->txtPN->text(), QStringLiteral("Batch of time"));
            d->cmdCancel->click();
            QApplication::processEvents();
        }
    }
}

TEST_F(PlotDialogTest, CancelWritesNoFile)
{
    ShowSeries(QStringLiteral("PMSD001"), false);
    const QByteArray before = FileBytes(GraphFile(QStringLiteral("PMSD001")));
    frmGSPLT* d = Open(1);
    ASSERT_NE(d, nullptr);
    d->LineWidth.Spin->setValue(5);
    d->txtP[0]->setText(QStringLiteral("150"));
    d->cmdCancel->click();
    EXPECT_EQ(FileBytes(GraphFile(QStringLiteral("PMSD001"))), before);
    EXPECT_FLOAT_EQ(Model().GraphLayout[1].GraphWidth, 120 * 56.7f);
    EXPECT_TRUE(windows[1].calls.isEmpty());
}

TEST_F(PlotDialogTest, ThePlotSizeIsKeptInTwipsAndMustBePositive)
{
    frmGSPLT* d = Open(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("120"));
    EXPECT_EQ(d->txtP[1]->text(), QStringLiteral("90"));
    EXPECT_EQ(d->lstP->count(), 0);
    EXPECT_FALSE(d->sstP->isEnabled());
    d->txtP[1]->setText(QStringLiteral("0"));
    {
        MessageAnswerer ok(QMessageBox::Ok);
        d->cmdOK->click();
        EXPECT_EQ(ok.Texts(), QStringList({"Plot Area Height [mm]: Enter the valid value (> 0)."}));
    }
    EXPECT_EQ(OpenGraphDialog<frmGSPLT>(), d);
    d->txtP[0]->setText(QStringLiteral("150"));
    d->txtP[1]->setText(QStringLiteral("80"));
    d->cmdOK->click();
    EXPECT_FLOAT_EQ(Model().GraphLayout[0].GraphWidth, 8505);  // 150 x 56.7
    EXPECT_FLOAT_EQ(Model().GraphLayout[0].GraphHeight, 4536);
    d = Open(0);
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("150"));
}

TEST_F(PlotDialogTest, APlotLargerThanThePaperOfItsGraphIsRefusedAndSaysWhatFits)
{
    struct Row {
        qint16 paper, orientation;
        const char* width;
        const char* height;
        const char* refusal;  // the start of the message, or null when the size is taken
    };
    const Row rows[] = {
        {9, 1, "250", "180", "Plot Area Width [mm]: The plot area must fit on the paper of the graph"},
        {9, 1, "210", "297", nullptr},
        {9, 1, "150", "298", "Plot Area Height [mm]:"},
        {9, 2, "250", "180", nullptr},
        {9, 2, "250", "211", "Plot Area Height [mm]:"},
        {1, 1, "215", "279", nullptr},  // Letter: 215.9 x 279.4 mm
        {1, 1, "216", "100", "Plot Area Width [mm]:"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.paper << " " << r.orientation << " " << r.width << " x " << r.height);
        GraphPageLayout& page = Model().GraphLayout[0];
        page.PaperSize = r.paper;
        page.Orientation = r.orientation;
        page.GraphWidth = 120 * 56.7f;
        page.GraphHeight = 90 * 56.7f;
        frmGSPLT* d = Open(0);
        ASSERT_NE(d, nullptr);
        d->txtP[0]->setText(QString::fromLatin1(r.width));
        d->txtP[1]->setText(QString::fromLatin1(r.height));
        MessageAnswerer ok(QMessageBox::Ok);
        d->cmdOK->click();
        if (r.refusal == nullptr) {
            EXPECT_TRUE(ok.Texts().isEmpty());
            EXPECT_FLOAT_EQ(page.GraphWidth, float(std::round(QString::fromLatin1(r.width).toDouble() * 56.7)));
            EXPECT_EQ(OpenGraphDialog<frmGSPLT>(), nullptr);
            continue;
        }
        ASSERT_EQ(ok.Texts().size(), 1);
        const QString told = ok.Texts()[0];
        EXPECT_TRUE(told.startsWith(QString::fromLatin1(r.refusal))) << told.toStdString();
        const QString most = r.paper == 1         ? QStringLiteral("at most 215 x 279 mm")
                             : r.orientation == 1 ? QStringLiteral("at most 210 x 297 mm")
                                                  : QStringLiteral("at most 297 x 210 mm");
        EXPECT_TRUE(told.contains(most)) << told.toStdString();
        EXPECT_FLOAT_EQ(page.GraphWidth, 120 * 56.7f);
        EXPECT_FLOAT_EQ(page.GraphHeight, 90 * 56.7f);
        EXPECT_EQ(OpenGraphDialog<frmGSPLT>(), d);
        d->close();
        QApplication::processEvents();
    }
}

TEST_F(PlotDialogTest, TheSkinProfileGraphEditsTheLinesOfItsLayers)
{
    Model().SkinProfileLayout = 3;  // one-layer skin: the whole skin only
    const auto before = Model().SkinLineStyle;
    frmGSPLT* d = Open(2);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->sstP2->isVisible());
    EXPECT_FALSE(d->lstP->isVisible());
    EXPECT_TRUE(d->sstP2->isTabEnabled(0));
    EXPECT_FALSE(d->sstP2->isTabEnabled(1));
    EXPECT_FALSE(d->sstP2->isTabEnabled(2));
    EXPECT_EQ(d->SkinWidth[1].Label->text(), QString::number(before[2].LineWidth2));
    Shoot(d, QStringLiteral("frmGSPLT_skin"));
    d->SkinWidth[1].Spin->setValue(4);
    d->cmdOK->click();
    EXPECT_EQ(Model().SkinLineStyle[2].LineWidth2, 4);
    EXPECT_EQ(Model().SkinLineStyle[0], before[0]);
    EXPECT_EQ(Model().SkinLineStyle[1], before[1]);
}

TEST_F(PlotDialogTest, TheErrorBarSampleDrawsTheBarOfItsStyle)
{
    ShowSeries(QStringLiteral("PMSD001"), false);
    frmGSPLT* d = Open(1);
    ASSERT_NE(d, nullptr);
    d->sstP->setCurrentIndex(1);
    d->BarWidth.Spin->setValue(1);
    emit d->imgcboBS->activated(1);  // upward only
    emit d->imgcboBM->activated(0);  // with caps
    const QImage sample = d->picP[1]->Picture();
    ASSERT_FALSE(sample.isNull());
    const QRect r(QPoint(0, 0), sample.deviceIndependentSize().toSize());
    const int x = r.width() / 2;
    const auto dark = [&](int px, int py) { return qGray(sample.pixel(px, py)) < 240; };
    // The bar from the top (2 pixels down) to the centre, a cap at the top, nothing below the
    // circle around the centre.
    EXPECT_TRUE(dark(x, r.height() / 4));
    EXPECT_TRUE(dark(x - 3, 2));
    EXPECT_FALSE(dark(x, r.height() - 4));
    EXPECT_EQ(d->PlotStyles[0].ErrorBars[1].BarStyle, 2);
    EXPECT_EQ(d->PlotStyles[0].ErrorBars[1].MarkerStyle, 1);
    Shoot(d, QStringLiteral("frmGSPLT_errorbar"));
}

// Also run with the screen scaled by 1.5 and by 2 (see CMakeLists.txt).
TEST_F(PlotDialogTest, TheSamplesShowTheirWholeFrameAtTheScreenScale)
{
    ShowSeries(QStringLiteral("PMSD001"), false);
    frmGSPLT* d = Open(1);
    ASSERT_NE(d, nullptr);
    d->show();
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        d->sstP->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(SidesWithoutFrame(d->picP[std::size_t(tab)]), "");
    }
}

}  // namespace
