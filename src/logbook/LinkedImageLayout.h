#pragma once
// Where the linked picture control draws its picture and its message lines. Pure functions.
//
// Font heights follow the drawing convention of the control's texts: negative, the em height in
// pixels with a minus sign; a text is drawn with the top of its cell at the given y.

#include <QRect>
#include <QSize>
#include <QString>

struct TPictureDrawOptions {
    bool Stretch = false;
    bool KeepProportions = false;
    bool CenterImage = true;
    bool Icon = false; // an icon keeps its own size whatever the rectangle
};

// The rectangle the picture is drawn into within a control of `control` size.
QRect PictureDrawRect(QSize control, QSize picture, const TPictureDrawOptions& options);

// The line of a path alone (empty path): y of its text cell.
int PathLineY(int controlHeight, int fontHeight);

struct TMessageLines {
    int MessageY; // "Picture not found!" or "Invalid picture!", above the middle
    int NameY;    // the file name, below the middle
};
TMessageLines MessageLinesY(int controlHeight, int fontHeight);

// Stored paths: "/" separates folders, and so does a backslash in a converted path.
bool PathHasFolder(const QString& path);
QString FolderWithSeparator(const QString& path); // "" when the path has no folder
QString FileNameOf(const QString& path);
