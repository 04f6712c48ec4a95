// The skin distribution preview: layout codes, the scale maximum of each layout, and the
// oblique projection of the depth profiles drawn on a recording canvas.
#include "skinprofile.h"

#include "graphvalues.h"

#include "graphs_fixture.h"
#include "preview.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr qint32 kMagenta = 0xFF00FF;
constexpr double kTolerance = 1e-6;

TEST(SkinProfileLayoutOf, TwelveCodesByModelTypeAndLayerChoice)
{
    struct Row {
        int modelType, choice, code;
        std::vector<const char*> captions;
        std::vector<qint32> colours;
    };
    const Row rows[] = {
        {0, 0, 0, {"S.C.", "V.S."}, {kPreviewBlue, kPreviewRed}},
        {0, 1, 1, {"S.C."}, {kPreviewBlue}},
        {6, 2, 2, {"V.S."}, {kPreviewRed}},
        {1, 0, 3, {"Skin"}, {kPreviewRed}},
        {7, 2, 3, {"Skin"}, {kPreviewRed}},
        {2, 0, 4, {"TTS", "S.C.", "V.S."}, {kMagenta, kPreviewBlue, kPreviewRed}},
        {4, 1, 5, {"S.C.", "V.S."}, {kPreviewBlue, kPreviewRed}},
        {2, 2, 6, {"TTS"}, {kMagenta}},
        {4, 3, 7, {"S.C."}, {kPreviewBlue}},
        {2, 4, 8, {"V.S."}, {kPreviewRed}},
        {3, 0, 9, {"TTS", "Skin"}, {kMagenta, kPreviewRed}},
        {5, 1, 10, {"TTS"}, {kMagenta}},
        {3, 2, 11, {"Skin"}, {kPreviewRed}},
        // A choice the list does not offer, or none, shows all the model's layers.
        {6, -1, 0, {"S.C.", "V.S."}, {kPreviewBlue, kPreviewRed}},
        {4, 7, 4, {"TTS", "S.C.", "V.S."}, {kMagenta, kPreviewBlue, kPreviewRed}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "model " << r.modelType << " choice " << r.choice);
        const SkinProfileLayout layout = SkinProfileLayoutOf(r.modelType, r.choice);
        EXPECT_EQ(layout.Code, r.code);
        ASSERT_EQ(layout.LayerCount, int(r.captions.size()));
        for (std::size_t i = 0; i < r.captions.size(); ++i) {
            EXPECT_EQ(layout.Layers[i].Caption, r.captions[i]);
            EXPECT_EQ(layout.Layers[i].Color, r.colours[i]);
        }
    }
    // Which profile each layer draws: the viable skin alone takes the viable profile.
    EXPECT_EQ(SkinProfileLayoutOf(0, 2).Layers[0].Profile, SkinProfile::Viable);
    EXPECT_EQ(SkinProfileLayoutOf(3, 1).Layers[0].Profile, SkinProfile::Formulation);
    EXPECT_EQ(SkinProfileLayoutOf(3, 0).Layers[1].Profile, SkinProfile::FirstSkin);
}

TEST(SkinProfileScaleMax, TheLargerOfTheLayersShownExceptTheViableSkinBesideAMatrix)
{
    // Maxima: formulation 2, first skin layer 3, viable skin 5.
    const double expected[12] = {5, 3, 5, 3, 3, 5, 2, 3, 5, 3, 2, 3};
    for (int code = 0; code < 12; ++code)
        EXPECT_EQ(SkinProfileScaleMax(code, 2, 3, 5), expected[code]) << code;
    EXPECT_EQ(SkinProfileScaleMax(4, 7, 3, 5), 7);
}

class SkinPreview : public ::testing::Test {
protected:
    ModelState s = graphtest::DefaultState();
    RecordingCanvas canvas{QSizeF(480, 320)};
    graphtest::FontMeasures m = graphtest::MeasuresOf(s);
    // The frame of a 480 x 320 picture.
    double left = 2 * m.w0 + 2 * m.hR + m.wE;
    double right = 480 - m.w0;
    double mid = (left + right) / 2;
    double bottom = 320 - 2 * m.hN - m.w0;
    double b2 = bottom - 4 * m.hN;
    double top = m.hN;
    double t2 = top + 4 * m.hN;
    double b3 = b2 - 4 * m.hN;

    // A case of `times` + 1 output times and `mesh` node intervals whose every profile holds
    // `value(node, time)`.
    void SetProfiles(int mesh, int times, double (*value)(int, int))
    {
        s.MeshCount = qint16(mesh);
        s.LastTimeIndex = qint16(times);
        for (Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB,
                                   &s.ViableProfileB, &s.SkinProfileC, &s.ViableProfileC}) {
            p->Resize(std::size_t(mesh) + 3, std::size_t(times) + 1);
            for (int i = 0; i <= mesh; ++i)
                for (int j = 0; j <= times; ++j)
                    (*p)(std::size_t(i), std::size_t(j)) = value(i, j);
        }
    }

    // Depth position p (in node intervals of all layers) and output time j of a point that lies
    // on the plane through (mid, front), (left, back) and (right, back): the floor when front
    // is b3 and back b2, the top level when front is top and back t2.
    QPointF PlaneGrid(QPointF point, double front, double back, int positions, int times) const
    {
        const double across = (point.x() - mid) / (mid - left);
        const double down = (point.y() - front) / (back - front);
        return QPointF((down - across) / 2 * positions, (down + across) / 2 * times);
    }

    // Every end of every line in `color` lies on that plane, on a node and an output time.
    void ExpectOnPlane(qint32 color, double front, double back, int positions, int times) const
    {
        const std::vector<DrawnLine> lines = canvas.LinesIn(color);
        ASSERT_FALSE(lines.empty());
        for (const DrawnLine& line : lines) {
            for (QPointF end : {line.From, line.To}) {
                const QPointF grid = PlaneGrid(end, front, back, positions, times);
                EXPECT_NEAR(grid.x(), std::round(grid.x()), 1e-6) << end.x() << "," << end.y();
                EXPECT_NEAR(grid.y(), std::round(grid.y()), 1e-6) << end.x() << "," << end.y();
                EXPECT_GE(grid.x(), -1e-6);
                EXPECT_LE(grid.x(), positions + 1e-6);
                EXPECT_GE(grid.y(), -1e-6);
                EXPECT_LE(grid.y(), times + 1e-6);
            }
        }
    }
};

TEST_F(SkinPreview, FrameNumbersAndCaptionsOfOneLayer)
{
    s.ModelChoice.ModelType = 1;
    s.Schedule.CalcLength = 48;
    SetProfiles(2, 2, [](int node, int time) { return node == 0 && time == 0 ? 4.0 : 1.0; });
    s.ResultMaxima.SkinConcA = 4;
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    EXPECT_EQ(s.SkinProfileLayout, 3);
    EXPECT_EQ(canvas.Clears(), 1);

    // The concentration scale: six numbers from 0 to the maximum, left of the frame.
    const char* numbers[] = {"0.00E+00", "8.00E-01", "1.60E+00", "2.40E+00", "3.20E+00", "4.00E+00"};
    const double g = (b2 - t2) / 10;
    for (int i = 0; i < 6; ++i) {
        const DrawnText* number = canvas.FindText(numbers[i]);
        ASSERT_NE(number, nullptr) << numbers[i];
        EXPECT_NEAR(number->TopLeft.x(), left - m.w0 - m.wE, kTolerance);
        EXPECT_NEAR(number->TopLeft.y() + m.hN / 2, b2 - 2 * i * g, kTolerance);
    }
    const DrawnText* start = canvas.FindText("0.0");
    const DrawnText* end = canvas.FindText("48.0");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(start->TopLeft.x(), left, kTolerance);
    EXPECT_NEAR(end->TopLeft.x() + end->Width, mid, kTolerance);
    EXPECT_NEAR(end->TopLeft.y(), bottom + m.w0, kTolerance);
    const DrawnText* time = canvas.FindText("Time [h]");
    ASSERT_NE(time, nullptr);
    EXPECT_NEAR(time->TopLeft.x() + time->Width, (left + mid) / 2, kTolerance);
    const DrawnText* layer = canvas.FindText("Skin");
    ASSERT_NE(layer, nullptr);
    EXPECT_NEAR(layer->TopLeft.x(), (right + mid) / 2, kTolerance);
    EXPECT_NEAR(layer->TopLeft.y(), bottom + m.hL / 2, kTolerance);
    const DrawnText* caption = canvas.FindText("Drug Concentration [mcg/mL]");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->Font.Vertical);
    EXPECT_NEAR(caption->TopLeft.y() - caption->Width / 2, (b2 + t2) / 2, kTolerance);
    // Every text stays inside the picture.
    for (const DrawnText& t : canvas.Texts()) {
        const double x2 = t.TopLeft.x() + (t.Font.Vertical ? t.Height : t.Width);
        const double y1 = t.TopLeft.y() - (t.Font.Vertical ? t.Width : 0);
        const double y2 = t.Font.Vertical ? t.TopLeft.y() : t.TopLeft.y() + t.Height;
        EXPECT_GE(t.TopLeft.x(), 0) << t.Text.toStdString();
        EXPECT_LE(x2, 480) << t.Text.toStdString();
        EXPECT_GE(y1, 0) << t.Text.toStdString();
        EXPECT_LE(y2, 320) << t.Text.toStdString();
    }
}

TEST_F(SkinPreview, TheMaximumAtTheSurfaceAtTimeZeroTouchesTheTopCorner)
{
    s.ModelChoice.ModelType = 1;
    SetProfiles(2, 2, [](int node, int time) { return node == 0 && time == 0 ? 4.0 : 0.0; });
    s.ResultMaxima.SkinConcA = 4;
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    const std::vector<DrawnLine> red = canvas.LinesIn(kPreviewRed);
    ASSERT_EQ(red.size(), 3u * 2 + 3u * 2);  // depth lines (N + 1) x M, time courses (M + 1) x N
    // The first depth line starts at depth 0, time 0, at the maximum: the top front corner.
    EXPECT_NEAR(red.front().From.x(), mid, kTolerance);
    EXPECT_NEAR(red.front().From.y(), top, kTolerance);
    // The last time course ends at full depth, last time, at zero: the floor's near corner.
    EXPECT_NEAR(red.back().To.x(), mid, kTolerance);
    EXPECT_NEAR(red.back().To.y(), bottom, kTolerance);
}

TEST_F(SkinPreview, DrugBWithTheMatrixAloneLiesOnTheFloorOfAUnitScale)
{
    s.ModelChoice.ModelType = 2;
    s.ProfileLayerChoice = 2;
    s.ProfileDrugChoice = 1;
    SetProfiles(3, 4, [](int node, int time) { return 1.0 + node + time; });
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    EXPECT_EQ(s.SkinProfileLayout, 6);
    EXPECT_NE(canvas.FindText("1.00E+00"), nullptr);
    EXPECT_EQ(canvas.LinesIn(kMagenta).size(), 5u * 3 + 4u * 4);
    ExpectOnPlane(kMagenta, b3, b2, 3, 4);
}

TEST_F(SkinPreview, WithoutResultsEveryLineLiesOnTheTopLevel)
{
    s.ModelChoice.ModelType = 0;
    SetProfiles(2, 3, [](int, int) { return 0.0; });
    s.ResultMaxima = {};
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    for (const DrawnText& t : canvas.Texts()) {
        if (t.Text.contains(QLatin1Char('E'))) {
            EXPECT_EQ(t.Text, "0.00E+00");
        }
    }
    ExpectOnPlane(kPreviewBlue, top, t2, 4, 3);
    ExpectOnPlane(kPreviewRed, top, t2, 4, 3);
}

TEST_F(SkinPreview, ThreeLayersShareTheDepthAxisAndTheViableSkinMayRiseAboveTheScale)
{
    s.ModelChoice.ModelType = 4;
    s.ProfileLayerChoice = 0;
    SetProfiles(2, 1, [](int, int) { return 1.0; });
    s.ViableProfileA(0, 0) = 9;  // far above the matrix and stratum corneum maxima
    s.ResultMaxima.FormulationConcA = 2;
    s.ResultMaxima.SkinConcA = 1;
    s.ResultMaxima.ViableConcA = 9;
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    EXPECT_EQ(s.SkinProfileLayout, 4);
    EXPECT_NE(canvas.FindText("2.00E+00"), nullptr);  // the scale ends at the matrix maximum
    EXPECT_EQ(canvas.FindText("9.00E+00"), nullptr);
    for (qint32 colour : {kMagenta, kPreviewBlue, kPreviewRed})
        EXPECT_EQ(canvas.LinesIn(colour).size(), 2u * 2 + 3u * 1) << colour;
    double highest = 1e9;
    for (const DrawnLine& line : canvas.LinesIn(kPreviewRed))
        highest = std::min({highest, line.From.y(), line.To.y()});
    EXPECT_LT(highest, top);
    // Captions outermost first, one below the other towards the front.
    const DrawnText* tts = canvas.FindText("TTS");
    const DrawnText* sc = canvas.FindText("S.C.");
    const DrawnText* vs = canvas.FindText("V.S.");
    ASSERT_TRUE(tts && sc && vs);
    EXPECT_NEAR(tts->TopLeft.x(), (5 * right + mid) / 6, kTolerance);
    EXPECT_NEAR(sc->TopLeft.x(), (right + mid) / 2, kTolerance);
    EXPECT_NEAR(vs->TopLeft.y(), (b2 + 5 * bottom) / 6 + m.hL, kTolerance);
}

TEST_F(SkinPreview, OneOutputTimeDrawsTheDepthProfilesOnly)
{
    s.ModelChoice.ModelType = 1;
    SetProfiles(4, 0, [](int node, int) { return 4.0 - node; });
    s.ResultMaxima.SkinConcA = 4;
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    EXPECT_EQ(canvas.LinesIn(kPreviewRed).size(), 4u);
}

TEST_F(SkinPreview, ALongRunDrawsAboutOneOutputTimeAPixelFromFirstToLast)
{
    s.ModelChoice.ModelType = 1;
    const int times = 6000;  // far more output times than the time axis has pixels
    SetProfiles(2, times, [](int, int time) { return 1.0 + (time % 2); });
    s.ResultMaxima.SkinConcA = 2;
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    const double pixels = mid - left;  // length of the time axis in x
    const std::vector<DrawnLine> red = canvas.LinesIn(kPreviewRed);
    // Depth lines of the drawn times (2 each) and time courses between them (3 each).
    // Drawn times lie a whole number of output times apart, at most a pixel, so at least one a
    // pixel and fewer than one per pixel less one output time (the last drawn besides).
    const double drawn = (double(red.size()) + 3) / 5;
    const double dt = pixels / times;
    EXPECT_LE(drawn, pixels / (1 - dt) + 2);
    EXPECT_GE(drawn, pixels);
    // The time courses still reach the last output time (value 1 of 2) at full depth.
    EXPECT_NEAR(red.back().To.x(), mid, kTolerance);
    EXPECT_NEAR(red.back().To.y(), top + 8 * m.hN + (b2 - t2) / 2, kTolerance);
}

TEST_F(SkinPreview, ProfilesShorterThanTheCaseDrawWhatTheyHold)
{
    s.ModelChoice.ModelType = 1;
    SetProfiles(2, 2, [](int, int) { return 1.0; });
    s.LastTimeIndex = 30;  // more times than the profiles hold
    s.ResultMaxima.SkinConcA = 1;
    WorkOutGraphValues(s);  // as reading the results or choosing the layers does
    DrawSkinProfilePreview(canvas, s);
    for (const DrawnLine& line : canvas.LinesIn(kPreviewRed)) {
        EXPECT_TRUE(std::isfinite(line.From.y()));
        EXPECT_TRUE(std::isfinite(line.To.y()));
    }
    EXPECT_EQ(canvas.LinesIn(kPreviewRed).size(), 3u * 2 + 3u * 2);
}

}  // namespace
