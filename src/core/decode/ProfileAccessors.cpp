/*
 * Turns a replayed sample into the values and flags shown for it: depth, temperature, tank
 * pressure, MOD, oxygen, tissue loads, stop figures and alarms. Every getter reaches the owning
 * profile through s.Owner for surface pressure, settings words and the family layout. The layout
 * decides whether the main, level and alternative figures come from ResultA, ResultB or
 * AltResultB. Is tests apply the dive's own rules; Show tests also require the matching program
 * option. Three tests are held, staying on while a looser test keeps passing, and BuildHeldTests
 * must run again after Samples changes for its stored answers to match.
 */
#include "core/decode/ProfileAccessors.h"
#include "core/base/ProgramOptions.h"
#include "core/decode/CalcBytes.h"
#include "core/decode/ProfileConversions.h"
#include "core/units/Units.h"
#include "models/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"

#include <algorithm>
#include <cmath>

namespace {

// A result record seen as bytes, with the layout it has (B: TCalcResultB, else TCalcResultA).
struct Result {
    // The factories below set exactly one pointer. The readers use b when it is set and otherwise
    // a, so one of them must be non-null.
    const TCalcResultA* a = nullptr;
    const TCalcResultB* b = nullptr;

    std::uint8_t u8(long off) const { return b ? SafeU8(*b, off) : SafeU8(*a, off); }
    std::uint16_t u16(long off) const { return b ? SafeU16(*b, off) : SafeU16(*a, off); }
    bool isB() const { return b != nullptr; }
    std::uint8_t levelStop() const { return u8(4); }
    std::uint8_t stopLevel() const { return u8(5); }
    // Factor i is the signed 16-bit value at the layout's kFactors offset plus 2*i.
    std::int16_t factor(int i) const {
        return static_cast<std::int16_t>(
            u16((isB() ? TCalcResultB::kFactors : TCalcResultA::kFactors) + 2 * i));
    }
};

// Every accessor relies on s.Owner pointing at the live profile that holds the sample.
const TDecodedProfile& owner(const TProfileSample& s) {
    return *s.Owner;
}
const TFamilyLayout& rules(const TProfileSample& s) {
    return owner(s).Layout();
}
bool readsResultB(const TProfileSample& s) {
    return rules(s).ReadsResultB;
}
bool rbtAlarms(const TProfileSample& s) {
    return rules(s).RbtAlarms;
}
bool salt(const TProfileSample& s) {
    // Bit 0x00100000 of SettingsWord selects salt water for every depth conversion here.
    return (owner(s).SettingsWord & 0x00100000u) != 0;
}
int pressureDifference(const TProfileSample& s) {
    return s.Pressure - owner(s).SurfacePressure;
}
int altitudeClass(const TProfileSample& s) {
    return s.CalcInput.altitudeClass();
}
bool atAltitude(const TProfileSample& s) {
    return altitudeClass(s) > 0;
}

// ResultB for families 0-2, 19, 24, 28; ResultA for the others.
Result mainResult(const TProfileSample& s) {
    return owner(s).IsFamilyB() ? Result{nullptr, &s.ResultB} : Result{&s.ResultA, nullptr};
}
// Where the level stop lives: ResultB for families 0-2 and 19, else ResultA.
Result levelResult(const TProfileSample& s) {
    return readsResultB(s) ? Result{nullptr, &s.ResultB} : Result{&s.ResultA, nullptr};
}
// AltResultB for families 0-2 and 19, else ResultA (zeros for 24 and 28).
Result altResult(const TProfileSample& s) {
    return readsResultB(s) ? Result{nullptr, &s.AltResultB} : Result{&s.ResultA, nullptr};
}

// The held tests: `now` decides at once, `near` carries on to the previous sample. Once the
// profile has its held values (BuildHeldTests) the look-back is one step; before, a loop (never a
// recursion) walks back.
struct RbtLowTest {
    // The cast makes a negative Rbt compare as large, so it fails both tests.
    bool now(const TProfileSample& x) const { return static_cast<std::uint16_t>(x.Rbt) <= 3; }
    bool near(const TProfileSample& x) const { return static_cast<std::uint16_t>(x.Rbt) <= 5; }
};
struct ReserveTest {
    int limit;
    explicit ReserveTest(const TDecodedProfile& p) : limit(p.ReserveLimit) {}
    bool now(const TProfileSample& x) const { return x.TankPressure < limit; }
    bool near(const TProfileSample& x) const { return x.TankPressure < limit + 8; }
};
struct DepthLimitTest {
    int limit, surface;
    explicit DepthLimitTest(const TDecodedProfile& p)
        : limit(p.DepthLimit), surface(p.SurfacePressure) {}
    bool now(const TProfileSample& x) const { return x.Pressure - surface >= limit; }
    bool near(const TProfileSample& x) const { return x.Pressure - surface >= limit - 100; }
};

// A sample is held if it passes now, or if it passes near and the chain of near samples before it
// reaches one that passes now. Rbt 3, 4, 5 are all held; a 6 breaks the chain for the samples
// after it.
template <class Test> bool held(const TProfileSample& s, int kind, const Test& test) {
    const TDecodedProfile& p = owner(s);
    const auto& samples = p.Samples;
    if (test.now(s))
        return true;
    if (!test.near(s) || s.Index <= 0)
        return false;
    const auto& known = p.HeldTests[static_cast<std::size_t>(kind)];
    // An Index past the end is clamped, so the look-back starts at the last sample at most.
    const long last = std::min<long>(s.Index, static_cast<long>(samples.size())) - 1;
    // The stored vector is used only when its length equals the sample count; the previous
    // sample's entry then gives the answer.
    if (known.size() == samples.size() && last >= 0)
        return known[static_cast<std::size_t>(last)] != 0;
    for (long i = last; i >= 0; --i) {
        const TProfileSample& cur = samples[static_cast<std::size_t>(i)];
        if (test.now(cur))
            return true;
        if (!test.near(cur))
            return false;
    }
    return false;
}

template <class Test> void fillHeld(TDecodedProfile& p, int kind, const Test& test) {
    auto& out = p.HeldTests[static_cast<std::size_t>(kind)];
    out.assign(p.Samples.size(), 0);
    for (std::size_t i = 0; i < p.Samples.size(); ++i) {
        const TProfileSample& s = p.Samples[i];
        // Uses the same rule as held(), built front to back so each entry needs only the one
        // before it.
        out[i] = test.now(s) || (test.near(s) && i > 0 && out[i - 1]);
    }
}

int stopTimeOf(const Result& r) {
    // The B and A layouts keep the same figures at different offsets.
    return r.u16(r.isB() ? 38 : 32);
}
int levelStopTimeOf(const Result& r) {
    return r.u16(r.isB() ? 36 : 30);
}

// Codes in priority order: 0 for gauge mode, 1 for altitude class above 3, 2 for no stop, 3 for no
// level stop, 4 for a zero MB level. After that, 6 when the ceiling of the next level lies deeper
// than the diver, else 5.
int stopStateOn(const TProfileSample& s, const Result& r) {
    if (owner(s).IsGaugeMode())
        return 0;
    if (altitudeClass(s) > 3)
        return 1;
    if (r.stopLevel() == 0)
        return 2;
    if (r.levelStop() == 0)
        return 3;
    if (GetSampleMbLevel(s) == 0)
        return 4;
    const double ceiling = GetSampleStopCeiling(s, r.levelStop() + 1, atAltitude(s)) / 4096.0;
    return ceiling > GetSampleOverpressure(s) ? 6 : 5;
}

int levelStopStateOn(const TProfileSample& s, const Result& r) {
    if (owner(s).IsGaugeMode())
        return 0;
    if (altitudeClass(s) > 3)
        return 1;
    return r.levelStop() != 0 ? 4 : 2;
}

int stopDepthOf(const TProfileSample& s, const Result& flags, int level, bool table415) {
    if (flags.u8(0) != 0)
        return 100;
    const int d = owner(s).StopDepth(level, atAltitude(s));
    if (d > 27)
        return 100;
    if (LengthUnit() != 1)
        return d;
    static constexpr int metres[] = {0, 2, 3, 4, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39};
    static constexpr int feet[] = {0,  7,  10, 13, 20,  30,  40,  50,
                                   60, 70, 80, 90, 100, 110, 120, 130};
    for (std::size_t i = 0; i < std::size(metres); ++i) {
        if (metres[i] == d)
            return (d == 4 && table415) ? 15 : feet[i];
    }
    return static_cast<int>(RoundHalfEven(d * 3.2808));
}

bool depthAtLeast08(const TProfileSample& s) {
    return GetSampleDepthMetres(s) >= 0.8;
}

} // namespace

// --- depth and pressure

double GetSampleDepthMetres(const TProfileSample& s) {
    // A reading below the surface pressure is depth 0.
    if (s.Pressure < owner(s).SurfacePressure)
        return 0;
    return PressureToDecimetres(pressureDifference(s), salt(s)) / 10.0;
}

double GetSampleDepth(const TProfileSample& s) {
    if (LengthUnit() != 1)
        return GetSampleDepthMetres(s);
    if (s.Pressure < owner(s).SurfacePressure)
        return 0;
    return PressureToFeet(pressureDifference(s), salt(s));
}

double GetSampleOverpressure(const TProfileSample& s) {
    // Negative differences clamp to 0 before the division by 1000.
    return std::max(0, pressureDifference(s)) / 1000.0;
}

std::int16_t GetSampleTemperature(const TProfileSample& s) {
    // Temperature 245 gives 250 * 6554 / 65536 = 25.0015, floored to 25.
    const int celsius = static_cast<int>(std::floor((s.Temperature + 5) * 6554 / 65536.0));
    if (TemperatureUnit() == 1)
        return CelsiusToFahrenheit(static_cast<std::int16_t>(celsius));
    return static_cast<std::int16_t>(celsius);
}

int TankPressureToBar(int p) {
    // 100 gives 3264 / 128 = 25.
    return (p * 32 + 64) / 128;
}

int TankPressureToPsi(int p) {
    // 100 gives 190102400 / 524288, truncated to 362.
    return static_cast<int>(std::int64_t{p} * 1901024 / 524288);
}

double GetSampleMod(const TProfileSample& s) {
    const TDecodedProfile& p = owner(s);
    const platform::bytes::ByteReader b(p.PreDive);
    const int gas = std::clamp<int>(s.TankIndex, 1, 3) - 1;
    const bool gauge = p.IsGaugeMode();
    auto scaled = [](int limit) { return static_cast<int>(std::int64_t{limit} * 33414 / 32768); };
    // These defaults apply when the layout has no limit offset: limit 1400, 21%, altitude class 0.
    int limit = 1400;
    int oxygen = 21;
    int klass = 0;
    if (const TModLayout& m = rules(s).Mod; m.LimitAt >= 0) {
        limit = b.u16(m.LimitAt + m.LimitStride * gas);
        // A scaled limit of 1400 becomes 46779600 / 32768 = 1427.
        if (m.LimitScaled)
            limit = scaled(limit);
        const int oxygenAt = m.OxygenAt + m.OxygenStride * gas;
        if (m.GaugeBreathesAir && gauge)
            oxygen = 21;
        else
            oxygen = m.OxygenIsByte ? b.u8(oxygenAt) : b.u16(oxygenAt);
        klass = b.u8(m.AltitudeClassAt);
    }
    // Any oxygen at or below 21% uses the fixed fraction. With 1400 and 32%, 1400 * 65500 / 20960
    // = 4375 before the class base pressure comes off.
    const double f = oxygen > 21 ? oxygen * 655.0 : 0x3500;
    const double x = limit * 65500.0 / f;
    // floor(x + 0.5) rounds to the nearest mbar, with halves going up.
    const int d = static_cast<int>(std::floor(x - ClassBasePressure(klass) * 1000 / 4096.0 + 0.5));
    if (LengthUnit() == 1)
        return PressureToFeet(d, salt(s));
    return PressureToDecimetres(d, salt(s)) / 10.0;
}

// --- ascent, gas consumption, oxygen

int GetSampleAscentPercent(const TProfileSample& s) {
    return s.AscentPercent;
}

int GetSampleAscentPercentStep(const TProfileSample& s) {
    // The rate moves in steps of 5, capped at 199: 123 gives 120.
    return std::min(199, s.AscentPercent / 5 * 5);
}

float GetSampleSmoothSac(const TProfileSample& s) {
    return std::max(0.0f, s.SmoothSac);
}

std::uint8_t GetSampleCns(const TProfileSample& s) {
    // Adding 0x800000 before the 24-bit shift rounds to the nearest unit; the result is capped at
    // 199.
    const std::uint64_t v = (std::uint64_t{s.ModelState.blockValue63()} + 0x800000u) >> 24;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(v, 199));
}

double GetSamplePpO2(const TProfileSample& s) {
    // The value is rounded to two decimals.
    return std::floor(s.ModelState.ppO2() * 100 / 4150.272 + 0.5) / 100;
}

int GetSampleInertPercent(const TProfileSample& s) {
    // Gives the half-to-even percent of the inert share out of 65536; the O2 percent below is its
    // complement, so the two sum to 100.
    return static_cast<int>(RoundHalfEven(s.ModelState.inertFraction() / 65536.0 * 100));
}

int GetSampleO2Percent(const TProfileSample& s) {
    return 100 - GetSampleInertPercent(s);
}

// --- model state

std::uint8_t GetSampleWorkloadLevel(const TProfileSample& s) {
    return s.ModelState.u8(32);
}
std::uint8_t GetSampleThermalLevel(const TProfileSample& s) {
    return s.ModelState.u8(33);
}
std::uint8_t GetSampleBubbleLevel(const TProfileSample& s) {
    return s.ModelState.u8(34);
}
std::uint8_t GetSampleMbLevel(const TProfileSample& s) {
    return s.ModelState.u8(35);
}

std::uint32_t GetSampleTissueLoad(const TProfileSample& s, int i) {
    if (i < 0 || i >= TCalcState::kCompartments)
        return 0;
    return s.ModelState.tissueLoad(i);
}

int GetSampleTissuePercent(const TProfileSample& s, int i) {
    // Returns 0 for an index out of range or a zero factor. The share is load / limit * 50,
    // rounded half to even. Anything above 100 reports 101, which GetSampleTissueColor tests with
    // > 100.
    if (i < 0 || i >= TCalcState::kCompartments || mainResult(s).factor(i) == 0)
        return 0;
    const std::int32_t limit = s.TissueLimits[static_cast<std::size_t>(i)];
    if (limit <= 0)
        return 0; // no tolerance known: nothing to show
    const long long percent = RoundHalfEven(double(GetSampleTissueLoad(s, i)) / limit * 50);
    return percent > 100 ? 101 : static_cast<int>(percent);
}

std::uint32_t GetSampleTissueColor(const TProfileSample& s, int i) {
    if (GetSampleTissuePercent(s, i) > 100)
        return 0x800080;
    // Compares the state's 16-bit word at offset 44 with the load's upper 16 bits.
    if (s.ModelState.u16(44) >= GetSampleTissueLoad(s, i) / 65536)
        return 0x0000FF;
    return 0x008000;
}

// --- stops

int GetSampleStopTime(const TProfileSample& s) {
    const int t = stopTimeOf(mainResult(s));
    // The main stop time is capped per family; the level and alternative times below are capped at
    // 99.
    return std::min(t, rules(s).StopTimeCap);
}

int GetSampleLevelStopTime(const TProfileSample& s) {
    return std::min(levelStopTimeOf(levelResult(s)), 99);
}

int GetSampleAltStopTime(const TProfileSample& s) {
    return std::min(stopTimeOf(altResult(s)), 99);
}

int GetSampleAltLevelStopTime(const TProfileSample& s) {
    return std::min(levelStopTimeOf(altResult(s)), 99);
}

namespace {
int ascentTimeFrom(const TProfileSample& s, const Result& from) {
    // The first sample always reports 199. The no-stop case and the stop level come from the main
    // result even when bytes are read from the alternative one. The B layout uses byte 8, or 23
    // plus the stop level; the A layout uses byte 7, or 19 plus the stop level.
    if (s.Index == 0)
        return 199;
    const Result m = mainResult(s);
    if (m.isB())
        return IsSampleNoStop(s) ? from.u8(8) : from.u8(23 + m.stopLevel());
    return IsSampleNoStop(s) ? from.u8(7) : from.u8(19 + m.stopLevel());
}

int levelAscentTimeFrom(const TProfileSample& s, const Result& from) {
    if (s.Index == 0)
        return 199;
    const Result l = levelResult(s);
    // Level figures use B byte 7 or 12 plus the level stop, and A byte 6 or 8 plus the level stop,
    // chosen by the level result.
    if (readsResultB(s))
        return IsSampleNoLevelStop(s) ? from.u8(7) : from.u8(12 + l.levelStop());
    return IsSampleNoLevelStop(s) ? from.u8(6) : from.u8(8 + l.levelStop());
}
} // namespace

int GetSampleAscentTime(const TProfileSample& s) {
    return ascentTimeFrom(s, mainResult(s));
}
int GetSampleLevelAscentTime(const TProfileSample& s) {
    return levelAscentTimeFrom(s, levelResult(s));
}
int GetSampleAltAscentTime(const TProfileSample& s) {
    return ascentTimeFrom(s, altResult(s));
}
int GetSampleAltLevelAscentTime(const TProfileSample& s) {
    return levelAscentTimeFrom(s, altResult(s));
}

int GetSampleStopState(const TProfileSample& s) {
    return stopStateOn(s, mainResult(s));
}
int GetSampleLevelStopState(const TProfileSample& s) {
    return levelStopStateOn(s, levelResult(s));
}
int GetSampleAltStopState(const TProfileSample& s) {
    return stopStateOn(s, altResult(s));
}
int GetSampleAltLevelStopState(const TProfileSample& s) {
    return levelStopStateOn(s, altResult(s));
}

int GetSampleStopCeiling(const TProfileSample& s, int level, bool atAltitude_) {
    return owner(s).StopCeiling(level, atAltitude_);
}

int GetSampleStopDepth(const TProfileSample& s) {
    const bool table415 = rules(s).Stop15Feet;
    return stopDepthOf(s, mainResult(s), mainResult(s).stopLevel(), table415);
}

int GetSampleLevelStopDepth(const TProfileSample& s) {
    const bool table415 = rules(s).Stop15Feet;
    // The flag byte comes from the main result, while the level comes from the level result.
    return stopDepthOf(s, mainResult(s), levelResult(s).levelStop(), table415);
}

int GetSampleAltStopDepth(const TProfileSample& s) {
    return stopDepthOf(s, altResult(s), altResult(s).stopLevel(), false);
}

int GetSampleAltLevelStopDepth(const TProfileSample& s) {
    return stopDepthOf(s, altResult(s), altResult(s).levelStop(), false);
}

// --- raw and gated tests

bool IsSampleAscentAlarm(const TProfileSample& s) {
    const TDecodedProfile& p = owner(s);
    // There is no alarm below 111 percent or under IsGaugeModeNoAlarms. When IsGaugeModeNoPpO2
    // holds, the alarm also needs bit 0x01000000 of SettingsWord.
    if (s.AscentPercent < 111 || p.IsGaugeModeNoAlarms())
        return false;
    return !p.IsGaugeModeNoPpO2() || (p.SettingsWord & 0x01000000u) != 0;
}
bool ShowSampleAscentAlarm(const TProfileSample& s) {
    return ProgramOptions().AlarmAscent && IsSampleAscentAlarm(s);
}

bool IsSampleCns100(const TProfileSample& s) {
    return GetSampleCns(s) >= 100 && !owner(s).IsGaugeMode();
}
bool ShowSampleCns100(const TProfileSample& s) {
    return ProgramOptions().AlarmCNS100 && IsSampleCns100(s);
}

bool IsSampleCns75(const TProfileSample& s) {
    return GetSampleCns(s) >= 75 && !owner(s).IsGaugeMode();
}
bool ShowSampleCns75(const TProfileSample& s) {
    return ProgramOptions().AlarmCNS75 && IsSampleCns75(s);
}

bool IsSampleMissedDeco(const TProfileSample& s) {
    return mainResult(s).u8(2) != 0 && !owner(s).IsGaugeMode();
}
bool ShowSampleMissedDeco(const TProfileSample& s) {
    return ProgramOptions().AlarmMissedDeco && IsSampleMissedDeco(s);
}

bool IsSampleRbt3(const TProfileSample& s) {
    // RBT alarms need the family's RbtAlarms flag, a depth of at least 0.8 m, a valid RBT and
    // PressureSignal 1. Rbt3 adds the held low test; Rbt0 needs an RBT of exactly 0.
    return rbtAlarms(s) && depthAtLeast08(s) && !s.RbtInvalid && s.PressureSignal == 1 &&
           RbtLowHeld(s);
}
bool ShowSampleRbt3(const TProfileSample& s) {
    return ProgramOptions().AlarmRBT3 && !owner(s).IsGaugeModeNoAlarms() && IsSampleRbt3(s);
}

bool IsSampleRbt0(const TProfileSample& s) {
    return rbtAlarms(s) && s.Rbt == 0 && depthAtLeast08(s) && !s.RbtInvalid &&
           s.PressureSignal == 1;
}
bool ShowSampleRbt0(const TProfileSample& s) {
    const TDecodedProfile& p = owner(s);
    // The RBT 0 alarm is also hidden when SuppressesRbtZeroAlarm holds.
    return ProgramOptions().AlarmRBT0 && !p.IsGaugeModeNoAlarms() && !p.SuppressesRbtZeroAlarm() &&
           IsSampleRbt0(s);
}

bool IsSampleWorkload(const TProfileSample& s) {
    return (s.AlarmBits & 0x04) != 0 && !owner(s).IsGaugeModeNoAlarms();
}
bool ShowSampleWorkload(const TProfileSample& s) {
    return ProgramOptions().AlarmWorkLoad && IsSampleWorkload(s);
}

bool IsSamplePpO2High(const TProfileSample& s) {
    if (s.PpO2High == 0)
        return false;
    const TDecodedProfile& p = owner(s);
    // At most one of the two applies to a family.
    return !p.IsGaugeModeNoAlarms() && !p.IsGaugeModeNoPpO2();
}
bool ShowSamplePpO2High(const TProfileSample& s) {
    return ProgramOptions().AlarmppO2 && IsSamplePpO2High(s);
}

bool IsSampleDepthLimit(const TProfileSample& s) {
    // A held depth limit counts under IsGaugeModeNoAlarms, or when the family's settings word
    // enables it: bit 0x00040000 of SettingsWord, or either low bit of SettingsWord2.
    if (!DepthLimitHeld(s))
        return false;
    const TDecodedProfile& p = owner(s);
    const TFamilyLayout& f = rules(s);
    return p.IsGaugeModeNoAlarms() ||
           (f.LimitsInSettingsWord && (p.SettingsWord & 0x00040000u) != 0) ||
           (f.LimitsInSettingsWord2 && (p.SettingsWord2 & 0x3u) != 0);
}
bool ShowSampleDepthLimit(const TProfileSample& s) {
    return ProgramOptions().AlarmDepthLimit && IsSampleDepthLimit(s);
}

bool IsSampleDiveTimeLimit(const TProfileSample& s) {
    const TDecodedProfile& p = owner(s);
    // A DiveTimeLimit of 60 trips from sample index 900.
    if (s.Index < p.DiveTimeLimit * 15)
        return false;
    const TFamilyLayout& f = rules(s);
    return (f.LimitsInSettingsWord && (p.SettingsWord & 0x00080000u) != 0) ||
           (f.LimitsInSettingsWord2 && (p.SettingsWord2 & 0xCu) != 0);
}
bool ShowSampleDiveTimeLimit(const TProfileSample& s) {
    return ProgramOptions().AlarmDiveTimeLimit && IsSampleDiveTimeLimit(s);
}

// --- display tests

bool HasSampleLevelStop(const TProfileSample& s) {
    return mainResult(s).levelStop() != 0;
}
bool IsSampleNoStop(const TProfileSample& s) {
    return mainResult(s).stopLevel() == 0;
}
bool IsSampleNoLevelStop(const TProfileSample& s) {
    return levelResult(s).levelStop() == 0;
}

bool IsSampleAscending(const TProfileSample& s) {
    const TDecodedProfile& p = owner(s);
    // With IsGaugeModeNoPpO2, any nonzero ascent rate counts. Otherwise the stepped rate must
    // exceed 9 at 0.8 m or deeper, and IsGaugeModeNoAlarms turns the test off.
    if (p.IsGaugeModeNoPpO2())
        return s.AscentPercent != 0;
    return !p.IsGaugeModeNoAlarms() && GetSampleAscentPercentStep(s) > 9 && depthAtLeast08(s);
}

bool IsSampleCnsShown(const TProfileSample& s) {
    return !IsSampleAscending(s) && GetSampleCns(s) != 0;
}

bool IsSampleReserveWarning(const TProfileSample& s) {
    // Shows with the gated RBT 3 alarm or the held reserve test. This applies only for families
    // with RBT alarms, outside gauge mode, at 0.8 m or deeper.
    return rbtAlarms(s) && !owner(s).IsGaugeMode() && depthAtLeast08(s) &&
           (ShowSampleRbt3(s) || ReserveHeld(s));
}

bool IsSampleDepthLimitShown(const TProfileSample& s) {
    // Unlike IsSampleDepthLimit, only bit 0x1 of SettingsWord2 enables this display.
    return rules(s).LimitsInSettingsWord2 && (owner(s).SettingsWord2 & 0x1u) != 0 &&
           DepthLimitHeld(s);
}

bool IsSampleDiveTimeLimitShown(const TProfileSample& s) {
    const TDecodedProfile& p = owner(s);
    return rules(s).LimitsInSettingsWord2 && (p.SettingsWord2 & 0x4u) != 0 &&
           s.Index >= p.DiveTimeLimit * 15;
}

bool IsSampleWarningSign(const TProfileSample& s) {
    const Result m = mainResult(s);
    // A ceiling of the next level deeper than the diver hides the sign in stop states 4 and 6.
    const double ceiling = GetSampleStopCeiling(s, m.levelStop() + 1, atAltitude(s)) / 4096.0;
    if (ceiling > GetSampleOverpressure(s)) {
        const int state = GetSampleStopState(s);
        if (state == 4 || state == 6)
            return false;
    }
    if (owner(s).IsFamilyB() && owner(s).IsGaugeModeNoAlarms())
        return false;
    // The sign uses the ungated Is tests, so the program's alarm options do not affect it.
    return IsSamplePpO2High(s) || IsSampleCns75(s) || IsSampleDepthLimit(s) || IsSampleRbt3(s);
}

// --- held tests

bool RbtLowHeld(const TProfileSample& s) {
    return held(s, 0, RbtLowTest{});
}

bool ReserveHeld(const TProfileSample& s) {
    return held(s, 1, ReserveTest(owner(s)));
}

bool DepthLimitHeld(const TProfileSample& s) {
    return held(s, 2, DepthLimitTest(owner(s)));
}

// Kinds 0, 1 and 2 here must match those used by RbtLowHeld, ReserveHeld and DepthLimitHeld.
void BuildHeldTests(TDecodedProfile& p) {
    fillHeld(p, 0, RbtLowTest{});
    fillHeld(p, 1, ReserveTest(p));
    fillHeld(p, 2, DepthLimitTest(p));
}
