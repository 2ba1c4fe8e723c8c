// Renders an emulated dive-computer display to PNG: the all-segments test pattern, or a display
// described in JSON. With --dump it prints every drawing operation as JSON. See README.md.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "args/JsonKeys.h"
#include "diveview/display/Display.h"
#include "platform/draw/Colors.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "platform/sys/FileReplace.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

namespace {

// Printed to standard output with status 0 for --help, and to standard error with status 2 by
// usageError on any bad command line.
const char* const kUsage =
    "usage: lcdpng [--json values.json] [--dump] out.png\n"
    "  Draws an emulated dive-computer display into out.png: the all-segments test pattern, or "
    "the\n"
    "  display type, size and values described in values.json (see README.md).\n"
    "  --dump  also print every drawing operation as JSON on standard output\n"
    "  --help  show this text\n";

// Thrown by the JSON readers below. main catches it around fromJson and prints the message after
// the file's name, with status 1, so the first bad key or value ends the run before anything is
// drawn.
struct Failure {
    QString message;
};

// Whole numbers in [low, high]; booleans as true/false or 0/1.
qint64 integer(const QJsonValue& v, const QString& name, qint64 low, qint64 high) {
    // A value that is not a number gives NaN here, but the isDouble test rejects it first. The
    // remaining tests turn away fractions and values outside the range: 2.5 fails the floor test,
    // and 300 for a range of 0 to 255 fails the upper bound.
    const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!v.isDouble() || d != std::floor(d) || d < double(low) || d > double(high))
        throw Failure{
            QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(low).arg(high)};
    return qint64(d);
}

bool boolean(const QJsonValue& v, const QString& name) {
    if (v.isBool())
        return v.toBool();
    // A number other than 0 or 1 fails with the message "from 0 to 1", so 2 is refused rather than
    // read as true.
    return integer(v, name, 0, 1) != 0;
}

// Any number up to a million either way: far past every display, short of what the value
// texts can hold.
double real(const QJsonValue& v, const QString& name) {
    // Rejects strings, non-finite values and magnitudes above a million with one message; -1000000
    // and 1000000 themselves pass.
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || std::fabs(v.toDouble()) > 1e6)
        throw Failure{name + QStringLiteral(" must be a number from -1000000 to 1000000")};
    return v.toDouble();
}

using Setter = std::function<void(const QJsonValue&, const QString&)>;

// The range comes from the field's own type: an 8-bit unsigned field takes 0 to 255. The lambda
// holds a reference to the field, so a setter must not outlive the values it writes. Every map
// below is built and used inside fromJson while the scene lives.
template <class T> Setter intField(T& field) {
    return [&field](const QJsonValue& v, const QString& name) {
        field = T(integer(v, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    };
}
Setter boolField(bool& field) {
    return [&field](const QJsonValue& v, const QString& name) { field = boolean(v, name); };
}
Setter realField(double& field) {
    return [&field](const QJsonValue& v, const QString& name) { field = real(v, name); };
}
// A date and time as "yyyy-MM-ddTHH:mm:ss" (the clock shows its time of day).
Setter dateTimeField(QDateTime& field) {
    // toString gives an empty string for a non-string value, which never parses as a valid date,
    // so either failure gets the same message.
    return [&field](const QJsonValue& v, const QString& name) {
        const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!v.isString() || !t.isValid())
            throw Failure{name + QStringLiteral(" must be a date and time as 2024-05-01T10:15:00")};
        // The field is written only after the text has parsed; a rejected value leaves the earlier
        // one in place.
        field = t;
    };
}

// Orvisto's temperature may be null, not measured (as diveviewdump writes it, for a dive without
// a profile): the field shows "--". The later models show only dives with a profile.
Setter temperatureField(TOrvistoValues& o, bool mayBeUnmeasured) {
    // Null counts as unmeasured only when mayBeUnmeasured is set, which fromJson does for the
    // Orvisto section alone. In the other models' sections null reaches intField and is refused as
    // not a number.
    return [&o, mayBeUnmeasured](const QJsonValue& v, const QString& name) {
        o.TemperatureShown = !(mayBeUnmeasured && v.isNull());
        if (o.TemperatureShown)
            intField(o.Temperature)(v, name);
    };
}

// The base set of fields. The Kesto Rul, Hockey Puck and Zenthra maps start from it, passing their
// object as its TOrvistoValues part, so their Temperature keeps the default that refuses null.
std::map<QString, Setter> orvistoFields(TOrvistoValues& o, bool mayBeUnmeasured = false) {
    return {{"Temperature", temperatureField(o, mayBeUnmeasured)},
            {"MbLevel", intField(o.MbLevel)},
            {"O2Percent", intField(o.O2Percent)},
            {"Depth", realField(o.Depth)},
            {"MaxDepth", realField(o.MaxDepth)},
            {"DiveTime", intField(o.DiveTime)},
            {"StopTime", intField(o.StopTime)},
            {"StopDepth", intField(o.StopDepth)},
            {"AscentTime", intField(o.AscentTime)},
            {"AscentCns", intField(o.AscentCns)},
            {"CnsShown", boolField(o.CnsShown)},
            {"InfoMode", intField(o.InfoMode)},
            {"AscentShown", boolField(o.AscentShown)},
            {"SlowSign", boolField(o.SlowSign)},
            {"LevelShown", boolField(o.LevelShown)},
            {"SafetyFactorSign", boolField(o.SafetyFactorSign)},
            {"NoProfileSign", boolField(o.NoProfileSign)},
            {"WarningSign", boolField(o.WarningSign)},
            {"StopState", intField(o.StopState)},
            {"DepthUnit", intField(o.DepthUnit)},
            {"SurfaceState", intField(o.SurfaceState)}};
}

// The Brev section stands alone: it carries only pressure fields, none of the Orvisto ones.
std::map<QString, Setter> brevFields(TBrevValues& b) {
    return {{"TankPressure", intField(b.TankPressure)},
            {"PressureShown", intField(b.PressureShown)},
            {"Rbt", intField(b.Rbt)},
            {"ReserveSign", boolField(b.ReserveSign)},
            {"WorkloadSign", boolField(b.WorkloadSign)},
            {"PressureUnit", intField(b.PressureUnit)}};
}

std::map<QString, Setter> kestoRulFields(TKestoRul& k) {
    // std::map::insert keeps a key that is already there. The added names have to differ from the
    // Orvisto ones to take effect, and none of the names added here occurs in orvistoFields.
    std::map<QString, Setter> f = orvistoFields(k);
    f.insert({{"TankPressure", intField(k.TankPressure)},
              {"PressureShown", intField(k.PressureShown)},
              {"Rbt", intField(k.Rbt)},
              {"ReserveSign", boolField(k.ReserveSign)},
              {"WorkloadSign", boolField(k.WorkloadSign)},
              {"PressureUnit", intField(k.PressureUnit)},
              {"SafetyStopShown", boolField(k.SafetyStopShown)},
              {"NoPressureSignal", boolField(k.NoPressureSignal)},
              {"TankSymbols", intField(k.TankSymbols)}});
    return f;
}

// Orvisto fields plus the Hockey Puck's own; Immersion takes the ISO date-time form.
std::map<QString, Setter> hockeyPuckFields(THockeyPuck& h) {
    std::map<QString, Setter> f = orvistoFields(h);
    f.insert({{"SafetyStopShown", boolField(h.SafetyStopShown)},
              {"N2Bar", intField(h.N2Bar)},
              {"IndicatorMode", intField(h.IndicatorMode)},
              {"CnsPercent", intField(h.CnsPercent)},
              {"Immersion", dateTimeField(h.Immersion)},
              {"SampleIndex", intField(h.SampleIndex)},
              {"AvgDepth", realField(h.AvgDepth)},
              {"Mod", realField(h.Mod)},
              {"FlagSign", boolField(h.FlagSign)}});
    return f;
}

// The largest set: Orvisto fields plus the Zenthra's pages, heart rate, gas, pressure and limit
// fields.
std::map<QString, Setter> zenthraFields(TZenthra& z) {
    std::map<QString, Setter> f = orvistoFields(z);
    f.insert({{"HeartRate", intField(z.HeartRate)},
              {"HeartPlusMode", boolField(z.HeartPlusMode)},
              {"HeartRateOn", boolField(z.HeartRateOn)},
              {"Page", intField(z.Page)},
              {"FahrenheitUnit", boolField(z.FahrenheitUnit)},
              {"SafetyStopShown", boolField(z.SafetyStopShown)},
              {"Stopwatch", intField(z.Stopwatch)},
              {"N2Bar", intField(z.N2Bar)},
              {"CnsPercent", intField(z.CnsPercent)},
              {"Immersion", dateTimeField(z.Immersion)},
              {"SampleIndex", intField(z.SampleIndex)},
              {"Mod", realField(z.Mod)},
              {"AvgDepth", realField(z.AvgDepth)},
              {"DepthLimit", realField(z.DepthLimit)},
              {"PpO2", realField(z.PpO2)},
              {"HeldDepth", realField(z.HeldDepth)},
              {"HeldIndex", intField(z.HeldIndex)},
              {"MissedDecoAlarm", boolField(z.MissedDecoAlarm)},
              {"LevelReducedWarning", boolField(z.LevelReducedWarning)},
              {"DepthLimitShown", boolField(z.DepthLimitShown)},
              {"DiveTimeLimitShown", boolField(z.DiveTimeLimitShown)},
              {"PpO2High", boolField(z.PpO2High)},
              {"MessageShown", boolField(z.MessageShown)},
              {"MessageWasShown", boolField(z.MessageWasShown)},
              {"TankPressure", intField(z.TankPressure)},
              {"PressureShown", intField(z.PressureShown)},
              {"Rbt", intField(z.Rbt)},
              {"PressureUnit", intField(z.PressureUnit)},
              {"NoPressureSignal", boolField(z.NoPressureSignal)},
              {"GasSwitch", intField(z.GasSwitch)},
              {"TankLabel", intField(z.TankLabel)},
              {"MultiGas", boolField(z.MultiGas)},
              {"Family", intField(z.Family)},
              {"PdisTimer", intField(z.PdisTimer)},
              {"PdisDepth", intField(z.PdisDepth)},
              {"PdisState", intField(z.PdisState)}});
    return f;
}

// Fields left out keep the values they had, and any key without a setter fails, naming the
// section. An error message names "Section.Field", for example "Zenthra.Page must be a whole
// number from …", with the range of that field's type.
void setFields(const QJsonValue& section, const QString& model,
               const std::map<QString, Setter>& fields) {
    if (!section.isObject())
        throw Failure{model + QStringLiteral(" must be an object of value fields")};
    const QJsonObject o = section.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const auto field = fields.find(it.key());
        if (field == fields.end())
            throw Failure{QStringLiteral("%1 has no value field %2").arg(model, it.key())};
        field->second(it.value(), model + QLatin1Char('.') + it.key());
    }
}

// A name gives its position in the list, so "dsDCKC" is 2. A number from 0 to 255 is used as it
// stands, even beyond the seven names.
TDCom typeOf(const QJsonValue& v) {
    static const char* const names[] = {"dsDCZ",  "dsDCKP", "dsDCKC", "dsDCKZ",
                                        "dsDCKT", "dsDCHP", "dsDCKL"};
    if (v.isString()) {
        for (int i = 0; i < 7; ++i)
            if (v.toString() == QLatin1String(names[i]))
                return TDCom(i);
        throw Failure{QStringLiteral("unknown display type ") + v.toString()};
    }
    return TDCom(integer(v, QStringLiteral("model"), 0, 255));
}

// 800 by 800 unless the JSON gives width or height. Either may be set to 0 here, and main refuses
// the empty size after reading.
struct Scene {
    TDisplay display;
    QSize size{800, 800};
};

// Keys may come in any order, and each one is applied as it is met; any key not listed fails with
// "unknown key".
void fromJson(const QJsonObject& o, Scene& scene) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("model"))
            scene.display.SetLCDType(typeOf(it.value()));
        else if (key == QLatin1String("width"))
            scene.size.setWidth(int(integer(it.value(), key, 0, 8000)));
        else if (key == QLatin1String("height"))
            scene.size.setHeight(int(integer(it.value(), key, 0, 8000)));
        else if (key == QLatin1String("Orvisto"))
            setFields(it.value(), key, orvistoFields(scene.display.Orvisto, true));
        else if (key == QLatin1String("Brev"))
            setFields(it.value(), key, brevFields(scene.display.Brev));
        else if (key == QLatin1String("KestoRul"))
            setFields(it.value(), key, kestoRulFields(scene.display.KestoRul));
        else if (key == QLatin1String("HockeyPuck"))
            setFields(it.value(), key, hockeyPuckFields(scene.display.HockeyPuck));
        else if (key == QLatin1String("Zenthra"))
            setFields(it.value(), key, zenthraFields(scene.display.Zenthra));
        else
            throw Failure{QStringLiteral("unknown key ") + key};
    }
}

// The whole client area is filled with the button-face colour before the display draws, so the PNG
// and the recording see the same sequence of calls.
void paint(Scene& scene, platform::draw::Canvas& canvas) {
    const QRect client(QPoint(0, 0), scene.size);
    canvas.fillRect(client, platform::draw::ColorFromInt(platform::draw::clBtnFace));
    scene.display.Paint(canvas, client);
}

// Which model and box each recorded operation belongs to.
class Tracer final : public TLCDTrace {
public:
    explicit Tracer(const platform::draw::RecordingCanvas& canvas) : canvas_(canvas) {}
    // The key is the count of operations recorded so far, which is the index of the next
    // operation. A model or box name therefore attaches to the first operation drawn after it
    // begins.
    void ModelBegins(const TLCD& model) override { models[canvas_.ops.size()] = model.ModelName(); }
    void BoxText(const TLCD&, const TLCDBox& box) override { boxes[canvas_.ops.size()] = box.Name; }
    std::map<std::size_t, QString> models, boxes;

private:
    const platform::draw::RecordingCanvas& canvas_;
};

// Right and bottom are exclusive edges, unlike QRect::right(): QRect(10, 20, 30, 40) gives [10,
// 20, 40, 60].
QJsonValue rectJson(const QRect& r) {
    return QJsonArray{r.left(), r.top(), r.x() + r.width(), r.y() + r.height()};
}

QJsonObject dump(Scene& scene) {
    using platform::draw::DrawOp;
    platform::draw::RecordingCanvas rec;
    Tracer tracer(rec);
    // All five models get the tracer for the recording pass only. Clearing the pointer afterwards
    // keeps them from pointing to this local tracer once dump returns.
    TLCD* const models[] = {&scene.display.Orvisto, &scene.display.Brev, &scene.display.KestoRul,
                            &scene.display.HockeyPuck, &scene.display.Zenthra};
    for (TLCD* m : models)
        m->Trace = &tracer;
    paint(scene, rec);
    for (TLCD* m : models)
        m->Trace = nullptr;

    QJsonArray ops;
    // model carries over until the next model begins. pendingBox goes only to the next text
    // operation and is then cleared. clip holds until an Unclip.
    QJsonValue model, pendingBox, clip;
    for (std::size_t i = 0; i < rec.ops.size(); ++i) {
        const DrawOp& op = rec.ops[i];
        if (const auto m = tracer.models.find(i); m != tracer.models.end())
            model = m->second;
        if (const auto b = tracer.boxes.find(i); b != tracer.boxes.end())
            pendingBox = b->second;
        // Clip and Unclip produce no entry of their own; an active clip replaces the rectangle of
        // the text drawn under it.
        if (op.kind == DrawOp::Clip) {
            clip = rectJson(op.rect);
            continue;
        }
        if (op.kind == DrawOp::Unclip) {
            clip = QJsonValue();
            continue;
        }
        // Every entry carries the same keys, with null where an operation has no such value; the
        // switch fills in "op" and the keys that apply.
        QJsonObject j{{"model", model},       {"box", QJsonValue()},      {"rect", QJsonValue()},
                      {"text", QJsonValue()}, {"font", QJsonValue()},     {"color", QJsonValue()},
                      {"inverted", false},    {"pen_width", QJsonValue()}};
        switch (op.kind) {
        case DrawOp::Text:
        case DrawOp::VerticalText:
            // A font with glyphs is reported as "glyph", any other as "text".
            j["op"] = op.font.glyphs ? "glyph" : "text";
            j["box"] = pendingBox;
            pendingBox = QJsonValue();
            j["rect"] = clip.isNull() ? rectJson(op.rect) : clip;
            j["at"] = QJsonArray{op.x1, op.y1};
            j["text"] = op.text;
            j["font"] = QJsonObject{{"face", op.font.face}, {"height", op.font.height}};
            j["color"] = op.font.color.name();
            // Text drawn in the Zenthra's background colour is marked as inverted.
            j["inverted"] = op.font.color == TZenthra::Background;
            break;
        case DrawOp::Line:
            j["op"] = "line";
            // For a line, "rect" holds its two end points rather than a box.
            j["rect"] = QJsonArray{op.x1, op.y1, op.x2, op.y2};
            j["color"] = op.pen.color.name();
            j["pen_width"] = op.pen.width;
            break;
        case DrawOp::Rectangle:
        case DrawOp::Ellipse:
            // A rectangle drawn with a brush is a filled box (the Zenthra's inverted fields).
            j["op"] = op.kind == DrawOp::Rectangle && op.brush.isValid()
                          ? QStringLiteral("box")
                          : QString::fromLatin1(platform::draw::kindName(op.kind));
            j["rect"] = rectJson(op.rect);
            j["color"] = op.pen.color.name();
            j["pen_width"] = op.pen.width;
            break;
        case DrawOp::Fill:
            j["op"] = "fill";
            j["rect"] = rectJson(op.rect);
            j["color"] = op.brush.name();
            break;
        // Any other kind is named by kindName and gives only its rectangle.
        default:
            j["op"] = platform::draw::kindName(op.kind);
            j["rect"] = rectJson(op.rect);
        }
        ops.append(j);
    }
    // Size and display type head the document so a reader can place the operations.
    return {{"width", scene.size.width()},
            {"height", scene.size.height()},
            {"lcdType", int(scene.display.LCDType())},
            {"ops", ops}};
}

// Status 2 marks bad usage, apart from the status 1 of unreadable or invalid input.
int usageError() {
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    // A drawing tool: never needs a display server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after the variable is set, because the application picks its platform plugin when it
    // is constructed.
    QGuiApplication app(argc, argv);
    if (!toolargs::ArgumentsAreText(argc, argv))
        return 1;
    bool dump = false;
    QString json, out;
    const QStringList args = app.arguments().mid(1);
    // --help wins as soon as it is met. --json needs a following argument that does not start with
    // '-' and may appear only once. A second output name or any unknown dash option is bad usage:
    // "lcdpng a.png b.png" ends with status 2.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--dump")) {
            dump = true;
        } else if (a == QLatin1String("--json")) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(u'-') || !json.isEmpty())
                return usageError();
            json = args[++i];
        } else if (a.startsWith(u'-') || !out.isEmpty()) {
            return usageError();
        } else {
            out = a;
        }
    }
    if (out.isEmpty())
        return usageError();

    // Checked before anything is written, so the PNG can never replace the JSON it was read from.
    if (!json.isEmpty() && platform::sys::SameFile(json, out)) {
        std::fprintf(stderr, "lcdpng: %s is the same file as %s; nothing was written\n",
                     qPrintable(out), qPrintable(json));
        return 1;
    }
    // The Zenthra writes in Arial: the same measured face on every machine.
    platform::draw::RegisterArialStandIn();
    Scene scene;
    // Without JSON, or with JSON that gives no model, the display type is dsDCKC, position 2 in
    // typeOf's list.
    scene.display.SetLCDType(dsDCKC);
    if (!json.isEmpty()) {
        // The display's values are a few hundred bytes.
        const std::optional<QByteArray> text = toolargs::ReadInputFile("lcdpng", json, 1 << 20);
        if (!text)
            return 1;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(*text, &error);
        // A number the parser refused, found at the error offset, is named in its own message.
        // Every other parse error, and a top level that is not an object, gets the general message
        // below.
        if (error.error == QJsonParseError::IllegalNumber &&
            !toolargs::NumberTextAt(*text, error.offset).isEmpty()) {
            std::fprintf(stderr, "lcdpng: %s: the number %s is out of range\n", qPrintable(json),
                         toolargs::NumberTextAt(*text, error.offset).constData());
            return 1;
        }
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            std::fprintf(stderr, "lcdpng: %s is no JSON object\n", qPrintable(json));
            return 1;
        }
        // The document keeps the last of two equal keys: which was meant is not known.
        if (const std::optional<QString> repeated = toolargs::RepeatedJsonKey(*text)) {
            std::fprintf(stderr, "lcdpng: %s: the key \"%s\" is given twice\n", qPrintable(json),
                         qPrintable(*repeated));
            return 1;
        }
        // Any Failure from the readers stops the run here, before the image exists.
        try {
            fromJson(doc.object(), scene);
        } catch (const Failure& failure) {
            std::fprintf(stderr, "lcdpng: %s: %s\n", qPrintable(json), qPrintable(failure.message));
            return 1;
        }
    }
    // What a readout does once after writing the values: the Zenthra's page, held maximum and
    // message toggle. The image and the dump are then drawn from the same state.
    scene.display.Zenthra.Prepare();
    // Tested after reading so that a width or height of 0 from the JSON is caught, since QImage
    // cannot hold an empty image.
    if (scene.size.isEmpty()) {
        std::fprintf(stderr, "lcdpng: the image needs a width and a height of 1 or more\n");
        return 1;
    }
    // RGB32 has no alpha channel; the button-face fill covers every pixel.
    QImage image(scene.size, QImage::Format_RGB32);
    {
        // The painter's block closes before encoding, so all drawing has finished when the image
        // is saved.
        QPainter painter(&image);
        platform::draw::PainterCanvas canvas(painter);
        paint(scene, canvas);
    }
    // Encoded in memory and written whole: a failed write leaves the old file as it was.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into the buffer fails before the target is touched, so the old file stays.
    if (!image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "lcdpng: cannot write %s\n", qPrintable(out));
        return 1;
    }
    // Only here does the target change, replaced by the whole encoded PNG.
    if (const platform::sys::TFileReplace written = platform::sys::ReplaceFile(out, encoded);
        !written.Ok()) {
        std::fprintf(stderr, "lcdpng: cannot write %s (%s)\n", qPrintable(out),
                     qPrintable(written.Reason));
        return 1;
    }
    // Written only after the PNG succeeded. The leading :: reaches the function that the local
    // bool dump hides, and it paints the same prepared scene again through the recording canvas.
    if (dump)
        std::fputs(QJsonDocument(::dump(scene)).toJson().constData(), stdout);
    return 0;
}
