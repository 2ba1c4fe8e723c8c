/*
 * Builds a dive's profile block, with SampleProfileBlock for sampled decoded profiles and
 * PointProfileBlock for older point profiles. Each step produces a fixed field list compared with
 * the step before: state flags, codes, ppO2 and temperature are written only on change. The list
 * goes through one TLineShortener, which drops repeating lines and trims repeated tails. Both
 * return lines framed by "ZDP{" and "ZDP}" and the maximum depth. SampleProfileBlock also notes,
 * per tank slot, the depth and time at each gas switch and builds the questionnaire's tank-use
 * section from them.
 */
#include "exchange/dl7/Dl7Profile.h"

#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ProfileAccessors.h"
#include "exchange/dl7/Dl7Text.h"

#include <algorithm>

namespace dl7 {

namespace {

// Every field, empty ones included, is followed by "|", for example {"1.5", "", "T"} gives
// "1.5||T|".
QString Fields(const QStringList& fields) {
    QString out;
    for (const QString& f : fields)
        out += f + QLatin1Char('|');
    return out;
}

// "T" while a state holds, "F" at the first step after it stopped, else nothing.
QString StateField(bool now, bool before) {
    return now ? QStringLiteral("T") : before ? QStringLiteral("F") : QString();
}

// The codes joined by "^"; `""` (two quote marks) when they end after the step before had some.
QString CodesField(const QStringList& codes, const QStringList& before) {
    if (codes.isEmpty() && !before.isEmpty())
        return QStringLiteral("\"\"");
    return codes.join(QLatin1Char('^'));
}

QString MinutesText(double hundredths) {
    // The time arrives in hundredths of a minute and is rounded to whole hundredths, for example
    // sample 1 at 100/15 = 6.67 becomes 7, which Decimal gets as 0.07.
    return Decimal(double(Round(hundredths)) / 100.0);
}

bool MissedStop(const TProfileSample& s) {
    return s.ResultA.missedStopFlag() != 0;
}

QStringList SampleCodes(const TProfileSample& s) {
    // Codes are added in this fixed order, so "C" comes between "8" and "9". Code "6" comes from
    // byte 3 of ResultA.
    QStringList c;
    const auto add = [&c](bool on, const char* code) {
        if (on)
            c << QString::fromLatin1(code);
    };
    add(MissedStop(s), "0");
    add(IsSampleWorkload(s), "1");
    add(IsSampleAscentAlarm(s), "2");
    add(IsSampleRbt3(s), "3");
    add(IsSamplePpO2High(s), "4");
    add(IsSampleCns75(s), "5");
    add(s.ResultA.u8(3) != 0, "6");
    add(IsSampleCns100(s), "7");
    add(IsSampleDepthLimit(s), "8");
    add(IsSampleDiveTimeLimit(s), "C");
    add(HasSampleLevelStop(s), "9");
    add(GetSampleStopState(s) > 2 && GetSampleMbLevel(s) != 0, "A");
    add(IsSampleRbt0(s), "B");
    return c;
}

long long WholeCelsius(const TProfileSample& s) {
    // The temperature is divided by ten and rounded, so a change smaller than that rounding writes
    // no temperature field.
    return Round(s.Temperature / 10.0);
}

// Tank 1-3 of a sample; other indexes (family 19 shows a fourth) count as tank 3, as the
// calculator breathes them: a move between tanks of one slot is no gas switch.
int TankSlot(int tankIndex) {
    // For example, index 1 gives slot 0, index 4 gives slot 2, and index 0 also gives slot 0.
    return std::clamp(tankIndex, 1, 3) - 1;
}

void CloseBlock(TProfileBlock& block) {
    block.Lines << QStringLiteral("ZDP}");
}

} // namespace

QString ShortenedFields(const QString& fields, const QString& previous) {
    // Counts the characters the two texts share at their ends, then cuts after the first "|"
    // inside that shared tail. For example, "5|x|a|b|" after "4|y|a|b|" share "|a|b|" and become
    // "5|x|". The loop below then drops empty trailing fields, so "5||||" becomes "5|".
    qsizetype common = 0;
    while (common < fields.size() && common < previous.size() &&
           fields[fields.size() - 1 - common] == previous[previous.size() - 1 - common])
        ++common;
    QString out = fields;
    if (common > 0) {
        const qsizetype bar = out.indexOf(QLatin1Char('|'), out.size() - common);
        if (bar >= 0)
            out.truncate(bar + 1);
    }
    while (out.size() >= 2 && out[out.size() - 2] == QLatin1Char('|'))
        out.chop(1);
    return out;
}

QString TLineShortener::Line(const QString& time, const QString& fields, bool last) {
    // m_previous takes every sample's full field text, even when no line is written, so the next
    // sample is compared with the sample before it, not with the last written line.
    const QString previous = m_previous;
    m_previous = fields;
    if (!last && fields == previous)
        return {};
    const QString shortened = ShortenedFields(fields, previous);
    // Nothing is written when the shortened fields only repeat the start of the previous sample's
    // fields.
    if (!last && previous.startsWith(shortened))
        return {};
    return QLatin1Char('|') + time + QLatin1Char('|') + shortened;
}

std::optional<int> RangeSurfacePressure(int range) {
    // Table values are in 1/4096 bar and are scaled to mbar, for example range 1 gives 3776 × 1000
    // / 4096 = 921.875, which rounds to 922. Ranges outside 0-5 give none.
    static constexpr int Table[] = {4096, 3776, 3392, 3024, 2544, 2544}; // 1/4096 bar
    if (range < 0 || range >= int(std::size(Table)))
        return std::nullopt;
    return int(Round(Table[range] * 1000.0 / 4096.0));
}

TProfileBlock SampleProfileBlock(const TDecodedProfile& profile, const TTankOxygen& oxygen) {
    TProfileBlock block;
    // The block opens with a line at time 0 and depth 0 carrying tank 1's gas.
    block.Lines << QStringLiteral("ZDP{")
                << QStringLiteral("|0|0|") + GasText(oxygen[0]) + QLatin1Char('|');
    const int count = profile.SampleCount();
    // An empty profile gives depth "0" and a block with no sample lines; GasSection stays empty.
    if (count == 0) {
        block.MaxDepth = QStringLiteral("0");
        CloseBlock(block);
        return block;
    }
    TProfileSample first, before, s;
    profile.GetSample(0, first);
    // The surface start belongs to the tank the dive begins on.
    std::array<QString, 3> gasTexts;
    // The surface start opens the text of the tank slot the dive begins on with depth 0 and time
    // 0.
    gasTexts[std::size_t(TankSlot(first.TankIndex))] = QStringLiteral("^0^0^");
    // Depth is the pressure above the first sample's, and a sample at or above it is written as
    // depth "0".
    const std::int32_t surface = first.Pressure;
    std::int32_t deepest = 0;
    bool tankPressures = false;
    // The tank-pressure field is kept or left empty for the whole dive, depending only on whether
    // the second sample has a positive tank pressure.
    if (count > 1) {
        profile.GetSample(1, s);
        tankPressures = s.TankPressure > 0;
    }
    before = first;
    QStringList codesBefore = SampleCodes(first);
    QString lastMark = QStringLiteral("0^0");
    TLineShortener lines;
    // Sample 0 only serves as the reference for the first comparisons; the lines start at sample
    // 1.
    for (int i = 1; i < count; ++i) {
        profile.GetSample(i, s);
        deepest = std::max(deepest, s.Pressure - surface);
        const QString time = MinutesText(i * 100.0 / 15.0);
        const QString depth =
            s.Pressure > surface ? Decimal((s.Pressure - surface) / 100.0) : QStringLiteral("0");
        lastMark = depth + QLatin1Char('^') + time;
        QString gas;
        // At a slot change the gas field carries the new tank's gas, the old slot's text is closed
        // with this depth^time mark, and the new slot's text gets "^mark^" to open its next use.
        if (TankSlot(s.TankIndex) != TankSlot(before.TankIndex)) {
            gas = GasText(oxygen[std::size_t(TankSlot(s.TankIndex))]);
            gasTexts[std::size_t(TankSlot(before.TankIndex))] += lastMark;
            gasTexts[std::size_t(TankSlot(s.TankIndex))] +=
                QLatin1Char('^') + lastMark + QLatin1Char('^');
        }
        const double ppO2 = GetSamplePpO2(s);
        const QStringList codes = SampleCodes(s);
        const long long celsius = WholeCelsius(s);
        // Fifteen fields per sample. ppO2 and temperature are written only when they differ from
        // the sample before, the flags mark start and end, and CNS is always written, which
        // ShortenedFields then trims when it repeats.
        const QString fields = Fields({
            depth,
            gas,
            ppO2 == GetSamplePpO2(before) ? QString() : Decimal(ppO2),
            StateField(IsSampleAscentAlarm(s), IsSampleAscentAlarm(before)),
            StateField(MissedStop(s), MissedStop(before)),
            QString(),
            celsius == WholeCelsius(before) ? QString() : QString::number(celsius),
            CodesField(codes, codesBefore),
            tankPressures ? Rounded(s.TankPressure / 4.0) : QString(),
            QString(),
            QString(),
            QString::number(GetSampleCns(s)),
            QString(),
            QString(),
            s.HeartRate > 0 ? QString::number(s.HeartRate) : QString(),
        });
        // The last sample always gets its line, so the dive's end time appears in the block.
        const QString line = lines.Line(time, fields, i == count - 1);
        if (!line.isEmpty())
            block.Lines << line;
        before = s;
        codesBefore = codes;
    }
    // Closes the use of the slot in which the dive ends with the last sample's mark.
    gasTexts[std::size_t(TankSlot(before.TankIndex))] += lastMark;
    CloseBlock(block);
    block.MaxDepth = Decimal(deepest / 100.0);

    // For example, one tank used gives "1||" + gas and times of tank 1 + "|||". With two tanks,
    // slot 3's text follows the empty field, and slot 2's is written first only when three are
    // used.
    const int use = std::clamp(int(profile.TanksSeen), 1, 3);
    QString section = QString::number(use) + QLatin1Char('|');
    if (use == 3)
        section += GasText(oxygen[1]) + gasTexts[1];
    section += QLatin1Char('|') + GasText(oxygen[0]) + gasTexts[0] + QStringLiteral("||");
    if (use > 1)
        section += GasText(oxygen[2]) + gasTexts[2];
    block.GasSection = section + QLatin1Char('|');
    return block;
}

TProfileBlock PointProfileBlock(TOldDecodedProfile& profile, double oxygen) {
    TProfileBlock block;
    block.Lines << QStringLiteral("ZDP{")
                << QStringLiteral("|0|0|") + GasText(oxygen) + QLatin1Char('|');
    // Without a surface pressure for the range, the ppO2 field stays empty on every line.
    const std::optional<int> surface = RangeSurfacePressure(profile.Old().GetRange());
    const long long o2 = Round(oxygen);
    const int count = profile.PointCount();
    int deepest = 0;
    // The maximum depth is taken over all points, including the last one, which the loop below
    // does not write.
    for (const TOldProfilePoint& p : profile.Points)
        deepest = std::max(deepest, int(p.Depth));
    bool ascentBefore = false, missedBefore = false;
    QStringList codesBefore;
    std::optional<QString> ppO2Before;
    TLineShortener lines;
    TOldProfilePoint p;
    // Points are 20 s apart: point i is written at (i + 1) × 100 / 3 hundredths, so point 0 gives
    // 33.33, rounded to 0.33. The loop stops at point count − 2, and that point's line is forced.
    for (int i = 0; i + 1 < count; ++i) {
        profile.GetPoint(i, p);
        IOldPelagrin& old = profile.Old();
        const int depth = p.Depth;
        // Without the range's surface pressure the partial pressure is unknown.
        const QString ppO2 =
            surface ? Decimal(double(Round((depth + *surface) * double(o2) / 1013.25)) / 100.0)
                    : QString();
        const bool ascent = IsPointAscentAlarm(p);
        const bool missed = old.GetProfileWarning(8) != 0;
        const auto cns = std::uint8_t(old.GetCNSO2());
        QStringList codes;
        const auto add = [&codes](bool on, const char* code) {
            if (on)
                codes << QString::fromLatin1(code);
        };
        add(missed, "0");
        add(old.GetProfileWarning(16) != 0, "1");
        add(old.GetProfileWarning(4) != 0, "2");
        add(old.GetProfileWarning(2) != 0, "3");
        add(old.GetProfileWarning(64) != 0, "4");
        // CNS above 74 adds "5", and above 99 adds both "5" and "7".
        add(cns > 74, "5");
        add(cns > 99, "7");
        add(IsPointWarningFlag1(p), "9");
        const QString fields = Fields({
            Decimal(depth / 100.0),
            QString(),
            ppO2Before == ppO2 ? QString() : ppO2,
            StateField(ascent, ascentBefore),
            StateField(missed, missedBefore),
            QString(),
            QString(),
            CodesField(codes, codesBefore),
            QString(),
            QString(),
            QString(),
            QString::number(cns),
        });
        const QString line = lines.Line(MinutesText((i + 1) * 100.0 / 3.0), fields, i + 2 == count);
        if (!line.isEmpty())
            block.Lines << line;
        ascentBefore = ascent;
        missedBefore = missed;
        codesBefore = codes;
        ppO2Before = ppO2;
    }
    CloseBlock(block);
    block.MaxDepth = Decimal(deepest / 100.0);
    return block;
}

} // namespace dl7
