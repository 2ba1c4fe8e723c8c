// Loads a dive of a logbook into the dive window offscreen, applies tool-bar and shift actions and
// prints the window's zoom, axes and button states as JSON; with --cursor also the readout at a
// sample: every field the display, the panels and the labels show. See README.md.
//
//   diveviewdump LOGBOOK DIVE_NUMBER [--size WxH] [--do ACTIONS] [--cursor SAMPLE]

#include "args/CommandLine.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/units/UnitSettings.h"
#include "diveview/ui/DiveForm.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"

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

constexpr const char* kUsage =
    "usage: diveviewdump LOGBOOK DIVE_NUMBER [--size WxH] [--do ACTIONS] [--cursor SAMPLE]\n"
    "Shows dive DIVE_NUMBER of LOGBOOK in the dive window offscreen (default size 900x560),\n"
    "applies the comma-separated ACTIONS in order (zoomin, zoomout, panleft, panright, reset,\n"
    "shiftleft, shiftright, restore) and prints the zoom, the axes and the buttons as JSON;\n"
    "with --cursor the readout at sample SAMPLE too.\n";

class StderrPrompts : public platform::ScriptedPrompts {
public:
    void beep(platform::Beep) override {}
    void error(const QString& text) override { print("error", text); }
    void warning(const QString& text) override { print("warning", text); }
    void information(const QString& text) override { print("information", text); }

private:
    static void print(const char* kind, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", kind, qPrintable(text));
    }
};

QString colorText(const QColor& c) {
    return c.name();
}

void orvistoJson(QJsonObject& j, const TOrvistoValues& o) {
    j["Temperature"] = o.Temperature;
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

QJsonObject displayJson(const TDisplay& d) {
    QJsonObject orvisto, brev, kesto, puck, zenthra;
    orvistoJson(orvisto, d.Orvisto);
    const TBrev& b = d.Brev;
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
    };
}

} // namespace

int main(int argc, char** argv) {
    toolargs::TCommandLine args(argc, argv, kUsage,
                                {{"--size", true}, {"--do", true}, {"--cursor", true}}, 2, 2);
    if (args.Exit)
        return *args.Exit;
    bool ok = false;
    const int diveNumber = QString::fromStdString(args.Files[1]).toInt(&ok);
    if (!ok)
        return args.Refuse();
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
    int cursor = -1;
    if (args.Has("--cursor")) {
        cursor = QString::fromStdString(args.Value("--cursor")).toInt(&ok);
        if (!ok || cursor < 0)
            return args.Refuse();
    }
    QStringList actions;
    if (args.Has("--do"))
        actions = QString::fromStdString(args.Value("--do")).split(QLatin1Char(','));
    static const QStringList known{"zoomin", "zoomout",   "panleft",    "panright",
                                   "reset",  "shiftleft", "shiftright", "restore"};
    for (const QString& a : actions)
        if (!known.contains(a))
            return args.Refuse();

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StderrPrompts prompts;
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    ReadUnitSettings();
    TDiveData data{context};
    const QString logbook = QString::fromLocal8Bit(args.Files[0].c_str());
    if (!QFileInfo::exists(logbook) || !data.OpenLogbook(QFileInfo(logbook).absoluteFilePath())) {
        std::fprintf(stderr, "diveviewdump: cannot open %s\n", qPrintable(logbook));
        return 1;
    }
    bool found = false;
    for (data.tblDive.first(); !data.tblDive.eof(); data.tblDive.next())
        if (data.tblDive.field(QStringLiteral("DiveNumber")).asInteger() == diveNumber) {
            found = true;
            break;
        }
    if (!found) {
        std::fprintf(stderr, "diveviewdump: the logbook has no dive %d\n", diveNumber);
        return 1;
    }

    TDiveForm form(DefaultCalcFactory());
    form.Links.CurrentDive = [&data] { return ReadDiveRecord(data.tblDive); };
    form.resize(width, height);
    form.show();
    form.ResetZoom();
    form.RefreshDive();
    const std::map<QString, std::function<void()>> run{
        {"zoomin", [&] { form.ZoomInExecute(); }},
        {"zoomout", [&] { form.ZoomOutExecute(); }},
        {"panleft", [&] { form.PanLeftExecute(); }},
        {"panright", [&] { form.PanRightExecute(); }},
        {"reset", [&] { form.ResetProfileExecute(); }},
        {"shiftleft", [&] { form.ShiftPartnerProfile(-1.0 / 15); }},
        {"shiftright", [&] { form.ShiftPartnerProfile(1.0 / 15); }},
        {"restore", [&] { form.SpeedButtonShiftC->click(); }},
    };
    for (const QString& a : actions)
        run.at(a)();

    QJsonObject out = stateJson(form);
    if (cursor >= 0) {
        form.MoveCursorTo(cursor);
        out["cursor"] = form.View().CursorIndex();
        out["readout"] = QJsonObject{{"display", displayJson(form.Display->Display)},
                                     {"panels", panelsJson(form)},
                                     {"labels", labelsJson(form.View().Labels())}};
    }
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}
