/*
 * Lists the wrecks of the dive's site by scanning tblWreck in dataset order and keeping rows whose
 * SiteIdx matches. Names and keys are kept in two lists that share one index. Add, rename and
 * delete all end in Show with a key, so the list is rebuilt from the table and the right item is
 * selected again. StandOnSelected keeps the wreck table's current row on the selected wreck and
 * posts any pending edit before moving it.
 */
#include "logbook/editor/WreckList.h"

#include "core/data/DataModul.h"
#include "logbook/editor/LookupNames.h"
#include "logbook/editor/LookupValues.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

using platform::db::Dataset;
using platform::db::DatasetState;

TWreckList::TWreckList(TDiveData& data, TLookupValues& values) : m_data(data), m_values(values) {}

void TWreckList::Show(std::int32_t key) {
    // Starts from an empty list. A dive with no site (-1) lists nothing and selects -1. Example:
    // site 4 owns rows with Idx 7, 9 and 11, and key 9 selects item 1; with key -1, item 0 is
    // selected.
    m_names.clear();
    m_keys.clear();
    m_selected = -1;
    const std::int32_t site = CurrentIdx(m_data.tblDive, QStringLiteral("SiteIdx"));
    Dataset& wrecks = m_data.tblWreck;
    if (!wrecks.isActive())
        wrecks.open();
    const int idx = wrecks.field(QStringLiteral("Idx")).index();
    const int siteIdx = wrecks.field(QStringLiteral("SiteIdx")).index();
    const int text = wrecks.field(QStringLiteral("Text")).index();
    for (int row = 0; row < wrecks.recordCount(); ++row) {
        const QVariant owner = wrecks.valueAt(row, siteIdx);
        // Rows with a NULL SiteIdx never match; owners are compared as 64-bit integers.
        if (site < 0 || owner.isNull() || owner.toLongLong() != site)
            continue;
        const auto wreck = std::int32_t(wrecks.valueAt(row, idx).toLongLong());
        if (wreck == key)
            m_selected = int(m_keys.size());
        m_names << wrecks.valueAt(row, text).toString();
        m_keys.push_back(wreck);
    }
    if (m_selected < 0 && !m_keys.empty())
        m_selected = 0;
    StandOnSelected();
}

void TWreckList::Select(int item) {
    // A negative or too large item leaves both the selection and the table's row as they are.
    if (item >= 0 && item < int(m_keys.size())) {
        m_selected = item;
        StandOnSelected();
    }
}

QString TWreckList::SelectedText() const {
    return m_selected < 0 ? QString() : m_names[m_selected];
}

QString TWreckList::Caption(const QString& name) const {
    return QStringLiteral("Wreck") + QStringLiteral(": ") + name + QStringLiteral(" ");
}

void TWreckList::StandOnSelected() {
    Dataset& wrecks = m_data.tblWreck;
    if (m_selected < 0)
        return;
    // Posts only in the Edit or Insert state, so a typed change is kept before locate moves the
    // table.
    if (wrecks.state() == DatasetState::Edit || wrecks.state() == DatasetState::Insert)
        wrecks.post();
    wrecks.locate(QStringLiteral("Idx"), m_keys[size_t(m_selected)]);
}

QString TWreckList::AddNew(const QString& typed) {
    const QString name = StoredName(typed);
    Dataset& wrecks = m_data.tblWreck;
    if (!wrecks.isActive())
        wrecks.open();
    // An empty stored name skips the uniqueness check. Passing -1 exempts no row, so the name is
    // checked against every wreck of every site; the new row's key is then selected by Show.
    if (!name.isEmpty())
        if (const std::optional<QString> refusal = NameTakenRefusal(wrecks, name, -1))
            return *refusal;
    Show(m_values.AddLookupValue(wrecks, name));
    return {};
}

QString TWreckList::Rename(const QString& typed) {
    const QString name = StoredName(typed);
    // No selection or an empty stored name is a silent no-op. The wreck's own key is passed so a
    // change of letter case alone is allowed.
    if (m_selected < 0 || name.isEmpty())
        return {};
    const std::int32_t key = m_keys[size_t(m_selected)];
    StandOnSelected();
    Dataset& wrecks = m_data.tblWreck;
    if (const std::optional<QString> refusal = NameTakenRefusal(wrecks, name, key))
        return *refusal;
    wrecks.edit();
    wrecks.field(QStringLiteral("Text")).setValue(name);
    wrecks.post();
    Show(key);
    return {};
}

void TWreckList::Delete() {
    if (m_selected < 0)
        return;
    const int item = m_selected;
    const std::int32_t key = m_keys[size_t(item)];
    // The pictures are deleted by a direct statement. tblWreckPictures is refreshed afterwards
    // because the statement does not go through that dataset.
    platform::db::Statement pictures(
        m_data.Connection, QStringLiteral("DELETE FROM WreckPictures WHERE WreckIdx = :w"));
    pictures.bind(QStringLiteral("w"), key);
    pictures.execute();
    StandOnSelected();
    m_values.RefreshLookupRow(m_data.tblWreckPictures);
    m_data.tblWreck.remove();
    // Example: deleting item 2 selects the old item 1 by its key; deleting item 0 passes -1, so
    // Show selects the new first wreck.
    Show(item == 0 ? -1 : m_keys[size_t(item - 1)]);
}
