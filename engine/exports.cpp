// The library's exports: thin wrappers over the engine's internal API.
#include "pmsd600.h"

#include "hooks.h"
#include "simulation.h"
#include "stopword.h"
#include "workfolder.h"

extern "C" {

int32_t dllCALC(PmsdProgressCallback progressCallback, PmsdTimeStepCallback timeStepCallback)
{
    pmsd::engineStopFlag = 0;
    try {
        std::filesystem::path folder;
        if (!pmsd::findWorkFolder(folder))
            return 0;
        const pmsd::HeldFolder held(folder);
        if (!held.ok())
            return 0;
        pmsd::RunStatistics statistics;
        const pmsd::RunOutcome outcome =
            pmsd::runSimulation(held.path(), progressCallback, timeStepCallback, &statistics);
        if (outcome != pmsd::RunOutcome::Failed)
            return 0;
        // The program shows the cause with its own report of the failure.
        pmsd::showMessage(statistics.failure);
        return 1;
    } catch (...) {
        return 1;
    }
}

void dllCStop(const int16_t* stopWord)
{
    if (stopWord)
        pmsd::engineStopFlag = *stopWord;
}
}
