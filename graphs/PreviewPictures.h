// The preview graphs on the main window's pictures picG(0) to picG(6). Each routine draws at
// the picture's current size and leaves the drawing in the picture, which shows it until the
// next drawing. The geometry of the preview drawn last is kept in GraphRun().PreviewPlot, so
// the data pages can add lines to it.
#pragma once

#include "preview.h"

#include <optional>

class QWidget;

/// Result page "Permeation Amount" (picG(0)): drugs A, B and C of the simulation.
void DrawAmountPreview();
/// Result page "Blood Concentration" (picG(1)).
void DrawBloodConcPreview();
/// Result page "Skin Distribution (Graph)": draws on `picture` (picG(2)).
void DrawSkinProfilePreview(QWidget* picture);
/// Result page "Pharmacodynamics (Graph)" (picG(3)) by the X and Y choices of the page; a
/// combination without a graph leaves the picture as it was.
void DrawEffectPreview();

/// One item of a data page, by code (see AnalysisPreviewPicture in preview.h):
///   10 in vitro data set 1 on picG(4); 11 its regression line of list row `arg`;
///   12 data set 2 (stripped skin) on picG(5); 13 its regression line of list row `arg`;
///   15 the fitted matrix-release curve; 20 pharmacokinetic data, 21 the fitted compartment
///   curve; 30 skin distribution data, 31 the fitted profile; 40 pharmacodynamic data.
/// `arg` is the "Log Plot" flag (0 or 1) for codes 20, 21, 30 and 31; `ymax` the Y maximum
/// of codes 20 and 30 and `ymin` the logarithmic floor of code 20, both in internal units.
/// Draw 11, 13, 15, 21 and 31 right after 10, 12, 10, 20 and 30: they add to that preview.
/// Any other code leaves the pictures as they were.
void DrawAnalysisPreview(int code, int arg = 0, double ymax = 0, double ymin = 0);

/// A whole preview of graph code `code` on `picture` (the deconvolution table draws code 60
/// on picG(6)). Returns the geometry drawn, or nothing for an unknown code or a widget that
/// is not a picture box. GraphRun().PreviewPlot is not changed.
std::optional<PreviewPlotRecord> DrawPreviewOnPicture(QWidget* picture, int code, const PreviewPoints& points,
                                                      double xmax, double ymax, bool logY = false, double ymin = 0);
