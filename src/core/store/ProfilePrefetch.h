#pragma once
// Decoding the profiles of a store ahead, on worker threads. Each dive's replay through the
// calculator is independent of the others and costs far more than writing its row, so the store
// names the profiles it will ask for and takes each result, in order, as it reaches that dive.
//
// Ownership: owns its threads; the destructor stops them (work not begun is dropped) and joins.
// Thread: construct, Take and destroy on one thread; the decoding runs on the workers, each with
// its own calculator from the factory, which must be callable from any thread.

#include "core/base/AppContext.h"
#include "core/decode/DecodeDiagnostics.h"
#include "core/decode/DecodeProfile.h"
#include "core/store/DiveAutomatics.h"
#include "core/store/StoreDives.h"

#include <QByteArray>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What decoding one profile gave: its facts and diagnostics, or the error it threw.
struct TPrefetchedProfile {
    TProfileFacts Facts;
    TDecodeDiagnostics Diagnostics;
    std::exception_ptr Error;
};

class TProfilePrefetch {
public:
    // Starts up to `threads` workers (at least one) over `requests`; they convert and flag with
    // the units and options in force here, on the user-interface thread.
    TProfilePrefetch(std::vector<TProfileRequest> requests, TCalcFactory factory, int threads);
    ~TProfilePrefetch();
    TProfilePrefetch(const TProfilePrefetch&) = delete;
    TProfilePrefetch& operator=(const TProfilePrefetch&) = delete;

    // The result of the next request when it is the one asked for (waiting for it); empty when
    // another profile is asked for (the caller decodes that one itself).
    std::optional<TPrefetchedProfile> Take(const QByteArray& stream, const QByteArray& block,
                                           int family);

private:
    void Work();

    const std::vector<TProfileRequest> m_requests;
    const TCalcFactory m_factory;
    const TWorkerValues m_values;
    std::vector<std::optional<TPrefetchedProfile>> m_results;
    std::size_t m_claimed = 0; // next request a worker takes (under m_mutex)
    std::size_t m_taken = 0;   // next request Take hands out
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
};
