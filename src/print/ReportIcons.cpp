/*
 * Turns a report printable's name into a 128-pixel square icon by drawing one symbol character
 * from a fixed name-to-symbol table, centred in black on a transparent ground. Symbols() builds
 * the table once and ReportIcon() looks each name up in it. The erase name is handled before the
 * lookup and yields a single white pixel; any other name missing from the table yields a null
 * image.
 */
#include "print/ReportIcons.h"

#include <QFont>
#include <QPainter>
#include <map>

namespace print {

namespace {

// Side of every drawn icon in pixels; the glyph's pixel size is three quarters of it (96), which
// leaves a margin around the symbol.
constexpr int kIconPixels = 128;

// Both reports' printables of one meaning share a symbol; the equipment row's are the dive
// window's own.
const std::map<QString, QString>& Symbols() {
    // A function-local static, built on the first call and shared by every later lookup.
    static const std::map<QString, QString> symbols = {
        {QStringLiteral("QRBuddyImage"), QStringLiteral("☺")},
        {QStringLiteral("QRImage11"), QStringLiteral("☺")},
        {QStringLiteral("QRWeatherImage"), QStringLiteral("☁")},
        {QStringLiteral("QRImage12"), QStringLiteral("☁")},
        {QStringLiteral("QRGearImage"), QStringLiteral("⚙")},
        {QStringLiteral("QRImage13"), QStringLiteral("⚙")},
        {QStringLiteral("QRTankImage"), QStringLiteral("▮")},
        {QStringLiteral("QRImage14"), QStringLiteral("▮")},
        {QStringLiteral("QRTypeImage"), QStringLiteral("✱")},
        {QStringLiteral("QRAltImage"), QStringLiteral("▲")},
        {QStringLiteral("QRSiteImage"), QStringLiteral("⚓")},
        {QStringLiteral("QRImageAlti"), QStringLiteral("▲")},
        {QStringLiteral("QRImageMaxDepth"), QStringLiteral("⬇")},
        {QStringLiteral("QRImageMxDep"), QStringLiteral("⬇")},
        {QStringLiteral("QRImageImmersion"), QStringLiteral("⬊")},
        {QStringLiteral("QRImageOutTime"), QStringLiteral("⬈")},
        {QStringLiteral("QRImageDiveTime"), QStringLiteral("◷")},
        {QStringLiteral("QRImageDvTm"), QStringLiteral("◷")},
        {QStringLiteral("QRImageTemp"), QStringLiteral("°")},
        {QStringLiteral("QRImageAirCons"), QStringLiteral("◔")},
    };
    return symbols;
}

} // namespace

QImage ReportIcon(const QString& printable) {
    // Tested before the table, which has no entry for this name; one opaque white pixel is
    // returned instead of a drawn symbol.
    if (printable == QLatin1String("QRImageErase")) {
        QImage white(1, 1, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    const auto symbol = Symbols().find(printable);
    // A name absent from the table gives a default-constructed, null QImage, which callers can
    // detect with isNull().
    if (symbol == Symbols().end())
        return {};
    // Premultiplied ARGB filled with transparent, so only the glyph's own pixels cover whatever
    // the icon is drawn over.
    QImage icon(kIconPixels, kIconPixels, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kIconPixels * 3 / 4);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(icon.rect(), Qt::AlignCenter, symbol->second);
    return icon;
}

} // namespace print
