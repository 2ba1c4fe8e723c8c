#pragma once
// "\Edit": how the dive editor shows tank volumes and computes gas amounts. Thread: UI thread.
// Nothing throws.

struct TEditSettings {
    bool ShowFullVolume = false; // "RadioButtonFull_Checked": full volume, not the water volume
    bool UseVanDerWaals = false; // "CheckBoxT1_Checked": real-gas amounts

    // A missing value or any text but "True" reads as false.
    static TEditSettings Read();
    void Write() const;

    bool operator==(const TEditSettings&) const = default;
};
