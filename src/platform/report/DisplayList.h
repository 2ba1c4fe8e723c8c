#pragma once
// What the layout placed: every printable on its page with its rectangle in millimetres, its
// final text (memo lines already wrapped). Painting reads only this.

#include "platform/report/ReportDefinition.h"

namespace platform::report {

struct PlacedItem {
    int page = 0; // from 1
    QString band;
    QString item;
    ItemKind kind = ItemKind::Label;
    RectMm rect; // on the sheet
    QString text;
    QStringList lines;     // Memo: the wrapped lines
    double lineHeight = 0; // Memo: mm per line
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0;
    QColor penColor;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brush;
    QImage picture;
    PictureFit fit = PictureFit::Stretch;
    std::shared_ptr<const CustomPaint> custom;
};

struct DisplayList {
    QString title;
    PageGeometry page;
    int pageCount = 0;
    std::vector<PlacedItem> items;
};

} // namespace platform::report
