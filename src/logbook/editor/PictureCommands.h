#pragma once
// What the dive editor's picture commands act on: the site and wreck picture grids of the
// Location page, the buddy and fish pictures, and the picture viewer. Pure rules; the editor's
// picture controls ask them before they touch a table.

#include <QString>

// The sheet the Location page's sub-page control shows.
enum class TSiteSheet { Site, WreckPictures, Other };

// The picture table a grid command acts on.
enum class TPictureTable { None, SitePictures, WreckPictures };

// The site's pictures on the Site sheet; the wreck's pictures on the Wreck Pictures sheet only
// when the site shown has wrecks (else the wreck table may stand on a hidden wreck of another
// site); nothing on any other sheet.
TPictureTable PictureTableFor(TSiteSheet sheet, bool siteHasWrecks);

struct TPopupItems {
    bool Load = true;
    bool Delete = false;
    bool Show = false;
};

// The grid popup: "Load/Insert Image" always; "Delete Image" and "Show Image viewer" when the
// table the sheet's commands act on has rows.
TPopupItems ContainerPopupItems(TSiteSheet sheet, bool siteHasWrecks, bool tableHasRows);

// The editor's pages that show a single picture.
enum class TPicturePage { Location, Buddies, Fish, Other };

// The buddy and fish popup: "Delete Image" and "Show Image viewer" when the page's own picture
// field is not empty.
TPopupItems ImagePopupItems(TPicturePage page, const QString& buddyPicture,
                            const QString& fishPicture);

// The error text of a picture that is no longer where its row says; the path in double quotes.
QString MissingPictureText(const QString& path);
