#pragma once
// What the report page setup reads of a Qt printer. UI thread only.

#include "print/ReportPageSetup.h"

class QPrinter;

namespace print {

// dotsPerInch: the device the report is painted on when it is not the printer (0: the printer).
PrinterDescription DescribePrinter(const QPrinter& printer, int dotsPerInch = 0);

} // namespace print
