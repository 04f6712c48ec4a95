// Set-up and layout routines of the main window. Each acts on the one frmSPACE instance.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class frmSPACE;
class QAction;
class QComboBox;
class QIcon;
class QWidget;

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
// Enables or disables the five window buttons together.
void EnableMainButtons(bool enabled);

// Switches the menu items and toolbar buttons by situation; each flag enables its items when
// not 0. Reset, Exit, Options, Online Help, About and the help button are always enabled.
void SetMenuState(qint16 save, qint16 print, qint16 cut, qint16 copy, qint16 paste, qint16 clearAll, qint16 del);
// Toolbar button by 1-based index (separators count), or null.
QAction* ToolbarButton(int index);
// Empties and fills a list and leaves it without a selected position, so no handler runs.
void FillList(QComboBox* list, const QStringList& items);
// Help page `page` for the program folder and the system country (the start page by default).
QString HelpPagePath(const QString& appFolder, const QString& uiCountry,
                     const QString& page = QStringLiteral("index.html"));
// Shows help page `page` ("index.html", "index2.html", ...) of the program folder in the
// user's language. A page that is missing, or no program to show it, is told over `parent`.
void ShowHelpPage(QWidget* parent, const QString& page);
// How Online Help shows a page: opens the file `page` in a web browser and calls `failed`,
// at once or later, when no program could show it.
using HelpPageOpener = std::function<void(const QString& page, const std::function<void()>& failed)>;
// Replaces the opener (tests need no browser); an empty one restores the desktop's.
void SetHelpPageOpener(HelpPageOpener opener);
// The toolbar picture of command `key` ("save", "print", "cut", "copy", "paste", "help"),
// drawn in one style on a 24-pixel grid; other keys give an empty picture.
QIcon ToolIcon(const QString& key);
