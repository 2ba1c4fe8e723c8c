/*
 * Derives what a stored dive gets automatically from its profile summary. AutomaticMarkers makes
 * up to three passes over the samples: bookmarks with safety-stop markers, then bearing changes,
 * then average-depth resets. Each pass stops at the options' Max, and the last two run only when
 * the model family's layout has bearing and reset marks. AutomaticDiveTypes reads the profile's
 * flags and settings word together with the stored row values. Without a profile it can add only
 * the SOS type.
 */
#include "core/store/DiveAutomatics.h"
#include "models/DiveComputerModels.h"

std::vector<TAutoMarker> AutomaticMarkers(const TProfileFacts& profile, int modelType,
                                          const TMarkerOptions& o) {
    std::vector<TAutoMarker> out;
    const auto& s = profile.Samples;
    const auto num = [](int n) { return QString::number(n); };
    if (o.Generate) {
        int stops = 1; // safety-stop markers counted from 1; bookmarks are not counted
        int bookmark = 1;
        // The loop ends once Max safety-stop markers are written (stops reaches Max + 1).
        // Bookmarks never end it, so there may be any number of them before that.
        for (std::size_t i = 0; i < s.size() && stops <= o.Max; ++i) {
            // A timer value below -1 marks a bookmark, while -1 itself is the no-value default and
            // makes no marker.
            if (s[i].SafetyStopTimer < -1) {
                out.push_back({QStringLiteral("Bookmark ") + num(bookmark++), i});
            } else if (o.GenStop && s[i].SafetyStopTimer >= 0 &&
                       std::uint16_t(s[i].SafetyStopTimer) == profile.SafetyStopSeconds) {
                // Reached only for a non-negative timer equal to SafetyStopSeconds. The >= 0 test
                // comes first, so a negative timer is never compared after the unsigned cast.
                out.push_back({QStringLiteral("Safety stop timer started here!"), i});
                ++stops;
            }
        }
    }
    // Bearing and average-reset markers depend on the model family's layout, whatever the options
    // ask for.
    const bool bearingMarks = FamilyLayoutOf(modelType).BearingAndAvgResetMarks;
    if (bearingMarks && o.GenBearing) {
        int count = 0;
        std::int16_t last = 0;
        for (std::size_t i = 0; i < s.size() && count < o.Max; ++i) {
            const std::int16_t b = s[i].Bearing;
            // 0 and -1 carry no bearing, and a repeat of the last written bearing is skipped.
            // Samples -1, 90, 90, -1, 90, 120 give markers only at sample 1 (90°) and sample 5
            // (120°).
            if (b != 0 && b != -1 && b != last) {
                out.push_back({QStringLiteral("Bearing ") + num(b) + QChar(0x00B0), i});
                last = b;
                ++count;
            }
        }
    }
    if (bearingMarks && o.GenAvgReset) {
        int count = 0;
        // Every sample with a non-negative reset value becomes a marker. Because count is
        // pre-incremented, the first one reads "Reset average depth 1".
        for (std::size_t i = 0; i < s.size() && count < o.Max; ++i)
            if (s[i].AvgDepthReset >= 0)
                out.push_back({QStringLiteral("Reset average depth ") + num(++count), i});
    }
    return out;
}

QStringList AutomaticDiveTypes(const TProfileFacts* p, std::int32_t diveComputerType,
                               double o2Fraction, std::int32_t nostopDeco, std::int32_t alarms) {
    QStringList types;
    if (p) {
        if (p->SafetyStopDone)
            types << QStringLiteral("Safety stop");
        types << (p->MultipleAscent ? QStringLiteral("Multiple ascent")
                                    : QStringLiteral("Single ascent"));
        // Only the low byte of the type is tested, the part DiveComputerTypeOf takes from the
        // model type, so the water type is added for model types 17 to 19 only.
        const int low = diveComputerType & 0xFF;
        if (low >= 17 && low <= 19)
            types << ((p->SettingsWord & 0x00100000u) ? QStringLiteral("Sea water")
                                                      : QStringLiteral("Fresh water"));
        // With settings bit 0x1000 set, Gauge mode replaces both the Nitrox type and the
        // decompression type.
        if (p->SettingsWord & 0x1000u) {
            types << QStringLiteral("Gauge mode");
        } else {
            // Strictly above 21, so a value of exactly 21 adds no Nitrox type.
            if (o2Fraction > 21)
                types << QStringLiteral("Nitrox");
            // A negative row value means Decompression; 0 and above mean No stop.
            types << (nostopDeco < 0 ? QStringLiteral("Decompression") : QStringLiteral("No stop"));
        }
    }
    // Tested outside the profile block, so alarm bit 0x04 adds the SOS type even when the profile
    // is null.
    if (alarms & 0x04)
        types << QStringLiteral("SOS mode !!!");
    return types;
}
