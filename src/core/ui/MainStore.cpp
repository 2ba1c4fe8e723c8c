// The main window's store routine: a thin call into TDiveStore on the open logbook, with the
// dive list, the navigator and the status area's progress bar plugged in.

#include "core/data/DataModul.h"
#include "core/data/DiveList.h"
#include "core/store/StoreServices.h"
#include "core/ui/DBNav.h"
#include "core/ui/Main.h"

#include <QProgressBar>

int TMainForm::StoreDownloadedDives(const QByteArray& Image, const TDCIdent& Ident, double PCTime,
                                    const THandheldRecords& Handheld, int Version, int StartNo,
                                    bool CheckComputer, bool ProgressByPosition) {
    TDiveData& data = *DiveData();
    TLogbookStoreServices services(data);
    auto& h = services.hooks;
    h.CurrentDiveIdx = [&data] {
        return data.tblDive.isActive() && !data.tblDive.isEmpty()
                   ? int(data.tblDive.field(QStringLiteral("Idx")).asInteger())
                   : -1;
    };
    h.BeginStore = [&data] { data.tblDive.disableControls(); };
    h.EndStore = [this, &data] {
        if (DBNavigatorU1)
            DBNavigatorU1->RefreshButtons();
        data.tblDive.enableControls();
        ReopenDataSet(data.tblBuddyQuery);
    };
    h.ReopenAfterAppend = [&data] {
        for (platform::db::Dataset* d : {&data.tblGearQuery, &data.tblActivityQuery,
                                         &data.tblTypeQuery, &data.tblConditionQuery})
            ReopenDataSet(*d);
    };
    h.RenumberDives = [&data](int start, int idx) { data.RenumberDives(start, idx); };
    h.ShowStoreProgress = [this](bool show, int count) { ShowStoreProgress(show, count); };
    h.SetStoreProgress = [this](int position) { ProgressBarDB->setValue(position); };
    h.StepStoreProgress = [this] {
        ProgressBarDB->setValue(ProgressBarDB->value() >= ProgressBarDB->maximum()
                                    ? ProgressBarDB->minimum()
                                    : ProgressBarDB->value() + 1);
    };
    TDiveStore store(data.Connection, services);
    store.Options = TStoreOptions::Read();
    return store.StoreDownloadedDives(Image, Ident, PCTime, Handheld, Version, StartNo,
                                      CheckComputer, ProgressByPosition);
}
