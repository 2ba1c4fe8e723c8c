// The transfer settings dialog's rules: the typed depth limit and what a cancel keeps.

#include "link/ui/TransferSettingsRules.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"

#include <optional>

#include <gtest/gtest.h>

// The limit is read by the rule of every typed length (a unit after it, the other unit
// converted) and kept to what the store compares with: 0 to 655.35 m. Anything else is refused
// naming the field and its range, never wrapped to 16 bits, read to its first number or taken in
// the shown unit.
TEST(TransferSettingsRules, TheTypedLimitBecomesCentimetresWithinItsRange) {
    TAppContext context; // the typed number uses its locale and units
    context.Locale.DecimalSeparator = '.';
    context.Locale.ThousandSeparator = ',';
    const QString unreadable =
        QStringLiteral("Discard dives shallower than: \"%1\" is not a valid value.");
    const QString outside =
        QStringLiteral("Discard dives shallower than: %1 is outside the range %2 to %3.");
    struct Case {
        const char* text;
        int unit;
        std::optional<int> tag;
        QString refusal;
    } cases[] = {
        {"3.5", 0, 350, {}},
        {"10", 1, 305, {}},
        {"2.255 m", 0, 226, {}},
        {"", 0, 0, {}},
        {"1 ft", 1, 30, {}},
        {"60 ft", 0, 1829, {}},
        {"5 m", 1, 500, {}},
        {"655.35", 0, 65535, {}},
        {"2150 ft", 1, 65532, {}},
        {"abc", 0, {}, unreadable.arg("abc")},
        {"1e3", 0, {}, unreadable.arg("1e3")},
        {"1.500,5", 0, {}, unreadable.arg("1.500,5")},
        {"60 bar", 0, {}, unreadable.arg("60 bar")},
        {"-5", 0, {}, outside.arg("-5", "0 m", "655.35 m")},
        {"700", 0, {}, outside.arg("700", "0 m", "655.35 m")},
        {"655.36", 0, {}, outside.arg("655.36", "0 m", "655.35 m")},
        {"99999999999999999999", 0, {}, outside.arg("99999999999999999999", "0 m", "655.35 m")},
        {"2151", 1, {}, outside.arg("2151", "0 ft", "2150 ft")},
    };
    for (const auto& c : cases) {
        context.Units.LengthUnit = std::uint8_t(c.unit);
        const TShallowLimitEntry entry = ReadShallowLimit(QString::fromUtf8(c.text));
        EXPECT_EQ(entry.Tag, c.tag) << c.text << " unit " << c.unit;
        EXPECT_EQ(entry.Refusal, c.refusal) << c.text << " unit " << c.unit;
    }
}

// A limit read back from the settings that the store could not compare with is the default.
TEST(TransferSettingsRules, AStoredLimitOutsideTheRangeReadsAsTheDefault) {
    TAppContext context; // its user settings
    for (const char* stored : {"-500", "65536", "65686", "70000"}) {
        WriteRegString("\\TransferSettings", "EditShallow_Tag", stored);
        EXPECT_EQ(TTransferSettings::Read().ShallowTag, 0) << stored;
    }
    WriteRegString("\\TransferSettings", "EditShallow_Tag", "65535");
    EXPECT_EQ(TTransferSettings::Read().ShallowTag, 65535);
}

TEST(TransferSettingsRules, CancelKeepsWhatWasShown) {
    TTransferSettingsRules rules;
    const TTransferSettings shown{true, 200, false};
    const TTransferSettings edited{false, 350, true};
    rules.Activate(shown);
    EXPECT_EQ(rules.Close(false, edited), shown);
    EXPECT_EQ(rules.Close(true, edited), edited);
}
