#pragma once
// The profile block of a DL7 dive ("ZDP{" ... "ZDP}"): one line per 4-second sample of a decoded
// dive or per 20-second point of an older-format dive, each line written only where it tells the
// reader something new and cut to the fields that changed; with the maximum depth the end segment
// carries and, for decoded dives, the tank-use section of the questionnaire segment.
// Thread: the profile's (decoded profiles read the context's options).

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class TDecodedProfile;
class TOldDecodedProfile;

namespace dl7 {

// The field text of a sample without what repeats the text before it: cut after the first "|"
// of the tail both share, then trailing empty fields dropped down to one "|".
QString ShortenedFields(const QString& fields, const QString& previous);

// Decides per sample whether a line is written and what it holds.
class TLineShortener {
public:
    // The line of a sample (time and field text), empty when none is written. The last sample of
    // a dive always gets its line.
    QString Line(const QString& time, const QString& fields, bool last);

private:
    QString m_previous;
};

struct TProfileBlock {
    QStringList Lines;  // "ZDP{", one line per written sample, "ZDP}"
    QString MaxDepth;   // metres, as the end segment writes it
    QString GasSection; // tank use, gases and their depths and times; empty for older dives
};

// Oxygen percentages of tanks 1-3 as the dive stores them.
using TTankOxygen = std::array<double, 3>;

TProfileBlock SampleProfileBlock(const TDecodedProfile& profile, const TTankOxygen& oxygen);
TProfileBlock PointProfileBlock(TOldDecodedProfile& profile, double oxygen);

// The surface pressure in mbar of an altitude range of the older format; none outside the table.
std::optional<int> RangeSurfacePressure(int range);

} // namespace dl7
