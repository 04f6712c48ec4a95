// The library's exports: thin wrappers over the engine's internal API.
#include "pmsd600.h"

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
        const pmsd::RunOutcome outcome =
            pmsd::runSimulation(folder, progressCallback, timeStepCallback);
        return outcome == pmsd::RunOutcome::Failed ? 1 : 0;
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
