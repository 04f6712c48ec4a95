// The editor of the skin surface concentration profile, opened from page 3 of the default case
// (one dose from 0 to 24 h, a stored table of 48 rows of 30 minutes, all ratios 1).
#include "ControlUtils.h"
#include "FrameCommands.h"
#include "LayoutCheck.h"
#include "PagesFixture.h"
#include "frmIPFLX.h"
#include "frmSPACE_pages.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

class ProfileTest : public PagesWindowTest {
protected:
    void TearDown() override
    {
        CloseParameterAids();
        QApplication::processEvents();
        PagesWindowTest::TearDown();
    }

    // The pages of the case (entered from step 0), and the editor opened by page 3's button.
    frmIPFLX* Open()
    {
        if (Model().CaseStep.at(1) == 0)
            Form().cmdNext_Click();
        EXPECT_EQ(Model().CaseStep.at(1), 1);
        Ctl<TabControl>("sstP")->setCurrentIndex(3);
        auto* button = Ctl<QPushButton>("cmd3P(2)");
        EXPECT_TRUE(button->isEnabled());
        button->click();
        frmIPFLX* editor = OpenAid<frmIPFLX>();
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
        return editor;
    }
    template <class T = QWidget> T* Part(const char* name)
    {
        T* control = OpenAid<frmIPFLX>()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    FlexGrid* Grid() { return Part<FlexGrid>("msgF"); }
    QStringList Ratios()
    {
        QStringList texts;
        for (int r = 1; r < Grid()->rowCount(); ++r)
            texts.append(Grid()->TextMatrix(r, 1));
        return texts;
    }
    void ChooseInterval(int index) { Part<QComboBox>("cboFlux")->setCurrentIndex(index); }
    // Types `keys` into ratio row `row` as a user does after clicking it.
    void TypeRatio(int row, const char* keys)
    {
        Grid()->setFocus();
        Grid()->setCurrentCell(row, 1);
        QTest::keyClicks(Grid(), keys);
    }
    void PressOK()
    {
        Part<QPushButton>("cmdOK")->click();
        QApplication::processEvents();
    }
    // One dose from 0 to `minutes` in a schedule kept in minutes.
    void ScheduleInMinutes(double minutes)
    {
        ScheduleRecord& s = Model().Schedule;
        s.TimeUnit = 1;
        s.RemoveTime = {minutes};
    }
    QColor CsBoxColour() { return Ctl<QLineEdit>("txt3P(4)")->palette().color(QPalette::Base); }
};

std::vector<double> Numbered(int rows, double scale)
{
    std::vector<double> ratios;
    for (int k = 0; k < rows; ++k)
        ratios.push_back(k * scale);
    return ratios;
}

TEST_F(ProfileTest, TheDefaultCaseShowsFortyEightRowsOfThirtyMinutes)
{
    frmIPFLX* editor = Open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Change in Skin Surface Concentration with Time");
    EXPECT_EQ(editor->pos() - Form().pos(), QPoint(TwipsToPixels(500), TwipsToPixels(500)));
    EXPECT_EQ(Part<QComboBox>("cboFlux")->currentText(), "  30");
    ASSERT_EQ(Grid()->rowCount(), 49);
    EXPECT_EQ(Grid()->TextMatrix(0, 0), "Time Range [min]");
    EXPECT_EQ(Grid()->TextMatrix(0, 1), "Ratio of Cs [-]");
    EXPECT_EQ(Grid()->TextMatrix(1, 0), "0 - 30");
    EXPECT_EQ(Grid()->TextMatrix(48, 0), "1410 - 1440");
    EXPECT_EQ(Ratios(), QStringList(48, "1.00000"));
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Grid()->currentColumn(), 1);
    EXPECT_TRUE(Part<QPlainTextEdit>("txtF")->toPlainText().startsWith(
        "This feature can be used to manually set changing rate of skin surface concentration when it changes "
        "with time.\nInput '1' into the below table"));

    QTemporaryDir fallback;
    EXPECT_EQ(layoutcheck::LayoutProblems(Part("picClient")), QStringList());
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(Grid()->columnWidth(c), Grid()->fontMetrics().horizontalAdvance(Grid()->TextMatrix(0, c)) + 6);
    EXPECT_TRUE(editor->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("profile_editor.png")));

    PressOK();
    EXPECT_EQ(OpenAid<frmIPFLX>(), nullptr);
    const SkinParamsRecord& skin = Model().SkinParams;
    EXPECT_EQ(skin.SurfaceConcVaries, 0);
    EXPECT_EQ(skin.SurfaceConcStep, 30);
    EXPECT_EQ(skin.SurfaceConcCount, 48);
    EXPECT_EQ(skin.SurfaceConcRatio.size(), 49u);
    EXPECT_EQ(skin.SurfaceConcRatio.back(), 0);
    EXPECT_EQ(CsBoxColour(), QColor(Qt::white));
}

// 60 minutes shows every second stored ratio; after Cancel the next opening selects 60 again,
// and 10 minutes shows each stored ratio three times.
TEST_F(ProfileTest, AnotherIntervalShowsTheStoredTableRegridded)
{
    SkinParamsRecord& skin = Model().SkinParams;
    skin.SurfaceConcRatio = Numbered(48, 0.01);
    skin.SurfaceConcRatio.push_back(0);
    ASSERT_NE(Open(), nullptr);
    ChooseInterval(3);
    ASSERT_EQ(Grid()->rowCount(), 25);
    EXPECT_EQ(Grid()->TextMatrix(24, 0), "1380 - 1440");
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ(Grid()->TextMatrix(k, 1), QString::number(0.02 * (k - 1), 'f', 5)) << k;
    Part<QPushButton>("cmdCancel")->click();
    QApplication::processEvents();
    ASSERT_EQ(OpenAid<frmIPFLX>(), nullptr);
    EXPECT_EQ(skin.SurfaceConcStepIndex, 3);
    EXPECT_EQ(skin.SurfaceConcStep, 30);

    Form().cmdBack_Click();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Part<QComboBox>("cboFlux")->currentText(), "  60");
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "0.02000");
    ChooseInterval(1);
    ASSERT_EQ(Grid()->rowCount(), 145);
    for (int k = 1; k <= 144; ++k)
        EXPECT_EQ(Grid()->TextMatrix(k, 1), QString::number(0.01 * ((k - 1) / 3), 'f', 5)) << k;
}

// One ratio of 0.5: Cs varies, its box turns yellow, and the element past the table is 0.
TEST_F(ProfileTest, OneChangedRatioMarksTheCsBox)
{
    ASSERT_NE(Open(), nullptr);
    TypeRatio(3, "0.5");
    EXPECT_EQ(Grid()->TextMatrix(3, 1), "0.5");
    Grid()->setCurrentCell(4, 1);
    EXPECT_EQ(Grid()->TextMatrix(3, 1), "0.50000");
    PressOK();
    const SkinParamsRecord& skin = Model().SkinParams;
    EXPECT_EQ(skin.SurfaceConcVaries, 1);
    EXPECT_EQ(skin.SurfaceConcRatio[2], 0.5);
    EXPECT_EQ(skin.SurfaceConcRatio[48], 0);
    EXPECT_EQ(CsBoxColour(), QColor(255, 255, 0));
}

// A ratio typed with more digits than the table shows is stored as typed.
TEST_F(ProfileTest, ARatioKeepsEveryDigitTyped)
{
    ASSERT_NE(Open(), nullptr);
    TypeRatio(1, "0.123456789");
    Grid()->setCurrentCell(2, 1);
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "0.12346");
    // The counter starts afresh in a cell entered, not when the grid gets the focus back.
    TypeRatio(2, "2");
    Part<QComboBox>("cboFlux")->setFocus();
    Grid()->setFocus();
    QTest::keyClicks(Grid(), "5");
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "25");
    PressOK();
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[0], 0.123456789);
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[1], 25);
}

// The last ratio takes what is typed after Enter in place of its value, as the others do;
// Escape gives back the ratio the cell had before the edit, and with no edit under way it
// closes the editor as its close box does.
TEST_F(ProfileTest, AfterEnterOnTheLastRowTypingReplacesAndEscapeRestores)
{
    ASSERT_NE(Open(), nullptr);
    TypeRatio(48, "0.5");
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(Grid()->currentRow(), 48);
    QTest::keyClicks(Grid(), "2");
    EXPECT_EQ(Grid()->TextMatrix(48, 1), "2");
    QTest::keyClicks(Grid(), "5");
    QTest::keyClick(Grid(), Qt::Key_Escape);
    ASSERT_NE(OpenAid<frmIPFLX>(), nullptr);
    EXPECT_EQ(Grid()->TextMatrix(48, 1), "0.5");
    QTemporaryDir fallback;
    EXPECT_TRUE(
        OpenAid<frmIPFLX>()->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("profile_last_row.png")));
    TypeRatio(47, "3");
    QTest::keyClick(Grid(), Qt::Key_Escape);
    ASSERT_NE(OpenAid<frmIPFLX>(), nullptr);
    EXPECT_EQ(Grid()->TextMatrix(47, 1), "1.00000");
    PressOK();
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[46], 1);
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[47], 0.5);

    ASSERT_NE(Open(), nullptr);
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(OpenAid<frmIPFLX>(), nullptr);
}

// In a schedule kept in minutes: 90 minutes at 60 give 2 rows, 150 minutes 2 rows (halves to
// even), and at 240 one row 0 - 240.
TEST_F(ProfileTest, TheRowCountRoundsHalvesToEven)
{
    ScheduleInMinutes(90);
    ASSERT_NE(Open(), nullptr);
    ChooseInterval(3);
    EXPECT_EQ(Grid()->rowCount(), 3);
    ChooseInterval(5);
    ASSERT_EQ(Grid()->rowCount(), 2);
    EXPECT_EQ(Grid()->TextMatrix(1, 0), "0 - 240");
    CloseParameterAids();
    Form().cmdBack_Click();
    ScheduleInMinutes(150);
    ASSERT_NE(Open(), nullptr);
    ChooseInterval(3);
    EXPECT_EQ(Grid()->rowCount(), 3);
}

// An application grown from 24 to 36 h: the opening lengthens the stored table to 72 rows,
// the new ones taking the ratio of row 48.
TEST_F(ProfileTest, OpeningLengthensTheTableToTheLongestApplication)
{
    Model().Schedule.RemoveTime = {36};
    Model().Schedule.CalcLength = 48;
    Model().SkinParams.SurfaceConcRatio[47] = 0.7;
    ASSERT_NE(Open(), nullptr);
    const SkinParamsRecord& skin = Model().SkinParams;
    ASSERT_EQ(skin.SurfaceConcCount, 72);
    for (int k = 47; k < 72; ++k)
        EXPECT_EQ(skin.SurfaceConcRatio[std::size_t(k)], 0.7) << k;
    EXPECT_EQ(Grid()->rowCount(), 73);
    EXPECT_EQ(Grid()->TextMatrix(72, 1), "0.70000");
}

// A table shorter than the rows shown goes on with its last real ratio: never the element
// past the table, nor 1.
TEST_F(ProfileTest, RowsPastTheTableTakeItsLastRatio)
{
    ScheduleInMinutes(150);
    SkinParamsRecord& skin = Model().SkinParams;
    skin.SurfaceConcStepIndex = 3;
    skin.SurfaceConcStep = 60;
    skin.SurfaceConcCount = 2;
    skin.SurfaceConcRatio = {0.5, 0.8, 0};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Ratios(), (QStringList{"0.50000", "0.80000"}));
    ChooseInterval(2);
    EXPECT_EQ(Ratios(), (QStringList{"0.50000", "0.50000", "0.80000", "0.80000", "0.80000"}));
    ChooseInterval(0);
    EXPECT_EQ(Grid()->rowCount(), 151);
    EXPECT_EQ(Grid()->TextMatrix(150, 1), "0.80000");
}

// Ratios typed into the grid carry over to the next interval chosen before OK. A grid left as
// it was shown is regridded from the finer table before it, so 10 minutes still show the
// ratio typed for 0 - 30 minutes on 0 - 30 minutes only.
TEST_F(ProfileTest, TypedRatiosSurviveAnIntervalChange)
{
    ASSERT_NE(Open(), nullptr);
    TypeRatio(1, "0.25");
    TypeRatio(48, "0");
    ChooseInterval(3);
    ASSERT_EQ(Grid()->rowCount(), 25);
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "0.25000");
    EXPECT_EQ(Grid()->TextMatrix(24, 1), "1.00000");  // starts at 1380 min, where the ratio is 1
    ChooseInterval(1);
    EXPECT_EQ(Ratios().mid(0, 4), (QStringList(3, "0.25000") << "1.00000"));
    EXPECT_EQ(Ratios().mid(141), QStringList(3, "0.00000"));
    // A ratio typed at 60 minutes covers its whole hour at 10 minutes.
    ChooseInterval(3);
    TypeRatio(2, "0.5");
    ChooseInterval(1);
    EXPECT_EQ(Ratios().mid(6, 7), (QStringList(6, "0.50000") << "1.00000"));
    PressOK();
    EXPECT_EQ(Model().SkinParams.SurfaceConcStep, 10);
    EXPECT_EQ(Model().SkinParams.SurfaceConcCount, 144);
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[0], 0.25);
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[11], 0.5);
}

// An empty ratio or one that is not a number is refused, named, and nothing is stored.
TEST_F(ProfileTest, AnEmptyOrUnreadableRatioIsRefused)
{
    ASSERT_NE(Open(), nullptr);
    const SkinParamsRecord before = Model().SkinParams;
    Grid()->setFocus();
    Grid()->setCurrentCell(2, 1);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    MessageAnswerer ok(QMessageBox::Ok);
    PressOK();
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_EQ(ok.Texts().last(),
              "Time range 30 - 60 min: \"\" is not a ratio of 0 or more. Enter the valid value (> 0).");
    ASSERT_NE(OpenAid<frmIPFLX>(), nullptr);
    EXPECT_EQ(Grid()->currentRow(), 2);
    EXPECT_EQ(Model().SkinParams, before);
    // Another interval is refused as well, and the grid stays as it is.
    ChooseInterval(3);
    ASSERT_EQ(ok.Texts().size(), 2);
    EXPECT_EQ(Part<QComboBox>("cboFlux")->currentIndex(), 2);
    EXPECT_EQ(Grid()->rowCount(), 49);
    // Pasted text that is not a number, and a negative ratio, alike.
    for (const char* pasted : {"1.2.3", "-0.5"}) {
        Grid()->item(2, 1)->setText(QString::fromLatin1(pasted));
        PressOK();
        EXPECT_TRUE(ok.Texts().last().contains(QStringLiteral("\"%1\" is not a ratio").arg(pasted)));
    }
    EXPECT_EQ(Model().SkinParams, before);
}

// A table beyond 16-bit rows is refused: 600 h at 1 minute would need 36000 rows.
TEST_F(ProfileTest, ATableBeyondSixteenBitRowsIsRefused)
{
    Model().Schedule.RemoveTime = {600};
    Model().Schedule.CalcLength = 600;
    ASSERT_NE(Open(), nullptr);
    MessageAnswerer ok(QMessageBox::Ok);
    ChooseInterval(0);
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_EQ(ok.Texts().first(),
              "The application is too long for a table of 1-minute intervals. Choose a longer interval.");
    EXPECT_EQ(Part<QComboBox>("cboFlux")->currentIndex(), 2);
    EXPECT_EQ(Grid()->rowCount(), 1201);
    EXPECT_EQ(Model().SkinParams.SurfaceConcStepIndex, 2);
    // A stored interval that no longer fits opens at the next one that does.
    CloseParameterAids();
    Model().SkinParams.SurfaceConcStepIndex = 0;
    Form().cmdBack_Click();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Part<QComboBox>("cboFlux")->currentText(), "  10");
    EXPECT_EQ(Grid()->rowCount(), 3601);
}

// The Edit commands act on the ratio grid while it has the focus, from the menu, the toolbar
// and the grid's pop-up alike; Help opens the page of this window.
TEST_F(ProfileTest, TheEditCommandsAndHelpActOnTheGrid)
{
    frmIPFLX* editor = Open();
    ASSERT_NE(editor, nullptr);
    auto* cut = Part<QAction>("EditCut");
    const auto button = [editor](int i) { return editor->findChild<QAction*>(frmSPACE::ElementName("tlbMenu", i)); };
    EXPECT_FALSE(cut->isEnabled());
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_TRUE(button(6)->isEnabled());
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    TypeRatio(1, "0.3");
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_TRUE(button(3)->isEnabled());
    EXPECT_EQ(Windows().ActiveGrid, Grid());
    Grid()->setCurrentCell(2, 1);
    Grid()->setCurrentCell(1, 1);
    editor->tlbMenu_ButtonClick("copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "0.30000");
    Grid()->setCurrentCell(3, 1);
    Part<QAction>("EditPaste")->trigger();
    EXPECT_EQ(Grid()->TextMatrix(3, 1), "0.30000");
    Part<QAction>("EditCut")->trigger();
    EXPECT_EQ(Grid()->TextMatrix(3, 1), "");
    // Leaving the grid for another control turns the Edit commands off.
    Part<QComboBox>("cboFlux")->setFocus();
    EXPECT_FALSE(Part<QAction>("EditCopy")->isEnabled());

    // The program folder holds the help pages as they are written.
    for (const char* folder : {"Help_e", "Help_j"}) {
        ASSERT_TRUE(QDir(ProgramFolder()).mkpath(folder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PERMSIM_SOURCE_DIR "/%1/index2.html").arg(folder),
                                QDir(ProgramFolder()).filePath(QStringLiteral("%1/index2.html").arg(folder))));
    }
    QStringList pages;
    SetHelpPageOpener([&pages](const QString& page, const std::function<void()>&) { pages.append(page); });
    editor->tlbMenu_ButtonClick("help");
    Model().UiCountry = "JAPAN";
    Part<QAction>("HelpHelp")->trigger();
    SetHelpPageOpener({});
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].endsWith("/Help_e/index2.html"));
    EXPECT_TRUE(pages[1].endsWith("/Help_j/index2.html"));
    for (const QString& page : pages) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("<h2 id=\"surface-profile\">")) << page.toStdString();
    }
}

// The editor belongs to the case it opened on: leaving the step or adding a case closes it
// without storing.
TEST_F(ProfileTest, LeavingTheCaseClosesTheEditor)
{
    ASSERT_NE(Open(), nullptr);
    TypeRatio(1, "0.5");
    const SkinParamsRecord before = Model().SkinParams;
    Form().cmdNext_Click();
    QApplication::processEvents();
    EXPECT_EQ(OpenAid<frmIPFLX>(), nullptr);
    Form().cmdBack_Click();
    ASSERT_NE(Open(), nullptr);
    Form().cmdAdd_Click();
    QApplication::processEvents();
    EXPECT_EQ(OpenAid<frmIPFLX>(), nullptr);
    EXPECT_EQ(Model().SkinParams.SurfaceConcVaries, before.SurfaceConcVaries);
    EXPECT_EQ(Model().SkinParams.SurfaceConcRatio, before.SurfaceConcRatio);
}

// A schedule too long for a table at any interval is reported, and no editor opens.
TEST_F(ProfileTest, AScheduleTooLongForAnyTableIsReported)
{
    Model().Schedule.RemoveTime = {1e9};
    Model().Schedule.CalcLength = 9999;
    Form().cmdNext_Click();
    MessageAnswerer ok(QMessageBox::Ok);
    OpenSurfaceConcProfileEditor();
    QApplication::processEvents();
    EXPECT_EQ(OpenAid<frmIPFLX>(), nullptr);
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_EQ(ok.Texts().first(), "The longest application is too long for a table of ratios.");
}

}  // namespace
