// The analysis exports: each finds the working folder and runs its analysis on its
// exchange file there. Nothing is thrown to the host; a failed analysis appends nothing
// or a result that says the data cannot be analysed.
#include "pmsd600.h"

#include "auc.h"
#include "csprofile.h"
#include "curvefit.h"
#include "deconv.h"
#include "invitro.h"
#include "regression.h"
#include "workfolder.h"

#include <filesystem>

using Folder = std::filesystem::path;

extern "C" {

void dllCFIT(void)
{
    pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runCurveFit(folder); });
}

void dllPKAUC(void)
{
    pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runCumulativeAuc(folder); });
}

void dllQLINREG(const int16_t* mode)
{
    if (!mode)
        return;
    if (*mode == 0)
        pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runSteadyStateRegression(folder, 0); });
    else
        pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runSteadyStateRegression(folder, 1); });
}

void dllDKCs(void)
{
    pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runDiffusionPartitionSolubility(folder); });
}

void dllDECNV(void)
{
    pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runDeconvolution(folder); });
}

void dllIVCs(void)
{
    pmsd::runInWorkFolder([](const Folder& folder) { pmsd::runSurfaceProfile(folder); });
}
}
