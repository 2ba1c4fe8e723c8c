/*
 * Decodes a dive's profile bytes into points, then derives oxygen values and averages from them.
 * The constructor counts the sample slots and rejects fewer than two. It then runs four steps in a
 * fixed order: parse the header, decode the samples, smooth oxygen and mark ppO2 (kinds F and A
 * only), and compute averages. Each step reads fields that the earlier steps filled. Stored values
 * pass through Real48Round.
 */
#include "old/Profile.h"

#include "old/DecoTables.h"
#include "old/Real48.h"

#include <algorithm>

namespace old {

long double PointDepthBar(const TProfilePoint& p) {
    // Bits 15 to 6 hold the depth in 1/64 bar: a Depth of 512 gives 8/64 = 0.125 bar.
    return static_cast<long double>(p.Depth >> 6) / 64;
}
int PointBFactor(const TProfilePoint& p) {
    return (p.Factors >> 6) & 7;
}
int PointTFactor(const TProfilePoint& p) {
    return p.Factors & 7;
}
int PointLFactor(const TProfilePoint& p) {
    return (p.Factors >> 3) & 7;
}
long double PointInertFraction(const TProfilePoint& p) {
    return 1.0L - p.O2Frac;
}
bool PointWarning(const TProfilePoint& p, int type) {
    // Type 64 reads the ppO2 bit in Flags. Any other type tests the low bits of Depth and needs
    // every bit of the type to be set.
    if (type == 64)
        return (p.Flags & 64) != 0;
    return (p.Depth & type) == type;
}

int BubbleClass(long double v) {
    // The bounds are inclusive upper limits: 0.5 is class 1 and 0.51 is class 2.
    if (v <= 0.0625L)
        return 0;
    if (v <= 0.5L)
        return 1;
    if (v <= 1)
        return 2;
    if (v <= 2.5L)
        return 3;
    if (v <= 4.5L)
        return 4;
    if (v <= 7)
        return 5;
    if (v <= 10)
        return 6;
    return 7;
}

int TProfile::HeaderLength(const TDiveRec& rec) {
    return IsKindF(rec) ? 24 : IsKindA(rec) ? 25 : 22;
}

int TProfile::GroupLength(const TDiveRec& rec) {
    return IsKindA(rec) ? 8 : 7;
}

TProfile::TProfile(TDiveRec rec) : Rec(std::move(rec)) {
    if (Rec.Profile.empty())
        return;
    const int n = static_cast<int>(Rec.Profile.size());
    const int h = HeaderLength(Rec);
    const int g = GroupLength(Rec);
    // Each full group of g bytes gives three samples, and the leftover bytes give one sample per
    // two bytes. For example, header 22, group 7 and 39 bytes give 2 × 3 + 3 / 2 = 7. A count of
    // at least 2 also guarantees the header bytes are present.
    const int count = ((n - h) / g) * 3 + ((n - h) % g) / 2;
    // The bytes bound the points: a dive longer than the 660 points of the computer's own
    // display keeps every point its bytes hold (the count fits LastPoint: at most 65535 bytes).
    if (count < 2)
        throw EPelagrinFormat(std::string(kInvalidDataformat) + ": profile length " +
                              std::to_string(n) + " does not fit");
    ParseProfileHeader();
    ReadProfileSamples();
    // LastPoint now equals the count, and the slot exists because Points holds one entry more than
    // the count.
    Points[LastPoint].O2Frac = Points[LastPoint - 1].O2Frac;
    if (IsKindF(Rec) || IsKindA(Rec))
        SmoothO2AndMarkPpO2();
    ComputeAverages();
}

void TProfile::ParseProfileHeader() {
    const auto& pb = Rec.Profile; // at least the header length, checked by the caller
    SurfaceTemp = Real48Round(pb[0] / 4.0L);
    for (int i = 1; i <= 8; ++i)
        PN[i - 1] = Real48Round((pb[2 * i - 1] + 256.0L * pb[2 * i]) / 4096);
    // The high nibble of byte 18 supplies bits 8 to 11 above byte 17. For example, 0x30 and 0x40
    // give 0x340 = 832, and 832 / 256 = 3.25.
    Bintart = Real48Round(((pb[18] & 0xF0) * 16 + pb[17]) / 256.0L);
    Shunt = Real48Round(((pb[18] & 0x0F) * 256 + pb[19]) / 4096.0L);
    SkinT = Real48Round((pb[20] + (pb[21] & 0xF0) * 16) / 64.0L);
    // The low nibble of byte 21 becomes the starting T counter of the samples.
    m_t0 = pb[21] & 0x0F;
    if (IsKindF(Rec)) {
        InitialCNS = Real48Round(pb[22] / 2.0L);
        m_currentO2Fraction = Real48Round(O2FractionTable[pb[23] & 0x0F] / 256.0L);
        // The limit is 1.2 bar plus 0.05 bar per step of the high nibble, which gives 1.2 to 1.95
        // bar.
        PpO2Limit = Real48Round((pb[23] >> 4) * 0.05L + 1.2L);
    } else if (IsKindA(Rec)) {
        InitialCNS = Real48Round(pb[22] / 2.0L);
        m_currentO2Fraction = Real48Round(pb[23] / 100.0L);
        PpO2Limit = Real48Round((pb[24] & 0x0F) * 0.05L + 1.2L);
    } else {
        m_currentO2Fraction = 0.20703125;
    }
}

void TProfile::ReadProfileSamples() {
    const auto& pb = Rec.Profile;
    const int n = static_cast<int>(pb.size());
    const int h = HeaderLength(Rec);
    const int g = GroupLength(Rec);
    const bool kindA = IsKindA(Rec);
    const int count = ((n - h) / g) * 3 + ((n - h) % g) / 2; // at least 2, checked by the caller

    // Index count must exist, because storeSample copies factors into it and the constructor sets
    // its O2 fraction.
    Points.assign(std::max<std::size_t>(kMaxPoints, std::size_t(count) + 1), TProfilePoint{});
    LastPoint = 0;
    Points[0].Depth = 512;
    // Point 0 is a surface point that is made up rather than read. Its B factor is the header
    // bubble class, its L factor is 1 (the value 8) and its T factor is the starting counter.
    Points[0].Factors = static_cast<uint16_t>(BubbleClass(Bintart) * 64 + 8 + m_t0);
    Points[0].O2Frac = m_currentO2Fraction;
    LastPoint = 1;
    int tCounter = m_t0;
    uint16_t factors = Points[0].Factors;
    int p = h;

    auto byteAt = [&](int at) -> uint8_t {
        if (at < 0 || at >= n)
            throw EPelagrinFormat(std::string(kInvalidDataformat) + ": profile ends early");
        return pb[at];
    };
    bool done = false;
    auto storeSample = [&]() {
        TProfilePoint& pt = Points[LastPoint];
        // Samples are stored high byte first, unlike the little-endian record fields.
        pt.Depth = static_cast<uint16_t>((byteAt(p) << 8) | byteAt(p + 1));
        pt.Factors = factors;
        pt.O2Frac = m_currentO2Fraction;
        p += 2;
        ++LastPoint;
        if (LastPoint == count) {
            Points[count].Factors = Points[count - 1].Factors;
            done = true;
        }
    };
    auto readFactorByte = [&]() {
        const uint8_t r = byteAt(p);
        // Bit 3 without bit 7 raises the T counter, bit 7 without bit 3 lowers it, and either both
        // or neither leave it unchanged.
        if ((r & 0x88) == 0x08)
            ++tCounter;
        else if ((r & 0x88) == 0x80)
            --tCounter;
        const int l = (r >> 4) & 7;
        const int b = r & 7;
        factors = static_cast<uint16_t>(tCounter | (l << 3) | (b << 6));
        ++p;
        if (kindA) {
            // Kind A carries an O2 percentage byte after the factor byte. It is used only when
            // TypeOfDive has bit 512 set and is skipped otherwise.
            if (HasType512(Rec))
                m_currentO2Fraction = Real48Round(byteAt(p) / 100.0L);
            ++p;
        }
    };

    storeSample();
    if (!done)
        storeSample();
    // Each round stores three samples, so the count bounds the rounds.
    while (!done) {
        p += 2;
        readFactorByte();
        p -= kindA ? 4 : 3;
        storeSample();
        if (done)
            break;
        p += kindA ? 2 : 1;
        storeSample();
        if (!done)
            storeSample();
    }
}

void TProfile::SmoothO2AndMarkPpO2() {
    const long double s = AltitudeOfClass(Rec.Range).SurfacePressure;
    // Stopping at LastPoint / 3 keeps 3 × gi + 3 within the stored points.
    for (int gi = 0; gi < LastPoint / 3; ++gi) {
        const long double d =
            static_cast<long double>(Points[3 * gi + 3].O2Frac) - Points[3 * gi].O2Frac;
        // The inner points move one fifth of the change away from each end. For example, 0.21 to
        // 0.32 gives 0.232 and 0.298.
        Points[3 * gi + 1].O2Frac = Real48Round(Points[3 * gi].O2Frac + 0.2L * d);
        Points[3 * gi + 2].O2Frac = Real48Round(Points[3 * gi + 3].O2Frac - 0.2L * d);
    }
    for (int i = 0; i <= LastPoint; ++i) {
        TProfilePoint& pt = Points[i];
        // A limit of 1.4 with an O2 fraction of 0.32 and a surface pressure of 1.0 gives 1.4 /
        // 0.32 − 1 = 3.375 bar. A fraction of 0 gives 32767 instead of a division by zero.
        pt.ModDepth = pt.O2Frac == 0 ? 32767.0 : Real48Round(PpO2Limit / pt.O2Frac - s);
        pt.PpO2 = Real48Round((PointDepthBar(pt) + s) * pt.O2Frac);
        if (pt.PpO2 > PpO2Limit)
            pt.Flags |= 64;
    }
}

void TProfile::ComputeAverages() {
    const long double s = AltitudeOfClass(Rec.Range).SurfacePressure;
    int m = 0;
    long double depthSum = 0;
    long double lSum = 0;
    for (int i = 0; i <= LastPoint; ++i) {
        TProfilePoint& pt = Points[i];
        // Only points deeper than 205 count towards the averages. Depth is added in 1/64 bar and
        // divided back below.
        if (pt.Depth > 205) {
            ++m;
            depthSum += pt.Depth >> 6;
            lSum += PointLFactor(pt);
        }
        if ((pt.Depth & 0xFFC0) < 205)
            pt.Factors &= static_cast<uint16_t>(~(7u << 3));
    }
    // An empty divisor gives 0 instead of a division fault.
    AvgDepth = m > 0 ? Real48Round(depthSum / 64 / m) : 0.0;
    // Used pressure in bar times tank litres gives the surface volume of gas used.
    const long double gas = (Rec.UsedAir / 100.0L) * (Rec.TankSize / 100.0L);
    if (HasType512(Rec)) {
        AverageAir = Rec.DiveTime > 0 ? Real48Round(gas / Rec.DiveTime) : 0.0;
    } else {
        const long double pressure = s + AvgDepth + 0.04L;
        // Stored at depth first, then corrected by 310 / 293: two roundings, as two steps.
        AverageAir = m > 0 ? Real48Round(gas / pressure / m * 3) : 0.0;
        AverageAir = Real48Round(AverageAir * 310.0L / 293);
    }
    // The result is the rise above 8 per unit of average L factor, because lSum / m is the mean L.
    AirPerLoad = lSum > 0 ? Real48Round((AverageAir - 8.0L) / lSum * m) : 0.0;
    long double maxAir = 0;
    // Takes the largest value of 8 + AirPerLoad × L over points 0 to m, limited to the points that
    // exist.
    for (int i = 0; i <= std::min(m, int(Points.size()) - 1); ++i)
        maxAir =
            std::max(maxAir, AirPerLoad * static_cast<long double>(PointLFactor(Points[i])) + 8);
    MaxAir = Real48Round(maxAir);
}

} // namespace old
