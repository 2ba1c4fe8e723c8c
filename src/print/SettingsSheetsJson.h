#pragma once
// The sheets' snapshots read from JSON, for printing them without the settings window. One
// document holds both: "modelCode" and "deviceId" at the top, "settings" and "attentions"
// objects with the snapshots' field names. Missing fields keep their defaults.

#include "print/SettingsSheets.h"

#include <QByteArray>
#include <QStringList>

namespace print {

// Throws std::runtime_error naming the fault when the document or a field has the wrong type.
TSettingsSnapshot SettingsSnapshotFromJson(const QByteArray& json);
TAttentionsSnapshot AttentionsSnapshotFromJson(const QByteArray& json);
// Every field name the two readers take, at any depth: what a snapshot may hold.
QStringList SnapshotFieldNames();

} // namespace print
