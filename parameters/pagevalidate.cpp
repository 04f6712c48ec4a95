#include "pagevalidate.h"

#include "pagesetup.h"

#include <cmath>
#include <limits>

namespace {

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
        const double whole = std::floor(v);
        return whole > 0 && whole <= std::numeric_limits<qint16>::max();
    }
    case BoxRule::None:
        break;
    }
    return true;
}

}  // namespace

PageCheck ValidatePage(int page, const PageValues& values, const PageRecords& records)
{
    PageCheck check;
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
        if (field.Rule == BoxRule::None || !field.CheckedWhen || !field.CheckedWhen(records))
            continue;
        BoxFault fault;
        fault.Box = field.Name;
        fault.Page = page;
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
        check.Faults.push_back(std::move(fault));
    }
    check.Valid = check.Faults.empty();
    if (!check.Valid)
        check.FailedBox = check.Faults.front().Box;
    return check;
}

std::vector<BoxFault> PagesFaults(const PageValues& values, const PageRecords& records)
{
    std::vector<BoxFault> faults;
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
    const QString other = fault.OtherAs.isEmpty() ? caption(fault.Other) : fault.OtherAs.arg(caption(fault.Other));
    switch (fault.Also) {
    case Relation::Deeper:
        return name + QStringLiteral(" > ") + other;
    case Relation::Shallower:
        return name + QStringLiteral(" < ") + other;
    case Relation::NotDeeper:
        return name + QStringLiteral(" \u2264 ") + other;
    case Relation::NeedsVolume:
        return other + QStringLiteral(" > 0 for ") + name;
    case Relation::None:
        break;
    }
    switch (fault.Rule) {
    case BoxRule::Positive:
        return name + QStringLiteral(" > 0");
    case BoxRule::NonNegative:
        return name + QStringLiteral(" \u2265 0");
    case BoxRule::AtLeastOne:
        return name + QStringLiteral(" \u2265 1");
    case BoxRule::PositiveWhole:
        return name + QStringLiteral(": a whole number > 0");
    case BoxRule::None:
        break;
    }
    return name;
}
