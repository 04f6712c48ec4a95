// Line groups that the 4.x and 5.x layouts share with each other (line labels as in the
// current simulation section). Each reads into the scratch case and leaves failures in `in`.
#pragma once

#include "itemreader.h"
#include "modelstate.h"

#include <vector>

// S1 and S2 without the formulation: model type, skin model and the four option flags,
// any non-zero flag counting as on.
void ReadModelChoiceLines(ItemReader& in, ModelChoiceRecord& c);
// S8 to S15: clearance, estimation data, skin constants and the surface-concentration
// settings; `withUnits` for the 5.x lines that carry unit indexes.
void ReadSkinLinesS8toS15(ItemReader& in, ModelState& s, bool withUnits);
// S16: the ratio lines, present only when the surface concentration varies; otherwise the
// table is a constant ratio of 1.
bool ReadSurfaceRatiosIfVarying(ItemReader& in, ModelState& s);
// S17, S18: drug A's volumes and rate constants.
void ReadPkLines(ItemReader& in, PkParamsRecord& pk, bool withUnits);
// S19 of files before 6.00: the four Langmuir constants of drug A.
void ReadLangmuir(ItemReader& in, BindingParamsRecord& binding);
// S20 to S24.
void ReadMetabolismLines(ItemReader& in, MetabolismParamsRecord& m);
// S25, S26.
void ReadMetaboliteDiffusion(ItemReader& in, MetaboliteParamsRecord& m);
// S27 to S30.
void ReadMetabolitePk(ItemReader& in, MetaboliteParamsRecord& m, bool withUnits);
// S32, S33.
void ReadMetaboliteLangmuir(ItemReader& in, MetaboliteParamsRecord& m);
// S36 to S40.
void ReadIontoAndEffectChoice(ItemReader& in, ModelState& s);
// S42 and the two effect-compartment constants of S43.
void ReadEffectConstants(ItemReader& in, PdParamsRecord& pd);
// S44 and the results block R1 to R6, and R7 when `withCumulativeAuc`; the block is read
// whatever N is. Refuses a mesh or time count the rest of the file cannot hold.
bool ReadRunGridAndResults(ItemReader& in, ModelState& s, bool withCumulativeAuc);

// N + 1 rows of x, mean and error, the arrays sized to 0..N first.
void ReadMeanRows(ItemReader& in, std::vector<double>& x, std::vector<double>& mean, std::vector<double>& error, int n);
// N + 1 rows of fitted value and error per cent at the observed points.
void ReadFitAtObserved(ItemReader& in, std::vector<double>& fit, std::vector<double>& error, int n);
// The 51 points of a fitted curve.
void ReadFittedCurve(ItemReader& in, std::vector<double>& x, std::vector<double>& y);
// Lines 3 to 11 of the in vitro skin permeation section.
bool ReadPermeationResults(ItemReader& in, ModelState& s);
// The Cs time course that ends a 5.1 in vitro section: its count (a 0 made 1) and rows 0..count of
// two values each (ReadCountedTableToEnd).
bool ReadCsCourse(ItemReader& in, ModelState& s);
