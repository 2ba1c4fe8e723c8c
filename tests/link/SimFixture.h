#pragma once
// A temporary rendezvous folder per test, simulated computers in-process, and a link with waits
// scaled down.

#include "dcsim/DcSimulator.h"
#include "link/CommandTable.h"
#include "link/DynaIrDA.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

    // Writes get no answer: the computer's log is read once it holds `count` requests (or after 2
    // s).
    static std::vector<std::string> RequestsWhenLogged(const dcsim::Simulator& sim,
                                                       std::size_t count) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        auto log = sim.Requests();
        while (log.size() < count && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            log = sim.Requests();
        }
        return log;
    }

    std::string dir;
    TDynaIrDA link;
    std::vector<std::unique_ptr<dcsim::Simulator>> sims;
};

// Stands in for the stall watchdog: shuts the link's socket down unless the exchange ended first.
class Watchdog {
public:
    Watchdog(TIrDA& link, int ms)
        : thread_([this, &link, ms] {
              auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
              while (!done_ && std::chrono::steady_clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (!done_) {
                  fired_ = true;
                  link.Shutdown();
              }
          }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};
