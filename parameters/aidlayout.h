// Building blocks of the aid windows' layouts: named controls, caption-and-box rows, and the
// bordered result labels with dark blue text.
#pragma once

#include <QLabel>
#include <QString>

#include <functional>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// A numeric input box: right-aligned, keys filtered for a real number, whole text selected on
// focus, at least `widthTwips` wide. A text that is no number is refused when the box is left,
// naming the box by `caption`, by default by the caption of the row it is added to (AddRow).
QLineEdit* NewInputBox(const QString& name, int widthTwips, std::function<QString()> caption = {});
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

// Adds a caption in column 0 and `field` in column 1 of the next row of `grid`; the caption
// names the field (its buddy).
void AddRow(QGridLayout* grid, QLabel* caption, QWidget* field);

// @brief "lblWanted", the line under an aid's boxes that says in dark red what its greyed
// buttons wait for and which boxes hold what they cannot take (AidWantsText). It keeps room
// for a fixed number of lines across the dialog, also while hidden, so that nothing moves when
// it shows and the dialog's size is known when it opens; a text that needs more lines ends in
// "..." and shows whole in the line's tool tip.
class WantedLine : public QLabel {
public:
    explicit WantedLine(int lines);
    // Shows `text`, or hides the line when `text` is empty.
    void SetWanted(const QString& text);
    // Makes room for the lines `text` takes at the line's present width, where that is more
    // than the line has; true when the room grew. The dialog calls it once its layout has
    // given the line its width.
    bool MakeRoomFor(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The room is fixed: the text is fitted to it, not the room to the text.
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return sizeHint().height(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text as the line's room allows: whole, or its first lines and the rest elided.
    void Fit();
    // The width the label wraps its text in: no frame, so no indent.
    int TextWidth() const;

    int m_lines = 1;
    QString m_wanted;
};
