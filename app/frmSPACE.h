// The main window: case tabs, the step-0 pane, the parameter pane and the result and data pane.
#pragma once

#include "CaseRecords.h"
#include "MainForm.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct NewCaseFiles;
struct TabFilePaths;

class FileBytes;
class QTimer;
class QWidget;

// Why a case's files could not be saved: the reason for the user, and the error (an errno) of the
// file that failed, 0 where the reason is no system error.
struct CaseUnsaved {
    QString Reason;
    int Error = 0;
};

class frmSPACE : public MainForm {
    Q_OBJECT
public:
    explicit frmSPACE(QWidget* parent = nullptr);
    ~frmSPACE() override;

    // Form-level state of the frame's own (the rest is MainForm's).
    qint16 SelectedTabIndex = 0;  // 1-based index of the selected case tab

    // Sets the window up and makes the first case. False when the first case could not be saved
    // in the temporary folder, with why in `unsaved` (not told): the program cannot run.
    bool Form_Load(CaseUnsaved* unsaved = nullptr);
    void cmdExit_Click();
    void FileExit_Click();
    // Ends the program as Exit does, without the question about changed cases: the session
    // or the user asked the program to quit (SIGTERM, SIGINT).
    void ExitWithoutQuestion();
    // Notes that the current case is now what a file of the user's holds (just saved or
    // opened), or, for a new case, what it was made as. Closing asks about a case only
    // once it differs from that.
    void NoteCaseSaved();
    // NoteCaseSaved for a case just saved as the file `path`: from now on its tab, and the
    // window caption while it is shown, name that file.
    void NoteCaseSavedAs(const QString& path);
    // Captions of the cases, in tab order, that differ from what was last saved or opened
    // (from how they were made, for a case never saved). The model state stays as it was.
    QStringList ChangedCaseNames();

    // Menu and toolbar commands.
    void FileSave_Click();
    void FilePrint_Click();
    void FileInit_Click();
    void EditCut_Click();
    void EditCopy_Click();
    void EditPaste_Click();
    void EditClear_Click();
    void ToolsDelete_Click();
    void ToolsOptions_Click();
    void HelpHelp_Click();
    void HelpVer_Click();
    // Runs the menu command of the toolbar button with this key; other keys do nothing.
    void tlbMenu_ButtonClick(const QString& key);

    // Step-0 option handlers that the data-type display raises by selecting an option.
    void optM10_Click(int index);
    void optM12_Click(int index);

    // --- Cases and wizard steps (frmSPACE_cases.cpp, frmSPACE_wizard.cpp) ---
    // The load's last step, after the tabs are removed: the case commands are hooked up and
    // the first case is created (AddNewCase with `unsaved`).
    bool StartCases(CaseUnsaved* unsaved);
    // What a new case is made from.
    enum class NewCaseFrom {
        CaseShown,  // the current model state: Add Data, and the first case of the start
        Defaults,   // the model defaults, in place of every case open: Reset
    };
    // A new case made `from`, without results, shown at step 0. False when its files could not be
    // saved: with cases open, no case is made, the cases open stay as they were and the reason is
    // told; without one, the case is made without its files and the reason is told, or, where
    // `unsaved` is given, the case is not made and the reason goes to `unsaved`, untold.
    bool AddNewCase(qint16& caseShown, CaseUnsaved* unsaved = nullptr, NewCaseFrom from = NewCaseFrom::CaseShown);
    // Stores the current case into its two files. False, with the reason in `message`,
    // when a file could not be written or the pages cannot be read (CollectCurrentCase: an
    // empty `message` when the user has been told); the case files are then as they were.
    bool SaveCurrentCase(QString& message);
    // The tab switch: saves the case left (a failed save keeps it selected), loads the chosen one.
    void tbsD_Click();
    void cmdAdd_Click();
    void SaveAsCommand();      // File > Save As
    void ResetCommand();       // File > Reset and the Reset button
    void DeleteCaseCommand();  // Tools > Delete Selected Data
    // After the Open dialog has read `opened` from the file `path` as `bytes`: its working files
    // are made, then it becomes the case shown (taken from `opened`), the tab and the window
    // caption take `path` and the step-0 pane follows it. False, with the reason in `message`,
    // when the working files could not be made: the case shown and its files are as they were.
    bool ShowOpenedCase(const QString& path, ModelState& opened, FileBytes bytes, QString& message);

    void ShowWizardStep(qint16& step, qint16& caseShown);
    // Exit and Reset on; on the parameter step also Back on, Add off and Next as the
    // validation of pages 0 to 8 allows (after a window that switched them off closes).
    void RestoreParameterStepButtons();
    void ShowModeChoices(qint16 mode);
    void ReadModeChoices();
    void cmdNext_Click();
    void cmdBack_Click();
    void optMode_Click(int index);
    void optM0_Click(int index);
    void optM02_Click(int index);
    void optM1_Click(int index);
    void cmdOpen_Click(int index);
    void sstD_Click(int control, int previousTab);

protected:
    void resizeEvent(QResizeEvent* event) override;  // runs Form_Resize
    void closeEvent(QCloseEvent* event) override;    // runs Form_Unload

private:
    // The current tab, and the window caption while it is shown, name the case's file `path`.
    void NameCurrentCaseFile(const QString& path);
    void Form_Resize();
    void Form_Unload();
    // True when the window may close: no case has changed, or the user agrees to leave
    // without saving (one question for all changed cases).
    bool ConfirmLeaving();
    // How the question about the cases changed since they were last saved was answered.
    enum class ChangedCasesAnswer { NoneChanged, GiveUp, Keep };
    // Names the changed cases and asks whether `action` ("Exit PERM-SIM") may go on without
    // saving them; no question when none has changed.
    ChangedCasesAnswer AskAboutChangedCases(const QString& action);
    // Makes this window the one that the hooks of the code beneath the frame reach.
    void InstallFrameHooks();
    // Lays the window out once after a burst of resize events.
    void ScheduleLayout();

    // The designed window: every control at its designed place (the set-up routines then
    // bring them into their working state).
    void DesignWindow();
    void DesignMenus();
    void DesignStep0Pane();
    void DesignParameterPages();
    void DesignResultPages();
    void DesignDataPages();

    // Cases and wizard steps.
    void ConnectCaseControls();
    // Shows the mode `mode` (0 simulation, 1 data analysis) on the step-0 pane without
    // changing the case: the option, its colour and its frame.
    void ShowModePane(int mode);
    // Loads the case of the selected tab; false (and the previous tab selected again) when
    // its files cannot be read.
    bool LoadSelectedCase(int previousIndex);
    // Makes the case in the model state the case of tab `index`, captioned `caption`, whose
    // files are `paths`.
    void TakeTabCase(int index, const QString& caption, const TabFilePaths& paths);
    // Shows the new case `made` under a tab of its own, at step 0, in place of every case open for
    // a Reset (`reset`); the model state takes it. Its files, where `made` could not save them, are
    // not read back, and why is told.
    void ShowNewCase(qint16& caseShown, NewCaseFiles& made, bool reset);
    void RemoveAllCaseTabs();
    qint16& CurrentCaseStep();
    // Brings what the current step's controls hold into the model state, as saving the case
    // does; with `pagesStay` the pages are left as they are (the model state alone takes what
    // they hold). False, with the reason in `message`, when a data grid's row cannot be read;
    // false with an empty `message` when a value on the pages cannot be read, which the user has
    // been told of, naming it.
    bool CollectCurrentCase(QString& message, bool pagesStay = false);
    // DigestCase of the case shown as its pages now give it, the case and its pages left as they
    // were. Empty when a value on the pages cannot be read, which the user has been told of.
    std::optional<CaseDigest> DigestShownCase();
    // ChangedCaseNames into `changed`; false, with `changed` not complete, when a value on the
    // pages of the case shown cannot be read, which the user has been told of.
    bool ChangedCases(QStringList& changed);
    // The three steps as ShowWizardStep builds them; the caller shows the step's pane.
    void ShowModeStep();
    void ShowParameterStep();
    void ShowResultStep(qint16& caseShown);
    void SetWizardButtons(bool addOn, bool nextOn, bool backOn);
    // Puts the focus on the first control of the page the current case's step shows.
    void FocusShownStep();

    QTimer* m_layoutTimer = nullptr;
    // Each case as it last matched a file of the user's (or as it was made), by serial.
    QHash<qint16, SavedCase> m_savedCases;
    bool m_exitWithoutQuestion = false;
    bool m_closing = false;  // while the close asks whether it may go on
    bool m_unloaded = false;
};
