// The entries of the drug, layer and axis lists of the result pages.
#include "graphchoices.h"

#include <gtest/gtest.h>

namespace {

// The expected lists are indexed by model type, where odd types carry the one-layer skin: types 0
// and 6 give the two-layer list, 1 and 7 give Skin alone, 2 and 4 add the matrix to two layers,
// and 3 and 5 add it to one.
TEST(GraphChoices, LayerEntriesFollowTheModelType)
{
    const QStringList twoLayer = {"Stratum Corneum + Viable Skin", "Stratum Corneum", "Viable Skin"};
    const QStringList matrixTwoLayer = {"Matrix + Stratum Corneum + Viable Skin", "Stratum Corneum + Viable Skin",
                                        "Matrix", "Stratum Corneum", "Viable Skin"};
    const QStringList matrixOneLayer = {"Matrix + Skin", "Matrix", "Skin"};
    const QStringList expected[] = {twoLayer,       {"Skin"},       matrixTwoLayer, matrixOneLayer,
                                    matrixTwoLayer, matrixOneLayer, twoLayer,       {"Skin"}};
    for (qint16 type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ProfileLayerEntries(type), expected[type]);
    }
    // A type outside 0 to 7 gives an empty list rather than a fault.
    EXPECT_TRUE(ProfileLayerEntries(8).isEmpty());
    EXPECT_TRUE(ProfileLayerEntries(-1).isEmpty());
}

TEST(GraphChoices, TheDrugListFollowsTheMetabolites)
{
    struct Row {
        qint16 metabolism, drugC;
        QStringList entries;
    };
    // Drug C needs metabolism on: with Metabolism 0 the HasDrugC flag is ignored and only drug A
    // is listed.
    const Row rows[] = {
        {0, 0, {"Drug A (Intact Drug)"}},
        {0, 1, {"Drug A (Intact Drug)"}},
        {1, 0, {"Drug A (Intact Drug)", "Drug B (Metabolite)"}},
        {1, 1, {"Drug A (Intact Drug)", "Drug B (Metabolite)", "Drug C (Metabolite)"}},
    };
    for (const Row& r : rows) {
        ModelState s;
        s.ModelChoice.Metabolism = r.metabolism;
        s.MetabolismParams.HasDrugC = r.drugC;
        EXPECT_EQ(DrugListEntries(s), r.entries);
    }
}

TEST(GraphChoices, OnlyTheEffectCompartmentOffersTheEffectSite)
{
    // Models 0 and 2 offer no effect site on either axis; model 1, the effect compartment, adds
    // Effect Site Concentration to both the x and the y list.
    for (qint16 model : {0, 2}) {
        EXPECT_EQ(PdGraphXEntries(model), QStringList({"Time", "Blood Concentration"}));
        EXPECT_EQ(PdGraphYEntries(model), QStringList({"Pharmacologic Effect"}));
    }
    EXPECT_EQ(PdGraphXEntries(1), QStringList({"Time", "Blood Concentration", "Effect Site Concentration"}));
    EXPECT_EQ(PdGraphYEntries(1), QStringList({"Pharmacologic Effect", "Effect Site Concentration"}));
}

}  // namespace
