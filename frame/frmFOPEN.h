// The Open File dialog: a model or data file is chosen, previewed and opened as the current
// case, or values of a data file are imported into a parameter aid or a data page.
#pragma once

#include "fileresult.h"

#include <QDialog>
#include <QString>

class DriveList;
class FileBytes;
class FileList;
class FolderList;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct ModelState;

// @brief Dialog frmFOPEN. Its purpose is OpenDialogPurpose when it loads. It is window-modal
// to the whole program, so the case it acts on is the one current when it opened.
class frmFOPEN : public QDialog {
    Q_OBJECT
public:
    explicit frmFOPEN(QWidget* parent = nullptr);
    ~frmFOPEN() override;

    // Full path of the file last clicked in the list.
    QString SelectedPath;

    void drvF_Change();
    void dirF_Change();
    void filF_Click(const QString& fileName);
    void cmdOpen_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;  // runs Form_Unload

private:
    void Form_Load();
    void Form_Unload();
    void ResetPreview();
    // Reads the selected file onto the current case (see ReadModelFile); `bytes`, when given,
    // receives the bytes read.
    FileResult ReadFileCase(ModelState& read, FileBytes* bytes = nullptr);
    // Each returns false, with the reason in `message`, when the file cannot be read.
    bool OpenAsCase(QString& message);
    bool ImportInVitroData(QString& message);
    bool ImportPkParameters(QString& message);
    bool ImportDeconvolution(QString& message);

    qint16 m_purpose = 0;
    DriveList* drvF;
    FolderList* dirF;
    FileList* filF;
    QPlainTextEdit* txtF;
    QLabel* lblO;
    QPushButton* cmdOpen;
    QPushButton* cmdCancel;
};

// The open Open dialog, created (and loaded) on first use; set OpenDialogPurpose before.
frmFOPEN* FileOpenForm();
