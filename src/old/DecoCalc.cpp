/*
 * Replays a dive profile point by point through an eight-tissue nitrogen model and writes back,
 * per point, tissue saturation, tissue warnings, deco level, first-stop and ascent times, no-stop
 * time and, for some dive kinds, CNS load. CalcAll runs CalcPrepare once, then CalcPoint for every
 * index in order. Each point builds on state carried over from the one before: tissue tensions,
 * shunt, skin temperature, current deco level and the last two temperature classes. For
 * projections, the real state is copied into fictive state (the m_f members) and advanced minute
 * by minute, leaving the real state untouched. Most stored results pass through R so each step
 * carries Real48 precision forward.
 */
#include "old/DecoCalc.h"

#include "old/Real48.h"

#include <algorithm>
#include <cmath>

namespace old {
namespace {

// Every stored intermediate goes through this, so later steps start from values already rounded to
// Real48 precision.
double R(long double x) {
    return Real48Round(x);
}

// Indexed by tissue number minus one: SaturationFactor and GrowthFactor take tissues numbered 1 to
// 8.
constexpr std::array<int, 8> TissueHalfTimes = {5, 10, 20, 40, 80, 160, 320, 640};
const long double kLn2 = std::log(2.0L);
constexpr long double kReferenceInert = 0.79296875L;
constexpr long double kVapour = 0.063L;

std::array<double, 12> realRow(std::array<long double, 12> values) {
    std::array<double, 12> row{};
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = R(values[i]);
    return row;
}

// Each threshold sits just below its stop depth. A mean depth shallower than threshold[j] counts
// as shallower than stop j. Set 1 steps evenly; set 2 starts with finer steps.
const std::array<double, 12> StopDepths1 =
    realRow({0, 0.3L, 0.6L, 0.9L, 1.2L, 1.5L, 1.8L, 2.1L, 2.4L, 2.7L, 3.0L, 3.3L});
const std::array<double, 12> StopThresholds1 =
    realRow({0, 0.27L, 0.55L, 0.85L, 1.15L, 1.45L, 1.75L, 2.05L, 2.35L, 2.65L, 2.95L, 3.25L});
const std::array<double, 12> StopDepths2 =
    realRow({0, 0.2L, 0.4L, 0.6L, 0.9L, 1.2L, 1.5L, 1.8L, 2.1L, 2.4L, 2.7L, 3.3L});
const std::array<double, 12> StopThresholds2 =
    realRow({0, 0.18L, 0.37L, 0.55L, 0.85L, 1.15L, 1.45L, 1.75L, 2.05L, 2.35L, 2.65L, 2.95L});
constexpr std::array<uint8_t, 11> DecoDepths1 = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30};
constexpr std::array<uint8_t, 11> DecoDepths2 = {0, 2, 4, 6, 9, 12, 15, 18, 21, 24, 27};

// Falls as the class rises, so a higher class means a colder skin temperature; classes 6 and 7
// share one value.
const std::array<double, 8> ClassTemperatures = {
    36, R(30.7L), 28, 26, 24, 23, 22, 22,
};

} // namespace

const std::array<uint8_t, 11>& DecoDepthsOfClass(int range) {
    return EffectiveAltitudeClass(range) == 1 ? DecoDepths1 : DecoDepths2;
}
const std::array<double, 12>& StopDepthsOfClass(int range) {
    return EffectiveAltitudeClass(range) == 1 ? StopDepths1 : StopDepths2;
}
const std::array<double, 12>& StopThresholdsOfClass(int range) {
    return EffectiveAltitudeClass(range) == 1 ? StopThresholds1 : StopThresholds2;
}

// A negative class reads class 0 and any class above 7 reads class 7, so callers may pass tp + 1
// freely.
double TemperatureOfClass(int tClass) {
    if (tClass < 0)
        return ClassTemperatures[0];
    return ClassTemperatures[std::min(tClass, 7)];
}

// Returns the first class whose next-colder bound the temperature reaches. Example: 29 is below
// 30.7 but at least 28, so it gives 1; 21.5 gives 6; 20 gives 7.
int ClassOfTemperature(long double temperature) {
    for (int c = 0; c < 6; ++c)
        if (temperature >= ClassTemperatures[c + 1])
            return c;
    return temperature >= 21 ? 6 : 7;
}

// Time is cut down to half units before use: t = 2.7 becomes trunc(5.4) / 2 = 2.5. The result is
// the fraction of the gap a tissue closes in that time.
long double SaturationFactor(int k, long double t) {
    const long double half = std::trunc(2 * t) / 2;
    return 1 - std::exp(-kLn2 * half / TissueHalfTimes[k - 1]);
}

// This is the reciprocal of 1 - SaturationFactor for the same tissue and time, with the same
// half-unit truncation.
long double GrowthFactor(int k, long double t) {
    const long double half = std::trunc(2 * t) / 2;
    return std::exp(kLn2 * half / TissueHalfTimes[k - 1]);
}

void TDecoCalc::ReadReal(int b, int t, int l) {
    m_kept->ReadRealRecord(b, t, l, m_realRecord);
}

void TDecoCalc::ReadFikt(int b, int t) {
    m_kept->ReadFiktRecord(b, t, m_fiktRecord);
}

void TDecoCalc::CalcAll(TProfile& profile, const TKeptTables& kept, const QString& folder) {
    CalcPrepare(profile, kept, folder);
    for (int i = 0; i <= profile.LastPoint; ++i)
        CalcPoint(i);
}

// Assigning a fresh object clears all state from an earlier profile. The point-0 records are read
// before InitCalcTables because it copies them as the base into which the reference row is read.
void TDecoCalc::CalcPrepare(TProfile& profile, const TKeptTables& kept, const QString& folder) {
    *this = TDecoCalc{};
    m_profile = &profile;
    m_kept = &kept;
    m_folder = folder;
    const TAltitude& altitude = AltitudeOfClass(profile.Rec.Range);
    S = altitude.SurfacePressure;
    N = altitude.SurfaceN2;
    const TProfilePoint& p0 = pt(0);
    ReadReal(PointBFactor(p0), PointTFactor(p0), PointLFactor(p0));
    ReadFikt(PointBFactor(p0), PointTFactor(p0));
    InitCalcState();
    InitCalcTables();
}

void TDecoCalc::InitCalcState() {
    m_skinTemp = m_profile->SkinT;
    // Each target is the mean of a temperature and 36. MinTemp is read in hundredths: 1800 gives
    // (18 + 36) / 2 = 27.
    m_surfaceTarget = R((m_profile->SurfaceTemp + 36.0L) / 2);
    m_waterTarget = R((m_profile->Rec.MinTemp / 100.0L + 36) / 2);
    m_shunt = m_profile->Shunt;
    m_tissueN2 = m_profile->PN;
    m_ambient = S;
    m_inspiredN2 = N;
    m_currentDecoLevel = 0;
    // The first point starts with no-stop time 99; ComputeDeco overwrites it when it runs for
    // point 0.
    m_profile->Points[0].NoStopTime = 99;
    m_decoSeen = false;
}

void TDecoCalc::InitCalcTables() {
    m_factorB = 0;
    m_fictiveT = 0;
    m_lastLoadFactor = 1;
    // Row (0, 0, 1) supplies the faster rates that the first three tissues use while they take up
    // nitrogen, in both the real and the fictive models.
    TTissueRecord record = m_realRecord;
    m_kept->ReadRealRecord(0, 0, 1, record);
    for (int k = 0; k < 3; ++k)
        m_fastRealRates[k] = record[k].rate;
    record = m_fiktRecord;
    m_kept->ReadFiktRecord(0, 0, record);
    for (int k = 0; k < 3; ++k)
        m_fastFiktRates[k] = record[k].rate;
    m_ascent = LoadAscentTable(m_folder);
    const TProfilePoint& p0 = pt(0);
    ReadReal(PointBFactor(p0), PointTFactor(p0), PointLFactor(p0));
    ReadFikt(PointBFactor(p0), PointTFactor(p0));
    m_stopDepths = &StopDepthsOfClass(m_profile->Rec.Range);
    m_stopThresholds = &StopThresholdsOfClass(m_profile->Rec.Range);
    m_cns = LoadCnsTable(m_folder);
    m_cnsLoad = m_profile->InitialCNS;
    // The shunt half-time is 29.266 at altitude class 1 and scales with this altitude's surface N2
    // relative to class 1's.
    m_shuntHalfTime = R(static_cast<long double>(N) / AltitudeOfClass(1).SurfaceN2 * 29.266L);
}

// M-value of tissue k at level j is a + (threshold_j + S) / b, taken from the fictive record for
// levels 0 to 10. It must be rebuilt whenever the fictive record or T class changes.
void TDecoCalc::BuildMValueTable() {
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j <= 10; ++j)
            m_mValue[k][j] =
                R(m_fiktRecord[k].a +
                  ((*m_stopThresholds)[j] + static_cast<long double>(S)) / m_fiktRecord[k].b);
}

// Mean depth of the segment ending at this point, less 0.055, floored at 0. The first point
// averages with the surface. Example: 2.0 and 2.3 give 2.15 - 0.055 = 2.095.
void TDecoCalc::ComputeMeanDepth() {
    long double mean;
    if (m_index == 0)
        mean = PointDepthBar(pt(0)) / 2;
    else
        mean = (PointDepthBar(pt(m_index - 1)) + PointDepthBar(pt(m_index))) / 2 - 0.055L;
    m_meanDepth = mean < 0 ? 0.0 : R(mean);
}

void TDecoCalc::CalcPoint(int index) {
    m_index = index;
    const TProfilePoint& p = pt(index);
    ComputeMeanDepth();
    m_ambient = R(m_meanDepth + static_cast<long double>(S));
    m_inspiredN2 = R(CeilToBits(8, (m_ambient - kVapour) * PointInertFraction(p)));
    int l = PointLFactor(p);
    // Shallower than the threshold of the next level up, the point's L factor is replaced by 1.
    // The guard keeps index currentDecoLevel + 1 within the 12 thresholds.
    if (m_currentDecoLevel < 11 && m_meanDepth < (*m_stopThresholds)[m_currentDecoLevel + 1])
        l = 1;
    // Records are re-read only when B, T or the effective L differ from the previous point.
    // m_lastLoadFactor holds the effective L, not the point's own value.
    const bool same = index > 0 && PointBFactor(p) == PointBFactor(pt(index - 1)) &&
                      PointTFactor(p) == PointTFactor(pt(index - 1)) && l == m_lastLoadFactor;
    if (!same) {
        ReadReal(PointBFactor(p), PointTFactor(p), l);
        ReadFikt(PointBFactor(p), PointTFactor(p));
    }
    // Shunt and skin temperature advance only on points 0, 3, 6 and so on.
    if (index % 3 == 0) {
        UpdateShunt();
        UpdateSkinTemp();
    }
    UpdateTissues();
    ComputeDeco();
    if (IsKindF(m_profile->Rec) || IsKindA(m_profile->Rec))
        UpdateCns();
    m_lastLoadFactor = l;
}

void TDecoCalc::UpdateShunt() {
    // Per step the shunt decays by 2^(-1 / half-time), rounded to 8 bits. The result is truncated
    // to 12 bits and floored at 0.
    const long double decay = RoundToBits(8, std::exp(-kLn2 / m_shuntHalfTime));
    const long double v = TruncToBits(12, m_shunt * decay);
    m_shunt = v <= 0 ? 0.0 : R(v);
}

void TDecoCalc::UpdateFictiveShunt() {
    const long double decay = RoundToBits(8, std::exp(-kLn2 / m_shuntHalfTime));
    const long double v = TruncToBits(12, m_fShunt * decay);
    m_fShunt = v <= 0 ? 0.0 : R(v);
}

void TDecoCalc::UpdateSkinTemp() {
    // The target switches from the surface value to the water value at a mean depth of 0.65.
    const long double target = m_meanDepth < 0.65L ? m_surfaceTarget : m_waterTarget;
    m_skinTemp =
        R(TruncToBits(6, m_skinTemp + (1 - std::exp(-0.048009229986L)) * (target - m_skinTemp)));
    // The step result is kept between the temperatures of the previous point's T class + 1 (lower
    // bound) and T class (upper bound).
    if (m_index > 0) {
        const int tp = PointTFactor(pt(m_index - 1));
        if (TemperatureOfClass(tp + 1) > m_skinTemp)
            m_skinTemp = TemperatureOfClass(tp + 1);
        if (TemperatureOfClass(tp) < m_skinTemp)
            m_skinTemp = TemperatureOfClass(tp);
    }
}

// Unlike UpdateSkinTemp, the fictive skin temperature is only bounded from below, by the last
// point's class. The T class it then falls in becomes the fictive T.
void TDecoCalc::UpdateFictiveSkinTemp() {
    const long double target = m_fDepth < 0.65L ? m_surfaceTarget : m_waterTarget;
    m_fSkinTemp =
        R(TruncToBits(6, m_fSkinTemp + (1 - std::exp(-0.048009229986L)) * (target - m_fSkinTemp)));
    const int tl = PointTFactor(pt(m_profile->LastPoint));
    if (TemperatureOfClass(tl + 1) > m_fSkinTemp)
        m_fSkinTemp = TemperatureOfClass(tl + 1);
    m_fictiveT = ClassOfTemperature(m_fSkinTemp);
}

// Arterial N2 is the inspired N2 reduced by shunt / (mean depth + 1), with truncation at each
// step.
void TDecoCalc::UpdateTissues() {
    TProfilePoint& p = cur();
    const long double x =
        TruncToBits(8, TruncToBits(8, m_shunt) / CeilToBits(4, m_meanDepth + 1.0L));
    m_arterialN2 = R(RoundToBits(8, TruncToBits(12, m_inspiredN2 * (1 - x))));
    std::array<long double, 8> change{};
    // While this point and the previous one both carry warning 8, tissues stay unchanged and the
    // previous tissue warnings are copied.
    const bool hold = m_index > 0 && PointWarning(p, 8) && PointWarning(pt(m_index - 1), 8);
    if (hold) {
        p.TissueWarnings = pt(m_index - 1).TissueWarnings;
    } else {
        for (int k = 0; k < 8; ++k) {
            // The faster rate applies only to the first three tissues, and only while they take up
            // nitrogen.
            const long double rate =
                k < 3 && m_arterialN2 > m_tissueN2[k] ? m_fastRealRates[k] : m_realRecord[k].rate;
            change[k] = TruncToBits(
                20, rate * TruncToBits(16, static_cast<long double>(m_arterialN2) - m_tissueN2[k]));
            // Off-gassing stops once a tissue is within 1/32 above the surface N2.
            if (change[k] < 0 && m_tissueN2[k] <= N + 0.03125L)
                change[k] = 0;
        }
        p.TissueWarnings = 0;
    }
    for (int k = 0; k < 8; ++k) {
        m_tissueN2[k] = R(m_tissueN2[k] + change[k]);
        if (!hold && change[k] > 0)
            p.TissueWarnings |= static_cast<uint8_t>(1u << k);
    }
    // Saturation is the percentage of the tolerated tension at the current ambient pressure,
    // clamped to 0-255. A non-positive tolerance reads 255.
    for (int k = 0; k < 8; ++k) {
        const long double tolerated =
            static_cast<long double>(m_ambient) / m_realRecord[k].b + m_realRecord[k].a;
        long double s = tolerated > 0 ? m_tissueN2[k] / tolerated : 2.55L;
        s = std::clamp(s, 0.0L, 2.55L);
        p.Saturation[k] = static_cast<uint8_t>(Rnd(100 * s));
    }
}

void TDecoCalc::UpdateFictiveTissues() {
    const long double x = TruncToBits(8, TruncToBits(8, m_fShunt) / CeilToBits(4, m_fDepth + 1.0L));
    m_fArterialN2 = R(RoundToBits(8, TruncToBits(12, m_fInspiredN2 * (1 - x))));
    for (int k = 0; k < 8; ++k) {
        const long double rate =
            k < 3 && m_fArterialN2 > m_fTissueN2[k] ? m_fastFiktRates[k] : m_fiktRecord[k].rate;
        const long double d = static_cast<long double>(m_fArterialN2) - m_fTissueN2[k];
        // Near the surface (depth < 0.05) the difference keeps 16 bits, elsewhere only 8. Fictive
        // tissues have no off-gassing floor and set no warnings.
        const long double cut = m_fDepth < 0.05L ? TruncToBits(16, d) : TruncToBits(8, d);
        m_fTissueN2[k] = R(m_fTissueN2[k] + TruncToBits(20, rate * cut));
    }
}

// Starts every projection from the current real state, using the current point's B and T classes
// and their M-values.
void TDecoCalc::StartFictive() {
    m_fTissueN2 = m_tissueN2;
    m_fDepth = m_meanDepth;
    m_fSkinTemp = m_skinTemp;
    m_fInspiredN2 = m_inspiredN2;
    m_fArterialN2 = m_arterialN2;
    m_fShunt = m_shunt;
    m_fAmbient = m_ambient;
    m_factorB = PointBFactor(pt(m_index));
    m_fictiveT = PointTFactor(pt(m_index));
    ReadFikt(m_factorB, m_fictiveT);
    BuildMValueTable();
}

// The ascent table is indexed by ten times the depth, truncated and clamped to 0-127. Example:
// 2.35 reads entry 23.
long double TDecoCalc::AscentTimeAt(long double d) const {
    const long double r = std::trunc(R(10 * d));
    return m_ascent[static_cast<size_t>(std::clamp(r, 0.0L, 127.0L))].time;
}

long double TDecoCalc::AscentIntegralAt(long double d) const {
    const long double r = std::trunc(R(10 * d));
    return m_ascent[static_cast<size_t>(std::clamp(r, 0.0L, 127.0L))].integral;
}

// Inspired N2 over a direct ascent is the table integral divided by its time, scaled by inert /
// kReferenceInert, plus surface inspired N2.
void TDecoCalc::DirectAscentLimits() {
    const long double inert = PointInertFraction(pt(m_index));
    const long double t = AscentTimeAt(m_meanDepth);
    if (t > 0)
        m_ascentInspiredN2 = R((inert / kReferenceInert * AscentIntegralAt(m_meanDepth)) / t +
                               (S - kVapour) * inert);
    // For the limits, the T class is the rounded mean of the last two classes; it is restored to
    // the point's class at the end.
    m_fictiveT = static_cast<int>(Rnd((m_tClassOlder + m_tClassNewer) / 2.0L));
    ReadFikt(m_factorB, m_fictiveT);
    BuildMValueTable();
    // Each limit is the tension that, decaying toward the ascent's inspired N2 for time t, would
    // arrive exactly at the surface M-value: inspired + (M0 - inspired) * GrowthFactor.
    for (int k = 0; k < 8; ++k) {
        if (t > 0) {
            const long double limit =
                m_ascentInspiredN2 +
                (m_mValue[k][0] - static_cast<long double>(m_ascentInspiredN2)) *
                    GrowthFactor(k + 1, t);
            m_directAscentLimit[k] = limit < 0 ? 0.0 : R(limit);
        } else {
            m_directAscentLimit[k] = m_mValue[k][0];
        }
    }
    m_fictiveT = PointTFactor(pt(m_index));
}

// Mean depths shallower than 0.65 give 99. Otherwise the fictive tissues are stepped at this depth
// until any tissue reaches its direct-ascent limit or 99 steps pass.
void TDecoCalc::ComputeNoStopTime() {
    TProfilePoint& p = cur();
    StartFictive();
    if (m_meanDepth < 0.65L) {
        p.NoStopTime = 99;
    } else {
        // c starts at -1, so a limit reached on the first step stores 0.
        int c = -1;
        DirectAscentLimits();
        for (;;) {
            if (m_fictiveT != m_tClassOlder) {
                ReadFikt(m_factorB, m_fictiveT);
                BuildMValueTable();
            }
            UpdateFictiveShunt();
            UpdateFictiveSkinTemp();
            UpdateFictiveTissues();
            ++c;
            p.NoStopTime = static_cast<uint16_t>(c);
            bool reached = false;
            for (int k = 0; k < 8; ++k)
                reached = reached || m_fTissueN2[k] >= m_directAscentLimit[k];
            if (reached || c >= 99)
                break;
        }
    }
    // Shifts the temperature class history that DirectAscentLimits averages and that the stepping
    // loops compare against.
    m_tClassOlder = m_tClassNewer;
    m_tClassNewer = m_fictiveT;
}

// Strict comparison: a tissue exactly at its M-value fails.
bool TDecoCalc::AllBelowMValue(int level) const {
    for (int k = 0; k < 8; ++k)
        if (!(m_fTissueN2[k] < m_mValue[k][level]))
            return false;
    return true;
}

void TDecoCalc::ComputeDeco() {
    TProfilePoint& p = cur();
    const long double inert = PointInertFraction(p);
    const auto& stops = *m_stopDepths;
    // The search begins one level deeper than the current deco level, capped so that the first
    // level tried is at most 11.
    int level = std::min(m_currentDecoLevel + 2, 12);
    // Level search: each round goes one level up, so it ends at level 0 at the latest.
    for (;;) {
        StartFictive();
        level -= 1;
        // The projection ascends from the mean depth to the stop by table time. At or above the
        // stop it uses no ascent time and the current inspired N2.
        const long double ascent = AscentTimeAt(m_meanDepth) - AscentTimeAt(stops[level]);
        if (ascent > 0) {
            m_projectedAscentTime = R(ascent);
            m_ascentInspiredN2 =
                R(inert / kReferenceInert *
                      (AscentIntegralAt(m_meanDepth) - AscentIntegralAt(stops[level])) /
                      m_projectedAscentTime +
                  (S - kVapour) * inert);
            for (int k = 0; k < 8; ++k)
                m_fTissueN2[k] = R(m_tissueN2[k] +
                                   (static_cast<long double>(m_ascentInspiredN2) - m_tissueN2[k]) *
                                       SaturationFactor(k + 1, m_projectedAscentTime));
        } else {
            m_projectedAscentTime = 0;
            m_ascentInspiredN2 = m_inspiredN2;
        }
        // The search stops at the shallowest level from which every projected tissue is below the
        // M-value of the next shallower level.
        if (level == 0 || (level > 0 && !AllBelowMValue(level - 1)))
            break;
    }
    // Levels 11 and beyond are stored as level 10 with deco and ascent times of 99.
    if (level >= 11) {
        m_currentDecoLevel = 10;
        p.DecoLevel = 10;
        p.DecoTime = 99;
        p.AscentTime = 99;
        return;
    }
    m_currentDecoLevel = level;
    p.DecoLevel = static_cast<uint8_t>(level);
    if (level == 0) {
        ComputeNoStopTime();
        return;
    }
    m_decoSeen = true;
    p.NoStopTime = 99;
    int firstStopMinutes = 0;
    // Stops are worked from the deepest down to level 1, each continuing from the fictive tissues
    // left by the previous stop.
    for (int s = level; s >= 1; --s) {
        m_fAmbient = R(S + static_cast<long double>(stops[s]));
        m_fDepth = stops[s];
        m_fInspiredN2 = R(CeilToBits(8, (m_fAmbient - kVapour) * inert));
        int minutes = 0;
        bool cleared = false;
        // Each stop lasts whole minutes until the tissues clear the next shallower level, up to
        // kMaxStopMinutes; each minute adds 1 to the projected ascent time.
        while (!cleared && minutes < kMaxStopMinutes) {
            ++minutes;
            m_projectedAscentTime = R(m_projectedAscentTime + 1.0L);
            if (m_fictiveT != m_tClassOlder) {
                ReadFikt(m_factorB, m_fictiveT);
                BuildMValueTable();
            }
            UpdateFictiveShunt();
            UpdateFictiveSkinTemp();
            // The T class is taken from the profile point three points per projected minute ahead,
            // capped at the last point.
            const long double jj = Rnd(m_projectedAscentTime) * 3 + m_index;
            const int j = static_cast<int>(std::min<long double>(jj, m_profile->LastPoint));
            const int tj = PointTFactor(pt(j));
            if (tj != m_fictiveT) {
                m_fSkinTemp = TemperatureOfClass(tj);
                m_fictiveT = tj;
            }
            UpdateFictiveTissues();
            // A clear is only accepted after the T class is rechecked, because a changed class
            // rebuilds the M-values.
            if (AllBelowMValue(s - 1)) {
                RecheckFictiveT();
                cleared = AllBelowMValue(s - 1);
            }
        }
        if (s == level)
            firstStopMinutes = minutes;
    }
    // DecoTime is the first stop's minutes. AscentTime is the whole projection, rounded and capped
    // at 99.
    p.DecoTime = static_cast<uint16_t>(firstStopMinutes);
    p.AscentTime = static_cast<uint16_t>(std::min<long double>(Rnd(m_projectedAscentTime), 99));
    m_tClassOlder = m_tClassNewer = PointTFactor(p);
}

// Runs the fictive skin-temperature step only to learn the class it yields, then restores the skin
// temperature.
void TDecoCalc::RecheckFictiveT() {
    const double keptSkin = m_fSkinTemp;
    const int oldT = m_fictiveT;
    UpdateFictiveSkinTemp();
    m_fSkinTemp = keptSkin;
    if (m_fictiveT != oldT) {
        ReadFikt(m_factorB, m_fictiveT);
        BuildMValueTable();
        // The real skin temperature also advances when the diver is within the current stop's
        // threshold.
        if (m_currentDecoLevel > 0 && m_meanDepth < (*m_stopThresholds)[m_currentDecoLevel + 1])
            UpdateSkinTemp();
    }
}

// The CNS table is indexed by 64 * (ppO2 + workload ppO2). Example: 1.2 + 0 gives 76.8, which
// becomes index 76.
void TDecoCalc::UpdateCns() {
    TProfilePoint& p = cur();
    const long double v = 64 * (p.PpO2 + static_cast<long double>(WorkloadPpO2[PointLFactor(p)]));
    // Only the low byte of the whole number counts; a negative value wraps like the stored byte.
    const auto low = static_cast<uint8_t>(static_cast<int64_t>(std::trunc(v)) & 0xFF);
    // Indices above 116 read entry 116.
    const int index = std::min<int>(low, 116);
    long double load = m_cnsLoad + static_cast<long double>(m_cns[index]);
    m_cnsLoad = load < 0 ? 0.0 : R(load);
    // The stored value goes in steps of 5, capped at 125. Example: a load of 37 gives Rnd(7.4) * 5
    // = 35.
    const long double steps = Rnd(m_cnsLoad / 5.0L) * 5;
    p.CNSO2 = static_cast<uint8_t>(std::min<long double>(steps, 125));
}

// A null profile gives 0. Without deco, the result is the smallest low byte of the no-stop times,
// and rec gets 4 set. With deco, it is the largest ascent time with 0x80 set, and rec gets 8 set;
// example: 12 gives 140.
int16_t TDecoCalc::NZDecFresh(const TProfile* profile, bool decoSeen, TDiveRec* rec) {
    if (!profile)
        return 0;
    if (!decoSeen) {
        int smallest = 255;
        for (int i = 0; i <= profile->LastPoint; ++i)
            smallest = std::min(smallest, profile->Points[i].NoStopTime & 0xFF);
        if (rec)
            rec->TypeOfDive |= 4;
        return static_cast<int16_t>(smallest);
    }
    int largest = 0;
    for (int i = 0; i <= profile->LastPoint; ++i)
        largest = std::max<int>(largest, profile->Points[i].AscentTime);
    if (rec)
        rec->TypeOfDive |= 8;
    return static_cast<int16_t>(largest | 0x80);
}

} // namespace old
