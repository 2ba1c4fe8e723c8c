#pragma once
// The words of a refusal of a typed text: the text quoted as the user can read it, and the
// message for a text that cannot be read. Shared by the dive editor and the selection dialog so
// both refuse in the same words. Pure functions, any thread.

#include <QString>

// The typed text as a refusal quotes it: trimmed, and a long one cut to its first 40
// characters and an ellipsis.
QString QuotedHead(const QString& typed);

// "Max. Depth: "abc" is not a valid value." for `typed` in the field `name`.
QString UnreadableValueText(const QString& name, const QString& typed);

// "Province: the text is longer than 50 characters." for the field `name` holding `size`.
QString TooLongText(const QString& name, int size);
