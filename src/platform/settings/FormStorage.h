#pragma once
// A window's stored settings: one section per window holding its placement ("Left", "Top",
// "Width", "Height", "ShowCmd") and named component properties "Component_Property"
// ("CheckBoxSplash_Checked"). Values are texts like every setting; flags are "True"/"False".
// Thread: UI thread (the store itself is thread-safe). Nothing throws.

#include "platform/settings/SettingsStore.h"

#include <QString>
#include <optional>

namespace platform::settings {

// ShowCmd as stored: 1 normal, 2 minimised, 3 maximised.
enum class ShowCmd { Normal = 1, Minimized = 2, Maximized = 3 };

struct FormPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ShowCmd showCmd = ShowCmd::Normal;
};

class FormStorage {
public:
    FormStorage(SettingsStore store, QString section);

    const QString& section() const { return m_section; }

    static QString valueName(const QString& component, const QString& property) {
        return component + QLatin1Char('_') + property;
    }

    QString readString(const QString& component, const QString& property,
                       const QString& fallback = {}) const;
    // Decimal text; fallback when missing or not a number.
    int readInteger(const QString& component, const QString& property, int fallback = 0) const;
    // "True"/"False"; fallback when missing or any other text.
    bool readBool(const QString& component, const QString& property, bool fallback) const;
    bool contains(const QString& component, const QString& property) const;

    void writeString(const QString& component, const QString& property, const QString& value);
    void writeInteger(const QString& component, const QString& property, int value);
    void writeBool(const QString& component, const QString& property, bool value);

    // The stored placement; nullopt when none is stored or a stored number is not valid
    // (sizes must be positive).
    std::optional<FormPlacement> readPlacement() const;
    void writePlacement(const FormPlacement& placement);
    // The stored ShowCmd value when it is 1, 2 or 3.
    std::optional<ShowCmd> readShowCmd() const;

private:
    std::optional<int> number(const QString& name) const;

    SettingsStore m_store;
    QString m_section;
};

} // namespace platform::settings
