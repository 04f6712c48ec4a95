#include "paths.h"

#include "modelstate.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with links resolved as far as it exists, so two names of one folder compare equal.
QString ResolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A path that does not exist (yet): its nearest existing ancestor resolved, the rest kept.
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath())
        return QDir::cleanPath(info.absoluteFilePath());
    return AddTrailingBackslash(ResolvedPath(parent)) + info.fileName();
}

}  // namespace

QString AddTrailingBackslash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QString StripTxtExtension(const QString& name)
{
    return name.endsWith(QStringLiteral(".txt")) ? name.chopped(4) : name;
}

QString CaseName(int serial) { return QStringLiteral("PMSD%1").arg(serial, 3, 10, QLatin1Char('0')); }

bool IsInTempFolder(const ModelState& state, const QString& path)
{
    if (state.TempFolder.isEmpty() || path.isEmpty())
        return false;
    const QString folder = ResolvedPath(state.TempFolder);
    const QString resolved = ResolvedPath(path);
    return resolved == folder || resolved.startsWith(AddTrailingBackslash(folder));
}

TabFilePaths MakeTabFilePaths(ModelState& state, const QString& caption)
{
    state.TabCaseFileName = caption + QStringLiteral(".txt");
    const QString base = state.TempFolder + u'/' + caption;
    return {base + QStringLiteral(".txt"), base + QStringLiteral("G.txt")};
}
