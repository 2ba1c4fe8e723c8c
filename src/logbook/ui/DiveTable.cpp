/*
 * Shows the data module's dive dataset in a TDiveGrid whose whole-row marks are the program's
 * multi-selection of dives. Grid selection changes become row spans, then bookmarks; these are
 * kept with the logbook's path as the marked keys and handed to the shell through the On
 * callbacks. When the list is read again, the model's about-to-reset and reset signals carry the
 * column layout and the marked keys across: they are held before the reset and applied again after
 * it. The layout is built in a fixed order (RestoreLayout, then FitColumnWidths, then
 * BuildColumnMenu), and the destructor stores it.
 */
#include "logbook/ui/DiveTable.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/Shell.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Any key not named here becomes Other, which gridKeyOf turns into 0.
TListKey listKeyOf(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return TListKey::PageUp;
    case Qt::Key_PageDown:
        return TListKey::PageDown;
    case Qt::Key_Up:
        return TListKey::Up;
    case Qt::Key_Down:
        return TListKey::Down;
    case Qt::Key_Left:
        return TListKey::Left;
    case Qt::Key_Right:
        return TListKey::Right;
    case Qt::Key_Home:
        return TListKey::Home;
    case Qt::Key_End:
        return TListKey::End;
    case Qt::Key_Delete:
        return TListKey::Delete;
    case Qt::Key_A:
        return TListKey::A;
    default:
        return TListKey::Other;
    }
}

// The grid selects whole rows: the previous and next row are the Up and Down keys; with Ctrl held
// Home and End are the first and last row.
int gridKeyOf(TListKey key) {
    // Left and Right fold into Up and Down, since the grid has no cell-by-cell movement.
    switch (key) {
    case TListKey::PageUp:
        return Qt::Key_PageUp;
    case TListKey::PageDown:
        return Qt::Key_PageDown;
    case TListKey::Up:
    case TListKey::Left:
        return Qt::Key_Up;
    case TListKey::Down:
    case TListKey::Right:
        return Qt::Key_Down;
    case TListKey::Home:
        return Qt::Key_Home;
    case TListKey::End:
        return Qt::Key_End;
    case TListKey::Delete:
        return Qt::Key_Delete;
    case TListKey::A:
        return Qt::Key_A;
    case TListKey::Other:
        break;
    }
    // 0 is the same value KeyDown writes back when the rules leave no key.
    return 0;
}

// The indicator before each row: a triangle before the current dive's row, nothing else.
class TIndicatorHeader : public QHeaderView {
public:
    // Fixed mode stops the user from dragging row heights; the height comes from the default
    // section size the form sets.
    explicit TIndicatorHeader(QAbstractItemView* grid) : QHeaderView(Qt::Vertical, grid) {
        setSectionResizeMode(QHeaderView::Fixed);
    }
    QSize sizeHint() const override { return {kIndicatorWidth, QHeaderView::sizeHint().height()}; }

protected:
    // The parent widget is the grid passed to the constructor, which is why the cast holds. The
    // plain section is drawn for every row, and the triangle only for the current index's row.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const auto* grid = static_cast<const QAbstractItemView*>(parentWidget());
        if (grid->currentIndex().row() != logicalIndex)
            return;
        // For a 12 by 20 section, min(12,20)/3 is 4, so half is 4. The triangle runs from c.x-2 to
        // c.x+3 across and from c.y-4 to c.y+4 down. Very small sections still get half 2.
        const int half = std::max(2, std::min(rect.width(), rect.height()) / 3);
        const QPoint c = rect.center();
        const QPoint tip[] = {{c.x() - half / 2, c.y() - half},
                              {c.x() - half / 2, c.y() + half},
                              {c.x() + half / 2 + 1, c.y()}};
        // Save and restore keep the brush, pen and render hint from leaking into the sections
        // painted after this one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(tip, 3);
        painter->restore();
    }

private:
    static constexpr int kIndicatorWidth = 12;
};

// The current dive's row shows selected, as the marked ones do.
class TCurrentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Every cell of the current row gets State_Selected, even when the selection model does not
    // hold it. This is how the current row is highlighted without being marked.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* grid = static_cast<const QAbstractItemView*>(parent());
        if (index.row() == grid->currentIndex().row())
            option->state |= QStyle::State_Selected;
    }
};

// The marked rows are the ones the user marks: Ctrl or Shift with a click or a key mark them, a
// plain click or key only moves the current row and forgets the marks, and the grid following
// the list marks nothing. The current dive's row is shown as a whole row with the indicator
// before it, and the marks and the current row show also while the grid has not the focus.
class TDiveGrid : public TDBGridU {
public:
    // The Active highlight colours are copied into the Inactive group, so marks and the current
    // row look the same while focus is elsewhere.
    explicit TDiveGrid(QWidget* parent) : TDBGridU(parent) {
        setVerticalHeader(new TIndicatorHeader(this));
        setItemDelegate(new TCurrentRowDelegate(this));
        QPalette p = palette();
        for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
        setPalette(p);
    }

protected:
    // Both the delegate and the header tie their drawing to the current row. Without a full
    // repaint, the previous row would keep its highlight and its triangle.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        TDBGridU::currentChanged(current, previous);
        // The whole rows, not only the cells, and their indicators.
        viewport()->update();
        verticalHeader()->viewport()->update();
    }
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        // A null event comes from a change made by a program, as when the grid follows the
        // dataset's current record. It leaves the marks as they are.
        if (!event)
            return QItemSelectionModel::NoUpdate;
        const bool input =
            event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
        // With neither Shift nor Ctrl held, a press or a key returns Clear without Select, so the
        // new current row moves but stays unmarked. A plain drag changes nothing.
        if (input) {
            const auto* in = static_cast<const QInputEvent*>(event);
            if (!(in->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
                return event->type() == QEvent::MouseMove ? QItemSelectionModel::NoUpdate
                                                          : QItemSelectionModel::Clear;
        }
        // With a modifier held, or for any other event, the base class's extended-selection rules
        // apply.
        return TDBGridU::selectionCommand(index, event);
    }
};

// A double click always gives Other. The keypad flag is masked out, so numpad arrows count like
// plain ones. Ctrl alone gives CtrlOnly, and any other mix, such as Shift or Ctrl+Shift, gives
// Other.
TKeyShift shiftOf(TShiftState shift) {
    if (shift.Double)
        return TKeyShift::Other;
    const Qt::KeyboardModifiers m = shift.Modifiers & ~Qt::KeypadModifier;
    if (m == Qt::NoModifier)
        return TKeyShift::None;
    if (m == Qt::ControlModifier)
        return TKeyShift::CtrlOnly;
    return TKeyShift::Other;
}

} // namespace

TDiveTableForm::TDiveTableForm(TDiveData& data, platform::settings::SettingsStore store,
                               QWidget* parent)
    : QWidget(parent), m_data(data), m_store(std::move(store)), m_design(DesignDiveColumns()) {
    setObjectName(QStringLiteral("DiveTableForm"));
    setWindowTitle(QStringLiteral("Dive Table"));
    setProperty("helpContext", 27); // its page of the user guide
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGridDive = new TDiveGrid(this);
    DBGridDive->setObjectName(QStringLiteral("DBGridDive"));
    DBGridDive->setMinimumSize(104, 56);
    DBGridDive->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridDive->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridDive->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridDive->horizontalHeader()->setSectionsMovable(true);
    DBGridDive->horizontalHeader()->setSectionsClickable(true);
    // WidenToTexts takes this default size as the row height when it estimates how many rows are
    // in view.
    DBGridDive->verticalHeader()->setDefaultSectionSize(DBGridDive->fontMetrics().height() + 4);
    layout->addWidget(DBGridDive);
    DBGridDive->SetDataSource(&m_data.srcDive);

    PopupMenu1 = new QMenu(this);
    ViewColumns1 = PopupMenu1->addMenu(QStringLiteral("Table Columns"));
    DBGridDive->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the grid.
    connect(DBGridDive, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(DBGridDive->viewport()->mapToGlobal(at));
    });

    connect(DBGridDive, &TDBGridU::KeyDown, this,
            [this](int* key, TShiftState shift) { KeyDown(key, shift); });
    connect(DBGridDive->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { TitleClick(logical); });
    connect(DBGridDive->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { RefreshColumnMenu(); });
    connect(DBGridDive, &QAbstractItemView::doubleClicked, this, [] {});
    // The model is replaced with the dataset's rows: follow its selection model each time.
    auto followSelection = [this] {
        if (QItemSelectionModel* s = DBGridDive->selectionModel())
            connect(s, &QItemSelectionModel::selectionChanged, this,
                    &TDiveTableForm::SelectionChanged, Qt::UniqueConnection);
    };
    followSelection();
    // Reading the list again resets the grid's columns: the layout outlives it.
    // Reading the list again clears the grid's marks: the dives marked stay marked. The keys
    // are the ones last marked, as the rows may already be the new ones by now.
    connect(DBGridDive->Model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The columns are read here, while the header still has the old model's sections.
        m_heldColumns = Columns();
        m_heldMarks = m_markedKeys;
        m_heldLogbook = m_markedLogbook;
    });
    // The order matters. Columns come first, so widening measures the restored set, and marks come
    // last. Selecting the restored rows fires selectionChanged, which recomputes the kept keys.
    connect(DBGridDive->Model(), &QAbstractItemModel::modelReset, this, [this] {
        if (!m_heldColumns.empty())
            ApplyColumns(m_heldColumns);
        WidenToTexts();
        RestoreMarks();
    });
    // New rows, values in other units and rows scrolled into view may be wider than before.
    const auto widen = [this] { WidenToTexts(); };
    connect(DBGridDive->Model(), &QAbstractItemModel::rowsInserted, this, widen);
    connect(DBGridDive->Model(), &QAbstractItemModel::layoutChanged, this, widen);
    connect(DBGridDive->Model(), &QAbstractItemModel::dataChanged, this, widen);
    connect(DBGridDive->verticalScrollBar(), &QScrollBar::valueChanged, this, widen);
    // The dataset may have brought a new selection model. It is followed again, and the keys and
    // count are recomputed for the rows now shown.
    connect(&m_data.tblDive, &platform::db::Dataset::datasetChanged, this, [this, followSelection] {
        followSelection();
        SelectionChanged();
    });
    connect(&m_data.List, &TDiveList::selectionCleared, this, [this] { ClearSelection(); });
}

// The layout is kept when the program ends.
TDiveTableForm::~TDiveTableForm() {
    // Skipped when Columns yields nothing, as when no layout was ever restored, so an empty list
    // never overwrites the stored one.
    std::vector<TDiveColumn> columns = Columns();
    if (!columns.empty())
        SaveColumnLayout(m_store, columns);
}

// -1 both when there is no model and when the model has no column for the field.
int TDiveTableForm::LogicalOfField(const QString& field) const {
    platform::db::DatasetModel* model = DBGridDive->Model();
    return model ? model->columnOfField(field) : -1;
}

// Every section is hidden first. Then each listed field is moved to the next visual position in
// vector order and gets its stored width and visibility. For example, columns [B, A] with logical
// A=0 and B=1 put B at visual 0 and A at visual 1. Fields the model lacks are skipped without
// using up a position.
void TDiveTableForm::ApplyColumns(const std::vector<TDiveColumn>& columns) {
    QHeaderView* header = DBGridDive->horizontalHeader();
    platform::db::DatasetModel* model = DBGridDive->Model();
    if (!model)
        return;
    // Fields the design does not show stay hidden at the end.
    for (int logical = 0; logical < model->columnCount(); ++logical)
        header->setSectionHidden(logical, true);
    int position = 0;
    for (const TDiveColumn& c : columns) {
        const int logical = LogicalOfField(c.FieldName);
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), position++);
        header->resizeSection(logical, c.Width);
        header->setSectionHidden(logical, !c.Visible);
    }
}

// Walks the header in visual order and copies the m_layout entry of each field, so its other
// stored properties carry over. Sections whose field is not in m_layout are left out.
std::vector<TDiveColumn> TDiveTableForm::Columns() const {
    std::vector<TDiveColumn> out;
    const QHeaderView* header = DBGridDive->horizontalHeader();
    platform::db::DatasetModel* model = DBGridDive->Model();
    auto inLayout = [this](const QString& field) {
        return std::find_if(m_layout.begin(), m_layout.end(),
                            [&](const TDiveColumn& c) { return c.FieldName == field; });
    };
    for (int visual = 0; model && visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const platform::db::Field* field = model->fieldOfColumn(logical);
        const auto known = field ? inLayout(field->name()) : m_layout.end();
        if (known == m_layout.end())
            continue;
        TDiveColumn c = *known;
        c.Visible = !header->isSectionHidden(logical);
        // A hidden section reports size 0, so its stored width is kept instead.
        if (c.Visible)
            c.Width = header->sectionSize(logical);
        out.push_back(c);
    }
    // Columns of fields the list does not show now keep their stored values, after the others.
    for (const TDiveColumn& c : m_layout)
        if (LogicalOfField(c.FieldName) < 0)
            out.push_back(c);
    return out;
}

// Only design columns whose field exists in the dataset are passed to the store.
// RestoreColumnLayout returning false means nothing was stored.
void TDiveTableForm::RestoreLayout() {
    QStringList fields;
    for (const TDiveColumn& c : m_design)
        if (m_data.tblDive.findField(c.FieldName))
            fields << c.FieldName;
    m_layout = m_design;
    m_noStoredLayout = !RestoreColumnLayout(m_store, m_layout, fields);
    // On a first start every design column is shown in the applied copy, while m_layout keeps the
    // design's own visibility. FitColumnWidths later hides columns by HiddenMarker.
    std::vector<TDiveColumn> shown = m_layout;
    for (TDiveColumn& c : shown)
        c.Visible = c.Visible || m_noStoredLayout;
    ApplyColumns(shown);
}

// With a stored layout this only widens. On a first start, each design column is made at least its
// title's width plus 8 px and hidden by its HiddenMarker. m_layout is then taken from the grid, so
// later Columns calls start from the fitted widths.
void TDiveTableForm::FitColumnWidths() {
    if (!m_noStoredLayout) {
        WidenToTexts();
        return;
    }
    QHeaderView* header = DBGridDive->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    for (const TDiveColumn& c : m_design) {
        const int logical = LogicalOfField(c.FieldName);
        if (logical < 0)
            continue;
        const QString title =
            DBGridDive->Model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const int titleWidth = metrics.horizontalAdvance(title) + 8;
        if (header->sectionSize(logical) < titleWidth)
            header->resizeSection(logical, titleWidth);
        header->setSectionHidden(logical, c.HiddenMarker);
    }
    WidenToTexts();
    m_layout = Columns();
}

// A shown column is at least as wide as its title, drawn bold while rows are marked, and as the
// texts of the rows in view, in the units chosen now. Only widens: a wider column stays.
void TDiveTableForm::WidenToTexts() {
    platform::db::DatasetModel* model = DBGridDive->Model();
    if (!model)
        return;
    QHeaderView* header = DBGridDive->horizontalHeader();
    QStyle* style = DBGridDive->style();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics titles(bold);
    // The header margin is counted on both sides of the title.
    const int titleMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFont cells = DBGridDive->font();
    // The item view keeps a margin each side of a cell's text and draws the grid line inside it.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGridDive) + 1) +
        (DBGridDive->showGrid() ? 1 : 0);
    // The rows in view, at least as many as a first screen holds before the grid is laid out.
    const int rowHeight = std::max(1, DBGridDive->verticalHeader()->defaultSectionSize());
    const int first = std::max(0, DBGridDive->rowAt(0));
    const int inView = std::max(40, DBGridDive->viewport()->height() / rowHeight + 2);
    const int last = std::min(model->rowCount(), first + inView);
    for (int logical = 0; logical < model->columnCount(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString title = model->headerData(logical, Qt::Horizontal).toString();
        int needed = titles.horizontalAdvance(title) + titleMargin;
        for (int row = first; row < last; ++row)
            needed = std::max(
                needed, m_cellWidths.Width(cells, model->index(row, logical).data().toString()) +
                            cellMargin);
        // Sections are only ever resized upward here, so a column the user widened keeps its
        // width.
        if (header->sectionSize(logical) < needed)
            header->resizeSection(logical, needed);
    }
}

// The saved columns are applied again, so the grid's order and hidden sections match exactly what
// was stored.
void TDiveTableForm::SaveLayout() {
    std::vector<TDiveColumn> columns = Columns();
    SaveColumnLayout(m_store, columns);
    ApplyColumns(columns);
}

// Builds the menu only once; after that, moving a section calls RefreshColumnMenu.
void TDiveTableForm::BuildColumnMenu() {
    if (!ViewColumns1->actions().isEmpty())
        return;
    RefreshColumnMenu();
}

// Rebuilt from Columns, so the items follow the current visual order. Each item captures its
// column's logical index as it is at build time.
void TDiveTableForm::RefreshColumnMenu() {
    ViewColumns1->clear();
    const std::vector<TDiveColumn> columns = Columns();
    for (const TDiveColumn& c : columns) {
        const int logical = LogicalOfField(c.FieldName);
        QAction* item = ViewColumns1->addAction(m_data.tblDive.field(c.FieldName).displayLabel());
        item->setCheckable(true);
        item->setChecked(c.Visible);
        // A column shown again may be narrower than its texts, so widening follows.
        connect(item, &QAction::toggled, this, [this, logical](bool shown) {
            DBGridDive->horizontalHeader()->setSectionHidden(logical, !shown);
            WidenToTexts();
        });
    }
}

// The rules get the list's sort direction, since the same key may mean the opposite row in a
// newest-first list. Select-all and delete run at once. The key handed back to the grid is the
// remapped one, or 0 when none is left.
void TDiveTableForm::KeyDown(int* key, TShiftState shift) {
    const TKeyResult r = RemapDiveListKey(listKeyOf(*key), shiftOf(shift), m_data.List.Descending);
    if (r.SelectAll)
        SelectAll();
    if (r.DeleteDives && OnDeleteDives)
        OnDeleteDives();
    *key = r.Key ? gridKeyOf(*r.Key) : 0;
}

// Clicks on columns with no field, or ones the sort rules answer with None, change nothing.
// Otherwise the marks are cleared first, since the rows are about to be reordered.
void TDiveTableForm::TitleClick(int logical) {
    const platform::db::Field* field = DBGridDive->Model()->fieldOfColumn(logical);
    if (!field)
        return;
    const TSortAction action =
        TitleClickSort(m_data.List.PrimaryOrder, field->name(), field->isCalculated());
    if (action == TSortAction::None)
        return;
    ClearSelection();
    // A new sort column always starts ascending. Any other sorting action flips the current
    // direction.
    if (action == TSortAction::OrderAscendingBy) {
        m_data.List.SetOrderDirection(false);
        m_data.List.SetOrderColumn(field->name());
    } else {
        m_data.List.SetOrderDirection(!m_data.List.Descending);
    }
}

// The grid marks whole rows, so its ranges span every column and give their rows as they are;
// a narrower range (marked by a program, not by the grid) counts only the rows it completes.
std::vector<TRowSpan> TDiveTableForm::MarkedSpans() const {
    std::vector<TRowSpan> spans;
    QItemSelectionModel* s = DBGridDive->selectionModel();
    platform::db::DatasetModel* model = DBGridDive->Model();
    // With no selection model, no model or an inactive dataset, there are no marked rows.
    if (!s || !model || !m_data.tblDive.isActive())
        return spans;
    const int lastColumn = model->columnCount() - 1;
    // Rows are bounded by both the model's and the dataset's counts, so bookmarkAt is only asked
    // for rows the dataset has.
    const int rows = std::min(model->rowCount(), m_data.tblDive.recordCount());
    for (const QItemSelectionRange& range : s->selection()) {
        const int top = std::max(range.top(), 0), bottom = std::min(range.bottom(), rows - 1);
        // A range covering columns 1 to 2 of rows 3 to 5 adds only those of rows 3 to 5 that
        // isRowSelected reports fully selected. A full-width range over the same rows adds {3,5}
        // as it is.
        if (range.left() <= 0 && range.right() >= lastColumn)
            spans.push_back({top, bottom});
        else
            for (int row = top; row <= bottom; ++row)
                if (s->isRowSelected(row))
                    spans.push_back({row, row});
    }
    return MergeRowSpans(std::move(spans));
}

std::vector<platform::db::Dataset::Bookmark> TDiveTableForm::SelectedRows() const {
    return BookmarksOf(MarkedSpans());
}

// One bookmark per row from First to Last inclusive. For example, spans {2,4} and {7,7} give the
// bookmarks of rows 2, 3, 4 and 7, in that order.
std::vector<platform::db::Dataset::Bookmark>
TDiveTableForm::BookmarksOf(const std::vector<TRowSpan>& spans) const {
    std::vector<platform::db::Dataset::Bookmark> rows;
    rows.reserve(size_t(RowsIn(spans)));
    for (const TRowSpan& span : spans)
        for (int row = span.First; row <= span.Last; ++row)
            rows.push_back(m_data.tblDive.bookmarkAt(row)); // the key, Idx
    return rows;
}

void TDiveTableForm::SelectAll() {
    DBGridDive->selectAll();
}

// Does nothing without a selection model. When it does clear, selectionChanged brings the kept
// keys and the count label up to date.
void TDiveTableForm::ClearSelection() {
    if (QItemSelectionModel* s = DBGridDive->selectionModel())
        s->clearSelection();
}

// The held keys are moved out and the member cleared, so a later reset that held nothing new
// cannot bring back old marks.
void TDiveTableForm::RestoreMarks() {
    const std::vector<platform::db::Dataset::Bookmark> held = std::move(m_heldMarks);
    m_heldMarks.clear();
    QItemSelectionModel* s = DBGridDive->selectionModel();
    platform::db::DatasetModel* model = DBGridDive->Model();
    platform::db::Dataset& list = m_data.tblDive;
    // Keys of another logbook name other dives.
    if (held.empty() || !s || !model || !list.isActive() ||
        m_heldLogbook != m_data.Connection.path() || model->columnCount() == 0)
        return;
    // Every row is scanned, and each one whose bookmark is held is gathered as a full row. A
    // single select call then fires one selectionChanged for all of them.
    const std::set<platform::db::Dataset::Bookmark> keys(held.begin(), held.end());
    QItemSelection rows;
    const int last = model->columnCount() - 1;
    for (int row = 0; row < std::min(model->rowCount(), list.recordCount()); ++row)
        if (keys.count(list.bookmarkAt(row)))
            rows.select(model->index(row, 0), model->index(row, last));
    if (!rows.isEmpty())
        s->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The keys and logbook path stored here are what the next re-read holds. The count text is passed
// on only when Update returns one.
void TDiveTableForm::SelectionChanged() {
    const std::vector<TRowSpan> spans = MarkedSpans();
    const int count = RowsIn(spans);
    m_markedKeys = BookmarksOf(spans);
    m_markedLogbook = m_data.Connection.path();
    if (OnSelectionChanged)
        OnSelectionChanged(m_markedKeys);
    if (const auto text = m_countLabel.Update(count); text && OnCountText)
        OnCountText(*text);
}

// The callbacks are set before any layout work. RestoreLayout must run before FitColumnWidths,
// which needs its m_noStoredLayout flag, and BuildColumnMenu runs last so the menu lists the
// fitted columns.
TDiveTableForm* CreateDiveTableForm(TAppContext& context, TShell& shell, TDiveData& data) {
    TDiveTableForm* form = Own(context, std::make_unique<TDiveTableForm>(data, UserSettings()));
    form->OnSelectionChanged = [&shell](const auto& rows) { shell.SetMarkedDives(rows); };
    form->OnCountText = [&shell](const QString& text) { shell.ShowMarkedCount(text); };
    form->OnDeleteDives = [&shell] { shell.DeleteMarkedDives(); };
    form->RestoreLayout();
    form->FitColumnWidths();
    form->BuildColumnMenu();
    // A starting size, applied before the shell places the form among its document windows.
    form->resize(760, 360);
    shell.AddDocumentWindow(form);
    return form;
}
