#include "frmSPMDT.h"

#include "ControlUtils.h"
#include "estimatedvalues.h"
#include "modelstate.h"
#include "numberformat.h"

namespace {

const BrowserDesign kDesign = {"frmSPMDT",
                               "Skin Permeation Data",
                               "Skin Permeation Data of Various Drugs",
                               "lstP",
                               "txtP",
                               11320,
                               6960,
                               {{"Drug:"},
                                {"Skin:", true},
                                {"Formulation:", true},
                                {"Dsc [cm2/s]:", false, true},
                                {"Dvs [cm2/s]:", false, true},
                                {"Ksc/vs [-]:", false, true},
                                {"Cs [mcg/mL]:", false, true},
                                {"Reference:", true},
                                {"Note:", true},
                                {"MW: ", false, true},
                                {"Ko/w:", false, true}},
                               7,
                               8,
                               true,
                               {0, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8}};

}  // namespace

frmSPMDT::frmSPMDT(QWidget* parent)
    : EntryBrowser(kDesign, &ReadSkinPermeationFile, kSkinPermeationFile, &SkinPermeationEntry::Drug, parent)
{
    Form_Load();
}

QStringList frmSPMDT::EntryTexts(int position) const
{
    const SkinPermeationEntry& e = EntryAt(position);
    const QChar point = DecimalSeparator();
    return {e.Drug,
            e.Skin,
            e.FormulationInfo,
            FormatGeneralDouble(e.Dsc, point),
            GivenValueText(e.Dvs, point),
            GivenValueText(e.Kscvs, point),
            GivenValueText(e.Cs, point),
            QString(),
            QString(),
            FormatGeneralDouble(e.MolecularWeight, point),
            PartitionText(e.PartitionOW)};
}

bool frmSPMDT::InputEntry(int position)
{
    const SkinPermeationEntry& e = EntryAt(position);
    AidValues values;
    const qint16 layers = Model().ModelChoice.SkinLayers;
    const bool diffusion = layers == 0 || layers == 1;
    if (layers == 0) {
        values.Boxes.emplace_back(QStringLiteral("txt3P(0)"), e.Dsc);
        if (e.Dvs > 0)
            values.Boxes.emplace_back(QStringLiteral("txt3P(1)"), e.Dvs);
        if (e.Kscvs > 0)
            values.Boxes.emplace_back(QStringLiteral("txt3P(2)"), e.Kscvs);
    } else if (layers == 1) {
        values.Boxes.emplace_back(QStringLiteral("txt3P(3)"), e.Dsc);
    }
    if (e.Cs > 0) {
        // Cs is given in mcg/mL.
        values.Units.emplace_back(QStringLiteral("cbo3P(0)"), 2);
        values.Boxes.emplace_back(QStringLiteral("txt3P(4)"), e.Cs);
    }
    // The estimates of page 3 that the entry leaves in place, such as a Cs it does not give.
    const EstimatedSkinValues before = SkinValuesFromEstimation(Model());
    const bool estimateStays = (before.Dvs && !(e.Dvs > 0)) || (before.Ksc && !(e.Kscvs > 0))
                               || (before.Cs && !(e.Cs > 0));
    if (!HandAidValues(this, values))
        return false;
    // The values written come from the reference data, from neither estimation. An estimate
    // left in place keeps its source, so that the parameter list still names where it came
    // from, while a value written that is not the estimate is not counted as one.
    if (diffusion && !estimateStays)
        Model().ParameterSource = 0;
    return true;
}
