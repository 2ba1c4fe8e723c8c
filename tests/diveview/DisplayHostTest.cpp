// The display's screen host: clears and paints again for a new type, draws values over the last
// drawing when asked.

#include "diveview/ui/FormDisplay.h"

#include <gtest/gtest.h>

TEST(DisplayHost, NewTypeRepaintsAndRedrawValuesDrawsOver) {
    TFormDisplay form;
    form.resize(300, 300);
    form.Display.SetLCDType(dsDCKP);
    const QImage orvisto = form.grab().toImage();
    // The lower part of the control is button face: only the Orvisto picture, centred.
    const QColor face = orvisto.pixelColor(150, 295);
    form.Display.SetLCDType(dsDCKC);
    const QImage both = form.grab().toImage();
    EXPECT_NE(both.pixelColor(150, 260), orvisto.pixelColor(150, 260)); // Brev now
    EXPECT_EQ(orvisto.pixelColor(150, 295), face);

    const QImage before = form.Rendered();
    form.Display.Brev.PressureShown = 0;
    form.Display.RedrawValues();
    EXPECT_NE(form.Rendered(), before);
    EXPECT_EQ(form.Rendered().size(), QSize(300, 300));
}
