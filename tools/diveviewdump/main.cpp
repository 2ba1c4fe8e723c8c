// Loads a dive of a logbook into the dive window offscreen, applies tool-bar and shift actions and
// prints the window's zoom, axes and button states as JSON; with --cursor also the readout at a
// sample: every field the display, the panels and the labels show. See README.md.
//
//   diveviewdump LOGBOOK DIVE_NUMBER [--size WxH] [--partner PARTNERS] [--do ACTIONS]
//                [--cursor SAMPLE]

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/store/MarkerRows.h"
#include "core/units/UnitSettings.h"
#include "diveview/form/Markers.h"
#include "diveview/form/PartnerProfile.h"
#include "diveview/ui/DiveForm.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"
#include "prompts/StderrPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// This text is printed by TCommandLine for bad or missing arguments and by each args.Refuse call.
constexpr const char* kUsage =
    "usage: diveviewdump LOGBOOK DIVE_NUMBER [--size WxH] [--partner PARTNERS] [--do ACTIONS]\n"
    "                    [--cursor SAMPLE]\n"
    "Shows dive DIVE_NUMBER of LOGBOOK in the dive window offscreen (default size 900x560) with\n"
    "its markers, lays the partner dives PARTNERS (comma-separated LOGBOOK:NUMBER) over it,\n"
    "applies the comma-separated ACTIONS in order (zoomin, zoomout, panleft, panright, reset,\n"
    "shiftleft, shiftright, restore, clearpartner) and prints the zoom, the axes, the buttons,\n"
    "the markers and the partner traces as JSON; with --cursor the readout at SAMPLE too.\n";

// Gives the colour as "#rrggbb", ignoring alpha.
QString colorText(const QColor& c) {
    return c.name();
}

// Writes the fields shared by all Orvisto-style displays. KestoRul, HockeyPuck and Zenthra are
// passed here too, so their objects start with these keys before their own.
void orvistoJson(QJsonObject& j, const TOrvistoValues& o) {
    // A temperature not measured is no value, as the window's "--" says.
    j["Temperature"] = o.TemperatureShown ? QJsonValue(o.Temperature) : QJsonValue();
    j["MbLevel"] = o.MbLevel;
    j["O2Percent"] = o.O2Percent;
    j["Depth"] = o.Depth;
    j["MaxDepth"] = o.MaxDepth;
    j["DiveTime"] = o.DiveTime;
    j["StopTime"] = o.StopTime;
    j["StopDepth"] = o.StopDepth;
    j["AscentTime"] = o.AscentTime;
    j["AscentCns"] = o.AscentCns;
    j["CnsShown"] = o.CnsShown;
    j["InfoMode"] = o.InfoMode;
    j["AscentShown"] = o.AscentShown;
    j["SlowSign"] = o.SlowSign;
    j["LevelShown"] = o.LevelShown;
    j["SafetyFactorSign"] = o.SafetyFactorSign;
    j["NoProfileSign"] = o.NoProfileSign;
    j["WarningSign"] = o.WarningSign;
    j["StopState"] = o.StopState;
    j["DepthUnit"] = o.DepthUnit;
    j["SurfaceState"] = o.SurfaceState;
}

// Every display family's object is filled, whatever display the dive uses. lcd_type gives
// LCDType() as an integer next to them.
QJsonObject displayJson(const TDisplay& d) {
    QJsonObject orvisto, brev, kesto, puck, zenthra;
    orvistoJson(orvisto, d.Orvisto);
    const TBrev& b = d.Brev;
    // Brev is the only family not built on orvistoJson; it carries only the tank pressure fields.
    brev = {{"TankPressure", b.TankPressure},
            {"PressureShown", b.PressureShown},
            {"Rbt", b.Rbt},
            {"ReserveSign", b.ReserveSign},
            {"WorkloadSign", b.WorkloadSign},
            {"PressureUnit", b.PressureUnit}};
    const TKestoRul& k = d.KestoRul;
    orvistoJson(kesto, k);
    kesto["TankPressure"] = k.TankPressure;
    kesto["PressureShown"] = k.PressureShown;
    kesto["Rbt"] = k.Rbt;
    kesto["SafetyStopShown"] = k.SafetyStopShown;
    kesto["NoPressureSignal"] = k.NoPressureSignal;
    kesto["TankSymbols"] = k.TankSymbols;
    const THockeyPuck& h = d.HockeyPuck;
    orvistoJson(puck, h);
    puck["SafetyStopShown"] = h.SafetyStopShown;
    puck["N2Bar"] = h.N2Bar;
    puck["IndicatorMode"] = h.IndicatorMode;
    puck["CnsPercent"] = h.CnsPercent;
    puck["SampleIndex"] = h.SampleIndex;
    puck["AvgDepth"] = h.AvgDepth;
    puck["Mod"] = h.Mod;
    puck["FlagSign"] = h.FlagSign;
    const TZenthra& z = d.Zenthra;
    orvistoJson(zenthra, z);
    // The heart rate is widened to qint64, one of the integer types QJsonValue takes.
    zenthra["HeartRate"] = qint64(z.HeartRate);
    zenthra["HeartPlusMode"] = z.HeartPlusMode;
    zenthra["HeartRateOn"] = z.HeartRateOn;
    zenthra["Page"] = z.Page;
    zenthra["SafetyStopShown"] = z.SafetyStopShown;
    zenthra["Stopwatch"] = z.Stopwatch;
    zenthra["N2Bar"] = z.N2Bar;
    zenthra["CnsPercent"] = z.CnsPercent;
    zenthra["SampleIndex"] = z.SampleIndex;
    zenthra["Mod"] = z.Mod;
    zenthra["AvgDepth"] = z.AvgDepth;
    zenthra["DepthLimit"] = z.DepthLimit;
    zenthra["PpO2"] = z.PpO2;
    zenthra["MissedDecoAlarm"] = z.MissedDecoAlarm;
    zenthra["LevelReducedWarning"] = z.LevelReducedWarning;
    zenthra["DepthLimitShown"] = z.DepthLimitShown;
    zenthra["DiveTimeLimitShown"] = z.DiveTimeLimitShown;
    zenthra["PpO2High"] = z.PpO2High;
    zenthra["MessageShown"] = z.MessageShown;
    zenthra["TankPressure"] = z.TankPressure;
    zenthra["PressureShown"] = z.PressureShown;
    zenthra["Rbt"] = z.Rbt;
    zenthra["NoPressureSignal"] = z.NoPressureSignal;
    zenthra["GasSwitch"] = z.GasSwitch;
    zenthra["TankLabel"] = z.TankLabel;
    zenthra["MultiGas"] = z.MultiGas;
    zenthra["PdisTimer"] = z.PdisTimer;
    zenthra["PdisDepth"] = z.PdisDepth;
    zenthra["PdisState"] = z.PdisState;
    return {
        {"lcd_type", int(d.LCDType())}, {"Orvisto", orvisto}, {"Brev", brev}, {"KestoRul", kesto},
        {"HockeyPuck", puck},           {"Zenthra", zenthra}};
}

// Tissue bars are listed in TissGraph order, each with its value and bar colour. The physiology
// panel adds its bubble, temperature and power values and the dial.
QJsonObject panelsJson(const TDiveForm& form) {
    QJsonArray bars;
    for (const auto& bar : form.Tissue->TissGraph.Bars)
        bars.append(QJsonObject{{"value", bar.Value()}, {"color", colorText(bar.BarBrush)}});
    const TPhysGraph& p = form.PhData->PhysGraph;
    return {{"tissues", bars},
            {"bubble", p.Bubble.Value()},
            {"temp", p.Temp.Value()},
            {"power", p.Power.Value()},
            {"dial", QJsonObject{{"visible", p.TachoVisible},
                                 {"metric", p.MetricTacho},
                                 {"position", p.Arrow.Position}}}};
}

// The gas maximum and gas average are null whenever their labels are hidden, rather than the stale
// text the label may still hold.
QJsonObject labelsJson(const TDiveLabels& l) {
    return {{"caption", l.Caption},
            {"average_depth", l.AvDepth},
            {"cns", l.Cns},
            {"gas_max", l.AirMaxShown ? QJsonValue(l.AirMax) : QJsonValue()},
            {"gas_average", l.AirAverageShown ? QJsonValue(l.AirAverage) : QJsonValue()},
            {"mb_level", l.SecFactD},
            {"buzzer", QJsonObject{{"shown", l.BuzzerShown},
                                   {"caption", l.BuzzerCaption},
                                   {"marks_shown", l.BuzzerMarksShown},
                                   {"alarm", l.AlarmMark},
                                   {"warning", l.WarningMark},
                                   {"warning_enabled", l.WarningEnabled}}},
            {"raw_line", l.RawLine}};
}

// Each marker is listed in the graph's order, with its number, text, position and connector point.
QJsonArray markersJson(const TMultGraph& g) {
    QJsonArray markers;
    for (const auto& m : g.Markers)
        markers.append(QJsonObject{{"idx", m->Number},
                                   {"text", m->InfoStr},
                                   {"x", m->xPosition},
                                   {"y", m->yPosition},
                                   {"x_connect", m->xConnect},
                                   {"y_connect", m->yConnect}});
    return markers;
}

// Only traces from index 5 on are listed; the traces below that index are never reported as
// partners.
QJsonArray partnersJson(const TMultGraph& g) {
    QJsonArray partners;
    for (int i = 5; i < g.NTraces(); ++i) {
        const TTrace& t = *g.Trace(i);
        const QColor c = t.TraceStyle().color;
        // The colour is packed with red in the low byte, then green, then blue: (255,0,0) gives
        // 255 and (0,0,255) gives 16711680.
        partners.append(QJsonObject{{"caption", t.Caption()},
                                    {"colour", c.red() | (c.green() << 8) | (c.blue() << 16)},
                                    {"points", int(t.X.size())},
                                    {"first_x", t.X.empty() ? 0 : t.X.front()},
                                    {"last_x", t.LastX},
                                    {"peak_y", t.PeakY},
                                    {"shift_x", t.ShiftX}});
    }
    return partners;
}

// One partner dive "LOGBOOK:NUMBER" laid over the shown dive; false with a message when it
// cannot be.
bool insertPartner(TDiveForm& form, const QString& spec) {
    // The last colon splits the spec, so a logbook path holding colons keeps them. "C:/a.log:12"
    // opens "C:/a.log" for dive 12. With no colon, or a colon first, ok stays false.
    const int colon = spec.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const qint64 number = colon > 0 ? spec.mid(colon + 1).toLongLong(&ok) : 0;
    if (!ok) {
        std::fprintf(stderr, "diveviewdump: partner %s is not LOGBOOK:NUMBER\n", qPrintable(spec));
        return false;
    }
    try {
        TPartnerLogbook book(spec.left(colon), DatabasePassword());
        // Every line with the number is tried in turn. A duplicate number moves on to the next
        // match when a dive has no profile or its trace is not inserted.
        for (const TPartnerDiveLine& line : book.Dives()) {
            if (line.DiveNumber != number)
                continue;
            const std::optional<TPartnerDive> dive = book.Dive(line.Row);
            if (dive && InsertPartnerTrace(form.View(), form.FMGraph->MultGraph, *dive,
                                           book.DiverText(), DefaultCalcFactory())) {
                // The shift panel appears only once a partner trace is in; shift_panel in the
                // state reflects this.
                form.PanelShift->show();
                form.FMGraph->Redraw();
                return true;
            }
        }
        // Reached when no line matched or no matching dive could be laid over the shown dive.
        std::fprintf(stderr, "diveviewdump: no partner dive %lld with a profile\n",
                     static_cast<long long>(number));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "diveviewdump: partner %s: %s\n", qPrintable(spec), e.what());
    }
    // An exception also ends here with false, so the caller ends the run with status 1.
    return false;
}

// Reads the state without changing it. The depth axis comes from trace 0 and the second axis from
// trace 1, so both traces must exist.
QJsonObject stateJson(TDiveForm& form) {
    const TZoomState& z = form.View().Zoom();
    const TMultGraph& g = form.FMGraph->MultGraph;
    const TXAxis& x = *g.XAxis();
    auto enabled = [](const QToolButton* b) { return b->isEnabled(); };
    return {
        {"caption", form.windowTitle()},
        {"has_profile", form.View().HasProfile()},
        {"zoom", QJsonObject{{"level", z.ZoomLevel},
                             {"pan", z.PanStep},
                             {"max_level", z.MaxZoomLevel},
                             {"max_pan", z.MaxPanStep}}},
        {"time_axis", QJsonObject{{"min", x.Min()},
                                  {"max", x.Max()},
                                  {"full_min", x.FullMin},
                                  {"full_max", x.FullMax},
                                  {"x_grids", g.xGrids()}}},
        {"depth_axis", QJsonObject{{"min", g.Trace(0)->Min()},
                                   {"max", g.Trace(0)->Max()},
                                   {"y_grids", g.yGrids()}}},
        {"second_axis", QJsonObject{{"min", g.Trace(1)->Min()}, {"max", g.Trace(1)->Max()}}},
        {"buttons", QJsonObject{{"pan_left", enabled(form.ToolButtonPanLeft)},
                                {"zoom_in", enabled(form.ToolButtonZoomIn)},
                                {"reset", enabled(form.ToolButtonReset)},
                                {"zoom_out", enabled(form.ToolButtonZoomOut)},
                                {"pan_right", enabled(form.ToolButtonPanRight)},
                                {"shift_panel", form.PanelShift->isVisible()},
                                {"shift_left", enabled(form.SpeedButtonShiftL)},
                                {"restore", enabled(form.SpeedButtonShiftC)},
                                {"shift_right", enabled(form.SpeedButtonShiftR)}}},
        {"markers", markersJson(g)},
        {"partners", partnersJson(g)},
    };
}

} // namespace

// An error of the logbook met past its opening (a page damaged or cut under the run) ends the run
// with its words, not with an abort.
int main(int argc, char** argv) try {
    toolargs::ReportFileSizeLimitAsWriteError();
    // All four options take a value. Exactly two positional arguments, the logbook and the dive
    // number, are required.
    toolargs::TCommandLine args(
        argc, argv, kUsage,
        {{"--size", true}, {"--do", true}, {"--cursor", true}, {"--partner", true}}, 2, 2);
    if (args.Exit)
        return *args.Exit;
    bool ok = false;
    // A dive number that is not an integer refuses the run with the usage text.
    const int diveNumber = QString::fromStdString(args.Files[1]).toInt(&ok);
    if (!ok)
        return args.Refuse();
    // "--size 1200x800" gives 1200 by 560 replaced with 1200 by 800. "1200" alone splits into one
    // part and leaves okW false, so it is refused, as is any side outside 1 to 8000.
    int width = 900, height = 560;
    if (args.Has("--size")) {
        const QStringList wh = QString::fromStdString(args.Value("--size")).split(QLatin1Char('x'));
        bool okW = false, okH = false;
        if (wh.size() == 2) {
            width = wh[0].toInt(&okW);
            height = wh[1].toInt(&okH);
        }
        if (!okW || !okH || width < 1 || height < 1 || width > 8000 || height > 8000)
            return args.Refuse();
    }
    // −1 means no readout; a given SAMPLE must be zero or more.
    int cursor = -1;
    if (args.Has("--cursor")) {
        cursor = QString::fromStdString(args.Value("--cursor")).toInt(&ok);
        if (!ok || cursor < 0)
            return args.Refuse();
    }
    QStringList actions;
    if (args.Has("--do"))
        actions = QString::fromStdString(args.Value("--do")).split(QLatin1Char(','));
    // Actions are checked before any window or logbook is opened. An empty --do value splits into
    // one empty name and is refused.
    static const QStringList known{"zoomin",    "zoomout",    "panleft", "panright",    "reset",
                                   "shiftleft", "shiftright", "restore", "clearpartner"};
    for (const QString& a : actions)
        if (!known.contains(a))
            return args.Refuse();

    // Must be set before QApplication is constructed, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    toolprompts::TStderrPrompts prompts{"diveviewdump"};
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    ReadUnitSettings();
    TDiveData data{context};
    const QString logbook = QString::fromLocal8Bit(args.Files[0].c_str());
    // A missing path is refused before OpenLogbook is tried.
    if (!QFileInfo::exists(logbook) || !data.OpenLogbook(QFileInfo(logbook).absoluteFilePath())) {
        std::fprintf(stderr, "diveviewdump: cannot open %s\n", qPrintable(logbook));
        return 1;
    }
    // The scan leaves tblDive on the first dive with the number. CurrentDive reads that row, so
    // the table must not move before the form loads it.
    bool found = false;
    {
        // The dive's details are read once it is found, not at every step on the way.
        const platform::db::ControlsDisabled still(data.tblDive);
        for (data.tblDive.first(); !data.tblDive.eof(); data.tblDive.next())
            if (data.tblDive.field(QStringLiteral("DiveNumber")).asInteger() == diveNumber) {
                found = true;
                break;
            }
    }
    if (!found) {
        std::fprintf(stderr, "diveviewdump: the logbook has no dive %d\n", diveNumber);
        return 1;
    }

    TDiveForm form(DefaultCalcFactory());
    // The form reads its dive from tblDive's current row each time it asks.
    form.Links.CurrentDive = [&data] { return ReadDiveRecord(data.tblDive); };
    form.resize(width, height);
    form.show();
    form.ResetZoom();
    form.RefreshDive();
    // The markers as the dive window loads them: the labels kept inside are not stored back here.
    for (const TMarkerRow& row :
         ReadMarkerRows(data.Connection, data.tblDive.field(QStringLiteral("Idx")).asInteger())) {
        // Stored marker depths are divided by the factor for the current length unit before they
        // are placed on the depth trace.
        const double factor = MarkerDepthFactor(context.Units.LengthUnit);
        // Every marker is drawn in red and attached to trace 0.
        TMarker* m = form.FMGraph->MultGraph.AddMarker(3, QColor(255, 0, 0),
                                                       form.FMGraph->MultGraph.Trace(0));
        m->Number = row.Idx;
        m->ShowLabel = 1;
        m->InfoStr = row.Text;
        m->xPosition = row.XPosition;
        m->yPosition = row.YPosition / factor;
        m->xConnect = row.XConnect;
        m->yConnect = row.YConnect / factor;
    }
    // A redraw is needed so the markers appear before partners or actions change the graph.
    form.FMGraph->Redraw();
    // Partners are inserted in the given order. The first one that fails ends the run with status
    // 1 and no JSON.
    if (args.Has("--partner"))
        for (const QString& spec :
             QString::fromLocal8Bit(args.Value("--partner").c_str()).split(QLatin1Char(',')))
            if (!insertPartner(form, spec))
                return 1;
    // at() cannot throw here, because every action name was checked against the known list before
    // the window was built.
    const std::map<QString, std::function<void()>> run{
        {"zoomin", [&] { form.ZoomInExecute(); }},
        {"zoomout", [&] { form.ZoomOutExecute(); }},
        {"panleft", [&] { form.PanLeftExecute(); }},
        {"panright", [&] { form.PanRightExecute(); }},
        {"reset", [&] { form.ResetProfileExecute(); }},
        {"shiftleft", [&] { form.ShiftPartnerProfile(-1.0 / 15); }},
        {"shiftright", [&] { form.ShiftPartnerProfile(1.0 / 15); }},
        {"restore", [&] { form.SpeedButtonShiftC->click(); }},
        {"clearpartner",
         [&] {
             // The shift panel is hidden only when RemovePartnerTrace returns false. The axes are
             // rescaled and redrawn in either case.
             if (!RemovePartnerTrace(form.FMGraph->MultGraph))
                 form.HideShiftPanel();
             form.View().RescaleAxes();
             form.FMGraph->Redraw();
         }},
    };
    // Actions run in the order given, so "zoomin,reset" and "reset,zoomin" report different zooms.
    for (const QString& a : actions)
        run.at(a)();

    // The state is taken after the actions and before the cursor moves, so it never reflects
    // --cursor.
    QJsonObject out = stateJson(form);
    if (cursor >= 0) {
        form.MoveCursorTo(cursor);
        // This reports the index the view holds after the move, which can be compared with SAMPLE.
        out["cursor"] = form.View().CursorIndex();
        out["readout"] = QJsonObject{{"display", displayJson(form.Display->Display)},
                                     {"panels", panelsJson(form)},
                                     {"labels", labelsJson(form.View().Labels())}};
    }
    // The JSON is indented and written through PutStandardOutput as one block.
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Indented);
    toolargs::PutStandardOutput(json.constData(), std::size_t(json.size()));
    // The dive window's error about the dive (its pre-dive block, its replay) is one about the
    // dive asked for.
    return toolprompts::TStderrPrompts::ErrorShown() ? 1 : 0;
} catch (const platform::db::Error& e) {
    // A database error met after opening, such as a damaged page, is reported with its own
    // message.
    std::fprintf(stderr, "diveviewdump: %s\n", qPrintable(e.message()));
    return 1;
} catch (const std::exception& e) {
    // Any other standard exception ends the run with status 1 and its text.
    std::fprintf(stderr, "diveviewdump: %s\n", e.what());
    return 1;
}
