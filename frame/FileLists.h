// The drive, folder and file lists of the Open and Save dialogs, over the Linux file system:
// the drive list offers the mount points, the folder list the path from the root down to the
// current folder followed by its subfolders, the file list the folder's files of one pattern.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>

// @brief The mount points of the machine; the one holding the current folder is selected.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // The mount point selected.
    QString Drive() const;
    // Selects the mount point holding `path` (the deepest one) without raising driveChanged.
    void SetDriveOf(const QString& path);
    // Selects `drive`, raising driveChanged when the selection moves.
    void SetDrive(const QString& drive);

signals:
    // The user or code moved the selection to another mount point.
    void driveChanged(const QString& drive);
};

// @brief The current folder with its ancestors and subfolders; activating an entry enters it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    // Absolute path of the current folder.
    QString Path() const { return m_path; }
    // Enters `folder`. False: it is not a readable folder, and the list stays where it was.
    bool SetPath(const QString& folder);

signals:
    void pathChanged(const QString& folder);

protected:
    // Enter opens the current entry and goes no further: the dialog's default button
    // (Save, Open) never takes it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    QString m_path;
};

// @brief The files of one folder whose names match a pattern such as "*.pmsd".
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    QString Path() const { return m_path; }
    QString Pattern() const { return m_pattern; }
    void SetPath(const QString& folder);
    void SetPattern(const QString& pattern);
    // Lists the folder again, as it is on disk now.
    void Refresh();
    // Selects the entry `fileName` (letter case counts) and raises fileClicked; false when absent.
    bool ClickFile(const QString& fileName);
    // Whether the entry that the focus arriving on the list makes current is chosen (fileClicked);
    // it is unless set otherwise.
    void SetFocusChoosesEntry(bool chooses) { m_focusChooses = chooses; }

signals:
    // An entry was clicked or chosen by the keyboard.
    void fileClicked(const QString& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_path;
    QString m_pattern;
    bool m_focusChooses = true;
    // The focus is arriving: an entry made current now is made so by the list, not by the user.
    bool m_focusArriving = false;
};
