// Switching the dive window to another two-hour dive (1,800 samples of 4 s): the row read from
// the logbook, the decode and replay through the real libCalculate.so, the scales, the readout
// and the first paint of the chart, display and panels at 1280 x 800. The calculator's own time
// is summed by a wrapper around each of its calls, in switches of their own after the timed ones:
// its two clock reads around each of some 30,000 calls would otherwise count in the switch's
// time. Goal: under 8 ms, half a 60 Hz frame.

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/ProgramIdentity.h"
#include "demodives/SyntheticDives.h"
#include "diveview/ui/DiveForm.h"
#include "platform/com/ServerRegistry.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"
#include "platform/draw/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed milliseconds since t0, as a double so sub-millisecond steps add up.
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Forwards to the real calculator and sums the time spent inside it.
class TimingCalc : public ICalc {
public:
    // The total is a caller's variable held by reference and must outlive the wrapper.
    TimingCalc(std::unique_ptr<ICalc> inner, double& ms) : m_inner(std::move(inner)), m_ms(ms) {}

    // Reads the clock around the forwarded call only and adds the elapsed time to the shared
    // total; f must return a value, which every ICalc method here does.
    template <typename F> auto timed(F f) {
        const auto t0 = Clock::now();
        auto r = f();
        m_ms += msSince(t0);
        return r;
    }
    CalcStatus EndDiveA(TCalcState& s, TCalcInput& i, TCalcResultA& r) override {
        return timed([&] { return m_inner->EndDiveA(s, i, r); });
    }
    CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& s) override {
        return timed([&] { return m_inner->GetRecordSizes(s); });
    }
    std::int32_t GetCompartmentFactor(std::int32_t a, std::int32_t b) override {
        return timed([&] { return m_inner->GetCompartmentFactor(a, b); });
    }
    std::int32_t GetSurfacePressure(std::int32_t a) override {
        return timed([&] { return m_inner->GetSurfacePressure(a); });
    }
    std::int32_t GetTissueLimit(std::int32_t a, const TCalcState& s, const TCalcInput& i) override {
        return timed([&] { return m_inner->GetTissueLimit(a, s, i); });
    }
    std::int32_t GetStopDepth(std::int32_t a, std::int32_t b) override {
        return timed([&] { return m_inner->GetStopDepth(a, b); });
    }
    std::int32_t StepSampleA(TCalcState& s, TCalcInput& i, TCalcResultA& r) override {
        return timed([&] { return m_inner->StepSampleA(s, i, r); });
    }
    CalcStatus BeginDiveA() override {
        return timed([&] { return m_inner->BeginDiveA(); });
    }
    std::int32_t GetStopCeiling(std::int32_t a, std::int32_t b) override {
        return timed([&] { return m_inner->GetStopCeiling(a, b); });
    }
    CalcStatus BeginDive() override {
        return timed([&] { return m_inner->BeginDive(); });
    }
    CalcStatus SetGasSetup(TCalcGasSetup& g, TCalcResultB& r) override {
        return timed([&] { return m_inner->SetGasSetup(g, r); });
    }
    CalcStatus ResetB() override {
        return timed([&] { return m_inner->ResetB(); });
    }
    CalcStatus StepSampleB(TCalcGasSetup& g, TCalcState& s, TCalcInput& i,
                           TCalcResultB& r) override {
        return timed([&] { return m_inner->StepSampleB(g, s, i, r); });
    }
    CalcStatus EndDiveB(TCalcState& s, TCalcInput& i, TCalcResultB& r) override {
        return timed([&] { return m_inner->EndDiveB(s, i, r); });
    }
    std::int32_t GetCompartmentFactorB(std::int32_t a, std::int32_t b, std::int32_t c) override {
        return timed([&] { return m_inner->GetCompartmentFactorB(a, b, c); });
    }
    CalcStatus Reserved16() override {
        return timed([&] { return m_inner->Reserved16(); });
    }
    CalcStatus BeginDiveB() override {
        return timed([&] { return m_inner->BeginDiveB(); });
    }
    CalcStatus GetRecordSizesB(std::array<std::int32_t, 4>& s) override {
        return timed([&] { return m_inner->GetRecordSizesB(s); });
    }
    std::int32_t GetPhase() override {
        return timed([&] { return m_inner->GetPhase(); });
    }
    CalcStatus StepSampleC(TCalcGasSetup& g, TCalcState& s, TCalcInput& i,
                           TCalcResultB& r) override {
        return timed([&] { return m_inner->StepSampleC(g, s, i, r); });
    }
    CalcStatus SetDisplayLimits(std::uint16_t a, std::uint8_t b, bool c) override {
        return timed([&] { return m_inner->SetDisplayLimits(a, b, c); });
    }
    CalcStatus ComputeAlternate(TCalcState& s, TCalcInput& i, TCalcResultB& r) override {
        return timed([&] { return m_inner->ComputeAlternate(s, i, r); });
    }

private:
    std::unique_ptr<ICalc> m_inner;
    double& m_ms;
};

// The lambda sets the offscreen platform before the one QApplication is made; the font
// registration runs on each call.
QApplication& app() {
    static int argc = 1;
    static char name[] = "divewindow_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    platform::draw::RegisterArialStandIn();
    return *a;
}

// A copy of the template logbook with two two-hour dives of the Kesto Rul.
struct TwoDives {
    // The constructor body runs after every member is built, so dir already exists for the copy.
    TwoDives() {
        path = dir.filePath(QStringLiteral("bench.flb"));
        QFile::copy(QDir(QStringLiteral(FL_BENCH_BIN_DIR)).filePath(QStringLiteral("FLLog.cfg")),
                    path);
        // Owner read and write are set on the copy so the inserts below can write to it.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db.open(path, QString::fromLatin1(DefaultDatabasePassword));
        for (int i = 0; i < 2; ++i) {
            demodives::TSyntheticDive d;
            d.ModelType = 24;
            // The first dive goes to 2400 cm with 110 bottom minutes, the second to 3000 cm with
            // 108.
            d.MaxDepthCm = 2400 + 600 * i;
            d.BottomMinutes = 110 - 2 * i;
            platform::db::Statement s(
                db, "INSERT INTO Dives (DiveNumber, Profile, Log, DiveComputerType, "
                    "AltitudeIdx, SecFact) VALUES (:n, :p, :l, 24, 0, 1)");
            s.bind(QStringLiteral("n"), i + 1);
            s.bind(QStringLiteral("p"), demodives::SyntheticStream(d));
            s.bind(QStringLiteral("l"), demodives::SyntheticBlock(d, PreDiveBlockLength(24)));
            s.step();
        }
        // The dataset the switch steps through, opened after both inserts so it holds both rows.
        dives = std::make_unique<platform::db::Dataset>(db);
        dives->setTable(QStringLiteral("Dives"), {QStringLiteral("DiveNumber")});
        dives->open();
    }
    // Declared first so it is destroyed last: the dataset, then the connection, close before the
    // temporary folder and its logbook are removed.
    QTemporaryDir dir;
    QString path;
    platform::db::Connection db;
    std::unique_ptr<platform::db::Dataset> dives;
};

void SwitchToAnotherDive(benchmark::State& state) {
    app();
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    const platform::com::ServerRegistry registry(QString::fromUtf8(FL_BENCH_BIN_DIR));
    double calcMs = 0;
    bool timeCalculator = false;
    // Read each time a calculator is made, so calculators made during the timed loop stay
    // unwrapped and only the later switches pay for the clock reads.
    const TCalcFactory factory = [&](QString* error) -> std::unique_ptr<ICalc> {
        auto inner = registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
        if (!inner || !timeCalculator)
            return inner;
        return std::make_unique<TimingCalc>(std::move(inner), calcMs);
    };
    TwoDives logbook;
    TDiveForm form(factory);
    form.resize(1280, 800);
    form.show();
    QApplication::processEvents();
    double loadMs = 0, viewMs = 0, paintMs = 0, totalMs = 0;
    TDiveRecord dive;
    // Returns the dive the last switch read, by value, each time the form asks.
    form.Links.CurrentDive = [&] { return dive; };
    int samples = 0;
    const auto switchDive = [&] {
        const auto t0 = Clock::now();
        // With two rows, row 1 moves to row 2 and row 2 (or the end) moves back to row 1, so
        // consecutive switches alternate between the two dives.
        if (logbook.dives->eof() || logbook.dives->recNo() > 1)
            logbook.dives->first();
        else
            logbook.dives->next();
        // An unreadable row gives an empty record, which the sample check below then catches.
        dive = ReadDiveRecord(*logbook.dives).value_or(TDiveRecord{});
        loadMs += msSince(t0);
        const auto t1 = Clock::now();
        form.ResetZoom();
        form.RefreshDive();
        viewMs += msSince(t1);
        const auto t2 = Clock::now();
        form.repaint();
        paintMs += msSince(t2);
        totalMs += msSince(t0);
        // The sample count of the last switch, checked against 1700 below.
        samples = form.View().LastIndex() + 1;
    };
    for (auto _ : state)
        switchDive();
    const double n = double(state.iterations());
    // Copied before the extra switches, which also add into loadMs, viewMs, paintMs and totalMs.
    const double load = loadMs, view = viewMs, paint = paintMs, total = totalMs;
    // The calculator's share, over an even number of switches so both dives count alike.
    timeCalculator = true;
    // At most 20 timed switches: 37 iterations give 20, 3 give 6.
    const int timed = 2 * int(std::min<std::int64_t>(state.iterations(), 10));
    for (int i = 0; i < timed; ++i)
        switchDive();
    // A dive of 1800 samples is expected; a missing profile or under 1700 samples fails the run
    // with the count and every prompt text, joined by '|'.
    if (!form.View().HasProfile() || samples < 1700)
        state.SkipWithError(("the dive did not load: " + std::to_string(samples) + " samples; " +
                             prompts.texts().join(QLatin1Char('|')).toStdString())
                                .c_str());
    state.counters["samples"] = samples;
    state.counters["load_ms"] = load / n;
    state.counters["decode_scale_readout_ms"] = view / n;
    // Divided by the extra switches, not by the benchmark's iterations.
    state.counters["calculator_ms"] = calcMs / timed;
    state.counters["paint_ms"] = paint / n;
    state.counters["total_ms"] = total / n;
}
BENCHMARK(SwitchToAnotherDive)->Unit(benchmark::kMillisecond);

// The decode and replay alone, as the dive window builds it, of each of the two dives a switch
// alternates between: a switch costs the mean of the two.
void DecodeAndReplay(benchmark::State& state) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    const platform::com::ServerRegistry registry(QString::fromUtf8(FL_BENCH_BIN_DIR));
    double calcMs = 0;
    const TCalcFactory factory = [&](QString* error) -> std::unique_ptr<ICalc> {
        auto inner = registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
        // Every calculator is wrapped here, so this benchmark's time includes the wrapper's clock
        // reads around each call.
        if (!inner)
            return nullptr;
        return std::make_unique<TimingCalc>(std::move(inner), calcMs);
    };
    TwoDives logbook;
    logbook.dives->first();
    // range(0), 0 or 1, picks the dive by stepping that many rows from the first.
    for (std::int64_t i = 0; i < state.range(0); ++i)
        logbook.dives->next();
    const TDiveRecord dive = ReadDiveRecord(*logbook.dives).value_or(TDiveRecord{});
    for (auto _ : state) {
        TDecodedProfile profile(dive.Profile, dive.Log.left(255), 24, 0, 0, 0, 0, 0, 0, factory);
        benchmark::DoNotOptimize(profile.MaxDepth);
    }
    // Mean calculator milliseconds per decode of the chosen dive.
    state.counters["calculator_ms"] = calcMs / double(state.iterations());
}
// Two runs, reported as dive:0 and dive:1, one for each dive.
BENCHMARK(DecodeAndReplay)->Arg(0)->Arg(1)->ArgName("dive")->Unit(benchmark::kMillisecond);

} // namespace
