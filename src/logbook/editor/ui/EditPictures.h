#pragma once
// The dive editor's pictures: the site's and the wreck's picture grids on the Location page's
// sub-pages with their popup (load, delete, view), the buddy's and the fish's picture with their
// Load Image buttons and popup, the picture viewer call, and the repair of the other stored
// paths after a missing picture was replaced from another folder. The rules of what a command
// acts on are PictureCommands.h; this class places the controls and runs the commands inside the
// editor's transaction. Owned by the editor (a child object). UI thread only.

#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TDBLinkedImage;
class TDBPanelEdit;
class TDBViewGrid;
class TDiveData;
class TEditForm;
enum class TPictureTable;
enum class TSiteSheet;

namespace platform::db {
class Dataset;
class DataSource;
} // namespace platform::db

// A picture of one row with its "Load Image" button, in a box of its own that a page can place
// wherever its name edit is.
struct TPictureBox {
    QWidget* Box = nullptr;
    TDBLinkedImage* Image = nullptr;
    QPushButton* Load = nullptr;
};
TPictureBox MakePictureBox(QWidget* parent, platform::db::DataSource& source, const char* imageName,
                           const char* buttonName);

class TEditPictures : public QObject {
    Q_OBJECT
public:
    TEditPictures(TEditForm& form, TDiveData& data);

    // The grid popup's commands, on the grid of the sheet shown.
    void ContainerLoadClick();
    void ContainerDeleteClick();
    void ContainerPopupPopup();
    // The buddy and fish popup's commands, on the picture it was opened on.
    void ImagePopupPopup();
    void ActionLoadExecute();
    void ActionDeleteExecute();
    void ButtonLoadClick();
    void ButtonLoadFishClick();
    // Shows the picture of the page and sheet shown in the picture viewer.
    void ContainerShowImageViewWindow();
    // Writes typed captions and posts the picture rows being edited.
    void SavePictureRows();

    QTabWidget* PageControlSite = nullptr;
    QMenu* ContainerPopup = nullptr;
    QMenu* ImagePopup = nullptr;
    QAction* ContainerLoad = nullptr;
    QAction* ContainerDelete = nullptr;
    QAction* ActionLoad = nullptr;
    QAction* ActionDelete = nullptr;
    QAction* ActionShow = nullptr;
    // The picture the image popup was last opened on.
    TDBLinkedImage* PopupImage = nullptr;

private:
    struct TGrid {
        TDBViewGrid* Grid = nullptr;
        TDBLinkedImage* Image = nullptr;
        TDBPanelEdit* Caption = nullptr;
        platform::db::Dataset* Table = nullptr;
        QString TableName;
    };

    TGrid MakeGrid(QWidget* parent, platform::db::DataSource& source, platform::db::Dataset& table,
                   const QString& tableName, const char* grid, const char* image,
                   const char* caption, int columns, int rows, int width, int height);
    void BuildSiteSheets();
    void BuildPictureBoxes();
    void PlaceBox(const TPictureBox& box, const char* namePanel, const char* nameEdit, int page);
    void FollowList(const char* list, platform::db::Dataset& table);
    void AddContainerPopup(QWidget* control);
    void AddImagePopup(TDBLinkedImage* image);

    TSiteSheet ShownSiteSheet() const;
    bool SiteHasWrecks() const;
    TGrid* GridOf(TPictureTable table);
    void ShowWreckPictures();
    void LoadSingle(TDBLinkedImage* image);
    std::optional<QString> ChoosePicture();
    void RefusePicture(const QString& path);
    void RepairGridPaths(TGrid& grid, const QString& folder);
    void RepairRowPaths(platform::db::Dataset& table, const QString& tableName, const char* list,
                        const QString& folder);

    TEditForm& m_form;
    TDiveData& m_data;
    TGrid m_site, m_wreck;
    TDBLinkedImage* DBLinkedImageBuddy = nullptr;
    TDBLinkedImage* DBLinkedImageFish = nullptr;
    QWidget* TabSheetSite = nullptr;
    QWidget* TabSheetWreckPic = nullptr;
};

// Puts the pictures into the editor.
TEditPictures* InstallEditPictures(TEditForm& form, TDiveData& data);
