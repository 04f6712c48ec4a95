// The services of the graph, result and parameter subsystems that the data pages call.
#include "DataPageControls.h"

#include "PreviewPictures.h"
#include "graphstate.h"
#include "invitroparameters.h"
#include "modRES.h"
#include "seriesprep.h"

#include "modelstate.h"

#include <algorithm>
#include <vector>

namespace datapages {

void DrawDataPreview(qint16 code, qint16 arg, double yMax, double yMin) { DrawAnalysisPreview(code, arg, yMax, yMin); }

void DrawFractionAbsorbedPreview()
{
    // The fraction absorbed against time, 0 to 100 %, over the observed time span; its plot
    // geometry is its own, so the other previews' lines are not moved.
    const ModelState& m = Model();
    const int rows = std::max<int>(m.DataCount2, 0);
    const std::vector<double> noErrors(std::size_t(rows), 0.0);
    const PreviewPoints points{m.DataTime2, m.AmountA, noErrors, rows - 1};
    DrawPreviewOnPicture(MainControl(QStringLiteral("picG(6)")), 60, points, m.ResultMaxima.PkTime, 100);
}

void ShowAucOfRange() { ShowObservedAuc(); }

void PrepareGraphNotes() { PrepareGraphSeries(Model(), GraphRun(), 2); }

bool CalculateInVitro(qint16 layers) { return CalculateInVitroParameters(layers); }

}  // namespace datapages
