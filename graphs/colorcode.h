// Colour values as the graph records store them: 0xBBGGRR (red in the low byte), or a system
// colour 0x800000nn that names an element of the desktop's colour scheme.
#pragma once

#include <QColor>
#include <QtGlobal>

/// The button-shadow system colour: grid lines and error bars of the previews.
inline constexpr qint32 kButtonShadowColor = qint32(0x80000010u);

/// The colour of a stored colour value. A system colour takes its colour from the
/// application palette (a default palette when no application runs); an unknown system
/// colour gives black. Only the low 24 bits of an ordinary colour count.
QColor ColorFromCode(qint32 code);
