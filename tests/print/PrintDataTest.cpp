// The dive reports' and the logbook list's values read from an open logbook: a time of day that
// is not set prints "---", as every other value not set does; the list prints the columns the
// dive list window shows, in its order.

#include "core/base/AppContext.h"
#include "logbook/divelist/DiveTableRules.h"
#include "platform/dialogs/Prompts.h"
#include "print/data/DiveReportInputs.h"
#include "print/data/LogbookReportInputs.h"
#include "support/LogbookFixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PrintDataTest, TimeOfDayNotSetPrintsAsNotSet) {
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs files;
    TAppContext context{prompts, files};
    TDiveData* data = OpenNewContextLogbook(
        context, dir.filePath("times.flb"),
        {"DELETE FROM Dives",
         "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, OutTime, DiveTime) VALUES "
         "(1, 1, 45001, NULL, NULL, 0.03)",
         "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, OutTime, DiveTime) VALUES "
         "(2, 2, 45002, 0.5, 0.53, 0.03)"});
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    const QStringList fields{"DiveNumber", "Immersion", "OutTime"};
    const platform::report::ReportRows rows = print::ListRows(data->tblDive, fields);
    ASSERT_EQ(rows.rows.size(), 2u);
    for (const QStringList& row : rows.rows) {
        SCOPED_TRACE(row.join(' ').toStdString());
        const bool set = row.value(0) == "2";
        for (const int column : {1, 2}) {
            if (set) {
                EXPECT_NE(row.value(column), "---");
                EXPECT_FALSE(row.value(column).isEmpty());
            } else {
                EXPECT_EQ(row.value(column), "---");
            }
        }
    }
    for (const int idx : {1, 2}) {
        SCOPED_TRACE(idx);
        ASSERT_TRUE(data->tblDive.locate("Idx", idx));
        print::DiveWindowSnapshot w;
        print::ReadDiveReportValues(*data, w);
        for (const char* field : {"Immersion", "OutTime"})
            if (idx == 1)
                EXPECT_EQ(w.Field(QLatin1String(field)), "---");
            else
                EXPECT_NE(w.Field(QLatin1String(field)), "---");
    }
}

// On a first start the list prints the design's columns in the design's order, each one the
// dive list window shows: a field the window keeps hidden (no-stop time) is no column of it, so
// it prints nowhere, not at the end.
TEST(PrintDataTest, FirstStartColumnsAreTheWindowsInItsOrder) {
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs files;
    TAppContext context{prompts, files};
    TDiveData* data = OpenNewContextLogbook(context, dir.filePath("columns.flb"));
    ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
    const std::vector<TDiveColumn> design = DesignDiveColumns();
    const std::vector<print::ListColumn> columns =
        print::ListColumnsOf(design, data->tblDive, QFontMetrics(QGuiApplication::font()));
    QStringList printed, shown;
    for (const print::ListColumn& c : columns)
        printed << c.field;
    for (const TDiveColumn& c : design)
        if (const platform::db::Field* f = data->tblDive.findField(c.FieldName);
            f && f->isVisible())
            shown << c.FieldName;
    EXPECT_EQ(printed.join(' ').toStdString(), shown.join(' ').toStdString());
    EXPECT_FALSE(printed.contains("NostopDeco"));
    EXPECT_LT(printed.indexOf("NoFly"), printed.indexOf("DesatAfter"));
}

} // namespace
