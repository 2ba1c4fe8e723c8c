#pragma once
// The picture viewer's window rules: fitting the window to a picture within the screen, and
// keeping the picture's aspect ratio while the user resizes. Pure functions.

#include <QPoint>
#include <QSize>
#include <optional>

struct TFitInput {
    QSize Picture;          // the picture's size
    QPoint WindowPos;       // the window's top-left (frame included)
    QSize Frame;            // window size less client size
    QSize FullScreenClient; // client size of a window covering the whole screen
    int SizingFrame = 0;    // width of the system's sizing frame
    QPoint ScreenOrigin;    // top-left of the screen's usable area
};

struct TFitResult {
    QSize Client;     // the new client size
    QPoint WindowPos; // moved so the window does not extend past the maximum
};

TFitResult FitToPicture(const TFitInput& in);

// The size the window takes when the user proposes `proposed`; nothing (keep the proposal) while
// the picture's size is unknown or when the proposal equals the last accepted size. The side
// that changed less decides.
std::optional<QSize> AspectResize(QSize picture, QSize frame, QSize lastAccepted, QSize proposed);
