#pragma once
// Pins the separators the examples assume ("." and ":", month-first dates) and metric units;
// restores both afterwards.

#include "core/base/LocaleFormats.h"
#include "core/units/Units.h"

#include <gtest/gtest.h>

#include <optional>

class UnitsTest : public ::testing::Test {
protected:
    static LocaleFormats pinnedLocale() {
        LocaleFormats f;
        f.DecimalSeparator = '.';
        f.ThousandSeparator = ',';
        f.TimeSeparator = ':';
        f.DateSeparator = '/';
        f.ShortDateFormat = "M/d/yyyy";
        f.TimeAMString = "AM";
        f.TimePMString = "PM";
        return f;
    }

    void SetUp() override { setUnits(0); }
    void TearDown() override {
        setUnits(0);
        ShowFullVolume = false;
        UseVanDerWaals = false;
    }

    static void setUnits(std::uint8_t u) {
        LengthUnit = TemperatureUnit = PressureUnit = VolumeUnit = WeightUnit = u;
        CoordinateFormat = 0;
    }

    ScopedLocaleFormats FLocale{pinnedLocale()};
};
