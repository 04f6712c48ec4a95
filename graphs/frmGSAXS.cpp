/*
 * Runs the axis settings dialog for one graph kind. The X and Y tabs hold scale limits, division
 * count, number style, decimals and font, and all three tabs hold line width and colour. Form_Load
 * copies the kind's X and Y axes and the model's LayerAxis into AxisCopy, and every control edits
 * only that copy. Limits are shown multiplied by m_factor and stored multiplied by m_inverse, so
 * the boxes hold display units. cmdOK_Click reads every box again and refuses a bad typed range.
 * Otherwise it writes the copy back to the model, has the view redraw its plot and closes.
 */
#include "frmGSAXS.h"

#include "ControlUtils.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "formatrecords.h"
#include "graphpageview.h"
#include "itemlines.h"
#include "numberformat.h"
#include "seriesprep.h"
#include "xygraph.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// The dialog's fixed size is 7920 × 5040 twips, which is 5.5 × 3.5 inches at 1440 twips an inch.
constexpr int kWidthTwips = 7920;
constexpr int kHeightTwips = 5040;
// The index of the Z tab. Axes below it (X and Y) have the scale group; the Z axis has only line
// settings.
constexpr int kDepthAxis = 2;

// The display factors of the X and Y axes of graph `kind` in the case's display units.
void AxisFactors(const ModelState& m, int kind, std::array<double, 2>& factor, std::array<double, 2>& inverse)
{
    // A blank state holding just the units and graph choices, with CurrentGraph set to `kind`.
    // This lets the unit functions answer for this kind without changing the model's own
    // CurrentGraph.
    ModelState units;
    units.CurrentGraph = qint16(kind);
    units.AmountUnit = m.AmountUnit;
    units.BloodConcUnit = m.BloodConcUnit;
    units.SkinConcUnit = m.SkinConcUnit;
    units.DepthUnit = m.DepthUnit;
    units.PdGraphXChoice = m.PdGraphXChoice;
    units.PdGraphYChoice = m.PdGraphYChoice;
    factor = {GetXUnitFactor(units), GetYUnitFactor(units)};
    inverse = {GetXUnitFactorInverse(units), GetYUnitFactorInverse(units)};
}

QLineEdit* NumberBox(const char* base, int index)
{
    // The box is named base plus index (for example txtA2 with index 1), so it can be found by
    // name like the other controls.
    auto* box = NamedControl(new QLineEdit, IndexedName(base, index));
    InstallNumericBoxHandlers(box, kRealNumber);
    return box;
}

}  // namespace

frmGSAXS::frmGSAXS(QWidget* parent) : FormatDialog(QStringLiteral("frmGSAXS"), QStringLiteral("dlgA"), parent)
{
    setWindowTitle(QStringLiteral("Graph: Axis Settings"));
    sstA = NamedControl(new QTabWidget, QStringLiteral("sstA"));
    const QString tabs[3] = {QStringLiteral("&X-Axis"), QStringLiteral("&Y-Axis"), QStringLiteral("&Z-Axis")};
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t a = std::size_t(axis);
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);

        auto* line = new QGroupBox(QStringLiteral("Axis Line"));
        // Line width runs from 1 to 10. Each change goes into the copy and redraws that axis's
        // sample.
        AxisWidth[a] =
            MakeSpinLabel(IndexedName("lblAW", axis), IndexedName("updAW", axis), 1, 10, [this, a](int width) {
                AxisCopy[a].LineWidth = qint16(width);
                DrawAxisLineSample(int(a));
            });
        cmdColor[a] = NamedControl(new QPushButton(QStringLiteral("&Line Color...")), IndexedName("cmdColor", axis));
        picAL[a] = MakeSamplePicture(IndexedName("picAL", axis), TwipsToPixels(1500), TwipsToPixels(330));
        auto* lineGrid = new QGridLayout(line);
        lineGrid->addWidget(new QLabel(QStringLiteral("Width:")), 0, 0);
        lineGrid->addWidget(AxisWidth[a].Label, 0, 1);
        lineGrid->addWidget(AxisWidth[a].Spin, 0, 2);
        lineGrid->addWidget(cmdColor[a], 0, 3);
        lineGrid->addWidget(new QLabel(QStringLiteral("Sample:")), 0, 4);
        lineGrid->addWidget(picAL[a], 0, 5);
        lineGrid->setColumnStretch(6, 1);
        connect(cmdColor[a], &QPushButton::clicked, this, [this, axis] { cmdColor_Click(axis); });

        // Only X and Y get the scale group. Their txtA, lstA, cmdFont and related entries are
        // built here and are used only for axes below kDepthAxis.
        if (axis < kDepthAxis) {
            auto* scale = new QGroupBox(QStringLiteral("Scale Number"));
            txtA[a] = NumberBox("txtA", axis);
            txtA2[a] = NumberBox("txtA2", axis);
            txtA3[a] = NumberBox("txtA3", axis);
            lstA[a] = NamedControl(new QListWidget, IndexedName("lstA", axis));
            lstA[a]->setFixedHeight(TwipsToPixels(900));
            AxisDecimals[a] =
                MakeSpinLabel(IndexedName("lblAD", axis), IndexedName("updAD", axis), 1, 10, [this, a](int decimals) {
                    AxisCopy[a].Decimals = qint16(decimals);
                    ShowAxisScale(int(a));
                });
            lblAS[a] = NamedControl(new QLabel, IndexedName("lblAS", axis));
            lblAS[a]->setFrameShape(QFrame::Panel);
            lblAS[a]->setFrameShadow(QFrame::Sunken);
            lblAS[a]->setAutoFillBackground(true);
            lblAS[a]->setBackgroundRole(QPalette::Base);
            cmdFont[a] = NamedControl(new QPushButton(QStringLiteral("&Font...")), IndexedName("cmdFont", axis));

            auto* grid = new QGridLayout(scale);
            const std::pair<const char*, QLineEdit*> boxes[3] = {
                {"Minimum:", txtA[a]}, {"Maximum:", txtA2[a]}, {"Division Number:", txtA3[a]}};
            for (int row = 0; row < 3; ++row) {
                auto* caption = new QLabel(QString::fromLatin1(boxes[row].first));
                caption->setBuddy(boxes[row].second);
                grid->addWidget(caption, row, 0);
                grid->addWidget(boxes[row].second, row, 1);
            }
            grid->addWidget(new QLabel(QStringLiteral("Style:")), 0, 2);
            grid->addWidget(lstA[a], 0, 3, 3, 1);
            grid->addWidget(new QLabel(QStringLiteral("Decimal Place:")), 3, 0);
            auto* decimals = new QHBoxLayout;
            decimals->addWidget(AxisDecimals[a].Label);
            decimals->addWidget(AxisDecimals[a].Spin);
            decimals->addStretch();
            grid->addLayout(decimals, 3, 1);
            grid->addWidget(new QLabel(QStringLiteral("Sample:")), 4, 0);
            grid->addWidget(lblAS[a], 4, 1);
            grid->addWidget(cmdFont[a], 4, 3);
            pageLayout->addWidget(scale);

            // textEdited fires only on user typing, not on setText. So the flags mark real input,
            // while the values ShowAxisScale writes into the boxes stay unmarked.
            for (int which = 0; which < 2; ++which) {
                QLineEdit* box = which == 0 ? txtA[a] : txtA2[a];
                connect(box, &QLineEdit::textEdited, this, [this, a, which] {
                    m_limitTyped[a][std::size_t(which)] = true;
                    m_rangeTyped[a] = true;
                });
                connect(box, &QLineEdit::editingFinished, this, [this, axis, which] { StoreLimit(axis, which); });
            }
            // The division box marks only the range as typed. StoreDivisions reads it on every
            // editingFinished regardless.
            connect(txtA3[a], &QLineEdit::textEdited, this, [this, a] { m_rangeTyped[a] = true; });
            connect(txtA3[a], &QLineEdit::editingFinished, this, [this, axis] { StoreDivisions(axis); });
            connect(lstA[a], &QListWidget::currentRowChanged, this, [this, axis](int) { lstA_Click(axis); });
            connect(cmdFont[a], &QPushButton::clicked, this, [this, axis] { cmdFont_Click(axis); });
        }
        pageLayout->addWidget(line);
        pageLayout->addStretch();
        sstA->addTab(page, tabs[axis]);
    }

    QVBoxLayout* buttons = MakeCommandButtons(QStringLiteral("&OK"), true, cmdOK, cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sstA, 1);
    layout->addLayout(buttons);
    connect(sstA, &QTabWidget::currentChanged, this, [this](int) { sstA_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Form_Load();
}

void frmGSAXS::Form_Load()
{
    // Work is done on copies, so Cancel or closing leaves the model untouched until OK.
    const ModelState& m = Model();
    const std::size_t k = std::size_t(Kind());
    AxisCopy = {m.GraphXAxis[k], m.GraphYAxis[k], m.LayerAxis};
    AxisFactors(m, Kind(), m_factor, m_inverse);
    FixDesignedSize(kWidthTwips, kHeightTwips);
    for (int axis = 0; axis < kDepthAxis; ++axis) {
        const std::size_t a = std::size_t(axis);
        // Blocking signals keeps clear() and addItems from running lstA_Click, which would store
        // the boxes and change NumberStyle while loading.
        const QSignalBlocker quiet(lstA[a]);
        lstA[a]->clear();
        lstA[a]->addItems({QStringLiteral("Integer"), QStringLiteral("Decimal"), QStringLiteral("Exponent")});
        for (QLineEdit* box : {txtA[a], txtA2[a], txtA3[a]})
            ResetTextBox(box, Qt::AlignRight);
        ResetLabel(AxisDecimals[a].Label, Qt::AlignRight | Qt::AlignVCenter);
        ResetLabel(lblAS[a], Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int axis = 0; axis < 3; ++axis) {
        ResetLabel(AxisWidth[std::size_t(axis)].Label, Qt::AlignRight | Qt::AlignVCenter);
        // AxisTab follows the axis being filled while this loop runs; sstA_Click then sets it to
        // the shown tab.
        AxisTab = axis;
        if (axis < kDepthAxis)
            ShowAxisScale(axis);
        DrawAxisLineSample(axis);
    }
    // The Z tab can be opened only for graph kind 2. For other kinds, LayerAxis is written back at
    // OK exactly as it was loaded.
    sstA->setTabEnabled(kDepthAxis, Kind() == 2);
    sstA->setCurrentIndex(0);
    sstA_Click();
}

void frmGSAXS::sstA_Click()
{
    // Only the shown tab's Line Color and Font buttons are enabled; the other tabs' buttons are
    // disabled.
    AxisTab = sstA->currentIndex();
    for (int axis = 0; axis < 3; ++axis) {
        cmdColor[std::size_t(axis)]->setEnabled(axis == AxisTab);
        if (axis < kDepthAxis)
            cmdFont[std::size_t(axis)]->setEnabled(axis == AxisTab);
    }
}

// Fills the scale controls from the copy and clears the per-limit flags. Until the user types
// again, StoreLimit ignores these boxes, so a limit shown rounded by the pattern keeps its full
// value.
void frmGSAXS::ShowAxisScale(int axis)
{
    const std::size_t a = std::size_t(axis);
    const GraphItem& item = AxisCopy[a];
    const QString pattern = GetScaleNumberFormat(item);
    const QChar point = DecimalSeparator();
    // Example: AxisMin 0.0025 with factor 1000 shows as 2.5 in the pattern's style.
    txtA[a]->setText(FormatLocaleDouble(item.AxisMin * m_factor[a], pattern, point));
    txtA2[a]->setText(FormatLocaleDouble(item.AxisMax * m_factor[a], pattern, point));
    txtA3[a]->setText(QString::number(item.Divisions));
    m_limitTyped[a] = {false, false};
    m_limitUnreadable[a] = {false, false};
    {
        const QSignalBlocker quiet(lstA[a]);
        // A style outside 0 to 2 shows no selected row. Signals are blocked, so this does not call
        // lstA_Click.
        lstA[a]->setCurrentRow(item.NumberStyle >= 0 && item.NumberStyle <= 2 ? item.NumberStyle : -1);
    }
    // Style 0 (Integer) has no decimal places, so the decimals spin is disabled for it.
    AxisDecimals[a].Label->setEnabled(item.NumberStyle != 0);
    AxisDecimals[a].Spin->setEnabled(item.NumberStyle != 0);
    ShowSpinNumber(AxisDecimals[a], item.Decimals);
    ShowItemFont(lblAS[a], item);
    // The sample label shows the format pattern itself, in the axis font set just above.
    lblAS[a]->setText(pattern);
}

void frmGSAXS::DrawAxisLineSample(int axis)
{
    const GraphItem& item = AxisCopy[std::size_t(axis)];
    DrawSample(picAL[std::size_t(axis)], [&item](Canvas& canvas) {
        const QRectF area = canvas.ScaleArea();
        // With the area's top at 0 and height 330, the line is drawn at 165 across the full width.
        const double middle = (area.height() + area.top()) / 2;
        DrawItemLine(canvas, 0, middle, area.width(), middle, item);
    });
    // Keeps the width spin in step with the copy, for example after Form_Load.
    ShowSpinNumber(AxisWidth[std::size_t(axis)], item.LineWidth);
}

void frmGSAXS::StoreLimit(int axis, int which)
{
    const std::size_t a = std::size_t(axis);
    // Only typed text is taken: a limit shown rounded keeps its own value.
    if (!m_limitTyped[a][std::size_t(which)])
        return;
    // A number too large for a double is kept out of the copy and refused at OK.
    const std::optional<double> typed =
        ParseLocaleDouble((which == 0 ? txtA[a] : txtA2[a])->text(), DecimalSeparator());
    // Example: typed 2500 with inverse 0.001 stores 2.5. Unparsable text, or a product that
    // overflows, sets the flag and leaves the copy's old value in place.
    m_limitUnreadable[a][std::size_t(which)] = !typed || !std::isfinite(*typed * m_inverse[a]);
    if (!m_limitUnreadable[a][std::size_t(which)])
        (which == 0 ? AxisCopy[a].AxisMin : AxisCopy[a].AxisMax) = *typed * m_inverse[a];
}

void frmGSAXS::StoreDivisions(int axis)
{
    // Whatever ReadTextBoxInteger returns is stored. A count below 1 is refused only at OK, and
    // only if the range was typed.
    AxisCopy[std::size_t(axis)].Divisions = ReadTextBoxInteger(txtA3[std::size_t(axis)]);
}

void frmGSAXS::lstA_Click(int axis)
{
    const std::size_t a = std::size_t(axis);
    const int row = lstA[a]->currentRow();
    // A row of -1 (no selection) leaves the style unchanged.
    if (row < 0)
        return;
    // What was typed is kept before the boxes show the limits in the new style.
    StoreLimit(axis, 0);
    StoreLimit(axis, 1);
    // ShowAxisScale below rewrites the three boxes and clears the typed flags, so anything typed
    // must be taken first or it would be lost.
    StoreDivisions(axis);
    AxisCopy[a].NumberStyle = qint16(row);
    ShowAxisScale(axis);
}

void frmGSAXS::cmdColor_Click(int axis)
{
    // The sample is redrawn only when ColorStep returns true.
    if (ColorStep(AxisCopy[std::size_t(axis)].LineColor))
        DrawAxisLineSample(axis);
}

void frmGSAXS::cmdFont_Click(int axis)
{
    // A font chosen is the sample's; the limit boxes keep what was typed, as the user left them.
    const std::size_t a = std::size_t(axis);
    if (FontStep(AxisCopy[a]))
        ShowItemFont(lblAS[a], AxisCopy[a]);
}

bool frmGSAXS::CheckTypedRange(int axis)
{
    const std::size_t a = std::size_t(axis);
    // A range the user never touched is accepted as loaded, even if its values would fail the
    // checks below.
    if (!m_rangeTyped[a])
        return true;
    const GraphItem& item = AxisCopy[a];
    QLineEdit* wrong = nullptr;
    QString caption;
    // Checks run in order minimum, maximum, divisions, and only the first failure is reported.
    // Example: min 10 and max 5 flag Maximum. A NaN maximum also fails, since !(max > min) is true
    // for NaN.
    if (m_limitUnreadable[a][0] || !std::isfinite(item.AxisMin)) {
        wrong = txtA[a];
        caption = QStringLiteral("Minimum:");
    } else if (m_limitUnreadable[a][1] || !std::isfinite(item.AxisMax) || !(item.AxisMax > item.AxisMin)) {
        wrong = txtA2[a];
        caption = QStringLiteral("Maximum:");
    } else if (item.Divisions < 1) {
        wrong = txtA3[a];
        caption = QStringLiteral("Division Number:");
    }
    if (wrong == nullptr)
        return true;
    // Switches to the failing axis's tab before the warning, so the box the warning points at is
    // visible.
    sstA->setCurrentIndex(axis);
    WarnInvalidValue(this, caption, wrong);
    return false;
}

void frmGSAXS::cmdOK_Click()
{
    // Boxes are read once more so the text shown at OK is taken even when no editingFinished
    // stored it. Only typed limits are read.
    for (int axis = 0; axis < kDepthAxis; ++axis) {
        StoreLimit(axis, 0);
        StoreLimit(axis, 1);
        StoreDivisions(axis);
    }
    // Both axes are checked before anything is written, so a refusal leaves the model unchanged
    // and the dialog open.
    for (int axis = 0; axis < kDepthAxis; ++axis) {
        if (!CheckTypedRange(axis))
            return;
    }
    ModelState& m = Model();
    const std::size_t k = std::size_t(Kind());
    m.GraphXAxis[k] = AxisCopy[0];
    m.GraphYAxis[k] = AxisCopy[1];
    m.LayerAxis = AxisCopy[2];
    // The plot is redrawn only when View() returns a view.
    if (GraphPageView* view = View())
        view->RedrawPlot();
    close();
}
