#include "link/ui/TransferSettingsRules.h"

#include "core/units/UnitTexts.h"

#include <cmath>

int ShallowLimitTag(const QString& text, int lengthUnit) {
    double metres = ExtractNumber(text);
    if (lengthUnit == 1)
        metres *= 0.3048;
    return int(std::floor(metres * 100 + 0.5));
}
