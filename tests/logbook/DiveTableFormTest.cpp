// The dive list window offscreen: first-start columns, the stored layout, title-click ordering, the
// remapped keys and the marked-dives label, on a logbook of twelve dives.

#include "core/data/DataModul.h"
#include "core/shell/MainRules.h"
#include "core/store/DiveCommands.h"
#include "logbook/ui/DiveListForms.h"
#include "platform/dialogs/Prompts.h"
#include "platform/settings/FormStorage.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"
#include "support/ui/LayoutCheck.h"
#include "support/ui/WaysOut.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Fixture: twelve dives written into a fresh logbook, then opened through the app context. The
// layout store is an ini file in the per-test temporary directory, so each test starts with no
// stored layout.
class DiveTableFormTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QStringList setup;
        // Dive n gets date 45000 + n, a dive time of 5n minutes in days, depth 20 - n metres (19
        // down to 8), PStart 200 - n and PStart2 n. Depth and PStart fall while PStart2 rises with
        // the number. The time is written with 17 significant digits instead of arg's default six.
        for (int n = 1; n <= 12; ++n)
            setup << QStringLiteral("INSERT INTO Dives (DiveNumber, Date, DiveTime, MaxDepth, "
                                    "PStart, PStart2) VALUES (%1, %2, %3, %4, %5, %6)")
                         .arg(n)
                         .arg(45000 + n)
                         .arg(n * 5 / 1440.0, 0, 'g', 17)
                         .arg(20 - n)
                         .arg(200 - n)
                         .arg(n);
        // A separate connection writes the rows and is closed before OpenContextLogbook opens the
        // file for the data module, so its list starts with all twelve dives.
        platform::db::Connection db;
        MakeLogbook(dir.filePath("t.flb"), db);
        for (const QString& sql : setup)
            Exec(db, sql);
        db.close();
        data = OpenContextLogbook(context, dir.filePath("t.flb"));
        ASSERT_NE(data, nullptr);
    }
    // Routes the count label into labels and the marks into marked. It restores the stored layout
    // (or the first-start one), fits widths and builds the column menu, then shows the form at 800
    // by 400 for header clicks and pixel grabs.
    std::unique_ptr<TDiveTableForm> makeForm() {
        auto form = std::make_unique<TDiveTableForm>(*data, store);
        // Appends, so labels keeps every label shown and labels.last() is the newest.
        form->OnCountText = [this](const QString& text) { labels << text; };
        form->OnSelectionChanged = [this](const auto& rows) { marked = rows; };
        form->RestoreLayout();
        form->FitColumnWidths();
        form->BuildColumnMenu();
        form->resize(800, 400);
        form->show();
        return form;
    }
    // Logical model column of a field; negative when the field has no column, as NostopDeco shows.
    int logical(TDiveTableForm& form, const char* field) {
        return form.DBGridDive->Model()->columnOfField(field);
    }
    // Dive numbers in tblDive's current row order, so the tests check the data's order and
    // filtering, not the painted grid.
    QStringList numbers() {
        QStringList out;
        const int column = data->tblDive.field("DiveNumber").index();
        for (int row = 0; row < data->tblDive.recordCount(); ++row)
            out << data->tblDive.valueAt(row, column).toString();
        return out;
    }
    // Shows the column, moves it to the left edge and sizes it 60 pixels, then clicks the middle
    // of its title. The click thus hits that title whatever the stored layout did to it.
    void clickTitle(TDiveTableForm& form, const char* field) {
        QHeaderView* header = form.DBGridDive->horizontalHeader();
        const int l = logical(form, field);
        header->setSectionHidden(l, false);
        header->moveSection(header->visualIndex(l), 0);
        header->resizeSection(l, 60);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(l) + 30, header->height() / 2));
    }

    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("layout.ini")};
    TDiveData* data = nullptr;
    QStringList labels;
    // Bookmarks from the last OnSelectionChanged; empty means no marks.
    std::vector<platform::db::Dataset::Bookmark> marked;
};

// Design columns with HiddenMarker start hidden (42) and the rest show (16); NostopDeco has no
// model column and is skipped. Each shown column must fit its title in the header font and its
// first-row text plus 6 pixels in the grid font.
TEST_F(DiveTableFormTest, FirstStartHidesTheMarkedColumnsAndWidensNarrowOnes) {
    auto form = makeForm();
    EXPECT_TRUE(form->NoStoredLayout());
    QHeaderView* header = form->DBGridDive->horizontalHeader();
    int hidden = 0, shown = 0;
    for (const TDiveColumn& c : DesignDiveColumns()) {
        const int l = logical(*form, c.FieldName.toLatin1().constData());
        // The data module keeps NostopDeco out of the list: it has no column.
        EXPECT_EQ(l < 0, c.FieldName == "NostopDeco") << c.FieldName.toStdString();
        if (l < 0)
            continue;
        EXPECT_EQ(header->isSectionHidden(l), c.HiddenMarker) << c.FieldName.toStdString();
        (c.HiddenMarker ? hidden : shown)++;
        if (!c.HiddenMarker) {
            const QString title =
                form->DBGridDive->Model()->headerData(l, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(l), header->fontMetrics().horizontalAdvance(title))
                << c.FieldName.toStdString();
            // The texts of the first screen are not cut either (a date is wider than its title).
            const QString text =
                form->DBGridDive->Model()->index(0, l).data(Qt::DisplayRole).toString();
            EXPECT_GE(header->sectionSize(l),
                      form->DBGridDive->fontMetrics().horizontalAdvance(text) + 6)
                << c.FieldName.toStdString() << " " << text.toStdString();
        }
    }
    EXPECT_EQ(hidden, 42);
    EXPECT_EQ(shown, 16);
    EXPECT_EQ(header->visualIndex(logical(*form, "DiveNumber")), 0);
    EXPECT_EQ(header->visualIndex(logical(*form, "Date")), 2);
    // Idx is a model column outside the design, and first start hides it as well.
    EXPECT_TRUE(header->isSectionHidden(logical(*form, "Idx"))); // not a column of the design
}

// The form is built over an empty list (no dive has Idx -1), so no row is there when the
// first-start widths are set. Clearing the filter then refills twelve dives, and Date must fit the
// first row's date.
TEST_F(DiveTableFormTest, FirstStartWidensToTheTextsOfTheFirstRowsThatArrive) {
    data->List.SetDiveFilter("WHERE Dives.Idx = :none", {{":none", -1}});
    auto form = makeForm();
    QHeaderView* header = form->DBGridDive->horizontalHeader();
    const int date = logical(*form, "Date");
    data->List.SetDiveFilter("");
    const QString text = form->DBGridDive->Model()->index(0, date).data().toString();
    EXPECT_GE(header->sectionSize(date), form->DBGridDive->fontMetrics().horizontalAdvance(text));
}

// Each column keeps room for its title and for every text in view as the list changes.
TEST_F(DiveTableFormTest, ColumnsFitTheirTextsAsRowsArriveUnitsChangeAndRowsAreMarked) {
    // Runs pending events so resizes take effect, then keeps only the layout faults reported for
    // the dive grid.
    auto gridFaults = [](TDiveTableForm& form) {
        QCoreApplication::processEvents();
        QStringList out;
        for (const QString& f : layoutcheck::Faults(form))
            if (f.contains(QLatin1String("DBGridDive: ")))
                out << f;
        return out;
    };
    std::unique_ptr<TDiveTableForm> form;
    // Destroying the old form stores its layout, so the new one restores what the previous step
    // left. 2600 pixels keeps each shown column in view for the checker.
    auto fresh = [&] {
        form.reset(); // saved when the window goes
        form = makeForm();
        form->resize(2600, 400); // every shown column in view
    };
    // Steps run in order on one logbook and context. The wide dive and the psi unit stay in force
    // for later steps, so the marked and stored-layout steps face the widest texts.
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"first start", fresh},
        {"a download adds a dive with wider texts",
         [&] {
             // Number 1234567, 123.4 m and a 300 bar start are wider texts than any of the twelve
             // dives have.
             Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date, DiveTime, MaxDepth, "
                                    "PStart, PEnd) VALUES (1234567, 45100.5, 0.2, 123.4, 300, 20)");
             data->List.RefreshDiveList();
         }},
        {"pressures in psi",
         [&] {
             // Unit 1 is psi, as the pressure test shows 200 bar as 2901 psi.
             context.Units.PressureUnit = 1;
             data->List.RefreshDiveList();
         }},
        {"every row marked: the titles bold", [&] { form->SelectAll(); }},
        {"a stored layout narrower than its texts",
         [&] {
             form->ClearSelection();
             // Columns squeezed to 12 pixels are stored when fresh() destroys the form; the
             // restored form must widen them again.
             QHeaderView* header = form->DBGridDive->horizontalHeader();
             for (const char* field : {"Date", "PStart", "DiveNumber"})
                 header->resizeSection(logical(*form, field), 12);
             fresh();
         }},
    };
    for (const Step& step : steps) {
        step.act();
        const QStringList faults = gridFaults(*form);
        EXPECT_TRUE(faults.isEmpty()) << step.what << ":\n" << faults.join("\n").toStdString();
    }
}

// A dive whose tank pressures were never recorded (stored 0, or left empty) shows no value in
// its pressure columns, in either unit, where a recorded one shows its pressure.
TEST_F(DiveTableFormTest, PressuresNotRecordedShowNoValue) {
    // Dive 20 stores pressures of 0, dive 21 leaves them NULL, dive 22 records 200 and 50 bar.
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date, PStart, PEnd) VALUES "
                           "(20, 45100, 0, 0)");
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date) VALUES (21, 45101)");
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date, PStart, PEnd) VALUES "
                           "(22, 45102, 200, 50)");
    data->List.RefreshDiveList();
    auto form = makeForm();
    platform::db::DatasetModel* model = form->DBGridDive->Model();
    // Finds the row by its dive number text. An unknown number returns "no dive N", so the failure
    // names the dive.
    const auto cell = [&](int dive, const char* field) {
        const int number = logical(*form, "DiveNumber");
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, number).data().toString() == QString::number(dive))
                return model->index(row, logical(*form, field)).data().toString();
        return QStringLiteral("no dive %1").arg(dive);
    };
    struct Case {
        int pressureUnit;
        int dive;
        const char* start;
        const char* end;
        const char* consumption;
    };
    // 200 bar is 2900.8 psi, shown 2901; 50 bar is 725.2, shown 725; the 150 bar used is 2175.6,
    // shown 2176. Unrecorded pressures and their consumption show "---" in both units.
    const Case cases[] = {{0, 20, "---", "---", "---"},
                          {0, 21, "---", "---", "---"},
                          {0, 22, "200 bar", "50 bar", "150 bar"},
                          {1, 20, "---", "---", "---"},
                          {1, 21, "---", "---", "---"},
                          {1, 22, "2901 psi", "725 psi", "2176 psi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dive " << c.dive << " unit " << c.pressureUnit);
        context.Units.PressureUnit = std::uint8_t(c.pressureUnit);
        data->List.RefreshDiveList();
        EXPECT_EQ(cell(c.dive, "PStart"), c.start);
        EXPECT_EQ(cell(c.dive, "PEnd"), c.end);
        EXPECT_EQ(cell(c.dive, "DPressure"), c.consumption);
    }
}

// The first form is reordered, resized and shown or hidden inside a scope. Its destruction stores
// the layout the second form must restore.
TEST_F(DiveTableFormTest, LayoutSurvivesTheProgramEnd) {
    {
        auto form = makeForm();
        QHeaderView* header = form->DBGridDive->horizontalHeader();
        header->moveSection(header->visualIndex(logical(*form, "MaxDepth")), 0);
        header->resizeSection(logical(*form, "Site.Text"), 173);
        header->setSectionHidden(logical(*form, "Date"), true);
        header->setSectionHidden(logical(*form, "Suit.Text"), false);
    } // saved when the window goes
    auto form = makeForm();
    EXPECT_FALSE(form->NoStoredLayout());
    QHeaderView* header = form->DBGridDive->horizontalHeader();
    EXPECT_EQ(header->visualIndex(logical(*form, "MaxDepth")), 0);
    // MaxDepth moved to the front pushes DiveNumber from 0 to 1. RepetitiveNo, hidden at first
    // start and untouched, stays hidden.
    EXPECT_EQ(header->visualIndex(logical(*form, "DiveNumber")), 1);
    EXPECT_EQ(header->sectionSize(logical(*form, "Site.Text")), 173);
    EXPECT_TRUE(header->isSectionHidden(logical(*form, "Date")));
    EXPECT_FALSE(header->isSectionHidden(logical(*form, "Suit.Text")));
    EXPECT_TRUE(header->isSectionHidden(logical(*form, "RepetitiveNo")));
}

// The window's members are gone before its grid is: a grid that still moved its scroll bar while
// it went would run the window's widening on them (a heap fault when a scrolled list closed).
TEST_F(DiveTableFormTest, ClosingAScrolledMarkedListTellsNoOneOfItsScrollBars) {
    // At 120 pixels high the twelve rows overflow, so the vertical bar has a range. The list is
    // scrolled to its end and fully marked, then both bars are watched while the form is
    // destroyed. Any valueChanged during teardown fails the test.
    auto form = makeForm();
    form->resize(300, 120);
    QCoreApplication::processEvents();
    QScrollBar* rows = form->DBGridDive->verticalScrollBar();
    ASSERT_GT(rows->maximum(), 0);
    rows->setValue(rows->maximum());
    form->SelectAll();
    int told = 0;
    // The probe outlives form.reset(), so the connections hold while the form and its grid go.
    QObject probe;
    for (QScrollBar* bar : {rows, form->DBGridDive->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, &probe, [&told] { ++told; });
    form.reset();
    EXPECT_EQ(told, 0);
}

// Depth falls with the number, so ascending MaxDepth starts at dive 12 (8 m) and the second click
// starts at dive 1 (19 m). PStart2 is n, so ascending starts at dive 1; PStart is 200 - n, so
// ascending starts at dive 12.
TEST_F(DiveTableFormTest, TitleClickOrdersByThatColumnExactly) {
    auto form = makeForm();
    // Opens newest first, dive 12 on top.
    ASSERT_EQ(numbers().first(), "12"); // newest first
    clickTitle(*form, "MaxDepth");
    EXPECT_EQ(data->List.PrimaryOrder, " ORDER BY [MaxDepth]");
    EXPECT_FALSE(data->List.Descending);
    EXPECT_EQ(numbers().first(), "12"); // the shallowest
    clickTitle(*form, "MaxDepth");
    EXPECT_TRUE(data->List.Descending);
    EXPECT_EQ(numbers().first(), "1");

    // A newly clicked column starts ascending, whatever direction the previous one had.
    clickTitle(*form, "PStart2");
    EXPECT_EQ(numbers().first(), "1");
    // PStart lies inside PStart2: it is still a column of its own.
    clickTitle(*form, "PStart");
    EXPECT_EQ(data->List.PrimaryOrder, " ORDER BY [PStart]");
    EXPECT_FALSE(data->List.Descending);
    EXPECT_EQ(numbers().first(), "12");

    // DPressure is calculated, not stored; clicking it leaves PrimaryOrder and the rows as they
    // were.
    clickTitle(*form, "DPressure"); // calculated: nothing
    EXPECT_EQ(data->List.PrimaryOrder, " ORDER BY [PStart]");
}

// recNo counts from 1. PageDown and PageUp move a single dive, X and End leave the record, and
// Ctrl+Down reaches the twelfth. Ctrl+A marks all twelve with a label led by two spaces;
// ClearSelection empties both label and marks.
TEST_F(DiveTableFormTest, KeysMoveOneDiveAndCtrlASelectsAll) {
    auto form = makeForm();
    TDBGridU* grid = form->DBGridDive;
    grid->setFocus();
    data->tblDive.first();
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(data->tblDive.recNo(), 2); // descending: one row toward the older dive
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(data->tblDive.recNo(), 1);
    QTest::keyClick(grid, Qt::Key_X);
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(data->tblDive.recNo(), 1);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(data->tblDive.recNo(), 12);

    labels.clear();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(marked.size(), 12u);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.last(), "  12 dive(s) selected");
    form->ClearSelection();
    EXPECT_EQ(labels.last(), "");
    EXPECT_TRUE(marked.empty());
}

// Each step checks that four views agree: SelectedRows, the last OnSelectionChanged, the selection
// model's selected rows as bookmarks, and the label from SelectionCountText.
TEST_F(DiveTableFormTest, MarksAreTheRowsTheGridSelectsEachOnce) {
    auto form = makeForm();
    TDBGridU* grid = form->DBGridDive;
    QItemSelectionModel* s = grid->selectionModel();
    auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        // The column at x = 5 is the leftmost in view; the click goes to its cell's centre in the
        // given row.
        const int column = grid->horizontalHeader()->logicalIndexAt(5);
        const QRect cell = grid->visualRect(grid->Model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    // The selection model's own row-by-row answer, in row order.
    auto qtMarks = [&] {
        // selectedRows returns only rows with every column selected, in no set order; sorting by
        // row makes them comparable to the expected list.
        QModelIndexList rows = s->selectedRows();
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        std::vector<platform::db::Dataset::Bookmark> keys;
        for (const QModelIndex& i : rows)
            keys.push_back(data->tblDive.bookmarkAt(i.row()));
        return keys;
    };
    const auto key = [&](int row) { return data->tblDive.bookmarkAt(row); };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> rows;
    };
    // Steps build on each other. Ctrl toggles row 3 out of and back into the full set, and a plain
    // click on row 5 clears all marks. Ctrl marks row 2, Shift reaches to row 6 and Ctrl adds row
    // 9. Selecting the single cell (0, 0) adds no whole row, so no mark.
    const Step steps[] = {
        {"all", [&] { form->SelectAll(); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"one unmarked inside",
         [&] { clickRow(3, Qt::ControlModifier); },
         {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"marked again",
         [&] { clickRow(3, Qt::ControlModifier); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"a plain click forgets", [&] { clickRow(5, Qt::NoModifier); }, {}},
        {"ctrl marks one", [&] { clickRow(2, Qt::ControlModifier); }, {2}},
        {"shift reaches over it", [&] { clickRow(6, Qt::ShiftModifier); }, {2, 3, 4, 5, 6}},
        {"ctrl adds one apart", [&] { clickRow(9, Qt::ControlModifier); }, {2, 3, 4, 5, 6, 9}},
        {"a single cell is no row",
         [&] { s->select(grid->Model()->index(0, 0), QItemSelectionModel::Select); },
         {2, 3, 4, 5, 6, 9}},
    };
    for (const Step& step : steps) {
        step.act();
        std::vector<platform::db::Dataset::Bookmark> expected;
        for (int row : step.rows)
            expected.push_back(key(row));
        EXPECT_EQ(form->SelectedRows(), expected) << step.what;
        EXPECT_EQ(marked, expected) << step.what;
        EXPECT_EQ(qtMarks(), expected) << step.what;
        EXPECT_EQ(labels.last(), SelectionCountText(int(step.rows.size()))) << step.what;
    }
}

// The row of the current dive is marked, whoever moved the list (the dive window pages it), also
// while the grid has not the focus: the whole row highlighted and an indicator before it. Marks
// made with Ctrl stay besides.
TEST_F(DiveTableFormTest, TheCurrentDivesRowIsMarked) {
    auto form = makeForm();
    TDBGridU* grid = form->DBGridDive;
    // Another window has the focus, as the dive window has while it pages the list.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(grid->hasFocus());
    const int column = grid->horizontalHeader()->logicalIndexAt(5);
    QHeaderView* indicator = grid->verticalHeader();
    // The indicator is the grid's vertical header, which must be visible.
    ASSERT_TRUE(indicator->isVisibleTo(form.get()));
    // The expected colour is the Active group's highlight, even though another window is active.
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // A cell's top pixel row holds no text: the row's own background.
    const auto background = [&](const QImage& shown, int row) {
        const QRect cell = grid->visualRect(grid->Model()->index(row, column));
        return shown.pixelColor(cell.center().x(), cell.top() + 1);
    };
    // Grabs the vertical header section of a row as RGB32. The current row's indicator must differ
    // from another row's, and two rows that are not current must match.
    const auto indicatorOf = [&](int row) {
        const int top = indicator->sectionViewportPosition(row);
        return indicator->viewport()
            ->grab(QRect(0, top, indicator->width(), indicator->sectionSize(row)))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    for (const int current : {4, 7, 0}) {
        SCOPED_TRACE(current);
        // setRecNo counts from 1, so row current is record current + 1; the move goes through the
        // dataset, not the grid.
        data->tblDive.setRecNo(current + 1); // as the dive window's Page keys move it
        QApplication::processEvents();
        const QImage shown = grid->viewport()->grab().toImage();
        // Of rows 0 to 8, exactly the current one has the highlight background.
        for (int row = 0; row < 9; ++row) {
            const bool marked = background(shown, row) == highlight;
            EXPECT_EQ(marked, row == current) << "row " << row;
        }
        // For current 0 the other row is 1, otherwise 0. The other row's indicator is compared
        // with row 2's, which is never current here.
        const int other = current == 0 ? 1 : 0;
        EXPECT_NE(indicatorOf(current), indicatorOf(other)) << "the indicator stands before it";
        EXPECT_EQ(indicatorOf(other), indicatorOf(2)) << "no other row has it";
    }
    // Rows marked with Ctrl show besides the current one.
    const QRect cell = grid->visualRect(grid->Model()->index(5, column));
    // Ctrl-click marks row 5. Moving the record to row 2 (recNo 3) adds no mark, yet rows 5 and 2
    // both show the highlight and row 3 does not.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    QApplication::processEvents();
    ASSERT_EQ(form->SelectedRows().size(), 1u);
    data->tblDive.setRecNo(3);
    QApplication::processEvents();
    EXPECT_EQ(form->SelectedRows().size(), 1u) << "following the list marks nothing";
    const QImage shown = grid->viewport()->grab().toImage();
    EXPECT_EQ(background(shown, 5), highlight) << "the marked row";
    EXPECT_EQ(background(shown, 2), highlight) << "the current row";
    EXPECT_NE(background(shown, 3), highlight);
}

// Showing the dialog reports in-use and sets SelectionDialogOpen, and a ticked criterion stars its
// tab. Dive times are 5n minutes, so 10 to 20 minutes picks dives 2, 3 and 4, newest first and all
// marked. With nothing ticked, Apply lists none; closing brings back the twelve and empties the
// label.
TEST_F(DiveTableFormTest, SelectionDialogMarksTheListedDivesUntilItCloses) {
    auto form = makeForm();
    TSelectForm select(*data);
    // ConnectSelectForm ties the dialog's results to the form, whose callbacks fill marked and
    // labels.
    ConnectSelectForm(select, *form);
    bool inUse = false;
    select.OnInUse = [&inUse](bool use) { inUse = use; };
    select.ShowFrom(false);
    EXPECT_TRUE(inUse);
    EXPECT_TRUE(data->List.SelectionDialogOpen);

    select.cbImmers->setChecked(true);
    EXPECT_EQ(select.Pages->tabText(0), "* Logbook");
    select.FromImm->setText("10");
    select.ToImm->setText("20");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(numbers(), QStringList({"4", "3", "2"}));
    EXPECT_EQ(marked.size(), 3u);
    EXPECT_EQ(labels.last(), "  3 dive(s) selected");

    select.cbImmers->setChecked(false);
    EXPECT_EQ(select.Pages->tabText(0), "Logbook");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton); // nothing ticked: no dive
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_TRUE(marked.empty());

    select.close();
    EXPECT_FALSE(inUse);
    EXPECT_EQ(numbers().size(), 12);
    EXPECT_EQ(labels.last(), "");
}

// Apply reads the list again with the criteria in force too: another program may have changed the
// logbook since the last Apply.
TEST_F(DiveTableFormTest, ApplyWithTheSameCriteriaReadsTheListAgain) {
    // Dive 3 is deleted behind the dialog's back; the second Apply with unchanged bounds reads the
    // list again and drops it.
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    select.ShowFrom(false);
    select.cbImmers->setChecked(true);
    select.FromImm->setText("10");
    select.ToImm->setText("20");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(numbers(), QStringList({"4", "3", "2"}));
    Exec(data->Connection, "DELETE FROM Dives WHERE DiveNumber = 3");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(numbers(), QStringList({"4", "2"}));
    EXPECT_EQ(labels.last(), "  2 dive(s) selected");
    select.close();
}

// Every way out of the selection dialog ends the selection, as Close does: the list shows every
// dive again and the dialog no longer counts as open.
TEST_F(DiveTableFormTest, EveryWayOutOfTheSelectionDialogEndsTheSelection) {
    // WaysOut yields named ways to close a widget, with the Close click given as one. Each round
    // reopens, applies 10 to 20 minutes and leaves one way, then unticks the criterion for the
    // next round.
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    bool inUse = false;
    select.OnInUse = [&inUse](bool use) { inUse = use; };
    for (const auto& [name, wayOut] :
         WaysOut([](QWidget& w) { static_cast<TSelectForm&>(w).BitBtnClose->click(); })) {
        SCOPED_TRACE(name);
        select.ShowFrom(false);
        select.cbImmers->setChecked(true);
        select.FromImm->setText("10");
        select.ToImm->setText("20");
        QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
        ASSERT_EQ(numbers().size(), 3);
        wayOut(select);
        EXPECT_FALSE(select.isVisible());
        EXPECT_FALSE(inUse);
        EXPECT_FALSE(data->List.SelectionDialogOpen);
        EXPECT_EQ(numbers().size(), 12);
        EXPECT_TRUE(marked.empty());
        select.cbImmers->setChecked(false);
    }
}

// Opened with true, as printing does: closing keeps the twelve marks and only ResetSelection
// clears them.
TEST_F(DiveTableFormTest, SelectionOpenedByPrintingKeepsItsDivesWhenClosed) {
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    select.ShowFrom(true);
    select.cbNumber->setChecked(true); // first to last number: every dive
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(marked.size(), 12u);
    select.close();
    EXPECT_EQ(marked.size(), 12u);
    select.ResetSelection();
    EXPECT_TRUE(marked.empty());
}

// A To below its From becomes the From on Apply, so a single value is searched. 30 minutes is dive
// 6, 15 m is dive 5, the From date is dive 3's, and number 9 is dive 9. Number ticked alone fills
// 0 and 12 and lists all thirteen.
TEST_F(DiveTableFormTest, SelectionDialogShowsTheBoundsItSearched) {
    // Stored last, numbered lowest: the dialog's first number is still the lowest.
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date, DiveTime, MaxDepth) VALUES "
                           "(0, 45100, 0.5, 3)");
    auto form = makeForm();
    struct Case {
        const char* name;
        std::function<void(TSelectForm&)> set;
        std::function<QString(TSelectForm&)> shown; // the To field after Apply
        QString expectedTo;
        QStringList dives;
    } cases[] = {
        {"dive time To below From is From",
         [](TSelectForm& s) {
             s.cbImmers->setChecked(true);
             s.FromImm->setText("30");
             s.ToImm->setText("20");
         },
         [](TSelectForm& s) { return s.ToImm->text(); },
         "30",
         {"6"}},
        {"depth To below From is From",
         [](TSelectForm& s) {
             s.cbDepth->setChecked(true);
             s.FromDepth->setText("15");
             s.ToDepth->setText("10");
         },
         [](TSelectForm& s) { return s.ToDepth->text(); },
         "15",
         {"5"}},
        {"date To before From is From",
         [](TSelectForm& s) {
             s.cbDate->setChecked(true);
             s.FromDate->setText("2023-03-18");
             s.ToDate->setText("2023-03-17");
         },
         [](TSelectForm& s) { return s.ToDate->text(); },
         "2023-03-18",
         {"3"}},
        {"number To below From is From",
         [](TSelectForm& s) {
             s.cbNumber->setChecked(true);
             s.FromNumber->setCurrentText("9");
             s.ToNumber->setCurrentText("3");
         },
         [](TSelectForm& s) { return s.ToNumber->currentText(); },
         "9",
         {"9"}},
        {"first to last number is every dive",
         [](TSelectForm& s) { s.cbNumber->setChecked(true); },
         [](TSelectForm& s) {
             return s.FromNumber->currentText() + "-" + s.ToNumber->currentText();
         },
         "0-12",
         {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}},
    };
    for (const Case& k : cases) {
        // Clears the stored settings so each case starts from the dialog's defaults rather than
        // the previous case's bounds and picks.
        UserSettings().removeSection(QString()); // no picks kept from the case before
        TSelectForm select(*data);
        ConnectSelectForm(select, *form);
        select.ShowFrom(false);
        k.set(select);
        QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
        EXPECT_EQ(k.shown(select), k.expectedTo) << k.name;
        EXPECT_EQ(numbers(), k.dives) << k.name;
        select.close();
    }
}

// From 30 minutes alone lists dive 6. Each unreadable bound then gives exactly one error led by
// the criterion's name, and the list and its one mark stay. The cases are 20-digit and 10-digit
// dive times, a 700 m depth and a fractional minute count.
TEST_F(DiveTableFormTest, SelectionDialogRefusesABoundBeyondAnyDiveAndKeepsTheSelection) {
    // The cast relies on the test app installing ScriptedPrompts, which records each error so
    // texts("error") can count and read them.
    auto& prompts = static_cast<platform::ScriptedPrompts&>(context.Prompts());
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    select.ShowFrom(false);
    select.cbImmers->setChecked(true);
    select.FromImm->setText("30");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(numbers(), QStringList{"6"});
    const struct {
        QLineEdit* edit;
        QCheckBox* box;
        const char* text;
        const char* refusal;
    } cases[] = {
        {select.ToImm, select.cbImmers, "99999999999999999999",
         "Dive Time: 99999999999999999999 is outside the range"},
        {select.ToImm, select.cbImmers, "9999999999", "Dive Time: 9999999999 is outside"},
        {select.FromDepth, select.cbDepth, "700", "Max Depth: 700 is outside"},
        {select.ToImm, select.cbImmers, "30.5", "Dive Time: 30.5 is not a whole number"},
    };
    for (const auto& k : cases) {
        prompts.clear();
        const QString before = k.edit->text();
        k.box->setChecked(true);
        k.edit->setText(k.text);
        QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
        ASSERT_EQ(prompts.texts("error").size(), 1) << k.text;
        EXPECT_TRUE(prompts.texts("error").first().startsWith(k.refusal))
            << prompts.texts("error").first().toStdString();
        EXPECT_EQ(numbers(), QStringList{"6"}) << k.text;
        EXPECT_EQ(marked.size(), 1u) << k.text;
        // Restores the field and keeps only the dive-time box ticked, so the next case starts from
        // the valid selection.
        k.edit->setText(before);
        k.box->setChecked(k.box == select.cbImmers);
    }
    select.close();
}

// The depth bounds show their unit; a unit typed after a bound is read, the other one converted
// and the bound then shown in the shown unit, as the list rounds it.
TEST_F(DiveTableFormTest, SelectionDialogShowsTheDepthUnitAndReadsATypedOne) {
    // In metres, 59 ft is 17.98 m and 62 ft is 18.90 m, so only dive 2 (18 m) falls in, and From
    // shows 18.0. In feet, 15 m is 49.2 ft, shown 49, and 16 m is 52.5 ft, so dives 5 and 4 fall
    // in. The unit may follow the number without a space.
    auto form = makeForm();
    const struct {
        int lengthUnit;
        const char *unit, *from, *to, *shownFrom;
        QStringList dives;
    } cases[] = {
        {0, "m", "59 ft", "62 ft", "18.0", {"2"}},
        {1, "ft", "15 m", "16m", "49", {"5", "4"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.unit);
        UserSettings().removeSection(QString()); // no bounds kept from the case before
        context.Units.LengthUnit = k.lengthUnit;
        TSelectForm select(*data);
        ConnectSelectForm(select, *form);
        select.ShowFrom(false);
        const auto* unit = select.findChild<QLabel*>("DepthUnit");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text(), k.unit);
        QTest::keyClicks(select.FromDepth, k.from);
        QTest::keyClicks(select.ToDepth, k.to);
        // Typing a bound ticked the depth criterion; nothing called setChecked.
        EXPECT_TRUE(select.cbDepth->isChecked());
        QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
        EXPECT_EQ(numbers(), k.dives);
        EXPECT_EQ(select.FromDepth->text(), k.shownFrom);
        select.close();
    }
    context.Units.LengthUnit = 0;
}

// The depth bounds name depths, not numbers: typed in metres, they show the same depths in feet
// once the length unit is feet, when the dialog is opened again and in the next run; a bound
// kept without its unit (as older versions kept it) is taken in the unit in force.
TEST_F(DiveTableFormTest, SelectionDialogShowsItsDepthBoundsInTheLengthUnitInForce) {
    // In metres, 10 to 14.5 picks dives 10 to 6 (10 to 14 m). Switched to feet, the bounds show 33
    // (32.8 ft) and 48 (47.6 ft), and Apply finds the same five dives.
    auto form = makeForm();
    const auto unit = [](TSelectForm& s) { return s.findChild<QLabel*>("DepthUnit"); };
    {
        TSelectForm select(*data);
        ConnectSelectForm(select, *form);
        select.ShowFrom(false);
        QTest::keyClicks(select.FromDepth, "10");
        QTest::keyClicks(select.ToDepth, "14.5");
        QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
        EXPECT_EQ(numbers(), QStringList({"10", "9", "8", "7", "6"}));
        select.close();

        context.Units.LengthUnit = 1; // feet
        select.ShowFrom(false);
        ASSERT_NE(unit(select), nullptr);
        EXPECT_EQ(unit(select)->text(), "ft");
        EXPECT_EQ(select.FromDepth->text(), "33");
        EXPECT_EQ(select.ToDepth->text(), "48");
        select.cbDepth->setChecked(true);
        QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
        EXPECT_EQ(numbers(), QStringList({"10", "9", "8", "7", "6"}));
        select.close();
    }
    // The next run, in metres again: the depths as the list rounds them.
    context.Units.LengthUnit = 0;
    {
        // A dialog without ConnectSelectForm reads the stored bounds back: 33 ft is 10.06 m, shown
        // 10.1, and 48 ft is 14.63 m, shown 14.6.
        TSelectForm select(*data);
        select.ShowFrom(false);
        EXPECT_EQ(unit(select)->text(), "m");
        EXPECT_EQ(select.FromDepth->text(), "10.1");
        EXPECT_EQ(select.ToDepth->text(), "14.6");
        select.close();
    }
    // Kept by an older version: a number alone, in the unit in force.
    {
        // Stores a bare 25 and an empty To under the dialog's section. In feet they show
        // unchanged, so 25 is taken as feet.
        platform::settings::FormStorage stored(UserSettings(), "\\Select");
        stored.writeString("FromDepth", "Text", "25");
        stored.writeString("ToDepth", "Text", "");
    }
    context.Units.LengthUnit = 1;
    {
        TSelectForm select(*data);
        select.ShowFrom(false);
        EXPECT_EQ(select.FromDepth->text(), "25");
        EXPECT_EQ(select.ToDepth->text(), "");
        select.close();
    }
    context.Units.LengthUnit = 0;
}

// A bound the user pastes or the settings file holds is read as one typed: what cannot be read is
// refused naming the criterion, kept for the user to correct, and the selection stays.
TEST_F(DiveTableFormTest, SelectionDialogRefusesAPastedOrStoredUnreadableBound) {
    // Stored bounds of -5 and abc show as they are. Apply refuses them with one Dive Time error
    // and leaves all twelve dives listed.
    auto& prompts = static_cast<platform::ScriptedPrompts&>(context.Prompts());
    auto form = makeForm();
    {
        platform::settings::FormStorage stored(UserSettings(), "\\Select");
        stored.writeString("FromImm", "Text", "-5");
        stored.writeString("ToImm", "Text", "abc");
    }
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    select.ShowFrom(false);
    select.cbImmers->setChecked(true);
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error").last().startsWith("Dive Time: "))
        << prompts.texts("error").last().toStdString();
    EXPECT_EQ(select.FromImm->text(), "-5");
    EXPECT_EQ(select.ToImm->text(), "abc");
    EXPECT_EQ(numbers().size(), 12);

    select.cbImmers->setChecked(false);
    select.FromDepth->setFocus();
    // A pasted phrase ticks the depth criterion. The error quotes the whole text, and the field
    // keeps it for correction.
    QApplication::clipboard()->setText("-5 abc 60 ft");
    QTest::keySequence(select.FromDepth, QKeySequence::Paste);
    EXPECT_TRUE(select.cbDepth->isChecked());
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(prompts.texts("error").size(), 2);
    EXPECT_EQ(prompts.texts("error").last(), "Max Depth: \"-5 abc 60 ft\" is not a valid value.");
    EXPECT_EQ(select.FromDepth->text(), "-5 abc 60 ft");
    EXPECT_EQ(numbers().size(), 12);
    select.close();
}

// Another logbook opened while the dialog is open: its lists are the new logbook's, a pick or a
// checked item is found again by its text (the same key names another row there), a criterion
// whose item the new logbook lacks is unticked, and the selection made in the old one ends.
TEST_F(DiveTableFormTest, SelectionDialogFollowsAnotherLogbookByItsTexts) {
    // In logbook t, Shore, Boat and Nitrox have keys 1 to 3, Reef 500 and Wall 501, and the only
    // buddy is Gone. Logbook b swaps them: Nitrox 2, Boat 3, Wall 500, Reef 501, buddy Anna. There
    // dives 1 and 3 are Nitrox, and 1, 2 and 4 are at Wall.
    Exec(data->Connection, "INSERT INTO Type (Idx, Text) VALUES (1, 'Shore'), (2, 'Boat'), "
                           "(3, 'Nitrox')");
    Exec(data->Connection, "INSERT INTO Site (Idx, Text) VALUES (500, 'Reef'), (501, 'Wall')");
    Exec(data->Connection, "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Gone')");
    {
        platform::db::Connection db;
        MakeLogbook(dir.filePath("b.flb"), db);
        for (const char* sql :
             {"INSERT INTO Type (Idx, Text) VALUES (1, 'Shore'), (2, 'Nitrox'), (3, 'Boat')",
              "INSERT INTO Site (Idx, Text) VALUES (500, 'Wall'), (501, 'Reef')",
              "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Anna')",
              "INSERT INTO Dives (Idx, DiveNumber, SiteIdx) VALUES (1, 1, 500), (2, 2, 500), "
              "(3, 3, 501), (4, 4, 500)",
              "INSERT INTO TypeRelation (DiveIdx, Idx) VALUES (1, 2), (2, 3), (3, 2), (4, 3)"})
            Exec(db, sql);
    }
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    // Checks the one item with that exact text; a missing or repeated text fails the test.
    const auto check = [](QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found.first()->setCheckState(Qt::Checked);
    };
    const auto checked = [](QListWidget* list) {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                out << list->item(row)->text();
        return out;
    };
    const auto texts = [](QListWidget* list) {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out << list->item(row)->text();
        return out;
    };
    // Relations, Lookups, cbRelation and cbLookup are indexed by the TSelectRelation and
    // TSelectLookup values.
    QListWidget* types = select.Relations[int(TSelectRelation::Type)];
    QListWidget* buddies = select.Relations[int(TSelectRelation::Buddies)];
    QComboBox* sites = select.Lookups[int(TSelectLookup::Site)];
    select.ShowFrom(false);
    check(types, "Nitrox");
    check(buddies, "Gone");
    sites->setCurrentText("Wall");
    select.cbLookup[int(TSelectLookup::Site)]->setChecked(true);
    // Checking an item ticked the Type criterion by itself. No dive in t has a type, so Apply
    // lists nothing.
    ASSERT_TRUE(select.cbRelation[int(TSelectRelation::Type)]->isChecked());
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    ASSERT_TRUE(numbers().isEmpty());

    // Opening b ends the old selection, so b's four dives show unmarked. Nitrox is checked again
    // under key 2, and Wall is found under key 500. Gone has no match, so Buddies unticks. Apply
    // then lists dive 1, b's only Nitrox dive at Wall.
    ASSERT_TRUE(data->OpenLogbook(dir.filePath("b.flb")));
    EXPECT_EQ(numbers(), QStringList({"4", "3", "2", "1"})) << "the old selection ended";
    EXPECT_TRUE(marked.empty());
    EXPECT_EQ(texts(types), QStringList({"Shore", "Nitrox", "Boat"}));
    EXPECT_EQ(checked(types), QStringList{"Nitrox"});
    EXPECT_TRUE(select.cbRelation[int(TSelectRelation::Type)]->isChecked());
    EXPECT_EQ(texts(buddies), QStringList{"Anna"});
    EXPECT_TRUE(checked(buddies).isEmpty());
    EXPECT_FALSE(select.cbRelation[int(TSelectRelation::Buddies)]->isChecked())
        << "a checked item the logbook lacks unticks its criterion";
    EXPECT_EQ(sites->currentText(), "Wall");
    EXPECT_TRUE(select.cbLookup[int(TSelectLookup::Site)]->isChecked());
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(numbers(), QStringList{"1"}) << "Nitrox at the Wall of the logbook now open";

    // Closed meanwhile: the next show finds the pick by its text too.
    select.close();
    // Back in t, the type list takes t's order again: Shore, Boat, Nitrox.
    ASSERT_TRUE(data->OpenLogbook(dir.filePath("t.flb")));
    select.ShowFrom(false);
    EXPECT_EQ(sites->currentText(), "Wall");
    EXPECT_EQ(texts(types), QStringList({"Shore", "Boat", "Nitrox"}));
    select.close();
}

// Dives marked by Apply stay marked while the list is reopened in place (other units, dives
// imported), as long as they are listed; a title click still clears them.
TEST_F(DiveTableFormTest, SelectionMarksOutliveAReopenOfTheList) {
    // The three dives marked by Apply stay marked through a refresh and through a reload after an
    // import. Dive 13 lasts 0.1 day (144 minutes) and stays unlisted. When dive 3 is deleted the
    // other two keep their marks, and a title click clears them all.
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    select.ShowFrom(false);
    select.cbImmers->setChecked(true);
    select.FromImm->setText("10");
    select.ToImm->setText("20");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(numbers(), QStringList({"4", "3", "2"}));
    ASSERT_EQ(form->SelectedRows().size(), 3u);
    const struct {
        const char* name;
        std::function<void()> reopen;
    } cases[] = {
        {"units changed", [this] { data->List.RefreshDiveList(); }},
        {"dives imported",
         [this] {
             Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date, DiveTime) VALUES "
                                    "(13, 45013, 0.1)");
             data->List.ReloadAll();
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        k.reopen();
        EXPECT_EQ(numbers(), QStringList({"4", "3", "2"}));
        EXPECT_EQ(form->SelectedRows().size(), 3u);
        EXPECT_EQ(marked.size(), 3u);
        EXPECT_EQ(labels.last(), "  3 dive(s) selected");
    }
    // One of them gone: the others stay marked.
    Exec(data->Connection, "DELETE FROM Dives WHERE DiveNumber = 3");
    data->List.RefreshDiveList();
    EXPECT_EQ(numbers(), QStringList({"4", "2"}));
    EXPECT_EQ(form->SelectedRows().size(), 2u);
    clickTitle(*form, "MaxDepth");
    EXPECT_TRUE(form->SelectedRows().empty()) << "a title click clears the marks";
    select.close();
}

// While the dialog is open its lists follow the logbook's dives and lookup rows as they change
// (an import, a download, a delete that renumbers): new numbers and rows are offered, a pick is
// found again by its text, a pick the logbook no longer holds is dropped with its criterion.
TEST_F(DiveTableFormTest, SelectionDialogListsFollowTheDivesAndRowsAsTheyChange) {
    // Reef and Wall get keys 500 and 501, so Atoll, imported later with key 499, comes in ahead of
    // the pick.
    Exec(data->Connection, "INSERT INTO Location (Idx, Text) VALUES (500, 'Reef'), (501, 'Wall')");
    Exec(data->Connection, "INSERT INTO Buddy (Idx, Text) VALUES (1, 'Anna')");
    auto form = makeForm();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    QComboBox* locations = select.Lookups[int(TSelectLookup::Location)];
    QListWidget* buddies = select.Relations[int(TSelectRelation::Buddies)];
    const auto texts = [](QListWidget* list) {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out << list->item(row)->text();
        return out;
    };
    select.ShowFrom(false);
    locations->setCurrentText("Wall");
    select.cbLookup[int(TSelectLookup::Location)]->setChecked(true);
    select.FromNumber->setCurrentText("3");
    select.ToNumber->setCurrentText("12");
    select.cbNumber->setChecked(true);

    // Dives and rows imported.
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date) VALUES (13, 45013), (14, 45014)");
    Exec(data->Connection, "INSERT INTO Location (Idx, Text) VALUES (499, 'Atoll')");
    Exec(data->Connection, "INSERT INTO Buddy (Idx, Text) VALUES (2, 'Zed')");
    // The reload refills the lists: ToNumber offers 14 numbers, buddies gain Zed and locations
    // Atoll. The picks Wall, 3 and 12 and the ticked Number criterion stay.
    data->List.ReloadAll();
    EXPECT_EQ(select.ToNumber->count(), 14);
    EXPECT_EQ(select.ToNumber->itemText(13), "14");
    EXPECT_EQ(texts(buddies), QStringList({"Anna", "Zed"}));
    EXPECT_EQ(locations->count(), 3);
    EXPECT_EQ(locations->currentText(), "Wall");
    EXPECT_EQ(select.FromNumber->currentText(), "3");
    EXPECT_EQ(select.ToNumber->currentText(), "12");
    EXPECT_TRUE(select.cbNumber->isChecked());

    // A download: the list held still, the new dive numbered.
    data->tblDive.disableControls();
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date) VALUES (-1, 45015)");
    data->List.RenumberDives(1, -1);
    data->tblDive.enableControls();
    EXPECT_EQ(select.ToNumber->itemText(select.ToNumber->count() - 1), "15");

    // A delete renumbers: 15 dives become 13, so the picked 14 and 15 are gone; the row picked
    // is gone as well.
    select.ToNumber->setCurrentText("15");
    Exec(data->Connection, "DELETE FROM Location WHERE Idx = 501");
    DeleteDives(*data, {1, 2});
    EXPECT_EQ(select.ToNumber->count(), 13);
    EXPECT_EQ(select.ToNumber->currentIndex(), -1);
    EXPECT_FALSE(select.cbNumber->isChecked()) << "the picked last number is gone";
    EXPECT_EQ(locations->currentIndex(), -1);
    EXPECT_FALSE(select.cbLookup[int(TSelectLookup::Location)]->isChecked());
    select.close();
}

// Ticking Number without a pick shows the first and last number: the dialog's own choice, not
// the user's. It is not kept, and it follows the dives added meanwhile, so first..last is every
// dive of whichever logbook.
TEST_F(DiveTableFormTest, SelectionDialogsOwnFirstAndLastAreNoPick) {
    // Ticking Number and Location without a pick fills 1, 12 and the first location, Reef. Closing
    // stores -1 as each picker's Tag: no pick.
    UserSettings().removeSection(QString());
    Exec(data->Connection, "INSERT INTO Location (Idx, Text) VALUES (500, 'Reef')");
    auto form = makeForm();
    const auto tag = [](const char* picker) {
        return platform::settings::FormStorage(UserSettings(), "\\Select")
            .readString(picker, "Tag", "none");
    };
    {
        TSelectForm select(*data);
        ConnectSelectForm(select, *form);
        select.ShowFrom(false);
        select.cbNumber->setChecked(true);
        select.cbLookup[int(TSelectLookup::Location)]->setChecked(true);
        EXPECT_EQ(select.Lookups[int(TSelectLookup::Location)]->currentText(), "Reef");
        EXPECT_EQ(select.FromNumber->currentText(), "1");
        EXPECT_EQ(select.ToNumber->currentText(), "12");
        select.close();
        EXPECT_EQ(tag("FromNumber"), "-1");
        EXPECT_EQ(tag("ToNumber"), "-1");
        EXPECT_EQ(tag("Locations"), "-1");
    }
    // Twelve more dives make first..last cover 24. A 25th added while the dialog shows moves the
    // last to 25, and Apply lists all 25.
    for (int n = 13; n <= 24; ++n)
        Exec(data->Connection, QStringLiteral("INSERT INTO Dives (DiveNumber, Date) VALUES "
                                              "(%1, %2)")
                                   .arg(n)
                                   .arg(45000 + n));
    data->List.ReloadAll();
    TSelectForm select(*data);
    ConnectSelectForm(select, *form);
    select.ShowFrom(false);
    select.cbNumber->setChecked(true);
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(numbers().size(), 24);
    // Dives added while it shows the first and last: the last is the new last.
    Exec(data->Connection, "INSERT INTO Dives (DiveNumber, Date) VALUES (25, 45025)");
    data->List.ReloadAll();
    EXPECT_EQ(select.ToNumber->currentText(), "25");
    QTest::mouseClick(select.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(numbers().size(), 25);
    select.close();
}

// The first show places the dialog at FirstShowPosition of the parent's frame and the dialog's
// size. Texts, including the apostrophe, are back at construction, before ShowFrom. The moved
// position, the Wall pick despite Atoll and the ToNumber pick return with the show; FromNumber,
// never picked, has no current item.
TEST_F(DiveTableFormTest, SelectionDialogCentresOnceAndKeepsItsFieldsAndPicksByKey) {
    Exec(data->Connection, "INSERT INTO Location (Idx, Text) VALUES (500, 'Reef'), (501, 'Wall')");
    QWidget main;
    main.setGeometry(20, 30, 700, 560);
    main.show();
    QPoint moved;
    {
        TSelectForm select(*data, &main);
        select.ShowFrom(false);
        EXPECT_EQ(select.pos(),
                  FirstShowPosition(main.frameGeometry(), select.frameGeometry().size()));
        select.Remarks->setText("O'Brien");
        select.FromImm->setText("12");
        select.ToDepth->setText("30");
        select.Lookups[int(TSelectLookup::Location)]->setCurrentText("Wall");
        select.ToNumber->setCurrentText("7");
        select.move(select.pos() + QPoint(-15, 12));
        moved = select.pos();
        select.close();
    }
    // A row ahead of the picked one moves no pick to another item.
    Exec(data->Connection, "INSERT INTO Location (Idx, Text) VALUES (499, 'Atoll')");
    TSelectForm again(*data, &main);
    EXPECT_EQ(again.Remarks->text(), "O'Brien");
    EXPECT_EQ(again.FromImm->text(), "12");
    EXPECT_EQ(again.ToDepth->text(), "30");
    again.ShowFrom(false);
    EXPECT_EQ(again.pos(), moved);
    EXPECT_EQ(again.Lookups[int(TSelectLookup::Location)]->currentText(), "Wall");
    EXPECT_EQ(again.ToNumber->currentText(), "7");
    EXPECT_EQ(again.FromNumber->currentIndex(), -1);
}

} // namespace
