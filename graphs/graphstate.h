// State of the graph routines that lives for the whole run of the program, shared by the
// previews, the series preparation and the graph windows: the geometry of the preview drawn
// last, the maxima over all open cases and the skin-profile maxima.
#pragma once

#include <QString>

#include <vector>

/// @brief The geometry of the preview drawn last, in pixels of its picture. The routines
/// that add lines to a preview draw on these axes.
struct PreviewPlotRecord {
    float Left = 0;    // x of the Y axis
    float Bottom = 0;  // y of the X axis
    // Doubles: data of 1e-300 give some 1e302 pixels per unit, data of 1e300 some 1e-298,
    // beyond what a float holds.
    double XScale = 0;       // pixels per internal X unit
    double YScale = 0;       // linear Y: pixels per internal Y unit; logarithmic Y: the step
                             // between the six Y scale values, in internal units
    double YUnitFactor = 1;  // internal Y units to display units
    float Right = 0;
    float Top = 0;
    float Width = 0;       // Right - Left
    float Height = 0;      // Bottom - Top
    double LogTop = 0;     // logarithmic Y: log10 of the Y maximum in display units
    double LogBottom = 0;  // logarithmic Y: log10 of the Y minimum in display units
};

/// @brief The largest values over all open cases (never below 0), in internal units; the two
/// MinPositive fields hold the smallest positive value of any case instead (0: none).
struct OverallMaximaRecord {
    double Time = 0;
    double PermeationTime = 0;
    double PkTime = 0;
    double DistributionDepth = 0;
    double PdTime = 0;
    double Amount = 0;
    double BloodConc = 0;
    double EffectSiteConc = 0;
    double Effect = 0;
    double DistributionConc = 0;
    double PkMinPositive = 0;
    double DistributionMinPositive = 0;
    double BloodTime = 0;  // last output time of the in vivo simulations: no other case has blood
    // Blood concentration of the drug that acts, over the cases the pharmacodynamics graph draws.
    double EffectBloodConc = 0;
    bool operator==(const OverallMaximaRecord&) const = default;
};

/// @brief Concentration maxima of the skin profile graph, kept from one series preparation
/// to the next.
struct ProfileMaximaRecord {
    double ProfileAxisMax = 0;
    double ProfileViableMax = 0;
    double ProfileFormulationMax = 0;
    bool operator==(const ProfileMaximaRecord&) const = default;
};

/// @brief See the file comment.
struct GraphRunState {
    PreviewPlotRecord PreviewPlot;
    OverallMaximaRecord OverallMaxima;
    ProfileMaximaRecord ProfileMaxima;
    std::vector<QString> CaseModelPaths;  // 1..CaseCount: model file of each open case
    std::vector<QString> CaseGraphPaths;  // 1..CaseCount: graph settings file of each case
};

/// The one program-wide graph state.
GraphRunState& GraphRun();
