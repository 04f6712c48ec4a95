#pragma once
// The file and number steps of a simulation run, without a window: the count of output times,
// the working model file the engine reads, the read-back of what it appended and the text of
// the time step on the progress window.

#include "fileresult.h"
#include "pagefields.h"

#include "modelstate.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

/// The last output time index N of a run of `calcLengthHours` with an output every
/// `outputIntervalSeconds`: the largest integer not above hours x 3600 / interval. Empty when
/// N does not fit 16 bits (32768 or more), is negative or the quotient is not finite.
std::optional<qint16> OutputStepCount(double calcLengthHours, double outputIntervalSeconds);

/// What the user is told when OutputStepCount gives nothing for these values; numbers are
/// written with `decimalSeparator`.
QString OutputStepCountMessage(double calcLengthHours, double outputIntervalSeconds, QChar decimalSeparator);

/// The time step on the progress window: "0.00" from 0.01 s up, "0.00E+00" below, with
/// `decimalSeparator`.
QString TimeStepText(double stepSeconds, QChar decimalSeparator);

/// @brief The run's settings: the output interval [s] and mesh of the calculation options and
/// the last output time index they give for the case.
struct RunSettings {
    double OutputInterval = 0;
    qint16 MeshCount = 0;
    qint16 LastTimeIndex = 0;
};

/// The settings a run of `state` uses: its calculation options applied to a copy of their
/// derived values. Empty, with the reason in `message`, when the output times do not fit.
std::optional<RunSettings> RunSettingsOf(const ModelState& state, QString& message);

/// The parameter records a run of the case `records` reads: every field the pages do not use for
/// its model (FieldInUse) as the store leaves a part of the model not in use, 0 where it clears
/// the field and the default where it keeps it, with every unit list that governs no field in
/// use and, for a formulation other than constant delivery, the surface-concentration profile;
/// the fields in use as `records` holds them.
PageRecords RunInputRecords(const PageRecords& records);

/// @brief What WriteRunInput wrote: the size of the run input and, when the run reads other
/// values than the case holds, the case's own file up to its results, which the working file
/// takes back in front of the results once the engine has appended them.
struct RunInput {
    qint64 Bytes = 0;
    QByteArray CaseHead;  // empty: the run input holds the case as it stands
};

/// Writes the case into `state.TempModelFile` without results, its parameters as
/// RunInputRecords gives them, with `settings` in place of the state's output interval, mesh and
/// last output time index, which keep describing the results the state holds.
FileResult WriteRunInput(ModelState& state, const RunSettings& settings, RunInput& input);

/// True when the engine appended to the working model file `path` after WriteRunInput wrote
/// its `bytesWritten`; the file is looked at in the temporary folder the start made, so false
/// once another folder was put in its place.
bool EngineAppended(const QString& path, qint64 bytesWritten);

/// Reads the working model file back into `state` after the engine has appended its results:
/// parameters and results. On failure (a block that cannot be read) `state` is unchanged.
FileResult ReadRunResults(ModelState& state);
