#pragma once
// What a display model wrote on a recording canvas: each text with the box it went into and its
// em height, in drawing order.

#include "diveview/display/LCD.h"
#include "platform/draw/RecordingCanvas.h"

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
