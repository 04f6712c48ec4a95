// The drug distribution table: the concentration of one drug at every depth node of every
// layer of the formulation and the skin, at every output time, with the node depths. A line
// is one node of one layer (a row, or a column when the table is transposed).
#pragma once

#include "gridmodel.h"

#include <QString>

#include <optional>
#include <vector>

/// @brief The layer blocks of the table; Donor is the vehicle's one line.
enum class LayerBlock { Donor, Matrix, StratumCorneum, ViableSkin, Skin };

/// @brief One line of the table: a node of a layer block.
struct DistributionLine {
    LayerBlock Block;
    int Node;  // 0..M; the Donor line's node is M
};

// The label of a block's lines: "Donor", "Matrix", "S.C.", "V.S." or "Skin".
QString LayerBlockLabel(LayerBlock block);

// The lines of the table for model type `modelType` (0..7), drug `drug` (0 A, 1 B, 2 C) and
// `mesh` divisions per layer, heading line excluded, in table order.
std::vector<DistributionLine> DistributionLines(qint16 modelType, int drug, int mesh);

/// @brief The thicknesses that place the nodes, in cm, and the divisions per layer.
struct LayerDepths {
    double Matrix = 0;          // L, the matrix thickness
    double StratumCorneum = 0;  // h, the stratum corneum thickness (2-layer), the skin's (1-layer)
    double Skin = 0;            // H, the skin depth
    int Mesh = 0;               // M
};

// The thicknesses of `state` converted from their own units, as the engine places its nodes.
// H is, for the 2-layer skin, the distance to the subcutaneous tissue with subcutaneous
// clearance in vivo, else the distance to the dermal microcirculation or, in vitro, the
// thickness of the whole skin; for the 1-layer skin it is the skin thickness L in every
// condition and clearance.
LayerDepths LayerDepthsOf(const ModelState& state);

// Depth of a line's node in cm from the surface of its layer (the matrix's or the skin's), the
// viable skin continuing from the stratum corneum: L i/M, h i/M, h + (H - h) i/M, H i/M; none
// for the Donor line.
std::optional<double> LineDepthCm(const LayerDepths& depths, const DistributionLine& line);

/// @brief The distribution grid of one drug. Normal orientation: one line per row, heading
/// column of layer labels, columns depth and output times 0..N. Transposed: one line per
/// column, heading row of layer labels, rows depth and output times. Cells read the state's
/// profiles when they are drawn, in the units DepthUnit and SkinConcUnit.
class DistributionModel : public GridModel {
    Q_OBJECT
public:
    explicit DistributionModel(const ModelState& state = Model(), QObject* parent = nullptr);
    // Rebuilds the table of `drug` in orientation `transposed` (0 or 1) from the state.
    void Rebuild(int drug, qint16 transposed);
    int Drug() const { return m_drug; }
    bool Transposed() const { return m_transposed; }
    // Index of the last depth-node line: GridRows() - 1, or GridCols() - 1 when transposed.
    int LastLine() const;

protected:
    QString CellText(int row, int col) const override;
    bool IsHeadingColoured(int row, int col) const override;
    // The layer labels tell apart the lines at one depth (the stratum corneum's last node and
    // the viable skin's first).
    bool HeadingsTravelWithCopies() const override { return true; }

private:
    // Cell of the normal orientation: line `line` (0 the heading), column `col`.
    QString NormalCell(int line, int col) const;
    QString Concentration(const DistributionLine& line, int time) const;

    const ModelState& m_state;
    std::vector<DistributionLine> m_lines;
    int m_drug = 0;
    bool m_transposed = false;
    int m_last = -1;  // last output time
    LayerDepths m_depths;
    double m_concFactor = 1;
    double m_depthFactor = 1;
    qint16 m_depthUnit = 0;
};
