#pragma once
// The application's hints (tool tips) on or off, kept in the current application context: one
// event filter on the application swallows tool-tip events while its hints are off. Thread: UI
// thread.

// Installs the filter on first use and switches the hints.
void SetApplicationHints(bool on);
bool ApplicationHints();
