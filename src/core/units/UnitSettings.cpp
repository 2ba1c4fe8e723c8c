#include "core/units/UnitSettings.h"

#include "core/base/Registry.h"
#include "core/units/Units.h"

#include <array>
#include <optional>

namespace {

const QString Section = QStringLiteral("\\SetUnits");

struct Setting {
    const char* ValueName;
    std::uint8_t TUnitChoices::*Choice;
};

std::array<Setting, 6> settings() {
    using U = TUnitChoices;
    return {{{"rgLen_ItemIndex", &U::LengthUnit},
             {"rgPressure_ItemIndex", &U::PressureUnit},
             {"rgTemp_ItemIndex", &U::TemperatureUnit},
             {"rgVolume_ItemIndex", &U::VolumeUnit},
             {"rgWeight_ItemIndex", &U::WeightUnit},
             {"rgCoordinate_ItemIndex", &U::CoordinateFormat}}};
}

// The text as an index within low..high, else low; empty gives low; none when not a number.
std::optional<int> clampedIndex(const QString& text, int low, int high) {
    if (text.isEmpty())
        return low;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v >= low && v <= high ? v : low;
}

} // namespace

void ReadUnitSettings() {
    for (const Setting& s : settings()) {
        const auto index = clampedIndex(ReadRegString(Section, s.ValueName), 0, 1);
        if (!index)
            return;
        AppContext().Units.*s.Choice = std::uint8_t(*index);
    }
}

void WriteUnitSettings() {
    for (const Setting& s : settings())
        WriteRegString(Section, s.ValueName, QString::number(AppContext().Units.*s.Choice));
}
