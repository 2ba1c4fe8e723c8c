/*
 * Workers claim requests in list order through a shared counter under one mutex, decode each
 * outside the lock and put the result or the caught exception into that request's slot; Take hands
 * the slots out in the same order, blocking on the condition variable until the slot it needs is
 * filled.
 */
#include "core/store/ProfilePrefetch.h"

#include "core/store/StoreProfile.h"

#include <algorithm>

TProfilePrefetch::TProfilePrefetch(std::vector<TProfileRequest> requests, TCalcFactory factory,
                                   int threads)
    : m_requests(std::move(requests)), m_factory(std::move(factory)),
      m_values(TWorkerValues::OfContext()), m_results(m_requests.size()) {
    // Never fewer than one worker nor more than there are requests: 8 threads over 3 requests
    // start 3, and an empty list still starts one, which finds nothing to claim and ends.
    const int count = std::clamp(threads, 1, int(std::max<std::size_t>(m_requests.size(), 1)));
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { Work(); });
}

TProfilePrefetch::~TProfilePrefetch() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    for (std::thread& t : m_threads)
        t.join();
}

void TProfilePrefetch::Work() {
    const TWorkerContext values(m_values);
    for (;;) {
        std::size_t i = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (m_stop || m_claimed >= m_requests.size())
                return;
            i = m_claimed++;
        }
        const TProfileRequest& r = m_requests[i];
        TPrefetchedProfile result;
        try {
            const TDecodedProfile profile(r.Stream, r.Block, r.Family, 0, 0, 0, 0, 0, 0, m_factory);
            result.Facts = ProfileFacts(profile);
            result.Diagnostics = profile.Diagnostics;
        } catch (...) {
            result.Error = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_results[i] = std::move(result);
        }
        m_done.notify_all();
    }
}

std::optional<TPrefetchedProfile> TProfilePrefetch::Take(const QByteArray& stream,
                                                         const QByteArray& block, int family) {
    // Only the request at m_taken can match; a mismatch leaves m_taken unchanged, so the caller's
    // requests must come in the order they were listed.
    if (m_taken >= m_requests.size())
        return std::nullopt;
    const TProfileRequest& r = m_requests[m_taken];
    if (r.Family != family || r.Block != block || r.Stream != stream)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_results[m_taken].has_value(); });
    std::optional<TPrefetchedProfile> result = std::move(m_results[m_taken]);
    m_results[m_taken].reset();
    ++m_taken;
    return result;
}
