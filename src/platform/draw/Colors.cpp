/*
 * Converts between colours packed in an int32 and QColor, resolving system-colour values against
 * the application palette.
 */
#include "platform/draw/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::draw {

namespace {

// Maps a system-colour index to a palette role. Any index not listed falls back to Window.
QPalette::ColorRole roleOf(int index) {
    switch (index) {
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::Shadow; // window frame
    case 8:
        return QPalette::Text; // window text
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Mid; // button shadow
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // dark 3-D shadow
    case 22:
        return QPalette::Midlight; // light 3-D
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ColorFromInt(std::int32_t value) {
    // With the flag set, the low byte selects a palette role. Without an application, a default
    // QPalette is used.
    if (value & kSystemColor) {
        const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
        return palette.color(roleOf(value & 0xFF));
    }
    // The low byte is red, so 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::int32_t ColorToInt(const QColor& color) {
    // This is the inverse of the RGB packing above. Alpha is dropped, and the system-colour flag
    // is never set.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace platform::draw
