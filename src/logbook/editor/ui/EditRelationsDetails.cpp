// The detail sheets of the selected buddy (name, address, phone, notes) and fish (name, notes,
// and the fish on this dive: the dive's relation row), with the keys and the posting of their
// pending edits.

#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/details/ui/UserDetailsForm.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditRelations.h"
#include "logbook/editor/ui/EditRelationsWidgets.h"
#include "logbook/ui/ListBox.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

using platform::db::Dataset;

namespace {

// The Country column's size: a longer typed text is refused; a list item is cut to it.
constexpr int kCountrySize = 50;

// One row of a detail sheet: the label's text and the column the edit binds to. The column name
// also ends the edit's object name, which LockDetailSheets searches for.
struct TDetailField {
    const char* Caption;
    const char* Field;
};

// The Name sheet's rows in the order they appear; "Name" is the last-name column. Four of these
// columns are the ones kBuddyMain locks.
const TDetailField kBuddyName[] = {
    {"First name:", "FirstName"},
    {"Middle name:", "MiddleName"},
    {"Last name:", "Name"},
    {"Title:", "Title"},
    {"Diving license number:", "DivingLicenseNo"},
    {"Issuing Agency:", "DivingLicenseOrg"},
};
const TDetailField kBuddyAddress[] = {
    {"Street:", "Street"}, {"Street 2:", "Street2"}, {"City:", "City"},
    {"State:", "State"},   {"ZIP:", "ZIP"},
};
const TDetailField kBuddyPhone[] = {
    {"Phone:", "Phone"}, {"Mobile:", "Mobile"}, {"Phone work:", "PhoneWork"},
    {"Fax:", "Fax"},     {"e-Mail:", "e-Mail"}, {"Home page:", "HomePage"},
};
// These edits bind to the fish table, while kFishOnDive's bind to tblFishRel, the dive's relation
// row.
const TDetailField kFishName[] = {
    {"Name:", "Name"},
    {"Latin name:", "LatinName"},
    {"Typical length:", "TypLength"},
    {"Max. length:", "MaxLength"},
};
const TDetailField kFishOnDive[] = {
    {"Amount:", "Amount"},
    {"Length:", "Length"},
};

// The edits an empty list keeps read-only.
const char* const kBuddyMain[] = {"FirstName", "Name", "DivingLicenseNo", "DivingLicenseOrg"};
// LockDetailSheets reads exactly four names from this array and from kBuddyMain. Each name must
// equal a Field of kFishName or kBuddyName, because the lookup is prefix plus name.
const char* const kFishMain[] = {"LatinName", "TypLength", "Name", "MaxLength"};

// The tab widget owns the new page, which is appended as the last tab. The order of the Sheet
// calls therefore fixes the tab order, and index 0 is the first sheet made.
QWidget* Sheet(QTabWidget* pages, const char* name, const char* caption) {
    auto* sheet = Named(new QWidget(pages), name);
    pages->addTab(sheet, QString::fromLatin1(caption));
    return sheet;
}

} // namespace

// The lambda keeps the address of `page`, so that entry of m_pages must outlive the tab widget.
// Each tab change re-runs LockDetailSheets for that page, which sets again which tabs are enabled
// and which edits are locked.
QTabWidget* TEditRelations::DetailPages(const char* name, QWidget* sheet, TPage& page) {
    auto* pages = Named(new QTabWidget(sheet), name);
    m_form.AddSubPages(pages);
    AddToSheet(sheet, pages);
    // A sheet shown again shows the row as it stands.
    connect(pages, &QTabWidget::currentChanged, this, [this, p = &page] { LockDetailSheets(*p); });
    return pages;
}

// Builds a memo or single-line control bound to `field` and names its widget prefix plus field,
// e.g. "DBEditBuddy" + "FirstName" gives "DBEditBuddyFirstName". The control is recorded with the
// form and in m_detailEdits; PostDetails and CancelPending scan that list by bound dataset.
TDBFieldControl* TEditRelations::DetailEdit(Dataset& dataset, const char* prefix, const char* field,
                                            bool memo, QWidget* parent) {
    TDBFieldControl* control = nullptr;
    const QString name = QString::fromLatin1(field);
    if (memo) {
        control = new TDBFieldMemo(dataset, name, parent);
    } else {
        auto* edit = new TDBFieldEdit(dataset, name, parent);
        // A refused text keeps the focus: going on to OK would leave it again, refusing twice.
        edit->installEventFilter(new TKeyAction(edit, Qt::Key_Return, [this, edit] {
            if (edit->UpdateRecord())
                m_form.ButtonOK->setFocus();
        }));
        control = edit;
    }
    QWidget* w = control->Widget();
    w->setObjectName(QString::fromLatin1(prefix) + name);
    // Escape on any detail edit, memos included, drops that dataset's pending edit and reloads
    // every edit bound to it. TKeyAction consumes the key, so the control never receives it.
    w->installEventFilter(
        new TKeyAction(w, Qt::Key_Escape, [this, d = &dataset] { CancelPending(*d); }));
    m_form.AddPageControl(control);
    m_detailEdits.push_back(control);
    return control;
}

// Builds four sheets (Name, Address, Phone, Notes) whose edits all bind to tblBuddy. Country is
// the one exception: a combo box that is read and written by hand.
void TEditRelations::BuildBuddyDetails(QWidget* sheet) {
    Dataset& buddy = m_data.tblBuddy;
    PageControlBuddy =
        DetailPages("PageControlBuddy", sheet, m_pages[size_t(TRelationKind::Buddy)]);
    // Every row gets the prefix "DBEditBuddy", which is the prefix LockDetailSheets searches with
    // for buddy edits.
    auto fields = [&](QWidget* host, QFormLayout* form, const auto& list) {
        for (const TDetailField& f : list) {
            TDBFieldControl* c = DetailEdit(buddy, "DBEditBuddy", f.Field, false, host);
            form->addRow(QString::fromLatin1(f.Caption), c->Widget());
        }
    };

    // The name's edits keep to the left: the buddy's picture has its place beside them.
    QWidget* name = Sheet(PageControlBuddy, "TabSheet4", "Name");
    auto* nameRow = new QHBoxLayout(name);
    auto* nameEdits = Named(new QWidget(name), "PanelBuddyName");
    auto* nameForm = new QFormLayout(nameEdits);
    nameForm->setContentsMargins(0, 0, 0, 0);
    fields(nameEdits, nameForm, kBuddyName);
    nameRow->addWidget(nameEdits, 1);
    nameRow->addStretch(0);

    TabSheet5 = Sheet(PageControlBuddy, "TabSheet5", "Address");
    auto* address = new QFormLayout(TabSheet5);
    fields(TabSheet5, address, kBuddyAddress);
    DBComboBoxBCountry = Named(new QComboBox(TabSheet5), "DBComboBoxBCountry");
    DBComboBoxBCountry->setEditable(true);
    DBComboBoxBCountry->setInsertPolicy(QComboBox::NoInsert);
    address->addRow(QStringLiteral("Country:"), DBComboBoxBCountry);
    // Returns at once while ShowBuddyCountry refills the combo. Otherwise, inside Run, it does
    // nothing on an inactive or empty table, puts the row into edit mode if needed and stores the
    // text cut to 50 characters. It does not post.
    auto writeCountry = [this](const QString& text) {
        if (m_showingCountry)
            return;
        Run(QStringLiteral("Country"), [this, text] {
            Dataset& b = m_data.tblBuddy;
            if (!b.isActive() || b.isEmpty())
                return;
            if (!b.isEditing())
                b.edit();
            b.field(QStringLiteral("Country")).setValue(text.left(kCountrySize));
        });
    };
    // Picking a list item writes its text; writeCountry's cut handles items longer than the
    // column.
    connect(DBComboBoxBCountry, &QComboBox::activated, this,
            [this, writeCountry](int item) { writeCountry(DBComboBoxBCountry->itemText(item)); });
    // textEdited fires only for user edits, not for setText. Each change is written only when
    // CountryTextFits accepts it, checked against the stored value and the 50-character size.
    connect(DBComboBoxBCountry->lineEdit(), &QLineEdit::textEdited, this,
            [this, writeCountry](const QString& text) {
                const Dataset& b = m_data.tblBuddy;
                const QString stored = b.isActive() && !b.isEmpty()
                                           ? b.value(QStringLiteral("Country")).toString()
                                           : QString();
                if (CountryTextFits(*DBComboBoxBCountry, text, kCountrySize, stored))
                    writeCountry(text);
            });
    // The filters go on both the combo and its line edit, so the keys and the focus are caught
    // whichever of the two receives them.
    for (QObject* target : {static_cast<QObject*>(DBComboBoxBCountry),
                            static_cast<QObject*>(DBComboBoxBCountry->lineEdit())}) {
        target->installEventFilter(new TFocusIn(target, [this] { BuddyCountryEntered(); }));
        target->installEventFilter(
            new TKeyAction(target, Qt::Key_Return, [this] { m_form.ButtonOK->setFocus(); }));
        // Escape first drops every pending buddy edit, then refills the combo from the stored
        // Country.
        target->installEventFilter(new TKeyAction(target, Qt::Key_Escape, [this] {
            CancelPending(m_data.tblBuddy);
            ShowBuddyCountry();
        }));
    }
    connect(PageControlBuddy, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControlBuddy->currentWidget() == TabSheet5)
            ShowBuddyCountry();
    });
    // Only a change that names no field refreshes the combo. It also requires that the Address
    // sheet is shown and that the buddy row is not being edited, so a pending typed country is not
    // replaced.
    connect(&buddy, &Dataset::dataChanged, this, [this](const platform::db::Field* f) {
        if (!f && PageControlBuddy->currentWidget() == TabSheet5 && !m_data.tblBuddy.isEditing())
            ShowBuddyCountry();
    });

    QWidget* phone = Sheet(PageControlBuddy, "TabSheet6", "Phone");
    fields(phone, new QFormLayout(phone), kBuddyPhone);
    QWidget* notes = Sheet(PageControlBuddy, "TabSheet7", "Notes");
    (new QHBoxLayout(notes))
        ->addWidget(DetailEdit(buddy, "DBRichEditBuddy", "Notes", true, notes)->Widget());
}

// Reads the stored Country, or an empty string when the table is inactive or empty, and fills the
// combo. writeCountry ignores anything the fill triggers, because m_showingCountry is set around
// it.
void TEditRelations::ShowBuddyCountry() {
    const Dataset& buddy = m_data.tblBuddy;
    const QString stored = buddy.isActive() && !buddy.isEmpty()
                               ? buddy.value(QStringLiteral("Country")).toString()
                               : QString();
    m_showingCountry = true;
    FillCountryCombo(*DBComboBoxBCountry, stored, kCountrySize);
    m_showingCountry = false;
}

// Selects all of the text. If it is longer than 50 characters it is cut, with signals blocked so
// the cut is not reported, and selected again because setText drops the selection. Example: a
// 60-character text shows its first 50, all selected. The row keeps its old value until the user
// edits.
void TEditRelations::BuddyCountryEntered() {
    QLineEdit* edit = DBComboBoxBCountry->lineEdit();
    edit->selectAll();
    if (edit->selectedText().size() > kCountrySize) {
        const QSignalBlocker block(edit);
        edit->setText(edit->text().left(kCountrySize));
        edit->selectAll();
    }
}

// Builds three sheets: Name and Notes bind to tblFish, and "On this dive" binds to tblFishRel.
// ShowFishDetails hides the third sheet when there is no relation row.
void TEditRelations::BuildFishDetails(QWidget* sheet) {
    Dataset& fish = m_data.tblFish;
    Dataset& onDive = m_data.tblFishRel;
    PageControlFish = DetailPages("PageControlFish", sheet, m_pages[size_t(TRelationKind::Fish)]);

    // The fish's edits keep to the left: its picture has its place beside them.
    QWidget* name = Sheet(PageControlFish, "TabSheetFishName", "Name");
    auto* nameRow = new QHBoxLayout(name);
    auto* nameEdits = Named(new QWidget(name), "PanelFishName");
    auto* nameForm = new QFormLayout(nameEdits);
    nameForm->setContentsMargins(0, 0, 0, 0);
    for (const TDetailField& f : kFishName) {
        TDBFieldControl* c = DetailEdit(fish, "DBEditFish", f.Field, false, nameEdits);
        nameForm->addRow(QString::fromLatin1(f.Caption), c->Widget());
    }
    nameRow->addWidget(nameEdits, 1);
    nameRow->addStretch(0);

    QWidget* notes = Sheet(PageControlFish, "TabSheetFishNotes", "Notes");
    (new QHBoxLayout(notes))
        ->addWidget(DetailEdit(fish, "DBRichEditFish", "Notes", true, notes)->Widget());

    TabSheetDive = Sheet(PageControlFish, "TabSheetDive", "On this dive");
    auto* form = new QFormLayout(TabSheetDive);
    for (const TDetailField& f : kFishOnDive)
        form->addRow(QString::fromLatin1(f.Caption),
                     DetailEdit(onDive, "DBEditFishRel", f.Field, false, TabSheetDive)->Widget());
    // Shoal is not a field edit: ShoalClicked writes it and showShoal displays it.
    DBCheckBoxShoal =
        Named(new QCheckBox(QStringLiteral("Shoal"), TabSheetDive), "DBCheckBoxShoal");
    form->addRow(QString(), DBCheckBoxShoal);
    connect(DBCheckBoxShoal, &QCheckBox::clicked, this, [this](bool on) { ShoalClicked(on); });
    DBCheckBoxShoal->installEventFilter(
        new TKeyAction(DBCheckBoxShoal, Qt::Key_Return, [this] { m_form.ButtonOK->setFocus(); }));
    DBCheckBoxShoal->installEventFilter(new TKeyAction(
        DBCheckBoxShoal, Qt::Key_Escape, [this] { CancelPending(m_data.tblFishRel); }));
    // The box is checked only when a relation row exists and its Shoal value is nonzero; for
    // example Shoal 1 gives checked and an empty table gives unchecked. Signals are blocked so
    // that showing the value emits nothing.
    auto showShoal = [this] {
        const Dataset& rel = m_data.tblFishRel;
        const QSignalBlocker block(DBCheckBoxShoal);
        DBCheckBoxShoal->setChecked(rel.isActive() && !rel.isEmpty() &&
                                    rel.value(QStringLiteral("Shoal")).toDouble() != 0);
    };
    connect(&onDive, &Dataset::dataChanged, this, showShoal);
    connect(&onDive, &Dataset::datasetChanged, this, showShoal);
    form->addRow(QStringLiteral("Notes:"),
                 DetailEdit(onDive, "DBRichEditFishRel", "Notes", true, TabSheetDive)->Widget());
}

// Same pattern as writeCountry: nothing happens on an inactive or empty relation table; otherwise
// the row enters edit mode and takes the flag. Posting waits for PostDetails.
void TEditRelations::ShoalClicked(bool on) {
    Run(QStringLiteral("Shoal"), [this, on] {
        Dataset& rel = m_data.tblFishRel;
        if (!rel.isActive() || rel.isEmpty())
            return;
        if (!rel.isEditing())
            rel.edit();
        rel.field(QStringLiteral("Shoal")).setValue(on);
    });
}

// With an empty fish list, `linked` stays false and StandOnSelectedRelation is never called. If
// the dive tab is current and there is no link, the widget moves to tab 0 before hiding the dive
// tab, so a hidden tab never stays current.
void TEditRelations::ShowFishDetails() {
    TPage& page = m_pages[size_t(TRelationKind::Fish)];
    bool linked = false;
    if (!page.List->Items().empty())
        Run(QStringLiteral("Fish on this dive"),
            [&] { linked = page.List->StandOnSelectedRelation(); });
    const int tab = PageControlFish->indexOf(TabSheetDive);
    if (!linked && PageControlFish->currentIndex() == tab)
        PageControlFish->setCurrentIndex(0);
    PageControlFish->setTabVisible(tab, linked);
}

// Acts only on the buddy and fish pages. With an empty list, every tab except the current one is
// disabled and the four main edits are locked. With items, everything is enabled and unlocked.
// Example: an empty buddy list on Address leaves only Address enabled and DBEditBuddyFirstName
// read-only.
void TEditRelations::LockDetailSheets(TPage& page) {
    const bool buddies = &page == &m_pages[size_t(TRelationKind::Buddy)];
    if (!buddies && &page != &m_pages[size_t(TRelationKind::Fish)])
        return;
    QTabWidget* pages = buddies ? PageControlBuddy : PageControlFish;
    const bool any = !page.List->Items().empty();
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabEnabled(i, any || i == pages->currentIndex());
    const char* const* main = buddies ? kBuddyMain : kFishMain;
    const QString prefix = buddies ? QStringLiteral("DBEditBuddy") : QStringLiteral("DBEditFish");
    // The bound of 4 matches the length of kBuddyMain and kFishMain. A found widget that is not a
    // TDBFieldControl is skipped.
    for (int i = 0; i < 4; ++i)
        if (auto* edit = dynamic_cast<TDBFieldControl*>(
                pages->findChild<QWidget*>(prefix + QString::fromLatin1(main[i]))))
            edit->SetLocked(!any);
}

// The buddy page posts tblBuddy; the fish page posts tblFish and then tblFishRel; any other page
// posts nothing. For each dataset, every detail edit bound to it first pushes its text into the
// record, and then the row is posted if it is in edit mode.
void TEditRelations::PostDetails(TPage& page) {
    std::vector<Dataset*> rows;
    if (&page == &m_pages[size_t(TRelationKind::Buddy)])
        rows = {&m_data.tblBuddy};
    else if (&page == &m_pages[size_t(TRelationKind::Fish)])
        rows = {&m_data.tblFish, &m_data.tblFishRel};
    for (Dataset* d : rows) {
        for (TDBFieldControl* c : m_detailEdits)
            if (c->BoundDataset() == d)
                c->UpdateRecord();
        Run(QStringLiteral("Post"), [d] {
            if (d->isEditing())
                d->post();
        });
    }
}

// Cancels the row if it is editing, then reloads each detail edit bound to it. Each page whose
// list table is this dataset and has a selection re-reads its default mark. The list mark and the
// Default box take that value, and the list is repainted. A selection of -1 is skipped.
void TEditRelations::CancelPending(Dataset& dataset) {
    if (dataset.isEditing())
        Run(QStringLiteral("Cancel"), [&dataset] { dataset.cancel(); });
    for (TDBFieldControl* c : m_detailEdits)
        if (c->BoundDataset() == &dataset)
            c->Reload();
    // A dropped default flag takes its mark and its box back.
    for (TPage& page : m_pages) {
        const int selected = page.List->Selected();
        if (&page.List->Table() != &dataset || selected < 0)
            continue;
        bool on = false;
        Run(QStringLiteral("Show default"), [&] { on = page.List->ReloadSelectedMark(); });
        page.Items->SetMarked(selected, on);
        page.Default->setChecked(on);
        page.Items->viewport()->update();
    }
}
