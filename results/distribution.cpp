/*
 * Builds the drug distribution grid. DistributionLines lists one line per depth node from the
 * model type and drug, LayerDepthsOf converts the state's thicknesses to cm, and LineDepthCm
 * places each node. DistributionModel::Rebuild gathers all of this and the unit factors once, then
 * sets the grid shape. CellText formats each cell when it is asked for, swapping row and column in
 * the transposed orientation, and reads concentrations from the state's profile arrays for the
 * chosen drug. A missing profile, node or time shows as 0.
 */
#include "distribution.h"

#include "captions.h"
#include "numberformat.h"
#include "resultformat.h"

#include <array>

namespace {

// Lines (heading included) before the first output-time column, or row when transposed.
constexpr int kLeadingColumns = 2;

// Drugs 0, 1 and 2 pick the A, B and C profiles; any other number gives null, which ProfileValue
// turns into 0.
const Array2D<double>* SkinProfile(const ModelState& s, int drug)
{
    const std::array<const Array2D<double>*, 3> profiles = {&s.SkinProfileA, &s.SkinProfileB, &s.SkinProfileC};
    return drug >= 0 && drug < 3 ? profiles[std::size_t(drug)] : nullptr;
}

const Array2D<double>* ViableProfile(const ModelState& s, int drug)
{
    const std::array<const Array2D<double>*, 3> profiles = {&s.ViableProfileA, &s.ViableProfileB, &s.ViableProfileC};
    return drug >= 0 && drug < 3 ? profiles[std::size_t(drug)] : nullptr;
}

// A stored profile value, 0 for a node or time the profile does not hold.
double ProfileValue(const Array2D<double>* profile, int node, int time)
{
    // The node indexes the first extent of the profile and the time the second; anything outside
    // them reads as 0.
    if (profile == nullptr || node < 0 || time < 0 || std::size_t(node) >= profile->Extent0()
        || std::size_t(time) >= profile->Extent1())
        return 0;
    return (*profile)(std::size_t(node), std::size_t(time));
}

// Adds mesh + 1 lines, nodes 0 to mesh; mesh 10 gives 11 lines.
void AddBlock(std::vector<DistributionLine>& lines, LayerBlock block, int mesh)
{
    for (int node = 0; node <= mesh; ++node)
        lines.push_back({block, node});
}

}  // namespace

QString LayerBlockLabel(LayerBlock block)
{
    switch (block) {
    case LayerBlock::Donor:
        return QStringLiteral("Donor");
    case LayerBlock::Matrix:
        return QStringLiteral("Matrix");
    case LayerBlock::StratumCorneum:
        return QStringLiteral("S.C.");
    case LayerBlock::ViableSkin:
        return QStringLiteral("V.S.");
    case LayerBlock::Skin:
        return QStringLiteral("Skin");
    }
    return QString();
}

std::vector<DistributionLine> DistributionLines(qint16 modelType, int drug, int mesh)
{
    std::vector<DistributionLine> lines;
    // The parity of the type gives the skin layers and half of it gives the formulation. Type 5 is
    // one layer with formulation 2, so drug 0 gets a Matrix block and then a Skin block. Type 6
    // gives one Donor line and then S.C. and V.S. Type 4, drug 0, mesh 10 gives 33 lines.
    const bool twoLayers = modelType % 2 == 0;
    const int formulation = modelType / 2;
    if (formulation == 3)
        lines.push_back({LayerBlock::Donor, mesh});
    else if ((formulation == 1 || formulation == 2) && drug == 0)
        AddBlock(lines, LayerBlock::Matrix, mesh);
    if (twoLayers) {
        AddBlock(lines, LayerBlock::StratumCorneum, mesh);
        AddBlock(lines, LayerBlock::ViableSkin, mesh);
    } else {
        AddBlock(lines, LayerBlock::Skin, mesh);
    }
    return lines;
}

LayerDepths LayerDepthsOf(const ModelState& s)
{
    LayerDepths d;
    // Each thickness is converted from its own unit to cm.
    d.Matrix = LengthInCm(s.FormulationParams.Thickness, s.FormulationParams.ThicknessUnit);
    d.StratumCorneum = LengthInCm(s.SkinParams.Thickness1, s.SkinParams.Thickness1Unit);
    // The one-layer skin ends at its own thickness in every condition and clearance: its blood
    // uptake and the subcutaneous tissue lie within or below it and place no node. In vitro the
    // two-layer skin ends at the whole skin's thickness over the receptor, whatever clearance
    // the case keeps for in vivo.
    if (s.ModelChoice.SkinLayers == 1)
        d.Skin = d.StratumCorneum;
    else if (s.SkinParams.Clearance == 1 && s.SkinParams.Condition == 0)
        d.Skin = LengthInCm(s.SkinParams.SubcutDepth, s.SkinParams.SubcutDepthUnit);
    else
        d.Skin = LengthInCm(s.SkinParams.DermalDepth, s.SkinParams.DermalDepthUnit);
    d.Mesh = s.MeshCount;
    return d;
}

std::optional<double> LineDepthCm(const LayerDepths& d, const DistributionLine& line)
{
    if (d.Mesh <= 0)
        return std::nullopt;
    // Mesh 0 or less gives no depth, which also avoids a division by zero. Node 5 of mesh 10 gives
    // fraction 0.5; a viable skin line with h 0.002 and H 0.1 then lies at 0.002 + 0.098 * 0.5 =
    // 0.051 cm.
    const double fraction = double(line.Node) / d.Mesh;
    switch (line.Block) {
    case LayerBlock::Donor:
        return std::nullopt;
    case LayerBlock::Matrix:
        return d.Matrix * fraction;
    case LayerBlock::StratumCorneum:
        return d.StratumCorneum * fraction;
    case LayerBlock::ViableSkin:
        // Node 0 of the viable skin lies at h, the same depth as the stratum corneum's last node.
        return d.StratumCorneum + (d.Skin - d.StratumCorneum) * fraction;
    case LayerBlock::Skin:
        return d.Skin * fraction;
    }
    return std::nullopt;
}

DistributionModel::DistributionModel(const ModelState& state, QObject* parent) : GridModel(parent), m_state(state) {}

void DistributionModel::Rebuild(int drug, qint16 transposed)
{
    beginResetModel();
    m_drug = drug;
    m_transposed = transposed == 1;
    m_last = m_state.LastTimeIndex;
    m_depths = LayerDepthsOf(m_state);
    m_lines = DistributionLines(m_state.ModelChoice.ModelType, drug, m_depths.Mesh);
    m_concFactor = SkinConcFactor(m_state.SkinConcUnit);
    m_depthUnit = m_state.DepthUnit;
    m_depthFactor = DepthFactor(m_depthUnit);
    // One more line for the heading, and output times 0..m_last after the two leading columns.
    // With 33 lines and m_last 24, the normal grid is 34 rows by 27 columns with the label column
    // fixed; the transposed grid is 27 by 34 with the label row fixed.
    const int lines = int(m_lines.size()) + 1;
    const int times = m_last + 1 + kLeadingColumns;
    if (m_transposed)
        SetShape(times, lines, 1, 0);
    else
        SetShape(lines, times, 0, 1);
    endResetModel();
}

// The heading line takes index 0, so this equals the number of node lines; 33 in the example
// above.
int DistributionModel::LastLine() const { return (m_transposed ? GridCols() : GridRows()) - 1; }

QString DistributionModel::CellText(int row, int col) const
{
    if (!m_transposed)
        return NormalCell(row, col);
    // Transposed, column 0 holds the time axis: row 0 is the label heading, row 1 the depth
    // caption, and rows from 2 on the output times.
    if (col == 0) {
        if (row == 0)
            return QStringLiteral("Layer");
        if (row == 1)
            return QStringLiteral("Time [h]/x ") + LengthUnitName[m_depthUnit];
        // A time index past the stored time points leaves the cell empty.
        const std::size_t time = std::size_t(row - kLeadingColumns);
        return time < m_state.TimePoints.size() ? FormatFixed2(m_state.TimePoints[time]) : QString();
    }
    // Every other transposed cell is the normal cell with row and column swapped.
    return NormalCell(col, row);
}

QString DistributionModel::NormalCell(int line, int col) const
{
    if (line == 0) {
        if (col == 0)
            return QStringLiteral("Layer");
        if (col == 1)
            return QStringLiteral("x ") + LengthUnitName[m_depthUnit] + QStringLiteral("/Time [h]");
        const std::size_t time = std::size_t(col - kLeadingColumns);
        return time < m_state.TimePoints.size() ? FormatFixed2(m_state.TimePoints[time]) : QString();
    }
    const DistributionLine& entry = m_lines[std::size_t(line - 1)];
    if (col == 0)
        return LayerBlockLabel(entry.Block);
    if (col == 1) {
        const std::optional<double> depth = LineDepthCm(m_depths, entry);
        if (!depth)
            return QString();
        // Depth unit 2 is written with two decimals and the others with five.
        return FormatResult(*depth * m_depthFactor, m_depthUnit == 2 ? kFmtFixed2 : kFmtFixed5);
    }
    // Column 2 holds output time 0.
    return Concentration(entry, col - kLeadingColumns);
}

QString DistributionModel::Concentration(const DistributionLine& line, int time) const
{
    double value = 0;
    switch (line.Block) {
    case LayerBlock::Donor:
    case LayerBlock::Matrix:
        // The formulation holds drug A only.
        if (m_drug == 0)
            value = ProfileValue(&m_state.FormulationProfileA, line.Node, time);
        break;
    case LayerBlock::StratumCorneum:
    case LayerBlock::Skin:
        // The stratum corneum and the one-layer skin share the skin profile. The viable skin reads
        // its own profile, with its nodes counted again from 0.
        value = ProfileValue(SkinProfile(m_state, m_drug), line.Node, time);
        break;
    case LayerBlock::ViableSkin:
        value = ProfileValue(ViableProfile(m_state, m_drug), line.Node, time);
        break;
    }
    // The stored value is scaled to SkinConcUnit only when the cell is drawn.
    return FormatExponent(value * m_concFactor);
}

bool DistributionModel::IsHeadingColoured(int row, int col) const
{
    // The axis caption cell: depth over time, or time over depth.
    return m_transposed ? (row == 1 && col == 0) : (row == 0 && col == 1);
}
