/*
 * Schedule grid cells are edited and derived here without a window. TypeIntoCell applies one key
 * to a cell's text, and keyCount decides whether the key replaces the text or appends to it.
 * ScheduleDurationText and DeriveNextDose read cells as numbers, where a cell that holds no number
 * counts as 0. ReexpressSchedule converts the applying and removal times of each dose row into
 * another time unit and rebuilds each duration from them, stopping at the first cell that fails.
 * LengthenedCalcLength returns hours only when the calculation length falls short of the last
 * removal.
 */
#include "schedulegrid.h"

#include "numberformat.h"
#include "pagestore.h"

#include <cmath>
#include <limits>

namespace {

// TypeIntoCell checks for this code before its printable test, because backspace is not a
// printable character.
constexpr QChar kBackspace(8);

// The cell's text and shown text are both the general form of `value`, and the exact value is kept
// beside them.
BoxEntry Shown(double value, QChar separator)
{
    const QString text = FormatGeneralDouble(value, separator);
    return BoxEntry{text, value, text};
}

// The number a cell holds, 0 when it is empty or holds no number (one still being typed).
double CellNumber(const BoxEntry& cell, QChar separator) { return ReadBoxEntry(cell, separator).value_or(0); }

// A row or column past the grid gives an empty cell instead of indexing out of range.
BoxEntry CellOf(const std::vector<std::vector<BoxEntry>>& rows, std::size_t row, int column)
{
    if (row < rows.size() && std::size_t(column) < rows[row].size())
        return rows[row][std::size_t(column)];
    return {};
}

}  // namespace

CellKeyEffect TypeIntoCell(QString& text, qint16& keyCount, QChar key, QChar decimalSeparator, QString* refusal)
{
    if (key == kBackspace) {
        if (text.isEmpty())
            return CellKeyEffect::None;
        text.chop(1);
        return CellKeyEffect::Changed;
    }
    if (!key.isPrint())
        return CellKeyEffect::None;
    // On the first key since the cell was entered, the key is judged against empty text, so an
    // accepted key replaces the cell. For example, keyCount 0 with text "12" and key '5' gives
    // "5", while keyCount 1 gives "125".
    const QString typedOn = keyCount == 0 ? QString() : text;
    const TypedNumberKey verdict =
        TypeNumberKey(typedOn, typedOn.size(), key, decimalSeparator, NumberEntry::NonNegative);
    // A null Char is TypeNumberKey's refusal, and both text and keyCount stay as they were.
    if (verdict.Char.isNull()) {
        if (refusal != nullptr)
            *refusal = verdict.Refusal;
        return CellKeyEffect::Refused;
    }
    // The count stops at the 16-bit maximum instead of wrapping, so it never returns to 0 and
    // later keys keep appending.
    if (keyCount < std::numeric_limits<qint16>::max())
        ++keyCount;
    // The appended character is the one TypeNumberKey gives back, not `key` itself.
    text = typedOn + verdict.Char;
    return CellKeyEffect::Changed;
}

QString ScheduleDurationText(const BoxEntry& apply, const BoxEntry& remove, QChar decimalSeparator)
{
    return FormatGeneralDouble(CellNumber(remove, decimalSeparator) - CellNumber(apply, decimalSeparator),
                               decimalSeparator);
}

DerivedDose DeriveNextDose(const std::vector<BoxEntry>& previous, int dose, QChar decimalSeparator)
{
    const auto cell = [&previous](int column) {
        return std::size_t(column) < previous.size() ? previous[std::size_t(column)] : BoxEntry{};
    };
    const double apply = CellNumber(cell(kScheduleApplyColumn), decimalSeparator);
    const double remove = CellNumber(cell(kScheduleRemoveColumn), decimalSeparator);
    DerivedDose derived;
    // For example, a previous row applied at 2 and removed at 5 gives a duration of 3, so the new
    // dose is applied at 5 and removed at 8, and it copies the previous size cell.
    derived.Duration = remove - apply;
    derived.Cells = {BoxEntry{QString::number(dose), {}, {}}, Shown(derived.Duration, decimalSeparator),
                     Shown(remove, decimalSeparator), Shown(remove + derived.Duration, decimalSeparator),
                     cell(kScheduleSizeColumn)};
    return derived;
}

std::optional<double> LengthenedCalcLength(double calcLength, double lastRemoval, double extra, int timeUnit)
{
    // The comparison is made in the schedule's unit and negated, so a NaN also gives empty. For
    // example, with unit 1 (min), 2 h is 120 min; a last removal at 150 with extra 30 gives 180
    // min, which is returned as 3 h.
    if (!(ConvertUnit(UnitKind::Time, 0, timeUnit, calcLength) < lastRemoval))
        return std::nullopt;
    return ConvertUnit(UnitKind::Time, timeUnit, 0, lastRemoval + extra);
}

ScheduleInUnit ReexpressSchedule(const std::vector<std::vector<BoxEntry>>& rows, int doses, int from, int to,
                                 QChar decimalSeparator)
{
    ScheduleInUnit result;
    for (int k = 0; k < doses; ++k) {
        const std::size_t r = std::size_t(k);
        std::vector<BoxEntry> row = r < rows.size() ? rows[r] : std::vector<BoxEntry>{};
        // A short or missing row is widened to reach the size column, so the column writes below
        // stay in range.
        row.resize(std::max<std::size_t>(row.size(), kScheduleSizeColumn + 1));
        double times[2] = {};
        for (const int column : {kScheduleApplyColumn, kScheduleRemoveColumn}) {
            const BoxEntry cell = CellOf(rows, r, column);
            const std::optional<double> value = ReadBoxEntry(cell, decimalSeparator);
            const double converted = value ? ConvertUnit(UnitKind::Time, from, to, *value) : 0;
            // The first unreadable or non-finite time returns a fresh result, so the caller never
            // receives partly converted rows. Row holds the 1-based dose number.
            if (!value || !std::isfinite(converted)) {
                ScheduleInUnit failed;
                failed.Ok = false;
                failed.Row = k + 1;
                failed.Column = column;
                failed.Message =
                    value ? QStringLiteral("Dose %1: \"%2\" is too large for the new unit.").arg(k + 1).arg(cell.Text)
                          : UnreadableScheduleCellMessage(k + 1, column, cell.Text, decimalSeparator);
                return failed;
            }
            // Given the apply column 2 and the removal column 3, index 0 holds the applying time
            // and index 1 the removal time.
            times[column - kScheduleApplyColumn] = converted;
            row[std::size_t(column)] = Shown(converted, decimalSeparator);
        }
        // The duration is recomputed from the converted times rather than converted from the old
        // duration cell.
        row[kScheduleDurationColumn] = Shown(times[1] - times[0], decimalSeparator);
        result.ApplyTime.push_back(times[0]);
        result.RemoveTime.push_back(times[1]);
        result.Rows.push_back(std::move(row));
    }
    return result;
}
