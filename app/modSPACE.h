// Set-up and layout routines of the main window. Each acts on the one frmSPACE instance.
#pragma once

#include <QtGlobal>

// Panes, mode and step-0 choices.
void InitMainPanes();
void InitModePane();
void InitModelPictures();
void InitDataTypePane();
// Highlights observed-data type `kind` (0..4), shows its frame and restores its sub-choices
// from the model state; any other kind hides every frame and highlights nothing.
void ShowDataTypeOptions(short kind);

// The ten parameter pages, in page order.
void InitSchedulePageControls();
void InitFormulationPageControls();
void InitSkinStructurePageControls();
void InitSkinPermeationPageControls();
void InitPharmacokineticsPageControls();
void InitBindingPageControls();
void InitMetabolismPageControls();
void InitMetabolitePageControls();
void InitIontophoresisPageControls();
void InitPharmacodynamicsPageControls();

// The result and data pages.
void InitResultPageControls();
void InitAnalysisPanes();
void InitRegressionControls();
void InitMatrixReleaseFitControls();
void InitPkAnalysisControls();
void InitFickFitControls();

// The one-time set-up of the window's load, in its order: the panes, step-0 choices and ten
// parameter pages; then, after the pages are filled from the case, the result and data pages.
void InitPanesAndParameterPages();
void InitResultAndDataPages();

// Places every pane and control from the window's inner size, redraws the previews and
// refreshes the data pages of the current observed-data type.
void LayoutMainWindow();
