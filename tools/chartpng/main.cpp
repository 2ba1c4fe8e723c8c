// Renders the profile chart to a PNG: a synthetic two-hour dive, or a chart described in JSON.
// With --dump it prints the layout and the drawing operations as JSON. See README.md.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "diveview/GraphCursor.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "platform/sys/FileReplace.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Larger pictures take minutes to draw and gigabytes to hold.
constexpr int kMaxSide = 8000;

// The array is [left, top, right, bottom] with exclusive right and bottom, unlike QRect::right().
// QRect(10, 20, 30, 40) gives [10, 20, 40, 60].
QJsonArray rectJson(const QRect& r) {
    return {r.left(), r.top(), r.x() + r.width(), r.y() + r.height()};
}

// 3601 samples run t from 0 to 120 in steps of 1/30. Depth descends at 10 per unit to 30 by t = 3,
// then eases to 18 by t = 100 with a sine ripple, then falls in a straight line to 0 at 120.
// Temperature is 24 - d / 3, so 14 at depth 30.
void syntheticDive(TMultGraph& g, TGraphCursor& cursor) {
    g.XAxis()->SetCaption("Time");
    g.XAxis()->SetAxisUnit("'");
    g.XAxis()->SetMax(120);
    g.XAxis()->FullMax = 120;
    TTrace& depth = *g.Trace(0);
    depth.SetCaption("Depth");
    depth.SetAxisUnit("m");
    depth.SetMin(40);
    depth.SetMax(0);
    depth.X.clear(), depth.Y.clear();
    TTrace& temp = *g.Trace(1);
    temp.SetCaption("Temperature");
    temp.SetAxisUnit("C");
    temp.SetMin(0), temp.SetMax(30);
    temp.X.clear(), temp.Y.clear();
    for (int i = 0; i <= 3600; ++i) {
        const double t = i / 30.0;
        const double d = t < 3     ? t * 10
                         : t < 100 ? 30 - 12 * (t - 3) / 97 + std::sin(t)
                                   : 18 * (120 - t) / 20;
        depth.AddPoint(t, d);
        temp.AddPoint(t, 24 - d / 3);
    }
    // Only the depth and temperature traces are drawn.
    g.Trace(2)->SetVisible(0);
    g.Trace(3)->SetVisible(0);
    // Bits 0 and 1 make alarm rows 0 and 1 visible.
    g.Alarms.Visible = 0b11;
    g.Alarms.WarningIntervals[0] = {10, 14, -1, 50, 52};
    g.Alarms.AlarmIntervals[1] = {100, 103};
    // Sample index 1200 is t = 1200 / 30 = 40, so the marker's y is the depth at its own x.
    TMarker* m = g.AddMarker(3, Qt::darkGreen, &depth);
    m->xPosition = 40, m->yPosition = depth.Y[1200], m->xConnect = 50, m->yConnect = 35;
    m->InfoStr = "Turtle", m->ShowLabel = 1;
    // Index 1800 puts the cursor on the sample at t = 60.
    cursor.ValueIndex = 1800;
}

// A non-string value takes the fallback. A string goes to QColor as it stands, so a name QColor
// cannot read gives an invalid colour, not the fallback.
QColor colorOf(const QJsonValue& v, QColor fallback) {
    return v.isString() ? QColor(v.toString()) : fallback;
}

// Every absent key keeps the default written beside its read. The caller has already checked that
// each trace has as many x values as y values.
void fromJson(const QJsonObject& o, TMultGraph& g, TGraphCursor& cursor) {
    // The comma operator keeps both assignments under the if, so height and face change together.
    if (o.contains("numberFont"))
        g.NumberFont.height = o["numberFont"].toObject()["height"].toInt(11),
        g.NumberFont.face = o["numberFont"].toObject()["face"].toString("Arial");
    if (o.contains("captionFont"))
        g.CaptionFont.height = o["captionFont"].toObject()["height"].toInt(11),
        g.CaptionFont.face = o["captionFont"].toObject()["face"].toString("Arial");
    const QJsonObject x = o["xAxis"].toObject();
    g.XAxis()->SetCaption(x["caption"].toString("x-Axis"));
    g.XAxis()->SetAxisUnit(x["unit"].toString());
    g.XAxis()->SetMin(x["min"].toDouble(0));
    g.XAxis()->SetMax(x["max"].toDouble(10));
    g.XAxis()->FullMin = x["fullMin"].toDouble(0);
    g.XAxis()->FullMax = x["fullMax"].toDouble(0);
    const QJsonArray traces = o["traces"].toArray();
    // At least four trace slots exist; slots beyond the JSON array are hidden.
    g.SetNTraces(std::max<int>(4, traces.size()));
    for (int i = 0; i < g.NTraces(); ++i) {
        TTrace& t = *g.Trace(i);
        if (i >= traces.size()) {
            t.SetVisible(0);
            continue;
        }
        const QJsonObject j = traces[i].toObject();
        // An absent caption keeps the one the trace already has.
        t.SetCaption(j["caption"].toString(t.Caption()));
        t.SetAxisUnit(j["unit"].toString());
        t.SetMin(j["min"].toDouble(0));
        t.SetMax(j["max"].toDouble(10));
        // Any value other than "right", including none, aligns left.
        t.SetTAlignment(j["align"].toString() == "right" ? aRight : aLeft);
        // One colour serves the pen and the scale text.
        t.SetTraceStyle(TPen{colorOf(j["color"], Qt::black), j["width"].toInt(1)});
        t.SetTextColor(colorOf(j["color"], Qt::black));
        t.SetRegularMin(j["regularMin"].toDouble(0));
        t.SetRegularMax(j["regularMax"].toDouble(0));
        t.X.clear(), t.Y.clear();
        for (const auto& v : j["x"].toArray())
            t.X.push_back(v.toDouble());
        for (const auto& v : j["y"].toArray())
            t.Y.push_back(v.toDouble());
    }
    for (const auto& v : o["markers"].toArray()) {
        const QJsonObject j = v.toObject();
        // The trace index is clamped, so -3 picks trace 0, and 9 with four traces picks trace 3.
        TMarker* m = g.AddMarker(j["kind"].toInt(), colorOf(j["color"], Qt::blue),
                                 g.Trace(std::clamp(j["trace"].toInt(0), 0, g.NTraces() - 1)));
        m->xPosition = j["x"].toDouble(), m->yPosition = j["y"].toDouble();
        m->xConnect = j["xConnect"].toDouble(), m->yConnect = j["yConnect"].toDouble();
        m->InfoStr = j["text"].toString();
        // The label is shown only when the marker has text.
        m->ShowLabel = !m->InfoStr.isEmpty();
    }
    for (const auto& v : o["alarmRows"].toArray()) {
        const QJsonObject j = v.toObject();
        // An out-of-range row is clamped, not skipped. Row 2 sets bit 1u << 2 = 4 in Visible.
        const int row = std::clamp(j["row"].toInt(), 0, kAlarmRows - 1);
        g.Alarms.Visible |= 1u << row;
        // Each list replaces the row's previous intervals rather than adding to them.
        auto fill = [](const QJsonArray& a, TDoubleArray& out) {
            out.clear();
            for (const auto& x : a)
                out.push_back(x.toDouble());
        };
        fill(j["warnings"].toArray(), g.Alarms.WarningIntervals[row]);
        fill(j["alarms"].toArray(), g.Alarms.AlarmIntervals[row]);
        g.Alarms.Hints[row] = j["hint"].toString();
    }
    // Without a cursor object the cursor is enabled at index 0 as a vertical line; only "cross"
    // selects the cross.
    const QJsonObject c = o["cursor"].toObject();
    cursor.SetCursorEnabled(c["enabled"].toBool(true));
    cursor.ValueIndex = c["index"].toInt(0);
    cursor.SetCursorType(c["type"].toString() == "cross" ? CrossLine : VerticalLine);
}

// Lines give their end points, texts their position and font, fills their rect and brush. Every
// other kind gives rect and pen, plus the brush when it is valid.
QJsonObject opJson(const platform::draw::DrawOp& op) {
    using platform::draw::DrawOp;
    QJsonObject j{{"op", platform::draw::kindName(op.kind)}};
    switch (op.kind) {
    case DrawOp::Line:
        j["from"] = QJsonArray{op.x1, op.y1}, j["to"] = QJsonArray{op.x2, op.y2};
        j["pen"] = QJsonObject{{"color", op.pen.color.name()}, {"width", op.pen.width}};
        break;
    case DrawOp::Text:
    case DrawOp::VerticalText:
        j["at"] = QJsonArray{op.x1, op.y1}, j["text"] = op.text;
        j["font"] = op.font.face, j["height"] = op.font.height, j["color"] = op.font.color.name();
        break;
    case DrawOp::Fill:
        j["rect"] = rectJson(op.rect), j["color"] = op.brush.name();
        break;
    default:
        j["rect"] = rectJson(op.rect);
        j["pen"] = QJsonObject{{"color", op.pen.color.name()}, {"width", op.pen.width}};
        if (op.brush.isValid())
            j["brush"] = op.brush.name();
    }
    return j;
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv,
                                "usage: chartpng [--json chart.json] [--dump] out.png\n",
                                {{"--json", true}, {"--dump"}}, 1, 1);
    if (args.Exit)
        return *args.Exit;
    // It only draws into pictures: no display is needed, whatever the session has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::draw::RegisterArialStandIn();
    const bool dump = args.Has("--dump");
    const QString json = QString::fromLocal8Bit(args.Value("--json").c_str());
    const QString out = QString::fromLocal8Bit(args.Files[0].c_str());
    // The check stops the picture from replacing the very description it was to be drawn from.
    if (!json.isEmpty() && platform::sys::SameFile(json, out)) {
        std::fprintf(stderr, "chartpng: %s is the same file as %s; nothing was written\n",
                     qPrintable(out), qPrintable(json));
        return 1;
    }
    TMultGraph g;
    TGraphCursor cursor(&g);
    // 1600 by 900 holds only for the synthetic dive; a JSON chart without sizes gets 800 by 450.
    QSize size(1600, 900);
    if (json.isEmpty()) {
        syntheticDive(g, cursor);
    } else {
        // A chart of the longest dive is a few megabytes of JSON.
        const std::optional<QByteArray> text = toolargs::ReadInputFile("chartpng", json, 64 << 20);
        if (!text)
            return 1;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*text, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            std::fprintf(stderr, "%s: not a chart description (a JSON object): %s\n",
                         qPrintable(json),
                         error.error != QJsonParseError::NoError ? qPrintable(error.errorString())
                                                                 : "no object");
            return 1;
        }
        const QJsonObject o = document.object();
        // Absent, a side takes its default; given, it is a whole number of pixels in range (a
        // text, a fraction or a huge number is refused, not replaced).
        const auto side = [&](const char* key, int fallback) -> std::optional<int> {
            const QJsonValue v = o[QLatin1String(key)];
            if (v.isUndefined())
                return fallback;
            const double d = v.toDouble(-1);
            if (!v.isDouble() || d != std::floor(d) || d < 1 || d > kMaxSide)
                return std::nullopt;
            return int(d);
        };
        const std::optional<int> width = side("width", 800), height = side("height", 450);
        if (!width || !height) {
            const QJsonObject given{{"width", o["width"]}, {"height", o["height"]}};
            std::fprintf(stderr,
                         "chartpng: %s: a size of %s; width and height are whole numbers from 1 "
                         "to %d\n",
                         qPrintable(json),
                         QJsonDocument(given).toJson(QJsonDocument::Compact).constData(), kMaxSide);
            return 1;
        }
        size = QSize(*width, *height);
        // A trace's points are x and y pairs.
        const QJsonArray traces = o["traces"].toArray();
        // Traces are checked before fromJson touches the graph; the message counts traces from 1.
        for (qsizetype i = 0; i < traces.size(); ++i) {
            const QJsonObject trace = traces[i].toObject();
            const qsizetype xs = trace["x"].toArray().size(), ys = trace["y"].toArray().size();
            if (xs != ys) {
                std::fprintf(stderr,
                             "chartpng: %s: trace %lld has %lld x values and %lld y values; they "
                             "are pairs\n",
                             qPrintable(json), static_cast<long long>(i + 1),
                             static_cast<long long>(xs), static_cast<long long>(ys));
                return 1;
            }
        }
        fromJson(o, g, cursor);
    }
    // Layout must run before Paint on the same canvas. painter.end() finishes the drawing before
    // the image is encoded.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::draw::PainterCanvas canvas(painter);
    g.Layout(QRect(QPoint(0, 0), size), canvas);
    g.Paint(canvas);
    if (cursor.CursorEnabled())
        cursor.Draw(canvas);
    painter.end();
    // Encoded in memory and written whole: a failed write leaves the old file as it was. A target
    // that cannot be written is told with the system's reason before the image is encoded.
    if (const platform::sys::TFileReplace allowed = platform::sys::CheckWriteTarget(out);
        !allowed.Ok()) {
        std::fprintf(stderr, "chartpng: cannot write %s (%s)\n", qPrintable(out),
                     qPrintable(allowed.Reason));
        return 1;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the file ending in lower case, so "out.PNG" is encoded as png.
    const QString format = QFileInfo(out).suffix().toLower();
    if (!image.save(&buffer, format.toLatin1().constData())) {
        std::fprintf(stderr, "chartpng: cannot write %s (no image format for the ending \"%s\")\n",
                     qPrintable(out), qPrintable(format));
        return 1;
    }
    // The encoded bytes go to ReplaceFile in one piece.
    if (const platform::sys::TFileReplace written = platform::sys::ReplaceFile(out, encoded);
        !written.Ok()) {
        std::fprintf(stderr, "chartpng: cannot write %s (%s)\n", qPrintable(out),
                     qPrintable(written.Reason));
        return 1;
    }
    // The dump runs only after the picture is written: the chart is laid out again at the same
    // size on a recording canvas, and the operations it records are printed.
    if (dump) {
        platform::draw::RecordingCanvas rec;
        g.Layout(QRect(QPoint(0, 0), size), rec);
        g.Paint(rec);
        if (cursor.CursorEnabled())
            cursor.Draw(rec);
        QJsonArray scales, icons, ops;
        for (const auto& t : g.Traces)
            scales.append(QJsonObject{{"caption", t->Caption()}, {"rect", rectJson(t->ScaleRect)}});
        for (const QRect& r : g.Alarms.IconRects)
            icons.append(rectJson(r));
        for (const auto& op : rec.ops)
            ops.append(opJson(op));
        const QJsonObject out{{"plot", rectJson(g.PlotRect)},
                              {"alarmBand", rectJson(g.AlarmBand())},
                              {"labelFontHeight", g.LabelFontHeight},
                              {"scales", scales},
                              {"iconRects", icons},
                              {"ops", ops}};
        std::fputs(QJsonDocument(out).toJson().constData(), stdout);
    }
    return 0;
}
