/*
 * Provides the shared base of the graph format dialogs and the helpers that build and fill their
 * controls. FormatDialog fixes at construction the graph kind it serves, taken from the model's
 * current graph, and uses it to find that graph's window and page view. Its font and colour steps
 * run a chooser, then bring the dialog back to the front. A spin control drives a sunken label
 * that shows its value; the Show functions set controls with signals blocked, so only user input
 * reaches the callbacks. Style lists hold one drawn icon per style numbered from 1, and index
 * style minus one.
 */
#include "FormatDialog.h"

#include "ControlUtils.h"
#include "FrameWidgets.h"
#include "ItemFontDialog.h"
#include "MainForm.h"
#include "colorcode.h"
#include "frmGSAXS.h"
#include "frmGSLEG.h"
#include "frmGSPLT.h"
#include "frmGSTTL.h"
#include "graphpageview.h"
#include "itemlines.h"
#include "modelstate.h"
#include "paintercanvas.h"
#include "primitives.h"
#include "typeface.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr qint32 kBlack = 0;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr QSize kStyleIconSize(48, 16);

// A picture of one style for a style list.
QIcon StyleIcon(StylePictures pictures, int style)
{
    QImage image = MakePictureImage(kStyleIconSize);
    {
        // The canvas lives in its own block so its painting has ended before the image becomes the
        // icon.
        PainterCanvas canvas(image);
        const double w = kStyleIconSize.width();
        const double h = kStyleIconSize.height();
        GraphItem item;
        item.LineWidth = 1;
        item.LineColor = kBlack;
        switch (pictures) {
        case StylePictures::LineStyles:
            item.LineStyle = qint16(style);
            DrawItemLine(canvas, 2, h / 2, w - 2, h / 2, item);
            break;
        case StylePictures::Markers:
            item.MarkerStyle = qint16(style);
            item.MarkerSize = 5;
            item.MarkerForeColor = kBlack;
            item.MarkerBackColor = kWhite;
            DrawMarker(canvas, w / 2, h / 2, item);
            break;
        case StylePictures::BarStyles: {
            // With the 16-pixel height, style 1 runs from 2 to 14, style 2 from 2 to 8 and style 3
            // from 8 to 14.
            const double top = style == 3 ? h / 2 : 2;
            const double bottom = style == 2 ? h / 2 : h - 2;
            DrawItemLine(canvas, w / 2, top, w / 2, bottom, item);
            DrawCircleMarker(canvas, w / 2, h / 2, 3, kBlack, kWhite, kFillSolid);
            break;
        }
        case StylePictures::BarMarkers:
            DrawItemLine(canvas, w / 2, 2, w / 2, h - 2, item);
            // Style 1 adds 8-pixel caps at both ends of the bar; style 2 leaves it plain.
            if (style == 1) {
                DrawItemLine(canvas, w / 2 - 4, 2, w / 2 + 4, 2, item);
                DrawItemLine(canvas, w / 2 - 4, h - 2, w / 2 + 4, h - 2, item);
            }
            break;
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// FillStyleList makes styles 1 to this count; the 0 for any other value gives an empty list.
int StyleCount(StylePictures pictures)
{
    switch (pictures) {
    case StylePictures::LineStyles:
    case StylePictures::Markers:
        return 5;
    case StylePictures::BarStyles:
        return 3;
    case StylePictures::BarMarkers:
        return 2;
    }
    return 0;
}

}  // namespace

// Clamping keeps m_kind a valid index into the graph windows and page views, even when
// CurrentGraph lies outside the graph kinds.
FormatDialog::FormatDialog(const QString& name, const QString& commonDialog, QWidget* parent)
    : GraphDialog(name, parent), m_kind(std::clamp<int>(Model().CurrentGraph, 0, kGraphKindCount - 1)),
      m_commonDialog(commonDialog)
{
}

void FormatDialog::Form_Unload()
{
    // The guarded pointer is null once that graph window is gone, and the main window comes
    // forward instead.
    QWidget* window = qobject_cast<QWidget*>(Windows().GraphWindow[std::size_t(m_kind)].data());
    BringFormToFront(window != nullptr ? window : MainWindow());
}

bool FormatDialog::FontStep(GraphItem& item)
{
    const bool chosen = ChooseItemFont(this, m_commonDialog, item);
    // The dialog is brought forward after the chooser closes, whether or not anything was chosen.
    BringFormToFront(this);
    return chosen;
}

bool FormatDialog::ColorStep(qint32& color)
{
    const bool chosen = ChooseItemColor(this, m_commonDialog, color);
    BringFormToFront(this);
    return chosen;
}

GraphPageView* FormatDialog::View() const { return GraphPageOf(m_kind); }

void OpenFormatDialog(QWidget* opener, int item)
{
    switch (item) {
    case 0:
        ShowForm(opener, GraphDialogInstance<frmGSAXS>());
        break;
    case 1:
        ShowForm(opener, GraphDialogInstance<frmGSLEG>());
        break;
    case 2:
        ShowForm(opener, GraphDialogInstance<frmGSPLT>());
        break;
    case 3:
        ShowForm(opener, GraphDialogInstance<frmGSTTL>());
        break;
    // Any item other than 0 to 3 opens nothing.
    default:
        break;
    }
}

SpinLabel MakeSpinLabel(const QString& labelName, const QString& spinName, int minimum, int maximum,
                        const std::function<void(int)>& stepped)
{
    SpinLabel spin;
    spin.Label = NamedControl(new QLabel, labelName);
    spin.Label->setFrameShape(QFrame::Panel);
    spin.Label->setFrameShadow(QFrame::Sunken);
    spin.Label->setMinimumWidth(TwipsToPixels(450));
    ResetLabel(spin.Label, Qt::AlignRight | Qt::AlignVCenter);
    spin.Spin = NamedControl(new UpDown, spinName);
    spin.Spin->setFixedSize(TwipsToPixels(255), TwipsToPixels(330));
    spin.Spin->setMinimum(minimum);
    spin.Spin->setMaximum(maximum);
    QLabel* label = spin.Label;
    // The lambda holds the label pointer and its own copy of `stepped`; the label always shows the
    // spin's new value before the callback runs.
    QObject::connect(spin.Spin, &UpDown::valueChanged, label, [label, stepped](int value) {
        label->setText(QString::number(value));
        if (stepped)
            stepped(value);
    });
    return spin;
}

void ShowSpinNumber(const SpinLabel& spin, int number)
{
    spin.Label->setText(QString::number(number));
    // With the spin's signals blocked, its value changes without calling `stepped`, so the label
    // is set directly above.
    const QSignalBlocker quiet(spin.Spin);
    spin.Spin->setValue(number);
}

PictureBox* MakeSamplePicture(const QString& name, int width, int height)
{
    auto* picture = NamedControl(new PictureBox, name);
    picture->setFixedSize(width, height);
    return picture;
}

void DrawSample(PictureBox* picture, const std::function<void(Canvas&)>& draw)
{
    const QRect inside = picture->contentsRect();
    // Sizing by the contents rect and the device pixel ratio keeps the frame clear and the sample
    // sharp on high-density screens.
    QImage image = MakePictureImage(inside.size(), picture->devicePixelRatioF());
    {
        PainterCanvas canvas(image);
        // Clearing first keeps nothing of an earlier sample under the new drawing.
        canvas.Clear();
        draw(canvas);
    }
    picture->SetPicture(image);
}

void ShowItemFont(QWidget* control, const GraphItem& item)
{
    control->setFont(ItemFont(item));
    QPalette palette = control->palette();
    const QColor color = ColorFromCode(item.FontColor);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    control->setPalette(palette);
}

void FillStyleList(QComboBox* list, StylePictures pictures)
{
    // Blocked signals keep clearing and refilling from reaching the list's change handlers.
    const QSignalBlocker quiet(list);
    list->clear();
    list->setIconSize(kStyleIconSize);
    for (int style = 1; style <= StyleCount(pictures); ++style)
        list->addItem(StyleIcon(pictures, style), QString(), QVariant(style));
}

void ShowStyle(QComboBox* list, int style)
{
    const QSignalBlocker quiet(list);
    // Style 3 selects index 2; style 0, or one past the list's count, selects nothing (-1).
    list->setCurrentIndex(style >= 1 && style <= list->count() ? style - 1 : -1);
}
