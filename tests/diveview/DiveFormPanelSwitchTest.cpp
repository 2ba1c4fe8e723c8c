// Showing a dive lays the instrument panel out as a fresh start does, whatever came before it: a
// dive without a profile or an empty logbook hides the buzzer line and draws another display, and
// neither may leave the next dive's display smaller than its least size.

#include "DisplayRecording.h"
#include "SegmentReadback.h"
#include "core/base/AppContext.h"
#include "demodives/SyntheticDives.h"
#include "diveview/layout/DiveLayout.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/TemperaturePanel.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

int typeOf(int family) {
    return family <= 2 ? (family << 12) | 0x11 : family;
}

TDiveRecord diveOf(int family) {
    demodives::TSyntheticDive d;
    d.ModelType = family <= 2 ? 17 : family;
    d.Variant = family <= 2 ? family : 0;
    d.BottomMinutes = 10;
    d.MaxDepthCm = 3300; // deep enough for a stop
    TDiveRecord r;
    r.Profile = demodives::SyntheticStream(d);
    r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(d.ModelType));
    r.DiveComputerType = typeOf(family);
    r.SecFact = 0;
    r.Tank1Volume = 12;
    r.DPressure = 120;
    return r;
}

// A dive whose profile and log were lost: its summary values only.
TDiveRecord withoutProfile() {
    TDiveRecord r;
    r.DiveComputerType = 28;
    r.SecFact = 0;
    r.MaxDepth = 21;
    r.DiveTime = 38.0 / 1440;
    r.MinWaterTemperature = 18;
    r.O2Fraction = 21;
    r.NostopDeco = -4;
    return r;
}

// The dive window in an MDI area, framed at the size it asks for, as the main window holds it.
class HostedDiveForm {
public:
    HostedDiveForm() {
        area.resize(1016, 600);
        form = new TDiveForm(fakeCalcFactory());
        form->Links.CurrentDive = [this] { return dive; };
        const QSize wanted = form->size();
        sub = area.addSubWindow(form);
        form->show();
        sub->resize(sub->size() - form->size() + wanted);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
    void show(const TDiveRecord& r) {
        dive = r;
        form->ResetZoom();
        form->RefreshDive();
        QCoreApplication::processEvents();
    }
    // The window's first size: as tall as it must be.
    void sizeToLeast() {
        sub->resize(sub->width(), sub->height() - form->height() + form->minimumHeight());
        QCoreApplication::processEvents();
    }
    QMdiArea area;
    TDiveForm* form = nullptr;
    QMdiSubWindow* sub = nullptr;
    TDiveRecord dive;
};

struct PanelLayout {
    QSize window;
    QRect displayPart, display, tissue, phData;
};

std::ostream& operator<<(std::ostream& os, const PanelLayout& l) {
    const auto r = [&os](const QRect& q) {
        os << q.x() << "," << q.y() << " " << q.width() << "x" << q.height() << "; ";
    };
    os << "window " << l.window.width() << "x" << l.window.height() << "; part ";
    r(l.displayPart);
    os << "display ";
    r(l.display);
    os << "tissue ";
    r(l.tissue);
    os << "physiology ";
    r(l.phData);
    return os;
}

PanelLayout panelOf(const HostedDiveForm& h) {
    const TDiveForm& f = *h.form;
    return {h.sub->size(), f.DisplayPart->geometry(), f.Display->geometry(), f.Tissue->geometry(),
            f.PhData->geometry()};
}

// Every digit the display shows reads back, none left out, none below the legible size.
void readDisplayBack(TDiveForm& form) {
    TDisplay& d = form.Display->Display;
    const int w = form.Display->width(), h = form.Display->height();
    if (d.LCDType() != dsDCKL)
        ReadBackSegmentGlyphs(d, w, h);
    else
        d.Paint(*std::make_unique<platform::draw::RecordingCanvas>(), QRect(0, 0, w, h));
    for (const TLCD* model : std::initializer_list<const TLCD*>{&d.Orvisto, &d.Brev, &d.KestoRul,
                                                                &d.HockeyPuck, &d.Zenthra})
        EXPECT_EQ(model->TextsLeftOut, 0) << model->ModelName();
    EXPECT_GE(SmallestDigitDrawn(d, w, h), platform::draw::kLegibleTextHeight);
    // The physiology panel shows what it draws anew (a new background draws it anew): the dial
    // the dive brings, where it has one. The dial drawn again over itself may darken a few
    // smoothed pixels of its edge.
    const auto grabbed = [](QWidget* w) {
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = grabbed(form.PhData);
    form.PhData->SetBarBackground(form.PhData->PhysGraph.PictBarBack);
    const QImage anew = grabbed(form.PhData);
    ASSERT_EQ(shown.size(), anew.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != anew.pixel(x, y);
    EXPECT_LE(differing, shown.width() * shown.height() / 100) << "the physiology panel";
    // The physiology panel keeps the room it draws in.
    EXPECT_GE(form.PhData->height(), form.PhData->minimumSizeHint().height());
    EXPECT_LE(form.PhData->mapTo(&form, QPoint(0, form.PhData->height())).y(), form.height());
}

TEST(DiveFormPanelSwitch, EachDiveLaysOutThePanelAsAFreshStartDoes) {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    const struct {
        const char* name;
        TDiveRecord dive;
        std::vector<int> families;
    } runs[] = {
        // Kesto Rul T, Orvisto with Brev, Kesto Rul Z, Orvisto, hockey puck, Zenthra.
        {"a dive without a profile", withoutProfile(), {24, 20, 28, 16, 18, 0}},
        // The first download into an empty logbook, then the others.
        {"an empty logbook", {}, {0, 16, 20, 24, 28, 18}},
    };
    for (const auto& run : runs) {
        HostedDiveForm hosted;
        hosted.show(run.dive);
        hosted.sizeToLeast();
        for (const int family : run.families) {
            SCOPED_TRACE(testing::Message() << "after " << run.name << ", family " << family);
            const TDiveRecord dive = diveOf(family);
            hosted.show(dive);
            TDiveForm& form = *hosted.form;
            ASSERT_TRUE(form.View().HasProfile());
            // The window holds what it shows.
            EXPECT_GE(form.height(), form.minimumHeight());
            EXPECT_LE(form.height(), hosted.sub->contentsRect().height());
            // The same dive shown first, in a window of its first size: the display there has
            // the least room it is given; here, after other dives, it has no less.
            HostedDiveForm fresh;
            fresh.show(dive);
            fresh.sizeToLeast();
            const PanelLayout first = panelOf(fresh);
            const PanelLayout now = panelOf(hosted);
            EXPECT_GE(now.display.height(), first.display.height()) << now << "\n" << first;
            EXPECT_GE(now.tissue.height(), divelayout::kInfoMinHeight) << now;
            EXPECT_GE(now.phData.height(), first.phData.height()) << now << "\n" << first;
            const int last = form.View().LastIndex();
            // At the surface, on the bottom and at the stop.
            for (const int sample : {0, last / 2, last - 60}) {
                SCOPED_TRACE(testing::Message() << "sample " << sample);
                form.MoveCursorTo(sample);
                readDisplayBack(form);
                if (testing::Test::HasFailure())
                    return;
            }
        }
    }
}

// Framed at its least size, with and without the temperature panel, the window shows every time,
// depth and the CNS of its data row whole (no "…" stands for one) and the instrument panel whole
// beside the profile.
TEST(DiveFormPanelSwitch, AtItsLeastSizeEveryTimeAndDepthShowsWhole) {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    for (const bool temperature : {false, true}) {
        SCOPED_TRACE(temperature ? "temperature panel shown" : "no temperature panel");
        HostedDiveForm hosted;
        TDiveForm& form = *hosted.form;
        form.Links.TopTexts = [] {
            TTopTexts t;
            t.Interval = QStringLiteral("12:45");
            t.Immersion = QStringLiteral("10:15 AM");
            t.MaxDepth = QStringLiteral("131.2 ft");
            t.DiveTime = QStringLiteral("888");
            t.DesatAfter = QStringLiteral("23:59");
            t.OutTime = QStringLiteral("11:02 PM");
            return t;
        };
        form.ShowTemperature(temperature);
        hosted.show(diveOf(0)); // gas consumption shown
        ASSERT_TRUE(form.View().Labels().AirMaxShown);
        hosted.sub->resize(hosted.sub->size() - form.size() + form.minimumSize());
        QCoreApplication::processEvents();
        ASSERT_EQ(form.size(), form.minimumSize());

        // Only the gas consumption may give way to the "…", never a time, a depth or the CNS.
        for (const QString& line :
             form.LabelHiddenValues->toolTip().split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith("Gas cons") || line.startsWith("Max cons"))
                << line.toStdString();
        for (const QLabel* l : {form.DBText3, form.DBText16, form.DBText4, form.DBText5,
                                form.LbAvDepth, form.vCns, form.DBText11, form.DBText17}) {
            SCOPED_TRACE(l->objectName().toStdString() + " " + l->text().toStdString());
            EXPECT_TRUE(l->isVisibleTo(&form));
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
            const QRect box(l->mapTo(form.ProfileInfoPanel, QPoint(0, 0)), l->size());
            EXPECT_LE(box.right(), form.ProfileInfoPanel->width() - 1);
        }
        // Left to right, each area whole: temperature, profile, instruments.
        const QWidget* profile = form.ProfileInfoPanel->parentWidget();
        EXPECT_GE(profile->width(), profile->minimumWidth());
        EXPECT_EQ(form.InfoPanel->width(), form.InfoPanel->minimumWidth());
        EXPECT_LE(form.InfoPanel->geometry().right(), form.width() - 1);
        EXPECT_GT(form.InfoPanel->x(), profile->geometry().right());
        if (temperature) {
            EXPECT_EQ(form.TempPanel->x(), 0);
            EXPECT_LT(form.TempPanel->geometry().right(), profile->x());
        }
    }
}

// A dive whose display needs more height grows the window's frame; where the document area has
// room the frame moves up (or left) to stay whole in it, not over the windows below it.
TEST(DiveFormPanelSwitch, AGrowingFrameStaysInTheDocumentArea) {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    HostedDiveForm hosted;
    hosted.show(diveOf(0));
    hosted.sizeToLeast();
    const QRect area = hosted.area.viewport()->rect();
    // At the bottom right of the area, as a tile above nothing.
    hosted.sub->move(area.right() + 1 - hosted.sub->width(),
                     area.bottom() + 1 - hosted.sub->height());
    const QSize start = hosted.sub->size();
    bool grew = false;
    for (const int family : {20, 28, 24, 18, 16}) {
        SCOPED_TRACE(family);
        TDiveRecord dive = diveOf(family);
        hosted.show(dive);
        const QRect frame = hosted.sub->geometry();
        grew = grew || frame.height() > start.height() || frame.width() > start.width();
        EXPECT_LE(hosted.form->minimumHeight(), hosted.sub->contentsRect().height());
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    EXPECT_TRUE(grew) << "a display needed more room than the first";
}

} // namespace
