// The item model follows its dataset row by row: Qt's model tester checks every step, and each
// step shows as the row signals a view needs to keep its place, never as a needless reset.

#include "platform/db/DatasetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::db;

namespace {

// These collect the model tester's warnings, so each step can be checked for none without the test
// stopping at the first one.
QStringList g_modelWarnings;
QtMessageHandler g_previousHandler = nullptr;

// Only messages in the qt.modeltest category are kept. Every other message goes to the handler
// that was installed before, if there is one.
void collectModelWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (context.category && QByteArray(context.category) == "qt.modeltest")
        g_modelWarnings << msg;
    else if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

// What a view hears from the model, consecutive repeats folded (a cursor move repaints the row
// that a change just repainted).
class ModelEvents {
public:
    // Each connection uses m_context as its context object, so the connections end when this
    // object is destroyed.
    explicit ModelEvents(const QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             add(QStringLiteral("ins %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             add(QStringLiteral("rem %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             add(QStringLiteral("chg %1-%2").arg(from.row()).arg(to.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { add(QStringLiteral("reset")); });
    }
    // Returns the events heard since the last call, joined with ", ", and leaves the list empty.
    // The next step's events therefore start fresh.
    std::string take() { return std::exchange(m_events, {}).join(", ").toStdString(); }

private:
    // Only a repeat of the last event is dropped. "chg 1-1, rem 1-1, chg 1-1" keeps both changes
    // because a removal lies between them.
    void add(const QString& event) {
        if (m_events.isEmpty() || m_events.back() != event)
            m_events << event;
    }
    QObject m_context;
    QStringList m_events;
};

std::string firstColumn(const DatasetModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, 0)).toString();
    return out.join(", ").toStdString();
}

class DatasetModelTest : public ::testing::Test {
protected:
    // The collected warnings are cleared and the handler installed on each setup. TearDown puts
    // the previous handler back.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db.open(dir.filePath("m.flb"), "secret12", Connection::OpenMode::Create);
        db.executeScript("CREATE TABLE Dive (Name VARCHAR(20), OwnerIdx INTEGER);"
                         "CREATE TABLE Owner (Idx INTEGER PRIMARY KEY, Name VARCHAR(20));");
        g_modelWarnings.clear();
        g_previousHandler = qInstallMessageHandler(collectModelWarnings);
    }
    void TearDown() override { qInstallMessageHandler(g_previousHandler); }
    void sql(const QString& text) { Statement(db, text).execute(); }

    QTemporaryDir dir;
    Connection db;
};

struct Step {
    const char* what;
    std::function<void(Dataset&)> action;
    const char* events;
    const char* rows; // the model's first column afterwards
};

TEST_F(DatasetModelTest, EveryChangeIsToldRowByRowAndPassesTheModelTester) {
    sql("INSERT INTO Dive (Name) VALUES ('b'), ('d'), ('f')");
    Dataset ds(db);
    ds.setTable("Dive", {"Name"});
    DatasetModel model(ds);
    // In Warning mode the tester reports a failure as a qt.modeltest message instead of aborting,
    // so the step loop can check and clear those messages itself.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    ModelEvents events(model);

    const Step steps[] = {
        {"open", [](Dataset& d) { d.open(); }, "reset, chg 0-0", "b, d, f"},
        {"append shows a new row after the stored ones",
         [](Dataset& d) {
             d.append();
             d.field("Name").setValue("a");
         },
         "ins 3-3, chg 3-3", "b, d, f, a"},
        {"post keeps the row where it was shown", [](Dataset& d) { d.post(); }, "chg 3-3",
         "b, d, f, a"},
        {"cancelling an append takes its row away",
         [](Dataset& d) {
             d.append();
             d.cancel();
         },
         "ins 4-4, chg 4-4, rem 4-4, chg 3-3", "b, d, f, a"},
        {"delete removes the current row",
         [](Dataset& d) {
             // The record number counts from 1, so 2 is the row 'd' at model row 1. The events
             // show that row changing, leaving, and the row that takes its place changing.
             d.setRecNo(2);
             d.remove();
         },
         "chg 1-1, rem 1-1, chg 1-1", "b, f, a"},
        {"a cancelled edit shows the stored value again",
         [](Dataset& d) {
             d.edit();
             d.field("Name").setValue("x");
             d.cancel();
         },
         "chg 1-1", "b, f, a"},
        {"a refresh that reorders rows resets", [](Dataset& d) { d.refresh(); }, "reset, chg 2-2",
         "a, b, f"},
        {"a refresh inserts a row stored elsewhere in its place",
         [this](Dataset& d) {
             sql("INSERT INTO Dive (Name) VALUES ('c')");
             // The earlier refresh sorted the rows to a, b, f, so 'c' belongs at row 2 and arrives
             // as a single insert, not as a reset.
             d.refresh();
         },
         "ins 2-2, chg 0-3, chg 3-3", "a, b, c, f"},
        {"a refresh removes rows deleted elsewhere",
         [this](Dataset& d) {
             // The expected events remove row 2 ('c') before row 0 ('a'). Row 0 therefore still
             // names 'a' when its removal is told.
             sql("DELETE FROM Dive WHERE Name IN ('a', 'c')");
             d.refresh();
         },
         "rem 2-2, rem 0-0, chg 0-1, chg 1-1", "b, f"},
        {"reopen resets",
         [](Dataset& d) {
             d.close();
             d.open();
         },
         "reset, chg 0-0", "b, f"},
        {"changes made while controls are disabled arrive as one reset",
         [](Dataset& d) {
             // While controls are disabled, none of these changes is told one by one. After the
             // reopen the rows are b, f; 'g' is appended, then 'b', now first, is removed, leaving
             // f, g.
             d.disableControls();
             d.append();
             d.field("Name").setValue("g");
             d.post();
             d.first();
             d.remove();
             d.enableControls();
         },
         "reset, chg 0-0", "f, g"},
    };
    // Each step's events and warnings are taken afterwards, so nothing from one step is counted in
    // the next.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action(ds);
        EXPECT_EQ(events.take(), step.events);
        EXPECT_EQ(firstColumn(model), step.rows);
        EXPECT_EQ(g_modelWarnings.join("\n").toStdString(), "");
        g_modelWarnings.clear();
    }
}

TEST_F(DatasetModelTest, DetailRowsFollowTheirMasterAndPassTheModelTester) {
    sql("INSERT INTO Owner (Idx, Name) VALUES (1, 'ann'), (2, 'bob')");
    sql("INSERT INTO Dive (Name, OwnerIdx) VALUES ('a1', 1), ('b1', 2), ('a2', 1)");
    Dataset owners(db), dives(db);
    owners.setTable("Owner", {"Idx"});
    dives.setTable("Dive", {"Name"});
    // Each dive row shows only while its OwnerIdx equals the current owner's Idx.
    dives.setMaster(&owners, {"Idx"}, {"OwnerIdx"});
    owners.open();
    dives.open();
    DatasetModel model(dives);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    ModelEvents events(model);

    // Moving to the second owner (Idx 2) swaps in a new detail list. The test expects a reset and
    // then only b1.
    owners.next();
    EXPECT_EQ(events.take(), "reset, chg 0-0");
    EXPECT_EQ(firstColumn(model), "b1");
    dives.append();
    dives.field("Name").setValue("b2");
    dives.post();
    // The posted row belongs to the current owner, so it appears as an insert after b1 and not as
    // a reset.
    EXPECT_EQ(events.take(), "ins 1-1, chg 1-1");
    owners.first();
    EXPECT_EQ(firstColumn(model), "a1, a2");
    owners.next();
    EXPECT_EQ(firstColumn(model), "b1, b2");
    EXPECT_EQ(g_modelWarnings.join("\n").toStdString(), "");
}

TEST_F(DatasetModelTest, AnEntryInTheAppendedRowPostsThatRow) {
    sql("INSERT INTO Dive (Name) VALUES ('b'), ('d')");
    Dataset ds(db);
    ds.setTable("Dive", {"Name"});
    ds.open();
    DatasetModel model(ds);
    ds.append();
    // The appended row counts as a model row: 2 stored plus 1 appended.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.setData(model.index(2, 0), "e"));
    // Entering a value in the appended row posts it, so the dataset is back in Browse with 3
    // stored rows.
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(firstColumn(model), "b, d, e");
}

} // namespace

// A view that follows the dataset may fail to read when the held-back change is told (another
// program holds the logbook): leaving the scope by an exception keeps that exception (a second
// one would end the program), and leaving it normally hands the view's failure on.
TEST_F(DatasetModelTest, AFailingFollowerOfHeldBackChangesNeverEndsTheProgram) {
    sql("INSERT INTO Dive (Name) VALUES ('a')");
    Dataset ds(db);
    ds.setTable("Dive", {"Name"});
    ds.open();
    QObject context;
    // Every told change makes this follower throw, so the guard's end of the held-back change has
    // to cope with a throwing follower.
    QObject::connect(&ds, &Dataset::datasetChanged, &context,
                     [] { throw std::runtime_error("the follower could not read"); });
    // The guard is left while the logic_error unwinds the stack. The test expects that exception
    // to arrive, not the follower's runtime_error.
    const auto changeHeldBack = [&] {
        ControlsDisabled quiet(ds);
        ds.close();
        ds.open();
        throw std::logic_error("the change failed");
    };
    try {
        changeHeldBack();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "the change failed");
    }
    bool told = false;
    // Here the guard's scope is left normally, and the change it held back reaches the follower.
    // The follower's runtime_error is expected to come out of the block.
    try {
        ControlsDisabled quiet(ds);
        ds.close();
        ds.open();
    } catch (const std::runtime_error& e) {
        told = true;
        EXPECT_STREQ(e.what(), "the follower could not read");
    }
    EXPECT_TRUE(told);
    // In both cases the guard ends the disabled state, even though the follower threw.
    EXPECT_FALSE(ds.controlsDisabled());
}
