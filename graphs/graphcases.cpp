/*
 * Builds the list of open cases that the graph renderers draw. ReadGraphCases walks the case names
 * and reads each model file through CaseFileData, using a scratch state from CaseReadScratch. It
 * pairs that data with the styles read from the case's graph settings file. CaseFileData takes the
 * copy that KnownCase keeps when there is one, and reads the file only otherwise. DrawnEffectUnits
 * then gathers effect units over the finished list.
 */
#include "graphcases.h"

#include "graphsettings.h"
#include "modelfile.h"
#include "paths.h"
#include "seriesprep.h"

#include "casememo.h"
#include "memoryreserve.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

std::shared_ptr<const ModelState> CaseFileData(const QString& path, const ModelState& scratch, FileResult* read)
{
    // A kept copy needs no read, so `read` is left untouched on this path.
    if (const std::shared_ptr<const KnownCaseFile> known = KnownCase(path, scratch))
        return known->Case;
    ModelState data;
    const FileResult result = ReadModelFile(scratch, data, path, false);
    if (read != nullptr)
        *read = result;
    if (!result.ok)
        return nullptr;
    try {
        // Dropping the depth profiles can allocate. Running out of memory renews the reserve and
        // reports the file, by its file name only, as unreadable for lack of memory.
        return CaseWithoutProfiles(std::move(data));
    } catch (const std::bad_alloc&) {
        RenewMemoryReserve();
        if (read != nullptr)
            *read = FileResult::NoMemoryToRead(QFileInfo(path).fileName());
        return nullptr;
    }
}

GraphCase MakeGraphCase(ModelState state)
{
    GraphCase c{nullptr,        state.SeriesStyleA, state.SeriesStyleB, state.SeriesStyleC, state.ErrorBarStyle,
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

GraphCases ReadGraphCases(const ModelState& s, GraphRunState& g, FileResult* unread)
{
    const std::size_t count = std::size_t(std::max<int>(s.CaseCount, 0));
    // Paths are stored at the tab position 1..count, so both vectors are count + 1 long and index
    // 0 stays empty. A negative CaseCount leaves one empty slot.
    g.CaseModelPaths.assign(count + 1, QString());
    g.CaseGraphPaths.assign(count + 1, QString());
    GraphCases cases;
    const ModelState scratch = CaseReadScratch(s);
    for (std::size_t i = 1; i <= count; ++i) {
        const QString name = i < s.CaseNames.size() ? s.CaseNames[i] : QString();
        if (name.isEmpty())
            continue;
        const TabFilePaths paths = TabFilePathsIn(s.TempFolder, name);
        g.CaseModelPaths[i] = paths.ModelPath;
        g.CaseGraphPaths[i] = paths.GraphPath;
        FileResult read;
        std::shared_ptr<const ModelState> data = CaseFileData(paths.ModelPath, scratch, &read);
        if (data == nullptr) {
            // Only an out-of-memory failure is passed on, and only the first one, while `unread`
            // still reports success.
            if (unread != nullptr && read.outOfMemory && unread->ok)
                *unread = read;
            continue;
        }
        // The styles are read into a state of their own: one that cannot be read shows nothing.
        ModelState styles;
        ReadGraphSettingsFile(paths.GraphPath, styles);
        cases.push_back({std::move(data), styles.SeriesStyleA, styles.SeriesStyleB, styles.SeriesStyleC,
                         styles.ErrorBarStyle, styles.GraphNote});
    }
    return cases;
}

QStringList DrawnEffectUnits(const GraphCases& cases)
{
    constexpr std::size_t kPharmacodynamicsGraph = 3;
    QStringList units;
    for (const GraphCase& c : cases) {
        if (c.Data == nullptr || c.SeriesStyleA[kPharmacodynamicsGraph].Visible != 1)
            continue;
        const QString unit = EffectUnitName(*c.Data);
        if (!units.contains(unit))
            units.append(unit);
    }
    return units;
}
