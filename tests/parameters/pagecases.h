// Cases of the parameter pages over every model type and option, each with the page records a
// store of the shown pages must leave, written from the rules of the store: what a model uses
// comes back unchanged, what it does not use becomes 0.
#pragma once

#include "pagefields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pagecases {

// Every number of the page records with a value of its own that needs all 17 digits, units
// and choices on their second entries, and a schedule of three doses.
inline PageRecords FilledRecords()
{
    // Each call raises k and returns the double just above 0.1·k in the direction of 2·k, so the
    // values grow with every call: k = 1 gives the neighbour just above 0.1, and k = 2 the
    // neighbour just above 0.2. No two fields share a value, so a store that swaps two fields
    // cannot pass.
    int k = 0;
    auto next = [&k] {
        ++k;
        return std::nextafter(0.1 * k, 2.0 * k);
    };
    PageRecords r;
    ScheduleRecord& s = r.Schedule;
    s.CalcLength = 96;
    // Three doses match the three entries filled in each of the time and size arrays below.
    s.DoseCount = 3;
    s.TimeUnit = 1;
    // Values in a braced list are evaluated left to right, so the next() calls hand out numbers in
    // the order the fields are written. The first application time stays 0.
    s.ApplyTime = {0, next(), next()};
    s.RemoveTime = {next(), next(), next()};
    s.Size = {next(), next(), next()};
    FormulationParamsRecord& f = r.FormulationParams;
    for (double* v : {&f.Thickness, &f.Diffusivity, &f.InitialConc, &f.Solubility, &f.LoadingRatio, &f.Partition,
                      &f.DissolutionRate, &f.VehicleVolume})
        *v = next();
    f.ThicknessUnit = 1;
    f.InitialConcUnit = 1;
    f.SolubilityUnit = 2;
    f.DissolutionControlled = 1;
    SkinParamsRecord& sk = r.SkinParams;
    for (double* v : {&sk.Thickness1, &sk.DermalDepth, &sk.SubcutDepth, &sk.AbsorptionRate, &sk.Dsc, &sk.Dvs, &sk.Ksc,
                      &sk.SurfaceConc, &sk.InitialSkinConc})
        *v = next();
    sk.Thickness1Unit = 2;
    sk.DermalDepthUnit = 1;
    sk.SubcutDepthUnit = 1;
    sk.SurfaceConcUnit = 1;
    sk.InitialSkinConcUnit = 0;
    sk.Clearance = 1;
    sk.SurfaceConcVaries = 1;
    sk.SurfaceConcRatio = {1.0, 0.5};
    sk.SurfaceConcCount = 1;
    PkParamsRecord& pk = r.PkParams;
    for (double* v : {&pk.V1, &pk.V2, &pk.V3, &pk.K10, &pk.K12, &pk.K21, &pk.K13, &pk.K31})
        *v = next();
    pk.VolumeUnit = 0;
    pk.RateUnit = 1;
    BindingParamsRecord& b = r.BindingParams;
    for (double* v : {&b.LangmuirPsc, &b.LangmuirQsc, &b.LangmuirPvs, &b.LangmuirQvs, &b.FreundlichKsc,
                      &b.FreundlichExpSc, &b.FreundlichKvs, &b.FreundlichExpVs})
        *v = next();
    MetabolismParamsRecord& m = r.MetabolismParams;
    for (double* v : {&m.VmaxAB, &m.KmAB, &m.VmaxBC, &m.KmBC, &m.RateAB, &m.RateBC, &m.EnzymeDecay, &m.MaxActivityDepth,
                      &m.InhibitorConc, &m.InhibitionConst})
        *v = next();
    m.Inhibition = 2;
    m.EnzymeDistribution = 1;
    MetaboliteParamsRecord& mp = r.MetaboliteParams;
    using M = MetaboliteParamsRecord;
    // Each pointer to member picks one pair of the metabolite record. Entry 0 is filled before
    // entry 1. ExpectedAfterStore keeps entry 1 only when drug C is formed.
    for (DrugPair M::*pair :
         {&M::Dsc, &M::Dvs, &M::Ksc, &M::LangmuirPsc, &M::LangmuirQsc, &M::LangmuirPvs, &M::LangmuirQvs,
          &M::FreundlichKsc, &M::FreundlichExpSc, &M::FreundlichKvs, &M::FreundlichExpVs, &M::V1, &M::V2, &M::V3,
          &M::K10, &M::K12, &M::K21, &M::K13, &M::K31}) {
        (mp.*pair)[0] = next();
        (mp.*pair)[1] = next();
    }
    mp.VolumeUnit = 0;
    mp.RateUnit = 1;
    IontoParamsRecord& io = r.IontoParams;
    for (double* v :
         {&io.Time[0], &io.Time[1], &io.Time[2], &io.Time[3], &io.Potential, &io.Charge, &io.PecletSc, &io.PecletVs})
        *v = next();
    io.TimeUnit = {1, 0, 1, 1};
    io.PotentialMode = 1;
    PdParamsRecord& pd = r.PdParams;
    for (double* v : {&pd.E0, &pd.Slope, &pd.EC50, &pd.Emax, &pd.Hill, &pd.K1e, &pd.Ke0, &pd.Kin, &pd.Kout, &pd.IC50})
        *v = next();
    pd.EffectiveDrug = 1;
    // A non-empty text, so that the clearing done when pharmacodynamics is off shows in the
    // comparison.
    r.EffectUnitText = QStringLiteral("mmHg");
    return r;
}

// The records a store of the shown pages leaves: the fields of each part of the model that is
// not in use are 0, the others as they were; drug C follows its kinetics.
inline PageRecords ExpectedAfterStore(const PageRecords& o)
{
    // Starting from a copy means every field not reset below is expected to come back unchanged.
    // This covers the schedule, the pharmacokinetic record, units and choices.
    PageRecords e = o;
    const ModelChoiceRecord& c = o.ModelChoice;
    // A SkinLayers value of 0 is the two-layer skin and 1 is the one-layer skin. For example,
    // Choice(2, 1, …) gives twoLayers == false.
    const bool twoLayers = c.SkinLayers == 0;

    FormulationParamsRecord& f = e.FormulationParams;
    const FormulationParamsRecord& of = o.FormulationParams;
    // All formulation numbers are cleared first and only those of the chosen formulation are
    // copied back. Formulation 0, or any value above 3, keeps none of them. Units and the
    // dissolution flag are left as they were.
    f.Thickness = f.Diffusivity = f.Partition = f.InitialConc = f.Solubility = f.LoadingRatio = 0;
    f.DissolutionRate = f.VehicleVolume = 0;
    if (c.Formulation == 1) {
        f.Thickness = of.Thickness;
        f.Diffusivity = of.Diffusivity;
        f.Partition = of.Partition;
        f.InitialConc = of.InitialConc;
    } else if (c.Formulation == 2) {
        f.Thickness = of.Thickness;
        f.Diffusivity = of.Diffusivity;
        f.Partition = of.Partition;
        f.Solubility = of.Solubility;
        f.LoadingRatio = of.LoadingRatio;
        // The dissolution rate survives only for a dissolution-controlled formulation 2. The first
        // cases set that flag from the layer count, so both branches are run.
        f.DissolutionRate = of.DissolutionControlled == 1 ? of.DissolutionRate : 0;
    } else if (c.Formulation == 3) {
        f.InitialConc = of.InitialConc;
        f.VehicleVolume = of.VehicleVolume;
        f.Partition = of.Partition;
    }

    // The subcutaneous distance bounds the two-layer skin only: the one-layer pages do not read
    // it, and the case keeps it for the two-layer skin.
    SkinParamsRecord& sk = e.SkinParams;
    // Without clearance, the absorption rate is cleared together with the subcutaneous depth.
    // FilledRecords sets Clearance to 1, so only the in vitro case with clearance 0 exercises
    // this.
    if (sk.Clearance != 1)
        sk.SubcutDepth = sk.AbsorptionRate = 0;

    BindingParamsRecord& b = e.BindingParams;
    const BindingParamsRecord& ob = o.BindingParams;
    // Resetting the whole record to its defaults and then copying back Scheme means the scheme is
    // always kept. The numbers are kept only when binding is on. Scheme 0 keeps the Langmuir pair,
    // scheme 1 the Freundlich pair, and the viable-layer pair is kept only on a two-layer skin.
    b = BindingParamsRecord{};
    b.Scheme = ob.Scheme;
    if (c.Binding == 1) {
        if (ob.Scheme == 0) {
            b.LangmuirPsc = ob.LangmuirPsc;
            b.LangmuirQsc = ob.LangmuirQsc;
            if (twoLayers) {
                b.LangmuirPvs = ob.LangmuirPvs;
                b.LangmuirQvs = ob.LangmuirQvs;
            }
        } else if (ob.Scheme == 1) {
            b.FreundlichKsc = ob.FreundlichKsc;
            b.FreundlichExpSc = ob.FreundlichExpSc;
            if (twoLayers) {
                b.FreundlichKvs = ob.FreundlichKvs;
                b.FreundlichExpVs = ob.FreundlichExpVs;
            }
        }
    }

    MetabolismParamsRecord& m = e.MetabolismParams;
    const MetabolismParamsRecord& om = o.MetabolismParams;
    // Kinetics, Inhibition, EnzymeDistribution, MaxActivityDepth and HasDrugC are not cleared.
    // With metabolism off, HasDrugC therefore keeps whatever the case gave it.
    m.VmaxAB = m.KmAB = m.VmaxBC = m.KmBC = m.RateAB = m.RateBC = 0;
    m.EnzymeDecay = m.InhibitorConc = m.InhibitionConst = 0;
    MetaboliteParamsRecord& mp = e.MetaboliteParams;
    const MetaboliteParamsRecord& omp = o.MetaboliteParams;
    using M = MetaboliteParamsRecord;
    const std::vector<DrugPair M::*> all = {&M::Dsc,
                                            &M::Dvs,
                                            &M::Ksc,
                                            &M::LangmuirPsc,
                                            &M::LangmuirQsc,
                                            &M::LangmuirPvs,
                                            &M::LangmuirQvs,
                                            &M::FreundlichKsc,
                                            &M::FreundlichExpSc,
                                            &M::FreundlichKvs,
                                            &M::FreundlichExpVs,
                                            &M::V1,
                                            &M::V2,
                                            &M::V3,
                                            &M::K10,
                                            &M::K12,
                                            &M::K21,
                                            &M::K13,
                                            &M::K31};
    // All 19 pairs are cleared for both drugs before the entries in use are copied back.
    for (DrugPair M::*pair : all)
        mp.*pair = DrugPair{0, 0};
    if (c.Metabolism == 1) {
        if (om.Kinetics == 0) {
            m.VmaxAB = om.VmaxAB;
            m.KmAB = om.KmAB;
            // Under Michaelis-Menten, drug C exists only when both Vmax and Km of B to C are
            // nonzero. A case with VmaxBC = 0 and a filled KmBC therefore yields HasDrugC = 0, and
            // both values are cleared.
            m.HasDrugC = om.VmaxBC != 0 && om.KmBC != 0 ? 1 : 0;
            if (m.HasDrugC == 1) {
                m.VmaxBC = om.VmaxBC;
                m.KmBC = om.KmBC;
            }
        } else if (om.Kinetics == 1) {
            m.RateAB = om.RateAB;
            m.RateBC = om.RateBC;
            // Under first order, RateBC is kept even when it is 0, but drug C then counts as not
            // formed.
            m.HasDrugC = om.RateBC != 0 ? 1 : 0;
        }
        m.EnzymeDecay = om.EnzymeDecay;
        // Any nonzero inhibition setting keeps both inhibitor numbers. The metabolism cases use 0
        // or 3, so both outcomes occur.
        if (om.Inhibition != 0) {
            m.InhibitorConc = om.InhibitorConc;
            m.InhibitionConst = om.InhibitionConst;
        }
        // Index 0 is always restored. Index 1 is restored only when the derived HasDrugC is 1, so
        // drug C's entries stay 0 otherwise.
        for (int d = 0; d < 2; ++d) {
            if (d == 1 && m.HasDrugC != 1)
                continue;
            const std::size_t i = std::size_t(d);
            // These nine pairs are kept for every skin model. The viable-layer diffusivity and Ksc
            // are added only on two layers.
            std::vector<DrugPair M::*> used = {&M::Dsc, &M::V1,  &M::V2,  &M::V3, &M::K10,
                                               &M::K12, &M::K21, &M::K13, &M::K31};
            if (twoLayers) {
                used.push_back(&M::Dvs);
                used.push_back(&M::Ksc);
            }
            if (c.Binding == 1) {
                // Each drug uses its own scheme from the metabolite record, not the parent's
                // Scheme. With BindingScheme {0, 1}, drug index 0 keeps the Langmuir pairs and
                // index 1 the Freundlich pairs. Any other scheme value adds none.
                const bool langmuir = omp.BindingScheme[i] == 0;
                const bool freundlich = omp.BindingScheme[i] == 1;
                if (langmuir)
                    used.insert(used.end(), {&M::LangmuirPsc, &M::LangmuirQsc});
                if (langmuir && twoLayers)
                    used.insert(used.end(), {&M::LangmuirPvs, &M::LangmuirQvs});
                if (freundlich)
                    used.insert(used.end(), {&M::FreundlichKsc, &M::FreundlichExpSc});
                if (freundlich && twoLayers)
                    used.insert(used.end(), {&M::FreundlichKvs, &M::FreundlichExpVs});
            }
            for (DrugPair M::*pair : used)
                (mp.*pair)[i] = (omp.*pair)[i];
        }
    }

    IontoParamsRecord& io = e.IontoParams;
    const IontoParamsRecord& oio = o.IontoParams;
    // Time[3] and the time units are not cleared here. When iontophoresis is on, the full original
    // record is copied back, including PotentialMode and the units.
    io.Time[0] = io.Time[1] = io.Time[2] = 0;
    io.Potential = io.Charge = io.PecletSc = io.PecletVs = 0;
    io.PotentialMode = 0;
    if (c.Iontophoresis == 1) {
        io = oio;
        if (!twoLayers)
            io.PecletVs = 0;
    }

    PdParamsRecord& pd = e.PdParams;
    const PdParamsRecord& opd = o.PdParams;
    // All ten effect numbers are cleared. When pharmacodynamics is on, E0 is always restored and
    // the others depend on the model and equation.
    pd.Slope = pd.E0 = pd.Emax = pd.EC50 = pd.Hill = pd.K1e = pd.Ke0 = pd.Kin = pd.Kout = pd.IC50 = 0;
    e.EffectUnitText.clear();
    if (c.Pharmacodynamics == 1) {
        pd.E0 = opd.E0;
        // Equations 0 and 1 use the slope, and 2 and 3 use Emax, EC50 and Hill. Models 0 and 1
        // share that choice, and model 1 also keeps K1e and Ke0. Model 2 keeps Kin and Kout plus
        // IC50 for a linear equation, or Emax and EC50 (not Hill) otherwise. Any other model or
        // equation keeps only E0.
        const bool linear = opd.Equation == 0 || opd.Equation == 1;
        const bool emax = opd.Equation == 2 || opd.Equation == 3;
        if (opd.PkPdModel == 0 || opd.PkPdModel == 1) {
            if (linear)
                pd.Slope = opd.Slope;
            if (emax) {
                pd.Emax = opd.Emax;
                pd.EC50 = opd.EC50;
                pd.Hill = opd.Hill;
            }
            if (opd.PkPdModel == 1) {
                pd.K1e = opd.K1e;
                pd.Ke0 = opd.Ke0;
            }
        } else if (opd.PkPdModel == 2 && (linear || emax)) {
            pd.Kin = opd.Kin;
            pd.Kout = opd.Kout;
            if (linear)
                pd.IC50 = opd.IC50;
            else {
                pd.Emax = opd.Emax;
                pd.EC50 = opd.EC50;
            }
        }
        e.EffectUnitText = o.EffectUnitText;
        // The effective drug is one the case forms: drug A, drug B with metabolism, drug C
        // with its step from B; a drug no longer formed gives way to the last one formed.
        const qint16 lastFormed = c.Metabolism != 1 ? 0 : m.HasDrugC == 1 ? 2 : 1;
        pd.EffectiveDrug = std::min(opd.EffectiveDrug, lastFormed);
    }
    return e;
}

// Compares record by record, so that a difference names its record.
inline void ExpectSameRecords(const PageRecords& got, const PageRecords& want)
{
    // Each record's own operator== is used, and the streamed name tells which record differs.
    EXPECT_TRUE(got.Schedule == want.Schedule) << "Schedule";
    EXPECT_TRUE(got.FormulationParams == want.FormulationParams) << "FormulationParams";
    EXPECT_TRUE(got.SkinParams == want.SkinParams) << "SkinParams";
    EXPECT_TRUE(got.PkParams == want.PkParams) << "PkParams";
    EXPECT_TRUE(got.BindingParams == want.BindingParams) << "BindingParams";
    EXPECT_TRUE(got.MetabolismParams == want.MetabolismParams) << "MetabolismParams";
    EXPECT_TRUE(got.MetaboliteParams == want.MetaboliteParams) << "MetaboliteParams";
    EXPECT_TRUE(got.IontoParams == want.IontoParams) << "IontoParams";
    EXPECT_TRUE(got.PdParams == want.PdParams) << "PdParams";
    // Converting to std::string lets the failure message print both texts.
    EXPECT_EQ(got.EffectUnitText.toStdString(), want.EffectUnitText.toStdString());
}

// A case's name labels the test. Its set function turns the filled records into that case's model
// choice and options before the store.
struct PageCase {
    std::string name;
    std::function<void(PageRecords&)> set;
};

inline ModelChoiceRecord Choice(int formulation, int layers, int binding, int metabolism, int ionto, int pd)
{
    ModelChoiceRecord c;
    c.Formulation = qint16(formulation);
    c.SkinLayers = qint16(layers);
    // The model type is derived from the other two, so that formulation 2 with layer count 1 gives
    // 5.
    c.ModelType = qint16(formulation * 2 + layers);
    c.Binding = qint16(binding);
    c.Metabolism = qint16(metabolism);
    c.Iontophoresis = qint16(ionto);
    c.Pharmacodynamics = qint16(pd);
    return c;
}

// Formulations x skin models x binding schemes; metabolism with each kinetics (with and
// without drug C), enzyme distribution, inhibition and metabolite binding schemes;
// iontophoresis; pharmacodynamics with each model and equation; in vivo and in vitro.
inline std::vector<PageCase> RoundTripCases()
{
    std::vector<PageCase> cases;
    // There are 4 formulations × 2 skin models × 3 binding settings, making 24 cases. Binding 0
    // turns binding off, 1 uses scheme 0 and 2 uses scheme 1.
    for (int f = 0; f < 4; ++f) {
        for (int layers = 0; layers < 2; ++layers) {
            for (int binding = 0; binding < 3; ++binding) {
                cases.push_back({"formulation " + std::to_string(f) + ", layers " + std::to_string(layers)
                                     + ", binding " + std::to_string(binding),
                                 [=](PageRecords& r) {
                                     r.ModelChoice = Choice(f, layers, binding > 0 ? 1 : 0, 0, 0, 0);
                                     r.BindingParams.Scheme = qint16(binding == 2 ? 1 : 0);
                                     r.FormulationParams.DissolutionControlled = qint16(layers);
                                 }});
            }
        }
    }
    struct Metabolism {
        const char* name;
        int kinetics;
        bool drugC;
    };
    const Metabolism kinetics[] = {{"Michaelis-Menten with drug C", 0, true},
                                   {"Michaelis-Menten without drug C", 0, false},
                                   {"first order with drug C", 1, true},
                                   {"first order without drug C", 1, false}};
    for (const Metabolism& k : kinetics) {
        for (int layers = 0; layers < 2; ++layers) {
            for (int schemes = 0; schemes < 2; ++schemes) {
                cases.push_back({std::string(k.name) + ", layers " + std::to_string(layers) + ", schemes "
                                     + std::to_string(schemes),
                                 [=](PageRecords& r) {
                                     r.ModelChoice = Choice(1, layers, 1, 1, 0, 0);
                                     MetabolismParamsRecord& m = r.MetabolismParams;
                                     m.Kinetics = qint16(k.kinetics);
                                     // Starting from the opposite of the expected value makes a
                                     // store that copies HasDrugC instead of deriving it fail.
                                     m.HasDrugC = k.drugC ? 0 : 1;  // the store derives it anew
                                     if (!k.drugC) {
                                         m.VmaxBC = 0;  // Km of B -> C alone makes no drug C
                                         m.RateBC = 0;
                                     }
                                     // Scheme 0 pairs with no inhibition and scheme 1 with
                                     // inhibition 3, so inhibitor numbers are both cleared and
                                     // kept across the 16 cases.
                                     m.EnzymeDistribution = qint16(schemes);
                                     m.Inhibition = qint16(schemes == 0 ? 0 : 3);
                                     // The two drugs take opposite schemes, so each scheme is seen
                                     // on both drug entries.
                                     r.MetaboliteParams.BindingScheme = {qint16(schemes), qint16(1 - schemes)};
                                 }});
            }
        }
    }
    // With metabolism off, HasDrugC is expected to come back as set, while every metabolism and
    // metabolite number becomes 0.
    cases.push_back({"metabolism off keeps drug C", [](PageRecords& r) {
                         r.ModelChoice = Choice(0, 0, 1, 0, 0, 0);
                         r.MetabolismParams.HasDrugC = 1;
                     }});
    for (int layers = 0; layers < 2; ++layers)
        cases.push_back({"iontophoresis, layers " + std::to_string(layers),
                         [=](PageRecords& r) { r.ModelChoice = Choice(2, layers, 0, 0, 1, 0); }});
    // There are 3 models × 4 equations, making 12 cases, all on formulation 3 with a two-layer
    // skin.
    for (int model = 0; model < 3; ++model) {
        for (int equation = 0; equation < 4; ++equation) {
            cases.push_back(
                {"pharmacodynamics model " + std::to_string(model) + ", equation " + std::to_string(equation),
                 [=](PageRecords& r) {
                     r.ModelChoice = Choice(3, 0, 0, 0, 0, 1);
                     r.PdParams.PkPdModel = qint16(model);
                     r.PdParams.Equation = qint16(equation);
                 }});
        }
    }
    // Drug C as the effective drug, with and without the step B -> C that forms it.
    for (double rateBC : {0.0, 2e-4}) {
        // HasDrugC starts at 1 in both cases. The expected effective drug comes out as 1 for a
        // rate of 0 and 2 for 2e-4.
        cases.push_back({"effective drug C, rate B -> C " + std::to_string(rateBC), [=](PageRecords& r) {
                             r.ModelChoice = Choice(0, 0, 0, 1, 0, 1);
                             r.MetabolismParams.Kinetics = 1;
                             r.MetabolismParams.RateBC = rateBC;
                             r.MetabolismParams.HasDrugC = 1;
                             r.PdParams.EffectiveDrug = 2;
                         }});
    }
    // ExpectedAfterStore does not read Condition, so these two cases differ only in whether the
    // subcutaneous depth and absorption rate survive.
    for (int clearance = 0; clearance < 2; ++clearance)
        cases.push_back({"in vitro, clearance " + std::to_string(clearance), [=](PageRecords& r) {
                             r.ModelChoice = Choice(0, 0, 0, 1, 0, 0);
                             r.SkinParams.Condition = 1;
                             r.SkinParams.Clearance = qint16(clearance);
                         }});
    // The cases add up to 24 + 16 + 1 + 2 + 12 + 2 + 2 = 59.
    return cases;
}

}  // namespace pagecases
