/*
 * A modal dive editor with one tab per part of the dive, OK and Cancel buttons, and a context menu
 * for lookups. Other pages plug in through AddDiveControl, AddPageControl, AddDiveChoice and
 * AddSubPages, and through the Hooks callbacks. EditCurrentDive prepares a session and runs the
 * dialog. Showing it calls FormShow, which opens the current page's tables and begins the session,
 * then FormActivate, which restores placement, applies the rules and refreshes the DAN fields.
 * Every page change and OK first writes each editable control through UpdateRecords and stays put
 * on a refusal; Cancel, the close box and destruction cancel the session.
 */
#include "logbook/editor/ui/EditForm.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/MainRules.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/CheckListColours.h"
#include "logbook/editor/PageTables.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/ui/ListBox.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct PageDef {
    const char* sheet;
    const char* caption;
    // Passed to OpenPageTables when the page is shown.
    int tableCode;
    int helpContext; // the page's part of the user guide
};

// Tabs are added in this order, so the rows must follow the page numbers that Sheet, SelectPage
// and PageTableCodeOfPage index by.
constexpr PageDef kPages[EditorPageCount] = {
    {"LogSheet", "Logbook", 0, 39},
    {"LocationSheet", "Dive Site", 1, 40},
    {"BuddiesSheet", "Buddies", 2, 42},
    {"ConditionsSheet", "Conditions", 3, 43},
    {"GasTankSheet", "Gas/Tank", 4, 44},
    {"GearSheet", "Gear", 5, 45},
    {"ActivitiesSheet", "Activities", 6, 46},
    {"TypeSheet", "Type", 7, 47},
    {"TabSheetFish", "Fish", 8, 48},
    {"NotesSheet", "Notes", 0, 49},
    {"DANSheet", "DAN", 0, 50},
};

// One row of the Logbook page: label, dive field, tooltip and unit, where an empty string means no
// tooltip or no unit.
struct LogbookField {
    const char* label;
    const char* field;
    const char* hint;
    const char* unit; // text after the edit
};

// The Logbook page's two columns.
constexpr LogbookField kLeftColumn[] = {
    {"Date:", "Date", "The date of the dive.", ""},
    {"Dive Time start:", "Immersion", "Enter the start time of the dive the format is hrs:mins.",
     ""},
    {"Interval:", "Intvl", "The interval between dives.", ""},
    {"Rep. No:", "RepetitiveNo", "", ""},
    {"Dive Time:", "DiveTime", "The number of minutes the dive lasted.", "min."},
    {"End:", "OutTime", "The end time.", ""},
    {"Max. Depth:", "MaxDepth", "The maximum depth of the dive.", ""},
    {"Max. Temp.:", "MaxWaterTemperature", "Maximum water temperature during the dive.", ""},
    {"Min. Temp.:", "MinWaterTemperature", "Minimum water temperature during the dive.", ""},
};
// The altitude combo is inserted after this column's first row (see BuildLogbookPage).
constexpr LogbookField kRightColumn[] = {
    {"MB-level:", "SecFact", "The microbubble-level of the dive computer.", ""},
    {"Dive Time Alarm:", "TimeLimit", "Time setting for maximum dive time attention message.",
     "min."},
    {"Max. Depth Alarm:", "DepthLimit", "Depth setting for maximum depth attention message.", ""},
    {"Desat. Before:", "DesatBefore", "Desaturation before the dive.", ""},
    {"Desat. After:", "DesatAfter", "The time to desaturate.", ""},
    {"CNS Before:", "CNSBefore", "CNS O2% before the dive.", ""},
    {"CNS After:", "CNSAfter", "CNS O2% after the dive.", ""},
    {"No Fly Before:", "NoFlyBefore", "No fly time before the dive.", ""},
    {"No Fly Time:", "NoFly", "No fly time after the dive.", ""},
};

// Triple and Colour convert between QColor and the TRGBTriple that CheckListColours works with;
// alpha is dropped.
TRGBTriple Triple(const QColor& c) {
    return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
}

QColor Colour(TRGBTriple t) {
    return QColor(t.Red, t.Green, t.Blue);
}

} // namespace

int PageTableCodeOfPage(int page) {
    // Pages out of range give table code 0.
    return page >= 0 && page < EditorPageCount ? kPages[page].tableCode : 0;
}

TEditForm::TEditForm(TDiveData& data, platform::settings::FormStorage storage, QWidget* mainWindow)
    : QDialog(mainWindow), m_data(data),
      m_storage(std::make_unique<platform::settings::FormStorage>(std::move(storage))),
      m_mainWindow(mainWindow), m_session(data) {
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QStringLiteral("Edit dive"));
    setProperty("helpContext", 13); // its page of the user guide
    setModal(true);
    // Removes the title bar's context-help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every page's tab stays in sight: the editor is as wide as its tabs.
    PageControl1->setUsesScrollButtons(false);
    for (const PageDef& p : kPages) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(p.sheet));
        sheet->setProperty("helpContext", p.helpContext);
        PageControl1->addTab(sheet, QString::fromLatin1(p.caption));
    }
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter and Escape never close the editor by themselves.
    for (QPushButton* b : {ButtonOK, ButtonCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    PopupMenuEditer = new QMenu(this);
    PopupMenuEditer->setObjectName(QStringLiteral("PopupMenuEditer"));
    // Each menu action asks ActiveLookup for the code of the lookup it applies to and hands that
    // code to run; without ActiveLookup the action does nothing.
    auto lookupItem = [this](const char* name, const char* caption, auto run) {
        QAction* a = PopupMenuEditer->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, run] {
            if (Hooks.ActiveLookup)
                run(Hooks.ActiveLookup());
        });
    };
    // Insert and Edit differ only in the flag they pass to OpenLookupPanel.
    lookupItem("MenuItemInsert", "Insert", [this](int code) {
        if (Hooks.OpenLookupPanel)
            Hooks.OpenLookupPanel(code, true);
    });
    lookupItem("MenuItemEdit", "Edit", [this](int code) {
        if (Hooks.OpenLookupPanel)
            Hooks.OpenLookupPanel(code, false);
    });
    lookupItem("MenuItemDelete", "Delete", [this](int code) {
        if (Hooks.DeleteLookup)
            Hooks.DeleteLookup(code);
    });

    // Only the Logbook and Notes sheets are filled here; page installers such as InstallEditDan
    // fill the others.
    BuildLogbookPage(Sheet(LogSheet));
    BuildNotesPage(Sheet(NotesSheet));
    // The tab is chosen before currentChanged is connected, so building the editor never reaches
    // PageChanged.
    PageControl1->setCurrentIndex(LogSheet);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { PageChanged(page); });
    // This is the starting size; the stored placement replaces it on the first activation.
    resize(632, 453);
}

TEditForm::~TEditForm() {
    // The program ends while the editor is shown: that is Cancel too.
    if (m_session.IsOpen()) {
        // Cancel comes before End, as in reject.
        m_session.Cancel();
        m_session.End();
    }
}

QWidget* TEditForm::Sheet(int page) const {
    return PageControl1->widget(page);
}

void TEditForm::BuildLogbookPage(QWidget* sheet) {
    auto* grid = new QGridLayout(sheet);
    // Each column is a label at `column`, its edit at column+1 and its unit at column+2. The right
    // column starts at 4, which leaves grid column 3 as the gap.
    auto addColumn = [&](const auto& fields, int column) {
        int row = 0;
        for (const LogbookField& f : fields) {
            auto* label = new QLabel(QString::fromLatin1(f.label), sheet);
            auto* edit = new TDBFieldEdit(m_data.tblDive, QString::fromLatin1(f.field), sheet);
            // The first character is tested because an empty string means no tooltip.
            if (*f.hint)
                edit->setToolTip(QString::fromLatin1(f.hint));
            label->setBuddy(edit);
            grid->addWidget(label, row, column);
            grid->addWidget(edit, row, column + 1);
            if (*f.unit)
                grid->addWidget(new QLabel(QString::fromLatin1(f.unit), sheet), row, column + 2);
            AddDiveControl(edit);
            ++row;
            // The altitude class follows the microbubble level.
            if (column > 0 && row == 1) {
                // Example: in the right column, MB-level fills row 0, which leaves row at 1. The
                // altitude combo takes row 1 and Dive Time Alarm moves to row 2. The left column
                // starts at 0, so it never gets the combo.
                grid->addWidget(new QLabel(QStringLiteral("Altitude Class:"), sheet), row, column);
                ComboBoxAltitude = new QComboBox(sheet);
                ComboBoxAltitude->setObjectName(QStringLiteral("ComboBoxAltitude"));
                ComboBoxAltitude->setMaxVisibleItems(6);
                // The filter gives the combo the same Enter and Escape handling as the dive
                // controls.
                ComboBoxAltitude->installEventFilter(this);
                connect(ComboBoxAltitude, &QComboBox::activated, this,
                        [this](int item) { AltitudeChosen(item); });
                grid->addWidget(ComboBoxAltitude, row, column + 1);
                ++row;
            }
        }
    };
    addColumn(kLeftColumn, 0);
    addColumn(kRightColumn, 4);
    grid->setColumnMinimumWidth(3, 24);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    // The right column has 9 fields plus the altitude row, which fill rows 0 to 9, so row 10 takes
    // the spare height.
    grid->setRowStretch(int(std::size(kRightColumn)) + 1, 1);
    // The end time is computed: never entered, never a tab stop.
    for (TDBFieldControl* c : m_diveControls)
        if (c->FieldName() == QLatin1String("OutTime"))
            c->Widget()->setFocusPolicy(Qt::NoFocus);
}

void TEditForm::BuildNotesPage(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    auto* group = new QGroupBox(QStringLiteral("Notes"), sheet);
    auto* inner = new QVBoxLayout(group);
    // Enter inserts line breaks in this memo, because eventFilter leaves Enter alone for memos.
    auto* remarks = new TDBFieldMemo(m_data.tblDive, QStringLiteral("Remarks"), group);
    inner->addWidget(remarks);
    layout->addWidget(group);
    AddDiveControl(remarks);
}

void TEditForm::AddDiveControl(TDBFieldControl* control) {
    m_diveControls.push_back(control);
    // The filter gives the control the form's Enter and Escape handling.
    control->Widget()->installEventFilter(this);
}

void TEditForm::AddPageControl(TDBFieldControl* control) {
    // Page controls are written by UpdateRecords after the dive controls, but they get neither the
    // key filter nor rule colouring.
    m_pageControls.push_back(control);
}

void TEditForm::AddDiveChoice(QWidget* control) {
    m_diveChoices.push_back(control);
    // Choices get Enter and Escape through the filter, but UpdateRecords never writes them.
    control->installEventFilter(this);
}

void TEditForm::AddSubPages(QTabWidget* pages) {
    // Each registered tab widget is reset to its first tab in FormShow.
    m_subPages.push_back(pages);
}

void TEditForm::AddCheckList(TCheckListBoxU* list) {
    // The text colours are derived from the list's base and highlight colours, and the list is
    // repainted with them.
    const TCheckListColours colours =
        CheckListColours(Triple(list->palette().color(QPalette::Base)),
                         Triple(list->palette().color(QPalette::Highlight)));
    list->TextNormal = Colour(colours.TextNormal);
    list->TextSelected = Colour(colours.TextSelected);
    list->viewport()->update();
}

void TEditForm::AddLookupPopup(QWidget* control) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& at) {
        PopupMenuEditer->popup(control->mapToGlobal(at));
    });
}

void TEditForm::SelectPage(int page) {
    // Pages out of range are ignored.
    if (page >= 0 && page < EditorPageCount)
        PageControl1->setCurrentIndex(page);
}

void TEditForm::OpenPageTables(int code) {
    ::OpenPageTables(m_data, code);
}

void TEditForm::CloseEditPanels() {
    if (Hooks.CloseEditPanels)
        Hooks.CloseEditPanels();
}

void TEditForm::EditCurrentDive() {
    // When PrepareOpen fails, the editor is not shown, but the navigator below is still refreshed.
    if (m_session.PrepareOpen()) {
        exec();
        // The loop ended without the editor closing (the program ends): Cancel.
        if (m_session.IsOpen()) {
            m_session.Cancel();
            m_session.End();
        }
    }
    if (OnRefreshNavigator)
        OnRefreshNavigator();
}

void TEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The pages' and sheets' buttons, wherever they were built, take Enter (see eventFilter).
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
            b->installEventFilter(this);
    // Only a show from the program, with no session open, starts one. A spontaneous show from the
    // window system begins nothing again.
    if (!event->spontaneous() && !m_session.IsOpen()) {
        FormShow();
        FormActivate();
    }
}

void TEditForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the editor becomes active again during a session, the rules and the DAN fields are
    // read again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_session.IsOpen())
        FormActivate();
}

void TEditForm::FormShow() {
    for (QTabWidget* pages : m_subPages)
        pages->setCurrentIndex(0);
    // A failure leaves no session: the user can only cancel.
    RunCommand(QStringLiteral("Edit dive"), [this] {
        // The shown page's tables are opened before the session begins, both inside the same
        // command.
        PageShow(PageControl1->currentIndex());
        m_session.Begin();
    });
    setWindowTitle(QStringLiteral("Edit dive [nr. ") +
                   m_data.tblDive.field(QStringLiteral("DiveNumber")).asString() +
                   QStringLiteral("]"));
    if (Hooks.SelectTankPage)
        Hooks.SelectTankPage(1);
    // The focus starts on Cancel, not on a data control.
    ButtonCancel->setFocus();
}

void TEditForm::FormActivate() {
    // The stored placement is restored only at the first activation of this form object.
    if (!m_placementRestored) {
        m_placementRestored = true;
        platform::restoreFormPlacement(*m_storage, *this);
    }
    // While the stored Tag of ButtonOK reads 0, the editor is placed by FirstShowPosition relative
    // to the main window. The Tag is then set to 2, so this happens once per storage.
    if (m_storage->readInteger(QStringLiteral("ButtonOK"), QStringLiteral("Tag")) == 0 &&
        m_mainWindow) {
        m_storage->writeInteger(QStringLiteral("ButtonOK"), QStringLiteral("Tag"), 2);
        move(FirstShowPosition(m_mainWindow->frameGeometry(), frameGeometry().size()));
    }
    ApplyRules();
    if (Hooks.ShowDANFields)
        Hooks.ShowDANFields();
}

void TEditForm::ApplyRules() {
    const platform::db::Dataset& dive = m_data.tblDive;
    TEditorDiveFacts facts;
    // Without a dive row, the facts keep their defaults.
    if (dive.isActive() && !dive.isEmpty()) {
        facts.DiveComputerType = dive.field(QStringLiteral("DiveComputerType")).asInteger();
        facts.HasProfile = !dive.field(QStringLiteral("Profile")).asBytes().isEmpty();
        facts.Mode = std::uint32_t(dive.field(QStringLiteral("Mode")).asInteger());
        facts.AltitudeIdx = int(dive.field(QStringLiteral("AltitudeIdx")).asInteger());
    }
    facts.LengthUnit = m_data.Context.Units.LengthUnit;
    if (ShownProfile)
        facts.Profile = ShownProfile();
    // The rules are recomputed at every activation. A field the rules do not name (nullopt) stays
    // editable.
    m_rules = EditorRules(facts);
    for (TDBFieldControl* c : m_diveControls)
        c->SetReadOnlyColoured(FieldReadOnly(m_rules, c->FieldName()).value_or(false));
    // Clearing and refilling do not emit activated, so AltitudeChosen does not run here.
    ComboBoxAltitude->clear();
    ComboBoxAltitude->addItems(m_rules.AltitudeItems);
    ComboBoxAltitude->setCurrentIndex(m_rules.AltitudeItem);
    ColourReadOnly(*ComboBoxAltitude, m_rules.AltitudeReadOnly);
}

void TEditForm::AltitudeChosen(int item) {
    const std::optional<int> stored = AltitudeToStore(m_rules, item);
    // A refused item sets the combo back to the item the rules last held.
    if (!stored) {
        ComboBoxAltitude->setCurrentIndex(m_rules.AltitudeItem);
        return;
    }
    platform::db::Dataset& dive = m_data.tblDive;
    if (!dive.isEditing())
        dive.edit();
    dive.field(QStringLiteral("AltitudeIdx")).setValue(*stored);
    // The new item is kept in m_rules so that a later refusal falls back to it.
    m_rules.AltitudeItem = *stored;
}

void TEditForm::PageShow(int page) {
    // A refused page change returns to this page.
    m_shownPage = page;
    OpenPageTables(PageTableCodeOfPage(page));
    if (Hooks.PageShown)
        Hooks.PageShown(page);
}

void TEditForm::PageChanged(int page) {
    // Before a session is open, a page change only switches the tab.
    if (!m_session.IsOpen())
        return;
    CloseEditPanels();
    // The lookup panels are closed before the controls are written.
    if (TDBFieldControl* refused = UpdateRecords()) {
        // The page with the refused text stays, for the user to correct it.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(m_shownPage);
        refused->Widget()->setFocus();
        return;
    }
    // The dive list refresh and the showing of the page run as separate commands.
    RunCommand(QStringLiteral("Edit dive"), [this] { m_session.RefreshDiveList(); });
    RunCommand(QStringLiteral("Edit dive"), [this, page] { PageShow(page); });
}

TDBFieldControl* TEditForm::UpdateRecords() {
    // Dive controls are written before page controls, and read-only ones are skipped. The first
    // refusal stops the loop. Example: if Date is refused, typed text in Max. Depth stays
    // unwritten until the next attempt.
    for (const auto* controls : {&m_diveControls, &m_pageControls})
        for (TDBFieldControl* c : *controls)
            if (!c->IsReadOnly() && !c->UpdateRecord())
                return c;
    return nullptr;
}

void TEditForm::StoreSettings() {
    platform::storeFormPlacement(*m_storage, *this);
    // Kept beside the placement, where the program reads them when it starts.
    const auto& units = m_data.Context.Units;
    // Unit settings are stored beside the form's placement.
    m_storage->writeBool(QStringLiteral("RadioButtonFull"), QStringLiteral("Checked"),
                         units.ShowFullVolume);
    m_storage->writeBool(QStringLiteral("CheckBoxT1"), QStringLiteral("Checked"),
                         units.UseVanDerWaals);
}

void TEditForm::ButtonOKClick() {
    if (!m_session.IsOpen())
        return;
    // The refused control already has the focus and the user has been told, by the contract of
    // UpdateRecord.
    if (UpdateRecords())
        return; // the refused field keeps the focus
    CloseEditPanels();
    bool ok = false;
    // Refused before the edit was stored, the session stays open with the user's values for
    // another try; past that only reading the logbook back failed, and the editor closes.
    if ((!RunCommand(QStringLiteral("Edit dive"), [this, &ok] { ok = m_session.Ok(); }) || !ok) &&
        m_session.IsOpen())
        return;
    // m_closing makes reject do nothing while the accepted editor closes, so nothing cancels the
    // stored edit.
    m_closing = true;
    done(QDialog::Accepted);
    // The session ends after the dialog is done, then the settings are stored.
    RunCommand(QStringLiteral("Edit dive"), [this] { m_session.End(); });
    StoreSettings();
    m_closing = false;
}

void TEditForm::ButtonCancelClick() {
    reject();
}

void TEditForm::reject() {
    // A reject that arrives while the editor is already closing is ignored.
    if (m_closing)
        return;
    m_closing = true;
    CloseEditPanels();
    if (m_session.IsOpen()) {
        RunCommand(QStringLiteral("Cancel"), [this] { m_session.Cancel(); });
        // After a cancel, TankOptionsRestored lets the tank page take back its options.
        if (Hooks.TankOptionsRestored)
            Hooks.TankOptionsRestored();
    }
    QDialog::reject();
    // The logbook locked by another program must not keep the editor from closing.
    RunCommand(QStringLiteral("Cancel"), [this] { m_session.End(); });
    StoreSettings();
    m_closing = false;
}

void TEditForm::closeEvent(QCloseEvent* event) {
    // The close box is Cancel; the close itself is never refused.
    if (isVisible())
        reject();
    event->accept();
}

void TEditForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Escape and Enter that reach the dialog are swallowed, so QDialog neither rejects on
        // Escape nor presses a button on Enter.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

TDBFieldControl* TEditForm::DiveControlOf(QObject* object) const {
    for (TDBFieldControl* c : m_diveControls)
        if (c->Widget() == object)
            return c;
    return nullptr;
}

void TEditForm::DiveKeyEscape() {
    // Escape drops the whole dive's pending edit, not only the focused control's text: every dive
    // control reloads and the DAN combos read the row again.
    platform::db::Dataset& dive = m_data.tblDive;
    if (dive.isEditing())
        dive.cancel();
    for (TDBFieldControl* c : m_diveControls)
        c->Reload();
    if (Hooks.ShowDANFields)
        Hooks.ShowDANFields();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event goes on unchanged.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The buttons are no default buttons, so that Enter elsewhere never closes the editor; Enter
    // on a focused button presses it, as Space does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched))) {
        auto* button = static_cast<QAbstractButton*>(watched);
        if (button->isEnabled() && button->isVisible())
            button->click();
        return true;
    }
    TDBFieldControl* control = DiveControlOf(watched);
    const bool choice =
        watched == ComboBoxAltitude ||
        std::find(m_diveChoices.begin(), m_diveChoices.end(), watched) != m_diveChoices.end();
    if (!control && !choice)
        return QDialog::eventFilter(watched, event);
    // In a memo, Enter is left to the memo, which takes it as a line break.
    const bool memo = control && qobject_cast<QPlainTextEdit*>(control->Widget());
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !memo) {
        // A refused text keeps the focus in its control and the key is consumed.
        if (control && !control->UpdateRecord())
            return true;
        // Enter moves the focus to OK without pressing it; a second Enter then presses OK through
        // the button branch above.
        ButtonOK->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Escape in any dive control or dive choice, the altitude combo included, cancels the
        // dive's edit.
        DiveKeyEscape();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
