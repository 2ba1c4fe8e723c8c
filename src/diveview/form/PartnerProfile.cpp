/*
 * Reads a partner logbook and lays one of its dives over the chart as an extra trace.
 * TPartnerLogbook lists the dives, fetches one row and reads the diver record. InsertPartnerTrace
 * decodes the row's profile with the old or current decoder, then appends a trace that borrows the
 * depth trace's scales. Partner traces are recognised by their axis unit on the last trace, so
 * removal takes them off from the end, one per call.
 */
#include "diveview/form/PartnerProfile.h"

#include "core/decode/DecodeOldProfile.h"
#include "diveview/form/DiveView.h"
#include "platform/db/Statement.h"
#include "platform/time/DateTime.h"

#include <QLocale>
#include <cmath>

namespace {

// The chart's own traces occupy indexes 0-4; partner traces follow them.
constexpr int kOwnTraces = 5;
const QLatin1String kPartnerUnit("PartnerTrace");
constexpr int kNameSize = 50;

QString dateText(const QVariant& v) {
    // A numeric date is turned into a day by DateTimeOfDay and formatted with the C locale, so the
    // list does not depend on the user's locale. Any other value is shown as text, cut to 50
    // characters.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return QLocale::c().toString(DateTimeOfDay(v.toDouble()).date(),
                                     QStringLiteral("dd.MM.yyyy"));
    return v.toString().left(kNameSize);
}

} // namespace

TPartnerLogbook::TPartnerLogbook(const QString& path, const QString& key) {
    FDb.open(path, key, platform::db::Connection::OpenMode::ReadOnly);
}

std::vector<TPartnerDiveLine> TPartnerLogbook::Dives() {
    platform::db::Statement st(
        FDb, QStringLiteral(
                 R"(SELECT rowid, "DiveNumber", "Date" FROM "Dives" ORDER BY "DiveNumber" DESC)"));
    std::vector<TPartnerDiveLine> lines;
    while (st.step())
        lines.push_back({st.integer(0), st.integer(1), dateText(st.value(2))});
    return lines;
}

std::optional<TPartnerDive> TPartnerLogbook::Dive(qint64 row) {
    platform::db::Statement st(
        FDb, QStringLiteral(R"(SELECT "DiveNumber", "Profile", "Log", "DiveComputerType", )"
                            R"("AltitudeIdx", "MaxDepth" FROM "Dives" WHERE rowid = :row)"));
    st.bind(QStringLiteral(":row"), row);
    // No row with that rowid gives nullopt.
    if (!st.step())
        return std::nullopt;
    TPartnerDive d;
    d.DiveNumber = st.integer(0);
    d.Profile = st.value(1).toByteArray();
    d.Log = st.value(2).toByteArray();
    d.DiveComputerType = std::int32_t(st.integer(3));
    d.AltitudeIdx = int(st.integer(4));
    d.MaxDepth = st.real(5);
    return d;
}

QString TPartnerLogbook::diverField(const char* column) {
    // The column name is put into the SQL text, not bound; only the literals "Text" and "Name" are
    // passed in. No row or a NULL value gives an empty string.
    platform::db::Statement st(
        FDb, QStringLiteral(R"(SELECT "%1" FROM "UserName" ORDER BY rowid LIMIT 1)")
                 .arg(QLatin1String(column)));
    return st.step() && !st.isNull(0) ? st.value(0).toString().left(kNameSize) : QString();
}

QString TPartnerLogbook::DiverText() {
    return diverField("Text");
}

QString TPartnerLogbook::DiverName() {
    return diverField("Name");
}

QColor PartnerColour(int traceCount) {
    // Example: traceCount 6 gives 32976 = 0x80D0, so red 208, green 128 and blue 0.
    const int value = 40 * traceCount + 32736;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

bool HasPartnerTrace(const TMultGraph& graph) {
    // Only the last trace is looked at, which is why partner traces must stay at the end.
    return graph.NTraces() > kOwnTraces &&
           graph.Trace(graph.NTraces() - 1)->AxisUnit() == kPartnerUnit;
}

bool RemovePartnerTrace(TMultGraph& graph) {
    if (HasPartnerTrace(graph))
        graph.SetNTraces(graph.NTraces() - 1);
    return graph.NTraces() > kOwnTraces;
}

bool InsertPartnerTrace(TDiveView& view, TMultGraph& graph, const TPartnerDive& dive,
                        const QString& diverText, const TCalcFactory& calcFactory) {
    // As the dive window has it: a profile of fewer than six bytes is none.
    if (dive.Profile.size() < 6)
        return false;
    // Decoded first: a dive that does not decode adds nothing.
    TDoubleArray x, y;
    double peak = 0;
    if (dive.OldFormat()) {
        // The first two bytes of Log, little-endian; 0 when Log is shorter.
        const std::uint16_t typeWord =
            dive.Log.size() >= 2
                ? std::uint16_t(std::uint8_t(dive.Log[0]) | (std::uint8_t(dive.Log[1]) << 8))
                : 0;
        TOldDecodedProfile p(dive.Profile, std::uint8_t(dive.AltitudeIdx + 1), typeWord,
                             std::uint16_t(dive.DiveComputerType), 0, 0, dive.MaxDepth);
        x = p.TimeAxis;
        y = p.DepthSeries;
        peak = p.MaxDepth;
    } else {
        // Only the first 255 bytes of Log go to the decoder.
        TDecodedProfile p(dive.Profile, dive.Log.left(255), dive.DiveComputerType, 0, 0, 0, 0, 0, 0,
                          calcFactory);
        x = p.TimeAxis;
        y = p.DepthSeries;
        peak = p.MaxDepth;
    }
    // A decode with no times or unequal series adds nothing.
    if (x.empty() || x.size() != y.size())
        return false;
    // n is the new trace count, so the trace sits at n-1 and its colour follows the count.
    const int n = graph.NTraces() + 1;
    graph.SetNTraces(n);
    TTrace& t = *graph.Trace(n - 1);
    const TTrace& depth = *graph.Trace(0);
    t.SetAxisUnit(kPartnerUnit);
    const QColor colour = PartnerColour(n);
    t.SetTraceStyle(TPen{colour, 2});
    t.SetTextColor(colour);
    t.SetVisible(vCaption | vTrace);
    // The depth trace's limits are copied so both profiles share one depth scale.
    t.SetMin(depth.Min());
    t.SetMax(depth.Max());
    t.SetRegularMin(depth.RegularMin());
    t.SetRegularMax(depth.RegularMax());
    t.X = std::move(x);
    t.Y = std::move(y);
    t.LastX = t.X.empty() ? 0 : t.X.back();
    t.PeakY = peak;
    // A new trace starts unshifted in time.
    t.ShiftX = 0;
    t.SetCaption(diverText + QStringLiteral(" #") + QString::number(dive.DiveNumber));
    // The scales are asked to reach the rounded-up peak depth and last time of the trace.
    view.ScaleAxes({0, 0, int(std::ceil(t.PeakY)), int(std::ceil(t.LastX))}, false);
    return true;
}
