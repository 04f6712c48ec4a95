// Files of versions 5.0, 5.1 and 5.2: the current layout with fewer fields and a few lines
// in other places; 5.1 and 5.2 share one layout, 5.0 lacks some lines.
#include "datasections.h"
#include "legacy.h"
#include "legacy_common.h"
#include "legacy_sections.h"
#include "upgrade.h"

#include "defaults.h"

#include <QStringLiteral>

#include <string>

namespace {

// Reads the model choice, an explicit dose list, formulation and skin values with their unit
// indexes, and the parameter groups; it then runs stage 0 of the upgrade and reads the results and
// their units.
bool ReadSimulationV5(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    // This is true for codes 510 and 520, the 5.1 and 5.2 files.
    const bool has51 = s.FileVersionCode >= 510;
    ReadModelChoiceLines(in, s.ModelChoice);

    ScheduleRecord& sc = s.Schedule;
    in.ReadDouble(sc.CalcLength);
    in.ReadInt16In(sc.DoseCount, 1, 32767, "the dose count");
    in.ReadInt16(sc.TimeUnit);
    // Each dose takes three items: apply time, remove time and size; 4 doses need 12.
    if (!in.CanHold(3LL * sc.DoseCount, "the dose count"))
        return false;
    Zeroed(sc.ApplyTime, sc.DoseCount);
    Zeroed(sc.RemoveTime, sc.DoseCount);
    Zeroed(sc.Size, sc.DoseCount);
    for (std::size_t i = 0; i < std::size_t(sc.DoseCount); ++i) {
        in.ReadDouble(sc.ApplyTime[i]);
        in.ReadDouble(sc.RemoveTime[i]);
        in.ReadDouble(sc.Size[i]);
    }

    FormulationParamsRecord& f = s.FormulationParams;
    in.ReadDouble(f.Thickness);
    in.ReadInt16(f.ThicknessUnit);
    in.ReadDouble(f.Diffusivity);
    in.ReadDouble(f.Partition);
    in.ReadDouble(f.InitialConc);
    in.ReadInt16(f.InitialConcUnit);
    in.ReadDouble(f.Solubility);
    in.ReadInt16(f.SolubilityUnit);
    in.ReadDouble(f.LoadingRatio);
    if (has51) {
        in.ReadDouble(f.DissolutionRate);
        in.ReadDouble(f.VehicleVolume);
        // The flag is 1 only for a positive rate, so a rate of 0 or below gives 0; a 5.0 file
        // leaves both fields and the flag unread.
        f.DissolutionControlled = f.DissolutionRate > 0 ? 1 : 0;
    }

    SkinParamsRecord& k = s.SkinParams;
    in.ReadDouble(k.Thickness1);
    in.ReadInt16(k.Thickness1Unit);
    in.ReadDouble(k.DermalDepth);
    in.ReadInt16(k.DermalDepthUnit);
    ReadSkinLinesS8toS15(in, s, true);
    if (!ReadSurfaceRatiosIfVarying(in, s))
        return false;

    // In 5.x, PK comes before Langmuir and metabolite PK before metabolite Langmuir, the reverse
    // of the 4.x order.
    ReadPkLines(in, s.PkParams, true);
    ReadLangmuir(in, s.BindingParams);
    ReadMetabolismLines(in, s.MetabolismParams);
    ReadMetaboliteDiffusion(in, s.MetaboliteParams);
    ReadMetabolitePk(in, s.MetaboliteParams, true);
    ReadMetaboliteLangmuir(in, s.MetaboliteParams);
    ReadIontoAndEffectChoice(in, s);
    ReadEffectConstants(in, s.PdParams);
    if (!in.Ok())
        return false;

    // Here stage 0 runs after the parameters, and the results are cleared even when only the
    // header is wanted.
    UpgradeLegacyModel(s, dataType, 0);
    ClearResultArrays(s);
    if (headerOnly)
        return in.Ok();
    if (!ReadRunGridAndResults(in, s, true))
        return false;
    // The four unit indexes follow the results block.
    in.ReadInt16(s.AmountUnit);
    in.ReadInt16(s.BloodConcUnit);
    in.ReadInt16(s.SkinConcUnit);
    in.ReadInt16(s.DepthUnit);
    return in.Ok();
}

// Replicate row of a 5.x file: fields split at commas, each taken by its leading number
// (0 when it has none); at most one value more than the column count.
bool ReadReplicateRowV5(ItemReader& in, double& time, Array2D<double>& values, std::size_t row, int columns)
{
    std::string line;
    if (!in.ReadLine(line))
        return false;
    std::size_t start = 0;
    int field = 0;
    while (true) {
        // Each pass takes the text up to the next comma, or to the end of the line for the last
        // field.
        const std::size_t comma = line.find(',', start);
        const std::string_view text =
            std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double value = 0.0;
        // A field that LeadingNumber rejects fails the whole read.
        if (!LeadingNumber(text, value))
            return in.Fail(QStringLiteral("a replicate value does not fit a number"));
        // Field 0 is the time and field f goes to column f − 1 up to column `columns`; with
        // columns = 2, fields 1..3 fill columns 0..2 and a fifth field fails.
        if (field == 0)
            time = value;
        else if (field - 1 <= columns)
            values(row, std::size_t(field - 1)) = value;
        else
            return in.Fail(QStringLiteral("a replicate row holds more than %1").arg(ValuesText(columns + 1)));
        ++field;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

// Sizes the times to lastRow + 1 and the table to (lastRow + 1) × (columns + 1), then reads one
// line for each row and stops at the first failure; lastRow 0 means one row.
bool ReadReplicateRowsV5(ItemReader& in, std::vector<double>& times, Array2D<double>& values, int lastRow, int columns)
{
    Zeroed(times, lastRow + 1);
    values.Resize(std::size_t(lastRow + 1), std::size_t(columns + 1));
    for (int i = 0; i <= lastRow; ++i)
        if (!ReadReplicateRowV5(in, times[std::size_t(i)], values, std::size_t(i), columns))
            return false;
    return true;
}

// Reads the second replicate rows, the analysis settings and the permeation results; only 5.1 and
// 5.2 then hold the surface concentration course.
bool ReadInVitroV5(ItemReader& in, ModelState& s, bool has51)
{
    if (!ReadReplicateRowsV5(in, s.RepTime2, s.RepValue2, s.RepCount2, s.RepColumns))
        return false;
    // This item is read only to keep the reader in step and is then dropped.
    qint16 unused = 0;
    in.ReadInt16(s.AnalysisLayers);
    in.ReadInt16(s.AmountUnit);
    in.ReadInt16(unused);
    in.ReadInt16(s.RegPoints);
    in.ReadInt16(s.RegPoints2);
    if (!ReadPermeationResults(in, s))
        return false;
    if (!has51)
        return in.Ok();
    return ReadCsCourse(in, s);
}

bool ReadTransdermalPkV5(ItemReader& in, ModelState& s, bool has51)
{
    in.ReadInt16(s.BloodConcUnit);
    ReadMeanRows(in, s.TimePoints, s.BloodConcA, s.DataError, s.LastTimeIndex);
    in.ReadDouble(s.ResultMaxima.PkTime);
    in.ReadDouble(s.ResultMaxima.BloodConcA);
    // 5.1 and 5.2 keep eight coefficients, then the areas, the deconvolution count and its rows,
    // as the current layout does; 5.0 ends with the areas.
    return ReadAucAndDeconvolution(in, s, std::span<double>(s.FitCoef.data(), has51 ? 8 : 0), has51);
}

// Distribution means are stored in the BloodConcA arrays; 5.1 and 5.2 add a weighting, a minimum,
// fitted values at the observed points and an error flag.
bool ReadDistributionV5(ItemReader& in, ModelState& s, bool has51)
{
    const int n = s.LastTimeIndex;
    in.ReadInt16(s.SkinConcUnit);
    in.ReadInt16(s.DepthUnit);
    in.ReadDouble(s.FickApplicationTime);
    in.ReadDouble(s.EstimationData.ThicknessSC);
    in.ReadDouble(s.FickVehicleConc);
    if (has51)
        in.ReadInt16(s.CaseWeightDistribution);
    ReadMeanRows(in, s.TimePoints, s.BloodConcA, s.DataError, n);
    in.ReadDouble(s.ResultMaxima.DistributionDepth);
    in.ReadDouble(s.ResultMaxima.DistributionConc);
    if (has51)
        in.ReadDouble(s.ResultMaxima.DistributionMinPositive);
    for (std::size_t c = 0; c < 3; ++c)
        in.ReadDouble(s.FitCoef[c]);
    if (has51)
        ReadFitAtObserved(in, s.BloodConcC, s.DataError2, n);
    ReadFittedCurve(in, s.DataTime2, s.BloodConcB);
    in.ReadDouble(s.FitSS);
    in.ReadDouble(s.FitAIC);
    in.ReadDouble(s.ResultMaxima.DistributionFit);
    if (has51)
        ReadFlag(in, s.FitErrorFlag);
    return in.Ok();
}

bool ReadCompartmentPkV5(ItemReader& in, ModelState& s, bool has51)
{
    const int n = s.LastTimeIndex;
    in.ReadInt16(s.BloodConcUnit);
    in.ReadInt16(s.PkCompartments);
    in.ReadDouble(s.PkDose);
    in.ReadInt16(s.PkDoseUnit);
    if (has51) {
        in.ReadInt16(s.CaseWeightPk);
        in.ReadInt16(s.PkRoute);
        in.ReadDouble(s.PkInfusionTime);
        in.ReadDouble(s.PkBioavailability);
    }
    ReadMeanRows(in, s.TimePoints, s.BloodConcA, s.DataError, n);
    in.ReadDouble(s.ResultMaxima.PkTime);
    in.ReadDouble(s.ResultMaxima.BloodConcA);
    if (has51)
        in.ReadDouble(s.ResultMaxima.PkMinPositive);
    // The coefficients and the model parameters, one a line, look alike and like the fit after
    // them; the file ends with the fit, so the items from the coefficients on are counted first,
    // lest a block of another length be read into what follows it, shifted.
    const std::size_t coefficients = has51 ? 9 : 6;
    // A 5.1 file then holds 9 + 9 + (n + 1) items before the curve; a 5.0 file holds 6 + 8.
    const std::size_t parameters = has51 ? 9 : 8;
    // A false result ends the read before any coefficient is stored.
    if (!CompartmentFitFillsToEnd(in, coefficients, parameters, has51 ? std::size_t(n) + 1 : 0))
        return false;
    for (std::size_t c = 0; c < coefficients; ++c)
        in.ReadDouble(s.FitCoef[c]);
    for (std::size_t c = 0; c < parameters; ++c)
        in.ReadDouble(s.PkModelParam[c]);
    if (has51)
        ReadFitAtObserved(in, s.BloodConcC, s.DataError2, n);
    ReadFittedCurve(in, s.DataTime2, s.BloodConcB);
    in.ReadDouble(s.FitSS);
    in.ReadDouble(s.FitAIC);
    in.ReadDouble(s.ResultMaxima.PkFit);
    ReadFlag(in, s.FitErrorFlag);
    // A 5.0 file stores no route: it is an i.v. bolus, route 1 after the upgrade.
    if (!has51)
        s.PkRoute = 0;
    // The file's route code 0..2 becomes 1..3 in the upgrade.
    return CheckRange(in, s.PkRoute, 0, 2, "the route code");
}

// Reads the counts, checks that the file can hold them, reads the first replicate rows, then hands
// off by data category.
bool ReadDataV5(ItemReader& in, ModelState& s)
{
    const bool has51 = s.FileVersionCode >= 510;
    if (!in.EndAtMark())
        return false;
    in.ReadInt16(s.ObservedAsMeans);
    in.ReadInt16(s.CaseErrorType);
    in.ReadInt16In(s.RepColumns, 0, kLegacyMaxRepColumns, "the replicate column count");
    in.ReadInt16In(s.LastTimeIndex, 0, 32767, "the row count");
    in.ReadInt16In(s.DataCount2, 0, 32767, "the second row count");
    in.ReadInt16In(s.RepCount, 0, 32767, "the replicate row count");
    in.ReadInt16In(s.RepCount2, 0, 32767, "the second replicate row count");
    // Both sizes are checked before TimePoints, DataError and the replicate table are allocated.
    if (!in.CanHold(3LL * (s.LastTimeIndex + 1), "the row count")
        || !in.CanHoldLines(s.RepCount + 1LL, "the replicate row count"))
        return false;
    Zeroed(s.TimePoints, s.LastTimeIndex + 1);
    Zeroed(s.DataError, s.LastTimeIndex + 1);
    if (!ReadReplicateRowsV5(in, s.RepTime, s.RepValue, s.RepCount, s.RepColumns))
        return false;

    switch (s.DataCategory) {
    case 1:
        // The second replicate lines are checked only for in vitro data, the one category that
        // reads them.
        return in.CanHoldLines(s.RepCount2 + 1LL, "the second replicate row count") && ReadInVitroV5(in, s, has51);
    case 2:
        return ReadTransdermalPkV5(in, s, has51);
    case 3:
        return ReadDistributionV5(in, s, has51);
    case 4:
        return ReadCompartmentPkV5(in, s, has51);
    case 5:
        // Category 5 stores its means in EffectValues, followed by the time and value of the
        // maximum effect.
        ReadMeanRows(in, s.TimePoints, s.EffectValues, s.DataError, s.LastTimeIndex);
        in.ReadDouble(s.ResultMaxima.PdTime);
        in.ReadDouble(s.ResultMaxima.Effect);
        return in.Ok();
    default:
        return in.Fail(QStringLiteral("data category %1 is unknown").arg(s.DataCategory));
    }
}

}  // namespace

// Unlike the 4.x header, this one stores the category itself, and dataType is taken from it
// without mapping.
bool ReadModelFileV5(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    in.ReadTextLine(s.CaseComment);
    SkipItem(in);
    in.ReadInt16(s.CaseMode);
    in.ReadInt16(s.LayoutRevision);
    in.ReadInt16(s.DataCategory);
    if (!in.Ok())
        return false;
    dataType = s.DataCategory;

    if (s.CaseMode == 0) {
        if (!ReadSimulationV5(in, s, dataType, headerOnly))
            return false;
        if (headerOnly)
            return true;
    } else if (s.CaseMode == 1) {
        // For observed data, stage 0 runs here; for a simulation it runs inside ReadSimulationV5.
        UpgradeLegacyModel(s, dataType, 0);
        if (headerOnly)
            return in.Ok();
        if (!ReadDataV5(in, s))
            return false;
    } else {
        return in.Fail(QStringLiteral("mode %1 is neither simulation nor data analysis").arg(s.CaseMode));
    }
    UpgradeLegacyModel(s, dataType, 1);
    return in.Ok();
}
