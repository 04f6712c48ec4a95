// Exports of the engine library libpmsd600.so, bound by name by the program at run time.
#pragma once

#include <stdint.h>

#if defined(__GNUC__)
#define PMSD600_EXPORT __attribute__((visibility("default")))
#else
#define PMSD600_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Percentage done (0 to 100); the result is ignored. */
typedef int32_t (*PmsdProgressCallback)(int32_t percent);
/* Current time step in seconds; the result is ignored. */
typedef int32_t (*PmsdTimeStepCallback)(double stepSeconds);

/* One simulation run on ps6tmp/pmsdtemp.txt; results are appended to that file.
   0 when the run ended (finished or stopped), non-zero when it failed. */
PMSD600_EXPORT int32_t dllCALC(PmsdProgressCallback progressCallback, PmsdTimeStepCallback timeStepCallback);
/* Copies *stopWord into the engine's stop word; 1 stops a running simulation. */
PMSD600_EXPORT void dllCStop(const int16_t* stopWord);
/* Curve fit of ps6tmp/curvefit.txt. */
PMSD600_EXPORT void dllCFIT(void);
/* Cumulative AUC of ps6tmp/pkauc.txt. */
PMSD600_EXPORT void dllPKAUC(void);
/* Steady-state regression: *mode 0 intact skin (skinperm1.txt), else stripped (skinperm2.txt). */
PMSD600_EXPORT void dllQLINREG(const int16_t* mode);
/* Diffusion, partition and solubility from in vitro data of ps6tmp/invitro.txt. */
PMSD600_EXPORT void dllDKCs(void);
/* Deconvolution of ps6tmp/deconv.txt. */
PMSD600_EXPORT void dllDECNV(void);
/* Time profile of the skin surface concentration of ps6tmp/skinperm3.txt. */
PMSD600_EXPORT void dllIVCs(void);

#ifdef __cplusplus
}
#endif
