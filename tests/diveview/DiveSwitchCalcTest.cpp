// Switching the dive window to another dive costs the calculator one replay of that dive: every
// part of the window that shows the calculator's figures reads them from that replay.

#include "core/base/AppContext.h"
#include "demodives/SyntheticDives.h"
#include "diveview/ui/DiveForm.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"
#include "support/CountingCalc.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Wraps the real calculator in a counter and compares the calls one window refresh makes with
// those of one standalone decode of the same dive. realCalc builds the calculator from FL_BIN_DIR
// or the current folder. twoHourDive makes deep model 24 dives long enough that a single replay
// passes 1700 calls. Each round resets the counts and decodes the dive alone, keeps those counts,
// then resets again and refreshes the window.
std::unique_ptr<ICalc> realCalc(QString* error) {
    const char* bin = std::getenv("FL_BIN_DIR");
    const platform::com::ServerRegistry registry(QString::fromLocal8Bit(bin ? bin : "."));
    return registry.create<ICalc>(QStringLiteral("Calculate.Calc"), error);
}

// Two-hour dives of the Kesto Rul, the second deeper, with decompression stops.
TDiveRecord twoHourDive(int i) {
    demodives::TSyntheticDive d;
    d.ModelType = 24;
    d.MaxDepthCm = 2400 + 600 * i;
    d.BottomMinutes = 110 - 2 * i;
    TDiveRecord r;
    r.Profile = demodives::SyntheticStream(d);
    r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(24));
    r.DiveComputerType = 24;
    r.SecFact = 1;
    return r;
}

TEST(DiveSwitchCalcTest, ASwitchCallsTheCalculatorNoMoreThanOneReplayOfTheDive) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    CalcCallCounts counts;
    // A null inner calculator is passed on as null, so the form meets the failure it would meet
    // without the counter.
    const TCalcFactory factory = [&counts](QString* error) -> std::unique_ptr<ICalc> {
        auto inner = realCalc(error);
        if (!inner)
            return nullptr;
        return std::make_unique<CountingCalc>(std::move(inner), counts);
    };
    TDiveForm form(factory);
    TDiveRecord dive;
    // The link captures dive by reference, so assigning the next dive below changes what the next
    // refresh reads.
    form.Links.CurrentDive = [&dive] { return dive; };
    form.resize(1280, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < 2; ++i) {
        dive = twoHourDive(i);
        counts = {};
        {
            // The enclosing scope ends the replay before counting for the window begins. The
            // decode uses the log's first 255 bytes, family 24 and no tanks.
            const TDecodedProfile replay(dive.Profile, dive.Log.left(255), 24, 0, 0, 0, 0, 0, 0,
                                         factory);
            ASSERT_TRUE(replay.Diagnostics.empty());
        }
        const CalcCallCounts oneReplay = counts;
        ASSERT_GT(oneReplay.total(), 1700);

        counts = {};
        form.ResetZoom();
        form.RefreshDive();
        // repaint draws now, so calls made while painting are counted too.
        form.repaint();
        ASSERT_TRUE(form.View().HasProfile());
        EXPECT_LE(counts.total(), oneReplay.total()) << "dive " << i;
        // Each slot from 1 on must also stay within the replay's count.
        for (std::size_t slot = 1; slot < counts.bySlot.size(); ++slot)
            EXPECT_LE(counts.bySlot[slot], oneReplay.bySlot[slot])
                << "dive " << i << ", calculator slot " << slot;
    }
}

} // namespace
