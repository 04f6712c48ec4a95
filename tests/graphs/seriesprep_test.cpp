// Graph series preparation: axis unit factors, the maxima over all cases, and the three
// steps (default styles, what is shown with the axis ranges, the note lines).
#include "seriesprep.h"

#include "colorcode.h"
#include "graphs_fixture.h"

#include "captions.h"
#include "defaults.h"
#include "graphsettings.h"
#include "modelfile.h"
#include "paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(UnitFactors, DisplayFactorsOfEachGraphKind)
{
    struct Row {
        qint16 kind, amount, blood, depth, skin;
        double x, y;
        qint16 pdX = 0, pdY = 0;  // the axis choices of the pharmacodynamics graph
    };
    const Row rows[] = {
        {0, 0, 1, 0, 2, 1, 1e-3},           // mcg/cm2 shown in mg/cm2
        {0, 2, 1, 0, 2, 1, 1e3},            // in ng/cm2
        {1, 1, 3, 0, 2, 1, 1e6},            // mcg/mL in pg/mL
        {2, 1, 1, 2, 2, 1, 1},              // skin concentration in mcg/mL
        {2, 1, 1, 2, 0, 1, 1e-6},           // in g/mL
        {3, 0, 3, 2, 0, 1, 1},              // pharmacodynamics: effect against time
        {3, 0, 2, 2, 0, 1e3, 1, 1, 0},      // against the blood concentration in ng/mL
        {3, 0, 0, 2, 0, 1e-3, 1e-3, 2, 1},  // effect-site against effect-site, in mg/mL
        {3, 0, 3, 2, 0, 1, 1e6, 0, 1},      // effect-site in pg/mL against time
        {4, 1, 1, 2, 2, 1e4, 1},            // depth in mcm
        {4, 1, 1, 1, 1, 10, 1e-3},          // in mm, concentration in mg/mL
    };
    ModelState s;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " units " << r.amount << r.blood << r.depth << r.skin
                                          << " choices " << r.pdX << r.pdY);
        s.CurrentGraph = r.kind;
        s.AmountUnit = r.amount;
        s.BloodConcUnit = r.blood;
        s.DepthUnit = r.depth;
        s.SkinConcUnit = r.skin;
        s.PdGraphXChoice = r.pdX;
        s.PdGraphYChoice = r.pdY;
        EXPECT_DOUBLE_EQ(GetXUnitFactor(s), r.x);
        EXPECT_DOUBLE_EQ(GetYUnitFactor(s), r.y);
        EXPECT_DOUBLE_EQ(GetXUnitFactor(s) * GetXUnitFactorInverse(s), 1);
        EXPECT_DOUBLE_EQ(GetYUnitFactor(s) * GetYUnitFactorInverse(s), 1);
    }
    s.CurrentGraph = 5;
    EXPECT_EQ(GetXUnitFactor(s), 1);
    EXPECT_EQ(GetYUnitFactor(s), 0);
    EXPECT_EQ(GetXUnitFactorInverse(s), 1);
    EXPECT_EQ(GetYUnitFactorInverse(s), 0);
}

class SeriesPreparation : public ::testing::Test {
protected:
    ModelState s = graphtest::DefaultState();
    GraphRunState g;

    void ForCase(qint16 serial, qint16 dataType)
    {
        s.CurrentCase = serial;
        s.DataType = dataType;
        s.CaseMode = dataType == 0 ? 0 : 1;
        PrepareGraphSeries(s, g, 0);
    }

    // A case of one data type whose values `set` gives, and the first lines its note of graph
    // kind `kind` must read after step two.
    struct NoteRow {
        const char* what;
        qint16 dataType;
        int kind;
        void (*set)(ModelState&);
        std::vector<const char*> lines;
    };

    // Step two for a fresh case of `r`'s data type; `before` runs ahead of `r.set`. Checks the
    // note's first lines and returns the note.
    const GraphItem& PrepareNote(const NoteRow& r, const std::function<void()>& before)
    {
        s = graphtest::DefaultState();
        ForCase(2, r.dataType);
        before();
        r.set(s);
        PrepareGraphSeries(s, g, 2);
        const GraphItem& note = s.GraphNote[std::size_t(r.kind)];
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            EXPECT_EQ(note.Text[i], r.lines[i]) << i;
        return note;
    }

    // Visible of series A, B, C and the error bars of each graph kind, as "ABCE" digits.
    std::string Shown() const
    {
        std::string shown;
        for (int k = 0; k < kGraphKindCount; ++k) {
            const std::size_t i = std::size_t(k);
            for (const GraphItem* item :
                 {&s.SeriesStyleA[i], &s.SeriesStyleB[i], &s.SeriesStyleC[i], &s.ErrorBarStyle[i]})
                shown += char('0' + item->Visible);
            shown += k < kGraphKindCount - 1 ? " " : "";
        }
        return shown;
    }
};

TEST_F(SeriesPreparation, StepZeroNamesAndStylesTheSeriesOfTheCase)
{
    ForCase(12, 0);
    for (int k = 0; k < kGraphKindCount; ++k) {
        SCOPED_TRACE(k);
        const std::size_t i = std::size_t(k);
        EXPECT_EQ(s.SeriesStyleA[i].Text[0], "PMSD012");
        EXPECT_EQ(s.SeriesStyleB[i].Text[0], "PMSD012B");
        EXPECT_EQ(s.SeriesStyleC[i].Text[0], "PMSD012C");
        EXPECT_EQ(s.SeriesStyleA[i].SeriesId, 1012);
        EXPECT_EQ(s.SeriesStyleB[i].SeriesId, 2012);
        EXPECT_EQ(s.SeriesStyleC[i].SeriesId, 3012);
        for (const GraphItem* series : {&s.SeriesStyleA[i], &s.SeriesStyleB[i], &s.SeriesStyleC[i]}) {
            EXPECT_EQ(series->LineColor, SeriesColor(11));
            EXPECT_EQ(series->MarkerForeColor, SeriesColor(11));
            EXPECT_EQ(series->MarkerBackColor, 0xFFFFFF);
            EXPECT_EQ(series->DataKind, 0);
        }
        EXPECT_EQ(s.SeriesStyleA[i].LineWidth, 1);
        EXPECT_EQ(s.SeriesStyleA[i].MarkerSize, 0);
        EXPECT_EQ(s.SeriesStyleB[i].LineStyle, 3);
        EXPECT_EQ(s.SeriesStyleB[i].MarkerStyle, 2);
        EXPECT_EQ(s.SeriesStyleC[i].LineWidth, 2);
        EXPECT_EQ(s.ErrorBarStyle[i].LineWidth, 0);
        EXPECT_EQ(s.ErrorBarStyle[i].LineColor, kButtonShadowColor);
        EXPECT_EQ(s.ErrorBarStyle[i].BarStyle, 1);
        EXPECT_EQ(s.GraphNote[i].DataKind, 0);
    }
    ForCase(12, 3);  // the same case turned into a pharmacokinetic data case
    EXPECT_EQ(s.SeriesStyleA[1].LineWidth, 0);
    EXPECT_EQ(s.SeriesStyleA[1].MarkerSize, 3);
    EXPECT_EQ(s.ErrorBarStyle[1].LineWidth, 1);
    EXPECT_EQ(s.ErrorBarStyle[1].DataKind, 3);
}

TEST_F(SeriesPreparation, StepZeroKeepsTheStylesTheUserGaveThisCase)
{
    ForCase(7, 1);
    s.SeriesStyleA[0].LineWidth = 4;
    s.SeriesStyleA[0].MarkerStyle = 5;
    s.SeriesStyleC[3].LineColor = 0x00FFFF;
    PrepareGraphSeries(s, g, 0);  // a tab switch back to the case
    EXPECT_EQ(s.SeriesStyleA[0].LineWidth, 4);
    EXPECT_EQ(s.SeriesStyleA[0].MarkerStyle, 5);
    EXPECT_EQ(s.SeriesStyleC[3].LineColor, 0x00FFFF);
    // The styles of another case, or of another data type, are replaced.
    ForCase(8, 1);
    EXPECT_EQ(s.SeriesStyleA[0].LineWidth, 0);
    EXPECT_EQ(s.SeriesStyleA[0].MarkerStyle, 1);
    s.SeriesStyleA[0].LineWidth = 4;
    ForCase(8, 2);
    EXPECT_EQ(s.SeriesStyleA[0].LineWidth, 0);
}

TEST_F(SeriesPreparation, StepOneShowsTheSeriesOfEachDataType)
{
    struct Row {
        const char* what;
        qint16 dataType;
        void (*set)(ModelState&);
        const char* shown;  // A, B, C and error bars of kinds 0 to 4
    };
    const Row rows[] = {
        {"simulation in vivo", 0, [](ModelState&) {}, "1000 1000 0000 0000 0000"},
        {"in vitro simulation with both metabolites and an effect", 0,
         [](ModelState& c) {
             c.SkinParams.Condition = 1;
             c.ModelChoice.Metabolism = 1;
             c.MetabolismParams.HasDrugC = 1;
             c.ModelChoice.Pharmacodynamics = 1;
         },
         "1110 0000 0000 1000 0000"},  // no blood in vitro: no blood curve of any drug
        {"skin permeation, two data sets", 1, [](ModelState& c) { c.AnalysisLayers = 1; }, "1101 0000 0000 0000 0000"},
        {"matrix release with a fit", 2, [](ModelState& c) { c.ResultMaxima.ReleaseFit = 5; },
         "1101 0000 0000 0000 0000"},
        {"matrix release whose fit failed", 2,
         [](ModelState& c) {
             c.ResultMaxima.ReleaseFit = 5;
             c.FitErrorFlag = 1;
         },
         "1001 0000 0000 0000 0000"},
        {"transdermal pharmacokinetics", 3, [](ModelState& c) { c.ResultMaxima.PkFit = 5; },
         "0000 1001 0000 0000 0000"},
        {"intravenous pharmacokinetics with a fit", 3,
         [](ModelState& c) {
             c.PkRoute = 1;
             c.ResultMaxima.PkFit = 5;
         },
         "0000 1101 0000 0000 0000"},
        {"oral pharmacokinetics whose fit failed", 3,
         [](ModelState& c) {
             c.PkRoute = 3;
             c.ResultMaxima.PkFit = 5;
             c.FitErrorFlag = 1;
         },
         "0000 1001 0000 0000 0000"},
        {"skin distribution with a fit", 4, [](ModelState& c) { c.ResultMaxima.DistributionFit = 2; },
         "0000 0000 0000 0000 1101"},
        {"skin distribution before its fit", 4, [](ModelState&) {}, "0000 0000 0000 0000 1001"},
        {"pharmacodynamics", 5, [](ModelState&) {}, "0000 0000 0000 1001 0000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s = graphtest::DefaultState();
        ForCase(3, r.dataType);
        r.set(s);
        PrepareGraphSeries(s, g, 1);
        EXPECT_EQ(Shown(), r.shown);
    }
}

TEST_F(SeriesPreparation, StepOneDrawsSeriesBAsACurveOrAsPoints)
{
    ForCase(3, 1);  // the second data set: points
    PrepareGraphSeries(s, g, 1);
    EXPECT_EQ(s.SeriesStyleB[0].LineWidth, 0);
    EXPECT_EQ(s.SeriesStyleB[0].MarkerSize, 3);
    ForCase(3, 2);  // a fitted curve, even before the fit has a maximum
    s.SeriesStyleB[0].MarkerSize = 5;
    PrepareGraphSeries(s, g, 1);
    EXPECT_EQ(s.SeriesStyleB[0].Visible, 0);
    EXPECT_EQ(s.SeriesStyleB[0].LineWidth, 1);
    EXPECT_EQ(s.SeriesStyleB[0].MarkerSize, 0);
}

TEST_F(SeriesPreparation, StepOneTakesTheAxisRangesFromTheMaximaOfAllCases)
{
    ForCase(1, 0);
    g.OverallMaxima = {48, 30, 60, 0.002, 24, 5, 0.7, 0.3, 80, 900, 0.2, 0.5};
    s.ResultMaxima.DistributionMinPositive = 0.8;
    s.ResultMaxima.SkinConcA = 3;
    s.ResultMaxima.ViableConcA = 4;
    s.SkinProfileLayout = 0;
    s.GraphXAxis[0].AxisMin = 7;  // typed in the axis dialog; replaced
    s.GraphYAxis[1].AxisLogMin = 0.01;
    PrepareGraphSeries(s, g, 1);
    const double xMax[] = {48, 60, 48, 48, 0.002};
    const double yMax[] = {5, 0.7, 4, 80, 900};
    for (int k = 0; k < kGraphKindCount; ++k) {
        SCOPED_TRACE(k);
        const GraphItem& x = s.GraphXAxis[std::size_t(k)];
        const GraphItem& y = s.GraphYAxis[std::size_t(k)];
        EXPECT_EQ(x.AxisMin, 0);
        EXPECT_EQ(y.AxisMin, 0);
        EXPECT_EQ(x.AxisMax, xMax[k]);
        EXPECT_EQ(y.AxisMax, yMax[k]);
        EXPECT_EQ(x.Divisions, 5);
        EXPECT_EQ(y.Divisions, k == 2 ? 10 : 5);
        // The logarithmic floors: the smallest observed value of any case.
        EXPECT_EQ(y.AxisLogMin, k == 1 ? 0.2 : k == 4 ? 0.5 : 0);
    }
    EXPECT_EQ(s.GraphXAxis[3].NumberStyle, 1);
    EXPECT_EQ(s.GraphXAxis[3].Decimals, 1);

    s.PdGraphXChoice = 1;
    s.PdGraphYChoice = 1;
    g.OverallMaxima.EffectBloodConc = 0.6;
    PrepareGraphSeries(s, g, 1);
    EXPECT_EQ(s.GraphXAxis[3].AxisMax, 0.6);
    EXPECT_EQ(s.GraphYAxis[3].AxisMax, 0.3);
    EXPECT_EQ(s.GraphXAxis[3].NumberStyle, 2);
    EXPECT_EQ(s.GraphXAxis[3].Decimals, 2);

    // With no case open every maximum is 0.
    s.CaseCount = 0;
    CollectCaseMaxima(s, g);
    PrepareGraphSeries(s, g, 1);
    for (int k : {0, 1, 3, 4})
        EXPECT_EQ(s.GraphYAxis[std::size_t(k)].AxisMax, 0) << k;
}

TEST_F(SeriesPreparation, ALogarithmicAxisStartsAtTheSmallestObservedValueOfAnyCase)
{
    // The smallest positive bottom of the observed data over all cases, and of the case
    // shown as it stands now; 0 marks a case without such data.
    struct Row {
        double overall, current, floor;
    };
    const Row rows[] = {{0.2, 0, 0.2}, {0, 0.03, 0.03}, {0.5, 0.8, 0.5}, {0.5, 0.1, 0.1}, {0, 0, 0}};
    for (const int kind : {1, 4}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message()
                         << "kind " << kind << " overall " << r.overall << " current " << r.current);
            ForCase(1, kind == 1 ? 3 : 4);
            g.OverallMaxima.PkMinPositive = kind == 1 ? r.overall : 7;
            g.OverallMaxima.DistributionMinPositive = kind == 4 ? r.overall : 7;
            s.ResultMaxima.PkMinPositive = kind == 1 ? r.current : 7;
            s.ResultMaxima.DistributionMinPositive = kind == 4 ? r.current : 7;
            PrepareGraphSeries(s, g, 1);
            EXPECT_EQ(s.GraphYAxis[std::size_t(kind)].AxisLogMin, r.floor);
        }
    }
}

TEST_F(SeriesPreparation, TheSkinProfileMaximumFollowsTheDrugAndTheLayout)
{
    ForCase(1, 0);
    ResultMaximaRecord& rm = s.ResultMaxima;
    rm.FormulationConcA = 6;
    rm.SkinConcA = 2;
    rm.ViableConcA = 9;
    rm.SkinConcB = 3;
    rm.ViableConcB = 5;
    struct Row {
        qint16 drug, layout;
        double max;
    };
    const Row rows[] = {{0, 4, 6},  {0, 9, 6}, {0, 0, 9}, {0, 5, 9}, {0, 1, 2}, {0, 2, 9},
                        {0, 10, 6}, {1, 6, 1}, {1, 0, 5}, {1, 7, 3}, {1, 4, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "drug " << r.drug << " layout " << r.layout);
        s.ProfileDrugChoice = r.drug;
        s.SkinProfileLayout = r.layout;
        PrepareGraphSeries(s, g, 1);
        EXPECT_EQ(s.GraphYAxis[2].AxisMax, r.max);
    }
    // A drug outside the list keeps the maxima of the preparation before.
    s.ProfileDrugChoice = 0;
    s.SkinProfileLayout = 1;
    PrepareGraphSeries(s, g, 1);
    s.ProfileDrugChoice = -1;
    rm.SkinConcA = 100;
    PrepareGraphSeries(s, g, 1);
    EXPECT_EQ(s.GraphYAxis[2].AxisMax, 2);
}

TEST_F(SeriesPreparation, StepTwoWritesTheSimulationNote)
{
    ForCase(1, 0);
    s.BloodConcUnit = 1;
    s.AucRange = {0, 2};
    s.LastTimeIndex = 2;
    s.TimePoints = {0, 1, 2};
    s.CumAucA = {0, 1.5, 4.25};
    s.CumAucB = {0, 0.5};  // shorter than the range: the missing value counts as 0
    s.TmaxValues = {12, 6, 0, 0};
    s.CmaxValues = {0.5, 0.25, 0, 0};
    PrepareGraphSeries(s, g, 2);
    const GraphItem& note = s.GraphNote[1];
    EXPECT_EQ(note.Visible, 1);
    EXPECT_EQ(note.Text[0], "Tmax [h] = 12.00");
    EXPECT_EQ(note.Text[1], "Cmax [mcg/mL] = 5.00000E-01");
    EXPECT_EQ(note.Text[2], "AUC (0.00 - 2.00 h) [(mcg/mL)*h] = 4.25000E+00");
    EXPECT_EQ(note.Text[3], "Tmax [h] = 6.00");
    EXPECT_EQ(note.Text[5], "AUC (0.00 - 2.00 h) [(mcg/mL)*h] = 0.00000E+00");
    EXPECT_EQ(note.Text[8], "AUC (0.00 - 2.00 h) [(mcg/mL)*h] = 0.00000E+00");
    for (int k : {2, 3})
        EXPECT_EQ(s.GraphNote[std::size_t(k)].Visible, 0);
    EXPECT_EQ(s.GraphNote[0].Visible, 0);
    EXPECT_EQ(s.GraphNote[4].Visible, 1);

    s.BloodConcUnit = 2;  // ng/mL
    s.SkinParams.Condition = 1;
    PrepareGraphSeries(s, g, 2);
    EXPECT_EQ(s.GraphNote[1].Visible, 0);
    EXPECT_EQ(s.GraphNote[1].Text[1], "Cmax [ng/mL] = 5.00000E+02");
    EXPECT_EQ(s.GraphNote[1].Text[2], "AUC (0.00 - 2.00 h) [(ng/mL)*h] = 4.25000E+03");
}

TEST_F(SeriesPreparation, StepTwoWritesTheNotesOfTheAnalyses)
{
    const NoteRow rows[] = {
        {"one-layer permeation",
         1,
         0,
         [](ModelState& c) {
             c.AnalysisLayers = 0;
             c.EstimationData.FluxIntact = 1.25;
             c.EstimationData.LagIntact = 2;
         },
         {"Steady-State Flux Across Skin [mcg/cm2/h] = 1.25000E+00", "Time Lag Across Skin [h] = 2.00000"}},
        {"two-layer permeation",
         1,
         0,
         [](ModelState& c) {
             c.AnalysisLayers = 1;
             c.EstimationData.FluxStripped = 3;
             c.EstimationData.LagStripped = 0.5;
         },
         // The intact skin has no regression yet: its lines are empty, not zeros.
         {"", "", "Steady-State Flux Across Stripped Skin [mcg/cm2/h] = 3.00000E+00",
          "Time Lag Across Stripped Skin [h] = 0.50000"}},
        {"one-layer permeation before its regression", 1, 0, [](ModelState& c) { c.AnalysisLayers = 0; }, {"", ""}},
        {"one-layer permeation whose line starts before time 0",
         1,
         0,
         [](ModelState& c) {
             c.AnalysisLayers = 0;
             c.EstimationData.FluxIntact = 0.5;
             c.EstimationData.LagIntact = -0.25;
         },
         {"Steady-State Flux Across Skin [mcg/cm2/h] = 5.00000E-01", "Time Lag Across Skin [h] = -0.25000"}},
        {"matrix release, comma locale",
         2,
         0,
         [](ModelState& c) {
             c.DecimalComma = 1;
             c.MatrixThickness = 0.005;
             c.MatrixLoading = 100;
             c.MatrixDiffusivity = 1.5e-9;
         },
         {"Thickness of Matrix [cm] = 0,005", "Loading Amount [mcg/cm2] = 100",
          "Diffusion Coefficient in Matrix [cm2/s] = 1,50000E-09"}},
        {"intravenous pharmacokinetics",
         3,
         1,
         [](ModelState& c) {
             c.PkRoute = 1;
             c.PkDose = 2500;  // mcg
             c.PkDoseUnit = 0;
             c.PkCompartments = 2;
             c.FitCoef = {10, 0.2, 5, 2};
             c.ResultMaxima.PkFit = 15;
         },
         {"Dose [mg] = 2.5", "Cp(t)=1.00000E+01*exp(-2.00000E-01*t)+5.00000E+00*exp(-2.00000E+00*t)"}},
        {"intravenous pharmacokinetics after a failed fit",
         3,
         1,
         [](ModelState& c) {
             c.PkRoute = 1;
             c.PkDose = 2500;
             c.PkCompartments = 2;
             c.FitCoef = {10, 0.2, 5, 2};
             c.ResultMaxima.PkFit = 15;
             c.FitErrorFlag = 1;
         },
         {"Dose [mg] = 2.5", ""}},
        {"transdermal pharmacokinetics",
         3,
         1,
         [](ModelState& c) {
             c.AucRange = {1, 2};
             c.LastTimeIndex = 2;
             c.TimePoints = {0, 1, 3};
             c.CumAucA = {0, 1, 2.5};
         },
         {"AUC (1.00 - 3.00 h) [(mcg/mL)*h] = 1.50000E+00"}},
        {"skin distribution",
         4,
         4,
         [](ModelState& c) {
             c.FickApplicationTime = 4;
             c.EstimationData.ThicknessSC = 0.002;
             c.FickVehicleConc = 1000;
             c.FitCoef[0] = 1e-10;
             c.FitCoef[1] = 2.5;
             c.FitCoef[2] = 12;
         },
         {"Application Time [h] = 4.00", "Thickness of Skin [cm] = 0.002", "Donor Concentration [mcg/mL] = 1.00000E+03",
          "Diffusion Coefficient in Skin [cm2/s] = 1.00000E-10", "Skin/Donor Partition Coefficient [-] = 2.50000E+00",
          "Amount of Drug in Skin [mcg/cm2] = 1.20000E+01"}},
    };
    for (const NoteRow& r : rows) {
        SCOPED_TRACE(r.what);
        const GraphItem& note =
            PrepareNote(r, [&] { s.GraphNote[std::size_t(r.kind)].Text[8] = QStringLiteral("kept"); });
        EXPECT_EQ(note.Visible, 1);
        EXPECT_EQ(note.Text[8], "kept");  // lines the data type does not write stay
    }
}

// Results far below 1 keep the six significant digits the result and data pages show them
// with; the lag time in hours keeps the five decimals of the data page.
TEST_F(SeriesPreparation, StepTwoKeepsTheDigitsOfSmallResults)
{
    const NoteRow rows[] = {
        {"the AUC of the last hour of pharmacokinetic data",
         3,
         1,
         [](ModelState& c) {
             c.AucRange = {1, 2};
             c.LastTimeIndex = 2;
             c.TimePoints = {0, 47, 48};
             c.CumAucA = {0, 1, 1.0000698045};
         },
         {"AUC (47.00 - 48.00 h) [(mcg/mL)*h] = 6.98045E-05"}},
        {"the peak of a simulation in mcg/mL",
         0,
         1,
         [](ModelState& c) {
             c.AucRange = {0, 1};
             c.LastTimeIndex = 1;
             c.TimePoints = {0, 24};
             c.CumAucA = {0, 0.000231};
             c.TmaxValues = {12, 0, 0, 0};
             c.CmaxValues = {0.0000123, 0, 0, 0};
         },
         {"Tmax [h] = 12.00", "Cmax [mcg/mL] = 1.23000E-05", "AUC (0.00 - 24.00 h) [(mcg/mL)*h] = 2.31000E-04"}},
        {"a slow flux",
         1,
         0,
         [](ModelState& c) {
             c.AnalysisLayers = 0;
             c.EstimationData.FluxIntact = 0.0000025;
             c.EstimationData.LagIntact = 1.5;
         },
         {"Steady-State Flux Across Skin [mcg/cm2/h] = 2.50000E-06", "Time Lag Across Skin [h] = 1.50000"}},
        {"a fitted level of nanograms per mL in mcg/mL",
         3,
         1,
         [](ModelState& c) {
             c.PkRoute = 1;
             c.PkDose = 10;
             c.PkDoseUnit = 1;
             c.PkCompartments = 1;
             c.FitCoef = {0.00221, 0.15};
             c.ResultMaxima.PkFit = 0.00221;
         },
         {"Dose [mcg] = 10", "Cp(t)=2.21000E-03*exp(-1.50000E-01*t)"}},
    };
    for (const NoteRow& r : rows) {
        SCOPED_TRACE(r.what);
        PrepareNote(r, [&] { s.BloodConcUnit = 1; });
    }
}

// A note gives a case's own figures or none: a simulation not run, or whose failed run left
// no results, has no peak and no area, and observed levels of one point, or whose times go back
// (the engine marks every area -1), enclose no area. No line reads 0 as if it were a result.
TEST_F(SeriesPreparation, StepTwoLeavesOutFiguresACaseDoesNotHold)
{
    const NoteRow rows[] = {
        {"a simulation never run", 0, 1, [](ModelState&) {}, {"", "", "", "", "", "", "", "", ""}},
        {"a simulation whose run failed",
         0,
         1,
         [](ModelState& c) {
             c.ModelChoice.Metabolism = 1;
             c.LastTimeIndex = 2;
             c.TimePoints = {0, 1, 2};
             c.CumAucA = {0, 1, 2};
             c.TmaxValues = {1, 2, 0, 0};
             c.CmaxValues = {0.5, 0.25, 0, 0};
             c.AucRange = {0, 2};
             ClearResultArrays(c);
         },
         {"", "", "", "", "", "", "", "", ""}},
        {"levels of one point",
         3,
         1,
         [](ModelState& c) {
             c.TimePoints = {1};
             c.BloodConcA = {2};
             c.CumAucA = {1};
         },
         {""}},
        {"levels whose times go back",
         3,
         1,
         [](ModelState& c) {
             c.LastTimeIndex = 2;
             c.AucRange = {0, 2};
             c.TimePoints = {0, 1, 0.5};
             c.BloodConcA = {0, 10, 5};
             c.CumAucA = {-1, -1, -1};
         },
         {""}},
    };
    for (const NoteRow& r : rows) {
        SCOPED_TRACE(r.what);
        PrepareNote(r, [&] {
            for (QString& line : s.GraphNote[1].Text)
                line = QStringLiteral("earlier");
        });
    }
}

TEST_F(SeriesPreparation, AnyOtherStepChangesNothing)
{
    ForCase(4, 2);
    const ModelState before = s;
    const GraphRunState graphsBefore = g;
    PrepareGraphSeries(s, g, 3);
    PrepareGraphSeries(s, g, -1);
    EXPECT_TRUE(s == before);
    EXPECT_EQ(g.OverallMaxima, graphsBefore.OverallMaxima);
    EXPECT_EQ(g.ProfileMaxima, graphsBefore.ProfileMaxima);
}

class CaseMaxima : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ModelState current = graphtest::DefaultState();
    GraphRunState g;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        current.TempFolder = folder.path();
    }

    // Writes the case file of `name`: a copy of the defaults with `set` applied.
    void WriteCase(const QString& name, qint16 dataType, void (*set)(ModelState&))
    {
        ModelState c = graphtest::DefaultState();
        ClearResultArrays(c);
        c.DataType = dataType;
        c.CaseMode = dataType == 0 ? 0 : 1;
        c.TempFolder = current.TempFolder;
        set(c);
        const FileResult written = WriteModelFile(c, MakeTabFilePaths(c, name).ModelPath, true);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
    }
};

TEST_F(CaseMaxima, TheLargestValuesOverAllCasesLeaveTheCurrentCaseAlone)
{
    WriteCase("PMSD001", 1, [](ModelState& c) {  // in vitro permeation, two data sets
        c.ResultMaxima.PermeationTime = 24;
        c.ResultMaxima.AmountA = 3;
        c.ResultMaxima.PermeationTime2 = 30;
        c.ResultMaxima.AmountB = 7;
    });
    WriteCase("PMSD002", 5, [](ModelState& c) { c.ResultMaxima.Effect = 1000; });  // stale file of the current case
    WriteCase("PMSD003", 5, [](ModelState& c) {
        c.ResultMaxima.PdTime = 6;
        c.ResultMaxima.Effect = 9;
    });
    WriteCase("PMSD004", 4, [](ModelState& c) {
        c.EstimationData.ThicknessSC = 0.003;
        c.ResultMaxima.DistributionDepth = 0.002;
        c.ResultMaxima.DistributionConc = 50;
        c.ResultMaxima.DistributionMinPositive = 0.3;
    });
    current.CaseCount = 5;
    current.CaseNames = {QString(), "PMSD001", "PMSD002", "PMSD003", "PMSD004", "PMSD006"};  // no file of PMSD006
    current.CurrentCase = 2;
    current.DataType = 5;
    current.ResultMaxima.PdTime = 48;
    current.ResultMaxima.Effect = 2;
    current.ResultMaxima.Amount = -1;  // not recomputed for the case shown
    current.OpenDialogPurpose = 4;     // kept, though no file holds it
    const ModelState before = current;

    CollectCaseMaxima(current, g);

    EXPECT_TRUE(current == before);
    const OverallMaximaRecord& o = g.OverallMaxima;
    EXPECT_EQ(o.PermeationTime, 30);
    EXPECT_EQ(o.Amount, 7);
    EXPECT_EQ(o.PdTime, 48);
    EXPECT_EQ(o.Effect, 9);  // the current case counts as shown, not as its stale file
    EXPECT_EQ(o.DistributionDepth, 0.003);
    EXPECT_EQ(o.DistributionConc, 50);
    EXPECT_EQ(o.DistributionMinPositive, 0.3);
    EXPECT_EQ(o.PkMinPositive, 0);
    EXPECT_EQ(o.PkTime, 0);
    EXPECT_EQ(o.BloodConc, 0);
    ASSERT_EQ(g.CaseModelPaths.size(), 6u);
    EXPECT_EQ(g.CaseModelPaths[4], QDir(folder.path()).filePath("PMSD004.txt"));
    EXPECT_TRUE(g.CaseModelPaths[0].isEmpty());
}

TEST_F(CaseMaxima, FloorsAreTheSmallestValueOfAnyCaseAndOnlyInVivoRunsSetTheBloodAxes)
{
    WriteCase("PMSD001", 4, [](ModelState& c) { c.ResultMaxima.DistributionMinPositive = 0.3; });
    WriteCase("PMSD002", 4, [](ModelState& c) { c.ResultMaxima.DistributionMinPositive = 0.05; });
    WriteCase("PMSD003", 3, [](ModelState& c) {
        c.ResultMaxima.PkTime = 12;
        c.ResultMaxima.PkMinPositive = 2;
    });
    // Runs of 96 h in vitro (no blood, though a file may hold blood from the pharmacokinetics
    // the case keeps for in vivo) and of 24 h in vivo.
    WriteCase("PMSD004", 0, [](ModelState& c) {
        c.SkinParams.Condition = 1;
        c.LastTimeIndex = 1;
        c.TimePoints = {0, 96};
        c.ResultMaxima.Time = 96;
        c.ResultMaxima.BloodConcB = 1000;
    });
    WriteCase("PMSD005", 0, [](ModelState& c) {
        c.LastTimeIndex = 1;
        c.TimePoints = {0, 24};
        c.ResultMaxima.Time = 24;
        c.ResultMaxima.BloodConcA = 5;
    });
    current.CaseCount = 6;
    current.CaseNames = {QString(), "PMSD001", "PMSD002", "PMSD003", "PMSD004", "PMSD005", "PMSD006"};
    current.CurrentCase = 6;  // pharmacokinetic data with a smaller floor of their own
    current.DataType = 3;
    current.ResultMaxima.PkMinPositive = 0.5;
    CollectCaseMaxima(current, g);
    const OverallMaximaRecord& o = g.OverallMaxima;
    EXPECT_EQ(o.DistributionMinPositive, 0.05);
    EXPECT_EQ(o.PkMinPositive, 0.5);
    EXPECT_EQ(o.Time, 96);
    EXPECT_EQ(o.BloodTime, 24);
    EXPECT_EQ(o.BloodConc, 5);
    PrepareGraphSeries(current, g, 1);
    EXPECT_EQ(current.GraphXAxis[0].AxisMax, 96);
    EXPECT_EQ(current.GraphXAxis[1].AxisMax, 24);  // the in vitro run does not stretch it
    EXPECT_EQ(current.GraphYAxis[1].AxisLogMin, 0.5);
    EXPECT_EQ(current.GraphYAxis[4].AxisLogMin, 0.05);
}

// The amount axis reaches a matrix-release fit that runs above its data (a failed fit is not
// drawn and does not count). The blood-concentration axis of the pharmacodynamics graph
// reaches the blood concentration of the drug that acts in the cases that graph draws, never
// blood data or a run without an effect, which the blood-concentration graph alone draws.
TEST_F(CaseMaxima, EachAxisReachesWhatItsGraphDraws)
{
    WriteCase("PMSD001", 2, [](ModelState& c) {  // released amounts up to 40, the fit up to 55
        c.ResultMaxima.AmountA = 40;
        c.ResultMaxima.ReleaseFit = 55;
    });
    WriteCase("PMSD002", 2, [](ModelState& c) {  // a fit that failed
        c.ResultMaxima.AmountA = 30;
        c.ResultMaxima.ReleaseFit = 90;
        c.FitErrorFlag = 1;
    });
    WriteCase("PMSD003", 3, [](ModelState& c) { c.ResultMaxima.BloodConcA = 0.466; });
    WriteCase("PMSD004", 0, [](ModelState& c) { c.ResultMaxima.BloodConcA = 0.05; });
    WriteCase("PMSD005", 0, [](ModelState& c) {  // drug B acts
        c.ModelChoice.Pharmacodynamics = 1;
        c.PdParams.EffectiveDrug = 1;
        c.ResultMaxima.BloodConcA = 0.01;
        c.ResultMaxima.BloodConcB = 0.002;
    });
    current.CaseCount = 6;
    current.CaseNames = {QString(), "PMSD001", "PMSD002", "PMSD003", "PMSD004", "PMSD005", "PMSD006"};
    current.CurrentCase = 6;  // a run whose drug A acts, in ng/mL
    current.ModelChoice.Pharmacodynamics = 1;
    current.BloodConcUnit = 2;
    current.ResultMaxima.BloodConcA = 0.0015;
    current.PdGraphXChoice = 1;
    CollectCaseMaxima(current, g);
    const OverallMaximaRecord& o = g.OverallMaxima;
    EXPECT_EQ(o.Amount, 55);
    EXPECT_EQ(o.BloodConc, 0.466);
    EXPECT_EQ(o.EffectBloodConc, 0.002);
    PrepareGraphSeries(current, g, 1);
    EXPECT_EQ(current.GraphYAxis[0].AxisMax, 55);
    EXPECT_EQ(current.GraphYAxis[1].AxisMax, 0.466);
    EXPECT_EQ(current.GraphXAxis[3].AxisMax, 0.002);
}

TEST(ReadCaseGraphSettings, AFileThatCannotBeReadLeavesThisCasesDefaults)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ModelState s = graphtest::DefaultState();
    GraphRunState g;
    s.CurrentCase = 3;  // the styles of case 3 are in the records
    PrepareGraphSeries(s, g, 0);
    s.SeriesStyleA[0].LineWidth = 6;
    s.GraphNote[1].Text[0] = QStringLiteral("a note of case 3");

    s.CurrentCase = 5;  // case 5 becomes current; its file is missing
    QString why;
    EXPECT_FALSE(ReadCaseGraphSettings(s, folder.filePath("PMSD005G.txt"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(s.SeriesStyleA[0].SeriesId, 1005);
    EXPECT_EQ(s.SeriesStyleA[0].LineWidth, 1);
    EXPECT_TRUE(s.GraphNote[1].Text[0].isEmpty());

    // A file that reads gives the case the styles it holds, and step 0 keeps them.
    s.SeriesStyleA[0].LineWidth = 4;
    const QString path = folder.filePath("PMSD005G.txt");
    ASSERT_TRUE(WriteGraphSettingsFile(path, s));
    s.SeriesStyleA[0].LineWidth = 1;
    EXPECT_TRUE(ReadCaseGraphSettings(s, path));
    EXPECT_EQ(s.SeriesStyleA[0].LineWidth, 4);
    PrepareGraphSeries(s, g, 0);
    EXPECT_EQ(s.SeriesStyleA[0].LineWidth, 4);
}

}  // namespace
