/*
 * Checks that ScriptedPrompts, used through the Prompts interface, answers from its queue first
 * and then with each prompt's default, and records every text it was asked, per prompt kind.
 */
#include "platform/dialogs/Prompts.h"

#include <gtest/gtest.h>

using platform::Answer;

TEST(ScriptedPrompts, AnswersFromQueueThenDefaults) {
    platform::ScriptedPrompts scripted;
    platform::Prompts& prompts = scripted;
    scripted.queue(Answer::Ignore);
    EXPECT_EQ(prompts.abortIgnore("first"), Answer::Ignore);
    EXPECT_EQ(prompts.abortIgnore("second"), Answer::Abort);
    EXPECT_EQ(prompts.yesNo("q"), Answer::No);
    EXPECT_EQ(scripted.texts("abortIgnore"), (QStringList{"first", "second"}));
}
