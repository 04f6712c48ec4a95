#include "xygraph.h"

#include "graphtext.h"
#include "itemlines.h"
#include "logscale.h"
#include "primitives.h"
#include "seriesprep.h"

#include "captions.h"
#include "fitequation.h"
#include "modelstate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Ticks reach this many pixels into the plot.
constexpr double kTickLength = 3;
// Half width of an error-bar cap, pixels.
constexpr double kCapHalfWidth = 2;
// Points of a fitted curve: indexes 0..50.
constexpr int kFitCurveLast = 50;

using namespace datakind;

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The points 0..Last of one series; Last is -1 when it has none. Last never passes the end of
// either array, whatever index the case's counts give.
struct SeriesPoints {
    const std::vector<double>* X = nullptr;
    const std::vector<double>* Y = nullptr;
    int Last = -1;
    double XAt(int i) const { return (*X)[std::size_t(i)]; }
    double YAt(int i) const { return (*Y)[std::size_t(i)]; }
};

SeriesPoints Points(const std::vector<double>& x, const std::vector<double>& y, int last)
{
    const int held = int(std::min(x.size(), y.size())) - 1;
    return {&x, &y, std::min(last, held)};
}

const std::vector<double>* BloodConcOfDrug(const ModelState& c, int drug)
{
    switch (drug) {
    case 0:
        return &c.BloodConcA;
    case 1:
        return &c.BloodConcB;
    case 2:
        return &c.BloodConcC;
    default:
        return nullptr;
    }
}

// The points of series `series` (0 A, 1 B, 2 C) of the case with data `c` and data kind `dk`
// in graph kind `kind`.
SeriesPoints SeriesOf(const ModelState& view, int kind, const ModelState& c, int dk, int series)
{
    const int n = c.LastTimeIndex;
    const std::vector<double>& t = c.TimePoints;
    switch (kind) {
    case 0:
        if (dk == kSimulation) {
            const std::vector<double>* y[3] = {&c.AmountA, &c.AmountB, &c.AmountC};
            return Points(t, *y[series], n);
        }
        if (dk == kSkinPermeation || dk == kMatrixRelease) {
            if (series == 0)
                return Points(t, c.AmountA, n);
            if (series == 1)
                return Points(c.DataTime2, c.AmountB, dk == kSkinPermeation ? c.DataCount2 : kFitCurveLast);
        }
        return {};
    case 1:
        if (dk == kSimulation) {
            const std::vector<double>* y[3] = {&c.BloodConcA, &c.BloodConcB, &c.BloodConcC};
            return Points(t, *y[series], n);
        }
        if (dk == kPharmacokinetics) {
            if (series == 0)
                return Points(t, c.BloodConcA, n);
            if (series == 1 && c.PkRoute != 0)
                return Points(c.DataTime2, c.BloodConcB, kFitCurveLast);
        }
        return {};
    case 3: {
        if (series != 0)
            return {};
        const std::vector<double>* x = nullptr;
        if (view.PdGraphXChoice == 0)
            x = &t;
        else if (view.PdGraphXChoice == 1)
            x = BloodConcOfDrug(c, c.PdParams.EffectiveDrug);
        else if (view.PdGraphXChoice == 2)
            x = &c.EffectSiteConc;
        const std::vector<double>* y = view.PdGraphYChoice == 0   ? &c.EffectValues
                                       : view.PdGraphYChoice == 1 ? &c.EffectSiteConc
                                                                  : nullptr;
        if (x == nullptr || y == nullptr)
            return {};
        return Points(*x, *y, n);
    }
    case 4:
        if (series == 0)
            return Points(t, c.BloodConcA, n);
        if (series == 1)
            return Points(c.DataTime2, c.BloodConcB, kFitCurveLast);
        return {};
    default:
        return {};
    }
}

double ErrorAt(const std::vector<double>& errors, int i)
{
    return std::size_t(i) < errors.size() ? errors[std::size_t(i)] : 0.0;
}

// True when no finite X of the series is less than a finite X before it.
bool RisingX(const SeriesPoints& p)
{
    double previous = -std::numeric_limits<double>::infinity();
    for (int i = 0; i <= p.Last; ++i) {
        const double t = p.XAt(i);
        if (!std::isfinite(t))
            continue;
        if (t < previous)
            return false;
        previous = t;
    }
    return true;
}

// The points a line is drawn through. A dense curve (more than kDensePoints points per pixel
// of the plot's width on average, its X never falling) keeps in each pixel column only its
// first and last points and those of its least and largest values: drawn as a line it covers
// the pixels every point would, for a fraction of the work. Any other series keeps all points.
std::vector<int> LinePoints(const PlotFrame& f, const SeriesPoints& p)
{
    constexpr double kDensePoints = 4;
    std::vector<int> kept;
    if (p.Last + 1 <= kDensePoints * std::max(1.0f, f.Width) || !RisingX(p)) {
        kept.resize(std::size_t(std::max(p.Last + 1, 0)));
        std::iota(kept.begin(), kept.end(), 0);
        return kept;
    }
    int first = -1, least = -1, largest = -1, last = -1;
    double column = 0;
    const auto flush = [&] {
        if (first < 0)
            return;
        int group[4] = {first, least, largest, last};
        std::sort(std::begin(group), std::end(group));
        for (const int i : group)
            if (kept.empty() || kept.back() != i)
                kept.push_back(i);
        first = -1;
    };
    for (int i = 0; i <= p.Last; ++i) {
        const double t = p.XAt(i);
        const double v = p.YAt(i);
        if (!Finite(t, v)) {
            // A point without a value stays, so the line breaks there as it would.
            flush();
            kept.push_back(i);
            continue;
        }
        const double c = std::floor(f.X(t));
        if (first < 0 || c != column) {
            flush();
            first = least = largest = last = i;
            column = c;
            continue;
        }
        if (v < p.YAt(least))
            least = i;
        if (v > p.YAt(largest))
            largest = i;
        last = i;
    }
    flush();
    return kept;
}

void DrawSeriesLine(Canvas& canvas, const PlotFrame& f, const SeriesPoints& p, const GraphItem& item)
{
    if (item.LineWidth == 0)
        return;
    const std::vector<int> points = LinePoints(f, p);
    for (std::size_t n = 0; n + 1 < points.size(); ++n) {
        const int a = points[n];
        const int b = points[n + 1];
        double ta = p.XAt(a), va = p.YAt(a), tb = p.XAt(b), vb = p.YAt(b);
        if (ClipToRange(ta, va, tb, vb, f.XMin, f.XMax, f.YMin, f.YMax))
            DrawItemLine(canvas, f.X(ta), f.Y(va), f.X(tb), f.Y(vb), item);
    }
}

void DrawErrorBars(Canvas& canvas, const PlotFrame& f, const SeriesPoints& p, const std::vector<double>& errors,
                   const GraphItem& bars)
{
    const auto line = [&](double x1, double y1, double x2, double y2) { DrawItemLine(canvas, x1, y1, x2, y2, bars); };
    const double top = f.Top;
    const double bottom = f.Bottom;
    for (int i = 0; i <= p.Last; ++i) {
        const double t = p.XAt(i);
        const double v = p.YAt(i);
        const double e = ErrorAt(errors, i);
        if (!Finite(t, v) || !std::isfinite(e) || t > f.XMax || t < f.XMin || v < f.YMin)
            continue;
        const double x = f.X(t);
        // A mean above the axis draws the part of its bar that lies inside the plot.
        const double ym = std::clamp(f.Y(v), top, bottom);
        if (bars.BarStyle != 3) {
            const double uncut = f.UnflooredY(v + e);
            const double yt = std::clamp(uncut, top, bottom);
            line(x, yt, x, ym);
            // Ends a little beyond the plot keep their cap on the edge; ends further out get none.
            if (bars.MarkerStyle == 1 && uncut >= 0.9 * top)
                line(x - kCapHalfWidth, yt, x + kCapHalfWidth, yt);
        }
        if (bars.BarStyle != 2) {
            const double uncut = f.UnflooredY(v - e);
            const double yb = std::clamp(uncut, top, bottom);
            line(x, ym, x, yb);
            if (bars.MarkerStyle == 1 && uncut <= 1.1 * bottom)
                line(x - kCapHalfWidth, yb, x + kCapHalfWidth, yb);
        }
    }
}

void DrawSeriesMarkers(Canvas& canvas, const PlotFrame& f, const SeriesPoints& p, const GraphItem& item)
{
    if (item.MarkerSize == 0)
        return;
    for (int i = 0; i <= p.Last; ++i) {
        const double t = p.XAt(i);
        const double v = p.YAt(i);
        if (t >= f.XMin && t <= f.XMax && v >= f.YMin && v <= f.YMax)
            DrawMarker(canvas, f.X(t), f.Y(v), item);
    }
}

// Which edge of the range a clipped end lies on.
enum class Edge { None, Left, Right, Bottom, Top };

// `caption` followed by the display unit `unit`; empty when the unit is (an index outside its
// table).
QString WithUnit(const QString& caption, const QString& unit)
{
    return unit.isEmpty() ? QString() : caption + QLatin1Char(' ') + unit;
}

// Text `choice` of a caption of the pharmacodynamics graph, with the blood-concentration unit
// when it names a concentration; empty for a choice outside the texts.
QString PdCaption(const ModelState& s, const GraphItem& label, int choice, bool concentration)
{
    if (choice < 0 || choice >= int(label.Text.size()))
        return QString();
    const QString& text = label.Text[std::size_t(choice)];
    return concentration ? WithUnit(text, BloodConcUnitName[s.BloodConcUnit]) : text;
}

}  // namespace

bool PlotFrame::Placeable() const
{
    const bool xRange = XMax > XMin && std::isfinite(XMax - XMin);
    const bool yRange = YMax > YMin && std::isfinite(YMax - YMin) && (!LogY || LogYMax > LogYMin);
    return xRange && yRange && Width > 0 && Height > 0;
}

double PlotFrame::X(double t) const { return Left + XScale * (t - XMin); }

double PlotFrame::Y(double v) const
{
    if (!LogY)
        return Bottom - YScale * (v - YMin);
    const double range = LogYMax - LogYMin;
    if (!(range > 0))
        return Bottom;
    return Bottom - Height * (std::max(SafeLog10(v * YFactor), LogYMin) - LogYMin) / range;
}

double PlotFrame::UnflooredY(double v) const
{
    if (!LogY)
        return Y(v);
    const double range = LogYMax - LogYMin;
    if (!(range > 0))
        return Bottom;
    return Bottom - Height * (SafeLog10(v * YFactor) - LogYMin) / range;
}

QString GetScaleNumberFormat(const GraphItem& axis)
{
    const QString decimals = QString(std::max<int>(axis.Decimals, 0), QLatin1Char('0'));
    switch (axis.NumberStyle) {
    case 1:
        return QStringLiteral("0.") + decimals;
    case 2:
        return QStringLiteral("0.") + decimals + QStringLiteral("E+00");
    default:
        return QStringLiteral("0");
    }
}

QString GetScaleWidthPattern(const GraphItem& axis, double value)
{
    switch (axis.NumberStyle) {
    case 0: {
        // A value below 1 (or not a number) has no integer digits to count: the general form.
        if (!(value >= 1) || !std::isfinite(value))
            return QString();
        const int digits = int(std::floor(std::log10(value))) + 1;
        return QString(digits, QLatin1Char('0'));
    }
    case 1:
    case 2:
        return GetScaleNumberFormat(axis);
    default:
        return QString();
    }
}

double InterpolateXAtY(double x1, double y1, double x2, double y2, double y)
{
    return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
}

double InterpolateYAtX(double x1, double y1, double x2, double y2, double x)
{
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

bool ClipToRange(double& ta, double& va, double& tb, double& vb, double xmin, double xmax, double ymin, double ymax)
{
    if (!Finite(ta, va) || !Finite(tb, vb) || !(xmin <= xmax) || !(ymin <= ymax))
        return false;
    // Liang-Barsky on the segment (ta, va) + u (tb - ta, vb - va), 0 <= u <= 1: each edge
    // narrows u; the edges that set the final ends are remembered for the exact crossings.
    const double dt = tb - ta;
    const double dv = vb - va;
    const struct {
        double p, q;
        Edge edge;
    } edges[4] = {{-dt, ta - xmin, Edge::Left},
                  {dt, xmax - ta, Edge::Right},
                  {-dv, va - ymin, Edge::Bottom},
                  {dv, ymax - va, Edge::Top}};
    double u0 = 0, u1 = 1;
    Edge entry = Edge::None, exit = Edge::None;
    for (const auto& e : edges) {
        if (e.p == 0) {
            if (e.q < 0)
                return false;
            continue;
        }
        const double u = e.q / e.p;
        if (e.p < 0) {
            if (u > u1)
                return false;
            if (u > u0) {
                u0 = u;
                entry = e.edge;
            }
        } else {
            if (u < u0)
                return false;
            if (u < u1) {
                u1 = u;
                exit = e.edge;
            }
        }
    }
    const double t1 = ta, v1 = va, t2 = tb, v2 = vb;
    const auto cut = [&](Edge edge, double& t, double& v) {
        switch (edge) {
        case Edge::Left:
        case Edge::Right:
            t = edge == Edge::Left ? xmin : xmax;
            v = InterpolateYAtX(t1, v1, t2, v2, t);
            break;
        case Edge::Bottom:
        case Edge::Top:
            v = edge == Edge::Bottom ? ymin : ymax;
            t = InterpolateXAtY(t1, v1, t2, v2, v);
            break;
        case Edge::None:
            break;
        }
        // The crossing is on the edge; rounding must not put it a hair outside.
        t = std::clamp(t, xmin, xmax);
        v = std::clamp(v, ymin, ymax);
    };
    cut(entry, ta, va);
    cut(exit, tb, vb);
    return true;
}

QString XYGraphXCaption(const ModelState& s, int kind)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return QString();
    const GraphItem& label = s.GraphXLabel[std::size_t(kind)];
    if (kind != 3)
        return label.Text[0];
    return PdCaption(s, label, s.PdGraphXChoice, PdXAxisIsConcentration(s));
}

QString XYGraphYCaption(const ModelState& s, int kind, const GraphCases& cases)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return QString();
    const GraphItem& label = s.GraphYLabel[std::size_t(kind)];
    switch (kind) {
    case 0:
        return WithUnit(label.Text[0], AreaAmountUnitName[s.AmountUnit]);
    case 1:
        return WithUnit(label.Text[0], BloodConcUnitName[s.BloodConcUnit]);
    case 3: {
        if (PdYAxisIsConcentration(s))
            return PdCaption(s, label, s.PdGraphYChoice, true);
        // The effect in the measure the cases drawn give it, as the preview names it; measures
        // that differ are named in the legend, case by case.
        const QString effect = PdCaption(s, label, s.PdGraphYChoice, false);
        const QStringList units = DrawnEffectUnits(cases);
        if (effect.isEmpty() || units.size() > 1)
            return effect;
        return effect + QLatin1Char(' ') + (units.isEmpty() ? EffectUnitName(s) : units.front());
    }
    case 4:
        return WithUnit(label.Text[0], ConcUnitNameCm3[s.SkinConcUnit]);
    default:
        return label.Text[0];
    }
}

PlotFrame DrawXYAxes(Canvas& canvas, const ModelState& s, int kind, bool logY, const GraphCases& cases)
{
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Pixels);
    PlotFrame f;
    if (kind < 0 || kind >= kGraphKindCount)
        return f;
    const std::size_t k = std::size_t(kind);
    // Copies, so that nothing read while drawing can change the items under the drawing.
    const GraphItem xLabel = s.GraphXLabel[k];
    const GraphItem yLabel = s.GraphYLabel[k];
    const GraphItem xAxis = s.GraphXAxis[k];
    const GraphItem yAxis = s.GraphYAxis[k];
    const QString xCaption = XYGraphXCaption(s, kind);
    const QString yCaption = XYGraphYCaption(s, kind, cases);

    f.LogY = logY;
    f.XMin = xAxis.AxisMin;
    f.XMax = xAxis.AxisMax == 0 ? 1.0 : xAxis.AxisMax;
    f.YMin = logY && yAxis.AxisMin <= 0 ? yAxis.AxisLogMin : yAxis.AxisMin;
    f.YMax = yAxis.AxisMax == 0 ? 1.0 : yAxis.AxisMax;
    f.XFactor = GetXUnitFactor(s, kind);
    f.YFactor = GetYUnitFactor(s, kind);
    const int xDivisions = xAxis.Divisions;
    const int yDivisions = yAxis.Divisions;
    const QString xFormat = GetScaleNumberFormat(xAxis);
    const QString yFormat = GetScaleNumberFormat(yAxis);
    const auto number = [&](double value, const QString& pattern) { return FormatGraphNumber(s, value, pattern); };

    // The measures the margins are built from, each in the font it belongs to.
    ApplyItemFont(canvas, yAxis);
    const double w0Y = canvas.TextWidth(QStringLiteral("0"));
    if (logY) {
        f.LogYMax = SafeLog10(f.YMax * f.YFactor);
        f.LogYMin = SafeLog10(f.YMin * f.YFactor);
    }
    const double wY = canvas.TextWidth(number(f.YMax * f.YFactor, GetScaleWidthPattern(yAxis, f.YMax)));
    const double wX = canvas.TextWidth(number(f.XMax * f.XFactor, xFormat));
    ApplyItemFont(canvas, yLabel);
    const double hYL = canvas.TextHeight(QStringLiteral("0"));
    ApplyItemFont(canvas, xAxis);
    const double hX = canvas.TextHeight(QStringLiteral("0"));
    const double w0X = canvas.TextWidth(QStringLiteral("0"));
    ApplyItemFont(canvas, xLabel);
    const double hXL = canvas.TextHeight(QStringLiteral("0"));

    const QRectF area = canvas.ScaleArea();
    f.Left = float(area.left() + 2 * w0Y + 2 * hYL + wY);
    f.Right = float(area.left() + area.width() - w0Y - wX / 2);
    f.Bottom = float(area.top() + area.height() - 2 * w0X - 2 * hXL - hX);
    f.Top = float(area.top() + 1.5 * hYL);
    f.Width = f.Right - f.Left;
    f.Height = f.Bottom - f.Top;
    if (f.XMax > f.XMin)
        f.XScale = f.Width / (f.XMax - f.XMin);
    if (!logY && f.YMax > f.YMin)
        f.YScale = f.Height / (f.YMax - f.YMin);

    // X axis, its ticks and numbers centred under them, and its caption.
    DrawItemLine(canvas, f.Left, f.Bottom, f.Right, f.Bottom, xAxis);
    for (int i = 0; xDivisions > 0 && i <= xDivisions; ++i) {
        const double x = f.Left + double(f.Width) / xDivisions * i;
        DrawItemLine(canvas, x, f.Bottom, x, f.Bottom - kTickLength, xAxis);
    }
    // Numbers from the last to the first; one that would run into the number drawn before it
    // is left out (a plot made very narrow), so the numbers shown stay readable.
    ApplyItemFont(canvas, xAxis);
    double freeRight = std::numeric_limits<double>::infinity();
    for (int i = xDivisions; xDivisions > 0 && i >= 0; --i) {
        const double x = f.Left + double(f.Width) / xDivisions * i;
        const QString text = number((f.XMin + i * (f.XMax - f.XMin) / xDivisions) * f.XFactor, xFormat);
        const double left = x - canvas.TextWidth(text) / 2;
        if (left + canvas.TextWidth(text) > freeRight)
            continue;
        DrawTextAt(canvas, left, f.Bottom + w0X, text);
        freeRight = left;
    }
    ApplyItemFont(canvas, xLabel);
    DrawTextAt(canvas, (f.Left + f.Right) / 2.0 - canvas.TextWidth(xCaption) / 2, f.Bottom + hX + w0X + hXL, xCaption);

    // Y axis with its ticks and numbers right-aligned left of it; logarithmic ticks stand at
    // equal steps of value, so they crowd towards the top.
    DrawItemLine(canvas, f.Left, f.Bottom, f.Left, f.Top, yAxis);
    const bool yTicks = yDivisions > 0 && (!logY || f.LogYMax > f.LogYMin);
    const auto tickValue = [&](int i) { return (f.YMin + i * (f.YMax - f.YMin) / yDivisions) * f.YFactor; };
    const auto tickY = [&](int i) {
        return logY ? f.Bottom - f.Height * (SafeLog10(tickValue(i)) - f.LogYMin) / (f.LogYMax - f.LogYMin)
                    : f.Bottom - double(f.Height) / yDivisions * i;
    };
    for (int i = 0; yTicks && i <= yDivisions; ++i)
        DrawItemLine(canvas, f.Left, tickY(i), f.Left + kTickLength, tickY(i), yAxis);
    ApplyItemFont(canvas, yAxis);
    const auto yNumber = [&](double y, const QString& text) {
        DrawTextAt(canvas, f.Left - w0Y - canvas.TextWidth(text), y - canvas.TextHeight(text) / 2, text);
    };
    if (logY) {
        // The ticks crowd towards the top and leave the lower decades bare: every power of ten
        // gets a tick and a number, and a tick's number that would run into another is left out.
        std::vector<double> values;
        for (int i = 0; yTicks && i <= yDivisions; ++i)
            values.push_back(tickValue(i));
        for (const LogScaleNumber& n : LogScaleNumbers(values, f.LogYMin, f.LogYMax, f.Bottom, f.Height,
                                                       canvas.TextHeight(QStringLiteral("0")))) {
            if (n.Decade)
                DrawItemLine(canvas, f.Left, n.Y, f.Left + kTickLength, n.Y, yAxis);
            yNumber(n.Y, number(n.Value, yFormat));
        }
    } else {
        // Numbers from the top down; one that would run into the number drawn above it (a plot
        // made very low) is left out.
        double freeTop = -std::numeric_limits<double>::infinity();
        for (int i = yDivisions; yTicks && i >= 0; --i) {
            const QString text = number(tickValue(i), yFormat);
            if (tickY(i) - canvas.TextHeight(text) / 2 < freeTop)
                continue;
            yNumber(tickY(i), text);
            freeTop = tickY(i) + canvas.TextHeight(text) / 2;
        }
    }
    SelectVerticalFont(canvas, yLabel);
    DrawTextAt(canvas, area.left() + w0Y, (f.Top + f.Bottom) / 2.0 + canvas.TextWidth(yCaption) / 2, yCaption);
    return f;
}

void DrawXYCase(Canvas& canvas, const PlotFrame& f, const ModelState& s, int kind, const GraphCase& c)
{
    if (!f.Placeable() || kind < 0 || kind >= kGraphKindCount || c.Data == nullptr)
        return;
    const std::size_t k = std::size_t(kind);
    const ModelState& data = *c.Data;
    const GraphItem* items[3] = {&c.SeriesStyleA[k], &c.SeriesStyleB[k], &c.SeriesStyleC[k]};
    SeriesPoints points[3];
    for (int i = 0; i < 3; ++i)
        points[i] = SeriesOf(s, kind, data, items[0]->DataKind, i);
    // A fitted compartment curve is drawn from its model at one point per pixel column, and
    // at the observed times and the end of an infusion: the 51 exported points could step
    // over its peak.
    FittedCurve fitted;
    if (kind == 1 && items[0]->DataKind == kPharmacokinetics && HasCompartmentFit(data)) {
        fitted = CompartmentFitCurve(data, std::max(1, int(std::ceil(f.Width))));
        if (!fitted.Times.empty())
            points[1] = Points(fitted.Times, fitted.Values, int(fitted.Times.size()) - 1);
    }
    const auto shown = [](const GraphItem& item) { return item.Visible == 1; };
    for (int i = 0; i < 3; ++i)
        if (shown(*items[i]))
            DrawSeriesLine(canvas, f, points[i], *items[i]);
    const GraphItem& bars = c.ErrorBarStyle[k];
    if (shown(bars)) {
        DrawErrorBars(canvas, f, points[0], data.DataError, bars);
        if (shown(*items[1]) && items[1]->DataKind == kSkinPermeation)
            DrawErrorBars(canvas, f, points[1], data.DataError2, bars);
    }
    for (int i = 0; i < 3; ++i)
        if (shown(*items[i]))
            DrawSeriesMarkers(canvas, f, points[i], *items[i]);
}

PlotFrame DrawXYGraph(Canvas& canvas, const ModelState& s, int kind, const GraphCases& cases, bool logY)
{
    const PlotFrame frame = DrawXYAxes(canvas, s, kind, logY, cases);
    for (const GraphCase& c : cases)
        DrawXYCase(canvas, frame, s, kind, c);
    return frame;
}
