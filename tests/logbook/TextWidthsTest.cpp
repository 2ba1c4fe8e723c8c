// The dive table's measured cell texts: the width a text needs in the font asked for, also after
// the font changed.

#include "logbook/ui/TextWidths.h"

#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

int measured(const QFont& font, const QString& text) {
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

TEST(TextWidths, EachTextInEachFontAsMeasured) {
    QFont small;
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(20);
    TTextWidths widths;
    const QString texts[] = {"", "7", "12:45", "Blue Hole, Dahab", "Blue Hole, Dahab", "7"};
    for (const QFont& font : {small, large, small}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(font.pointSize()) + " pt");
            EXPECT_EQ(widths.Width(font, text), measured(font, text));
        }
    }
    EXPECT_GT(widths.Width(large, "12:45"), widths.Width(small, "12:45"));
}

// Paging through a large logbook shows ever new texts: what is kept stays within its bound, and a
// text measured again after the bound was reached still has its width.
TEST(TextWidths, KeepsAtMostTheirBoundWhileEveryTextComes) {
    const QFont font;
    TTextWidths widths;
    qsizetype most = 0;
    for (int dive = 1; dive <= 3 * int(TTextWidths::MostKept); ++dive) {
        widths.Width(font, QString::number(dive));
        most = std::max(most, widths.Kept());
    }
    EXPECT_LE(most, TTextWidths::MostKept);
    EXPECT_EQ(widths.Width(font, "1"), measured(font, "1"));
}
