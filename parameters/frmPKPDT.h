// The browser of pharmacokinetic parameters of drugs, with Input into page 4.
#pragma once

#include "refbrowser.h"
#include "refdata.h"

// @brief "Pharmacokinetic Data": Input writes V1..V3 in L and K10..K31 in 1/min.
class frmPKPDT : public RefBrowser {
    Q_OBJECT
public:
    static frmPKPDT* Instance();
    static frmPKPDT* OpenDialog();
    explicit frmPKPDT(QWidget* parent);

protected:
    bool ReadEntries(QStringList& listTexts, QString& message) override;
    QStringList EntryTexts(int position) const override;
    qint16 EntryReference(int position) const override;
    void InputEntry(int position) override;

private:
    std::vector<PkDataEntry> m_entries;
};
