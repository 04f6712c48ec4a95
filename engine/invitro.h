// Diffusion coefficients, partition coefficient and surface concentration from in vitro
// flux and lag time (the work of dllDKCs).
#pragma once

#include <filesystem>

namespace pmsd {

/// Mode 0: two layers (intact and stripped skin); mode 1: one layer (skin as one membrane).
/// Thicknesses [cm], fluxes [mcg/cm2/h], lag times [h].
struct InVitroInput {
    int mode = 0;
    double thicknessSC = 0;
    double thicknessWhole = 0;
    double fluxIntact = 0;
    double lagIntact = 0;
    double fluxStripped = 0;
    double lagStripped = 0;
};

/// Dsc, Dvs [cm2/s], Ksc/vs [-] and Cs [mcg/mL]; values a mode does not compute are 0.
/// All four are 0 when the data cannot be analysed: another mode, or inputs that would give
/// no finite, positive diffusion coefficient (non-positive thickness, flux or lag time, a
/// whole skin not thicker than its stratum corneum, an intact-skin flux not below the
/// stripped-skin flux).
struct InVitroResult {
    double dsc = 0;
    double dvs = 0;
    double kscvs = 0;
    double cs = 0;
};

InVitroResult computeDiffusionPartitionSolubility(const InVitroInput& input);

/// Reads "invitro.txt" in `folder` and appends the line Dsc, Dvs, Ksc/vs, Cs. False when the
/// file could not be read whole (nothing is appended) or the append failed.
bool runDiffusionPartitionSolubility(const std::filesystem::path& folder);

}  // namespace pmsd
