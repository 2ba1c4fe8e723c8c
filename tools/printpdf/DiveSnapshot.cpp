/*
 * Builds printpdf's picture of the logbook's current dive as the dive window would show it,
 * without opening that window. `WindowLabels` runs a dive view offscreen to get the computed
 * labels, and `Chart` decodes the stored profile into a chart of its own. `SnapshotOfCurrentDive`
 * then joins them with a fixed table of control rectangles, the report values, the dive's pictures
 * and that chart. Each part reads the dive the dive table currently stands on, so the caller must
 * position that table first.
 */
#include "DiveSnapshot.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ProfileAccessors.h"
#include "diveview/QRMultGraph.h"
#include "diveview/form/DiveRecord.h"
#include "diveview/form/DiveView.h"
#include "platform/db/Field.h"
#include "print/data/DiveReportInputs.h"
#include "print/data/LogbookReportInputs.h"

#include <stdexcept>

namespace {

// Most controls take the defaults: font size 8, no text and shown; only captions, values and the
// hidden info panel pass more.
print::SnapshotControl Ctl(int left, int top, int width, int height, int fontSize = 8,
                           const QString& text = {}, bool visible = true) {
    return {QRect(left, top, width, height), fontSize, text, visible};
}

// A field the dataset lacks gives an empty string, so a control for a missing column shows nothing
// instead of failing.
QString Text(platform::db::Dataset& d, const QString& name) {
    const platform::db::Field* f = d.findField(name);
    return f ? f->displayText() : QString();
}

// A picture's file as the window reads it: the path the program keeps in the BLOB column.
QString PicturePath(platform::db::Dataset& pictures) {
    // An empty path comes back when the picture table has no "Picture" column.
    const platform::db::Field* f = pictures.findField(QStringLiteral("Picture"));
    return f ? f->asString() : QString();
}

// The depth and temperature of the decoded samples on the program's chart; none when the dive
// has no samples or they do not decode.
std::shared_ptr<const TQRMultGraph> Chart(platform::db::Dataset& dive) {
    const platform::db::Field* log = dive.findField(QStringLiteral("Log"));
    const platform::db::Field* profile = dive.findField(QStringLiteral("Profile"));
    const platform::db::Field* type = dive.findField(QStringLiteral("DiveComputerType"));
    // Without the log, profile or computer type fields, or with an empty profile, there is nothing
    // to decode and the snapshot goes without a chart.
    if (!log || !profile || !type || profile->asBytes().isEmpty())
        return nullptr;
    std::unique_ptr<TDecodedProfile> decoded;
    try {
        decoded = std::make_unique<TDecodedProfile>(profile->asBytes(), log->asBytes(),
                                                    std::int32_t(type->asInteger()), 0.f, 0.f, 0.f,
                                                    0.f, 0.f, 0.f);
    } catch (const std::exception&) {
        // A profile that fails to decode is treated like a missing one, so the report still builds
        // without its chart.
        return nullptr;
    }
    auto graph = std::make_shared<TQRMultGraph>();
    TMultGraph& g = graph->MultGraph;
    g.XAxis()->SetCaption(QStringLiteral("Time"));
    g.XAxis()->SetAxisUnit(QStringLiteral("'"));
    TTrace& depth = *g.Trace(0);
    TTrace& temperature = *g.Trace(1);
    depth.SetCaption(QStringLiteral("Depth"));
    temperature.SetCaption(QStringLiteral("Temperature"));
    // Both traces are emptied first so they carry only this dive's samples.
    depth.X.clear(), depth.Y.clear(), temperature.X.clear(), temperature.Y.clear();
    // The starting values of 1 keep the depth and time axes from collapsing on a dive of shallow
    // or short samples; for example, an empty sample list still gives a depth axis down to 5 and a
    // time axis of 1 minute.
    double maxDepth = 1, maxTime = 1, minTemp = 100, maxTemp = -100;
    for (const TProfileSample& s : decoded->Samples) {
        // Each sample index counts 4 seconds, so index 15 falls at 15 * 4 / 60 = 1 minute.
        const double minutes = s.Index * 4 / 60.0;
        const double d = GetSampleDepth(s), t = GetSampleTemperature(s);
        depth.AddPoint(minutes, d);
        temperature.AddPoint(minutes, t);
        maxDepth = std::max(maxDepth, d), maxTime = std::max(maxTime, minutes);
        minTemp = std::min(minTemp, t), maxTemp = std::max(maxTemp, t);
    }
    // Depth runs from 0 at the top down to the next multiple of 5 below the deepest sample: a
    // maximum of 23.4 puts the bottom at 25.
    depth.SetMin(std::ceil(maxDepth / 5) * 5);
    depth.SetMax(0);
    // The temperature range gets one degree of room on each side of the whole degrees: samples
    // from 12.3 to 18.7 span 11 to 20.
    temperature.SetMin(std::floor(minTemp) - 1);
    temperature.SetMax(std::ceil(maxTemp) + 1);
    g.XAxis()->SetMax(std::ceil(maxTime));
    g.XAxis()->FullMax = std::ceil(maxTime);
    g.SetNTraces(5); // as many as the dive window's own
    // Only depth and temperature are drawn; the further traces exist to match the window's trace
    // count but stay hidden.
    for (int i = 2; i < g.NTraces(); ++i)
        g.Trace(i)->SetVisible(0);
    return graph;
}

// The data row's labels the dive window shows for the dive (average depth, CNS, the level), as
// its view computes them from the dive and its profile.
TDiveLabels WindowLabels(platform::db::Dataset& dive) {
    const std::optional<TDiveRecord> record = ReadDiveRecord(dive);
    // A dive that cannot be read as a record gets default, empty labels.
    if (!record)
        return {};
    TMultGraph graph;
    TGraphCursor cursor{&graph};
    TDisplay display;
    TPhysGraph phys;
    TTissGraph tissue;
    // The view draws on these local chart parts, which are dropped on return; only the labels it
    // computes leave this function.
    TDiveView view{{graph, cursor, display, phys, tissue}, DefaultCalcFactory()};
    view.Units = AppContext().Units;
    view.SetUpChart();
    view.ResetZoom();
    // The labels are taken only after the view has set up and zoomed its chart and refreshed it
    // with this dive's record.
    view.RefreshDive(*record);
    return view.Labels();
}

} // namespace

print::DiveWindowSnapshot SnapshotOfCurrentDive(TDiveData& data) {
    platform::db::Dataset& dive = data.tblDive;
    // An empty dive table throws before anything is read, since every step below reads the current
    // dive.
    if (dive.isEmpty())
        throw std::runtime_error("the logbook has no dives");
    print::DiveWindowSnapshot w;
    const TDiveLabels labels = WindowLabels(dive);
    w.client = kStandInWindow;
    w.caption = labels.Caption; // as the dive window's title names the dive's computer
    w.fileLabel = print::ReportFileLabel(data);
    w.controls = {
        {"TopPanel", Ctl(0, 0, 1000, 110)},
        {"BuddyPanel", Ctl(8, 40, 36, 36)},
        {"ConditionsPanel", Ctl(230, 40, 36, 36)},
        {"GearPanel", Ctl(450, 40, 36, 36)},
        {"TankPanel", Ctl(650, 40, 36, 36)},
        {"TypePanel", Ctl(790, 40, 36, 36)},
        // The buzzer panel as the window fills it from the same labels: its caption ("OFF"
        // with the buzzer switched off), the alarm and warning captions and their marks.
        {"PanelBuzzer", Ctl(840, 40, 160, 36, 8, labels.BuzzerCaption, labels.BuzzerShown)},
        {"LabelBuzzer", Ctl(4, 10, 36, 16, 8, QStringLiteral("Buzzer"))},
        {"LabelAlarmT", Ctl(44, 10, 30, 16, 8, QStringLiteral("Alarm"), labels.BuzzerMarksShown)},
        {"LabelAlarm", Ctl(76, 10, 8, 16, 8, labels.AlarmMark, labels.BuzzerMarksShown)},
        {"LabelWarningT",
         Ctl(88, 10, 46, 16, 8, QStringLiteral("Warning"), labels.BuzzerMarksShown)},
        {"LabelWarning", Ctl(136, 10, 8, 16, 8, labels.WarningMark, labels.BuzzerMarksShown)},
        {"BuddyViewGrid", Ctl(0, 0, 0, 0, 9)},
        {"DBTextSuit", Ctl(0, 0, 150, 16)},
        {"Label18", Ctl(8, 0, 30, 16, 10, QStringLiteral("No."))},
        {"Label7", Ctl(0, 0, 40, 16, 10, QStringLiteral("Date:"))},
        {"PanelDate", Ctl(0, 6, 1000, 18)},
        {"Image6", Ctl(0, 0, 16, 16)},
        {"LbSecFactD", Ctl(0, 0, 40, 16, 10, labels.SecFactD)},
        {"PanelLocation", Ctl(300, 6, 700, 18)},
        {"DBText6", Ctl(350, 0, 200, 18)},
        {"DBText7", Ctl(0, 0, 200, 18, 11)},
        {"ProfilPanel", Ctl(0, 110, 1000, 400)},
        {"InfoPanel", Ctl(1000, 110, 0, 400, 8, {}, false)},
        {"FMGraph", Ctl(0, 44, 1000, 356)},
        {"ProfileInfoPanel", Ctl(0, 0, 1000, 44)},
        {"DiveInfoPanel", Ctl(300, 0, 500, 44)},
        // The window's row: a caption or an icon first, then its value.
        {"Label4", Ctl(70, 4, 60, 16, 9, QStringLiteral("Interval:"))},
        {"DBText3", Ctl(130, 4, 60, 16, 9)},
        {"DBText16", Ctl(130, 20, 60, 16, 9)},
        {"Label10", Ctl(820, 4, 80, 16, 9, QStringLiteral("Desat:"))},
        {"DBText11", Ctl(900, 4, 60, 16, 9)},
        {"Image3", Ctl(110, 20, 16, 16)},
        {"Image4", Ctl(820, 20, 16, 16)},
        {"DBText17", Ctl(900, 20, 60, 16, 9)},
        {"Image2", Ctl(0, 2, 16, 16)},
        {"DBText4", Ctl(20, 4, 60, 16, 9)},
        {"LbAvDepth", Ctl(120, 4, 120, 16, 9, labels.AvDepth)},
        {"Image5", Ctl(0, 20, 16, 16)},
        {"DBText5", Ctl(20, 20, 60, 16, 9, Text(dive, QStringLiteral("DiveTime")))},
        {"Label1", Ctl(120, 20, 40, 16, 9, QStringLiteral("CNS:"))},
        {"vCns", Ctl(160, 20, 80, 16, 9, labels.Cns)},
        {"PicturePanel", Ctl(0, 510, 1000, 110)},
        {"DBEdit1", Ctl(0, 0, 160, 20)},
        {"RemarksPanel", Ctl(0, 620, 1000, 80)},
        {"DBRichEdit1", Ctl(0, 0, 0, 0, 10)},
        {"lblAltitude", Ctl(0, 0, 0, 0, 8, Text(dive, QStringLiteral("AltitudeIdx")))},
    };
    // The report values are read into the same snapshot after its controls are set.
    print::ReadDiveReportValues(data, w);
    // Pictures are listed only when the picture table is open, one entry per row from first to
    // last, each with its stored path and its text.
    if (data.tblDivePicture.isActive())
        for (data.tblDivePicture.first(); !data.tblDivePicture.eof(); data.tblDivePicture.next())
            w.pictures.push_back({PicturePath(data.tblDivePicture),
                                  Text(data.tblDivePicture, QStringLiteral("Text"))});
    // The chart may be null when the profile is missing or does not decode.
    w.chart = Chart(dive);
    return w;
}
