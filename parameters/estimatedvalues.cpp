#include "estimatedvalues.h"

#include "invitrocalc.h"
#include "numberformat.h"
#include "predictive.h"
#include "units.h"

#include <cmath>
#include <limits>

namespace {

// Page 3 holds `page` as the estimate `kept`: a value above 0, the same but for the rounding
// of a unit conversion.
bool Kept(double page, double kept)
{
    return kept > 0 && std::isfinite(page) && SameQuantity(page, kept, kConversionTolerance);
}

// The predictive dialog shows its values with six significant digits and reads what it shows,
// so two values are one there when they read alike in "0.00000E+00".
bool ShownAlike(double a, double b)
{
    return std::isfinite(a) && FormatLocaleDouble(a, kFmtExponent, u'.') == FormatLocaleDouble(b, kFmtExponent, u'.');
}

// An estimate kept is the model's when the two read alike in the dialog.
bool Gives(double predicted, double kept) { return kept > 0 && ShownAlike(predicted, kept); }

// The surface concentration of page 3 in mcg/mL, the unit of the estimate; not finite for a
// unit outside the list.
double PageCsInMcgPerMl(const SkinParamsRecord& k)
{
    if (k.SurfaceConcUnit < 0 || k.SurfaceConcUnit > 2)
        return std::numeric_limits<double>::quiet_NaN();
    return ConvertUnit(UnitKind::Concentration, k.SurfaceConcUnit, BaseUnitIndex(UnitKind::Concentration),
                       k.SurfaceConc);
}

bool InVitroInputsComplete(const EstimationDataRecord& e, qint16 skinModel)
{
    const InVitroInputs inputs = InVitroInputsOf(e, skinModel);
    for (int i = 0; i < InVitroInputCount(skinModel); ++i) {
        if (!(inputs[std::size_t(i)] > 0))
            return false;
    }
    // A one-layer calculation leaves the stripped skin's flux and lag 0; with them the
    // estimates kept describe the stratum corneum of two layers.
    return skinModel == kTwoLayerSkin || (e.FluxStripped == 0 && e.LagStripped == 0);
}

}  // namespace

EstimatedSkinValues SkinValuesFromEstimation(const ModelState& s)
{
    const SkinParamsRecord& k = s.SkinParams;
    const EstimationDataRecord& e = s.EstimationData;
    const bool twoLayers = s.ModelChoice.SkinLayers == 0;
    const bool usesCs = s.ModelChoice.Formulation == 0;
    const bool dsc = Kept(k.Dsc, e.Dsc);
    const bool dvs = twoLayers && Kept(k.Dvs, e.Dvs);
    const bool ksc = twoLayers && Kept(k.Ksc, e.Kscvs);
    const bool cs = Kept(PageCsInMcgPerMl(k), e.Cs);
    EstimatedSkinValues from;
    if (s.ParameterSource == 1) {
        // The thicknesses kept are those of the in vitro estimates unless the predictive model
        // has calculated a Cs since: that writes them, with a flux above 0, and its own Cs,
        // which page 3 then does not hold.
        const bool thicknesses = cs || e.FluxForCs == 0;
        if (!thicknesses || !InVitroInputsComplete(e, twoLayers ? kTwoLayerSkin : kOneLayerSkin))
            return from;
        from.Dsc = dsc;
        from.Dvs = dvs;
        from.Ksc = ksc;
        from.Cs = usesCs && cs;
    } else if (s.ParameterSource == 2) {
        from.Dsc = dsc && e.MolecularWeight > 0 && Gives(PredictDsc(e.MolecularWeight), e.Dsc);
        // Dvs and Cs read the coefficients kept, which page 3 must hold too. The dialog read
        // them from its boxes, so coefficients typed on page 3 with more digits are the ones
        // read when they read alike there.
        const bool dscRead = ShownAlike(k.Dsc, e.Dsc);
        from.Dvs = dvs && dscRead && e.DiffusivityRatio > 0 && Gives(PredictDvs(e.DiffusivityRatio, e.Dsc), e.Dvs);
        from.Ksc = ksc && e.PartitionOW > 0 && Gives(PredictKscvs(e.PartitionOW), e.Kscvs);
        const bool coefficients = dscRead && (!twoLayers || (ShownAlike(k.Dvs, e.Dvs) && ShownAlike(k.Ksc, e.Kscvs)));
        const bool thicknesses = e.ThicknessSC > 0 && (!twoLayers || e.ThicknessWhole > 0);
        const double predicted =
            twoLayers ? PredictCsTwoLayer(e.ThicknessSC, e.ThicknessWhole, e.FluxForCs, e.Dsc, e.Dvs, e.Kscvs)
                      : PredictCsOneLayer(e.ThicknessSC, e.FluxForCs, e.Dsc);
        from.Cs = usesCs && cs && coefficients && thicknesses && e.FluxForCs > 0 && Gives(predicted, e.Cs);
    }
    return from;
}
