// The skin distribution preview: the simulated concentration of one drug in the formulation
// and the skin layers as a wire-frame surface over depth and time, in an oblique view, and
// the layout codes that say which layers the skin distribution graphs show.
#pragma once

#include "canvas.h"

#include <QString>
#include <QtGlobal>

#include <array>

struct ModelState;

/// Working profiles of a skin drawing: formulation, first skin layer, viable skin.
enum class SkinProfile { Formulation, FirstSkin, Viable };

/// @brief One layer that a layout shows.
struct SkinProfileLayer {
    SkinProfile Profile = SkinProfile::FirstSkin;
    QString Caption;  // "TTS", "S.C.", "V.S." or "Skin"
    qint32 Color = 0;
};

/// @brief Skin profile layout code 0..11: the layers shown from the surface inwards.
struct SkinProfileLayout {
    int Code = 0;
    int LayerCount = 0;
    std::array<SkinProfileLayer, 3> Layers;
};

/// The layout of code `code` (SkinProfileLayout); a code outside 0..11 is layout 0.
SkinProfileLayout SkinProfileLayoutOfCode(int code);
/// The layout of model type `modelType` and layer choice `layerChoice` (see
/// SkinProfileLayoutCode).
SkinProfileLayout SkinProfileLayoutOf(int modelType, int layerChoice);

/// The concentration that tops the scale of layout `code`, from the maxima of the
/// formulation, the first skin layer and the viable skin. Layout 4 leaves the viable skin out.
double SkinProfileScaleMax(int code, double formulationMax, double skinMax, double viableMax);

/// Draws the preview of the case's ProfileDrugChoice in the layers of its SkinProfileLayout
/// (see WorkOutGraphValues) on the cleared canvas (pixels). Of output times less than half a
/// pixel apart only every few are drawn, always the first and the last.
void DrawSkinProfilePreview(Canvas& canvas, const ModelState& state);
