// The report of a compartment fit of pharmacokinetic data: model equation, fitted
// coefficients, the equation with numbers, goodness of fit, and the volumes and rate
// constants of the compartment model.
#pragma once

#include <QChar>
#include <QStringList>

struct ModelState;

/// The report lines of the state's compartment fit (route 1 to 3, one to three compartments):
/// concentrations in the display unit of blood concentration, `separator` as the decimal
/// point. Empty for a route or compartment count without a model. The caller decides whether
/// the state holds a fit worth reporting (HasCompartmentFit).
QStringList CompartmentFitReport(const ModelState& state, QChar separator);
