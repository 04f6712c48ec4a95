// Files of version 3.00: comma-separated items that may hold quoted texts and truth values,
// a results block without maxima, effect or AUC, and profiles grouped by layer.
#include "legacy.h"
#include "legacy_common.h"
#include "upgrade.h"

#include "defaults.h"

#include <QStringLiteral>

namespace {

// Reads one double into each pointed field in list order, so the order of the pointers is the
// order of the items in the file; a failed read is left in the reader's state and found by a later
// in.Ok().
void ReadDoubles(ItemReader& in, std::initializer_list<double*> fields)
{
    for (double* field : fields)
        in.ReadDouble(*field);
}

// Reads the parameter block in one fixed item order, from the schedule through iontophoresis, and
// returns false on the first range check that fails or when any read has failed.
bool ReadParametersV3(ItemReader& in, ModelState& s)
{
    ScheduleRecord& sc = s.Schedule;
    in.ReadDouble(sc.CalcLength);
    // This item lies between the calculation length and the output interval and is read past
    // without being stored.
    SkipItem(in);
    in.ReadDouble(s.OutputInterval);
    ReadRoundedInt16(in, sc.TimeUnit);
    in.ReadDouble(sc.UniformDuration);
    in.ReadDouble(sc.UniformSize);
    ReadRoundedInt16(in, sc.DoseCount);
    // The checks come after the whole schedule group is read, so the reader's position stays in
    // step; the dose count must be 1..32767 and the duration not negative.
    if (!CheckRange(in, sc.DoseCount, 1, 32767, "the dose count")
        || !CheckNotNegative(in, sc.UniformDuration, "the application duration"))
        return false;

    FormulationParamsRecord& f = s.FormulationParams;
    ReadDoubles(in, {&f.Thickness, &f.Diffusivity, &f.InitialConc, &f.Partition});
    SkinParamsRecord& k = s.SkinParams;
    ReadDoubles(in, {&k.Thickness1, &k.DermalDepth});
    ReadRoundedInt16(in, k.Clearance);
    ReadDoubles(in, {&k.SubcutDepth, &k.AbsorptionRate});
    ReadRoundedInt16(in, s.ParameterSource);
    EstimationDataRecord& e = s.EstimationData;
    ReadDoubles(in, {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped,
                     &e.MolecularWeight, &e.DiffusivityRatio, &e.PartitionOW, &e.FluxForCs, &e.Dsc, &e.Dvs, &e.Kscvs,
                     &e.Cs});
    ReadDoubles(in, {&k.Dsc, &k.Dvs, &k.Ksc, &k.SurfaceConc, &k.InitialSkinConc});

    // The surface concentration count is a last index, so the table holds count + 1 ratios; for
    // example, a count of 9 means 10 items.
    ReadTruthItem(in, k.SurfaceConcVaries);
    ReadRoundedInt16(in, k.SurfaceConcCount);
    ReadRoundedInt16(in, k.SurfaceConcStepIndex);
    in.ReadDouble(k.SurfaceConcStep);
    // CanHold is checked before Zeroed allocates, so a huge count in a short file fails here
    // instead of sizing a large table.
    if (!CheckRange(in, k.SurfaceConcCount, 0, 32767, "the surface concentration table length")
        || !in.CanHold(k.SurfaceConcCount + 1, "the surface concentration table"))
        return false;
    Zeroed(k.SurfaceConcRatio, k.SurfaceConcCount + 1);
    // One item is read for each element of the table, so the length Zeroed gave it decides how
    // many items are taken.
    for (double& ratio : k.SurfaceConcRatio)
        in.ReadDouble(ratio);

    BindingParamsRecord& b = s.BindingParams;
    ReadDoubles(in, {&b.LangmuirPsc, &b.LangmuirQsc, &b.LangmuirPvs, &b.LangmuirQvs});
    PkParamsRecord& pk = s.PkParams;
    ReadDoubles(in, {&pk.V1, &pk.V2, &pk.K10, &pk.K12, &pk.K21});

    MetabolismParamsRecord& m = s.MetabolismParams;
    ReadRoundedInt16(in, m.Kinetics);
    ReadTruthItem(in, m.HasDrugC);
    ReadDoubles(in, {&m.VmaxAB, &m.KmAB, &m.VmaxBC, &m.KmBC, &m.RateAB, &m.RateBC, &m.EnzymeDecay});
    ReadRoundedInt16(in, m.EnzymeDistribution);
    in.ReadDouble(m.MaxActivityDepth);
    ReadRoundedInt16(in, m.Inhibition);
    ReadDoubles(in, {&m.InhibitorConc, &m.InhibitionConst});

    MetaboliteParamsRecord& mp = s.MetaboliteParams;
    // Each metabolite property group is read for index 0 and then index 1 before the next group
    // starts, so the file is grouped by property and not by metabolite.
    for (std::size_t d = 0; d < 2; ++d)
        ReadDoubles(in, {&mp.Dsc[d], &mp.Dvs[d], &mp.Ksc[d]});
    for (std::size_t d = 0; d < 2; ++d)
        ReadDoubles(in, {&mp.LangmuirPsc[d], &mp.LangmuirQsc[d], &mp.LangmuirPvs[d], &mp.LangmuirQvs[d]});
    for (std::size_t d = 0; d < 2; ++d)
        ReadDoubles(in, {&mp.V1[d], &mp.V2[d], &mp.K10[d], &mp.K12[d], &mp.K21[d]});

    IontoParamsRecord& io = s.IontoParams;
    // Three time units come first, then the three times and the potential.
    for (std::size_t i = 0; i < 3; ++i)
        ReadRoundedInt16(in, io.TimeUnit[i]);
    ReadDoubles(in, {&io.Time[0], &io.Time[1], &io.Time[2], &io.Potential});
    ReadRoundedInt16(in, io.PotentialMode);
    ReadDoubles(in, {&io.Charge, &io.PecletSc, &io.PecletVs});
    return in.Ok();
}

// Reads seven time courses for each output time, then seven profiles at mesh points 0..m+1 for
// each time; the maxima are worked out from the values read.
bool ReadResultsV3(ItemReader& in, ModelState& s)
{
    ReadRoundedInt16(in, s.MeshCount);
    ReadRoundedInt16(in, s.LastTimeIndex);
    if (!CheckRange(in, s.MeshCount, 1, kLegacyMaxMesh, "the mesh count")
        || !CheckRange(in, s.LastTimeIndex, 0, 32767, "the output time count"))
        return false;
    const int m = s.MeshCount;
    const int n = s.LastTimeIndex;
    // Each time needs 7 course items plus 7 × (m + 2) profile items, which makes 7 × (n + 1) × (m
    // + 3); with m = 10 and n = 4 that is 455. The 1LL keeps the product in 64 bits.
    if (!in.CanHold((n + 1LL) * 7 * (m + 3), "the results block"))
        return false;
    // The arrays are sized before the indexed reads below.
    SizeTimeCourses(s, n);
    SizeProfiles(s, m, n);
    for (std::size_t j = 0; j <= std::size_t(n); ++j)
        ReadDoubles(in, {&s.TimePoints[j], &s.AmountA[j], &s.AmountB[j], &s.AmountC[j], &s.BloodConcA[j],
                         &s.BloodConcB[j], &s.BloodConcC[j]});
    if (!in.Ok())
        return false;
    RecomputeResultMaxima(s);
    // The outer loop also stops once the reader has failed, so a short file is not walked to the
    // end.
    for (std::size_t j = 0; j <= std::size_t(n) && in.Ok(); ++j)
        for (std::size_t i = 0; i <= std::size_t(m) + 1; ++i)
            ReadDoubles(in, {&s.FormulationProfileA(i, j), &s.SkinProfileA(i, j), &s.SkinProfileB(i, j),
                             &s.SkinProfileC(i, j), &s.ViableProfileA(i, j), &s.ViableProfileB(i, j),
                             &s.ViableProfileC(i, j)});
    if (!in.Ok())
        return false;
    // m + 1 is passed as the last mesh index that was filled.
    RecomputeProfileMaxima(s, m + 1, n);
    return true;
}

// Reads the row count and the replicate settings, then the replicates when the data are not stored
// as means, then the mean rows for categories 1 and 2.
bool ReadDataV3(ItemReader& in, ModelState& s)
{
    qint16 rows = 0;
    ReadRoundedInt16(in, s.ObservedAsMeans);
    ReadRoundedInt16(in, s.CaseErrorType);
    ReadRoundedInt16(in, rows);
    ReadRoundedInt16(in, s.RepColumns);
    if (!CheckRange(in, rows, 1, 32767, "the row count")
        || !CheckRange(in, s.RepColumns, 0, kLegacyMaxRepColumns, "the replicate column count"))
        return false;
    // Rows are at least 1, so the last time index is at least 0.
    s.LastTimeIndex = qint16(rows - 1);
    const int n = s.LastTimeIndex;
    if (s.ObservedAsMeans == 0) {
        // Each row holds RepColumns + 1 values; 5 rows with 2 columns take 15 items.
        if (!in.CanHold((n + 1LL) * (s.RepColumns + 1), "the replicate values"))
            return false;
        s.RepValue.Resize(std::size_t(n + 1), std::size_t(s.RepColumns + 1));
        for (std::size_t i = 0; i <= std::size_t(n); ++i)
            for (std::size_t k = 0; k <= std::size_t(s.RepColumns); ++k)
                in.ReadDouble(s.RepValue(i, k));
    }
    // Keep receives n + 1 for the four arrays that the mean rows below index up to n.
    for (std::vector<double>* array : {&s.TimePoints, &s.DataError, &s.AmountA, &s.BloodConcA})
        Keep(*array, n + 1);
    // Category 1 puts its means in AmountA and category 2 in BloodConcA; other categories read no
    // mean rows.
    if (s.DataCategory == 1 || s.DataCategory == 2) {
        if (!in.CanHold(3LL * (n + 1), "the mean rows"))
            return false;
        std::vector<double>& mean = s.DataCategory == 1 ? s.AmountA : s.BloodConcA;
        for (std::size_t i = 0; i <= std::size_t(n); ++i)
            ReadDoubles(in, {&s.TimePoints[i], &mean[i], &s.DataError[i]});
    }
    if (!in.Ok())
        return false;
    RecomputeResultMaxima(s);
    return true;
}

}  // namespace

// The mode sits between two items that are read past; mode 0 is a simulation and mode 1 is
// observed data.
bool ReadModelFileV3(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    SkipItem(in);
    ReadRoundedInt16(in, s.CaseMode);
    SkipItem(in);
    if (!in.Ok())
        return false;

    if (s.CaseMode == 0) {
        s.LayoutRevision = 3;
        s.DataCategory = 0;
        dataType = 0;
        ReadRoundedInt16(in, s.ModelChoice.ModelType);
        ReadRoundedInt16(in, s.ModelChoice.SkinLayers);
        ReadTruthItem(in, s.ModelChoice.Iontophoresis);
        ReadTruthItem(in, s.ModelChoice.Metabolism);
        in.ReadTextLine(s.CaseComment);
        if (!in.Ok())
            return false;
        // Stage 0 of the upgrade runs on the header alone; stage 1 runs only after the whole body
        // has been read.
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return true;
        if (!ReadParametersV3(in, s))
            return false;
        ClearResultArrays(s);
        if (!ReadResultsV3(in, s))
            return false;
    } else if (s.CaseMode == 1) {
        qint16 code = 0;
        ReadRoundedInt16(in, code);
        if (!CheckRange(in, code, 0, 4, "the data category code"))
            return false;
        // File code 0..4 becomes category 1..5; for example, code 1 gives category 2, whose means
        // go to BloodConcA.
        s.DataCategory = qint16(code + 1);
        dataType = s.DataCategory;
        in.ReadTextLine(s.CaseComment);
        if (!in.Ok())
            return false;
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return true;
        if (!ReadDataV3(in, s))
            return false;
    } else {
        return in.Fail(QStringLiteral("mode %1 is neither simulation nor data analysis").arg(s.CaseMode));
    }
    UpgradeLegacyModel(s, dataType, 1);
    return in.Ok();
}
