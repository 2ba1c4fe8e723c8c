// The print dialog's stored choices and the stored printer: defaults, a round trip, and stored
// values held to the controls' ranges.

#include "print/PrintChoices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace print;

namespace {

class PrintChoicesTest : public ::testing::Test {
protected:
    platform::settings::SettingsStore Store() {
        return platform::settings::SettingsStore(folder.filePath("settings.ini"));
    }
    platform::settings::FormStorage Storage() { return {Store(), kPrintSection}; }
    QTemporaryDir folder;
};

TEST_F(PrintChoicesTest, DefaultsRoundTripAndRanges) {
    EXPECT_EQ(ReadPrintChoices(Storage()), PrintChoices{});
    PrintChoices c;
    c.centred = true;
    c.report = 3;
    c.scalePosition = 4;
    c.fontSize = 18;
    c.colourIndex = 5;
    c.colour = QColor(10, 20, 30);
    c.greyScale = true;
    c.statistics[3] = false;
    c.setupDone = true;
    auto storage = Storage();
    WritePrintChoices(storage, c);
    EXPECT_EQ(ReadPrintChoices(Storage()), c);

    storage.writeInteger("ComboBox1", "Tag", 9);
    storage.writeInteger("UpDown1", "Position", 50);
    storage.writeInteger("UpDown2", "Position", 1);
    const PrintChoices held = ReadPrintChoices(Storage());
    EXPECT_EQ(held.report, 3);
    EXPECT_EQ(held.scalePosition, 10);
    EXPECT_EQ(held.fontSize, 5);
}

TEST_F(PrintChoicesTest, StoredPrinter) {
    EXPECT_EQ(ReadStoredPrinter(Store()), StoredPrinter{});
    StoredPrinter p{"Office", 1, 256, " Photo 10x15"};
    auto store = Store();
    WriteStoredPrinter(store, p);
    EXPECT_EQ(ReadStoredPrinter(Store()), p);
}

// The print dialog and the PDF writer turn the page by one rule: whatever is stored but 0.
TEST_F(PrintChoicesTest, AnyStoredOrientationButPortraitIsLandscape) {
    for (const auto& [stored, landscape] : {std::pair{"0", false}, std::pair{"1", true},
                                            std::pair{"2", true}, std::pair{"-1", true}}) {
        auto store = Store();
        store.setValue(QString::fromLatin1(kPrintSection), "Orientation", stored);
        EXPECT_EQ(ReadStoredPrinter(Store()).Landscape(), landscape) << stored;
    }
}

} // namespace
