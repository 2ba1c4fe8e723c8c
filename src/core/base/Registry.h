#pragma once
// The program's settings helpers. All settings lie below RegistryBaseKey in the user's settings
// file; a section ("\Main", "\UserName", ...) is appended to it, the empty section is the base key.
// Values are texts: numbers in decimal, flags "True" or "False".
//
// None of these throws: failures read as empty, 0 or false and writes fail silently.
// Thread: any thread.

#include "platform/settings/SettingsStore.h"

#include <QString>
#include <cstdint>

// The settings file that stands for RegistryBaseKey: the key's last part names the file
// ("Software\Fathomlog" -> $XDG_CONFIG_HOME/Fathomlog/Fathomlog.ini).
platform::settings::SettingsStore UserSettings();

// For the command-line tools: they read the settings they need (the database password, the
// stored printer) but write none, and create no settings file.
void KeepUserSettingsUnchanged();

// The value's text; empty when missing or on any error.
QString ReadRegString(const QString& section, const QString& name);
// The value as a decimal 32-bit integer; 0 when empty, not a number or on any error.
std::int32_t ReadRegInteger(const QString& section, const QString& name);
// True only when the value's text is exactly "True".
bool ReadRegBool(const QString& section, const QString& name);
// True when the section holds the value.
bool RegValueExists(const QString& section, const QString& name);
void WriteRegString(const QString& section, const QString& name, const QString& value);
