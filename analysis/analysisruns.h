// The analyses of the data pages over the model state: each checks that the data can be
// analysed, writes its exchange file, has the engine append its results and reads them back.
// The engine is reached through the call the caller passes, so the same runs work with the
// program's engine library and with a stand-in.
#pragma once

#include "fileresult.h"
#include "modelstate.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

/// One engine export; false, with the reason in `message`, when it could not be called.
using EngineCall = std::function<bool(QString& message)>;

/// Runs one engine export between writing and reading its exchange file; the first step that
/// fails ends the run with its reason.
FileResult RunExchange(const std::function<FileResult()>& write, const EngineCall& call,
                       const std::function<FileResult()>& read);

/// The warning of every analysis that lacks the points it needs.
inline const QString kLackOfDataPoints = QStringLiteral("Lack of Data Points.");
/// The failure of an engine call that could not analyse the data it was given.
inline const QString kCalculationError = QStringLiteral("Calculation Error!");

/// Steady-state regression of data set `set` (0 intact, 1 stripped skin) with the mode and
/// points per window already in the state. Refused with "Lack of Data Points." for an empty
/// set, for the automatic search with fewer than four points (its windows run from three
/// points to all but one) or when it finds no window of positive flux and lag time, refused
/// when a manual window is not from 2 points to all of them, and refused naming the point
/// (PointOutOfOrder) when the times of the set do not increase.
FileResult RunRegression(ModelState& state, qint16 set, const EngineCall& regression);

/// Empties the regression windows of data set `set` (0 intact, 1 stripped skin) and the pick
/// among them, as for data never analysed; the mode and points per window stay.
void ClearRegression(ModelState& state, qint16 set);

/// @brief The lines of a regression list and the row to select (-1 none).
struct RegressionList {
    QStringList Lines;
    int Selected = -1;
};

/// The list of regression windows of data set `set`: "from - to: slope, lag, R2" per window,
/// the slope in the display unit of amounts per hour. The remembered row is clipped to the
/// list. No lines without a point beyond the first, for a manual window under 2 points, or
/// for data whose times do not increase (PointOutOfOrder), as no regression is made of them.
RegressionList RegressionListOf(const ModelState& state, qint16 set, QChar separator);

/// Why the regression windows that data set `set` holds are not the data's: its times do not
/// increase, as in a case saved before regressions refused such data. The refusal a regression
/// of the data gets (PointOutOfOrder), then that the windows saved with the data (one layer's,
/// or the intact or the stripped skin's) are removed. Empty when the set holds no window or its
/// times increase.
QString WindowsOutOfOrder(const ModelState& state, qint16 set);

/// The surface-concentration course of in vitro data set 1 (the Calculated Data page). An
/// empty data set is not sent to the engine; its course is cleared to the single ratio 1.
/// Times that do not increase are refused naming the point (PointOutOfOrder), and data the
/// engine cannot analyse (fewer than three points) fail with "Calculation Error!"; either way
/// the course holds the engine's mark (the ratio -1).
FileResult RunSurfaceProfile(ModelState& state, const EngineCall& surfaceProfile);

/// Rows of the Cs-course grid: "from - to" and the ratio of each interval; an empty course
/// gives the one row "0.00 - 0.00" with the first ratio.
QList<QStringList> SurfaceProfileRows(const ModelState& state, QChar separator);

/// Cumulative AUC of transdermal blood concentrations into CumAucA; an empty data set gets
/// zeros without an engine call. Times that do not increase are refused naming the point
/// (PointOutOfOrder) without an engine call, and data the engine cannot analyse fail with
/// "Calculation Error!"; either way, and when the engine cannot be called, every area is marked
/// as not formed (MarkPkAucNotFormed).
FileResult RunCumulativeAuc(ModelState& state, const EngineCall& auc);

/// The cumulative AUC of a transdermal pharmacokinetic data case read from a file, formed anew
/// for its data with `auc` (RunCumulativeAuc: a failure leaves it marked as not formed) over
/// their whole time span, as a file keeps no interval: the areas a file holds never stand in
/// for those of its data (an earlier version filed areas of 0 for data turned to this route).
/// Any other case, a simulation's included, is left as read, with no engine call. True when
/// the areas the case holds changed. Areas that could not be formed leave why in `unformed`
/// (when given), which is left empty otherwise.
bool FormReadPkAuc(ModelState& state, const EngineCall& auc, QString* unformed = nullptr);

/// @brief Why an analysis cannot run: "Lack of Data Points.", or the caption of the input at
/// fault (to be followed by the invalid-value warning) and the index of its box in the
/// analysis' box array; Box -1 for the data.
struct AnalysisInputCheck {
    bool Ok = true;
    QString Message;
    int Box = -1;
};

/// The longest time the engine's deconvolution grid covers [h]: its cost grows with the
/// square of the last data time.
inline constexpr double kLongestDeconvolutionTime = 10000.0;

/// The deconvolution's inputs, FitCoef 0..7: A, alpha, B, beta, C and gamma of the intravenous
/// response, the intravenous dose and the transdermal dose.
inline constexpr int kDeconvolutionInputs = 8;

/// Takes blood-concentration unit `unit` (0 mg/mL .. 3 pg/mL) into the state. A transdermal
/// case keeps the deconvolution's A, B and C in the unit its data are shown in: they are
/// re-expressed in the new unit, so that the table made from them stays theirs. The other
/// routes keep the A, B and C of FitCoef in mcg/mL (SetPkRoute), which no unit changes.
void SetBloodConcUnit(ModelState& state, qint16 unit);

/// Takes route `route` (0 transdermal, 1 i.v. bolus, 2 i.v. infusion, 3 oral) into the state
/// of pharmacokinetic data. A compartment fit of another route goes. Between the transdermal
/// route and the others, the A, B and C in FitCoef 0, 2 and 4 pass from the blood-concentration
/// unit shown, in which the deconvolution takes them, to mcg/mL, in which a fit gives them, or
/// back; and the deconvolution's table goes, as its arrays hold a fit's curve on the other
/// routes and their files keep no table. On the way to the transdermal route the cumulative AUC
/// of the data is formed with `auc` (RunCumulativeAuc: a failure leaves it marked as not
/// formed, for the Graph page to tell) and covers the whole time span.
void SetPkRoute(ModelState& state, qint16 route, const EngineCall& auc);

/// Takes data type `type` (1..5) into the state. A case that leaves transdermal data leaves its
/// deconvolution's table, even the one row of zeros kept for none, and what the rows of the
/// stripped skin's data set hold beside it: those rows are that data set, and the means of in
/// vitro data, in the other types.
void SetDataType(ModelState& state, qint16 type);

/// The deconvolution's inputs in FitCoef (0..7) and the data: at least four points, whose
/// times increase (PointOutOfOrder), ending at 1 h or later ("Lack of Data Points.") and at
/// kLongestDeconvolutionTime or earlier, positive doses and a positive sum A + B + C of the
/// response at time 0.
AnalysisInputCheck CheckDeconvolution(const ModelState& state);

/// Deconvolution of the transdermal data with FitCoef as the intravenous response; the
/// caller has checked it with CheckDeconvolution. Fails with "Calculation Error!" when the
/// engine finds no result for the data (its table then holds the one row of zeros kept for
/// none).
FileResult RunDeconvolution(ModelState& state, const EngineCall& deconvolution);

/// Empties the deconvolution's table, as for data never analysed; its inputs in FitCoef stay.
void ClearDeconvolution(ModelState& state);

/// True when the state holds a deconvolution's table: the engine's grid has at least 73
/// points, and a table of one row is the row of zeros kept for none.
bool HasDeconvolution(const ModelState& state);

/// Header and rows of the deconvolution table: time, Cp(IV) and Cp(TTS) in the display unit
/// of blood concentration, Fa [%].
QStringList DeconvolutionHeaders(const ModelState& state);
QList<QStringList> DeconvolutionRows(const ModelState& state, QChar separator);
