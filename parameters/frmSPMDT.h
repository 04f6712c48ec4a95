// The browser of skin permeation parameters of drugs, with Input into page 3.
#pragma once

#include "refbrowser.h"
#include "refdata.h"

// @brief "Skin Permeation Data": Input writes Dsc (and Dvs, Ksc/vs where given) for the
// skin model of the case, and Cs in mcg/mL where given.
class frmSPMDT : public RefBrowser {
    Q_OBJECT
public:
    static frmSPMDT* Instance();
    static frmSPMDT* OpenDialog();
    explicit frmSPMDT(QWidget* parent);

protected:
    bool ReadEntries(QStringList& listTexts, QString& message) override;
    QStringList EntryTexts(int position) const override;
    qint16 EntryReference(int position) const override;
    void InputEntry(int position) override;

private:
    std::vector<SkinPermeationEntry> m_entries;
};
