// Stored colour values to colours: blue, green, red bytes and the system colours.
#include "colorcode.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(ColorFromCode, ReadsBlueGreenRedBytes)
{
    struct Row {
        qint32 code;
        QColor color;
    };
    const Row rows[] = {
        {0x0000FF, QColor(255, 0, 0)},   {0xFF0000, QColor(0, 0, 255)},     {0x008000, QColor(0, 128, 0)},
        {0xFF00FF, QColor(255, 0, 255)}, {0xFFFFFF, QColor(255, 255, 255)}, {0x123456, QColor(0x56, 0x34, 0x12)},
        {0x0000000, QColor(0, 0, 0)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ColorFromCode(r.code), r.color) << std::hex << r.code;
}

TEST(ColorFromCode, SystemColoursComeFromThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(ColorFromCode(kButtonShadowColor), palette.color(QPalette::Active, QPalette::Dark));
    EXPECT_EQ(ColorFromCode(qint32(0x8000000Fu)), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ColorFromCode(qint32(0x80000008u)), palette.color(QPalette::Active, QPalette::Text));
    // The button shadow is a grey between black and white, as the error bars need.
    const QColor shadow = ColorFromCode(kButtonShadowColor);
    EXPECT_GT(shadow.lightness(), 0);
    EXPECT_LT(shadow.lightness(), 255);
    // An index outside the scheme is black, never a stray palette colour.
    EXPECT_EQ(ColorFromCode(qint32(0x800000FFu)), QColor(Qt::black));
    EXPECT_EQ(ColorFromCode(qint32(0x80010010u)), QColor(Qt::black));
}

}  // namespace
