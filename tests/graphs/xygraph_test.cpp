// The XY graph of the graph window on a recording canvas: the frame built from the fonts, the
// ticks and scale numbers with their patterns and display units, the captions, and the series
// of every case cut where they cross the frame, with their error bars and markers.
#include "xygraph.h"

#include "graphs_fixture.h"
#include "recordingcanvas.h"

#include "../support/FitTruths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 1e-6;
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;
constexpr qint32 kGrey = 0x808080;
const QSizeF kPicture(600, 420);

// A visible series drawn as a line in `color`, of data kind `dataKind`.
GraphItem LineSeries(qint32 color, qint16 dataKind = 0)
{
    GraphItem item;
    item.Visible = 1;
    item.DataKind = dataKind;
    item.LineWidth = 1;
    item.LineStyle = 1;
    item.LineColor = color;
    item.MarkerStyle = 1;
    item.MarkerForeColor = color;
    item.MarkerBackColor = 0xFFFFFF;
    return item;
}

// A simulation case whose drug A (amount and blood concentration) runs through the points.
GraphCase CurveCase(const std::vector<double>& t, const std::vector<double>& v, qint32 color)
{
    ModelState c;
    c.LastTimeIndex = qint16(t.size() - 1);
    c.TimePoints = t;
    c.AmountA = v;
    c.BloodConcA = v;
    for (int k = 0; k < kGraphKindCount; ++k)
        c.SeriesStyleA[std::size_t(k)] = LineSeries(color);
    return MakeGraphCase(std::move(c));
}

class XYGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = graphtest::DefaultState();
        s.AmountUnit = 1;  // mcg/cm2: display factor 1
        s.BloodConcUnit = 1;
        SetAxis(s.GraphXAxis[0], 0, 10, 5, 1, 1);
        SetAxis(s.GraphYAxis[0], 0, 100, 4, 0, 0);
        SetAxis(s.GraphXAxis[1], 0, 10, 5, 1, 1);
        SetAxis(s.GraphYAxis[1], 0, 100, 4, 2, 1);
    }
    static void SetAxis(GraphItem& axis, double min, double max, int divisions, int style, int decimals)
    {
        axis.AxisMin = min;
        axis.AxisMax = max;
        axis.Divisions = qint16(divisions);
        axis.NumberStyle = qint16(style);
        axis.Decimals = qint16(decimals);
    }
    PlotFrame Draw(int kind, const GraphCases& cases, bool logY = false)
    {
        return DrawXYGraph(canvas, s, kind, cases, logY);
    }
    // The lines of the axes' colour that are ticks: 3 pixels long.
    std::vector<DrawnLine> Ticks() const
    {
        std::vector<DrawnLine> ticks;
        for (const DrawnLine& l : canvas.LinesIn(0))
            if (std::abs(std::hypot(l.To.x() - l.From.x(), l.To.y() - l.From.y()) - 3) < kTolerance)
                ticks.push_back(l);
        return ticks;
    }
    static void ExpectPoint(QPointF actual, double x, double y)
    {
        EXPECT_NEAR(actual.x(), x, kTolerance);
        EXPECT_NEAR(actual.y(), y, kTolerance);
    }
    static void ExpectInside(const std::vector<DrawnLine>& lines, const PlotFrame& f)
    {
        for (const DrawnLine& l : lines)
            for (const QPointF& p : {l.From, l.To}) {
                EXPECT_GE(p.x(), f.Left - kTolerance);
                EXPECT_LE(p.x(), f.Right + kTolerance);
                EXPECT_GE(p.y(), f.Top - kTolerance);
                EXPECT_LE(p.y(), f.Bottom + kTolerance);
            }
    }

    ModelState s;
    RecordingCanvas canvas{kPicture};
};

TEST_F(XYGraphTest, TheFrameLeavesRoomForNumbersAndCaptionsMeasuredInTheirFonts)
{
    const PlotFrame f = Draw(0, {});
    const QFontMetricsF yNumbers = graphtest::ItemMetrics(s.GraphYAxis[0]);
    const QFontMetricsF xNumbers = graphtest::ItemMetrics(s.GraphXAxis[0]);
    const double w0 = yNumbers.horizontalAdvance("0");
    const double hYL = graphtest::ItemMetrics(s.GraphYLabel[0]).height();
    const double hXL = graphtest::ItemMetrics(s.GraphXLabel[0]).height();
    // Left: a gap, the rotated caption, a gap of its height, the widest Y number (100 in the
    // integer style), a gap. Right: half of the last X number ("10.0").
    EXPECT_NEAR(f.Left, 2 * w0 + 2 * hYL + yNumbers.horizontalAdvance("100"), 1e-4);
    EXPECT_NEAR(f.Right, kPicture.width() - w0 - yNumbers.horizontalAdvance("10.0") / 2, 1e-4);
    EXPECT_NEAR(f.Bottom, kPicture.height() - 2 * xNumbers.horizontalAdvance("0") - 2 * hXL - xNumbers.height(), 1e-4);
    EXPECT_NEAR(f.Top, 1.5 * hYL, 1e-4);
    EXPECT_DOUBLE_EQ(f.Width, f.Right - f.Left);
    EXPECT_DOUBLE_EQ(f.Height, f.Bottom - f.Top);
    // A larger caption font moves the axis right; the data never moves it.
    s.GraphYLabel[0].FontSize = 20;
    EXPECT_GT(Draw(0, {}).Left, f.Left);
    s.GraphYLabel[0].FontSize = 9;
    EXPECT_FLOAT_EQ(Draw(0, {CurveCase({0, 5}, {0, 1e6}, kRed)}).Left, f.Left);
}

TEST_F(XYGraphTest, TicksAtEqualStepsWithNumbersCentredUnderAndBesideThem)
{
    const PlotFrame f = Draw(0, {});
    const std::vector<DrawnLine> ticks = Ticks();
    ASSERT_EQ(ticks.size(), 6u + 5u);  // divisions + 1 on each axis
    const char* xNumbers[] = {"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"};
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const double x = f.Left + f.Width * i / 5;
        ExpectPoint(ticks[std::size_t(i)].From, x, f.Bottom);
        ExpectPoint(ticks[std::size_t(i)].To, x, f.Bottom - 3);
        const DrawnText* number = canvas.FindText(xNumbers[i]);
        ASSERT_NE(number, nullptr);
        EXPECT_NEAR(number->TopLeft.x() + number->Width / 2, x, kTolerance);
    }
    const double w0 = graphtest::ItemMetrics(s.GraphYAxis[0]).horizontalAdvance("0");
    const char* yNumbers[] = {"0", "25", "50", "75", "100"};
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const double y = f.Bottom - f.Height * i / 4;
        ExpectPoint(ticks[std::size_t(6 + i)].From, f.Left, y);
        ExpectPoint(ticks[std::size_t(6 + i)].To, f.Left + 3, y);
        const DrawnText* number = canvas.FindText(yNumbers[i]);
        ASSERT_NE(number, nullptr);
        EXPECT_NEAR(number->TopLeft.x() + number->Width, f.Left - w0, kTolerance);
        EXPECT_NEAR(number->TopLeft.y() + number->Height / 2, y, kTolerance);
    }
    // The two axes: along Bottom and along Left, no frame box.
    const std::vector<DrawnLine> axes = canvas.LinesIn(0);
    ExpectPoint(axes.front().From, f.Left, f.Bottom);
    ExpectPoint(axes.front().To, f.Right, f.Bottom);
}

TEST_F(XYGraphTest, CaptionsCarryTheDisplayUnitAndTheYCaptionReadsUpwards)
{
    const PlotFrame f = Draw(1, {});
    const DrawnText* x = canvas.FindText("Time [h]");
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->TopLeft.x() + x->Width / 2, (f.Left + f.Right) / 2, kTolerance);
    const DrawnText* y = canvas.FindText("Blood Concentration [mcg/mL]");
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->Font.Vertical);
    // Rotated text starts at its bottom end and runs up: centred on the plot's height.
    EXPECT_NEAR(y->TopLeft.y() - y->Width / 2, (f.Top + f.Bottom) / 2, kTolerance);

    struct Row {
        int kind;
        qint16 xChoice, yChoice, unit;
        const char* xCaption;
        const char* yCaption;
        const char* effectUnit = "%";
    };
    const Row rows[] = {
        {0, 0, 0, 2, "Time [h]", "Cumulative Amount [ng/cm2]"},
        {1, 0, 0, 3, "Time [h]", "Blood Concentration [pg/mL]"},
        {3, 0, 0, 2, "Time [h]", "Pharmacologic Effect [%]"},
        {3, 1, 0, 2, "Blood Concentration [ng/mL]", "Pharmacologic Effect [mmHg]", "mmHg"},
        {3, 2, 1, 0, "Effect Site Concentration [mg/mL]", "Effect Site Concentration [mg/mL]", "mmHg"},
        {3, 0, 1, 3, "Time [h]", "Effect Site Concentration [pg/mL]"},
        {3, 1, 0, 7, "", "Pharmacologic Effect [%]"},  // a unit outside its table: no caption
        {3, 9, 0, 0, "", "Pharmacologic Effect [%]"},  // a choice outside the texts: no caption
        {3, 0, 9, 0, "Time [h]", ""},
        {4, 0, 0, 1, "Depth", "Drug Concentration [mg/mL]([mg/cm3])"},
        {4, 0, 0, 7, "Depth", ""},  // a unit outside its table leaves the whole caption empty
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.kind << " " << r.xChoice << r.yChoice << r.unit);
        s.PdGraphXChoice = r.xChoice;
        s.PdGraphYChoice = r.yChoice;
        s.AmountUnit = s.BloodConcUnit = s.SkinConcUnit = r.unit;
        s.EffectUnitText = QLatin1String(r.effectUnit);
        EXPECT_EQ(XYGraphXCaption(s, r.kind), r.xCaption);
        EXPECT_EQ(XYGraphYCaption(s, r.kind), r.yCaption);
    }
}

// The effect axis of the pharmacodynamics graph names the unit of the effects drawn only when
// every case drawing one gives it in that unit, whichever case the window was opened from (the
// state, in mmHg here); cases whose effect is not drawn do not count. With no case drawing an
// effect, the axis names the unit of the case shown. A concentration axis is not an effect's.
TEST_F(XYGraphTest, TheEffectAxisNamesAUnitOnlyWhenEveryCaseDrawnSharesIt)
{
    const auto effectCase = [](const char* unit, bool drawn) {
        GraphCase c = CurveCase({0, 1}, {0, 1}, kRed);
        ModelState data = *c.Data;
        data.EffectUnitText = QString::fromLatin1(unit);
        data.SeriesStyleA[3].Visible = drawn ? 1 : 0;
        return MakeGraphCase(std::move(data));
    };
    struct Row {
        const char* what;
        GraphCases cases;
        qint16 yChoice;
        const char* yCaption;
    };
    const Row rows[] = {
        {"% and bpm", {effectCase("%", true), effectCase("bpm", true)}, 0, "Pharmacologic Effect"},
        {"bpm and %", {effectCase("bpm", true), effectCase("%", true)}, 0, "Pharmacologic Effect"},
        {"bpm twice", {effectCase("bpm", true), effectCase("bpm", true)}, 0, "Pharmacologic Effect [bpm]"},
        {"bpm, and % not drawn", {effectCase("bpm", true), effectCase("%", false)}, 0, "Pharmacologic Effect [bpm]"},
        {"none drawn", {effectCase("bpm", false), effectCase("%", false)}, 0, "Pharmacologic Effect [mmHg]"},
        {"no case", {}, 0, "Pharmacologic Effect [mmHg]"},
        {"effect-site concentration",
         {effectCase("%", true), effectCase("bpm", true)},
         1,
         "Effect Site Concentration [mcg/mL]"},
    };
    s.EffectUnitText = QStringLiteral("mmHg");
    SetAxis(s.GraphXAxis[3], 0, 1, 5, 1, 1);
    SetAxis(s.GraphYAxis[3], 0, 1, 4, 1, 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s.PdGraphYChoice = r.yChoice;
        EXPECT_EQ(XYGraphYCaption(s, 3, r.cases), QString::fromLatin1(r.yCaption));
        Draw(3, r.cases);
        const DrawnText* caption = canvas.FindText(QString::fromLatin1(r.yCaption));
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->Font.Vertical);
    }
}

TEST_F(XYGraphTest, DepthNumbersOfKindFourAreShownInMillimetres)
{
    s.DepthUnit = 1;  // mm: 10 per cm
    SetAxis(s.GraphXAxis[4], 0, 0.1, 5, 1, 1);
    SetAxis(s.GraphYAxis[4], 0, 1, 2, 2, 1);
    Draw(4, {});
    for (const char* number : {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"})
        EXPECT_NE(canvas.FindText(number), nullptr) << number;
    // From 0.02 cm: 0.2, 0.36, 0.52, 0.68, 0.84 and 1.0 mm.
    s.GraphXAxis[4].AxisMin = 0.02;
    Draw(4, {});
    for (const char* number : {"0.2", "0.4", "0.5", "0.7", "0.8", "1.0"})
        EXPECT_NE(canvas.FindText(number), nullptr) << number;
    EXPECT_EQ(canvas.FindText("0.0"), nullptr);
}

// Blood concentrations are kept in mcg/mL; the pharmacodynamics graph writes them, like the
// blood-concentration graph, in the unit of the case shown (here ng/mL), and a curve to 2 ng/mL
// ends at the right end of an axis to 2 ng/mL.
TEST_F(XYGraphTest, ConcentrationsOfThePharmacodynamicsGraphAreWrittenInTheBloodConcentrationUnit)
{
    s.BloodConcUnit = 2;
    s.PdGraphXChoice = 1;
    SetAxis(s.GraphXAxis[3], 0, 0.002, 5, 2, 2);
    SetAxis(s.GraphYAxis[3], 0, 100, 4, 0, 0);
    GraphCase run = CurveCase({0, 1, 2}, {0, 0.001, 0.002}, kRed);
    ModelState data = *run.Data;
    data.EffectValues = {0, 40, 60};
    run.Data = std::make_shared<const ModelState>(std::move(data));
    const PlotFrame f = Draw(3, {run});
    EXPECT_NE(canvas.FindText("Blood Concentration [ng/mL]"), nullptr);
    for (const char* number : {"0.00E+00", "4.00E-01", "8.00E-01", "1.20E+00", "1.60E+00", "2.00E+00"})
        EXPECT_NE(canvas.FindText(number), nullptr) << number;
    const std::vector<DrawnLine> curve = canvas.LinesIn(kRed);
    ASSERT_EQ(curve.size(), 2u);
    ExpectPoint(curve.back().To, f.Right, f.Bottom - f.Height * 0.6);
}

TEST(ScalePatterns, NumberStylesGiveTheirPatterns)
{
    struct Row {
        qint16 style, decimals;
        double value;
        const char* format;
        const char* width;
    };
    const Row rows[] = {
        {1, 2, 1, "0.00", "0.00"}, {1, 0, 1, "0.", "0."}, {2, 3, 1, "0.000E+00", "0.000E+00"},
        {0, 4, 1500, "0", "0000"}, {0, 4, 1, "0", "0"},   {0, 4, 0.5, "0", ""},
        {0, 0, 0, "0", ""},        {7, 2, 100, "0", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.style << " " << r.decimals << " " << r.value);
        GraphItem axis;
        axis.NumberStyle = r.style;
        axis.Decimals = r.decimals;
        EXPECT_EQ(GetScaleNumberFormat(axis), r.format);
        EXPECT_EQ(GetScaleWidthPattern(axis, r.value), r.width);
    }
}

TEST(ClipToRange, CutsAtTheCrossingEnteringOrLeavingOnAnySide)
{
    struct Row {
        const char* what;
        double ta, va, tb, vb;
        bool inside;
        double cta, cva, ctb, cvb;
    };
    // The range is 0..10 by 0..100; every crossing worked by hand on the straight segment.
    const Row rows[] = {
        {"inside", 1, 10, 2, 20, true, 1, 10, 2, 20},
        {"leaves through the top", 5, 80, 10, 160, true, 5, 80, 6.25, 100},
        {"comes down through the top", 3, 120, 5, 50, true, 3 + 2 * 20.0 / 70, 100, 5, 50},
        {"leaves through the right edge below the top", 8, 50, 12, 130, true, 8, 50, 10, 90},
        {"reaches the top before the right edge", 8, 90, 12, 130, true, 8, 90, 9, 100},
        {"enters from the left", -2, 20, 2, 60, true, 0, 40, 2, 60},
        {"enters from below", 1, -20, 3, 20, true, 2, 0, 3, 20},
        {"runs backwards out of the left edge", 2, 50, -2, 10, true, 2, 50, 0, 30},
        {"wholly above", 1, 120, 9, 150, false, 0, 0, 0, 0},
        {"misses the corner", 9, 110, 12, 90, false, 0, 0, 0, 0},
        {"a value that is not a number", 1, NAN, 2, 20, false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        double ta = r.ta, va = r.va, tb = r.tb, vb = r.vb;
        ASSERT_EQ(ClipToRange(ta, va, tb, vb, 0, 10, 0, 100), r.inside);
        if (!r.inside)
            continue;
        EXPECT_NEAR(ta, r.cta, 1e-9);
        EXPECT_NEAR(va, r.cva, 1e-9);
        EXPECT_NEAR(tb, r.ctb, 1e-9);
        EXPECT_NEAR(vb, r.cvb, 1e-9);
    }
    EXPECT_DOUBLE_EQ(InterpolateXAtY(5, 80, 10, 160, 100), 6.25);
    EXPECT_DOUBLE_EQ(InterpolateYAtX(8, 50, 12, 130, 10), 90);
}

TEST_F(XYGraphTest, EverySeriesSegmentLiesInsideTheFrameAndCurvesHaveNoGaps)
{
    // A curve that leaves and re-enters through every edge.
    const std::vector<double> t = {-2, 3, 5, 7, 12, 4, 6};
    const std::vector<double> v = {50, 120, 50, -20, 60, 150, 40};
    const PlotFrame f = Draw(0, {CurveCase(t, v, kRed)});
    const std::vector<DrawnLine> curve = canvas.LinesIn(kRed);
    ExpectInside(curve, f);
    // Every segment has a part inside the range, so each one draws: none is dropped.
    ASSERT_EQ(curve.size(), t.size() - 1);
    // The segment coming down through the top starts where it crosses YMax.
    ExpectPoint(curve[1].From, f.X(3 + 2 * 20.0 / 70), f.Top);
    // The segment from (12, 60) back to (4, 150) enters through the right edge and leaves
    // through the top.
    ExpectPoint(curve[4].From, f.X(10), f.Y(60 + 90 * 2.0 / 8));
    ExpectPoint(curve[4].To, f.X(12 - 8 * 40.0 / 90), f.Top);
}

TEST_F(XYGraphTest, ARisingCurveLeavingThroughTheTopEndsOnTheTopEdgeAtItsCrossing)
{
    const PlotFrame f = Draw(0, {CurveCase({0, 5, 10}, {0, 80, 160}, kRed)});
    const std::vector<DrawnLine> curve = canvas.LinesIn(kRed);
    ASSERT_EQ(curve.size(), 2u);
    ExpectPoint(curve[0].From, f.Left, f.Bottom);
    ExpectPoint(curve[1].To, f.X(6.25), f.Top);
    EXPECT_NEAR(f.X(6.25), f.Left + f.Width * 0.625, kTolerance);
}

TEST_F(XYGraphTest, OnALogarithmicAxisACurveFromZeroStartsOnTheBottomWhereItReachesTheFloor)
{
    s.GraphYAxis[1].AxisMin = 0;
    s.GraphYAxis[1].AxisLogMin = 0.01;
    const PlotFrame f = Draw(1, {CurveCase({0, 1, 2}, {0, 1, 10}, kRed)}, true);
    EXPECT_DOUBLE_EQ(f.YMin, 0.01);
    EXPECT_NEAR(f.LogYMin, -2, 1e-12);
    EXPECT_NEAR(f.LogYMax, 2, 1e-12);
    const std::vector<DrawnLine> curve = canvas.LinesIn(kRed);
    ASSERT_EQ(curve.size(), 2u);
    // The straight segment from (0, 0) to (1, 1) reaches 0.01 at t = 0.01.
    ExpectPoint(curve[0].From, f.X(0.01), f.Bottom);
    // 1 and 10 lie a half and three quarters up the decades -2..2.
    ExpectPoint(curve[0].To, f.X(1), f.Bottom - f.Height / 2);
    ExpectPoint(curve[1].To, f.X(2), f.Bottom - f.Height * 3 / 4);
    // Ticks at equal steps of value crowd towards the top: 0.01, 25.0075, ... 100.
    // After them a tick of its own for each power of ten, 1E-02 to 1E+02.
    const std::vector<DrawnLine> ticks = Ticks();
    ASSERT_EQ(ticks.size(), 6u + 5u + 5u);
    EXPECT_NEAR(ticks[6].From.y(), f.Bottom, kTolerance);
    EXPECT_NEAR(ticks[10].From.y(), f.Top, kTolerance);
    EXPECT_GT(ticks[7].From.y() - ticks[8].From.y(), ticks[9].From.y() - ticks[10].From.y());
    // Every tick stands, but a number that would run into the one above it is left out; the
    // maximum and the minimum are always shown.
    const double w0 = graphtest::ItemMetrics(s.GraphYAxis[1]).horizontalAdvance("0");
    std::vector<const DrawnText*> numbers;
    for (const DrawnText& t : canvas.Texts())
        if (std::abs(t.TopLeft.x() + t.Width - (f.Left - w0)) < kTolerance)
            numbers.push_back(&t);
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers.front()->Text, QStringLiteral("1.0E+02"));
    EXPECT_EQ(numbers.back()->Text, QStringLiteral("1.0E-02"));
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GE(numbers[i]->TopLeft.y(), numbers[i - 1]->TopLeft.y() + numbers[i - 1]->Height - kTolerance);
    // Drawn in a short plot, the crowded numbers give way: of the nine values (the six ticks
    // and the powers of ten 0.1, 1 and 10 between the ends) not all are written.
    RecordingCanvas small(QSizeF(300, 160));
    const PlotFrame low = DrawXYGraph(small, s, 1, {}, true);
    std::vector<const DrawnText*> written;
    for (const DrawnText& t : small.Texts())
        if (std::abs(t.TopLeft.x() + t.Width - (low.Left - w0)) < kTolerance)
            written.push_back(&t);
    EXPECT_LT(written.size(), 9u);
    for (std::size_t i = 1; i < written.size(); ++i)
        EXPECT_GE(written[i]->TopLeft.y(), written[i - 1]->TopLeft.y() + written[i - 1]->Height - kTolerance);
}

// Pharmacokinetic data from 0.5 down to 0.0004 mcg/mL on a logarithmic axis of four decades:
// the ticks at equal steps of value crowd into the top decade. No number is written over
// another, and each power of ten the axis spans has its tick and number.
TEST_F(XYGraphTest, ALogarithmicAxisWritesEveryDecadeAndNoNumberOverAnother)
{
    SetAxis(s.GraphYAxis[1], 0, 0.5, 5, 2, 2);
    s.GraphYAxis[1].AxisLogMin = 0.0004;
    const PlotFrame f = Draw(1, {CurveCase({1, 2, 4, 8, 12}, {0.5, 0.2, 0.05, 0.003, 0.0004}, kRed)}, true);
    ASSERT_TRUE(f.Placeable());
    const double w0 = graphtest::ItemMetrics(s.GraphYAxis[1]).horizontalAdvance("0");
    const double height = graphtest::ItemMetrics(s.GraphYAxis[1]).height();
    EXPECT_EQ(graphtest::OverlappingPairs(graphtest::NumberBoxesEndingAt(canvas, f.Left - w0, kTolerance)), "");
    // The axis' ends, and the decades 0.1, 0.01 and 0.001 with a tick each at their logarithm.
    const std::vector<DrawnLine> ticks = Ticks();
    for (const auto& [value, text] : graphtest::kFourDecadeNumbers) {
        SCOPED_TRACE(text);
        const DrawnText* number = canvas.FindText(text);
        ASSERT_NE(number, nullptr);
        const double y = f.Bottom - f.Height * graphtest::FourDecadeHeight(value);
        EXPECT_NEAR(number->TopLeft.y() + height / 2, y, 1e-4);
        EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [&](const DrawnLine& l) {
            return std::abs(l.From.x() - f.Left) < kTolerance && std::abs(l.From.y() - y) < 1e-4;
        }));
    }
    // 4.00E-01 stands too close under 5.00E-01 to be written.
    EXPECT_EQ(canvas.FindText("4.00E-01"), nullptr);
}

TEST_F(XYGraphTest, ErrorBarsEndAtTheFrameAndCapOnlyEndsNearIt)
{
    // Observed permeation data (data kind 1) with errors; bars in grey with caps.
    ModelState c;
    c.LastTimeIndex = 3;
    c.TimePoints = {2, 4, 6, 8};
    c.AmountA = {50, -5, 95, 99};
    c.DataError = {10, 3, 20, 1.1};
    c.SeriesStyleA[0] = LineSeries(kRed, 1);
    c.SeriesStyleA[0].LineWidth = 0;
    GraphItem& bars = c.ErrorBarStyle[0];
    bars.Visible = 1;
    bars.DataKind = 1;
    bars.LineWidth = 1;
    bars.LineColor = kGrey;
    bars.MarkerStyle = 1;
    const auto drawBars = [&](qint16 barStyle, qint16 capStyle) {
        bars.BarStyle = barStyle;
        bars.MarkerStyle = capStyle;
        const PlotFrame f = Draw(0, {MakeGraphCase(c)});
        return std::make_pair(f, canvas.LinesIn(kGrey));
    };

    // Row 5: a bar whose upper end lies above the plot at 0.7 x Top (pixels), between the
    // ends that keep a cap (from 0.9 x Top down) and those far out: it gets no cap either.
    const PlotFrame empty = Draw(0, {});
    const double farEnd = empty.YMin + (empty.Bottom - 0.7 * empty.Top) / empty.YScale;
    ASSERT_GT(farEnd, empty.YMax);
    c.LastTimeIndex = 4;
    c.TimePoints.push_back(9);
    c.AmountA.push_back(90);
    c.DataError.push_back(farEnd - 90);

    const auto [f, lines] = drawBars(1, 1);
    ExpectInside(lines, f);
    // Row 1: a bar from 60 down to 40 with a 4-pixel cap at each end.
    ASSERT_GE(lines.size(), 4u);
    const double x = f.X(2);
    ExpectPoint(lines[0].From, x, f.Y(60));
    ExpectPoint(lines[0].To, x, f.Y(50));
    ExpectPoint(lines[1].From, x - 2, f.Y(60));
    ExpectPoint(lines[1].To, x + 2, f.Y(60));
    ExpectPoint(lines[2].From, x, f.Y(50));
    ExpectPoint(lines[2].To, x, f.Y(40));
    ExpectPoint(lines[3].From, x - 2, f.Y(40));
    // Row 2 (mean below the axis) has no bar. Row 3: 95 + 20 ends far above the plot, cut at
    // Top without a cap; row 4: 99 + 1.1 ends just above it and keeps its cap on Top.
    std::vector<DrawnLine> caps;
    for (const DrawnLine& l : lines) {
        EXPECT_NE(l.From.x(), f.X(4));
        if (l.From.y() == l.To.y() && std::abs(l.To.x() - l.From.x() - 4) < kTolerance)
            caps.push_back(l);
    }
    ASSERT_EQ(caps.size(), 2u + 1u + 2u + 1u);
    EXPECT_NEAR(caps[3].From.y(), f.Top, kTolerance);
    EXPECT_NEAR(caps[3].From.x(), f.X(8) - 2, kTolerance);
    EXPECT_NEAR(caps[5].From.x(), f.X(9) - 2, kTolerance);  // row 5: its lower end only
    EXPECT_NEAR(caps[5].From.y(), f.Y(90 - (farEnd - 90)), kTolerance);

    // Style 2 draws only the upper halves, 3 only the lower; caps need marker style 1.
    struct Row {
        qint16 barStyle, capStyle;
        std::size_t lines;
    };
    const Row rows[] = {{2, 1, 4 + 2}, {3, 1, 4 + 4}, {1, 0, 8}, {2, 0, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "bar style " << r.barStyle << " cap style " << r.capStyle);
        EXPECT_EQ(drawBars(r.barStyle, r.capStyle).second.size(), r.lines);
    }
}

TEST_F(XYGraphTest, MarkersOnlyWithinTheLimitsEdgesIncluded)
{
    ModelState c;
    c.LastTimeIndex = 4;
    c.TimePoints = {0, 10, 10.001, 5, 5};
    c.AmountA = {0, 100, 50, 100.01, -0.01};
    c.SeriesStyleA[0] = LineSeries(kRed, 1);
    c.SeriesStyleA[0].LineWidth = 0;
    c.SeriesStyleA[0].MarkerSize = 3;
    const PlotFrame f = Draw(0, {MakeGraphCase(c)});
    ASSERT_EQ(canvas.Circles().size(), 2u);
    ExpectPoint(canvas.Circles()[0].Centre, f.Left, f.Bottom);
    ExpectPoint(canvas.Circles()[1].Centre, f.Right, f.Top);
    EXPECT_DOUBLE_EQ(canvas.Circles()[0].Radius, 3);
    EXPECT_TRUE(canvas.LinesIn(kRed).empty());
}

TEST_F(XYGraphTest, CasesAreDrawnInTabOrderEachInItsOwnStyle)
{
    GraphCase first = CurveCase({0, 5, 10}, {0, 50, 100}, kRed);
    GraphCase second = CurveCase({0, 5, 10}, {0, 20, 40}, kBlue);
    second.SeriesStyleA[0].LineStyle = 3;
    second.SeriesStyleA[0].LineWidth = 2;
    Draw(0, {first, second});
    const std::vector<DrawnLine> red = canvas.LinesIn(kRed);
    const std::vector<DrawnLine> blue = canvas.LinesIn(kBlue);
    ASSERT_EQ(red.size(), 2u);
    ASSERT_EQ(blue.size(), 2u);
    EXPECT_LT(red.back().Order, blue.front().Order);
    EXPECT_EQ(red[0].Width, 1);
    EXPECT_EQ(blue[0].Width, 2);
    EXPECT_EQ(blue[0].Dash, 2);
    // A series that is not shown draws nothing.
    second.SeriesStyleA[0].Visible = 0;
    Draw(0, {second});
    EXPECT_TRUE(canvas.LinesIn(kBlue).empty());
}

TEST_F(XYGraphTest, EachDataKindDrawsItsSeriesFromItsOwnArrays)
{
    // Permeation data: series B is data set 2 with its own times and five rows, drawn whole
    // with its error bars even when data set 1 is longer.
    ModelState c;
    c.LastTimeIndex = 7;
    c.TimePoints = {0, 1, 2, 3, 4, 5, 6, 7};
    c.AmountA = {0, 1, 2, 3, 4, 5, 6, 7};
    c.DataError.assign(8, 1);
    c.DataCount2 = 4;
    c.DataTime2 = {0, 2, 4, 6, 8};
    c.AmountB = {0, 10, 20, 30, 40};
    c.DataError2.assign(5, 2);
    c.SeriesStyleA[0] = LineSeries(kRed, 1);
    c.SeriesStyleB[0] = LineSeries(kBlue, 1);
    c.SeriesStyleB[0].LineWidth = 0;
    c.SeriesStyleB[0].MarkerSize = 3;
    c.ErrorBarStyle[0] = LineSeries(kGrey, 1);
    c.ErrorBarStyle[0].BarStyle = 1;
    c.ErrorBarStyle[0].MarkerStyle = 0;
    Draw(0, {MakeGraphCase(c)});
    EXPECT_EQ(canvas.LinesIn(kRed).size(), 7u);
    EXPECT_EQ(canvas.Circles().size(), 5u);
    EXPECT_EQ(canvas.LinesIn(kGrey).size(), 2u * (8 + 5));

    // Pharmacokinetic data: the fitted curve (51 points) only for an intravenous or oral route.
    ModelState pk;
    pk.LastTimeIndex = 2;
    pk.TimePoints = {1, 2, 3};
    pk.BloodConcA = {50, 40, 30};
    pk.DataTime2.resize(51);
    pk.BloodConcB.resize(51);
    for (int i = 0; i <= 50; ++i) {
        pk.DataTime2[std::size_t(i)] = i * 0.2;
        pk.BloodConcB[std::size_t(i)] = 60 - i;
    }
    pk.SeriesStyleA[1] = LineSeries(kRed, 3);
    pk.SeriesStyleB[1] = LineSeries(kBlue, 3);
    for (const qint16 route : {0, 1}) {
        pk.PkRoute = route;
        Draw(1, {MakeGraphCase(pk)});
        EXPECT_EQ(canvas.LinesIn(kBlue).size(), route == 0 ? 0u : 50u) << "route " << route;
    }

    // Kind 3 takes its axes from the X and Y choices of the window's state.
    ModelState pd;
    pd.LastTimeIndex = 1;
    pd.TimePoints = {0, 5};
    pd.BloodConcB = {10, 20};
    pd.EffectSiteConc = {1, 2};
    pd.EffectValues = {30, 40};
    pd.PdParams.EffectiveDrug = 1;
    pd.SeriesStyleA[3] = LineSeries(kRed);
    SetAxis(s.GraphXAxis[3], 0, 100, 5, 1, 1);
    SetAxis(s.GraphYAxis[3], 0, 100, 5, 1, 1);
    s.PdGraphXChoice = 1;
    s.PdGraphYChoice = 1;
    const PlotFrame f = Draw(3, {MakeGraphCase(pd)});
    const std::vector<DrawnLine> effect = canvas.LinesIn(kRed);
    ASSERT_EQ(effect.size(), 1u);
    ExpectPoint(effect[0].From, f.X(10), f.Y(1));
    ExpectPoint(effect[0].To, f.X(20), f.Y(2));
}

TEST_F(XYGraphTest, AFittedInfusionCurveReachesItsPeakAtTheEndOfTheInfusion)
{
    // An exact two-compartment fit of a one-hour infusion, its 51 exported points 0.48 h
    // apart (0.96 h and 1.44 h around the peak), observed at times that miss the peak too.
    const fittruth::Body body{2, 5000, 0.3, 0.5, 0.2, 0, 0};
    const fittruth::Dosing dosing{1e6, 1, 100};
    const auto truth = [&](double t) { return fittruth::concentration(2, body, 0, t, dosing); };
    const std::vector<double> rates = body.rates();
    ModelState pk;
    pk.PkRoute = 2;
    pk.PkCompartments = 2;
    pk.PkInfusionTime = dosing.infusionTime;
    for (std::size_t j = 0; j < 2; ++j) {
        // Each pair of the fit is given by its value at the end of the infusion.
        const double r = rates[j];
        pk.FitCoef[2 * j] = dosing.dose / body.v1 * fittruth::residueAt(r, rates, body.peripheral()) / r
                            * (1 - std::exp(-r * dosing.infusionTime));
        pk.FitCoef[2 * j + 1] = r;
    }
    pk.TimePoints = {0.25, 0.5, 1.5, 2, 4, 8, 12, 24};
    pk.LastTimeIndex = qint16(pk.TimePoints.size() - 1);
    for (const double t : pk.TimePoints)
        pk.BloodConcA.push_back(truth(t));
    for (int k = 0; k <= 50; ++k) {
        pk.DataTime2.push_back(0.02 * k * 24);
        pk.BloodConcB.push_back(truth(pk.DataTime2.back()));
    }
    pk.ResultMaxima.PkFit = *std::max_element(pk.BloodConcB.begin(), pk.BloodConcB.end());
    pk.SeriesStyleA[1] = LineSeries(kRed, 3);
    pk.SeriesStyleA[1].LineWidth = 0;
    pk.SeriesStyleB[1] = LineSeries(kBlue, 3);
    SetAxis(s.GraphXAxis[1], 0, 24, 4, 0, 0);
    SetAxis(s.GraphYAxis[1], 0, 200, 4, 0, 0);
    const PlotFrame f = Draw(1, {MakeGraphCase(pk)});
    const std::vector<DrawnLine> curve = canvas.LinesIn(kBlue);
    ASSERT_FALSE(curve.empty());
    double top = f.Bottom;
    for (const DrawnLine& l : curve)
        top = std::min({top, l.From.y(), l.To.y()});
    const double peak = truth(dosing.infusionTime);
    ASSERT_GT(peak - pk.ResultMaxima.PkFit, 2);  // the exported points step over the peak
    EXPECT_NEAR(top, f.Y(peak), 1e-3);
    // Through the model's values at every observed time, where its markers stand.
    for (const double t : pk.TimePoints) {
        bool through = false;
        for (const DrawnLine& l : curve)
            for (const QPointF& end : {l.From, l.To})
                through |= std::abs(end.x() - f.X(t)) < 1e-9 && std::abs(end.y() - f.Y(truth(t))) < 1e-6;
        EXPECT_TRUE(through) << "t " << t;
    }
}

TEST_F(XYGraphTest, NoArrayIsReadPastTheValuesItHolds)
{
    // Counts that promise more points than the case holds draw the points held.
    ModelState c;
    c.LastTimeIndex = 100;
    c.TimePoints = {0, 1, 2, 3};
    c.AmountA = {0, 10, 20};
    c.SeriesStyleA[0] = LineSeries(kRed);
    Draw(0, {MakeGraphCase(c)});
    EXPECT_EQ(canvas.LinesIn(kRed).size(), 2u);
    // A pharmacodynamic data case asked for blood concentrations it does not hold.
    ModelState pd;
    pd.LastTimeIndex = 3;
    pd.TimePoints = {0, 1, 2, 3};
    pd.EffectValues = {1, 2, 3, 4};
    pd.SeriesStyleA[3] = LineSeries(kRed, 5);
    pd.ErrorBarStyle[3] = LineSeries(kGrey, 5);
    s.PdGraphXChoice = 1;
    Draw(3, {MakeGraphCase(pd)});
    EXPECT_TRUE(canvas.LinesIn(kRed).empty());
    EXPECT_TRUE(canvas.LinesIn(kGrey).empty());
}

TEST_F(XYGraphTest, RangesThatCannotBeScaledDrawTheFrameAndNoCoordinateThatIsNotFinite)
{
    struct Row {
        const char* what;
        double xMin, xMax, yMin, yMax, yLogMin;
        int divisions;
        bool logY;
        bool series;
        std::size_t ticks;
    };
    const Row rows[] = {
        {"normal", 0, 10, 0, 100, 0, 5, false, true, 12},
        {"maxima of 0 are 1", 0, 0, 0, 0, 0, 5, false, true, 12},
        {"empty X range", 5, 5, 0, 100, 0, 5, false, false, 12},
        {"minimum above the maximum", 0, 10, 200, 100, 0, 5, false, false, 12},
        {"no divisions", 0, 10, 0, 100, 0, 0, false, true, 0},
        {"negative divisions", 0, 10, 0, 100, 0, -3, false, true, 0},
        // A logarithmic axis without a range has no place for its ticks; the X axis keeps its own.
        {"equal logarithms", 0, 10, 1, 1, 0, 5, true, false, 6},
        // The floor 1E-08 to 100: a tick of its own for each of the eleven powers of ten.
        {"logarithmic floor 0", 0, 10, 0, 100, 0, 5, true, true, 12 + 11},
        {"logarithmic maximum below 0", 0, 10, 0, -1, 0.01, 5, true, false, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetAxis(s.GraphXAxis[1], r.xMin, r.xMax, r.divisions, 1, 1);
        SetAxis(s.GraphYAxis[1], r.yMin, r.yMax, r.divisions, 2, 1);
        s.GraphYAxis[1].AxisLogMin = r.yLogMin;
        const PlotFrame f = Draw(1, {CurveCase({0, 0.5, 1, 2}, {0, 0.5, 1, 50}, kRed)}, r.logY);
        EXPECT_EQ(f.Placeable(), r.series);
        EXPECT_EQ(canvas.LinesIn(kRed).empty(), !r.series);
        for (const DrawnLine& l : canvas.Lines())
            EXPECT_TRUE(std::isfinite(l.From.x()) && std::isfinite(l.From.y()) && std::isfinite(l.To.x())
                        && std::isfinite(l.To.y()));
        for (const DrawnText& t : canvas.Texts())
            EXPECT_TRUE(std::isfinite(t.TopLeft.x()) && std::isfinite(t.TopLeft.y())) << t.Text.toStdString();
        ExpectInside(canvas.LinesIn(kRed), f);
        // The two axes stand whatever the scale.
        EXPECT_GE(canvas.LinesIn(0).size(), 2u);
        EXPECT_EQ(Ticks().size(), r.ticks);
    }
}

TEST_F(XYGraphTest, ADenseCurveDrawsThePixelsEveryPointWouldWithFewerLines)
{
    // 20,000 points on a plot some 500 pixels wide: each pixel column keeps its first, last,
    // lowest and highest points, so the curve's extremes stay.
    const int n = 20000;
    std::vector<double> t(n), v(n);
    for (int i = 0; i < n; ++i) {
        t[std::size_t(i)] = 10.0 * i / (n - 1);
        v[std::size_t(i)] = 50 + 40 * std::sin(i * 0.37);
    }
    const PlotFrame f = Draw(0, {CurveCase(t, v, kRed)});
    const std::vector<DrawnLine> curve = canvas.LinesIn(kRed);
    EXPECT_LT(curve.size(), std::size_t(5 * f.Width));
    double top = f.Bottom, bottom = f.Top;
    for (const DrawnLine& l : curve) {
        top = std::min({top, l.From.y(), l.To.y()});
        bottom = std::max({bottom, l.From.y(), l.To.y()});
        EXPECT_LE(l.To.x() - l.From.x(), 1 + kTolerance);  // joins neighbouring columns only
    }
    EXPECT_NEAR(top, f.Y(90), 0.05);
    EXPECT_NEAR(bottom, f.Y(10), 0.05);
    ExpectPoint(curve.front().From, f.X(0), f.Y(50));
    ExpectPoint(curve.back().To, f.X(10), f.Y(v.back()));
}

}  // namespace
