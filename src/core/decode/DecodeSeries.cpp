// Series, warning and alarm rows and summary values of a decoded dive.

#include "core/base/ProgramOptions.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ProfileAccessors.h"
#include "core/decode/ProfileConversions.h"
#include "core/units/Units.h"
#include "models/DiveComputerModels.h"

#include <algorithm>
#include <cmath>

namespace {

// Maps a tank index to its 0-based slot in the three per-tank arrays, clamping out-of-range
// values: 0 or less gives slot 0, and 4 or more gives slot 2 (tank 4 shares tank 3's slot).
int tankSlot(int tankIndex) {
    return std::clamp(tankIndex, 1, 3) - 1;
}

// Gas use of one tank while the diver is under water.
struct TankUse {
    double total = 0;      // sum of positive consumption values
    int plainCount = 0;    // samples counted
    int adjustedCount = 0; // less the runs of 15 and more without a positive value
    // Length of the current streak of counted samples whose consumption was not positive. It is
    // reset by closeRun.
    int run = 0;
    double pressureSum = 0; // absolute pressures, mbar

    // Ends a streak. A streak of 15 or more samples is taken back out of adjustedCount, and a
    // shorter one stays counted. For example, a streak of 20 lowers adjustedCount by 20, while a
    // streak of 14 leaves it unchanged. At four seconds a sample, as TimeAxis counts them, 15
    // samples are one minute.
    void closeRun() {
        if (run >= 15)
            adjustedCount -= run;
        run = 0;
    }
};

// Logbook consumption: volume x pressure drop over the time-weighted absolute pressure.
double logbookSac(double volume, double drop, double pressureSum) {
    // Same form as the per-sample divisor in BuildSeries, with the summed pressure standing for
    // all the underwater samples. It is 0 when no sample was summed, and then the result is 0
    // instead of a division by zero.
    const double divisor = pressureSum / 1000 * 293 * 4 / 60;
    if (divisor == 0)
        return 0;
    // Worked example: volume 12, drop 150 and pressureSum 900000 give a divisor of 900 * 293 * 4 /
    // 60 = 17580, and a result of 12 * 150 * 310 / 17580, about 31.7.
    return volume * drop * 310 / divisor;
}

// The lower median of a window sliding forward over a series, kept sorted as it slides: each step
// takes out the values that leave and puts in those that enter, instead of sorting the window.
class SlidingMedian {
public:
    // Only a reference is kept. The series must outlive this object and must not change between
    // calls, because m_sorted mirrors m_series[m_lo..m_hi].
    explicit SlidingMedian(const TDoubleArray& series) : m_series(series) {}

    // Window bounds are inclusive indices into the series. Each call updates the sorted copy from
    // the previous window where it can, and otherwise rebuilds it.
    double at(std::size_t lo, std::size_t hi) {
        // The window may be updated in place only if the new start lies inside the old window and
        // the new end is not before the old end. The first call, a jump past the old window, or a
        // shrinking end all rebuild.
        bool slid = !m_sorted.empty() && lo >= m_lo && lo <= m_hi && hi >= m_hi;
        // One value leaves and an equal one enters (a steady temperature): the window's values
        // stay as they are.
        if (slid && lo == m_lo + 1 && hi == m_hi + 1 && m_series[m_lo] == m_series[hi]) {
            m_lo = lo;
            m_hi = hi;
            return median();
        }
        // One value leaves and another enters: the entering one takes the leaving one's place and
        // moves to its own, the values between shifting by one (no erase and insert).
        if (slid && lo == m_lo + 1 && hi == m_hi + 1) {
            // Common case while sliding by one: find one copy of the leaving value, then move the
            // entering value into sorted position by shifting neighbours.
            const double out = m_series[m_lo];
            const double in = m_series[hi];
            const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), out);
            if (it != m_sorted.end() && *it == out) {
                auto k = static_cast<std::size_t>(it - m_sorted.begin());
                // Example: sorted [1,3,5,7], out 3 and in 6. k starts at 1, 5 moves down to index
                // 1, 7 is not below 6, and 6 is written at index 2, giving [1,5,6,7].
                if (in > out) {
                    for (; k + 1 < m_sorted.size() && m_sorted[k + 1] < in; ++k)
                        m_sorted[k] = m_sorted[k + 1];
                } else {
                    for (; k > 0 && m_sorted[k - 1] > in; --k)
                        m_sorted[k] = m_sorted[k - 1];
                }
                m_sorted[k] = in;
                m_lo = lo;
                m_hi = hi;
                return median();
            }
            slid = false; // never but for a NaN
        }
        // General slide: each value that leaves, at indices m_lo up to lo-1, removes exactly one
        // equal copy. lower_bound finds the first copy, so duplicates lose only one.
        for (std::size_t j = m_lo; slid && j < lo; ++j) {
            const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), m_series[j]);
            slid = it != m_sorted.end() && *it == m_series[j]; // never false but for a NaN
            if (slid)
                m_sorted.erase(it);
        }
        if (slid) {
            // Values entering at m_hi+1 up to hi go in after any equal values, which keeps the
            // copy sorted.
            for (std::size_t j = m_hi + 1; j <= hi; ++j)
                m_sorted.insert(std::upper_bound(m_sorted.begin(), m_sorted.end(), m_series[j]),
                                m_series[j]);
        } else {
            // Rebuild from scratch: copy series[lo..hi] and sort it.
            m_sorted.assign(m_series.begin() + static_cast<std::ptrdiff_t>(lo),
                            m_series.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
            std::sort(m_sorted.begin(), m_sorted.end());
        }
        // The bounds are remembered so the next call can tell whether it slid.
        m_lo = lo;
        m_hi = hi;
        return median();
    }

private:
    // Windows of at most two values return the series value at the window start, not a sorted
    // element. Larger windows give the lower median at index (size-1)/2, which is index 1 of 4 or
    // index 2 of 5.
    double median() const {
        if (m_sorted.size() <= 2)
            return m_series[m_lo];
        return m_sorted[(m_sorted.size() - 1) / 2];
    }

    const TDoubleArray& m_series;
    // Sorted copy of m_series[m_lo..m_hi], kept between calls.
    std::vector<double> m_sorted;
    std::size_t m_lo = 0, m_hi = 0;
};

} // namespace

// Fills every per-sample series and several per-sample fields in one pass, then the summary
// values. MaxDepth and the temperature extremes are compared against their current values, which
// this method does not reset. Samples.back() is read at the end, so Samples must not be empty.
// DecodeStream's finish always leaves at least one sample.
void TDecodedProfile::BuildSeries(float Tank1Volume, float DPressure, float Tank2Volume,
                                  float DPressure2, float Tank3Volume, float DPressure3) {
    // count comes from SampleCount(). Samples from count-75 on are left out of the average depth,
    // and, when shallow, out of consumption.
    const int count = SampleCount();
    const std::size_t n = Samples.size();
    for (TDoubleArray* series : {&DepthSeries, &TemperatureSeries, &RawTemperatureSeries,
                                 &WorkloadSeries, &HeartRateSeries, &ModSeries, &AvgDepthSeries,
                                 &TimeAxis, &AnyWarningSeries, &AnyAlarmSeries})
        series->assign(n, 0.0);
    StopwatchSeconds.assign(n, 0);
    // Warning and alarm rows start at -1. That value remains wherever BuildWarningSeries finds
    // nothing.
    for (auto& row : WarningRows)
        row.assign(n, -1.0);
    for (auto& row : AlarmRows)
        row.assign(n, -1.0);

    const bool fahrenheit = TemperatureUnit() == 1;
    // Sample temperatures are in tenths of a degree Celsius. Fahrenheit display uses factor 1.8
    // and offset 32.
    const double tFactor = fahrenheit ? 1.8 : 1.0;
    const double tOffset = fahrenheit ? 32.0 : 0.0;
    const bool feet = LengthUnit() == 1;
    // One metre expressed in the display length unit. It is used as the threshold for the
    // max-depth mark.
    const double oneMetre = feet ? 3.2808 : 1.0;
    const bool gaugeNoPpO2 = IsGaugeModeNoPpO2();
    const bool gaugeNoMod = IsGaugeModeNoAlarms() || gaugeNoPpO2;
    const bool salt = (SettingsWord & 0x00100000u) != 0;
    const TFamilyLayout& rules = Layout();
    const bool centralAscent = rules.CentralAscent;
    const int minuteWrap = rules.MinuteWrap;
    const std::array<double, 3> volume{Tank1Volume, Tank2Volume, Tank3Volume};
    const std::array<double, 3> drop{DPressure, DPressure2, DPressure3};

    double depthSum = 0;
    bool markOn = false;
    int stopwatchStart = 0;
    double avgSum = 0;
    // -1 means no average-depth reset has been seen yet.
    int avgLastReset = -1;
    int underwater = 0;
    // Set once an underwater stretch of more than 30 samples has ended at the surface.
    bool longDiveClosed = false;
    // Held across surface samples, so a sample at the surface carries the last underwater minute.
    std::int16_t diveMinutes = 0;
    std::array<TankUse, 3> use{};
    // Previous TankPressure per slot. It is used for the pressure drop to the next sample on that
    // slot.
    std::array<int, 3> lastPressure{};
    std::array<bool, 3> pressureKnown{};
    // -1 means no tank is confirmed. Consumption is computed only against a confirmed tank.
    int confirmedTank = -1;
    int confirmCounter = 0;
    std::array<double, 3> modOfGas{};
    std::array<bool, 3> modKnown{};

    // Depth in metres straight from the ambient pressure in mbar, at 100 mbar a metre. This is
    // used for ascent rates.
    auto metresOf = [this](std::size_t i) {
        return (Samples[i].Pressure - SurfacePressure) * 0.01;
    };

    for (std::size_t i = 0; i < n; ++i) {
        TProfileSample& s = Samples[i];
        // Each sample is tied to this profile before the accessors below are called on it.
        s.Owner = this;
        const double metres = GetSampleDepthMetres(s);
        const double depth = feet ? GetSampleDepth(s) : metres; // in metres the same
        DepthSeries[i] = depth;
        // Example: count 100 sums samples 0 to 24, which is 25 samples. This matches the divisor
        // count - 75 used for AvgDepth.
        if (static_cast<int>(i) <= count - 76)
            depthSum += depth;

        // The depth is rounded to centimetres. For example, 12.345 m becomes floor(1234.5 + 0.5) =
        // 1235.
        if (depth > MaxDepth) {
            MaxDepthCm = static_cast<std::int16_t>(std::floor(metres * 100 + 0.5));
            MaxDepth = depth;
        }
        // The mark switches on once depth is more than one metre (display unit) above the deepest
        // point so far. It stays on while depth is below the maximum and goes off when a new
        // maximum is reached. Example: with a maximum of 20, the mark is on at 18.9, still on at
        // 19.5, and off at 20.
        if (depth < MaxDepth - oneMetre)
            markOn = true;
        if (markOn && depth < MaxDepth) {
            s.MaxDepthMark = MaxDepth;
        } else {
            markOn = false;
            s.MaxDepthMark = 0;
        }
        if (rules.MaxDepthMarkAlways)
            s.MaxDepthMark = MaxDepth;

        if (gaugeNoMod) {
            ModSeries[i] = -1;
        } else {
            // The MOD depends on the sample only through its gas.
            const auto gas = static_cast<std::size_t>(std::clamp<int>(s.TankIndex, 1, 3) - 1);
            if (!modKnown[gas]) {
                modOfGas[gas] = GetSampleMod(s);
                modKnown[gas] = true;
            }
            ModSeries[i] = modOfGas[gas];
        }

        // The stopwatch restarts at each reset sample and counts 4 seconds a sample. Example: a
        // reset at sample 10 gives 60 s at sample 25.
        if (s.StopwatchReset >= 0)
            stopwatchStart = static_cast<int>(i);
        StopwatchSeconds[i] = (static_cast<int>(i) - stopwatchStart) * 4;

        if (s.AvgDepthReset >= 0) {
            avgLastReset = static_cast<int>(i);
            avgSum = 0;
        }
        avgSum += depth;
        // The divisor is the number of samples from the last reset through i. Example: a reset at
        // 10 and i = 13 gives the sum of samples 10 to 13 over 13 - 9 = 4. Without any reset the
        // divisor is i, and samples 0 and 1 show their own depth.
        const int r = avgLastReset >= 0 ? avgLastReset - 1 : 0;
        AvgDepthSeries[i] = i < 2 ? depth : avgSum / (static_cast<int>(i) - r);

        // Example: a raw value of 215 is 21.5 °C, or 70.7 °F. MaxTemperatureCelsius stays in
        // Celsius and MinTemperatureRaw stays raw, whatever the display unit.
        const double temperature = s.Temperature * tFactor * 0.1 + tOffset;
        RawTemperatureSeries[i] = temperature;
        TemperatureSeries[i] = temperature;
        if (temperature > MaxTemperature) {
            MaxTemperature = temperature;
            MaxTemperatureCelsius = s.Temperature * 0.1;
        }
        if (temperature < MinTemperature) {
            MinTemperature = temperature;
            MinTemperatureRaw = s.Temperature;
        }
        HeartRateSeries[i] = s.HeartRate;
        TimeAxis[i] = static_cast<double>(i) * 4 / 60;

        // Anything shallower than 0.8 m counts as surface. There, a pressure signal of 1 drops to
        // 0, the stream flag is cleared, and the underwater counter restarts. A second stretch of
        // more than 30 samples (two minutes) after an earlier one sets MultipleAscent.
        if (metres < 0.8) {
            if (s.PressureSignal == 1)
                s.PressureSignal = 0;
            s.StreamFlag = 0;
            if (underwater > 30)
                longDiveClosed = true;
            underwater = 0;
        } else {
            // Minutes since the start of the profile, wrapped by the family's minuteWrap.
            diveMinutes = static_cast<std::int16_t>(static_cast<long>(TimeAxis[i]) % minuteWrap);
            ++underwater;
            if (longDiveClosed && underwater > 30)
                MultipleAscent = 1;
        }
        s.DiveMinutes = diveMinutes;

        // Ascent rate as percent of the allowed rate.
        double ascent = 0;
        if (i > 0) {
            if (!centralAscent) {
                // Backward difference: the rise from the previous sample. Descents give 0.
                const double fall = metresOf(i - 1) - metresOf(i);
                ascent = fall > 0 ? AscentSpeedPercent(fall, metresOf(i), AscentRateLimit) : 0;
            } else if (rules.GaugeAscentFromPressure && gaugeNoPpO2) {
                double fall;
                if (LengthUnit() == 1)
                    fall = PressureToFeet(Samples[i - 1].Pressure - SurfacePressure, salt) -
                           PressureToFeet(s.Pressure - SurfacePressure, salt);
                else
                    fall = metresOf(i - 1) - metresOf(i);
                // With 15 four-second samples a minute, this is the rise per minute in the display
                // unit, rounded half-even. Feet come from PressureToFeet with the salt flag.
                ascent = static_cast<double>(RoundHalfEven(fall * 15));
            } else {
                // The last sample has no successor: its drop from the previous one counts.
                const double fall = i + 1 < n ? (metresOf(i - 1) - metresOf(i + 1)) / 2
                                              : metresOf(i - 1) - metresOf(i);
                ascent = fall > 0 ? AscentSpeedPercent(fall, metresOf(i), AscentRateLimit) : 0;
            }
        }
        // The rate is clamped into the 16-bit field.
        s.AscentPercent = static_cast<std::uint16_t>(std::clamp(ascent, 0.0, 65535.0));

        // Gas consumption against the confirmed tank.
        const int slot = tankSlot(s.TankIndex);
        // Shallow samples in the last 75 of count get no consumption.
        const bool lastShallow = static_cast<int>(i) >= count - 75 && metres < 0.8;
        float sac = 0;
        // The tank must already be confirmed before this sample and have a previous pressure. The
        // sample that completes confirmation therefore gets no value itself.
        const bool computed =
            s.Pressure > 0 && !lastShallow && confirmedTank == slot && pressureKnown[slot];
        if (computed) {
            // The divisor scales with this sample's ambient pressure, so the same tank-pressure
            // drop counts for less gas at depth.
            const double divisor = s.Pressure / 1000.0 * 293 * 4 / 60;
            sac = static_cast<float>(volume[slot] * ((lastPressure[slot] - s.TankPressure) / 4.0) *
                                     310 / divisor);
            // Only underwater samples feed the per-tank totals behind TankSac.
            if (metres >= 0.8) {
                TankUse& u = use[slot];
                ++u.plainCount;
                ++u.adjustedCount;
                u.pressureSum += s.Pressure;
                if (sac > 0) {
                    u.total += sac;
                    u.closeRun();
                } else {
                    ++u.run;
                }
            }
        }
        s.Sac = sac;

        // A tank is confirmed on the 4th consecutive sample on its slot, and consumption starts on
        // the 5th. With a transmitter, a reading of 0 keeps confirmation waiting while the counter
        // keeps growing. Any change of slot drops confirmation and counts afresh.
        if (confirmedTank == slot) {
            confirmCounter = 0;
        } else {
            ++confirmCounter;
            confirmedTank = -1;
            if (confirmCounter >= 4 && (!TankTransmitter[slot] || s.TankPressure != 0))
                confirmedTank = slot;
        }
        // This is updated after use, so each drop is measured against the previous sample on the
        // same slot.
        lastPressure[slot] = s.TankPressure;
        pressureKnown[slot] = true;
    }
    // Streaks still open at the end are closed, so a final streak of 15 or more is also taken out.
    for (TankUse& u : use)
        u.closeRun();

    // AvgDepth is 0 when count is 75 or less.
    AvgDepth = count > 75 ? depthSum / (count - 75) : 0;
    std::array<double, 3> logbook{};
    for (int t = 0; t < 3; ++t)
        logbook[t] = logbookSac(volume[t], drop[t], use[t].pressureSum);

    std::array<double, 3> weight{};
    TankSac = {0, 0, 0};
    const TSacRule sacRule = Layout().Sac;
    auto used = [this](int t) {
        // Slot 0 is always used. Slot 2 is used from two tanks seen, and slot 1 only with three.
        // DecodeStream's switchTank sets TanksSeen to 3 on the first use of slot 1.
        return t == 0 || (t == 2 && TanksSeen > 1) || (t == 1 && TanksSeen == 3);
    };
    for (int t = 0; t < 3; ++t) {
        if (!used(t))
            continue;
        // Under the Transmitters rule, transmitter tanks average their per-sample values over
        // adjustedCount. Other tanks use the logbook formula weighted by plainCount, but only if
        // any underwater pressure was summed. Under FirstTankTransmitter only slot 0 gets a value.
        // Any other rule uses the logbook formula for every used tank.
        if (sacRule == TSacRule::Transmitters) {
            if (TankTransmitter[t]) {
                if (use[t].adjustedCount > 0) {
                    TankSac[t] = static_cast<float>(use[t].total / use[t].adjustedCount);
                    weight[t] = use[t].adjustedCount;
                }
            } else if (use[t].pressureSum > 0) {
                TankSac[t] = static_cast<float>(logbook[t]);
                weight[t] = use[t].plainCount;
            }
        } else if (sacRule == TSacRule::FirstTankTransmitter) {
            if (t == 0 && use[0].adjustedCount > 0) {
                TankSac[0] = static_cast<float>(use[0].total / use[0].adjustedCount);
                weight[0] = use[0].adjustedCount;
            }
        } else {
            TankSac[t] = static_cast<float>(logbook[t]);
            weight[t] = use[t].plainCount;
        }
    }
    double weighted = 0, weights = 0;
    // Tanks left at 0 drop out of the weighted mean. Example: 20 with weight 300 and 30 with
    // weight 100 give 9000 / 400 = 22.5.
    for (int t = 0; t < 3; ++t) {
        if (TankSac[t] != 0) {
            weighted += TankSac[t] * weight[t];
            weights += weight[t];
        }
    }
    AverageSac = weights > 0 ? static_cast<float>(weighted / weights) : 0;
    LastDiveMinutes = Samples.back().DiveMinutes;
}

// The decoder leaves SafetyStopTimer at 0 on marked samples and -1 elsewhere. This method replaces
// it with a countdown in seconds, 4 per sample.
void TDecodedProfile::BuildWarningSeries() {
    BuildHeldTests(*this);
    const bool timerRunsOut = Layout().SafetyStopTimerRunsOut;
    int t = -1;
    for (TProfileSample& s : Samples) {
        t -= 4;
        const double metres = GetSampleDepthMetres(s);
        // The safety-stop band runs from 0.8 m down to SafetyStopMaxDepth.
        const bool outside = metres > SafetyStopMaxDepth || metres < 0.8;
        // A marked sample outside the band, in gauge mode, or in deco sets -99. Otherwise the
        // countdown restarts at SafetyStopSeconds. When the layout says the timer runs out, a
        // restart happens only once the previous countdown has gone below 0.
        if (s.SafetyStopTimer == 0) {
            if (outside || IsGaugeMode() || !IsSampleNoStop(s)) {
                t = -99;
            } else if (!timerRunsOut || t < 0) {
                t = SafetyStopSeconds;
                SafetyStopDone = 1;
            }
        } else if (t < 0 || outside) {
            t = -1;
        }
        s.SafetyStopTimer = static_cast<std::int16_t>(t);
    }

    // The Show tests of the accessors with their options and the profile's own gates read once:
    // both are the same for every sample.
    using Test = bool (*)(const TProfileSample&);
    struct Row {
        bool on = false;
        Test test = nullptr;
    };
    const TProgramOptions& o = ProgramOptions();
    const bool alarmsOn = !IsGaugeModeNoAlarms();
    // Alarm rows by index: row 6 is always tested (a reduced level), rows 7 and 8 have no alarm
    // test, and a row with no test stays off.
    const Row alarmTests[9] = {{o.AlarmMissedDeco, IsSampleMissedDeco},
                               {o.AlarmWorkLoad, IsSampleWorkload},
                               {o.AlarmAscent, IsSampleAscentAlarm},
                               {o.AlarmRBT0 && alarmsOn && !SuppressesRbtZeroAlarm(), IsSampleRbt0},
                               {o.AlarmppO2, IsSamplePpO2High},
                               {o.AlarmCNS100, IsSampleCns100},
                               {true, [](const TProfileSample& s) { return s.LevelReduced != 0; }},
                               {},
                               {}};
    const Row warningTests[9] = {{},
                                 {},
                                 {},
                                 {o.AlarmRBT3 && alarmsOn, IsSampleRbt3},
                                 {},
                                 {o.AlarmCNS75, IsSampleCns75},
                                 {},
                                 {o.AlarmDepthLimit, IsSampleDepthLimit},
                                 {o.AlarmDiveTimeLimit, IsSampleDiveTimeLimit}};
    // Only the rows switched on are tested, in the order of the rows.
    struct Active {
        Test test;
        std::uint8_t* flag;
        TDoubleArray* row;
        bool alarm;
    };
    // Room for all nine alarm and nine warning rows. For each row, the alarm test goes before the
    // warning test.
    std::array<Active, 18> active{};
    std::size_t activeCount = 0;
    for (std::size_t row = 0; row < 9; ++row) {
        if (alarmTests[row].on)
            active[activeCount++] = {alarmTests[row].test, &AlarmFlags[row], &AlarmRows[row], true};
        if (warningTests[row].on)
            active[activeCount++] = {warningTests[row].test, &WarningFlags[row], &WarningRows[row],
                                     false};
    }
    const std::size_t n = Samples.size();
    // Sample 0 is never tested. It only receives a point when sample 1 fires.
    AnyWarningSeries[0] = -1;
    AnyAlarmSeries[0] = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const TProfileSample& s = Samples[i];
        bool anyWarning = false, anyAlarm = false;
        for (std::size_t k = 0; k < activeCount; ++k) {
            const Active& a = active[k];
            // A hit writes both this sample and the previous one, so even a single hit draws a
            // segment. A later miss writes -1 only at its own index and leaves that earlier point
            // in place.
            if (a.test(s)) {
                *a.flag = 1;
                (*a.row)[i] = TimeAxis[i];
                (*a.row)[i - 1] = TimeAxis[i - 1];
                (a.alarm ? anyAlarm : anyWarning) = true;
            }
        }
        if (anyWarning) {
            AnyWarningSeries[i] = DepthSeries[i];
            AnyWarningSeries[i - 1] = DepthSeries[i - 1];
        } else {
            AnyWarningSeries[i] = -1;
        }
        if (anyAlarm) {
            AnyAlarmSeries[i] = DepthSeries[i];
            AnyAlarmSeries[i - 1] = DepthSeries[i - 1];
        } else {
            AnyAlarmSeries[i] = -1;
        }
    }
}

void TDecodedProfile::BuildAggregates() {
    // Starting from the raw temperatures makes a repeat call give the same result. With fewer than
    // two samples, only this line and the next take effect.
    TemperatureSeries = RawTemperatureSeries;
    NostopDecoMin = static_cast<std::int16_t>(Layout().NoStopMinutesCap);
    const std::size_t n = Samples.size();
    if (n < 2)
        return;
    const std::size_t last = n - 1;
    const int count = SampleCount();

    // Running sums of the levels: a window's sum is the difference of two (whole numbers, so the
    // same as adding the window up).
    struct Levels {
        std::int64_t workload = 0, bubble = 0, thermal = 0;
    };
    // upTo[k] holds the sum over samples 0 to k-1, so the sum over a..b is upTo[b+1] - upTo[a].
    std::vector<Levels> upTo(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const TProfileSample& s = Samples[i];
        upTo[i + 1] = {upTo[i].workload + GetSampleWorkloadLevel(s),
                       upTo[i].bubble + GetSampleBubbleLevel(s),
                       upTo[i].thermal + GetSampleThermalLevel(s)};
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The window runs from max(i-2, 1) to min(i+2, last), so sample 0 is left out. The centre
        // sample is counted twice, and for i = 0 sample 1 stands in. Example: at i = 5 the window
        // 3..7 plus sample 5 again gives 6 values over a length of 6. At i = 0, samples 1, 2 and 1
        // give a length of 3.
        const std::size_t lo = i >= 3 ? i - 2 : 1;
        const std::size_t hi = std::min(i + 2, last);
        const std::size_t twice = i == 0 ? 1 : i;
        const auto sum = [&](std::int64_t Levels::*level) {
            return static_cast<double>(upTo[twice + 1].*level - upTo[twice].*level +
                                       upTo[hi + 1].*level - upTo[lo].*level);
        };
        double workload = sum(&Levels::workload);
        double bubble = sum(&Levels::bubble);
        double thermal = sum(&Levels::thermal);
        const double length = static_cast<double>(hi - lo + 1) + 1;
        workload /= length;
        bubble /= length;
        thermal /= length;
        TProfileSample& s = Samples[i];
        // Workload and bubble levels are scaled out of 7, thermal out of 15, and rounded half-even
        // into the percent bytes. WorkloadSeries keeps the unrounded value.
        s.BubblePercent = static_cast<std::uint8_t>(RoundHalfEven(bubble * 100 / 7));
        s.WorkloadPercent = static_cast<std::uint8_t>(RoundHalfEven(workload * 100 / 7));
        s.ThermalPercent = static_cast<std::uint8_t>(RoundHalfEven(thermal * 100 / 15));
        WorkloadSeries[i] = workload * 100 / 7;
    }

    for (std::size_t i = 0; i < n; ++i) {
        TProfileSample& s = Samples[i];
        if (i == 0) {
            // Running average with weight 7/8 on the previous value. A tank change restarts from
            // 0, and where the pressure reading does not count, the value only decays. Example: a
            // previous 16 with Sac 24 gives (112 + 24) / 8 = 17, and decay alone takes 16 to 14.
            s.SmoothSac = s.Sac / 8;
            continue;
        }
        const TProfileSample& prev = Samples[i - 1];
        const float before = prev.TankIndex != s.TankIndex ? 0.0f : prev.SmoothSac;
        if (prev.StreamFlag || prev.PressureSignal == 0 || s.StreamFlag)
            s.SmoothSac = before * 7 / 8;
        else
            s.SmoothSac = (7 * before + s.Sac) / 8;
    }

    MaxSac = 0;
    TankMaxSac = {0, 0, 0};
    // As with AvgDepth, the last 75 of count are left out of the maxima.
    for (int i = 0; i <= count - 76; ++i) {
        const TProfileSample& s = Samples[static_cast<std::size_t>(i)];
        MaxSac = std::max(MaxSac, s.SmoothSac);
        float& tankMax = TankMaxSac[static_cast<std::size_t>(tankSlot(s.TankIndex))];
        tankMax = std::max(tankMax, s.SmoothSac);
    }

    int nostop = NostopDecoMin;
    for (const TProfileSample& s : Samples)
        nostop =
            std::min(nostop, IsSampleNoStop(s) ? GetSampleAscentTime(s) : -GetSampleStopTime(s));
    NostopDecoMin = static_cast<std::int16_t>(nostop);

    const auto h = static_cast<std::size_t>(Layout().MedianWindow);
    std::vector<double> medians(n);
    SlidingMedian median(RawTemperatureSeries);
    for (std::size_t i = 0; i < n; ++i) {
        // Windows run from i-h to i+h, clipped to 1..last. In the middle they slide by one. At the
        // start they grow at the top with nothing leaving, and at the end they shrink from the
        // bottom. Each case uses SlidingMedian's in-place updates.
        const std::size_t lo = std::max<std::size_t>(i >= h ? i - h : 0, 1);
        const std::size_t hi = std::min(i + h, last);
        medians[i] = median.at(lo, hi);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The smoothed temperature is a mean of up to seven medians, over i-3 to i+3 clipped to
        // 1..last. medians[0] is therefore never averaged in.
        const std::size_t lo = std::max<std::size_t>(i >= 3 ? i - 3 : 0, 1);
        const std::size_t hi = std::min(i + 3, last);
        double sum = 0;
        for (std::size_t j = lo; j <= hi; ++j)
            sum += medians[j];
        TemperatureSeries[i] = sum / static_cast<double>(hi - lo + 1);
    }
}
