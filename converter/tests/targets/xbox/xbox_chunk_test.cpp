// Xbox chunk ids under both byte orders.
#include <gtest/gtest.h>

#include <string>

#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"
#include "xbox/kxc_out_xbox.h"

namespace {

std::string Text(uint32_t id) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((id >> shift) & 0xFF);
    return s;
}

TEST(XboxChunkId, LetterFollowsReverseEndian) {
    const struct {
        uint32_t kind;
        const char* kinds;
    } cases[] = {{0x1, "OB"},   {0x2, "TL"},   {0x4, "MT"},    {0x8, "MO"},     {0x10, "MM"},   {0x20, "MA"},
                 {0x40, "CA"},  {0x80, "MC"},  {0x100, "LI"},  {0x200, "ML"},   {0x400, "NN"},  {0x800, "MN"},
                 {0x1000, "TN"}, {0x2000, "EF"}, {0x10000, "NT"}, {0x20000, "ME"}};
    KXRConvertOptions options{};
    for (bool reverse : {false, true}) {
        options.reverseEndian = reverse;
        zqcSetOutputOptions(&options);
        for (const auto& c : cases)
            EXPECT_EQ(Text(kxcGetChunkIdXB(c.kind)), std::string(reverse ? "KY" : "KX") + c.kinds) << c.kind;
        for (uint32_t other : {0u, 0x3u, 0x4000u, 0x40000u}) EXPECT_EQ(kxcGetChunkIdXB(other), 0u) << other;
    }
    zqcSetOutputOptions(nullptr);
}

// The core names the chunks of the Xbox row the same way.
TEST(XboxChunkId, TheRowGivesTheSameIdsAndByteOrder) {
    KXRConvertOptions options{};
    zqcSelectTarget(ZQC_TARGET_XBOX);
    for (bool reverse : {false, true}) {
        options.reverseEndian = reverse;
        zqcSetOutputOptions(&options);
        for (uint32_t kind : {0x1u, 0x4u, 0x2000u, 0x10000u}) EXPECT_EQ(zqcTargetChunkId(kind), kxcGetChunkIdXB(kind));
        EXPECT_EQ(zqcTargetBigEndian(&options), reverse);
    }
    zqcSetOutputOptions(nullptr);
    zqcSelectTargetRow(nullptr);
}

}  // namespace
