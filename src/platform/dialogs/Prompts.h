#pragma once
// Message boxes and beeps. Logic code asks through this interface and never touches widgets;
// the program passes the Qt implementation in, tests pass ScriptedPrompts.
// Thread: UI thread only.

#include <QString>
#include <QStringList>
#include <deque>

namespace platform {

enum class Beep { Error, Warning, Information, Question, Default };
enum class Answer { Ok, Cancel, Yes, No, Abort, Ignore };

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void beep(Beep kind) = 0;
    virtual void error(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    virtual Answer yesNo(const QString& text) = 0;       // Yes or No
    virtual Answer yesNoCancel(const QString& text) = 0; // Yes, No or Cancel
    virtual Answer abortIgnore(const QString& text) = 0; // Abort or Ignore
    virtual Answer okCancel(const QString& text) = 0;    // Ok or Cancel
};

// Records every text and answers questions from a queue (default answer when the queue is empty:
// No / Cancel / Abort, so headless code cannot hang).
class ScriptedPrompts : public Prompts {
public:
    struct Entry {
        QString kind; // "beep:error", "error", "warning", "information", "yesNo", ...
        QString text;
    };

    void queue(Answer a) { m_answers.push_back(a); }
    const std::deque<Entry>& log() const { return m_log; }
    QStringList texts(const QString& kind = {}) const;
    void clear() {
        m_log.clear();
        m_answers.clear();
    }

    void beep(Beep kind) override;
    void error(const QString& text) override { record("error", text); }
    void warning(const QString& text) override { record("warning", text); }
    void information(const QString& text) override { record("information", text); }
    Answer yesNo(const QString& text) override { return ask("yesNo", text, Answer::No); }
    Answer yesNoCancel(const QString& text) override {
        return ask("yesNoCancel", text, Answer::Cancel);
    }
    Answer abortIgnore(const QString& text) override {
        return ask("abortIgnore", text, Answer::Abort);
    }
    Answer okCancel(const QString& text) override { return ask("okCancel", text, Answer::Cancel); }

private:
    void record(const QString& kind, const QString& text) { m_log.push_back({kind, text}); }
    Answer ask(const QString& kind, const QString& text, Answer fallback);

    std::deque<Entry> m_log;
    std::deque<Answer> m_answers;
};

} // namespace platform
