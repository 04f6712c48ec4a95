// The wizard steps of a case: the step-0 choices, Next and Back, the building of a step on
// screen and the switch between the sub-pages of the result and data panes.
#include "CaseRecords.h"
#include "ControlUtils.h"
#include "DataPages.h"
#include "FrameCommands.h"
#include "FrameWidgets.h"
#include "PreviewPictures.h"
#include "RunState.h"
#include "aidwindows.h"
#include "analysisruns.h"
#include "frmFOPEN.h"
#include "frmSPACE.h"
#include "frmSPACE_pages.h"
#include "modCASE.h"
#include "modRES.h"
#include "modSPACE.h"
#include "pagesetup.h"
#include "pagestore.h"
#include "seriesprep.h"

#include "defaults.h"
#include "graphsettings.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Data category of observed-data type option k (data type k + 1).
qint16 CategoryOfTypeOption(int k)
{
    static constexpr qint16 kCategory[] = {1, 1, 2, 3, 4};
    return k >= 0 && k < 5 ? kCategory[k] : qint16(0);
}

// The parts of the model that a step-0 choice takes into use start from their defaults where
// the parameter pages stored them as not in use (0): a case made from another, or one whose
// model changed, never shows those zeros as its parameters.
void TakeIntoUse(ModelState& m, const ModelChoiceRecord& before)
{
    if (m.ModelChoice == before)
        return;
    PageRecords records = PageRecordsOf(m);
    PageRecords was = records;
    was.ModelChoice = before;
    FillFieldsTakenIntoUse(was, records, DefaultPageRecords());
    CommitPageRecords(records, m);
}

// The graph button that entering result page `page` enables, or -1 for none.
int GraphButtonOfResultPage(int page)
{
    switch (page) {
    case 2:
        return 0;
    case 3:
        return 1;
    case 5:
        return 2;
    case 7:
        return 3;
    default:
        return -1;
    }
}

// Selects option `index` of the group `base`. A group already on that option runs its
// handler too, so the pane always shows what the model state holds.
void SelectOptionOf(frmSPACE* form, const QString& base, int index, void (frmSPACE::*handler)(int))
{
    auto* option = form->Control<QAbstractButton>(frmSPACE::ElementName(base, index));
    if (option == nullptr)
        return;
    if (option->isChecked())
        (form->*handler)(index);
    else
        option->setChecked(true);
}

// Shows one of the pages of a tab control's page pictures and hides the others.
void ShowOnlyPage(const QList<QWidget*>& pages, int shown)
{
    for (int p = 0; p < pages.size(); ++p)
        pages[p]->setVisible(p == shown);
}

// The page box of the page that tab control `tabs` shows, from its array `pages`.
QWidget* ShownPageOf(frmSPACE* form, const QString& tabs, const QString& pages)
{
    const auto* control = form->Control<TabControl>(tabs);
    return control != nullptr ? form->Control(frmSPACE::ElementName(pages, control->currentIndex())) : nullptr;
}

// Puts the focus on the first control of `page` that Tab stops at, so that the keyboard starts
// on the page just shown rather than on the window button that showed it.
void FocusFirstControlOf(QWidget* page)
{
    if (page == nullptr)
        return;
    QWidget* window = page->window();
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

void frmSPACE::FocusShownStep()
{
    const qint16 step = CurrentCaseStep();
    QWidget* page = nullptr;
    if (step == 0)
        page = Control(QStringLiteral("picM(0)"));
    else if (step == 1)
        page = ShownPageOf(this, QStringLiteral("sstP"), QStringLiteral("picP1"));
    else if (Model().DataCategory != 0)
        page = ShownPageOf(this, QStringLiteral("sstD(1)"), QStringLiteral("picD1"));
    else
        page = ShownPageOf(this, QStringLiteral("sstD(0)"), QStringLiteral("picD0"));
    FocusFirstControlOf(page);
}

qint16& frmSPACE::CurrentCaseStep()
{
    ModelState& m = Model();
    if (m.CurrentCase < 0)
        m.CurrentCase = 0;
    if (m.CaseStep.size() <= std::size_t(m.CurrentCase))
        m.CaseStep.resize(std::size_t(m.CurrentCase) + 1, 0);
    return m.CaseStep[std::size_t(m.CurrentCase)];
}

void frmSPACE::cmdNext_Click()
{
    if (SimulationRunning())
        return;
    CloseParameterAids();
    const HourglassPointer busy;
    qint16& step = CurrentCaseStep();
    if (step == 0)
        ReadModeChoices();
    // A page value that cannot be read keeps the case on its pages.
    if (step == 1 && Model().DataCategory == 0 && !StoreParametersFromPages())
        return;
    step = qint16(qMin(2, step + (Model().DataCategory != 0 ? 2 : 1)));
    qint16 shown = step;
    ShowWizardStep(shown, CaseShown);
    FocusShownStep();
}

void frmSPACE::cmdBack_Click()
{
    if (SimulationRunning())
        return;
    CloseParameterAids();
    const HourglassPointer busy;
    // The step left is read into the case as Next, a tab switch and a save read it: a value or
    // a sheet that cannot be read keeps the case on its step, with the message that names it.
    QString message;
    if (!CollectCurrentCase(message)) {
        ShowCaseMessage(this, message);
        return;
    }
    qint16& step = CurrentCaseStep();
    step = qint16(qMax(0, step - (Model().DataCategory > 0 ? 2 : 1)));
    qint16 shown = step;
    ShowWizardStep(shown, CaseShown);
    FocusShownStep();
}

void frmSPACE::ShowModePane(int mode)
{
    const QList<QAbstractButton*> options = ControlArray<QAbstractButton>(QStringLiteral("optMode"));
    const QList<QWidget*> frames = ControlArray<QWidget>(QStringLiteral("fraM"));
    for (int i = 0; i < options.size(); ++i) {
        const QSignalBlocker blocker(options[i]);
        options[i]->setChecked(i == mode);
        PaintOptionChosen(options[i], i == mode);
    }
    for (int i = 0; i < frames.size(); ++i)
        frames[i]->setVisible(i == mode);
}

void frmSPACE::ShowModeChoices(qint16 mode)
{
    const ModelState& m = Model();
    if (mode == 0) {
        SelectOptionOf(this, QStringLiteral("optM0"), m.ModelChoice.Formulation, &frmSPACE::optM0_Click);
        SelectOptionOf(this, QStringLiteral("optM02"), m.ModelChoice.SkinLayers, &frmSPACE::optM02_Click);
        const qint16 flags[4] = {m.ModelChoice.Binding, m.ModelChoice.Metabolism, m.ModelChoice.Iontophoresis,
                                 m.ModelChoice.Pharmacodynamics};
        const QList<QAbstractButton*> checks = ControlArray<QAbstractButton>(QStringLiteral("chkP"));
        for (int i = 0; i < checks.size() && i < 4; ++i)
            checks[i]->setChecked(flags[i] != 0);
    } else {
        SelectOptionOf(this, QStringLiteral("optM1"), m.DataType - 1, &frmSPACE::optM1_Click);
    }
    if (auto* comment = Control<QLineEdit>(QStringLiteral("txtM")))
        comment->setText(Model().CaseComment);
}

void frmSPACE::ReadModeChoices()
{
    ModelState& m = Model();
    auto listIndex = [this](const QString& name, qint16 current) {
        const auto* list = Control<QComboBox>(name);
        return list != nullptr && list->currentIndex() >= 0 ? qint16(list->currentIndex()) : current;
    };
    switch (m.DataType) {
    case 0: {
        const ModelChoiceRecord before = m.ModelChoice;
        qint16* flags[4] = {&m.ModelChoice.Binding, &m.ModelChoice.Metabolism, &m.ModelChoice.Iontophoresis,
                            &m.ModelChoice.Pharmacodynamics};
        const QList<QAbstractButton*> checks = ControlArray<QAbstractButton>(QStringLiteral("chkP"));
        for (int i = 0; i < checks.size() && i < 4; ++i)
            *flags[i] = checks[i]->isChecked() ? 1 : 0;
        TakeIntoUse(m, before);
        break;
    }
    case 1:
        m.AmountUnit = listIndex(QStringLiteral("cboM10"), m.AmountUnit);
        break;
    case 2:
        m.AmountUnit = listIndex(QStringLiteral("cboM11"), m.AmountUnit);
        break;
    case 3:
        SetBloodConcUnit(m, listIndex(QStringLiteral("cboM12"), m.BloodConcUnit));
        break;
    case 4:
        m.DepthUnit = listIndex(QStringLiteral("cboM13(0)"), m.DepthUnit);
        m.SkinConcUnit = listIndex(QStringLiteral("cboM13(1)"), m.SkinConcUnit);
        break;
    case 5:
        if (const auto* effectUnit = Control<QLineEdit>(QStringLiteral("txtM14")))
            m.EffectUnitText = effectUnit->text();
        break;
    default:
        break;
    }
    if (const auto* comment = Control<QLineEdit>(QStringLiteral("txtM"))) {
        m.CaseComment = comment->text();
        m.CaseCommentBackup = comment->text();
    }
}

void frmSPACE::optMode_Click(int index)
{
    ModelState& m = Model();
    // What was typed and ticked in the mode left is kept: the pane of the new mode and a
    // later return show the case as the user left it.
    ReadModeChoices();
    m.DataType = qint16(index);
    m.CaseMode = qint16(index);
    m.DataCategory = qint16(index);
    ShowModePane(index);
    if (auto* next = Control<QPushButton>(QStringLiteral("cmdNext")))
        next->setEnabled(true);
    ShowModeChoices(qint16(index));
    ClearResultArrays(m);
}

void frmSPACE::optM0_Click(int index)
{
    ModelChoiceRecord& choice = Model().ModelChoice;
    const ModelChoiceRecord before = choice;
    choice.Formulation = qint16(index);
    const QList<QWidget*> options = ControlArray<QWidget>(QStringLiteral("optM0"));
    const QList<QWidget*> pictures = ControlArray<QWidget>(QStringLiteral("picM01A"));
    for (int i = 0; i < options.size(); ++i) {
        PaintOptionChosen(options[i], i == index);
        if (i < pictures.size())
            pictures[i]->setVisible(i == index);
    }
    choice.ModelType = qint16(choice.Formulation * 2 + choice.SkinLayers);
    TakeIntoUse(Model(), before);
}

void frmSPACE::optM02_Click(int index)
{
    ModelChoiceRecord& choice = Model().ModelChoice;
    const ModelChoiceRecord before = choice;
    choice.SkinLayers = qint16(index);
    const QList<QWidget*> options = ControlArray<QWidget>(QStringLiteral("optM02"));
    const QList<QWidget*> pictures = ControlArray<QWidget>(QStringLiteral("picM01B"));
    for (int i = 0; i < options.size(); ++i) {
        PaintOptionChosen(options[i], i == index);
        if (i < pictures.size())
            pictures[i]->setVisible(i == index);
    }
    choice.ModelType = qint16(choice.Formulation * 2 + choice.SkinLayers);
    TakeIntoUse(Model(), before);
}

void frmSPACE::optM1_Click(int index)
{
    SetDataType(Model(), qint16(index + 1));
    Model().DataCategory = CategoryOfTypeOption(index);
    ShowDataTypeOptions(short(index));
}

void frmSPACE::cmdOpen_Click(int index)
{
    if (SimulationRunning())
        return;
    Model().OpenDialogPurpose = qint16(index);
    ShowForm(this, FileOpenForm());
}

void frmSPACE::SetWizardButtons(bool addOn, bool nextOn, bool backOn)
{
    if (auto* add = Control<QPushButton>(QStringLiteral("cmdAdd"))) {
        add->setEnabled(addOn);
        add->setVisible(addOn);
    }
    if (auto* next = Control<QPushButton>(QStringLiteral("cmdNext"))) {
        next->setEnabled(nextOn);
        next->setVisible(nextOn);
    }
    if (auto* back = Control<QPushButton>(QStringLiteral("cmdBack")))
        back->setEnabled(backOn);
}

void frmSPACE::ShowWizardStep(qint16& step, qint16& caseShown)
{
    if (auto* tabs = Control<QTabBar>(QStringLiteral("tbsD")); tabs != nullptr && tabs->currentIndex() >= 0)
        setWindowTitle(CaseWindowCaption(tabs->tabData(tabs->currentIndex()).toString()));
    const QList<QWidget*> panes = ControlArray<QWidget>(QStringLiteral("picM"));
    for (QWidget* pane : panes)
        pane->hide();
    if (step == 0)
        ShowModeStep();
    else if (step == 1)
        ShowParameterStep();
    else
        ShowResultStep(caseShown);
    if (panes.size() == 3)
        panes[qBound(0, int(step), 2)]->show();
    if (auto* tabs = Control<QWidget>(QStringLiteral("tbsD")))
        tabs->lower();
}

void frmSPACE::ShowModeStep()
{
    const ModelState& m = Model();
    SetMenuState(0, 0, 0, 0, 0, 0, HasSeveralCases() ? 1 : 0);
    // The pane shows the case's own mode, so a tab switch never leaves another case's mode
    // frame in view.
    const int mode = m.DataType != 0 ? 1 : 0;
    ShowModePane(mode);
    ShowModeChoices(qint16(mode));
    SetWizardButtons(false, true, false);
}

void frmSPACE::ShowParameterStep()
{
    auto* sstP = Control<TabControl>(QStringLiteral("sstP"));
    if (sstP != nullptr)
        sstP->hide();
    SetMenuState(0, 0, 0, 0, 0, 0, HasSeveralCases() ? 1 : 0);
    ShowParametersOnPages();

    EnablePagesInUse(*this, PageRecordsOf(Model()));
    SetupFormulationPage();
    SetupSkinStructurePage();
    SetupSkinPermeationPage();
    SetupSkinBindingPage();
    SetupSkinMetabolismPage();
    SetupMetabolitesPage();
    SetupIontophoresisPage();
    SetupPharmacodynamicsPage();
    if (sstP != nullptr) {
        sstP->setCurrentIndex(0);
        ShowOnlyPage(ControlArray<QWidget>(QStringLiteral("picP1")), 0);
        sstP->show();
    }
    RestoreParameterStepButtons();
}

void frmSPACE::RestoreParameterStepButtons()
{
    for (const char* name : {"cmdExit", "cmdReset"}) {
        if (auto* button = Control<QPushButton>(QLatin1String(name)))
            button->setEnabled(true);
    }
    if (Model().CaseMode != 0 || CurrentCaseStep() != 1)
        return;
    SetWizardButtons(false, true, true);
    // Next stays enabled only while every page the model uses is valid.
    ValidateParameterPages();
}

void frmSPACE::ShowResultStep(qint16& caseShown)
{
    // The pages set up here analyse what they show: their messages stand over them.
    const HeldCaseMessages overThePages;
    ModelState& m = Model();
    SetMenuState(1, 1, 0, 0, 0, 0, HasSeveralCases() ? 1 : 0);
    auto* results = Control<TabControl>(QStringLiteral("sstD(0)"));
    auto* dataPages = Control<TabControl>(QStringLiteral("sstD(1)"));
    if (results != nullptr)
        results->hide();
    if (dataPages != nullptr)
        dataPages->hide();

    if (m.DataCategory != 0) {
        const FileResult written = StoreModelFileIfChanged(m, m.TempModelFile);
        if (!written.ok)
            ShowCaseMessage(this, written.message);
        for (QWidget* frame : ControlArray<QWidget>(QStringLiteral("fra1E")))
            frame->hide();
        for (QWidget* frame : ControlArray<QWidget>(QStringLiteral("fra4E")))
            frame->hide();
        SetupDataPages();
        ShowOnlyPage(ControlArray<QWidget>(QStringLiteral("picD1")), 0);
        if (dataPages != nullptr) {
            dataPages->setCurrentIndex(0);
            dataPages->show();
        }
    } else {
        StoreParametersFromPages();
        const FileResult written = StoreModelFileIfChanged(m, m.TempModelFile);
        if (!written.ok)
            ShowCaseMessage(this, written.message);
        SetupCalculatedDataUnits();
        SetupAucTable();
        SetupSkinDistributionTable();
        SetupDistributionGraphLists();
        SetupPdGraphAxes();
        ShowParameterList();
        ShowTimeCourseTable();
        if (m.ModelChoice.Pharmacodynamics == 1)
            ShowEffectTable();
        // A case whose pages are not all valid cannot be calculated.
        if (auto* start = Control<QPushButton>(QStringLiteral("cmdCalc")))
            start->setEnabled(ParameterPagesValid());
        DrawAmountPreview();
        DrawBloodConcPreview();
        DrawEffectPreview();
        ShowOnlyPage(ControlArray<QWidget>(QStringLiteral("picD0")), 0);
        if (results != nullptr) {
            results->setCurrentIndex(0);
            const bool inVitro = m.SkinParams.Condition == 1;
            const bool effect = m.ModelChoice.Pharmacodynamics != 0;
            const bool pageOn[8] = {true, true, true, !inVitro, true, true, effect, effect};
            for (int p = 0; p < 8 && p < results->count(); ++p)
                results->setTabEnabled(p, pageOn[p]);
            results->show();
        }
    }
    caseShown = 1;
    CollectCaseMaxima(m, GraphRun());
    for (int step = 0; step <= 2; ++step)
        PrepareGraphSeries(m, GraphRun(), step);
    QString why;
    if (!WriteGraphSettingsFile(MakeTabFilePaths(m, CaseName(m.CurrentCase)).GraphPath, m, &why))
        ShowCaseMessage(this, why);
    SetWizardButtons(true, false, true);
}

void frmSPACE::sstD_Click(int control, int previousTab)
{
    if (CaseShown == 0 || SimulationRunning())
        return;
    const HourglassPointer busy;
    // The page shown may analyse its data: its messages stand over it.
    const HeldCaseMessages overThePage;
    auto* tabs = Control<TabControl>(ElementName(QStringLiteral("sstD"), control));
    if (tabs == nullptr)
        return;
    qint16 tab = qint16(tabs->currentIndex());
    qint16 left = qint16(previousTab);
    for (QWidget* button : ControlArray<QWidget>(QStringLiteral("cmdG")))
        button->setEnabled(false);
    ModelState& m = Model();
    if (control == 0) {
        // The calculated-data and skin-distribution grids change the working file (units,
        // AUC range); leaving them keeps the case file in step.
        if (left == 1 || left == 4) {
            QString message;
            if (!CopyCaseFile(m.TempModelFile, MakeTabFilePaths(m, CaseName(m.CurrentCase)).ModelPath, message))
                ShowCaseMessage(this, message);
        }
        if (const int button = GraphButtonOfResultPage(tab); button >= 0) {
            if (QWidget* graph = Control(ElementName(QStringLiteral("cmdG"), button)))
                graph->setEnabled(true);
        }
        ShowOnlyPage(ControlArray<QWidget>(QStringLiteral("picD0")), tab);
    } else {
        const QList<QWidget*> pages = ControlArray<QWidget>(QStringLiteral("picD1"));
        for (QWidget* page : pages)
            page->hide();
        // A sheet that cannot be read is shown again, with the message that names the point, in
        // place of a page of other data.
        if (const int sheet = ReadSheetsShownOnTab(tab); sheet >= 0) {
            {
                const QSignalBlocker blocker(tabs);
                tabs->setCurrentIndex(sheet);
            }
            if (sheet < pages.size())
                pages[sheet]->show();
            return;
        }
        switch (m.DataType) {
        case 1:
            RefreshSkinPermeationTab(left, tab);
            break;
        case 2:
            RefreshMatrixReleaseTab(left, tab);
            break;
        case 3:
            RefreshPharmacokineticsTab(left, tab, PkFitCurveShown, LogPlot);
            break;
        case 4:
            RefreshSkinDistributionTab(left, tab, LogPlot);
            break;
        case 5:
            RefreshPharmacodynamicsTab(left, tab);
            break;
        default:
            break;
        }
        if (tab >= 0 && tab < pages.size())
            pages[tab]->show();
    }
}
