// Rules of the logbook file commands and the time-zone adjustment.

#include "core/data/LogbookFileRules.h"
#include "core/store/TimeZoneRules.h"

#include <gtest/gtest.h>

// Each case shows that every dot-suffix between the base name and the last extension is dropped,
// so "log.2007.old.flb" becomes "log.flb". A dot inside a folder name ("my.docs") survives, a name
// with no extension comes back unchanged, and the last extension keeps its case (FL_).
TEST(LogbookFileRules, DropInnerExtensions) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"log.2007.flb", "log.flb"},
        {"/home/d/log.2007.old.flb", "/home/d/log.flb"},
        {"/home/d/log.flb", "/home/d/log.flb"},
        {"/home/d/log", "/home/d/log"},
        {"/home/my.docs/log", "/home/my.docs/log"},
        {"/home/my.docs/a.b.FL_", "/home/my.docs/a.FL_"},
    };
    // The input path is streamed on failure, so a failing case can be told apart from the others.
    for (const auto& c : cases)
        EXPECT_EQ(DropInnerExtensions(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

namespace {
// Entries are numbered from 1 in the order given, so list({"a", "b"}) puts "a" at 1 and "b" at 2,
// the same numbering the reopen functions are compared against.
TReopenFiles list(std::initializer_list<const char*> entries) {
    TReopenFiles files;
    int n = 1;
    for (const char* e : entries)
        files[n++] = QString::fromLatin1(e);
    return files;
}
} // namespace

// The opened logbook is taken out of the list, matched without regard to case ("C" for "c"). The
// previous logbook goes in at 1, even when it is empty or already listed, and the list never grows
// past nine: a ninth entry falls off when a tenth would arrive.
TEST(LogbookFileRules, ReopenListFollowsTheOpenedLogbooks) {
    const struct {
        const char* name;
        TReopenFiles before;
        const char* previous;
        const char* opened;
        TReopenFiles after;
    } cases[] = {
        {"opening entry 3", list({"a", "b", "c", "d"}), "cur", "c", list({"cur", "a", "b", "d"})},
        {"opening entry 3 spelled otherwise", list({"a", "b", "C", "d"}), "cur", "c",
         list({"cur", "a", "b", "d"})},
        {"a tenth logbook", list({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), "cur", "new",
         list({"cur", "1", "2", "3", "4", "5", "6", "7", "8"})},
        {"the previous one already listed", list({"a", "cur", "b"}), "cur", "x",
         list({"cur", "a", "b"})},
        {"nothing open before", list({"a"}), "", "x", list({"", "a"})},
    };
    // Each case works on a copy of `before`, because AddToReopenList changes the list it is given.
    for (const auto& c : cases) {
        TReopenFiles files = c.before;
        AddToReopenList(files, QString::fromLatin1(c.previous), QString::fromLatin1(c.opened));
        EXPECT_EQ(files, c.after) << c.name;
    }
}

TEST(LogbookFileRules, RemovingAndShowingEntries) {
    // Removal matches without case, so "gone" and "GONE" both go, and the survivors close up to
    // 1..3. A second call finds nothing and reports false.
    TReopenFiles files = list({"a", "gone", "b", "GONE", "c"});
    EXPECT_TRUE(RemoveFromReopenList(files, QStringLiteral("gone")));
    EXPECT_EQ(files, list({"a", "b", "c"}));
    EXPECT_FALSE(RemoveFromReopenList(files, QStringLiteral("gone")));

    // The path is cut to its file name only when it lies under the documents folder, compared here
    // without case ("Docs" against "docs"). Any other path is shown whole after the entry number.
    EXPECT_EQ(ReopenCaption(2, "/home/d/Docs/log.flb", "/home/d/docs/"), "2. log.flb");
    EXPECT_EQ(ReopenCaption(3, "/mnt/log.flb", "/home/d/docs/"), "3. /mnt/log.flb");
    // The caption is the file name, then the program name, then the suffix as passed; with an
    // empty path only the program name remains.
    EXPECT_EQ(LogbookCaption("/x/Log.flb", "  [Ann]"), "Log.flb - Fathomlog  [Ann]");
    EXPECT_EQ(LogbookCaption("", "  [Ann]"), "Fathomlog"); // no logbook open
    // Only the file name counts, without case: a folder called NoName.flb does not make its
    // contents the default logbook.
    EXPECT_TRUE(IsDefaultLogbook("/x/noname.FLB"));
    EXPECT_FALSE(IsDefaultLogbook("/NoName.flb/log.flb"));
    EXPECT_TRUE(IsCompressedLogbookName("/x/a.FL_"));
    EXPECT_FALSE(IsCompressedLogbookName("/x/a.flb"));
}

// TimeZoneOffset gives a fraction of a day, hence the product with 1440 to get minutes. A blank
// day field counts as 0, and `minus` negates the whole sum. An hour of 24 or more, or a minute of
// 60 or more, drops the time part and keeps the days. Unreadable fields give 0.
TEST(TimeZoneRules, OffsetFromTheDialogFields) {
    const struct {
        const char* days;
        const char* hours;
        bool minus;
        double minutes;
    } cases[] = {
        {" ", "01:30", false, 90},       {"0", "01:30", true, -90},
        {"2", "  :  ", false, 2 * 1440}, {"1", " 1: 5", false, 1440 + 65},
        {"1", "24:00", false, 1440}, // hours of 24 or more: days only
        {"1", "10:60", true, -1440}, // minutes of 60 or more: days only
        {"x", "ab:cd", false, 0},
    };
    // The tolerance allows for the offset being a floating fraction of a day.
    for (const auto& c : cases)
        EXPECT_NEAR(TimeZoneOffset(c.days, c.hours, c.minus) * 1440, c.minutes, 1e-6)
            << c.days << "|" << c.hours;
}

// 23:00 plus 90 minutes is 24:30, so Date moves on by one and Immersion becomes 00:30, that is 30
// minutes. Minus 90 minutes gives 21:30 on the same date.
TEST(TimeZoneRules, ShiftAcrossMidnight) {
    // Any whole day number serves here; only the step to the next day is checked.
    const double day4 = 45000; // a 4th of a month
    const TDiveStart eleven{day4, 23.0 / 24};
    const double ninety = TimeZoneOffset(" ", "01:30", false);
    const TDiveStart later = ShiftDiveStart(eleven, ninety);
    EXPECT_EQ(later.Date, day4 + 1);
    EXPECT_NEAR(later.Immersion * 1440, 30, 1e-6);
    const TDiveStart earlier = ShiftDiveStart(eleven, -ninety);
    EXPECT_EQ(earlier.Date, day4);
    EXPECT_NEAR(earlier.Immersion * 1440, 21 * 60 + 30, 1e-6);
}
