// Files of versions 4.00 and 4.10: no unit indexes, a uniform dosing schedule, and a short
// data layout of means; the two versions differ only in the loading ratio.
#include "legacy.h"
#include "legacy_common.h"
#include "legacy_sections.h"
#include "upgrade.h"

#include "defaults.h"

#include <QStringLiteral>

namespace {

// Reads the model choice, runs stage 0 of the upgrade, then reads the schedule, the parameter
// groups and the run grid with its results; headerOnly stops after stage 0.
bool ReadSimulationV4(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    s.DataCategory = 0;
    dataType = 0;
    ReadModelChoiceLines(in, s.ModelChoice);
    if (!in.Ok())
        return false;
    UpgradeLegacyModel(s, dataType, 0);
    if (headerOnly)
        return true;

    ScheduleRecord& sc = s.Schedule;
    in.ReadDouble(sc.CalcLength);
    in.ReadDouble(sc.UniformDuration);
    // Version 4 reads its integers with ReadInt16, while the 3.00 reader rounds them.
    in.ReadInt16(sc.TimeUnit);
    in.ReadDouble(sc.UniformSize);
    in.ReadInt16In(sc.DoseCount, 1, 32767, "the dose count");
    if (!CheckNotNegative(in, sc.UniformDuration, "the application duration"))
        return false;

    FormulationParamsRecord& f = s.FormulationParams;
    in.ReadDouble(f.Thickness);
    in.ReadDouble(f.Diffusivity);
    in.ReadDouble(f.InitialConc);
    in.ReadDouble(f.Partition);
    // Only 4.10 files (code 410) carry the loading ratio; for 4.00 it is not read.
    if (s.FileVersionCode >= 410)
        in.ReadDouble(f.LoadingRatio);

    in.ReadDouble(s.SkinParams.Thickness1);
    in.ReadDouble(s.SkinParams.DermalDepth);
    ReadSkinLinesS8toS15(in, s, false);
    if (!ReadSurfaceRatiosIfVarying(in, s))
        return false;

    ReadLangmuir(in, s.BindingParams);
    ReadPkLines(in, s.PkParams, false);
    ReadMetabolismLines(in, s.MetabolismParams);
    ReadMetaboliteDiffusion(in, s.MetaboliteParams);
    ReadMetaboliteLangmuir(in, s.MetaboliteParams);
    ReadMetabolitePk(in, s.MetaboliteParams, false);
    ReadIontoAndEffectChoice(in, s);
    ReadEffectConstants(in, s.PdParams);
    if (!in.Ok())
        return false;

    // Earlier results are cleared before the run grid and results are read.
    ClearResultArrays(s);
    return ReadRunGridAndResults(in, s, false);
}

// Maps the category code, runs stage 0 of the upgrade, then reads the replicates, the mean rows
// and four stored maxima.
bool ReadDataV4(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    qint16 code = 0;
    in.ReadInt16(code);
    if (!in.Ok())
        return false;
    // 0 in vitro, 1 pharmacokinetics, 3 pharmacodynamics; the codes of 5.x files follow.
    if (code == 0)
        code = 1;
    else if (code == 1)
        code = 2;
    else if (code == 3)
        code = 5;
    else
        return in.Fail(QStringLiteral("data category %1 is unknown").arg(code));
    s.DataCategory = code;
    dataType = code;
    UpgradeLegacyModel(s, dataType, 0);
    if (headerOnly)
        return true;

    in.ReadInt16(s.ObservedAsMeans);
    in.ReadInt16(s.CaseErrorType);
    in.ReadInt16In(s.RepColumns, 0, kLegacyMaxRepColumns, "the replicate column count");
    in.ReadInt16In(s.LastTimeIndex, 0, 32767, "the row count");
    // Each mean row holds a time, a mean and an error; a last index of 9 needs 30 items.
    if (!in.CanHold(3LL * (s.LastTimeIndex + 1), "the row count"))
        return false;
    const int n = s.LastTimeIndex;
    if (s.ObservedAsMeans == 0) {
        // Here each row holds RepColumns values (k < RepColumns), although the table is sized with
        // one column more.
        if (!in.CanHold((n + 1LL) * s.RepColumns, "the replicate values"))
            return false;
        s.RepValue.Resize(std::size_t(n + 1), std::size_t(s.RepColumns + 1));
        for (std::size_t i = 0; i <= std::size_t(n); ++i)
            for (std::size_t k = 0; k < std::size_t(s.RepColumns); ++k)
                in.ReadDouble(s.RepValue(i, k));
    }
    // Category 1 goes to AmountA, category 2 to BloodConcA and category 5 to EffectValues.
    std::vector<double>& mean = s.DataCategory == 1 ? s.AmountA : s.DataCategory == 2 ? s.BloodConcA : s.EffectValues;
    ReadMeanRows(in, s.TimePoints, mean, s.DataError, n);
    ResultMaximaRecord& x = s.ResultMaxima;
    for (double* field : {&x.Time, &x.AmountA, &x.BloodConcA, &x.Effect})
        in.ReadDouble(*field);
    StoreLegacyResultMaximum(s);
    return in.Ok();
}

}  // namespace

// Copies the single stored time of the maximum into the time field of the case's category; other
// categories leave the record as it is.
void StoreLegacyResultMaximum(ModelState& s)
{
    ResultMaximaRecord& x = s.ResultMaxima;
    if (s.DataCategory == 1)
        x.PermeationTime = x.Time;
    else if (s.DataCategory == 2)
        x.PkTime = x.Time;
    else if (s.DataCategory == 5)
        x.PdTime = x.Time;
}

// Reads the comment, one item that is read past, the mode and the layout revision, then hands off
// by mode; stage 1 of the upgrade follows only a full read.
bool ReadModelFileV4(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    in.ReadTextLine(s.CaseComment);
    SkipItem(in);
    in.ReadInt16(s.CaseMode);
    in.ReadInt16(s.LayoutRevision);
    if (!in.Ok())
        return false;

    bool ok = false;
    if (s.CaseMode == 0)
        ok = ReadSimulationV4(in, s, dataType, headerOnly);
    else if (s.CaseMode == 1)
        ok = ReadDataV4(in, s, dataType, headerOnly);
    else
        return in.Fail(QStringLiteral("mode %1 is neither simulation nor data analysis").arg(s.CaseMode));
    if (!ok || headerOnly)
        return ok;
    UpgradeLegacyModel(s, dataType, 1);
    return in.Ok();
}
