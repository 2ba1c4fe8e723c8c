#pragma once
// The application's hints (tool tips) on or off: one event filter on the application swallows
// tool-tip events while hints are off. Thread: UI thread.

// Installs the filter on first use and switches the hints.
void SetApplicationHints(bool on);
bool ApplicationHints();
