/*
 * Three Qt widgets for choosing a place on the file system. DriveList lists the root paths of the
 * ready volumes, FolderList lists the chain from "/" down to its current folder and then that
 * folder's subfolders, and FileList lists the matching files of the folder it is given. Each
 * refill runs with the widget's signals blocked, so rebuilding a list emits nothing. Only user
 * actions, or the explicit emits in these methods, raise driveChanged, pathChanged and
 * fileClicked. FileList lists nothing until SetPath has given it a folder.
 */
#include "FileLists.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Folder entries show an indented name, so the full path each entry stands for is stored under
// this role.
constexpr int kPathRole = Qt::UserRole;

// Indent of one folder level in the folder list, in blanks.
constexpr int kIndentPerLevel = 2;

// Relative paths are resolved against the working directory, and cleanPath removes "." and ".."
// and any trailing slash, so the string comparisons with roots and with m_path are consistent.
QString CleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    // "/" is always offered, so SetDriveOf can find a root that holds any absolute path.
    if (!roots.contains(QStringLiteral("/")))
        roots.append(QStringLiteral("/"));
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    addItems(roots);
    // This fires for changes made by code too, unless signals are blocked as in SetDriveOf.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit driveChanged(Drive()); });
}

QString DriveList::Drive() const { return currentText(); }

void DriveList::SetDriveOf(const QString& path)
{
    const QString absolute = CleanAbsolute(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemText(i);
        // Example: for "/mnt/data/x" with roots "/", "/mnt" and "/mnt/data", all three hold and
        // the longest, "/mnt/data", wins. The added '/' stops "/mnt/database" from matching the
        // root "/mnt/data".
        const bool holds = root == QLatin1String("/") || absolute == root
                           || absolute.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
}

void DriveList::SetDrive(const QString& drive)
{
    const int index = findText(drive);
    // A name that is not in the list is ignored, and the selection stays where it is.
    if (index >= 0)
        setCurrentIndex(index);
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    // Activating an entry enters the path stored in its data, not its indented text.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetPath(item->data(kPathRole).toString()); });
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QListWidgetItem* item = currentItem())
            SetPath(item->data(kPathRole).toString());
        // Enter is consumed even when no entry is current.
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool FolderList::SetPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    // The test is made before any state changes, so a failure leaves m_path and the entries
    // untouched.
    if (!info.isDir() || !info.isReadable())
        return false;
    const QString path = CleanAbsolute(folder);
    // Entering the same folder again still rereads it from disk, but does not emit pathChanged.
    const bool moved = path != m_path;
    m_path = path;
    Fill();
    if (moved)
        emit pathChanged(m_path);
    return true;
}

void FolderList::Fill()
{
    const QSignalBlocker blocker(this);
    clear();
    // Example: "/home/u" splits into ["home","u"], which gives the entries "/" at level 0, "home"
    // (path "/home") at level 1 and "u" (path "/home/u") at level 2. Subfolders then go at level
    // 3. For "/" itself, parts is empty and the root entry is the current one.
    QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString ancestor;
    auto addEntry = [this](const QString& text, const QString& path, int level) {
        auto* item = new QListWidgetItem(QString(level * kIndentPerLevel, QLatin1Char(' ')) + text, this);
        item->setData(kPathRole, path);
        return item;
    };
    QListWidgetItem* current = addEntry(QStringLiteral("/"), QStringLiteral("/"), 0);
    for (int level = 0; level < parts.size(); ++level) {
        ancestor += QLatin1Char('/') + parts[level];
        current = addEntry(parts[level], ancestor, level + 1);
    }
    // `current` is the last entry in the chain, which is the folder itself, shown in bold.
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    const QDir dir(m_path);
    // Without QDir::Hidden, hidden folders are left out.
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children)
        addEntry(child, dir.filePath(child), int(parts.size()) + 1);
    setCurrentItem(current);
}

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    // The current entry is the chosen file however it became current: a click, the arrow keys,
    // Home and End, a typed letter, or, unless told otherwise, the focus arriving on the list.
    // A click on the entry that is already current chooses it again.
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        // m_focusArriving is true only inside focusInEvent, so a current item set by Qt as the
        // focus arrives is emitted only when m_focusChooses is set. All other changes are emitted.
        if (current != nullptr && (m_focusChooses || !m_focusArriving))
            emit fileClicked(current->text());
    });
    // A click that also changes the current item emits through both connections, so a receiver of
    // fileClicked must accept the same name twice.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    // The base class handles the key first, so Space emits for the item that is current after its
    // handling.
    QListWidget::keyPressEvent(event);
    // Space chooses the current entry, as a click does.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (QListWidgetItem* item = currentItem())
            emit fileClicked(item->text());
    }
}

void FileList::focusInEvent(QFocusEvent* event)
{
    // The list makes its first entry current when the focus arrives without a current one.
    m_focusArriving = true;
    // The flag is set only for the length of the base call, which is where Qt may make the first
    // entry current.
    QListWidget::focusInEvent(event);
    m_focusArriving = false;
}

void FileList::SetPath(const QString& folder)
{
    m_path = folder;
    Refresh();
}

void FileList::SetPattern(const QString& pattern)
{
    m_pattern = pattern;
    Refresh();
}

void FileList::Refresh()
{
    const QSignalBlocker blocker(this);
    clear();
    // With no folder set, the list stays empty.
    if (m_path.isEmpty())
        return;
    QDir dir(m_path);
    // An empty pattern gives an empty filter list, which lists every file.
    const QStringList filters = m_pattern.isEmpty() ? QStringList() : QStringList{m_pattern};
    addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

bool FileList::ClickFile(const QString& fileName)
{
    // MatchExactly compares case-sensitively.
    const QList<QListWidgetItem*> found = findItems(fileName, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // setCurrentItem on the item that is already current raises no currentItemChanged, so the
    // signal is emitted here directly.
    if (currentItem() == found.first())
        emit fileClicked(fileName);
    else
        setCurrentItem(found.first());  // raises fileClicked as the entry becomes current
    return true;
}
