/*
 * Opens the automatic import while ImportStatus is positive; only a confirmed Palm-format import
 * resets it to 0.
 */
#include "exchange/uddf/PalmSynchronisation.h"

bool AutomaticPalmImportDue(bool optionOn, const TPalmSettings& palm) {
    return optionOn && palm.ImportStatus > 0;
}

TPalmSettings AfterAutomaticPalmImport(TPalmSettings palm, int format, int palmFormat) {
    if (format == palmFormat)
        palm.ImportStatus = 0;
    return palm;
}
