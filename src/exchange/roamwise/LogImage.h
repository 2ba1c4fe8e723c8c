#pragma once
// The dive computer's own raw record of an archive entry: the pre-dive block rebuilt from the
// entry's 171-byte header, followed by the profile data; and the reverse, the header fields a
// stored pre-dive block carries. One table serves both directions. Thread: any.

#include <QByteArray>

namespace roamwise {

// Pre-dive block bytes of a family (16-20, 24, 28); 0 for any other type.
int BlockSizeOfType(unsigned type);
// Whether the raw record of a type can be rebuilt: one of the families above.
bool CanRebuild(unsigned type);

// The raw record: block then profile. Throws ERoamwiseImport with the model message for a type
// (header offset 0) outside the families above.
QByteArray RebuildLogImage(const QByteArray& header, const QByteArray& profile);

// Fills the header fields that the family's block carries (the rest of `header` is left as it
// is). `block` may be shorter than the family's size: missing bytes read as 0.
void HeaderFromBlock(const QByteArray& block, unsigned type, QByteArray& header);

} // namespace roamwise
