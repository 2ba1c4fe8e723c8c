#pragma once
// The firmware-update wizard: a typed confirmation code (a guard against a slip of the hand, no
// security), the safety notice to confirm, the preparation, then the start. Accepted only when
// the last page is passed with Continue; Cancel or closing gives Rejected.

#include "platform/dialogs/Prompts.h"
#include "setuptool/main/StepWizard.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TWizardForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* ConfirmationCode = "742";

    explicit TWizardForm(platform::Prompts& prompts, QWidget* parent = nullptr);

    const TjsWizard& Wizard() const { return m_wizard; }

protected:
    // Escape and the window manager's close cancel as the Cancel button does.
    void reject() override;

private:
    QWidget* CodePage();
    QWidget* SafetyPage();
    QWidget* TextPage(const QString& text, bool centred);
    void ApplyButtonClick();
    void Wizard1Next(int index, const QString& title, bool& canContinue);
    void Wizard1Back(int index, const QString& title, bool& canContinue);
    void Wizard1Cancel();
    void ShowStep();

    platform::Prompts& m_prompts;
    TjsWizard m_wizard;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_security = nullptr;
    QPushButton* m_apply = nullptr;
    QCheckBox* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};
