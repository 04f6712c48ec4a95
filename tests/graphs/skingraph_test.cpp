// The skin profile graph (graph kind 2) on a recording canvas: the layers of each layout code,
// the floor and walls, the projection of time, depth and concentration, the numbers, and the
// profiles cut where they leave the time or concentration range.
#include "skingraph.h"

#include "colorcode.h"
#include "graphs_fixture.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTolerance = 1e-6;
constexpr qint32 kLayerAxis = 0x00AA00;
constexpr qint32 kTimeAxis = 0x0000AA;
constexpr qint32 kConcAxis = 0xAA0000;
constexpr qint32 kSkinOverTime = 0x111111;
constexpr qint32 kSkinProfile = 0x222222;
constexpr qint32 kViableOverTime = 0x333333;
constexpr qint32 kViableProfile = 0x444444;

TEST(SkinGraphLayersOf, TheLayersOfEachLayoutCode)
{
    struct Row {
        int code;
        std::vector<std::array<int, 3>> layers;  // profile, caption, style
    };
    const Row rows[] = {
        {0, {{1, 1, 1}, {2, 2, 2}}},
        {1, {{1, 1, 1}}},
        {2, {{2, 2, 2}}},
        {3, {{1, 3, 2}}},
        {4, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {6, {{0, 0, 0}}},
        {9, {{0, 0, 0}, {1, 3, 2}}},
        {12, {}},
        {-1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const SkinGraphLayers shown = SkinGraphLayersOf(r.code);
        ASSERT_EQ(shown.Count, int(r.layers.size()));
        for (std::size_t i = 0; i < r.layers.size(); ++i) {
            EXPECT_EQ(shown.Layers[i].Profile, r.layers[i][0]);
            EXPECT_EQ(shown.Layers[i].Caption, r.layers[i][1]);
            EXPECT_EQ(shown.Layers[i].Style, r.layers[i][2]);
        }
    }
    // Pairs of codes that draw the same graph.
    for (const auto& [a, b] : {std::pair{1, 7}, {2, 8}, {3, 11}, {6, 10}, {0, 5}}) {
        const SkinGraphLayers x = SkinGraphLayersOf(a), y = SkinGraphLayersOf(b);
        ASSERT_EQ(x.Count, y.Count);
        for (int i = 0; i < x.Count; ++i)
            EXPECT_EQ(x.Layers[std::size_t(i)].Caption, y.Layers[std::size_t(i)].Caption);
    }
}

// The corners of the picture found from the lines drawn in the axes' own colours.
struct Corners {
    double l, r, mx, b, b2, bk, t, ts;
};

class SkinGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = graphtest::DefaultState();
        s.SkinConcUnit = 2;  // mcg/mL: display factor 1
        GraphItem& x = s.GraphXAxis[2];
        x.AxisMin = 0;
        x.AxisMax = 2;
        x.Divisions = 2;
        x.NumberStyle = 1;
        x.Decimals = 1;
        x.LineColor = kTimeAxis;
        GraphItem& y = s.GraphYAxis[2];
        y.AxisMin = 0;
        y.AxisMax = 100;
        y.Divisions = 4;
        y.NumberStyle = 0;
        y.LineColor = kConcAxis;
        s.LayerAxis.LineColor = kLayerAxis;
        s.SkinLineStyle[1].LineColor = kSkinOverTime;
        s.SkinLineStyle[1].LineColor2 = kSkinProfile;
        s.SkinLineStyle[2].LineColor = kViableOverTime;
        s.SkinLineStyle[2].LineColor2 = kViableProfile;
        // Two layers of two node intervals over three output times.
        s.SkinProfileLayout = 0;
        s.ProfileDrugChoice = 0;
        s.MeshCount = 2;
        s.LastTimeIndex = 2;
        s.TimePoints = {0, 1, 2};
        s.SkinProfileA.Resize(5, 3);
        s.ViableProfileA.Resize(5, 3);
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t i = 0; i <= 2; ++i) {
                s.SkinProfileA(i, j) = 100 - 30.0 * i;
                s.ViableProfileA(i, j) = 20 - 10.0 * i;
            }
    }
    Corners Draw()
    {
        DrawSkinProfileGraph(canvas, s);
        Corners c{};
        const std::vector<DrawnLine> layer = canvas.LinesIn(kLayerAxis);
        const std::vector<DrawnLine> conc = canvas.LinesIn(kConcAxis);
        const std::vector<DrawnLine> grid = canvas.LinesIn(kButtonShadowColor);
        EXPECT_EQ(layer.size(), 1u);
        EXPECT_EQ(conc.size(), 2u);
        if (layer.empty() || conc.size() < 2 || grid.empty())
            return c;
        c.r = layer[0].From.x();
        c.b2 = layer[0].From.y();
        c.mx = layer[0].To.x();
        c.b = layer[0].To.y();
        c.l = conc[0].From.x();
        c.ts = conc[0].To.y();
        c.bk = grid[0].From.y();
        c.t = grid[0].To.y();
        return c;
    }
    // The picture of (time, depth position, concentration) by the corners: time runs from the
    // back corner towards the right one, depth towards the left one, concentration upwards
    // from the floor by (B2 - Ts) over the axis' range.
    static QPointF Project(const Corners& c, double time, double depth, double conc, double n)
    {
        const double u = time / 2;   // XMin 0, XMax 2
        const double w = depth / n;  // N node intervals
        const double floorX = c.mx + u * (c.r - c.mx) - w * (c.mx - c.l);
        const double floorY = c.bk + u * (c.b2 - c.bk) + w * (c.b2 - c.bk);
        return {floorX, floorY - conc / 100 * (c.b2 - c.ts)};
    }
    static void ExpectPoint(QPointF actual, QPointF expected)
    {
        EXPECT_NEAR(actual.x(), expected.x(), kTolerance);
        EXPECT_NEAR(actual.y(), expected.y(), kTolerance);
    }

    ModelState s;
    RecordingCanvas canvas{QSizeF(600, 420)};
};

TEST_F(SkinGraphTest, FloorWallsAndAxesStandOnTheRhombus)
{
    const Corners c = Draw();
    // The floor's four corners: back above front, left and right halfway between.
    EXPECT_NEAR(c.mx, (c.l + c.r) / 2, kTolerance);
    EXPECT_NEAR(c.b - c.b2, c.b2 - c.bk, kTolerance);
    EXPECT_NEAR(c.ts - c.t, c.b2 - c.bk, kTolerance);
    // The time axis runs along the floor edge at the greatest depth, from left to front.
    const std::vector<DrawnLine> time = canvas.LinesIn(kTimeAxis);
    ASSERT_EQ(time.size(), 1u + 3u);  // the axis and a tick per division
    ExpectPoint(time[0].From, {c.l, c.b2});
    ExpectPoint(time[0].To, {c.mx, c.b});
    // Ticks point 5 pixels left, parallel to the depth axis.
    ExpectPoint(time[2].From, {(c.l + c.mx) / 2, (c.b2 + c.b) / 2});
    EXPECT_NEAR(time[2].To.x() - time[2].From.x(), -5, kTolerance);
    EXPECT_NEAR((time[2].To.y() - time[2].From.y()) / 5, (c.b - c.b2) / (c.r - c.mx), kTolerance);
    // One grid level per concentration division on both back walls, and the back edge.
    EXPECT_EQ(canvas.LinesIn(kButtonShadowColor).size(), 1u + 2u * 5u);
    for (const char* number : {"0.0", "1.0", "2.0"})
        EXPECT_NE(canvas.FindText(number), nullptr) << number;
    for (const char* caption : {"S.C.", "V.S.", "Time [h]", "Drug Concentration"})
        EXPECT_NE(canvas.FindText(caption), nullptr) << caption;
    EXPECT_TRUE(canvas.FindText("Drug Concentration")->Font.Vertical);
}

TEST_F(SkinGraphTest, ConcentrationNumbersAreRightAlignedToTheMaximumsWidth)
{
    Draw();
    // "100" is the template: shorter numbers are filled on the left with blanks.
    const char* numbers[] = {"  0", " 25", " 50", " 75", "100"};
    double x = -1;
    for (const char* number : numbers) {
        const DrawnText* text = canvas.FindText(number);
        ASSERT_NE(text, nullptr) << number;
        if (x < 0)
            x = text->TopLeft.x();
        EXPECT_DOUBLE_EQ(text->TopLeft.x(), x);
    }
    // A minimum above 0 stands on the floor.
    s.GraphYAxis[2].AxisMin = 20;
    Draw();
    EXPECT_NE(canvas.FindText(" 20"), nullptr);
    EXPECT_NE(canvas.FindText(" 40"), nullptr);
}

TEST_F(SkinGraphTest, TheProjectionPutsTheRangesOnTheCornersOfTheBox)
{
    const Corners c = Draw();
    const std::vector<DrawnLine> skin = canvas.LinesIn(kSkinProfile);
    const std::vector<DrawnLine> viable = canvas.LinesIn(kViableProfile);
    // Three output times, two node intervals per layer.
    ASSERT_EQ(skin.size(), 6u);
    ASSERT_EQ(viable.size(), 6u);
    // The earliest profile starts at depth 0 at the maximum: the top of the back edge.
    ExpectPoint(skin[0].From, {c.mx, c.t});
    ExpectPoint(skin[0].To, Project(c, 0, 1, 70, 4));
    // The viable skin follows at depth positions 2..4; its last node at the latest time lies
    // at the front corner, 0 over the floor.
    ExpectPoint(viable[0].From, Project(c, 0, 2, 20, 4));
    ExpectPoint(viable[5].To, Project(c, 2, 4, 0, 4));
    ExpectPoint(viable[5].To, {c.mx, c.b});
    // Lines over time: each node of each layer, both nodes of the border between the layers.
    EXPECT_EQ(canvas.LinesIn(kSkinOverTime).size(), 3u * 2u);
    EXPECT_EQ(canvas.LinesIn(kViableOverTime).size(), 3u * 2u);
    ExpectPoint(canvas.LinesIn(kSkinOverTime)[0].To, Project(c, 1, 0, 100, 4));
}

TEST_F(SkinGraphTest, SegmentsLeavingTheRangesAreCutWhereTheyCrossThem)
{
    // A skin profile above the maximum in its middle node at time 1, and an axis ending at 1.5 h.
    s.SkinProfileA(1, 1) = 150;
    s.GraphXAxis[2].AxisMax = 1.5;
    const Corners c = Draw();
    const auto project = [&](double t, double depth, double conc) {
        // Time now runs 0..1.5 h across the floor.
        return Project(c, t * 2 / 1.5, depth, conc, 4);
    };
    // The time-2 profile lies beyond the axis: two profiles of each layer remain. The one at
    // time 1 rises from 100 towards 150 and is cut where it reaches 100, right at its start;
    // it comes back down from 150 to 40 and is drawn from where it passes 100.
    const std::vector<DrawnLine> skin = canvas.LinesIn(kSkinProfile);
    ASSERT_EQ(skin.size(), 4u);
    ExpectPoint(skin[2].From, project(1, 0, 100));
    ExpectPoint(skin[2].To, project(1, 0, 100));
    ExpectPoint(skin[3].From, project(1, 1 + 50.0 / 110, 100));
    ExpectPoint(skin[3].To, project(1, 2, 40));
    // Lines over time end at the axis' 1.5 h, half way to the time-2 values.
    const std::vector<DrawnLine> overTime = canvas.LinesIn(kViableOverTime);
    ASSERT_EQ(overTime.size(), 3u * 2u);
    ExpectPoint(overTime[1].To, project(1.5, 2, 20));
    // Nothing of a profile lies above the top level or beyond the latest time shown.
    for (const qint32 colour : {kSkinProfile, kSkinOverTime, kViableProfile, kViableOverTime})
        for (const DrawnLine& l : canvas.LinesIn(colour))
            for (const QPointF& p : {l.From, l.To}) {
                EXPECT_GE(p.y(), c.t - kTolerance);
                EXPECT_LE(p.x(), c.r + kTolerance);
            }
}

TEST_F(SkinGraphTest, OneOutputTimeDrawsOneProfilePerLayerAndNoLineOverTime)
{
    s.LastTimeIndex = 0;
    Draw();
    EXPECT_EQ(canvas.LinesIn(kSkinProfile).size(), 2u);
    EXPECT_EQ(canvas.LinesIn(kViableProfile).size(), 2u);
    EXPECT_TRUE(canvas.LinesIn(kSkinOverTime).empty());
    // A layer style of no width draws nothing of that kind.
    s.LastTimeIndex = 2;
    s.SkinLineStyle[2].LineWidth2 = 0;
    Draw();
    EXPECT_TRUE(canvas.LinesIn(kViableProfile).empty());
    EXPECT_FALSE(canvas.LinesIn(kViableOverTime).empty());
}

TEST_F(SkinGraphTest, EmptyScalesDrawTheFrameWithoutACoordinateThatIsNotFinite)
{
    struct Row {
        const char* what;
        double xMin, xMax;
        int yDivisions, layout, mesh;
        bool lines;
    };
    const Row rows[] = {
        {"normal", 0, 2, 4, 0, 2, true},
        {"time maximum 0 is 1", 0, 0, 4, 0, 2, true},
        {"empty time range", 0.5, 0.5, 4, 0, 2, false},
        {"minimum above the maximum", 3, 2, 4, 0, 2, false},
        {"no concentration divisions", 0, 2, 0, 0, 2, true},
        {"unknown layout", 0, 2, 4, 99, 2, false},
        {"no mesh", 0, 2, 4, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        s.GraphXAxis[2].AxisMin = r.xMin;
        s.GraphXAxis[2].AxisMax = r.xMax;
        s.GraphYAxis[2].Divisions = qint16(r.yDivisions);
        s.SkinProfileLayout = qint16(r.layout);
        s.MeshCount = qint16(r.mesh);
        DrawSkinProfileGraph(canvas, s);
        EXPECT_EQ(canvas.LinesIn(kSkinOverTime).empty(), !r.lines);
        EXPECT_EQ(canvas.LinesIn(kLayerAxis).size(), 1u);
        for (const DrawnLine& l : canvas.Lines())
            EXPECT_TRUE(std::isfinite(l.From.x()) && std::isfinite(l.From.y()) && std::isfinite(l.To.x())
                        && std::isfinite(l.To.y()));
        for (const DrawnText& t : canvas.Texts())
            EXPECT_TRUE(std::isfinite(t.TopLeft.x()) && std::isfinite(t.TopLeft.y()));
    }
}

TEST_F(SkinGraphTest, AMetaboliteHasNoFormulationLayerToDraw)
{
    // Drug B beside a matrix (layout 4): the formulation layer lies on the floor at 0.
    s.SkinProfileLayout = 4;
    s.ProfileDrugChoice = 1;
    s.SkinProfileB = s.SkinProfileA;
    s.ViableProfileB = s.ViableProfileA;
    s.SkinLineStyle[0].LineColor2 = 0x555555;
    const Corners c = Draw();
    const std::vector<DrawnLine> formulation = canvas.LinesIn(0x555555);
    ASSERT_EQ(formulation.size(), 6u);
    EXPECT_NEAR(formulation[0].From.y(), Project(c, 0, 0, 0, 6).y(), kTolerance);
    // With the floor above 0 it is left out.
    s.GraphYAxis[2].AxisMin = 10;
    Draw();
    EXPECT_TRUE(canvas.LinesIn(0x555555).empty());
}

}  // namespace
