#pragma once
// The data module: one connection to the open logbook and one dataset per table, the detail
// datasets that follow the current dive, their data sources, and the operations that bind the
// module to a logbook file (open, create, save as).
//
// One instance, the application context's `DiveData`, serves the open logbook for the whole run;
// further instances live only for a copy between logbooks and skip the start-up work. UI thread
// only. The logbook operations report failures to the user (prompts()) and return false / No; they
// do not throw. Datasets throw platform::db::Error to their callers.

#include "core/base/AppContext.h"
#include "core/data/DiveList.h"
#include "core/data/LogbookCheck.h"
#include "core/data/LogbookTables.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/dialogs/Prompts.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

// Logbook format versions (times 10000).
inline constexpr std::int32_t CurrentLogbookVersion = 10212;
inline constexpr std::int32_t LowestConvertibleVersion = 6000;
inline constexpr const char* TemplateLogbookName = "FLLog.cfg";
inline constexpr const char* DefaultLogbookName = "NoName.flb";

// Writes a compacted copy of the logbook `source` to `target` (which must not exist), keyed with
// the database password. Engine errors throw platform::db::Error; a partial target is removed.
bool CompactLogbook(const QString& source, const QString& target);

// The module owns its table operations (`Tables`) and its dive list (`List`), both on its own
// connection and list dataset. Windows follow the module through its signals and those of `List`;
// the module never calls a window. Every signal is emitted on the UI thread from inside the
// operation named, and receivers are connected directly, so they run before the operation goes on.
class TDiveData : public QObject {
    Q_OBJECT
public:
    // `context`: whose switches (the open logbook's name), program folder and module slot the
    // module uses; it outlives the module.
    explicit TDiveData(TAppContext& context, QObject* parent = nullptr);
    ~TDiveData() override;

    TAppContext& Context;

    // The start-up work; runs only for the module the application context owns as DiveData,
    // not for the modules of a copy between logbooks. True when the program goes on: a logbook
    // is open, or the user cancelled the open dialog after a damaged logbook (none is open then).
    // False when the user cancelled the open dialog after any other failure: the program ends.
    bool DataModuleCreate();

    bool ConnectLogbook(const QString& file);
    bool OpenLogbook(const QString& file);
    platform::Answer CreateLogbookFromTemplate(const QString& file);
    platform::Answer NewLogbook(const QString& file);
    void SaveLogbookAs(const QString& target);

    // Closes every dataset of the module and drops a running check (before the connection
    // changes).
    void CloseDatasets();

    platform::db::Connection Connection;

    platform::db::Dataset tblDive, tblDiveTmp, tblTemp, tblRelationTmp, CopyQuery;
    platform::db::Dataset tblSite, tblLocation, tblWater, tblPlatform, tblBottom, tblBuddy, tblTank,
        tblFish, tblWeather, tblSurface, tblUnderwater, tblSuit, tblTankType, tblGear, tblActivity,
        tblType, tblWreck, tblUserName;
    platform::db::Dataset tblBuddyRel, tblGearRel, tblActivityRel, tblTypeRel, tblFishRel,
        tblMarker, tblDivePicture, tblBuddyQuery, tblGearQuery, tblActivityQuery, tblTypeQuery,
        tblFishQuery, tblConditionQuery, tblTank1Query, tblTank2Query, tblTank3Query,
        tblSitePictures, tblWreckPictures;

    // Declared after the connection and the list dataset they work on.
    TLogbookTables Tables;
    TDiveList List;
    // The background check of the open logbook: started by OpenLogbook, dropped by CloseDatasets.
    TLogbookCheck Check;

    platform::db::DataSource srcDive, srcSite, srcLocation, srcWater, srcPlatform, srcBottom,
        srcBuddy, srcTank, srcFish, srcWeather, srcSurface, srcUnderwater, srcSuit, srcTankType,
        srcGear, srcActivity, srcType, srcWreck, srcUserName, srcBuddyRel, srcGearRel,
        srcActivityRel, srcTypeRel, srcFishRel, srcMarker, srcDivePicture, srcBuddyQuery,
        srcGearQuery, srcActivityQuery, srcTypeQuery, srcFishQuery, srcConditionQuery,
        srcTank1Query, srcTank2Query, srcTank3Query, srcSitePictures, srcWreckPictures;

    QString DateEntryFormat; // short date format with a four-digit year

    void tblDiveBeforePost(platform::db::Dataset& dataset);

    // Copying dives (core/data/LogbookCopy.h) between this module's logbook and another. CopyDives
    // runs on the source module; null bookmarks: every dive. ImportLogbook and
    // ExportDivesToLogbook return -1 after a failure they showed.
    int CopyDives(TDiveData& destination,
                  const std::vector<platform::db::Dataset::Bookmark>* bookmarks,
                  std::int32_t* lastIdx, bool copyOwner);
    int ImportLogbook(const QString& file, std::int32_t* lastIdx);
    int ExportDivesToLogbook(const QString& file,
                             const std::vector<platform::db::Dataset::Bookmark>* bookmarks);
    // The template values with the Dive Template dialog's choice; keeps TemplateDiveIdx.
    void PrepareTemplateValues(const TTemplateChoice& choice);
    // Writes the template dive to the logbook and TemplateDiveIdx.
    void SetTemplateDive(std::int32_t diveIdx);

    // The options window stored a new owner nickname, which the caption shows.
    void RefreshCaption();

    // Whether another program has committed a change to the logbook since the last look (a second
    // instance downloading, a tool importing): then the list, its details and the dive window are
    // read again, on the dive shown, and true is returned. Not while a dive is being edited, a
    // change of this program's own is under way or the list holds an unposted edit: the next look
    // reads it then.
    bool FollowChangesElsewhere();

signals:
    // A logbook opened (OpenLogbook, once its lists are read; the path is stored as the logbook
    // of the next start before), or the owner's nickname changed (RefreshCaption): the main
    // window's caption shows the path and the owner.
    void captionChanged(const QString& path);
    // OpenLogbook opened another file than the last one: the reopen list takes the previous path.
    void logbookReplaced(const QString& previousPath);
    // The navigator re-reads which moves are possible: after OpenLogbook and whenever List
    // reports it.
    void navigatorStateChanged();
    // The list order's direction: DataModuleCreate resets it to descending; List reports changes.
    void orderDirectionChanged(bool descending);
    // List reports another current dive: the dive window resets its zoom and reloads the dive.
    void currentDiveChanged();
    // DataModuleCreate begins, before the first logbook opens: the list window refits its columns.
    void startupBegun();
    // DataModuleCreate opened the first logbook: the column menu is rebuilt from the titles.
    void columnTitlesChanged();
    // DataModuleCreate ends, whether a logbook opened or not: the top panel is arranged.
    void startupFinished();

private:
    // The open logbook's name in the context, handed on to the error log.
    void SetLogbookFileName(const QString& file);
    bool CheckLogbookVersion(QString& file);
    // Tells why `file` could not be read; a damaged page gets the advice of LogbookDamagedText.
    void ShowReadFailure(const QString& file, const platform::db::Error& e);
    void SetColumnTitles();
    std::vector<platform::db::Dataset*> AllDatasets();

    // The engine's count of other connections' commits on this connection; -1 when unreadable.
    qint64 DataVersion();
    // The engine's count of other connections' commits at the last look; -1: none taken yet.
    qint64 m_dataVersion = -1;

    // The last OpenLogbook failed on a damaged page.
    bool FLastOpenDamaged = false;
};

// The application context's instance; null until the program block creates it.
inline TDiveData* DiveData() {
    return AppContext().DiveData.get();
}
