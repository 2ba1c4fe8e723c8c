#pragma once
// What a long import, export or logbook copy tells its progress window: the bar's range, its
// position, and when to show and hide it. The window (TReadProgress) implements it; logic that
// runs without a window takes a null pointer or a recording implementation.
// Owner: the command that runs the work creates the window and frees it at the end. UI thread.
// An implementation may throw to abandon the work; the work then rolls back.

class IReadProgress {
public:
    virtual ~IReadProgress() = default;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void StepIt() = 0;
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
};
