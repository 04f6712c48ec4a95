// The main window: case tabs, the step-0 pane, the parameter pane and the result and data pane.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;

class frmSPACE : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSPACE(QWidget* parent = nullptr);
    ~frmSPACE() override;

    // Form-level state, read and written by the window's handlers and the routines they call.
    qint16 CaseShown = 0;          // 1 once the current case's controls are filled
    qint16 SelectedTabIndex = 0;   // 1-based index of the selected case tab
    qint16 PkFitCurveShown = 0;
    qint16 LogPlot = 0;
    qint16 CellKeyCount = 0;
    QString ThicknessFrameCaption[2];
    QString ConditionCaption[2];
    QString DermalDistanceCaption[2];

    void Form_Load();
    void cmdExit_Click();
    void FileExit_Click();

    // A control of the window by its name ("sstP", "txt4P(3)"), or null.
    QWidget* Control(const QString& name) const { return m_controls.value(name, nullptr); }
    template <class T> T* Control(const QString& name) const { return qobject_cast<T*>(Control(name)); }
    // The elements of a control array in index order, from (0) up to the first missing index.
    template <class T> QList<T*> ControlArray(const QString& base) const
    {
        QList<T*> elements;
        for (int i = 0;; ++i) {
            T* element = Control<T>(ElementName(base, i));
            if (element == nullptr)
                return elements;
            elements.append(element);
        }
    }
    // The name of element i of a control array: "txt4P" and 3 give "txt4P(3)".
    static QString ElementName(const QString& base, int index);
    // Enters a designed control into the name table under its objectName.
    void RegisterControl(QWidget* control);

    // Menu and toolbar commands.
    void FileSave_Click();
    void FilePrint_Click();
    void FileInit_Click();
    void EditCut_Click();
    void EditCopy_Click();
    void EditPaste_Click();
    void EditClear_Click();
    void ToolsDelete_Click();
    void ToolsOptions_Click();
    void HelpHelp_Click();
    void HelpVer_Click();
    // Runs the menu command of the toolbar button with this key; other keys do nothing.
    void tlbMenu_ButtonClick(const QString& key);

    // Step-0 option handlers that the data-type display raises by selecting an option.
    void optM10_Click(int index);
    void optM12_Click(int index);

    QMenu* mnuEdit() const { return m_mnuEdit; }
    QToolBar* tlbMenu() const { return m_tlbMenu; }
    QAction* MenuItem(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;  // runs Form_Resize
    void closeEvent(QCloseEvent* event) override;    // runs Form_Unload

private:
    void Form_Resize();
    void Form_Unload();
    // Lays the window out once after a burst of resize events.
    void ScheduleLayout();

    // The designed window: every control at its designed place (the set-up routines then
    // bring them into their working state).
    void DesignWindow();
    void DesignMenus();
    void DesignStep0Pane();
    void DesignParameterPages();
    void DesignResultPages();
    void DesignDataPages();

    QHash<QString, QWidget*> m_controls;
    QHash<QString, QAction*> m_menuItems;
    QMenu* m_mnuEdit = nullptr;
    QToolBar* m_tlbMenu = nullptr;
    QTimer* m_layoutTimer = nullptr;
};

// The one main window instance, or null before it loads and after it unloads.
frmSPACE* MainWindow();
