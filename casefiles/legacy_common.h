// Helpers shared by the readers of model and data files written before version 6.00, and the
// baseline of the case fields from which every reader of a whole case starts.
#pragma once

#include "itemreader.h"
#include "modelstate.h"

#include <QtGlobal>

#include <initializer_list>
#include <string_view>
#include <vector>

// Largest mesh and replicate column count an older file may announce. Old versions wrote
// meshes of 10 to 50 divisions and at most ten replicates; the bounds leave room for that
// and keep a hostile count from sizing huge tables.
inline constexpr int kLegacyMaxMesh = 1000;
inline constexpr int kLegacyMaxRepColumns = 100;
// The mesh of the one-value-per-line layouts (2.00 and 1.xx), which do not store it.
inline constexpr int kLegacyFixedMesh = 10;

// Gives every field of the case its default, so that what a file does not carry (an older
// layout, or the section of the other mode) never keeps the previous case's value. Keeps the
// settings, paths, calculation options, run settings, case bookkeeping, graph formatting and
// the version just recognised. Every reader of a whole case starts from it.
void ApplyCaseBaseline(ModelState& s);

// Nearest integer, halves to the even neighbour; false when not finite or outside Int16.
bool RoundToInt16(double value, qint16& result);

// Leading-number rule of the one-value-per-line layouts: blanks skipped, the longest
// leading decimal number taken, 0 when there is none. False when the number is not finite.
bool LeadingNumber(std::string_view text, double& value);

// One whole line converted by the leading-number rule.
bool ReadValueLine(ItemReader& in, double& value);
// Lines of one value each, by the leading-number rule, into `fields` in order.
void ReadValues(ItemReader& in, std::initializer_list<double*> fields);
// One whole line converted by the leading-number rule and rounded into an Int16.
bool ReadValueLineInt16(ItemReader& in, qint16& value);
// One item of any kind (number, quoted text, truth value), thrown away.
bool SkipItem(ItemReader& in);
// One item converted by the leading-number rule (results blocks of 2.00 and 1.xx).
bool ReadLooseItem(ItemReader& in, double& value);
// A number item rounded into an Int16 (3.00 integer fields).
bool ReadRoundedInt16(ItemReader& in, qint16& value);
// A truth item: #TRUE#, #FALSE# or a number; any non-zero value, the -1 of a stored
// true included, gives 1.
bool ReadTruthItem(ItemReader& in, qint16& flag);
// An Int16 item used as an on/off flag: any non-zero value gives 1.
bool ReadFlag(ItemReader& in, qint16& flag);

// Refuses the file unless `count` lies in [min, max]; `what` names the count.
bool CheckRange(ItemReader& in, long long count, long long min, long long max, const char* what);
// Refuses the file when a duration or length that cannot be negative is.
bool CheckNotNegative(ItemReader& in, double value, const char* what);

// Resizes keeping values; new elements 0.
void Keep(std::vector<double>& array, long long size);
// Resizes with every element 0.
void Zeroed(std::vector<double>& array, long long size);

// Sizes the seven time courses to 0..N and the seven profiles to (0..M + 2, 0..N), zeroed.
void SizeTimeCourses(ModelState& s, int lastTime);
void SizeProfiles(ModelState& s, int mesh, int lastTime);

// The option code of files before 3.00: 0 none, 1 iontophoresis, 2 metabolism, 3 both;
// any other code changes nothing.
void DecodeLegacyOptionCode(ModelState& s, qint16 optionCode);

// Time-course and observed-data maxima of files that do not store them (running maxima
// from 0, so values below 0 never count).
void RecomputeResultMaxima(ModelState& s);
// Running maxima of the seven depth profiles over nodes 0..lastNode and times 0..lastTime.
void RecomputeProfileMaxima(ModelState& s, int lastNode, int lastTime);

// Table-step choice from the step in minutes: 1, 10, 30, 60, 120 give 0..4; any other
// step leaves the choice.
void SetSurfaceStepIndex(ModelState& s);
// SurfaceConcVaries := 1 when one of the ratios 0..SurfaceConcCount - 1 differs from 1.
void SetSurfaceVaries(ModelState& s);

// Depth [cm] of a position r on the scale of ten between the first layer (h) and the
// dermal depth (L): 2-layer h + (L - h) r / 10, 1-layer h r / 10.
double DepthOfPosition(const ModelState& s, double position);

// Refuses the case when a choice or unit index is outside its caption table or the mode,
// type and category disagree, so that no window indexes past a table.
bool CheckLegacyIndexes(ItemReader& in, const ModelState& s, qint16 dataType);

// Pieces of the 2.00 layout that the 1.xx layouts share.

// The data header: the category code line (the category less one) and the comment. Sets
// the category and `dataType`, then runs the upgrade's stage 0; false for a code past 4.
bool ReadOldDataHeader(ItemReader& in, ModelState& s, qint16& dataType);
// Sizes the observed-data arrays to 0..LastTimeIndex and the replicate table to eleven
// columns, all 0.
bool SizeOldObservedData(ItemReader& in, ModelState& s);
// Rows 0..lastRow of eleven items: the time, then ten replicate values.
bool ReadOldReplicateRows(ItemReader& in, ModelState& s, int lastRow);
// The rows of time, mean and error of categories 1 and 2.
bool ReadOldMeanRows(ItemReader& in, ModelState& s);
// Time-course rows 0..lastTime, their items by the metabolism option and drug C.
bool ReadOldTimeCourse(ItemReader& in, ModelState& s, int lastTime);
// First-layer and, in the 2-layer model, viable-skin profiles of the first `drugs` drugs
// (A, B, C) for times 0..lastTime, nodes 0..MeshCount.
bool ReadOldProfilePasses(ItemReader& in, ModelState& s, int drugs, int lastTime);
// The stored profiles are ratios to the surface concentration; makes them concentrations.
void ScaleOldProfiles(ModelState& s);
// Drugs whose profiles the file holds: 1 (A), 2 (A, B) or 3 (A, B, C).
int OldProfileDrugs(const ModelState& s);

// Metabolism of the layouts before 2.00, where both metabolites share one set of values.

// The lines from the metabolites' diffusivity ratio to drug A through their partition and
// Langmuir constants to the enzyme decay, the two rate constants and Km. Drug C exists
// when its rate constant is not 0.
void ReadOldMetaboliteLines(ItemReader& in, ModelState& s);
// Km of B to C is Km of A to B; Km 0 means first-order kinetics; Vmax = Km x rate.
void DeriveOldKinetics(MetabolismParamsRecord& m);
// The metabolites' compartments are drug A's.
void ShareDrugACompartments(ModelState& s);
