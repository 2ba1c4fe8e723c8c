#pragma once
// What the transfer settings dialog decides, without the window: the typed depth limit and the
// values a cancel restores.

#include "core/base/settings/TransferSettings.h"

#include <QString>

#include <optional>

// A typed depth limit: its centimetres, or the refusal that names the field and its range.
struct TShallowLimitEntry {
    std::optional<int> Tag;
    QString Refusal;
};

// The limit typed into the field, read by the rule of every typed length (the shown unit, or the
// other one converted), in centimetres rounded half up. Refused when it is no such number or lies
// outside what the store compares with (0 to TTransferSettings::MaxShallowTag).
TShallowLimitEntry ReadShallowLimit(const QString& text);

class TTransferSettingsRules {
public:
    // The dialog shows: the values a cancel goes back to are these.
    void Activate(const TTransferSettings& current) { remembered_ = current; }
    // The values to keep when the dialog closes, with OK or without.
    TTransferSettings Close(bool ok, const TTransferSettings& edited) const {
        return ok ? edited : remembered_;
    }

private:
    TTransferSettings remembered_;
};
