#include "exchange/dl7/Dl7Profile.h"

#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/ProfileFixtures.h"
#include "support/QtPrinters.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

TEST(Dl7Lines, ShortenedToWhatChanged) {
    const struct {
        const char* fields;
        const char* previous;
        const char* shortened;
    } cases[] = {
        {"5||1.2|||0|", "", "5||1.2|||0|"}, // nothing before: only the empty end goes
        {"5|||||", "4|||||", "5|"},         // the same tail after the depth
        {"5.5||||0|", "5||||0|", "5.5|"},   // a shared tail that starts inside a field
        {"2||0.42||0|", "2||0.21||0|", "2||0.42|"},
        {"15|", "5|", "15|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            dl7::ShortenedFields(QString::fromLatin1(c.fields), QString::fromLatin1(c.previous)),
            QString::fromLatin1(c.shortened))
            << c.fields << " after " << c.previous;
}

TEST(Dl7Lines, RepeatsWriteNothingButTheLastLine) {
    dl7::TLineShortener lines;
    EXPECT_EQ(lines.Line("0.07", "1||||0|", false), "|0.07|1||||0|");
    EXPECT_EQ(lines.Line("0.13", "1||||0|", false), "");
    EXPECT_EQ(lines.Line("0.2", "1|||||", false), ""); // shortened, it begins the line before
    EXPECT_EQ(lines.Line("0.27", "1|||||", true), "|0.27|1|");
}

TEST(Dl7Lines, SurfacePressureOnlyInsideTheRangeTable) {
    EXPECT_EQ(dl7::RangeSurfacePressure(0), 1000);
    EXPECT_EQ(dl7::RangeSurfacePressure(1), 922);
    EXPECT_EQ(dl7::RangeSurfacePressure(5), 621);
    EXPECT_EQ(dl7::RangeSurfacePressure(6), std::nullopt);
    EXPECT_EQ(dl7::RangeSurfacePressure(-1), std::nullopt);
}

// Samples at 0, 1, 2, 2, 2, 1 and 0 m on tanks 1, 1, 1, 2, 2, 1, 1, with an ascent alarm at
// sample 2 only: gas changes, the alarm's end and the end of its warning code, the tank-use
// section.
TEST(Dl7Lines, TankChangesAndEndedWarnings) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    const QByteArray stream = wordRec(7, 50) + wordRec(6, 512) + rec(0, 50) + rec(0, 50) +
                              rec(0, 0) + rec(0, 0) + rec(0, 0x7F - 49) + rec(0, 0x7F - 49);
    auto profile = decode(16, Block(16).bytes, stream);
    ASSERT_EQ(profile->SampleCount(), 7);
    const int tanks[] = {1, 1, 1, 2, 2, 1, 1};
    for (int i = 0; i < 7; ++i) {
        profile->Samples[std::size_t(i)].TankIndex = std::uint8_t(tanks[i]);
        profile->Samples[std::size_t(i)].AscentPercent = i == 2 ? 150 : 0;
    }
    profile->TanksSeen = 3;
    const dl7::TProfileBlock block = dl7::SampleProfileBlock(*profile, {32, 50, 21});
    EXPECT_EQ(block.Lines,
              QStringList({"ZDP{", "|0|0|2.32|", "|0.07|1|||||||||||0|", "|0.13|2|||T||||2|",
                           "|0.2|2|2.50||F||||\"\"|", "|0.33|1|2.32|", "|0.4|0|", "ZDP}"}));
    EXPECT_EQ(block.MaxDepth, "2");
    EXPECT_EQ(block.GasSection, "3|2.50^2^0.2^1^0.33|2.32^0^0^2^0.2^1^0.33^0^0.4||1.21|");
}

// The gas section of a dive whose samples use the tanks given (same depths as above).
QString gasSectionWithTanks(const std::array<int, 7>& tanks, int tanksSeen) {
    const QByteArray stream = wordRec(7, 50) + wordRec(6, 512) + rec(0, 50) + rec(0, 50) +
                              rec(0, 0) + rec(0, 0) + rec(0, 0x7F - 49) + rec(0, 0x7F - 49);
    auto profile = decode(16, Block(16).bytes, stream);
    for (std::size_t i = 0; i < tanks.size(); ++i)
        profile->Samples[i].TankIndex = std::uint8_t(tanks[i]);
    profile->TanksSeen = std::uint8_t(tanksSeen);
    const dl7::TProfileBlock block = dl7::SampleProfileBlock(*profile, {32, 50, 21});
    QString gasFields;
    for (const QString& line : block.Lines.mid(2, block.Lines.size() - 3))
        gasFields += line.section(QLatin1Char('|'), 3, 3) + QLatin1Char(';');
    return gasFields + QLatin1Char(' ') + block.GasSection;
}

// A fourth tank (family 19) is tank 3 to the file: moving between them is no gas switch. A dive
// that begins on tank 2 has its surface start in tank 2's text, and tank 1 is entered later.
TEST(Dl7Lines, GasSectionFollowsTheTanksUsed) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    EXPECT_EQ(gasSectionWithTanks({1, 1, 3, 4, 4, 3, 3}, 2),
              ";1.21;;; 2||2.32^0^0^2^0.13||1.21^2^0.13^0^0.4|");
    EXPECT_EQ(gasSectionWithTanks({2, 2, 2, 1, 1, 1, 1}, 3),
              ";;2.32;;; 3|2.50^0^0^2^0.2|2.32^2^0.2^0^0.4||1.21|");
}

} // namespace
