// The analyses over the model state, against independent truths, with the engine library
// of the build (this program runs from a fresh folder with the engine beside it).
#include "analysisruns.h"

#include "AnalysisStateFixture.h"
#include "FitTruths.h"

#include "curvefits.h"
#include "observeddata.h"

#include "EngineLibrary.h"

#include "defaults.h"
#include "exchangefiles.h"
#include "modelfile.h"
#include "modelstate.h"

#include <QDir>

#include <array>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A call that must not happen.
struct NoEngine {
    int* calls;
    bool operator()(QString&) const
    {
        ++*calls;
        return true;
    }
};

class Analysis : public AnalysisStateTest {
protected:
    void SetPermeation(const std::vector<double>& t, const std::vector<double>& q) { SetData(1, t, q); }
    // Transdermal blood concentrations.
    void SetBloodConc(const std::vector<double>& t, const std::vector<double>& c)
    {
        s.PkRoute = 0;
        SetData(3, t, c);
    }

    int engineCalls = 0;
};

EngineCall Regression(qint16 set)
{
    return [set](QString& message) { return EngineLibrary::Regression(set, message); };
}

EngineCall PkAuc()
{
    return [](QString& message) { return EngineLibrary::PkAuc(message); };
}

// Cumulative amount through a membrane at constant surface concentration (Crank's series):
// L [cm], D [cm2/s], Cs [mcg/mL], t [h] -> mcg/cm2.
double CrankAmount(double L, double D, double cs, double hours)
{
    const double t = hours * 3600.0;
    double series = 0;
    for (int n = 1; n <= 200; ++n)
        series += (n % 2 == 0 ? 1.0 : -1.0) / (double(n) * n) * std::exp(-D * n * n * kPi * kPi * t / (L * L));
    return L * cs * (D * t / (L * L) - 1.0 / 6.0 - 2.0 / (kPi * kPi) * series);
}

TEST_F(Analysis, CrankDataGiveTheirFluxLagDiffusivityAndSurfaceConcentration)
{
    const double L = 0.002, D = 1.851852e-10, cs = 10800;
    std::vector<double> t, q;
    for (int i = 0; i <= 24; ++i) {
        t.push_back(0.5 * i);
        q.push_back(std::max(0.0, CrankAmount(L, D, cs, 0.5 * i)));
    }
    SetPermeation(t, q);
    s.RegAutoMode = 1;
    s.EstimationData.ThicknessSC = L;
    const FileResult run = RunRegression(s, 0, Regression(0));
    ASSERT_TRUE(run.ok) << run.message.toStdString();
    ASSERT_EQ(s.RegWindowCount, 1);
    // J = D Cs / L and lag = L^2 / (6 D), in hours.
    EXPECT_NEAR(s.RegSlope[0], 3.6, 0.036);
    EXPECT_NEAR(s.RegLagTime[0], 1.0, 0.01);
    const RegressionList list = RegressionListOf(s, 0, u'.');
    ASSERT_EQ(list.Lines.size(), 1);
    EXPECT_EQ(list.Selected, 0);

    // The one-layer calculation from the flux and lag time as the boxes show them.
    s.EstimationData.FluxIntact = std::stod(QString::number(s.RegSlope[0], 'E', 5).toStdString());
    s.EstimationData.LagIntact = std::round(s.RegLagTime[0] * 1e5) / 1e5;
    ASSERT_TRUE(WriteInVitroExchange(s, 1).ok);
    QString message;
    ASSERT_TRUE(EngineLibrary::InVitroParameters(message)) << message.toStdString();
    ASSERT_TRUE(ReadInVitroExchange(s).ok);
    EXPECT_NEAR(s.EstimationData.Dsc / D, 1.0, 0.01);
    EXPECT_NEAR(s.EstimationData.Cs / cs, 1.0, 0.01);
}

TEST_F(Analysis, ManualWindowsCoverTheDataAndEndAtTheLastPoint)
{
    SetPermeation({0, 1, 2, 3, 4, 5}, {0, 0.5, 2, 4, 6, 8});
    s.RegAutoMode = 0;
    for (qint16 w : {2, 3, 6}) {
        SCOPED_TRACE(w);
        s.RegPoints = w;
        const FileResult run = RunRegression(s, 0, Regression(0));
        ASSERT_TRUE(run.ok) << run.message.toStdString();
        const RegressionList list = RegressionListOf(s, 0, u'.');
        EXPECT_EQ(list.Lines.size(), 5 - w + 2);  // N - w + 2 with N = 5
        EXPECT_TRUE(list.Lines.last().startsWith(QStringLiteral("%1.00 - 5.00: ").arg(6 - w)))
            << list.Lines.last().toStdString();
    }
    EXPECT_TRUE(RegressionListOf(s, 0, u'.').Lines.last().contains(QStringLiteral(": 1.67143, ")));
}

// Regression windows or a deconvolution cleared (the data they came from changed, or the
// deconvolution's inputs were refused) leave the case as one never analysed, byte for byte in its
// file, the mode, window width and the deconvolution's response kept.
TEST_F(Analysis, AClearedRegressionOrDeconvolutionIsStoredAsOneNeverMade)
{
    const auto file = [](ModelState state) {
        NormaliseCaseForFile(state, true);
        QByteArray bytes;
        EXPECT_TRUE(BuildModelFile(state, true, bytes).ok);
        return bytes;
    };
    std::vector<double> t, q, c;
    for (int i = 0; i <= 24; ++i) {
        t.push_back(0.5 * i);
        q.push_back(CrankAmount(0.002, 1.851852e-10, 10800, 0.5 * i));
        c.push_back(1 - std::exp(-0.25 * i));
    }
    const ModelState base = s;
    {
        SCOPED_TRACE("regression");
        SetPermeation(t, q);
        s.RegAutoMode = 0;
        s.RegPoints = 5;
        const QByteArray never = file(s);
        ASSERT_TRUE(RunRegression(s, 0, Regression(0)).ok);
        s.RegSelected = 3;
        ASSERT_NE(file(s), never);
        ClearRegression(s, 0);
        EXPECT_TRUE(RegressionListOf(s, 0, u'.').Lines.isEmpty());
        EXPECT_EQ(file(s), never);
    }
    {
        SCOPED_TRACE("deconvolution");
        s = base;
        SetBloodConc(t, c);
        s.FitCoef = {10, 0.5, 0, 0, 0, 0, 1, 10, 0};
        const QByteArray never = file(s);
        ASSERT_TRUE(RunDeconvolution(s, [](QString& message) { return EngineLibrary::Deconvolution(message); }).ok);
        ASSERT_NE(file(s), never);
        ClearDeconvolution(s);
        EXPECT_FALSE(HasDeconvolution(s));
        EXPECT_EQ(file(s), never);
    }
}

TEST_F(Analysis, RegressionsThatCannotRunAreRefusedBeforeTheEngine)
{
    struct Row {
        std::vector<double> t, q;
        qint16 automatic, points;
        const char* message;
    };
    const Row rows[] = {
        {{0}, {0}, 1, 2, "Lack of Data Points."},              // empty set
        {{0, 1, 2}, {0, 1, 3}, 1, 2, "Lack of Data Points."},  // automatic with 3 points
        {{0, 1, 2}, {0, 1, 3}, 0, 1, "The data points for the regression must be from 2 to 3."},
        {{0, 1, 2}, {0, 1, 3}, 0, 4, "The data points for the regression must be from 2 to 3."},
        {{0}, {1}, 0, 2, "Lack of Data Points."},  // one point
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        SetPermeation(r.t, r.q);
        s.RegAutoMode = r.automatic;
        s.RegPoints = r.points;
        const FileResult run = RunRegression(s, 0, NoEngine{&engineCalls});
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.message, QString::fromLatin1(r.message));
    }
    EXPECT_EQ(engineCalls, 0);

    // Falling data have no window of positive flux: the search reports none.
    SetPermeation({0, 1, 2, 3, 4, 5}, {10, 8, 6, 5, 3, 1});
    s.RegAutoMode = 1;
    const FileResult run = RunRegression(s, 0, Regression(0));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.message, QStringLiteral("Lack of Data Points."));
}

TEST_F(Analysis, TheListShowsSlopesInTheDisplayUnitAndClipsTheRememberedRow)
{
    SetPermeation({0, 2, 4, 6, 8}, {0, 1, 3, 6, 9});
    s.RegAutoMode = 0;
    s.RegPoints = 4;
    s.RegWindowCount = 2;
    s.RegSlope = {1.2, 1.5};
    s.RegIntercept = {-1, -1.125};
    s.RegLagTime = {0.8, 0.75};
    s.RegRSquared = {0.99, 0.9987};
    s.AmountUnit = 1;
    s.RegSelected = 7;
    RegressionList list = RegressionListOf(s, 0, u'.');
    ASSERT_EQ(list.Lines.size(), 2);
    EXPECT_EQ(list.Lines[1], QStringLiteral("2.00 - 8.00: 1.50000, 0.75000, 0.99870"));
    EXPECT_EQ(list.Selected, 1);
    s.AmountUnit = 0;  // [mg/cm2]: 1000 times smaller slopes
    EXPECT_EQ(RegressionListOf(s, 0, u'.').Lines[1], QStringLiteral("2.00 - 8.00: 0.00150, 0.75000, 0.99870"));
    s.RegAutoMode = 1;
    s.RegStart = 1;
    s.RegWindowCount = 1;
    s.RegSlope = {1.5};
    s.RegLagTime = {0.75};
    s.RegRSquared = {0.9987};
    s.AmountUnit = 1;
    list = RegressionListOf(s, 0, u',');
    EXPECT_EQ(list.Lines, QStringList({"2,00 - 8,00: 1,50000, 0,75000, 0,99870"}));
    s.RegPoints = 1;
    s.RegAutoMode = 0;
    list = RegressionListOf(s, 0, u'.');
    EXPECT_TRUE(list.Lines.isEmpty());
    EXPECT_EQ(list.Selected, -1);
}

// Windows a case holds over data whose times do not increase, as a case saved before such
// regressions were refused holds them, are listed by no list and named as refused with the
// point, with the data set that held them; windows of ordered data, or none, are not.
TEST_F(Analysis, WindowsOverPointsOutOfOrderAreRefusedNamingThePoint)
{
    struct Row {
        const char* what;
        qint16 layers;
        qint16 set;
        std::vector<double> times;
        int windows;
        const char* refused;  // empty: the windows are listed
    };
    const Row rows[] = {
        {"one layer",
         0,
         0,
         {0, 2, 6, 4, 8},
         2,
         "The time of point 4 (4 h) is earlier than that of point 3 (6 h). The regression windows saved with the "
         "data are removed."},
        {"intact skin",
         1,
         0,
         {0, 2, 4, 4, 8},
         2,
         "The time of point 4 (4 h) is the same as that of point 3 (4 h). The regression windows saved with the intact "
         "skin data are removed."},
        {"stripped skin",
         1,
         1,
         {0, 2, 6, 4, 8},
         2,
         "The time of point 4 (4 h) is earlier than that of point 3 (6 h). The regression windows saved with the "
         "stripped skin data are removed."},
        {"ordered", 1, 1, {0, 2, 4, 6, 8}, 2, ""},
        {"no window", 0, 0, {0, 2, 6, 4, 8}, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetPermeation({0, 2, 4, 6, 8}, {0, 1, 3, 6, 9});
        s.AnalysisLayers = r.layers;
        if (r.set == 0) {
            s.TimePoints = r.times;
        } else {
            s.DataCount2 = 4;
            s.DataTime2 = r.times;
            s.AmountB = {0, 1, 3, 6, 9};
            s.DataError2.assign(5, 0.0);
        }
        (r.set == 0 ? s.RegAutoMode : s.RegAutoMode2) = 0;
        (r.set == 0 ? s.RegPoints : s.RegPoints2) = 4;
        (r.set == 0 ? s.RegWindowCount : s.RegWindowCount2) = qint16(r.windows);
        for (std::vector<double>* v : r.set == 0 ? std::array{&s.RegSlope, &s.RegLagTime, &s.RegRSquared}
                                                 : std::array{&s.RegSlope2, &s.RegLagTime2, &s.RegRSquared2})
            *v = {1.2, 1.5};
        const QString refused = QString::fromLatin1(r.refused);
        EXPECT_EQ(WindowsOutOfOrder(s, r.set), refused);
        const RegressionList list = RegressionListOf(s, r.set, u'.');
        EXPECT_EQ(list.Lines.size(), refused.isEmpty() ? r.windows : 0);
        if (!refused.isEmpty())
            EXPECT_EQ(list.Selected, -1);
    }
}

TEST_F(Analysis, AucOfAnExponentialAndTheWorkedExample)
{
    const double c0 = 10, k = 0.3;
    std::vector<double> t, c;
    for (int i = 0; i <= 24; ++i) {
        t.push_back(0.5 * i);
        c.push_back(c0 * std::exp(-k * 0.5 * i));
    }
    SetBloodConc(t, c);
    const EngineCall auc = PkAuc();
    ASSERT_TRUE(RunCumulativeAuc(s, auc).ok);
    ASSERT_EQ(s.CumAucA.size(), t.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(s.CumAucA[i], c0 * (1 - std::exp(-k * t[i])) / k, 1e-4) << t[i];

    SetBloodConc({0, 1, 2}, {0, 10, 5});
    ASSERT_TRUE(RunCumulativeAuc(s, auc).ok);
    EXPECT_NEAR(s.CumAucA[0], 0, 1e-9);
    EXPECT_NEAR(s.CumAucA[1], 5, 1e-4);
    EXPECT_NEAR(s.CumAucA[2], 12.2135, 1e-4);  // 5 + (10 - 5) / ln 2

    // Times out of order cannot be analysed: the run names the first point whose time goes
    // back, and every area is marked as not analysed.
    SetBloodConc({0, 2, 1}, {0, 10, 5});
    const FileResult unordered = RunCumulativeAuc(s, NoEngine{&engineCalls});
    EXPECT_FALSE(unordered.ok);
    EXPECT_EQ(unordered.message.toStdString(), "The time of point 3 (1 h) is earlier than that of point 2 (2 h).");
    EXPECT_FALSE(PkAucAnalysed(s));

    SetBloodConc({0}, {0});  // no data: no engine call, no area
    ASSERT_TRUE(RunCumulativeAuc(s, NoEngine{&engineCalls}).ok);
    EXPECT_EQ(engineCalls, 0);
    EXPECT_EQ(s.CumAucA, std::vector<double>({0.0}));
}

// Blood concentrations after an i.v. bolus, 80 e^-1.5t + 20 e^-0.2t ng/mL (kept in mcg/mL),
// observed from 0.1 to 24 h, and their cumulative AUC worked by hand in (mcg/mL)*h: the
// triangle from the origin to the first point, then the logarithmic trapezoid of each falling
// step, 143.876 (ng/mL)*h from 0.1 to 24 h.
const std::vector<double> kBolusTimes = {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 24};
double BolusConc(double t) { return 0.08 * std::exp(-1.5 * t) + 0.02 * std::exp(-0.2 * t); }
std::vector<double> BolusAucByHand()
{
    std::vector<double> c;
    for (double t : kBolusTimes)
        c.push_back(BolusConc(t));
    return fittruth::AucLinearUpLogDown(kBolusTimes, c);
}

// The bolus data turned to the transdermal route get their own AUC over their whole span in
// place of what the case held (zeros, as a file of the bolus leaves the areas it keeps none
// of). Data whose AUC cannot be formed, out of order or with no engine to call, hold the mark
// of an AUC not formed instead, never the areas of before.
TEST_F(Analysis, TheTransdermalRouteFormsTheAucOfItsData)
{
    const auto c = BolusConc;
    const std::vector<double>& times = kBolusTimes;
    const std::vector<double> byHand = BolusAucByHand();
    ASSERT_NEAR(1000 * (byHand.back() - byHand.front()), 143.876, 5e-4);
    const EngineCall noEngine = [](QString& message) {
        message = QStringLiteral("no engine");
        return false;
    };
    struct Row {
        const char* what;
        std::vector<double> times;
        EngineCall auc;
        bool formed;
    };
    const Row rows[] = {
        {"the bolus data", times, PkAuc(), true},
        {"a time out of order", {0.1, 2, 1, 24}, NoEngine{&engineCalls}, false},
        {"no engine to call", times, noEngine, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<double> conc;
        for (double t : r.times)
            conc.push_back(c(t));
        SetData(3, r.times, conc);
        s.PkRoute = 1;
        s.CumAucA.assign(r.times.size(), 0.0);
        s.AucRange = {1, 2};
        SetPkRoute(s, 0, r.auc);
        EXPECT_EQ(s.PkRoute, 0);
        EXPECT_EQ(s.AucRange, (std::array<qint16, 2>{0, qint16(r.times.size() - 1)}));
        EXPECT_EQ(PkAucAnalysed(s), r.formed);
        if (!r.formed) {
            EXPECT_EQ(s.CumAucA, std::vector<double>(r.times.size(), -1.0));
            continue;
        }
        ASSERT_EQ(s.CumAucA.size(), byHand.size());
        // The engine gives six digits.
        for (std::size_t i = 0; i < byHand.size(); ++i)
            EXPECT_NEAR(s.CumAucA[i], byHand[i], 5e-6 * byHand[i]) << times[i];
    }
    EXPECT_EQ(engineCalls, 0);
}

// A case read from a file: transdermal data hold the AUC the engine forms for them, whatever
// areas the file kept (the zeros an earlier version filed for data turned to this route, or an
// AUC already formed, which stays as it was), over their whole span; data out of order hold the
// mark of an AUC not formed, and why it was not is given. Any other case keeps what was read, with
// no engine call.
TEST_F(Analysis, AReadTransdermalCaseHoldsTheAucOfItsData)
{
    const std::vector<double> byHand = BolusAucByHand();
    std::vector<double> conc;
    for (double t : kBolusTimes)
        conc.push_back(BolusConc(t));
    const std::vector<double> zeros(kBolusTimes.size(), 0.0);
    SetData(3, kBolusTimes, conc);
    s.PkRoute = 0;
    ASSERT_TRUE(RunCumulativeAuc(s, PkAuc()).ok);
    const std::vector<double> formed = s.CumAucA;
    struct Row {
        const char* what;
        qint16 caseMode;
        qint16 dataType;
        qint16 route;
        std::vector<double> times;
        std::vector<double> filed;
        bool engine;
        std::vector<double> held;  // empty: the mark of an AUC not formed
    };
    const Row rows[] = {
        {"areas of 0 of an earlier version", 1, 3, 0, kBolusTimes, zeros, true, byHand},
        {"the areas the engine formed", 1, 3, 0, kBolusTimes, formed, true, formed},
        {"a time out of order", 1, 3, 0, {0.1, 2, 1, 24}, {0, 0, 0, 0}, false, {}},
        {"bolus data", 1, 3, 1, kBolusTimes, zeros, false, zeros},
        {"a simulation", 0, 0, 0, kBolusTimes, zeros, false, zeros},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetData(3, r.times, std::vector<double>(conc.begin(), conc.begin() + std::ptrdiff_t(r.times.size())));
        s.CaseMode = r.caseMode;
        s.DataType = r.dataType;
        s.PkRoute = r.route;
        s.CumAucA = r.filed;
        s.AucRange = {1, 2};
        QString unformed;
        const bool changed = FormReadPkAuc(s, r.engine ? PkAuc() : EngineCall(NoEngine{&engineCalls}), &unformed);
        // Areas that could not be formed say why; any other read says nothing.
        EXPECT_EQ(unformed.isEmpty(), !r.held.empty()) << unformed.toStdString();
        const bool transdermal = r.caseMode == 1 && r.route == 0;
        EXPECT_EQ(s.AucRange,
                  transdermal ? (std::array<qint16, 2>{0, qint16(r.times.size() - 1)}) : (std::array<qint16, 2>{1, 2}));
        if (r.held.empty()) {
            EXPECT_TRUE(changed);
            EXPECT_EQ(s.CumAucA, std::vector<double>(r.times.size(), -1.0));
            continue;
        }
        EXPECT_EQ(changed, s.CumAucA != r.filed);
        EXPECT_EQ(changed, r.held != r.filed);
        ASSERT_EQ(s.CumAucA.size(), r.held.size());
        // The engine gives six digits.
        for (std::size_t i = 0; i < r.held.size(); ++i)
            EXPECT_NEAR(s.CumAucA[i], r.held[i], 5e-6 * r.held[i]) << i;
    }
    EXPECT_EQ(engineCalls, 0);
}

// The rows of the deconvolution's table are the stripped skin's data set of in vitro data: a
// case that leaves transdermal data takes neither the table nor the row of zeros kept for none
// as data of its new type. Data of other types, and a type kept, stay as they were.
TEST_F(Analysis, LeavingTransdermalDataLeavesTheDeconvolutionsRows)
{
    struct Row {
        const char* what;
        qint16 type;
        qint16 route;
        qint16 rows;  // DataCount2
        qint16 newType;
        int secondSetPoints;  // after, as the stripped skin's data set
    };
    const Row rows[] = {
        {"a deconvolution, to in vitro permeation", 3, 0, 3, 1, 0},
        {"the row of zeros kept for none, to in vitro permeation", 3, 0, 1, 1, 0},
        {"the row of zeros kept for none, to matrix release", 3, 0, 1, 2, 0},
        {"stripped skin data, to matrix release and back", 1, 0, 3, 2, 4},
        {"a deconvolution, the type kept", 3, 0, 3, 3, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s = ModelState{};
        s.DataType = r.type;
        s.PkRoute = r.route;
        s.DataCount2 = r.rows;
        s.DataTime2 = {1, 2, 3, 4};
        s.AmountB = {5, 6, 7, 8};
        s.DataError2 = {0, 0, 0, 0};
        s.BloodConcB = s.BloodConcC = s.AmountA = {9, 9, 9, 9};
        SetDataType(s, r.newType);
        EXPECT_EQ(s.DataType, r.newType);
        if (r.type == 1)
            SetDataType(s, r.type);
        EXPECT_EQ(ObservedPointCount(s, 1), r.secondSetPoints);
    }
}

TEST_F(Analysis, DeconvolutionOfAConstantInputGivesItsFractionAbsorbed)
{
    // A 10 mcg/mL per 1 mg i.v., alpha 0.5 /h; input 50 mcg/h: C = 50 * 10 / 1000 * (1 - e^-0.5t) / 0.5.
    std::vector<double> t, c;
    for (int i = 0; i <= 48; ++i) {
        t.push_back(0.5 * i);
        c.push_back(1.0 * (1 - std::exp(-0.5 * 0.5 * i)));
    }
    SetBloodConc(t, c);
    s.BloodConcUnit = 1;
    s.FitCoef = {10, 0.5, 0, 0, 0, 0, 1, 10, 0};
    ASSERT_TRUE(CheckDeconvolution(s).Ok);
    const FileResult run = RunDeconvolution(s, [](QString& message) { return EngineLibrary::Deconvolution(message); });
    ASSERT_TRUE(run.ok) << run.message.toStdString();
    ASSERT_GE(s.DataCount2, 73);
    EXPECT_NEAR(s.DataTime2[std::size_t(s.DataCount2 - 1)], 24.0, 1e-9);
    // 50 mcg/h for 24 h of a 10 mg dose: 12 %.
    EXPECT_NEAR(s.AmountA[std::size_t(s.DataCount2 - 1)], 12.0, 0.25);
    const QList<QStringList> rows = DeconvolutionRows(s, u'.');
    ASSERT_EQ(rows.size(), s.DataCount2);
    EXPECT_EQ(rows[0][1], QStringLiteral("1.00000E+01"));  // Cp(IV) at 0 is A
    EXPECT_EQ(rows.last()[3].size(), QStringLiteral("12.00000").size());
}

TEST_F(Analysis, DeconvolutionIsRefusedBeforeTheEngine)
{
    struct Row {
        std::vector<double> t;
        std::array<double, 9> p;
        int box;
        const char* message;
    };
    const std::array<double, 9> good{10, 0.5, 0, 0, 0, 0, 1, 10, 0};
    const Row rows[] = {
        {{0, 1, 2}, good, -1, "Lack of Data Points."},           // three points
        {{0, 0.3, 0.6, 0.9}, good, -1, "Lack of Data Points."},  // ends before 1 h
        {{0, 1, 2, 3}, {10, 0.5, 0, 0, 0, 0, 0, 10, 0}, 6, "Dose [mg]:"},
        {{0, 1, 2, 3}, {10, 0.5, 0, 0, 0, 0, 1, 0, 0}, 7, "Dose (TTS) [mg]:"},
        {{0, 1, 2, 3}, {5, 0.5, -5, 1, 0, 0, 1, 10, 0}, 0, "A + B + C:"},
        // The engine's grid reaches 10000 h at most.
        {{0, 1, 2, 10000.5}, good, -1, "The data times for the deconvolution must not exceed 10000 h."},
        {{0, 1, 2, 10000}, good, -1, ""},
        {{0, 1, 2, 3}, good, -1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        SetBloodConc(r.t, std::vector<double>(r.t.size(), 1.0));
        s.FitCoef = r.p;
        const AnalysisInputCheck check = CheckDeconvolution(s);
        EXPECT_EQ(check.Ok, *r.message == '\0');
        EXPECT_EQ(check.Box, r.box);
        EXPECT_EQ(check.Message, QString::fromLatin1(r.message));
    }
}

// Every analysis of the data refuses x that do not increase before the engine runs, naming
// the first point that does not come after the one above it: a time earlier than it or the
// same, for the stripped skin too, and a depth in the unit the grid shows.
TEST_F(Analysis, EveryAnalysisRefusesPointsOutOfOrderBeforeTheEngine)
{
    const auto regression = [this](qint16 set, qint16 automatic) {
        return [this, set, automatic] {
            (set == 1 ? s.RegAutoMode2 : s.RegAutoMode) = automatic;
            (set == 1 ? s.RegPoints2 : s.RegPoints) = 3;
            return RunRegression(s, set, NoEngine{&engineCalls}).message;
        };
    };
    const auto fit = [this](CurveFitKind kind) {
        return [this, kind] {
            s.MatrixThickness = 0.05;
            s.MatrixLoading = 1000;
            s.PkRoute = 1;
            s.PkDose = 1000;
            s.FickApplicationTime = 1;
            s.EstimationData.ThicknessSC = 0.002;
            s.FickVehicleConc = 1000;
            const AnalysisInputCheck check = CheckCurveFit(s, kind);
            EXPECT_EQ(check.Box, -1);
            return check.Message;
        };
    };
    const std::vector<double> backwards = {0, 1, 2, 3, 2.5, 5};
    const std::vector<double> twice = {0, 1, 2, 2, 4, 5};
    const std::vector<double> rising = {0, 1, 2, 3, 4, 5};
    struct Row {
        const char* what;
        qint16 type;
        std::vector<double> x;
        std::function<QString()> refusal;
        const char* message;
    };
    const Row rows[] = {
        {"automatic regression", 1, backwards, regression(0, 1),
         "The time of point 5 (2.5 h) is earlier than that of point 4 (3 h)."},
        {"regression by window", 1, twice, regression(0, 0),
         "The time of point 4 (2 h) is the same as that of point 3 (2 h)."},
        {"regression of the stripped skin", 1, backwards, regression(1, 1),
         "The time of point 5 (2.5 h) is earlier than that of point 4 (3 h)."},
        {"Cs course", 1, twice, [this] { return RunSurfaceProfile(s, NoEngine{&engineCalls}).message; },
         "The time of point 4 (2 h) is the same as that of point 3 (2 h)."},
        {"AUC", 3, backwards, [this] { return RunCumulativeAuc(s, NoEngine{&engineCalls}).message; },
         "The time of point 5 (2.5 h) is earlier than that of point 4 (3 h)."},
        {"deconvolution", 3, twice,
         [this] {
             s.FitCoef = {10, 0.5, 0, 0, 0, 0, 1, 10, 0};
             return CheckDeconvolution(s).Message;
         },
         "The time of point 4 (2 h) is the same as that of point 3 (2 h)."},
        {"release fit", 2, backwards, fit(CurveFitKind::Release),
         "The time of point 5 (2.5 h) is earlier than that of point 4 (3 h)."},
        {"compartment fit", 3, twice, fit(CurveFitKind::Compartments),
         "The time of point 4 (2 h) is the same as that of point 3 (2 h)."},
        // 0.001 cm steps shown in mcm.
        {"skin profile",
         4,
         {0, 0.001, 0.002, 0.0015, 0.003},
         fit(CurveFitKind::SkinProfile),
         "The depth of point 4 (15 mcm) is less than that of point 3 (20 mcm)."},
        {"all in order", 3, rising, fit(CurveFitKind::Compartments), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetData(r.type, r.x, std::vector<double>(r.x.size(), 1.0));
        s.DepthUnit = 2;  // [mcm]
        s.AnalysisLayers = 1;
        s.DataCount2 = qint16(r.x.size() - 1);
        s.DataTime2 = r.x;
        s.AmountB.assign(r.x.size(), 1.0);
        s.DataError2.assign(r.x.size(), 0.0);
        EXPECT_EQ(r.refusal(), QString::fromLatin1(r.message));
    }
    EXPECT_EQ(engineCalls, 0);

    // The comma of the user's numbers.
    SetBloodConc(backwards, std::vector<double>(backwards.size(), 1.0));
    s.DecimalComma = 1;
    EXPECT_EQ(PointOutOfOrder(s, 0), "The time of point 5 (2,5 h) is earlier than that of point 4 (3 h).");
}

// A transdermal case keeps the deconvolution's A, B and C in the unit of its data: a new unit
// re-expresses them (5000, 3000 and 2000 ng/mL are 5, 3 and 2 mcg/mL) and leaves the rates and
// doses, so the deconvolution of the same data gives the same fraction absorbed (a constant
// input of 50 mcg/h against 10 mcg/mL per mg: 12 % of 10 mg by 24 h). The routes of curve
// fitting keep A, B and C in mcg/mL, as a fit gives them: the route re-expresses them between
// the two (5E+06 pg/mL is 5 mcg/mL, and 5000 ng/mL), so a unit changed on another route leaves
// them to the unit beside them and the deconvolution gives the same fraction again, though its
// table goes with the route. Among the other routes nothing moves, and no route keeps a fit of
// another.
TEST_F(Analysis, TheDeconvolutionsResponseFollowsTheUnitOfConcentration)
{
    std::vector<double> t, c;
    for (int i = 0; i <= 48; ++i) {
        t.push_back(0.5 * i);
        c.push_back(1 - std::exp(-0.5 * 0.5 * i));
    }
    SetBloodConc(t, c);
    s.BloodConcUnit = 2;  // [ng/mL]
    s.FitCoef = {5000, 0.5, 3000, 0.5, 2000, 0.5, 1, 10, 0};
    const auto deconvolved = [this] {
        EXPECT_TRUE(CheckDeconvolution(s).Ok);
        const FileResult run =
            RunDeconvolution(s, [](QString& message) { return EngineLibrary::Deconvolution(message); });
        EXPECT_TRUE(run.ok) << run.message.toStdString();
        return s.AmountA[std::size_t(s.DataCount2 - 1)];
    };
    EXPECT_NEAR(deconvolved(), 12.0, 0.25);
    SetBloodConcUnit(s, 1);  // [mcg/mL]
    EXPECT_EQ(s.BloodConcUnit, 1);
    EXPECT_EQ(s.FitCoef, (std::array<double, 9>{5, 0.5, 3, 0.5, 2, 0.5, 1, 10, 0}));
    EXPECT_NEAR(deconvolved(), 12.0, 0.25);
    SetBloodConcUnit(s, 3);  // [pg/mL]
    EXPECT_EQ(s.FitCoef, (std::array<double, 9>{5e6, 0.5, 3e6, 0.5, 2e6, 0.5, 1, 10, 0}));

    const std::array<double, 9> fitted = {5, 0.5, 3, 0.5, 2, 0.5, 1, 10, 0};
    struct Step {
        const char* what;
        std::function<void()> change;
        qint16 route;
        std::array<double, 9> coefficients;
        bool fitKept;  // the curve of a fit
    };
    const Step steps[] = {
        {"to the bolus", [this] { SetPkRoute(s, 1, PkAuc()); }, 1, fitted, false},
        {"ng/mL there", [this] { SetBloodConcUnit(s, 2); }, 1, fitted, true},
        {"to the infusion", [this] { SetPkRoute(s, 2, PkAuc()); }, 2, fitted, false},
        {"the same route", [this] { SetPkRoute(s, 2, PkAuc()); }, 2, fitted, true},
        {"to the skin", [this] { SetPkRoute(s, 0, PkAuc()); }, 0, {5000, 0.5, 3000, 0.5, 2000, 0.5, 1, 10, 0}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s.ResultMaxima.PkFit = 1;
        step.change();
        EXPECT_EQ(s.PkRoute, step.route);
        EXPECT_EQ(s.FitCoef, step.coefficients);
        EXPECT_FALSE(HasDeconvolution(s));
        EXPECT_EQ(s.ResultMaxima.PkFit, step.fitKept ? 1 : 0);
    }
    EXPECT_NEAR(deconvolved(), 12.0, 0.25);
}

// A response to the intravenous dose too small to divide by (A 1E-310 mcg/mL) gives input
// rates beyond any double: the engine finds no result, and the run says so.
TEST_F(Analysis, ADeconvolutionWithoutAResultIsAFailedOne)
{
    SetBloodConc({0, 1, 2, 3, 4}, {0, 0.4, 0.6, 0.8, 0.9});
    s.FitCoef = {1e-310, 0.5, 0, 0, 0, 0, 1, 10, 0};
    ASSERT_TRUE(CheckDeconvolution(s).Ok);
    const FileResult run = RunDeconvolution(s, [](QString& message) { return EngineLibrary::Deconvolution(message); });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.message, "Calculation Error!");
    EXPECT_FALSE(HasDeconvolution(s));
}

TEST_F(Analysis, DeconvolutionTableInTheDisplayUnit)
{
    s.BloodConcUnit = 2;  // [ng/mL]
    s.DataCount2 = 2;
    s.DataTime2 = {0, 0.25};
    s.BloodConcB = {0.002, 0.001};
    s.BloodConcC = {0, 0.0005};
    s.AmountA = {0, 1.234567};
    EXPECT_EQ(DeconvolutionHeaders(s), QStringList({"Time [h]", "Cp(IV) [ng/mL]", "Cp(TTS) [ng/mL]", "Fa [%]"}));
    const QList<QStringList> rows = DeconvolutionRows(s, u'.');
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], QStringLiteral("2.00000E+00"));
    EXPECT_EQ(rows[1], QStringList({"0.25", "1.00000E+00", "5.00000E-01", "1.23457"}));
}

TEST_F(Analysis, SurfaceProfileOfDataAndOfAnEmptySet)
{
    std::vector<double> t, q;
    for (int i = 0; i <= 8; ++i) {
        t.push_back(i);
        q.push_back(10.0 * i);
    }
    SetPermeation(t, q);
    ASSERT_TRUE(RunSurfaceProfile(s, [](QString& message) { return EngineLibrary::SurfaceProfile(message); }).ok);
    EXPECT_EQ(s.CsCourseCount, 48);  // 8 h in steps of 1/6 h
    const QList<QStringList> rows = SurfaceProfileRows(s, u'.');
    ASSERT_EQ(rows.size(), 48);
    EXPECT_EQ(rows[0], QStringList({"0.00 - 0.17", "1.00000"}));  // a constant flux keeps Cs

    // Times out of order cannot be analysed: the run names the point and leaves the course
    // the engine's mark for none.
    SetPermeation({0, 2, 1}, {0, 20, 10});
    const FileResult unordered = RunSurfaceProfile(s, NoEngine{&engineCalls});
    EXPECT_FALSE(unordered.ok);
    EXPECT_EQ(unordered.message, "The time of point 3 (1 h) is earlier than that of point 2 (2 h).");
    EXPECT_FALSE(CsCourseAnalysed(s));

    SetPermeation({0}, {0});
    ASSERT_TRUE(RunSurfaceProfile(s, NoEngine{&engineCalls}).ok);
    EXPECT_EQ(engineCalls, 0);
    EXPECT_EQ(SurfaceProfileRows(s, u'.'), QList<QStringList>({{"0.00 - 0.00", "1.00000"}}));
}

}  // namespace
