#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/data/LogbookFileRules.h"
#include "core/ui/Main.h"

#include <QLabel>

void TMainForm::ConnectLogbookStatus(TDiveData& data) {
    // The caption follows captionChanged through SetLogbookCaption (the file commands).
    connect(&data, &TDiveData::navigatorStateChanged, this, [this] { ShowDiveCount(); });
    connect(&data.List, &TDiveList::diveListRebuilt, this, [this] { ShowDiveCount(); });
    // A logbook opened before the window was bound is shown at once.
    if (data.Connection.isOpen() && !AppContext().Switches.LogbookFileName.isEmpty())
        ShowLogbookCaption(AppContext().Switches.LogbookFileName);
    ShowDiveCount();
}

void TMainForm::ShowLogbookCaption(const QString& path) {
    const QString owner = DiveData() ? DiveData()->Tables.GetUserName() : QString();
    setWindowTitle(LogbookCaption(path, owner));
}

void TMainForm::ShowDiveCount() {
    const TDiveData* data = DiveData();
    const bool open = data && data->tblDive.isActive();
    // Every refresh of the list shows the marks again, so neither text outlasts the other's change.
    if (open && !m_markedCountText.isEmpty())
        RxLabelDives->setText(m_markedCountText);
    else
        RxLabelDives->setText(open ? QStringLiteral("%1 dive(s)").arg(data->tblDive.recordCount())
                                   : QString());
}
