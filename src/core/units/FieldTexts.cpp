/*
 * Turns stored column values into the texts that fields show, and typed texts back into stored
 * values, in the units the user has chosen. Display handlers take the stored value in metres, bar,
 * °C, kg, litres or days. Entry handlers read a typed text and convert it from the user's unit.
 * The Bindings table names the handler pair for each table's field, and DisplayText and EntryValue
 * dispatch on the handler enums, reaching other columns of the row through a RowValue. Date and
 * time texts follow the separators, order and designators that localeFormats() returns.
 */
#include "core/units/FieldTexts.h"

#include "core/base/AppContext.h"

#include "core/base/DelphiFormat.h"
#include "core/base/LocaleFormats.h"
#include "core/units/TankVolume.h"
#include "core/units/TypedNumber.h"
#include "core/units/UnitTexts.h"
#include "core/units/Units.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateText.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double FirstDayOfYearOne = -693593; // 1 January of year 1

bool isDigit(QChar c) {
    return c >= '0' && c <= '9';
}

QString integerText(qint64 value) {
    return QString::number(value);
}

QString roundedInteger(double value) {
    // Rounds half up, so -2.5 gives -2. NaN fails the r == r test and gives 0. The clamp to about
    // ±9e18 keeps the qint64 cast within range.
    const double r = std::floor(value + 0.5);
    return integerText(r == r ? qint64(std::clamp(r, -9.0e18, 9.0e18)) : 0);
}

// A text of digits only (at most nine) as a number.
std::optional<int> digitsValue(const QString& text) {
    // At most nine digits keeps the value below 10^9, so the int cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Delphi's StrToInt: optional blanks and sign, decimal digits; nothing when not a 32-bit integer.
std::optional<std::int32_t> readInteger(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i]))
            return std::nullopt;
        value = value * 10 + t[i].digitValue();
        // Stops as soon as the magnitude passes 2^31, so the qint64 never overflows. 2^31 itself
        // is kept so that -2147483648 can be read.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // A positive 2147483648 is refused here, while its negative passes.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

QString replaceNonDigits(const QString& text, QChar by) {
    QString out = text;
    for (QChar& c : out) {
        if (!isDigit(c))
            c = by;
    }
    return out;
}

// Years outside 1 to 9999 and invalid dates, such as month 13, give nothing. Otherwise the result
// is DayOf's day number for the date.
std::optional<double> dayNumber(int year, int month, int day) {
    if (year < 1 || year > 9999)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return double(DayOf(date));
}

// A year typed with one or two digits lies within 50 years of the current one.
int widenYear(int year) {
    // The window starts 50 years before the current year. The short year is placed in the window's
    // century and moved a century on if it falls below the window. Example: with the window at
    // 1980, 85 becomes 1985, while 20 becomes 1920, which is below the window, and so 2020.
    const int window = QDate::currentDate().year() - 50;
    int y = year + window / 100 * 100;
    if (y < window)
        y += 100;
    return y;
}

enum class DateOrder { MDY, DMY, YMD };

DateOrder dateOrder(const QString& format) {
    // The first y, m or d in the format, in either case, decides the order. A format with none of
    // them reads month first.
    for (QChar c : format) {
        switch (c.toLower().unicode()) {
        case 'y':
            return DateOrder::YMD;
        case 'm':
            return DateOrder::MDY;
        case 'd':
            return DateOrder::DMY;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

// Delphi's StrToDate: two or three numbers separated by the date separator in the locale's
// order; with two the year is the current one.
std::optional<double> readDate(const QString& text) {
    const LocaleFormats& lf = localeFormats();
    // Splits on the date separator only, and each part must be one to nine digits. Blanks inside
    // parts are refused.
    const QStringList parts = text.trimmed().split(lf.DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    std::array<int, 3> n{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto v = digitsValue(parts[i]);
        if (!v)
            return std::nullopt;
        n[std::size_t(i)] = *v;
    }
    const DateOrder order = dateOrder(lf.ShortDateFormat);
    int year = QDate::currentDate().year(), month = 0, day = 0;
    qsizetype yearDigits = 4;
    // With two numbers the year is the current one. Only a day-first format puts the day first, so
    // a year-first format reads month then day.
    if (parts.size() == 2) {
        if (order == DateOrder::DMY) {
            day = n[0];
            month = n[1];
        } else {
            month = n[0];
            day = n[1];
        }
    } else if (order == DateOrder::MDY) {
        month = n[0];
        day = n[1];
        year = n[2];
        yearDigits = parts[2].size();
    } else if (order == DateOrder::DMY) {
        day = n[0];
        month = n[1];
        year = n[2];
        yearDigits = parts[2].size();
    } else {
        year = n[0];
        month = n[1];
        day = n[2];
        yearDigits = parts[0].size();
    }
    // The number of year digits, not the year's value, decides widening. "98" is widened, but
    // "0025" stays year 25.
    if (yearDigits <= 2)
        year = widenYear(year);
    return dayNumber(year, month, day);
}

// Delphi's StrToTime: [designator] hours [sep minutes [sep seconds [decimal milliseconds]]]
// [designator], blanks around; the designators are the locale's or "AM"/"PM", in any case.
std::optional<double> readTime(const QString& text) {
    const LocaleFormats& lf = localeFormats();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ')
            ++i;
    };
    auto scanWord = [&](const QString& word) {
        skipBlanks();
        // Matches the word at the current position, ignoring case. An empty word never matches, so
        // a locale without designators falls back on "AM" and "PM".
        if (!word.isEmpty() && text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
            i += word.size();
            return true;
        }
        return false;
    };
    auto scanDesignator = [&]() -> int {
        // Returns the hours to add: 0 for AM, 12 for PM, and -1 when there is no designator.
        if (scanWord(lf.TimeAMString) || scanWord("AM"))
            return 0;
        if (scanWord(lf.TimePMString) || scanWord("PM"))
            return 12;
        return -1;
    };
    auto scanNumber = [&]() -> std::optional<int> {
        skipBlanks();
        const qsizetype start = i;
        while (i < n && isDigit(text[i]))
            ++i;
        return digitsValue(text.mid(start, i - start));
    };
    // A designator may come before the hours or, when none came, after the last number.
    int base = scanDesignator();
    const auto hour = scanNumber();
    if (!hour)
        return std::nullopt;
    int h = *hour, m = 0, s = 0, ms = 0;
    // The separator must follow the digits directly, because blanks are skipped only before a
    // number.
    if (i < n && text[i] == lf.TimeSeparator) {
        ++i;
        const auto minute = scanNumber();
        if (!minute)
            return std::nullopt;
        m = *minute;
        if (i < n && text[i] == lf.TimeSeparator) {
            ++i;
            const auto second = scanNumber();
            if (!second)
                return std::nullopt;
            s = *second;
            if (i < n && text[i] == lf.DecimalSeparator) {
                ++i;
                const auto milli = scanNumber();
                if (!milli)
                    return std::nullopt;
                ms = *milli;
            }
        }
    }
    if (base < 0)
        base = scanDesignator();
    if (base >= 0) {
        // With a designator the hour must be 1 to 12. h % 12 + base turns 12 AM into 0 and keeps
        // 12 PM at 12. Example: 3 PM gives 3 + 12 = 15.
        if (h == 0 || h > 12)
            return std::nullopt;
        h = h % 12 + base;
    }
    skipBlanks();
    // Any text left over, or any part out of range, refuses the whole text.
    if (i != n || h > 23 || m > 59 || s > 59 || ms > 999)
        return std::nullopt;
    // The result is a fraction of a day. Example: 1:30 gives (60 + 30) × 60 / 86400 = 0.0625.
    return ((h * 60.0 + m) * 60 + s + ms / 1000.0) / 86400;
}

// Month names replaced by their numbers, then every non-digit by the date separator.
QString dateDigits(const QString& text) {
    const LocaleFormats& lf = localeFormats();
    QString work = text;
    // Each short month name is replaced by its number at its first occurrence, ignoring case,
    // working through the months in order.
    for (int m = 0; m < 12 && m < lf.ShortMonthNames.size(); ++m) {
        const QString& name = lf.ShortMonthNames[m];
        if (name.isEmpty())
            continue;
        const qsizetype at = work.indexOf(name, 0, Qt::CaseInsensitive);
        if (at >= 0)
            work.replace(at, name.size(), QString::number(m + 1));
    }
    // Every character still not a digit becomes the date separator, blanks included. So a day, a
    // month name and a year separated by blanks become three numbers joined by the separator.
    return replaceNonDigits(work, lf.DateSeparator);
}

int numberInRange(const QString& text, int low, int high) {
    // An empty text counts as 1. A text that is not digits, or lies outside low..high, also gives
    // 1 instead of being refused.
    const auto v = digitsValue(text.isEmpty() ? QStringLiteral("1") : text);
    return v && *v >= low && *v <= high ? *v : 1;
}

double number(const QString& text) {
    return ExtractNumber(text);
}

// A number typed with or without a unit, in the unit the field shows; a text the typed-number
// rule refuses reads as before, for the callers that do not refuse.
double typed(const QString& text, TypedQuantity quantity) {
    // Falls back on ExtractNumber when ReadTypedNumber refuses the text, so callers that do not
    // check first still get a number.
    return ReadTypedNumber(text, quantity).value_or(number(text));
}

struct ListName {
    const char* Dataset;
    const char* Name;
};

// Maps a lookup dataset's name to the list name that opens its post-error message. A dataset not
// listed gets an empty message.
constexpr ListName LookupListNames[] = {
    {"tblBuddy", "List of Buddies"},
    {"tblActivity", "List of Activities"},
    {"tblGear", "List of Gears"},
    {"tblType", "List of Types"},
    {"tblLocation", "List of Locations"},
    {"tblSite", "List of Sites"},
    {"tblWater", "List of Waters"},
    {"tblPlatform", "List of Platforms"},
    {"tblUnderwater", "List of Underwaters"},
    {"tblBottom", "List of Bottoms"},
    {"tblWeather", "List of Weather"},
    {"tblSuit", "List of Suits"},
    {"tblTankType", "List of Tank types"},
    {"tblSurface", "List of Surfaces"},
    {"tblUserName", "User name"},
    {"tblWreck", "List of Wrecks"},
    {"tblTank", "List of Tanks"},
    {"tblFish", "List of Fish"},
};

using D = DisplayHandler;
using E = EntryHandler;

// One row per table and field: the display handler becomes onGetText and the entry handler becomes
// onSetText, and None leaves that side unbound. BindFieldTexts uses only the rows whose table is
// in the list it is given.
constexpr FieldTextBinding Bindings[] = {
    // The dive's own columns (the dive list and the Dives table).
    {"Dives", "Intvl", D::GetTime, E::SetTime},
    {"Dives", "DesatBefore", D::GetTime, E::SetTime},
    {"Dives", "DesatAfter", D::GetTime, E::SetTime},
    {"Dives", "DiveTime", D::GetTim2, E::SetTime},
    {"Dives", "NoFlyBefore", D::GetNoFly, E::SetTime},
    {"Dives", "NoFly", D::GetNoFly, E::SetTime},
    {"Dives", "Immersion", D::None, E::SetUniversalTime},
    {"Dives", "OutTime", D::None, E::SetUniversalTime},
    {"Dives", "Date", D::None, E::SetDate},
    {"Dives", "MaxDepth", D::GetLength, E::SetLength},
    {"Dives", "Visibility", D::GetLength, E::SetLength},
    {"Dives", "DepthLimit", D::GetLength, E::SetLength},
    {"Dives", "Current", D::GetSpeed, E::SetCurrent},
    {"Dives", "PStart", D::GetP, E::SetP},
    {"Dives", "PEnd", D::GetP, E::SetP},
    {"Dives", "PStart2", D::GetP, E::SetP},
    {"Dives", "PEnd2", D::GetP, E::SetP},
    {"Dives", "PStart3", D::GetP, E::SetP},
    {"Dives", "PEnd3", D::GetP, E::SetP},
    {"Dives", "TankPressureLimit", D::GetP, E::SetP},
    {"Dives", "AirTemperature", D::GetT, E::SetT},
    {"Dives", "MinWaterTemperature", D::GetT, E::SetT},
    {"Dives", "MaxWaterTemperature", D::GetT, E::SetT},
    {"Dives", "Weight", D::GetWeight, E::SetWeight},
    {"Dives", "O2Fraction", D::GetPercent, E::SetValue},
    {"Dives", "O2Fraction2", D::GetPercent, E::SetValue},
    {"Dives", "O2Fraction3", D::GetPercent, E::SetValue},
    {"Dives", "PPO2Limit", D::GetBar, E::SetValue},
    {"Dives", "PPO2Limit2", D::GetBar, E::SetValue},
    {"Dives", "PPO2Limit3", D::GetBar, E::SetValue},
    {"Dives", "NostopDeco", D::GetNostopDeco, E::None},
    {"Dives", "SecFact", D::GetMBLevel, E::SetIntValue},
    {"Dives", "TimeLimit", D::GetHigherThan0, E::SetIntValue},
    {"Dives", "RepetitiveNo", D::GetHigherThan0, E::SetIntValue},
    {"Dives", "BatteryQ", D::GetPositive, E::SetIntValue},
    {"Dives", "AltitudeIdx", D::AltitudeGetText, E::None},
    // Fields only the dive list has: joined and calculated.
    {"DiveList", "Altitude", D::GetLength, E::SetLength},
    {"DiveList", "Latitude", D::GetCoordinate, E::SetCoordinate},
    {"DiveList", "Longitude", D::GetCoordinate, E::SetCoordinate},
    {"DiveList", "Tank1Query.Volume", D::GetVol1, E::None},
    {"DiveList", "Tank2Query.Volume", D::GetVol2, E::None},
    {"DiveList", "Tank3Query.Volume", D::GetVol3, E::None},
    {"DiveList", "Tank1Query.NominalPressure", D::GetP, E::None},
    {"DiveList", "Tank2Query.NominalPressure", D::GetP, E::None},
    {"DiveList", "Tank3Query.NominalPressure", D::GetP, E::None},
    {"DiveList", "DPressure", D::GetP, E::None},
    {"DiveList", "DPressure2", D::GetP, E::None},
    {"DiveList", "DPressure3", D::GetP, E::None},
    {"DiveList", "MODT1", D::GetMOD, E::None},
    {"DiveList", "MODT2", D::GetMOD, E::None},
    {"DiveList", "MODT3", D::GetMOD, E::None},
    {"DiveList", "CNSBefore", D::GetPercent, E::None},
    {"DiveList", "CNSAfter", D::GetPercent, E::None},
    {"DiveList", "AverageHR", D::GetAvgHR, E::None},
    {"DiveList", "AverageDepth", D::GetDepth, E::None},
    // Lookup tables.
    {"Site", "Altitude", D::GetLength, E::SetLength},
    {"Site", "Depth", D::GetLength, E::SetLength},
    {"Site", "Latitude", D::GetCoordinate, E::SetCoordinate},
    {"Site", "Longitude", D::GetCoordinate, E::SetCoordinate},
    {"Location", "Depth", D::GetLength, E::SetLength},
    {"Water", "Type", D::GetWaterType, E::None},
    {"Tank", "Volume", D::GetVolTank, E::SetVolTank},
    {"Tank", "NominalPressure", D::GetP, E::SetP},
    {"Wreck", "Length", D::GetLength, E::SetLength},
    {"Wreck", "Beam", D::GetLength, E::SetLength},
    {"Wreck", "Draught", D::GetLength, E::SetLength},
    {"Wreck", "Displacement", D::GetWeightTons, E::SetWeightTons},
    {"Wreck", "Built", D::GetDateYear, E::SetDateYear},
    {"Wreck", "Sank", D::GetDateYear, E::SetDateYear},
    {"Wreck", "SankTime", D::None, E::SetUniversalTime},
    {"Fish", "TypLength", D::GetLengthCm, E::SetLengthCm},
    {"Fish", "MaxLength", D::GetLengthCm, E::SetLengthCm},
    {"FishRelation", "Length", D::GetLengthCm, E::SetLengthCm},
    {"FishRelation", "Amount", D::GetPieces, E::SetPieces},
    {"Buddy", "DateOfBirth", D::None, E::SetDate},
    {"UserName", "DateOfBirth", D::None, E::SetDate},
};

} // namespace

// --- Display handlers -------------------------------------------------------------------------

QString GetTime(double days) {
    // Values below -2 show RESET, and values from -2 up to 0 show as not set. Among the whole
    // marks, -9 to -3 are therefore RESET and -2 and -1 are not set.
    if (days < -2)
        return QStringLiteral("RESET");
    if (days < 0)
        return NotSetText;
    return FormatHoursMinutes(days);
}

QString GetTim2(double days) {
    // Shows whole minutes: days × 1440, rounded half up. Example: 0.0625 days gives "90".
    return roundedInteger(days * 1440);
}

QString GetNoFly(double days) {
    // Any negative value is not set. Otherwise the time is shown as whole hours.
    return days < 0 ? NotSetText : FormatWholeHours(days);
}

QString GetDepth(double metres, std::int32_t diveMode) {
    if (metres <= 0)
        return NotSetText;
    // Zero or less is not set. The flag passed to FormatDepthText comes from one bit of the row's
    // Mode column.
    return FormatDepthText(metres, (diveMode & 0x00100000) != 0);
}

QString GetAvgHR(std::int32_t beatsPerMinute) {
    // A heart rate below 1 shows as not set.
    return beatsPerMinute < 1 ? NotSetText : integerText(beatsPerMinute);
}

QString GetLength(double metres) {
    return metres <= 0 ? NotSetText : FormatLengthText(metres);
}

QString GetMOD(double metres) {
    // Depths of 600 m or more show as not set, as do those of 0 or less.
    return metres <= 0 || metres >= 600 ? NotSetText : FormatLengthText(metres);
}

QString GetLengthCm(double centimetres) {
    // There is no not-set case here, so 0 shows as "0 cm". Inches are centimetres divided by
    // CentimetresPerInch, rounded to whole.
    if (LengthUnit() == 0)
        return roundedInteger(centimetres) + " " + "cm";
    return roundedInteger(centimetres / CentimetresPerInch) + " " + "inch";
}

QString GetSpeed(double metresPerSecond) {
    // Rounds to tenths half up before %.1f. Feet per second are metres per second divided by
    // MetresPerFoot.
    if (LengthUnit() == 0)
        return Format("%.1f ", std::floor(metresPerSecond * 10 + 0.5) / 10) + "m/s";
    return Format("%.1f ", std::floor(metresPerSecond * 10 / MetresPerFoot + 0.5) / 10) + "ft/s";
}

QString GetP(double bar) {
    if (bar <= 0) // no tank pressure was recorded
        return NotSetText;
    if (PressureUnit() == 0)
        return Format("%.0f", bar) + " " + "bar";
    // Psi is bar times PsiPerBar, shown with no decimals.
    return Format("%.0f", bar * PsiPerBar) + " " + "psi";
}

bool TemperatureNotSet(double celsius) {
    // Any value at or below TemperatureNotMeasured counts as not set, not only that value itself.
    return celsius <= TemperatureNotMeasured;
}

QString GetT(double celsius) {
    if (TemperatureNotSet(celsius))
        return NotSetText;
    if (TemperatureUnit() == 0)
        return Format("%.1f", celsius) + " " + "°C";
    return Format("%.1f", CelsiusToFahrenheit(celsius)) + " " + "°F";
}

QString TankVolumeText(double v, double p) {
    // Volumes below 0.01 litres show as not set. With ShowFullVolume and a nominal pressure above
    // 0, the free gas volume is shown instead of the water volume: water volume times pressure, or
    // FreeGasVolume when UseVanDerWaals is on. Example without it: 12 l at 200 bar gives "2400
    // liter".
    if (v < 0.01)
        return NotSetText;
    if (ShowFullVolume() && p > 0) {
        const double f = UseVanDerWaals() ? FreeGasVolume(v, p) : v * p;
        if (VolumeUnit() == 0)
            return Format("%.0f", f) + " " + "liter";
        return Format("%.1f", f / LitresPerCubicFoot) + " " + "cft";
    }
    // Without a nominal pressure, or with ShowFullVolume off, the water volume is shown in litres
    // or cubic inches.
    if (VolumeUnit() == 0)
        return Format("%.1f", v) + " " + "liter";
    return Format("%.0f", v / LitresPerCubicInch) + " " + "cin";
}

QString GetWeight(double kg) {
    if (WeightUnit() == 0)
        return Format("%.3f", kg) + " " + "kg";
    // Kilograms keep three decimals and pounds two.
    return Format("%.2f", kg / KilogramsPerPound) + " " + "lbs";
}

QString GetWeightTons(double kg) {
    // Metric tons are kg / 1000 rounded to whole, and otherwise short tons. Both end in "tons".
    if (WeightUnit() == 0)
        return roundedInteger(kg / 1000) + " " + "tons";
    return roundedInteger(kg / KilogramsPerShortTon) + " " + "tons";
}

QString GetPercent(double percent) {
    // Percentages below 1 show as not set, so 0, the value stored for a gas not given, reads as
    // not set.
    return percent >= 1 ? FloatToStr(percent) + " %" : NotSetText;
}

QString GetBar(double bar) {
    // The marker 65.535 arrives through uint16 / 1000 and single-precision copies: compared in
    // whole thousandths, not bit for bit.
    if (bar < 0.1 || std::floor(bar * 1000 + 0.5) == 65535)
        return NotSetText;
    // %4.2f pads the number to a width of at least four characters.
    return Format("%4.2f ", bar) + "bar";
}

QString GetCoordinate(double degrees) {
    return FormatCoordinate(degrees);
}

QString GetNostopDeco(std::int32_t minutes) {
    // Only -9999 is not set, so other negative minutes are shown.
    return minutes == -9999 ? NotSetText : integerText(minutes);
}

QString GetMBLevel(std::int32_t level) {
    // Only -1 is not set, so 0 and other negatives are shown.
    return level == -1 ? NotSetText : integerText(level);
}

QString GetWaterType(std::int32_t type) {
    // Only types 1 and 2 have a text, at indexes 0 and 1. Any other type gives an empty string,
    // not the not-set text.
    return type == 1 || type == 2 ? WaterTypeTexts[type - 1] : QString();
}

QString GetPieces(std::int32_t amount) {
    // Only exactly 1 takes the singular, so 0 reads "0 pieces".
    if (amount == 1)
        return QStringLiteral("1") + " " + "piece";
    return integerText(amount) + " " + "pieces";
}

QString GetHigherThan0(std::int32_t value) {
    // Zero and negatives show as not set.
    return value > 0 ? integerText(value) : NotSetText;
}

QString GetPositive(std::int32_t value) {
    // Zero is shown and only negatives are not set.
    return value < 0 ? NotSetText : integerText(value);
}

QString GetDateYear(double day, const QString& longDateFormat) {
    // The negated test also refuses NaN. Day numbers before year 1 or above 3e6 give an empty
    // text.
    if (!(day >= FirstDayOfYearOne) || day > 3e6)
        return {};
    // Before day 0 too the whole part names the day.
    return DateOfDay(qint64(std::trunc(day))).toString(longDateFormat);
}

QString AltitudeGetText(std::int32_t altitudeClass) {
    if (altitudeClass < 0 || altitudeClass > 5)
        return {};
    // Classes outside 0 to 5 show nothing. The row of texts is chosen by LengthUnit: 0 when it is
    // 0, and 1 otherwise.
    return QString::fromUtf8(AltitudeClassTexts[LengthUnit() == 0 ? 0 : 1][altitudeClass]);
}

// --- Entry handlers ---------------------------------------------------------------------------

double SetValue(const QString& text) {
    // A percentage or a partial pressure, its digits grouped as the locale groups them.
    const std::optional<double> v = ReadTypedNumber(text, TypedQuantity::Percent);
    // Tries the text as a percentage first and then as a partial pressure, so a text that both
    // rules accept is read as a percentage.
    return v ? *v : typed(text, TypedQuantity::PartialPressure);
}

double SetCurrent(const QString& text) {
    const double v = typed(text, TypedQuantity::Speed);
    // Feet per second are turned into metres per second when the length unit is not metric.
    return LengthUnit() == 0 ? v : v * MetresPerFoot;
}

std::int32_t SetIntValue(const QString& text) {
    QString t = text.trimmed();
    // An empty text gives 0.
    if (t.isEmpty())
        return 0;
    // A first character that is neither a digit nor '+' is taken as a minus sign, so "x5" reads as
    // -5.
    if (t[0] != '+' && !isDigit(t[0]))
        t[0] = '-';
    // A lone sign, or a lone non-digit, gives -1.
    if (t.size() == 1 && !isDigit(t[0]))
        return -1;
    if (const std::optional<std::int32_t> v = readInteger(t))
        return *v;
    // Digits grouped as the locale groups them.
    const std::optional<std::int64_t> whole = ReadWholeNumber(t);
    // A number outside the 32-bit range, or a text that neither reader accepts, gives 0.
    return whole && *whole >= std::numeric_limits<std::int32_t>::min() &&
                   *whole <= std::numeric_limits<std::int32_t>::max()
               ? std::int32_t(*whole)
               : 0;
}

std::optional<double> SetTime(const QString& text) {
    const QString t = text.trimmed();
    // Any text beginning with '-' is stored as -1, whatever follows it.
    if (t.startsWith(QLatin1Char('-')))
        return -1.0; // not set
    // A number is minutes, with a fraction or the unit the field shows after it, unless its mark
    // is the locale's time separator.
    const QChar sep = localeFormats().TimeSeparator;
    // Without the time separator, a number that ReadTypedNumber reads as minutes is turned into
    // days. Example: 90 gives 90 / 1440 = 0.0625.
    if (!t.contains(sep)) {
        if (const std::optional<double> minutes = ReadTypedNumber(t, TypedQuantity::Minutes))
            return *minutes / 1440.0;
    }
    // Hours and minutes ("1:30", "1h30", ":45", "2:"); the minutes of an hour stay below 60.
    const QRegularExpression hoursMinutes(
        QStringLiteral(
            R"(^(\d*)(?:\s*(?:[:hH]|%1)\s*|\s+)(\d{0,2})(?:(?<=\d)\s*(?:m|min\.?|minutes?))?$)")
            .arg(QRegularExpression::escape(QString(sep))));
    const QRegularExpressionMatch m = hoursMinutes.match(t);
    // At least one side must have digits, so ":" alone is refused.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    const auto hours = m.captured(1).isEmpty() ? std::optional(0) : digitsValue(m.captured(1));
    const auto minutes = m.captured(2).isEmpty() ? std::optional(0) : digitsValue(m.captured(2));
    // Minutes above 59 are refused, but hours are not limited, so "30:00" gives 1.25 days.
    if (!hours || !minutes || *minutes > 59)
        return std::nullopt;
    return *hours / 24.0 + *minutes / 1440.0;
}

std::optional<double> SetUniversalTime(const QString& text) {
    const LocaleFormats& lf = localeFormats();
    QString work = text;
    // The non-digits after the hours, and after the minutes when seconds follow, separate.
    int separators = 0;
    // Rewrites each non-digit. The first becomes the time separator, a second one does too when it
    // lies between digits, and every other becomes a blank. Example with ':' and "PM": "2.30 pm"
    // becomes "2:30   ", the designator step turns it into "2:30 PM", and readTime gives 14:30.
    for (qsizetype i = 0; i < work.size(); ++i) {
        if (isDigit(work[i]))
            continue;
        const bool secondsFollow =
            i + 1 < work.size() && isDigit(work[i + 1]) && i > 0 && isDigit(work[i - 1]);
        const bool separates = separators == 0 || (separators == 1 && secondsFollow);
        work[i] = separates ? lf.TimeSeparator : QChar(' ');
        separators += separates ? 1 : 0;
    }
    // A designator also counts when written with points ("p.m."); it is written back over the
    // blanks where it stood.
    for (const QString& designator : {lf.TimeAMString, lf.TimePMString}) {
        if (designator.isEmpty())
            continue;
        QString pattern;
        for (QChar c : designator)
            pattern += QRegularExpression::escape(QString(c)) + QStringLiteral("\\.?");
        const QRegularExpressionMatch m =
            QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text);
        if (m.hasMatch()) {
            // The designator is written at the position found in the original text, over the
            // blanks that its letters and points became.
            work.replace(m.capturedStart(), designator.size(), designator);
            break;
        }
    }
    // readTime then applies the rules for hours, minutes, seconds and designators to the rewritten
    // text.
    return readTime(work);
}

std::optional<double> SetDate(const QString& text) {
    // The ISO form reads the same in every locale.
    static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)"));
    // The ISO form needs four year digits and goes straight to dayNumber. Any other text has its
    // month names turned into numbers and its non-digits into separators before readDate reads it.
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch())
        return dayNumber(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return readDate(dateDigits(text));
}

QString DateEntryHint() {
    // The locale's short format is shown in lower case after the ISO pattern.
    return QStringLiteral("yyyy-mm-dd or ") + localeFormats().ShortDateFormat.toLower();
}

std::optional<double> SetDateYear(const QString& text) {
    const LocaleFormats& lf = localeFormats();
    const QString work = dateDigits(text);
    // Counts the separators after dateDigits has normalised the text. Two or more mean a full
    // date.
    const qsizetype separators = work.count(lf.DateSeparator);
    // A full date reads as in every other date field, the ISO form included.
    if (separators >= 2)
        return SetDate(text);
    // Without a separator the whole text is the year and the month is 1.
    QString monthText = QStringLiteral("1");
    QString yearText = work;
    if (separators == 1) {
        const qsizetype at = work.indexOf(lf.DateSeparator);
        const QString a = work.left(at), b = work.mid(at + 1);
        // Locales spell the month "M", Delphi "m": compared without case.
        const qsizetype m = lf.ShortDateFormat.indexOf('m', 0, Qt::CaseInsensitive);
        const qsizetype y = lf.ShortDateFormat.indexOf('y', 0, Qt::CaseInsensitive);
        // The month comes first when the format has a month letter before its year letter, or no
        // month letter at all.
        const bool monthFirst = m < 0 || (y >= 0 && m < y);
        monthText = monthFirst ? a : b;
        yearText = monthFirst ? b : a;
    }
    // Parts that cannot be read, or are out of range, become 1 rather than refusing the text. The
    // result is always day 1 of the month.
    const int year = numberInRange(yearText, 1, 9999);
    const int month = numberInRange(monthText, 1, 12);
    return dayNumber(year, month, 1);
}

double SetP(const QString& text) {
    const double v = typed(text, TypedQuantity::Pressure);
    // Psi is turned back into bar by dividing by PsiPerBar.
    return PressureUnit() == 0 ? v : v / PsiPerBar;
}

double SetLength(const QString& text) {
    const double v = typed(text, TypedQuantity::Length);
    // Feet are turned into metres by multiplying by MetresPerFoot.
    return LengthUnit() == 0 ? v : v * MetresPerFoot;
}

double SetLengthCm(const QString& text) {
    const double v = typed(text, TypedQuantity::SmallLength);
    // Inches are turned into centimetres at 0.0254 m per inch, times 100.
    return LengthUnit() == 0 ? v : v * 0.0254 * 100;
}

double SetWeight(const QString& text) {
    const double v = typed(text, TypedQuantity::Weight);
    // Pounds are turned into kilograms by multiplying by KilogramsPerPound.
    return WeightUnit() == 0 ? v : v * KilogramsPerPound;
}

double SetWeightTons(const QString& text) {
    const double v = typed(text, TypedQuantity::Displacement);
    // Metric tons are 1000 kg each, and otherwise short tons use KilogramsPerShortTon.
    return WeightUnit() == 0 ? v * 1000 : v * KilogramsPerShortTon;
}

double SetT(const QString& text) {
    const double v = typed(text, TypedQuantity::Temperature);
    // Fahrenheit is turned back into Celsius when the temperature unit is not metric.
    return TemperatureUnit() == 0 ? v : FahrenheitToCelsius(v);
}

double SetVolTank(const QString& text, double nominalPressure) {
    const double n = typed(text, TypedQuantity::TankVolume);
    // Mirrors TankVolumeText: with the full volume shown and a nominal pressure above 0, the typed
    // free gas volume is turned back into water volume. Example without van der Waals: 2400 at 200
    // bar gives 12.
    if (ShowFullVolume() && nominalPressure > 0) {
        const double w =
            UseVanDerWaals() ? WaterVolumeFromFreeGas(n, nominalPressure) : n / nominalPressure;
        return VolumeUnit() == 0 ? w : w * LitresPerCubicFoot;
    }
    // Otherwise the text is a water volume, in litres or in cubic inches turned into litres.
    return VolumeUnit() == 0 ? n : n * LitresPerCubicInch;
}

double SetCoordinate(const QString& text) {
    return ParseCoordinate(text);
}

std::int32_t SetPieces(const QString& text) {
    // A number, grouped or not, with the pieces' word after it.
    static const QRegularExpression word(QStringLiteral(R"(\s*pieces?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // First reads the text, minus a trailing "piece" or "pieces", as a whole number that may be
    // grouped. It must lie from 0 to the 32-bit maximum.
    if (const std::optional<std::int64_t> whole = ReadWholeNumber(QString(text).remove(word));
        whole && *whole >= 0 && *whole <= std::numeric_limits<std::int32_t>::max())
        return std::int32_t(*whole);
    // When that gives nothing, every digit in the text is joined in order, so digits separated by
    // other text run together. A total above the 32-bit maximum gives 0.
    qint64 value = 0;
    for (QChar c : text) {
        if (isDigit(c)) {
            value = value * 10 + c.digitValue();
            if (value > std::numeric_limits<std::int32_t>::max())
                return 0;
        }
    }
    return std::int32_t(value);
}

// --- Binding ----------------------------------------------------------------------------------

std::span<const FieldTextBinding> FieldTextBindings() {
    // A span over the static Bindings table, which lives for the whole program.
    return Bindings;
}

const FieldTextBinding* FindFieldTextBinding(const QString& table, const QString& field) {
    // An exact comparison that takes case into account, unlike ColumnRangeOf. The first matching
    // row wins.
    for (const FieldTextBinding& b : Bindings) {
        if (table == QLatin1String(b.Table) && field == QLatin1String(b.Field))
            return &b;
    }
    return nullptr;
}

QString DisplayText(DisplayHandler handler, const QVariant& value, const RowValue& row) {
    // Both a double and a 32-bit integer reading are taken up front, and each handler uses the one
    // it needs.
    const double f = value.toDouble();
    const auto i = static_cast<std::int32_t>(value.toLongLong());
    // Without a row reader, other columns read as a null QVariant. GetVol1, for example, then gets
    // a pressure of 0 and shows the water volume.
    auto other = [&](const char* name) {
        return row ? row(QString::fromLatin1(name)) : QVariant();
    };
    // An empty column holds no value: it is not shown as 0 of its unit.
    if (value.isNull() && handler != D::None) {
        // These two handlers show an empty text for no value, as they do for values they do not
        // know.
        if (handler == D::GetWaterType || handler == D::GetDateYear)
            return {};
        return NotSetText;
    }
    switch (handler) {
    case D::None:
        // None shows the stored value as QVariant turns it into text.
        return value.toString();
    case D::GetTime:
        return GetTime(f);
    case D::GetTim2:
        return GetTim2(f);
    case D::GetNoFly:
        return GetNoFly(f);
    case D::GetDepth:
        // The depth text also needs the row's Mode column, read as a 32-bit integer.
        return GetDepth(f, static_cast<std::int32_t>(other("Mode").toLongLong()));
    case D::GetAvgHR:
        return GetAvgHR(i);
    case D::GetLength:
        return GetLength(f);
    case D::GetMOD:
        return GetMOD(f);
    case D::GetLengthCm:
        return GetLengthCm(f);
    case D::GetSpeed:
        return GetSpeed(f);
    case D::GetP:
        return GetP(f);
    case D::GetT:
        return GetT(f);
    case D::GetVol1:
        return TankVolumeText(f, other("Tank1Query.NominalPressure").toDouble());
    case D::GetVol2:
        return TankVolumeText(f, other("Tank2Query.NominalPressure").toDouble());
    case D::GetVol3:
        return TankVolumeText(f, other("Tank3Query.NominalPressure").toDouble());
    case D::GetVolTank:
        return TankVolumeText(f, other("NominalPressure").toDouble());
    case D::GetWeight:
        return GetWeight(f);
    case D::GetWeightTons:
        return GetWeightTons(f);
    case D::GetPercent:
        return GetPercent(f);
    case D::GetBar:
        return GetBar(f);
    case D::GetCoordinate:
        // 0 is the equator or the meridian; a position that is not set is NULL.
        return GetCoordinate(f);
    case D::GetNostopDeco:
        return GetNostopDeco(i);
    case D::GetMBLevel:
        return GetMBLevel(i);
    case D::GetWaterType:
        return GetWaterType(i);
    case D::GetPieces:
        return GetPieces(i);
    case D::GetHigherThan0:
        return GetHigherThan0(i);
    case D::GetPositive:
        return GetPositive(i);
    case D::GetDateYear:
        // The locale's short date format goes through FourDigitYearFormat before it is applied.
        return GetDateYear(f, FourDigitYearFormat(localeFormats().ShortDateFormat));
    case D::AltitudeGetText:
        return AltitudeGetText(i);
    }
    return value.toString();
}

// Only handlers whose text is a single number with a unit have a quantity. EntryValue uses it to
// refuse a text that ReadTypedNumber cannot read.
std::optional<TypedQuantity> QuantityOf(EntryHandler handler) {
    switch (handler) {
    case E::SetCurrent:
        return TypedQuantity::Speed;
    case E::SetP:
        return TypedQuantity::Pressure;
    case E::SetLength:
        return TypedQuantity::Length;
    case E::SetLengthCm:
        return TypedQuantity::SmallLength;
    case E::SetWeight:
        return TypedQuantity::Weight;
    case E::SetWeightTons:
        return TypedQuantity::Displacement;
    case E::SetT:
        return TypedQuantity::Temperature;
    case E::SetVolTank:
        return TypedQuantity::TankVolume;
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> EntryValue(EntryHandler handler, const QString& typed,
                                   const RowValue& row) {
    // A free text is stored as typed; every other handler reads the value without the blanks,
    // tabs and line breaks around it (a pasted value often ends in a line break).
    const QString trimmed = typed.trimmed();
    const QString& text = handler == E::None ? typed : trimmed;
    // An emptied number, or the text shown for no value left as it stands, clears the field
    // rather than storing 0, which would read as a value. A dive keeps its date and times.
    if ((trimmed.isEmpty() || trimmed == NotSetText) && handler != E::None &&
        handler != E::SetDate && handler != E::SetUniversalTime)
        return QVariant();
    // A text with a unit of another quantity, or none at all, leaves the field as it was.
    if (const std::optional<TypedQuantity> q = QuantityOf(handler); q && !ReadTypedNumber(text, *q))
        return std::nullopt;
    // SetValue accepts either quantity, so its text is refused only when both rules refuse it.
    if (handler == E::SetValue && !ReadTypedNumber(text, TypedQuantity::Percent) &&
        !ReadTypedNumber(text, TypedQuantity::PartialPressure))
        return std::nullopt;
    // Handlers that return an optional give nullopt, which leaves the field as it was.
    auto wrap = [](std::optional<double> v) -> std::optional<QVariant> {
        if (!v)
            return std::nullopt;
        return QVariant(*v);
    };
    switch (handler) {
    case E::None:
        return QVariant(text);
    case E::SetValue:
        return QVariant(SetValue(text));
    case E::SetCurrent:
        return QVariant(SetCurrent(text));
    case E::SetIntValue:
        return QVariant(SetIntValue(text));
    case E::SetTime:
        return wrap(SetTime(text));
    case E::SetUniversalTime:
        return wrap(SetUniversalTime(text));
    case E::SetDate:
        return wrap(SetDate(text));
    case E::SetDateYear:
        return wrap(SetDateYear(text));
    case E::SetP:
        return QVariant(SetP(text));
    case E::SetLength:
        return QVariant(SetLength(text));
    case E::SetLengthCm:
        return QVariant(SetLengthCm(text));
    case E::SetWeight:
        return QVariant(SetWeight(text));
    case E::SetWeightTons:
        return QVariant(SetWeightTons(text));
    case E::SetT:
        return QVariant(SetT(text));
    case E::SetVolTank:
        // Without a row reader the nominal pressure is 0, so the text is read as a water volume.
        return QVariant(
            SetVolTank(text, row ? row(QStringLiteral("NominalPressure")).toDouble() : 0.0));
    case E::SetCoordinate:
        // Text that is no position leaves the field as it was, not on the equator.
        return wrap(ReadCoordinate(text));
    case E::SetPieces:
        return QVariant(SetPieces(text));
    }
    return QVariant(text);
}

// --- Lookup post errors -----------------------------------------------------------------------

QString LookupPostErrorText(const QString& datasetName) {
    // Only datasets in LookupListNames get a message. Any other name gives an empty text, which
    // ShowLookupPostError still shows.
    for (const ListName& l : LookupListNames) {
        if (datasetName == QLatin1String(l.Dataset))
            return QString::fromUtf8(l.Name) + ": " +
                   "The data you entered already exists in the database or an unexpected error "
                   "occurred";
    }
    return {};
}

QString LogbookWriteFailedText(const QString& reason) {
    // The reason is put into the sentence as given.
    return QStringLiteral("The logbook could not be written: %1. Your entry was not saved.")
        .arg(reason);
}

void ShowLookupPostError(const QString& datasetName) {
    // Beeps first, then shows the list's message.
    prompts().beep(platform::Beep::Error);
    prompts().error(LookupPostErrorText(datasetName));
}
