/*
 * Builds the lookup parts of the dive editor's Location, Conditions, Tank and Gear pages and runs
 * their lookup combos and inline name panels. Each lookup has a code: 0 to 2 for the conditions, 3
 * for the suit, 4 to 8 for the site and its attributes, and 9 to 14 for the tank lookups, where 9
 * to 11 share one combo and 12 to 14 another. A choice or a newly typed name in a combo is posted
 * to the record the combo edits, and the lists that show it are refreshed. The popup menu's edit
 * and delete reach OpenPanel and DeleteValue through the form's hooks. Only one panel is open at a
 * time, and its page stays disabled until PanelOk or PanelCancel closes it.
 */
#include "logbook/editor/ui/EditLookups.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/PageTables.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/LookupWidgets.h"
#include "platform/db/Dataset.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::db::Dataset;
using namespace lookup_widgets;

// Builds the four inline panels, then the four pages, then installs the hooks. Each multi-page
// hook captures the hook installed before it as `next` and calls it after its own work, so
// features installed earlier keep running. ActiveLookup, OpenLookupPanel and DeleteLookup are
// replaced outright.
TEditLookups::TEditLookups(TEditForm& form, TDiveData& data)
    : QObject(&form), m_form(form), m_data(data), m_values(data, form.Session()), m_panel(m_values),
      m_tankSheet(m_values), m_siteSheets(m_values) {
    m_panels[SuitPanel] =
        MakePanel(SuitPanel, "SuitEditPanel", "EditSuits", "SuitEditOkBtn", "SuitEditCancelBtn");
    m_panels[CondPanel] =
        MakePanel(CondPanel, "CondEditPanel", "EditCond", "CondOkBtn", "CondCancelBtn");
    m_panels[SitePanel] =
        MakePanel(SitePanel, "LocationEditPanel", "EditSites", "LocOKBtn", "LocCancelBtn");
    m_panels[TankPanel] =
        MakePanel(TankPanel, "TankEditPanel", "EditTanks", "TankEditOkBtn", "TankEditCancelBtn");
    BuildLocationPage(form.Sheet(LocationSheet));
    BuildConditionsPage(form.Sheet(ConditionsSheet));
    BuildTankPage(form.Sheet(GasTankSheet));
    BuildGearPage(form.Sheet(GearSheet));

    TEditorHooks& hooks = form.Hooks;
    hooks.ActiveLookup = [this] { return ActiveLookup; };
    hooks.OpenLookupPanel = [this](int code, bool newRow) { OpenPanel(code, newRow); };
    hooks.DeleteLookup = [this](int code) { DeleteValue(code); };
    // Passes 8 + tank, so tanks 1 to 3 become 9 to 11, the tank lookup codes.
    hooks.SelectTankPage = [this, next = hooks.SelectTankPage](int tank) {
        SelectTankPage(8 + tank);
        if (next)
            next(tank);
    };
    // The open lookup panel and sheets are closed here before the next feature closes its own.
    hooks.CloseEditPanels = [this, next = hooks.CloseEditPanels] {
        CloseEditPanels();
        if (next)
            next();
    };
    hooks.PageShown = [this, next = hooks.PageShown](int page) {
        if (page == LocationSheet) {
            StandOnDiveSite();
            ShowSiteAttributeDetails();
        }
        // A click does not set the tank codes (see BindCombo), so the active lookup comes from the
        // tank sheet in front: TabSheetTank[1] gives 10, TabSheetTank[2] gives 11, and anything
        // else gives 9.
        if (page == GasTankSheet) {
            const QWidget* shown = PageControlTank->currentWidget();
            ActiveLookup = shown == TabSheetTank[1] ? 10 : shown == TabSheetTank[2] ? 11 : 9;
        }
        if (next)
            next(page);
    };
}

// The frame stays a hidden child of the form until OpenPanel moves it into the group whose lookup
// it edits.
TEditLookups::TPanel TEditLookups::MakePanel(TPanelKind kind, const char* name, const char* edit,
                                             const char* ok, const char* cancel) {
    TPanel p;
    p.Frame = new QFrame(&m_form);
    p.Frame->setObjectName(QString::fromLatin1(name));
    p.Frame->setFrameShape(QFrame::StyledPanel);
    p.Frame->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(p.Frame);
    row->setContentsMargins(4, 2, 4, 2);
    p.Edit = new QLineEdit(p.Frame);
    p.Edit->setObjectName(QString::fromLatin1(edit));
    p.Ok = new QPushButton(QStringLiteral("OK"), p.Frame);
    p.Ok->setObjectName(QString::fromLatin1(ok));
    p.Cancel = new QPushButton(QStringLiteral("Cancel"), p.Frame);
    p.Cancel->setObjectName(QString::fromLatin1(cancel));
    // This keeps either button from becoming the dialog's default button when it takes the focus.
    for (QPushButton* b : {p.Ok, p.Cancel})
        b->setAutoDefault(false);
    row->addWidget(p.Edit, 1);
    row->addWidget(p.Ok);
    row->addWidget(p.Cancel);
    p.Frame->hide();
    connect(p.Ok, &QPushButton::clicked, this, [this] { PanelOk(); });
    connect(p.Cancel, &QPushButton::clicked, this, [this] { PanelCancel(); });
    // After Enter the focus goes where the user goes on: the editor's OK, or the tank sheet's.
    OnEnterEscape(
        p.Edit,
        [this, kind] {
            // A refused name keeps the panel open, and PanelOk has already put the focus back on
            // its edit.
            if (!PanelOk())
                return;
            if (kind == TankPanel && TabSheetTankEdit->isVisible())
                ButtonTankOK->setFocus();
            else if (kind == SitePanel && PageControlSite->currentWidget() == TabSheetSiteEdit)
                ButtonSEditOK->setFocus();
            else if (kind == SitePanel && PageControlSite->currentWidget() == TabSheetSiteEdit2)
                ButtonSEdit2OK->setFocus();
            else
                m_form.ButtonOK->setFocus();
        },
        [this, kind] {
            PanelCancel();
            // Escape on either site edit sheet returns the focus to that page's site edit OK
            // button.
            if (kind == SitePanel && PageControlSite->currentWidget() != TabSheetSite)
                ButtonSEditOK->setFocus();
            else
                m_form.ButtonOK->setFocus();
        });
    return p;
}

// The combo edits the kind's field on its owner record and offers the rows of the kind's table. It
// is stored under its code, which Combo later maps from shared codes.
TDBLookupCombo* TEditLookups::MakeCombo(int code, const char* name, QWidget* parent) {
    const TLookupKind kind = LookupOfCode(code);
    auto* combo = new TDBLookupCombo(m_values.OwnerRecord(kind.Owner), kind.Field,
                                     m_values.Table(kind.Table), parent);
    combo->setObjectName(QString::fromLatin1(name));
    BindCombo(combo, code);
    m_combos[size_t(code)] = combo;
    return combo;
}

void TEditLookups::BindCombo(TDBLookupCombo* combo, int code) {
    connect(combo, &TDBLookupCombo::entered, this, [this, code] { Entered(code); });
    // Only codes up to 8 are set by a press. The tank codes come from the tank sheet shown (see
    // PageShown).
    connect(combo, &TDBLookupCombo::mouseDown, this, [this, code] {
        if (code <= 8)
            ActiveLookup = code;
    });
    connect(combo, &TDBLookupCombo::closedUp, this, [this, code] { ClosedUp(code); });
    connect(combo, &TDBLookupCombo::newLookupRec, this,
            [this, code](const QString& text) { NewLookupRec(code, text); });
    // The combo's edit would offer its own text menu.
    m_form.AddLookupPopup(combo);
    m_form.AddLookupPopup(combo->lineEdit());
}

// Shared codes fold onto one combo. For example, Combo(11) returns m_combos[9] and Combo(14)
// returns m_combos[12]. A code outside the table gives nullptr.
TDBLookupCombo* TEditLookups::Combo(int code) const {
    if (code >= 9 && code <= 11)
        code = 9;
    if (code >= 12 && code <= 14)
        code = 12;
    return code >= 0 && code < LookupCodeCount ? m_combos[size_t(code)] : nullptr;
}

void TEditLookups::BuildConditionsPage(QWidget* sheet) {
    auto* weather = Group("gbWeather", "Weather", sheet);
    auto* water = Group("gbUnderwater", "Water", sheet);
    m_conditionGroups[0] = weather;
    m_conditionGroups[1] = m_conditionGroups[2] = water;
    auto* weatherGrid = new QGridLayout(weather);
    auto* waterGrid = new QGridLayout(water);
    struct Row {
        int code;
        const char* combo;
        const char* label;
    };
    const Row rows[] = {{0, "DBLookupComboPlusWeather", "Weather:"},
                        {1, "DBLookupComboPlusSurface", "Surface:"},
                        {2, "DBLookupComboPlusUnderwater", "Underwater:"}};
    for (const Row& r : rows) {
        QGroupBox* host = m_conditionGroups[r.code];
        QGridLayout* grid = r.code == 0 ? weatherGrid : waterGrid;
        const int line = r.code == 2 ? 1 : 0;
        auto* combo = MakeCombo(r.code, r.combo, host);
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), host), line, 0);
        grid->addWidget(combo, line, 1);
    }
    struct Edit {
        QGroupBox* host;
        const char* field;
        const char* label;
    };
    const Edit edits[] = {{weather, "AirTemperature", "Air Temperature:"},
                          {water, "MinWaterTemperature", "Min. Water Temperature:"},
                          {water, "MaxWaterTemperature", "Max. Water Temperature:"},
                          {water, "Visibility", "Visibility:"}};
    int weatherLine = 1, waterLine = 2;
    for (const Edit& e : edits) {
        auto* edit = new TDBFieldEdit(m_data.tblDive, QString::fromLatin1(e.field), e.host);
        QGridLayout* grid = e.host == weather ? weatherGrid : waterGrid;
        int& line = e.host == weather ? weatherLine : waterLine;
        auto* label = new QLabel(QString::fromLatin1(e.label), e.host);
        label->setBuddy(edit);
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line++, 1);
        m_form.AddDiveControl(edit);
    }
    // A click on a group chooses its lookup; in the water group, the one at the click's height.
    new TMouseDown(weather, [this] { ActiveLookup = 0; });
    new TMouseDown(water, [this, water](const QPoint& at) {
        const QWidget* underwater = m_combos[2];
        // A click at or below the underwater combo's top edge picks 2; a click above it picks 1.
        ActiveLookup = at.y() >= underwater->mapTo(water, QPoint(0, 0)).y() ? 2 : 1;
    });
    for (QGroupBox* g : {weather, water}) {
        m_form.AddLookupPopup(g);
        AddToSheet(sheet, g);
    }
}

void TEditLookups::BuildGearPage(QWidget* sheet) {
    m_suitGroup = Group("GroupBoxSuit", "Suit", sheet);
    auto* row = new QHBoxLayout(m_suitGroup);
    row->addWidget(MakeCombo(3, "DBLookupComboPlusSuit", m_suitGroup));
    new TMouseDown(m_suitGroup, [this] { ActiveLookup = 3; });
    m_form.AddLookupPopup(m_suitGroup);
    AddToSheet(sheet, m_suitGroup);
}

// Moves the site table onto the dive's SiteIdx row. It does nothing when the table is closed, when
// a site row is being edited, or when the dive has a negative index.
void TEditLookups::StandOnDiveSite() {
    Dataset& site = m_data.tblSite;
    const std::int32_t idx = CurrentIdx(m_data.tblDive, QStringLiteral("SiteIdx"));
    if (site.isActive() && !site.isEditing() && idx >= 0)
        site.locate(QStringLiteral("Idx"), idx);
}

// For example, code 6 gives SitePanel. Codes 0 to 2 and any code not listed fall to CondPanel.
TEditLookups::TPanelKind TEditLookups::PanelOf(int code) const {
    if (code == 3)
        return SuitPanel;
    if (code >= 4 && code <= 8)
        return SitePanel;
    if (code >= 9 && code <= 14)
        return TankPanel;
    return CondPanel;
}

// Codes 9 to 11 give their own tank slot's data group, and codes 12 to 14 give the tank edit
// sheet's group. A code with no group gives nullptr, and OpenPanel then opens nothing.
QWidget* TEditLookups::PanelHost(int code) const {
    if (code == 3)
        return m_suitGroup;
    if (code == 4)
        return GroupBoxSite;
    if (code >= 9 && code <= 11)
        return TankDataGroup[TankSlotOfCode(code) - 1];
    if (code >= 12 && code <= 14)
        return GroupBoxEditTank;
    if (code >= 0 && code <= 2)
        return m_conditionGroups[code];
    if (code >= 5 && code <= 8)
        return m_siteAttributeGroups[code - 5];
    return nullptr;
}

void TEditLookups::OpenPanel(int code, bool newRow) {
    // An out-of-range code from the popup falls back to 0, the weather lookup.
    if (code < 0 || code >= LookupCodeCount)
        code = 0;
    QWidget* host = PanelHost(code);
    // A second request while a panel is open is ignored.
    if (!host || m_panelCode >= 0)
        return;
    const TPanel& p = m_panels[PanelOf(code)];
    std::optional<QString> text;
    // m_panel.Open yields the text to edit. No text, or a failed command, opens nothing and leaves
    // the page enabled.
    if (!RunCommand(QStringLiteral("Edit lookup"), [&] { text = m_panel.Open(code, newRow); }) ||
        !text)
        return;
    m_panelCode = code;
    EnablePageOf(code, false);
    p.Edit->setText(*text);
    // The frame is reparented into the group, so the geometry below is in group coordinates. A
    // combo outside the group puts the frame at the group's top.
    p.Frame->setParent(host);
    TDBLookupCombo* combo = Combo(code);
    // Over the combo it edits, so the group's title stays readable.
    const int top = combo && host->isAncestorOf(combo) ? combo->mapTo(host, QPoint(0, 0)).y() : 0;
    p.Frame->setGeometry(0, top, host->width(), p.Frame->sizeHint().height());
    p.Frame->raise();
    p.Frame->show();
    p.Edit->setFocus();
    p.Edit->selectAll();
}

// Returns false only for a refused name, which leaves the panel open. It returns true when no
// panel is open and also when the command failed, so the Enter handler moves the focus on in those
// cases too.
bool TEditLookups::PanelOk() {
    if (m_panelCode < 0)
        return true;
    const int code = m_panelCode;
    const TPanel& p = m_panels[PanelOf(code)];
    const QString name = p.Edit->text();
    if (RefuseName(m_values.Table(LookupOfCode(code).Table), name)) {
        p.Edit->setFocus();
        return false;
    }
    // The panel is closed before the command runs, so even a failing command leaves it hidden and
    // the page re-enabled.
    m_panelCode = -1;
    p.Frame->hide();
    const bool done = RunCommand(QStringLiteral("Edit lookup"), [&] {
        m_panel.Ok(name);
        // Condition values also feed tblConditionQuery, which is reopened to read the change.
        if (code <= 2)
            ReopenDataSet(m_data.tblConditionQuery);
    });
    EnablePageOf(code, true);
    if (!done)
        return true;
    // These follow-ups run only after a successful command. Tank slot codes open the tank edit
    // sheet on the new lookup row, code 4 opens the site edit sheet, and codes 5 and 7 open the
    // second site edit sheet.
    if (code >= 9 && code <= 11)
        OpenTankEditSheet(m_values.NewLookupRow, m_panel.SavedTankIdx);
    else if (code == 4)
        OpenSiteEdit(m_values.NewLookupRow);
    else if (code == 5 || code == 7)
        OpenSiteEdit2(m_values.NewLookupRow, code);
    return true;
}

void TEditLookups::PanelCancel() {
    if (m_panelCode < 0)
        return;
    const int code = m_panelCode;
    m_panelCode = -1;
    m_panels[PanelOf(code)].Frame->hide();
    RunCommand(QStringLiteral("Edit lookup"), [&] {
        m_panel.Cancel();
        // Cancelling a site lookup reloads the dive list and puts the site table back on the
        // dive's site.
        if (code >= 4 && code <= 8) {
            m_values.RefreshDiveList();
            StandOnDiveSite();
        }
    });
    EnablePageOf(code, true);
    if (code >= 4 && code <= 8)
        ShowSiteAttributeDetails();
}

// Order: the lookup panel is cancelled first, then the second site sheet, the site sheet and the
// tank sheet are each confirmed through their OK handlers.
void TEditLookups::CloseEditPanels() {
    if (m_panelCode >= 0)
        PanelCancel();
    if (m_siteSheets.SiteEdit2Open())
        ButtonSEdit2OKClick();
    if (m_siteSheets.SiteEditOpen())
        ButtonSEditOKClick();
    if (m_tankSheet.IsOpen() || TankEditSheetShown())
        TankSheetOk();
}

void TEditLookups::DeleteValue(int code) {
    if (code < 0 || code >= LookupCodeCount)
        code = 0;
    // A non-empty refusal means the value was kept.
    QString refusal;
    RunCommand(QStringLiteral("Delete lookup"), [&] {
        refusal = m_values.DeleteValue(code);
        if (code <= 2)
            ReopenDataSet(m_data.tblConditionQuery);
        // After a site is deleted, its pictures are read again.
        if (code == 4 && m_data.tblSitePictures.isActive())
            RefreshPictureTable(m_data.tblSitePictures, true);
    });
    if (!refusal.isEmpty()) {
        m_data.Context.Prompts().beep(platform::Beep::Warning);
        m_data.Context.Prompts().information(refusal);
    } else if (code == 4 && m_form.Hooks.SiteChanged)
        m_form.Hooks.SiteChanged();
}

// A pending edit on the combo's record is posted when the combo signals entered.
void TEditLookups::Entered(int code) {
    if (code <= 8)
        ActiveLookup = code;
    Dataset& record = Combo(code)->Record();
    if (record.isEditing())
        RunCommand(QStringLiteral("Edit lookup"), [&] { record.post(); });
}

// Runs when the drop-down closes with the record in edit. A value of 0 or more is posted, and a
// negative value drops the edit.
void TEditLookups::ClosedUp(int code) {
    TDBLookupCombo* combo = Combo(code);
    Dataset& record = combo->Record();
    if (!record.isEditing())
        return;
    RunCommand(QStringLiteral("Edit lookup"), [&] {
        if (combo->Value() >= 0)
            record.post();
        else
            record.cancel();
        // Codes up to 4 and the tank slots reload the dive list. Codes 5 to 8 reload their own
        // lookup row. Codes 12 to 14 reload nothing.
        if (code <= 4 || (code >= 9 && code <= 11))
            m_values.RefreshDiveList();
        else if (code <= 8)
            m_values.RefreshLookupRow(m_values.Table(LookupOfCode(code).Table));
        if (code == 4) {
            m_values.RefreshLookupRow(m_data.tblSite);
            StandOnDiveSite();
            if (m_data.tblSitePictures.isActive())
                RefreshPictureTable(m_data.tblSitePictures, true);
        }
    });
    // These notifications run after the command even if it failed.
    if (code == 4 && m_form.Hooks.SiteChanged)
        m_form.Hooks.SiteChanged();
    if (code >= 5 && code <= 8)
        ShowSiteAttributeDetails();
    if (code >= 9 && code <= 11 && m_form.Hooks.TankChanged)
        m_form.Hooks.TankChanged();
}

// Returns true after an error beep and message when LookupNameRefusal objects to the name.
bool TEditLookups::RefuseName(const Dataset& table, const QString& name) {
    const std::optional<QString> refusal = LookupNameRefusal(table, name);
    if (refusal) {
        m_data.Context.Prompts().beep(platform::Beep::Error);
        m_data.Context.Prompts().error(*refusal);
    }
    return refusal.has_value();
}

// Typed text that names no row is added, or found, and chosen. Site names go through AddTypedSite.
// For example, a new surface name gets its idx from FindOrAddLookupValue and is written into the
// combo's data field.
void TEditLookups::NewLookupRec(int code, const QString& text) {
    TDBLookupCombo* combo = Combo(code);
    Dataset& record = combo->Record();
    if (RefuseName(combo->List(), text)) {
        combo->Reload(); // the record keeps its value
        return;
    }
    RunCommand(QStringLiteral("Edit lookup"), [&] {
        const std::int32_t idx = code == 4 ? m_values.AddTypedSite(text)
                                           : m_values.FindOrAddLookupValue(combo->List(), text);
        if (!record.isEditing())
            record.edit();
        record.field(combo->DataField()).setValue(idx);
    });
    // The record is now in edit with a chosen value, so ClosedUp posts it and refreshes as for a
    // choice from the list.
    ClosedUp(code);
}

// Disables or re-enables whatever the open panel must not let the user leave or change.
void TEditLookups::EnablePageOf(int code, bool on) {
    switch (PanelOf(code)) {
    case SuitPanel:
        EnableGearPage(on);
        break;
    case CondPanel:
        EnableConditionsPage(on);
        break;
    case SitePanel:
        EnableSitePage(on);
        // The site name panel also locks OK and Cancel, so the editor can't close under it.
        if (code == 4) {
            m_form.ButtonOK->setEnabled(on);
            m_form.ButtonCancel->setEnabled(on);
        }
        break;
    case TankPanel:
        // Panels for codes 12 to 14 sit on the tank edit sheet and leave the tank page alone.
        if (code <= 11)
            EnableTankPage(on);
        break;
    // This case only completes the switch over the enum.
    case PanelKindCount:
        break;
    }
}

void TEditLookups::EnablePopup(bool on) {
    for (QAction* a : m_form.PopupMenuEditer->actions())
        a->setEnabled(on);
}

// The suit panel locks the dialog's buttons, the gear page's controls and the popup menu.
void TEditLookups::EnableGearPage(bool on) {
    m_form.ButtonOK->setEnabled(on);
    m_form.ButtonCancel->setEnabled(on);
    EnableNamed(m_form.Sheet(GearSheet),
                {"InsertGearBtn", "Weight", "EditGear", "DefaultGearCheckBox", "ChangeGearBtn",
                 "DeleteGearBtn", "clbGear"},
                on);
    EnablePopup(on);
}

void TEditLookups::EnableConditionsPage(bool on) {
    m_form.ButtonOK->setEnabled(on);
    m_form.ButtonCancel->setEnabled(on);
    EnableNamed(m_form.Sheet(ConditionsSheet),
                {"AirTemperature", "MinWaterTemperature", "MaxWaterTemperature", "Visibility"}, on);
    // Switching off leaves the combo being edited as it is.
    for (int code = 0; code <= 2; ++code)
        if (on || code != m_panel.Code())
            m_combos[size_t(code)]->setEnabled(on);
    EnablePopup(on);
}

void TEditLookups::EnableSitePage(bool on) {
    EnableNamed(m_form.Sheet(LocationSheet),
                {"ButtonSEditOK", "ButtonSEditCancel", "DBLookupComboPlusLocation",
                 "DBLookupComboPlusPlatform", "DBLookupComboPlusWater", "DBLookupComboPlusBottom",
                 "DBEditSLatitude", "DBEditSLongitude", "DBEditSAltitude", "DBEditSDepth",
                 "DBEditSitePic", "GroupBoxSitePic"},
                on);
    // While a panel is open the user stays on the sheet.
    PageControlSite->tabBar()->setEnabled(on &&
                                          PageControlSite->currentWidget() != TabSheetSiteEdit &&
                                          PageControlSite->currentWidget() != TabSheetSiteEdit2);
    EnablePopup(on);
}

// The object is a child of the form, which deletes it.
TEditLookups* InstallEditLookups(TEditForm& form, TDiveData& data) {
    return new TEditLookups(form, data);
}
