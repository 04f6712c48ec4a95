// Cases as tabs: adding, switching, deleting and resetting cases, with their files in the
// temporary folder, and the case names.
#include "CaseFixture.h"
#include "CaseRecords.h"
#include "EventWait.h"
#include "FileLists.h"
#include "allocationcount.h"
#include "failingcalls.h"
#include "fillingdisk.h"
#include "frmFOPEN.h"
#include "frmFSAVE.h"
#include "modCASE.h"
#include "modSTART.h"

#include "casememo.h"
#include "defaults.h"
#include "modelfile.h"
#include "pagestore.h"
#include "paths.h"
#include "simulationsection.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <array>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using CasesTest = CaseWindowTest;

// Makes `form` the window the keys reach again, once a message or dialog has gone.
bool ActivateWindow(QWidget& form)
{
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form, kEventWaitMs);
}

TEST(CaseNames, KeepEveryDigitOfTheSerial)
{
    const std::pair<int, const char*> rows[] = {{1, "PMSD001"},   {7, "PMSD007"},     {42, "PMSD042"},
                                                {999, "PMSD999"}, {1000, "PMSD1000"}, {32767, "PMSD32767"}};
    for (const auto& [serial, name] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CaseName(serial), QString::fromLatin1(name));
        EXPECT_EQ(CaseSerialOfName(QString::fromLatin1(name)), serial);
    }
    EXPECT_EQ(CaseSerialOfName("case1"), 0);
    EXPECT_EQ(CaseSerialOfName("PMSDabc"), 0);
}

// A simulation case of the defaults, without results.
ModelState SimulationState()
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    ClearResultArrays(s);
    return s;
}

void AddResults(ModelState& s, double amount)
{
    s.LastTimeIndex = 2;
    s.TimePoints = {0, 1, 2};
    s.AmountA = {0, amount, 2 * amount};
}

TEST(CaseDigest, ChangedMeansOtherInputsOrResultsTheFileLacks)
{
    struct Row {
        const char* what;
        std::function<void(ModelState&)> saved;  // the case as its file was saved
        std::function<void(ModelState&)> now;    // the case as it is now
        bool changed;
    };
    const auto none = [](ModelState&) {};
    const Row rows[] = {
        {"untouched", none, none, false},
        {"comment typed", none, [](ModelState& s) { s.CaseComment = "trial"; }, true},
        {"parameter edited", none, [](ModelState& s) { s.SkinParams.Dsc *= 2; }, true},
        {"option ticked", none, [](ModelState& s) { s.ModelChoice.Binding = 1; }, true},
        {"run not saved", none, [](ModelState& s) { AddResults(s, 1.5); }, true},
        {"saved with its results", [](ModelState& s) { AddResults(s, 1.5); }, [](ModelState& s) { AddResults(s, 1.5); },
         false},
        {"run again with other results", [](ModelState& s) { AddResults(s, 1.5); },
         [](ModelState& s) { AddResults(s, 2.5); }, true},
        // The file keeps the results that the case dropped when its pages were left.
        {"results dropped since", [](ModelState& s) { AddResults(s, 1.5); }, none, false},
        {"cannot be saved", none, [](ModelState& s) { s.PkParams.K10 = std::numeric_limits<double>::quiet_NaN(); },
         true},
        // A data case is all input: its observed data and their analyses.
        {"observed data edited",
         [](ModelState& s) {
             s.DataType = 3;
             s.CaseMode = 1;
             s.DataCategory = 2;
         },
         [](ModelState& s) {
             s.DataType = 3;
             s.CaseMode = 1;
             s.DataCategory = 2;
             s.PkDose = 2.5;
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelState saved = SimulationState();
        row.saved(saved);
        ModelState now = SimulationState();
        row.now(now);
        EXPECT_EQ(CaseChangedSince(DigestCase(now), DigestCase(saved)), row.changed);
    }
}

TEST(CaseDigest, ALookAtTheParameterPagesChangesNothing)
{
    ModelState saved = SimulationState();
    // What the pages make of the case when shown and left: the parts not in use emptied.
    PageRecords records = PageRecordsOf(saved);
    ASSERT_TRUE(StorePageValues(ShowPageValues(records, QLatin1Char('.')), records).Ok);
    ModelState looked = saved;
    CommitPageRecords(records, looked);
    ASSERT_TRUE(CaseChangedSince(DigestCase(looked), DigestCase(saved)));
    EXPECT_FALSE(CaseChangedSince(DigestCase(looked), DigestSavedCase(saved)));
    EXPECT_FALSE(CaseChangedSince(DigestCase(saved), DigestSavedCase(saved)));
    // The case digested has its own values back.
    EXPECT_TRUE(saved == SimulationState());
    looked.SkinParams.Dsc *= 2;
    EXPECT_TRUE(CaseChangedSince(DigestCase(looked), DigestSavedCase(saved)));
}

TEST_F(CasesTest, AddSwitchDeleteTheMiddleAndTheNextIsPmsd004)
{
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001"}));
    EXPECT_FALSE(HasSeveralCases());
    Form().cmdAdd_Click();
    Form().cmdAdd_Click();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD002", "PMSD003"}));
    EXPECT_EQ(Model().CaseCount, 3);
    EXPECT_EQ(Model().CaseSerial, 3);
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    EXPECT_TRUE(HasSeveralCases());
    for (const char* name : {"PMSD001", "PMSD002", "PMSD003"}) {
        EXPECT_TRUE(QFile::exists(TempFile(QString::fromLatin1(name) + ".txt"))) << name;
        EXPECT_TRUE(QFile::exists(TempFile(QString::fromLatin1(name) + "G.txt"))) << name;
    }

    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().CurrentCase, 2);
    EXPECT_EQ(Form().SelectedTabIndex, 2);
    EXPECT_EQ(Form().windowTitle(), "PERM-SIM(R) Version 6.1 - PMSD002");
    EXPECT_EQ(Model().CaseNames.at(2), "PMSD002");
    EXPECT_EQ(FileBytes(Model().TempModelFile), FileBytes(TempFile("PMSD002.txt")));

    MessageAnswerer yes(QMessageBox::Yes);
    Form().DeleteCaseCommand();
    EXPECT_EQ(yes.Texts(), QStringList({"Delete the selected data from this window?"}));
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD003"}));
    EXPECT_EQ(Model().CaseCount, 2);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Model().CurrentCase, 3);
    EXPECT_EQ(Model().CaseNames.at(1), "PMSD001");
    EXPECT_EQ(Model().CaseNames.at(2), "PMSD003");
    EXPECT_TRUE(Tabs()->isVisible());
    EXPECT_TRUE(Form().MenuItem("ToolsDelete")->isEnabled());
    Form().DeleteCaseCommand();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001"}));
    EXPECT_FALSE(Form().MenuItem("ToolsDelete")->isEnabled());

    Form().cmdAdd_Click();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD004"}));
    EXPECT_EQ(Model().CurrentCase, 4);
    EXPECT_EQ(Form().windowTitle(), "PERM-SIM(R) Version 6.1 - PMSD004");
    EXPECT_TRUE(QFile::exists(TempFile("PMSD004.txt")));
    EXPECT_TRUE(QFile::exists(TempFile("PMSD004G.txt")));
}

TEST_F(CasesTest, NoToDeleteAndNoToResetChangeNothing)
{
    Form().cmdAdd_Click();
    Ctl<QLineEdit>("txtM")->setText("typed, not yet stored");
    Model().CaseComment = "edited in the model state only";
    const ModelState before = Model();
    const QStringList tabsBefore = TabCaptions();
    const QByteArray workBefore = FileBytes(Model().TempModelFile);

    MessageAnswerer no(QMessageBox::No);
    Form().DeleteCaseCommand();
    no.SetButton(QMessageBox::Cancel);
    Form().ResetCommand();
    EXPECT_EQ(no.Texts(), QStringList({"Delete the selected data from this window?",
                                       "The case PMSD002 has changed since it was last saved.\n\n"
                                       "Reset this window to initial state without saving it?\n\n"
                                       "To keep your work, choose Cancel and save with File > Save As."}));
    EXPECT_TRUE(Model() == before);
    EXPECT_EQ(TabCaptions(), tabsBefore);
    EXPECT_EQ(FileBytes(Model().TempModelFile), workBefore);
    EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), "typed, not yet stored");
}

TEST_F(CasesTest, ResetLeavesOneDefaultCaseAtStepZero)
{
    Ctl<QRadioButton>("optM0(3)")->click();
    Form().cmdNext_Click();
    Form().cmdAdd_Click();
    Form().cmdAdd_Click();
    ASSERT_EQ(Tabs()->count(), 3);

    MessageAnswerer yes(QMessageBox::Yes);
    Form().ResetCommand();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001"}));
    EXPECT_EQ(Model().CaseCount, 1);
    EXPECT_EQ(Model().CaseSerial, 1);
    EXPECT_EQ(Model().CurrentCase, 1);
    EXPECT_EQ(Model().CaseStep.at(1), 0);
    EXPECT_EQ(Model().ModelChoice.Formulation, 0);
    EXPECT_TRUE(Ctl<QRadioButton>("optM0(0)")->isChecked());
    EXPECT_TRUE(Ctl("picM(0)")->isVisible());
    EXPECT_EQ(Form().windowTitle(), "PERM-SIM(R) Version 6.1 - PMSD001");
    // The case file of serial 1 was written again from the defaults.
    EXPECT_EQ(FileBytes(TempFile("PMSD001.txt")), FileBytes(Model().TempModelFile));
    Form().cmdAdd_Click();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD002"}));
}

// A Reset writes the files of its new first case before any case goes. On a full disk, by every
// road to it, the one message after the question says that the window was not reset, that the
// cases and their files are as they were, and why; the cases, their tabs, their files and the
// pane shown are those of before. Once there is room, the Reset works. The case shown is on its
// first step, where Alt+R is the Reset button's alone.
TEST_F(CasesTest, AResetOnAFullDiskSaysWhatWasNotDoneAndLeavesTheCasesAsTheyWere)
{
    const QString notReset =
        QStringLiteral("The window was not reset: its new first case could not be saved in the temporary folder. "
                       "The cases shown and their files are as they were. Choose Reset again once what is named "
                       "below is mended.\n\"pmsdtemp.txt\" could not be saved: the disk is full");
    struct Row {
        const char* road;
        std::function<void()> take;
    };
    const Row rows[] = {
        {"File > Reset", [&] { Form().MenuItem("FileInit")->trigger(); }},
        {"Alt+F, R",
         [&] {
             QTest::keyClick(&Form(), Qt::Key_F, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kEventWaitMs))
                 << "the File menu";
             // The open menu takes its window's events first, as it does for a user.
             QApplication::processEvents();
             QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
         }},
        {"the Reset button", [&] { Ctl<QPushButton>("cmdReset")->click(); }},
        {"Alt+R", [&] { QTest::keyClick(&Form(), Qt::Key_R, Qt::AltModifier); }},
    };
    const QDir temp(Model().TempFolder);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        // A case on its parameter pages, then the case shown: another formulation, a comment.
        Ctl<QRadioButton>("optM0(3)")->click();
        Form().cmdNext_Click();
        Form().cmdAdd_Click();
        Ctl<QRadioButton>("optM0(2)")->click();
        Ctl<QLineEdit>("txtM")->setText("the second case");
        QString unsaved;
        ASSERT_TRUE(Form().SaveCurrentCase(unsaved)) << unsaved.toStdString();
        ASSERT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD002"}));
        ASSERT_TRUE(ActivateWindow(Form()));
        const ModelState before = Model();
        const QString title = Form().windowTitle();
        const QStringList files = temp.entryList(QDir::Files, QDir::Name);
        std::map<QString, QByteArray> held;
        for (const QString& name : files)
            held[name] = FileBytes(temp.filePath(name));

        MessageAnswerer yes(QMessageBox::Yes);
        {
            const FillingDisk disk(Model().TempFolder, 0);
            r.take();
            ASSERT_TRUE(QTest::qWaitFor([&] { return yes.Texts().size() >= 2; }, kEventWaitMs))
                << "the question and the message: " << yes.Texts().join(u'|').toStdString();
            EXPECT_GT(disk.Refused(), 0u);
        }
        EXPECT_EQ(yes.Texts().size(), 2) << yes.Texts().join(u'|').toStdString();
        EXPECT_EQ(yes.Texts().value(1), notReset);
        if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty())
            yes.Pictures().value(1).save(QDir(shot).filePath(QStringLiteral("msgResetFullDisk.png")));
        EXPECT_TRUE(Model() == before);
        EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD002"}));
        EXPECT_EQ(Tabs()->currentIndex(), 1);
        EXPECT_EQ(Form().windowTitle(), title);
        EXPECT_TRUE(Ctl<QRadioButton>("optM0(2)")->isChecked());
        EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), "the second case");
        EXPECT_TRUE(Ctl("picM(0)")->isVisible());
        EXPECT_EQ(temp.entryList(QDir::Files, QDir::Name), files);
        for (const QString& name : files)
            EXPECT_EQ(FileBytes(temp.filePath(name)), held[name]) << name.toStdString();

        // With room on the disk again, the Reset leaves one case of the defaults at step 0.
        ASSERT_TRUE(ActivateWindow(Form()));
        r.take();
        ASSERT_TRUE(QTest::qWaitFor([&] { return yes.Texts().size() >= 3 && Tabs()->count() == 1; }, kEventWaitMs))
            << "the Reset: " << yes.Texts().join(u'|').toStdString();
        EXPECT_EQ(yes.Texts().size(), 3) << yes.Texts().join(u'|').toStdString();
        EXPECT_EQ(TabCaptions(), QStringList({"PMSD001"}));
        EXPECT_EQ(Model().CaseStep.at(1), 0);
        EXPECT_EQ(Model().ModelChoice.Formulation, 0);
        EXPECT_TRUE(Ctl<QRadioButton>("optM0(0)")->isChecked());
        EXPECT_NE(Ctl<QLineEdit>("txtM")->text(), "the second case");
    }
}

TEST_F(CasesTest, NewCaseFromADataCaseKeepsItsModeAndDataType)
{
    Ctl<QRadioButton>("optMode(1)")->click();
    Ctl<QRadioButton>("optM1(2)")->click();
    Form().cmdNext_Click();
    ASSERT_EQ(Model().CaseStep.at(1), 2);
    Form().cmdAdd_Click();
    EXPECT_EQ(Model().CurrentCase, 2);
    EXPECT_EQ(Model().CaseStep.at(2), 0);
    EXPECT_EQ(Model().DataType, 3);
    EXPECT_EQ(Model().CaseMode, 1);
    EXPECT_EQ(Model().DataCategory, 2);
    EXPECT_TRUE(Ctl<QRadioButton>("optMode(1)")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>("optM1(2)")->isChecked());
    EXPECT_TRUE(Ctl("fraM(1)")->isVisible());
    EXPECT_TRUE(Ctl("fraM12(2)")->isVisible());
    // The first case stays at its data pages.
    Tabs()->setCurrentIndex(0);
    EXPECT_TRUE(Ctl("picM(2)")->isVisible());
    EXPECT_TRUE(Ctl("sstD(1)")->isVisible());
}

TEST_F(CasesTest, SwitchingSavesTheCaseLeftAndLoadsTheChosenOne)
{
    Ctl<QRadioButton>("optM0(1)")->click();
    Form().cmdNext_Click();  // case 1 at step 1
    Form().cmdAdd_Click();
    Ctl<QRadioButton>("optM0(2)")->click();
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Model().ModelChoice.Formulation, 1);
    EXPECT_TRUE(Ctl("picM(1)")->isVisible());
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().ModelChoice.Formulation, 2);
    EXPECT_TRUE(Ctl("picM(0)")->isVisible());
    EXPECT_TRUE(Ctl<QRadioButton>("optM0(2)")->isChecked());
}

TEST_F(CasesTest, SwitchingBetweenUnchangedCasesWritesNoCaseFile)
{
    // Case 1 at step 1 (parameters), case 2 at step 0 (mode): each is saved once when left.
    Form().cmdNext_Click();
    Form().cmdAdd_Click();
    Ctl<QRadioButton>("optM0(2)")->click();
    Tabs()->setCurrentIndex(0);
    Tabs()->setCurrentIndex(1);
    const CaseFileCounts before = CaseFileTraffic();
    for (int i = 0; i < 4; ++i)
        Tabs()->setCurrentIndex(1 - Tabs()->currentIndex());
    const CaseFileCounts after = CaseFileTraffic();
    // Nothing is written; the case chosen is copied to the working file and read, once a switch.
    EXPECT_EQ(after.Writes, before.Writes);
    EXPECT_EQ(after.Copies - before.Copies, 4);
    EXPECT_EQ(after.Reads - before.Reads, 4);
    EXPECT_EQ(Model().CurrentCase, 2);
    EXPECT_EQ(Model().ModelChoice.Formulation, 2);
    // A change is written when the case is left.
    Ctl<QRadioButton>("optM0(3)")->click();
    Tabs()->setCurrentIndex(0);
    EXPECT_GT(CaseFileTraffic().Writes, after.Writes);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().ModelChoice.Formulation, 3);
}

TEST_F(CasesTest, TabSwitchWhoseSaveFailsKeepsTheCurrentTabAndSaysSo)
{
    Form().cmdAdd_Click();
    Ctl<QRadioButton>("optM0(3)")->click();
    // A folder where the case file should be: the save cannot replace it.
    ASSERT_TRUE(QFile::remove(TempFile("PMSD002.txt")));
    ASSERT_TRUE(QDir().mkdir(TempFile("PMSD002.txt")));
    {
        MessageAnswerer ok(QMessageBox::Ok);
        Tabs()->setCurrentIndex(0);
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts().first().startsWith("The case could not be saved, so it stays selected."));
    }
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Model().CurrentCase, 2);
    EXPECT_EQ(Model().ModelChoice.Formulation, 3);
    EXPECT_EQ(Form().SelectedTabIndex, 2);

    ASSERT_TRUE(QDir().rmdir(TempFile("PMSD002.txt")));
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Model().CurrentCase, 1);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().ModelChoice.Formulation, 3);
}

TEST_F(CasesTest, NewCaseTakesOverTheCaseButNotItsResults)
{
    Ctl<QRadioButton>("optM0(3)")->click();
    Ctl<QLineEdit>("txtM")->setText("base case");
    Form().cmdNext_Click();
    Form().cmdNext_Click();
    Model().ParameterSource = 2;
    Model().AucRange = {1, 2};
    Model().FormulationParams.VehicleVolume = 2.5;
    Form().cmdAdd_Click();
    EXPECT_EQ(Model().CurrentCase, 2);
    EXPECT_EQ(Model().CaseStep.at(2), 0);
    EXPECT_EQ(Model().ModelChoice.Formulation, 3);
    EXPECT_EQ(Model().CaseComment, "base case");
    EXPECT_EQ(Model().FormulationParams.VehicleVolume, 2.5);
    EXPECT_EQ(Model().ParameterSource, 0);
    EXPECT_EQ(Model().AucRange, (std::array<qint16, 2>{0, 0}));
    EXPECT_EQ(Model().LastTimeIndex, 0);
    EXPECT_TRUE(Ctl<QRadioButton>("optM0(3)")->isChecked());
}

// Leaving the parameter pages for another case stores them; the results of the case's run go
// only when an input they were computed from changed there, never for a look at the pages.
TEST_F(CasesTest, LeavingStepOneStoresThePagesAndDropsResultsOfOtherInputsOnly)
{
    Form().cmdNext_Click();
    Ctl<QLineEdit>("txt0P")->setText("72");
    Form().cmdAdd_Click();
    EXPECT_EQ(Model().CurrentCase, 2);
    Tabs()->setCurrentIndex(0);  // back to case 1, at step 1
    EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), "72");
    EXPECT_EQ(Model().Schedule.CalcLength, 72);
    const std::pair<const char*, qint16> rows[] = {{"72", 3}, {"96", 0}};
    for (const auto& [length, lastTime] : rows) {
        SCOPED_TRACE(length);
        // Results of a run of the inputs on the pages, as a run reads them back.
        Model().LastTimeIndex = 3;
        Model().TimePoints.assign(4, 1.0);
        Model().ResultInputs = RunInputValues(Model());
        Ctl<QLineEdit>("txt0P")->setText(QString::fromLatin1(length));
        Tabs()->setCurrentIndex(1);
        Tabs()->setCurrentIndex(0);
        EXPECT_EQ(Ctl<QLineEdit>("txt0P")->text(), QString::fromLatin1(length));
        EXPECT_EQ(Model().LastTimeIndex, lastTime);
    }
    EXPECT_TRUE(Ctl("picM(1)")->isVisible());
}

// A page value that cannot be read keeps the case where it is: the user is told once, in the
// warning that names the box, while the tab of the case stays selected, and neither Back nor a
// tab switch leaves the pages.
TEST_F(CasesTest, AnUnreadablePageValueKeepsTheCaseOnItsPages)
{
    Form().cmdNext_Click();
    Form().cmdAdd_Click();
    Tabs()->setCurrentIndex(0);
    ASSERT_EQ(Model().CaseStep.at(1), 1);
    Ctl<QLineEdit>("txt4P(0)")->setText("1e999");
    {
        MessageAnswerer ok(QMessageBox::Ok);
        QList<int> tabShown;
        ok.OnEachBox([&] { tabShown.append(Tabs()->currentIndex()); });
        Tabs()->setCurrentIndex(1);
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts().at(0).contains(": \"1e999\" is not a number this box can hold."))
            << ok.Texts().at(0).toStdString();
        EXPECT_FALSE(ok.Texts().at(0).startsWith(u'"')) << ok.Texts().at(0).toStdString();
        EXPECT_EQ(tabShown, QList<int>{0});
    }
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Model().CurrentCase, 1);
    {
        MessageAnswerer ok(QMessageBox::Ok);
        Form().cmdBack_Click();
        EXPECT_EQ(ok.Texts().size(), 1);
    }
    EXPECT_EQ(Model().CaseStep.at(1), 1);
    EXPECT_EQ(Model().PkParams.V1, 100000);
}

TEST_F(CasesTest, ResetKeepsTheCalculationOptionsAndTheLastFolder)
{
    Model().CalcOptions.IntervalIndex = 4;
    Model().CalcOptions.FickTerms = 1;
    Model().LastFolder = ProgramFolder();
    MessageAnswerer yes(QMessageBox::Yes);
    Form().ResetCommand();
    EXPECT_EQ(Model().CalcOptions.IntervalIndex, 4);
    EXPECT_EQ(Model().CalcOptions.FickTerms, 1);
    EXPECT_EQ(Model().LastFolder, ProgramFolder());
}

TEST_F(CasesTest, AddDataThatCannotWriteTheNewCaseChangesNothing)
{
    Ctl<QRadioButton>("optM0(2)")->click();
    Form().cmdNext_Click();
    Model().ParameterSource = 1;
    ASSERT_TRUE(QDir().mkdir(TempFile("PMSD002.txt")));
    {
        MessageAnswerer ok(QMessageBox::Ok);
        Form().cmdAdd_Click();
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts().first().startsWith("No new case was made."));
    }
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001"}));
    EXPECT_EQ(Model().CaseCount, 1);
    EXPECT_EQ(Model().CurrentCase, 1);
    EXPECT_EQ(Model().ParameterSource, 1);
    EXPECT_EQ(Model().ModelChoice.Formulation, 2);
    EXPECT_TRUE(Ctl("picM(1)")->isVisible());
    // The serial is not given out again.
    ASSERT_TRUE(QDir().rmdir(TempFile("PMSD002.txt")));
    Form().cmdAdd_Click();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD003"}));
}

// Save As and Add Data keep the case shown in the temporary folder first. On a full disk, by every
// road to either command, the one message says that no file was chosen or no case added, that the
// files and cases are as they were, and why; once there is room, the command works.
TEST_F(CasesTest, ASaveAsOrAnAddOnAFullDiskSaysWhatWasNotDoneAndWhatStays)
{
    Ctl<QRadioButton>("optMode(1)")->click();
    Ctl<QRadioButton>("optM1(2)")->click();
    Form().cmdNext_Click();
    ASSERT_EQ(Model().CaseStep.at(1), 2);
    const QString saveAs =
        QStringLiteral("The case was not saved as a file: it could not first be kept in the temporary folder, so no "
                       "file was chosen. Your files and the cases shown are as they were. Choose Save As again once "
                       "what is named below is mended.\n");
    const QString add = QStringLiteral("No case was added: the case shown could not be saved first. The cases and "
                                       "their files are as they were. Choose Add Data again once what is named below "
                                       "is mended.\n");
    QAction* toolbarSave = Form().tlbMenu()->actions().value(1);
    ASSERT_NE(toolbarSave, nullptr);
    ASSERT_EQ(toolbarSave->data().toString(), "save");
    struct Row {
        const char* road;
        bool saving;  // Save As, else Add Data
        std::function<void()> take;
    };
    const Row rows[] = {
        {"File > Save As", true, [&] { Form().MenuItem("FileSave")->trigger(); }},
        {"Ctrl+S", true, [&] { QTest::keyClick(&Form(), Qt::Key_S, Qt::ControlModifier); }},
        {"the toolbar's save button", true, [&] { toolbarSave->trigger(); }},
        {"the Add Data button", false, [&] { Ctl<QPushButton>("cmdAdd")->click(); }},
        {"Alt+A", false, [&] { QTest::keyClick(&Form(), Qt::Key_A, Qt::AltModifier); }},
    };
    const auto saveDialogShown = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmFSAVE*>(top) != nullptr && top->isVisible())
                return true;
        return false;
    };
    const QDir temp(Model().TempFolder);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        // The case files hold the case shown: only its graph settings are written anew.
        QString unsaved;
        ASSERT_TRUE(Form().SaveCurrentCase(unsaved)) << unsaved.toStdString();
        ASSERT_TRUE(ActivateWindow(Form()));
        const QStringList files = temp.entryList(QDir::Files, QDir::Name);
        std::map<QString, QByteArray> held;
        for (const QString& name : files)
            held[name] = FileBytes(temp.filePath(name));
        const int shownCase = Model().CurrentCase;
        MessageAnswerer ok(QMessageBox::Ok);
        {
            const FillingDisk disk(Model().TempFolder, 0);
            r.take();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ok.Texts().isEmpty(); }, kEventWaitMs)) << "the message";
            EXPECT_GT(disk.Refused(), 0u);
        }
        EXPECT_EQ(ok.Texts(), QStringList{(r.saving ? saveAs : add)
                                          + QStringLiteral("\"PMSD%1G.txt\" could not be saved: the disk is full")
                                                .arg(shownCase, 3, 10, QLatin1Char('0'))});
        if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty())
            ok.Pictures()[0].save(QDir(shot).filePath(r.saving ? QStringLiteral("msgSaveAsFullDisk.png")
                                                               : QStringLiteral("msgAddFullDisk.png")));
        EXPECT_FALSE(saveDialogShown());
        EXPECT_EQ(Model().CurrentCase, shownCase);
        EXPECT_EQ(Tabs()->count(), shownCase);
        EXPECT_EQ(temp.entryList(QDir::Files, QDir::Name), files);
        for (const QString& name : files)
            EXPECT_EQ(FileBytes(temp.filePath(name)), held[name]) << name.toStdString();

        // With room on the disk again, the command does what it was chosen for.
        ASSERT_TRUE(ActivateWindow(Form()));
        r.take();
        if (r.saving) {
            ASSERT_TRUE(QTest::qWaitFor(saveDialogShown, kEventWaitMs)) << "the Save dialog";
            FileSaveForm()->cmdCancel_Click();
        } else {
            // An access key clicks its button as the mouse does, after showing it pressed.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Tabs()->count() == shownCase + 1; }, kEventWaitMs))
                << "the new case";
            EXPECT_EQ(Model().CurrentCase, shownCase + 1);
            // The new case is taken to its data pages, where both commands are offered.
            Form().cmdNext_Click();
            ASSERT_EQ(Model().CaseStep.at(std::size_t(Model().CurrentCase)), 2);
        }
        EXPECT_EQ(ok.Texts().size(), 1) << ok.Texts().join(u'|').toStdString();
    }
}

// Add writes the new case's files, then reads the case back as a tab switch does. Whichever
// file it cannot open, the tab selected is the tab of the case shown, and the case that the
// pages show and a later save writes.
TEST_F(CasesTest, AnAddThatCannotReadItsNewCaseBackStillShowsTheCaseOfTheTabSelected)
{
    int opens = 0;
    {
        const FailingCalls counted(Model().TempFolder, FailingCalls::Open, 0, false, EIO);
        Form().cmdAdd_Click();
        opens = counted.Seen();
    }
    ASSERT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD002"}));
    ASSERT_GT(opens, 4);  // the four files written, then the case read back
    for (int first = 1; first <= opens; ++first) {
        for (const bool onward : {false, true}) {
            SCOPED_TRACE(testing::Message() << "open " << first << (onward ? " on" : " alone"));
            const int tabs = Tabs()->count();
            const int shown = Model().CurrentCase;
            MessageAnswerer ok(QMessageBox::Ok);
            {
                const FailingCalls failing(Model().TempFolder, FailingCalls::Open, first, onward, EIO);
                Form().cmdAdd_Click();
                EXPECT_GT(failing.Failed(), 0);
            }
            QApplication::processEvents();
            // A graph settings file that cannot be read back leaves the settings as made.
            ASSERT_LE(ok.Texts().size(), 1);
            const QString said = ok.Texts().value(0);
            const int selected = Tabs()->currentIndex();
            ASSERT_GE(selected, 0);
            const QString caption = Tabs()->tabText(selected);
            EXPECT_EQ(caption, CaseName(Model().CurrentCase)) << said.toStdString();
            EXPECT_EQ(QFileInfo(Model().TabCaseFile).fileName(), caption + QStringLiteral(".txt"));
            // No new case, or the new case selected.
            if (Tabs()->count() == tabs) {
                EXPECT_EQ(Model().CurrentCase, shown);
                EXPECT_FALSE(said.isEmpty());
            } else {
                EXPECT_EQ(selected, tabs);
            }
            // What the working file holds is the case shown.
            ModelState held;
            ASSERT_TRUE(ReadModelFile(Model(), held, Model().TempModelFile, false).ok);
            EXPECT_EQ(held.CurrentCase, Model().CurrentCase);
        }
    }
}

TEST_F(CasesTest, CaseNamesGoOnPast999)
{
    Model().CaseSerial = 999;
    Form().cmdAdd_Click();
    EXPECT_EQ(TabCaptions(), QStringList({"PMSD001", "PMSD1000"}));
    EXPECT_EQ(Model().CurrentCase, 1000);
    EXPECT_TRUE(QFile::exists(TempFile("PMSD1000.txt")));
    EXPECT_TRUE(QFile::exists(TempFile("PMSD1000G.txt")));
    Ctl<QRadioButton>("optM0(1)")->click();
    Tabs()->setCurrentIndex(0);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().CurrentCase, 1000);
    EXPECT_EQ(Model().ModelChoice.Formulation, 1);
    EXPECT_EQ(Form().windowTitle(), "PERM-SIM(R) Version 6.1 - PMSD1000");
}

// Saves the current case under `name` in `folder` through the Save dialog.
void SaveCaseAs(frmSPACE& form, const QString& folder, const QString& name)
{
    form.SaveAsCommand();
    frmFSAVE* dialog = FileSaveForm();
    ASSERT_TRUE(dialog->findChild<FolderList*>("Dir1")->SetPath(folder));
    dialog->findChild<QLineEdit*>("txtFile")->setText(name);
    dialog->cmdSave_Click();
    ASSERT_NE(FileSaveForm(), dialog);
}

TEST_F(CasesTest, ACaseIsChangedUntilItIsSavedOrOpened)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
    // Looking through the steps changes nothing: the pages give back what they were shown.
    Form().cmdNext_Click();
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
    Form().cmdNext_Click();
    Form().cmdBack_Click();
    Form().cmdBack_Click();
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
    Ctl<QLineEdit>("txtM")->setText("trial 1");
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList({"PMSD001"}));
    ASSERT_NO_FATAL_FAILURE(SaveCaseAs(Form(), files.path(), "trial"));
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList());

    // A new case is unchanged as made; moving between cases changes none.
    Form().cmdAdd_Click();
    Tabs()->setCurrentIndex(0);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
    Ctl<QCheckBox>("chkP(1)")->setChecked(true);
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList({"PMSD002"}));
    // Left, its change is in its case file.
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList({"PMSD002"}));
    Ctl<QLineEdit>("txtM")->setText("trial 2");
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList({"PMSD001", "PMSD002"}));

    // The case opened from a file is that file.
    Model().OpenDialogPurpose = 0;
    frmFOPEN* open = FileOpenForm();
    open->show();
    ASSERT_TRUE(open->findChild<FolderList*>("dirF")->SetPath(files.path()));
    ASSERT_TRUE(open->findChild<FileList*>("filF")->ClickFile("trial.pmsd"));
    open->cmdOpen_Click();
    EXPECT_EQ(Model().CaseComment, "trial 1");
    EXPECT_EQ(Form().ChangedCaseNames(), QStringList({"PMSD002"}));
}

TEST_F(CasesTest, LeavingWithChangedCasesAsksOnceAndCancelStays)
{
    Ctl<QLineEdit>("txtM")->setText("trial 1");
    Form().cmdAdd_Click();
    Ctl<QCheckBox>("chkP(0)")->setChecked(true);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"close box", [this] { Form().close(); }},
        {"cmdExit", [this] { Form().cmdExit_Click(); }},
        {"FileExit", [this] { Form().FileExit_Click(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        MessageAnswerer cancel(QMessageBox::Cancel);
        leave();
        ASSERT_EQ(cancel.Texts().size(), 1);
        EXPECT_TRUE(cancel.Texts()[0].contains("PMSD001, PMSD002")) << cancel.Texts()[0].toStdString();
        EXPECT_TRUE(Form().isVisible());
        EXPECT_TRUE(QDir(Model().TempFolder).exists());
        EXPECT_EQ(Model().CaseComment, "trial 1");
    }
    const QString temp = Model().TempFolder;
    MessageAnswerer yes(QMessageBox::Yes);
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(yes.Texts().size(), 1);
    EXPECT_FALSE(QDir(temp).exists());
}

// Reset gives up the changed cases as Exit does: it names them in the same question, and
// Cancel keeps every case as it was. With no case changed it asks its own question.
TEST_F(CasesTest, ResetNamesTheChangedCasesAsExitDoes)
{
    const QString keep = QStringLiteral("\n\nTo keep your work, choose Cancel and save with File > Save As.");
    struct Row {
        const char* what;
        std::function<void()> change;
        QString question;  // %1 the command
    };
    const Row rows[] = {
        {"nothing changed", [] {}, QString()},
        {"one case changed", [this] { Ctl<QLineEdit>("txtM")->setText("trial 1"); },
         "The case PMSD001 has changed since it was last saved.\n\n%1 without saving it?" + keep},
        {"two cases changed",
         [this] {
             Ctl<QLineEdit>("txtM")->setText("trial 1");
             Form().cmdAdd_Click();
             Ctl<QCheckBox>("chkP(0)")->setChecked(true);
         },
         "These cases have changed since they were last saved: PMSD001, PMSD002.\n\n%1 without saving them?" + keep},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.change();
        const ModelState before = Model();
        const QStringList tabsBefore = TabCaptions();
        {
            MessageAnswerer cancel(QMessageBox::Cancel);
            // Exit with nothing changed leaves at once.
            if (!r.question.isEmpty())
                Form().cmdExit_Click();
            Form().ResetCommand();
            const QStringList asked = r.question.isEmpty()
                                          ? QStringList{"Reset this window to initial state?"}
                                          : QStringList{r.question.arg("Exit PERM-SIM"),
                                                        r.question.arg("Reset this window to initial state")};
            EXPECT_EQ(cancel.Texts(), asked);
        }
        EXPECT_TRUE(Form().isVisible());
        EXPECT_TRUE(Model() == before);
        EXPECT_EQ(TabCaptions(), tabsBefore);

        MessageAnswerer yes(QMessageBox::Yes);
        Form().ResetCommand();
        EXPECT_EQ(yes.Texts().size(), 1);
        EXPECT_EQ(TabCaptions(), QStringList({"PMSD001"}));
        EXPECT_EQ(Model().CaseComment, "PERM-SIM(R) Version 6.1");
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
    }
}

TEST_F(CasesTest, QuitSignalWhileTheQuestionIsUpLeavesWithoutIt)
{
    Ctl<QLineEdit>("txtM")->setText("trial 1");
    const QString temp = Model().TempFolder;
    // Runs inside the question's own event loop.
    QTimer::singleShot(0, &Form(), [this] { Form().ExitWithoutQuestion(); });
    EXPECT_TRUE(Form().close());
    EXPECT_FALSE(QDir(temp).exists());
}

TEST_F(CasesTest, UnchangedCasesLeaveWithoutAQuestion)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    Ctl<QLineEdit>("txtM")->setText("trial 1");
    ASSERT_NO_FATAL_FAILURE(SaveCaseAs(Form(), files.path(), "trial"));
    Form().cmdAdd_Click();
    const QString temp = Model().TempFolder;
    MessageAnswerer cancel(QMessageBox::Cancel);
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(cancel.Texts(), QStringList());
    EXPECT_FALSE(QDir(temp).exists());
}

}  // namespace

namespace {

// Gives the case shown `times` output times of results with depth profiles on mesh 10 and saves
// it twice, as leaving it and coming back does: the second save finds its files holding it and
// keeps its profiles for the next check. Returns the elements of one of them.
std::weak_ptr<const double[]> GiveShownCaseProfiles(frmSPACE& form, std::size_t times)
{
    ModelState& m = Model();
    const std::size_t nodes = 13;
    m.LastTimeIndex = qint16(times - 1);
    for (std::vector<double>* v :
         {&m.TimePoints, &m.AmountA, &m.BloodConcA, &m.AmountB, &m.BloodConcB, &m.AmountC, &m.BloodConcC,
          &m.EffectSiteConc, &m.EffectValues, &m.CumAucA, &m.CumAucB, &m.CumAucC})
        v->assign(times, 0.5);
    for (Array2D<double>* p : {&m.FormulationProfileA, &m.SkinProfileA, &m.ViableProfileA, &m.SkinProfileB,
                               &m.ViableProfileB, &m.SkinProfileC, &m.ViableProfileC}) {
        p->Resize(nodes, times);
        // The nodes a case file holds; the last two are the engine's own and stay 0.
        for (std::size_t k = 0; k + 2 < nodes; ++k)
            for (std::size_t j = 0; j < times; ++j)
                (*p)(k, j) = double(k * times + j);
    }
    for (int save = 0; save < 2; ++save) {
        QString message;
        EXPECT_TRUE(form.SaveCurrentCase(message)) << message.toStdString();
    }
    return m.SkinProfileA.SharedData();
}

}  // namespace

// What the last save check kept of a case (its depth profiles, tens of megabytes for a long run)
// is let go once another case is shown: a new one, another tab's, or one opened from a file.
TEST_F(CasesTest, TheShownCaseChangingLetsGoOfTheProfilesOfTheCaseLeft)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString opened = files.filePath(QStringLiteral("other.pmsd"));
    ASSERT_TRUE(WriteModelFile(SimulationState(), opened, true).ok);
    Form().cmdNext_Click();
    Form().cmdNext_Click();  // case 1 on its result step
    struct Row {
        const char* change;
        std::function<void()> leave;
    };
    const Row rows[] = {
        {"a new case", [this] { Form().cmdAdd_Click(); }},
        {"another tab's case", [this] { Tabs()->setCurrentIndex(1); }},
        {"a case opened",
         [&] {
             Model().OpenDialogPurpose = 0;
             frmFOPEN* open = FileOpenForm();
             open->show();
             ASSERT_TRUE(open->findChild<FolderList*>("dirF")->SetPath(files.path()));
             ASSERT_TRUE(open->findChild<FileList*>("filF")->ClickFile("other.pmsd"));
             open->cmdOpen_Click();
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.change);
        // Case 1 is shown, on its result step.
        Tabs()->setCurrentIndex(0);
        ASSERT_EQ(Model().CurrentCase, 1);
        const std::weak_ptr<const double[]> profile = GiveShownCaseProfiles(Form(), 40);
        ASSERT_FALSE(profile.expired());
        r.leave();
        EXPECT_NE(Model().SkinProfileA.SharedData(), profile.lock());
        EXPECT_TRUE(profile.expired());
    }
}

// A case with results saved right after the mesh or the output interval was changed is what its
// file holds: leaving it and coming back (which reads it from its file) and saving it again
// change nothing that Exit would name.
TEST_F(CasesTest, ACaseSavedAfterAnOptionsChangeIsUnchangedOnceReadBack)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    struct Row {
        const char* change;
        qint16 interval;
        qint16 mesh;
    };
    const Row rows[] = {{"mesh", 0, 1}, {"output interval", 4, 0}, {"both", 5, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.change);
        {
            MessageAnswerer yes(QMessageBox::Yes);
            Form().ResetCommand();
        }
        for (const char* name : {"first.pmsd", "second.pmsd"})
            QFile::remove(files.filePath(name));
        Form().cmdNext_Click();
        Form().cmdNext_Click();
        GiveShownCaseProfiles(Form(), 40);
        Model().CalcOptions.IntervalIndex = r.interval;
        Model().CalcOptions.MeshIndex = r.mesh;
        ApplyCalcOptions(Model());
        ASSERT_NO_FATAL_FAILURE(SaveCaseAs(Form(), files.path(), "first"));
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
        Form().cmdAdd_Click();
        Tabs()->setCurrentIndex(0);
        ASSERT_EQ(Model().CurrentCase, 1);
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
        // A second save writes the same bytes.
        ASSERT_NO_FATAL_FAILURE(SaveCaseAs(Form(), files.path(), "second"));
        EXPECT_EQ(FileBytes(files.filePath("second.pmsd")), FileBytes(files.filePath("first.pmsd")));
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
    }
}

// An Open onto a working folder whose disk fills up before the case's working files are all made:
// the message says that the file was not opened and names the full disk, and the case shown, its
// working files, the caption and what counts as saved stay as they were; no part of a file is left
// behind.
TEST_F(CasesTest, AnOpenOntoAFullWorkingFolderNamesTheFullDiskAndLeavesTheCaseShown)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ModelState opened = SimulationState();
    opened.CaseComment = QStringLiteral("opened");
    AddResults(opened, 3);
    const QString path = files.filePath(QStringLiteral("opened.pmsd"));
    ASSERT_TRUE(WriteModelFile(opened, path, true).ok);
    const std::size_t size = std::size_t(QFileInfo(path).size());
    // The case shown differs from what it was made as: marking it saved would show.
    Ctl<QLineEdit>("txtM")->setText("shown");
    struct Row {
        const char* room;
        std::size_t bytes;
        const char* full;  // the file that does not fit
    };
    const Row rows[] = {
        {"none", 0, "pmsdtemp.txt"},
        {"one copy of the case", size, "PMSD001.txt"},
        {"the case files but not the graph settings", 2 * size, "pmsdgtmp.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        QString unsaved;
        ASSERT_TRUE(Form().SaveCurrentCase(unsaved)) << unsaved.toStdString();
        // The dialog takes the folder last used into the case's settings as it opens.
        Model().OpenDialogPurpose = 0;
        frmFOPEN* open = FileOpenForm();
        open->show();
        ASSERT_TRUE(open->findChild<FolderList*>("dirF")->SetPath(files.path()));
        ASSERT_TRUE(open->findChild<FileList*>("filF")->ClickFile("opened.pmsd"));
        const ModelState before = Model();
        const QStringList working{"pmsdtemp.txt", "pmsdgtmp.txt", "PMSD001.txt", "PMSD001G.txt"};
        std::map<QString, QByteArray> held;
        for (const QString& name : working)
            held[name] = FileBytes(TempFile(name));
        const QString title = Form().windowTitle();
        ASSERT_EQ(Form().ChangedCaseNames(), QStringList{"PMSD001"});
        const QStringList folder = QDir(Model().TempFolder).entryList(QDir::Files);

        MessageAnswerer ok(QMessageBox::Ok);
        {
            const FillingDisk disk(Model().TempFolder, r.bytes);
            open->cmdOpen_Click();
            EXPECT_GT(disk.Refused(), 0u);
        }
        EXPECT_EQ(ok.Texts(),
                  QStringList{QStringLiteral("\"opened.pmsd\" was not opened: the case shown is still the "
                                             "one shown before.\n\"%1\" could not be saved: the disk is full")
                                  .arg(r.full)});
        EXPECT_TRUE(Model() == before);
        for (const QString& name : working)
            EXPECT_EQ(FileBytes(TempFile(name)), held[name]) << name.toStdString();
        EXPECT_EQ(Form().windowTitle(), title);
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList{"PMSD001"});
        EXPECT_EQ(QDir(Model().TempFolder).entryList(QDir::Files), folder);
        open->cmdCancel_Click();
    }
}

// The working files an Open puts in place, in the order it puts them.
const char* const kWorkingFiles[] = {"pmsdtemp.txt", "PMSD001.txt", "pmsdgtmp.txt", "PMSD001G.txt"};
// The steps of an Open that puts them in place: a link keeps each file replaced, then a rename puts
// each new one in place. When one of these renames fails, the files put in place before it are
// put back, one rename each, the last one first.
constexpr int kKeeps = 4;
constexpr int kPuts = 4;

// An Open of the saved case "opened.pmsd" over another case shown, with the working files an Open
// that works leaves.
class OpenInPlaceTest : public CasesTest {
protected:
    void SetUp() override
    {
        CasesTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        ModelState opened = SimulationState();
        opened.CaseComment = QStringLiteral("opened");
        AddResults(opened, 3);
        ASSERT_TRUE(WriteModelFile(opened, m_files.filePath(QStringLiteral("opened.pmsd")), true).ok);
        // Twice, so that what an Open settles for good (the folder last used) is settled.
        for (int i = 0; i < 2; ++i)
            OpenFile();
        ASSERT_EQ(Model().CaseComment, "opened");
        for (const char* name : {"pmsdtemp.txt", "PMSD001.txt"})
            m_opened[name] = FileBytes(TempFile(QLatin1String(name)));
        ShowAnotherCase();
    }

    // Opens "opened.pmsd" through the Open dialog; a dialog the Open leaves open is cancelled.
    void OpenFile()
    {
        // The dialog takes the folder last used into the case's settings as it opens.
        Model().OpenDialogPurpose = 0;
        frmFOPEN* open = FileOpenForm();
        open->show();
        EXPECT_TRUE(open->findChild<FolderList*>("dirF")->SetPath(m_files.path()));
        EXPECT_TRUE(open->findChild<FileList*>("filF")->ClickFile("opened.pmsd"));
        try {
            open->cmdOpen_Click();
        } catch (...) {
            if (open->isVisible())
                open->cmdCancel_Click();
            throw;
        }
        if (open->isVisible())
            open->cmdCancel_Click();
    }

    // Makes the case shown another than the case opened, in its graph settings too.
    void ShowAnotherCase()
    {
        Ctl<QLineEdit>("txtM")->setText("shown");
        Model().GraphNote[0].Text[8] = QStringLiteral("shown");
    }

    // Saves the case shown, and makes the working graph settings file its own, as a run does: the
    // working files then hold the case shown, not the case opened.
    void SaveCaseShown()
    {
        QString unsaved;
        ASSERT_TRUE(Form().SaveCurrentCase(unsaved)) << unsaved.toStdString();
        ASSERT_TRUE(CopyCaseFile(Model().TabGraphFile, Model().TempGraphFile, unsaved)) << unsaved.toStdString();
        for (const auto& [name, bytes] : m_opened)
            ASSERT_NE(FileBytes(TempFile(QString::fromStdString(name))), bytes) << name;
    }

    std::map<std::string, QByteArray> WorkingBytes() const
    {
        std::map<std::string, QByteArray> bytes;
        for (const char* name : kWorkingFiles)
            bytes[name] = FileBytes(TempFile(QLatin1String(name)));
        return bytes;
    }

    QStringList KeptFiles() const
    {
        return QDir(Model().TempFolder)
            .entryList({QStringLiteral("*") + QLatin1String(kWorkingKeptSuffix)}, QDir::Files);
    }
    QStringList FilesNotKept() const
    {
        QStringList files = QDir(Model().TempFolder).entryList(QDir::Files);
        for (const QString& kept : KeptFiles())
            files.removeOne(kept);
        return files;
    }

    // Checks the working files after an Open that failed against `held`, what they held before
    // it: each is there, and holds what it held or, where it could not be put back, the case
    // opened, with what it held kept beside it and named in `said` when that is given. The indexes
    // of the files not put back.
    std::vector<int> CheckWorkingFiles(const std::map<std::string, QByteArray>& held, const QString* said) const
    {
        std::vector<int> notPutBack;
        QStringList kept;
        for (int i = 0; i < kPuts; ++i) {
            const std::string name = kWorkingFiles[i];
            SCOPED_TRACE(name);
            const QString path = TempFile(QString::fromStdString(name));
            EXPECT_TRUE(QFileInfo(path).isFile());
            const QByteArray bytes = FileBytes(path);
            if (bytes == held.at(name)) {
                if (said != nullptr) {
                    EXPECT_FALSE(said->contains(QStringLiteral("\"%1\" could not be put back").arg(name.c_str())));
                }
                continue;
            }
            notPutBack.push_back(i);
            kept.append(QString::fromStdString(name) + QLatin1String(kWorkingKeptSuffix));
            if (m_opened.count(name) != 0) {
                EXPECT_EQ(bytes, m_opened.at(name));
            } else {
                EXPECT_FALSE(bytes.isEmpty());
            }
            EXPECT_EQ(FileBytes(TempFile(kept.back())), held.at(name));
            // The message tells that nothing needs doing: Exit removes it as a working file.
            EXPECT_TRUE(IsWorkingFileName(kept.back()));
            if (said != nullptr) {
                EXPECT_TRUE(said->contains(QStringLiteral("\"%1\" could not be put back as it was: Input/output error; "
                                                          "what it held is kept in \"%2\", which needs nothing done: "
                                                          "PERM-SIM removes it at Exit")
                                               .arg(name.c_str(), kept.back())))
                    << said->toStdString();
            }
        }
        // Nothing else is kept.
        QStringList present = KeptFiles();
        present.sort();
        kept.sort();
        EXPECT_EQ(present, kept);
        return notPutBack;
    }

    // Saves the case shown, which writes anew what it writes of the files not put back: the working
    // file and the case's files hold `held` again. The working graph settings file is not saved:
    // a run makes it anew from the case's own before reading it.
    void CheckNextSave(const std::map<std::string, QByteArray>& held)
    {
        QString unsaved;
        ASSERT_TRUE(Form().SaveCurrentCase(unsaved)) << unsaved.toStdString();
        for (const char* name : {"pmsdtemp.txt", "PMSD001.txt", "PMSD001G.txt"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(FileBytes(TempFile(QLatin1String(name))), held.at(name));
            EXPECT_FALSE(QFile::exists(TempFile(QLatin1String(name) + QLatin1String(kWorkingKeptSuffix))));
        }
        EXPECT_TRUE(QFileInfo(TempFile(QStringLiteral("pmsdgtmp.txt"))).isFile());
    }

    QTemporaryDir m_files;
    // What the working file and the case file hold after an Open that works; the graph settings
    // files take some of the case shown.
    std::map<std::string, QByteArray> m_opened;
};

// An Open whose working files cannot all be put in place: each step fails in turn, and every step
// from each one on; and after a rename that fails, each put-back alone, and every one from each
// on. No working file is ever missing: each holds what it held, or, where it could not be put
// back, the case opened, with what it held kept beside it and named, until the next save writes it
// anew from the case shown. The case shown, the caption and what counts as saved stay as they
// were, and nothing else is left behind, also where the file system makes no hard links. Nothing
// is allocated from the first step to the last, so memory running short cannot stop the files
// half put in place.
TEST_F(OpenInPlaceTest, AnOpenWhoseWorkingFilesCannotAllBePutInPlaceLeavesTheCaseShown)
{
    int links = 0;
    int renames = 0;
    {
        const FailingCalls counted(Model().TempFolder, FailingCalls::Link, 0, false, EIO);
        OpenFile();
        links = counted.Seen();
    }
    {
        const FailingCalls counted(Model().TempFolder, FailingCalls::Rename, 0, false, EIO);
        OpenFile();
        renames = counted.Seen();
    }
    ASSERT_EQ(links, kKeeps);
    ASSERT_EQ(renames, kPuts);
    ShowAnotherCase();

    struct Row {
        std::string name;
        std::vector<int> failing;  // the steps that fail, numbered from 1 in the order they are made
        int failed;                // the file that could not be put in place
        std::size_t notPutBack;    // how many files could not be put back
        bool noLinks = false;      // the file system makes no hard links: the files replaced are copied
    };
    // Steps `first` to `last`.
    const auto steps = [](int first, int last) {
        std::vector<int> numbers;
        for (int step = first; step <= last; ++step)
            numbers.push_back(step);
        return numbers;
    };
    // The last step there can be: the last put fails, and every file before it is put back.
    constexpr int kLastStep = kKeeps + 2 * kPuts - 1;
    std::vector<Row> rows;
    for (int step = 1; step <= kKeeps + kPuts; ++step) {
        const bool keep = step <= kKeeps;
        const int file = keep ? step - 1 : step - kKeeps - 1;
        const std::string name = (keep ? "keep " : "put ") + std::to_string(file + 1);
        rows.push_back({name + " alone", {step}, file, 0});
        rows.push_back({name + " and every step on", steps(step, kLastStep), file, keep ? 0 : std::size_t(file)});
    }
    for (int put = 2; put <= kPuts; ++put) {
        const int step = kKeeps + put;
        for (int back = 1; back < put; ++back) {
            const std::string name = "put " + std::to_string(put) + ", put-back " + std::to_string(back);
            rows.push_back({name + " alone", {step, step + back}, put - 1, 1});
            if (back > 1) {
                std::vector<int> failing = steps(step + back, step + put - 1);
                failing.insert(failing.begin(), step);
                rows.push_back({name + " and every one on", failing, put - 1, std::size_t(put - back)});
            }
        }
    }
    // Without hard links, the renames are the only steps.
    rows.push_back({"no hard links, put 3 alone", {3}, 2, 0, true});
    rows.push_back({"no hard links, put 3 and every step on", steps(3, 2 * kPuts - 1), 2, 2, true});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(SaveCaseShown());
        const ModelState before = Model();
        const std::map<std::string, QByteArray> held = WorkingBytes();
        const QString title = Form().windowTitle();
        ASSERT_EQ(Form().ChangedCaseNames(), QStringList{"PMSD001"});
        const QStringList folder = QDir(Model().TempFolder).entryList(QDir::Files);

        MessageAnswerer ok(QMessageBox::Ok);
        // What had been allocated as each step was made.
        std::array<std::size_t, kLastStep> allocated{};
        std::size_t made = 0;
        {
            FailingCalls failing(Model().TempFolder, FailingCalls::Rename | FailingCalls::Link, r.failing, EIO);
            if (r.noLinks)
                failing.Refuse(FailingCalls::Link, EPERM);
            failing.OnEachCall([&](int) {
                if (made < allocated.size())
                    allocated[made++] = AllocatedBytes();
            });
            OpenFile();
            EXPECT_GT(failing.Failed(), 0);
        }
        ASSERT_GT(made, 0u);
        for (std::size_t i = 1; i < made; ++i)
            EXPECT_EQ(allocated[i], allocated[0]) << "allocated before step " << i + 1;
        ASSERT_EQ(ok.Texts().size(), 1) << ok.Texts().join(u'|').toStdString();
        const QString said = ok.Texts()[0];
        EXPECT_EQ(said.section(u'\n', 0, 0),
                  QStringLiteral("\"opened.pmsd\" was not opened: the case shown is still the one shown before."));
        EXPECT_EQ(said.section(u'\n', 1, 1),
                  QStringLiteral("\"%1\" could not be saved: Input/output error").arg(kWorkingFiles[r.failed]));
        EXPECT_TRUE(Model() == before);
        EXPECT_EQ(Form().windowTitle(), title);
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList{"PMSD001"});
        const std::vector<int> notPutBack = CheckWorkingFiles(held, &said);
        EXPECT_EQ(notPutBack.size(), r.notPutBack);
        for (const int file : notPutBack)
            EXPECT_LT(file, r.failed);
        EXPECT_EQ(FilesNotKept(), folder);
        CheckNextSave(held);
        EXPECT_EQ(FilesNotKept(), folder);
    }
}

// Memory that runs out from each step of putting the working files in place on, while a rename
// fails alone or with every step after it: the Open may end for want of memory, but every working
// file is there and holds what it held, or, where it could not be put back, the case opened with
// what it held kept beside it; the next save, with memory again, writes the case shown.
TEST_F(OpenInPlaceTest, MemoryThatRunsOutWhileTheFilesArePutInPlaceLeavesEveryWorkingFile)
{
    for (int put = 1; put <= kPuts; ++put) {
        for (const bool onward : {false, true}) {
            // Every step the Open makes: the keeps, the puts and the put-backs.
            for (int from = 1; from <= kKeeps + 2 * put - 1; ++from) {
                SCOPED_TRACE(testing::Message() << "put " << put << (onward ? " and every step on" : " alone")
                                                << ", memory out from step " << from);
                ASSERT_NO_FATAL_FAILURE(SaveCaseShown());
                const ModelState before = Model();
                const std::map<std::string, QByteArray> held = WorkingBytes();
                const QStringList folder = QDir(Model().TempFolder).entryList(QDir::Files);

                MessageAnswerer ok(QMessageBox::Ok);
                std::optional<MemoryRunsOut> runsOut;
                std::size_t refused = 0;
                {
                    FailingCalls failing(Model().TempFolder, FailingCalls::Rename | FailingCalls::Link, kKeeps + put,
                                         onward, EIO);
                    failing.OnEachCall([&](int step) {
                        if (step == from)
                            runsOut.emplace(1);
                    });
                    try {
                        OpenFile();
                    } catch (const std::bad_alloc&) {
                        // The Open ended for want of memory, as the program would end: the wait
                        // pointer it set is taken down here.
                        while (QApplication::overrideCursor() != nullptr)
                            QApplication::restoreOverrideCursor();
                    }
                    ASSERT_TRUE(runsOut.has_value());
                    refused = runsOut->Refused();
                    runsOut.reset();
                }
                EXPECT_GT(refused, 0u);
                EXPECT_TRUE(Model() == before);
                const std::vector<int> notPutBack = CheckWorkingFiles(held, nullptr);
                EXPECT_EQ(notPutBack.size(), onward ? std::size_t(put - 1) : 0u);
                EXPECT_EQ(FilesNotKept(), folder);
                CheckNextSave(held);
            }
        }
    }
}

// Opening a file of the format this program writes makes that file, byte for byte, the working
// file and the tab's case file, without formatting it again; a file of an earlier version is
// written in the current format.
TEST_F(CasesTest, OpenCopiesAFileOfTheCurrentFormatAsTheWorkingFile)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ModelState s = SimulationState();
    s.CaseComment = QStringLiteral("opened");
    AddResults(s, 3);
    QByteArray current;
    ASSERT_TRUE(BuildModelFile(s, true, current).ok);
    struct Row {
        const char* name;
        QByteArray bytes;
        bool copied;
    };
    const Row rows[] = {
        // The readers take LF line ends as well; the writer never writes them.
        {"current format, LF line ends", QByteArray(current).replace("\r\n", "\n"), true},
        {"version 6.00", QByteArray("600") + current.mid(current.indexOf("\r\n")), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = files.filePath(QStringLiteral("opened.pmsd"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(r.bytes), r.bytes.size());
        }
        Model().OpenDialogPurpose = 0;
        frmFOPEN* open = FileOpenForm();
        open->show();
        ASSERT_TRUE(open->findChild<FolderList*>("dirF")->SetPath(files.path()));
        ASSERT_TRUE(open->findChild<FileList*>("filF")->ClickFile("opened.pmsd"));
        const CaseFileCounts before = CaseFileTraffic();
        open->cmdOpen_Click();
        const CaseFileCounts after = CaseFileTraffic();
        ASSERT_EQ(Model().CaseComment, "opened");
        ASSERT_EQ(Model().AmountA, s.AmountA);
        const QByteArray working = FileBytes(Model().TempModelFile);
        EXPECT_EQ(FileBytes(TempFile(Tabs()->tabText(Tabs()->currentIndex()) + ".txt")), working);
        if (r.copied) {
            EXPECT_EQ(working, r.bytes);
            EXPECT_EQ(after.Writes, before.Writes);
        } else {
            EXPECT_TRUE(working.startsWith("610\r\n"));
            // Formatted once, into the working file and the tab's case file, neither copied.
            EXPECT_EQ(after.Writes - before.Writes, 2);
            EXPECT_EQ(after.Copies, before.Copies);
        }
    }
}

// A file that another program changes after the Open read it, before its working files are made
// (here as the main window is handed the case): the working file and the tab's case file hold
// the case shown, byte for byte as the file was read, never the file as it is now.
TEST_F(CasesTest, OpenMakesTheWorkingFilesFromTheBytesItRead)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString path = files.filePath(QStringLiteral("opened.pmsd"));
    ModelState s = SimulationState();
    s.CaseComment = QStringLiteral("as read");
    AddResults(s, 3);
    QByteArray read;
    ASSERT_TRUE(BuildModelFile(s, true, read).ok);
    s.CaseComment = QStringLiteral("written since");
    AddResults(s, 7);
    QByteArray since;
    ASSERT_TRUE(BuildModelFile(s, true, since).ok);
    const auto write = [](const QString& to, const QByteArray& bytes) {
        QFile file(to);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    struct Row {
        const char* change;
        std::function<bool()> make;
    };
    const Row rows[] = {
        {"a new file renamed over it",
         [&] {
             const QString part = path + QStringLiteral(".new");
             return write(part, since) && std::rename(QFile::encodeName(part), QFile::encodeName(path)) == 0;
         }},
        {"rewritten in place", [&] { return write(path, since); }},
        {"removed", [&] { return QFile::remove(path); }},
    };
    const auto show = Hooks().ShowOpenedCase;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.change);
        ASSERT_TRUE(write(path, read));
        Hooks().ShowOpenedCase = [&](const QString& opened, ModelState& shown, ::FileBytes bytes, QString& message) {
            EXPECT_TRUE(r.make());
            return show(opened, shown, std::move(bytes), message);
        };
        Model().OpenDialogPurpose = 0;
        frmFOPEN* open = FileOpenForm();
        open->show();
        ASSERT_TRUE(open->findChild<FolderList*>("dirF")->SetPath(files.path()));
        ASSERT_TRUE(open->findChild<FileList*>("filF")->ClickFile("opened.pmsd"));
        MessageAnswerer ok(QMessageBox::Ok);
        open->cmdOpen_Click();
        EXPECT_EQ(ok.Texts(), QStringList());
        EXPECT_EQ(Model().CaseComment, "as read");
        EXPECT_EQ(FileBytes(Model().TempModelFile), read);
        EXPECT_EQ(FileBytes(TempFile(Tabs()->tabText(Tabs()->currentIndex()) + ".txt")), read);
    }
}

// The window's hooks, called after the window is gone, do nothing and say so: a save or an
// opened case is never reported done when it was not.
TEST_F(CasesTest, HooksOfAClosedMainWindowFailWithAMessage)
{
    const FrameHooks hooks = Hooks();
    ASSERT_TRUE(hooks.SaveCurrentCase && hooks.ShowOpenedCase);
    m_form.reset();
    QString saved;
    EXPECT_FALSE(hooks.SaveCurrentCase(saved));
    EXPECT_EQ(saved, "The main window has been closed.");
    QString shown;
    ModelState read;
    EXPECT_FALSE(hooks.ShowOpenedCase(QStringLiteral("/data/trial.pmsd"), read, ::FileBytes(), shown));
    EXPECT_EQ(shown, "\"trial.pmsd\" was read, but the main window that would show it has been closed.");
}
