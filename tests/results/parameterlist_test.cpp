// The input-parameter list: which lines a case shows, their labels and their values.
#include "parameterlist.h"

#include "defaults.h"
#include "reportline.h"
#include "resulttables.h"

#include "../support/EstimatedCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Line = std::pair<QString, QString>;

// The list of `state` as the grid receives it, line by line.
std::vector<Line> ListOf(ModelState& state)
{
    // ParameterList is one shared table of ResultTables(), so it is cleared first; otherwise rows
    // from an earlier call in the same test would stay in the grid.
    ParameterListModel& grid = ResultTables().ParameterList;
    grid.Clear();
    // WriteParameterList advances `row` once per line it writes, so after the call it must match
    // the grid's own line count.
    qint16 row = 0;
    WriteParameterList(kReportToGrid, row, state);
    EXPECT_EQ(row, grid.LineCount());
    std::vector<Line> lines;
    // Grid row 0 is not read as a line, so the lines start at row 1; column 0 holds the label and
    // column 1 the value. For example, 220 lines fill 221 grid rows.
    for (int r = 1; r < grid.GridRows(); ++r)
        lines.emplace_back(grid.TextMatrix(r, 0), grid.TextMatrix(r, 1));
    return lines;
}

// Linear scan over the labels; true at the first exact match.
bool HasLabel(const std::vector<Line>& lines, const QString& label)
{
    for (const Line& line : lines)
        if (line.first == label)
            return true;
    return false;
}

// Counts every line whose label is exactly `label`, so a heading that must appear once, or a label
// repeated for each drug, can be checked.
int CountLabel(const std::vector<Line>& lines, const QString& label)
{
    int count = 0;
    for (const Line& line : lines)
        count += line.first == label ? 1 : 0;
    return count;
}

// Value of the first line with `label`. When there is none it returns "<missing>", so a wrong or
// absent label fails the comparison with a readable value instead of crashing.
QString ValueOf(const std::vector<Line>& lines, const QString& label)
{
    for (const Line& line : lines)
        if (line.first == label)
            return line.second;
    return QStringLiteral("<missing>");
}

// Each test edits the member `state`, passes it to ListOf and reads the labels and values back.
// The global Model() is reset around every test.
class ParameterListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global Model() is reset before the defaults are written into the member `state`. It
        // also carries settings such as DecimalComma that the list reads.
        Model() = ModelState{};
        SetModelDefaults(state, PrinterPage{});
    }
    // Resetting Model() again keeps a setting one test made on it, such as the decimal comma, from
    // reaching the next test.
    void TearDown() override { Model() = ModelState{}; }

    // Every option on, the longest list: a drug-dispersed matrix, skin parameters estimated
    // from in vitro data (source 1) or by the predictive model (2), 2 layers in vivo with
    // subcutaneous clearance, Michaelis-Menten kinetics with drug C, a convex enzyme, an
    // inhibition, the effect-compartment model with an Emax equation.
    void SetEveryOption(qint16 source)
    {
        // The numbers are the model's own codes. Formulation 2 with ModelType 4 is the pairing the
        // dispersed-matrix tests use, and SkinLayers 0 is the two-layer skin.
        ModelChoiceRecord& mc = state.ModelChoice;
        mc.Formulation = 2;
        mc.SkinLayers = 0;
        mc.ModelType = 4;
        mc.Binding = mc.Metabolism = mc.Iontophoresis = mc.Pharmacodynamics = 1;
        // Source 1 fills the in vitro inputs; any other value fills the predictive model's inputs.
        if (source == 1)
            estimatedcases::FromInVitro(state);
        else
            estimatedcases::Predicted(state);
        // These are set after the estimate call, so they hold whatever that call wrote.
        state.SkinParams.Condition = 0;
        state.SkinParams.Clearance = 1;
        state.MetabolismParams.Kinetics = 0;
        state.MetabolismParams.HasDrugC = 1;
        state.MetabolismParams.EnzymeDistribution = 1;
        state.MetabolismParams.Inhibition = 1;
        state.PdParams.PkPdModel = 1;
        state.PdParams.Equation = 2;
    }

    // The state every test builds its list from. It is separate from the global Model().
    ModelState state;
};

// The defaults alone list one dose (two lines), the skin structure of two layers in vivo, constant
// surface concentration and the pharmacokinetic block.
TEST_F(ParameterListTest, TheDefaultCaseListsTwentyFourLines)
{
    const std::vector<Line> expected = {
        {"Formulation - Skin Permeation Model", "Skin 2-Layer Model"},
        {"+++ TTS Application +++", ""},
        {"Duration for Medication (Calculation Length) [h]", "48"},
        {"Dose 1/Application Schedule (Apply - Remove) [h]", "0 - 24"},
        {"Dose 1/TTS Size [cm2]", "20"},
        {"+++ Skin Structure +++", ""},
        {"Thickness of Stratum Corneum [cm]", "0.002"},
        {"Distance to Dermal Microcirculation [cm]", "0.02"},
        {"+++ Skin Permeation +++", ""},
        {"Diffusion Coefficient in Stratum Corneum [cm2/s]", "5.00000E-11"},
        {"Diffusion Coefficient in Viable Skin [cm2/s]", "5.00000E-08"},
        {"Stratum Corneum/Viable Skin Partition Coefficient [-]", "5.00000E+00"},
        {"Skin Surface Concentration [mcg/mL]([mcg/cm3])", "1.00000E+04"},
        {"", " (constant)"},
        {"Initial Drug Concentration in Skin [mcg/mL]([mcg/cm3])", "0.00000E+00"},
        {"+++ Pharmacokinetics +++", ""},
        {"Volume of Distribution, V1 [mL]", "1.00000E+05"},
        {"Volume of Distribution, V2 [mL]", "0.00000E+00"},
        {"Volume of Distribution, V3 [mL]", "0.00000E+00"},
        {"Elimination Rate Constant, k10 [1/s]", "2.00000E-05"},
        {"Transfer Rate Constant, k12 [1/s]", "0.00000E+00"},
        {"Transfer Rate Constant, k21 [1/s]", "0.00000E+00"},
        {"Transfer Rate Constant, k13 [1/s]", "0.00000E+00"},
        {"Transfer Rate Constant, k31 [1/s]", "0.00000E+00"},
    };
    // The length is asserted first, so the loop below never indexes past either vector. The trace
    // gives the 1-based line number of a mismatch.
    const std::vector<Line> lines = ListOf(state);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lines[i].first, expected[i].first);
        EXPECT_EQ(lines[i].second, expected[i].second);
    }
}

TEST_F(ParameterListTest, EveryOptionOnGivesTheLongestList)
{
    // The six inputs of the in vitro data; the matrix uses no Cs, so the predictive model lists
    // MW, rD and Ko/w only. Both name what they gave.
    const std::pair<qint16, std::size_t> sources[] = {{1, 110}, {2, 107}};
    for (const auto& [source, count] : sources) {
        SCOPED_TRACE(source);
        // `state` is not reset between the two sources, so the second call starts from the first
        // source's settings.
        SetEveryOption(source);
        const std::vector<Line> lines = ListOf(state);
        // `count` lines and two per dose.
        EXPECT_EQ(lines.size(), count + 2);
        // Each block heading must appear exactly once when every option is on.
        for (const char* head : {"+++ Matrix Design +++", "+++ Skin Structure +++", "+++ Skin Binding +++",
                                 "+++ Skin Metabolism +++", "+++ Metabolite (Drug B) +++",
                                 "+++ Metabolite (Drug C) +++", "+++ Iontophoresis +++", "+++ PD Analysis +++"})
            EXPECT_EQ(CountLabel(lines, head), 1) << head;
        // With these settings the list ends on the Hill coefficient.
        EXPECT_EQ(lines.back().first, QStringLiteral("Hill Coefficient (Sigmoidicity), n [-]"));
    }
}

// The source block lists an estimation's inputs beside the page-3 values they gave only, and
// names those values: in vitro data give theirs together from all their inputs, the predictive
// model each value from its own; no block when page 3 holds none of them.
TEST_F(ParameterListTest, TheSourceBlockNamesTheValuesItsInputsGave)
{
    // One case per row: the estimation to run, the layers code, an optional typed Dsc, and the
    // lines expected right after the last dose line.
    struct Row {
        const char* what;
        void (*estimate)(ModelState&);
        qint16 layers;
        double pageDsc;  // 0: the estimate
        std::vector<Line> block;
    };
    // The rows cover in vitro and predictive estimates with two layers, with Dsc typed on page 3,
    // and with one layer. The last row expects no block at all.
    const Row rows[] = {
        {"in vitro data, two layers",
         estimatedcases::FromInVitro,
         0,
         0,
         {{"+++ In Vitro Skin Permeation Data +++", ""},
          {"Estimated Parameters", "Dsc, Dvs, Ksc/vs, Cs"},
          {"Thickness of Stratum Corneum [cm]", "0.001"},
          {"Thickness of Whole Skin (In Vitro) [cm]", "0.011"},
          {"Steady-State Flux Across Intact Skin [mcg/cm2/h]", "3.6"},
          {"Time Lag Across Intact Skin [h]", "0.0618192"},
          {"Steady-State Flux Across Stripped Skin [mcg/cm2/h]", "183.6"},
          {"Time Lag Across Stripped Skin [h]", "0.00462963"}}},
        {"in vitro data, Dsc typed",
         estimatedcases::FromInVitro,
         0,
         2e-9,
         {{"+++ In Vitro Skin Permeation Data +++", ""},
          {"Estimated Parameters", "Dvs, Ksc/vs, Cs"},
          {"Thickness of Stratum Corneum [cm]", "0.001"},
          {"Thickness of Whole Skin (In Vitro) [cm]", "0.011"},
          {"Steady-State Flux Across Intact Skin [mcg/cm2/h]", "3.6"},
          {"Time Lag Across Intact Skin [h]", "0.0618192"},
          {"Steady-State Flux Across Stripped Skin [mcg/cm2/h]", "183.6"},
          {"Time Lag Across Stripped Skin [h]", "0.00462963"}}},
        {"predictive model, two layers",
         estimatedcases::Predicted,
         0,
         0,
         {{"+++ Drug Properties & In Vitro Data +++", ""},
          {"Estimated Parameters", "Dsc, Dvs, Ksc/vs, Cs"},
          {"Thickness of Stratum Corneum [cm]", "0.002"},
          {"Thickness of Whole Skin (In Vitro) [cm]", "0.04"},
          {"Molecular Weight", "300"},
          {"Ratio of Diffusion Coefficient (Dvs/Dsc) [-]", "1000"},
          {"Octanol/Water Partition Coefficient [-]", "100"},
          {"Steady-State Flux [mcg/cm2/h]", "10"}}},
        {"predictive model, Dsc typed: Ksc/vs alone",
         estimatedcases::Predicted,
         0,
         2e-11,
         {{"+++ Drug Properties & In Vitro Data +++", ""},
          {"Estimated Parameters", "Ksc/vs"},
          {"Octanol/Water Partition Coefficient [-]", "100"}}},
        {"predictive model, one layer beside the Cs of two",
         estimatedcases::Predicted,
         1,
         0,
         {{"+++ Drug Properties & In Vitro Data +++", ""}, {"Estimated Parameters", "D"}, {"Molecular Weight", "300"}}},
        {"in vitro data of two layers beside one", estimatedcases::FromInVitro, 1, 0, {}},
    };
    // Every row starts from fresh defaults, so no row inherits another row's estimate or layers.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        state = ModelState{};
        SetModelDefaults(state, PrinterPage{});
        r.estimate(state);
        // The layers code goes into both SkinLayers and ModelType, as the other tests also pair
        // them.
        state.ModelChoice.SkinLayers = r.layers;
        state.ModelChoice.ModelType = r.layers;
        // Only a positive pageDsc overwrites the estimate's Dsc. That drops Dsc from the
        // "Estimated Parameters" value, as in "Dvs, Ksc/vs, Cs".
        if (r.pageDsc > 0)
            state.SkinParams.Dsc = r.pageDsc;
        const std::vector<Line> lines = ListOf(state);
        // The source block is looked for directly after the last dose line, "Dose 1/TTS Size".
        const auto dose = std::find_if(lines.begin(), lines.end(),
                                       [](const Line& l) { return l.first.startsWith(QStringLiteral("Dose 1/TTS")); });
        ASSERT_NE(dose, lines.end());
        // Copies exactly as many lines as the row expects. With an empty `block` this is zero
        // lines.
        const std::vector<Line> block(dose + 1, dose + 1 + std::ptrdiff_t(r.block.size()));
        EXPECT_EQ(block, r.block);
        // The line right after the block must be the skin structure heading. For the 3-line
        // predictive row that is dose[4]; for the empty row it is dose[1], so no source block was
        // written.
        EXPECT_EQ(dose[std::ptrdiff_t(r.block.size()) + 1].first, QStringLiteral("+++ Skin Structure +++"));
    }
}

// Each added dose adds two lines to the default 24: 24 + 2 × 98 = 220.
TEST_F(ParameterListTest, NinetyNineDosesAreListedWhole)
{
    state.Schedule.DoseCount = 99;
    const std::vector<Line> lines = ListOf(state);
    ASSERT_EQ(lines.size(), 220u);
    // Dose n's schedule line sits at index 3 + 2(n − 1) and its size at 4 + 2(n − 1). For dose 99
    // these are 199 and 200.
    EXPECT_EQ(lines[4 + 2 * 98 - 1].first, QStringLiteral("Dose 99/Application Schedule (Apply - Remove) [h]"));
    EXPECT_EQ(lines[4 + 2 * 98].first, QStringLiteral("Dose 99/TTS Size [cm2]"));
    // Sizes for doses past the first come from zero-filled schedule entries, so they show 0.
    EXPECT_EQ(lines[4 + 2 * 98].second, QStringLiteral("0"));  // added doses start at 0
    EXPECT_EQ(lines.back().first, QStringLiteral("Transfer Rate Constant, k31 [1/s]"));
    // 220 lines plus grid row 0 make 221 rows.
    EXPECT_EQ(ResultTables().ParameterList.GridRows(), 221);
}

TEST_F(ParameterListTest, TheScheduleArraysTakeTheDoseCount)
{
    ScheduleRecord& s = state.Schedule;
    // TimeUnit 1 writes the schedule labels in [min].
    s.TimeUnit = 1;
    s.DoseCount = 3;
    // These arrays deliberately have lengths other than DoseCount (5, 1 and 2) to show what the
    // list does with them.
    s.ApplyTime = {0, 60, 120, 180, 240};
    s.RemoveTime = {30};
    s.Size = {10, 12.5};
    const std::vector<Line> lines = ListOf(state);
    // Writing the list resizes the schedule arrays in `state` to DoseCount: longer ones are cut
    // and shorter ones are padded with zeros.
    EXPECT_EQ(s.ApplyTime, (std::vector<double>{0, 60, 120}));
    EXPECT_EQ(s.RemoveTime, (std::vector<double>{30, 0, 0}));
    EXPECT_EQ(s.Size, (std::vector<double>{10, 12.5, 0}));
    EXPECT_EQ(ValueOf(lines, "Dose 1/Application Schedule (Apply - Remove) [min]"), QStringLiteral("0 - 30"));
    // Dose 2's remove time comes from the zero padding, hence "60 - 0".
    EXPECT_EQ(ValueOf(lines, "Dose 2/Application Schedule (Apply - Remove) [min]"), QStringLiteral("60 - 0"));
    EXPECT_EQ(ValueOf(lines, "Dose 2/TTS Size [cm2]"), QStringLiteral("12.5"));
    EXPECT_TRUE(HasLabel(lines, "Dose 3/TTS Size [cm2]"));

    // With no doses, both Dose 1 lines go and the other 22 lines remain. The arrays are resized to
    // empty.
    s.DoseCount = 0;  // no dose lines; the list goes on
    const std::vector<Line> none = ListOf(state);
    EXPECT_EQ(none.size(), 24u - 2u);
    EXPECT_TRUE(s.ApplyTime.empty());
}

TEST_F(ParameterListTest, InVitroCasesShowThicknessesAndNoPharmacokinetics)
{
    // Condition 1 is the in vitro case. Metabolism is on so that the drug B lines appear below.
    state.SkinParams.Condition = 1;
    state.ModelChoice.Metabolism = 1;
    std::vector<Line> lines = ListOf(state);
    EXPECT_FALSE(HasLabel(lines, "+++ Pharmacokinetics +++"));
    // The pharmacokinetic lines are checked absent in both the mL and the L volume labels.
    EXPECT_FALSE(HasLabel(lines, "Volume of Distribution, V1 [L]"));
    EXPECT_FALSE(HasLabel(lines, "Volume of Distribution, V1 [mL]"));
    // In vitro, the whole-skin thickness takes the place of the distance to the dermal
    // microcirculation and shows the same default 0.02.
    EXPECT_EQ(ValueOf(lines, "Thickness of Whole Skin [cm]"), QStringLiteral("0.02"));
    EXPECT_FALSE(HasLabel(lines, "Distance to Dermal Microcirculation [cm]"));

    state.ModelChoice.SkinLayers = 1;
    state.ModelChoice.ModelType = 1;
    // Thickness unit code 2 gives the [mcm] label, as in the skin-structure table below.
    state.SkinParams.Thickness1Unit = 2;
    state.SkinParams.Thickness1 = 40;
    lines = ListOf(state);
    EXPECT_EQ(ValueOf(lines, "Thickness of Skin [mcm]"), QStringLiteral("40"));
    EXPECT_EQ(CountLabel(lines, "Diffusion Coefficient in Skin [cm2/s]"), 2);  // drug A and drug B
}

// The lines of block `head` ("+++ Skin Structure +++") up to the next block.
std::vector<Line> BlockOf(const std::vector<Line>& lines, const QString& head)
{
    // If `head` is absent, `line` stays at the end and the block is empty.
    std::vector<Line> block;
    auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.first == head; });
    // The loop starts after the heading and stops at the next "+++" heading or at the end of the
    // list.
    for (line = line == lines.end() ? line : line + 1; line != lines.end() && !line->first.startsWith("+++"); ++line)
        block.push_back(*line);
    return block;
}

// The skin structure block names every depth the run reads, each in its own unit, and no other:
// the one-layer skin in vivo with subcutaneous migration takes the blood up at its own depth,
// which it keeps where the two-layer skin keeps its distance to the dermal microcirculation, and
// ends at its thickness, without a subcutaneous distance.
TEST_F(ParameterListTest, TheSkinStructureBlockNamesEveryDepthOfTheSkinModelConditionAndClearance)
{
    // One row per combination of layers code, condition (0 in vivo, 1 in vitro) and clearance,
    // with the skin structure lines it must produce.
    struct Row {
        qint16 layers, condition, clearance;
        std::vector<Line> block;
    };
    // The units follow the unit codes set below: Thickness1Unit 2 is mcm, DermalDepthUnit 1 is mm
    // and SubcutDepthUnit 0 is cm. The value 0.01 shows as 1.00000E-02.
    const Line sc{"Thickness of Stratum Corneum [mcm]", "20"};
    const Line dermal{"Distance to Dermal Microcirculation [mm]", "0.3"};
    const Line whole{"Thickness of Whole Skin [mm]", "0.3"};
    const Line skin{"Distance to Dermal Microcirculation [mcm]", "20"};
    const Line skinInVitro{"Thickness of Skin [mcm]", "20"};
    const Line subcut{"Distance to Subcutaneous Tissue [cm]", "0.05"};
    const Line uptake{"Depth of Blood Uptake below Skin Surface [mm]", "0.3"};
    const Line rate{"Blood Absorption Rate Constant [1/s]", "1.00000E-02"};
    // Clearance adds lines only in vivo. The two in vitro rows of each skin model expect the same
    // block.
    const Row rows[] = {
        {0, 0, 0, {sc, dermal}},  {0, 0, 1, {sc, dermal, subcut, rate}},
        {0, 1, 0, {sc, whole}},   {0, 1, 1, {sc, whole}},
        {1, 0, 0, {skin}},        {1, 0, 1, {skin, uptake, rate}},
        {1, 1, 0, {skinInVitro}}, {1, 1, 1, {skinInVitro}},
    };
    // The depths and the rate are set once; each row then changes only the layers code, the
    // condition and the clearance.
    SkinParamsRecord& k = state.SkinParams;
    k.Thickness1 = 20;
    k.Thickness1Unit = 2;
    k.DermalDepth = 0.3;
    k.DermalDepthUnit = 1;
    k.SubcutDepth = 0.05;
    k.SubcutDepthUnit = 0;
    k.AbsorptionRate = 0.01;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "layers code " << r.layers << ", condition " << r.condition << ", clearance "
                                        << r.clearance);
        state.ModelChoice.SkinLayers = r.layers;
        state.ModelChoice.ModelType = r.layers;
        k.Condition = r.condition;
        k.Clearance = r.clearance;
        EXPECT_EQ(BlockOf(ListOf(state), "+++ Skin Structure +++"), r.block);
    }
}

TEST_F(ParameterListTest, OnlyConstantDeliveryShowsTheSurfaceConcentration)
{
    // Each row gives the formulation and its model type, the design heading it must show, and how
    // many lines the surface concentration takes.
    struct Row {
        qint16 formulation, modelType;
        const char* head;
        int surfaceLines;
    };
    // Only formulation 0 shows the surface concentration. It takes two lines: the value line and
    // an unlabeled line that says how the concentration behaves.
    const Row rows[] = {{0, 0, "", 2},
                        {1, 2, "+++ Matrix Design +++", 0},
                        {2, 4, "+++ Matrix Design +++", 0},
                        {3, 6, "+++ Formulation Design +++", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.formulation);
        state.ModelChoice.Formulation = r.formulation;
        state.ModelChoice.ModelType = r.modelType;
        // With SurfaceConcVaries 1 the unlabeled line reads " (decline with time)" rather than the
        // default " (constant)".
        state.SkinParams.SurfaceConcVaries = 1;
        const std::vector<Line> lines = ListOf(state);
        const int surface = CountLabel(lines, "Skin Surface Concentration [mcg/mL]([mcg/cm3])");
        // The empty-label line counts as the second of the two surface lines.
        EXPECT_EQ(surface + (HasLabel(lines, "") ? 1 : 0), r.surfaceLines);
        if (r.surfaceLines > 0) {
            EXPECT_EQ(ValueOf(lines, ""), QStringLiteral(" (decline with time)"));
        }
        // An empty `head` means the row has no design heading to check.
        if (*r.head) {
            EXPECT_TRUE(HasLabel(lines, r.head));
        }
    }
}

TEST_F(ParameterListTest, ADispersedMatrixAlwaysShowsItsDissolutionRate)
{
    // Formulation 2 with model type 4 is the dispersed matrix of SetEveryOption.
    state.ModelChoice.Formulation = 2;
    state.ModelChoice.ModelType = 4;
    state.FormulationParams.DissolutionRate = 3e-4;
    state.FormulationParams.DissolutionControlled = 0;
    // When dissolution is not controlled, the line still appears but shows zero, even though the
    // field holds 3e-4.
    EXPECT_EQ(ValueOf(ListOf(state), "Drug Dissolution Rate Constant [1/s]"), QStringLiteral("0.00000E+00"));
    state.FormulationParams.DissolutionControlled = 1;
    const std::vector<Line> lines = ListOf(state);
    EXPECT_EQ(ValueOf(lines, "Drug Dissolution Rate Constant [1/s]"), QStringLiteral("3.00000E-04"));
    // The solubility and the loading ratio here come from the defaults, not from this test.
    EXPECT_EQ(ValueOf(lines, "Drug Solubility in Matrix [mcg/mL]([mcg/cm3])"), QStringLiteral("1.00000E+04"));
    EXPECT_EQ(ValueOf(lines, "Ratio of Loading Amount to Solubility [-]"), QStringLiteral("2"));
    EXPECT_FALSE(HasLabel(lines, "Initial Drug Concentration in Matrix [mcg/mL]([mcg/cm3])"));
}

TEST_F(ParameterListTest, MetabolitesFollowTheirOwnBindingAndDrugCIsOptional)
{
    state.ModelChoice.Binding = 1;
    state.ModelChoice.Metabolism = 1;
    // Drug A uses scheme 0 (Langmuir). Index 0 of the metabolite arrays is drug B with scheme 1
    // (Freundlich), and index 1 is drug C.
    state.BindingParams.Scheme = 0;
    state.BindingParams.LangmuirPsc = 0.25;
    state.MetaboliteParams.BindingScheme = {1, 0};
    state.MetaboliteParams.FreundlichKsc = {1.5, 9};
    state.MetabolismParams.Kinetics = 1;
    state.MetabolismParams.HasDrugC = 0;
    std::vector<Line> lines = ListOf(state);
    // The scheme line appears once even when the metabolites use their own schemes.
    EXPECT_EQ(CountLabel(lines, "Skin Binding Scheme"), 1);
    EXPECT_EQ(ValueOf(lines, "Binding Constant to Stratum Corneum, p(sc) [-]"), QStringLiteral("2.50000E-01"));
    EXPECT_EQ(ValueOf(lines, "Binding Constant to Stratum Corneum, K(sc) [-]"), QStringLiteral("1.50000E+00"));
    EXPECT_FALSE(HasLabel(lines, "Reaction Rate Constant (Drug B --> Drug C) [1/s]"));
    EXPECT_FALSE(HasLabel(lines, "+++ Metabolite (Drug C) +++"));
    // Without drug C, two V1 lines are listed. The same label appears twice in the default-doses
    // test with metabolism on.
    EXPECT_EQ(CountLabel(lines, "Volume of Distribution, V1 [mL]"), 2);

    state.MetabolismParams.HasDrugC = 1;
    lines = ListOf(state);
    EXPECT_TRUE(HasLabel(lines, "Reaction Rate Constant (Drug B --> Drug C) [1/s]"));
    EXPECT_TRUE(HasLabel(lines, "+++ Metabolite (Drug C) +++"));
    // Drug C uses Langmuir like drug A, so p(sc) appears for both while drug B shows its
    // Freundlich K(sc).
    EXPECT_EQ(CountLabel(lines, "Binding Constant to Stratum Corneum, p(sc) [-]"), 2);  // drugs A and C
    EXPECT_EQ(CountLabel(lines, "Skin Binding Scheme"), 1);
}

// Binding constants far below 1 keep their significant digits, for drug A and its metabolites,
// with either scheme and skin model.
TEST_F(ParameterListTest, SmallBindingConstantsKeepTheirDigits)
{
    state.ModelChoice.Binding = 1;
    state.ModelChoice.Metabolism = 1;
    BindingParamsRecord& b = state.BindingParams;
    // These values are several orders below 1 and must still print with all five decimals of the E
    // format, such as 1.00000E-07.
    b.LangmuirPsc = 1e-7;
    b.LangmuirQsc = 3e-7;
    b.LangmuirPvs = 0.5;
    b.LangmuirQvs = 2.5e-6;
    b.FreundlichKsc = 1e-7;
    b.FreundlichExpSc = 0.75;
    // Both metabolites use Langmuir, and drug B's q(sc) differs from drug A's, so the two can be
    // told apart in the list.
    state.MetaboliteParams.BindingScheme = {0, 0};
    state.MetaboliteParams.LangmuirQsc = {2.5e-6, 0};
    struct Row {
        const char* what;
        qint16 scheme, layers;
        std::vector<Line> lines;
    };
    const Row rows[] = {
        {"Langmuir, two layers",
         0,
         0,
         {{"Binding Constant to Stratum Corneum, p(sc) [-]", "1.00000E-07"},
          {"Binding Constant to Stratum Corneum, q(sc) [mL/mcg]", "3.00000E-07"},
          {"Binding Constant to Viable Skin, p(vs) [-]", "5.00000E-01"},
          {"Binding Constant to Viable Skin, q(vs) [mL/mcg]", "2.50000E-06"}}},
        {"Langmuir, one layer",
         0,
         1,
         {{"Binding Constant to Skin, p [-]", "1.00000E-07"}, {"Binding Constant to Skin, q [mL/mcg]", "3.00000E-07"}}},
        {"Freundlich, two layers",
         1,
         0,
         {{"Binding Constant to Stratum Corneum, K(sc) [-]", "1.00000E-07"},
          {"Binding Constant to Stratum Corneum, n(sc) [-]", "7.50000E-01"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Only the scheme and the skin model change per row; the constants stay as set above.
        b.Scheme = r.scheme;
        state.ModelChoice.SkinLayers = r.layers;
        const std::vector<Line> lines = ListOf(state);
        for (const Line& expected : r.lines)
            EXPECT_EQ(ValueOf(lines, expected.first), expected.second) << expected.first.toStdString();
    }
    // Drug B's own q(sc), under the heading of the metabolite: the second q(sc) of the list.
    b.Scheme = 0;
    state.ModelChoice.SkinLayers = 0;
    std::vector<QString> q;
    for (const Line& line : ListOf(state))
        if (line.first == QStringLiteral("Binding Constant to Stratum Corneum, q(sc) [mL/mcg]"))
            q.push_back(line.second);
    // The first q(sc) is drug A's 3e-7 and the second is drug B's 2.5e-6 from LangmuirQsc[0].
    EXPECT_EQ(q, (std::vector<QString>{"3.00000E-07", "2.50000E-06"}));
}

// The indirect-response model lists its Jusko equation and every constant it is computed
// with: the baseline E0 the response starts from, k(in), k(out) and the drug's IC50 or Emax
// and EC50.
TEST_F(ParameterListTest, TheIndirectResponseModelShowsItsJuskoEquation)
{
    state.ModelChoice.Pharmacodynamics = 1;
    state.PdParams.PkPdModel = 2;
    state.PdParams.Kin = 1e-3;
    state.PdParams.E0 = 37.5;
    struct Row {
        qint16 equation;
        const char* type;
        // The labels the list must end with, in order.
        std::vector<const char*> tail;
    };
    const Row rows[] = {
        {0,
         "Jusko Model I: Inhibition-k(in)",
         {"Baseline; E0 [(Effect)] or I [-]", "Zero-Order Rate Constant for Effect Production, k(in) [1/s]",
          "First-Order Rate Constant for Effect Loss, k(out) [1/s]", "IC50 [mcg/mL]"}},
        {3,
         "Jusko Model IV: Stimulation-k(out)",
         {"Baseline; E0 [(Effect)] or I [-]", "Zero-Order Rate Constant for Effect Production, k(in) [1/s]",
          "First-Order Rate Constant for Effect Loss, k(out) [1/s]", "Emax [(Effect)]", "EC50 [mcg/mL]"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        state.PdParams.Equation = r.equation;
        const std::vector<Line> lines = ListOf(state);
        EXPECT_EQ(ValueOf(lines, "PD Model Type"), QString::fromLatin1(r.type));
        // The assertion keeps lines.size() − r.tail.size() from wrapping below zero.
        ASSERT_GE(lines.size(), r.tail.size());
        for (std::size_t i = 0; i < r.tail.size(); ++i)
            EXPECT_EQ(lines[lines.size() - r.tail.size() + i].first, QString::fromLatin1(r.tail[i]));
        EXPECT_EQ(ValueOf(lines, "Zero-Order Rate Constant for Effect Production, k(in) [1/s]"),
                  QStringLiteral("1.00000E-03"));
        EXPECT_EQ(ValueOf(lines, "Baseline; E0 [(Effect)] or I [-]"), QStringLiteral("37.5"));
        EXPECT_FALSE(HasLabel(lines, "Hill Coefficient (Sigmoidicity), n [-]"));
    }
}

TEST_F(ParameterListTest, AChoiceOutsideItsCaptionsShowsEmptyAndTheListGoesOn)
{
    state.ModelChoice.Iontophoresis = 1;
    // The length with valid codes, taken with iontophoresis on.
    const std::size_t usual = ListOf(state).size();
    // 7 and 9 lie outside the captions of their choices. Each such line keeps its place with an
    // empty caption, so the count stays the same.
    state.IontoParams.PotentialMode = 7;
    state.SkinParams.SurfaceConcUnit = 9;
    const std::vector<Line> lines = ListOf(state);
    EXPECT_EQ(lines.size(), usual);
    // The unit caption is empty, so the label ends with the space that precedes the unit.
    EXPECT_TRUE(HasLabel(lines, "Skin Surface Concentration "));
    EXPECT_EQ(lines.back().first, QStringLiteral("Peclet Number of Convective Flow in Viable Skin [-]"));
}

TEST_F(ParameterListTest, TheUsersDecimalSeparatorIsUsed)
{
    // The separator is read from the global Model(), not from `state`; TearDown resets it.
    Model().DecimalComma = 1;
    state.Schedule.ApplyTime = {0.5};
    const std::vector<Line> lines = ListOf(state);
    // Both plain numbers ("0,5 - 24", "0,002") and E-format numbers ("2,00000E-05") take the
    // comma.
    EXPECT_EQ(ValueOf(lines, "Dose 1/Application Schedule (Apply - Remove) [h]"), QStringLiteral("0,5 - 24"));
    EXPECT_EQ(ValueOf(lines, "Thickness of Stratum Corneum [cm]"), QStringLiteral("0,002"));
    EXPECT_EQ(ValueOf(lines, "Elimination Rate Constant, k10 [1/s]"), QStringLiteral("2,00000E-05"));
}

}  // namespace
