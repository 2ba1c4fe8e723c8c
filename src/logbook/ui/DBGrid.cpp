#include "logbook/ui/DBGrid.h"

#include <QKeyEvent>
#include <QWheelEvent>

TDBGridU::TDBGridU(QWidget* parent) : QTableView(parent) {}

TDBGridU::~TDBGridU() {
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
    const int column = std::max(0, currentIndex().column());
    const QModelIndex target = m_model->index(ds->recNo() - 1, column);
    if (target.isValid() && target != currentIndex()) {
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
    if (current.row() < ds->recordCount() && current.row() != ds->recNo() - 1)
        ds->setRecNo(current.row() + 1);
}

void TDBGridU::HandleKey(int key, TShiftState shift) {
    emit KeyDown(&key, shift);
    if (key == 0)
        return;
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
    if (delta < 0)
        DoMouseWheelDown();
    else if (delta > 0)
        DoMouseWheelUp();
    event->accept();
}
