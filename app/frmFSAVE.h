// The Save File dialog: the current case is written as a model file (".pmsd") or a data file
// (".pmdt") under a name and folder that the user chooses.
#pragma once

#include <QDialog>
#include <QString>

class DriveList;
class FileList;
class FolderList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// @brief Dialog frmFSAVE. Window-modal to the whole program, so the case it writes is the
// one current when it opened.
class frmFSAVE : public QDialog {
    Q_OBJECT
public:
    explicit frmFSAVE(QWidget* parent = nullptr);
    ~frmFSAVE() override;

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click(const QString& fileName);
    void txtFile_Change();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;  // runs Form_Unload

private:
    void Form_Load();
    void Form_Unload();

    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    QGroupBox* fraFile;
    QLineEdit* txtFile;
    QLabel* lblFile;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
};

// The open Save dialog, created (and loaded) on first use.
frmFSAVE* FileSaveForm();

// `typed` without the characters that a file name may not hold: \ : * ? < > | and ". The path
// separator "/" is kept: the Save dialog takes a name holding it as a path.
QString StripFileNameCharacters(const QString& typed);
