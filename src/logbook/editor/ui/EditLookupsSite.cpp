// The Location page of the dive editor: the site combo on the Site sheet and the site's two
// detail sheets without tabs, Site Edit and Site Edit 2, with their OK and Cancel.

#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/details/ui/UserDetailsForm.h"
#include "logbook/editor/EditorOptions.h"
#include "logbook/editor/PageTables.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "logbook/editor/ui/LookupWidgets.h"
#include "platform/db/Dataset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using platform::db::Dataset;
using platform::db::DatasetState;
using namespace lookup_widgets;

namespace {

// The Country column's size: a longer typed text is refused; a list item is cut to it.
constexpr int kCountrySize = 50;

// Creates a page owned by `pages` and appends it as a tab, so the order of the calls decides the
// order of the tabs.
QWidget* NewSheet(QTabWidget* pages, const char* name, const char* caption) {
    auto* sheet = new QWidget(pages);
    sheet->setObjectName(QString::fromLatin1(name));
    pages->addTab(sheet, QString::fromLatin1(caption));
    return sheet;
}

// A push button with auto-default off, so it does not become a dialog's default button on focus;
// `BuildSiteEditSheet` and `BuildSiteEdit2Sheet` move focus to their OK buttons on Enter.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A small "..." tool button; the caller connects its clicks.
QToolButton* EditButton(const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    return b;
}

// A read-only data-aware edit (button-face colour, no tab stop).
TDBFieldEdit* Shown(Dataset& d, const char* field, const char* name, QWidget* parent) {
    auto* e = new TDBFieldEdit(d, QString::fromLatin1(field), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetReadOnlyColoured(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A read-only text that is not bound to any dataset. The caller sets its text: the attribute
// names, or the water type on Site Edit.
QLineEdit* ShownText(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    ColourReadOnly(*e, true);
    return e;
}

// The stretch goes first, so OK and Cancel sit at the right end of the row; the caller adds the
// row below the sheet's content.
QHBoxLayout* Buttons(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// Builds `PageControlSite` with all seven sheets, then the site combo group, then the two detail
// sheets. `PageControlSite` must exist before the detail sheets are built, because their buttons
// return to its sheets.
void TEditLookups::BuildLocationPage(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    PageControlSite = new QTabWidget(sheet);
    PageControlSite->setObjectName(QStringLiteral("PageControlSite"));
    layout->addWidget(PageControlSite, 1);
    // The Site sheet is a column of groups: the site combo first; more groups go below it.
    TabSheetSite = NewSheet(PageControlSite, "TabSheetSite", "Site");
    // Site Notes, Wreck Pictures and Wreck Notes are only created as tabs here; no pointer to them
    // is kept.
    NewSheet(PageControlSite, "TabSheetSiteNotes", "Site Notes");
    TabSheetWreck = NewSheet(PageControlSite, "TabSheetWreck", "Wrecks");
    NewSheet(PageControlSite, "TabSheetWreckPic", "Wreck Pictures");
    NewSheet(PageControlSite, "TabSheetWreckNotes", "Wreck Notes");
    TabSheetSiteEdit = NewSheet(PageControlSite, "TabSheetSiteEdit", "");
    TabSheetSiteEdit2 = NewSheet(PageControlSite, "TabSheetSiteEdit2", "");
    // The two detail sheets have no visible tab. They are reached only through `ShowSiteSheet`,
    // which also locks the tab bar while they show.
    for (QWidget* s : {TabSheetSiteEdit, TabSheetSiteEdit2})
        PageControlSite->setTabVisible(PageControlSite->indexOf(s), false);
    m_form.AddSubPages(PageControlSite);

    GroupBoxSite = Group("GroupBoxSite", "Dive Site", TabSheetSite);
    auto* row = new QHBoxLayout(GroupBoxSite);
    TDBLookupCombo* site = MakeCombo(4, "DBLookupComboPlusSites", GroupBoxSite);
    row->addWidget(site, 1);
    QToolButton* siteEdit = EditButton("SpeedButtonSiteEdit", GroupBoxSite);
    row->addWidget(siteEdit);
    // A mouse press on the group makes the site (code 4) the lookup that the popup's items act on.
    new TMouseDown(GroupBoxSite, [this] { ActiveLookup = 4; });
    m_form.AddLookupPopup(GroupBoxSite);
    AddToSheet(TabSheetSite, GroupBoxSite);
    // The double click and the "..." button share one path: run the combo's closed-up handling for
    // code 4, then open Site Edit on the dive's site as an existing row (`wasNew` false).
    auto openSiteEdit = [this] {
        ClosedUp(4);
        OpenSiteEdit(false);
    };
    connect(site, &TDBLookupCombo::doubleClicked, this, openSiteEdit);
    connect(siteEdit, &QToolButton::clicked, this, openSiteEdit);
    // The Wrecks sheet gets an empty column layout that ends in a stretch.
    new QVBoxLayout(TabSheetWreck);
    qobject_cast<QVBoxLayout*>(TabSheetWreck->layout())->addStretch(1);

    // Builds the detail sheets last; Site Edit creates the combos for codes 5 to 8.
    BuildSiteEditSheet(TabSheetSiteEdit);
    BuildSiteEdit2Sheet(TabSheetSiteEdit2);
}

// Site Edit shows the site's name read-only, four editable site values, and one group per
// attribute combo with the location's and water's details. All the site values are gathered in
// `m_siteEdits`, so OK can post them before it closes.
void TEditLookups::BuildSiteEditSheet(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    Dataset& s = m_data.tblSite;
    auto* values = Group("GroupBoxSiteEdit", "Dive Site", sheet);
    auto* grid = new QGridLayout(values);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), values), 0, 0);
    grid->addWidget(Shown(s, "Text", "DBEditSName", values), 0, 1, 1, 3);
    struct Value {
        const char* field;
        const char* name;
        const char* label;
    };
    const Value list[] = {{"Latitude", "DBEditSLatitude", "Latitude:"},
                          {"Longitude", "DBEditSLongitude", "Longitude:"},
                          {"Altitude", "DBEditSAltitude", "Altitude:"},
                          {"Depth", "DBEditSDepth", "Depth:"}};
    int at = 0;
    for (const Value& v : list) {
        auto* edit = new TDBFieldEdit(s, QString::fromLatin1(v.field), values);
        edit->setObjectName(QString::fromLatin1(v.name));
        // Two values per row: `at / 2` picks the row below the name, `at % 2` the column pair.
        // Latitude goes to row 1 cols 0–1, Longitude to row 1 cols 2–3, Altitude to row 2 cols
        // 0–1, Depth to row 2 cols 2–3.
        grid->addWidget(new QLabel(QString::fromLatin1(v.label), values), 1 + at / 2, (at % 2) * 2);
        grid->addWidget(edit, 1 + at / 2, (at % 2) * 2 + 1);
        // Enter goes on to the sheet's OK; Escape drops the site's unposted changes.
        OnEnterEscape(
            edit,
            [this, edit] {
                // `UpdateRecord` returns false when the value is refused. Focus then stays on the
                // edit, and moves to OK only once the value is stored.
                if (edit->UpdateRecord())
                    ButtonSEditOK->setFocus();
            },
            [this] {
                // Escape cancels the whole site row's pending changes, not only this field's, so
                // all four values revert at once.
                RunCommand(QStringLiteral("Edit site"), [this] { m_data.tblSite.cancel(); });
            });
        m_siteEdits.push_back(edit);
        ++at;
    }
    layout->addWidget(values);

    // The site's attributes: a combo each, the location's and water's details beside them.
    auto* attributes = new QGridLayout;
    struct Attribute {
        int code;
        const char* group;
        const char* title;
        const char* combo;
        const char* editButton;
    };
    // The codes run 5 to 8. Only location and water have an edit button, because `OpenSiteEdit2`
    // only knows saved indices for those two.
    const Attribute groups[] = {
        {5, "gbLocation", "Location", "DBLookupComboPlusLocation", "SpeedButtonLocEdit"},
        {6, "gbPlatform", "Platform", "DBLookupComboPlusPlatform", nullptr},
        {7, "gbWater", "Water", "DBLookupComboPlusWater", "SpeedButtonWaterEdit"},
        {8, "gbBottom", "Bottom", "DBLookupComboPlusBottom", nullptr},
    };
    for (const Attribute& a : groups) {
        QGroupBox* g = Group(a.group, a.title, sheet);
        // Stored by `code - 5`: 0 location, 1 platform, 2 water, 3 bottom. Indices 0 and 2 are
        // read back below for the details.
        m_siteAttributeGroups[a.code - 5] = g;
        auto* inner = new QGridLayout(g);
        TDBLookupCombo* combo = MakeCombo(a.code, a.combo, g);
        // The combo spans columns 0–5 so that the detail row added later lines up beneath it; the
        // edit button takes column 6.
        inner->addWidget(combo, 0, 0, 1, 6);
        // Enter on an attribute combo jumps to Site Edit's OK; Escape is left unhandled.
        OnEnterEscape(combo, [this] { ButtonSEditOK->setFocus(); }, {});
        if (a.editButton) {
            QToolButton* edit = EditButton(a.editButton, g);
            inner->addWidget(edit, 0, 6);
            // Marks this attribute as the popup's lookup and runs its closed-up handling, then
            // opens Site Edit 2 for that code as an existing row.
            auto open = [this, code = a.code] {
                ActiveLookup = code;
                ClosedUp(code);
                OpenSiteEdit2(false, code);
            };
            connect(edit, &QToolButton::clicked, this, open);
            connect(combo, &TDBLookupCombo::doubleClicked, this, open);
        }
        new TMouseDown(g, [this, code = a.code] { ActiveLookup = code; });
        m_form.AddLookupPopup(g);
        // The location across; the water below it with the platform and the bottom beside it.
        switch (a.code) {
        case 5:
            attributes->addWidget(g, 0, 0, 1, 2);
            break;
        case 7:
            attributes->addWidget(g, 1, 0, 2, 1);
            break;
        default:
            attributes->addWidget(g, a.code == 6 ? 1 : 2, 1);
            break;
        }
    }
    attributes->setColumnStretch(0, 3);
    attributes->setColumnStretch(1, 2);
    // The location's province, country and depth and the water's type, shown read-only.
    QGroupBox* location = m_siteAttributeGroups[0];
    // Reuses the location group's own grid and adds row 1 under the combo as label/edit pairs:
    // Province in cols 0–1, Country in 2–3, Depth in 4–5.
    auto* locationGrid = qobject_cast<QGridLayout*>(location->layout());
    Dataset& l = m_data.tblLocation;
    const std::pair<const char*, TDBFieldEdit*> details[] = {
        {"Province:", Shown(l, "Province", "DBEditLProvince", location)},
        {"Country:", Shown(l, "Country", "DBEditLCountry", location)},
        {"Depth:", Shown(l, "Depth", "DBEditLDepth", location)}};
    int column = 0;
    for (const auto& [label, edit] : details) {
        locationGrid->addWidget(new QLabel(QString::fromLatin1(label), location), 1, column);
        locationGrid->addWidget(edit, 1, column + 1);
        column += 2;
    }
    QGroupBox* water = m_siteAttributeGroups[2];
    auto* waterGrid = qobject_cast<QGridLayout*>(water->layout());
    // This text is not data-aware. `ShowSiteAttributeDetails` fills it from `ComboBoxWaterType`'s
    // item text, so Site Edit 2's combo must already exist when it runs.
    m_waterTypeShown = ShownText("EditWaterTypeShown", water);
    waterGrid->addWidget(new QLabel(QStringLiteral("Salinity:"), water), 1, 0);
    waterGrid->addWidget(m_waterTypeShown, 1, 1, 1, 5);
    layout->addLayout(attributes);
    layout->addStretch(1);

    // The Enter lambdas above read `ButtonSEditOK` only when a key is pressed, which is after this
    // assignment.
    ButtonSEditOK = Button("ButtonSEditOK", "OK", sheet);
    ButtonSEditCancel = Button("ButtonSEditCancel", "Cancel", sheet);
    layout->addLayout(Buttons(ButtonSEditOK, ButtonSEditCancel));
    connect(ButtonSEditOK, &QPushButton::clicked, this, [this] { ButtonSEditOKClick(); });
    connect(ButtonSEditCancel, &QPushButton::clicked, this, [this] { ButtonSEditCancelClick(); });
}

// Site Edit 2 shows the site read-only and edits the location's province, depth and country and
// the water's type. The attribute names are plain texts copied in by `OpenSiteEdit2`.
void TEditLookups::BuildSiteEdit2Sheet(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    Dataset& s = m_data.tblSite;
    auto* site = Group("GroupBoxSiteEdit2", "Dive Site", sheet);
    auto* siteGrid = new QGridLayout(site);
    siteGrid->addWidget(new QLabel(QStringLiteral("Name:"), site), 0, 0);
    // Every site value here is shown only; nothing on this sheet changes the site row's own
    // fields.
    siteGrid->addWidget(Shown(s, "Text", "DBEditS2Name", site), 0, 1, 1, 7);
    const std::pair<const char*, const char*> values[] = {{"Latitude:", "Latitude"},
                                                          {"Longitude:", "Longitude"},
                                                          {"Altitude:", "Altitude"},
                                                          {"Depth:", "Depth"}};
    int column = 0;
    for (const auto& [label, field] : values) {
        siteGrid->addWidget(new QLabel(QString::fromLatin1(label), site), 1, column);
        // The object names are the prefix plus the field, e.g. "DBEditS2Latitude".
        const QByteArray name = QByteArray("DBEditS2") + field;
        siteGrid->addWidget(Shown(s, field, name.constData(), site), 1, column + 1);
        column += 2;
    }
    layout->addWidget(site);

    // The location's details, edited here.
    Dataset& l = m_data.tblLocation;
    auto* location = Group("GroupBoxLocation2", "Location", sheet);
    auto* locationGrid = new QGridLayout(location);
    m_attributeNames[0] = ShownText("EditLocationName2", location);
    locationGrid->addWidget(new QLabel(QStringLiteral("Name:"), location), 0, 0);
    locationGrid->addWidget(m_attributeNames[0], 0, 1, 1, 3);
    auto* province = new TDBFieldEdit(l, QStringLiteral("Province"), location);
    province->setObjectName(QStringLiteral("DBEditProvince2"));
    auto* depth = new TDBFieldEdit(l, QStringLiteral("Depth"), location);
    depth->setObjectName(QStringLiteral("DBEditLDepth2"));
    // Country is a plain combo, not bound to the table. `writeCountry` stores it, and
    // `FillCountryCombo` reloads it whenever the location row may have changed.
    DBComboBoxCountry2 = new QComboBox(location);
    DBComboBoxCountry2->setObjectName(QStringLiteral("DBComboBoxCountry2"));
    DBComboBoxCountry2->setEditable(true);
    // With `NoInsert`, typed text is not added to the list as an item.
    DBComboBoxCountry2->setInsertPolicy(QComboBox::NoInsert);
    // Only province and depth are posted by Enter and OK; country is written on each change
    // instead.
    m_site2Edits = {province, depth};
    locationGrid->addWidget(new QLabel(QStringLiteral("Province:"), location), 1, 0);
    locationGrid->addWidget(province, 1, 1);
    locationGrid->addWidget(new QLabel(QStringLiteral("Country:"), location), 1, 2);
    locationGrid->addWidget(DBComboBoxCountry2, 1, 3);
    locationGrid->addWidget(new QLabel(QStringLiteral("Depth:"), location), 2, 0);
    locationGrid->addWidget(depth, 2, 1);
    locationGrid->setColumnStretch(1, 1);
    locationGrid->setColumnStretch(3, 1);
    layout->addWidget(location);
    // Writes nothing when the location table is inactive or empty. It puts a browsing row into
    // edit state first, then stores at most `kCountrySize` characters: a 60-character list item is
    // stored as its first 50.
    auto writeCountry = [this](const QString& text) {
        RunCommand(QStringLiteral("Edit location"), [this, text] {
            Dataset& loc = m_data.tblLocation;
            if (!loc.isActive() || loc.isEmpty())
                return;
            if (loc.state() == DatasetState::Browse)
                loc.edit();
            loc.field(QStringLiteral("Country")).setValue(text.left(kCountrySize));
        });
    };
    connect(DBComboBoxCountry2, &QComboBox::textActivated, this, writeCountry);
    // Typed text is written only when `CountryTextFits` accepts it against `kCountrySize` and the
    // stored value; otherwise nothing is written from this keystroke.
    connect(DBComboBoxCountry2->lineEdit(), &QLineEdit::textEdited, this,
            [this, writeCountry](const QString& text) {
                const Dataset& loc = m_data.tblLocation;
                const QString stored = loc.isActive() && !loc.isEmpty()
                                           ? loc.value(QStringLiteral("Country")).toString()
                                           : QString();
                if (CountryTextFits(*DBComboBoxCountry2, text, kCountrySize, stored))
                    writeCountry(text);
            });

    // The other attributes' names, and the water's type, edited here.
    auto* others = Group("GroupBoxAttributes2", "Platform, Water and Bottom", sheet);
    auto* othersGrid = new QGridLayout(others);
    const char* labels[] = {"Platform:", "Water:", "Bottom:"};
    const char* names[] = {"EditPlatformName2", "EditWaterName2", "EditBottomName2"};
    // Indices start at 1 because 0 holds the location name, so platform, water and bottom land at
    // 1, 2 and 3, matching `code - 5`.
    for (int i = 0; i < 3; ++i) {
        m_attributeNames[size_t(i + 1)] = ShownText(names[i], others);
        othersGrid->addWidget(new QLabel(QString::fromLatin1(labels[i]), others), i, 0);
        othersGrid->addWidget(m_attributeNames[size_t(i + 1)], i, 1);
    }
    ComboBoxWaterType = new QComboBox(others);
    ComboBoxWaterType->setObjectName(QStringLiteral("ComboBoxWaterType"));
    // The item's index is what `SetWaterType` stores and `WaterTypeItem` returns.
    ComboBoxWaterType->addItems(OptionTexts(TOptionList::WaterType));
    othersGrid->addWidget(new QLabel(QStringLiteral("Salinity:"), others), 1, 2);
    othersGrid->addWidget(ComboBoxWaterType, 1, 3);
    othersGrid->setColumnStretch(1, 1);
    layout->addWidget(others);
    // `activated` fires only on a user choice, so the `setCurrentIndex` calls in
    // `ShowSiteAttributeDetails` and `OpenSiteEdit2` do not re-enter this handler.
    connect(ComboBoxWaterType, &QComboBox::activated, this, [this](int item) {
        RunCommand(QStringLiteral("Water type"), [this, item] { m_siteSheets.SetWaterType(item); });
        // Reads the stored type back into this combo and into Site Edit's shown text.
        ShowSiteAttributeDetails();
    });
    layout->addStretch(1);

    ButtonSEdit2OK = Button("ButtonSEdit2OK", "OK", sheet);
    ButtonSEdit2Cancel = Button("ButtonSEdit2Cancel", "Cancel", sheet);
    layout->addLayout(Buttons(ButtonSEdit2OK, ButtonSEdit2Cancel));
    connect(ButtonSEdit2OK, &QPushButton::clicked, this, [this] { ButtonSEdit2OKClick(); });
    connect(ButtonSEdit2Cancel, &QPushButton::clicked, this, [this] { ButtonSEdit2CancelClick(); });

    // Enter goes on to the sheet's OK; Escape drops the location's and water's unposted changes.
    auto escape = [this] {
        RunCommand(QStringLiteral("Edit location"), [this] {
            m_data.tblLocation.cancel();
            m_data.tblWater.cancel();
        });
        FillCountryCombo(*DBComboBoxCountry2,
                         m_data.tblLocation.isActive() && !m_data.tblLocation.isEmpty()
                             ? m_data.tblLocation.value(QStringLiteral("Country")).toString()
                             : QString(),
                         kCountrySize);
    };
    // The same Enter and Escape handling applies to all four editable widgets on this sheet.
    for (QWidget* w :
         {static_cast<QWidget*>(province), static_cast<QWidget*>(depth),
          static_cast<QWidget*>(DBComboBoxCountry2), static_cast<QWidget*>(ComboBoxWaterType)})
        OnEnterEscape(
            w,
            [this] {
                // Enter posts province and depth in order and goes on to OK only when both are
                // accepted.
                for (TDBFieldControl* c : m_site2Edits)
                    if (!c->UpdateRecord())
                        return; // stays on the refused field
                ButtonSEdit2OK->setFocus();
            },
            escape);
}

// The tab bar is disabled while a detail sheet shows, so the user can leave it only through its OK
// or Cancel.
void TEditLookups::ShowSiteSheet(QWidget* sheet) {
    PageControlSite->setCurrentWidget(sheet);
    PageControlSite->tabBar()->setEnabled(sheet != TabSheetSiteEdit && sheet != TabSheetSiteEdit2);
}

// Positions `m_siteSheets` on the site's attribute rows and reads the water type's item. If the
// command fails, `item` stays -1, which clears both the combo and the shown text.
void TEditLookups::ShowSiteAttributeDetails() {
    int item = -1;
    RunCommand(QStringLiteral("Edit site"), [this, &item] {
        m_siteSheets.StandOnSiteAttributes();
        item = m_siteSheets.WaterTypeItem();
    });
    ComboBoxWaterType->setCurrentIndex(item);
    m_waterTypeShown->setText(item < 0 ? QString() : ComboBoxWaterType->itemText(item));
}

// Nothing on screen changes when the command fails or `m_siteSheets` does not open the sheet.
void TEditLookups::OpenSiteEdit(bool wasNew) {
    bool opened = false;
    if (!RunCommand(QStringLiteral("Edit site"),
                    [&] {
                        opened = m_siteSheets.OpenSiteEdit(wasNew, m_panel.SavedSiteIdx,
                                                           m_panel.NewSiteIdx);
                    }) ||
        !opened)
        return;
    // The editor's OK and Cancel stay disabled until this sheet's own OK or Cancel enables them
    // again.
    m_form.ButtonOK->setEnabled(false);
    m_form.ButtonCancel->setEnabled(false);
    ShowSiteSheet(TabSheetSiteEdit);
    ShowSiteAttributeDetails();
}

void TEditLookups::OpenSiteEdit2(bool wasNew, int code) {
    if (!m_siteSheets.SiteEditOpen())
        return; // its combos live on Site Edit: nothing else opens it
    // Posts Site Edit's coordinates before leaving the sheet; a refused value is not stored and
    // does not stop the switch.
    for (TDBFieldControl* c : m_siteEdits)
        c->UpdateRecord();
    int item = -1;
    if (!RunCommand(QStringLiteral("Edit site"), [&] {
            // Code 5 takes the saved location index; any other code takes the saved water index.
            const std::int32_t saved = code == 5 ? m_panel.SavedLocationIdx : m_panel.SavedWaterIdx;
            item = m_siteSheets.OpenSiteEdit2(wasNew, code, saved, m_panel.NewSiteAttributeIdx);
        }))
        return;
    ShowSiteSheet(TabSheetSiteEdit2);
    // Copies the combo texts for codes 5..8 into `m_attributeNames[0..3]`; e.g. code 7's water
    // name goes to index 2.
    for (int code5 = 5; code5 <= 8; ++code5)
        m_attributeNames[size_t(code5 - 5)]->setText(m_combos[size_t(code5)]->currentText());
    FillCountryCombo(*DBComboBoxCountry2,
                     m_data.tblLocation.isActive() && !m_data.tblLocation.isEmpty()
                         ? m_data.tblLocation.value(QStringLiteral("Country")).toString()
                         : QString(),
                     kCountrySize);
    // `item` is the water type item that `OpenSiteEdit2` returned.
    ComboBoxWaterType->setCurrentIndex(item);
}

// Each of the four site values must be accepted, or the sheet stays open.
void TEditLookups::ButtonSEditOKClick() {
    for (TDBFieldControl* c : m_siteEdits)
        if (!c->UpdateRecord())
            return; // the sheet stays open on the refused field
    // Read before `SiteEditOk` runs inside the command below.
    const bool wasNew = m_siteSheets.SiteWasNew();
    m_form.ButtonOK->setEnabled(true);
    m_form.ButtonCancel->setEnabled(true);
    ShowSiteSheet(TabSheetSite);
    RunCommand(QStringLiteral("Edit site"), [this] {
        m_siteSheets.SiteEditOk();
        StandOnDiveSite();
        // A new site has no pictures: an empty area, not an empty panel to type into.
        if (m_data.tblSitePictures.isActive())
            RefreshPictureTable(m_data.tblSitePictures, true);
    });
    // The hook runs only for a site that the name panel had just added, and only when one is set.
    if (wasNew && m_form.Hooks.SiteChanged)
        m_form.Hooks.SiteChanged();
}

// Unlike OK, nothing typed on the sheet is posted first.
void TEditLookups::ButtonSEditCancelClick() {
    const bool wasNew = m_siteSheets.SiteWasNew();
    m_form.ButtonOK->setEnabled(true);
    m_form.ButtonCancel->setEnabled(true);
    ShowSiteSheet(TabSheetSite);
    RunCommand(QStringLiteral("Cancel site"), [this] {
        m_siteSheets.SiteEditCancel();
        StandOnDiveSite();
        if (m_data.tblSitePictures.isActive())
            RefreshPictureTable(m_data.tblSitePictures, true);
    });
    // The dive is back on its former site, whose wrecks are listed.
    if (wasNew && m_form.Hooks.SiteChanged)
        m_form.Hooks.SiteChanged();
}

// Unlike Site Edit's OK, a refused value does not keep this sheet open: it returns to Site Edit
// either way.
void TEditLookups::ButtonSEdit2OKClick() {
    // A refused value has been told and is not stored: the location keeps its own.
    for (TDBFieldControl* c : m_site2Edits)
        c->UpdateRecord();
    ShowSiteSheet(TabSheetSiteEdit);
    RunCommand(QStringLiteral("Edit site"), [this] {
        m_siteSheets.SiteEdit2Ok();
        StandOnDiveSite();
    });
    // Shows the water type as stored after the sheet's OK.
    ShowSiteAttributeDetails();
}

void TEditLookups::ButtonSEdit2CancelClick() {
    // Returns to Site Edit, cancels Site Edit 2's changes, and refreshes the lookup row for the
    // site table, then shows the stored water type again.
    ShowSiteSheet(TabSheetSiteEdit);
    RunCommand(QStringLiteral("Cancel site"), [this] {
        m_siteSheets.SiteEdit2Cancel();
        m_values.RefreshLookupRow(m_data.tblSite);
    });
    ShowSiteAttributeDetails();
}
