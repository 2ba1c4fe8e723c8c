// The screen panels: full paints, the readout's partial redraws, and pictures of both panels and
// their printables written as PNG files (to FL_PANEL_PNG_DIR when set, to look at).

#include "diveview/panels/BackgroundStyles.h"
#include "diveview/panels/PanelArtwork.h"
#include "diveview/panels/QRPhData.h"
#include "diveview/panels/QRTissue.h"
#include "diveview/ui/PhData.h"
#include "diveview/ui/Tissue.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Registers the font through RegisterArialStandIn, then calls grab(), which runs the widget's
// paint so that Rendered() holds a full picture.
void paintNow(QWidget& w) {
    platform::draw::RegisterArialStandIn();
    w.grab();
}

} // namespace

TEST(PanelWidgets, PhDataRedrawsBarsAndDialInPlace) {
    TPhData panel;
    panel.resize(290, 280); // c = 10, e = 20: dial (160, 80)-(280, 200), bubble 60..80 x 20..200
    panel.SetTachoVisible(true);
    panel.SetMetricTacho(true);
    panel.PhysGraph.Bubble.BarBrush = Qt::green;
    paintNow(panel);
    // The bubble bar starts empty, so its lower part is not yet in the bar colour.
    EXPECT_NE(panel.Rendered().pixelColor(70, 190), QColor(Qt::green));

    panel.PhysGraph.Bubble.SetValue(100);
    // RedrawBars updates Rendered() without a full paint. At value 100 the bar reaches near its
    // top, at y = 30.
    panel.RedrawBars();
    EXPECT_EQ(panel.Rendered().pixelColor(70, 30), QColor(Qt::green));

    // Position 0 points down from the centre (220, 140), 180 up.
    const QPoint down(220, 165), up(220, 115);
    EXPECT_EQ(panel.Rendered().pixelColor(down), QColor(Qt::red));
    EXPECT_EQ(panel.Rendered().pixelColor(220, 183), QColor(Qt::red)); // inside the head
    panel.PhysGraph.Arrow.Position = 180;
    // RedrawDial repaints the dial in place, so the old downward arrow is erased as well as the
    // new one drawn.
    panel.RedrawDial();
    EXPECT_EQ(panel.Rendered().pixelColor(up), QColor(Qt::red));
    EXPECT_NE(panel.Rendered().pixelColor(down), QColor(Qt::red));

    // Hidden, the dial is not drawn again.
    panel.SetTachoVisible(false);
    paintNow(panel);
    // A full paint with the dial hidden sets the baseline image. A later RedrawDial must leave it
    // identical.
    const QImage before = panel.Rendered();
    panel.PhysGraph.Arrow.Position = 0;
    panel.RedrawDial();
    EXPECT_EQ(panel.Rendered(), before);
}

TEST(PanelWidgets, TissueRedrawsBars) {
    TTissue panel;
    panel.resize(500, 300); // bar 0 at 51..87 x 11..278
    panel.TissGraph.Bars[0].BarBrush = Qt::green;
    paintNow(panel);
    EXPECT_EQ(panel.Rendered().pixelColor(60, 270), QColor(Qt::green)); // design-time 5 %
    EXPECT_NE(panel.Rendered().pixelColor(60, 20), QColor(Qt::green));
    // A value above 100 still fills bar 0 only up to its top edge near y = 20.
    panel.TissGraph.Bars[0].SetValue(101);
    panel.RedrawBars();
    EXPECT_EQ(panel.Rendered().pixelColor(60, 20), QColor(Qt::green));
    panel.TissGraph.Bars[0].SetValue(0);
    // At value 0 even the bottom pixel loses the bar colour.
    panel.RedrawBars();
    EXPECT_NE(panel.Rendered().pixelColor(60, 270), QColor(Qt::green));
}

TEST(PanelWidgets, PicturesOfThePanels) {
    QTemporaryDir temporary;
    const QByteArray wanted = qgetenv("FL_PANEL_PNG_DIR");
    // When the variable is unset or empty, the files go to a temporary folder that is removed when
    // the test ends.
    const QString folder = wanted.isEmpty() ? temporary.path() : QString::fromLocal8Bit(wanted);
    // mkpath creates the chosen folder if it does not exist yet.
    QDir().mkpath(folder);
    auto save = [&](const QImage& image, const QString& name) {
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
    };
    const QColor colours[] = {QColor(0x008000), Qt::red, QColor(0x800080)};
    // The sizes cover a short panel, a wide panel and a tall, narrow one.
    const QSize sizes[] = {{142, 110}, {142, 60}, {300, 200}, {60, 160}};
    for (const QSize size : sizes) {
        const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
        TPhData phys;
        phys.resize(size);
        phys.SetTachoVisible(true);
        // Only the 300-wide size draws the non-metric dial.
        phys.SetMetricTacho(size.width() != 300);
        phys.PhysGraph.Bubble.SetValue(30);
        phys.PhysGraph.Temp.SetValue(65);
        phys.PhysGraph.Temp.BarBrush = Qt::blue;
        phys.PhysGraph.Power.SetValue(100);
        phys.PhysGraph.Arrow.Position = TachoPosition(18, true);
        paintNow(phys);
        save(phys.Rendered(), "phys-" + tag);

        TTissue tissue;
        tissue.resize(size);
        for (int i = 0; i < 8; ++i) {
            // Bar values run 10, 22, … 94, and the three brush colours repeat by bar index.
            tissue.TissGraph.Bars[i].SetValue(12 * i + 10);
            tissue.TissGraph.Bars[i].BarBrush = colours[i % 3];
        }
        paintNow(tissue);
        save(tissue.Rendered(), "tissue-" + tag);

        // With the first background style in place of the grid.
        tissue.TissGraph.TissGrid = BackgroundStyle1Picture();
        phys.PhysGraph.PictBarBack = BackgroundStyle1Picture();
        // After the grid and bar backgrounds are swapped, grab() repaints both panels.
        tissue.grab();
        phys.grab();
        save(tissue.Rendered(), "tissue-style1-" + tag);
        save(phys.Rendered(), "phys-style1-" + tag);

        TQRPhData qrPhys;
        // The printable panels copy the screen panels' graph state and get bounds matching the
        // screen size.
        qrPhys.AssignPhysGraph(phys.PhysGraph);
        TQRTissue qrTissue;
        qrTissue.AssignTissGraph(tissue.TissGraph);
        qrPhys.Bounds = qrTissue.Bounds = QRect(QPoint(0, 0), size);
        for (auto [paint, name] :
             {std::pair<std::function<void(platform::draw::Canvas&)>, QString>{
                  [&](platform::draw::Canvas& c) { qrPhys.Paint(c); }, "qrphys-"},
              {[&](platform::draw::Canvas& c) { qrTissue.Paint(c); }, "qrtissue-"}}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            platform::draw::PainterCanvas canvas(painter);
            paint(canvas);
            // The painter is ended before saving so that all drawing is finished on the image.
            painter.end();
            save(image, name + tag);
        }
    }
    QImage style2 = BackgroundStyle2Picture(), style3 = BackgroundStyle3Picture();
    // In the rgb() layout, 0x20A0FF is red 255, green 160 and blue 32, an orange. 0x60C0E0 below
    // is red 224, green 192 and blue 96, a tan.
    DrawBackgroundStyle2(style2, 0x20A0FF);
    DrawBackgroundStyle3(style3, 0x60C0E0);
    // Scaling widens the 4-column gradients to 64 columns, so they can be seen in the saved file.
    save(BackgroundStyle1Picture().scaled(64, 256), "style1");
    save(style2.scaled(64, 256), "style2-orange");
    save(style3.scaled(64, 256), "style3-tan");
    save(DialFaceArtwork(true), "art-dial-metric");
    save(DialFaceArtwork(false), "art-dial-imperial");
    save(DialLabelArtwork(), "art-dial-label");
    save(BarLabelArtwork(), "art-bar-label");
    save(BarGridArtwork(), "art-grid");
}

// On a printer of 600 dots per inch the panels' texts keep the size in points they have on
// screen; the panels keep their fonts for the next device.
TEST(PanelWidgets, PrintedPanelsKeepTheirFontsInPoints) {
    platform::draw::RegisterArialStandIn();
    TQRTissue tissue;
    TQRPhData physiology;
    // 600 dots per inch against 96 on screen gives a scale of 6.25.
    const double scale = 600 / 96.0;
    struct Case {
        const char* name;
        std::function<void(platform::draw::Canvas&, const QRect&, double)> print;
        std::function<int()> font;
    };
    const Case cases[] = {
        {"tissue", [&](auto& c, const QRect& r, double s) { tissue.Print(c, r, s); },
         [&] { return tissue.TissGraph.TissFont.height; }},
        {"physiology", [&](auto& c, const QRect& r, double s) { physiology.Print(c, r, s); },
         [&] { return physiology.PhysGraph.PhysFont.height; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int font = c.font();
        // Records every text draw made while printing into a 200 by 150 area scaled by s, and
        // collects each text's font height in order.
        const auto heights = [&](double s) {
            platform::draw::RecordingCanvas canvas;
            c.print(canvas, QRect(0, 0, int(200 * s), int(150 * s)), s);
            std::vector<int> out;
            for (const platform::draw::DrawOp& op : canvas.ops)
                if (op.kind == platform::draw::DrawOp::Text)
                    out.push_back(op.font.height);
            return out;
        };
        const std::vector<int> screen = heights(1), printer = heights(scale);
        ASSERT_FALSE(screen.empty());
        // Both scales must draw the same texts in the same order.
        ASSERT_EQ(screen.size(), printer.size());
        for (size_t i = 0; i < screen.size(); ++i)
            EXPECT_NEAR(printer[i], screen[i] * scale, scale) << i;
        // The font height read after both prints must equal the one read before, so Print leaves
        // the panel's font unchanged.
        EXPECT_EQ(c.font(), font);
    }
}
