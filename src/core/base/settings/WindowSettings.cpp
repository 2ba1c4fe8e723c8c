/*
 * Reads and writes single integer values in the window's own Section. After MarkFirstShown stores
 * "1", FirstShowFlag returns 1.
 */
#include "core/base/settings/WindowSettings.h"

#include "core/base/Registry.h"

std::int32_t TWindowSettings::ShowCmd() const {
    return ReadRegInteger(Section, QStringLiteral("ShowCmd"));
}

std::int32_t TWindowSettings::FirstShowFlag(const QString& name) const {
    return ReadRegInteger(Section, name);
}

void TWindowSettings::MarkFirstShown(const QString& name) const {
    WriteRegString(Section, name, QStringLiteral("1"));
}
