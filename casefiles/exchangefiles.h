// The exchange files through which the analyses reach the engine: written whole
// before an engine call, read back whole (the engine's appended part included)
// right after it. Every file lies in the state's TempFolder.
#pragma once

#include "fileresult.h"

#include "modelstate.h"

#include <QString>

/// File names of the exchange files in the temporary folder.
inline constexpr const char* kSkinPermExchangeFile[3] = {"skinperm1.txt", "skinperm2.txt", "skinperm3.txt"};
inline constexpr const char* kCurveFitExchangeFile = "curvefit.txt";
inline constexpr const char* kDeconvolutionExchangeFile = "deconv.txt";
inline constexpr const char* kPkAucExchangeFile = "pkauc.txt";
inline constexpr const char* kInVitroExchangeFile = "invitro.txt";

/// Path of exchange file `name` in the state's temporary folder.
QString ExchangeFilePath(const ModelState& state, const char* name);

// Writers: each saves its file atomically; failure means the engine must not run.
// Readers: each reads into a scratch copy and commits only when the whole file,
// the engine's part included, was read; failure leaves `state` as it was.

/// Steady-state regression of set 0 (intact skin), 1 (stripped skin), or the Cs
/// time course, set 2. Another set is refused.
FileResult WriteSkinPermExchange(ModelState& state, qint16 set);
FileResult ReadSkinPermExchange(ModelState& state, qint16 set);
/// Curve fit of kind 0 matrix release, 1 pharmacokinetics, 2 drug distribution in
/// skin; another kind writes line 1 alone and reads nothing after it.
FileResult WriteCurveFitExchange(ModelState& state, qint16 kind);
FileResult ReadCurveFitExchange(ModelState& state);
/// Deconvolution of transdermal blood concentrations. No result rows are kept
/// as one zero row (DataCount2 = 1).
FileResult WriteDeconvolutionExchange(ModelState& state);
FileResult ReadDeconvolutionExchange(ModelState& state);
/// Cumulative AUC of transdermal blood concentrations.
FileResult WritePkAucExchange(ModelState& state);
FileResult ReadPkAucExchange(ModelState& state);
/// False when the cumulative AUC is not formed for the data: it lacks the area of a data point
/// (a case or file that never held one), it holds the mark of an AUC not formed, -1 for
/// every point, which the engine writes for data it could not analyse (no area is negative),
/// or it cannot be an area of the data: one area below the one before, or a last area of 0
/// while the data hold a value above 0 over a time span above 0 (the areas of 0 that an earlier
/// version filed for data turned to the transdermal route).
bool PkAucAnalysed(const ModelState& state);
/// Marks the cumulative AUC as not formed: -1 for every data point, as the engine marks it. The
/// data file keeps the mark, so no area is shown or saved for the data until one is formed.
void MarkPkAucNotFormed(ModelState& state);
/// False when the Cs time course read back says that the engine could not analyse the data
/// (the single point 0, -1: every course it computes starts at the ratio 1).
bool CsCourseAnalysed(const ModelState& state);
/// Skin parameters from in vitro flux and lag time; mode 0 two-layer, 1 one-layer.
FileResult WriteInVitroExchange(ModelState& state, qint16 mode);
FileResult ReadInVitroExchange(ModelState& state);
