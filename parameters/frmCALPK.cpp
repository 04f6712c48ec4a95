/*
 * Pharmacokinetic calculator dialog: from a dose and either the triexponential fit (A, B, C,
 * alpha, beta, gamma) or the moments (AUC, MRT), it computes volumes and rate constants, shows
 * them, and on OK writes them with their units into the main window's pages. txtP_Change is the
 * hub: every change to a box, a unit list or the method runs it again. It uses PkCalcMissingInputs
 * and the snapshot of inputs taken at the last successful calculation to decide whether Calculate
 * and OK are enabled and what the wants line says. OK is enabled only while the inputs still equal
 * that snapshot, so results are never written for inputs changed after calculating.
 */
#include "frmCALPK.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "aidlayout.h"
#include "aidwants.h"
#include "captions.h"
#include "modelstate.h"
#include "numberformat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The numbers of entries filled into the concentration and time unit lists, also used to size the
// moment captions.
constexpr int kConcUnitCount = 4;
constexpr int kTimeUnitCount = 3;
const QStringList kDoseUnits = {QStringLiteral("[mg]:"), QStringLiteral("[mcg]:")};
// The captions in lblPP order, which is the same order of PkCalcResult fields that ShowResults and
// cmdOK_Click use.
const char* const kResultCaptions[8] = {"V1:", "V2:", "V3:", "K10:", "K12:", "K21:", "K13:", "K31:"};
// Result labels that only the exponential model computes: V2, V3, K12, K21, K13, K31.
constexpr int kExponentialOnly[6] = {1, 2, 4, 5, 6, 7};
// Lines of room for what Calculate and OK wait for: three boxes holding no number and both
// buttons' conditions.
constexpr int kWantedLines = 4;

QString AucCaption(int concUnit, int timeUnit)
{
    return QStringLiteral("AUC ") + PkAucUnitText(concUnit, timeUnit) + QLatin1Char(':');
}

QString MrtCaption(int timeUnit) { return QStringLiteral("MRT ") + PkTimeUnitText(timeUnit) + QLatin1Char(':'); }

QStringList UnitTexts(QString (*text)(int), int count)
{
    // The entry texts for indexes 0 to count-1 in order, so a list's index is the unit index the
    // calculator reads.
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(text(i));
    return texts;
}

QComboBox* NewList(const QString& name, const QStringList& items)
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

}  // namespace

frmCALPK::frmCALPK(QWidget* parent) : AidWindow(QStringLiteral("frmCALPK"), parent)
{
    cboP[0] = NewList(QStringLiteral("cboP(0)"), UnitTexts(&PkConcUnitText, kConcUnitCount));
    cboP[1] = NewList(QStringLiteral("cboP(1)"), UnitTexts(&PkTimeUnitText, kTimeUnitCount));
    cboP[2] = NewList(QStringLiteral("cboP(2)"), kDoseUnits);
    for (QComboBox* list : cboP)
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            // A unit change renames the moment captions, and because the snapshot holds each
            // list's index, it also voids an earlier calculation for OK.
            ShowMomentUnits();
            txtP_Change();
        });
    // Box 0 is the dose, 1 to 3 are A to C, 4 to 6 are alpha to gamma, and 7 and 8 are AUC and
    // MRT; the caption is looked up on each call, so it follows the current dose unit.
    for (int i = 0; i < 9; ++i) {
        txtP[i] =
            NewInputBox(MainForm::ElementName(QStringLiteral("txtP"), i), 1500, [this, i] { return BoxCaption(i); });
        connect(txtP[i], &QLineEdit::textChanged, this, [this] { txtP_Change(); });
    }
    optP[0] = new QRadioButton(QStringLiteral("Exponential Model"));
    optP[1] = new QRadioButton(QStringLiteral("Moment Analysis"));
    for (int m = 0; m < 2; ++m) {
        optP[m]->setObjectName(MainForm::ElementName(QStringLiteral("optP"), m));
        connect(optP[m], &QRadioButton::toggled, this, [this, m](bool on) {
            // toggled fires both for the button switched off and for the one switched on, and only
            // the one turned on acts.
            if (on)
                optP_Click(m);
        });
    }

    auto* equation =
        new QLabel(QStringLiteral("Intravenous Bolus Injection: Cp=A*exp(-alpha*t)+B*exp(-beta*t)+C*exp(-gamma*t)"));
    equation->setObjectName(QStringLiteral("lblEquation"));
    equation->setForegroundRole(QPalette::Highlight);

    auto* units = new QGridLayout;
    AddRow(units, NewCaption(QStringLiteral("lblUnit(0)"), QStringLiteral("Measure of Blood Concentration:")), cboP[0]);
    AddRow(units, NewCaption(QStringLiteral("lblUnit(1)"), QStringLiteral("Measure of Time:")), cboP[1]);
    auto* dose = new QHBoxLayout;
    dose->addWidget(cboP[2]);
    dose->addWidget(txtP[0]);
    // The dose row is built by hand because its field is a layout, which AddRow cannot take, so
    // lblUnit(2) gets no buddy.
    units->addWidget(NewCaption(QStringLiteral("lblUnit(2)"), QStringLiteral("Dose")), 2, 0);
    units->addLayout(dose, 2, 1);
    units->setColumnStretch(2, 1);

    // The exponents' captions are the Greek letters, in bold.
    QFont bold = font();
    bold.setBold(true);
    const QString coefficientCaptions[3] = {QStringLiteral("A:"), QStringLiteral("B:"), QStringLiteral("C:")};
    const QString exponentCaptions[3] = {QStringLiteral("α:"), QStringLiteral("β:"), QStringLiteral("γ:")};
    auto* exponential = NewFrame(QStringLiteral("fraP(0)"), QString());
    auto* exponentialGrid = new QGridLayout(exponential);
    for (int i = 0; i < 3; ++i) {
        QLabel* coefficient = NewCaption(MainForm::ElementName(QStringLiteral("lblP"), i + 1), coefficientCaptions[i]);
        QLabel* exponent = NewCaption(MainForm::ElementName(QStringLiteral("lblP"), i + 4), exponentCaptions[i]);
        exponent->setFont(bold);
        exponentialGrid->addWidget(coefficient, i, 0);
        exponentialGrid->addWidget(txtP[i + 1], i, 1);
        exponentialGrid->addWidget(exponent, i, 2);
        exponentialGrid->addWidget(txtP[i + 4], i, 3);
    }
    // This keeps a gap between the coefficient box and the Greek caption after it.
    exponentialGrid->setColumnMinimumWidth(2, TwipsToPixels(600));
    auto* moments = NewFrame(QStringLiteral("fraP(1)"), QString());
    auto* momentGrid = new QGridLayout(moments);
    m_momentCaptions = {NewCaption(QStringLiteral("lblP(7)"), QString()),
                        NewCaption(QStringLiteral("lblP(8)"), QString())};
    for (int i = 0; i < 2; ++i) {
        momentGrid->addWidget(m_momentCaptions[std::size_t(i)], i, 0);
        momentGrid->addWidget(txtP[std::size_t(7 + i)], i, 1);
    }
    // The captions follow the unit lists in a window of fixed size: room for the longest.
    int captionWidth = 0;
    for (int conc = 0; conc < kConcUnitCount; ++conc) {
        for (int time = 0; time < kTimeUnitCount; ++time) {
            for (const QString& caption : {AucCaption(conc, time), MrtCaption(time)}) {
                // The caption label itself measures each text in its own font: 4 concentration
                // units by 3 time units give 12 AUC texts, plus the MRT texts; ShowMomentUnits
                // sets the real text on load.
                m_momentCaptions[0]->setText(caption);
                captionWidth = std::max(captionWidth, m_momentCaptions[0]->sizeHint().width());
            }
        }
    }
    m_momentCaptions[0]->setMinimumWidth(captionWidth);

    auto* methods = new QGridLayout;
    methods->addWidget(optP[0], 0, 0);
    methods->addWidget(exponential, 1, 0);
    methods->addWidget(optP[1], 0, 1);
    methods->addWidget(moments, 1, 1, Qt::AlignTop);

    cmdCalc = NewButton(QStringLiteral("cmdCalc"), QStringLiteral("C&alculate"));
    connect(cmdCalc, &QPushButton::clicked, this, &frmCALPK::cmdCalc_Click);

    auto* results = NewFrame(QStringLiteral("fraPP"), QStringLiteral("1-, 2- or 3-Compartment Model Parameters"));
    auto* resultGrid = new QGridLayout(results);
    for (int i = 0; i < 8; ++i) {
        lblPP[i] = NewResultLabel(MainForm::ElementName(QStringLiteral("lblPP"), i), 1500);
        // Volumes in the first column, rate constants in the second and third.
        const int column = i < 3 ? 0 : (i < 6 ? 1 : 2);
        // Index 6 (K13) goes to row 1 and index 7 (K31) to row 2 of the third column, while
        // indexes 3 to 5 fill rows 0 to 2 of the second.
        const int row = i < 3 ? i : (i < 6 ? i - 3 : i - 6 + 1);
        resultGrid->addWidget(
            NewCaption(MainForm::ElementName(QStringLiteral("lblPP2"), i), QLatin1String(kResultCaptions[i])), row,
            column * 2);
        resultGrid->addWidget(lblPP[i], row, column * 2 + 1);
    }

    auto* calculator = NewFrame(QStringLiteral("fraCalc"), QStringLiteral("Calculator for Pharmacokinetic Parameters"));
    auto* inner = new QVBoxLayout(calculator);
    inner->addWidget(equation);
    inner->addLayout(units);
    inner->addLayout(methods);
    auto* calculate = new QHBoxLayout;
    calculate->addStretch();
    calculate->addWidget(cmdCalc);
    inner->addLayout(calculate);
    inner->addWidget(results);
    inner->addStretch(1);

    const CloseButtons closers = NewCloseButtons();
    cmdOK = closers.ok;
    cmdCancel = closers.cancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmCALPK::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCALPK::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // The room for kWantedLines is there from the start, so the fixed window size includes it.
    lblWanted = new WantedLine(kWantedLines);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calculator, 1);
    layout->addWidget(lblWanted);
    layout->addLayout(buttons);

    // Form_Load runs last because it reads and sets the widgets built above.
    Form_Load();
}

void frmCALPK::Form_Load()
{
    setWindowTitle(QStringLiteral("Calculator for Pharmacokinetic Parameters"));
    // The starting entries by list index: concentration 2, time 0 and dose 0.
    const int startUnits[3] = {2, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Signals are blocked so that txtP_Change does not run before every box has its starting
        // text.
        const QSignalBlocker quiet(cboP[i]);
        cboP[i]->setCurrentIndex(startUnits[i]);
    }
    ShowMomentUnits();
    for (int i = 0; i < 9; ++i) {
        const QSignalBlocker quiet(txtP[i]);
        ResetTextBox(txtP[i], Qt::AlignRight);
        txtP[i]->setMaxLength(32767);
        // The dose starts in fixed format with five decimals, and the other boxes start in
        // exponent format.
        txtP[i]->setText(FormatLocaleDouble(0, i == 0 ? kFmtFixed5 : kFmtExponent, DecimalSeparator()));
    }
    // Clearing the results and the snapshot disables OK until a new calculation succeeds.
    m_result = PkCalcResult{};
    m_calculatedInputs.clear();
    ShowResults();
    // Checking a button that is already checked emits no toggled signal, so in that case the first
    // method is applied by hand.
    if (optP[0]->isChecked())
        optP_Click(kPkExponentialModel);
    else
        optP[0]->setChecked(true);
    // Placement comes last so that the size hint covers the finished contents.
    PlaceBesideMainWindow(9000, 8120);
}

void frmCALPK::ShowMomentUnits()
{
    const int conc = cboP[0]->currentIndex();
    const int time = cboP[1]->currentIndex();
    m_momentCaptions[0]->setText(AucCaption(conc, time));
    m_momentCaptions[1]->setText(MrtCaption(time));
}

void frmCALPK::optP_Click(int method)
{
    m_method = method;
    // 1 - method switches between the two methods 0 and 1, so the other group is disabled before
    // this one is enabled.
    EnableInputGroup(1 - method, false);
    EnableInputGroup(method, true);
    txtP_Change();
}

void frmCALPK::EnableInputGroup(int group, bool enabled)
{
    // The exponential group covers boxes 1 to 6 and the moment group boxes 7 and 8.
    const int first = group == kPkExponentialModel ? 1 : 7;
    const int last = group == kPkExponentialModel ? 6 : 8;
    for (int i = first; i <= last; ++i)
        SetTextBoxEnabled(txtP[i], enabled);
    // Both groups are passed in turn, and the last call, for the chosen method, decides whether
    // the six labels are enabled.
    for (int i : kExponentialOnly)
        lblPP[i]->setEnabled(group == kPkExponentialModel);
}

PkCalcInputs frmCALPK::ReadInputs() const
{
    PkCalcInputs in;
    in.method = m_method;
    in.concUnit = cboP[0]->currentIndex();
    in.timeUnit = cboP[1]->currentIndex();
    in.doseUnit = cboP[2]->currentIndex();
    double* values[9] = {&in.dose, &in.a, &in.b, &in.c, &in.alpha, &in.beta, &in.gamma, &in.auc, &in.mrt};
    // A box that holds no number is an input not given, as an empty one is: Calculate waits for it.
    for (int i = 0; i < 9; ++i)
        *values[i] = ReadTextBoxDouble(txtP[i]).value_or(0.0);
    return in;
}

QStringList frmCALPK::InputState() const
{
    // This is the snapshot compared for OK: box texts as typed, the three list indexes and the
    // method, so retyping 1.5 as 1.50 counts as a change.
    QStringList state;
    for (const QLineEdit* box : txtP)
        state.append(box->text());
    for (const QComboBox* list : cboP)
        state.append(QString::number(list->currentIndex()));
    state.append(QString::number(m_method));
    return state;
}

QString frmCALPK::BoxCaption(int box) const
{
    // The dose's unit stands in its list between the caption and the box; the box k of the
    // methods has the caption lblP(k).
    const QString name = box == 0 ? QStringLiteral("lblUnit(2)") : MainForm::ElementName(QStringLiteral("lblP"), box);
    const auto* caption = findChild<QLabel*>(name);
    const QString text = caption != nullptr ? caption->text() : QString();
    // For the dose, the caption text and the current dose unit are joined with a space before
    // CaptionAsName.
    return CaptionAsName(box == 0 ? text + QLatin1Char(' ') + cboP[2]->currentText() : text);
}

void frmCALPK::txtP_Change()
{
    AidButton calculate{CaptionAsName(cmdCalc->text()), {}};
    // Calculate waits for each missing input, which is shown as "caption > 0".
    for (PkInput input : PkCalcMissingInputs(ReadInputs()))
        calculate.Needs.append(BoxCaption(int(input)) + QStringLiteral(" > 0"));
    AidButton ok{CaptionAsName(cmdOK->text()), {}};
    // OK needs a calculation whose snapshot matches the present inputs.
    if (m_calculatedInputs.isEmpty() || m_calculatedInputs != InputState())
        ok.Needs.append(CalculatedNeed(calculate.Caption));
    cmdCalc->setEnabled(calculate.Needs.isEmpty());
    cmdOK->setEnabled(ok.Needs.isEmpty());
    std::vector<AidBox> boxes;
    for (int i = 0; i < 9; ++i)
        boxes.push_back({BoxCaption(i), txtP[i]->text(), txtP[i]->isEnabled()});
    lblWanted->SetWanted(AidWantsText(boxes, {calculate, ok}, DecimalSeparator()));
}

void frmCALPK::ShowResults()
{
    const double values[8] = {m_result.V1,  m_result.V2,  m_result.V3,  m_result.K10,
                              m_result.K12, m_result.K21, m_result.K13, m_result.K31};
    for (int i = 0; i < 8; ++i) {
        ResetLabel(lblPP[i], Qt::AlignRight | Qt::AlignVCenter);
        // Zeroed results, as after loading or a failed calculation, show as 0 in exponent format.
        lblPP[i]->setText(ExponentText(values[i]));
    }
}

void frmCALPK::cmdCalc_Click()
{
    // Nothing happens while Calculate is waiting for inputs.
    if (!cmdCalc->isEnabled())
        return;
    const PkCalcResult result = CalculatePkParameters(ReadInputs());
    // A failed calculation clears the results and the snapshot, so OK stays disabled; its message
    // is shown only after the wants line is updated.
    m_result = result.ok ? result : PkCalcResult{};
    m_calculatedInputs = result.ok ? InputState() : QStringList();
    ShowResults();
    txtP_Change();
    if (!result.ok)
        ShowAidMessage(this, result.message);
}

void frmCALPK::cmdOK_Click()
{
    // Nothing is written while OK is waiting for a matching calculation.
    if (!cmdOK->isEnabled())
        return;
    // Volumes in mL, rate constants per the calculator's time unit.
    const double results[8] = {m_result.V1,  m_result.V2,  m_result.V3,  m_result.K10,
                               m_result.K12, m_result.K21, m_result.K13, m_result.K31};
    // The page's first unit list takes entry 1, and its second takes the calculator's own time
    // index, so the rate constants keep their time unit.
    AidValues values{{{QStringLiteral("cbo4P(0)"), 1}, {QStringLiteral("cbo4P(1)"), cboP[1]->currentIndex()}}, {}};
    for (int i = 0; i < 8; ++i)
        values.Boxes.emplace_back(MainForm::ElementName(QStringLiteral("txt4P"), i), results[i]);
    // On a refusal the dialog stays open, because HandAidValues has already shown the message.
    if (!HandAidValues(this, values))
        return;
    close();
}

void frmCALPK::cmdCancel_Click() { close(); }
