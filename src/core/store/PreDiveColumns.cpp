/*
 * Turns a dive computer's pre-dive block into Dives columns, following the column layout
 * FamilyLayoutOf gives for the model type, and reads those columns back out of a row.
 * ApplyPreDiveBlock reads the mode word first, because its gauge and salt bits decide the depth
 * divisor, whether limits count as armed, whether gas fractions are zeroed and whether the
 * decompression values are set at all. WidenPreDiveBlock brings a stored short block to the long
 * layout beforehand, so one layout serves both lengths.
 */
#include "core/store/PreDiveColumns.h"

#include "core/store/MemoryImage.h"
#include "models/DiveComputerModels.h"

namespace {

// Bits tested in the mode word; the salt bit counts only for layouts with SaltWaterDepth, the two
// limit bits only under TLimitRule::ArmedByMode.
constexpr std::uint32_t GaugeBit = 0x1000;
constexpr std::uint32_t SaltBit = 0x00100000;
constexpr std::uint32_t DepthLimitBit = 0x00040000;
constexpr std::uint32_t TimeLimitBit = 0x00080000;

// Stored minutes as a fraction of a day, the unit the row's time columns use: 90 gives 0.0625.
double Minutes(std::uint16_t m) {
    return double(m) / 1440.0;
}
// An interval of 0 minutes reads as -1, the row's mark for an unset value.
double Interval(std::uint16_t m) {
    return m == 0 ? -1.0 : Minutes(m);
}
// Oxygen values of 20 or less become 0: 32 stays 32, 21 stays 21, 20 gives 0.
double Above20(std::uint16_t v) {
    return v > 20 ? double(v) : 0.0;
}

// Desaturation before the dive from the alarm word's reset bits.
double DesatWithReset(const QByteArray& b, int at) {
    // Only the bits under 0x300 of the word at offset 20 count: neither set gives the stored
    // minutes, 0x200 alone gives -3, 0x100 alone or both give -5.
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
    // A layout with no short length, or a block of any other size, passes through untouched.
    const int shortLength = FamilyLayoutOf(modelType).StoredShortBlock;
    if (shortLength == 0 || block.size() != shortLength)
        return block;
    return WidenShortPreDiveBlock(block);
}

void ApplyPreDiveBlock(TDiveRow& row, int modelType, const QByteArray& b) {
    const TPreDiveColumns* columns = FamilyLayoutOf(modelType).Columns;
    if (!columns)
        return;
    const TPreDiveColumns& l = *columns;
    const std::uint32_t mode = l.ModeLong ? ReadU32(b, l.ModeAt) : ReadU16(b, l.ModeAt);
    const bool gauge = (mode & GaugeBit) != 0;
    // A stored depth of 2500 reads 25 m, or about 24.39 m when the layout honours the salt bit and
    // it is set.
    const double depthDivisor = (l.SaltWaterDepth && (mode & SaltBit)) ? 102.5 : 100.0;

    row.Set(dives::Intvl, Interval(ReadU16(b, l.Intvl)));
    row.Set(dives::DiveTime, Minutes(ReadU16(b, l.DiveTime)));
    row.Set(dives::MaxDepth, ReadU16(b, l.MaxDepth) / depthDivisor);
    // Temperatures are stored signed, in tenths: -15 gives -1.5.
    row.Set(dives::MinWaterTemperature, ReadI16(b, l.MinTemp) / 10.0);
    if (l.MaxTemp >= 0)
        row.Set(dives::MaxWaterTemperature, ReadI16(b, l.MaxTemp) / 10.0);
    if (l.AirTemp >= 0)
        row.Set(dives::AirTemperature, ReadI16(b, l.AirTemp) / 10.0);
    // Alarms come from the 16-bit word at offset 20 or from the byte at 16, as the layout says.
    row.Set(dives::Alarms, l.AlarmsWord ? int(ReadU16(b, 20)) : int(ReadU8(b, 16)));
    row.Set(dives::Mode, qint64(mode));
    row.Set(dives::DiveTimeCounter, qint64(ReadU32(b, 8)));
    row.Set(dives::AltitudeIdx, int(ReadU16(b, l.AltitudeIdx)));
    row.Set(dives::NoFlyBefore, Minutes(ReadU16(b, l.NoFlyBefore)));

    // Limits.
    switch (l.Limits) {
    // Plain limits always divide by 100, ignoring the salt bit, and never carry a time limit.
    case TLimitRule::Plain:
        row.Set(dives::DepthLimit, ReadU16(b, l.DepthLimit) / 100.0);
        row.Set(dives::TimeLimit, -1);
        break;
    case TLimitRule::ArmedBySecond: {
        // A limit counts only when its bits in the word at offset 96 are set: 0x3 arms the depth
        // limit, 0xC the time limit.
        const std::uint32_t limits = ReadU32(b, 96);
        row.Set(dives::DepthLimit, (limits & 0x3) ? ReadU16(b, l.DepthLimit) / depthDivisor : -1.0);
        row.Set(dives::TimeLimit, (limits & 0xC) ? int(ReadU16(b, l.TimeLimitAt)) : -1);
        break;
    }
    case TLimitRule::ArmedByMode:
        row.Set(dives::DepthLimit,
                (mode & DepthLimitBit) ? ReadU16(b, l.DepthLimit) / depthDivisor : -1.0);
        row.Set(dives::TimeLimit, (mode & TimeLimitBit) ? int(ReadU16(b, l.TimeLimitAt)) : -1);
        break;
    }
    if (l.RepetitiveNoAt >= 0)
        row.Set(dives::RepetitiveNo, int(ReadU8(b, l.RepetitiveNoAt)));
    if (l.BatteryAt >= 0)
        row.Set(dives::BatteryQ, int(ReadU8(b, l.BatteryAt)));

    // Gases.
    static const TDivesColumn o2Col[] = {dives::O2Fraction, dives::O2Fraction2, dives::O2Fraction3};
    for (int i = 0; i < 3; ++i) {
        // A gas the layout does not place keeps whatever the row already held, such as a template
        // value.
        if (l.O2At[i] < 0)
            continue;
        const std::uint16_t o2 = l.O2IsByte ? ReadU8(b, l.O2At[i]) : ReadU16(b, l.O2At[i]);
        switch (l.Gases) {
        case TGasRule::Plain:
            row.Set(o2Col[i], double(o2));
            break;
        case TGasRule::Above20:
            row.Set(o2Col[i], Above20(o2));
            break;
        case TGasRule::ZeroInGauge:
            row.Set(o2Col[i], gauge ? 0.0 : double(o2));
            break;
        }
    }

    // Tank pressures and limits.
    if (!l.TanksNeedTransmitterBit || (ReadU32(b, 100) & 0x80000000u)) {
        // Reached only when the layout does not ask for the transmitter bit or the top bit of the
        // word at offset 100 is set; otherwise the row keeps its own tank values.
        static const TDivesColumn startCol[] = {dives::PStart, dives::PStart2, dives::PStart3};
        static const TDivesColumn endCol[] = {dives::PEnd, dives::PEnd2, dives::PEnd3};
        for (int i = 0; i < 3; ++i) {
            // Pressures are stored in 1/128 bar: 25600 gives 200 bar; work sensitivity maps 65535
            // to 1.0.
            if (l.PStartAt[i] >= 0)
                row.Set(startCol[i], ReadU16(b, l.PStartAt[i]) / 128.0);
            if (l.PEndAt[i] >= 0)
                row.Set(endCol[i], ReadU16(b, l.PEndAt[i]) / 128.0);
        }
        if (l.TankPressureLimitAt >= 0)
            row.Set(dives::TankPressureLimit, ReadU16(b, l.TankPressureLimitAt) / 128.0);
        if (l.PReserveLimitAt >= 0)
            row.Set(dives::PReserveLimit, ReadU16(b, l.PReserveLimitAt) / 128.0);
        if (l.WorkSensitivityAt >= 0)
            row.Set(dives::WorkSensitivity, ReadU16(b, l.WorkSensitivityAt) / 65535.0);
    }

    // Values that gauge mode leaves unset.
    if (gauge) {
        row.Set(dives::DesatBefore, -1.0);
        row.Set(dives::SecFact, -1);
        row.Set(dives::PPO2Limit, -1.0);
        if (l.PpO2 != TPpO2Rule::One) {
            row.Set(dives::PPO2Limit2, -1.0);
            row.Set(dives::PPO2Limit3, -1.0);
        }
        // The return skips the readings below, so a gauge dive keeps the -1 marks just set.
        return;
    }
    row.Set(dives::DesatBefore, l.DesatResetBits ? DesatWithReset(b, l.DesatBefore)
                                                 : Minutes(ReadU16(b, l.DesatBefore)));
    row.Set(dives::SecFact, int(ReadU8(b, l.SecFact)));
    // A stored 1400 gives a PPO2 limit of 1.4.
    row.Set(dives::PPO2Limit, ReadU16(b, l.PPO2Limit) / 1000.0);
    const int at = l.PPO2Limit2At;
    // Three reads limits 2 and 3 from consecutive words at PPO2Limit2At; ByGasSet reads limit 2
    // only when the word at offset 64 equals 0x3DEF7FFEu and limit 3 when it equals that or
    // 0x3D6F7FFEu. Under One both columns are left as they are.
    if (l.PpO2 == TPpO2Rule::Three) {
        row.Set(dives::PPO2Limit2, ReadU16(b, at) / 1000.0);
        row.Set(dives::PPO2Limit3, ReadU16(b, at + 2) / 1000.0);
    } else if (l.PpO2 == TPpO2Rule::ByGasSet) {
        const std::uint32_t gases = ReadU32(b, 64);
        row.Set(dives::PPO2Limit2, gases == 0x3DEF7FFEu ? ReadU16(b, at) / 1000.0 : -1.0);
        row.Set(dives::PPO2Limit3, (gases == 0x3D6F7FFEu || gases == 0x3DEF7FFEu)
                                       ? ReadU16(b, at + 2) / 1000.0
                                       : -1.0);
    }
}

// Reads back every column ApplyPreDiveBlock can write, in the same units, with the gas, pressure
// and PPO2 columns gathered into arrays by tank.
TPreDiveValues PreDiveValuesOf(const TDiveRow& row) {
    static const TDivesColumn o2Col[] = {dives::O2Fraction, dives::O2Fraction2, dives::O2Fraction3};
    static const TDivesColumn startCol[] = {dives::PStart, dives::PStart2, dives::PStart3};
    static const TDivesColumn endCol[] = {dives::PEnd, dives::PEnd2, dives::PEnd3};
    static const TDivesColumn ppo2Col[] = {dives::PPO2Limit, dives::PPO2Limit2, dives::PPO2Limit3};
    TPreDiveValues v;
    v.Intvl = row.Num(dives::Intvl);
    v.DiveTime = row.Num(dives::DiveTime);
    v.MaxDepth = row.Num(dives::MaxDepth);
    v.MinWaterTemperature = row.Num(dives::MinWaterTemperature);
    v.MaxWaterTemperature = row.Num(dives::MaxWaterTemperature);
    v.AirTemperature = row.Num(dives::AirTemperature);
    v.Alarms = int(row.Int(dives::Alarms));
    v.Mode = row.Int(dives::Mode);
    v.DiveTimeCounter = row.Int(dives::DiveTimeCounter);
    v.AltitudeIdx = int(row.Int(dives::AltitudeIdx));
    v.NoFlyBefore = row.Num(dives::NoFlyBefore);
    v.DesatBefore = row.Num(dives::DesatBefore);
    v.DepthLimit = row.Num(dives::DepthLimit);
    v.TimeLimit = int(row.Int(dives::TimeLimit));
    v.RepetitiveNo = int(row.Int(dives::RepetitiveNo));
    v.BatteryQ = int(row.Int(dives::BatteryQ));
    v.SecFact = int(row.Int(dives::SecFact));
    for (int i = 0; i < 3; ++i) {
        v.O2Fraction[i] = row.Num(o2Col[i]);
        v.PStart[i] = row.Num(startCol[i]);
        v.PEnd[i] = row.Num(endCol[i]);
        v.PPO2Limit[i] = row.Num(ppo2Col[i]);
    }
    v.TankPressureLimit = row.Num(dives::TankPressureLimit);
    v.PReserveLimit = row.Num(dives::PReserveLimit);
    v.WorkSensitivity = row.Num(dives::WorkSensitivity);
    return v;
}
