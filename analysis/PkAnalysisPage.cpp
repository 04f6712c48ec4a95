// The AUC interval of the Graph page and the deconvolution frame of the Analysis page of a
// transdermal pharmacokinetic case.
#include "DataGridView.h"
#include "DataPageControls.h"
#include "DataPages.h"

#include "analysisruns.h"
#include "texttable.h"

#include "ControlUtils.h"
#include "EngineLibrary.h"
#include "frmFOPEN.h"
#include "modCASE.h"

#include "modelstate.h"
#include "numberformat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace datapages {

namespace {

// The box the deconvolution's inputs are typed into.
QLineEdit* DeconvolutionBox(int i) { return MainControl<QLineEdit>(At(QStringLiteral("txt4E2"), i)); }

void AucRangeChosen(int index, int selected)
{
    if (!CaseIsShown() || selected < 0)
        return;
    ModelState& m = Model();
    if (m.AucRange[std::size_t(index)] == selected)
        return;
    m.AucRange[std::size_t(index)] = qint16(selected);
    ShowAucOfRange();
}

void DeconvolutionCommand()
{
    if (RefuseUnreadableAnalysisBox(Array<QLineEdit>(QStringLiteral("txt4E2"))))
        return;
    const HourglassPointer busy;
    // The data the sheet shows now, as the Graph page reads them.
    if (!ReadDataSheet(0))
        return;
    ModelState& m = Model();
    ReadDeconvolutionInputs(m);
    const AnalysisInputCheck check = CheckDeconvolution(m);
    if (!check.Ok) {
        // The inputs typed stay, and no table of earlier ones stands beside them as theirs.
        ClearDeconvolution(m);
        WriteWorkingModelFile();
        ShowDeconvolutionTable();
        if (check.Box < 0)
            Warn(check.Message);
        else
            WarnInvalidValue(&Form(), check.Message, DeconvolutionBox(check.Box));
        return;
    }
    const FileResult run = RunDeconvolution(m, DeconvolutionCall());
    // A run that found nothing shows its empty table, and says so.
    WriteWorkingModelFile();
    ShowDeconvolutionTable();
    Warn(run.message);
}

void ImportCommand()
{
    Model().OpenDialogPurpose = 4;
    ShowForm(&Form(), FileOpenForm());
}

}  // namespace

void ReadDeconvolutionInputs(ModelState& s)
{
    // The boxes show the general form of the values kept.
    for (int i = 0; i < kDeconvolutionInputs; ++i) {
        double& input = s.FitCoef[std::size_t(i)];
        input = ReadKeptBox(At(QStringLiteral("txt4E2"), i), input, FormatGeneralDouble(input, Separator()));
    }
}

EngineCall SurfaceProfileCall()
{
    return [](QString& message) { return EngineLibrary::SurfaceProfile(message); };
}

EngineCall AucCall()
{
    return [](QString& message) { return EngineLibrary::PkAuc(message); };
}

EngineCall DeconvolutionCall()
{
    return [](QString& message) { return EngineLibrary::Deconvolution(message); };
}

void ShowDeconvolutionTable()
{
    ShowCalculatedTable(DeconvolutionHeaders(Model()), DeconvolutionRows(Model(), Separator()), false);
    DrawFractionAbsorbedPreview();
}

void InitPkAnalysisHandlers()
{
    for (int i = 0; i < 2; ++i)
        if (auto* list = MainControl<QComboBox>(At(QStringLiteral("cbo1E2"), i)))
            QObject::connect(list, &QComboBox::currentIndexChanged, list,
                             [i](int selected) { AucRangeChosen(i, selected); });
    if (auto* import = MainControl<QPushButton>(QStringLiteral("cmd4E2")))
        QObject::connect(import, &QPushButton::clicked, import, [] { ImportCommand(); });
    if (auto* deconvolution = MainControl<QPushButton>(QStringLiteral("cmd4E22")))
        QObject::connect(deconvolution, &QPushButton::clicked, deconvolution, [] { DeconvolutionCommand(); });
}

}  // namespace datapages
