/*
 * Works out where the linked picture control draws its picture and its message lines.
 * PictureDrawRect picks the picture's own size, a proportional fit or the whole control, and then
 * may centre it. The path helpers pass straight through to the platform's picture-path functions.
 */
#include "logbook/LinkedImageLayout.h"

#include "platform/picture/PictureFiles.h"

#include <algorithm>
#include <cmath>

QRect PictureDrawRect(QSize control, QSize picture, const TPictureDrawOptions& options) {
    QRect r;
    if (!options.Stretch) {
        // Unstretched, the picture keeps its own size at the control's corner.
        r = QRect(QPoint(0, 0), picture);
    } else if (options.KeepProportions && picture.width() > 0 && picture.height() > 0) {
        // A 400×100 picture in a 200×100 control gives factors 0.5 and 1; the smaller makes it
        // 200×50.
        const double factor = std::min(double(control.width()) / picture.width(),
                                       double(control.height()) / picture.height());
        // Halves round to even, as the drawing code of the control's platform did.
        r = QRect(0, 0, int(std::nearbyint(picture.width() * factor)),
                  int(std::nearbyint(picture.height() * factor)));
    } else {
        r = QRect(QPoint(0, 0), control);
    }
    if (options.CenterImage) {
        // An icon is centred by its own size, but r keeps its stretched size and is only shifted.
        // A 200×50 rectangle in a 200×100 control moves down by 25.
        const QSize own = options.Icon ? picture : r.size();
        r.translate((control.width() - own.width()) / 2, (control.height() - own.height()) / 2);
    }
    return r;
}

int PathLineY(int controlHeight, int fontHeight) {
    // With the negative font height -16 in a 100 px control, the line sits at (100 - 16) / 2 = 42,
    // and never above 1.
    return std::max(1, (controlHeight + fontHeight) / 2);
}

TMessageLines MessageLinesY(int controlHeight, int fontHeight) {
    int m = (controlHeight + fontHeight) / 2;
    // The floor keeps MessageY = m + fontHeight at least 1. With a 100 px control and font -16, m
    // is 42, the message goes at 26 and the name at 58.
    if (m < 1 - fontHeight)
        m = 1 - fontHeight;
    return {m + fontHeight, m - fontHeight};
}

bool PathHasFolder(const QString& path) {
    return platform::picture::PicturePathHasFolder(path);
}

QString FolderWithSeparator(const QString& path) {
    return platform::picture::PictureFolder(path);
}

QString FileNameOf(const QString& path) {
    return platform::picture::PictureFileName(path);
}
