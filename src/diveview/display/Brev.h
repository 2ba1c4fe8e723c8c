#pragma once
// The separate air-integration display shown below the Orvisto display of the air-integrated
// model: tank pressure, remaining bottom time and their signs.

#include "diveview/display/LCD.h"

#include <cstdint>

struct TBrevValues {
    std::int32_t TankPressure = 8888;
    std::uint8_t PressureShown = 1;
    std::int32_t Rbt = 88;
    bool ReserveSign = true;
    bool WorkloadSign = true;
    std::uint8_t PressureUnit = 0;
    bool operator==(const TBrevValues&) const = default;
};

class TBrev : public TLCD, public TBrevValues {
public:
    TBrev();
    const char* ModelName() const override { return "Brev"; }
    void Draw(platform::draw::Canvas& canvas);

    // pressure, pressure unit, reserve sign, RBT, RBT sign, workload sign.
    static const TLCDBox Boxes[6];
    static const TLCDBox& Box(const char* name);
};
