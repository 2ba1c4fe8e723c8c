/*
 * Moves a step index through PageSteps and lets handlers veto each move. Every Next or Back,
 * vetoed or not, ends with OnRefresh so the form redraws.
 */
#include "setuptool/main/StepWizard.h"

void TjsWizard::Start() {
    step_ = 0;
    Refresh();
}

QString TjsWizard::ActivePage() const {
    // An empty PageSteps gives an empty page name.
    return step_ < PageSteps.size() ? PageSteps[step_] : QString();
}

QString TjsWizard::NextCaption() const {
    return IsLast() ? QStringLiteral("&Continue >") : QStringLiteral("&Next >");
}

// On the last page Next does not step but calls OnFinish. OnNext is given the step being left.
void TjsWizard::Next() {
    if (!IsLast()) {
        bool canContinue = true;
        if (OnNext)
            OnNext(step_, ActivePage(), canContinue);
        if (canContinue)
            ++step_;
    } else if (OnFinish) {
        OnFinish();
    }
    Refresh();
}

void TjsWizard::Back() {
    if (step_ > 0) {
        bool canContinue = true;
        if (OnBack)
            OnBack(step_, ActivePage(), canContinue);
        if (canContinue)
            --step_;
    }
    Refresh();
}

void TjsWizard::Cancel() {
    if (OnCancel)
        OnCancel();
}

void TjsWizard::Refresh() {
    if (OnRefresh)
        OnRefresh();
}
