#pragma once
// TReadProgress: the small "Transferring Dives ..." window that long imports, exports and logbook
// copies show while they work. Created by the command that needs it (owner of its choice), shown
// modelessly on top, moved by the command and freed by it. It cannot be closed by the user.
// Thread: UI thread.

#include "platform/progress/ReadProgressSink.h"

#include <QWidget>
#include <memory>

class QProgressBar;

class TReadProgress : public QWidget, public IReadProgress {
    Q_OBJECT
public:
    explicit TReadProgress(QWidget* owner = nullptr);

    QProgressBar* ProgressBar = nullptr;

    void SetMaximum(int maximum) override;
    void SetPosition(int position) override;
    void StepIt() override;
    void ShowProgress() override;
    void HideProgress() override;

    // The factory that makes the program's copies and imports show this window.
    static std::unique_ptr<IReadProgress> Create();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
};
