/*
 * Keeps one Save As form for the case at a time and saves the case through it. The form offers a
 * data-case or a simulation-case extension, writes the model to the chosen path, remembers the
 * folder and tells the main window the new file name.
 */
#include "frmFSAVE.h"

#include "ControlUtils.h"
#include "frmSPACE.h"
#include "modCASE.h"

#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"
#include "settingsfile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

// Qt clears this guarded pointer when the form is deleted, so FileSaveForm then makes a new form.
QPointer<frmFSAVE> g_form;

}  // namespace

frmFSAVE* FileSaveForm()
{
    if (g_form.isNull())
        g_form = new frmFSAVE(MainWindow());
    return g_form;
}

frmFSAVE::frmFSAVE(QWidget* parent) : SaveFileForm(QStringLiteral("frmFSAVE"), parent) { Form_Load(); }

frmFSAVE::~frmFSAVE() = default;

void frmFSAVE::Form_Load()
{
    const bool dataCase = Model().DataCategory != 0;
    LoadLists(QStringLiteral("Save File"), dataCase ? QStringLiteral(".pmdt") : QStringLiteral(".pmsd"),
              StripTxtExtension(Model().TabCaseFileName), QStringLiteral("The case cannot be saved as"),
              QStringLiteral("The case cannot be saved in"));
}

void frmFSAVE::cmdSave_Click()
{
    // Written beside the file and renamed over it (the atomic save).
    const std::optional<SaveTarget> target = ChosenTarget();
    if (!target)
        return;

    // The wait cursor comes off before any message is shown. The folder is remembered only after a
    // successful write, and on a failure the form stays open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult written = StoreModelFile(Model(), target->Path, true);
    QString message;
    if (written.ok)
        SaveLastFolderSetting(Model(), target->Folder, message);
    QApplication::restoreOverrideCursor();
    if (!written.ok) {
        ShowCaseMessage(this, written.message);
        return;
    }
    if (auto* mainWindow = qobject_cast<frmSPACE*>(MainWindow()))
        mainWindow->NoteCaseSavedAs(target->Path);
    close();
}

void frmFSAVE::Form_Unload()
{
    // The closed form is deleted later; the next Save As makes a new one.
    if (g_form == this)
        g_form = nullptr;
    BringFormToFront(MainWindow());
}
