// The result grids and the preview pictures as targets of the Edit commands: a grid that gets
// the focus or is clicked becomes ActiveGrid, a picture that is clicked ActivePicture, and the
// Edit menu and toolbar are switched to what the target allows (the result grids can only be
// copied). A right click opens the Edit menu at the pointer.
#pragma once

#include <Qt>

class QAbstractItemView;
class QPoint;
class QWidget;

// Watches the focus and the mouse of a result grid (its cells and its headings).
void InstallResultGridEditTarget(QAbstractItemView* grid);
// Watches the focus and the mouse of preview picture picG(index); the picture takes the focus
// when it is clicked.
void InstallPictureEditTarget(QWidget* picture, int index);

// The handlers, as the events call them.
void ResultGrid_GotFocus(QAbstractItemView* grid);
void ResultGrid_LostFocus();
void ResultGrid_MouseUp(QAbstractItemView* grid, Qt::MouseButton button, const QPoint& globalPos);
void picG_LostFocus();
void picG_MouseUp(int index, Qt::MouseButton button, const QPoint& globalPos);
