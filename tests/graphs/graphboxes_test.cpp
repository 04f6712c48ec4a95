// The title, legend and note boxes of a graph page on a recording canvas in twips: their
// sizes, the legend's row heights, the series they list, the note lines of each data kind and
// the frame.
#include "graphboxes.h"

#include "graphs_fixture.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr double kTolerance = 1e-6;
constexpr qint32 kRed = 0x0000FF;

GraphItem Series(const char* name, qint16 dataKind, qint16 markerSize = 0)
{
    GraphItem item;
    item.Text[0] = QString::fromLatin1(name);
    item.Visible = 1;
    item.DataKind = dataKind;
    item.LineWidth = 1;
    item.LineColor = kRed;
    item.MarkerStyle = 1;
    item.MarkerSize = markerSize;
    item.MarkerForeColor = kRed;
    return item;
}

// A case whose series A, B and C of every graph kind are `a`, `b` and `c`.
GraphCase CaseOf(const GraphItem& a, const GraphItem& b, const GraphItem& c, qint16 pkRoute = 0)
{
    ModelState state;
    state.PkRoute = pkRoute;
    for (int k = 0; k < kGraphKindCount; ++k) {
        state.SeriesStyleA[std::size_t(k)] = a;
        state.SeriesStyleB[std::size_t(k)] = b;
        state.SeriesStyleC[std::size_t(k)] = c;
    }
    return MakeGraphCase(std::move(state));
}

class GraphBoxesTest : public ::testing::Test {
protected:
    void SetUp() override { s = graphtest::DefaultState(); }
    // Text height of "0" in `item`'s font and width of "0" in the preview number font, twips.
    double TextHeight(const GraphItem& item) const { return 15 * graphtest::ItemMetrics(item).height(); }
    double Margin() const { return 15 * graphtest::ItemMetrics(s.PreviewNumberFont).horizontalAdvance("0"); }
    double Width(const GraphItem& item, const QString& text) const
    {
        return 15 * graphtest::ItemMetrics(item).horizontalAdvance(text);
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const DrawnText& t : canvas.Texts())
            texts.push_back(t.Text);
        return texts;
    }

    ModelState s;
    RecordingCanvas canvas;
};

TEST_F(GraphBoxesTest, TheTitleBoxHoldsEachLineOfTheTitleAndNoMore)
{
    struct Row {
        const char* title;
        std::vector<QString> lines;
    };
    const Row rows[] = {
        {"Blood Concentration", {"Blood Concentration"}},
        {"Blood Concentration\nCase 1 and Case 2", {"Blood Concentration", "Case 1 and Case 2"}},
        {"A\r\nBlood Concentration\rC", {"A", "Blood Concentration", "C"}},
        {"Above an empty line\n\nBelow", {"Above an empty line", "", "Below"}},
    };
    GraphItem item = s.GraphTitle[1];
    const double th = TextHeight(item);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        item.Text[0] = QString::fromLatin1(r.title);
        const QSizeF size = DrawTitle(canvas, item);
        double widest = 0;
        for (const QString& line : r.lines)
            widest = std::max(widest, Width(item, line));
        EXPECT_NEAR(size.width(), widest, kTolerance);
        EXPECT_NEAR(size.height(), th * double(r.lines.size()), kTolerance);
        // Each line under the one before, centred on the widest; an empty line prints nothing
        // but keeps its place.
        std::vector<QString> printed;
        for (const DrawnText& t : canvas.Texts()) {
            if (t.Text.isEmpty())
                continue;
            printed.push_back(t.Text);
            const auto line = std::size_t(std::find(r.lines.begin(), r.lines.end(), t.Text) - r.lines.begin());
            ASSERT_LT(line, r.lines.size());
            EXPECT_NEAR(t.TopLeft.y(), th * double(line), kTolerance) << t.Text.toStdString();
            EXPECT_NEAR(t.TopLeft.x(), (widest - Width(item, t.Text)) / 2, kTolerance) << t.Text.toStdString();
            EXPECT_EQ(t.Unit, ScaleUnit::Twips);
            EXPECT_TRUE(t.Font.Font.bold());
        }
        std::vector<QString> shown;
        std::copy_if(r.lines.begin(), r.lines.end(), std::back_inserter(shown),
                     [](const QString& line) { return !line.isEmpty(); });
        EXPECT_EQ(printed, shown);
    }
}

TEST_F(GraphBoxesTest, LegendRowsGrowWithTheTallestMarkerOfTheirOwnAndEarlierCases)
{
    const double th = TextHeight(s.GraphLegend[0]);
    ASSERT_GT(th, 150);  // 9 points: taller than a marker of size 3 (150 twips)
    ASSERT_LT(th, 250);  // and shorter than one of size 5
    const GraphItem none;
    for (const qint16 second : {3, 5}) {
        SCOPED_TRACE(second);
        const GraphCases cases = {CaseOf(Series("PMSD001", 0, 0), none, none),
                                  CaseOf(Series("PMSD002", 0, second), none, none)};
        const std::optional<QSizeF> size = DrawLegend(canvas, s, 0, cases, 1, 0);
        ASSERT_TRUE(size.has_value());
        const double second_row = std::max(th, 50.0 * second);
        EXPECT_NEAR(size->height(), th + second_row, kTolerance);
        // Names centred in their rows on the text height; sample lines on the rows' middles.
        const DrawnText* name = canvas.FindText("PMSD002");
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->TopLeft.y(), th + (second_row - th) / 2, kTolerance);
        EXPECT_NEAR(name->TopLeft.x(), Margin() + 700, kTolerance);
        const std::vector<DrawnLine> samples = canvas.LinesIn(kRed);
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_EQ(samples[1].From, QPointF(0, th + second_row / 2));
        EXPECT_EQ(samples[1].To, QPointF(700, th + second_row / 2));
        // The marker of size `second` sits on the sample's middle, 15 twips a pixel.
        ASSERT_EQ(canvas.Circles().size(), 1u);
        EXPECT_EQ(canvas.Circles()[0].Centre, QPointF(350, th + second_row / 2));
        EXPECT_DOUBLE_EQ(canvas.Circles()[0].Radius, 15.0 * second);
        const double widest = std::max(Width(s.GraphLegend[0], "PMSD001"), Width(s.GraphLegend[0], "PMSD002"));
        EXPECT_NEAR(size->width(), Margin() + 700 + widest + Margin(), kTolerance);
    }
}

TEST_F(GraphBoxesTest, TheLegendListsShownSeriesAndOnlySeriesAInThePharmacodynamicsGraph)
{
    const GraphCases cases = {CaseOf(Series("PMSD001", 0), Series("PMSD001B", 0), Series("PMSD001C", 0)),
                              CaseOf(Series("PMSD002", 1), GraphItem{}, Series("PMSD002C", 1))};
    DrawLegend(canvas, s, 0, cases, 1, 0);
    EXPECT_EQ(Texts(), (std::vector<QString>{"PMSD001", "PMSD001B", "PMSD001C", "PMSD002", "PMSD002C"}));
    DrawLegend(canvas, s, 3, cases, 1, 0);
    EXPECT_EQ(Texts(), (std::vector<QString>{"PMSD001", "PMSD002"}));
}

// The pharmacodynamics graph of effects in measures that differ names each case's measure
// after its name, and the box is as wide as the longest of them; effects in one measure, or
// effect-site concentrations, are listed by name alone. Other kinds never name the effect.
TEST_F(GraphBoxesTest, TheLegendNamesEachCasesEffectUnitWhenTheUnitsDiffer)
{
    const auto effectCase = [](const char* name, const char* unit) {
        GraphCase c = CaseOf(Series(name, 0), GraphItem{}, GraphItem{});
        ModelState data = *c.Data;
        data.EffectUnitText = QString::fromLatin1(unit);
        return MakeGraphCase(std::move(data));
    };
    struct Row {
        const char* what;
        int kind;
        qint16 yChoice;
        GraphCases cases;
        std::vector<QString> names;
    };
    const Row rows[] = {
        {"% and bpm",
         3,
         0,
         {effectCase("PMSD001", "%"), effectCase("PMSD002", "bpm")},
         {"PMSD001 [%]", "PMSD002 [bpm]"}},
        {"bpm twice", 3, 0, {effectCase("PMSD001", "bpm"), effectCase("PMSD002", "bpm")}, {"PMSD001", "PMSD002"}},
        {"effect-site concentration",
         3,
         1,
         {effectCase("PMSD001", "%"), effectCase("PMSD002", "bpm")},
         {"PMSD001", "PMSD002"}},
        {"blood concentration",
         1,
         0,
         {effectCase("PMSD001", "%"), effectCase("PMSD002", "bpm")},
         {"PMSD001", "PMSD002"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s.PdGraphYChoice = r.yChoice;
        const std::optional<QSizeF> size = DrawLegend(canvas, s, r.kind, r.cases, 1, 0);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(Texts(), r.names);
        double widest = 0;
        for (const QString& name : r.names)
            widest = std::max(widest, Width(s.GraphLegend[std::size_t(r.kind)], name));
        EXPECT_NEAR(size->width(), Margin() + 700 + widest + Margin(), kTolerance);
    }
}

TEST_F(GraphBoxesTest, HiddenLegendsAndEmptyOnes)
{
    const GraphCases cases = {CaseOf(Series("PMSD001", 0), GraphItem{}, GraphItem{})};
    EXPECT_FALSE(DrawLegend(canvas, s, 2, cases, 1, 1).has_value());
    EXPECT_FALSE(DrawLegend(canvas, s, 0, cases, 0, 1).has_value());
    // Shown without a single shown series: no height, the margins and the sample's width.
    const std::optional<QSizeF> empty = DrawLegend(canvas, s, 0, {CaseOf(GraphItem{}, GraphItem{}, GraphItem{})}, 1, 0);
    ASSERT_TRUE(empty.has_value());
    EXPECT_DOUBLE_EQ(empty->height(), 0);
    EXPECT_NEAR(empty->width(), 2 * Margin() + 700, kTolerance);
}

TEST_F(GraphBoxesTest, AFrameRunsOnePixelInsideTheEdgesOnlyWhenFramedIsOne)
{
    const GraphCases cases = {CaseOf(Series("PMSD001", 3), GraphItem{}, GraphItem{})};
    for (const int framed : {0, 1, 2, -1}) {
        SCOPED_TRACE(framed);
        const QSizeF size = *DrawLegend(canvas, s, 1, cases, 1, framed);
        const std::vector<DrawnLine> frame = canvas.LinesIn(0);
        if (framed != 1) {
            EXPECT_TRUE(frame.empty());
            continue;
        }
        ASSERT_EQ(frame.size(), 4u);
        const double w = size.width() - 15;
        const double h = size.height() - 15;
        EXPECT_EQ(frame[0].From, QPointF(0, 0));
        EXPECT_EQ(frame[0].To, QPointF(0, h));
        EXPECT_EQ(frame[1].To, QPointF(w, h));
        EXPECT_EQ(frame[2].To, QPointF(w, 0));
        EXPECT_EQ(frame[3].To, QPointF(0, 0));
    }
}

TEST(NoteLinesOf, EachDataKindListsItsOwnLinesUnderEachSeries)
{
    struct Row {
        int kind, dataKind, series, route;
        std::vector<int> lines;
    };
    const Row rows[] = {
        {1, 0, 0, 0, {0, 1, 2}}, {1, 0, 1, 0, {3, 4, 5}}, {1, 0, 2, 0, {6, 7, 8}},  // Tmax, Cmax, AUC
        {0, 0, 0, 0, {}},        {4, 0, 1, 0, {}},                                  // only in kind 1
        {0, 1, 0, 0, {0, 1}},    {0, 1, 1, 0, {2, 3}},    {0, 1, 2, 0, {}},         // flux, lag
        {0, 2, 0, 0, {}},        {0, 2, 1, 0, {0, 1, 2}}, {0, 2, 2, 0, {}},         // the fitted release
        {1, 3, 0, 0, {0}},       {1, 3, 1, 0, {}},        {1, 3, 1, 2, {1}},        // dose or AUC, fit
        {4, 4, 0, 0, {0, 1, 2}}, {4, 4, 1, 0, {3, 4, 5}}, {4, 4, 2, 0, {}},        {3, 5, 0, 0, {}}, {0, 9, 0, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " data kind " << r.dataKind << " series " << r.series
                                          << " route " << r.route);
        EXPECT_EQ(NoteLinesOf(r.kind, r.dataKind, r.series, r.route), r.lines);
    }
}

TEST_F(GraphBoxesTest, TheNoteListsEachShownSeriesWithItsLines)
{
    // A simulation with drugs A and B in the blood-concentration graph, then a transdermal
    // pharmacokinetic data case whose fitted curve is shown but has no note line.
    ModelState simulation;
    simulation.SeriesStyleA[1] = Series("PMSD001", 0);
    simulation.SeriesStyleB[1] = Series("PMSD001B", 0);
    for (int i = 0; i < 9; ++i)
        simulation.GraphNote[1].Text[std::size_t(i)] = QStringLiteral("line %1").arg(i);
    simulation.GraphNote[1].Text[4].clear();  // a result not there yet: no row at all
    ModelState pk;
    pk.PkRoute = 0;
    pk.SeriesStyleA[1] = Series("PMSD002", 3);
    pk.SeriesStyleB[1] = Series("PMSD002B", 3);
    pk.GraphNote[1].Text[0] = QStringLiteral("AUC");
    pk.GraphNote[1].Text[1] = QStringLiteral("C = A exp(-at)");
    const GraphCases cases = {MakeGraphCase(simulation), MakeGraphCase(pk)};
    const std::optional<QSizeF> size = DrawNote(canvas, s, 1, cases, 1, 0);
    ASSERT_TRUE(size.has_value());
    const std::vector<QString> expected = {"PMSD001", "line 0", "line 1",  "line 2", "PMSD001B",
                                           "line 3",  "line 5", "PMSD002", "AUC",    "PMSD002B"};
    EXPECT_EQ(Texts(), expected);
    const double th = TextHeight(s.GraphNote[1]);
    EXPECT_NEAR(size->height(), expected.size() * th, 1e-6);
    for (std::size_t i = 0; i < canvas.Texts().size(); ++i)
        EXPECT_EQ(canvas.Texts()[i].TopLeft, QPointF(Margin(), i * th));
    // The kinds without a note box.
    EXPECT_FALSE(DrawNote(canvas, s, 2, cases, 1, 0).has_value());
    EXPECT_FALSE(DrawNote(canvas, s, 3, cases, 1, 0).has_value());
    EXPECT_FALSE(DrawNote(canvas, s, 1, cases, 0, 0).has_value());
}

}  // namespace
