#pragma once
// A small window that stays on top while the program waits for something to end; its text
// names what.

#include <QDialog>

class QLabel;

class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr);
    void SetText(const QString& text);

private:
    QLabel* m_text = nullptr;
};
