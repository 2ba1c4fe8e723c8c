/*
 * Turns the base key into one settings file and wraps reads and writes of it so that every failure
 * gives an empty text, 0 or false, or a dropped write. Each call builds a fresh store through
 * UserSettings.
 */
#include "core/base/Registry.h"

#include "core/base/AppContext.h"

platform::settings::SettingsStore UserSettings() {
    // The text after the last backslash names the file. A key without a backslash is used whole,
    // and an empty key or one ending in a backslash falls back to the fixed name.
    QString name = AppContext().Switches.RegistryBaseKey.section(QLatin1Char('\\'), -1, -1);
    if (name.isEmpty())
        name = QStringLiteral("Fathomlog");
    return platform::settings::SettingsStore(platform::settings::SettingsStore::userFilePath(name));
}

void KeepUserSettingsUnchanged() {
    platform::settings::SettingsStore::makeProcessReadOnly();
}

QString ReadRegString(const QString& section, const QString& name) {
    try {
        return UserSettings().value(section, name).value_or(QString());
    } catch (...) {
        return {};
    }
}

std::int32_t ReadRegInteger(const QString& section, const QString& name) {
    const QString text = ReadRegString(section, name);
    bool ok = false;
    // Base 10 only, so "0x10", a fraction or a value beyond 32 bits all read as 0.
    const std::int32_t v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

bool ReadRegBool(const QString& section, const QString& name) {
    // Case matters: "true" reads as false.
    return ReadRegString(section, name) == QLatin1String("True");
}

bool RegValueExists(const QString& section, const QString& name) {
    try {
        return UserSettings().contains(section, name);
    } catch (...) {
        return false;
    }
}

void WriteRegString(const QString& section, const QString& name, const QString& value) {
    try {
        UserSettings().setValue(section, name, value);
    } catch (...) {
    }
}
