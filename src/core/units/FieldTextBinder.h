#pragma once
// Binds the display and entry handlers of core/units/FieldTexts.h to the fields of the data
// module's datasets, and the post-error message to its lookup datasets. UI thread; the handlers
// hold no pointers beyond the fields they are bound to.

#include <QStringList>

namespace platform::db {
class Dataset;
}

// Binds every field of the dataset whose name the binding table lists under one of `tables`
// ("Dives", "DiveList", "Site", ...; see FieldTextBindings()). Fields that the dataset does not
// have yet are declared, so the binding may come before the first open; bind after adding the
// calculated fields. A field whose entry text is rejected (an unreadable time or date) keeps its
// value.
void BindFieldTexts(platform::db::Dataset& dataset, const QStringList& tables);

// A post that the database rejects beeps, shows the list's message (core/units/FieldTexts.h,
// LookupPostErrorText) and is abandoned; one that could not be written to the file (read-only,
// disk full) says so instead (LogbookWriteFailedText). datasetName: "tblSite", "tblBuddy", ...
void BindLookupPostError(platform::db::Dataset& dataset, const QString& datasetName);
