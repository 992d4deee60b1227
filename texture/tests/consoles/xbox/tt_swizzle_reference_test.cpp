// The quad-wise Xbox swizzle against the per-texel walk it replaced: the same
// bytes for every size, pitch and texel size, through the rectangle calls and
// the level wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "ttlib.h"

namespace reference {

// One texel per step, both coordinates stepped by masked increments.
void Walk(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height, uint32_t pitch,
          uint32_t bytes, bool swizzle) {
    if (!pitch) pitch = width * bytes;
    if (width <= 2 || height <= 1) {
        for (uint32_t y = 0; y < height; ++y) {
            if (swizzle)
                memcpy(destination + static_cast<size_t>(y) * width * bytes, source + static_cast<size_t>(y) * pitch,
                       static_cast<size_t>(width) * bytes);
            else
                memcpy(destination + static_cast<size_t>(y) * pitch, source + static_cast<size_t>(y) * width * bytes,
                       static_cast<size_t>(width) * bytes);
        }
        return;
    }
    uint32_t mu = 0, mv = 0, mw = 0;
    TTSwizzleMasks(width, height, 1, &mu, &mv, &mw);
    uint32_t v = 0;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t u = 0;
        for (uint32_t x = 0; x < width; ++x) {
            size_t swizzled = static_cast<size_t>(u | v) * bytes;
            size_t linear = static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes;
            if (swizzle)
                memcpy(destination + swizzled, source + linear, bytes);
            else
                memcpy(destination + linear, source + swizzled, bytes);
            u = (u - mu) & mu;
        }
        v = (v - mv) & mv;
    }
}

// The level wrapper: the level copied into a zeroed scratch image of one
// byte or more per texel, walked into a second one and copied out.
int Level(uint8_t* destination, const uint8_t* source, int width, int height, int bits, bool swizzle) {
    int bytes = bits == 4 || bits == 8 ? 1 : bits == 16 ? 2 : bits == 32 ? 4 : 0;
    auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    if (!bytes || !powerOfTwo(width) || !powerOfTwo(height)) return 999;
    size_t scratch = static_cast<size_t>(width) * height * bytes;
    size_t levelBytes = static_cast<size_t>(width) * height * bits / 8;
    if (levelBytes < 1) levelBytes = 1;
    std::vector<uint8_t> in(scratch), out(scratch);
    memcpy(in.data(), source, levelBytes);
    Walk(in.data(), out.data(), width, height, 0, bytes, swizzle);
    memcpy(destination, out.data(), levelBytes);
    return 0;
}

}  // namespace reference

namespace {

std::vector<uint8_t> Noise(size_t n, std::mt19937& random) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(random());
    return v;
}

}  // namespace

// Any size the rectangle calls take, odd ones included, with and without a
// row pitch wider than the image; both directions start from the same
// random destination bytes.
TEST(TtSwizzleReference, RectanglesGiveTheReferenceBytes) {
    struct Case {
        uint32_t w, h, bytes, padding;
    };
    std::vector<Case> cases = {{1, 1, 4, 0},  {2, 7, 2, 0},  {3, 2, 4, 0},   {3, 3, 1, 0},    {5, 2, 2, 3},
                               {4, 5, 4, 0},  {7, 9, 3, 5},  {16, 4, 2, 0},  {4, 16, 1, 0},   {33, 17, 4, 4},
                               {64, 1, 4, 0}, {128, 2, 4, 0}, {2, 128, 4, 0}, {256, 256, 4, 0}, {1024, 8, 1, 0}};
    std::mt19937 random(5);
    for (int i = 0; i < 40; ++i) {
        bool odd = i % 3 == 0;
        uint32_t w = odd ? 1 + random() % 70 : 1u << (random() % 9);
        uint32_t h = odd ? 1 + random() % 70 : 1u << (random() % 9);
        cases.push_back({w, h, 1u << (random() % 3), static_cast<uint32_t>(random() % 2 ? random() % 9 : 0)});
    }
    for (const Case& c : cases) {
        uint32_t pitch = c.padding ? c.w * c.bytes + c.padding : 0;
        size_t linearBytes = static_cast<size_t>(c.h) * (c.w * c.bytes + c.padding);
        // Odd sides address the power-of-two span around the image.
        uint32_t mu = 0, mv = 0;
        TTSwizzleMasks(c.w, c.h, 1, &mu, &mv, nullptr);
        size_t span = std::max<size_t>(static_cast<size_t>(mu | mv) + 1, static_cast<size_t>(c.w) * c.h);
        size_t swizzledBytes = span * c.bytes;
        auto linear = Noise(linearBytes, random), swizzled = Noise(swizzledBytes, random);
        auto start = Noise(linearBytes > swizzledBytes ? linearBytes : swizzledBytes, random);

        std::vector<uint8_t> expected = start, actual = start;
        reference::Walk(linear.data(), expected.data(), c.w, c.h, pitch, c.bytes, true);
        TTSwizzleRect(linear.data(), pitch, actual.data(), c.w, c.h, c.bytes);
        ASSERT_EQ(actual, expected) << "swizzle " << c.w << "x" << c.h << " bytes " << c.bytes << " pitch " << pitch;

        expected = start, actual = start;
        reference::Walk(swizzled.data(), expected.data(), c.w, c.h, pitch, c.bytes, false);
        TTUnswizzleRect(swizzled.data(), c.w, c.h, actual.data(), pitch, c.bytes);
        ASSERT_EQ(actual, expected) << "unswizzle " << c.w << "x" << c.h << " bytes " << c.bytes << " pitch " << pitch;
    }
}

// Every depth the wrappers take at power-of-two sizes, 4-bit levels (walked
// over a zeroed image twice their size) and a level converted in place.
TEST(TtSwizzleReference, LevelWrappersGiveTheReferenceBytes) {
    std::mt19937 random(9);
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {4, 2}, {2, 8}, {8, 8}, {16, 4}, {512, 512}};
    for (int i = 0; i < 16; ++i) sizes.push_back({1 << (random() % 9), 1 << (random() % 9)});
    for (int bits : {4, 8, 16, 32})
        for (const Size& s : sizes) {
            size_t bytes = static_cast<size_t>(s.w) * s.h * bits / 8 + 1;
            auto level = Noise(bytes, random), start = Noise(bytes + 8, random);
            for (bool swizzle : {true, false}) {
                auto call = swizzle ? TTSwizzleXvrLevel : TTUnswizzleXvrLevel;
                std::vector<uint8_t> expected = start, actual = start;
                ASSERT_EQ(reference::Level(expected.data(), level.data(), s.w, s.h, bits, swizzle), 0);
                ASSERT_EQ(call(actual.data(), level.data(), s.w, s.h, bits), 0);
                ASSERT_EQ(actual, expected) << (swizzle ? "swizzle " : "unswizzle ") << s.w << "x" << s.h << " "
                                            << bits << "-bit";

                std::vector<uint8_t> inPlace = level;
                ASSERT_EQ(call(inPlace.data(), inPlace.data(), s.w, s.h, bits), 0);
                ASSERT_TRUE(std::equal(inPlace.begin(), inPlace.end() - 1, expected.begin()))
                    << "in place " << s.w << "x" << s.h << " " << bits << "-bit";
            }
        }
}
