#pragma once
// "\DiveTemplate": whether a new dive starts from a template dive, and which. Thread: UI thread.
// Nothing throws.

struct TDiveTemplateSettings {
    bool UseTemplate = false; // "UseTempl_Checked"
    bool LastDive = false;    // "rbLastDive_Checked": the last dive, else a chosen dive number

    // A missing value or any text but "True" reads as false.
    static TDiveTemplateSettings Read();
    void Write() const;

    bool operator==(const TDiveTemplateSettings&) const = default;
};
