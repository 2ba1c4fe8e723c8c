/*
 * Computes the picture viewer's window size and position. FitToPicture takes the largest window
 * the screen allows, shrinks the client to fit the picture into it with its proportions kept, and
 * then moves the window left or up where it would run past that limit. AspectResize turns a size
 * the user drags to into one with the picture's aspect ratio.
 */
#include "logbook/ImageViewFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TFitResult FitToPicture(const TFitInput& in) {
    // The largest window is the full-screen client plus the frame, less the sizing frame on both
    // sides.
    const int maxWidth = in.FullScreenClient.width() + in.Frame.width() - 2 * in.SizingFrame;
    const int maxHeight = in.FullScreenClient.height() + in.Frame.height() - 2 * in.SizingFrame;
    TFitResult out;
    // A picture larger than the screen is made smaller with its proportions kept.
    const int roomW = maxWidth - in.Frame.width();
    const int roomH = maxHeight - in.Frame.height();
    out.Client = in.Picture;
    // A picture is only ever shrunk. A smaller one, an empty one, or a screen with no room keeps
    // the picture's size.
    if (!in.Picture.isEmpty() && roomW > 0 && roomH > 0 &&
        (in.Picture.width() > roomW || in.Picture.height() > roomH)) {
        // With room 1000×700 and picture 2000×1000, the factors are 0.5 and 0.7. The smaller, 0.5,
        // gives a client of 1000×500.
        const double factor =
            std::min(double(roomW) / in.Picture.width(), double(roomH) / in.Picture.height());
        out.Client = QSize(std::clamp(int(std::lround(in.Picture.width() * factor)), 1, roomW),
                           std::clamp(int(std::lround(in.Picture.height() * factor)), 1, roomH));
    }
    const int width = out.Client.width() + in.Frame.width();
    const int height = out.Client.height() + in.Frame.height();
    // The limits count from the screen's own corner, which need not be (0, 0).
    const QPoint pos = in.WindowPos - in.ScreenOrigin;
    out.WindowPos = in.WindowPos;
    // The window is moved only left or up, and only on the side that overruns.
    if (pos.x() + width > maxWidth)
        out.WindowPos.setX(in.ScreenOrigin.x() + maxWidth - width);
    if (pos.y() + height > maxHeight)
        out.WindowPos.setY(in.ScreenOrigin.y() + maxHeight - height);
    return out;
}

std::optional<QSize> AspectResize(QSize picture, QSize frame, QSize lastAccepted, QSize proposed) {
    if (picture.width() == 0 || picture.height() == 0 || proposed == lastAccepted)
        return std::nullopt;
    const int dW = std::abs(proposed.width() - lastAccepted.width());
    const int dH = std::abs(proposed.height() - lastAccepted.height());
    auto halfUp = [](double v) { return int(std::floor(v + 0.5)); };
    // Picture 4:3, frame 0, last 400×300. A proposal of 410×400 (dW 10, dH 100) keeps the width
    // and gives 410×308. A proposal of 500×310 (dW 100, dH 10) keeps the height and gives 413×310.
    // A change of width alone keeps the width.
    if (dH == 0 || (dW > 0 && dH > dW)) {
        const int imageHeight =
            halfUp(double(proposed.width() - frame.width()) * picture.height() / picture.width());
        return QSize(proposed.width(), imageHeight + frame.height());
    }
    const int imageWidth =
        halfUp(double(proposed.height() - frame.height()) * picture.width() / picture.height());
    return QSize(imageWidth + frame.width(), proposed.height());
}
