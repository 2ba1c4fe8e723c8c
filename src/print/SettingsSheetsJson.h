#pragma once
// The sheets' snapshots read from JSON, for printing them without the settings window. One
// document holds both: "modelCode" and "deviceId" at the top, "settings" and "attentions"
// objects with the snapshots' field names. Missing fields keep their defaults, except that the
// model code must be one the sheets know and the settings sheet needs its "settings" object.

#include "print/SettingsSheets.h"

#include <QByteArray>
#include <QStringList>

namespace print {

// Throws std::runtime_error naming the fault when the document or a field has the wrong type, or
// what is missing.
TSettingsSnapshot SettingsSnapshotFromJson(const QByteArray& json);
TAttentionsSnapshot AttentionsSnapshotFromJson(const QByteArray& json);
// Every field name the two readers take, at any depth: what a snapshot may hold.
QStringList SnapshotFieldNames();

} // namespace print
