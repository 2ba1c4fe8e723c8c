#pragma once
// The bridge from a decoded profile to what storing a dive reads of it.
// Thread: the creating thread of the profile (its calculator is not shared).

#include "core/decode/DecodeProfile.h"
#include "core/store/DiveAutomatics.h"

// The values of a decoded dive that the append of a dive uses.
TProfileFacts ProfileFacts(const TDecodedProfile& profile);

// Decodes a dive (family as the decoder takes it, no tank values) and returns its values; the
// profile is freed at once. Throws TCalcError when the calculator cannot be used.
TProfileFacts DecodeProfileFacts(const QByteArray& stream, const QByteArray& block, int family,
                                 const TCalcFactory& calcFactory = DefaultCalcFactory());
