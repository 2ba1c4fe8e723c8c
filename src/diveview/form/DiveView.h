#pragma once
// The dive window's rules without the window: loading a dive into the chart, the emulated display
// and the panels; the chart's scales with zoom and pan; the readout at the cursor and the display
// pages a click steps through. The window owns the chart, display and panels and hands them in;
// after each call it repaints what changed (Labels, Buttons, the panels' bars and dial).
//
// Ownership: the view owns the decoded profile of the dive it showed last with a profile (Shown).
// Thread: UI thread only (the profiles' calculators and Old objects are used here).

#include "core/base/AppContext.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ShownProfile.h"
#include "diveview/GraphCursor.h"
#include "diveview/display/Display.h"
#include "diveview/form/DiveRecord.h"
#include "diveview/form/DiveScales.h"
#include "diveview/panels/PhysGraph.h"
#include "diveview/panels/TissGraph.h"

#include <QString>

// The labels, buzzer panel and caption the window shows.
struct TDiveLabels {
    QString Caption = QStringLiteral("Dive");
    QString AvDepth;
    QString Cns = QStringLiteral("0%");
    QString AirMax, AirAverage;
    bool AirMaxShown = false, AirAverageShown = false;
    QString SecFactD;
    bool BuzzerShown = false;
    QString BuzzerCaption;        // "OFF" when the buzzer is switched off, else empty
    bool BuzzerMarksShown = true; // the alarm and warning marks
    QString AlarmMark, WarningMark;
    bool WarningEnabled = true;
    // The -ddata line of the cursor sample; empty when not written.
    QString RawLine;
    bool operator==(const TDiveLabels&) const = default;
};

// Enabled state of the profile tool bar's buttons and the main window's add-marker button.
struct TProfileButtons {
    bool PanLeft = false, ZoomIn = true, Reset = false, ZoomOut = false, PanRight = false;
    bool AddMarker = true;
    bool operator==(const TProfileButtons&) const = default;
};

// The display pages the readout and the clicks keep.
struct TDisplayPages {
    std::uint8_t AutoInfoMode = 0;
    std::uint8_t ShownInfoMode = 0;
    bool PuckFeature15 = true;
    std::int32_t PuckMode = 0;
    std::uint8_t PuckDefaultPage = 0;
    std::uint8_t PuckIndicator = 0;
    std::uint8_t PuckPage = 0;
    bool PuckGasPage = false;
    std::uint8_t ZenthraPage = 0;
    std::uint8_t ZenthraLastPage = 0;
};

class TDiveView {
public:
    struct TParts {
        TMultGraph& Graph;
        TGraphCursor& Cursor;
        TDisplay& Display;
        TPhysGraph& Phys;
        TTissGraph& Tissue;
    };
    TDiveView(const TParts& parts, TCalcFactory calcFactory);

    // Set by the window before a load or readout.
    TUnitChoices Units;
    int SecondTrace = stTemperature;
    bool ShowSelectionInfo = false; // the -ddata line

    // Sets up the chart's five traces, the alarm rows and the cursor as designed.
    void SetUpChart();
    // Shows a dive: the display's master values are reset, the dive loaded and, with a profile,
    // the readout filled at the cursor (set to the first sample).
    void RefreshDive(const TDiveRecord& dive);
    // Shows no dive (the dive list is empty or closed): the view of a blank dive record, and no
    // decoded profile kept of a dive the list no longer has, perhaps of another logbook.
    void ShowNoDive();
    // Builds the view of one dive. A new profile replaces the shown one only once it is built; a
    // decoder failure shows the no-profile view and its message.
    void LoadDive(const TDiveRecord& dive);
    // LoadDive for a current-format dive whose profile is already built.
    void LoadProfile(const TDiveRecord& dive, std::unique_ptr<TDecodedProfile> profile);
    void ScaleAxes(const TScaleRequest& request, bool remember);
    // The remembered scales again (zoom, pan), then the zoom clamped to the new maximum.
    void RescaleAxes();

    // Zoom and pan on the time axis; each sets Buttons.
    void ZoomIn();
    void ZoomOut();
    void PanLeft();
    void PanRight();
    void ResetZoom();
    // True when the zoom was reset and the dive must be shown again.
    bool ResetProfile();

    // The readout at the cursor's sample; only with a profile.
    void UpdateCursorValues();
    // Puts the cursor on a sample (held to the dive) and fills the readout; false when the dive
    // has a single point or none.
    bool MoveCursor(int index);
    int CursorIndex() const { return FParts.Cursor.ValueIndex; }
    int LastIndex() const;
    // A click on the emulated display steps the shown model's page.
    void DisplayClick();

    // Partner traces (index 5 and up) shifted in time; none yet: false.
    bool HasPartnerTraces() const;
    void ShiftPartnerProfile(double minutes);
    void RestorePartnerProfile();

    bool HasProfile() const { return FHasProfile; }
    std::uint8_t ModelFamily() const { return FModelFamily; }
    const TDiveLabels& Labels() const { return FLabels; }
    const TProfileButtons& Buttons() const { return FButtons; }
    const TZoomState& Zoom() const { return FZoom; }
    const TScaleRequest& RememberedScale() const { return FScale; }
    const TDisplayPages& Pages() const { return FPages; }
    TShownProfile& Shown() { return FShown; }
    const TShownProfile& Shown() const { return FShown; }

private:
    void loadNoProfile(const TDiveRecord& dive);
    void loadCurrent(const TDiveRecord& dive, std::unique_ptr<TDecodedProfile> profile);
    void loadOld(const TDiveRecord& dive, std::unique_ptr<TOldDecodedProfile> profile);
    void setGasLabels(bool showMax, bool showAverage);
    void setTraces(const TDoubleArray& x);
    void zeroPanels();
    void readCurrent(int index);
    void readOld(int index);
    void puckClick(const TProfileSample& t);
    void zenthraClick(const TProfileSample& t);
    void kestoClick();
    void zoomButtons();
    QString depthUnit() const;
    // The axis captions with the user's units; the second by SecondTrace.
    QString depthCaption() const;
    QString secondCaption() const;
    QString sacText(double value) const;
    std::uint8_t infoAtSurface() const { return Units.TemperatureUnit == 1 ? 4 : 3; }

    TParts FParts;
    TCalcFactory FCalcFactory;
    TShownProfile FShown;
    TDiveRecord FDive;
    bool FHasProfile = false;
    std::uint8_t FModelFamily = 0;
    bool FOldO2Model = false;
    TScaleRequest FScale;
    TZoomState FZoom;
    TDiveLabels FLabels;
    TProfileButtons FButtons;
    TDisplayPages FPages;
};
