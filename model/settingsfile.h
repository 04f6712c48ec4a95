#pragma once
// The settings file "permsim.ini" beside the program: the calculation options
// (section "Calculation") and the folder in which the Open and Save dialogs
// start (section "File", key "Path"). The program folder may be one that other
// users may change, so only a regular file is read, never through a link, and a save
// replaces what lies at the path, never writing through a link (IniFile).

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

struct ModelState;

/// File name of the settings file in the program folder.
inline constexpr QLatin1String kSettingsFileName("permsim.ini");

/// A [Calculation] value read as the program reads it: `value`, or
/// `defaultText` when the key is missing; leading blanks skipped, the longest
/// leading number taken and rounded down ("3.9" gives 3, "2abc" gives 2, "-2.5"
/// gives -3), no number (an empty value too) gives 0. Empty: the number does not
/// fit a 16-bit field, which then keeps its value.
std::optional<qint16> SettingInt16(const std::optional<QString>& value, QStringView defaultText);

/// Reads the seven [Calculation] keys of `state.SettingsFilePath` into
/// `state.CalcOptions` (defaults: Weight2 2, every other key 0). A missing file
/// or key gives the default; no range test is made here. False: what lies at the
/// path was refused or cannot be read (every field then takes its default);
/// `message` says why.
bool ReadCalcOptionsSettings(ModelState& state, QString& message);

/// Writes the seven `state.CalcOptions` fields as decimal digits under their
/// [Calculation] keys, keeping every other line of the file, in one atomic
/// save; what was refused on reading is replaced. False: the settings file could
/// not be read, or the file could not be written; `message` says why.
bool SaveCalcOptionsSettings(const ModelState& state, QString& message);

/// Sets `state.LastFolder` from [File] Path; a missing or empty value (or a
/// missing file), or the temporary folder, gives `state.AppFolder` + "samples".
/// False: what lies at the path was refused or cannot be read (LastFolder then
/// is the samples folder); `message` says why.
bool ReadLastFolderSetting(ModelState& state, QString& message);

/// The folder a file of the user's own (a saved case, a PDF) is first suggested in: the last
/// folder used, or, when none was used yet (the samples folder stands in for it) or it is
/// gone, the user's documents folder, else the home folder. Reads the last folder setting
/// into `state`.
QString UserFileStartFolder(ModelState& state);

/// Writes `folder` as [File] Path, keeping every other line of the file; the
/// next ReadLastFolderSetting reads it back. `state.LastFolder` is not changed.
/// The temporary folder (or a folder inside it) is never remembered: the
/// setting then stays as it was.
/// False: the folder name holds a line break, or the settings file could not be
/// read, or the file could not be written; `message` says why.
bool SaveLastFolderSetting(const ModelState& state, const QString& folder, QString& message);
