#pragma once
// The program's answers to the main window's confirmations: the firmware wizard and the
// language disclaimer, each shown modally and freed again.

#include "platform/dialogs/Prompts.h"
#include "setuptool/ui/SetupMainForm.h"

class TModalSetupDialogs : public TSetupDialogs {
public:
    explicit TModalSetupDialogs(platform::Prompts& prompts) : m_prompts(prompts) {}
    bool FirmwareWizard(QWidget* owner) override;
    bool LanguageDisclaimer(QWidget* owner, const QString& languageName) override;

private:
    platform::Prompts& m_prompts;
};
