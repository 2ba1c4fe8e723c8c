// The read-all and write-changed sequences against the simulated dive computer.

#include "SimFixture.h"

#include "link/DCSettings.h"

#include <algorithm>
#include <functional>

namespace {

// Records progress calls: SetMaximum sets the total, LowerMaximum subtracts from it and Step
// counts one. The tests compare position with maximum to check that every announced step was
// taken.
struct Bar : ISettingsProgress {
    void SetMaximum(int m) override { maximum = m; }
    void LowerMaximum(int by) override { maximum -= by; }
    void Step() override { ++position; }
    int maximum = 0, position = 0;
};

// One simulator configuration and what a full read of it should report: the model code, whether
// gas integration is present, and how many progress steps a read takes.
struct Profile {
    std::vector<std::string> args;
    int model;
    bool gas;
    int readSteps;
};

// Model 17 appears twice; with gas integration its read takes four steps more than without (90
// against 86).
const Profile Profiles[] = {
    {{"--model", "16"}, 16, false, 15},         {{"--model", "17"}, 17, false, 86},
    {{"--model", "17", "--gas"}, 17, true, 90}, {{"--model", "18"}, 18, false, 33},
    {{"--model", "19"}, 19, false, 32},         {{"--model", "20"}, 20, true, 18},
    {{"--model", "24"}, 24, true, 28},          {{"--model", "28"}, 28, true, 21},
};

// Only model 17 has two profiles, so only its trace names tell gas apart.
std::string Name(const Profile& p) {
    return "model " + std::to_string(p.model) + (p.model == 17 && p.gas ? " with gas" : "");
}

// Every exchange runs over the fixture's link with the one shared bar, so reads and writes step
// the same Bar; tests reset it with Bar{} before counting.
class DCSettingsSequence : public SimFixture {
protected:
    bool Read(TDCSettings& s, bool showProgress) {
        TSettingsExchange x{link, nullptr, &bar};
        return s.ReadAll(x, showProgress);
    }
    bool Write(TDCSettings& s, const TDCSettings& reference) {
        TSettingsExchange x{link, nullptr, &bar};
        return s.WriteChanged(x, reference);
    }
    // Write, take the written values as the reference, read back and verify.
    bool WriteAndVerify(TDCSettings& work, TDCSettings& asRead) {
        // The bar is reset so that the write and the read-back after it are counted alone.
        bar = Bar{};
        EXPECT_TRUE(Write(work, asRead));
        // The snapshot is taken after the write and before the read, so asRead holds what was sent
        // while Read replaces work with what the computer holds; VerifyWritten then compares the
        // two.
        work.SnapshotInto(asRead);
        EXPECT_TRUE(Read(work, false));
        return TDCSettings::VerifyWritten(work, asRead, false);
    }
    // The requests after the first `from`: a read answered after them shows that every one
    // arrived (writes get no answer).
    std::vector<std::string> WrittenRequests(const dcsim::Simulator& sim, std::size_t from) {
        // A read is answered, so once it returns every earlier request has reached the simulator;
        // its own entry is the last in the log and is dropped.
        EXPECT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
        auto log = sim.Requests();
        EXPECT_EQ(log.back(), "10");
        return std::vector<std::string>(log.begin() + std::ptrdiff_t(from), log.end() - 1);
    }
    Bar bar;
};

// For each profile, a read with progress must report the model and gas integration and step the
// bar exactly to its maximum.
TEST_F(DCSettingsSequence, ReadAllStepsTheBarToItsMaximum) {
    for (const Profile& p : Profiles) {
        SCOPED_TRACE(Name(p));
        Sim(p.args);
        ASSERT_TRUE(Open());
        bar = Bar{};
        TDCSettings s;
        EXPECT_TRUE(Read(s, true));
        EXPECT_EQ(s.ModelCode, p.model);
        EXPECT_EQ(s.HasGasIntegration(), p.gas);
        EXPECT_EQ(bar.position, p.readSteps);
        EXPECT_EQ(bar.maximum, p.readSteps);
        if (p.model == 17) {
            EXPECT_EQ(s.LanguageCount(), 3);
            EXPECT_NE(TDCSettings::TextOf(s.OwnerText), "");
            EXPECT_EQ(s.Caps2, s.CapsB1 | s.CapsB2);
        } else {
            EXPECT_EQ(s.SwitchesB, 0xFFFFFu);
        }
        // The link is closed and the simulator dropped so that the next profile starts fresh.
        link.CloseClient();
        sims.clear();
    }
}

// With software 50 this model's read takes 85 steps, one fewer than the 86 of the plain profile,
// and the maximum matches that count, so the bar still ends full.
TEST_F(DCSettingsSequence, ModelSeventeenWithoutVariantStillFillsTheBar) {
    Sim({"--model", "17", "--software", "50"});
    ASSERT_TRUE(Open());
    TDCSettings s;
    EXPECT_TRUE(Read(s, true));
    EXPECT_EQ(bar.position, 85);
    EXPECT_EQ(bar.maximum, 85);
}

TEST_F(DCSettingsSequence, WrittenValuesReadBackAndVerify) {
    for (const Profile& p : Profiles) {
        SCOPED_TRACE(Name(p));
        Sim(p.args);
        ASSERT_TRUE(Open());
        TDCSettings work, asRead;
        ASSERT_TRUE(Read(work, true));
        work.SnapshotInto(asRead);

        // The casts wrap on overflow: a backlight of 255 becomes 0, which is still a change to
        // write.
        work.Backlight = std::uint8_t(work.Backlight + 1);
        work.DepthLimit = std::uint16_t(work.DepthLimit + 100);
        if (p.model == 17)
            work.OwnerText = TDCSettings::TextField("Somebody\r\nElse");
        EXPECT_TRUE(WriteAndVerify(work, asRead));
        // Writing and the read-back share the bar; it ends at its maximum (the model-17 write
        // with gas integration counts one step more than it makes).
        EXPECT_EQ(bar.position, bar.maximum - (p.model == 17 && p.gas ? 1 : 0));
        EXPECT_EQ(work.Backlight, asRead.Backlight);

        // For these models both gauge states are written and read back; gauge on must leave the
        // depth limit off, and gauge off must turn it on.
        if (work.IsKestoModel()) {
            for (bool gauge : {true, false}) {
                SCOPED_TRACE(gauge ? "gauge on" : "gauge off");
                work.SetGaugeMode(gauge);
                EXPECT_TRUE(WriteAndVerify(work, asRead));
                EXPECT_EQ(work.IsGaugeMode(), gauge);
                EXPECT_EQ(work.IsDepthLimitOn(), !gauge);
            }
        }
        link.CloseClient();
        sims.clear();
    }
}

TEST_F(DCSettingsSequence, IgnoredWritesFailVerification) {
    for (const Profile& p : Profiles) {
        SCOPED_TRACE(Name(p));
        std::vector<std::string> args = p.args;
        args.push_back("--ignore-writes");
        // With this option the simulator does not take the writes, so each read-back must fail
        // verification.
        Sim(args);
        ASSERT_TRUE(Open());
        TDCSettings work, asRead;
        ASSERT_TRUE(Read(work, true));
        work.SnapshotInto(asRead);
        work.Backlight = std::uint8_t(work.Backlight + 1);
        const std::uint8_t wanted = work.Backlight;
        EXPECT_FALSE(WriteAndVerify(work, asRead));
        EXPECT_EQ(work.Backlight, wanted); // the values the user set stay in Work
        // The reference is what the computer holds: a retry sends the value again.
        EXPECT_EQ(asRead.Backlight, std::uint8_t(wanted - 1));
        EXPECT_FALSE(work.SameValues(asRead, false));
        link.CloseClient();
        sims.clear();
    }
}

// After a failed check the computer's values are the reference of the retry. Values the computer
// changes by itself (its clock runs, dives raise its records, the battery drains) were read
// earlier than that read-back: the window then shows the computer's, and they are no edit. The
// retry sends what the first write sent: the user's edits alone.
TEST_F(DCSettingsSequence, RetryAfterFailedCheckSendsOnlyTheEdits) {
    struct Case {
        const char* name;
        std::function<void(TDCSettings&)> change;
        bool userEdit; // else the value as read some time before the write
        std::function<std::int64_t(const TDCSettings&)> value;
    };
    // The first six cases change a value before the snapshot, so that value is part of the
    // reference and stands for one read some time earlier. The last case changes the clock after
    // the snapshot, which makes it a user edit.
    const Case cases[] = {
        {"clock", [](TDCSettings& s) { s.DeviceClock -= 90; }, false,
         [](const TDCSettings& s) { return std::int64_t(s.DeviceClock); }},
        {"deepest dive", [](TDCSettings& s) { s.MaxDepthEver -= 100; }, false,
         [](const TDCSettings& s) { return std::int64_t(s.MaxDepthEver); }},
        {"longest dive", [](TDCSettings& s) { s.MaxDiveTimeEver -= 30; }, false,
         [](const TDCSettings& s) { return std::int64_t(s.MaxDiveTimeEver); }},
        {"dive count", [](TDCSettings& s) { s.DiveCount -= 30; }, false,
         [](const TDCSettings& s) { return std::int64_t(s.DiveCount); }},
        {"total dive time", [](TDCSettings& s) { s.TotalDiveTime -= 60; }, false,
         [](const TDCSettings& s) { return std::int64_t(s.TotalDiveTime); }},
        {"battery", [](TDCSettings& s) { s.BatteryState += 30; }, false,
         [](const TDCSettings& s) { return std::int64_t(s.BatteryState); }},
        {"clock set by the user", [](TDCSettings& s) { s.DeviceClock -= 7200; }, true,
         [](const TDCSettings& s) { return std::int64_t(s.DeviceClock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& sim = Sim({"--model", "17", "--ignore-writes"});
        ASSERT_TRUE(Open());
        TDCSettings work, asRead;
        ASSERT_TRUE(Read(work, true));
        if (!c.userEdit)
            c.change(work);
        work.SnapshotInto(asRead);
        if (c.userEdit)
            c.change(work);
        const std::int64_t edited = c.value(work);
        // The backlight edit gives every case a value to write, so the first write's requests are
        // never empty.
        work.Backlight = std::uint8_t(work.Backlight + 1);
        // Only the user-edited clock makes this true, and it is passed to VerifyWritten.
        const bool clockChanged = work.DeviceClock != asRead.DeviceClock;

        std::size_t before = sim.Requests().size();
        ASSERT_TRUE(Write(work, asRead));
        const auto first = WrittenRequests(sim, before);
        ASSERT_FALSE(first.empty());
        work.SnapshotInto(asRead);
        ASSERT_TRUE(Read(work, false));
        EXPECT_FALSE(TDCSettings::VerifyWritten(work, asRead, clockChanged));

        // A second read gives the computer's current values to compare with what the failed check
        // left in work.
        TDCSettings computer;
        ASSERT_TRUE(Read(computer, false));
        if (c.userEdit)
            EXPECT_EQ(c.value(work), edited) << "the edit the computer did not take";
        else // the clock runs on between the two reads
            EXPECT_NEAR(double(c.value(work)), double(c.value(computer)), 19.0);

        before = sim.Requests().size();
        ASSERT_TRUE(Write(work, asRead));
        // The retry must send exactly the requests of the first write.
        EXPECT_EQ(WrittenRequests(sim, before), first);
        link.CloseClient();
        sims.clear();
    }
}

TEST_F(DCSettingsSequence, OnlyTheOwnerTextWritesTwentyBlocks) {
    auto& sim = Sim({"--model", "17"});
    ASSERT_TRUE(Open());
    TDCSettings work, asRead;
    ASSERT_TRUE(Read(work, true));
    work.SnapshotInto(asRead);
    const std::size_t before = sim.Requests().size();

    // A 32-byte line reads back cut to 31 bytes, as each line block carries 31.
    const std::string line32(32, 'x');
    work.OwnerText = TDCSettings::TextField("First line\r\n" + line32 + "\r\nLast");
    bar = Bar{};
    ASSERT_TRUE(Write(work, asRead));
    auto log = WrittenRequests(sim, before);
    ASSERT_EQ(log.size(), 20u);
    for (std::size_t b = 0; b < 20; ++b) {
        char head[16];
        // The block index is formatted as two uppercase hex digits, so block 10 gives "0A".
        std::snprintf(head, sizeof head, "FF D6 %02zX", b);
        EXPECT_EQ(log[b].rfind(head, 0), 0u) << log[b];
    }
    // Writing the owner text alone is expected to announce 130 steps.
    EXPECT_EQ(bar.maximum, 150 - 20);

    ASSERT_TRUE(Read(work, false));
    EXPECT_EQ(TDCSettings::TextOf(work.OwnerText),
              "First line\r\n" + line32.substr(0, 31) + "\r\nLast");
}

TEST_F(DCSettingsSequence, GaugeModeWritesNoGasValues) {
    auto& sim = Sim({"--model", "16"});
    ASSERT_TRUE(Open());
    TDCSettings work, asRead;
    ASSERT_TRUE(Read(work, true));
    // Gauge mode is set before the snapshot, so it is not one of the edits to send.
    work.SetGaugeMode(true);
    work.SnapshotInto(asRead);
    work.PPO2Max = std::uint16_t(work.PPO2Max + 100);
    work.MixResetInterval = std::uint8_t(work.MixResetInterval + 1);
    work.Backlight = std::uint8_t(work.Backlight + 1);
    const std::size_t before = sim.Requests().size();
    bar = Bar{};
    ASSERT_TRUE(Write(work, asRead));
    auto log = WrittenRequests(sim, before);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("58 ", 0), 0u) << log[0]; // the backlight alone
    // PPO2Max and MixResetInterval are edited but not sent in gauge mode; every value still steps
    // the bar.
    EXPECT_EQ(bar.position, 6);                      // every value still steps
}

// Each case answers one request short or split. The read must fail, mark the link as not OK, and
// ask nothing after that request, which appears only once in the log because it is not retried.
TEST_F(DCSettingsSequence, ShortOrSplitAnswerStopsTheRead) {
    struct Case {
        std::vector<std::string> args;
        std::string request; // the request answered wrongly
    };
    const Case cases[] = {
        {{"--model", "16", "--short-answer=14"}, "14"},
        {{"--model", "17", "--split-answer=FF3A"}, "FF 3A"},
        {{"--model", "17", "--short-answer=FFC7"}, "FF C7 00 00 00 00"},
        {{"--model", "24", "--split-answer=49"}, "49"},
        // The language list arrives whole but ends inside its last entry.
        {{"--model", "17", "--short-answer=FFFA"}, "FF FA FF 03 FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto& sim = Sim(c.args);
        ASSERT_TRUE(Open());
        TDCSettings s;
        EXPECT_FALSE(Read(s, true));
        EXPECT_FALSE(link.LinkOK) << link.StatusText();
        auto log = sim.Requests();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.request); // nothing asked after it
        EXPECT_EQ(std::count(log.begin(), log.end(), c.request), 1);
        link.CloseClient();
        sims.clear();
    }
}

} // namespace
