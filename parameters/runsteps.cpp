#include "runsteps.h"

#include "defaults.h"
#include "modelfile.h"
#include "numberformat.h"

#include <QFile>
#include <QFileInfo>

#include <array>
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

FileResult WriteRunInput(ModelState& state, const RunSettings& settings, qint64& bytesWritten)
{
    const RunSettings kept{state.OutputInterval, state.MeshCount, state.LastTimeIndex};
    ApplyCalcOptions(state);
    state.OutputInterval = settings.OutputInterval;
    state.MeshCount = settings.MeshCount;
    state.LastTimeIndex = settings.LastTimeIndex;
    const FileResult written = WriteModelFile(state, state.TempModelFile, false);
    state.OutputInterval = kept.OutputInterval;
    state.MeshCount = kept.MeshCount;
    state.LastTimeIndex = kept.LastTimeIndex;
    bytesWritten = written.ok ? QFileInfo(state.TempModelFile).size() : 0;
    return written;
}

bool EngineAppended(const QString& path, qint64 bytesWritten)
{
    const QFileInfo file(path);
    return file.exists() && file.size() > bytesWritten;
}

FileResult ReadRunResults(ModelState& state)
{
    // A long run appends tens of megabytes: the file is mapped rather than copied into memory.
    QFile file(state.TempModelFile);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::Failure(QStringLiteral("The results of the calculation could not be opened: %1")
                                       .arg(file.errorString()));
    const qint64 size = file.size();
    if (size > kMaxModelFileBytes)
        return FileResult::Failure(QStringLiteral("The results of the calculation are too large to be read."));
    QByteArray copy;
    std::string_view bytes;
    if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        bytes = std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(size));
    } else {
        copy = file.readAll();
        bytes = std::string_view(copy.constData(), std::size_t(copy.size()));
    }

    // The depth profiles are the bulk of the results a case holds. They are set aside while the
    // file is read, so the reader's scratch copy of the case does not copy them, and come back
    // when the read fails.
    Array2D<double>* const profiles[] = {&state.FormulationProfileA, &state.SkinProfileA, &state.SkinProfileB,
                                         &state.SkinProfileC,        &state.ViableProfileA, &state.ViableProfileB,
                                         &state.ViableProfileC};
    std::array<Array2D<double>, std::size(profiles)> held;
    for (std::size_t i = 0; i < held.size(); ++i)
        std::swap(*profiles[i], held[i]);
    qint16 dataType = 0;
    FileResult read = ReadModelBytes(state, bytes, dataType, false);
    if (!read.ok) {
        for (std::size_t i = 0; i < held.size(); ++i)
            std::swap(*profiles[i], held[i]);
        read.message = QStringLiteral("The results of the calculation could not be read: ") + read.message;
    }
    return read;
}
