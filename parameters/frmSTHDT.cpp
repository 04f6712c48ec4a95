#include "frmSTHDT.h"

#include "modelstate.h"

#include <QListWidget>

namespace {

const BrowserDesign kDesign = {
    "frmSTHDT", "Skin Thickness Data", "Skin Thicknesses for Various Species", "lstT", "txtT", 9480, 6840,
    {{"Species:"},
     {"Species/Skin Info.:"},
     {"Stratum Corneum:"},
     {"Epidermis:"},
     {"Whole:"},
     {"Reference:", true},
     {"Note:", true}},
    5, 6, false, {0, 1, 2, 3, 4, 5, 6}};

}  // namespace

frmSTHDT* frmSTHDT::Instance() { return AidInstance<frmSTHDT>(); }

frmSTHDT* frmSTHDT::OpenDialog() { return OpenAid<frmSTHDT>(); }

frmSTHDT::frmSTHDT(QWidget* parent) : RefBrowser(kDesign, parent)
{
    Form_Load();
    List()->setFocus();
}

bool frmSTHDT::ReadEntries(QStringList& listTexts, QString& message)
{
    return ReadBrowserFile(&ReadSkinThicknessFile, kSkinThicknessFile, &SkinThicknessEntry::Species, m_entries, listTexts, message);
}

QStringList frmSTHDT::EntryTexts(int position) const
{
    const SkinThicknessEntry& e = m_entries[std::size_t(position)];
    return {e.Species, e.SpeciesInfo, ThicknessText(e.StratumCorneum), ThicknessText(e.Epidermis),
            ThicknessText(e.WholeSkin)};
}

qint16 frmSTHDT::EntryReference(int position) const { return m_entries[std::size_t(position)].ReferenceNumber; }
