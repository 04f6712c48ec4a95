// The frame that the print dialog and the graph format dialogs share: a fixed, modeless dialog
// that exists once, deletes itself when it closes and runs its unload once, whichever way it is
// closed (its buttons, the close box, Escape).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QPushButton;
class QVBoxLayout;

/// @brief A fixed dialog of the graph subsystem; see the file comment.
class GraphDialog : public QDialog {
    Q_OBJECT
public:
    GraphDialog(const QString& name, QWidget* parent);
    void reject() override;  // Escape closes the dialog like its close box
    /// True once the dialog has closed (it is deleted soon after).
    bool Unloaded() const { return m_unloaded; }

protected:
    void closeEvent(QCloseEvent* event) override;
    /// What the dialog does when it closes, once.
    virtual void Form_Unload() = 0;
    /// Fixes the dialog's outer size at the designed size in twips, or larger where this
    /// system's font needs it.
    void FixDesignedSize(int widthTwips, int heightTwips);
    /// Makes `ok` ("cmdOK", captioned `okCaption`, the default button when `okIsDefault`) and
    /// `cancel` ("cmdCancel", "&Cancel", closes the dialog), one above the other with room
    /// below, and returns their column.
    QVBoxLayout* MakeCommandButtons(const QString& okCaption, bool okIsDefault, QPushButton*& ok, QPushButton*& cancel);

private:
    bool m_unloaded = false;
};

/// The window that owns the graph dialogs: the main window (null before it loads).
QWidget* GraphDialogOwner();

/// Where the dialog of class T is kept while it exists.
template <class T> QPointer<T>& GraphDialogSlot()
{
    static QPointer<T> slot;
    return slot;
}

/// The open dialog of class T, or null.
template <class T> T* OpenGraphDialog()
{
    T* open = GraphDialogSlot<T>();
    return open != nullptr && !open->Unloaded() ? open : nullptr;
}

/// The one dialog of class T: the open one, else a new one, loaded as it is made.
template <class T> T* GraphDialogInstance()
{
    if (T* open = OpenGraphDialog<T>())
        return open;
    T* made = new T(GraphDialogOwner());
    GraphDialogSlot<T>() = made;
    return made;
}

/// The name of element `index` of the control array `base`: "base(index)".
QString IndexedName(const char* base, int index);

/// Gives `control` the object name `name` and returns it.
template <class T> T* NamedControl(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}
