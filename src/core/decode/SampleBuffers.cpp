#include "core/decode/SampleBuffers.h"

namespace decode {
namespace {

// About eleven hours of samples; longer dives are rare enough to allocate afresh.
constexpr std::size_t kKeptCapacity = 10000;

thread_local std::vector<TProfileSample> t_kept;

} // namespace

std::vector<TProfileSample> TakeSampleBuffer() {
    std::vector<TProfileSample> samples = std::move(t_kept);
    t_kept = {};
    samples.clear();
    return samples;
}

void ReleaseSampleBuffer(std::vector<TProfileSample>&& samples) {
    if (samples.capacity() > kKeptCapacity || samples.capacity() <= t_kept.capacity())
        return;
    t_kept = std::move(samples);
}

} // namespace decode
