#pragma once
// The selection dialog's fields written as JSON (the divesel tool's input): each ticked criterion
// by its caption, its value as the dialog's control holds it. A value the dialog's control would
// not take (a text no lookup row has, letters in a dive time, a dive number the logbook lacks)
// is refused with a message naming the criterion. The format is described in tools/divesel.

#include "logbook/divelist/DiveSelection.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>

struct TCriteriaReading {
    std::optional<TSelectCriteria> Criteria; // unset when refused
    TSelectFormats Formats;
    QString Error;
};

// Reads the JSON against the logbook's lookup tables and dive numbers.
TCriteriaReading ReadSelectCriteria(const QByteArray& json, platform::db::Connection& db);

// The date format of the JSON's dates.
inline const QString kCriteriaDateFormat = QStringLiteral("yyyy-MM-dd");
