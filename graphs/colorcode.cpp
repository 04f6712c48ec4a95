#include "colorcode.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The palette that system colours come from: the application's when there is one.
QPalette SchemePalette()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::palette()
                                                                                   : QPalette();
}

// Palette role of system colour index `index` (the low byte of 0x800000nn).
bool SystemColorRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role)
{
    struct Entry {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    static constexpr Entry kEntries[] = {
        {0x00, QPalette::Active, QPalette::Button},             // scroll bars
        {0x01, QPalette::Active, QPalette::Dark},               // desktop
        {0x02, QPalette::Active, QPalette::Highlight},          // active title bar
        {0x03, QPalette::Inactive, QPalette::Highlight},        // inactive title bar
        {0x04, QPalette::Active, QPalette::Button},             // menu bar
        {0x05, QPalette::Active, QPalette::Base},               // window background
        {0x06, QPalette::Active, QPalette::Shadow},             // window frame
        {0x07, QPalette::Active, QPalette::ButtonText},         // menu text
        {0x08, QPalette::Active, QPalette::Text},               // window text
        {0x09, QPalette::Active, QPalette::HighlightedText},    // title bar text
        {0x0A, QPalette::Active, QPalette::Mid},                // active border
        {0x0B, QPalette::Inactive, QPalette::Mid},              // inactive border
        {0x0C, QPalette::Active, QPalette::Dark},               // application workspace
        {0x0D, QPalette::Active, QPalette::Highlight},          // highlight
        {0x0E, QPalette::Active, QPalette::HighlightedText},    // highlighted text
        {0x0F, QPalette::Active, QPalette::Button},             // button face
        {0x10, QPalette::Active, QPalette::Dark},               // button shadow
        {0x11, QPalette::Disabled, QPalette::Text},             // grey text
        {0x12, QPalette::Active, QPalette::ButtonText},         // button text
        {0x13, QPalette::Inactive, QPalette::HighlightedText},  // inactive title bar text
        {0x14, QPalette::Active, QPalette::Light},              // button highlight
        {0x15, QPalette::Active, QPalette::Shadow},             // dark shadow
        {0x16, QPalette::Active, QPalette::Midlight},           // light
        {0x17, QPalette::Active, QPalette::ToolTipText},        // tip text
        {0x18, QPalette::Active, QPalette::ToolTipBase},        // tip background
    };
    for (const Entry& e : kEntries) {
        if (e.index == index) {
            group = e.group;
            role = e.role;
            return true;
        }
    }
    return false;
}

}  // namespace

QColor ColorFromCode(qint32 code)
{
    const quint32 value = quint32(code);
    if ((value & 0xFF000000u) == 0x80000000u) {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        if ((value & 0x00FFFF00u) != 0 || !SystemColorRole(int(value & 0xFFu), group, role))
            return QColor(Qt::black);
        return SchemePalette().color(group, role);
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}
