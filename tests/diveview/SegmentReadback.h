#pragma once
// Reads a segment display back from its pixels: every segment of every glyph it wrote lit or dark
// as the glyph has it, and a blank column between a glyph and the one after it.

#include "diveview/display/Display.h"
#include "diveview/display/SegmentGlyphs.h"
#include "platform/draw/Colors.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// Reads back every segment glyph the display wrote in a control of w x h (below the least size
// there may be none).
inline void ReadBackSegmentGlyphs(TDisplay& d, int w, int h, bool someGlyph = true) {
    using platform::draw::DrawOp;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(platform::draw::ColorFromInt(platform::draw::clBtnFace));
    {
        QPainter painter(&image);
        platform::draw::PainterCanvas canvas(painter);
        d.Paint(canvas, image.rect());
    }
    platform::draw::RecordingCanvas record;
    d.Paint(record, image.rect());
    QRect clip = image.rect();
    int glyphs = 0;
    for (const DrawOp& op : record.ops) {
        if (op.kind == DrawOp::Clip)
            clip = op.rect & image.rect();
        if (op.kind == DrawOp::Unclip)
            clip = image.rect();
        if (op.kind != DrawOp::Text || !op.font.glyphs)
            continue;
        const QRgb ink = op.font.color.rgb();
        int x = op.x1;
        for (int i = 0; i < op.text.size(); ++i) {
            const QChar c = op.text[i];
            const int advance = op.font.glyphs->advance(c, op.font.height);
            const std::vector<OrvistoSegment> segments = OrvistoSegments(c, op.font.height);
            QRectF ink_area;
            for (const OrvistoSegment& s : segments) {
                const QPoint at(x + int(std::floor(s.area.center().x())),
                                op.y1 + int(std::floor(s.area.center().y())));
                if (!clip.contains(at))
                    continue;
                ++glyphs;
                // A bar across one pixel long reads as a point: "-7" as ".1", "C" as "(".
                if (s.lit && std::strchr("adg", s.name)) {
                    EXPECT_GE(s.area.width(), 2)
                        << "'" << QString(c).toStdString() << "' of \"" << op.text.toStdString()
                        << "\" at em " << op.font.height << ": segment " << s.name;
                }
                EXPECT_EQ(image.pixel(at) == ink, s.lit)
                    << "'" << QString(c).toStdString() << "' of \"" << op.text.toStdString()
                    << "\" at em " << op.font.height << ": segment " << s.name;
                ink_area |= s.area;
            }
            // The column before the next glyph stays blank beside this one's segments.
            if (!segments.empty() && i + 1 < op.text.size()) {
                const int column = x + advance - 1;
                for (int y = op.y1 + int(ink_area.top()); y < op.y1 + int(ink_area.bottom()); ++y) {
                    if (!clip.contains(column, y))
                        continue;
                    EXPECT_NE(image.pixel(column, y), ink)
                        << "'" << QString(c).toStdString() << "' of \"" << op.text.toStdString()
                        << "\" at em " << op.font.height << " touches the next glyph";
                }
            }
            x += advance;
        }
    }
    if (someGlyph) {
        EXPECT_GT(glyphs, 0);
    }
    // Each text stays a blank pixel apart from the texts of other boxes: an icon run into a
    // digit would read as another digit ("97" as "91"). (A box written twice is written over.)
    struct Ink {
        QImage mask;
        QString text;
        QRect box;
    };
    std::vector<Ink> inks;
    clip = image.rect();
    for (const DrawOp& op : record.ops) {
        if (op.kind == DrawOp::Clip)
            clip = op.rect & image.rect();
        if (op.kind == DrawOp::Unclip)
            clip = image.rect();
        if (op.kind != DrawOp::Text || !op.font.glyphs)
            continue;
        QImage mask(w, h, QImage::Format_ARGB32);
        mask.fill(Qt::transparent);
        {
            QPainter painter(&mask);
            platform::draw::PainterCanvas canvas(painter);
            canvas.setFont(op.font);
            canvas.setClip(clip);
            canvas.textOut(op.x1, op.y1, op.text);
        }
        inks.push_back({mask, op.text, clip});
    }
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            for (int y = 0; y < h && inks[i].box != inks[j].box; ++y)
                for (int x = 0; x < w; ++x) {
                    if (qAlpha(inks[i].mask.pixel(x, y)) == 0)
                        continue;
                    bool touches = false;
                    for (int dy = -1; dy <= 1 && !touches; ++dy)
                        for (int dx = -1; dx <= 1 && !touches; ++dx)
                            touches = inks[j].mask.rect().contains(x + dx, y + dy) &&
                                      qAlpha(inks[j].mask.pixel(x + dx, y + dy)) != 0;
                    if (touches) {
                        ADD_FAILURE() << "\"" << inks[i].text.toStdString() << "\" touches \""
                                      << inks[j].text.toStdString() << "\" at " << x << "," << y;
                        x = w, y = h; // one report per pair
                    }
                }
}
