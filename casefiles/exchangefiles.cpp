/*
 * Writes and reads the exchange files through which each analysis hands its data to the engine and
 * takes back the results, each file placed in the state's temporary folder under a fixed name. A
 * writer builds its lines in an ItemWriter and passes them to Save, which refuses a writer that
 * failed and otherwise saves the bytes atomically. A reader runs inside Load, which reads at most
 * 64 MiB, parses the whole file into a scratch copy of the state and commits that copy only on
 * success. Every reader checks a row index against the items left (CanHold) before that index
 * sizes any table. Only after that does it read its own rows and then the results the engine
 * appended. The file also judges whether a cumulative AUC or Cs course read back describes the
 * data.
 */
#include "exchangefiles.h"

#include "atomicsave.h"
#include "datasections.h"
#include "itemreader.h"
#include "itemwriter.h"
#include "regularfile.h"
#include "tablerows.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Exchange files hold at most 32768 rows of a few items each, plus 51 curve points.
constexpr qint64 kMaxExchangeFileBytes = 64LL * 1024 * 1024;

// Any failure while building the lines, such as a bad value, surfaces here with the file's name,
// and nothing is written to disk.
FileResult Save(const ModelState& s, const char* name, const ItemWriter& out)
{
    if (!out.Ok())
        return FileResult::Failure(QStringLiteral("\"%1\" was not written: %2").arg(QLatin1String(name), out.Error()));
    return SaveFileAtomically(ExchangeFilePath(s, name), out.Bytes());
}

// Reads file `name` into a scratch copy of `state` with `read`, committing the
// copy only when the whole read succeeded.
FileResult Load(ModelState& state, const char* name, const std::function<bool(ItemReader&, ModelState&)>& read)
{
    QByteArray bytes;
    // The size cap bounds the read before any parsing starts.
    FileResult loaded = LoadFileBytes(ExchangeFilePath(state, name), kMaxExchangeFileBytes, bytes);
    if (!loaded.ok)
        return loaded;
    ItemReader in(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // Parsing into a copy means a file that fails halfway leaves none of its values in `state`;
    // the move commits every field at once.
    ModelState scratch = state;
    if (!read(in, scratch))
        return FileResult::Failure(
            QStringLiteral("the results in \"%1\" could not be read: %2").arg(QLatin1String(name), in.Error()));
    state = std::move(scratch);
    return {};
}

// A last row index N of the main program's part, checked against the rows after it.
bool ReadLastIndex(ItemReader& in, qint16& last, long long itemsPerRow)
{
    qint16 read = 0;
    // The index goes into a local and is stored only once CanHold confirms that (index + 1) ×
    // itemsPerRow items remain. For index 9 with two items per row, 20 items must follow, so a
    // large index cannot size tables beyond what the file holds.
    in.ReadInt16In(read, 0, 32767, "the last row index");
    if (!in.CanHold((read + 1LL) * itemsPerRow, "the last row index"))
        return false;
    last = read;
    return true;
}

}  // namespace

QString ExchangeFilePath(const ModelState& state, const char* name)
{
    return QDir(state.TempFolder).filePath(QLatin1String(name));
}

FileResult WriteSkinPermExchange(ModelState& s, qint16 set)
{
    // The set indexes kSkinPermExchangeFile, so this check keeps that index inside the three
    // names.
    if (set < 0 || set > 2)
        return FileResult::Failure(QStringLiteral("there is no regression data set %1").arg(set));
    ItemWriter out;
    if (set == 2) {
        const std::size_t n = Extent(s.LastTimeIndex);
        // Set 2 carries only the last index and the time and amount rows; the engine appends the
        // Cs course, which the reader takes after them.
        out.Line(s.LastTimeIndex);
        WriteRows(out, {&s.TimePoints, &s.AmountA}, n);
    } else {
        const bool intact = set == 0;
        // The stripped set takes DataCount2 as its last index and the DataTime2 and AmountB
        // columns, so one header layout serves both sets.
        const qint16 last = intact ? s.LastTimeIndex : s.DataCount2;
        out.Line(s.AnalysisLayers, intact ? s.RegAutoMode : s.RegAutoMode2, last, intact ? s.RegPoints : s.RegPoints2);
        out.Line(s.EstimationData.ThicknessSC, s.EstimationData.ThicknessWhole);
        const std::size_t n = Extent(last);
        if (intact)
            WriteRows(out, {&s.TimePoints, &s.AmountA}, n);
        else
            WriteRows(out, {&s.DataTime2, &s.AmountB}, n);
    }
    return Save(s, kSkinPermExchangeFile[set], out);
}

FileResult ReadSkinPermExchange(ModelState& state, qint16 set)
{
    if (set < 0 || set > 2)
        return FileResult::Failure(QStringLiteral("there is no regression data set %1").arg(set));
    return Load(state, kSkinPermExchangeFile[set], [set](ItemReader& in, ModelState& s) {
        if (set == 2) {
            // Two items per row here: the time and the amount.
            if (!ReadLastIndex(in, s.LastTimeIndex, 2))
                return false;
            const std::size_t n = Extent(s.LastTimeIndex);
            if (!ReadRows(in, {&s.TimePoints, &s.AmountA}, n, n, "the data rows"))
                return false;
            qint16 last = 0;
            // After the data rows comes the engine's Cs course: its own last index, then time and
            // value rows into CsCourseTime and AmountC.
            in.ReadInt16In(last, 0, 32767, "the last Cs time course index");
            if (!in.Ok())
                return false;
            s.CsCourseCount = last;
            return ReadRows(in, {&s.CsCourseTime, &s.AmountC}, Extent(last), Extent(last), "the Cs time course");
        }
        const bool intact = set == 0;
        // `last` refers to LastTimeIndex or DataCount2; it is assigned from rowsLast only after
        // CanHold passes.
        qint16& last = intact ? s.LastTimeIndex : s.DataCount2;
        in.ReadInt16In(s.AnalysisLayers, 0, 1, "the analysis layers");
        in.ReadInt16In(intact ? s.RegAutoMode : s.RegAutoMode2, 0, 1, "the regression mode");
        qint16 rowsLast = 0;
        in.ReadInt16In(rowsLast, 0, 32767, "the last row index");
        in.ReadInt16(intact ? s.RegPoints : s.RegPoints2);
        in.ReadDouble(s.EstimationData.ThicknessSC);
        in.ReadDouble(s.EstimationData.ThicknessWhole);
        if (!in.CanHold((rowsLast + 1LL) * 2, "the last row index"))
            return false;
        last = rowsLast;
        const std::size_t n = Extent(rowsLast);
        if (!(intact ? ReadRows(in, {&s.TimePoints, &s.AmountA}, n, n, "the data rows")
                     : ReadRows(in, {&s.DataTime2, &s.AmountB}, n, n, "the data rows")))
            return false;
        qint16 windows = 0;
        // The engine appends a window count, four values per window, then the start and point
        // count, hence windows × 4 + 2 items.
        in.ReadInt16In(windows, 0, 32767, "the regression window count");
        if (!in.CanHold(windows * 4LL + 2, "the regression window count"))
            return false;
        (intact ? s.RegWindowCount : s.RegWindowCount2) = windows;
        const std::size_t w = std::size_t(windows);
        const bool rows = intact ? ReadRows(in, {&s.RegSlope, &s.RegIntercept, &s.RegLagTime, &s.RegRSquared}, w, w + 1,
                                            "the regression table")
                                 : ReadRows(in, {&s.RegSlope2, &s.RegIntercept2, &s.RegLagTime2, &s.RegRSquared2}, w,
                                            w + 1, "the regression table");
        if (!rows)
            return false;
        in.ReadInt16(intact ? s.RegStart : s.RegStart2);
        // RegPoints, already read from the header, is overwritten by the value the engine appended
        // after the table.
        in.ReadInt16(intact ? s.RegPoints : s.RegPoints2);
        return in.Ok();
    });
}

FileResult WriteCurveFitExchange(ModelState& s, qint16 kind)
{
    ItemWriter out;
    // The kind opens the file, and the reader uses it to choose the layout, so the file alone says
    // which fit it holds.
    out.Line(kind);
    const std::size_t n = Extent(s.LastTimeIndex);
    switch (kind) {
    case 0:
        out.Line(s.LastTimeIndex, s.MatrixThickness, s.MatrixLoading, s.CaseWeightRelease);
        WriteRows(out, {&s.TimePoints, &s.AmountA}, n);
        break;
    case 1:
        // The reader takes the route and last index itself, and ReadPkDoseSettings continues from
        // the compartment count through the second line.
        out.Line(s.PkRoute, s.LastTimeIndex, s.PkCompartments);
        out.Line(s.PkDose, s.PkDoseUnit, s.PkInfusionTime, s.PkInfusionUnit, s.PkBioavailability, s.CaseWeightPk);
        WriteRows(out, {&s.TimePoints, &s.BloodConcA}, n);
        break;
    case 2:
        out.Line(s.LastTimeIndex, s.FickApplicationTime, s.EstimationData.ThicknessSC, s.FickVehicleConc,
                 s.CaseWeightDistribution, s.CaseFickTerms);
        WriteRows(out, {&s.TimePoints, &s.BloodConcA}, n);
        break;
    default:
        break;
    }
    return Save(s, kCurveFitExchangeFile, out);
}

FileResult ReadCurveFitExchange(ModelState& state)
{
    return Load(state, kCurveFitExchangeFile, [](ItemReader& in, ModelState& s) {
        qint16 kind = 0;
        if (!in.ReadInt16(kind))
            return false;
        // A kind outside 0..2 counts as success with nothing more read, matching the writer's
        // default case; Load then commits the copy as read.
        if (kind < 0 || kind > 2)
            return true;
        qint16 last = 0;
        if (kind == 0) {
            in.ReadInt16In(last, 0, 32767, "the last row index");
            in.ReadDouble(s.MatrixThickness);
            in.ReadDouble(s.MatrixLoading);
            in.ReadInt16In(s.CaseWeightRelease, 0, 2, "the fitting weight");
        } else if (kind == 1) {
            in.ReadInt16In(s.PkRoute, 0, 3, "the route");
            in.ReadInt16In(last, 0, 32767, "the last row index");
            ReadPkDoseSettings(in, s);
        } else {
            in.ReadInt16In(last, 0, 32767, "the last row index");
            in.ReadDouble(s.FickApplicationTime);
            in.ReadDouble(s.EstimationData.ThicknessSC);
            in.ReadDouble(s.FickVehicleConc);
            in.ReadInt16In(s.CaseWeightDistribution, 0, 2, "the fitting weight");
            in.ReadInt16In(s.CaseFickTerms, 0, 1, "the series terms choice");
        }
        // The data rows and the engine's fitted values: four items per observed point.
        if (!in.CanHold((last + 1LL) * 4, "the last row index"))
            return false;
        s.LastTimeIndex = last;
        const std::size_t n = Extent(last);
        // Release data live in AmountA and the other kinds in BloodConcA, matching the columns the
        // writer used.
        std::vector<double>& observed = kind == 0 ? s.AmountA : s.BloodConcA;
        if (!ReadRows(in, {&s.TimePoints, &observed}, n, n, "the data rows"))
            return false;
        // The engine's coefficients follow the rows: one diffusivity for release, a coefficient
        // and model parameter pair per FitCoef entry for pharmacokinetics, and three coefficients
        // for distribution.
        if (kind == 0) {
            in.ReadDouble(s.MatrixDiffusivity);
        } else if (kind == 1) {
            for (std::size_t k = 0; k < s.FitCoef.size(); ++k) {
                in.ReadDouble(s.FitCoef[k]);
                in.ReadDouble(s.PkModelParam[k]);
            }
        } else {
            for (int k = 0; k < 3; ++k)
                in.ReadDouble(s.FitCoef[k]);
        }
        // Fitted values and the curve go to AmountC and AmountB for release, or to BloodConcC and
        // BloodConcB otherwise; the curve's maximum goes to the ResultMaxima field of that kind.
        std::vector<double>& fitted = kind == 0 ? s.AmountC : s.BloodConcC;
        std::vector<double>& curve = kind == 0 ? s.AmountB : s.BloodConcB;
        double& curveMax = kind == 0   ? s.ResultMaxima.ReleaseFit
                           : kind == 1 ? s.ResultMaxima.PkFit
                                       : s.ResultMaxima.DistributionFit;
        return ReadFitResults(in, s, n, fitted, curve, curveMax);
    });
}

FileResult WriteDeconvolutionExchange(ModelState& s)
{
    ItemWriter out;
    const std::size_t n = Extent(s.LastTimeIndex);
    s.DataError.resize(n);
    out.Line(s.LastTimeIndex, s.BloodConcUnit);
    WriteRows(out, {&s.TimePoints, &s.BloodConcA}, n);
    // One coefficient per line; the reader takes all eight right after the rows.
    for (int k = 0; k < 8; ++k)
        out.Line(s.FitCoef[k]);
    return Save(s, kDeconvolutionExchangeFile, out);
}

FileResult ReadDeconvolutionExchange(ModelState& state)
{
    return Load(state, kDeconvolutionExchangeFile, [](ItemReader& in, ModelState& s) {
        qint16 last = 0;
        in.ReadInt16In(last, 0, 32767, "the last row index");
        in.ReadInt16In(s.BloodConcUnit, 0, 3, "the blood concentration unit");
        // Two items per data row plus the eight coefficients must remain.
        if (!in.CanHold((last + 1LL) * 2 + 8, "the last row index"))
            return false;
        s.LastTimeIndex = last;
        const std::size_t n = Extent(last);
        if (!ReadRows(in, {&s.TimePoints, &s.BloodConcA}, n, n, "the data rows"))
            return false;
        for (int k = 0; k < 8; ++k)
            in.ReadDouble(s.FitCoef[k]);
        qint16 rows = 0;
        in.ReadInt16In(rows, 0, 32767, "the deconvolution row count");
        if (!in.Ok())
            return false;
        // The engine appends the rows it found; none is kept as one zero row.
        s.DataCount2 = std::max<qint16>(rows, 1);
        // With 0 rows, DataCount2 becomes 1, no row is asked for, and DataCount2 + 1 = 2 is passed
        // as the table extent.
        return ReadRows(in, {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA}, std::size_t(rows),
                        std::size_t(s.DataCount2) + 1, "the deconvolution table");
    });
}

FileResult WritePkAucExchange(ModelState& s)
{
    ItemWriter out;
    const std::size_t n = Extent(s.LastTimeIndex);
    out.Line(s.LastTimeIndex);
    WriteRows(out, {&s.TimePoints, &s.BloodConcA}, n);
    return Save(s, kPkAucExchangeFile, out);
}

FileResult ReadPkAucExchange(ModelState& state)
{
    return Load(state, kPkAucExchangeFile, [](ItemReader& in, ModelState& s) {
        // Three items per row: the time, the concentration, and the cumulative AUC the engine
        // appended.
        if (!ReadLastIndex(in, s.LastTimeIndex, 3))
            return false;
        const std::size_t n = Extent(s.LastTimeIndex);
        return ReadRows(in, {&s.TimePoints, &s.BloodConcA}, n, n, "the data rows")
               && ReadRows(in, {&s.CumAucA}, n, n, "the cumulative AUC");
    });
}

namespace {

// The engine writes a negative value in place of areas or ratios it could not compute.
bool HasNegative(const std::vector<double>& values, std::size_t count)
{
    // Clamping the count lets a short vector be checked only over what it holds.
    count = std::min(count, values.size());
    return std::any_of(values.begin(), values.begin() + std::ptrdiff_t(count), [](double v) { return v < 0; });
}

// True when blood concentrations of the data enclose an area: a value above 0 over a time span
// above 0, from the origin to the first point or between two points.
bool DataEncloseArea(const ModelState& s, std::size_t points)
{
    // Beyond the end of either table, a point reads as 0 and so cannot enclose an area.
    const auto t = [&](std::size_t i) { return i < s.TimePoints.size() ? s.TimePoints[i] : 0.0; };
    const auto c = [&](std::size_t i) { return i < s.BloodConcA.size() ? s.BloodConcA[i] : 0.0; };
    if (t(0) > 0 && c(0) > 0)
        return true;
    // Example: times 0, 1 and concentrations 0, 2 fail the first test (t(0) = 0), but at i = 1 the
    // time rises and max(0, 2) > 0, so the data enclose an area.
    for (std::size_t i = 1; i < points; ++i)
        if (t(i) > t(i - 1) && std::max(c(i - 1), c(i)) > 0)
            return true;
    return false;
}

}  // namespace

bool PkAucAnalysed(const ModelState& s)
{
    const std::size_t points = Extent(s.LastTimeIndex);
    // Too few areas, or any negative one (the -1 mark included), rules the AUC out.
    if (s.CumAucA.size() < points || HasNegative(s.CumAucA, points))
        return false;
    // Areas summed over the data never fall, and end above 0 once the data enclose an area: areas
    // that do not (the zeros an earlier version filed for data turned to the transdermal route)
    // belong to other data.
    const auto first = s.CumAucA.begin();
    const auto last = first + std::ptrdiff_t(points);
    if (!std::all_of(first, last, [](double a) { return std::isfinite(a); }) || !std::is_sorted(first, last))
        return false;
    // Example: areas 0, 0, 0 over concentrations 0, 5, 3 at times 0, 1, 2 give false, since the
    // data enclose an area; over all-zero concentrations they give true.
    return s.CumAucA[points - 1] > 0 || !DataEncloseArea(s, points);
}

// After this, HasNegative finds -1, so PkAucAnalysed stays false until engine areas replace the
// mark.
void MarkPkAucNotFormed(ModelState& s) { s.CumAucA.assign(Extent(s.LastTimeIndex), -1.0); }

// Only the first Extent(CsCourseCount) values are checked, clamped to the size of AmountC.
bool CsCourseAnalysed(const ModelState& s) { return !HasNegative(s.AmountC, Extent(s.CsCourseCount)); }

FileResult WriteInVitroExchange(ModelState& s, qint16 mode)
{
    const EstimationDataRecord& e = s.EstimationData;
    ItemWriter out;
    // Layout: mode, the two thicknesses, intact and stripped flux and lag, then the four values of
    // the third line.
    out.Line(mode);
    out.Line(e.ThicknessSC, e.ThicknessWhole);
    out.Line(e.FluxIntact, e.LagIntact, e.FluxStripped, e.LagStripped);
    out.Line(e.MolecularWeight, e.PartitionOW, e.DiffusivityRatio, e.FluxForCs);
    return Save(s, kInVitroExchangeFile, out);
}

FileResult ReadInVitroExchange(ModelState& state)
{
    return Load(state, kInVitroExchangeFile, [](ItemReader& in, ModelState& s) {
        qint16 mode = 0;
        // The mode is read past and not stored.
        in.ReadInt16(mode);
        EstimationDataRecord& e = s.EstimationData;
        // The first ten values are those the writer wrote; Dsc, Dvs, Kscvs and Cs are the engine's
        // results appended after them.
        for (double* v :
             {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped,
              &e.MolecularWeight, &e.PartitionOW, &e.DiffusivityRatio, &e.FluxForCs, &e.Dsc, &e.Dvs, &e.Kscvs, &e.Cs})
            in.ReadDouble(*v);
        return in.Ok();
    });
}
