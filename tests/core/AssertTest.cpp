// Debug and test builds: a failed check stops the program with its condition.
#include "core/base/Assert.h"

#include <gtest/gtest.h>

namespace {

int halve(int even) {
    FL_ASSERT(even % 2 == 0, return -1);
    return even / 2;
}

TEST(AssertDeathTest, AFailedCheckIsFatalAndNamesItsCondition) {
    EXPECT_EQ(halve(4), 2);
    EXPECT_DEATH(halve(3), "Internal check failed: even % 2 == 0 \\(AssertTest.cpp line 9\\)");
}

} // namespace
