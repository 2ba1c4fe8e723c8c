/*
 * Paints a laid-out display list onto a QPainter, converting millimetre rectangles to device
 * pixels at a given resolution. PaintPage picks one page's items and dispatches by kind, saving
 * and restoring the painter around each item so one item's scale, pen or brush does not reach the
 * next. RenderPageImage paints one page onto a white image, and RenderPages paints every page onto
 * a paged device whose page it first sets to the list's sheet. WritePdf renders through
 * RenderPages into memory and then replaces the file in one step.
 */
#include "platform/report/ReportPaint.h"

#include "platform/draw/PainterCanvas.h"
#include "platform/report/TextMeasure.h"
#include "platform/sys/FileReplace.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace platform::report {

namespace {

constexpr double kMmPerInch = 25.4;
// k converts millimetres to dots: 25.4 mm at 600 dpi is 600 dots.
QRectF DeviceRectF(const RectMm& rect, double dpi) {
    const double k = dpi / kMmPerInch;
    return QRectF(QPointF(rect.left * k, rect.top * k), QPointF(rect.right * k, rect.bottom * k));
}

// Texts are laid out at the resolution they were measured at and scaled to the device: a font
// sized for a coarse device (the preview at 96 dots per inch) would set its glyphs wider than
// measured and lose the text's end at its frame. The layout has fitted every text to its frame,
// so a glyph's ink reaching past its advance is not clipped either.
void PaintText(const PlacedItem& item, QPainter& painter, double dpi) {
    // At the 96 dpi preview, the scale is 96/1200 = 0.08.
    const double scale = dpi / kMeasureDotsPerInch;
    painter.scale(scale, scale);
    painter.setFont(DeviceFont(item.font, kMeasureDotsPerInch));
    painter.setPen(item.font.color);
    const QRectF r = DeviceRectF(item.rect, kMeasureDotsPerInch);
    if (item.kind != ItemKind::Memo) {
        // One line, top-aligned, not clipped to the frame. The text was already elided to fit by
        // the layout.
        painter.drawText(
            r,
            static_cast<int>(item.alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
            item.text);
        return;
    }
    // Each memo line is drawn in its own strip of the laid-out line height, so the lines stay as
    // the layout broke them.
    const double lineHeight = item.lineHeight * kMeasureDotsPerInch / kMmPerInch;
    for (int i = 0; i < item.lines.size(); ++i) {
        const QRectF line(r.left(), r.top() + i * lineHeight, r.width(), lineHeight);
        painter.drawText(line, static_cast<int>(item.alignment | Qt::AlignTop | Qt::TextDontClip),
                         item.lines[i]);
    }
}

void PaintShape(const PlacedItem& item, QPainter& painter, double dpi) {
    QPen pen(item.penColor);
    // A pen at least one device pixel wide keeps thin rules visible: 0.1 mm at 96 dpi is about
    // 0.38 px, raised to 1.
    pen.setWidthF(std::max(1.0, item.penWidth * dpi / kMmPerInch));
    pen.setStyle(item.penStyle);
    painter.setPen(pen);
    // An invalid brush colour means no fill.
    painter.setBrush(item.brush.isValid() ? QBrush(item.brush) : QBrush(Qt::NoBrush));
    const QRectF r = DeviceRectF(item.rect, dpi);
    switch (item.shape) {
    case ShapeKind::Rectangle:
        painter.drawRect(r);
        break;
    case ShapeKind::Ellipse:
        painter.drawEllipse(r);
        break;
    case ShapeKind::HorizontalLine:
        // Lines run through the middle of their frame, so the frame's height (or width) only
        // positions them.
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ShapeKind::VerticalLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    }
}

void PaintPicture(const PlacedItem& item, QPainter& painter, double dpi) {
    if (item.picture.isNull())
        return;
    QRectF r = DeviceRectF(item.rect, dpi);
    // Fit keeps the picture's aspect ratio and centres it in the frame; any other fit stretches it
    // to the whole frame.
    if (item.fit == PictureFit::Fit) {
        const QSizeF size = QSizeF(item.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    painter.drawImage(r, item.picture);
}

} // namespace

// Right and bottom are one less because QRect's right() and bottom() are inclusive: 10 mm at 254
// dpi spans 0 to 100, so right is 99 and the width is 100.
QRect DeviceRect(const RectMm& rect, double dotsPerInch) {
    const double k = dotsPerInch / kMmPerInch;
    return QRect(QPoint(qRound(rect.left * k), qRound(rect.top * k)),
                 QPoint(qRound(rect.right * k) - 1, qRound(rect.bottom * k) - 1));
}

// Every call scans the whole list and paints only the items whose page matches.
void PaintPage(const DisplayList& list, int page, QPainter& painter, double dotsPerInch) {
    for (const PlacedItem& item : list.items) {
        if (item.page != page)
            continue;
        painter.save();
        switch (item.kind) {
        case ItemKind::Label:
        case ItemKind::FieldText:
        case ItemKind::Memo:
            PaintText(item, painter, dotsPerInch);
            break;
        case ItemKind::Shape:
            PaintShape(item, painter, dotsPerInch);
            break;
        case ItemKind::Picture:
            PaintPicture(item, painter, dotsPerInch);
            break;
        case ItemKind::Custom:
            // A custom item paints only when it has a callable. It draws through a PainterCanvas
            // on the same painter, in the integer device rectangle.
            if (item.custom && *item.custom) {
                platform::draw::PainterCanvas canvas(painter);
                (*item.custom)(canvas, DeviceRect(item.rect, dotsPerInch), dotsPerInch);
            }
            break;
        }
        painter.restore();
    }
}

QImage RenderPageImage(const DisplayList& list, int page, double dotsPerInch) {
    const double k = dotsPerInch / kMmPerInch;
    // At least one pixel each way, so a degenerate sheet still gives a valid image.
    QImage image(std::max(1, qRound(list.page.width * k)),
                 std::max(1, qRound(list.page.length * k)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // 0.0254 metres per inch: 96 dpi is stored as 3780 dots per metre.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintPage(list, page, painter, dotsPerInch);
    return image;
}

void RenderPages(const DisplayList& list, QPagedPaintDevice& device) {
    const PageGeometry& g = list.page;
    // The page size is given in portrait form, with the orientation set separately. For a
    // landscape sheet, width and length are swapped here.
    const QSizeF portrait = g.landscape ? QSizeF(g.length, g.width) : QSizeF(g.width, g.length);
    const QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                             g.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    if (!device.setPageLayout(layout))
        throw std::runtime_error("the page size cannot be set on the output device");
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the output device cannot be painted on");
    // The device's own horizontal resolution is used for all pages.
    const double dpi = device.logicalDpiX();
    for (int page = 1; page <= list.pageCount; ++page) {
        // Page 1 is the page the painter began on; each later page asks the device for a new one.
        if (page > 1 && !device.newPage())
            throw std::runtime_error("the output device refused a new page");
        PaintPage(list, page, painter, dpi);
    }
    if (!painter.end())
        throw std::runtime_error("the output could not be finished");
}

// The reason text is joined to the path in each message it throws.
void WritePdf(const DisplayList& list, const QString& path, const QString& input) {
    const auto failed = [&](const QString& reason) {
        return std::runtime_error(
            QStringLiteral("%1 cannot be written: %2").arg(path, reason).toStdString());
    };
    // The check runs before anything is rendered, so the input file is never touched.
    if (!input.isEmpty() && platform::sys::SameFile(input, path))
        throw std::runtime_error(QStringLiteral("%1 is the same file as %2; nothing was written")
                                     .arg(path, input)
                                     .toStdString());
    // Made in memory and written whole: a failed write leaves the old file as it was.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the buffered bytes are handed on.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(list.title);
        writer.setCreator(QStringLiteral("Fathomlog"));
        RenderPages(list, writer);
    }
    // Any failure's reason from ReplaceFile is carried in the exception.
    const platform::sys::TFileReplace written = platform::sys::ReplaceFile(path, pdf);
    if (!written.Ok())
        throw failed(written.Reason);
}

} // namespace platform::report
