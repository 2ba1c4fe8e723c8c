/*
 * Reads and writes the program options as name-value texts. OptionSwitches pairs each stored name
 * with a TProgramOptions member, and ReadProgramOptions and WriteProgramOptions walk that table
 * with a read or write function the caller supplies. Read and Write bind those functions to the
 * UserNameSection registry section. ProgramOptions picks a worker's copy before the application
 * context's, and the remaining helpers parse and word the text of the maximum edit box.
 */
#include "core/base/ProgramOptions.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/base/settings/SettingsText.h"

#include <algorithm>

const TProgramOptions& ProgramOptions(std::source_location caller) {
    // A worker thread sees the options it was handed, not the live context.
    if (const TWorkerValues* worker = TWorkerContext::Current())
        return worker->Options;
    return AppContext(caller).Options;
}

const std::array<TOptionSwitch, 22>& OptionSwitches() {
    using P = TProgramOptions;
    // A function-local static, built on first use; reading and writing walk it in the same order.
    static const std::array<TOptionSwitch, 22> list{{
        {"CheckBoxSplash", &P::CheckBoxSplash},
        {"CheckBoxToolTips", &P::CheckBoxToolTips},
        {"AlarmMissedDeco", &P::AlarmMissedDeco},
        {"AlarmMissedSafetyStop", &P::AlarmMissedSafetyStop},
        {"AlarmAscent", &P::AlarmAscent},
        {"AlarmCNS75", &P::AlarmCNS75},
        {"AlarmCNS100", &P::AlarmCNS100},
        {"AlarmppO2", &P::AlarmppO2},
        {"AlarmRBT3", &P::AlarmRBT3},
        {"AlarmRBT0", &P::AlarmRBT0},
        {"AlarmWorkLoad", &P::AlarmWorkLoad},
        {"AlarmDepthLimit", &P::AlarmDepthLimit},
        {"AlarmDiveTimeLimit", &P::AlarmDiveTimeLimit},
        {"CheckBoxShow", &P::CheckBoxShow},
        {"CheckBoxGenerate", &P::CheckBoxGenerate},
        {"CheckBoxGenStop", &P::CheckBoxGenStop},
        {"CheckBoxGenBearing", &P::CheckBoxGenBearing},
        {"CheckBoxGenAvgReset", &P::CheckBoxGenAvgReset},
        {"CheckBoxUpdate", &P::CheckBoxUpdate},
        {"CheckBoxAutoPalm", &P::CheckBoxAutoPalm},
        {"CheckBoxUpdateEx", &P::CheckBoxUpdateEx},
        {"CheckBoxSaveUnused", &P::CheckBoxSaveUnused},
    }};
    return list;
}

TProgramOptions ReadProgramOptions(const std::function<QString(const QString&)>& read) {
    TProgramOptions o;
    for (const auto& s : OptionSwitches()) {
        const QString text = read(QLatin1String(s.name) + QLatin1String("_Checked"));
        // Only the exact texts True and False change a field; a missing or other text keeps the
        // default.
        if (text == QLatin1String("True"))
            o.*s.field = true;
        else if (text == QLatin1String("False"))
            o.*s.field = false;
    }
    bool ok = false;
    // An unparsable position keeps the default; a parsed one is clamped to
    // UpDownMaxMin..UpDownMaxMax.
    const int pos = read(QStringLiteral("UpDownMax_Position")).toInt(&ok);
    if (ok)
        o.UpDownMax = std::clamp(pos, UpDownMaxMin, UpDownMaxMax);
    return o;
}

void WriteProgramOptions(const TProgramOptions& o,
                         const std::function<void(const QString&, const QString&)>& write) {
    // Every switch is written as True or False, then the position.
    for (const auto& s : OptionSwitches())
        write(QLatin1String(s.name) + QLatin1String("_Checked"),
              o.*s.field ? QStringLiteral("True") : QStringLiteral("False"));
    write(QStringLiteral("UpDownMax_Position"), QString::number(o.UpDownMax));
}

TProgramOptions TProgramOptions::Read() {
    return ReadProgramOptions(
        [](const QString& name) { return ReadRegString(UserNameSection, name); });
}

void TProgramOptions::Write() const {
    WriteProgramOptions(*this, [](const QString& name, const QString& text) {
        WriteRegString(UserNameSection, name, text);
    });
}

namespace {
const QString kSplash = QStringLiteral("CheckBoxSplash_Checked");
const QString kToolTips = QStringLiteral("CheckBoxToolTips_Checked");
} // namespace

bool TProgramOptions::ReadShowSplash() {
    // Anything but False, a missing value included, shows the splash.
    return ReadRegString(UserNameSection, kSplash) != QLatin1String("False");
}

bool TProgramOptions::ReadShowToolTips() {
    // A missing value means tool tips are on.
    return RegValueExists(UserNameSection, kToolTips) ? ReadRegBool(UserNameSection, kToolTips)
                                                      : true;
}

void TProgramOptions::WriteShowToolTips(bool show) {
    WriteRegString(UserNameSection, kToolTips, BoolText(show));
}

QString EditMaxTextOnExit(const QString& text) {
    // An emptied box falls back to the minimum.
    return text.isEmpty() ? QString::number(UpDownMaxMin) : text;
}

std::optional<int> SpinnerNumber(const QString& text, int min, int max) {
    const QString t = text.trimmed();
    // Empty text or text over 64 characters is no number, and so is text with any character other
    // than 0 to 9, signs included.
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // More digits than an int holds are past the top.
    bool ok = false;
    // Eighteen digits always fit a qlonglong, so only such texts are parsed: with max 500, "0099"
    // gives 99 and a 20-digit text is clamped to 500.
    const qlonglong v = t.size() > 18 ? qlonglong(max) + 1 : t.toLongLong(&ok);
    return int(std::clamp<qlonglong>(ok || t.size() > 18 ? v : max, min, max));
}

// The refusal shows the trimmed text and both bounds.
QString EditMaxRefusal(const QString& text) {
    return QStringLiteral("Generate maximum of: %1 is not a number from %2 to %3.")
        .arg(text.trimmed())
        .arg(UpDownMaxMin)
        .arg(UpDownMaxMax);
}
