// The drug distribution profile in skin of the graph window (graph kind 2): a pseudo-three-
// dimensional picture with time along one slanted floor axis, depth through the layers shown
// along the other and concentration upwards. Every output time draws a depth profile, every
// depth node a line over time. Only the case shown is drawn.
#pragma once

#include "canvas.h"

#include <array>

struct ModelState;

/// @brief One layer of the skin profile graph: the working profile it draws, its caption
/// (index into LayerLabel.Text) and its line style (index into SkinLineStyle).
struct SkinGraphLayer {
    int Profile = 0;  // 0 formulation, 1 first skin layer, 2 viable skin
    int Caption = 0;
    int Style = 0;
};

/// @brief The layers of a skin profile layout code, from the depth-0 edge outward.
struct SkinGraphLayers {
    int Count = 0;
    std::array<SkinGraphLayer, 3> Layers{};
};

/// The layers that layout code `code` (0..11) shows; none for any other code.
SkinGraphLayers SkinGraphLayersOf(int code);

/// Clears the canvas (pixels) and draws graph kind 2 of the case in `state`: the floor, the
/// back walls with one grid line per concentration division, the time and concentration axes
/// with their numbers and captions, the layer captions, and the depth profiles and lines over
/// time of the layers of SkinProfileLayout for drug ProfileDrugChoice. A segment that leaves
/// the time or concentration range is cut where it crosses it. Steps whose scale is empty (an
/// axis maximum equal to its minimum, no divisions, no layer) draw nothing; the rest of the
/// graph is still drawn.
void DrawSkinProfileGraph(Canvas& canvas, const ModelState& state);
