// The curve fits of the data pages over the model state: matrix release, the compartment
// models of pharmacokinetic data and the skin profile of Fick's second law. Each fit checks
// its inputs, writes "curvefit.txt", has the engine fit and reads the results back; the
// fitted-data grid shows the fit beside the observations.
#pragma once

#include "analysisruns.h"

#include "datagridunits.h"

/// The compartment fit keeps its dose in mcg and its infusion time in h: these units' places
/// in the dose list (mg, mcg) and the infusion-time list (h, min).
constexpr int kDoseBaseUnit = 1;
constexpr int kInfusionBaseUnit = 0;

/// Kinds of the curve-fit exchange file.
enum class CurveFitKind : qint16 { Release = 0, Compartments = 1, SkinProfile = 2 };

/// The release fit's inputs: a positive matrix thickness (box 0) and loading (box 1), at
/// least three observed points whose times increase (PointOutOfOrder), and no mean more than
/// a tenth above the loading (refused naming the point: the model releases no more than the
/// loading).
AnalysisInputCheck CheckReleaseFit(const ModelState& state);
/// The compartment fit's inputs: a positive dose (box 0, named with its unit), for an
/// infusion a positive infusion time (box 1), for oral administration a positive
/// bioavailability (box 2), then at least three observed points whose times increase.
AnalysisInputCheck CheckCompartmentFit(const ModelState& state);
/// The skin-profile fit's inputs: a positive application time, skin thickness and vehicle
/// concentration (boxes 0 to 2), then at least three observed points whose depths increase.
AnalysisInputCheck CheckFickFit(const ModelState& state);
/// The check of `kind`.
AnalysisInputCheck CheckCurveFit(const ModelState& state, CurveFitKind kind);

/// Fit of data set 1 by `kind` with the settings in the state; the caller has checked the
/// inputs. Failure: the exchange file or the engine could not be used, and the state is as it
/// was. On success FitErrorFlag tells whether the engine found a fit.
FileResult RunCurveFit(ModelState& state, CurveFitKind kind, const EngineCall& curveFit);

/// Empties the fit of the state's data type (the Dm of a release fit, the coefficients and
/// parameters of a compartment fit, the D, K and amount of a skin-profile fit) with its fitted
/// values, curve and sums, as for data never fitted; the fit's settings stay. A case of
/// permeation, transdermal or effect data holds no fit and is left alone.
void ClearCurveFit(ModelState& state);

/// True when the state's data type holds a successful fit to show: a release or skin-profile
/// fit with a positive fitted curve, or a compartment fit (HasCompartmentFit).
bool HasCurveFit(const ModelState& state);

/// @brief The fitted-data grid: headers of its value columns and one row per observed point
/// (the point numbers are its row headings).
struct FittedDataTable {
    QStringList Headers;
    QList<QStringList> Rows;
};

/// The observed points of the state's fitted data type with the fit: x and mean as the
/// mean-and-error grid shows them, the fitted value in the grid's unit and the deviation of
/// the fit [%], both "0.00000E+00". Without a fit to show, or for a point the fit did not
/// reach, the last two cells are empty. An empty data set has no rows.
FittedDataTable FittedDataOf(const ModelState& state, QChar separator);
