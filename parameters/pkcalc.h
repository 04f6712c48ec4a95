// Compartment parameters from an intravenous bolus study: the exponential model
// Cp = A exp(-alpha t) + B exp(-beta t) + C exp(-gamma t) of one, two or three compartments,
// or the moments AUC and MRT of one compartment.
#pragma once

#include <QString>

#include <array>
#include <vector>

// Methods of the calculator.
inline constexpr int kPkExponentialModel = 0;
inline constexpr int kPkMomentAnalysis = 1;

// @brief What the calculator reads from its boxes, in the units of its lists.
struct PkCalcInputs {
    int method = kPkExponentialModel;
    int concUnit = 2;  // 0 mg/mL, 1 mcg/mL, 2 ng/mL, 3 pg/mL: unit of A, B, C and of AUC's concentration
    int timeUnit = 0;  // 0 h, 1 min, 2 s: unit of the exponents, of MRT and of AUC's time
    int doseUnit = 0;  // 0 mg, 1 mcg
    double dose = 0;
    double a = 0, b = 0, c = 0;
    double alpha = 0, beta = 0, gamma = 0;
    double auc = 0;  // concentration unit x time unit
    double mrt = 0;  // time unit
};

// @brief The eight compartment parameters; those a model does not compute are 0.
// Volumes in mL, rate constants in 1/(time unit of the inputs).
struct PkCalcResult {
    bool ok = false;
    QString message;       // why the inputs were refused
    int compartments = 0;  // 1, 2 or 3
    double V1 = 0, V2 = 0, V3 = 0;
    double K10 = 0, K12 = 0, K21 = 0, K13 = 0, K31 = 0;
};

// Unit texts of the calculator's lists: the concentration ("[ng/mL]"), by index as
// PkCalcInputs::concUnit, and the time ("[h]"), by index as PkCalcInputs::timeUnit.
QString PkConcUnitText(int concUnit);
QString PkTimeUnitText(int timeUnit);
// The unit moment analysis reads AUC in, concentration times time: "[(ng/mL)*h]".
QString PkAucUnitText(int concUnit, int timeUnit);

// Factor from the calculator's concentration unit (0 mg/mL .. 3 pg/mL) to mcg/mL, or from
// its dose unit (0 mg, 1 mcg) to mcg: 1000^(1 - index).
double PkUnitToMicrograms(int index);

// The inputs of PkCalcInputs, in the order of the calculator's boxes.
enum class PkInput { Dose, A, B, C, Alpha, Beta, Gamma, Auc, Mrt };

// The inputs the calculator waits for, in the order of PkInput: the dose and, for the
// exponential model, A and alpha, for moment analysis AUC and MRT, where not above 0.
std::vector<PkInput> PkCalcMissingInputs(const PkCalcInputs& in);
// True when the calculator may run: no input is missing.
bool PkCalcInputsReady(const PkCalcInputs& in);

// The compartment parameters. The exponential model has two compartments when B and beta
// are above 0 and three when C and gamma are too; the exponents may come in any order, but
// must differ. Inputs whose model has no real, positive, finite parameters are refused
// (ok false, message set) and every result is 0.
PkCalcResult CalculatePkParameters(const PkCalcInputs& in);
