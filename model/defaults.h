// Known conditions of the model state: the case reset, the model defaults, the run settings
// derived from the calculation options, and empty result arrays. None of them can fail.
#pragma once

#include "graphsettings.h"
#include "modelstate.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

// Resets the case bookkeeping and the model choice: one case to come, simulation mode,
// current layout revision, no options.
void ResetCaseState(ModelState& state);

// Runs ResetCaseState, then gives every parameter, data-analysis setting, display unit and
// graph formatting record its default. `printer` is the current printer's paper; zeros (no
// printer) give A4 portrait. Metabolite binding schemes, FitCoef[8], the regression and fit
// results and the case copies of the calculation options keep their values.
void SetModelDefaults(ModelState& state, const PrinterPage& printer);

// The choice that a fitting weight outside its list ("1", "1/C", "1/C^2") becomes, here and
// in the Calculation Options dialog alike.
inline constexpr qint16 kWeightReleaseReplacement = 2;       // "1/C^2"
inline constexpr qint16 kWeightPkReplacement = 2;            // "1/C^2"
inline constexpr qint16 kWeightDistributionReplacement = 0;  // "1"

// True when `state` is a simulation case holding the results of a run (more than the one
// output time of a case not run).
bool HoldsSimulationResults(const ModelState& state);

// True when the Calculation Options dialog offers a mesh of `meshCount` divisions per layer.
bool MeshCountOffered(int meshCount);

// Derives OutputInterval [s] and MeshCount from CalcOptions and copies the options into the
// case. An index outside its choices (a hand-edited settings file) is first replaced by the
// choice the Calculation Options dialog shows for it: choice 0, but "1/C^2" for the matrix
// release and pharmacokinetic weights. So a run never sees an interval or mesh count of 0.
// While the state holds simulation results, OutputInterval and MeshCount stay those the results
// were computed on, which their file, graphs and tables read them by; the next run takes the
// options' own.
void ApplyCalcOptions(ModelState& state);

// Shrinks every result and observed-data array to one element (profiles to MeshCount + 3
// nodes by one time, replicate tables to one row of their column count), zeroes the per-drug
// tables and every maximum of the results, the observed data and the fitted curves (so no
// axis is sized and no fit is shown from what is gone), and sets the result counts to 0.
void ClearResultArrays(ModelState& state);

// @brief The time courses of a case's results held apart from it while this lives, and given
// back when it goes, also when an exception passes: a copy of the case made meanwhile copies
// none of them (its depth profiles and printed tables are shared by copies anyway). What the
// case holds in their place then is dropped. Moves only: it never allocates nor fails.
class ResultsSetAside {
public:
    explicit ResultsSetAside(ModelState& state) noexcept;
    ~ResultsSetAside();
    ResultsSetAside(const ResultsSetAside&) = delete;
    ResultsSetAside& operator=(const ResultsSetAside&) = delete;

private:
    ModelState& m_state;
    std::array<std::vector<double>, std::tuple_size_v<decltype(TimeCourses(std::declval<ModelState&>()))>> m_courses;
};

// Empties what the analyses of observed data found or were given to work from: the regression
// windows and the window picked (none), the estimation inputs and results (back to their
// defaults), the curve-fit coefficients, derived parameters and measures, and the matrix
// diffusivity. The analysis settings (search modes, points per window, layers, route, doses)
// stay. A new case starts so, never with another case's analysis.
void ClearAnalysisResults(ModelState& state);
