// The Save File dialog: the current case is written as a model file (".pmsd") or a data file
// (".pmdt") under a name and folder that the user chooses.
#pragma once

#include "SaveFileForm.h"

// @brief Dialog frmFSAVE. Window-modal to the whole program, so the case it writes is the
// one current when it opened.
class frmFSAVE : public SaveFileForm {
    Q_OBJECT
public:
    explicit frmFSAVE(QWidget* parent = nullptr);
    ~frmFSAVE() override;

    void cmdSave_Click() override;

protected:
    void Form_Unload() override;

private:
    void Form_Load();
};

// The open Save dialog, created (and loaded) on first use.
frmFSAVE* FileSaveForm();
