// The link monitor's window offscreen: its state line at the window's own size.

#include "link/ui/LinkMonitorWindow.h"
#include "core/base/AppContext.h"
#include "link/LinkMonitor.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Every line the state line can show, the connected line of each known computer among them, is
// drawn whole within the label at the monitor's size.
TEST(LinkMonitorWindow, EveryStateLineShowsWhole) {
    TAppContext context;
    TLinkMonitor monitor{TLinkTiming{}};
    TIrDAMonitorDialog window(monitor);
    window.show();
    QCoreApplication::processEvents();
    const QSize size = window.size();
    const std::vector<std::string> lines = LinkInfoLines();
    for (const char* line :
         {"Connected with Corvane Zenthra Holt", "Connected with Corvane Kesto Dax",
          "Not connected with Corvane dive computer"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    for (const std::string& line : lines) {
        const QString text = QString::fromStdString(line);
        emit monitor.infoChanged(text);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.InfoLb->text(), text);
        EXPECT_LE(window.InfoLb->fontMetrics().horizontalAdvance(text),
                  window.InfoLb->contentsRect().width())
            << line;
        EXPECT_EQ(window.size(), size) << "the window keeps its size";
    }
}
