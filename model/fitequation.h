#pragma once
// The equation of a case's compartment fit written out with its fitted numbers: the line the
// fit report shows and the blood-concentration graph's note carries under the fitted series.

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

struct ModelState;

/// True when the state's route and compartment count name a compartment model: route 1 to 3
/// (bolus, infusion, oral) with one to three compartments.
bool HasCompartmentModel(const ModelState& state);

/// Factor from mcg/mL to the display unit of blood concentration: 10^(3 BloodConcUnit - 3).
double BloodConcDisplayFactor(const ModelState& state);

/// True when the state holds a compartment fit to show: route 1 to 3, one to three
/// compartments, and a last fit that succeeded with a positive fitted curve.
bool HasCompartmentFit(const ModelState& state);

/// The coefficient of a one-compartment oral curve A' {exp(-K10 t) - exp(-Ka t)} [mcg/mL]: the
/// engine's A = F D / V1 times Ka / (Ka - K10). No value when Ka equals K10, where the curve
/// has no such form.
std::optional<double> OralCurveCoefficient(const ModelState& state);

/// What the fit report and the graph's note say in place of the one-compartment oral equation
/// when Ka equals K10.
inline constexpr char kOralEquationUndefined[] = "Cp(t) is undefined: Ka equals K10";

/// The fitted curve of the state's route and compartment count with its own coefficients:
/// concentrations in the display unit of blood concentration and exponents in 1/h, both with
/// six significant digits (kFmtExponent), `separator` as the decimal point. The one-compartment oral curve shows the
/// coefficient it is drawn with (OralCurveCoefficient), or kOralEquationUndefined. Empty for
/// a route or count without a model.
QString CompartmentFitEquation(const ModelState& state, QChar separator);

/// The concentration of the state's compartment fit at time `t` (h), in mcg/mL: the fitted
/// model with the state's own coefficients, the curve CompartmentFitEquation writes out (for an
/// infusion also its rise while the infusion runs, PkInfusionTime h). 0 for a route or count
/// without a model, and for a one-compartment oral fit without an OralCurveCoefficient.
double CompartmentFitValue(const ModelState& state, double t);

/// @brief The points a fitted curve is drawn through: times (h) and concentrations (mcg/mL).
struct FittedCurve {
    std::vector<double> Times;
    std::vector<double> Values;
};

/// The compartment fit over the span of its 51 exported points (DataTime2 0..50) at `steps`
/// equal steps, with the observed times (TimePoints 0..LastTimeIndex) and the end of an
/// infusion that lie inside added in their places, so that a curve drawn through the points
/// passes through the model's values there, its peak at the end of an infusion included.
/// Empty without a compartment model, exported span or OralCurveCoefficient where the model
/// needs one, or with `steps` below 1.
FittedCurve CompartmentFitCurve(const ModelState& state, int steps);
