#pragma once
// Widening of an entry's dive computer header from the form of its schema to the 171 bytes of
// schema 7. Thread: any.

#include "exchange/asd/AsdArchive.h"

namespace asd {

// Bytes of the header in the file for an entry schema (0-7).
int HeaderBytesOfSchema(int schema);

// The 171-byte header of `raw`, which holds HeaderBytesOfSchema(schema) bytes.
QByteArray WidenHeader(const QByteArray& raw, int schema, const TDocument& document);

} // namespace asd
