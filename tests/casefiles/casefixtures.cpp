/*
 * Builds the ModelState fixtures the case-file tests write and read back. DefaultState is the
 * common base. SimulationCase fills parameters and result arrays sized from hours and mesh.
 * DataCase fills replicates and the per-type fields of an analysis case, with fields left unset
 * staying at DefaultState's values. DataFile locates fixture files on disk.
 */
#include "casefixtures.h"

#include "defaults.h"
#include "replicatecell.h"

ModelState DefaultState()
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    ApplyCalcOptions(s);
    ClearResultArrays(s);
    // Analysis results are cleared too, so a data case starts with none.
    ClearAnalysisResults(s);
    return s;
}

ModelState SimulationCase(int hours, int mesh)
{
    ModelState s = DefaultState();
    s.CaseComment = QStringLiteral("Nitroglycerin patch, 3 doses; lag check");
    s.ModelChoice = {5, 2, 1, 1, 1, 1, 1};
    s.Schedule.CalcLength = hours;
    s.Schedule.DoseCount = 3;
    s.Schedule.TimeUnit = 1;
    s.Schedule.ApplyTime = {0, 1.0 / 3, 24.125};
    s.Schedule.RemoveTime = {12, 2.0 / 7, 36.5};
    s.Schedule.Size = {10, 12.5, 1e-3};
    s.FormulationParams = {0.07, 1, 3.3e-9, 2500, 1, 1234.5, 0, 3, 0.7, 1, 1e-4, 0.25};
    s.SkinParams.Condition = 0;
    s.SkinParams.Dsc = 1.0 / 3 * 1e-10;
    s.SkinParams.SurfaceConcVaries = 1;
    s.SkinParams.SurfaceConcCount = 5;
    s.SkinParams.SurfaceConcRatio = {1, 0.9, 0.8, 1.0 / 7, 0.5, 0};
    s.ParameterSource = 2;
    s.EstimationData.FluxIntact = 4.2;
    s.EstimationData.Cs = 0.1 + 0.2;
    s.PkParams.V2 = 2.0 / 3;
    s.PkParams.RateUnit = 0;
    s.BindingParams = {1, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    s.MetabolismParams.HasDrugC = 1;
    s.MetabolismParams.Inhibition = 3;
    s.MetaboliteParams.BindingScheme = {1, 0};
    s.MetaboliteParams.K31 = {1e-300, 6.02214076e23};
    s.IontoParams.TimeUnit = {1, 0, 1, 0};
    s.IontoParams.Time = {5, 4, 24, 0};
    s.PdParams = {2, 2, 3, -5, 1, 50, 100, 1, 0, 0, 1.0 / 9, 0.25, 3};
    s.EffectUnitText = QStringLiteral("mmHg");
    s.OutputInterval = 3600;
    s.MeshCount = qint16(mesh);
    s.LastTimeIndex = qint16(hours);
    s.AmountUnit = 2;
    s.DepthUnit = 1;

    // One output per hour plus time 0 and mesh plus three nodes, e.g. hours 48 and mesh 20 give 49
    // times and 23 nodes.
    const std::size_t times = std::size_t(hours) + 1;
    const std::size_t nodes = std::size_t(mesh) + 3;
    for (std::vector<double>* v :
         {&s.TimePoints, &s.AmountA, &s.BloodConcA, &s.AmountB, &s.BloodConcB, &s.AmountC, &s.BloodConcC,
          &s.EffectSiteConc, &s.EffectValues, &s.CumAucA, &s.CumAucB, &s.CumAucC})
        v->assign(times, 0.0);
    for (Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB,
                               &s.ViableProfileB, &s.SkinProfileC, &s.ViableProfileC})
        p->Resize(nodes, times);
    for (std::size_t j = 0; j < times; ++j) {
        s.TimePoints[j] = double(j);
        s.AmountA[j] = j / 3.0;
        s.BloodConcA[j] = j * 1e-7 / 7;
        s.AmountB[j] = j * 0.1;
        s.EffectValues[j] = -double(j) / 11;
        s.CumAucC[j] = j * j * 1e-9;
        // Only the first mesh+1 node rows are filled; the last two rows of each profile are left
        // as Resize gave them.
        for (std::size_t k = 0; k + 2 < nodes; ++k) {
            // Profiles are indexed (node, time): SkinProfileA(0, 0) is 1000 and SkinProfileA(1, 2)
            // is 250.
            s.SkinProfileA(k, j) = 1000.0 / (k + j + 1);
            s.ViableProfileC(k, j) = k * 1e-12 + j;
        }
    }
    s.ResultMaxima.Time = hours;
    s.ResultMaxima.ViableConcC = 0.1 * 3;
    s.ResultMaxima.Effect = 1.0 / 3;
    s.TmaxValues = {1, 2, 3, 0};
    s.CmaxValues = {1e-5, 2e-5, 3e-5, 0};
    s.AucTotalValues = {10.0 / 3, 20.0 / 3, 1.0 / 3, 0};
    return s;
}

namespace {

// The results of a curve fit over the four observed times besides the fitted values:
// `curveValues` is the type's array of the fitted curve, `fit` its maximum field.
void SetFitResults(ModelState& s, std::vector<double>& curveValues, double& fit, double fitValue)
{
    std::vector<double> curve(51);
    // 51 points from 0 to 24 h in steps of 0.48 h; k = 25 gives 12.
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = k / 50.0 * 24;
    s.DataError2 = {0, 1.5, -2.5, 0.125};
    // The same curve becomes both the shared second time axis and the type's fitted-curve array.
    s.DataTime2 = curve;
    curveValues = curve;
    s.FitSS = 0.125;
    s.FitAIC = -12.5;
    fit = fitValue;
    s.FitErrorFlag = 1;
}

}  // namespace

ModelState DataCase(qint16 dataType, qint16 pkRoute)
{
    // Only the fields the type's file carries differ from the defaults, so a case
    // read back into the defaults must equal it field for field.
    static const qint16 kCategory[] = {0, 1, 1, 2, 3, 4};
    ModelState s = DefaultState();
    s.CaseComment = QStringLiteral("Observed data");
    s.DataType = dataType;
    s.CaseMode = 1;
    s.DataCategory = kCategory[dataType];
    s.CaseErrorType = 1;

    // Three replicate columns, four rows; one empty cell and one measured -1.
    s.RepColumns = 3;
    s.RepCount = 3;
    s.RepTime = {0, 0.5, 1.0 / 3, 24};
    // Four columns are allocated but only the first three are filled; column 3 keeps its initial
    // value.
    s.RepValue.Resize(4, 4);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            s.RepValue(i, k) = (i + 1) * 10.0 + k / 7.0;
    s.RepValue(1, 1) = kEmptyReplicate;
    // A measured -1 beside an empty cell checks that a negative reading is kept apart from
    // kEmptyReplicate.
    s.RepValue(2, 2) = -1;

    s.LastTimeIndex = 3;
    s.TimePoints = {0, 0.5, 1.0 / 3, 24};
    s.DataError = {0, 0.1, 0.2, 1.0 / 3};

    switch (dataType) {
    case 1:
        s.RepColumns2 = 2;
        s.RepCount2 = 1;
        s.RepTime2 = {0, 2};
        // Only row 1 of the second replicate table is set, with one of its two columns empty.
        s.RepValue2.Resize(2, 3);
        s.RepValue2(1, 0) = 5.5;
        s.RepValue2(1, 1) = kEmptyReplicate;
        s.AnalysisLayers = 1;
        s.AmountUnit = 2;
        s.RegAutoMode = 1;
        s.RegPoints = 3;
        s.RegPoints2 = 2;
        s.RegStart = 1;
        s.AmountA = {0, 10.1, 20.2, 40.0 / 3};
        s.DataCount2 = 1;
        s.DataTime2 = {0, 2};
        s.AmountB = {0, 5.5};
        s.DataError2 = {0, 0.5};
        s.ResultMaxima.PermeationTime = 24;
        // The maximum matches the last value of AmountA so that the case is consistent with its
        // time course.
        s.ResultMaxima.AmountA = 40.0 / 3;
        s.ResultMaxima.PermeationTime2 = 2;
        s.RegWindowCount = 2;
        s.RegSlope = {1.5, 1.0 / 3, 0};
        s.RegIntercept = {-1, -2, 0};
        s.RegLagTime = {0.25, 0.5, 0};
        s.RegRSquared = {0.99, 0.999, 0};
        s.RegSlope2 = {0};
        s.RegIntercept2 = {0};
        s.RegLagTime2 = {0};
        s.RegRSquared2 = {0};
        s.RegSelected = 1;
        s.EstimationData.FluxIntact = 2.5;
        s.EstimationData.Dsc = 1e-10 / 3;
        s.CsCourseCount = 2;
        s.CsCourseTime = {0, 12, 24};
        s.AmountC = {1, 0.5, 1.0 / 3};
        break;
    case 2:
        s.AmountUnit = 0;
        s.MatrixThickness = 0.01;
        s.MatrixLoading = 250;
        s.CaseWeightRelease = 2;
        s.AmountA = {0, 10.1, 20.2, 40.0 / 3};
        s.ResultMaxima.PermeationTime = 24;
        s.ResultMaxima.AmountA = 40.0 / 3;
        s.MatrixDiffusivity = 2.5e-9;
        s.AmountC = {0, 1, 2, 3};
        SetFitResults(s, s.AmountB, s.ResultMaxima.ReleaseFit, 0.7);
        break;
    case 3:
        s.PkRoute = pkRoute;
        s.BloodConcUnit = 3;
        s.PkCompartments = 2;
        s.PkDose = 5000;
        s.PkDoseUnit = 1;
        s.PkInfusionTime = 0.5;
        s.PkInfusionUnit = 1;
        s.PkBioavailability = 80;
        s.CaseWeightPk = 1;
        s.BloodConcA = {0, 1e-3, 2e-3, 1.0 / 7};
        s.ResultMaxima.PkTime = 24;
        s.ResultMaxima.BloodConcA = 1.0 / 7;
        s.ResultMaxima.PkMinPositive = 1e-3;
        s.FitCoef = {1, 2, 3, 4, 5, 6, 7, 8, 1.0 / 3};
        // A nonzero route carries model parameters and a fitted curve; route 0 instead carries
        // cumulative AUCs and three-point second series.
        if (pkRoute != 0) {
            s.PkModelParam = {1, 2, 3, 4, 5, 6, 7, 8, 9.5};
            s.BloodConcC = {0, 0.1, 0.2, 0.3};
            SetFitResults(s, s.BloodConcB, s.ResultMaxima.PkFit, 0.3);
        } else {
            s.CumAucA = {0, 0.1, 0.2, 1.0 / 3};
            s.DataCount2 = 2;
            s.DataTime2 = {0, 1, 0};
            s.BloodConcB = {0.5, 0.25, 0};
            s.BloodConcC = {0.1, 0.2, 0};
            s.AmountA = {10, 1.0 / 3, 0};
        }
        break;
    case 4:
        s.SkinConcUnit = 1;
        s.DepthUnit = 2;
        s.FickApplicationTime = 4;
        s.EstimationData.ThicknessSC = 0.0015;
        s.FickVehicleConc = 1.0 / 3;
        s.CaseWeightDistribution = 1;
        s.CaseFickTerms = 1;
        s.BloodConcA = {0, 1e-3, 2e-3, 1.0 / 7};
        s.ResultMaxima.DistributionDepth = 24;
        s.ResultMaxima.DistributionConc = 0.5;
        s.ResultMaxima.DistributionMinPositive = 1e-3;
        // Only the first three coefficients are set; the rest keep their default values.
        s.FitCoef[0] = 1e-9;
        s.FitCoef[1] = 2.0 / 3;
        s.FitCoef[2] = 3;
        s.BloodConcC = {0, 0.1, 0.2, 0.3};
        SetFitResults(s, s.BloodConcB, s.ResultMaxima.DistributionFit, 7);
        break;
    case 5:
        s.EffectValues = {0, -3, -1, 2.0 / 3};
        s.ResultMaxima.PdTime = 24;
        s.ResultMaxima.Effect = 2.0 / 3;
        break;
    // Type 0 and any other value keep only the replicate and time fields set above.
    default:
        break;
    }
    return s;
}

// The data folder macro and "/" join as string literals at compile time before the name is
// appended.
QString DataFile(const char* name) { return QStringLiteral(PERMSIM_CASEFILES_TEST_DATA "/") + QLatin1String(name); }
