#pragma once
// A temporary rendezvous folder per test, simulated computers in-process, and a link whose waits
// go by a test clock.

#include "TestClock.h"
#include "dcsim/DcSimulator.h"
#include "link/CommandTable.h"
#include "link/DynaIrDA.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fl-link-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ::setenv("FATHOMLOG_IRDA_DIR", dir.c_str(), 1);
        link.Timing = TLinkTiming{}.Scaled(1000);
        link.Timing.ConnectPollMs = 0;
        link.Timing.Clock = &clock;
    }
    void TearDown() override {
        sims.clear();
        ::unsetenv("FATHOMLOG_IRDA_DIR");
        std::filesystem::remove_all(dir);
    }

    dcsim::Simulator& Sim(const std::vector<std::string>& args = {}) {
        dcsim::Options o;
        bool help = false;
        std::string error;
        EXPECT_TRUE(dcsim::ParseOptions(args, o, help, error)) << error;
        o.SplitDelayMs = 20;
        sims.push_back(std::make_unique<dcsim::Simulator>(o));
        EXPECT_TRUE(sims.back()->Start(error)) << error;
        return *sims.back();
    }

    // The link monitor's open steps.
    bool Open(bool nonBlocking = false) {
        link.LinkOK = true;
        link.Startup();
        link.DiscoverDevice();
        if (link.LinkOK)
            link.Connect(nonBlocking);
        return link.LinkOK;
    }

    // Writes get no answer: the computer's log is read once it holds `count` requests (or after 10
    // s).
    static std::vector<std::string> RequestsWhenLogged(const dcsim::Simulator& sim,
                                                       std::size_t count) {
        sim.WaitUntil([count](const dcsim::Counts& c) { return c.Requests >= count; });
        return sim.Requests();
    }

    std::string dir;
    TestClock clock; // outlives the link
    TDynaIrDA link;
    std::vector<std::unique_ptr<dcsim::Simulator>> sims;
};

// Stands in for the stall watchdog: shuts the link's socket down once `stalled` holds (the device
// has sent all it will for the exchange; what it sent can still be read), so a receive that waits
// for more returns. Without a condition it only guards against a hang, after 10 s.
class Watchdog {
public:
    explicit Watchdog(
        TIrDA& link, std::function<bool()> stalled = [] { return false; })
        : thread_([this, &link, stalled = std::move(stalled)] {
              auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              std::unique_lock lock(lock_);
              while (!done_ && !stalled() && std::chrono::steady_clock::now() < until)
                  wake_.wait_for(lock, std::chrono::milliseconds(1));
              if (!done_) {
                  fired_ = true;
                  link.Shutdown();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(lock_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// The simulator has handled `count` requests in all.
inline std::function<bool()> Handled(const dcsim::Simulator& sim, std::size_t count) {
    return [&sim, count] { return sim.Counters().Handled >= count; };
}
