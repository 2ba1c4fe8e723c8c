/*
 * Builds the dive editor's relation pages, the Location page's wreck list and the hooks that keep
 * them current, and turns the widgets' signals into calls on the rules objects. The constructor
 * builds one page per relation kind from kNames, then the wreck list, the location notes and the
 * consumption panels, and last chains its handlers onto the editor's hooks. Each handler runs its
 * data step through Run and then refills the widgets from the rules' state through ShowItems or
 * ShowWreckList. The shared m_filling flag is set while a list is refilled, so handlers ignore the
 * signals that the refill itself emits.
 */
#include "logbook/editor/ui/EditRelations.h"

#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditRelationsWidgets.h"
#include "logbook/ui/ListBox.h"
#include "platform/db/Dataset.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::db::Dataset;

namespace {

// The sheet index and the object names of one relation page's widgets; Title is the group box's
// caption.
struct TPageNames {
    int Sheet;
    const char* List;
    const char* Name;
    const char* Summary;
    const char* Insert;
    const char* Change;
    const char* Delete;
    const char* Apply; // none: no Apply
    const char* Default;
    const char* Title;
};
// Entries must follow TRelationKind's order: BuildPage reads kNames[int(kind)], and the PageShown
// hook finds a page by comparing Sheet with the page shown. Buddies and fish have no Apply button.
const TPageNames kNames[RelationKindCount] = {
    {BuddiesSheet, "clbBuddies", "EditBuddy", "EditBuddies", "InsertBuddyBtn", "ChangeBuddyBtn",
     "DeleteBuddyBtn", nullptr, "DefaultBuddyCheckBox", "Buddies"},
    {GearSheet, "clbGear", "EditGear", "EditGears", "InsertGearBtn", "ChangeGearBtn",
     "DeleteGearBtn", "ApplyGearBtn", "DefaultGearCheckBox", "Gear"},
    {ActivitiesSheet, "clbActivities", "EditActivity", "EditActivities", "InsertActBtn",
     "ChangeActBtn", "DeleteActBtn", "ApplyActBtn", "DefaultActCheckBox", "Activities"},
    {TypeSheet, "clbType", "EditType", "EditTypes", "InsertTypeBtn", "ChangeTypeBtn",
     "DeleteTypeBtn", "ApplyTypeBtn", "DefaultTypeCheckBox", "Dive Types"},
    {TabSheetFish, "clbFish", "EditFish", "EditFishes", "InsertFishBtn", "ChangeFishBtn",
     "DeleteFishBtn", nullptr, "DefaultFishCheckBox", "Fish"},
};

} // namespace

// m_wrecks is given m_values, which the header declares earlier, so m_values is built first.
TEditRelations::TEditRelations(TEditForm& form, TDiveData& data)
    : QObject(&form), m_form(form), m_data(data), m_values(data, form.Session()),
      m_wrecks(data, m_values) {
    for (int k = 0; k < RelationKindCount; ++k)
        BuildPage(TRelationKind(k));
    BuildWreckList(form.Sheet(LocationSheet));
    BuildLocationNotes(form.Sheet(LocationSheet));
    BuildConsumption();

    TEditorHooks& hooks = form.Hooks;
    // Each hook keeps the handler installed before it as `next` and calls it too, so installers
    // chain; PageShown calls `next` before its own work, the other hooks after.
    hooks.PageShown = [this, next = hooks.PageShown](int page) {
        if (next)
            next(page);
        // Every page whose Sheet equals the page shown reloads its list and refills its widgets.
        for (int k = 0; k < RelationKindCount; ++k)
            if (kNames[k].Sheet == page)
                PageShown(m_pages[size_t(k)]);
        // Showing the Location page refills the wreck list with key -1 and retitles the site
        // notes.
        if (page == LocationSheet) {
            ShowWreckList(-1);
            ShowSiteNotesCaption();
        }
        if (page == GasTankSheet) {
            ShowVolumeOptions();
            ShowTankConsumption();
        }
    };
    hooks.TankOptionsRestored = [this, next = hooks.TankOptionsRestored] {
        ShowVolumeOptions();
        if (next)
            next();
    };
    // The wreck list and the notes caption depend on the site, so a site change refills them.
    hooks.SiteChanged = [this, next = hooks.SiteChanged] {
        ShowWreckList(-1);
        ShowSiteNotesCaption();
        if (next)
            next();
    };
    hooks.TankChanged = [this, next = hooks.TankChanged] {
        CalculateGasConsumption();
        if (next)
            next();
    };
}

void TEditRelations::Run(const QString& name, const std::function<void()>& work) {
    RunCommand(name, work);
}

// Errors beep as errors and open an error box; everything else beeps as a warning and opens an
// information box. Delete refusals come here as the latter.
void TEditRelations::Tell(bool error, const QString& text) {
    m_data.Context.Prompts().beep(error ? platform::Beep::Error : platform::Beep::Warning);
    if (error)
        m_data.Context.Prompts().error(text);
    else
        m_data.Context.Prompts().information(text);
}

// The handlers below capture `p`, a pointer into the m_pages array member, whose elements never
// move while this object lives.
void TEditRelations::BuildPage(TRelationKind kind) {
    const TPageNames& n = kNames[int(kind)];
    TPage& page = m_pages[size_t(kind)];
    page.List = std::make_unique<TRelationList>(m_data, m_values, kind);
    QWidget* sheet = m_form.Sheet(n.Sheet);
    auto* group = new QGroupBox(QString::fromLatin1(n.Title), sheet);
    // For buddies this gives the name "GroupBoxclbBuddies".
    group->setObjectName(QStringLiteral("GroupBox") + QString::fromLatin1(n.List));
    auto* grid = new QGridLayout(group);
    page.Items = Named(new TCheckListBoxU(group), n.List);
    m_form.AddCheckList(page.Items);
    page.Name = Named(new QLineEdit(group), n.Name);
    page.Name->setMaxLength(50);
    page.Insert = Button(n.Insert, "Add New", group);
    page.Change = Button(n.Change, "Change", group);
    page.Delete = Button(n.Delete, "Delete", group);
    page.Default = Named(new QCheckBox(QStringLiteral("Default"), group), n.Default);
    if (n.Apply)
        page.Apply = Button(n.Apply, "Apply", group);
    page.Summary = Named(new QLineEdit(group), n.Summary);
    page.Summary->setReadOnly(true);

    auto* side = new QVBoxLayout;
    side->addWidget(page.Name);
    // The side column holds, from the top, the name edit, Add New, Change, Delete, Default and,
    // where it exists, Apply.
    for (QWidget* w : {static_cast<QWidget*>(page.Insert), static_cast<QWidget*>(page.Change),
                       static_cast<QWidget*>(page.Delete), static_cast<QWidget*>(page.Default)})
        side->addWidget(w);
    if (page.Apply)
        side->addWidget(page.Apply);
    side->addStretch(1);
    grid->addWidget(page.Items, 0, 0);
    grid->addLayout(side, 0, 1);
    // The summary spans both columns in row 1; gear's weight row goes below it in row 2.
    grid->addWidget(page.Summary, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    if (kind == TRelationKind::Gear) {
        // The dive's weight sits with its gear.
        auto* weight = new TDBFieldEdit(m_data.tblDive, QStringLiteral("Weight"), group);
        weight->setMaximumWidth(90);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Weight:"), group));
        row->addWidget(weight);
        row->addStretch(1);
        grid->addLayout(row, 2, 0, 1, 2);
        m_form.AddDiveControl(weight);
    }
    AddToSheet(sheet, group);
    if (kind == TRelationKind::Buddy)
        BuildBuddyDetails(sheet);
    else if (kind == TRelationKind::Fish)
        BuildFishDetails(sheet);

    TPage* p = &page;
    // Row -1, which clearing the list emits, and every change made while refilling are ignored;
    // otherwise the rules select the row and the name edit and details follow.
    connect(page.Items, &QListWidget::currentRowChanged, this, [this, p](int row) {
        if (m_filling || row < 0)
            return;
        p->List->Select(row);
        p->Name->setText(p->List->SelectedText());
        ShowDetails(*p);
    });
    // A Ctrl+click that clears the highlight leaves no item to act on.
    connect(page.Items, &QListWidget::itemSelectionChanged, this, [this, p] {
        if (!m_filling && p->Items->selectedItems().isEmpty())
            p->List->Select(-1);
    });
    // Entering the list ends the edits of the row its details show.
    page.Items->installEventFilter(new TFocusIn(page.Items, [this, p] { PostDetails(*p); }));
    connect(page.Items, &QListWidget::itemChanged, this, [this, p](QListWidgetItem* item) {
        // ShowItems sets each item's check state after creating it, which emits itemChanged;
        // m_filling keeps that from linking items.
        if (m_filling)
            return;
        const int row = p->Items->row(item);
        const bool checked = item->checkState() == Qt::Checked;
        // The item ticked is the one the buttons act on from now on.
        if (row != p->Items->currentRow())
            p->Items->setCurrentRow(row);
        Run(QStringLiteral("Link item"), [p, row, checked] { p->List->SetChecked(row, checked); });
        // The summary is rebuilt from the rules after each tick, since it lists the checked names.
        p->Summary->setText(p->List->Summary());
        // The selected item's dive details follow its link.
        if (row == p->List->Selected())
            ShowDetails(*p);
    });
    connect(page.Insert, &QPushButton::clicked, this, [this, p] {
        QString refusal;
        Run(QStringLiteral("Add item"), [&] { refusal = p->List->AddNew(p->Name->text()); });
        // An empty refusal means the item was added; on a refusal the list is not refilled and
        // focus goes back to the name edit.
        if (!refusal.isEmpty()) {
            Tell(true, refusal);
            p->Name->setFocus();
            return;
        }
        ShowItems(*p, false);
        p->Name->setFocus();
    });
    connect(page.Change, &QPushButton::clicked, this, [this, p] {
        // Change does nothing while the list is empty or the name edit is blank.
        if (p->List->Items().empty() || p->Name->text().isEmpty())
            return;
        QString error;
        Run(QStringLiteral("Rename item"), [&] { error = p->List->Rename(p->Name->text()); });
        if (!error.isEmpty())
            Tell(true, error);
        // The list is refilled even after an error, so it shows what the rules hold.
        ShowItems(*p, true);
    });
    // Shared by the Delete button and the Delete key on the list.
    auto remove = [this, p] {
        QString refusal;
        Run(QStringLiteral("Delete item"), [&] { refusal = p->List->Delete(); });
        if (!refusal.isEmpty())
            Tell(false, refusal);
        ShowItems(*p, true);
    };
    connect(page.Delete, &QPushButton::clicked, this, remove);
    connect(page.Default, &QCheckBox::clicked, this, [this, p](bool on) {
        Run(QStringLiteral("Default item"), [p, on] { p->List->SetDefault(on); });
        // The mark follows the default only when a row is selected; the viewport repaint shows it
        // at once.
        if (p->List->Selected() >= 0)
            p->Items->SetMarked(p->List->Selected(), on);
        p->Items->viewport()->update();
    });
    if (page.Apply)
        connect(page.Apply, &QPushButton::clicked, this, [this, p] {
            Run(QStringLiteral("Apply item"), [p] { p->List->Apply(); });
            p->Name->setFocus();
        });
    // Return adds the typed name when Change is disabled, which Enable does while the list is
    // empty, and in every case moves focus to Change.
    page.Name->installEventFilter(new TKeyAction(page.Name, Qt::Key_Return, [p] {
        if (!p->Change->isEnabled())
            p->Insert->click();
        p->Change->setFocus();
    }));
    page.Items->installEventFilter(new TKeyAction(page.Items, Qt::Key_Delete, remove));
    // Escape drops what the page's other controls changed on the selected row; for gear that is
    // the dive's weight.
    Dataset* pending = kind == TRelationKind::Buddy  ? &m_data.tblBuddy
                       : kind == TRelationKind::Fish ? &m_data.tblFish
                       : kind == TRelationKind::Gear ? &m_data.tblDive
                                                     : nullptr;
    // Activities and dive types have no dataset here, so Escape in their name edit does nothing.
    if (pending)
        page.Name->installEventFilter(new TKeyAction(page.Name, Qt::Key_Escape,
                                                     [this, pending] { CancelPending(*pending); }));
    // Pages start disabled; ShowItems enables them once their list has items.
    Enable(page, false);
}

void TEditRelations::ShowItems(TPage& page, bool summary) {
    // The flag covers clearing, filling and setting the current row, so the row and item handlers
    // skip those signals; name, summary and details are set after it is cleared.
    m_filling = true;
    page.Items->clear();
    const auto& items = page.List->Items();
    for (int i = 0; i < int(items.size()); ++i) {
        auto* item = new QListWidgetItem(items[size_t(i)].Text, page.Items);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(items[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
        page.Items->SetMarked(i, items[size_t(i)].Marked);
    }
    // Selected() of -1 leaves no current row.
    page.Items->setCurrentRow(page.List->Selected());
    m_filling = false;
    page.Name->setText(page.List->SelectedText());
    if (summary)
        page.Summary->setText(page.List->Summary());
    Enable(page, !items.empty());
    ShowDetails(page);
}

void TEditRelations::ShowDetails(TPage& page) {
    Run(QStringLiteral("Show default"),
        [&page] { page.Default->setChecked(page.List->SelectedDefault()); });
    if (&page == &m_pages[size_t(TRelationKind::Fish)])
        ShowFishDetails();
    LockDetailSheets(page);
}

// List, Change and Delete always follow `on`. Buddies and fish switch only Default, activities and
// dive types switch Default and Apply, and gear switches neither; the gear page is found by
// comparing List pointers.
void TEditRelations::Enable(TPage& page, bool on) {
    for (QWidget* w : {static_cast<QWidget*>(page.Items), static_cast<QWidget*>(page.Change),
                       static_cast<QWidget*>(page.Delete)})
        w->setEnabled(on);
    // Gear keeps its default box and Apply: the suit's page switches them.
    if (page.Apply && page.List.get() != m_pages[size_t(TRelationKind::Gear)].List.get()) {
        page.Apply->setEnabled(on);
        page.Default->setEnabled(on);
    } else if (!page.Apply) {
        page.Default->setEnabled(on);
    }
    if (!on)
        page.Summary->clear();
}

void TEditRelations::PageShown(TPage& page) {
    // Each showing reloads the list from the data before the widgets are refilled with the
    // summary.
    Run(QStringLiteral("Show list"), [&page] { page.List->Load(0); });
    ShowItems(page, true);
}

void TEditRelations::BuildWreckList(QWidget* sheet) {
    GroupBoxWreck = Named(new QGroupBox(QStringLiteral("Wrecks"), sheet), "GroupBoxWreck");
    auto* row = new QHBoxLayout(GroupBoxWreck);
    clbWreck = Named(new QListWidget(GroupBoxWreck), "clbWreck");
    clbWreck->setMaximumHeight(90);
    EditWreck = Named(new QLineEdit(GroupBoxWreck), "EditWreck");
    EditWreck->setMaxLength(50);
    InsertWreckBtn = Button("InsertWreckBtn", "Add New", GroupBoxWreck);
    ChangeWreckBtn = Button("ChangeWreckBtn", "Change", GroupBoxWreck);
    DeleteWreckBtn = Button("DeleteWreckBtn", "Delete", GroupBoxWreck);
    auto* side = new QVBoxLayout;
    side->addWidget(EditWreck);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(InsertWreckBtn);
    buttons->addWidget(ChangeWreckBtn);
    buttons->addWidget(DeleteWreckBtn);
    side->addLayout(buttons);
    side->addStretch(1);
    row->addWidget(clbWreck, 1);
    row->addLayout(side, 1);
    // On the Location page's Wrecks sheet where the page has one.
    QWidget* wrecks = sheet->findChild<QWidget*>(QStringLiteral("TabSheetWreck"));
    AddToSheet(wrecks ? wrecks : sheet, GroupBoxWreck);

    connect(clbWreck, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        Run(QStringLiteral("Show wreck"), [this, row] { m_wrecks.Select(row); });
        ShowSelectedWreck();
    });
    connect(InsertWreckBtn, &QPushButton::clicked, this, [this] {
        QString refusal;
        Run(QStringLiteral("Add wreck"), [&] { refusal = m_wrecks.AddNew(EditWreck->text()); });
        if (!refusal.isEmpty()) {
            Tell(true, refusal);
            EditWreck->setFocus();
            return;
        }
        // Selected() is a row and Keys() maps it to the wreck's key, so the refill keeps the wreck
        // just added selected; -1 when none is selected.
        ShowWreckList(m_wrecks.Selected() < 0 ? -1 : m_wrecks.Keys()[size_t(m_wrecks.Selected())]);
        EditWreck->selectAll();
        EditWreck->setFocus();
    });
    connect(ChangeWreckBtn, &QPushButton::clicked, this, [this] {
        // Change needs at least one wreck and a non-blank name.
        if (m_wrecks.Names().isEmpty() || EditWreck->text().isEmpty())
            return;
        QString refusal;
        Run(QStringLiteral("Rename wreck"), [&] { refusal = m_wrecks.Rename(EditWreck->text()); });
        if (!refusal.isEmpty())
            Tell(true, refusal);
        ShowWreckList(m_wrecks.Keys()[size_t(m_wrecks.Selected())]);
    });
    connect(DeleteWreckBtn, &QPushButton::clicked, this, [this] {
        if (m_wrecks.Names().isEmpty())
            return;
        Run(QStringLiteral("Delete wreck"), [this] { m_wrecks.Delete(); });
        ShowWreckList(m_wrecks.Selected() < 0 ? -1 : m_wrecks.Keys()[size_t(m_wrecks.Selected())]);
    });
    // Same Return rule as the relation pages: add when Change is disabled, then focus Change.
    EditWreck->installEventFilter(new TKeyAction(EditWreck, Qt::Key_Return, [this] {
        if (!ChangeWreckBtn->isEnabled())
            InsertWreckBtn->click();
        ChangeWreckBtn->setFocus();
    }));
    clbWreck->installEventFilter(
        new TKeyAction(clbWreck, Qt::Key_Delete, [this] { DeleteWreckBtn->click(); }));
    EditWreck->installEventFilter(
        new TKeyAction(EditWreck, Qt::Key_Escape, [this] { CancelPending(m_data.tblWreck); }));
    // Entering the list first makes each wreck edit write its text into the record, then posts
    // tblWreck only if it is in Edit state.
    clbWreck->installEventFilter(new TFocusIn(clbWreck, [this] {
        for (TDBFieldControl* c : m_wreckEdits)
            c->UpdateRecord();
        Run(QStringLiteral("Wreck"), [this] {
            Dataset& wreck = m_data.tblWreck;
            if (wreck.state() == platform::db::DatasetState::Edit)
                wreck.post();
        });
    }));
}

// The rules pick the list for `key` first; the widget is then refilled under m_filling and takes
// the rules' selected row.
void TEditRelations::ShowWreckList(std::int32_t key) {
    Run(QStringLiteral("Show wrecks"), [this, key] { m_wrecks.Show(key); });
    m_filling = true;
    clbWreck->clear();
    clbWreck->addItems(m_wrecks.Names());
    clbWreck->setCurrentRow(m_wrecks.Selected());
    m_filling = false;
    ShowSelectedWreck();
}

void TEditRelations::ShowSelectedWreck() {
    // The wreck controls take input only while the site has at least one wreck.
    const bool any = !m_wrecks.Names().isEmpty();
    EditWreck->setText(m_wrecks.SelectedText());
    GroupBoxWreck->setTitle(m_wrecks.Caption(EditWreck->text()));
    GroupBoxWreckNotes->setTitle(m_wrecks.Caption(EditWreck->text()));
    EnableWreckControls(any);
}

// The form is the object's QObject parent, so the form deletes it.
TEditRelations* InstallEditRelations(TEditForm& form, TDiveData& data) {
    return new TEditRelations(form, data);
}
