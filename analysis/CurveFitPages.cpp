// The curve-fit frames of the Graph page (matrix release, compartment models, Fick's second
// law), the "Log Plot" box, and the fitted-data grid of the Calculated Data page.
#include "DataPageControls.h"
#include "DataPages.h"

#include "compartmentreport.h"
#include "curvefits.h"
#include "observeddata.h"

#include "ControlUtils.h"
#include "EngineLibrary.h"
#include "FrameWidgets.h"
#include "frmSPACE_pages.h"
#include "modCASE.h"

#include "defaults.h"
#include "fitequation.h"
#include "modelstate.h"
#include "numberformat.h"
#include "units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace datapages {

namespace {

// The command, the array of its boxes and its failure message, by kind.
struct FitFrame {
    const char* Command;
    const char* Boxes;
    const char* Failure;
};

FitFrame FrameOf(CurveFitKind kind)
{
    switch (kind) {
    case CurveFitKind::Release:
        return {"cmd1E1", "txt1E1", "Calculation Error: data cannot be fitted to this model."};
    case CurveFitKind::Compartments:
        return {"cmd1E3", "txt1E3", "Calculation Error: data cannot be fitted to this model."};
    case CurveFitKind::SkinProfile:
        return {"cmd1E4", "txt1E4", "Calculation Error: this data cannot be fitted to this model."};
    }
    return {};
}

QString Exponent(double value) { return FormatLocaleDouble(value, kFmtExponent, Separator()); }
QString General(double value) { return FormatGeneralDouble(value, Separator()); }

// The number in box `index` of `boxes`, kept as stored while the box shows it as `shown`.
double BoxKeeping(const char* boxes, int index, double stored, const QString& shown)
{
    return ReadKeptBox(At(QString::fromLatin1(boxes), index), stored, shown);
}

qint16 ListIndex(const QString& name, qint16 current)
{
    const auto* list = MainControl<QComboBox>(name);
    return list != nullptr && list->currentIndex() >= 0 ? qint16(list->currentIndex()) : current;
}

qint16 LogPlotBox()
{
    const auto* log = MainControl<QCheckBox>(QStringLiteral("chk1E"));
    return log != nullptr && log->isChecked() ? 1 : 0;
}

void SetReport(const QStringList& lines)
{
    if (auto* report = MainControl<QPlainTextEdit>(QStringLiteral("txt1E32")))
        report->setPlainText(lines.join(QLatin1Char('\n')));
}

void ReadSettings(ModelState& s, CurveFitKind kind)
{
    switch (kind) {
    case CurveFitKind::Release:
        ReadMatrixReleaseSettings(s);
        break;
    case CurveFitKind::Compartments:
        ReadCompartmentFitSettings(s);
        break;
    case CurveFitKind::SkinProfile:
        ReadFickFitSettings(s);
        break;
    }
}

// The case's fit of `kind` on the Graph page, or the data alone when it holds none; `newFit`
// after the engine's fit, else after a fit refused or not made.
void ShowFit(CurveFitKind kind, bool newFit)
{
    switch (kind) {
    case CurveFitKind::Release:
        ShowMatrixReleaseResult();
        break;
    case CurveFitKind::Compartments:
        Form().PkFitCurveShown = 1;
        Form().LogPlot = LogPlotBox();
        ShowCompartmentFitReport(Form().PkFitCurveShown, Form().LogPlot);
        break;
    case CurveFitKind::SkinProfile:
        // A new profile is drawn on a linear axis, whatever the box shows.
        ShowFickFitResult(newFit ? 0 : Form().LogPlot);
        break;
    }
}

// Why a failed fit of the skin profile may have failed when its thickness is that of the
// deepest observation, which a thickness typed below it is raised to: the model holds no drug
// at the depth L, while the data hold what they observed there. Empty for any other fit.
QString ThicknessAtTheDeepestObservation(CurveFitKind kind, bool raised)
{
    const ModelState& m = Model();
    const double depth = m.ResultMaxima.DistributionDepth;
    if (kind != CurveFitKind::SkinProfile || !(depth > 0) || m.EstimationData.ThicknessSC != depth)
        return QString();
    const QString thickness = raised ? QStringLiteral("The Skin Thickness, L, raised to %1 cm")
                                     : QStringLiteral("The Skin Thickness, L, of %1 cm");
    return QStringLiteral(" %1, the depth of the deepest observation, is the likely cause: this model holds no drug "
                          "at the depth L. Enter the thickness of the skin the data were taken from.")
        .arg(thickness.arg(Exponent(depth)));
}

// The three fit commands: the data on the sheet and the page's settings into the state,
// refused before the engine runs when they cannot be fitted, then the fit and its result.
void CurveFitCommand(CurveFitKind kind)
{
    const FitFrame frame = FrameOf(kind);
    if (RefuseUnreadableAnalysisBox(Array<QLineEdit>(QString::fromLatin1(frame.Boxes))))
        return;
    // The data the sheet shows now, as the Graph page reads them when it is shown.
    if (!ReadDataSheet(0))
        return;
    ModelState& m = Model();
    ApplyCalcOptions(m);
    ReadSettings(m, kind);
    const AnalysisInputCheck check = CheckCurveFit(m, kind);
    if (!check.Ok) {
        // The case keeps the settings typed, and no fit of earlier ones stands beside them as
        // if it were theirs.
        ClearCurveFit(m);
        WriteWorkingModelFile();
        ShowFit(kind, false);
        if (check.Box < 0)
            Warn(check.Message);
        else
            WarnInvalidValue(&Form(), check.Message, MainControl(At(QString::fromLatin1(frame.Boxes), check.Box)));
        return;
    }
    const bool raised = kind == CurveFitKind::SkinProfile && RaiseSkinThicknessToData();
    FileResult run;
    {
        const HourglassPointer busy;
        run = RunCurveFit(m, kind, CurveFitCall());
        // A fit the engine could not be asked for leaves none of the settings before either.
        if (!run.ok)
            ClearCurveFit(m);
        WriteWorkingModelFile();
        ShowFit(kind, run.ok);
    }
    if (!run.ok) {
        Warn(run.message);
        return;
    }
    // A fit whose curve is nothing (zero data "fitted" by a zero curve) has found no fit
    // either: it is reported as a failed one, never left without a word.
    if (!HasCurveFit(m))
        Warn(QString::fromLatin1(frame.Failure) + ThicknessAtTheDeepestObservation(kind, raised));
}

void LogPlotClicked(bool checked)
{
    const HourglassPointer busy;
    Form().LogPlot = checked ? 1 : 0;
    if (Model().DataCategory == 2)
        ShowCompartmentFitReport(1, Form().LogPlot);
    else if (Model().DataCategory == 3)
        ShowFickFitResult(Form().LogPlot);
}

// A new compartment count: the fit of the previous count goes from the case with its report
// and curve.
void CompartmentCountChanged(int count)
{
    if (auto* label = MainControl<QLabel>(QStringLiteral("lbl1E3")))
        label->setText(QString::number(count));
    if (!CaseIsShown())
        return;
    Form().PkFitCurveShown = 0;
    AnalysisInputChanged();
}

// A unit list of the compartment frame: its box is re-expressed in the unit chosen, and the
// state keeps the value in mcg or h with the new unit. A box that cannot be converted keeps
// its number, and its list shows the unit of that number again.
void UnitChosen(int index, int unit)
{
    if (!CaseIsShown() || unit < 0)
        return;
    ModelState& m = Model();
    const bool dose = index == 0;
    const UnitKind kind = dose ? UnitKind::Mass : UnitKind::Time;
    qint16& held = dose ? m.PkDoseUnit : m.PkInfusionUnit;
    auto* box = MainControl<QLineEdit>(At(QStringLiteral("txt1E3"), index));
    auto* list = MainControl<QComboBox>(At(QStringLiteral("cbo1E3"), index));
    double shown = 0;
    if (!ConvertUnitOnChange(kind, held, shown, box, list)) {
        if (list != nullptr) {
            const QSignalBlocker blocker(list);
            list->setCurrentIndex(held);
        }
        return;
    }
    (dose ? m.PkDose : m.PkInfusionTime) = ConvertUnit(kind, held, dose ? kDoseBaseUnit : kInfusionBaseUnit, shown);
}

}  // namespace

EngineCall CurveFitCall()
{
    return [](QString& message) { return EngineLibrary::CurveFit(message); };
}

void ReadMatrixReleaseSettings(ModelState& s)
{
    // The boxes show the general form of the values kept.
    s.MatrixThickness = BoxKeeping("txt1E1", 0, s.MatrixThickness, General(s.MatrixThickness));
    s.MatrixLoading = BoxKeeping("txt1E1", 1, s.MatrixLoading, General(s.MatrixLoading));
}

void ReadCompartmentFitSettings(ModelState& s)
{
    // The dose and infusion time are kept in mcg and h and shown in the units of their lists.
    const auto inBaseUnit = [](int index, UnitKind kind, qint16 unit, int baseUnit, double stored) {
        const double shown = ConvertUnit(kind, baseUnit, unit, stored);
        const double read = BoxKeeping("txt1E3", index, shown, General(shown));
        return read == shown ? stored : ConvertUnit(kind, unit, baseUnit, read);
    };
    s.PkDoseUnit = ListIndex(QStringLiteral("cbo1E3(0)"), s.PkDoseUnit);
    s.PkDose = inBaseUnit(0, UnitKind::Mass, s.PkDoseUnit, kDoseBaseUnit, s.PkDose);
    s.PkInfusionUnit = ListIndex(QStringLiteral("cbo1E3(1)"), s.PkInfusionUnit);
    s.PkInfusionTime = inBaseUnit(1, UnitKind::Time, s.PkInfusionUnit, kInfusionBaseUnit, s.PkInfusionTime);
    s.PkBioavailability = BoxKeeping("txt1E3", 2, s.PkBioavailability, General(s.PkBioavailability));
    s.PkCompartments = ReadLabelInteger(MainControl<QLabel>(QStringLiteral("lbl1E3")));
}

void ReadFickFitSettings(ModelState& s)
{
    // The boxes show five decimals of the values kept.
    s.FickApplicationTime = BoxKeeping("txt1E4", 0, s.FickApplicationTime, Exponent(s.FickApplicationTime));
    double& thickness = s.EstimationData.ThicknessSC;
    thickness = BoxKeeping("txt1E4", 1, thickness, Exponent(thickness));
    s.FickVehicleConc = BoxKeeping("txt1E4", 2, s.FickVehicleConc, Exponent(s.FickVehicleConc));
}

bool RaiseSkinThicknessToData()
{
    ModelState& m = Model();
    const double depth = m.ResultMaxima.DistributionDepth;
    const double given = m.EstimationData.ThicknessSC;
    if (depth <= given)
        return false;
    m.EstimationData.ThicknessSC = depth;
    auto* box = MainControl<QLineEdit>(QStringLiteral("txt1E4(1)"));
    if (box == nullptr)
        return true;
    // A thickness the user typed is replaced before their eyes: they are told why. One the
    // page wrote (a new case's, or one raised before) just follows the data.
    const bool typed = box->isModified();
    box->setText(Exponent(depth));
    if (typed)
        Warn(QStringLiteral("The Skin Thickness, L, of %1 cm is less than the depth of the deepest observation: it "
                            "is raised to %2 cm.")
                 .arg(Exponent(given), Exponent(depth)));
    return true;
}

void ShowMatrixReleaseResult()
{
    const ModelState& m = Model();
    DrawDataPreview(10, 0, std::max(m.ResultMaxima.AmountA, m.ResultMaxima.ReleaseFit));
    const bool fitted = HasCurveFit(m);
    if (fitted)
        DrawDataPreview(15);
    // The case's own Dm, or none: after a failed fit no earlier Dm stands beside its inputs.
    if (auto* label = MainControl<QLabel>(QStringLiteral("lbl1E1")))
        label->setText(fitted ? Exponent(m.MatrixDiffusivity) : QString());
    PrepareGraphNotes();
}

void ShowFickFitResult(qint16 logPlot)
{
    // The depth axis reaches at least the deepest observation.
    RaiseSkinThicknessToData();
    const ModelState& m = Model();
    DrawDataPreview(30, logPlot, std::max(m.ResultMaxima.DistributionConc, m.ResultMaxima.DistributionFit));
    const bool fitted = HasCurveFit(m);
    if (fitted)
        DrawDataPreview(31, logPlot);
    // The case's own D, K and M, or none: after a failed fit no earlier result stands.
    for (int i = 0; i < 3; ++i)
        if (auto* label = MainControl<QLabel>(At(QStringLiteral("lbl1E4"), i)))
            label->setText(fitted ? Exponent(m.FitCoef[std::size_t(i)]) : QString());
    PrepareGraphNotes();
}

void ShowCompartmentFitReport(qint16 curveFlag, qint16 logPlot)
{
    const ModelState& m = Model();
    const ResultMaximaRecord& r = m.ResultMaxima;
    DrawDataPreview(20, logPlot, std::max(r.BloodConcA, r.PkFit), r.PkMinPositive);
    if (curveFlag == 1 && HasCompartmentFit(m)) {
        DrawDataPreview(21, logPlot);
        SetReport(CompartmentFitReport(m, Separator()));
    } else if (curveFlag == 1) {
        // A case without a fit (the last one failed) shows no report of an earlier one.
        SetReport({});
    }
    PrepareGraphNotes();
}

void ShowFittedDataTable()
{
    const FittedDataTable table = FittedDataOf(Model(), Separator());
    ShowCalculatedTable(table.Headers, table.Rows, true);
}

void InitCurveFitHandlers()
{
    for (CurveFitKind kind : {CurveFitKind::Release, CurveFitKind::Compartments, CurveFitKind::SkinProfile})
        if (auto* command = MainControl<QPushButton>(QString::fromLatin1(FrameOf(kind).Command)))
            QObject::connect(command, &QPushButton::clicked, command, [kind] { CurveFitCommand(kind); });
    if (auto* log = MainControl<QCheckBox>(QStringLiteral("chk1E")))
        QObject::connect(log, &QCheckBox::clicked, log, [](bool checked) { LogPlotClicked(checked); });
    if (auto* count = MainControl<UpDown>(QStringLiteral("upd1E3"))) {
        count->setMinimum(1);
        count->setMaximum(3);
        QObject::connect(count, &UpDown::valueChanged, count, [](int value) { CompartmentCountChanged(value); });
    }
    for (int i = 0; i < 2; ++i)
        if (auto* list = MainControl<QComboBox>(At(QStringLiteral("cbo1E3"), i)))
            QObject::connect(list, &QComboBox::currentIndexChanged, list, [i](int unit) { UnitChosen(i, unit); });
}

}  // namespace datapages
