#pragma once
// The dive computer settings sheet and the attentions sheet: report definitions built from a
// snapshot of what the settings window shows (values, marks, which controls are enabled and
// which the window paints as missing on the connected model). Pure; the window takes the
// snapshot, so the sheets print exactly what it presents.

#include "platform/report/ReportDefinition.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <vector>

namespace print {

enum class SheetState { Normal, Greyed, Unavailable };

// A control of the window as the sheet reads it: enabled, and painted in the window text colour
// (the window paints settings the model lacks in another colour).
struct TSheetControl {
    bool enabled = true;
    bool available = true;
};

// A two-way choice: the first option marked when first is true.
struct TSheetChoice {
    TSheetControl control;
    bool first = true;
};

struct TSettingsSnapshot {
    int modelCode = 0;
    std::uint32_t deviceId = 0;
    bool sos = false;
    bool zenthra = false;         // the buzzer group is the all-silent mode
    bool newGeneration = false;   // the battery as six segments
    bool orvistoRul2G = false;    // the narrow backlight box
    bool gasIntegration = false;  // the air-integrated group exists
    bool gaugeModeActive = false; // gauge mode switched on
    QString serial, hardware, software, dives, diveTime, ambientPressure;
    bool meter = true;
    bool celsius = true;
    TSheetChoice waterType; // first: fresh
    TSheetChoice waterContacts;
    TSheetChoice gauge;
    TSheetChoice buzzer;
    QString depthLimit;
    TSheetControl depthLimitEdit;
    bool depthLimitOn = true;
    QString diveTimeLimit;
    TSheetControl diveTimeLimitEdit;
    bool diveTimeLimitOn = true;
    // Alarm clock
    bool alarmGroupEnabled = true;
    TSheetChoice alarm; // first: on
    bool alarmCovered = false;
    QTime alarmTime;
    QString alarmFormat = QStringLiteral("hh:mm"); // the picker's format; "tt" the am/pm marker
    // Time/Date
    TSheetChoice clockAmPm; // first: am/pm
    QString clockTimeCaption, clockDateCaption;
    QTime clockTime;
    QDate clockDate;
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    bool usePcTime = false;
    QString timeCover, dateCover;
    QString utcOffset;
    TSheetControl utcEdit;
    QString longestDive, deepestDive;
    TSheetControl personalEdit;
    QString safetyStop;
    bool safetyGroupEnabled = true;
    TSheetControl safetyEdit;
    QString premixReset;
    QString ppo2Max = QStringLiteral("--"); // tank 1's ppO2 maximum as the gas page shows it
    QString backlight;
    bool backlightGroupEnabled = true;
    TSheetControl backlightEdit;
    QString displayContrast;
    TSheetControl contrastEdit;
    bool resetSatGroupEnabled = true;
    bool resetSatDisabled = false;
    int batteryState = 0;    // 1 to 6 on the segmented models
    int batteryPosition = 0; // the gauge's position, percent
    QString tankReserve, tankPressure;
    int workSensitivity = 12; // 0 to 24
    bool greyScale = false;   // the print dialog's grey-scale option
};

// One warning row as the warnings page shows it: its words and its attention beep's box.
struct TAttentionRow {
    QString text;
    bool checked = false;
    bool enabled = true;
};

// The rows the warnings page shows for the model, in its order; the sheet lists the first half
// in its left column and the rest in its right one.
inline constexpr int kAttentionRowsMost = 14; // the warnings page's rows
struct TAttentionsSnapshot {
    int modelCode = 0;
    std::uint32_t deviceId = 0;
    bool useSelected = false;
    std::vector<TAttentionRow> rows;
};

// The name printed after the sheet's name; empty for an unknown model (printed as "---").
QString SheetModelName(int modelCode, std::uint32_t deviceId);
// The sheet's name + " - " + the model name.
QString SheetHeading(const QString& sheetName, int modelCode, std::uint32_t deviceId);

// A group mirrored from a radio group: normal when painted as present and enabled, greyed when
// present but disabled, unavailable when painted as missing.
SheetState RadioGroupState(const TSheetControl& control);

// A time in the picker's format with a colon whatever the locale's separator; the am/pm marker
// in capitals, as the pickers show it.
QString FormatAlarmTime(const QTime& time, const QString& pickerFormat, const QLocale& locale);

// Millimetres of one design unit (a 96-dpi pixel).
inline constexpr double kSheetUnitMm = 25.4 / 96;

// The rows of a sheet: one, for its one detail band.
platform::report::ReportRows SheetRows();

platform::report::ReportDefinition BuildSettingsSheet(const TSettingsSnapshot& s,
                                                      const QDate& today, const QLocale& locale);
platform::report::ReportDefinition BuildAttentionsSheet(const TAttentionsSnapshot& s,
                                                        const QDate& today, const QLocale& locale);

} // namespace print
