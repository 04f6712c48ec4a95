// The previews on the main window's pictures after a real engine run: each picture holds a
// drawing of its size whose curves lie inside their frame. The pictures are saved as PNG
// files (into PERMSIM_SHOT_DIR when set) to be looked at.
#include "PreviewPictures.h"
#include "graphs_fixture.h"
#include "pictureframe.h"
#include "recordingcanvas.h"
#include "shotfolder.h"

#include "EngineLibrary.h"
#include "FrameWidgets.h"
#include "frmSPACE.h"
#include "modSPACE.h"
#include "modSTART.h"

#include "casememo.h"
#include "colorcode.h"
#include "graphstate.h"
#include "graphvalues.h"
#include "modelfile.h"
#include "modelstate.h"

#include "../app/FrameFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

int32_t IgnoreProgress(int32_t) { return 0; }
int32_t IgnoreStep(double) { return 0; }

// A two-layer skin under a drug-dissolved matrix, with both metabolites and an effect
// compartment, run by the engine for 48 hours and read back with its results.
ModelState SimulatedCase()
{
    ModelState s = Model();
    EXPECT_TRUE(InitializeApplication(s));
    s.ModelChoice.Formulation = 1;
    s.ModelChoice.SkinLayers = 0;
    s.ModelChoice.ModelType = 2;
    s.ModelChoice.Metabolism = 1;
    s.MetabolismParams.Kinetics = 1;  // first order
    s.MetabolismParams.RateAB = 2e-4;
    s.MetabolismParams.RateBC = 1e-4;
    s.MetabolismParams.HasDrugC = 1;
    s.ModelChoice.Pharmacodynamics = 1;
    s.PdParams.PkPdModel = 1;
    s.PdParams.K1e = 1e-4;
    s.PdParams.Ke0 = 2e-4;
    s.PdParams.EC50 = 0.002;
    s.LastTimeIndex = qint16(std::trunc(s.Schedule.CalcLength * 3600 / s.OutputInterval));
    const FileResult written = WriteModelFile(s, s.TempModelFile, false);
    EXPECT_TRUE(written.ok) << written.message.toStdString();
    int32_t result = -1;
    QString message;
    EXPECT_TRUE(EngineLibrary::Calc(IgnoreProgress, IgnoreStep, result, message)) << message.toStdString();
    EXPECT_EQ(result, 0);
    qint16 dataType = 0;
    const FileResult read = ReadModelFile(s, s.TempModelFile, dataType, false);
    EXPECT_TRUE(read.ok) << read.message.toStdString();
    return s;
}

// The area that holds every pixel of `colour` in the picture's drawing.
QRect PixelsOf(const QImage& image, const QColor& colour)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

class PreviewPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = SetUpMainWindow();
        form->resize(1000, 700);
        LayoutMainWindow();
        static const ModelState simulated = SimulatedCase();
        Model() = simulated;
        ASSERT_GT(Model().LastTimeIndex, 10);
    }

    PictureBox* Picture(int index) const
    {
        return form->Control<PictureBox>(frmSPACE::ElementName(QStringLiteral("picG"), index));
    }

    // Checks the drawing of picG(index) against the geometry drawn and saves it.
    void ExpectInsideFrame(int index, const PreviewPlotRecord& plot, std::initializer_list<QColor> curves,
                           const QString& file)
    {
        const QImage image = Picture(index)->Picture();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.deviceIndependentSize().toSize(), Picture(index)->contentsRect().size());
        const QRect frame = QRectF(QPointF(plot.Left, plot.Top), QPointF(plot.Right, plot.Bottom))
                                .toAlignedRect()
                                .adjusted(-2, -2, 2, 2);
        for (const QColor& colour : curves) {
            const QRect drawn = PixelsOf(image, colour);
            SCOPED_TRACE(colour.name().toStdString());
            EXPECT_FALSE(drawn.isEmpty());
            EXPECT_TRUE(frame.contains(drawn))
                << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        }
        // A result page with the picture and its tools, as the user sees it; the tools of the
        // data pages belong to the data type shown, so there the picture alone.
        QWidget* shown = index <= 3 ? Picture(index)->parentWidget() : Picture(index);
        EXPECT_TRUE(shown->grab().save(QDir(ShotFolder()).filePath(file)));
    }

    std::unique_ptr<frmSPACE> form;
};

TEST_F(PreviewPictures, AmountOfDrugsABAndC)
{
    DrawAmountPreview();
    const ModelState& s = Model();
    EXPECT_EQ(s.ResultMaxima.Amount,
              std::max({s.ResultMaxima.AmountA, s.ResultMaxima.AmountB, s.ResultMaxima.AmountC}));
    ExpectInsideFrame(0, GraphRun().PreviewPlot, {Qt::red, Qt::blue, QColor(0, 128, 0)}, "preview_amount.png");
}

TEST_F(PreviewPictures, BloodConcentrationLinearAndLogarithmic)
{
    DrawBloodConcPreview();
    ExpectInsideFrame(1, GraphRun().PreviewPlot, {Qt::red, Qt::blue, QColor(0, 128, 0)}, "preview_blood.png");

    // The same curve of drug A on a logarithmic axis from its smallest positive value.
    const ModelState& s = Model();
    double smallest = s.ResultMaxima.BloodConcA;
    for (double c : s.BloodConcA)
        if (c > 0)
            smallest = std::min(smallest, c);
    const auto plot = DrawPreviewOnPicture(Picture(1), 1, {s.TimePoints, s.BloodConcA, {}, s.LastTimeIndex},
                                           s.ResultMaxima.Time, s.ResultMaxima.BloodConcA, true, smallest);
    ASSERT_TRUE(plot.has_value());
    EXPECT_NEAR(plot->LogTop - plot->LogBottom, std::log10(s.ResultMaxima.BloodConcA / smallest), 1e-9);
    ExpectInsideFrame(1, *plot, {}, "preview_blood_log.png");
    // The curve starts at zero, below the logarithmic floor: it runs out of the frame at the
    // bottom and nowhere else.
    const QRect red = PixelsOf(Picture(1)->Picture(), Qt::red);
    EXPECT_GE(red.top(), int(plot->Top) - 1);
    EXPECT_LE(red.right(), int(plot->Right) + 1);
}

TEST_F(PreviewPictures, EffectAgainstTimeAndAgainstTheBloodConcentration)
{
    Model().PdGraphXChoice = 0;
    DrawEffectPreview();
    ExpectInsideFrame(3, GraphRun().PreviewPlot, {Qt::red}, "preview_effect.png");
    Model().PdGraphXChoice = 1;
    DrawEffectPreview();
    ExpectInsideFrame(3, GraphRun().PreviewPlot, {Qt::red}, "preview_effect_blood.png");
    Model().PdGraphYChoice = 3;  // no such graph: the picture stays
    const qint64 before = Picture(3)->Picture().cacheKey();
    DrawEffectPreview();
    EXPECT_EQ(Picture(3)->Picture().cacheKey(), before);
}

// Released amounts of a matrix and their fit, which runs above the last amount: the preview of
// the data page reaches the top of the fit, so the fitted curve stays inside the frame.
TEST_F(PreviewPictures, ReleasedAmountsWithAFitAboveThem)
{
    graphtest::SetReleaseWithFit(Model(), {1, 4, 9, 16}, {12, 22, 33, 40});
    DrawAnalysisPreview(10, 0, 48);
    DrawAnalysisPreview(15);
    ExpectInsideFrame(4, GraphRun().PreviewPlot, {Qt::blue}, "preview_release_fit.png");
}

TEST_F(PreviewPictures, SkinProfileOfThreeLayers)
{
    // The case read after the run has the layout of a matrix over two skin layers, all shown.
    EXPECT_EQ(Model().SkinProfileLayout, 4);
    DrawSkinProfilePreview(Picture(2));
    const QImage image = Picture(2)->Picture();
    for (const QColor& colour : {QColor(Qt::magenta), QColor(Qt::blue), QColor(Qt::red)})
        EXPECT_FALSE(PixelsOf(image, colour).isEmpty()) << colour.name().toStdString();
    EXPECT_TRUE(Picture(2)->parentWidget()->grab().save(QDir(ShotFolder()).filePath("preview_skin.png")));
    // The matrix alone, once the choice is worked out as the page's "Layer:" list does.
    Model().ProfileLayerChoice = 2;
    WorkOutGraphValues(Model());
    EXPECT_EQ(Model().SkinProfileLayout, 6);
    DrawSkinProfilePreview(Picture(2));
    EXPECT_FALSE(PixelsOf(Picture(2)->Picture(), Qt::magenta).isEmpty());
    EXPECT_TRUE(PixelsOf(Picture(2)->Picture(), Qt::blue).isEmpty());
}

TEST_F(PreviewPictures, WritingTheCaseAndDrawingEveryPreviewLeaveItUnchanged)
{
    struct Row {
        const char* what;
        void (*change)(ModelState&);
    };
    const Row rows[] = {
        {"the case as the run left it", [](ModelState&) {}},
        {"an in vitro case with the effect flag, blank texts and arrays shorter than their counts",
         [](ModelState& c) {
             c.SkinParams.Condition = 1;
             c.ModelChoice.Pharmacodynamics = 1;
             c.EffectUnitText.clear();
             c.CaseComment.clear();
             c.LayoutRevision = 0;
             c.Schedule.DoseCount = qint16(c.Schedule.DoseCount + 2);
             c.SkinParams.SurfaceConcCount = 3;
             c.SkinParams.SurfaceConcRatio = {1};
             c.AmountB.resize(c.AmountB.size() / 2);
         }},
        {"graph values not worked out since the choices changed",
         [](ModelState& c) {
             c.ProfileLayerChoice = 2;
             c.ResultMaxima.Amount = 0;
             c.ResultMaxima.BloodConc = 0;
         }},
        {"results of one output time", [](ModelState& c) { c.LastTimeIndex = 0; }},
    };
    const ModelState simulated = Model();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Model() = simulated;
        r.change(Model());
        const ModelState before = Model();
        for (bool withResults : {true, false}) {
            QByteArray bytes;
            EXPECT_TRUE(BuildModelFile(Model(), withResults, bytes).ok);
        }
        EXPECT_TRUE(WriteModelFile(Model(), Model().TempModelFile, true).ok);
        EXPECT_FALSE(CaseFileKey(Model()).isEmpty());
        DrawAmountPreview();
        DrawBloodConcPreview();
        DrawSkinProfilePreview(Picture(2));
        DrawEffectPreview();
        for (int code : {10, 11, 12, 13, 15, 20, 21, 30, 31, 40})
            DrawAnalysisPreview(code, 1, 1.0, 0.001);
        EXPECT_TRUE(Model() == before);
    }
}

TEST_F(PreviewPictures, TheLayoutRedrawsThePreviewsOfTheCase)
{
    for (int i = 0; i < 4; ++i)
        Picture(i)->SetPicture(QImage());
    form->resize(1100, 760);
    LayoutMainWindow();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(Picture(i)->Picture().isNull());
        EXPECT_EQ(Picture(i)->Picture().deviceIndependentSize().toSize(), Picture(i)->contentsRect().size());
    }
    EXPECT_FALSE(PixelsOf(Picture(0)->Picture(), Qt::red).isEmpty());
}

// Also run with the screen scaled by 1.5 and by 2 (see CMakeLists.txt): a drawing in device
// pixels of a fractional scale must not cover the picture's frame.
TEST_F(PreviewPictures, ResultPreviewsShowTheirWholeFrameAtTheScreenScale)
{
    DrawAmountPreview();
    DrawBloodConcPreview();
    Model().PdGraphXChoice = 0;
    DrawEffectPreview();
    for (int index : {0, 1, 3}) {
        SCOPED_TRACE(index);
        ASSERT_FALSE(Picture(index)->IsBorderless());
        // The page of the picture in front, as its tab shows it.
        for (QWidget* w = Picture(index); w != form.get(); w = w->parentWidget()) {
            w->show();
            w->raise();
        }
        EXPECT_EQ(SidesWithoutFrame(Picture(index)), "");
    }
}

TEST_F(PreviewPictures, PharmacokineticDataWithTheirFitOnALogarithmicAxis)
{
    ModelState& s = Model();
    s.DataType = 3;
    s.CaseMode = 1;
    s.LastTimeIndex = 5;
    s.TimePoints = {0.5, 1, 2, 4, 8, 12};
    s.BloodConcA = {0.8, 0.62, 0.40, 0.17, 0.03, 0.006};
    s.DataError = {0.05, 0.04, 0.05, 0.02, 0.01, 0.002};
    s.DataTime2.resize(51);
    s.BloodConcB.resize(51);
    for (std::size_t k = 0; k <= 50; ++k) {
        s.DataTime2[k] = 12.0 * double(k) / 50;
        s.BloodConcB[k] = std::exp(-0.45 * s.DataTime2[k]);
    }
    s.ResultMaxima.PkTime = 12;
    s.ResultMaxima.PkMinPositive = 0.001;
    DrawAnalysisPreview(20, 1, 1.0, 0.001);
    DrawAnalysisPreview(21, 1);
    const QImage image = Picture(4)->Picture();
    const PreviewPlotRecord& plot = GraphRun().PreviewPlot;
    EXPECT_FALSE(PixelsOf(image, Qt::red).isEmpty());  // the data points
    ExpectInsideFrame(4, plot, {Qt::blue}, "preview_pk_log.png");
    // The fitted curve ends at its value at 12 h, placed on the logarithmic axis.
    const double yEnd = plot.Bottom - plot.Height * (std::log10(std::exp(-0.45 * 12)) + 3) / 3;
    const QRect blue = PixelsOf(image, Qt::blue);
    EXPECT_NEAR(blue.bottom(), yEnd, 2.0);
}

// Pharmacokinetic data 1/0.5, 2/0.2, 4/0.05, 8/0.003 and 12/0.0004 h/mcg/mL with "Log Plot":
// the data page's preview writes the axis' ends and the powers of ten 0.1, 0.01 and 0.001
// beside it, and no scale number over another.
TEST_F(PreviewPictures, PharmacokineticDataOverFourDecadesWriteEveryDecadeApart)
{
    ModelState& s = Model();
    s.DataType = 3;
    s.CaseMode = 1;
    s.BloodConcUnit = 1;
    s.LastTimeIndex = 4;
    s.TimePoints = {1, 2, 4, 8, 12};
    s.BloodConcA = {0.5, 0.2, 0.05, 0.003, 0.0004};
    s.DataError = {0, 0, 0, 0, 0};
    s.ResultMaxima.PkTime = 12;
    s.ResultMaxima.PkMinPositive = 0.0004;
    DrawAnalysisPreview(20, 1, 0.5, 0.0004);
    const PreviewPlotRecord plot = GraphRun().PreviewPlot;
    ExpectInsideFrame(4, plot, {}, "preview_pk_log_four_decades.png");
    // The same drawing recorded at the picture's size.
    RecordingCanvas drawing(Picture(4)->contentsRect().size());
    PreviewPlotRecord recorded;
    ASSERT_TRUE(DrawAnalysisPreview(drawing, s, 20, 1, 0.5, 0.0004, recorded));
    EXPECT_FLOAT_EQ(recorded.Bottom, plot.Bottom);
    EXPECT_EQ(graphtest::OverlappingPairs(graphtest::NumberBoxesLeftOf(drawing, plot.Left)), "");
    for (const char* text : {"5.00E-01", "1.00E-01", "1.00E-02", "1.00E-03", "4.00E-04"})
        EXPECT_NE(drawing.FindText(QString::fromLatin1(text)), nullptr) << text;
}

}  // namespace
