#pragma once
// The dive window's layout arithmetic, kept apart from the widgets so every rule can be checked
// by a table. Qt's splitters cannot refuse a move, so the window asks these functions first.

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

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
// Site and location share the room between the date and the altitude panels.
TFontChoice FitLocationFonts(int altitudeLeft, int dateWidth, int panel12Width, int fontSize,
                             int locationWidth);
int LocationLeft(int windowWidth, int dateWidth, int locationWidth, int altitudeWidth);

// Smallest size of the dive window.
int MinFormWidth(int infoPanelWidth);
int MinFormHeight(int topPanelHeight);

// The layout manager's very first place: centred on the main window, or 150 below and 100 right
// of its corner along an axis where the main window is smaller.
QPoint CentredOnMain(const QRect& mainFrame, QSize size);

} // namespace divelayout
