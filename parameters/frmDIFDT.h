// The browser of diffusion coefficients of drugs, with Input into page 1.
#pragma once

#include "refbrowser.h"
#include "refdata.h"

// @brief "Diffusivity Data": Input writes the coefficient into the matrix diffusion
// coefficient of the drug-dissolved or drug-dispersed matrix.
class frmDIFDT : public RefBrowser {
    Q_OBJECT
public:
    static frmDIFDT* Instance();
    static frmDIFDT* OpenDialog();
    explicit frmDIFDT(QWidget* parent);

    const std::vector<DiffusivityEntry>& Entries() const { return m_entries; }

protected:
    bool ReadEntries(QStringList& listTexts, QString& message) override;
    QStringList EntryTexts(int position) const override;
    qint16 EntryReference(int position) const override;
    void InputEntry(int position) override;

private:
    std::vector<DiffusivityEntry> m_entries;
};
