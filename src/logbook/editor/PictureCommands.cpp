/*
 * Pure rules for which picture table a grid command acts on and which popup items are offered;
 * nothing here reads a table.
 */
#include "logbook/editor/PictureCommands.h"

TPictureTable PictureTableFor(TSiteSheet sheet, bool siteHasWrecks) {
    switch (sheet) {
    case TSiteSheet::Site:
        return TPictureTable::SitePictures;
    case TSiteSheet::WreckPictures:
        return siteHasWrecks ? TPictureTable::WreckPictures : TPictureTable::None;
    case TSiteSheet::Other:
        break;
    }
    return TPictureTable::None;
}

TPopupItems ContainerPopupItems(TSiteSheet sheet, bool siteHasWrecks, bool tableHasRows) {
    // Delete and Show always go together. On the Wreck Pictures sheet of a site without wrecks
    // they stay off even when the wreck table has rows.
    const bool rows = PictureTableFor(sheet, siteHasWrecks) != TPictureTable::None && tableHasRows;
    return {true, rows, rows};
}

TPopupItems ImagePopupItems(TPicturePage page, const QString& buddyPicture,
                            const QString& fishPicture) {
    // Only the Buddies and Fish pages can enable them; the Location page always gets Load alone.
    const bool shown = (page == TPicturePage::Buddies && !buddyPicture.isEmpty()) ||
                       (page == TPicturePage::Fish && !fishPicture.isEmpty());
    return {true, shown, shown};
}

QString MissingPictureText(const QString& path) {
    return QStringLiteral("The image file does not exist in the original location. Move the file "
                          "back or delete the image from the database.\nPath: \"") +
           path + QLatin1Char('"');
}
