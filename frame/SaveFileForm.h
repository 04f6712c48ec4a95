// The dialogs that ask for the name and folder of a file to write: the drive, folder and file
// lists over the file system, the file name box with the extension beside it, Save and Cancel.
// The Save File dialog writes the case; the PDF file dialog hands the file to the print job.
#pragma once

#include "paths.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class DriveList;
class FileList;
class FolderList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// @brief A dialog that asks for a file to write, modal to the whole program and shown without
/// a loop of its own: its Save carries on the command that opened it. Deleted when closed.
class SaveFileForm : public QDialog {
    Q_OBJECT
public:
    SaveFileForm(const QString& name, QWidget* parent);
    ~SaveFileForm() override;

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click(const QString& fileName);
    void txtFile_Change();
    virtual void cmdSave_Click() = 0;
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;  // runs Form_Unload
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // Escape: as Cancel
    virtual void Form_Unload() = 0;
    /// Runs a handler of the lists; a dialog that guards its handlers against a shortage of
    /// memory runs them, and the steps of its Save, in its guard.
    virtual void RunStep(const std::function<void()>& step);

    /// Titles the dialog, starts it in the folder where the user's files were last put, and
    /// lists the files of `extension` (such as ".pmsd"), with `fileName` in the name box, selected
    /// and given the keyboard. Its refusals say what cannot be done: `refusedAs` before the name
    /// typed ("The case cannot be saved as"), `refusedIn` before a folder ("The case cannot be
    /// saved in").
    void LoadLists(const QString& title, const QString& extension, const QString& fileName, const QString& refusedAs,
                   const QString& refusedIn);
    /// The file that the typed name names, once the user has agreed to overwrite it when it
    /// exists; nothing, with the reason told before anything is asked, when the name cannot be
    /// taken: a name SaveTargetOfName refuses, the program's working folder, or a file that cannot
    /// be written (WriteRefusal).
    std::optional<SaveTarget> ChosenTarget();

    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    QGroupBox* fraFile;
    QLineEdit* txtFile;
    QLabel* lblFile;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

private:
    // Tells `refusal` and gives the name box back with its text selected, so that a name typed
    // next replaces the one refused.
    void Refuse(const QString& refusal);

    QString m_refusedAs;
    QString m_refusedIn;
};

/// Why nothing is written into `folder`, the program's working folder or a folder inside it,
/// headed by `refusedIn` (such as "The case cannot be saved in").
QString WorkingFolderRefusal(const QString& refusedIn, const QString& folder);

/// `typed` without the characters that a file name may not hold: \ : * ? < > | and ". The path
/// separator "/" is kept: the save dialogs take a name holding it as a path.
QString StripFileNameCharacters(const QString& typed);
