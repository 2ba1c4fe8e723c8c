/*
 * Compares two handheld log entries to tell whether they are the same whole entry. Plain fields of
 * each kind go through a single std::tie tuple comparison. Lists of markers or tanks are compared
 * element by element, in order. Floating Palm values pass through Same, so a value left out (NaN)
 * in both entries counts as alike.
 */
#include "core/store/HandheldRecords.h"

#include <cmath>
#include <tuple>

namespace {

// Equal values, or both left out (NaN never equals itself).
bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Tanks match only at the same row and with every pressure, O2 fraction and PPO2 limit alike; an
// Idx of -1 in both counts as alike.
bool SameTank(const TPalmTank& a, const TPalmTank& b) {
    return a.Idx == b.Idx && Same(a.PStart, b.PStart) && Same(a.PEnd, b.PEnd) && Same(a.O2, b.O2) &&
           Same(a.PPO2Limit, b.PPO2Limit);
}

} // namespace

bool SameEntry(const TLogEntryCE& a, const TLogEntryCE& b) {
    // std::tie builds a tuple of references, so the comparison goes member by member in
    // declaration order. Header and OldProfile compare their bytes, so two empty ones are alike.
    const auto fields = [](const TLogEntryCE& r) {
        return std::tie(r.Date, r.Location, r.Site, r.Coordinates, r.Tank1Type, r.Tank2Type,
                        r.Tank3Type, r.Tank1Volume, r.Tank2Volume, r.Tank3Volume, r.PStart, r.PEnd,
                        r.PStart2, r.PEnd2, r.PStart3, r.PEnd3, r.Suit, r.Weather, r.Surface,
                        r.Water, r.Underwater, r.Remarks, r.Weight, r.Visibility, r.Buddies, r.Gear,
                        r.Header, r.OldProfile);
    };
    // The sizes are checked first so the loop can index b.Markers by a's count. Markers compare in
    // order: the same markers in another order make a different entry.
    if (fields(a) != fields(b) || a.Markers.size() != b.Markers.size())
        return false;
    for (std::size_t i = 0; i < a.Markers.size(); ++i)
        if (a.Markers[i].SampleIndex != b.Markers[i].SampleIndex ||
            a.Markers[i].Text != b.Markers[i].Text)
            return false;
    return true;
}

bool SameEntry(const TLogEntryPalm& a, const TLogEntryPalm& b) {
    const auto fields = [](const TLogEntryPalm& r) {
        return std::tie(r.ModelType, r.ComputerNumber, r.Date, r.TimeLeftOut, r.SiteIdx, r.SuitIdx,
                        r.Dress, r.SurfaceIdx, r.Workload, r.Buddies, r.Gear, r.DiveTypes,
                        r.Weather, r.Remarks, r.VoskID);
    };
    // As with CE markers, tank counts must agree before the pairwise walk, and order matters.
    if (fields(a) != fields(b) || a.Tanks.size() != b.Tanks.size())
        return false;
    for (std::size_t i = 0; i < a.Tanks.size(); ++i)
        if (!SameTank(a.Tanks[i], b.Tanks[i]))
            return false;
    // These float and day fields stay out of the tuple because == would call two absent (NaN)
    // values different; Same treats them as alike.
    return Same(a.Weight, b.Weight) && Same(a.AirTemperature, b.AirTemperature) &&
           Same(a.WaterTemperature, b.WaterTemperature) && Same(a.Current, b.Current) &&
           Same(a.Visibility, b.Visibility) && Same(a.MaxDepth, b.MaxDepth) &&
           Same(a.DiveTime, b.DiveTime) && Same(a.Interval, b.Interval);
}
