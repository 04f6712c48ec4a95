// Files of versions 1.00, 1.10 and 1.12: the ancestor of the 2.00 layout, with skin lines
// that depend on the model type, metabolites that share drug A's values, and (1.00) a total
// calculation length and a surface-concentration table with a fixed step.
#include "legacy.h"
#include "legacy_common.h"
#include "upgrade.h"

#include "defaults.h"

#include <QStringLiteral>

namespace {

// Reads the skin lines, chosen first by model type and then by parameter source. A source other
// than 0 or 1 reads no parameter values but still reads the schedule line.
void ReadSkinBlockV1(ItemReader& in, ModelState& s)
{
    SkinParamsRecord& k = s.SkinParams;
    EstimationDataRecord& e = s.EstimationData;
    ScheduleRecord& sc = s.Schedule;
    if (s.ModelChoice.ModelType == 0) {
        // Model type 0, estimated: ten values mixing estimation data with the skin thicknesses and
        // diffusivities. Direct: four values.
        if (s.ParameterSource == 1)
            ReadValues(in, {&e.ThicknessSC, &e.ThicknessWhole, &k.Thickness1, &k.DermalDepth, &e.FluxIntact,
                            &e.FluxStripped, &e.LagIntact, &e.LagStripped, &k.Dsc, &k.Dvs});
        else if (s.ParameterSource == 0)
            ReadValues(in, {&k.Thickness1, &k.DermalDepth, &k.Dsc, &k.Dvs});
        // Type 0 also stores Ksc and the stratum corneum Langmuir pair; unlike the keyword and
        // numeric layouts, the viable-skin pair is left untouched here.
        ReadValues(in, {&sc.UniformDuration, &sc.UniformSize, &k.SurfaceConc, &k.Ksc, &s.BindingParams.LangmuirPsc,
                        &s.BindingParams.LangmuirQsc});
    } else {
        // Type 1, estimated: five values. Direct: thickness and Dsc only.
        if (s.ParameterSource == 1)
            ReadValues(in, {&e.ThicknessSC, &k.Thickness1, &e.FluxIntact, &e.LagIntact, &k.Dsc});
        else if (s.ParameterSource == 0)
            ReadValues(in, {&k.Thickness1, &k.Dsc});
        ReadValues(in, {&sc.UniformDuration, &sc.UniformSize, &k.SurfaceConc});
    }
    sc.TimeUnit = 0;
}

// Uses the same order as the numeric oldest layout, with no unit conversion: metabolite lines,
// derived kinetics, the inhibition code and its two constants.
void ReadMetabolismV1(ItemReader& in, ModelState& s)
{
    MetabolismParamsRecord& m = s.MetabolismParams;
    ReadOldMetaboliteLines(in, s);
    DeriveOldKinetics(m);
    ReadValueLineInt16(in, m.Inhibition);
    ReadValues(in, {&m.InhibitionConst, &m.InhibitorConc});
    ShareDrugACompartments(s);
}

// The 1.00 table of two ratios per hour over at most 48 h, cut or extended to the
// application duration.
bool ReadFixedStepTable(ItemReader& in, ModelState& s)
{
    SkinParamsRecord& k = s.SkinParams;
    const double length = s.Schedule.CalcLength;
    qint16 hours = 48;
    // The table spans the rounded calculation length, at most 48 h, at two ratios per hour, so 24
    // h gives 48 values.
    if (!(length > 48) && (!RoundToInt16(length, hours) || hours < 0))
        return in.Fail(QStringLiteral("the calculation length %1 is impossible").arg(length));
    if (!in.CanHold(2LL * hours, "the surface concentration table"))
        return false;
    Zeroed(k.SurfaceConcRatio, 2 * hours + 1);
    for (std::size_t i = 0; i < std::size_t(2 * hours); ++i)
        ReadValueLine(in, k.SurfaceConcRatio[i]);
    k.SurfaceConcStep = 30;
    qint16 count = 0;
    // The kept length is two entries per hour of application, e.g. 12 h gives 24 and 60 h gives
    // 120.
    if (!RoundToInt16(s.Schedule.UniformDuration * 2.0, count))
        return in.Fail(QStringLiteral("the application duration %1 is too long").arg(s.Schedule.UniformDuration));
    k.SurfaceConcCount = count;
    Keep(k.SurfaceConcRatio, count + 1);
    // Past 48 h the file has no ratios, so entries 96 onward repeat entry 95, the last one read;
    // with 60 h, entries 96..119 copy it.
    if (s.Schedule.UniformDuration > 48)
        for (std::size_t i = 96; i < std::size_t(count); ++i)
            k.SurfaceConcRatio[i] = k.SurfaceConcRatio[95];
    return in.Ok();
}

// Reads the 1.10 and 1.12 table: a step in hours, converted to minutes (0.5 h gives 30), then a
// count of 0..32767 and that many ratios, with one extra zeroed entry.
bool ReadSteppedTable(ItemReader& in, ModelState& s)
{
    SkinParamsRecord& k = s.SkinParams;
    double hours = 0.0;
    ReadValueLine(in, hours);
    k.SurfaceConcStep = hours * 60.0;
    ReadValueLineInt16(in, k.SurfaceConcCount);
    if (!CheckRange(in, k.SurfaceConcCount, 0, 32767, "the surface concentration table length")
        || !in.CanHold(k.SurfaceConcCount, "the surface concentration table"))
        return false;
    Zeroed(k.SurfaceConcRatio, k.SurfaceConcCount + 1);
    for (std::size_t i = 0; i < std::size_t(k.SurfaceConcCount); ++i)
        ReadValueLine(in, k.SurfaceConcRatio[i]);
    return in.Ok();
}

// Reads the simulation body of 1.xx files: lengths, skin and pharmacokinetic lines, iontophoresis
// and metabolism, the ratio table, then the stored time course and depth profiles.
bool ReadSimulationV1(ItemReader& in, ModelState& s, bool is100, bool is112)
{
    ScheduleRecord& sc = s.Schedule;
    // 1.12 stores the per-dose length. Older files store the total, which is divided below once
    // the dose count is known to be at least 1; e.g. 72 h over 3 doses gives 24 h.
    if (is112)
        ReadValueLine(in, sc.CalcLength);
    else
        ReadValueLine(in, sc.LegacyCalcLength);
    ReadValueLineInt16(in, sc.DoseCount);
    if (!CheckRange(in, sc.DoseCount, 1, 32767, "the dose count"))
        return false;
    if (!is112)
        sc.CalcLength = sc.LegacyCalcLength / sc.DoseCount;

    ReadSkinBlockV1(in, s);
    PkParamsRecord& pk = s.PkParams;
    ReadValues(in, {&pk.V1, &pk.V2, &pk.K10, &pk.K12, &pk.K21, &s.SkinParams.InitialSkinConc});
    // The duration is read inside ReadSkinBlockV1 and checked here.
    if (!CheckNotNegative(in, sc.UniformDuration, "the application duration"))
        return false;

    if (s.ModelChoice.Iontophoresis == 1) {
        IontoParamsRecord& io = s.IontoParams;
        std::string skipped;
        // One unused line comes before the two times. The first time is 0, and the first three
        // unit indexes are reset while the fourth is kept.
        in.ReadLine(skipped);
        ReadValues(in, {&io.Time[1], &io.Time[2]});
        io.Time[0] = 0;
        io.TimeUnit = {0, 0, 0, io.TimeUnit[3]};
        ReadValues(in, {&io.Potential, &io.Charge});
        ReadValueLineInt16(in, io.PotentialMode);
        ReadValues(in, {&io.PecletSc, &io.PecletVs});
    }
    if (s.ModelChoice.Metabolism == 1)
        ReadMetabolismV1(in, s);

    // 1.00 has one unused line before the output interval.
    if (is100) {
        std::string skipped;
        in.ReadLine(skipped);
    }
    ReadValueLine(in, s.OutputInterval);
    // Stops before the tables, whose sizes come from values read above.
    if (!in.Ok())
        return false;
    if (!(is100 ? ReadFixedStepTable(in, s) : ReadSteppedTable(in, s)))
        return false;
    SetSurfaceStepIndex(s);
    SetSurfaceVaries(s);

    ClearResultArrays(s);
    // No 1.xx file stores its mesh; their results have the ten divisions of the 2.00 layout.
    s.MeshCount = kLegacyFixedMesh;
    qint16 lastProfileTime = 0;
    if (is100) {
        if (!(s.OutputInterval > 0))
            return in.Fail(QStringLiteral("the output interval %1 is impossible").arg(s.OutputInterval));
        // Counts output times as hours × 3600 / interval and refuses negative or out-of-range
        // counts. Example: 48 h total and 24 h per dose at 1800 s give index 96 for the time
        // course and 48 for the profiles.
        const auto count = [&](double hours, qint16& n) {
            if (RoundToInt16(hours * 3600.0 / s.OutputInterval, n) && n >= 0)
                return true;
            return in.Fail(QStringLiteral("the calculation length %1 h gives too many output times").arg(hours));
        };
        // The time course covers the whole run, the profiles only the first dosing interval.
        if (!count(sc.LegacyCalcLength, s.LastTimeIndex) || !count(sc.CalcLength, lastProfileTime))
            return false;
    } else {
        // Later files store an unused line and then the point count; the time course and the
        // profiles share its last index.
        std::string skipped;
        qint16 points = 0;
        in.ReadLine(skipped);
        ReadValueLineInt16(in, points);
        if (!CheckRange(in, points, 1, 32767, "the output time count"))
            return false;
        s.LastTimeIndex = qint16(points - 1);
        lastProfileTime = s.LastTimeIndex;
    }
    SizeTimeCourses(s, s.LastTimeIndex);
    SizeProfiles(s, s.MeshCount, s.LastTimeIndex);
    if (!ReadOldTimeCourse(in, s, s.LastTimeIndex))
        return false;
    RecomputeResultMaxima(s);
    // 1.00 profiles hold drug A only; later files hold one pass per drug present.
    if (!ReadOldProfilePasses(in, s, is100 ? 1 : OldProfileDrugs(s), lastProfileTime))
        return false;
    ScaleOldProfiles(s);
    RecomputeProfileMaxima(s, s.MeshCount + 2, s.LastTimeIndex);
    return true;
}

// Reads observed data: the means flag, a column count except in 1.00, the row count, optional
// replicate rows, then mean rows.
bool ReadDataV1(ItemReader& in, ModelState& s, bool is100, bool is112)
{
    qint16 rows = 0;
    ReadValueLineInt16(in, s.ObservedAsMeans);
    s.RepColumns = 0;
    if (!is100) {
        qint16 columns = 0;
        ReadValueLineInt16(in, columns);
        // 1.12 stores one more than the replicate column count kept here, e.g. 4 gives 3; 1.10
        // stores the count as it is.
        s.RepColumns = is112 ? qint16(columns - 1) : columns;
    }
    ReadValueLineInt16(in, rows);
    if (!CheckRange(in, rows, 1, 32767, "the row count"))
        return false;
    s.LastTimeIndex = qint16(rows - 1);
    if (!SizeOldObservedData(in, s))
        return false;
    if (s.ObservedAsMeans == 0) {
        // 1.00 stores the replicate column count only here, after the rows, and only for replicate
        // data.
        if (is100)
            ReadValueLineInt16(in, s.RepColumns);
        // 1.12 holds a single replicate row at index 0; older files hold one row per time index.
        if (!ReadOldReplicateRows(in, s, is112 ? 0 : s.LastTimeIndex))
            return false;
    }
    // The replicate count is range-checked only now, once every layout has read it.
    if (!CheckRange(in, s.RepColumns, 0, 10, "the replicate column count") || !ReadOldMeanRows(in, s))
        return false;
    RecomputeResultMaxima(s);
    return true;
}

}  // namespace

// Reads the header in the order model type, option code, parameter source, comment, and checks the
// model type only after all four are read. 1.00 gets layout revision 1 and the others get 2.
// Observed data go through ReadOldDataHeader, which runs the first upgrade step itself.
bool ReadModelFileV1(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    const bool is100 = s.FileVersionCode == 100;
    const bool is112 = s.FileVersionCode == 112;
    s.CaseMode = dataType;
    if (dataType == 0) {
        s.DataCategory = 0;
        s.LayoutRevision = is100 ? 1 : 2;
        qint16 optionCode = 0;
        ReadValueLineInt16(in, s.ModelChoice.ModelType);
        s.ModelChoice.SkinLayers = s.ModelChoice.ModelType;
        ReadValueLineInt16(in, optionCode);
        DecodeLegacyOptionCode(s, optionCode);
        ReadValueLineInt16(in, s.ParameterSource);
        in.ReadTextLine(s.CaseComment);
        if (!CheckRange(in, s.ModelChoice.ModelType, 0, 1, "the model type"))
            return false;
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return true;
        if (!ReadSimulationV1(in, s, is100, is112))
            return false;
    } else if (dataType == 1) {
        if (!ReadOldDataHeader(in, s, dataType))
            return false;
        if (headerOnly)
            return true;
        if (!ReadDataV1(in, s, is100, is112))
            return false;
    } else {
        return in.Fail(QStringLiteral("data type %1 has no layout in this version").arg(dataType));
    }
    UpgradeLegacyModel(s, dataType, 1);
    return in.Ok();
}
