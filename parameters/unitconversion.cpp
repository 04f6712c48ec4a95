/*
 * Parameter boxes are converted here when a unit list changes. BuildGroups walks the page field
 * map once and gathers box fields by unit list in field order, and UnitListGroups keeps that
 * result after its first call. ChangeUnitOfGroup converts every box of a group on a copy of the
 * records and moves the copy in only when all boxes succeed, so a failure leaves the records
 * untouched. PutAidValues applies an aid's unit changes and then its values on one more copy,
 * leaving the aid's own boxes out of the conversion.
 */
#include "unitconversion.h"

#include "captions.h"
#include "numberformat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The caption of unit `index` of `kind`, for a message.
QString UnitCaption(UnitKind kind, int index)
{
    // The tables are indexed by int(kind), so this order must match UnitKind's. An index outside
    // the table gives an empty caption.
    const CaptionTable* tables[] = {&LengthUnitName, &ConcUnitName,   &VolumeUnitName,
                                    &RateUnitName,   &AmountUnitName, &TimeUnitName};
    const int k = int(kind);
    if (k < 0 || k >= int(std::size(tables)))
        return QString();
    return (*tables[k])[index];
}

std::vector<UnitListGroup> BuildGroups()
{
    std::vector<UnitListGroup> groups;
    for (const PageField& field : PageFields()) {
        if (field.Control != FieldControl::Box || field.UnitList.isEmpty())
            continue;
        // The group's kind comes from the first box that names the list, and later boxes are only
        // appended to it.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&field](const UnitListGroup& g) { return g.List == field.UnitList; });
        // Inserting at the end keeps the groups in the order their lists first appear.
        if (group == groups.end())
            group = groups.insert(groups.end(), UnitListGroup{field.UnitList, field.Unit, {}});
        group->Boxes.push_back(&field);
    }
    return groups;
}

}  // namespace

DisplayForm ConvertedForm(UnitKind kind)
{
    switch (kind) {
    case UnitKind::Concentration:
    case UnitKind::Volume:
    case UnitKind::RateConstant:
        return DisplayForm::Exponent;
    default:
        return DisplayForm::General;
    }
}

std::optional<BoxEntry> ConvertBoxEntry(const BoxEntry& entry, UnitKind kind, int from, int to, QChar decimalSeparator)
{
    const std::optional<double> value = ReadBoxEntry(entry, decimalSeparator);
    if (!value)
        return std::nullopt;
    const double converted = ConvertUnit(kind, from, to, *value);
    if (!std::isfinite(converted))
        return std::nullopt;
    const QString text = ConvertedForm(kind) == DisplayForm::General
                             ? FormatGeneralDouble(converted, decimalSeparator)
                             : FormatLocaleDouble(converted, kFmtExponent, decimalSeparator);
    BoxEntry result{text, converted, text};
    // The 0 of a field not in use, still as shown, stays that 0 in any unit.
    result.ShownUnused = entry.ShownUnused && entry.Text == entry.ShownText;
    return result;
}

const std::vector<UnitListGroup>& UnitListGroups()
{
    // The groups are built on the first call, and every later call returns the same vector.
    static const std::vector<UnitListGroup> groups = BuildGroups();
    return groups;
}

const UnitListGroup* FindUnitListGroup(const QString& list)
{
    for (const UnitListGroup& group : UnitListGroups()) {
        if (group.List == list)
            return &group;
    }
    return nullptr;
}

UnitChange ChangeUnitOfGroup(const UnitListGroup& group, int to, const PageValues& values, PageRecords& records,
                             const QStringList& replaced)
{
    UnitChange change;
    if (group.Boxes.empty())
        return change;
    PageRecords scratch = records;
    // The unit is read through the first box only and is written back through the same box after
    // the loop.
    const int from = group.Boxes.front()->UnitIndex(scratch);
    for (const PageField* box : group.Boxes) {
        // A replaced box is neither converted nor listed in the change.
        if (replaced.contains(box->Name))
            continue;
        const BoxEntry entry = values.Boxes.value(box->Name);
        const std::optional<BoxEntry> converted = ConvertBoxEntry(entry, group.Kind, from, to, values.DecimalSeparator);
        if (!converted) {
            change.Ok = false;
            change.FailedBox = box->Name;
            change.Message = ReadBoxEntry(entry, values.DecimalSeparator)
                                 ? QStringLiteral("\"%1\" is too large for the unit %2.")
                                       .arg(entry.Text, UnitCaption(group.Kind, to))
                                 : UnreadableBoxMessage(entry.Text, values.DecimalSeparator);
            // Clearing the list means a failure reports no partial conversions.
            change.Boxes.clear();
            return change;
        }
        // The record takes the exact converted value rather than the rounded text.
        box->Number(scratch) = *converted->ShownValue;
        change.Boxes.emplace_back(box->Name, *converted);
    }
    group.Boxes.front()->UnitIndex(scratch) = qint16(to);
    records = std::move(scratch);
    return change;
}

UnitChange PutAidValues(const AidValues& aid, const PageValues& values, PageRecords& records)
{
    QStringList written;
    for (const auto& [box, value] : aid.Boxes)
        written.append(box);
    PageRecords scratch = records;
    UnitChange change;
    for (const auto& [list, to] : aid.Units) {
        const UnitListGroup* group = FindUnitListGroup(list);
        if (group == nullptr)
            continue;
        // Each group converts within the same scratch copy, and any failure returns before
        // `records` is touched.
        UnitChange converted = ChangeUnitOfGroup(*group, to, values, scratch, written);
        if (!converted.Ok)
            return converted;
        for (auto& box : converted.Boxes)
            change.Boxes.push_back(std::move(box));
    }
    for (const auto& [box, value] : aid.Boxes) {
        const PageField* field = FindPageField(box);
        // Unknown names and fields without a number accessor are skipped without a message.
        if (field == nullptr || !field->Number)
            continue;
        field->Number(scratch) = value;
        // Values are written after the unit changes, so each one lands in the unit its list now
        // shows.
        const QString text = FormatLocaleDouble(value, kFmtExponent, values.DecimalSeparator);
        change.Boxes.emplace_back(box, BoxEntry{text, value, text});
    }
    records = std::move(scratch);
    return change;
}
