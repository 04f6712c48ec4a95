#include "frmESPP2.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "MainForm.h"
#include "aidlayout.h"
#include "aidwants.h"
#include "captions.h"
#include "invitrocalc.h"
#include "modCASE.h"
#include "modelstate.h"
#include "predictive.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr QRgb kHeadingTextColor = 0x000080;
// Lines of room for what OK waits for at the least: two boxes holding no number and the OK
// condition. The dialog makes room for more where what its buttons can wait for needs it.
constexpr int kWantedLines = 2;
constexpr int kWidthTwips = 11760;
constexpr int kHeightTwips = 7800;

const char* const kInputCaptions[6] = {
    "Molecular Weight, MW [-]:",
    "Ratio of Diffusion Coefficient (Dvs/Dsc), rD [-]:",
    "Octanol-Water Partition Coefficient, Ko/w [-]:",
    "Thickness of Stratum Corneum, h [cm]:",
    "Thickness of Whole Skin (In Vitro), H [cm]:",
    "Steady-State Flux, J [mcg/cm2/h]:",
};
const char* const kRowCaptions[4] = {
    "Dsc: Diffusion Coefficient in Stratum Corneum",
    "Dvs: Diffusion Coefficient in Viable Skin",
    "Ksc/vs: Stratum Corneum/Viable Skin Partition Coefficient",
    "Cs: Skin Surface Concentration",
};
const char* const kButtonCaptions[4] = {"Calculate &Dsc >>", "Calculate D&vs >>", "Calculate &Ksc/vs >>",
                                        "Calculate C&s >>"};
const char* const kResultCaptions[4] = {"Dsc [cm2/s]:", "Dvs [cm2/s]:", "Ksc/vs [-]:", "Cs [mcg/mL]:"};
// The input boxes of each row.
const std::vector<int> kRowInputs[4] = {{0}, {1}, {2}, {3, 4, 5}};

// The fields of the estimation data that the dialog reads and its Calculates write.
constexpr double EstimationDataRecord::*kDialogFields[] = {&EstimationDataRecord::MolecularWeight,
                                                           &EstimationDataRecord::DiffusivityRatio,
                                                           &EstimationDataRecord::PartitionOW,
                                                           &EstimationDataRecord::ThicknessSC,
                                                           &EstimationDataRecord::ThicknessWhole,
                                                           &EstimationDataRecord::FluxForCs,
                                                           &EstimationDataRecord::Dsc,
                                                           &EstimationDataRecord::Dvs,
                                                           &EstimationDataRecord::Kscvs,
                                                           &EstimationDataRecord::Cs};

const QString kHeading =
    QStringLiteral("Prediction of Diffusion and Partition Parameters ") + QStringLiteral("from Drug Properties.");
const QString kBasis = QStringLiteral("Basis: empirical relations of the diffusion coefficient to the molecular "
                                      "weight and of the partition coefficient to Ko/w; Cs from the steady-state "
                                      "flux through the skin layers in series.");

}  // namespace

frmESPP2::frmESPP2(QWidget* parent) : AidWindow(QStringLiteral("frmESPP2"), parent)
{
    txtC = new QPlainTextEdit;
    txtC->setObjectName(QStringLiteral("txtC"));
    txtC->setFrameStyle(QFrame::NoFrame);
    txtC->setReadOnly(true);
    txtC->setFocusPolicy(Qt::NoFocus);
    txtC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette heading = txtC->palette();
    heading.setColor(QPalette::Base, heading.color(QPalette::Window));
    heading.setColor(QPalette::Text, QColor(kHeadingTextColor));
    txtC->setPalette(heading);
    txtC->setFixedHeight(QFontMetrics(font()).lineSpacing() * 3 + 8);

    for (int i = 0; i < 6; ++i) {
        txtE[i] = NewInputBox(MainForm::ElementName(QStringLiteral("txtE"), i), 1300);
        lblE[i] = NewCaption(MainForm::ElementName(QStringLiteral("lblE"), i), QLatin1String(kInputCaptions[i]));
        connect(txtE[i], &QLineEdit::textChanged, this, &frmESPP2::UpdateEstimateButtons);
        InstallEditDoneHandler(txtE[i], [this] { Box_Validate(); });
    }
    auto* rows = new QVBoxLayout;
    for (int r = 0; r < 4; ++r) {
        fraP[r] = NewFrame(MainForm::ElementName(QStringLiteral("fraP"), r), QLatin1String(kRowCaptions[r]));
        cmdCalcP[r] =
            NewButton(MainForm::ElementName(QStringLiteral("cmdCalcP"), r), QLatin1String(kButtonCaptions[r]));
        txtP[r] = NewInputBox(MainForm::ElementName(QStringLiteral("txtP"), r), 1500,
                              [this, r] { return CaptionAsName(lblP[r]->text()); });
        lblP[r] = NewCaption(MainForm::ElementName(QStringLiteral("lblP"), r), QLatin1String(kResultCaptions[r]));
        chkP[r] = new QCheckBox(QStringLiteral("Apply"));
        chkP[r]->setObjectName(MainForm::ElementName(QStringLiteral("chkP"), r));
        connect(cmdCalcP[r], &QPushButton::clicked, this, [this, r] { cmdCalcP_Click(r); });
        connect(txtP[r], &QLineEdit::textChanged, this, &frmESPP2::UpdateEstimateButtons);
        InstallEditDoneHandler(txtP[r], [this] { Box_Validate(); });
        connect(chkP[r], &QCheckBox::toggled, this, &frmESPP2::chkP_Click);

        auto* inputs = new QGridLayout;
        for (int i : kRowInputs[r])
            AddRow(inputs, lblE[i], txtE[i]);
        auto* result = new QHBoxLayout;
        result->addWidget(lblP[r]);
        result->addWidget(txtP[r]);
        auto* line = new QHBoxLayout(fraP[r]);
        line->addLayout(inputs);
        line->addSpacing(8);
        line->addWidget(cmdCalcP[r], 0, Qt::AlignTop);
        line->addStretch(1);
        line->addLayout(result);
        line->setAlignment(result, Qt::AlignTop);
        line->addWidget(chkP[r], 0, Qt::AlignTop);
        rows->addWidget(fraP[r]);
    }
    // The columns line up across the rows: each kind of control is as wide in every row.
    const auto sameWidth = [](const auto& controls) {
        int width = 0;
        for (const QWidget* control : controls)
            width = std::max(width, control->sizeHint().width());
        for (QWidget* control : controls)
            control->setFixedWidth(width);
    };
    sameWidth(lblE);
    sameWidth(cmdCalcP);
    sameWidth(lblP);
    for (QLineEdit* box : txtE)
        box->setFixedWidth(TwipsToPixels(1300));
    for (QLineEdit* box : txtP)
        box->setFixedWidth(TwipsToPixels(1500));

    // What OK waits for and the boxes that hold what they cannot take, in words.
    lblWanted = new WantedLine(kWantedLines);

    picP = new QLabel;
    picP->setObjectName(QStringLiteral("picP"));
    picP->setPixmap(DrawPredictiveModelPicture());
    picP->setAlignment(Qt::AlignCenter);

    const CloseButtons closers = NewCloseButtons();
    cmdOK = closers.ok;
    cmdCancel = closers.cancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmESPP2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmESPP2::cmdCancel_Click);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(picP, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtC);
    layout->addLayout(rows);
    layout->addWidget(lblWanted);
    layout->addLayout(bottom, 1);

    Form_Load();
}

bool frmESPP2::TwoLayers() const { return m_skinModel == kTwoLayerSkin; }

void frmESPP2::Form_Load()
{
    setWindowTitle(QStringLiteral("Parameters Estimation from Predictive Model"));
    txtC->setPlainText(kHeading + QLatin1Char('\n') + kBasis);
    const ModelState& m = Model();
    m_skinModel = m.ModelChoice.SkinLayers == kOneLayerSkin ? kOneLayerSkin : kTwoLayerSkin;
    for (QLineEdit* box : txtE)
        ResetTextBox(box, Qt::AlignRight);
    for (QLineEdit* box : txtP)
        ResetTextBox(box, Qt::AlignRight);
    for (QLineEdit* box : {txtE[1], txtE[2], txtE[4], txtP[1], txtP[2]})
        SetTextBoxEnabled(box, TwoLayers());
    for (int r : {1, 2}) {
        chkP[r]->setEnabled(TwoLayers());
        cmdCalcP[r]->setEnabled(TwoLayers());
    }
    m_opened = m.EstimationData;
    m_edit = m_opened;
    const EstimationDataRecord& e = m_edit;
    const double inputs[6] = {e.MolecularWeight, e.DiffusivityRatio, e.PartitionOW,
                              e.ThicknessSC,     e.ThicknessWhole,   e.FluxForCs};
    for (int i = 0; i < 6; ++i)
        txtE[i]->setText(InputText(inputs[i]));
    const double estimates[4] = {e.Dsc, e.Dvs, e.Kscvs, e.Cs};
    m_calculated = {};
    for (int r = 0; r < 4; ++r)
        txtP[r]->setText(ExponentText(estimates[r]));
    UpdateEstimateButtons();
    PlaceBesideMainWindow(kWidthTwips, kHeightTwips);
    // The line of wants takes as many lines as the longest its buttons can say at the width the
    // layout gives it; the dialog grows where that needs more room than it has.
    layout()->activate();
    if (lblWanted->MakeRoomFor(LongestWants()))
        PlaceBesideMainWindow(kWidthTwips, kHeightTwips);
}

QString frmESPP2::LongestWants() const
{
    const auto aboveZero = [](const QLabel* caption) {
        return CaptionAsName(caption->text()) + QStringLiteral(" > 0");
    };
    std::vector<AidButton> buttons;
    for (int r = 0; r < 4; ++r) {
        if (!TwoLayers() && (r == 1 || r == 2))
            continue;
        AidButton calculate{CaptionAsName(cmdCalcP[std::size_t(r)]->text()), {}};
        for (const auto& input : RowInputs(r))
            calculate.Needs.append(aboveZero(input.second));
        buttons.push_back(calculate);
    }
    AidButton ok{CaptionAsName(cmdOK->text()), {}};
    for (std::size_t r = 0; r < chkP.size(); ++r) {
        if (chkP[r]->isEnabled())
            ok.Needs.append(aboveZero(lblP[r]));
    }
    buttons.push_back(ok);
    return AidWantsText({}, buttons, DecimalSeparator());
}

std::vector<std::pair<const QLineEdit*, const QLabel*>> frmESPP2::RowInputs(int row) const
{
    std::vector<std::pair<const QLineEdit*, const QLabel*>> boxes;
    const auto input = [&](int i) { boxes.emplace_back(txtE[std::size_t(i)], lblE[std::size_t(i)]); };
    const auto estimate = [&](int r) { boxes.emplace_back(txtP[std::size_t(r)], lblP[std::size_t(r)]); };
    switch (row) {
    case 0:
        input(0);
        break;
    case 1:
        input(1);
        estimate(0);
        break;
    case 2:
        input(2);
        break;
    default:
        estimate(0);
        if (TwoLayers()) {
            estimate(1);
            estimate(2);
        }
        input(3);
        if (TwoLayers())
            input(4);
        input(5);
        break;
    }
    return boxes;
}

std::vector<std::optional<double>> frmESPP2::RowInputValues(int row) const
{
    std::vector<std::optional<double>> values;
    for (const auto& input : RowInputs(row))
        values.push_back(ReadTextBoxDouble(input.first));
    return values;
}

void frmESPP2::DropStaleEstimates()
{
    double* fields[4] = {&m_edit.Dsc, &m_edit.Dvs, &m_edit.Kscvs, &m_edit.Cs};
    // An emptied row changes a box that a later row may read, so the rows are gone through
    // again until none is dropped; each row is dropped at most once.
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (std::size_t r = 0; r < m_calculated.size(); ++r) {
            if (!m_calculated[r])
                continue;
            if (txtP[r]->text() != m_calculated[r]->Text) {
                m_calculated[r].reset();
                continue;
            }
            if (RowInputValues(int(r)) == m_calculated[r]->Inputs)
                continue;
            m_calculated[r].reset();
            *fields[r] = 0;
            {
                const QSignalBlocker quiet(txtP[r]);
                txtP[r]->clear();
            }
            chkP[r]->setChecked(false);
            dropped = true;
        }
    }
}

void frmESPP2::Box_Validate()
{
    DropStaleEstimates();
    UpdateEstimateButtons();
}

void frmESPP2::UpdateEstimateButtons()
{
    std::vector<AidBox> boxes;
    for (std::size_t i = 0; i < txtE.size(); ++i)
        boxes.push_back({CaptionAsName(lblE[i]->text()), txtE[i]->text(), txtE[i]->isEnabled()});
    for (std::size_t r = 0; r < txtP.size(); ++r)
        boxes.push_back({CaptionAsName(lblP[r]->text()), txtP[r]->text(), txtP[r]->isEnabled()});

    // Each estimate waits for the inputs of its equation; Dvs and Ksc/vs exist for two layers only.
    std::vector<AidButton> buttons;
    for (int r = 0; r < 4; ++r) {
        const bool used = TwoLayers() || r == 0 || r == 3;
        AidButton calculate{CaptionAsName(cmdCalcP[std::size_t(r)]->text()), {}};
        for (const auto& [box, caption] : RowInputs(r)) {
            if (!(ReadTextBoxDouble(box) > 0))
                calculate.Needs.append(CaptionAsName(caption->text()) + QStringLiteral(" > 0"));
        }
        cmdCalcP[std::size_t(r)]->setEnabled(used && calculate.Needs.isEmpty());
        if (used)
            buttons.push_back(calculate);
    }

    AidButton ok{CaptionAsName(cmdOK->text()), {}};
    for (std::size_t r = 0; r < chkP.size(); ++r) {
        if (chkP[r]->isChecked() && !(ReadTextBoxDouble(txtP[r]) > 0))
            ok.Needs.append(CaptionAsName(lblP[r]->text()) + QStringLiteral(" > 0"));
    }
    cmdOK->setEnabled(ok.Needs.isEmpty());
    buttons.push_back(ok);
    lblWanted->SetWanted(AidWantsText(boxes, buttons, DecimalSeparator()));
}

void frmESPP2::chkP_Click() { UpdateEstimateButtons(); }

void frmESPP2::cmdCalcP_Click(int index)
{
    // A button's access key leaves the focus in the box typed into: its edit counts as done.
    Box_Validate();
    if (index < 0 || index > 3 || !cmdCalcP[index]->isEnabled())
        return;
    // The button is on only while every box its equation reads holds a number above 0.
    const auto box = [this](int i) { return ReadTextBoxDouble(txtE[std::size_t(i)]).value_or(0.0); };
    const auto result = [this](int r) { return ReadTextBoxDouble(txtP[std::size_t(r)]).value_or(0.0); };
    double estimate = 0;
    switch (index) {
    case 0:
        estimate = PredictDsc(box(0));
        break;
    case 1:
        estimate = PredictDvs(box(1), result(0));
        break;
    case 2:
        estimate = PredictKscvs(box(2));
        break;
    default:
        estimate = TwoLayers() ? PredictCsTwoLayer(box(3), box(4), box(5), result(0), result(1), result(2))
                               : PredictCsOneLayer(box(3), box(5), result(0));
        break;
    }
    const std::optional<double> usable = UsableEstimate(estimate);
    if (!usable) {
        // An overflow, an underflow to 0 or a negative Cs (whole skin not thicker than its
        // stratum corneum) is no estimate: nothing is stored, and the row keeps what it showed,
        // which was not calculated from these inputs (that would have gone with their change).
        ShowAidMessage(this, QStringLiteral("%1 cannot be estimated from these values: the result is not a "
                                            "finite number above 0. Check the input values.")
                                 .arg(QString::fromLatin1(kResultCaptions[index]).section(QLatin1Char(' '), 0, 0)));
        return;
    }
    // The dialog keeps the inputs of the estimate and the values a later Calculate reads: the
    // ones the boxes show, typed or computed. The case takes them at OK.
    EstimationDataRecord& e = m_edit;
    switch (index) {
    case 0:
        e.MolecularWeight = box(0);
        e.Dsc = *usable;
        break;
    case 1:
        e.DiffusivityRatio = box(1);
        e.Dsc = result(0);
        e.Dvs = *usable;
        break;
    case 2:
        e.PartitionOW = box(2);
        e.Kscvs = *usable;
        break;
    default:
        e.ThicknessSC = box(3);
        e.FluxForCs = box(5);
        e.Dsc = result(0);
        if (TwoLayers()) {
            e.ThicknessWhole = box(4);
            e.Dvs = result(1);
            e.Kscvs = result(2);
        }
        e.Cs = *usable;
        break;
    }
    const QString text = ExponentText(*usable);
    m_calculated[std::size_t(index)] = Calculated{text, RowInputValues(index)};
    txtP[index]->setText(text);
    chkP[index]->setChecked(true);
    // The rows calculated from the estimate this one replaced go with it.
    Box_Validate();
}

void frmESPP2::cmdOK_Click()
{
    // OK reads the boxes as they are, an edit in progress included (the access key leaves the
    // focus in its box): no estimate goes to page 3 beside other inputs.
    Box_Validate();
    if (!cmdOK->isEnabled())
        return;
    // Each ticked row applies the value its result box shows, which the OK gate has found
    // above 0; the case takes it with the page (Cs in mcg/mL), and the estimate kept with the
    // case becomes that value too.
    const auto shown = [this](int r) { return ReadTextBoxDouble(txtP[std::size_t(r)]).value_or(0.0); };
    const bool applies[4] = {chkP[0]->isChecked(), chkP[1]->isChecked() && chkP[1]->isEnabled(),
                             chkP[2]->isChecked() && chkP[2]->isEnabled(), chkP[3]->isChecked()};
    const std::vector<QString> boxes[4] = {{QStringLiteral("txt3P(0)"), QStringLiteral("txt3P(3)")},
                                           {QStringLiteral("txt3P(1)")},
                                           {QStringLiteral("txt3P(2)")},
                                           {QStringLiteral("txt3P(4)")}};
    AidValues values;
    for (int r = 0; r < 4; ++r) {
        if (!applies[r])
            continue;
        for (const QString& box : boxes[r])
            values.Boxes.emplace_back(box, shown(r));
    }
    if (applies[3])
        values.Units.emplace_back(QStringLiteral("cbo3P(0)"), 2);
    if (!HandAidValues(this, values))
        return;
    ModelState& m = Model();
    // The fields the dialog changed, but none that another aid (the in vitro calculator) has
    // given the case since the dialog opened: those stay with the page values they gave.
    for (double EstimationDataRecord::*field : kDialogFields) {
        if (m_edit.*field != m_opened.*field && m.EstimationData.*field == m_opened.*field)
            m.EstimationData.*field = m_edit.*field;
    }
    double* estimates[4] = {&m.EstimationData.Dsc, &m.EstimationData.Dvs, &m.EstimationData.Kscvs,
                            &m.EstimationData.Cs};
    for (int r = 0; r < 4; ++r) {
        if (applies[r])
            *estimates[r] = shown(r);
    }
    if (!values.Boxes.empty())
        m.ParameterSource = 2;
    close();
}

void frmESPP2::cmdCancel_Click() { close(); }

QPixmap DrawPredictiveModelPicture()
{
    QTextDocument formulas;
    QFont face(QStringLiteral("DejaVu Serif"));
    face.setPixelSize(14);
    formulas.setDefaultFont(face);
    formulas.setHtml(QStringLiteral(
        "<table cellspacing='3'>"
        "<tr><td><i>D</i><sub>sc</sub></td><td>=</td><td>0.00209 &times; <i>MW</i><sup>&minus;3.16</sup></td></tr>"
        "<tr><td><i>D</i><sub>vs</sub></td><td>=</td><td><i>r</i><sub>D</sub> &times; <i>D</i><sub>sc</sub></td></tr>"
        "<tr><td><i>K</i><sub>sc/vs</sub></td><td>=</td>"
        "<td>0.46 &times; <i>K</i><sub>o/w</sub><sup>0.48</sup></td></tr>"
        "<tr><td><i>C</i><sub>s</sub></td><td>=</td><td>(<i>J</i> / 3600) &times; "
        "[ (<i>H</i> &minus; <i>h</i>) &times; <i>K</i><sub>sc/vs</sub> / <i>D</i><sub>vs</sub> + "
        "<i>h</i> / <i>D</i><sub>sc</sub> ] &nbsp;&nbsp;(skin 2-layer model)</td></tr>"
        "<tr><td><i>C</i><sub>s</sub></td><td>=</td><td>(<i>J</i> / 3600) &times; <i>h</i> / <i>D</i><sub>sc</sub>"
        " &nbsp;&nbsp;(skin 1-layer model)</td></tr>"
        "</table>"));
    formulas.setDocumentMargin(4);
    const QSize size = formulas.size().toSize();
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    formulas.drawContents(&painter);
    return picture;
}
