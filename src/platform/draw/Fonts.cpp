/*
 * Registers a sans font file from one of two fixed system paths, once per process, and maps three
 * requested family names onto the face it provides. Every later lookup of those families resolves
 * to that file, and the result of the first call is kept and returned again on each later call.
 */
#include "platform/draw/Fonts.h"

#include "platform/draw/Canvas.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace platform::draw {

bool RegisterArialStandIn() {
    // The state starts at -2 until the first call, becomes -1 when no file could be registered,
    // and otherwise holds the font database id. Only the first call touches the disk.
    static int id = -2;
    if (id == -2) {
        const char* paths[] = {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                               "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
        // This is set before the search, so a call that finds no usable file leaves -1 and never
        // searches again.
        id = -1;
        for (const char* path : paths)
            if (QFile::exists(QString::fromLatin1(path))) {
                id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
                // The first path that exists and loads wins. A file that exists but fails to load
                // lets the next path be tried.
                if (id >= 0)
                    break;
            }
        if (id >= 0) {
            // The family name is whatever the loaded file declares.
            const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
            QFont::insertSubstitution(QStringLiteral("Arial"), family);
            QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), family);
            // The face small panel captions switch to below 8 points.
            QFont::insertSubstitution(QStringLiteral("Small Fonts"), family);
            ForgetTextMeasures();
        }
    }
    return id >= 0;
}

} // namespace platform::draw
