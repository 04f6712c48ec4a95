/*
 * Works out the values that graphs read from a case: the largest amount and blood concentration
 * over three drugs, and a skin profile layout code chosen from the model type and the layer
 * choice.
 */
#include "graphvalues.h"

#include "modelstate.h"

double MaxOfThree(double a, double b, double c)
{
    double m = 0;
    if (m < a)
        m = a;
    if (m < b)
        m = b;
    if (m < c)
        m = c;
    return m;
}

double MaxOfTwo(double a, double b) { return MaxOfThree(a, b, 0); }

// Model types 1 and 7 give 3 whatever layer is chosen. For type 3, choice 2 gives 11 and choice -1
// falls to 9. Type 0, type 6 and any type not listed go to the last branch.
qint16 SkinProfileLayoutCode(int modelType, int layerChoice)
{
    switch (modelType) {
    case 1:
    case 7:
        return 3;
    case 2:
    case 4:
        // Matrix over two skin layers: all, the skin, the matrix, each skin layer alone.
        switch (layerChoice) {
        case 1:
            return 5;
        case 2:
            return 6;
        case 3:
            return 7;
        case 4:
            return 8;
        default:
            return 4;
        }
    case 3:
    case 5:
        switch (layerChoice) {
        case 1:
            return 10;
        case 2:
            return 11;
        default:
            return 9;
        }
    default:
        // Constant delivery and the vehicle compartment: the formulation is not drawn.
        switch (layerChoice) {
        case 1:
            return 1;
        case 2:
            return 2;
        default:
            return 0;
        }
    }
}

void WorkOutGraphValues(ModelState& s)
{
    ResultMaximaRecord& rm = s.ResultMaxima;
    rm.Amount = MaxOfThree(rm.AmountA, rm.AmountB, rm.AmountC);
    rm.BloodConc = MaxOfThree(rm.BloodConcA, rm.BloodConcB, rm.BloodConcC);
    s.SkinProfileLayout = SkinProfileLayoutCode(s.ModelChoice.ModelType, s.ProfileLayerChoice);
}
