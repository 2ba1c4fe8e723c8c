#include "core/data/DataModul.h"

#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"

#include "core/base/DatabasePassword.h"
#include "core/base/ErrorLog.h"
#include "core/base/settings/MainSettings.h"
#include "core/data/LogbookCopy.h"
#include "core/data/LogbookFileRules.h"
#include "core/data/ReadFailure.h"
#include "core/units/FieldTextBinder.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/fileread/RegularFile.h"
#include "platform/sys/FileReplace.h"
#include "platform/sys/Folders.h"
#include "platform/time/DateText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sys/stat.h>
#include <utility>

using platform::Answer;
using platform::Beep;
using platform::db::Dataset;
using platform::db::Error;
using platform::db::FieldType;

namespace {

// The version divided by 10000, with four decimals in the user's locale: 20301 shows as "2.0301",
// or as "2,0301" where the decimal separator is a comma.
QString versionText(quint32 version) {
    return QLocale().toString(double(version) / 10000.0, 'f', 4);
}

// Large blobs of the list, read when a caller asks for them.
const QStringList kDeferredDiveColumns = {QStringLiteral("Log"), QStringLiteral("Profile")};

// Pairs of a dive list field name and its column caption, applied by SetColumnTitles. A dotted
// name such as "Site.Text" is declared like any other field name.
const char* const kTitles[][2] = {
    {"DiveNumber", "Number"},
    {"Date", "Date"},
    {"Immersion", "Immersion"},
    {"Site.Text", "Site"},
    {"Location.Text", "Location"},
    {"Platform.Text", "Platform"},
    {"Water.Text", "Water"},
    {"Bottom.Text", "Bottom"},
    {"AltitudeIdx", "Altitude Class"},
    {"Weather.Text", "Weather"},
    {"Surface.Text", "Surface"},
    {"Underwater.Text", "Underwater"},
    {"Suit.Text", "Suit"},
    {"Intvl", "Interval"},
    {"DiveTime", "Dive Time"},
    {"DesatBefore", "Desat. Before"},
    {"DesatAfter", "Desat. After"},
    {"NoFly", "No Fly Time"},
    {"NostopDeco", "No Stop/-Ascent"},
    {"MaxDepth", "Max. Depth"},
    {"Visibility", "Visibility"},
    {"Weight", "Weight"},
    {"O2Fraction", "O2 Fraction"},
    {"O2Fraction2", "O2 Fraction 2"},
    {"O2Fraction3", "O2 Fraction D"},
    {"Tank1Query.Volume", "Tank Size"},
    {"Tank2Query.Volume", "Tank 2 Size"},
    {"Tank3Query.Volume", "Tank D Size"},
    {"PStart", "P. Start"},
    {"PEnd", "P. End"},
    {"PStart2", "P.2 Start"},
    {"PEnd2", "P.2 End"},
    {"PStart3", "P.D Start"},
    {"PEnd3", "P.D End"},
    {"AirTemperature", "Air Temperature"},
    {"MinWaterTemperature", "Min. Water Temp."},
    {"MaxWaterTemperature", "Max. Water Temp."},
    {"Alarms", "Alarms"},
    {"Mode", "Mode"},
    {"DiveComputerType", "DC Type"},
    {"Remarks", "Remarks"},
    {"DiveComputerNumber", "DC Number"},
    {"SecFact", "MB-level"},
    {"DepthLimit", "Max. Depth Alarm"},
    {"TimeLimit", "Dive Time Alarm"},
    {"PPO2Limit", "ppO2 Limit"},
    {"PPO2Limit2", "ppO2 Limit 2"},
    {"PPO2Limit3", "ppO2 Limit D"},
    {"NoFlyBefore", "No Fly Before"},
    {"TankPressureLimit", "Pressure Limit"},
    {"PReserveLimit", "Tank Reserve"},
    {"WorkSensitivity", "Work Sensitivity"},
    {"OutTime", "Out Time"},
    {"Tank1Query.NominalPressure", "Nom. pressure"},
    {"Tank2Query.NominalPressure", "Nom. pressure 2"},
    {"Tank3Query.NominalPressure", "Nom. pressure D"},
    {"Current", "Current"},
    {"RepetitiveNo", "Rep. No"},
    {"BatteryQ", "Battery"},
    {"Purpose", "Purpose"},
    {"Program", "Program"},
    {"Environment", "Environment"},
    {"Platform", "Platform"},
    {"DivePlan", "Dive Plan"},
    {"DiveTable", "Dive Table"},
    {"Dress", "Dress"},
    {"Apparatus", "Apparatus"},
    {"GasSource", "Gas Source"},
    {"BreathingGas", "Gas"},
    {"Decompression", "Deco"},
    {"RestBeforeDive", "Rest"},
    {"AlcoholBeforeDive", "Alcohol"},
    {"ExerciseBeforeDive", "Exercise"},
    {"ThermalComfort", "Comfort"},
    {"Workload", "Workload"},
    {"Problems", "Problems"},
    {"Malfunctions", "Malfunctions"},
    {"Symptoms", "Symptoms"},
    {"ExposureToAltitude", "Altitude"},
    {"Medication", "Medication"},
    {"Tank1Query.TankType.Text", "Tank Type"},
    {"Tank2Query.TankType.Text", "Tank 2 Type"},
    {"Tank3Query.TankType.Text", "Tank D Type"},
    {"Latitude", "Latitude"},
    {"Longitude", "Longitude"},
    {"Altitude", "Altitude"},
    {"DPressure", "Consumption"},
    {"DPressure2", "Consumption 2"},
    {"DPressure3", "Consumption D"},
    {"MODT1", "MOD"},
    {"MODT2", "MOD 2"},
    {"MODT3", "MOD D"},
    {"CNSBefore", "CNS Before"},
    {"CNSAfter", "CNS After"},
    {"AverageDepth", "Average depth"},
    {"AverageHR", "Average heart rate"},
};

// SetColumnTitles hides these fields after it sets the captions, so a field that is in both tables
// keeps its caption while hidden.
const char* const kHiddenListFields[] = {
    "NostopDeco",      "Alarms",     "Mode",          "DiveComputerType", "DiveComputerNumber",
    "DiveTimeCounter", "Log",        "Profile",       "SiteIdx",          "SuitIdx",
    "WeatherIdx",      "SurfaceIdx", "UnderwaterIdx", "Remarks"};

} // namespace

// Opens the source on a connection of its own and exports it to target with the same password,
// leaving the module's Connection untouched. SaveLogbookAs wraps this call in a catch of the
// connection's Error.
bool CompactLogbook(const QString& source, const QString& target) {
    platform::db::Connection db;
    db.open(source, DatabasePassword());
    db.exportTo(target, DatabasePassword());
    return true;
}

// The stored password, or DefaultDatabasePassword when none is stored. Every open, export and
// check in this module takes its password from here.
QString DatabasePassword() {
    const QString value = TMainSettings::DatabasePassword();
    return value.isEmpty() ? QString::fromLatin1(DefaultDatabasePassword) : value;
}

// All datasets share the module's Connection, and List works on tblDive and Tables. The
// constructor only wires things up: it calls no open, so no logbook is read until OpenLogbook
// runs.
TDiveData::TDiveData(TAppContext& context, QObject* parent)
    : QObject(parent), Context(context), tblDive(Connection), tblDiveTmp(Connection),
      tblTemp(Connection), tblRelationTmp(Connection), CopyQuery(Connection), tblSite(Connection),
      tblLocation(Connection), tblWater(Connection), tblPlatform(Connection), tblBottom(Connection),
      tblBuddy(Connection), tblTank(Connection), tblFish(Connection), tblWeather(Connection),
      tblSurface(Connection), tblUnderwater(Connection), tblSuit(Connection),
      tblTankType(Connection), tblGear(Connection), tblActivity(Connection), tblType(Connection),
      tblWreck(Connection), tblUserName(Connection), tblBuddyRel(Connection),
      tblGearRel(Connection), tblActivityRel(Connection), tblTypeRel(Connection),
      tblFishRel(Connection), tblMarker(Connection), tblDivePicture(Connection),
      tblBuddyQuery(Connection), tblGearQuery(Connection), tblActivityQuery(Connection),
      tblTypeQuery(Connection), tblFishQuery(Connection), tblConditionQuery(Connection),
      tblTank1Query(Connection), tblTank2Query(Connection), tblTank3Query(Connection),
      tblSitePictures(Connection), tblWreckPictures(Connection), Tables(Connection),
      List(tblDive, Tables), Check(Connection) {
    // One hook for the three datasets that post dive rows (tblDive, tblDiveTmp and CopyQuery), so
    // OutTime is recomputed whichever of them writes the row.
    auto beforePost = [this](Dataset& d) { tblDiveBeforePost(d); };
    tblDive.beforePost = beforePost;
    // The list holds its keys and reads the rows its windows show: a logbook of any size opens
    // at once and stays small.
    tblDive.setFetchOnDemand(true);
    // tblDiveTmp is the Dives table itself, keyed by DiveNumber, apart from the list's query.
    tblDiveTmp.setTable(QStringLiteral("Dives"), {QStringLiteral("DiveNumber")});
    tblDiveTmp.beforePost = beforePost;
    tblRelationTmp.setTable(QStringLiteral("BuddyRelation"), {QStringLiteral("DiveIdx")});
    CopyQuery.beforePost = beforePost;
    List.DeclareCalculatedFields();
    List.DetailQueries = {&tblBuddyQuery, &tblConditionQuery, &tblActivityQuery, &tblTypeQuery,
                          &tblFishRel,    &tblFishQuery,      &tblGearQuery,     &tblTank1Query,
                          &tblTank2Query, &tblTank3Query};
    List.DivePictures = &tblDivePicture;
    // Every field shows and takes its text through the handlers of its column.
    const QStringList dives{QStringLiteral("Dives")};
    // tblDive reads through the list query that OpenLogbook sets, so its fields take handlers from
    // both the Dives and the DiveList columns.
    BindFieldTexts(tblDive, {QStringLiteral("Dives"), QStringLiteral("DiveList")});
    BindFieldTexts(tblDiveTmp, dives);
    const std::pair<Dataset*, const char*> bound[] = {
        {&tblBuddy, "Buddy"},       {&tblFish, "Fish"},   {&tblFishRel, "FishRelation"},
        {&tblLocation, "Location"}, {&tblSite, "Site"},   {&tblTank, "Tank"},
        {&tblUserName, "UserName"}, {&tblWater, "Water"}, {&tblWreck, "Wreck"}};
    for (const auto& [dataset, table] : bound)
        BindFieldTexts(*dataset, {QString::fromLatin1(table)});
    BindFieldTexts(tblFishQuery, {QStringLiteral("Fish"), QStringLiteral("FishRelation")});
    const std::pair<Dataset*, const char*> lookups[] = {{&tblBuddy, "tblBuddy"},
                                                        {&tblActivity, "tblActivity"},
                                                        {&tblGear, "tblGear"},
                                                        {&tblType, "tblType"},
                                                        {&tblLocation, "tblLocation"},
                                                        {&tblSite, "tblSite"},
                                                        {&tblWater, "tblWater"},
                                                        {&tblPlatform, "tblPlatform"},
                                                        {&tblUnderwater, "tblUnderwater"},
                                                        {&tblBottom, "tblBottom"},
                                                        {&tblWeather, "tblWeather"},
                                                        {&tblSuit, "tblSuit"},
                                                        {&tblTankType, "tblTankType"},
                                                        {&tblSurface, "tblSurface"},
                                                        {&tblUserName, "tblUserName"},
                                                        {&tblWreck, "tblWreck"},
                                                        {&tblTank, "tblTank"},
                                                        {&tblFish, "tblFish"}};
    for (const auto& [dataset, name] : lookups)
        BindLookupPostError(*dataset, QString::fromLatin1(name));
    // List's signals go out as the module's signals of the same names.
    connect(&List, &TDiveList::orderDirectionChanged, this, &TDiveData::orderDirectionChanged);
    connect(&List, &TDiveList::navigatorStateChanged, this, &TDiveData::navigatorStateChanged);
    connect(&List, &TDiveList::currentDiveChanged, this, &TDiveData::currentDiveChanged);

    const QStringList byText{QStringLiteral("Text")};
    // These eight lookups are keyed by their Text column; the ones from Weather on get setTable
    // without key columns.
    tblSite.setTable(QStringLiteral("Site"), byText);
    tblLocation.setTable(QStringLiteral("Location"), byText);
    tblWater.setTable(QStringLiteral("Water"), byText);
    tblPlatform.setTable(QStringLiteral("Platform"), byText);
    tblBottom.setTable(QStringLiteral("Bottom"), byText);
    tblBuddy.setTable(QStringLiteral("Buddy"), byText);
    tblTank.setTable(QStringLiteral("Tank"), byText);
    tblFish.setTable(QStringLiteral("Fish"), byText);
    tblWeather.setTable(QStringLiteral("Weather"));
    tblSurface.setTable(QStringLiteral("Surface"));
    tblUnderwater.setTable(QStringLiteral("Underwater"));
    tblSuit.setTable(QStringLiteral("Suit"));
    tblTankType.setTable(QStringLiteral("TankType"));
    tblGear.setTable(QStringLiteral("Gear"));
    tblActivity.setTable(QStringLiteral("Activity"));
    tblType.setTable(QStringLiteral("Type"));
    tblWreck.setTable(QStringLiteral("Wreck"));
    tblUserName.setTable(QStringLiteral("UserName"));

    const QString idx = QStringLiteral("Idx"), diveIdx = QStringLiteral("DiveIdx");
    // Makes d a detail of tblDive: d is keyed by link and follows tblDive's current row through
    // Idx equal to link.
    auto detail = [&](Dataset& d, const char* table, const QString& link) {
        d.setTable(QString::fromLatin1(table), {link});
        d.setMaster(&tblDive, {idx}, {link});
    };
    // Relation tables, markers and dive pictures point at the dive through DiveIdx.
    detail(tblBuddyRel, "BuddyRelation", diveIdx);
    detail(tblGearRel, "GearRelation", diveIdx);
    detail(tblActivityRel, "ActivityRelation", diveIdx);
    detail(tblTypeRel, "TypeRelation", diveIdx);
    detail(tblFishRel, "FishRelation", diveIdx);
    detail(tblMarker, "Marker", diveIdx);
    detail(tblDivePicture, "DivePictures", diveIdx);
    // The query views instead link through their own Idx column.
    detail(tblBuddyQuery, "BuddyQuery", idx);
    detail(tblGearQuery, "GearQuery", idx);
    detail(tblActivityQuery, "ActivityQuery", idx);
    detail(tblTypeQuery, "TypeQuery", idx);
    detail(tblFishQuery, "FishQuery", idx);
    detail(tblConditionQuery, "ConditionQuery", idx);
    // The tank views carry the dive's Idx, so they follow the dive by it.
    detail(tblTank1Query, "Tank1Query", idx);
    detail(tblTank2Query, "Tank2Query", idx);
    detail(tblTank3Query, "Tank3Query", idx);
    // Site and wreck pictures follow those lookups, not the dive, by SiteIdx and WreckIdx matched
    // against the lookup's Idx.
    tblSitePictures.setTable(QStringLiteral("SitePictures"), {QStringLiteral("SiteIdx")});
    tblSitePictures.setMaster(&tblSite, {idx}, {QStringLiteral("SiteIdx")});
    tblWreckPictures.setTable(QStringLiteral("WreckPictures"), {QStringLiteral("WreckIdx")});
    tblWreckPictures.setMaster(&tblWreck, {idx}, {QStringLiteral("WreckIdx")});

    // One data source for each dataset a window can show. tblDiveTmp, tblTemp, tblRelationTmp and
    // CopyQuery get none.
    const std::pair<platform::db::DataSource*, Dataset*> sources[] = {
        {&srcDive, &tblDive},
        {&srcSite, &tblSite},
        {&srcLocation, &tblLocation},
        {&srcWater, &tblWater},
        {&srcPlatform, &tblPlatform},
        {&srcBottom, &tblBottom},
        {&srcBuddy, &tblBuddy},
        {&srcTank, &tblTank},
        {&srcFish, &tblFish},
        {&srcWeather, &tblWeather},
        {&srcSurface, &tblSurface},
        {&srcUnderwater, &tblUnderwater},
        {&srcSuit, &tblSuit},
        {&srcTankType, &tblTankType},
        {&srcGear, &tblGear},
        {&srcActivity, &tblActivity},
        {&srcType, &tblType},
        {&srcWreck, &tblWreck},
        {&srcUserName, &tblUserName},
        {&srcBuddyRel, &tblBuddyRel},
        {&srcGearRel, &tblGearRel},
        {&srcActivityRel, &tblActivityRel},
        {&srcTypeRel, &tblTypeRel},
        {&srcFishRel, &tblFishRel},
        {&srcMarker, &tblMarker},
        {&srcDivePicture, &tblDivePicture},
        {&srcBuddyQuery, &tblBuddyQuery},
        {&srcGearQuery, &tblGearQuery},
        {&srcActivityQuery, &tblActivityQuery},
        {&srcTypeQuery, &tblTypeQuery},
        {&srcFishQuery, &tblFishQuery},
        {&srcConditionQuery, &tblConditionQuery},
        {&srcTank1Query, &tblTank1Query},
        {&srcTank2Query, &tblTank2Query},
        {&srcTank3Query, &tblTank3Query},
        {&srcSitePictures, &tblSitePictures},
        {&srcWreckPictures, &tblWreckPictures},
    };
    for (const auto& [source, dataset] : sources)
        source->setDataset(dataset);
    // Titles and entry characters are field metadata: every module carries them, the first one
    // also has the list window refit its columns.
    SetColumnTitles();
    // Every dataChange of srcDive, whatever the field, goes to List.srcDive1DataChange; the field
    // pointer is not used.
    connect(&srcDive, &platform::db::DataSource::dataChange, this,
            [this](const platform::db::Field*) { List.srcDive1DataChange(); });
}

TDiveData::~TDiveData() {
    // Going away: no window is to follow the list as it closes.
    List.DiveWindowSync = false;
    // CloseDatasets also cancels Check and resets the stored data version.
    CloseDatasets();
}

std::vector<Dataset*> TDiveData::AllDatasets() {
    // Details first, so that closing a master does not re-query them.
    return {&tblBuddyRel,   &tblGearRel,      &tblActivityRel,    &tblTypeRel,    &tblFishRel,
            &tblMarker,     &tblDivePicture,  &tblBuddyQuery,     &tblGearQuery,  &tblActivityQuery,
            &tblTypeQuery,  &tblFishQuery,    &tblConditionQuery, &tblTank1Query, &tblTank2Query,
            &tblTank3Query, &tblSitePictures, &tblWreckPictures,  &tblDive,       &tblDiveTmp,
            &tblTemp,       &tblRelationTmp,  &CopyQuery,         &tblSite,       &tblLocation,
            &tblWater,      &tblPlatform,     &tblBottom,         &tblBuddy,      &tblTank,
            &tblFish,       &tblWeather,      &tblSurface,        &tblUnderwater, &tblSuit,
            &tblTankType,   &tblGear,         &tblActivity,       &tblType,       &tblWreck,
            &tblUserName};
}

void TDiveData::CloseDatasets() {
    // Check is cancelled before any dataset closes.
    Check.Cancel();
    // With -1, the next FollowChangesElsewhere only records the version it reads and does not
    // reload.
    m_dataVersion = -1;
    for (Dataset* d : AllDatasets())
        d->close();
}

// Called from the constructor before any logbook is open, so it works only on declared fields:
// captions, hidden fields, display formats and allowed characters.
void TDiveData::SetColumnTitles() {
    // Kept until the end of the function, so it covers every declaration on tblDive below.
    const platform::db::ControlsDisabled quiet(tblDive);
    for (const auto& [name, title] : kTitles)
        tblDive.declareField(QString::fromLatin1(name)).setDisplayLabel(QString::fromLatin1(title));
    for (const auto name : kHiddenListFields)
        tblDive.declareField(QString::fromLatin1(name)).setVisible(false);
    const QLocale locale;
    // Dates take the locale's short date format. Immersion, OutTime and the wreck's SankTime take
    // the short time format from localeFormats.
    tblDive.declareField(QStringLiteral("Date")).setDisplayFormat(ShortDateFormat(locale));
    const QString timeFormat = localeFormats().ShortTimeFormat;
    for (const auto name : {"Immersion", "OutTime"})
        tblDive.declareField(QString::fromLatin1(name)).setDisplayFormat(timeFormat);
    tblWreck.declareField(QStringLiteral("SankTime")).setDisplayFormat(timeFormat);

    // Coordinates may be typed with hemisphere letters, degree sign, minutes and seconds marks.
    const QString coordinateChars = QStringLiteral("0123456789+-.,Ee") + locale.decimalPoint() +
                                    QStringLiteral("\"'NSWnsw") + QChar(0xB0);
    tblSite.declareField(QStringLiteral("Latitude")).setValidChars(coordinateChars);
    tblSite.declareField(QStringLiteral("Longitude")).setValidChars(coordinateChars);
}

// Runs only for the module that the context holds as DiveData; any other instance returns true and
// opens nothing. The result says whether the program goes on.
bool TDiveData::DataModuleCreate() {
    if (Context.DiveData.get() != this)
        return true;

    // Before any logbook opens, the list starts unsynchronised, shows no dive and is ordered by
    // DiveNumber descending, and the windows are told the direction.
    List.DiveWindowSync = false;
    List.ShownDiveIdx = -1;
    emit startupBegun();
    List.PrimaryOrder = QStringLiteral(" ORDER BY [DiveNumber]");
    List.SecondaryOrder.clear();
    List.Descending = true;
    emit orderDirectionChanged(true);

    const TStartupSwitches& switches = Context.Switches;
    // switches refers to Context.Switches, so this name and the default set below show in
    // switches.LogbookFileName at once; the exists check reads the name just set.
    SetLogbookFileName(TMainSettings::LogbookFileName());
    // With no stored name and no command-line name, the default logbook is used. It lies in the
    // documents folder, or in the home folder when there is none, and the folder is created if
    // missing.
    if (switches.LogbookFileName.isEmpty() && switches.CommandLineLogbook.isEmpty()) {
        // An existing default logbook is opened, never overwritten.
        QString folder = platform::sys::documentsFolder();
        if (folder.isEmpty())
            folder = QDir::homePath();
        QDir().mkpath(folder);
        SetLogbookFileName(QDir(folder).filePath(QString::fromLatin1(DefaultLogbookName)));
        if (!QFileInfo::exists(switches.LogbookFileName))
            CreateLogbookFromTemplate(switches.LogbookFileName);
    }

    platform::FileDialogOptions options;
    // A command-line logbook takes precedence over the stored one on the first try.
    options.fileName = switches.CommandLineLogbook.isEmpty() ? switches.LogbookFileName
                                                             : switches.CommandLineLogbook;
    options.defaultExt = QStringLiteral(".flb");
    options.filter =
        QStringLiteral("Fathomlog Logbook|*.flb|Compressed Logbook|*.fl_|All files (*.*)|*.*");
    options.mustExist = false; // a new name creates a new logbook
    bool opened = false;
    // Each pass tries the current name. On failure the user picks another name, and a cancel ends
    // the loop. A chosen name that does not exist yet is first made into a new logbook.
    for (;;) {
        if (OpenLogbook(options.fileName)) {
            opened = true;
            // Titles are announced only after a logbook has opened in full.
            emit columnTitlesChanged();
            break;
        }
        const std::optional<QString> chosen = fileDialogs().openFile(options);
        if (!chosen)
            break;
        options.fileName = *chosen;
        if (!QFileInfo::exists(options.fileName))
            NewLogbook(options.fileName);
    }
    // After a damaged logbook the program goes on with none open, so that the user can make a
    // new one and import the dives as the message advised; any other cancel ends the program.
    const bool goesOn = opened || FLastOpenDamaged;
    // With no logbook open, datasets and connection are closed, so a connection left by a failed
    // attempt is released.
    if (!opened) {
        CloseDatasets();
        Connection.close();
    }
    // Sent on both paths, also when no logbook opened.
    emit startupFinished();

    // DateEntryFormat is set on every path out, also when no logbook opened.
    DateEntryFormat = ShortDateFormat();
    return goesOn;
}

void TDiveData::SetLogbookFileName(const QString& file) {
    // The name goes into the context first, so PublishErrorLogFacts reads the new one.
    Context.Switches.LogbookFileName = file;
    PublishErrorLogFacts(Context);
}

void TDiveData::RefreshCaption() {
    emit captionChanged(Context.Switches.LogbookFileName);
}

// Always closes the open logbook first, so no earlier logbook stays open after a failure; the
// error is then shown with a beep and the result is false.
bool TDiveData::ConnectLogbook(const QString& file) {
    CloseDatasets();
    Connection.close();
    try {
        Connection.open(file, DatabasePassword());
        return true;
    } catch (const Error& e) {
        prompts().beep(Beep::Error);
        prompts().error(QStringLiteral("Open Logbook") + QStringLiteral(": ") + e.message());
        return false;
    }
}

// Accepts the logbook as it is when its SWVersion equals CurrentLogbookVersion; otherwise it
// offers to convert it. file is passed in and out: after a conversion it holds the converted
// file's path.
bool TDiveData::CheckLogbookVersion(QString& file) {
    quint32 version = 0;
    try {
        tblTemp.close();
        // The first row of the "Fathomlog" table holds the logbook's version and, in the current
        // version, the template dive.
        tblTemp.setTable(QStringLiteral("Fathomlog"));
        tblTemp.open();
        tblTemp.first();
        version = quint32(tblTemp.field(QStringLiteral("SWVersion")).asInteger());
        if (version == quint32(CurrentLogbookVersion)) {
            const platform::db::Field* t = tblTemp.findField(QStringLiteral("Template"));
            // A missing or null Template field means no template dive, which is -1.
            Tables.TemplateDiveIdx = t && !t->isNull() ? std::int32_t(t->asInteger()) : -1;
            tblTemp.close();
            return true;
        }
        tblTemp.close();
    } catch (const Error& e) {
        // A read failure goes to ShowReadFailure, which also records whether the file is damaged.
        tblTemp.close();
        ShowReadFailure(file, e);
        return false;
    }

    // Equality has already returned above, so this refuses versions below LowestConvertibleVersion
    // and versions newer than this program.
    if (version < quint32(LowestConvertibleVersion) || version >= quint32(CurrentLogbookVersion)) {
        prompts().beep(Beep::Error);
        prompts().error(
            QStringLiteral("Unable to convert the logbook for this version of Fathomlog. "
                           "Logbook version: ") +
            versionText(version) + QStringLiteral("."));
        return false;
    }
    prompts().beep(Beep::Information);
    if (prompts().yesNo(QStringLiteral("Convert version ") + versionText(version) +
                        QStringLiteral(" logbook to version ") +
                        versionText(quint32(CurrentLogbookVersion)) +
                        QStringLiteral(" logbook?")) != Answer::Yes)
        return false;

    // A converted logbook starts with no template dive set, as a missing Template field would
    // read.
    Tables.TemplateDiveIdx = -1;
    // Examples: "Dive.FLB" is converted into itself, and "Dive.old.fl_" becomes "Dive.old.flb" in
    // the same folder.
    const QFileInfo info(file);
    // An flb logbook, whatever the case of its extension, is converted into itself.
    const QString result =
        info.suffix().compare(QLatin1String("flb"), Qt::CaseInsensitive) == 0
            ? info.absoluteFilePath()
            : QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".flb"));
    prompts().beep(Beep::Question);
    // An flb converted into itself always exists, so the user also confirms replacing it.
    if (QFileInfo::exists(result) && prompts().yesNo(ReplaceFileQuestion(result)) != Answer::Yes)
        return false;
    // refuse shows the error with a beep and yields false, the result of every refused step below.
    const auto refuse = [this](const QString& text) {
        prompts().beep(Beep::Error);
        prompts().error(text);
        return false;
    };
    const auto notWritten = [&result](const QString& reason) {
        return QStringLiteral("The file '%1' could not be written (%2).").arg(result, reason);
    };
    // Nothing is written while another program writes the logbook, and no other program writes
    // it until the converted logbook has taken its place.
    platform::db::Connection held;
    try {
        held.open(file, DatabasePassword());
        held.reserveForWriting();
    } catch (const Error& e) {
        return refuse(e.message());
    }
    // Only an existing regular file is tested here. A missing result, or something else of that
    // name, goes on to the work file, whose Start gives its own reason.
    struct stat st {};
    if (::stat(QFile::encodeName(result).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        !platform::sys::PermissionBitsAllowWriting(st))
        return refuse(notWritten(QStringLiteral("it is read-only")));
    // The converted logbook is made under a name of its own beside the file the result names
    // (links followed) and takes that file's place only when whole.
    platform::sys::TWorkFile work(result);
    // A failed Start changes nothing: the current logbook is still open.
    if (const platform::sys::TFileReplace started = work.Start({}); !started.Ok())
        return refuse(notWritten(started.Reason));
    // The current logbook closes only now, after every check that can refuse without changing
    // anything.
    CloseDatasets();
    Connection.close();
    // On No, the template step has already shown its own message.
    if (CreateLogbookFromTemplate(work.Path()) != Answer::Yes)
        return false;
    try {
        // Every row is copied; the old file stays as a backup next to the converted one.
        ConvertLogbookInto(file, work.Path());
    } catch (const std::exception& e) {
        CloseDatasets();
        Connection.close();
        // A statement is for the error log, not for the message.
        const auto* dbError = dynamic_cast<const Error*>(&e);
        const QString reason =
            dbError ? ReadFailure(*dbError) : AsSentence(QString::fromUtf8(e.what()));
        return refuse(QStringLiteral("The logbook '") + file +
                      QStringLiteral("' is corrupted:\n- ") + reason);
    }
    // Closed again, so no dataset or connection of this module is open while the work file takes
    // the result's place.
    CloseDatasets();
    Connection.close();
    if (const platform::sys::TFileReplace committed = work.Commit(); !committed.Ok())
        return refuse(notWritten(committed.Reason));
    // held is released only after the commit.
    held.close();
    // Only the connection is made here; OpenLogbook, the caller, then opens the datasets on it.
    if (!ConnectLogbook(result))
        return false;
    file = result;
    return true;
}

// Opens a logbook in the order the list needs: connection and version first, then the list
// statement, the lookups and the details. On success the logbook is remembered, shown and watched.
bool TDiveData::OpenLogbook(const QString& fileName) {
    // Cleared on every try, so only the last failure decides whether DataModuleCreate goes on.
    FLastOpenDamaged = false;
    QString file = fileName;
    if (!QFileInfo(file).isFile()) {
        // An empty name fails without a message. Any other name that is not a regular file is
        // reported, either as missing or as what it is.
        if (!file.isEmpty()) {
            prompts().beep(Beep::Error);
            const QString kind = platform::fileread::KindOf(file);
            if (kind.isEmpty()) {
                prompts().error(QStringLiteral("The logbook '") + QFileInfo(file).fileName() +
                                QStringLiteral("' does not exist."));
            } else {
                // There is something of that name: the whole path shows which one is meant.
                prompts().error(
                    QStringLiteral("'%1' is not a logbook file: it is %2.").arg(file, kind));
            }
        }
        return false;
    }
    // After a conversion, file holds the converted logbook's path, and every later step uses it.
    if (!ConnectLogbook(file) || !CheckLogbookVersion(file))
        return false;

    // The list stays unsynchronised while its query and lookups are set up.
    List.DiveWindowSync = false;
    try {
        tblDive.setQuery(List.DiveListSql());
        // Edits to the list's query rows are written back to Dives by Idx.
        tblDive.setUpdateTable(QStringLiteral("Dives"), QStringLiteral("Idx"));
        tblDive.setDeferredColumns(kDeferredDiveColumns);
        // The list is read in full when it is rebuilt below, inside this same guard; here its
        // statement is only prepared against the logbook. Stepping it would sort every dive once
        // more just to reach the first row.
        platform::db::Statement(Connection, tblDive.queryText());
        // Each of these lookups is opened to its first row and closed again inside the guard, so a
        // read error in any of them ends in the catch below.
        for (Dataset* d : {&tblUserName, &tblBuddy, &tblSite, &tblLocation, &tblWater, &tblSuit,
                           &tblGear, &tblFish, &tblActivity, &tblType}) {
            d->open();
            d->first();
            d->close();
        }
        // Sync is switched on before the list is rebuilt, with no dive shown yet.
        List.DiveWindowSync = true;
        List.ShownDiveIdx = -1;
        // Dive pictures and the fish query open before the rebuild; the other detail queries open
        // after it.
        tblDivePicture.open();
        tblFishQuery.open();
        List.RebuildDiveList();
        for (Dataset* d : {&tblActivityQuery, &tblBuddyQuery, &tblGearQuery, &tblTypeQuery,
                           &tblConditionQuery, &tblTank1Query, &tblTank2Query, &tblTank3Query})
            d->open();
        // Only a logbook that opened in full is shown and remembered for the next start.
        TMainSettings::WriteLogbookFileName(file);
        emit captionChanged(file);
        // A different name means this logbook has taken the old one's place: the old name goes out
        // with logbookReplaced before the context takes the new name.
        if (file != Context.Switches.LogbookFileName) {
            emit logbookReplaced(Context.Switches.LogbookFileName);
            SetLogbookFileName(file);
        }
        emit navigatorStateChanged();
        m_dataVersion = DataVersion();
        // Check runs on the file with the same password as the connection.
        Check.Start(file, DatabasePassword());
        return true;
    } catch (const Error& e) {
        // The datasets close, but Connection stays open until the next ConnectLogbook or until the
        // caller closes it.
        CloseDatasets();
        ShowReadFailure(file, e);
        return false;
    }
}

void TDiveData::ShowReadFailure(const QString& file, const Error& e) {
    // Set from the error kind and read by DataModuleCreate to decide whether the program goes on
    // without a logbook.
    FLastOpenDamaged = e.kind() == Error::Kind::Damaged;
    prompts().beep(Beep::Error);
    // A damaged page is told with the way out: its dives can still be imported into a new logbook.
    prompts().error(FLastOpenDamaged ? LogbookDamagedText(file)
                                     : QStringLiteral("The logbook '") + file +
                                           QStringLiteral("' is corrupted:\n- ") + ReadFailure(e));
}

// Replaces file with a copy of TemplateLogbookName from the program folder. Returns Yes only when
// the copy is in place; otherwise it shows a message and returns No.
Answer TDiveData::CreateLogbookFromTemplate(const QString& file) {
    const QString templatePath =
        QDir(Context.ProgramFolder()).filePath(QString::fromLatin1(TemplateLogbookName));
    if (!QFileInfo(templatePath).isFile()) {
        prompts().beep(Beep::Error);
        prompts().error(QStringLiteral("The file %1 is not correctly installed. Restore the file "
                                       "and try again.")
                            .arg(QString::fromLatin1(TemplateLogbookName)));
        return Answer::No;
    }
    // The old logbook goes with its journal and WAL; one another program is using stays.
    if (const platform::sys::TFileReplace removed = platform::sys::RemoveLogbook(file);
        !removed.Ok()) {
        prompts().beep(Beep::Error);
        prompts().error(removed.Failure == platform::sys::TFileReplace::TFailure::Locked
                            ? removed.Message(file)
                            : QStringLiteral("The file '") + file +
                                  QStringLiteral("' could not be written."));
        return Answer::No;
    }
    QFile target(file);
    // The copy gets owner read and write only. If either the copy or the permission change fails,
    // the partial file is removed.
    if (!QFile::copy(templatePath, file) ||
        !target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        QFile::remove(file);
        prompts().beep(Beep::Error);
        prompts().error(QStringLiteral("The file '") + file +
                        QStringLiteral("' could not be written."));
        return Answer::No;
    }
    // Stamped with the current time. A file that cannot be opened for this keeps its time and
    // still counts as made.
    if (target.open(QIODevice::ReadWrite)) {
        target.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        target.close();
    }
    return Answer::Yes;
}

// Asks before replacing an existing file, and a No or Cancel comes back unchanged. Every refusal
// before the template step leaves the open logbook open.
Answer TDiveData::NewLogbook(const QString& file) {
    if (QFileInfo::exists(file)) {
        prompts().beep(Beep::Question);
        const Answer answer = prompts().yesNoCancel(ReplaceFileQuestion(file));
        if (answer != Answer::Yes)
            return answer;
    }
    // Refused before the open logbook is closed, so the user stays where they were.
    if (platform::sys::LogbookInUse(file)) {
        prompts().beep(Beep::Error);
        prompts().error(
            platform::sys::TFileReplace{platform::sys::TFileReplace::TFailure::Locked, {}}.Message(
                file));
        return Answer::No;
    }
    CloseDatasets();
    Connection.close();
    const Answer created = CreateLogbookFromTemplate(file);
    // The result is the template step's, also when opening the new logbook then fails.
    if (created == Answer::Yes)
        OpenLogbook(file);
    return created;
}

// Copies the open logbook to target through CompactLogbook, then opens the copy. Saving onto the
// open logbook itself does nothing.
void TDiveData::SaveLogbookAs(const QString& target) {
    const QString source = Context.Switches.LogbookFileName;
    // File names differ by case on this system: only the very same file is "the open logbook",
    // also when reached through a link (deleting the target would delete the logbook).
    const QFileInfo targetInfo(target), sourceInfo(source);
    if (QDir::cleanPath(targetInfo.absoluteFilePath()) ==
            QDir::cleanPath(sourceInfo.absoluteFilePath()) ||
        (targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath()))
        return;
    // The old target goes with its journal and WAL; one another program is using stays.
    if (const platform::sys::TFileReplace removed = platform::sys::RemoveLogbook(target);
        !removed.Ok()) {
        prompts().beep(Beep::Error);
        prompts().error(removed.Failure == platform::sys::TFileReplace::TFailure::Locked
                            ? removed.Message(target)
                            : QStringLiteral("The target file could not be deleted"));
        return;
    }
    // The copy is written from a connection of its own; the open logbook stays open, so a
    // failure leaves the user where they were.
    try {
        CompactLogbook(source, target);
    } catch (const Error& e) {
        // The partial target is removed.
        QFile::remove(target);
        prompts().beep(Beep::Error);
        prompts().error(e.message());
        return;
    }
    // A target that still does not exist stops here, and the open logbook stays open.
    if (!QFileInfo::exists(target)) {
        prompts().beep(Beep::Error);
        prompts().error(
            QStringLiteral("The source file could not be copied to the chosen target file"));
        return;
    }
    CloseDatasets();
    Connection.close();
    // Only a source whose file name matches DefaultLogbookName, in any case, is deleted once it
    // has been copied; any other source stays.
    if (QFileInfo(source).fileName().compare(QString::fromLatin1(DefaultLogbookName),
                                             Qt::CaseInsensitive) == 0)
        QFile::remove(source);
    OpenLogbook(target);
}

// Sets OutTime to Immersion plus DiveTime as floating values: 0.5 and 0.25 give 0.75. A dataset
// without an Immersion field is left alone, and one that has it must also have OutTime and
// DiveTime.
void TDiveData::tblDiveBeforePost(Dataset& dataset) {
    platform::db::Field* immersion = dataset.findField(QStringLiteral("Immersion"));
    if (!immersion)
        return;
    dataset.field(QStringLiteral("OutTime"))
        .setValue(immersion->asFloat() + dataset.field(QStringLiteral("DiveTime")).asFloat());
}

// SQLite changes data_version when another connection commits to the file, not when this
// connection writes. No row, or any error, gives -1.
qint64 TDiveData::DataVersion() {
    try {
        platform::db::Statement s(Connection, QStringLiteral("PRAGMA data_version"));
        return s.step() ? s.integer(0) : -1;
    } catch (const platform::db::Error&) {
        return -1; // another program holds the logbook now: the next look tries again
    }
}

// Reloads the list after another program has changed the logbook, but only while the list is
// simply browsed: connection open, no transaction, synced and not editing. Returns whether it
// reloaded.
bool TDiveData::FollowChangesElsewhere() {
    if (!Connection.isOpen() || !tblDive.isActive() || Connection.inTransaction() ||
        !List.DiveWindowSync || tblDive.state() != platform::db::DatasetState::Browse)
        return false;
    const qint64 version = DataVersion();
    if (version < 0)
        return false;
    // Example: with 3 stored, a reading of 4 reloads and keeps 4; the next call reads 4 again and
    // returns false. After an open or a close, the stored -1 only takes up the first value read.
    const qint64 seen = std::exchange(m_dataVersion, version);
    if (seen < 0 || version == seen)
        return false;
    // After the reload the current dive is found again by its Idx.
    const std::int32_t idx = List.CurrentDiveIdx();
    List.ReloadAll();
    List.LocateDive(idx);
    List.srcDive1DataChange();
    emit navigatorStateChanged();
    return true;
}
