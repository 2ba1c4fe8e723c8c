#pragma once
// What the transfer settings dialog decides, without the window: the typed depth limit and the
// values a cancel restores.

#include "core/base/settings/TransferSettings.h"

#include <QString>

// The limit in centimetres from the first number of `text`, in metres (unit 0) or feet (unit 1),
// rounded half up.
int ShallowLimitTag(const QString& text, int lengthUnit);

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
