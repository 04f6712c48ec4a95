#include "modSPACE.h"

void InitMainPanes() {}
void InitModePane() {}
void InitModelPictures() {}
void InitDataTypePane() {}
void ShowDataTypeOptions(short) {}
void InitSchedulePageControls() {}
void InitFormulationPageControls() {}
void InitSkinStructurePageControls() {}
void InitSkinPermeationPageControls() {}
void InitPharmacokineticsPageControls() {}
void InitBindingPageControls() {}
void InitMetabolismPageControls() {}
void InitMetabolitePageControls() {}
void InitIontophoresisPageControls() {}
void InitPharmacodynamicsPageControls() {}
void InitResultPageControls() {}
void InitAnalysisPanes() {}
void InitRegressionControls() {}
void InitMatrixReleaseFitControls() {}
void InitPkAnalysisControls() {}
void InitFickFitControls() {}
void LayoutMainWindow() {}
void EnableMainButtons(bool) {}
