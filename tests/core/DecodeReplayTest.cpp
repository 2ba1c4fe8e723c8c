// The replay through the dive calculator, against a scripted calculator.

#include "core/base/AppContext.h"
#include "core/base/ProgramOptions.h"
#include "core/decode/Pdis.h"
#include "platform/dialogs/Prompts.h"
#include "support/ProfileFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace fixtures;

namespace {

class DecodeReplayTest : public ::testing::Test {
protected:
    // Declared ahead of context, so it is constructed before context takes it at construction and
    // is destroyed after context.
    platform::ScriptedPrompts prompts;
    // Each test gets a fresh context; the microbubble test changes one of its options and sees the
    // decoded result change, so decoding reads this context's options.
    TAppContext context{prompts};
};

// A three-sample stream of the family's own encoding.
QByteArray threeSamples(int family) {
    // Each branch gives the three samples that CallOrderPerFamily and the failing-step test assert
    // on with SampleCount() == 3, so the branches differ only in encoding. Families 0 to 2 and 17
    // take the byte-coded stream used elsewhere for family 0.
    if (family <= 2 || family == 17)
        return bytes({0xF1, 0x02, 0x00, 0x10, 0x10});
    // These three families build their stream from a word record followed by two long records, not
    // one-byte records.
    if (family == 20 || family == 24 || family == 28)
        return wordRec(8, 512) + longRec(4, 16) + longRec(4, 16);
    // Every other family ends up here, including 16, 18 and 19 from the call-order table.
    return wordRec(6, 512) + rec(0, 16) + rec(0, 16);
}

// Lays v end to end `times` times; a count of zero or less gives an empty vector. For example,
// repeat({13, 19, 22}, 2) gives {13, 19, 22, 13, 19, 22}.
std::vector<int> repeat(std::vector<int> v, int times) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), v.begin(), v.end());
    return out;
}

// Joins the parts in the order given. The call-order table uses it to build each expected sequence
// from fixed pieces and repeated blocks.
std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// The fake calculator appends the slot of every call it gets, in order, to a vector. Two groups
// share an expectation: families 0, 1, 2 and 19 have one sequence, and 16, 17, 18 and 20 another.
// The repeated per-step block appears twice for three samples and never in the one-sample dive
// below. So it runs once per sample after the first.
TEST_F(DecodeReplayTest, CallOrderPerFamily) {
    // Every family's sequence opens with slot 2 and then slot 18.
    const std::vector<int> start = {2, 18};
    const struct {
        int family;
        std::vector<int> expected;
    } cases[] = {
        {0,
         concat({start, repeat({15}, 8), {4, 10, 17, 12, 11, 21}, repeat({13, 19, 22}, 2), {14}})},
        {1,
         concat({start, repeat({15}, 8), {4, 10, 17, 12, 11, 21}, repeat({13, 19, 22}, 2), {14}})},
        {2,
         concat({start, repeat({15}, 8), {4, 10, 17, 12, 11, 21}, repeat({13, 19, 22}, 2), {14}})},
        {19,
         concat({start, repeat({15}, 8), {4, 10, 17, 12, 11, 21}, repeat({13, 19, 22}, 2), {14}})},
        // 24 reads no alternate result (its alternate is ResultA): no alternate plans.
        {24, concat({start, repeat({15}, 8), {4, 10, 17, 12, 11, 21}, repeat({13, 19}, 2), {14}})},
        {28, concat({start, repeat({15}, 8), {4, 10, 17, 12, 11, 21}, repeat({20}, 2), {14}})},
        {16, concat({start, repeat({3}, 8), {4, 10, 8}, repeat({7}, 2), {1}})},
        {17, concat({start, repeat({3}, 8), {4, 10, 8}, repeat({7}, 2), {1}})},
        {18, concat({start, repeat({3}, 8), {4, 10, 8}, repeat({7}, 2), {1}})},
        {20, concat({start, repeat({3}, 8), {4, 10, 8}, repeat({7}, 2), {1}})},
    };
    for (const auto& c : cases) {
        // Failures then name the family of the case being run.
        SCOPED_TRACE(c.family);
        std::vector<int> calls;
        // The configure callback points the fake's call record at this local vector, so each case
        // starts from an empty record.
        auto p = decode(c.family, Block(c.family).bytes, threeSamples(c.family),
                        [&](FakeCalc& f) { f.calls = &calls; });
        // ASSERT ends the whole test here, because a wrong count would make the call comparison
        // meaningless.
        ASSERT_EQ(p->SampleCount(), 3);
        // Slots 5, 6 and 9 also answer the per-sample accessors; the replay's sequence is the rest.
        std::erase_if(calls, [](int slot) { return slot == 5 || slot == 6 || slot == 9; });
        // The comparison is exact, so a call that is added, dropped or moved in the replay fails
        // here.
        EXPECT_EQ(calls, c.expected);
        // The fake succeeds at every call, so no step diagnostics are expected.
        EXPECT_TRUE(p->Diagnostics.empty());
    }
}

// An empty stream gives a dive of one sample. Its values must come from the block and the start
// and end calls alone.
TEST_F(DecodeReplayTest, OneSampleDiveHoldsTheBlockAndStartValues) {
    for (int family : {0, 24, 28, 20}) {
        SCOPED_TRACE(family);
        Block b(family);
        // The offset of the eight tissue-load words depends on the family: 120 for 0, 68 for 20
        // and 100 for 24 and 28.
        const int loads = family == 0 ? 120 : family == 20 ? 68 : 100;
        // Fills eight 32-bit words 4 bytes apart, each with its own index in the low bits, so a
        // value read back shows which word it came from.
        for (int i = 0; i < 8; ++i)
            b.u32(loads + 4 * i, 0x10000000u + static_cast<unsigned>(i));
        std::vector<int> calls;
        auto p = decode(family, b.bytes, {}, [&](FakeCalc& f) { f.calls = &calls; });
        const TProfileSample& s = p->Samples[0];
        // Reading 0x10000005 at index 5 shows that the words reach the model state in order, with
        // no shift.
        EXPECT_EQ(s.ModelState.tissueLoad(5), 0x10000005u);
        EXPECT_EQ(s.Phase, 5);
        // Slots 7, 13 and 20 are the per-step calls from the call-order table, so a one-sample
        // dive must make none of them.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](int c) { return c == 7 || c == 13 || c == 20; }),
                  0);
        // Family 20 reports its no-stop time through ResultA and its desaturation through
        // DesatTime. The other families use ResultB and NoFlyTime.
        if (family == 20) {
            EXPECT_EQ(s.ResultA.noStopTime(), 99);
            EXPECT_EQ(p->DesatTime, 120); // from the end call
        } else {
            EXPECT_EQ(s.ResultB.noStopTime(), family == 28 ? 99 : 199);
            EXPECT_EQ(p->NoFlyTime, 1440);
        }
        EXPECT_EQ(p->NostopDecoMin, family == 24 ? 199 : 99);
    }
}

// With the oxygen fraction forced to full on every step, the flag rises at depth. The expected 0,
// 1, 1, 0, 1 shows a surface sample, two flagged samples on tank 1 and an unflagged first sample
// on tank 2 before the flag rises again.
TEST_F(DecodeReplayTest, PpO2FlagRestartsOnATankChange) {
    Block b(0);
    b.u16(44, 21).u16(46, 21).u16(66, 1400).u16(68, 1400);
    // Surface, two samples at 10 m on tank 1, then two on tank 2.
    const QByteArray stream =
        bytes({0xF1, 0x01, 0xF4, 0xF1, 0x03, 0xE8, 0x00, 0xF5, 0x00, 0x00, 0x00, 0x00});
    auto p = decode(0, b.bytes, stream, [](FakeCalc& f) {
        // onStep runs once per replay step and receives the state, the input and both result
        // records, so a test can change what the calculator reports.
        f.onStep = [](TCalcState& st, TCalcInput&, TCalcResultA*, TCalcResultB*) {
            st.setOxygenFraction(0xFFFF); // the breathed gas reads as pure oxygen
        };
    });
    // Collects the flag of every sample, the surface sample included, in sample order.
    std::vector<int> flags;
    for (const auto& s : p->Samples)
        flags.push_back(s.PpO2High);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 0, 1}));
}

TEST_F(DecodeReplayTest, TemperatureFilter) {
    // Family 20 keeps the block's start temperature from the first sample deeper than 450 mbar
    // after 60 s to the end.
    Block b20(20);
    // This word is the block's start temperature that the filter holds.
    b20.u16(46, 250);
    auto p = decode(20, b20.bytes,
                    wordRec(10, 50) + wordRec(8, 512) + wordRec(8, 1100) + rec(7, 0, {30}));
    // The records give 32 samples: the first 16 carry the filtered value 5120, and the last 16
    // carry the start temperature.
    ASSERT_EQ(p->SampleCount(), 32);
    EXPECT_EQ(p->StartTemperature, 6400);
    // Checks every sample, so a hold that starts one sample early or late is caught at index 15 or
    // 16.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(p->Samples[static_cast<std::size_t>(i)].CalcInput.filteredTemperature(),
                  i < 16 ? 5120 : 6400)
            << i;

    // Family 0: a negative start temperature stays negative; afterwards the value follows the
    // raw temperature.
    Block b0(0);
    b0.u16(104, 0xFF9B); // -101, low two bits cleared: -104
    auto q = decode(0, b0.bytes,
                    bytes({0xF3, 0x00, 0x32, 0xF1, 0x01, 0xF4, 0xF1, 0x03, 0xE8, 0xCF, 0xC4}));
    // Sample 16 still holds the start value and sample 17 already follows the raw temperature.
    // Sample 20 is higher than 17, so the value keeps tracking after the switch.
    EXPECT_EQ(q->StartTemperature, -2662);
    EXPECT_EQ(q->Samples[16].CalcInput.filteredTemperature(), -2662);
    EXPECT_EQ(q->Samples[17].CalcInput.filteredTemperature(), -2176);
    EXPECT_GT(q->Samples[20].CalcInput.filteredTemperature(),
              q->Samples[17].CalcInput.filteredTemperature());
}

// failSteps makes every step call fail. Sample 0 comes from the start values, so only samples 1
// and 2 get a CalculatorStep diagnostic, and all three samples are still produced.
TEST_F(DecodeReplayTest, FailingStepsAreReportedAndTheReplayGoesOn) {
    auto p = decode(0, Block(0).bytes, threeSamples(0), [](FakeCalc& f) { f.failSteps = true; });
    ASSERT_EQ(p->SampleCount(), 3);
    ASSERT_EQ(p->Diagnostics.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(p->Diagnostics[i].Kind, TDecodeDiagnosticKind::CalculatorStep);
        EXPECT_EQ(p->Diagnostics[i].Sample, i + 1);
    }
    // Diagnostics are gathered during decoding and reach the prompts only here, one error text per
    // diagnostic.
    ShowDecodeDiagnostics(p->Diagnostics);
    EXPECT_EQ(prompts.texts("error"),
              (QStringList{"Error in Calculate.dll", "Error in Calculate.dll"}));
    EXPECT_EQ(p->Samples[0].Phase, 5);
    // After a failed step the sample keeps phase 0 and a default-constructed model state, not the
    // previous sample's values.
    EXPECT_EQ(p->Samples[1].Phase, 0);
    EXPECT_EQ(p->Samples[1].ModelState, TCalcState{});
    // Sample 0 is untouched by the failures and keeps workload level 1.
    EXPECT_EQ(p->Samples[0].ModelState.workloadLevel(), 1);
}

// Construction throws TCalcError in two cases: when the start call fails and when the factory
// returns no calculator.
TEST_F(DecodeReplayTest, FailingStartCallOrMissingCalculatorEndsConstruction) {
    EXPECT_THROW(decode(0, Block(0).bytes, {}, [](FakeCalc& f) { f.failBegin = true; }),
                 TCalcError);
    // A factory takes a pointer for its error text and returns the calculator or nullptr; this one
    // gives nullptr and writes the text.
    const TCalcFactory none = [](QString* text) -> std::unique_ptr<ICalc> {
        *text = "not found";
        return nullptr;
    };
    // The arguments are stream, block, computer type, six floats and the factory; an empty stream
    // still reaches the factory and throws.
    EXPECT_THROW(TDecodedProfile({}, Block(0).bytes, 0, 0, 0, 0, 0, 0, 0, none), TCalcError);
}

TEST_F(DecodeReplayTest, RecordSizeMismatchIsReportedOnce) {
    struct BadSizes : FakeCalc {
        // The sizes disagree in more than one position, yet exactly one error text is expected.
        CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& s) override {
            s = {75, 16, 72, 16, 16, 75, 16, 72};
            return CalcStatus::Ok;
        }
    };
    const TCalcFactory bad = [](QString*) -> std::unique_ptr<ICalc> {
        return std::make_unique<BadSizes>();
    };
    // Construction does not throw on this mismatch; it is recorded in Diagnostics for the caller
    // to show.
    TDecodedProfile p({}, Block(0).bytes, 0, 0, 0, 0, 0, 0, 0, bad);
    ShowDecodeDiagnostics(p.Diagnostics);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"Records in Calculate.dll with different length."});
}

// The block sets the microbubble level and two gases. The stream gives five samples, and the third
// step lowers the level to 1.
TEST_F(DecodeReplayTest, MicrobubbleLevelAndGasesSeededFromTheBlock) {
    Block b(0);
    b.u8(18, 2).u16(44, 21).u16(46, 32);
    // Shared by reference with onStep, so it must be reset to 0 before the second decode or the
    // drop would never happen there.
    int step = 0;
    auto p = decode(0, b.bytes, bytes({0xF1, 0x02, 0x00, 0xC4}), [&](FakeCalc& f) {
        f.onStep = [&](TCalcState& st, TCalcInput&, TCalcResultA*, TCalcResultB*) {
            if (++step == 3)
                st.setMbLevel(1); // the level drops at sample 3
        };
    });
    ASSERT_EQ(p->SampleCount(), 5);
    EXPECT_EQ(p->Samples[0].ResultB.gasesInPlay(), 2);
    std::vector<int> reduced, shown;
    for (const auto& s : p->Samples) {
        reduced.push_back(s.LevelReduced);
        shown.push_back(s.LevelReducedShown);
    }
    // LevelReduced marks only the sample where the drop happens, sample 3, since step 1 produces
    // sample 1.
    EXPECT_EQ(reduced, (std::vector<int>{0, 0, 0, 1, 0}));
    // LevelReducedShown stays set from the drop to the end of the dive.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1}));
    // With the option on, the drop also sets the alarm flag at index 6.
    EXPECT_EQ(p->AlarmFlags[6], 1);

    // With this option off, the drop no longer sets LevelReduced, but LevelReducedShown is still
    // set.
    context.Options.AlarmMissedSafetyStop = false;
    step = 0;
    auto q = decode(0, b.bytes, bytes({0xF1, 0x02, 0x00, 0xC4}), [&](FakeCalc& f) {
        f.onStep = [&](TCalcState& st, TCalcInput&, TCalcResultA*, TCalcResultB*) {
            if (++step == 3)
                st.setMbLevel(1);
        };
    });
    // Set back to the value the first decode ran with.
    context.Options.AlarmMissedSafetyStop = true;
    EXPECT_EQ(q->Samples[3].LevelReduced, 0);
    EXPECT_EQ(q->Samples[3].LevelReducedShown, 1);
}

TEST_F(DecodeReplayTest, WorkloadLevelFromTheStreamFeedsTheNextStep) {
    // Bits 3-5 of sample 1's event bits become the workload level of sample 2's step.
    auto p = decode(0, Block(0).bytes, bytes({0xF1, 0x02, 0x00, 0xF0, 0x05, 0x00, 0x00, 0x00}));
    // The stream gives four samples: the word depth, the event-bits record and two more.
    ASSERT_EQ(p->SampleCount(), 4);
    // Sample 1's own step still runs at level 1; the new bits take effect one step later.
    EXPECT_EQ(p->Samples[1].ModelState.workloadLevel(), 1);
    EXPECT_EQ(p->Samples[2].ModelState.workloadLevel(), 5);
}

TEST_F(DecodeReplayTest, MaxOperatingPressure) {
    // A negative second argument gives 50000 whatever the first argument is.
    EXPECT_EQ(MaxOperatingPressure(1000, -1, 32), 50000);
    EXPECT_EQ(MaxOperatingPressure(1013, 1400, 32), 3451);
    // A first argument this large gives 0.
    EXPECT_EQ(MaxOperatingPressure(9000, 1400, 32), 0);
}

// The stream gives 35 samples: a surface sample, two at 20 m and 32 at 11 m, where the stop can
// complete.
TEST_F(DecodeReplayTest, PdisArmsHoldsAndCompletes) {
    // Loads that put the candidate stop at 1142 mbar (shown as 11 m, 1101 mbar with the +1).
    Block b(0);
    b.u16(44, 21);
    for (int i = 0; i < 8; ++i)
        b.u32(120 + 4 * i, 425738240u);
    // Surface, two samples at 20 m, then 32 at 11 m.
    QByteArray stream =
        bytes({0xF1, 0x01, 0xF4, 0xF1, 0x05, 0xDC, 0x00, 0xF1, 0x04, 0x1A, 0xCF, 0xCF, 0x00});
    auto p = decode(0, b.bytes, stream);
    ASSERT_EQ(p->SampleCount(), 35);
    // The depth shown is the candidate stop pressure plus one, as the comment above gives it.
    EXPECT_EQ(p->Samples[1].PdisDepth, 1101);
    // Casts to 16 bits so the checks compare against the bit pattern 0xFFF0 to 0xFFF3 whatever
    // signedness the field has.
    auto pdis = [&](int i) {
        return static_cast<std::uint16_t>(p->Samples[static_cast<std::size_t>(i)].Pdis);
    };
    EXPECT_EQ(pdis(0), 0xFFF3);
    EXPECT_EQ(pdis(1), 0xFFF2);
    EXPECT_EQ(pdis(2), 0xFFF2);
    // The count starts at 120 on the first sample at the stop depth. It reaches 4 at sample 32,
    // which is 116 lower after 29 samples, so it drops by 4 per sample.
    EXPECT_EQ(pdis(3), 120);
    EXPECT_EQ(pdis(32), 4);
    // Once the count has run out, every later sample holds 0xFFF0.
    EXPECT_EQ(pdis(33), 0xFFF0);
    EXPECT_EQ(pdis(34), 0xFFF0);

    // Gauge mode has no PDIS.
    b.u32(92, 0x1000);
    auto gauge = decode(0, b.bytes, stream);
    // With this block word set, sample 3 stays at the value sample 0 had, instead of starting the
    // count.
    EXPECT_EQ(static_cast<std::uint16_t>(gauge->Samples[3].Pdis), 0xFFF3);
}

// The factory is read from the context on the user-interface thread; a worker that decodes a
// profile calls it there without reading the context.
TEST(DefaultCalcFactory, MakesTheCalculatorOnAWorker) {
    TAppContext context;
    // The program folder comes from FL_BIN_DIR with a slash appended; the factory is taken after
    // it is set.
    context.SetProgramFolder(QString::fromLocal8Bit(qgetenv("FL_BIN_DIR")) + QLatin1Char('/'));
    const TCalcFactory factory = DefaultCalcFactory();
    std::unique_ptr<ICalc> calc;
    QString error;
    // The thread is joined before the check, so calc and error are written before they are read.
    std::thread([&] { calc = factory(&error); }).join();
    // On failure the factory's error text is printed with the assertion.
    EXPECT_NE(calc, nullptr) << error.toStdString();
}
