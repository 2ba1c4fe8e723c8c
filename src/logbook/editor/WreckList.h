#pragma once
// The wrecks of the edited dive's site on the dive editor's Location page: their names and keys
// in stored order, the selected one, and Add New, Change and Delete. A wreck belongs to a site,
// not to a dive, so every dive at a site shows the same wrecks. Runs inside the editor's
// transaction. UI thread only; database errors throw platform::db::Error.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TDiveData;
class TLookupValues;

class TWreckList {
public:
    TWreckList(TDiveData& data, TLookupValues& values);

    // Reads the wrecks of the dive's site and selects the one with Idx `key`, or the first when
    // none has it; the wreck table stands on the selected one.
    void Show(std::int32_t key);
    const QStringList& Names() const { return m_names; }
    const std::vector<std::int32_t>& Keys() const { return m_keys; }
    int Selected() const { return m_selected; }
    void Select(int item);
    QString SelectedText() const;
    // The title of the wreck's picture and notes groups.
    QString Caption(const QString& name) const;

    // A new wreck of the dive's site ("--", "---" ... when the name is empty). Wreck names are
    // unique among the wrecks of every site: the refusal to show when a wreck bears the name
    // (the selected one too, unless only its letter case changes).
    QString AddNew(const QString& name);
    QString Rename(const QString& name);
    // Deletes the selected wreck and its pictures; the wreck before it is selected, or the new
    // first one.
    void Delete();

private:
    void StandOnSelected();

    TDiveData& m_data;
    TLookupValues& m_values;
    QStringList m_names;
    std::vector<std::int32_t> m_keys;
    int m_selected = -1;
};
