// Test support of the graph tests: the fixed font they draw with and its measures, and a
// model state whose preview fonts use it.
#pragma once

#include "paintercanvas.h"
#include "primitives.h"
#include "recordingcanvas.h"
#include "typeface.h"

#include "captions.h"
#include "defaults.h"
#include "modelstate.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace graphtest {

// The face every drawing of the tests uses, so that measures do not depend on the machine's
// font substitution.
inline const QString kFixedFace = QString::fromLatin1(kFallbackTypeface);

// Font metrics as a 96-dots-per-inch screen picture measures them.
inline QFontMetricsF Metrics(const QFont& font)
{
    static const QImage device = MakePictureImage(QSize(1, 1));
    return QFontMetricsF(font, &device);
}

// The preview fonts of the start-up (9 points, captions bold) in the fixed face.
inline void UseFixedPreviewFonts(ModelState& s)
{
    LoadDisplayResources(s);
    s.PreviewLabelFont.FontName = kFixedFace;
    s.PreviewNumberFont.FontName = kFixedFace;
}

// Every graph item with a font (titles, captions, axes, layer captions, legends, notes) in the
// fixed face; sizes and styles stay.
inline void UseFixedGraphFonts(ModelState& s)
{
    for (GraphItems* items :
         {&s.GraphTitle, &s.GraphXLabel, &s.GraphYLabel, &s.GraphXAxis, &s.GraphYAxis, &s.GraphLegend, &s.GraphNote})
        for (GraphItem& item : *items)
            item.FontName = kFixedFace;
    s.LayerLabel.FontName = kFixedFace;
}

// A model state with the defaults and the fixed preview and graph fonts.
inline ModelState DefaultState()
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    ApplyCalcOptions(s);
    UseFixedPreviewFonts(s);
    UseFixedGraphFonts(s);
    return s;
}

// Font metrics of a graph item's font, in pixels of a 96-dots-per-inch picture.
inline QFontMetricsF ItemMetrics(const GraphItem& item) { return Metrics(ItemFont(item)); }

// The measures every preview frame is built from, taken from the fonts themselves.
struct FontMeasures {
    double w0;  // width of "0", number font
    double wE;  // width of "0.00E+00", number font
    double hR;  // height of the rotated caption font (12 pixels at 96 dots per inch)
    double hN;  // height of the number font
    double hL;  // height of the caption font
};

inline FontMeasures MeasuresOf(const ModelState& s)
{
    QFont rotated = ItemFont(s.PreviewLabelFont);
    rotated.setPixelSize(12);
    const QFontMetricsF number = Metrics(ItemFont(s.PreviewNumberFont));
    return {number.horizontalAdvance("0"), number.horizontalAdvance("0.00E+00"), Metrics(rotated).height(),
            number.height(), Metrics(ItemFont(s.PreviewLabelFont)).height()};
}

// The pairs of `boxes` that overlap, as "i/j " by their places; empty when all lie apart.
inline std::string OverlappingPairs(const std::vector<QRectF>& boxes)
{
    std::string pairs;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j]))
                pairs += std::to_string(i) + "/" + std::to_string(j) + " ";
    return pairs;
}

// The boxes of the horizontal texts `canvas` wrote wholly left of `left`: the Y axis' numbers.
inline std::vector<QRectF> NumberBoxesLeftOf(const RecordingCanvas& canvas, double left)
{
    std::vector<QRectF> boxes;
    for (const DrawnText& t : canvas.Texts())
        if (!t.Font.Vertical && t.TopLeft.x() + t.Width <= left)
            boxes.emplace_back(t.TopLeft, QSizeF(t.Width, t.Height));
    return boxes;
}

// The boxes of the horizontal texts `canvas` wrote with their right edge at `right`: the numbers
// of a Y axis, which stand right-aligned against it.
inline std::vector<QRectF> NumberBoxesEndingAt(const RecordingCanvas& canvas, double right, double tolerance)
{
    std::vector<QRectF> boxes;
    for (const DrawnText& t : canvas.Texts())
        if (!t.Font.Vertical && std::abs(t.TopLeft.x() + t.Width - right) < tolerance)
            boxes.emplace_back(t.TopLeft, QSizeF(t.Width, t.Height));
    return boxes;
}

// Pharmacokinetic data from 0.5 down to 0.0004 mcg/mL drawn on a logarithmic axis: the numbers
// the axis must write (its two ends and the powers of ten between them), and the height on the
// axis, as a fraction from its foot, at which a value stands.
struct LogAxisNumber {
    double value;
    const char* text;
};
inline constexpr LogAxisNumber kFourDecadeNumbers[] = {
    {0.5, "5.00E-01"}, {0.1, "1.00E-01"}, {0.01, "1.00E-02"}, {0.001, "1.00E-03"}, {0.0004, "4.00E-04"}};
inline double FourDecadeHeight(double value) { return std::log10(value / 0.0004) / std::log10(0.5 / 0.0004); }

// A matrix-release data case of `s`: released amounts at `times` with errors of 5 %, and their
// fit Q = 12 sqrt(t) mcg/cm2 at its 51 points up to the last time, as a fit that succeeded.
inline void SetReleaseWithFit(ModelState& s, const std::vector<double>& times, const std::vector<double>& amounts)
{
    s.DataType = 2;
    s.LastTimeIndex = qint16(times.size() - 1);
    s.TimePoints = times;
    s.AmountA = amounts;
    s.DataError.clear();
    for (double amount : amounts)
        s.DataError.push_back(0.05 * amount);
    s.ResultMaxima.PermeationTime = times.back();
    s.ResultMaxima.AmountA = *std::max_element(amounts.begin(), amounts.end());
    s.DataTime2.assign(51, 0);
    s.AmountB.assign(51, 0);
    for (std::size_t k = 0; k <= 50; ++k) {
        s.DataTime2[k] = times.back() * double(k) / 50;
        s.AmountB[k] = 12 * std::sqrt(s.DataTime2[k]);
    }
    s.ResultMaxima.ReleaseFit = s.AmountB.back();
    s.FitErrorFlag = 0;
}

}  // namespace graphtest
