/*
 * Reads and writes a form's settings as text in one section of a SettingsStore, under value names
 * built by valueName from a component and a property. Integers are stored as decimal text and
 * booleans as "True" or "False". The window placement uses the fixed names Left, Top, Width,
 * Height and ShowCmd. Every read falls back to the caller's default, or gives no value, when the
 * text is missing or does not parse, so stored values that cannot be read are ignored rather than
 * reported.
 */
#include "platform/settings/FormStorage.h"

namespace platform::settings {

FormStorage::FormStorage(SettingsStore store, QString section)
    : m_store(std::move(store)), m_section(std::move(section)) {}

QString FormStorage::readString(const QString& component, const QString& property,
                                const QString& fallback) const {
    return m_store.value(m_section, valueName(component, property)).value_or(fallback);
}

// Missing text, or text that is not a whole base-10 integer, gives no value: "12px" or "" gives
// none.
std::optional<int> FormStorage::number(const QString& name) const {
    const auto text = m_store.value(m_section, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int v = text->toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

int FormStorage::readInteger(const QString& component, const QString& property,
                             int fallback) const {
    return number(valueName(component, property)).value_or(fallback);
}

// Only the exact, case-sensitive words count. "true", "1" or a missing value give the fallback.
bool FormStorage::readBool(const QString& component, const QString& property, bool fallback) const {
    const QString text = readString(component, property);
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return fallback;
}

bool FormStorage::contains(const QString& component, const QString& property) const {
    return m_store.contains(m_section, valueName(component, property));
}

void FormStorage::writeString(const QString& component, const QString& property,
                              const QString& value) {
    m_store.setValue(m_section, valueName(component, property), value);
}

void FormStorage::writeInteger(const QString& component, const QString& property, int value) {
    writeString(component, property, QString::number(value));
}

void FormStorage::writeBool(const QString& component, const QString& property, bool value) {
    writeString(component, property, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// Only 1 to 3 are accepted; anything else, such as 0 or 4, gives no value.
std::optional<ShowCmd> FormStorage::readShowCmd() const {
    const auto v = number(QStringLiteral("ShowCmd"));
    if (!v || *v < 1 || *v > 3)
        return std::nullopt;
    return static_cast<ShowCmd>(*v);
}

std::optional<FormPlacement> FormStorage::readPlacement() const {
    const auto left = number(QStringLiteral("Left"));
    const auto top = number(QStringLiteral("Top"));
    const auto width = number(QStringLiteral("Width"));
    const auto height = number(QStringLiteral("Height"));
    // All four numbers must parse, and the size must be positive. A missing or invalid ShowCmd
    // then falls back to Normal.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return FormPlacement{*left, *top, *width, *height, readShowCmd().value_or(ShowCmd::Normal)};
}

void FormStorage::writePlacement(const FormPlacement& p) {
    // The five values are written while one Batch on the store is alive.
    const SettingsStore::Batch batch(m_store);
    m_store.setValue(m_section, QStringLiteral("Left"), QString::number(p.left));
    m_store.setValue(m_section, QStringLiteral("Top"), QString::number(p.top));
    m_store.setValue(m_section, QStringLiteral("Width"), QString::number(p.width));
    m_store.setValue(m_section, QStringLiteral("Height"), QString::number(p.height));
    m_store.setValue(m_section, QStringLiteral("ShowCmd"),
                     QString::number(static_cast<int>(p.showCmd)));
}

} // namespace platform::settings
