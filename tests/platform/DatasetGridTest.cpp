// A grid over a dataset keeps the dive it shows as current, its selection and its scroll
// position when the list is read again with a dive added before it or another one deleted.

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Statement.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Dives 10 to 109 are stored in order, so row r shows dive r + 10, which puts dive 70 at row 60.
TEST(DatasetGridTest, KeepsCurrentDiveSelectionAndScrollAcrossInsertAndDelete) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Connection db;
    db.open(dir.filePath("g.flb"), "secret12", Connection::OpenMode::Create);
    db.executeScript("CREATE TABLE Dive (Number INTEGER);");
    for (int n = 10; n < 110; ++n)
        Statement(db, QStringLiteral("INSERT INTO Dive (Number) VALUES (%1)").arg(n)).execute();

    Dataset ds(db);
    ds.setTable("Dive", {"Number"});
    ds.open();
    DatasetModel model(ds);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    // The view is shown and its events run before the scroll position is set, so its scroll bar
    // has a range that 55 falls in.
    QApplication::processEvents();

    view.setCurrentIndex(model.index(60, 0)); // dive 70
    QScrollBar& scroll = *view.verticalScrollBar();
    scroll.setValue(55);
    QApplication::processEvents();
    const auto currentDive = [&] { return view.currentIndex().data().toString().toStdString(); };
    const auto selectedDives = [&] {
        QStringList out;
        for (const QModelIndex& i : view.selectionModel()->selectedIndexes())
            out << i.data().toString();
        return out.join(",").toStdString();
    };
    ASSERT_EQ(currentDive(), "70");
    ASSERT_EQ(selectedDives(), "70");
    ASSERT_EQ(scroll.value(), 55);

    // Dive 5 comes before dive 70, so the current dive moves down a row to 61. The test expects
    // the scroll value to stay at 55 and not to follow that row.
    Statement(db, "INSERT INTO Dive (Number) VALUES (5)").execute();
    ds.refresh();
    QApplication::processEvents();
    EXPECT_EQ(currentDive(), "70");
    EXPECT_EQ(view.currentIndex().row(), 61);
    EXPECT_EQ(selectedDives(), "70");
    EXPECT_EQ(scroll.value(), 55);

    // Dive 100 lies after the current row, so dive 70 keeps row 61. The view must still show it as
    // current and selected.
    Statement(db, "DELETE FROM Dive WHERE Number = 100").execute();
    ds.refresh();
    QApplication::processEvents();
    EXPECT_EQ(currentDive(), "70");
    EXPECT_EQ(selectedDives(), "70");
    EXPECT_EQ(scroll.value(), 55);
}

} // namespace
