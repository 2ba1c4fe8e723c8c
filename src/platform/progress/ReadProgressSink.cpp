/*
 * Keeps one process-wide progress factory; CreateReadProgress returns null until a factory is set.
 */
#include "platform/progress/ReadProgressSink.h"

namespace {
ReadProgressFactory& factory() {
    static ReadProgressFactory f;
    return f;
}
} // namespace

void SetReadProgressFactory(ReadProgressFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<IReadProgress> CreateReadProgress() {
    return factory() ? factory()() : nullptr;
}
