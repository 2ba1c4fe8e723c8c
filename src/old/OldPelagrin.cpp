/*
 * Implements the interface object. It either reads a logbook into a dive collection, or builds a
 * profile from caller bytes and runs the deco calculation over every point; the current-dive
 * pointer refers into one of the two. Dive getters read that record, converting hundredths to
 * units and minutes to days. Point getters read a copy of the point chosen by SetProfilePoint, and
 * profile getters read totals of the last calculated profile. The kept tables open lazily, from
 * the program path, on the first SetProfile or SetDiveIndex. Exceptions are caught and turned into
 * result codes, and every text getter shares one buffer.
 */
#include "old/OldPelagrin.h"

#include "old/Real48.h"

#include "platform/fileread/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace old {
namespace {

// Upper bound on logbook bytes read (512 MiB).
constexpr qint64 kMaxLogbookBytes = qint64(512) * 1024 * 1024;

// Resolves the /proc link to the running executable and takes its folder, so this default depends
// on a Linux-style /proc.
QString executableFolder() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

// value x 100 to the nearest integer (ties to even), when it fits the field.
template <class Int> bool scaledToField(double value, Int& out) {
    // NaN and infinities are refused rather than converted.
    if (!std::isfinite(value))
        return false;
    const long double scaled = Rnd(static_cast<long double>(value) * 100);
    // The range check against the field type comes before the cast, so the cast never overflows.
    // Example: 11.1 litres gives 1110.
    if (scaled < std::numeric_limits<Int>::min() || scaled > std::numeric_limits<Int>::max())
        return false;
    out = static_cast<Int>(scaled);
    return true;
}

} // namespace

TOldPelagrin::TOldPelagrin() : m_programPath(executableFolder()) {}

void TOldPelagrin::SetProgramPath(const char* Folder) {
    m_programPath = Folder ? QString::fromUtf8(Folder) : QString();
    // Closing forces the next OpenTabFiles to read from the new folder. A null Folder leaves an
    // empty path, in which FindTableFile finds nothing, so the next opening answers 5.
    m_kept.Close(); // reopened from the folder on next use
}

void TOldPelagrin::OpenTabFiles() {
    // Open throws EMissingTabFile; every caller catches it and returns the code.
    if (!m_kept.IsOpen())
        m_kept.Open(m_programPath);
}

const char* TOldPelagrin::ReturnPChar(const std::string& text) {
    // Each call overwrites m_result, which invalidates the pointer returned by the previous text
    // getter.
    m_result = text;
    return m_result.c_str();
}

int32_t TOldPelagrin::OpenLogbook(const char* Filename) {
    if (!Filename)
        return -1;
    // decodeName turns the local 8-bit name into a QString. A file that cannot be read returns
    // before anything changes, so the previous logbook stays.
    const platform::fileread::TFileBytes file =
        platform::fileread::ReadRegularFile(QFile::decodeName(Filename), kMaxLogbookBytes);
    if (!file.Ok())
        return -1;
    const QByteArray& data = file.Bytes;
    TLogbookRead read = ReadLogbook(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.constData()), data.size()));
    // The previous logbook goes, and with it any dive of it this object pointed at.
    if (m_logbook && m_currentDive && (!m_profile || m_currentDive != &m_profile->Rec))
        m_currentDive = nullptr;
    m_logbook = std::make_unique<TDiveCollection>(std::move(read.collection));
    // The collection is installed even when reading stopped early, so dives read before a fault
    // remain available while the call answers -1.
    return read.error.empty() ? 0 : -1;
}

uint16_t TOldPelagrin::GetNumberOfDives() {
    return m_logbook ? static_cast<uint16_t>(m_logbook->Dives.size()) : 0;
}

int32_t TOldPelagrin::SetProfile(int8_t Range, uint16_t TypeOf, uint16_t Flags, double TankSize,
                                 double Used, uint16_t ProfileDataLength,
                                 const uint8_t* ProfileData) {
    try {
        // Everything is cleared before any step that can fail, so any failure return leaves no
        // profile, no current dive and a cleared point.
        m_currentDive = nullptr;
        m_profile.reset();
        m_currentPoint = {};
        OpenTabFiles();
        m_currentPoint = {};
        TDiveRec rec = TDiveRec::Default();
        rec.Range = static_cast<uint8_t>(Range);
        rec.TypeOfDive = TypeOf;
        rec.Flags = Flags;
        // Litres are stored in hundredths, for example 12 becomes 1200; a value that does not fit
        // the field fails the whole call.
        if (!scaledToField(TankSize, rec.TankSize) || !scaledToField(Used, rec.UsedAir))
            return -1;
        // With length 0 the data pointer is never read, so a null pointer is accepted then.
        if (ProfileDataLength > 0) {
            if (!ProfileData)
                return -1;
            rec.Profile.assign(ProfileData, ProfileData + ProfileDataLength);
        }
        // The calculation runs on a local profile, which is installed only after CalcAll returns,
        // so a throw from the calculation leaves m_profile empty.
        auto profile = std::make_unique<TProfile>(std::move(rec));
        m_calc.CalcAll(*profile, m_kept, m_programPath);
        m_profile = std::move(profile);
        m_currentDive = &m_profile->Rec;
        return 0;
    } catch (const EMissingTabFile& e) {
        return e.code();
    } catch (const std::exception&) {
        return -1;
    }
}

uint16_t TOldPelagrin::GetProfileLength() {
    return m_profile ? static_cast<uint16_t>(m_profile->LastPoint) : 0;
}

int32_t TOldPelagrin::SetProfilePoint(uint16_t Index) {
    m_pointIndex = Index;
    // The index is stored even when refused; FactorPercent and GetAirCons compare it with
    // LastPoint themselves.
    if (!m_profile || Index >= m_profile->Points.size()) {
        m_currentPoint = {};
        return -1;
    }
    m_currentPoint = m_profile->Points[Index];
    return 0;
}

double TOldPelagrin::GetPW() {
    // These point getters read the copy, so after a refused index or without a profile they report
    // the values of a cleared point.
    return static_cast<double>(PointDepthBar(m_currentPoint));
}
uint8_t TOldPelagrin::GetTFakt() {
    return static_cast<uint8_t>(PointTFactor(m_currentPoint));
}
uint8_t TOldPelagrin::GetLFakt() {
    return static_cast<uint8_t>(PointLFactor(m_currentPoint));
}
uint8_t TOldPelagrin::GetBFakt() {
    return static_cast<uint8_t>(PointBFactor(m_currentPoint));
}

uint8_t TOldPelagrin::GetTissue(uint8_t Tiss) {
    if (Tiss > 7)
        return 0;
    // The display percentage is capped at 100; values above that show only through GetTissueColor.
    return std::min<uint8_t>(m_currentPoint.Saturation[Tiss], 100);
}

int32_t TOldPelagrin::GetTissueColor(uint8_t Tiss) {
    // In 0x00BBGGRR form, 0x008000 is green, 0x800080 purple and 0x0000FF red. Saturation above
    // 100 wins over a warning bit.
    if (Tiss > 7)
        return 0x008000;
    if (m_currentPoint.Saturation[Tiss] > 100)
        return 0x800080;
    if (m_currentPoint.TissueWarnings & (1u << Tiss))
        return 0x0000FF;
    return 0x008000;
}

int32_t TOldPelagrin::SetDiveIndex(uint16_t Idx) {
    // Cleared first, so a table failure or a bad index leaves no current dive.
    m_currentDive = nullptr;
    try {
        OpenTabFiles();
    } catch (const EMissingTabFile& e) {
        return e.code();
    } catch (const std::exception&) {
        return -1;
    }
    if (!m_logbook || Idx >= m_logbook->Dives.size())
        return -1;
    m_currentDive = &m_logbook->Dives[Idx];
    return 0;
}

uint16_t TOldPelagrin::GetDiveNumber() {
    return dive() ? dive()->DiveNumber : 0;
}
double TOldPelagrin::GetDate() {
    return dive() ? DayToDateValue(dive()->Date) : 0.0;
}
double TOldPelagrin::GetImmersion() {
    // Minutes to days; for example 90 gives 0.0625.
    return dive() ? dive()->Immersion / 24.0 / 60.0 : 0.0;
}
const char* TOldPelagrin::GetLocation() {
    return ReturnPChar(dive() ? dive()->Location : std::string());
}
const char* TOldPelagrin::GetSite() {
    return ReturnPChar(dive() ? dive()->Site : std::string());
}
uint8_t TOldPelagrin::GetRange() {
    return dive() ? dive()->Range : 0;
}
double TOldPelagrin::GetInterval() {
    return dive() ? dive()->Interval / 24.0 / 60.0 : 0.0;
}
double TOldPelagrin::GetAirTemp() {
    // Stored in hundredths; for example 2350 gives 23.5.
    return dive() ? dive()->AirTemp / 100.0 : 0.0;
}
uint8_t TOldPelagrin::GetSuit() {
    return dive() ? dive()->Suit : 0;
}
double TOldPelagrin::GetTankSize() {
    return dive() ? dive()->TankSize / 100.0 : 0.0;
}
double TOldPelagrin::GetMaxDepth() {
    return dive() ? dive()->MaxDepth / 100.0 : 0.0;
}
double TOldPelagrin::GetDiveTime() {
    return dive() ? dive()->DiveTime / 24.0 / 60.0 : 0.0;
}
double TOldPelagrin::GetMinTemp() {
    return dive() ? dive()->MinTemp / 100.0 : 0.0;
}
double TOldPelagrin::GetUsedAir() {
    return dive() ? dive()->UsedAir / 100.0 : 0.0;
}
uint16_t TOldPelagrin::GetTypeOfDive() {
    return dive() ? dive()->TypeOfDive : 0;
}
uint16_t TOldPelagrin::GetActivities() {
    return dive() ? dive()->Activities : 0;
}
const char* TOldPelagrin::GetBuddy() {
    return ReturnPChar(dive() ? dive()->Buddy : std::string());
}
const char* TOldPelagrin::GetRemarks() {
    return ReturnPChar(dive() ? dive()->Remarks : std::string());
}
int32_t TOldPelagrin::GetDiveId() {
    return dive() ? dive()->DiveId : 0;
}
uint16_t TOldPelagrin::GetFlags() {
    return dive() ? dive()->Flags : 0;
}
int16_t TOldPelagrin::GetNZDec() {
    return dive() ? dive()->NZDec : 0;
}
uint16_t TOldPelagrin::GetAlarms() {
    return dive() ? dive()->Alarms : 0;
}
uint16_t TOldPelagrin::GetProfileSize() {
    return dive() ? static_cast<uint16_t>(dive()->Profile.size()) : 0;
}
const uint8_t* TOldPelagrin::GetProfile() {
    return dive() && !dive()->Profile.empty() ? dive()->Profile.data() : nullptr;
}
int32_t TOldPelagrin::GetDiveComputerNumber() {
    return m_logbook ? m_logbook->DiveComputerNumber : 0;
}

uint8_t TOldPelagrin::GetO2Frac() {
    // Fewer than 24 profile bytes, or a kind other than F or A, gives the default of 21 percent.
    if (!dive() || dive()->Profile.size() < 24)
        return 21;
    const uint8_t pb23 = dive()->Profile[23];
    if (IsKindF(*dive())) {
        const int n = pb23 & 0x0F;
        // Kind F stores a code in the low nibble: 0 means 21 percent, otherwise 2n + 20, so n=4
        // gives 28.
        return n == 0 ? 21 : static_cast<uint8_t>(2 * n + 20);
    }
    if (IsKindA(*dive()))
        return pb23;
    return 21;
}

uint8_t TOldPelagrin::GetWeather() {
    return dive() ? dive()->Weather : 0;
}
const char* TOldPelagrin::GetOtherActivity() {
    return ReturnPChar(dive() ? dive()->OtherActivity : std::string());
}
uint8_t TOldPelagrin::GetDecoLevel() {
    return m_currentPoint.DecoLevel;
}
int16_t TOldPelagrin::GetNoStopDecoTime() {
    // At deco level 0 the no-stop time is reported; at any stop level the deco time is reported
    // instead.
    return static_cast<int16_t>(m_currentPoint.DecoLevel == 0 ? m_currentPoint.NoStopTime
                                                              : m_currentPoint.DecoTime);
}
uint8_t TOldPelagrin::GetProfileWarning(uint8_t Typ) {
    return PointWarning(m_currentPoint, Typ) ? 1 : 0;
}
uint8_t TOldPelagrin::GetAscentTime() {
    return static_cast<uint8_t>(m_currentPoint.AscentTime);
}
uint8_t TOldPelagrin::GetDecoDepth() {
    // The altitude class comes from the calculated profile, not from the current dive, and is
    // class 1 when there is none. The level is clamped to the table's last entry.
    const auto& depths = DecoDepthsOfClass(m_profile ? m_profile->Rec.Range : 1);
    return depths[std::min<size_t>(m_currentPoint.DecoLevel, depths.size() - 1)];
}

int TOldPelagrin::FactorPercent(int which) const {
    if (!m_profile || m_pointIndex > m_profile->LastPoint)
        return 0;
    auto factor = [&](int i) {
        const TProfilePoint& p = m_profile->Points[i];
        return which == 0 ? PointBFactor(p) : which == 1 ? PointTFactor(p) : PointLFactor(p);
    };
    const int i = m_pointIndex;
    // The window runs from i-2 to i+2, clipped to the profile. The current point is counted twice
    // (once in sum's start, once in the loop), and the divisor is the window size plus one.
    // Example: i=0 with points 0-2 all at factor 4 gives 16/4*12.5 = 50.
    const int lo = std::max(i - 2, 0);
    const int hi = std::min<int>(i + 2, m_profile->LastPoint);
    int sum = factor(i);
    for (int j = lo; j <= hi; ++j)
        sum += factor(j);
    return static_cast<int>(Rnd(static_cast<long double>(sum) / (hi - lo + 2) * 12.5L));
}

int8_t TOldPelagrin::GetBFaktPerc() {
    return static_cast<int8_t>(FactorPercent(0));
}
int8_t TOldPelagrin::GetTFaktPerc() {
    return static_cast<int8_t>(FactorPercent(1));
}
int8_t TOldPelagrin::GetLFaktPerc() {
    return static_cast<int8_t>(FactorPercent(2));
}

int8_t TOldPelagrin::GetAirCons() {
    if (!dive() || !m_profile || dive()->UsedAir == 0 || dive()->TankSize == 0 ||
        m_profile->LastPoint < m_pointIndex)
        return 0;
    long double value;
    // Dives with type 512 report the rounded mean air. Others convert the L percent back to the
    // 0-8 scale and scale it by AirPerLoad plus 8; for example, 50 percent gives 4*AirPerLoad + 8.
    if (HasType512(*dive()))
        value = Rnd(m_profile->AverageAir);
    else
        value = Rnd(FactorPercent(2) / 12.5L * m_profile->AirPerLoad + 8);
    // Only the low byte is kept, so 200 comes back as -56.
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF));
}

int8_t TOldPelagrin::GetCNSO2() {
    return static_cast<int8_t>(m_currentPoint.CNSO2);
}
double TOldPelagrin::GetAverageAir() {
    return m_profile ? m_profile->AverageAir : 0.0;
}
double TOldPelagrin::GetMaxAir() {
    return m_profile ? m_profile->MaxAir : 0.0;
}

double TOldPelagrin::GetppO2Limit() {
    if (!dive())
        return 0.0;
    const auto& pb = dive()->Profile;
    if (IsKindF(*dive()) && pb.size() > 23)
        return static_cast<double>((pb[23] >> 4) * 0.05L + 1.2L);
    if (IsKindA(*dive()) && pb.size() > 24)
        return static_cast<double>((pb[24] & 0x0F) * 0.05L + 1.2L);
    return 0.0;
}

int16_t TOldPelagrin::GetNZDecFresh() {
    // The summary comes from the last calculated profile, while the record that may get its
    // TypeOfDive bits marked is whatever dive is current, which can be a logbook dive.
    return TDecoCalc::NZDecFresh(m_profile.get(), m_calc.DecoSeen(), m_currentDive);
}

double TOldPelagrin::GetPN(uint8_t Tissue) {
    // Tissue is 1-based here, unlike GetTissue.
    if (!m_profile || Tissue < 1 || Tissue > 8)
        return 0.0;
    return m_profile->PN[Tissue - 1];
}
double TOldPelagrin::GetBintart() {
    return m_profile ? m_profile->Bintart : 0.0;
}
double TOldPelagrin::GetShunt() {
    return m_profile ? m_profile->Shunt : 0.0;
}
double TOldPelagrin::GetSkinT() {
    return m_profile ? m_profile->SkinT : 0.0;
}

} // namespace old
