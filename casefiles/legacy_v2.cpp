// Files of version 2.00: one value per line in the parameter part, no stored mode, depths
// as positions on a scale of ten and depth profiles relative to the surface concentration.
#include "legacy.h"
#include "legacy_common.h"
#include "upgrade.h"

#include "defaults.h"

#include <QStringLiteral>

namespace {

// Reads the 2.00 parameter part in stored order: schedule, optional estimation data, skin and
// formulation values, binding, pharmacokinetics, then the iontophoresis and metabolism blocks when
// switched on, then the ratio table.
bool ReadParametersV2(ItemReader& in, ModelState& s)
{
    ScheduleRecord& sc = s.Schedule;
    ReadValueLine(in, sc.CalcLength);
    ReadValueLineInt16(in, sc.DoseCount);
    ReadValueLine(in, sc.UniformDuration);
    // Unlike 1.xx files, 2.00 stores the schedule's time unit index.
    ReadValueLineInt16(in, sc.TimeUnit);
    ReadValueLine(in, s.OutputInterval);
    if (!CheckRange(in, sc.DoseCount, 1, 32767, "the dose count")
        || !CheckNotNegative(in, sc.UniformDuration, "the application duration"))
        return false;
    // Any non-zero source, not only 1, reads the fourteen estimation values.
    if (s.ParameterSource != 0) {
        EstimationDataRecord& e = s.EstimationData;
        ReadValues(in, {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped,
                        &e.MolecularWeight, &e.PartitionOW, &e.FluxForCs, &e.DiffusivityRatio, &e.Dsc, &e.Dvs, &e.Kscvs,
                        &e.Cs});
    }

    SkinParamsRecord& k = s.SkinParams;
    double position = 0.0;
    ReadValues(in, {&k.Thickness1, &k.DermalDepth});
    ReadValueLineInt16(in, k.Clearance);
    // The depth is stored as a position and converted by DepthOfPosition, which receives s after
    // both thicknesses have been read.
    ReadValueLine(in, position);
    k.SubcutDepth = DepthOfPosition(s, position);
    FormulationParamsRecord& f = s.FormulationParams;
    // Reads eleven values: absorption rate, initial skin concentration, dose size, four
    // formulation values, then Dsc, Dvs, Ksc and the surface concentration.
    ReadValues(in, {&k.AbsorptionRate, &k.InitialSkinConc, &sc.UniformSize, &f.Thickness, &f.InitialConc,
                    &f.Diffusivity, &f.Partition, &k.Dsc, &k.Dvs, &k.Ksc, &k.SurfaceConc});
    BindingParamsRecord& b = s.BindingParams;
    ReadValues(in, {&b.LangmuirPsc, &b.LangmuirQsc, &b.LangmuirPvs, &b.LangmuirQvs});
    PkParamsRecord& pk = s.PkParams;
    ReadValues(in, {&pk.V1, &pk.V2, &pk.K10, &pk.K12, &pk.K21});

    if (s.ModelChoice.Iontophoresis == 1) {
        IontoParamsRecord& io = s.IontoParams;
        // Three times, each followed by its unit index.
        for (std::size_t i = 0; i < 3; ++i) {
            ReadValueLine(in, io.Time[i]);
            ReadValueLineInt16(in, io.TimeUnit[i]);
        }
        ReadValueLine(in, io.Potential);
        ReadValueLineInt16(in, io.PotentialMode);
        ReadValues(in, {&io.Charge, &io.PecletSc, &io.PecletVs});
    }

    if (s.ModelChoice.Metabolism == 1) {
        MetabolismParamsRecord& m = s.MetabolismParams;
        MetaboliteParamsRecord& mp = s.MetaboliteParams;
        m.Kinetics = 0;
        qint16 hasDrugC = 0;
        ReadValueLineInt16(in, hasDrugC);
        // Any non-zero flag counts as drug C present.
        m.HasDrugC = hasDrugC != 0 ? 1 : 0;
        ReadValues(in, {&m.VmaxAB, &m.RateAB, &m.KmAB});
        // A KmAB of exactly 0 switches the kinetics choice from 0 to 1.
        if (m.KmAB == 0)
            m.Kinetics = 1;
        ReadValueLine(in, m.EnzymeDecay);
        ReadValueLineInt16(in, m.EnzymeDistribution);
        ReadValueLine(in, position);
        // Also stored as a position, like the subcutaneous depth.
        m.MaxActivityDepth = DepthOfPosition(s, position);
        ReadValueLineInt16(in, m.Inhibition);
        ReadValues(in, {&m.InhibitionConst, &m.InhibitorConc});
        // Reads twelve values into slot d: slot 0 for the first metabolite, and slot 1 for drug C,
        // whose line follows its own three B-to-C constants.
        auto readMetabolite = [&](std::size_t d) {
            ReadValues(in,
                       {&mp.Dsc[d], &mp.Dvs[d], &mp.Ksc[d], &mp.LangmuirPsc[d], &mp.LangmuirQsc[d], &mp.LangmuirPvs[d],
                        &mp.LangmuirQvs[d], &mp.V1[d], &mp.V2[d], &mp.K10[d], &mp.K12[d], &mp.K21[d]});
        };
        readMetabolite(0);
        if (m.HasDrugC == 1) {
            ReadValues(in, {&m.VmaxBC, &m.RateBC, &m.KmBC});
            readMetabolite(1);
        }
    }

    // The step is taken as stored, without the hour-to-minute conversion of 1.10 and 1.12; the
    // count of 0..32767 and the extra zeroed ratio follow as they do there.
    ReadValueLine(in, k.SurfaceConcStep);
    ReadValueLineInt16(in, k.SurfaceConcCount);
    if (!CheckRange(in, k.SurfaceConcCount, 0, 32767, "the surface concentration table length")
        || !in.CanHold(k.SurfaceConcCount, "the surface concentration table"))
        return false;
    Zeroed(k.SurfaceConcRatio, k.SurfaceConcCount + 1);
    for (std::size_t i = 0; i < std::size_t(k.SurfaceConcCount); ++i)
        ReadValueLine(in, k.SurfaceConcRatio[i]);
    SetSurfaceStepIndex(s);
    SetSurfaceVaries(s);
    return in.Ok();
}

// Reads observed data: means flag, column count and row count, then replicate rows for every time
// index whatever the means flag, then mean rows.
bool ReadDataV2(ItemReader& in, ModelState& s)
{
    qint16 columns = 0;
    qint16 rows = 0;
    ReadValueLineInt16(in, s.ObservedAsMeans);
    ReadValueLineInt16(in, columns);
    ReadValueLineInt16(in, rows);
    // The column count is one above the replicate count, floored at 0: 5 gives 4, while 0 or 1
    // give 0.
    s.RepColumns = qint16(std::max(columns - 1, 0));
    if (!CheckRange(in, s.RepColumns, 0, 10, "the replicate column count")
        || !CheckRange(in, rows, 1, 32767, "the row count"))
        return false;
    s.LastTimeIndex = qint16(rows - 1);
    if (!SizeOldObservedData(in, s) || !ReadOldReplicateRows(in, s, s.LastTimeIndex))
        return false;
    if (!ReadOldMeanRows(in, s))
        return false;
    RecomputeResultMaxima(s);
    return true;
}

}  // namespace

// Reads the category code and comment, maps code 0..4 to category 1..5 and hands that category
// back as the data type; e.g. code 1 makes both 2. It then runs the first upgrade step. Only the
// code is checked before returning true.
bool ReadOldDataHeader(ItemReader& in, ModelState& s, qint16& dataType)
{
    qint16 code = 0;
    ReadValueLineInt16(in, code);
    in.ReadTextLine(s.CaseComment);
    if (!CheckRange(in, code, 0, 4, "the data category code"))
        return false;
    s.DataCategory = qint16(code + 1);
    dataType = s.DataCategory;
    UpgradeLegacyModel(s, dataType, 0);
    return true;
}

// Checks that n + 1 rows fit, then sizes the four per-time arrays to n + 1 zeroed entries and the
// replicate table to n + 1 rows of 11.
bool SizeOldObservedData(ItemReader& in, ModelState& s)
{
    const int n = s.LastTimeIndex;
    if (!in.CanHold(n + 1LL, "the row count"))
        return false;
    for (std::vector<double>* array : {&s.TimePoints, &s.AmountA, &s.BloodConcA, &s.DataError})
        Zeroed(*array, n + 1);
    s.RepValue.Resize(std::size_t(n + 1), 11);
    return true;
}

// Reads rows 0..lastRow as a time followed by ten replicate values, eleven items per row, always
// ten whatever the replicate column count; lastRow 0 reads one row.
bool ReadOldReplicateRows(ItemReader& in, ModelState& s, int lastRow)
{
    if (!in.CanHold(11LL * (lastRow + 1), "the replicate rows"))
        return false;
    for (std::size_t i = 0; i <= std::size_t(lastRow); ++i) {
        in.ReadDouble(s.TimePoints[i]);
        for (std::size_t k = 0; k < 10; ++k)
            in.ReadDouble(s.RepValue(i, k));
    }
    return in.Ok();
}

// Only categories 1 and 2 have mean rows, stored as time, mean and error; category 1 means go to
// AmountA and category 2 means to BloodConcA. Other categories read nothing and return the reader
// state. The times here overwrite any read with the replicate rows.
bool ReadOldMeanRows(ItemReader& in, ModelState& s)
{
    if (s.DataCategory != 1 && s.DataCategory != 2)
        return in.Ok();
    const int n = s.LastTimeIndex;
    if (!in.CanHold(3LL * (n + 1), "the mean rows"))
        return false;
    std::vector<double>& mean = s.DataCategory == 1 ? s.AmountA : s.BloodConcA;
    for (std::size_t i = 0; i <= std::size_t(n); ++i) {
        in.ReadDouble(s.TimePoints[i]);
        in.ReadDouble(mean[i]);
        in.ReadDouble(s.DataError[i]);
    }
    return in.Ok();
}

// Reads the time course row by row: each time index holds the time, the amounts of A, B and C,
// then the blood concentrations of A, B and C. B needs metabolism, and C also needs drug C, so
// metabolism without drug C gives five items per row.
bool ReadOldTimeCourse(ItemReader& in, ModelState& s, int lastTime)
{
    const bool metabolism = s.ModelChoice.Metabolism == 1;
    const bool drugC = metabolism && s.MetabolismParams.HasDrugC == 1;
    std::vector<std::vector<double>*> row = {&s.TimePoints, &s.AmountA};
    if (metabolism)
        row.push_back(&s.AmountB);
    if (drugC)
        row.push_back(&s.AmountC);
    row.push_back(&s.BloodConcA);
    if (metabolism)
        row.push_back(&s.BloodConcB);
    if (drugC)
        row.push_back(&s.BloodConcC);
    if (!in.CanHold((lastTime + 1LL) * static_cast<long long>(row.size()), "the time course"))
        return false;
    for (std::size_t j = 0; j <= std::size_t(lastTime); ++j)
        for (std::vector<double>* column : row)
            ReadLooseItem(in, (*column)[j]);
    return in.Ok();
}

// Reads profiles nested as drug, time, layer, mesh point. SkinLayers 0 gives two layers, the first
// and the viable one; any other value gives only the first. Example: one drug, last time 4, two
// layers and mesh 10 need 5 × 2 × 11 = 110 items. drugs must stay within 1..3 to match the
// three-entry arrays.
bool ReadOldProfilePasses(ItemReader& in, ModelState& s, int drugs, int lastTime)
{
    const int m = s.MeshCount;
    const int layers = s.ModelChoice.SkinLayers == 0 ? 2 : 1;
    if (!in.CanHold(static_cast<long long>(drugs) * (lastTime + 1) * layers * (m + 1), "the depth profiles"))
        return false;
    Array2D<double>* first[] = {&s.SkinProfileA, &s.SkinProfileB, &s.SkinProfileC};
    Array2D<double>* viable[] = {&s.ViableProfileA, &s.ViableProfileB, &s.ViableProfileC};
    for (int d = 0; d < drugs; ++d)
        for (std::size_t j = 0; j <= std::size_t(lastTime); ++j)
            for (int layer = 0; layer < layers; ++layer) {
                Array2D<double>& profile = layer == 0 ? *first[d] : *viable[d];
                for (std::size_t i = 0; i <= std::size_t(m); ++i)
                    ReadLooseItem(in, profile(i, j));
            }
    return in.Ok();
}

// Multiplies every entry of all six profile arrays, over their whole extents, by the surface
// concentration: a stored 0.25 with Cs 40 becomes 10.
void ScaleOldProfiles(ModelState& s)
{
    const double cs = s.SkinParams.SurfaceConc;
    for (Array2D<double>* profile :
         {&s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB, &s.ViableProfileB, &s.SkinProfileC, &s.ViableProfileC})
        for (std::size_t i = 0; i < profile->Extent0(); ++i)
            for (std::size_t j = 0; j < profile->Extent1(); ++j)
                (*profile)(i, j) *= cs;
}

// Returns 1 without metabolism, 2 with metabolism, and 3 when drug C is present too.
int OldProfileDrugs(const ModelState& s)
{
    if (s.ModelChoice.Metabolism != 1)
        return 1;
    return s.MetabolismParams.HasDrugC == 1 ? 3 : 2;
}

// Simulation cases read the header, the parameters, an unused line and the output point count,
// then the time course and the profiles of every drug over all times on the fixed mesh. Data cases
// go through ReadOldDataHeader and ReadDataV2.
bool ReadModelFileV2(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    s.CaseMode = dataType;
    if (dataType == 0) {
        s.LayoutRevision = 2;
        s.DataCategory = 0;
        qint16 optionCode = 0;
        ReadValueLineInt16(in, s.ModelChoice.ModelType);
        // Model types 0..7 are allowed, and only the lowest bit sets the layer count: type 5 gives
        // 1, type 4 gives 0.
        s.ModelChoice.SkinLayers = qint16(s.ModelChoice.ModelType & 1);
        ReadValueLineInt16(in, optionCode);
        DecodeLegacyOptionCode(s, optionCode);
        ReadValueLineInt16(in, s.ParameterSource);
        in.ReadTextLine(s.CaseComment);
        // Checked after the whole header is read, so a bad type still consumes the comment line.
        if (!CheckRange(in, s.ModelChoice.ModelType, 0, 7, "the model type"))
            return false;
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return true;
        if (!ReadParametersV2(in, s))
            return false;
        ClearResultArrays(s);
        std::string skipped;
        qint16 points = 0;
        in.ReadLine(skipped);
        ReadValueLineInt16(in, points);
        if (!CheckRange(in, points, 1, 32767, "the output time count"))
            return false;
        s.LastTimeIndex = qint16(points - 1);
        s.MeshCount = kLegacyFixedMesh;
        SizeTimeCourses(s, s.LastTimeIndex);
        SizeProfiles(s, s.MeshCount, s.LastTimeIndex);
        if (!ReadOldTimeCourse(in, s, s.LastTimeIndex))
            return false;
        RecomputeResultMaxima(s);
        if (!ReadOldProfilePasses(in, s, OldProfileDrugs(s), s.LastTimeIndex))
            return false;
        ScaleOldProfiles(s);
        RecomputeProfileMaxima(s, s.MeshCount + 2, s.LastTimeIndex);
    } else if (dataType == 1) {
        if (!ReadOldDataHeader(in, s, dataType))
            return false;
        if (headerOnly)
            return true;
        if (!ReadDataV2(in, s))
            return false;
    } else {
        return in.Fail(QStringLiteral("data type %1 has no layout in this version").arg(dataType));
    }
    UpgradeLegacyModel(s, dataType, 1);
    return in.Ok();
}
