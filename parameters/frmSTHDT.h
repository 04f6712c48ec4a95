// The browser of skin thicknesses of species (view only).
#pragma once

#include "refbrowser.h"
#include "refdata.h"

// @brief "Skin Thickness Data": the thicknesses of stratum corneum, epidermis and whole skin.
class frmSTHDT : public RefBrowser {
    Q_OBJECT
public:
    static frmSTHDT* Instance();
    static frmSTHDT* OpenDialog();
    explicit frmSTHDT(QWidget* parent);

protected:
    bool ReadEntries(QStringList& listTexts, QString& message) override;
    QStringList EntryTexts(int position) const override;
    qint16 EntryReference(int position) const override;

private:
    std::vector<SkinThicknessEntry> m_entries;
};
