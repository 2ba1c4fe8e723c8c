#pragma once
// The dive profile report and the dive log page on the report form, both from a snapshot of the
// dive window taken when the report is built. UI thread only.

#include "print/DiveWindowSnapshot.h"

#include <functional>

class TPrintForm;

// `takeSnapshot` returns the dive window as it stands; it may throw std::runtime_error when the
// window shows no dive (the report form shows the message).
void RegisterDiveReports(TPrintForm& form, std::function<print::DiveWindowSnapshot()> takeSnapshot);
