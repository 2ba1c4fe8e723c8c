#pragma once
// The hostile texts typed into every typed field of a window, and typing them as a user would.

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>

#include <vector>

struct Hostile {
    const char* Name;
    QString Text;
};

// The column's limit in two-byte characters is filled by the edit's own limit (or 50).
inline const QString kTwoByte = QStringLiteral("\u00c4");

inline std::vector<Hostile> HostileTexts() {
    return {
        {"letters", "Rain"},
        {"feet", "60 ft"},
        {"metres without blank", "60m"},
        {"fahrenheit", QStringLiteral("20 \u00b0F")},
        {"altitude in feet", "1500 ft"},
        {"bar", "3 bar"},
        {"decimal comma", "18,5"},
        {"blanks around", "  42  "},
        {"twenty digits", "12345678901234567890"},
        {"negative", "-5"},
        {"exponent", "1e39"},
        {"empty", ""},
        {"long word", QString(300, QLatin1Char('w'))},
        {"two-byte at the limit", QString()}, // filled per field
        {"pasted line break", "4\n2"},
    };
}

// Types `text` as the user would: keys, and a paste for a line break.
// `finish` by Return, else by leaving the field (Return in a dialog presses its OK).
inline void TypeAsUser(QWidget* w, const QString& text, bool byReturn = true) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        if (text.contains(QLatin1Char('\n'))) {
            QApplication::clipboard()->setText(text);
            QTest::keySequence(line, QKeySequence::Paste);
        } else {
            QTest::keyClicks(line, text);
        }
        if (byReturn)
            QTest::keyClick(line, Qt::Key_Return);
        else
            line->clearFocus();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QApplication::clipboard()->setText(text);
        QTest::keySequence(memo, QKeySequence::Paste);
    }
}
