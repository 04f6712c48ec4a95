/*
 * Builds the input-parameter list of a case as label/value pairs passed to WriteReportLine, one
 * block after another in a fixed order: model, schedule, formulation, estimation source, skin
 * structure and skin permeation. Pharmacokinetics follows only for Condition 0, and binding,
 * metabolism with its metabolites, iontophoresis and PD follow only when their option is 1. A
 * ListWriter holds the mode and a reference to the caller's row, so every block moves the same row
 * forward. The PkValues and BindingValues layouts let drug A and each metabolite share one set of
 * line writers. The only change made to the state is the resizing of the schedule arrays.
 */
#include "parameterlist.h"

#include "captions.h"
#include "estimatedvalues.h"
#include "reportline.h"
#include "resultformat.h"

#include <QStringList>

#include <algorithm>

namespace {

// Writes the lines of one list through WriteReportLine.
class ListWriter {
public:
    // m_row is bound to the caller's counter, so the row WriteReportLine leaves after each line is
    // the one the caller sees once the list ends.
    ListWriter(qint16 mode, qint16& row) : m_mode(mode), m_row(row) {}
    void Line(const ReportItem& label, const ReportItem& value) { WriteReportLine(m_mode, m_row, label, value); }
    // A heading fills the label column and leaves the value empty, e.g. "+++ Skin Binding +++".
    void Head(const QString& title) { Line(QStringLiteral("+++ ") + title + QStringLiteral(" +++"), QString()); }

private:
    qint16 m_mode;
    qint16& m_row;
};

// Coefficients and constants go through this exponent format so that small values keep their
// significant digits.
QString E(double value) { return FormatExponent(value); }

void WriteModelBlock(ListWriter& w, const ModelState& s)
{
    const ModelChoiceRecord& mc = s.ModelChoice;
    w.Line("Formulation - Skin Permeation Model", ModelTypeName[mc.ModelType]);
    // The order matches OptionName entries 1 to 4, hence the k + 1 below: Metabolism is options[1]
    // and is captioned OptionName[2].
    const qint16 options[] = {mc.Binding, mc.Metabolism, mc.Iontophoresis, mc.Pharmacodynamics};
    for (int k = 0; k < 4; ++k)
        if (options[k] == 1)
            w.Line("Model Option", OptionName[k + 1]);
}

// The schedule is taken non-const because its arrays are resized here.
void WriteScheduleBlock(ListWriter& w, ScheduleRecord& schedule)
{
    w.Head(QStringLiteral("TTS Application"));
    w.Line("Duration for Medication (Calculation Length) [h]", schedule.CalcLength);
    const int doses = schedule.DoseCount;
    // A negative DoseCount clamps to 0 entries, and the loop then writes no dose lines. Resizing
    // before the loop keeps every index below DoseCount inside the arrays. With DoseCount 3 and
    // two stored doses, a third entry of 0.0 is added and listed.
    const std::size_t entries = std::size_t(std::max(0, doses));
    schedule.ApplyTime.resize(entries, 0.0);
    schedule.RemoveTime.resize(entries, 0.0);
    schedule.Size.resize(entries, 0.0);
    const QString timeUnit = TimeUnitName[schedule.TimeUnit];
    for (int n = 1; n <= doses; ++n) {
        const std::size_t i = std::size_t(n - 1);
        // For n = 2 the label starts "Dose 2/", and the time unit caption follows the schedule
        // text.
        const QString dose = QStringLiteral("Dose ") + QString::number(n) + QStringLiteral("/");
        w.Line(dose + QStringLiteral("Application Schedule (Apply - Remove) ") + timeUnit,
               FormatGeneral(schedule.ApplyTime[i]) + QStringLiteral(" - ") + FormatGeneral(schedule.RemoveTime[i]));
        w.Line(dose + QStringLiteral("TTS Size [cm2]"), schedule.Size[i]);
    }
}

void WriteFormulationBlock(ListWriter& w, const ModelState& s)
{
    const FormulationParamsRecord& f = s.FormulationParams;
    const qint16 type = s.ModelChoice.ModelType;
    // Formulations 1 and 2 share the matrix block and 3 is the vehicle block. Any other value, 0
    // included, writes no formulation lines.
    switch (s.ModelChoice.Formulation) {
    case 1:
    case 2:
        w.Head(QStringLiteral("Matrix Design"));
        w.Line(QStringLiteral("Thickness of Matrix ") + LengthUnitName[f.ThicknessUnit], f.Thickness);
        w.Line("Diffusion Coefficient in Matrix [cm2/s]", E(f.Diffusivity));
        w.Line("Matrix/Skin Partition Coefficient [-]", E(f.Partition));
        // Model types 2 and 3 list an initial concentration, while types 4 and 5 list solubility,
        // loading ratio and dissolution rate instead. Other types list only the first three matrix
        // lines.
        if (type == 2 || type == 3)
            w.Line(QStringLiteral("Initial Drug Concentration in Matrix ") + ConcUnitNameCm3[f.InitialConcUnit],
                   E(f.InitialConc));
        if (type == 4 || type == 5) {
            w.Line(QStringLiteral("Drug Solubility in Matrix ") + ConcUnitNameCm3[f.SolubilityUnit], E(f.Solubility));
            w.Line("Ratio of Loading Amount to Solubility [-]", f.LoadingRatio);
            // The stored rate is shown only when DissolutionControlled is 1, otherwise the line
            // reads 0.
            w.Line("Drug Dissolution Rate Constant [1/s]", E(f.DissolutionControlled == 1 ? f.DissolutionRate : 0.0));
        }
        break;
    case 3:
        w.Head(QStringLiteral("Formulation Design"));
        w.Line(QStringLiteral("Initial Drug Concentration in Vehicle ") + ConcUnitNameCm3[f.InitialConcUnit],
               E(f.InitialConc));
        w.Line("Volume of Vehicle [mL]", E(f.VehicleVolume));
        w.Line("Vehicle/Skin Partition Coefficient [-]", E(f.Partition));
        break;
    default:
        break;
    }
}

// The short names of the page-3 values `from` counts, as the estimation dialogs name them.
QString EstimatedNames(const EstimatedSkinValues& from, bool twoLayers)
{
    // Names always appear in the order Dsc, Dvs, Ksc/vs, Cs, whatever order they were estimated
    // in; e.g. Dsc and Cs for a two-layer skin give "Dsc, Cs".
    QStringList names;
    if (from.Dsc)
        names.append(twoLayers ? QStringLiteral("Dsc") : QStringLiteral("D"));
    if (from.Dvs)
        names.append(QStringLiteral("Dvs"));
    if (from.Ksc)
        names.append(QStringLiteral("Ksc/vs"));
    if (from.Cs)
        names.append(QStringLiteral("Cs"));
    return names.join(QStringLiteral(", "));
}

// The source block stands for the page-3 values the estimation gave from the inputs it lists
// (SkinValuesFromEstimation), and names them: none when page 3 holds none, so that no value
// is printed beside inputs it was not made from. In vitro data give their values together
// from all their inputs; the predictive model each value from its own.
void WriteSourceBlock(ListWriter& w, const ModelState& s)
{
    const EstimationDataRecord& e = s.EstimationData;
    // SkinLayers 0 means the two-layer skin here and in every block below.
    const bool twoLayers = s.ModelChoice.SkinLayers == 0;
    const EstimatedSkinValues from = SkinValuesFromEstimation(s);
    if (!from.Any())
        return;
    const QString names = EstimatedNames(from, twoLayers);
    if (s.ParameterSource == 1) {
        w.Head(QStringLiteral("In Vitro Skin Permeation Data"));
        w.Line("Estimated Parameters", names);
        // For a one-layer skin, ThicknessSC, FluxIntact and LagIntact are reused as the whole
        // skin's thickness, flux and lag.
        if (twoLayers) {
            w.Line("Thickness of Stratum Corneum [cm]", e.ThicknessSC);
            w.Line("Thickness of Whole Skin (In Vitro) [cm]", e.ThicknessWhole);
            w.Line("Steady-State Flux Across Intact Skin [mcg/cm2/h]", e.FluxIntact);
            w.Line("Time Lag Across Intact Skin [h]", e.LagIntact);
            w.Line("Steady-State Flux Across Stripped Skin [mcg/cm2/h]", e.FluxStripped);
            w.Line("Time Lag Across Stripped Skin [h]", e.LagStripped);
        } else {
            w.Line("Thickness of Skin (In Vitro) [cm]", e.ThicknessSC);
            w.Line("Steady-State Flux Across Skin [mcg/cm2/h]", e.FluxIntact);
            w.Line("Time Lag Across Skin [h]", e.LagIntact);
        }
        return;
    }
    w.Head(QStringLiteral("Drug Properties & In Vitro Data"));
    w.Line("Estimated Parameters", names);
    // Cs is the value that draws on the thicknesses and the steady-state flux, so these three
    // lines follow its flag.
    if (from.Cs)
        w.Line("Thickness of Stratum Corneum [cm]", e.ThicknessSC);
    if (from.Cs && twoLayers)
        w.Line("Thickness of Whole Skin (In Vitro) [cm]", e.ThicknessWhole);
    if (from.Dsc)
        w.Line("Molecular Weight", e.MolecularWeight);
    if (from.Dvs)
        w.Line("Ratio of Diffusion Coefficient (Dvs/Dsc) [-]", e.DiffusivityRatio);
    if (from.Ksc)
        w.Line("Octanol/Water Partition Coefficient [-]", e.PartitionOW);
    if (from.Cs)
        w.Line("Steady-State Flux [mcg/cm2/h]", e.FluxForCs);
}

void WriteSkinStructureBlock(ListWriter& w, const ModelState& s)
{
    const SkinParamsRecord& k = s.SkinParams;
    const bool twoLayers = s.ModelChoice.SkinLayers == 0;
    // Condition 0 is the in vivo case, in which depths are given as distances to the dermal
    // microcirculation.
    const bool inVivo = k.Condition == 0;
    w.Head(QStringLiteral("Skin Structure"));
    // Exactly one case applies per combination. Two-layer in vitro lists the stratum corneum and
    // the whole skin. One-layer in vitro lists Thickness1 as the skin. In vivo lists the
    // microcirculation distance, taken from DermalDepth for two layers and from Thickness1 for
    // one.
    if (twoLayers)
        w.Line(QStringLiteral("Thickness of Stratum Corneum ") + LengthUnitName[k.Thickness1Unit], k.Thickness1);
    if (!inVivo && twoLayers)
        w.Line(QStringLiteral("Thickness of Whole Skin ") + LengthUnitName[k.DermalDepthUnit], k.DermalDepth);
    if (!inVivo && !twoLayers)
        w.Line(QStringLiteral("Thickness of Skin ") + LengthUnitName[k.Thickness1Unit], k.Thickness1);
    if (inVivo && twoLayers)
        w.Line(QStringLiteral("Distance to Dermal Microcirculation ") + LengthUnitName[k.DermalDepthUnit],
               k.DermalDepth);
    if (inVivo && !twoLayers)
        w.Line(QStringLiteral("Distance to Dermal Microcirculation ") + LengthUnitName[k.Thickness1Unit], k.Thickness1);
    if (inVivo && k.Clearance == 1) {
        // The subcutaneous tissue bounds the two-layer skin; the one-layer skin ends at its
        // thickness and takes the blood up at this depth, the two-layer skin at its dermal
        // distance, listed above.
        if (twoLayers)
            w.Line(QStringLiteral("Distance to Subcutaneous Tissue ") + LengthUnitName[k.SubcutDepthUnit],
                   k.SubcutDepth);
        else
            w.Line(QStringLiteral("Depth of Blood Uptake below Skin Surface ") + LengthUnitName[k.DermalDepthUnit],
                   k.DermalDepth);
        // Listed only in vivo with Clearance 1.
        w.Line("Blood Absorption Rate Constant [1/s]", E(k.AbsorptionRate));
    }
}

// Diffusion and partition lines of one drug (values of drug A, or of a metabolite).
void WritePermeationLines(ListWriter& w, bool twoLayers, double dsc, double dvs, double ksc)
{
    // A one-layer skin has a single diffusion coefficient, so dvs and ksc are not printed.
    if (twoLayers) {
        w.Line("Diffusion Coefficient in Stratum Corneum [cm2/s]", E(dsc));
        w.Line("Diffusion Coefficient in Viable Skin [cm2/s]", E(dvs));
        w.Line("Stratum Corneum/Viable Skin Partition Coefficient [-]", E(ksc));
    } else {
        w.Line("Diffusion Coefficient in Skin [cm2/s]", E(dsc));
    }
}

void WriteSkinPermeationBlock(ListWriter& w, const ModelState& s)
{
    const SkinParamsRecord& k = s.SkinParams;
    w.Head(QStringLiteral("Skin Permeation"));
    WritePermeationLines(w, s.ModelChoice.SkinLayers == 0, k.Dsc, k.Dvs, k.Ksc);
    // The surface concentration is listed only for Formulation 0, which has no formulation block.
    // Its varying mode follows as a caption with an empty label.
    if (s.ModelChoice.Formulation == 0) {
        w.Line(QStringLiteral("Skin Surface Concentration ") + ConcUnitNameCm3[k.SurfaceConcUnit], E(k.SurfaceConc));
        w.Line(QString(), PotentialModeName[k.SurfaceConcVaries]);
    }
    w.Line(QStringLiteral("Initial Drug Concentration in Skin ") + ConcUnitNameCm3[k.InitialSkinConcUnit],
           E(k.InitialSkinConc));
}

// The eight compartment lines of one drug, volumes and rate constants in their units.
struct PkValues {
    // The brace initialisers in WriteMetaboliteBlock and WriteParameterList depend on this field
    // order.
    double V1, V2, V3, K10, K12, K21, K13, K31;
    qint16 VolumeUnit, RateUnit;
};

void WritePkLines(ListWriter& w, const PkValues& p)
{
    const QString volume = VolumeUnitName[p.VolumeUnit];
    const QString rate = RateUnitName[p.RateUnit];
    w.Line(QStringLiteral("Volume of Distribution, V1 ") + volume, E(p.V1));
    w.Line(QStringLiteral("Volume of Distribution, V2 ") + volume, E(p.V2));
    w.Line(QStringLiteral("Volume of Distribution, V3 ") + volume, E(p.V3));
    w.Line(QStringLiteral("Elimination Rate Constant, k10 ") + rate, E(p.K10));
    w.Line(QStringLiteral("Transfer Rate Constant, k12 ") + rate, E(p.K12));
    w.Line(QStringLiteral("Transfer Rate Constant, k21 ") + rate, E(p.K21));
    w.Line(QStringLiteral("Transfer Rate Constant, k13 ") + rate, E(p.K13));
    w.Line(QStringLiteral("Transfer Rate Constant, k31 ") + rate, E(p.K31));
}

// The binding constants of one drug, stored in the stratum corneum fields for a 1-layer skin.
struct BindingValues {
    qint16 Scheme;
    double LangmuirPsc, LangmuirQsc, LangmuirPvs, LangmuirQvs;
    double FreundlichKsc, FreundlichExpSc, FreundlichKvs, FreundlichExpVs;
};

// The binding-constant lines by scheme (0 Langmuir, 1 Freundlich) and layers, in their order.
struct BindingLine {
    qint16 Scheme;
    bool TwoLayers;
    const char* Label;
    // A pointer to member lets one table row read any field. The one-layer rows reuse the stratum
    // corneum fields.
    double BindingValues::*Value;
};
// The table order is the printed order. A Langmuir two-layer skin gets four lines (psc, qsc, pvs,
// qvs) and a one-layer skin gets two (p, q).
constexpr BindingLine kBindingLines[] = {
    {0, true, "Binding Constant to Stratum Corneum, p(sc) [-]", &BindingValues::LangmuirPsc},
    {0, true, "Binding Constant to Stratum Corneum, q(sc) [mL/mcg]", &BindingValues::LangmuirQsc},
    {0, true, "Binding Constant to Viable Skin, p(vs) [-]", &BindingValues::LangmuirPvs},
    {0, true, "Binding Constant to Viable Skin, q(vs) [mL/mcg]", &BindingValues::LangmuirQvs},
    {0, false, "Binding Constant to Skin, p [-]", &BindingValues::LangmuirPsc},
    {0, false, "Binding Constant to Skin, q [mL/mcg]", &BindingValues::LangmuirQsc},
    {1, true, "Binding Constant to Stratum Corneum, K(sc) [-]", &BindingValues::FreundlichKsc},
    {1, true, "Binding Constant to Stratum Corneum, n(sc) [-]", &BindingValues::FreundlichExpSc},
    {1, true, "Binding Constant to Viable Skin, K(vs) [-]", &BindingValues::FreundlichKvs},
    {1, true, "Binding Constant to Viable Skin, n(vs) [-]", &BindingValues::FreundlichExpVs},
    {1, false, "Binding Constant to Skin, K [-]", &BindingValues::FreundlichKsc},
    {1, false, "Binding Constant to Skin, n [-]", &BindingValues::FreundlichExpSc},
};

// The constants keep their significant digits, as their page shows them: a Langmuir q of a few
// 1E-07 mL/mcg is no 0.
void WriteBindingConstants(ListWriter& w, bool twoLayers, const BindingValues& b)
{
    // A scheme other than 0 or 1 matches no row, so only the heading and the scheme caption
    // appear.
    for (const BindingLine& line : kBindingLines)
        if (line.Scheme == b.Scheme && line.TwoLayers == twoLayers)
            w.Line(line.Label, E(b.*line.Value));
}

void WriteBindingBlock(ListWriter& w, const ModelState& s)
{
    const BindingParamsRecord& b = s.BindingParams;
    w.Head(QStringLiteral("Skin Binding"));
    w.Line("Skin Binding Scheme", BindingSchemeName[b.Scheme]);
    // The values must follow the field order of BindingValues.
    WriteBindingConstants(w, s.ModelChoice.SkinLayers == 0,
                          {b.Scheme, b.LangmuirPsc, b.LangmuirQsc, b.LangmuirPvs, b.LangmuirQvs, b.FreundlichKsc,
                           b.FreundlichExpSc, b.FreundlichKvs, b.FreundlichExpVs});
}

void WriteMetabolismBlock(ListWriter& w, const ModelState& s)
{
    const MetabolismParamsRecord& m = s.MetabolismParams;
    const bool drugC = m.HasDrugC == 1;
    w.Head(QStringLiteral("Skin Metabolism"));
    w.Line("Skin Metabolism Scheme", MetabolismKineticsName[m.Kinetics]);
    // Kinetics 0 lists Vmax and Km pairs and 1 lists rate constants. Any other value lists
    // neither, but the enzyme and inhibition lines below are written for all kinetics.
    if (m.Kinetics == 0) {
        w.Line("Vmax (Drug A --> Drug B) [mcg/mL/s]", E(m.VmaxAB));
        w.Line("Km (Drug A --> Drug B) [mcg/mL]", E(m.KmAB));
        if (drugC) {
            w.Line("Vmax (Drug B --> Drug C) [mcg/mL/s]", E(m.VmaxBC));
            w.Line("Km (Drug B --> Drug C) [mcg/mL]", E(m.KmBC));
        }
    }
    if (m.Kinetics == 1) {
        w.Line("Reaction Rate Constant (Drug A --> Drug B) [1/s]", E(m.RateAB));
        if (drugC)
            w.Line("Reaction Rate Constant (Drug B --> Drug C) [1/s]", E(m.RateBC));
    }
    w.Line("Decay Rate Constant of Enzyme Activity [1/s]", E(m.EnzymeDecay));
    w.Line("Distribution Pattern of Skin Enzyme", EnzymeDistributionName[m.EnzymeDistribution]);
    // The depth line appears only for distribution pattern 1.
    if (m.EnzymeDistribution == 1)
        w.Line("Distance from Skin Surface to Maximum Activity Layer [cm]", m.MaxActivityDepth);
    w.Line("Inhibition Type", InhibitionName[m.Inhibition]);
    // Inhibition 0 lists only its caption.
    if (m.Inhibition != 0) {
        w.Line("Inhibitor Concentration [mcg/mL]", E(m.InhibitorConc));
        w.Line("Inhibition Constant [mcg/mL]", E(m.InhibitionConst));
    }
}

// Block of metabolite `k` (0 drug B, 1 drug C).
void WriteMetaboliteBlock(ListWriter& w, const ModelState& s, std::size_t k)
{
    const MetaboliteParamsRecord& m = s.MetaboliteParams;
    const bool twoLayers = s.ModelChoice.SkinLayers == 0;
    w.Head(k == 0 ? QStringLiteral("Metabolite (Drug B)") : QStringLiteral("Metabolite (Drug C)"));
    WritePermeationLines(w, twoLayers, m.Dsc[k], m.Dvs[k], m.Ksc[k]);
    // The metabolite follows the Binding option but uses its own BindingScheme[k], which can
    // differ from drug A's scheme.
    if (s.ModelChoice.Binding == 1) {
        WriteBindingConstants(w, twoLayers,
                              {m.BindingScheme[k], m.LangmuirPsc[k], m.LangmuirQsc[k], m.LangmuirPvs[k],
                               m.LangmuirQvs[k], m.FreundlichKsc[k], m.FreundlichExpSc[k], m.FreundlichKvs[k],
                               m.FreundlichExpVs[k]});
    }
    // In vivo only. Both metabolites share the one VolumeUnit and RateUnit.
    if (s.SkinParams.Condition == 0) {
        WritePkLines(
            w, {m.V1[k], m.V2[k], m.V3[k], m.K10[k], m.K12[k], m.K21[k], m.K13[k], m.K31[k], m.VolumeUnit, m.RateUnit});
    }
}

void WriteIontophoresisBlock(ListWriter& w, const ModelState& s)
{
    const IontoParamsRecord& i = s.IontoParams;
    w.Head(QStringLiteral("Iontophoresis"));
    // Each of the three times Time[0..2] has its own unit TimeUnit[0..2].
    w.Line(QStringLiteral("Starting Time of Iontophoretic Application ") + TimeUnitName[i.TimeUnit[0]], i.Time[0]);
    w.Line(QStringLiteral("Duration of Iontophoretic Application ") + TimeUnitName[i.TimeUnit[1]], i.Time[1]);
    w.Line(QStringLiteral("Periodic Cycle of Iontophoretic Application ") + TimeUnitName[i.TimeUnit[2]], i.Time[2]);
    w.Line("Electric Potential [V]", i.Potential);
    w.Line(QString(), PotentialModeName[i.PotentialMode]);
    w.Line("Drug Charge [-]", i.Charge);
    // A one-layer skin reuses PecletSc as the skin's Peclet number.
    if (s.ModelChoice.SkinLayers == 0) {
        w.Line("Peclet Number of Convective Flow in Stratum Corneum [-]", i.PecletSc);
        w.Line("Peclet Number of Convective Flow in Viable Skin [-]", i.PecletVs);
    } else {
        w.Line("Peclet Number of Convective Flow in Skin [-]", i.PecletSc);
    }
}

void WritePdBlock(ListWriter& w, const ModelState& s)
{
    const PdParamsRecord& p = s.PdParams;
    const int model = p.PkPdModel;
    const int equation = p.Equation;
    // Models 0 and 1 caption Equation from PdEquationName, while model 2 captions the same value
    // from JuskoModelName. Equations 0 and 1 are linear and 2 and 3 are Emax. For example, model 1
    // with equation 2 lists the type, k1e, ke0, E0, Emax, EC50 and Hill. A model outside 0 to 2
    // lists only the drug and model captions.
    const bool direct = model == 0 || model == 1;
    const bool linear = equation == 0 || equation == 1;
    const bool emax = equation == 2 || equation == 3;
    w.Head(QStringLiteral("PD Analysis"));
    w.Line("Effective Drug", DrugLongName[p.EffectiveDrug]);
    w.Line("PK/PD Model", PkPdModelName[model]);
    if (direct)
        w.Line("PD Model Type", PdEquationName[equation]);
    if (model == 2)
        w.Line("PD Model Type", JuskoModelName[equation]);
    if (model == 1) {
        w.Line("Transfer Rate Constant, k1e [1/s]", E(p.K1e));
        w.Line("Elimination Rate Constant, ke0 [1/s]", E(p.Ke0));
    }
    if (direct && linear) {
        w.Line("Slope, S [(Effect)/mcg/mL]", p.Slope);
        w.Line("Baseline; E0 [(Effect)] or I [-]", p.E0);
    }
    if (direct && emax) {
        w.Line("Baseline; E0 [(Effect)] or I [-]", p.E0);
        w.Line("Emax [(Effect)]", p.Emax);
        w.Line("EC50 [mcg/mL]", E(p.EC50));
        w.Line("Hill Coefficient (Sigmoidicity), n [-]", p.Hill);
    }
    if (model == 2) {
        // The response starts from its baseline and returns to it: E0 belongs to this model too.
        w.Line("Baseline; E0 [(Effect)] or I [-]", p.E0);
        w.Line("Zero-Order Rate Constant for Effect Production, k(in) [1/s]", E(p.Kin));
        w.Line("First-Order Rate Constant for Effect Loss, k(out) [1/s]", E(p.Kout));
        // The linear model-2 equations list IC50 in place of a slope.
        if (linear)
            w.Line("IC50 [mcg/mL]", E(p.IC50));
        if (emax) {
            w.Line("Emax [(Effect)]", p.Emax);
            w.Line("EC50 [mcg/mL]", E(p.EC50));
        }
    }
}

}  // namespace

void WriteParameterList(qint16 mode, qint16& row, ModelState& state)
{
    // The writer keeps a reference to `row`, so each block's lines advance the caller's row.
    ListWriter w(mode, row);
    const ModelChoiceRecord& mc = state.ModelChoice;
    WriteModelBlock(w, state);
    WriteScheduleBlock(w, state.Schedule);
    WriteFormulationBlock(w, state);
    WriteSourceBlock(w, state);
    WriteSkinStructureBlock(w, state);
    WriteSkinPermeationBlock(w, state);
    // Compartment values of drug A are listed in vivo only, like those of the metabolites.
    if (state.SkinParams.Condition == 0) {
        const PkParamsRecord& p = state.PkParams;
        w.Head(QStringLiteral("Pharmacokinetics"));
        WritePkLines(w, {p.V1, p.V2, p.V3, p.K10, p.K12, p.K21, p.K13, p.K31, p.VolumeUnit, p.RateUnit});
    }
    if (mc.Binding == 1)
        WriteBindingBlock(w, state);
    // The drug B block follows whenever metabolism is on, and the drug C block only with HasDrugC
    // 1.
    if (mc.Metabolism == 1) {
        WriteMetabolismBlock(w, state);
        WriteMetaboliteBlock(w, state, 0);
        if (state.MetabolismParams.HasDrugC == 1)
            WriteMetaboliteBlock(w, state, 1);
    }
    if (mc.Iontophoresis == 1)
        WriteIontophoresisBlock(w, state);
    if (mc.Pharmacodynamics == 1)
        WritePdBlock(w, state);
}
