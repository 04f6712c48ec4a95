// Cases as tabs: creating, switching, saving, resetting and deleting cases. The model state
// holds the current case; every case lives in its model file and its graph settings file in
// the temporary folder.
#include "CaseRecords.h"
#include "ControlUtils.h"
#include "DataPages.h"
#include "FocusRules.h"
#include "FrameWidgets.h"
#include "RunState.h"
#include "aidwindows.h"
#include "frmFSAVE.h"
#include "frmSPACE.h"
#include "frmSPACE_pages.h"
#include "modCASE.h"
#include "seriesprep.h"

#include "casememo.h"
#include "defaults.h"
#include "graphcases.h"
#include "graphsettings.h"
#include "memoryreserve.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>

#include <new>
#include <string_view>

bool frmSPACE::StartCases(CaseUnsaved* unsaved)
{
    ConnectCaseControls();
    return AddNewCase(CaseShown, unsaved);
}

void frmSPACE::ConnectCaseControls()
{
    if (auto* tabs = Control<QTabBar>(QStringLiteral("tbsD")))
        connect(tabs, &QTabBar::currentChanged, this, [this](int) { tbsD_Click(); });
    if (auto* next = Control<QPushButton>(QStringLiteral("cmdNext")))
        connect(next, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    if (auto* back = Control<QPushButton>(QStringLiteral("cmdBack")))
        connect(back, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    if (auto* add = Control<QPushButton>(QStringLiteral("cmdAdd")))
        connect(add, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });

    const std::pair<const char*, void (frmSPACE::*)(int)> options[] = {
        {"optMode", &frmSPACE::optMode_Click},
        {"optM0", &frmSPACE::optM0_Click},
        {"optM02", &frmSPACE::optM02_Click},
        {"optM1", &frmSPACE::optM1_Click},
    };
    for (const auto& [base, handler] : options) {
        const QList<QAbstractButton*> group = ControlArray<QAbstractButton>(QString::fromLatin1(base));
        for (int i = 0; i < group.size(); ++i) {
            connect(group[i], &QAbstractButton::toggled, this, [this, handler = handler, i](bool on) {
                if (on)
                    (this->*handler)(i);
            });
        }
    }
    const QList<QPushButton*> openButtons = ControlArray<QPushButton>(QStringLiteral("cmdOpen"));
    for (int i = 0; i < openButtons.size(); ++i)
        connect(openButtons[i], &QPushButton::clicked, this, [this, i] { cmdOpen_Click(i); });
    const QList<TabControl*> subPages = ControlArray<TabControl>(QStringLiteral("sstD"));
    for (int i = 0; i < subPages.size(); ++i)
        connect(subPages[i], &TabControl::tabClicked, this, [this, i](int previousTab) { sstD_Click(i, previousTab); });
    if (auto* comment = Control<QLineEdit>(QStringLiteral("txtM")))
        InstallSelectAllOnFocus(comment);
}

void frmSPACE::RemoveAllCaseTabs()
{
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr)
        return;
    const QSignalBlocker blocker(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
}

// The new case as made in a copy of the case shown, its caption and files, and how far its files
// were written.
struct NewCaseFiles {
    ModelState Case;
    QString Name;
    TabFilePaths Paths;
    bool Made = false;   // every file written
    bool Saved = false;  // and put in place
    QString Message;     // why a file was not
};

namespace {

// Makes the new case in a copy of `current` (from the defaults for a Reset: `reset`) and writes its
// working file, its case file and their graph settings files through `files`, which puts them in
// place. `current` is as it was; the files not put in place go with `files`.
NewCaseFiles MakeNewCaseFiles(ModelState& current, bool reset, WorkingFiles& files)
{
    NewCaseFiles made;
    // The copy takes no time courses of the case shown: the new case has none.
    ModelState& m = made.Case;
    {
        const ResultsSetAside results(current);
        m = current;
    }
    // A Reset begins the cases again from the defaults, as the start does: the new case is the
    // first, of serial 1.
    if (reset)
        SetModelDefaults(m, PrinterPage{m.StartupPaperSize, m.StartupOrientation});
    m.CaseCount = qint16(m.CaseCount + 1);
    m.CaseSerial = qint16(m.CaseSerial + 1);
    m.CaseStep.resize(std::size_t(m.CaseSerial) + 1, 0);
    m.CaseStep[std::size_t(m.CaseSerial)] = 0;
    m.CaseNames.resize(std::size_t(m.CaseCount) + 1);
    ClearResultArrays(m);
    ClearAnalysisResults(m);
    m.ParameterSource = 0;
    m.AucRange = {0, 0};
    // Its graph settings file is written below: it takes the new case's own series and no
    // note line of the case it was made from.
    m.CurrentCase = m.CaseSerial;
    SetNewCaseGraphSeries(m);

    made.Name = CaseName(m.CaseSerial);
    made.Paths = MakeTabFilePaths(m, made.Name);
    m.TabCaseFile = made.Paths.ModelPath;
    m.TabGraphFile = made.Paths.GraphPath;
    QString& message = made.Message;
    NormaliseCaseForFile(m, false);
    QByteArray bytes;
    const FileResult built = BuildModelFile(m, false, bytes);
    if (!built.ok)
        message =
            QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(m.TempModelFile).fileName(), built.message);
    const std::string_view file(bytes.constData(), std::size_t(bytes.size()));
    const QByteArray graphSettings = GraphSettingsFileBytes(m);
    const std::string_view settings(graphSettings.constData(), std::size_t(graphSettings.size()));
    made.Made = built.ok && files.Write(file, QString(), m.TempModelFile, message)
                && files.Write(file, QString(), made.Paths.ModelPath, message)
                && files.WriteSettings(settings, m.TempGraphFile, message)
                && files.WriteSettings(settings, made.Paths.GraphPath, message);
    made.Saved = made.Made && files.PutInPlace(message);
    return made;
}

}  // namespace

bool frmSPACE::AddNewCase(qint16& caseShown, CaseUnsaved* unsaved, NewCaseFrom from)
{
    // The aids act on the case that was current when they opened.
    CloseParameterAids();
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    ModelState& current = Model();
    const bool reset = from == NewCaseFrom::Defaults;
    // The new case is made in a copy and takes over only once its files are written, so a
    // failure leaves the case shown and the tabs as they were.
    WorkingFiles files;
    NewCaseFiles made = MakeNewCaseFiles(current, reset, files);
    if (!made.Saved && tabs != nullptr && tabs->count() > 0) {
        if (reset) {
            // Nothing of the cases open was changed, and the files written were put back (one
            // that could not be is named in the message): the model state and the working file
            // stay as they are.
            ShowCommandNotDone(this,
                               QStringLiteral("The window was not reset: its new first case could not be saved in the "
                                              "temporary folder."),
                               QStringLiteral("The cases shown and their files are as they were."),
                               QStringLiteral("Reset"), made.Message);
            return false;
        }
        if (made.Made) {
            // Some of its files may be in place: the serial stays used, and the working file
            // holds the case shown again.
            current.CaseSerial = made.Case.CaseSerial;
            current.CaseStep = made.Case.CaseStep;
            StoreModelFile(current, current.TempModelFile, true);
        }
        ShowCaseMessage(this, QStringLiteral("No new case was made.\n") + made.Message);
        return false;
    }
    if (!made.Saved && unsaved != nullptr) {
        *unsaved = {made.Message, files.Error()};
        return false;
    }
    ShowNewCase(caseShown, made, reset);
    return made.Saved;
}

void frmSPACE::ShowNewCase(qint16& caseShown, NewCaseFiles& made, bool reset)
{
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (reset) {
        // Every case open goes with its tab and its note of what was saved.
        RemoveAllCaseTabs();
        m_savedCases.clear();
        SelectedTabIndex = 0;
    }
    Model() = std::move(made.Case);
    if (!made.Saved)
        ShowCaseMessage(this, made.Message);

    caseShown = 0;
    if (tabs != nullptr) {
        int index = -1;
        {
            const QSignalBlocker blocker(tabs);
            index = tabs->addTab(made.Name);
            tabs->setTabData(index, Model().TabCaseFileName);
            tabs->setCurrentIndex(index);
        }
        // A case whose files could not be saved has nothing to read back.
        if (!made.Saved || !LoadSelectedCase(SelectedTabIndex - 1)) {
            // The new case was not saved or could not be read back, and its tab was left. The
            // model state holds it as made here, and so do its files where they were saved: it is
            // shown as made, under its own tab.
            {
                const QSignalBlocker blocker(tabs);
                tabs->setCurrentIndex(index);
            }
            TakeTabCase(index, made.Name, made.Paths);
            ShowParametersOnPages();
        }
    }
    caseShown = 1;
    // The pane takes the case's mode as it is: running the mode option's handler here would
    // turn a data case of another type into an in vitro skin permeation case.
    ShowModePane(Model().DataType != 0 ? 1 : 0);
    qint16 step = CurrentCaseStep();
    ShowWizardStep(step, caseShown);
    NoteCaseSaved();
}

void frmSPACE::NoteCaseSaved()
{
    // Pages that cannot be read match no file: the case counts as changed.
    QString unread;
    m_savedCases.insert(Model().CurrentCase, CollectCurrentCase(unread) ? DigestSavedCase(Model()) : SavedCase{});
}

void frmSPACE::NameCurrentCaseFile(const QString& path)
{
    if (auto* tabs = Control<QTabBar>(QStringLiteral("tbsD")); tabs != nullptr && tabs->currentIndex() >= 0) {
        tabs->setTabData(tabs->currentIndex(), path);
        setWindowTitle(CaseWindowCaption(path));
    }
}

void frmSPACE::NoteCaseSavedAs(const QString& path)
{
    NameCurrentCaseFile(path);
    NoteCaseSaved();
}

QStringList frmSPACE::ChangedCaseNames()
{
    QStringList changed;
    if (!ChangedCases(changed) && !changed.contains(CaseName(Model().CurrentCase)))
        changed.append(CaseName(Model().CurrentCase));
    return changed;
}

bool frmSPACE::ChangedCases(QStringList& changed)
{
    changed.clear();
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr)
        return true;
    ModelState& m = Model();
    const ModelState scratch = CaseReadScratch(m);
    for (int i = 0; i < tabs->count(); ++i) {
        const QString caption = tabs->tabText(i);
        CaseDigest now;
        // A case that memory runs short for while it is compared counts as changed.
        try {
            if (i == tabs->currentIndex()) {
                std::optional<CaseDigest> shown = DigestShownCase();
                // A box of the case shown that holds no number has been refused: nothing is asked.
                if (!shown)
                    return false;
                now = std::move(*shown);
            } else {
                // Every other case was written into its case file when it was left.
                now = DigestCaseFile(TabFilePathsIn(m.TempFolder, caption).ModelPath, scratch);
            }
        } catch (const std::bad_alloc&) {
            RenewMemoryReserve();
            now = CaseDigest();
        }
        const auto saved = m_savedCases.constFind(CaseSerialOfName(caption));
        if (saved == m_savedCases.cend() || CaseChangedSince(now, *saved))
            changed.append(caption);
    }
    return true;
}

std::optional<CaseDigest> frmSPACE::DigestShownCase()
{
    // The pages are gathered for the digest only: asking changes neither the case nor the
    // pages. Gathering them changes no results, so the case is kept without its time courses:
    // a long run's are megabytes.
    ModelState& m = Model();
    ModelState shown;
    {
        const ResultsSetAside results(m);
        shown = m;
    }
    const auto back = qScopeGuard([&] {
        const ResultsSetAside results(m);
        m = std::move(shown);
    });
    QString unread;
    if (CollectCurrentCase(unread, true))
        return DigestCase(m);
    // Pages that cannot be read match no file: the case counts as changed, unless the user has
    // just been told of a value that cannot be read.
    if (unread.isEmpty())
        return std::nullopt;
    return CaseDigest();
}

bool frmSPACE::CollectCurrentCase(QString& message, bool pagesStay)
{
    const qint16 step = CurrentCaseStep();
    message.clear();
    if (step == 0) {
        // Choices made on the step-0 pane are kept even when the case is left before Next;
        // the data pages then still show another case, so they are not collected.
        ReadModeChoices();
    } else if (Model().CaseMode != 0) {
        return pagesStay ? ReadAnalysisCaseShown(Model(), message) : CollectAnalysisInputs(message);
    } else if (step == 1) {
        // A page value that cannot be read is told by the store, naming it.
        return StoreParametersFromPages();
    }
    return true;
}

bool frmSPACE::SaveCurrentCase(QString& message)
{
    ModelState& m = Model();
    // A simulation case whose inputs changed since its run keeps no results (the store drops
    // them); one whose pages were only looked at keeps them.
    if (!CollectCurrentCase(message))
        return false;
    const TabFilePaths paths = MakeTabFilePaths(m, CaseName(m.CurrentCase));
    NormaliseCaseForFile(m, true);
    // The working file, the case file and the graph settings file are made anew and put in
    // place together, so that a failure leaves all of them as they were. Files that hold the
    // case as it stands already are left as they are: a long run's case file is tens of
    // megabytes.
    WorkingFiles files;
    QByteArray bytes;
    if (!CaseFileHolds(m.TempModelFile, m)) {
        if (const FileResult built = BuildModelFile(m, true, bytes); !built.ok) {
            message =
                QStringLiteral("\"%1\" was not saved: %2").arg(QFileInfo(m.TempModelFile).fileName(), built.message);
            return false;
        }
        const std::string_view file(bytes.constData(), std::size_t(bytes.size()));
        if (!files.Write(file, m, m.TempModelFile, message) || !files.Write(file, m, paths.ModelPath, message))
            return false;
    } else if (!CaseFileHolds(paths.ModelPath, m) && !files.Copy(m.TempModelFile, paths.ModelPath, message)) {
        return false;
    }
    CollectCaseMaxima(m, GraphRun());
    for (int step = 0; step <= 1; ++step)
        PrepareGraphSeries(m, GraphRun(), step);
    const QByteArray graphSettings = GraphSettingsFileBytes(m);
    return files.WriteSettings(std::string_view(graphSettings.constData(), std::size_t(graphSettings.size())),
                               paths.GraphPath, message)
           && files.PutInPlace(message);
}

void frmSPACE::tbsD_Click()
{
    CloseParameterAids();
    ModelState& m = Model();
    if (m.CaseNames.size() < std::size_t(m.CaseCount) + 1)
        m.CaseNames.resize(std::size_t(m.CaseCount) + 1);
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr)
        return;
    const int previous = SelectedTabIndex - 1;
    if (SimulationRunning()) {
        // The case in use by the engine stays selected.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(previous);
        return;
    }
    const int chosen = tabs->currentIndex();
    if (CaseShown == 1 && previous != chosen && previous >= 0 && previous < tabs->count()) {
        // The case left is gathered while its tab is the one selected: a value refused on its
        // pages is told over the case it belongs to, which stays selected.
        {
            const QSignalBlocker blocker(tabs);
            tabs->setCurrentIndex(previous);
        }
        QString message;
        if (!SaveCurrentCase(message)) {
            if (!message.isEmpty())
                ShowCaseMessage(this, QStringLiteral("The case could not be saved, so it stays selected.\n") + message);
            return;
        }
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(chosen);
    }
    LoadSelectedCase(previous);
}

bool frmSPACE::LoadSelectedCase(int previousIndex)
{
    const HourglassPointer busy;
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    const int index = tabs != nullptr ? tabs->currentIndex() : -1;
    if (index < 0)
        return false;
    ModelState& m = Model();
    const QString caption = tabs->tabText(index);
    const TabFilePaths paths = TabFilePathsIn(m.TempFolder, caption);
    QString message;
    // The case file is read while a new working file is made as a copy of it; the case and the
    // working file take what was read and copied only once both are done, so that a failure of
    // either leaves them as they were. A case being built is read without results, any other
    // case with them.
    ModelState chosen;
    QString unread;
    WorkingFiles files;
    const auto [copied, read] = CopyCaseFileWhile(files, paths.ModelPath, m.TempModelFile, message, [&] {
        // The case read takes the program's settings and the case bookkeeping from the case
        // shown, not its time courses.
        const ResultsSetAside results(m);
        const FileResult result = ReadModelFile(m, chosen, paths.ModelPath, CaseShown == 0);
        unread = result.message;
        return result.ok;
    });
    if (copied && !read)
        message = unread;
    if (!copied || !read || !files.PutInPlace(message)) {
        if (previousIndex >= 0 && previousIndex < tabs->count() && previousIndex != index) {
            const QSignalBlocker blocker(tabs);
            tabs->setCurrentIndex(previousIndex);
        }
        ShowCaseMessage(this, message);
        return false;
    }
    m = std::move(chosen);
    TakeTabCase(index, caption, paths);
    ReadCaseGraphSettings(m, paths.GraphPath);
    ShowParametersOnPages();
    qint16 step = CurrentCaseStep();
    ShowWizardStep(step, CaseShown);
    return true;
}

void frmSPACE::TakeTabCase(int index, const QString& caption, const TabFilePaths& paths)
{
    ModelState& m = Model();
    // The depth profiles kept from the last save check are the case left's.
    LetGoOfKeptProfiles();
    MakeTabFilePaths(m, caption);
    SelectedTabIndex = qint16(index + 1);
    if (m.CaseNames.size() < std::size_t(index) + 2)
        m.CaseNames.resize(std::size_t(index) + 2);
    m.CaseNames[std::size_t(index) + 1] = caption;
    m.CurrentCase = CaseSerialOfName(caption);
    m.TabCaseFile = paths.ModelPath;
    m.TabGraphFile = paths.GraphPath;
}

void frmSPACE::cmdAdd_Click()
{
    if (SimulationRunning())
        return;
    QString message;
    if (!SaveCurrentCase(message)) {
        ShowCommandNotDone(this, QStringLiteral("No case was added: the case shown could not be saved first."),
                           QStringLiteral("The cases and their files are as they were."), QStringLiteral("Add Data"),
                           message);
        return;
    }
    AddNewCase(CaseShown);
    FocusShownStep();
}

void frmSPACE::SaveAsCommand()
{
    if (SimulationRunning())
        return;
    QString message;
    // The case is kept in the temporary folder before a file is chosen for it: when it cannot be,
    // no file is chosen or written.
    if (!SaveCurrentCase(message)) {
        ShowCommandNotDone(this,
                           QStringLiteral("The case was not saved as a file: it could not first be kept in the "
                                          "temporary folder, so no file was chosen."),
                           QStringLiteral("Your files and the cases shown are as they were."),
                           QStringLiteral("Save As"), message);
        return;
    }
    ShowForm(this, FileSaveForm());
}

void frmSPACE::ResetCommand()
{
    if (SimulationRunning())
        return;
    // Changed cases are named as Exit names them; unchanged ones still get the plain question.
    const QString question = QStringLiteral("Reset this window to initial state");
    switch (AskAboutChangedCases(question)) {
    case ChangedCasesAnswer::Keep:
        return;
    case ChangedCasesAnswer::NoneChanged:
        if (!AskCaseQuestion(this, question + QLatin1Char('?')))
            return;
        break;
    case ChangedCasesAnswer::GiveUp:
        break;
    }
    const HourglassPointer busy;
    // The first case of the window as it starts is made, and its files written, before anything
    // of the cases shown goes: a Reset that cannot write them leaves every case as it was.
    AddNewCase(CaseShown, nullptr, NewCaseFrom::Defaults);
}

void frmSPACE::DeleteCaseCommand()
{
    if (SimulationRunning())
        return;
    if (!AskCaseQuestion(this, QStringLiteral("Delete the selected data from this window?")))
        return;
    CloseParameterAids();
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    const int deleted = SelectedTabIndex - 1;
    // The last case is never deleted; the command is offered only with several cases.
    if (tabs == nullptr || tabs->count() < 2 || deleted < 0 || deleted >= tabs->count())
        return;
    {
        const HourglassPointer busy;
        ModelState& m = Model();
        m.CaseCount = qint16(m.CaseCount - 1);
        tabs->hide();
        {
            const QSignalBlocker blocker(tabs);
            tabs->removeTab(deleted);
            m.CaseNames.assign(std::size_t(tabs->count()) + 1, QString());
            for (int i = 0; i < tabs->count(); ++i)
                m.CaseNames[std::size_t(i) + 1] = tabs->tabText(i);
            tabs->setCurrentIndex(tabs->count() - 1);
        }
        // The deleted case is not saved again; the last remaining case is loaded.
        SelectedTabIndex = 0;
        LoadSelectedCase(-1);
        tabs->show();
    }
    CollectCaseMaxima(Model(), GraphRun());
}

bool frmSPACE::ShowOpenedCase(const QString& path, ModelState& opened, FileBytes bytes, QString& message)
{
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr || tabs->currentIndex() < 0) {
        message = QStringLiteral("There is no case tab to show the opened case in.");
        return false;
    }
    // The working files are made before the case shown is replaced: when one cannot be made, the
    // case shown and every file of it stay as they were.
    const TabFilePaths paths = MakeTabFilePaths(opened, tabs->tabText(tabs->currentIndex()));
    // Case files carry no graph settings: the opened case starts them as a new case does, with
    // no note line of the content it replaced.
    SetNewCaseGraphSeries(opened);
    // Transdermal data show, note and file the AUC of their own data, whatever areas the file
    // kept for them.
    QString aucUnformed;
    const bool aucFormed = FormReadCaseAuc(opened, &aucUnformed);
    WorkingFiles files;
    // A file of the format this program writes is the working file as it was read, byte for byte
    // (the file itself may have changed since): formatting a long run again would take most of
    // the Open and hundreds of megabytes. A file of an earlier version, or one whose AUC was
    // formed anew, is written in the current format.
    bool made = false;
    if (opened.FileVersionCode == kModelFileFormat && !aucFormed) {
        NormaliseCaseForFile(opened, true);
        made = files.Write(bytes.View(), path, opened.TempModelFile, message)
               && files.Write(bytes.View(), path, paths.ModelPath, message);
    } else {
        // The bytes read are let go before the case is formatted anew.
        bytes = FileBytes();
        NormaliseCaseForFile(opened, true);
        QByteArray current;
        const FileResult built = BuildModelFile(opened, true, current);
        if (!built.ok)
            message = QStringLiteral("\"%1\" could not be saved: %2")
                          .arg(QFileInfo(opened.TempModelFile).fileName(), built.message);
        const std::string_view view(current.constData(), std::size_t(current.size()));
        made = built.ok && files.Write(view, opened, opened.TempModelFile, message)
               && files.Write(view, opened, paths.ModelPath, message);
    }
    const QByteArray graphSettings = GraphSettingsFileBytes(opened);
    const std::string_view settings(graphSettings.constData(), std::size_t(graphSettings.size()));
    made = made && files.WriteSettings(settings, opened.TempGraphFile, message)
           && files.WriteSettings(settings, paths.GraphPath, message) && files.PutInPlace(message);
    if (!made) {
        // The reasons name working files, which the user never chose: first what became of the Open.
        message = QStringLiteral("\"%1\" was not opened: the case shown is still the one shown before.\n%2")
                      .arg(QFileInfo(path).fileName(), message);
        return false;
    }
    Model() = std::move(opened);
    // The depth profiles kept for the case left would otherwise stay until the next save.
    LetGoOfKeptProfiles();
    NameCurrentCaseFile(path);
    const int mode = Model().DataType != 0 ? 1 : 0;
    ShowModePane(mode);
    ShowModeChoices(qint16(mode));
    // The case now is the file just opened.
    NoteCaseSaved();
    // Told once the Open has ended and its dialog has gone.
    const HeldCaseMessages afterTheOpen;
    if (!aucUnformed.isEmpty()) {
        ShowCaseMessage(this, QStringLiteral("\"%1\" was opened, but the cumulative AUC of its data could not be "
                                             "formed, so no AUC is shown; the file is as it was. The Graph page "
                                             "forms the AUC again each time it is shown: turn to it once what is "
                                             "named below is mended.\n%2")
                                  .arg(QFileInfo(path).fileName(), aucUnformed));
    }
    // Results the pages no longer lead to, as a value of their inputs is refused there: the user
    // is told which value, and what places what the run computed where it had it.
    ShowCaseMessage(this, OpenedCaseRefusals(*this, Model(), QFileInfo(path).fileName()));
    return true;
}
