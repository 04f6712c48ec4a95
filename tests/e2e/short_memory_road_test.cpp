// Long cases read while memory runs short: an Open, a tab switch, the reading of a run's results
// and the graph button each refuse the read with the reason and leave every case, in the window
// and in its files, as it was; the program goes on. A read that let the memory reserve go takes
// it back before it tells why.
#include "DuringRun.h"
#include "EventWait.h"
#include "RoadFixture.h"

#include "../graphs/PdfPrintTarget.h"
#include "ControlUtils.h"
#include "FileLists.h"
#include "GraphButtons.h"
#include "PdfFileForm.h"
#include "ProgramMain.h"
#include "allocationcount.h"
#include "frmGRAPH.h"
#include "frmPRINT.h"
#include "modFILE.h"
#include "modSTART.h"

#include "casememo.h"
#include "defaults.h"
#include "graphvalues.h"
#include "memoryreserve.h"
#include "modelfile.h"
#include "paths.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTest>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Allocations of this size or more are refused: more than the engine's output buffer (a
// megabyte), less than one depth profile of the long cases below (13 nodes x 24,001 times).
constexpr std::size_t kRefusedBytes = 2 * 1024 * 1024;
constexpr int kLongLastTime = 24000;
// A reserve, and the room the program has left once memory runs out, each far less than a read
// of the long case takes, and the room enough for the message that tells of the shortage.
constexpr std::size_t kSmallReserve = 4 * 1024 * 1024;
constexpr std::size_t kRoomLeft = 1024 * 1024;
const QString kNoMemory = QStringLiteral("could not be read: there is not enough memory to read it");

class ShortMemoryRoadTest : public RoadTest {
protected:
    // The case shown, with the results of a run of kLongLastTime output intervals (all zero),
    // written to "long.pmsd" in the files folder.
    void WriteLongCase()
    {
        ModelState s = Model();
        s.LastTimeIndex = kLongLastTime;
        NormaliseCaseForFile(s, true);
        ASSERT_TRUE(WriteModelFile(s, FilePath(QStringLiteral("long.pmsd")), true).ok);
    }

    // Opens "long.pmsd" into a second case and goes back to the first, on its result step.
    void OpenLongCaseInSecondTab()
    {
        WriteLongCase();
        Click(QStringLiteral("cmdNext"));
        Click(QStringLiteral("cmdNext"));
        Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("cmdOpen(0)"));
        OpenInDialog(QStringLiteral("long.pmsd"));
        ASSERT_EQ(Model().LastTimeIndex, kLongLastTime);
        Tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        ASSERT_EQ(Model().CurrentCase, 1);
    }

    // The case file of tab `index`, found without touching the case shown.
    QString CaseFileOfTab(int index) { return TabFilePathsIn(Model().TempFolder, Tabs()->tabText(index)).ModelPath; }
    QString SecondCaseFile() { return CaseFileOfTab(1); }

    // The bytes of the working file and of every tab's case file.
    std::map<QString, QByteArray> CaseFiles()
    {
        std::map<QString, QByteArray> files{{Model().TempModelFile, {}}};
        for (int i = 0; i < Tabs()->count(); ++i)
            files[CaseFileOfTab(i)] = {};
        for (auto& [path, bytes] : files) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            bytes = file.readAll();
        }
        return files;
    }
};

TEST_F(ShortMemoryRoadTest, EveryReadOfALongCaseRefusesAndLeavesTheCasesAsTheyWere)
{
    // Memory runs short in two ways: every large allocation fails, without a reserve; or, with a
    // reserve, memory runs out at the read's first allocation and stays out, so that the read
    // lets the reserve go and still fails.
    bool fromTheReadOn = false;
    std::optional<RefuseAllocations> noMemory;
    std::optional<MemoryRunsOut> runsOut;
    const auto refuse = [&] {
        if (fromTheReadOn)
            runsOut.emplace(1, kRoomLeft);
        else
            noMemory.emplace(kRefusedBytes);
    };
    const auto refusing = [&] { return noMemory.has_value() || runsOut.has_value(); };
    QPointer<frmFOPEN> open;
    struct Row {
        const char* road;
        std::function<void()> prepare;
        std::function<void()> act;  // calls refuse() right before the read
        std::function<QString()> message;
        // Whether memory can run out at the read itself: a run's results are read once the
        // engine has let go of what it held, which leaves room for them.
        bool runsOutAtTheRead = true;
    };
    const Row rows[] = {
        {"Open",
         [&] {
             WriteLongCase();
             Click(QStringLiteral("cmdOpen(0)"));
             open = FileOpenForm();
             ASSERT_TRUE(open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(m_files.path()));
             ASSERT_TRUE(open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(QStringLiteral("long.pmsd")));
         },
         [&] {
             refuse();
             open->cmdOpen_Click();
         },
         [] { return "\"long.pmsd\" " + kNoMemory; }},
        {"tab switch", [&] { OpenLongCaseInSecondTab(); },
         [&] {
             refuse();
             Tabs()->setCurrentIndex(1);
             QApplication::processEvents();
         },
         [&] { return '"' + QFileInfo(SecondCaseFile()).fileName() + "\" " + kNoMemory; }},
        {"graph button",
         [&] {
             OpenLongCaseInSecondTab();
             // The graphs must read the case from its file, as after the options changed.
             ForgetCaseFile(SecondCaseFile());
         },
         [&] {
             refuse();
             cmdG_Click(0);
         },
         [&] {
             return "A case could not be read, so no graph is drawn.\n\"" + QFileInfo(SecondCaseFile()).fileName()
                    + "\" " + kNoMemory;
         }},
        {"results of a run",
         [&] {
             Model().CalcOptions.IntervalIndex = 5;  // every minute
             Click(QStringLiteral("cmdNext"));
             Type(QStringLiteral("txt0P"), QString::number(kLongLastTime / 60));
             Click(QStringLiteral("cmdNext"));
             ASSERT_EQ(Step(), 2);
         },
         [&] {
             // The engine keeps every depth profile of the run at once, far more than the reader
             // takes at a time: memory runs short once it has computed them all.
             const DuringRun run([&](frmCPGRS&, int percent) {
                 if (percent == 100 && !refusing())
                     refuse();
             });
             Click(QStringLiteral("cmdCalc"));
         },
         [] {
             return "Calculation Error!\nThe results of the calculation could not be read: \"pmsdtemp.txt\" "
                    + kNoMemory;
         },
         false},
    };
    const auto noHandler = qScopeGuard([] { std::set_new_handler(nullptr); });
    for (int pass = 0; pass < 2; ++pass)
        for (const Row& r : rows) {
            fromTheReadOn = pass == 1;
            if (fromTheReadOn && !r.runsOutAtTheRead)
                continue;
            SCOPED_TRACE(std::string(r.road) + (fromTheReadOn ? ", memory runs out from the read on" : ""));
            if (fromTheReadOn) {
                InstallMemoryReserve(kSmallReserve);
                ASSERT_TRUE(MemoryReserveHeld());
            }
            {
                MessageAnswerer yes(QMessageBox::Yes);
                m_form->ResetCommand();
                QApplication::processEvents();
            }
            r.prepare();
            // The case shown as its files hold it: a tab switch saves it before it reads the other.
            QString unsaved;
            ASSERT_TRUE(m_form->SaveCurrentCase(unsaved)) << unsaved.toStdString();
            const ModelState before = Model();
            const int tab = Tabs()->currentIndex();
            const std::map<QString, QByteArray> files = CaseFiles();
            MessageAnswerer ok(QMessageBox::Ok);
            // Whether the reserve is held while each message is shown: the message needs memory that
            // the reserve cannot give, so the read that let it go must take it back first. And
            // whether the message has the room held back for it, which the C library can take.
            QList<bool> reserveHeld;
            reserveHeld.reserve(4);
            QList<bool> roomLent;
            roomLent.reserve(4);
            ok.OnEachBox([&] {
                reserveHeld.append(MemoryReserveHeld());
                roomLent.append(MessageHasTheRoom() && !MessageRoomHeld());
            });
            r.act();
            ASSERT_TRUE(refusing());
            EXPECT_GT(noMemory ? noMemory->Refused() : runsOut->Refused(), 0u);
            noMemory.reset();
            runsOut.reset();
            if (fromTheReadOn) {
                EXPECT_EQ(reserveHeld, QList<bool>{true});
                EXPECT_TRUE(MessageRoomHeld());
            }
            EXPECT_EQ(roomLent, QList<bool>{true});
            EXPECT_FALSE(MessageHasTheRoom());
            QStringList shown;
            for (int i = 0; i < ok.Texts().size(); ++i)
                shown.append(ok.InformativeTexts()[i].isEmpty() ? ok.Texts()[i]
                                                                : ok.Texts()[i] + '\n' + ok.InformativeTexts()[i]);
            EXPECT_EQ(shown, QStringList{r.message()});
            EXPECT_TRUE(Model() == before);
            EXPECT_EQ(Tabs()->currentIndex(), tab);
            EXPECT_TRUE(CaseFiles() == files);
            EXPECT_EQ(GraphWindowOf(0), nullptr);
            if (open != nullptr)
                open->cmdCancel_Click();
            open = nullptr;
        }
}

// What the event loop does `times` times when it has no more events and waits for some: it
// takes the memory reserve again. Done here, not waited for.
void EventLoopWaits(int times = 1)
{
    for (int i = 0; i < times; ++i) {
        emit QAbstractEventDispatcher::instance()->aboutToBlock();
        QApplication::processEvents();
    }
}

TEST_F(ShortMemoryRoadTest, AReserveThatCannotBeTakenAgainIsToldOnceAndTakenWhenMemoryAllows)
{
    KeepMemoryReserve();
    const auto noHandler = qScopeGuard([] { std::set_new_handler(nullptr); });
    ASSERT_TRUE(MemoryReserveHeld());
    MessageAnswerer ok(QMessageBox::Ok);
    // The message is built in the room held back for messages.
    QList<bool> roomLent;
    ok.OnEachBox([&] { roomLent.append(MessageHasTheRoom()); });
    {
        // Memory short for the reserve and for what lets it go.
        const RefuseAllocations noMemory(kMemoryReserveBytes);
        EXPECT_THROW(std::make_unique<char[]>(kMemoryReserveBytes), std::bad_alloc);
        EXPECT_FALSE(MemoryReserveHeld());
        EventLoopWaits();
        ASSERT_EVENTUALLY(!ok.Texts().isEmpty());
        // Told once, however often the event loop waits.
        EventLoopWaits(10);
        EXPECT_FALSE(MemoryReserveHeld());
    }
    EXPECT_EQ(ok.Texts(), QStringList{"PERM-SIM is short of memory. Save your cases, then close the cases you do not "
                                      "need or other programs: a command that runs out of memory now may end "
                                      "PERM-SIM."});
    EXPECT_EQ(roomLent, QList<bool>{true});
    EventLoopWaits();
    EXPECT_TRUE(MemoryReserveHeld());
    EXPECT_TRUE(MessageRoomHeld());
    EXPECT_EQ(ok.Texts().size(), 1);
}

}  // namespace

namespace {

// The commands that read or write a case, or print it, each run once for every allocation it
// makes, with that one allocation failing. Print runs from File > Print... to the end of the
// job, into a PDF file (the case, or the page of its graph window) or on a printer.
enum class Command {
    Open,
    SwitchToLongCase,
    SwitchFromLongCase,
    Add,
    Save,
    SaveAs,
    GraphButton,
    Exit,
    Import,
    Run,
    PrintCase,
    PrintGraph,
    PrintOnPrinter,
    // The Open of a long case whose values the pages now refuse, which tells why with its results.
    OpenRefused
};
bool IsPrint(Command command)
{
    return command == Command::PrintCase || command == Command::PrintGraph || command == Command::PrintOnPrinter;
}
// The printer that PrintOnPrinter chooses: one the system does not know, on which printing cannot
// start, as where no print server runs.
const QString kTestPrinter = QStringLiteral("Office Laser");

// How the allocation fails. Any allocation, once: the memory reserve is let go and the
// allocation is tried again, so the command must finish as it does with memory to spare. An
// allocation of kLargeBytes or more (each time course of the long case below, its depth
// profiles and file, and the buffers they are read and written through) that the reserve is too
// small for: the command must finish, or refuse with the reason and leave the cases as they
// were. Or memory runs out at an allocation and stays out, as under an address-space limit: from
// then on, only what the command, or the reserve let go, frees makes room. The command must
// finish, or refuse with the reason, its message shown, and leave the cases as they were.
enum class Shortage { Any, Large, FromPointOn };
constexpr std::size_t kLargeBytes = 16 * 1024;
// Output times of the long case: one time course of doubles is just over kLargeBytes. The
// run makes as many at one a minute.
constexpr int kSweptLastTime = 2100;
// Any allocation fails alike whatever the case's length: a short case keeps that sweep quick.
constexpr int kShortLastTime = 60;
// Every line that Print puts on paper takes the same road: a case of few output times keeps the
// sweep of Print quick where memory does not run short in large allocations.
constexpr int kPrintedLastTime = 4;
// More allocations than any command here makes: a sweep that does not end fails.
constexpr std::size_t kMostAllocations = 20000;

// What the window shows of its cases and what their files hold.
struct CasesSnapshot {
    ModelState model;
    int tab = -1;
    QStringList captions;
    QString title;
    std::map<QString, QByteArray> files;
    QStringList changed;
    bool operator==(const CasesSnapshot&) const = default;
};

// The parts in which two snapshots differ, for a failure message.
QString Differences(const CasesSnapshot& a, const CasesSnapshot& b)
{
    QStringList parts;
    if (!(a.model == b.model))
        parts << "model state";
    if (a.tab != b.tab || a.captions != b.captions)
        parts << "tabs";
    if (a.title != b.title)
        parts << "caption";
    for (const auto& [path, bytes] : a.files)
        if (b.files.count(path) == 0 || b.files.at(path) != bytes)
            parts << QFileInfo(path).fileName();
    if (a.changed != b.changed)
        parts << "changed cases " + a.changed.join(',') + " / " + b.changed.join(',');
    return parts.join(", ");
}

// A share of a command's sweep: the refused allocations part, part + parts, part + 2 parts ...
// (from 1), so that a command of many allocations is swept by several tests side by side.
struct SweepShare {
    Command command;
    Shortage shortage;
    std::size_t part;
    std::size_t parts;
};

class AllocationSweepTest : public ShortMemoryRoadTest, public ::testing::WithParamInterface<SweepShare> {
protected:
    void SetUp() override
    {
        ShortMemoryRoadTest::SetUp();
        // The program's own reserve: its windows cannot take an allocation failure in the middle
        // of their work (a dialog whose construction fails ends the program), and the reserve is
        // what keeps such failures from them. A read refused while memory stays out, and its
        // message, are tried on a case far larger than the reserve in the test above.
        InstallMemoryReserve();
        // Print writes into a PDF file of the test's own, chosen in the PDF file dialog, or prints
        // on the test's printer.
        m_printTarget.emplace(PdfFileChooser());
        if (GetParam().command == Command::PrintOnPrinter)
            Printers() = {[] { return QStringList{kTestPrinter}; }, [](const QString&) { return true; }, {}};
    }
    void TearDown() override
    {
        CloseDialogs();
        m_printTarget.reset();
        SelectPrinterEntry(ProgramPrinter(), QString::fromLatin1(kPdfFileEntry));
        std::set_new_handler(nullptr);
        ShortMemoryRoadTest::TearDown();
    }

    // Output times of the case swept and of its run (at one a minute).
    int SweptLastTime() const
    {
        if (GetParam().shortage == Shortage::Large)
            return kSweptLastTime;
        if (IsPrint(GetParam().command))
            return kPrintedLastTime;
        return GetParam().shortage == Shortage::Any ? kShortLastTime : kSweptLastTime;
    }

    // The long case, with results of SweptLastTime() output intervals, written to "long.pmsd".
    // Besides, "refused.pmsd": as long, a one-layer case whose convex enzyme activity peaks below
    // the skin (0.01 cm in 0.002 cm), which the pages now refuse.
    void WriteSweptCase()
    {
        const auto write = [&](const QString& name, bool refused) {
            ModelState s = Model();
            s.LastTimeIndex = SweptLastTime();
            s.CaseComment = QStringLiteral("long case");
            if (refused) {
                s.ModelChoice = {1, 0, 1, 0, 1, 0, 0};  // constant delivery, one layer, metabolism
                s.SkinParams.Thickness1 = 0.002;
                s.SkinParams.DermalDepth = 0.001;
                s.MetabolismParams.Kinetics = 1;
                s.MetabolismParams.RateAB = 1e-4;
                s.MetabolismParams.EnzymeDistribution = 1;
                s.MetabolismParams.MaxActivityDepth = 0.01;
            }
            NormaliseCaseForFile(s, true);
            for (std::vector<double>* course : TimeCourses(s))
                for (std::size_t j = 0; j < course->size(); ++j)
                    (*course)[j] = double(j);
            for (Array2D<double>* profile : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA})
                for (std::size_t k = 0; k < profile->Extent0(); ++k)
                    for (std::size_t j = 0; j < profile->Extent1(); ++j)
                        (*profile)(k, j) = double(k + j);
            WorkOutGraphValues(s);
            return WriteModelFile(s, FilePath(name), true).ok;
        };
        ASSERT_TRUE(write(QStringLiteral("long.pmsd"), false));
        if (GetParam().command == Command::OpenRefused) {
            ASSERT_TRUE(write(QStringLiteral("refused.pmsd"), true));
        }
        // A blood-concentration data case fitted after an i.v. bolus, whose compartment parameters
        // the pharmacokinetic page imports.
        ModelState pk;
        SetModelDefaults(pk, PrinterPage{});
        pk.DataType = 3;
        pk.CaseMode = 1;
        pk.DataCategory = 2;
        pk.PkRoute = 1;
        pk.PkCompartments = 1;
        pk.PkModelParam = {1000, 0, 0, 1e-4, 0, 0, 0, 0, 0};
        pk.ResultMaxima.PkFit = 1;
        pk.FitErrorFlag = 0;
        ASSERT_TRUE(WriteModelFile(pk, FilePath(QStringLiteral("pk.pmdt")), true).ok);
    }

    // Opens "long.pmsd" into the case shown and takes it to its result step.
    void OpenSweptCase(bool toResults)
    {
        Click(QStringLiteral("cmdOpen(0)"));
        OpenInDialog(QStringLiteral("long.pmsd"));
        ASSERT_EQ(Model().LastTimeIndex, SweptLastTime());
        if (toResults) {
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdNext"));
            ASSERT_EQ(Step(), 2);
        }
    }

    // Selects tab `index` as clicking it does; the handler is called here, so that an exception
    // it lets out reaches the test.
    void SelectTab(int index)
    {
        {
            const QSignalBlocker blocker(Tabs());
            Tabs()->setCurrentIndex(index);
        }
        m_form->tbsD_Click();
    }

    std::optional<PdfPrintTarget> m_printTarget;

    void CloseDialogs()
    {
        // Looked for, not asked for: asking would make a dialog of the purpose last set.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<frmFOPEN*>(top); open != nullptr && open->isVisible())
                open->cmdCancel_Click();
            if (auto* save = qobject_cast<frmFSAVE*>(top); save != nullptr && save->isVisible())
                save->cmdCancel_Click();
            if (auto* pdf = qobject_cast<PdfFileForm*>(top); pdf != nullptr && pdf->isVisible())
                pdf->cmdCancel_Click();
        }
        if (frmPRINT* print = OpenGraphDialog<frmPRINT>())
            print->close();
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            if (frmGRAPH* graph = GraphWindowOf(kind))
                graph->close();
        QApplication::processEvents();
    }

    // The window from its first case, brought to where `command` starts.
    void Prepare(Command command)
    {
        CloseDialogs();
        {
            MessageAnswerer yes(QMessageBox::Yes);
            m_form->ResetCommand();
            QApplication::processEvents();
        }
        MessageAnswerer unexpected(QMessageBox::Ok);
        const auto noMessage = qScopeGuard([&] { EXPECT_EQ(Said(unexpected), QStringList()); });
        QFile::remove(FilePath(QStringLiteral("saved.pmsd")));
        switch (command) {
        case Command::Open:
        case Command::OpenRefused:
            Click(QStringLiteral("cmdOpen(0)"));
            ASSERT_TRUE(FileOpenForm()->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(m_files.path()));
            ASSERT_TRUE(FileOpenForm()
                            ->findChild<FileList*>(QStringLiteral("filF"))
                            ->ClickFile(command == Command::Open ? QStringLiteral("long.pmsd")
                                                                 : QStringLiteral("refused.pmsd")));
            break;
        case Command::SwitchToLongCase:
        case Command::Add:
            // The long case on its result step; for the switch, a new case shown beside it.
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(true));
            if (command == Command::SwitchToLongCase)
                Click(QStringLiteral("cmdAdd"));
            break;
        case Command::SwitchFromLongCase:
            // A case is added on the result step.
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdAdd"));
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(true));
            break;
        case Command::PrintCase:
        case Command::PrintOnPrinter:
            // The long case on its result step, its text to print.
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(true));
            break;
        case Command::PrintGraph:
            // The graph window of the long case.
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(true));
            cmdG_Click(0);
            ASSERT_NE(GraphWindowOf(0), nullptr);
            break;
        case Command::GraphButton:
        case Command::Exit:
            // The long case, and a new case shown beside it.
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(true));
            Click(QStringLiteral("cmdAdd"));
            // Exit then asks, and stays on Cancel.
            if (command == Command::Exit)
                Type(QStringLiteral("txtM"), QStringLiteral("changed"));
            break;
        case Command::Import:
            // The long case on its parameter step, the pharmacokinetic page's Import open.
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(false));
            Click(QStringLiteral("cmdNext"));
            Model().OpenDialogPurpose = kImportPkParameters;
            ShowForm(m_form.get(), FileOpenForm());
            ASSERT_TRUE(FileOpenForm()->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(m_files.path()));
            ASSERT_TRUE(
                FileOpenForm()->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(QStringLiteral("pk.pmdt")));
            break;
        case Command::Run:
            // A case of SweptLastTime() output times on its result step, not yet run, beside the
            // long case.
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(true));
            Click(QStringLiteral("cmdAdd"));
            Model().CalcOptions.IntervalIndex = 5;
            Click(QStringLiteral("cmdNext"));
            Type(QStringLiteral("txt0P"), QString::number(SweptLastTime() / 60));
            Click(QStringLiteral("cmdNext"));
            // The working graph settings file holds the case's own, as after a run that did not
            // finish.
            QFile::remove(Model().TempGraphFile);
            ASSERT_TRUE(QFile::copy(Model().TabGraphFile, Model().TempGraphFile));
            break;
        case Command::Save:
        case Command::SaveAs:
            ASSERT_NO_FATAL_FAILURE(OpenSweptCase(false));
            // A comment that its files do not hold yet, in the case as on its pane.
            Type(QStringLiteral("txtM"), QStringLiteral("saved again"));
            Model().CaseComment = QStringLiteral("saved again");
            Model().CaseCommentBackup = QStringLiteral("saved again");
            if (command == Command::SaveAs) {
                m_form->SaveAsCommand();
                ASSERT_TRUE(FileSaveForm()->isVisible());
                ASSERT_TRUE(FileSaveForm()->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(m_files.path()));
                FileSaveForm()->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(QStringLiteral("saved"));
            }
            break;
        }
        QApplication::processEvents();
        // The case shown as its files hold it, as after any command that saved it: a tab switch,
        // Add and the graph button save it first.
        if (command != Command::Save && command != Command::SaveAs && command != Command::Import) {
            QString unsaved;
            ASSERT_TRUE(m_form->SaveCurrentCase(unsaved)) << unsaved.toStdString();
        }
        Settle(command);
        // Without a changed case, Exit would end the program.
        if (command == Command::Exit) {
            ASSERT_EQ(m_form->ChangedCaseNames(), QStringList{"PMSD002"});
        }
    }

    // What this program knows of the case files when `command` starts: the graph button and Exit
    // find the long case by reading its file.
    void Settle(Command command)
    {
        if (command == Command::GraphButton || command == Command::Exit)
            ForgetCaseFile(CaseFileOfTab(0));
        // A PDF file printed before would be asked about.
        if (IsPrint(command))
            QFile::remove(PrintedFile());
    }

    QString PrintedFile() const { return FilePath(QStringLiteral("printed.pdf")); }

    // Runs `command`, calling `refuse` where memory starts to run short: at once, or for a run once
    // the engine has computed the results (the engine's own allocations are not the program's).
    // `answer` answers the messages: a step of Print that told one ends the command.
    void Act(Command command, const std::function<void()>& refuse, const MessageAnswerer& answer)
    {
        if (command != Command::Run)
            refuse();
        switch (command) {
        case Command::Open:
        case Command::OpenRefused:
            FileOpenForm()->cmdOpen_Click();
            break;
        case Command::SwitchToLongCase:
        case Command::SwitchFromLongCase:
            SelectTab(0);
            break;
        case Command::Add:
            m_form->cmdAdd_Click();
            break;
        case Command::Save:
            m_form->SaveAsCommand();
            break;
        case Command::SaveAs:
            FileSaveForm()->cmdSave_Click();
            break;
        case Command::GraphButton:
            cmdG_Click(0);
            break;
        case Command::Exit:
            m_form->close();
            break;
        case Command::Import:
            FileOpenForm()->cmdOpen_Click();
            break;
        case Command::Run: {
            bool armed = false;
            const DuringRun run([&](frmCPGRS&, int percent) {
                if (percent == 100 && !armed) {
                    armed = true;
                    refuse();
                }
            });
            m_form->Control<QPushButton>(QStringLiteral("cmdCalc"))->click();
            break;
        }
        case Command::PrintCase:
            m_form->MenuItem("FilePrint")->trigger();
            PrintInDialog(QString::fromLatin1(kPdfFileEntry), answer);
            break;
        case Command::PrintOnPrinter:
            m_form->MenuItem("FilePrint")->trigger();
            PrintInDialog(kTestPrinter, answer);
            break;
        case Command::PrintGraph:
            GraphWindowOf(0)->findChild<QAction*>(QStringLiteral("FilePrint"))->trigger();
            PrintInDialog(QString::fromLatin1(kPdfFileEntry), answer);
            break;
        }
    }

    // In the print dialog, when it opened, chooses `entry` in the printer list and then Print, as
    // long as no step was refused.
    void PrintInDialog(const QString& entry, const MessageAnswerer& answer) const
    {
        QApplication::processEvents();
        frmPRINT* dialog = OpenGraphDialog<frmPRINT>();
        if (dialog == nullptr || !answer.Texts().isEmpty())
            return;
        const int index = dialog->cboP->findText(entry);
        dialog->cboP->setCurrentIndex(index);
        emit dialog->cboP->activated(index);
        QApplication::processEvents();
        if (!answer.Texts().isEmpty())
            return;
        dialog->cmdOK->click();
        // The PDF file dialog is up unless memory ran short for it: the test's file typed, Save.
        auto* pdf = qobject_cast<PdfFileForm*>(QApplication::activeModalWidget());
        if (pdf == nullptr || !answer.Texts().isEmpty())
            return;
        const QFileInfo file(PrintedFile());
        if (!pdf->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(file.path()) || !answer.Texts().isEmpty())
            return;
        pdf->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(file.completeBaseName());
        pdf->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    }

    CasesSnapshot Snapshot()
    {
        CasesSnapshot s;
        s.model = Model();
        s.tab = Tabs()->currentIndex();
        for (int i = 0; i < Tabs()->count(); ++i) {
            s.captions.append(Tabs()->tabText(i));
            for (const QString& path :
                 {CaseFileOfTab(i), Model().TempFolder + '/' + Tabs()->tabText(i) + QStringLiteral("G.txt")})
                s.files[path] = {};
        }
        s.files[Model().TempModelFile] = {};
        s.files[Model().TempGraphFile] = {};
        s.files[FilePath(QStringLiteral("saved.pmsd"))] = {};
        for (auto& [path, bytes] : s.files) {
            QFile file(path);
            bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        }
        s.title = m_form->windowTitle();
        s.changed = m_form->ChangedCaseNames();
        return s;
    }

    // The texts of the message boxes `answerer` answered, each with its informative text.
    static QStringList Said(const MessageAnswerer& answerer)
    {
        QStringList said;
        for (int i = 0; i < answerer.Texts().size(); ++i)
            said.append((answerer.Texts()[i] + '\n' + answerer.InformativeTexts()[i]).trimmed());
        return said;
    }
};

TEST_P(AllocationSweepTest, EachRefusedAllocationFinishesTheCommandOrRefusesItLeavingTheCasesAsTheyWere)
{
    const Command command = GetParam().command;
    const Shortage shortage = GetParam().shortage;
    const bool large = shortage == Shortage::Large;
    ASSERT_NO_FATAL_FAILURE(WriteSweptCase());
    // Once without a refusal, so that what the command settles for good (the folder last used)
    // is settled, and once more to learn what it does.
    CasesSnapshot before;
    CasesSnapshot after;
    QStringList finishedSaid;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_NO_FATAL_FAILURE(Prepare(command));
        before = Snapshot();
        MessageAnswerer answer(QMessageBox::Cancel);
        const auto plenty = [] {};
        Settle(command);
        Act(command, plenty, answer);
        QApplication::processEvents();
        finishedSaid = Said(answer);
        after = Snapshot();
        // With memory enough, Print to a PDF file writes the file typed into the PDF file dialog.
        if (command == Command::PrintCase || command == Command::PrintGraph) {
            EXPECT_GT(QFileInfo(PrintedFile()).size(), 0);
        }
        // With memory enough, the Open of the refused case tells why its results wait.
        if (command == Command::OpenRefused) {
            ASSERT_EQ(finishedSaid.size(), 1);
            EXPECT_TRUE(finishedSaid[0].startsWith("\"refused.pmsd\" was opened with results"))
                << finishedSaid[0].toStdString();
            EXPECT_TRUE(finishedSaid[0].contains("Distance from Skin Surface to Maximum Activity Layer"));
        }
    }
    ASSERT_FALSE(HasFailure());

    std::size_t finished = 0;
    std::size_t refused = 0;
    std::size_t namedChanged = 0;
    std::size_t escaped = 0;
    std::size_t n = GetParam().part;
    // A command refused leaves the window where the command starts: the next one starts there.
    bool prepared = false;
    for (; n <= kMostAllocations; n += GetParam().parts) {
        SCOPED_TRACE(testing::Message() << "refused allocation " << n);
        if (!prepared) {
            ASSERT_NO_FATAL_FAILURE(Prepare(command));
        }
        Settle(command);
        MessageAnswerer answer(QMessageBox::Cancel);
        std::size_t refusals = 0;
        std::size_t asked = 0;
        {
            std::optional<RefuseAllocations> noMemory;
            std::optional<MemoryRunsOut> runsOut;
            const auto refuse = [&] {
                if (shortage == Shortage::FromPointOn)
                    runsOut.emplace(n);
                else if (large)
                    noMemory.emplace(kLargeBytes, n);
                else
                    noMemory.emplace(1, n, RefuseAllocations::Retries::Granted);
            };
            try {
                Act(command, refuse, answer);
                QApplication::processEvents();
            } catch (const std::bad_alloc&) {
                ++escaped;
            }
            refusals = noMemory ? noMemory->Refused() : runsOut ? runsOut->Refused() : 0;
            asked = runsOut ? runsOut->Asked() : 0;
        }
        // Memory that runs out late in a command may leave it room enough to the end: the sweep
        // ends once the command makes fewer allocations than that.
        if (shortage == Shortage::FromPointOn ? asked < n : refusals == 0)
            break;
        if (refusals == 0)
            continue;
        // The failure let the reserve go. A command that refuses for want of memory has taken it
        // back before telling why; one that finished on it leaves it to be taken again once the
        // event loop waits, as here for the next command.
        const bool reserveHeld = MemoryReserveHeld();
        EXPECT_TRUE(RenewMemoryReserve());
        const QStringList said = Said(answer);
        const CasesSnapshot now = Snapshot();
        const bool asBefore = now == before;
        // A print dialog left open would be reused by the next Print, which would then not make it.
        prepared = asBefore && OpenGraphDialog<frmPRINT>() == nullptr;
        if (now == after && said == finishedSaid) {
            ++finished;
        } else if (asBefore && said.size() == 1 && said[0].contains("not enough memory")) {
            // Its message may have needed the reserve again when memory stays out.
            if (shortage != Shortage::FromPointOn) {
                EXPECT_TRUE(reserveHeld);
            }
            ++refused;
        } else if (command == Command::Run && asBefore && said.size() == 1
                   && said[0] == "Calculation Error!\nThe calculation gave no results.") {
            // Memory ran short in the engine, which gives no reason.
            if (shortage != Shortage::FromPointOn) {
                EXPECT_TRUE(reserveHeld);
            }
            ++refused;
        } else if (command == Command::Exit && asBefore && said.size() == 1
                   && said[0].startsWith("These cases have changed since they were last saved: PMSD001, PMSD002")) {
            // A case that cannot be compared for want of memory is named as changed.
            ++namedChanged;
        } else {
            ADD_FAILURE() << "neither finished nor refused with the reason: " << said.join(" | ").toStdString()
                          << "; differs from the start in " << Differences(now, before).toStdString()
                          << " and from the end in " << Differences(now, after).toStdString();
        }
    }
    EXPECT_LT(n, kMostAllocations);
    // A new case takes nothing of the long case shown, so Add makes no large allocation, nor does
    // Print of a graph page (Qt takes the memory of its drawing from the C library) or Print on a
    // printer that cannot start; every other command meets at least one, or its sweep would try
    // nothing.
    if (large && (command == Command::Add || command == Command::PrintGraph || command == Command::PrintOnPrinter))
        EXPECT_EQ(n, GetParam().part);
    else
        EXPECT_GT(n, GetParam().part);
    // With the reserve to let go, nothing is refused.
    if (shortage == Shortage::Any) {
        EXPECT_EQ(refused + namedChanged, 0u);
    }
    EXPECT_EQ(escaped, 0u);
    std::cout << (large ? "large allocations" : "allocations") << ": fewer than " << n << "; finished " << finished
              << ", refused " << refused << ", named changed " << namedChanged << ", escaped " << escaped << '\n';
}

std::string ShareName(const ::testing::TestParamInfo<SweepShare>& info)
{
    constexpr const char* kNames[] = {"Open",
                                      "SwitchToLongCase",
                                      "SwitchFromLongCase",
                                      "Add",
                                      "Save",
                                      "SaveAs",
                                      "GraphButton",
                                      "Exit",
                                      "Import",
                                      "Run",
                                      "PrintCase",
                                      "PrintGraph",
                                      "PrintOnPrinter",
                                      "OpenRefused"};
    const SweepShare& share = info.param;
    constexpr const char* kShortages[] = {"_Any_", "_Large_", "_FromPointOn_"};
    return std::string(kNames[int(share.command)]) + kShortages[int(share.shortage)] + std::to_string(share.part) + "of"
           + std::to_string(share.parts);
}

// Each share at most a few hundred commands, so that each test stays short on a busy machine.
std::vector<SweepShare> Shares()
{
    std::vector<SweepShare> shares = {
        {Command::Open, Shortage::Large, 1, 1},
        {Command::SwitchToLongCase, Shortage::Large, 1, 2},
        {Command::SwitchToLongCase, Shortage::Large, 2, 2},
        {Command::SwitchFromLongCase, Shortage::Large, 1, 1},
        {Command::Add, Shortage::Large, 1, 1},
        {Command::Save, Shortage::Large, 1, 2},
        {Command::Save, Shortage::Large, 2, 2},
        {Command::SaveAs, Shortage::Large, 1, 1},
        {Command::GraphButton, Shortage::Large, 1, 4},
        {Command::GraphButton, Shortage::Large, 2, 4},
        {Command::GraphButton, Shortage::Large, 3, 4},
        {Command::GraphButton, Shortage::Large, 4, 4},
        {Command::Exit, Shortage::Large, 1, 2},
        {Command::Exit, Shortage::Large, 2, 2},
        {Command::Import, Shortage::Large, 1, 1},
        {Command::Run, Shortage::Large, 1, 2},
        {Command::Run, Shortage::Large, 2, 2},
        {Command::PrintCase, Shortage::Large, 1, 1},
        {Command::PrintGraph, Shortage::Large, 1, 1},
        {Command::PrintOnPrinter, Shortage::Large, 1, 1},
    };
    // Any allocation: every one of the commands that read, add or show a long case, save it,
    // print it or end the program; one in seven of the others, which take the same roads further.
    const struct {
        Command command;
        std::size_t parts;
        std::size_t sampled;  // the shares run, of `parts`
    } anyAllocation[] = {
        {Command::Open, 1, 1},
        {Command::SwitchToLongCase, 18, 18},
        {Command::Add, 9, 9},
        {Command::Save, 3, 3},
        {Command::SaveAs, 1, 1},
        {Command::Exit, 2, 2},
        {Command::Import, 3, 3},
        {Command::SwitchFromLongCase, 21, 3},
        {Command::GraphButton, 14, 2},
        {Command::Run, 28, 4},
        {Command::PrintCase, 30, 30},
        {Command::PrintGraph, 15, 15},
        {Command::PrintOnPrinter, 18, 18},
        {Command::OpenRefused, 8, 8},
    };
    for (const auto& c : anyAllocation)
        for (std::size_t part = 1; part <= c.sampled; ++part)
            shares.push_back({c.command, Shortage::Any, part, c.parts});
    // Memory that runs out from a point on, at each allocation in turn: the same shares.
    for (const auto& c : anyAllocation)
        for (std::size_t part = 1; part <= c.sampled; ++part)
            shares.push_back({c.command, Shortage::FromPointOn, part, c.parts});
    return shares;
}

INSTANTIATE_TEST_SUITE_P(Commands, AllocationSweepTest, ::testing::ValuesIn(Shares()), ShareName);

}  // namespace
