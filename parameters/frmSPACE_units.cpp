// The unit lists of the parameter pages: a new unit re-expresses the boxes it governs.
#include "frmSPACE_pages.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "pagecontrols.h"
#include "unitconversion.h"

#include "modelstate.h"

#include <QComboBox>
#include <QLineEdit>

bool ConvertUnitOnChange(UnitKind kind, qint16& unitIndex, double& value, QLineEdit* box, const QComboBox* unitList)
{
    // False leaves unitIndex, value and the box unchanged when either control is missing, the list
    // has no selection, or ConvertBoxEntry yields nothing.
    if (box == nullptr || unitList == nullptr || unitList->currentIndex() < 0)
        return false;
    const int to = unitList->currentIndex();
    const std::optional<BoxEntry> converted =
        ConvertBoxEntry(ShownEntryOf(box, box->text()), kind, unitIndex, to, DecimalSeparator());
    if (!converted)
        return false;
    ShowBoxEntry(box, *converted);
    value = *converted->ShownValue;
    // Only after a successful conversion does the stored unit index move to the list's new entry.
    unitIndex = qint16(to);
    return true;
}

void ChangeUnitOfList(const QString& list)
{
    MainForm* form = PagesForm();
    const UnitListGroup* group = FindUnitListGroup(list);
    // Nothing happens without the form, for a list that belongs to no group, or while CaseShown is
    // 0.
    if (form == nullptr || group == nullptr || form->CaseShown == 0)
        return;
    auto* unitList = form->Control<QComboBox>(list);
    if (unitList == nullptr || unitList->currentIndex() < 0)
        return;
    PageRecords records = PageRecordsOf(Model());
    const UnitChange change = ChangeUnitOfGroup(*group, unitList->currentIndex(), ReadPageValues(*form), records);
    if (!change.Ok) {
        // A refused change puts the list back on the unit that the group's first box has in the
        // unchanged records, then warns at the box that failed.
        SelectListEntry(unitList, group->Boxes.front()->UnitIndex(records));
        WarnInvalidValue(form, change.Message, form->Control(change.FailedBox));
        return;
    }
    // The record takes the new values first, so that the validation each box raises judges
    // the page with its new unit.
    CommitPageRecords(records, Model());
    for (const auto& [name, entry] : change.Boxes)
        ShowBoxEntry(form->Control<QLineEdit>(name), entry);
}

void ConnectUnitLists(MainForm* form)
{
    for (const UnitListGroup& group : UnitListGroups()) {
        auto* list = form->Control<QComboBox>(group.List);
        if (list == nullptr)
            continue;
        const QString name = group.List;
        // The list name is captured by value, so each connection converts its own group whenever
        // that list's index changes.
        QObject::connect(list, &QComboBox::currentIndexChanged, form, [name] { ChangeUnitOfList(name); });
    }
}
