#pragma once
// Adding items to a report band, shared by the reports built from the dive window.

#include "platform/report/ReportDefinition.h"
#include "platform/report/TextMeasure.h"

namespace print {

// A printable of `kind` added to `band`; the caller fills in what its kind needs.
inline platform::report::Printable& AddItem(platform::report::Band& band, const QString& name,
                                            platform::report::ItemKind kind,
                                            const platform::report::RectMm& bounds,
                                            const platform::report::ReportFont& font) {
    platform::report::Printable p;
    p.name = name;
    p.kind = kind;
    p.bounds = bounds;
    p.font = font;
    band.items.push_back(p);
    return band.items.back();
}

// An auto-sized label: as wide and high as its text in its font.
inline platform::report::Printable& AddTextLabel(platform::report::Band& band, const QString& name,
                                                 double left, double top, const QString& text,
                                                 const platform::report::ReportFont& font) {
    using namespace platform::report;
    Printable& p =
        AddItem(band, name, ItemKind::Label,
                RectOfSize(left, top, TextWidthMm(font, text), LineHeightMm(font)), font);
    p.text = text;
    return p;
}

} // namespace print
