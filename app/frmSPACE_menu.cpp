// The menu bar, the toolbar and the commands behind them that are not cases or steps.
#include "ControlUtils.h"
#include "FrameCommands.h"
#include "FrameHooks.h"
#include "GridClipboard.h"
#include "frmOPTN.h"
#include "frmPRINT.h"
#include "frmSPACE.h"
#include "frmVINFO.h"
#include "modelstate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {

// One entry of a menu: the object name that handlers and m_menuItems key on, the caption with its
// & mnemonic, and the shortcut, which separators leave empty.
struct MenuItemDesign {
    const char* name;
    const char* caption;  // "-" for a separator line
    QKeySequence shortcut;
};

struct MenuDesign {
    const char* name;
    const char* caption;
    std::vector<MenuItemDesign> items;
};

// The table is built once, on the first call, and returned by reference; DesignMenus walks it in
// order, so menus and items appear on screen in the order written here, and the handler names in
// DesignMenus must match the item names here.
const std::vector<MenuDesign>& MenuBarDesign()
{
    static const std::vector<MenuDesign> menus = {
        {"mnuFile",
         "&File",
         {{"FileSave", "&Save As...", QKeySequence(Qt::CTRL | Qt::Key_S)},
          {"FileLine", "-", {}},
          {"FilePrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)},
          {"FileLine2", "-", {}},
          {"FileInit", "&Reset", {}},
          {"FileLine3", "-", {}},
          {"FileExit", "E&xit PERM-SIM", {}}}},
        {"mnuEdit",
         "&Edit",
         {{"EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
          {"EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
          {"EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
          {"EditLine", "-", {}},
          {"EditClear", "Clear &All", {}}}},
        {"mnuTools",
         "&Tools",
         {{"ToolsDelete", "&Delete Selected Data", {}}, {"ToolsLine", "-", {}}, {"ToolsOptions", "&Options...", {}}}},
        {"mnuHelp",
         "&Help",
         {{"HelpHelp", "Online &Help...", {}}, {"HelpLine", "-", {}}, {"HelpVer", "&About PERM-SIM...", {}}}},
    };
    return menus;
}

// The toolbar buttons by 1-based index; an empty key is a separator.
struct ToolButtonDesign {
    // The key is stored as the action's data and is what tlbMenu_ButtonClick dispatches on.
    const char* key;
    const char* text;
};
// Separators count in the index, so the ten entries give Save index 2, Print 4, Cut 6, Copy 7,
// Paste 8 and Help 10 once DesignMenus adds one.
const ToolButtonDesign kToolButtons[] = {{"", ""}, {"save", "Save"}, {"", ""},         {"print", "Print"},
                                         {"", ""}, {"cut", "Cut"},   {"copy", "Copy"}, {"paste", "Paste"},
                                         {"", ""}, {"help", "Help"}};

// qobject_cast yields null when no grid is active or the active one is not an item view; the edit
// commands receive that null unchanged.
QAbstractItemView* ActiveGridWidget() { return qobject_cast<QAbstractItemView*>(Windows().ActiveGrid.data()); }

}  // namespace

void frmSPACE::DesignMenus()
{
    for (const MenuDesign& menuDesign : MenuBarDesign()) {
        QMenu* menu = menuBar()->addMenu(menuDesign.caption);
        menu->setObjectName(menuDesign.name);
        // The Edit menu is found by its name rather than its position in the table.
        if (QString(menuDesign.name) == "mnuEdit")
            m_mnuEdit = menu;
        for (const MenuItemDesign& item : menuDesign.items) {
            // Separators are named, given an empty shortcut and entered in m_menuItems like any
            // other item, so every name in the design maps to an action.
            QAction* action = QString(item.caption) == "-" ? menu->addSeparator() : menu->addAction(item.caption);
            action->setObjectName(item.name);
            action->setShortcut(item.shortcut);
            m_menuItems.insert(item.name, action);
        }
    }
    // Separators have no entry here and so never get a handler.
    const std::pair<const char*, void (frmSPACE::*)()> handlers[] = {
        {"FileSave", &frmSPACE::FileSave_Click},       {"FilePrint", &frmSPACE::FilePrint_Click},
        {"FileInit", &frmSPACE::FileInit_Click},       {"FileExit", &frmSPACE::FileExit_Click},
        {"EditCut", &frmSPACE::EditCut_Click},         {"EditCopy", &frmSPACE::EditCopy_Click},
        {"EditPaste", &frmSPACE::EditPaste_Click},     {"EditClear", &frmSPACE::EditClear_Click},
        {"ToolsDelete", &frmSPACE::ToolsDelete_Click}, {"ToolsOptions", &frmSPACE::ToolsOptions_Click},
        {"HelpHelp", &frmSPACE::HelpHelp_Click},       {"HelpVer", &frmSPACE::HelpVer_Click},
    };
    // A name missing from m_menuItems gives a null sender, and Qt then makes no connection, so
    // that item would do nothing.
    for (const auto& [name, handler] : handlers)
        connect(m_menuItems.value(name), &QAction::triggered, this, handler);

    // The toolbar is a child of the central widget rather than a window toolbar, so it is laid out
    // inside the central area.
    m_tlbMenu = new QToolBar(centralWidget());
    m_tlbMenu->setObjectName("tlbMenu");
    m_tlbMenu->setIconSize(QSize(24, 24));
    m_tlbMenu->setMovable(false);
    m_tlbMenu->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < int(std::size(kToolButtons)); ++i) {
        const QString key = kToolButtons[i].key;
        QAction* action = key.isEmpty() ? m_tlbMenu->addSeparator()
                                        : m_tlbMenu->addAction(ToolIcon(key), kToolButtons[i].text);
        action->setObjectName(ElementName("tlbMenu", i + 1));
        // Separators get an empty key, matching no branch of tlbMenu_ButtonClick.
        action->setData(key);
        if (!key.isEmpty())
            action->setToolTip(kToolButtons[i].text);
    }
    // One connection serves every button: the bar reports whichever action fired, and its stored
    // key chooses the command.
    connect(m_tlbMenu, &QToolBar::actionTriggered, this,
            [this](QAction* action) { tlbMenu_ButtonClick(action->data().toString()); });

    // The two window buttons that repeat menu items.
    connect(Control<QPushButton>("cmdReset"), &QPushButton::clicked, this, &frmSPACE::FileInit_Click);
    // Reset shares the File menu's handler, but Exit has its own rather than FileExit_Click.
    connect(Control<QPushButton>("cmdExit"), &QPushButton::clicked, this, &frmSPACE::cmdExit_Click);
}

// An unset hook makes the command do nothing, as in FileInit_Click and ToolsDelete_Click.
void frmSPACE::FileSave_Click()
{
    if (Hooks().FileSave)
        Hooks().FileSave();
}

void frmSPACE::FilePrint_Click() { OpenPrintDialog(this, 0); }

void frmSPACE::FileInit_Click()
{
    if (Hooks().FileInit)
        Hooks().FileInit();
}

void frmSPACE::EditCut_Click() { CutGridSelection(ActiveGridWidget()); }

void frmSPACE::EditCopy_Click()
{
    // Copy is the only edit command that also passes the active picture, and the model's
    // CopySource goes with it.
    CopySelection(Model().CopySource, ActiveGridWidget(), qobject_cast<QWidget*>(Windows().ActivePicture.data()));
}

void frmSPACE::EditPaste_Click() { PasteIntoGrid(ActiveGridWidget()); }

void frmSPACE::EditClear_Click() { ClearGridBody(ActiveGridWidget()); }

void frmSPACE::ToolsDelete_Click()
{
    if (Hooks().ToolsDelete)
        Hooks().ToolsDelete();
}

void frmSPACE::ToolsOptions_Click() { ShowForm(this, frmOPTN::Instance()); }

void frmSPACE::HelpHelp_Click() { ShowHelpPage(this, QStringLiteral("index.html")); }

void frmSPACE::HelpVer_Click() { ShowForm(this, frmVINFO::Instance()); }

// The keys are those in kToolButtons; an empty or unknown key falls through every branch and does
// nothing.
void frmSPACE::tlbMenu_ButtonClick(const QString& key)
{
    if (key == "save")
        FileSave_Click();
    else if (key == "print")
        FilePrint_Click();
    else if (key == "cut")
        EditCut_Click();
    else if (key == "copy")
        EditCopy_Click();
    else if (key == "paste")
        EditPaste_Click();
    else if (key == "help")
        HelpHelp_Click();
}
