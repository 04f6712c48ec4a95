// What a case keeps for its graphs that follows from its results and choices: the largest
// amount and blood concentration of its drugs and the layout code of its skin profile graphs.
// They are worked out where the results are read or computed and where a choice changes, so
// that drawing a graph only reads the case.
#pragma once

#include <QtGlobal>

struct ModelState;

/// The largest of 0, a, b and c; ties keep the earlier value, a value that is not a number
/// never wins.
double MaxOfThree(double a, double b, double c);
/// The largest of 0, a and b.
double MaxOfTwo(double a, double b);

/// Skin profile layout code 0..11 of model type `modelType` (0..7) and layer choice
/// `layerChoice` (the index of the result page's "Layer:" list). A choice the model type does
/// not offer (none chosen, -1) gives the model's first choice, all its layers; a model type
/// outside 0..7 counts as 0.
qint16 SkinProfileLayoutCode(int modelType, int layerChoice);

/// Sets ResultMaxima.Amount and ResultMaxima.BloodConc to the largest of drugs A, B and C,
/// and SkinProfileLayout to the code of the case's model type and ProfileLayerChoice.
void WorkOutGraphValues(ModelState& state);
