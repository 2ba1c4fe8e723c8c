#include "logbook/editor/ui/EditRelations.h"

#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "core/units/Units.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/ui/ListBox.h"
#include "platform/db/Dataset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::db::Dataset;

namespace {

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

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = Named(new QPushButton(QString::fromLatin1(caption), parent), name);
    b->setAutoDefault(false);
    return b;
}

void PutOnSheet(QWidget* sheet, QWidget* group) {
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    if (!layout) {
        layout = new QVBoxLayout(sheet);
        layout->addStretch(1);
    }
    layout->insertWidget(std::max(0, layout->count() - 1), group);
}

// A key pressed (Enter: either Return key) or released (Delete) in a control runs `run`; the
// editor's own handling of that key does not.
class TKeyAction : public QObject {
public:
    TKeyAction(QObject* parent, int key, std::function<void()> run)
        : QObject(parent), m_key(key), m_run(std::move(run)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::KeyPress;
        if (press || event->type() == QEvent::KeyRelease) {
            int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Enter)
                key = Qt::Key_Return;
            if (key == m_key) {
                if (press == (m_key == Qt::Key_Return))
                    m_run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_key;
    std::function<void()> m_run;
};

} // namespace

TEditRelations::TEditRelations(TEditForm& form, TDiveData& data)
    : QObject(&form), m_form(form), m_data(data), m_values(data, form.Session()),
      m_wrecks(data, m_values) {
    for (int k = 0; k < RelationKindCount; ++k)
        BuildPage(TRelationKind(k));
    BuildWreckList(form.Sheet(LocationSheet));
    BuildConsumption();

    TEditorHooks& hooks = form.Hooks;
    hooks.PageShown = [this, next = hooks.PageShown](int page) {
        if (next)
            next(page);
        for (int k = 0; k < RelationKindCount; ++k)
            if (kNames[k].Sheet == page)
                PageShown(m_pages[size_t(k)]);
        if (page == LocationSheet)
            ShowWreckList(-1);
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
    hooks.SiteChanged = [this, next = hooks.SiteChanged] {
        ShowWreckList(-1);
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

void TEditRelations::Tell(bool error, const QString& text) {
    m_data.Context.Prompts().beep(error ? platform::Beep::Error : platform::Beep::Warning);
    if (error)
        m_data.Context.Prompts().error(text);
    else
        m_data.Context.Prompts().information(text);
}

void TEditRelations::BuildPage(TRelationKind kind) {
    const TPageNames& n = kNames[int(kind)];
    TPage& page = m_pages[size_t(kind)];
    page.List = std::make_unique<TRelationList>(m_data, m_values, kind);
    QWidget* sheet = m_form.Sheet(n.Sheet);
    auto* group = new QGroupBox(QString::fromLatin1(n.Title), sheet);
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
    for (QWidget* w : {static_cast<QWidget*>(page.Insert), static_cast<QWidget*>(page.Change),
                       static_cast<QWidget*>(page.Delete), static_cast<QWidget*>(page.Default)})
        side->addWidget(w);
    if (page.Apply)
        side->addWidget(page.Apply);
    side->addStretch(1);
    grid->addWidget(page.Items, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->addWidget(page.Summary, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    PutOnSheet(sheet, group);

    TPage* p = &page;
    connect(page.Items, &QListWidget::currentRowChanged, this, [this, p](int row) {
        if (m_filling || row < 0)
            return;
        p->List->Select(row);
        p->Name->setText(p->List->SelectedText());
        Run(QStringLiteral("Show default"),
            [p] { p->Default->setChecked(p->List->SelectedDefault()); });
    });
    connect(page.Items, &QListWidget::itemChanged, this, [this, p](QListWidgetItem* item) {
        if (m_filling)
            return;
        const int row = p->Items->row(item);
        const bool checked = item->checkState() == Qt::Checked;
        Run(QStringLiteral("Link item"), [p, row, checked] { p->List->SetChecked(row, checked); });
        p->Summary->setText(p->List->Summary());
    });
    connect(page.Insert, &QPushButton::clicked, this, [this, p] {
        Run(QStringLiteral("Add item"), [p] { p->List->AddNew(p->Name->text()); });
        ShowItems(*p, false);
        p->Name->setFocus();
    });
    connect(page.Change, &QPushButton::clicked, this, [this, p] {
        if (p->List->Items().empty() || p->Name->text().isEmpty())
            return;
        QString error;
        Run(QStringLiteral("Rename item"), [&] { error = p->List->Rename(p->Name->text()); });
        if (!error.isEmpty())
            Tell(true, error);
        ShowItems(*p, true);
    });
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
        if (p->List->Selected() >= 0)
            p->Items->SetMarked(p->List->Selected(), on);
        p->Items->viewport()->update();
    });
    if (page.Apply)
        connect(page.Apply, &QPushButton::clicked, this, [this, p] {
            Run(QStringLiteral("Apply item"), [p] { p->List->Apply(); });
            p->Name->setFocus();
        });
    page.Name->installEventFilter(new TKeyAction(page.Name, Qt::Key_Return, [p] {
        if (!p->Change->isEnabled())
            p->Insert->click();
        p->Change->setFocus();
    }));
    page.Items->installEventFilter(new TKeyAction(page.Items, Qt::Key_Delete, remove));
    Enable(page, false);
}

void TEditRelations::ShowItems(TPage& page, bool summary) {
    m_filling = true;
    page.Items->clear();
    const auto& items = page.List->Items();
    for (int i = 0; i < int(items.size()); ++i) {
        auto* item = new QListWidgetItem(items[size_t(i)].Text, page.Items);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(items[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
        page.Items->SetMarked(i, items[size_t(i)].Marked);
    }
    page.Items->setCurrentRow(page.List->Selected());
    m_filling = false;
    page.Name->setText(page.List->SelectedText());
    if (summary)
        page.Summary->setText(page.List->Summary());
    Enable(page, !items.empty());
    Run(QStringLiteral("Show default"),
        [&page] { page.Default->setChecked(page.List->SelectedDefault()); });
}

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
    PutOnSheet(wrecks ? wrecks : sheet, GroupBoxWreck);

    connect(clbWreck, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        Run(QStringLiteral("Show wreck"), [this, row] { m_wrecks.Select(row); });
        ShowSelectedWreck();
    });
    connect(InsertWreckBtn, &QPushButton::clicked, this, [this] {
        Run(QStringLiteral("Add wreck"), [this] { m_wrecks.AddNew(EditWreck->text()); });
        ShowWreckList(m_wrecks.Selected() < 0 ? -1 : m_wrecks.Keys()[size_t(m_wrecks.Selected())]);
        EditWreck->selectAll();
        EditWreck->setFocus();
    });
    connect(ChangeWreckBtn, &QPushButton::clicked, this, [this] {
        if (m_wrecks.Names().isEmpty() || EditWreck->text().isEmpty())
            return;
        Run(QStringLiteral("Rename wreck"), [this] { m_wrecks.Rename(EditWreck->text()); });
        ShowWreckList(m_wrecks.Keys()[size_t(m_wrecks.Selected())]);
    });
    connect(DeleteWreckBtn, &QPushButton::clicked, this, [this] {
        if (m_wrecks.Names().isEmpty())
            return;
        Run(QStringLiteral("Delete wreck"), [this] { m_wrecks.Delete(); });
        ShowWreckList(m_wrecks.Selected() < 0 ? -1 : m_wrecks.Keys()[size_t(m_wrecks.Selected())]);
    });
    EditWreck->installEventFilter(new TKeyAction(EditWreck, Qt::Key_Return, [this] {
        if (!ChangeWreckBtn->isEnabled())
            InsertWreckBtn->click();
        ChangeWreckBtn->setFocus();
    }));
    clbWreck->installEventFilter(
        new TKeyAction(clbWreck, Qt::Key_Delete, [this] { DeleteWreckBtn->click(); }));
}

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
    const bool any = !m_wrecks.Names().isEmpty();
    EditWreck->setText(m_wrecks.SelectedText());
    ChangeWreckBtn->setEnabled(any);
    DeleteWreckBtn->setEnabled(any);
    GroupBoxWreck->setTitle(m_wrecks.Caption(EditWreck->text()));
}

void TEditRelations::BuildConsumption() {
    const char* panels[] = {"Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7"};
    for (int tank = 0; tank < 3; ++tank) {
        QWidget* sheet = m_form.findChild<QWidget*>(QStringLiteral("TabSheetTank%1").arg(tank + 1));
        if (!sheet)
            continue;
        auto* group = new QGroupBox(QStringLiteral("Gas Consumption"), sheet);
        group->setObjectName(QStringLiteral("GroupBoxConsumption%1").arg(tank + 1));
        auto* grid = new QGridLayout(group);
        const char* captions[] = {"Average:", "Maximum:"};
        const char* hints[] = {"Average gas consumption", "Maximum momentary gas consumption"};
        for (int i = 0; i < 2; ++i) {
            QLabel*& panel = m_consumption[size_t(2 * tank + i)];
            panel = Named(new QLabel(QString::fromLatin1(NoConsumptionText), group),
                          panels[2 * tank + i]);
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
            panel->setMinimumHeight(panel->fontMetrics().height() + 8);
            panel->setToolTip(QString::fromLatin1(hints[i]));
            grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), group), 0, 2 * i);
            grid->addWidget(panel, 0, 2 * i + 1);
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        if (auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout()))
            layout->addWidget(group);
        m_tankSheets[size_t(tank)] = sheet;
        BuildVolumeOptions(tank, sheet, group);
        // The pressures the consumption follows; leaving an editable one computes it again.
        const char* dataGroups[] = {"GroupBox10", "GroupBox11", "GroupBox14"};
        auto* data = sheet->findChild<QGroupBox*>(QString::fromLatin1(dataGroups[tank]));
        auto* row = data ? qobject_cast<QHBoxLayout*>(data->layout()) : nullptr;
        const QString suffix = tank == 0 ? QString() : QString::number(tank + 1);
        const char* pressures[] = {"PStart", "PEnd"};
        const char* pressureCaptions[] = {"Start:", "End:"};
        for (int i = 0; i < 2; ++i) {
            QWidget* host = row ? static_cast<QWidget*>(data) : group;
            auto* edit =
                new TDBFieldEdit(m_data.tblDive, QString::fromLatin1(pressures[i]) + suffix, host);
            edit->setObjectName(edit->FieldName());
            edit->setMaximumWidth(90);
            auto* caption = new QLabel(QString::fromLatin1(pressureCaptions[i]), host);
            if (row) {
                row->addWidget(caption);
                row->addWidget(edit);
            } else {
                grid->addWidget(caption, 1, 2 * i);
                grid->addWidget(edit, 1, 2 * i + 1);
            }
            m_form.AddDiveControl(edit);
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
                if (edit->IsReadOnly())
                    return;
                edit->UpdateRecord();
                Run(QStringLiteral("Pressure"), [this] {
                    Dataset& dive = m_data.tblDive;
                    if (dive.state() == platform::db::DatasetState::Edit)
                        dive.post();
                });
                CalculateGasConsumption();
            });
        }
    }
}

void TEditRelations::BuildVolumeOptions(int tank, QWidget* sheet, QGroupBox* group) {
    const QString suffix = tank == 0 ? QString() : QString::number(tank + 1);
    auto* box = new QGroupBox(QStringLiteral("Tank Size"), sheet);
    box->setObjectName(QStringLiteral("GroupBoxTankSize%1").arg(tank + 1));
    auto* row = new QHBoxLayout(box);
    RadioButtonEmpty[size_t(tank)] = new QRadioButton(QStringLiteral("Show as Volume"), box);
    RadioButtonEmpty[size_t(tank)]->setObjectName(QStringLiteral("RadioButtonEmpty") + suffix);
    RadioButtonFull[size_t(tank)] = new QRadioButton(QStringLiteral("Show as Capacity"), box);
    RadioButtonFull[size_t(tank)]->setObjectName(QStringLiteral("RadioButtonFull") + suffix);
    CheckBoxT[size_t(tank)] = new QCheckBox(QStringLiteral("Use van der Waals equation"), box);
    CheckBoxT[size_t(tank)]->setObjectName(QStringLiteral("CheckBoxT%1").arg(tank + 1));
    auto* buttons = new QButtonGroup(box);
    buttons->addButton(RadioButtonEmpty[size_t(tank)]);
    buttons->addButton(RadioButtonFull[size_t(tank)]);
    row->addWidget(RadioButtonEmpty[size_t(tank)]);
    row->addWidget(RadioButtonFull[size_t(tank)]);
    row->addWidget(CheckBoxT[size_t(tank)]);
    row->addStretch(1);
    if (auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout()))
        layout->insertWidget(std::max(0, layout->indexOf(group)), box);
    for (QRadioButton* b : {RadioButtonEmpty[size_t(tank)], RadioButtonFull[size_t(tank)]})
        connect(b, &QRadioButton::clicked, this, [this, tank] { VolumeChoiceClicked(tank); });
    connect(CheckBoxT[size_t(tank)], &QCheckBox::clicked, this,
            [this, tank] { VanDerWaalsClicked(tank); });
}

void TEditRelations::ShowVolumeOptions() {
    const bool full = m_data.Context.Units.ShowFullVolume;
    const bool vanDerWaals = m_data.Context.Units.UseVanDerWaals;
    for (size_t t = 0; t < 3; ++t) {
        if (!RadioButtonFull[t])
            continue;
        const QSignalBlocker a(RadioButtonFull[t]), b(RadioButtonEmpty[t]), c(CheckBoxT[t]);
        RadioButtonFull[t]->setChecked(full);
        RadioButtonEmpty[t]->setChecked(!full);
        CheckBoxT[t]->setChecked(vanDerWaals);
        CheckBoxT[t]->setEnabled(full);
    }
}

void TEditRelations::VolumeChoiceClicked(int tank) {
    // Only the sheet shown drives the choice.
    const auto* pages = m_form.findChild<QTabWidget*>(QStringLiteral("PageControlTank"));
    if (!pages || pages->currentWidget() != m_tankSheets[size_t(tank)])
        return;
    m_data.Context.Units.ShowFullVolume = RadioButtonFull[size_t(tank)]->isChecked();
    ShowVolumeOptions();
    Run(QStringLiteral("Tank size"), [this] { m_values.RefreshDiveList(); });
}

void TEditRelations::VanDerWaalsClicked(int tank) {
    m_data.Context.Units.UseVanDerWaals = CheckBoxT[size_t(tank)]->isChecked();
    ShowVolumeOptions();
    Run(QStringLiteral("Tank size"), [this] { m_values.RefreshDiveList(); });
}

void TEditRelations::ShowTankConsumption() {
    TConsumptionFacts facts;
    Run(QStringLiteral("Show consumption"), [this, &facts] {
        Dataset& dive = m_data.tblDive;
        if (dive.isEmpty())
            return;
        facts.ProfileBytes = int(dive.value(QStringLiteral("Profile")).toByteArray().size());
        facts.OlderFormat =
            dive.value(QStringLiteral("Log")).toString().contains(QStringLiteral("Format92"));
        const char* drops[] = {"DPressure", "DPressure2", "DPressure3"};
        Dataset* tanks[] = {&m_data.tblTank1Query, &m_data.tblTank2Query, &m_data.tblTank3Query};
        for (size_t t = 0; t < 3; ++t) {
            facts.PressureDrop[t] = dive.value(QString::fromLatin1(drops[t])).toDouble();
            if (!tanks[t]->isActive())
                tanks[t]->open();
            facts.Volume[t] =
                tanks[t]->isEmpty() ? 0 : tanks[t]->value(QStringLiteral("Volume")).toDouble();
        }
        if (m_form.ShownConsumption)
            m_form.ShownConsumption(facts);
    });
    const auto texts = ConsumptionTexts(facts, VolumeUnit());
    for (size_t i = 0; i < texts.size(); ++i)
        if (m_consumption[i])
            m_consumption[i]->setText(texts[i]);
}

void TEditRelations::CalculateGasConsumption() {
    if (!m_form.isVisible())
        return;
    if (m_form.RefreshDiveWindow)
        m_form.RefreshDiveWindow();
    ShowTankConsumption();
}

TEditRelations* InstallEditRelations(TEditForm& form, TDiveData& data) {
    return new TEditRelations(form, data);
}
