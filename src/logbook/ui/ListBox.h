#pragma once
// A check list with a second Boolean per item, the mark, shown as the item's text colour:
// TextNormal, or TextSelected while it is the selected item. Marks are kept by item index and
// survive a change of the items; whoever refills the list sets them again.
//
// UI thread only.

#include <QColor>
#include <QListWidget>
#include <optional>
#include <vector>

class TCheckListBoxU : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBoxU(QWidget* parent = nullptr);

    QColor TextNormal;
    QColor TextSelected;

    // True when index names an item; lengthens the marks to the item count either way.
    bool EnsureMarks(int index);
    void SetMarked(int index, bool value);
    bool Marked(int index) const;
    int MarkCount() const { return int(m_marks.size()); }

    // The text colour the item is drawn in (none: the ordinary colours); notes that a marked
    // item was drawn selected, so the next key or click repaints the list.
    std::optional<QColor> DrawItemColor(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ClearDrawnSelected();

    std::vector<bool> m_marks;
    bool m_markedDrawnSelected = false;
};
