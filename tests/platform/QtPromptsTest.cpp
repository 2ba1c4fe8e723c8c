/*
 * Shows real message boxes through QtPrompts and checks that they fit the primary screen: a very
 * long text or a single long word is cut so that its start stays, and a short text appears
 * unchanged. showAndClose starts a repeating 10 ms timer before making the blocking call. The
 * timer finds the active modal box, measures it and rejects it, which lets the call return.
 */
#include "platform/ui/QtPrompts.h"

#include "support/ui/TestApp.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Shown {
    int height = 0;
    QString text;
};

// Shows one box through the prompts and notes its laid-out height and text before closing it.
template <typename Ask> Shown showAndClose(Ask ask) {
    testApp();
    Shown shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Until the box is open there is no modal widget, and the tick does nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The box is laid out before it is measured, so the height read is the one it would be
        // shown at.
        box->adjustSize();
        shown = {box->frameGeometry().height(), box->text()};
        box->reject();
    });
    closer.start(10);
    // The call blocks inside the box's own event loop, which is where the timer fires.
    ask();
    return shown;
}

} // namespace

TEST(QtPrompts, ALongMessageKeepsItsFirstLinesAndFitsTheScreen) {
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("Line %1 of a very long reason").arg(i);
    lines.last() = QStringLiteral("The last line");
    const QString longText = lines.join(QLatin1Char('\n'));
    // Twenty thousand characters with no break anywhere, so the text cannot be wrapped to fit.
    const QString oneWord = QString(20000, QLatin1Char('x'));
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();

    const Shown error = showAndClose([&] { platform::QtPrompts().error(longText); });
    EXPECT_LE(error.height, screenHeight);
    EXPECT_TRUE(error.text.startsWith(QStringLiteral("Line 0 of a very long reason\nLine 1 ")));
    EXPECT_FALSE(error.text.contains(QStringLiteral("The last line")));

    const Shown question = showAndClose([&] { platform::QtPrompts().yesNo(oneWord); });
    EXPECT_LE(question.height, screenHeight);
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("xxxx")));

    const QString shortText = QStringLiteral("The logbook could not be written.");
    EXPECT_EQ(showAndClose([&] { platform::QtPrompts().warning(shortText); }).text, shortText);
}
