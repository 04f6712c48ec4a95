#include "graphboxes.h"

#include "itemlines.h"
#include "primitives.h"
#include "seriesprep.h"

#include "modelstate.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

// Measures of the legend and note boxes, twips.
constexpr double kSampleLength = 700;
constexpr double kSampleMarker = 350;
constexpr double kMarkerRowPerSize = 50;

constexpr int kSimulation = 0;

// The width of "0" in the preview number font: the margin of the legend and note boxes.
double MarginUnit(Canvas& canvas, const ModelState& s)
{
    ApplyItemFont(canvas, s.PreviewNumberFont);
    return canvas.TextWidth(QStringLiteral("0"));
}

// The frame one pixel inside the edges of a box `size` large (twips), in black.
void DrawBoxFrame(Canvas& canvas, QSizeF size)
{
    const double px = canvas.UnitsPerPixel();
    const double w = size.width();
    const double h = size.height();
    const auto line = [&](double x1, double y1, double x2, double y2) {
        DrawStyledLine(canvas, x1, y1, x2, y2, 1, 0, 0);
    };
    line(0, 0, 0, h - px);
    line(0, h - px, w - px, h - px);
    line(w - px, h - px, w - px, 0);
    line(w - px, 0, 0, 0);
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> lines(std::size_t(last - first + 1));
    std::iota(lines.begin(), lines.end(), first);
    return lines;
}

}  // namespace

QStringList GraphTitleLines(const QString& title)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return title.split(lineEnd);
}

QSizeF DrawTitle(Canvas& canvas, const GraphItem& item)
{
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Twips);
    ApplyItemFont(canvas, item);
    const QStringList lines = GraphTitleLines(item.Text[0]);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, canvas.TextWidth(line));
    const double lineHeight = canvas.TextHeight(QStringLiteral("0"));
    double y = 0;
    for (const QString& line : lines) {
        DrawTextAt(canvas, (widest - canvas.TextWidth(line)) / 2, y, line);
        y += lineHeight;
    }
    return QSizeF(widest, y);
}

std::optional<QSizeF> DrawLegend(Canvas& canvas, const ModelState& s, int kind, const GraphCases& cases, int show,
                                 int framed)
{
    if (show != 1 || kind == 2 || kind < 0 || kind >= kGraphKindCount)
        return std::nullopt;
    const std::size_t k = std::size_t(kind);
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Twips);
    const double w0 = MarginUnit(canvas, s);
    const GraphItem& font = s.GraphLegend[k];
    // Effects in measures that differ leave the axis without a unit: each case names its own.
    const bool effectUnitPerCase = kind == 3 && !PdYAxisIsConcentration(s) && DrawnEffectUnits(cases).size() > 1;
    double rowHeight = 0;
    double y = 0;
    double widest = 0;
    for (const GraphCase& c : cases) {
        const GraphItem* series[3] = {&c.SeriesStyleA[k], &c.SeriesStyleB[k], &c.SeriesStyleC[k]};
        const QString unit = effectUnitPerCase && c.Data != nullptr ? QLatin1Char(' ') + EffectUnitName(*c.Data)
                                                                    : QString();
        ApplyItemFont(canvas, font);
        const double th = canvas.TextHeight(QStringLiteral("0"));
        // Rows only ever grow: a tall marker makes its own row and every later row taller.
        for (const GraphItem* item : series) {
            if (item->Visible != 1)
                continue;
            rowHeight = std::max({rowHeight, th, kMarkerRowPerSize * item->MarkerSize});
        }
        const int listed = kind == 3 ? 1 : 3;
        for (int i = 0; i < listed; ++i) {
            const GraphItem& item = *series[i];
            if (item.Visible != 1)
                continue;
            ApplyItemFont(canvas, font);
            const QString name = item.Text[0] + unit;
            widest = std::max(widest, canvas.TextWidth(name));
            DrawTextAt(canvas, w0 + kSampleLength, y + (rowHeight - th) / 2, name);
            const double middle = y + rowHeight / 2;
            DrawItemLine(canvas, 0, middle, kSampleLength, middle, item);
            DrawMarker(canvas, kSampleMarker, middle, item);
            y += rowHeight;
        }
    }
    const QSizeF size(w0 + kSampleLength + widest + w0, y);
    if (framed == 1)
        DrawBoxFrame(canvas, size);
    return size;
}

std::vector<int> NoteLinesOf(int kind, int dataKind, int series, int pkRoute)
{
    switch (dataKind) {
    case kSimulation:
        return kind == 1 && series >= 0 && series <= 2 ? Range(3 * series, 3 * series + 2) : std::vector<int>{};
    case 1:  // in vitro skin permeation: flux and lag time of each data set
        return series == 0 ? Range(0, 1) : series == 1 ? Range(2, 3) : std::vector<int>{};
    case 2:  // in vitro matrix release: the fitted curve's matrix and diffusion coefficient
        return series == 1 ? Range(0, 2) : std::vector<int>{};
    case 3:  // pharmacokinetics: dose or AUC, then the fitted equation
        if (series == 0)
            return {0};
        return series == 1 && pkRoute != 0 ? std::vector<int>{1} : std::vector<int>{};
    case 4:  // drug distribution in skin: the experiment, then the fitted D, K and M
        return series == 0 ? Range(0, 2) : series == 1 ? Range(3, 5) : std::vector<int>{};
    default:
        return {};
    }
}

std::optional<QSizeF> DrawNote(Canvas& canvas, const ModelState& s, int kind, const GraphCases& cases, int show,
                               int framed)
{
    if (show != 1 || kind == 2 || kind == 3 || kind < 0 || kind >= kGraphKindCount)
        return std::nullopt;
    const std::size_t k = std::size_t(kind);
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Twips);
    const double w0 = MarginUnit(canvas, s);
    const GraphItem& font = s.GraphNote[k];
    double rowHeight = 0;
    double y = 0;
    double widest = 0;
    for (const GraphCase& c : cases) {
        const GraphItem* series[3] = {&c.SeriesStyleA[k], &c.SeriesStyleB[k], &c.SeriesStyleC[k]};
        const GraphItem& note = c.GraphNote[k];
        for (int i = 0; i < 3; ++i) {
            const GraphItem& item = *series[i];
            if (item.Visible != 1)
                continue;
            ApplyItemFont(canvas, font);
            const double th = canvas.TextHeight(QStringLiteral("0"));
            rowHeight = std::max(rowHeight, th);
            const auto print = [&](const QString& text) {
                DrawTextAt(canvas, w0, y + (rowHeight - th) / 2, text);
                widest = std::max(widest, canvas.TextWidth(text));
                y += rowHeight;
            };
            print(item.Text[0]);
            // A line without a result yet is left out, not shown as a blank row.
            for (const int line : NoteLinesOf(kind, item.DataKind, i, c.Data != nullptr ? c.Data->PkRoute : 0))
                if (!note.Text[std::size_t(line)].isEmpty())
                    print(note.Text[std::size_t(line)]);
        }
    }
    const QSizeF size(w0 + widest + w0, y);
    if (framed == 1)
        DrawBoxFrame(canvas, size);
    return size;
}
