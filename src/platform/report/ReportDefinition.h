#pragma once
// A banded report in millimetres: what the reports build and the layout reads. Values only; the
// custom printables are shared, never copied. UI thread only (fonts, pictures).

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform::draw {
class Canvas;
}

namespace platform::report {

// A rectangle in millimetres: band-relative in a definition, page-absolute in a display list.
struct RectMm {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool operator==(const RectMm&) const = default;
};

// A rectangle given as report layouts place items: left, top, width and height.
inline RectMm RectOfSize(double left, double top, double width, double height) {
    return {left, top, left + width, top + height};
}

struct ReportFont {
    QString face = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    QColor color = Qt::black;
    bool operator==(const ReportFont&) const = default;
};

// Body bands print once each, in the definition's order, after the rows' bands: sections that
// carry their own texts, such as tables from several sources.
enum class BandKind { Title, PageHeader, GroupHeader, Detail, PageFooter, Body };
enum class ItemKind { Label, FieldText, Memo, Shape, Picture, Custom };
enum class ShapeKind { Rectangle, Ellipse, HorizontalLine, VerticalLine };
enum class PictureFit { Stretch, Fit };

// Draws a custom printable into its rectangle in device pixels of the canvas, a device of
// dotsPerInch (fonts given in screen pixels keep their size by dotsPerInch / 96).
using CustomPaint =
    std::function<void(platform::draw::Canvas& canvas, const QRect& device, double dotsPerInch)>;

struct Printable {
    QString name;
    ItemKind kind = ItemKind::Label;
    RectMm bounds; // relative to the band's top left corner
    QString text;  // Label caption, Memo text when no field is named
    QString field; // FieldText, and Memo when set: the row's value
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2; // mm
    QColor penColor = Qt::black;
    Qt::PenStyle penStyle = Qt::SolidLine; // dotted frames mark what a model lacks
    QColor brush;                          // invalid: not filled
    QImage picture;
    PictureFit fit = PictureFit::Stretch;
    std::shared_ptr<const CustomPaint> custom;
    bool enabled = true;
    // Memo: lines beyond the frame make the band taller (as far as a page allows); else the
    // frame keeps its height and the text is cut to it.
    bool stretch = true;
    // Memo: lines longer than the frame wrap at words; else each line ends at the frame, cut
    // with an ellipsis.
    bool wordWrap = true;
    // Memo with word wrap: a word wider than the line breaks where the line ends; else it is cut
    // with an ellipsis, so that lines break only between words.
    bool breakWords = true;
};

struct Band {
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 10; // mm; a stretching Memo that needs more makes the band taller
    bool enabled = true;
    bool forceNewPage = false; // starts on a new page unless the page has no body band yet
    bool firstPage = true;     // PageHeader: false prints it on the later pages alone
    // Body: the band (by name) printed again above this one when it starts a page by running
    // over the last: a table's heading above its rows.
    QString heading;
    QString groupField; // GroupHeader: printed whenever this field's value changes
    std::vector<Printable> items;
};

struct PageGeometry {
    double width = 210; // mm, the sheet as printed
    double length = 297;
    double leftMargin = 10;
    double topMargin = 10;
    double rightMargin = 10;
    double bottomMargin = 10;
    bool landscape = false;
    bool operator==(const PageGeometry&) const = default;
};

// The rows a report prints: one Detail band per row.
struct ReportRows {
    QStringList fields;
    std::vector<QStringList> rows;
    // Empty when the field is unknown or the row is short.
    QString value(int row, const QString& field) const;
};

struct ReportDefinition {
    QString title; // "Fathomlog - " + the report's name
    PageGeometry page;
    std::vector<Band> bands;
};

} // namespace platform::report
