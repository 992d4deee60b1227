// The table sine of the Direct3D build: quadrant folds, the in-between
// steps, and the pair form.
#include <gtest/gtest.h>

#include <cmath>

#include "kxruntime_d3d9.h"

namespace {

TEST(TableSine, QuadrantsAndSteps) {
    struct Case {
        Sint32 angle;
        float sine;
    };
    const Case cases[] = {{0, 0.0f}, {0x4000, 1.0f}, {0xC000, -1.0f}, {8, 0.000767f}, {0x10000 + 0x4000, 1.0f}, {-0x4000, -1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(kxSin(c.angle), c.sine, 5e-7f) << c.angle;
    // A half turn is zero with the sign bit set.
    EXPECT_EQ(kxSin(0x8000), 0.0f);
    EXPECT_TRUE(std::signbit(kxSin(0x8000)));
    EXPECT_EQ(kxSin(0x4000), 1.0f);
    EXPECT_EQ(kxCos(0), 1.0f);
}

TEST(TableSine, PairAgreesWithSingleCalls) {
    float s, c;
    kxSinCos(0x2000, &s, &c);
    EXPECT_NEAR(s, 0.707107f, 1e-6f);
    EXPECT_NEAR(c, 0.707107f, 1e-6f);
    for (Sint32 a = -0x10000; a <= 0x10000; a += 0x123) {
        kxSinCos(a, &s, &c);
        EXPECT_FLOAT_EQ(s, kxSin(a)) << a;
        EXPECT_NEAR(c, kxCos(a), 1e-6f) << a;
        EXPECT_NEAR(s, std::sin(a * 3.14159265358979 / 32768.0), 2e-6) << a;
    }
}

}  // namespace
