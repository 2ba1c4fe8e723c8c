#pragma once
// Copies of a digit text in which every character other than "0" to "9" is replaced: by ".", by
// the current context's decimal, time or date separator; for universal time the first by the time
// separator and every later one by a blank. The separator forms read the context (user-interface
// thread).

#include <QString>

QString ReplaceNonDigitsByDot(const QString& text);
QString ReplaceNonDigitsByDecimalSeparator(const QString& text);
QString ReplaceNonDigitsByTimeSeparator(const QString& text);
QString ReplaceNonDigitsByDateSeparator(const QString& text);
QString ReplaceNonDigitsForUniversalTime(const QString& text);
