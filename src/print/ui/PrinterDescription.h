#pragma once
// What the report page setup reads of a Qt printer. UI thread only.

#include "print/ReportPageSetup.h"

class QPrinter;

namespace print {

PrinterDescription DescribePrinter(const QPrinter& printer);

} // namespace print
