#pragma once
// The equation of a case's compartment fit written out with its fitted numbers: the line the
// fit report shows and the blood-concentration graph's note carries under the fitted series.

#include <QChar>
#include <QString>

#include <optional>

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
/// concentrations in the display unit of blood concentration with two decimals, exponents in
/// 1/h with five, `separator` as the decimal point. The one-compartment oral curve shows the
/// coefficient it is drawn with (OralCurveCoefficient), or kOralEquationUndefined. Empty for
/// a route or count without a model.
QString CompartmentFitEquation(const ModelState& state, QChar separator);
