#include "core/store/StoreServices.h"
#include "core/decode/DecodeOldProfile.h"

#include "core/base/settings/DiveTemplateSettings.h"
#include "core/data/DataModul.h"
#include "core/store/StoreProfile.h"

TDiveRow TemplateRow(const TTemplateValues& v) {
    TDiveRow r;
    r.Set("SiteIdx", v.SiteIdx);
    r.Set("AltitudeIdx", v.AltitudeIdx);
    r.Set("SuitIdx", v.SuitIdx);
    r.Set("Tank1Idx", v.Tank1Idx);
    r.Set("Tank2Idx", v.Tank2Idx);
    r.Set("Tank3Idx", v.Tank3Idx);
    r.Set("WeatherIdx", v.WeatherIdx);
    r.Set("SurfaceIdx", v.SurfaceIdx);
    r.Set("UnderwaterIdx", v.UnderwaterIdx);
    r.Set("SecFact", v.SecFact);
    r.Set("AirTemperature", v.AirTemperature);
    r.Set("MinWaterTemperature", v.MinWaterTemperature);
    r.Set("MaxWaterTemperature", v.MaxWaterTemperature);
    r.Set("Visibility", v.Visibility);
    r.Set("Current", v.Current);
    r.Set("Weight", v.Weight);
    r.Set("O2Fraction", v.O2Fraction);
    r.Set("O2Fraction2", v.O2Fraction2);
    r.Set("O2Fraction3", v.O2Fraction3);
    r.Set("PStart", v.PStart);
    r.Set("PEnd", v.PEnd);
    r.Set("PStart2", v.PStart2);
    r.Set("PEnd2", v.PEnd2);
    r.Set("PStart3", v.PStart3);
    r.Set("PEnd3", v.PEnd3);
    r.Set("PPO2Limit", v.PPO2Limit);
    r.Set("PPO2Limit2", v.PPO2Limit2);
    r.Set("PPO2Limit3", v.PPO2Limit3);
    r.Set("TankPressureLimit", v.TankPressureLimit);
    r.Set("PReserveLimit", v.PReserveLimit);
    r.Set("WorkSensitivity", v.WorkSensitivity);
    r.Set("DiveComputerType", v.DiveComputerType);
    r.Set("RepetitiveNo", v.RepetitiveNo);
    r.Set("BatteryQ", v.BatteryQ);
    r.Set("Purpose", v.Purpose);
    r.Set("Program", v.Program);
    r.Set("Environment", v.Environment);
    r.Set("Platform", v.Platform);
    r.Set("DivePlan", v.DivePlan);
    r.Set("DiveTable", v.DiveTable);
    r.Set("Dress", v.Dress);
    r.Set("Apparatus", v.Apparatus);
    r.Set("GasSource", v.GasSource);
    r.Set("BreathingGas", v.BreathingGas);
    r.Set("Decompression", v.Decompression);
    r.Set("RestBeforeDive", v.RestBeforeDive);
    r.Set("AlcoholBeforeDive", v.AlcoholBeforeDive);
    r.Set("ExerciseBeforeDive", v.ExerciseBeforeDive);
    r.Set("ThermalComfort", v.ThermalComfort);
    r.Set("Workload", v.Workload);
    r.Set("Problems", v.Problems);
    r.Set("Malfunctions", v.Malfunctions);
    r.Set("Symptoms", v.Symptoms);
    r.Set("ExposureToAltitude", v.ExposureToAltitude);
    r.Set("Medication", v.Medication);
    return r;
}

TTemplateChoice ReadTemplateChoice() {
    const TDiveTemplateSettings stored = TDiveTemplateSettings::Read();
    TTemplateChoice c;
    c.UseTempl = stored.UseTemplate;
    c.LastDive = stored.LastDive;
    return c;
}

TLogbookStoreServices::TLogbookStoreServices(TLogbookTables& tables)
    : Choice(ReadTemplateChoice()), CalcFactory(DefaultCalcFactory()), m_tables(tables) {}

bool TLogbookStoreServices::IsNewDiveComputer(std::uint32_t number, int type, int variant) {
    return m_tables.IsNewDiveComputer(number, type, variant);
}

int TLogbookStoreServices::FirstDiveNumber() {
    return m_tables.FirstDiveNumber();
}

void TLogbookStoreServices::PrepareTemplateValues() {
    m_tables.TemplateDiveIdx = m_tables.PrepareTemplateValues(Choice, m_tables.TemplateDiveIdx);
    m_template = TemplateRow(m_tables.TemplateValues);
}

TDiveRow TLogbookStoreServices::TemplateValues() {
    return m_template;
}

void TLogbookStoreServices::RenumberDives(int startNo, int showIdx) {
    if (List)
        List->RenumberDives(startNo, showIdx);
    else
        m_tables.RenumberByDate(startNo);
}

int TLogbookStoreServices::FindOrAddLookupRow(const QString& table, const QString& text,
                                              int parentIdx, int waterIdx, int platformIdx,
                                              int bottomIdx) {
    return m_tables.FindOrAddLookupRow(table, text, parentIdx, waterIdx, platformIdx, bottomIdx);
}

void TLogbookStoreServices::AddRelation(const QString& relationTable, const QString& lookupTable,
                                        const QString& text, int diveIdx) {
    m_tables.AddRelation(relationTable, lookupTable, text, diveIdx);
}

int TLogbookStoreServices::FindOrAddTank(int tankTypeIdx, double volume, double nominalPressure) {
    return m_tables.FindOrAddTank(tankTypeIdx, volume, nominalPressure);
}

int TLogbookStoreServices::AddNamedTank(const QString& text) {
    return m_tables.AddNamedTank(text);
}

double TLogbookStoreServices::TankFieldValue(const QString& fieldName, int idx) {
    return m_tables.TankFieldValue(fieldName, idx);
}

TStoreServices::TOldProfileFacts OlderProfileFacts(int range, int typeOf, int flags,
                                                   double tankSize, double used,
                                                   const QByteArray& data) {
    TOldDecodedProfile profile(data, std::uint8_t(range), std::uint16_t(typeOf),
                               std::uint16_t(flags), tankSize, used, 0);
    return {profile.Old().GetNZDecFresh(), profile.Old().GetTypeOfDive()};
}

std::optional<TStoreServices::TOldProfileFacts>
TLogbookStoreServices::DecodeOldProfile(int range, int typeOf, int flags, double tankSize,
                                        double used, const QByteArray& data) {
    return OlderProfileFacts(range, typeOf, flags, tankSize, used, data);
}

std::optional<TProfileFacts> TLogbookStoreServices::DecodeProfile(const QByteArray& stream,
                                                                  const QByteArray& block,
                                                                  int family) {
    return DecodeProfileFacts(stream, block, family, CalcFactory);
}

int TLogbookStoreServices::CurrentDiveIdx() {
    return List ? List->CurrentDiveIdx() : -1;
}
void TLogbookStoreServices::BeginStore() {
    emit storeBegins();
}
void TLogbookStoreServices::EndStore() {
    emit storeEnds();
}
void TLogbookStoreServices::ReopenAfterAppend() {
    emit divesAppended();
}
void TLogbookStoreServices::ShowStoreProgress(bool show, int count) {
    emit storeProgressShown(show, count);
}
void TLogbookStoreServices::SetStoreProgress(int position) {
    emit storeProgressMoved(position);
}
void TLogbookStoreServices::StepStoreProgress() {
    emit storeProgressStepped();
}
