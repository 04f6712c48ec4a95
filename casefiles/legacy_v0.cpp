// The two oldest layouts, without a version header: one value per line, the numeric layout
// with every choice as a number, the keyword layout with some choices as words and the
// metabolic constants in other units.
#include "legacy.h"
#include "legacy_common.h"
#include "upgrade.h"

#include "defaults.h"

#include <QStringLiteral>

#include <cmath>
#include <string>

namespace {

// Strips spaces and tabs from both ends, so "  Yes\t" becomes "Yes". A line of only blanks gives
// an empty string; past that check a non-blank exists, so find_last_not_of cannot return npos.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads one line and stores it trimmed. When the line cannot be read it returns false and leaves
// `word` as it was.
bool ReadWordLine(ItemReader& in, std::string& word)
{
    std::string line;
    if (!in.ReadLine(line))
        return false;
    word = Trimmed(line);
    return true;
}

// Consumes `count` lines whose content this layout does not use; the read results are not checked
// here.
void SkipLines(ItemReader& in, int count)
{
    std::string skipped;
    for (int i = 0; i < count; ++i)
        in.ReadLine(skipped);
}

// Reads the header that follows the model type, which the caller has already put in s: first the
// options, then the parameter source, then the comment line. The keyword layout gets revision 0
// and the numeric one revision 1, and the skin layer count is copied from the model type.
bool ReadHeaderV0(ItemReader& in, ModelState& s, bool keywords)
{
    s.LayoutRevision = keywords ? 0 : 1;
    s.DataCategory = 0;
    s.ModelChoice.SkinLayers = s.ModelChoice.ModelType;
    qint16 optionCode = 0;
    if (keywords) {
        std::string word;
        ReadWordLine(in, word);
        // The option code follows the word, e.g. "Prodrug" gives 2; an unrecognised word gives 0.
        optionCode = word == "Iontophoresis" ? 1 : word == "Prodrug" ? 2 : word == "Iontophoresis + Prodrug" ? 3 : 0;
        ReadWordLine(in, word);
        // Only "A" and "B" set the parameter source; any other word leaves its earlier value.
        if (word == "A")
            s.ParameterSource = 0;
        else if (word == "B")
            s.ParameterSource = 1;
    } else {
        ReadValueLineInt16(in, optionCode);
        ReadValueLineInt16(in, s.ParameterSource);
    }
    // Both layouts reach this point with one numeric code, so DecodeLegacyOptionCode treats them
    // alike.
    DecodeLegacyOptionCode(s, optionCode);
    in.ReadTextLine(s.CaseComment);
    return in.Ok();
}

// Reads the skin lines, whose set depends on the parameter source and the model type; a source
// other than 0 or 1 reads no skin values and goes straight to the schedule line.
void ReadSkinBlockV0(ItemReader& in, ModelState& s)
{
    SkinParamsRecord& k = s.SkinParams;
    EstimationDataRecord& e = s.EstimationData;
    if (s.ParameterSource == 0) {
        // Direct values: model type 0 has two thicknesses and two diffusivities, type 1 only the
        // first thickness and Dsc.
        if (s.ModelChoice.ModelType == 0)
            ReadValues(in, {&k.Thickness1, &k.DermalDepth, &k.Dsc, &k.Dvs});
        else
            ReadValues(in, {&k.Thickness1, &k.Dsc});
    } else if (s.ParameterSource == 1) {
        // Estimated values: one unused line follows the fluxes and two follow the diffusivities;
        // the skin thicknesses are then copied from the estimation thicknesses instead of being
        // read twice.
        ReadValues(in, {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.FluxStripped});
        SkipLines(in, 1);
        ReadValues(in, {&e.LagIntact, &e.LagStripped, &k.Dsc, &k.Dvs});
        SkipLines(in, 2);
        k.Thickness1 = e.ThicknessSC;
        k.DermalDepth = e.ThicknessWhole;
    }
    ScheduleRecord& sc = s.Schedule;
    ReadValues(in, {&sc.UniformDuration, &sc.UniformSize, &k.SurfaceConc});
    // No time unit is stored in this layout; unit index 0 is set.
    sc.TimeUnit = 0;
    // Only model type 0 stores Ksc and the stratum corneum Langmuir pair; the viable-skin pair is
    // set to 0 because this layout has none.
    if (s.ModelChoice.ModelType == 0) {
        ReadValues(in, {&k.Ksc, &s.BindingParams.LangmuirPsc, &s.BindingParams.LangmuirQsc});
        s.BindingParams.LangmuirPvs = 0;
        s.BindingParams.LangmuirQvs = 0;
    }
}

// Reads the metabolite lines, converts the keyword layout's units, derives the kinetics, then
// reads the inhibition choice and its two constants. Returns false when the conversion factor is
// not finite.
bool ReadMetabolismV0(ItemReader& in, ModelState& s, bool keywords)
{
    MetabolismParamsRecord& m = s.MetabolismParams;
    ReadOldMetaboliteLines(in, s);
    if (keywords) {
        // The keyword layout holds the rate constants per diffusion time of the first layer
        // (Dsc / h^2) and Km relative to the surface concentration.
        const double h = s.SkinParams.Thickness1;
        // Example: Dsc 0.5 and h 10 give 0.005, so a stored RateAB of 2 becomes 0.01. A thickness
        // of 0 makes the factor infinite or NaN, and the file is refused.
        const double perDiffusionTime = s.SkinParams.Dsc / h / h;
        if (!std::isfinite(perDiffusionTime))
            return in.Fail(QStringLiteral("the skin thickness %1 cannot scale the rate constants").arg(h));
        m.RateAB *= perDiffusionTime;
        m.RateBC *= perDiffusionTime;
        // A stored Km of 0.3 with SurfaceConc 100 becomes 30.
        m.KmAB *= s.SkinParams.SurfaceConc;
    }
    // Runs after the conversion, so it sees the same units from both layouts.
    DeriveOldKinetics(m);
    if (keywords) {
        std::string word;
        // An unknown inhibition word leaves m.Inhibition unchanged.
        ReadWordLine(in, word);
        if (word == "Nothing")
            m.Inhibition = 0;
        else if (word == "Competitive")
            m.Inhibition = 1;
        else if (word == "Uncompetitive")
            m.Inhibition = 2;
        else if (word == "Noncompetitive")
            m.Inhibition = 3;
    } else {
        ReadValueLineInt16(in, m.Inhibition);
    }
    ReadValues(in, {&m.InhibitionConst, &m.InhibitorConc});
    ShareDrugACompartments(s);
    return in.Ok();
}

// Hourly (60 min) or half-hourly (30 min) ratios over at most 48 h; from the application
// duration on the patch is off and the ratio is 1.
bool ReadRatioTableV0(ItemReader& in, ModelState& s)
{
    SkinParamsRecord& k = s.SkinParams;
    qint16 hours = 48;
    // The table covers the rounded CalcLength, capped at 48 h: 24.4 h gives 24, and anything above
    // 48 gives 48. A length that does not round into a non-negative qint16 is refused.
    if (!(s.Schedule.CalcLength > 48) && (!RoundToInt16(s.Schedule.CalcLength, hours) || hours < 0))
        return in.Fail(QStringLiteral("the calculation length %1 is impossible").arg(s.Schedule.CalcLength));
    // Only a 30-minute step gives two ratios per hour; every other step is read as hourly.
    const int perHour = k.SurfaceConcStep == 30 ? 2 : 1;
    const int count = perHour * hours;
    if (!in.CanHold(count, "the surface concentration table"))
        return false;
    k.SurfaceConcCount = qint16(count);
    // Sized one past the count and zeroed, so the entry at index count stays 0; only indices
    // 0..count-1 come from the file.
    Zeroed(k.SurfaceConcRatio, count + 1);
    for (std::size_t i = 0; i < std::size_t(count); ++i)
        ReadValueLine(in, k.SurfaceConcRatio[i]);
    // Example: half-hourly with UniformDuration 8.2 h gives 16.4, rounded to 16, so ratios 16
    // onward become 1. A duration of 0 sets the whole table to 1.
    const double offFrom = std::nearbyint(perHour * s.Schedule.UniformDuration);
    for (int i = 0; i < count; ++i)
        if (i >= offFrom)
            k.SurfaceConcRatio[std::size_t(i)] = 1.0;
    SetSurfaceStepIndex(s);
    SetSurfaceVaries(s);
    return in.Ok();
}

// Reads the simulation body of either layout: lengths and doses, skin and pharmacokinetic lines,
// the preset word, the iontophoresis and metabolism blocks, the output interval, the optional
// ratio table and the stored time course.
bool ReadSimulationV0(ItemReader& in, ModelState& s, bool keywords)
{
    ScheduleRecord& sc = s.Schedule;
    SkinParamsRecord& k = s.SkinParams;
    ReadValueLine(in, sc.LegacyCalcLength);
    ReadValueLineInt16(in, sc.DoseCount);
    if (!CheckRange(in, sc.DoseCount, 1, 32767, "the dose count"))
        return false;
    // The stored length is the total run. The per-dose length divides it by the dose count, which
    // was checked above to be at least 1; e.g. 48 h over 4 doses gives 12 h.
    sc.CalcLength = sc.LegacyCalcLength / sc.DoseCount;
    ReadSkinBlockV0(in, s);
    PkParamsRecord& pk = s.PkParams;
    ReadValues(in, {&pk.V1, &pk.V2, &pk.K10, &pk.K12, &pk.K21, &k.InitialSkinConc});
    // The duration was read inside ReadSkinBlockV0 and is checked only now.
    if (!CheckNotNegative(in, sc.UniformDuration, "the application duration"))
        return false;

    std::string preset;
    ReadWordLine(in, preset);
    // Three preset names switch the varying surface concentration on; "QMX" is hourly and the
    // other two are half-hourly. In the keyword layout an unknown word leaves the step as it was.
    const bool presetFound = preset == "QMX" || preset == "QMX30" || preset == "PS000522";
    k.SurfaceConcVaries = presetFound ? 1 : 0;
    if (preset == "QMX")
        k.SurfaceConcStep = 60;
    else if (presetFound)
        k.SurfaceConcStep = 30;
    else if (!keywords)
        // The numeric layout does not store the step of its table; its ratios are hourly.
        k.SurfaceConcStep = 60;

    if (s.ModelChoice.Iontophoresis == 1) {
        IontoParamsRecord& io = s.IontoParams;
        // One unused line comes first, then the second and third times. The first time is fixed at
        // 0, and the first three time unit indexes are reset while the fourth is kept.
        SkipLines(in, 1);
        ReadValues(in, {&io.Time[1], &io.Time[2]});
        io.Time[0] = 0;
        io.TimeUnit = {0, 0, 0, io.TimeUnit[3]};
        ReadValues(in, {&io.Potential, &io.Charge});
        std::string mode;
        ReadWordLine(in, mode);
        // The mode is "Yes" (0), "No" (1) or a line starting with a number that rounds into a
        // qint16; anything else refuses the file.
        if (mode == "Yes") {
            io.PotentialMode = 0;
        } else if (mode == "No") {
            io.PotentialMode = 1;
        } else {
            double value = 0.0;
            if (!LeadingNumber(mode, value) || !RoundToInt16(value, io.PotentialMode))
                return in.Fail(QStringLiteral("the potential mode is not a number"));
        }
        ReadValues(in, {&io.PecletSc, &io.PecletVs});
    }
    if (s.ModelChoice.Metabolism == 1 && !ReadMetabolismV0(in, s, keywords))
        return false;
    SkipLines(in, 1);
    ReadValueLine(in, s.OutputInterval);
    // Checked here because the ratio table size below comes from values read so far.
    if (!in.Ok())
        return false;
    // The numeric layout always stores a ratio table; the keyword layout stores one only after a
    // preset.
    if ((!keywords || presetFound) && !ReadRatioTableV0(in, s))
        return false;

    ClearResultArrays(s);
    qint16 n = 0;
    // Output times = total hours × 3600 / interval in seconds, e.g. 24 h at 900 s gives 96. A
    // non-positive interval or a count outside 0..32767 refuses the file.
    if (!(s.OutputInterval > 0) || !RoundToInt16(sc.LegacyCalcLength * 3600.0 / s.OutputInterval, n) || n < 0)
        return in.Fail(QStringLiteral("%1 h at %2 s gives an impossible number of output times")
                           .arg(sc.LegacyCalcLength)
                           .arg(s.OutputInterval));
    s.LastTimeIndex = n;
    SizeTimeCourses(s, n);
    // MeshCount is not read in this layout, so the profiles are sized with the value already in s.
    SizeProfiles(s, s.MeshCount, n);
    // Columns are stored one after another, each whole: times, amount of A, amount of B with
    // metabolism, then blood concentration of A.
    std::vector<std::vector<double>*> arrays = {&s.TimePoints, &s.AmountA};
    if (s.ModelChoice.Metabolism == 1)
        arrays.push_back(&s.AmountB);
    arrays.push_back(&s.BloodConcA);
    if (!in.CanHold(static_cast<long long>(arrays.size()) * n, "the time course"))
        return false;
    // Only indices 1..n come from the file, n values per array as checked above; index 0 is not
    // read.
    for (std::vector<double>* array : arrays)
        for (std::size_t j = 1; j <= std::size_t(n); ++j)
            ReadValueLine(in, (*array)[j]);
    if (!in.Ok())
        return false;
    RecomputeResultMaxima(s);
    SkipLines(in, 2);
    return in.Ok();
}

// Pharmacokinetic data in the oldest layout: the concentration at time 0, then pairs of
// time and concentration, one value per line.
bool ReadDataV0(ItemReader& in, ModelState& s)
{
    // Rows count from time 0, which has only a concentration, so 5 rows need 1 + 2 × 4 = 9 values,
    // the 2 × rows − 1 checked here.
    qint16 rows = 0;
    ReadValueLineInt16(in, rows);
    if (!CheckRange(in, rows, 1, 32767, "the row count") || !in.CanHold(2LL * rows - 1, "the data rows"))
        return false;
    s.LastTimeIndex = qint16(rows - 1);
    s.RepColumns = 0;
    s.ObservedAsMeans = 1;
    const int n = s.LastTimeIndex;
    // All four arrays are zeroed to rows entries; AmountA and DataError are not read, and
    // TimePoints[0] stays 0.
    for (std::vector<double>* array : {&s.TimePoints, &s.AmountA, &s.BloodConcA, &s.DataError})
        Zeroed(*array, n + 1);
    ReadValueLine(in, s.BloodConcA[0]);
    for (std::size_t i = 1; i <= std::size_t(n); ++i) {
        ReadValueLine(in, s.TimePoints[i]);
        ReadValueLine(in, s.BloodConcA[i]);
    }
    if (!in.Ok())
        return false;
    RecomputeResultMaxima(s);
    return true;
}

}  // namespace

// Dispatches on dataType: 0 reads a simulation case and 1 reads observed data, which turns into
// category and data type 2; other types are refused. UpgradeLegacyModel runs with 0 after the
// header and with 1 after the body, and headerOnly returns between the two.
bool ReadModelFileV0(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    // A FileVersionCode of -1 marks the keyword layout; every other code is read as numeric.
    const bool keywords = s.FileVersionCode == -1;
    s.CaseMode = dataType;
    if (dataType == 0) {
        // The model type is already in s when this is called; only 0 and 1 exist in these layouts.
        if (!CheckRange(in, s.ModelChoice.ModelType, 0, 1, "the model type"))
            return false;
        if (!ReadHeaderV0(in, s, keywords))
            return false;
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return true;
        if (!ReadSimulationV0(in, s, keywords))
            return false;
    } else if (dataType == 1) {
        s.DataCategory = 2;
        // dataType is passed by reference, so the caller sees 2 afterwards.
        dataType = 2;
        in.ReadTextLine(s.CaseComment);
        if (!in.Ok())
            return false;
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return true;
        if (!ReadDataV0(in, s))
            return false;
    } else {
        return in.Fail(QStringLiteral("data type %1 has no layout in this version").arg(dataType));
    }
    UpgradeLegacyModel(s, dataType, 1);
    return in.Ok();
}
