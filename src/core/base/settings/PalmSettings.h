#pragma once
// "\Palm": the handheld synchronisation hand-over. Thread: UI thread. Nothing throws.

#include <QString>
#include <cstdint>

struct TPalmSettings {
    QString ImportSub;             // "ImportSub": the file left by the synchronisation
    QString ImportFull;            // "ImportFull"
    std::int32_t ImportStatus = 0; // "ImportStatus": > 0 a file waits, 0 imported, -1 reset

    // What a reset of the user's settings stores.
    static TPalmSettings AfterReset() { return {QString(), QString(), -1}; }

    // Missing values read as empty and 0.
    static TPalmSettings Read();
    void Write() const;

    bool operator==(const TPalmSettings&) const = default;
};
