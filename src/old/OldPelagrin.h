/*
 * Declares the concrete interface object, which overrides every interface method and adds
 * FactorPercent as a public helper. It owns the logbook and the calculated profile separately,
 * keeps the current dive as a plain pointer into one of them, and holds a copy of the selected
 * point, so point getters never read the profile directly. The kept tables and the calculator live
 * as long as the object, and a single string buffer backs every text getter.
 */
#pragma once
// TOldPelagrin: the IOldPelagrin object. Holds all of its state itself (see IOldPelagrin.h).

#include "old/DecoCalc.h"
#include "old/IOldPelagrin.h"
#include "old/PelagrinFile.h"
#include "old/Profile.h"

#include <QString>
#include <memory>
#include <string>

namespace old {

// Final, so the interface's virtual methods end here.
class TOldPelagrin final : public IOldPelagrin {
public:
    TOldPelagrin();

    int32_t OpenLogbook(const char* Filename) override;
    uint16_t GetNumberOfDives() override;
    int32_t SetProfile(int8_t Range, uint16_t TypeOf, uint16_t Flags, double TankSize, double Used,
                       uint16_t ProfileDataLength, const uint8_t* ProfileData) override;
    uint16_t GetProfileLength() override;
    int32_t SetProfilePoint(uint16_t Index) override;
    double GetPW() override;
    uint8_t GetTFakt() override;
    uint8_t GetLFakt() override;
    uint8_t GetBFakt() override;
    uint8_t GetTissue(uint8_t Tiss) override;
    int32_t GetTissueColor(uint8_t Tiss) override;
    int32_t SetDiveIndex(uint16_t Idx) override;
    uint16_t GetDiveNumber() override;
    double GetDate() override;
    double GetImmersion() override;
    const char* GetLocation() override;
    const char* GetSite() override;
    uint8_t GetRange() override;
    double GetInterval() override;
    double GetAirTemp() override;
    uint8_t GetSuit() override;
    double GetTankSize() override;
    double GetMaxDepth() override;
    double GetDiveTime() override;
    double GetMinTemp() override;
    double GetUsedAir() override;
    uint16_t GetTypeOfDive() override;
    uint16_t GetActivities() override;
    const char* GetBuddy() override;
    const char* GetRemarks() override;
    int32_t GetDiveId() override;
    uint16_t GetFlags() override;
    int16_t GetNZDec() override;
    uint16_t GetAlarms() override;
    uint16_t GetProfileSize() override;
    const uint8_t* GetProfile() override;
    int32_t GetDiveComputerNumber() override;
    uint8_t GetO2Frac() override;
    uint8_t GetWeather() override;
    const char* GetOtherActivity() override;
    uint8_t GetDecoLevel() override;
    int16_t GetNoStopDecoTime() override;
    uint8_t GetProfileWarning(uint8_t Typ) override;
    uint8_t GetAscentTime() override;
    uint8_t GetDecoDepth() override;
    int8_t GetBFaktPerc() override;
    int8_t GetTFaktPerc() override;
    int8_t GetLFaktPerc() override;
    int8_t GetAirCons() override;
    int8_t GetCNSO2() override;
    double GetAverageAir() override;
    double GetMaxAir() override;
    double GetppO2Limit() override;
    int16_t GetNZDecFresh() override;
    double GetPN(uint8_t Tissue) override;
    double GetBintart() override;
    double GetShunt() override;
    double GetSkinT() override;
    void SetProgramPath(const char* Folder) override;

    // Rounded mean of a factor (0 B, 1 T, 2 L) around the current point, in percent.
    int FactorPercent(int which) const;

private:
    // Opens the kept tables once; throws EMissingTabFile.
    void OpenTabFiles();
    // Copies text into m_result and returns its C string; the pointer lasts until the next call.
    const char* ReturnPChar(const std::string& text);
    // Null when no dive is current; every dive getter tests this first.
    const TDiveRec* dive() const { return m_currentDive; }

    // Starts as the executable's folder; SetProgramPath replaces it.
    QString m_programPath;
    // Opened on demand and closed when the program path changes.
    TKeptTables m_kept;
    std::unique_ptr<TDiveCollection> m_logbook;
    // Replaced by SetProfile, or reset when SetProfile fails; m_currentDive may point at its
    // record.
    std::unique_ptr<TProfile> m_profile;
    // Reused for every profile; DecoSeen reflects the last calculation run.
    TDecoCalc m_calc;
    TDiveRec* m_currentDive = nullptr; // in m_logbook or m_profile, or none
    // A copy, so it stays readable even after m_profile is replaced.
    TProfilePoint m_currentPoint;
    // May exceed the last point; readers check it.
    uint16_t m_pointIndex = 0;
    // Shared buffer behind every text getter.
    std::string m_result;
};

} // namespace old
