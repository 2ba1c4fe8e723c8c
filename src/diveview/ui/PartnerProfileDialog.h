#pragma once
// The "Open Partner Profile" dialog: a folder tree and the folder's logbook files, the chosen
// logbook's dives (highest number first) and its diver's name. The logbook is opened read-only
// on a connection of the dialog's own and closed with it. The first show ever centres it on the
// main window; after that it comes back where it was last closed (settings section
// "\PartnerProfile"). UI thread only.

#include "diveview/form/PartnerProfile.h"

#include <QDialog>
#include <memory>

class QFileSystemModel;
class QLineEdit;
class QListView;
class QTableWidget;
class QTreeView;

class TOpenPartnerProfile : public QDialog {
    Q_OBJECT
public:
    // folder: where the folder tree starts.
    TOpenPartnerProfile(const QString& folder, const QString& key, QWidget* parent = nullptr);
    ~TOpenPartnerProfile() override;

    QTreeView* DirectoryListBox = nullptr;
    QListView* FileListBox = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* BuddieName = nullptr;

    // Opens a logbook file as a click in the file list does; another extension closes it.
    void SelectFile(const QString& path);
    QString Folder() const;
    // The dive chosen, when a logbook is open and a row is current.
    std::optional<TPartnerDive> ChosenDive() const;
    QString DiverText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDives();

    QString FKey;
    QFileSystemModel *FFolders = nullptr, *FFiles = nullptr;
    std::unique_ptr<TPartnerLogbook> FLogbook;
    std::vector<TPartnerDiveLine> FLines;
    bool FShown = false;
};
