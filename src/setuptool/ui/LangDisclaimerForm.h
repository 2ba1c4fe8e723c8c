#pragma once
// The disclaimer shown before a language is written: its texts in the language about to be
// installed and in English; Continue only once both boxes are checked.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TLangDisclaimerForm : public QDialog {
    Q_OBJECT
public:
    explicit TLangDisclaimerForm(QWidget* parent = nullptr);

    void SetLanguageTexts(const QString& languageName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();

    QPlainTextEdit* m_disclaimer = nullptr;
    QCheckBox* m_confirm = nullptr;
    QLabel* m_affected = nullptr;
    QCheckBox* m_understand = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
};
