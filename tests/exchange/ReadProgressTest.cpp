// The progress window of imports, exports and logbook copies.

#include "exchange/ui/ReadProgress.h"
#include "core/base/AppContext.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// close() returns false while the window shows and the window stays visible; only HideProgress
// takes it down.
TEST(ReadProgress, ShowsTheCaptionAndCannotBeClosed) {
    TReadProgress form;
    EXPECT_EQ(form.windowTitle(), "Transferring Dives ...");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    form.ShowProgress();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());

    // With a maximum of 0, a step leaves the bar at 0 rather than moving it past its end.
    form.SetMaximum(0); // nothing to transfer: an empty bar
    form.StepIt();
    EXPECT_EQ(form.ProgressBar->value(), 0);
    form.SetMaximum(100);
    form.SetPosition(45);
    form.StepIt();
    // Position 45 plus one step of 1 gives 46.
    EXPECT_EQ(form.ProgressBar->value(), 46);
    form.HideProgress();
    EXPECT_FALSE(form.isVisible());
}

TEST(ReadProgress, CopiesGetTheWindowOfTheirContext) {
    TAppContext context;
    // Without a factory in the context, CreateReadProgress gives null; once ReadProgress is set,
    // it hands out a TReadProgress.
    EXPECT_EQ(CreateReadProgress(), nullptr);
    context.ReadProgress = &TReadProgress::Create;
    const std::unique_ptr<IReadProgress> p = CreateReadProgress();
    EXPECT_NE(dynamic_cast<TReadProgress*>(p.get()), nullptr);
}

} // namespace
