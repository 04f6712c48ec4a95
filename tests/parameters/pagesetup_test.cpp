// Which boxes the choices enable and which frames and pictures they show, by the rules of the
// field map and the frame table, for the variants of the pages.
#include "pagecases.h"
#include "pagesetup.h"

#include "captions.h"
#include "defaults.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds the records from the model defaults for a default printer page, then replaces only the
// model choice. The iontophoresis and pharmacodynamics codes of pagecases::Choice stay 0 here, so
// a test that needs them sets ModelChoice itself.
PageRecords Records(int formulation, int layers, int binding = 0, int metabolism = 0)
{
    ModelState state;
    SetModelDefaults(state, PrinterPage{});
    PageRecords r = PageRecordsOf(state);
    r.ModelChoice = pagecases::Choice(formulation, layers, binding, metabolism, 0, 0);
    return r;
}

using Names = std::set<std::string>;

// Boxes of `page` that the handler of `by` enables.
Names Enabled(int page, Switch by, const PageRecords& r)
{
    // A std::set compares without regard to order, so the expected name lists below may be written
    // in any order.
    Names names;
    // A field counts only when its page and its enabling switch both match and its EnabledWhen
    // rule holds for r. A box that another switch of the same page enables is left out even when
    // its rule holds.
    for (const PageField& f : PageFields()) {
        if (f.Page == page && f.EnabledBy == by && f.EnabledWhen(r))
            names.insert(f.Name.toStdString());
    }
    return names;
}

// Frames and pictures of `page` that the handler of `by` shows.
Names Shown(int page, Switch by, const PageRecords& r)
{
    Names names;
    // The same filter as Enabled, over the frame table: page, switch and ShownWhen must all agree.
    for (const PageFrame& f : PageFrames()) {
        if (f.Page == page && f.By == by && f.ShownWhen(r))
            names.insert(f.Name.toStdString());
    }
    return names;
}

TEST(PageSetup, DispersedMatrixEnablesTheRateWithTheDissolutionMechanism)
{
    // Formulation code 2 with the dissolution unticked: the formulation switch enables txt1P(4) to
    // txt1P(8) and shows fra1P(1), while the dissolution switch enables nothing.
    PageRecords r = Records(2, 0);
    r.FormulationParams.DissolutionControlled = 0;
    EXPECT_EQ(Enabled(1, Switch::Formulation, r), (Names{"txt1P(4)", "txt1P(5)", "txt1P(6)", "txt1P(7)", "txt1P(8)"}));
    EXPECT_EQ(Enabled(1, Switch::Dissolution, r), Names{});
    EXPECT_EQ(Shown(1, Switch::Formulation, r), Names{"fra1P(1)"});
    // Ticking the dissolution brings in the rate box txt1P(9) alone, through its own switch, not
    // the formulation's.
    r.FormulationParams.DissolutionControlled = 1;
    EXPECT_EQ(Enabled(1, Switch::Dissolution, r), Names{"txt1P(9)"});
    // Formulation code 0 shows no frame of page 1 under the formulation switch.
    EXPECT_EQ(Shown(1, Switch::Formulation, Records(0, 0)), Names{});
}

TEST(PageSetup, OneLayerSkinShowsTheOneLayerVariantOnEveryPage)
{
    // A one-layer skin (layers code 1) with binding and metabolism on, so pages 5, 7 and 8 have
    // one-layer variants to show.
    PageRecords r = Records(0, 1, 1, 1);
    EXPECT_EQ(Shown(2, Switch::Layers, r), Names{"fra2P(1)"});
    EXPECT_EQ(Enabled(2, Switch::Layers, r), Names{"txt2P(2)"});
    EXPECT_EQ(Enabled(3, Switch::Layers, r), Names{"txt3P(3)"});
    EXPECT_EQ(Shown(3, Switch::Layers, r), Names{"fra3P(1)"});
    EXPECT_EQ(Shown(5, Switch::Layers, r), (Names{"fra5P(1)", "fra5P(3)"}));
    EXPECT_EQ(Enabled(7, Switch::Layers, r), (Names{"txt7P(6)", "txt7P(7)"}));
    EXPECT_EQ(Shown(7, Switch::MetaboliteScheme, r), (Names{"fra7P3(2)", "fra7P3(3)"}));
    // Each entry of BindingScheme picks one frame of a pair: {0,0} gives (2) and (3), {1,1} gives
    // (6) and (7), and the mixed schemes of the next test give one of each.
    r.MetaboliteParams.BindingScheme = {1, 1};
    EXPECT_EQ(Shown(7, Switch::MetaboliteScheme, r), (Names{"fra7P3(6)", "fra7P3(7)"}));
    EXPECT_EQ(Shown(8, Switch::Layers, r), Names{"fra8P2(1)"});
}

TEST(PageSetup, MetaboliteSchemesShowOneFrameEach)
{
    PageRecords r = Records(0, 0, 1, 1);
    r.MetaboliteParams.BindingScheme = {1, 0};
    EXPECT_EQ(Shown(7, Switch::MetaboliteScheme, r), (Names{"fra7P3(4)", "fra7P3(1)"}));
    r.MetaboliteParams.BindingScheme = {0, 1};
    EXPECT_EQ(Shown(7, Switch::MetaboliteScheme, r), (Names{"fra7P3(0)", "fra7P3(5)"}));
}

TEST(PageSetup, ChoicesEnableTheBoxesTheyUse)
{
    // Each switch is checked right after the record it reads is set; the earlier settings stay in
    // place, so the later checks run with them.
    PageRecords r = Records(0, 1, 1, 1);
    r.BindingParams.Scheme = 1;
    EXPECT_EQ(Enabled(5, Switch::BindingScheme, r), (Names{"txt5P(10)", "txt5P(11)"}));
    r.MetabolismParams.Kinetics = 1;
    EXPECT_EQ(Enabled(6, Switch::Kinetics, r), (Names{"txt6P(4)", "txt6P(5)"}));
    r.MetabolismParams.Inhibition = 0;
    EXPECT_EQ(Enabled(6, Switch::Inhibition, r), Names{});
    r.MetabolismParams.Inhibition = 1;
    EXPECT_EQ(Enabled(6, Switch::Inhibition, r), (Names{"txt6P(8)", "txt6P(9)"}));
    r.MetabolismParams.EnzymeDistribution = 1;
    EXPECT_EQ(Enabled(6, Switch::Enzyme, r), Names{"txt6P(7)"});
    EXPECT_EQ(Shown(6, Switch::Enzyme, r), Names{"pic6P2(1)"});
    // With clearance code 0 the clearance switch enables nothing. With 1 it enables the two
    // subcutaneous boxes and, for this one-layer skin, the uptake depth txt2P(3).
    r.SkinParams.Clearance = 0;
    EXPECT_EQ(Enabled(2, Switch::Clearance, r), Names{});
    r.SkinParams.Clearance = 1;
    EXPECT_EQ(Enabled(2, Switch::Clearance, r), (Names{"txt2P2(0)", "txt2P2(1)", "txt2P(3)"}));
}

// The depth of blood uptake is in use on the page of the skin model that takes the blood up
// there: the two-layer skin's distance to the dermal microcirculation (in vitro, its whole
// thickness) and, in vivo with subcutaneous migration only, the one-layer skin's own row in
// the clearance frame, where the two-layer skin has its subcutaneous distance: the one-layer
// skin ends at its thickness and has none. Both depth boxes hold the one field.
TEST(PageSetup, TheUptakeDepthIsInUseOnThePageOfEachSkinModelThatTakesTheBloodUpThere)
{
    // One row for each of the eight combinations of the three codes, with the expected use of the
    // two-layer depth box, the one-layer uptake row and the subcutaneous distance.
    struct Row {
        qint16 layers, condition, clearance;
        bool twoLayerBox, oneLayerRow, subcutBox;
    };
    const Row rows[] = {
        {0, 0, 0, true, false, false},  {0, 0, 1, true, false, true},   {0, 1, 0, true, false, false},
        {0, 1, 1, true, false, false},  {1, 0, 0, false, false, false}, {1, 0, 1, false, true, false},
        {1, 1, 0, false, false, false}, {1, 1, 1, false, false, false},
    };
    // FindPageField gives nullptr for a name not in the field map; the asserts stop the test
    // before any of the three is dereferenced.
    const PageField* twoLayerBox = FindPageField("txt2P(1)");
    const PageField* oneLayerBox = FindPageField("txt2P(3)");
    const PageField* subcutBox = FindPageField("txt2P2(1)");
    ASSERT_NE(twoLayerBox, nullptr);
    ASSERT_NE(oneLayerBox, nullptr);
    ASSERT_NE(subcutBox, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "layers code " << row.layers << ", condition " << row.condition
                                        << ", clearance " << row.clearance);
        PageRecords r = Records(0, row.layers);
        r.SkinParams.Condition = row.condition;
        r.SkinParams.Clearance = row.clearance;
        EXPECT_EQ(FieldInUse(*twoLayerBox, r), row.twoLayerBox);
        EXPECT_EQ(FieldInUse(*oneLayerBox, r), row.oneLayerRow);
        EXPECT_EQ(FieldInUse(*subcutBox, r), row.subcutBox);
        const Names shown = Shown(2, Switch::Clearance, r);
        // The one-layer picture of the clearance frame is shown exactly where the one-layer uptake
        // row is in use.
        EXPECT_EQ(shown.count("pic2P2"), row.oneLayerRow ? 1u : 0u);
        // The subcutaneous label, box and unit list are shown for every two-layer row, whatever
        // the condition and clearance, and for no one-layer row.
        for (const char* control : {"lbl2P2(1)", "txt2P2(1)", "cbo2P2"})
            EXPECT_EQ(shown.count(control), row.layers == 0 ? 1u : 0u) << control;
    }
    PageRecords r = Records(0, 1);
    // Number and UnitIndex return references. Equal addresses show that the two boxes read and
    // write the same value and the same unit index.
    EXPECT_EQ(&oneLayerBox->Number(r), &twoLayerBox->Number(r));
    EXPECT_EQ(&oneLayerBox->UnitIndex(r), &twoLayerBox->UnitIndex(r));
}

// The picture of page 2 follows the condition and, in vivo, the clearance.
TEST(PageSetup, SkinPictureFollowsConditionAndClearance)
{
    struct Row {
        qint16 condition, clearance;
        const char* picture;
        bool clearanceFrame;
    };
    // Condition code 1 shows pic2P(2) whatever the clearance and hides the clearance frame fra2P2.
    // Under condition 0 the clearance picks pic2P(0) or pic2P(1).
    const Row rows[] = {
        {0, 0, "pic2P(0)", true}, {0, 1, "pic2P(1)", true}, {1, 0, "pic2P(2)", false}, {1, 1, "pic2P(2)", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        PageRecords r = Records(0, 0);
        r.SkinParams.Condition = row.condition;
        r.SkinParams.Clearance = row.clearance;
        EXPECT_EQ(Shown(2, Switch::SkinPicture, r), Names{row.picture});
        EXPECT_EQ(Shown(2, Switch::Condition, r).count("fra2P2"), row.clearanceFrame ? 1u : 0u);
    }
}

// PD boxes and picture by model and equation, as the page's table gives them.
TEST(PageSetup, PharmacodynamicBoxesAndPictureByModelAndEquation)
{
    struct Row {
        qint16 model, equation;
        Names boxes;
        Names picture;
    };
    // Equation -1 still enables the model's boxes but shows no picture, and model 5 enables and
    // shows nothing.
    const Row rows[] = {
        {0, 0, {"txt9P(0)", "txt9P(1)"}, {"pic9P(0)"}},
        {0, 2, {"txt9P(1)", "txt9P(2)", "txt9P(3)", "txt9P(4)"}, {"pic9P(2)"}},
        {1, 1, {"txt9P(0)", "txt9P(1)", "txt9P(5)", "txt9P(6)"}, {"pic9P(1)"}},
        {1, 3, {"txt9P(1)", "txt9P(2)", "txt9P(3)", "txt9P(4)", "txt9P(5)", "txt9P(6)"}, {"pic9P(3)"}},
        {2, 0, {"txt9P(1)", "txt9P(7)", "txt9P(8)", "txt9P(9)"}, {"pic9P(4)"}},
        {2, 3, {"txt9P(1)", "txt9P(7)", "txt9P(8)", "txt9P(3)", "txt9P(2)"}, {"pic9P(7)"}},
        {1, -1, {"txt9P(1)", "txt9P(5)", "txt9P(6)"}, {}},
        {5, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "model " << row.model << ", equation " << row.equation);
        PageRecords r = Records(0, 0);
        r.PdParams.PkPdModel = row.model;
        r.PdParams.Equation = row.equation;
        EXPECT_EQ(Enabled(9, Switch::PdEquation, r), row.boxes);
        EXPECT_EQ(Shown(9, Switch::PdEquation, r), row.picture);
    }
    // QStringList::value returns an empty string for an index out of range, so a short list fails
    // the comparison instead of reading past its end.
    EXPECT_EQ(PdEquationItems(2).value(2), "Jusko Model III: Stimulation-k(in)");
    EXPECT_EQ(PdEquationItems(1).value(3), "Inhibitory (Sigmoid) Emax Model");
    EXPECT_TRUE(PdEquationItems(3).isEmpty());
}

TEST(PageSetup, EffectiveDrugsFollowMetabolismAndDrugC)
{
    // With metabolism off only drug A is listed. Metabolism adds drug B, and HasDrugC 1 adds a
    // third entry.
    PageRecords r = Records(0, 0);
    EXPECT_EQ(EffectiveDrugItems(r), QStringList{"Drug A (Intact Drug)"});
    r.ModelChoice.Metabolism = 1;
    r.MetabolismParams.HasDrugC = 0;
    EXPECT_EQ(EffectiveDrugItems(r), (QStringList{"Drug A (Intact Drug)", "Drug B (Metabolite)"}));
    r.MetabolismParams.HasDrugC = 1;
    EXPECT_EQ(EffectiveDrugItems(r).size(), 3);
}

TEST(PageSetup, PagesInUseFollowTheModelChoice)
{
    PageRecords r = Records(0, 0);
    std::vector<bool> used;
    for (int p = 0; p < 10; ++p)
        used.push_back(PageInUse(p, r));
    // With the default choice, pages 0, 2, 3 and 4 are in use.
    EXPECT_EQ(used, (std::vector<bool>{true, false, true, true, true, false, false, false, false, false}));
    // Every option on and in vitro: pages 1 and 5 to 8 come into use, while page 4 and page 9 drop
    // out under condition 1.
    r.ModelChoice = pagecases::Choice(2, 1, 1, 1, 1, 1);
    r.SkinParams.Condition = 1;
    used.clear();
    for (int p = 0; p < 10; ++p)
        used.push_back(PageInUse(p, r));
    EXPECT_EQ(used, (std::vector<bool>{true, true, true, true, false, true, true, true, true, false}));
    EXPECT_FALSE(MetaboliteSubPageInUse(1, r));
    EXPECT_TRUE(MetaboliteSubPageInUse(2, r));
}

TEST(PageSetup, SurfaceProfileBelongsToConstantDelivery)
{
    PageRecords r = Records(0, 0);
    r.SkinParams.SurfaceConcVaries = 1;
    // The varying surface concentration is marked and its profile offered only with formulation
    // code 0. Under code 1 both are off, although SurfaceConcVaries stays 1.
    EXPECT_TRUE(SurfaceConcMarked(r));
    EXPECT_TRUE(SurfaceConcProfileAvailable(r));
    r.ModelChoice.Formulation = 1;
    EXPECT_FALSE(SurfaceConcMarked(r));
    EXPECT_FALSE(SurfaceConcProfileAvailable(r));
}

}  // namespace
