// The scenes a display's least size is measured with fill every box of every display type, and at
// the least sizes every box they fill reads back: every digit whole, nothing left out, no sign run
// into the value beside it.

#include "DisplayRecording.h"
#include "SegmentReadback.h"
#include "diveview/display/Display.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The six display types whose scenes are checked here; dsDCZ is not among them, so neither scene
// test covers it.
constexpr TDCom kTypes[] = {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP, dsDCKL};

// Gathers the five models of one display, so that ApplyDisplayScene can set the values of
// whichever models a scene fills.
TDisplayModels modelsOf(TDisplay& d) {
    return {d.Orvisto, d.Brev, d.KestoRul, d.HockeyPuck, d.Zenthra};
}

// Every text box of the models a type draws, as "model:box".
std::set<std::string> boxesOf(TDCom type) {
    // Names are "model:box", the same form the first test builds from the trace, so the two sets
    // can be compared string for string.
    std::set<std::string> boxes;
    // Inserts the boxes from index first to last, both ends included: add(..., 24, 38) inserts 15
    // boxes.
    const auto add = [&boxes](const char* model, const auto& table, int first, int last) {
        for (int i = first; i <= last; ++i)
            boxes.insert(std::string(model) + ":" + table[i].Name);
    };
    switch (type) {
    // The air-integrated type falls through to dsDCKP's case, so it expects Brev's six boxes and
    // all sixteen Orvisto boxes.
    case dsDCKC:
        add("Brev", TBrev::Boxes, 0, 5);
        [[fallthrough]];
    case dsDCKP:
        add("Orvisto", TOrvisto::Boxes, 0, 15);
        break;
    case dsDCKZ:
        // Variant Z draws only part of KestoRul's table: these eight single boxes plus 24 to 38,
        // 23 boxes in all.
        for (const int i : {3, 4, 5, 8, 16, 17, 18, 19})
            add("KestoRul", TKestoRul::Boxes, i, i);
        add("KestoRul", TKestoRul::Boxes, 24, 38);
        break;
    case dsDCKT:
        add("KestoRul", TKestoRul::Boxes, 0, 23);
        break;
    case dsDCHP:
        add("HockeyPuck", THockeyPuck::Boxes, 0, 18);
        break;
    // In kTypes only dsDCKL reaches the default: Zenthra's 60 text boxes.
    default:
        add("Zenthra", TZenthra::TextBoxes, 0, 59);
    }
    return boxes;
}

TEST(DisplayScenes, TogetherTheyFillEveryBoxOfEveryType) {
    for (const TDCom type : kTypes) {
        // Each type gets its own display, so a scene applied for an earlier type cannot leave
        // values behind for the next.
        TDisplay d;
        d.SetLCDType(type);
        std::set<std::string> filled;
        // Filled boxes are collected over every scene that serves the type; a box needs to be
        // filled by only one of them.
        for (const TDisplayScene& scene : DisplayScenes()) {
            if (!scene.Serves(type))
                continue;
            ApplyDisplayScene(modelsOf(d), scene);
            platform::draw::RecordingCanvas canvas;
            BoxNames names(canvas);
            // Every model gets the trace; only the models the type draws report to it.
            for (TLCD* model : std::initializer_list<TLCD*>{&d.Orvisto, &d.Brev, &d.KestoRul,
                                                            &d.HockeyPuck, &d.Zenthra})
                model->Trace = &names;
            // A large control, so the check is about which boxes the scenes fill, not whether they
            // fit.
            d.Paint(canvas, QRect(0, 0, 600, 450));
            std::string model;
            // ModelBegins and BoxText key their names by canvas.ops.size() at the time of the
            // call, that is, by the index of the next op drawn, so walking the ops in order pairs
            // each box with the model begun last.
            for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
                if (const auto m = names.models.find(i); m != names.models.end())
                    model = m->second;
                if (const auto b = names.boxes.find(i); b != names.boxes.end())
                    filled.insert(model + ":" + b->second);
            }
        }
        // Only missing boxes fail; a box filled but not in the list is not checked.
        for (const std::string& box : boxesOf(type))
            EXPECT_TRUE(filled.count(box)) << "type " << int(type) << " never fills " << box;
    }
}

TEST(DisplayScenes, EveryBoxReadsBackAtTheLeastSize) {
    for (const TDCom type : kTypes) {
        TDisplay d;
        d.SetLCDType(type);
        const int least = d.LegibleWidth();
        // The least width, a few pixels more, and a wide control; each width is paired with the
        // least height the display reports for it.
        for (const int width : {least, least + 7, 230}) {
            const int height = d.LegibleHeight(width);
            for (const TDisplayScene& scene : DisplayScenes()) {
                if (!scene.Serves(type))
                    continue;
                SCOPED_TRACE(testing::Message() << "type " << int(type) << " at " << width << " x "
                                                << height << ", " << scene.Name);
                // Scenes are applied one after another to the same display, each before its own
                // paint.
                ApplyDisplayScene(modelsOf(d), scene);
                platform::draw::RecordingCanvas record;
                d.Paint(record, QRect(0, 0, width, height));
                // Every model must report nothing left out, including models this type does not
                // draw.
                for (const TLCD* model : std::initializer_list<const TLCD*>{
                         &d.Orvisto, &d.Brev, &d.KestoRul, &d.HockeyPuck, &d.Zenthra})
                    EXPECT_EQ(model->TextsLeftOut, 0) << model->ModelName();
                // dsDCKL writes in an installed font, not in segment glyphs, so its texts cannot
                // be read back; each non-blank text's em height is compared with the legible
                // height instead.
                if (type == dsDCKL) {
                    // Its captions and values in an installed font: as large as a digit must be.
                    for (const platform::draw::DrawOp& op : record.ops)
                        if (op.kind == platform::draw::DrawOp::Text && !op.text.trimmed().isEmpty())
                            EXPECT_GE(op.font.height, platform::draw::kLegibleTextHeight)
                                << "\"" << op.text.toStdString() << "\"";
                } else {
                    // The other types draw segment glyphs, which are read back from the drawing.
                    ReadBackSegmentGlyphs(d, width, height);
                }
                // The first failing scene ends the whole test, so one fault does not repeat over
                // every type, width and scene.
                if (testing::Test::HasFailure())
                    return;
            }
        }
    }
}

} // namespace
