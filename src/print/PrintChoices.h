#pragma once
// What the print dialog keeps between runs (its form storage, section "Print") and the printer
// choice kept beside it: the report last chosen, scale and font positions, colour, the
// statistics boxes, whether a printer setup was completed, the chosen paper and orientation.

#include "platform/settings/FormStorage.h"

#include <QColor>
#include <QPageSize>
#include <array>

namespace print {

inline constexpr char kPrintSection[] = "Print";

// The statistics boxes in their stored order.
inline constexpr std::array<const char*, 9> kStatisticsBoxes = {
    "CheckBoxLog",  "CheckBoxTank", "CheckBoxLoc",  "CheckBoxBud", "CheckBoxCond",
    "CheckBoxGear", "CheckBoxAct",  "CheckBoxType", "CheckBoxFish"};

struct PrintChoices {
    bool centred = false;      // ButtonOK.Tag
    int report = 0;            // ComboBox1.Tag
    int scalePosition = 10;    // UpDown1.Position: tenths, 3 to 10
    int fontSize = 10;         // UpDown2.Position: 5 to 20
    int colourIndex = 0;       // ColorComboBox1.Tag
    QColor colour = Qt::black; // ColorComboBox1.ColorValue
    bool greyScale = false;    // CheckBoxTraces
    std::array<bool, 9> statistics = {true, true, true, true, true, true, true, true, true};
    bool setupDone = false; // ButtonSetup.Tag
    bool operator==(const PrintChoices&) const = default;
};

// Stored values out of range are held to the controls' ranges.
PrintChoices ReadPrintChoices(const platform::settings::FormStorage& storage);
void WritePrintChoices(platform::settings::FormStorage& storage, const PrintChoices& choices);

// The printer choice, written when a printer setup ends with OK.
struct StoredPrinter {
    QString printerName;
    int orientation = 0; // 0 portrait, 1 landscape
    int paperSize = 9;
    QString formName; // " " + the paper's name
    // The paper's portrait size in tenths of a millimetre: a paper without a code (or of its own
    // size) comes back by its name, else by its size.
    int paperWidth = 0;
    int paperLength = 0;
    // Any orientation other than portrait's 0 turns the page.
    bool Landscape() const { return orientation != 0; }
    bool operator==(const StoredPrinter&) const = default;
};

// The paper stored: by its code, else the paper of its name, else of its size; A4 when none.
QPageSize StoredPaper(const StoredPrinter& printer);
// Keeps the paper: its code (0 when it has none, a user-defined paper's 256), name and size.
void StorePaper(StoredPrinter& printer, const QPageSize& paper);

StoredPrinter ReadStoredPrinter(const platform::settings::SettingsStore& store);
void WriteStoredPrinter(platform::settings::SettingsStore& store, const StoredPrinter& printer);

} // namespace print
