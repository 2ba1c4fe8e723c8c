#pragma once
// The maximum operating depth a gas page shows, as the dive computers of families 0-2 and 19
// compute it: integer arithmetic on mbar and 1/4096 bar.

#include <cstdint>

struct TGasModDive {
    int Family = 0;
    int AltitudeIdx = 0; // the dive's altitude class; held to the table
    bool Salt = false;
    int LengthUnit = 0; // 1 feet
};

// ppO2Limit in mbar; an O2 percentage of 21 or less (0: not set) counts as air. Metres or feet.
double ComputeGasMod(int ppO2Limit, int o2Percent, const TGasModDive& dive);
