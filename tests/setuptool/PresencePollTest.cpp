// The setup tool's presence poll against the simulated Zenthra: what each round reports, the
// pause handshake before an action, and its end.

#include "TransferFixture.h"

#include "platform/thread/WorkerThread.h"
#include "setuptool/transfer/CheckDevListThread.h"

#include <condition_variable>
#include <mutex>

namespace {

// Time that passes only by the poll's own waits, each ending at once.
class StepClock : public TLinkClock {
public:
    // Time moves forward only by the wait asked for, and the wait returns at once. It returns
    // false once a cancel has been requested, so a poll waiting here stops when Terminate is
    // called instead of waiting out its full time.
    bool Sleep(int ms) override {
        std::lock_guard guard(lock_);
        // A negative wait is clamped to zero, so the clock never runs backward.
        now_ += std::chrono::milliseconds(std::max(ms, 0));
        return !platform::thread::WorkerThread::cancelRequested();
    }
    // Reads under the same lock that Sleep writes under, because a sleeping poll and a Record call
    // can reach the clock at the same time.
    TimePoint Now() const override {
        std::lock_guard guard(lock_);
        return now_;
    }

private:
    // Mutable so that the const Now can still lock it.
    mutable std::mutex lock_;
    TimePoint now_{};
};

// Keeps every reported round, together with the transport clock's time at the report, under one
// mutex. The condition variable lets the test thread block until the poll thread has reported
// enough.
class PresencePoll : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        transport.Timing = TLinkTiming{}.Scaled(1000);
        roundGapMs = timing.PresenceRoundMs;
    }

    // Both vectors grow in the same locked step, so rounds[i] and times[i] always describe the
    // same report. notify_all wakes any WaitRounds or WaitFor that is blocked on `changed`.
    void Record(const TPresence& p) {
        std::lock_guard guard(lock);
        rounds.push_back(p);
        times.push_back(transport.Timing.Clock->Now());
        changed.notify_all();
    }
    // Waits (bounded) until `n` rounds were reported.
    bool WaitRounds(std::size_t n) {
        std::unique_lock guard(lock);
        // The 10-second bound makes a stalled poll fail the assertion instead of hanging the test.
        // The predicate is checked again after every notify.
        return changed.wait_for(guard, std::chrono::seconds(10),
                                [&] { return rounds.size() >= n; });
    }
    // Waits (bounded) until a round after the first `after` ones reports `detected`.
    bool WaitFor(bool detected, std::size_t after = 0) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] {
            // Rounds before `after` are skipped, so an old round cannot satisfy the wait. For
            // example, with after = 3, a device seen in rounds 0 to 2 does not count while the
            // test waits for it to be gone.
            for (std::size_t i = after; i < rounds.size(); ++i)
                if (rounds[i].Detected == detected)
                    return true;
            return false;
        });
    }
    std::size_t Rounds() {
        std::lock_guard guard(lock);
        return rounds.size();
    }

    TIrDA transport;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<TPresence> rounds;
    // Filled in parallel with `rounds`; the spacing test subtracts neighbouring entries.
    std::vector<TLinkClock::TimePoint> times; // by the transport's clock
    int roundGapMs = 0;
};

TEST_F(PresencePoll, ReportsTheDeviceInRangeAndItsLeaving) {
    Sim();
    TCheckDevListThread poll(transport, roundGapMs, [this](const TPresence& p) { Record(p); });
    poll.Start();

    ASSERT_TRUE(WaitFor(true));
    const std::uint32_t id = sim->DeviceId();
    {
        std::lock_guard guard(lock);
        // The expected address is the simulator's 32-bit id split low byte first. An id of
        // 0x000000A1 gives {0xA1, 0, 0, 0}.
        EXPECT_EQ(rounds.front().Address,
                  (std::array<std::uint8_t, 4>{std::uint8_t(id), std::uint8_t(id >> 8),
                                               std::uint8_t(id >> 16), std::uint8_t(id >> 24)}));
    }
    // Taken before Stop, so the wait that follows needs a round reported after the device left. An
    // earlier "not detected" round would not count.
    const std::size_t before = Rounds();
    sim->Stop();
    EXPECT_TRUE(WaitFor(false, before));

    poll.Terminate();
    // A bounded wait of 10000 ms for the thread to end after Terminate.
    EXPECT_TRUE(poll.WaitFinished(10000));
}

TEST_F(PresencePoll, ARoundListsEveryDeviceInRangeInTheOrderFound) {
    Sim({"--id", "0xA1"});
    const auto second = NewSim({"--id", "0xB2"});
    TCheckDevListThread poll(transport, roundGapMs, [this](const TPresence& p) { Record(p); });
    poll.Start();
    ASSERT_TRUE(WaitFor(true));
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(rounds.front().Listed,
                  (std::vector<TDeviceAddress>{{0xA1, 0, 0, 0}, {0xB2, 0, 0, 0}}));
        EXPECT_EQ(rounds.front().Address, (TDeviceAddress{0xA1, 0, 0, 0}));
    }
    poll.Terminate();
    EXPECT_TRUE(poll.WaitFinished(10000));
}

// The device a window holds stays its own while it is listed; when it is gone and another
// answers, the window switches to that one.
TEST(PresenceChoice, KeepsTheHeldDeviceWhileListedAndSwitchesWhenItIsGone) {
    const TDeviceAddress a{0xA1, 0, 0, 0}, b{0xB2, 0, 0, 0};
    // Builds a round the way the poll reports one: Detected only when something is listed, and
    // Address the first listed device.
    const auto round = [](std::vector<TDeviceAddress> listed) {
        TPresence p;
        p.Detected = !listed.empty();
        if (p.Detected)
            p.Address = listed.front();
        p.Listed = std::move(listed);
        return p;
    };
    // Each case pairs a round and the device the window holds with the choice expected: Lit,
    // Switched and the address.
    const struct {
        const char* what;
        TPresence round;
        std::optional<TDeviceAddress> held;
        TPresenceChoice expected;
    } cases[] = {
        {"nothing in range", round({}), a, {false, false, {}}},
        {"nothing held: the first", round({b, a}), std::nullopt, {true, false, b}},
        {"held and first", round({a, b}), a, {true, false, a}},
        {"held, not first", round({b, a}), a, {true, false, a}},
        {"held one gone", round({b}), a, {true, true, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPresenceChoice got = ChoosePresence(c.round, c.held);
        EXPECT_EQ(got.Lit, c.expected.Lit);
        EXPECT_EQ(got.Switched, c.expected.Switched);
        // An unlit choice expects an empty address, so the address is only compared when the
        // choice is lit.
        if (c.expected.Lit) {
            EXPECT_EQ(got.Address, c.expected.Address);
        }
    }
}

TEST_F(PresencePoll, PausedPollReportsNothingUntilContinued) {
    Sim();
    TCheckDevListThread poll(transport, roundGapMs, [this](const TPresence& p) { Record(p); });
    poll.Start();
    ASSERT_TRUE(WaitFor(true));

    poll.Pause();
    // WaitPaused must return true before the count is taken; otherwise a round still in progress
    // could be reported after the snapshot.
    ASSERT_TRUE(poll.WaitPaused());
    const std::size_t paused = Rounds();
    // An action runs meanwhile on its own connection; the poll stays where it is.
    host.Action = saReadPicDir;
    // The action runs on its own connection while the poll is paused. The unchanged count below
    // shows that the poll reported nothing meanwhile.
    EXPECT_EQ(Run(false), TAttemptEnd::Done);
    EXPECT_TRUE(poll.Paused());
    EXPECT_EQ(Rounds(), paused);

    poll.Continue();
    // Needs a round reported after the resume, not one from before the pause.
    EXPECT_TRUE(WaitFor(true, paused));
    EXPECT_FALSE(poll.Paused());
}

TEST_F(PresencePoll, TerminateEndsAPausedPollAndOneWithoutDevice) {
    // The second pass has no device, because `sim` is reset at the end of the first pass.
    for (bool withDevice : {true, false}) {
        SCOPED_TRACE(withDevice);
        if (withDevice)
            Sim();
        TCheckDevListThread poll(transport, roundGapMs, [this](const TPresence& p) { Record(p); });
        poll.Start();
        // `rounds` is not cleared between passes, so the wait starts after the rounds already kept
        // and expects a fresh round with this pass's detection.
        ASSERT_TRUE(WaitFor(withDevice, Rounds()));
        if (withDevice) {
            poll.Pause();
            ASSERT_TRUE(poll.WaitPaused());
        }
        poll.Terminate();
        EXPECT_TRUE(poll.WaitFinished(10000));
        // After Terminate, a poll that was paused no longer reports itself as paused.
        EXPECT_FALSE(poll.Paused());
        sim.reset();
    }
}

TEST_F(PresencePoll, RoundsWithADeviceAreSpacedAndWithoutOneTriedTwiceASecondApart) {
    // Time here advances only by the poll's own sleeps. That makes the gaps between reports exact:
    // any extra or missing wait between rounds would change them.
    StepClock clock;
    // Unscaled defaults for both the round gap and the link timing, so the spacings checked are
    // the real ones.
    roundGapMs = TSetupTiming{}.PresenceRoundMs;
    transport.Timing = TLinkTiming{};
    transport.Timing.Clock = &clock;
    for (bool withDevice : {true, false}) {
        SCOPED_TRACE(withDevice);
        if (withDevice)
            Sim();
        {
            std::lock_guard guard(lock);
            // Cleared so the second pass does not measure its first gap against the last report of
            // the first pass.
            rounds.clear();
            times.clear();
        }
        TCheckDevListThread poll(transport, roundGapMs, [this](const TPresence& p) { Record(p); });
        poll.Start();
        // Six rounds give five gaps to check.
        ASSERT_TRUE(WaitRounds(6));
        poll.Terminate();
        ASSERT_TRUE(poll.WaitFinished(10000));

        std::lock_guard guard(lock);
        const auto spacing =
            std::chrono::milliseconds(withDevice ? roundGapMs : transport.Timing.CheckRetryMs);
        for (std::size_t i = 1; i < rounds.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rounds[i].Detected, withDevice);
            // Exact equality holds only because StepClock advances by nothing but the poll's
            // sleeps.
            EXPECT_EQ(times[i] - times[i - 1], spacing);
        }
        sim.reset();
    }
}

} // namespace
