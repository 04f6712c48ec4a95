/*
 * Browses diffusion coefficients of drugs with the shared entry browser, which reads the
 * diffusivity file and keys its list by drug. This class gives the texts shown for one entry and
 * what Input writes into page 1.
 */
#include "frmDIFDT.h"

#include "ControlUtils.h"
#include "modelstate.h"
#include "numberformat.h"

namespace {

const BrowserDesign kDesign = {"frmDIFDT",
                               "Diffusivity Data",
                               "Diffusion Coefficients of Various Drugs",
                               "lstD",
                               "txtD",
                               11320,
                               5640,
                               {{"Drug:"},
                                {"Medium:"},
                                {"Diffusion Coefficient [cm2/s]:", false, true},
                                {"Reference:", true},
                                {"Note:", true},
                                {"Molecular Weight:", false, true}},
                               3,
                               4,
                               true,
                               {0, 5, 1, 2, 3, 4}};

}  // namespace

frmDIFDT::frmDIFDT(QWidget* parent)
    : EntryBrowser(kDesign, &ReadDiffusivityFile, kDiffusivityFile, &DiffusivityEntry::Drug, parent)
{
    Form_Load();
}

QStringList frmDIFDT::EntryTexts(int position) const
{
    // The reference and note fields show empty texts here. The coefficient and the molecular
    // weight are shown in general number format with the user's decimal separator.
    const DiffusivityEntry& e = EntryAt(position);
    const QChar point = DecimalSeparator();
    return {e.Drug,    e.Medium,  FormatGeneralDouble(e.Diffusivity, point),
            QString(), QString(), FormatGeneralDouble(e.MolecularWeight, point)};
}

bool frmDIFDT::InputEntry(int position)
{
    // The coefficient as the file holds it, not the text shown.
    const double diffusivity = EntryAt(position).Diffusivity;
    // Model types 2 and 3 take the coefficient in txt1P(1), and types 4 and 5 in txt1P(5); any
    // other type gets nothing written.
    switch (Model().ModelChoice.ModelType) {
    case 2:
    case 3:
        WritePageValue(QStringLiteral("txt1P(1)"), diffusivity);
        break;
    case 4:
    case 5:
        WritePageValue(QStringLiteral("txt1P(5)"), diffusivity);
        break;
    default:
        break;
    }
    // Input counts as done for every model type, including the types that write nothing.
    return true;
}
