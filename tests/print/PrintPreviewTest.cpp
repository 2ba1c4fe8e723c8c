// The preview window: its page text and moves, the zoom steps and their limit, and the fit modes
// kept in the form storage across previews.

#include "print/ui/PrintPreview.h"
#include "support/ui/WaysOut.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

using platform::report::DisplayList;

namespace {

DisplayList Pages(int count) {
    DisplayList list;
    list.pageCount = count;
    list.page = {60, 80, 5, 5, 5, 5, false};
    return list;
}

class PrintPreviewTest : public ::testing::Test {
protected:
    platform::settings::FormStorage Storage() {
        return {platform::settings::SettingsStore(folder.filePath("settings.ini")), "PrintPreview"};
    }
    QTemporaryDir folder;
};

TEST_F(PrintPreviewTest, OnePageReportHasNoPageMoves) {
    TPrintPrevForm form(Pages(1), {}, Storage());
    EXPECT_EQ(form.PageStatus(), " Page 1 of 1");
    for (const char* name :
         {"ToolButtonFirstPage", "ToolButtonPriorPage", "ToolButtonNextPage", "ToolButtonLastPage"})
        EXPECT_FALSE(form.ToolButton(name)->isEnabled()) << name;
}

// The first preview ever is centred on the main window, also when the print dialog opened it,
// and stays on the screen.
TEST_F(PrintPreviewTest, FirstPreviewIsCentredOnTheMainWindowOnTheScreen) {
    QWidget main;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    main.setGeometry(screen.adjusted(20, 40, -20, -20));
    main.show();
    QDialog dialog(&main);
    dialog.setGeometry(main.geometry().left(), main.geometry().top(), 100, 100);
    auto* form = new TPrintPrevForm(Pages(1), {}, Storage(), &dialog);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    const QRect frame = form->frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QPoint centre = main.frameGeometry().center();
    if (frame.width() <= main.frameGeometry().width() &&
        frame.height() <= main.frameGeometry().height())
        EXPECT_LE((frame.center() - centre).manhattanLength(), 2);
    form->close();
}

TEST_F(PrintPreviewTest, PageMovesFollowTheButtons) {
    TPrintPrevForm form(Pages(3), {}, Storage());
    EXPECT_TRUE(form.ToolButton("ToolButtonNextPage")->isEnabled());
    form.ToolButton("ToolButtonNextPage")->trigger();
    EXPECT_EQ(form.PageStatus(), " Page 2 of 3");
    form.ToolButton("ToolButtonLastPage")->trigger();
    form.ToolButton("ToolButtonNextPage")->trigger();
    EXPECT_EQ(form.PageStatus(), " Page 3 of 3");
    form.ToolButton("ToolButtonFirstPage")->trigger();
    form.ToolButton("ToolButtonPriorPage")->trigger();
    EXPECT_EQ(form.PageStatus(), " Page 1 of 3");
}

// A page button is offered only where it can move: not back from the first page, not on from
// the last, also after printing found nothing to print on.
TEST_F(PrintPreviewTest, PageButtonsAreDisabledWhereTheyCannotMove) {
    int printed = 0;
    TPrintPrevForm::TCommands commands;
    commands.Print = [&] { return ++printed < 0; };
    TPrintPrevForm form(Pages(3), commands, Storage());
    struct Step {
        const char* button; // pressed before the check; null: none
        const char* status;
        bool back, on;
    };
    const Step steps[] = {{nullptr, " Page 1 of 3", false, true},
                          {"ToolButtonNextPage", " Page 2 of 3", true, true},
                          {"ToolButtonLastPage", " Page 3 of 3", true, false},
                          {"ToolButtonPrint", " Page 3 of 3", true, false},
                          {"ToolButtonPriorPage", " Page 2 of 3", true, true},
                          {"ToolButtonFirstPage", " Page 1 of 3", false, true},
                          {"ToolButtonPrint", " Page 1 of 3", false, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button ? step.button : "opened");
        if (step.button)
            form.ToolButton(step.button)->trigger();
        EXPECT_EQ(form.PageStatus(), step.status);
        EXPECT_EQ(form.ToolButton("ToolButtonFirstPage")->isEnabled(), step.back);
        EXPECT_EQ(form.ToolButton("ToolButtonPriorPage")->isEnabled(), step.back);
        EXPECT_EQ(form.ToolButton("ToolButtonNextPage")->isEnabled(), step.on);
        EXPECT_EQ(form.ToolButton("ToolButtonLastPage")->isEnabled(), step.on);
    }
    EXPECT_EQ(printed, 2);
}

// The page on screen is as large as the zoom says, from the first preview on, where the 100 %
// button is down.
TEST_F(PrintPreviewTest, PageShowsAtTheSizeItsZoomSays) {
    DisplayList a4 = Pages(1);
    a4.page.width = 210;
    a4.page.length = 297;
    const QSizeF paper(210, 297);
    {
        TPrintPrevForm form(a4, {}, Storage());
        form.show();
        EXPECT_TRUE(form.ToolButton("ToolButtonZoom100")->isChecked());
        EXPECT_EQ(form.ZoomStatus(), " 100%");
        EXPECT_EQ(form.PageSize(), print::PagePixels(form.logicalDpiX(), 100, paper));
        for (int i = 0; i < 6; ++i)
            form.ToolButton("ToolButtonZoomOut")->trigger();
        EXPECT_EQ(form.ZoomStatus(), " 40%");
        EXPECT_EQ(form.PageSize(), print::PagePixels(form.logicalDpiX(), 40, paper));
        form.close();
    }
    TPrintPrevForm again(a4, {}, Storage()); // the kept zoom comes back as it was
    EXPECT_EQ(again.Zoom(), 40);
    EXPECT_EQ(again.PageSize(), print::PagePixels(again.logicalDpiX(), 40, paper));
}

// Every way out of the preview keeps its zoom for the next one, as Close does.
TEST_F(PrintPreviewTest, EveryWayOutKeepsTheZoom) {
    for (const auto& [name, wayOut] : WaysOut([](QWidget& w) {
             w.findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
         })) {
        SCOPED_TRACE(name);
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        QFile::remove(file);
        {
            TPrintPrevForm form(Pages(1), {}, Storage());
            form.show();
            form.ToolButton("ToolButtonZoom100")->trigger();
            form.ToolButton("ToolButtonZoomOut")->trigger();
            const int zoom = form.Zoom();
            ASSERT_LT(zoom, 100);
            wayOut(form);
            EXPECT_FALSE(form.isVisible());
            TPrintPrevForm again(Pages(1), {}, Storage());
            EXPECT_EQ(again.Zoom(), zoom);
        }
    }
}

TEST_F(PrintPreviewTest, ZoomOutStopsAtTenZoomInGoesOn) {
    TPrintPrevForm form(Pages(1), {}, Storage());
    form.ToolButton("ToolButtonZoom100")->trigger();
    EXPECT_EQ(form.ZoomStatus(), " 100%");
    for (int i = 0; i < 12; ++i)
        form.ToolButton("ToolButtonZoomOut")->trigger();
    EXPECT_EQ(form.Zoom(), 10);
    EXPECT_EQ(form.ZoomStatus(), " 10%");
    for (int i = 0; i < 30; ++i)
        form.ToolButton("ToolButtonZoomIn")->trigger();
    EXPECT_EQ(form.Zoom(), 310);
}

TEST_F(PrintPreviewTest, FitModeIsKeptAcrossPreviewsAndResizes) {
    {
        TPrintPrevForm form(Pages(2), {}, Storage());
        form.show();
        form.ToolButton("ToolButtonZoomToWidth")->trigger();
        EXPECT_FALSE(form.ToolButton("ToolButtonZoomOut")->isEnabled());
        form.close();
    }
    TPrintPrevForm again(Pages(2), {}, Storage());
    EXPECT_EQ(again.Mode(), print::ZoomMode::Width);
    EXPECT_TRUE(again.ToolButton("ToolButtonZoomToWidth")->isChecked());
    EXPECT_FALSE(again.ToolButton("ToolButtonZoomOut")->isEnabled());
    EXPECT_FALSE(again.ToolButton("ToolButtonZoomIn")->isEnabled());
    again.show();
    again.resize(500, 420);
    QCoreApplication::sendPostedEvents();
    const int narrow = again.Zoom();
    again.resize(900, 420);
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(again.Zoom(), narrow); // the width is fitted again
    EXPECT_EQ(again.Mode(), print::ZoomMode::Width);
    again.ToolButton("ToolButtonZoom100")->trigger();
    EXPECT_TRUE(again.ToolButton("ToolButtonZoomOut")->isEnabled());
    EXPECT_EQ(again.Zoom(), 100);
}

// Fitted once, the page is fitted again in the next preview to the view it is shown in, and a
// kept zoom below the smallest step is not taken back.
TEST_F(PrintPreviewTest, FitIsTakenFromTheShownViewAndTinyZoomIsNotRestored) {
    DisplayList a4 = Pages(1);
    a4.page.width = 210;
    a4.page.length = 297;
    const auto fitted = [&](TPrintPrevForm& form) {
        const QSize view = form.findChild<QScrollArea*>("QRPreview")->viewport()->size();
        return print::FittedZoom(print::ZoomMode::Fit, 0, form.logicalDpiX(), view - QSize(8, 8),
                                 QSizeF(210, 297));
    };
    {
        TPrintPrevForm form(a4, {}, Storage());
        form.show();
        form.ToolButton("ToolButtonZoomToFit")->trigger();
        form.close();
    }
    {
        TPrintPrevForm again(a4, {}, Storage());
        again.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(again.Mode(), print::ZoomMode::Fit);
        EXPECT_GE(again.Zoom(), print::kMinZoom);
        EXPECT_EQ(again.Zoom(), fitted(again));
        again.ToolButton("ToolButtonZoom100")->trigger();
        again.close();
    }
    Storage().writeInteger("QRPreview", "Zoom", 1);
    TPrintPrevForm tiny(a4, {}, Storage());
    EXPECT_EQ(tiny.Zoom(), print::kFirstZoom);
    EXPECT_EQ(tiny.ZoomStatus(), " 100%");
}

TEST_F(PrintPreviewTest, PrintAndSaveAsPdfRunTheirCommands) {
    int printed = 0;
    QString saved;
    TPrintPrevForm::TCommands commands;
    commands.Print = [&] { return ++printed > 1; };
    commands.AskPdfPath = [] { return QStringLiteral("/tmp/out.pdf"); };
    commands.SaveAsPdf = [&](const QString& path) { saved = path; };
    TPrintPrevForm form(Pages(1), commands, Storage());
    form.ToolButton("ToolButtonSaveAsPdf")->trigger();
    EXPECT_EQ(saved, "/tmp/out.pdf");
    form.show();
    form.ToolButton("ToolButtonPrint")->trigger(); // nothing to print on: the window stays
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ToolButton("ToolButtonPrint")->isEnabled());
    form.ToolButton("ToolButtonPrint")->trigger();
    EXPECT_EQ(printed, 2);
    EXPECT_FALSE(form.isVisible());
}

// How far a button's picture stands out from its background (its corner): the summed difference
// of every pixel's lightness.
double Contrast(const QImage& image) {
    const int background = qGray(image.pixel(0, 0));
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += std::abs(qGray(image.pixel(x, y)) - background);
    return sum;
}

// A disabled tool button looks disabled: its picture stands out from the bar less than half as
// much as when enabled.
TEST_F(PrintPreviewTest, DisabledButtonsLookDisabled) {
    TPrintPrevForm form(Pages(3), {}, Storage());
    auto* bar = form.findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    for (const char* name :
         {"ToolButtonFirstPage", "ToolButtonPriorPage", "ToolButtonNextPage", "ToolButtonLastPage",
          "ToolButtonZoomOut", "ToolButtonZoomIn", "ToolButtonPrint", "ToolButtonSaveAsPdf"}) {
        QAction* action = form.ToolButton(name);
        QWidget* button = bar->widgetForAction(action);
        ASSERT_TRUE(button) << name;
        action->setEnabled(true);
        const double enabled = Contrast(button->grab().toImage());
        action->setEnabled(false);
        const double disabled = Contrast(button->grab().toImage());
        EXPECT_GT(enabled, 0) << name;
        EXPECT_LT(disabled, 0.5 * enabled) << name;
    }
}

} // namespace
