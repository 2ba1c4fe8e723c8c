#pragma once
// Steps a wizard through named pages in a fixed order with Next, Back and Cancel. The pages'
// own rules hang on its events; a handler refuses a step by clearing `canContinue`. No widgets:
// the form shows the page the wizard names and the captions it gives.

#include <QString>
#include <QStringList>
#include <functional>

class TjsWizard {
public:
    // The step being left and its page name; `canContinue` is true on entry.
    using PageChanged = std::function<void(int index, const QString& title, bool& canContinue)>;

    QStringList PageSteps;
    PageChanged OnNext, OnBack;
    std::function<void()> OnCancel, OnFinish;
    // After every step: the form shows ActivePage and the captions below.
    std::function<void()> OnRefresh;

    // The first step becomes active.
    void Start();
    void Next();
    void Back();
    void Cancel();

    int Step() const { return step_; }
    QString ActivePage() const;
    bool BackEnabled() const { return step_ > 0; }
    static QString CancelCaption() { return QStringLiteral("&Cancel"); }
    static QString BackCaption() { return QStringLiteral("< &Back"); }
    QString NextCaption() const;

private:
    void Refresh();
    bool IsLast() const { return step_ >= PageSteps.size() - 1; }

    int step_ = 0;
};
