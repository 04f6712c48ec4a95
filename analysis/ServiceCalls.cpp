// The services of the graph, result and parameter subsystems that the data pages call.
#include "DataPageControls.h"

#include "FrameHooks.h"
#include "modCASE.h"

namespace datapages {

void DrawDataPreview(qint16 code, qint16 arg, double yMax, double yMin)
{
    RunHook(Hooks().DrawAnalysisPreview, code, arg, yMax, yMin);
}

void DrawFractionAbsorbedPreview() { RunHook(Hooks().DrawFractionAbsorbedPreview); }

void ShowAucOfRange() { RunHook(Hooks().ShowObservedAuc); }

void CalculateInVitro(qint16 layers) { RunHook(Hooks().CalculateInVitroParameters, layers); }

}  // namespace datapages
