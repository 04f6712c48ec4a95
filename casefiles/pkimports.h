// What a pharmacokinetic data file holds for the two imports of its values: the intravenous
// response a deconvolution takes, and the compartment parameters of a fit. Each is given in a
// stated unit, or refused with the reason, so that no value is taken from a file that holds
// none or in a unit it is not kept in.
#pragma once

#include "fileresult.h"

#include <QString>
#include <QtGlobal>

#include <array>

struct ModelState;

/// @brief The intravenous response of a deconvolution, Cp = A e^(-alpha t) + B e^(-beta t) +
/// C e^(-gamma t) after an intravenous dose.
struct IntravenousResponse {
    /// A, alpha, B, beta, C, gamma: A, B and C in the blood-concentration unit asked for, the
    /// rates in 1/h.
    std::array<double, 6> Terms{};
    /// The intravenous dose [mg].
    double Dose = 0;
};

/// The intravenous response held by `file`, a state read whole from the data file `fileName`,
/// with A, B and C in blood-concentration unit `unit` (0 mg/mL .. 3 pg/mL). A unit changes a
/// value by moving its decimal point, so every digit the file holds stays. Two kinds of file
/// hold one:
/// - an i.v. bolus injection fitted to one to three compartments: its fitted pairs (A, B and C
///   kept in mcg/mL), 0 for the terms beyond its compartments, and its dose (kept in mcg);
/// - transdermal data whose deconvolution inputs give a response, A + B + C and the i.v. dose
///   above 0: A, B and C kept in the file's own blood-concentration unit, the dose in mg.
/// Every other file fails, naming the file and why: no pharmacokinetic data, transdermal data
/// without such a response (saying which of the two is not above 0), a bolus never fitted or
/// whose last fit failed, and the data of an infusion or of oral administration, whose fits
/// describe the response to that route and not to a bolus. A coefficient beyond the range of doubles in `unit` fails too.
FileResult IntravenousResponseOf(const ModelState& file, const QString& fileName, qint16 unit,
                                 IntravenousResponse& response);

/// The parameters of the compartment model fitted in `file`, a state read whole from the data
/// file `fileName`: V1, V2, V3 [mL], K10, K12, K21, K13, K31 [1/s], those beyond the fitted
/// compartments 0. Fails, naming the file and why, when the file holds no fit: no
/// pharmacokinetic data, transdermal data (which are not fitted to a compartment model), data
/// never fitted, or a last fit that failed.
FileResult CompartmentParametersOf(const ModelState& file, const QString& fileName, std::array<double, 8>& parameters);
