/*
 * A QListWidget that gives every item a check box and keeps a second, separate Boolean per item,
 * the mark. Marks live in a vector indexed by row, which EnsureMarks only ever lengthens. A
 * delegate asks DrawItemColor for each row's text colour while painting. When a marked row is
 * painted as the current row, a flag is set so that the next key or mouse press repaints the whole
 * viewport.
 */
#include "logbook/ui/ListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class TMarkDelegate : public QStyledItemDelegate {
public:
    explicit TMarkDelegate(TCheckListBoxU* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Works on a copy: the option passed in is const and is shared with other rows.
        QStyleOptionViewItem o(option);
        if (const auto colour = m_list->DrawItemColor(index.row())) {
            o.palette.setColor(QPalette::Text, *colour);
            // Both roles get the colour, so a marked row keeps it whether or not it is
            // highlighted.
            o.palette.setColor(QPalette::HighlightedText, *colour);
        }
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    TCheckListBoxU* m_list;
};

} // namespace

TCheckListBoxU::TCheckListBoxU(QWidget* parent)
    : QListWidget(parent), TextNormal(palette().color(QPalette::WindowText)),
      TextSelected(palette().color(QPalette::HighlightedText)) {
    setItemDelegate(new TMarkDelegate(this));
    // Every item carries a check box, unchecked when added.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Covers single and bulk inserts alike: every inserted row gets a check box. Rows
                // that arrive with a check state keep it.
                for (int i = first; i <= last; ++i) {
                    QListWidgetItem* it = item(i);
                    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                    if (!it->data(Qt::CheckStateRole).isValid())
                        it->setCheckState(Qt::Unchecked);
                }
            });
}

bool TCheckListBoxU::EnsureMarks(int index) {
    // Only ever grows the vector, with new entries unmarked. Removed items leave their marks
    // behind for the indices that follow.
    if (int(m_marks.size()) < count())
        m_marks.resize(size_t(count()), false);
    return index >= 0 && index < count();
}

void TCheckListBoxU::SetMarked(int index, bool value) {
    // An out-of-range index or an unchanged mark does nothing, so no repaint happens.
    if (!EnsureMarks(index) || m_marks[size_t(index)] == value)
        return;
    m_marks[size_t(index)] = value;
    viewport()->update();
}

bool TCheckListBoxU::Marked(int index) const {
    // Rows past the end of m_marks count as unmarked, so items added since the last EnsureMarks
    // need no lengthening to be read.
    return index >= 0 && index < int(m_marks.size()) && m_marks[size_t(index)];
}

std::optional<QColor> TCheckListBoxU::DrawItemColor(int index) {
    if (!Marked(index))
        return std::nullopt;
    // Selected here means the current row, matching the row drawn with highlighted text.
    const bool selected = index == currentRow();
    if (selected)
        m_markedDrawnSelected = true;
    return selected ? TextSelected : TextNormal;
}

void TCheckListBoxU::ClearDrawnSelected() {
    if (!m_markedDrawnSelected)
        return;
    m_markedDrawnSelected = false;
    // Repaints every row, so the marked row drawn in TextSelected is drawn again in TextNormal
    // once it is no longer current.
    viewport()->update();
}

void TCheckListBoxU::keyPressEvent(QKeyEvent* event) {
    // Cleared before the base class moves the current row.
    ClearDrawnSelected();
    QListWidget::keyPressEvent(event);
}

void TCheckListBoxU::mousePressEvent(QMouseEvent* event) {
    ClearDrawnSelected();
    QListWidget::mousePressEvent(event);
}
