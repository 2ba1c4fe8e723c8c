#pragma once
// The hostile texts typed into every typed field of a window, and typing them as a user would.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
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
        // Digits grouped as people group them, and the forms of durations and dates.
        {"grouped with a comma", "1,500"},
        {"grouped with a point", "1.500"},
        {"grouped pressure", "3,000 psi"},
        {"minutes with a fraction", "45.5"},
        {"minutes past sixty", "1:75"},
        {"minutes with their unit", "45 min"},
        {"a day to come", QDate::currentDate().addDays(1).toString(Qt::ISODate)},
    };
}

// How the user leaves a field: Return (in a dialog it presses OK), Tab, a click into another
// field, or the field losing the focus to the program.
enum class Leave { Return, Tab, Click, Unfocus };

// Another field of `w`'s window that takes a click: a line edit that is no combo's, not `w`.
inline QWidget* OtherField(QWidget* w) {
    for (QLineEdit* e : w->window()->findChildren<QLineEdit*>())
        if (e != w && e->isVisible() && e->isEnabled() &&
            !qobject_cast<QComboBox*>(e->parentWidget()) && (e->focusPolicy() & Qt::ClickFocus))
            return e;
    return nullptr;
}

// Types `text` as the user would: keys, and a paste for a line break; then leaves the field.
inline void TypeAsUser(QWidget* w, const QString& text, Leave leave) {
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
        switch (leave) {
        case Leave::Return:
            QTest::keyClick(line, Qt::Key_Return);
            break;
        case Leave::Tab:
            QTest::keyClick(line, Qt::Key_Tab);
            break;
        case Leave::Click:
            if (QWidget* other = OtherField(line)) {
                QTest::mouseClick(other, Qt::LeftButton);
                break;
            }
            [[fallthrough]];
        case Leave::Unfocus:
            line->clearFocus();
            break;
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QApplication::clipboard()->setText(text);
        QTest::keySequence(memo, QKeySequence::Paste);
    }
}

// `finish` by Return, else by the field losing the focus (Return in a dialog presses its OK).
inline void TypeAsUser(QWidget* w, const QString& text, bool byReturn = true) {
    TypeAsUser(w, text, byReturn ? Leave::Return : Leave::Unfocus);
}
