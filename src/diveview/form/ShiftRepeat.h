#pragma once
// The auto-repeat of a held shift button: one step at the press; after a start delay (1.1 s, so
// a short press gives that single step) a step about every second, each followed by a wait of a
// second less the step's own time (at least 1 ms). Runs on the UI thread's event loop: no thread.

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class TShiftRepeat {
public:
    // step: shifts by the given minutes (+-1/15, four seconds).
    explicit TShiftRepeat(std::function<void(double)> step);

    // A press while repeating only stops the repeat; otherwise one step now and the repeat
    // armed.
    void Press(double minutes);
    // Release, restore, the panel hidden or the partner traces removed: no more steps.
    void Stop();
    bool Running() const { return !FStopped; }

    int StartDelayMs = 1100;
    // The wait after a step that took `seconds`.
    static int WaitAfterStep(double seconds);

private:
    void tick();

    std::function<void(double)> FStep;
    double FMinutes = 0;
    bool FStopped = true;
    QTimer FTimer;
};
