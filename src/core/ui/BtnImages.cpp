/*
 * Supplies the icons of the main window's commands by image index. BtnImage tries a pictogram of
 * our own from the resources, then the icon theme's icon under the index's standard name, then a
 * painted letter tile. Every icon is drawn at 16, 24 and 32 px, and command icons carry a greyed
 * Disabled pixmap made by DisabledPixmap. UseIconTheme sets up the theme search before the theme
 * icons are looked up.
 */
#include "core/ui/BtnImages.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <span>

namespace {

// A tile's text (UTF-8) and its colour as ARGB.
struct Glyph {
    const char* text;
    QRgb colour;
};

// A short symbol on a coloured tile: the stand-in for a standard icon the theme lacks.
Glyph glyphFor(int index) {
    switch (index) {
    case 0:
        return {"N", 0xFF2E7D32}; // new logbook
    case 1:
        return {"O", 0xFFF9A825}; // open
    case 2:
        return {"S", 0xFF1565C0}; // save as
    case 3:
        return {"P", 0xFF455A64}; // print
    case 5:
        return {"E", 0xFF6A1B9A}; // edit
    case 6:
        return {"+", 0xFF2E7D32}; // insert dive
    case 7:
        return {"-", 0xFFC62828}; // delete dive
    case 8:
        return {"?", 0xFF00838F}; // select
    case 15:
        return {"X", 0xFF616161}; // exit
    case 19:
        return {"□", 0xFF0277BD}; // maximise / swap
    case 20:
        return {"◫", 0xFF0277BD}; // restore all
    case 32:
        return {"O", 0xFF455A64}; // program options
    case 34:
        return {"H", 0xFF1976D2}; // help
    case 35:
        return {"W", 0xFF1976D2}; // home page
    case 36:
        return {"i", 0xFF1976D2}; // about
    // Indices with no case, among them 10, 14, 26 and -1, give a grey tile with no text.
    default:
        return {"", 0xFF9E9E9E};
    }
}

// Our own pictograms (SVG, in the style of the icon theme) for the commands without a standard
// name.
const char* pictogramFor(int index) {
    // The indices here and those of glyphFor do not overlap; nullptr sends BtnImage on to the
    // theme name.
    switch (index) {
    case 4:
        return "transfer";
    case 9:
        return "statistic";
    case 11:
        return "layout";
    case 12:
        return "marker";
    case 13:
        return "timezone";
    case 16:
        return "cascade";
    case 17:
        return "tilehorizontal";
    case 18:
        return "tilevertical";
    case 21:
        return "minimizeall";
    case 22:
        return "units";
    case 23:
        return "temperature";
    case 24:
        return "workload";
    case 25:
        return "renumber";
    case 27:
        return "export";
    case 28:
        return "import";
    case 29:
        return "partneradd";
    case 30:
        return "partnerclear";
    case 31:
        return "dcsettings";
    case 33:
        return "template";
    case 37:
        return "heartrate";
    case 38:
        return "setuptool";
    default:
        return nullptr;
    }
}

QPixmap paintGlyph(const Glyph& g, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(g.colour));
    // Inset by half a pixel so the antialiased edge stays inside the pixmap; the corners round by
    // a fifth of the size.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    // Counted as a QString, so a one-character symbol that takes several UTF-8 bytes still gets
    // the large size. Example at 32 px: one character is drawn at 20 px, two at 14 px.
    f.setPixelSize(QString::fromUtf8(g.text).size() > 1 ? size * 9 / 20 : size * 13 / 20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(g.text));
    return pm;
}

const int kSizes[] = {16, 24, 32};

QIcon glyphIcon(int index) {
    const Glyph g = glyphFor(index);
    QIcon icon;
    // Each size adds a normal and a Disabled pixmap, six pixmaps in all.
    for (int size : kSizes) {
        const QPixmap pm = paintGlyph(g, size);
        icon.addPixmap(pm);
        icon.addPixmap(DisabledPixmap(pm), QIcon::Disabled);
    }
    return icon;
}

// The SVG drawn at each size; `withDisabled` adds the greyed pixmaps of a command's icon.
QIcon svgIcon(const QString& path, std::span<const int> sizes, bool withDisabled) {
    QSvgRenderer renderer(path);
    // A missing or unreadable resource gives a null icon, which BtnImage treats as no pictogram.
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : sizes) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // The SVG is scaled to fill the whole square pixmap.
        renderer.render(&p);
        // Painting ends before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
        if (withDisabled)
            icon.addPixmap(DisabledPixmap(pm), QIcon::Disabled);
    }
    return icon;
}

QIcon pictogramIcon(const char* name) {
    return svgIcon(QStringLiteral(":/pictograms/%1.svg").arg(QLatin1String(name)), kSizes, true);
}

} // namespace

QIcon ProgramIcon() {
    // More and larger sizes than the command icons, since window frames and task bars ask for
    // large ones; no disabled look is needed.
    static const int sizes[] = {16, 24, 32, 48, 64, 128};
    return svgIcon(QStringLiteral(":/program.svg"), sizes, false);
}

void UseIconTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    // The common system icon folders are appended only when missing, so the theme is found even
    // where the default search paths lack them.
    for (const char* folder : {"/usr/share/icons", "/usr/local/share/icons"})
        if (!paths.contains(QString::fromLatin1(folder)))
            paths << QString::fromLatin1(folder);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(IconThemeName));
    // Names the named theme does not have are looked up in hicolor.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

// The same indices as glyphFor, so an index with a name also has a tile when the theme lacks that
// name.
QString BtnImageName(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("document-new");
    case 1:
        return QStringLiteral("document-open");
    case 2:
        return QStringLiteral("document-save-as");
    case 3:
        return QStringLiteral("document-print");
    case 5:
        return QStringLiteral("document-properties");
    case 6:
        return QStringLiteral("list-add");
    case 7:
        return QStringLiteral("edit-delete");
    case 8:
        return QStringLiteral("edit-find");
    case 15:
        return QStringLiteral("application-exit");
    case 19:
        return QStringLiteral("view-fullscreen");
    case 20:
        return QStringLiteral("view-restore");
    case 32:
        return QStringLiteral("preferences-system");
    case 34:
        return QStringLiteral("help-browser");
    case 35:
        return QStringLiteral("go-home");
    case 36:
        return QStringLiteral("help-about");
    default:
        return {};
    }
}

QIcon ThemeIcon(const QString& name, int fallbackIndex) {
    // An empty name or one the theme lacks falls back to the letter tile of fallbackIndex.
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return glyphIcon(fallbackIndex);
    const QIcon theme = QIcon::fromTheme(name);
    QIcon icon;
    // The theme icon is rendered at each of our sizes so the Disabled pixmaps are our own look,
    // not the style's.
    for (int size : kSizes) {
        const QPixmap pm = theme.pixmap(size, size);
        icon.addPixmap(pm);
        icon.addPixmap(DisabledPixmap(pm), QIcon::Disabled);
    }
    return icon;
}

QIcon BtnImage(int index) {
    // The order is pictogram, then theme icon, then letter tile.
    if (const char* name = pictogramFor(index)) {
        const QIcon icon = pictogramIcon(name);
        if (!icon.isNull())
            return icon;
    }
    return ThemeIcon(BtnImageName(index), index);
}

bool HasPictogram(int index) {
    return pictogramFor(index) != nullptr;
}

QPixmap DisabledPixmap(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Grey at the pixel's lightness, lightened, at a third of its opacity.
            const int grey = 96 + qGray(c) * 5 / 8;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) / 3);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    // The ratio is copied so a high-DPI pixmap keeps its displayed size.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}
