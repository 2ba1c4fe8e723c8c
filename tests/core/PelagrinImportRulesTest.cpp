/*
 * Checks how a name text is cut into list items and how a day number plus a fraction of a day
 * becomes the older format's half-second time counter.
 */
#include "core/data/PelagrinImportRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PelagrinNameItems, CutsAtSeparatorsAndKeepsOneLeadingSpace) {
    struct Case {
        const char* text;
        bool buddies;
        QStringList items;
    } cases[] = {
        // The third name keeps its lower-case letter: its item starts with a space.
        {"anna AND bert; carl", true, {"Anna", "Bert", " carl"}},
        {"anna and bert", false, {"Anna and bert"}},
        {"a  b&&  c", false, {"A b", " c"}},
        {"night, ; ,", false, {"Night"}},
        {"", true, {}},
    };
    // Separators include ";", "," and "&&", and " and " in any case only when buddies is true;
    // empty items drop and double spaces collapse.
    for (const Case& c : cases)
        EXPECT_EQ(PelagrinNameItems(QString::fromUtf8(c.text), c.buddies), c.items) << c.text;
}

TEST(OlderFormatTimeCounter, HalfSecondsSinceTheFirstOf1994) {
    EXPECT_EQ(OlderFormatTimeCounter(34335, 0), 0);
    // Here 1.5 days pass after day 34335, which is the zero day: 1.5 × 86400 × 2 = 259200
    // half-seconds. Far days clamp to INT32_MAX.
    EXPECT_EQ(OlderFormatTimeCounter(34336, 0.5), 172800 + 86400);
    EXPECT_EQ(OlderFormatTimeCounter(34335, 1.0 / 1440), 120);
    EXPECT_EQ(OlderFormatTimeCounter(1e9, 0), INT32_MAX);
}

} // namespace
