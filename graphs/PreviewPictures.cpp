#include "PreviewPictures.h"

#include "graphstate.h"
#include "paintercanvas.h"
#include "skinprofile.h"

#include "FrameWidgets.h"
#include "MainForm.h"
#include "modelstate.h"

#include <new>

namespace {

PictureBox* PreviewPicture(int index)
{
    return MainControl<PictureBox>(MainForm::ElementName(QStringLiteral("picG"), index));
}

// Runs `draw` on a canvas over the picture's drawing area and, when it drew (returned
// true), leaves the result in the picture. `adding` draws over the picture's present drawing
// instead of a fresh one. A widget that is not a picture box gets a scratch drawing, which is
// dropped.
template <class Draw> void DrawOnPicture(QWidget* widget, bool adding, Draw draw)
{
    auto* box = qobject_cast<PictureBox*>(widget);
    const QSize size = box != nullptr ? box->contentsRect().size() : QSize(1, 1);
    const qreal ratio = box != nullptr ? box->devicePixelRatioF() : 1.0;
    QImage image = adding && box != nullptr && !box->Picture().isNull() ? box->Picture()
                                                                        : MakePictureImage(size, ratio);
    bool drawn = false;
    try {
        PainterCanvas canvas(image);
        drawn = draw(canvas);
    } catch (const std::bad_alloc&) {
        // A preview that memory runs short for (a long run's series) is left empty: never one
        // of another case, or of the results before.
        if (box != nullptr)
            box->SetPicture(QImage());
        return;
    }
    if (drawn && box != nullptr)
        box->SetPicture(image);
}

}  // namespace

void DrawAmountPreview()
{
    DrawOnPicture(PreviewPicture(0), false, [](Canvas& canvas) {
        GraphRun().PreviewPlot = DrawAmountPreview(canvas, Model());
        return true;
    });
}

void DrawBloodConcPreview()
{
    DrawOnPicture(PreviewPicture(1), false, [](Canvas& canvas) {
        GraphRun().PreviewPlot = DrawBloodConcPreview(canvas, Model());
        return true;
    });
}

void DrawSkinProfilePreview(QWidget* picture)
{
    DrawOnPicture(picture, false, [](Canvas& canvas) {
        DrawSkinProfilePreview(canvas, Model());
        return true;
    });
}

void DrawEffectPreview()
{
    DrawOnPicture(PreviewPicture(3), false, [](Canvas& canvas) {
        const auto plot = DrawEffectPreview(canvas, Model());
        if (plot)
            GraphRun().PreviewPlot = *plot;
        return plot.has_value();
    });
}

void DrawAnalysisPreview(int code, int arg, double ymax, double ymin)
{
    const int picture = AnalysisPreviewPicture(code);
    if (picture < 0)
        return;
    DrawOnPicture(PreviewPicture(picture), AnalysisPreviewAdds(code), [&](Canvas& canvas) {
        return DrawAnalysisPreview(canvas, Model(), code, arg, ymax, ymin, GraphRun().PreviewPlot);
    });
}

std::optional<PreviewPlotRecord> DrawPreviewOnPicture(QWidget* picture, int code, const PreviewPoints& points,
                                                      double xmax, double ymax, bool logY, double ymin)
{
    if (qobject_cast<PictureBox*>(picture) == nullptr)
        return std::nullopt;
    std::optional<PreviewPlotRecord> plot;
    DrawOnPicture(picture, false, [&](Canvas& canvas) {
        plot = DrawPreviewGraph(canvas, Model(), code, points, xmax, ymax, logY, ymin);
        return plot.has_value();
    });
    return plot;
}
