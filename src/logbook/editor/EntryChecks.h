#pragma once
// What the editor's edits refuse of a typed text before it reaches the logbook: text the column's
// entry handler cannot read, and values outside the column's sensible range (the logbook's one
// table of ranges, core/units/ColumnRanges.h), durations that are no whole number of minutes; the
// typed text is read in the user's units and the message shows the range in them too. And what a
// one-line free text keeps of what was typed or pasted. Pure functions, UI thread (they read the
// unit settings).

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The refusal of `text` typed into `column` of the logbook table `table` ("Dives", "Site", ...),
// naming the field; none when the text may be stored. Columns without a check take any text.
// `row` reads the other fields of the row being edited (a tank's start pressure beside its end).
std::optional<QString> EntryRefusal(const QString& table, const QString& column,
                                    const QString& text,
                                    const std::function<QVariant(const QString&)>& row);

// The text as the field of `column` takes it once EntryRefusal let it pass: a whole number's digits
// without their grouping ("1,500" -> "1500"); any other text as it stands.
QString EntryText(const QString& table, const QString& column, const QString& text);

// A free text typed or pasted into a one-line field as it is stored: each run of line breaks and
// tabs inside it, with the blanks around, becomes one blank; those at its ends go. Blanks the user
// typed stay.
QString OneLineText(const QString& text);

// "Province: the text is longer than 50 characters." for `text` longer than the column's `size`
// characters (0: no limit), naming the field; none when it fits.
std::optional<QString> TextLengthRefusal(const QString& name, const QString& text, int size);
