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
            // Drug C from the B -> C boxes as they stand; they have passed their tests.
            if (records.ModelChoice.Metabolism == 1)
                check.HasDrugC = DeriveHasDrugC(records.MetabolismParams.Kinetics, values.Box("txt6P(2)").value_or(0),
                                                values.Box("txt6P(3)").value_or(0),
                                                values.Box("txt6P(5)").value_or(0), 0);
            continue;
        }
        if (field.Rule == BoxRule::None || !field.CheckedWhen || !field.CheckedWhen(records))
            continue;
        if (!Passes(field.Rule, values.Box(field.Name)) || (field.AlsoRequires && !field.AlsoRequires(reading))) {
            check.Valid = false;
            check.FailedBox = field.Name;
            return check;
        }
    }
    return check;
}

bool PagesValid(const PageValues& values, const PageRecords& records, QString* failedBox)
{
    PageRecords judged = records;
    for (int page = 0; page <= 9; ++page) {
        if (!PageInUse(page, judged))
            continue;
        const PageCheck check = ValidatePage(page, values, judged);
        judged.MetabolismParams.HasDrugC = check.HasDrugC;
        if (!check.Valid) {
            if (failedBox != nullptr)
                *failedBox = check.FailedBox;
            return false;
        }
    }
    return true;
}
