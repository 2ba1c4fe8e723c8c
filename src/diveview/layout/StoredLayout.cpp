/*
 * Maps the dive window's layout to and from form storage through one table of keys and member
 * pointers, so reading and writing use the same keys for every integer. The two button flags are
 * handled separately as booleans. Reading starts from the defaults, lets each stored key override
 * its field, then passes the result through ClampedLayout. Writing stores the values as given,
 * unclamped.
 */
#include "diveview/layout/StoredLayout.h"

#include "diveview/layout/DiveLayout.h"

#include <algorithm>

namespace divelayout {

namespace {

constexpr int kSmallestFont = 8;
constexpr int kLargestFont = 20;

// Component and property names as the form storage keeps them.
struct TEntry {
    const char* Component;
    const char* Property;
    // The int member of TStoredLayout that this key is read into and written from.
    int TStoredLayout::*Value;
};
constexpr TEntry kIntegers[] = {
    {"TopPanel", "Tag", &TStoredLayout::TopPanelTag},
    {"Display", "Tag", &TStoredLayout::DisplayTag},
    {"Tissue", "Tag", &TStoredLayout::TissueTag},
    {"PhData", "Tag", &TStoredLayout::PhDataTag},
    {"RemarksPanel", "Tag", &TStoredLayout::RemarksShare},
    {"PicturePanel", "Tag", &TStoredLayout::PicturesShare},
    {"TopPanel", "Height", &TStoredLayout::TopPanelHeight},
    {"InfoPanel", "Width", &TStoredLayout::InfoPanelWidth},
    {"BottomPanel", "Height", &TStoredLayout::BottomPanelHeight},
    {"PanelShift", "Left", &TStoredLayout::PanelShiftLeft},
    {"PanelShift", "Top", &TStoredLayout::PanelShiftTop},
    {"DBRichEdit1", "Tag", &TStoredLayout::RemarksFontSize},
};

} // namespace

// std::clamp needs each low bound at most its high bound, so bounds must keep MaxHeight at least
// kBottomMinHeight and MaxInfoWidth at least MinInfoWidth.
TStoredLayout ClampedLayout(TStoredLayout l, const TLayoutBounds& b) {
    l.TopPanelHeight = std::clamp(l.TopPanelHeight, kTopMinHeight, b.MaxHeight);
    l.TopPanelTag = std::clamp(l.TopPanelTag, kTopMinHeight, b.MaxHeight);
    // A tag of 0 stays allowed, since it means the part's height has not been taken yet.
    for (int TStoredLayout::*tag :
         {&TStoredLayout::DisplayTag, &TStoredLayout::TissueTag, &TStoredLayout::PhDataTag})
        l.*tag = std::clamp(l.*tag, 0, b.MaxHeight);
    l.InfoPanelWidth = std::clamp(l.InfoPanelWidth, b.MinInfoWidth, b.MaxInfoWidth);
    l.BottomPanelHeight = std::clamp(l.BottomPanelHeight, kBottomMinHeight, b.MaxHeight);
    l.RemarksShare = std::clamp(l.RemarksShare, 0, b.MaxHeight);
    l.PicturesShare = std::clamp(l.PicturesShare, 0, b.MaxHeight);
    // Two zero shares would leave RemarksHeight nothing to divide by, so both go back to the
    // design shares 56 and 94.
    if (l.RemarksShare + l.PicturesShare == 0) {
        l.RemarksShare = kRemarksShare;
        l.PicturesShare = kPicturesShare;
    }
    // The resize keeps the shift panel on the chart; here it only may not start off its corner.
    l.PanelShiftLeft = std::max(0, l.PanelShiftLeft);
    l.PanelShiftTop = std::max(0, l.PanelShiftTop);
    l.RemarksFontSize = std::clamp(l.RemarksFontSize, kSmallestFont, kLargestFont);
    // Exactly one of the two buttons shows: the one that leads to the other height.
    if (l.CollapseShown == l.ExpandShown) {
        // The flags are derived from the two heights, with Collapse as the default for equal
        // heights. A 75-pixel panel whose other height is 125 shows only Expand.
        const TTopButtons b2 = TopButtonsAfterDrag(l.TopPanelHeight, l.TopPanelTag, {});
        l.CollapseShown = b2.Collapse;
        l.ExpandShown = b2.Expand;
    }
    return l;
}

TStoredLayout ReadStoredLayout(const platform::settings::FormStorage& storage,
                               const TStoredLayout& defaults, const TLayoutBounds& bounds) {
    TStoredLayout l = defaults;
    for (const TEntry& e : kIntegers)
        l.*e.Value = storage.readInteger(QString::fromLatin1(e.Component),
                                         QString::fromLatin1(e.Property), defaults.*e.Value);
    l.CollapseShown = storage.readBool(QStringLiteral("SpeedButton1"), QStringLiteral("Visible"),
                                       defaults.CollapseShown);
    l.ExpandShown = storage.readBool(QStringLiteral("SpeedButton2"), QStringLiteral("Visible"),
                                     defaults.ExpandShown);
    return ClampedLayout(l, bounds);
}

void WriteStoredLayout(platform::settings::FormStorage& storage, const TStoredLayout& layout) {
    for (const TEntry& e : kIntegers)
        storage.writeInteger(QString::fromLatin1(e.Component), QString::fromLatin1(e.Property),
                             layout.*e.Value);
    storage.writeBool(QStringLiteral("SpeedButton1"), QStringLiteral("Visible"),
                      layout.CollapseShown);
    storage.writeBool(QStringLiteral("SpeedButton2"), QStringLiteral("Visible"),
                      layout.ExpandShown);
}

} // namespace divelayout
