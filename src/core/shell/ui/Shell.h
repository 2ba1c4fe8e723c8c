#pragma once
// The shell the features' windows plug into: what the main window offers a feature's
// registration function (its `_ui` library's Register...Commands) and the commands it adds.
// Thread: UI thread only.

#include "core/store/DCIdent.h"
#include "core/store/DiveCommands.h"
#include "core/store/HandheldRecords.h"

#include <QByteArray>
#include <QIcon>

class QWidget;
class TActionRegistry;
class TLogbookStoreServices;

class TShell {
public:
    virtual ~TShell() = default;

    // Where the feature's actions go; every one runs behind the command boundary.
    virtual TActionRegistry& Actions() = 0;
    // The parent of the feature's dialogs.
    virtual QWidget* ShellWindow() = 0;
    // The tool-bar and menu picture `index` of the program's set.
    virtual QIcon ButtonImage(int index) const = 0;
    // Whether the commands that need an open logbook may run.
    virtual bool LogbookOpen() const = 0;
    // The dives a command works on: the marked rows, else the current one; EndCommandSelection
    // forgets a selection of one dive the command took.
    virtual TDiveSelection CommandSelection() = 0;
    virtual void EndCommandSelection() = 0;
    // The status area, navigator and dive list follow a store through its services' signals.
    virtual void FollowStore(TLogbookStoreServices& services) = 0;
    // Stores a download's memory image into the open logbook, followed as FollowStore says; the
    // number of dives appended, -1 when the user refused a changed computer.
    virtual int StoreDownloadedDives(const QByteArray& Image, const TDCIdent& Ident, double PCTime,
                                     const THandheldRecords& Handheld, int Version, int StartNo,
                                     bool CheckComputer, bool ProgressByPosition) = 0;
    // How many dives a store of the download's memory image would append to the open logbook now
    // (0 without one); nothing is stored or told.
    virtual std::size_t NewDiveCount(const QByteArray& Image, const TDCIdent& Ident,
                                     int Version) = 0;
    // The navigator and the dive count show the dive list again.
    virtual void RefreshLogbookView() = 0;
    // The main window's caption.
    virtual QString ShellTitle() const = 0;
    // A document window (an MDI child) of the main window; its objectName names it.
    virtual void AddDocumentWindow(QWidget* window) = 0;
    // Brings a document window to the front, restored when minimised.
    virtual void ShowDocumentWindow(QWidget* window) = 0;
    // The dive list's marked rows: the commands' selection from now on.
    virtual void SetMarkedDives(const TDiveSelection& dives) = 0;
    // The status label of the marked dives.
    virtual void ShowMarkedCount(const QString& text) = 0;
    // The delete-dives command, with its question.
    virtual void DeleteMarkedDives() = 0;
};
