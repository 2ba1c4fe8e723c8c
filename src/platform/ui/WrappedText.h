#pragma once
// A word-wrapped label keeps room for its whole text: a layout does not pass a wrapped label's
// height for its width up through tab pages and windows, so the window could shrink until lines
// fall off the label's top and bottom.

class QLabel;

namespace platform {

// The least width at which each paragraph of `label`'s text breaks into about `lines` lines
// (never more than its widest paragraph on one line), its margins included.
int wrapWidth(const QLabel& label, int lines);

// Word-wraps `label` and keeps it at least `width` wide and as tall as its text needs at that
// width; call it again when the text changes.
void keepWrappedTextWhole(QLabel& label, int width);

} // namespace platform
