// Decoding and replaying a two-hour dive (1,800 samples of 4 s): what the dive window and the
// store routine wait for per dive. The calculator is the real libCalculate.so, loaded by ProgID
// from the build's program folder. Its own time is measured apart: the calls of one decode are
// recorded and played into a fresh calculator, so no clock reads sit inside the decode.

#include "core/base/AppContext.h"
#include "core/base/ProgramIdentity.h"
#include "core/decode/DecodeProfile.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One call to the calculator with its arguments as they were passed in; replaying the calls in
// order against a fresh calculator repeats exactly the calculator's work of one decode.
enum class Op {
    // Each enumerator names one ICalc method. A method added to ICalc needs an enumerator here, an
    // override in RecordingCalc and a case in play, or the replay would not repeat its calls.
    EndDiveA,
    GetRecordSizes,
    GetCompartmentFactor,
    GetSurfacePressure,
    GetTissueLimit,
    GetStopDepth,
    StepSampleA,
    BeginDiveA,
    GetStopCeiling,
    BeginDive,
    SetGasSetup,
    ResetB,
    StepSampleB,
    EndDiveB,
    GetCompartmentFactorB,
    Reserved16,
    BeginDiveB,
    GetRecordSizesB,
    GetPhase,
    StepSampleC,
    SetDisplayLimits,
    ComputeAlternate
};

// Each push sets only the fields its method takes; every other member stays value-initialised, so
// unused state, input and result copies are zero.
struct Call {
    Op op;
    // The scalar arguments of the methods that take them, widened to int32.
    std::int32_t a = 0, b = 0, c = 0;
    TCalcState state{};
    TCalcInput input{};
    TCalcResultA resultA{};
    TCalcResultB resultB{};
    TCalcGasSetup gas{};
    std::array<std::int32_t, 8> sizes{};
    std::array<std::int32_t, 4> sizesB{};
};

// Forwards every call to the real calculator and keeps a copy of each call.
class RecordingCalc : public ICalc {
public:
    // The tape is held by reference and must outlive the recorder; the wrapped calculator is owned
    // and freed with it.
    RecordingCalc(std::unique_ptr<ICalc> inner, std::vector<Call>& tape)
        : m_inner(std::move(inner)), m_tape(tape) {}

    CalcStatus EndDiveA(TCalcState& s, TCalcInput& i, TCalcResultA& r) override {
        // The copy is pushed before the call is forwarded, so the tape holds the arguments as they
        // were passed in, not what the calculator then writes back through the references.
        m_tape.push_back({.op = Op::EndDiveA, .state = s, .input = i, .resultA = r});
        return m_inner->EndDiveA(s, i, r);
    }
    CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& s) override {
        // The out-array is recorded as it was before the call, so the replay hands the calculator
        // the same starting buffer.
        m_tape.push_back({.op = Op::GetRecordSizes, .sizes = s});
        return m_inner->GetRecordSizes(s);
    }
    std::int32_t GetCompartmentFactor(std::int32_t a, std::int32_t b) override {
        m_tape.push_back({.op = Op::GetCompartmentFactor, .a = a, .b = b});
        return m_inner->GetCompartmentFactor(a, b);
    }
    std::int32_t GetSurfacePressure(std::int32_t a) override {
        m_tape.push_back({.op = Op::GetSurfacePressure, .a = a});
        return m_inner->GetSurfacePressure(a);
    }
    std::int32_t GetTissueLimit(std::int32_t a, const TCalcState& s, const TCalcInput& i) override {
        m_tape.push_back({.op = Op::GetTissueLimit, .a = a, .state = s, .input = i});
        return m_inner->GetTissueLimit(a, s, i);
    }
    std::int32_t GetStopDepth(std::int32_t a, std::int32_t b) override {
        m_tape.push_back({.op = Op::GetStopDepth, .a = a, .b = b});
        return m_inner->GetStopDepth(a, b);
    }
    std::int32_t StepSampleA(TCalcState& s, TCalcInput& i, TCalcResultA& r) override {
        m_tape.push_back({.op = Op::StepSampleA, .state = s, .input = i, .resultA = r});
        return m_inner->StepSampleA(s, i, r);
    }
    CalcStatus BeginDiveA() override {
        m_tape.push_back({.op = Op::BeginDiveA});
        return m_inner->BeginDiveA();
    }
    std::int32_t GetStopCeiling(std::int32_t a, std::int32_t b) override {
        m_tape.push_back({.op = Op::GetStopCeiling, .a = a, .b = b});
        return m_inner->GetStopCeiling(a, b);
    }
    CalcStatus BeginDive() override {
        m_tape.push_back({.op = Op::BeginDive});
        return m_inner->BeginDive();
    }
    CalcStatus SetGasSetup(TCalcGasSetup& g, TCalcResultB& r) override {
        // The designated initialisers name fields in declaration order (resultB before gas), as
        // the language requires; a reordered push does not compile.
        m_tape.push_back({.op = Op::SetGasSetup, .resultB = r, .gas = g});
        return m_inner->SetGasSetup(g, r);
    }
    CalcStatus ResetB() override {
        m_tape.push_back({.op = Op::ResetB});
        return m_inner->ResetB();
    }
    CalcStatus StepSampleB(TCalcGasSetup& g, TCalcState& s, TCalcInput& i,
                           TCalcResultB& r) override {
        m_tape.push_back({.op = Op::StepSampleB, .state = s, .input = i, .resultB = r, .gas = g});
        return m_inner->StepSampleB(g, s, i, r);
    }
    CalcStatus EndDiveB(TCalcState& s, TCalcInput& i, TCalcResultB& r) override {
        m_tape.push_back({.op = Op::EndDiveB, .state = s, .input = i, .resultB = r});
        return m_inner->EndDiveB(s, i, r);
    }
    std::int32_t GetCompartmentFactorB(std::int32_t a, std::int32_t b, std::int32_t c) override {
        m_tape.push_back({.op = Op::GetCompartmentFactorB, .a = a, .b = b, .c = c});
        return m_inner->GetCompartmentFactorB(a, b, c);
    }
    CalcStatus Reserved16() override {
        m_tape.push_back({.op = Op::Reserved16});
        return m_inner->Reserved16();
    }
    CalcStatus BeginDiveB() override {
        m_tape.push_back({.op = Op::BeginDiveB});
        return m_inner->BeginDiveB();
    }
    CalcStatus GetRecordSizesB(std::array<std::int32_t, 4>& s) override {
        m_tape.push_back({.op = Op::GetRecordSizesB, .sizesB = s});
        return m_inner->GetRecordSizesB(s);
    }
    std::int32_t GetPhase() override {
        m_tape.push_back({.op = Op::GetPhase});
        return m_inner->GetPhase();
    }
    CalcStatus StepSampleC(TCalcGasSetup& g, TCalcState& s, TCalcInput& i,
                           TCalcResultB& r) override {
        m_tape.push_back({.op = Op::StepSampleC, .state = s, .input = i, .resultB = r, .gas = g});
        return m_inner->StepSampleC(g, s, i, r);
    }
    CalcStatus SetDisplayLimits(std::uint16_t a, std::uint8_t b, bool c) override {
        // The uint16, uint8 and bool are widened into a, b and c; play narrows them back, so (200,
        // 199, false) is stored as 200, 199, 0 and replayed unchanged.
        m_tape.push_back({.op = Op::SetDisplayLimits, .a = a, .b = b, .c = c});
        return m_inner->SetDisplayLimits(a, b, c);
    }
    CalcStatus ComputeAlternate(TCalcState& s, TCalcInput& i, TCalcResultB& r) override {
        m_tape.push_back({.op = Op::ComputeAlternate, .state = s, .input = i, .resultB = r});
        return m_inner->ComputeAlternate(s, i, r);
    }

private:
    // The real calculator every call is forwarded to.
    std::unique_ptr<ICalc> m_inner;
    // Borrowed from the caller, who keeps the vector after the recorder is gone.
    std::vector<Call>& m_tape;
};

// Plays the recorded calls into the calculator; the calls write into the tape's copies, so each
// run gets a fresh copy of the tape. Returns a sum of the answers that keeps the calls observable.
std::int64_t play(ICalc& calc, std::vector<Call>& tape) {
    std::int64_t sum = 0;
    // Generic, so CalcStatus and int32 answers fold into the sum through the same cast.
    const auto add = [&](auto v) { sum += static_cast<std::int64_t>(v); };
    // By reference: each call writes its outputs into its own Call, and the next Call still
    // carries its own recorded arguments, so outputs are never chained from one call into the
    // next.
    for (Call& c : tape) {
        switch (c.op) {
        case Op::EndDiveA:
            add(calc.EndDiveA(c.state, c.input, c.resultA));
            break;
        case Op::GetRecordSizes:
            add(calc.GetRecordSizes(c.sizes));
            break;
        case Op::GetCompartmentFactor:
            add(calc.GetCompartmentFactor(c.a, c.b));
            break;
        case Op::GetSurfacePressure:
            add(calc.GetSurfacePressure(c.a));
            break;
        case Op::GetTissueLimit:
            add(calc.GetTissueLimit(c.a, c.state, c.input));
            break;
        case Op::GetStopDepth:
            add(calc.GetStopDepth(c.a, c.b));
            break;
        case Op::StepSampleA:
            add(calc.StepSampleA(c.state, c.input, c.resultA));
            break;
        case Op::BeginDiveA:
            add(calc.BeginDiveA());
            break;
        case Op::GetStopCeiling:
            add(calc.GetStopCeiling(c.a, c.b));
            break;
        case Op::BeginDive:
            add(calc.BeginDive());
            break;
        case Op::SetGasSetup:
            add(calc.SetGasSetup(c.gas, c.resultB));
            break;
        case Op::ResetB:
            add(calc.ResetB());
            break;
        case Op::StepSampleB:
            add(calc.StepSampleB(c.gas, c.state, c.input, c.resultB));
            break;
        case Op::EndDiveB:
            add(calc.EndDiveB(c.state, c.input, c.resultB));
            break;
        case Op::GetCompartmentFactorB:
            add(calc.GetCompartmentFactorB(c.a, c.b, c.c));
            break;
        case Op::Reserved16:
            add(calc.Reserved16());
            break;
        case Op::BeginDiveB:
            add(calc.BeginDiveB());
            break;
        case Op::GetRecordSizesB:
            add(calc.GetRecordSizesB(c.sizesB));
            break;
        case Op::GetPhase:
            add(calc.GetPhase());
            break;
        case Op::StepSampleC:
            add(calc.StepSampleC(c.gas, c.state, c.input, c.resultB));
            break;
        case Op::SetDisplayLimits:
            // Narrowing back the values widened when recorded; c is stored as 0 or 1, so any
            // non-zero reads as true.
            add(calc.SetDisplayLimits(std::uint16_t(c.a), std::uint8_t(c.b), c.c != 0));
            break;
        case Op::ComputeAlternate:
            add(calc.ComputeAlternate(c.state, c.input, c.resultB));
            break;
        }
    }
    // Passed to DoNotOptimize by the caller so no call can be dropped as unused.
    return sum;
}

// Little-endian: the low byte at off, the next at off + 1; bits above the low 16 are dropped.
void put16(QByteArray& b, int off, unsigned v) {
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The low half goes first, so put32(b, 92, 0x40000400) stores the bytes 00 04 00 40 at 92 to 95.
void put32(QByteArray& b, int off, unsigned v) {
    put16(b, off, v & 0xFFFF);
    put16(b, off + 2, v >> 16);
}

// A two-hour multilevel nitrox dive of family 0: 1,800 samples with tank, temperature and
// remaining-time records along the way.
void twoHourDive(QByteArray& block, QByteArray& stream) {
    // Zeroed first, so every offset not written below reads as zero; the eight words at 120 + 4 *
    // i end at byte 151, the last of the block.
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

    // Cleared because the lambdas below only append.
    stream.clear();
    auto add = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            stream.append(static_cast<char>(b));
    };
    // The opening bytes count as one sample already, which is why samples starts at 1.
    add({0xF3, 0x00, 0x32, 0xF4, 0x0C, 0x80, 0xF1, 0x01, 0xFA}); // 1 sample
    int samples = 1;
    // One byte per sample, kept to seven bits: a step of 60 gives 0x3C and a step of -30 gives -30
    // & 0x7F = 0x62.
    auto descend = [&](int n, int step) {
        for (int i = 0; i < n; ++i, ++samples)
            add({step & 0x7F});
    };
    // Three bytes per group of 15 samples: hold(600) writes 40 groups and hold(450) writes 30. The
    // second byte's low nibble alternates with the parity of samples / 15.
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
    // The steps above count 1 + 20 + 600 + 20 + 600 + 30 + 450 + 10 = 1731 samples, so 69 zero
    // steps pad the dive to exactly 1800.
    while (samples < 1800)
        descend(1, 0);
}

struct Fixture {
    QByteArray block, stream;
    Fixture() { twoHourDive(block, stream); }
};

// Built on the first call and shared by both benchmarks, so the dive is made outside every timed
// loop.
const Fixture& fixture() {
    static const Fixture f;
    return f;
}

// The real calculator, loaded by ProgID from the build's program folder.
std::unique_ptr<ICalc> realCalculator(const platform::com::ServerRegistry& registry,
                                      QString* error) {
    // Callers treat a null result as failure and report the text left in *error.
    return registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
}

platform::com::ServerRegistry& registry() {
    // Created on first use and kept for the program's life, so recording and both benchmarks load
    // the calculator from the same folder.
    static platform::com::ServerRegistry r(QString::fromUtf8(FL_BENCH_BIN_DIR));
    return r;
}

// The calculator calls of one decode of the dive, recorded once.
const std::vector<Call>& recordedCalls() {
    // The lambda runs once, on the first call; later calls return the same tape.
    static const std::vector<Call> tape = [] {
        platform::ScriptedPrompts prompts;
        TAppContext context(prompts);
        std::vector<Call> calls;
        const TCalcFactory factory = [&](QString* error) -> std::unique_ptr<ICalc> {
            auto inner = realCalculator(registry(), error);
            // Every calculator the decode asks for is wrapped, so all their calls land on one tape
            // in order; a failed load returns null and leaves those calls off the tape.
            return inner ? std::make_unique<RecordingCalc>(std::move(inner), calls) : nullptr;
        };
        const Fixture& f = fixture();
        // Constructed only to drive the calculator; the profile itself is discarded.
        TDecodedProfile p(f.stream, f.block, 0, 12.f, 150.f, 7.f, 100.f, 0.f, 0.f, factory);
        return calls;
    }();
    return tape;
}

// Mean time per run of the calculator-only benchmark, for the decode benchmark's ratio.
double calcOnlyNs = 0;

// The calculator's own time for the dive: a fresh calculator gets just the calls one decode made.
void BM_CalculatorCallsOfTwoHourDive(benchmark::State& state) {
    // Reserved once so assigning the tape in each run does not grow the vector.
    const std::vector<Call>& tape = recordedCalls();
    std::vector<Call> run;
    run.reserve(tape.size());
    Clock::duration total{};
    std::int64_t runs = 0;
    for (auto _ : state) {
        // Paused so the tape copy and the library load stay out of the reported time.
        state.PauseTiming();
        // A fresh copy each run: play writes outputs into the Calls, and a reused copy would start
        // the next run from the last run's results.
        run.assign(tape.begin(), tape.end());
        QString error;
        std::unique_ptr<ICalc> calc = realCalculator(registry(), &error);
        if (!calc) {
            state.SkipWithError(qPrintable(error));
            // Leaves runs at 0, so calcOnlyNs reads 0 and the ratio counters of the decode
            // benchmark stay 0.
            break;
        }
        state.ResumeTiming();
        // The file's own clock covers play alone, so calcOnlyNs matches what the decode benchmark
        // measures with its clock.
        const auto start = Clock::now();
        benchmark::DoNotOptimize(play(*calc, run));
        total += Clock::now() - start;
        ++runs;
    }
    // Mean nanoseconds per run: 360 ms over 30 runs gives 12,000,000.
    calcOnlyNs = runs > 0
                     ? static_cast<double>(
                           std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) /
                           runs
                     : 0;
    state.counters["calls"] = static_cast<double>(tape.size());
}
BENCHMARK(BM_CalculatorCallsOfTwoHourDive)->Unit(benchmark::kMillisecond);

void BM_DecodeTwoHourDive_RealCalculator(benchmark::State& state) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    // Unwrapped, so the calculator runs with no recording or clock reads.
    const TCalcFactory factory = [](QString* error) { return realCalculator(registry(), error); };
    const Fixture& f = fixture();
    Clock::duration total{};
    std::int64_t runs = 0;
    int samples = 0;
    for (auto _ : state) {
        // Only the constructor is inside this clock; p is destroyed at the end of the loop body,
        // after the reading.
        const auto start = Clock::now();
        TDecodedProfile p(f.stream, f.block, 0, 12.f, 150.f, 7.f, 100.f, 0.f, 0.f, factory);
        total += Clock::now() - start;
        ++runs;
        // Taken from the last run; every run decodes the same dive.
        samples = p.SampleCount();
        benchmark::DoNotOptimize(p.NostopDecoMin);
    }
    // Any prompt logged by the decode marks the run as failed, reported with the first prompt's
    // text.
    if (!prompts.log().empty())
        state.SkipWithError(qPrintable(prompts.log().front().text));
    const double decodeNs =
        runs > 0 ? static_cast<double>(
                       std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) /
                       runs
                 : 0;
    state.counters["samples"] = samples;
    // Decode and replay against the calculator-only benchmark above (goal: at most 1.5); run
    // both together, or the ratio reads 0.
    state.counters["calc_share_pct"] = decodeNs > 0 ? 100.0 * calcOnlyNs / decodeNs : 0;
    // With decode 18 ms and calculator 12 ms, calc_share_pct is 100 * 12 / 18 = 66.7 and the ratio
    // is 1.5.
    state.counters["decode_to_calc_ratio"] = calcOnlyNs > 0 ? decodeNs / calcOnlyNs : 0;
}
// Registered after the calculator-only benchmark, so in a run of both it runs second and finds
// calcOnlyNs set.
BENCHMARK(BM_DecodeTwoHourDive_RealCalculator)->Unit(benchmark::kMillisecond);

} // namespace
