// The application context is never there by default and is read on one thread only: a wrong use
// stops the process and names the code that made it.

#include "core/base/AppContext.h"
#include "core/units/Units.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// A named function, so the death message, which names its caller, can be matched against this
// name.
int lengthUnitOfTheLogic() {
    return LengthUnit();
}

void promptFromTheLogic() {
    prompts().error(QStringLiteral("never shown"));
}

// The read runs on a separate thread, joined before returning; a guard failure there stops the
// whole process.
int lengthUnitOnAWorker() {
    int unit = -1;
    std::thread([&unit] { unit = lengthUnitOfTheLogic(); }).join();
    return unit;
}

} // namespace

TEST(AppContextGuard, ReadingWithoutAContextStopsAndNamesTheCaller) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(lengthUnitOfTheLogic(),
                 "no application context exists, by .*lengthUnitOfTheLogic");
    EXPECT_DEATH(promptFromTheLogic(), "no application context exists, by .*promptFromTheLogic");
    // Built directly in the test body, the caller named is the test's own gtest function, whose
    // name contains AppContextGuard.
    EXPECT_DEATH(AppContext(), "no application context exists, by .*AppContextGuard");
}

TEST(AppContextGuard, AnEndedContextLeavesNoneBehind) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    {
        TAppContext context;
        EXPECT_EQ(lengthUnitOfTheLogic(), 0);
    }
    // Once the context's scope ends, reads fail again, just as before any context existed.
    EXPECT_DEATH(lengthUnitOfTheLogic(), "no application context exists");
}

TEST(AppContextGuard, ReadingOffTheUserInterfaceThreadStopsAndNamesTheCaller) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TAppContext context;
    context.Units.LengthUnit = 1;
    EXPECT_EQ(lengthUnitOfTheLogic(), 1);
    EXPECT_DEATH(lengthUnitOnAWorker(),
                 "read off the user-interface thread, by .*lengthUnitOfTheLogic");
}

TEST(AppContextGuard, ANestedContextIsBuiltOnTheSameThread) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TAppContext context;
    // A second context is refused on another thread while the first exists.
    EXPECT_DEATH(std::thread([] { TAppContext other; }).join(),
                 "built off the thread of the current context");
    EXPECT_TRUE(OnAppContextThread());
    bool onWorker = true;
    std::thread([&onWorker] { onWorker = OnAppContextThread(); }).join();
    EXPECT_FALSE(onWorker);
}
