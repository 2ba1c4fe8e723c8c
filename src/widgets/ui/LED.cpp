/*
 * Draws the lamp sprite sheet in code and shares one copy between all lamps: each TLED joins the
 * sheet when built and leaves it when destroyed, and the last one to leave deletes it. A lamp
 * paints by asking the sheet for the cell that matches its lit state, colour and enabled state,
 * with the key colour replaced by the parent's window colour. TLEDLabel reuses this drawing inside
 * a larger widget and places lamp and caption with Layout, from the current size and alignment.
 */
#include "widgets/ui/LED.h"

#include <QEvent>
#include <QPainter>

namespace {

// Null while no lamp is alive; only Join creates it and only Leave deletes it.
TLEDBitmap* SharedSheet = nullptr;

// Our own artwork: a round lamp per cell on a magenta key colour (the lower-left pixel).
QImage DrawSheet() {
    const QColor key(255, 0, 255);
    QImage sheet(2 * TLEDBitmap::CellWidth, 4 * TLEDBitmap::CellHeight, QImage::Format_RGB32);
    sheet.fill(key);
    const QColor lit[] = {QColor(255, 40, 40), QColor(40, 230, 40), QColor(255, 230, 0),
                          QColor(160, 160, 160)};
    const QColor unlit[] = {QColor(110, 0, 0), QColor(0, 90, 0), QColor(110, 100, 0),
                            QColor(160, 160, 160)};
    QPainter p(&sheet);
    p.setPen(QColor(64, 64, 64));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col) {
            // The disabled row is never drawn lit; its lit and unlit entries are the same grey in
            // any case.
            const bool on = col == 1 && row != TLEDBitmap::DisabledRow;
            p.setBrush(on ? lit[row] : unlit[row]);
            // Each 9 x 10 ellipse starts one pixel into its 12 x 13 cell, which leaves key colour
            // around it for Cell to replace.
            p.drawEllipse(col * TLEDBitmap::CellWidth + 1, row * TLEDBitmap::CellHeight + 1, 9, 10);
        }
    return sheet;
}

} // namespace

TLEDBitmap::TLEDBitmap()
    : FSheet(DrawSheet()), FTransparent(FSheet.pixel(0, FSheet.height() - 1)) {}

TLEDBitmap* TLEDBitmap::Shared() {
    return SharedSheet;
}

void TLEDBitmap::Join(TLED* led) {
    // The first lamp to join creates the sheet.
    if (!SharedSheet)
        SharedSheet = new TLEDBitmap;
    SharedSheet->FLamps.append(led);
}

void TLEDBitmap::Leave(TLED* led) {
    if (!SharedSheet)
        return;
    // removeAll also drops any duplicate entries of the same lamp; an empty list then frees the
    // sheet.
    SharedSheet->FLamps.removeAll(led);
    if (SharedSheet->FLamps.isEmpty()) {
        delete SharedSheet;
        SharedSheet = nullptr;
    }
}

QImage TLEDBitmap::Cell(bool lit, int row, QColor background) const {
    // Lit picks column 1, so (lit, row 2) is the 12 x 13 block at (12, 26).
    QImage cell = FSheet.copy((lit ? 1 : 0) * CellWidth, row * CellHeight, CellWidth, CellHeight);
    // Swaps key pixels one at a time, 156 per cell, on every paint.
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixel(x, y) == FTransparent)
                cell.setPixel(x, y, background.rgb());
    return cell;
}

// --- TLED

TLED::TLED(QWidget* parent) : QWidget(parent) {
    // Joins first, because painting dereferences Shared() without a null check.
    TLEDBitmap::Join(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(TLEDBitmap::CellWidth, TLEDBitmap::CellHeight);
}

TLED::~TLED() {
    TLEDBitmap::Leave(this);
}

void TLED::SetLit(bool value) {
    if (value == FLit)
        return;
    FLit = value;
    repaint(); // at once, as the blink timer expects
    emit OnChangeState();
}

void TLED::SetColor(TLEDColor value) {
    if (value == FColor)
        return;
    FColor = value;
    repaint();
    emit OnChangeState();
}

QPoint TLED::ShownCell() const {
    // A disabled lamp always shows column 0 of row 3, whatever its lit state and colour.
    return isEnabled() ? QPoint(FLit ? 1 : 0, FColor) : QPoint(0, TLEDBitmap::DisabledRow);
}

void TLED::DrawLed(QPainter& p) {
    const QPoint c = ShownCell();
    // Uses the parent's window colour so the lamp's corners blend with the surface behind it.
    const QColor background = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                             : palette().color(QPalette::Window);
    p.drawImage(QRect(0, 0, width(), height()),
                TLEDBitmap::Shared()->Cell(c.x() == 1, c.y(), background));
}

void TLED::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawLed(p);
}

void TLED::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange)
        emit OnChangeState();
    QWidget::changeEvent(e);
}

// --- TLEDLabel

TLEDLabel::TLEDLabel(QWidget* parent) : TLED(parent) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Lifts the fixed 12 x 13 size set by TLED so a caption fits, and starts at 97 x 17.
    resize(97, 17);
}

void TLEDLabel::Layout(TCaptionAlignment alignment, int w, int h, QRect& led, QRect& caption) {
    // Builds a QRect from left, top and an exclusive right and bottom.
    auto rect = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QSize(r - l, b - t)); };
    const int cw = TLEDBitmap::CellWidth, ch = TLEDBitmap::CellHeight;
    switch (alignment) {
    case caLeft:
        // For 97 x 17 the lamp is (85, 2) to (97, 15), and the caption spans x 0 to 82, leaving 3
        // pixels before the lamp.
        led = rect(w - cw, (h - ch) / 2, w, (h - ch) / 2 + ch);
        caption = rect(0, 0, w - 15, h);
        break;
    case caRight:
        led = rect(0, (h - ch) / 2, cw, (h - ch) / 2 + ch);
        caption = rect(15, 0, w, h);
        break;
    case caTop:
        // The lamp is centred at the bottom, and the caption ends 16 pixels above the bottom edge.
        led = rect((w - cw) / 2, h - ch, (w - cw) / 2 + cw, h);
        caption = rect(0, 0, w, h - 16);
        break;
    case caBottom:
        led = rect((w - cw) / 2, 0, (w - cw) / 2 + cw, ch);
        caption = rect(0, 16, w, h);
        break;
    }
}

QRect TLEDLabel::LedRect() const {
    QRect led, caption;
    Layout(FAlignment, width(), height(), led, caption);
    return led;
}

QRect TLEDLabel::CaptionRect() const {
    QRect led, caption;
    Layout(FAlignment, width(), height(), led, caption);
    return caption;
}

void TLEDLabel::SetAlignment(TCaptionAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    update();
}

void TLEDLabel::SetTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    // The opaque-paint attribute is kept only while paintEvent fills the whole background itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TLEDLabel::SetCaption(const QString& text) {
    FCaption = text;
    update();
}

void TLEDLabel::DrawLed(QPainter& p) {
    const QPoint c = ShownCell();
    const QColor background = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                             : palette().color(QPalette::Window);
    p.drawImage(LedRect(), TLEDBitmap::Shared()->Cell(c.x() == 1, c.y(), background));
}

void TLEDLabel::DrawCaption(QPainter& p) {
    p.setFont(font());
    // Only the first 255 characters are drawn, on a single line.
    const QString text = FCaption.left(255);
    int flags = Qt::TextSingleLine;
    switch (FAlignment) {
    case caTop:
        flags |= Qt::AlignHCenter | Qt::AlignBottom;
        break;
    case caBottom:
        flags |= Qt::AlignHCenter | Qt::AlignTop;
        break;
    default:
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
        break;
    }
    if (!isEnabled()) {
        // Embossed: a highlight one pixel down and right, then the shadow in place.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(CaptionRect().translated(1, 1), flags, text);
        p.setPen(palette().color(QPalette::Dark));
    } else {
        p.setPen(palette().color(QPalette::WindowText));
    }
    p.drawText(CaptionRect(), flags, text);
}

void TLEDLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills with the parent's window colour unless transparent, which matches the opaque-paint
    // attribute set in SetTransparent.
    if (!FTransparent)
        p.fillRect(rect(), parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                          : palette().color(QPalette::Window));
    DrawLed(p);
    DrawCaption(p);
}
