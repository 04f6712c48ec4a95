// Set-up and layout routines of the main window. Each acts on the one frmSPACE instance.
#pragma once

class frmSPACE;

// Panes, mode and step-0 choices.
void InitMainPanes();
void InitModePane();
void InitModelPictures();
void InitDataTypePane();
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

// Places every pane and control from the window's inner size.
void LayoutMainWindow();
// Enables or disables the five window buttons together.
void EnableMainButtons(bool enabled);
