#include "core/store/PreDiveColumns.h"

#include "core/decode/DiveComputerModels.h"
#include "core/store/MemoryImage.h"

namespace {

constexpr std::uint32_t GaugeBit = 0x1000;
constexpr std::uint32_t SaltBit = 0x00100000;
constexpr std::uint32_t DepthLimitBit = 0x00040000;
constexpr std::uint32_t TimeLimitBit = 0x00080000;

double Minutes(std::uint16_t m) {
    return double(m) / 1440.0;
}
double Interval(std::uint16_t m) {
    return m == 0 ? -1.0 : Minutes(m);
}
double Above20(std::uint16_t v) {
    return v > 20 ? double(v) : 0.0;
}

// The offsets of one layout; -1 = the column is not in the block.
struct TLayout {
    int Intvl, DiveTime, MaxDepth, MinTemp, MaxTemp, AirTemp;
    bool AlarmsWord; // uint16 at 20, else byte at 16
    int ModeAt;
    bool ModeLong; // uint32, else uint16
    int AltitudeIdx, DepthLimit, NoFlyBefore, DesatBefore, SecFact, PPO2Limit;
};

// Desaturation before the dive from the alarm word's reset bits (types 17-19).
double DesatWithReset(const QByteArray& b, int at) {
    switch (ReadU16(b, 20) & 0x300) {
    case 0:
        return Minutes(ReadU16(b, at));
    case 0x200:
        return -3;
    default:
        return -5;
    }
}

} // namespace

QByteArray WidenPreDiveBlock(const QByteArray& block, int modelType) {
    const int shortLength = FamilyLayoutOf(modelType).StoredShortBlock;
    if (shortLength == 0 || block.size() != shortLength)
        return block;
    return WidenShortPreDiveBlock(block);
}

void ApplyPreDiveBlock(TDiveRow& row, int modelType, const QByteArray& b) {
    TLayout l{};
    switch (modelType) {
    case 16:
        l = {26, 20, 18, 22, -1, -1, false, 48, false, 30, 34, 40, 38, 17, 32};
        break;
    case 20:
        l = {26, 20, 18, 22, -1, -1, false, 58, false, 42, 34, 50, 48, 17, 44};
        break;
    case 24:
    case 28:
        l = {24, 20, 18, 22, -1, -1, false, 90, false, 56, 48, 82, 80, 17, 64};
        break;
    case 18:
        l = {34, 24, 22, 26, -1, 28, true, 52, true, 38, 44, 50, 48, 18, 42};
        break;
    case 19:
        l = {40, 26, 22, 30, 28, 32, true, 60, true, 44, 52, 58, 56, 18, 46};
        break;
    case 17:
        l = {38, 26, 22, 30, -1, 32, true, 92, true, 42, 78, 90, 88, 18, 66};
        break;
    default:
        return;
    }
    const bool orvisto = modelType >= 17 && modelType <= 19;
    const std::uint32_t mode = l.ModeLong ? ReadU32(b, l.ModeAt) : ReadU16(b, l.ModeAt);
    const bool gauge = (mode & GaugeBit) != 0;
    const double depthDivisor = (orvisto && (mode & SaltBit)) ? 102.5 : 100.0;

    row.Set(dives::Intvl, Interval(ReadU16(b, l.Intvl)));
    row.Set(dives::DiveTime, Minutes(ReadU16(b, l.DiveTime)));
    row.Set(dives::MaxDepth, ReadU16(b, l.MaxDepth) / depthDivisor);
    row.Set(dives::MinWaterTemperature, ReadI16(b, l.MinTemp) / 10.0);
    if (l.MaxTemp >= 0)
        row.Set(dives::MaxWaterTemperature, ReadI16(b, l.MaxTemp) / 10.0);
    if (l.AirTemp >= 0)
        row.Set(dives::AirTemperature, ReadI16(b, l.AirTemp) / 10.0);
    row.Set(dives::Alarms, l.AlarmsWord ? int(ReadU16(b, 20)) : int(ReadU8(b, 16)));
    row.Set(dives::Mode, qint64(mode));
    row.Set(dives::DiveTimeCounter, qint64(ReadU32(b, 8)));
    row.Set(dives::AltitudeIdx, int(ReadU16(b, l.AltitudeIdx)));
    row.Set(dives::NoFlyBefore, Minutes(ReadU16(b, l.NoFlyBefore)));

    // Limits.
    if (!orvisto) {
        row.Set(dives::DepthLimit, ReadU16(b, l.DepthLimit) / 100.0);
        row.Set(dives::TimeLimit, -1);
    } else if (modelType == 17) {
        const std::uint32_t limits = ReadU32(b, 96);
        row.Set(dives::DepthLimit, (limits & 0x3) ? ReadU16(b, l.DepthLimit) / depthDivisor : -1.0);
        row.Set(dives::TimeLimit, (limits & 0xC) ? int(ReadU16(b, 80)) : -1);
    } else {
        row.Set(dives::DepthLimit,
                (mode & DepthLimitBit) ? ReadU16(b, l.DepthLimit) / depthDivisor : -1.0);
        const int timeAt = modelType == 18 ? 46 : 54;
        row.Set(dives::TimeLimit, (mode & TimeLimitBit) ? int(ReadU16(b, timeAt)) : -1);
    }
    if (orvisto) {
        row.Set(dives::RepetitiveNo, int(ReadU8(b, 17)));
        row.Set(dives::BatteryQ, int(ReadU8(b, modelType == 19 ? 37 : 19)));
    }

    // Gases.
    switch (modelType) {
    case 16:
    case 20:
        row.Set(dives::O2Fraction, double(ReadU16(b, 24)));
        break;
    case 24:
        row.Set(dives::O2Fraction, Above20(ReadU16(b, 28)));
        row.Set(dives::O2Fraction2, Above20(ReadU16(b, 30)));
        row.Set(dives::O2Fraction3, Above20(ReadU16(b, 32)));
        break;
    case 28:
        row.Set(dives::O2Fraction, Above20(ReadU16(b, 28)));
        break;
    case 18:
        row.Set(dives::O2Fraction, gauge ? 0.0 : double(ReadU16(b, 30)));
        break;
    case 19:
        row.Set(dives::O2Fraction, double(ReadU8(b, 34)));
        row.Set(dives::O2Fraction2, double(ReadU8(b, 35)));
        row.Set(dives::O2Fraction3, double(ReadU8(b, 36)));
        break;
    case 17:
        row.Set(dives::O2Fraction, gauge ? 0.0 : double(ReadU16(b, 44)));
        row.Set(dives::O2Fraction2, gauge ? 0.0 : double(ReadU16(b, 46)));
        row.Set(dives::O2Fraction3, gauge ? 0.0 : double(ReadU16(b, 48)));
        break;
    }

    // Tank pressures and limits.
    if (modelType == 20) {
        row.Set(dives::PStart, ReadU16(b, 30) / 128.0);
        row.Set(dives::PEnd, ReadU16(b, 32) / 128.0);
        row.Set(dives::TankPressureLimit, ReadU16(b, 36) / 128.0);
        row.Set(dives::PReserveLimit, ReadU16(b, 38) / 128.0);
        row.Set(dives::WorkSensitivity, ReadU16(b, 40) / 65535.0);
    } else if (modelType == 24 || modelType == 28) {
        row.Set(dives::PStart, ReadU16(b, 34) / 128.0);
        row.Set(dives::PEnd, ReadU16(b, 36) / 128.0);
        if (modelType == 24) {
            row.Set(dives::PStart2, ReadU16(b, 38) / 128.0);
            row.Set(dives::PEnd2, ReadU16(b, 40) / 128.0);
            row.Set(dives::PStart3, ReadU16(b, 42) / 128.0);
            row.Set(dives::PEnd3, ReadU16(b, 44) / 128.0);
        }
        row.Set(dives::TankPressureLimit, ReadU16(b, 50) / 128.0);
        row.Set(dives::PReserveLimit, ReadU16(b, 52) / 128.0);
        row.Set(dives::WorkSensitivity, ReadU16(b, 54) / 65535.0);
    } else if (modelType == 17 && (ReadU32(b, 100) & 0x80000000u)) {
        row.Set(dives::PStart, ReadU16(b, 56) / 128.0);
        row.Set(dives::PEnd, ReadU16(b, 50) / 128.0);
        row.Set(dives::PStart2, ReadU16(b, 58) / 128.0);
        row.Set(dives::PEnd2, ReadU16(b, 52) / 128.0);
        row.Set(dives::PStart3, ReadU16(b, 60) / 128.0);
        row.Set(dives::PEnd3, ReadU16(b, 54) / 128.0);
    }

    // Values that gauge mode leaves unset.
    if (gauge) {
        row.Set(dives::DesatBefore, -1.0);
        row.Set(dives::SecFact, -1);
        row.Set(dives::PPO2Limit, -1.0);
        if (modelType == 24 || modelType == 28 || modelType == 19 || modelType == 17) {
            row.Set(dives::PPO2Limit2, -1.0);
            row.Set(dives::PPO2Limit3, -1.0);
        }
        return;
    }
    row.Set(dives::DesatBefore,
            orvisto ? DesatWithReset(b, l.DesatBefore) : Minutes(ReadU16(b, l.DesatBefore)));
    row.Set(dives::SecFact, int(ReadU8(b, l.SecFact)));
    row.Set(dives::PPO2Limit, ReadU16(b, l.PPO2Limit) / 1000.0);
    if (modelType == 24 || modelType == 17) {
        const int at = modelType == 24 ? 66 : 68;
        row.Set(dives::PPO2Limit2, ReadU16(b, at) / 1000.0);
        row.Set(dives::PPO2Limit3, ReadU16(b, at + 2) / 1000.0);
    } else if (modelType == 19) {
        const std::uint32_t gases = ReadU32(b, 64);
        row.Set(dives::PPO2Limit2, gases == 0x3DEF7FFEu ? ReadU16(b, 48) / 1000.0 : -1.0);
        row.Set(dives::PPO2Limit3,
                (gases == 0x3D6F7FFEu || gases == 0x3DEF7FFEu) ? ReadU16(b, 50) / 1000.0 : -1.0);
    }
}
