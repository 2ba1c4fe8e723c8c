#pragma once
// The decoded profile of the dive the dive window showed last with a profile: a current-format
// profile or an older-format one, never both, none before the first such dive and none while the
// window shows no dive (an empty or closed dive list). The dive window owns it; the dive editor
// and the exports only read it. UI thread only.

#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"

#include <memory>

class TShownProfile {
public:
    const TDecodedProfile* Dive() const { return m_dive.get(); }
    // Non-const: reading an older-format point moves its Old object's current point.
    TOldDecodedProfile* Old() const { return m_old.get(); }
    bool IsEmpty() const { return !m_dive && !m_old; }

    // The one set before is freed.
    void Replace(std::unique_ptr<TDecodedProfile> profile) {
        m_old.reset();
        m_dive = std::move(profile);
    }
    void Replace(std::unique_ptr<TOldDecodedProfile> profile) {
        m_dive.reset();
        m_old = std::move(profile);
    }
    void Clear() {
        m_dive.reset();
        m_old.reset();
    }

private:
    std::unique_ptr<TDecodedProfile> m_dive;
    std::unique_ptr<TOldDecodedProfile> m_old;
};
