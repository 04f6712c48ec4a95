/*
 * Draws the small preview graphs of the results and analyses. DrawPreviewGraph chooses captions,
 * number formats and unit factors from a code, lays out the axes from the measured fonts, draws
 * the first series and returns the axis geometry as a PreviewPlotRecord. DrawPreviewCurve,
 * DrawPreviewOverlay and DrawRegressionLine only add lines on the axes of such a record, so they
 * need the record of an earlier DrawPreviewGraph on the same canvas. DrawAnalysisPreview chooses
 * between the two by analysis code: base codes redraw and replace `plot`, while adding codes draw
 * over the `plot` they are given.
 */
#include "preview.h"

#include "colorcode.h"
#include "graphtext.h"
#include "logscale.h"
#include "primitives.h"
#include "seriesprep.h"

#include "captions.h"
#include "fitequation.h"
#include "modelstate.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace {

// Five divisions put six ticks and numbers on each linear axis.
constexpr int kDivisions = 5;
constexpr double kTickLength = 3;
constexpr double kPointRadius = 3;
// Half the width of an error bar's end caps, in pixels.
constexpr double kCapHalfWidth = 2;

// Factor 10^(3 x unit - shift) of the amount, blood and skin concentration display units.

// Last index of the points that every given array holds, up to the requested last index;
// -1 when there is none.
int LastDrawable(const PreviewPoints& points, bool withErrors)
{
    // The last index is capped by the shortest of the arrays used. With LastIndex 50, 40 X values
    // and 60 Y values it is 39. An empty array gives -1, and the line loops then draw nothing.
    long last = std::min<long>(points.LastIndex, long(std::min(points.X.size(), points.Y.size())) - 1);
    if (withErrors)
        last = std::min<long>(last, long(points.E.size()) - 1);
    return int(std::max<long>(last, -1));
}

// y of value `v` (internal units) on the logarithmic axis of `plot`.
double LogPosition(const PreviewPlotRecord& plot, double v)
{
    // Like the linear mapping but on log10 of the display value: LogBottom lands on Bottom and
    // LogTop on Bottom - Height.
    return plot.Bottom
           - plot.Height * (SafeLog10(v * plot.YUnitFactor) - plot.LogBottom) / (plot.LogTop - plot.LogBottom);
}

// A black axis line or tick, one pixel wide.
void AxisLine(Canvas& canvas, double x1, double y1, double x2, double y2)
{
    DrawStyledLine(canvas, x1, y1, x2, y2, 1, kPreviewBlack, 0);
}

// Views a vector as the span that PreviewPoints takes, for use inside its braced initialisers.
std::span<const double> Points(const std::vector<double>& values) { return values; }

}  // namespace

// Each height is measured with its own font selected. The number font is selected again at the
// end, and DrawPreviewGraph relies on it for the X numbers. HR is measured in the vertical label
// font used for the Y caption.
PreviewMeasures MeasurePreviewFonts(Canvas& canvas, const ModelState& s)
{
    PreviewMeasures m;
    ApplyItemFont(canvas, s.PreviewNumberFont);
    m.W0 = canvas.TextWidth(QStringLiteral("0"));
    m.WE = canvas.TextWidth(QStringLiteral("0.00E+00"));
    SelectVerticalFont(canvas, s.PreviewLabelFont);
    m.HR = canvas.TextHeight(QStringLiteral("0"));
    ApplyItemFont(canvas, s.PreviewNumberFont);
    m.HN = canvas.TextHeight(QStringLiteral("0"));
    ApplyItemFont(canvas, s.PreviewLabelFont);
    m.HL = canvas.TextHeight(QStringLiteral("0"));
    ApplyItemFont(canvas, s.PreviewNumberFont);
    return m;
}

// Each code sets the X and Y captions, the format of the X numbers (the Y numbers always use
// kPreviewYFormat), the internal-to-display factors of X and Y, and whether the series is drawn as
// data points with error bars rather than as a line.
std::optional<PreviewAxes> PreviewAxesOf(int code, const ModelState& s)
{
    const QString time = QStringLiteral("Time [h]");
    const QString fixed2 = kFmtFixed2.toString();
    const QString exponent = kPreviewYFormat.toString();
    const QString amount = QStringLiteral("Cumulative Amount ") + AreaAmountUnitName[s.AmountUnit];
    const QString blood = QStringLiteral("Blood Concentration ") + BloodConcUnitName[s.BloodConcUnit];
    const QString effectSite = QStringLiteral("Effect Site Concentration ") + BloodConcUnitName[s.BloodConcUnit];
    const QString effect = QStringLiteral("Pharmacologic Effect ") + EffectUnitName(s);
    const double amountFactor = AmountFactor(s.AmountUnit);
    const double bloodFactor = BloodConcFactor(s.BloodConcUnit);
    switch (code) {
    case 0:
        // Code 0: cumulative amount over time, drawn as a line.
        return PreviewAxes{time, amount, fixed2, 1, amountFactor, false};
    case 1:
        return PreviewAxes{time, blood, fixed2, 1, bloodFactor, false};
    case 3:
        return PreviewAxes{time, effect, fixed2, 1, 1, false};
    case 4:
        // Codes 4 and 5 plot against a concentration rather than time, so their X numbers take the
        // exponent form.
        return PreviewAxes{blood, effect, exponent, bloodFactor, 1, false};
    case 5:
        return PreviewAxes{effectSite, effect, exponent, bloodFactor, 1, false};
    case 103:
        return PreviewAxes{time, effectSite, fixed2, 1, bloodFactor, false};
    case 104:
        return PreviewAxes{blood, effectSite, exponent, bloodFactor, bloodFactor, false};
    case 105:
        return PreviewAxes{effectSite, effectSite, exponent, bloodFactor, bloodFactor, false};
    // Codes 10 and 11 are measured amounts, drawn as points with error bars.
    case 10:
    case 11:
        return PreviewAxes{time, amount, fixed2, 1, amountFactor, true};
    case 20:
        return PreviewAxes{time, blood, fixed2, 1, bloodFactor, true};
    case 30:
    case 31:
    case 32:
        // Codes 30 to 32 are skin concentration against depth in DepthUnit. Code 32 writes its X
        // numbers with two decimals, 30 and 31 with five.
        return PreviewAxes{QStringLiteral("x ") + LengthUnitName[s.DepthUnit],
                           QStringLiteral("Drug Concentration ") + ConcUnitName[s.SkinConcUnit],
                           code == 32 ? fixed2 : kFmtFixed5.toString(),
                           DepthFactor(s.DepthUnit),
                           SkinConcFactor(s.SkinConcUnit),
                           true};
    case 50:
        return PreviewAxes{time, effect, fixed2, 1, 1, true};
    case 60:
        return PreviewAxes{time, QStringLiteral("Fa [%]"), fixed2, 1, 1, false};
    // An unknown code has no axes, and DrawPreviewGraph then leaves the canvas untouched.
    default:
        return std::nullopt;
    }
}

std::optional<PreviewPlotRecord> DrawPreviewGraph(Canvas& canvas, const ModelState& s, int code,
                                                  const PreviewPoints& points, double xmax, double ymax, bool logY,
                                                  double ymin)
{
    const std::optional<PreviewAxes> axes = PreviewAxesOf(code, s);
    if (!axes)
        return std::nullopt;
    // The canvas is cleared only once the code is known to have axes.
    canvas.Clear();
    canvas.SetScaleUnit(ScaleUnit::Pixels);
    const QRectF area = canvas.ScaleArea();
    const PreviewMeasures measures = MeasurePreviewFonts(canvas, s);
    const double w0 = measures.W0;
    const double wE = measures.WE;
    const double hR = measures.HR;
    const double hN = measures.HN;
    const double hL = measures.HL;
    // Width of xmax written in the Y scale form. Half of it stays free to the right of the plot,
    // because the last X number is centred on the axis' end.
    const double wX = canvas.TextWidth(FormatGraphNumber(s, xmax, kPreviewYFormat));

    PreviewPlotRecord p;
    // The left margin takes the vertical Y caption and one number in exponent form. With w0 = 7,
    // hR = 15 and wE = 56, the Y axis stands 100 pixels in from the left edge.
    p.Left = float(area.left() + 2 * w0 + 2 * hR + wE);
    p.Right = float(area.left() + area.width() - w0 - wX / 2);
    // Below the plot there is room for one row of numbers and the X caption, with w0 gaps around
    // them.
    p.Bottom = float(area.top() + area.height() - 2 * w0 - 2 * hL - hN);
    // The top margin keeps the upper half of the top Y number inside the picture.
    p.Top = float(area.top() + 1.5 * hR);
    p.Width = p.Right - p.Left;
    p.Height = p.Bottom - p.Top;
    p.YUnitFactor = axes->YFactor;
    // A zero maximum (no results yet) gives an axis from 0 to 1.
    const double xMax = xmax == 0 ? 1 : xmax;
    const double yMax = ymax == 0 ? 1 : ymax;
    // With xMax 24 and Width 400, each internal X unit is about 16.7 pixels.
    p.XScale = p.Width / xMax;

    AxisLine(canvas, p.Left, p.Bottom, p.Right, p.Bottom);
    for (int i = 0; i <= kDivisions; ++i) {
        const double x = p.Left + p.Width / kDivisions * i;
        AxisLine(canvas, x, p.Bottom, x, p.Bottom - kTickLength);
        // X numbers run in equal steps up to the axis end in display units: for xMax 24 and factor
        // 1 they read 0, 4.8, 9.6, 14.4, 19.2 and 24.
        const QString number = FormatGraphNumber(s, xMax * axes->XFactor / kDivisions * i, axes->XFormat);
        DrawTextAt(canvas, x - canvas.TextWidth(number) / 2, p.Bottom + w0, number);
    }
    // The X caption is centred under the plot, below the numbers, in the label font. The number
    // font is then selected again for the Y axis.
    ApplyItemFont(canvas, s.PreviewLabelFont);
    DrawTextAt(canvas, (p.Left + p.Right) / 2 - canvas.TextWidth(axes->XCaption) / 2, p.Bottom + w0 + hN + hL,
               axes->XCaption);

    ApplyItemFont(canvas, s.PreviewNumberFont);
    AxisLine(canvas, p.Left, p.Bottom, p.Left, p.Top);
    const auto yTick = [&](double y) { AxisLine(canvas, p.Left, y, p.Left + kTickLength, y); };
    const auto yNumber = [&](double y, double value) {
        const QString number = FormatGraphNumber(s, value, kPreviewYFormat);
        DrawTextAt(canvas, p.Left - w0 - canvas.TextWidth(number), y - hN / 2, number);
    };
    if (!logY) {
        // Linear Y: the top of the axis is yMax, and the numbers are yMax × YFactor in five equal
        // steps.
        p.YScale = p.Height / yMax;
        for (int i = 0; i <= kDivisions; ++i) {
            yTick(p.Bottom - p.Height / kDivisions * i);
            yNumber(p.Bottom - p.Height / kDivisions * i, yMax * axes->YFactor / kDivisions * i);
        }
    } else {
        // Six scale values equally spaced in value, placed on the logarithmic axis, where they
        // crowd towards the top: every power of ten gets a tick and a number, and a tick's
        // number that would run into another is left out.
        p.LogTop = SafeLog10(yMax * axes->YFactor);
        // Both ends are kept in display units, which LogPosition and LogScaleNumbers work in.
        p.LogBottom = SafeLog10(ymin * axes->YFactor);
        const double step = (yMax - ymin) / kDivisions;
        p.YScale = step;
        std::vector<double> values;
        for (int i = 0; i <= kDivisions; ++i) {
            const double v = ymin + step * i;
            yTick(LogPosition(p, v));
            // The six tick values are handed on in display units, rising.
            values.push_back(v * axes->YFactor);
        }
        for (const LogScaleNumber& n : LogScaleNumbers(values, p.LogBottom, p.LogTop, p.Bottom, p.Height, hN)) {
            // Decades get a tick of their own; the other numbers sit on ticks already drawn.
            if (n.Decade)
                yTick(n.Y);
            yNumber(n.Y, n.Value);
        }
    }

    SelectVerticalFont(canvas, s.PreviewLabelFont);
    // Vertical text reads upwards from the given point, so starting half the caption's width below
    // the plot's middle centres it on the Y axis.
    DrawTextAt(canvas, area.left() + w0, (p.Top + p.Bottom) / 2 + canvas.TextWidth(axes->YCaption) / 2, axes->YCaption);

    // In log mode Y values go through the logarithmic axis; otherwise they go linearly from the X
    // axis.
    const auto y = [&](double value) { return logY ? LogPosition(p, value) : p.Bottom - p.YScale * value; };
    const auto x = [&](double value) { return p.Left + p.XScale * value; };
    if (!axes->DataPoints) {
        const int last = LastDrawable(points, false);
        // Line series: red segments from each point to the next, up to the last drawable index.
        for (int i = 0; i < last; ++i)
            DrawStyledLine(canvas, x(points.X[i]), y(points.Y[i]), x(points.X[i + 1]), y(points.Y[i + 1]), 1,
                           kPreviewRed, 0);
    } else {
        const int last = LastDrawable(points, true);
        // Data series: at each point a vertical bar from Y - E to Y + E in the shadow colour, with
        // short end caps, and a red circle filled white at Y.
        for (int i = 0; i <= last; ++i) {
            const double px = x(points.X[i]);
            const double high = y(points.Y[i] + points.E[i]);
            const double low = y(points.Y[i] - points.E[i]);
            DrawStyledLine(canvas, px, high, px, low, 1, kButtonShadowColor, 0);
            DrawStyledLine(canvas, px - kCapHalfWidth, high, px + kCapHalfWidth, high, 1, kButtonShadowColor, 0);
            DrawStyledLine(canvas, px - kCapHalfWidth, low, px + kCapHalfWidth, low, 1, kButtonShadowColor, 0);
            DrawCircleMarker(canvas, px, y(points.Y[i]), kPointRadius, kPreviewRed, kPreviewWhite, kFillSolid);
        }
    }
    // The caller keeps this record to add more lines on the same axes.
    return p;
}

void DrawPreviewCurve(Canvas& canvas, const PreviewPlotRecord& p, const PreviewPoints& points, bool logY, double ymin)
{
    // Heights above the X axis; the curve is cut at the floor level.
    const auto height = [&](double v) {
        // Height above the X axis in pixels, on the logarithmic or the linear scale.
        return logY ? (SafeLog10(v * p.YUnitFactor) - p.LogBottom) * p.Height / (p.LogTop - p.LogBottom) : p.YScale * v;
    };
    // On a log axis the floor is the height of ymin, rounded through float; on a linear axis it is
    // the X axis itself.
    const double floor = logY ? double(float(height(ymin))) : 0.0;
    const int last = LastDrawable(points, false);
    for (int i = 0; i < last; ++i) {
        double x1 = p.Left + p.XScale * points.X[i];
        double x2 = p.Left + p.XScale * points.X[i + 1];
        double h1 = height(points.Y[i]);
        double h2 = height(points.Y[i + 1]);
        // A segment that crosses the floor is cut where it meets it, by linear interpolation. For
        // x1 = 0, x2 = 10, h1 = -5, h2 = 5 and a floor of 0, the lower end moves to x = 5.
        if (h1 < floor && floor <= h2) {
            x1 = (x2 - x1) * floor / (h2 - h1) + (x1 * h2 - x2 * h1) / (h2 - h1);
            h1 = floor;
        } else if (h1 >= floor && floor > h2) {
            x2 = (x2 - x1) * floor / (h2 - h1) + (x1 * h2 - x2 * h1) / (h2 - h1);
            h2 = floor;
        }
        // Segments wholly below the floor, or with a NaN height, are not drawn.
        if (h1 >= floor && h2 >= floor)
            DrawStyledLine(canvas, x1, p.Bottom - h1, x2, p.Bottom - h2, 1, kPreviewBlue, 0);
    }
}

void DrawPreviewOverlay(Canvas& canvas, const PreviewPlotRecord& p, const PreviewPoints& points, qint32 color)
{
    const int last = LastDrawable(points, false);
    // Always maps Y linearly through YScale, so it fits only previews drawn with a linear Y axis.
    for (int i = 0; i < last; ++i)
        DrawStyledLine(canvas, p.Left + p.XScale * points.X[i], p.Bottom - p.YScale * points.Y[i],
                       p.Left + p.XScale * points.X[i + 1], p.Bottom - p.YScale * points.Y[i + 1], 1, color, 0);
}

void DrawRegressionLine(Canvas& canvas, const PreviewPlotRecord& p, int row, std::span<const double> lag,
                        std::span<const double> intercept, std::span<const double> slope, double xmax, double ymax)
{
    // Rows are 1-based. A row of 0 or one beyond any of the three arrays draws nothing.
    const long j = long(row) - 1;
    if (j < 0 || std::size_t(j) >= lag.size() || std::size_t(j) >= intercept.size() || std::size_t(j) >= slope.size())
        return;
    // A zero maximum becomes 1, as DrawPreviewGraph does, so the line matches the drawn axes.
    const double xMax = xmax == 0 ? 1 : xmax;
    const double yMax = ymax == 0 ? 1 : ymax;
    const double b = intercept[std::size_t(j)];
    const double m = slope[std::size_t(j)];
    // With an intercept of 0 or above, the line starts on the Y axis at that intercept. With a
    // negative intercept, it starts on the X axis at the lag time.
    const QPointF start = b >= 0 ? QPointF(p.Left, p.Bottom - p.YScale * b)
                                 : QPointF(p.Left + p.XScale * lag[std::size_t(j)], p.Bottom);
    const double yEnd = m * xMax + b;
    // A line that would leave the top of the plot ends where it reaches yMax. With b = 2, m = 1,
    // xMax = 10 and yMax = 8, yEnd would be 12, so the line ends at x = 6.
    const QPointF end = yEnd > yMax && m != 0 ? QPointF((yMax - b) / m * p.XScale + p.Left, p.Bottom - p.YScale * yMax)
                                              : QPointF(p.Left + p.XScale * xMax, p.Bottom - p.YScale * yEnd);
    DrawStyledLine(canvas, start.x(), start.y(), end.x(), end.y(), 1, kPreviewBlue, 0);
}

namespace {

// The amount and blood-concentration previews: drug A as the graph's own curve, B and C added.
PreviewPlotRecord DrawDrugPreview(Canvas& canvas, const ModelState& s, int code, const std::vector<double>& a,
                                  const std::vector<double>& b, const std::vector<double>& c, double ymax)
{
    // Codes 0 and 1 always have axes, so the dereference always finds a record. The X axis runs to
    // the results' time maximum.
    const PreviewPlotRecord plot = *DrawPreviewGraph(
        canvas, s, code, {Points(s.TimePoints), Points(a), {}, s.LastTimeIndex}, s.ResultMaxima.Time, ymax, false, 0);
    // Drugs B and C are added only when metabolism is on, and C only when the model has it: B in
    // blue, C in green.
    if (s.ModelChoice.Metabolism == 1) {
        DrawPreviewOverlay(canvas, plot, {Points(s.TimePoints), Points(b), {}, s.LastTimeIndex}, kPreviewBlue);
        if (s.MetabolismParams.HasDrugC == 1)
            DrawPreviewOverlay(canvas, plot, {Points(s.TimePoints), Points(c), {}, s.LastTimeIndex}, kPreviewGreen);
    }
    return plot;
}

}  // namespace

PreviewPlotRecord DrawAmountPreview(Canvas& canvas, const ModelState& s)
{
    return DrawDrugPreview(canvas, s, 0, s.AmountA, s.AmountB, s.AmountC, s.ResultMaxima.Amount);
}

PreviewPlotRecord DrawBloodConcPreview(Canvas& canvas, const ModelState& s)
{
    return DrawDrugPreview(canvas, s, 1, s.BloodConcA, s.BloodConcB, s.BloodConcC, s.ResultMaxima.BloodConc);
}

namespace {

// An axis of the effect preview: the time course it shows and that course's maximum.
struct EffectAxis {
    // Points into the ModelState, so it is valid only while that state lives.
    const std::vector<double>* Values;
    double Max;
};

// The X axis of choice 0 time, 1 blood concentration of drug A, 2 effect-site concentration;
// the Y axis of choice 0 effect, 1 effect-site concentration. Empty for another choice.
std::optional<EffectAxis> EffectAxisOf(const ModelState& s, int choice, bool yAxis)
{
    const ResultMaximaRecord& rm = s.ResultMaxima;
    const EffectAxis site{&s.EffectSiteConc, rm.EffectSiteConc};
    const EffectAxis xAxes[] = {{&s.TimePoints, rm.Time}, {&s.BloodConcA, rm.BloodConcA}, site};
    const EffectAxis yAxes[] = {{&s.EffectValues, rm.Effect}, site};
    // There are three X choices and two Y choices; any choice outside these gives no axis.
    const int count = yAxis ? 2 : 3;
    if (choice < 0 || choice >= count)
        return std::nullopt;
    return yAxis ? yAxes[choice] : xAxes[choice];
}

}  // namespace

std::optional<PreviewPlotRecord> DrawEffectPreview(Canvas& canvas, const ModelState& s)
{
    const std::optional<EffectAxis> x = EffectAxisOf(s, s.PdGraphXChoice, false);
    const std::optional<EffectAxis> y = EffectAxisOf(s, s.PdGraphYChoice, true);
    if (!x || !y)
        return std::nullopt;
    // Y choice 1 with X choice 2 gives code 105, and 0 with 0 gives 3. Each of the six valid pairs
    // has axes in PreviewAxesOf.
    const int code = 100 * s.PdGraphYChoice + s.PdGraphXChoice + 3;
    return DrawPreviewGraph(canvas, s, code, {Points(*x->Values), Points(*y->Values), {}, s.LastTimeIndex}, x->Max,
                            y->Max, false, 0);
}

int AnalysisPreviewPicture(int code)
{
    // Codes 12 and 13, which draw from the second data arrays, give 5. The other analysis codes
    // give 4, and any unknown code gives -1.
    switch (code) {
    case 10:
    case 11:
    case 15:
    case 20:
    case 21:
    case 30:
    case 31:
    case 40:
        return 4;
    case 12:
    case 13:
        return 5;
    default:
        return -1;
    }
}

// True exactly for the codes that DrawAnalysisPreview draws over an existing `plot` without
// clearing it.
bool AnalysisPreviewAdds(int code) { return code == 11 || code == 13 || code == 15 || code == 21 || code == 31; }

bool DrawAnalysisPreview(Canvas& canvas, const ModelState& s, int code, int arg, double ymax, double ymin,
                         PreviewPlotRecord& plot)
{
    const ResultMaximaRecord& rm = s.ResultMaxima;
    // For codes 20, 21, 30 and 31, a non-zero arg means a logarithmic Y axis. For codes 11 and 13,
    // arg is the 0-based regression row.
    const bool logY = arg != 0;
    // The fitted curves have 51 points.
    constexpr int kFitLast = 50;
    std::optional<PreviewPlotRecord> drawn;
    switch (code) {
    case 10:
        // Released amounts reach up to their fitted curve (code 15) where it runs above them.
        drawn = DrawPreviewGraph(canvas, s, 10,
                                 {Points(s.TimePoints), Points(s.AmountA), Points(s.DataError), s.LastTimeIndex},
                                 rm.PermeationTime, std::max(rm.AmountA, ReleaseFitMaximum(s)), false, 0);
        break;
    case 11:
        DrawRegressionLine(canvas, plot, arg + 1, s.RegLagTime, s.RegIntercept, s.RegSlope, rm.PermeationTime,
                           rm.AmountA);
        return true;
    case 12:
        // Code 12 draws the second data set through axes code 11, up to DataCount2.
        drawn = DrawPreviewGraph(canvas, s, 11,
                                 {Points(s.DataTime2), Points(s.AmountB), Points(s.DataError2), s.DataCount2},
                                 rm.PermeationTime2, rm.AmountB, false, 0);
        break;
    case 13:
        DrawRegressionLine(canvas, plot, arg + 1, s.RegLagTime2, s.RegIntercept2, s.RegSlope2, rm.PermeationTime2,
                           rm.AmountB);
        return true;
    case 15:
        // Code 15: the 51 stored fitted points, drawn linearly over the code 10 preview.
        DrawPreviewCurve(canvas, plot, {Points(s.DataTime2), Points(s.AmountB), {}, kFitLast}, false, 0);
        return true;
    case 20:
        // Code 20: blood concentrations with error bars. The caller's ymax and ymin set the Y
        // axis, and arg sets whether it is logarithmic.
        drawn = DrawPreviewGraph(canvas, s, 20,
                                 {Points(s.TimePoints), Points(s.BloodConcA), Points(s.DataError), s.LastTimeIndex},
                                 rm.PkTime, ymax, logY, ymin);
        break;
    case 21: {
        // From the fitted model at one point per pixel column, so its peak is drawn where it is.
        const FittedCurve fitted = CompartmentFitCurve(s, std::max(1, int(std::ceil(plot.Width))));
        if (fitted.Times.empty())
            DrawPreviewCurve(canvas, plot, {Points(s.DataTime2), Points(s.BloodConcB), {}, kFitLast}, logY,
                             rm.PkMinPositive);
        else
            DrawPreviewCurve(canvas, plot,
                             {Points(fitted.Times), Points(fitted.Values), {}, int(fitted.Times.size()) - 1}, logY,
                             rm.PkMinPositive);
        return true;
    }
    case 30:
        // The axes code follows the depth unit, so a DepthUnit other than 0 to 2 finds no axes and
        // returns false. The X axis runs to the stratum corneum thickness.
        drawn = DrawPreviewGraph(canvas, s, 30 + s.DepthUnit,
                                 {Points(s.TimePoints), Points(s.BloodConcA), Points(s.DataError), s.LastTimeIndex},
                                 s.EstimationData.ThicknessSC, ymax, logY, rm.DistributionMinPositive);
        break;
    case 31:
        DrawPreviewCurve(canvas, plot, {Points(s.DataTime2), Points(s.BloodConcB), {}, kFitLast}, logY,
                         rm.DistributionMinPositive);
        return true;
    case 40:
        // Code 40: effect values with error bars through axes code 50.
        drawn = DrawPreviewGraph(canvas, s, 50,
                                 {Points(s.TimePoints), Points(s.EffectValues), Points(s.DataError), s.LastTimeIndex},
                                 rm.PdTime, rm.Effect, false, 0);
        break;
    default:
        // An unknown code returns false and leaves `plot` unchanged.
        return false;
    }
    // `plot` is replaced only when a base code has actually drawn, so the adding codes that follow
    // use the new axes.
    if (drawn)
        plot = *drawn;
    return drawn.has_value();
}
