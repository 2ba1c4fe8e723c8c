#pragma once
// A fresh application context per test with the separators the examples assume ("." and ":",
// month-first dates) and metric units.

#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "core/units/Units.h"

#include <gtest/gtest.h>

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

    void SetUp() override { FContext.Locale = pinnedLocale(); }

    void setUnits(std::uint8_t u) {
        TUnitChoices& units = FContext.Units;
        units.LengthUnit = units.TemperatureUnit = units.PressureUnit = units.VolumeUnit =
            units.WeightUnit = u;
        units.CoordinateFormat = 0;
    }

    TAppContext FContext; // metric units, the pinned locale
};
