// The main window as the panes, pages, graphs and analyses see it: its designed controls and
// menu items by name and the form-level state they share. The frame's window derives from it.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

// The logging category of the warning about a name the main window lacks (the tests fail on
// any message of it).
inline constexpr char kControlNameCategory[] = "permsim.controls";

// @brief The name table and shared state of the one main window. Controls are entered by
// their objectName as the window is designed; a lookup of a name the window lacks is a fault
// of the caller and is warned about, once per name.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    ~MainForm() override;

    // Form-level state, read and written by the window's handlers and the routines they call.
    qint16 CaseShown = 0;  // 1 once the current case's controls are filled
    qint16 PkFitCurveShown = 0;
    qint16 LogPlot = 0;
    qint16 CellKeyCount = 0;
    qint16 DistributionDrug = 0;  // drug of the distribution table: 0 A, 1 B, 2 C
    QString ThicknessFrameCaption[2];
    QString ConditionCaption[2];
    QString DermalDistanceCaption[2];

    // A control of the window by its name ("sstP", "txt4P(3)"), or null (and a warning naming
    // it) when the window has none of that name.
    QWidget* Control(const QString& name) const;
    template <class T> T* Control(const QString& name) const { return qobject_cast<T*>(Control(name)); }
    // The elements of a control array in index order, from (0) up to the first missing index.
    template <class T> QList<T*> ControlArray(const QString& base) const
    {
        QList<T*> elements;
        for (int i = 0;; ++i) {
            T* element = qobject_cast<T*>(m_controls.value(ElementName(base, i), nullptr));
            if (element == nullptr)
                return elements;
            elements.append(element);
        }
    }
    // True when the window has a control of that name; asks without a warning.
    bool HasControl(const QString& name) const { return m_controls.contains(name); }
    // The name of element i of a control array: "txt4P" and 3 give "txt4P(3)".
    static QString ElementName(const QString& base, int index);
    // Enters a designed control into the name table under its objectName.
    void RegisterControl(QWidget* control);

    QMenu* mnuEdit() const { return m_mnuEdit; }
    QToolBar* tlbMenu() const { return m_tlbMenu; }
    // A menu item by its name ("FileSave"), or null.
    QAction* MenuItem(const QString& name) const { return m_menuItems.value(name, nullptr); }

protected:
    // The window becomes the one main window until it is destroyed.
    explicit MainForm(QWidget* parent = nullptr);

    // Filled as the window designs its menus and toolbar.
    QHash<QString, QAction*> m_menuItems;
    QMenu* m_mnuEdit = nullptr;
    QToolBar* m_tlbMenu = nullptr;

private:
    QHash<QString, QWidget*> m_controls;
};

// The one main window instance, or null before it loads and after it unloads.
MainForm* MainWindow();

// The control `name` of the main window as a T, or null: without a main window (routines that
// also run without one), for a control of another class, or for a name the window lacks
// (warned about, as MainForm::Control does).
template <class T = QWidget> T* MainControl(const QString& name)
{
    const MainForm* form = MainWindow();
    return form != nullptr ? form->Control<T>(name) : nullptr;
}
