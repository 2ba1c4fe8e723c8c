#include "core/ui/BtnImages.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

struct Glyph {
    const char* text;
    QRgb colour;
};

// A short symbol on a coloured tile per image index.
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
    case 4:
        return {"IR", 0xFFC62828}; // transfer
    case 5:
        return {"E", 0xFF6A1B9A}; // edit
    case 6:
        return {"+", 0xFF2E7D32}; // insert dive
    case 7:
        return {"-", 0xFFC62828}; // delete dive
    case 8:
        return {"?", 0xFF00838F}; // select
    case 9:
        return {"Σ", 0xFF4E342E}; // statistic
    case 11:
        return {"L", 0xFF37474F}; // layout
    case 12:
        return {"M", 0xFFEF6C00}; // add marker
    case 13:
        return {"TZ", 0xFF283593};
    case 15:
        return {"X", 0xFF616161}; // exit
    case 16:
        return {"C", 0xFF546E7A}; // cascade
    case 17:
        return {"=", 0xFF546E7A}; // tile horizontally
    case 18:
        return {"||", 0xFF546E7A};
    case 19:
        return {"□", 0xFF0277BD}; // maximise / swap
    case 20:
        return {"◫", 0xFF0277BD}; // restore all
    case 21:
        return {"_", 0xFF546E7A}; // minimise all
    case 22:
        return {"U", 0xFF00695C}; // units
    case 23:
        return {"°", 0xFFD84315}; // temperature
    case 24:
        return {"W", 0xFF558B2F}; // workload
    case 25:
        return {"#", 0xFF5D4037}; // renumber
    case 27:
        return {"→", 0xFF1565C0}; // export
    case 28:
        return {"←", 0xFF1565C0}; // import
    case 29:
        return {"P+", 0xFF00838F};
    case 30:
        return {"P-", 0xFF00838F};
    case 31:
        return {"DC", 0xFFAD1457}; // dive computer settings
    case 32:
        return {"O", 0xFF455A64}; // program options
    case 33:
        return {"T", 0xFF6D4C41}; // dive template
    case 34:
        return {"H", 0xFF1976D2}; // help
    case 35:
        return {"W", 0xFF1976D2}; // home page
    case 36:
        return {"i", 0xFF1976D2}; // about
    case 37:
        return {"♥", 0xFFC62828}; // heart rate
    case 38:
        return {"Z", 0xFF00695C}; // setup tool
    default:
        return {"", 0xFF9E9E9E};
    }
}

QPixmap paintGlyph(const Glyph& g, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(g.colour));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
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
    for (int size : kSizes) {
        const QPixmap pm = paintGlyph(g, size);
        icon.addPixmap(pm);
        icon.addPixmap(DisabledPixmap(pm), QIcon::Disabled);
    }
    return icon;
}

} // namespace

void UseIconTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const char* folder : {"/usr/share/icons", "/usr/local/share/icons"})
        if (!paths.contains(QString::fromLatin1(folder)))
            paths << QString::fromLatin1(folder);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(IconThemeName));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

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
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return glyphIcon(fallbackIndex);
    const QIcon theme = QIcon::fromTheme(name);
    QIcon icon;
    for (int size : kSizes) {
        const QPixmap pm = theme.pixmap(size, size);
        icon.addPixmap(pm);
        icon.addPixmap(DisabledPixmap(pm), QIcon::Disabled);
    }
    return icon;
}

QIcon BtnImage(int index) {
    return ThemeIcon(BtnImageName(index), index);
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
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}
