// A click on the emulated display steps its page as the dive computer's button would.

#include "diveview/form/DiveView.h"

#include "core/decode/ProfileAccessors.h"

#include <optional>

// Acts only on a current-format dive with a profile and a shown dive. It reads the sample under
// the cursor and hands it to the page-stepping routine for its family: 18 and 19 go to puckClick,
// 0 to 2 to zenthraClick, and 24 to kestoClick. A click on any other family changes nothing.
void TDiveView::DisplayClick() {
    if (!FHasProfile || FDive.OldFormat() || !FShown.Dive())
        return;
    // GetSample needs an index in [0, SampleCount). A cursor left of the profile (negative) or
    // past its end turns the click into a no-op.
    const int index = FParts.Cursor.ValueIndex;
    if (index < 0 || index >= FShown.Dive()->SampleCount())
        return;
    TProfileSample t;
    FShown.Dive()->GetSample(index, t);
    const int family = FModelFamily;
    if (family == 18 || family == 19)
        puckClick(t);
    else if (family <= 2)
        zenthraClick(t);
    else if (family == 24)
        kestoClick();
}

// Works out the next page from the page now shown (puck.InfoMode), PuckMode, the feature flag and
// the default page. It stores that page, then refreshes the indicator, the stop fields and the MOD
// for it. Clicks do nothing while readCurrent has the gas page up, which it does for samples of
// phase 7.
void TDiveView::puckClick(const TProfileSample& t) {
    if (FPages.PuckGasPage)
        return;
    const TDecodedProfile& profile = *FShown.Dive();
    TDisplay& d = FParts.Display;
    THockeyPuck& puck = d.HockeyPuck;
    const bool celsius = Units.TemperatureUnit != 1;
    // Each page pair has a Celsius and a Fahrenheit form. With TemperatureUnit 1 the pairs give 4,
    // 2 and 8; with any other unit they give 3, 1 and 7.
    const std::uint8_t t34 = celsius ? 3 : 4, t12 = celsius ? 1 : 2, t78 = celsius ? 7 : 8;
    // A shifts the mode up by one once a max-depth mark exists. For example, PuckMode 0 with
    // MaxDepth 1.2 gives a = 1, so that dive takes the a==0||a==1 branch with the a==1 choices.
    const int a = puck.MaxDepth > 0 ? FPages.PuckMode + 1 : FPages.PuckMode;
    const bool manyTanks = profile.TanksSeen > 1;
    // With more than one tank seen, tank index 1 maps to page 5 and tank 3 to page 6. Otherwise it
    // returns nothing, and each caller supplies its own fallback through value_or.
    const auto byTank = [&]() -> std::optional<std::uint8_t> {
        if (manyTanks && t.TankIndex == 1)
            return 5;
        if (manyTanks && t.TankIndex == 3)
            return 6;
        return std::nullopt;
    };
    std::uint8_t p = puck.InfoMode;
    if (FPages.PuckMode == 1) {
        // Gauge-mode chain. Pages 3 and 4 go to 11, 10 goes to the t34 page and 11 to the t12
        // page. Anything else goes to t34 when a is 1, or else to 10. For example, page 10 in
        // Fahrenheit becomes 4.
        p = (p == 3 || p == 4) ? 11 : p == 10 ? t34 : p == 11 ? t12 : (a == 1 ? t34 : 10);
    } else if (FPages.PuckFeature15) {
        // Pages 9 and 10 leave for the t34 page. Otherwise a high ppO2 forces 9, and a == 1 gives
        // 10. If neither holds, the page stays where it was.
        if (p == 9 || p == 10)
            p = t34;
        else if (IsSamplePpO2High(t))
            p = 9;
        else if (a == 1)
            p = 10;
    } else if (a == 0 || a == 1) {
        switch (p) {
        case 3:
        case 4:
            p = byTank().value_or(t12);
            break;
        case 5:
            p = t78;
            break;
        case 6:
        case 7:
        case 8:
            p = t12;
            break;
        case 9:
            p = t34;
            break;
        case 10:
            // Page 10 with a max-depth mark always moves to t34. Without the mark, a high ppO2
            // sample goes to page 9 instead.
            p = a == 1 ? t34 : (IsSamplePpO2High(t) ? 9 : t34);
            break;
        default:
            // Any page not listed, including 0, lands on 9 when ppO2 is high. Otherwise it goes to
            // 10 with a depth mark, or else to t34.
            p = IsSamplePpO2High(t) ? 9 : (a == 1 ? 10 : t34);
        }
    } else {
        // In this branch a is 2 or more. The cycle then starts from the default page that
        // readCurrent chose for this sample.
        const std::uint8_t dp = FPages.PuckDefaultPage;
        if (p == dp) {
            if (dp == 3 || dp == 4)
                p = manyTanks ? byTank().value_or(t34) : 12;
            else if (dp == 9)
                p = manyTanks ? t34 : 12;
            else if (dp == 13)
                p = 10;
            else
                p = t34;
        } else {
            // Only the low seven bits pick the case. A page not listed falls back to the default
            // page.
            switch (p & 0x7F) {
            case 3:
            case 4:
            case 9:
                if (manyTanks)
                    p = byTank().value_or(p);
                else if (dp == 13)
                    p = puck.MbLevel > 0 ? 14 : t12;
                else
                    p = 12;
                break;
            case 5:
                p = t78;
                break;
            case 6:
            case 7:
            case 8:
                p = 12;
                break;
            case 10:
                p = t34;
                break;
            case 12:
                p = 14;
                break;
            case 13:
                p = 10;
                break;
            case 14:
                // Page 15 is offered only to multi-tank dives on tank index 1. Every other dive
                // goes from 14 straight to t12.
                p = (manyTanks && t.TankIndex == 1) ? 15 : t12;
                break;
            case 15:
                p = t12;
                break;
            default:
                p = dp;
            }
        }
    }
    // PuckPage is kept for readCurrent, which honours it at later samples until it is reset to 0.
    FPages.PuckPage = p;
    puck.InfoMode = p;
    // Mode 1, the ascending indicator from readCurrent, is never cleared here. Any other mode gets
    // the indicator saved by readCurrent back, but only when the feature flag is set or the new
    // page equals the page readCurrent last showed; otherwise it is cleared to 0.
    if (puck.IndicatorMode != 1)
        puck.IndicatorMode = (FPages.PuckFeature15 || FPages.ShownInfoMode == FPages.PuckPage)
                                 ? FPages.PuckIndicator
                                 : 0;
    // Stop states 0 and 1 and a running safety-stop countdown keep the values readCurrent wrote.
    // This stops a click from overwriting the countdown.
    if (puck.StopState != 0 && puck.StopState != 1 && !puck.SafetyStopShown) {
        if (p == 14 || p == 15) {
            // Page 15 reads the alternate level-stop values and page 14 the level-stop values.
            // Both pages write the same four fields.
            const bool alt = p == 15;
            if (IsSampleNoLevelStop(t)) {
                // No stop is shown as time 255, depth 0 and state 2. zenthraClick shows the
                // no-stop case the same way.
                puck.StopTime = 255;
                puck.StopDepth = 0;
                puck.StopState = 2;
            } else {
                puck.StopState =
                    std::uint8_t(alt ? GetSampleAltLevelStopState(t) : GetSampleLevelStopState(t));
                puck.StopDepth =
                    std::uint8_t(alt ? GetSampleAltLevelStopDepth(t) : GetSampleLevelStopDepth(t));
                puck.StopTime =
                    std::uint8_t(alt ? GetSampleAltLevelStopTime(t) : GetSampleLevelStopTime(t));
            }
            puck.AscentTime =
                std::uint8_t(alt ? GetSampleAltLevelAscentTime(t) : GetSampleLevelAscentTime(t));
        } else {
            // Pages 7 and 8 take the alternate stop values. Every other page takes the ordinary
            // ones.
            const bool alt = p == 7 || p == 8;
            if (IsSampleNoStop(t)) {
                puck.StopTime = 255;
                puck.StopDepth = 0;
                puck.StopState = 2;
            } else {
                puck.StopState =
                    std::uint8_t(alt ? GetSampleAltStopState(t) : GetSampleStopState(t));
                puck.StopDepth =
                    std::uint8_t(alt ? GetSampleAltStopDepth(t) : GetSampleStopDepth(t));
                puck.StopTime = std::uint8_t(alt ? GetSampleAltStopTime(t) : GetSampleStopTime(t));
            }
            puck.AscentTime =
                std::uint8_t(alt ? GetSampleAltAscentTime(t) : GetSampleAscentTime(t));
        }
    }
    const int index = FParts.Cursor.ValueIndex;
    // The MOD is refreshed only for pages 5 and 6, and only when ModSeries reaches the cursor.
    // Otherwise the previous puck.Mod stays on screen.
    if ((p == 5 || p == 6) && index < int(profile.ModSeries.size()))
        puck.Mod = profile.ModSeries[index];
    d.RedrawValues();
}

// Steps the Zenthra through a fixed ring of pages and then rewrites the stop fields for the new
// page. Nothing happens while z.StopState is 0.
void TDiveView::zenthraClick(const TProfileSample& t) {
    TDisplay& d = FParts.Display;
    TZenthra& z = d.Zenthra;
    if (z.StopState == 0)
        return;
    const TDecodedProfile& profile = *FShown.Dive();
    const int family = FModelFamily;
    // A click dismisses any pending message. readCurrent raises it again only if MessageWasShown
    // allows.
    z.MessageShown = false;
    std::uint8_t page;
    switch (z.Page) {
    case 1:
        // Family 2 never visits page 2, and every family skips it when there is no max-depth mark.
        // Here, for example, family 2 goes from page 1 to page 3.
        page = (z.MaxDepth > 0 && family != 2) ? 2 : 3;
        break;
    case 2:
        page = 3;
        break;
    case 3:
        // Page 12 is inserted after 3 only when PDIS is active (state not 4), page 12 was not the
        // last click page, and the sample is not no-stop. Without it, the heart-rate setting picks
        // 4 or 5.
        page = (z.PdisState != 4 && FPages.ZenthraPage != 12 && !IsSampleNoStop(t))
                   ? 12
                   : (profile.IsHeartRateOn() ? 4 : 5);
        break;
    case 12:
        page = profile.IsHeartRateOn() ? 4 : 5;
        break;
    case 4:
        page = 5;
        break;
    case 5:
        // Page 6 comes after 5 only with a non-zero MB level.
        page = z.MbLevel == 0 ? 7 : 6;
        break;
    case 6:
        page = 7;
        break;
    case 7:
        page = 8;
        break;
    case 8:
        // Family 2 skips page 9.
        page = family == 2 ? 10 : 9;
        break;
    case 9:
        page = 10;
        break;
    case 10:
        page = 11;
        break;
    case 11:
        // For families 0 and 1 the ring restarts at page 1 when ppO2 is high. Otherwise it
        // restarts at 2 if there is a depth mark, or at 3. A page outside the ring becomes 0.
        page = family == 2 ? 3 : IsSamplePpO2High(t) ? 1 : z.MaxDepth > 0 ? 2 : 3;
        break;
    default:
        page = 0;
    }
    // readCurrent reads ZenthraPage at later samples to keep this page.
    FPages.ZenthraPage = page;
    z.Page = page;
    // Page 7 shows the level-stop values.
    if (page == 7) {
        if (t.SafetyStopTimer >= 0) {
            // A running safety stop writes only the seconds part and leaves state and depth alone.
            // For example, a timer of 125 shows 5.
            z.StopTime = std::uint8_t(t.SafetyStopTimer % 60);
        } else if (IsSampleNoLevelStop(t)) {
            z.StopTime = 255;
            z.StopDepth = 0;
            z.StopState = 2;
        } else {
            z.StopState = std::uint8_t(GetSampleLevelStopState(t));
            z.StopDepth = std::uint8_t(GetSampleLevelStopDepth(t));
            z.StopTime = std::uint8_t(GetSampleLevelStopTime(t));
        }
        z.AscentTime = std::uint8_t(GetSampleLevelAscentTime(t));
    } else {
        if (IsSampleNoStop(t)) {
            z.StopTime = 255;
            z.StopDepth = 0;
            z.StopState = 2;
        } else {
            z.StopState = std::uint8_t(GetSampleStopState(t));
            z.StopDepth = std::uint8_t(GetSampleStopDepth(t));
            z.StopTime = std::uint8_t(GetSampleStopTime(t));
        }
        z.AscentTime = std::uint8_t(GetSampleAscentTime(t));
    }
    d.RedrawValues();
}

// Toggles the Kesto info mode between the automatic page that readCurrent saved and page 12. Page
// 10 drops to the surface page, and page 12 returns to the saved page; a saved value of 10 or more
// returns 10. For example, saved 10 with mode 12 gives 10, and the next click gives 12 again
// unless the dive is in gauge mode.
void TDiveView::kestoClick() {
    TDisplay& d = FParts.Display;
    TKestoRul& k = d.KestoRul;
    if (k.InfoMode == 10)
        k.InfoMode = infoAtSurface();
    else if (k.InfoMode == 12)
        k.InfoMode = FPages.AutoInfoMode < 10 ? FPages.AutoInfoMode : 10;
    else
        k.InfoMode = FShown.Dive()->IsGaugeMode() ? FPages.AutoInfoMode : 12;
    d.RedrawValues();
}
