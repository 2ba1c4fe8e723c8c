// The main window's store routine: a thin call into TDiveStore on the open logbook, with the
// dive list set and the navigator and the status area's progress bar following the store.

#include "core/data/DataModul.h"
#include "core/data/DiveList.h"
#include "core/store/StoreServices.h"
#include "core/ui/DBNav.h"
#include "core/ui/Main.h"

#include <QProgressBar>

// Each call builds new services and a new store on the open logbook and reads the store options
// again. FollowStore ties the services' signals to this window for this store only. DiveData must
// exist: it is dereferenced without a check, unlike in NewDiveCount.
int TMainForm::StoreDownloadedDives(const QByteArray& Image, const TDCIdent& Ident, double PCTime,
                                    const THandheldRecords& Handheld, int Version, int StartNo,
                                    bool CheckComputer, bool ProgressByPosition) {
    TDiveData& data = *DiveData();
    TLogbookStoreServices services(data.Tables);
    services.List = &data.List;
    FollowStore(services);
    TDiveStore store(data.Connection, services);
    store.Options = TStoreOptions::Read();
    return store.StoreDownloadedDives(Image, Ident, PCTime, Handheld, Version, StartNo,
                                      CheckComputer, ProgressByPosition);
}

// Only counts: no dive list is set and no signal is followed, so the window does not change.
// Returns 0 while there is no data module.
std::size_t TMainForm::NewDiveCount(const QByteArray& Image, const TDCIdent& Ident, int Version) {
    TDiveData* data = DiveData();
    if (!data)
        return 0;
    TLogbookStoreServices services(data->Tables);
    TDiveStore store(data->Connection, services);
    store.Options = TStoreOptions::Read();
    return store.NewDiveCount(Image, Ident, Version);
}

// The lambdas hold data by reference and use this window as context. Qt drops the connections when
// the caller's services object is destroyed.
void TMainForm::FollowStore(TLogbookStoreServices& services) {
    TDiveData& data = *DiveData();
    QObject::connect(&services, &TLogbookStoreServices::storeBegins, this,
                     [&data] { data.tblDive.disableControls(); });
    QObject::connect(&services, &TLogbookStoreServices::storeEnds, this, [this, &data] {
        if (DBNavigatorU1)
            DBNavigatorU1->RefreshButtons();
        data.tblDive.enableControls();
        // The buddy query is reopened so that buddies the store added appear.
        ReopenDataSet(data.tblBuddyQuery);
        // The status area counts the stored dives at once.
        ShowDiveCount();
    });
    // The lookup queries are reopened after dives are appended, so values the new dives brought in
    // are listed.
    QObject::connect(&services, &TLogbookStoreServices::divesAppended, this, [&data] {
        for (platform::db::Dataset* d : {&data.tblGearQuery, &data.tblActivityQuery,
                                         &data.tblTypeQuery, &data.tblConditionQuery})
            ReopenDataSet(*d);
    });
    QObject::connect(&services, &TLogbookStoreServices::storeProgressShown, this,
                     [this](bool show, int count) { ShowStoreProgress(show, count); });
    QObject::connect(&services, &TLogbookStoreServices::storeProgressMoved, this,
                     [this](int position) { ProgressBarDB->setValue(position); });
    // Steps wrap instead of stopping at the end. Example: minimum 0, maximum 3 gives 0, 1, 2, 3,
    // 0.
    QObject::connect(&services, &TLogbookStoreServices::storeProgressStepped, this, [this] {
        ProgressBarDB->setValue(ProgressBarDB->value() >= ProgressBarDB->maximum()
                                    ? ProgressBarDB->minimum()
                                    : ProgressBarDB->value() + 1);
    });
}

// Redraws the navigator buttons and the dive count after other areas change the logbook.
void TMainForm::RefreshLogbookView() {
    if (DBNavigatorU1)
        DBNavigatorU1->RefreshButtons();
    ShowDiveCount();
}
