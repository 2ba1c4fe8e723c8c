#pragma once
// Texts of the linked picture control and the picture viewer.

#include <QString>

inline QString SPictureNotFound() {
    return QStringLiteral("Picture not found!");
}
inline QString SInvalidPicture() {
    return QStringLiteral("Invalid picture!");
}
inline QString SImageFileNotFound() {
    return QStringLiteral("The image file can not be found.");
}
inline QString SPictureViewCaption() {
    return QStringLiteral("Picture View");
}
