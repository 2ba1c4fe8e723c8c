#include "platform/dialogs/Prompts.h"

#include <gtest/gtest.h>

using platform::Answer;

TEST(ScriptedPrompts, AnswersFromQueueThenDefaults) {
    platform::ScriptedPrompts scripted;
    platform::ScopedPrompts scope(scripted);
    scripted.queue(Answer::Ignore);
    EXPECT_EQ(platform::prompts().abortIgnore("first"), Answer::Ignore);
    EXPECT_EQ(platform::prompts().abortIgnore("second"), Answer::Abort);
    EXPECT_EQ(platform::prompts().yesNo("q"), Answer::No);
    EXPECT_EQ(scripted.texts("abortIgnore"), (QStringList{"first", "second"}));
}

TEST(ScriptedPrompts, ScopeRestoresPrevious) {
    platform::ScriptedPrompts outer, inner;
    platform::ScopedPrompts a(outer);
    {
        platform::ScopedPrompts b(inner);
        platform::prompts().error("inner");
    }
    platform::prompts().error("outer");
    EXPECT_EQ(inner.texts("error"), QStringList{"inner"});
    EXPECT_EQ(outer.texts("error"), QStringList{"outer"});
}
