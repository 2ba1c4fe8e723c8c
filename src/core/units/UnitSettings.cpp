/*
 * Moves the six unit choices between the stored settings and the application context. The
 * kSettings table pairs each stored value name with a member of TUnitSettings. Read and Write both
 * walk that table in its order, FromGlobals and ToGlobals copy the fields to and from
 * AppContext().Units, and ReadUnitSettings and WriteUnitSettings join the two steps.
 */
#include "core/units/UnitSettings.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/units/Units.h"

#include <array>
#include <optional>

namespace {

struct Setting {
    const char* ValueName;
    // A pointer to the member that the stored value fills, so that one loop serves all six
    // settings.
    std::uint8_t TUnitSettings::*Field;
};

// The order matters: Read stops at the first value that is not a number, and the later entries
// then keep their current values.
constexpr std::array<Setting, 6> kSettings{
    {{"rgLen_ItemIndex", &TUnitSettings::Length},
     {"rgPressure_ItemIndex", &TUnitSettings::Pressure},
     {"rgTemp_ItemIndex", &TUnitSettings::Temperature},
     {"rgVolume_ItemIndex", &TUnitSettings::Volume},
     {"rgWeight_ItemIndex", &TUnitSettings::Weight},
     {"rgCoordinate_ItemIndex", &TUnitSettings::Coordinate}}};

// The text as an index within low..high, else low; empty gives low; none when not a number.
std::optional<int> clampedIndex(const QString& text, int low, int high) {
    if (text.isEmpty())
        return low;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Example: "1" gives 1, while "2" or "-1" gives low (0); "x" gives none.
    return v >= low && v <= high ? v : low;
}

} // namespace

TUnitSettings TUnitSettings::Read(const TUnitSettings& current) {
    TUnitSettings s = current;
    for (const Setting& v : kSettings) {
        const auto index = clampedIndex(ReadRegString(SetUnitsSection, v.ValueName), 0, 1);
        // The values already read stay set; this one and all later ones keep current's.
        if (!index)
            break;
        s.*v.Field = std::uint8_t(*index);
    }
    return s;
}

void TUnitSettings::Write() const {
    for (const Setting& v : kSettings)
        WriteRegString(SetUnitsSection, v.ValueName, QString::number(this->*v.Field));
}

TUnitSettings TUnitSettings::FromGlobals() {
    const TUnitChoices& u = AppContext().Units;
    return {u.LengthUnit, u.PressureUnit, u.TemperatureUnit,
            u.VolumeUnit, u.WeightUnit,   u.CoordinateFormat};
}

void TUnitSettings::ToGlobals() const {
    TUnitChoices& u = AppContext().Units;
    u.LengthUnit = Length;
    u.PressureUnit = Pressure;
    u.TemperatureUnit = Temperature;
    u.VolumeUnit = Volume;
    u.WeightUnit = Weight;
    u.CoordinateFormat = Coordinate;
}

void ReadUnitSettings() {
    TUnitSettings::Read(TUnitSettings::FromGlobals()).ToGlobals();
}

void WriteUnitSettings() {
    TUnitSettings::FromGlobals().Write();
}
