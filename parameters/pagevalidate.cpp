/*
 * Checks the boxes of the parameter pages against each field's own rule and its relation to
 * another box, and phrases the faults. ValidatePage checks the fields of one page that are checked
 * under the records. PagesFaults runs ValidatePage over the pages in use in order, carrying the
 * drug C derived on page 6 into later pages, and PagesValid reduces the faults to a verdict and
 * the first failing box. WantedText and WantedRange phrase a fault or the allowed range, using
 * captions supplied by the caller.
 */
#include "pagevalidate.h"

#include "captions.h"
#include "numberformat.h"
#include "pagesetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A box without a rule passes even with unreadable text; any other rule fails on unreadable text.
bool Passes(BoxRule rule, const std::optional<double>& value)
{
    if (rule == BoxRule::None)
        return true;
    if (!value)
        return false;
    const double v = *value;
    switch (rule) {
    case BoxRule::Positive:
        return v > 0;
    case BoxRule::NonNegative:
        return v >= 0;
    case BoxRule::AtLeastOne:
        return v >= 1;
    case BoxRule::PositiveWhole: {
        // 0.9 floors to 0 and fails, while 2.5 floors to 2 and passes: the same bounds the store
        // applies to the dose count.
        const double whole = std::floor(v);
        return whole > 0 && whole <= std::numeric_limits<qint16>::max();
    }
    case BoxRule::None:
        break;
    }
    return true;
}

// Tells on `fault` the bound that `relation` sets, when it shows one: the other box, how it is
// named and its value as typed, in its unit.
void TellBound(BoxFault& fault, const BoxRelation& relation, const PageReading& reading, QChar decimalSeparator)
{
    // A relation that shows no bound leaves the fault unchanged.
    if (!relation.ShowsBound)
        return;
    const PageRecords& records = reading.Records();
    fault.Within = relation.Kind;
    fault.Other = relation.Other(records);
    if (relation.OtherAs)
        fault.OtherAs = relation.OtherAs(records);
    // The bound stays empty when the other box is unreadable, and RelationText then leaves out its
    // value.
    fault.Bound = DepthAsTyped(fault.Other, reading, decimalSeparator);
}

// " ≤ other" for a relation to another box, with the bound's value where it is told.
QString RelationText(Relation kind, const BoxFault& fault, const std::function<QString(const QString&)>& caption)
{
    // OtherAs is a pattern whose %1 takes the other box's caption.
    const QString other = fault.OtherAs.isEmpty() ? caption(fault.Other) : fault.OtherAs.arg(caption(fault.Other));
    const QString bound = fault.Bound.isEmpty() ? QString() : QStringLiteral(" = ") + fault.Bound;
    switch (kind) {
    case Relation::Deeper:
        return QStringLiteral(" > ") + other + bound;
    case Relation::Shallower:
        return QStringLiteral(" < ") + other + bound;
    case Relation::NotDeeper:
        return QStringLiteral(" \u2264 ") + other + bound;
    // A missing volume is phrased by WantedText itself, so no relation text is built here.
    case Relation::NeedsVolume:
    case Relation::None:
        break;
    }
    return {};
}

// The condition of a box's own rule, after its name: "> 0".
QString RuleText(BoxRule rule)
{
    switch (rule) {
    case BoxRule::Positive:
        return QStringLiteral(" > 0");
    case BoxRule::NonNegative:
        return QStringLiteral(" \u2265 0");
    case BoxRule::AtLeastOne:
        return QStringLiteral(" \u2265 1");
    case BoxRule::PositiveWhole:
        return QStringLiteral(": a whole number > 0");
    case BoxRule::None:
        break;
    }
    return {};
}

}  // namespace

QString LengthUnitText(int unit) { return LengthUnitName[unit].remove(QLatin1Char('[')).remove(QLatin1Char(']')); }

QString DepthAsTyped(const QString& box, const PageReading& reading, QChar decimalSeparator)
{
    const std::optional<double> value = reading.Box(box);
    if (!value)
        return {};
    const int unit = reading.UnitIndex(box);
    // A negative unit index is read as unit 0.
    return FormatShortestDouble(*value, decimalSeparator) + QLatin1Char(' ') + LengthUnitText(std::max(unit, 0));
}

PageCheck ValidatePage(int page, const PageValues& values, const PageRecords& records)
{
    PageCheck check;
    // On page 6 drug C starts unset and is derived below; every other page takes the stored flag.
    check.HasDrugC = page == 6 ? 0 : records.MetabolismParams.HasDrugC;
    const PageReading reading(values, records);
    for (const PageField& field : PageFields()) {
        if (field.Page != page)
            continue;
        if (field.Control == FieldControl::DrugCStep) {
            // Drug C from the B -> C boxes as they stand, when they have passed their tests.
            if (records.ModelChoice.Metabolism == 1 && check.Faults.empty())
                check.HasDrugC = DeriveHasDrugC(records.MetabolismParams.Kinetics, values.Box("txt6P(2)").value_or(0),
                                                values.Box("txt6P(3)").value_or(0), values.Box("txt6P(5)").value_or(0),
                                                0);
            continue;
        }
        // Fields without a rule are never checked, even when they carry a relation.
        if (field.Rule == BoxRule::None || !field.CheckedWhen || !field.CheckedWhen(records))
            continue;
        BoxFault fault;
        fault.Box = field.Name;
        fault.Page = page;
        // The relation is tested only once the own rule passes, so each box gives at most one
        // fault.
        if (!Passes(field.Rule, values.Box(field.Name))) {
            fault.Rule = field.Rule;
        } else if (field.AlsoRequires.Holds && !field.AlsoRequires.Holds(reading)) {
            fault.Also = field.AlsoRequires.Kind;
            fault.Other = field.AlsoRequires.Other(records);
            if (field.AlsoRequires.OtherAs)
                fault.OtherAs = field.AlsoRequires.OtherAs(records);
        } else {
            continue;
        }
        // The bound is told for both kinds of fault, so a broken rule also names the range.
        TellBound(fault, field.AlsoRequires, reading, values.DecimalSeparator);
        check.Faults.push_back(std::move(fault));
    }
    check.Valid = check.Faults.empty();
    // FailedBox is the first fault in field-map order.
    if (!check.Valid)
        check.FailedBox = check.Faults.front().Box;
    return check;
}

std::vector<BoxFault> PagesFaults(const PageValues& values, const PageRecords& records)
{
    std::vector<BoxFault> faults;
    // A copy, so the derived drug C can carry forward without touching the caller's records.
    PageRecords judged = records;
    for (int page = 0; page <= 9; ++page) {
        if (!PageInUse(page, judged))
            continue;
        PageCheck check = ValidatePage(page, values, judged);
        judged.MetabolismParams.HasDrugC = check.HasDrugC;
        for (BoxFault& fault : check.Faults)
            faults.push_back(std::move(fault));
    }
    return faults;
}

bool PagesValid(const PageValues& values, const PageRecords& records, QString* failedBox)
{
    const std::vector<BoxFault> faults = PagesFaults(values, records);
    if (!faults.empty() && failedBox != nullptr)
        *failedBox = faults.front().Box;
    return faults.empty();
}

QString WantedText(const BoxFault& fault, const std::function<QString(const QString&)>& caption)
{
    const QString name = caption(fault.Box);
    // A missing volume is phrased as the other box needing a positive value for this one.
    if (fault.Also == Relation::NeedsVolume) {
        const QString other = fault.OtherAs.isEmpty() ? caption(fault.Other) : fault.OtherAs.arg(caption(fault.Other));
        return other + QStringLiteral(" > 0 for ") + name;
    }
    if (fault.Also != Relation::None)
        return name + RelationText(fault.Also, fault, caption);
    QString text = name + RuleText(fault.Rule);
    // A failed own rule whose relation shows a bound names both conditions, for example "name > 0
    // and < other = bound".
    if (fault.Within != Relation::None)
        text += QStringLiteral(" and") + RelationText(fault.Within, fault, caption);
    return text;
}

QString WantedRange(const QString& box, const PageValues& values, const PageRecords& records,
                    const std::function<QString(const QString&)>& caption)
{
    const PageField* field = FindPageField(box);
    // Empty for an unknown box or one whose relation shows no bound.
    if (field == nullptr || !field->AlsoRequires.ShowsBound)
        return {};
    BoxFault fault;
    fault.Box = box;
    fault.Page = field->Page;
    fault.Rule = field->Rule;
    TellBound(fault, field->AlsoRequires, PageReading(values, records), values.DecimalSeparator);
    return (RuleText(fault.Rule) + QStringLiteral(" and") + RelationText(fault.Within, fault, caption)).trimmed();
}
