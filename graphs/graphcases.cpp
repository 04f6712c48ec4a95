#include "graphcases.h"

#include "graphsettings.h"
#include "modelfile.h"
#include "paths.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace {

// A file's identity and last change as the file system keeps them.
struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    qint64 Modified = 0;  // ns
    qint64 Changed = 0;   // ns: also moves when a save renames a new file into place
    bool operator==(const FileStamp&) const = default;
};

qint64 Nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

std::optional<FileStamp> StampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

qint64 NowNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// File times advance in steps (a clock tick, or seconds on some file systems): a file changed
// this recently could change again without its stamp moving, so its reading is not trusted.
constexpr qint64 kStampStep = 2000000000;

// A model file as it was read last: its stamp, whether the stamp alone vouches for the bytes,
// the settings it was read with and what it held.
struct ReadCase {
    FileStamp Stamp;
    bool Trusted = false;
    ModelState Settings;
    std::shared_ptr<const ModelState> Data;
};

bool SameReadingSettings(const ModelState& a, const ModelState& b)
{
    return a.AppFolder == b.AppFolder && a.TempFolder == b.TempFolder && a.DecimalComma == b.DecimalComma
           && a.CalcOptions == b.CalcOptions && a.OutputInterval == b.OutputInterval && a.MeshCount == b.MeshCount;
}

// The cases read by the last walk, by model file path.
QHash<QString, ReadCase>& ReadCases()
{
    static QHash<QString, ReadCase> cases;
    return cases;
}

// The case in `path`; null when the file cannot be read. A file whose stamp is the one of a
// trusted earlier reading with the same settings is not read again.
std::shared_ptr<const ModelState> ReadCaseData(const QString& path, const ModelState& scratch,
                                               QHash<QString, ReadCase>& walked)
{
    const std::optional<FileStamp> before = StampOf(path);
    const ReadCase& known = ReadCases().value(path);
    if (before && known.Data != nullptr && known.Trusted && known.Stamp == *before
        && SameReadingSettings(known.Settings, scratch)) {
        walked.insert(path, known);
        return known.Data;
    }
    const qint64 start = NowNanoseconds();
    auto data = std::make_shared<ModelState>(scratch);
    if (!ReadModelFile(*data, path, data->DataType, false).ok)
        return nullptr;
    // Trusted only when the file did not change while it was read and was last changed well
    // before, so that any later change moves its stamp.
    const std::optional<FileStamp> after = StampOf(path);
    const bool trusted = before && after && *before == *after && before->Modified < start - kStampStep
                         && before->Changed < start - kStampStep;
    walked.insert(path, {before.value_or(FileStamp{}), trusted, scratch, data});
    return data;
}

}  // namespace

GraphCase MakeGraphCase(ModelState state)
{
    GraphCase c{nullptr, state.SeriesStyleA, state.SeriesStyleB, state.SeriesStyleC, state.ErrorBarStyle,
                state.GraphNote};
    c.Data = std::make_shared<const ModelState>(std::move(state));
    return c;
}

ModelState CaseReadScratch(const ModelState& s)
{
    ModelState scratch;
    scratch.AppFolder = s.AppFolder;
    scratch.TempFolder = s.TempFolder;
    scratch.DecimalComma = s.DecimalComma;
    scratch.CalcOptions = s.CalcOptions;
    scratch.OutputInterval = s.OutputInterval;
    scratch.MeshCount = s.MeshCount;
    return scratch;
}

GraphCases ReadGraphCases(const ModelState& s, GraphRunState& g)
{
    const std::size_t count = std::size_t(std::max<int>(s.CaseCount, 0));
    g.CaseModelPaths.assign(count + 1, QString());
    g.CaseGraphPaths.assign(count + 1, QString());
    GraphCases cases;
    QHash<QString, ReadCase> walked;
    ModelState folder;
    folder.TempFolder = s.TempFolder;
    const ModelState scratch = CaseReadScratch(s);
    for (std::size_t i = 1; i <= count; ++i) {
        const QString name = i < s.CaseNames.size() ? s.CaseNames[i] : QString();
        if (name.isEmpty())
            continue;
        const TabFilePaths paths = MakeTabFilePaths(folder, name);
        g.CaseModelPaths[i] = paths.ModelPath;
        g.CaseGraphPaths[i] = paths.GraphPath;
        std::shared_ptr<const ModelState> data = ReadCaseData(paths.ModelPath, scratch, walked);
        if (data == nullptr)
            continue;
        // The styles are read into a state of their own: one that cannot be read shows nothing.
        ModelState styles;
        ReadGraphSettingsFile(paths.GraphPath, styles);
        cases.push_back({std::move(data), styles.SeriesStyleA, styles.SeriesStyleB, styles.SeriesStyleC,
                         styles.ErrorBarStyle, styles.GraphNote});
    }
    // Cases no longer open are forgotten with their readings.
    ReadCases() = std::move(walked);
    return cases;
}
