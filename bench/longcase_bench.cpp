// Long cases as users run them: 336 h with an output every minute on the finest mesh (20,161
// output times, 7.4 million numbers, a case file of about 69 MB). The main window holds three
// such cases, each computed by the engine through Calculation Start once per process. The
// benchmarks measure the memory the runs leave and time what the user does around them: the
// graph button, a run with the others open against the engine alone, reading a case file,
// switching tabs and its memory, opening a long case, saving it as a new file, what Exit compares,
// and the memory of opening a case without results and of the graph window.
//
// Memory counters are of the whole process, in MB (10^6 bytes): `rss` resident afterwards,
// `peak` the highest resident since the step began (the kernel's high-water mark, reset
// before the step), `numbers` the doubles the program holds for the cases after the step.
//
// Runs offscreen from a program folder of its own, beside a link to the engine library.
#include "engine_window.h"

#include "EngineLibrary.h"
#include "FileLists.h"
#include "GraphButtons.h"
#include "frmFOPEN.h"
#include "frmFSAVE.h"
#include "frmGRAPH.h"
#include "frmSPACE.h"
#include "frmSPACE_run.h"
#include "graphcases.h"
#include "graphstate.h"
#include "modCASE.h"
#include "paintercanvas.h"
#include "runsteps.h"
#include "skinprofile.h"

#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kCases = 3;
constexpr double kMB = 1e6;

int32_t NoProgress(int32_t) { return 0; }
int32_t NoTimeStep(double) { return 0; }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) * 1024;
    return 0;
}

// Returns freed memory to the system and starts the high-water mark afresh.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The doubles held in the result and data arrays of `s` whose storage is not in `seen` yet.
double NumberBytes(const ModelState& s, std::set<const void*>& seen)
{
    double bytes = 0;
    for (const std::vector<double>* v :
         {&s.TimePoints, &s.AmountA, &s.AmountB, &s.AmountC, &s.BloodConcA, &s.BloodConcB, &s.BloodConcC,
          &s.EffectSiteConc, &s.EffectValues, &s.CumAucA, &s.CumAucB, &s.CumAucC, &s.DataTime2, &s.RepTime, &s.RepTime2,
          &s.DataError, &s.DataError2})
        if (!v->empty() && seen.insert(v->data()).second)
            bytes += double(v->size()) * sizeof(double);
    for (const Array2D<double>* p :
         {&s.FormulationProfileA, &s.SkinProfileA, &s.SkinProfileB, &s.SkinProfileC, &s.ViableProfileA,
          &s.ViableProfileB, &s.ViableProfileC, &s.RepValue, &s.RepValue2})
        if (!p->Empty() && seen.insert(&(*p)(0, 0)).second)
            bytes += double(p->Extent0() * p->Extent1()) * sizeof(double);
    return bytes;
}

// The numbers the program holds for its cases: the case shown and what the graphs keep of
// every open case.
double NumbersHeld()
{
    std::set<const void*> seen;
    double bytes = NumberBytes(Model(), seen);
    GraphRunState graphs = GraphRun();
    for (const GraphCase& c : ReadGraphCases(Model(), graphs))
        bytes += NumberBytes(*c.Data, seen);
    return bytes;
}

// Answers every message box that opens, so a failure never waits for a person.
struct Answerer {
    Answerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
                    box->buttons().value(0)->click();
        });
        timer.start(100);
    }
    QTimer timer;
};

// The main window with three long cases, each on its result step, the third shown.
struct Window {
    Window()
    {
        form = benchwindow::OpenMainWindow();
        if (form == nullptr)
            return;
        ResetPeak();
        baseRss = StatusBytes("VmRSS");
        settings = benchwindow::LoadLargeCase(*form);
        if (!settings)
            return;
        ModelState& m = Model();
        for (int c = 1; c <= kCases; ++c) {
            if (c > 1) {
                form->cmdAdd_Click();  // the same parameters, at step 0
                m.CaseStep[std::size_t(m.CurrentCase)] = 1;
                qint16 step = 1;
                form->ShowWizardStep(step, form->CaseShown);
            }
            form->cmdNext_Click();
            if (!Run())
                return;
        }
        caseFile = m.TabCaseFile;
        ready = true;
    }
    // Calculation Start on the case shown; true when its results came back.
    bool Run()
    {
        Model().LastTimeIndex = 0;
        cmdCalc_Click();
        return Model().LastTimeIndex == settings->LastTimeIndex;
    }
    // The engine alone on the case shown's working file, callbacks doing nothing, no pump.
    bool EngineAlone()
    {
        ModelState& m = Model();
        RunInput input;
        benchwindow::g_pump = false;
        const bool written = WriteRunInput(m, *settings, input).ok;
        int32_t result = -1;
        QString message;
        const bool done = written && EngineLibrary::Calc(NoProgress, NoTimeStep, result, message) && result == 0;
        benchwindow::g_pump = true;
        return done;
    }
    QTabBar* Tabs() const { return form->Control<QTabBar>(QStringLiteral("tbsD")); }

    Answerer answerer;
    std::unique_ptr<frmSPACE> form;
    std::optional<RunSettings> settings;
    QString caseFile;
    double baseRss = 0;  // the window before any case was computed
    bool ready = false;
};

Window& TheWindow()
{
    static Window window;
    return window;
}

bool Ready(benchmark::State& state)
{
    if (!TheWindow().ready)
        state.SkipWithError("the long cases could not be set up");
    return TheWindow().ready;
}

void CloseGraphWindows()
{
    for (QPointer<QObject>& slot : Windows().GraphWindow)
        delete slot.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// ReadModelFile of one long case file into a fresh state, as the graphs read another case.
// It reads a copy, so that what the program notes of the shown case's own file stays as the
// window left it for the benchmarks that follow.
void BM_ReadLongCase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const QString path = TheWindow().caseFile + QStringLiteral(".read.pmsd");
    QFile::remove(path);
    if (!QFile::copy(TheWindow().caseFile, path)) {
        state.SkipWithError("the case file could not be copied");
        return;
    }
    const double size = double(QFile(path).size());
    for (auto _ : state) {
        ModelState read = CaseReadScratch(Model());
        qint16 dataType = 0;
        if (!ReadModelFile(read, path, dataType, false).ok) {
            state.SkipWithError("the case file could not be read");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(size * double(state.iterations())));
    state.counters["file_MB"] = size / kMB;
    QFile::remove(path);
}

// The bytes of one long case as Save As and the working file of an opened case write them.
void BM_WriteLongCase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    QByteArray bytes;
    for (auto _ : state) {
        bytes.clear();
        if (!BuildModelFile(Model(), true, bytes).ok) {
            state.SkipWithError("the case could not be written");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(double(bytes.size()) * double(state.iterations())));
    state.counters["file_MB"] = double(bytes.size()) / kMB;
}

// "Graph for All Data" of the cumulative amount with the three cases open: the press that
// opens the window (closed before each press), and the press that brings the open window up.
void BM_GraphButton(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const bool open = state.range(0) == 1;
    CloseGraphWindows();
    if (open)
        cmdG_Click(0);
    for (auto _ : state) {
        if (!open) {
            state.PauseTiming();
            CloseGraphWindows();
            state.ResumeTiming();
        }
        cmdG_Click(0);
        QApplication::processEvents();
    }
    if (Windows().GraphWindow[0].isNull())
        state.SkipWithError("no graph window opened");
}

// The memory of opening the graph window with the three cases open (the window closed first).
// The added figures are over the window before any case was computed.
void BM_GraphWindowMemory(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        CloseGraphWindows();
        ResetPeak();
        state.ResumeTiming();
        cmdG_Click(0);
        QApplication::processEvents();
    }
    const double base = TheWindow().baseRss;
    state.counters["rss_MB"] = StatusBytes("VmRSS") / kMB;
    state.counters["peak_MB"] = StatusBytes("VmHWM") / kMB;
    state.counters["rss_added_MB"] = (StatusBytes("VmRSS") - base) / kMB;
    state.counters["peak_added_MB"] = (StatusBytes("VmHWM") - base) / kMB;
    state.counters["numbers_MB"] = NumbersHeld() / kMB;
}

// Switching from one long case's tab to another's (alternately the second and third tab).
void BM_TabSwitch(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    QTabBar* tabs = TheWindow().Tabs();
    for (auto _ : state) {
        tabs->setCurrentIndex(tabs->currentIndex() == kCases - 1 ? kCases - 2 : kCases - 1);
        QApplication::processEvents();
    }
}

// What the process keeps over the window before any case was computed, against the numbers the
// program holds for its cases.
void KeptMemoryCounters(benchmark::State& state)
{
    malloc_trim(0);
    const double added = StatusBytes("VmRSS") - TheWindow().baseRss;
    const double numbers = NumbersHeld();
    state.counters["rss_added_MB"] = added / kMB;
    state.counters["numbers_MB"] = numbers / kMB;
    state.counters["rss_per_number"] = numbers > 0 ? added / numbers : 0;
}

// The memory right after the three runs, before anything else is done with them.
void BM_MemoryAfterThreeRuns(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state) {}
    KeptMemoryCounters(state);
}

// The memory after one switch from a long case's tab to another's, the graph windows closed.
void BM_TabSwitchMemory(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    QTabBar* tabs = TheWindow().Tabs();
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        state.ResumeTiming();
        tabs->setCurrentIndex(tabs->currentIndex() == kCases - 1 ? kCases - 2 : kCases - 1);
        QApplication::processEvents();
    }
    state.counters["peak_MB"] = StatusBytes("VmHWM") / kMB;
    KeptMemoryCounters(state);
}

// Opening a long case file (a copy of the shown case's) through the Open dialog into the tab
// shown.
void BM_OpenLongCase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    const QString folder = QDir(Model().TempFolder).filePath(QStringLiteral("open"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/long.pmsd");
    QFile::remove(path);
    if (!QFile::copy(Model().TabCaseFile, path)) {
        state.SkipWithError("the case file could not be copied");
        return;
    }
    state.counters["file_MB"] = double(QFile(path).size()) / kMB;
    double rssBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Model().OpenDialogPurpose = 0;
        frmFOPEN* open = FileOpenForm();
        open->show();
        const bool found =
            open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(folder)
            && open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(QStringLiteral("long.pmsd"));
        ResetPeak();
        rssBefore = StatusBytes("VmRSS");
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("the long file is not in the Open dialog");
            break;
        }
        open->cmdOpen_Click();
        QApplication::processEvents();
    }
    if (Model().LastTimeIndex != TheWindow().settings->LastTimeIndex)
        state.SkipWithError("the opened case lacks its results");
    state.counters["peak_added_MB"] = (StatusBytes("VmHWM") - rssBefore) / kMB;
    state.counters["kept_added_MB"] = (StatusBytes("VmRSS") - rssBefore) / kMB;
}

// File > Save As of the long case shown to a new file, from the click on Save in the Save dialog:
// the file written, and what saving notes of the case. Memory counters as for the Open.
void BM_SaveAsLongCase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    // A folder of its own: Save refuses a folder inside the working folder.
    static QTemporaryDir saved;
    const QString folder = saved.path();
    double rssBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(folder + QStringLiteral("/long.pmsd"));
        TheWindow().form->SaveAsCommand();
        frmFSAVE* save = FileSaveForm();
        const bool shown = save->isVisible() && save->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(folder);
        save->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(QStringLiteral("long"));
        ResetPeak();
        rssBefore = StatusBytes("VmRSS");
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the Save dialog did not open");
            break;
        }
        save->cmdSave_Click();
        QApplication::processEvents();
    }
    if (!QFile::exists(folder + QStringLiteral("/long.pmsd")))
        state.SkipWithError("the case was not saved");
    state.counters["peak_added_MB"] = (StatusBytes("VmHWM") - rssBefore) / kMB;
}

// What Exit asks before the window closes: which of the three long cases changed since they were
// saved, the case shown gathered from its pages, the others known from their files.
void BM_ExitChangedCases(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    ResetPeak();
    const double rssBefore = StatusBytes("VmRSS");
    for (auto _ : state)
        benchmark::DoNotOptimize(TheWindow().form->ChangedCaseNames());
    state.counters["peak_added_MB"] = (StatusBytes("VmHWM") - rssBefore) / kMB;
}

// Calculation Start on the case shown, the other two long cases open, against the engine alone
// on the same working file right before it. One iteration runs both: repeat with
// --benchmark_repetitions for a spread.
void BM_RunAgainstEngine(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    double engine = 0;
    double window = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!TheWindow().EngineAlone()) {
            state.SkipWithError("the engine did not finish");
            break;
        }
        const auto middle = std::chrono::steady_clock::now();
        if (!TheWindow().Run()) {
            state.SkipWithError("the run did not finish");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        engine += Seconds(middle - start);
        window += Seconds(end - middle);
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["engine_s"] = engine / n;
    state.counters["window_s"] = window / n;
    state.counters["added_pct"] = engine > 0 ? 100 * (window - engine) / engine : 0;
}

// Opening a small file without results (S44 announcing the long run, as a stopped run's
// working file holds it) into the shown long case through the Open dialog.
void BM_OpenCaseWithoutResults(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CloseGraphWindows();
    ModelState small = Model();
    small.LastTimeIndex = TheWindow().settings->LastTimeIndex;
    const QString folder = QDir(Model().TempFolder).filePath(QStringLiteral("open"));
    QDir().mkpath(folder);
    if (!WriteModelFile(small, folder + QStringLiteral("/small.pmsd"), false).ok) {
        state.SkipWithError("the small file could not be written");
        return;
    }
    state.counters["file_kB"] = double(QFile(folder + QStringLiteral("/small.pmsd")).size()) / 1e3;
    double rssBefore = 0;
    QTabBar* tabs = TheWindow().Tabs();
    const QString firstCase = MakeTabFilePaths(Model(), tabs->tabText(0)).ModelPath;
    const QString shownCase = MakeTabFilePaths(Model(), tabs->tabText(kCases - 1)).ModelPath;
    for (auto _ : state) {
        state.PauseTiming();
        // The shown case holds long results before each opening: the first case's, copied
        // into its file while another tab is shown.
        tabs->setCurrentIndex(0);
        QString message;
        CopyCaseFile(firstCase, shownCase, message);
        tabs->setCurrentIndex(kCases - 1);
        Model().OpenDialogPurpose = 0;
        frmFOPEN* open = FileOpenForm();
        open->show();
        const bool found =
            open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(folder)
            && open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(QStringLiteral("small.pmsd"));
        ResetPeak();
        rssBefore = StatusBytes("VmRSS");
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("the small file is not in the Open dialog");
            break;
        }
        open->cmdOpen_Click();
        QApplication::processEvents();
    }
    if (Model().LastTimeIndex != 0)
        state.SkipWithError("the opened case holds results");
    state.counters["peak_added_MB"] = (StatusBytes("VmHWM") - rssBefore) / kMB;
    state.counters["kept_added_MB"] = (StatusBytes("VmRSS") - rssBefore) / kMB;
    state.counters["rss_MB"] = StatusBytes("VmRSS") / kMB;
    state.counters["peak_MB"] = StatusBytes("VmHWM") / kMB;
}

// The skin profile preview of the shown long case (20,161 output times, three layers), drawn
// on a picture of the preview's size.
void BM_SkinProfilePreviewLongCase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    QImage image = MakePictureImage(QSize(760, 480));
    for (auto _ : state) {
        PainterCanvas canvas(image);
        DrawSkinProfilePreview(canvas, Model());
    }
    if (qEnvironmentVariableIsSet("PERMSIM_SAVE_PREVIEW"))
        image.save(qEnvironmentVariable("PERMSIM_SAVE_PREVIEW"));
}

}  // namespace

BENCHMARK(BM_MemoryAfterThreeRuns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SkinProfilePreviewLongCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongCase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WriteLongCase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GraphButton)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GraphWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_TabSwitchMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenLongCase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveAsLongCase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExitChangedCases)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunAgainstEngine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenCaseWithoutResults)->Unit(benchmark::kMillisecond)->Iterations(1);

void benchwindow::TearDown()
{
    CloseGraphWindows();
    TheWindow().form.reset();
}
