// The transfer settings dialog's rules: the typed depth limit and what a cancel keeps.

#include "link/ui/TransferSettingsRules.h"
#include "core/base/AppContext.h"

#include <gtest/gtest.h>

TEST(TransferSettingsRules, TheTypedLimitBecomesCentimetres) {
    TAppContext context; // the typed number uses its locale
    struct Case {
        const char* text;
        int unit, tag;
    } cases[] = {
        {"3,5", 0, 350}, {"10", 1, 305}, {"2.255 m", 0, 226}, {"abc", 0, 0}, {"1 ft", 1, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(ShallowLimitTag(c.text, c.unit), c.tag) << c.text << " unit " << c.unit;
}

TEST(TransferSettingsRules, CancelKeepsWhatWasShown) {
    TTransferSettingsRules rules;
    const TTransferSettings shown{true, 200, false};
    const TTransferSettings edited{false, 350, true};
    rules.Activate(shown);
    EXPECT_EQ(rules.Close(false, edited), shown);
    EXPECT_EQ(rules.Close(true, edited), edited);
}
