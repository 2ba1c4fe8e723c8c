#pragma once
// Arial is drawn as Liberation Sans (metric-compatible), registered from the installed font file so
// that text measures the same on every machine. Call once after the QGuiApplication exists; returns
// false when the font file is missing.

namespace platform::draw {

bool RegisterArialStandIn();

} // namespace platform::draw
