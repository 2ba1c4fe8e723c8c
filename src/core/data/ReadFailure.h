#pragma once
// Why a logbook could not be read or written, in the user's words: statements and the names of its
// tables mean nothing to them and belong to the error log.

#include "platform/db/Error.h"

#include <QString>

// A reason closed by one full stop, whether or not it brought its own.
QString AsSentence(QString text);

// The reason of a database error as a sentence.
QString ReadFailure(const platform::db::Error& e);
