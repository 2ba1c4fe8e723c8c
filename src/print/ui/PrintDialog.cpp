/*
 * Builds and runs the print dialog: the printer panels, the report choice, the per-report options
 * and the statistics check boxes. The spin boxes and their edits are kept in step, and typed
 * values are checked by TakeProfileScale and TakeFontSize before Preview or OK. Choices gathers
 * the widgets into print::PrintChoices, from which the report form builds. Restore loads the
 * stored choices and printer at construction, and done stores them again on every close.
 * ShowStandingOn and StandOnParent set which window the selection window stands on.
 */
#include "print/ui/PrintDialog.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/units/RefusalTexts.h"
#include "core/units/TypedNumber.h"
#include "logbook/ui/Query.h"
#include "platform/ui/FormPlacement.h"
#include "print/PrintOptions.h"
#include "print/ReportPageSetup.h"
#include "print/ui/ReportForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QWindow>

namespace {

// Indexed by FStatistics' positions, alongside print::kStatisticsBoxes, to caption each check box.
const char* const kStatisticsCaptions[] = {"Logbook",    "Nitrox Dives", "Locations",
                                           "Buddies",    "Conditions",   "Gear",
                                           "Activities", "Type",         "Fish"};

struct TColour {
    const char* name;
    QColor colour;
};
// The colour combo's entries in this order. The stored choice keeps the entry's index, so
// reordering changes which colour a stored choice picks.
const TColour kColours[] = {{"Black", Qt::black},     {"Maroon", Qt::darkRed},
                            {"Green", Qt::darkGreen}, {"Olive", Qt::darkYellow},
                            {"Navy", Qt::darkBlue},   {"Purple", Qt::darkMagenta},
                            {"Teal", Qt::darkCyan},   {"Gray", Qt::darkGray},
                            {"Red", Qt::red},         {"Blue", Qt::blue}};

// A sunken label at least 200 pixels wide, used to show the printer, paper and orientation.
QLabel* Panel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(200);
    return l;
}

} // namespace

namespace print {

void ShowStandingOn(QWidget& window, QWidget& owner, const std::function<void()>& show) {
    // The window manager reads a window's owner when the window is mapped: one shown already
    // is shown again to stand on its new owner.
    if (window.isVisible())
        window.hide();
    // Calling winId creates the native window, so windowHandle below is not null even for a window
    // never shown before.
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(owner.window()->windowHandle());
    show();
}

// Makes the window stand on its own parent's top-level window again. It does nothing when there is
// no native handle or no parent, or when it already stands there. It hides and reshows the window
// only when it was visible.
void StandOnParent(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle || !window.parentWidget())
        return;
    QWindow* parent = window.parentWidget()->window()->windowHandle();
    if (handle->transientParent() == parent)
        return;
    const bool shown = window.isVisible();
    if (shown)
        window.hide();
    handle->setTransientParent(parent);
    if (shown)
        window.show();
}

} // namespace print

TPrintDialog::TPrintDialog(TPrintForm& printForm, platform::settings::FormStorage storage,
                           QWidget* parent)
    : QDialog(parent), FPrintForm(printForm), FStorage(std::move(storage)) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    setProperty("helpContext", 8); // its page of the user guide
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);

    auto* printer = new QGroupBox(QStringLiteral("Printer"), this);
    auto* pg = new QGridLayout(printer);
    FPanelPrinter = Panel(printer);
    FPanelPaperSize = Panel(printer);
    FPanelOrientation = Panel(printer);
    FButtonSetup = new QPushButton(QStringLiteral("Setup..."), printer);
    FButtonSetup->setToolTip(QStringLiteral("Printer setup"));
    pg->addWidget(new QLabel(QStringLiteral("Printer:")), 0, 0);
    pg->addWidget(FPanelPrinter, 0, 1, 1, 3);
    pg->addWidget(FButtonSetup, 0, 4);
    pg->addWidget(new QLabel(QStringLiteral("Paper size:")), 1, 0);
    pg->addWidget(FPanelPaperSize, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("Orientation:")), 1, 2);
    pg->addWidget(FPanelOrientation, 1, 3);
    layout->addWidget(printer);

    auto* select = new QGroupBox(QStringLiteral("Select"), this);
    auto* sg = new QGridLayout(select);
    FComboBox1 = new QComboBox(select);
    FComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FComboBox1->addItems({"Dive Profile", "Logbook", "Statistics", "Dive log page"});
    FComboBox1->setToolTip(QStringLiteral("Select what to print"));
    sg->addWidget(new QLabel(QStringLiteral("Print:")), 0, 0);
    sg->addWidget(FComboBox1, 0, 1, 1, 3);
    FLabel2 = new QLabel(QStringLiteral("Profile scale:"), select);
    FEdit1 = new QLineEdit(QStringLiteral("1.0"), select);
    FEdit1->setObjectName(QStringLiteral("Edit1"));
    FUpDown1 = new QSpinBox(select);
    FUpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Positions 3 to 10 are tenths of the profile scale, 0.3 to 1.0; the starting 10 is full
    // scale.
    FUpDown1->setRange(3, 10);
    FUpDown1->setValue(10);
    FEdit1->setToolTip(QStringLiteral("Dive profile printout scale"));
    FUpDown1->setToolTip(FEdit1->toolTip());
    FCheckBoxTraces = new QCheckBox(QStringLiteral("Grey scale dive profile"), select);
    FCheckBoxTraces->setObjectName(QStringLiteral("CheckBoxTraces"));
    FCheckBoxTraces->setToolTip(
        QStringLiteral("Grey scale dive profile graph for black and white printers"));
    sg->addWidget(FLabel2, 1, 0);
    sg->addWidget(FEdit1, 1, 1);
    sg->addWidget(FUpDown1, 1, 2);
    sg->addWidget(FCheckBoxTraces, 1, 3);
    FLabel3 = new QLabel(QStringLiteral("Font size:"), select);
    FEdit2 = new QLineEdit(QStringLiteral("10"), select);
    FEdit2->setObjectName(QStringLiteral("Edit2"));
    FUpDown2 = new QSpinBox(select);
    FUpDown2->setObjectName(QStringLiteral("UpDown2"));
    // Font sizes run from 5 to 20 and start at 10 until Restore applies the stored size.
    FUpDown2->setRange(5, 20);
    FUpDown2->setValue(10);
    FEdit2->setToolTip(QStringLiteral("Logbook printout font size"));
    FUpDown2->setToolTip(FEdit2->toolTip());
    FLabel4 = new QLabel(QStringLiteral("Font color:"), select);
    FColorComboBox1 = new QComboBox(select);
    FColorComboBox1->setObjectName(QStringLiteral("ColorComboBox1"));
    FColorComboBox1->setToolTip(QStringLiteral("Logbook font color"));
    for (const TColour& c : kColours)
        FColorComboBox1->addItem(QString::fromLatin1(c.name), c.colour);
    sg->addWidget(FLabel3, 2, 0);
    sg->addWidget(FEdit2, 2, 1);
    sg->addWidget(FUpDown2, 2, 2);
    auto* colour = new QHBoxLayout;
    colour->addWidget(FLabel4);
    colour->addWidget(FColorComboBox1);
    sg->addLayout(colour, 2, 3);
    FButtonSelect = new QPushButton(QStringLiteral("Select..."), select);
    FButtonSelect->setObjectName(QStringLiteral("ButtonSelect"));
    FButtonSelect->setToolTip(QStringLiteral("Select dives"));
    FButtonPreview = new QPushButton(QStringLiteral("Preview..."), select);
    FButtonPreview->setObjectName(QStringLiteral("ButtonPreview"));
    FButtonPreview->setToolTip(QStringLiteral("Preview page"));
    sg->addWidget(FButtonSelect, 3, 1);
    sg->addWidget(FButtonPreview, 3, 3);
    layout->addWidget(select);

    auto* statistics = new QGroupBox(QStringLiteral("Statistics"), this);
    auto* stg = new QGridLayout(statistics);
    for (size_t i = 0; i < FStatistics.size(); ++i) {
        FStatistics[i] = new QCheckBox(QString::fromLatin1(kStatisticsCaptions[i]), statistics);
        // Each box's object name comes from print::kStatisticsBoxes; all start checked until
        // Restore applies the stored states.
        FStatistics[i]->setObjectName(QString::fromLatin1(print::kStatisticsBoxes[i]));
        FStatistics[i]->setChecked(true);
        // Logbook, Locations, Conditions, Activities, Fish left; the others right.
        stg->addWidget(FStatistics[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    layout->addWidget(statistics);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FButtonOK = new QPushButton(QStringLiteral("OK"), this);
    FButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    FButtonOK->setToolTip(QStringLiteral("Start printing"));
    FButtonOK->setDefault(true);
    FButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(FButtonOK);
    buttons->addWidget(FButtonCancel);
    layout->addLayout(buttons);

    // The report index is kept in FChoices as well as in the combo, because OK and PrintLastChoice
    // print FChoices.report; the change also switches which options are enabled.
    connect(FComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        FChoices.report = index;
        EnableReportOptions(index);
    });
    connect(FUpDown1, &QSpinBox::valueChanged, this, [this](int position) {
        FProfileScale = position / 10.0;
        // The edit's signals are blocked while its text is set to follow the spin box.
        const QSignalBlocker block(FEdit1);
        FEdit1->setText(print::ProfileScaleText(position));
    });
    // A typed scale or font size is taken once the field is left (or Preview or OK pressed),
    // never half typed: what prints is what the field then shows.
    connect(FEdit1, &QLineEdit::editingFinished, this, [this] { TakeProfileScale(); });
    connect(FUpDown2, &QSpinBox::valueChanged, this, [this](int size) {
        FChoices.fontSize = size;
        const QSignalBlocker block(FEdit2);
        FEdit2->setText(QString::number(size));
    });
    connect(FEdit2, &QLineEdit::editingFinished, this, [this] { TakeFontSize(); });
    connect(FButtonSetup, &QPushButton::clicked, this, [this] { Setup(); });
    // The selection window is shown over this dialog by first making the dialog its transient
    // owner.
    OnSelectDives = [this] {
        if (auto* selection = AppContext().Window<TSelectForm>())
            print::ShowStandingOn(*selection, *this, [selection] { selection->ShowFrom(true); });
    };
    // On closing the print dialog after a selection, the selection is reset and the selection
    // window stands on its own parent again.
    OnEndSelection = [] {
        if (auto* selection = AppContext().Window<TSelectForm>()) {
            selection->ResetSelection();
            print::StandOnParent(*selection);
        }
    };
    connect(FButtonSelect, &QPushButton::clicked, this, [this] {
        // Remembered so that done can undo the selection; showEvent clears it each time the dialog
        // opens.
        FSelectOpened = true;
        if (OnSelectDives)
            OnSelectDives();
    });
    connect(FButtonPreview, &QPushButton::clicked, this, [this] {
        // Preview does nothing when a typed value is refused; it uses the combo's current index
        // directly.
        if (TakeProfileScale() && TakeFontSize())
            FPrintForm.PreviewReport(FComboBox1->currentIndex(), Choices());
    });
    connect(FButtonOK, &QPushButton::clicked, this, [this] {
        if (!TakeProfileScale() || !TakeFontSize())
            return;
        // All buttons and options are disabled until PrintReport returns.
        EnableButtons(false);
        const bool printed = FPrintForm.PrintReport(FChoices.report, Choices());
        EnableButtons(true);
        // Not printed (no printer, no such report, a failure said so): the dialog stays.
        if (printed)
            accept();
    });
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    Restore();
}

// Takes the scale typed in Edit1; unchanged text is accepted as it is. Otherwise the text must
// read as a number that ProfileScaleTaken turns into a spin position, which is then set on the
// spin box, the scale and the edit. A refused text restores the kept text, beeps, shows the
// refusal and returns false, which stops Preview and OK.
bool TPrintDialog::TakeProfileScale() {
    const QString typed = FEdit1->text();
    const QString kept = print::ProfileScaleText(FUpDown1->value());
    if (typed == kept)
        return true;
    const std::optional<double> value = ReadTypedNumber(typed, TypedQuantity::Number);
    const std::optional<int> position =
        value && !typed.trimmed().isEmpty() ? print::ProfileScaleTaken(*value) : std::nullopt;
    if (!position) {
        // The kept value is shown before the message, whose focus ends the edit once more.
        FEdit1->setText(kept);
        AppContext().Prompts().beep(platform::Beep::Error);
        AppContext().Prompts().error(print::ProfileScaleRefusal(QuotedHead(typed)));
        return false;
    }
    FUpDown1->setValue(*position);
    // Set here as well so the scale is right even when the spin box already held this position and
    // emitted no change; e.g. position 5 gives 0.5.
    FProfileScale = *position / 10.0;
    FEdit1->setText(print::ProfileScaleText(*position));
    return true;
}

// Follows the same steps as TakeProfileScale for the font size, read as a whole number and checked
// by FontSizeTaken.
bool TPrintDialog::TakeFontSize() {
    const QString typed = FEdit2->text();
    const QString kept = QString::number(FUpDown2->value());
    if (typed == kept)
        return true;
    const std::optional<std::int64_t> value = ReadWholeNumber(typed);
    const std::optional<int> size =
        value && !typed.trimmed().isEmpty() ? print::FontSizeTaken(*value) : std::nullopt;
    if (!size) {
        FEdit2->setText(kept);
        AppContext().Prompts().beep(platform::Beep::Error);
        AppContext().Prompts().error(print::FontSizeRefusal(QuotedHead(typed)));
        return false;
    }
    FUpDown2->setValue(*size);
    // Set directly for the same reason as the scale: setValue emits nothing when the size is
    // unchanged.
    FChoices.fontSize = *size;
    FEdit2->setText(QString::number(*size));
    return true;
}

// Starts from FChoices, keeping fields no widget shows, such as setupDone and centred. It then
// overwrites every field the widgets hold with their current state.
print::PrintChoices TPrintDialog::Choices() const {
    print::PrintChoices c = FChoices;
    c.report = FComboBox1->currentIndex();
    c.scalePosition = FUpDown1->value();
    c.fontSize = FUpDown2->value();
    c.colourIndex = FColorComboBox1->currentIndex();
    c.colour = FColorComboBox1->currentData().value<QColor>();
    c.greyScale = FCheckBoxTraces->isChecked();
    for (size_t i = 0; i < FStatistics.size(); ++i)
        c.statistics[i] = FStatistics[i]->isChecked();
    return c;
}

// The profile options (scale and grey scale), the font size and colour, and the statistics boxes
// are each enabled as a group, as EnabledReportOptions says for the report.
void TPrintDialog::EnableReportOptions(int report) {
    const print::ReportOptionsEnabled e = print::EnabledReportOptions(report);
    for (QWidget* w : {static_cast<QWidget*>(FEdit1), static_cast<QWidget*>(FUpDown1),
                       static_cast<QWidget*>(FLabel2), static_cast<QWidget*>(FCheckBoxTraces)})
        w->setEnabled(e.profileScale);
    for (QWidget* w : {static_cast<QWidget*>(FEdit2), static_cast<QWidget*>(FUpDown2),
                       static_cast<QWidget*>(FLabel3), static_cast<QWidget*>(FColorComboBox1),
                       static_cast<QWidget*>(FLabel4)})
        w->setEnabled(e.fontAndColour);
    for (QCheckBox* box : FStatistics)
        box->setEnabled(e.statistics);
}

void TPrintDialog::EnableButtons(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(FButtonSetup), static_cast<QWidget*>(FButtonSelect),
                       static_cast<QWidget*>(FButtonPreview), static_cast<QWidget*>(FButtonOK),
                       static_cast<QWidget*>(FButtonCancel), static_cast<QWidget*>(FComboBox1)})
        w->setEnabled(enabled);
    // When disabling, print::kNoReport is passed so the report options go off with the buttons;
    // enabling restores the options of the chosen report.
    EnableReportOptions(enabled ? FChoices.report : print::kNoReport);
}

// Prints the last chosen report with the dialog's current widget values, without showing the
// dialog; whether it printed is not used.
void TPrintDialog::PrintLastChoice() {
    FPrintForm.PrintReport(FChoices.report, Choices());
}

// Loads the stored choices into the widgets. Setting the combo and spin boxes fires their
// handlers, which write the same values back into FChoices. The edits and FProfileScale are then
// set explicitly in case no signal fired.
void TPrintDialog::Restore() {
    FChoices = print::ReadPrintChoices(FStorage);
    FComboBox1->setCurrentIndex(FChoices.report);
    // A stored colour index past the list is clamped to its last entry, e.g. 12 with ten colours
    // becomes 9.
    FColorComboBox1->setCurrentIndex(std::min(FChoices.colourIndex, FColorComboBox1->count() - 1));
    FUpDown1->setValue(FChoices.scalePosition);
    FProfileScale = FChoices.scalePosition / 10.0;
    FEdit1->setText(print::ProfileScaleText(FChoices.scalePosition));
    FUpDown2->setValue(FChoices.fontSize);
    FEdit2->setText(QString::number(FChoices.fontSize));
    FCheckBoxTraces->setChecked(FChoices.greyScale);
    for (size_t i = 0; i < FStatistics.size(); ++i)
        FStatistics[i]->setChecked(FChoices.statistics[i]);
    // The stored printer is applied only after a Setup has once been accepted. Its name is applied
    // only when printing is possible and a name was stored; its orientation and paper are applied
    // in every such case.
    if (FChoices.setupDone) {
        const print::StoredPrinter stored = print::ReadStoredPrinter(UserSettings());
        QPrinter& printer = FPrintForm.Printer();
        if (FPrintForm.CanPrint() && !stored.printerName.isEmpty())
            printer.setPrinterName(stored.printerName);
        printer.setPageOrientation(stored.Landscape() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
        printer.setPageSize(print::StoredPaper(stored));
    }
    EnableButtons(true);
    ShowPrinter();
    platform::restoreFormPlacement(FStorage, *this);
}

// Fills the three panels from the form's printer; without a printer, the first panel says that
// only preview and PDF are available.
void TPrintDialog::ShowPrinter() {
    QPrinter& printer = FPrintForm.Printer();
    FPanelPrinter->setText(FPrintForm.CanPrint()
                               ? QStringLiteral(" ") + printer.printerName()
                               : QStringLiteral(" No printer installed: preview and save as PDF"));
    FPanelPaperSize->setText(QStringLiteral(" ") + printer.pageLayout().pageSize().name());
    FPanelOrientation->setText(printer.pageLayout().orientation() == QPageLayout::Landscape
                                   ? QStringLiteral(" Landscape")
                                   : QStringLiteral(" Portrait"));
}

namespace {

// Qt's page setup finds no entry for a paper of the user's own size and shows its first paper,
// which OK would then store: its custom entry is chosen instead, with the sheet as printed.
void ShowCustomPaper(QPageSetupDialog& dialog, const QPageLayout& layout) {
    // Only a paper of custom size needs this; any other is left to the dialog.
    if (layout.pageSize().id() != QPageSize::Custom)
        return;
    auto* papers = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    auto* units = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo"));
    auto* width = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
    auto* length = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
    // The widgets are found by their object names inside Qt's dialog; if any is missing, the
    // dialog is left unchanged.
    if (!papers || !units || !width || !length)
        return;
    int custom = -1; // the one entry without a paper size of its own
    // The custom entry is the one with no item data; if several had none, the last is taken.
    for (int i = 0; i < papers->count(); ++i)
        if (!papers->itemData(i).isValid())
            custom = i;
    if (custom < 0)
        return;
    for (int i = 0; i < units->count(); ++i)
        if (units->itemData(i).toInt() == int(QPageLayout::Millimeter))
            units->setCurrentIndex(i);
    // The width and height set below are in millimetres, the unit chosen just above.
    papers->setCurrentIndex(custom);
    const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
    width->setValue(sheet.width());
    length->setValue(sheet.height());
}

} // namespace

// Runs Qt's page setup on the form's printer itself. On OK it writes the printer name (empty when
// printing is not possible), the orientation (1 landscape, 0 portrait) and the paper to the user
// settings. It also sets setupDone so that Restore applies them next time; Cancel writes nothing.
void TPrintDialog::Setup() {
    QPageSetupDialog dialog(&FPrintForm.Printer(), this);
    ShowCustomPaper(dialog, FPrintForm.Printer().pageLayout());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPrinter& printer = FPrintForm.Printer();
    print::StoredPrinter stored;
    stored.printerName = FPrintForm.CanPrint() ? printer.printerName() : QString();
    stored.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    print::StorePaper(stored, printer.pageLayout().pageSize());
    auto settings = UserSettings();
    print::WriteStoredPrinter(settings, stored);
    FChoices.setupDone = true;
    ShowPrinter();
}

// Each showing clears FSelectOpened, so only a selection opened during this showing is undone on
// close.
void TPrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FSelectOpened = false;
    // The dialog is centred on its parent's frame only while FChoices.centred is false; the flag
    // is set here and travels with the choices that Store writes.
    if (!FChoices.centred && parentWidget()) {
        FChoices.centred = true;
        move(print::CentredOn(parentWidget()->frameGeometry(), size()));
    }
}

// Copies the widgets' choices into FChoices before writing them, so a later PrintLastChoice prints
// what was last stored.
void TPrintDialog::Store() {
    const print::PrintChoices c = Choices();
    FChoices = c;
    print::WritePrintChoices(FStorage, c);
    platform::storeFormPlacement(FStorage, *this);
}

// Every close, by OK, Cancel or otherwise, stores the choices and the placement first.
void TPrintDialog::done(int result) {
    Store();
    QDialog::done(result);
    // The selection made for printing is undone with the dialog.
    if (FSelectOpened) {
        FSelectOpened = false;
        if (OnEndSelection)
            OnEndSelection();
    }
}
