// Cases as tabs: creating, switching, saving, resetting and deleting cases. The model state
// holds the current case; every case lives in its model file and its graph settings file in
// the temporary folder.
#include "CaseRecords.h"
#include "ControlUtils.h"
#include "DataPages.h"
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
#include "graphsettings.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

void frmSPACE::StartCases()
{
    ConnectCaseControls();
    AddNewCase(CaseShown);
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

void frmSPACE::AddNewCase(qint16& caseShown)
{
    // The aids act on the case that was current when they opened.
    CloseParameterAids();
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    ModelState& current = Model();
    // The new case is made in a copy and takes over only once its files are written, so a
    // failure leaves the case shown and the tabs as they were.
    ModelState m = current;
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

    const QString name = CaseName(m.CaseSerial);
    const TabFilePaths paths = MakeTabFilePaths(m, name);
    m.TabCaseFile = paths.ModelPath;
    m.TabGraphFile = paths.GraphPath;
    QString message;
    const FileResult written = StoreModelFile(m, m.TempModelFile, false);
    bool saved = written.ok;
    if (!saved)
        message = written.message;
    else
        saved = CopyCaseFile(m.TempModelFile, paths.ModelPath, message)
                && WriteGraphSettingsFile(m.TempGraphFile, m, &message)
                && CopyCaseFile(m.TempGraphFile, paths.GraphPath, message);
    if (!saved && tabs != nullptr && tabs->count() > 0) {
        // The serial stays used: its files may be half made.
        current.CaseSerial = m.CaseSerial;
        current.CaseStep = m.CaseStep;
        StoreModelFile(current, current.TempModelFile, true);
        ShowCaseMessage(this, QStringLiteral("No new case was made.\n") + message);
        return;
    }
    current = std::move(m);
    if (!saved)
        ShowCaseMessage(this, message);

    caseShown = 0;
    if (tabs != nullptr) {
        {
            const QSignalBlocker blocker(tabs);
            const int index = tabs->addTab(name);
            tabs->setTabData(index, current.TabCaseFileName);
            tabs->setCurrentIndex(index);
        }
        tbsD_Click();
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
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr)
        return changed;
    ModelState& m = Model();
    for (int i = 0; i < tabs->count(); ++i) {
        const QString caption = tabs->tabText(i);
        CaseDigest now;
        if (i == tabs->currentIndex()) {
            // The pages are gathered for the digest only: asking changes no case.
            const ModelState shown = m;
            QString unread;
            if (CollectCurrentCase(unread))
                now = DigestCase(m);
            m = shown;
        } else {
            // Every other case was written into its case file when it was left.
            ModelState other = m;
            const TabFilePaths paths = MakeTabFilePaths(other, caption);
            if (ReadModelFile(other, paths.ModelPath, other.DataType, false).ok)
                now = DigestCase(other);
        }
        const auto saved = m_savedCases.constFind(CaseSerialOfName(caption));
        if (saved == m_savedCases.cend() || CaseChangedSince(now, *saved))
            changed.append(caption);
    }
    return changed;
}

bool frmSPACE::CollectCurrentCase(QString& message)
{
    const qint16 step = CurrentCaseStep();
    if (step == 0) {
        // Choices made on the step-0 pane are kept even when the case is left before Next;
        // the data pages then still show another case, so they are not collected.
        ReadModeChoices();
    } else if (Model().CaseMode != 0) {
        return CollectAnalysisInputs(message);
    } else if (step == 1) {
        if (StoreParametersFromPages())
            return true;
        message = QStringLiteral("A value on the parameter pages cannot be read.");
        return false;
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
    // Files that hold the case as it stands already are left as they are: a long run's case
    // file is tens of megabytes.
    const FileResult written = StoreModelFileIfChanged(m, m.TempModelFile);
    if (!written.ok) {
        message = written.message;
        return false;
    }
    if (!CaseFileHolds(paths.ModelPath, m) && !CopyCaseFile(m.TempModelFile, paths.ModelPath, message))
        return false;
    CollectCaseMaxima(Model(), GraphRun());
    for (int step = 0; step <= 1; ++step)
        PrepareGraphSeries(Model(), GraphRun(), step);
    return WriteGraphSettingsFile(paths.GraphPath, Model(), &message);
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
    if (CaseShown == 1 && previous != tabs->currentIndex()) {
        QString message;
        if (!SaveCurrentCase(message)) {
            if (previous >= 0 && previous < tabs->count()) {
                const QSignalBlocker blocker(tabs);
                tabs->setCurrentIndex(previous);
            }
            ShowCaseMessage(this, QStringLiteral("The case could not be saved, so it stays selected.\n") + message);
            return;
        }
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
    const TabFilePaths paths = MakeTabFilePaths(m, caption);
    QString message;
    // The case file is read while the working file takes a copy of it; the case takes what
    // was read once both are done. A case being built is read without results, any other case
    // with them.
    ModelState chosen;
    QString unread;
    const auto [copied, read] = CopyCaseFileWhile(paths.ModelPath, m.TempModelFile, message, [&] {
        const FileResult result = ReadModelFile(m, chosen, paths.ModelPath, CaseShown == 0);
        unread = result.message;
        return result.ok;
    });
    const bool loaded = copied && read;
    if (copied && !read)
        message = unread;
    if (loaded) {
        m = std::move(chosen);
        // The depth profiles kept from the last save check are the case left's.
        LetGoOfKeptProfiles();
    }
    if (!loaded) {
        if (previousIndex >= 0 && previousIndex < tabs->count() && previousIndex != index) {
            const QSignalBlocker blocker(tabs);
            tabs->setCurrentIndex(previousIndex);
            MakeTabFilePaths(m, tabs->tabText(previousIndex));
            StoreModelFile(m, m.TempModelFile, true);
        }
        ShowCaseMessage(this, message);
        return false;
    }
    SelectedTabIndex = qint16(index + 1);
    if (m.CaseNames.size() < std::size_t(index) + 2)
        m.CaseNames.resize(std::size_t(index) + 2);
    m.CaseNames[std::size_t(index) + 1] = caption;
    m.CurrentCase = CaseSerialOfName(caption);
    m.TabCaseFile = paths.ModelPath;
    m.TabGraphFile = paths.GraphPath;
    ReadCaseGraphSettings(m, paths.GraphPath);
    ShowParametersOnPages();
    qint16 step = CurrentCaseStep();
    ShowWizardStep(step, CaseShown);
    return true;
}

void frmSPACE::cmdAdd_Click()
{
    if (SimulationRunning())
        return;
    QString message;
    if (!SaveCurrentCase(message)) {
        ShowCaseMessage(this, message);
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
    if (!SaveCurrentCase(message)) {
        ShowCaseMessage(this, message);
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
    CloseParameterAids();
    const HourglassPointer busy;
    ModelState& m = Model();
    ResetCaseState(m);
    SetModelDefaults(m, PrinterPage{m.StartupPaperSize, m.StartupOrientation});
    RemoveAllCaseTabs();
    m_savedCases.clear();
    CaseShown = 0;
    SelectedTabIndex = 0;
    AddNewCase(CaseShown);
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

bool frmSPACE::ShowOpenedCase(const QString& path, FileBytes bytes, QString& message)
{
    ModelState& m = Model();
    auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr || tabs->currentIndex() < 0) {
        message = QStringLiteral("There is no case tab to show the opened case in.");
        return false;
    }
    NameCurrentCaseFile(path);
    // Case files carry no graph settings: the opened case starts them as a new case does, with
    // no note line of the content it replaced.
    SetNewCaseGraphSeries(m);
    const int mode = m.DataType != 0 ? 1 : 0;
    ShowModePane(mode);
    ShowModeChoices(qint16(mode));
    // The case now is the file just opened, whether or not its working files are written.
    NoteCaseSaved();
    const TabFilePaths paths = MakeTabFilePaths(m, tabs->tabText(tabs->currentIndex()));
    // A file of the format this program writes is the working file as it was read, byte for byte
    // (the file itself may have changed since): formatting a long run again would take most of
    // the Open and hundreds of megabytes. A file of an earlier version is written in the current
    // format.
    bool copied = false;
    if (m.FileVersionCode == kModelFileFormat) {
        NormaliseCaseForFile(m, true);
        copied = WriteCaseFileCopy(std::move(bytes), path, m.TempModelFile, message)
                 && CopyCaseFile(m.TempModelFile, paths.ModelPath, message);
    } else {
        // The bytes read are let go before the case is formatted anew.
        bytes = FileBytes();
        const FileResult written = StoreModelFile(m, m.TempModelFile, true);
        if (!written.ok)
            message = written.message;
        copied = written.ok && CopyCaseFile(m.TempModelFile, paths.ModelPath, message);
    }
    return copied && WriteGraphSettingsFile(m.TempGraphFile, m, &message)
           && CopyCaseFile(m.TempGraphFile, paths.GraphPath, message);
}
