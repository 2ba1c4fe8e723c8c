/*
 * Each confirmation builds its dialog on the stack and runs it modally with exec. It reports true
 * only when the user accepted. The dialog is destroyed on return.
 */
#include "setuptool/ui/ModalSetupDialogs.h"

#include "setuptool/ui/LangDisclaimerForm.h"
#include "setuptool/ui/WizardForm.h"

bool TModalSetupDialogs::FirmwareWizard(QWidget* owner) {
    TWizardForm wizard(m_prompts, owner);
    return wizard.exec() == QDialog::Accepted;
}

bool TModalSetupDialogs::LanguageDisclaimer(QWidget* owner, const QString& languageName) {
    TLangDisclaimerForm disclaimer(owner);
    disclaimer.SetLanguageTexts(languageName);
    return disclaimer.exec() == QDialog::Accepted;
}
