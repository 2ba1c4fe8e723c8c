/*
 * Computes the dive window's sizes and places from plain integers, with no widgets and no shared
 * state: each function reads only its arguments and the header's constants. Some functions build
 * on others. PlanBottom uses RemarksHeight when both parts share the bottom panel, and
 * FitInfoStack starts from ShareInfoHeights. FitSiteLine falls back to FitList, which picks a size
 * with FitTextFont and shortens lines with Elided. Text is never measured here: every width, line
 * spacing and pixel size comes from the caller's TTextMeasure callbacks.
 */
#include "diveview/layout/DiveLayout.h"

#include <QSize>
#include <algorithm>
#include <cmath>

namespace divelayout {

int RemarksHeight(int bottomHeight, int remarksShare, int picturesShare) {
    if (remarksShare + picturesShare <= 0) {
        remarksShare = kRemarksShare;
        picturesShare = kPicturesShare;
    }
    // The shares divide the height left after the splitters. A 156-pixel panel with shares 56 and
    // 94 has 150 of room, so the remarks get 56 and the pictures 156-56-6 = 94.
    const long long room = bottomHeight - kSplitterRoom;
    int r = static_cast<int>(remarksShare * room / (remarksShare + picturesShare));
    r = std::max(r, kRemarksMinHeight);
    // The pictures' minimum wins over the remarks' minimum. A 60-pixel panel gives r = 20 from the
    // shares, which leaves the pictures 34, so r drops to 60-40-6 = 14.
    if (bottomHeight - r - kSplitterRoom < kPicturesMinHeight)
        r = bottomHeight - kPicturesMinHeight - kSplitterRoom;
    return r;
}

bool TopSplitterRefused(int newSize, int clientHeight, int bottomHeight) {
    // A move is refused from the limit on. With a client height of 600 and a 156-pixel bottom
    // panel, top sizes up to 287 are accepted.
    return newSize >= clientHeight - bottomHeight - kProfileRoom;
}

bool BottomSplitterRefused(int newSize, int clientHeight, int topHeight) {
    return newSize >= clientHeight - topHeight - kProfileRoom;
}

bool PictureSplitterRefused(int newSize, int bottomHeight) {
    return newSize >= bottomHeight - kPicturesMinHeight - kSplitterRoom;
}

bool InfoSplitterRefused(int newSize, int clientWidth) {
    // With a 500-pixel client width, any width above 257 is refused.
    return clientWidth < kProfileMinWidth + newSize + 3;
}

TBottomPlan PlanBottom(const TBottomInput& in) {
    TBottomPlan plan;
    plan.RemarksVisible = in.Remarks;
    plan.PicturesVisible = in.Pictures;
    plan.BottomVisible = in.Remarks || in.Pictures;
    plan.BottomHeight = in.BottomHeight;
    if (!plan.BottomVisible)
        return plan;
    if (in.Remarks && in.Pictures) {
        plan.RemarksHeight = RemarksHeight(in.BottomHeight, in.RemarksShare, in.PicturesShare);
        plan.PicturesHeight = in.BottomHeight - plan.RemarksHeight - kSplitterRoom;
        return plan;
    }
    // One part alone fills the panel; the profile keeps its room.
    if (in.ClientHeight - in.BottomHeight - in.TopHeight - kSplitterRoom < kProfileMinHeight)
        plan.BottomHeight = std::max(kBottomMinHeight, in.ClientHeight - kProfileMinHeight -
                                                           in.TopHeight - kSplitterRoom);
    (in.Remarks ? plan.RemarksHeight : plan.PicturesHeight) = plan.BottomHeight;
    return plan;
}

TInfoHeights ShareInfoHeights(int height, int displayTag, int tissueTag, int phDataTag,
                              int minSize) {
    // The extra 6 keeps the divisor positive when all tags are 0. With height 300 and tags 100, 10
    // and 100, s is 216: display and physiology get 138 each and the tissue 13.
    const long long s = static_cast<long long>(displayTag) + tissueTag + phDataTag + 6;
    TInfoHeights h;
    h.Display = static_cast<int>(height * static_cast<long long>(displayTag) / s);
    h.PhData = static_cast<int>(height * static_cast<long long>(phDataTag) / s);
    const int t = static_cast<int>(height * static_cast<long long>(tissueTag) / s);
    // A tissue share below minSize takes height from both neighbours. For t = 13 and minSize 30,
    // give is -11, so display and physiology drop to 127 each, and Splitter3 becomes 173.
    if (t < minSize) {
        const int give = ((t - minSize - 3) / 2) - 1; // C++ division truncates toward zero
        h.Display += give;
        h.PhData += give;
    }
    h.Display = std::max(h.Display, minSize);
    h.PhData = std::max(h.PhData, minSize);
    h.Splitter2 = h.Display;
    h.Splitter3 = height - h.PhData;
    return h;
}

std::optional<TInfoStack> DragUpperInfoSplitter(const TInfoStack& now, int displayHeight,
                                                const TInfoStack& minimum) {
    TInfoStack next = now;
    next.Display = displayHeight;
    // The tissue panel absorbs the difference, so Display + Tissue stays constant. From
    // 100/80/100, a display of 120 leaves the tissue 60; a display of 160 would leave it 20, which
    // is refused under a tissue minimum of 30.
    next.Tissue = now.Display + now.Tissue - displayHeight;
    if (next.Display < minimum.Display || next.Tissue < minimum.Tissue)
        return std::nullopt;
    return next;
}

std::optional<TInfoStack> DragLowerInfoSplitter(const TInfoStack& now, int phDataHeight,
                                                const TInfoStack& minimum) {
    TInfoStack next = now;
    next.PhData = phDataHeight;
    next.Tissue = now.Tissue + now.PhData - phDataHeight;
    if (next.PhData < minimum.PhData || next.Tissue < minimum.Tissue)
        return std::nullopt;
    return next;
}

TInfoStack FitInfoStack(int height, const TInfoStack& stored, const TInfoStack& minimum) {
    const int room = std::max(0, height - 2 * kInfoSplitterRoom);
    const TInfoHeights shared =
        ShareInfoHeights(height, stored.Display, stored.Tissue, stored.PhData, kInfoMinHeight);
    TInfoStack s;
    s.Display = std::max(shared.Display, minimum.Display);
    s.PhData = std::max(shared.PhData, minimum.PhData);
    // Short of room the tissue panel gives way first, then the physiology panel, then the display.
    int over = s.Display + s.PhData + minimum.Tissue - room;
    if (over > 0) {
        const int fromPhData = std::min(over, s.PhData - minimum.PhData);
        s.PhData -= fromPhData;
        over -= fromPhData;
        const int fromDisplay = std::min(over, s.Display - minimum.Display);
        s.Display -= fromDisplay;
        over -= fromDisplay;
        // At height 150 (room 144) with the same minimums, both parts already sit at their minimum
        // and over stays 46. Room is then split 80:30:80 of 190, giving display and physiology 60
        // each and the tissue 24.
        if (over > 0) { // not even the minimums fit: shares of what there is
            const int all = std::max(1, minimum.Display + minimum.Tissue + minimum.PhData);
            s.Display = static_cast<int>(static_cast<long long>(room) * minimum.Display / all);
            s.PhData = static_cast<int>(static_cast<long long>(room) * minimum.PhData / all);
        }
    }
    s.Tissue = std::max(0, room - s.Display - s.PhData);
    return s;
}

TDisplayPart PlaceDisplayPart(int partHeight, int buzzerHeight, int linesHeight) {
    TDisplayPart p;
    buzzerHeight = std::max(0, buzzerHeight);
    linesHeight = std::max(0, linesHeight);
    // Example: a 200-pixel part with a 20-pixel buzzer and 60 pixels of lines gives a 120-pixel
    // display, the buzzer at 120 and the lines at 140. A part shorter than buzzer plus lines
    // leaves the display 0.
    p.DisplayHeight = std::max(0, partHeight - buzzerHeight - linesHeight);
    p.BuzzerTop = p.DisplayHeight;
    p.LinesTop = p.BuzzerTop + buzzerHeight;
    return p;
}

TTopButtons TopButtonsAfterDrag(int newHeight, int otherHeight, TTopButtons now) {
    // A panel now lower than its other height shows Expand and a higher one shows Collapse; equal
    // heights keep the current state.
    if (otherHeight < newHeight)
        return {false, true};
    if (newHeight < otherHeight)
        return {true, false};
    return now;
}

int TemperatureBarFill(double value, double lowest, double highest, int height) {
    if (height <= 0 || !std::isfinite(value) || !std::isfinite(lowest) || !std::isfinite(highest) ||
        highest < lowest)
        return 0;
    // A degree of margin at each end: the coldest reading still shows, the warmest is not full.
    const double bottom = std::floor(lowest) - 1;
    const double top = std::ceil(highest) + 1;
    const double part = (std::clamp(value, bottom, top) - bottom) / (top - bottom);
    return static_cast<int>(std::lround(part * height));
}

TTopColumns ArrangeTopColumns(int panelWidth, int iconWidth) {
    // 18-pixel margins leave six equal sixths. The first four icons start a sixth apart, and the
    // fifth column spans the last two sixths. A 636-pixel panel gives icons at 18, 118, 218, 318
    // and 418.
    const double x = (panelWidth - 36) / 6.0;
    TTopColumns c;
    for (int k = 0; k < 4; ++k)
        c.IconLeft[k] = static_cast<int>(std::lround(18 + k * x));
    c.IconLeft[4] = panelWidth - static_cast<int>(std::lround(2 * x)) - 18;
    for (int k = 0; k < 5; ++k)
        c.TextLeft[k] = c.IconLeft[k] + iconWidth + 2;
    // Each text starts 2 pixels after its icon and stops 2 before the next column: a 16-pixel icon
    // and x = 100 give 80.
    c.TextWidth = std::max(0, static_cast<int>(std::lround(x - iconWidth - 4)));
    return c;
}

TFontChoice FitTextFont(int boxWidth, int textWidth) {
    // The size scales with box width over text width plus a 4-pixel margin. A 150-pixel text in a
    // 100-pixel box gives floor(800/154) = 5, so Small Fonts 5. Any result of 8 or more keeps the
    // standard 8-point font.
    const int s = static_cast<int>(std::floor(boxWidth * 8.0 / (std::max(textWidth, 0) + 4)));
    if (s < 8)
        return {QStringLiteral("Small Fonts"), std::max(s, 2)};
    return {QStringLiteral("MS Sans Serif"), 8};
}

int FitLinesSize(int size, int lines, int boxHeight, const std::function<int(int)>& lineSpacing) {
    // Zero lines count as one. The loop stops at size 2 even if the lines still overflow.
    while (size > 2 && std::max(lines, 1) * lineSpacing(size) > boxHeight)
        --size;
    return size;
}

namespace {

// `text` shortened until it and the ellipsis fit `width`; "…" alone when nothing does.
QString Elided(QString text, int width, const TFontChoice& font, const TTextMeasure& measure) {
    const QString mark = QStringLiteral("\u2026");
    // When not even "…" alone fits, the text is emptied and "…" is returned wider than width.
    while (!text.isEmpty() && measure.Width(font, text + mark) > width)
        text.chop(1);
    return text + mark;
}

} // namespace

TFittedList FitList(const QStringList& lines, int boxWidth, int boxHeight,
                    const TTextMeasure& measure) {
    const TFontChoice standard{QStringLiteral("MS Sans Serif"), 8};
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, measure.Width(standard, line));
    TFittedList fit;
    fit.Font = FitTextFont(boxWidth, widest);
    const int count = std::max<int>(1, static_cast<int>(lines.size()));
    // Every size below 8 uses Small Fonts, so shrinking for height also switches the family.
    while (fit.Font.Size > 2 && count * measure.LineSpacing(fit.Font) > boxHeight)
        fit.Font = {QStringLiteral("Small Fonts"), fit.Font.Size - 1};
    // Readability goes before fit: the size grows until PixelSize reaches kLeastTextPixels, and
    // whatever then overflows is cut below.
    while (fit.Font.Size < 8 && measure.PixelSize(fit.Font) < kLeastTextPixels)
        fit.Font.Size += 1;
    if (fit.Font.Size >= 8)
        fit.Font = standard;

    // At least one line is always kept, even when one line is taller than the box.
    const int room = std::max(1, boxHeight / std::max(1, measure.LineSpacing(fit.Font)));
    const bool linesLeftOut = lines.size() > room;
    fit.Lines = linesLeftOut ? lines.mid(0, room) : lines;
    fit.Cut = linesLeftOut;
    for (int k = 0; k < fit.Lines.size(); ++k) {
        QString& line = fit.Lines[k];
        const bool last = linesLeftOut && k + 1 == fit.Lines.size();
        if (measure.Width(fit.Font, line) > boxWidth) {
            line = Elided(line, boxWidth, fit.Font, measure);
            fit.Cut = true;
        } else if (last) {
            // The last line kept before dropped lines always ends in "…". The added space leaves a
            // gap before the mark, and the line is shortened only if " …" does not fit.
            line = Elided(line + QLatin1Char(' '), boxWidth, fit.Font, measure);
        }
    }
    return fit;
}

TFontChoice FitLocationFonts(int altitudeLeft, int dateWidth, int panel12Width, int fontSize,
                             int locationWidth) {
    if (locationWidth <= 0)
        return {QStringLiteral("MS Sans Serif"), std::clamp(fontSize, 3, 12)};
    const int s = static_cast<int>(std::floor(
        static_cast<double>(altitudeLeft - dateWidth - panel12Width) * fontSize / locationWidth));
    if (s < 8)
        return {QStringLiteral("Small Fonts"), std::max(s, 3)};
    return {QStringLiteral("MS Sans Serif"), std::min(s, 12)};
}

TFittedSiteLine FitSiteLine(const QString& site, const QString& location, const TFontChoice& scaled,
                            int room, int boxHeight, const TTextMeasure& measure) {
    if (scaled.Size >= 8)
        return {scaled, site, location};
    const TFittedList fit = FitList({site + location}, room, boxHeight, measure);
    TFittedSiteLine line{fit.Font, site, location};
    if (!fit.Cut)
        return line;
    const int siteWidth = measure.Width(fit.Font, site);
    const int locationWidth = measure.Width(fit.Font, location);
    // A site that fits in half the room stays whole, and the location gets the rest. A longer site
    // gets what the location leaves, but at least half. Room 200 with a 150-pixel site and a
    // 120-pixel location gives each 100.
    const int half = room / 2;
    const int siteRoom =
        siteWidth <= half ? siteWidth : std::max(half, room - std::min(locationWidth, room));
    const int locationRoom = room - siteRoom;
    if (siteWidth > siteRoom) {
        line.Site = Elided(site, siteRoom, fit.Font, measure);
        line.SiteCut = true;
    }
    if (locationWidth > locationRoom) {
        line.Location = Elided(location, locationRoom, fit.Font, measure);
        line.LocationCut = true;
    }
    return line;
}

int LocationLeft(int windowWidth, int dateWidth, int locationWidth, int altitudeWidth) {
    // Centres the location between x = dateWidth and x = windowWidth - altitudeWidth. Window 800,
    // date 100, location 300 and altitude 100 give 250.
    return (windowWidth + dateWidth - locationWidth - altitudeWidth) / 2;
}

int BottomAfterShrink(int clientHeight, int topHeight, int bottomHeight) {
    const int room = clientHeight - topHeight - bottomHeight - kSplitterRoom;
    if (room >= kProfileMinHeight)
        return bottomHeight;
    // Client 330, top 75 and bottom 156 leave the profile 93, which is 57 short, so the bottom
    // becomes 99.
    return std::max(kBottomMinHeight, bottomHeight - (kProfileMinHeight - room));
}

int MinFormWidth(int infoPanelWidth) {
    return kProfileMinWidth + infoPanelWidth + 11;
}

int MinFormHeight(int topPanelHeight) {
    return topPanelHeight + kBottomMinHeight + 183;
}

QPoint CentredOnMain(const QRect& mainFrame, QSize size) {
    const int top = mainFrame.height() < size.height()
                        ? mainFrame.top() + 150
                        : mainFrame.top() + (mainFrame.height() - size.height()) / 2;
    const int left = mainFrame.width() < size.width()
                         ? mainFrame.left() + 100
                         : mainFrame.left() + (mainFrame.width() - size.width()) / 2;
    return {left, top};
}

QRect GrownWithin(const QRect& frame, QSize size, const QRect& area) {
    const auto along = [](int at, int extent, int start, int room) {
        // A frame too big for the area, or already ending inside it, stays put. Otherwise it moves
        // back until its end meets the area's end. In an area from 0 to 1000, a frame at 700 grown
        // to 400 moves to 600.
        if (extent > room || at + extent <= start + room)
            return at;
        return std::max(start, start + room - extent);
    };
    return {along(frame.x(), size.width(), area.x(), area.width()),
            along(frame.y(), size.height(), area.y(), area.height()), size.width(), size.height()};
}

} // namespace divelayout
