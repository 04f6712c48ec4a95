/*
 * Reads the sections of a case file in the older layouts: model choices, skin and estimation
 * lines, pharmacokinetic, binding, metabolism, iontophoresis and effect constants, and the results
 * blocks. Each function takes the ItemReader and fills ModelState fields in the fixed order the
 * file stores them, so the order of the reads is the layout, and moving one read shifts every
 * later field. Failures stay in the reader. The void readers read on without checking, while the
 * bool ones test in.Ok() or in.CanHold before a count read from the file sizes a table. withUnits
 * selects the layouts that store a unit code after some values.
 */
#include "legacy_sections.h"

#include "legacy_common.h"
#include "tablerows.h"

#include <QStringLiteral>

#include <algorithm>

namespace {

// The unit code is read only in layouts that store one; otherwise the unit is left as it was.
void ReadValueWithUnit(ItemReader& in, double& value, qint16& unit, bool withUnit)
{
    in.ReadDouble(value);
    if (withUnit)
        in.ReadInt16(unit);
}

// Zeroes each column to lastRow + 1 elements, then reads row by row, one item per column in the
// order given. For example, columns {x, y} with lastRow 1 read x0 y0 x1 y1. No new row starts once
// the reader has failed, so later rows stay 0.
void ReadRows(ItemReader& in, std::initializer_list<std::vector<double>*> columns, int lastRow)
{
    for (std::vector<double>* column : columns)
        Zeroed(*column, lastRow + 1);
    for (std::size_t j = 0; j <= std::size_t(lastRow) && in.Ok(); ++j)
        for (std::vector<double>* column : columns)
            in.ReadDouble((*column)[j]);
}

// A selection must name a window in 0..windows - 1; with no windows only 0 passes. For example, 3
// windows accept 0, 1 and 2.
bool CheckSelected(ItemReader& in, qint16 selected, qint16 windows, const char* what)
{
    return CheckRange(in, selected, 0, std::max<int>(windows - 1, 0), what);
}

}  // namespace

// The model type and layer count are kept as stored, while the four options go through ReadFlag,
// so any non-zero value becomes 1.
void ReadModelChoiceLines(ItemReader& in, ModelChoiceRecord& c)
{
    in.ReadInt16(c.ModelType);
    in.ReadInt16(c.SkinLayers);
    ReadFlag(in, c.Binding);
    ReadFlag(in, c.Metabolism);
    ReadFlag(in, c.Iontophoresis);
    ReadFlag(in, c.Pharmacodynamics);
}

// Reads in stored order: clearance, subcutaneous depth, absorption rate, parameter source, the
// fourteen estimation fields, the skin diffusivities and partition, the surface and initial
// concentrations, and then the surface table settings.
void ReadSkinLinesS8toS15(ItemReader& in, ModelState& s, bool withUnits)
{
    SkinParamsRecord& k = s.SkinParams;
    in.ReadInt16(k.Clearance);
    ReadValueWithUnit(in, k.SubcutDepth, k.SubcutDepthUnit, withUnits);
    in.ReadDouble(k.AbsorptionRate);
    in.ReadInt16(s.ParameterSource);

    EstimationDataRecord& e = s.EstimationData;
    for (double* field :
         {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped,
          &e.MolecularWeight, &e.DiffusivityRatio, &e.PartitionOW, &e.FluxForCs, &e.Dsc, &e.Dvs, &e.Kscvs, &e.Cs})
        in.ReadDouble(*field);

    in.ReadDouble(k.Dsc);
    in.ReadDouble(k.Dvs);
    in.ReadDouble(k.Ksc);
    ReadValueWithUnit(in, k.SurfaceConc, k.SurfaceConcUnit, withUnits);
    ReadValueWithUnit(in, k.InitialSkinConc, k.InitialSkinConcUnit, withUnits);

    ReadFlag(in, k.SurfaceConcVaries);
    in.ReadInt16(k.SurfaceConcStepIndex);
    in.ReadDouble(k.SurfaceConcStep);
    // The length is range-checked here because ReadSurfaceRatiosIfVarying sizes the ratio table
    // from it.
    in.ReadInt16In(k.SurfaceConcCount, 0, 32767, "the surface concentration table length");
}

// Must follow ReadSkinLinesS8toS15, which sets the flag and the count. When the flag is not 1, no
// ratios are stored, and the table becomes count + 1 ones; for example, a count of 4 gives five
// ratios of 1.
bool ReadSurfaceRatiosIfVarying(ItemReader& in, ModelState& s)
{
    SkinParamsRecord& k = s.SkinParams;
    if (!in.Ok())
        return false;
    if (k.SurfaceConcVaries != 1) {
        k.SurfaceConcRatio.assign(std::size_t(k.SurfaceConcCount) + 1, 1.0);
        return true;
    }
    // The file must hold count + 1 items before the table is sized from a count the file supplied.
    if (!in.CanHold(k.SurfaceConcCount + 1, "the surface concentration table"))
        return false;
    Zeroed(k.SurfaceConcRatio, k.SurfaceConcCount + 1);
    for (double& ratio : k.SurfaceConcRatio)
        in.ReadDouble(ratio);
    return in.Ok();
}

// The three volumes come first, then the five rate constants; in layouts with units, each group is
// followed by its unit code.
void ReadPkLines(ItemReader& in, PkParamsRecord& pk, bool withUnits)
{
    for (double* field : {&pk.V1, &pk.V2, &pk.V3})
        in.ReadDouble(*field);
    if (withUnits)
        in.ReadInt16(pk.VolumeUnit);
    for (double* field : {&pk.K10, &pk.K12, &pk.K21, &pk.K13, &pk.K31})
        in.ReadDouble(*field);
    if (withUnits)
        in.ReadInt16(pk.RateUnit);
}

void ReadLangmuir(ItemReader& in, BindingParamsRecord& binding)
{
    for (double* field : {&binding.LangmuirPsc, &binding.LangmuirQsc, &binding.LangmuirPvs, &binding.LangmuirQvs})
        in.ReadDouble(*field);
}

void ReadMetabolismLines(ItemReader& in, MetabolismParamsRecord& m)
{
    in.ReadInt16(m.Kinetics);
    // Only HasDrugC is normalised to 0/1; the kinetics choice is kept as stored.
    ReadFlag(in, m.HasDrugC);
    for (double* field : {&m.VmaxAB, &m.KmAB, &m.VmaxBC, &m.KmBC, &m.RateAB, &m.RateBC, &m.EnzymeDecay})
        in.ReadDouble(*field);
    in.ReadInt16(m.EnzymeDistribution);
    in.ReadDouble(m.MaxActivityDepth);
    in.ReadInt16(m.Inhibition);
    in.ReadDouble(m.InhibitorConc);
    in.ReadDouble(m.InhibitionConst);
}

// Stored pair by pair: diffusivities and partition for index 0, then the same three for index 1.
void ReadMetaboliteDiffusion(ItemReader& in, MetaboliteParamsRecord& m)
{
    for (std::size_t d = 0; d < 2; ++d) {
        in.ReadDouble(m.Dsc[d]);
        in.ReadDouble(m.Dvs[d]);
        in.ReadDouble(m.Ksc[d]);
    }
}

// Only one volume unit and one rate unit are stored, after index 0's volumes and rate constants;
// index 1's groups have no unit code after them.
void ReadMetabolitePk(ItemReader& in, MetaboliteParamsRecord& m, bool withUnits)
{
    for (std::size_t d = 0; d < 2; ++d) {
        for (DrugPair* field : {&m.V1, &m.V2, &m.V3})
            in.ReadDouble((*field)[d]);
        if (withUnits && d == 0)
            in.ReadInt16(m.VolumeUnit);
        for (DrugPair* field : {&m.K10, &m.K12, &m.K21, &m.K13, &m.K31})
            in.ReadDouble((*field)[d]);
        if (withUnits && d == 0)
            in.ReadInt16(m.RateUnit);
    }
}

void ReadMetaboliteLangmuir(ItemReader& in, MetaboliteParamsRecord& m)
{
    for (std::size_t d = 0; d < 2; ++d)
        for (DrugPair* field : {&m.LangmuirPsc, &m.LangmuirQsc, &m.LangmuirPvs, &m.LangmuirQvs})
            in.ReadDouble((*field)[d]);
}

// The three time units precede the three times. The last three items are the effect model choices,
// which the file stores with the iontophoresis lines.
void ReadIontoAndEffectChoice(ItemReader& in, ModelState& s)
{
    IontoParamsRecord& io = s.IontoParams;
    for (std::size_t i = 0; i < 3; ++i)
        in.ReadInt16(io.TimeUnit[i]);
    for (std::size_t i = 0; i < 3; ++i)
        in.ReadDouble(io.Time[i]);
    in.ReadDouble(io.Potential);
    in.ReadInt16(io.PotentialMode);
    in.ReadDouble(io.Charge);
    in.ReadDouble(io.PecletSc);
    in.ReadDouble(io.PecletVs);
    in.ReadInt16(s.PdParams.EffectiveDrug);
    in.ReadInt16(s.PdParams.PkPdModel);
    in.ReadInt16(s.PdParams.Equation);
}

void ReadEffectConstants(ItemReader& in, PdParamsRecord& pd)
{
    for (double* field : {&pd.Slope, &pd.E0, &pd.Emax, &pd.EC50, &pd.Hill, &pd.K1e, &pd.Ke0})
        in.ReadDouble(*field);
}

// Reads the grid, then n + 1 rows, then 16 maxima, three Tmax/Cmax/AUC triples and, when asked,
// the cumulative AUC rows. The file must hold (n + 1) × perTime + 23 items before anything is
// sized. For example, m 10 and n 4 without AUC give perTime 9 + 77 = 86, so 5 × 86 + 23 = 453
// items.
bool ReadRunGridAndResults(ItemReader& in, ModelState& s, bool withCumulativeAuc)
{
    in.ReadInt16In(s.MeshCount, 1, kLegacyMaxMesh, "the mesh count");
    in.ReadDouble(s.OutputInterval);
    in.ReadInt16In(s.LastTimeIndex, 0, 32767, "the output time count");
    // Both counts must be valid before they size the arrays.
    if (!in.Ok())
        return false;
    const int m = s.MeshCount;
    const int n = s.LastTimeIndex;
    const long long perTime = 9 + 7LL * (m + 1) + (withCumulativeAuc ? 3 : 0);
    if (!in.CanHold((n + 1LL) * perTime + 23, "the results block"))
        return false;

    SizeTimeCourses(s, n);
    Zeroed(s.EffectSiteConc, n + 1);
    Zeroed(s.EffectValues, n + 1);
    SizeProfiles(s, m, n);
    Array2D<double>* profiles[] = {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB,
                                   &s.ViableProfileB,      &s.SkinProfileC, &s.ViableProfileC};
    // Each time row holds nine course values, then for each node the seven profiles in turn, so
    // the profiles are interleaved node by node.
    for (std::size_t j = 0; j <= std::size_t(n) && in.Ok(); ++j) {
        for (std::vector<double>* course : {&s.TimePoints, &s.AmountA, &s.BloodConcA, &s.AmountB, &s.BloodConcB,
                                            &s.AmountC, &s.BloodConcC, &s.EffectSiteConc, &s.EffectValues})
            in.ReadDouble((*course)[j]);
        for (std::size_t k = 0; k <= std::size_t(m); ++k)
            for (Array2D<double>* profile : profiles)
                in.ReadDouble((*profile)(k, j));
    }
    ResultMaximaRecord& x = s.ResultMaxima;
    for (double* field : {&x.Time, &x.AmountA, &x.BloodConcA, &x.AmountB, &x.BloodConcB, &x.AmountC, &x.BloodConcC,
                          &x.FormulationConcA, &x.SkinConcA, &x.ViableConcA, &x.SkinConcB, &x.ViableConcB, &x.SkinConcC,
                          &x.ViableConcC, &x.EffectSiteConc, &x.Effect})
        in.ReadDouble(*field);
    for (std::size_t d = 0; d < 3; ++d) {
        in.ReadDouble(s.TmaxValues[d]);
        in.ReadDouble(s.CmaxValues[d]);
        in.ReadDouble(s.AucTotalValues[d]);
    }
    if (withCumulativeAuc)
        ReadRows(in, {&s.CumAucA, &s.CumAucB, &s.CumAucC}, n);
    return in.Ok();
}

void ReadMeanRows(ItemReader& in, std::vector<double>& x, std::vector<double>& mean, std::vector<double>& error, int n)
{
    ReadRows(in, {&x, &mean, &error}, n);
}

void ReadFitAtObserved(ItemReader& in, std::vector<double>& fit, std::vector<double>& error, int n)
{
    ReadRows(in, {&fit, &error}, n);
}

// The fitted curve always has 51 points, rows 0..50.
void ReadFittedCurve(ItemReader& in, std::vector<double>& x, std::vector<double>& y) { ReadRows(in, {&x, &y}, 50); }

// The first set of rows uses LastTimeIndex, read earlier in the case. The second set uses
// DataCount2, which is checked against the items left before its columns are sized.
bool ReadPermeationResults(ItemReader& in, ModelState& s)
{
    ReadMeanRows(in, s.TimePoints, s.AmountA, s.DataError, s.LastTimeIndex);
    if (!in.CanHold(3LL * (s.DataCount2 + 1), "the second row count"))
        return false;
    ReadMeanRows(in, s.DataTime2, s.AmountB, s.DataError2, s.DataCount2);
    ResultMaximaRecord& x = s.ResultMaxima;
    for (double* field : {&x.PermeationTime, &x.AmountA, &x.PermeationTime2, &x.AmountB})
        in.ReadDouble(*field);
    in.ReadInt16In(s.RegWindowCount, 0, 32767, "the regression window count");
    in.ReadInt16In(s.RegWindowCount2, 0, 32767, "the second regression window count");
    if (!in.CanHold(4LL * (s.RegWindowCount + s.RegWindowCount2), "the regression windows"))
        return false;
    for (int set = 0; set < 2; ++set) {
        const int windows = set == 0 ? s.RegWindowCount : s.RegWindowCount2;
        std::vector<double>* columns[] = {
            set == 0 ? &s.RegSlope : &s.RegSlope2, set == 0 ? &s.RegIntercept : &s.RegIntercept2,
            set == 0 ? &s.RegLagTime : &s.RegLagTime2, set == 0 ? &s.RegRSquared : &s.RegRSquared2};
        for (std::vector<double>* column : columns)
            Zeroed(*column, windows + 1);
        for (std::size_t w = 0; w < std::size_t(windows); ++w)
            for (std::vector<double>* column : columns)
                in.ReadDouble((*column)[w]);
    }
    // Both selections must be in range before any window indexes the regression columns.
    in.ReadInt16(s.RegSelected);
    in.ReadInt16(s.RegSelected2);
    if (!CheckSelected(in, s.RegSelected, s.RegWindowCount, "the chosen regression")
        || !CheckSelected(in, s.RegSelected2, s.RegWindowCount2, "the second chosen regression"))
        return false;
    // Ten estimation fields: the same order as in the skin lines, without molecular weight,
    // diffusivity ratio, octanol-water partition and flux for Cs.
    EstimationDataRecord& e = s.EstimationData;
    for (double* field : {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped,
                          &e.LagStripped, &e.Dsc, &e.Dvs, &e.Kscvs, &e.Cs})
        in.ReadDouble(*field);
    return in.Ok();
}

bool ReadCsCourse(ItemReader& in, ModelState& s)
{
    qint16 count = 0;
    // AmountC is passed as the second column, the same array the results use for drug C's amount.
    if (!ReadCountedTableToEnd(in, {&s.CsCourseTime, &s.AmountC}, TableCount::LastRowIndexAtLeast1, 0,
                               "the Cs time course", "the Cs time course length", count))
        return false;
    // A stored 0 means one interval: rows 0..1.
    s.CsCourseCount = std::max<qint16>(count, 1);
    return true;
}
