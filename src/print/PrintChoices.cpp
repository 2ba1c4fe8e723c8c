/*
 * Reads and writes the print dialog's form values and the printer choice, and turns the stored
 * paper into a QPageSize and back. ReadPrintChoices holds each value to its control's range and
 * falls back to black for a colour name that does not parse. WritePrintChoices writes the same
 * keys back. The printer choice lives in the settings section "Print". StorePaper fills the code,
 * name and size fields that StoredPaper later resolves in that order of preference: name, code,
 * size.
 */
#include "print/PrintChoices.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace print {

namespace {
constexpr int kUserPaper = 256; // the code of a paper of the user's own size
const QString kTag = QStringLiteral("Tag");
const QString kChecked = QStringLiteral("Checked");
const QString kPosition = QStringLiteral("Position");
} // namespace

PrintChoices ReadPrintChoices(const platform::settings::FormStorage& s) {
    PrintChoices c;
    c.centred = s.readInteger("ButtonOK", kTag, 0) != 0;
    // The index is held to the four report choices, 0 to 3. The scale is held to tenths 3 to 10,
    // and the font size to 5 to 20.
    c.report = std::clamp(s.readInteger("ComboBox1", kTag, 0), 0, 3);
    c.scalePosition = std::clamp(s.readInteger("UpDown1", kPosition, 10), 3, 10);
    c.fontSize = std::clamp(s.readInteger("UpDown2", kPosition, 10), 5, 20);
    c.colourIndex = std::max(0, s.readInteger("ColorComboBox1", kTag, 0));
    const QColor colour(s.readString("ColorComboBox1", "ColorValue", QStringLiteral("#000000")));
    // A stored name that does not parse gives an invalid QColor, which is replaced by black.
    c.colour = colour.isValid() ? colour : QColor(Qt::black);
    c.greyScale = s.readBool("CheckBoxTraces", kChecked, false);
    for (size_t i = 0; i < kStatisticsBoxes.size(); ++i)
        c.statistics[i] = s.readBool(kStatisticsBoxes[i], kChecked, true);
    c.setupDone = s.readInteger("ButtonSetup", kTag, 0) != 0;
    return c;
}

void WritePrintChoices(platform::settings::FormStorage& s, const PrintChoices& c) {
    s.writeInteger("ButtonOK", kTag, c.centred ? 1 : 0);
    s.writeInteger("ComboBox1", kTag, c.report);
    s.writeInteger("UpDown1", kPosition, c.scalePosition);
    s.writeInteger("UpDown2", kPosition, c.fontSize);
    s.writeInteger("ColorComboBox1", kTag, c.colourIndex);
    s.writeString("ColorComboBox1", "ColorValue", c.colour.name());
    s.writeBool("CheckBoxTraces", kChecked, c.greyScale);
    for (size_t i = 0; i < kStatisticsBoxes.size(); ++i)
        s.writeBool(kStatisticsBoxes[i], kChecked, c.statistics[i]);
    s.writeInteger("ButtonSetup", kTag, c.setupDone ? 1 : 0);
}

StoredPrinter ReadStoredPrinter(const platform::settings::SettingsStore& store) {
    const QString section = QString::fromLatin1(kPrintSection);
    StoredPrinter p;
    p.printerName = store.value(section, "PrinterName").value_or(QString());
    // Only the low seven bits are kept: a stored 129 reads as 1, landscape.
    p.orientation = store.value(section, "Orientation").value_or("0").toInt() & 127;
    bool ok = false;
    const int paper = store.value(section, "PaperSize").value_or("9").toInt(&ok);
    // A PaperSize that is not a number falls back to code 9, the same as when it is missing.
    p.paperSize = ok ? paper : 9;
    p.formName = store.value(section, "FormName").value_or(QString());
    // Negative sizes read as 0, so StoredPaper treats the size as absent.
    p.paperWidth = std::max(0, store.value(section, "PaperWidth").value_or("0").toInt());
    p.paperLength = std::max(0, store.value(section, "PaperLength").value_or("0").toInt());
    return p;
}

void WriteStoredPrinter(platform::settings::SettingsStore& store, const StoredPrinter& p) {
    const QString section = QString::fromLatin1(kPrintSection);
    const platform::settings::SettingsStore::Batch batch(store);
    store.setValue(section, "PrinterName", p.printerName);
    store.setValue(section, "Orientation", QString::number(p.orientation & 127));
    store.setValue(section, "PaperSize", QString::number(p.paperSize));
    store.setValue(section, "FormName", p.formName);
    store.setValue(section, "PaperWidth", QString::number(p.paperWidth));
    store.setValue(section, "PaperLength", QString::number(p.paperLength));
}

QPageSize StoredPaper(const StoredPrinter& p) {
    // Papers may share a code: the name tells them apart.
    const QString name = p.formName.trimmed();
    // The name is tried first, across every known paper except Custom. StorePaper prefixes a
    // space, which the trim removes before comparing. An empty name matches nothing.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto paper = QPageSize::PageSizeId(id);
        if (paper != QPageSize::Custom && !name.isEmpty() && QPageSize::name(paper) == name)
            return QPageSize(paper);
    }
    // Code 0 means no code and 256 a user-sized paper; both skip straight to the size. An unknown
    // code maps to Custom and is skipped as well.
    if (p.paperSize > 0 && p.paperSize != kUserPaper) {
        const QPageSize::PageSizeId coded = QPageSize::id(p.paperSize);
        if (coded != QPageSize::Custom)
            return QPageSize(coded);
    }
    if (p.paperWidth > 0 && p.paperLength > 0)
        return QPageSize(QSizeF(p.paperWidth / 10.0, p.paperLength / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageSize(QPageSize::A4);
}

void StorePaper(StoredPrinter& p, const QPageSize& paper) {
    // A paper without a Windows code stores that code's value of 0, so it is found again by its
    // name or size.
    p.paperSize = paper.id() == QPageSize::Custom ? kUserPaper : paper.windowsId();
    p.formName = QStringLiteral(" ") + paper.name();
    const QSizeF size = paper.size(QPageSize::Millimeter);
    // An A4 paper, 210 by 297 mm, stores 2100 and 2970.
    p.paperWidth = int(std::lround(size.width() * 10));
    p.paperLength = int(std::lround(size.height() * 10));
}

} // namespace print
