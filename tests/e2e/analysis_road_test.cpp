// The data-analysis road end to end, as a user walks it: in vitro permeation data pasted into
// the replicate grid, the automatic steady-state regression, the in vitro parameters, the data
// file imported into the in vitro calculator of a new simulation case, the run, and the
// simulated steady flux against the flux of the data.
#include "RoadFixture.h"
#include "UserLocale.h"

#include "aidwindows.h"
#include "frmESPP1.h"
#include "observedtable.h"

#include "modelfile.h"

#include <QLabel>
#include <QListWidget>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The membrane of the data: thickness, diffusivity and the concentration in its donor face,
// with a sink below.
constexpr double kThickness = 0.002;      // cm
constexpr double kDiffusivity = 1.5e-10;  // cm2/s
constexpr double kSurfaceConc = 2000;     // mcg/mL
// Its steady flux J = D Cs / L and time lag L^2 / (6 D).
constexpr double kFlux = 3600 * kDiffusivity * kSurfaceConc / kThickness;     // mcg/cm2/h
constexpr double kLag = kThickness * kThickness / (6 * kDiffusivity) / 3600;  // h

// Cumulative amount through the membrane by time `hours` (Crank, The Mathematics of
// Diffusion, eq. 4.24a), mcg/cm2.
double CrankAmount(double hours)
{
    if (hours <= 0)
        return 0;
    const double t = 3600 * hours;
    const double tau = kDiffusivity * t / (kThickness * kThickness);
    double series = 0;
    for (int n = 1; n <= 200; ++n)
        series += (n % 2 == 0 ? 1.0 : -1.0) / (n * n) * std::exp(-tau * n * n * std::numbers::pi * std::numbers::pi);
    return kThickness * kSurfaceConc * (tau - 1.0 / 6 - 2 / (std::numbers::pi * std::numbers::pi) * series);
}

TEST_F(RoadTest, InVitroDataGiveTheParametersOfASimulationWithTheSameFlux)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    // The series reaches the steady line J (t - lag) once the lag has passed many times.
    ASSERT_NEAR(CrankAmount(12), kFlux * (12 - kLag), 1e-6 * kFlux);

    // Step 0: in vitro skin permeation, one layer.
    Click(QStringLiteral("optMode(1)"));
    Click(QStringLiteral("optM1(0)"));
    Click(QStringLiteral("optM10(0)"));
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 2);

    // Three cells of every half hour to 12 h, 2 % apart, pasted as from a spreadsheet.
    QString rows;
    for (int i = 0; i <= 24; ++i) {
        const double q = CrankAmount(0.5 * i);
        rows += QString::number(0.5 * i) + '\t' + QString::number(0.98 * q, 'g', 10) + '\t'
                + QString::number(q, 'g', 10) + '\t' + QString::number(1.02 * q, 'g', 10) + '\n';
    }
    Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
    Turn(QStringLiteral("sstD(1)"), 1);
    ASSERT_EQ(Model().LastTimeIndex, 24);
    Click(QStringLiteral("opt1E0(1)"));  // automatic
    Click(QStringLiteral("cmd1E0"));
    ASSERT_EQ(Ctl<QListWidget>(QStringLiteral("lst1E0"))->count(), 1);
    m_form->grab().save(ShotPath(QStringLiteral("road_data_regression")));
    const double regressedFlux = ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt4E0(1)")));
    const double regressedLag = ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt4E0(2)")));
    EXPECT_NEAR(regressedFlux, kFlux, 0.02 * kFlux);
    EXPECT_NEAR(regressedLag, kLag, 0.05 * kLag);

    Turn(QStringLiteral("sstD(1)"), 4);
    Type(QStringLiteral("txt4E0(0)"), QStringLiteral("0.002"));
    Click(QStringLiteral("cmd4E0"));
    m_form->grab().save(ShotPath(QStringLiteral("road_data_parameters")));
    const double d = ReadLabelDouble(Ctl<QLabel>(QStringLiteral("lbl4E0(0)")));
    const double cs = ReadLabelDouble(Ctl<QLabel>(QStringLiteral("lbl4E0(1)")));
    EXPECT_NEAR(d, kDiffusivity, 0.05 * kDiffusivity);
    EXPECT_NEAR(cs, kSurfaceConc, 0.05 * kSurfaceConc);
    SaveAs(QStringLiteral("permeation"));
    ASSERT_TRUE(QFile::exists(FilePath(QStringLiteral("permeation.pmdt"))));

    // A new simulation case: constant surface concentration on one-layer skin in vitro.
    Click(QStringLiteral("cmdAdd"));
    Click(QStringLiteral("optMode(0)"));
    Click(QStringLiteral("optM0(0)"));
    Click(QStringLiteral("optM02(1)"));
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 1);
    Turn(QStringLiteral("sstP"), 0);
    Type(QStringLiteral("txt0P"), QStringLiteral("24"));
    Turn(QStringLiteral("sstP"), 2);
    Click(QStringLiteral("opt2P2(1)"));  // in vitro
    Type(QStringLiteral("txt2P(2)"), QStringLiteral("0.002"));
    Choose(QStringLiteral("cbo2P(2)"), 0);  // [cm]

    // The in vitro calculator takes the data file and writes D and Cs on page 3.
    Turn(QStringLiteral("sstP"), 3);
    Click(QStringLiteral("cmd3P(0)"));
    auto* calculator = OpenAid<frmESPP1>();
    ASSERT_NE(calculator, nullptr);
    calculator->cmdImport->click();
    OpenInDialog(QStringLiteral("permeation.pmdt"));
    ASSERT_EQ(Model().DataType, 0);
    EXPECT_EQ(ReadTextBoxDouble(calculator->txtV[6]), 0.002);
    EXPECT_NEAR(ReadTextBoxDouble(calculator->txtV[7]), regressedFlux, 1e-5 * regressedFlux);
    calculator->cmdCalc->click();
    calculator->cmdOK->click();
    QApplication::processEvents();
    EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(3)"))), d, 1e-5 * d);
    EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))), cs, 1e-5 * cs);
    m_form->grab().save(ShotPath(QStringLiteral("road_data_page3")));

    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 2);
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(Model().LastTimeIndex, qint16(24 * 3600 / Model().OutputInterval));
    Turn(QStringLiteral("sstD(0)"), 1);
    m_form->grab().save(ShotPath(QStringLiteral("road_data_simulated")));
    // The slope of the amount between 12 h and 20 h, long past the lag time.
    const auto amountAt = [&](int hour) {
        return Cell(QStringLiteral("msg1S"), 1 + int(hour * 3600 / Model().OutputInterval), 1);
    };
    EXPECT_EQ(Ctl<GridView>(QStringLiteral("msg1S"))->TextMatrix(1 + int(20 * 3600 / Model().OutputInterval), 0),
              QStringLiteral("20.00"));
    const double simulatedFlux = (amountAt(20) - amountAt(12)) / 8;
    std::printf("flux of the data %.8g, regressed %.8g, simulated %.8g mcg/cm2/h; lag %.6g h (data %.6g), "
                "D %.6g cm2/s, Cs %.6g mcg/mL\n",
                kFlux, regressedFlux, simulatedFlux, regressedLag, kLag, d, cs);
    EXPECT_NEAR(simulatedFlux, kFlux, 0.02 * kFlux);
    EXPECT_NEAR(simulatedFlux, regressedFlux, 0.02 * regressedFlux);
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// A data file with in vitro parameters, opened again and looked at on its Graph pages, saves
// the same parameters: showing the window they came from again changes nothing.
TEST_F(RoadTest, AReopenedAnalysisLookedAtAndSavedAgainKeepsItsParameters)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    struct Row {
        const char* name;
        int layers;  // optM10 index: 0 one layer, 1 two layers
        std::vector<std::pair<const char*, const char*>> thicknesses;
        const char* calculate;
        std::vector<int> graphTabs;
    };
    const Row rows[] = {
        {"layers1", 0, {{"txt4E0(0)", "0.002"}}, "cmd4E0", {1}},
        {"layers2", 1, {{"txt4E1(0)", "0.002"}, {"txt4E1(1)", "0.02"}}, "cmd4E1", {1, 3}},
    };
    using Field = double EstimationDataRecord::*;
    const std::pair<const char*, Field> fields[] = {
        {"Dsc", &EstimationDataRecord::Dsc},
        {"Dvs", &EstimationDataRecord::Dvs},
        {"Kscvs", &EstimationDataRecord::Kscvs},
        {"Cs", &EstimationDataRecord::Cs},
        {"FluxIntact", &EstimationDataRecord::FluxIntact},
        {"LagIntact", &EstimationDataRecord::LagIntact},
        {"FluxStripped", &EstimationDataRecord::FluxStripped},
        {"LagStripped", &EstimationDataRecord::LagStripped},
    };
    const auto readBack = [this](const QString& file) {
        ModelState back;
        qint16 dataType = -1;
        const FileResult read = ReadModelFile(back, FilePath(file), dataType, false);
        EXPECT_TRUE(read.ok) << read.message.toStdString();
        return back.EstimationData;
    };
    const auto rowsOf = [](const std::function<double(double)>& amount) {
        QString text;
        for (int i = 0; i <= 24; ++i)
            text += QString::number(0.5 * i) + '\t' + QString::number(amount(0.5 * i), 'g', 17) + '\n';
        return text;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Click(QStringLiteral("optMode(1)"));
        Click(QStringLiteral("optM1(0)"));
        Click(frmSPACE::ElementName(QStringLiteral("optM10"), r.layers));
        Click(QStringLiteral("cmdNext"));
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rowsOf(CrankAmount));
        // Stripped skin lets the drug through four times as fast, after a quarter of the lag.
        if (r.layers == 1)
            Paste(QStringLiteral("msgE(1)"), 0, ObservedTableModel::kXColumn,
                  rowsOf([](double t) { return CrankAmount(4 * t); }));
        for (const auto& [box, text] : r.thicknesses)
            Type(QString::fromLatin1(box), QString::fromLatin1(text));
        for (int tab : r.graphTabs) {
            Turn(QStringLiteral("sstD(1)"), tab);
            Click(tab == 1 ? QStringLiteral("opt1E0(1)") : QStringLiteral("opt3E(1)"));
            Click(tab == 1 ? QStringLiteral("cmd1E0") : QStringLiteral("cmd3E"));
        }
        Turn(QStringLiteral("sstD(1)"), 4);
        Click(QString::fromLatin1(r.calculate));
        SaveAs(QString::fromLatin1(r.name));
        const QString saved = QString::fromLatin1(r.name) + QStringLiteral(".pmdt");
        const EstimationDataRecord first = readBack(saved);
        ASSERT_GT(first.Dsc, 0);
        ASSERT_GT(first.Cs, 0);

        Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("cmdOpen(1)"));
        OpenInDialog(saved);
        Click(QStringLiteral("cmdNext"));
        for (int tab : r.graphTabs)
            Turn(QStringLiteral("sstD(1)"), tab);
        Turn(QStringLiteral("sstD(1)"), 0);
        SaveAs(QString::fromLatin1(r.name) + QStringLiteral("again"));
        const EstimationDataRecord again = readBack(QString::fromLatin1(r.name) + QStringLiteral("again.pmdt"));
        for (const auto& [what, field] : fields)
            EXPECT_EQ(again.*field, first.*field) << what;
        Click(QStringLiteral("cmdAdd"));
    }
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// A new simulation case made in a session with data cases starts from valid formulation
// values: the data cases hold no formulation, and the zeros that the pages store for a
// formulation not in use (here that of the first case, looked at before it became a data case)
// never reach a case that takes a formulation into use. The user's own steps: Reset, a look
// at the parameter pages, Data Analysis, Open a saved in vitro file, Save As, a time edited,
// Add Data for pasted in vitro data, Add Data > Simulation > Drug-Dissolved Matrix.
TEST_F(RoadTest, ANewSimulationCaseAfterDataCasesStartsFromValidFormulationValues)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    const QString rows = QStringLiteral("0\t0\n1\t2\n2\t5\n3\t9\n4\t13\n");
    Click(QStringLiteral("optMode(1)"));
    Click(QStringLiteral("optM1(0)"));
    Click(QStringLiteral("cmdNext"));
    Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
    SaveAs(QStringLiteral("in vitro"));

    struct Row {
        const char* what;
        const QLocale& locale;
        bool dataCases;
    };
    const Row sessions[] = {
        {"data cases", PointLocale(), true},
        {"data cases, de_DE", CommaLocale(), true},
        {"a constant-concentration case at its results", PointLocale(), false},
    };
    for (const Row& r : sessions) {
        SCOPED_TRACE(r.what);
        UserLocale locale;
        locale.Use(r.locale);
        m_form->ResetCommand();
        QApplication::processEvents();
        Click(QStringLiteral("cmdNext"));  // the pages of the constant-concentration default
        if (r.dataCases) {
            Click(QStringLiteral("cmdBack"));
            Click(QStringLiteral("optMode(1)"));
            Click(QStringLiteral("cmdOpen(1)"));
            OpenInDialog(QStringLiteral("in vitro.pmdt"));
            Click(QStringLiteral("cmdNext"));
            SaveAs(QStringLiteral("in vitro %1").arg(&r - sessions));
            auto* grid = Ctl<QTableView>(QStringLiteral("msgE(0)"));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, ObservedTableModel::kXColumn));
            QTest::keyClicks(grid, QStringLiteral("1") + DecimalSeparator() + QStringLiteral("5"));
            QTest::keyClick(grid, Qt::Key_Return);
            Click(QStringLiteral("cmdAdd"));
            Click(QStringLiteral("cmdNext"));
            Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
            Click(QStringLiteral("cmdAdd"));
            Click(QStringLiteral("optMode(0)"));
        } else {
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdAdd"));
        }
        Click(QStringLiteral("optM0(1)"));  // drug-dissolved matrix
        Click(QStringLiteral("cmdNext"));
        ASSERT_EQ(Step(), 1);
        // Matrix thickness [cm], Dm, Kds and Cd: the defaults, shown and held.
        const std::pair<const char*, double> shown[] = {
            {"txt1P(0)", 0.005}, {"txt1P(1)", 1e-10}, {"txt1P(2)", 1}, {"txt1P(3)", 1e4}};
        for (const auto& [box, value] : shown) {
            const QString text = Ctl<QLineEdit>(QString::fromLatin1(box))->text();
            EXPECT_EQ(ParseLocaleDouble(text, DecimalSeparator()), value) << box << " \"" << text.toStdString() << '"';
        }
        EXPECT_EQ(Ctl<QComboBox>(QStringLiteral("cbo1P(0)"))->currentIndex(), 0);  // [cm]
        const FormulationParamsRecord& f = Model().FormulationParams;
        EXPECT_EQ(f.Thickness, 0.005);
        EXPECT_EQ(f.ThicknessUnit, 0);
        EXPECT_EQ(f.Diffusivity, 1e-10);
        EXPECT_EQ(f.Partition, 1);
        EXPECT_EQ(f.InitialConc, 1e4);
        EXPECT_TRUE(Ctl<QPushButton>(QStringLiteral("cmdNext"))->isEnabled());  // every page valid
        Turn(QStringLiteral("sstP"), 1);
        m_form->grab().save(ShotPath(QStringLiteral("road_new_matrix_case_%1").arg(&r - sessions)));
    }
    for (const QString& text : boxes.Texts())
        EXPECT_TRUE(text.contains(QStringLiteral("Reset this window to initial state"))) << text.toStdString();
}

}  // namespace
