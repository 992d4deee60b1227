// Twiddled order of Quorlane containers and its helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "ttlib.h"

TEST(TtTwiddle, SmallSquares) {
    const uint8_t abcd[4] = {'A', 'B', 'C', 'D'};
    uint8_t out[4] = {};
    ASSERT_EQ(TTTwiddleSquare(out, abcd, 2, 8), 0);
    // Order runs down before across: from rows AB and CD come A, C, then B, D.
    EXPECT_EQ(std::string(out, out + 4), "ACBD");

    const uint8_t nibbles[2] = {0x12, 0x34};
    uint8_t packed[2] = {};
    ASSERT_EQ(TTTwiddleSquare(packed, nibbles, 2, 4), 0);
    // Input nibbles are read high first, as rows 1, 2 and 3, 4. The twiddled order 1, 3, 2, 4 is
    // packed low nibble first, giving 0x31 and 0x42.
    EXPECT_EQ(packed[0], 0x31);
    EXPECT_EQ(packed[1], 0x42);
    EXPECT_EQ(TTTwiddleSquare(out, abcd, 2, 32), 999);
    EXPECT_EQ(TTTwiddleSquare(out, abcd, 3, 8), 999);
}

TEST(TtTwiddle, RoundTripsAndWideLevels) {
    struct Case {
        int w, h, bits;
    } cases[] = {{8, 8, 8}, {8, 8, 4}, {16, 16, 16}, {16, 8, 8}, {8, 32, 16}, {32, 8, 4}, {1, 16, 4}, {16, 1, 4}};
    for (const auto& k : cases) {
        size_t bytes = static_cast<size_t>(k.w) * k.h * k.bits / 8;
        std::vector<uint8_t> linear(bytes), twiddled(bytes), back(bytes);
        std::iota(linear.begin(), linear.end(), 1);
        ASSERT_EQ(TTTwiddleRect(twiddled.data(), linear.data(), k.w, k.h, k.bits), 0);
        // This holds even for the strips one texel wide or high, where no texel changes place,
        // because the 4-bit nibble order changes.
        EXPECT_NE(twiddled, linear);
        ASSERT_EQ(TTUntwiddleRect(back.data(), twiddled.data(), k.w, k.h, k.bits), 0);
        EXPECT_EQ(back, linear) << k.w << "x" << k.h << "@" << k.bits;
    }
    // 16x8: the left 8x8 square comes first, twiddled by itself.
    std::vector<uint8_t> wide(128), out(128), square(64), left(64);
    std::iota(wide.begin(), wide.end(), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) square[y * 8 + x] = wide[y * 16 + x];
    TTTwiddleRect(out.data(), wide.data(), 16, 8, 8);
    TTTwiddleSquare(left.data(), square.data(), 8, 8);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), out.begin()));
}

TEST(TtTwiddle, Helpers) {
    EXPECT_EQ(TTLog2Side(1), 0);
    EXPECT_EQ(TTLog2Side(2), 1);
    EXPECT_EQ(TTLog2Side(4096), 12);
    // 48 is not a power of two and gives 0, the same answer as side 1, so the result alone cannot
    // tell the two apart.
    EXPECT_EQ(TTLog2Side(48), 0);
    // 21 is 16 + 4 + 1, the bytes of the 4 x 4, 2 x 2 and 1 x 1 levels below an 8 x 8 level at 8
    // bits.
    EXPECT_EQ(TTMipmapTailSize(0, 8, 8), 21);
}
