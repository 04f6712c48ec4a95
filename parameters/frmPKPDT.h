// The browser of pharmacokinetic parameters of drugs, with Input into page 4.
#pragma once

#include "refbrowser.h"

// @brief "Pharmacokinetic Data": Input writes V1..V3 in L and K10..K31 in 1/min.
class frmPKPDT : public EntryBrowser<PkDataEntry> {
    Q_OBJECT
public:
    explicit frmPKPDT(QWidget* parent);

protected:
    QStringList EntryTexts(int position) const override;
    bool InputEntry(int position) override;
};
