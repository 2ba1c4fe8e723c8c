#pragma once
// What a display model wrote on a recording canvas: each text with the box it went into and its
// em height, in drawing order.

#include "diveview/display/Display.h"
#include "diveview/display/LCD.h"
#include "platform/draw/GlyphFace.h"
#include "platform/draw/RecordingCanvas.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

struct Written {
    std::string box;
    QString text;
    int height;
    bool operator==(const Written&) const = default;
};

inline void PrintTo(const Written& w, std::ostream* os) {
    *os << "{" << w.box << ", \"" << w.text.toStdString() << "\", " << w.height << "}";
}

class BoxNames final : public TLCDTrace {
public:
    explicit BoxNames(const platform::draw::RecordingCanvas& canvas) : canvas_(canvas) {}
    void ModelBegins(const TLCD& model) override { models[canvas_.ops.size()] = model.ModelName(); }
    void BoxText(const TLCD&, const TLCDBox& box) override { boxes[canvas_.ops.size()] = box.Name; }
    std::map<std::size_t, std::string> models, boxes;

private:
    const platform::draw::RecordingCanvas& canvas_;
};

// The texts drawn, each with the box it was clipped to; the clip must be that box's rectangle.
inline std::vector<Written> written(const platform::draw::RecordingCanvas& canvas,
                                    const BoxNames& names,
                                    const std::map<std::string, QRect>& expectedRects = {},
                                    const char* face = "Orvisto") {
    using platform::draw::DrawOp;
    std::vector<Written> out;
    std::string box;
    QRect clip;
    for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
        const DrawOp& op = canvas.ops[i];
        if (const auto b = names.boxes.find(i); b != names.boxes.end())
            box = b->second;
        if (op.kind == DrawOp::Clip)
            clip = op.rect;
        if (op.kind != DrawOp::Text)
            continue;
        EXPECT_EQ(op.font.face, face);
        if (const auto r = expectedRects.find(box); r != expectedRects.end()) {
            EXPECT_EQ(clip, r->second) << box;
        }
        out.push_back({box, op.text, op.font.height});
        box.clear();
    }
    return out;
}

// Every text lies whole inside the box it is clipped to, placed where it was written: in an
// installed font its run, one em high; in outline glyphs their ink (blanks only place the rest).
inline void ExpectTextsInsideTheirBoxes(const platform::draw::RecordingCanvas& canvas,
                                        const BoxNames& names) {
    using platform::draw::DrawOp;
    std::string box;
    QRect clip;
    bool clipped = false;
    for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
        const DrawOp& op = canvas.ops[i];
        if (const auto b = names.boxes.find(i); b != names.boxes.end())
            box = b->second;
        if (op.kind == DrawOp::Clip)
            clip = op.rect, clipped = true;
        if (op.kind == DrawOp::Unclip)
            clipped = false;
        if (op.kind != DrawOp::Text)
            continue;
        platform::draw::RecordingCanvas measure;
        measure.setFont(op.font);
        QRectF reach;
        if (!op.font.glyphs)
            reach = QRectF(op.x1, op.y1, measure.textWidth(op.text), op.font.height);
        if (const platform::draw::GlyphFace* g = op.font.glyphs) {
            int x = op.x1;
            for (const QChar c : op.text) {
                const QRectF ink = g->outline(c, op.font.height).boundingRect();
                if (!ink.isEmpty())
                    reach |= ink.translated(x, op.y1);
                x += g->advance(c, op.font.height);
            }
        }
        if (reach.isEmpty())
            continue; // blanks
        const QRectF inside(clip);
        EXPECT_TRUE(clipped && reach.left() >= inside.left() && reach.right() <= inside.right() &&
                    reach.top() >= inside.top() && reach.bottom() <= inside.bottom())
            << "box " << box << " \"" << op.text.toStdString() << "\" at height " << op.font.height
            << " reaches " << reach.left() << ".." << reach.right() << " x " << reach.top() << ".."
            << reach.bottom() << ", box " << clip.left() << ".." << clip.x() + clip.width() << " x "
            << clip.top() << ".." << clip.y() + clip.height();
    }
}

// The height of the smallest digit drawn, read from what the display drew (a value too wide for
// its box is written smaller than its box's font): the ink of a segment digit, whose em holds much
// blank; the em of a digit in an installed font, as the layout check reads any text.
inline double SmallestDigitDrawn(TDisplay& d, int width, int height) {
    platform::draw::RecordingCanvas canvas;
    d.Paint(canvas, QRect(0, 0, width, height));
    double smallest = 1e9;
    for (const platform::draw::DrawOp& op : canvas.ops)
        for (const QChar c : op.kind == platform::draw::DrawOp::Text ? op.text : QString())
            if (c.isDigit())
                smallest = std::min(
                    smallest,
                    op.font.glyphs
                        ? op.font.glyphs->outline(c, op.font.height).boundingRect().height()
                        : double(op.font.height));
    return smallest;
}
