// The steady-state regression frames of the Graph and Graph 2 pages and the in vitro
// parameter commands of the Analysis page.
#include "DataPageControls.h"

#include "analysisruns.h"
#include "observeddata.h"

#include "ControlUtils.h"
#include "EngineLibrary.h"
#include "FrameWidgets.h"
#include "modCASE.h"

#include "modelstate.h"
#include "numberformat.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace datapages {

namespace {

// The controls of one data set's regression frame.
struct RegressionControls {
    QString Option;
    QString Points;
    QString Spinner;
    QString Command;
    QString List;
};

RegressionControls ControlsOf(qint16 set)
{
    if (set == 1)
        return {QStringLiteral("opt3E"), QStringLiteral("lbl3E"), QStringLiteral("upd3E"), QStringLiteral("cmd3E"),
                QStringLiteral("lst3E")};
    return {QStringLiteral("opt1E0"), QStringLiteral("lbl1E0"), QStringLiteral("upd1E0"), QStringLiteral("cmd1E0"),
            QStringLiteral("lst1E0")};
}

void EmptyResultLabels(const QString& base)
{
    for (QLabel* label : Array<QLabel>(base))
        label->clear();
}

// Writes `text` into box `name`; true when the number the box holds changed with it.
bool SetBoxNumber(const QString& name, const QString& text)
{
    auto* box = MainControl<QLineEdit>(name);
    if (box == nullptr)
        return false;
    const std::optional<double> before = ParseLocaleDouble(box->text(), Separator());
    box->setText(text);
    return before != ParseLocaleDouble(text, Separator());
}

// @brief The Analysis boxes that a window of one data set fills (the flux, then the lag time),
// the labels of the parameters calculated from them, and the fields of `s` that keep both.
struct WindowInputs {
    QString Boxes;
    int FluxBox;
    QString Results;
    double& Flux;
    double& LagTime;
};

WindowInputs WindowInputsOf(ModelState& s, qint16 set)
{
    const bool second = set == 1;
    const bool twoLayers = second || s.AnalysisLayers == 1;
    EstimationDataRecord& e = s.EstimationData;
    return {twoLayers ? QStringLiteral("txt4E1") : QStringLiteral("txt4E0"), second ? 4 : (twoLayers ? 2 : 1),
            twoLayers ? QStringLiteral("lbl4E1") : QStringLiteral("lbl4E0"), second ? e.FluxStripped : e.FluxIntact,
            second ? e.LagStripped : e.LagIntact};
}

// The boxes of the thicknesses a regression of `layers` (AnalysisLayers) takes into the case:
// the stratum corneum's, then the whole skin's; none for another analysis.
QStringList ThicknessBoxes(qint16 layers)
{
    if (layers == 0)
        return {QStringLiteral("txt4E0(0)")};
    if (layers == 1)
        return {QStringLiteral("txt4E1(0)"), QStringLiteral("txt4E1(1)")};
    return {};
}

// The page's mode, points per window and thicknesses, into `s`.
void ReadRegressionSettings(ModelState& s, qint16 set)
{
    const RegressionControls c = ControlsOf(set);
    const auto* automatic = MainControl<QRadioButton>(At(c.Option, 1));
    const qint16 mode = automatic != nullptr && automatic->isChecked() ? 1 : 0;
    const qint16 points = ReadLabelInteger(MainControl<QLabel>(c.Points));
    if (set == 0) {
        s.RegAutoMode = mode;
        s.RegPoints = points;
        s.RegSelected = 0;
    } else if (set == 1) {
        s.RegAutoMode2 = mode;
        s.RegPoints2 = points;
        s.RegSelected2 = 0;
    }
    // A thickness box that holds no number leaves the case's thickness as it is.
    EstimationDataRecord& e = s.EstimationData;
    const QStringList boxes = ThicknessBoxes(s.AnalysisLayers);
    if (boxes.size() > 0)
        e.ThicknessSC = ReadBox(boxes[0]).value_or(e.ThicknessSC);
    if (boxes.size() > 1)
        e.ThicknessWhole = ReadBox(boxes[1]).value_or(e.ThicknessWhole);
}

void RegressionCommand(qint16 set)
{
    // The thicknesses the regression takes into the case (ReadRegressionSettings).
    QList<QLineEdit*> thicknesses;
    for (const QString& name : ThicknessBoxes(Model().AnalysisLayers))
        thicknesses.append(MainControl<QLineEdit>(name));
    if (RefuseUnreadableAnalysisBox(thicknesses))
        return;
    const HourglassPointer busy;
    if (!ReadDataSheet(set))
        return;
    ModelState s = Model();
    ReadRegressionSettings(s, set);
    const FileResult run = RunRegression(s, set, RegressionCall(set));
    if (!run.ok) {
        Warn(run.message);
        return;
    }
    Model() = std::move(s);
    const ModelState& m = Model();
    // The automatic search reports the width of the window it chose.
    if ((set == 1 ? m.RegAutoMode2 : m.RegAutoMode) == 1)
        ShowPointCount(set, set == 1 ? m.RegPoints2 : m.RegPoints, ObservedPointCount(m, set));
    ShowRegressionList(set, true);
    WriteWorkingModelFile();
}

// The data of set `set` and the line of window `row` (-1 none) on the graph.
void DrawWindow(qint16 set, int row)
{
    const bool second = set == 1;
    DrawDataPreview(second ? 12 : 10);
    if (row >= 0)
        DrawDataPreview(second ? 13 : 11, qint16(row));
}

// The user's pick in the list of data set `set`: the chosen window's line on the graph, its
// flux and lag time in the analysis boxes. The results of the last calculation came from the
// boxes: they go when the pick changes a box, and stay when it leaves the boxes as they were.
void SelectRange(qint16 set, int row)
{
    ModelState& m = Model();
    if (row < 0)
        return;
    const bool second = set == 1;
    (second ? m.RegSelected2 : m.RegSelected) = qint16(row);
    DrawWindow(set, row);
    const std::vector<double>& slope = second ? m.RegSlope2 : m.RegSlope;
    const std::vector<double>& lag = second ? m.RegLagTime2 : m.RegLagTime;
    if (std::size_t(row) >= slope.size() || std::size_t(row) >= lag.size())
        return;
    // The flux goes into the box in mcg/cm2/h whatever the display unit of amounts.
    const QString flux = FormatLocaleDouble(slope[std::size_t(row)], kFmtExponent, Separator());
    const QString lagTime = FormatLocaleDouble(lag[std::size_t(row)], kFmtFixed5, Separator());
    const WindowInputs inputs = WindowInputsOf(m, set);
    const bool fluxChanged = SetBoxNumber(At(inputs.Boxes, inputs.FluxBox), flux);
    const bool lagChanged = SetBoxNumber(At(inputs.Boxes, inputs.FluxBox + 1), lagTime);
    if (fluxChanged || lagChanged)
        EmptyResultLabels(inputs.Results);
    // The case takes the flux and lag time as the boxes show them, as a save reads them, and
    // the graphs' notes tell these, not those of the window picked before.
    inputs.Flux = ReadBox(At(inputs.Boxes, inputs.FluxBox)).value_or(inputs.Flux);
    inputs.LagTime = ReadBox(At(inputs.Boxes, inputs.FluxBox + 1)).value_or(inputs.LagTime);
    PrepareGraphNotes();
}

// The user changed the point count: the case keeps it, and the list, whose windows are of the
// count before, goes with the pick in it.
void PointCountChanged(qint16 set, int points)
{
    const RegressionControls c = ControlsOf(set);
    if (auto* label = MainControl<QLabel>(c.Points))
        label->setText(QString::number(points));
    if (!CaseIsShown())
        return;
    ModelState& m = Model();
    (set == 1 ? m.RegPoints2 : m.RegPoints) = qint16(points);
    (set == 1 ? m.RegSelected2 : m.RegSelected) = 0;
    if (auto* list = MainControl<QListWidget>(c.List)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    DrawDataPreview(set == 1 ? 12 : 10);
}

void ModeClicked(qint16 set, int index)
{
    const RegressionControls c = ControlsOf(set);
    for (int i = 0; i < 2; ++i)
        PaintOptionChosen(MainControl(At(c.Option, i)), i == index);
    for (const QString& name : {c.Points, c.Spinner})
        if (QWidget* control = MainControl(name))
            control->setEnabled(index == 0);
}

void CalculateParametersCommand(qint16 layers)
{
    const HourglassPointer busy;
    const bool estimated = CalculateInVitro(layers);
    // A refused or failed calculation has emptied the estimates, as a refused fit does: the
    // working file keeps the inputs typed without them.
    if (!estimated)
        WriteWorkingModelFile();
    const InVitroFields fields = InVitroFieldsOf(Model());
    for (std::size_t i = 0; i < fields.Estimates.size(); ++i)
        if (auto* label = MainControl<QLabel>(At(fields.Results, int(i))))
            label->setText(*fields.Estimates[i] != 0
                               ? FormatLocaleDouble(*fields.Estimates[i], kFmtExponent, Separator())
                               : QString());
}

}  // namespace

InVitroFields InVitroFieldsOf(ModelState& s)
{
    EstimationDataRecord& e = s.EstimationData;
    if (s.AnalysisLayers == 0)
        return {QStringLiteral("txt4E0"),
                QStringLiteral("lbl4E0"),
                {&e.ThicknessSC, &e.FluxIntact, &e.LagIntact},
                {&e.Dsc, &e.Cs}};
    if (s.AnalysisLayers == 1)
        return {QStringLiteral("txt4E1"),
                QStringLiteral("lbl4E1"),
                {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped},
                {&e.Dsc, &e.Dvs, &e.Kscvs, &e.Cs}};
    return {};
}

void ForgetRegression(ModelState& s, qint16 set)
{
    const bool second = set == 1;
    EstimationDataRecord& e = s.EstimationData;
    const WindowInputs inputs = WindowInputsOf(s, set);
    const std::vector<double>& slope = second ? s.RegSlope2 : s.RegSlope;
    const std::vector<double>& lag = second ? s.RegLagTime2 : s.RegLagTime;
    const int windows = second ? s.RegWindowCount2 : s.RegWindowCount;
    const int picked = second ? s.RegSelected2 : s.RegSelected;
    bool emptied = false;
    // A box that shows the number the pick of the window wrote into it (SelectRange) goes.
    const auto fromWindow = [&](int box, double value, QStringView pattern, double& stored) {
        auto* edit = MainControl<QLineEdit>(At(inputs.Boxes, box));
        if (edit == nullptr)
            return;
        const std::optional<double> shown = ParseLocaleDouble(edit->text(), Separator());
        if (!shown || shown != ParseLocaleDouble(FormatLocaleDouble(value, pattern, Separator()), Separator()))
            return;
        edit->clear();
        stored = 0;
        emptied = true;
    };
    if (picked >= 0 && picked < windows && std::size_t(picked) < slope.size() && std::size_t(picked) < lag.size()) {
        fromWindow(inputs.FluxBox, slope[std::size_t(picked)], kFmtExponent, inputs.Flux);
        fromWindow(inputs.FluxBox + 1, lag[std::size_t(picked)], kFmtFixed5, inputs.LagTime);
    }
    if (emptied) {
        EmptyResultLabels(inputs.Results);
        e.Dsc = 0;
        e.Dvs = 0;
        e.Kscvs = 0;
        e.Cs = 0;
    }
    ClearRegression(s, set);
    if (auto* list = MainControl<QListWidget>(ControlsOf(set).List)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

void ShowPointCount(qint16 set, int count, int points)
{
    const RegressionControls c = ControlsOf(set);
    const int shown = std::clamp(count, 2, std::max(2, points));
    if (auto* spinner = MainControl<UpDown>(c.Spinner)) {
        const QSignalBlocker quiet(spinner);
        spinner->setMaximum(std::max(2, points));
        spinner->setValue(shown);
    }
    if (auto* label = MainControl<QLabel>(c.Points))
        label->setText(QString::number(shown));
}

EngineCall RegressionCall(qint16 set)
{
    return [set](QString& message) { return EngineLibrary::Regression(set, message); };
}

void ShowRegressionList(qint16 set, bool applyPick)
{
    const ModelState& m = Model();
    auto* list = MainControl<QListWidget>(ControlsOf(set).List);
    if (list == nullptr) {
        DrawWindow(set, -1);
        return;
    }
    const RegressionList lines = RegressionListOf(m, set, Separator());
    {
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(lines.Lines);
        list->setCurrentRow(lines.Selected);
    }
    if (applyPick && lines.Selected >= 0)
        SelectRange(set, lines.Selected);
    else
        DrawWindow(set, lines.Selected);
}

void InitRegressionHandlers()
{
    for (qint16 set = 0; set < 2; ++set) {
        const RegressionControls c = ControlsOf(set);
        if (auto* command = MainControl<QPushButton>(c.Command))
            QObject::connect(command, &QPushButton::clicked, command, [set] { RegressionCommand(set); });
        if (auto* list = MainControl<QListWidget>(c.List)) {
            QObject::connect(list, &QListWidget::currentRowChanged, list, [set](int row) { SelectRange(set, row); });
            // A click on the window shown picked puts its values back over values typed since.
            QObject::connect(list, &QListWidget::itemClicked, list,
                             [set, list](QListWidgetItem* item) { SelectRange(set, list->row(item)); });
        }
        if (auto* spinner = MainControl<UpDown>(c.Spinner))
            QObject::connect(spinner, &UpDown::valueChanged, spinner,
                             [set](int points) { PointCountChanged(set, points); });
        for (int i = 0; i < 2; ++i)
            if (auto* option = MainControl<QRadioButton>(At(c.Option, i)))
                QObject::connect(option, &QRadioButton::clicked, option, [set, i] { ModeClicked(set, i); });
    }
    const std::pair<const char*, qint16> calculate[] = {{"cmd4E0", 1}, {"cmd4E1", 0}};
    for (const auto& [name, layers] : calculate)
        if (auto* command = MainControl<QPushButton>(QString::fromLatin1(name)))
            QObject::connect(command, &QPushButton::clicked, command,
                             [layers = layers] { CalculateParametersCommand(layers); });
}

}  // namespace datapages
