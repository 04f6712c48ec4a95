// The application schedule on page 0: the grid's heading, typing into its cells key by key,
// Tab, the dose count with its derived rows and the change of the time unit.
#include "EventWait.h"
#include "LayoutCheck.h"
#include "PagesFixture.h"
#include "frmSPACE_pages.h"
#include "modSTART.h"

#include "modelfile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace {

class ScheduleTest : public PagesWindowTest {
protected:
    // Step 1 of the default case: one dose from 0 to 24 h of 20 cm2, calculated for 48 h.
    void SetUp() override
    {
        PagesWindowTest::SetUp();
        Form().cmdNext_Click();
        ASSERT_EQ(Model().CaseStep.at(1), 1);
        Form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    }

    FlexGrid* Grid() { return Ctl<FlexGrid>("msg0P"); }

    QStringList Row(int row)
    {
        QStringList texts;
        for (int c = 0; c < Grid()->columnCount(); ++c)
            texts.append(Grid()->TextMatrix(row, c));
        return texts;
    }

    // Makes a cell current with the grid focused, as a click on it does.
    void EnterCell(int row, int column)
    {
        Grid()->setFocus();
        Grid()->setCurrentCell(row, column);
        ASSERT_TRUE(Grid()->hasFocus());
    }

    bool IsYellow(int row, int column)
    {
        return Grid()->item(row, column)->background().color() == QColor(255, 255, 0);
    }
};

TEST_F(ScheduleTest, TheHeadingRowShowsItsCaptionsWhole)
{
    EXPECT_EQ(Row(0), (QStringList{"Dose No.", "Duration of Application [h]", "Applying Time [h]", "Removal Time [h]",
                                   "Size [cm2]"}));
    EXPECT_EQ(Row(1), (QStringList{"1", "24", "0", "24", "20"}));
    for (int c = 0; c < Grid()->columnCount(); ++c) {
        SCOPED_TRACE(c);
        const QTableWidgetItem* heading = Grid()->item(0, c);
        EXPECT_GE(Grid()->columnWidth(c), Grid()->fontMetrics().horizontalAdvance(heading->text()));
        EXPECT_TRUE(heading->textAlignment() & Qt::AlignRight);
    }
    QWidget* page = Form().Control(frmSPACE::ElementName("picP1", 0));
    EXPECT_EQ(layoutcheck::LayoutProblems(page), QStringList());
    QTemporaryDir fallback;
    EXPECT_TRUE(Form().grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("schedule_page.png")));
}

// Tab and Shift+Tab take the focus out of the grid instead of moving between its cells.
TEST_F(ScheduleTest, TabAndShiftTabLeaveTheGrid)
{
    EnterCell(1, 3);
    QTest::keyClick(Grid(), Qt::Key_Tab);
    EXPECT_FALSE(Grid()->hasFocus());
    EnterCell(1, 3);
    QTest::keyClick(Grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(Grid()->hasFocus());
    EXPECT_EQ(Grid()->currentColumn(), 3);
}

// The first key replaces the cell, later keys append; the duration follows every key typed
// into a time; Enter goes down and Delete empties the cell.
TEST_F(ScheduleTest, CellsAreTypedKeyByKey)
{
    Ctl<QLabel>("lbl0P")->setText("2");
    lbl0P_Change();
    EnterCell(1, 3);
    EXPECT_TRUE(IsYellow(1, 3));
    QTest::keyClicks(Grid(), "3");
    EXPECT_EQ(Row(1), (QStringList{"1", "3", "0", "3", "20"}));
    MessageAnswerer answers(QMessageBox::Ok);
    QTest::keyClicks(Grid(), "0.5.");  // a second decimal mark is refused
    EXPECT_EQ(Row(1), (QStringList{"1", "30.5", "0", "30.5", "20"}));
    EXPECT_EQ(answers.Texts(), QStringList{"\"30.5.\" is not a number. Enter the valid value (> 0)."});
    QTest::keyClick(Grid(), Qt::Key_Backspace);
    EXPECT_EQ(Grid()->TextMatrix(1, 3), "30.");
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "30");
    // The size is typed too, but does not touch the duration.
    Grid()->setCurrentCell(1, 4);
    EXPECT_FALSE(IsYellow(1, 3));
    QTest::keyClicks(Grid(), "-7e");  // the minus is refused and the cell kept for the next key
    EXPECT_EQ(Row(1), (QStringList{"1", "30", "0", "30.", "7e"}));
    EXPECT_EQ(answers.Texts().size(), 2);
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(Grid()->currentRow(), 2);
    EXPECT_EQ(Grid()->currentColumn(), 4);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(Grid()->TextMatrix(2, 4), "");
    // Leaving and coming back starts the cell afresh.
    Grid()->setCurrentCell(2, 3);
    QTest::keyClicks(Grid(), "9");
    EXPECT_EQ(Row(2), (QStringList{"2", "-15", "24", "9", ""}));
    // Delete empties a time and leaves the duration to the next key.
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(Row(2), (QStringList{"2", "-15", "24", "", ""}));
    QTest::keyClicks(Grid(), "3");
    EXPECT_EQ(Row(2), (QStringList{"2", "-21", "24", "3", ""}));
}

// A key refused while a cell is typed into (a second decimal mark, a letter, a sign) changes
// nothing of the typing: once the warning is answered and the window is active again, as the
// window system makes it, the keys typed on are put after what was typed, not in its place.
TEST_F(ScheduleTest, ARefusedKeyLeavesTheCellToBeTypedOn)
{
    struct Row {
        const char* typed;
        const char* refused;
        const char* more;
        const char* shown;
    };
    const Row rows[] = {{"30.5", ".", "2", "30.52"}, {"12", "a", "5", "125"}, {"1e", "x", "2", "1e2"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.typed << " " << r.refused << " " << r.more);
        EnterCell(1, 3);
        QTest::keyClicks(Grid(), r.typed);
        {
            MessageAnswerer ok(QMessageBox::Ok);
            QTest::keyClicks(Grid(), r.refused);
            EXPECT_EQ(ok.Texts().size(), 1);
        }
        EXPECT_EQ(Grid()->TextMatrix(1, 3).toStdString(), r.typed);
        QApplication::setActiveWindow(&Form());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
        ASSERT_EVENTUALLY(Grid()->hasFocus());
        QApplication::processEvents();
        QTest::keyClicks(Grid(), r.more);
        EXPECT_EQ(Grid()->TextMatrix(1, 3).toStdString(), r.shown);
        QTest::keyClick(Grid(), Qt::Key_Escape);
    }
}

// Enter ends the edit of a cell even where it cannot go down: on the last row the next key
// replaces the value as in every other cell. Escape gives back the value the cell had before
// the edit began, the duration with it; with no edit under way it changes nothing.
TEST_F(ScheduleTest, AfterEnterTypingReplacesAndEscapeRestores)
{
    struct Edit {
        const char* name;
        int row;
        int column;
        QStringList shown;  // after "10", Enter, "5"; again after Enter, "7", Escape
    };
    const Edit edits[] = {
        {"removal on the last row", 2, 3, {"2", "-19", "24", "5", "20"}},
        {"size on the last row", 2, 4, {"2", "24", "24", "48", "5"}},
    };
    Ctl<UpDown>("upd0P")->setValue(2);
    ASSERT_EQ(Grid()->rowCount(), 3);
    const QStringList first = Row(1);
    for (const Edit& r : edits) {
        SCOPED_TRACE(r.name);
        Ctl<UpDown>("upd0P")->setValue(1);
        Ctl<UpDown>("upd0P")->setValue(2);
        EnterCell(r.row, r.column);
        QTest::keyClicks(Grid(), "10");
        QTest::keyClick(Grid(), Qt::Key_Return);
        EXPECT_EQ(Grid()->currentRow(), r.row);
        QTest::keyClicks(Grid(), "5");
        EXPECT_EQ(Row(r.row), r.shown);
        QTest::keyClick(Grid(), Qt::Key_Return);
        QTest::keyClicks(Grid(), "7");
        QTest::keyClick(Grid(), Qt::Key_Escape);
        EXPECT_EQ(Row(r.row), r.shown);
        // Escape again, with nothing typed since, keeps the value.
        QTest::keyClick(Grid(), Qt::Key_Escape);
        EXPECT_EQ(Row(r.row), r.shown);
        EXPECT_EQ(Row(1), first);
    }
    // Escape in the middle of an edit: the whole edit goes, even several keys and a Delete.
    EnterCell(1, 4);
    QTest::keyClicks(Grid(), "4");
    QTest::keyClick(Grid(), Qt::Key_Backspace);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    QTest::keyClicks(Grid(), "9");
    EXPECT_EQ(Grid()->TextMatrix(1, 4), "9");
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_EQ(Row(1), first);
    // The next key after Escape replaces the restored value.
    QTest::keyClicks(Grid(), "3");
    EXPECT_EQ(Grid()->TextMatrix(1, 4), "3");
    // Leaving the grid by Tab and coming back ends the edit: Escape keeps what was typed.
    QTest::keyClick(Grid(), Qt::Key_Tab);
    ASSERT_FALSE(Grid()->hasFocus());
    Grid()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_EQ(Grid()->TextMatrix(1, 4), "3");
    QTest::keyClick(Grid(), Qt::Key_Return);
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().Schedule.Size, (std::vector<double>{3, 5}));
    QTemporaryDir fallback;
    EXPECT_TRUE(Form().grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("schedule_last_row.png")));
}

// The applying time of the first dose is 0 for good: it never turns yellow and takes no key.
TEST_F(ScheduleTest, TheFirstApplyingTimeIsLocked)
{
    EnterCell(1, 2);
    EXPECT_FALSE(IsYellow(1, 2));
    QTest::keyClicks(Grid(), "57");
    QTest::keyClick(Grid(), Qt::Key_Delete);
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(Row(1), (QStringList{"1", "24", "0", "24", "20"}));
    EXPECT_EQ(Grid()->currentRow(), 1);
    // The dose and duration columns are never current: a click there lands in the times.
    Grid()->setCurrentCell(1, 0);
    EXPECT_EQ(Grid()->currentColumn(), 2);
}

// One dose 0 - 24 h and 48 h to calculate: a second dose 24 - 48 leaves the length, a third
// 48 - 72 makes it 96; fewer doses remove rows from the end and leave the length.
TEST_F(ScheduleTest, TheDoseCountAddsDerivedRowsAndLengthensTheCalculation)
{
    auto* stepper = Ctl<UpDown>("upd0P");
    EXPECT_EQ(stepper->minimum(), 1);
    EXPECT_EQ(stepper->maximum(), 99);
    ASSERT_EQ(stepper->value(), 1);
    stepper->setValue(2);
    EXPECT_EQ(Ctl<QLabel>("lbl0P")->text(), "2");
    EXPECT_EQ(Model().Schedule.DoseCount, 2);
    EXPECT_EQ(Row(2), (QStringList{"2", "24", "24", "48", "20"}));
    EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), "48");
    stepper->setValue(3);
    EXPECT_EQ(Row(3), (QStringList{"3", "24", "48", "72", "20"}));
    EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), "96");
    stepper->setValue(1);
    EXPECT_EQ(Grid()->rowCount(), 2);
    EXPECT_EQ(Model().Schedule.DoseCount, 1);
    EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), "96");
    // The new rows reach the case through the store.
    stepper->setValue(2);
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().Schedule.ApplyTime, (std::vector<double>{0, 24}));
    EXPECT_EQ(Model().Schedule.RemoveTime, (std::vector<double>{24, 48}));
    EXPECT_EQ(Model().Schedule.Size, (std::vector<double>{20, 20}));
}

// Hours to minutes: every time is shown in minutes, the heading says so, the calculation length
// stays in hours, and the case holds the times in the unit it names.
TEST_F(ScheduleTest, ANewTimeUnitReexpressesTheWholeSchedule)
{
    Ctl<UpDown>("upd0P")->setValue(2);
    Ctl<QComboBox>("cbo0P")->setCurrentIndex(1);
    EXPECT_EQ(Row(0), (QStringList{"Dose No.", "Duration of Application [min]", "Applying Time [min]",
                                   "Removal Time [min]", "Size [cm2]"}));
    EXPECT_EQ(Row(1), (QStringList{"1", "1440", "0", "1440", "20"}));
    EXPECT_EQ(Row(2), (QStringList{"2", "1440", "1440", "2880", "20"}));
    EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), "48");
    const ScheduleRecord& schedule = Model().Schedule;
    EXPECT_EQ(schedule.TimeUnit, 1);
    EXPECT_EQ(schedule.ApplyTime, (std::vector<double>{0, 1440}));
    EXPECT_EQ(schedule.RemoveTime, (std::vector<double>{1440, 2880}));
    // A file written before the pages are stored again says the same.
    ModelState saved = Model();
    const QString path = TempFile("unit.pmsd");
    ASSERT_TRUE(WriteModelFile(saved, path, false).ok);
    ModelState read;
    qint16 dataType = 0;
    ASSERT_TRUE(ReadModelFile(read, path, dataType, true).ok);
    EXPECT_EQ(read.Schedule.TimeUnit, 1);
    EXPECT_EQ(read.Schedule.RemoveTime, (std::vector<double>{1440, 2880}));
    // And back: the hours come back exactly.
    Ctl<QComboBox>("cbo0P")->setCurrentIndex(0);
    EXPECT_EQ(Row(2), (QStringList{"2", "24", "24", "48", "20"}));
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().Schedule.RemoveTime, (std::vector<double>{24, 48}));
}

// While a case is being built the list only changes; a cell that is not a number keeps the
// unit and is reported.
TEST_F(ScheduleTest, TheTimeUnitChangesNothingWhileACaseIsBuiltOrACellIsNotANumber)
{
    auto* unit = Ctl<QComboBox>("cbo0P");
    Form().CaseShown = 0;
    unit->setCurrentIndex(1);
    EXPECT_EQ(Row(1), (QStringList{"1", "24", "0", "24", "20"}));
    EXPECT_EQ(Model().Schedule.TimeUnit, 0);
    unit->setCurrentIndex(0);
    Form().CaseShown = 1;

    Grid()->item(1, 3)->setText("2E5e");
    MessageAnswerer ok(QMessageBox::Ok);
    unit->setCurrentIndex(1);
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_EQ(ok.Texts().first(), "Dose 1, Removal Time: \"2E5e\" is not a number. Enter the valid value (> 0).");
    EXPECT_EQ(unit->currentIndex(), 0);
    EXPECT_EQ(Model().Schedule.TimeUnit, 0);
    EXPECT_EQ(Grid()->TextMatrix(1, 3), "2E5e");
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Grid()->currentColumn(), 3);
}

// Showing another case selects its unit without converting anything: the grid of the case
// left is never read into the case shown.
TEST_F(ScheduleTest, ShowingACaseSelectsItsTimeUnitWithoutConverting)
{
    ScheduleRecord& schedule = Model().Schedule;
    schedule.DoseCount = 2;
    schedule.TimeUnit = 1;
    schedule.CalcLength = 96;
    schedule.ApplyTime = {0, 1440};
    schedule.RemoveTime = {1440, 2880};
    schedule.Size = {5, 6};
    ShowParametersOnPages();
    EXPECT_EQ(Ctl<QComboBox>("cbo0P")->currentIndex(), 1);
    EXPECT_EQ(Model().Schedule.ApplyTime, (std::vector<double>{0, 1440}));
    EXPECT_EQ(Model().Schedule.RemoveTime, (std::vector<double>{1440, 2880}));
    EXPECT_EQ(Row(2), (QStringList{"2", "1440", "1440", "2880", "6"}));
    EXPECT_EQ(Ctl<UpDown>("upd0P")->value(), 2);
    EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), "96");
}

// Under a German locale "1,5" typed into a box and into a schedule cell is one and a half in
// the case and in the saved file.
TEST_F(ScheduleTest, UnderAGermanLocaleOneCommaFiveIsOneAndAHalf)
{
    Form().cmdBack_Click();
    Model().DecimalComma = DecimalCommaFor(GetDecimalSeparator(QLocale(QLocale::German, QLocale::Germany)), 0);
    ASSERT_EQ(Model().DecimalComma, 1);
    Form().cmdNext_Click();
    auto* thickness = Ctl<QLineEdit>("txt2P(0)");
    thickness->clear();
    QTest::keyClicks(thickness, "1,5");
    EnterCell(1, 4);
    QTest::keyClicks(Grid(), "1,5");
    EXPECT_EQ(Grid()->TextMatrix(1, 4), "1,5");
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    EXPECT_EQ(Model().SkinParams.Thickness1, 1.5);
    EXPECT_EQ(Model().Schedule.Size, (std::vector<double>{1.5}));
    const QStringList lines = QString::fromUtf8(FileBytes(Model().TabCaseFile)).split("\r\n");
    EXPECT_TRUE(lines.contains("0,24,1.5")) << lines.mid(0, 6).join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("0,1.5,0,0.02,0")) << lines.mid(6, 6).join(" | ").toStdString();
}

// A calculation length that ends before the last removal is the user's choice: showing the
// case again (a tab switch, a reopened file) keeps it, while stepping the dose count still
// reaches the new last removal.
TEST_F(ScheduleTest, ShowingACaseKeepsItsCalculationLengthBeforeTheLastRemoval)
{
    auto* length = Ctl<QLineEdit>("txt0P");
    length->setText("8");
    ASSERT_TRUE(StoreParametersFromPages());
    ASSERT_EQ(Model().Schedule.CalcLength, 8);
    ASSERT_EQ(Model().Schedule.RemoveTime, (std::vector<double>{24}));

    ShowParametersOnPages();
    EXPECT_EQ(length->text(), "8");
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().Schedule.CalcLength, 8);

    // The new dose runs from 24 to 48 h, and the length reaches its removal plus one duration.
    Ctl<UpDown>("upd0P")->setValue(2);
    EXPECT_EQ(length->text(), "72");
}

}  // namespace
