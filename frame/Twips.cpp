/*
 * Converts widget geometry between twips and pixels: placing and moving widgets by twips, and
 * reading their position, size and frame-less inner size back in twips.
 */
#include "Twips.h"

#include <QFrame>
#include <QWidget>
#include <algorithm>

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    // A negative size cannot be shown; such a step of the layout is skipped.
    if (widget == nullptr || width < 0 || height < 0)
        return;
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void MoveTwips(QWidget* widget, int left, int top)
{
    if (widget != nullptr)
        widget->move(TwipsToPixels(left), TwipsToPixels(top));
}

// The results are always whole multiples of kTwipsPerPixel, so a value placed in twips may not
// read back unchanged.
int LeftTwips(const QWidget* widget) { return PixelsToTwips(widget->x()); }
int TopTwips(const QWidget* widget) { return PixelsToTwips(widget->y()); }
int WidthTwips(const QWidget* widget) { return PixelsToTwips(widget->width()); }
int HeightTwips(const QWidget* widget) { return PixelsToTwips(widget->height()); }

int InnerWidthTwips(const QWidget* widget)
{
    // A QFrame's contents rect leaves out its frame; the max with zero keeps a frame wider than
    // the widget from giving a negative size.
    if (auto frame = qobject_cast<const QFrame*>(widget))
        return PixelsToTwips(std::max(0, frame->contentsRect().width()));
    return WidthTwips(widget);
}

int InnerHeightTwips(const QWidget* widget)
{
    if (auto frame = qobject_cast<const QFrame*>(widget))
        return PixelsToTwips(std::max(0, frame->contentsRect().height()));
    return HeightTwips(widget);
}
