#include "graphcases.h"

#include "graphsettings.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <algorithm>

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
    ModelState folder;
    folder.TempFolder = s.TempFolder;
    for (std::size_t i = 1; i <= count; ++i) {
        const QString name = i < s.CaseNames.size() ? s.CaseNames[i] : QString();
        if (name.isEmpty())
            continue;
        const TabFilePaths paths = MakeTabFilePaths(folder, name);
        g.CaseModelPaths[i] = paths.ModelPath;
        g.CaseGraphPaths[i] = paths.GraphPath;
        ModelState scratch = CaseReadScratch(s);
        if (!ReadModelFile(scratch, paths.ModelPath, scratch.DataType, false).ok)
            continue;
        ReadGraphSettingsFile(paths.GraphPath, scratch);
        cases.push_back(std::move(scratch));
    }
    return cases;
}
