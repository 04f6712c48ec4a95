// The data-analysis road end to end, as a user walks it: in vitro permeation data pasted into
// the replicate grid, the automatic steady-state regression, the in vitro parameters, the data
// file imported into the in vitro calculator of a new simulation case, the run, and the
// simulated steady flux against the flux of the data.
#include "EventWait.h"
#include "RoadFixture.h"
#include "UserLocale.h"

#include "FitTruths.h"
#include "aidwindows.h"
#include "curvefits.h"
#include "frmESPP1.h"
#include "observeddata.h"
#include "observedtable.h"

#include "../graphs/graphwindows.h"

#include "exchangefiles.h"
#include "modelfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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
    const double regressedFlux = ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt4E0(1)"))).value();
    const double regressedLag = ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt4E0(2)"))).value();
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
    EXPECT_EQ(ReadTextBoxDouble(calculator->txtV[6]).value(), 0.002);
    EXPECT_NEAR(ReadTextBoxDouble(calculator->txtV[7]).value(), regressedFlux, 1e-5 * regressedFlux);
    calculator->cmdCalc->click();
    calculator->cmdOK->click();
    QApplication::processEvents();
    EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(3)"))).value(), d, 1e-5 * d);
    EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))).value(), cs, 1e-5 * cs);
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

// The bytes of file `path`.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A box and the text typed into it.
struct Box {
    const char* name;
    const char* text;
};

// Empty for equal texts, else the first line where `b` differs from `a`, as "line n: a | b".
QString FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> linesA = a.split('\n');
    const QList<QByteArray> linesB = b.split('\n');
    for (qsizetype i = 0; i < std::max(linesA.size(), linesB.size()); ++i)
        if (linesA.value(i) != linesB.value(i))
            return QStringLiteral("line %1: %2 | %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(linesA.value(i).trimmed()), QString::fromUtf8(linesB.value(i).trimmed()));
    return {};
}

class DataCaseRoadTest : public RoadTest {
protected:
    // Opens `saved` in a new case and saves it as `name` "unlooked" at once, then as `name`
    // "looked" after every page was shown and `look` done: both are `saved` byte for byte.
    void ExpectReopenedCaseSavesTheSameFile(const QString& saved, const QString& name,
                                            const std::function<void()>& look = {})
    {
        Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("cmdOpen(1)"));
        OpenInDialog(QFileInfo(saved).fileName());
        Click(QStringLiteral("cmdNext"));
        const auto saveAgain = [&](const QString& suffix) {
            SCOPED_TRACE(suffix.toStdString());
            SaveAs(name + suffix);
            const QByteArray again = Bytes(FilePath(name + suffix + QStringLiteral(".pmdt")));
            EXPECT_FALSE(again.isEmpty());
            EXPECT_EQ(FirstDifference(Bytes(saved), again), QString());
        };
        saveAgain(QStringLiteral("unlooked"));
        auto* pages = Ctl<TabControl>(QStringLiteral("sstD(1)"));
        for (int tab = 1; tab < pages->count(); ++tab)
            if (pages->isTabEnabled(tab))
                Turn(QStringLiteral("sstD(1)"), tab);
        if (look)
            look();
        Turn(QStringLiteral("sstD(1)"), 0);
        saveAgain(QStringLiteral("looked"));
    }
};

// A flux and lag time of the user's own, typed over the values of the regression window on
// the Analysis page, and the parameters calculated from them, stay through the Graph pages, a
// save, the reopening of the file and a look at every page: the reopened case saved again is
// the same file, byte for byte. The typed values describe a membrane in closed form: one
// layer, L 0.002 cm, J 5 mcg/cm2/h and lag 2 h give D = L^2 / (6 lag) = 9.259259E-11 cm2/s
// and Cs = 6 J lag / L = 30000 mcg/mL; two layers, stratum corneum 0.001 cm of Dsc 1E-09 on
// 0.01 cm of viable skin of Dvs 1E-06 with K 2 and Cs 1020 mcg/mL, give J 3.6 and lag
// 0.0618192 h intact, J 183.6 and lag (0.01 cm)^2 / (6 Dvs) = 0.00462963 h stripped (series
// resistances and first moment of the steady profile).
TEST_F(DataCaseRoadTest, TypedFluxAndLagSurviveTheGraphPagesAReopeningAndASave)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    struct Result {
        const char* label;
        double truth;
    };
    struct Row {
        const char* name;
        int layers;  // optM10 index: 0 one layer, 1 two layers
        std::vector<Box> typed;
        const char* calculate;
        std::vector<Result> results;
        std::vector<int> graphTabs;
    };
    const Row rows[] = {
        {"layers1",
         0,
         {{"txt4E0(0)", "0.002"}, {"txt4E0(1)", "5"}, {"txt4E0(2)", "2"}},
         "cmd4E0",
         {{"lbl4E0(0)", 9.259259259259259e-11}, {"lbl4E0(1)", 30000}},
         {1}},
        {"layers2",
         1,
         {{"txt4E1(0)", "0.001"},
          {"txt4E1(1)", "0.011"},
          {"txt4E1(2)", "3.6"},
          {"txt4E1(3)", "0.0618192"},
          {"txt4E1(4)", "183.6"},
          {"txt4E1(5)", "0.00462963"}},
         "cmd4E1",
         {{"lbl4E1(0)", 1e-9}, {"lbl4E1(1)", 1e-6}, {"lbl4E1(2)", 2}, {"lbl4E1(3)", 1020}},
         {1, 3}},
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
        for (int tab : r.graphTabs) {
            Turn(QStringLiteral("sstD(1)"), tab);
            Click(tab == 1 ? QStringLiteral("opt1E0(1)") : QStringLiteral("opt3E(1)"));
            Click(tab == 1 ? QStringLiteral("cmd1E0") : QStringLiteral("cmd3E"));
        }
        Turn(QStringLiteral("sstD(1)"), 4);
        for (const Box& box : r.typed)
            Type(QString::fromLatin1(box.name), QString::fromLatin1(box.text));
        Click(QString::fromLatin1(r.calculate));
        QStringList shown;
        for (const Result& result : r.results) {
            const double value = ReadLabelDouble(Ctl<QLabel>(QString::fromLatin1(result.label)));
            EXPECT_NEAR(value, result.truth, 1e-4 * result.truth) << result.label;
            shown.append(Ctl<QLabel>(QString::fromLatin1(result.label))->text());
        }
        // What the Analysis page shows: the typed boxes as typed and the results.
        const auto analysisPage = [&] {
            QStringList texts;
            for (const Box& box : r.typed)
                texts.append(QString::number(ReadTextBoxDouble(Ctl<QLineEdit>(QString::fromLatin1(box.name))).value()));
            for (const Result& result : r.results)
                texts.append(Ctl<QLabel>(QString::fromLatin1(result.label))->text());
            return texts;
        };
        QStringList typed;
        for (const Box& box : r.typed)
            typed.append(QString::number(QString::fromLatin1(box.text).toDouble()));
        const QStringList expected = typed + shown;
        for (int tab : r.graphTabs) {
            SCOPED_TRACE(tab);
            Turn(QStringLiteral("sstD(1)"), tab);
            Turn(QStringLiteral("sstD(1)"), 4);
            EXPECT_EQ(analysisPage(), expected);
        }
        SaveAs(QString::fromLatin1(r.name));
        const QString saved = FilePath(QString::fromLatin1(r.name) + QStringLiteral(".pmdt"));
        ModelState back;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(back, saved, dataType, false).ok);
        const EstimationDataRecord& e = back.EstimationData;
        if (r.layers == 0) {
            EXPECT_EQ(e.FluxIntact, 5);
            EXPECT_EQ(e.LagIntact, 2);
            EXPECT_NEAR(e.Dsc, r.results[0].truth, 1e-4 * r.results[0].truth);
            EXPECT_NEAR(e.Cs, r.results[1].truth, 1e-4 * r.results[1].truth);
        } else {
            EXPECT_EQ(e.FluxStripped, 183.6);
            EXPECT_EQ(e.LagStripped, 0.00462963);
            EXPECT_NEAR(e.Kscvs, r.results[2].truth, 1e-4 * r.results[2].truth);
        }

        ExpectReopenedCaseSavesTheSameFile(saved, QString::fromLatin1(r.name), [&] {
            Turn(QStringLiteral("sstD(1)"), 4);
            EXPECT_EQ(analysisPage(), expected);
            m_form->grab().save(ShotPath(QStringLiteral("road_typed_analysis_") + QString::fromLatin1(r.name)));
        });

        // A box retyped after the calculation leaves no parameters of the values before, on the
        // page or in the file, though the box is still being typed into when the case is saved.
        Turn(QStringLiteral("sstD(1)"), 4);
        Type(QString::fromLatin1(r.typed[1].name), QStringLiteral("7"));
        ASSERT_TRUE(Ctl<QLineEdit>(QString::fromLatin1(r.typed[1].name))->hasFocus());
        SaveAs(QString::fromLatin1(r.name) + QStringLiteral("_retyped"));
        for (const Result& result : r.results)
            EXPECT_EQ(Ctl<QLabel>(QString::fromLatin1(result.label))->text(), QString()) << result.label;
        ModelState retyped;
        ASSERT_TRUE(ReadModelFile(retyped, FilePath(QString::fromLatin1(r.name) + QStringLiteral("_retyped.pmdt")),
                                  dataType, false)
                        .ok);
        EXPECT_EQ(retyped.EstimationData.Dsc, 0);
        EXPECT_EQ(retyped.EstimationData.Cs, 0);
        EXPECT_EQ(r.layers == 0 ? retyped.EstimationData.FluxIntact : retyped.EstimationData.ThicknessWhole, 7);
        Click(QStringLiteral("cmdAdd"));
    }
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// A data case of every type, analysed, saved, opened again and saved again, first at once and
// then after a look at every page, is the same file each time, byte for byte.
TEST_F(DataCaseRoadTest, EveryDataCaseReopenedLookedAtAndSavedAgainIsTheSameFile)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const auto rowsOf = [](const std::vector<double>& x, const std::function<double(double)>& y) {
        QString text;
        for (double v : x)
            text += QString::number(v, 'g', 17) + '\t' + QString::number(y(v), 'g', 17) + '\n';
        return text;
    };
    std::vector<double> hours;
    for (int i = 0; i <= 16; ++i)
        hours.push_back(i);
    struct Row {
        const char* name;
        int type;       // optM1 index: data type - 1
        int subChoice;  // optM10 (layers) for permeation, optM12 (route) for pharmacokinetics; -1 none
        QString data;
        std::vector<Box> typed;
        std::vector<std::pair<int, const char*>> commands;  // page, command (or null: a look)
    };
    const Row rows[] = {
        // Permeation data looked at before any regression: the count of a new case stays.
        {"permeation", 0, 0, rowsOf(hours, CrankAmount), {}, {{1, nullptr}}},
        {"release",
         1,
         -1,
         rowsOf(release.t, [&](double t) { return fittruth::releasedAmount(release.q0, release.tau(t)); }),
         {{"txt1E1(0)", "0.05"}, {"txt1E1(1)", "1000"}},
         {{1, "cmd1E1"}}},
        {"bolus",
         2,
         1,
         rowsOf({0.1, 0.25, 0.5, 1, 2, 4, 8, 12, 24},
                [](double t) { return 10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t); }),
         {{"txt1E3(0)", "1"}},
         {{1, "cmd1E3"}}},
        {"transdermal",
         2,
         0,
         rowsOf(hours, [](double t) { return 1 - std::exp(-0.5 * t); }),
         {{"txt4E2(0)", "10"}, {"txt4E2(1)", "0.5"}, {"txt4E2(6)", "1"}, {"txt4E2(7)", "2"}},
         {{4, "cmd4E22"}}},
        {"distribution",
         3,
         -1,
         rowsOf(skin.depth(),
                [&](double x) {
                    return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
                }),
         {{"txt1E4(0)", "0.0555555555555556"}, {"txt1E4(1)", "0.002"}, {"txt1E4(2)", "1000"}},
         {{1, "cmd1E4"}}},
        {"effect", 4, -1, rowsOf(hours, [](double t) { return 40 * t / (4 + t); }), {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Click(QStringLiteral("optMode(1)"));
        Click(frmSPACE::ElementName(QStringLiteral("optM1"), r.type));
        if (r.subChoice >= 0)
            Click(
                frmSPACE::ElementName(r.type == 0 ? QStringLiteral("optM10") : QStringLiteral("optM12"), r.subChoice));
        Click(QStringLiteral("cmdNext"));
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, r.data);
        for (const auto& [page, command] : r.commands) {
            Turn(QStringLiteral("sstD(1)"), page);
            for (const Box& box : r.typed)
                Ctl<QLineEdit>(QString::fromLatin1(box.name))->setText(QString::fromLatin1(box.text));
            if (command != nullptr)
                Click(QString::fromLatin1(command));
        }
        Turn(QStringLiteral("sstD(1)"), 0);
        SaveAs(QString::fromLatin1(r.name));
        const QString saved = FilePath(QString::fromLatin1(r.name) + QStringLiteral(".pmdt"));
        ExpectReopenedCaseSavesTheSameFile(saved, QString::fromLatin1(r.name));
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

// Blood concentrations after an i.v. bolus, 80 e^-1.5t + 20 e^-0.2t ng/mL, observed from 0.1
// to 24 h, and their cumulative AUC worked by hand in (ng/mL)*h: the triangle from the origin to
// the first point, then the logarithmic trapezoid of each step, as the curve falls throughout.
const std::vector<double> kBolusTimes = {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 24};
double BolusNgPerMl(double t) { return 80 * std::exp(-1.5 * t) + 20 * std::exp(-0.2 * t); }
std::vector<double> BolusAucByHand()
{
    std::vector<double> c;
    for (double t : kBolusTimes)
        c.push_back(BolusNgPerMl(t));
    return fittruth::AucLinearUpLogDown(kBolusTimes, c);
}

class BolusAucRoadTest : public RoadTest {
protected:
    // The transdermal case of the bolus data in tab `tab`, never graphed, has the AUC of its
    // data, 143.876 (ng/mL)*h from 0.1 to 24 h: in the note of the graph of all data, pressed on
    // another transdermal case, in the cumulative AUC of a Save As as `saveAs`, and on its Graph
    // page; never an area of 0. The graph is shot as `shot`.
    void ExpectTheAucOfTheBolusData(int tab, const QString& saveAs, const QString& shot)
    {
        const std::vector<double> byHand = BolusAucByHand();
        const double whole = byHand.back() - byHand.front();
        ASSERT_NEAR(whole, 143.876, 5e-4);
        const QString aucLine =
            QStringLiteral("AUC (0.10 - 24.00 h) [(ng/mL)*h] = ") + QString::asprintf("%.5E", whole);

        // Another transdermal case, and the graph of all data from its Graph page.
        Click(QStringLiteral("cmdAdd"));
        OpenDataCase(2, 0);
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, QStringLiteral("0\t0\n1\t10\n2\t5\n"));
        Turn(QStringLiteral("sstD(1)"), 1);
        Click(QStringLiteral("cmdG(4)"));
        ASSERT_NE(GraphWindowOf(1), nullptr);
        const QStringList notes = DrawnNoteLines(1);
        EXPECT_TRUE(notes.contains(aucLine)) << notes.join(" | ").toStdString();
        EXPECT_FALSE(notes.join(u'|').contains(QStringLiteral("0.00000E+00"))) << notes.join(" | ").toStdString();
        GraphWindowOf(1)->resize(900, 1000);
        GraphWindowOf(1)->grab().save(ShotPath(shot));
        CloseGraphWindows();

        // Saved As before its Graph page is seen, the case files the AUC of each data time.
        Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        ASSERT_EQ(Model().PkRoute, 0);
        SaveAs(saveAs);
        ModelState saved;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(saved, FilePath(saveAs + QStringLiteral(".pmdt")), dataType, false).ok);
        ASSERT_EQ(saved.CumAucA.size(), byHand.size());
        // The engine gives six digits of each area, kept in (mcg/mL)*h.
        for (std::size_t i = 0; i < byHand.size(); ++i)
            EXPECT_NEAR(1000 * saved.CumAucA[i], byHand[i], 5e-6 * byHand[i]) << kBolusTimes[i];

        // Its Graph page shows the same area.
        Turn(QStringLiteral("sstD(1)"), 1);
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl1E2"))->text(), QString::asprintf("%.5E", whole));
    }
};

// A fitted i.v. bolus data file opened and turned on step 0 to transdermal delivery.
TEST_F(BolusAucRoadTest, BolusDataTurnedTransdermalHaveTheirAucBeforeTheirGraphPage)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    // The bolus data in ng/mL, fitted to two compartments with a dose of 1 mg, saved.
    Click(QStringLiteral("optMode(1)"));
    Click(QStringLiteral("optM1(2)"));
    Click(QStringLiteral("optM12(1)"));
    Choose(QStringLiteral("cboM12"), 2);  // [ng/mL]
    Click(QStringLiteral("cmdNext"));
    QString rows;
    for (double t : kBolusTimes)
        rows += QString::number(t) + u'\t' + QString::number(BolusNgPerMl(t), 'g', 17) + u'\n';
    Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
    Turn(QStringLiteral("sstD(1)"), 1);
    Type(QStringLiteral("txt1E3(0)"), QStringLiteral("1"));
    Ctl<UpDown>(QStringLiteral("upd1E3"))->setValue(2);
    Click(QStringLiteral("cmd1E3"));
    ASSERT_TRUE(HasCurveFit(Model()));
    SaveAs(QStringLiteral("bolus"));

    // Opened in a case of its own and turned to transdermal delivery; its Graph page stays unseen.
    Click(QStringLiteral("cmdAdd"));
    Click(QStringLiteral("optMode(1)"));
    Click(QStringLiteral("cmdOpen(1)"));
    OpenInDialog(QStringLiteral("bolus.pmdt"));
    ASSERT_EQ(Model().PkRoute, 1);
    Click(QStringLiteral("optM12(0)"));
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 2);
    ExpectTheAucOfTheBolusData(Tabs()->currentIndex(), QStringLiteral("bolus as transdermal"),
                               QStringLiteral("road_bolus_turned_transdermal_all_data"));
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// The same data saved by the version before the AUC was formed on a change of route: the file
// holds areas of 0 for them. Opened, it holds the AUC of its data before its Graph page is seen.
TEST_F(BolusAucRoadTest, AnAucOfZerosFiledByAnEarlierVersionOpensAsTheAucOfItsData)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    const QString name = QStringLiteral("transdermal_auc_zeros.pmdt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/") + name, FilePath(name)));
    ModelState filed;
    qint16 dataType = -1;
    ASSERT_TRUE(ReadModelFile(filed, FilePath(name), dataType, false).ok);
    ASSERT_EQ(filed.TimePoints, kBolusTimes);
    ASSERT_EQ(filed.CumAucA, std::vector<double>(kBolusTimes.size(), 0.0));

    Click(QStringLiteral("optMode(1)"));
    Click(QStringLiteral("cmdOpen(1)"));
    OpenInDialog(name);
    ASSERT_EQ(Model().PkRoute, 0);
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 2);
    ExpectTheAucOfTheBolusData(Tabs()->currentIndex(), QStringLiteral("zeros saved again"),
                               QStringLiteral("road_auc_zeros_opened_all_data"));
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// Transdermal data opened while the engine's exchange file cannot be written: the case opens,
// and once the Open dialog has gone, one message says that its AUC could not be formed and why,
// by the Open button and by Enter alike. Its Graph page, turned to once the file can be written,
// forms the AUC of the data and tells nothing more.
TEST_F(BolusAucRoadTest, AnOpenWhoseAucCannotBeFormedSaysSoOnceTheDialogHasGone)
{
    const QString name = QStringLiteral("transdermal_auc_zeros.pmdt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/") + name, FilePath(name)));
    const std::vector<double> byHand = BolusAucByHand();
    const auto openDialogShown = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmFOPEN*>(top) != nullptr && top->isVisible())
                return true;
        return false;
    };
    struct Row {
        const char* road;
        std::function<void(frmFOPEN*)> open;
    };
    const Row rows[] = {
        {"the Open button", [](frmFOPEN* dialog) { dialog->findChild<QPushButton*>("cmdOpen")->click(); }},
        {"Enter",
         [](frmFOPEN* dialog) {
             QApplication::setActiveWindow(dialog);
             ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, kEventWaitMs));
             QTest::keyClick(dialog->findChild<FileList*>("filF"), Qt::Key_Return);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        if (&r != rows)
            Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("optMode(1)"));
        Click(QStringLiteral("cmdOpen(1)"));
        frmFOPEN* dialog = FileOpenForm();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(m_files.path()));
        ASSERT_TRUE(dialog->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(name));
        MessageAnswerer boxes(QMessageBox::Ok);
        bool toldOverTheDialog = false;
        boxes.OnEachBox([&] { toldOverTheDialog = toldOverTheDialog || openDialogShown(); });
        // A folder where the exchange file should be: it cannot be written, and nothing else fails.
        const QString exchange = ExchangeFilePath(Model(), kPkAucExchangeFile);
        QFile::remove(exchange);  // the one an AUC formed before left
        ASSERT_TRUE(QDir().mkdir(exchange));
        r.open(dialog);
        const bool told = QTest::qWaitFor([&] { return !boxes.Texts().isEmpty(); }, kEventWaitMs);
        ASSERT_TRUE(QDir().rmdir(exchange));
        ASSERT_TRUE(told) << "the message";
        ASSERT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(u'|').toStdString();
        const QString& text = boxes.Texts()[0];
        EXPECT_TRUE(text.startsWith(QStringLiteral("\"%1\" was opened, but the cumulative AUC of its data could not be "
                                                   "formed, so no AUC is shown; the file is as it was.")
                                        .arg(name)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n\"pkauc.txt\" could not be saved: "))) << text.toStdString();
        EXPECT_FALSE(toldOverTheDialog);
        boxes.Pictures()[0].save(ShotPath(QStringLiteral("road_open_auc_unformed")));
        // The case is the file's, without an AUC, and the file is as it was.
        QFile opened(FilePath(name));
        QFile copied(QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/") + name);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
        EXPECT_EQ(opened.readAll(), copied.readAll());
        EXPECT_EQ(Model().TimePoints, kBolusTimes);
        EXPECT_EQ(Model().PkRoute, 0);
        EXPECT_FALSE(PkAucAnalysed(Model()));

        Click(QStringLiteral("cmdNext"));
        ASSERT_EQ(Step(), 2);
        Turn(QStringLiteral("sstD(1)"), 1);
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl1E2"))->text(),
                  QString::asprintf("%.5E", byHand.back() - byHand.front()));
        EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(u'|').toStdString();
    }
}

// The same data file with a deconvolution of 97 rows beginning 0,0.1,0,0, and that file with one
// area too many, a whole number, a coefficient too few, a row count of 96 or no row count, and
// files of version 5.1 whose deconvolution table or Cs time course holds a row more than its count
// gives: the Open refuses each naming the block and the line where it begins or where its first
// surplus item stands, not the table or the count the surplus runs into, and the case shown stays.
// The file as written opens with its 97 rows, and so does the file with its count and rows on one
// line and an end-of-file mark after them: only the order and number of the items matter. A file
// whose last bytes are NULed, one that lost area lines and one with a text among its rows are
// refused naming the line of the damage, the blocks, and the text.
TEST_F(BolusAucRoadTest, AnOpenOfAFileWithAnAucBlockOrTableOfAnotherLengthNamesTheBlock)
{
    QFile source(QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/transdermal_auc_zeros.pmdt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray written = source.readAll();
    const QByteArray countAndRow = "\r\n1\r\n0,0,0,0\r\n";
    ASSERT_TRUE(written.endsWith(countAndRow));
    written.chop(countAndRow.size());
    // The areas end on this line; the count and the rows follow.
    const int lastArea = int(written.count('\n')) + 1;
    QByteArray table;
    for (int r = 0; r < 97; ++r)
        table += QByteArray::number(r / 4.0) + ',' + QByteArray::number(0.1 / (r + 1)) + ",0," + QByteArray::number(r)
                 + "\r\n";
    ASSERT_TRUE(table.startsWith("0,0.1,0,0\r\n"));
    struct Row {
        const char* name;
        QByteArray bytes;
        QString told;  // what the message ends with; empty: the file opens
    };
    // The nine coefficients begin here, before the twelve areas.
    const int firstCoefficient = lastArea - 11 - 9;
    const QString coefficientsAndAuc =
        QStringLiteral("line %1: the coefficients and the cumulative AUC hold %2 values instead of 21, 9 coefficients "
                       "and one area for each row of the mean table")
            .arg(firstCoefficient);
    QByteArray coefficientShort = written;
    ASSERT_EQ(coefficientShort.count("\r\n1.5\r\n"), 1);
    coefficientShort.replace("\r\n1.5\r\n", "\r\n");
    // Files of version 5.1 with one row more than their count gives.
    const auto legacyWithLine = [](const char* fixture, int line, const QByteArray& text) {
        QFile legacy(QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/legacy/") + QLatin1String(fixture));
        EXPECT_TRUE(legacy.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = legacy.readAll().split('\n');
        lines[line - 1] = text;
        return lines.join('\n');
    };
    const QString earlier = QStringLiteral(" (a file of the earlier version \"PERM-SIM(R) 5.1\")");
    // The file as written with its twelve areas two to a line and each row of its table over two
    // lines: the same items on other lines.
    QList<QByteArray> lines = written.split('\n');
    for (int pair = 0; pair < 6; ++pair) {
        const int first = lastArea - 12 + pair;  // 0-based index of the pair's first area
        lines[first] = lines[first].trimmed() + ',' + lines[first + 1];
        lines.removeAt(first + 1);
    }
    const QByteArray areasInPairs = lines.join('\n');
    QByteArray tableOverTwoLines;
    for (const QByteArray& row : table.trimmed().split('\n')) {
        const QList<QByteArray> values = row.trimmed().split(',');
        tableOverTwoLines += values[0] + ',' + values[1] + "\r\n" + values[2] + ',' + values[3] + "\r\n";
    }
    const Row rows[] = {
        {"an area too many", written + "\r\n7\r\n97\r\n" + table, coefficientsAndAuc.arg(22)},
        {"a coefficient too few", coefficientShort + "\r\n97\r\n" + table, coefficientsAndAuc.arg(20)},
        {"a row count of 96", written + "\r\n96\r\n" + table,
         QStringLiteral("line %1: the file goes on after the deconvolution table, 4 values a row for the 96 rows of "
                        "its count of 96")
             .arg(lastArea + 2 + 96)},
        {"no row count", written + "\r\n" + table,
         QStringLiteral("line %1: the deconvolution row count is missing: the deconvolution table begins here "
                        "without it, 388 values in rows of 4")
             .arg(lastArea + 1)},
        {"a deconvolution row more in version 5.1", legacyWithLine("v51_data_pk.pmdt", 15, "0.5,1,2,50\n1,1,2,50"),
         QStringLiteral("line 16: the file goes on after the deconvolution table, 4 values a row for the 1 row of its "
                        "count of 0 (no rows are kept as one row of zeros)")
             + earlier},
        {"a Cs time course row more in version 5.1", legacyWithLine("v51_data_invitro.pmdt", 25, "1,0.9\n2,0.8"),
         QStringLiteral("line 26: the file goes on after the Cs time course, 2 values a row for the 2 rows, 0 to 1, of "
                        "its count of 0 (a count of 0 is taken as 1, the index of the last row)")
             + earlier},
        {"the areas two to a line, one too many", areasInPairs + ",7\r\n97\r\n" + tableOverTwoLines,
         coefficientsAndAuc.arg(22)},
        {"as written", written + "\r\n97\r\n" + table, QString()},
        {"the areas two to a line, each row over two lines", areasInPairs + "\r\n97\r\n" + tableOverTwoLines,
         QString()},
        {"the count and the rows on one line, a ^Z after them",
         written + "\r\n97," + table.trimmed().replace("\r\n", ",") + "\r\n\x1a", QString()},
        // The last row 24,0.00103093,0,96 with its last seven bytes overwritten by NUL
        // bytes, the file's length kept: its last value would read as 0.
        {"the last seven bytes NULed", (written + "\r\n97\r\n" + table).chopped(7) + QByteArray(7, '\0'),
         QStringLiteral("line %1: a NUL follows \"24,0.00103093\" where its line should end: the end of "
                        "the file is damaged (cut short or overwritten)")
             .arg(lastArea + 98)},
        // Four area lines lost before a table of two rows, the first ending in 0: the rows would be
        // read from that 0 on, a count of 0 and its one row.
        {"four area lines lost", written.chopped(12) + "\r\n2\r\n0,33.3333,0,0\r\n24,0.0248862,0.124719,104.677\r\n",
         coefficientsAndAuc.arg(17)},
        {"a text among the rows",
         [&] {
             QList<QByteArray> rows = (written + "\r\n97\r\n" + table).split('\n');
             rows.insert(lastArea + 41, "x\r");
             return rows.join('\n');
         }(),
         QStringLiteral("line %1: \"x\" is not a finite number").arg(lastArea + 42)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString name = QString::fromLatin1(r.name) + QStringLiteral(".pmdt");
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(r.bytes), r.bytes.size());
        file.close();

        MessageAnswerer boxes(QMessageBox::Ok);
        Click(QStringLiteral("optMode(1)"));
        const qint16 shownType = Model().DataType;
        const std::vector<double> shownTimes = Model().TimePoints;
        const QByteArray workingFile = Bytes(Model().TempModelFile);
        Click(QStringLiteral("cmdOpen(1)"));
        OpenInDialog(name);
        if (r.told.isEmpty()) {
            EXPECT_EQ(Model().DataCount2, 97);
            EXPECT_EQ(Model().AmountA[96], 96.0);
            EXPECT_EQ(boxes.Texts(), QStringList());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Texts().isEmpty(); }, kEventWaitMs)) << "the message";
        ASSERT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(u'|').toStdString();
        const QString& text = boxes.Texts()[0];
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\" could not be read: ").arg(name) + r.told))
            << text.toStdString();
        boxes.Pictures()[0].save(ShotPath(QStringLiteral("road_open_refused_%1").arg(&r - rows)));
        EXPECT_EQ(Model().DataType, shownType);
        EXPECT_EQ(Model().TimePoints, shownTimes);
        EXPECT_EQ(Bytes(Model().TempModelFile), workingFile);
        FileOpenForm()->cmdCancel_Click();
    }
}

// < Back reads the data sheet it leaves into the case, as Next, a tab switch and a save do: of
// every kind of observed data, with the point and the comma as the user's separator, points
// pasted into the empty sheet and a cell typed over after them come back after < Back and
// Next >, and a Save As files them. Transdermal data turned to a bolus and back on step 0 in
// between have the AUC of the data typed (linear up, log down by hand).
TEST_F(DataCaseRoadTest, BackKeepsWhatWasTypedOnTheSheetOfEveryKindOfData)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    // A cell typed over: its row and column on the sheet, and the number typed.
    struct Typed {
        int row;
        int column;
        double value;
    };
    struct Row {
        const char* name;
        int type;       // optM1 index: data type - 1
        int subChoice;  // optM10 (layers) for permeation, optM12 (route) for pharmacokinetics; -1 none
        std::vector<double> x;
        std::vector<double> y;
        std::vector<Typed> typed;
        double kept;  // the case keeps the values shown times this: blood concentrations in mcg/mL
    };
    constexpr int kX = ObservedTableModel::kXColumn;
    constexpr int kY = ObservedTableModel::kFirstValueColumn;
    const Row rows[] = {
        {"permeation", 0, 0, {0, 1, 2, 3, 4}, {0, 1.5, 3.5, 5.5, 7.5}, {{4, kY, 6}}, 1},
        {"release", 1, -1, {0.5, 1, 2, 4}, {100, 140, 200, 280}, {{3, kY, 290}}, 1},
        // Shown in ng/mL.
        {"transdermal", 2, 0, {0.05, 1, 2, 4, 8}, {0, 10, 8, 4, 2}, {{0, kX, 0.25}, {4, kY, 3}}, 1e-3},
        {"distribution", 3, -1, {0.0002, 0.0004, 0.0008, 0.0016}, {900, 700, 400, 100}, {{1, kY, 650}}, 1},
        {"effect", 4, -1, {1, 2, 4, 8}, {10, 18, 27, 33}, {{2, kX, 5}}, 1},
    };
    for (const qint16 comma : {0, 1}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << r.name << (comma ? " with the comma" : " with the point"));
            Model().DecimalComma = comma;
            const auto text = [](double v) { return QString::number(v, 'g', 17).replace(u'.', DecimalSeparator()); };
            Click(QStringLiteral("optMode(1)"));
            Click(frmSPACE::ElementName(QStringLiteral("optM1"), r.type));
            if (r.subChoice >= 0)
                Click(frmSPACE::ElementName(r.type == 0 ? QStringLiteral("optM10") : QStringLiteral("optM12"),
                                            r.subChoice));
            if (r.type == 2)
                Choose(QStringLiteral("cboM12"), 2);  // [ng/mL]
            Click(QStringLiteral("cmdNext"));
            ASSERT_EQ(Step(), 2);
            QString pasted;
            for (std::size_t i = 0; i < r.x.size(); ++i)
                pasted += text(r.x[i]) + u'\t' + text(r.y[i]) + u'\n';
            Paste(QStringLiteral("msgE(0)"), 0, kX, pasted);
            std::vector<double> x = r.x;
            std::vector<double> y = r.y;
            auto* grid = Ctl<QTableView>(QStringLiteral("msgE(0)"));
            for (const Typed& typed : r.typed) {
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(typed.row, typed.column));
                QTest::keyClicks(grid, text(typed.value));
                QTest::keyClick(grid, Qt::Key_Return);
                (typed.column == kX ? x : y)[std::size_t(typed.row)] = typed.value;
            }
            ASSERT_EQ(Model().DataType, r.type + 1);
            std::vector<double> kept = y;
            for (double& v : kept)
                v *= r.kept;

            Click(QStringLiteral("cmdBack"));
            ASSERT_EQ(Step(), 0);
            // The data typed are the case's, whatever is made of them on step 0.
            const MeanErrorTable back = MeanTableOf(Model(), 0);
            EXPECT_EQ(back.X, x);
            EXPECT_EQ(back.Mean, kept);
            if (r.type == 2 && r.subChoice == 0) {
                Click(QStringLiteral("optM12(1)"));
                Click(QStringLiteral("optM12(0)"));
                const std::vector<double> byHand = fittruth::AucLinearUpLogDown(x, y);
                ASSERT_EQ(Model().CumAucA.size(), byHand.size());
                for (std::size_t i = 0; i < byHand.size(); ++i)
                    EXPECT_NEAR(1000 * Model().CumAucA[i], byHand[i], 5e-6 * std::max(1.0, byHand[i])) << i;
            }

            Click(QStringLiteral("cmdNext"));
            ASSERT_EQ(Step(), 2);
            const auto* sheet = qobject_cast<ObservedTableModel*>(grid->model());
            ASSERT_NE(sheet, nullptr);
            for (std::size_t i = 0; i < x.size(); ++i) {
                EXPECT_EQ(sheet->Value(int(i), kX), x[i]) << i;
                EXPECT_EQ(sheet->Value(int(i), kY), kept[i]) << i;
            }
            const QString name = QStringLiteral("%1 back %2").arg(QString::fromLatin1(r.name)).arg(comma);
            SaveAs(name);
            ModelState saved;
            qint16 dataType = -1;
            ASSERT_TRUE(ReadModelFile(saved, FilePath(name + QStringLiteral(".pmdt")), dataType, false).ok);
            saved.DataType = dataType;
            const MeanErrorTable filed = MeanTableOf(saved, 0);
            EXPECT_EQ(filed.X, x);
            EXPECT_EQ(filed.Mean, kept);
            Click(QStringLiteral("cmdAdd"));
        }
    }
    Model().DecimalComma = 0;
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// A sheet that cannot be read on the way to another data page is shown again with the message
// that names the point, in place of the page of the data before: the Graph page of release data,
// and the Analysis page of two-layer permeation data whose stripped-skin sheet holds a time with
// no amount.
TEST_F(DataCaseRoadTest, ASheetRefusedOnTheWayToAPageIsShownAgainNamingThePoint)
{
    struct Row {
        const char* name;
        int type;       // optM1 index
        int subChoice;  // optM10 (layers), -1 none
        const char* sheet;
        int sheetTab;  // the tab of the sheet
        int page;      // the page turned to
    };
    const Row rows[] = {
        {"release, Graph page", 1, -1, "msgE(0)", 0, 1},
        {"two layers, Analysis page", 0, 1, "msgE(1)", 2, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Click(QStringLiteral("optMode(1)"));
        Click(frmSPACE::ElementName(QStringLiteral("optM1"), r.type));
        if (r.subChoice >= 0)
            Click(frmSPACE::ElementName(QStringLiteral("optM10"), r.subChoice));
        Click(QStringLiteral("cmdNext"));
        ASSERT_EQ(Step(), 2);
        const QString rows3 = QStringLiteral("1\t10\n2\t20\n3\t30\n");
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows3);
        if (r.sheetTab != 0) {
            Turn(QStringLiteral("sstD(1)"), r.sheetTab);
            Paste(QString::fromLatin1(r.sheet), 0, ObservedTableModel::kXColumn, rows3);
        }
        // Point 4: a time typed without an amount.
        auto* grid = Ctl<QTableView>(QString::fromLatin1(r.sheet));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(3, ObservedTableModel::kXColumn));
        QTest::keyClicks(grid, QStringLiteral("4"));
        QTest::keyClick(grid, Qt::Key_Return);
        MessageAnswerer told(QMessageBox::Ok);
        Turn(QStringLiteral("sstD(1)"), r.page);
        ASSERT_EVENTUALLY(!told.Texts().isEmpty());
        ASSERT_EQ(told.Texts().size(), 1);
        EXPECT_TRUE(told.Texts()[0].contains(QStringLiteral("Point 4"))) << told.Texts()[0].toStdString();
        EXPECT_EQ(Ctl<TabControl>(QStringLiteral("sstD(1)"))->currentIndex(), r.sheetTab);
        const QList<QWidget*> pages = m_form->ControlArray<QWidget>(QStringLiteral("picD1"));
        for (int k = 0; k < pages.size(); ++k)
            EXPECT_EQ(pages[k]->isVisible(), k == r.sheetTab) << k;
        EXPECT_TRUE(grid->isVisible());
        // The sheet keeps the point as typed.
        const auto* sheet = qobject_cast<ObservedTableModel*>(grid->model());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Value(3, ObservedTableModel::kXColumn), 4.0);
        m_form->grab().save(ShotPath(QStringLiteral("road_sheet_refused_") + QString::number(r.page)));
        // The point gets its amount, and the case can be left.
        grid->setCurrentIndex(grid->model()->index(3, ObservedTableModel::kFirstValueColumn));
        QTest::keyClicks(grid, QStringLiteral("40"));
        QTest::keyClick(grid, Qt::Key_Return);
        Click(QStringLiteral("cmdAdd"));
    }
}

}  // namespace
