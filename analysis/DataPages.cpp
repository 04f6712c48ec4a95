#include "DataPages.h"

#include "DataGridView.h"
#include "DataPageControls.h"
#include "analysisruns.h"
#include "curvefits.h"
#include "observeddata.h"
#include "texttable.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameWidgets.h"
#include "modCASE.h"

#include "captions.h"
#include "defaults.h"
#include "modelfile.h"
#include "modelstate.h"
#include "numberformat.h"
#include "units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace datapages {

MainForm& Form() { return *MainWindow(); }

bool CaseIsShown() { return MainWindow() != nullptr && MainWindow()->CaseShown != 0; }

QChar Separator() { return DecimalSeparator(); }

void Warn(const QString& message)
{
    if (!message.isEmpty())
        ShowCaseMessage(MainWindow(), message);
}

void WriteWorkingModelFile()
{
    const FileResult written = StoreModelFile(Model(), Model().TempModelFile, false);
    if (!written.ok)
        Warn(written.message);
}

std::optional<double> ReadBox(const QString& name)
{
    const QLineEdit* box = MainControl<QLineEdit>(name);
    return box != nullptr ? ReadTextBoxDouble(box) : 0.0;
}

}  // namespace datapages

using namespace datapages;

namespace {

// The grids' models, owned by their views.
struct DataGrids {
    QPointer<DataSheet> Sheet[2];
    QPointer<TextTableModel> Calculated;
};

DataGrids& Grids()
{
    static DataGrids grids;
    return grids;
}

// The case the pages were last set up for. Another case in the model state (one read from its
// file while the pages still show the case before) must be saved with its own values.
struct PagesCase {
    qint16 Serial = -1;
    qint16 DataType = -1;
};

PagesCase& ShownCase()
{
    static PagesCase shown;
    return shown;
}

bool PagesShowCurrentCase()
{
    const ModelState& m = Model();
    return ShownCase().Serial == m.CurrentCase && ShownCase().DataType == m.DataType;
}

// What the analysis a page runs when it is shown (the AUC, the Cs course) last told of the
// data of a case, by the case's serial: the data and the message.
struct ToldOfData {
    qint16 DataType = -1;
    MeanErrorTable Data;
    QString Message;
};

QHash<qint16, ToldOfData>& Told()
{
    static QHash<qint16, ToldOfData> told;
    return told;
}

// Tells how the analysis the page runs when it is shown went with the data of set 0: a
// failure is told once for the data it failed on, not at every look at the page. Data that
// change tell again, and so do data that come back after a run that went well.
void TellOncePerData(const FileResult& run)
{
    const ModelState& m = Model();
    if (run.ok) {
        Told().remove(m.CurrentCase);
        return;
    }
    ToldOfData now{m.DataType, MeanTableOf(m, 0), run.message};
    const auto told = Told().constFind(m.CurrentCase);
    if (told != Told().cend() && told->DataType == now.DataType && told->Data == now.Data
        && told->Message == now.Message)
        return;
    Told().insert(m.CurrentCase, std::move(now));
    Warn(run.message);
}

// The six arrays of numeric boxes of the data pages, which hold the inputs of an analysis
// beside the data: of a fit, of the in vitro parameters or of the deconvolution.
const char* const kAnalysisInputBoxes[] = {"txt1E1", "txt1E3", "txt1E4", "txt4E0", "txt4E1", "txt4E2"};

QString General(double value) { return FormatGeneralDouble(value, Separator()); }
QString Exponent(double value) { return FormatLocaleDouble(value, kFmtExponent, Separator()); }

void SetText(const QString& name, const QString& text)
{
    if (auto* box = MainControl<QLineEdit>(name))
        box->setText(text);
    else if (auto* label = MainControl<QLabel>(name))
        label->setText(text);
}

// A box that shows a stored input: empty while the input is not set.
QString InputText(double value) { return value > 0 ? General(value) : QString(); }
// A result label: empty while there is no result.
QString ResultText(double value) { return value != 0 ? Exponent(value) : QString(); }

// A result label read back: the stored value when the label still shows it (so a save keeps
// every digit), 0 when empty, else the number the label shows.
double ReadResultLabel(const QString& name, double stored)
{
    const QLabel* label = MainControl<QLabel>(name);
    if (label == nullptr || label->text().isEmpty())
        return 0;
    return label->text() == ResultText(stored) ? stored : ReadLabelDouble(label);
}

void EnableDataTabs(std::initializer_list<int> enabled)
{
    auto* tabs = MainControl<TabControl>(QStringLiteral("sstD(1)"));
    if (tabs == nullptr)
        return;
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setTabEnabled(tab, std::find(enabled.begin(), enabled.end(), tab) != enabled.end());
}

void ShowControl(const QString& name, bool shown)
{
    if (QWidget* control = MainControl(name))
        control->setVisible(shown);
}

void FinishTyping(DataSheet& sheet, QString& message)
{
    for (ObservedTableModel* grid : {&sheet.Replicates(), &sheet.Means()})
        if (message.isEmpty())
            message = grid->FinishEdit();
}

// Shows data set `set` of the state in its grids, in the units of the state's data type.
void FillSet(int set)
{
    DataSheet* sheet = DataSheetOf(set);
    if (sheet == nullptr)
        return;
    // The errors are shown as the type they were computed with, whatever the Options say now.
    sheet->SetUnits(DataGridUnitsOf(Model()), Separator(), Model().CaseErrorType);
    FillDataSet(Model(), set, *sheet);
}

// The tables formed from data set 0 alone, the surface-concentration course of in vitro
// permeation and the cumulative AUC of transdermal blood concentrations, formed anew for the
// data in `s`. The same data give them again digit for digit. A failure leaves the engine's
// mark in the table, which the page that shows the table tells. The AUC of new data is that
// of their whole time span until the user chooses an interval of them.
void FormDataTables(ModelState& s)
{
    if (s.DataType == 1) {
        RunSurfaceProfile(s, SurfaceProfileCall());
    } else if (s.DataType == 3 && s.PkRoute == 0) {
        RunCumulativeAuc(s, AucCall());
        s.AucRange = {0, s.LastTimeIndex};
    }
}

// New observations of data set `set` in `state`: what the analyses derived from the set's
// data before goes, as for data never analysed, so that it never passes for a result of these
// (the regression windows and what they gave, a fit, the deconvolution's table).
void ForgetAnalysesOf(ModelState& state, int set)
{
    switch (state.DataType) {
    case 1:
        ForgetRegression(state, qint16(set));
        break;
    case 2:
    case 4:
        ClearCurveFit(state);
        break;
    case 3:
        if (state.PkRoute == 0)
            ClearDeconvolution(state);
        else
            ClearCurveFit(state);
        break;
    default:
        break;
    }
}

// The inputs beside the data that the analysis of the state's data type is made from: the
// thicknesses, fluxes and lag times of the in vitro parameters, the settings of a fit, or the
// input function and doses of the deconvolution.
std::vector<double> AnalysisInputsOf(ModelState& s)
{
    switch (s.DataType) {
    case 1: {
        std::vector<double> inputs;
        for (const double* input : InVitroFieldsOf(s).Inputs)
            inputs.push_back(*input);
        return inputs;
    }
    case 2:
        return {s.MatrixThickness, s.MatrixLoading};
    case 3:
        if (s.PkRoute == 0)
            return {s.FitCoef.begin(), s.FitCoef.begin() + kDeconvolutionInputs};
        return {s.PkDose, s.PkInfusionTime, s.PkBioavailability, double(s.PkCompartments)};
    case 4:
        return {s.FickApplicationTime, s.EstimationData.ThicknessSC, s.FickVehicleConc};
    default:
        return {};
    }
}

// True when the state holds an analysis made from the inputs beside its data: in vitro
// parameters, a fit or the deconvolution's table.
bool HasAnalysisOfInputs(ModelState& s)
{
    if (s.DataType == 1) {
        const std::vector<double*> estimates = InVitroFieldsOf(s).Estimates;
        return std::any_of(estimates.begin(), estimates.end(), [](const double* e) { return *e != 0; });
    }
    return s.DataType == 3 && s.PkRoute == 0 ? HasDeconvolution(s) : HasCurveFit(s);
}

// What was analysed from the inputs beside the data of `s` goes from it: the in vitro
// parameters, or the fit or deconvolution of the data (ForgetAnalysesOf). The regression
// windows are the data's own.
void ForgetAnalysisOfInputs(ModelState& s)
{
    if (s.DataType != 1) {
        ForgetAnalysesOf(s, 0);
        return;
    }
    for (double* estimate : InVitroFieldsOf(s).Estimates)
        *estimate = 0;
}

// The case's analysis on its page once its inputs changed: the in vitro parameters, the fit's
// result, report and curve, or the deconvolution's table.
void ShowAnalysisOfInputs()
{
    ModelState& m = Model();
    switch (m.DataType) {
    case 1: {
        const InVitroFields fields = InVitroFieldsOf(m);
        for (std::size_t i = 0; i < fields.Estimates.size(); ++i)
            SetText(At(fields.Results, int(i)), ResultText(*fields.Estimates[i]));
        break;
    }
    case 2:
        ShowMatrixReleaseResult();
        break;
    case 3:
        if (m.PkRoute == 0)
            ShowDeconvolutionTable();
        else
            ShowCompartmentFitReport(1, Form().LogPlot);
        break;
    case 4:
        // The depth axis reaches the deepest observation (ShowFickFitResult).
        ShowFickFitResult(Form().LogPlot);
        break;
    default:
        break;
    }
}

// Reads data set `set` from its grids into `state`; a grid that cannot be read is told. New
// observations bring the tables formed from set 0 in step and empty the analyses of the old
// ones, so the state never holds them for other data.
bool ReadSet(ModelState& state, int set, QString& message, bool* changed = nullptr)
{
    DataSheet* sheet = DataSheetOf(set);
    if (sheet == nullptr)
        return true;
    FinishTyping(*sheet, message);
    bool read = false;
    if (!message.isEmpty() || !ReadDataSet(state, set, *sheet, message, &read))
        return false;
    if (read && set == 0)
        FormDataTables(state);
    if (read)
        ForgetAnalysesOf(state, set);
    if (changed != nullptr)
        *changed = read;
    return true;
}

void ComputeMeanErrorGrid(int set)
{
    DataSheet* sheet = DataSheetOf(set);
    if (sheet == nullptr)
        return;
    const HourglassPointer busy;
    QString message;
    FinishTyping(*sheet, message);
    Warn(message);
    ApplyCalcOptions(Model());
    // A case keeps errors of one type: the other data set in use turns to the type too.
    const qint16 errorType = Model().CaseErrorType;
    for (int other = 0; other < GridDataSetCount(Model()); ++other) {
        if (DataSheet* otherSheet = DataSheetOf(other); otherSheet != nullptr && other != set)
            otherSheet->SetErrorType(errorType);
    }
    sheet->SetUnits(DataGridUnitsOf(Model()), Separator(), errorType);
    sheet->ComputeAll();
}

void EnableGraphButton(int index)
{
    if (QWidget* button = MainControl(At(QStringLiteral("cmdG"), index)))
        button->setEnabled(true);
}

void ShowSurfaceProfileTable()
{
    ShowCalculatedTable({QStringLiteral("Time Range [h]"), QStringLiteral("Cs Change [-]")},
                        SurfaceProfileRows(Model(), Separator()), false);
    if (auto* view = MainControl<QTableView>(QStringLiteral("msgE3")))
        view->setColumnWidth(0, std::max(view->columnWidth(0), TwipsToPixels(1500)));
}

}  // namespace

namespace datapages {

bool ReadDataSheets()
{
    bool any = false;
    for (int set = 0; set < GridDataSetCount(Model()); ++set) {
        bool changed = false;
        if (!ReadDataSheet(set, &changed))
            return false;
        any = any || changed;
    }
    if (any)
        WriteWorkingModelFile();
    return true;
}

bool ReadDataSheet(int set, bool* changed)
{
    ModelState read = Model();
    QString message;
    bool newData = false;
    if (!ReadSet(read, set, message, &newData)) {
        Warn(message);
        return false;
    }
    Model() = std::move(read);
    // The graphs' notes tell nothing analysed from the data before.
    if (newData)
        PrepareGraphNotes();
    if (changed != nullptr)
        *changed = newData;
    return true;
}

void ShowCalculatedTable(const QStringList& headers, const QList<QStringList>& rows, bool pointHeadings)
{
    TextTableModel* table = CalculatedDataTable();
    auto* view = MainControl<GridView>(QStringLiteral("msgE3"));
    if (table == nullptr || view == nullptr)
        return;
    view->SetFixedCols(pointHeadings ? 1 : 0);
    view->SetCornerText(pointHeadings ? kPointHeading : QString());
    table->SetTable(headers, rows);
}

double ReadKeptBox(const QString& name, double stored, const QString& shown)
{
    const auto* box = MainControl<QLineEdit>(name);
    if (box != nullptr && box->text() == shown)
        return stored;
    return ReadBox(name).value_or(stored);
}

bool ReadAnalysisInputs(ModelState& s)
{
    const std::vector<double> before = AnalysisInputsOf(s);
    switch (s.DataType) {
    case 1: {
        // The boxes show the general form of the values kept.
        const InVitroFields fields = InVitroFieldsOf(s);
        for (std::size_t i = 0; i < fields.Inputs.size(); ++i) {
            double& input = *fields.Inputs[i];
            input = ReadKeptBox(At(fields.Boxes, int(i)), input, General(input));
        }
        break;
    }
    case 2:
        ReadMatrixReleaseSettings(s);
        break;
    case 3:
        if (s.PkRoute != 0)
            ReadCompartmentFitSettings(s);
        else
            ReadDeconvolutionInputs(s);
        break;
    case 4:
        ReadFickFitSettings(s);
        break;
    default:
        return false;
    }
    if (AnalysisInputsOf(s) == before)
        return false;
    ForgetAnalysisOfInputs(s);
    return true;
}

void AnalysisInputChanged()
{
    if (!CaseIsShown() || !PagesShowCurrentCase())
        return;
    ModelState& m = Model();
    const bool held = HasAnalysisOfInputs(m);
    if (!ReadAnalysisInputs(m))
        return;
    if (held) {
        // As after an analysis refused: the working file and the page hold no result.
        WriteWorkingModelFile();
        ShowAnalysisOfInputs();
    }
    // The graphs' notes name the inputs.
    PrepareGraphNotes();
}

}  // namespace datapages

DataSheet* DataSheetOf(int set) { return set == 0 || set == 1 ? Grids().Sheet[set].data() : nullptr; }

TextTableModel* CalculatedDataTable() { return Grids().Calculated.data(); }

void InitDataPages()
{
    ShownCase() = PagesCase{};
    Told().clear();
    for (int set = 0; set < 2; ++set) {
        auto* replicates = MainControl<GridView>(At(QStringLiteral("msgE"), set));
        auto* means = MainControl<GridView>(At(QStringLiteral("msgE2"), set));
        if (replicates == nullptr || means == nullptr)
            continue;
        auto* sheet = new DataSheet(replicates);
        Grids().Sheet[set] = sheet;
        InstallDataGrid(replicates, &sheet->Replicates(), GridEditing::Typed);
        InstallDataGrid(means, &sheet->Means(), GridEditing::Typed);
        if (auto* command = MainControl<QPushButton>(set == 0 ? QStringLiteral("cmd0E") : QStringLiteral("cmd2E")))
            QObject::connect(command, &QPushButton::clicked, command, [set] { ComputeMeanErrorGrid(set); });
    }
    if (auto* calculated = MainControl<GridView>(QStringLiteral("msgE3"))) {
        auto* table = new TextTableModel(calculated);
        Grids().Calculated = table;
        InstallDataGrid(calculated, table, GridEditing::ReadOnly);
    }
    // An analysis goes when the user changes an input it was made from: it no longer belongs to
    // what the boxes show. A box typed into is compared when it is left, so that the keys on the
    // way to the number it held (8 and 80 of 800) drop nothing; an edit of a box without the
    // keyboard (the import writes the boxes) is whole at once. A pick of a regression window
    // writes its boxes itself (SelectRange).
    for (const char* base : kAnalysisInputBoxes)
        for (QLineEdit* box : Array<QLineEdit>(QString::fromLatin1(base))) {
            InstallNumericBoxHandlers(box, kRealNumber);
            InstallEditDoneHandler(box, [] { AnalysisInputChanged(); });
        }
    InitRegressionHandlers();
    InitPkAnalysisHandlers();
    InitCurveFitHandlers();
}

void SetupSkinPermeationDataPages()
{
    const ModelState& m = Model();
    const bool twoLayers = m.AnalysisLayers == 1;
    if (twoLayers)
        EnableDataTabs({0, 1, 2, 3, 4, 5});
    else
        EnableDataTabs({0, 1, 4, 5});
    ShowControl(QStringLiteral("chk1E"), false);
    ShowControl(QStringLiteral("fra1E(0)"), true);
    const EstimationDataRecord& e = m.EstimationData;
    if (m.AnalysisLayers == 0) {
        SetText(QStringLiteral("lbl0E"), QStringLiteral("In Vitro Skin Permeation"));
        FillSet(0);
        ShowControl(QStringLiteral("fra4E(0)"), true);
        SetText(QStringLiteral("txt4E0(0)"), General(e.ThicknessSC));
        SetText(QStringLiteral("txt4E0(1)"), InputText(e.FluxIntact));
        SetText(QStringLiteral("txt4E0(2)"), InputText(e.LagIntact));
        SetText(QStringLiteral("lbl4E0(0)"), ResultText(e.Dsc));
        SetText(QStringLiteral("lbl4E0(1)"), ResultText(e.Cs));
    } else if (twoLayers) {
        SetText(QStringLiteral("lbl0E"), QStringLiteral("In Vitro Skin Permeation - Intact Skin Data"));
        FillSet(0);
        SetText(QStringLiteral("lbl2E"), QStringLiteral("In Vitro Skin Permeation - Stripped Skin Data"));
        FillSet(1);
        ShowControl(QStringLiteral("fra4E(1)"), true);
        SetText(QStringLiteral("txt4E1(0)"), General(e.ThicknessSC));
        SetText(QStringLiteral("txt4E1(1)"), General(e.ThicknessWhole));
        const double inputs[4] = {e.FluxIntact, e.LagIntact, e.FluxStripped, e.LagStripped};
        for (int i = 0; i < 4; ++i)
            SetText(At(QStringLiteral("txt4E1"), i + 2), InputText(inputs[i]));
        const double results[4] = {e.Dsc, e.Dvs, e.Kscvs, e.Cs};
        for (int i = 0; i < 4; ++i)
            SetText(At(QStringLiteral("lbl4E1"), i), ResultText(results[i]));
    }
    // Windows saved across a point out of order, as regressions once made them, are no steady
    // state of the data: they go as for data changed, with what they put in the boxes, and the
    // user is told why.
    for (int set = 0; set < GridDataSetCount(m); ++set) {
        const QString refused = WindowsOutOfOrder(m, qint16(set));
        if (refused.isEmpty())
            continue;
        ForgetRegression(Model(), qint16(set));
        WriteWorkingModelFile();
        Warn(refused);
    }
}

void SetupMatrixReleaseDataPages()
{
    const ModelState& m = Model();
    EnableDataTabs({0, 1, 5});
    SetText(QStringLiteral("lbl0E"), QStringLiteral("In Vitro Matrix Release"));
    FillSet(0);
    ShowControl(QStringLiteral("chk1E"), false);
    ShowControl(QStringLiteral("fra1E(1)"), true);
    SetText(QStringLiteral("txt1E1(0)"), General(m.MatrixThickness));
    SetText(QStringLiteral("txt1E1(1)"), General(m.MatrixLoading));
    SetText(QStringLiteral("lbl1E1"), ResultText(m.MatrixDiffusivity));
}

void ChoosePkRoute(qint16 route) { SetPkRoute(Model(), route, AucCall()); }

bool FormReadCaseAuc(ModelState& state, QString* unformed) { return FormReadPkAuc(state, AucCall(), unformed); }

void SetupPharmacokineticDataPages()
{
    ModelState& m = Model();
    ShowControl(QStringLiteral("chk1E"), true);
    if (m.PkRoute == 0) {
        EnableDataTabs({0, 1, 4, 5});
        SetText(QStringLiteral("lbl0E"), QStringLiteral("Pharmacokinetics (Transdermal Delivery)"));
        FillSet(0);
        ShowControl(QStringLiteral("fra1E(2)"), true);
        m.AucRange = {0, m.LastTimeIndex};
        ShowControl(QStringLiteral("fra4E(2)"), true);
        // The deconvolution's inputs are shown once, here: what the user types or imports
        // into the boxes stays until the command or a save reads it.
        for (int i = 0; i < 8; ++i)
            SetText(At(QStringLiteral("txt4E2"), i), General(m.FitCoef[std::size_t(i)]));
        return;
    }
    EnableDataTabs({0, 1, 5});
    FillSet(0);
    ShowControl(QStringLiteral("fra1E(3)"), true);
    // The dose is kept in mcg and the infusion time in hours, each shown in the unit of its list.
    SetText(QStringLiteral("txt1E3(0)"), General(ConvertUnit(UnitKind::Mass, kDoseBaseUnit, m.PkDoseUnit, m.PkDose)));
    SetText(QStringLiteral("txt1E3(1)"),
            General(ConvertUnit(UnitKind::Time, kInfusionBaseUnit, m.PkInfusionUnit, m.PkInfusionTime)));
    SetText(QStringLiteral("txt1E3(2)"), General(m.PkBioavailability));
    for (int i = 0; i < 2; ++i) {
        if (auto* list = MainControl<QComboBox>(At(QStringLiteral("cbo1E3"), i))) {
            const QSignalBlocker quiet(list);
            const int unit = i == 0 ? m.PkDoseUnit : m.PkInfusionUnit;
            list->setCurrentIndex(unit >= 0 && unit < list->count() ? unit : -1);
        }
    }
    SetText(QStringLiteral("lbl1E3"), QString::number(m.PkCompartments));
    if (auto* compartments = MainControl<UpDown>(QStringLiteral("upd1E3"))) {
        const QSignalBlocker quiet(compartments);
        compartments->setValue(m.PkCompartments);
    }
    if (auto* report = MainControl<QPlainTextEdit>(QStringLiteral("txt1E32")))
        report->clear();
    static const char* const kTitles[] = {"Pharmacokinetics (Intrvenous Bolus Injection)",
                                          "Pharmacokinetics (Continuous Intrvenous Infusion)",
                                          "Pharmacokinetics (Oral Administration)"};
    if (m.PkRoute < 1 || m.PkRoute > 3)
        return;
    SetText(QStringLiteral("lbl0E"), QString::fromLatin1(kTitles[m.PkRoute - 1]));
    const bool infusion = m.PkRoute == 2;
    const bool oral = m.PkRoute == 3;
    if (QWidget* timeUnit = MainControl(QStringLiteral("cbo1E3(1)")))
        timeUnit->setEnabled(infusion);
    if (auto* time = MainControl<QLineEdit>(QStringLiteral("txt1E3(1)")))
        SetTextBoxEnabled(time, infusion);
    if (auto* bioavailability = MainControl<QLineEdit>(QStringLiteral("txt1E3(2)")))
        SetTextBoxEnabled(bioavailability, oral);
}

void SetupSkinDistributionDataPages()
{
    const ModelState& m = Model();
    EnableDataTabs({0, 1, 5});
    SetText(QStringLiteral("lbl0E"), QStringLiteral("Drug Distribution in Skin"));
    FillSet(0);
    ShowControl(QStringLiteral("chk1E"), true);
    ShowControl(QStringLiteral("fra1E(4)"), true);
    SetText(QStringLiteral("txt1E4(0)"), Exponent(m.FickApplicationTime));
    SetText(QStringLiteral("txt1E4(1)"), Exponent(m.EstimationData.ThicknessSC));
    SetText(QStringLiteral("txt1E4(2)"), Exponent(m.FickVehicleConc));
    // The fit's D, K and amount.
    for (int i = 0; i < 3; ++i)
        SetText(At(QStringLiteral("lbl1E4"), i), ResultText(m.FitCoef[std::size_t(i)]));
}

void SetupPharmacodynamicDataPages()
{
    EnableDataTabs({0, 1});
    SetText(QStringLiteral("lbl0E"), QStringLiteral("Pharmacologic Effect"));
    FillSet(0);
    ShowControl(QStringLiteral("chk1E"), false);
}

void SetupDataPages()
{
    ShownCase() = PagesCase{Model().CurrentCase, Model().DataType};
    if (TextTableModel* table = CalculatedDataTable())
        table->SetTable({}, {});
    switch (Model().DataType) {
    case 1:
        SetupSkinPermeationDataPages();
        break;
    case 2:
        SetupMatrixReleaseDataPages();
        break;
    case 3:
        SetupPharmacokineticDataPages();
        break;
    case 4:
        SetupSkinDistributionDataPages();
        break;
    case 5:
        SetupPharmacodynamicDataPages();
        break;
    default:
        break;
    }
}

namespace {

// The boxes beside the data that the analysis of the data type of `s` is read from
// (ReadAnalysisInputs).
QList<QLineEdit*> AnalysisInputBoxesOf(ModelState& s)
{
    QString boxes;
    switch (s.DataType) {
    case 1:
        boxes = InVitroFieldsOf(s).Boxes;
        break;
    case 2:
        boxes = QStringLiteral("txt1E1");
        break;
    case 3:
        boxes = s.PkRoute == 0 ? QStringLiteral("txt4E2") : QStringLiteral("txt1E3");
        break;
    case 4:
        boxes = QStringLiteral("txt1E4");
        break;
    default:
        return {};
    }
    return Form().ControlArray<QLineEdit>(boxes);
}

// Turns the data pages to the page that holds `control`, unless it is shown.
void TurnToDataPageOf(const QWidget* control)
{
    auto* tabs = MainControl<TabControl>(QStringLiteral("sstD(1)"));
    const QList<QWidget*> pages = Form().ControlArray<QWidget>(QStringLiteral("picD1"));
    for (int k = 0; k < pages.size() && tabs != nullptr; ++k) {
        if (pages[k]->isAncestorOf(control)) {
            tabs->setCurrentIndex(k);
            return;
        }
    }
}

// What reading the pages into a case brought.
struct PagesRead {
    bool NewData = false;  // new observations in a data set
    bool Changed = false;  // new inputs beside the data
    bool Dropped = false;  // an analysis of other inputs went with them
};

// Reads the data sheets and the boxes beside them into `s`, the pages left as they are (but
// for the edit of a cell, which ends). False, with the reason in `message`, when a sheet cannot
// be read; false with no message once a box that holds no number has been refused, on its page
// and naming it: no box is taken for a value it does not hold.
bool ReadPagesInto(ModelState& s, QString& message, PagesRead& read)
{
    if (RefuseUnreadableAnalysisBox(AnalysisInputBoxesOf(s))) {
        message.clear();
        return false;
    }
    bool newData2 = false;
    // A box still typed into when the case is collected counts as left: an analysis made from
    // the value it held goes from the case and from the page.
    const auto readInputs = [&] {
        const bool held = HasAnalysisOfInputs(s);
        read.Changed = ReadAnalysisInputs(s);
        read.Dropped = read.Changed && held;
    };
    switch (s.DataType) {
    case 1: {
        if (!ReadSet(s, 0, message, &read.NewData))
            return false;
        if (s.AnalysisLayers == 1 && !ReadSet(s, 1, message, &newData2))
            return false;
        const InVitroFields fields = InVitroFieldsOf(s);
        for (std::size_t i = 0; i < fields.Estimates.size(); ++i)
            *fields.Estimates[i] = ReadResultLabel(At(fields.Results, int(i)), *fields.Estimates[i]);
        readInputs();
        break;
    }
    case 2:
    case 3:
    case 4:
        readInputs();
        if (!ReadSet(s, 0, message, &read.NewData))
            return false;
        break;
    case 5:
        if (!ReadSet(s, 0, message, &read.NewData))
            return false;
        break;
    default:
        break;
    }
    read.NewData = read.NewData || newData2;
    return true;
}

}  // namespace

bool datapages::RefuseUnreadableAnalysisBox(const QList<QLineEdit*>& boxes)
{
    QLineEdit* box = UnreadableNumberBox(boxes);
    if (box == nullptr)
        return false;
    TurnToDataPageOf(box);
    RefuseUnreadableNumberBox(box);
    return true;
}

bool CollectAnalysisInputs(QString& message)
{
    if (!PagesShowCurrentCase())
        return true;
    ModelState s = Model();
    PagesRead read;
    if (!ReadPagesInto(s, message, read))
        return false;
    Model() = std::move(s);
    if (read.Dropped)
        ShowAnalysisOfInputs();
    if (read.NewData || read.Changed)
        PrepareGraphNotes();
    // The thickness used is the one the user sees.
    if (Model().DataType == 4)
        RaiseSkinThicknessToData();
    return true;
}

bool ReadAnalysisCaseShown(ModelState& s, QString& message)
{
    if (!PagesShowCurrentCase())
        return true;
    PagesRead read;
    return ReadPagesInto(s, message, read);
}

namespace {

// Graph tab of data set `set` of in vitro skin permeation: the mode option, the points
// spinner and label, the data read from the grids, the regression list.
void RefreshRegressionTab(qint16 set)
{
    ModelState& m = Model();
    const bool second = set == 1;
    const QString option = second ? QStringLiteral("opt3E") : QStringLiteral("opt1E0");
    if (auto* chosen = MainControl<QRadioButton>(At(option, second ? m.RegAutoMode2 : m.RegAutoMode)))
        chosen->click();
    EnableGraphButton(second ? 5 : 4);
    ReadDataSheet(set);
    const qint16 last = second ? m.DataCount2 : m.LastTimeIndex;
    ShowPointCount(set, last < 1 ? 2 : (second ? m.RegPoints2 : m.RegPoints), last + 1);
    WriteWorkingModelFile();
    ShowRegressionList(set, false);
}

void FillAucLists()
{
    const ModelState& m = Model();
    QStringList times;
    for (int i = 0; i <= m.LastTimeIndex && std::size_t(i) < m.TimePoints.size(); ++i)
        times.append(FormatLocaleDouble(m.TimePoints[std::size_t(i)], kFmtFixed2, Separator()));
    for (int i = 0; i < 2; ++i) {
        if (auto* list = MainControl<QComboBox>(At(QStringLiteral("cbo1E2"), i))) {
            const QSignalBlocker quiet(list);
            list->clear();
            list->addItems(times);
        }
    }
}

}  // namespace

int ReadSheetsShownOnTab(int tab)
{
    const ModelState& m = Model();
    // The Data Sheet tab of each set: the stripped skin's follows the Graph tab of the intact.
    constexpr int kSheetTab[2] = {0, 2};
    const bool twoSets = GridDataSetCount(m) > 1;
    if (tab == kSheetTab[0] || (twoSets && tab == kSheetTab[1]))
        return -1;
    std::vector<int> sets{0};
    if (twoSets && tab == 3)
        sets = {1};
    else if (twoSets && tab == 4)
        sets = {0, 1};
    bool any = false;
    for (const int set : sets) {
        bool changed = false;
        if (!ReadDataSheet(set, &changed))
            return kSheetTab[set];
        any = any || changed;
    }
    // The working file holds the data the page shows, as after ReadDataSheets.
    if (any)
        WriteWorkingModelFile();
    return -1;
}

void RefreshSkinPermeationTab(qint16& previousTab, qint16& tab)
{
    // The point counts and picks of the Graph pages are kept when the user makes them.
    Q_UNUSED(previousTab);
    switch (tab) {
    case 1:
        RefreshRegressionTab(0);
        break;
    case 3:
        RefreshRegressionTab(1);
        break;
    case 4:
        // The flux, lag time and parameters stand beside the data on the sheets.
        ReadDataSheets();
        break;
    case 5: {
        // The course belongs to the data on the sheet: they are read first, as for the graph.
        ReadDataSheet(0);
        TellOncePerData(RunSurfaceProfile(Model(), SurfaceProfileCall()));
        WriteWorkingModelFile();
        ShowSurfaceProfileTable();
        break;
    }
    default:
        break;
    }
}

void RefreshMatrixReleaseTab(qint16& previousTab, qint16& tab)
{
    Q_UNUSED(previousTab);
    if (tab == 1) {
        EnableGraphButton(4);
        ReadDataSheet(0);
        WriteWorkingModelFile();
        ShowMatrixReleaseResult();
    } else if (tab == 5) {
        ReadDataSheets();
        ShowFittedDataTable();
    }
}

void RefreshPharmacokineticsTab(qint16& previousTab, qint16& tab, qint16& fitCurveShown, qint16& logPlot)
{
    ModelState& m = Model();
    if (m.PkRoute != 0) {
        if (tab == 1) {
            EnableGraphButton(4);
            ReadDataSheet(0);
            WriteWorkingModelFile();
            fitCurveShown = 1;
            ShowCompartmentFitReport(fitCurveShown, logPlot);
        } else if (tab == 5) {
            ReadDataSheets();
            ShowFittedDataTable();
        }
        return;
    }
    if (tab == 1) {
        EnableGraphButton(4);
        // The interval the user chose stays while the data it was chosen on do; new data
        // bring the whole span of their own times (FormDataTables).
        ReadDataSheet(0);
        if (previousTab == 0 || previousTab == 4)
            WriteWorkingModelFile();
        FillAucLists();
        TellOncePerData(RunCumulativeAuc(m, AucCall()));
        WriteWorkingModelFile();
        ShowAucOfRange();
        DrawDataPreview(20, logPlot, m.ResultMaxima.BloodConcA, m.ResultMaxima.PkMinPositive);
    } else if (tab == 4) {
        ReadDataSheets();
        SetText(QStringLiteral("lbl4E2"), BloodConcUnitName[m.BloodConcUnit]);
        ShowDeconvolutionTable();
    }
}

void RefreshSkinDistributionTab(qint16& previousTab, qint16& tab, qint16& logPlot)
{
    Q_UNUSED(previousTab);
    if (tab == 1) {
        EnableGraphButton(4);
        if (ReadDataSheet(0))
            RaiseSkinThicknessToData();
        WriteWorkingModelFile();
        ShowFickFitResult(logPlot);
    } else if (tab == 5) {
        ReadDataSheets();
        ShowFittedDataTable();
    }
}

void RefreshPharmacodynamicsTab(qint16& previousTab, qint16& tab)
{
    if (tab == 1)
        EnableGraphButton(4);
    if (previousTab == 0) {
        ReadDataSheet(0);
        WriteWorkingModelFile();
        DrawDataPreview(40);
    }
}

void RedrawDataPreviews()
{
    const ModelState& m = Model();
    if (!CaseIsShown() || m.CaseMode == 0)
        return;
    const auto* log = MainControl<QCheckBox>(QStringLiteral("chk1E"));
    const qint16 logPlot = log != nullptr && log->isChecked() ? 1 : 0;
    switch (m.DataType) {
    case 1:
        for (qint16 set = 0; set <= m.AnalysisLayers && set < 2; ++set) {
            DrawDataPreview(set == 0 ? 10 : 12);
            const RegressionList list = RegressionListOf(m, set, Separator());
            if (list.Selected >= 0)
                DrawDataPreview(set == 0 ? 11 : 13, qint16(list.Selected));
        }
        break;
    case 2:
        ShowMatrixReleaseResult();
        break;
    case 3:
        if (m.PkRoute == 0) {
            DrawDataPreview(20, logPlot, m.ResultMaxima.BloodConcA, m.ResultMaxima.PkMinPositive);
            DrawFractionAbsorbedPreview();
        } else {
            // The fitted curve comes back with its report, as a refresh of the page shows it.
            Form().PkFitCurveShown = 1;
            ShowCompartmentFitReport(1, logPlot);
        }
        break;
    case 4:
        ShowFickFitResult(logPlot);
        break;
    case 5:
        DrawDataPreview(40);
        break;
    default:
        break;
    }
}

bool WriteObservedPrintCopies(QString& message)
{
    if (!CollectAnalysisInputs(message))
        return false;
    ModelState& m = Model();
    for (int set = 0; set < GridDataSetCount(m); ++set) {
        if (const DataSheet* sheet = DataSheetOf(set))
            WriteDataSetPrintCopy(m, set, *sheet);
    }
    return true;
}
