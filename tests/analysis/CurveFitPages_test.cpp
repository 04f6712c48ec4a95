// The curve-fit frames of the Graph page with the engine: the three fit commands, their
// warnings, units and results, the fitted curve, the "Log Plot" box, the compartment count,
// and the fitted-data grid of the Calculated Data page.
#include "DataPageFixture.h"

#include "FitTruths.h"
#include "curvefits.h"
#include "texttable.h"

#include "frmGRAPH.h"
#include "graphstate.h"
#include "modSPACE.h"
#include "modelfile.h"

#include "paths.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr int kX = ObservedTableModel::kXColumn;

const std::vector<double> kTimes = {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24};

double TwoExponentials(double t) { return 10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t); }

class CurveFitPageTest : public DataPageTest {
protected:
    QString Exchange() const { return Model().TempFolder + QStringLiteral("/curvefit.txt"); }
    void Type(const QString& box, const QString& text) { Ctl<QLineEdit>(box)->setText(text); }
    void Click(const char* command) { Ctl<QAbstractButton>(QString::fromLatin1(command))->click(); }
    QStringList Report() { return Ctl<QPlainTextEdit>(QStringLiteral("txt1E32"))->toPlainText().split(u'\n'); }
    double LabelValue(const QString& label) { return Ctl<QLabel>(label)->text().toDouble(); }
    // A new case of `choice` with the replicate rows `rows`, on its Graph page.
    void OpenWithData(DataCaseChoice choice, const QString& rows)
    {
        Form().cmdAdd_Click();
        OpenDataCase(choice);
        Paste("msgE(0)", 0, kX, rows);
        ClickTab(1);
    }
    // The bolus data of two exponentials, fitted with two compartments and a dose of 1 mg.
    void FitBolus()
    {
        OpenWithData({2, 1}, Rows(kTimes, TwoExponentials));
        Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
        Type("txt1E3(0)", "1");
        Ctl<UpDown>("upd1E3")->setValue(2);
        Click("cmd1E3");
    }
};

TEST_F(CurveFitPageTest, CompartmentFitShowsItsReportCurveAndNote)
{
    FitBolus();
    const QStringList report = Report();
    ASSERT_EQ(report.size(), 17);
    EXPECT_EQ(report[0], "+++ Curve Fitting is Completed +++");
    EXPECT_EQ(report[1], "Cp(t)=A*exp(-alpha*t)+B*exp(-beta*t)");
    EXPECT_EQ(report[7], "Cp(t)=1.00000E+01*exp(-2.00000E-01*t)+5.00000E+00*exp(-2.00000E+00*t)");
    EXPECT_EQ(report[12], "V1 [mL] = 6.66667E+01");
    EXPECT_EQ(report[13], "V2 [mL] = 2.44898E+01");
    EXPECT_EQ(Form().PkFitCurveShown, 1);
    EXPECT_GT(PreviewCurve(), 50);
    // The blood-concentration graph's note carries the case's equation under its dose.
    EXPECT_EQ(Model().GraphNote[1].Text[0], "Dose [mg] = 1");
    EXPECT_EQ(Model().GraphNote[1].Text[1], report[7]);
    EXPECT_TRUE(Ctl("cmdG(4)")->isEnabled());

    // A resize redraws the curve from the model state.
    Form().resize(Form().width() + 30, Form().height() + 20);
    LayoutMainWindow();
    EXPECT_GT(PreviewCurve(), 50);

    // The Calculated Data page: the point numbers as row headings, the fit beside the data.
    ClickTab(5);
    auto* grid = Ctl<GridView>("msgE3");
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 0), "Point");
    const TextTableModel* table = CalculatedDataTable();
    EXPECT_EQ(table->Headers(),
              QStringList({"Time [h]", "Exp. Data [mcg/mL]", "Fitted Data [mcg/mL]", "Error [%]          "}));
    ASSERT_EQ(table->rowCount(), int(kTimes.size()));
    EXPECT_EQ(grid->TextMatrix(13, 0), "13");
    EXPECT_EQ(table->Text(12, 0), "24.00");
    EXPECT_NEAR(table->Text(0, 2).toDouble(), TwoExponentials(0.1), 1e-4);
    EXPECT_LT(table->Text(0, 3).toDouble(), 0.01);
    ClickTab(1);
    EXPECT_EQ(Report()[7], "Cp(t)=1.00000E+01*exp(-2.00000E-01*t)+5.00000E+00*exp(-2.00000E+00*t)");
}

// The fit of two compartments belongs to no other count: a count changed takes it from the
// case, and "Log Plot" redraws the data alone.
TEST_F(CurveFitPageTest, ACompartmentCountChangeRemovesTheFitAndLogPlotDrawsTheDataAlone)
{
    FitBolus();
    ASSERT_GT(PreviewCurve(), 50);
    Ctl<UpDown>("upd1E3")->setValue(3);
    EXPECT_EQ(Ctl<QLabel>("lbl1E3")->text(), "3");
    EXPECT_TRUE(Ctl<QPlainTextEdit>("txt1E32")->toPlainText().isEmpty());
    EXPECT_EQ(Form().PkFitCurveShown, 0);
    EXPECT_EQ(PreviewCurve(), 0);
    EXPECT_EQ(GraphRun().PreviewPlot.LogTop, 0);
    EXPECT_FALSE(HasCurveFit(Model()));

    // "Log Plot" redraws on a logarithmic axis up to the largest observation, without a fit.
    Ctl<QCheckBox>("chk1E")->click();
    EXPECT_EQ(Form().LogPlot, 1);
    const PreviewPlotRecord& plot = GraphRun().PreviewPlot;
    EXPECT_NEAR(plot.LogTop, std::log10(TwoExponentials(kTimes[0])), 1e-6);
    EXPECT_LT(plot.LogBottom, plot.LogTop);
    EXPECT_EQ(PreviewCurve(), 0);
    EXPECT_TRUE(Ctl<QPlainTextEdit>("txt1E32")->toPlainText().isEmpty());

    // Saved with three compartments, and no fit.
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    EXPECT_EQ(Model().PkCompartments, 3);
    ClickTab(0);
    ClickTab(1);
    EXPECT_EQ(PreviewCurve(), 0);
    EXPECT_EQ(Model().GraphNote[1].Text[1], "");
    Ctl<QCheckBox>("chk1E")->click();
}

// A new case starts from the case shown but has none of its fit: no report, no curve, no
// equation in the graph's note, no fitted values. The fitted case shows its own fit again.
TEST_F(CurveFitPageTest, ANewCaseShowsNoFitOfTheCaseBefore)
{
    FitBolus();
    const QString equation = Report().value(7);
    ASSERT_EQ(equation, "Cp(t)=1.00000E+01*exp(-2.00000E-01*t)+5.00000E+00*exp(-2.00000E+00*t)");
    auto* tabs = Ctl<QTabBar>("tbsD");
    const int fitted = tabs->currentIndex();
    OpenWithData({2, 1}, Rows(kTimes, [](double t) { return 2 * std::exp(-0.5 * t); }));
    EXPECT_NE(tabs->currentIndex(), fitted);
    EXPECT_TRUE(Ctl<QPlainTextEdit>("txt1E32")->toPlainText().isEmpty());
    EXPECT_EQ(PreviewCurve(), 0);
    EXPECT_EQ(Model().GraphNote[1].Text[1], "");
    ClickTab(5);
    ASSERT_EQ(CalculatedDataTable()->rowCount(), int(kTimes.size()));
    EXPECT_TRUE(CalculatedDataTable()->Text(0, 2).isEmpty());

    tabs->setCurrentIndex(fitted);
    QApplication::processEvents();
    ClickTab(1);
    EXPECT_EQ(Report().value(7), equation);
    EXPECT_EQ(Model().GraphNote[1].Text[1], equation);
    EXPECT_GT(PreviewCurve(), 50);
}

// A new case made from a case with a fit, an AUC or a regression holds nothing of it: no
// note text in the model state, in its working graph file or in its case graph file, before
// and after it is saved; the graph window shows the analysed case's note lines once, for that
// case alone.
TEST_F(CurveFitPageTest, ANewCaseHoldsNoNoteOfTheCaseItWasMadeFrom)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const fittruth::Body body{1, 100, 0.2, 0, 0, 0, 0};  // V1 100 mL, k10 0.2 1/h
    const fittruth::Dosing infusion{10000, 2, 100};      // 10 mg over 2 h
    const auto crank = [](double hours) {                // in vitro permeation, lag 1 h
        if (hours <= 0)
            return 0.0;
        const double tau = hours / 6;
        double series = 0;
        for (int n = 1; n <= 100; ++n)
            series +=
                (n % 2 == 0 ? 1.0 : -1.0) / (n * n) * std::exp(-tau * n * n * std::numbers::pi * std::numbers::pi);
        return 100 * (tau - 1.0 / 6 - 2 / (std::numbers::pi * std::numbers::pi) * series);
    };
    const auto compartments = [this](const char* dose, int count) {
        Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
        Ctl<QComboBox>("cbo1E3(1)")->setCurrentIndex(0);  // [h]
        Type("txt1E3(0)", QString::fromLatin1(dose));
        Ctl<UpDown>("upd1E3")->setValue(count);
        Click("cmd1E3");
    };
    struct Row {
        const char* what;
        DataCaseChoice choice;
        QString rows;
        std::function<void()> analyse;
    };
    const Row rows[] = {
        {"oral",
         {2, 3},
         Rows(kTimes, [](double t) { return 10 * (std::exp(-0.2 * t) - std::exp(-t)); }),
         [&] {
             Type("txt1E3(2)", "80");
             compartments("2", 1);
         }},
        {"bolus", {2, 1}, Rows(kTimes, TwoExponentials), [&] { compartments("1", 2); }},
        {"infusion",
         {2, 2},
         Rows(kTimes, [&](double t) { return fittruth::concentration(2, body, 0, t, infusion); }),
         [&] {
             Type("txt1E3(1)", "2");
             compartments("10", 1);
         }},
        {"release",
         {1, -1},
         Rows(release.t, [&](double t) { return fittruth::releasedAmount(release.q0, release.tau(t)); }),
         [&] {
             Type("txt1E1(0)", "0.05");
             Type("txt1E1(1)", "1000");
             Click("cmd1E1");
         }},
        {"skin distribution",
         {3, -1},
         Rows(skin.depth(),
              [&](double x) {
                  return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
              }),
         [&] {
             Type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
             Type("txt1E4(1)", "0.002");
             Type("txt1E4(2)", "1000");
             Click("cmd1E4");
         }},
        {"AUC", {2, 0}, Rows(kTimes, TwoExponentials), [] {}},
        {"regression",
         {0, 0},
         [&] {
             QString text;  // three cells a row, 2 % apart
             for (double t : Times(0.5, 12))
                 text +=
                     QStringLiteral("%1\t%2\t%3\t%4\n").arg(t).arg(0.98 * crank(t)).arg(crank(t)).arg(1.02 * crank(t));
             return text;
         }(),
         [&] {
             Click("opt1E0(1)");  // automatic
             Click("cmd1E0");
             ClickTab(4);
             Type("txt4E0(0)", "0.002");
             Click("cmd4E0");  // the parameters of the regression's flux and lag
             ClickTab(1);
         }},
    };
    auto* tabs = Ctl<QTabBar>("tbsD");
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        OpenWithData(r.choice, r.rows);
        r.analyse();
        Click("cmdG(4)");
        const int kind = Model().CurrentGraph;
        ASSERT_NE(GraphWindowOf(kind), nullptr);
        QStringList source;
        for (const GraphItem& note : Model().GraphNote)
            for (const QString& text : note.Text)
                if (!text.isEmpty())
                    source.append(text);
        ASSERT_FALSE(source.isEmpty());
        const QStringList shownBefore = DrawnNoteLines(kind);
        const QString sourceName = CaseName(Model().CurrentCase);
        const int sourceTab = tabs->currentIndex();
        CloseGraphWindows();

        Form().cmdAdd_Click();
        Ctl<QAbstractButton>("optMode(0)")->click();  // Add Data > Simulation
        EXPECT_EQ(Model().ResultMaxima, ResultMaximaRecord{});
        for (const GraphItem& note : Model().GraphNote)
            EXPECT_EQ(note.Text, (std::array<QString, 9>{}));
        const QString graphFile = Model().TabGraphFile;
        const auto holdsNothingOfTheSource = [&](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            EXPECT_FALSE(text.contains(sourceName)) << path.toStdString();
            for (const QString& line : source)
                EXPECT_FALSE(text.contains(line)) << path.toStdString() << ": " << line.toStdString();
        };
        holdsNothingOfTheSource(Model().TempGraphFile);
        holdsNothingOfTheSource(graphFile);
        tabs->setCurrentIndex(sourceTab);  // the new case is saved as it is left
        holdsNothingOfTheSource(graphFile);
        ClickTab(1);
        Click("cmdG(4)");
        ASSERT_NE(GraphWindowOf(kind), nullptr);
        const QStringList shownAfter = DrawnNoteLines(kind);
        for (const QString& line : source)
            EXPECT_EQ(shownAfter.count(line), shownBefore.count(line)) << line.toStdString();
        CloseGraphWindows();
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

// Units, warnings and the points needed: a refused fit never reaches the engine.
TEST_F(CurveFitPageTest, SettingsAreReadInTheirUnitsAndRefusedBeforeTheEngine)
{
    OpenWithData({2, 2}, Rows(kTimes, TwoExponentials));
    Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
    Ctl<QComboBox>("cbo1E3(1)")->setCurrentIndex(1);  // [min]
    Type("txt1E3(0)", "2");
    Type("txt1E3(1)", "30");
    Click("cmd1E3");
    EXPECT_TRUE(QFile::exists(Exchange()));
    EXPECT_DOUBLE_EQ(Model().PkDose, 2000);         // mcg
    EXPECT_DOUBLE_EQ(Model().PkInfusionTime, 0.5);  // h
    Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(1);
    EXPECT_EQ(Ctl<QLineEdit>("txt1E3(0)")->text(), "2000");
    Ctl<QComboBox>("cbo1E3(1)")->setCurrentIndex(0);
    EXPECT_EQ(Ctl<QLineEdit>("txt1E3(1)")->text(), "0.5");
    EXPECT_EQ(Model().PkDoseUnit, 1);
    EXPECT_EQ(Model().PkInfusionUnit, 0);

    struct Row {
        const char* what;
        DataCaseChoice choice;
        QString rows;
        std::vector<std::pair<const char*, const char*>> boxes;
        const char* command;
        const char* warning;
    };
    const QString three = QStringLiteral("1\t8\n2\t6\n4\t3\n");
    const Row rows[] = {
        {"bolus without a dose",
         {2, 1},
         three,
         {{"txt1E3(0)", "0"}, {"txt1E3(1)", ""}},
         "cmd1E3",
         "Dose [mg] Enter the valid value (> 0)."},
        {"infusion without a time",
         {2, 2},
         three,
         {{"txt1E3(0)", "1"}, {"txt1E3(1)", ""}},
         "cmd1E3",
         "Infusion Time [h] Enter the valid value (> 0)."},
        {"oral without bioavailability",
         {2, 3},
         three,
         {{"txt1E3(0)", "1"}, {"txt1E3(2)", ""}},
         "cmd1E3",
         "Bioavailability [%] Enter the valid value (> 0)."},
        {"two points", {2, 1}, QStringLiteral("1\t8\n2\t6\n"), {{"txt1E3(0)", "1"}}, "cmd1E3", "Lack of Data Points."},
        {"release without a thickness",
         {1, -1},
         three,
         {{"txt1E1(0)", ""}, {"txt1E1(1)", "100"}},
         "cmd1E1",
         "Thickness of Matrix, L [cm]: Enter the valid value (> 0)."},
        {"release with two points",
         {1, -1},
         QStringLiteral("1\t8\n2\t16\n"),
         {{"txt1E1(0)", "0.01"}, {"txt1E1(1)", "100"}},
         "cmd1E1",
         "Lack of Data Points."},
        {"Fick without a vehicle concentration",
         {3, -1},
         QStringLiteral("0\t8\n0.001\t6\n0.002\t0\n"),
         {{"txt1E4(0)", "1"}, {"txt1E4(1)", "0.002"}, {"txt1E4(2)", ""}},
         "cmd1E4",
         "Vehicle Conc., Cveh [mcg/mL]: Enter the valid value (> 0)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        OpenWithData(r.choice, r.rows);
        // A new case keeps the units of the one before.
        Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);
        for (const auto& [box, text] : r.boxes)
            Type(QString::fromLatin1(box), QString::fromLatin1(text));
        QFile::remove(Exchange());
        BoxAnswerer answers;
        Click(r.command);
        EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(r.warning)});
        EXPECT_FALSE(QFile::exists(Exchange()));
    }
}

// Release from a slab of 0.05 cm loaded with 1000 mcg/cm2 and D 2e-8 cm2/s.
TEST_F(CurveFitPageTest, ReleaseFitShowsTheDiffusivityAndItsCurve)
{
    const fittruth::ReleaseCase release;
    OpenWithData({1, -1},
                 Rows(release.t, [&](double t) { return fittruth::releasedAmount(release.q0, release.tau(t)); }));
    Type("txt1E1(0)", "0.05");
    Type("txt1E1(1)", "1000");
    Click("cmd1E1");
    EXPECT_NEAR(LabelValue("lbl1E1"), release.d, release.d * 1e-4);
    EXPECT_GT(PreviewCurve(), 50);
    EXPECT_EQ(Model().GraphNote[0].Text[2].left(41), "Diffusion Coefficient in Matrix [cm2/s] =");
    ClickTab(5);
    const TextTableModel* table = CalculatedDataTable();
    EXPECT_EQ(table->Headers().value(1), "Exp. Data [mcg/cm2]");
    EXPECT_EQ(table->rowCount(), int(release.t.size()));
    EXPECT_EQ(Ctl<GridView>("msgE3")->FixedCols(), 1);

    // Zero data, which the engine "fits" with a zero curve: the failure message, no curve,
    // and no Dm, neither of this fit nor of the last.
    ClickTab(0);
    Paste("msgE(0)", 0, kX, Rows(release.t, [](double) { return 0.0; }));
    ClickTab(1);
    BoxAnswerer answers;
    Click("cmd1E1");
    EXPECT_EQ(answers.Texts(), QStringList{"Calculation Error: data cannot be fitted to this model."});
    EXPECT_EQ(PreviewCurve(), 0);
    EXPECT_EQ(Ctl<QLabel>("lbl1E1")->text(), "");
    EXPECT_EQ(Model().MatrixDiffusivity, 0);
}

// Release from a slab 0.02 cm thick loaded with 800 mcg/cm2, Dm 3e-8 cm2/s. Typed as loaded
// with 100, the means lie far above the loading: the fit is refused with the reason, naming
// the first point more than a tenth above it, before the engine runs, and no Dm is shown.
// With the loading of 800 the fit gives back Dm.
TEST_F(CurveFitPageTest, ReleaseDataAboveTheLoadingAreRefusedWithTheReason)
{
    fittruth::ReleaseCase slab;
    slab.q0 = 800;
    slab.length = 0.02;
    slab.d = 3e-8;
    slab.t = {0.05, 0.1, 0.15, 1.2, 2, 3, 4, 6, 8, 12};
    const auto released = [&](double t) { return fittruth::releasedAmount(slab.q0, slab.tau(t)); };
    OpenWithData({1, -1}, Rows(slab.t, released));
    Type("txt1E1(0)", "0.02");
    Type("txt1E1(1)", "100");
    QFile::remove(Exchange());
    {
        BoxAnswerer answers;
        Click("cmd1E1");
        ASSERT_LT(released(0.05), 110);  // the first point lies within a tenth of the loading
        EXPECT_EQ(answers.Texts(),
                  QStringList{QStringLiteral("Point 2: the mean released, %1 [mcg/cm2], exceeds the Loading Amount, "
                                             "Q(inf.), of 1.00000E+02 [mcg/cm2] by more than a tenth. A matrix "
                                             "releases no more than it holds, so the data cannot be fitted with this "
                                             "loading.")
                                  .arg(QString::number(released(0.1), 'E', 5))});
    }
    EXPECT_FALSE(QFile::exists(Exchange()));
    EXPECT_EQ(Ctl<QLabel>("lbl1E1")->text(), "");
    EXPECT_EQ(PreviewCurve(), 0);

    Type("txt1E1(1)", "800");
    BoxAnswerer answers;
    Click("cmd1E1");
    EXPECT_EQ(answers.Texts(), QStringList());
    EXPECT_EQ(Ctl<QLabel>("lbl1E1")->text(), "3.00000E-08");
    EXPECT_NEAR(Model().MatrixDiffusivity, slab.d, slab.d * 1e-4);
    EXPECT_GT(PreviewCurve(), 50);
}

// The profile of skin 0.002 cm thick after 200 s under 1000 mcg/mL, K 5, D 1e-9 cm2/s. The
// thickness typed is thinner than the deepest observation: the fit takes that depth.
TEST_F(CurveFitPageTest, FickFitShowsDiffusivityPartitionAndAmount)
{
    const fittruth::SkinCase skin;
    OpenWithData({3, -1}, Rows(skin.depth(), [&](double x) {
                     return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds,
                                                            x);
                 }));
    Ctl<QCheckBox>("chk1E")->click();  // ticked: a new fit is still drawn linear
    Type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
    Type("txt1E4(1)", "0.001");
    Type("txt1E4(2)", "1000");
    Click("cmd1E4");
    EXPECT_EQ(Ctl<QLineEdit>("txt1E4(1)")->text(), "2.00000E-03");
    EXPECT_NEAR(LabelValue("lbl1E4(0)"), skin.d, skin.d * 1e-4);
    EXPECT_NEAR(LabelValue("lbl1E4(1)"), skin.k, skin.k * 1e-4);
    EXPECT_NEAR(LabelValue("lbl1E4(2)"), skin.amount(), skin.amount() * 1e-4);
    EXPECT_GT(PreviewCurve(), 50);
    EXPECT_EQ(GraphRun().PreviewPlot.LogTop, 0);
    Ctl<QCheckBox>("chk1E")->click();
    Ctl<QCheckBox>("chk1E")->click();
    EXPECT_GT(GraphRun().PreviewPlot.LogTop, GraphRun().PreviewPlot.LogBottom);
    EXPECT_GT(PreviewCurve(), 50);
    Ctl<QCheckBox>("chk1E")->click();
}

// An early profile seen in the outer quarter of the skin, fitted with three series terms:
// its best fit has a negative diffusion coefficient, so the page says the fit failed and shows
// no D, K or M, and the case holds none.
TEST_F(CurveFitPageTest, AFickFitToANegativeDiffusivityIsAFailedFit)
{
    fittruth::SkinCase skin;
    skin.seconds = 2;
    std::vector<double> depth;
    for (int i = 0; i <= 10; ++i)
        depth.push_back(skin.length / 4 * i / 10);
    OpenWithData({3, -1}, Rows(depth, [&](double x) {
                     return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds,
                                                            x);
                 }));
    Model().CalcOptions.FickTerms = 1;
    Model().CalcOptions.WeightDistribution = 0;
    Type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
    Type("txt1E4(1)", QString::number(skin.length));
    Type("txt1E4(2)", "1000");
    BoxAnswerer answers;
    Click("cmd1E4");
    EXPECT_EQ(answers.Texts(), QStringList{"Calculation Error: this data cannot be fitted to this model."});
    EXPECT_EQ(Model().FitErrorFlag, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl1E4(%1)").arg(i))->text(), "") << i;
        EXPECT_EQ(Model().FitCoef[std::size_t(i)], 0) << i;
    }
    EXPECT_EQ(PreviewCurve(), 0);
}

// A fit that fails, after one that succeeded, on data no exponential follows (zeros) and on
// data near 1e300, whose squared residuals (weight 1) overflow: the page says so, draws no
// curve and shows no report, neither of this fit nor of the last, and the case keeps no
// coefficients, in the model state or in the file saved.
TEST_F(CurveFitPageTest, AFailedFitSaysSoAndLeavesNoCoefficients)
{
    Model().CalcOptions.WeightPk = 0;
    const std::function<double(double)> rows[] = {[](double) { return 0.0; },
                                                  [](double t) { return 5e299 * TwoExponentials(t); }};
    for (const auto& data : rows) {
        SCOPED_TRACE(data(1));
        BoxAnswerer answers;
        FitBolus();
        ASSERT_GT(PreviewCurve(), 50);
        Paste("msgE(0)", 0, kX, Rows(kTimes, data));
        ClickTab(0);
        ClickTab(1);
        Click("cmd1E3");
        EXPECT_EQ(answers.Texts(), QStringList{"Calculation Error: data cannot be fitted to this model."});
        EXPECT_EQ(Model().FitErrorFlag, 1);
        EXPECT_EQ(PreviewCurve(), 0);
        EXPECT_EQ(Ctl<QPlainTextEdit>("txt1E32")->toPlainText(), "");
        QString message;
        ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
        ModelState saved;
        qint16 dataType = -1;
        const FileResult read = ReadModelFile(saved, Model().TempModelFile, dataType, false);
        ASSERT_TRUE(read.ok) << read.message.toStdString();
        for (const ModelState* state : {&Model(), &saved}) {
            const auto zero = [](double v) { return v == 0; };
            EXPECT_TRUE(std::all_of(state->FitCoef.begin(), state->FitCoef.end(), zero));
            EXPECT_TRUE(std::all_of(state->PkModelParam.begin(), state->PkModelParam.end(), zero));
        }
    }
    ClickTab(5);
    const TextTableModel* table = CalculatedDataTable();
    ASSERT_EQ(table->rowCount(), int(kTimes.size()));
    EXPECT_TRUE(table->Text(0, 2).isEmpty());
    EXPECT_TRUE(table->Text(0, 3).isEmpty());
}

// A fit refused before the engine runs leaves no earlier fit beside the settings typed for it:
// each kind fitted to its truth (release from a slab of 0.05 cm with 1000 mcg/cm2, the bolus of
// two exponentials with 1 mg, the membrane profile) and then given again with a setting the
// check refuses shows, after the warning, the data alone, without a result, a curve or fitted
// values; the case holds the setting typed and no fit, and so does its file.
TEST_F(CurveFitPageTest, ARefusedFitLeavesNoEarlierFitBesideTheSettingsTyped)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    struct Row {
        const char* what;
        std::function<void()> fit;
        std::pair<const char*, const char*> refused;  // box and the text typed into it
        const char* command;
        const char* warning;
        std::vector<const char*> labels;  // the result shown
        std::function<void(const ModelState&)> settings;
    };
    const Row rows[] = {
        {"release",
         [&] {
             OpenWithData({1, -1}, Rows(release.t, [&](double t) {
                              return fittruth::releasedAmount(release.q0, release.tau(t));
                          }));
             Type("txt1E1(0)", "0.05");
             Type("txt1E1(1)", "1000");
             Click("cmd1E1");
         },
         {"txt1E1(1)", ""},
         "cmd1E1",
         "Loading Amount, Q(inf.) [mcg/cm2]: Enter the valid value (> 0).",
         {"lbl1E1"},
         [](const ModelState& m) {
             EXPECT_EQ(m.MatrixLoading, 0);
             EXPECT_EQ(m.MatrixDiffusivity, 0);
         }},
        {"compartments",
         [&] { FitBolus(); },
         {"txt1E3(0)", "0"},
         "cmd1E3",
         "Dose [mg] Enter the valid value (> 0).",
         {},
         [](const ModelState& m) {
             EXPECT_EQ(m.PkDose, 0);
             EXPECT_EQ(m.PkModelParam, (std::array<double, 9>{}));
             EXPECT_EQ(m.FitCoef, (std::array<double, 9>{}));
         }},
        {"skin profile",
         [&] {
             OpenWithData({3, -1}, Rows(skin.depth(), [&](double x) {
                              return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d,
                                                                     skin.seconds, x);
                          }));
             Type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
             Type("txt1E4(1)", "0.002");
             Type("txt1E4(2)", "1000");
             Click("cmd1E4");
         },
         {"txt1E4(2)", ""},
         "cmd1E4",
         "Vehicle Conc., Cveh [mcg/mL]: Enter the valid value (> 0).",
         {"lbl1E4(0)", "lbl1E4(1)", "lbl1E4(2)"},
         [](const ModelState& m) {
             EXPECT_EQ(m.FickVehicleConc, 0);
             EXPECT_EQ(m.FitCoef[0], 0);
             EXPECT_EQ(m.FitCoef[1], 0);
             EXPECT_EQ(m.FitCoef[2], 0);
         }},
    };
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.fit();
        ASSERT_TRUE(HasCurveFit(Model()));
        ASSERT_GT(PreviewCurve(), 50);
        for (const char* label : r.labels)
            ASSERT_FALSE(Ctl<QLabel>(label)->text().isEmpty()) << label;

        Type(QString::fromLatin1(r.refused.first), QString::fromLatin1(r.refused.second));
        QFile::remove(Exchange());
        {
            BoxAnswerer answers;
            Click(r.command);
            EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(r.warning)});
        }
        EXPECT_FALSE(QFile::exists(Exchange()));
        ShootDataPage(shots, QStringLiteral("refused_fit_") + QString::fromLatin1(r.what).replace(' ', '_'));
        EXPECT_EQ(PreviewCurve(), 0);
        for (const char* label : r.labels)
            EXPECT_EQ(Ctl<QLabel>(label)->text(), QString()) << label;
        EXPECT_EQ(Ctl<QPlainTextEdit>("txt1E32")->toPlainText(), "");
        EXPECT_FALSE(HasCurveFit(Model()));
        ClickTab(5);
        const TextTableModel* table = CalculatedDataTable();
        ASSERT_GT(table->rowCount(), 2);
        for (int row = 0; row < table->rowCount(); ++row)
            EXPECT_EQ(table->Text(row, 2), QString()) << row;
        QString message;
        ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
        ModelState saved;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(saved, Model().TempModelFile, dataType, false).ok);
        for (const ModelState* state : {&Model(), &saved}) {
            EXPECT_FALSE(HasCurveFit(*state));
            r.settings(*state);
        }
        ClickTab(0);
    }
}

// A fitted release, compartment and Fick case with their Calculated Data: each page in view
// shows its captions whole and no control over another, and is rendered for looking at (to
// PERMSIM_SHOT_DIR when it is set, else to a temporary folder).
TEST_F(CurveFitPageTest, FittedPagesToLookAt)
{
    QTemporaryDir temporary;
    const QString folder = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    const auto shoot = [&](const QString& name) { ShootDataPage(folder, name); };
    const fittruth::ReleaseCase release;
    OpenWithData({1, -1}, Rows(release.t, [&](double t) {
                     return fittruth::releasedAmount(release.q0, release.tau(t)) * (1 + 0.01 * std::sin(7 * t));
                 }));
    Type("txt1E1(0)", "0.05");
    Type("txt1E1(1)", "1000");
    Click("cmd1E1");
    shoot("fit_release_tab1");
    ClickTab(5);
    shoot("fit_release_tab5");

    OpenWithData({2, 1}, Rows(kTimes, [](double t) { return TwoExponentials(t) * (1 + 0.02 * std::sin(5 * t)); }));
    Type("txt1E3(0)", "1");
    Ctl<UpDown>("upd1E3")->setValue(2);
    Click("cmd1E3");
    shoot("fit_bolus_tab1");
    Ctl<QCheckBox>("chk1E")->click();
    shoot("fit_bolus_tab1_log");
    Ctl<QCheckBox>("chk1E")->click();
    ClickTab(5);
    shoot("fit_bolus_tab5");
    ClickTab(0);
    shoot("fit_bolus_tab0");

    // Oral, one compartment: the report's A is the coefficient of its equation.
    OpenWithData({2, 3}, Rows(kTimes, [](double t) {
                     return 10 * (std::exp(-0.2 * t) - std::exp(-t)) * (1 + 0.02 * std::sin(5 * t));
                 }));
    Type("txt1E3(0)", "1");
    Type("txt1E3(2)", "80");
    Ctl<UpDown>("upd1E3")->setValue(1);
    Click("cmd1E3");
    shoot("fit_oral_tab1");

    const fittruth::SkinCase skin;
    OpenWithData({3, -1}, Rows(skin.depth(), [&](double x) {
                     return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x)
                            * (1 + 0.02 * std::sin(3000 * x));
                 }));
    Type("txt1E4(0)", "0.0555556");  // 200 s
    Type("txt1E4(1)", "0.002");
    Type("txt1E4(2)", "1000");
    Click("cmd1E4");
    shoot("fit_fick_tab1");
    ClickTab(5);
    shoot("fit_fick_tab5");
}

}  // namespace
