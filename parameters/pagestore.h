#pragma once
// Showing the model state on the parameter pages and storing the pages into it, as two plain
// functions over the page values; the window writes and reads its controls through them.

#include "pagefields.h"

#include <utility>
#include <vector>

/// The grid header of the application schedule: dose number, duration, applying and removal
/// times in `unitText` ("[h]" or "[min]") and size, as a column format string.
QString BuildScheduleHeader(const QString& unitText);

/// The message for schedule cell `column` (2 applying, 3 removal time, 4 size) of dose `dose`
/// (1-based) whose text `text` is not a number with `decimalSeparator` (DecimalSignNote).
QString UnreadableScheduleCellMessage(int dose, int column, const QString& text, QChar decimalSeparator);

/// What the pages show for `records`: every box of every page in its display form with
/// `decimalSeparator`, every list and option at its stored index, the schedule grid with one
/// row per dose (times and sizes past the stored arrays show 0), at least one dose.
PageValues ShowPageValues(PageRecords records, QChar decimalSeparator);

/// @brief Outcome of a store: ok, or the control (and grid cell) whose text is not a number.
struct StoreResult {
    bool Ok = true;
    QString Control;  // box, label or grid name
    int Row = -1;     // grid row of a schedule cell
    int Column = -1;
    QString Message;  // says what could not be read
};

/// Stores `values` into `records` by the field map: the fields of every part of the model that
/// is not in use become 0 first, the controls in use are read, and drug C is derived from the
/// kinetics boxes. A list or option group without a selection keeps the stored index. When a
/// value cannot be read nothing is changed and the result names the control.
StoreResult StorePageValues(const PageValues& values, PageRecords& records);

/// Empties `field` of `records` as the store does while its part of the model is not in use: a
/// number or an index becomes 0, a text empty.
void ZeroField(const PageField& field, PageRecords& records);

/// Field `field` of `to`, with its unit, takes its value in `from`.
void CopyField(const PageField& field, PageRecords& from, PageRecords& to);

/// The page records of a new case: every parameter at its default.
const PageRecords& DefaultPageRecords();

/// @brief What the pages show of the fields a choice took into use: each box with its new
/// text and exact value, and each unit list whose unit changed with it.
struct FieldsTakenIntoUse {
    std::vector<std::pair<QString, BoxEntry>> Boxes;
    std::vector<std::pair<QString, int>> Units;
};

/// A field the store empties while its part of the model is not in use holds 0 there, which
/// stands for no value. Each such field that `records` use and `before` did not, and that still
/// holds that 0 (or an empty text), takes its value from `defaults`: a part taken into use
/// starts from valid values. With `shown`, the pages in view, a box holds that 0 only while it
/// shows it as it was shown for a field not in use: a box the user typed into, or one shown in
/// use, keeps what it holds. The value comes in the default unit, unless the unit list beside
/// the box also governs a box in use that keeps its value: then in the unit the list holds.
/// Every other field keeps what it holds.
FieldsTakenIntoUse FillFieldsTakenIntoUse(const PageRecords& before, PageRecords& records, const PageRecords& defaults,
                                          const PageValues* shown = nullptr);
