#pragma once
// A small window that stays on top while the program waits for something to end; its text
// names what.

#include <QDialog>

#include <memory>

class QLabel;

class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr);
    void SetText(const QString& text);

protected:
    // The window goes when the wait has ended; Escape does not take it away before.
    void reject() override {}

private:
    QLabel* m_text = nullptr;
};

// The wait window the main window shows, on top of `owner`, while it closes with the device poll
// still ending.
std::unique_ptr<TWaitForm> ShowClosingWait(QWidget* owner);
