// Partner profiles without a window: a second logbook built here is read read-only, its dives
// listed highest first; partner traces get their colours and captions, widen the time axis, shift
// and come back, and go one at a time; a dive that does not decode adds nothing.

#include "diveview/form/PartnerProfile.h"
#include "core/base/DatabasePassword.h"
#include "demodives/SyntheticDives.h"
#include "diveview/form/DiveView.h"
#include "platform/db/Error.h"
#include "platform/dialogs/Prompts.h"
#include "platform/draw/RecordingCanvas.h"
#include "support/FakeCalc.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// Used as both the model type and the computer type, so the synthetic profile and log decode as
// one family.
constexpr int kFamily = 20;

TDiveRecord ownDive(int bottomMinutes, int maxDepthCm = 1800) {
    demodives::TSyntheticDive d;
    d.ModelType = kFamily;
    d.BottomMinutes = bottomMinutes;
    // Depth in centimetres; the default of 1800 is the depth of the view's own dive.
    d.MaxDepthCm = maxDepthCm;
    TDiveRecord r;
    r.Profile = demodives::SyntheticStream(d);
    // Log block sized for the same model type the profile is built with.
    r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(d.ModelType));
    r.DiveComputerType = kFamily;
    return r;
}

// A view over a bare chart, cursor, display and two extra graphs with no window, plus a partner
// logbook holding dives 12, 30 and 5.
class PartnerProfileTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TMultGraph graph;
    TGraphCursor cursor{&graph};
    TDisplay display;
    TPhysGraph phys;
    TTissGraph tissue;
    // Declared after the five parts it takes, so they are built first.
    TDiveView view{{graph, cursor, display, phys, tissue}, fakeCalcFactory()};
    storefixture::TestLogbook partner; // the buddy's logbook

    void SetUp() override {
        view.SetUpChart();
        view.ResetZoom();
        view.RefreshDive(ownDive(10));
        ASSERT_TRUE(view.HasProfile());
        // Dive 12 is the same dive as the view's own; dive 30 lasts longer; dive 5 is an empty
        // record with no profile.
        addPartnerDive(12, ownDive(10));
        addPartnerDive(30, ownDive(40));
        addPartnerDive(5, {});
        partner.db.executeScript(
            QStringLiteral(R"(INSERT INTO "UserName" ("Text", "Name") VALUES ('Buddy', 'Jones'))"));
    }
    // Inserts one dive row with bound values; Date, AltitudeIdx and MaxDepth are the same for
    // every dive.
    void addPartnerDive(qint64 number, const TDiveRecord& r) {
        platform::db::Statement st(
            partner.db,
            QStringLiteral(R"(INSERT INTO "Dives" ("DiveNumber", "Date", "DiveComputerType", )"
                           R"("Log", "Profile", "AltitudeIdx", "MaxDepth") )"
                           R"(VALUES (:n, 40000, :t, :log, :profile, 0, 20))"));
        st.bind(QStringLiteral(":n"), number);
        st.bind(QStringLiteral(":t"), r.DiveComputerType);
        st.bind(QStringLiteral(":log"), r.Log);
        st.bind(QStringLiteral(":profile"), r.Profile);
        st.execute();
    }
    // Finds the listed line by its number, then reads the full dive through that line's Row.
    // ADD_FAILURE does not stop the test, so an empty dive is returned and the caller goes on.
    TPartnerDive dive(TPartnerLogbook& book, int number) {
        for (const TPartnerDiveLine& l : book.Dives())
            if (l.DiveNumber == number)
                return *book.Dive(l.Row);
        ADD_FAILURE() << "no dive " << number;
        return {};
    }
    QString path() const { return partner.db.path(); }
};

TEST_F(PartnerProfileTest, TheLogbookListsItsDivesHighestFirstWithItsDiver) {
    // 4294967297 is 2^32 + 1; cut to 32 bits it would read as 1.
    addPartnerDive(4294967297, ownDive(10)); // a number beyond 32 bits is shown whole
    TPartnerLogbook book(path(), QString::fromLatin1(DefaultDatabasePassword));
    std::vector<qint64> numbers;
    for (const TPartnerDiveLine& l : book.Dives())
        numbers.push_back(l.DiveNumber);
    // Listed in descending order, so the number past 32 bits comes first.
    EXPECT_EQ(numbers, (std::vector<qint64>{4294967297, 30, 12, 5}));
    EXPECT_EQ(book.Dive(book.Dives().front().Row)->DiveNumber, 4294967297);
    EXPECT_EQ(book.Dives().front().Date, "06.07.2009");
    EXPECT_EQ(book.DiverText(), "Buddy");
    EXPECT_EQ(book.DiverName(), "Jones");
}

TEST_F(PartnerProfileTest, AFileThatIsNoLogbookDoesNotOpen) {
    QFile junk(partner.dir.filePath(QStringLiteral("junk.flb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' that are no database; opening it throws the database error.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(TPartnerLogbook(junk.fileName(), QString::fromLatin1(DefaultDatabasePassword)),
                 platform::db::Error);
}

TEST_F(PartnerProfileTest, PartnersGetTheirColoursShiftBackAndClearRemovesOnlyTheLast) {
    TPartnerLogbook book(path(), QString::fromLatin1(DefaultDatabasePassword));
    ASSERT_TRUE(
        InsertPartnerTrace(view, graph, dive(book, 12), book.DiverText(), fakeCalcFactory()));
    ASSERT_TRUE(
        InsertPartnerTrace(view, graph, dive(book, 12), book.DiverText(), fakeCalcFactory()));
    ASSERT_EQ(graph.NTraces(), 7);
    const struct {
        int trace;
        int colourValue;
    } colours[] = {{5, 32976}, {6, 33016}};
    for (const auto& c : colours) {
        const TTrace& t = *graph.Trace(c.trace);
        EXPECT_EQ(t.TraceStyle().color,
                  QColor(c.colourValue & 0xFF, (c.colourValue >> 8) & 0xFF, 0));
        EXPECT_EQ(t.TraceStyle().width, 2);
        EXPECT_EQ(t.Caption(), "Buddy #12");
        EXPECT_EQ(t.AxisUnit(), "PartnerTrace");
        // A partner trace takes the depth trace's range, and with the same dive it has the same Y
        // values.
        EXPECT_EQ(t.Min(), graph.Trace(0)->Min());
        EXPECT_EQ(t.Max(), graph.Trace(0)->Max());
        EXPECT_EQ(t.Y, graph.Trace(0)->Y); // the same dive
    }

    // A copy of the X values, for comparison after the shifts are undone.
    const TDoubleArray loaded = graph.Trace(6)->X;
    for (int i = 0; i < 3; ++i)
        view.ShiftPartnerProfile(1.0 / 15);
    // Three steps forward and one back give a net shift of 2/15, added to every X value.
    view.ShiftPartnerProfile(-1.0 / 15);
    EXPECT_NEAR(graph.Trace(6)->ShiftX, 2.0 / 15, 1e-12);
    EXPECT_NEAR(graph.Trace(6)->X[0], loaded[0] + 2.0 / 15, 1e-12);
    // Restore sets ShiftX back to 0 and X back to the loaded values, within rounding.
    view.RestorePartnerProfile();
    EXPECT_EQ(graph.Trace(6)->ShiftX, 0);
    for (std::size_t i = 0; i < loaded.size(); ++i)
        ASSERT_NEAR(graph.Trace(6)->X[i], loaded[i], 1e-9) << i;

    // Returns true while a partner remains after the removal and false once the last one is gone,
    // which matches how ClearPartnerProfile stops the repeat.
    EXPECT_TRUE(RemovePartnerTrace(graph));
    EXPECT_EQ(graph.NTraces(), 6);
    EXPECT_FALSE(RemovePartnerTrace(graph));
    EXPECT_EQ(graph.NTraces(), 5);
    EXPECT_FALSE(RemovePartnerTrace(graph)); // the dive's own traces stay
    EXPECT_EQ(graph.NTraces(), 5);
}

TEST_F(PartnerProfileTest, ALongerPartnerWidensTheTimeAxisAndAShorterOneLeavesIt) {
    TPartnerLogbook book(path(), QString::fromLatin1(DefaultDatabasePassword));
    const double ownMax = graph.XAxis()->Max();
    const double depthMin = graph.Trace(0)->Min();
    ASSERT_TRUE(
        InsertPartnerTrace(view, graph, dive(book, 12), book.DiverText(), fakeCalcFactory()));
    // A partner no longer than the own dive leaves the time axis as it was.
    EXPECT_EQ(graph.XAxis()->Max(), ownMax);
    ASSERT_TRUE(
        InsertPartnerTrace(view, graph, dive(book, 30), book.DiverText(), fakeCalcFactory()));
    EXPECT_GT(graph.XAxis()->Max(), ownMax);
    // The widened axis reaches the last x of the longer partner, trace 6.
    EXPECT_GE(graph.XAxis()->Max(), graph.Trace(6)->LastX);
    // The depth range and the zoom level are not changed by the insert.
    EXPECT_EQ(graph.Trace(0)->Min(), depthMin);
    EXPECT_EQ(view.Zoom().ZoomLevel, 0);
}

TEST_F(PartnerProfileTest, ADiveWithoutProfileOrThatDoesNotDecodeAddsNothing) {
    TPartnerLogbook book(path(), QString::fromLatin1(DefaultDatabasePassword));
    // Dive 5 has no profile, so nothing is inserted.
    EXPECT_FALSE(
        InsertPartnerTrace(view, graph, dive(book, 5), book.DiverText(), fakeCalcFactory()));
    TPartnerDive truncated = dive(book, 12);
    // Three bytes are too short to decode.
    truncated.Profile = truncated.Profile.left(3);
    EXPECT_FALSE(InsertPartnerTrace(view, graph, truncated, book.DiverText(), fakeCalcFactory()));
    // A factory that gives no calculator and sets a message makes the insert throw rather than
    // return false.
    const TCalcFactory noCalculator = [](QString* text) -> std::unique_ptr<ICalc> {
        *text = QStringLiteral("no calculator");
        return nullptr;
    };
    EXPECT_ANY_THROW(
        InsertPartnerTrace(view, graph, dive(book, 12), book.DiverText(), noCalculator));
    // None of the three attempts left a trace behind.
    EXPECT_EQ(graph.NTraces(), 5);
}

TEST_F(PartnerProfileTest, ADeeperPartnerKeepsTheTemperatureLabelsShort) {
    // The partner widens the own dive's temperature range (13 .. 23) to around 0, and being
    // deeper changes the grid count: the range no longer divides evenly, and the labels keep to
    // the decimals of the step.
    const struct {
        int partnerDepthCm;
        int grids;
        std::string labels;
    } cases[] = {
        {3200, 7, "-3 0.7 4.4 8.1 11.9 15.6 19.3 23"},
        {2700, 6, "-3 1.3 5.7 10 14.3 18.7 23"},
        {3800, 8, "-4 -0.625 2.75 6.125 9.5 12.875 16.25 19.625 23"}, // a short step as it is
    };
    platform::draw::RecordingCanvas canvas;
    for (const auto& c : cases) {
        view.RefreshDive(ownDive(10));
        // Checked on every pass, so each case starts from the own dive's 13 to 23 range with the
        // previous partner's widening gone.
        ASSERT_EQ(graph.Trace(1)->Min(), 13);
        ASSERT_EQ(graph.Trace(1)->Max(), 23);
        const TDiveRecord deep = ownDive(10, c.partnerDepthCm);
        TPartnerDive partnerDive;
        partnerDive.DiveNumber = 1;
        partnerDive.Profile = deep.Profile;
        partnerDive.Log = deep.Log;
        partnerDive.DiveComputerType = kFamily;
        ASSERT_TRUE(InsertPartnerTrace(view, graph, partnerDive, "Buddy", fakeCalcFactory()));
        // For example, at 2700 cm the range -3 to 23 spans 26 over 6 grids, a step of about 4.33,
        // so labels show one decimal: 1.3, 5.7.
        ASSERT_EQ(graph.yGrids(), c.grids) << c.partnerDepthCm;
        // Layout builds the Legend strings that are compared next.
        graph.Layout({0, 0, 800, 500}, canvas);
        EXPECT_EQ(graph.Trace(1)->Legend.join(" ").toStdString(), c.labels) << c.partnerDepthCm;
        // Takes the partner away so the next case adds its own as the only one.
        RemovePartnerTrace(graph);
    }
}

} // namespace

TEST_F(PartnerProfileTest, AtTheDeepestZoomPanRightReachesTheEndOfALongerPartner) {
    TPartnerLogbook book(path(), QString::fromLatin1(DefaultDatabasePassword));
    ASSERT_TRUE(
        InsertPartnerTrace(view, graph, dive(book, 30), book.DiverText(), fakeCalcFactory()));
    view.ResetZoom();
    view.RescaleAxes();
    // Zooms in until the button is disabled, with the loop capped at 40 steps.
    for (int i = 0; i < 40 && view.Buttons().ZoomIn; ++i)
        view.ZoomIn();
    ASSERT_EQ(view.Zoom().ZoomLevel, view.Zoom().MaxZoomLevel);
    // Pans while Pan Right is enabled; each enabled step has to advance PanStep by exactly one,
    // and the loop is capped at 400.
    for (int i = 0; i < 400 && view.Buttons().PanRight; ++i) {
        const int before = view.Zoom().PanStep;
        view.PanRight();
        ASSERT_EQ(view.Zoom().PanStep, before + 1) << "Pan Right enabled but the window stayed";
    }
    EXPECT_EQ(view.Zoom().PanStep, view.Zoom().MaxPanStep);
    // At the last pan step the window reaches the end of the longer partner, trace 5.
    EXPECT_GE(graph.XAxis()->Max(), graph.Trace(5)->LastX);
}
