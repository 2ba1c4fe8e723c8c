/*
 * Decides which navigator buttons are enabled and forwards each navigator action of
 * TDatasetNavigatorSource to the bound database dataset.
 */
#include "core/shell/DBNavRules.h"

#include "platform/db/Dataset.h"

std::array<bool, nbCount> NavigatorButtonStates(bool navigatorEnabled, const TNavigatorDataset* ds,
                                                bool orderDir) {
    std::array<bool, nbCount> s;
    s.fill(true);
    const bool active = navigatorEnabled && ds && ds->Active();
    // RecNo is 1-based, so up means records exist before the current one and down means records
    // exist after it. With orderDir the list is shown reversed, so First and Prior look down the
    // dataset.
    const bool up = active && ds->RecNo() > 1;
    const bool down = active && ds->RecNo() < ds->RecordCount();
    const bool towardsFirst = orderDir ? down : up;
    const bool towardsLast = orderDir ? up : down;
    s[nbFirst] = s[nbPrior] = towardsFirst;
    s[nbNext] = s[nbLast] = towardsLast;
    // Delete needs an active, modifiable, non-empty dataset; every other button keeps the true set
    // by the fill.
    s[nbDelete] = active && ds->CanModify() && !ds->IsEmpty();
    return s;
}

bool TDatasetNavigatorSource::Active() const {
    return FDataset.isActive();
}
int TDatasetNavigatorSource::RecNo() const {
    return FDataset.recNo();
}
int TDatasetNavigatorSource::RecordCount() const {
    return FDataset.recordCount();
}
bool TDatasetNavigatorSource::CanModify() const {
    // Reports the flag given at construction rather than anything asked of the dataset.
    return FCanModify;
}
bool TDatasetNavigatorSource::IsEmpty() const {
    return FDataset.isEmpty();
}
void TDatasetNavigatorSource::First() {
    FDataset.first();
}
void TDatasetNavigatorSource::Prior() {
    FDataset.prior();
}
void TDatasetNavigatorSource::Next() {
    FDataset.next();
}
void TDatasetNavigatorSource::Last() {
    FDataset.last();
}
void TDatasetNavigatorSource::Insert() {
    // The Insert button appends a record instead of inserting one at the current position.
    FDataset.append();
}
void TDatasetNavigatorSource::Delete() {
    FDataset.remove();
}
void TDatasetNavigatorSource::Edit() {
    FDataset.edit();
}
void TDatasetNavigatorSource::Post() {
    FDataset.post();
}
void TDatasetNavigatorSource::Cancel() {
    FDataset.cancel();
}
void TDatasetNavigatorSource::Refresh() {
    FDataset.refresh();
}
