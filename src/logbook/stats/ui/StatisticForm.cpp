/*
 * Builds the statistics dialog: one table per entry in m_grids (the depth table and one per
 * counted attribute), laid out on the pages of a TPageSelector, plus the nitrox label. Each fill
 * creates a TDiveStatistics on the open logbook's connection with the dive keys shown at that
 * moment, and discards it afterwards. A grid's sort tag is read from the settings section at
 * construction and written back on every title click. Showing restores placement and refreshes,
 * closing stores placement and empties the grids, and shownChanged lets the select action be
 * disabled while the window is shown.
 */
#include "logbook/stats/ui/StatisticForm.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/base/settings/WindowSettings.h"
#include "core/data/DataModul.h"
#include "core/shell/MainRules.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"
#include "core/units/Units.h"
#include "logbook/stats/StatisticPages.h"
#include "logbook/stats/ui/PageSelector.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("\\Statistic");

// Settings key of a grid's sort tag, for example "BuddyTag" or "Depth RangeTag".
QString TagName(const QString& label) {
    return label + QStringLiteral("Tag");
}

} // namespace

TStatisticForm::TStatisticForm(QWidget* mainForm) : QDialog(mainForm) {
    setObjectName(QStringLiteral("StatisticForm"));
    setWindowTitle(QStringLiteral("Statistic"));
    setProperty("helpContext", 103); // its page of the user guide
    // On top of the program as a window the main window owns, not above every window: a modal
    // dialog opened meanwhile comes above it.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setFixedSize(632, 453);

    // Every grid first, so that their addresses stay put while the pages are laid out.
    m_grids.push_back({QStringLiteral("Depth Range"), std::nullopt});
    for (const TStatisticPage& page : StatisticPages())
        for (const TStatAttribute a : page.Grids)
            m_grids.push_back({StatAttributeName(a), a});
    // Each grid starts from its stored sort tag.
    for (TGrid& g : m_grids)
        g.Tag = ReadRegInteger(kSection, TagName(g.Label));

    auto* layout = new QVBoxLayout(this);
    m_pages = new TPageSelector(this);
    layout->addWidget(m_pages);
    for (const TStatisticPage& page : StatisticPages()) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("Tab") + page.Caption);
        auto* grid = new QGridLayout(tab);
        if (page.Caption == QLatin1String("Logbook")) {
            grid->addWidget(makeGrid(m_grids.front(), DepthTableLabels(), 114), 0, 0);
        } else if (page.Caption == QLatin1String("Gas/Tank")) {
            auto* box = new QGroupBox(QStringLiteral("Nitrox Dives"), tab);
            auto* row = new QHBoxLayout(box);
            row->addWidget(new QLabel(QStringLiteral("You have performed"), box));
            m_nitrox = new QLabel(box);
            m_nitrox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(m_nitrox);
            row->addWidget(new QLabel(QStringLiteral("dive(s) with Nitrox."), box));
            row->addStretch();
            grid->addWidget(box, 0, 0, Qt::AlignTop);
        } else {
            const bool several = page.Grids.size() > 1;
            int i = 0;
            for (const TStatAttribute a : page.Grids) {
                // Always found, because the first loop added every attribute of every page.
                TGrid& g = *std::find_if(m_grids.begin(), m_grids.end(),
                                         [&](const TGrid& x) { return x.Attribute == a; });
                // Two grids per row, left then right, so the five Locations grids fill rows 0 and
                // 1 and the left cell of row 2. The first column is narrower when the page has
                // several grids.
                grid->addWidget(
                    makeGrid(g, {g.Label, QStringLiteral("Dive Count")}, several ? 163 : 208),
                    i / 2, i % 2);
                ++i;
            }
        }
        m_pages->AddPage(tab, page.Caption);
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("ButtonOK"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

TStatisticForm::~TStatisticForm() = default;

QTableWidget* TStatisticForm::makeGrid(TGrid& grid, const QStringList& titles, int firstWidth) {
    auto* table = new QTableWidget(0, int(titles.size()));
    // The label is also the object name, so the table can be found by it among the dialog's
    // children.
    table->setObjectName(grid.Label);
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // Rows as high as the dive list's: a line of text and a little room.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->setColumnWidth(0, firstWidth);
    for (int c = 1; c < titles.size(); ++c)
        table->setColumnWidth(c, 114);
    // Only count grids stretch their last column; the depth grid's five columns keep their fixed
    // widths.
    if (grid.Attribute)
        table->horizontalHeader()->setStretchLastSection(true);
    // The handler holds a reference to this TGrid entry, which is why m_grids must not move after
    // construction.
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, &grid](int column) { titleClicked(grid, column); });
    grid.Table = table;
    return table;
}

std::unique_ptr<TDiveStatistics> TStatisticForm::statistics() const {
    TDiveData* data = DiveData();
    // Returns null without an open logbook. Callers then either empty the grids or only keep the
    // new sort tag.
    if (!data || !data->Connection.isOpen())
        return nullptr;
    return std::make_unique<TDiveStatistics>(data->Connection, LengthUnit(),
                                             data->List.ShownDiveKeys());
}

void TStatisticForm::fillGrid(TGrid& grid, TDiveStatistics& statistics) {
    QTableWidget* t = grid.Table;
    t->setRowCount(0);
    // Number cells are right-aligned, and the table takes ownership of each item.
    const auto put = [t](int row, int column, const QString& text, bool number) {
        auto* item = new QTableWidgetItem(text);
        if (number)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, column, item);
    };
    // No attribute means the depth grid.
    if (!grid.Attribute) {
        const std::uint8_t unit = LengthUnit();
        const auto rows = statistics.DepthTable(grid.Tag);
        t->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            const QStringList texts = DepthRowTexts(rows[std::size_t(r)], unit);
            for (int c = 0; c < texts.size(); ++c)
                put(r, c, texts[c], c > 0);
        }
        return;
    }
    const auto rows = statistics.CountTable(*grid.Attribute, grid.Tag);
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        put(r, 0, rows[std::size_t(r)].Text, false);
        put(r, 1, QString::number(rows[std::size_t(r)].DiveCount), true);
    }
}

void TStatisticForm::RefreshStatistics() {
    // One statistics object serves every grid and the nitrox count of this refresh.
    std::unique_ptr<TDiveStatistics> s = statistics();
    if (!s) {
        // With no open logbook, the grids are emptied rather than left showing old figures.
        FormClose();
        return;
    }
    for (TGrid& g : m_grids)
        fillGrid(g, *s);
    m_nitrox->setText(QString::number(s->NitroxDives()));
}

void TStatisticForm::FormClose() {
    for (TGrid& g : m_grids)
        g.Table->setRowCount(0);
    m_nitrox->clear();
}

void TStatisticForm::titleClicked(TGrid& grid, int column) {
    // For example, the Buddy grid at tag 0 with a click on column 1 gets tag 2 (most dives first),
    // stored under "BuddyTag". Clicking again gives -2.
    grid.Tag = NextSortTag(grid.Tag, column);
    WriteRegString(kSection, TagName(grid.Label), QString::number(grid.Tag));
    // Without an open logbook only the tag is kept, and the grid refills at the next refresh.
    if (std::unique_ptr<TDiveStatistics> s = statistics())
        fillGrid(grid, *s);
}

QTableWidget* TStatisticForm::Grid(const QString& label) const {
    for (const TGrid& g : m_grids)
        if (g.Label == label)
            return g.Table;
    return nullptr;
}

int TStatisticForm::SortTag(const QString& label) const {
    for (const TGrid& g : m_grids)
        if (g.Label == label)
            return g.Tag;
    return 0;
}

void TStatisticForm::ClickTitle(const QString& label, int column) {
    // Acts as a click on that grid's title. Labels are distinct, so at most one grid matches.
    for (TGrid& g : m_grids)
        if (g.Label == label)
            titleClicked(g, column);
}

QString TStatisticForm::NitroxText() const {
    return m_nitrox->text();
}

void TStatisticForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // restored from minimised: still the same showing
    // shownChanged fires only when the state changes, not on every show.
    if (!m_shown) {
        m_shown = true;
        emit shownChanged(true);
    }
    const TWindowSettings settings{kSection};
    // On the very first show the window is placed relative to the main window and the flag is
    // marked, so later shows restore the stored placement instead.
    if (settings.FirstShowFlag(QStringLiteral("ButtonOK_Tag")) == 0) {
        settings.MarkFirstShown(QStringLiteral("ButtonOK_Tag"));
        if (parentWidget())
            move(FirstShowPosition(parentWidget()->frameGeometry(), frameGeometry().size()));
    } else {
        platform::restoreFormPlacement(platform::settings::FormStorage(UserSettings(), kSection),
                                       *this);
        setFixedSize(632, 453); // the stored size never changes the window's own
    }
    // Every non-spontaneous show refreshes, so a reopened window reflects the dive list at that
    // moment.
    RefreshStatistics();
}

void TStatisticForm::reject() {
    // Close, Escape and the window manager's close all end here (a dialog's close rejects it).
    platform::settings::FormStorage storage(UserSettings(), kSection);
    // The placement is stored before the grids are emptied and the dialog hides.
    platform::storeFormPlacement(storage, *this);
    FormClose();
    QDialog::reject();
}

void TStatisticForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimising hides spontaneously and keeps the shown state, matching showEvent.
    if (event->spontaneous() || !m_shown)
        return;
    m_shown = false;
    emit shownChanged(false);
}

TStatisticForm* CreateStatisticForm(TAppContext& context, QWidget* mainForm) {
    TStatisticForm* form = Own(context, std::make_unique<TStatisticForm>(mainForm));
    if (TDiveData* data = context.DiveData.get())
        QObject::connect(&data->List, &TDiveList::listReopened, form, [form] {
            if (form->isVisible())
                form->RefreshStatistics();
        });
    return form;
}

void RegisterStatisticCommands(TShell& shell) {
    QAction* action = shell.ShellWindow()->findChild<QAction*>(QStringLiteral("StatisticAction"));
    if (!action)
        return;
    // The command is enabled only while a logbook is open.
    shell.Actions().Bind(
        action,
        [] {
            TStatisticForm* form = AppContext().Window<TStatisticForm>();
            form->show();
            form->raise();
            // show does nothing for a window that is already visible, so no showEvent would
            // refresh it; this call covers that case.
            form->RefreshStatistics();
        },
        [&shell] { return shell.LogbookOpen(); });
    // Held in a QPointer so the select condition below treats a destroyed form as not shown.
    QPointer<TStatisticForm> form = AppContext().Window<TStatisticForm>();
    QAction* select = shell.ShellWindow()->findChild<QAction*>(QStringLiteral("SelectAction"));
    if (!form || !select)
        return;
    TActionRegistry& actions = shell.Actions();
    // The select action is disabled while the statistics window is shown.
    actions.AddCondition(select, [form] { return !form || !form->IsShown(); });
    // Re-evaluates the action conditions whenever the window is shown or hidden.
    QObject::connect(form, &TStatisticForm::shownChanged, &actions,
                     [&actions] { actions.UpdateEnabled(); });
}
