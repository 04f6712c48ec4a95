// Whether a framed picture box shows its whole frame on screen: the sides whose frame line
// cannot be seen where the box stands in its window as grabbed. The window is looked at in its
// own device pixels, so at a fractional screen scale (1.5) a box whose edges fall between two
// device pixels is looked at as the user sees it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <string>

inline std::string SidesWithoutFrame(QWidget* box)
{
    QWidget* window = box->window();
    const QImage shot = window->grab().toImage();
    if (shot.isNull())
        return "no picture";
    const double ratio = shot.devicePixelRatio();
    const QRectF logical(box->mapTo(window, QPoint(0, 0)), box->size());
    const int left = int(std::floor(logical.left() * ratio));
    const int top = int(std::floor(logical.top() * ratio));
    const int right = int(std::ceil(logical.right() * ratio)) - 1;
    const int bottom = int(std::ceil(logical.bottom() * ratio)) - 1;
    // A frame line one logical pixel wide lies within this many device pixels of the edge.
    const int reach = int(std::ceil(ratio)) + 1;
    // A quarter in from the corners: away from the sample lines drawn across the middle.
    const int atX = left + (right - left) / 4;
    const int atY = top + (bottom - top) / 4;
    // The frame is drawn in greys darker than the white drawing inside it.
    const auto framed = [&](int x, int y) { return shot.valid(x, y) && qGray(shot.pixel(x, y)) < 235; };
    const auto anyAlong = [&](int first, int step, auto at) {
        for (int i = 0, p = first; i < reach; ++i, p += step)
            if (at(p))
                return true;
        return false;
    };
    QStringList missing;
    if (!anyAlong(left, 1, [&](int x) { return framed(x, atY); }))
        missing << QStringLiteral("left");
    if (!anyAlong(right, -1, [&](int x) { return framed(x, atY); }))
        missing << QStringLiteral("right");
    if (!anyAlong(top, 1, [&](int y) { return framed(atX, y); }))
        missing << QStringLiteral("top");
    if (!anyAlong(bottom, -1, [&](int y) { return framed(atX, y); }))
        missing << QStringLiteral("bottom");
    return missing.join(QLatin1Char(' ')).toStdString();
}
