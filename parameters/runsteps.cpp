#include "runsteps.h"

#include "pagesetup.h"
#include "pagestore.h"

#include "casememo.h"
#include "defaults.h"
#include "modelfile.h"
#include "numberformat.h"
#include "tempfolder.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

std::optional<qint16> OutputStepCount(double calcLengthHours, double outputIntervalSeconds)
{
    const double steps = std::floor(calcLengthHours * 3600.0 / outputIntervalSeconds);
    if (!std::isfinite(steps) || steps < 0 || steps > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(steps);
}

QString OutputStepCountMessage(double calcLengthHours, double outputIntervalSeconds, QChar decimalSeparator)
{
    const double steps = std::floor(calcLengthHours * 3600.0 / outputIntervalSeconds);
    if (!std::isfinite(steps) || steps < 0)
        return QStringLiteral("The calculation length gives no output times.");
    return QStringLiteral("A calculation of %1 h with an output every %2 min has %3 output intervals; "
                          "at most %4 can be calculated. Shorten the calculation or choose a longer "
                          "output interval in Tools > Options.")
        .arg(FormatGeneralDouble(calcLengthHours, decimalSeparator),
             FormatGeneralDouble(outputIntervalSeconds / 60.0, decimalSeparator),
             FormatGeneralDouble(steps, decimalSeparator))
        .arg(std::numeric_limits<qint16>::max());
}

QString TimeStepText(double stepSeconds, QChar decimalSeparator)
{
    const QStringView pattern = stepSeconds >= 0.01 ? kFmtFixed2 : QStringView(u"0.00E+00");
    return FormatLocaleDouble(stepSeconds, pattern, decimalSeparator);
}

std::optional<RunSettings> RunSettingsOf(const ModelState& state, QString& message)
{
    // The options are applied to a state of their own: the case keeps its derived settings
    // until the run's results replace them.
    ModelState derived;
    derived.CalcOptions = state.CalcOptions;
    ApplyCalcOptions(derived);
    const std::optional<qint16> last = OutputStepCount(state.Schedule.CalcLength, derived.OutputInterval);
    if (!last) {
        message = OutputStepCountMessage(state.Schedule.CalcLength, derived.OutputInterval,
                                         state.DecimalComma == 1 ? QLatin1Char(',') : QLatin1Char('.'));
        return std::nullopt;
    }
    return RunSettings{derived.OutputInterval, derived.MeshCount, *last};
}

namespace {

// Puts the records the run reads in place of the case's for the life of this object.
class RunRecordsInPlace {
public:
    RunRecordsInPlace(PageRecords& run, ModelState& state) : m_run(run), m_state(state)
    {
        SwapPageRecords(m_run, m_state);
    }
    ~RunRecordsInPlace() { SwapPageRecords(m_run, m_state); }
    RunRecordsInPlace(const RunRecordsInPlace&) = delete;
    RunRecordsInPlace& operator=(const RunRecordsInPlace&) = delete;

private:
    PageRecords& m_run;
    ModelState& m_state;
};

}  // namespace

PageRecords RunInputRecords(const PageRecords& records)
{
    PageRecords held = records;
    PageRecords fresh = DefaultPageRecords();
    PageRecords run = records;
    // Each field not in use takes what the store leaves in one, 0 where it clears the field and
    // else the default; then each field in use takes the case's value again, so that a field or
    // unit list that a control in use shares with one not in use keeps it (the thickness of either
    // skin model, the volume unit of drugs B and C).
    for (const PageField& field : PageFields()) {
        if (FieldInUse(field, records))
            continue;
        CopyField(field, fresh, run);
        if (field.ZeroFirst)
            ZeroField(field, run);
    }
    for (const PageField& field : PageFields()) {
        if (FieldInUse(field, records))
            CopyField(field, held, run);
    }
    if (!SurfaceConcProfileAvailable(records)) {
        const SkinParamsRecord& d = fresh.SkinParams;
        SkinParamsRecord& s = run.SkinParams;
        s.SurfaceConcVaries = d.SurfaceConcVaries;
        s.SurfaceConcStepIndex = d.SurfaceConcStepIndex;
        s.SurfaceConcStep = d.SurfaceConcStep;
        s.SurfaceConcCount = d.SurfaceConcCount;
        s.SurfaceConcRatio = d.SurfaceConcRatio;
    }
    return run;
}

FileResult WriteRunInput(ModelState& state, const RunSettings& settings, RunInput& input)
{
    const RunSettings kept{state.OutputInterval, state.MeshCount, state.LastTimeIndex};
    ApplyCalcOptions(state);
    state.OutputInterval = settings.OutputInterval;
    state.MeshCount = settings.MeshCount;
    state.LastTimeIndex = settings.LastTimeIndex;
    NormaliseCaseForFile(state, false);
    input = RunInput{};
    PageRecords run = RunInputRecords(PageRecordsOf(state));
    QByteArray caseHead;
    FileResult written = BuildModelFile(state, false, caseHead);
    if (written.ok) {
        const RunRecordsInPlace inPlace(run, state);
        QByteArray runHead;
        written = BuildModelFile(state, false, runHead);
        if (written.ok && runHead != caseHead)
            input.CaseHead = std::move(caseHead);
        if (written.ok)
            written = WriteModelFile(state, state.TempModelFile, false);
    }
    state.OutputInterval = kept.OutputInterval;
    state.MeshCount = kept.MeshCount;
    state.LastTimeIndex = kept.LastTimeIndex;
    input.Bytes = written.ok ? QFileInfo(TempFolderFilePath(state.TempModelFile)).size() : 0;
    return written;
}

bool EngineAppended(const QString& path, qint64 bytesWritten)
{
    const QFileInfo file(TempFolderFilePath(path));
    return file.exists() && file.size() > bytesWritten;
}

FileResult ReadRunResults(ModelState& state)
{
    qint16 dataType = 0;
    FileResult read = ReadModelFile(state, state.TempModelFile, dataType, false);
    if (!read.ok)
        read.message = QStringLiteral("The results of the calculation could not be read: ") + read.message;
    else
        TrustCaseFile(state.TempModelFile);  // written by the run and the engine, nobody else
    return read;
}
