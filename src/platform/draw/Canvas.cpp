#include "platform/draw/Canvas.h"

#include "platform/draw/GlyphFace.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <memory>

namespace platform::draw {

namespace {

// Measuring a text shapes it each time, and a chart measures the same scale labels at every
// paint: the metrics of a font and the widths of its texts are kept. They hold only while the
// fonts installed and substituted stay as they are, and only within one application.
struct Measured {
    QString face;
    int height;
    bool bold;
    QFontMetrics metrics;
    QHash<QString, int> widths;
};

class Measures {
public:
    Measured& of(const Font& font) {
        if (last_ && last_->height == font.height && last_->bold == font.bold &&
            last_->face == font.face)
            return *last_;
        watch();
        for (const auto& m : fonts_)
            if (m->height == font.height && m->bold == font.bold && m->face == font.face)
                return *(last_ = m.get());
        fonts_.push_back(std::make_unique<Measured>(
            Measured{font.face, font.height, font.bold, QFontMetrics(toQFont(font)), {}}));
        return *(last_ = fonts_.back().get());
    }
    void clear() {
        fonts_.clear();
        last_ = nullptr;
    }

private:
    void watch() {
        if (watching_ || !qGuiApp)
            return;
        watching_ = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged,
                         [] { instance().clear(); });
        // The font engines go with the application; another application starts afresh.
        qAddPostRoutine([] {
            instance().clear();
            instance().watching_ = false;
        });
    }
    std::vector<std::unique_ptr<Measured>> fonts_;
    Measured* last_ = nullptr;
    bool watching_ = false;

public:
    static Measures& instance() {
        // Never destroyed: cleared with the application, whose fonts it holds.
        static Measures* measures = new Measures;
        return *measures;
    }
};

// Enough for every label of a window; a stream of distinct texts starts the table over.
constexpr qsizetype kMaxWidths = 4096;

} // namespace

void ForgetTextMeasures() {
    Measures::instance().clear();
}

QFont toQFont(const Font& font) {
    QFont f(font.face);
    f.setPixelSize(qMax(1, font.height));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void Canvas::lines(const std::vector<QLine>& segments) {
    for (const QLine& l : segments)
        line(l.x1(), l.y1(), l.x2(), l.y2());
}

int Canvas::textWidth(const QString& text) const {
    if (font_.glyphs) {
        int width = 0;
        for (const QChar c : text)
            width += font_.glyphs->advance(c, font_.height);
        return width;
    }
    Measured& m = Measures::instance().of(font_);
    const auto found = m.widths.constFind(text);
    if (found != m.widths.cend())
        return *found;
    if (m.widths.size() >= kMaxWidths)
        m.widths.clear();
    const int width = m.metrics.horizontalAdvance(text);
    m.widths.insert(text, width);
    return width;
}

int Canvas::textHeight() const {
    if (font_.glyphs)
        return font_.glyphs->cellHeight(font_.height);
    return Measures::instance().of(font_).metrics.height();
}

int Canvas::ascent() const {
    if (font_.glyphs)
        return font_.glyphs->ascent(font_.height);
    return Measures::instance().of(font_).metrics.ascent();
}

} // namespace platform::draw
