// The wizard steps of a case: Next and Back in both modes, the panes and buttons of each
// step, page enabling by the model choice, the step-0 option handlers and the sub-page switch.
#include "CaseFixture.h"
#include "EventWait.h"
#include "FrameWidgets.h"

#include <QAction>
#include <QImage>

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using WizardTest = CaseWindowTest;

// What the window shows at a step.
struct StepView {
    // The step expected in Model().CaseStep for the current case.
    int step;
    int pane;  // picM shown
    bool nextShown;
    bool nextEnabled;
    bool backEnabled;
    // Add is expected to be visible and enabled together, so one flag covers both.
    bool addShown;
};

// Checks the step, that exactly one of picM(0) to picM(2) is visible, the state of the three
// buttons, and that the title keeps naming the case file PMSD001 at every step.
void ExpectStep(frmSPACE& form, const StepView& v)
{
    // CaseStep is indexed by CurrentCase as it stands, and at() throws when that index is out of
    // range.
    EXPECT_EQ(Model().CaseStep.at(std::size_t(Model().CurrentCase)), v.step);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.Control(frmSPACE::ElementName("picM", i))->isVisible(), i == v.pane) << "picM " << i;
    EXPECT_EQ(form.Control("cmdNext")->isVisible(), v.nextShown);
    EXPECT_EQ(form.Control("cmdNext")->isEnabled(), v.nextEnabled);
    EXPECT_EQ(form.Control("cmdBack")->isEnabled(), v.backEnabled);
    EXPECT_EQ(form.Control("cmdAdd")->isVisible(), v.addShown);
    EXPECT_EQ(form.Control("cmdAdd")->isEnabled(), v.addShown);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("PERM-SIM(R) Version 6.1 - PMSD001"));
}

// Gives one enabled flag per tab in tab order, so whole tab sets compare as single QLists.
QList<bool> EnabledTabs(TabControl* tabs)
{
    QList<bool> enabled;
    for (int i = 0; i < tabs->count(); ++i)
        enabled.append(tabs->isTabEnabled(i));
    return enabled;
}

TEST_F(WizardTest, SimulationGoesZeroOneTwoAndBack)
{
    // Step 0 shows pane 0 with Next on and Back off, step 1 enables both, and step 2 hides and
    // disables Next and shows Add.
    const StepView step0{0, 0, true, true, false, false};
    const StepView step1{1, 1, true, true, true, false};
    const StepView step2{2, 2, false, false, true, true};
    ExpectStep(Form(), step0);
    EXPECT_TRUE(Ctl<QRadioButton>("optMode(0)")->isChecked());
    EXPECT_TRUE(Ctl("fraM(0)")->isVisible());
    EXPECT_FALSE(Ctl("fraM(1)")->isVisible());

    // Member-function pointers let one loop press Next twice and then Back twice, each paired with
    // the view it must produce.
    const std::pair<void (frmSPACE::*)(), StepView> moves[] = {{&frmSPACE::cmdNext_Click, step1},
                                                               {&frmSPACE::cmdNext_Click, step2},
                                                               {&frmSPACE::cmdBack_Click, step1},
                                                               {&frmSPACE::cmdBack_Click, step0}};
    for (const auto& [move, view] : moves) {
        SCOPED_TRACE(view.step);
        (Form().*move)();
        ExpectStep(Form(), view);
        // The parameter tabs sstP show only at step 1 and the simulation result tabs sstD(0) only
        // at step 2; the data-analysis tabs sstD(1) stay hidden in simulation mode.
        EXPECT_EQ(Ctl("sstP")->isVisible(), view.step == 1);
        EXPECT_EQ(Ctl("sstD(0)")->isVisible(), view.step == 2);
        EXPECT_FALSE(Ctl("sstD(1)")->isVisible());
        // Both case files must exist in the temporary folder after every move.
        EXPECT_TRUE(QFile::exists(TempFile("PMSD001.txt")));
        EXPECT_TRUE(QFile::exists(TempFile("PMSD001G.txt")));
    }
}

TEST_F(WizardTest, DataAnalysisGoesStraightToTheDataPagesAndBack)
{
    // LastTimeIndex is set to 4 so that the mode click can be seen clearing it.
    Model().LastTimeIndex = 4;
    Ctl<QRadioButton>("optMode(1)")->click();
    EXPECT_EQ(Model().DataType, 1);
    EXPECT_EQ(Model().CaseMode, 1);
    EXPECT_EQ(Model().DataCategory, 1);
    EXPECT_EQ(Model().LastTimeIndex, 0);  // choosing the mode clears the results
    EXPECT_TRUE(Ctl("fraM(1)")->isVisible());
    EXPECT_FALSE(Ctl("fraM(0)")->isVisible());
    EXPECT_TRUE(Ctl<QRadioButton>("optM1(0)")->isChecked());

    // In data-analysis mode Next jumps from step 0 straight to step 2 without the parameter pages,
    // and Back returns straight to step 0.
    Form().cmdNext_Click();
    ExpectStep(Form(), {2, 2, false, false, true, true});
    EXPECT_TRUE(Ctl("sstD(1)")->isVisible());
    EXPECT_FALSE(Ctl("sstD(0)")->isVisible());
    EXPECT_TRUE(Ctl("picD1(0)")->isVisible());
    Form().cmdBack_Click();
    ExpectStep(Form(), {0, 0, true, true, false, false});

    // Going back to simulation sets all three values back to 0.
    Ctl<QRadioButton>("optMode(0)")->click();
    EXPECT_EQ(Model().DataType, 0);
    EXPECT_EQ(Model().CaseMode, 0);
    EXPECT_EQ(Model().DataCategory, 0);
    EXPECT_TRUE(Ctl("fraM(0)")->isVisible());
}

TEST_F(WizardTest, PagesAreEnabledByTheModelChoice)
{
    // A formulation option, the condition, the four check boxes, and the enabled flags expected
    // for the ten parameter tabs and the eight result tabs.
    struct Row {
        const char* name;
        int formulation;
        int condition;  // 0 in vivo, 1 in vitro
        bool binding, metabolism, iontophoresis, pd;
        QList<bool> parameterPages;
        QList<bool> resultPages;
    };
    const Row rows[] = {
        {"constant delivery in vivo",
         0,
         0,
         false,
         false,
         false,
         false,
         {true, false, true, true, true, false, false, false, false, false},
         {true, true, true, true, true, true, false, false}},
        {"everything in vivo",
         1,
         0,
         true,
         true,
         true,
         true,
         {true, true, true, true, true, true, true, true, true, true},
         {true, true, true, true, true, true, true, true}},
        {"in vitro with pharmacodynamics",
         3,
         1,
         false,
         false,
         false,
         true,
         {true, true, true, true, false, false, false, false, false, false},
         {true, true, true, false, true, true, false, false}},
    };
    // Each row goes to step 2 and back to step 0, so the rows run one after another on the same
    // case.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The formulation and check boxes are set on step 0 and the condition straight in the
        // model, before Next reads them.
        Ctl<QRadioButton>(frmSPACE::ElementName("optM0", r.formulation))->click();
        const bool flags[4] = {r.binding, r.metabolism, r.iontophoresis, r.pd};
        for (int i = 0; i < 4; ++i)
            Ctl<QCheckBox>(frmSPACE::ElementName("chkP", i))->setChecked(flags[i]);
        Model().SkinParams.Condition = qint16(r.condition);
        Form().cmdNext_Click();
        EXPECT_EQ(EnabledTabs(Ctl<TabControl>("sstP")), r.parameterPages);
        const QList<bool> sub7 = EnabledTabs(Ctl<TabControl>("sst7P"));
        // Example: the in vitro row has condition 1 and no binding, so sst7P must read true,
        // false, false.
        EXPECT_EQ(sub7, QList<bool>({true, r.condition == 0, r.binding}));
        Form().cmdNext_Click();
        // Entering step 2 writes the case, and an in vitro case is written without the
        // pharmacodynamics option, so its effect pages stay off.
        EXPECT_EQ(Model().ModelChoice.Pharmacodynamics, r.pd && r.condition == 0 ? 1 : 0);
        // In the in vitro row pd is ticked, yet Pharmacodynamics is 0 and result tabs 6 and 7 stay
        // off.
        EXPECT_EQ(EnabledTabs(Ctl<TabControl>("sstD(0)")), r.resultPages);
        Form().cmdBack_Click();
        Form().cmdBack_Click();
    }
}

TEST_F(WizardTest, OptionsStoreTheirChoiceAndNextReadsTheRest)
{
    // Options act on click: formulation 2 with skin layer option 1 gives ModelType 5, and the
    // picture panes picM01A and picM01B follow the chosen options.
    Ctl<QRadioButton>("optM0(2)")->click();
    Ctl<QRadioButton>("optM02(1)")->click();
    EXPECT_EQ(Model().ModelChoice.Formulation, 2);
    EXPECT_EQ(Model().ModelChoice.SkinLayers, 1);
    EXPECT_EQ(Model().ModelChoice.ModelType, 5);
    EXPECT_TRUE(Ctl("picM01A(2)")->isVisible());
    EXPECT_FALSE(Ctl("picM01A(0)")->isVisible());
    EXPECT_TRUE(Ctl("picM01B(1)")->isVisible());
    // The chosen option must also be drawn as chosen, and the others not.
    EXPECT_TRUE(IsOptionPaintedChosen(Ctl("optM0(2)")));
    EXPECT_FALSE(IsOptionPaintedChosen(Ctl("optM0(0)")));

    // Check boxes and the comment reach the model state when Next leaves step 0.
    Ctl<QCheckBox>("chkP(2)")->setChecked(true);
    Ctl<QLineEdit>("txtM")->setText("iontophoresis trial");
    // Ticking the box leaves the model unchanged until Next reads it.
    EXPECT_EQ(Model().ModelChoice.Iontophoresis, 0);
    Form().cmdNext_Click();
    EXPECT_EQ(Model().ModelChoice.Iontophoresis, 1);
    EXPECT_EQ(Model().CaseComment, "iontophoresis trial");
    // Next stores the comment in both CaseComment and CaseCommentBackup.
    EXPECT_EQ(Model().CaseCommentBackup, "iontophoresis trial");
    Form().cmdBack_Click();

    struct TypeRow {
        int option;
        qint16 dataType;
        qint16 category;
    };
    // Options 0 to 4 give data types 1 to 5; options 0 and 1 share category 1, and options 2 to 4
    // give categories 2 to 4.
    const TypeRow types[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {3, 4, 3}, {4, 5, 4}};
    Ctl<QRadioButton>("optMode(1)")->click();
    for (const TypeRow& r : types) {
        SCOPED_TRACE(r.option);
        Ctl<QRadioButton>(frmSPACE::ElementName("optM1", r.option))->click();
        EXPECT_EQ(Model().DataType, r.dataType);
        EXPECT_EQ(Model().DataCategory, r.category);
        // Each data-type option shows its own fraM12 frame.
        EXPECT_TRUE(Ctl(frmSPACE::ElementName("fraM12", r.option))->isVisible());
    }
    // The unit lists of the chosen type are read by Next.
    Ctl<QRadioButton>("optM1(3)")->click();
    // For option 3, Next reads cboM13(0) into DepthUnit and cboM13(1) into SkinConcUnit.
    Ctl<QComboBox>("cboM13(0)")->setCurrentIndex(2);
    Ctl<QComboBox>("cboM13(1)")->setCurrentIndex(1);
    Form().cmdNext_Click();
    EXPECT_EQ(Model().DepthUnit, 2);
    EXPECT_EQ(Model().SkinConcUnit, 1);
}

TEST_F(WizardTest, ResultSubPagesSwitchPicturesGraphButtonsAndCaseFile)
{
    // Two Next presses bring the case to step 2, where the result tabs are shown.
    Form().cmdNext_Click();
    Form().cmdNext_Click();
    auto* results = Ctl<TabControl>("sstD(0)");
    struct Row {
        int page;
        int graphButton;  // -1 none
    };
    // Pages 2, 3, 5 and 7 enable graph buttons cmdG(0) to cmdG(3) in turn, while pages 1 and 0
    // enable none; every page shows only its own picD0 picture.
    const Row rows[] = {{2, 0}, {3, 1}, {5, 2}, {7, 3}, {1, -1}, {0, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.page);
        results->setCurrentIndex(r.page);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(Ctl(frmSPACE::ElementName("cmdG", b))->isEnabled(), b == r.graphButton);
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(Ctl(frmSPACE::ElementName("picD0", p))->isVisible(), p == r.page);
    }

    // Leaving "&Calculated Data" copies the working file onto the case file; leaving another
    // page does not.
    const QString caseFile = TempFile("PMSD001.txt");
    const QString workFile = Model().TempModelFile;
    // Page 1 is made current first so that the following change away from it is the one being
    // tested.
    results->setCurrentIndex(1);
    QFile work(workFile);
    // Appending to the working file makes it differ from the case file, so a copy shows up as
    // equal bytes.
    ASSERT_TRUE(work.open(QIODevice::Append));
    work.write("extra\r\n");
    work.close();
    // Leaving page 1 copies the working file over the case file, so their bytes match.
    results->setCurrentIndex(2);
    EXPECT_EQ(FileBytes(caseFile), FileBytes(workFile));
    ASSERT_TRUE(work.open(QIODevice::Append));
    work.write("more\r\n");
    work.close();
    // Leaving page 2 copies nothing, so the second append leaves the two files different.
    results->setCurrentIndex(3);
    EXPECT_NE(FileBytes(caseFile), FileBytes(workFile));
}

TEST_F(WizardTest, StepZeroChoicesSurviveATabSwitch)
{
    Form().cmdAdd_Click();  // step 0 shows no Add button, but the command works the same
    // The Add command opens a second case tab.
    ASSERT_EQ(Tabs()->count(), 2);
    // Case 2 becomes a pharmacokinetics data case with its own comment, never leaving step 0.
    Ctl<QRadioButton>("optMode(1)")->click();
    Ctl<QRadioButton>("optM1(2)")->click();
    Ctl<QComboBox>("cboM12")->setCurrentIndex(3);
    Ctl<QLineEdit>("txtM")->setText("second case");

    // Switching to the first tab makes case 1 current and shows its own step-0 choices again.
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Model().CurrentCase, 1);
    EXPECT_EQ(Model().DataType, 0);
    EXPECT_TRUE(Ctl<QRadioButton>("optMode(0)")->isChecked());
    EXPECT_TRUE(Ctl("fraM(0)")->isVisible());
    EXPECT_FALSE(Ctl("fraM(1)")->isVisible());

    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Model().CurrentCase, 2);
    // DataType 3 and BloodConcUnit 3 come from option 2 and combo index 3, kept for case 2
    // although Next was never pressed for it.
    EXPECT_EQ(Model().DataType, 3);
    EXPECT_EQ(Model().BloodConcUnit, 3);
    EXPECT_TRUE(Ctl<QRadioButton>("optMode(1)")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>("optM1(2)")->isChecked());
    EXPECT_TRUE(Ctl("fraM(1)")->isVisible());
    EXPECT_TRUE(Ctl("fraM12(2)")->isVisible());
    EXPECT_EQ(Ctl<QComboBox>("cboM12")->currentIndex(), 3);
    EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), "second case");
}

TEST_F(WizardTest, SwitchingModesKeepsWhatWasTypedAndTicked)
{
    // The same txtM box serves both modes, so the text typed last stays across mode switches, and
    // the check boxes and the cboM12 index keep their state as well.
    Ctl<QLineEdit>("txtM")->setText("typed, never confirmed");
    Ctl<QCheckBox>("chkP(1)")->setChecked(true);
    Ctl<QCheckBox>("chkP(3)")->setChecked(true);
    Ctl<QRadioButton>("optMode(1)")->click();
    EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), "typed, never confirmed");
    Ctl<QRadioButton>("optM1(2)")->click();
    Ctl<QComboBox>("cboM12")->setCurrentIndex(2);
    Ctl<QLineEdit>("txtM")->setText("typed in data analysis");

    Ctl<QRadioButton>("optMode(0)")->click();
    EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), "typed in data analysis");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Ctl<QCheckBox>(frmSPACE::ElementName("chkP", i))->isChecked(), i == 1 || i == 3) << i;
    Ctl<QRadioButton>("optMode(1)")->click();
    Ctl<QRadioButton>("optM1(2)")->click();
    EXPECT_EQ(Ctl<QComboBox>("cboM12")->currentIndex(), 2);
    EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), "typed in data analysis");
}

// Names of the controls that Tab visits from the focused one, `count` steps.
QStringList TabChain(int count)
{
    // The focused control's name is recorded before each Tab press, so the list starts with the
    // control focused on entry; it stops early when nothing has the focus.
    QStringList chain;
    for (int i = 0; i < count; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            break;
        chain.append(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return chain;
}

TEST_F(WizardTest, TabReachesEveryStepZeroControlInReadingOrder)
{
    // The window must be active for key clicks to move the focus.
    QApplication::setActiveWindow(&Form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
    // An option group is one stop, at its chosen option; the arrow keys move inside it.
    Ctl<QRadioButton>("optM0(2)")->click();
    Ctl("tbsD")->setFocus(Qt::TabFocusReason);
    Ctl("tbsD")->setFocus(Qt::TabFocusReason);
    // The chain ends back at tbsD, so Tab wraps around; the groups optMode, optM0 and optM02 each
    // appear once, at their chosen option.
    const QStringList simulation = {"tbsD",    "optMode(0)", "txtM",    "optM0(2)", "optM02(0)",
                                    "chkP(0)", "chkP(1)",    "chkP(2)", "chkP(3)",  "cmdOpen(0)",
                                    "cmdExit", "cmdReset",   "cmdNext", "tbsD"};
    EXPECT_EQ(TabChain(int(simulation.size())), simulation);
    Ctl("optM0(2)")->setFocus(Qt::TabFocusReason);
    // Down moves to the next option in the group and chooses it, so Formulation becomes 3 and the
    // focus moves to optM0(3).
    QTest::keyClick(Ctl("optM0(2)"), Qt::Key_Down);
    EXPECT_EQ(Model().ModelChoice.Formulation, 3);
    EXPECT_EQ(QApplication::focusWidget(), Ctl("optM0(3)"));

    Ctl<QRadioButton>("optMode(1)")->click();
    struct TypeRow {
        int option;
        QStringList controls;  // the data type's own controls
    };
    const TypeRow types[] = {
        {0, {"optM10(0)", "cboM10"}},    {1, {"cboM11"}}, {2, {"optM12(1)", "cboM12"}},
        {3, {"cboM13(0)", "cboM13(1)"}}, {4, {"txtM14"}},
    };
    Model().PkRoute = 1;
    for (const TypeRow& type : types) {
        SCOPED_TRACE(type.option);
        Ctl<QRadioButton>(frmSPACE::ElementName("optM1", type.option))->click();
        Ctl("tbsD")->setFocus(Qt::TabFocusReason);
        // Each chain is the shared head, the type's own controls, then the shared tail, with
        // cmdOpen(1) in place of the cmdOpen(0) of simulation mode.
        const QStringList expected =
            QStringList({"tbsD", "optMode(1)", "txtM", frmSPACE::ElementName("optM1", type.option)}) + type.controls
            + QStringList({"cmdOpen(1)", "cmdExit", "cmdReset", "cmdNext"});
        EXPECT_EQ(TabChain(int(expected.size())), expected);
    }
    // Shift+Tab walks the chain back.
    Ctl("cmdOpen(1)")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Ctl("cmdOpen(1)"), Qt::Key_Backtab);
    // The loop leaves type 4 chosen, so Shift+Tab from cmdOpen(1) must land on txtM14, its only
    // control.
    EXPECT_EQ(QApplication::focusWidget(), Ctl("txtM14"));
}

// With the keyboard alone: Next, Back and Add Data pressed with Space put the focus on the first
// control of the page they show (never on a window button), and Tab goes on from there.
TEST_F(WizardTest, TheKeyboardStartsOnThePageThatNextOrBackShows)
{
    QApplication::setActiveWindow(&Form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
    struct Row {
        const char* option;  // clicked before the button, or null
        const char* button;
        const char* focus;  // the control that then has the focus
    };
    // The rows run in order on one case, each starting where the one before left it: Next to step
    // 1, Next to step 2, Back twice, Next in data mode, Back, Next, then Add.
    const Row rows[] = {
        {nullptr, "cmdNext", "txt0P"},                                             // the first parameter page
        {nullptr, "cmdNext", "cmdCalc"},                                           // the simulation page
        {nullptr, "cmdBack", "txt0P"},        {nullptr, "cmdBack", "optMode(0)"},  // the mode choice
        {"optMode(1)", "cmdNext", "msgE(0)"},                                      // the data sheet
        {nullptr, "cmdBack", "optMode(1)"},   {nullptr, "cmdNext", "msgE(0)"},
        {nullptr, "cmdAdd", "optMode(1)"},  // a new case at its mode choice
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.button) + " to " + r.focus);
        if (r.option != nullptr)
            Ctl<QRadioButton>(r.option)->click();
        QWidget* button = Ctl(r.button);
        // The button must be visible and enabled, since Space on a hidden or disabled button runs
        // no command.
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        // Space activates the focused push button as a keyboard user would.
        QTest::keyClick(button, Qt::Key_Space);
        // Events are processed so that a focus change posted by the command has taken effect
        // before the check.
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(r.focus));
    }
}

// The dose count is a Tab stop between the calculation length and the time unit; the arrow
// keys step it.
TEST_F(WizardTest, TheDoseCountIsReachedAndSteppedWithTheKeyboard)
{
    QApplication::setActiveWindow(&Form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
    Form().cmdNext_Click();
    Ctl("txt0P")->setFocus(Qt::TabFocusReason);
    // The dose stepper upd0P sits between txt0P and cbo0P in the Tab chain.
    EXPECT_EQ(TabChain(4), QStringList({"txt0P", "upd0P", "cbo0P", "msg0P"}));
    struct Row {
        Qt::Key key;
        int doses;
    };
    // Up raises the count by one and Down lowers it, with 1 as the floor: the last Down, pressed
    // at 1, leaves 1.
    const Row rows[] = {{Qt::Key_Up, 2}, {Qt::Key_Up, 3}, {Qt::Key_Down, 2}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}};
    QWidget* stepper = Ctl("upd0P");
    // The stepper is grabbed before and after it takes the focus so the focus frame can be told
    // apart.
    const QImage unfocused = stepper->grab().toImage();
    stepper->setFocus(Qt::TabFocusReason);
    // The focus shows as a frame in the highlight colour.
    const QImage focused = stepper->grab().toImage();
    const QColor highlight = stepper->palette().color(QPalette::Highlight);
    // The leftmost pixel at half height must have the highlight colour only while the stepper has
    // the focus.
    EXPECT_EQ(focused.pixelColor(0, focused.height() / 2), highlight);
    EXPECT_NE(unfocused.pixelColor(0, unfocused.height() / 2), highlight);
    if (const QString folder = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !folder.isEmpty())
        Ctl("fra0P")->grab().save(QDir(folder).filePath(QStringLiteral("dose_count_focused.png")));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.doses);
        QTest::keyClick(QApplication::focusWidget(), r.key);
        // Each key must update both the lbl0P label and Model().Schedule.DoseCount.
        EXPECT_EQ(Ctl<QLabel>("lbl0P")->text(), QString::number(r.doses));
        EXPECT_EQ(Model().Schedule.DoseCount, r.doses);
    }
}

// Entering step 1 fills and sets up the pages, then enables Next only while every page the
// model uses is valid: an invalid page 3 disables it, and so does an invalid page 9.
TEST_F(WizardTest, StepOneEnablesNextOnlyWhileEveryPageInUseIsValid)
{
    Form().cmdNext_Click();
    EXPECT_TRUE(Ctl("cmdNext")->isEnabled());
    // With the default values every page is valid, and txt3P(4) shows a SurfaceConc of 10000 in
    // scientific form.
    EXPECT_EQ(Ctl<QLineEdit>("txt3P(4)")->text(), "1.00000E+04");

    Form().cmdBack_Click();
    // A SurfaceConc of 0 makes page 3 invalid, so Next is disabled on entering step 1 again.
    Model().SkinParams.SurfaceConc = 0;
    Form().cmdNext_Click();
    EXPECT_FALSE(Ctl("cmdNext")->isEnabled());

    Form().cmdBack_Click();
    Model().SkinParams.SurfaceConc = 10000;
    // Ticking chkP(3) puts page 9 in use, and an E0 of -1 makes it invalid.
    Ctl<QCheckBox>("chkP(3)")->setChecked(true);
    Model().PdParams.E0 = -1;
    Form().cmdNext_Click();
    EXPECT_FALSE(Ctl("cmdNext")->isEnabled());
    // Typing a valid value checks the pages again at once, without leaving the step.
    Ctl<QLineEdit>("txt9P(1)")->setText("0");
    EXPECT_TRUE(Ctl("cmdNext")->isEnabled());
}

// Alt and a letter is an access key. While Next is disabled, Alt+N (like an Alt key that no
// control has) must not reach the focused box as the bare letter; once Next is enabled,
// Alt+N goes on as before. Keys without Alt type where the box takes them.
TEST_F(WizardTest, AKeyWithAltNeverTypesIntoTheFocusedBox)
{
    QApplication::setActiveWindow(&Form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
    // Reads the current case's step at each call, so ASSERT_EVENTUALLY can poll it.
    const auto step = [] { return Model().CaseStep.at(std::size_t(Model().CurrentCase)); };
    // Any message box is answered with Ok, and its texts are checked at the end to show that no
    // message appeared.
    MessageAnswerer ok(QMessageBox::Ok);

    auto* comment = Ctl<QLineEdit>("txtM");
    comment->setFocus();
    QTest::keyClick(comment, Qt::Key_End);
    const QString typed = comment->text() + QStringLiteral("n");
    // A plain N appends "n" at the end of the comment.
    QTest::keyClick(comment, Qt::Key_N);
    EXPECT_EQ(comment->text(), typed);
    // An invalid page 3 keeps Next disabled on the parameter pages.
    Model().SkinParams.SurfaceConc = 0;
    // On step 0 Next is enabled, so Alt+N moves to step 1, where the invalid page 3 then disables
    // Next; the comment text must not gain a letter.
    QTest::keyClick(comment, Qt::Key_N, Qt::AltModifier);
    ASSERT_EVENTUALLY(step() == 1);
    EXPECT_EQ(comment->text(), typed);
    ASSERT_FALSE(Ctl("cmdNext")->isEnabled());

    auto* length = Ctl<QLineEdit>("txt0P");
    const QString shown = length->text();
    ASSERT_FALSE(shown.isEmpty());
    length->setFocus();
    // With the whole text selected a stray letter would replace it, which the selectedText check
    // would show.
    length->selectAll();
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Alt+N, Alt+Shift+N and Alt+Q must each leave the text, the selection and the step as they
    // were.
    const Row rows[] = {
        {Qt::Key_N, Qt::AltModifier}, {Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier}, {Qt::Key_Q, Qt::AltModifier}};
    for (const Row& r : rows) {
        SCOPED_TRACE(QKeySequence(r.modifiers | r.key).toString().toStdString());
        QTest::keyClick(length, r.key, r.modifiers);
        EXPECT_EQ(length->text(), shown);
        EXPECT_EQ(length->selectedText(), shown);
        EXPECT_EQ(step(), 1);
    }
    EXPECT_EQ(ok.Texts(), QStringList());
    // A plain digit still types, replacing the selected text with "5".
    QTest::keyClick(length, Qt::Key_5);
    EXPECT_EQ(length->text(), "5");

    // Page 3 is valid again, so Next is enabled and Alt+N then reaches step 2.
    Ctl<QLineEdit>("txt3P(4)")->setText("1.00000E+04");
    ASSERT_TRUE(Ctl("cmdNext")->isEnabled());
    length->setFocus();
    QTest::keyClick(length, Qt::Key_N, Qt::AltModifier);
    ASSERT_EVENTUALLY(step() == 2);
    // Entering step 2 has read the typed 5 into CalcLength and kept the comment typed on step 0.
    EXPECT_EQ(Model().Schedule.CalcLength, 5);
    EXPECT_EQ(Model().CaseComment, typed);
}

TEST_F(WizardTest, MenuStateFollowsTheStepAndTheNumberOfCases)
{
    struct Row {
        int step;
        bool several;
    };
    // Save and Print follow step 2, Copy is off at each step, Delete follows the number of cases,
    // and Reset is always on.
    auto expectMenus = [this](const Row& r) {
        SCOPED_TRACE(::testing::Message() << "step " << r.step << (r.several ? ", several cases" : ""));
        EXPECT_EQ(Form().MenuItem("FileSave")->isEnabled(), r.step == 2);
        EXPECT_EQ(Form().MenuItem("FilePrint")->isEnabled(), r.step == 2);
        EXPECT_FALSE(Form().MenuItem("EditCopy")->isEnabled());
        EXPECT_EQ(Form().MenuItem("ToolsDelete")->isEnabled(), r.several);
        EXPECT_TRUE(Form().MenuItem("FileInit")->isEnabled());
    };
    expectMenus({0, false});
    Form().cmdNext_Click();
    expectMenus({1, false});
    Form().cmdNext_Click();
    expectMenus({2, false});
    Form().cmdAdd_Click();
    // The added case starts at step 0 with two cases open, so Delete is enabled.
    expectMenus({0, true});
    Form().cmdNext_Click();
    Form().cmdNext_Click();
    expectMenus({2, true});
}

TEST_F(WizardTest, EveryStepRendersWithTheCaseTabs)
{
    // The pictures go to PERMSIM_SHOT_DIR when it is set, else to a temporary folder removed when
    // the test ends.
    QString folder = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    QTemporaryDir fallback;
    if (folder.isEmpty())
        folder = fallback.path();
    Form().cmdAdd_Click();
    Ctl<QRadioButton>("optMode(1)")->click();
    Ctl<QRadioButton>("optM1(2)")->click();
    // A null member pointer means the first picture is taken without moving.
    const std::pair<const char*, void (frmSPACE::*)()> steps[] = {{"cases_step0_data.png", nullptr},
                                                                  {"cases_step2_data.png", &frmSPACE::cmdNext_Click}};
    for (const auto& [file, move] : steps) {
        if (move != nullptr)
            (Form().*move)();
        QApplication::processEvents();
        const QImage picture = Form().grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QDir(folder).filePath(file)));
    }
    // The first case is still at step 0 in simulation mode, so Next brings it to step 1 for the
    // third picture.
    Tabs()->setCurrentIndex(0);
    Form().cmdNext_Click();
    QApplication::processEvents();
    EXPECT_TRUE(Form().grab().toImage().save(QDir(folder).filePath("cases_step1_simulation.png")));
}

}  // namespace
