#include "core/units/TankVolume.h"

#include "support/UnitsFixture.h"

#include <cmath>

namespace {

using TankVolume = UnitsTest;

TEST_F(TankVolume, FreeGasVolumeOfTenLitresAt200Bar) {
    EXPECT_NEAR(FreeGasVolume(10, 200), 2029.92, 0.01);
    FContext.Units.VolumeUnit = 1; // 70 °F
    EXPECT_NEAR(FreeGasVolume(10, 200), 2027.89, 0.01);
}

TEST_F(TankVolume, WaterVolumeIsTheInverseOverTheRangeOfTanks) {
    for (std::uint8_t unit : {0, 1}) {
        FContext.Units.VolumeUnit = unit;
        for (double v = 0.5; v <= 20; v += 0.5) {
            for (double p = 0.5; p <= 300; p += 0.5) {
                const double back = WaterVolumeFromFreeGas(FreeGasVolume(v, p), p);
                ASSERT_NEAR(back, v, 1e-9 * v) << "V=" << v << " P=" << p << " unit=" << int(unit);
            }
        }
    }
}

TEST_F(TankVolume, FreeGasVolumeScalesWithTheWaterVolume) {
    EXPECT_NEAR(FreeGasVolume(20, 230) / FreeGasVolume(10, 230), 2.0, 1e-9);
    // At low pressure air is nearly ideal: V x P x (1.01325 bar)^-1.
    EXPECT_NEAR(FreeGasVolume(10, 1), 10 / 1.01325, 0.01);
}

TEST_F(TankVolume, SolveCubic) {
    struct Case {
        double c2, c1, c0, root;
    } const cases[] = {
        {-6, 12, -8, 2}, // (x - 2)³: R = Q = 0, the root is -c2 / 3
        {3, 3, 1, -1},   // (x + 1)³
        {0, 0, -27, 3},  // x³ = 27
        {0, 1, -10, 2},  // x³ + x - 10 = (x - 2)(x² + 2x + 5)
        {-1, 1, -1, 1},  // (x - 1)(x² + 1)
    };
    for (const Case& c : cases) {
        const double x = SolveCubic(c.c2, c.c1, c.c0);
        EXPECT_NEAR(x, c.root, 1e-9) << c.c2 << " " << c.c1 << " " << c.c0;
        EXPECT_NEAR(x * x * x + c.c2 * x * x + c.c1 * x + c.c0, 0, 1e-9);
    }
}

} // namespace
