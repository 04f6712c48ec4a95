/*
 * Moves values between the page records and what the parameter pages show. ShowPageValues walks
 * the field map and turns each box, list, option, text and the schedule into page values.
 * StorePageValues reads them back into a copy of the records: it zeroes the fields that can be out
 * of use, reads the fields stored under the choices, derives drug C, restores kept values and
 * clamps list indices, then commits the copy only if every read succeeded. After a choice change,
 * FillFieldsTakenIntoUse seeds the fields that just came into use from the defaults, keeping a
 * unit that another box in use still needs.
 */
#include "pagestore.h"

#include "captions.h"
#include "defaults.h"
#include "numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Grid columns are 0 dose number, 1 duration, 2 applying time, 3 removal time and 4 size; only
// columns 2 to 4 are read back.
constexpr int kScheduleColumns = 5;

// The General form uses the general format; every other form uses the exponent format.
QString NumberText(double value, DisplayForm form, QChar separator)
{
    return form == DisplayForm::General ? FormatGeneralDouble(value, separator)
                                        : FormatLocaleDouble(value, kFmtExponent, separator);
}

// The entry carries the exact value beside its text, and the text a second time. HoldsNoValue
// compares the two texts to tell whether the box was edited.
BoxEntry Shown(double value, const QString& text) { return BoxEntry{text, value, text}; }

// A missing array entry reads as 0, so a dose count longer than the stored arrays still gives full
// rows.
double ElementOr0(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }

std::vector<std::vector<BoxEntry>> ScheduleRows(const ScheduleRecord& schedule, QChar separator)
{
    std::vector<std::vector<BoxEntry>> rows;
    // Always at least one row, even for a dose count of 0 or less.
    const int doses = std::max<int>(1, schedule.DoseCount);
    for (int i = 0; i < doses; ++i) {
        const std::size_t k = std::size_t(i);
        const double apply = ElementOr0(schedule.ApplyTime, k);
        const double remove = ElementOr0(schedule.RemoveTime, k);
        const double size = ElementOr0(schedule.Size, k);
        // With apply 2 and remove 8 the duration cell shows 6. The dose number and duration cells
        // carry no value and are only shown.
        rows.push_back(
            {BoxEntry{QString::number(i + 1), {}, {}}, BoxEntry{FormatGeneralDouble(remove - apply, separator), {}, {}},
             Shown(apply, FormatGeneralDouble(apply, separator)), Shown(remove, FormatGeneralDouble(remove, separator)),
             Shown(size, FormatGeneralDouble(size, separator))});
    }
    return rows;
}

// Every column other than 2 and 3 is named as the size.
QString CellName(int column)
{
    switch (column) {
    case 2:
        return QStringLiteral("Applying Time");
    case 3:
        return QStringLiteral("Removal Time");
    default:
        return QStringLiteral("Size");
    }
}

StoreResult BoxFailure(const QString& name, const QString& text, QChar decimalSeparator)
{
    StoreResult failed;
    failed.Ok = false;
    failed.Control = name;
    failed.Message = UnreadableBoxMessage(text, decimalSeparator);
    return failed;
}

// Reads the schedule grid: one row per dose, the old arrays discarded.
StoreResult StoreSchedule(const PageValues& values, ScheduleRecord& schedule)
{
    const std::size_t doses = std::size_t(schedule.DoseCount);
    std::vector<double>* arrays[] = {&schedule.ApplyTime, &schedule.RemoveTime, &schedule.Size};
    std::vector<double> read[3];
    // Exactly DoseCount rows are read, and grid rows past it are ignored. A row or cell missing
    // from the grid is read as an empty entry.
    for (std::size_t i = 0; i < doses; ++i) {
        for (int column = 2; column < kScheduleColumns; ++column) {
            BoxEntry cell;
            if (i < values.ScheduleRows.size() && values.ScheduleRows[i].size() > std::size_t(column))
                cell = values.ScheduleRows[i][std::size_t(column)];
            const std::optional<double> value = ReadBoxEntry(cell, values.DecimalSeparator);
            if (!value) {
                StoreResult failed;
                failed.Ok = false;
                failed.Control = QStringLiteral("msg0P");
                // Row is the 1-based dose number and Column the grid column, so the window can
                // point at the cell.
                failed.Row = int(i) + 1;
                failed.Column = column;
                failed.Message = UnreadableScheduleCellMessage(int(i) + 1, column, cell.Text, values.DecimalSeparator);
                return failed;
            }
            read[column - 2].push_back(*value);
        }
    }
    // The arrays are replaced only after every cell was read, so a failing cell leaves the
    // schedule as it was.
    for (int k = 0; k < 3; ++k)
        *arrays[k] = std::move(read[k]);
    return {};
}

}  // namespace

// At most one of number, index or text is copied, in that precedence; the unit index is copied as
// well.
void CopyField(const PageField& field, PageRecords& from, PageRecords& to)
{
    if (field.Number)
        field.Number(to) = field.Number(from);
    else if (field.Index)
        field.Index(to) = field.Index(from);
    else if (field.Text)
        field.Text(to) = field.Text(from);
    if (field.UnitIndex)
        field.UnitIndex(to) = field.UnitIndex(from);
}

// The unit index is left as it is.
void ZeroField(const PageField& field, PageRecords& records)
{
    if (field.Number)
        field.Number(records) = 0;
    else if (field.Index)
        field.Index(records) = 0;
    else if (field.Text)
        field.Text(records).clear();
}

QString UnreadableScheduleCellMessage(int dose, int column, const QString& text, QChar decimalSeparator)
{
    return QStringLiteral("Dose %1, %2: %3 is not a number.").arg(dose).arg(CellName(column), QuotedExcerpt(text))
           + DecimalSignNote(text, decimalSeparator);
}

QString BuildScheduleHeader(const QString& unitText)
{
    return QStringLiteral(">Dose No.|>Duration of Application ") + unitText + QStringLiteral("|>Applying Time ")
           + unitText + QStringLiteral("|>Removal Time ") + unitText + QStringLiteral("|>Size [cm2]");
}

// Takes the records by value because the field accessors return assignable references and need
// records that are not const.
PageValues ShowPageValues(PageRecords records, QChar decimalSeparator)
{
    PageValues values;
    values.DecimalSeparator = decimalSeparator;
    for (const PageField& field : PageFields()) {
        switch (field.Control) {
        case FieldControl::Box: {
            const double value = field.Number(records);
            BoxEntry entry = Shown(value, NumberText(value, field.Form, decimalSeparator));
            // Marks a 0 shown for a field the store does not read now. HoldsNoValue later
            // recognises such a box while its text is unchanged.
            entry.ShownUnused = field.ZeroFirst && value == 0 && field.StoredWhen && !field.StoredWhen(records);
            values.Boxes.insert(field.Name, entry);
            if (!field.UnitList.isEmpty())
                values.Choices.insert(field.UnitList, field.UnitIndex(records));
            break;
        }
        case FieldControl::OptionGroup:
        case FieldControl::ChoiceList:
        case FieldControl::Check:
            values.Choices.insert(field.Name, field.Index(records));
            break;
        case FieldControl::DoseCount: {
            // Shows the same minimum of one dose as the grid.
            const int doses = std::max<int>(1, field.Index(records));
            values.Boxes.insert(field.Name, Shown(doses, QString::number(doses)));
            break;
        }
        case FieldControl::Schedule:
            values.ScheduleRows = ScheduleRows(records.Schedule, decimalSeparator);
            break;
        case FieldControl::FreeText:
            values.Texts.insert(field.Name, field.Text(records));
            break;
        // This step only derives a value during the store and has no control to show.
        case FieldControl::DrugCStep:
            break;
        }
    }
    return values;
}

StoreResult StorePageValues(const PageValues& values, PageRecords& records)
{
    // Works on a copy, so every early failure return leaves `records` untouched.
    PageRecords scratch = records;
    for (const PageField& field : PageFields()) {
        // Zeroes all such fields first, so any field not stored below stays 0, unless the
        // kept-value pass restores it.
        if (field.ZeroFirst)
            ZeroField(field, scratch);
    }
    for (const PageField& field : PageFields()) {
        // Runs in field-map order, so it sees the boxes stored before it. It ignores StoredWhen
        // and acts only while Metabolism is 1.
        if (field.Control == FieldControl::DrugCStep) {
            MetabolismParamsRecord& m = scratch.MetabolismParams;
            if (scratch.ModelChoice.Metabolism != 1)
                continue;
            m.HasDrugC = DeriveHasDrugC(m.Kinetics, m.VmaxBC, m.KmBC, m.RateBC, m.HasDrugC);
            // Without a second step its Michaelis-Menten constants mean nothing.
            if (m.Kinetics == 0 && m.HasDrugC == 0)
                m.VmaxBC = m.KmBC = 0;
            continue;
        }
        // StoredWhen is judged on the copy, so an option stored earlier in this pass already
        // decides the later fields; the order of the field map matters.
        if (!field.StoredWhen || !field.StoredWhen(scratch))
            continue;
        switch (field.Control) {
        case FieldControl::Box: {
            const std::optional<double> value = values.Box(field.Name);
            if (!value)
                return BoxFailure(field.Name, values.Boxes.value(field.Name).Text, values.DecimalSeparator);
            field.Number(scratch) = *value;
            // A negative choice means no selection and keeps the stored unit.
            if (!field.UnitList.isEmpty() && values.Choice(field.UnitList) >= 0)
                field.UnitIndex(scratch) = qint16(values.Choice(field.UnitList));
            break;
        }
        case FieldControl::OptionGroup:
        case FieldControl::ChoiceList:
            if (values.Choice(field.Name) >= 0)
                field.Index(scratch) = qint16(values.Choice(field.Name));
            break;
        case FieldControl::Check:
            if (values.Choice(field.Name) >= 0)
                field.Index(scratch) = values.Choice(field.Name) != 0 ? 1 : 0;
            break;
        case FieldControl::DoseCount: {
            const std::optional<double> value = values.Box(field.Name);
            const double doses = value ? std::floor(*value) : 0;
            // "3.7" floors to 3 and is stored. "0.5" floors to 0 and fails, as does unreadable
            // text. Written as a negation so that NaN fails too.
            if (!(doses >= 1 && doses <= std::numeric_limits<qint16>::max()))
                return BoxFailure(field.Name, values.Boxes.value(field.Name).Text, values.DecimalSeparator);
            field.Index(scratch) = qint16(doses);
            break;
        }
        case FieldControl::Schedule:
            if (StoreResult schedule = StoreSchedule(values, scratch.Schedule); !schedule.Ok)
                return schedule;
            break;
        case FieldControl::FreeText:
            // A text missing from the values is stored as an empty string.
            field.Text(scratch) = values.Texts.value(field.Name);
            break;
        case FieldControl::DrugCStep:
            break;
        }
    }
    // A value hidden by a model choice stays as the case held it.
    for (const PageField& field : PageFields()) {
        // Restores the value held before the store when KeptWhen holds and the field was not read;
        // this undoes the zeroing above.
        if (field.KeptWhen && field.KeptWhen(scratch) && !(field.StoredWhen && field.StoredWhen(scratch)))
            CopyField(field, records, scratch);
    }
    // A list entry the case no longer offers (drug C after the step B -> C was removed) is
    // never stored: the nearest entry it offers is.
    for (const PageField& field : PageFields()) {
        if (field.Control != FieldControl::ChoiceList || !field.Items || !field.StoredWhen
            || !field.StoredWhen(scratch))
            continue;
        // With three entries a stored index of 4 becomes 2; an empty list leaves the index as it
        // is.
        const qint16 entries = qint16(field.Items(scratch).size());
        qint16& index = field.Index(scratch);
        if (entries > 0 && index >= entries)
            index = qint16(entries - 1);
    }
    // The records change only here, after every read succeeded.
    records = std::move(scratch);
    return {};
}

const PageRecords& DefaultPageRecords()
{
    // Runs once: the defaults come from a fresh model state set up with a default printer page.
    static const PageRecords defaults = [] {
        ModelState state;
        SetModelDefaults(state, PrinterPage{});
        return PageRecordsOf(state);
    }();
    return defaults;
}

namespace {

// True when `field` holds what the store leaves in a field not in use: 0 or an empty text;
// on the pages in view, a box that shows that 0 still as it was shown.
bool HoldsNoValue(const PageField& field, PageRecords& records, const PageValues* shown)
{
    // With the pages in view, a box is judged by what it shows and not by the record.
    if (shown != nullptr && field.Control == FieldControl::Box) {
        const BoxEntry entry = shown->Boxes.value(field.Name);
        // A text that differs from the one shown means the user typed into the box, and the box
        // keeps its value.
        return entry.ShownUnused && entry.Text == entry.ShownText;
    }
    if (field.Number)
        return field.Number(records) == 0;
    if (field.Index)
        return field.Index(records) == 0;
    // A field with no accessor never counts as holding no value.
    return field.Text && field.Text(records).isEmpty();
}

}  // namespace

FieldsTakenIntoUse FillFieldsTakenIntoUse(const PageRecords& before, PageRecords& records, const PageRecords& defaults,
                                          const PageValues* shown)
{
    std::vector<const PageField*> taken;
    for (const PageField& field : PageFields()) {
        // Taken into use: zeroed while out of use, unused in `before`, used now and still empty.
        if (field.ZeroFirst && field.StoredWhen && !field.StoredWhen(before) && field.StoredWhen(records)
            && HoldsNoValue(field, records, shown))
            taken.push_back(&field);
    }
    // A unit list that governs a box in use keeping its value keeps its unit: changing it would
    // change what that value means.
    const auto unitHeld = [&](const QString& list) {
        // The unit is held if another box in use shares the list and is not itself being filled.
        return std::any_of(PageFields().begin(), PageFields().end(), [&](const PageField& other) {
            return other.Control == FieldControl::Box && other.UnitList == list && other.StoredWhen
                   && other.StoredWhen(records) && std::find(taken.begin(), taken.end(), &other) == taken.end();
        });
    };
    // Without pages in view, the texts use a period as decimal separator.
    const QChar separator = shown != nullptr ? shown->DecimalSeparator : QLatin1Char('.');
    // A mutable copy, because the field accessors need records that are not const.
    PageRecords fresh = defaults;
    FieldsTakenIntoUse result;
    for (const PageField* field : taken) {
        if (field->Number) {
            double value = field->Number(fresh);
            if (field->UnitIndex && field->UnitIndex(records) != field->UnitIndex(fresh)) {
                if (unitHeld(field->UnitList)) {
                    // If the default value is in unit 0 while the list holds unit 1 for another
                    // box, the value is converted from unit 0 to unit 1.
                    value = ConvertUnit(field->Unit, field->UnitIndex(fresh), field->UnitIndex(records), value);
                } else {
                    // Nothing else needs the current unit, so the list goes back to the default
                    // unit and is reported so the page can follow.
                    field->UnitIndex(records) = field->UnitIndex(fresh);
                    result.Units.emplace_back(field->UnitList, field->UnitIndex(fresh));
                }
            }
            field->Number(records) = value;
            // Each filled box is reported with its new text and exact value for the window to
            // show.
            result.Boxes.emplace_back(field->Name, Shown(value, NumberText(value, field->Form, separator)));
        } else if (field->Index) {
            field->Index(records) = field->Index(fresh);
        } else if (field->Text) {
            field->Text(records) = field->Text(fresh);
        }
    }
    return result;
}
