// The program-wide model state: the one case being worked on, its results and observed data,
// the settings read at start-up, the case bookkeeping and the graph formatting records.
//
// Everything lives in one copyable aggregate, ModelState. A reader fills a scratch copy
// (`ModelState scratch = Model();`) and commits it with a move only when the whole read
// succeeded; every routine that can work on a scratch copy takes the state it works on.
// Field names are those of the case files and of the rest of the program; types follow the
// stored layouts: 16-bit integers for flags, codes, unit indexes and counts, 32-bit integers
// for colours (24-bit, red in the low byte), doubles and singles, texts.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

// Number of graph kinds: 0 cumulative amount, 1 blood concentration, 2 drug distribution
// profile in skin, 3 pharmacodynamics, 4 drug distribution in skin (observed data).
inline constexpr int kGraphKindCount = 5;

// A two-index dynamic array with lower bounds 0. Resize drops the contents and leaves
// every element value-initialised (0 or empty), as a re-dimension without keeping does.
// The meaning of each index (node and time, row and column, ...) is given by the field.
//
// Copies share their elements until one of them is written through a non-const access, which
// then takes a copy of its own: a scratch copy of a case, or what another window keeps of it,
// costs no copy of its depth profiles. A reference taken through a non-const access belongs to
// this array only until the array is copied.
template <class T> class Array2D {
public:
    Array2D() = default;
    Array2D(std::size_t extent0, std::size_t extent1) { Resize(extent0, extent1); }

    void Resize(std::size_t extent0, std::size_t extent1)
    {
        const std::size_t size = extent0 * extent1;
        Allocate(extent0, extent1, size > 0 ? std::make_shared<T[]>(size) : nullptr);
    }
    /// Resize without initialising the elements: the caller writes every element before it
    /// is read (a reader filling the array from a file).
    void ResizeForOverwrite(std::size_t extent0, std::size_t extent1)
    {
        const std::size_t size = extent0 * extent1;
        Allocate(extent0, extent1, size > 0 ? std::make_shared_for_overwrite<T[]>(size) : nullptr);
    }
    /// Re-dimensions to `extent0` x `extent1`, keeping the elements that lie in both the old
    /// and the new extents; the others are value-initialised (0 for numbers).
    void ResizeKeeping(std::size_t extent0, std::size_t extent1)
    {
        if (extent0 == m_extent0 && extent1 == m_extent1)
            return;
        Array2D resized(extent0, extent1);
        for (std::size_t i = 0; i < std::min(extent0, m_extent0); ++i)
            for (std::size_t j = 0; j < std::min(extent1, m_extent1); ++j)
                resized(i, j) = m_data[i * m_extent1 + j];
        *this = std::move(resized);
    }
    std::size_t Extent0() const { return m_extent0; }
    std::size_t Extent1() const { return m_extent1; }
    bool Empty() const { return m_size == 0; }

    T& operator()(std::size_t i, std::size_t j)
    {
        assert(i < m_extent0 && j < m_extent1);
        return MutableData()[i * m_extent1 + j];
    }
    const T& operator()(std::size_t i, std::size_t j) const
    {
        assert(i < m_extent0 && j < m_extent1);
        return m_data[i * m_extent1 + j];
    }
    /// The elements, row after row (Extent0 rows of Extent1); null when empty.
    const T* Data() const { return m_data.get(); }
    /// The same for writing: the elements become this array's own first.
    T* MutableData()
    {
        if (m_data.use_count() > 1) {
            std::shared_ptr<T[]> own = std::make_shared_for_overwrite<T[]>(m_size);
            std::copy(m_data.get(), m_data.get() + m_size, own.get());
            m_data = std::move(own);
        }
        return m_data.get();
    }
    /// True when this array and `other` share their elements (a copy not written since).
    bool SharesElementsWith(const Array2D& other) const { return m_data != nullptr && m_data == other.m_data; }
    /// The elements as shared with the copies: while a holder keeps them, a write through this
    /// array goes to a copy of its own, so elements still shared are unchanged.
    std::shared_ptr<const T[]> SharedData() const { return m_data; }

    bool operator==(const Array2D& other) const
    {
        return m_extent0 == other.m_extent0 && m_extent1 == other.m_extent1
               && (m_data == other.m_data || std::equal(m_data.get(), m_data.get() + m_size, other.m_data.get()));
    }

private:
    // Takes the extents and the elements made for them. The elements are made first: when memory
    // runs short for them, the array stays as it was.
    void Allocate(std::size_t extent0, std::size_t extent1, std::shared_ptr<T[]> data) noexcept
    {
        m_extent0 = extent0;
        m_extent1 = extent1;
        m_size = extent0 * extent1;
        m_data = std::move(data);
    }

    std::size_t m_extent0 = 0;
    std::size_t m_extent1 = 0;
    std::size_t m_size = 0;
    std::shared_ptr<T[]> m_data;
};

// ---------------------------------------------------------------------------------------------
// Parameter records
// ---------------------------------------------------------------------------------------------

// The [Calculation] section of the settings file, as read at start-up and as changed by the
// Calculation Options dialog.
struct CalcOptionsRecord {
    qint16 IntervalIndex = 0;  // 0..5 = 60, 30, 15, 10, 5, 1 min
    qint16 MeshIndex = 0;      // 0..3 = 10, 20, 40, 50 divisions per diffusion layer
    qint16 ErrorType = 0;      // 0 S.D., 1 S.E.
    qint16 WeightRelease = 0;  // curve-fit weights: 0 "1", 1 "1/C", 2 "1/C^2"
    qint16 WeightPk = 0;
    qint16 WeightDistribution = 0;
    qint16 FickTerms = 0;  // 0 unlimited (1000 terms), 1 three terms
    bool operator==(const CalcOptionsRecord&) const = default;
};

struct ModelChoiceRecord {
    qint16 ModelType = 0;    // Formulation x 2 + SkinLayers (0..7)
    qint16 Formulation = 0;  // 0 constant delivery, 1 dissolved matrix, 2 dispersed matrix, 3 vehicle
    qint16 SkinLayers = 0;   // 0 two layers, 1 one layer
    qint16 Binding = 0;
    qint16 Metabolism = 0;
    qint16 Iontophoresis = 0;
    qint16 Pharmacodynamics = 0;
    bool operator==(const ModelChoiceRecord&) const = default;
};

// Application schedule; times in TimeUnit (0 h, 1 min), sizes in cm2.
struct ScheduleRecord {
    double CalcLength = 0;           // h
    double LegacyCalcLength = 0;     // h, total length of the oldest layouts
    double UniformDuration = 0;      // in TimeUnit, files before 5.00
    double UniformSize = 0;          // cm2, files before 5.00
    std::vector<double> ApplyTime;   // 0..DoseCount - 1
    std::vector<double> RemoveTime;  // 0..DoseCount - 1
    std::vector<double> Size;        // 0..DoseCount - 1
    qint16 TimeUnit = 0;
    qint16 DoseCount = 0;
    bool operator==(const ScheduleRecord&) const = default;
};

struct FormulationParamsRecord {
    double Thickness = 0;  // in ThicknessUnit
    qint16 ThicknessUnit = 0;
    double Diffusivity = 0;  // cm2/s
    double InitialConc = 0;  // in InitialConcUnit
    qint16 InitialConcUnit = 0;
    double Solubility = 0;  // in SolubilityUnit
    qint16 SolubilityUnit = 0;
    double LoadingRatio = 0;  // loading / solubility, at least 1
    double Partition = 0;     // matrix/skin or vehicle/skin
    qint16 DissolutionControlled = 0;
    double DissolutionRate = 0;  // 1/s
    double VehicleVolume = 0;    // mL
    bool operator==(const FormulationParamsRecord&) const = default;
};

// A one-layer skin keeps its values in the fields named for the stratum corneum.
struct SkinParamsRecord {
    qint16 Condition = 0;  // 0 in vivo, 1 in vitro
    double Thickness1 = 0;
    qint16 Thickness1Unit = 0;
    double DermalDepth = 0;
    qint16 DermalDepthUnit = 0;
    qint16 Clearance = 0;  // 0 sink, 1 blood absorption and subcutaneous migration
    double SubcutDepth = 0;
    qint16 SubcutDepthUnit = 0;
    double AbsorptionRate = 0;  // 1/s
    double Dsc = 0;             // cm2/s
    double Dvs = 0;             // cm2/s
    double Ksc = 0;
    double SurfaceConc = 0;  // in SurfaceConcUnit
    qint16 SurfaceConcUnit = 0;
    qint16 SurfaceConcVaries = 0;
    qint16 SurfaceConcStepIndex = 0;       // 0..5 = 1, 10, 30, 60, 120, 240 min
    double SurfaceConcStep = 0;            // min
    qint16 SurfaceConcCount = 0;           // last index of SurfaceConcRatio
    std::vector<double> SurfaceConcRatio;  // 0..SurfaceConcCount
    double InitialSkinConc = 0;
    qint16 InitialSkinConcUnit = 0;
    bool operator==(const SkinParamsRecord&) const = default;
};

// Inputs (first ten) and results (last four) of the skin-parameter estimations.
struct EstimationDataRecord {
    double ThicknessSC = 0;     // cm
    double ThicknessWhole = 0;  // cm
    double FluxIntact = 0;      // mcg/cm2/h
    double LagIntact = 0;       // h
    double FluxStripped = 0;    // mcg/cm2/h
    double LagStripped = 0;     // h
    double MolecularWeight = 0;
    double DiffusivityRatio = 0;
    double PartitionOW = 0;
    double FluxForCs = 0;  // mcg/cm2/h
    double Dsc = 0;        // cm2/s
    double Dvs = 0;        // cm2/s
    double Kscvs = 0;
    double Cs = 0;  // mcg/mL
    bool operator==(const EstimationDataRecord&) const = default;
};

struct PkParamsRecord {
    double V1 = 0;  // volumes in VolumeUnit; 0 = compartment absent
    double V2 = 0;
    double V3 = 0;
    double K10 = 0;  // rate constants in RateUnit
    double K12 = 0;
    double K21 = 0;
    double K13 = 0;
    double K31 = 0;
    qint16 VolumeUnit = 0;
    qint16 RateUnit = 0;
    bool operator==(const PkParamsRecord&) const = default;
};

struct BindingParamsRecord {
    qint16 Scheme = 0;  // 0 Langmuir, 1 Freundlich
    double LangmuirPsc = 0;
    double LangmuirQsc = 0;  // mL/mcg
    double LangmuirPvs = 0;
    double LangmuirQvs = 0;  // mL/mcg
    double FreundlichKsc = 0;
    double FreundlichExpSc = 0;
    double FreundlichKvs = 0;
    double FreundlichExpVs = 0;
    bool operator==(const BindingParamsRecord&) const = default;
};

struct MetabolismParamsRecord {
    qint16 Kinetics = 0;  // 0 Michaelis-Menten, 1 first order
    double VmaxAB = 0;    // mcg/mL/s
    double KmAB = 0;      // mcg/mL
    double VmaxBC = 0;
    double KmBC = 0;
    double RateAB = 0;  // 1/s
    double RateBC = 0;  // 1/s
    qint16 HasDrugC = 0;
    double EnzymeDecay = 0;         // 1/s
    qint16 EnzymeDistribution = 0;  // 0 uniform, 1 convex
    double MaxActivityDepth = 0;    // cm
    qint16 Inhibition = 0;          // 0 none, 1 competitive, 2 uncompetitive, 3 noncompetitive
    double InhibitorConc = 0;       // mcg/mL
    double InhibitionConst = 0;     // mcg/mL
    bool operator==(const MetabolismParamsRecord&) const = default;
};

// Pairs: element 0 drug B, element 1 drug C; units as drug A's field of the same name.
using DrugPair = std::array<double, 2>;

struct MetaboliteParamsRecord {
    DrugPair Dsc{};
    DrugPair Dvs{};
    DrugPair Ksc{};
    std::array<qint16, 2> BindingScheme{};
    DrugPair LangmuirPsc{};
    DrugPair LangmuirQsc{};
    DrugPair LangmuirPvs{};
    DrugPair LangmuirQvs{};
    DrugPair FreundlichKsc{};
    DrugPair FreundlichExpSc{};
    DrugPair FreundlichKvs{};
    DrugPair FreundlichExpVs{};
    DrugPair V1{};  // in VolumeUnit
    DrugPair V2{};
    DrugPair V3{};
    DrugPair K10{};  // in RateUnit
    DrugPair K12{};
    DrugPair K21{};
    DrugPair K13{};
    DrugPair K31{};
    qint16 VolumeUnit = 0;
    qint16 RateUnit = 0;
    bool operator==(const MetaboliteParamsRecord&) const = default;
};

struct IontoParamsRecord {
    std::array<qint16, 4> TimeUnit{};  // elements 0..2 used
    std::array<double, 4> Time{};      // [0] start, [1] duration, [2] cycle; [3] unused
    double Potential = 0;              // V
    qint16 PotentialMode = 0;          // 0 constant, 1 decline
    double Charge = 0;
    double PecletSc = 0;
    double PecletVs = 0;
    bool operator==(const IontoParamsRecord&) const = default;
};

struct PdParamsRecord {
    qint16 EffectiveDrug = 0;  // 0 A, 1 B, 2 C
    qint16 PkPdModel = 0;      // 0 direct, 1 effect compartment, 2 indirect
    qint16 Equation = 0;
    double E0 = 0;
    double Slope = 0;
    double EC50 = 0;  // mcg/mL
    double Emax = 0;
    double Hill = 0;
    double K1e = 0;   // 1/s
    double Ke0 = 0;   // 1/s
    double Kin = 0;   // 1/s
    double Kout = 0;  // 1/s
    double IC50 = 0;  // mcg/mL
    bool operator==(const PdParamsRecord&) const = default;
};

// Twenty-nine maxima, in their stored order; the graphs take their automatic ranges from them.
struct ResultMaximaRecord {
    double Time = 0;
    double Amount = 0;
    double BloodConc = 0;
    double AmountA = 0;
    double AmountB = 0;
    double AmountC = 0;
    double BloodConcA = 0;
    double BloodConcB = 0;
    double BloodConcC = 0;
    double FormulationConcA = 0;
    double SkinConcA = 0;
    double SkinConcB = 0;
    double SkinConcC = 0;
    double ViableConcA = 0;
    double ViableConcB = 0;
    double ViableConcC = 0;
    double EffectSiteConc = 0;
    double Effect = 0;
    double PermeationTime = 0;
    double PermeationTime2 = 0;
    double ReleaseFit = 0;
    double PkTime = 0;
    double PkMinPositive = 0;
    double PkFit = 0;
    double DistributionDepth = 0;
    double DistributionConc = 0;
    double DistributionMinPositive = 0;
    double DistributionFit = 0;
    double PdTime = 0;
    bool operator==(const ResultMaximaRecord&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Graph formatting records
// ---------------------------------------------------------------------------------------------

// One layout for every graph element. Booleans are 0 and -1; colours 24-bit, red in the low byte.
struct GraphItem {
    std::array<QString, 9> Text{};
    qint16 SeriesId = 0;  // category x 1000 + data-set number
    qint32 FontColor = 0;
    qint16 FontBold = 0;
    qint16 FontItalic = 0;
    QString FontName;
    qint16 FontSize = 0;  // points
    qint16 FontStrikethru = 0;
    qint16 FontUnderline = 0;
    qint16 LineWidth = 0;  // pixels; 0 = not drawn
    qint16 LineWidth2 = 0;
    qint32 LineColor = 0;
    qint32 LineColor2 = 0;
    double AxisMin = 0;
    double AxisLogMin = 0;
    double AxisMax = 0;
    qint16 Divisions = 0;
    qint16 NumberStyle = 0;  // 0 integer, 1 decimal, 2 exponent
    qint16 Decimals = 0;
    qint16 LineStyle = 0;
    qint16 LineStyle2 = 0;
    qint16 BarStyle = 0;  // 1 both ways, 2 up, 3 down
    qint16 MarkerStyle = 0;
    qint16 MarkerSize = 0;  // half-size in pixels; 0 = none
    qint32 MarkerForeColor = 0;
    qint32 MarkerBackColor = 0;
    qint16 Visible = 0;
    qint16 DataKind = 0;  // as DataType
    bool operator==(const GraphItem&) const = default;
};

// Placement of a graph on its printed page, in twips.
struct GraphPageLayout {
    float GraphHeight = 0;
    float GraphLeft = 0;
    float GraphTop = 0;
    float GraphWidth = 0;
    float TitleLeft = 0;
    float TitleTop = 0;
    float LegendLeft = 0;
    float LegendTop = 0;
    float NoteLeft = 0;
    float NoteTop = 0;
    qint16 PaperSize = 0;    // 1 letter, 5 legal, 8 A3, 9 A4, 11 A5, 12 B4, 13 B5
    qint16 Orientation = 0;  // 1 portrait, 2 landscape
    // The sizes the title, legend and note had when their places were stored (0: hidden), so
    // that a box grown since then makes room for itself when the page is shown again.
    float TitleWidth = 0;
    float TitleHeight = 0;
    float LegendWidth = 0;
    float LegendHeight = 0;
    float NoteWidth = 0;
    float NoteHeight = 0;
    bool operator==(const GraphPageLayout&) const = default;
};

using GraphItems = std::array<GraphItem, kGraphKindCount>;

// ---------------------------------------------------------------------------------------------
// The model state
// ---------------------------------------------------------------------------------------------

struct ModelState {
    // --- Start-up and file state ---
    QString FileVersionText;
    qint16 FileVersionCode = 0;
    QString UiCountry;
    qint16 DecimalComma = 0;
    QString AppFolder;  // ends in the path separator
    QString SettingsFilePath;
    QString LastFolder;
    QString TempFolder;  // without a trailing separator
    QString TempModelFile;
    QString TempGraphFile;
    QString TabCaseFileName;
    QString TabCaseFile;
    QString TabGraphFile;
    QString FmtExponent;
    QString FmtFixed5;
    QString FmtFixed2;

    // --- Calculation options, the case's copies and the derived run settings ---
    CalcOptionsRecord CalcOptions;
    qint16 CaseWeightRelease = 0;
    qint16 CaseWeightPk = 0;
    qint16 CaseWeightDistribution = 0;
    qint16 CaseFickTerms = 0;
    qint16 CaseErrorType = 0;
    double OutputInterval = 0;  // s
    qint16 MeshCount = 0;       // divisions per diffusion layer; profiles have MeshCount + 3 nodes

    // --- Case bookkeeping ---
    qint16 CaseCount = 0;
    qint16 CaseSerial = 0;
    std::vector<QString> CaseNames;  // 0..CaseCount, by tab index
    std::vector<qint16> CaseStep;    // 0..CaseSerial, by serial
    qint16 CurrentCase = 0;
    qint16 DataType = 0;
    qint16 CaseMode = 0;
    qint16 LayoutRevision = 0;
    qint16 DataCategory = 0;
    QString CaseComment;
    QString CaseCommentBackup;

    // --- Model choice and parameters ---
    ModelChoiceRecord ModelChoice;
    ScheduleRecord Schedule;
    FormulationParamsRecord FormulationParams;
    SkinParamsRecord SkinParams;
    qint16 ParameterSource = 0;  // 0 typed, 1 from in vitro data, 2 predictive model
    EstimationDataRecord EstimationData;
    PkParamsRecord PkParams;
    BindingParamsRecord BindingParams;
    MetabolismParamsRecord MetabolismParams;
    MetaboliteParamsRecord MetaboliteParams;
    IontoParamsRecord IontoParams;
    PdParamsRecord PdParams;
    QString EffectUnitText;

    // --- Data-analysis settings ---
    qint16 ObservedAsMeans = 0;
    qint16 RepColumns = 0;
    qint16 RepColumns2 = 0;
    qint16 AnalysisLayers = 0;
    qint16 RegAutoMode = 0;
    qint16 RegAutoMode2 = 0;
    double MatrixThickness = 0;    // cm
    double MatrixLoading = 0;      // mcg/cm2
    double MatrixDiffusivity = 0;  // cm2/s
    qint16 PkRoute = 0;            // 0 transdermal, 1 i.v. bolus, 2 i.v. infusion, 3 oral
    std::array<double, 9> FitCoef{};
    double PkDose = 0;             // mcg once read from the page
    double PkInfusionTime = 0;     // h once read from the page
    double PkBioavailability = 0;  // %
    qint16 PkDoseUnit = 0;
    qint16 PkInfusionUnit = 0;
    qint16 PkCompartments = 0;
    double FickApplicationTime = 0;  // h
    double FickVehicleConc = 0;      // mcg/mL

    // --- Simulation results (time courses 0..LastTimeIndex; profiles node x time) ---
    qint16 LastTimeIndex = 0;
    // The inputs the results were computed from (RunInputValues of the case they were read
    // with); empty without results, or when their inputs are not known. Not saved.
    std::vector<double> ResultInputs;
    std::vector<double> TimePoints;
    std::vector<double> AmountA;
    std::vector<double> AmountB;
    std::vector<double> AmountC;
    std::vector<double> BloodConcA;
    std::vector<double> BloodConcB;
    std::vector<double> BloodConcC;
    Array2D<double> FormulationProfileA;
    Array2D<double> SkinProfileA;
    Array2D<double> SkinProfileB;
    Array2D<double> SkinProfileC;
    Array2D<double> ViableProfileA;
    Array2D<double> ViableProfileB;
    Array2D<double> ViableProfileC;
    std::vector<double> EffectSiteConc;
    std::vector<double> EffectValues;
    std::array<double, 4> TmaxValues{};  // 0 A, 1 B, 2 C; 3 unused
    std::array<double, 4> CmaxValues{};
    std::array<double, 4> AucTotalValues{};
    std::vector<double> CumAucA;
    std::vector<double> CumAucB;
    std::vector<double> CumAucC;
    std::array<qint16, 2> AucRange{};  // from- and to-index into TimePoints

    // --- Observed data (replicate tables row x replicate; an empty cell is -1) ---
    std::vector<double> DataError;
    qint16 RepCount = 0;
    std::vector<double> RepTime;
    Array2D<double> RepValue;
    qint16 DataCount2 = 0;
    std::vector<double> DataTime2;
    std::vector<double> DataError2;
    qint16 RepCount2 = 0;
    std::vector<double> RepTime2;
    Array2D<double> RepValue2;

    // --- Regression results (one element per regression window) ---
    qint16 RegPoints = 0;
    qint16 RegPoints2 = 0;
    qint16 RegWindowCount = 0;
    qint16 RegWindowCount2 = 0;
    qint16 RegSelected = 0;
    qint16 RegSelected2 = 0;
    qint16 RegStart = 0;
    qint16 RegStart2 = 0;
    std::vector<double> RegSlope;
    std::vector<double> RegSlope2;
    std::vector<double> RegIntercept;
    std::vector<double> RegIntercept2;
    std::vector<double> RegLagTime;
    std::vector<double> RegLagTime2;
    std::vector<double> RegRSquared;
    std::vector<double> RegRSquared2;
    qint16 CsCourseCount = 0;
    std::vector<double> CsCourseTime;

    // --- Curve-fit results ---
    double FitSS = 0;
    double FitAIC = 0;
    std::array<double, 9> PkModelParam{};  // V1..V3 [mL], K10..K31 [1/s], [8] file only
    qint16 FitErrorFlag = 0;

    // --- Display units ---
    qint16 AmountUnit = 0;
    qint16 BloodConcUnit = 0;
    qint16 DepthUnit = 0;
    qint16 SkinConcUnit = 0;

    ResultMaximaRecord ResultMaxima;

    // --- Printing state ---
    float PrintPageWidth = 0;
    float PrintPageHeight = 0;
    qint16 StartupPaperSize = 0;
    qint16 StartupOrientation = 0;
    Array2D<QString> ResultTextTable;        // column x row, row 0 the headers
    Array2D<QString> StrippedTextTable;      // column x row
    Array2D<QString> DistributionTextTable;  // row x column
    qint16 DistributionLastLine = 0;

    // --- Run and view state (not saved) ---
    qint16 StopFlag = 0;
    qint16 DistributionTransposed = 0;
    qint16 ProfileLayerChoice = 0;
    qint16 ProfileDrugChoice = 0;
    qint16 PdGraphXChoice = 0;
    qint16 PdGraphYChoice = 0;
    qint16 CopySource = 0;  // 0 text of ActiveGrid, 1 picture of ActivePicture
    qint16 OpenDialogPurpose = 0;
    qint16 PrintGraphMode = 0;

    // --- Graph settings ---
    qint16 CurrentGraph = 0;
    qint16 SkinProfileLayout = 0;
    std::array<qint16, kGraphKindCount> GraphLayoutPass{};
    std::array<GraphPageLayout, kGraphKindCount> GraphLayout{};
    GraphItems GraphTitle{};
    GraphItems GraphXLabel{};
    GraphItems GraphYLabel{};
    GraphItem LayerLabel;
    GraphItems GraphXAxis{};
    GraphItems GraphYAxis{};
    GraphItem LayerAxis;
    GraphItems GraphLegend{};
    GraphItems GraphNote{};
    GraphItem PreviewLabelFont;
    GraphItem PreviewNumberFont;
    GraphItems SeriesStyleA{};
    GraphItems SeriesStyleB{};
    GraphItems SeriesStyleC{};
    GraphItems ErrorBarStyle{};
    std::array<GraphItem, 3> SkinLineStyle{};  // 0 formulation, 1 stratum corneum, 2 viable or whole skin

    bool operator==(const ModelState&) const = default;
};

// The nine time courses of a simulation's results in the order of a results line of its file,
// then the three cumulative AUCs (const when `s` is).
template <class State> auto TimeCourses(State& s)
{
    return std::array{&s.TimePoints, &s.AmountA,        &s.BloodConcA,   &s.AmountB, &s.BloodConcB, &s.AmountC,
                      &s.BloodConcC, &s.EffectSiteConc, &s.EffectValues, &s.CumAucA, &s.CumAucB,    &s.CumAucC};
}

// The one program-wide model state, alive for the whole run; all zero or empty at start.
ModelState& Model();

// References to windows and controls. They are kept apart from ModelState so that committing
// a scratch copy of the case never drops or revives a window; each empties itself when its
// object is destroyed.
struct WindowRefs {
    std::array<QPointer<QObject>, kGraphKindCount> GraphWindow{};  // open graph window per kind
    QPointer<QObject> ActiveGrid;                                  // the grid that Cut, Copy, Paste and Clear act on
    QPointer<QObject> ActivePicture;                               // the preview whose picture Copy takes
};

// The one program-wide set of window references.
WindowRefs& Windows();
