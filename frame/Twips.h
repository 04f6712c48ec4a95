// Placing widgets by their designed geometry in twips; the one conversion is TwipsToPixels.
#pragma once

#include "ControlUtils.h"

class QWidget;

// Logical pixels to twips (the inverse of TwipsToPixels of the control utilities).
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Places a widget by left, top, width and height in twips of its parent.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
// Moves a widget to left, top in twips; its size stays.
void MoveTwips(QWidget* widget, int left, int top);

// A widget's geometry in twips of its parent.
int LeftTwips(const QWidget* widget);
int TopTwips(const QWidget* widget);
int WidthTwips(const QWidget* widget);
int HeightTwips(const QWidget* widget);
// Inner (client) width and height in twips: the widget less its frame.
int InnerWidthTwips(const QWidget* widget);
int InnerHeightTwips(const QWidget* widget);
