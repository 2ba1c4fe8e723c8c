/*
 * Turns decoded dive profiles into sheet contents for the workbook writers: a sheet name per dive
 * number and a dive number read back from a name, the model name, the column set, and one row of
 * values per sample. BuildProfileSheet serves the newer decoder with its optional tank and pulse
 * columns, and BuildOldSheet the older one with time and depth only. Both stop at the rows a sheet
 * holds below its first two rows and mark the sheet as cut when samples were left out.
 */
#include "exchange/excel/ExcelSheet.h"

#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "core/units/Units.h"
#include "models/DiveComputerModels.h"

#include <limits>

namespace {

constexpr double kSamplesPerDay = 21600.0;           // 4-second samples
constexpr double kOldPointsPerDay = 4320.0;          // 20-second points
constexpr std::uint32_t kTankBit = 0x80000000u;      // DisplayFlags
constexpr std::uint32_t kHeartRateBit = 0x80000000u; // SettingsWord
constexpr std::uint32_t kSaltWaterBit = 0x00100000u; // SettingsWord

// The two columns every sheet starts with: dive time, then depth in feet with one decimal or in
// metres with two.
std::vector<TExcelColumn> headColumns(const TExcelUnits& units) {
    return {{QStringLiteral("Dive Time"), excelformat::Time},
            {units.Feet ? QStringLiteral("ft") : QStringLiteral("m"),
             units.Feet ? excelformat::OneDecimal : excelformat::TwoDecimals}};
}

} // namespace

QString DiveSheetName(qint64 diveNumber) {
    return QStringLiteral("Dive %1").arg(diveNumber);
}

// Names without "Dive" give kNotADiveSheet; every digit anywhere in the name is joined after a
// leading "0", so "Dive 12a3" gives 123 and "Dive" alone gives 0.
qint64 SheetDiveNumber(const QString& sheetName) {
    if (!sheetName.contains(QLatin1String("Dive")))
        return kNotADiveSheet;
    QString digits = QStringLiteral("0");
    for (const QChar c : sheetName)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // A run of digits too long for a dive number sorts like any other large number.
    return ok && n < kNotADiveSheet ? n : kNotADiveSheet - 1;
}

// Prefers the name matched by the display flags, then the layout's sheet name, then the model's
// own name; an unknown family gets a fixed text.
QString ProfileModelName(int family, std::uint32_t displayFlags) {
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    if (!model)
        return QStringLiteral("Unknown new type");
    const TFamilyLayout& layout = *model->Layout;
    const char* exact = ModelNameByDisplayFlags(family, displayFlags);
    return QString::fromLatin1(exact ? exact : layout.SheetName ? layout.SheetName : model->Name);
}

QString OldModelName(std::uint8_t type) {
    const char* name = OlderModelName(type);
    return name ? QString::fromLatin1(name) : QStringLiteral("Unknown old type");
}

// Some layouts have tank columns on every dive, others only when the display flags carry kTankBit;
// the pulse column needs both the layout's column and the heart-rate bit.
TColumnSet ProfileColumnSet(int family, std::uint32_t displayFlags, std::uint32_t settingsWord) {
    const TFamilyLayout& layout = FamilyLayoutOf(family);
    TColumnSet set;
    set.Tank = layout.TankColumns || (layout.TankColumnsByDisplay && (displayFlags & kTankBit));
    set.Pulse = layout.PulseColumn && (settingsWord & kHeartRateBit);
    return set;
}

TExcelSheet BuildProfileSheet(const TDecodedProfile& profile, qint64 diveNumber,
                              std::int32_t dcNumber, const TExcelUnits& units) {
    TExcelSheet sheet;
    sheet.Name = DiveSheetName(diveNumber);
    sheet.DiveNumber = diveNumber;
    sheet.DcNumber = dcNumber;
    sheet.ModelName = ProfileModelName(profile.ModelFamily, profile.DisplayFlags);
    const TColumnSet set =
        ProfileColumnSet(profile.ModelFamily, profile.DisplayFlags, profile.SettingsWord);

    sheet.Columns = headColumns(units);
    sheet.AlignedHeaders = 6; // A1:F1, the widest column set
    sheet.Columns.push_back(
        {units.Fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"), excelformat::OneDecimal});
    if (set.Tank) {
        sheet.Columns.push_back({units.Psi ? QStringLiteral("psi") : QStringLiteral("bar"),
                                 units.Psi ? excelformat::Whole : excelformat::OneDecimal});
        sheet.Columns.push_back({QStringLiteral("RBT"), excelformat::Whole});
    }
    if (set.Pulse)
        sheet.Columns.push_back({QStringLiteral("bpm"), excelformat::Whole});

    // Depth is the pressure rise over the first sample divided by 102.5 in salt water or 100
    // otherwise; a rise of 1025 in salt water gives 10 m.
    const double waterDivisor = (profile.SettingsWord & kSaltWaterBit) ? 102.5 : 100.0;
    const double lengthFactor = units.Feet ? FeetPerMetre : 1.0;
    // The decoder stops at its own limit; the sheet holds what its rows from row 3 can.
    const int count = std::min(profile.SampleCount(), kSheetRowLimit - 2);
    // Also cut when the decoder stopped at its own limit, even if all its samples fit.
    sheet.Cut = profile.SampleLimitReached || count < profile.SampleCount();
    sheet.Rows.reserve(std::size_t(count));
    TProfileSample first, s;
    if (count > 0)
        profile.GetSample(0, first);
    for (int i = 0; i < count; ++i) {
        profile.GetSample(i, s);
        std::vector<double> row;
        row.reserve(sheet.Columns.size());
        // Time as a fraction of a day at 4 seconds per sample: sample 900 gives 900 / 21600 =
        // 1/24, one hour.
        row.push_back(i / kSamplesPerDay);
        row.push_back(double(s.Pressure - first.Pressure) * lengthFactor / waterDivisor);
        // A sample past the end of the temperature series gets 0.
        row.push_back(std::size_t(i) < profile.RawTemperatureSeries.size()
                          ? profile.RawTemperatureSeries[std::size_t(i)]
                          : 0.0);
        if (set.Tank) {
            // Tank pressure is held in quarters of a bar: 800 gives 200 bar before the psi factor.
            row.push_back(s.TankPressure / 4.0 * (units.Psi ? PsiPerBar : 1.0));
            row.push_back(double(s.Rbt));
        }
        if (set.Pulse)
            row.push_back(double(s.HeartRate));
        sheet.Rows.push_back(std::move(row));
    }
    return sheet;
}

TExcelSheet BuildOldSheet(TOldDecodedProfile& profile, qint64 diveNumber, std::int32_t dcNumber,
                          std::uint8_t diveComputerType, const TExcelUnits& units) {
    TExcelSheet sheet;
    sheet.Name = DiveSheetName(diveNumber);
    sheet.DiveNumber = diveNumber;
    sheet.DcNumber = dcNumber;
    sheet.ModelName = OldModelName(diveComputerType);
    sheet.Columns = headColumns(units);
    sheet.AlignedHeaders = 2;
    const double lengthFactor = units.Feet ? FeetPerMetre : 1.0;
    TOldProfilePoint p;
    // Unlike the newer sheet, only the row limit can cut an old sheet.
    const int count = std::min(profile.PointCount(), kSheetRowLimit - 2);
    sheet.Cut = count < profile.PointCount();
    for (int i = 0; i < count; ++i) {
        profile.GetPoint(i, p);
        // Points are 20 seconds apart and depth is in hundredths of a metre: 1250 gives 12.5 m
        // before the feet factor.
        sheet.Rows.push_back({i / kOldPointsPerDay, p.Depth / 100.0 * lengthFactor});
    }
    return sheet;
}
