/*
 * Implements the panel grid. One real panel, a child widget holding the bound controls, sits at
 * the current record's position; every other visible record is drawn by rendering that same panel
 * into a pixmap with m_copyRow set, so controls that call CopyRowFor read that record's row.
 * Layout changes go through ApplyLayout, which clamps the layout and resizes the widget, while a
 * resize from outside refits the layout instead. DataChanged keeps m_firstRow such that the
 * current record stays on screen, then moves the real panel. Clicks and keys move the dataset's
 * record, and the move comes back through the source's signals.
 */
#include "logbook/ui/DBViewGrid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

using platform::db::Dataset;
using platform::db::DatasetState;

// The one real panel: it carries the child controls and paints its face through the grid, for
// the current record in place and for every other record into an off-screen copy.
class TDBCtrlPanel : public QWidget {
public:
    explicit TDBCtrlPanel(TDBViewGrid* grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // m_panelIndex holds the current index during a normal paint and the copy's index while
        // the grid renders a copy.
        m_grid->PaintPanelFace(painter, m_grid->m_panelIndex);
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_grid->setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(event);
    }

private:
    TDBViewGrid* m_grid;
};

TDBViewGrid::TDBViewGrid(QWidget* parent)
    : QWidget(parent), m_color(palette().color(QPalette::Window)), m_panel(new TDBCtrlPanel(this)) {
    // The selected panel starts in the same colour as the others.
    SelectedColor = m_color;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_panel->hide();
    ApplyLayout(m_layout);
}

void TDBViewGrid::SetColor(const QColor& colour) {
    m_color = colour;
    update();
}

void TDBViewGrid::SetColCount(int value) {
    // Each setter changes one value of a copy, so that ApplyLayout clamps the whole layout at
    // once.
    auto l = m_layout;
    l.ColCount = value;
    ApplyLayout(l);
}
void TDBViewGrid::SetRowCount(int value) {
    auto l = m_layout;
    l.RowCount = value;
    ApplyLayout(l);
}
void TDBViewGrid::SetPanelWidth(int value) {
    auto l = m_layout;
    l.PanelWidth = value;
    ApplyLayout(l);
}
void TDBViewGrid::SetPanelHeight(int value) {
    auto l = m_layout;
    l.PanelHeight = value;
    ApplyLayout(l);
}
void TDBViewGrid::SetOrientation(TDBViewGridOrientation value) {
    auto l = m_layout;
    l.Orientation = value;
    ApplyLayout(l);
}

void TDBViewGrid::ApplyLayout(const TViewGridLayout& layout) {
    m_layout = layout.Clamped();
    // m_sizing keeps resizeEvent from refitting the layout to the size that was just set from it.
    m_sizing = true;
    resize(m_layout.GridSize());
    m_sizing = false;
    updateGeometry();
    DataChanged();
}

void TDBViewGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_sizing)
        return;
    // A resize from outside refits the layout to the new size; only a change in panel width or
    // height triggers a refresh.
    const TViewGridLayout fitted = m_layout.FittedTo(size());
    if (fitted.PanelWidth != m_layout.PanelWidth || fitted.PanelHeight != m_layout.PanelHeight) {
        m_layout = fitted;
        DataChanged();
    }
}

void TDBViewGrid::SetDataSource(platform::db::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &platform::db::DataSource::dataChange, this, [this] { SourceChanged(); });
        connect(source, &platform::db::DataSource::datasetChange, this,
                [this] { SourceChanged(); });
        connect(source, &QObject::destroyed, this, [this] { SourceChanged(); });
    }
    SourceChanged();
}

void TDBViewGrid::SourceChanged() {
    // A dataset whose controls are disabled tells nothing: bound now, it is not shown yet.
    Dataset* ds = m_source ? m_source->dataset() : nullptr;
    m_linkActive = ds && ds->isActive() && !ds->controlsDisabled();
    DataChanged();
}

Dataset* TDBViewGrid::ActiveDataset() const {
    // Active as last told: a dataset reopened with its controls disabled stays an empty area
    // until they are enabled again.
    Dataset* ds = m_source ? m_source->dataset() : nullptr;
    return m_linkActive && ds && ds->isActive() ? ds : nullptr;
}

// For example, with 6 panels, 20 visible rows and first row 17, min(6, 3) gives 3 panels.
int TDBViewGrid::VisibleRecords() const {
    Dataset* ds = ActiveDataset();
    if (!ds)
        return 0;
    // An active but empty dataset still shows its first panel.
    return std::max(1, std::min(m_layout.PanelCount(), ds->visibleRowCount() - m_firstRow));
}

int TDBViewGrid::CurrentIndex() const {
    Dataset* ds = ActiveDataset();
    if (!ds)
        return -1;
    // The index is relative to m_firstRow, so recNo 8 with first row 5 is index 2.
    return std::max(0, ds->recNo() - 1 - m_firstRow);
}

void TDBViewGrid::DataChanged() {
    if (Dataset* ds = ActiveDataset()) {
        // Keep the current record inside the visible panels.
        const int current = std::max(0, ds->recNo() - 1);
        const int count = m_layout.PanelCount();
        // For example, with 6 panels, first row 0 and record 9 current (row 8), the first row
        // becomes 3, so rows 3..8 show.
        if (current < m_firstRow)
            m_firstRow = current;
        else if (current >= m_firstRow + count)
            m_firstRow = current - count + 1;
        // m_firstRow never goes past visibleRowCount minus the panel count and never below 0, so
        // with 4 rows and 6 panels it stays 0.
        m_firstRow = std::max(0, std::min(m_firstRow, ds->visibleRowCount() - count));
    } else {
        m_firstRow = 0;
    }
    PlacePanel();
    update();
}

void TDBViewGrid::PlacePanel() {
    const int index = CurrentIndex();
    if (index < 0) {
        m_panel->hide();
        return;
    }
    m_panel->setGeometry(m_layout.PanelRect(index));
    m_panel->show();
    m_panel->update();
}

int TDBViewGrid::CopyRowFor(const QWidget* child) {
    // The walk goes up through the parents, so a control nested in containers still finds the
    // grid; the result is -1 outside a grid and whenever no copy is being painted.
    for (const QWidget* w = child; w; w = w->parentWidget())
        if (auto grid = qobject_cast<const TDBViewGrid*>(w))
            return grid->m_copyRow;
    return -1;
}

void TDBViewGrid::PaintPanel(int index) {
    // Handlers draw the panel's own content on m_canvas, which is set only for the length of this
    // call.
    emit paintPanel(this, index);
}

void TDBViewGrid::PaintPanelFace(QPainter& painter, int index) {
    const QRect r(0, 0, m_layout.PanelWidth, m_layout.PanelHeight);
    const bool current = index == CurrentIndex();
    painter.fillRect(r, current ? SelectedColor : m_color);
    if (PanelBorder == TDBViewGridBorder::gbRaised) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    // save and restore keep a handler's pen, brush or font changes away from the focus frame.
    painter.save();
    painter.setFont(font());
    painter.setBrush(m_color);
    m_canvas = &painter;
    PaintPanel(index);
    m_canvas = nullptr;
    painter.restore();
    // The focus frame shows when the grid itself, or any control inside it, has focus.
    if (current && ShowFocus && (hasFocus() || isAncestorOf(focusWidget()))) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Inside a raised border the frame is inset by 2 pixels to clear the bevel lines.
        option.rect = PanelBorder == TDBViewGridBorder::gbRaised ? r.adjusted(2, 2, -2, -2) : r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TDBViewGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    const int records = VisibleRecords();
    const int current = CurrentIndex();
    for (int i = 0; i < records; ++i) {
        if (i == current)
            continue; // the real panel paints itself in place
        // Copies: the real panel and its children paint the record of position i off screen.
        QPixmap copy(m_layout.PanelWidth, m_layout.PanelHeight);
        // While render runs, m_copyRow and m_panelIndex point CopyRowFor and the panel's paint at
        // record i; both are reset afterwards.
        m_copyRow = RowOfPanel(i);
        m_panelIndex = i;
        m_panel->render(&copy, QPoint(), QRegion(), QWidget::DrawChildren);
        m_copyRow = -1;
        painter.drawPixmap(m_layout.PanelRect(i).topLeft(), copy);
    }
    m_panelIndex = current;
}

void TDBViewGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    Dataset* ds = ActiveDataset();
    if (!ds)
        return;
    // Only the visible panels are hit-tested, and a click on a panel whose row is past the last
    // record moves nothing.
    for (int i = 0; i < VisibleRecords(); ++i)
        if (m_layout.PanelRect(i).contains(event->position().toPoint())) {
            if (RowOfPanel(i) < ds->recordCount())
                ds->setRecNo(RowOfPanel(i) + 1);
            return;
        }
}

void TDBViewGrid::keyPressEvent(QKeyEvent* event) {
    Dataset* ds = ActiveDataset();
    if (!ds) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool vertical = m_layout.Orientation == TDBViewGridOrientation::goVertical;
    // In the vertical orientation Left and Right step 1 record and Up and Down step ColCount; in
    // the horizontal orientation Left and Right step RowCount and Up and Down step 1.
    const int across = vertical ? 1 : m_layout.RowCount;
    const int down = vertical ? m_layout.ColCount : 1;
    auto moveBy = [&](int delta) {
        // The target is clamped to 1..recordCount, so Page Down from record 10 of 12 with 6 panels
        // lands on 12; an empty dataset is not moved.
        const int target = std::clamp(ds->recNo() + delta, 1, std::max(1, ds->recordCount()));
        if (ds->recordCount() > 0)
            ds->setRecNo(target);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy(-across);
        break;
    case Qt::Key_Right:
        moveBy(across);
        break;
    case Qt::Key_Up:
        moveBy(-down);
        break;
    case Qt::Key_Down:
        moveBy(down);
        break;
    case Qt::Key_PageUp:
        moveBy(-m_layout.PanelCount());
        break;
    case Qt::Key_PageDown:
        moveBy(m_layout.PanelCount());
        break;
    case Qt::Key_Home:
        ds->first();
        break;
    case Qt::Key_End:
        ds->last();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (ds->state() == DatasetState::Browse && ds->canModify())
            ds->edit();
        break;
    case Qt::Key_Escape:
        if (ds->state() == DatasetState::Edit || ds->state() == DatasetState::Insert)
            ds->cancel();
        break;
    case Qt::Key_Insert:
        // Insert puts the new record at the current one, Ctrl+Insert after the last.
        if (AllowInsert && ds->canModify())
            ctrl ? ds->append() : ds->insert();
        break;
    case Qt::Key_Delete:
        // Delete removes the record only with Ctrl held, and never on an empty dataset.
        if (ctrl && AllowDelete && !ds->isEmpty() && ds->canModify())
            ds->remove();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Handled keys are accepted even when nothing changed, so they do not reach the parent.
    event->accept();
}

bool TDBViewGrid::event(QEvent* event) {
    // No scroll bar: scrolling reaches no record; only moving the current record does.
    if (event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
