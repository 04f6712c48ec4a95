#include "simsetup.h"
#include "skin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A two-layer constant-delivery input with N = 10, L = 0.002 cm, H = 0.02 cm.
pmsd::SimulationInput twoLayerInput()
{
    pmsd::SimulationInput in;
    in.meshCount = 10;
    in.outputInterval = 3600;
    in.calcLength = 48;
    in.doses = {{0, 48, 20}};
    in.periodLength = {48};
    in.thickness1 = 0.002;
    in.dermalDepth = 0.02;
    in.subcutDepth = 0.05;
    in.dsc = 5e-11;
    in.dvs = 5e-8;
    in.ksc = 5;
    in.surfaceConc = 10000;
    in.matrixPartition = 1;
    in.surfaceConcRatio = {1.0};
    return in;
}

// First-order metabolism (1e-4 /s) by an enzyme whose activity is convex, peaking `peak` cm
// below the skin surface.
void addConvexPeak(pmsd::SimulationInput& in, double peak)
{
    in.metabolism = 1;
    in.kinetics = 1;
    in.rateAB = 1e-4;
    in.enzymeDistribution = 1;
    in.maxActivityDepth = peak;
}

pmsd::SimulationState setUp(const pmsd::SimulationInput& in)
{
    pmsd::SimulationState st;
    st.in = in;
    EXPECT_TRUE(pmsd::setUpSimulation(st));
    return st;
}

TEST(SimulationSetUp, ConvexEnzymeDistributionPeaksAtTheDepthOfMaximumActivity)
{
    pmsd::SimulationInput in = twoLayerInput();
    in.metabolism = 1;
    in.kinetics = 1;
    in.rateAB = 1e-4;
    in.enzymeDistribution = 1;
    in.maxActivityDepth = 0.01;
    const pmsd::SimulationState st = setUp(in);
    const double v = 1e-4 * 0.002 * 0.002 / 5e-11;
    // Peak node 10 + 1 − trunc(10·0.008/0.018) = 7 of the viable skin, numbered from the bottom.
    EXPECT_EQ(pmsd::nodeAtDepth(st, 0.01), 7);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[7], 2 * v);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[1], 0.0);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[4], 2 * v * 3 / 6);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[9], 2 * v * 1 / 3);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[10], 0.0);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[0], v);
    EXPECT_DOUBLE_EQ(st.enzymeRateAB[11], v);
    EXPECT_FALSE(st.drugCActive);
}

// One layer of L = 0.002 cm on mesh 10, node i at (i − 1)·L/10: a depth on a node takes it
// (also 3 and 6 tenths, whose n·depth/L rounds to just below 3 and 6), one between two nodes
// the shallower; the surface and the sink, which take nothing up, give way to nodes 2 and 10.
// Two layers keep their rule, the viable skin numbered from the bottom.
TEST(SimulationSetUp, NodesAtDepthAtTheEdges)
{
    struct Row {
        int layers;
        double depth;  // cm
        int node;
    };
    const Row rows[] = {
        {0, 0.002, 10},  // Dd = L: N + 1 brought back to N
        {0, 0.02, 2},    // the bottom: node 1 moved up to 2
        {1, 0.0, 2},    {1, 0.0001, 2}, {1, 0.0002, 2},  {1, 0.0003, 2},  {1, 0.0004, 3}, {1, 0.0006, 4}, {1, 0.001, 6},
        {1, 0.0011, 6}, {1, 0.0012, 7}, {1, 0.0018, 10}, {1, 0.0019, 10}, {1, 0.002, 10}, {1, 0.5, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.layers << " layers, depth " << r.depth);
        pmsd::SimulationInput in = twoLayerInput();
        in.skinLayers = r.layers;
        in.modelType = r.layers;
        EXPECT_EQ(pmsd::nodeAtDepth(setUp(in), r.depth), r.node);
    }
}

// One layer of L = 0.002 cm: the convex distribution rises from 0 at the surface in proportion
// to the depth, 2v·x/x_peak, and peaks with 2v at the depth entered, half the skin down on
// every mesh (node 6 of 10, 26 of 50), then falls to 0 at node N.
TEST(SimulationSetUp, OneLayerEnzymeActivityPeaksAtTheDepthEntered)
{
    struct Row {
        int mesh;
        double peak;  // fraction of L
    };
    const Row rows[] = {{10, 0.5}, {50, 0.5}, {10, 0.3}, {20, 0.6}, {50, 0.7}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mesh " << r.mesh << ", peak at " << r.peak << " L");
        pmsd::SimulationInput in = twoLayerInput();
        in.skinLayers = 1;
        in.modelType = 1;
        in.meshCount = r.mesh;
        in.metabolism = 1;
        in.kinetics = 1;
        in.rateAB = 1e-4;
        in.enzymeDistribution = 1;
        in.maxActivityDepth = r.peak * in.thickness1;
        const pmsd::SimulationState st = setUp(in);
        const double v = 1e-4 * 0.002 * 0.002 / 5e-11;
        double largest = 0.0;
        int peakNode = 0;
        for (int i = 1; i <= r.mesh; ++i) {
            const double rate = st.enzymeRateAB[static_cast<std::size_t>(i)];
            if (rate > largest) {
                largest = rate;
                peakNode = i;
            }
            const double depth = static_cast<double>(i - 1) / r.mesh;  // fraction of L
            if (depth <= r.peak + 1e-12) {
                EXPECT_NEAR(rate, 2 * v * depth / r.peak, 1e-12 * v) << "node " << i;
            }
        }
        EXPECT_NEAR(static_cast<double>(peakNode - 1) / r.mesh, r.peak, 1e-12);
        EXPECT_NEAR(largest, 2 * v, 1e-12 * v);
        EXPECT_EQ(st.enzymeRateAB[static_cast<std::size_t>(r.mesh)], 0.0);
    }
}

// A one-layer depth of maximum activity that is not finite, or lies below the skin (L =
// 0.002 cm), has no node: the set-up refuses it by name, and for a peak below the skin names the
// thickness as the bound by the box that shows it, in vivo and in vitro. A peak in (0, L] runs,
// at the bottom of the skin on node N.
TEST(SimulationSetUp, OneLayerEnzymePeakOutsideTheSkinIsRefusedByName)
{
    struct Row {
        double depth;  // cm
        int condition;
        const char* failure;  // after "The case cannot be calculated: "; null where it runs
        int node;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const auto below = [](const char* depth, const char* box) {
        return std::string("the distance from the skin surface to the maximum activity layer (") + depth
               + " cm) lies below the skin, which is 0.002 cm thick. Enter a Distance from Skin Surface to Maximum "
                 "Activity Layer no greater than the skin's thickness, the "
               + box + " on the Skin Structure page.";
    };
    const auto notFinite = [](const char* depth) {
        return std::string("the distance from the skin surface to the maximum activity layer (") + depth
               + " cm) is not a finite number.";
    };
    const std::string infinite = notFinite("inf"), minusInfinite = notFinite("-inf"), nan = notFinite("nan");
    const std::string twiceL = below("0.004", "Distance to Dermal Microcirculation");
    const std::string twiceLInVitro = below("0.004", "Thickness of Whole Skin");
    const std::string fiveL = below("0.01", "Distance to Dermal Microcirculation");
    const std::string justBelow = below("0.0020001", "Distance to Dermal Microcirculation");
    const std::string farBelow = below("1e+308", "Distance to Dermal Microcirculation");
    const Row rows[] = {{inf, 0, infinite.c_str(), 0},
                        {-inf, 0, minusInfinite.c_str(), 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0, nan.c_str(), 0},
                        {1e308, 0, farBelow.c_str(), 0},
                        {0.01, 0, fiveL.c_str(), 0},
                        {0.004, 0, twiceL.c_str(), 0},
                        {0.004, 1, twiceLInVitro.c_str(), 0},
                        {0.0020001, 0, justBelow.c_str(), 0},
                        {0.002, 0, nullptr, 10},
                        {0.002, 1, nullptr, 10},
                        {0.001, 0, nullptr, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.depth << " cm, condition " << r.condition);
        pmsd::SimulationState st;
        st.in = twoLayerInput();
        st.in.skinLayers = 1;
        st.in.modelType = 1;
        st.in.condition = r.condition;
        addConvexPeak(st.in, r.depth);
        std::string failure;
        const bool ok = pmsd::setUpSimulation(st, &failure);
        if (r.failure != nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failure, std::string("The case cannot be calculated: ") + r.failure);
            continue;
        }
        ASSERT_TRUE(ok) << failure;
        const double v = 1e-4 * 0.002 * 0.002 / 5e-11;
        EXPECT_NEAR(st.enzymeRateAB[static_cast<std::size_t>(r.node)], 2 * v, 1e-12 * v);
    }
}

// A two-layer depth of maximum activity that is not finite has no node, and one below the skin's
// bottom (in vitro the whole skin, 0.02 cm; with blood uptake in the skin the subcutaneous
// tissue, 0.05 cm) none either: the set-up refuses both by name. A peak at the bottom takes the
// lowest node that the enzyme acts on, node 2 of the viable skin numbered from the bottom, with
// the full peak there; half the viable skin down takes node 10 + 1 - 5 = 6.
TEST(SimulationSetUp, TwoLayerEnzymePeakWithoutANodeIsRefusedByName)
{
    struct Row {
        double depth;  // cm
        int condition, clearance;
        const char* failure;  // the start of the text after "The case cannot be calculated: "
        int node;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const char* const notFinite = "the distance from the skin surface to the maximum activity layer (";
    const char* const below = "the distance from the skin surface to the maximum activity layer (0.0500001 cm) lies "
                              "below the skin, which ends at the distance to the subcutaneous tissue (0.05 cm).";
    const Row rows[] = {{inf, 1, 0, notFinite, 0},
                        {-inf, 0, 0, notFinite, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0, 1, notFinite, 0},
                        {0.0500001, 0, 1, below, 0},
                        {0.02, 1, 0, nullptr, 2},
                        {0.02, 0, 0, nullptr, 2},
                        {0.05, 0, 1, nullptr, 2},
                        {0.011, 1, 0, nullptr, 6},
                        {0.026, 0, 1, nullptr, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.depth << " cm, condition " << r.condition << ", clearance "
                                        << r.clearance);
        pmsd::SimulationState st;
        st.in = twoLayerInput();
        st.in.condition = r.condition;
        st.in.clearance = r.clearance;
        addConvexPeak(st.in, r.depth);
        std::string failure;
        const bool ok = pmsd::setUpSimulation(st, &failure);
        if (r.failure != nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failure.rfind(std::string("The case cannot be calculated: ") + r.failure, 0), 0u) << failure;
            if (r.failure == notFinite)
                EXPECT_NE(failure.find(" cm) is not a finite number."), std::string::npos) << failure;
            continue;
        }
        ASSERT_TRUE(ok) << failure;
        const double v = 1e-4 * 0.002 * 0.002 / 5e-11;
        EXPECT_NEAR(st.enzymeRateAB[static_cast<std::size_t>(r.node)], 2 * v, 1e-12 * v);
        EXPECT_EQ(st.enzymeRateAB[1], 0.0);
    }
}

// A refusal that compares two distances prints them with six significant digits, or with as many
// more as tell them apart: a skin typed as 0.071 mm lies 0.071 * 0.1 cm deep, and a distance
// 1e-12 of it shallower prints with 12 digits where six print both as 0.0071. A peak, typed in
// cm, is printed as typed (0.0071000001, more than the node rule's part of the layer below the
// bottom); an uptake that the node rule takes for the skin's bottom (0.071 mm in a skin of 0.0071
// cm) is printed as lying at it.
TEST(SimulationSetUp, RefusalsPrintDistancesWithDigitsEnoughToTellThemApart)
{
    const double skin = 0.071 * 0.1;  // cm
    const double deeper = 0.0071000001;
    const double shallower = skin * (1 - 1e-12);
    struct Row {
        const char* why;
        int layers, clearance;
        double thickness1, dermalDepth, subcutDepth, peak;  // cm; a peak of 0: no metabolism
        const char* failure;                                // after "The case cannot be calculated: "
    };
    const Row rows[] = {
        {"one layer, peak", 1, 0, skin, 0.02, 0.05, deeper,
         "the distance from the skin surface to the maximum activity layer (0.0071000001 cm) lies below the "
         "skin, which is 0.0071 cm thick. Enter a Distance from Skin Surface to Maximum Activity Layer no greater "
         "than the skin's thickness, the Distance to Dermal Microcirculation on the Skin Structure page."},
        {"one layer, uptake", 1, 1, skin, deeper, 0.05, 0,
         "the depth of blood uptake below the skin surface (0.0071000001 cm) does not lie inside the skin, which "
         "is 0.0071 cm thick. Enter a Depth of Blood Uptake below Skin Surface above 0 and below the skin's "
         "thickness, the Distance to Dermal Microcirculation on the Skin Structure page, or choose \"100% Blood "
         "Absorption (Sink Condition)\"."},
        {"one layer, uptake at the bottom in another unit", 1, 1, 0.0071, skin, 0.05, 0,
         "the depth of blood uptake below the skin surface (0.0071 cm) does not lie inside the skin, which is 0.0071 "
         "cm thick. Enter a Depth of Blood Uptake below Skin Surface above 0 and below the skin's thickness, the "
         "Distance to Dermal Microcirculation on the Skin Structure page, or choose \"100% Blood Absorption (Sink "
         "Condition)\"."},
        {"two layers, viable skin", 0, 0, skin, shallower, 0.05, 0,
         "the distance to the dermal microcirculation (0.00709999999999 cm) is not greater than the thickness of "
         "the stratum corneum (0.0071 cm)."},
        {"two layers, subcutaneous tissue", 0, 1, 0.002, skin, shallower, 0,
         "the distance to the subcutaneous tissue (0.00709999999999 cm) is not greater than the distance to the "
         "dermal microcirculation (0.0071 cm)."},
        {"two layers, peak", 0, 0, 0.002, skin, 0.05, deeper,
         "the distance from the skin surface to the maximum activity layer (0.0071000001 cm) lies below the "
         "skin, which ends at the distance to the dermal microcirculation (0.0071 cm). Enter a Distance from Skin "
         "Surface to Maximum Activity Layer no greater than the Distance to Dermal Microcirculation on the Skin "
         "Structure page."},
        {"six digits tell them apart", 0, 0, 0.002, 0.02, 0.05, 0.0200001,
         "the distance from the skin surface to the maximum activity layer (0.0200001 cm) lies below the skin, "
         "which ends at the distance to the dermal microcirculation (0.02 cm). Enter a Distance from Skin Surface "
         "to Maximum Activity Layer no greater than the Distance to Dermal Microcirculation on the Skin Structure "
         "page."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        pmsd::SimulationState st;
        st.in = twoLayerInput();
        st.in.skinLayers = r.layers;
        st.in.modelType = r.layers;
        st.in.clearance = r.clearance;
        st.in.thickness1 = r.thickness1;
        st.in.dermalDepth = r.dermalDepth;
        st.in.subcutDepth = r.subcutDepth;
        if (r.peak > 0) {
            addConvexPeak(st.in, r.peak);
        }
        std::string failure;
        EXPECT_FALSE(pmsd::setUpSimulation(st, &failure));
        EXPECT_EQ(failure, std::string("The case cannot be calculated: ") + r.failure);
    }
}

// Blood uptake lies at the node of its depth on the run's mesh: a depth on a node takes it, one
// between two nodes the shallower, one above the first node below the surface that node; its
// strength is one on every mesh. Two layers, L 0.002 cm, Dd 0.02 cm, H 0.05 cm: Dd lies
// 0.018/0.048 = 0.375 of the viable skin down, 0.375·n spacings on mesh n, node n + 1 − trunc of
// that numbered from the bottom (3.75: node 8 of 10; 7.5: 14 of 20; 15, on a node: 26 of 40; 18.75:
// 33 of 50; 5.625: 11 of 15; 9.375: 17 of 25; 3, on a node: 6 of 8). One layer of L = 0.002 cm:
// n·Dd/L spacings, node trunc + 1 (half-way down: 6 of 10, 11 of 20; nine tenths: 10 of 10, 19 of
// 20, 46 of 50, 13.5 spacings: 14 of 15; 0.35, 0.55, 0.95 L: 8, 12, 20 of 20; 0.94 L: 48 of 50;
// Dd above L/n: node 2).
TEST(SimulationSetUp, BloodUptakeAtTheNodeOfItsDepthWithOneStrengthOnEveryMesh)
{
    struct Row {
        int layers, mesh;
        double dermalDepth;
        int node;
    };
    const Row rows[] = {
        {0, 10, 0.02, 8},    {0, 20, 0.02, 14},   {0, 40, 0.02, 26},    {0, 50, 0.02, 33},   {0, 15, 0.02, 11},
        {0, 25, 0.02, 17},   {0, 8, 0.02, 6},     {1, 10, 0.001, 6},    {1, 20, 0.001, 11},  {1, 10, 0.0006, 4},
        {1, 10, 0.0018, 10}, {1, 20, 0.0018, 19}, {1, 50, 0.0018, 46},  {1, 15, 0.0018, 14}, {1, 20, 0.0007, 8},
        {1, 20, 0.0011, 12}, {1, 20, 0.0019, 20}, {1, 50, 0.00188, 48}, {1, 50, 0.0019, 48}, {1, 10, 0.0002, 2},
        {1, 10, 0.0001, 2},  {1, 20, 0.00019, 2}, {1, 50, 0.0001, 3},   {1, 15, 1e-9, 2},    {1, 2, 0.0001, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.layers << " layers, mesh " << r.mesh << ", Dd " << r.dermalDepth);
        pmsd::SimulationInput in = twoLayerInput();
        in.clearance = 1;
        in.absorptionRate = 0.01;
        in.skinLayers = r.layers;
        in.modelType = r.layers;
        in.meshCount = r.mesh;
        in.dermalDepth = r.dermalDepth;
        const pmsd::SimulationState st = setUp(in);
        EXPECT_EQ(st.uptakeNode, r.node);
        // The sink takes up ka·(a tenth of the layer) per unit area and concentration: a
        // spacing's share of it per unit τ at the node.
        const double layer = r.layers == 1 ? 1.0 : (0.05 - 0.002) / 0.002;  // in ξ
        const double spacing = layer / r.mesh;
        const double ka = 0.01 * 0.002 * 0.002 / 5e-11;
        EXPECT_NEAR(st.uptakeRate * spacing, ka * layer / 10, 1e-12 * ka * layer);
        EXPECT_NEAR(st.uptakeWidth, layer / 10, 1e-12 * layer);
    }
}

// Two-layer depths that lie on a node by decimal arithmetic take that node, as the blood uptake
// and as the peak of a convex enzyme, though the division that finds them may round to just below
// the whole number of spacings: j spacings of (H − L)/n below the stratum corneum are node
// n + 1 − j, numbered from the bottom. L 0.001 cm, H 0.01 cm, mesh 10: 0.0019 cm … 0.0091 cm are
// 1 … 9 spacings; L 0.002 cm, H 0.05 cm, mesh 20: 0.0068, 0.0092, 0.0116, 0.0308 cm are 2, 3, 4,
// 12. A depth a little below a node takes it, a little above it keeps the shallower node.
TEST(SimulationSetUp, TwoLayerDepthsOnANodeByDecimalArithmeticTakeThatNode)
{
    struct Row {
        double l, h;  // cm: the stratum corneum and the bottom of the viable skin
        int mesh;
        double depth;  // cm
        int node;
    };
    const Row rows[] = {
        {0.001, 0.01, 10, 0.0019, 10},    {0.001, 0.01, 10, 0.0028, 9},      {0.001, 0.01, 10, 0.0037, 8},
        {0.001, 0.01, 10, 0.0046, 7},     {0.001, 0.01, 10, 0.0055, 6},      {0.001, 0.01, 10, 0.0064, 5},
        {0.001, 0.01, 10, 0.0073, 4},     {0.001, 0.01, 10, 0.0082, 3},      {0.001, 0.01, 10, 0.0091, 2},
        {0.001, 0.01, 10, 0.00280001, 9}, {0.001, 0.01, 10, 0.00279999, 10}, {0.002, 0.05, 20, 0.0068, 19},
        {0.002, 0.05, 20, 0.0092, 18},    {0.002, 0.05, 20, 0.0116, 17},     {0.002, 0.05, 20, 0.0308, 9},
    };
    for (const Row& r : rows) {
        for (const bool uptake : {true, false}) {
            SCOPED_TRACE(testing::Message() << (uptake ? "uptake" : "enzyme peak") << ", L " << r.l << ", H " << r.h
                                            << ", mesh " << r.mesh << ", depth " << r.depth);
            pmsd::SimulationInput in = twoLayerInput();
            in.thickness1 = r.l;
            in.meshCount = r.mesh;
            if (uptake) {
                in.clearance = 1;
                in.absorptionRate = 0.01;
                in.subcutDepth = r.h;
                in.dermalDepth = r.depth;
            } else {
                in.dermalDepth = r.h;
                in.metabolism = 1;
                in.kinetics = 1;
                in.rateAB = 1e-4;
                in.enzymeDistribution = 1;
                in.maxActivityDepth = r.depth;
            }
            const pmsd::SimulationState st = setUp(in);
            if (uptake) {
                EXPECT_EQ(st.uptakeNode, r.node);
            } else {
                // The convex distribution peaks at twice the uniform rate on that node.
                const double v = 1e-4 * r.l * r.l / 5e-11;
                EXPECT_NEAR(st.enzymeRateAB[static_cast<std::size_t>(r.node)], 2 * v, 1e-12 * v);
            }
        }
    }
}

TEST(SimulationSetUp, InhibitionFactorsAndDrugC)
{
    struct Row {
        int inhibition;
        double conc, constant, onConc, onConst;
    };
    // Competitive (1) acts on the constant term (Km), uncompetitive (2) on the substrate term.
    const Row rows[] = {{0, 2, 4, 0, 0}, {1, 2, 4, 0, 0.5}, {2, 2, 4, 0.5, 0}, {3, 2, 4, 0.5, 0.5}, {2, 2, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.inhibition);
        pmsd::SimulationInput in = twoLayerInput();
        in.metabolism = 1;
        in.kinetics = 1;
        in.rateBC = 1e-5;  // drug C runs whatever the stored flag says
        in.inhibition = r.inhibition;
        in.inhibitorConc = r.conc;
        in.inhibitionConst = r.constant;
        const pmsd::SimulationState st = setUp(in);
        EXPECT_EQ(st.inhibitionOnConc, r.onConc);
        EXPECT_EQ(st.inhibitionOnConst, r.onConst);
        EXPECT_TRUE(st.drugCActive);
        EXPECT_EQ(st.speciesCount, 3);
    }
}

TEST(SimulationSetUp, RefusesInputsWithoutAUsableScale)
{
    struct Row {
        const char* why;
        void (*change)(pmsd::SimulationInput&);
    };
    const Row rows[] = {
        {"mesh 1", [](pmsd::SimulationInput& in) { in.meshCount = 1; }},
        {"no output interval", [](pmsd::SimulationInput& in) { in.outputInterval = 0; }},
        {"no thickness", [](pmsd::SimulationInput& in) { in.thickness1 = 0; }},
        {"no Dsc", [](pmsd::SimulationInput& in) { in.dsc = 0; }},
        {"model type disagrees", [](pmsd::SimulationInput& in) { in.modelType = 3; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        pmsd::SimulationState st;
        st.in = twoLayerInput();
        r.change(st.in);
        EXPECT_FALSE(pmsd::setUpSimulation(st));
    }
}

// Element 0 of a field is no node: the stages advance it with a rate and a carry that stay 0,
// whatever the formulation, layers and options, also once the formulation is removed.
TEST(SkinDerivatives, ElementZeroOfEveryFieldKeepsARateOfZero)
{
    for (int layers : {0, 1}) {
        for (int formulation = 0; formulation <= 3; ++formulation) {
            for (double hours : {1.0, 30.0}) {
                SCOPED_TRACE(testing::Message()
                             << layers << " layers, formulation " << formulation << ", " << hours << " h");
                pmsd::SimulationInput in = twoLayerInput();
                in.skinLayers = layers;
                in.formulation = formulation;
                in.modelType = 2 * formulation + layers;
                in.matrixThickness = 0.005;
                in.matrixDiffusivity = 1e-10;
                in.initialConc = in.solubility = 10000;
                in.loadingRatio = 2;
                in.dissolutionControlled = formulation == 2 ? 1 : 0;
                in.dissolutionRate = 1e-4;
                in.vehicleVolume = 0.01;
                in.clearance = 1;
                in.absorptionRate = 0.01;
                if (layers == 1)
                    in.dermalDepth = 0.001;  // the uptake half-way down the one-layer skin
                in.binding = 1;
                in.metabolism = 1;
                in.kinetics = 1;
                in.rateAB = 1e-5;
                in.rateBC = 1e-5;
                in.metaboliteDsc = {5e-11, 5e-11};
                in.metaboliteDvs = {5e-8, 5e-8};
                in.metaboliteKsc = {5, 5};
                in.iontophoresis = 1;
                in.charge = 1;
                in.potential = 1;
                in.pecletSc = 0.1;
                in.pecletVs = 0.01;
                in.iontoTime = {0, 4, 24};
                for (auto& b : in.bindingInput)
                    b = {0, 4, 1e-3, 2, 1e-3, 0, 0, 0, 0};
                pmsd::SimulationState st = setUp(in);
                st.applicationDuration = 24;
                st.applicationArea = 20;
                pmsd::applyInitialState(st);
                if (formulation == 2)
                    st.frontMesh = st.hm;
                for (auto* layer : {&st.layer1, &st.layer2})
                    for (pmsd::Field& f : *layer)
                        for (std::size_t i = 1; i < f.value.size(); ++i)
                            f.value[i] = 1.0 / static_cast<double>(i);
                st.layer1[0].value[0] = hours / st.tauToHours;
                pmsd::evaluateSkinDerivatives(st);
                for (auto* layer : {&st.layer1, &st.layer2})
                    for (const pmsd::Field& f : *layer) {
                        EXPECT_EQ(f.rate[0], 0.0);
                        EXPECT_EQ(f.carry[0], 0.0);
                    }
                for (const pmsd::Field* f : {&st.matrix, &st.matrixTotal}) {
                    EXPECT_EQ(f->rate[0], 0.0);
                    EXPECT_EQ(f->carry[0], 0.0);
                }
            }
        }
    }
}

TEST(SkinDerivatives, IontophoresisWindows)
{
    pmsd::SimulationInput in = twoLayerInput();
    in.iontophoresis = 1;
    in.charge = 1;
    in.potential = 2;
    in.pecletSc = 0.3;
    in.pecletVs = 0.1;
    in.iontoTime = {0, 4, 24};
    pmsd::SimulationState st = setUp(in);
    st.applicationDuration = 48;
    pmsd::applyInitialState(st);
    st.tauToHours = 1.0;  // τ read as hours, so that the window edges are exact
    struct Row {
        double hours;
        bool drift, peclet;
    };
    const Row rows[] = {{0.0, false, false}, {1.0, true, true},   {4.0, false, true},  {4.5, false, false},
                        {24.5, true, true},  {28.0, false, true}, {30.0, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hours);
        st.layer1[0].value[0] = r.hours / st.tauToHours;
        pmsd::evaluateSkinDerivatives(st);
        EXPECT_EQ(st.driftVelocity, r.drift ? 2 * 37.41559019739149 : 0.0);
        EXPECT_EQ(st.activePecletSc, r.peclet ? 0.3 : 0.0);
    }
    // With the application ending at 24 h nothing is switched on after it.
    st.applicationDuration = 24;
    st.layer1[0].value[0] = 24.5 / st.tauToHours;
    pmsd::evaluateSkinDerivatives(st);
    EXPECT_EQ(st.driftVelocity, 0.0);
    EXPECT_EQ(st.activePecletVs, 0.0);
}

TEST(SkinDerivatives, DecliningPotentialAtTheStartOfACycle)
{
    pmsd::SimulationInput in = twoLayerInput();
    in.iontophoresis = 1;
    in.charge = 1;
    in.potential = 1;
    in.potentialMode = 1;
    in.iontoTime = {0, 4, 24};
    pmsd::SimulationState st = setUp(in);
    st.applicationDuration = 48;
    pmsd::applyInitialState(st);
    st.layer1[0].value[0] = 1e-12;
    pmsd::evaluateSkinDerivatives(st);
    const double full = 37.41559019739149;
    // (1602 s / (L²/Dsc))^−0.18 with L²/Dsc = 80000 s: about 2.02.
    EXPECT_NEAR(st.driftVelocity / full, std::pow(1602.0 / 80000.0, -0.18), 1e-6);
    EXPECT_NEAR(st.driftVelocity / full, 2.02, 0.005);
}

TEST(SkinDerivatives, FreeSurfaceAfterRemovalUsesNodesThreeAndOne)
{
    pmsd::SimulationInput in = twoLayerInput();
    pmsd::SimulationState st = setUp(in);
    st.applicationDuration = 1;
    pmsd::applyInitialState(st);
    auto& c = st.layer1[0].value;
    c[1] = 0.5;
    c[2] = 0.9;
    c[3] = 0.2;
    st.layer1[0].value[0] = 2.0 / st.tauToHours;
    pmsd::evaluateSkinDerivatives(st);
    EXPECT_DOUBLE_EQ(st.layer1[0].rate[1], (0.2 - 0.5) / (0.1 * 0.1));
}

TEST(SkinDerivatives, VehicleRateFactor)
{
    pmsd::SimulationInput in = twoLayerInput();
    in.formulation = 3;
    in.modelType = 6;
    in.vehicleVolume = 0.01;
    in.initialConc = 10000;
    pmsd::SimulationState st = setUp(in);
    st.applicationDuration = 24;
    st.applicationArea = 20;
    pmsd::applyInitialState(st);
    st.layer1[0].value[2] = 0.25;
    pmsd::evaluateSkinDerivatives(st);
    // 20 cm² · 0.002 cm / 0.01 mL = 4 times the surface gradient (c(2) − c(1))/h1.
    EXPECT_DOUBLE_EQ(st.matrix.rate[1], 4 * (0.25 - 1.0) / 0.1);
    EXPECT_DOUBLE_EQ(st.layer1[0].rate[1], st.matrix.rate[1]);
}

// Michaelis-Menten at a node of uniform concentration, where diffusion cancels: the rate of
// drug A must be Vmax·C/(Km + C), here in concentrations scaled by Cs and time scaled by
// L²/Dsc. Rows below, at and above Km tell a wrong saturation scale apart.
TEST(SkinDerivatives, MichaelisMentenRateAtAUniformNode)
{
    struct Row {
        double scaledConc, km;
    };
    const Row rows[] = {{0.5, 5000}, {0.5, 50}, {0.01, 5000}, {1.0, 1e5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.km);
        pmsd::SimulationInput in = twoLayerInput();
        in.modelType = 1;  // constant delivery, one layer
        in.skinLayers = 1;
        in.metabolism = 1;
        in.kinetics = 0;
        in.vmaxAB = 1e-3;  // mcg/mL/s
        in.kmAB = r.km;    // mcg/mL
        pmsd::SimulationState st = setUp(in);
        st.applicationDuration = 48;
        pmsd::applyInitialState(st);
        for (int i = 2; i <= st.n; ++i)
            st.layer1[0].value[static_cast<std::size_t>(i)] = r.scaledConc;
        pmsd::evaluateSkinDerivatives(st);

        const double conc = r.scaledConc * in.surfaceConc;          // mcg/mL
        const double perSecond = in.vmaxAB * conc / (r.km + conc);  // mcg/mL/s
        const double expected = perSecond / in.surfaceConc * in.thickness1 * in.thickness1 / in.dsc;
        EXPECT_NEAR(st.layer1[0].rate[5], -expected, 1e-12 * expected);
        EXPECT_NEAR(st.layer1[1].rate[5], expected, 1e-12 * expected);
    }
}

}  // namespace
