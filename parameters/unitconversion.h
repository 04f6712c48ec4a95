#pragma once
// Re-expressing parameter boxes when the unit beside them changes: the arithmetic on one box
// and the unit lists of the pages with the boxes each of them governs.

#include "pagefields.h"

#include <QStringList>

#include <optional>
#include <vector>

/// The form a converted value of `kind` is written in: length, mass and time in the general
/// text form, concentration, volume and rate constants in "0.00000E+00".
DisplayForm ConvertedForm(UnitKind kind);

/// Box `entry` re-expressed from unit `from` to unit `to` of `kind`: the exact converted value
/// with its text in the kind's form and `decimalSeparator`. An empty box converts as 0. Empty:
/// the text is not a number (ReadBoxEntry), or the value does not fit a double in the new unit.
std::optional<BoxEntry> ConvertBoxEntry(const BoxEntry& entry, UnitKind kind, int from, int to, QChar decimalSeparator);

/// @brief A unit list of the pages and the boxes it re-expresses, in the order they convert.
struct UnitListGroup {
    QString List;
    UnitKind Kind = UnitKind::None;
    std::vector<const PageField*> Boxes;
};

/// Every unit list of the pages with its boxes, taken from the field map. The schedule's time
/// unit, which re-expresses a grid, is not among them.
const std::vector<UnitListGroup>& UnitListGroups();
/// The group of unit list `list`, or null.
const UnitListGroup* FindUnitListGroup(const QString& list);

/// @brief The outcome of a unit change: the new texts of the boxes, or the box that could not
/// be converted.
struct UnitChange {
    bool Ok = true;
    std::vector<std::pair<QString, BoxEntry>> Boxes;  // box name and what it now shows
    QString FailedBox;
    QString Message;
};

/// Re-expresses every box of `group` in unit `to`, each from the unit its record holds. The
/// record then holds every converted value with unit `to`, so value and unit always belong
/// together. Boxes named in `replaced` are left out: their caller gives them new values in
/// unit `to`. When one box cannot be converted, nothing changes and the result names it.
UnitChange ChangeUnitOfGroup(const UnitListGroup& group, int to, const PageValues& values, PageRecords& records,
                             const QStringList& replaced = {});

/// @brief Values an aid hands to the pages: the unit each list is to show, and the value each
/// box is to hold in the unit its list then shows.
struct AidValues {
    std::vector<std::pair<QString, int>> Units;     // unit list, unit index
    std::vector<std::pair<QString, double>> Boxes;  // box, value
};

/// Puts the values of an aid into `records` together with their units: every unit list of
/// `aid` takes its unit, every box of `aid` its value ("0.00000E+00" on the page, the exact
/// value in the record), and every other box of a list whose unit changes is re-expressed in
/// the new unit. When such a box cannot be converted, nothing changes and the result names it.
UnitChange PutAidValues(const AidValues& aid, const PageValues& values, PageRecords& records);
