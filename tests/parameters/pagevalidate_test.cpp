// The validation rules of the pages as one table of (model, page, box, text, valid?) rows,
// starting from the default case as the pages show it.
#include "pagecases.h"
#include "pagestore.h"
#include "pagevalidate.h"

#include "defaults.h"
#include "simsetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// The same defaults as the page tests: the model state set for a default printer page, turned into
// page records with the model choice left as the defaults hold it.
PageRecords DefaultRecords()
{
    ModelState state;
    SetModelDefaults(state, PrinterPage{});
    return PageRecordsOf(state);
}

// The default case with `change` applied to the model choice and stored choices, shown.
struct Setting {
    // The records the pages were shown from; validation reads the typed texts in values against
    // them.
    PageRecords records;
    // The pages as shown with a '.' separator, ready to be typed over.
    PageValues values;
};

// The rows pass nullptr for the default case, so change is called only when set. The pages are
// shown after it, so boxes, lists and frames follow the changed choice.
Setting Shown(const std::function<void(PageRecords&)>& change)
{
    Setting s{DefaultRecords(), {}};
    if (change)
        change(s.records);
    s.values = ShowPageValues(s.records, QLatin1Char('.'));
    return s;
}

// `Shown(change)` with `boxes` typed over it.
Setting Typed(const std::function<void(PageRecords&)>& change,
              const std::vector<std::pair<const char*, const char*>>& boxes)
{
    // Names that start with "cbo" are lists, whose text is taken as an index by QString::toInt,
    // which gives 0 for a text it cannot read. Other names set the box text. Only the shown values
    // change, never s.records, so a check must read what was typed.
    Setting s = Shown(change);
    for (const auto& [name, text] : boxes) {
        if (QString(name).startsWith("cbo"))
            s.values.Choices[name] = QString(text).toInt();
        else
            s.values.Boxes[name].Text = text;
    }
    return s;
}

void Choose(PageRecords& r, int formulation, int layers, int binding, int metabolism, int ionto, int pd)
{
    // Argument order as pagecases::Choice takes it: formulation, skin layers, binding, metabolism,
    // iontophoresis, pharmacodynamics.
    r.ModelChoice = pagecases::Choice(formulation, layers, binding, metabolism, ionto, pd);
}

struct Row {
    // Printed by SCOPED_TRACE to name the failing row.
    const char* what;
    // Applied to the default records before they are shown; nullptr leaves the default case.
    std::function<void(PageRecords&)> model;
    // The one page that ValidatePage checks, so a typed box on another page does not count for the
    // row.
    int page;
    std::vector<std::pair<const char*, const char*>> boxes;  // texts typed into the boxes
    // The expected ValidatePage(...).Valid.
    bool valid;
};

const std::vector<Row>& Rows()
{
    // Formulation code 2, the dispersed matrix, as the rows' names call it.
    const auto dispersed = [](PageRecords& r) { Choose(r, 2, 0, 0, 0, 0, 0); };
    // In vivo, the default condition 0, with subcutaneous clearance. By the fault texts the
    // default subcutaneous distance is 0.05 cm and the dermal depth 0.02 cm.
    const auto subcut = [](PageRecords& r) { r.SkinParams.Clearance = 1; };
    const auto inVitroSubcut = [](PageRecords& r) {
        r.SkinParams.Clearance = 1;
        r.SkinParams.Condition = 1;
    };
    // Metabolism on with the default kinetics code 0, the Michaelis-Menten rows' setting.
    const auto metabolism = [](PageRecords& r) { Choose(r, 0, 0, 0, 1, 0, 0); };
    const auto firstOrder = [](PageRecords& r) {
        Choose(r, 0, 0, 0, 1, 0, 0);
        r.MetabolismParams.Kinetics = 1;
    };
    const auto convex = [](PageRecords& r) {
        Choose(r, 0, 0, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
    };
    // Binding and metabolism on with drug C cleared, so page 7 reads drug B's values and drug C's
    // binding but not drug C's permeation.
    const auto withoutC = [](PageRecords& r) {
        Choose(r, 0, 0, 1, 1, 0, 0);
        r.MetabolismParams.HasDrugC = 0;
    };
    const auto pd = [](PageRecords& r) { Choose(r, 0, 0, 0, 0, 0, 1); };
    const auto oneLayer = [](PageRecords& r) { Choose(r, 0, 1, 0, 0, 0, 0); };
    // One layer of 0.002 cm taking the blood up half-way down.
    const auto oneLayerSubcut = [](PageRecords& r) {
        // Rows with this setting compare the uptake depth with the 0.002 cm skin in one unit.
        // 0.019 mm is 0.0019 cm and passes. 20 mcm is 0.002 cm, the thickness itself, and fails,
        // since the depth must lie strictly above it.
        Choose(r, 0, 1, 0, 0, 0, 0);
        r.SkinParams.Clearance = 1;
        // DermalDepth is also the field behind the one-layer uptake box txt2P(3), so this sets the
        // uptake depth. The default 0.02 cm lies below the 0.002 cm skin and fails, as the row at
        // the default dermal depth shows.
        r.SkinParams.DermalDepth = 0.001;
    };
    const auto oneLayerInVitroSubcut = [](PageRecords& r) {
        Choose(r, 0, 1, 0, 0, 0, 0);
        r.SkinParams.Clearance = 1;
        r.SkinParams.Condition = 1;
    };
    // One layer of 0.002 cm with a convex enzyme: its peak lies within the skin, the bottom
    // included; the defaults put it at 0.01 cm.
    const auto oneLayerConvex = [](PageRecords& r) {
        // Rows compare the peak with the thickness in cm. 0.0025 cm in a skin of 0.03 mm (0.003
        // cm) passes, 0.003 cm in 20 mcm (0.002 cm) fails, and 0.002 cm, the bottom itself,
        // passes.
        Choose(r, 0, 1, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
    };
    const auto oneLayerInVitroConvex = [](PageRecords& r) {
        Choose(r, 0, 1, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
        r.SkinParams.Condition = 1;
    };
    const auto oneLayerUniform = [](PageRecords& r) { Choose(r, 0, 1, 0, 1, 0, 0); };
    // Two layers with a convex enzyme: the skin ends at 0.02 cm in vitro (whole skin) and in vivo
    // (dermal microcirculation), at 0.05 cm where the blood takes the drug up in the skin.
    const auto inVitroConvex = [](PageRecords& r) {
        // With condition 1 the bound is the whole skin of txt2P(1): 0.03 cm passes under 0.3 mm
        // (0.03 cm) and fails under 0.2 mm (0.02 cm).
        Choose(r, 0, 0, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
        r.SkinParams.Condition = 1;
    };
    const auto inVitroSubcutConvex = [&](PageRecords& r) {
        inVitroConvex(r);
        r.SkinParams.Clearance = 1;
    };
    const auto subcutConvex = [](PageRecords& r) {
        // In vivo with clearance, the bound moves to the subcutaneous distance of 0.05 cm: 0.03 cm
        // passes and 0.0500001 fails. Typing 0.025 on page 2 lowers the bound, so 0.03 fails even
        // though that box is on another page.
        Choose(r, 0, 0, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
        r.SkinParams.Clearance = 1;
    };
    // Iontophoresis with the one-layer skin, so page 8 reads its one-layer Peclet box and not the
    // two-layer one.
    const auto ionto = [](PageRecords& r) { Choose(r, 0, 1, 0, 0, 1, 0); };
    const auto freundlich = [](PageRecords& r) {
        // Binding on with the one-layer skin and scheme 1, which the rows call Freundlich.
        Choose(r, 0, 1, 1, 0, 0, 0);
        r.BindingParams.Scheme = 1;
    };
    // Rows with a null model run on the default case: constant concentration and a two-layer skin
    // in vivo with a sink. Depths are compared in one unit: a dermal depth of 0.3 with list index
    // 1 (mm) is 0.03 cm, below the 0.002 cm stratum corneum, and passes. 10 with index 2 (mcm) is
    // 0.001 cm, above it, and fails.
    static const std::vector<Row> rows = {
        {"default case", nullptr, 0, {}, true},
        {"calculation length 0", nullptr, 0, {{"txt0P", "0"}}, false},
        {"calculation length 1", nullptr, 0, {{"txt0P", "1"}}, true},
        {"calculation length below one hour", nullptr, 0, {{"txt0P", "0.5"}}, false},
        {"calculation length beyond 16 bits", nullptr, 0, {{"txt0P", "40000"}}, false},
        {"constant delivery: page 1 not read", nullptr, 1, {{"txt1P(0)", "-5"}}, true},
        {"dissolved matrix thickness 0",
         [](PageRecords& r) { Choose(r, 1, 0, 0, 0, 0, 0); },
         1,
         {{"txt1P(0)", "0"}},
         false},
        {"loading ratio exactly 1", dispersed, 1, {{"txt1P(8)", "1"}}, true},
        {"loading ratio 0.99", dispersed, 1, {{"txt1P(8)", "0.99"}}, false},
        {"dissolution rate 0 unticked", dispersed, 1, {{"txt1P(9)", "0"}}, true},
        {"dissolution rate negative unticked", dispersed, 1, {{"txt1P(9)", "-1"}}, false},
        {"vehicle volume 0", [](PageRecords& r) { Choose(r, 3, 0, 0, 0, 0, 0); }, 1, {{"txt1P(11)", "0"}}, false},
        {"stratum corneum thickness empty", nullptr, 2, {{"txt2P(0)", ""}}, false},
        {"sink: subcutaneous boxes not read", nullptr, 2, {{"txt2P2(1)", "0"}}, true},
        {"in vitro: subcutaneous boxes not read", inVitroSubcut, 2, {{"txt2P2(1)", "0"}}, true},
        {"in vivo, subcutaneous: absorption rate 0", subcut, 2, {{"txt2P2(0)", "0"}, {"txt2P2(1)", "0.05"}}, true},
        // The defaults put the subcutaneous tissue below the dermal depth: the option runs as chosen.
        {"in vivo, subcutaneous: the default depths", subcut, 2, {}, true},
        {"in vivo, subcutaneous: distance 0", subcut, 2, {{"txt2P2(1)", "0"}}, false},
        // The dermal depth lies below the stratum corneum, compared in one unit.
        {"dermal depth above the stratum corneum", nullptr, 2, {{"txt2P(1)", "0.001"}}, false},
        {"dermal depth equal to the stratum corneum", nullptr, 2, {{"txt2P(1)", "0.002"}}, false},
        {"dermal depth 0.3 mm under 0.002 cm", nullptr, 2, {{"txt2P(1)", "0.3"}, {"cbo2P(1)", "1"}}, true},
        {"dermal depth 10 mcm under 0.002 cm", nullptr, 2, {{"txt2P(1)", "10"}, {"cbo2P(1)", "2"}}, false},
        {"stratum corneum 15 mcm over 0.002 cm",
         nullptr,
         2,
         {{"txt2P(0)", "15"}, {"cbo2P(0)", "2"}, {"txt2P(1)", "0.002"}},
         true},
        {"subcutaneous tissue above the dermal depth", subcut, 2, {{"txt2P2(1)", "0.01"}}, false},
        {"subcutaneous tissue 1 mm under 0.02 cm", subcut, 2, {{"txt2P2(1)", "1"}, {"cbo2P2", "1"}}, true},
        // The one-layer skin ends at its thickness: the subcutaneous distance is not read.
        {"one layer, subcutaneous: subcutaneous distance not read", oneLayerSubcut, 2, {{"txt2P2(1)", "0"}}, true},
        {"one layer, subcutaneous: subcutaneous distance within the skin",
         oneLayerSubcut,
         2,
         {{"txt2P(2)", "0.03"}, {"txt2P2(1)", "0.02"}},
         true},
        {"one layer: dermal box not read", oneLayer, 2, {{"txt2P(1)", "0"}}, true},
        // The one-layer skin's depth of blood uptake counts with subcutaneous migration in vivo.
        {"one layer, subcutaneous: uptake depth 0", oneLayerSubcut, 2, {{"txt2P(3)", "0"}}, false},
        {"one layer, subcutaneous: uptake depth empty", oneLayerSubcut, 2, {{"txt2P(3)", ""}}, false},
        {"one layer, subcutaneous: uptake depth 1 mcm",
         oneLayerSubcut,
         2,
         {{"txt2P(3)", "1"}, {"cbo2P(3)", "2"}},
         true},
        // It lies inside the skin, above its thickness, compared in one unit.
        {"one layer, subcutaneous: uptake depth half the skin", oneLayerSubcut, 2, {{"txt2P(3)", "0.001"}}, true},
        {"one layer, subcutaneous: uptake depth at the skin thickness",
         oneLayerSubcut,
         2,
         {{"txt2P(3)", "0.002"}},
         false},
        {"one layer, subcutaneous: uptake depth ten times the skin thickness",
         oneLayerSubcut,
         2,
         {{"txt2P(3)", "0.02"}},
         false},
        {"one layer, subcutaneous: uptake depth 0.019 mm under 0.002 cm",
         oneLayerSubcut,
         2,
         {{"txt2P(3)", "0.019"}, {"cbo2P(3)", "1"}},
         true},
        {"one layer, subcutaneous: uptake depth 20 mcm under 0.002 cm",
         oneLayerSubcut,
         2,
         {{"txt2P(3)", "20"}, {"cbo2P(3)", "2"}},
         false},
        {"one layer, subcutaneous: uptake depth 0.3 mm under a skin of 0.5 mm",
         oneLayerSubcut,
         2,
         {{"txt2P(2)", "0.5"}, {"cbo2P(2)", "1"}, {"txt2P(3)", "0.3"}, {"cbo2P(3)", "1"}},
         true},
        {"one layer, subcutaneous: the two-layer dermal depth of the defaults",
         [](PageRecords& r) {
             // With no uptake depth set, the one-layer uptake depth is the default dermal depth of
             // 0.02 cm, ten times the 0.002 cm skin, so the page refuses the defaults.
             Choose(r, 0, 1, 0, 0, 0, 0);
             r.SkinParams.Clearance = 1;
         },
         2,
         {},
         false},
        {"one layer, subcutaneous: dermal box not read", oneLayerSubcut, 2, {{"txt2P(1)", "0"}}, true},
        {"one layer, sink: uptake depth not read", oneLayer, 2, {{"txt2P(3)", "0"}}, true},
        {"one layer in vitro: uptake depth not read", oneLayerInVitroSubcut, 2, {{"txt2P(3)", "0"}}, true},
        {"two layers, subcutaneous: one-layer uptake box not read", subcut, 2, {{"txt2P(3)", "0"}}, true},
        {"Cs 0 with a matrix", dispersed, 3, {{"txt3P(4)", "0"}}, false},
        {"initial skin concentration empty", nullptr, 3, {{"txt3P(5)", ""}}, true},
        {"one layer: Dvs not read", oneLayer, 3, {{"txt3P(1)", "0"}}, true},
        {"one layer: D in skin 0", oneLayer, 3, {{"txt3P(3)", "0"}}, false},
        {"in vivo V1 0", nullptr, 4, {{"txt4P(0)", "0"}}, false},
        {"in vitro V1 0", [](PageRecords& r) { r.SkinParams.Condition = 1; }, 4, {{"txt4P(0)", "0"}}, true},
        {"absent second and third compartments", nullptr, 4, {{"txt4P(1)", "0"}, {"txt4P(2)", "0"}}, true},
        // An exchange rate with a compartment of no volume would lose drug.
        {"k12 without V2", nullptr, 4, {{"txt4P(4)", "1e-4"}}, false},
        {"k21 without V2", nullptr, 4, {{"txt4P(5)", "1e-4"}}, false},
        {"k12 and k21 with V2", nullptr, 4, {{"txt4P(1)", "5000"}, {"txt4P(4)", "1e-4"}, {"txt4P(5)", "1e-4"}}, true},
        {"k31 without V3", nullptr, 4, {{"txt4P(7)", "1e-4"}}, false},
        {"negative k10", nullptr, 4, {{"txt4P(3)", "-1e-5"}}, false},
        {"binding off: page 5 not read", nullptr, 5, {{"txt5P(0)", "-1"}}, true},
        {"Freundlich one layer: Langmuir box not read", freundlich, 5, {{"txt5P(4)", "-1"}}, true},
        {"Freundlich one layer: n negative", freundlich, 5, {{"txt5P(11)", "-1"}}, false},
        {"metabolism off", nullptr, 6, {{"txt6P(0)", "-1"}}, true},
        {"Michaelis-Menten: negative Vmax", metabolism, 6, {{"txt6P(0)", "-1"}}, false},
        {"first order: Michaelis-Menten boxes not read", firstOrder, 6, {{"txt6P(0)", "-1"}}, true},
        {"convex: distance 0", convex, 6, {{"txt6P(7)", "0"}}, false},
        {"uniform: distance not read", metabolism, 6, {{"txt6P(7)", "0"}}, true},
        {"two layers, convex: the default distance below the stratum corneum", convex, 6, {}, true},
        {"one layer, convex: the default distance, five times the skin", oneLayerConvex, 6, {}, false},
        {"one layer, convex: twice the skin", oneLayerConvex, 6, {{"txt6P(7)", "0.004"}}, false},
        {"one layer, convex: just below the skin", oneLayerConvex, 6, {{"txt6P(7)", "0.0020001"}}, false},
        {"one layer, convex: the bottom of the skin", oneLayerConvex, 6, {{"txt6P(7)", "0.002"}}, true},
        {"one layer, convex: half the skin", oneLayerConvex, 6, {{"txt6P(7)", "0.001"}}, true},
        {"one layer, convex: 0.0025 cm in a skin of 0.03 mm",
         oneLayerConvex,
         6,
         {{"txt2P(2)", "0.03"}, {"cbo2P(2)", "1"}, {"txt6P(7)", "0.0025"}},
         true},
        {"one layer, convex: 0.003 cm in a skin of 20 mcm",
         oneLayerConvex,
         6,
         {{"txt2P(2)", "20"}, {"cbo2P(2)", "2"}, {"txt6P(7)", "0.003"}},
         false},
        {"one layer, convex: 0 cm", oneLayerConvex, 6, {{"txt6P(7)", "0"}}, false},
        {"one layer in vitro, convex: twice the skin", oneLayerInVitroConvex, 6, {{"txt6P(7)", "0.004"}}, false},
        {"one layer, uniform: distance not read", oneLayerUniform, 6, {}, true},
        {"two layers in vitro, convex: the bottom of the whole skin", inVitroConvex, 6, {{"txt6P(7)", "0.02"}}, true},
        {"two layers in vitro, convex: just below the whole skin",
         inVitroConvex,
         6,
         {{"txt6P(7)", "0.0200001"}},
         false},
        {"two layers in vitro, convex: a spacing of mesh 10 below the whole skin",
         inVitroConvex,
         6,
         {{"txt6P(7)", "0.0218"}},
         false},
        {"two layers in vitro, convex: far below", inVitroConvex, 6, {{"txt6P(7)", "1e308"}}, false},
        {"two layers in vitro, convex: 0.03 cm in a whole skin of 0.3 mm",
         inVitroConvex,
         6,
         {{"txt2P(1)", "0.3"}, {"cbo2P(1)", "1"}, {"txt6P(7)", "0.03"}},
         true},
        {"two layers in vitro, convex: 0.03 cm in a whole skin of 0.2 mm",
         inVitroConvex,
         6,
         {{"txt2P(1)", "0.2"}, {"cbo2P(1)", "1"}, {"txt6P(7)", "0.03"}},
         false},
        {"two layers in vitro, convex, clearance kept: below the whole skin",
         inVitroSubcutConvex,
         6,
         {{"txt6P(7)", "0.03"}},
         false},
        {"two layers in vivo, convex: the bottom", convex, 6, {{"txt6P(7)", "0.02"}}, true},
        {"two layers in vivo, convex: below the dermal microcirculation", convex, 6, {{"txt6P(7)", "0.03"}}, false},
        {"two layers, subcutaneous, convex: below the dermal microcirculation",
         subcutConvex,
         6,
         {{"txt6P(7)", "0.03"}},
         true},
        {"two layers, subcutaneous, convex: the bottom", subcutConvex, 6, {{"txt6P(7)", "0.05"}}, true},
        {"two layers, subcutaneous, convex: just below", subcutConvex, 6, {{"txt6P(7)", "0.0500001"}}, false},
        {"two layers, subcutaneous, convex: a thinner skin typed on page 2",
         subcutConvex,
         6,
         {{"txt2P2(1)", "0.025"}, {"txt6P(7)", "0.03"}},
         false},
        {"two layers, uniform: distance not read",
         [](PageRecords& r) { Choose(r, 0, 0, 0, 1, 0, 0); },
         6,
         {{"txt6P(7)", "1"}},
         true},
        {"inhibition constant negative without inhibition", metabolism, 6, {{"txt6P(9)", "-1"}}, false},
        {"without drug C: its permeation not read", withoutC, 7, {{"txt7P(1)", "0"}}, true},
        {"without drug C: its binding still read", withoutC, 7, {{"txt7P3(1)", "-1"}}, false},
        {"drug B V1 0", withoutC, 7, {{"txt7P2(0)", "0"}}, false},
        {"drug B k12 without V2", withoutC, 7, {{"txt7P2(8)", "1e-4"}}, false},
        {"in vitro: metabolite pharmacokinetics not read",
         [](PageRecords& r) {
             // In vitro the metabolite's pharmacokinetic boxes are not read, so a V1 of 0 on page
             // 7 passes.
             Choose(r, 0, 0, 0, 1, 0, 0);
             r.SkinParams.Condition = 1;
         },
         7,
         {{"txt7P2(0)", "0"}},
         true},
        {"iontophoresis one layer: 2-layer Peclet not read", ionto, 8, {{"txt8P(5)", "-1"}}, true},
        {"iontophoresis one layer: Peclet negative", ionto, 8, {{"txt8P(7)", "-1"}}, false},
        {"pharmacodynamics: a negative value in a disabled box", pd, 9, {{"txt9P(9)", "-1"}}, false},
        {"pharmacodynamics off", nullptr, 9, {{"txt9P(9)", "-1"}}, true},
        {"a number beyond a double", nullptr, 3, {{"txt3P(5)", "1e999"}}, false},
        {"a page outside 0..9", nullptr, 12, {{"txt3P(4)", "0"}}, true},
    };
    return rows;
}

TEST(PageValidation, EachRuleOfTheTable)
{
    // Each row is shown afresh from the defaults, so the typing of one row never carries into the
    // next.
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.what);
        Setting s = Shown(r.model);
        // The same typing as Typed, done inline: "cbo" names set a list index, the rest set box
        // text.
        for (const auto& [name, text] : r.boxes) {
            if (QString(name).startsWith("cbo"))
                s.values.Choices[name] = QString(text).toInt();
            else
                s.values.Boxes[name].Text = text;
        }
        // Only r.page is validated, and a page outside 0..9, as in the row with page 12, is taken
        // as valid.
        EXPECT_EQ(ValidatePage(r.page, s.values, s.records).Valid, r.valid);
    }
}

// Page 6 derives drug C as it checks, and a failure in the kinetics boxes leaves no drug C.
TEST(PageValidation, TheMetabolismPageDerivesDrugC)
{
    // hasDrugC is both the expected result and, reversed, the value stored before the check. A
    // check that only kept the stored flag would fail every row.
    struct DrugCRow {
        const char* what;
        int kinetics;
        std::vector<std::pair<const char*, const char*>> boxes;
        bool valid;
        qint16 hasDrugC;
    };
    // Under Michaelis-Menten, drug C needs Vmax and Km B->C both nonzero, so 5 and 0 gives none.
    // First order needs a nonzero B->C rate. A failure before those boxes leaves 0, while one
    // after them keeps the drug C already found.
    const DrugCRow rows[] = {
        {"Vmax B->C 5, Km B->C 0", 0, {{"txt6P(2)", "5"}, {"txt6P(3)", "0"}}, true, 0},
        {"both B->C constants", 0, {{"txt6P(2)", "5"}, {"txt6P(3)", "2"}}, true, 1},
        {"first order, B->C rate", 1, {{"txt6P(5)", "1e-4"}}, true, 1},
        {"first order, no B->C rate", 1, {{"txt6P(5)", "0"}}, true, 0},
        {"negative Vmax A->B stops before drug C",
         0,
         {{"txt6P(0)", "-1"}, {"txt6P(2)", "5"}, {"txt6P(3)", "2"}},
         false,
         0},
        {"a later failure keeps the drug C found",
         0,
         {{"txt6P(2)", "5"}, {"txt6P(3)", "2"}, {"txt6P(6)", "-1"}},
         false,
         1},
    };
    for (const DrugCRow& r : rows) {
        SCOPED_TRACE(r.what);
        Setting s = Shown([&](PageRecords& rec) {
            Choose(rec, 0, 0, 0, 1, 0, 0);
            rec.MetabolismParams.Kinetics = qint16(r.kinetics);
            rec.MetabolismParams.HasDrugC = 1 - r.hasDrugC;
        });
        for (const auto& [name, text] : r.boxes)
            s.values.Boxes[name].Text = text;
        // The check returns the derived HasDrugC beside Valid.
        const PageCheck check = ValidatePage(6, s.values, s.records);
        EXPECT_EQ(check.Valid, r.valid);
        EXPECT_EQ(check.HasDrugC, r.hasDrugC);
    }
    // With metabolism off the page is valid and there is no drug C.
    Setting off = Shown([](PageRecords& rec) { rec.MetabolismParams.HasDrugC = 1; });
    EXPECT_EQ(ValidatePage(6, off.values, off.records).HasDrugC, 0);
}

TEST(PageValidation, TheCheckNamesTheFirstFailingBox)
{
    // A dissolved matrix (formulation 1) with two boxes set to 0. FailedBox names txt1P(1), the
    // earlier of the two in the page's order.
    Setting s = Shown([](PageRecords& r) { Choose(r, 1, 0, 0, 0, 0, 0); });
    s.values.Boxes["txt1P(1)"].Text = "0";
    s.values.Boxes["txt1P(3)"].Text = "0";
    EXPECT_EQ(ValidatePage(1, s.values, s.records).FailedBox, "txt1P(1)");
}

// Next needs every page the model uses: page 9 counts too, a page not in use does not.
TEST(PageValidation, AllPagesInUseMustBeValid)
{
    // failed is the box that PagesValid names through its pointer argument; it stays empty when
    // every page passes.
    struct AllRow {
        const char* what;
        std::function<void(PageRecords&)> model;
        std::vector<std::pair<const char*, const char*>> boxes;
        bool valid;
        const char* failed;
    };
    // In vitro, page 9 is not in use, so its fault is ignored. With faults on pages 3 and 0 the
    // page 0 box is named, so pages are taken from 0 upward.
    const AllRow rows[] = {
        {"default case", nullptr, {}, true, ""},
        {"invalid page 9 with pharmacodynamics in vivo",
         [](PageRecords& r) { Choose(r, 0, 0, 0, 0, 0, 1); },
         {{"txt9P(1)", "-1"}},
         false,
         "txt9P(1)"},
        {"invalid page 9 in vitro is not in use",
         [](PageRecords& r) {
             Choose(r, 0, 0, 0, 0, 0, 1);
             r.SkinParams.Condition = 1;
         },
         {{"txt9P(1)", "-1"}},
         true,
         ""},
        {"invalid binding page without binding", nullptr, {{"txt5P(0)", "-1"}}, true, ""},
        {"first invalid page of several", nullptr, {{"txt3P(4)", "0"}, {"txt0P", "0"}}, false, "txt0P"},
        // Drug C of page 7 follows what page 6 holds now, not what the case held before.
        {"drug C appears on page 6",
         [](PageRecords& r) {
             // Drug C comes from the typed Vmax 5 and Km 2 on page 6 although the records hold
             // HasDrugC 0. Page 7's drug C permeation box is therefore read, and its 0 fails.
             Choose(r, 0, 0, 0, 1, 0, 0);
             r.MetabolismParams.HasDrugC = 0;
         },
         {{"txt6P(2)", "5"}, {"txt6P(3)", "2"}, {"txt7P(1)", "0"}},
         false,
         "txt7P(1)"},
    };
    for (const AllRow& r : rows) {
        SCOPED_TRACE(r.what);
        const Setting s = Typed(r.model, r.boxes);
        QString failed;
        EXPECT_EQ(PagesValid(s.values, s.records, &failed), r.valid);
        EXPECT_EQ(failed.toStdString(), r.failed);
    }
}

// Every box that fails is listed with what it wants, by one rule for every page: its own test,
// or its relation to another box. The captions here are the box names.
TEST(PageValidation, EveryFailingBoxSaysWhatItWants)
{
    struct FaultRow {
        const char* what;
        std::function<void(PageRecords&)> model;
        std::vector<std::pair<const char*, const char*>> boxes;
        // The wanted texts in order, one per failing box; the list is empty when everything
        // passes.
        QStringList wanted;
    };
    // The same settings as the validation rows, local to this test.
    const auto dispersed = [](PageRecords& r) { Choose(r, 2, 0, 0, 0, 0, 0); };
    const auto oneLayerSubcut = [](PageRecords& r) {
        Choose(r, 0, 1, 0, 0, 0, 0);
        r.SkinParams.Clearance = 1;
    };
    const auto oneLayerConvex = [](PageRecords& r) {
        Choose(r, 0, 1, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
    };
    const auto oneLayerInVitroConvex = [&](PageRecords& r) {
        oneLayerConvex(r);
        r.SkinParams.Condition = 1;
    };
    const auto twoLayerConvex = [](PageRecords& r) {
        Choose(r, 0, 0, 0, 1, 0, 0);
        r.MetabolismParams.EnzymeDistribution = 1;
    };
    const auto twoLayerInVitroConvex = [&](PageRecords& r) {
        twoLayerConvex(r);
        r.SkinParams.Condition = 1;
    };
    const auto twoLayerSubcutConvex = [&](PageRecords& r) {
        twoLayerConvex(r);
        r.SkinParams.Clearance = 1;
    };
    // A relation names both boxes, and a bound carries its value in its own unit: a skin of 20 mcm
    // stays "= 20 mcm". An uptake of 0.35 mm beside a skin of 0.035 cm is the thickness and fails.
    // Caption only the in-vivo one-layer bound: the one-layer bound in vitro is named by box
    // alone.
    const FaultRow rows[] = {
        {"default case", nullptr, {}, {}},
        {"dissolved matrix with every value 0",
         [](PageRecords& r) { Choose(r, 1, 0, 0, 0, 0, 0); },
         {{"txt1P(0)", "0"}, {"txt1P(1)", "0"}, {"txt1P(2)", ""}, {"txt1P(3)", "x"}},
         {"txt1P(0) > 0", "txt1P(1) > 0", "txt1P(2) > 0", "txt1P(3) > 0"}},
        {"loading ratio below 1", dispersed, {{"txt1P(8)", "0.5"}}, {"txt1P(8) \u2265 1"}},
        {"a negative dissolution rate", dispersed, {{"txt1P(9)", "-1"}}, {"txt1P(9) \u2265 0"}},
        {"calculation length 0", nullptr, {{"txt0P", "0"}}, {"txt0P: a whole number > 0"}},
        {"dermal depth above the stratum corneum",
         nullptr,
         {{"txt2P(0)", "0.002"}, {"txt2P(1)", "0.001"}},
         {"txt2P(1) > txt2P(0)"}},
        {"one-layer uptake depth at the skin thickness",
         oneLayerSubcut,
         {{"txt2P(2)", "0.002"}, {"txt2P(3)", "0.002"}},
         {"txt2P(3) < Skin Thickness (txt2P(2)) = 0.002 cm"}},
        {"one-layer uptake depth ten times the skin thickness, the subcutaneous distance 0",
         oneLayerSubcut,
         {{"txt2P(2)", "0.002"}, {"txt2P(3)", "0.02"}, {"txt2P2(1)", "0"}},
         {"txt2P(3) < Skin Thickness (txt2P(2)) = 0.002 cm"}},
        {"one-layer uptake depth 0",
         oneLayerSubcut,
         {{"txt2P(2)", "0.002"}, {"txt2P(3)", "0"}},
         {"txt2P(3) > 0 and < Skin Thickness (txt2P(2)) = 0.002 cm"}},
        {"one-layer enzyme peak twice the skin thickness",
         oneLayerConvex,
         {{"txt2P(2)", "0.002"}, {"txt6P(7)", "0.004"}},
         {"txt6P(7) \u2264 Skin Thickness (txt2P(2)) = 0.002 cm"}},
        {"one-layer enzyme peak twice the skin thickness in vitro",
         oneLayerInVitroConvex,
         {{"txt2P(2)", "0.002"}, {"txt6P(7)", "0.004"}},
         {"txt6P(7) \u2264 txt2P(2) = 0.002 cm"}},
        {"one-layer enzyme peak below a skin of 20 mcm",
         oneLayerConvex,
         {{"txt2P(2)", "20"}, {"cbo2P(2)", "2"}, {"txt6P(7)", "0.003"}},
         {"txt6P(7) \u2264 Skin Thickness (txt2P(2)) = 20 mcm"}},
        {"one-layer enzyme peak unreadable",
         oneLayerConvex,
         {{"txt6P(7)", "-"}},
         {"txt6P(7) > 0 and \u2264 Skin Thickness (txt2P(2)) = 0.002 cm"}},
        {"two-layer enzyme peak below the whole skin",
         twoLayerInVitroConvex,
         {{"txt6P(7)", "0.03"}},
         {"txt6P(7) \u2264 txt2P(1) = 0.02 cm"}},
        {"two-layer enzyme peak below the dermal microcirculation",
         twoLayerConvex,
         {{"txt6P(7)", "0.03"}},
         {"txt6P(7) \u2264 txt2P(1) = 0.02 cm"}},
        {"two-layer enzyme peak below the subcutaneous tissue",
         twoLayerSubcutConvex,
         {{"txt6P(7)", "0.06"}},
         {"txt6P(7) \u2264 txt2P2(1) = 0.05 cm"}},
        {"two-layer enzyme peak below a whole skin of 0.2 mm",
         twoLayerInVitroConvex,
         {{"txt2P(1)", "0.200"}, {"cbo2P(1)", "1"}, {"txt6P(7)", "0.03"}},
         {"txt6P(7) \u2264 txt2P(1) = 0.2 mm"}},
        // 0.071 mm is 0.071 * 0.1 = 0.0070999999999999995 cm, a rounding above 0.0071 cm: the node
        // rule takes the two for one depth, the bottom.
        {"two-layer enzyme peak typed as the whole skin in mm",
         twoLayerInVitroConvex,
         {{"txt2P(1)", "0.071"}, {"cbo2P(1)", "1"}, {"txt6P(7)", "0.0071"}},
         {}},
        {"two-layer enzyme peak a hair below the whole skin in mm",
         twoLayerInVitroConvex,
         {{"txt2P(1)", "0.071"}, {"cbo2P(1)", "1"}, {"txt6P(7)", "0.0071000001"}},
         {"txt6P(7) \u2264 txt2P(1) = 0.071 mm"}},
        {"one-layer uptake depth at the skin thickness in another unit",
         oneLayerSubcut,
         {{"txt2P(2)", "0.035"}, {"txt2P(3)", "0.35"}, {"cbo2P(3)", "1"}},
         {"txt2P(3) < Skin Thickness (txt2P(2)) = 0.035 cm"}},
        {"two-layer enzyme peak unreadable",
         twoLayerSubcutConvex,
         {{"txt6P(7)", "1e"}},
         {"txt6P(7) > 0 and \u2264 txt2P2(1) = 0.05 cm"}},
        {"two-layer enzyme peak 0",
         twoLayerConvex,
         {{"txt6P(7)", "0"}},
         {"txt6P(7) > 0 and \u2264 txt2P(1) = 0.02 cm"}},
        {"two-layer enzyme peak beside an unreadable skin",
         twoLayerConvex,
         {{"txt2P(1)", "x"}},
         {"txt2P(1) > 0", "txt6P(7) \u2264 txt2P(1)"}},
        {"one-layer enzyme peak half the skin thickness", oneLayerConvex, {{"txt6P(7)", "0.001"}}, {}},
        {"one-layer uptake depth half the skin", oneLayerSubcut, {{"txt2P(2)", "0.002"}, {"txt2P(3)", "0.001"}}, {}},
        {"k12 without V2", nullptr, {{"txt4P(1)", "0"}, {"txt4P(4)", "1"}}, {"txt4P(1) > 0 for txt4P(4)"}},
        {"several pages",
         nullptr,
         {{"txt0P", "0"}, {"txt3P(4)", "0"}, {"txt4P(0)", "0"}},
         {"txt0P: a whole number > 0", "txt3P(4) > 0", "txt4P(0) > 0"}},
    };
    // An identity caption, so the wanted texts show box names; the label Skin Thickness in some
    // texts does not come from this caption.
    const auto caption = [](const QString& box) { return box; };
    for (const FaultRow& r : rows) {
        SCOPED_TRACE(r.what);
        const Setting s = Typed(r.model, r.boxes);
        QStringList wanted;
        // PagesFaults lists every failing box of every page in use, while PagesValid names only
        // the first.
        for (const BoxFault& fault : PagesFaults(s.values, s.records))
            wanted.append(WantedText(fault, caption));
        // The lists are joined with " | ", so a mismatch prints both lists whole.
        EXPECT_EQ(wanted.join(" | ").toStdString(), r.wanted.join(" | ").toStdString());
        // The fault list and PagesValid must agree: the pages are valid exactly when nothing is
        // listed.
        EXPECT_EQ(PagesValid(s.values, s.records), r.wanted.isEmpty());
    }
}

// A text that is no number is refused asking for the values the box takes: the peak of enzyme
// activity those above 0 and within the skin, with the bound's value; a box without a bound
// gives nothing, and the refusal asks for the values above 0.
TEST(PageValidation, ARefusedPeakAsksForTheValuesWithinTheSkin)
{
    // The layers, condition and clearance codes decide which bound applies. The text "1e" typed
    // into box is not a number.
    struct RangeRow {
        const char* what;
        int layers, condition, clearance;
        const char* box;
        const char* range;
    };
    // The range follows the layout. The one-layer thickness takes its caption in vivo and is named
    // by box alone in vitro. The two-layer peak is bounded by txt2P(1) at 0.02 cm, or by the
    // subcutaneous distance of 0.05 cm in vivo with clearance. The uptake must lie strictly above
    // the thickness, and txt3P(4) has no bound, so its range is empty.
    const RangeRow rows[] = {
        {"one layer in vivo", 1, 0, 0, "txt6P(7)", "> 0 and \u2264 Skin Thickness (txt2P(2)) = 0.002 cm"},
        {"one layer in vitro", 1, 1, 0, "txt6P(7)", "> 0 and \u2264 txt2P(2) = 0.002 cm"},
        {"two layers in vitro", 0, 1, 1, "txt6P(7)", "> 0 and \u2264 txt2P(1) = 0.02 cm"},
        {"two layers in vivo", 0, 0, 0, "txt6P(7)", "> 0 and \u2264 txt2P(1) = 0.02 cm"},
        {"two layers, subcutaneous", 0, 0, 1, "txt6P(7)", "> 0 and \u2264 txt2P2(1) = 0.05 cm"},
        {"one-layer uptake", 1, 0, 1, "txt2P(3)", "> 0 and < Skin Thickness (txt2P(2)) = 0.002 cm"},
        {"a box without a bound", 0, 0, 0, "txt3P(4)", ""},
    };
    const auto caption = [](const QString& box) { return box; };
    for (const RangeRow& r : rows) {
        SCOPED_TRACE(r.what);
        // Metabolism with a convex enzyme is set in every row, so the peak box is in use even in
        // the uptake row.
        const Setting s = Typed(
            [&](PageRecords& records) {
                Choose(records, 0, r.layers, 0, 1, 0, 0);
                records.MetabolismParams.EnzymeDistribution = 1;
                records.SkinParams.Condition = qint16(r.condition);
                records.SkinParams.Clearance = qint16(r.clearance);
            },
            {{r.box, "1e"}});
        // WantedRange gives only the range part of the wanted text, without the box name in front.
        EXPECT_EQ(WantedRange(r.box, s.values, s.records, caption).toStdString(), r.range);
    }
}

// A depth and its bound typed in the units the boxes offer: the pages take the depth exactly when
// the engine runs it, and the bound typed in another unit is the bound. Bounds of 0.001 to 0.999 mm, each typed in cm, mm and mcm, the depth typed
// as the same decimal in another unit (the bound itself: 0.035 cm beside 0.35 mm lies a rounding
// below it, 0.35 mm beside 0.035 cm a rounding above), and 1e-12 and 1e-8 of it deeper and
// shallower: a one-layer peak (in vivo and in vitro) and uptake, and a two-layer peak against the
// whole skin, the dermal and the subcutaneous distance.
TEST(PageValidation, TakesADepthAtItsBoundExactlyWhenTheEngineRunsIt)
{
    // Five depth rules: the one-layer peak and uptake against the skin thickness, and the
    // two-layer peak against the whole skin in vitro, the dermal depth in vivo, or the
    // subcutaneous distance in vivo with clearance.
    enum class Depth { OneLayerPeak, OneLayerUptake, WholeSkinPeak, DermalPeak, SubcutPeak };
    struct Layout {
        const char* what;
        Depth depth;
        int condition;
    };
    // Six layouts, since the one-layer peak is checked both in vivo and in vitro.
    const Layout layouts[] = {
        {"one-layer peak in vivo", Depth::OneLayerPeak, 0}, {"one-layer peak in vitro", Depth::OneLayerPeak, 1},
        {"one-layer uptake", Depth::OneLayerUptake, 0},     {"two-layer peak in vitro", Depth::WholeSkinPeak, 1},
        {"two-layer peak in vivo", Depth::DermalPeak, 0},   {"two-layer peak with uptake", Depth::SubcutPeak, 0},
    };
    // Unit names for the failure messages, in the order of the lists' indices.
    const char* const units[] = {"cm", "mm", "mcm"};
    const double factors[] = {1.0, 1.0 / 10.0, 1.0 / 10000.0};  // to cm, as the engine reads them
    // Relative shifts: the depth is its decimal times 1 + shift, so 1e-12 and 1e-8 move it a
    // little deeper or shallower than the bound.
    const double shifts[] = {0, 1e-12, -1e-12, 1e-8, -1e-8};
    // The smallest bound is 0.001 mm, or 0.0001 cm, ten times this stratum corneum.
    const double stratumCorneum = 0.00001;  // cm, above every bound
    // Counts the cases at shift 0 where the conversion to cm put the depth off its bound while the
    // page and the engine agreed.
    int atTheBound = 0;
    for (const Layout& layout : layouts) {
        const bool peak = layout.depth != Depth::OneLayerUptake;
        const bool oneLayer = layout.depth == Depth::OneLayerPeak || layout.depth == Depth::OneLayerUptake;
        // Clearance is on for the two layouts that involve blood uptake: the one-layer uptake
        // depth, and the two-layer peak bounded by the subcutaneous distance.
        const bool clearance = layout.depth == Depth::OneLayerUptake || layout.depth == Depth::SubcutPeak;
        Setting base = Shown([&](PageRecords& r) {
            // Metabolism is on only for the peak layouts; the uptake layout needs clearance alone.
            Choose(r, 0, oneLayer ? 1 : 0, 0, peak ? 1 : 0, 0, 0);
            r.MetabolismParams.EnzymeDistribution = 1;
            r.SkinParams.Condition = qint16(layout.condition);
            r.SkinParams.Clearance = clearance ? 1 : 0;
        });
        // The bound's box: the one-layer thickness txt2P(2), the subcutaneous distance txt2P2(1),
        // or else txt2P(1), which is the whole skin in vitro and the dermal depth in vivo.
        const QString boundBox = oneLayer                            ? QStringLiteral("txt2P(2)")
                                 : layout.depth == Depth::SubcutPeak ? QStringLiteral("txt2P2(1)")
                                                                     : QStringLiteral("txt2P(1)");
        const QString boundList = oneLayer                            ? QStringLiteral("cbo2P(2)")
                                  : layout.depth == Depth::SubcutPeak ? QStringLiteral("cbo2P2")
                                                                      : QStringLiteral("cbo2P(1)");
        // The peak box txt6P(7) is swept in cm only. The uptake box txt2P(3) has its own list,
        // cbo2P(3).
        const QString depthBox = peak ? QStringLiteral("txt6P(7)") : QStringLiteral("txt2P(3)");
        // Only the depth's own page is validated; the bound's box on page 2 is still read from the
        // values.
        const int page = peak ? 6 : 2;
        // Fixing the upper boxes in cm keeps the two-layer order of stratum corneum, dermal depth
        // and subcutaneous distance: 0.00001 cm < 0.00002 cm < 0.0001 cm, the smallest bound.
        // Where the bound box is txt2P(1), the bound text typed below overwrites this dermal text.
        base.values.Boxes[QStringLiteral("txt2P(0)")].Text = QString::number(stratumCorneum);
        base.values.Choices[QStringLiteral("cbo2P(0)")] = 0;
        base.values.Boxes[QStringLiteral("txt2P(1)")].Text = QStringLiteral("0.00002");  // under a subcutaneous bound
        base.values.Choices[QStringLiteral("cbo2P(1)")] = 0;
        for (int boundUnit = 0; boundUnit < 3; ++boundUnit) {
            // The uptake depth takes each of the three units; the peak takes cm only.
            for (int depthUnit = 0; depthUnit < (peak ? 1 : 3); ++depthUnit) {
                for (int k = 1; k <= 999; ++k) {
                    // k/1000 mm, typed in each unit as the same decimal.
                    const int exponentOf[] = {-4, -3, 0};
                    // k = 35 types "35e-4" in cm, "35e-3" in mm and "35e0" in mcm, all of them
                    // 0.035 mm.
                    const QString boundText = QStringLiteral("%1e%2").arg(k).arg(exponentOf[boundUnit]);
                    // The bound as the engine sees it: the parsed decimal times the unit's factor.
                    // 35e-3 mm gives 0.035 * 0.1, which can differ from 0.0035 by a rounding.
                    const double bound = boundText.toDouble() * factors[boundUnit];
                    for (const double shift : shifts) {
                        char text[40];
                        // %.17g keeps enough digits for the double to read back exactly, so the
                        // page and the engine parse one value; 40 characters hold any such text.
                        std::snprintf(text, sizeof text, "%.17g",
                                      QStringLiteral("%1e%2").arg(k).arg(exponentOf[depthUnit]).toDouble()
                                          * (1 + shift));
                        // Each case starts from a fresh copy of the base values, so no typed text
                        // carries between cases.
                        PageValues values = base.values;
                        values.Boxes[boundBox].Text = boundText;
                        values.Choices[boundList] = boundUnit;
                        values.Boxes[depthBox].Text = QString::fromLatin1(text);
                        // Only the uptake box has a unit list to set; the peak text is always in
                        // cm.
                        if (!peak)
                            values.Choices[QStringLiteral("cbo2P(3)")] = depthUnit;
                        // The page's verdict, reached from the typed texts and their unit lists.
                        const bool pageTakes = ValidatePage(page, values, base.records).Valid;

                        pmsd::SimulationState st;
                        pmsd::SimulationInput& in = st.in;
                        // A minimal run: a mesh of 10, output every 3600, and a calculation length
                        // of 48 with one dose and one period. The remaining skin and drug values
                        // are fixed, so only the depth relation varies between cases.
                        in.meshCount = 10;
                        in.outputInterval = 3600;
                        in.calcLength = 48;
                        in.doses = {{0, 48, 20}};
                        in.periodLength = {48};
                        // The engine takes the page's layer code, 1 for one layer and 0 for two.
                        in.skinLayers = oneLayer ? 1 : 0;
                        in.modelType = in.skinLayers;
                        in.condition = layout.condition;
                        in.clearance = clearance ? 1 : 0;
                        in.absorptionRate = 1e-4;
                        in.dsc = 5e-11;
                        in.dvs = 5e-8;
                        in.ksc = 5;
                        in.surfaceConc = 10000;
                        in.matrixPartition = 1;
                        in.surfaceConcRatio = {1.0};
                        // The engine gets the same text, parsed with strtod and scaled by the
                        // depth unit's factor, so both sides start from one decimal.
                        const double depth = std::strtod(text, nullptr) * factors[depthUnit];
                        in.thickness1 = oneLayer ? bound : stratumCorneum;
                        // A one-layer peak run puts the uptake depth at half the thickness, inside
                        // the skin, so only the peak can fail, while the uptake run uses the depth
                        // itself. Two-layer runs take the bound as the dermal depth, except the
                        // subcutaneous layout, which keeps the page's 0.00002 cm.
                        in.dermalDepth = oneLayer ? (peak ? 0.5 * bound : depth)
                                                  : (layout.depth == Depth::SubcutPeak ? 0.00002 : bound);
                        // 1.0 cm lies below every bound, for the layouts that do not test the
                        // subcutaneous distance.
                        in.subcutDepth = layout.depth == Depth::SubcutPeak ? bound : 1.0;
                        // First-order metabolism with a nonzero A->B rate and a convex enzyme, so
                        // the engine checks the peak depth.
                        if (peak) {
                            in.metabolism = 1;
                            in.kinetics = 1;
                            in.rateAB = 1e-4;
                            in.enzymeDistribution = 1;
                            in.maxActivityDepth = depth;
                        }
                        std::string failure;
                        // setUpSimulation returns whether the engine accepts the input and writes
                        // its reason into failure.
                        const bool engineRuns = pmsd::setUpSimulation(st, &failure);
                        // The first disagreement ends the test, so one fault is not reported
                        // across the whole sweep of up to 3 x 3 x 999 x 5 cases per layout.
                        if (pageTakes != engineRuns) {
                            ADD_FAILURE() << layout.what << ": bound " << boundText.toStdString() << " "
                                          << units[boundUnit] << ", depth " << text << " " << units[depthUnit]
                                          << ": the page " << (pageTakes ? "takes" : "refuses") << " it, the engine "
                                          << (engineRuns ? "runs" : "refuses") << " it " << failure;
                            return;
                        }
                        // The same decimal in another unit is the bound: a peak may lie there, an
                        // uptake may not.
                        if (shift == 0 && pageTakes != peak) {
                            ADD_FAILURE()
                                << layout.what << ": bound " << boundText.toStdString() << " " << units[boundUnit]
                                << ", depth " << text << " " << units[depthUnit] << " is not taken for the bound";
                            return;
                        }
                        // Counts only cases that agreed although the converted depth and bound
                        // differ; the final expectation needs more than 1000 of them.
                        if (shift == 0 && depth != bound)
                            ++atTheBound;
                    }
                }
            }
        }
    }
    // The sweep holds depths that the conversion puts a rounding off their bound.
    EXPECT_GT(atTheBound, 1000);
}

}  // namespace
