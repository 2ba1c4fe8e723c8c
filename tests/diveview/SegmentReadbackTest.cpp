// Each segment display drawn at the least sizes the dive window gives it and read back from the
// pixels: every segment of every digit and label lit or dark as its glyph has it, and a blank
// column between a segment glyph and the glyph after it.

#include "SegmentReadback.h"
#include "diveview/display/Display.h"
#include "diveview/display/SegmentGlyphs.h"
#include "platform/draw/Colors.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using platform::draw::DrawOp;

namespace {

// The master values written with one digit throughout (the test pattern for -1).
void writeDigit(TDisplay& d, int digit) {
    if (digit >= 0) {
        d.Orvisto.Temperature = 11 * digit;
        d.Orvisto.MbLevel = digit;
        d.Orvisto.O2Percent = std::uint8_t(11 * digit);
        d.Orvisto.Depth = 11.1 * digit;
        d.Orvisto.MaxDepth = 11.1 * digit;
        d.Orvisto.DiveTime = std::uint16_t(111 * digit);
        d.Orvisto.StopTime = std::uint8_t(11 * digit);
        d.Orvisto.StopDepth = std::uint8_t(digit);
        d.Orvisto.AscentTime = std::uint8_t(11 * digit);
        d.Orvisto.AscentCns = std::uint8_t(11 * digit);
        d.Brev.TankPressure = 111 * digit;
        d.Brev.Rbt = 11 * digit;
    }
    d.CopyToKestoRul();
    d.CopyToHockeyPuck();
    d.CopyToZenthra();
}

// Value sets that bring out the letters, units and captions of the segment displays: each
// changes the test pattern where it says.
struct LetterScene {
    const char* name;
    std::function<void(TDisplay&)> set;
};

const LetterScene kLetterScenes[] = {
    {"test pattern", [](TDisplay&) {}},
    {"Fahrenheit, feet, psi",
     [](TDisplay& d) {
         d.Orvisto.InfoMode = 4;
         d.Orvisto.DepthUnit = 1;
         d.Brev.PressureUnit = 1;
         d.Orvisto.AscentShown = false;
         d.KestoRul.SafetyStopShown = false;
         d.HockeyPuck.SafetyStopShown = false;
         d.HockeyPuck.IndicatorMode = 0;
         d.Orvisto.SlowSign =
             false; // on the hockey puck its arrow stands in the O2 value's first digit
         d.KestoRul.NoPressureSignal = false; // on the Kesto Rul T its cross reaches the °F
     }},
    {"level shown, CNS",
     [](TDisplay& d) {
         d.Orvisto.LevelShown = true;
         d.Orvisto.AscentShown = false;
         d.Orvisto.InfoMode = 12;
         d.KestoRul.SafetyStopShown = false;
         d.HockeyPuck.SafetyStopShown = false;
         d.HockeyPuck.IndicatorMode = 2;
         d.HockeyPuck.CnsPercent = 15;
     }},
    {"no stop, average, O2",
     [](TDisplay& d) {
         d.Orvisto.StopState = 0;
         d.Orvisto.InfoMode = 11;
         d.HockeyPuck.AvgDepth = 9.3;
         d.HockeyPuck.IndicatorMode = 0;
     }},
    {"maximum",
     [](TDisplay& d) {
         d.Orvisto.InfoMode = 10;
         d.Orvisto.AscentShown = false;
     }},
    {"gas page, safety stop",
     [](TDisplay& d) {
         d.Orvisto.StopState = 2;
         d.Orvisto.InfoMode = 5;
         d.KestoRul.SafetyStopShown = true;
         d.HockeyPuck.SafetyStopShown = false;
         d.HockeyPuck.Mod = 33.2;
     }},
    {"gauge page, safety stop, feet",
     [](TDisplay& d) {
         d.Orvisto.StopState = 2;
         d.Orvisto.InfoMode = 6;
         d.Orvisto.DepthUnit = 1;
         d.HockeyPuck.SafetyStopShown = true;
         d.Orvisto.MaxDepth = 66;
     }},
    {"clock page, safety stop",
     [](TDisplay& d) {
         d.Orvisto.StopState = 2;
         d.Orvisto.InfoMode = 1;
         d.HockeyPuck.SafetyStopShown = true;
     }},
};

// The letters, units and captions of the segment face, and the point, colon and minus of a value:
// each has a form of its own on the pixel grid that reads back (the icons are pictures, not read).
bool IsLetter(QChar c) {
    return QStringLiteral("CFDe<>%JO@LPBAGSdofYmVMcqtQnU.:_-").contains(c);
}

} // namespace

TEST(SegmentReadback, EveryLetterUnitAndCaptionReadsBackAtTheLeastSizes) {
    for (const TDCom type : {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP}) {
        TDisplay d;
        d.SetLCDType(type);
        const int least = d.LegibleWidth();
        QString seen;
        for (int width = least; width <= least + 60; width += 12) {
            const int height = d.LegibleHeight(width);
            for (const LetterScene& scene : kLetterScenes) {
                SCOPED_TRACE(testing::Message() << "type " << int(type) << " at " << width << " x "
                                                << height << ", " << scene.name);
                TDisplay shown;
                shown.SetLCDType(type);
                scene.set(shown);
                writeDigit(shown, -1);
                ReadBackSegmentGlyphs(shown, width, height);
                platform::draw::RecordingCanvas record;
                shown.Paint(record, QRect(0, 0, width, height));
                for (const DrawOp& op : record.ops) {
                    if (op.kind != DrawOp::Text || !op.font.glyphs)
                        continue;
                    for (const QChar c : op.text) {
                        if (!IsLetter(c))
                            continue;
                        if (!seen.contains(c))
                            seen += c;
                        EXPECT_FALSE(OrvistoSegments(c, op.font.height).empty())
                            << "'" << QString(c).toStdString() << "' of \"" << op.text.toStdString()
                            << "\" at em " << op.font.height << " has no form to read";
                        EXPECT_TRUE(OrvistoGlyphWhole(c, op.font.height))
                            << "'" << QString(c).toStdString() << "' of \"" << op.text.toStdString()
                            << "\" at em " << op.font.height;
                    }
                }
                if (testing::Test::HasFailure())
                    return;
            }
        }
        // The sets bring out every unit and caption of the family.
        const QString expected = type == dsDCHP   ? QStringLiteral("<>@JVYcqnUQGAS")
                                 : type == dsDCKT ? QStringLiteral("DeO%mfcqtMoLBP")
                                 : type == dsDCKZ ? QStringLiteral("CFO%mfcqLBP")
                                 : type == dsDCKC ? QStringLiteral("CFO%mfcLBP")
                                                  : QStringLiteral("CFO%mfcL");
        for (const QChar c : expected)
            EXPECT_TRUE(seen.contains(c))
                << "type " << int(type) << " never drew " << QString(c).toStdString();
    }
}

TEST(SegmentReadback, EveryDigitAndLabelReadsBackAtTheLeastSizes) {
    for (const TDCom type : {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP}) {
        TDisplay d;
        d.SetLCDType(type);
        const int least = d.LegibleWidth();
        for (int width = least; width <= least + 60; width += 6) {
            const int height = d.LegibleHeight(width);
            for (int digit = -1; digit <= 9; ++digit) {
                // The ascent/CNS value framed by the ascent sign, then by the CNS sign.
                for (const bool ascent : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "type " << int(type) << " at " << width << " x " << height
                                 << " digit " << digit << (ascent ? " ascent" : " CNS"));
                    d.Orvisto.AscentShown = ascent;
                    writeDigit(d, digit);
                    ReadBackSegmentGlyphs(d, width, height);
                    if (testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}

// The least size of every display lays each digit whole on the pixel grid: every bar a pixel or
// more, a blank column to the glyph after it.
TEST(SegmentReadback, EveryDisplaysLeastSizeDrawsItsDigitsWhole) {
    for (const TDCom type : {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP}) {
        TDisplay d;
        d.SetLCDType(type);
        writeDigit(d, 8);
        const int least = d.LegibleWidth();
        for (int width = least; width <= least + 60; width += 6) {
            const int height = d.LegibleHeight(width);
            platform::draw::RecordingCanvas record;
            d.Paint(record, QRect(0, 0, width, height));
            for (const DrawOp& op : record.ops) {
                if (op.kind != DrawOp::Text || !op.font.glyphs ||
                    std::none_of(op.text.begin(), op.text.end(),
                                 [](QChar c) { return c.isDigit(); }))
                    continue;
                for (const QChar c : QStringLiteral("0123456789"))
                    EXPECT_TRUE(OrvistoGlyphWhole(c, op.font.height))
                        << "type " << int(type) << " at " << width << " x " << height << ": '"
                        << QString(c).toStdString() << "' at em " << op.font.height << " in \""
                        << op.text.toStdString() << "\"";
            }
        }
    }
}

// Below the least size (a splitter dragged small, lcdpng at any size) a text that cannot be drawn
// whole is left out rather than drawn as something else: no segment glyph with a bar lost or run
// into another.
TEST(SegmentReadback, BelowTheLeastSizeOnlyWholeTextsAreDrawn) {
    for (const TDCom type : {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP}) {
        TDisplay d;
        d.SetLCDType(type);
        for (const QSize size : {QSize(60, 45), QSize(100, 70), QSize(150, 100)}) {
            platform::draw::RecordingCanvas record;
            d.Paint(record, QRect(QPoint(0, 0), size));
            for (const DrawOp& op : record.ops) {
                if (op.kind != DrawOp::Text)
                    continue;
                SCOPED_TRACE(testing::Message()
                             << "type " << int(type) << " at " << size.width() << " x "
                             << size.height() << ": \"" << op.text.toStdString() << "\" at em "
                             << op.font.height);
                ASSERT_NE(op.font.glyphs, nullptr);
                for (const QChar c : op.text)
                    EXPECT_TRUE(OrvistoGlyphWhole(c, op.font.height)) << QString(c).toStdString();
            }
        }
    }
}

// The Zenthra writes in an installed font: at its least size its captions and units are as
// large as its digits must be.
TEST(SegmentReadback, TheZenthrasCaptionsAreLegibleAtItsLeastSizes) {
    TDisplay d;
    d.SetLCDType(dsDCKL);
    const int least = d.LegibleWidth();
    for (int width = least; width <= least + 60; width += 12) {
        const int height = d.LegibleHeight(width);
        platform::draw::RecordingCanvas record;
        d.Paint(record, QRect(0, 0, width, height));
        int texts = 0;
        for (const DrawOp& op : record.ops) {
            if (op.kind != DrawOp::Text)
                continue;
            ++texts;
            EXPECT_GE(op.font.height, platform::draw::kLegibleTextHeight)
                << "at " << width << " x " << height << ": \"" << op.text.toStdString() << "\"";
        }
        EXPECT_GT(texts, 10);
    }
}

// The point, colon and minus belong to the value they stand in: drawn, each is a form of its own
// that reads back apart from the digits; a value whose point or minus cannot be drawn so is left
// out (the tester's cases: "22.1" read as "221", "-7" as ".1").
TEST(SegmentReadback, APointColonOrMinusIsDrawnWholeOrItsValueIsLeftOut) {
    struct Case {
        TDCom type;
        std::vector<QSize> sizes;
        std::function<void(TDisplay&)> set;
    };
    // (The attention and slow signs are off: where they cover a digit is another matter.)
    const auto maximum = [](TDisplay& d) {
        d.Orvisto.WarningSign = false;
        d.Orvisto.SlowSign = false;
        d.Orvisto.MaxDepth = 22.1;
        d.Orvisto.InfoMode = 3;
        d.Orvisto.StopState = 2;
    };
    const auto frost = [](int unit) {
        return [unit](TDisplay& d) {
            d.Orvisto.WarningSign = false;
            d.Orvisto.SlowSign = false;
            d.Orvisto.Temperature = -7;
            d.Orvisto.InfoMode = 3;
            d.Orvisto.DepthUnit = std::uint8_t(unit);
        };
    };
    const Case cases[] = {
        {dsDCKC, {{118, 88}, {120, 90}, {126, 94}}, maximum},
        {dsDCKC, {{80, 60}, {86, 64}}, maximum},
        {dsDCZ, {{74, 55}, {78, 58}}, maximum},
        {dsDCKC, {{144, 108}, {160, 120}, {182, 136}}, frost(0)},
        {dsDCKC, {{144, 108}, {182, 136}}, frost(1)},
        {dsDCZ, {{92, 69}, {114, 85}}, frost(0)},
        {dsDCKZ, {{92, 69}, {100, 75}, {114, 85}}, frost(1)},
        {dsDCKT, {{70, 52}, {84, 63}}, frost(0)},
    };
    for (const Case& c : cases) {
        for (const QSize size : c.sizes) {
            SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " at " << size.width()
                                            << " x " << size.height());
            TDisplay d;
            d.SetLCDType(c.type);
            c.set(d);
            d.CopyToKestoRul();
            d.CopyToHockeyPuck();
            d.CopyToZenthra();
            ReadBackSegmentGlyphs(d, size.width(), size.height(), false);
            platform::draw::RecordingCanvas record;
            d.Paint(record, QRect(QPoint(0, 0), size));
            for (const DrawOp& op : record.ops) {
                if (op.kind != DrawOp::Text || !op.font.glyphs)
                    continue;
                for (const QChar ch : op.text) {
                    if (QStringLiteral(".:_-").contains(ch))
                        EXPECT_FALSE(OrvistoSegments(ch, op.font.height).empty())
                            << "'" << QString(ch).toStdString() << "' of \""
                            << op.text.toStdString() << "\" at em " << op.font.height
                            << " has no form to read";
                    EXPECT_TRUE(OrvistoGlyphWhole(ch, op.font.height))
                        << "'" << QString(ch).toStdString() << "' of \"" << op.text.toStdString()
                        << "\" at em " << op.font.height;
                }
            }
        }
    }
}
