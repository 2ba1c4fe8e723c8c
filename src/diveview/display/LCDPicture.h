#pragma once
// A display's background picture: its design size and a drawing of it in design pixels. Rendered
// at the size it is stretched to, so it stays sharp on a printer; the last rendering is kept.

#include <QImage>
#include <functional>
#include <memory>

class QPainter;

class TLCDPicture {
public:
    using Painter = std::function<void(QPainter&)>;
    TLCDPicture() = default;
    TLCDPicture(int width, int height, Painter paint);

    bool Empty() const { return FWidth <= 0 || FHeight <= 0 || !FPaint; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The picture drawn at this size (null when empty or the size has no area).
    QImage Rendered(const QSize& size) const;

private:
    int FWidth = 0, FHeight = 0;
    Painter FPaint;
    // Shared between copies of one picture: the display on screen and its print copy.
    std::shared_ptr<QImage> FCache = std::make_shared<QImage>();
};
