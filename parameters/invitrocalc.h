// Skin parameters from in vitro flux and time-lag data: the inputs of each skin model, the
// checks made before the engine runs, and the engine's round trip through the in vitro
// exchange file.
#pragma once

#include "modelstate.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Skin models of the estimation: two layers (intact and stripped skin) or one layer.
inline constexpr qint16 kTwoLayerSkin = 0;
inline constexpr qint16 kOneLayerSkin = 1;

// Inputs in box order. Two layers: stratum corneum h [cm], whole skin H [cm], flux across
// intact skin [mcg/cm2/h], its time lag [h], flux across stripped skin, its time lag. One
// layer: thickness of skin [cm], flux across skin, its time lag (the first three used).
using InVitroInputs = std::array<double, 6>;

// Number of inputs of `skinModel`: 6 two-layer, 3 one-layer, 0 for any other value.
int InVitroInputCount(qint16 skinModel);

// Stores `inputs` into the in vitro fields of `e`; the fields the skin model does not use
// become 0. The predictive-model inputs and the four estimates are left as they are.
void SetInVitroInputs(EstimationDataRecord& e, qint16 skinModel, const InVitroInputs& inputs);

// The in vitro fields of `e` in box order (zeros past the model's inputs).
InVitroInputs InVitroInputsOf(const EstimationDataRecord& e, qint16 skinModel);

enum class InVitroRefusal {
    None,
    NotPositive,         // an input is not a finite number above 0
    WholeNotThicker,     // two layers: H is not greater than h
    IntactFluxNotBelow,  // two layers: the intact skin passes as much as the stripped
};

// @brief Why inputs were refused and which box (index into the model's inputs) to correct.
struct InVitroCheck {
    InVitroRefusal refusal = InVitroRefusal::None;
    int box = -1;
};

// Checks the inputs in box order: the first that is not a finite number above 0 is refused;
// then, for two layers, H must exceed h and the flux across intact skin must be below the
// flux across stripped skin. A skin model other than 0 and 1 is refused at box 0.
InVitroCheck CheckInVitroInputs(qint16 skinModel, const InVitroInputs& inputs);

// What the user is told about a refusal other than NotPositive (which names its box's
// caption instead).
QString InVitroRefusalText(InVitroRefusal refusal);

// True when estimates read back from the engine describe skin: all finite, Dsc and Cs above
// 0, and for two layers Dvs and Ksc/vs above 0 too.
bool InVitroEstimatesUsable(qint16 skinModel, const EstimationDataRecord& e);

// The estimation of the in vitro fields of `state.EstimationData`: writes the in vitro
// exchange file, calls `runEngine` (false, with its reason in the message, when the engine
// could not be called) and reads the file back. True when the four estimates were replaced
// by the engine's; false, with the reason in `message`, when the file could not be written
// or read, the engine appended nothing, or its estimates are unusable. The estimates then
// keep their previous values and the inputs stay as they were.
bool EstimateInVitroParameters(ModelState& state, qint16 skinModel, const std::function<bool(QString&)>& runEngine,
                               QString& message);

// @brief A skin thickness [cm] the in vitro estimates were calculated for, and the one the
// simulation will use in its place, each with the caption that names it.
struct SkinThickness {
    QString EstimatedCaption;
    double Estimated = 0;
    QString SimulatedCaption;
    std::optional<double> Simulated;  // none: the box of the simulation holds no number
};

// What OK tells when the estimates were calculated for other skin thicknesses than those of
// parameter page `page`, which the simulation will use: one line per thickness that differs,
// naming both in cm. Empty when every thickness agrees (but for the rounding of a unit
// conversion) or the simulation's cannot be read.
QString ThicknessMismatchText(const std::vector<SkinThickness>& thicknesses, const QString& page, QChar separator);
