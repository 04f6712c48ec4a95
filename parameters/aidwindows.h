// What the parameter aids (calculators and reference browsers) share: their window frame and
// place, the page controls of the main window they write, and the closing of every open aid
// when the case they belong to is left.
#pragma once

#include "unitconversion.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;

// @brief A parameter aid: a fixed, modeless dialog of the main window that acts on the case
// that was current when it opened. Closing it in any way (its buttons, the close box,
// Escape, CloseParameterAids) runs Form_Unload once, and the window deletes itself.
class AidWindow : public QDialog {
    Q_OBJECT
public:
    explicit AidWindow(const QString& name, QWidget* parent);
    void reject() override;  // Escape closes the window like its close box

protected:
    void closeEvent(QCloseEvent* event) override;
    // What the window does when it closes; the default brings the main window to the front.
    virtual void Form_Unload();
    // Places the window 500 twips right of and below the main window's top-left corner with
    // its designed client size, or larger where this system's font needs it.
    void PlaceBesideMainWindow(int widthTwips, int heightTwips);

private:
    bool m_unloaded = false;
};

// The open aids in the order they opened; an aid leaves the list when it unloads.
QList<AidWindow*> OpenAidWindows();
// The owner of new aid windows: the main window.
QWidget* AidParent();

// The open aid of class T, or null.
template <class T> T* OpenAid()
{
    for (AidWindow* aid : OpenAidWindows()) {
        if (T* open = qobject_cast<T*>(aid))
            return open;
    }
    return nullptr;
}

// The aid of class T: the open one, else a new one, loaded on creation. An aid exists once.
template <class T> T* AidInstance()
{
    if (T* open = OpenAid<T>())
        return open;
    return new T(AidParent());
}

// Closes every open parameter aid without applying anything. The frame calls it before the
// case changes (switch, new, delete, open) and when the case leaves the parameter step.
void CloseParameterAids();
// True while one of the four reference-data browsers is open.
bool ReferenceBrowserOpen();

// The control `name` of the main window, or null.
QLineEdit* PageBox(const QString& name);
QComboBox* PageList(const QString& name);
// Writes an aid's values into the pages together with their units (PutAidValues): the case
// takes them at once, the unit lists show their units and the boxes their values in
// "0.00000E+00", each box's change handler (page validation) running as for typed input.
// False, with `refusal` naming the box, when a box the aid leaves alone cannot be
// re-expressed in its list's new unit; then nothing changes.
bool WriteAidValues(const AidValues& values, QString& refusal);
// WriteAidValues for aid window `aid`, which tells a refusal in a "PERM-SIM" message over
// itself. False when refused.
bool HandAidValues(QWidget* aid, const AidValues& values);
// Writes `value` into a page box whose unit the aid leaves as it is.
void WritePageValue(const QString& boxName, double value);

// The text of `value` for an input box: the general text form with the program's separator.
QString InputText(double value);
// The text of `value` in "0.00000E+00" with the program's separator.
QString ExponentText(double value);

// Tells `text` in a "PERM-SIM" warning box over `parent`.
void ShowAidMessage(QWidget* parent, const QString& text);
