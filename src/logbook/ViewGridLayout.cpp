/*
 * Lays out a view grid's panels as equal cells. PanelRect maps a panel index to its cell, filling
 * rows first in vertical orientation and columns first otherwise. Clamped and FittedTo return
 * adjusted copies and leave the original untouched.
 */
#include "logbook/ViewGridLayout.h"

#include <algorithm>

QRect TViewGridLayout::PanelRect(int index) const {
    int col, row;
    if (Orientation == TDBViewGridOrientation::goVertical) {
        // With 3 columns, panel 7 lies in column 1 of row 2; horizontally with 3 rows, it lies in
        // column 2 of row 1.
        col = index % ColCount;
        row = index / ColCount;
    } else {
        col = index / RowCount;
        row = index % RowCount;
    }
    return {col * PanelWidth, row * PanelHeight, PanelWidth, PanelHeight};
}

TViewGridLayout TViewGridLayout::Clamped() const {
    TViewGridLayout l = *this;
    // Counts of at least 1 keep the divisions in PanelRect and FittedTo defined.
    l.ColCount = std::clamp(ColCount, 1, 100);
    l.RowCount = std::clamp(RowCount, 1, 100);
    l.PanelWidth = std::clamp(PanelWidth, 1, 65535);
    l.PanelHeight = std::clamp(PanelHeight, 1, 65535);
    return l;
}

TViewGridLayout TViewGridLayout::FittedTo(QSize size) const {
    TViewGridLayout l = *this;
    // A width of 1000 over 3 columns gives 333-pixel panels; the leftover pixel stays unused, and
    // no panel is narrower than 1.
    l.PanelWidth = std::max(1, size.width() / ColCount);
    l.PanelHeight = std::max(1, size.height() / RowCount);
    return l;
}
