#pragma once
// The dive window's layout arithmetic, kept apart from the widgets so every rule can be checked
// by a table. Qt's splitters cannot refuse a move, so the window asks these functions first.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace divelayout {

constexpr int kSplitterRoom = 6; // two 3-pixel splitters inside the bottom panel
constexpr int kRemarksMinHeight = 20;
constexpr int kPicturesMinHeight = 40;
constexpr int kBottomMinHeight = 66;
constexpr int kProfileMinWidth = 240;
constexpr int kProfileMinHeight = 150;
constexpr int kProfileRoom = 156; // the profile area's minimum plus its splitters
constexpr int kRemarksShare = 56; // design shares of the bottom panel
constexpr int kPicturesShare = 94;
constexpr int kTopMinHeight = 25;    // the top splitter's minimum size
constexpr int kInfoSplitterRoom = 3; // each splitter inside the instrument panel
constexpr int kInfoMinHeight = 30;   // the least a part of the instrument panel keeps

// The remarks' part of a bottom panel shared with the pictures. Both shares 0 fall back to the
// design shares rather than dividing by zero.
int RemarksHeight(int bottomHeight, int remarksShare, int picturesShare);

// A splitter move is refused when it would leave the profile (or the pictures) too small.
bool TopSplitterRefused(int newSize, int clientHeight, int bottomHeight);
bool BottomSplitterRefused(int newSize, int clientHeight, int topHeight);
bool PictureSplitterRefused(int newSize, int bottomHeight);
bool InfoSplitterRefused(int newSize, int clientWidth);

// What the bottom panel shows for the remarks and pictures switches.
struct TBottomInput {
    bool Remarks = true;
    bool Pictures = false;
    int BottomHeight = 156;
    int ClientHeight = 0;
    int TopHeight = 75;
    int RemarksShare = kRemarksShare;
    int PicturesShare = kPicturesShare;
};
struct TBottomPlan {
    bool BottomVisible = false;
    bool RemarksVisible = false;
    bool PicturesVisible = false;
    int BottomHeight = 0;
    int RemarksHeight = 0; // of a shown part; the whole panel when it is alone
    int PicturesHeight = 0;
    bool operator==(const TBottomPlan&) const = default;
};
TBottomPlan PlanBottom(const TBottomInput& in);

// The instrument panel's split of a new height H between display, tissue and physiology panel by
// their stored heights; the tissue panel keeps at least the splitter's minimum size.
struct TInfoHeights {
    int Display = 0;
    int PhData = 0;
    int Splitter2 = 0; // top of the upper splitter
    int Splitter3 = 0; // top of the lower splitter
    bool operator==(const TInfoHeights&) const = default;
};
TInfoHeights ShareInfoHeights(int height, int displayTag, int tissueTag, int phDataTag,
                              int minSize);

// The instrument panel's parts top to bottom, a 3-pixel splitter between each two: the display
// (with its buzzer and value lines), the tissue panel and the physiology panel.
struct TInfoStack {
    int Display = 0;
    int Tissue = 0;
    int PhData = 0;
    bool operator==(const TInfoStack&) const = default;
};
// The upper splitter dragged so that the display gets `displayHeight`: the tissue panel takes the
// difference, the physiology panel keeps its height. nullopt (refused) when the display or the
// tissue panel would fall below its minimum.
std::optional<TInfoStack> DragUpperInfoSplitter(const TInfoStack& now, int displayHeight,
                                                const TInfoStack& minimum);
// The lower splitter dragged so that the physiology panel gets `phDataHeight`: the tissue panel
// takes the difference, the display keeps its height.
std::optional<TInfoStack> DragLowerInfoSplitter(const TInfoStack& now, int phDataHeight,
                                                const TInfoStack& minimum);
// A new panel height shared by the stored heights (ShareInfoHeights), each part then held to its
// own minimum as far as the height allows; the tissue panel takes what remains.
TInfoStack FitInfoStack(int height, const TInfoStack& stored, const TInfoStack& minimum);

// The display part: the emulated display above, then the buzzer line (when shown) and the value
// lines. The display gives up height first, so the lines below never cover it.
struct TDisplayPart {
    int DisplayHeight = 0;
    int BuzzerTop = 0;
    int LinesTop = 0;
    bool operator==(const TDisplayPart&) const = default;
};
TDisplayPart PlaceDisplayPart(int partHeight, int buzzerHeight, int linesHeight);

// The top splitter dragged to give the top panel `newHeight`: the collapse/expand buttons show
// which of the two heights the panel now has.
struct TTopButtons {
    bool Collapse = true; // SpeedButton1
    bool Expand = false;  // SpeedButton2
    bool operator==(const TTopButtons&) const = default;
};
TTopButtons TopButtonsAfterDrag(int newHeight, int otherHeight, TTopButtons now);

// The temperature panel's bar: how many of `height` pixels a temperature fills on a scale from a
// degree below the dive's lowest to a degree above its highest; nothing without a range.
int TemperatureBarFill(double value, double lowest, double highest, int height);

// The top panel's five columns: icon lefts, then each column's text left and width.
struct TTopColumns {
    std::array<int, 5> IconLeft{};
    std::array<int, 5> TextLeft{};
    int TextWidth = 0;
};
TTopColumns ArrangeTopColumns(int panelWidth, int iconWidth);

struct TFontChoice {
    QString Family;
    int Size = 8;
    bool operator==(const TFontChoice&) const = default;
};
// A text of textWidth pixels (in the standard 8-point font) in a box boxWidth wide.
TFontChoice FitTextFont(int boxWidth, int textWidth);

// The size a text of `lines` lines keeps in a box `boxHeight` high so that every line shows
// whole: `size` when they fit, else the largest smaller size (at least 2) at which they do;
// `lineSpacing` gives the line spacing in pixels of a size.
int FitLinesSize(int size, int lines, int boxHeight, const std::function<int(int)>& lineSpacing);
// A list of texts in a box: a font no smaller than kLeastTextPixels, and what does not fit cut
// with "…" (a line too wide ends in it; when lines are left out, the last shown line does), since
// a smaller font would make stripes no one reads. `Cut` tells that the box hides part of the list.
constexpr int kLeastTextPixels = 8;
struct TTextMeasure {
    std::function<int(const TFontChoice&, const QString&)> Width;
    std::function<int(const TFontChoice&)> LineSpacing;
    std::function<int(const TFontChoice&)> PixelSize;
};
struct TFittedList {
    TFontChoice Font;
    QStringList Lines;
    bool Cut = false;
    bool operator==(const TFittedList&) const = default;
};
TFittedList FitList(const QStringList& lines, int boxWidth, int boxHeight,
                    const TTextMeasure& measure);

// Site and location share the room between the date and the altitude panels.
TFontChoice FitLocationFonts(int altitudeLeft, int dateWidth, int panel12Width, int fontSize,
                             int locationWidth);
int LocationLeft(int windowWidth, int dateWidth, int locationWidth, int altitudeWidth);
// The site and location side by side in `room` pixels of text (their labels' margins not
// counted), in `scaled`, the font FitLocationFonts gives them. Below the standard size the line
// follows FitList instead: never below kLeastTextPixels, and what still does not fit is cut with
// "…", a text that fits in half the room kept whole and the other given the rest.
struct TFittedSiteLine {
    TFontChoice Font;
    QString Site;
    QString Location;
    bool SiteCut = false;
    bool LocationCut = false;
    bool operator==(const TFittedSiteLine&) const = default;
};
TFittedSiteLine FitSiteLine(const QString& site, const QString& location, const TFontChoice& scaled,
                            int room, int boxHeight, const TTextMeasure& measure);

// The bottom panel's height after the window shrank to clientHeight: it gives up what the profile
// would lose below its minimum, down to its own minimum.
int BottomAfterShrink(int clientHeight, int topHeight, int bottomHeight);

// Smallest size of the dive window.
int MinFormWidth(int infoPanelWidth);
int MinFormHeight(int topPanelHeight);

// The layout manager's very first place: centred on the main window, or 150 below and 100 right
// of its corner along an axis where the main window is smaller.
QPoint CentredOnMain(const QRect& mainFrame, QSize size);

// A document window's frame grown to `size`: where the area holds it whole along an axis, it moves
// back (up, left) only as far as it must to stay in the area; where the area cannot, it keeps its
// place and overlaps.
QRect GrownWithin(const QRect& frame, QSize size, const QRect& area);

} // namespace divelayout
