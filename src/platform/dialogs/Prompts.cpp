/*
 * Records each prompt and beep as a kind/text entry in call order, and answers questions from a
 * queue. When the queue is empty, each question returns the fallback its caller passes.
 */
#include "platform/dialogs/Prompts.h"

namespace platform {
QStringList ScriptedPrompts::texts(const QString& kind) const {
    QStringList out;
    for (const auto& e : m_log)
        if (kind.isEmpty() || e.kind == kind)
            out << e.text;
    return out;
}

void ScriptedPrompts::beep(Beep kind) {
    // The names follow the declaration order of Beep, which the cast uses as the index.
    static const char* names[] = {"beep:error", "beep:warning", "beep:information", "beep:question",
                                  "beep:default"};
    record(names[static_cast<int>(kind)], {});
}

Answer ScriptedPrompts::ask(const QString& kind, const QString& text, Answer fallback) {
    record(kind, text);
    if (m_answers.empty())
        return fallback;
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

} // namespace platform
