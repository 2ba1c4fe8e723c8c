/*
 * Builds the Program Options dialog: check boxes for appearance, alarms, markers, import and
 * export; a three-digit marker maximum with its spinner; and a nickname edit bound to a logbook
 * table. Every toggle writes straight into AppContext().Options through the handler that AddBox
 * connects, and the spinner writes UpDownMax. showEvent snapshots the options and opens the
 * nickname table. done() restores the snapshot on Cancel, then posts or cancels the nickname under
 * RunCommand, and closes only when that succeeds or the result is Cancel. Options are written on
 * close and on destruction; the placement is written only after a showing.
 */
#include "core/ui/UserName.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/HintFilter.h"
#include "core/ui/Main.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// FPosition starts at min until SetPosition or a typed number moves it.
TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), FAssociate(associate), FMin(min), FMax(max), FPosition(min) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FUp = new QToolButton(this);
    FDown = new QToolButton(this);
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {FUp, FDown}) {
        b->setFixedSize(16, 11);
        // Auto-repeat lets a held arrow keep stepping, one step per click.
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    // The edit's number is taken over before each step, as typed.
    const auto step = [this](int delta) {
        // SpinnerNumber decides whether the edit holds a number it accepts for min to max; if it
        // does not, the last known position is stepped instead.
        const std::optional<int> typed = SpinnerNumber(FAssociate->text(), FMin, FMax);
        // SetPosition clamps the result: in a range of 1 to 10, Up at 10 gives 11, which is
        // clamped back to 10, and the text and the signal are still renewed.
        SetPosition(typed.value_or(FPosition) + delta);
    };
    connect(FUp, &QToolButton::clicked, this, [step] { step(1); });
    connect(FDown, &QToolButton::clicked, this, [step] { step(-1); });
    // textEdited fires only for user edits, not for the setText in SetPosition, so rewriting the
    // text causes no loop; the signal here fires only when the number really changes.
    connect(FAssociate, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<int> typed = SpinnerNumber(text, FMin, FMax);
        if (typed && *typed != FPosition) {
            FPosition = *typed;
            emit PositionChanged(FPosition);
        }
    });
}

void TUpDown::SetPosition(int position) {
    // The value is clamped before it is shown, so the spinner never puts an out-of-range value
    // into the edit; PositionChanged fires even when the value is unchanged.
    FPosition = std::clamp(position, FMin, FMax);
    FAssociate->setText(QString::number(FPosition));
    emit PositionChanged(FPosition);
}

TUserNameForm::TUserNameForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UserNameForm"));
    setWindowTitle(QStringLiteral("Program Options"));
    setProperty("helpContext", 101); // its page of the user guide

    auto* appearance = new QGroupBox(QStringLiteral("Appearance Options"), this);
    auto* appearanceLayout = new QVBoxLayout(appearance);
    appearanceLayout->addWidget(
        AddBox(appearance, "CheckBoxSplash", "Show splash screen at start-up",
               "Show the Fathomlog splash screen when the program is starting up."));
    appearanceLayout->addWidget(
        AddBox(appearance, "CheckBoxToolTips", "Show tooltips",
               "Show additional information about the control, when you pass the mouse over it."));

    auto* user = new QGroupBox(QStringLiteral("User Name"), this);
    auto* userLayout = new QHBoxLayout(user);
    DBEdit1 = new QLineEdit(user);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setToolTip(QStringLiteral("Logbook owner's nickname to be shown with the logbook."));
    DBEdit1->setMaxLength(50);
    DBEdit1->setEnabled(false); // until a logbook binding is installed
    // The filter turns Enter and Escape in this edit into focus moves (see eventFilter).
    DBEdit1->installEventFilter(this);
    connect(DBEdit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Without a bound, open table, the typed text stays only in the edit.
        if (!FUserName || !FUserName->isActive())
            return;
        // Each change runs under RunCommand named "Nickname"; the first change puts the row into
        // edit mode, and it stays there until CloseUserName posts or cancels.
        RunCommand(QStringLiteral("Nickname"), [&] {
            if (FUserName->state() == platform::db::DatasetState::Browse)
                FUserName->edit(); // an empty table gets its row here
            FUserName->field(QStringLiteral("Text")).setText(text);
        });
    });
    ButtonDetails = new QPushButton(QStringLiteral("Details"), user);
    ButtonDetails->setObjectName(QStringLiteral("ButtonDetails"));
    ButtonDetails->setEnabled(false);
    // Details stays disabled until SetDetailsHandler installs a handler; with no auto-default,
    // Enter does not trigger it.
    ButtonDetails->setAutoDefault(false);
    connect(ButtonDetails, &QPushButton::clicked, this, [this] {
        // An empty handler makes the click do nothing.
        if (FDetailsHandler)
            RunCommand(QStringLiteral("Details"), [this] { FDetailsHandler(this); });
    });
    userLayout->addWidget(DBEdit1, 1);
    userLayout->addWidget(ButtonDetails);

    auto* alarms = new QGroupBox(QStringLiteral("Alarms"), this);
    auto* alarmLayout = new QGridLayout(alarms);
    struct Spec {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Spec alarmSpecs[] = {
        {"AlarmMissedDeco", "Missed decompression stop",
         "Show missed decompression stop alarms with dive profiles."},
        {"AlarmMissedSafetyStop", "Missed level stop",
         "Show missed level stop alarms with dive profiles."},
        {"AlarmAscent", "Ascent alarm", "Show ascent alarms with dive profiles."},
        {"AlarmCNS75", "CNS 75%", "Show CNS 75% alarms with dive profiles."},
        {"AlarmCNS100", "CNS 100%", "Show CNS 100% alarms with dive profiles."},
        {"AlarmppO2", "ppO2", "Show ppO2 alarms with dive profiles."},
        {"AlarmRBT3", "RBT 3 minutes", "Show RBT 3 minutes alarms with dive profiles."},
        {"AlarmRBT0", "RBT 0 minutes", "Show RBT 0 minutes alarms with dive profiles."},
        {"AlarmWorkLoad", "Workload", "Show excessive workload alarms with dive profiles."},
        {"AlarmDepthLimit", "Max. Depth", "Show maximum depth alarms with dive profiles."},
        {"AlarmDiveTimeLimit", "Dive Time", "Show maximum dive time alarms with dive profiles."},
    };
    int i = 0;
    for (const Spec& s : alarmSpecs) {
        // The eleven alarms fill six rows per column: index i goes to row i % 6, column i / 6, so
        // AlarmRBT0 (7) sits in row 1 of the second column.
        alarmLayout->addWidget(AddBox(alarms, s.name, s.caption, s.hint), i % 6, i / 6);
        ++i;
    }

    auto* markers = new QGroupBox(QStringLiteral("Markers"), this);
    auto* markerLayout = new QGridLayout(markers);
    const Spec markerSpecs[] = {
        {"CheckBoxShow", "Show markers", "Show markers with dive profiles."},
        {"CheckBoxGenerate", "Generate bookmarks",
         "Generate bookmarks automatically after transferring dives from Kesto Rul."},
        {"CheckBoxGenStop", "Generate safety stop markers",
         "Generate safety stop bookmarks automatically after transferring dives from Kesto Rul."},
        {"CheckBoxGenBearing", "Generate bearing markers",
         "Generate bearing bookmarks automatically after transferring dives from Zenthra."},
        {"CheckBoxGenAvgReset", "Generate reset average depth markers",
         "Generate reset average depth bookmarks automatically after transferring dives from "
         "Zenthra."},
    };
    i = 0;
    for (const Spec& s : markerSpecs)
        markerLayout->addWidget(AddBox(markers, s.name, s.caption, s.hint), i++, 0, 1, 3);
    const QString maxHint =
        QStringLiteral("Maximum number of automatically generated bookmarks per dive.");
    LabelMax = new QLabel(QStringLiteral("Generate maximum of:"), markers);
    LabelMax->setObjectName(QStringLiteral("LabelMax"));
    EditMax = new QLineEdit(markers);
    EditMax->setObjectName(QStringLiteral("EditMax"));
    // A maximum length of 3 and the digit-only key filter together keep typed text to three
    // digits.
    EditMax->setMaxLength(3);
    EditMax->setFixedWidth(44);
    EditMax->setToolTip(maxHint);
    EditMax->installEventFilter(this);
    UpDownMax = new TUpDown(EditMax, UpDownMaxMin, UpDownMaxMax, markers);
    UpDownMax->setObjectName(QStringLiteral("UpDownMax"));
    UpDownMax->setToolTip(maxHint);
    // Every position change, whether from the arrows, typing or SetPosition, goes straight into
    // the running options.
    connect(UpDownMax, &TUpDown::PositionChanged, this,
            [](int position) { AppContext().Options.UpDownMax = position; });
    connect(EditMax, &QLineEdit::editingFinished, this, [this] {
        // The text returned by EditMaxTextOnExit is what SpinnerNumber checks.
        const QString text = EditMaxTextOnExit(EditMax->text());
        const std::optional<int> typed = SpinnerNumber(text, UpDownMaxMin, UpDownMaxMax);
        if (!typed) {
            // A pasted text that is no number: the field shows the kept value again.
            const QString refused = EditMax->text();
            UpDownMax->SetPosition(UpDownMax->Position());
            prompts().beep(platform::Beep::Error);
            prompts().error(EditMaxRefusal(refused));
        } else if (QString::number(*typed) != EditMax->text()) {
            UpDownMax->SetPosition(*typed); // "0" is the minimum, blanks go
        }
    });
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(LabelMax);
    maxRow->addWidget(EditMax);
    maxRow->addWidget(UpDownMax);
    maxRow->addStretch();
    markerLayout->addLayout(maxRow, i, 0, 1, 3);

    const auto besideLabel = [this](QWidget* parent, const char* boxName, const char* labelName,
                                    const QString& text, const QString& hint) {
        auto* row = new QHBoxLayout;
        // The box has no caption of its own; the wrapped label carries the text and, through the
        // event filter, toggles the box when clicked.
        QCheckBox* box = AddBox(parent, boxName, QString(), hint);
        auto* label = new QLabel(text, parent);
        label->setObjectName(QLatin1String(labelName));
        label->setToolTip(hint);
        label->setWordWrap(true);
        label->installEventFilter(this);
        row->addWidget(box, 0, Qt::AlignTop); // beside the first line of a wrapped label
        row->addWidget(label, 1);
        return std::pair{row, label};
    };
    auto* import = new QGroupBox(QStringLiteral("Import options"), this);
    auto* importLayout = new QVBoxLayout(import);
    importLayout->addWidget(AddBox(import, "CheckBoxUpdate", "Update dive information",
                                   "Update additional dive information in existing dives."));
    auto [palmRow, palmLabel] = besideLabel(
        import, "CheckBoxAutoPalm", "LabelAutoPalm",
        "Open Roamwise Palm import dialog automatically",
        "Open Roamwise Palm import dialog automatically after synchronization process.");
    LabelAutoPalm = palmLabel;
    importLayout->addLayout(palmRow);

    auto* exportBox = new QGroupBox(QStringLiteral("Export options"), this);
    auto* exportLayout = new QVBoxLayout(exportBox);
    exportLayout->addWidget(AddBox(exportBox, "CheckBoxUpdateEx", "Update existing Roamwise dives",
                                   "Updates existing dives in Roamwise logbook."));
    auto [unusedRow, unusedLabel] = besideLabel(exportBox, "CheckBoxSaveUnused", "LabelSaveUnused",
                                                "Export unused table items to Roamwise",
                                                "Exports all items from Fathomlog suit and "
                                                "conditions pull-down menus to Roamwise logbook.");
    LabelSaveUnused = unusedLabel;
    exportLayout->addLayout(unusedRow);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOKClick"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // OK and Cancel both go through done(), which may keep the dialog open on OK.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(appearance, 0, 0);
    grid->addWidget(user, 0, 1);
    grid->addWidget(alarms, 1, 0, 1, 2);
    // Markers span rows 2 and 3 of the left column, beside import above export on the right.
    grid->addWidget(markers, 2, 0, 2, 1);
    grid->addWidget(import, 2, 1);
    grid->addWidget(exportBox, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // SetFixedSize holds the dialog at the layout's size hint, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize); // fixed dialog border

    // Restore the stored options into the boxes; the change handlers fire as for a click.
    const TProgramOptions stored = TProgramOptions::Read();
    // The options are set first, so the toggled handlers find the stored values already in place.
    AppContext().Options = stored;
    for (const auto& s : OptionSwitches())
        Box(s.name)->setChecked(stored.*s.field);
    UpDownMax->SetPosition(stored.UpDownMax);
    // setChecked emits toggled only on a change, so a box stored unchecked triggers nothing; the
    // maximum's enabled state is therefore set here explicitly.
    UpdateMaxEnabled();
}

TUserNameForm::~TUserNameForm() {
    // The options are written once more at destruction, so changes survive a run that ends without
    // the dialog closing through done().
    SaveOptions();
}

QCheckBox* TUserNameForm::AddBox(QWidget* parent, const char* name, const QString& caption,
                                 const QString& hint) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    // Every box is registered under its object name, so Box() and the OptionSwitches loops find it
    // by that name.
    CheckBoxes[QLatin1String(name)] = box;
    // field is the options member whose switch name equals this box's name; the toggled handler
    // writes through it.
    bool TProgramOptions::*field = nullptr;
    for (const auto& s : OptionSwitches())
        if (qstrcmp(s.name, name) == 0)
            field = s.field;
    const QString n = QLatin1String(name);
    connect(box, &QCheckBox::toggled, this, [this, field, n](bool on) {
        AppContext().Options.*field = on;
        // Tooltips change the application's hint setting at once; every name starting with
        // CheckBoxGen, CheckBoxGenerate included, re-checks the maximum's enabled state.
        if (n == QLatin1String("CheckBoxToolTips"))
            SetApplicationHints(on);
        else if (n.startsWith(QLatin1String("CheckBoxGen")))
            UpdateMaxEnabled();
    });
    return box;
}

QCheckBox* TUserNameForm::Box(const char* name) const {
    const auto it = CheckBoxes.find(QLatin1String(name));
    // Returns null for a name that was never added.
    return it == CheckBoxes.end() ? nullptr : it->second;
}

void TUserNameForm::UpdateMaxEnabled() {
    // Only CheckBoxGenerate decides; the safety stop, bearing and average reset boxes do not.
    const bool on = Box("CheckBoxGenerate")->isChecked();
    LabelMax->setEnabled(on);
    UpDownMax->setEnabled(on);
    QPalette p = EditMax->palette();
    const QPalette base = palette();
    // The edit itself stays enabled; when off, it takes the button background and the disabled
    // text colour, so it looks greyed.
    p.setColor(QPalette::Base, on ? base.color(QPalette::Base) : base.color(QPalette::Button));
    p.setColor(QPalette::Text, on ? base.color(QPalette::WindowText)
                                  : base.color(QPalette::Disabled, QPalette::WindowText));
    EditMax->setPalette(p);
}

void TUserNameForm::SetDetailsHandler(std::function<void(QWidget*)> handler) {
    FDetailsHandler = std::move(handler);
    // An empty function disables Details again.
    ButtonDetails->setEnabled(static_cast<bool>(FDetailsHandler));
}

void TUserNameForm::SetUserNameTable(platform::db::Dataset* table) {
    FUserName = table;
    // This tracks only whether a table is bound; OpenUserName decides again on each showing from
    // the connection state.
    DBEdit1->setEnabled(table != nullptr);
}

void TUserNameForm::OpenUserName() {
    // Without an open logbook there is no nickname to edit this time.
    const bool open = FUserName && FUserName->connection().isOpen();
    DBEdit1->setEnabled(open);
    if (!open) {
        DBEdit1->clear();
        return;
    }
    // No transaction spans the showing: the details dialog opened from here stores its own, and
    // a Cancel here must not take them back.
    FUserNameOpen = true;
    FUserName->open();
    FUserName->first();
    // An empty table shows an empty nickname; otherwise the edit shows the first row's Text.
    DBEdit1->setText(FUserName->isEmpty() ? QString()
                                          : FUserName->field(QStringLiteral("Text")).asString());
}

void TUserNameForm::CloseUserName(bool accepted) {
    if (!FUserName)
        return;
    FUserNameOpen = false;
    // A cancelled or refused close, or a table left inactive, skips the posting.
    if (accepted && FUserName->isActive()) {
        // The details dialog reopens the table, which drops a nickname typed before it: the
        // nickname is what the field shows.
        const bool editing = FUserName->state() != platform::db::DatasetState::Browse;
        const QString shown = DBEdit1->text();
        // For example, an empty table with "Reef" shown gets a new row holding "Reef", while an
        // empty table with an empty field posts nothing.
        if (!editing &&
            (FUserName->isEmpty() ? !shown.isEmpty()
                                  : FUserName->field(QStringLiteral("Text")).asString() != shown)) {
            FUserName->edit(); // an empty table gets its row here
            FUserName->field(QStringLiteral("Text")).setText(shown);
        }
        if (FUserName->state() != platform::db::DatasetState::Browse) {
            // The post and the commit share one transaction that lives only for this step.
            platform::db::Transaction transaction(FUserName->connection());
            FUserName->post();
            transaction.commit();
        }
    } else if (FUserName->isActive() && FUserName->state() != platform::db::DatasetState::Browse) {
        // This drops an edit begun by typing, so the stored nickname stays as it was.
        FUserName->cancel();
    }
    // The table is closed whatever happened, after the post on OK.
    FUserName->close();
}

void TUserNameForm::SaveOptions() {
    const platform::settings::SettingsStore::Batch batch(UserSettings());
    AppContext().Options.Write();
    // The options are written every time; the placement only after the dialog has been shown at
    // least once.
    if (!FShown)
        return;
    platform::settings::FormStorage storage(UserSettings(), UserNameSection);
    platform::storeFormPlacement(storage, *this);
}

void TUserNameForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FShown = true;
    // PlaceOnFirstShow handles the first placement against the main window, keyed by the
    // "ButtonOKClick_Tag" entry; when it reports false, the stored placement is restored instead.
    if (!PlaceOnFirstShow(this, MainForm(), UserNameSection, QStringLiteral("ButtonOKClick_Tag")))
        platform::restoreFormPlacement(
            platform::settings::FormStorage(UserSettings(), UserNameSection), *this);
    // The snapshot comes first: Cancel must find it whatever the logbook does.
    FSnapshot = ProgramOptions();
    // This opens the nickname table for this showing and marks it for closing at the end.
    OpenUserName();
    // The greyed look is applied again, because it depends on the palette and on CheckBoxGenerate.
    UpdateMaxEnabled();
}

// Hidden without OK or Cancel (the program closing around the dialog): the logbook part is
// cancelled, so no transaction outlives the dialog or the logbook it began in.
void TUserNameForm::hideEvent(QHideEvent* e) {
    // This runs only when done() has not already closed the table of this showing.
    if (FUserNameOpen)
        RunCommand(QStringLiteral("Program options"), [&] { CloseUserName(false); });
    // The flag is cleared either way, so a later hide does nothing.
    FUserNameOpen = false;
    QDialog::hideEvent(e);
}

void TUserNameForm::RestoreSnapshot() {
    // setChecked fires the toggled handler of each changed box, which writes the snapshot value
    // back into the options.
    for (const auto& s : OptionSwitches())
        Box(s.name)->setChecked(FSnapshot.*s.field);
    // SetPosition emits PositionChanged, which restores the options' maximum.
    UpDownMax->SetPosition(FSnapshot.UpDownMax);
}

void TUserNameForm::done(int result) {
    const bool accepted = result == QDialog::Accepted;
    if (!accepted)
        RestoreSnapshot();
    // closed is RunCommand's result for closing the table and renewing the caption; on Cancel it
    // is ignored and the dialog closes anyway.
    const bool closed = RunCommand(QStringLiteral("Program options"), [&] {
        CloseUserName(accepted);
        // The main window's caption carries the owner's nickname.
        if (accepted && FUserName && DiveData())
            DiveData()->RefreshCaption();
    });
    // A refused OK keeps the dialog open, the edit in place, to be changed or cancelled.
    if (!closed && accepted) {
        // CloseUserName cleared the flag; setting it again lets hideEvent or the next done() close
        // the table that is still open.
        FUserNameOpen = true;
        return;
    }
    QDialog::done(result);
    // The options are saved after the dialog has closed, so on Cancel the restored snapshot is
    // what gets written.
    SaveOptions();
    // This is emitted on OK and Cancel alike.
    emit OptionsClosed();
}

bool TUserNameForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditMax && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        // Only the digits are typed; keys that type nothing printable (backspace, and the
        // dialog's Tab, Escape and Enter) go on.
        if (!text.isEmpty() && text[0].isPrint() &&
            !(text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128))
            return true;
    } else if (watched == DBEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the nickname field moves focus to OK instead of triggering the default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ButtonOK->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Escape moves focus to Cancel instead of rejecting the dialog.
            ButtonCancel->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == LabelAutoPalm || watched == LabelSaveUnused)) {
        QCheckBox* box = Box(watched == LabelAutoPalm ? "CheckBoxAutoPalm" : "CheckBoxSaveUnused");
        // The click toggles the box, whose toggled handler writes the option.
        box->setChecked(!box->isChecked());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
