/*
 * Moves in vitro estimation inputs between a fixed array and EstimationDataRecord fields for one-
 * or two-layer skin, checks them, and runs an estimation. The estimation writes an exchange file,
 * calls the supplied engine, and reads the results back. Member-pointer tables fix the field
 * order, so SetInVitroInputs and InVitroInputsOf agree on positions. Results that
 * InVitroEstimatesUsable rejects are rolled back to the record as it was before reading.
 * ThicknessMismatchText lists the thicknesses that differ from those the simulation will use.
 */
#include "invitrocalc.h"

#include "exchangefiles.h"
#include "numberformat.h"
#include "units.h"

#include <QStringList>

#include <cmath>

namespace {

// NaN and infinities fail, as do zero and negative values.
bool Positive(double value) { return std::isfinite(value) && value > 0; }

// The fields of the in vitro inputs in two-layer box order; one layer uses the first, third
// and fourth (thickness, flux and lag across skin).
std::array<double EstimationDataRecord::*, 6> TwoLayerFields()
{
    return {&EstimationDataRecord::ThicknessSC,  &EstimationDataRecord::ThicknessWhole,
            &EstimationDataRecord::FluxIntact,   &EstimationDataRecord::LagIntact,
            &EstimationDataRecord::FluxStripped, &EstimationDataRecord::LagStripped};
}

std::array<double EstimationDataRecord::*, 3> OneLayerFields()
{
    return {&EstimationDataRecord::ThicknessSC, &EstimationDataRecord::FluxIntact, &EstimationDataRecord::LagIntact};
}

}  // namespace

int InVitroInputCount(qint16 skinModel)
{
    if (skinModel == kTwoLayerSkin)
        return 6;
    return skinModel == kOneLayerSkin ? 3 : 0;
}

void SetInVitroInputs(EstimationDataRecord& e, qint16 skinModel, const InVitroInputs& inputs)
{
    // All six fields are cleared first, so a one-layer write leaves ThicknessWhole, FluxStripped
    // and LagStripped at 0. Any other skin model leaves all six at 0.
    for (double EstimationDataRecord::*field : TwoLayerFields())
        e.*field = 0;
    if (skinModel == kTwoLayerSkin) {
        const auto fields = TwoLayerFields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            e.*fields[i] = inputs[i];
    } else if (skinModel == kOneLayerSkin) {
        const auto fields = OneLayerFields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            e.*fields[i] = inputs[i];
    }
}

InVitroInputs InVitroInputsOf(const EstimationDataRecord& e, qint16 skinModel)
{
    // The array is value-initialised, so positions a model does not use, and all positions for any
    // other model, stay 0.
    InVitroInputs inputs{};
    if (skinModel == kTwoLayerSkin) {
        const auto fields = TwoLayerFields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            inputs[i] = e.*fields[i];
    } else if (skinModel == kOneLayerSkin) {
        const auto fields = OneLayerFields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            inputs[i] = e.*fields[i];
    }
    return inputs;
}

InVitroCheck CheckInVitroInputs(qint16 skinModel, const InVitroInputs& inputs)
{
    const int count = InVitroInputCount(skinModel);
    // A skin model with no inputs is refused as NotPositive at index 0.
    if (count == 0)
        return {InVitroRefusal::NotPositive, 0};
    for (int i = 0; i < count; ++i) {
        if (!Positive(inputs[std::size_t(i)]))
            return {InVitroRefusal::NotPositive, i};
    }
    if (skinModel == kTwoLayerSkin) {
        // Both follow from the two-layer analysis: the viable skin must have a thickness, and
        // the stratum corneum must slow the flux, or no finite positive Dsc results.
        if (!(inputs[1] > inputs[0]))
            return {InVitroRefusal::WholeNotThicker, 1};
        // For example, an intact flux of 2 against a stripped flux of 5 passes, while equal fluxes
        // are refused at index 2.
        if (!(inputs[2] < inputs[4]))
            return {InVitroRefusal::IntactFluxNotBelow, 2};
    }
    return {};
}

QString InVitroRefusalText(InVitroRefusal refusal)
{
    switch (refusal) {
    case InVitroRefusal::WholeNotThicker:
        return QStringLiteral("The thickness of whole skin must be greater than the thickness of stratum corneum.");
    case InVitroRefusal::IntactFluxNotBelow:
        return QStringLiteral("The steady-state flux across intact skin must be lower than the flux across "
                              "stripped skin.");
    case InVitroRefusal::NotPositive:
    case InVitroRefusal::None:
        break;
    }
    // NotPositive and None give an empty text, so callers word those refusals themselves.
    return {};
}

bool InVitroEstimatesUsable(qint16 skinModel, const EstimationDataRecord& e)
{
    // Dsc and Cs must be positive for both models. Dvs and Kscvs need only be finite for one layer
    // and must be positive for two. Any other model yields false.
    if (!std::isfinite(e.Dvs) || !std::isfinite(e.Kscvs) || !Positive(e.Dsc) || !Positive(e.Cs))
        return false;
    if (skinModel == kTwoLayerSkin)
        return Positive(e.Dvs) && Positive(e.Kscvs);
    return skinModel == kOneLayerSkin;
}

bool EstimateInVitroParameters(ModelState& state, qint16 skinModel, const std::function<bool(QString&)>& runEngine,
                               QString& message)
{
    const FileResult written = WriteInVitroExchange(state, skinModel);
    if (!written.ok) {
        message = written.message;
        return false;
    }
    // On an engine failure, message holds whatever runEngine put there.
    if (!runEngine(message))
        return false;
    EstimationDataRecord& e = state.EstimationData;
    // The copy made before reading lets unusable results be undone below.
    const EstimationDataRecord before = e;
    const FileResult read = ReadInVitroExchange(state);
    if (!read.ok) {
        message = QStringLiteral("The parameters could not be estimated: %1").arg(read.message);
        return false;
    }
    if (!InVitroEstimatesUsable(skinModel, e)) {
        e = before;
        message = QStringLiteral("No valid parameters can be estimated from these data. "
                                 "Check the thicknesses, fluxes and time lags.");
        return false;
    }
    return true;
}

QString ThicknessMismatchText(const std::vector<SkinThickness>& thicknesses, const QString& page, QChar separator)
{
    QStringList lines;
    for (const SkinThickness& t : thicknesses) {
        // A thickness typed in mm or mcm is the same thickness in cm.
        if (!t.Simulated || SameQuantity(t.Estimated, *t.Simulated, kConversionTolerance))
            continue;
        lines.append(QStringLiteral("%1: %2 here, %3 as %4.")
                         .arg(t.EstimatedCaption, FormatGeneralDouble(t.Estimated, separator),
                              FormatGeneralDouble(*t.Simulated, separator), t.SimulatedCaption));
    }
    // An empty result means there is no mismatch to report.
    if (lines.isEmpty())
        return {};
    return QStringLiteral("The parameters were calculated for other skin thicknesses than those on \"%1\", which "
                          "the simulation will use:\n\n%2\n\nThey are written all the same.")
        .arg(page, lines.join(QLatin1Char('\n')));
}
