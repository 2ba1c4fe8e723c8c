/*
 * Reads JSON text into the settings and attentions snapshots the sheets print from, and throws
 * std::runtime_error with a "snapshot: " prefix on bad input. TFields wraps one JSON object with
 * its dotted path for messages. Each of its readers leaves the snapshot's default in place when
 * the key is absent and throws on a wrong type, so a document need only give the values that
 * differ from the defaults. Both public readers first read the top-level modelCode and deviceId
 * and refuse a model SheetModelName does not name, then read their own nested object.
 * SnapshotFieldNames runs both readers on minimal documents while the file-level key list is set,
 * which collects every key the readers look up.
 */
#include "print/SettingsSheetsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace print {

namespace {

// While set, every key a reader asks for is listed here.
QStringList* askedKeys = nullptr;

// Every refusal in this file goes through here, so callers only need to catch std::runtime_error.
[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(("snapshot: " + what).toStdString());
}

// Both a parse error and a valid document whose top level is an array or scalar are refused here.
QJsonObject Document(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        Fail(error.errorString());
    if (!doc.isObject())
        Fail(QStringLiteral("the document is not an object"));
    return doc.object();
}

// Reads the fields of one object, each only when present, and refuses a wrong type.
class TFields {
public:
    TFields(QJsonObject object, QString path)
        : object_(std::move(object)), path_(std::move(path)) {}

    void Bool(const char* key, bool& value) const {
        if (const QJsonValue v = Value(key); !v.isUndefined()) {
            if (!v.isBool())
                Wrong(key, "true or false");
            value = v.toBool();
        }
    }
    // Only a double equal to its own int conversion passes, so 12 is read and 12.5 is refused.
    void Int(const char* key, int& value) const {
        if (const QJsonValue v = Value(key); !v.isUndefined()) {
            if (!v.isDouble() || v.toDouble() != double(v.toInt()))
                Wrong(key, "a whole number");
            value = v.toInt();
        }
    }
    // A number or a string in hexadecimal ("0x3C6F7FFE").
    void Id(const char* key, std::uint32_t& value) const {
        const QJsonValue v = Value(key);
        if (v.isUndefined())
            return;
        bool ok = false;
        if (v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 4294967295.0) {
            value = static_cast<std::uint32_t>(v.toDouble());
            ok = v.toDouble() == double(value);
        } else if (v.isString()) {
            value = v.toString().toUInt(&ok, 0);
        }
        if (!ok)
            Wrong(key, "an identifier");
    }
    void Text(const char* key, QString& value) const {
        if (const QJsonValue v = Value(key); !v.isUndefined()) {
            if (!v.isString())
                Wrong(key, "a string");
            value = v.toString();
        }
    }
    // An absent key or an empty string leaves the value untouched, so "" is not an error. Any
    // other text must parse as an ISO time.
    void Time(const char* key, QTime& value) const {
        QString text;
        Text(key, text);
        if (text.isEmpty())
            return;
        value = QTime::fromString(text, Qt::ISODate);
        if (!value.isValid())
            Wrong(key, "a time HH:mm[:ss]");
    }
    void Date(const char* key, QDate& value) const {
        QString text;
        Text(key, text);
        if (text.isEmpty())
            return;
        value = QDate::fromString(text, Qt::ISODate);
        if (!value.isValid())
            Wrong(key, "a date yyyy-MM-dd");
    }
    // Each subfield is optional on its own, so {"enabled": false} keeps available at its default.
    void Control(const char* key, TSheetControl& value) const {
        if (const TFields f = Object(key); f.present_) {
            f.Bool("enabled", value.enabled);
            f.Bool("available", value.available);
        }
    }
    void Choice(const char* key, TSheetChoice& value) const {
        if (const TFields f = Object(key); f.present_) {
            f.Bool("enabled", value.control.enabled);
            f.Bool("available", value.control.available);
            f.Bool("first", value.first);
        }
    }
    bool Present() const { return present_; }
    // A missing key yields an absent TFields whose object is empty, so reads through it find
    // nothing and keep every default. Callers that need the object must check Present.
    TFields Object(const char* key) const {
        const QJsonValue v = Value(key);
        if (v.isUndefined())
            return TFields();
        if (!v.isObject())
            Wrong(key, "an object");
        return TFields(v.toObject(), Name(key));
    }
    // A missing key gives an empty array, which callers treat as no rows.
    QJsonArray Array(const char* key) const {
        const QJsonValue v = Value(key);
        if (!v.isUndefined() && !v.isArray())
            Wrong(key, "an array");
        return v.toArray();
    }

private:
    TFields() : present_(false) {}
    // The key is recorded before the lookup, even when it is absent. SnapshotFieldNames depends on
    // this, since its documents leave almost every key out.
    QJsonValue Value(const char* key) const {
        if (askedKeys && !askedKeys->contains(QLatin1String(key)))
            askedKeys->append(QLatin1String(key));
        return object_.value(QLatin1String(key));
    }
    // Builds the key's path for messages, for example "attentions.rows[2]" and "text" give
    // "attentions.rows[2].text".
    QString Name(const char* key) const {
        return path_.isEmpty() ? QString::fromLatin1(key) : path_ + '.' + QLatin1String(key);
    }
    [[noreturn]] void Wrong(const char* key, const char* what) const {
        Fail(QStringLiteral("\"%1\" is not %2").arg(Name(key), QLatin1String(what)));
    }

    QJsonObject object_;
    QString path_;
    bool present_ = true;
};

// A sheet is titled by its model: a code none of the sheets knows would head a sheet of "---".
void RequireKnownModel(int modelCode, std::uint32_t deviceId) {
    // Both values are read before this check because the name is looked up from the code and the
    // id together.
    if (SheetModelName(modelCode, deviceId).isEmpty())
        Fail(QStringLiteral("\"modelCode\" %1 is no dive computer model the sheets know (16 to "
                            "20, 24, 28)")
                 .arg(modelCode));
}

} // namespace

TSettingsSnapshot SettingsSnapshotFromJson(const QByteArray& json) {
    const TFields top(Document(json), QString());
    TSettingsSnapshot s;
    top.Int("modelCode", s.modelCode);
    top.Id("deviceId", s.deviceId);
    // Runs before the settings object is read, so an unknown model is reported ahead of any field
    // error.
    RequireKnownModel(s.modelCode, s.deviceId);
    const TFields f = top.Object("settings");
    // The object must exist, though {} is accepted and gives all defaults.
    if (!f.Present())
        Fail(QStringLiteral("\"settings\" is missing: the settings sheet prints its values"));
    f.Bool("sos", s.sos);
    f.Bool("zenthra", s.zenthra);
    f.Bool("newGeneration", s.newGeneration);
    f.Bool("orvistoRul2G", s.orvistoRul2G);
    f.Bool("gasIntegration", s.gasIntegration);
    f.Bool("gaugeModeActive", s.gaugeModeActive);
    f.Text("serial", s.serial);
    f.Text("hardware", s.hardware);
    f.Text("software", s.software);
    f.Text("dives", s.dives);
    f.Text("diveTime", s.diveTime);
    f.Text("ambientPressure", s.ambientPressure);
    f.Bool("meter", s.meter);
    f.Bool("celsius", s.celsius);
    f.Choice("waterType", s.waterType);
    f.Choice("waterContacts", s.waterContacts);
    f.Choice("gauge", s.gauge);
    f.Choice("buzzer", s.buzzer);
    f.Text("depthLimit", s.depthLimit);
    f.Control("depthLimitEdit", s.depthLimitEdit);
    f.Bool("depthLimitOn", s.depthLimitOn);
    f.Text("diveTimeLimit", s.diveTimeLimit);
    f.Control("diveTimeLimitEdit", s.diveTimeLimitEdit);
    f.Bool("diveTimeLimitOn", s.diveTimeLimitOn);
    f.Bool("alarmGroupEnabled", s.alarmGroupEnabled);
    f.Choice("alarm", s.alarm);
    f.Bool("alarmCovered", s.alarmCovered);
    f.Time("alarmTime", s.alarmTime);
    f.Text("alarmFormat", s.alarmFormat);
    f.Choice("clockAmPm", s.clockAmPm);
    f.Text("clockTimeCaption", s.clockTimeCaption);
    f.Text("clockDateCaption", s.clockDateCaption);
    f.Time("clockTime", s.clockTime);
    f.Date("clockDate", s.clockDate);
    f.Text("dateFormat", s.dateFormat);
    f.Bool("usePcTime", s.usePcTime);
    f.Text("timeCover", s.timeCover);
    f.Text("dateCover", s.dateCover);
    f.Text("utcOffset", s.utcOffset);
    f.Control("utcEdit", s.utcEdit);
    f.Text("longestDive", s.longestDive);
    f.Text("deepestDive", s.deepestDive);
    f.Control("personalEdit", s.personalEdit);
    f.Text("safetyStop", s.safetyStop);
    f.Bool("safetyGroupEnabled", s.safetyGroupEnabled);
    f.Control("safetyEdit", s.safetyEdit);
    f.Text("premixReset", s.premixReset);
    f.Text("ppo2Max", s.ppo2Max);
    f.Text("backlight", s.backlight);
    f.Bool("backlightGroupEnabled", s.backlightGroupEnabled);
    f.Control("backlightEdit", s.backlightEdit);
    f.Text("displayContrast", s.displayContrast);
    f.Control("contrastEdit", s.contrastEdit);
    f.Bool("resetSatGroupEnabled", s.resetSatGroupEnabled);
    f.Bool("resetSatDisabled", s.resetSatDisabled);
    f.Int("batteryState", s.batteryState);
    f.Int("batteryPosition", s.batteryPosition);
    f.Text("tankReserve", s.tankReserve);
    f.Text("tankPressure", s.tankPressure);
    f.Int("workSensitivity", s.workSensitivity);
    f.Bool("greyScale", s.greyScale);
    return s;
}

TAttentionsSnapshot AttentionsSnapshotFromJson(const QByteArray& json) {
    const TFields top(Document(json), QString());
    TAttentionsSnapshot s;
    top.Int("modelCode", s.modelCode);
    top.Id("deviceId", s.deviceId);
    RequireKnownModel(s.modelCode, s.deviceId);
    // No Present check here: without "attentions" the snapshot keeps useSelected false and has no
    // rows.
    const TFields f = top.Object("attentions");
    f.Bool("useSelected", s.useSelected);
    const QJsonArray rows = f.Array("rows");
    // The count is checked before any row is read, so too many rows fails even when every row is
    // well formed.
    if (rows.size() > kAttentionRowsMost)
        Fail(QStringLiteral("\"attentions.rows\" has %1 rows, more than %2")
                 .arg(rows.size())
                 .arg(kAttentionRowsMost));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].isObject())
            Fail(QStringLiteral("row %1 is not an object").arg(i + 1));
        const QString path = QStringLiteral("attentions.rows[%1]").arg(i);
        const TFields row(rows[i].toObject(), path);
        TAttentionRow r;
        row.Text("text", r.text);
        // A missing key and an empty string both leave text empty and are refused.
        if (r.text.isEmpty())
            Fail(QStringLiteral("\"%1.text\" is missing: a row prints its words").arg(path));
        row.Bool("checked", r.checked);
        row.Bool("enabled", r.enabled);
        s.rows.push_back(std::move(r));
    }
    return s;
}

QStringList SnapshotFieldNames() {
    QStringList names;
    struct TAsking {
        // The destructor clears the pointer even if a reader throws, so later reads outside this
        // function record nothing.
        explicit TAsking(QStringList& names) { askedKeys = &names; }
        ~TAsking() { askedKeys = nullptr; }
    } asking(names);
    // Code 16 is used because the model check would otherwise throw before any settings key is
    // looked up.
    SettingsSnapshotFromJson(R"({"modelCode": 16, "settings": {}})");
    // One row, so that a row's own fields are asked for too.
    AttentionsSnapshotFromJson(R"({"modelCode": 16, "attentions": {"rows": [{"text": "x"}]}})");
    return names;
}

} // namespace print
