#pragma once
// ZenthraSetup's main window: the presence of a Zenthra, the lists of its pictures and
// languages, language and firmware files from the PC, and every infrared action with its
// progress. The rules of the lists live in TSetupDirectory; the engine runs on a worker (see
// TransferBridge) and reaches this window only through TTransferHost, on the UI thread.
//
// Threads: UI thread only.

#include "link/IrDAUnit.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"
#include "setuptool/main/SetupDirectory.h"
#include "setuptool/pictures/PictureExport.h"
#include "setuptool/pictures/PictureWorkbench.h"
#include "setuptool/transfer/CheckDevListThread.h"
#include "setuptool/transfer/SetupTiming.h"
#include "setuptool/transfer/TransferHost.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TElidedLabel;
class TLEDLabel;
class TPictureImportPanel;
class TTransferRunner;
namespace platform::thread {
class WorkerThread;
}

// The two confirmations a write needs; the program shows the modal windows, tests answer.
class TSetupDialogs {
public:
    virtual ~TSetupDialogs() = default;
    virtual bool FirmwareWizard(QWidget* owner) = 0;
    virtual bool LanguageDisclaimer(QWidget* owner, const QString& languageName) = 0;
};

class TMainForm : public QMainWindow, public TTransferHost {
    Q_OBJECT
public:
    TMainForm(platform::Prompts& prompts, platform::FileDialogs& files, TSetupDialogs& dialogs,
              TSetupTiming timing, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Pixels at 96 dpi between the window, frame included, and the available screen area's edges
    // at its first place.
    static constexpr int FirstPlaceMargin = 16;

    // TTransferHost, called by the engine through the bridge.
    TSetupAction SetupAction() const override { return m_action; }
    void PrepareUpload(TDeviceInfo& info) override;
    std::vector<TFileHeader> DirectoryEntries() const override { return m_directory.Entries(); }
    std::vector<TFileHeader> SelectedEntries() const override;
    int DefaultIndex() const override { return m_directory.DefaultIndex(); }
    void SetProgressMax(int max) override;
    void StepProgress() override;
    void SetProgressPosition(int position) override;
    void SetLastPartSent(bool last) override { m_lastPartSent = last; }
    void TransferDone(bool write, const TDeviceInfo& info) override;
    void Finish(bool failed) override;
    void EndProgram() override { m_endProgram = true; }

    // False when the socket layer could not start: the program ends then.
    bool SocketsStarted() const { return m_socketsStarted; }
    const TSetupDirectory& Directory() const { return m_directory; }
    bool Busy() const { return m_worker != nullptr; }
    bool DevicePresent() const;

    void ImportLangButtonClick();
    void LoadSWFileButtonClick();
    void WriteLangButtonClick();
    void WriteSWButtonClick();
    void DeleteFileButtonClick();
    void DeleteLangButtonClick();
    void ExitButtonClick();

signals:
    // An action is over and the window is usable again.
    void transferEnded(bool failed);
    // The program is to end (Exit, a clean-up done, a wrong device).
    void programEnds();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildAboutPage();
    QWidget* BuildPicturesPage();
    QWidget* BuildLanguagesPage();
    QWidget* BuildSoftwarePage();
    QWidget* BuildBottom();

    void TabPageControlChange(int index);
    void PicturesTabSheetShow();
    void LanguagesTabSheetShow();
    void SoftwareTabSheetShow();
    void UpdateDetected(const TPresence& presence);
    void LEDLabelIrDAChangeState();
    void RelistDevice();
    void StartAction(TSetupAction action, bool write, const QString& status);
    void StartTransfer(bool write);
    void PlaceFirst(int margin);
    void TransferThreadEnded();
    void EnableUI(bool enable, bool failed);
    // After a firmware write: what the device lists, told once (also when closing).
    void ReportFirmwareCheck();

    void ReadOnlyListBoxClick(QListWidgetItem* item);
    void PicturesListBoxClick(QListWidgetItem* item);
    void LangReadOnlyListBoxClick(QListWidgetItem* item);
    void LanguageListBoxClick(QListWidgetItem* item);
    void ShowPictureEntry(int key, bool userList);
    void ShowLanguageEntry(int key, bool userList);
    void CheckActive(bool pictures);
    void RestoreActive();
    void UploadPicture(const TPictureUpload& upload);
    void ParseReplies(const TDeviceInfo& info);
    void MarkFromInfo(std::int32_t infoReply, int fallback);
    void AddPictureItem(int key);
    void RemoveSelectedPictures();
    void RemoveSelectedLanguage();
    void ShowPictureCount();
    QString SelectionText() const;
    void ClearPictures();
    void ClearLanguages();
    void SetStatus(const QString& text);
    void SetSelectionText(const QString& text);
    void ResetLanguagePanels();
    void ResetSoftwarePanels();
    // False when nothing was chosen or the file could not be read (told); `fault` set when it is
    // no file to load.
    bool OpenFileBytes(const QString& title, const QString& filter, std::string& bytes,
                       QString& path, std::optional<QString>& fault);
    std::vector<TDevicePicture> SelectedDevicePictures() const;
    bool OnPage(QWidget* page) const;

    platform::Prompts& m_prompts;
    platform::FileDialogs& m_files;
    TSetupDialogs& m_dialogs;
    TSetupTiming m_timing;

    TSetupAction m_action = saIdle;
    TSetupDirectory m_directory;
    TFileHeader m_uploadHeader;
    std::string m_fileBuffer;
    std::string m_uploadPicture;
    std::array<std::uint8_t, 4> m_deviceAddress{};
    bool m_filesDeleted = false;
    bool m_refreshPictures = true;
    bool m_picDirectoryRead = false; // an empty directory is read once
    bool m_lastPartSent = false;
    bool m_relist = false; // the lists are read again once the action has ended
    bool m_importShown = false;
    int m_selectedKey = TSetupDirectory::None;
    // The entry marked active before a change of the active entry was started: a change that
    // fails leaves the mark where the device has it.
    int m_activeKeyBefore = TSetupDirectory::None;
    bool m_userListClicked = false;
    bool m_failed = false;
    bool m_endProgram = false;
    bool m_closing = false;
    // Closing was asked for while a transfer ran: the window closes when it has ended.
    bool m_closeWhenDone = false;
    // What the device listed after the last firmware write, and its firmware directory then.
    TFirmwareCheck m_firmwareCheck = TFirmwareCheck::NotWritten;
    std::string m_firmwareDirectory;
    bool m_socketsStarted = false;

    TIrDA m_transport;
    std::unique_ptr<TCheckDevListThread> m_presence;
    std::unique_ptr<TTransferHost> m_syncHost;
    std::unique_ptr<platform::Prompts> m_syncPrompts;
    std::unique_ptr<TTransferRunner> m_runner;
    std::unique_ptr<platform::thread::WorkerThread> m_worker;

    QTabWidget* m_pages = nullptr;
    QWidget* m_aboutPage = nullptr;
    QWidget* m_picturesPage = nullptr;
    QWidget* m_languagesPage = nullptr;
    QWidget* m_softwarePage = nullptr;
    QLabel* m_titlePicture = nullptr;
    TPictureImportPanel* m_importPanel = nullptr;
    QListWidget* m_readOnlyList = nullptr;
    QListWidget* m_picturesList = nullptr;
    TElidedLabel* m_pictureCount = nullptr;
    QCheckBox* m_startUpPic = nullptr;
    QPushButton* m_deleteFile = nullptr;
    QPushButton* m_importLang = nullptr;
    TElidedLabel* m_langFilename = nullptr;
    TElidedLabel* m_langVersion = nullptr;
    TElidedLabel* m_langDescr = nullptr;
    TElidedLabel* m_langSize = nullptr;
    QPushButton* m_writeLang = nullptr;
    QListWidget* m_langReadOnlyList = nullptr;
    QListWidget* m_languageList = nullptr;
    QCheckBox* m_defaultLang = nullptr;
    QPushButton* m_deleteLang = nullptr;
    QPushButton* m_loadSW = nullptr;
    TElidedLabel* m_swFilename = nullptr;
    TElidedLabel* m_swDescr = nullptr;
    TElidedLabel* m_swVersion = nullptr;
    TElidedLabel* m_swSize = nullptr;
    TElidedLabel* m_swChksum = nullptr;
    QPushButton* m_writeSW = nullptr;
    TLEDLabel* m_ledIrDA = nullptr;
    TLEDLabel* m_ledRead = nullptr;
    TLEDLabel* m_ledWrite = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_selection = nullptr;
};
