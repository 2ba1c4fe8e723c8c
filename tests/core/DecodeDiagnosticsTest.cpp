// Many dives' diagnostics become one message; a dive's repeated diagnostic counts once.

#include "core/decode/DecodeDiagnostics.h"
#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"

#include <gtest/gtest.h>

namespace {

using K = TDecodeDiagnosticKind;

// Every diagnostic built here carries the same text, so two of them in one dive must still count
// that dive once, as "(1 dive)".
TDecodeDiagnostic step(int sample) {
    return {K::CalculatorStep, QStringLiteral("Error in Calculate.dll"), sample};
}
// The sample -1 marks a diagnostic that belongs to the dive as a whole rather than to one sample.
const TDecodeDiagnostic kBadBlock{K::BadPreDiveBlock, QStringLiteral("Bad block."), -1};
const TDecodeDiagnostic kTooLong{K::ProfileTooLong, QStringLiteral("Too long."), 43200};

// The context is built on the scripted prompts, so Show records its beeps and boxes in
// prompts.log() instead of opening dialogs.
struct DecodeSummaryTest : ::testing::Test {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
};

TEST_F(DecodeSummaryTest, ManyDivesGiveOneMessageWithCountsPerText) {
    TDecodeSummary summary;
    // Dive 1 has two step diagnostics and a bad block, which adds one dive to each of those two
    // texts.
    summary.Add({step(3), step(4), kBadBlock});
    // A dive with no diagnostics still counts toward Dives() (4) but not toward
    // DivesWithProblems() (3).
    summary.Add({});
    summary.Add({kBadBlock});
    summary.Add({kTooLong});
    EXPECT_EQ(summary.Dives(), 4);
    EXPECT_EQ(summary.DivesWithProblems(), 3);
    summary.Show();
    EXPECT_EQ(prompts.log().size(), 2u); // one beep, one box
    EXPECT_EQ(prompts.log().front().kind, "beep:error");
    // Texts appear in the order they were first added, each with the number of dives that had it:
    // the bad block from dives 1 and 3 gives "(2 dives)".
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"3 of 4 dives could not be decoded without problems:\n"
                          "Error in Calculate.dll (1 dive)\n"
                          "Bad block. (2 dives)\n"
                          "Too long. (1 dive)"});
}

// One dive is one dive: "1 of 1 dives" is no message.
TEST_F(DecodeSummaryTest, OneDiveIsNamedInTheSingular) {
    TDecodeSummary one;
    one.Add({kBadBlock});
    EXPECT_EQ(one.Text(), "1 dive could not be decoded without problems:\nBad block. (1 dive)");
    TDecodeSummary ofThree;
    ofThree.Add({kBadBlock});
    ofThree.Add({});
    ofThree.Add({});
    EXPECT_TRUE(ofThree.Text().startsWith("1 of 3 dives could not be decoded"))
        << ofThree.Text().toStdString();
}

// A summary of only clean dives reports IsEmpty() and Show logs nothing, not even a beep. A
// ProfileTooLong diagnostic alone gives one warning box and no error box.
TEST_F(DecodeSummaryTest, WarningsOnlyWarnAndCleanDivesShowNothing) {
    TDecodeSummary clean;
    clean.Add({});
    clean.Add({});
    clean.Show();
    EXPECT_TRUE(clean.IsEmpty());
    EXPECT_TRUE(prompts.log().empty());

    TDecodeSummary warned;
    warned.Add({kTooLong});
    warned.Show();
    EXPECT_EQ(prompts.texts("warning").size(), 1);
    EXPECT_TRUE(prompts.texts("error").isEmpty());
}

} // namespace
