/*
 * Drives the logbook's data-bound grids and the check list box through real Qt key, mouse and
 * wheel events, then checks the dataset's record number and state or pixels grabbed from the
 * widget. PictureRows, from the fixture, supplies a picture table with its dataset and data
 * source; most tests bind a grid to that source before sending events. Paint checks use
 * CountPixels with colour predicates over a panel or item rectangle.
 */
#include "ControlsFixture.h"
#include "logbook/ui/DBGrid.h"
#include "logbook/ui/DBViewGrid.h"
#include "logbook/ui/ListBox.h"
#include "support/ui/FormsTestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using GridsTest = FormsTest;

// Names run from zero, so Rows(3) is p0, p1, p2; later tests compare against these names by row
// index.
QStringList Rows(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QString("p%1").arg(i);
    return list;
}

// Seven 30 by 10 panels over three records: panels 0 to 2 come from records, and panels 3 to 6
// must show only the grid colour.
TEST_F(GridsTest, ViewGridPaintsRecordPanelsAndBackgroundForTheRest) {
    PictureRows rows(Rows(3));
    TDBViewGrid grid;
    grid.SetRowCount(7);
    grid.SetPanelWidth(30);
    grid.SetPanelHeight(10);
    grid.PanelBorder = TDBViewGridBorder::gbNone;
    grid.SetColor(QColor(0, 0, 200));
    grid.SelectedColor = QColor(0, 200, 0);
    QList<int> painted;
    QObject::connect(&grid, &TDBViewGrid::paintPanel, [&](TDBViewGrid* g, int index) {
        painted << index;
        // Paints a 5 by 5 red square at the top left of every panel canvas, so pixel (2,2) shows
        // that the handler's drawing reached the first panel.
        g->Canvas()->fillRect(QRect(0, 0, 5, 5), QColor(200, 0, 0));
    });
    grid.SetDataSource(&rows.source);
    // Record numbers are 1-based, so record 2 is the second panel (y 10 to 19), which pixel
    // (20,15) samples in the selected colour.
    rows.dataset.setRecNo(2);
    const QImage shot = grid.grab().toImage();
    // A grab may paint a panel more than once, so the indices are sorted and deduplicated before
    // comparing.
    std::sort(painted.begin(), painted.end());
    painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
    EXPECT_EQ(painted, (QList<int>{0, 1, 2}));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(200, 0, 0));
    EXPECT_EQ(shot.pixelColor(20, 5), QColor(0, 0, 200));  // another record
    EXPECT_EQ(shot.pixelColor(20, 15), QColor(0, 200, 0)); // the current record
    for (int i = 3; i < 7; ++i)                            // no record: background only
        EXPECT_EQ(CountPixels(shot, QRect(0, 10 * i, 30, 10), IsNot(QColor(0, 0, 200))), 0) << i;
}

// An open empty dataset still paints panel 0, a closed one paints nothing, and a dataset reopened
// while its controls are disabled paints nothing until the controls are enabled again.
TEST_F(GridsTest, ViewGridShowsTheFirstPanelOfAnEmptyDatasetAndNoneOfAClosedOrBlankedOne) {
    struct Case {
        bool Open;
        bool Blanked; // reopened with its controls disabled
        QList<int> Painted;
    };
    const Case cases[] = {{true, false, {0}}, {false, false, {}}, {true, true, {}}};
    for (const auto& c : cases) {
        // Only the blanked case needs records; the other two start from an empty table.
        PictureRows rows(c.Blanked ? Rows(2) : QStringList{});
        if (!c.Open)
            rows.dataset.close();
        TDBViewGrid grid;
        grid.PanelBorder = TDBViewGridBorder::gbNone;
        grid.SetColor(QColor(0, 0, 200));
        grid.SelectedColor = QColor(0, 200, 0);
        QList<int> painted;
        QObject::connect(&grid, &TDBViewGrid::paintPanel,
                         [&](TDBViewGrid*, int index) { painted << index; });
        grid.SetDataSource(&rows.source);
        if (c.Blanked) {
            rows.dataset.close();
            rows.dataset.disableControls();
            rows.dataset.open();
        }
        const QImage shot = grid.grab().toImage();
        EXPECT_EQ(QSet<int>(painted.begin(), painted.end()),
                  QSet<int>(c.Painted.begin(), c.Painted.end()))
            << c.Open << c.Blanked;
        const bool panel = !c.Painted.isEmpty();
        // Pixel (100,36) lies inside the first panel at the default panel size, so it shows the
        // selected colour only when that panel is drawn.
        EXPECT_EQ(shot.pixelColor(100, 36), panel ? QColor(0, 200, 0) : QColor(0, 0, 200))
            << c.Open << c.Blanked;
        if (c.Blanked) {
            rows.dataset.enableControls();
            EXPECT_EQ(grid.grab().toImage().pixelColor(100, 36), QColor(0, 200, 0));
        }
    }
}

// The grid's size follows its panels: one column of 73 by three rows of 14 gives 73 by 42, and two
// columns gives 146 by 42.
TEST_F(GridsTest, ViewGridSizesToItsPanelsWithoutScrollBar) {
    TDBViewGrid grid;
    grid.SetColCount(1);
    grid.SetPanelWidth(73);
    grid.SetRowCount(3);
    grid.SetPanelHeight(14);
    EXPECT_EQ(grid.size(), QSize(73, 42));
    grid.SetOrientation(TDBViewGridOrientation::goHorizontal);
    grid.SetColCount(2);
    EXPECT_EQ(grid.size(), QSize(146, 42));
    grid.show();
    // Going the other way, 300 by 90 over two columns and three rows gives panels of 150 by 30.
    grid.resize(300, 90); // from outside: the panels follow
    EXPECT_EQ(grid.PanelWidth(), 150);
    EXPECT_EQ(grid.PanelHeight(), 30);
    grid.SetRowCount(0);
    // A row count of zero is raised to one.
    EXPECT_EQ(grid.RowCount(), 1);
}

// The wheel neither moves the record nor scrolls; only clicks and keys change the record, and the
// panels scroll just enough to keep it visible.
TEST_F(GridsTest, ViewGridMovesOnlyWithTheCurrentRecord) {
    PictureRows rows(Rows(10));
    TDBViewGrid grid;
    grid.SetDataSource(&rows.source);
    grid.show();
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &wheel);
    EXPECT_EQ(rows.dataset.recNo(), 1);
    EXPECT_EQ(grid.FirstRow(), 0);
    // At the default panel height of 72, y = 72 * 2 + 5 falls in the third panel, so record 3
    // becomes current.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 72 * 2 + 5), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &click);
    EXPECT_EQ(rows.dataset.recNo(), 3);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(rows.dataset.recNo(), 4);
    // Three panels are visible, so record 4 puts row 1 at the top, and the last of ten records
    // puts row 7 there.
    EXPECT_EQ(grid.FirstRow(), 1); // the panels follow the current record
    rows.dataset.last();
    EXPECT_EQ(grid.FirstRow(), 7);
}

// A SELECT query is read-only, so no edit key may throw, leave Browse state, add or delete a
// record, or move off record 2.
TEST_F(GridsTest, ViewGridEditKeysLeaveAReadOnlyDatasetAlone) {
    PictureRows rows(Rows(3));
    platform::db::Dataset query(rows.db);
    query.setQuery("SELECT Idx, Picture FROM Pictures ORDER BY Idx");
    platform::db::DataSource source(&query);
    query.open();
    query.setRecNo(2);
    TDBViewGrid grid;
    grid.SetDataSource(&source);
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier},
                          {Qt::Key_F2, Qt::NoModifier},
                          {Qt::Key_Insert, Qt::NoModifier},
                          {Qt::Key_Insert, Qt::ControlModifier},
                          {Qt::Key_Delete, Qt::ControlModifier}};
    for (const auto& c : cases) {
        QKeyEvent key(QEvent::KeyPress, c.Key, c.Modifiers);
        EXPECT_NO_THROW(QApplication::sendEvent(&grid, &key)) << c.Key;
        EXPECT_EQ(query.state(), platform::db::DatasetState::Browse) << c.Key;
        EXPECT_EQ(query.recordCount(), 3) << c.Key;
    }
    EXPECT_EQ(query.recNo(), 2);
    // The same key over a table edits it.
    grid.SetDataSource(&rows.source);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&grid, &f2);
    EXPECT_EQ(rows.dataset.state(), platform::db::DatasetState::Edit);
}

// A plain Insert puts the new record before the current one (0-based row 1 when record 2 is
// current); Ctrl+Insert appends it after the last of three (row 3).
TEST_F(GridsTest, ViewGridInsertAddsAtTheCurrentRowAndCtrlInsertAtTheEnd) {
    struct Case {
        Qt::KeyboardModifiers Modifiers;
        int NewRow; // 0-based, where the new record is shown and stays
    };
    for (const Case& c : {Case{Qt::NoModifier, 1}, Case{Qt::ControlModifier, 3}}) {
        SCOPED_TRACE(int(c.Modifiers));
        PictureRows rows(Rows(3));
        TDBViewGrid grid;
        grid.SetDataSource(&rows.source);
        rows.dataset.setRecNo(2);
        QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, c.Modifiers);
        QApplication::sendEvent(&grid, &insert);
        ASSERT_EQ(rows.dataset.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(rows.dataset.recNo(), c.NewRow + 1);
        const int picture = rows.dataset.field("Picture").index();
        rows.dataset.field("Picture").setValue("new.jpg");
        EXPECT_EQ(rows.dataset.valueAt(c.NewRow, picture).toString(), "new.jpg");
        // The record that was current, p1, moves down to row 2 after a plain insert and stays at
        // row 1 after an append.
        EXPECT_EQ(rows.dataset.valueAt(c.NewRow == 1 ? 2 : 1, picture).toString(),
                  Rows(3)[1]); // the row that was current
        rows.dataset.post();
        EXPECT_EQ(rows.dataset.recNo(), c.NewRow + 1);
        EXPECT_EQ(rows.dataset.valueAt(c.NewRow, picture).toString(), "new.jpg");
        EXPECT_EQ(rows.dataset.recordCount(), 4);
    }
}

// The KeyDown handler may rewrite the key through its pointer; shift.Double marks the PageDown
// produced by the wheel, so the handler remaps only the real key.
TEST_F(GridsTest, WheelPagesTheGridPastARemappedPageKey) {
    PictureRows rows(Rows(60));
    TDBGridU grid;
    grid.resize(300, 200);
    grid.SetDataSource(&rows.source);
    grid.show();
    QApplication::processEvents();
    QList<bool> wheelFlags;
    // As the dive list does: the plain Page keys move one row.
    QObject::connect(&grid, &TDBGridU::KeyDown, [&](int* key, TShiftState shift) {
        wheelFlags << shift.Double;
        if (*key == Qt::Key_PageDown && shift.Modifiers == Qt::NoModifier && !shift.Double)
            *key = Qt::Key_Down;
    });
    QKeyEvent page(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&grid, &page);
    // The remapped PageDown moves one row, from record 1 to 2, and the first recorded flag is
    // false.
    EXPECT_EQ(rows.dataset.recNo(), 2);
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    // The wheel's PageDown is not remapped, so it moves more than a row, and its flag is the
    // second, true.
    EXPECT_GT(rows.dataset.recNo(), 4); // a whole page
    EXPECT_EQ(wheelFlags, (QList<bool>{false, true}));
    const int afterPage = rows.dataset.recNo();
    QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &up);
    EXPECT_LT(rows.dataset.recNo(), afterPage - 1);
}

// With rows fetched on demand, a paint reads only the visible rows; read-ahead afterwards fetches
// two pages below and one above in steps.
TEST_F(GridsTest, PaintReadsTheShownRowsOnlyAndTheNeighbourPagesAfterIt) {
    PictureRows rows({});
    // The recursive query inserts 2000 rows named p0 to p1999, so row index 1000 holds p1000.
    rows.db.executeScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                          " WHERE i < 2000) INSERT INTO Pictures (Idx, Picture)"
                          " SELECT i, 'p' || (i - 1) FROM n;");
    // Fetch on demand is switched on while the dataset is closed, and only then reopened.
    rows.dataset.close();
    rows.dataset.setFetchOnDemand(true);
    rows.dataset.open();
    TDBGridU grid;
    grid.resize(300, 200);
    grid.SetDataSource(&rows.source);
    grid.show();
    // Pumps events until read-ahead stops, up to 1000 rounds, and reports whether it finished.
    auto settle = [&grid] {
        for (int i = 0; i < 1000 && grid.ReadingAhead(); ++i)
            QApplication::processEvents();
        return !grid.ReadingAhead();
    };
    QApplication::processEvents();
    ASSERT_TRUE(settle());
    QImage canvas(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    auto shownRows = [&grid] {
        // Counts the rows from the top pixel row to the bottom pixel row, including a partly
        // visible last row.
        return grid.rowAt(grid.viewport()->height() - 1) - grid.rowAt(0) + 1;
    };

    // Far from every row read so far: the paint reads what it shows, nothing more.
    grid.scrollTo(grid.Model()->index(1000, 0), QAbstractItemView::PositionAtTop);
    const int held = rows.dataset.rowsHeld();
    grid.viewport()->render(&canvas);
    const int page = shownRows();
    ASSERT_GT(page, 3);
    EXPECT_EQ(rows.dataset.rowsHeld(), held + page);
    EXPECT_EQ(grid.Model()->index(1000, 1).data().toString(), "p1000");

    // After it, two pages below and one above, in steps.
    EXPECT_TRUE(grid.ReadingAhead());
    ASSERT_TRUE(settle());
    // Shown page plus two below plus one above gives four pages read in all.
    EXPECT_EQ(rows.dataset.rowsHeld(), held + 4 * page);

    // So the next page and the one before paint without reading.
    for (const auto step : {QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
                            QAbstractSlider::SliderPageStepSub}) {
        const int before = rows.dataset.rowsHeld();
        grid.verticalScrollBar()->triggerAction(step);
        grid.viewport()->render(&canvas);
        EXPECT_EQ(rows.dataset.rowsHeld(), before) << grid.rowAt(0);
        ASSERT_TRUE(settle());
    }
}

// Marks are kept apart from the item check state and indexed by position, not by item.
TEST_F(GridsTest, CheckListMarks) {
    TCheckListBoxU list;
    list.addItems({"a", "b", "c"});
    EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked); // a check box, apart from the mark
    EXPECT_TRUE(list.item(2)->flags() & Qt::ItemIsUserCheckable);
    // An index past the three items still lengthens the marks to the item count, 3, but marks
    // nothing.
    list.SetMarked(5, true);
    EXPECT_EQ(list.MarkCount(), 3); // lengthened although the index is outside
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list.Marked(i));
    list.addItem("d");
    list.SetMarked(3, true);
    EXPECT_EQ(list.MarkCount(), 4);
    EXPECT_TRUE(list.Marked(3));
    list.clear();
    list.addItems({"x", "y", "z", "w"});
    EXPECT_TRUE(list.Marked(3)); // kept by index across a refill
}

// A marked item draws in TextSelected while it is current and in TextNormal after the current row
// moves away; unmarked items use neither colour.
TEST_F(GridsTest, MarkedItemDrawsSelectedThenNormalAfterAKey) {
    TCheckListBoxU list;
    list.TextNormal = QColor(255, 0, 0);
    list.TextSelected = QColor(0, 255, 0);
    // A large black-weight font gives the glyphs enough pixels for the colour counts.
    list.setFont(QFont(list.font().family(), 20, QFont::Black));
    list.addItems({"MMMM", "MMMM", "MMMM"});
    list.resize(200, 150);
    list.SetMarked(1, true);
    list.setCurrentRow(1);
    list.show();
    const QRect item = list.visualItemRect(list.item(1));
    // A pixel matches only when the chosen channel is above 200 and the other two are below 80, so
    // antialiased edges and mixed colours do not count.
    auto strongly = [](int channel) {
        return [channel](QColor c) {
            const int v[] = {c.red(), c.green(), c.blue()};
            return v[channel] > 200 && v[(channel + 1) % 3] < 80 && v[(channel + 2) % 3] < 80;
        };
    };
    QImage shot = list.viewport()->grab().toImage();
    EXPECT_GT(CountPixels(shot, item, strongly(1)), 0);
    EXPECT_EQ(CountPixels(shot, item, strongly(0)), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&list, &down);
    EXPECT_EQ(list.currentRow(), 2);
    shot = list.viewport()->grab().toImage();
    EXPECT_GT(CountPixels(shot, item, strongly(0)), 0);
    EXPECT_EQ(CountPixels(shot, item, strongly(1)), 0);
    // Unmarked items keep the ordinary colours.
    const QRect other = list.visualItemRect(list.item(0));
    EXPECT_EQ(CountPixels(shot, other, strongly(0)) + CountPixels(shot, other, strongly(1)), 0);
}

} // namespace
