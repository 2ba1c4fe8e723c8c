#pragma once
// Values a window keeps in its own section beside its form storage, read before or apart from the
// form storage: the stored window state and the flag that marks the first show. Thread: UI thread.
// Nothing throws.

#include <QString>
#include <cstdint>

struct TWindowSettings {
    QString Section; // the window's section, e.g. "\DiveTable"

    // "ShowCmd": 1 normal, 2 minimised, 3 maximised; 0 when missing or not a number.
    std::int32_t ShowCmd() const;

    // The first-show flag (an integer value such as "ButtonOK_Tag"): 0 until the window was
    // placed once.
    std::int32_t FirstShowFlag(const QString& name) const;
    // Stores "1".
    void MarkFirstShown(const QString& name) const;
};
