/*
 * Reads the simulation section of the working model file field by field, in the fixed order of its
 * lines, and converts the values it keeps into engine units. The header, the estimation data and
 * the display units are read only to be passed over. Compartment values are scaled as soon as
 * their unit codes are read. Every other conversion waits until all lines are read and the reader
 * reports success. The two counts that size vectors are bounded before any allocation.
 */
#include "siminput.h"

#include "workfile.h"

#include <cmath>

namespace pmsd {
namespace {

// The program keeps these counts in 16-bit integers.
constexpr int kMaxCount = 32767;

// Unit code u gives 10^-(u²): 0 → 1, 1 → 0.1, 2 → 1e-4.
double lengthFactor(int unit) { return 1.0 / std::pow(10.0, unit * unit); }

// 10^(6−3u): 0 → 1e6, 1 → 1e3, 2 → 1.
double concFactor(int unit) { return std::pow(10.0, 6 - 3 * unit); }

// 10^(3−3u), giving mL: 0 → 1000, 1 → 1, 2 → 0.001.
double volumeFactor(int unit) { return std::pow(10.0, 3 - 3 * unit); }

// Divides by 60^(2−u), giving 1/s: 0 → 1/3600, 1 → 1/60, 2 → 1.
double rateFactor(int unit) { return 1.0 / std::pow(60.0, 2 - unit); }

// Divides by 60^u, giving hours: 0 → 1, 1 → 1/60, 2 → 1/3600.
double timeFactor(int unit) { return 1.0 / std::pow(60.0, unit); }

void readCompartmentVolumes(WorkFileReader& r, CompartmentParams& c) { r.readLine(c.v1, c.v2, c.v3); }

void readCompartmentRates(WorkFileReader& r, CompartmentParams& c) { r.readLine(c.k10, c.k12, c.k21, c.k13, c.k31); }

// All three volumes take one factor and all five rate constants another, since the file gives one
// unit code for each group.
void scaleCompartments(CompartmentParams& c, double volume, double rate)
{
    c.v1 *= volume;
    c.v2 *= volume;
    c.v3 *= volume;
    c.k10 *= rate;
    c.k12 *= rate;
    c.k21 *= rate;
    c.k13 *= rate;
    c.k31 *= rate;
}

}  // namespace

bool readSimulationInput(const std::filesystem::path& path, SimulationInput& in)
{
    WorkFileReader r(path);
    // These absorb every field the run does not keep, so that the reader stays on the file's line
    // order.
    int scratchInt = 0;
    double scratch = 0.0;

    // Header.
    r.readInt();
    r.readTextLine();
    r.readLine(scratchInt, scratchInt, scratchInt, scratchInt);

    // S1 to S4: model choice and schedule.
    r.readLine(in.modelType, in.formulation, in.skinLayers);
    r.readLine(in.binding, in.metabolism, in.iontophoresis, in.pharmacodynamics);
    int doseCount = 0;
    r.readLine(in.calcLength, doseCount, in.timeUnit);
    // The count is checked here, before it sizes the dose vector, so that an unread, zero or
    // oversized count never allocates.
    if (!r.ok() || doseCount < 1 || doseCount > kMaxCount)
        return false;
    in.doses.resize(static_cast<std::size_t>(doseCount));
    for (Dose& d : in.doses)
        r.readLine(d.applyTime, d.removeTime, d.size);

    // S5 to S8: formulation and skin geometry.
    int thicknessUnit = 0, initialConcUnit = 0, solubilityUnit = 0;
    r.readLine(in.matrixThickness, thicknessUnit, in.matrixDiffusivity, in.matrixPartition, in.initialConc,
               initialConcUnit, in.solubility, solubilityUnit, in.loadingRatio);
    r.readLine(in.dissolutionControlled, in.dissolutionRate, in.vehicleVolume);
    int thickness1Unit = 0, dermalUnit = 0, subcutUnit = 0;
    r.readLine(in.condition, in.thickness1, thickness1Unit, in.dermalDepth, dermalUnit);
    r.readLine(in.clearance, in.subcutDepth, subcutUnit, in.absorptionRate);

    // S9 to S13: the estimation data, not used here.
    r.readLine(scratchInt);
    r.readLine(scratch, scratch);
    for (int line = 0; line < 3; ++line)
        r.readLine(scratch, scratch, scratch, scratch);

    // S14 to S16: skin permeation.
    int surfaceUnit = 0, initialSkinUnit = 0;
    r.readLine(in.dsc, in.dvs, in.ksc, in.surfaceConc, surfaceUnit, in.initialSkinConc, initialSkinUnit);
    int ratioCount = 0;
    r.readLine(in.surfaceConcVaries, scratchInt, in.surfaceConcStep, ratioCount);
    if (!r.ok() || ratioCount < 0 || ratioCount > kMaxCount)
        return false;
    // ratioCount + 1 ratios are read, so a count of 0 still reads one ratio.
    in.surfaceConcRatio.resize(static_cast<std::size_t>(ratioCount) + 1);
    for (double& ratio : in.surfaceConcRatio)
        ratio = r.readDouble();

    // S17 to S19: drug A body compartments and binding.
    int volumeUnit = 0, rateUnit = 0;
    readCompartmentVolumes(r, in.compartments[0]);
    // Each unit code follows its values after a separator; the compartments are scaled only once
    // both codes are known.
    r.readSeparator();
    volumeUnit = r.readInt();
    readCompartmentRates(r, in.compartments[0]);
    r.readSeparator();
    rateUnit = r.readInt();
    scaleCompartments(in.compartments[0], volumeFactor(volumeUnit), rateFactor(rateUnit));
    BindingInput& bindingA = in.bindingInput[0];
    r.readLine(bindingA.scheme, bindingA.langmuirPsc, bindingA.langmuirQsc, bindingA.langmuirPvs, bindingA.langmuirQvs,
               bindingA.freundlichKsc, bindingA.freundlichExpSc, bindingA.freundlichKvs, bindingA.freundlichExpVs);

    // S20 to S24: metabolism.
    r.readLine(in.kinetics, scratchInt);
    r.readLine(in.vmaxAB, in.kmAB, in.vmaxBC, in.kmBC);
    r.readLine(in.rateAB, in.rateBC, in.enzymeDecay);
    r.readLine(in.enzymeDistribution, in.maxActivityDepth);
    r.readLine(in.inhibition, in.inhibitorConc, in.inhibitionConst);

    // S25 to S35: the metabolites B and C.
    for (int m = 0; m < 2; ++m)
        r.readLine(in.metaboliteDsc[m], in.metaboliteDvs[m], in.metaboliteKsc[m]);
    readCompartmentVolumes(r, in.compartments[1]);
    r.readSeparator();
    volumeUnit = r.readInt();
    readCompartmentRates(r, in.compartments[1]);
    r.readSeparator();
    rateUnit = r.readInt();
    // B's lines carry the unit codes that B and C share. C's volumes and rates follow with no
    // codes of their own, so both are scaled by the same factors.
    readCompartmentVolumes(r, in.compartments[2]);
    readCompartmentRates(r, in.compartments[2]);
    for (int m = 1; m <= 2; ++m)
        scaleCompartments(in.compartments[m], volumeFactor(volumeUnit), rateFactor(rateUnit));
    // The schemes of B and C share one line. Their Langmuir lines follow, then their Freundlich
    // lines, B before C in each.
    r.readLine(in.bindingInput[1].scheme, in.bindingInput[2].scheme);
    for (int m = 1; m <= 2; ++m) {
        BindingInput& b = in.bindingInput[m];
        r.readLine(b.langmuirPsc, b.langmuirQsc, b.langmuirPvs, b.langmuirQvs);
    }
    for (int m = 1; m <= 2; ++m) {
        BindingInput& b = in.bindingInput[m];
        r.readLine(b.freundlichKsc, b.freundlichExpSc, b.freundlichKvs, b.freundlichExpVs);
    }

    // S36 to S39: iontophoresis.
    std::array<int, 3> iontoUnit{};
    r.readLine(iontoUnit[0], iontoUnit[1], iontoUnit[2]);
    r.readLine(in.iontoTime[0], in.iontoTime[1], in.iontoTime[2]);
    r.readLine(in.potential, in.potentialMode, in.charge);
    r.readLine(in.pecletSc, in.pecletVs);

    // S40 to S43: pharmacodynamics.
    r.readLine(in.effectiveDrug, in.pkPdModel, in.equation);
    r.readTextLine();
    r.readLine(in.slope, in.e0, in.emax, in.ec50, in.hill);
    r.readLine(in.k1e, in.ke0, in.kin, in.kout, in.ic50);

    // S44, S45: run grid and display units.
    r.readLine(in.meshCount, in.outputInterval, scratchInt);
    r.readLine(scratchInt, scratchInt, scratchInt, scratchInt);
    // A false result here leaves `in` holding the values read so far, none of them converted.
    if (!r.ok())
        return false;

    // Conversions to engine units.
    in.matrixThickness *= lengthFactor(thicknessUnit);
    in.thickness1 *= lengthFactor(thickness1Unit);
    in.dermalDepth *= lengthFactor(dermalUnit);
    in.subcutDepth *= lengthFactor(subcutUnit);
    in.initialConc *= concFactor(initialConcUnit);
    in.solubility *= concFactor(solubilityUnit);
    in.surfaceConc *= concFactor(surfaceUnit);
    in.initialSkinConc *= concFactor(initialSkinUnit);

    // The periods use the applying times in hours; then every schedule time is converted.
    const double scheduleFactor = timeFactor(in.timeUnit);
    in.periodLength.clear();
    for (Dose& d : in.doses) {
        d.applyTime *= scheduleFactor;
        d.removeTime *= scheduleFactor;
        // calcLength is not scaled: with calcLength 24, timeUnit 0 and applyTime 6, the period is
        // 24 − 6 = 18 h.
        in.periodLength.push_back(in.calcLength - d.applyTime);
    }
    // Start, duration and cycle each carry their own unit code.
    for (int i = 0; i < 3; ++i)
        in.iontoTime[i] *= timeFactor(iontoUnit[i]);
    return true;
}

}  // namespace pmsd
