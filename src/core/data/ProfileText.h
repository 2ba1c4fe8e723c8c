#pragma once
// The profile of one dive as a plain text table (*.txt): a header naming the columns in the
// user's units, then one line per sample (4 s apart) or, for dives of the older format, per point
// (20 s apart). Numbers use "." whatever the locale; lines end in CR LF; the text is UTF-8, and
// the header's widths count characters. UI thread (the replace question goes through prompts()).

#include "platform/db/Dataset.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TDecodedProfile;
class TOldDecodedProfile;
class TShownProfile;

// 1 chooses feet, degrees Fahrenheit and psi; anything else metres, degrees Celsius and bar.
struct TProfileTextUnits {
    int Length = 0;
    int Temperature = 0;
    int Pressure = 0;
    static TProfileTextUnits Current(); // the application context's choices
};

struct TOldTextPoint {
    std::uint16_t DepthCm = 0;
    int O2Percent = 0;
};

QByteArray ProfileText(const TDecodedProfile& profile, const TProfileTextUnits& units);
QByteArray OldProfileText(const std::vector<TOldTextPoint>& points, int lengthUnit);

// Write the table to `path`, asking before an existing file is replaced: false when the user
// refused, or when the file cannot be written (reported with the system's reason; the old file
// stays as it was).
bool WriteProfileText(const QString& path, const TDecodedProfile& profile);
bool WriteOldProfileText(const QString& path, TOldDecodedProfile& profile);

// The dive at the current row of `dives` (the dive list) written to `path` from the profile the
// dive window shows (`shown`, of the dive's format): the number of dives written, 0 for a dive
// without profile data, a window without a profile of that format, or a refused replace.
int WriteShownProfileText(const platform::db::Dataset& dives, const QString& path,
                          const TShownProfile* shown);
