#pragma once
// Partner profiles: a buddy's dive, kept in another logbook, laid over the shown dive as an extra
// depth trace of the chart (index 5 and up, axis unit "PartnerTrace") that can be shifted in
// time. The partner logbook is outside input: opened read-only on a connection of its own, read
// through explicit column lists, its profile decoded by the bounded decoders. UI thread only.

#include "core/decode/DecodeProfile.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class TDiveView;
class TMultGraph;

// One line of the dialog's dive list.
struct TPartnerDiveLine {
    qint64 Row = 0;
    qint64 DiveNumber = 0;
    QString Date;
};

// What the trace needs of a partner dive.
struct TPartnerDive {
    qint64 DiveNumber = 0;
    QByteArray Profile, Log;
    std::int32_t DiveComputerType = 0;
    int AltitudeIdx = 0;
    double MaxDepth = 0; // as stored
    bool HasProfile() const { return !Profile.isEmpty(); }
    bool OldFormat() const { return Log.contains("Format92"); }
};

class TPartnerLogbook {
public:
    // Opens `path` read-only with the logbook key; throws platform::db::Error when it is no
    // readable logbook.
    TPartnerLogbook(const QString& path, const QString& key);

    // Its dives, highest number first.
    std::vector<TPartnerDiveLine> Dives();
    std::optional<TPartnerDive> Dive(qint64 row);
    // The diver record's Text (the trace caption) and Name (the dialog's buddy name).
    QString DiverText();
    QString DiverName();

private:
    QString diverField(const char* column);
    platform::db::Connection FDb;
};

// The pen colour of trace n (a colour value with red in the low byte: 40 n + 32736).
QColor PartnerColour(int traceCount);

// Decodes the partner dive and, only when that succeeded, adds its trace to the chart and widens
// the view's scales over it. False (and nothing added) for a dive without a profile; a decoder
// failure propagates its exception with nothing added.
bool InsertPartnerTrace(TDiveView& view, TMultGraph& graph, const TPartnerDive& dive,
                        const QString& diverText, const TCalcFactory& calcFactory);
// Removes the last trace when it is a partner's; true when partner traces remain.
bool RemovePartnerTrace(TMultGraph& graph);
bool HasPartnerTrace(const TMultGraph& graph);
