#pragma once
// Geometry of the panel grid: which panel shows which record, and the grid's exact size (it has
// no scroll bar, so nothing is ever added or taken away for one). Pure value functions.

#include <QRect>
#include <QSize>

enum class TDBViewGridOrientation { goVertical, goHorizontal };

struct TViewGridLayout {
    int ColCount = 1;
    int RowCount = 3;
    int PanelWidth = 200;
    int PanelHeight = 72;
    TDBViewGridOrientation Orientation = TDBViewGridOrientation::goVertical;

    int PanelCount() const { return ColCount * RowCount; }
    // The grid's own size: exactly the panels.
    QSize GridSize() const { return {PanelWidth * ColCount, PanelHeight * RowCount}; }
    // Panel `index` (record position in the grid's buffer).
    QRect PanelRect(int index) const;
    // Values outside their ranges are brought back in (counts 1-100, sizes 1-65535).
    TViewGridLayout Clamped() const;
    // A size given from outside: the panels take the width div ColCount and the height div
    // RowCount, each at least 1.
    TViewGridLayout FittedTo(QSize size) const;
    friend bool operator==(const TViewGridLayout&, const TViewGridLayout&) = default;
};
