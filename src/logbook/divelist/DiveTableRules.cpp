/*
 * Holds the dive list's table rules: the default column design; saving and restoring each column's
 * width, visibility, alignment and field in the settings store; remapping list keys by shift state
 * and sort direction; deciding what a title click does to the sort; and merging selected row spans
 * to count and label the selection. The layout functions work on the vector DesignDiveColumns
 * builds. RestoreColumnLayout overwrites that vector in place, and SaveColumnLayout writes it out
 * under Column<n>_<name> keys. The key, sort and span functions keep no state; the count label
 * keeps only the last count it returned.
 */
#include "logbook/divelist/DiveTableRules.h"

#include <algorithm>
#include <limits>

namespace {

using A = TColumnAlignment;

// Builds a settings key such as "Column3_Width" for column 3; save and restore must use the same
// names.
QString valueName(int n, const char* what) {
    return QStringLiteral("Column%1_%2").arg(n).arg(QLatin1String(what));
}

// Gives nullopt both when the value is absent and when its text is not an integer, so callers
// treat both cases the same.
std::optional<int> readNumber(const platform::settings::SettingsStore& s, const QString& name) {
    const std::optional<QString> text = s.value(kDiveTableSection, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int v = text->toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// Every column starts with the flag after Alignment set to true and takes Hidden from the design
// table, in the table's order.
std::vector<TDiveColumn> DesignDiveColumns() {
    struct Design {
        const char* Field;
        int Width;
        A Alignment;
        bool Hidden;
    };
    static const Design design[] = {
        {"DiveNumber", 32, A::Left, false},
        {"RepetitiveNo", 32, A::Left, true},
        {"Date", 56, A::Left, false},
        {"Location.Text", 112, A::Left, false},
        {"Site.Text", 112, A::Left, false},
        {"Platform.Text", 72, A::Left, true},
        {"Bottom.Text", 72, A::Left, true},
        {"DiveTime", 32, A::Right, false},
        {"MaxDepth", 48, A::Right, false},
        {"AverageDepth", 48, A::Left, true},
        {"Immersion", 40, A::Right, false},
        {"OutTime", 40, A::Right, false},
        {"Intvl", 40, A::Right, false},
        {"NoFlyBefore", 40, A::Left, true},
        {"NoFly", 40, A::Right, false},
        {"NostopDeco", 36, A::Right, false},
        {"DesatBefore", 40, A::Right, true},
        {"DesatAfter", 40, A::Right, false},
        {"CNSBefore", 36, A::Left, true},
        {"CNSAfter", 36, A::Left, true},
        {"AverageHR", 48, A::Left, true},
        {"Suit.Text", 96, A::Left, true},
        {"Weight", 56, A::Right, true},
        {"O2Fraction", 36, A::Right, false},
        {"O2Fraction2", 36, A::Left, true},
        {"O2Fraction3", 36, A::Left, true},
        {"Tank1Query.TankType.Text", 72, A::Left, true},
        {"Tank2Query.TankType.Text", 72, A::Left, true},
        {"Tank3Query.TankType.Text", 72, A::Left, true},
        {"Tank1Query.Volume", 56, A::Right, true},
        {"Tank2Query.Volume", 56, A::Left, true},
        {"Tank3Query.Volume", 56, A::Left, true},
        {"PStart", 48, A::Right, false},
        {"PEnd", 48, A::Right, false},
        {"PStart2", 48, A::Left, true},
        {"PEnd2", 48, A::Left, true},
        {"PStart3", 48, A::Left, true},
        {"PEnd3", 48, A::Left, true},
        {"DPressure", 48, A::Left, false},
        {"DPressure2", 48, A::Left, true},
        {"DPressure3", 48, A::Left, true},
        {"AltitudeIdx", 88, A::Right, true},
        {"Altitude", 48, A::Right, true},
        {"Water.Text", 72, A::Left, true},
        {"Weather.Text", 88, A::Left, true},
        {"Surface.Text", 88, A::Left, true},
        {"Underwater.Text", 88, A::Left, true},
        {"Visibility", 40, A::Right, true},
        {"Current", 48, A::Right, true},
        {"AirTemperature", 48, A::Right, true},
        {"MinWaterTemperature", 48, A::Right, false},
        {"MaxWaterTemperature", 48, A::Right, true},
        {"SecFact", 32, A::Right, true},
        {"BatteryQ", 32, A::Left, true},
        {"DepthLimit", 48, A::Left, true},
        {"TimeLimit", 32, A::Left, true},
        {"PPO2Limit", 48, A::Left, true},
        {"PPO2Limit2", 48, A::Left, true},
        {"PPO2Limit3", 48, A::Left, true},
    };
    std::vector<TDiveColumn> columns;
    for (const Design& d : design)
        columns.push_back({QString::fromLatin1(d.Field), d.Width, d.Alignment, true, d.Hidden});
    return columns;
}

bool RestoreColumnLayout(const platform::settings::SettingsStore& store,
                         std::vector<TDiveColumn>& columns, const QStringList& fieldNames) {
    const int count = int(columns.size());
    // The presence of the last column's Width key is taken as proof that a layout with at least
    // this many columns was saved; otherwise the design defaults stay untouched and false is
    // returned.
    if (count == 0 || !store.contains(kDiveTableSection, valueName(count - 1, "Width")))
        return false;
    for (int n = 0; n < count; ++n) {
        const auto width = readNumber(store, valueName(n, "Width"));
        const auto visible = readNumber(store, valueName(n, "Visible"));
        const auto alignment = readNumber(store, valueName(n, "Alignment"));
        const auto field = store.value(kDiveTableSection, valueName(n, "FieldName"));
        // At the first column with a missing, unreadable or out-of-range value (alignment outside
        // 0..2, or a field not in fieldNames), restoring stops. Earlier columns keep their
        // restored values, later ones keep the defaults, and the result is still true.
        if (!width || !visible || !alignment || *alignment < 0 || *alignment > 2 || !field ||
            !fieldNames.contains(*field))
            break;
        TDiveColumn& c = columns[n];
        c.Width = *width;
        c.Visible = *visible != 0;
        c.Alignment = TColumnAlignment(*alignment);
        c.FieldName = *field;
    }
    return true;
}

void SaveColumnLayout(platform::settings::SettingsStore& store, std::vector<TDiveColumn>& columns) {
    // The Batch object lives for the whole loop, so every write of every column falls within one
    // batch of the store.
    const platform::settings::SettingsStore::Batch batch(store);
    for (int n = 0; n < int(columns.size()); ++n) {
        TDiveColumn& c = columns[n];
        store.setValue(kDiveTableSection, valueName(n, "Visible"), c.Visible ? "1" : "0");
        // Once its Visible flag is written, the column in the caller's vector is set visible, so
        // after saving all of the passed columns are visible.
        c.Visible = true;
        store.setValue(kDiveTableSection, valueName(n, "Width"), QString::number(c.Width));
        store.setValue(kDiveTableSection, valueName(n, "Alignment"),
                       QString::number(int(c.Alignment)));
        store.setValue(kDiveTableSection, valueName(n, "FieldName"), c.FieldName);
    }
}

TKeyResult RemapDiveListKey(TListKey key, TKeyShift shift, bool descending) {
    using K = TListKey;
    // With the Other shift state the key passes through unchanged.
    if (shift == TKeyShift::Other)
        return {key};
    // Without shift, Page Up and Page Down become Right and Left in ascending order, and the
    // reverse in descending order. Delete passes with its third result flag set, and any other key
    // yields an empty result.
    if (shift == TKeyShift::None) {
        switch (key) {
        case K::PageUp:
            return {descending ? K::Left : K::Right};
        case K::PageDown:
            return {descending ? K::Right : K::Left};
        case K::Up:
        case K::Down:
            return {key};
        case K::Delete:
            return {key, false, true};
        default:
            return {};
        }
    }
    // With shift, the page keys jump to Home or End according to the sort direction, Up and Down
    // go to Home and End, and A yields no key but sets the second flag.
    switch (key) {
    case K::PageUp:
        return {descending ? K::Home : K::End};
    case K::PageDown:
        return {descending ? K::End : K::Home};
    case K::Up:
        return {K::Home};
    case K::Down:
        return {K::End};
    case K::A:
        return {std::nullopt, true};
    default:
        return {};
    }
}

TSortAction TitleClickSort(const QString& primaryOrder, const QString& fieldName, bool calculated) {
    if (calculated)
        return TSortAction::None;
    // A click flips the direction only when the primary order is exactly this field with no
    // direction or further keys. For example " ORDER BY [Date]" with field "date" flips, while "
    // ORDER BY [Date] DESC" orders ascending.
    const QString exact = QStringLiteral(" ORDER BY [") + fieldName + QLatin1Char(']');
    return primaryOrder.compare(exact, Qt::CaseInsensitive) == 0 ? TSortAction::FlipDirection
                                                                 : TSortAction::OrderAscendingBy;
}

std::vector<TRowSpan> MergeRowSpans(std::vector<TRowSpan> spans) {
    // Spans ending before they start are dropped. Merging is done in qint64 so that Last + 1
    // cannot overflow at the int maximum. Example: {5,7},{1,3},{4,4},{9,8} becomes {1,7}.
    std::erase_if(spans, [](const TRowSpan& s) { return s.Last < s.First; });
    std::sort(spans.begin(), spans.end(),
              [](const TRowSpan& a, const TRowSpan& b) { return a.First < b.First; });
    std::vector<TRowSpan> merged;
    for (const TRowSpan& s : spans)
        if (!merged.empty() && qint64(s.First) <= qint64(merged.back().Last) + 1)
            merged.back().Last = std::max(merged.back().Last, s.Last);
        else
            merged.push_back(s);
    return merged;
}

// Expects merged spans, since overlapping spans would be counted twice. Example: {1,7},{10,10}
// gives 8; the sum is capped at the int maximum.
int RowsIn(const std::vector<TRowSpan>& merged) {
    qint64 rows = 0;
    for (const TRowSpan& s : merged)
        rows += qint64(s.Last) - s.First + 1;
    return int(std::min<qint64>(rows, std::numeric_limits<int>::max()));
}

QString SelectionCountText(int selected) {
    // A count of zero or below gives empty text, which clears the label.
    if (selected <= 0)
        return {};
    return QStringLiteral("  %1 dive(s) selected").arg(selected);
}

std::optional<QString> TSelectionCountLabel::Update(int selected) {
    // Returns nullopt when the count is unchanged, so the caller only redraws on a change,
    // including the change to zero.
    if (selected == m_shown)
        return std::nullopt;
    m_shown = selected;
    return SelectionCountText(selected);
}
