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

QString WithExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

SaveTarget SaveTargetOfName(const QString& folder, const QString& typed, const QString& extension)
{
    SaveTarget target;
    const qsizetype slash = typed.lastIndexOf(u'/');
    const QString name = typed.mid(slash + 1);
    target.Folder = slash < 0 ? folder : QDir::cleanPath(QDir(folder).filePath(typed.left(slash + 1)));
    target.Path = AddTrailingBackslash(target.Folder) + WithExtension(name, extension);
    const QString refused = QStringLiteral("The case cannot be saved as \"%1\".\n").arg(typed);
    if (name.isEmpty())
        target.Refusal = refused + QStringLiteral("A file name must follow the last \"/\".");
    else if (name == u"." || name == u"..")
        // "." and ".." name folders; with the extension they would make a hidden file.
        target.Refusal = refused + QStringLiteral("A file name cannot be \".\" or \"..\".");
    else if (!QFileInfo(target.Folder).isDir())
        target.Refusal = refused + QStringLiteral("The folder\n%1\ndoes not exist.").arg(target.Folder);
    return target;
}

TabFilePaths TabFilePathsIn(const QString& tempFolder, const QString& caption)
{
    const QString base = tempFolder + u'/' + caption;
    return {base + QStringLiteral(".txt"), base + QStringLiteral("G.txt")};
}

TabFilePaths MakeTabFilePaths(ModelState& state, const QString& caption)
{
    state.TabCaseFileName = caption + QStringLiteral(".txt");
    return TabFilePathsIn(state.TempFolder, caption);
}
