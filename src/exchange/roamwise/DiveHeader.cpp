#include "exchange/roamwise/DiveHeader.h"

#include "core/units/FieldTexts.h"
#include "exchange/asd/AsdArchive.h"
#include "exchange/roamwise/LogImage.h"
#include "models/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"

#include <cmath>
#include <iterator>

namespace roamwise {

namespace {

void Put(QByteArray& h, int at, int width, long long v) {
    for (int i = 0; i < width; ++i)
        h[at + i] = char((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
}

long long Minutes(double days) {
    return RoundHalfUp(days * 24 * 60);
}
long long Pressure(double bar) {
    return RoundHalfUp(bar * 128);
}
long long PPO2(double bar) {
    return RoundHalfUp(bar * 1000);
}
long long NotNegative(long long v) {
    return v < 0 ? 0 : v;
}

// Where a header field its block does not carry comes from.
enum class TSource {
    None,
    Row,           // the dive's row
    RowUnlessSent, // the row, unless the tank's transmitter word in the block is set
    Block,         // the block's own tank values when it holds any, else the row
};

// The header fields a family's block leaves out, per column of the log header table.
struct TGapRules {
    bool RepetitiveNo;
    TSource FirstTank;
    TSource PPO2Limit;
    bool TankLimits;
    bool GasMode;
    bool LaterGases;
    TSource LaterTanks;
    int PPO2LimitAt; // a block word, -1 none
    int SecFactAt;   // a block byte with the water temperature word below; -1 none
    int WaterTempAt;
    bool Defaults; // the two fixed bytes at 165 and 166
};

using enum TSource;
constexpr TGapRules kGapRules[] = {
    {true, Row, None, true, true, true, Row, 32, 17, 22, true},
    {true, None, None, false, true, true, Row, 44, 17, 22, true},
    {true, RowUnlessSent, None, false, false, false, RowUnlessSent, -1, 17, 22, true},
    {false, Row, None, true, false, true, Row, -1, 18, 26, true},
    {false, Row, Row, true, false, false, Row, -1, -1, -1, true},
    {false, Block, Block, false, false, false, Block, -1, -1, -1, false},
};

// Header fields of a family's header that its block does not carry.
void FillBlockFamilyGaps(QByteArray& h, const TExportDive& d, int column,
                         const platform::bytes::ByteReader& b) {
    if (column < 0 || column >= int(std::size(kGapRules)))
        return;
    const TGapRules& r = kGapRules[column];
    const auto rowPressures = [&](int at, double start, double end) {
        Put(h, at, 2, Pressure(start));
        Put(h, at + 2, 2, Pressure(end));
    };
    const auto blockPressures = [&](int at, int startAt, int endAt) {
        Put(h, at, 2, b.u16(startAt));
        Put(h, at + 2, 2, b.u16(endAt));
    };
    // A tank's pressures from where the rule says; `sentAt` is its transmitter word.
    const auto tank = [&](TSource source, int at, double start, double end, int sentAt, int startAt,
                          int endAt) {
        if (source == Row || (source == RowUnlessSent && b.u16(sentAt) == 0))
            rowPressures(at, start, end);
        else if (source == Block)
            b.u16(sentAt) != 0 || b.u16(startAt) != 0 ? blockPressures(at, startAt, endAt)
                                                      : rowPressures(at, start, end);
    };

    if (r.RepetitiveNo)
        Put(h, 28, 1, d.RepetitiveNo);
    tank(r.FirstTank, 54, d.PStart, d.PEnd, r.FirstTank == Block ? 72 : 70, 56, 50);
    if (r.PPO2Limit == Row)
        Put(h, 60, 2, NotNegative(PPO2(d.PPO2Limit)));
    else if (r.PPO2Limit == Block)
        Put(h, 60, 2, b.u16(66));
    if (r.TankLimits) {
        Put(h, 64, 2, Pressure(d.TankPressureLimit));
        Put(h, 66, 2, Pressure(d.PReserveLimit));
    }
    if (r.GasMode)
        Put(h, 126, 1, 3);
    if (r.LaterGases) {
        Put(h, 129, 2, static_cast<long long>(d.O2Fraction2));
        Put(h, 131, 2, static_cast<long long>(d.O2Fraction3));
    }
    const int sentShift = r.LaterTanks == Block ? 2 : 0;
    tank(r.LaterTanks, 133, d.PStart2, d.PEnd2, 72 + sentShift, 58, 52);
    tank(r.LaterTanks, 137, d.PStart3, d.PEnd3, 74 + sentShift, 60, 54);
    if (r.LaterTanks == Row) {
        Put(h, 141, 2, NotNegative(PPO2(d.PPO2Limit2)));
        Put(h, 143, 2, NotNegative(PPO2(d.PPO2Limit3)));
    } else if (r.LaterTanks == Block) {
        Put(h, 141, 2, b.u16(68));
        Put(h, 143, 2, b.u16(70));
    }
    if (r.PPO2LimitAt >= 0)
        Put(h, 145, 2, b.u16(r.PPO2LimitAt));
    if (r.SecFactAt >= 0) {
        Put(h, 157, 1, b.u8(r.SecFactAt));
        Put(h, 160, 2, b.u16(r.WaterTempAt));
    }
    if (r.Defaults) {
        Put(h, 165, 1, 180);
        Put(h, 166, 1, 100);
    }
}

void FillFromRow(QByteArray& h, const TExportDive& d) {
    Put(h, 12, 4, d.ProfileTravels() ? d.Profile.size() + 1 : 0);
    Put(h, 28, 1, d.RepetitiveNo);
    Put(h, 41, 1, NotNegative(d.SecFact));
    Put(h, 42, 2, RoundHalfUp(d.MaxDepth * 100));
    Put(h, 44, 2, Minutes(d.DiveTime));
    // A temperature not set travels as the one a dive computer gives when it measured none.
    const std::optional<double> water = d.MinWaterTemperature;
    Put(h, 46, 2,
        RoundHalfUp((water && !TemperatureNotSet(*water) ? *water : TemperatureNotMeasured) * 10));
    Put(h, 48, 2, static_cast<long long>(d.O2Fraction));
    Put(h, 50, 2, NotNegative(Minutes(d.Intvl)));
    Put(h, 54, 2, Pressure(d.PStart));
    Put(h, 56, 2, Pressure(d.PEnd));
    Put(h, 58, 2, d.AltitudeIdx);
    Put(h, 60, 2, NotNegative(PPO2(d.PPO2Limit)));
    Put(h, 62, 2, NotNegative(RoundHalfUp(d.DepthLimit * 100)));
    Put(h, 64, 2, Pressure(d.TankPressureLimit));
    Put(h, 66, 2, Pressure(d.PReserveLimit));
    Put(h, 72, 2, NotNegative(Minutes(d.DesatBefore)));
    Put(h, 74, 2, NotNegative(Minutes(d.NoFlyBefore)));
    Put(h, 82, 4, d.Mode);
    Put(h, 126, 1, 3);
    Put(h, 129, 2, static_cast<long long>(d.O2Fraction2));
    Put(h, 131, 2, static_cast<long long>(d.O2Fraction3));
    Put(h, 133, 2, Pressure(d.PStart2));
    Put(h, 135, 2, Pressure(d.PEnd2));
    Put(h, 137, 2, Pressure(d.PStart3));
    Put(h, 139, 2, Pressure(d.PEnd3));
    Put(h, 141, 2, NotNegative(PPO2(d.PPO2Limit2)));
    Put(h, 143, 2, NotNegative(PPO2(d.PPO2Limit3)));
    h[145] = h[60];
    h[146] = h[61];
    h[157] = h[41];
    h[160] = h[46];
    h[161] = h[47];
    Put(h, 165, 1, 180);
    Put(h, 166, 1, 100);
}

} // namespace

bool TExportDive::OlderFormat() const {
    return Log.contains("Format92");
}

bool TExportDive::ProfileTravels() const {
    return !Profile.isEmpty() && (OlderFormat() || CanRebuild(unsigned(DiveComputerType & 4095)));
}

long long RoundHalfUp(double x) {
    return static_cast<long long>(std::floor(x + 0.5));
}

QByteArray HeaderOfDive(const TExportDive& d) {
    QByteArray h(asd::kHeaderSize, '\0');
    const bool older = d.OlderFormat();
    const unsigned family = unsigned(d.DiveComputerType & 4095);
    Put(h, 0, 4, family + (older ? 256 : 0));
    Put(h, 4, 4, d.DiveComputerType / 4096);
    Put(h, 8, 4, d.DiveComputerNumber);
    Put(h, 16, 4, d.DiveTimeCounter);
    // A dive of a block family that kept no block at all is described by its row.
    const int size = older || d.Log.isEmpty() ? 0 : BlockSizeOfType(family);
    if (size == 0) {
        FillFromRow(h, d);
        return h;
    }
    // A log shorter than its block: the bytes that are not there read as 0.
    const QByteArray block = d.Log.left(size);
    const platform::bytes::ByteReader b(block);
    HeaderFromBlock(block, family, h);
    Put(h, 16, 4, d.DiveTimeCounter); // the dive's own counter, also for a cut block
    Put(h, 12, 4, size + d.Profile.size());
    FillBlockFamilyGaps(h, d, FamilyLayoutOf(int(family)).LogHeaderColumn, b);
    return h;
}

} // namespace roamwise
