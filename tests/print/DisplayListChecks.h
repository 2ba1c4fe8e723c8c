#pragma once
// Checks a laid-out report as a reader sees the sheet: every item inside a frame, no two texts
// printed over each other and no value (a date, number, depth or time) cut by an ellipsis. Each
// finding reads as one line naming the items and their rectangles.

#include "platform/report/DisplayList.h"
#include "print/DiveWindowSnapshot.h"
#include "support/CutValues.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace print_test {

inline constexpr double kToleranceMm = 0.01;

inline QString Describe(const platform::report::PlacedItem& item) {
    const platform::report::RectMm& r = item.rect;
    return QStringLiteral("%1 \"%2\" p%3 [%4, %5, %6, %7]")
        .arg(item.item, item.text)
        .arg(item.page)
        .arg(r.left, 0, 'f', 2)
        .arg(r.top, 0, 'f', 2)
        .arg(r.right, 0, 'f', 2)
        .arg(r.bottom, 0, 'f', 2);
}

inline bool IsText(const platform::report::PlacedItem& item) {
    using platform::report::ItemKind;
    return (item.kind == ItemKind::Label || item.kind == ItemKind::FieldText ||
            item.kind == ItemKind::Memo) &&
           !item.text.trimmed().isEmpty();
}

// The items (or only the texts) that reach outside the frame, given on the sheet in millimetres.
inline QStringList ItemsOutside(const platform::report::DisplayList& list,
                                const platform::report::RectMm& frame, bool textsOnly = false) {
    QStringList found;
    for (const platform::report::PlacedItem& item : list.items) {
        if (textsOnly && !IsText(item))
            continue;
        const platform::report::RectMm& r = item.rect;
        if (r.left < frame.left - kToleranceMm || r.top < frame.top - kToleranceMm ||
            r.right > frame.right + kToleranceMm || r.bottom > frame.bottom + kToleranceMm)
            found << Describe(item);
    }
    return found;
}

// The sheet of paper.
inline platform::report::RectMm Paper(const platform::report::DisplayList& list) {
    return {0, 0, list.page.width, list.page.length};
}

// The pairs of texts on one page whose rectangles share more than a hair.
inline QStringList OverlappingTexts(const platform::report::DisplayList& list) {
    QStringList found;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const platform::report::PlacedItem& a = list.items[i];
        if (!IsText(a))
            continue;
        for (std::size_t j = i + 1; j < list.items.size(); ++j) {
            const platform::report::PlacedItem& b = list.items[j];
            if (!IsText(b) || a.page != b.page)
                continue;
            const double across =
                std::min(a.rect.right, b.rect.right) - std::max(a.rect.left, b.rect.left);
            const double down =
                std::min(a.rect.bottom, b.rect.bottom) - std::max(a.rect.top, b.rect.top);
            if (across > kToleranceMm && down > kToleranceMm)
                found << Describe(a) + QStringLiteral(" over ") + Describe(b);
        }
    }
    return found;
}

// The values printed cut (a memo is free text, wrapped and cut as it must).
inline QStringList CutValues(const platform::report::DisplayList& list) {
    QStringList found;
    for (const platform::report::PlacedItem& item : list.items)
        if (IsText(item) && item.kind != platform::report::ItemKind::Memo &&
            test_support::IsCutValue(item.text))
            found << Describe(item);
    return found;
}

// The three checks, each finding on its own line of the failure message.
inline void ExpectInsideAndApart(const platform::report::DisplayList& list,
                                 const platform::report::RectMm& frame, bool textsOnly = false) {
    const QStringList outside = ItemsOutside(list, frame, textsOnly);
    EXPECT_TRUE(outside.isEmpty()) << "outside the frame:\n"
                                   << outside.join(QLatin1Char('\n')).toStdString();
    const QStringList over = OverlappingTexts(list);
    EXPECT_TRUE(over.isEmpty()) << "texts over each other:\n"
                                << over.join(QLatin1Char('\n')).toStdString();
    const QStringList cut = CutValues(list);
    EXPECT_TRUE(cut.isEmpty()) << "values cut:\n" << cut.join(QLatin1Char('\n')).toStdString();
}

// A name as long as its column allows (50), of the widest letters, numbered at its end.
inline QString LongestName(int number = 1) {
    const QString tag = QString::number(number);
    return QString(50 - tag.size(), QLatin1Char('W')) + tag;
}

// Remarks of forty lines with one word longer than any line.
inline QString LongestRemarks() {
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1 of the remarks: a long drift along the wall").arg(i);
    lines.insert(20, QString(300, QLatin1Char('M')));
    return lines.join(QLatin1Char('\n'));
}

// The dive window of a dive whose every text holds its longest value.
// Each line is one entry whole, or its start cut with "…": a memo that never wraps inside one.
inline void ExpectOneEntryALine(const QStringList& lines, const QStringList& entries,
                                const QString& item) {
    for (const QString& line : lines) {
        const bool cut = line.endsWith(QChar(0x2026));
        const QString start = cut ? line.chopped(1) : line;
        EXPECT_TRUE(
            std::any_of(entries.begin(), entries.end(),
                        [&](const QString& s) { return cut ? s.startsWith(start) : s == start; }))
            << item.toStdString() << ": " << line.toStdString();
    }
    EXPECT_LE(lines.size(), entries.size()) << item.toStdString();
}

inline void MakeLongest(print::DiveWindowSnapshot& w) {
    for (const char* field : {"Location.Text", "Site.Text", "Suit.Text"})
        w.fields[QString::fromLatin1(field)] = LongestName();
    w.fields[QStringLiteral("Remarks")] = LongestRemarks();
    w.buddies = w.gear = w.types = {LongestName(1), LongestName(2), LongestName(3), LongestName(4)};
    w.conditions = {LongestName(1), LongestName(2), LongestName(3)};
    w.fileLabel = LongestName() + QStringLiteral(".flb - ") + LongestName(2);
}

} // namespace print_test
