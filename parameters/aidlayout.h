// Building blocks of the aid windows' layouts: named controls, caption-and-box rows, and the
// bordered result labels with dark blue text.
#pragma once

#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A numeric input box: right-aligned, keys filtered for a real number, whole text selected on
// focus, at least `widthTwips` wide.
QLineEdit* NewInputBox(const QString& name, int widthTwips);
// A result label: sunken border, right-aligned, dark blue text, at least `widthTwips` wide.
QLabel* NewResultLabel(const QString& name, int widthTwips);
QLabel* NewCaption(const QString& name, const QString& text);
// Breaks a caption wider than `width` pixels into lines of at most that width; it then keeps
// the size that shows its whole text.
void WrapCaption(QLabel* caption, int width);
QPushButton* NewButton(const QString& name, const QString& caption);
QGroupBox* NewFrame(const QString& name, const QString& caption);

// @brief The two command buttons that close a dialog: OK (the default button) and Cancel.
struct CloseButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
// Makes "cmdOK" and "cmdCancel" with the given captions, at least 1215 twips wide.
CloseButtons NewCloseButtons(const QString& okCaption = QStringLiteral("&OK"),
                             const QString& cancelCaption = QStringLiteral("&Cancel"));

// Adds a caption in column 0 and `field` in column 1 of the next row of `grid`.
void AddRow(QGridLayout* grid, QLabel* caption, QWidget* field);
