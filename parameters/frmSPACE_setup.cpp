// The page set-up for the model choice, the tab handlers and the choice handlers of the
// parameter pages.
#include "frmSPACE_pages.h"

#include "ControlUtils.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "pagecontrols.h"
#include "pagesetup.h"

#include "modelstate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Yellow marks a Cs box whose value follows a time profile.
const QColor kMarkedBox(255, 255, 0);

// Shows the element of a page array that its tab selects and hides the others, so that the
// controls of the pages out of view never take the focus.
void ShowSelectedPage(const QString& tabsName, const QString& pagesName)
{
    // Nothing changes when the main window or the tab control is missing. A missing page array
    // just leaves the loop below with nothing to do.
    MainForm* form = PagesForm();
    if (form == nullptr)
        return;
    const auto* tabs = form->Control<TabControl>(tabsName);
    const QList<QWidget*> pages = form->ControlArray<QWidget>(pagesName);
    if (tabs == nullptr)
        return;
    // Every page loses its focus policy, and only the page whose position equals the tab index
    // stays visible. For example, with tab 2 current, pages[2] is shown and pages 0, 1 and 3
    // onward are hidden.
    for (int p = 0; p < pages.size(); ++p) {
        pages[p]->setFocusPolicy(Qt::NoFocus);
        pages[p]->setVisible(p == tabs->currentIndex());
    }
    // An index of -1 or one past the array's end fails this check. In that case every page stays
    // hidden and nothing is raised.
    if (tabs->currentIndex() >= 0 && tabs->currentIndex() < pages.size())
        pages[tabs->currentIndex()]->raise();
}

// The main window with page `page` selected (its set-up acts there), or null.
MainForm* PageInView(int page)
{
    // TurnTab sets the page when it differs. When the page is already current, TurnTab calls
    // sstP_Click itself, so the page array is shown either way.
    MainForm* form = PagesForm();
    if (form != nullptr)
        TurnTab(*form, QStringLiteral("sstP"), page);
    return form;
}

}  // namespace

void EnablePagesInUse(MainForm& form, const PageRecords& records)
{
    // Each main tab is enabled or disabled from PageInUse for these records. The metabolite loop
    // starts at 1, so the first metabolite sub-tab keeps whatever enabled state it has.
    if (auto* pages = form.Control<TabControl>(QStringLiteral("sstP"))) {
        for (int p = 0; p < pages->count(); ++p)
            pages->setTabEnabled(p, PageInUse(p, records));
    }
    if (auto* metabolites = form.Control<TabControl>(QStringLiteral("sst7P"))) {
        for (int sub = 1; sub < metabolites->count(); ++sub)
            metabolites->setTabEnabled(sub, MetaboliteSubPageInUse(sub, records));
    }
}

PageRecords CurrentPageRecords(const MainForm& form)
{
    // The records start from the model state, but the dissolution flag comes from the check box. A
    // click on chk1P therefore counts before the model stores it. If the box is missing, the
    // model's own flag stays.
    PageRecords records = PageRecordsOf(Model());
    if (const auto* dissolution = form.Control<QCheckBox>(QStringLiteral("chk1P")))
        records.FormulationParams.DissolutionControlled = dissolution->isChecked() ? 1 : 0;
    return records;
}

void MarkSurfaceConcBox(MainForm& form, bool marked)
{
    if (auto* cs = form.Control<QLineEdit>(QStringLiteral("txt3P(4)"))) {
        QPalette palette = cs->palette();
        // An unmarked box is set back to plain white, not to the colour its palette held before.
        palette.setColor(QPalette::Base, marked ? kMarkedBox : QColor(Qt::white));
        cs->setPalette(palette);
    }
}

void TurnTab(MainForm& form, const QString& name, int index)
{
    auto* tabs = form.Control<TabControl>(name);
    if (tabs == nullptr)
        return;
    // A different index is set and the function returns. Setting an index that is already current
    // changes nothing, so for sstP, sst6P and sst7P the matching click handler is called directly
    // below. Any other name does nothing more.
    if (tabs->currentIndex() != index) {
        tabs->setCurrentIndex(index);
        return;
    }
    if (name == QLatin1String("sstP"))
        sstP_Click();
    else if (name == QLatin1String("sst6P"))
        sst6P_Click();
    else if (name == QLatin1String("sst7P"))
        sst7P_Click();
}

void ApplySwitch(MainForm& form, int page, Switch by, const PageRecords& records)
{
    // Both tables are walked in full, and only entries for this page and this switch act. A box
    // and its unit list share one enabled state from EnabledWhen. Controls the form lacks are
    // skipped.
    for (const PageField& field : PageFields()) {
        if (field.Page != page || field.EnabledBy != by)
            continue;
        const bool enabled = field.EnabledWhen(records);
        if (auto* box = form.Control<QLineEdit>(field.Name))
            SetTextBoxEnabled(box, enabled);
        if (auto* list = form.Control<QComboBox>(field.UnitList))
            list->setEnabled(enabled);
    }
    for (const PageFrame& frame : PageFrames()) {
        if (frame.Page != page || frame.By != by)
            continue;
        if (QWidget* control = form.Control(frame.Name)) {
            control->setVisible(frame.ShownWhen(records));
            // Each matching frame is raised whether shown or hidden. Frames later in the table
            // therefore end above earlier ones that overlap them.
            control->raise();
        }
    }
}

// Each tab control is paired with its page array: sstP with picP1, sst6P with pic6P and sst7P with
// pic7P.
void sstP_Click() { ShowSelectedPage(QStringLiteral("sstP"), QStringLiteral("picP1")); }

void sst6P_Click() { ShowSelectedPage(QStringLiteral("sst6P"), QStringLiteral("pic6P")); }

void sst7P_Click() { ShowSelectedPage(QStringLiteral("sst7P"), QStringLiteral("pic7P")); }

// --- Choice handlers ---

void opt2P2_Click(int index)
{
    MainForm* form = PagesForm();
    // Only conditions 0 and 1 pass, because the index selects entries of ConditionCaption and
    // DermalDistanceCaption.
    if (form == nullptr || index < 0 || index > 1)
        return;
    const QList<QWidget*> options = form->ControlArray<QWidget>(QStringLiteral("opt2P2"));
    // Each option is painted chosen or not chosen, so only the clicked one appears chosen.
    for (int i = 0; i < options.size(); ++i)
        PaintOptionChosen(options[i], i == index);
    // The layer count is clamped to 0 or 1 to pick the thickness frame and its caption. A
    // SkinLayers value of 2 would use element 1, the same as 1.
    const int layers = qBound(0, int(Model().ModelChoice.SkinLayers), 1);
    if (auto* frame = form->Control<QGroupBox>(MainForm::ElementName(QStringLiteral("fra2P"), layers)))
        frame->setTitle(form->ThicknessFrameCaption[layers] + form->ConditionCaption[index]);
    for (const int label : kDermalDistanceLabels) {
        if (auto* caption = form->Control<QLabel>(MainForm::ElementName(QStringLiteral("lbl2P"), label)))
            caption->setText(form->DermalDistanceCaption[index]);
    }
    // The condition is stored before the records are built, because CurrentPageRecords reads it
    // from the model for the switches below.
    Model().SkinParams.Condition = qint16(index);
    const PageRecords records = CurrentPageRecords(*form);
    ApplySwitch(*form, 2, Switch::SkinPicture, records);
    ApplySwitch(*form, 2, Switch::Condition, records);
    // What the clearance frame holds follows the condition too (the one-layer uptake depth).
    ApplySwitch(*form, 2, Switch::Clearance, records);
    // The pharmacokinetics of drug A and of the metabolites, and the effect, belong to the
    // living body.
    EnablePagesInUse(*form, records);
    // The condition decides which pages and boxes are judged, and how the one-layer skin's
    // thickness is named as a bound.
    ValidateParameterPage(2);
}

void opt2P_Click(int index)
{
    MainForm* form = PagesForm();
    // A negative index is ignored, and there is no upper bound. Storing the clearance first lets
    // the records built next see it.
    if (form == nullptr || index < 0)
        return;
    Model().SkinParams.Clearance = qint16(index);
    const PageRecords records = CurrentPageRecords(*form);
    ApplySwitch(*form, 2, Switch::Clearance, records);
    ApplySwitch(*form, 2, Switch::SkinPicture, records);
    ValidateParameterPage(2);
}

void chk1P_Click()
{
    // The check box state reaches the switch only through CurrentPageRecords; it is not stored in
    // the model here.
    if (MainForm* form = PagesForm())
        ApplySwitch(*form, 1, Switch::Dissolution, CurrentPageRecords(*form));
}

void opt5P_Click(int index) { ApplyBindingScheme(qint16(index)); }

void ApplyBindingScheme(qint16 scheme)
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return;
    // No range check is made: any scheme is stored and then judged by the binding-scheme switch.
    // SetupSkinBindingPage also calls this to reapply the stored scheme.
    Model().BindingParams.Scheme = scheme;
    ApplySwitch(*form, 5, Switch::BindingScheme, CurrentPageRecords(*form));
}

void opt6P_Click(int index) { ApplyMetabolismKinetics(qint16(index)); }

void ApplyMetabolismKinetics(qint16 kinetics)
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return;
    // Unlike inhibition, a change of kinetics or of enzyme distribution also re-validates page 6.
    Model().MetabolismParams.Kinetics = kinetics;
    ApplySwitch(*form, 6, Switch::Kinetics, CurrentPageRecords(*form));
    ValidateParameterPage(6);
}

void opt6P2_Click(int index)
{
    MainForm* form = PagesForm();
    if (form == nullptr || index < 0)
        return;
    Model().MetabolismParams.EnzymeDistribution = qint16(index);
    ApplySwitch(*form, 6, Switch::Enzyme, CurrentPageRecords(*form));
    ValidateParameterPage(6);
}

void opt6P3_Click(int index)
{
    MainForm* form = PagesForm();
    if (form == nullptr || index < 0)
        return;
    // Inhibition changes only the switched controls; page 6 is not validated again here.
    Model().MetabolismParams.Inhibition = qint16(index);
    ApplySwitch(*form, 6, Switch::Inhibition, CurrentPageRecords(*form));
}

void cbo7P2_Click(int index) { ApplyMetaboliteBindingScheme(qint16(index)); }

void ApplyMetaboliteBindingScheme(qint16 list)
{
    MainForm* form = PagesForm();
    // The argument picks which of the two lists changed. The scheme itself is read from that
    // list's current entry into BindingScheme[0] or [1].
    if (form == nullptr || list < 0 || list > 1)
        return;
    const auto* schemes = form->Control<QComboBox>(MainForm::ElementName(QStringLiteral("cbo7P2"), list));
    // A list without a selection keeps the scheme the case has.
    if (schemes != nullptr && schemes->currentIndex() >= 0)
        Model().MetaboliteParams.BindingScheme[std::size_t(list)] = qint16(schemes->currentIndex());
    ApplySwitch(*form, 7, Switch::MetaboliteScheme, CurrentPageRecords(*form));
}

void cbo9P_Click(int index) { ApplyPkPdModelChoice(qint16(index)); }

void ApplyPkPdModelChoice(qint16 list)
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return;
    const auto* changed = form->Control<QComboBox>(MainForm::ElementName(QStringLiteral("cbo9P"), list));
    // chosen is -1 when the list is missing or has no selection. Each case then keeps the stored
    // value.
    const int chosen = changed != nullptr ? changed->currentIndex() : -1;
    PdParamsRecord& pd = Model().PdParams;
    switch (list) {
    case 0:
        if (chosen >= 0)
            pd.EffectiveDrug = qint16(chosen);
        break;
    case 1: {
        if (chosen >= 0)
            pd.PkPdModel = qint16(chosen);
        // An empty item list for the model returns at once, leaving the equation list and its
        // selection as they were.
        const QStringList equations = PdEquationItems(pd.PkPdModel);
        if (equations.isEmpty())
            return;
        auto* equationList = form->Control<QComboBox>(QStringLiteral("cbo9P(2)"));
        if (equationList != nullptr) {
            // Blocking signals means clearing and refilling raise no index change that a handler
            // could take for a user's choice.
            const QSignalBlocker quiet(equationList);
            equationList->clear();
            equationList->addItems(equations);
        }
        // The same equation number now names the entry of the other model's list.
        SelectChoiceOf(*form, QStringLiteral("cbo9P(2)"), pd.Equation);
        break;
    }
    case 2:
        if (chosen >= 0)
            pd.Equation = qint16(chosen);
        // Only an equation choice applies the PdEquation switch; the other two lists leave the
        // page's controls as they are.
        ApplySwitch(*form, 9, Switch::PdEquation, CurrentPageRecords(*form));
        break;
    default:
        break;
    }
}

// --- Page set-up ---

void SetupFormulationPage()
{
    MainForm* form = PageInView(1);
    if (form == nullptr)
        return;
    // Each set-up first brings its page into view, then builds the records once for all the
    // switches it applies.
    const PageRecords records = CurrentPageRecords(*form);
    ApplySwitch(*form, 1, Switch::Formulation, records);
    ApplySwitch(*form, 1, Switch::Dissolution, records);
}

void SetupSkinStructurePage()
{
    MainForm* form = PageInView(2);
    if (form == nullptr)
        return;
    const PageRecords records = CurrentPageRecords(*form);
    ApplySwitch(*form, 2, Switch::Layers, records);
    // The clearance frame shows the one-layer skin's uptake depth.
    ApplySwitch(*form, 2, Switch::Clearance, records);
}

void SetupSkinPermeationPage()
{
    MainForm* form = PageInView(3);
    if (form == nullptr)
        return;
    const PageRecords records = CurrentPageRecords(*form);
    ApplySwitch(*form, 3, Switch::Layers, records);
    // The Cs box is marked from the records. The cmd3P(2) button is enabled only when a surface
    // concentration profile is available.
    MarkSurfaceConcBox(*form, SurfaceConcMarked(records));
    if (QWidget* changingRate = form->Control(QStringLiteral("cmd3P(2)")))
        changingRate->setEnabled(SurfaceConcProfileAvailable(records));
}

void SetupSkinBindingPage()
{
    MainForm* form = PageInView(5);
    if (form == nullptr)
        return;
    ApplySwitch(*form, 5, Switch::Layers, CurrentPageRecords(*form));
    // ApplyBindingScheme stores the scheme the model already has and rebuilds the records, so the
    // scheme frames follow the case.
    ApplyBindingScheme(Model().BindingParams.Scheme);
}

void SetupSkinMetabolismPage()
{
    MainForm* form = PageInView(6);
    if (form == nullptr)
        return;
    const MetabolismParamsRecord& m = Model().MetabolismParams;
    // The three option groups are set from the stored metabolism values, and the sub-tabs then
    // return to the first.
    SelectOptionOf(*form, QStringLiteral("opt6P3"), m.Inhibition);
    SelectOptionOf(*form, QStringLiteral("opt6P2"), m.EnzymeDistribution);
    SelectOptionOf(*form, QStringLiteral("opt6P"), m.Kinetics);
    TurnTab(*form, QStringLiteral("sst6P"), 0);
}

void SetupMetabolitesPage()
{
    MainForm* form = PageInView(7);
    if (form == nullptr)
        return;
    // TurnTab runs sst7P_Click even when the sub-tab is already current, so each of sub-pages 0, 1
    // and 2 is shown in turn. The binding lists are selected while sub-page 2 is in view, and
    // sub-page 0 ends in view.
    TurnTab(*form, QStringLiteral("sst7P"), 0);
    ApplySwitch(*form, 7, Switch::Layers, CurrentPageRecords(*form));
    TurnTab(*form, QStringLiteral("sst7P"), 1);
    TurnTab(*form, QStringLiteral("sst7P"), 2);
    const MetaboliteParamsRecord& m = Model().MetaboliteParams;
    for (int drug = 0; drug < 2; ++drug) {
        const QString list = MainForm::ElementName(QStringLiteral("cbo7P2"), drug);
        SelectChoiceOf(*form, list, m.BindingScheme[std::size_t(drug)]);
    }
    TurnTab(*form, QStringLiteral("sst7P"), 0);
}

void SetupIontophoresisPage()
{
    MainForm* form = PageInView(8);
    if (form == nullptr)
        return;
    ApplySwitch(*form, 8, Switch::Layers, CurrentPageRecords(*form));
}

void RefillEffectiveDrugList(MainForm& form)
{
    if (auto* drugs = form.Control<QComboBox>(QStringLiteral("cbo9P(0)"))) {
        // Signals are blocked while the list is cleared and refilled from the records, so no index
        // change fires for the emptied or new list.
        const QSignalBlocker quiet(drugs);
        drugs->clear();
        drugs->addItems(EffectiveDrugItems(CurrentPageRecords(form)));
    }
    // A drug the case no longer forms gives way to the nearest one it does; the click handler
    // stores that one.
    SelectChoiceOf(form, QStringLiteral("cbo9P(0)"), Model().PdParams.EffectiveDrug);
}

void SetupPharmacodynamicsPage()
{
    MainForm* form = PageInView(9);
    if (form == nullptr)
        return;
    RefillEffectiveDrugList(*form);
    // pd is a copy taken before the model list is selected. Equation is read from the model again
    // afterwards, so any change that selection makes to the stored equation is seen.
    const PdParamsRecord pd = Model().PdParams;
    SelectChoiceOf(*form, QStringLiteral("cbo9P(1)"), pd.PkPdModel);
    SelectChoiceOf(*form, QStringLiteral("cbo9P(2)"), Model().PdParams.Equation);
}
