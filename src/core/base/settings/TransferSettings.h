#pragma once
// "\TransferSettings": the download options the store routine reads. Thread: UI thread. Nothing
// throws.

#include <cstdint>

struct TTransferSettings {
    bool Shallow = false;        // "CheckBoxShallow_Checked": leave out shallow dives
    std::int32_t ShallowTag = 0; // "EditShallow_Tag": their depth limit in centimetres
    bool OrvistoTime = false;    // "CheckBoxOrvistoTime_Checked": keep the computer's clock

    // The deepest limit: the store compares depths with 16 bits of centimetres (655.35 m).
    static constexpr std::int32_t MaxShallowTag = 65535;

    // Missing values read as false and 0; a limit outside 0 to MaxShallowTag as 0.
    static TTransferSettings Read();
    void Write() const;

    bool operator==(const TTransferSettings&) const = default;
};
