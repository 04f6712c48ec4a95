// Load, resize and unload of the main window, and the two Exit commands.
#include "frmSPACE.h"
#include "modSPACE.h"

void frmSPACE::Form_Load() {}

void frmSPACE::Form_Resize() {}

void frmSPACE::Form_Unload() {}

void frmSPACE::cmdExit_Click() { close(); }

void frmSPACE::FileExit_Click() { close(); }
