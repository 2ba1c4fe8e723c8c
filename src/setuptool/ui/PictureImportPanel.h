#pragma once
// The import part of the setup tool's Pictures page: the picture and text import pages, the
// folder controls, the grey sliders, the preview with its name, ">>" and the saving of device
// pictures. The rules live in TPictureWorkbench and the export functions; this panel shows them.
//
// The main window connects the hooks: ">>" hands the shown picture to `OnUpload`; the device
// pictures to save come from `SelectedDevicePictures`. Threads: UI thread only.

#include "platform/dialogs/Prompts.h"
#include "setuptool/pictures/PictureExport.h"
#include "setuptool/pictures/PictureWorkbench.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class TElidedLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TPictureImportPanel : public QWidget {
    Q_OBJECT
public:
    TPictureImportPanel(platform::Prompts& prompts, QWidget* parent = nullptr);

    // ">>": the picture in the preview under the name shown.
    std::function<void(const TPictureUpload&)> OnUpload;
    // The device pictures selected in the main window's lists, in list order.
    std::function<std::vector<TDevicePicture>()> SelectedDevicePictures;

    // The Pictures page was shown: folder list at the current folder, pictures hidden, picture
    // import page, default text font, no extra spacing.
    void PageShown();
    // The presence lamp: with it lit an import switches the sliders on and ">>" is usable.
    void SetDevicePresent(bool present);
    // A device picture was clicked in the main window's lists: it shows in the preview (and is
    // what ">>" uploads); its pictures may be saved.
    void ShowDevicePicture(const TDevicePicture& picture);

    // The grey sliders on or off, each back at its middle, without a conversion (the device went
    // away: off).
    void EnableGreySliders(bool enable);

    // Imports the picture file at `path` as a click in the file list does.
    void ImportFile(const QString& path);
    // Saves the selected device pictures as SavePicFileButton does.
    void SaveDevicePictures();

    const TPictureWorkbench& Workbench() const { return m_bench; }
    QString CurrentFolder() const;

signals:
    // An imported file or typed text is now in the preview (the main window deselects its lists
    // and unchecks its start-up box).
    void importShown();

private:
    QWidget* BuildPicturePage();
    QWidget* BuildTextPage();
    QWidget* BuildFolderControls();
    QWidget* BuildGreyPanel();
    QWidget* BuildPreview();

    void GrayscaleSlideChange();
    void ShowPreview(bool visible);
    void ShowSource(bool visible);
    void UpdateUploadButton();
    void SetFolder(const QString& folder);
    void RefreshFolders();
    void RefreshFiles();
    void DirectoryListBoxDblClick(QListWidgetItem* item);
    void TextEditorChange();
    void TextPageShown();
    void ResetFilename();
    void UpdateTextName();
    void ShowTextName(const QString& name);
    void SaveTextPicture();
    void NewFolder();
    QString TextExtension() const;
    QStringList EditorLines() const;

    platform::Prompts& m_prompts;
    TPictureWorkbench m_bench;
    bool m_present = false;
    bool m_textPageSeen = false;
    bool m_inTextChange = false;
    QFont m_textFont;

    QString m_folder;                        // the folder shown, the program's current one
    QFileSystemWatcher* m_watcher = nullptr; // the folder shown and those above it
    QTabWidget* m_pages = nullptr;
    QLabel* m_source = nullptr;
    QComboBox* m_filter = nullptr;
    QListWidget* m_files = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QToolButton* m_font = nullptr;
    QSpinBox* m_shift = nullptr;
    QToolButton* m_clear = nullptr;
    QComboBox* m_filterTxt = nullptr;
    QToolButton* m_saveAs = nullptr;
    QLineEdit* m_filename = nullptr;
    QPushButton* m_saveApply = nullptr;
    QComboBox* m_drives = nullptr;
    TElidedLabel* m_folderPath = nullptr;
    QListWidget* m_folders = nullptr;
    QToolButton* m_newFolder = nullptr;
    QLineEdit* m_folderName = nullptr;
    QPushButton* m_apply = nullptr;
    QGroupBox* m_greyPanel = nullptr;
    QSlider* m_black = nullptr;
    QSlider* m_gray = nullptr;
    QSlider* m_white = nullptr;
    QLabel* m_preview = nullptr;
    TElidedLabel* m_name = nullptr;
    QPushButton* m_upload = nullptr;
    QPushButton* m_savePictures = nullptr;
};
