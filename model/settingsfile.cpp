#include "settingsfile.h"

#include "filenumber.h"
#include "inifile.h"
#include "modelstate.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace {

constexpr QStringView kCalculation = u"Calculation";
constexpr QStringView kFile = u"File";
constexpr QStringView kPath = u"Path";

struct CalcKey {
    QStringView key;
    QStringView defaultText;
    qint16 CalcOptionsRecord::*field;
};

// In the order the program reads them.
constexpr CalcKey kReadOrder[] = {
    {u"Mesh", u"0", &CalcOptionsRecord::MeshIndex},
    {u"Interval", u"0", &CalcOptionsRecord::IntervalIndex},
    {u"Weight1", u"0", &CalcOptionsRecord::WeightDistribution},
    {u"Weight2", u"2", &CalcOptionsRecord::WeightPk},
    {u"Weight3", u"0", &CalcOptionsRecord::WeightRelease},
    {u"Error", u"0", &CalcOptionsRecord::ErrorType},
    {u"Fick", u"0", &CalcOptionsRecord::FickTerms},
};

// In the order the Calculation Options dialog writes them.
constexpr CalcKey kWriteOrder[] = {
    kReadOrder[0], kReadOrder[1], kReadOrder[5], kReadOrder[2], kReadOrder[3], kReadOrder[4], kReadOrder[6],
};

QString ReadFailure(const ModelState& state, const QString& reason)
{
    return QStringLiteral("The settings file %1 could not be read: %2").arg(state.SettingsFilePath, reason);
}

QString SaveFailure(const ModelState& state, const QString& reason)
{
    return QStringLiteral("The settings file %1 could not be saved: %2").arg(state.SettingsFilePath, reason);
}

// Loads the settings file to read from it; false, with `message` saying why, when what lies at its
// path was refused or cannot be read.
bool LoadForReading(const ModelState& state, IniFile& ini, QString& message)
{
    QString reason;
    const bool ok = ini.Load(state.SettingsFilePath, reason) == IniFile::Loaded::Read;
    if (!ok)
        message = ReadFailure(state, reason);
    return ok;
}

// Loads the file for a change of some keys. A settings file that cannot be read is not
// overwritten, since that would drop its other lines; what was refused (a link, a pipe) holds no
// settings and is replaced.
bool LoadForChange(const ModelState& state, IniFile& ini, QString& message)
{
    QString reason;
    if (ini.Load(state.SettingsFilePath, reason) == IniFile::Loaded::Failed) {
        message = SaveFailure(state, reason);
        return false;
    }
    return true;
}

bool SaveChanged(const ModelState& state, const IniFile& ini, QString& message)
{
    QString reason;
    if (!ini.Save(state.SettingsFilePath, reason)) {
        message = SaveFailure(state, reason);
        return false;
    }
    return true;
}

}  // namespace

std::optional<qint16> SettingInt16(const std::optional<QString>& value, QStringView defaultText)
{
    const QByteArray text = (value ? QStringView(*value) : defaultText).toUtf8();
    const std::optional<double> number = ReadLeadingFileDouble(std::string_view(text.data(), std::size_t(text.size())));
    if (!number)
        return std::nullopt;
    const double whole = std::floor(*number);
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(whole);
}

bool ReadCalcOptionsSettings(ModelState& state, QString& message)
{
    IniFile ini;
    const bool ok = LoadForReading(state, ini, message);
    for (const CalcKey& entry : kReadOrder) {
        if (const std::optional<qint16> number = SettingInt16(ini.Value(kCalculation, entry.key), entry.defaultText))
            state.CalcOptions.*entry.field = *number;
    }
    return ok;
}

bool SaveCalcOptionsSettings(const ModelState& state, QString& message)
{
    IniFile ini;
    if (!LoadForChange(state, ini, message))
        return false;
    for (const CalcKey& entry : kWriteOrder)
        ini.SetValue(kCalculation, entry.key, QString::number(state.CalcOptions.*entry.field));
    return SaveChanged(state, ini, message);
}

bool ReadLastFolderSetting(ModelState& state, QString& message)
{
    IniFile ini;
    const bool ok = LoadForReading(state, ini, message);
    state.LastFolder = ini.Value(kFile, kPath).value_or(QString());
    // The temporary folder is emptied at every start and deleted at exit.
    if (state.LastFolder.isEmpty() || IsInTempFolder(state, state.LastFolder))
        state.LastFolder = state.AppFolder + QStringLiteral("samples");
    return ok;
}

QString UserFileStartFolder(ModelState& state)
{
    QString message;
    ReadLastFolderSetting(state, message);
    // The samples folder stands for "no folder used yet"; it is the program's own reference
    // data, not a place for the user's files.
    const QFileInfo last(state.LastFolder);
    const bool samples = last.absoluteFilePath()
                         == QFileInfo(state.AppFolder + QStringLiteral("samples")).absoluteFilePath();
    if (!samples && last.isDir())
        return state.LastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool SaveLastFolderSetting(const ModelState& state, const QString& folder, QString& message)
{
    if (IsInTempFolder(state, folder))
        return true;
    IniFile ini;
    if (!LoadForChange(state, ini, message))
        return false;
    if (!ini.SetValue(kFile, kPath, folder)) {
        message = SaveFailure(state, QStringLiteral("the folder name holds a line break"));
        return false;
    }
    return SaveChanged(state, ini, message);
}
