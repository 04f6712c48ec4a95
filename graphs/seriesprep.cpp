#include "seriesprep.h"

#include "colorcode.h"
#include "graphcases.h"
#include "graphtext.h"
#include "primitives.h"
#include "skinprofile.h"

#include "captions.h"
#include "exchangefiles.h"
#include "fitequation.h"
#include "graphsettings.h"
#include "modelstate.h"
#include "paths.h"
#include "units.h"

#include <cmath>

namespace {

using namespace datakind;

constexpr int kDivisions = 5;
constexpr int kProfileDivisions = 10;

double Power10(int exponent) { return std::pow(10.0, exponent); }

// Element `i` of `values`, 0 when the case does not hold it.
double ValueAt(const std::vector<double>& values, int i)
{
    return i >= 0 && std::size_t(i) < values.size() ? values[std::size_t(i)] : 0.0;
}

// True when the series, error bars and note of graph kind `k` already belong to the current
// case (series ids of its serial) and to its data type.
bool SeriesBelongToCase(const ModelState& s, int k)
{
    const auto id = [&](int category) { return qint16(category * 1000 + s.CurrentCase); };
    const std::size_t kind = std::size_t(k);
    return s.SeriesStyleA[kind].SeriesId == id(1) && s.SeriesStyleB[kind].SeriesId == id(2)
           && s.SeriesStyleC[kind].SeriesId == id(3) && s.SeriesStyleA[kind].DataKind == s.DataType
           && s.SeriesStyleB[kind].DataKind == s.DataType && s.SeriesStyleC[kind].DataKind == s.DataType
           && s.ErrorBarStyle[kind].DataKind == s.DataType && s.GraphNote[kind].DataKind == s.DataType;
}

// The default styles of the current case's series, error bars and note kind in graph kind `k`.
void SetSeriesDefaults(ModelState& s, int k)
{
    const std::size_t kind = std::size_t(k);
    const QString name = CaseName(s.CurrentCase);
    const qint32 color = SeriesColor(s.CurrentCase - 1);
    const bool simulation = s.DataType == kSimulation;
    GraphItem& a = s.SeriesStyleA[kind];
    GraphItem& b = s.SeriesStyleB[kind];
    GraphItem& c = s.SeriesStyleC[kind];
    GraphItem& bars = s.ErrorBarStyle[kind];
    for (GraphItem* series : {&a, &b, &c}) {
        series->DataKind = s.DataType;
        series->LineColor = color;
        series->MarkerForeColor = color;
        series->MarkerBackColor = 0xFFFFFF;
    }
    a.Text[0] = name;
    b.Text[0] = name + QLatin1Char('B');
    c.Text[0] = name + QLatin1Char('C');
    a.SeriesId = qint16(1000 + s.CurrentCase);
    b.SeriesId = qint16(2000 + s.CurrentCase);
    c.SeriesId = qint16(3000 + s.CurrentCase);
    a.LineStyle = 1;
    b.LineStyle = 3;
    c.LineStyle = 1;
    a.LineWidth = simulation ? 1 : 0;
    c.LineWidth = 2;
    a.MarkerStyle = 1;
    b.MarkerStyle = 2;
    c.MarkerStyle = 1;
    a.MarkerSize = simulation ? 0 : 3;
    c.MarkerSize = 0;
    bars.DataKind = s.DataType;
    bars.LineStyle = 1;
    bars.LineWidth = simulation ? 0 : 1;
    bars.LineColor = kButtonShadowColor;
    bars.MarkerStyle = 1;
    bars.BarStyle = 1;
    s.GraphNote[kind].DataKind = s.DataType;
}

// True for a simulation of the living body; an in vitro one has no blood concentrations.
bool InVivo(const ModelState& s) { return s.SkinParams.Condition == 0; }

// Visible of a fitted curve: shown unless the fit failed, once the fit has a maximum.
qint16 FitShown(const ModelState& s, double fitMaximum)
{
    return fitMaximum > 0 ? qint16(1 - s.FitErrorFlag) : qint16(0);
}

// Visible of the curve a case of data kind `dataKind` has in the pharmacodynamics graph: the
// effect of a simulation with pharmacodynamics, or the observed effects.
qint16 EffectCurveShown(const ModelState& s, int dataKind)
{
    if (dataKind == kSimulation)
        return s.ModelChoice.Pharmacodynamics;
    return dataKind == kPharmacodynamics ? qint16(1) : qint16(0);
}

// The largest blood concentration of drug `drug` (0 A, 1 B, 2 C) of a case, mcg/mL; 0 for
// another drug.
double BloodConcMaximum(const ResultMaximaRecord& r, int drug)
{
    switch (drug) {
    case 0:
        return r.BloodConcA;
    case 1:
        return r.BloodConcB;
    case 2:
        return r.BloodConcC;
    default:
        return 0;
    }
}

// Line and marker of series B: a drawn curve (drug B or a fit), or the points of data set 2.
void SeriesBAsCurve(GraphItem& b)
{
    b.LineWidth = 1;
    b.MarkerSize = 0;
}

void SeriesBAsPoints(GraphItem& b)
{
    b.LineWidth = 0;
    b.MarkerSize = 3;
}

void ShowSeries(ModelState& s, int k)
{
    const std::size_t kind = std::size_t(k);
    GraphItem& a = s.SeriesStyleA[kind];
    GraphItem& b = s.SeriesStyleB[kind];
    GraphItem& c = s.SeriesStyleC[kind];
    GraphItem& bars = s.ErrorBarStyle[kind];
    const ResultMaximaRecord& rm = s.ResultMaxima;
    a.Visible = 0;
    b.Visible = 0;
    c.Visible = 0;
    bars.Visible = 0;
    switch (k) {
    case 0:
        if (a.DataKind == kSimulation || a.DataKind == kSkinPermeation || a.DataKind == kMatrixRelease)
            a.Visible = 1;
        if (b.DataKind == kSimulation) {
            b.Visible = s.ModelChoice.Metabolism;
            SeriesBAsCurve(b);
        } else if (b.DataKind == kSkinPermeation) {
            b.Visible = s.AnalysisLayers;
            SeriesBAsPoints(b);
        } else if (b.DataKind == kMatrixRelease) {
            b.Visible = FitShown(s, rm.ReleaseFit);
            SeriesBAsCurve(b);
        }
        if (c.DataKind == kSimulation)
            c.Visible = s.MetabolismParams.HasDrugC;
        if (bars.DataKind == kSkinPermeation || bars.DataKind == kMatrixRelease)
            bars.Visible = 1;
        break;
    case 1: {
        // An in vitro simulation has no blood, so no blood curve of any of its drugs.
        const bool inVivo = InVivo(s);
        if (a.DataKind == kSimulation)
            a.Visible = inVivo ? 1 : 0;
        else if (a.DataKind == kPharmacokinetics)
            a.Visible = 1;
        if (b.DataKind == kSimulation) {
            b.Visible = inVivo ? s.ModelChoice.Metabolism : qint16(0);
            SeriesBAsCurve(b);
        } else if (b.DataKind == kPharmacokinetics && s.PkRoute > 0) {
            b.Visible = FitShown(s, rm.PkFit);
            SeriesBAsCurve(b);
        }
        if (c.DataKind == kSimulation)
            c.Visible = inVivo ? s.MetabolismParams.HasDrugC : qint16(0);
        if (bars.DataKind == kPharmacokinetics)
            bars.Visible = 1;
        break;
    }
    case 3:
        a.Visible = EffectCurveShown(s, a.DataKind);
        if (bars.DataKind == kPharmacodynamics)
            bars.Visible = 1;
        break;
    case 4:
        if (a.DataKind == kSkinDistribution)
            a.Visible = 1;
        if (b.DataKind == kSkinDistribution) {
            b.Visible = FitShown(s, rm.DistributionFit);
            SeriesBAsCurve(b);
        }
        if (bars.DataKind == kSkinDistribution)
            bars.Visible = 1;
        break;
    default:
        break;
    }
}

// The concentration maximum of the skin profile graph for the chosen drug and layout.
double ProfileAxisMaximum(const ModelState& s, ProfileMaximaRecord& p)
{
    const ResultMaximaRecord& rm = s.ResultMaxima;
    switch (s.ProfileDrugChoice) {
    case 0:
        p = {rm.SkinConcA, rm.ViableConcA, rm.FormulationConcA};
        break;
    case 1:
        p = {rm.SkinConcB, rm.ViableConcB, 1.0};
        break;
    case 2:
        p = {rm.SkinConcC, rm.ViableConcC, 1.0};
        break;
    default:
        break;  // the maxima of the previous preparation stay
    }
    switch (s.SkinProfileLayout) {
    case 0:
    case 5:
        if (p.ProfileViableMax > p.ProfileAxisMax)
            p.ProfileAxisMax = p.ProfileViableMax;
        break;
    case 2:
    case 8:
        p.ProfileAxisMax = p.ProfileViableMax;
        break;
    case 4:
    case 9:
        if (p.ProfileFormulationMax > p.ProfileAxisMax)
            p.ProfileAxisMax = p.ProfileFormulationMax;
        break;
    case 6:
    case 10:
        p.ProfileAxisMax = p.ProfileFormulationMax;
        break;
    default:
        break;
    }
    return p.ProfileAxisMax;
}

void SetAxes(ModelState& s, GraphRunState& g, int k)
{
    const std::size_t kind = std::size_t(k);
    const OverallMaximaRecord& o = g.OverallMaxima;
    GraphItem& x = s.GraphXAxis[kind];
    GraphItem& y = s.GraphYAxis[kind];
    x.AxisMin = 0;
    x.Divisions = kDivisions;
    y.AxisMin = 0;
    y.AxisLogMin = 0;
    y.Divisions = k == 2 ? kProfileDivisions : kDivisions;
    switch (k) {
    case 0:
        x.AxisMax = std::max(o.Time, o.PermeationTime);
        y.AxisMax = o.Amount;
        break;
    case 1:
        // Only cases with blood concentrations set the time axis: the in vivo runs and the
        // pharmacokinetic data. A logarithmic axis starts at the smallest observed value.
        x.AxisMax = std::max(o.BloodTime, o.PkTime);
        y.AxisMax = o.BloodConc;
        y.AxisLogMin = SmallestPositive(o.PkMinPositive, s.ResultMaxima.PkMinPositive);
        break;
    case 2:
        x.AxisMax = o.Time;
        y.AxisMax = ProfileAxisMaximum(s, g.ProfileMaxima);
        break;
    case 3:
        switch (s.PdGraphXChoice) {
        case 0:
            x.AxisMax = std::max(o.Time, o.PdTime);
            break;
        case 1:
            x.AxisMax = o.EffectBloodConc;
            break;
        case 2:
            x.AxisMax = o.EffectSiteConc;
            break;
        default:
            break;
        }
        if (s.PdGraphYChoice == 0)
            y.AxisMax = o.Effect;
        else if (s.PdGraphYChoice == 1)
            y.AxisMax = o.EffectSiteConc;
        x.NumberStyle = s.PdGraphXChoice == 0 ? 1 : 2;
        x.Decimals = s.PdGraphXChoice == 0 ? 1 : 2;
        break;
    case 4:
        x.AxisMax = o.DistributionDepth;
        y.AxisMax = o.DistributionConc;
        y.AxisLogMin = SmallestPositive(o.DistributionMinPositive, s.ResultMaxima.DistributionMinPositive);
        break;
    default:
        break;
    }
}

// "label = value" note lines.
QString Line(const QString& label, const QString& value) { return label + QStringLiteral(" = ") + value; }

// The line of a flux or lag time of the steady-state regression, in the pattern the data page
// shows it in; empty while there is none (the fields hold 0 until a regression or the user
// gives them a value).
QString RegressionLine(const ModelState& s, const QString& label, double value, QStringView pattern)
{
    return value != 0 ? Line(label, FormatGraphNumber(s, value, pattern)) : QString();
}

// A flux, written with the significant digits of the pages: small fluxes keep their digits.
QString FluxLine(const ModelState& s, const QString& label, double value)
{
    return RegressionLine(s, label, value, kFmtExponent);
}

// A lag time in hours, as the data page shows it.
QString LagLine(const ModelState& s, const QString& label, double value)
{
    return RegressionLine(s, label, value, kFmtFixed5);
}

// True when the case holds more than one time point: one output time is no run, and one
// observation encloses no area.
bool HasTimeSpan(const ModelState& s) { return s.LastTimeIndex > 0; }

// The AUC line of drug `drug` (0 A, 1 B, 2 C) with display factor `f`. Results (AUC, Cmax)
// keep the significant digits the result pages show: a small AUC is never rounded to 0.
QString AucLine(const ModelState& s, int drug, double f)
{
    const std::vector<double>& cumulative = drug == 0 ? s.CumAucA : drug == 1 ? s.CumAucB : s.CumAucC;
    const int from = s.AucRange[0];
    const int to = s.AucRange[1];
    return QStringLiteral("AUC (") + FormatGraphNumber(s, ValueAt(s.TimePoints, from), kFmtFixed2)
           + QStringLiteral(" - ") + FormatGraphNumber(s, ValueAt(s.TimePoints, to), kFmtFixed2)
           + QStringLiteral(" h) ") + AucUnitName[s.BloodConcUnit] + QStringLiteral(" = ")
           + FormatGraphNumber(s, f * (ValueAt(cumulative, to) - ValueAt(cumulative, from)), kFmtExponent);
}

void WriteNotes(ModelState& s, int k)
{
    GraphItem& note = s.GraphNote[std::size_t(k)];
    auto& text = note.Text;
    const int dk = note.DataKind;
    const double f = BloodConcFactor(s.BloodConcUnit);
    const EstimationDataRecord& e = s.EstimationData;
    switch (k) {
    case 0:
        note.Visible = dk > 0 ? 1 : 0;
        if (dk == kSkinPermeation && s.AnalysisLayers == 1) {
            text[0] = FluxLine(s, QStringLiteral("Steady-State Flux Across Intact Skin [mcg/cm2/h]"), e.FluxIntact);
            text[1] = LagLine(s, QStringLiteral("Time Lag Across Intact Skin [h]"), e.LagIntact);
            text[2] = FluxLine(s, QStringLiteral("Steady-State Flux Across Stripped Skin [mcg/cm2/h]"), e.FluxStripped);
            text[3] = LagLine(s, QStringLiteral("Time Lag Across Stripped Skin [h]"), e.LagStripped);
        } else if (dk == kSkinPermeation && s.AnalysisLayers == 0) {
            text[0] = FluxLine(s, QStringLiteral("Steady-State Flux Across Skin [mcg/cm2/h]"), e.FluxIntact);
            text[1] = LagLine(s, QStringLiteral("Time Lag Across Skin [h]"), e.LagIntact);
        } else if (dk == kMatrixRelease) {
            text[0] = QStringLiteral("Thickness of Matrix [cm] = ") + GeneralGraphNumber(s, s.MatrixThickness);
            text[1] = QStringLiteral("Loading Amount [mcg/cm2] = ") + GeneralGraphNumber(s, s.MatrixLoading);
            text[2] = Line(QStringLiteral("Diffusion Coefficient in Matrix [cm2/s]"),
                           FormatGraphNumber(s, s.MatrixDiffusivity, kFmtExponent));
        }
        break;
    case 1:
        if (dk == kSimulation) {
            note.Visible = qint16(1 - s.SkinParams.Condition);
            // A case not run, or whose run failed, has no peak and no area: its lines are left
            // out rather than read as a peak of 0.
            const bool run = HasTimeSpan(s);
            for (int d = 0; d < 3; ++d) {
                const std::size_t first = std::size_t(3 * d);
                if (!run) {
                    text[first] = text[first + 1] = text[first + 2] = QString();
                    continue;
                }
                text[first] =
                    QStringLiteral("Tmax [h] = ") + FormatGraphNumber(s, s.TmaxValues[std::size_t(d)], kFmtFixed2);
                text[first + 1] = QStringLiteral("Cmax ") + BloodConcUnitName[s.BloodConcUnit] + QStringLiteral(" = ")
                                  + FormatGraphNumber(s, s.CmaxValues[std::size_t(d)] * f, kFmtExponent);
                text[first + 2] = AucLine(s, d, f);
            }
        } else if (dk == kPharmacokinetics) {
            note.Visible = 1;
            if (s.PkRoute != 0) {
                text[0] = QStringLiteral("Dose ") + AmountUnitName[s.PkDoseUnit] + QStringLiteral(" = ")
                          + GeneralGraphNumber(s, s.PkDose * Power10(3 * (s.PkDoseUnit - 1)));
                // The case's own fitted curve, never the equation of another case's fit.
                text[1] = HasCompartmentFit(s)
                              ? CompartmentFitEquation(s, s.DecimalComma == 1 ? QChar(',') : QChar('.'))
                              : QString();
            } else {
                // One observation encloses no area, and times out of order give none (the
                // engine marks the cumulative AUC as not analysed).
                text[0] = HasTimeSpan(s) && PkAucAnalysed(s) ? AucLine(s, 0, f) : QString();
            }
        }
        break;
    case 2:
    case 3:
        note.Visible = 0;
        break;
    case 4:
        note.Visible = 1;
        if (dk == kSkinDistribution) {
            text[0] =
                QStringLiteral("Application Time [h] = ") + FormatGraphNumber(s, s.FickApplicationTime, kFmtFixed2);
            text[1] = QStringLiteral("Thickness of Skin [cm] = ") + GeneralGraphNumber(s, e.ThicknessSC);
            text[2] = QStringLiteral("Donor Concentration [mcg/mL] = ")
                      + FormatGraphNumber(s, s.FickVehicleConc, kFmtExponent);
            text[3] = Line(QStringLiteral("Diffusion Coefficient in Skin [cm2/s]"),
                           FormatGraphNumber(s, s.FitCoef[0], kFmtExponent));
            text[4] = QStringLiteral("Skin/Donor Partition Coefficient [-] = ")
                      + FormatGraphNumber(s, s.FitCoef[1], kFmtExponent);
            text[5] = QStringLiteral("Amount of Drug in Skin [mcg/cm2] = ")
                      + FormatGraphNumber(s, s.FitCoef[2], kFmtExponent);
        }
        break;
    default:
        break;
    }
}

void Widen(OverallMaximaRecord& o, const ModelState& c)
{
    const ResultMaximaRecord& r = c.ResultMaxima;
    o.Time = MaxOfTwo(o.Time, r.Time);
    o.PermeationTime = MaxOfThree(o.PermeationTime, r.PermeationTime, r.PermeationTime2);
    o.PkTime = MaxOfTwo(o.PkTime, r.PkTime);
    o.DistributionDepth = MaxOfThree(o.DistributionDepth, r.DistributionDepth, c.EstimationData.ThicknessSC);
    o.PdTime = MaxOfTwo(o.PdTime, r.PdTime);
    o.Amount = MaxOfThree(o.Amount, MaxOfThree(r.AmountA, r.AmountB, r.AmountC), ReleaseFitMaximum(c));
    o.EffectSiteConc = MaxOfTwo(o.EffectSiteConc, r.EffectSiteConc);
    o.Effect = MaxOfTwo(o.Effect, r.Effect);
    o.DistributionConc = MaxOfThree(o.DistributionConc, r.DistributionConc, r.DistributionFit);
    // The logarithmic floors go down to the smallest value of any case, so none lies below.
    o.PkMinPositive = SmallestPositive(o.PkMinPositive, r.PkMinPositive);
    o.DistributionMinPositive = SmallestPositive(o.DistributionMinPositive, r.DistributionMinPositive);
    // An in vitro run has no blood: what a file of one holds of it scales no axis.
    if (c.CaseMode != 0 || InVivo(c))
        o.BloodConc = MaxOfTwo(o.BloodConc, MaxOfThree(r.BloodConcA, r.BloodConcB, r.BloodConcC));
    if (InVivo(c))
        o.BloodTime = MaxOfTwo(o.BloodTime, r.Time);
    // The pharmacodynamics graph draws the blood concentration of the drug that acts, and only
    // for the cases it draws.
    if (EffectCurveShown(c, c.DataType) == 1)
        o.EffectBloodConc = MaxOfTwo(o.EffectBloodConc, BloodConcMaximum(r, c.PdParams.EffectiveDrug));
}

}  // namespace

double ReleaseFitMaximum(const ModelState& s)
{
    const double fit = s.ResultMaxima.ReleaseFit;
    return s.DataType == kMatrixRelease && FitShown(s, fit) == 1 ? fit : 0.0;
}

bool PdXAxisIsConcentration(const ModelState& s) { return s.PdGraphXChoice == 1 || s.PdGraphXChoice == 2; }

bool PdYAxisIsConcentration(const ModelState& s) { return s.PdGraphYChoice == 1; }

QString EffectUnitName(const ModelState& s) { return QLatin1Char('[') + s.EffectUnitText + QLatin1Char(']'); }

double GetXUnitFactor(const ModelState& s) { return GetXUnitFactor(s, s.CurrentGraph); }

double GetYUnitFactor(const ModelState& s) { return GetYUnitFactor(s, s.CurrentGraph); }

double GetXUnitFactor(const ModelState& s, int kind)
{
    if (kind == 4)
        return DepthFactor(s.DepthUnit);
    return kind == 3 && PdXAxisIsConcentration(s) ? BloodConcFactor(s.BloodConcUnit) : 1.0;
}

double GetYUnitFactor(const ModelState& s, int kind)
{
    switch (kind) {
    case 0:
        return AmountFactor(s.AmountUnit);
    case 1:
        return BloodConcFactor(s.BloodConcUnit);
    case 2:
    case 4:
        return SkinConcFactor(s.SkinConcUnit);
    case 3:
        return PdYAxisIsConcentration(s) ? BloodConcFactor(s.BloodConcUnit) : 1.0;
    default:
        return 0.0;
    }
}

double GetXUnitFactorInverse(const ModelState& s)
{
    if (s.CurrentGraph == 4)
        return Power10(-(s.DepthUnit * s.DepthUnit));
    return s.CurrentGraph == 3 && PdXAxisIsConcentration(s) ? Power10(3 * (1 - s.BloodConcUnit)) : 1.0;
}

double GetYUnitFactorInverse(const ModelState& s)
{
    switch (s.CurrentGraph) {
    case 0:
        return Power10(3 * (1 - s.AmountUnit));
    case 1:
        return Power10(3 * (1 - s.BloodConcUnit));
    case 2:
    case 4:
        return Power10(3 * (2 - s.SkinConcUnit));
    case 3:
        return PdYAxisIsConcentration(s) ? Power10(3 * (1 - s.BloodConcUnit)) : 1.0;
    default:
        return 0.0;
    }
}

FileResult CollectCaseMaxima(const ModelState& s, GraphRunState& g)
{
    FileResult collected;
    const int count = std::max<int>(s.CaseCount, 0);
    g.CaseModelPaths.assign(std::size_t(count) + 1, QString());
    g.OverallMaxima = {};
    const QString current = CaseName(s.CurrentCase);
    const ModelState scratch = CaseReadScratch(s);
    for (int i = 1; i <= count; ++i) {
        const QString name = std::size_t(i) < s.CaseNames.size() ? s.CaseNames[std::size_t(i)] : QString();
        if (name.isEmpty())
            continue;
        const QString path = TabFilePathsIn(s.TempFolder, name).ModelPath;
        g.CaseModelPaths[std::size_t(i)] = path;
        if (name == current) {
            Widen(g.OverallMaxima, s);
            continue;
        }
        FileResult read;
        if (const std::shared_ptr<const ModelState> other = CaseFileData(path, scratch, &read))
            Widen(g.OverallMaxima, *other);
        else if (read.outOfMemory && collected.ok)
            collected = read;
    }
    return collected;
}

void PrepareGraphSeries(ModelState& s, GraphRunState& g, int step)
{
    for (int k = 0; k < kGraphKindCount; ++k) {
        switch (step) {
        case 0:
            if (!SeriesBelongToCase(s, k))
                SetSeriesDefaults(s, k);
            break;
        case 1:
            ShowSeries(s, k);
            SetAxes(s, g, k);
            break;
        case 2:
            WriteNotes(s, k);
            break;
        default:
            return;
        }
    }
}

void SetNewCaseGraphSeries(ModelState& s)
{
    for (int k = 0; k < kGraphKindCount; ++k) {
        const std::size_t kind = std::size_t(k);
        SetSeriesDefaults(s, k);
        for (GraphItem* item :
             {&s.SeriesStyleA[kind], &s.SeriesStyleB[kind], &s.SeriesStyleC[kind], &s.ErrorBarStyle[kind]})
            item->Visible = 0;
        s.GraphNote[kind].Text = {};
    }
}

bool ReadCaseGraphSettings(ModelState& s, const QString& path, QString* error)
{
    for (int k = 0; k < kGraphKindCount; ++k) {
        SetSeriesDefaults(s, k);
        s.GraphNote[std::size_t(k)].Text = {};
    }
    return ReadGraphSettingsFile(path, s, error);
}
