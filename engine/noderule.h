// Where a depth lies on the engine's mesh: the node rule that places the peak of enzyme activity
// and the blood uptake, and the one tolerance within which two depths are one depth. Standard
// C++ only, header only: the parameter pages include it too, so that a depth they take is one the
// engine runs and the nodes they tell of are the engine's, without linking the engine.
#pragma once

#include <algorithm>
#include <cmath>

namespace pmsd {

/// The part of a count of node spacings within which it is the whole count nearest to it (of one
/// spacing below one spacing): a depth entered as a multiple of the spacing (0.7·L, or a bound
/// typed in another unit, 0.35 mm against 0.035 cm) is that multiple, not moved a node by the
/// rounding of the unit's conversion or of the division. At a layer's bottom the count is the
/// layer's own, so this is the part of the layer's thickness on every mesh.
inline constexpr double kSameDepthPart = 1e-9;

/// `spacings` as the node rule counts them: the whole number within kSameDepthPart of it
/// (relative, at least one), else itself. Not finite stays so.
inline double snappedSpacings(double spacings)
{
    const double whole = std::round(spacings);
    if (std::fabs(spacings - whole) <= kSameDepthPart * std::max(1.0, std::fabs(whole)))
        return whole;
    return spacings;
}

/// Node spacings from `top` down to `depth` in a layer from `top` to `bottom` cm cut into `n`,
/// snapped (snappedSpacings); not finite when the layer has no thickness.
inline double spacingsBelow(double top, double bottom, double depth, int n)
{
    return snappedSpacings(n * (depth - top) / (bottom - top));
}

/// The node at `depth` cm on a mesh of `n` intervals per layer: a depth on a node takes that node
/// and one between two nodes the shallower of them. One layer (`oneLayer`, from the surface to
/// `l`): node i lies (i − 1)·l/n below the surface; node 1, the surface that the formulation
/// holds, gives way to node 2 and node n + 1, the sink, to node n. Two layers (the viable skin
/// from `l` to `h`): node i lies (n + 1 − i)·(h − l)/n below the stratum corneum, numbered from the
/// bottom; node n + 1, the interface, gives way to node n and node 1, the bottom, to node 2, but a
/// depth a whole spacing or more below the bottom takes node 1. A depth of no value takes the
/// surface's or the bottom's stand-in.
inline int nodeAtDepthOnMesh(bool oneLayer, double l, double h, double depth, int n)
{
    if (oneLayer) {
        double spacings = spacingsBelow(0.0, l, depth, n);
        if (std::isnan(spacings))
            spacings = 0.0;
        return static_cast<int>(std::clamp(std::trunc(spacings) + 1.0, 2.0, static_cast<double>(n)));
    }
    double k = n + 1 - std::trunc(spacingsBelow(l, h, depth, n));
    if (!std::isfinite(k))
        k = 1.0;
    if (k <= 1.0)
        k += 1.0;
    if (k == n + 1)
        k = n;
    return static_cast<int>(std::clamp(k, 1.0, static_cast<double>(n)));
}

/// True when `depth` cm lies below `bottom`, the bottom of a layer whose top lies at `top` cm,
/// by more than kSameDepthPart of the layer's thickness: the node rule takes a depth within that
/// part for the bottom itself, whatever its mesh. A layer of no thickness has no part to allow,
/// and a depth of no value lies below.
inline bool liesBelowBottom(double top, double bottom, double depth)
{
    if (!(bottom > top))
        return !(depth <= bottom);
    return !(spacingsBelow(top, bottom, depth, 1) <= 1.0);
}

/// True when `depth` cm lies above the bottom of that layer by more than kSameDepthPart of its
/// thickness: a depth within that part is the bottom itself.
inline bool liesAboveBottom(double top, double bottom, double depth)
{
    if (!(bottom > top))
        return depth < bottom;
    return spacingsBelow(top, bottom, depth, 1) < 1.0;
}

}  // namespace pmsd
