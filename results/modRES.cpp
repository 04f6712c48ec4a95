/*
 * Drives the result pages. ConnectResultPageControls binds the grids to the shared models in
 * ResultTables, installs them and the preview pictures as Edit targets, and connects each choice
 * list to its handler. The Show and Setup functions refill a model and then set the grid's fixed
 * lines and widths. The handlers store a choice in the model state or on the main form and redraw
 * what depends on it; most of them do nothing while a simulation runs. Controls are found by name
 * on the main form, and a step is skipped when its control is missing.
 */
#include "modRES.h"

#include "ControlUtils.h"
#include "EditTargets.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "PreviewPictures.h"
#include "RunState.h"
#include "modCASE.h"

#include "captions.h"
#include "exchangefiles.h"
#include "graphchoices.h"
#include "graphvalues.h"
#include "modelfile.h"
#include "modelstate.h"
#include "parameterlist.h"
#include "reportline.h"
#include "resultformat.h"
#include "resulttables.h"
#include "seriesprep.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Column widths of the result grids, in twips.
constexpr int kListLabelWidth = 6600;
constexpr int kListValueWidth = 3000;
constexpr int kTimeColumnWidth = 840;
constexpr int kSeriesColumnWidth = 1560;
constexpr int kLayerColumnWidth = 600;
constexpr int kAxisColumnWidth = 1680;
constexpr int kTimeDistributionWidth = 1440;
constexpr int kLineDistributionWidth = 1320;

QComboBox* List(const char* base, int index)
{
    // The control is named base(index), as in cbo4S(2).
    return MainControl<QComboBox>(MainForm::ElementName(QString::fromLatin1(base), index));
}

bool CaseShown()
{
    const MainForm* form = MainWindow();
    return form != nullptr && form->CaseShown == 1;
}

// The entry chosen in list `base`(index), or -1 when there is no list or no entry.
int Chosen(const char* base, int index)
{
    const QComboBox* list = List(base, index);
    return list != nullptr ? list->currentIndex() : -1;
}

// Fills `list` with `entries` and chooses entry 0, without raising its selection event.
void FillQuietly(QComboBox* list, const QStringList& entries)
{
    FillList(list, entries);
    if (list == nullptr)
        return;
    // The blocker keeps the choice of entry 0 from calling the list's handler; callers call the
    // handler themselves once the list is ready.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(0);
}

void RedrawSkinProfilePreview() { DrawSkinProfilePreview(MainControl(QStringLiteral("picG(2)"))); }

// msg1S and msg6S: one heading row, a narrow time column and wider value columns. The model's
// reset makes the columns anew, so the time column is widened after it.
void ShowTimeSeries(const char* name, TimeSeriesModel& model, std::vector<SeriesColumn> columns)
{
    auto* grid = MainControl<GridView>(QString::fromLatin1(name));
    if (grid != nullptr) {
        grid->SetFixedRows(1);
        grid->SetFixedCols(0);
        grid->SetDefaultColWidth(kSeriesColumnWidth);
    }
    model.Rebuild(std::move(columns), Model().LastTimeIndex);
    if (grid != nullptr)
        grid->SetColWidth(0, kTimeColumnWidth);
}

void ConnectLists(const char* base, int count, void (*handler)(int))
{
    for (int i = 0; i < count; ++i) {
        if (QComboBox* list = List(base, i))
            QObject::connect(list, &QComboBox::currentIndexChanged, list, [handler, i](int) { handler(i); });
    }
}

}  // namespace

void ConnectResultPageControls()
{
    // The set-up may run again on the same window; its handlers are connected once.
    MainForm* form = MainWindow();
    const char* const connected = "resultPagesConnected";
    // A property on the form records that the connections are made.
    if (form == nullptr || form->property(connected).toBool())
        return;
    form->setProperty(connected, true);
    ResultTableModels& tables = ResultTables();
    const std::pair<const char*, QAbstractItemModel*> grids[] = {
        {"msg0S", &tables.ParameterList}, {"msg1S", &tables.TimeCourse}, {"msg3S", &tables.PeakAuc},
        {"msg4S", &tables.Distribution},  {"msg6S", &tables.Effect},
    };
    for (const auto& [name, model] : grids) {
        if (auto* grid = MainControl<GridView>(QString::fromLatin1(name))) {
            grid->setModel(model);
            InstallResultGridEditTarget(grid);
        }
    }
    // Both AUC range lists show the same AucTimes model.
    for (int i = 0; i < 2; ++i) {
        if (QComboBox* list = List("cbo3S", i)) {
            // A run of many output times offers as many entries; none is measured for the size.
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setModel(&tables.AucTimes);
        }
    }
    ConnectLists("cbo1S", 2, cbo1S_Click);
    ConnectLists("cbo3S", 2, cbo3S_Click);
    ConnectLists("cbo4S", 3, cbo4S_Click);
    ConnectLists("cbo5S", 2, cbo5S_Click);
    ConnectLists("cbo7S", 2, cbo7S_Click);
    if (auto* replace = MainControl<QPushButton>(QStringLiteral("cmd4S")))
        QObject::connect(replace, &QPushButton::clicked, replace, [] { cmd4S_Click(); });
    // The position of a picture in the array is the index passed to picG_MouseUp.
    const QList<QWidget*> pictures = form->ControlArray<QWidget>(QStringLiteral("picG"));
    for (int i = 0; i < pictures.size(); ++i)
        InstallPictureEditTarget(pictures[i], i);
}

void ShowParameterList()
{
    ParameterListModel& list = ResultTables().ParameterList;
    list.Clear();
    qint16 row = 0;
    // The rows are written from row 0; the value row holds afterwards becomes the list's last row.
    WriteParameterList(kReportToGrid, row);
    list.SetLastRow(row);
    if (auto* grid = MainControl<GridView>(QStringLiteral("msg0S"))) {
        grid->SetFixedRows(1);
        grid->SetFixedCols(0);
        grid->SetColWidth(0, kListLabelWidth);
        grid->SetColWidth(1, kListValueWidth);
    }
    if (auto* comment = MainControl<QLineEdit>(QStringLiteral("txt0S")))
        comment->setText(Model().CaseComment);
}

void SetupCalculatedDataUnits()
{
    const ModelState& m = Model();
    // Setting an index that differs from the current one raises the list's change signal, so
    // cbo1S_Click runs for it.
    if (QComboBox* amount = List("cbo1S", 0))
        amount->setCurrentIndex(m.AmountUnit);
    if (QComboBox* conc = List("cbo1S", 1))
        conc->setCurrentIndex(m.BloodConcUnit);
}

void ShowTimeCourseTable() { ShowTimeSeries("msg1S", ResultTables().TimeCourse, TimeCourseColumns(Model())); }

void cbo1S_Click(int index)
{
    if (!CaseShown() || SimulationRunning())
        return;
    const int unit = Chosen("cbo1S", index);
    if (unit < 0)
        return;
    HourglassPointer busy;
    ModelState& m = Model();
    const bool effect = m.ModelChoice.Pharmacodynamics == 1;
    // List 0 chooses the amount unit. List 1 chooses the blood concentration unit, which also
    // scales the peak and AUC table and the effect preview.
    if (index == 0) {
        m.AmountUnit = qint16(unit);
        DrawAmountPreview();
    } else {
        m.BloodConcUnit = qint16(unit);
        ShowPeakAucTable();
        DrawBloodConcPreview();
        if (effect)
            DrawEffectPreview();
    }
    ShowTimeCourseTable();
    if (effect)
        ShowEffectTable();
    // The unit stays with the case: the working model file carries it.
    const FileResult written = StoreModelFile(m, m.TempModelFile, true);
    // A failed write is shown to the user; the unit chosen stays in force for this session.
    if (!written.ok)
        ShowCaseMessage(MainWindow(), written.message);
}

void SetupAucTable()
{
    ModelState& m = Model();
    // One time point per output time: LastTimeIndex 24 gives 25 entries, and a negative index
    // gives one.
    m.TimePoints.resize(std::size_t(std::max(0, int(m.LastTimeIndex))) + 1, 0.0);
    ResultTables().PeakAuc.Setup();
    if (auto* grid = MainControl<GridView>(QStringLiteral("msg3S"))) {
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetCurrentCell(1, 1);
    }
    FillAucRangeLists();
}

void FillAucRangeLists()
{
    ModelState& m = Model();
    const int last = std::max(0, int(m.LastTimeIndex));
    QComboBox* from = List("cbo3S", 0);
    QComboBox* to = List("cbo3S", 1);
    {
        // The blockers keep cbo3S_Click from running as the lists are refilled. The range is set
        // directly and the table is drawn once after the block.
        const QSignalBlocker quietFrom(from);
        const QSignalBlocker quietTo(to);
        ResultTables().AucTimes.Refill(last);
        // With 24 as the last time, the range covers entries 0 to 24.
        m.AucRange = {0, qint16(last)};
        if (from != nullptr)
            from->setCurrentIndex(0);
        if (to != nullptr)
            to->setCurrentIndex(last);
    }
    ShowPeakAucTable();
}

void ShowPeakAucTable()
{
    ResultTables().PeakAuc.Refresh();
    // No widths of its own: each column takes the width of its heading and its few values.
    if (auto* grid = MainControl<GridView>(QStringLiteral("msg3S")))
        grid->resizeColumnsToContents();
}

void cbo3S_Click(int index)
{
    if (SimulationRunning())
        return;
    const int entry = Chosen("cbo3S", index);
    if (entry < 0 || index < 0 || index > 1)
        return;
    // List 0 sets the start of the range and list 1 its end.
    Model().AucRange[std::size_t(index)] = qint16(entry);
    ShowPeakAucTable();
}

void ShowObservedAuc()
{
    ModelState& m = Model();
    if (m.AucRange[0] > m.AucRange[1])
        m.AucRange[0] = m.AucRange[1];
    // The lists show the range first: a selection they make raises the data page's own
    // handler, which stores it and comes back here; an index the list does not hold becomes
    // its first entry. The AUC below is then that of the range the lists show.
    for (int i = 0; i < 2; ++i) {
        QComboBox* list = List("cbo1E2", i);
        if (list == nullptr || list->count() == 0)
            continue;
        const int wanted = m.AucRange[std::size_t(i)];
        const int entry = wanted >= 0 && wanted < list->count() ? wanted : 0;
        m.AucRange[std::size_t(i)] = qint16(entry);
        list->setCurrentIndex(entry);
    }
    // The cumulative AUC of drug A over the range is scaled to the blood concentration unit
    // chosen.
    const double auc = AucOverRange(m.CumAucA, m.AucRange[0], m.AucRange[1], false) * BloodConcFactor(m.BloodConcUnit);
    // Data the engine could not sum (times out of order) have no area: no 0 stands for one.
    if (auto* value = MainControl<QLabel>(QStringLiteral("lbl1E2")))
        value->setText(PkAucAnalysed(m) ? FormatExponent(auc) : QString());
    if (auto* unit = MainControl<QLabel>(QStringLiteral("lbl1E22(0)")))
        unit->setText(QStringLiteral("AUC ") + AucUnitName[m.BloodConcUnit] + QStringLiteral(":"));
}

void SetupSkinDistributionTable()
{
    const ModelState& m = Model();
    // The drug list is filled quietly, and the handler then runs once to store the drug and draw
    // the table.
    FillQuietly(List("cbo4S", 0), DrugListEntries(m));
    cbo4S_Click(0);
    // Choosing the case's units raises the lists' selection events when they change.
    if (QComboBox* depth = List("cbo4S", 1))
        depth->setCurrentIndex(m.DepthUnit);
    if (QComboBox* conc = List("cbo4S", 2))
        conc->setCurrentIndex(m.SkinConcUnit);
}

void ShowDistributionTable(qint16 drug)
{
    ModelState& m = Model();
    DistributionModel& table = ResultTables().Distribution;
    const bool transposed = m.DistributionTransposed == 1;
    auto* grid = MainControl<GridView>(QStringLiteral("msg4S"));
    if (grid != nullptr) {
        // Normally the layer labels form a fixed column; transposed, they form a fixed row.
        grid->SetFixedRows(transposed ? 1 : 0);
        grid->SetFixedCols(transposed ? 0 : 1);
        grid->SetDefaultColWidth(transposed ? kLineDistributionWidth : kTimeDistributionWidth);
    }
    table.Rebuild(drug, m.DistributionTransposed);
    // The index of the last line is kept in the state after each rebuild.
    m.DistributionLastLine = qint16(table.LastLine());
    if (grid == nullptr)
        return;
    if (transposed) {
        grid->SetColWidth(0, kAxisColumnWidth);
        grid->SetCurrentCell(1, 0);
    } else {
        grid->SetColWidth(0, kLayerColumnWidth);
        grid->SetColWidth(1, kAxisColumnWidth);
        grid->SetCurrentCell(0, 1);
    }
}

void ShowDistributionTableAfterRun()
{
    MainForm* form = MainWindow();
    const int shown = Chosen("cbo4S", 0);
    // Without a list or a chosen entry, the table shows drug 0.
    const qint16 drug = qint16(shown >= 0 ? shown : 0);
    if (form != nullptr)
        form->DistributionDrug = drug;
    ShowDistributionTable(drug);
}

void cbo4S_Click(int index)
{
    if (SimulationRunning())
        return;
    const int chosen = Chosen("cbo4S", index);
    MainForm* form = MainWindow();
    if (chosen < 0 || form == nullptr)
        return;
    HourglassPointer busy;
    ModelState& m = Model();
    switch (index) {
    case 0:
        // The drug is kept on the form and the units in the model state.
        form->DistributionDrug = qint16(chosen);
        break;
    case 1:
        m.DepthUnit = qint16(chosen);
        break;
    case 2:
        m.SkinConcUnit = qint16(chosen);
        // The concentration unit also scales the skin profile preview, picG(2).
        RedrawSkinProfilePreview();
        break;
    default:
        return;
    }
    ShowDistributionTable(form->DistributionDrug);
}

void cmd4S_Click()
{
    if (SimulationRunning())
        return;
    ModelState& m = Model();
    // The orientation toggles between 0 and 1 on each press.
    m.DistributionTransposed = qint16((m.DistributionTransposed + 1) % 2);
    const MainForm* form = MainWindow();
    ShowDistributionTable(form != nullptr ? form->DistributionDrug : 0);
}

void SetupDistributionGraphLists()
{
    const ModelState& m = Model();
    FillQuietly(List("cbo5S", 0), ProfileLayerEntries(m.ModelChoice.ModelType));
    // Each handler recomputes the graph values with the choices stored so far, so the layer is
    // stored before the drug list is filled.
    cbo5S_Click(0);
    FillQuietly(List("cbo5S", 1), DrugListEntries(m));
    cbo5S_Click(1);
}

void cbo5S_Click(int index)
{
    if (SimulationRunning())
        return;
    const int chosen = Chosen("cbo5S", index);
    if (chosen < 0)
        return;
    HourglassPointer busy;
    ModelState& m = Model();
    if (index == 0)
        m.ProfileLayerChoice = qint16(chosen);
    else if (index == 1)
        m.ProfileDrugChoice = qint16(chosen);
    else
        return;
    // The graph values are worked out before the preview is redrawn and the series are prepared
    // from them.
    WorkOutGraphValues(m);
    RedrawSkinProfilePreview();
    PrepareGraphSeries(m, GraphRun(), 1);
}

void ShowEffectTable() { ShowTimeSeries("msg6S", ResultTables().Effect, EffectColumns(Model())); }

void SetupPdGraphAxes()
{
    const qint16 model = Model().PdParams.PkPdModel;
    FillQuietly(List("cbo7S", 0), PdGraphXEntries(model));
    FillQuietly(List("cbo7S", 1), PdGraphYEntries(model));
    // Both lists are filled before either handler runs, so each handler finds both lists holding
    // entries.
    cbo7S_Click(0);
    cbo7S_Click(1);
}

void cbo7S_Click(int index)
{
    const int chosen = Chosen("cbo7S", index);
    // The chosen entry is read before the checks; nothing is stored when no case is shown, a run
    // is going on or nothing is chosen.
    if (!CaseShown() || SimulationRunning() || chosen < 0)
        return;
    HourglassPointer busy;
    ModelState& m = Model();
    if (index == 0)
        m.PdGraphXChoice = qint16(chosen);
    else if (index == 1)
        m.PdGraphYChoice = qint16(chosen);
    else
        return;
    DrawEffectPreview();
}
