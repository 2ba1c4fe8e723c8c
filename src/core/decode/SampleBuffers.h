#pragma once
// Sample storage handed from one decoded dive to the next on the same thread. A two-hour dive's
// samples take most of a megabyte; fresh memory each time costs a page fault per page touched,
// more than decoding them. Each thread keeps one released buffer of moderate size.

#include "core/decode/DecodeProfile.h"

#include <vector>

namespace decode {

// An empty buffer, with the capacity of the last one released on this thread if any.
std::vector<TProfileSample> TakeSampleBuffer();
// Keeps the buffer for the next dive decoded on this thread (a very large one is freed).
void ReleaseSampleBuffer(std::vector<TProfileSample>&& samples);

} // namespace decode
