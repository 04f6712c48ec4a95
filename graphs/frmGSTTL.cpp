/*
 * A tabbed dialog that edits the title, the X and Y axis captions and up to three layer captions
 * of the graph kind given by Kind(). Form_Load copies the model's items into the four working
 * copies and shows them. The font buttons change only those copies. On OK, StoreTexts moves the
 * typed text into the copies, which then replace the model's items, and the graph view is redrawn.
 */
#include "frmGSTTL.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "MainForm.h"
#include "formatrecords.h"
#include "graphpageview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Designed outer size, passed to FixDesignedSize in Form_Load.
constexpr int kWidthTwips = 8400;
constexpr int kHeightTwips = 4920;
// Index of the Z-Axis tab and also of its font button; tab index and button index must stay equal
// for sstTL_Click and cmdFont_Click.
constexpr int kLayerTab = 3;

QPushButton* FontButton(int index)
{
    return NamedControl(new QPushButton(QStringLiteral("&Font...")), IndexedName("cmdFont", index));
}

// A tab page holding `field` and its font button below it on the right.
QWidget* TextPage(QWidget* field, QPushButton* font)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(font);
    layout->addLayout(buttons);
    return page;
}

}  // namespace

// The font is applied before the text; index selects one entry of item.Text and must not be
// negative.
void ShowItemText(QLineEdit* box, const GraphItem& item, int index)
{
    ShowItemFont(box, item);
    box->setText(item.Text[std::size_t(index)]);
}

void ShowItemText(QPlainTextEdit* box, const GraphItem& item, int index)
{
    ShowItemFont(box, item);
    box->setPlainText(item.Text[std::size_t(index)]);
}

// Builds the controls and connects them before Form_Load fills them, so the first tab switch
// already has its handler.
frmGSTTL::frmGSTTL(QWidget* parent) : FormatDialog(QStringLiteral("frmGSTTL"), QStringLiteral("dlgT"), parent)
{
    setWindowTitle(QStringLiteral("Graph: Title and Label Settings"));
    sstTL = NamedControl(new QTabWidget, QStringLiteral("sstTL"));
    txtT = NamedControl(new QPlainTextEdit, QStringLiteral("txtT"));
    txtT->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtT->setTabChangesFocus(true);
    txtX = NamedControl(new QLineEdit, QStringLiteral("txtX"));
    txtY = NamedControl(new QLineEdit, QStringLiteral("txtY"));
    // One font button per tab, in tab order: button i belongs to tab i.
    for (int i = 0; i < 4; ++i)
        cmdFont[std::size_t(i)] = FontButton(i);

    sstTL->addTab(TextPage(txtT, cmdFont[0]), QStringLiteral("&Title"));
    sstTL->addTab(TextPage(txtX, cmdFont[1]), QStringLiteral("&X-Axis Label"));
    sstTL->addTab(TextPage(txtY, cmdFont[2]), QStringLiteral("&Y-Axis Label"));
    auto* layers = new QWidget;
    auto* layerGrid = new QGridLayout(layers);
    for (int i = 0; i < 3; ++i) {
        txtZ[std::size_t(i)] = NamedControl(new QLineEdit, IndexedName("txtZ", i));
        lblZ[std::size_t(i)] =
            NamedControl(new QLabel(QStringLiteral("Layer #%1:").arg(i + 1)), IndexedName("lblZ", i));
        lblZ[std::size_t(i)]->setBuddy(txtZ[std::size_t(i)]);
        layerGrid->addWidget(lblZ[std::size_t(i)], i, 0);
        layerGrid->addWidget(txtZ[std::size_t(i)], i, 1);
    }
    // The single layer font button sits under the three layer boxes on the same tab.
    layerGrid->addWidget(cmdFont[3], 3, 1, Qt::AlignRight);
    layerGrid->setRowStretch(4, 1);
    sstTL->addTab(layers, QStringLiteral("&Z-Axis Label"));

    // No default button: Enter in the title box begins a new line.
    QVBoxLayout* buttons = MakeCommandButtons(QStringLiteral("&OK"), false, cmdOK, cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sstTL, 1);
    layout->addLayout(buttons);

    for (QLineEdit* box : {txtX, txtY, txtZ[0], txtZ[1], txtZ[2]})
        InstallSelectAllOnFocus(box);
    InstallSelectAllOnFocus(txtT);
    // Switching tabs enables only the font button of the tab now shown.
    connect(sstTL, &QTabWidget::currentChanged, this, [this](int) { sstTL_Click(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdFont[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Form_Load();
}

void frmGSTTL::Form_Load()
{
    const ModelState& m = Model();
    const std::size_t k = std::size_t(Kind());
    TitleCopy = m.GraphTitle[k];
    XLabelCopy = m.GraphXLabel[k];
    YLabelCopy = m.GraphYLabel[k];
    LayerLabelCopy = m.LayerLabel;
    // The captions that the graph of this kind draws.
    const CaptionElements elements = CaptionElementsOf(m, Kind());
    // The chosen elements are kept so that StoreTexts writes each box back into the element it
    // showed.
    XLabelIndex = elements.X;
    YLabelIndex = elements.Y;
    FixDesignedSize(kWidthTwips, kHeightTwips);

    txtT->clear();
    for (QLineEdit* box : {txtX, txtY, txtZ[0], txtZ[1], txtZ[2]})
        ResetTextBox(box, Qt::AlignLeft);
    ShowItemText(txtT, TitleCopy, 0);
    ShowItemText(txtX, XLabelCopy, XLabelIndex);
    ShowItemText(txtY, YLabelCopy, YLabelIndex);

    // The layer tab can only be used for graph kind 2.
    sstTL->setTabEnabled(kLayerTab, Kind() == 2);
    // Each entry maps one layer box to an element of LayerLabelCopy.Text; a negative entry leaves
    // that box disabled.
    m_layerElements = LayerCaptionElements(m.SkinProfileLayout);
    for (std::size_t i = 0; i < txtZ.size(); ++i)
        SetTextBoxEnabled(txtZ[i], m_layerElements[i] >= 0);
    ShowLayerLabels();
    sstTL->setCurrentIndex(0);
    // setCurrentIndex(0) emits no currentChanged when tab 0 is already current, so the buttons are
    // set here directly.
    sstTL_Click();
}

void frmGSTTL::sstTL_Click()
{
    // For example, on tab 3 only cmdFont[3] is enabled.
    for (std::size_t i = 0; i < cmdFont.size(); ++i)
        cmdFont[i]->setEnabled(int(i) == sstTL->currentIndex());
}

void frmGSTTL::StoreLayerLabels()
{
    // With m_layerElements {0, -1, 2}, box 0 goes to Text[0], box 2 to Text[2], and box 1 is
    // skipped.
    for (std::size_t i = 0; i < txtZ.size(); ++i) {
        if (m_layerElements[i] >= 0)
            LayerLabelCopy.Text[std::size_t(m_layerElements[i])] = txtZ[i]->text();
    }
}

void frmGSTTL::ShowLayerLabels()
{
    for (std::size_t i = 0; i < txtZ.size(); ++i) {
        if (m_layerElements[i] >= 0)
            ShowItemText(txtZ[i], LayerLabelCopy, m_layerElements[i]);
        else
            ShowItemFont(txtZ[i], LayerLabelCopy);
    }
}

void frmGSTTL::StoreTexts()
{
    // The title always uses element 0.
    TitleCopy.Text[0] = txtT->toPlainText();
    XLabelCopy.Text[std::size_t(XLabelIndex)] = txtX->text();
    YLabelCopy.Text[std::size_t(YLabelIndex)] = txtY->text();
    StoreLayerLabels();
}

void frmGSTTL::cmdFont_Click(int index)
{
    // A font chosen is the font the box shows its text in; the text is left as it is, with the
    // cursor and selection the user left in it. A font dialog given up changes nothing.
    switch (index) {
    case 0:
        if (FontStep(TitleCopy))
            ShowItemFont(txtT, TitleCopy);
        break;
    case 1:
        if (FontStep(XLabelCopy))
            ShowItemFont(txtX, XLabelCopy);
        break;
    case 2:
        if (FontStep(YLabelCopy))
            ShowItemFont(txtY, YLabelCopy);
        break;
    case kLayerTab:
        if (FontStep(LayerLabelCopy)) {
            // All three layer boxes share LayerLabelCopy's font, including disabled ones.
            for (QLineEdit* box : txtZ)
                ShowItemFont(box, LayerLabelCopy);
        }
        break;
    default:
        break;
    }
}

void frmGSTTL::cmdOK_Click()
{
    // Must come first: the copies hold no typed text until StoreTexts runs.
    StoreTexts();
    ModelState& m = Model();
    const std::size_t k = std::size_t(Kind());
    m.GraphTitle[k] = TitleCopy;
    m.GraphXLabel[k] = XLabelCopy;
    m.GraphYLabel[k] = YLabelCopy;
    m.LayerLabel = LayerLabelCopy;
    // With no graph view, the model is still updated and only the redraw is skipped.
    if (GraphPageView* view = View()) {
        view->RedrawTitle();
        view->RedrawPlot();
    }
    close();
}
