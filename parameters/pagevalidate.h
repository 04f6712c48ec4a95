#pragma once
// Validation of the parameter pages: each page's boxes against the rules of the field map,
// and what a failing box wants, for the user.

#include "pagefields.h"

#include <functional>
#include <vector>

/// @brief A box that fails its test, and what it wants.
struct BoxFault {
    QString Box;
    int Page = 0;
    BoxRule Rule = BoxRule::None;    // the box's own rule, when that failed
    Relation Also = Relation::None;  // else the relation to another box that failed
    QString Other;                   // that other box
    QString OtherAs;                 // how the wanted line names it, "%1" its caption; empty: its caption
    // The bound the other box sets (BoxRelation::ShowsBound), told also when the box's own rule
    // failed; None: no bound told.
    Relation Within = Relation::None;
    QString Bound;  // the other box's value as typed, in its unit (DepthAsTyped); empty: not readable
};

/// @brief Outcome of checking one page.
struct PageCheck {
    bool Valid = true;
    QString FailedBox;             // the first box that failed, empty when valid
    qint16 HasDrugC = 0;           // drug C as the page leaves it (derived by page 6, else unchanged)
    std::vector<BoxFault> Faults;  // every box that failed, in the order of the field map
};

/// Length unit `unit` as a text names it: "mm" for unit 1.
QString LengthUnitText(int unit);

/// Depth box `box` as the user typed it: its value in the fewest digits that read back to it
/// (FormatShortestDouble), then the unit it is shown in ("0.35 mm"; "cm" for the boxes that hold
/// cm only). Empty when the box cannot be read.
QString DepthAsTyped(const QString& box, const PageReading& reading, QChar decimalSeparator);

/// Checks page `page` (0..9; other pages are valid) box by box in the order of the field map.
/// A box whose text is not a number fails every test. Page 6 derives drug C from its kinetics
/// boxes (0 when metabolism is off or a kinetics box fails); the other pages read it from
/// `records`.
PageCheck ValidatePage(int page, const PageValues& values, const PageRecords& records);

/// Every failing box of every page the model uses, page by page; page 7 is judged with the
/// drug C that page 6 derives. Empty when the pages are valid.
std::vector<BoxFault> PagesFaults(const PageValues& values, const PageRecords& records);

/// True when every page the model uses is valid (PagesFaults is empty). `failedBox`, when
/// given, receives the first box that failed.
bool PagesValid(const PageValues& values, const PageRecords& records, QString* failedBox = nullptr);

/// What `fault` wants, for the user: the box's caption and its condition ("Thickness of
/// Matrix > 0", "V2 > 0 for k12", "Distance from Skin Surface to Maximum Activity Layer [cm] ≤
/// Thickness of Whole Skin = 0.35 mm"). `caption` names a box by its control name.
QString WantedText(const BoxFault& fault, const std::function<QString(const QString&)>& caption);

/// The values box `box` takes, for a refusal of a text that is no number: "> 0 and ≤ Thickness
/// of Whole Skin = 0.35 mm" for a box whose relation shows its bound (BoxRelation::ShowsBound),
/// read from `values` and `records`; empty for any other box.
QString WantedRange(const QString& box, const PageValues& values, const PageRecords& records,
                    const std::function<QString(const QString&)>& caption);
