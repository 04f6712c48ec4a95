// The main window after the one-time set-up of its load, at its smallest size.
#pragma once

#include "defaults.h"
#include "frmSPACE.h"
#include "modSPACE.h"
#include "modelstate.h"

#include <QApplication>
#include <memory>

// Runs the set-up routines in the order of the window's load (before the first case).
inline void RunFrameSetUp()
{
    InitPanesAndParameterPages();
    InitResultAndDataPages();
}

// A fresh window with the model defaults, set up and laid out at 12000 by 8400 twips.
inline std::unique_ptr<frmSPACE> SetUpMainWindow()
{
    SetModelDefaults(Model(), PrinterPage{});
    auto form = std::make_unique<frmSPACE>();
    RunFrameSetUp();
    form->resize(800, 560);
    form->show();
    QApplication::processEvents();
    LayoutMainWindow();
    return form;
}
