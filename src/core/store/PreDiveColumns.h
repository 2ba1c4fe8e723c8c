#pragma once
// The Dives columns that a dive computer's pre-dive block gives, by model type (the layout is
// chosen by the model type of the identity, not the family). Pure functions; reads outside the
// block read as 0. Thread: any.

#include "core/store/DiveRow.h"

#include <QByteArray>

// A 124-byte block of model type 24 or 28 in the 132-byte layout (bytes 70-123 move to 78-131;
// the words at 70, 72 and 74 become 1; bytes 76-77 stay). Other blocks come back unchanged.
QByteArray WidenPreDiveBlock(const QByteArray& block, int modelType);

// Writes the block's columns for the model type into the row (other types: nothing). Columns the
// type takes from the template or the profile are left as they are.
void ApplyPreDiveBlock(TDiveRow& row, int modelType, const QByteArray& block);
