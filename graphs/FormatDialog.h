// What the four graph format dialogs share: the graph kind they format, taken when they open;
// the font and colour steps; the redrawing of their graph window; bringing that window (or the
// main window) to the front when they close; and the controls they are built from (a number
// label stepped by an up-down button, sample pictures and style lists drawn from records).
#pragma once

#include "GraphDialog.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class GraphPageView;
class PictureBox;
class Canvas;
class QComboBox;
class QLabel;
class UpDown;
struct GraphItem;

/// @brief A graph format dialog of one graph kind; see the file comment.
class FormatDialog : public GraphDialog {
    Q_OBJECT
public:
    /// The graph kind the dialog formats: CurrentGraph when it opened.
    int Kind() const { return m_kind; }

protected:
    /// `commonDialog`: the name of the font and colour dialogs it shows ("dlgT").
    FormatDialog(const QString& name, const QString& commonDialog, QWidget* parent);
    void Form_Unload() override;

    /// The font dialog for `item`; true when a font was chosen. The dialog comes to the front
    /// again afterwards.
    bool FontStep(GraphItem& item);
    /// The colour dialog for `color`; true when a colour was chosen.
    bool ColorStep(qint32& color);
    /// The graph window of the dialog's kind, or null when it is not open.
    GraphPageView* View() const;

private:
    const int m_kind;
    const QString m_commonDialog;
};

/// Opens the format dialog of the graph window's Format menu item `item` for the kind in
/// CurrentGraph: 0 axes, 1 legends and notes, 2 plots, 3 titles; any other item nothing.
void OpenFormatDialog(QWidget* opener, int item);

/// @brief A number shown in a bordered label and stepped by an up-down button beside it.
struct SpinLabel {
    QLabel* Label = nullptr;
    UpDown* Spin = nullptr;
};
/// The label `labelName` (right-aligned) and the button `spinName` stepping it from `minimum` to
/// `maximum`; `stepped` receives the number after each step.
SpinLabel MakeSpinLabel(const QString& labelName, const QString& spinName, int minimum, int maximum,
                        const std::function<void(int)>& stepped);
/// Shows `number` in the label and makes it the button's position, without a step.
void ShowSpinNumber(const SpinLabel& spin, int number);

/// A bordered picture that samples are drawn on, `width` x `height` pixels.
PictureBox* MakeSamplePicture(const QString& name, int width, int height);
/// Draws on `picture` anew: clears it white and lets `draw` draw on a canvas in pixels.
void DrawSample(PictureBox* picture, const std::function<void(Canvas&)>& draw);

/// Sets the font and text colour of a record on `control` (a text box or a label).
void ShowItemFont(QWidget* control, const GraphItem& item);

/// @brief The pictures of an image list: styles drawn from a record.
enum class StylePictures { LineStyles, Markers, BarStyles, BarMarkers };
/// Fills `list` with the pictures of `pictures` (item i + 1 is style i + 1), pictures only.
void FillStyleList(QComboBox* list, StylePictures pictures);
/// Selects item `style` (1-based) of a style list without raising its selection; a style
/// outside the list selects nothing.
void ShowStyle(QComboBox* list, int style);
