// The print dialog's stored choices and the stored printer: defaults, a round trip, and stored
// values held to the controls' ranges.

#include "print/PrintChoices.h"

#include <QSizeF>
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

// Every paper comes back as chosen after a restart: one with a code by its code, one without by
// its name, one of the user's own size by its size, in either orientation.
TEST_F(PrintChoicesTest, EveryPaperIsRestoredAsChosen) {
    std::vector<QPageSize> papers;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
        if (id != QPageSize::Custom)
            papers.emplace_back(QPageSize::PageSizeId(id));
    papers.emplace_back(QSizeF(210, 30), QPageSize::Millimeter);
    papers.emplace_back(QSizeF(100.5, 150), QPageSize::Millimeter);
    for (const QPageSize& paper : papers)
        for (const int orientation : {0, 1}) {
            SCOPED_TRACE(paper.name().toStdString() + (orientation ? " landscape" : ""));
            StoredPrinter p{"Office", orientation};
            StorePaper(p, paper);
            auto store = Store();
            WriteStoredPrinter(store, p);
            const StoredPrinter read = ReadStoredPrinter(Store());
            EXPECT_EQ(read, p);
            const QPageSize restored = StoredPaper(read);
            EXPECT_EQ(restored.id(), paper.id());
            const QSizeF size = restored.size(QPageSize::Millimeter);
            const QSizeF chosen = paper.size(QPageSize::Millimeter);
            EXPECT_NEAR(size.width(), chosen.width(), 0.05);
            EXPECT_NEAR(size.height(), chosen.height(), 0.05);
            EXPECT_EQ(read.Landscape(), orientation == 1);
        }
}

// What earlier setups stored: a code, a paper without a code by its name alone, a user-defined
// code with nothing more (A4, the PDF printer's own paper).
TEST_F(PrintChoicesTest, EarlierStoredPapersAreRead) {
    struct Case {
        int code;
        const char* formName;
        QPageSize::PageSizeId paper;
    };
    for (const Case& c : {Case{9, " A4", QPageSize::A4}, Case{11, "", QPageSize::A5},
                          Case{0, " A8", QPageSize::A8}, Case{0, " A10", QPageSize::A10},
                          Case{256, " Custom", QPageSize::A4}, Case{0, "", QPageSize::A4}}) {
        SCOPED_TRACE(c.formName);
        StoredPrinter p;
        p.paperSize = c.code;
        p.formName = QString::fromLatin1(c.formName);
        EXPECT_EQ(StoredPaper(p).id(), c.paper);
    }
}

} // namespace
