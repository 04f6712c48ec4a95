/*
 * Turns the focus and mouse events of the result grids and the preview pictures into calls to the
 * handlers at the end of the file. Those handlers set ActiveGrid or ActivePicture, set the model's
 * CopySource (0 from a grid, 1 from a picture) and switch the Edit commands with SetMenuState.
 * IsTargetChange filters out focus changes that only open a menu or move to another application. A
 * right button release pops up the main form's Edit menu at the pointer. Both filters return
 * false, so every widget still handles its own events.
 */
#include "EditTargets.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameCommands.h"
#include "MainForm.h"
#include "modCASE.h"
#include "modelstate.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

namespace {

// SetMenuState takes 0 or 1 as its last argument, so the bool from HasSeveralCases is mapped to
// those two values.
qint16 SeveralCases() { return HasSeveralCases() ? 1 : 0; }

void PopUpEditMenu(const QPoint& globalPos)
{
    // Nothing pops up when there is no main window or it has no Edit menu.
    if (MainForm* form = MainWindow(); form != nullptr && form->mnuEdit() != nullptr)
        form->mnuEdit()->popup(globalPos);
}

// A focus change that only opens a menu (a pop-up one or the menu bar's, by the mouse or by
// its access key), or moves to another application, is no change of the Edit target: the
// target stays while its menu is open.
bool IsTargetChange(const QEvent* event)
{
    // This cast is valid only for FocusIn and FocusOut events, which are the only types the
    // filters pass here.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return !IsMenuFocusReason(reason) && reason != Qt::ActiveWindowFocusReason;
}

class GridTargetFilter : public QObject {
public:
    // The filter is a child of the grid and is deleted with it. m_grid is kept because one filter
    // also watches the viewport and the header viewports, so `watched` is not always the grid.
    explicit GridTargetFilter(QAbstractItemView* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // Focus counts only on the view itself. A mouse release counts on any watched object, so a
        // click on a heading also makes the grid the target.
        case QEvent::FocusIn:
            if (watched == m_grid && IsTargetChange(event))
                ResultGrid_GotFocus(m_grid);
            break;
        case QEvent::FocusOut:
            if (watched == m_grid && IsTargetChange(event))
                ResultGrid_LostFocus();
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            ResultGrid_MouseUp(m_grid, mouse->button(), mouse->globalPosition().toPoint());
            break;
        }
        default:
            break;
        }
        // Returning false lets the widget go on handling the event.
        return false;
    }

private:
    QAbstractItemView* m_grid;
};

class PictureTargetFilter : public QObject {
public:
    // m_index is the picture's position in the picG array, passed on to picG_MouseUp.
    PictureTargetFilter(QWidget* picture, int index) : QObject(picture), m_index(index) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Pictures handle no FocusIn: a picture becomes the target only when a mouse button is
        // released over it.
        if (event->type() == QEvent::FocusOut && IsTargetChange(event)) {
            picG_LostFocus();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            picG_MouseUp(m_index, mouse->button(), mouse->globalPosition().toPoint());
        }
        return false;
    }

private:
    int m_index;
};

}  // namespace

void InstallResultGridEditTarget(QAbstractItemView* grid)
{
    if (grid == nullptr)
        return;
    auto* filter = new GridTargetFilter(grid);
    grid->installEventFilter(filter);
    // Clicks on the cells arrive at the viewport, not at the view, so the filter watches both.
    grid->viewport()->installEventFilter(filter);
    // Only a table view has headings to watch; other item views get the view and viewport filters
    // only.
    if (auto* table = qobject_cast<QTableView*>(grid)) {
        table->horizontalHeader()->viewport()->installEventFilter(filter);
        table->verticalHeader()->viewport()->installEventFilter(filter);
    }
}

void InstallPictureEditTarget(QWidget* picture, int index)
{
    if (picture == nullptr)
        return;
    // With click focus, a click gives the picture the focus, so a later FocusOut can switch the
    // Edit commands back.
    picture->setFocusPolicy(Qt::ClickFocus);
    picture->installEventFilter(new PictureTargetFilter(picture, index));
}

void ResultGrid_GotFocus(QAbstractItemView* grid)
{
    Windows().ActiveGrid = grid;
    // The grid is what Copy takes from now on, whether it was clicked or reached by the keyboard.
    Model().CopySource = 0;
    // The fourth flag is 1 while a grid or picture is the target; the two LostFocus handlers pass
    // 0 there.
    SetMenuState(1, 1, 0, 1, 0, 0, 0);
}

void ResultGrid_LostFocus() { SetMenuState(1, 1, 0, 0, 0, 0, SeveralCases()); }

void ResultGrid_MouseUp(QAbstractItemView* grid, Qt::MouseButton button, const QPoint& globalPos)
{
    Model().CopySource = 0;
    SetMenuState(1, 1, 0, 1, 0, 0, SeveralCases());
    // The grid is set here as well because a click on a grid that already has the focus raises no
    // FocusIn.
    Windows().ActiveGrid = grid;
    if (button == Qt::RightButton)
        PopUpEditMenu(globalPos);
}

void picG_LostFocus() { SetMenuState(1, 1, 0, 0, 0, 0, SeveralCases()); }

void picG_MouseUp(int index, Qt::MouseButton button, const QPoint& globalPos)
{
    Model().CopySource = 1;
    SetMenuState(1, 1, 0, 1, 0, 0, SeveralCases());
    if (MainWindow() != nullptr)
        Windows().ActivePicture = MainControl(MainForm::ElementName(QStringLiteral("picG"), index));
    if (button == Qt::RightButton)
        PopUpEditMenu(globalPos);
}
