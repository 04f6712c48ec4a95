#pragma once
// The application schedule grid without a window: the key-by-key editing of a cell (shared by
// the grids of the parameter aids), the row a new dose takes, the lengthening of the
// calculation length and the re-expression of the times in another unit.

#include "pagefields.h"

#include <optional>
#include <vector>

/// Schedule grid columns: dose number, duration, applying time, removal time, size [cm2].
inline constexpr int kScheduleDurationColumn = 1;
inline constexpr int kScheduleApplyColumn = 2;
inline constexpr int kScheduleRemoveColumn = 3;
inline constexpr int kScheduleSizeColumn = 4;

/// What a typed key did to a cell.
enum class CellKeyEffect {
    None,     // the key means nothing to a cell (no printable character)
    Refused,  // the key would not leave a number the cell can hold; the cell is unchanged
    Changed,  // a character was appended or the last one removed
};

/// Applies key `key` typed into a grid cell holding `text`, a number not below 0. `keyCount`
/// counts the keys taken since the cell was entered: the first replaces the text, later ones
/// append. A printable key is judged by TypeNumberKey (either decimal mark stands for
/// `decimalSeparator`); a refused key changes nothing, is not counted and leaves its reason
/// in `refusal`. Backspace (U+0008) removes the last character and is not counted.
CellKeyEffect TypeIntoCell(QString& text, qint16& keyCount, QChar key, QChar decimalSeparator,
                           QString* refusal = nullptr);

/// The duration text of a dose applied at `apply` and removed at `remove` (a cell that holds
/// no number counts as 0), in the general text form.
QString ScheduleDurationText(const BoxEntry& apply, const BoxEntry& remove, QChar decimalSeparator);

/// @brief The row that a new last dose takes.
struct DerivedDose {
    std::vector<BoxEntry> Cells;  // columns 0..4
    double Duration = 0;          // in the schedule's time unit
};
/// Row of dose `dose` (1-based) from the row of the dose before it: the same duration, applied
/// when that dose is removed, and the same size.
DerivedDose DeriveNextDose(const std::vector<BoxEntry>& previous, int dose, QChar decimalSeparator);

/// The calculation length (hours) that reaches the last removal time `lastRemoval` (in time
/// unit `timeUnit`, 0 h or 1 min) plus `extra` (same unit), or empty when `calcLength`
/// already reaches the removal time.
std::optional<double> LengthenedCalcLength(double calcLength, double lastRemoval, double extra, int timeUnit);

/// @brief The schedule re-expressed in another time unit, or the cell that stopped it.
struct ScheduleInUnit {
    bool Ok = true;
    std::vector<std::vector<BoxEntry>> Rows;  // the grid rows with times in the new unit
    std::vector<double> ApplyTime;            // per dose, in the new unit
    std::vector<double> RemoveTime;
    int Row = -1;  // grid row and column of a cell that failed
    int Column = -1;
    QString Message;
};
/// Re-expresses the applying and removal times and durations of `doses` rows from time unit
/// `from` to `to`; numbers and sizes stay. A cell that is not a number, or a time that does not
/// fit a double in the new unit, stops it with nothing changed.
ScheduleInUnit ReexpressSchedule(const std::vector<std::vector<BoxEntry>>& rows, int doses, int from, int to,
                                 QChar decimalSeparator);
