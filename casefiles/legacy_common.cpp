/*
 * Helpers shared by the readers of layouts before 6.00. They reset a case to its baseline, read
 * value lines, loose items and truth items, and range-check indexes. They size time-course and
 * profile arrays, recompute result maxima as the old versions kept them, and derive metabolite and
 * kinetic fields from the older, smaller parameter sets. Every read goes through ItemReader, which
 * keeps its first failure and refuses every later read. A caller may therefore chain reads without
 * testing each one and check in.Ok() once.
 */
#include "legacy_common.h"

#include "defaults.h"
#include "filenumber.h"

#include <QStringLiteral>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Running maximum as the old versions kept it: starts at 0, a candidate greater than or
// equal to it replaces it.
void RunMax(double& maximum, double candidate)
{
    // A maximum that starts at 0 is never raised by a negative candidate, so an all-negative
    // series leaves it at 0.
    if (candidate >= maximum)
        maximum = candidate;
}

// An index past the end reads as 0, so a shorter array takes part as if padded with zeros.
double At(const std::vector<double>& array, int i) { return i < int(array.size()) ? array[std::size_t(i)] : 0.0; }

}  // namespace

void ApplyCaseBaseline(ModelState& s)
{
    // The defaults are applied to a copy of s, so any field that is not taken over below keeps s's
    // value. This includes FileVersionCode, which ReadLegacyCase reads after this call.
    ModelState fresh = s;
    SetModelDefaults(fresh, PrinterPage{});
    ClearResultArrays(fresh);

    s.CaseComment = fresh.CaseComment;
    s.ModelChoice = fresh.ModelChoice;
    s.Schedule = fresh.Schedule;
    s.FormulationParams = fresh.FormulationParams;
    s.SkinParams = fresh.SkinParams;
    s.ParameterSource = fresh.ParameterSource;
    s.EstimationData = fresh.EstimationData;
    s.PkParams = fresh.PkParams;
    s.BindingParams = fresh.BindingParams;
    s.MetabolismParams = fresh.MetabolismParams;
    s.MetaboliteParams = fresh.MetaboliteParams;
    // Older layouts know only Langmuir binding.
    s.MetaboliteParams.BindingScheme = {0, 0};
    s.IontoParams = fresh.IontoParams;
    s.PdParams = fresh.PdParams;
    s.EffectUnitText = fresh.EffectUnitText;

    s.ObservedAsMeans = fresh.ObservedAsMeans;
    s.RepColumns = fresh.RepColumns;
    s.RepColumns2 = fresh.RepColumns2;
    s.AnalysisLayers = fresh.AnalysisLayers;
    s.RegAutoMode = fresh.RegAutoMode;
    s.RegAutoMode2 = fresh.RegAutoMode2;
    s.MatrixThickness = fresh.MatrixThickness;
    s.MatrixLoading = fresh.MatrixLoading;
    // Some fields are set to zero or emptied here rather than taken from the defaults.
    s.MatrixDiffusivity = 0;
    s.PkRoute = fresh.PkRoute;
    s.FitCoef = {};
    s.PkDose = fresh.PkDose;
    s.PkInfusionTime = fresh.PkInfusionTime;
    s.PkBioavailability = fresh.PkBioavailability;
    s.PkDoseUnit = fresh.PkDoseUnit;
    s.PkInfusionUnit = fresh.PkInfusionUnit;
    s.PkCompartments = fresh.PkCompartments;
    s.FickApplicationTime = fresh.FickApplicationTime;
    s.FickVehicleConc = fresh.FickVehicleConc;

    s.LastTimeIndex = fresh.LastTimeIndex;
    s.TimePoints = fresh.TimePoints;
    s.AmountA = fresh.AmountA;
    s.AmountB = fresh.AmountB;
    s.AmountC = fresh.AmountC;
    s.BloodConcA = fresh.BloodConcA;
    s.BloodConcB = fresh.BloodConcB;
    s.BloodConcC = fresh.BloodConcC;
    s.FormulationProfileA = fresh.FormulationProfileA;
    s.SkinProfileA = fresh.SkinProfileA;
    s.SkinProfileB = fresh.SkinProfileB;
    s.SkinProfileC = fresh.SkinProfileC;
    s.ViableProfileA = fresh.ViableProfileA;
    s.ViableProfileB = fresh.ViableProfileB;
    s.ViableProfileC = fresh.ViableProfileC;
    s.EffectSiteConc = fresh.EffectSiteConc;
    s.EffectValues = fresh.EffectValues;
    s.TmaxValues = {};
    s.CmaxValues = {};
    s.AucTotalValues = {};
    s.CumAucA = fresh.CumAucA;
    s.CumAucB = fresh.CumAucB;
    s.CumAucC = fresh.CumAucC;
    s.AucRange = {0, 0};

    s.DataError = fresh.DataError;
    s.RepCount = fresh.RepCount;
    s.RepTime = fresh.RepTime;
    s.RepValue = fresh.RepValue;
    s.DataCount2 = fresh.DataCount2;
    s.DataTime2 = fresh.DataTime2;
    s.DataError2 = fresh.DataError2;
    s.RepCount2 = fresh.RepCount2;
    s.RepTime2 = fresh.RepTime2;
    s.RepValue2 = fresh.RepValue2;

    s.RegPoints = fresh.RegPoints;
    s.RegPoints2 = fresh.RegPoints2;
    s.RegWindowCount = 0;
    s.RegWindowCount2 = 0;
    s.RegSelected = 0;
    s.RegSelected2 = 0;
    s.RegStart = 0;
    s.RegStart2 = 0;
    // Each regression array is left with exactly one zero entry.
    for (std::vector<double>* array : {&s.RegSlope, &s.RegSlope2, &s.RegIntercept, &s.RegIntercept2, &s.RegLagTime,
                                       &s.RegLagTime2, &s.RegRSquared, &s.RegRSquared2})
        array->assign(1, 0.0);
    s.CsCourseCount = fresh.CsCourseCount;
    s.CsCourseTime = fresh.CsCourseTime;

    s.FitSS = 0;
    s.FitAIC = 0;
    s.PkModelParam = {};
    s.FitErrorFlag = 0;

    s.AmountUnit = fresh.AmountUnit;
    s.BloodConcUnit = fresh.BloodConcUnit;
    s.DepthUnit = fresh.DepthUnit;
    s.SkinConcUnit = fresh.SkinConcUnit;
    s.ResultMaxima = {};
}

bool RoundToInt16(double value, qint16& result)
{
    if (!std::isfinite(value))
        return false;
    // For example, 2.5 gives 2 and 3.5 gives 4. A value of 32767.4 gives 32767 and is kept, while
    // 32767.5 rounds to 32768 and is refused.
    const double rounded = std::nearbyint(value);  // default mode: halves to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return false;
    result = qint16(rounded);
    return true;
}

bool LeadingNumber(std::string_view text, double& value)
{
    // The value is written only when a number is found; on failure the caller's value stays as it
    // was.
    const std::optional<double> parsed = ReadLeadingFileDouble(text);
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

bool ReadValueLine(ItemReader& in, double& value)
{
    std::string line;
    // One value per whole line: only the number at the start of the line is used.
    if (!in.ReadLine(line))
        return false;
    double parsed = 0.0;
    if (!LeadingNumber(line, parsed))
        return in.Fail(QStringLiteral("a value does not fit a number"));
    value = parsed;
    return true;
}

void ReadValues(ItemReader& in, std::initializer_list<double*> fields)
{
    // The results are not tested. After the first failure every later read fails and leaves its
    // field unchanged, so the caller checks in.Ok() afterwards.
    for (double* field : fields)
        ReadValueLine(in, *field);
}

bool ReadValueLineInt16(ItemReader& in, qint16& value)
{
    double parsed = 0.0;
    if (!ReadValueLine(in, parsed))
        return false;
    // Rounding follows RoundToInt16: a line starting "7.6" gives 8. On a range failure, value
    // keeps its old content.
    if (!RoundToInt16(parsed, value))
        return in.Fail(QStringLiteral("%1 is not a whole number from -32768 to 32767").arg(parsed));
    return true;
}

bool SkipItem(ItemReader& in)
{
    std::string item;
    return in.ReadItem(item);
}

bool ReadLooseItem(ItemReader& in, double& value)
{
    std::string item;
    // ReadItem has already removed a pair of enclosing quotes, so a quoted number is read from
    // inside them.
    if (!in.ReadItem(item))
        return false;
    double parsed = 0.0;
    if (!LeadingNumber(item, parsed))
        return in.Fail(QStringLiteral("a value does not fit a number"));
    value = parsed;
    return true;
}

bool ReadRoundedInt16(ItemReader& in, qint16& value)
{
    double parsed = 0.0;
    // Unlike ReadLooseItem, the whole item must be a finite number, and only then is it rounded.
    if (!in.ReadDouble(parsed))
        return false;
    if (!RoundToInt16(parsed, value))
        return in.Fail(QStringLiteral("%1 is not a whole number from -32768 to 32767").arg(parsed));
    return true;
}

bool ReadTruthItem(ItemReader& in, qint16& flag)
{
    std::string item;
    if (!in.ReadItem(item))
        return false;
    // The "#TRUE#" and "#FALSE#" forms are compared exactly, after ReadItem has taken off any
    // quotes.
    if (item == "#TRUE#") {
        flag = 1;
        return true;
    }
    if (item == "#FALSE#") {
        flag = 0;
        return true;
    }
    const std::optional<double> parsed = ParseFileDouble(item);
    if (!parsed)
        return in.Fail(QStringLiteral("a truth value is expected"));
    // Any other number is a truth value by whether it is nonzero: "-1" and "0.5" both give 1.
    flag = *parsed != 0.0 ? 1 : 0;
    return true;
}

bool ReadFlag(ItemReader& in, qint16& flag)
{
    qint16 value = 0;
    if (!in.ReadInt16(value))
        return false;
    // Any nonzero integer becomes 1, so a flag only ever holds 0 or 1.
    flag = value != 0 ? 1 : 0;
    return true;
}

bool CheckRange(ItemReader& in, long long count, long long min, long long max, const char* what)
{
    if (!in.Ok())
        return false;
    // Both bounds are inclusive: with min 1 and max 3, a count of 3 passes and 4 fails.
    if (count < min || count > max)
        return in.Fail(
            QStringLiteral("%1 %2 is outside %3 to %4").arg(QString::fromLatin1(what)).arg(count).arg(min).arg(max));
    return true;
}

bool CheckNotNegative(ItemReader& in, double value, const char* what)
{
    if (!in.Ok())
        return false;
    if (value < 0)
        return in.Fail(QStringLiteral("%1 %2 is negative").arg(QString::fromLatin1(what)).arg(value));
    return true;
}

// Keep preserves the existing entries up to `size` and pads with zeros. Zeroed sets every entry to
// zero.
void Keep(std::vector<double>& array, long long size) { array.resize(std::size_t(size), 0.0); }

void Zeroed(std::vector<double>& array, long long size) { array.assign(std::size_t(size), 0.0); }

void SizeTimeCourses(ModelState& s, int lastTime)
{
    // Each course gets lastTime + 1 entries, one for each time index from 0 to lastTime.
    for (std::vector<double>* array :
         {&s.TimePoints, &s.AmountA, &s.AmountB, &s.AmountC, &s.BloodConcA, &s.BloodConcB, &s.BloodConcC})
        Zeroed(*array, lastTime + 1);
}

void SizeProfiles(ModelState& s, int mesh, int lastTime)
{
    // Each profile gets mesh + 3 rows of nodes and lastTime + 1 columns of times.
    for (Array2D<double>* profile : {&s.FormulationProfileA, &s.SkinProfileA, &s.SkinProfileB, &s.SkinProfileC,
                                     &s.ViableProfileA, &s.ViableProfileB, &s.ViableProfileC})
        profile->Resize(std::size_t(mesh + 3), std::size_t(lastTime + 1));
}

void DecodeLegacyOptionCode(ModelState& s, qint16 optionCode)
{
    // A code outside 0..3 leaves both choices as they were.
    if (optionCode < 0 || optionCode > 3)
        return;
    // Bit 0 is iontophoresis and bit 1 is metabolism: code 3 sets both, code 2 only metabolism.
    s.ModelChoice.Iontophoresis = optionCode & 1;
    s.ModelChoice.Metabolism = (optionCode >> 1) & 1;
}

void RecomputeResultMaxima(ModelState& s)
{
    ResultMaximaRecord& m = s.ResultMaxima;
    // The maxima listed here start at 0 for RunMax. The profile maxima are not reset in this
    // function.
    for (double* field :
         {&m.Time, &m.PermeationTime, &m.PermeationTime2, &m.PkTime, &m.DistributionDepth, &m.PdTime, &m.AmountA,
          &m.AmountB, &m.AmountC, &m.BloodConcA, &m.BloodConcB, &m.BloodConcC, &m.EffectSiteConc, &m.Effect,
          &m.DistributionConc, &m.PkMinPositive, &m.DistributionMinPositive})
        *field = 0.0;

    const int n = s.LastTimeIndex;
    // Arrays shorter than n + 1 are padded with zeros, so the indexing below stays inside them;
    // longer arrays are kept whole.
    for (std::vector<double>* array : {&s.TimePoints, &s.AmountA, &s.AmountB, &s.AmountC, &s.BloodConcA, &s.BloodConcB,
                                       &s.BloodConcC, &s.DataTime2, &s.DataError, &s.EffectValues})
        if (int(array->size()) < n + 1)
            Keep(*array, n + 1);

    // Finds the smallest positive difference between concentration and error, starting from the
    // maximum, so a series with no positive difference leaves the maximum itself. For example,
    // with maximum 5 and differences 3, -1 and 0.2, the floor is 0.2.
    auto logFloor = [&](double& floor, double maximum) {
        floor = maximum;
        for (int j = 0; j <= n; ++j) {
            const double d = At(s.BloodConcA, j) - At(s.DataError, j);
            if (d > 0 && d < floor)
                floor = d;
        }
    };

    for (int j = 0; j <= n; ++j) {
        const double t = s.TimePoints[std::size_t(j)];
        const double e = s.DataError[std::size_t(j)];
        // The category picks which time maximum and which value are tracked. Category 0 takes the
        // plain values, and the other categories add the point's error to the value. A category
        // outside 0..5 sets no maximum.
        switch (s.DataCategory) {
        case 0:
            RunMax(m.Time, t);
            RunMax(m.AmountA, s.AmountA[std::size_t(j)]);
            RunMax(m.AmountB, s.AmountB[std::size_t(j)]);
            RunMax(m.AmountC, s.AmountC[std::size_t(j)]);
            RunMax(m.BloodConcA, s.BloodConcA[std::size_t(j)]);
            RunMax(m.BloodConcB, s.BloodConcB[std::size_t(j)]);
            RunMax(m.BloodConcC, s.BloodConcC[std::size_t(j)]);
            break;
        case 1:
            RunMax(m.PermeationTime, t);
            RunMax(m.AmountA, s.AmountA[std::size_t(j)] + e);
            break;
        case 2:
        case 4:
            RunMax(m.PkTime, t);
            RunMax(m.BloodConcA, s.BloodConcA[std::size_t(j)] + e);
            break;
        case 3:
            RunMax(m.DistributionDepth, t);
            RunMax(m.DistributionConc, s.BloodConcA[std::size_t(j)] + e);
            break;
        case 5:
            RunMax(m.PdTime, t);
            RunMax(m.Effect, s.EffectValues[std::size_t(j)] + e);
            break;
        default:
            break;
        }
    }
    // The floor is found after the loop, because it starts from the finished maximum.
    if (s.DataCategory == 3)
        logFloor(m.DistributionMinPositive, m.DistributionConc);
    else if (s.DataCategory == 4)
        logFloor(m.PkMinPositive, m.BloodConcA);
}

void RecomputeProfileMaxima(ModelState& s, int lastNode, int lastTime)
{
    ResultMaximaRecord& m = s.ResultMaxima;
    const struct {
        const Array2D<double>* profile;
        double* maximum;
    } pairs[] = {{&s.FormulationProfileA, &m.FormulationConcA},
                 {&s.SkinProfileA, &m.SkinConcA},
                 {&s.ViableProfileA, &m.ViableConcA},
                 {&s.SkinProfileB, &m.SkinConcB},
                 {&s.ViableProfileB, &m.ViableConcB},
                 {&s.SkinProfileC, &m.SkinConcC},
                 {&s.ViableProfileC, &m.ViableConcC}};
    for (const auto& pair : pairs) {
        // The counts are clipped to the profile's extents, so a smaller profile is not read past
        // its end.
        const int nodes = std::min(lastNode + 1, int(pair.profile->Extent0()));
        const int times = std::min(lastTime + 1, int(pair.profile->Extent1()));
        for (int i = 0; i < nodes; ++i)
            for (int j = 0; j < times; ++j)
                RunMax(*pair.maximum, (*pair.profile)(std::size_t(i), std::size_t(j)));
    }
}

void SetSurfaceStepIndex(ModelState& s)
{
    // The index is found by exact equality: a step of 30 gives index 2. A step not in the table
    // leaves the index unchanged.
    const double steps[] = {1, 10, 30, 60, 120};
    for (int k = 0; k < 5; ++k)
        if (s.SkinParams.SurfaceConcStep == steps[k])
            s.SkinParams.SurfaceConcStepIndex = qint16(k);
}

void SetSurfaceVaries(ModelState& s)
{
    s.SkinParams.SurfaceConcVaries = 0;
    const std::vector<double>& ratio = s.SkinParams.SurfaceConcRatio;
    // The surface concentration varies when any of the first SurfaceConcCount ratios that the
    // array holds differs from exactly 1.0.
    for (int k = 0; k < s.SkinParams.SurfaceConcCount && k < int(ratio.size()); ++k)
        if (ratio[std::size_t(k)] != 1.0)
            s.SkinParams.SurfaceConcVaries = 1;
}

double DepthOfPosition(const ModelState& s, double position)
{
    const double h = s.SkinParams.Thickness1;
    const double l = s.SkinParams.DermalDepth;
    // For example, with h 10 and l 110, position 5 gives 10 + 100 × 5 / 10 = 60 when SkinLayers is
    // 0, and 10 × 5 / 10 = 5 otherwise. In both cases position 0 gives the start of the range.
    return s.ModelChoice.SkinLayers == 0 ? h + (l - h) * position / 10.0 : h * position / 10.0;
}

bool CheckLegacyIndexes(ItemReader& in, const ModelState& s, qint16 dataType)
{
    if (!in.Ok())
        return false;
    // Each index must lie from 0 to its max, inclusive. The first one outside that range fails the
    // read with its name.
    const struct {
        long long value;
        int max;
        const char* what;
    } indexes[] = {
        {s.ModelChoice.ModelType, 7, "the model type"},
        {s.ModelChoice.Formulation, 3, "the formulation"},
        {s.ModelChoice.SkinLayers, 1, "the skin model"},
        {s.Schedule.TimeUnit, 1, "the schedule time unit"},
        {s.FormulationParams.ThicknessUnit, 2, "the matrix thickness unit"},
        {s.FormulationParams.InitialConcUnit, 2, "the initial concentration unit"},
        {s.FormulationParams.SolubilityUnit, 2, "the solubility unit"},
        {s.SkinParams.Condition, 1, "the skin condition"},
        {s.SkinParams.Thickness1Unit, 2, "the skin thickness unit"},
        {s.SkinParams.DermalDepthUnit, 2, "the dermal depth unit"},
        {s.SkinParams.Clearance, 1, "the skin clearance"},
        {s.SkinParams.SubcutDepthUnit, 2, "the subcutaneous depth unit"},
        {s.SkinParams.SurfaceConcUnit, 2, "the surface concentration unit"},
        {s.SkinParams.SurfaceConcStepIndex, 5, "the surface concentration step"},
        {s.SkinParams.InitialSkinConcUnit, 2, "the initial skin concentration unit"},
        {s.ParameterSource, 2, "the parameter source"},
        {s.PkParams.VolumeUnit, 1, "the volume unit"},
        {s.PkParams.RateUnit, 2, "the rate constant unit"},
        {s.BindingParams.Scheme, 1, "the binding scheme"},
        {s.MetabolismParams.Kinetics, 1, "the metabolic kinetics"},
        {s.MetabolismParams.EnzymeDistribution, 1, "the enzyme distribution"},
        {s.MetabolismParams.Inhibition, 3, "the inhibition"},
        {s.MetaboliteParams.VolumeUnit, 1, "the metabolite volume unit"},
        {s.MetaboliteParams.RateUnit, 2, "the metabolite rate constant unit"},
        {s.IontoParams.TimeUnit[0], 1, "the iontophoresis time unit"},
        {s.IontoParams.TimeUnit[1], 1, "the iontophoresis time unit"},
        {s.IontoParams.TimeUnit[2], 1, "the iontophoresis time unit"},
        {s.IontoParams.PotentialMode, 1, "the potential mode"},
        {s.PdParams.EffectiveDrug, 2, "the effective drug"},
        {s.PdParams.PkPdModel, 2, "the PK/PD model"},
        {s.PdParams.Equation, 3, "the effect equation"},
        {s.AmountUnit, 2, "the amount unit"},
        {s.BloodConcUnit, 3, "the blood concentration unit"},
        {s.DepthUnit, 2, "the depth unit"},
        {s.SkinConcUnit, 2, "the skin concentration unit"},
        {s.CaseErrorType, 1, "the error type"},
        {s.AnalysisLayers, 1, "the analysis layers"},
        {s.PkRoute, 3, "the route"},
        {s.PkDoseUnit, 1, "the dose unit"},
        {s.PkInfusionUnit, 1, "the infusion time unit"},
        {s.CaseWeightRelease, 2, "the release weight"},
        {s.CaseWeightPk, 2, "the pharmacokinetic weight"},
        {s.CaseWeightDistribution, 2, "the distribution weight"},
    };
    for (const auto& index : indexes)
        if (!CheckRange(in, index.value, 0, index.max, index.what))
            return false;
    if (!CheckRange(in, s.PkCompartments, 1, 3, "the compartment count"))
        return false;
    // In mode 0 the skin model must equal the model type modulo 2: model type 5 requires skin
    // model 1.
    if (s.CaseMode == 0 && s.ModelChoice.SkinLayers != s.ModelChoice.ModelType % 2)
        return in.Fail(QStringLiteral("model type %1 and skin model %2 do not belong together")
                           .arg(s.ModelChoice.ModelType)
                           .arg(s.ModelChoice.SkinLayers));

    // The data category must be the one listed for the data type (data types 1 and 2 both give
    // category 1). Mode 0 must go with data type 0 and only with it. For example, data type 3
    // needs category 2 and a nonzero mode.
    static constexpr qint16 kCategoryOfType[] = {0, 1, 1, 2, 3, 4};
    const bool agree = dataType >= 0 && dataType <= 5 && s.DataCategory == kCategoryOfType[dataType]
                       && (s.CaseMode == 0) == (dataType == 0);
    if (!agree)
        return in.Fail(QStringLiteral("mode %1, data type %2 and category %3 do not belong together")
                           .arg(s.CaseMode)
                           .arg(dataType)
                           .arg(s.DataCategory));
    return true;
}

void ReadOldMetaboliteLines(ItemReader& in, ModelState& s)
{
    MetabolismParamsRecord& m = s.MetabolismParams;
    MetaboliteParamsRecord& mp = s.MetaboliteParams;
    m.Kinetics = 0;
    // The first line holds a ratio. The metabolite's diffusivities are the parent drug's times
    // that ratio, with the same value in both entries.
    double ratio = 0.0;
    ReadValueLine(in, ratio);
    mp.Dsc = {s.SkinParams.Dsc * ratio, s.SkinParams.Dsc * ratio};
    mp.Dvs = {s.SkinParams.Dvs * ratio, s.SkinParams.Dvs * ratio};
    ReadValueLine(in, mp.Ksc[0]);
    mp.Ksc[1] = mp.Ksc[0];
    ReadValues(in, {&mp.LangmuirPsc[0], &mp.LangmuirQsc[0]});
    // Only the first entries come from the file; the second Langmuir entries and both viable-skin
    // entries are set to zero.
    mp.LangmuirPsc[1] = mp.LangmuirQsc[1] = 0;
    mp.LangmuirPvs = {0, 0};
    mp.LangmuirQvs = {0, 0};
    ReadValues(in, {&m.EnzymeDecay, &m.RateAB, &m.RateBC, &m.KmAB});
    // Drug C exists exactly when the B-to-C rate is nonzero.
    m.HasDrugC = m.RateBC != 0 ? 1 : 0;
}

void DeriveOldKinetics(MetabolismParamsRecord& m)
{
    m.KmBC = m.KmAB;
    // A KmAB of 0 switches the kinetics to 1, and KmBC always copies KmAB.
    if (m.KmAB == 0)
        m.Kinetics = 1;
    m.EnzymeDistribution = 0;
    // For example, KmAB 2 and RateAB 0.5 give a VmaxAB of 1.
    m.VmaxAB = m.KmAB * m.RateAB;
    m.VmaxBC = m.KmAB * m.RateBC;
}

void ShareDrugACompartments(ModelState& s)
{
    MetaboliteParamsRecord& mp = s.MetaboliteParams;
    const PkParamsRecord& pk = s.PkParams;
    // Both entries of each metabolite compartment value copy drug A's value.
    mp.V1 = {pk.V1, pk.V1};
    mp.V2 = {pk.V2, pk.V2};
    mp.K10 = {pk.K10, pk.K10};
    mp.K12 = {pk.K12, pk.K12};
    mp.K21 = {pk.K21, pk.K21};
}
