// The browser of skin permeation parameters of drugs, with Input into page 3.
#pragma once

#include "refbrowser.h"

// @brief "Skin Permeation Data": Input writes Dsc (and Dvs, Ksc/vs where given) for the
// skin model of the case, and Cs in mcg/mL where given.
class frmSPMDT : public EntryBrowser<SkinPermeationEntry> {
    Q_OBJECT
public:
    explicit frmSPMDT(QWidget* parent);

protected:
    QStringList EntryTexts(int position) const override;
    bool InputEntry(int position) override;
};
