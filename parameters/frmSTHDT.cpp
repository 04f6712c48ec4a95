/*
 * Sets up the browser of skin thicknesses: a fixed design with window name, titles, list and text
 * control names, size and seven captions goes to the EntryBrowser base along with the thickness
 * file reader and the species field. Each entry is shown as species, species information and three
 * thickness texts. Form_Load runs in the constructor, after which the list takes the focus.
 */
#include "frmSTHDT.h"

#include <QListWidget>

namespace {

const BrowserDesign kDesign = {"frmSTHDT",
                               "Skin Thickness Data",
                               "Skin Thicknesses for Various Species",
                               "lstT",
                               "txtT",
                               9480,
                               6840,
                               {{"Species:"},
                                {"Species/Skin Info.:"},
                                {"Stratum Corneum:"},
                                {"Epidermis:"},
                                {"Whole:"},
                                {"Reference:", true},
                                {"Note:", true}},
                               5,
                               6,
                               false,
                               {0, 1, 2, 3, 4, 5, 6}};

}  // namespace

frmSTHDT::frmSTHDT(QWidget* parent)
    : EntryBrowser(kDesign, &ReadSkinThicknessFile, kSkinThicknessFile, &SkinThicknessEntry::Species, parent)
{
    Form_Load();
    List()->setFocus();
}

QStringList frmSTHDT::EntryTexts(int position) const
{
    const SkinThicknessEntry& e = EntryAt(position);
    return {e.Species, e.SpeciesInfo, ThicknessText(e.StratumCorneum), ThicknessText(e.Epidermis),
            ThicknessText(e.WholeSkin)};
}
