// The settings window's personalization page: owner and emergency texts, screen, language, model
// 17's units, workload and heart-rate limits.

#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/DCSettingsOther.h"
#include "link/DCSettingsPersonal.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/Stepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace dcsettings;
using namespace dcsettings_window;

namespace {
// The editor's text with every character as typed: the plain-text form turns a no-break space
// into a blank. A paragraph or a Shift+Return line break ends a line.
QString TypedText(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    // Without this, lines would be split by the Unicode paragraph and line separators instead of
    // the newline the field conversions see.
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}
} // namespace

// The owner and emergency groups share columns 0 and 1 equally across three rows; column 2 holds
// the screen, language and units stack above the workload group, and row 2 takes the spare height.
QWidget* TDiveComputerSettings::BuildPersonalPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPersonal"));
    auto* grid = new QGridLayout(page);
    const QString note =
        QStringLiteral("NOTE:\nPlease confirm each line with ENTER. Avoid writing over a line.");
    // Builds one text group and hands its group, editor and Clear button back through the
    // reference parameters; the editor is named after the group with "Text" appended, e.g.
    // "reOwnerText".
    auto text = [&](const char* name, const char* clear, const QString& title, QGroupBox*& box,
                    QPlainTextEdit*& editor, QPushButton*& clearButton) {
        box = Group(page, name, title);
        auto* layout = new QVBoxLayout(box);
        editor = new QPlainTextEdit(box);
        editor->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
        // No wrapping, so each line on screen is one line of the text, as the note asks.
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        clearButton = new QPushButton(QStringLiteral("Clear"), box);
        clearButton->setObjectName(QLatin1String(clear));
        auto* noteLabel = new QLabel(note, box);
        noteLabel->setWordWrap(true);
        layout->addWidget(editor, 1);
        layout->addWidget(noteLabel);
        layout->addWidget(clearButton, 0, Qt::AlignRight);
    };
    text("reOwner", "bClearOwner", QStringLiteral("Owner information:"), gbOwner, mOwner,
         bClearOwner);
    text("reEmergency", "bClearEmergency", QStringLiteral("Emergency information:"), gbEmergency,
         mEmergency, bClearEmergency);
    grid->addWidget(gbOwner, 0, 0, 3, 1);
    grid->addWidget(gbEmergency, 0, 1, 3, 1);

    auto* side = new QVBoxLayout;
    gbScreen = Group(page, "gbScreen", QStringLiteral("Screen configuration:"));
    auto* screen = new QVBoxLayout(gbScreen);
    cbDisplayType = new QComboBox(gbScreen);
    cbDisplayType->setObjectName(QStringLiteral("cbDisplayType"));
    cbDisplayType->addItems({QStringLiteral("Classic"), QStringLiteral("Classic with grid"),
                             QStringLiteral("Light"), QStringLiteral("Full")});
    cbRotateDsp = new QCheckBox(QStringLiteral("Rotate 180\u00B0"), gbScreen);
    cbRotateDsp->setObjectName(QStringLiteral("cbRotateDsp"));
    screen->addWidget(cbDisplayType);
    screen->addWidget(cbRotateDsp);
    side->addWidget(gbScreen);
    gbLanguage = Group(page, "gbLanguage", QStringLiteral("Language:"));
    cbLanguage = new QComboBox(gbLanguage);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    (new QVBoxLayout(gbLanguage))->addWidget(cbLanguage);
    side->addWidget(gbLanguage);

    gbUnitsLength = Radios(page, "gbUnitsLength", QStringLiteral("Length"),
                           {QStringLiteral("m"), QStringLiteral("ft")});
    gbUnitsTemp = Radios(page, "gbUnitsTemp", QStringLiteral("Temperature"),
                         {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F")});
    gbUnitsPressure = Radios(page, "gbUnitsPressure", QStringLiteral("Pressure"),
                             {QStringLiteral("bar"), QStringLiteral("psi")});
    auto* units = new QHBoxLayout;
    units->addWidget(gbUnitsLength.Box);
    units->addWidget(gbUnitsTemp.Box);
    units->addWidget(gbUnitsPressure.Box);
    side->addLayout(units);
    grid->addLayout(side, 0, 2);

    gbWorkload = Group(page, "gbWorkload", QStringLiteral("Workload:"));
    auto* workload = new QGridLayout(gbWorkload);
    cbWL = new QComboBox(gbWorkload);
    cbWL->setObjectName(QStringLiteral("cbWL"));
    workload->addWidget(cbWL, 0, 0, 1, 2);
    // The heart-rate and limit groups sit inside the workload group, so disabling it disables them
    // too.
    gbHeartRate = Group(gbWorkload, "gbHeartRate", QStringLiteral("Heart-rate:"));
    rbHeartrate = Radios(gbHeartRate, "rbHeartrate", QString(),
                         {QStringLiteral("On"), QStringLiteral("Off")});
    rbHeartrate.Box->setFlat(true);
    (new QVBoxLayout(gbHeartRate))->addWidget(rbHeartrate.Box);
    workload->addWidget(gbHeartRate, 1, 0);
    gbHRLimits = Group(gbWorkload, "gbHRLimits", QStringLiteral("HR Limits:"));
    auto* hr = new QFormLayout(gbHRLimits);
    eMaxHR = Stepper(gbHRLimits, "eMaxHR", MaxHeartRateLowest, MaxHeartRateHighest, 1,
                     QStringLiteral(" bpm"));
    eBaseHR = Stepper(gbHRLimits, "eBaseHR", BaseHeartRateLowest, BaseHeartRateHighest, 1,
                      QStringLiteral(" bpm"));
    hr->addRow(QStringLiteral("Max"), eMaxHR);
    hr->addRow(QStringLiteral("Base"), eBaseHR);
    workload->addWidget(gbHRLimits, 1, 1);
    grid->addWidget(gbWorkload, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    pcDCSettings->addTab(page, QStringLiteral("Personalization"));
    return page;
}

// Each handler that writes to work_ is guarded by updating_, which the fill methods set while they
// put values into the controls.
void TDiveComputerSettings::ConnectPersonalPage() {
    OnItem(gbUnitsLength, [this](int) { gbUnitsClick(); });
    OnItem(gbUnitsTemp, [this](int item) {
        if (!updating_ && work_.IsZenthra())
            work_.SetFahrenheit(item == 1);
    });
    OnItem(gbUnitsPressure, [this](int) { rbPsiClick(); });
    connect(cbDisplayType, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A combo box reports index -1 when cleared, which must not become a display type.
        if (!updating_ && work_.IsZenthra() && i >= 0)
            work_.DisplayType = std::uint8_t(i);
    });
    connect(cbRotateDsp, &QCheckBox::toggled, this, [this](bool checked) {
        if (!updating_)
            work_.SetRotateDisplay(checked && work_.IsZenthra());
    });
    connect(cbLanguage, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!updating_ && i >= 0)
            work_.Language = std::uint32_t(i + 1);
    });
    connect(cbWL, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_)
            ApplyWorkload();
    });
    OnItem(rbHeartrate, [this](int item) {
        if (!updating_)
            work_.SetHeartRate(item == 0);
    });
    connect(eMaxHR, &TStepper::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(eMaxHR))
            work_.MaxHeartRate = std::uint8_t(v);
    });
    connect(eBaseHR, &TStepper::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(eBaseHR))
            work_.BaseHeartRate = std::uint8_t(v);
    });
    // The editors must be in texts_ before the loop below connects them; each lambda keeps a
    // reference to its element, so texts_ must keep its elements in place while the window lives.
    texts_[0].Editor = mOwner;
    texts_[0].Field = &TDCSettings::OwnerText;
    texts_[0].Name = "Owner information";
    texts_[1].Editor = mEmergency;
    texts_[1].Field = &TDCSettings::EmergencyText;
    texts_[1].Name = "Emergency information";
    for (TTextField& t : texts_)
        connect(t.Editor, &QPlainTextEdit::textChanged, this, [this, &t] { TextEdited(t); });
    connect(bClearOwner, &QPushButton::clicked, this, [this] {
        // Clearing emits textChanged, so it goes through the same rule check as typing.
        mOwner->clear();
        mOwner->setFocus();
    });
    connect(bClearEmergency, &QPushButton::clicked, this, [this] {
        mEmergency->clear();
        mEmergency->setFocus();
    });
}

// Rebuilds the workload choices for the model, keeping the user's current choice, or taking
// work_'s workload while updating_ or when nothing is selected. If the remembered workload is not
// among the new choices, nothing is selected. ApplyWorkload then runs with the earlier updating_
// restored, so outside a fill it stores the kept choice.
void TDiveComputerSettings::EnableWorkloadGroup() {
    const TWorkloadAvailability a = WorkloadAvailabilityOf(work_);
    const TWorkloadGroup g = WorkloadGroupOf(a);
    const int index = cbWL->currentIndex();
    const TWorkload remembered = updating_ || index < 0
                                     ? WorkloadOf(work_)
                                     : TWorkload(workloadChoices_[std::size_t(index)]);
    const bool was = updating_;
    updating_ = true;
    // Clearing and refilling under updating_ keeps the combo's index signals from calling
    // ApplyWorkload midway.
    cbWL->clear();
    workloadChoices_.clear();
    for (const TWorkload w : g.Choices) {
        cbWL->addItem(QLatin1String(WorkloadText(w)));
        // workloadChoices_ runs parallel to the combo: item i stands for workloadChoices_[i].
        workloadChoices_.push_back(int(w));
    }
    gbWorkload->setEnabled(editable_ && work_.IsZenthra() && g.GroupEnabled);
    Grey(gbWorkload, !g.GroupEnabled);
    gbHeartRate->setEnabled(g.HeartRateEnabled);
    gbHRLimits->setEnabled(g.LimitsGroupEnabled);
    cbWL->setEnabled(g.ChoiceEnabled);
    Grey(cbWL, g.ChoiceGrey);
    const auto at = std::find(workloadChoices_.begin(), workloadChoices_.end(), int(remembered));
    cbWL->setCurrentIndex(at == workloadChoices_.end() ? -1 : int(at - workloadChoices_.begin()));
    updating_ = was;
    ApplyWorkload();
}

// With nothing selected the controls are set as for Off, but nothing is written; a selection is
// stored only outside updating_. The heart-rate buttons and limits are then set from work_ as it
// now stands.
void TDiveComputerSettings::ApplyWorkload() {
    const int index = cbWL->currentIndex();
    const TWorkloadAvailability a = WorkloadAvailabilityOf(work_);
    const TWorkload w =
        index < 0 ? TWorkload::Off : TWorkload(workloadChoices_[std::size_t(index)]);
    if (index >= 0 && !updating_)
        dcsettings::ApplyWorkload(work_, w);
    const TWorkloadControls c = WorkloadControlsOf(w, a);
    {
        // Blocked so showing the stored state does not run the heart-rate handler and store it
        // again.
        const QSignalBlocker block(rbHeartrate.Buttons);
        rbHeartrate.SetItem(work_.IsHeartRate() ? 0 : 1);
    }
    rbHeartrate.Box->setEnabled(c.HeartRateButtons);
    for (TStepper* e : {eMaxHR, eBaseHR})
        e->setEnabled(c.Limits);
    ShowHeartRates();
}

// Values are set under updating_ so the steppers' handlers do not write them back; a stepper left
// disabled is then blanked.
void TDiveComputerSettings::ShowHeartRates() {
    const bool was = updating_;
    updating_ = true;
    eMaxHR->SetValue(work_.MaxHeartRate);
    eBaseHR->SetValue(work_.BaseHeartRate);
    updating_ = was;
    eMaxHR->SetBlank(!OwnEnabled(eMaxHR));
    eBaseHR->SetBlank(!OwnEnabled(eBaseHR));
}

// An error from LanguageItems still leaves the returned items listed, and its warning comes after
// updating_ is restored.
void TDiveComputerSettings::FillLanguageList() {
    std::string error;
    const std::vector<std::string> items = LanguageItems(work_.LanguageList, error);
    const bool was = updating_;
    updating_ = true;
    cbLanguage->clear();
    for (const std::string& item : items)
        cbLanguage->addItem(Q(item));
    // Language is one-based: 3 selects item 2; 0, or a number beyond the list, leaves nothing
    // selected.
    cbLanguage->setCurrentIndex(
        int(work_.Language) - 1 < cbLanguage->count() ? int(work_.Language) - 1 : -1);
    updating_ = was;
    if (!error.empty())
        prompts().warning(Q(error));
}

// Loads both texts under updating_ so TextEdited ignores the change, then makes the loaded text
// the accepted baseline and clears Due, which also turns any already queued check into a no-op.
void TDiveComputerSettings::ShowPersonalTexts() {
    if (!work_.IsZenthra())
        return;
    const bool was = updating_;
    updating_ = true;
    mOwner->setPlainText(Q(EditorTextOfField(work_.OwnerText)));
    mEmergency->setPlainText(Q(EditorTextOfField(work_.EmergencyText)));
    updating_ = was;
    for (TTextField& t : texts_) {
        t.Accepted = TypedText(*t.Editor);
        t.Due = false;
    }
}

// The first change queues one check through the event loop and sets Due; further changes before it
// runs queue nothing, so a burst of edits is checked once against Accepted.
void TDiveComputerSettings::TextEdited(TTextField& text) {
    if (updating_ || text.Due)
        return;
    text.Due = true;
    QMetaObject::invokeMethod(
        this, [this, &text] { CheckText(text); }, Qt::QueuedConnection);
}

// Compares the whole edited text with the last accepted one. A kept rule makes it the new baseline
// and stores it; a broken one restores the baseline, beeps and warns.
void TDiveComputerSettings::CheckText(TTextField& text) {
    if (!text.Due)
        return;
    text.Due = false;
    const QString edited = TypedText(*text.Editor);
    const TTextRule broken = BrokenTextRule(text.Accepted.toStdString(), edited.toStdString());
    if (broken == TTextRule::Kept) {
        text.Accepted = edited;
        // Stored as each edit is taken: a write button takes no focus, so no edit is left behind.
        work_.*text.Field = FieldOfEditorText(edited.toStdString());
        return;
    }
    // The cursor goes back to where the refused edit began.
    qsizetype start = 0;
    // start becomes the length of the common prefix: with "AB" accepted and "AXB" typed it is 1,
    // so the cursor lands between A and B.
    while (start < text.Accepted.size() && start < edited.size() &&
           text.Accepted[start] == edited[start])
        ++start;
    const bool was = updating_;
    updating_ = true;
    // Restored under updating_ so this textChanged queues no new check.
    text.Editor->setPlainText(text.Accepted);
    QTextCursor cursor = text.Editor->textCursor();
    cursor.setPosition(int(start));
    text.Editor->setTextCursor(cursor);
    updating_ = was;
    prompts().beep(platform::Beep::Information);
    prompts().warning(Q(TextRuleWarning(broken, text.Name)));
}

// Runs any check still queued at once; CheckText returns early for a text that is not Due.
void TDiveComputerSettings::CheckTexts() {
    for (TTextField& t : texts_)
        CheckText(t);
}
