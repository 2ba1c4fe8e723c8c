#include "WindowSnapshot.h"

#include "DiveSnapshot.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "diveview/form/DiveRecord.h"
#include "diveview/form/TopTexts.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/MarkerForm.h"
#include "platform/db/Field.h"
#include "print/ui/DiveSnapshot.h"

#include <QCoreApplication>
#include <stdexcept>

print::DiveWindowSnapshot SnapshotOfShownDive(TDiveData& data) {
    if (data.tblDive.isEmpty())
        throw std::runtime_error("the logbook has no dives");
    TDiveForm form(DefaultCalcFactory());
    form.Links.CurrentDive = [&data] { return ReadDiveRecord(data.tblDive); };
    form.Links.TopTexts = [&data] {
        return ReadTopTexts(data.tblDive, data.tblBuddyQuery, data.tblGearQuery, data.tblTypeQuery);
    };
    form.resize(kStandInWindow);
    form.show();
    // The layouts place the window's parts on the posted events of the first show.
    QCoreApplication::sendPostedEvents();
    form.ResetZoom();
    form.RefreshDive();
    QCoreApplication::sendPostedEvents();
    // The dive's markers, as the program loads them once the window shows the dive.
    TMarkerForm markers(form, [&data] { return &data.Connection; });
    const platform::db::Field* idx = data.tblDive.findField(QStringLiteral("Idx"));
    markers.LoadMarkers(idx && !idx->isNull() ? int(idx->asInteger()) : -1,
                        form.View().Units.LengthUnit, AppContext().Options.CheckBoxShow);
    return SnapshotOfDiveWindow(form, data);
}
