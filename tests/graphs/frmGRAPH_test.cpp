// The graph window with four open cases in their files (two engine runs, in vitro permeation
// data and pharmacokinetic data with a fitted curve): the plot and its boxes, the sheet in A4 and
// Letter in both orientations, dragging, scrolling, the composed picture on the clipboard, the
// skin profile window, one window per kind, and the graph buttons of the main window. The
// windows are saved as PNG files (into PERMSIM_SHOT_DIR when set) to be looked at.
#include "PdfPrintTarget.h"
#include "frmGRAPH.h"
#include "frmGSAXS.h"
#include "frmGSLEG.h"
#include "frmGSPLT.h"
#include "frmGSTTL.h"
#include "frmPRINT.h"
#include "graphs_fixture.h"
#include "graphtext.h"
#include "paintercanvas.h"
#include "pdftools.h"
#include "primitives.h"
#include "printjob.h"
#include "shotfolder.h"

#include "GraphButtons.h"
#include "colorcode.h"
#include "graphstate.h"
#include "seriesprep.h"
#include "xygraph.h"

#include "peakauc.h"

#include "DataPages.h"
#include "EngineLibrary.h"
#include "FrameCommands.h"
#include "FrameHooks.h"
#include "frmSPACE.h"
#include "modSTART.h"

#include "captions.h"
#include "casememo.h"
#include "fitequation.h"
#include "graphsettings.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include "../app/CaseFixture.h"
#include "../app/FrameFixture.h"
#include "Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

int32_t IgnoreProgress(int32_t) { return 0; }
int32_t IgnoreStep(double) { return 0; }

constexpr int kCaseCount = 4;

// Runs the engine on the simulation case `s` and reads its results back.
void Simulate(ModelState& s)
{
    s.LastTimeIndex = qint16(std::trunc(s.Schedule.CalcLength * 3600 / s.OutputInterval));
    ASSERT_TRUE(WriteModelFile(s, s.TempModelFile, false).ok);
    int32_t result = -1;
    QString message;
    ASSERT_TRUE(EngineLibrary::Calc(IgnoreProgress, IgnoreStep, result, message)) << message.toStdString();
    ASSERT_EQ(result, 0);
    qint16 dataType = 0;
    ASSERT_TRUE(ReadModelFile(s, s.TempModelFile, dataType, false).ok);
}

// The value of `values` at time `t` on the output times of `s`, by straight lines.
double At(const ModelState& s, const std::vector<double>& values, double t)
{
    for (std::size_t j = 1; j < s.TimePoints.size(); ++j)
        if (s.TimePoints[j] >= t)
            return values[j - 1]
                   + (values[j] - values[j - 1]) * (t - s.TimePoints[j - 1]) / (s.TimePoints[j] - s.TimePoints[j - 1]);
    return values.back();
}

// Observed data of a data-analysis case: replicates at `times` scattered 5 % around `means`.
void SetObserved(ModelState& s, const std::vector<double>& times, const std::vector<double>& means)
{
    const std::size_t rows = times.size();
    s.CaseMode = 1;
    s.RepColumns = 3;
    s.RepCount = qint16(rows - 1);
    s.RepTime = times;
    s.RepValue.Resize(rows, 4);
    s.DataError.resize(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            s.RepValue(i, k) = means[i] * (0.95 + 0.05 * double(k));
        s.DataError[i] = 0.05 * means[i];
    }
    s.LastTimeIndex = qint16(rows - 1);
    s.TimePoints = times;
}

// The four cases with their graph styles and notes prepared, as each was left when it was last
// shown: 1 a constant delivery with its metabolite B, 2 a drug-dissolved matrix, 3 in vitro
// permeation data near case 1's amount, 4 pharmacokinetic data after an i.v. bolus with its fit.
const std::vector<ModelState>& PreparedCases()
{
    static const std::vector<ModelState> cases = [] {
        ModelState base = Model();
        EXPECT_TRUE(InitializeApplication(base));
        std::vector<ModelState> made(kCaseCount, base);
        ModelState& first = made[0];
        first.ModelChoice.Metabolism = 1;
        first.MetabolismParams.Kinetics = 1;
        first.MetabolismParams.RateAB = 2e-4;
        Simulate(first);
        ModelState& second = made[1];
        second.ModelChoice.Formulation = 1;
        second.ModelChoice.ModelType = 2;
        Simulate(second);

        ModelState& permeation = made[2];
        permeation.DataType = 1;
        permeation.DataCategory = 1;
        std::vector<double> times, amounts;
        const double end = first.TimePoints.back();
        for (int i = 0; i <= 12; ++i) {
            times.push_back(end * i / 12);
            amounts.push_back(0.8 * At(first, first.AmountA, end * i / 12) * (1 + 0.04 * std::sin(i)));
        }
        SetObserved(permeation, times, amounts);
        permeation.AmountA = amounts;
        permeation.ResultMaxima.PermeationTime = end;
        permeation.ResultMaxima.AmountA = *std::max_element(amounts.begin(), amounts.end());
        permeation.EstimationData.FluxIntact = 1.25;
        permeation.EstimationData.LagIntact = 2.5;

        ModelState& pk = made[3];
        pk.DataType = 3;
        pk.DataCategory = 2;
        pk.PkRoute = 1;
        pk.PkCompartments = 1;
        pk.PkDose = 1000;
        pk.PkDoseUnit = 1;
        const double peak = first.ResultMaxima.BloodConcA;
        const auto fitted = [&](double t) { return 2 * peak * std::exp(-0.15 * t); };
        times.clear();
        std::vector<double> concs;
        for (double t : {0.5, 1.0, 2.0, 4.0, 8.0, 12.0, 24.0, 36.0, 48.0}) {
            times.push_back(t);
            concs.push_back(fitted(t) * (1 + 0.08 * std::cos(3 * t)));
        }
        SetObserved(pk, times, concs);
        pk.BloodConcA = concs;
        pk.BloodConcC.resize(times.size());
        pk.DataError2.assign(times.size(), 5);
        for (std::size_t i = 0; i < times.size(); ++i)
            pk.BloodConcC[i] = fitted(times[i]);
        pk.DataTime2.resize(51);
        pk.BloodConcB.resize(51);
        for (int k = 0; k <= 50; ++k) {
            pk.DataTime2[std::size_t(k)] = 48.0 * k / 50;
            pk.BloodConcB[std::size_t(k)] = fitted(48.0 * k / 50);
        }
        pk.FitCoef[0] = 2 * peak;  // the fit's own coefficients give the note's equation
        pk.FitCoef[1] = 0.15;
        pk.ResultMaxima.PkTime = 48;
        pk.ResultMaxima.BloodConcA = *std::max_element(concs.begin(), concs.end());
        pk.ResultMaxima.PkMinPositive = *std::min_element(concs.begin(), concs.end());
        pk.ResultMaxima.PkFit = fitted(0);

        for (int i = 0; i < kCaseCount; ++i) {
            ModelState& c = made[std::size_t(i)];
            c.CurrentCase = qint16(i + 1);
            for (int step = 0; step <= 2; ++step)
                PrepareGraphSeries(c, GraphRun(), step);
        }
        return made;
    }();
    return cases;
}

bool HasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

const char* const kBoxNamesOfTest[kGraphBoxCount] = {"picG", "picT", "picL", "picM"};

// The boxes of `window` shown on its sheet that overlap, in twips and in pixels of their
// widgets, as "picT/picM" pairs; empty when all lie apart.
std::string OverlappingBoxes(const frmGRAPH& window)
{
    std::string overlaps;
    for (int i = 0; i < kGraphBoxCount; ++i)
        for (int j = i + 1; j < kGraphBoxCount; ++j) {
            const QWidget* a = window.Control(QString::fromLatin1(kBoxNamesOfTest[i]));
            const QWidget* b = window.Control(QString::fromLatin1(kBoxNamesOfTest[j]));
            if (a->isHidden() || b->isHidden())
                continue;
            if (window.BoxRects()[std::size_t(i)].intersects(window.BoxRects()[std::size_t(j)])
                || a->geometry().intersects(b->geometry()))
                overlaps += std::string(kBoxNamesOfTest[i]) + "/" + kBoxNamesOfTest[j] + " ";
        }
    return overlaps;
}

// Types `title` into the title box of Format > Titles and confirms it.
void TypeTitle(frmGRAPH* window, const QString& title)
{
    window->FormatGraph_Click(3);
    frmGSTTL* titles = OpenGraphDialog<frmGSTTL>();
    ASSERT_NE(titles, nullptr);
    titles->txtT->setPlainText(title);
    titles->cmdOK->click();
    ASSERT_EQ(OpenGraphDialog<frmGSTTL>(), nullptr);
    QApplication::processEvents();
}

class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = SetUpMainWindow();
        const std::vector<ModelState>& cases = PreparedCases();
        ModelState& m = Model();
        m = cases.back();
        m.CaseCount = kCaseCount;
        m.CaseSerial = kCaseCount;
        m.CaseNames.assign(1, QString());
        m.CaseStep.assign(kCaseCount + 1, 2);
        for (int i = 1; i <= kCaseCount; ++i) {
            m.CaseNames.push_back(CaseName(i));
            ModelState c = cases[std::size_t(i - 1)];
            const TabFilePaths paths = MakeTabFilePaths(c, CaseName(i));
            ASSERT_TRUE(WriteModelFile(c, paths.ModelPath, true).ok);
            ASSERT_TRUE(WriteGraphSettingsFile(paths.GraphPath, c));
        }
        ASSERT_TRUE(WriteModelFile(m, m.TempModelFile, true).ok);
        CollectCaseMaxima(m, GraphRun());
        PrepareGraphSeries(m, GraphRun(), 1);
    }
    void TearDown() override
    {
        for (QPointer<QObject>& slot : Windows().GraphWindow)
            delete slot.data();
        // Windows closed by the tests delete themselves once their deletion is delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.reset();
        Hooks() = FrameHooks{};
        const QString folder = Model().AppFolder;
        Model() = ModelState{};
        Model().AppFolder = folder;
    }
    // Opens the window of `kind` as a graph button does, into its slot.
    frmGRAPH* Open(int kind)
    {
        auto* window = new frmGRAPH(kind);
        Windows().GraphWindow[std::size_t(kind)] = window;
        window->show();
        QApplication::processEvents();
        return window;
    }
    // Case `serial`, a prepared run, made one whose drug A acts, kept in blood-concentration unit
    // `unit` and giving its effect in `effectUnit`: an effect of 100 at most, half of it at half
    // the run's peak. Its files are written and the case returned.
    static ModelState RunWithEffect(int serial, qint16 unit, const QString& effectUnit)
    {
        ModelState run = PreparedCases()[std::size_t(serial - 1)];
        run.CurrentCase = qint16(serial);
        run.BloodConcUnit = unit;
        run.EffectUnitText = effectUnit;
        run.ModelChoice.Pharmacodynamics = 1;
        run.PdParams.EffectiveDrug = 0;
        const double half = run.ResultMaxima.BloodConcA / 2;
        run.EffectValues.resize(run.BloodConcA.size());
        for (std::size_t i = 0; i < run.BloodConcA.size(); ++i)
            run.EffectValues[i] = 100 * run.BloodConcA[i] / (run.BloodConcA[i] + half);
        run.ResultMaxima.Effect = *std::max_element(run.EffectValues.begin(), run.EffectValues.end());
        for (int step = 0; step <= 2; ++step)
            PrepareGraphSeries(run, GraphRun(), step);
        const TabFilePaths paths = MakeTabFilePaths(run, CaseName(serial));
        EXPECT_TRUE(WriteModelFile(run, paths.ModelPath, true).ok);
        EXPECT_TRUE(WriteGraphSettingsFile(paths.GraphPath, run));
        return run;
    }
    // Scales the observed data of the case shown (pharmacokinetic data) by `factor` and shows
    // it on the data pages, as edits not yet saved.
    static void ShowScaledData(double factor)
    {
        ModelState& m = Model();
        for (std::size_t i = 0; i < m.RepValue.Extent0(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                m.RepValue(i, k) *= factor;
        for (std::vector<double>* v : {&m.BloodConcA, &m.DataError})
            for (double& x : *v)
                x *= factor;
        m.ResultMaxima.BloodConcA *= factor;
        SetupDataPages();
    }
    // Prints the page of `window` through its print dialog into the PDF file `name` in the
    // picture folder, across the paper when `across`. Returns the file and what the print told.
    static std::pair<QString, QStringList> PrintPage(frmGRAPH* window, const QString& name, bool across = false)
    {
        const QString pdf = QDir(ShotFolder()).filePath(name);
        QFile::remove(pdf);
        const PdfPrintTarget target(pdf);
        window->FilePrint_Click();
        frmPRINT* print = OpenGraphDialog<frmPRINT>();
        EXPECT_NE(print, nullptr);
        if (print == nullptr)
            return {pdf, {}};
        if (across)
            print->optP1[1]->click();
        MessageAnswerer told(QMessageBox::Ok);
        print->cmdOK->click();
        EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
        return {pdf, told.Texts()};
    }
    // The matrix run (case 2) becomes the case shown, with its three layers in the skin graph.
    static void ShowMatrixRun()
    {
        ModelState& m = Model();
        const std::vector<QString> names = m.CaseNames;
        m = PreparedCases()[1];
        m.CaseCount = kCaseCount;
        m.CaseNames = names;
        m.SkinProfileLayout = 4;
        CollectCaseMaxima(Model(), GraphRun());
        PrepareGraphSeries(Model(), GraphRun(), 1);
    }
    static QWidget* Ctl(frmGRAPH* window, const char* name)
    {
        QWidget* control = window->Control(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Save(QWidget* widget, const QString& name)
    {
        EXPECT_TRUE(widget->grab().save(QDir(ShotFolder()).filePath(name)));
    }
    // The box geometry in pixels of the sheet, from twips.
    static QRect PixelsOf(const QRectF& twips)
    {
        return {TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
                TwipsToPixels(twips.height())};
    }
    // Every line in `colour` lies inside the frame; `capWidth` pixels to either side are allowed
    // for the caps of error bars.
    static void ExpectSeriesInsideFrame(const RecordingCanvas& plot, const PlotFrame& f, qint32 colour,
                                        double capWidth = 0)
    {
        const std::vector<DrawnLine> lines = plot.LinesIn(colour);
        EXPECT_FALSE(lines.empty()) << std::hex << colour;
        for (const DrawnLine& l : lines)
            for (const QPointF& p : {l.From, l.To}) {
                EXPECT_GE(p.x(), f.Left - capWidth - 1e-6);
                EXPECT_LE(p.x(), f.Right + capWidth + 1e-6);
                EXPECT_GE(p.y(), f.Top - 1e-6);
                EXPECT_LE(p.y(), f.Bottom + 1e-6);
            }
    }

    std::unique_ptr<frmSPACE> form;
};

TEST_F(GraphWindowTest, TwoSimulationsAndPermeationDataShareTheAmountGraph)
{
    frmGRAPH* window = Open(0);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("PERM-SIM(R) Version 6.1 - Cumulative Amount of Drug Permeated/Released"));
    // The plot: both runs in their case colours (drug B of the first one too), the data as
    // markers with error bars, every line inside the frame.
    RecordingCanvas check(window->BoxRects()[kPlotBox].size() / 15);
    const PlotFrame f = DrawXYAxes(check, Model(), 0, false);
    const RecordingCanvas& plot = window->BoxDrawing(kPlotBox);
    ExpectSeriesInsideFrame(plot, f, SeriesColor(0));
    ExpectSeriesInsideFrame(plot, f, SeriesColor(1));
    ExpectSeriesInsideFrame(plot, f, kButtonShadowColor, 2);
    EXPECT_EQ(plot.Circles().size(), 13u);
    // The legend lists the shown series of every case; the note the permeation results.
    std::vector<QString> legend;
    for (const DrawnText& t : window->BoxDrawing(kLegendBox).Texts())
        legend.push_back(t.Text);
    EXPECT_EQ(legend, (std::vector<QString>{"PMSD001", "PMSD001B", "PMSD002", "PMSD003"}));
    EXPECT_NE(window->BoxDrawing(kNoteBox).FindText(
                  QStringLiteral("Steady-State Flux Across Skin [mcg/cm2/h] = 1.25000E+00")),
              nullptr);
    EXPECT_TRUE(Ctl(window, "picL")->isVisible());
    EXPECT_TRUE(Ctl(window, "picM")->isVisible());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("FormatGraph(1)"))->isEnabled());
    Save(window, QStringLiteral("graph_amount_window.png"));
    window->ComposeGraphPicture();
    EXPECT_TRUE(window->ComposedPicture().save(QDir(ShotFolder()).filePath("graph_amount_page.png")));
}

TEST_F(GraphWindowTest, BloodConcentrationOnALogarithmicAxis)
{
    form->Control<QCheckBox>(QStringLiteral("chk1E"))->setChecked(true);
    frmGRAPH* window = Open(1);
    RecordingCanvas check(window->BoxRects()[kPlotBox].size() / 15);
    const PlotFrame f = DrawXYAxes(check, Model(), 1, true);
    ASSERT_TRUE(f.LogY);
    ASSERT_TRUE(f.Placeable());
    // The axis starts at the smallest observed value, so the data span the plot's height: the
    // smallest point stands on the X axis, not 8 decades above it.
    const ModelState& pk = PreparedCases()[3];
    const double smallest = *std::min_element(pk.BloodConcA.begin(), pk.BloodConcA.end());
    EXPECT_DOUBLE_EQ(f.YMin, smallest);
    bool onAxis = false;
    for (const DrawnCircle& c : window->BoxDrawing(kPlotBox).Circles())
        onAxis |= std::abs(c.Centre.y() - f.Bottom) < 1e-6;
    EXPECT_TRUE(onAxis);
    const RecordingCanvas& plot = window->BoxDrawing(kPlotBox);
    ExpectSeriesInsideFrame(plot, f, SeriesColor(0));
    ExpectSeriesInsideFrame(plot, f, SeriesColor(1));
    ExpectSeriesInsideFrame(plot, f, SeriesColor(3));  // the fitted curve of case 4
    // Observed means lie at their logarithms.
    bool found = false;
    for (const DrawnCircle& c : plot.Circles())
        found |= std::abs(c.Centre.y() - f.Y(pk.BloodConcA[0])) < 1e-6 && std::abs(c.Centre.x() - f.X(0.5)) < 1e-6;
    EXPECT_TRUE(found);
    // The note lists Tmax, Cmax and AUC of each drug of the runs, the dose and the equation.
    const RecordingCanvas& note = window->BoxDrawing(kNoteBox);
    EXPECT_NE(note.FindText(QStringLiteral("Dose [mcg] = 1000")), nullptr);
    const QString equation = CompartmentFitEquation(pk, u'.');
    EXPECT_TRUE(equation.startsWith(QStringLiteral("Cp(t)="))
                && equation.endsWith(QStringLiteral("*exp(-1.50000E-01*t)")))
        << equation.toStdString();
    EXPECT_NE(note.FindText(equation), nullptr);
    int tmax = 0;
    for (const DrawnText& t : note.Texts())
        tmax += t.Text.startsWith(QStringLiteral("Tmax [h] = "));
    EXPECT_EQ(tmax, 3);  // drugs A and B of case 1, drug A of case 2
    Save(window, QStringLiteral("graph_blood_log_window.png"));
}

// The blood concentrations of the runs and the data span 1.9E-06 to 2.2E-03 mcg/mL: on the
// logarithmic axis no scale number is written over another, on the screen or on paper, and
// the powers of ten 1E-05, 1E-04 and 1E-03 are written beside a tick of their own.
TEST_F(GraphWindowTest, TheLogarithmicAxisWritesEveryDecadeApartOnScreenAndInPrint)
{
    form->Control<QCheckBox>(QStringLiteral("chk1E"))->setChecked(true);
    frmGRAPH* window = Open(1);
    RecordingCanvas check(window->BoxRects()[kPlotBox].size() / 15);
    const PlotFrame f = DrawXYAxes(check, Model(), 1, true);
    ASSERT_LT(f.LogYMin, -5);
    ASSERT_GT(f.LogYMax, -3);
    const RecordingCanvas& plot = window->BoxDrawing(kPlotBox);
    const std::vector<QRectF> numbers = graphtest::NumberBoxesLeftOf(plot, f.Left);
    ASSERT_GE(numbers.size(), 5u);
    EXPECT_EQ(graphtest::OverlappingPairs(numbers), "");
    for (const int decade : {-5, -4, -3}) {
        SCOPED_TRACE(decade);
        const QString text = QStringLiteral("1.00E-0%1").arg(-decade);
        const DrawnText* number = plot.FindText(text);
        ASSERT_NE(number, nullptr);
        const double y = f.Bottom - f.Height * (decade - f.LogYMin) / (f.LogYMax - f.LogYMin);
        EXPECT_NEAR(number->TopLeft.y() + number->Height / 2, y, 1e-4);
        EXPECT_TRUE(std::any_of(plot.Lines().begin(), plot.Lines().end(), [&](const DrawnLine& l) {
            return std::abs(l.From.x() - f.Left) < 1e-6 && std::abs(l.To.x() - f.Left - 3) < 1e-6
                   && std::abs(l.From.y() - y) < 1e-4;
        }));
    }
    Save(window, QStringLiteral("graph_blood_log_decades_window.png"));

    // On paper: each decade's number once, and the scale numbers' words apart.
    const auto [pdf, told] = PrintPage(window, QStringLiteral("graph_blood_log_decades.pdf"));
    EXPECT_TRUE(told.isEmpty());
    std::vector<QRectF> printed;
    for (const char* text : {"1.00E-05", "1.00E-04", "1.00E-03"}) {
        const std::vector<QRectF> words = pdftools::WordBoxes(pdf, 1, QString::fromLatin1(text));
        EXPECT_EQ(words.size(), 1u) << text;
        printed.insert(printed.end(), words.begin(), words.end());
    }
    for (const DrawnText& t : plot.Texts())
        if (!t.Font.Vertical && t.TopLeft.x() + t.Width <= f.Left && !t.Text.startsWith(QStringLiteral("1.00E")))
            for (const QRectF& word : pdftools::WordBoxes(pdf, 1, t.Text))
                printed.push_back(word);
    EXPECT_EQ(graphtest::OverlappingPairs(printed), "");
    const QImage page = pdftools::Raster(pdf, 1, 100, QDir(ShotFolder()).path());
    EXPECT_TRUE(page.save(QDir(ShotFolder()).filePath(QStringLiteral("graph_blood_log_decades_printed.png"))));
}

// The note of the blood-concentration graph writes Cmax and the AUC of a run exactly as the
// Tmax/Cmax/AUC grid of its result page shows them; the AUC of the last hour of a run is far
// below 1 and keeps its digits.
TEST_F(GraphWindowTest, TheNoteWritesResultsWithTheDigitsOfThePages)
{
    ModelState run = PreparedCases()[0];
    const int last = run.LastTimeIndex;
    ASSERT_GE(last, 1);
    run.AucRange = {qint16(last - 1), qint16(last)};
    PrepareGraphSeries(run, GraphRun(), 2);
    const TabFilePaths paths = MakeTabFilePaths(run, CaseName(1));
    ASSERT_TRUE(WriteGraphSettingsFile(paths.GraphPath, run));
    frmGRAPH* window = Open(1);
    PeakAucModel page(run);
    page.Setup();
    page.Refresh();
    const auto cell = [&](int row, int column) { return page.TextMatrix(row, column); };
    const RecordingCanvas& note = window->BoxDrawing(kNoteBox);
    const QString cmax = QStringLiteral("Cmax [mcg/mL] = ") + cell(1, 2);
    EXPECT_NE(note.FindText(cmax), nullptr) << cmax.toStdString();
    const DrawnText* aucLine = nullptr;
    for (const DrawnText& t : note.Texts())
        if (t.Text.startsWith(QStringLiteral("AUC (")) && t.Text.endsWith(QStringLiteral(" = ") + cell(1, 3)))
            aucLine = &t;
    ASSERT_NE(aucLine, nullptr) << cell(1, 3).toStdString();
    const double value = aucLine->Text.section(QStringLiteral(" = "), 1).toDouble();
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 1e-3);
    EXPECT_NEAR(value, run.CumAucA[std::size_t(last)] - run.CumAucA[std::size_t(last - 1)], 5e-6 * value);
    Save(window, QStringLiteral("graph_note_digits_window.png"));
}

TEST_F(GraphWindowTest, AnInVitroRunShowsNoBloodCurveAndLeavesTheTimeAxisToTheOthers)
{
    // Case 2 becomes an in vitro run of 96 h with its metabolite: no blood, of either drug.
    ModelState invitro = PreparedCases()[0];
    invitro.CurrentCase = 2;
    invitro.SkinParams.Condition = 1;
    for (double& t : invitro.TimePoints)
        t *= 2;
    invitro.ResultMaxima.Time = invitro.TimePoints.back();
    for (std::vector<double>* blood : {&invitro.BloodConcA, &invitro.BloodConcB, &invitro.BloodConcC})
        std::fill(blood->begin(), blood->end(), 0.0);
    invitro.ResultMaxima.BloodConcA = invitro.ResultMaxima.BloodConcB = invitro.ResultMaxima.BloodConcC = 0;
    for (int step = 0; step <= 2; ++step)
        PrepareGraphSeries(invitro, GraphRun(), step);
    const TabFilePaths paths = MakeTabFilePaths(invitro, CaseName(2));
    ASSERT_TRUE(WriteModelFile(invitro, paths.ModelPath, true).ok);
    ASSERT_TRUE(WriteGraphSettingsFile(paths.GraphPath, invitro));
    CollectCaseMaxima(Model(), GraphRun());
    PrepareGraphSeries(Model(), GraphRun(), 1);

    frmGRAPH* window = Open(1);
    EXPECT_TRUE(window->BoxDrawing(kPlotBox).LinesIn(SeriesColor(1)).empty());
    std::vector<QString> legend;
    for (const DrawnText& t : window->BoxDrawing(kLegendBox).Texts())
        legend.push_back(t.Text);
    EXPECT_EQ(legend, (std::vector<QString>{"PMSD001", "PMSD001B", "PMSD004", "PMSD004B"}));
    EXPECT_EQ(window->BoxDrawing(kNoteBox).FindText(QStringLiteral("PMSD002B")), nullptr);
    // The time axis ends with the in vivo run and the observed data, at 48 h.
    EXPECT_EQ(Model().GraphXAxis[1].AxisMax, 48);
    EXPECT_EQ(Model().GraphXAxis[0].AxisMax, 96);  // the amount graph shows the whole run
    Save(window, QStringLiteral("graph_blood_invitro_window.png"));
}

// Case 3 becomes released amounts whose fit runs above them and above both runs: the amount
// axis reaches the top of the fit, and the fitted curve is drawn whole, to its end at the top
// right corner, none of it cut off at the top of the frame.
TEST_F(GraphWindowTest, TheAmountAxisReachesAReleaseFitAboveTheData)
{
    ModelState release = PreparedCases()[2];
    release.CurrentCase = 3;
    release.DataType = 2;
    release.MatrixThickness = 0.01;
    release.MatrixLoading = 1000;
    release.MatrixDiffusivity = 1e-8;
    const double end = release.ResultMaxima.PermeationTime;
    const double top = 1.5
                       * std::max({PreparedCases()[0].ResultMaxima.Amount, PreparedCases()[1].ResultMaxima.Amount,
                                   release.ResultMaxima.AmountA});
    release.DataTime2.resize(51);
    release.AmountB.resize(51);
    for (std::size_t k = 0; k <= 50; ++k) {
        release.DataTime2[k] = end * double(k) / 50;
        release.AmountB[k] = top * std::sqrt(double(k) / 50);
    }
    release.ResultMaxima.ReleaseFit = top;
    release.FitErrorFlag = 0;
    for (int step = 0; step <= 2; ++step)
        PrepareGraphSeries(release, GraphRun(), step);
    ASSERT_EQ(release.SeriesStyleB[0].Visible, 1);
    const TabFilePaths paths = MakeTabFilePaths(release, CaseName(3));
    ASSERT_TRUE(WriteModelFile(release, paths.ModelPath, true).ok);
    ASSERT_TRUE(WriteGraphSettingsFile(paths.GraphPath, release));
    CollectCaseMaxima(Model(), GraphRun());
    PrepareGraphSeries(Model(), GraphRun(), 1);
    EXPECT_EQ(Model().GraphYAxis[0].AxisMax, top);

    frmGRAPH* window = Open(0);
    RecordingCanvas check(window->BoxRects()[kPlotBox].size() / 15);
    const PlotFrame f = DrawXYAxes(check, Model(), 0, false);
    const RecordingCanvas& plot = window->BoxDrawing(kPlotBox);
    ExpectSeriesInsideFrame(plot, f, SeriesColor(2));
    bool atTheEnd = false;
    for (const DrawnLine& l : plot.LinesIn(SeriesColor(2)))
        atTheEnd |= std::abs(l.To.x() - f.X(end)) < 1e-6 && std::abs(l.To.y() - f.Y(top)) < 1e-6;
    EXPECT_TRUE(atTheEnd);
    EXPECT_NEAR(f.Y(top), f.Top, 1e-6);
    Save(window, QStringLiteral("graph_release_fit_window.png"));
}

// Cases 1 and 2 become runs whose drug A acts, the first kept in ng/mL, the second in mcg/mL.
// Case 4, the blood data, runs to twice the first run's peak, but the pharmacodynamics graph
// does not draw it: its blood-concentration axis reaches the larger peak of the two runs and
// writes its numbers and caption in the unit of the case shown, ng/mL. The effect axis names
// the effect's measure, as the preview does.
TEST_F(GraphWindowTest, TheEffectAgainstTheBloodConcentrationIsScaledToTheRunsDrawnInTheUnitShown)
{
    const ModelState second = RunWithEffect(2, 1, QStringLiteral("mmHg"));
    const ModelState first = RunWithEffect(1, 2, QStringLiteral("mmHg"));
    const double peak = std::max(first.ResultMaxima.BloodConcA, second.ResultMaxima.BloodConcA);
    ASSERT_GT(PreparedCases()[3].ResultMaxima.BloodConcA, 1.5 * peak);
    ModelState& m = Model();
    const std::vector<QString> names = m.CaseNames;
    m = first;
    m.CaseCount = kCaseCount;
    m.CaseNames = names;
    m.PdGraphXChoice = 1;
    CollectCaseMaxima(m, GraphRun());
    PrepareGraphSeries(m, GraphRun(), 1);
    EXPECT_EQ(m.GraphXAxis[3].AxisMax, peak);

    frmGRAPH* window = Open(3);
    RecordingCanvas check(window->BoxRects()[kPlotBox].size() / 15);
    const PlotFrame f = DrawXYAxes(check, m, 3, false);
    const RecordingCanvas& plot = window->BoxDrawing(kPlotBox);
    EXPECT_NE(plot.FindText(QStringLiteral("Blood Concentration [ng/mL]")), nullptr);
    const DrawnText* effect = plot.FindText(QStringLiteral("Pharmacologic Effect [mmHg]"));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->Font.Vertical);
    // The last number of the axis: the peak in ng/mL.
    EXPECT_NE(plot.FindText(FormatGraphNumber(m, peak * 1e3, u"0.00E+00")), nullptr);
    double right = 0;
    for (const qint32 colour : {SeriesColor(0), SeriesColor(1)}) {
        ExpectSeriesInsideFrame(plot, f, colour);
        for (const DrawnLine& l : plot.LinesIn(colour))
            right = std::max({right, l.From.x(), l.To.x()});
    }
    EXPECT_NEAR(right, f.Right, 1e-6);
    Save(window, QStringLiteral("graph_effect_blood_window.png"));
}

// Cases 1 and 2 become runs whose effect is given in % and in bpm. Their effects share one Y
// axis, which then names no unit, whichever of the two the window is opened from; each legend
// entry names its case's unit instead. Runs whose effects share a unit have it on the axis and
// none in the legend.
TEST_F(GraphWindowTest, TheEffectAxisNamesAUnitOnlyWhenEveryCaseDrawnSharesIt)
{
    struct Row {
        const char* what;
        const char* units[2];
        int shown;  // the case the window is opened from
        const char* axis;
        QStringList legend;
    };
    const Row rows[] = {
        {"% and bpm, from case 1", {"%", "bpm"}, 1, "Pharmacologic Effect", {"PMSD001 [%]", "PMSD002 [bpm]"}},
        {"% and bpm, from case 2", {"%", "bpm"}, 2, "Pharmacologic Effect", {"PMSD001 [%]", "PMSD002 [bpm]"}},
        {"bpm and bpm, from case 1", {"bpm", "bpm"}, 1, "Pharmacologic Effect [bpm]", {"PMSD001", "PMSD002"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ModelState runs[2] = {RunWithEffect(1, 1, QString::fromLatin1(r.units[0])),
                                    RunWithEffect(2, 1, QString::fromLatin1(r.units[1]))};
        ModelState& m = Model();
        const std::vector<QString> names = m.CaseNames;
        m = runs[r.shown - 1];
        m.CaseCount = kCaseCount;
        m.CaseNames = names;
        CollectCaseMaxima(m, GraphRun());
        PrepareGraphSeries(m, GraphRun(), 1);

        frmGRAPH* window = Open(3);
        QStringList captions;
        for (const DrawnText& text : window->BoxDrawing(kPlotBox).Texts())
            if (text.Font.Vertical)
                captions.append(text.Text);
        EXPECT_EQ(captions, QStringList{QString::fromLatin1(r.axis)});
        QStringList legend;
        for (const DrawnText& text : window->BoxDrawing(kLegendBox).Texts())
            legend.append(text.Text);
        EXPECT_EQ(legend, r.legend);
        Save(window, QStringLiteral("graph_effect_units_%1.png").arg(&r - rows));
        window->FileClose_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GraphWindowTest, SheetsOfA4AndLetterInBothOrientationsLayTheBoxesOut)
{
    frmGRAPH* window = Open(0);
    struct Row {
        int paper, orientation;
        QSize pixels;
    };
    const Row rows[] = {{9, 1, {794, 1123}}, {9, 2, {1123, 794}}, {1, 1, {816, 1056}}, {1, 2, {1056, 816}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "paper " << r.paper << " orientation " << r.orientation);
        window->PRSize_Click(r.paper);
        window->PROrientation_Click(r.orientation);
        QApplication::processEvents();
        EXPECT_EQ(Ctl(window, "picP")->size(), r.pixels);
        EXPECT_TRUE(window->MenuItem(frmSPACE::ElementName(QStringLiteral("PRSize"), r.paper))->isChecked());
        EXPECT_TRUE(
            window->MenuItem(frmSPACE::ElementName(QStringLiteral("PROrientation"), r.orientation))->isChecked());
        const GraphPageLayout& layout = Model().GraphLayout[0];
        EXPECT_EQ(layout.PaperSize, r.paper);
        EXPECT_EQ(layout.Orientation, r.orientation);
        // The plot and the legend beside it centred on the sheet, the title under the plot.
        const QSizeF sheet = window->SheetSize();
        const GraphBoxRects& boxes = window->BoxRects();
        EXPECT_NEAR((boxes[kPlotBox].left() + boxes[kLegendBox].right()) / 2, sheet.width() / 2, 1e-3);
        EXPECT_NEAR(boxes[kPlotBox].center().y(), sheet.height() / 2, 1e-3);
        EXPECT_NEAR(boxes[kTitleBox].top(), boxes[kPlotBox].bottom() + boxes[kTitleBox].height(), 1e-3);
        EXPECT_NEAR(boxes[kLegendBox].left(), boxes[kPlotBox].right() + 2 * 56.7, 1e-3);
        EXPECT_EQ(OverlappingBoxes(*window), "");
        EXPECT_NEAR(layout.GraphLeft, boxes[kPlotBox].left(), 1e-2);
        EXPECT_EQ(Ctl(window, "picG")->geometry(), PixelsOf(boxes[kPlotBox]));
        Save(window, QStringLiteral("graph_sheet_%1_%2.png").arg(r.paper).arg(r.orientation));
    }
    // A paper the graph pages have no size for shows and keeps A4.
    window->ApplyPageSetup(0, 70);
    EXPECT_EQ(Model().GraphLayout[0].PaperSize, 9);
    EXPECT_TRUE(window->MenuItem(QStringLiteral("PRSize(9)"))->isChecked());
    EXPECT_EQ(Ctl(window, "picP")->size(), QSize(1123, 794));
}

TEST_F(GraphWindowTest, ABoxDraggedStaysWhereItWasLeftWhenTheKindOpensAgain)
{
    frmGRAPH* window = Open(0);
    QWidget* title = Ctl(window, "picT");
    const QPoint before = title->pos();
    const QRectF twips = window->BoxRects()[kTitleBox];
    QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(window->Dragging, 1);
    EXPECT_FLOAT_EQ(window->DragStartX, 75);
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), title->mapToGlobal(QPointF(25, 15)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
    EXPECT_EQ(window->Dragging, 0);
    EXPECT_EQ(title->pos(), before + QPoint(20, 10));
    EXPECT_NEAR(window->BoxRects()[kTitleBox].left(), twips.left() + 300, 1e-3);
    EXPECT_NEAR(window->BoxRects()[kTitleBox].top(), twips.top() + 150, 1e-3);
    // Closing stores the places; the next window of the kind puts the boxes there.
    window->FileClose_Click();
    QApplication::processEvents();
    EXPECT_TRUE(Windows().GraphWindow[0].isNull());
    EXPECT_NEAR(Model().GraphLayout[0].TitleLeft, twips.left() + 300, 1e-2);
    frmGRAPH* again = Open(0);
    EXPECT_EQ(Model().GraphLayoutPass[0], 2);
    EXPECT_EQ(Ctl(again, "picT")->pos(), before + QPoint(20, 10));
    // A paper change lays the page out anew.
    again->PRSize_Click(9);
    EXPECT_NEAR(again->BoxRects()[kTitleBox].left(), twips.left(), 1e-3);
}

TEST_F(GraphWindowTest, ScrollBarsMoveASheetLargerThanTheViewport)
{
    frmGRAPH* window = Open(0);
    auto* horizontal = static_cast<QScrollBar*>(Ctl(window, "hsbG"));
    auto* vertical = static_cast<QScrollBar*>(Ctl(window, "vsbG"));
    QWidget* view = Ctl(window, "picF");
    QWidget* sheet = Ctl(window, "picP");
    // At 800 x 560 pixels the A4 sheet is as wide as the viewport at most and far higher.
    window->PROrientation_Click(1);
    window->resize(1000, 560);
    QApplication::processEvents();
    EXPECT_TRUE(horizontal->isHidden());
    EXPECT_FALSE(vertical->isHidden());
    EXPECT_EQ(sheet->x(), TwipsToPixels((PixelsToTwips(view->width()) - window->SheetSize().width()) / 2));
    EXPECT_EQ(vertical->value(), 50);
    EXPECT_EQ(vertical->minimum(), -10);
    EXPECT_EQ(vertical->maximum(), 110);
    const double overhang = window->SheetSize().height() - PixelsToTwips(view->height());
    struct Row {
        int value;
        double top;
    };
    for (const Row& r : {Row{0, 0}, Row{100, -overhang}, Row{-10, 0.1 * overhang}, Row{110, -1.1 * overhang}}) {
        vertical->setValue(r.value);
        EXPECT_EQ(sheet->y(), TwipsToPixels(r.top)) << r.value;
        EXPECT_FLOAT_EQ(window->ScrollY, float(r.value));
    }
    // Made narrower than the sheet, the window shows its horizontal bar at the middle; it is
    // never smaller than 6000 x 4200 twips.
    window->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(400, 280));
    EXPECT_FALSE(horizontal->isHidden());
    EXPECT_EQ(horizontal->value(), 50);
    Save(window, QStringLiteral("graph_small_window.png"));
}

TEST_F(GraphWindowTest, CopyPutsThePageOfTheShownBoxesOnTheClipboard)
{
    frmGRAPH* window = Open(0);
    window->tlbMenu_ButtonClick(QStringLiteral("copy"));
    const QImage copied = QGuiApplication::clipboard()->image();
    const QRectF area = window->PictureArea();
    ASSERT_FALSE(copied.isNull());
    // As large as the pixels the four boxes stand on, each edge rounded to the screen's pixels.
    QRect boxes;
    for (const char* name : kBoxNamesOfTest)
        boxes |= Ctl(window, name)->geometry();
    EXPECT_EQ(copied.size(), boxes.size());
    EXPECT_NEAR(copied.width(), area.width() / 15, 1);
    EXPECT_NEAR(copied.height(), area.height() / 15, 1);
    EXPECT_EQ(copied, window->ComposedPicture().convertToFormat(copied.format()));
    // The plot lands at its place relative to the area's corner; the curves of case 1 in it.
    const QRect plot = PixelsOf(window->BoxRects()[kPlotBox].translated(-area.topLeft()));
    EXPECT_TRUE(HasColour(copied.copy(plot), ColorFromCode(SeriesColor(0))));
    const int below = plot.bottom() + 1;
    EXPECT_FALSE(
        HasColour(copied.copy(0, below, copied.width(), copied.height() - below), ColorFromCode(SeriesColor(0))));
    // A hidden legend leaves its area blank and the page picture still spans it.
    Model().GraphLegend[0].Visible = 0;
    window->RedrawBoxes();
    EXPECT_TRUE(Ctl(window, "picL")->isHidden());
    window->EditCopy_Click();
    const QImage withoutLegend = QGuiApplication::clipboard()->image();
    const QRect legend = PixelsOf(window->BoxRects()[kLegendBox].translated(-area.topLeft()));
    EXPECT_EQ(withoutLegend.size(), copied.size());
    EXPECT_NE(withoutLegend.copy(legend), copied.copy(legend));
}

// The pixels of `copied` that differ from what `sheet` (the window's sheet) shows at the same
// place, `origin` being the copy's top-left corner on the sheet: inside the shown boxes the
// copy must show what the sheet shows, elsewhere blank paper.
QStringList DifferencesFromTheSheet(const frmGRAPH& window, const QImage& sheet, QPoint origin, const QImage& copied)
{
    QStringList differences;
    const QImage shown = sheet.convertToFormat(QImage::Format_RGB32);
    const QImage copy = copied.convertToFormat(QImage::Format_RGB32);
    const QRgb paper = ColorFromCode(kPictureBackground).rgb();
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            bool inBox = false;
            for (const char* name : kBoxNamesOfTest) {
                const QWidget* box = window.Control(QString::fromLatin1(name));
                inBox |= box->isVisible() && box->geometry().contains(at);
            }
            const QRgb expected = inBox ? shown.pixel(at) : paper;
            if (copy.pixel(x, y) != expected && differences.size() < 10)
                differences.append(QStringLiteral("(%1, %2)").arg(x).arg(y));
        }
    return differences;
}

TEST_F(GraphWindowTest, TheCopyIsThePageAsTheWindowShowsItWhereverTheBoxesLie)
{
    const auto check = [](frmGRAPH* window) {
        window->EditCopy_Click();
        const QImage copied = QGuiApplication::clipboard()->image();
        const QPointF corner = window->ComposeGraphPicture();
        const QPoint origin(TwipsToPixels(corner.x()), TwipsToPixels(corner.y()));
        EXPECT_EQ(QPointF(origin) * 15, corner);  // the copy lies on the window's pixels
        const QImage sheet = Ctl(window, "picP")->grab().toImage();
        EXPECT_EQ(DifferencesFromTheSheet(*window, sheet, origin, copied), QStringList());
        // Every shown box lies wholly on the copy, its last row and column included.
        for (const char* name : kBoxNamesOfTest) {
            const QWidget* box = Ctl(window, name);
            EXPECT_TRUE(box->isHidden() || QRect(origin, copied.size()).contains(box->geometry())) << name;
        }
    };
    frmGRAPH* window = Open(0);
    window->resize(1600, 1200);  // the whole sheet in view
    QApplication::processEvents();
    QWidget* legend = Ctl(window, "picL");
    // The legend as laid out, then dragged to be the leftmost and highest, the rightmost and
    // the lowest box (below the note), on the sheet: its frame then runs along an edge of the
    // copy.
    const QPointF moves[] = {{0, 0}, {-7005, -1005}, {7605, -1500}, {-2505, 9000}};
    for (const QPointF& move : moves) {
        SCOPED_TRACE(::testing::Message() << "legend moved " << move.x() << ", " << move.y());
        window->BeginDragBox(legend, 0, 0);
        window->DragBox(legend, float(move.x()), float(move.y()));
        window->EndDragBox(legend);
        check(window);
    }
    Save(window, QStringLiteral("graph_copy_legend_moved.png"));
    // The skin profile window, whose box reaches up towards the plot's top.
    ShowMatrixRun();
    frmGRAPH* skin = Open(2);
    skin->resize(1600, 1200);
    QApplication::processEvents();
    SCOPED_TRACE("skin profile");
    check(skin);
    QGuiApplication::clipboard()->image().save(QDir(ShotFolder()).filePath("graph_skin_copy.png"));
}

TEST_F(GraphWindowTest, TheSkinProfileWindowHasNoLegendAndNoNote)
{
    ShowMatrixRun();
    frmGRAPH* window = Open(2);
    EXPECT_TRUE(Ctl(window, "picL")->isHidden());
    EXPECT_TRUE(Ctl(window, "picM")->isHidden());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("FormatGraph(1)"))->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("FormatGraph(0)"))->isEnabled());
    EXPECT_NE(window->BoxDrawing(kPlotBox).FindText(QStringLiteral("TTS")), nullptr);
    EXPECT_FALSE(window->BoxDrawing(kPlotBox).LinesIn(0xFF00FF).empty());
    Save(window, QStringLiteral("graph_skin_window.png"));
    window->EditCopy_Click();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(GraphWindowTest, EveryKindFitsItsTextsInsideItsBoxes)
{
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        SCOPED_TRACE(kind);
        frmGRAPH* window = Open(kind);
        Save(window, QStringLiteral("graph_kind_%1_window.png").arg(kind));
        for (int box = 0; box < kGraphBoxCount; ++box) {
            if (Ctl(window, kBoxNamesOfTest[box])->isHidden())
                continue;
            const QSizeF size = window->BoxRects()[std::size_t(box)].size();
            for (const DrawnText& t : window->BoxDrawing(box).Texts()) {
                // Twips on the sheet; a vertical text runs up from its start, its top to the left.
                const double scale = t.Unit == ScaleUnit::Twips ? 1 : 15;
                const QSizeF extent = t.Font.Vertical ? QSizeF(t.Height, t.Width) : QSizeF(t.Width, t.Height);
                const QPointF corner = t.Font.Vertical ? t.TopLeft - QPointF(0, t.Width) : t.TopLeft;
                const QRectF bounds(corner * scale, extent * scale);
                EXPECT_GE(bounds.left(), -1e-6) << box << ' ' << t.Text.toStdString();
                EXPECT_GE(bounds.top(), -1e-6) << box << ' ' << t.Text.toStdString();
                EXPECT_LE(bounds.right(), size.width() + 1e-6) << box << ' ' << t.Text.toStdString();
                EXPECT_LE(bounds.bottom(), size.height() + 1e-6) << box << ' ' << t.Text.toStdString();
            }
        }
    }
}

TEST_F(GraphWindowTest, EachWindowKeepsItsOwnKind)
{
    frmGRAPH* amount = Open(0);
    frmGRAPH* blood = Open(1);
    Model().CurrentGraph = 1;
    const GraphPageLayout bloodLayout = Model().GraphLayout[1];
    amount->PRSize_Click(1);
    EXPECT_EQ(Model().GraphLayout[0].PaperSize, 1);
    EXPECT_EQ(Model().GraphLayout[1], bloodLayout);
    // Printing and formatting work on the window's own kind: the dialogs find it current.
    amount->FilePrint_Click();
    frmPRINT* print = OpenGraphDialog<frmPRINT>();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(Model().CurrentGraph, 0);
    EXPECT_EQ(Model().PrintGraphMode, 1);
    EXPECT_EQ(print->lblP2->text(), Model().GraphTitle[0].Text[0]);
    print->close();
    blood->FormatGraph_Click(2);
    EXPECT_EQ(Model().CurrentGraph, 1);
    frmGSPLT* plots = OpenGraphDialog<frmGSPLT>();
    ASSERT_NE(plots, nullptr);
    EXPECT_EQ(plots->Kind(), 1);
    plots->close();
    amount->FormatGraph_Click(0);
    EXPECT_EQ(Model().CurrentGraph, 0);
    frmGSAXS* axes = OpenGraphDialog<frmGSAXS>();
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->Kind(), 0);
    axes->close();
    QApplication::processEvents();
    Model().CurrentGraph = 1;
    amount->FileClose_Click();
    QApplication::processEvents();
    EXPECT_TRUE(Windows().GraphWindow[0].isNull());
    EXPECT_EQ(Windows().GraphWindow[1].data(), blood);
    EXPECT_EQ(Model().GraphLayout[1], bloodLayout);
    // The page of a kind whose window is closed is none: printing and formatting create no
    // window for it.
    EXPECT_EQ(GraphPageOf(0), nullptr);
    EXPECT_TRUE(Windows().GraphWindow[0].isNull());
    EXPECT_EQ(GraphPageOf(1), static_cast<GraphPageView*>(blood));
}

TEST_F(GraphWindowTest, ThePrintedPageHoldsThePlotWhereItStandsOnTheSheet)
{
    // No printer: Print writes the page into the PDF file chosen.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = QDir(ShotFolder()).filePath(QStringLiteral("frmGRAPH_printed.pdf"));
    QFile::remove(pdf);
    frmGRAPH* window = Open(0);
    {
        const PdfPrintTarget target(pdf);
        window->FilePrint_Click();
        frmPRINT* print = OpenGraphDialog<frmPRINT>();
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->windowTitle(), QStringLiteral("Print: Graph"));
        print->cmdOK->click();
    }
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
    ASSERT_EQ(pdftools::Pages(pdf), 1);
    EXPECT_TRUE(pdftools::PageText(pdf, 1).contains(QStringLiteral("Cumulative Amount")));

    // The sheet's corner is the page's printable corner, 6 mm into the paper. The first case's
    // curve lies inside the plot box; its colour stands nowhere else but in the legend's
    // sample line.
    const int dpi = 100;
    const QImage page = pdftools::Raster(pdf, 1, dpi, folder.path(), false);
    ASSERT_FALSE(page.isNull());
    const double dotsPerTwip = dpi / 1440.0;
    const double shift = kPrintShiftMm / 25.4 * dpi;
    const auto onPage = [&](const QRectF& twips) {
        return QRectF(twips.topLeft() * dotsPerTwip + QPointF(shift, shift), twips.size() * dotsPerTwip);
    };
    const QRectF plot = onPage(window->BoxRects()[kPlotBox]).adjusted(-1, -1, 1, 1);
    const QRectF legend = onPage(window->BoxRects()[kLegendBox]).adjusted(-1, -1, 1, 1);
    const qint32 series = SeriesColor(0);
    const QColor colour(series & 0xFF, (series >> 8) & 0xFF, (series >> 16) & 0xFF);
    int inside = 0;
    int elsewhere = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixelColor(x, y) != colour)
                continue;
            const QPointF at(x + 0.5, y + 0.5);
            if (plot.contains(at) && !legend.contains(at))
                ++inside;
            else if (!legend.contains(at))
                ++elsewhere;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(GraphWindowTest, ATitleOfTwoLinesIsDrawnLineByLineOnScreenOnTheClipboardAndInPrint)
{
    Model().GraphTitle[1].Text[0] = QStringLiteral("Blood Concentration\nCase 1 and Case 2");
    frmGRAPH* window = Open(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PERM-SIM(R) Version 6.1 - Blood Concentration Case 1 and Case 2"));
    // On screen: the box is two lines high, the second line under the first.
    const QRectF title = window->BoxRects()[kTitleBox];
    const RecordingCanvas& drawing = window->BoxDrawing(kTitleBox);
    const DrawnText* first = drawing.FindText(QStringLiteral("Blood Concentration"));
    const DrawnText* second = drawing.FindText(QStringLiteral("Case 1 and Case 2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->TopLeft.y(), first->TopLeft.y() + first->Height, 1e-6);
    EXPECT_NEAR(title.height(), 2 * first->Height, 1e-6);
    EXPECT_NEAR(title.width(), std::max(first->Width, second->Width), 1e-6);
    EXPECT_EQ(Ctl(window, "picT")->height(), TwipsToPixels(title.height()));
    Save(Ctl(window, "picP"), QStringLiteral("graph_title_two_lines_sheet.png"));

    // On the clipboard: ink in the upper and in the lower half of the title's place.
    window->EditCopy_Click();
    const QImage copied = QGuiApplication::clipboard()->image();
    const QRect place = PixelsOf(title.translated(-window->PictureArea().topLeft()));
    const auto inked = [&](const QRect& part) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (copied.valid(x, y) && qGray(copied.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const int half = place.height() / 2;
    EXPECT_TRUE(inked(place.adjusted(0, 0, 0, -half)));
    EXPECT_TRUE(inked(place.adjusted(0, half, 0, 0)));

    // In print: two lines of text, the second under the first.
    const auto [pdf, told] = PrintPage(window, QStringLiteral("graph_title_two_lines.pdf"));
    EXPECT_TRUE(told.isEmpty());
    const QString text = pdftools::PageText(pdf, 1);
    EXPECT_FALSE(text.contains(QStringLiteral("ConcentrationCase"))) << text.toStdString();
    const std::vector<QRectF> cases = pdftools::WordBoxes(pdf, 1, QStringLiteral("Case"));
    ASSERT_EQ(cases.size(), 2u);
    bool above = false;  // the title's first line, across (not the axis caption, which runs up)
    for (const QRectF& word : pdftools::WordBoxes(pdf, 1, QStringLiteral("Concentration")))
        above |= word.width() > word.height() && word.bottom() <= cases[0].top() + 0.5
                 && cases[0].top() - word.bottom() < word.height();
    EXPECT_TRUE(above);
}

// A title of one to five lines typed in Format > Titles: the title box grows by a line each
// time and the note under it moves down, so title, plot, legend and note lie apart on the
// screen, and on paper the title's lines print in order with the note apart below them.
TEST_F(GraphWindowTest, ATitleOfOneToFiveLinesKeepsEveryBoxApartOnScreenAndOnPaper)
{
    frmGRAPH* window = Open(1);
    RecordingCanvas metrics;
    metrics.SetScaleUnit(ScaleUnit::Twips);
    ApplyItemFont(metrics, Model().GraphTitle[1]);
    const double lineHeight = metrics.TextHeight(QStringLiteral("0"));
    const QStringList lines = {"Plasma Alpha", "Plasma Bravo", "Plasma Charlie", "Plasma Delta", "Plasma Echo"};
    for (int count = 1; count <= 5; ++count) {
        SCOPED_TRACE(::testing::Message() << count << " lines");
        TypeTitle(window, lines.mid(0, count).join(u'\n'));
        const GraphBoxRects& boxes = window->BoxRects();
        EXPECT_NEAR(boxes[kTitleBox].height(), count * lineHeight, 1e-6);
        EXPECT_EQ(OverlappingBoxes(*window), "");
        // The note keeps the distance it had under a title of one line.
        EXPECT_NEAR(boxes[kNoteBox].top() - boxes[kTitleBox].bottom(), lineHeight / 2, 1e-3);
        Save(Ctl(window, "picP"), QStringLiteral("graph_title_%1_lines_sheet.png").arg(count));
        // In the copy the title shows whole, as in its box: no box is drawn over it.
        window->EditCopy_Click();
        const QPointF corner = window->ComposeGraphPicture();
        const QRect title =
            Ctl(window, "picT")->geometry().translated(-TwipsToPixels(corner.x()), -TwipsToPixels(corner.y()));
        EXPECT_EQ(QGuiApplication::clipboard()->image().copy(title).convertToFormat(QImage::Format_RGB32),
                  Ctl(window, "picT")->grab().toImage().convertToFormat(QImage::Format_RGB32));

        const auto [pdf, told] = PrintPage(window, QStringLiteral("graph_title_%1_lines.pdf").arg(count));
        EXPECT_TRUE(told.isEmpty());
        // In the page's text each title line stands on a line of its own, in order, and the
        // note's first line (the first case's name) on a line after them.
        const QStringList text = pdftools::PageText(pdf, 1).split(u'\n');
        int previous = -1;
        for (int i = 0; i < count; ++i) {
            const auto at =
                std::find_if(text.begin(), text.end(), [&](const QString& l) { return l.contains(lines[i]); });
            ASSERT_NE(at, text.end()) << lines[i].toStdString();
            EXPECT_EQ(at->trimmed(), lines[i]);
            EXPECT_GT(int(at - text.begin()), previous);
            previous = int(at - text.begin());
        }
        const auto note = std::find_if(text.begin(), text.end(), [](const QString& l) { return l.contains("Tmax"); });
        ASSERT_NE(note, text.end());
        EXPECT_GT(int(note - text.begin()), previous);
        // On the paper the last title line's words end above the note's first line, the first
        // case's name under the title (the legend beside the plot holds it too).
        const std::vector<QRectF> top = pdftools::WordBoxes(pdf, 1, lines[0].section(u' ', 1));
        const std::vector<QRectF> last = pdftools::WordBoxes(pdf, 1, lines[count - 1].section(u' ', 1));
        ASSERT_EQ(top.size(), 1u);
        ASSERT_EQ(last.size(), 1u);
        double noteTop = std::numeric_limits<double>::infinity();
        for (const QRectF& name : pdftools::WordBoxes(pdf, 1, QStringLiteral("PMSD001")))
            if (name.top() > top[0].top())
                noteTop = std::min(noteTop, name.top());
        ASSERT_TRUE(std::isfinite(noteTop));
        EXPECT_LT(last[0].bottom(), noteTop);
    }
    const QImage page = pdftools::Raster(PrintPage(window, QStringLiteral("graph_title_5_lines.pdf")).first, 1, 60,
                                         QDir(ShotFolder()).path());
    EXPECT_TRUE(page.save(QDir(ShotFolder()).filePath(QStringLiteral("graph_title_5_lines_printed.png"))));
}

// Boxes dragged away stay where they were put while the title grows; one the grown title
// would cover moves. A title made longer while the window was closed moves the note when the
// window opens again, and leaves the dragged legend where it was.
TEST_F(GraphWindowTest, ADraggedBoxStaysWhereItWasPutUnlessAGrownBoxWouldCoverIt)
{
    frmGRAPH* window = Open(1);
    const auto drag = [&](const char* name, QPointF by) {
        QWidget* box = Ctl(window, name);
        window->BeginDragBox(box, 0, 0);
        window->DragBox(box, float(by.x()), float(by.y()));
        window->EndDragBox(box);
    };
    // The legend to the top-left of the sheet, the note just under the title.
    drag("picL", QPointF(-window->BoxRects()[kLegendBox].left() + 300, -window->BoxRects()[kLegendBox].top() + 300));
    const QRectF legend = window->BoxRects()[kLegendBox];
    const QRectF oneLine = window->BoxRects()[kTitleBox];
    drag("picM", QPointF(0, oneLine.bottom() + 30 - window->BoxRects()[kNoteBox].top()));
    const QRectF note = window->BoxRects()[kNoteBox];
    TypeTitle(window, QStringLiteral("Plasma Alpha\nPlasma Bravo\nPlasma Charlie"));
    const GraphBoxRects& boxes = window->BoxRects();
    EXPECT_EQ(boxes[kLegendBox], legend);
    EXPECT_EQ(boxes[kNoteBox].left(), note.left());
    EXPECT_NEAR(boxes[kNoteBox].top() - boxes[kTitleBox].bottom(), 30, 1e-3);  // still 30 twips under it
    EXPECT_EQ(OverlappingBoxes(*window), "");
    Save(Ctl(window, "picP"), QStringLiteral("graph_title_grown_dragged_boxes.png"));

    // Closed, then the title made two lines longer: the next window of the kind puts the boxes
    // where they were left, and the note that the title would cover under it.
    window->FileClose_Click();
    QApplication::processEvents();
    Model().GraphTitle[1].Text[0] += QStringLiteral("\nPlasma Delta\nPlasma Echo");
    frmGRAPH* again = Open(1);
    ASSERT_EQ(Model().GraphLayoutPass[1], 2);
    const GraphBoxRects& placed = again->BoxRects();
    EXPECT_EQ(placed[kLegendBox], legend);
    EXPECT_NEAR(placed[kNoteBox].top() - placed[kTitleBox].bottom(), 30, 1e-2);
    EXPECT_EQ(OverlappingBoxes(*again), "");
    Save(Ctl(again, "picP"), QStringLiteral("graph_title_grown_while_closed.png"));
}

// The siblings of a growing title: a legend and a note whose fonts are made larger in Format >
// Legends and Notes grow over the boxes beside and under them, which move.
TEST_F(GraphWindowTest, ALegendAndANoteInALargerFontMoveTheBoxesTheyWouldCover)
{
    frmGRAPH* window = Open(1);
    ASSERT_EQ(OverlappingBoxes(*window), "");
    const QRectF plot = window->BoxRects()[kPlotBox];
    window->FormatGraph_Click(1);
    frmGSLEG* legends = OpenGraphDialog<frmGSLEG>();
    ASSERT_NE(legends, nullptr);
    legends->LegendCopy.FontSize = 36;
    legends->NoteCopy.FontSize = 20;
    legends->cmdOK->click();
    QApplication::processEvents();
    const GraphBoxRects& boxes = window->BoxRects();
    // The legend beside the plot now reaches down past the title's row.
    EXPECT_GT(boxes[kLegendBox].bottom(), plot.bottom() + 2 * window->BoxRects()[kTitleBox].height());
    EXPECT_EQ(boxes[kPlotBox], plot);
    EXPECT_EQ(OverlappingBoxes(*window), "");
    Save(Ctl(window, "picP"), QStringLiteral("graph_large_legend_and_note.png"));
}

TEST_F(GraphWindowTest, AnUprightSheetPrintedAcrossKeepsEverythingOnThePaper)
{
    // The blood concentration page laid out on upright A4, its note (Tmax, Cmax and AUC of
    // every drug of the runs) below the plot, printed on A4 across.
    frmGRAPH* window = Open(1);
    ASSERT_EQ(Model().GraphLayout[1].Orientation, 1);
    const auto [pdf, told] = PrintPage(window, QStringLiteral("graph_printed_across.pdf"), true);
    EXPECT_TRUE(told.isEmpty());  // kept at its size
    ASSERT_EQ(pdftools::Pages(pdf), 1);
    EXPECT_TRUE(pdftools::Run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("842 x 595 pts")));
    // Every line of the note is printed, each within the paper (297 x 210 mm).
    const RecordingCanvas& note = window->BoxDrawing(kNoteBox);
    ASSERT_FALSE(note.Texts().empty());
    const QString text = pdftools::PageText(pdf, 1);
    int lines = 0;
    for (const DrawnText& t : note.Texts()) {
        if (t.Text.isEmpty())
            continue;
        ++lines;
        EXPECT_TRUE(text.contains(t.Text)) << t.Text.toStdString();
    }
    EXPECT_EQ(text.count(QStringLiteral("Tmax [h] = ")), 3);
    for (const char* word : {"Tmax", "AUC", "Dose", "PMSD004B", "Concentration"})
        for (const QRectF& box : pdftools::WordBoxes(pdf, 1, QString::fromLatin1(word))) {
            EXPECT_GE(box.top(), 0) << word;
            EXPECT_LE(box.bottom(), 210) << word;
            EXPECT_LE(box.right(), 297) << word;
        }
    const QImage page = pdftools::Raster(pdf, 1, 60, QDir(ShotFolder()).path());
    EXPECT_TRUE(page.save(QDir(ShotFolder()).filePath(QStringLiteral("graph_printed_across.png"))));
}

TEST_F(GraphWindowTest, APlotOfAnotherSizeIsLaidOutAnewOffItsTitleAndNote)
{
    frmGRAPH* window = Open(1);
    struct Row {
        int orientation;
        const char* width;
        const char* height;
    };
    // Larger, as large as A4 across takes with room for the title, and smaller again.
    const Row rows[] = {{1, "190", "150"}, {2, "250", "180"}, {2, "100", "60"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.width << " x " << r.height);
        if (Model().GraphLayout[1].Orientation != r.orientation)
            window->PROrientation_Click(r.orientation);
        window->FormatGraph_Click(2);
        frmGSPLT* plots = OpenGraphDialog<frmGSPLT>();
        ASSERT_NE(plots, nullptr);
        plots->txtP[0]->setText(QString::fromLatin1(r.width));
        plots->txtP[1]->setText(QString::fromLatin1(r.height));
        plots->cmdOK->click();
        ASSERT_EQ(OpenGraphDialog<frmGSPLT>(), nullptr);
        QApplication::processEvents();
        const GraphBoxRects& boxes = window->BoxRects();
        const QRectF plot = boxes[kPlotBox];
        EXPECT_NEAR(plot.width(), std::round(QString::fromLatin1(r.width).toDouble() * 56.7), 1e-3);
        EXPECT_NEAR((plot.left() + boxes[kLegendBox].right()) / 2, window->SheetSize().width() / 2, 1e-3);
        EXPECT_NEAR(plot.center().y(), window->SheetSize().height() / 2, 1e-3);
        EXPECT_EQ(OverlappingBoxes(*window), "");
        EXPECT_GE(boxes[kNoteBox].top(), boxes[kTitleBox].bottom());
        EXPECT_EQ(Model().GraphLayout[1].TitleTop, float(boxes[kTitleBox].top()));
        if (r.width != std::string_view("250"))
            continue;
        Save(Ctl(window, "picP"), QStringLiteral("graph_large_plot_sheet.png"));
        // Printed across: plot, title and note are higher than the paper holds inside its
        // border (198 mm), so the page is reduced to fit and the user told.
        EXPECT_GT(window->ShownArea().height(), 198 * 1440 / 25.4);
        const auto [pdf, told] = PrintPage(window, QStringLiteral("graph_large_plot.pdf"), true);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QStringLiteral("% of its size"))) << told[0].toStdString();
        const QString text = pdftools::PageText(pdf, 1);
        EXPECT_EQ(text.count(QStringLiteral("Tmax [h] = ")), 3);
        const QImage page = pdftools::Raster(pdf, 1, 60, QDir(ShotFolder()).path());
        EXPECT_TRUE(page.save(QDir(ShotFolder()).filePath(QStringLiteral("graph_large_plot_printed.png"))));
    }
}

TEST_F(GraphWindowTest, TheFormatMenuRedrawsTheBoxesOfItsWindow)
{
    frmGRAPH* window = Open(1);
    // Plots: a plot box of 150 x 80 mm.
    window->FormatGraph_Click(2);
    frmGSPLT* plots = OpenGraphDialog<frmGSPLT>();
    ASSERT_NE(plots, nullptr);
    plots->txtP[0]->setText(QStringLiteral("150"));
    plots->txtP[1]->setText(QStringLiteral("80"));
    plots->cmdOK->click();
    EXPECT_DOUBLE_EQ(window->BoxRects()[kPlotBox].width(), 8505);  // 150 x 56.7 twips
    EXPECT_DOUBLE_EQ(window->BoxRects()[kPlotBox].height(), 4536);
    EXPECT_EQ(Ctl(window, "picG")->size(), QSize(TwipsToPixels(8505), TwipsToPixels(4536)));
    // Titles: the new title is drawn in the title box.
    window->FormatGraph_Click(3);
    frmGSTTL* titles = OpenGraphDialog<frmGSTTL>();
    ASSERT_NE(titles, nullptr);
    titles->txtT->setPlainText(QStringLiteral("Plasma levels"));
    titles->cmdOK->click();
    EXPECT_NE(window->BoxDrawing(kTitleBox).FindText(QStringLiteral("Plasma levels")), nullptr);
    // Legends and notes: the legend hidden.
    ASSERT_TRUE(Ctl(window, "picL")->isVisible());
    window->FormatGraph_Click(1);
    frmGSLEG* legends = OpenGraphDialog<frmGSLEG>();
    ASSERT_NE(legends, nullptr);
    legends->chkL[0]->click();
    legends->cmdOK->click();
    EXPECT_FALSE(Ctl(window, "picL")->isVisible());
    Save(window, QStringLiteral("frmGRAPH_formatted.png"));
}

TEST_F(GraphWindowTest, TheGraphButtonsOpenOneWindowPerKindAfterSavingTheCase)
{
    // The case shown (pharmacokinetic data) holds means that are not in its file yet.
    ShowScaledData(2);
    cmdG_Click(4);  // data page: pharmacokinetics is graph kind 1
    EXPECT_EQ(Model().CurrentGraph, 1);
    auto* window = qobject_cast<frmGRAPH*>(Windows().GraphWindow[1].data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ModelState saved;
    qint16 dataType = 0;
    const FileResult read = ReadModelFile(saved, MakeTabFilePaths(Model(), CaseName(4)).ModelPath, dataType, false);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_DOUBLE_EQ(saved.BloodConcA[0], 2 * PreparedCases()[3].BloodConcA[0]);
    RecordingCanvas check(window->BoxRects()[kPlotBox].size() / 15);
    const PlotFrame f = DrawXYAxes(check, Model(), 1, false);
    bool drawn = false;
    for (const DrawnCircle& c : window->BoxDrawing(kPlotBox).Circles())
        drawn |= std::abs(c.Centre.y() - f.Y(saved.BloodConcA[0])) < 1e-6;
    EXPECT_TRUE(drawn);
    // The same button brings the open window up unchanged; another kind opens its own.
    cmdG_Click(1);
    EXPECT_EQ(Windows().GraphWindow[1].data(), window);
    EXPECT_EQ(Model().GraphLayoutPass[1], 1);
    cmdG_Click(0);
    EXPECT_NE(Windows().GraphWindow[0].data(), nullptr);
    EXPECT_EQ(Model().CurrentGraph, 0);
}

TEST_F(GraphWindowTest, TheGraphButtonSavesTheShownCaseByItsSerialAfterAnEarlierCaseWasDeleted)
{
    // Case 3 was deleted: the case shown, serial 4, now stands on the third tab.
    ModelState& m = Model();
    m.CaseCount = 3;
    m.CaseNames = {QString(), CaseName(1), CaseName(2), CaseName(4)};
    ASSERT_EQ(m.CurrentCase, 4);
    ShowScaledData(3);
    const auto bytes = [&](int serial) {
        QFile file(MakeTabFilePaths(m, CaseName(serial)).ModelPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray first = bytes(1);
    cmdG_Click(4);
    ModelState saved;
    qint16 dataType = 0;
    const FileResult read = ReadModelFile(saved, MakeTabFilePaths(m, CaseName(4)).ModelPath, dataType, false);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_DOUBLE_EQ(saved.BloodConcA[0], 3 * PreparedCases()[3].BloodConcA[0]);
    // Only the shown case is written.
    EXPECT_EQ(bytes(1), first);
    EXPECT_NE(Windows().GraphWindow[1].data(), nullptr);
}

TEST_F(GraphWindowTest, ASecondGraphButtonPressWithNothingChangedReadsAndWritesNoCaseFile)
{
    // The first press saves the case shown (its pages hold edits) and draws every case.
    ShowScaledData(2);
    cmdG_Click(1);
    auto* window = qobject_cast<frmGRAPH*>(Windows().GraphWindow[1].data());
    ASSERT_NE(window, nullptr);
    const std::size_t circles = window->BoxDrawing(kPlotBox).Circles().size();
    ASSERT_GT(circles, 0u);
    const CaseFileCounts before = CaseFileTraffic();
    // Pressed again with the window open, and once more after it was closed.
    cmdG_Click(1);
    EXPECT_EQ(Windows().GraphWindow[1].data(), window);
    delete window;
    cmdG_Click(1);
    window = qobject_cast<frmGRAPH*>(Windows().GraphWindow[1].data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->BoxDrawing(kPlotBox).Circles().size(), circles);
    const CaseFileCounts after = CaseFileTraffic();
    EXPECT_EQ(after.Reads, before.Reads);
    EXPECT_EQ(after.Writes, before.Writes);
    EXPECT_EQ(after.Copies, before.Copies);
}

// A graph button whose save of the case shown cannot be done (the main window gone, or no hook
// installed) draws nothing and says why: a graph of files the pages have not reached would
// pass for the case shown.
TEST_F(GraphWindowTest, TheGraphButtonWithoutTheWindowToSaveTheCaseDrawsNothingAndSaysSo)
{
    struct Row {
        const char* name;
        std::function<void()> lose;
        const char* reason;
    };
    const Row rows[] = {
        {"the main window closed", [this] { form.reset(); }, "The main window has been closed."},
        {"no hook", [] { Hooks().SaveCurrentCase = nullptr; }, "There is no main window to save it."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.lose();
        MessageAnswerer ok(QMessageBox::Ok);
        cmdG_Click(1);
        EXPECT_EQ(ok.Texts(),
                  QStringList{"The case could not be saved, so no graph is drawn.\n" + QLatin1String(r.reason)});
        EXPECT_TRUE(Windows().GraphWindow[1].isNull());
    }
}

TEST(GraphKindOfButton, ButtonsOfTheDataPagesFollowTheDataType)
{
    struct Row {
        int index, dataType, current, kind;
    };
    const Row rows[] = {{0, 3, 4, 0}, {2, 0, 0, 2}, {3, 1, 0, 3}, {4, 1, 3, 0}, {5, 2, 3, 0}, {4, 3, 0, 1},
                        {5, 4, 0, 4}, {4, 5, 0, 3}, {4, 0, 2, 2}, {6, 1, 2, 2}, {-1, 1, 3, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(GraphKindOfButton(r.index, r.dataType, r.current), r.kind)
            << r.index << " " << r.dataType << " " << r.current;
}

TEST(GraphHelp, TheGraphWindowsPageIsInBothHelpFolders)
{
    const QString folder = Model().AppFolder;
    for (const char* country : {"JAPAN", "GERMANY"}) {
        const QString page = HelpPagePath(folder, QString::fromLatin1(country), QStringLiteral("index3.html"));
        EXPECT_TRUE(page.endsWith(country == std::string("JAPAN") ? "Help_j/index3.html" : "Help_e/index3.html"));
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        EXPECT_TRUE(file.readAll().contains("id=\"graph\""));
    }
}

}  // namespace
