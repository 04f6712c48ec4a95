#include "graphvalues.h"

#include "modelstate.h"

#include <gtest/gtest.h>

#include <limits>

TEST(WorkOutGraphValues, LargestOfTheThreeDrugsAndTheLayoutOfTheChoices)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double a, b, c;  // the maxima of drugs A, B and C, of amount and blood alike
        double largest;
        qint16 modelType, layerChoice, layout;
    };
    const Row rows[] = {
        {2, 4, 6, 6, 0, 0, 0},         // drug C the largest; skin alone, both layers
        {7, 4, 0, 7, 1, 0, 3},         // drug A; one-layer skin
        {-3, -1, -2, 0, 4, 3, 7},      // nothing above 0; dispersed matrix, stratum corneum alone
        {kNaN, 5, kNaN, 5, 5, 1, 10},  // a value that is not a number never wins; matrix alone
        {0, 0, 0, 0, 2, -1, 4},        // no layer chosen: all layers of the matrix model
        {1, 2, 3, 3, 9, 2, 2},         // an unknown model type counts as model 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        ModelState s;
        s.ResultMaxima.AmountA = s.ResultMaxima.BloodConcA = r.a;
        s.ResultMaxima.AmountB = s.ResultMaxima.BloodConcB = r.b;
        s.ResultMaxima.AmountC = s.ResultMaxima.BloodConcC = r.c;
        s.ModelChoice.ModelType = r.modelType;
        s.ProfileLayerChoice = r.layerChoice;
        WorkOutGraphValues(s);
        EXPECT_EQ(s.ResultMaxima.Amount, r.largest);
        EXPECT_EQ(s.ResultMaxima.BloodConc, r.largest);
        EXPECT_EQ(s.SkinProfileLayout, r.layout);
    }
}
