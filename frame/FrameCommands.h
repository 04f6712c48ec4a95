// The main window's commands as every pane switches them: the menu items and toolbar buttons
// by situation, the five window buttons, the toolbar pictures and the help pages.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QAction;
class QIcon;
class QWidget;

// Enables or disables the five window buttons together.
void EnableMainButtons(bool enabled);

// Switches the menu items and toolbar buttons by situation; each flag enables its items when
// not 0. Reset, Exit, Options, Online Help, About and the help button are always enabled.
void SetMenuState(qint16 save, qint16 print, qint16 cut, qint16 copy, qint16 paste, qint16 clearAll, qint16 del);
// Toolbar button by 1-based index (separators count), or null.
QAction* ToolbarButton(int index);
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
