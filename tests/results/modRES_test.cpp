// The result pages of the main window after real engine runs: the parameter list, the
// time-course, Tmax/Cmax/AUC, effect and distribution grids, their units and print copies,
// the graph choice lists, and the AUC of the pharmacokinetic data page.
#include "ResultWindowFixture.h"

#include "../app/CaseFixture.h"

#include "FrameWidgets.h"
#include "modRES.h"
#include "resulttables.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <algorithm>

namespace {

// Text that does not parse as a number gives 0, so a blank cell reads as zero.
double Number(const QString& text) { return text.toDouble(); }

// The engine writes six significant digits and the grids show six.
void ExpectShown(const QString& text, double value)
{
    // Six significant digits round to within 5e-6 of the value, so 2e-5 leaves room; the 1e-300
    // makes a zero value demand a shown zero.
    EXPECT_NEAR(Number(text), value, std::fabs(value) * 2e-5 + 1e-300) << text.toStdString();
}

// The trapezoid integral of `values` over `times` between output times `from` and `to`.
double Trapezoid(const std::vector<double>& times, const std::vector<double>& values, int from, int to)
{
    double sum = 0;
    // The sum runs from the smaller index to the larger, so (40, 30) equals (30, 40); with times
    // {0, 1, 2} and values {0, 2, 4}, 0 to 2 gives 1 + 3 = 4.
    for (int i = std::min(from, to); i < std::max(from, to); ++i)
        sum += 0.5 * (values[i] + values[i + 1]) * (times[i + 1] - times[i]);
    return sum;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, so a comparison of two failed reads still
    // holds.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Metabolism to drugs B and C by first-order steps and the effect-compartment model.
void MetabolitesAndEffect(ModelState& m)
{
    m.ModelChoice.Metabolism = 1;
    m.MetabolismParams.Kinetics = 1;
    m.MetabolismParams.RateAB = 1e-4;
    m.MetabolismParams.RateBC = 5e-5;
    m.MetabolismParams.HasDrugC = 1;
    // Pharmacodynamics on with PkPdModel 1 is the effect-compartment case that gives the effect
    // grid and the three x-axis entries checked below.
    m.ModelChoice.Pharmacodynamics = 1;
    m.PdParams.PkPdModel = 1;
    m.PdParams.Equation = 2;
    m.PdParams.K1e = 1e-4;
    m.PdParams.Ke0 = 2e-4;
    m.PdParams.EC50 = 1e-3;
}

class ResultPagesTest : public ResultWindowTest {};

TEST_F(ResultPagesTest, TheDefaultRunFillsTheListAndTheTimeCourse)
{
    // LastTimeIndex is trunc(CalcLength · 3600 / OutputInterval), and the default case yields 48
    // output steps.
    RunSimulation();
    ShowResults();
    const ModelState& m = Model();
    const int last = m.LastTimeIndex;
    ASSERT_EQ(last, 48);

    auto* list = Ctl<GridView>(QStringLiteral("msg0S"));
    // One heading row and 24 parameter lines for the default two-layer case.
    EXPECT_EQ(list->Rows(), 25);
    EXPECT_EQ(list->TextMatrix(0, 1), QStringLiteral("Values and Settings"));
    EXPECT_EQ(list->TextMatrix(1, 1), QStringLiteral("Skin 2-Layer Model"));
    EXPECT_EQ(list->TextMatrix(24, 0), QStringLiteral("Transfer Rate Constant, k31 [1/s]"));
    EXPECT_EQ(list->ColWidth(0), 6600);
    EXPECT_EQ(list->ColWidth(1), 3000);
    EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt0S"))->text(), m.CaseComment);

    auto* grid = Ctl<GridView>(QStringLiteral("msg1S"));
    ASSERT_EQ(grid->Cols(), 3);
    // A heading row and one row per output time 0 to last, so last + 2 rows; row i + 1 holds time
    // index i.
    ASSERT_EQ(grid->Rows(), last + 2);
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("Time [h]"));
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Q [mcg/cm2]"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Cp [mcg/mL]"));
    EXPECT_EQ(grid->ColWidth(0), 840);
    EXPECT_EQ(grid->ColWidth(2), 1560);
    for (int i = 0; i <= last; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid->TextMatrix(i + 1, 0), QString::number(m.TimePoints[i], 'f', 2));
        ExpectShown(grid->TextMatrix(i + 1, 1), m.AmountA[i]);
        ExpectShown(grid->TextMatrix(i + 1, 2), m.BloodConcA[i]);
    }
    // A positive amount at the end shows the run moved drug through the skin rather than leaving
    // every value at zero.
    EXPECT_GT(m.AmountA[last], 0);
}

TEST_F(ResultPagesTest, AUnitChangeRescalesStaysWithTheCaseAndReachesThePrintCopy)
{
    RunSimulation();
    ShowResults();
    ModelState& m = Model();
    auto* grid = Ctl<GridView>(QStringLiteral("msg1S"));
    // Kept to show that the amount unit leaves the blood concentration column as it was.
    const QString cpBefore = grid->TextMatrix(20, 2);

    // Entry 2 of the amount list is ng/cm2, so every amount reads 1000 times its stored mcg value;
    // every seventh time is checked.
    Ctl<QComboBox>(QStringLiteral("cbo1S(0)"))->setCurrentIndex(2);
    EXPECT_EQ(m.AmountUnit, 2);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Q [ng/cm2]"));
    for (int i = 1; i <= m.LastTimeIndex; i += 7)
        ExpectShown(grid->TextMatrix(i + 1, 1), m.AmountA[i] * 1e3);
    EXPECT_EQ(grid->TextMatrix(20, 2), cpBefore);

    // A fresh state read from the working file shows that the list change was written to the file
    // along with the unchanged results.
    ModelState back;
    qint16 dataType = -1;
    ASSERT_TRUE(ReadModelFile(back, m.TempModelFile, dataType, false).ok);
    EXPECT_EQ(back.AmountUnit, 2);
    EXPECT_EQ(back.AmountA, m.AmountA);  // the results stay in the working file

    // The print copy is indexed (column, row), the grid turned over: its second extent is the
    // grid's last + 2 rows, and column 3 stays empty without metabolites.
    WriteSimulationPrintCopies(m, MainWindow()->DistributionDrug);
    ASSERT_EQ(m.ResultTextTable.Extent1(), std::size_t(m.LastTimeIndex) + 2);
    for (int row = 0; row < grid->Rows(); ++row) {
        EXPECT_EQ(m.ResultTextTable(0, row), grid->TextMatrix(row, 0));
        EXPECT_EQ(m.ResultTextTable(1, row), grid->TextMatrix(row, 1));
        EXPECT_EQ(m.ResultTextTable(2, row), grid->TextMatrix(row, 2));
        EXPECT_TRUE(m.ResultTextTable(3, row).isEmpty());
    }

    // While no case is shown the lists store nothing and write nothing.
    const QByteArray file = FileBytes(m.TempModelFile);
    // CaseShown 0 means no case is on the pages, so the list's handler must leave the unit, the
    // heading and the file bytes untouched.
    m_form->CaseShown = 0;
    Ctl<QComboBox>(QStringLiteral("cbo1S(0)"))->setCurrentIndex(0);
    EXPECT_EQ(m.AmountUnit, 2);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Q [ng/cm2]"));
    EXPECT_EQ(FileBytes(m.TempModelFile), file);
}

TEST_F(ResultPagesTest, AUnitThatCannotBeSavedIsReported)
{
    RunSimulation();
    ShowResults();
    // A working file inside a folder that does not exist makes the save fail; the answerer closes
    // the single message box that reports it with Ok.
    Model().TempModelFile = Model().TempFolder + QStringLiteral("/no such folder/pmsdtemp.txt");
    MessageAnswerer answerer(QMessageBox::Ok);
    Ctl<QComboBox>(QStringLiteral("cbo1S(1)"))->setCurrentIndex(0);
    ASSERT_EQ(answerer.Texts().size(), 1);
    // The failed save is only reported: the unit is still stored and the heading already reads
    // mg/mL.
    EXPECT_EQ(Model().BloodConcUnit, 0);
    EXPECT_EQ(Ctl<GridView>(QStringLiteral("msg1S"))->TextMatrix(0, 2), QStringLiteral("Cp [mg/mL]"));
}

TEST_F(ResultPagesTest, TmaxCmaxAndTheRangeAucComeFromTheBloodCurve)
{
    RunSimulation();
    ShowResults();
    ModelState& m = Model();
    const int last = m.LastTimeIndex;
    auto* grid = Ctl<GridView>(QStringLiteral("msg3S"));
    // A heading row plus one row per drug; the default case has drug A alone, the metabolite run
    // below has four rows.
    ASSERT_EQ(grid->Rows(), 2);
    ASSERT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Drug A"));
    EXPECT_EQ(grid->TextMatrix(0, 3), QStringLiteral("AUC [(mcg/mL)*h]"));

    // max_element gives the first of equal maxima, so Tmax is the earliest time the peak is
    // reached.
    const auto peak = std::max_element(m.BloodConcA.begin(), m.BloodConcA.end());
    const std::size_t at = std::size_t(peak - m.BloodConcA.begin());
    EXPECT_EQ(grid->TextMatrix(1, 1), QString::number(m.TimePoints[at], 'f', 2));
    ExpectShown(grid->TextMatrix(1, 2), *peak);

    // The whole run after set-up, then a chosen range, then a start after the end.
    const auto auc = [&] { return Number(grid->TextMatrix(1, 3)); };
    // With no range chosen, the AUC spans the whole run, 0 to last, within a relative 1e-4 of the
    // trapezoid sum.
    EXPECT_NEAR(auc(), Trapezoid(m.TimePoints, m.BloodConcA, 0, last),
                Trapezoid(m.TimePoints, m.BloodConcA, 0, last) * 1e-4);
    auto* from = Ctl<QComboBox>(QStringLiteral("cbo3S(0)"));
    auto* to = Ctl<QComboBox>(QStringLiteral("cbo3S(1)"));
    // The from-list holds one entry per output time, and the to-list starts at the last one,
    // 48.00.
    EXPECT_EQ(from->count(), last + 1);
    EXPECT_EQ(to->currentIndex(), last);
    EXPECT_EQ(to->currentText(), QStringLiteral("48.00"));
    from->setCurrentIndex(10);
    to->setCurrentIndex(30);
    const double range = Trapezoid(m.TimePoints, m.BloodConcA, 10, 30);
    EXPECT_NEAR(auc(), range, range * 1e-4);
    // From 40 after To 30 gives the integral between 30 and 40, the same as the ordered range.
    from->setCurrentIndex(40);
    const double reversed = Trapezoid(m.TimePoints, m.BloodConcA, 30, 40);
    EXPECT_NEAR(auc(), reversed, reversed * 1e-4);

    // Another blood unit scales Cmax and AUC, not Tmax.
    const QString tmax = grid->TextMatrix(1, 1);
    // Entry 2 of the blood list is ng/mL: Cmax and the AUC scale by 1000, Tmax stays, and the time
    // course's row 11, time index 10, scales too.
    Ctl<QComboBox>(QStringLiteral("cbo1S(1)"))->setCurrentIndex(2);
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Cmax [ng/mL]"));
    EXPECT_EQ(grid->TextMatrix(1, 1), tmax);
    ExpectShown(grid->TextMatrix(1, 2), *peak * 1e3);
    EXPECT_NEAR(auc(), reversed * 1e3, reversed * 1e3 * 1e-4);
    ExpectShown(Ctl<GridView>(QStringLiteral("msg1S"))->TextMatrix(11, 2), m.BloodConcA[10] * 1e3);
}

TEST_F(ResultPagesTest, MetabolitesAndTheEffectCompartmentFillEveryColumn)
{
    RunSimulation(MetabolitesAndEffect);
    ShowResults();
    ModelState& m = Model();
    const int last = m.LastTimeIndex;

    auto* grid = Ctl<GridView>(QStringLiteral("msg1S"));
    // Seven columns: time, then Q and Cp for each of drugs A, B and C, so column 3 is drug B's
    // amount and column 6 drug C's blood concentration.
    ASSERT_EQ(grid->Cols(), 7);
    EXPECT_EQ(grid->TextMatrix(0, 6), QStringLiteral("Cp(C) [mcg/mL]"));
    for (int i = 0; i <= last; i += 6) {
        SCOPED_TRACE(i);
        ExpectShown(grid->TextMatrix(i + 1, 3), m.AmountB[i]);
        ExpectShown(grid->TextMatrix(i + 1, 6), m.BloodConcC[i]);
    }
    EXPECT_GT(m.AmountC[last], 0);

    auto* effect = Ctl<GridView>(QStringLiteral("msg6S"));
    // Time, Cp, Ce and the effect in percent; every sixth time is compared with the stored
    // effect-site values.
    ASSERT_EQ(effect->Cols(), 4);
    EXPECT_EQ(effect->TextMatrix(0, 2), QStringLiteral("Ce [mcg/mL]"));
    EXPECT_EQ(effect->TextMatrix(0, 3), QStringLiteral("Effect [%]"));
    for (int i = 0; i <= last; i += 6) {
        ExpectShown(effect->TextMatrix(i + 1, 2), m.EffectSiteConc[i]);
        ExpectShown(effect->TextMatrix(i + 1, 3), m.EffectValues[i]);
    }
    WriteSimulationPrintCopies(m, MainWindow()->DistributionDrug);
    // The print copy carries nine columns with the effect last, each filled on the first time row.
    for (int column = 0; column < 9; ++column)
        EXPECT_FALSE(m.ResultTextTable(column, 1).isEmpty()) << column;
    EXPECT_EQ(m.ResultTextTable(8, 0), QStringLiteral("Effect [%]"));

    // A heading row plus Tmax rows for drugs A, B and C.
    EXPECT_EQ(Ctl<GridView>(QStringLiteral("msg3S"))->Rows(), 4);
    auto* xAxis = Ctl<QComboBox>(QStringLiteral("cbo7S(0)"));
    EXPECT_EQ(xAxis->count(), 3);
    EXPECT_EQ(Ctl<QComboBox>(QStringLiteral("cbo7S(1)"))->count(), 2);
    ConnectResultPageControls();  // the set-up again: the handlers stay connected once
    const auto* effectPreview = Ctl<PictureBox>(QStringLiteral("picG(3)"));
    const qint64 drawn = effectPreview->Picture().cacheKey();
    // Entry 2 of the x list is the effect-site concentration; the cache key changes only when the
    // preview's picture is replaced.
    xAxis->setCurrentIndex(2);
    EXPECT_EQ(m.PdGraphXChoice, 2);
    EXPECT_NE(effectPreview->Picture().cacheKey(), drawn);  // the preview was drawn anew
}

TEST_F(ResultPagesTest, TheDistributionTableFollowsItsListsAndTheReplaceButton)
{
    RunSimulation(MetabolitesAndEffect);
    ShowResults();
    ModelState& m = Model();
    const int last = m.LastTimeIndex;
    auto* grid = Ctl<GridView>(QStringLiteral("msg4S"));
    auto* drugs = Ctl<QComboBox>(QStringLiteral("cbo4S(0)"));
    ASSERT_EQ(drugs->count(), 3);
    EXPECT_EQ(drugs->currentIndex(), 0);
    ASSERT_EQ(grid->Rows(), 23);
    // 23 rows are the heading plus 11 stratum corneum and 11 viable skin nodes; the columns are
    // the layer, the depth and one per time 0 to last.
    ASSERT_EQ(grid->Cols(), last + 3);
    EXPECT_EQ(m.DistributionLastLine, 22);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->ColWidth(0), 600);
    EXPECT_EQ(grid->ColWidth(1), 1680);
    EXPECT_EQ(grid->ColWidth(5), 1440);

    drugs->setCurrentIndex(1);
    EXPECT_EQ(m_form->DistributionDrug, 1);
    for (int node : {0, 5, 10})
        for (int time : {1, 24, last})
            ExpectShown(grid->TextMatrix(1 + node, 2 + time), m.SkinProfileB(node, time));
    ExpectShown(grid->TextMatrix(12 + 10, 2 + last), m.ViableProfileB(10, last));

    // After a run the table shows the drug the list shows.
    ShowDistributionTableAfterRun();
    EXPECT_EQ(drugs->currentIndex(), 1);
    EXPECT_EQ(ResultTables().Distribution.Drug(), 1);

    const auto* profilePreview = Ctl<PictureBox>(QStringLiteral("picG(2)"));
    const qint64 drawn = profilePreview->Picture().cacheKey();
    // Entry 2 of the depth list is mcm; entry 1 of the concentration list divides each value by
    // 1000, and only that change redraws the profile preview.
    Ctl<QComboBox>(QStringLiteral("cbo4S(1)"))->setCurrentIndex(2);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("x [mcm]/Time [h]"));
    EXPECT_EQ(profilePreview->Picture().cacheKey(), drawn);  // the depth unit does not redraw the preview
    Ctl<QComboBox>(QStringLiteral("cbo4S(2)"))->setCurrentIndex(1);
    EXPECT_NE(profilePreview->Picture().cacheKey(), drawn);
    ExpectShown(grid->TextMatrix(6, 2 + last), m.SkinProfileB(5, last) * 1e-3);

    // The button swaps the orientation: times become rows, last + 3 of them, lines become 23
    // columns, a heading row is fixed and the axis caption moves to row 1.
    Ctl<QPushButton>(QStringLiteral("cmd4S"))->click();
    EXPECT_EQ(m.DistributionTransposed, 1);
    EXPECT_EQ(grid->Rows(), last + 3);
    EXPECT_EQ(grid->Cols(), 23);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("S.C."));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Time [h]/x [mcm]"));
    EXPECT_EQ(grid->ColWidth(0), 1680);
    EXPECT_EQ(grid->ColWidth(4), 1320);
    ExpectShown(grid->TextMatrix(2 + last, 6), m.SkinProfileB(5, last) * 1e-3);
    WriteSimulationPrintCopies(m, MainWindow()->DistributionDrug);
    const Array2D<QString>& copy = m.DistributionTextTable;
    // The copy is one larger than the grid in each extent; every fifth row is compared cell by
    // cell.
    ASSERT_EQ(copy.Extent0(), std::size_t(grid->Rows()) + 1);
    ASSERT_EQ(copy.Extent1(), std::size_t(grid->Cols()) + 1);
    for (int r = 0; r < grid->Rows(); r += 5)
        for (int c = 0; c < grid->Cols(); ++c)
            EXPECT_EQ(copy(r, c), grid->TextMatrix(r, c));

    // Turning back restores the 23 lines but keeps the chosen drug and both units.
    Ctl<QPushButton>(QStringLiteral("cmd4S"))->click();
    EXPECT_EQ(m.DistributionTransposed, 0);
    EXPECT_EQ(drugs->currentIndex(), 1);
    EXPECT_EQ(grid->Rows(), 23);
    EXPECT_EQ(m.DepthUnit, 2);
    EXPECT_EQ(m.SkinConcUnit, 1);
}

TEST_F(ResultPagesTest, TheDistributionGraphListsStoreTheirChoices)
{
    // Formulation 1 with the default two-layer skin is model type 2, which lists the matrix with
    // both skin layers in five entries.
    RunSimulation([](ModelState& m) {
        m.ModelChoice.Formulation = 1;
        m.ModelChoice.Metabolism = 1;
        m.MetabolismParams.Kinetics = 1;
        m.MetabolismParams.RateAB = 1e-4;
    });
    // A stored layer choice of 3 is set back to 0 when the result step fills the list, as the
    // check below shows.
    Model().ProfileLayerChoice = 3;
    ShowResults();
    ModelState& m = Model();
    auto* layers = Ctl<QComboBox>(QStringLiteral("cbo5S(0)"));
    ASSERT_EQ(layers->count(), 5);
    EXPECT_EQ(layers->itemText(2), QStringLiteral("Matrix"));
    EXPECT_EQ(Ctl<QComboBox>(QStringLiteral("cbo5S(1)"))->count(), 2);
    EXPECT_EQ(m.ProfileLayerChoice, 0);
    // Entry 4 is the viable skin alone: the preview takes layout 8 and the y axis the viable
    // maximum of drug A, then of drug B after the drug list changes.
    layers->setCurrentIndex(4);
    EXPECT_EQ(m.ProfileLayerChoice, 4);
    // The preview shows the viable skin alone and the skin profile graph takes its maximum.
    EXPECT_EQ(m.SkinProfileLayout, 8);
    EXPECT_EQ(m.GraphYAxis[2].AxisMax, m.ResultMaxima.ViableConcA);
    Ctl<QComboBox>(QStringLiteral("cbo5S(1)"))->setCurrentIndex(1);
    EXPECT_EQ(m.ProfileDrugChoice, 1);
    EXPECT_EQ(m.GraphYAxis[2].AxisMax, m.ResultMaxima.ViableConcB);
    // The matrix block of drug A: nodes from 0 to the matrix thickness.
    auto* grid = Ctl<GridView>(QStringLiteral("msg4S"));
    EXPECT_EQ(grid->Rows(), 34);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Matrix"));
    EXPECT_EQ(grid->TextMatrix(11, 1), QStringLiteral("0.00500"));
}

// A copy of the whole distribution table (Ctrl+A, Ctrl+C) is the table the screen shows, the
// layer of each line included: of the two lines at the stratum corneum's thickness, one is the
// stratum corneum's last node and the other the viable skin's first. Transposed, the layers
// head the columns.
TEST_F(ResultPagesTest, ACopyOfTheDistributionTableNamesTheLayerOfEachLine)
{
    RunSimulation();
    ShowResults();
    // Tab 4 holds the distribution table; the window must be active so the key clicks reach the
    // grid.
    TurnTo(4);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    auto* grid = Ctl<GridView>(QStringLiteral("msg4S"));
    // The screen's table as rows of cells, the layer heading included.
    const auto shown = [grid] {
        QList<QStringList> rows;
        for (int r = 0; r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->Cols(); ++c)
                cells << grid->TextMatrix(r, c);
            rows << cells;
        }
        return rows;
    };
    const auto copied = [&] {
        QApplication::clipboard()->clear();
        // The grid needs focus for Ctrl+A to select every cell and Ctrl+C to copy them.
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QList<QStringList> rows;
        // The clipboard text is split into lines by newline and cells by tab, to compare with the
        // shown rows.
        for (const QString& line : QApplication::clipboard()->text().split(u'\n'))
            rows << line.split(u'\t');
        return rows;
    };
    struct Row {
        const char* orientation;
        bool transposed;
    };
    const Row rows[] = {{"normal", false}, {"transposed", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.orientation);
        // The button toggles, so it is clicked only when the orientation differs from the row's,
        // whatever the previous pass left.
        if ((Model().DistributionTransposed == 1) != r.transposed)
            Ctl<QPushButton>(QStringLiteral("cmd4S"))->click();
        const QList<QStringList> table = shown();
        // Transposed, rows are the heading, the caption row and one per time: last + 3; normal, 23
        // lines.
        ASSERT_EQ(table.size(), r.transposed ? Model().LastTimeIndex + 3 : 23);
        EXPECT_EQ(copied(), table);
        // Line 11 is the stratum corneum's last node, line 12 the viable skin's first, both at
        // the thickness of the stratum corneum.
        const auto cell = [&](int line, int column) {
            // Swaps the indices when transposed, so line and column keep their meaning in both
            // orientations.
            return r.transposed ? table[column][line] : table[line][column];
        };
        EXPECT_EQ(cell(11, 0), QStringLiteral("S.C."));
        EXPECT_EQ(cell(12, 0), QStringLiteral("V.S."));
        EXPECT_EQ(cell(11, 1), cell(12, 1));
    }
    EXPECT_TRUE(m_form->grab().save(ShotPath(QStringLiteral("result4_distribution_copied"))));
}

// The list on the first result page of an indirect-response run names the baseline the
// effect starts from; rendered with the end of the list in view.
TEST_F(ResultPagesTest, TheIndirectResponseListShowsItsBaseline)
{
    // PkPdModel 2 with a baseline E0 of 80 and production and loss rate constants; the list must
    // name that baseline.
    RunSimulation([](ModelState& m) {
        m.ModelChoice.Pharmacodynamics = 1;
        m.PdParams.PkPdModel = 2;
        m.PdParams.Equation = 0;
        m.PdParams.E0 = 80;
        m.PdParams.Kin = 8e-3;
        m.PdParams.Kout = 1e-4;
        m.PdParams.IC50 = 1e-3;
    });
    ShowResults();
    TurnTo(0);
    auto* grid = Ctl<GridView>(QStringLiteral("msg0S"));
    int baseline = -1;
    // The baseline line is searched for rather than taken at a fixed row, since the list length
    // depends on the model.
    for (int row = 1; row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, 0) == QStringLiteral("Baseline; E0 [(Effect)] or I [-]"))
            baseline = row;
    }
    ASSERT_GT(baseline, 0);
    EXPECT_EQ(grid->TextMatrix(baseline, 1), QStringLiteral("80"));
    EXPECT_EQ(grid->TextMatrix(baseline + 1, 0),
              QStringLiteral("Zero-Order Rate Constant for Effect Production, k(in) [1/s]"));
    // Scrolled to the end so the picture shows the rate constant lines below the baseline.
    grid->scrollToBottom();
    EXPECT_TRUE(m_form->grab().save(ShotPath(QStringLiteral("result0_list_indirect_response"))));
}

TEST_F(ResultPagesTest, TheResultPagesLookRight)
{
    RunSimulation(MetabolitesAndEffect);
    ShowResults();
    // Empty names mark tabs 2, 5 and 7, which are not captured.
    const char* names[] = {
        "result0_list", "result1_time_course", "", "result3_auc", "result4_distribution", "", "result6_effect", ""};
    for (int tab = 0; tab < 8; ++tab) {
        if (*names[tab] == '\0')
            continue;
        TurnTo(tab);
        const QImage shot = m_form->grab().toImage();
        EXPECT_TRUE(shot.save(ShotPath(QString::fromLatin1(names[tab]))));
    }
    // Every grid shows its headings.
    for (const char* name : {"msg0S", "msg1S", "msg3S", "msg6S"})
        EXPECT_FALSE(Ctl<GridView>(QString::fromLatin1(name))->horizontalHeader()->isHidden()) << name;
}

// Both range lists get three entries and a handler that stores the index, counts its calls and
// shows the AUC again.
class ObservedAucTest : public ResultWindowTest {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        // Cumulative AUC at times 0 to 4, so the AUC of a range is a difference: 1 to 2 gives 3 −
        // 1 = 2.
        Model().CumAucA = {0, 1, 3, 6, 10};
        for (int i = 0; i < 2; ++i) {
            QComboBox* list = Ctl<QComboBox>(frmSPACE::ElementName(QStringLiteral("cbo1E2"), i));
            lists[i] = list;
            // The blocker keeps the clearing and refilling from firing any handler already
            // connected to the list.
            const QSignalBlocker quiet(list);
            list->clear();
            list->addItems({"0.00", "1.00", "2.00"});
            // The data page's own handler: store the entry, show the AUC again.
            QObject::connect(list, &QComboBox::currentIndexChanged, list, [i, list](int) {
                Model().AucRange[std::size_t(i)] = qint16(list->currentIndex());
                ++clicks;
                ShowObservedAuc();
            });
        }
        clicks = 0;
    }
    QString Auc() { return Ctl<QLabel>(QStringLiteral("lbl1E2"))->text(); }

    QComboBox* lists[2] = {};
    // Static so the capture-free lambda can count, reset after set-up and in the test.
    static inline int clicks = 0;
};

TEST_F(ObservedAucTest, ShowsTheAucOfTheRangeTheListsShow)
{
    ModelState& m = Model();
    m.AucRange = {1, 2};
    ShowObservedAuc();
    EXPECT_EQ(Auc(), QStringLiteral("2.00000E+00"));
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl1E22(0)"))->text(), QStringLiteral("AUC [(mcg/mL)*h]:"));
    EXPECT_EQ(lists[0]->currentIndex(), 1);
    EXPECT_EQ(lists[1]->currentIndex(), 2);

    // A start after the end is lowered to the end.
    m.AucRange = {2, 1};
    ShowObservedAuc();
    EXPECT_EQ(m.AucRange[0], 1);
    EXPECT_EQ(lists[0]->currentIndex(), 1);
    EXPECT_EQ(Auc(), QStringLiteral("0.00000E+00"));

    // Unit 2 is ng/mL: the range 0 to 2 gives 3 − 0 = 3 mcg/mL·h, shown as 3000.
    m.BloodConcUnit = 2;
    m.AucRange = {0, 2};
    ShowObservedAuc();
    EXPECT_EQ(Auc(), QStringLiteral("3.00000E+03"));
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl1E22(0)"))->text(), QStringLiteral("AUC [(ng/mL)*h]:"));
}

TEST_F(ObservedAucTest, AnIndexBeyondItsListBecomesTheFirstEntryAndTheAucFollows)
{
    ModelState& m = Model();
    m.AucRange = {1, 2};
    ShowObservedAuc();
    clicks = 0;
    // The curve holds time 4 but the list ends at 2: the to-list falls back to its first entry,
    // its handler stores 0, the start is lowered to it, and the AUC shown is the one of 0 to 0.
    m.AucRange = {1, 4};
    ShowObservedAuc();
    // Calls counted here prove the to-list's fallback went through its handler, which stored index
    // 0.
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(lists[1]->currentIndex(), 0);
    EXPECT_EQ(lists[0]->currentIndex(), 0);
    EXPECT_EQ(m.AucRange[0], 0);
    EXPECT_EQ(m.AucRange[1], 0);
    EXPECT_EQ(Auc(), QStringLiteral("0.00000E+00"));
}

}  // namespace
