#pragma once
// The display list as JSON, one object per placed item: page, band, item, kind, the rectangle in
// millimetres (left, top, right, bottom, to 0.01), text (memo lines joined by line breaks) and
// font (face, size, bold).

#include "platform/report/DisplayList.h"

#include <QByteArray>

namespace platform::report {

QString ItemKindName(ItemKind kind);
QByteArray DisplayListJson(const DisplayList& list);

} // namespace platform::report
