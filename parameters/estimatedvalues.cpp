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
bool Kept(double page, double kept) { return kept > 0 && std::isfinite(page) && SameButForConversion(page, kept); }

// The predictive dialog shows and applies its estimates with six significant digits, so an
// estimate kept is the model's when the two read alike in "0.00000E+00".
bool Gives(double predicted, double kept)
{
    return kept > 0 && std::isfinite(predicted)
           && FormatLocaleDouble(predicted, kFmtExponent, u'.') == FormatLocaleDouble(kept, kFmtExponent, u'.');
}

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
        from.Dvs = dvs && dsc && e.DiffusivityRatio > 0 && Gives(PredictDvs(e.DiffusivityRatio, e.Dsc), e.Dvs);
        from.Ksc = ksc && e.PartitionOW > 0 && Gives(PredictKscvs(e.PartitionOW), e.Kscvs);
        // Cs reads the diffusion and partition coefficients kept, which page 3 must hold too.
        const bool coefficients = dsc && (!twoLayers || (dvs && ksc));
        const bool thicknesses = e.ThicknessSC > 0 && (!twoLayers || e.ThicknessWhole > 0);
        const double predicted =
            twoLayers ? PredictCsTwoLayer(e.ThicknessSC, e.ThicknessWhole, e.FluxForCs, e.Dsc, e.Dvs, e.Kscvs)
                      : PredictCsOneLayer(e.ThicknessSC, e.FluxForCs, e.Dsc);
        from.Cs = usesCs && cs && coefficients && thicknesses && e.FluxForCs > 0 && Gives(predicted, e.Cs);
    }
    return from;
}
