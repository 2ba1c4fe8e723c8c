#pragma once
// The template values as Dives columns: which column each field of TTemplateValues is. The new
// dive is written through it and the template dive read back through it, in this order (the
// not-set rows a missing link creates come in it). Plain constants; thread: any.

#include "core/data/DivesColumns.h"
#include "core/data/LogbookTables.h"

#include <QVariant>
#include <variant>
#include <vector>

using TTemplateField =
    std::variant<std::int32_t TTemplateValues::*, std::int16_t TTemplateValues::*,
                 double TTemplateValues::*, bool TTemplateValues::*, QString TTemplateValues::*>;

struct TTemplateColumn {
    TDivesColumn Column;
    TTemplateField Field;
    // A link's lookup table: a missing or empty link reads as its "---" row.
    const char* NotSetTable = nullptr;
};

const std::vector<TTemplateColumn>& TemplateColumns();

QVariant TemplateValue(const TTemplateValues& values, const TTemplateColumn& column);
