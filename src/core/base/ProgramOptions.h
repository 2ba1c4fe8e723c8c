#pragma once
// The program options: the switches of the options window, read by the rest of the program as
// global options whenever it needs them. One instance in the application context, edited by the
// options window (core/ui/UserName) and kept in the "UserName" settings section. Thread: UI thread
// only.

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <source_location>

struct TProgramOptions {
    bool CheckBoxSplash = true;
    bool CheckBoxToolTips = true;
    bool AlarmMissedDeco = true;
    bool AlarmMissedSafetyStop = true;
    bool AlarmAscent = true;
    bool AlarmCNS75 = true;
    bool AlarmCNS100 = true;
    bool AlarmppO2 = true;
    bool AlarmRBT3 = true;
    bool AlarmRBT0 = true;
    bool AlarmWorkLoad = true;
    bool AlarmDepthLimit = true;
    bool AlarmDiveTimeLimit = true;
    bool CheckBoxShow = true;
    bool CheckBoxGenerate = true;
    bool CheckBoxGenStop = false;
    bool CheckBoxGenBearing = true;
    bool CheckBoxGenAvgReset = true;
    bool CheckBoxUpdate = false;
    bool CheckBoxAutoPalm = true;
    bool CheckBoxUpdateEx = true;
    bool CheckBoxSaveUnused = false;
    int UpDownMax = 100; // maximum number of automatic markers per dive, 1..999

    // The stored options of the "\UserName" section, read and written as ReadProgramOptions and
    // WriteProgramOptions below describe.
    static TProgramOptions Read();
    void Write() const;
    // Single values read at start-up, before the options window has read the others: the splash
    // shows unless stored "False"; tool tips show when missing and otherwise only when "True".
    static bool ReadShowSplash();
    static bool ReadShowToolTips();
    static void WriteShowToolTips(bool show);

    bool operator==(const TProgramOptions&) const = default;
};

inline constexpr int UpDownMaxMin = 1;
inline constexpr int UpDownMaxMax = 999;

// The check boxes by control name, in the options window's order.
struct TOptionSwitch {
    const char* name;
    bool TProgramOptions::*field;
};
const std::array<TOptionSwitch, 22>& OptionSwitches();

// The options of the current application context (written through AppContext().Options).
const TProgramOptions&
ProgramOptions(std::source_location caller = std::source_location::current());

// Reads the stored options: "<control>_Checked" as "True"/"False" (anything else keeps the
// default) and "UpDownMax_Position" (clamped to 1..999; not a number keeps the default).
// read(name) gives the stored text, empty when missing.
TProgramOptions ReadProgramOptions(const std::function<QString(const QString&)>& read);

// Writes every stored option through write(name, text).
void WriteProgramOptions(const TProgramOptions& o,
                         const std::function<void(const QString&, const QString&)>& write);

// The maximum field's text after it is left: an empty text becomes the minimum.
QString EditMaxTextOnExit(const QString& text);

// A spinner's typed text: the number of a text of digits (blanks around it allowed), clamped to
// min..max; none for any other text (a paste brings any).
std::optional<int> SpinnerNumber(const QString& text, int min, int max);
// Why the maximum field's text is no number it takes, naming the field.
QString EditMaxRefusal(const QString& text);
