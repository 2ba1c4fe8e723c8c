/*
 * Turns wheel turns into Page Down or Page Up keys sent through the same KeyDown hook as typed
 * keys, and keeps the grid's current index and the dataset's 1-based record number in step both
 * ways, with m_following stopping the echo. On a dataset that fetches on demand, paintEvent reads
 * only the painted rows, notes the rows on screen and starts a zero-interval single-shot timer.
 * ReadAhead then reads the neighbouring pages a step at a time, scheduling itself again until a
 * step finds nothing left to read.
 */
#include "logbook/ui/DBGrid.h"

#include "platform/db/Error.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Rows read in one idle step: half a screen, with their calculated fields a few milliseconds.
constexpr int kReadAheadStep = 16;
} // namespace

TDBGridU::TDBGridU(QWidget* parent) : QTableView(parent) {
    m_readAhead.setSingleShot(true);
    m_readAhead.setInterval(0);
    connect(&m_readAhead, &QTimer::timeout, this, [this] { ReadAhead(); });
}

TDBGridU::~TDBGridU() {
    // The window that holds the grid has lost its members by now: letting go of the rows must
    // not move the scroll bars, header or selection it listens to.
    for (QObject* told : std::initializer_list<QObject*>{verticalScrollBar(), horizontalScrollBar(),
                                                         horizontalHeader(), verticalHeader(),
                                                         selectionModel(), m_model.get()})
        if (told)
            told->blockSignals(true);
    // The view lets go of the owned model here, because m_model is destroyed only after this body
    // and the view would otherwise still point at it.
    setModel(nullptr);
}

void TDBGridU::SetDataSource(platform::db::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    setModel(nullptr);
    m_model.reset();
    m_source = source;
    if (!source || !source->dataset())
        return;
    m_model = std::make_unique<platform::db::DatasetModel>(*source->dataset());
    setModel(m_model.get());
    connect(source, &platform::db::DataSource::dataChange, this,
            [this](const platform::db::Field* f) {
                // Only a change reported without a field moves the current row; a change to one
                // field's value leaves the row where it is.
                if (!f)
                    FollowDataset();
            });
    connect(source, &platform::db::DataSource::datasetChange, this, [this] { FollowDataset(); });
    FollowDataset();
}

void TDBGridU::FollowDataset() {
    platform::db::Dataset* ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !m_model || !ds->isActive() || ds->recNo() < 1)
        return;
    // The column in use is kept, or 0 when nothing is current; recNo 5, for example, selects row
    // 4.
    const int column = std::max(0, currentIndex().column());
    const QModelIndex target = m_model->index(ds->recNo() - 1, column);
    if (target.isValid() && target != currentIndex()) {
        // m_following stops currentChanged from writing the row back into the dataset while the
        // grid is only following it.
        m_following = true;
        setCurrentIndex(target);
        m_following = false;
    }
}

void TDBGridU::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    platform::db::Dataset* ds = m_source ? m_source->dataset() : nullptr;
    if (m_following || !ds || !ds->isActive() || !current.isValid())
        return;
    // Rows at or past recordCount are skipped; row 2, for example, sets recNo 3.
    if (current.row() < ds->recordCount() && current.row() != ds->recNo() - 1)
        ds->setRecNo(current.row() + 1);
}

void TDBGridU::paintEvent(QPaintEvent* event) {
    platform::db::Dataset* ds = m_model ? &m_model->dataset() : nullptr;
    const int rows = m_model ? m_model->rowCount() : 0;
    if (!ds || !ds->isActive() || !ds->fetchOnDemand() || rows == 0) {
        QTableView::paintEvent(event);
        return;
    }
    // A y outside every row maps to row 0 when it lies above the top and to the last row
    // otherwise, so the range fetched always lies within 0..rows-1.
    auto rowAtY = [this, rows](int y) {
        const int row = rowAt(y);
        return row >= 0 ? row : (y < 0 ? 0 : rows - 1);
    };
    // A row that cannot be read shows empty, as the model shows it.
    try {
        ds->fetchRows(rowAtY(event->rect().top()), rowAtY(event->rect().bottom()));
    } catch (const platform::db::Error&) {
    }
    QTableView::paintEvent(event);
    m_shownFirst = rowAtY(0);
    m_shownLast = rowAtY(viewport()->height() - 1);
    m_readAhead.start();
}

// The next two pages first (paging goes on the way it went, mostly down), then the one before.
void TDBGridU::ReadAhead() {
    platform::db::Dataset* ds = m_model ? &m_model->dataset() : nullptr;
    if (!ds || !ds->isActive() || m_shownFirst < 0)
        return;
    // With rows 20..39 on screen, for example, the page is 20 rows, so rows 40..79 are tried first
    // and then rows 0..19.
    const int page = m_shownLast - m_shownFirst + 1;
    const std::pair<int, int> around[] = {{m_shownLast + 1, m_shownLast + 2 * page},
                                          {m_shownFirst - page, m_shownFirst - 1}};
    try {
        for (const auto& [first, last] : around)
            if (ds->fetchRows(first, last, kReadAheadStep) > 0) {
                m_readAhead.start();
                return;
            }
    } catch (const platform::db::Error&) {
        // Such a row shows empty when it comes into view; nothing more is read ahead.
    }
}

void TDBGridU::HandleKey(int key, TShiftState shift) {
    emit KeyDown(&key, shift);
    if (key == 0)
        return;
    // The key, remapped or not, is replayed as a plain key press with the wheel's modifiers; the
    // Double flag reaches only the KeyDown handlers.
    QKeyEvent event(QEvent::KeyPress, key, shift.Modifiers);
    QTableView::keyPressEvent(&event);
}

void TDBGridU::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    emit KeyDown(&key, {event->modifiers(), false});
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == event->key()) {
        QTableView::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(QEvent::KeyPress, key, event->modifiers(), event->text());
    QTableView::keyPressEvent(&changed);
}

bool TDBGridU::DoMouseWheelDown() {
    HandleKey(Qt::Key_PageDown, {Qt::NoModifier, true});
    return true;
}

bool TDBGridU::DoMouseWheelUp() {
    HandleKey(Qt::Key_PageUp, {Qt::NoModifier, true});
    return true;
}

void TDBGridU::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Only the vertical delta counts, giving one page per event whatever its size; the event is
    // accepted in every case, so no parent scrolls.
    if (delta < 0)
        DoMouseWheelDown();
    else if (delta > 0)
        DoMouseWheelUp();
    event->accept();
}
