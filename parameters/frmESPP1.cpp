/*
 * Calculates skin permeation parameters from in vitro thicknesses, fluxes and time lags, for a
 * two-layer or a one-layer skin model. Both frames are built, but Form_Load shows only the pair
 * for the model chosen when the dialog opens. Every box change runs txtV_Change, which enables
 * Calculate when every shown box holds a number above 0. It enables OK, and shows the results,
 * only while the box texts equal those of the last successful Calculate. That Calculate keeps its
 * own copy of the texts and estimates. OK hands that copy to page 3, marks the parameter source
 * and warns when the page's skin thicknesses differ from those of the estimates.
 */
#include "frmESPP1.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "aidlayout.h"
#include "aidwants.h"
#include "captions.h"
#include "frmFOPEN.h"
#include "frmSPACE_pages.h"
#include "invitrocalc.h"
#include "invitroparameters.h"
#include "modFILE.h"
#include "modelstate.h"
#include "pagecontrols.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>

namespace {

// Indexed as txtV: 0..5 belong to the two-layer frame, 6..8 to the one-layer frame.
const char* const kInputCaptions[9] = {
    "Thickness of Stratum Corneum [cm]:",
    "Thickness of Whole Skin [cm]:",
    "Steady-State Flux Across Intact Skin [mcg/cm2/h]:",
    "Time Lag Across Intact Skin [h]:",
    "Steady-State Flux Across Stripped Skin [mcg/cm2/h]:",
    "Time Lag Across Stripped Skin [h]:",
    "Thickness of Skin [cm]:",
    "Steady-State Flux Across Skin [mcg/cm2/h]:",
    "Time Lag Across Skin [h]:",
};

// Indexed as lblP: 0..3 belong to the two-layer results, 4..5 to the one-layer results.
const char* const kResultCaptions[6] = {
    "Diffusion Coefficient in Stratum Corneum [cm2/s]:",
    "Diffusion Coefficient in Viable Skin [cm2/s]:",
    "Stratum Corneum/Viable Skin Partition Coefficient [-]:",
    "Skin Surface Concentration [mcg/mL]:",
    "Diffusion Coefficient in Skin [cm2/s]:",
    "Skin Surface Concentration [mcg/mL]:",
};

// Captions wider than this many average characters take two lines, so that the inputs and
// the results side by side fit a screen 800 logical pixels wide (a 1280-pixel screen at a
// scale of 1.5 is 853 wide).
constexpr int kCaptionChars = 30;

// The boxes of the two frames: two-layer 0..5, one-layer 6..8; results 0..3 and 4..5.
constexpr int kFirstBox[2] = {0, 6};
constexpr int kFirstResult[2] = {0, 4};
constexpr int kResultCount[2] = {4, 2};

// The parameter page of the skin's structure, whose thicknesses the simulation uses.
constexpr int kSkinStructurePage = 2;

// Lines of room for what Calculate and OK wait for: the six boxes of two layers wanted above 0.
constexpr int kWantedLines = 4;

}  // namespace

frmESPP1::frmESPP1(QWidget* parent) : AidWindow(QStringLiteral("frmESPP1"), parent)
{
    auto* inputs = new QVBoxLayout;
    auto* results = new QVBoxLayout;
    // Names get the index appended through ElementName, so both frames' controls keep the indices
    // of the arrays.
    for (int model = 0; model < 2; ++model) {
        fraV[model] = NewFrame(MainForm::ElementName(QStringLiteral("fraV"), model),
                               model == 0 ? QStringLiteral("In Vitro Data for Skin 2-Layer Model")
                                          : QStringLiteral("In Vitro Data for Skin 1-Layer Model"));
        auto* grid = new QGridLayout(fraV[model]);
        const int count = model == 0 ? 6 : 3;
        for (int i = kFirstBox[model]; i < kFirstBox[model] + count; ++i) {
            txtV[i] = NewInputBox(MainForm::ElementName(QStringLiteral("txtV"), i), 1500);
            lblV[i] = NewCaption(MainForm::ElementName(QStringLiteral("lblV"), i), QLatin1String(kInputCaptions[i]));
            WrapCaption(lblV[i], lblV[i]->fontMetrics().averageCharWidth() * kCaptionChars);
            AddRow(grid, lblV[i], txtV[i]);
            // The new text is ignored; txtV_Change rereads every box itself.
            connect(txtV[i], &QLineEdit::textChanged, this, [this] { txtV_Change(); });
        }
        // The empty last row takes the spare height, keeping the rows at the top of the frame.
        grid->setRowStretch(grid->rowCount(), 1);
        inputs->addWidget(fraV[model], 1);

        fraP[model] = NewFrame(MainForm::ElementName(QStringLiteral("fraP"), model), QString());
        auto* resultGrid = new QGridLayout(fraP[model]);
        for (int i = kFirstResult[model]; i < kFirstResult[model] + kResultCount[model]; ++i) {
            lblP[i] = NewResultLabel(MainForm::ElementName(QStringLiteral("lblP"), i), 1500);
            lblP2[i] = NewCaption(MainForm::ElementName(QStringLiteral("lblP2"), i), QLatin1String(kResultCaptions[i]));
            WrapCaption(lblP2[i], lblP2[i]->fontMetrics().averageCharWidth() * kCaptionChars);
            AddRow(resultGrid, lblP2[i], lblP[i]);
        }
        resultGrid->setRowStretch(resultGrid->rowCount(), 1);
        results->addWidget(fraP[model], 1);
    }

    cmdCalc = NewButton(QStringLiteral("cmdCalc"), QStringLiteral("Calculate &Parameters"));
    cmdImport = NewButton(QStringLiteral("cmdImport"), QStringLiteral("&Import [In Vitro Skin Permeation] Data..."));
    const CloseButtons closers = NewCloseButtons();
    cmdOK = closers.ok;
    cmdCancel = closers.cancel;
    connect(cmdCalc, &QPushButton::clicked, this, &frmESPP1::cmdCalc_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmESPP1::cmdImport_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmESPP1::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmESPP1::cmdCancel_Click);

    auto* calculate = new QHBoxLayout;
    calculate->addWidget(cmdCalc);
    calculate->addStretch();
    // Calculate sits above the results, on the pane beside the inputs.
    results->insertLayout(0, calculate);
    auto* panes = new QHBoxLayout;
    panes->addLayout(inputs);
    panes->addLayout(results);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdImport);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    lblWanted = new WantedLine(kWantedLines);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addWidget(lblWanted);
    layout->addLayout(buttons);

    Form_Load();
}

void frmESPP1::Form_Load()
{
    setWindowTitle(QStringLiteral("Parameters Calculator from In Vitro Data"));
    const ModelState& m = Model();
    // Any layer setting other than one layer uses the two-layer frame.
    m_skinModel = m.ModelChoice.SkinLayers == kOneLayerSkin ? kOneLayerSkin : kTwoLayerSkin;
    const EstimationDataRecord& e = m.EstimationData;
    // The one-layer boxes 6..8 load the same fields as two-layer boxes 0, 2 and 3: the stratum
    // corneum thickness, and the intact-skin flux and lag.
    const double values[9] = {e.ThicknessSC, e.ThicknessWhole, e.FluxIntact, e.LagIntact, e.FluxStripped,
                              e.LagStripped, e.ThicknessSC,    e.FluxIntact, e.LagIntact};
    for (int i = 0; i < 9; ++i) {
        // Signals are blocked so that no txtV_Change runs on half-filled boxes; it runs once after
        // all are set.
        const QSignalBlocker quiet(txtV[i]);
        ResetTextBox(txtV[i], Qt::AlignRight);
        txtV[i]->setText(InputText(values[i]));
    }
    for (QLabel* label : lblP)
        ResetLabel(label, Qt::AlignRight | Qt::AlignVCenter);
    for (int model = 0; model < 2; ++model) {
        fraV[model]->setVisible(model == m_skinModel);
        fraP[model]->setVisible(model == m_skinModel);
    }
    // A freshly opened dialog has no calculation, so OK starts greyed.
    m_calculatedInputs.clear();
    txtV_Change();
    PlaceBesideMainWindow(11400, 5040);
}

QList<QLineEdit*> frmESPP1::ModelBoxes() const
{
    QList<QLineEdit*> boxes;
    // The boxes start at kFirstBox for the model, e.g. at 6 for one layer.
    for (int i = 0; i < InVitroInputCount(m_skinModel); ++i)
        boxes.append(txtV[std::size_t(kFirstBox[m_skinModel] + i)]);
    return boxes;
}

// The comparison is by text, so retyping "1" as "1.0" counts as a change.
QStringList frmESPP1::ModelBoxTexts() const
{
    QStringList texts;
    for (const QLineEdit* box : ModelBoxes())
        texts.append(box->text());
    return texts;
}

void frmESPP1::txtV_Change()
{
    std::vector<AidBox> boxes;
    AidButton calculate{CaptionAsName(cmdCalc->text()), {}};
    // Only the shown model's boxes are checked; the hidden frame's texts play no part.
    const int first = kFirstBox[m_skinModel];
    for (int i = first; i < first + InVitroInputCount(m_skinModel); ++i) {
        const QString caption = CaptionAsName(lblV[i]->text());
        boxes.push_back({caption, txtV[i]->text(), true});
        // An empty box, a non-number, 0 and a negative value all fail this test; an unread value
        // compares as not above 0. E.g. "-1" adds "caption > 0" to what Calculate waits for.
        if (!(ReadTextBoxDouble(txtV[i]) > 0))
            calculate.Needs.append(caption + QStringLiteral(" > 0"));
    }
    AidButton ok{CaptionAsName(cmdOK->text()), {}};
    // OK needs a successful Calculate and box texts that match it exactly. E.g. changing 0.002 to
    // 0.003 greys OK, and typing 0.002 again enables it.
    const bool calculated = !m_calculatedInputs.isEmpty() && m_calculatedInputs == ModelBoxTexts();
    if (!calculated)
        ok.Needs.append(CalculatedNeed(calculate.Caption));
    // The results stand beside the inputs they were calculated from only; nothing is lost
    // meanwhile, so the inputs typed back bring them back.
    ShowEstimates(calculated);
    cmdCalc->setEnabled(calculate.Needs.isEmpty());
    cmdOK->setEnabled(ok.Needs.isEmpty());
    lblWanted->SetWanted(AidWantsText(boxes, {calculate, ok}, DecimalSeparator()));
}

void frmESPP1::ShowEstimates(bool shown)
{
    const EstimationDataRecord& e = m_estimates;
    // Parallel to lblP, so entries 4 and 5 repeat Dsc and Cs for the one-layer labels.
    const double estimates[6] = {e.Dsc, e.Dvs, e.Kscvs, e.Cs, e.Dsc, e.Cs};
    const int first = kFirstResult[m_skinModel];
    for (int i = first; i < first + kResultCount[m_skinModel]; ++i)
        lblP[i]->setText(shown ? ExponentText(estimates[i]) : QString());
}

void frmESPP1::cmdCalc_Click()
{
    // The estimates are copied right away, so that later changes to EstimationData do not alter
    // what OK writes.
    if (CalculateInVitroParameters(m_skinModel)) {
        m_calculatedInputs = ModelBoxTexts();
        m_estimates = Model().EstimationData;
    } else {
        // Refused or failed: nothing shown belongs to these inputs, and OK stays off.
        m_calculatedInputs.clear();
    }
    // Reruns the gates, which shows or clears the results for the new state.
    txtV_Change();
}

void frmESPP1::cmdImport_Click()
{
    // The purpose is set before the open dialog is shown, so that it knows the file is an in vitro
    // import.
    Model().OpenDialogPurpose = kImportInVitroData;
    ShowForm(this, FileOpenForm());
}

void frmESPP1::cmdOK_Click()
{
    // Also keeps a direct call made while OK is greyed from writing anything.
    if (!cmdOK->isEnabled())
        return;
    // The estimates of the Calculate that OK belongs to, even when another aid has changed
    // EstimationData since.
    ModelState& m = Model();
    const EstimationDataRecord& e = m_estimates;
    // The case takes the estimates with the pages, Cs in mcg/mL.
    const double estimates[5] = {e.Dsc, e.Dvs, e.Kscvs, e.Dsc, e.Cs};
    // Unit entry 2 of cbo3P(0) is set in the same hand-over as the boxes.
    AidValues values{{{QStringLiteral("cbo3P(0)"), 2}}, {}};
    for (int i = 0; i < 5; ++i)
        values.Boxes.emplace_back(MainForm::ElementName(QStringLiteral("txt3P"), i), estimates[i]);
    // A refused hand-over leaves the parameter source unchanged and the dialog open.
    if (!HandAidValues(this, values))
        return;
    // 1 marks the in vitro calculator as the source of the page-3 values.
    m.ParameterSource = 1;
    // The estimates describe the skin they were calculated for; a simulation of other
    // thicknesses gives other fluxes than the data, which the user is told.
    if (const MainForm* form = MainWindow()) {
        const QString mismatch =
            ThicknessMismatchText(Thicknesses(*form), PageCaption(*form, kSkinStructurePage), DecimalSeparator());
        // An empty text means the thicknesses agree; a mismatch only informs and does not stop the
        // close.
        if (!mismatch.isEmpty())
            ShowAidMessage(this, mismatch);
    }
    close();
}

std::vector<SkinThickness> frmESPP1::Thicknesses(const MainForm& form) const
{
    // The calculator's thickness boxes and the skin structure boxes the simulation reads in
    // their place: h and H of two layers, the one thickness of one layer.
    struct Pair {
        int box;
        // A member pointer lets one loop read either thickness field of the estimates.
        double EstimationDataRecord::*field;
        const char* page;
    };
    static const Pair kTwoLayers[] = {{0, &EstimationDataRecord::ThicknessSC, "txt2P(0)"},
                                      {1, &EstimationDataRecord::ThicknessWhole, "txt2P(1)"}};
    // One layer compares only box 6's thickness with txt2P(2).
    static const Pair kOneLayer[] = {{6, &EstimationDataRecord::ThicknessSC, "txt2P(2)"}};
    const PageValues values = ReadPageValues(form);
    const PageRecords records = CurrentPageRecords(form);
    // Page values are read in their base unit, not in the unit the page shows.
    const PageReading reading(values, records);
    std::vector<SkinThickness> thicknesses;
    for (const Pair& p :
         m_skinModel == kTwoLayerSkin ? std::span<const Pair>(kTwoLayers) : std::span<const Pair>(kOneLayer)) {
        const QString page = QString::fromLatin1(p.page);
        // Each pair yields the calculator's caption, the thickness kept with the estimates (not
        // the current box text), the page box caption and its value. Two layers give two entries,
        // one layer gives one.
        thicknesses.push_back({CaptionAsName(lblV[std::size_t(p.box)]->text()), m_estimates.*p.field,
                               PageBoxCaption(form, page), reading.BoxInBaseUnit(page)});
    }
    return thicknesses;
}

// Cancel closes without writing anything to the page or the model.
void frmESPP1::cmdCancel_Click() { close(); }
