#pragma once
// Validation of the parameter pages: each page's boxes against the rules of the field map.

#include "pagefields.h"

/// @brief Outcome of checking one page.
struct PageCheck {
    bool Valid = true;
    QString FailedBox;     // the first box that failed, empty when valid
    qint16 HasDrugC = 0;   // drug C as the page leaves it (derived by page 6, else unchanged)
};

/// Checks page `page` (0..9; other pages are valid) box by box in the order of the field map
/// and stops at the first box that fails. A box whose text is not a number fails every test.
/// Page 6 derives drug C from its kinetics boxes (0 when metabolism is off or a kinetics box
/// fails); the other pages read it from `records`.
PageCheck ValidatePage(int page, const PageValues& values, const PageRecords& records);

/// True when every page the model uses is valid; page 7 is judged with the drug C that page 6
/// derives. `failedBox`, when given, receives the first box that failed.
bool PagesValid(const PageValues& values, const PageRecords& records, QString* failedBox = nullptr);
