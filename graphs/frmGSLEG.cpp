/*
 * Builds the legend and note settings dialog, where index 0 is the legend and 1 is the note
 * throughout. The constructor lays out two matching group boxes, wires each checkbox and font
 * button through Copy to that index's working copy, and calls Form_Load to fill both copies from
 * the model for the current graph kind. Edits change only LegendCopy and NoteCopy. OK writes them
 * into the model and asks the view to redraw; closing any other way leaves the model as it was.
 */
#include "frmGSLEG.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "graphpageview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's designed size in twips, which Form_Load passes to FixDesignedSize.
constexpr int kWidthTwips = 7320;
constexpr int kHeightTwips = 6000;

}  // namespace

void ShowFontSample(QLabel* label, const GraphItem& item)
{
    ShowItemFont(label, item);
    label->setText(QStringLiteral("Sample"));
}

frmGSLEG::frmGSLEG(QWidget* parent) : FormatDialog(QStringLiteral("frmGSLEG"), QStringLiteral("dlgL"), parent)
{
    setWindowTitle(QStringLiteral("Graph: Legend and Note Settings"));
    const QString frames[2] = {QStringLiteral("Legend Settings"), QStringLiteral("Note Settings")};
    const QString displays[2] = {QStringLiteral("Display Legend"), QStringLiteral("Display Note")};
    const QString styles[2] = {QStringLiteral("Legend Style"), QStringLiteral("Note Style")};
    const QString fonts[2] = {QStringLiteral("&Font..."), QStringLiteral("Fo&nt...")};

    auto* frameColumn = new QVBoxLayout;
    for (std::size_t i = 0; i < 2; ++i) {
        const int index = int(i);
        fraL[i] = NamedControl(new QGroupBox(frames[i]), IndexedName("fraL", index));
        chkL[i] = NamedControl(new QCheckBox(displays[i]), IndexedName("chkL", index));
        auto* style = NamedControl(new QGroupBox(styles[i]), IndexedName("fraL2", index));
        chkL2[i] = NamedControl(new QCheckBox(QStringLiteral("Frame")), IndexedName("chkL2", index));
        lblLF[i] = NamedControl(new QLabel, IndexedName("lblLF", index));
        lblLF[i]->setFrameShape(QFrame::Panel);
        lblLF[i]->setFrameShadow(QFrame::Sunken);
        lblLF[i]->setMinimumHeight(TwipsToPixels(600));
        lblLF[i]->setAutoFillBackground(true);
        lblLF[i]->setBackgroundRole(QPalette::Base);
        cmdFont[i] = NamedControl(new QPushButton(fonts[i]), IndexedName("cmdFont", index));

        auto* styleGrid = new QGridLayout(style);
        styleGrid->addWidget(chkL2[i], 0, 0, 1, 3);
        styleGrid->addWidget(new QLabel(QStringLiteral("Sample:")), 1, 0);
        styleGrid->addWidget(lblLF[i], 1, 1);
        styleGrid->addWidget(cmdFont[i], 1, 2);
        styleGrid->setColumnStretch(1, 1);
        auto* frame = new QVBoxLayout(fraL[i]);
        frame->addWidget(chkL[i]);
        frame->addWidget(style);
        frameColumn->addWidget(fraL[i]);

        // Only a click stores 0 or 1 into the copy. Form_Load sets the boxes with setChecked,
        // which does not emit clicked, so loading writes nothing back.
        connect(chkL[i], &QCheckBox::clicked, this, [this, index](bool on) { Copy(index).Visible = on ? 1 : 0; });
        connect(chkL2[i], &QCheckBox::clicked, this, [this, index](bool on) { Copy(index).LineStyle = on ? 1 : 0; });
        connect(cmdFont[i], &QPushButton::clicked, this, [this, index] { cmdFont_Click(index); });
    }

    QVBoxLayout* buttons = MakeCommandButtons(QStringLiteral("&OK"), true, cmdOK, cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(frameColumn, 1);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Runs last because it fills the checkboxes and labels created above.
    Form_Load();
}

void frmGSLEG::Form_Load()
{
    const ModelState& m = Model();
    const std::size_t k = std::size_t(Kind());
    // Working copies taken when the dialog opens; the model itself changes only in cmdOK_Click.
    LegendCopy = m.GraphLegend[k];
    NoteCopy = m.GraphNote[k];
    FixDesignedSize(kWidthTwips, kHeightTwips);
    for (int i = 0; i < 2; ++i) {
        // Only the stored value 1 loads checked. Any other value shows unchecked and is kept until
        // the user clicks the box, which then stores 0 or 1.
        chkL[std::size_t(i)]->setChecked(Copy(i).Visible == 1);
        chkL2[std::size_t(i)]->setChecked(Copy(i).LineStyle == 1);
        ResetLabel(lblLF[std::size_t(i)], Qt::AlignLeft | Qt::AlignVCenter);
        ShowFontSample(lblLF[std::size_t(i)], Copy(i));
    }
}

void frmGSLEG::cmdFont_Click(int index)
{
    // The sample is redrawn only when FontStep returns true, so the label keeps the old font
    // otherwise.
    if (FontStep(Copy(index)))
        ShowFontSample(lblLF[std::size_t(index)], Copy(index));
}

void frmGSLEG::cmdOK_Click()
{
    ModelState& m = Model();
    const std::size_t k = std::size_t(Kind());
    // The legend copy replaces the model's record whole, unlike the note below.
    m.GraphLegend[k] = LegendCopy;
    // The note's lines and data kind belong to the case shown and may have been written anew
    // while the dialog was open (a fit); the dialog only formats the box.
    GraphItem note = NoteCopy;
    note.Text = m.GraphNote[k].Text;
    note.DataKind = m.GraphNote[k].DataKind;
    m.GraphNote[k] = note;
    // With no view open the new settings still stay in the model; only the redraw is skipped.
    if (GraphPageView* view = View())
        view->RedrawLegendAndNote();
    close();
}
