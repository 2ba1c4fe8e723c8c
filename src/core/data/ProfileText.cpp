/*
 * Builds a dive profile as a text table: a title row in the chosen units, then one row per sample,
 * with pressure, workload and heart-rate columns added by model family. Older-format dives get
 * only time, depth and O2 every 20 s. The Write functions ask before replacing an existing file,
 * write through ReplaceFile and report a failure through prompts(). WriteShownProfileText picks
 * the older or newer table by the "Format92" mark in the dive's Log.
 */
#include "core/data/ProfileText.h"

#include "core/data/LogbookFileRules.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ProfileAccessors.h"
#include "core/decode/ShownProfile.h"
#include "core/units/Units.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"

#include "platform/sys/FileReplace.h"
#include <QFile>
#include <cmath>

namespace {

constexpr char kLineEnd[] = "\r\n";

// Appends `column`, with blanks before it when the line would otherwise stay shorter than
// `width` characters.
void appendPadded(QString& line, const QString& column, int width) {
    // Pads so that the column ends at `width`: "Dive Time," (10) plus "m," (2) gets 17 - 10 - 2 =
    // 5 blanks, giving 17 characters; a line that is already too long gets the column with no
    // blanks.
    if (line.size() + column.size() <= width - 1)
        line += QString(width - line.size() - column.size(), QLatin1Char(' '));
    line += column;
}

bool inFamilies(int family, std::initializer_list<int> families) {
    return std::find(families.begin(), families.end(), family) != families.end();
}

QString timeColumn(int minutes, int seconds) {
    // Minutes right-aligned in three places, seconds zero-padded to two: (2, 4) gives "    2:04,".
    return QString::asprintf("  %3u:%2.2u,", unsigned(minutes), unsigned(seconds));
}

// Unit 1 converts metres to feet with one decimal; any other unit prints metres with two decimals.
QString depthColumn(double metres, int lengthUnit) {
    return lengthUnit == 1 ? QString::asprintf(" %6.1f,", metres * FeetPerMetre)
                           : QString::asprintf(" %6.2f,", metres);
}

QString headerStart(int lengthUnit) {
    QString line = QStringLiteral("Dive Time,");
    appendPadded(line, lengthUnit == 1 ? QStringLiteral("ft,") : QStringLiteral("m,"), 17);
    return line;
}

// With no file at the path this returns true without asking; otherwise only a Yes answer lets the
// write go on.
bool askReplace(const QString& path) {
    if (!QFile::exists(path))
        return true;
    prompts().beep(platform::Beep::Question);
    return prompts().yesNo(ReplaceFileQuestion(path)) == platform::Answer::Yes;
}

// Written as every file the program writes: the old file stays whole until the new one is.
bool writeFile(const QString& path, const QByteArray& text) {
    const platform::sys::TFileReplace written = platform::sys::ReplaceFile(path, text);
    if (written.Ok())
        return true;
    prompts().beep(platform::Beep::Error);
    prompts().error(written.Message(path));
    return false;
}

} // namespace

TProfileTextUnits TProfileTextUnits::Current() {
    return {LengthUnit(), TemperatureUnit(), PressureUnit()};
}

QByteArray ProfileText(const TDecodedProfile& profile, const TProfileTextUnits& units) {
    const int family = profile.ModelFamily;
    // Pressure and RBT columns appear for families 20, 24 and 28, or for 0, 1 and 17 when bit 31
    // of DisplayFlags is set.
    const bool pressure = inFamilies(family, {20, 24, 28}) ||
                          (inFamilies(family, {0, 1, 17}) && (profile.DisplayFlags >> 31) != 0);
    const bool heartFamily = inFamilies(family, {0, 1, 2, 17});
    // Every row of these families carries the workload, so the title row names it for all of
    // them: a reader matches columns to titles by position.
    const bool workload = heartFamily || inFamilies(family, {20, 24, 28});
    // Heart rate needs both a heart family and IsHeartRateOn, so workload can appear without bpm.
    const bool heartRate = heartFamily && profile.IsHeartRateOn();

    QString text = headerStart(units.Length);
    appendPadded(
        text, units.Temperature == 1 ? QStringLiteral("\u00b0F,") : QStringLiteral("\u00b0C,"), 24);
    text += QStringLiteral(" O2%");
    if (pressure) {
        text += QLatin1Char(',');
        appendPadded(text, units.Pressure == 1 ? QStringLiteral("psi,") : QStringLiteral("bar,"),
                     36);
        text += QStringLiteral("  RBT");
    }
    if (workload)
        text += QStringLiteral(",   WL");
    if (heartRate)
        text += QStringLiteral(",  bpm");
    text += QLatin1String(kLineEnd);

    // The row count follows the raw temperature series, and the first sample's pressure is the
    // zero of every depth.
    const int n = int(profile.RawTemperatureSeries.size());
    TProfileSample first, s;
    if (n > 0)
        profile.GetSample(0, first);
    for (int i = 0; i < n; ++i) {
        profile.GetSample(i, s);
        // Samples are 4 s apart: i = 16 gives 16 / 15 = 1 minute and (16 % 15) * 4 = 4 seconds,
        // "1:04".
        text += timeColumn(i / 15, (i % 15) * 4);
        // A pressure difference of 250 over the first sample prints as a depth of 2.50 m.
        text += depthColumn((s.Pressure - first.Pressure) / 100.0, units.Length);
        text += QString::asprintf(" %5.1f,", profile.RawTemperatureSeries[i]);
        text += QString::asprintf(" %3u", unsigned(GetSampleO2Percent(s)));
        if (pressure) {
            // Tank pressure is stored in quarter bars: 800 gives 200.0 bar; in psi the converted
            // value is floored to a whole number.
            const double bar = s.TankPressure / 4.0;
            text += units.Pressure == 1
                        ? QString::asprintf(", %5u", unsigned(std::floor(bar * PsiPerBar)))
                        : QString::asprintf(", %5.1f", bar);
            // RBT is printed as an unsigned 16-bit value.
            text += QString::asprintf(", %4d", int(std::uint16_t(s.Rbt)));
        }
        if (workload)
            text += QString::asprintf(", %4d", int(s.WorkloadPercent));
        if (heartRate)
            text += QString::asprintf(", %4d", int(s.HeartRate));
        text += QLatin1String(kLineEnd);
    }
    return text.toUtf8();
}

QByteArray OldProfileText(const std::vector<TOldTextPoint>& points, int lengthUnit) {
    QString text = headerStart(lengthUnit) + QStringLiteral(" O2%") + QLatin1String(kLineEnd);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points are 20 s apart: i = 4 gives 4 / 3 = 1 minute and (4 % 3) * 20 = 20 seconds,
        // "1:20".
        text += timeColumn(int(i / 3), int(i % 3) * 20);
        text += depthColumn(points[i].DepthCm / 100.0, lengthUnit);
        text += QString::asprintf(" %3u", unsigned(points[i].O2Percent));
        text += QLatin1String(kLineEnd);
    }
    return text.toUtf8();
}

bool WriteProfileText(const QString& path, const TDecodedProfile& profile) {
    if (!askReplace(path))
        return false;
    return writeFile(path, ProfileText(profile, TProfileTextUnits::Current()));
}

bool WriteOldProfileText(const QString& path, TOldDecodedProfile& profile) {
    if (!askReplace(path))
        return false;
    std::vector<TOldTextPoint> points;
    TOldProfilePoint p;
    // Depth and O2 are copied out point by point, so OldProfileText works on plain values alone.
    for (int i = 0; i < profile.PointCount(); ++i) {
        profile.GetPoint(i, p);
        points.push_back({p.Depth, GetPointO2Percent(p)});
    }
    return writeFile(path, OldProfileText(points, LengthUnit()));
}

int WriteShownProfileText(const platform::db::Dataset& dives, const QString& path,
                          const TShownProfile* shown) {
    // No shown profile, an inactive dataset or an empty dataset writes nothing.
    if (!shown || !dives.isActive() || dives.isEmpty())
        return 0;
    if (dives.field(QStringLiteral("Profile")).asBytes().isEmpty())
        return 0;
    // A dive marked "Format92" whose window holds no older profile falls through to the newer
    // profile, if the window has one.
    if (dives.field(QStringLiteral("Log")).asBytes().contains("Format92")) {
        if (shown->Old())
            return WriteOldProfileText(path, *shown->Old()) ? 1 : 0;
    }
    if (shown->Dive())
        return WriteProfileText(path, *shown->Dive()) ? 1 : 0;
    return 0;
}
