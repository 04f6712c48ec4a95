#include "frmSPACE_run.h"

#include "EngineLibrary.h"
#include "MainForm.h"
#include "PreviewPictures.h"
#include "RunState.h"
#include "frmCPGRS.h"
#include "frmSPACE_pages.h"
#include "modCASE.h"
#include "modRES.h"
#include "runsteps.h"
#include "seriesprep.h"

#include "casememo.h"
#include "defaults.h"
#include "graphsettings.h"
#include "memoryreserve.h"
#include "modelfile.h"
#include "modelstate.h"
#include "simulationsection.h"

#include <QMessageBox>
#include <QPushButton>

#include <string_view>

namespace {

// The progress window of the run in progress, for the engine's callbacks.
struct RunProgress {
    frmCPGRS* window = nullptr;
    int shownPercent = -1;
};

RunProgress& Progress()
{
    static RunProgress progress;
    return progress;
}

enum class RunEnd { Finished, Stopped, Failed };

void EnableStart(bool enabled)
{
    if (MainForm* form = MainWindow()) {
        if (auto* start = form->Control<QPushButton>(QStringLiteral("cmdCalc")))
            start->setEnabled(enabled);
    }
}

// Stop: the engine's stop word follows StopFlag before its next test of it.
void StopEngine()
{
    ModelState& m = Model();
    m.StopFlag = 1;
    QString unused;
    EngineLibrary::Stop(m.StopFlag, unused);
}

// The engine runs on the working model file; the case file takes the file it leaves, and the
// case takes its results only once that file reads back whole. `failure` says what went wrong;
// `caseFileReplaced` tells the failure path that the case file no longer holds the case.
RunEnd RunEngine(frmCPGRS& progress, QString& failure, bool& caseFileReplaced)
{
    ModelState& m = Model();
    const std::optional<RunSettings> settings = RunSettingsOf(m, failure);
    if (!settings)
        return RunEnd::Failed;
    if (!StoreParametersFromPages()) {
        failure = QStringLiteral("A value on the parameter pages cannot be read.");
        return RunEnd::Failed;
    }
    RunInput input;
    const FileResult written = WriteRunInput(m, *settings, input);
    if (!written.ok) {
        failure = written.message;
        return RunEnd::Failed;
    }

    progress.Form_Load();
    int32_t result = 0;
    bool called = false;
    QString engineSaid;
    {
        SimulationRunScope running(&progress, [&progress] { progress.cmdStop_Click(); });
        Progress() = RunProgress{&progress, -1};
        called = EngineLibrary::Calc(ReportProgress, ReportTimeStep, result, engineSaid);
        Progress() = RunProgress{};
    }
    if (!called) {
        failure = engineSaid;
        return RunEnd::Failed;
    }
    if (m.StopFlag == 1)
        return RunEnd::Stopped;
    if (result != 0 || !EngineAppended(m.TempModelFile, input.Bytes)) {
        // The engine names the cause of a failure it found.
        failure = engineSaid.isEmpty() ? QStringLiteral("The calculation gave no results.") : engineSaid;
        return RunEnd::Failed;
    }
    // The values the run did not read go back in front of its results: the case keeps them.
    if (!input.CaseHead.isEmpty()) {
        const std::string_view head(input.CaseHead.constData(), std::size_t(input.CaseHead.size()));
        WorkingFiles files;
        if (!files.CopyWithHead(head, m.TempModelFile, input.Bytes, m.TempModelFile, failure)
            || !files.PutInPlace(failure))
            return RunEnd::Failed;
    }
    if (!CopyCaseFile(m.TempModelFile, m.TabCaseFile, failure))
        return RunEnd::Failed;
    caseFileReplaced = true;
    const FileResult read = ReadRunResults(m);
    if (!read.ok) {
        failure = read.message;
        return RunEnd::Failed;
    }
    // The case file is the copy of the working file just read: it holds these results too.
    NoteCaseFileCopy(m.TempModelFile, m.TabCaseFile);
    return RunEnd::Finished;
}

// The result pages, previews, graph series and graph settings of the case's results: those of
// the run just finished, or none after a run that did not finish.
void ShowRunResults()
{
    ModelState& m = Model();
    const bool effect = m.ModelChoice.Pharmacodynamics == 1;
    ShowParameterList();
    ShowTimeCourseTable();
    FillAucRangeLists();
    ShowDistributionTableAfterRun();
    if (effect)
        ShowEffectTable();
    DrawAmountPreview();
    DrawBloodConcPreview();
    if (MainForm* form = MainWindow())
        DrawSkinProfilePreview(form->Control(QStringLiteral("picG(2)")));
    if (effect)
        DrawEffectPreview();
    CollectCaseMaxima(m, GraphRun());
    PrepareGraphSeries(m, GraphRun(), 1);
    PrepareGraphSeries(m, GraphRun(), 2);

    QString why;
    const bool saved = WriteGraphSettingsFile(m.TabGraphFile, m, &why)
                       && CopyCaseFile(m.TabGraphFile, m.TempGraphFile, why)
                       && ReadGraphSettingsFile(m.TempGraphFile, m, &why);
    if (!saved)
        ShowCaseMessage(MainWindow(), QStringLiteral("The graph settings of the case could not be saved.\n") + why);
}

void ShowCalculationError(const QString& detail)
{
    // The failure may be memory run short: the box is built and shown in the room held back
    // for it.
    const MessageRoom room;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("PERM-SIM"), QStringLiteral("Calculation Error!"),
                    QMessageBox::Ok, MainWindow());
    box.setObjectName(QStringLiteral("msgCalculationError"));
    box.setInformativeText(detail);
    box.exec();
}

}  // namespace

void ConnectSimulationRun(MainForm* form)
{
    if (auto* start = form->Control<QPushButton>(QStringLiteral("cmdCalc")))
        QObject::connect(start, &QPushButton::clicked, start, [] { cmdCalc_Click(); });
}

void cmdCalc_Click()
{
    MainForm* form = MainWindow();
    if (form == nullptr || SimulationRunning())
        return;
    ModelState& m = Model();
    m.StopFlag = 0;
    EnableStart(false);
    frmCPGRS progress(form, StopEngine);
    QString failure;
    bool caseFileReplaced = false;
    const RunEnd end = RunEngine(progress, failure, caseFileReplaced);
    // A run that memory ran short for has given back what it took by now: the reserve it may
    // have let go is taken again before the case is stored and the failure told.
    if (end == RunEnd::Failed)
        RenewMemoryReserve();
    if (end == RunEnd::Finished)
        ShowRunResults();
    progress.Form_Unload();
    m.StopFlag = 0;
    EnableStart(true);
    if (end == RunEnd::Finished)
        return;
    // A run that did not finish leaves the results shown as they were when they are results of
    // the inputs on the pages, in whatever units these show them. Results of other inputs (a
    // length changed since) would pass for results of these: the case is left as one not yet
    // run. The working file, and the case file when it was replaced, hold the case again as
    // the pages show it, with the results it keeps.
    if (!HoldsResultsOfItsInputs(m)) {
        ClearResultArrays(m);
        ShowRunResults();
    }
    QString unused;
    if (StoreModelFile(m, m.TempModelFile, true).ok && caseFileReplaced)
        CopyCaseFile(m.TempModelFile, m.TabCaseFile, unused);
    if (end == RunEnd::Failed)
        ShowCalculationError(failure);
}

int32_t ReportProgress(int32_t percent)
{
    // Called twice a sub-step, millions of times in a long run: only a change reaches the bar.
    RunProgress& progress = Progress();
    if (percent != progress.shownPercent && progress.window != nullptr) {
        progress.shownPercent = percent;
        progress.window->ShowProgress(percent);
    }
    return 0;
}

int32_t ReportTimeStep(double stepSeconds)
{
    if (frmCPGRS* window = Progress().window)
        window->ShowTimeStep(stepSeconds);
    return 0;
}
