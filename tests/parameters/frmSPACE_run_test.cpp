// Calculation Start through the main window and the engine library, offscreen: the run of the
// default case from the wizard to the result pages and files, Stop by the button and by Enter,
// the commands that rest while the engine runs, closing during a run and the failures.
// The test program exports the program's own engine hooks, so the engine pumps window events
// here as in the program; whatever a test does during a run it does from the run's progress
// report, so no timing decides an outcome.
#include "../app/CaseFixture.h"
#include "../results/ResultWindowFixture.h"
#include "DuringRun.h"
#include "EventWait.h"

#include "EngineLibrary.h"
#include "FrameWidgets.h"
#include "RunState.h"
#include "frmCPGRS.h"
#include "frmOPTN.h"
#include "frmSPACE.h"
#include "modSPACE.h"
#include "modSTART.h"
#include "runsteps.h"

#include "casememo.h"
#include "graphstate.h"
#include "modelfile.h"
#include "modelstate.h"
#include "numberformat.h"
#include "paths.h"
#include "units.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the result pages and files of a case hold: its results in the model state, on the
// time-course grid, the Tmax, Cmax and AUC grid and the AUC time lists, and its case file.
struct CaseSnapshot {
    qint16 last = 0;
    std::vector<double> amounts;
    QStringList gridTimes;
    QStringList peakCells;
    int aucTimes = 0;
    QByteArray caseFile;
};

class RunWindowTest : public ResultWindowTest {
protected:
    void TearDown() override
    {
        EngineLibrary::SetLibraryPath(QString());
        ResultWindowTest::TearDown();
    }

    void Click(const char* button) { Ctl<QPushButton>(QString::fromLatin1(button))->click(); }

    // From the step-0 pane to the result pages, as the user does.
    void NextToResults()
    {
        Click("cmdNext");
        Click("cmdNext");
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
    }

    // Back to the parameter pages, a new calculation length, Next to the result pages.
    void SetCalcLength(const QString& hours)
    {
        Click("cmdBack");
        Ctl<QLineEdit>(QStringLiteral("txt0P"))->setText(hours);
        Click("cmdNext");
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
    }

    void Start()
    {
        auto* start = Ctl<QPushButton>(QStringLiteral("cmdCalc"));
        ASSERT_TRUE(start->isEnabled());
        start->click();
    }

    // The run's window is gone and every command works again.
    void ExpectIdle()
    {
        EXPECT_FALSE(SimulationRunning());
        EXPECT_EQ(m_form->findChild<frmCPGRS*>(), nullptr);
        EXPECT_TRUE(Ctl<QPushButton>(QStringLiteral("cmdCalc"))->isEnabled());
        EXPECT_TRUE(m_form->centralWidget()->isEnabled());
        EXPECT_TRUE(m_form->menuBar()->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Model().StopFlag, 0);
    }

    CaseSnapshot Snapshot()
    {
        const ModelState& m = Model();
        CaseSnapshot s{m.LastTimeIndex, m.AmountA, {}, {}, 0, FileBytes(m.TabCaseFile)};
        auto* grid = Ctl<GridView>(QStringLiteral("msg1S"));
        for (int row = 1; row < grid->Rows(); ++row)
            s.gridTimes.append(grid->TextMatrix(row, 0));
        auto* peak = Ctl<GridView>(QStringLiteral("msg3S"));
        for (int row = 1; row < peak->Rows(); ++row)
            for (int col = 1; col < peak->Cols(); ++col)
                s.peakCells.append(peak->TextMatrix(row, col));
        s.aucTimes = Ctl<QComboBox>(QStringLiteral("cbo3S(1)"))->count();
        return s;
    }

    // A run that did not finish leaves the case as `notRun` showed it before its first run:
    // no results in the model state, on the result pages or in the working file, which holds
    // the inputs on the pages. The case file is the one of `before` the run, untouched.
    void ExpectNotYetRun(const CaseSnapshot& notRun, const CaseSnapshot& before)
    {
        const ModelState& m = Model();
        EXPECT_EQ(m.LastTimeIndex, 0);
        EXPECT_EQ(m.AmountA, std::vector<double>{0.0});
        const CaseSnapshot now = Snapshot();
        EXPECT_EQ(now.gridTimes, notRun.gridTimes);
        EXPECT_EQ(now.peakCells, notRun.peakCells);
        EXPECT_EQ(now.aucTimes, notRun.aucTimes);
        EXPECT_EQ(FileBytes(m.TabCaseFile), before.caseFile);
        ModelState working;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(working, m.TempModelFile, dataType, false).ok);
        EXPECT_EQ(working.LastTimeIndex, 0);
        EXPECT_EQ(working.AmountA, std::vector<double>{0.0});
        EXPECT_EQ(working.Schedule.CalcLength, m.Schedule.CalcLength);
    }

    // A run that did not finish, of the inputs of the results shown in `run`, leaves them as
    // they were: in the model state, on the result pages, in the case file and in the working
    // file, which holds them again beside the inputs on the pages.
    void ExpectResultsStay(const CaseSnapshot& run)
    {
        const ModelState& m = Model();
        EXPECT_EQ(m.LastTimeIndex, run.last);
        EXPECT_EQ(m.AmountA, run.amounts);
        const CaseSnapshot now = Snapshot();
        EXPECT_EQ(now.gridTimes, run.gridTimes);
        EXPECT_EQ(now.peakCells, run.peakCells);
        EXPECT_EQ(now.aucTimes, run.aucTimes);
        EXPECT_EQ(now.caseFile, run.caseFile);
        ModelState working;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(working, m.TempModelFile, dataType, false).ok);
        EXPECT_EQ(working.LastTimeIndex, run.last);
        EXPECT_EQ(working.AmountA, run.amounts);
        EXPECT_EQ(working.Schedule.CalcLength, m.Schedule.CalcLength);
    }
};

TEST_F(RunWindowTest, TheDefaultCaseRunsFromStartToItsPagesAndFiles)
{
    NextToResults();
    const auto picture = [this](int k) {
        return Ctl<PictureBox>(frmSPACE::ElementName(QStringLiteral("picG"), k))->Picture();
    };
    const QImage before[4] = {picture(0), picture(1), picture(2), picture(3)};
    bool commandsRested = false;
    QString stepShown;
    DuringRun watch([&](frmCPGRS& progress, int percent) {
        if (percent == 50) {
            m_form->grab().save(ShotPath(QStringLiteral("run_main")));
            progress.grab().save(ShotPath(QStringLiteral("run_progress")));
            commandsRested = SimulationRunning() && progress.isVisible()
                             && !Ctl<QPushButton>(QStringLiteral("cmdCalc"))->isEnabled()
                             && !m_form->centralWidget()->isEnabled();
            stepShown = progress.lblC->text();
        }
    });
    Start();
    EXPECT_TRUE(commandsRested);
    EXPECT_EQ(stepShown, TimeStepText(6, QLatin1Char('.')));  // the engine's first step
    EXPECT_EQ(watch.Highest(), 100);
    ExpectIdle();

    const ModelState& m = Model();
    ASSERT_EQ(m.LastTimeIndex, 48);
    auto* grid = Ctl<GridView>(QStringLiteral("msg1S"));
    ASSERT_EQ(grid->Rows(), 50);
    for (int i = 0; i <= 48; ++i)
        EXPECT_EQ(grid->TextMatrix(i + 1, 0), QStringLiteral("%1.00").arg(i));
    for (const char* name : {"cbo3S(0)", "cbo3S(1)"}) {
        auto* list = Ctl<QComboBox>(QString::fromLatin1(name));
        ASSERT_EQ(list->count(), 49);
        EXPECT_EQ(list->itemText(0), QStringLiteral("0.00"));
        EXPECT_EQ(list->itemText(48), QStringLiteral("48.00"));
    }
    EXPECT_EQ(Ctl<QComboBox>(QStringLiteral("cbo3S(1)"))->currentIndex(), 48);
    EXPECT_EQ(m.AucRange[0], 0);
    EXPECT_EQ(m.AucRange[1], 48);
    auto* peak = Ctl<GridView>(QStringLiteral("msg3S"));
    for (int col = 1; col <= 3; ++col) {
        SCOPED_TRACE(col);
        const std::optional<double> value = ParseLocaleDouble(peak->TextMatrix(1, col), QLatin1Char('.'));
        ASSERT_TRUE(value.has_value()) << peak->TextMatrix(1, col).toStdString();
        EXPECT_GT(*value, 0);
    }

    // The working file and the case file both hold the results block.
    for (const QString& path : {m.TempModelFile, m.TabCaseFile}) {
        SCOPED_TRACE(path.toStdString());
        ModelState back;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(back, path, dataType, false).ok);
        EXPECT_EQ(back.LastTimeIndex, 48);
        EXPECT_EQ(back.AmountA, m.AmountA);
        EXPECT_EQ(back.TimePoints[48], 48.0);
    }

    // The previews show the run; without pharmacodynamics the effect preview is left alone.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(picture(k).isNull()) << k;
        EXPECT_NE(picture(k), before[k]) << k;
    }
    EXPECT_EQ(picture(3), before[3]);
    // The case's graph settings are written and read back as the working ones.
    EXPECT_FALSE(FileBytes(m.TabGraphFile).isEmpty());
    EXPECT_EQ(FileBytes(m.TempGraphFile), FileBytes(m.TabGraphFile));

    // Steady flux through the two layers into the sink: J = Cs / (L/Dsc + Ksc (H - L)/Dvs).
    const SkinParamsRecord& s = m.SkinParams;
    const double cs = s.SurfaceConc * UnitFactor(UnitKind::Concentration, s.SurfaceConcUnit);
    const double l = s.Thickness1 * UnitFactor(UnitKind::Length, s.Thickness1Unit);
    const double h = s.DermalDepth * UnitFactor(UnitKind::Length, s.DermalDepthUnit);
    const double perHour = 3600 * cs / (l / s.Dsc + s.Ksc * (h - l) / s.Dvs);
    const auto amountAt = [&](int hour) {
        return ParseLocaleDouble(grid->TextMatrix(hour + 1, 1), QLatin1Char('.')).value_or(0);
    };
    const double flux = (amountAt(24) - amountAt(16)) / 8;
    EXPECT_NEAR(flux, perHour, 0.01 * perHour);
}

// The AUC of any interval the lists choose is the trapezoid sum of the run's blood curve over
// it, the last hour of 48 as well as the whole run. The concentrations the program holds and
// the grid's cells carry six digits, so both agree to 1e-5.
TEST_F(RunWindowTest, ARunReadsAndWritesNoOtherCaseFile)
{
    // Case 1 with results, then case 2 on its result pages: its run looks at no file of case 1.
    NextToResults();
    Start();
    ExpectIdle();
    m_form->cmdAdd_Click();
    NextToResults();
    const CaseFileCounts before = CaseFileTraffic();
    Start();
    ExpectIdle();
    const CaseFileCounts after = CaseFileTraffic();
    EXPECT_GT(Model().LastTimeIndex, 0);
    // The working file written for the engine, its results read back, the case file and the
    // graph settings file copied.
    EXPECT_EQ(after.Writes - before.Writes, 1);
    EXPECT_EQ(after.Reads - before.Reads, 1);
    EXPECT_EQ(after.Copies - before.Copies, 2);
    // The graphs' maxima still count case 1's results, as its file holds them.
    ModelState first;
    qint16 dataType = -1;
    ASSERT_TRUE(ReadModelFile(first, MakeTabFilePaths(Model(), CaseName(1)).ModelPath, dataType, false).ok);
    EXPECT_GT(first.ResultMaxima.AmountA, 0);
    EXPECT_GE(GraphRun().OverallMaxima.Amount, first.ResultMaxima.AmountA);
}

// Subcutaneous migration chosen on the skin-structure page with its default distance and
// absorption rate: the pages take it, the run finishes, the blood takes up drug and some
// migrates past the uptake to count as permeated.
TEST_F(RunWindowTest, SubcutaneousMigrationWithItsDefaultsRuns)
{
    Click("cmdNext");
    Ctl<QAbstractButton>(QStringLiteral("opt2P(1)"))->click();
    Click("cmdNext");
    ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
    Start();
    ExpectIdle();
    const ModelState& m = Model();
    EXPECT_EQ(m.SkinParams.Clearance, 1);
    ASSERT_EQ(m.LastTimeIndex, 48);
    EXPECT_GT(m.BloodConcA[48], 0);
    EXPECT_GT(m.AmountA[48], 0);
}

// A subcutaneous distance typed while two layers are in view stays out of a one-layer run with
// subcutaneous migration, whose page does not show it: the run reads what the engine gets from a
// pass with the distance left at its default. The one-layer skin takes the blood up at 0.001 cm,
// inside its 0.002 cm.
TEST_F(RunWindowTest, ADistanceTypedForTwoLayersStaysOutOfAOneLayerRun)
{
    const auto runInput = [&](const QString& subcut) {
        Ctl<QAbstractButton>(QStringLiteral("optM02(0)"))->click();
        Click("cmdNext");
        Ctl<TabControl>(QStringLiteral("sstP"))->setCurrentIndex(2);
        Ctl<QAbstractButton>(QStringLiteral("opt2P(1)"))->click();
        auto* distance = Ctl<QLineEdit>(QStringLiteral("txt2P2(1)"));
        EXPECT_TRUE(distance->isVisible() && distance->isEnabled());
        distance->setText(subcut);
        Click("cmdBack");
        Ctl<QAbstractButton>(QStringLiteral("optM02(1)"))->click();
        Click("cmdNext");
        Ctl<TabControl>(QStringLiteral("sstP"))->setCurrentIndex(2);
        EXPECT_FALSE(distance->isVisible());
        EXPECT_TRUE(Ctl<QAbstractButton>(QStringLiteral("opt2P(1)"))->isChecked());
        Ctl<QLineEdit>(QStringLiteral("txt2P(3)"))->setText(QStringLiteral("0.001"));
        m_form->grab().save(ShotPath(QStringLiteral("one_layer_after_two_layer_distance_") + subcut));
        Click("cmdNext");
        EXPECT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
        // The working file holds the run input while the engine reports its progress.
        QByteArray input;
        DuringRun watch([&](frmCPGRS&, int) {
            if (input.isEmpty())
                input = FileBytes(Model().TempModelFile);
        });
        Start();
        ExpectIdle();
        EXPECT_EQ(Model().SkinParams.Clearance, 1);
        EXPECT_EQ(Model().ModelChoice.SkinLayers, 1);
        EXPECT_EQ(Model().LastTimeIndex, 48);
        EXPECT_GT(Model().BloodConcA.back(), 0);
        Click("cmdBack");
        Click("cmdBack");
        return input;
    };
    const QByteArray odd = runInput(QStringLiteral("7"));
    const QByteArray usual = runInput(QStringLiteral("0.05"));
    ASSERT_FALSE(usual.isEmpty());
    EXPECT_EQ(odd.toStdString(), usual.toStdString());
}

// A subcutaneous distance typed for two layers stays in the case while the one-layer pages hide
// it: Skin Structure, subcutaneous migration, Distance to Subcutaneous Tissue 0.2; < Back, Skin
// 1-Layer, Next, a depth of blood uptake of 0.001, Next; < Back twice, Skin 2-Layer, Next: the
// distance reads 0.2, and a run takes it: its input is that of a run with 0.2 typed straight in
// on the two-layer page, not that of the default 0.05.
TEST_F(RunWindowTest, ADistanceTypedForTwoLayersComesBackAfterTheOneLayerPages)
{
    auto* distance = Ctl<QLineEdit>(QStringLiteral("txt2P2(1)"));
    const auto skinStructure = [&] {
        Click("cmdNext");
        Ctl<TabControl>(QStringLiteral("sstP"))->setCurrentIndex(2);
    };
    const auto runInput = [&] {
        Click("cmdNext");
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] != 2) {
            ADD_FAILURE() << "Next kept the pages: "
                          << Ctl<QLabel>(QStringLiteral("lblWanted"))->toolTip().toStdString();
            return QByteArray();
        }
        // The working file holds the run input while the engine reports its progress.
        QByteArray input;
        DuringRun watch([&](frmCPGRS&, int) {
            if (input.isEmpty())
                input = FileBytes(Model().TempModelFile);
        });
        Start();
        ExpectIdle();
        EXPECT_EQ(Model().LastTimeIndex, 48);
        Click("cmdBack");
        return input;
    };
    Ctl<QAbstractButton>(QStringLiteral("optM02(0)"))->click();
    skinStructure();
    Ctl<QAbstractButton>(QStringLiteral("opt2P(1)"))->click();
    ASSERT_EQ(distance->text(), "0.05");
    distance->setText(QStringLiteral("0.2"));
    Click("cmdBack");
    Ctl<QAbstractButton>(QStringLiteral("optM02(1)"))->click();
    skinStructure();
    EXPECT_FALSE(distance->isVisible());
    Ctl<QLineEdit>(QStringLiteral("txt2P(3)"))->setText(QStringLiteral("0.001"));
    Click("cmdNext");
    ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
    EXPECT_EQ(Model().SkinParams.SubcutDepth, 0.2);
    Click("cmdBack");
    Click("cmdBack");
    Ctl<QAbstractButton>(QStringLiteral("optM02(0)"))->click();
    skinStructure();
    EXPECT_TRUE(distance->isVisible());
    EXPECT_EQ(distance->text(), "0.2");
    // The one-layer depth of uptake is the two-layer skin's dermal distance: 0.001 cm lies in its
    // stratum corneum, and the dermal distance of the defaults is typed again.
    Ctl<QLineEdit>(QStringLiteral("txt2P(1)"))->setText(QStringLiteral("0.02"));
    m_form->grab().save(ShotPath(QStringLiteral("two_layer_distance_after_one_layer")));
    const QByteArray road = runInput();
    ASSERT_FALSE(road.isEmpty());
    EXPECT_EQ(Model().SkinParams.SubcutDepth, 0.2);

    distance->setText(QStringLiteral("0.05"));
    const QByteArray usual = runInput();
    distance->setText(QStringLiteral("0.2"));
    const QByteArray typed = runInput();
    EXPECT_NE(road.toStdString(), usual.toStdString());
    EXPECT_EQ(road.toStdString(), typed.toStdString());
}

// In vitro the skin lies over a sink: the default case given subcutaneous migration and then the
// in vitro condition permeates what the skin gives with the sink clearance, has no blood, and
// keeps its clearance, distance and rate in its files, so that in vivo shows them again. A whole
// skin thicker than the distance to the subcutaneous tissue it keeps is no reason to refuse it.
TEST_F(RunWindowTest, AnInVitroCaseIsItsSkinOverASinkAndKeepsItsInVivoClearance)
{
    NextToResults();
    Start();
    ExpectIdle();
    const std::vector<double> sink = Model().AmountA;
    ASSERT_EQ(sink.size(), 49u);

    const auto inVitroRun = [&](const QString& wholeSkin) {
        Click("cmdBack");
        Ctl<QAbstractButton>(QStringLiteral("opt2P2(0)"))->click();
        Ctl<QAbstractButton>(QStringLiteral("opt2P(1)"))->click();
        EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt2P2(1)"))->text(), QStringLiteral("0.05"));
        Ctl<QAbstractButton>(QStringLiteral("opt2P2(1)"))->click();
        EXPECT_TRUE(Ctl<QWidget>(QStringLiteral("fra2P2"))->isHidden());
        Ctl<QLineEdit>(QStringLiteral("txt2P(1)"))->setText(wholeSkin);
        Click("cmdNext");
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
        MessageAnswerer boxes(QMessageBox::Ok);
        Start();
        EXPECT_EQ(boxes.Texts(), QStringList()) << boxes.InformativeTexts().join(QLatin1Char(' ')).toStdString();
        ExpectIdle();
    };
    inVitroRun(QStringLiteral("0.02"));
    const ModelState& m = Model();
    ASSERT_EQ(m.LastTimeIndex, 48);
    for (std::size_t j = 0; j < sink.size(); ++j) {
        EXPECT_NEAR(m.AmountA[j], sink[j], 1e-5 * sink.back()) << j << " h";
        EXPECT_EQ(m.BloodConcA[j], 0.0) << j << " h";
    }
    EXPECT_NEAR(m.AmountA[48], 26.03, 0.01);
    for (const QString& path : {m.TempModelFile, m.TabCaseFile}) {
        SCOPED_TRACE(path.toStdString());
        ModelState back;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(back, path, dataType, false).ok);
        EXPECT_EQ(back.SkinParams.Condition, 1);
        EXPECT_EQ(back.SkinParams.Clearance, 1);
        EXPECT_EQ(back.SkinParams.SubcutDepth, 0.05);
        EXPECT_EQ(back.SkinParams.AbsorptionRate, 0.01);
        EXPECT_EQ(back.AmountA, m.AmountA);
    }
    EXPECT_EQ(FileBytes(m.TempModelFile), FileBytes(m.TabCaseFile));

    inVitroRun(QStringLiteral("0.06"));
    EXPECT_EQ(Model().LastTimeIndex, 48);
    EXPECT_GT(Model().AmountA[48], 0);

    Click("cmdBack");
    Ctl<QAbstractButton>(QStringLiteral("opt2P2(0)"))->click();
    EXPECT_FALSE(Ctl<QWidget>(QStringLiteral("fra2P2"))->isHidden());
    EXPECT_TRUE(Ctl<QAbstractButton>(QStringLiteral("opt2P(1)"))->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt2P2(1)"))->text(), QStringLiteral("0.05"));
    EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt2P2(0)"))->text(), QStringLiteral("1.00000E-02"));
    Ctl<TabControl>(QStringLiteral("sstP"))->setCurrentIndex(2);
    m_form->grab().save(ShotPath(QStringLiteral("invitro_back_in_vivo")));
}

TEST_F(RunWindowTest, TheAucOfEveryIntervalIsTheTrapezoidSumOfTheBloodCurve)
{
    NextToResults();
    Start();
    ExpectIdle();
    const ModelState& m = Model();
    ASSERT_EQ(m.LastTimeIndex, 48);
    struct Interval {
        int from, to;
    };
    for (const Interval& interval :
         {Interval{47, 48}, Interval{46, 47}, Interval{24, 25}, Interval{0, 48}, Interval{48, 40}}) {
        SCOPED_TRACE(testing::Message() << interval.from << " to " << interval.to << " h");
        Ctl<QComboBox>(QStringLiteral("cbo3S(0)"))->setCurrentIndex(interval.from);
        Ctl<QComboBox>(QStringLiteral("cbo3S(1)"))->setCurrentIndex(interval.to);
        double trapezoid = 0;
        for (int j = std::min(interval.from, interval.to) + 1; j <= std::max(interval.from, interval.to); ++j) {
            const std::size_t u = std::size_t(j);
            trapezoid += (m.TimePoints[u] - m.TimePoints[u - 1]) * (m.BloodConcA[u - 1] + m.BloodConcA[u]) / 2;
        }
        ASSERT_GT(trapezoid, 0);
        const QString cell = Ctl<GridView>(QStringLiteral("msg3S"))->TextMatrix(1, 3);
        const std::optional<double> shown = ParseLocaleDouble(cell, QLatin1Char('.'));
        ASSERT_TRUE(shown.has_value()) << cell.toStdString();
        EXPECT_NEAR(*shown, trapezoid, 1e-5 * trapezoid) << cell.toStdString();
    }
}

// A stopped run of the inputs of the results shown leaves those results: they hold their own
// output times, an output every hour, and belong to the inputs on the pages all the same.
TEST_F(RunWindowTest, StopByTheButtonOrEnterLeavesTheResultsOfTheseInputsAndASecondRunWorks)
{
    NextToResults();
    Start();
    const CaseSnapshot before = Snapshot();
    ASSERT_EQ(before.last, 48);
    // A longer run: output every minute.
    Model().CalcOptions.IntervalIndex = 5;

    const std::pair<const char*, std::function<void(frmCPGRS&)>> ways[] = {
        {"button", [](frmCPGRS& progress) { progress.cmdStop->click(); }},
        {"Enter", [](frmCPGRS& progress) { QTest::keyClick(&progress, Qt::Key_Return); }},
    };
    for (const auto& [name, press] : ways) {
        SCOPED_TRACE(name);
        bool pressed = false;
        DuringRun watch([&, &press = press](frmCPGRS& progress, int percent) {
            if (percent >= 5 && !pressed) {
                pressed = true;
                press(progress);
                EXPECT_FALSE(progress.isVisible());
                EXPECT_EQ(Model().StopFlag, 1);
            }
        });
        MessageAnswerer boxes(QMessageBox::Yes);
        Start();
        EXPECT_TRUE(pressed);
        EXPECT_LT(watch.Highest(), 100);
        EXPECT_EQ(boxes.Texts(), QStringList());
        ExpectIdle();
        ExpectResultsStay(before);
    }

    Start();
    ExpectIdle();
    EXPECT_EQ(Model().LastTimeIndex, 2880);
    EXPECT_EQ(Ctl<GridView>(QStringLiteral("msg1S"))->Rows(), 2882);
    EXPECT_EQ(Ctl<QComboBox>(QStringLiteral("cbo3S(1)"))->count(), 2881);
}

TEST_F(RunWindowTest, WhileTheEngineRunsTheCaseCommandsDoNothing)
{
    NextToResults();
    Click("cmdAdd");
    NextToResults();
    auto* tabs = Ctl<QTabBar>(QStringLiteral("tbsD"));
    ASSERT_EQ(tabs->count(), 2);
    ASSERT_EQ(tabs->currentIndex(), 1);
    const qint16 runningCase = Model().CurrentCase;
    // A dialog open before the run rests with the main window.
    m_form->ToolsOptions_Click();
    QWidget* options = frmOPTN::Instance();
    ASSERT_TRUE(options->isVisible());
    bool checked = false;
    DuringRun watch([&](frmCPGRS&, int percent) {
        if (percent != 5)
            return;
        checked = true;
        ModelState& m = Model();
        const QByteArray working = FileBytes(m.TempModelFile);
        for (const char* name : {"tbsD", "cmdBack", "cmdAdd", "cmdReset", "cmdExit", "cbo1S(0)", "cbo4S(1)", "cmdCalc",
                                 "sstD(0)", "txt0S"})
            EXPECT_FALSE(Ctl(QString::fromLatin1(name))->isEnabled()) << name;
        EXPECT_FALSE(m_form->menuBar()->isEnabled());
        EXPECT_FALSE(m_form->tlbMenu()->isEnabled());

        // Commands reached by code rest all the same.
        tabs->setCurrentIndex(0);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(m.CurrentCase, runningCase);
        m_form->cmdOpen_Click(0);
        m_form->ToolsOptions_Click();
        m_form->SaveAsCommand();
        m_form->ResetCommand();
        m_form->DeleteCaseCommand();
        EXPECT_FALSE(options->isEnabled());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != m_form.get()) {
                EXPECT_TRUE(qobject_cast<frmCPGRS*>(top) != nullptr || !top->isEnabled())
                    << top->objectName().toStdString();
            }
        }
        m_form->cmdBack_Click();
        m_form->cmdAdd_Click();
        auto* amountUnit = Ctl<QComboBox>(QStringLiteral("cbo1S(0)"));
        amountUnit->setCurrentIndex(2);
        EXPECT_EQ(m.AmountUnit, 1);
        amountUnit->setCurrentIndex(1);
        EXPECT_EQ(m.CaseStep[std::size_t(runningCase)], 2);
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_EQ(FileBytes(m.TempModelFile), working);
    });
    Start();
    EXPECT_TRUE(checked);
    ExpectIdle();
    EXPECT_EQ(Model().CurrentCase, runningCase);
    EXPECT_EQ(Model().LastTimeIndex, 48);
    for (const char* name : {"tbsD", "cmdBack", "cmdAdd", "cbo1S(0)"})
        EXPECT_TRUE(Ctl(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(options->isEnabled());
    options->close();
}

TEST_F(RunWindowTest, WithPharmacodynamicsTheEffectGridAndPreviewFollowTheRun)
{
    Ctl<QAbstractButton>(QStringLiteral("chkP(3)"))->setChecked(true);
    NextToResults();
    ASSERT_EQ(Model().ModelChoice.Pharmacodynamics, 1);
    const QImage before = Ctl<PictureBox>(QStringLiteral("picG(3)"))->Picture();
    Start();
    ExpectIdle();
    const ModelState& m = Model();
    ASSERT_EQ(m.LastTimeIndex, 48);
    auto* grid = Ctl<GridView>(QStringLiteral("msg6S"));
    ASSERT_EQ(grid->Rows(), 50);
    EXPECT_EQ(grid->TextMatrix(49, 0), QStringLiteral("48.00"));
    const std::optional<double> last = ParseLocaleDouble(grid->TextMatrix(49, grid->Cols() - 1), QLatin1Char('.'));
    ASSERT_TRUE(last.has_value());
    EXPECT_NEAR(*last, m.EffectValues[48], std::fabs(m.EffectValues[48]) * 1e-5);
    EXPECT_NE(Ctl<PictureBox>(QStringLiteral("picG(3)"))->Picture(), before);
}

TEST_F(RunWindowTest, WithMinuteOutputTheProgressWindowShowsTheStepFromTheStart)
{
    // Ten sub-steps of 6 s per output interval.
    Model().CalcOptions.IntervalIndex = 5;  // every minute
    NextToResults();
    SetCalcLength(QStringLiteral("2"));
    QStringList shown;
    DuringRun watch([&](frmCPGRS& progress, int) { shown.append(progress.lblC->text()); });
    Start();
    ExpectIdle();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, QStringList(shown.size(), TimeStepText(6, QLatin1Char('.'))));
}

TEST_F(RunWindowTest, TooManyOutputTimesAreACalculationErrorAndTheProgramGoesOn)
{
    NextToResults();
    const CaseSnapshot notRun = Snapshot();
    Start();
    const CaseSnapshot before = Snapshot();
    Model().CalcOptions.IntervalIndex = 5;  // every minute
    SetCalcLength(QStringLiteral("547"));
    {
        MessageAnswerer boxes(QMessageBox::Yes);
        Start();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("Calculation Error!")});
        EXPECT_TRUE(boxes.InformativeTexts()[0].contains(QStringLiteral("32820")))
            << boxes.InformativeTexts()[0].toStdString();
        EXPECT_EQ(boxes.Icons()[0], QMessageBox::Critical);
    }
    ExpectIdle();
    ExpectNotYetRun(notRun, before);

    SetCalcLength(QStringLiteral("546"));
    Start();
    ExpectIdle();
    EXPECT_EQ(Model().LastTimeIndex, 32760);
    auto* grid = Ctl<GridView>(QStringLiteral("msg1S"));
    ASSERT_EQ(grid->Rows(), 32762);
    EXPECT_EQ(grid->TextMatrix(32761, 0), QStringLiteral("546.00"));
}

// A case run for 96 h, then set to 9999 h at an output every minute, which the program
// refuses (more output times than a run can hold): "Calculation Error!", and the result pages
// show no results rather than the 96 h ones beside the 9999 h of the parameter list, as for a
// case not yet run; the working file holds the inputs on the pages and no results.
TEST_F(RunWindowTest, AFailedRunLeavesNoResultsOfTheRunBeforeOnThePages)
{
    NextToResults();
    const CaseSnapshot notRun = Snapshot();
    SetCalcLength(QStringLiteral("96"));
    Start();
    ExpectIdle();
    ASSERT_EQ(Model().LastTimeIndex, 96);
    const CaseSnapshot before = Snapshot();
    Model().CalcOptions.IntervalIndex = 5;  // every minute
    SetCalcLength(QStringLiteral("9999"));
    {
        MessageAnswerer boxes(QMessageBox::Yes);
        Start();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("Calculation Error!")});
    }
    ExpectIdle();
    ExpectNotYetRun(notRun, before);
    EXPECT_EQ(Model().Schedule.CalcLength, 9999);
    const QStringList parameters = [&] {
        QStringList texts;
        auto* list = Ctl<GridView>(QStringLiteral("msg0S"));
        for (int row = 0; row < list->Rows(); ++row)
            for (int col = 0; col < list->Cols(); ++col)
                texts.append(list->TextMatrix(row, col));
        return texts;
    }();
    const qsizetype length = parameters.indexOf(QStringLiteral("Duration for Medication (Calculation Length) [h]"));
    ASSERT_GE(length, 0);
    EXPECT_EQ(parameters.value(length + 1), QStringLiteral("9999"));
    for (int page : {0, 1, 2, 3, 4, 5}) {
        TurnTo(page);
        EXPECT_TRUE(m_form->grab().save(ShotPath(QStringLiteral("failed_run_page%1").arg(page))));
    }
}

// Results belong to the inputs they were computed from. After a run, an input the run used
// changed on the way Back and Next again (the calculation length, the surface concentration on
// page 3, binding ticked at step 0) leaves the case as one not yet run: on the result pages,
// in the working file and in the case file saved at step 1, which holds the new inputs. A look
// at the pages and a new case comment, which no result depends on, keep the results on the
// pages and in the files.
TEST_F(RunWindowTest, InputsChangedAfterARunLeaveNoResultsOfItAndALookKeepsThem)
{
    NextToResults();
    const CaseSnapshot notRun = Snapshot();
    SetCalcLength(QStringLiteral("6"));
    Start();
    ExpectIdle();
    CaseSnapshot run = Snapshot();
    ASSERT_EQ(run.last, 6);
    const auto back = [this] { Click("cmdBack"); };
    const auto type = [this](const char* box, const QString& text) {
        Ctl<QLineEdit>(QString::fromLatin1(box))->setText(text);
    };
    struct Row {
        const char* what;
        std::function<void()> edit;  // from the result pages to the parameter pages
        bool kept;
    };
    const Row rows[] = {
        {"a look at the pages", back, true},
        {"the case comment",
         [&] {
             back();
             back();
             type("txtM", QStringLiteral("another comment"));
             Click("cmdNext");
         },
         true},
        {"the calculation length",
         [&] {
             back();
             type("txt0P", QStringLiteral("5"));
         },
         false},
        {"the surface concentration",
         [&] {
             back();
             Ctl<TabControl>(QStringLiteral("sstP"))->setCurrentIndex(3);
             type("txt3P(4)", QStringLiteral("5.00000E+02"));
         },
         false},
        {"binding taken into use",
         [&] {
             back();
             back();
             Ctl<QAbstractButton>(QStringLiteral("chkP(0)"))->setChecked(true);
             Click("cmdNext");
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.edit();
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 1);
        // Saved from the parameter pages: the case file holds the inputs on the pages and, only
        // while they are the run's, its results.
        QString message;
        ASSERT_TRUE(m_form->SaveCurrentCase(message)) << message.toStdString();
        ModelState saved;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(saved, Model().TabCaseFile, dataType, false).ok);
        EXPECT_EQ(saved.Schedule.CalcLength, Model().Schedule.CalcLength);
        EXPECT_EQ(saved.SkinParams.SurfaceConc, Model().SkinParams.SurfaceConc);
        EXPECT_EQ(saved.LastTimeIndex, r.kept ? run.last : 0);
        EXPECT_EQ(saved.AmountA, r.kept ? run.amounts : std::vector<double>{0.0});

        Click("cmdNext");
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
        const CaseSnapshot shown = Snapshot();
        const CaseSnapshot& expected = r.kept ? run : notRun;
        EXPECT_EQ(shown.last, r.kept ? run.last : 0);
        EXPECT_EQ(shown.amounts, r.kept ? run.amounts : std::vector<double>{0.0});
        EXPECT_EQ(shown.gridTimes, expected.gridTimes);
        EXPECT_EQ(shown.peakCells, expected.peakCells);
        EXPECT_EQ(shown.aucTimes, expected.aucTimes);
        ModelState working;
        ASSERT_TRUE(ReadModelFile(working, Model().TempModelFile, dataType, false).ok);
        EXPECT_EQ(working.LastTimeIndex, shown.last);
        EXPECT_EQ(working.Schedule.CalcLength, Model().Schedule.CalcLength);
        if (!r.kept) {
            for (int page : {1, 3}) {
                TurnTo(page);
                EXPECT_TRUE(m_form->grab().save(ShotPath(QStringLiteral("changed_inputs_page%1").arg(page))));
            }
            TurnTo(0);
            Start();
            ExpectIdle();
            run = Snapshot();
            ASSERT_GT(run.last, 0);
        }
    }
}

// Results outlive a change of the output interval and mesh in Tools > Options: the case, its
// file and a case read from that file keep the interval and mesh the results were computed
// on, every output time a whole interval after the one before, every profile the mesh's
// nodes. The next run takes the options' own.
TEST_F(RunWindowTest, ResultsKeptAcrossAnOptionsChangeKeepTheIntervalAndMeshTheyWereMadeOn)
{
    NextToResults();
    SetCalcLength(QStringLiteral("6"));
    const auto expectSaved = [this](double interval, qint16 mesh, qint16 last) {
        QString message;
        ASSERT_TRUE(m_form->SaveCurrentCase(message)) << message.toStdString();
        ModelState saved;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(saved, Model().TabCaseFile, dataType, false).ok);
        EXPECT_EQ(saved.OutputInterval, interval);
        EXPECT_EQ(saved.MeshCount, mesh);
        ASSERT_EQ(saved.LastTimeIndex, last);
        ASSERT_EQ(saved.TimePoints.size(), std::size_t(last) + 1);
        // The engine writes the times in hours to six significant digits.
        for (std::size_t j = 0; j <= std::size_t(last); ++j) {
            const double hours = double(j) * interval / 3600;
            EXPECT_NEAR(saved.TimePoints[j], hours, 5e-6 * hours) << j;
        }
        EXPECT_EQ(saved.SkinProfileA.Extent0(), std::size_t(mesh) + 3);
        EXPECT_EQ(saved.SkinProfileA.Extent1(), std::size_t(last) + 1);
    };
    const auto setOptions = [this](int interval, int mesh) {
        m_form->ToolsOptions_Click();
        frmOPTN* options = frmOPTN::Instance();
        ASSERT_NE(options, nullptr);
        options->cboOpt[0]->setCurrentIndex(interval);
        options->cboOpt[1]->setCurrentIndex(mesh);
        options->cmdOK->click();
        QApplication::processEvents();
    };
    // The options go back to the settings file's for the tests after this one.
    const struct RestoreOptions {
        QString path;
        QByteArray bytes;
        bool existed;
        ~RestoreOptions()
        {
            QFile file(path);
            if (!existed)
                file.remove();
            else if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    } restore{Model().SettingsFilePath, FileBytes(Model().SettingsFilePath), QFile::exists(Model().SettingsFilePath)};
    setOptions(0, 1);  // every hour, mesh 20
    Start();
    ExpectIdle();
    ASSERT_EQ(Model().LastTimeIndex, 6);
    expectSaved(3600, 20, 6);

    setOptions(3, 3);  // every 10 minutes, mesh 50
    EXPECT_EQ(Model().LastTimeIndex, 6);
    EXPECT_EQ(Model().OutputInterval, 3600);
    EXPECT_EQ(Model().MeshCount, 20);
    expectSaved(3600, 20, 6);

    Start();
    ExpectIdle();
    ASSERT_EQ(Model().LastTimeIndex, 36);
    EXPECT_EQ(Model().OutputInterval, 600);
    EXPECT_EQ(Model().MeshCount, 50);
    expectSaved(600, 50, 36);
}

// An engine that fails is a calculation error. The run was of the inputs of the results shown:
// they stay.
TEST_F(RunWindowTest, AnEngineThatCannotBeBoundOrGivesNoResultsIsACalculationError)
{
    NextToResults();
    Start();
    const CaseSnapshot before = Snapshot();
    struct Row {
        QString library;
        QString named;
    };
    const Row rows[] = {
        {Model().AppFolder + QStringLiteral("no-such-engine.so"), QStringLiteral("no-such-engine.so")},
        {QStringLiteral(WITHOUT_EXPORTS_LIBRARY), QStringLiteral("dllCALC")},
        {QStringLiteral(APPENDS_NOTHING_LIBRARY), QStringLiteral("gave no results")},
        // The engine's own words on the cause: in the one report, not in a box of their own.
        {QStringLiteral(REPORTS_CAUSE_LIBRARY), QStringLiteral("drug B in the stratum corneum became negative")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named.toStdString());
        EngineLibrary::SetLibraryPath(row.library);
        MessageAnswerer boxes(QMessageBox::Yes);
        Start();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("Calculation Error!")});
        EXPECT_TRUE(boxes.InformativeTexts()[0].contains(row.named)) << boxes.InformativeTexts()[0].toStdString();
        ExpectIdle();
        ExpectResultsStay(before);
    }
    EngineLibrary::SetLibraryPath(QString());
    Start();
    ExpectIdle();
    EXPECT_EQ(Model().LastTimeIndex, 48);
}

TEST_F(RunWindowTest, ClosingTheMainWindowStopsTheRunAndThenCloses)
{
    NextToResults();
    // The program's shut-down empties the model state; the next test needs the folder again.
    struct KeepFolder {
        QString folder = Model().AppFolder;
        ~KeepFolder() { Model().AppFolder = folder; }
    } keep;
    const QString work = Model().TempFolder;
    bool closing = false;
    DuringRun watch([&](frmCPGRS& progress, int percent) {
        if (percent >= 5 && !closing) {
            closing = true;
            m_form->close();
            // The run ends first: the window and its working folder are still there.
            EXPECT_TRUE(m_form->isVisible());
            EXPECT_FALSE(progress.isVisible());
            EXPECT_TRUE(QDir(work).exists());
        }
    });
    MessageAnswerer boxes(QMessageBox::Yes);  // answers a question about unsaved cases, should one be asked
    Start();
    EXPECT_TRUE(closing);
    EXPECT_LT(watch.Highest(), 100);
    EXPECT_FALSE(SimulationRunning());
    ASSERT_EVENTUALLY(!m_form->isVisible());
    EXPECT_FALSE(QDir(work).exists());
}

}  // namespace
