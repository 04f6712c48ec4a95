#include "skingraph.h"

#include "colorcode.h"
#include "graphtext.h"
#include "itemlines.h"
#include "primitives.h"
#include "seriesprep.h"
#include "xygraph.h"

#include "modelstate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSkinGraphKind = 2;
// Ticks of the time axis run this many pixels to the left, parallel to the depth axis.
constexpr double kTimeTickLength = 5;
// Output times closer than this along the time axis (pixels) draw over one another.
constexpr double kTimeSpacing = 0.5;

// A profile of the case by node and output time, or zeros where the case holds none.
struct Profile {
    const Array2D<double>* Values = nullptr;
    double At(int node, int time) const
    {
        if (Values == nullptr || std::size_t(node) >= Values->Extent0() || std::size_t(time) >= Values->Extent1())
            return 0.0;
        return (*Values)(std::size_t(node), std::size_t(time));
    }
};

// `text` set right-aligned into as many characters as `templateText` has, filled on the left
// with blanks; a longer text is kept whole.
QString RightAligned(const QString& text, const QString& templateText)
{
    return text.size() >= templateText.size() ? text : QString(templateText.size() - text.size(), u' ') + text;
}

// The output times drawn: every time at least kTimeSpacing pixels along the time axis from
// the one kept before it, the first and the last always. A long run so draws as many lines
// as the axis can show apart, and looks as it would with every time drawn.
std::vector<int> DrawnTimes(const std::vector<double>& times, int last, double pixelsPerHour)
{
    std::vector<int> kept;
    for (int j = 0; j <= last; ++j) {
        const double t = times[std::size_t(j)];
        if (kept.empty() || j == last || std::abs(t - times[std::size_t(kept.back())]) * pixelsPerHour >= kTimeSpacing)
            kept.push_back(j);
    }
    return kept;
}

}  // namespace

SkinGraphLayers SkinGraphLayersOf(int code)
{
    constexpr SkinGraphLayer form{0, 0, 0};  // formulation, "TTS", style 0
    constexpr SkinGraphLayer sc{1, 1, 1};    // stratum corneum, "S.C.", style 1
    constexpr SkinGraphLayer vs{2, 2, 2};    // viable skin, "V.S.", style 2
    constexpr SkinGraphLayer skin{1, 3, 2};  // one-layer skin, "Skin", style 2
    const auto make = [](std::initializer_list<SkinGraphLayer> layers) {
        SkinGraphLayers shown;
        for (const SkinGraphLayer& layer : layers)
            shown.Layers[std::size_t(shown.Count++)] = layer;
        return shown;
    };
    switch (code) {
    case 0:
    case 5:
        return make({sc, vs});
    case 1:
    case 7:
        return make({sc});
    case 2:
    case 8:
        return make({vs});
    case 3:
    case 11:
        return make({skin});
    case 4:
        return make({form, sc, vs});
    case 6:
    case 10:
        return make({form});
    case 9:
        return make({form, skin});
    default:
        return {};
    }
}

void DrawSkinProfileGraph(Canvas& canvas, const ModelState& s)
{
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Pixels);
    const std::size_t k = kSkinGraphKind;
    const double f = GetYUnitFactor(s, kSkinGraphKind);
    const GraphItem xLabel = s.GraphXLabel[k];
    const GraphItem yLabel = s.GraphYLabel[k];
    const GraphItem layerLabel = s.LayerLabel;
    const GraphItem xAxis = s.GraphXAxis[k];
    const GraphItem yAxis = s.GraphYAxis[k];
    const GraphItem layerAxis = s.LayerAxis;
    const std::array<GraphItem, 3> styles = s.SkinLineStyle;

    const double xMin = xAxis.AxisMin;
    const double xMax = xAxis.AxisMax == 0 ? 1.0 : xAxis.AxisMax;
    const int xDiv = xAxis.Divisions;
    const double yMin = yAxis.AxisMin;
    const double yMax = yAxis.AxisMax == 0 ? 1.0 : yAxis.AxisMax;
    const int yDiv = yAxis.Divisions;
    const QString xPattern = GetScaleNumberFormat(xAxis);
    const QString yPattern = GetScaleNumberFormat(yAxis);
    const auto number = [&](double value, const QString& pattern) { return FormatGraphNumber(s, value, pattern); };

    ApplyItemFont(canvas, yAxis);
    const double w0 = canvas.TextWidth(QStringLiteral("0"));
    const QString yTemplate = number(yMax * f, yPattern);
    const double wY = canvas.TextWidth(yTemplate);
    ApplyItemFont(canvas, yLabel);
    const double hC = canvas.TextHeight(QStringLiteral("0"));
    ApplyItemFont(canvas, xAxis);
    const double hT = canvas.TextHeight(QStringLiteral("0"));
    const double wT = canvas.TextWidth(QStringLiteral("0"));
    ApplyItemFont(canvas, xLabel);
    const double hL = canvas.TextHeight(QStringLiteral("0"));

    // The floor is the rhombus back (mx, bk), right (r, b2), front (mx, b), left (l, b2).
    const QRectF area = canvas.ScaleArea();
    const double l = area.left() + 2 * w0 + 2 * hC + wY;
    const double r = area.left() + area.width() - w0;
    const double mx = (l + r) / 2;
    const double b = area.top() + area.height() - 2 * hT - wT;
    const double b2 = b - 4 * hT;
    const double bk = b - 8 * hT;
    const double t = area.top() + hT;
    const double ts = t + 4 * hT;
    const double h = b2 - ts;

    const auto grid = [&](double x1, double y1, double x2, double y2) {
        DrawStyledLine(canvas, x1, y1, x2, y2, 1, kButtonShadowColor, 0);
    };
    DrawItemLine(canvas, r, b2, mx, b, layerAxis);
    grid(mx, bk, mx, t);
    const double gy = yDiv > 0 ? h / yDiv : 0;
    for (int i = 0; yDiv > 0 && i <= yDiv; ++i) {
        grid(mx, bk - i * gy, r, b2 - i * gy);
        grid(l, b2 - i * gy, mx, bk - i * gy);
    }
    DrawItemLine(canvas, l, b2, l, ts, yAxis);
    DrawItemLine(canvas, r, b2, r, ts, yAxis);
    DrawItemLine(canvas, l, b2, mx, b, xAxis);
    for (int i = 0; xDiv > 0 && i <= xDiv; ++i) {
        const double xi = l + i * (mx - l) / xDiv;
        const double yi = b2 + i * (b - b2) / xDiv;
        DrawItemLine(canvas, xi, yi, xi - kTimeTickLength, yi + kTimeTickLength * (b - b2) / (r - mx), xAxis);
        ApplyItemFont(canvas, xAxis);
        const QString text = number(xMin + i * (xMax - xMin) / xDiv, xPattern);
        DrawTextAt(canvas, xi - canvas.TextWidth(text), yi + wT, text);
    }
    ApplyItemFont(canvas, xLabel);
    DrawTextAt(canvas, (l + mx) / 2 - canvas.TextWidth(xLabel.Text[0]), b + hL / 2, xLabel.Text[0]);
    SelectVerticalFont(canvas, yLabel);
    DrawTextAt(canvas, area.left() + w0, (b2 + ts) / 2 + canvas.TextWidth(yLabel.Text[0]) / 2, yLabel.Text[0]);

    // The drug's working profiles: the metabolites have no formulation layer.
    Profile profiles[3];
    switch (s.ProfileDrugChoice) {
    case 0:
        profiles[0].Values = &s.FormulationProfileA;
        profiles[1].Values = &s.SkinProfileA;
        profiles[2].Values = &s.ViableProfileA;
        break;
    case 1:
        profiles[1].Values = &s.SkinProfileB;
        profiles[2].Values = &s.ViableProfileB;
        break;
    case 2:
        profiles[1].Values = &s.SkinProfileC;
        profiles[2].Values = &s.ViableProfileC;
        break;
    default:
        break;
    }
    const SkinGraphLayers shown = SkinGraphLayersOf(s.SkinProfileLayout);
    const int m = s.MeshCount;
    const int n = shown.Count * std::max(m, 0);

    ApplyItemFont(canvas, yAxis);
    for (int i = 0; yDiv > 0 && i <= yDiv; ++i) {
        const QString text = RightAligned(number((yMin + i * (yMax - yMin) / yDiv) * f, yPattern), yTemplate);
        DrawTextAt(canvas, l - w0 - wY, b2 - i * gy - canvas.TextHeight(text) / 2, text);
    }

    ApplyItemFont(canvas, layerLabel);
    const auto caption = [&](int layer, double x, double y) {
        const int index = shown.Layers[std::size_t(layer)].Caption;
        DrawTextAt(canvas, x, y, layerLabel.Text[std::size_t(index)]);
    };
    if (shown.Count == 1) {
        caption(0, (r + mx) / 2, b + hL / 2);
    } else if (shown.Count == 2) {
        caption(0, (3 * r + mx) / 4, (b2 + b) / 2 + hL / 2);
        caption(1, (r + 3 * mx) / 4, b + hL / 2);
    } else if (shown.Count == 3) {
        caption(0, (5 * r + mx) / 6, (5 * b2 + b) / 6 + hL);
        caption(1, (r + mx) / 2, (b2 + b) / 2 + hL);
        caption(2, (r + 5 * mx) / 6, (b2 + 5 * b) / 6 + hL);
    }

    const int last = std::min<int>(s.LastTimeIndex, int(s.TimePoints.size()) - 1);
    if (!(xMax > xMin) || !(yMax > yMin) || n <= 0 || last < 0 || !(mx > l))
        return;
    const double sx = (mx - l) / (xMax - xMin);
    const double q = 4 * hT / (mx - l);
    const double dx = (r - mx) / n;
    const double sy = h / (yMax - yMin);
    const auto x = [&](double time, double depth) { return mx + (time - xMin) * sx - depth * dx; };
    const auto y = [&](double time, double depth, double c) {
        return t + ((time - xMin) * sx + depth * dx) * q + (yMax - c) * sy;
    };
    const std::vector<int> times = DrawnTimes(s.TimePoints, last, sx);

    // Depth profiles: one line per node interval of every layer at every output time shown,
    // cut where the concentration leaves its range.
    for (const int j : times) {
        const double tj = s.TimePoints[std::size_t(j)];
        if (tj < xMin || tj > xMax)
            continue;
        for (int layer = 0; layer < shown.Count; ++layer) {
            const SkinGraphLayer& shownLayer = shown.Layers[std::size_t(layer)];
            const Profile& p = profiles[shownLayer.Profile];
            const GraphItem& style = styles[std::size_t(shownLayer.Style)];
            if (style.LineWidth2 == 0)
                continue;
            for (int i = 0; i < m; ++i) {
                double d1 = layer * m + i, c1 = p.At(i, j), d2 = d1 + 1, c2 = p.At(i + 1, j);
                if (ClipToRange(d1, c1, d2, c2, 0, n, yMin, yMax))
                    DrawStyledLine(canvas, x(tj, d1), y(tj, d1, c1), x(tj, d2), y(tj, d2, c2), style.LineWidth2,
                                   style.LineColor2, 0);
            }
        }
    }
    // Lines over time: one per node of every layer, cut where they leave the time or the
    // concentration range. A border between two layers gets the lines of both.
    for (int i = 0; i <= m; ++i) {
        for (int layer = 0; layer < shown.Count; ++layer) {
            const SkinGraphLayer& shownLayer = shown.Layers[std::size_t(layer)];
            const Profile& p = profiles[shownLayer.Profile];
            const GraphItem& style = styles[std::size_t(shownLayer.Style)];
            if (style.LineWidth == 0)
                continue;
            const double depth = layer * m + i;
            for (std::size_t a = 0; a + 1 < times.size(); ++a) {
                const int j1 = times[a];
                const int j2 = times[a + 1];
                double t1 = s.TimePoints[std::size_t(j1)], c1 = p.At(i, j1);
                double t2 = s.TimePoints[std::size_t(j2)], c2 = p.At(i, j2);
                if (ClipToRange(t1, c1, t2, c2, xMin, xMax, yMin, yMax))
                    DrawStyledLine(canvas, x(t1, depth), y(t1, depth, c1), x(t2, depth), y(t2, depth, c2),
                                   style.LineWidth, style.LineColor, 0);
            }
        }
    }
}
