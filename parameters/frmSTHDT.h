// The browser of skin thicknesses of species (view only).
#pragma once

#include "refbrowser.h"

// @brief "Skin Thickness Data": the thicknesses of stratum corneum, epidermis and whole skin.
class frmSTHDT : public EntryBrowser<SkinThicknessEntry> {
    Q_OBJECT
public:
    explicit frmSTHDT(QWidget* parent);

protected:
    QStringList EntryTexts(int position) const override;
};
