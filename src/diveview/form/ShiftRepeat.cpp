/*
 * Repeats a shift step while its button is held, on a single-shot QTimer re-armed after each step.
 * Stop, which the step itself may call, marks the repeat stopped so that no further step is armed.
 */
#include "diveview/form/ShiftRepeat.h"

#include <cmath>

TShiftRepeat::TShiftRepeat(std::function<void(double)> step) : FStep(std::move(step)) {
    // Single-shot, so the next wait is measured after each step finishes.
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { tick(); });
}

int TShiftRepeat::WaitAfterStep(double seconds) {
    const long long a = std::llround((1 - seconds) * 100);
    // Waits outside 1-100 ms fall back to 1; a step of 1.2 s gives -20, hence 1.
    return a >= 1 && a <= 100 ? int(a) : 1;
}

void TShiftRepeat::Press(double minutes) {
    if (Running()) {
        Stop();
        return;
    }
    FMinutes = minutes;
    FStopped = false;
    FStep(minutes);
    // The first step may already have called Stop; the timer is then not armed.
    if (!FStopped)
        FTimer.start(StartDelayMs);
}

void TShiftRepeat::Stop() {
    FTimer.stop();
    FStopped = true;
}

void TShiftRepeat::tick() {
    QElapsedTimer clock;
    clock.start();
    FStep(FMinutes);
    // The step may have stopped the repeat (the partner went away).
    if (FStopped)
        return;
    FTimer.start(WaitAfterStep(clock.nsecsElapsed() / 1e9));
}
