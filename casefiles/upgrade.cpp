/*
 * Converts what a case file older than 6.00 left in a ModelState into the current meaning of its
 * fields, through UpgradeLegacyModel, the only function outside the anonymous namespace. That
 * function first remaps data-type and category codes according to `stage` and CaseMode. It then
 * runs version-gated steps in a fixed order: dissolution fields, then the rebuilds for files
 * before 5.00, then the binding, third-compartment and effect resets for files before 4.00. The
 * helpers read and write only the ModelState (or schedule) they are given.
 */
#include "upgrade.h"

#include "legacy_common.h"

#include <QStringLiteral>

#include <algorithm>

namespace {

// Resizes a replicate table to at least `rows` x `columns`, keeping what it holds.
void KeepTable(Array2D<double>& table, int rows, int columns)
{
    // The table never shrinks: when both extents already reach the request, it is left untouched.
    if (int(table.Extent0()) >= rows && int(table.Extent1()) >= columns)
        return;
    // Each extent is the larger of the requested and the current one, so a 3x2 table asked for 2x5
    // becomes 3x5.
    Array2D<double> grown(std::size_t(std::max(rows, int(table.Extent0()))),
                          std::size_t(std::max(columns, int(table.Extent1()))));
    // Old cells keep their indices in the grown table.
    for (std::size_t i = 0; i < table.Extent0(); ++i)
        for (std::size_t j = 0; j < table.Extent1(); ++j)
            grown(i, j) = table(i, j);
    table = std::move(grown);
}

// Per-dose schedule from the uniform schedule of files before 5.00. The old versions
// repeated the application every `CalcLength` hours and simulated every dose, so the
// calculation length becomes the whole schedule, which a rerun then covers.
void BuildUniformSchedule(ScheduleRecord& schedule)
{
    // A negative dose count is treated as zero, which gives an empty schedule.
    const int doses = std::max<int>(schedule.DoseCount, 0);
    // The interval is read before CalcLength is overwritten at the end, so every dose time uses
    // the old repeat interval.
    const double interval = schedule.CalcLength;
    // Apply and removal times are in the schedule's time unit; the interval is in hours.
    const double perHour = schedule.TimeUnit == 1 ? 60.0 : 1.0;
    Zeroed(schedule.ApplyTime, doses);
    Zeroed(schedule.RemoveTime, doses);
    Zeroed(schedule.Size, doses);
    for (int i = 0; i < doses; ++i) {
        // Example: with a 24 h interval and TimeUnit 1, dose 2 is applied at 2 * 24 * 60 = 2880.
        schedule.ApplyTime[std::size_t(i)] = i * interval * perHour;
        // UniformDuration is added as it stands, already in the schedule's time unit.
        schedule.RemoveTime[std::size_t(i)] = schedule.ApplyTime[std::size_t(i)] + schedule.UniformDuration;
        schedule.Size[std::size_t(i)] = schedule.UniformSize;
    }
    // With no doses the calculation length is kept; with 3 doses every 24 h it becomes 72.
    if (doses > 0)
        schedule.CalcLength = interval * doses;
}

// Sets every unit index of the formulation, skin, PK, metabolite and output fields to a fixed
// value.
void SetLegacyUnits(ModelState& s)
{
    s.FormulationParams.ThicknessUnit = 0;
    s.FormulationParams.InitialConcUnit = 2;
    // Model types 4 and 5 take the initial concentration as their solubility, before the
    // solubility unit is set.
    if (s.ModelChoice.ModelType == 4 || s.ModelChoice.ModelType == 5)
        s.FormulationParams.Solubility = s.FormulationParams.InitialConc;
    s.FormulationParams.SolubilityUnit = 2;
    s.SkinParams.Thickness1Unit = 0;
    s.SkinParams.DermalDepthUnit = 0;
    s.SkinParams.SubcutDepthUnit = 0;
    s.SkinParams.SurfaceConcUnit = 2;
    s.SkinParams.InitialSkinConcUnit = 2;
    s.PkParams.VolumeUnit = 1;
    s.PkParams.RateUnit = 2;
    s.MetaboliteParams.VolumeUnit = 1;
    s.MetaboliteParams.RateUnit = 2;
    s.AmountUnit = 1;
    s.BloodConcUnit = 1;
    s.DepthUnit = 0;
    s.SkinConcUnit = 2;
}

// Cumulative AUC of files before 5.00, which store none: the trapezoid rule over the stored
// time course, as the engine computes it. Files from 4.00 on store the AUC of the whole run,
// which stays the last element; older files store neither it nor Tmax and Cmax, which are
// taken from the time course too.
void RebuildAuc(ModelState& s)
{
    // A negative LastTimeIndex is taken as 0, which gives a single point whose AUC is the first
    // element.
    const int n = std::max<int>(s.LastTimeIndex, 0);
    // The size asked of Keep never falls below the current size and covers indices 0..n used
    // below.
    Keep(s.TimePoints, std::max<long long>(n + 1, static_cast<long long>(s.TimePoints.size())));
    std::vector<double>* conc[] = {&s.BloodConcA, &s.BloodConcB, &s.BloodConcC};
    std::vector<double>* cum[] = {&s.CumAucA, &s.CumAucB, &s.CumAucC};
    const bool storesTotals = s.FileVersionCode >= 400;
    for (int d = 0; d < 3; ++d) {
        std::vector<double>& c = *conc[d];
        std::vector<double>& auc = *cum[d];
        Keep(c, std::max<long long>(n + 1, static_cast<long long>(c.size())));
        Zeroed(auc, n + 1);
        for (int j = 1; j <= n; ++j) {
            const std::size_t k = std::size_t(j);
            // Linear trapezoid. Example: times 0, 1, 2 and concentrations 0, 4, 2 give AUC 0, 2,
            // 5.
            auc[k] = auc[k - 1] + (s.TimePoints[k] - s.TimePoints[k - 1]) * (c[k - 1] + c[k]) / 2.0;
        }
        // For files from 4.00 on, the stored total replaces the computed last element, and Cmax
        // and Tmax are left as read.
        if (storesTotals) {
            auc[std::size_t(n)] = s.AucTotalValues[std::size_t(d)];
            continue;
        }
        // Both start at 0, so a course with no positive value yields Cmax 0 at Tmax 0. The strict
        // > keeps the earliest time of a tie.
        double cmax = 0.0;
        double tmax = 0.0;
        for (int j = 0; j <= n; ++j)
            if (c[std::size_t(j)] > cmax) {
                cmax = c[std::size_t(j)];
                tmax = s.TimePoints[std::size_t(j)];
            }
        s.CmaxValues[std::size_t(d)] = cmax;
        s.TmaxValues[std::size_t(d)] = tmax;
        s.AucTotalValues[std::size_t(d)] = auc[std::size_t(n)];
    }
}

// For an old data case, zeroes counts, arrays, fits and results and fixes unit indexes, by
// DataCategory 1 to 4. Any other category is left as it is.
void UpgradeDataCategory(ModelState& s)
{
    switch (s.DataCategory) {
    case 1:
        s.DataCount2 = 0;
        s.CsCourseCount = 0;
        s.RepCount2 = 0;
        Zeroed(s.RepTime2, 1);
        // One row and RepColumns2 + 1 columns, with a negative column count taken as 0.
        s.RepValue2.Resize(1, std::size_t(std::max<int>(s.RepColumns2, 0) + 1));
        s.AnalysisLayers = 0;
        s.AmountUnit = 1;
        s.RegPoints = 1;
        s.RegPoints2 = 1;
        for (std::vector<double>* array : {&s.DataTime2, &s.AmountB, &s.DataError2, &s.CsCourseTime, &s.AmountC})
            Zeroed(*array, 1);
        s.ResultMaxima.PermeationTime2 = 0;
        s.ResultMaxima.AmountB = 0;
        s.RegWindowCount = 0;
        s.RegWindowCount2 = 0;
        for (std::vector<double>* array : {&s.RegSlope, &s.RegSlope2, &s.RegIntercept, &s.RegIntercept2, &s.RegLagTime,
                                           &s.RegLagTime2, &s.RegRSquared, &s.RegRSquared2})
            Zeroed(*array, 1);
        s.RegSelected = 0;
        s.RegSelected2 = 0;
        s.EstimationData.ThicknessSC = 0;
        s.EstimationData.ThicknessWhole = 0;
        s.EstimationData.FluxIntact = 0;
        s.EstimationData.LagIntact = 0;
        s.EstimationData.FluxStripped = 0;
        s.EstimationData.LagStripped = 0;
        s.EstimationData.Dsc = 0;
        s.EstimationData.Dvs = 0;
        s.EstimationData.Kscvs = 0;
        s.EstimationData.Cs = 0;
        break;
    case 2:
        s.BloodConcUnit = 1;
        s.DataCount2 = 0;
        for (std::vector<double>* array : {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA, &s.CumAucA})
            Zeroed(*array, 1);
        // Clears only the first eight fit coefficients, which needs FitCoef to hold at least
        // eight.
        std::fill(s.FitCoef.begin(), s.FitCoef.begin() + 8, 0.0);
        s.PkRoute = 0;
        s.PkCompartments = 1;
        s.PkDose = 1;
        s.PkInfusionTime = 1;
        s.PkBioavailability = 100;
        s.PkDoseUnit = 0;
        s.PkInfusionUnit = 0;
        s.FitSS = 0;
        s.FitAIC = 0;
        s.ResultMaxima.PkFit = 0;
        s.FitErrorFlag = 0;
        break;
    case 3:
        s.SkinConcUnit = 1;
        s.DepthUnit = 0;
        s.FitSS = 0;
        s.FitAIC = 0;
        s.ResultMaxima.DistributionFit = 0;
        s.FitErrorFlag = 0;
        break;
    case 4:
        s.EffectUnitText = QStringLiteral("%");
        break;
    default:
        break;
    }
}

}  // namespace

// Stage 0 remaps the reader's data type, and stage 1 remaps the formulation or data category. The
// version-gated steps below run on every call, whatever the stage.
void UpgradeLegacyModel(ModelState& s, qint16& dataType, qint16 stage)
{
    const int version = s.FileVersionCode;
    // Version codes are the version times 100, so 6.00 is 600.
    if (version >= 600)
        return;

    // The else-if chain maps each code once: 2 becomes 3 with route 0, 3 becomes 4, and 4 becomes
    // 3 with the route raised by one. A 2 that turns into 3 is not then turned into 4.
    if (stage == 0 && s.CaseMode == 1) {
        if (dataType == 2) {
            dataType = 3;
            s.PkRoute = 0;
        } else if (dataType == 3) {
            dataType = 4;
        } else if (dataType == 4) {
            dataType = 3;
            s.PkRoute = qint16(s.PkRoute + 1);
        }
    } else if (stage == 1 && s.CaseMode == 0) {
        // Formulation is ModelType / 2 with integer division, so type 5 gives 2. Types outside
        // 0..7 leave the formulation untouched.
        if (s.ModelChoice.ModelType >= 0 && s.ModelChoice.ModelType <= 7)
            s.ModelChoice.Formulation = qint16(s.ModelChoice.ModelType / 2);
    } else if (stage == 1 && s.CaseMode == 1) {
        // The same remapping applied to DataCategory: category 4 becomes 2 with the route raised,
        // and category 5 becomes 4.
        s.RepColumns2 = s.RepColumns;
        if (s.DataCategory == 2) {
            s.PkRoute = 0;
        } else if (s.DataCategory == 4) {
            s.DataCategory = 2;
            s.PkRoute = qint16(s.PkRoute + 1);
        } else if (s.DataCategory == 5) {
            s.DataCategory = 4;
        }
    }

    // Gives files before 5.10 a model without dissolution control and a unit vehicle volume.
    if (version < 510 && s.CaseMode == 0) {
        s.FormulationParams.DissolutionControlled = 0;
        s.FormulationParams.DissolutionRate = 0;
        s.FormulationParams.VehicleVolume = 1.0;
    }

    if (version < 500 && s.CaseMode == 0) {
        BuildUniformSchedule(s.Schedule);
        SetLegacyUnits(s);
        RebuildAuc(s);
    } else if (version < 500 && s.CaseMode == 1) {
        const int n = std::max<int>(s.LastTimeIndex, 0);
        // Replicates are kept only when observations were not stored as means; then every time
        // point 0..n is a replicate row.
        s.RepCount = s.ObservedAsMeans == 0 ? qint16(n) : qint16(0);
        Zeroed(s.RepTime, s.RepCount + 1);
        if (s.ObservedAsMeans == 0) {
            Keep(s.TimePoints, std::max<long long>(n + 1, static_cast<long long>(s.TimePoints.size())));
            // RepTime was just sized RepCount + 1 = n + 1, which is exactly what this copy writes.
            std::copy_n(s.TimePoints.begin(), n + 1, s.RepTime.begin());
        }
        // Grows the replicate table to RepCount + 1 rows and RepColumns + 1 columns, keeping the
        // values read.
        KeepTable(s.RepValue, s.RepCount + 1, std::max<int>(s.RepColumns, 0) + 1);
        UpgradeDataCategory(s);
    }

    if (version < 400 && s.CaseMode == 0) {
        const BindingParamsRecord& b = s.BindingParams;
        const MetaboliteParamsRecord& m = s.MetaboliteParams;
        // Binding is switched on when any Langmuir parameter of the parent or of either metabolite
        // is nonzero.
        bool bound = b.LangmuirPsc != 0 || b.LangmuirQsc != 0 || b.LangmuirPvs != 0 || b.LangmuirQvs != 0;
        for (int d = 0; d < 2; ++d)
            bound = bound || m.LangmuirPsc[d] != 0 || m.LangmuirQsc[d] != 0 || m.LangmuirPvs[d] != 0
                    || m.LangmuirQvs[d] != 0;
        s.ModelChoice.Binding = bound ? 1 : 0;

        // Files before 4.00 have no third compartment, so its volume and rate constants are zeroed
        // for the parent and both metabolites.
        s.PkParams.V3 = 0;
        s.PkParams.K13 = 0;
        s.PkParams.K31 = 0;
        for (int d = 0; d < 2; ++d) {
            s.MetaboliteParams.V3[d] = 0;
            s.MetaboliteParams.K13[d] = 0;
            s.MetaboliteParams.K31[d] = 0;
        }

        // Pharmacodynamics is switched off and every effect parameter set to 0.
        s.ModelChoice.Pharmacodynamics = 0;
        s.PdParams.EffectiveDrug = 0;
        s.PdParams.PkPdModel = 0;
        s.PdParams.Equation = 0;
        s.PdParams.Slope = 0;
        s.PdParams.E0 = 0;
        s.PdParams.Emax = 0;
        s.PdParams.EC50 = 0;
        s.PdParams.Hill = 0;
        s.PdParams.K1e = 0;
        s.PdParams.Ke0 = 0;
    }
}
