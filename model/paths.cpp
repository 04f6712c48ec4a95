#include "paths.h"

#include "fileatpath.h"
#include "modelstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// True when a file can be made in `folder`; false with errno telling why. Tried with a file that
// has no name and goes with its closing, so that the permissions of the user the files are written
// as, a file system mounted read-only and the like all count, and nothing is left behind.
bool CanMakeFileIn(const QByteArray& folder)
{
    const int file = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file >= 0) {
        ::close(file);
        return true;
    }
    // A file system or system without such files: the folder's permissions tell.
    if (errno == EOPNOTSUPP || errno == EISDIR)
        return ::access(folder.constData(), W_OK | X_OK) == 0;
    return false;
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

SaveTarget SaveTargetOfName(const QString& folder, const QString& typed, const QString& extension,
                            const QString& refusedAs)
{
    SaveTarget target;
    const qsizetype slash = typed.lastIndexOf(u'/');
    const QString name = typed.mid(slash + 1);
    target.Folder = slash < 0 ? folder : QDir::cleanPath(QDir(folder).filePath(typed.left(slash + 1)));
    target.Path = AddTrailingBackslash(target.Folder) + WithExtension(name, extension);
    if (name.isEmpty())
        target.Refusal = SaveRefusal(refusedAs, typed, QStringLiteral("A file name must follow the last \"/\"."));
    else if (name == u"." || name == u"..")
        // "." and ".." name folders; with the extension they would make a hidden file.
        target.Refusal = SaveRefusal(refusedAs, typed, QStringLiteral("A file name cannot be \".\" or \"..\"."));
    else if (name.trimmed().isEmpty())
        // Such a name cannot be told from no name in any list of files.
        target.Refusal = SaveRefusal(refusedAs, typed, QStringLiteral("A file name cannot be blanks only."));
    else if (!QFileInfo(target.Folder).isDir())
        target.Refusal =
            SaveRefusal(refusedAs, typed, QStringLiteral("The folder\n%1\ndoes not exist.").arg(target.Folder));
    return target;
}

QString SaveRefusal(const QString& refusedAs, const QString& typed, const QString& reason)
{
    return QStringLiteral("%1 \"%2\".\n%3").arg(refusedAs, typed, reason);
}

QString WriteRefusal(const SaveTarget& target)
{
    const QByteArray folder = QFile::encodeName(target.Folder);
    const QByteArray path = QFile::encodeName(target.Path);
    const QByteArray name = QFile::encodeName(QFileInfo(target.Path).fileName());
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (name.size() > nameMax) {
        return QStringLiteral("The name \"%1\" is %2 bytes long; the file system of its folder takes names of "
                              "at most %3 bytes.")
            .arg(QFileInfo(target.Path).fileName())
            .arg(name.size())
            .arg(nameMax);
    }
    // PATH_MAX counts the closing zero byte.
    if (path.size() >= PATH_MAX) {
        return QStringLiteral("The path of the file is %1 bytes long; the system takes paths of at most %2 bytes.")
            .arg(path.size())
            .arg(PATH_MAX - 1);
    }
    if (!CanMakeFileIn(folder)) {
        return QStringLiteral("PERM-SIM may not write into the folder\n%1\n(%2).")
            .arg(target.Folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Followed through a link, as the save writes where the link leads; nothing there yet is fine.
    struct stat existing {};
    if (::stat(path.constData(), &existing) != 0)
        return QString();
    if (S_ISDIR(existing.st_mode))
        return QStringLiteral("A folder of that name lies there:\n%1").arg(target.Path);
    // A pipe opened for writing would wait for a reader, and a device would be written into.
    if (!S_ISREG(existing.st_mode))
        return QStringLiteral("What lies at that name is %1, not a file:\n%2")
            .arg(FileKindName(existing.st_mode), target.Path);
    // Opened for writing without truncating it and without waiting (a pipe put there since it
    // was looked at): nothing changes.
    const int file = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return QStringLiteral("PERM-SIM may not write over the file\n%1\n(%2).")
            .arg(target.Path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(file);
    return QString();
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
