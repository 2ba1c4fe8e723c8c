/*
 * Turns a decoded dive into the values a dive append reads. DecodeProfileFacts builds a
 * TDecodedProfile with no tank values, shows its diagnostics, and passes it to ProfileFacts.
 * ProfileFacts copies the summary values and pairs each sample with its time and depth.
 */
#include "core/store/StoreProfile.h"

#include <algorithm>

TProfileFacts ProfileFacts(const TDecodedProfile& p) {
    TProfileFacts f;
    f.MaxTemperatureCelsius = p.MaxTemperatureCelsius;
    f.GaugeMode = p.IsGaugeMode();
    f.DesatTime = p.DesatTime;
    f.NoFlyTime = p.NoFlyTime;
    f.NostopDecoMin = p.NostopDecoMin;
    f.SafetyStopDone = p.SafetyStopDone != 0;
    f.MultipleAscent = p.MultipleAscent != 0;
    f.SettingsWord = p.SettingsWord;
    f.SafetyStopSeconds = p.SafetyStopSeconds;
    f.MaxDepth = p.MaxDepth;
    // The three sequences can differ in length, so only indices present in all three become
    // samples; 120 samples, 118 times and 120 depths give 118.
    const std::size_t n = std::min(
        {p.Samples.size(), std::size_t(p.TimeAxis.size()), std::size_t(p.DepthSeries.size())});
    f.Samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TProfileSample& s = p.Samples[i];
        f.Samples[i] = {p.TimeAxis[i], p.DepthSeries[i], s.SafetyStopTimer, s.Bearing,
                        s.AvgDepthReset};
    }
    return f;
}

TProfileFacts DecodeProfileFacts(const QByteArray& stream, const QByteArray& block, int family,
                                 const TCalcFactory& calcFactory) {
    const TDecodedProfile profile(stream, block, family, 0, 0, 0, 0, 0, 0, calcFactory);
    ShowDecodeDiagnostics(profile.Diagnostics);
    return ProfileFacts(profile);
}
