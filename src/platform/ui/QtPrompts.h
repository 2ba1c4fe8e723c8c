#pragma once
// Prompts shown as Qt message boxes, parented to the active window.

#include "platform/dialogs/Prompts.h"

namespace platform {

class QtPrompts : public Prompts {
public:
    void beep(Beep kind) override;
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    Answer yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    Answer abortIgnore(const QString& text) override;
    Answer okCancel(const QString& text) override;
};

} // namespace platform
