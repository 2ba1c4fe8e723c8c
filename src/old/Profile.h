#pragma once
// A dive's profile decoded from its profile bytes: the header values and up to 661 points of 20
// seconds each, with oxygen, averages and gas consumption. The calculation fills in the
// decompression fields of the points. A TProfile owns the dive record it was built from.

#include "old/PelagrinFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace old {

// The points of the longest dive the dive computer itself shows (indices 0-660); a profile holds
// more when its bytes do.
inline constexpr int kMaxPoints = 661;

struct TProfilePoint {
    uint16_t Depth = 0;   // bits 15-6: depth in 1/64 bar; bits 5-0: warning bits
    uint16_t Flags = 0;   // bit 6: ppO2 above the limit
    uint16_t Factors = 0; // bits 0-2 T, bits 3-5 L, bits 6-8 B
    uint8_t DecoLevel = 0;
    uint16_t NoStopTime = 0;
    uint16_t DecoTime = 0;
    uint16_t AscentTime = 0;
    std::array<uint8_t, 8> Saturation{};
    uint8_t TissueWarnings = 0;
    uint8_t CNSO2 = 0;
    double O2Frac = 0;
    double PpO2 = 0;
    double ModDepth = 0;
};

long double PointDepthBar(const TProfilePoint& p);
int PointBFactor(const TProfilePoint& p);
int PointTFactor(const TProfilePoint& p);
int PointLFactor(const TProfilePoint& p);
long double PointInertFraction(const TProfilePoint& p);
bool PointWarning(const TProfilePoint& p, int type);

// Bubble class 0-7 of the header's bubble value.
int BubbleClass(long double v);

class TProfile {
public:
    // Builds the profile of `rec` (taken over). A record without profile bytes gives LastPoint 0
    // and all values 0. Throws EPelagrinFormat when the profile bytes give fewer than 2 sample
    // slots.
    explicit TProfile(TDiveRec rec);

    TDiveRec Rec;
    int16_t LastPoint = 0;
    std::array<double, 8> PN{}; // tissues 1-8 at [0..7]
    double Bintart = 0;
    double Shunt = 0;
    double SkinT = 0;
    double SurfaceTemp = 0;
    double InitialCNS = 0;
    double PpO2Limit = 0;
    double AvgDepth = 0;
    double AverageAir = 0;
    double MaxAir = 0;
    double AirPerLoad = 0;
    // At least kMaxPoints, and one more than the points the bytes give.
    std::vector<TProfilePoint> Points = std::vector<TProfilePoint>(kMaxPoints);

    // Header length and sample group length of the record's kind.
    static int HeaderLength(const TDiveRec& rec);
    static int GroupLength(const TDiveRec& rec);

private:
    void ParseProfileHeader();
    void ReadProfileSamples();
    void SmoothO2AndMarkPpO2();
    void ComputeAverages();

    double m_currentO2Fraction = 0;
    int m_t0 = 0;
};

} // namespace old
