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
#include "core/data/LogbookTables.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/dialogs/Prompts.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Logbook format versions (times 10000).
inline constexpr std::int32_t CurrentLogbookVersion = 10212;
inline constexpr std::int32_t LowestConvertibleVersion = 6000;
inline constexpr const char* TemplateLogbookName = "FLLog.cfg";
inline constexpr const char* DefaultLogbookName = "NoName.flb";

// Writes a compacted copy of the logbook `source` to `target` (which must not exist), keyed with
// the database password. Engine errors throw platform::db::Error; a partial target is removed.
bool CompactLogbook(const QString& source, const QString& target);

// The dive list with its order, filter and operations comes from TDiveList, the table operations
// and lookup rows from TLogbookTables (both on this module's connection and dive list).
class TDiveData : public QObject, public TLogbookTables, public TDiveList {
    Q_OBJECT
public:
    // What the module asks of windows that live outside the logic library. The program wires
    // them; every hook may stay empty.
    struct Hooks {
        std::function<void(const QString& path)> SetLogbookCaption; // also stores FileName_Caption
        std::function<void(const QString& previousPath)> AddToReopenList;
        std::function<void()> RefreshNavigatorButtons;
        std::function<void(bool descending)> SetNavigatorOrderDir;
        std::function<void()> FitColumnWidths;
        std::function<void()> BuildColumnMenu;
        std::function<void()> ArrangeTopPanel;
        std::function<void()> TerminateApplication;
        std::function<void()> RefreshDiveWindow; // reset zoom and reload the current dive
        // Copies every dive of the logbook `source` into the logbook `target` (a conversion).
        std::function<void(TDiveData& module, const QString& source, const QString& target)>
            ExportDivesToLogbook;
    };

    explicit TDiveData(QObject* parent = nullptr);
    ~TDiveData() override;

    // The start-up work; runs only for the module the application context owns as DiveData,
    // not for the modules of a copy between logbooks.
    void DataModuleCreate();

    bool ConnectLogbook(const QString& file);
    bool OpenLogbook(const QString& file);
    platform::Answer CreateLogbookFromTemplate(const QString& file);
    platform::Answer NewLogbook(const QString& file);
    void SaveLogbookAs(const QString& target);

    // Closes every dataset of the module (before the connection changes).
    void CloseDatasets();

    Hooks hooks;

    platform::db::Connection Connection;

    platform::db::Dataset tblDive, tblDiveTmp, tblTemp, tblRelationTmp, CopyQuery;
    platform::db::Dataset tblSite, tblLocation, tblWater, tblPlatform, tblBottom, tblBuddy, tblTank,
        tblFish, tblWeather, tblSurface, tblUnderwater, tblSuit, tblTankType, tblGear, tblActivity,
        tblType, tblWreck, tblUserName;
    platform::db::Dataset tblBuddyRel, tblGearRel, tblActivityRel, tblTypeRel, tblFishRel,
        tblMarker, tblDivePicture, tblBuddyQuery, tblGearQuery, tblActivityQuery, tblTypeQuery,
        tblFishQuery, tblConditionQuery, tblTank1Query, tblTank2Query, tblTank3Query,
        tblSitePictures, tblWreckPictures;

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
    using TLogbookTables::PrepareTemplateValues;
    // Writes the template dive to the logbook and TemplateDiveIdx.
    void SetTemplateDive(std::int32_t diveIdx);

private:
    bool CheckLogbookVersion(QString& file);
    void SetColumnTitles();
    std::vector<platform::db::Dataset*> AllDatasets();
};

// The application context's instance; null until the program block creates it.
inline TDiveData* DiveData() {
    return AppContext().DiveData.get();
}
