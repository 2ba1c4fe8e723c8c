#pragma once
// The four texts of the language disclaimer, in the language about to be installed followed by
// the English wording. The language is found by a key that occurs in its name; keys are tested
// in a fixed order and the first found wins; a name without any key gets the German texts.

#include <QString>

struct TDisclaimerTexts {
    QString Key;        // the key found; empty for the German fallback
    QString Disclaimer; // the memo
    QString Confirm;    // first check box
    QString Affected;   // the label on what changes
    QString Understand; // second check box
};

TDisclaimerTexts DisclaimerTextsFor(const QString& languageName);
