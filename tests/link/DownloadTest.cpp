// The dive download over the monitor's link against the simulated dive computer.

#include "MonitorFixture.h"

#include "link/Download.h"

#include <algorithm>
#include <iostream>

namespace {

class Download : public MonitorFixture {
protected:
    void Begin(std::uint32_t firstWord = 0) {
        if (!monitor)
            Make();
        if (!download) {
            download = std::make_unique<TDownload>(*monitor);
            auto* d = download.get();
            QObject::connect(monitor.get(), &TLinkMonitor::clientStart, d, &TDownload::Start);
            QObject::connect(monitor.get(), &TLinkMonitor::clientStopRequested, d,
                             &TDownload::Stop);
            QObject::connect(d, &TDownload::requestWordNeeded, [this](const TDownloadIdent& ident) {
                asked.push_back(ident);
                download->FirstRequestWord = word;
                download->Held = held;
            });
            QObject::connect(d, &TDownload::divesReady, [this](const TDownloadedDives& dives) {
                // The link's close has begun before the dives are handed over.
                closeBegunFirst.push_back(monitor->LinkState() == TLinkState::Close);
                stored.push_back(dives);
            });
            QObject::connect(d, &TDownload::message,
                             [this](const QString& t) { seen.messages << t; });
            QObject::connect(d, &TDownload::notice, [this](const QString&) { ++notices; });
            QObject::connect(d, &TDownload::ended, [this] { ++ended; });
            download->NewDiveCount = count;
        }
        word = firstWord;
        int before = ended;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] { return ended > before && !monitor->ThreadRunning(); }));
        EXPECT_FALSE(monitor->ClientBusy());
    }

    // A fresh folder, simulator, monitor and download for the next run of a loop.
    void Reset() {
        TearDown();
        SetUp();
        download.reset();
        monitor.reset();
        asked.clear();
        stored.clear();
        closeBegunFirst.clear();
        seen = {};
        ended = 0;
    }

    std::unique_ptr<TDownload> download;
    std::uint32_t word = 0;
    THeldDives held; // what the logbook holds of the computer up to the word
    std::function<std::uint64_t(const TDownloadedDives&)> count; // the owner's, when set
    std::vector<TDownloadIdent> asked; // the identities the request word was asked for
    std::vector<TDownloadedDives> stored;
    std::vector<bool> closeBegunFirst;
    int notices = 0;
    int ended = 0;
};

TEST_F(Download, StoresTheMemoryImageWithTheIdentity) {
    auto& sim = Sim({"--model", "16", "--dives", "3", "--serial", "4711"});
    Begin();
    ASSERT_EQ(stored.size(), 1u) << seen.messages.join("|").toStdString();
    const auto& dives = stored[0];
    EXPECT_EQ(dives.Image, QByteArray(reinterpret_cast<const char*>(sim.Memory().data()),
                                      qsizetype(sim.Memory().size())));
    EXPECT_EQ(dives.Ident.ModelCode, 16);
    EXPECT_EQ(dives.Ident.ModelVariant, 0);
    EXPECT_EQ(dives.Ident.SerialNumber, 4711u);
    EXPECT_NE(dives.Ident.DeviceClock, 0u);
    EXPECT_TRUE(dives.PCTime.isValid());
    EXPECT_EQ(closeBegunFirst, std::vector<bool>{true});
    EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
    EXPECT_EQ(seen.closed, 1);
    EXPECT_EQ(notices, 0);
}

// The size and read requests carry the last stored counter; a last size request asks for the
// memory in use.
TEST_F(Download, BothMemoryRequestsCarryTheLastTimeCounter) {
    auto& sim = Sim({"--model", "16", "--dives", "3"});
    Begin(0x01020304);
    std::vector<std::string> memory;
    for (const auto& request : sim.Requests())
        if (request.rfind("C6", 0) == 0 || request.rfind("C4", 0) == 0)
            memory.push_back(request);
    // The counter, then the fixed word.
    EXPECT_EQ(memory,
              std::vector<std::string>({"C6 04 03 02 01 46 4C 4F 47", "C4 04 03 02 01 46 4C 4F 47",
                                        "C6 00 00 00 00 46 4C 4F 47"}));
}

// The request word is asked for the connected computer, as its dives will be stored.
TEST_F(Download, TheRequestWordIsAskedForTheConnectedComputer) {
    struct Case {
        std::vector<std::string> args;
        int model, variant;
        std::uint32_t serial;
    } cases[] = {
        {{"--model", "16", "--serial", "4711"}, 16, 0, 4711},
        {{"--model", "24", "--serial", "4712"}, 24, 0, 4712},
        {{"--model", "17", "--variant", "1", "--serial", "99"}, 17, 1, 99},
        {{"--model", "17", "--variant", "1", "--software", "50", "--serial", "99"}, 17, 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--dives", "1"});
        Sim(args);
        Begin();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].ModelCode, c.model);
        EXPECT_EQ(asked[0].ModelVariant, c.variant);
        EXPECT_EQ(asked[0].SerialNumber, c.serial);
        Reset();
    }
}

// The computer's own clock as the request word: no dive lies after it.
std::uint32_t ClockOf(const dcsim::Simulator& sim) {
    const dcsim::Bytes bytes = sim.Register(dcsim::ClockKey);
    return LittleEndian(std::string(bytes.begin(), bytes.end()), 0, 4);
}

// The first `count` records of a memory image as a logbook holds them.
THeldDives HeldOf(const dcsim::Bytes& image, int blockLength, int count) {
    THeldDives held;
    const std::string bytes(image.begin(), image.end());
    std::size_t at = 4;
    for (int i = 0; i < count && at + 8 <= bytes.size(); ++i) {
        const std::uint32_t length = LittleEndian(bytes, at + 4, 4);
        ++held.Count;
        held.SampleBytes += length - std::uint32_t(blockLength);
        at += length;
    }
    return held;
}

TEST_F(Download, NothingNewStoresNothing) {
    auto& sim = Sim({"--model", "16", "--dives", "3"});
    held = HeldOf(sim.Memory(), 92, 3);
    Begin(ClockOf(sim));
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(seen.messages, QStringList{"No new dive data"});
}

// New dives only, and the computer's dives up to the word take more than the logbook's of it:
// dives made under a clock set back wait there. The download says so (after storing what came),
// and "No new dive data" only when the logbook holds as much.
TEST_F(Download, OlderDivesThatWaitAreNamed) {
    struct Case {
        const char* Name;
        int Held;     // of the five dives, the first ones the logbook holds
        int WordDive; // the word is this dive's counter
        int Stored;   // images handed over
        QStringList Messages;
    } cases[] = {
        {"nothing new, all held", 5, 5, 0, {"No new dive data"}},
        {"nothing new, two wait", 3, 5, 0, {OlderDivesWaitText()}},
        {"new dives, all before held", 3, 3, 1, {}},
        {"new dives, one before waits", 2, 3, 1, {OlderDivesWaitText()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& sim = Sim({"--model", "16", "--dives", "5"});
        const std::string image(sim.Memory().begin(), sim.Memory().end());
        std::size_t at = 4;
        for (int i = 1; i < c.WordDive; ++i)
            at += LittleEndian(image, at + 4, 4);
        held = HeldOf(sim.Memory(), 92, c.Held);
        Begin(LittleEndian(image, at + 8, 4));
        EXPECT_EQ(int(stored.size()), c.Stored);
        EXPECT_EQ(seen.messages, c.Messages);
        Reset();
    }
    // Every dive asked for: nothing can wait before the word.
    auto& sim = Sim({"--model", "16", "--dives", "5"});
    Begin(0);
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_TRUE(seen.messages.isEmpty());
    const std::vector<std::string> requests = sim.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return r.rfind("C6", 0) == 0; }),
              1);
}

// Where the owner counts what a store would append, bytes alone do not decide: only when they say
// that dives may wait is the whole memory read after the size request, and dives wait only when a
// store of it would append some (a record held twice or a shallow one does not wait).
TEST_F(Download, OlderDivesWaitOnlyWhenAStoreOfTheWholeMemoryWouldAppendThem) {
    struct Case {
        const char* Name;
        int Held;
        std::uint64_t Appended; // by a store of the whole memory
        QStringList Messages;
        bool WholeRead;
    } cases[] = {
        {"all held", 5, 0, {"No new dive data"}, false},
        {"bytes differ, nothing to append", 3, 0, {"No new dive data"}, true},
        {"bytes differ, two to append", 3, 2, {OlderDivesWaitText()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& sim = Sim({"--model", "16", "--dives", "5"});
        const QByteArray memory(reinterpret_cast<const char*>(sim.Memory().data()),
                                qsizetype(sim.Memory().size()));
        std::vector<QByteArray> counted;
        count = [&](const TDownloadedDives& dives) {
            counted.push_back(dives.Image);
            return c.Appended;
        };
        held = HeldOf(sim.Memory(), 92, c.Held);
        Begin(ClockOf(sim));
        EXPECT_TRUE(stored.empty());
        EXPECT_EQ(seen.messages, c.Messages);
        EXPECT_EQ(counted,
                  c.WholeRead ? std::vector<QByteArray>{memory} : std::vector<QByteArray>{});
        const std::vector<std::string> requests = sim.Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "C4 00 00 00 00 46 4C 4F 47"),
                  c.WholeRead ? 1 : 0);
        Reset();
    }
    count = nullptr;
}

// The rule: the computer's bytes up to the word against the logbook's dives of it.
TEST(OlderDivesWait, ComparesTheBytesUpToTheWord) {
    const THeldDives two{2, 300}; // 2 x 100 + 300 = 500 bytes of records
    EXPECT_FALSE(OlderDivesWait(4 + 500, 0, two, 100));
    EXPECT_TRUE(OlderDivesWait(4 + 501, 0, two, 100));
    EXPECT_FALSE(OlderDivesWait(4 + 500 + 80, 4 + 80, two, 100)); // the new dive is no older one
    EXPECT_TRUE(OlderDivesWait(4 + 600 + 80, 4 + 80, two, 100));
    EXPECT_FALSE(OlderDivesWait(0, 0, {}, 100));        // an empty memory
    EXPECT_FALSE(OlderDivesWait(4 + 400, 0, two, 100)); // the computer dropped old dives
    EXPECT_FALSE(OlderDivesWait(4 + 900, 0, two, 0));   // no known block: no claim
}

// After a battery change the computer's clock runs behind the newest stored dive: every dive is
// asked for, and the store drops those it holds.
TEST_F(Download, AClockBehindTheNewestStoredDiveAsksForAllDives) {
    auto& sim = Sim({"--model", "16", "--dives", "3", "--clock", "2001-01-01 00:00"});
    Begin(ClockOf(sim) + 172800);
    ASSERT_EQ(stored.size(), 1u) << seen.messages.join("|").toStdString();
    EXPECT_EQ(stored[0].Image, QByteArray(reinterpret_cast<const char*>(sim.Memory().data()),
                                          qsizetype(sim.Memory().size())));
    for (const auto& request : sim.Requests())
        if (request.rfind("C6", 0) == 0 || request.rfind("C4", 0) == 0)
            EXPECT_EQ(request.substr(2), " 00 00 00 00 46 4C 4F 47") << request;
}

TEST_F(Download, AFailedReadStoresNothing) {
    for (auto fault : {"--close-mid-image=100", "--short-answer=14"}) {
        SCOPED_TRACE(fault);
        Sim({"--model", "16", "--dives", "3", fault});
        Begin();
        EXPECT_TRUE(stored.empty());
        EXPECT_EQ(seen.messages, QStringList{"Error in infrared communication -- retry"});
        TearDown();
        SetUp();
        monitor.reset();
        download.reset();
        seen = {};
        ended = 0;
    }
}

// A packet nobody asked for that lands while the download runs: the download ends with the right
// dives or with the message, never with wrong ones.
TEST_F(Download, UnaskedPacketsNeverBecomeData) {
    const QStringList commError{"Error in infrared communication -- retry"};
    int failed = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        auto& sim = Sim({"--model", "24", "--dives", "3", "--serial", "4711", "--unasked"});
        Begin();
        if (stored.empty()) {
            EXPECT_EQ(seen.messages, commError);
            ++failed;
        } else {
            ASSERT_EQ(stored.size(), 1u);
            const auto& dives = stored[0];
            EXPECT_EQ(dives.Image, QByteArray(reinterpret_cast<const char*>(sim.Memory().data()),
                                              qsizetype(sim.Memory().size())));
            EXPECT_EQ(dives.Ident.ModelCode, 24);
            EXPECT_EQ(dives.Ident.SerialNumber, 4711u);
            const dcsim::Bytes clockBytes = sim.Register(dcsim::ClockKey);
            const std::uint32_t clock =
                LittleEndian(std::string(clockBytes.begin(), clockBytes.end()), 0, 4);
            EXPECT_LE(dives.Ident.DeviceClock, clock);
            EXPECT_GE(dives.Ident.DeviceClock + 120, clock); // within a minute
            EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
        }
        Reset();
    }
    std::cout << failed << " of 20 downloads ended in the message\n";
}

// The same packet, after the serial number's answer, held back until the model code's request was
// sent: the download ends in the message.
TEST_F(Download, AnUnaskedPacketAheadOfAnAnswerEndsTheDownload) {
    Sim({"--model", "24", "--dives", "3", "--unasked-late=14"});
    Begin();
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(seen.messages, QStringList{"Error in infrared communication -- retry"});
}

TEST_F(Download, TheVariantIsReadOnlyForItsSoftwareVersions) {
    struct Case {
        const char* software;
        int variant;
    } cases[] = {{"50", 0}, {"19", 0}, {"55", 2}, {"30", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.software);
        Sim({"--model", "17", "--variant", "2", "--software", c.software, "--dives", "2"});
        Begin();
        ASSERT_EQ(stored.size(), 1u) << seen.messages.join("|").toStdString();
        EXPECT_EQ(stored[0].Ident.ModelVariant, c.variant);
        EXPECT_EQ(stored[0].Version, std::stoi(c.software));
        TearDown();
        SetUp();
        monitor.reset();
        download.reset();
        stored.clear();
        closeBegunFirst.clear();
        seen = {};
        ended = 0;
    }
}

TEST_F(Download, TheRecallNoticeShowsOncePerSerial) {
    auto& sim = Sim({"--model", "16", "--software", "20", "--dives", "1"});
    Begin();
    Begin(ClockOf(sim));
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(notices, 1);
    download->LastRecallNoticeNumber = -1; // another computer was warned in between
    Begin();
    EXPECT_EQ(notices, 2);
}

TEST_F(Download, AStallEndsInTheWatchdogMessageAndStoresNothing) {
    Sim({"--model", "16", "--dives", "50", "--stall"});
    Make(Stalling());
    Begin();
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(seen.messages, QStringList{"No progress in data transfer -- retry"});
    EXPECT_EQ(seen.windowCloses, std::vector<TClientMode>{TClientMode::Transfer});
    EXPECT_EQ(seen.closed, 1);
}

} // namespace
