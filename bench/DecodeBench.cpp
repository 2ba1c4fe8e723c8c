// Decoding and replaying a two-hour dive (1,800 samples of 4 s): what the dive window and the
// store routine wait for per dive. The calculator is the real libCalculate.so, loaded by ProgID
// from the build's program folder; a timing wrapper gives the share spent inside it and the ratio
// of the whole to it.

#include "core/base/AppContext.h"
#include "core/base/fGlobals.h"
#include "core/decode/DecodeProfile.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Forwards every call to the real calculator and adds up the time spent in it.
class TimedCalc : public ICalc {
public:
    TimedCalc(std::unique_ptr<ICalc> inner, Clock::duration& spent)
        : m_inner(std::move(inner)), m_spent(spent) {}

    template <class F> auto timed(F&& f) {
        const auto start = Clock::now();
        auto result = f();
        m_spent += Clock::now() - start;
        return result;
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
    Clock::duration& m_spent;
};

void put16(QByteArray& b, int off, unsigned v) {
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int off, unsigned v) {
    put16(b, off, v & 0xFFFF);
    put16(b, off + 2, v >> 16);
}

// A two-hour multilevel nitrox dive of family 0: 1,800 samples with tank, temperature and
// remaining-time records along the way.
void twoHourDive(QByteArray& block, QByteArray& stream) {
    block = QByteArray(152, '\0');
    put32(block, 92, 0x40000400); // several gases, PDIS on
    put16(block, 44, 32);
    put16(block, 46, 50);
    put16(block, 66, 1400);
    put16(block, 68, 1600);
    put16(block, 72, 1);
    block[62] = 3;
    for (int i = 0; i < 8; ++i)
        put32(block, 120 + 4 * i, static_cast<unsigned>(0.745 * (1u << 28)));
    put16(block, 104, 200);

    stream.clear();
    auto add = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            stream.append(static_cast<char>(b));
    };
    add({0xF3, 0x00, 0x32, 0xF4, 0x0C, 0x80, 0xF1, 0x01, 0xFA}); // 1 sample
    int samples = 1;
    auto descend = [&](int n, int step) {
        for (int i = 0; i < n; ++i, ++samples)
            add({step & 0x7F});
    };
    auto hold = [&](int n) {
        for (; n > 0; n -= 15, samples += 15)
            add({0xAF, 0xB0 | ((samples / 15) % 2 ? 0x1 : 0xF), 0xCF});
    };
    descend(20, 60);  // to 24 m
    hold(600);        // 40 min
    descend(20, -30); // up to 18 m
    hold(600);
    descend(30, -20); // up to 6 m
    add({0xF5, 0x0C, 0x80});
    hold(450);
    descend(10, -30); // to the surface
    while (samples < 1800)
        descend(1, 0);
}

struct Fixture {
    QByteArray block, stream;
    Fixture() { twoHourDive(block, stream); }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_DecodeTwoHourDive_RealCalculator(benchmark::State& state) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    const platform::com::ServerRegistry registry(QString::fromUtf8(FL_BENCH_BIN_DIR));
    Clock::duration inCalc{};
    const TCalcFactory factory = [&](QString* error) -> std::unique_ptr<ICalc> {
        auto inner = registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
        if (!inner)
            return nullptr;
        return std::make_unique<TimedCalc>(std::move(inner), inCalc);
    };
    const Fixture& f = fixture();
    Clock::duration total{};
    int samples = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        TDecodedProfile p(f.stream, f.block, 0, 12.f, 150.f, 7.f, 100.f, 0.f, 0.f, factory);
        total += Clock::now() - start;
        samples = p.SampleCount();
        benchmark::DoNotOptimize(p.NostopDecoMin);
    }
    if (!prompts.log().empty())
        state.SkipWithError(qPrintable(prompts.log().front().text));
    state.counters["samples"] = samples;
    state.counters["calc_share_pct"] =
        total.count() > 0 ? 100.0 * static_cast<double>(inCalc.count()) / total.count() : 0;
    // Decode and replay against the calculator's own time for the same dive (goal: at most 1.5).
    // The timing wrapper's clock reads count as calculator time, so the ratio errs low by them.
    state.counters["decode_to_calc_ratio"] =
        inCalc.count() > 0 ? static_cast<double>(total.count()) / inCalc.count() : 0;
}
BENCHMARK(BM_DecodeTwoHourDive_RealCalculator)->Unit(benchmark::kMillisecond);

} // namespace
