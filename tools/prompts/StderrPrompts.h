#pragma once
// The messages a tool's code gives its user, one line each on standard error, led by the tool's
// name or, without one, by the kind of message; questions take the scripted answers (No, Cancel,
// Abort unless queued) and are printed with the answer given, so that a refusal shows its reason.

#include "platform/dialogs/Prompts.h"

#include <QString>
#include <cstdio>
#include <string>
#include <utility>

namespace toolprompts {

class TStderrPrompts : public platform::ScriptedPrompts {
public:
    explicit TStderrPrompts(std::string tool = {}) : m_tool(std::move(tool)) {}

    void beep(platform::Beep) override {}
    void error(const QString& text) override {
        s_errorShown = true;
        print("error", text);
    }
    void warning(const QString& text) override { print("warning", text); }
    void information(const QString& text) override { print("information", text); }
    platform::Answer yesNo(const QString& text) override {
        return told(text, ScriptedPrompts::yesNo(text));
    }
    platform::Answer yesNoCancel(const QString& text) override {
        return told(text, ScriptedPrompts::yesNoCancel(text));
    }
    platform::Answer abortIgnore(const QString& text) override {
        return told(text, ScriptedPrompts::abortIgnore(text));
    }
    platform::Answer okCancel(const QString& text) override {
        return told(text, ScriptedPrompts::okCancel(text));
    }

    // Whether any error was shown in this process: a tool that printed an error about what it
    // was asked to do ends with status 1, also when it wrote its output.
    static bool ErrorShown() { return s_errorShown; }

protected:
    // Prints the question with `answer` after it; returns `answer`.
    platform::Answer told(const QString& text, platform::Answer answer) const {
        static const char* const words[] = {"OK", "Cancel", "Yes", "No", "Abort", "Ignore"};
        print("question", text + QLatin1Char(' ') + QLatin1String(words[int(answer)]));
        return answer;
    }
    void print(const char* kind, const QString& text) const {
        std::fprintf(stderr, "%s: %s\n", m_tool.empty() ? kind : m_tool.c_str(), qPrintable(text));
    }

private:
    std::string m_tool;
    inline static bool s_errorShown = false;
};

} // namespace toolprompts
