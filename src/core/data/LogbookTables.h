#pragma once
// Table operations of the open logbook that many windows, the store routine, the imports and the
// logbook copy share: next free key, counting uses, writing one field by key, dive numbers,
// deleting dives with their dependent rows, the owner's name, find-or-add of lookup rows,
// relations, wrecks and tanks, the template values of a new dive and the questions about the dive
// computers already in the logbook.
//
// A TLogbookTables works on a connection it does not own (the data module's, or the destination of
// a copy); the connection must be open while its operations run. UI thread only.
// Table and column names come from the connection's catalogue; values always go in as parameters.
// Errors: database failures throw platform::db::Error unless an operation says it swallows them.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

// The values every new dive starts from; see TLogbookTables::PrepareTemplateValues.
struct TTemplateValues {
    std::int32_t SiteIdx = 0, AltitudeIdx = 0, SuitIdx = 0, WeatherIdx = 0, SurfaceIdx = 0,
                 UnderwaterIdx = 0, Tank1Idx = 0, Tank2Idx = 0, Tank3Idx = 0;
    std::int32_t SecFact = 0;
    // A new dive's temperatures were not measured: TemperatureNotMeasured, the mark a download
    // stores for a temperature its computer did not measure (shown as not set, never as 0 °C).
    double AirTemperature = -199, MinWaterTemperature = -199, MaxWaterTemperature = -199,
           Visibility = 0, Current = 0, Weight = 0, O2Fraction = 21, O2Fraction2 = 0,
           O2Fraction3 = 0, PStart = 0, PEnd = 0, PStart2 = 0, PEnd2 = 0, PStart3 = 0, PEnd3 = 0,
           PPO2Limit = 1.4, PPO2Limit2 = -1, PPO2Limit3 = -1, TankPressureLimit = 100,
           PReserveLimit = 40;
    double WorkSensitivity = 0.01;
    std::int32_t DiveComputerType = 0, RepetitiveNo = 0, BatteryQ = -1;
    std::int16_t Purpose = 1, Program = 1, Environment = 2, Platform = 1, DivePlan = 3,
                 DiveTable = 10, Dress = 2, Apparatus = 1, GasSource = 1, BreathingGas = 1,
                 Decompression = 5, RestBeforeDive = 1, AlcoholBeforeDive = 0,
                 ExerciseBeforeDive = 1, ThermalComfort = 1, Workload = 1, Problems = 10,
                 Malfunctions = 10, ExposureToAltitude = 6;
    bool Symptoms = false;
    QString Medication;
};

// A ppO2 limit that stands for "not set" (65.535 as stored by the dive computers).
bool IsPpO2NotSet(double value);

// The choice of the Dive Template dialog: use a template dive at all, and which one.
struct TTemplateChoice {
    bool UseTempl = false;
    bool LastDive = true; // rbLastDive; false: rbDiveNumber (the logbook's template dive)
};

// The match key of a lookup text: trimmed, cut to `size` characters, upper-cased, "ß" as "SS".
QString LookupTextKey(const QString& text, int size = 50);

class TLogbookTables {
public:
    explicit TLogbookTables(platform::db::Connection& connection) : m_db(connection) {}

    platform::db::Connection& connection() const { return m_db; }

    // --- general table operations
    std::int32_t NextFreeIdx(const QString& table);
    int CountFieldValue(const QString& table, const QString& field, qint64 value);
    int CountTankUse(std::int32_t tankIdx);
    // Writes `text` into one field of the row with that Idx, converted by the field's type.
    // Nothing happens (and nothing is reported) when the row is missing or the text does not fit.
    void SetFieldByIdx(const QString& table, std::int32_t idx, const QString& text,
                       const QString& field);
    // Texts of one field of every row in the table's order (by Text for sorted lookup tables).
    QStringList FillListFromTable(const QString& table, const QString& field,
                                  bool reversed = false);
    // Each row whose picture is missing takes the file of the same name in `folder`, when there
    // is one; the row `exceptIdx` is left to its editor. True when any row changed.
    bool RepairPicturePaths(const QString& table, const QString& folder,
                            std::int32_t exceptIdx = -1);
    QString GetUserName();
    // DiveNumber of the first dive in DiveNumber order; -1 when 0, empty or unreadable.
    qint64 FirstDiveNumber();
    // Consecutive numbers in date and time order from `start` (-1: the first dive's number;
    // 0 or less: 1); a dive without a date keeps its place in number order. Only rows whose number
    // changes are written.
    void RenumberByDate(qint64 start);
    // Deletes the dives with their relations, pictures and markers; lookup rows stay.
    void DeleteDivesByIdx(const std::vector<std::int32_t>& diveIdx);
    void SetTemplateDive(std::int32_t diveIdx);

    // --- lookup rows
    // Idx of the row whose Text matches, else of a new one; -1 for an empty text. parentIdx is
    // the location of a Site, the tank type of a Tank, the site of a Wreck (1 when none).
    std::int32_t FindOrAddLookupRow(const QString& table, const QString& text,
                                    std::int32_t parentIdx = 1, std::int32_t waterIdx = 1,
                                    std::int32_t platformIdx = 1, std::int32_t bottomIdx = 1);
    bool RelationExists(const QString& relationTable, std::int32_t diveIdx, std::int32_t idx);
    void AddRelation(const QString& relationTable, const QString& lookupTable, const QString& text,
                     std::int32_t diveIdx);
    std::int32_t FindOrAddWreck(const QString& name, const QString& voskId, std::int32_t siteIdx);
    // The "---" site with the "---" location, water, platform and bottom.
    std::int32_t NotSetSite();

    // --- tanks
    static double DefaultTankPressure();
    double TankFieldValue(const QString& field, std::int32_t idx);
    QString TankTypeText(std::int32_t idx);
    std::int32_t FindOrAddTank(std::int32_t tankTypeIdx, double volume, double nominalPressure);
    // The name a new tank gets; empty when 99 suffixes are taken.
    QString MakeTankText(std::int32_t tankTypeIdx, double volume, double nominalPressure);
    std::int32_t AddNamedTank(const QString& text);

    // --- dive computers and new dives
    // `type` is the model code; a `variant` of 0 or more is stored with it (times 4096).
    bool IsNewDiveComputer(std::int64_t number, std::int64_t type, std::int64_t variant);
    // The time counter of the newest dive of this computer (number, type and variant as above);
    // 0 when the logbook holds none.
    std::int64_t LastDiveTimeCounter(std::int64_t number, std::int64_t type, std::int64_t variant);
    // The dives of this computer (as above) that keep its pre-dive block, up to time counter
    // `upTo`: how many, and the bytes of their samples.
    struct THeldRecords {
        std::int64_t Count = 0;
        std::int64_t SampleBytes = 0;
    };
    THeldRecords HeldDiveRecords(std::int64_t number, std::int64_t type, std::int64_t variant,
                                 std::int64_t upTo);
    // Fills TemplateValues from the template dive (or the defaults); templateDiveIdx is the
    // logbook's template dive (TemplateDiveIdx, -1 or 0 when none). Returns the logbook's template
    // dive afterwards (the last dive becomes it when none was set and one is wanted).
    std::int32_t PrepareTemplateValues(const TTemplateChoice& choice, std::int32_t templateDiveIdx);
    TTemplateValues TemplateValues;
    // `Idx` of the logbook's template dive; -1 after a conversion.
    std::int32_t TemplateDiveIdx = -1;

private:
    int textSize(const QString& table);

    platform::db::Connection& m_db;
};
