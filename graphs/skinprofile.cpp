#include "skinprofile.h"

#include "colorcode.h"
#include "graphtext.h"
#include "preview.h"
#include "primitives.h"

#include "captions.h"
#include "graphvalues.h"
#include "modelstate.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr qint32 kMagenta = 0xFF00FF;
constexpr int kLevels = 10;  // levels of the back walls: one every tenth of the scale

SkinProfileLayer Layer(SkinProfile profile, const char* caption, qint32 color)
{
    return {profile, QString::fromLatin1(caption), color};
}

// The working profile of one layer: node by output time, or all zeros (no array).
struct WorkingProfile {
    const Array2D<double>* Values = nullptr;

    // A value the array lacks is not a number, so the lines that need it are skipped.
    double At(int node, int time) const
    {
        if (Values == nullptr)
            return 0;
        if (node < 0 || time < 0 || std::size_t(node) >= Values->Extent0() || std::size_t(time) >= Values->Extent1())
            return std::numeric_limits<double>::quiet_NaN();
        return (*Values)(std::size_t(node), std::size_t(time));
    }
};

}  // namespace

SkinProfileLayout SkinProfileLayoutOfCode(int code)
{
    const SkinProfileLayer tts = Layer(SkinProfile::Formulation, "TTS", kMagenta);
    const SkinProfileLayer sc = Layer(SkinProfile::FirstSkin, "S.C.", kPreviewBlue);
    const SkinProfileLayer vs = Layer(SkinProfile::Viable, "V.S.", kPreviewRed);
    const SkinProfileLayer skin = Layer(SkinProfile::FirstSkin, "Skin", kPreviewRed);
    const auto make = [](int layoutCode, std::initializer_list<SkinProfileLayer> layers) {
        SkinProfileLayout layout;
        layout.Code = layoutCode;
        for (const SkinProfileLayer& layer : layers)
            layout.Layers[std::size_t(layout.LayerCount++)] = layer;
        return layout;
    };
    switch (code) {
    case 1:
    case 7:
        return make(code, {sc});
    case 2:
    case 8:
        return make(code, {vs});
    case 3:
    case 11:
        return make(code, {skin});
    case 4:
        return make(code, {tts, sc, vs});
    case 5:
        return make(code, {sc, vs});
    case 6:
    case 10:
        return make(code, {tts});
    case 9:
        return make(code, {tts, skin});
    default:
        return make(0, {sc, vs});
    }
}

SkinProfileLayout SkinProfileLayoutOf(int modelType, int layerChoice)
{
    return SkinProfileLayoutOfCode(SkinProfileLayoutCode(modelType, layerChoice));
}

double SkinProfileScaleMax(int code, double formulationMax, double skinMax, double viableMax)
{
    switch (code) {
    case 0:
    case 5:
        return std::max(skinMax, viableMax);
    case 2:
    case 8:
        return viableMax;
    case 4:
    case 9:
        return std::max(formulationMax, skinMax);
    case 6:
    case 10:
        return formulationMax;
    default:
        return skinMax;
    }
}

void DrawSkinProfilePreview(Canvas& canvas, const ModelState& s)
{
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Pixels);
    const QRectF area = canvas.ScaleArea();
    const double cf = SkinConcFactor(s.SkinConcUnit);

    const PreviewMeasures measures = MeasurePreviewFonts(canvas, s);
    const double w0 = measures.W0;
    const double wE = measures.WE;
    const double hR = measures.HR;
    const double hN = measures.HN;
    const double hL = measures.HL;

    const int n = s.LastTimeIndex;
    const int m = s.MeshCount;
    const double left = area.left() + 2 * w0 + 2 * hR + wE;
    const double right = area.left() + area.width() - w0;
    const double mid = (left + right) / 2;
    const double bottom = area.top() + area.height() - 2 * hN - w0;
    const double b2 = bottom - 4 * hN;
    const double top = area.top() + hN;
    const double t2 = top + 4 * hN;
    const double b3 = b2 - 4 * hN;
    const double slope = 4 * hN / (mid - left);
    const double dt = n > 0 ? (mid - left) / n : 0;
    const double g = (b2 - t2) / kLevels;

    // The floor, the side walls and the two back walls with a level every tenth of the scale.
    const auto line = [&](double x1, double y1, double x2, double y2, qint32 color) {
        DrawStyledLine(canvas, x1, y1, x2, y2, 1, color, 0);
    };
    line(right, b2, mid, bottom, kPreviewBlack);
    line(left, b2, left, t2, kPreviewBlack);
    line(right, b2, right, t2, kPreviewBlack);
    line(mid, b3, mid, top, kButtonShadowColor);
    for (int i = 0; i <= kLevels; ++i) {
        line(mid, b3 - i * g, right, b2 - i * g, kButtonShadowColor);
        line(left, b2 - i * g, mid, b3 - i * g, kButtonShadowColor);
    }
    line(left, b2, mid, bottom, kPreviewBlack);

    const QString zero = FormatGraphNumber(s, 0, u"0.0");
    DrawTextAt(canvas, left, b2 + w0, zero);
    const QString length = FormatGraphNumber(s, s.Schedule.CalcLength, u"0.0");
    DrawTextAt(canvas, mid - canvas.TextWidth(length), bottom + w0, length);
    ApplyItemFont(canvas, s.PreviewLabelFont);
    const QString timeCaption = QStringLiteral("Time [h]");
    DrawTextAt(canvas, (left + mid) / 2 - canvas.TextWidth(timeCaption), bottom + hL / 2, timeCaption);

    SelectVerticalFont(canvas, s.PreviewLabelFont);
    const QString concCaption = QStringLiteral("Drug Concentration ") + ConcUnitName[s.SkinConcUnit];
    DrawTextAt(canvas, area.left() + w0, (b2 + t2) / 2 + canvas.TextWidth(concCaption) / 2, concCaption);

    // The drug's three working profiles and their maxima; the metabolites have no formulation.
    const ResultMaximaRecord& rm = s.ResultMaxima;
    WorkingProfile profiles[3];
    double maxima[3] = {1, 0, 0};
    switch (s.ProfileDrugChoice) {
    case 1:
        profiles[1].Values = &s.SkinProfileB;
        profiles[2].Values = &s.ViableProfileB;
        maxima[1] = rm.SkinConcB;
        maxima[2] = rm.ViableConcB;
        break;
    case 2:
        profiles[1].Values = &s.SkinProfileC;
        profiles[2].Values = &s.ViableProfileC;
        maxima[1] = rm.SkinConcC;
        maxima[2] = rm.ViableConcC;
        break;
    default:
        profiles[0].Values = &s.FormulationProfileA;
        profiles[1].Values = &s.SkinProfileA;
        profiles[2].Values = &s.ViableProfileA;
        maxima[0] = rm.FormulationConcA;
        maxima[1] = rm.SkinConcA;
        maxima[2] = rm.ViableConcA;
        break;
    }
    const SkinProfileLayout layout = SkinProfileLayoutOfCode(s.SkinProfileLayout);
    const double cmax = SkinProfileScaleMax(layout.Code, maxima[0], maxima[1], maxima[2]);

    ApplyItemFont(canvas, s.PreviewNumberFont);
    for (int i = 0; i <= kLevels; i += 2) {
        const QString number = FormatGraphNumber(s, cmax * cf * i / kLevels, kPreviewYFormat);
        DrawTextAt(canvas, left - w0 - wE, b2 - i * g - canvas.TextHeight(number) / 2, number);
    }

    const int layers = layout.LayerCount;
    const double dz = (right - mid) / (layers * m);
    const double c = cmax > 0 ? (b2 - t2) / cmax : 0;
    const auto x = [&](int p, int j) { return mid - p * dz + j * dt; };
    const auto y = [&](int p, int j, double conc) { return top + p * dz * slope + j * dt * slope + (cmax - conc) * c; };

    ApplyItemFont(canvas, s.PreviewLabelFont);
    const auto caption = [&](int layer, double cx, double cy) {
        DrawTextAt(canvas, cx, cy, layout.Layers[std::size_t(layer)].Caption);
    };
    if (layers == 1) {
        caption(0, (right + mid) / 2, bottom + hL / 2);
    } else if (layers == 2) {
        caption(0, (3 * right + mid) / 4, (b2 + bottom) / 2 + hL / 2);
        caption(1, (right + 3 * mid) / 4, bottom + hL / 2);
    } else {
        caption(0, (5 * right + mid) / 6, (5 * b2 + bottom) / 6 + hL);
        caption(1, (right + mid) / 2, (b2 + bottom) / 2 + hL);
        caption(2, (right + 5 * mid) / 6, (b2 + 5 * bottom) / 6 + hL);
    }
    if (m <= 0 || n < 0)
        return;

    // Output times closer together than a pixel draw over one another: a long run draws every
    // stride-th time and the last, the drawn times at most a pixel apart so that the depth
    // profiles still cover the surface without a gap. It looks the same and keeps a redraw quick.
    const int stride = dt > 0 && dt < 1 ? int(std::floor(1 / dt)) : 1;
    std::vector<int> times;
    for (int j = 0; j <= n; j += stride)
        times.push_back(j);
    if (times.back() != n)
        times.push_back(n);

    // The values of the drawn times, gathered node by node: a node's row of a profile lies
    // together in memory, while one output time's nodes lie a whole row apart.
    const std::size_t drawn = times.size();
    const std::size_t nodes = std::size_t(m) + 1;
    std::vector<double> values[3];
    for (int slot = 0; slot < 3; ++slot) {
        bool used = false;
        for (int layer = 0; layer < layers; ++layer)
            used |= int(layout.Layers[std::size_t(layer)].Profile) == slot;
        if (!used)
            continue;
        std::vector<double>& v = values[slot];
        v.resize(drawn * nodes);
        for (std::size_t i = 0; i < nodes; ++i)
            for (std::size_t t = 0; t < drawn; ++t)
                v[t * nodes + i] = profiles[slot].At(int(i), times[t]);
    }
    const auto value = [&](int slot, int i, std::size_t t) { return values[slot][t * nodes + std::size_t(i)]; };

    // Depth profiles: one line per node interval of every layer at every output time.
    for (std::size_t t = 0; t < drawn; ++t) {
        const int j = times[t];
        for (int layer = 0; layer < layers; ++layer) {
            const SkinProfileLayer& shown = layout.Layers[std::size_t(layer)];
            const int slot = int(shown.Profile);
            for (int i = 0; i < m; ++i) {
                const int p = layer * m + i;
                line(x(p, j), y(p, j, value(slot, i, t)), x(p + 1, j), y(p + 1, j, value(slot, i + 1, t)), shown.Color);
            }
        }
    }
    // Time courses: one line per output interval at every node of every layer; a border
    // between two layers gets the courses of both.
    for (int i = 0; i <= m; ++i) {
        for (int layer = 0; layer < layers; ++layer) {
            const SkinProfileLayer& shown = layout.Layers[std::size_t(layer)];
            const int slot = int(shown.Profile);
            const int p = layer * m + i;
            for (std::size_t t = 0; t + 1 < drawn; ++t) {
                const int j = times[t];
                const int next = times[t + 1];
                line(x(p, j), y(p, j, value(slot, i, t)), x(p, next), y(p, next, value(slot, i, t + 1)), shown.Color);
            }
        }
    }
}
