// Pixlo's header queries, type rules, callbacks, texel loading and version.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pixlo.h"
#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v low byte first, the order DDS fields are stored in. The vector is not grown here, so at
// + 4 must already lie within its size.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// An uncompressed A8R8G8B8 DDS whose level i is filled with colours[i].
Bytes ArgbDds(int w, int h, const std::vector<uint32_t>& colours) {
    // The 128 bytes are the 4-byte magic and the 124-byte DDS header; fields not set below stay
    // zero.
    Bytes d(128, 0);
    std::memcpy(d.data(), "DDS ", 4);
    // Height goes in before width, the reverse of this function's parameters.
    Put32(d, 4, 124), Put32(d, 8, 0x2100F), Put32(d, 12, uint32_t(h)), Put32(d, 16, uint32_t(w));
    Put32(d, 28, uint32_t(colours.size()));
    Put32(d, 76, 32), Put32(d, 80, 0x41), Put32(d, 88, 32);
    // The masks stand in the order red, green, blue, alpha, so a colour given as 0xAARRGGBB reads
    // back as the same number.
    Put32(d, 92, 0x00FF0000), Put32(d, 96, 0x0000FF00), Put32(d, 100, 0x000000FF), Put32(d, 104, 0xFF000000);
    for (uint32_t colour : colours) {
        for (int i = 0; i < w * h; ++i) {
            // Put32 only overwrites, so the room for each texel has to be added first.
            d.resize(d.size() + 4);
            Put32(d, d.size() - 4, colour);
        }
        // A side stops at 1 instead of reaching 0: 4 x 1 is followed by 2 x 1 and 1 x 1, which
        // makes 4 + 2 + 1 = 7 texels.
        w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1;
    }
    return d;
}

// Takes an offset in bytes, not a texel index. memcpy reads the value without relying on the
// pointer's alignment, and gives the number Put32 stored when the host is little-endian.
uint32_t TexelAt(const uint8_t* texels, size_t byte) {
    uint32_t v;
    std::memcpy(&v, texels + byte, 4);
    return v;
}

class PixloQueries : public ::testing::Test {
protected:
    // The convert settings outlive a test, so they are reset on both sides: none come in from an
    // earlier test and none are left for the next.
    void SetUp() override {
        dir = tttest::ScratchDir("pixlo_queries");
        TTResetConvertSettings();
    }
    void TearDown() override { TTResetConvertSettings(); }
    tttest::Captured captured;
    std::filesystem::path dir;
};

TEST(PixloCombos, RuleTableByKind) {
    struct Case {
        int type, format, query, kind, allowed;
    };
    // Several rows sit on either side of a limit, such as format 7 refused and 8 allowed for type
    // 2 in kind 1, or 27 refused and 28 allowed for type 0 in kind 2. Keep such pairs together
    // when a rule changes.
    const Case cases[] = {
        // kind 0: types 1-6 refuse format 3
        {1, 3, 0, 0, 0}, {0, 3, 0, 0, 1}, {6, 3, 1, 0, 0}, {7, 3, 0, 0, 1}, {3, 2, 0, 0, 1},
        // kind 1: types 1-6 refuse formats 3-7
        {2, 7, 0, 1, 0}, {2, 8, 0, 1, 1}, {0, 5, 0, 1, 1}, {6, 3, 0, 1, 0},
        // kind 2, rule by rule
        {0, 22, 0, 2, 0}, {0, 27, 0, 2, 0}, {0, 28, 0, 2, 1},
        {1, 20, 0, 2, 0}, {1, 21, 0, 2, 0}, {2, 20, 0, 2, 1},
        {2, 0, 1, 2, 0}, {1, 0, 1, 2, 0}, {3, 0, 1, 2, 1},
        {3, 6, 0, 2, 0}, {3, 12, 0, 2, 1}, {3, 5, 0, 2, 1},
        {4, 5, 0, 2, 0}, {7, 12, 0, 2, 0}, {5, 0, 0, 2, 1}, {7, 11, 0, 2, 1}, {8, 5, 0, 2, 1},
        // kind 3
        {2, 0, 1, 3, 0}, {2, 0, 0, 3, 1},
        {6, 4, 0, 3, 0}, {7, 5, 0, 3, 0}, {5, 4, 0, 3, 1},
        {1, 6, 0, 3, 0}, {6, 6, 0, 3, 1}, {7, 6, 0, 3, 1},
        // kind 4: types 0-6 only
        {-1, 0, 0, 4, 0}, {7, 0, 0, 4, 0}, {0, 0, 0, 4, 1}, {6, 99, 1, 4, 1},
        // other kinds allow everything
        {1, 3, 1, 5, 1}, {2, 22, 1, -1, 1},
    };
    // A failed row does not stop the loop, and the message names its four inputs, since the rows
    // have no names of their own.
    for (const Case& c : cases)
        EXPECT_EQ(PixloIsTextureComboAllowed(c.type, c.format, c.query, c.kind), c.allowed)
            << c.type << "," << c.format << "," << c.query << "," << c.kind;
}

TEST(PixloPalette, KindOfType) {
    EXPECT_EQ(PixloGetPaletteKind(0x0901, 0), 0);  // rectangle, direct
    EXPECT_EQ(PixloGetPaletteKind(0x6208, 0), 1);  // CLUT4
    EXPECT_EQ(PixloGetPaletteKind(0x6608, 0), 2);  // BIND4: palette with the texels
    // The expected value is worked out from TTIsGcPaletteType, so this checks that the two
    // functions agree, not a fixed answer.
    EXPECT_EQ(PixloGetPaletteKind(0x6608, 1), TTIsGcPaletteType(0x6608) ? 1 : 0);
}

TEST_F(PixloQueries, AllLevelsInOneBufferLevelZeroFirst) {
    tttest::WriteFile(dir / "three.dds", ArgbDds(256, 128, {0xFF102030, 0xFF405060, 0xFF708090}));
    uint8_t* texels = nullptr;
    ASSERT_EQ(PixloLoadTexels((dir / "three.dds").c_str(), &texels), 0) << captured.All();
    ASSERT_NE(texels, nullptr);
    // Byte offsets at 4 bytes a texel: level 1 starts at 131072, level 2 at 131072 + 32768 =
    // 163840, and the data ends at 163840 + 8192 = 172032.
    const size_t level1 = 256 * 128 * 4, level2 = level1 + 128 * 64 * 4, end = level2 + 64 * 32 * 4;
    EXPECT_EQ(end, 172032u);
    EXPECT_EQ(TexelAt(texels, 0), 0xFF102030u);
    // The texels on both sides of the boundary are read, so a level placed one texel too early or
    // too late shows up.
    EXPECT_EQ(TexelAt(texels, level1 - 4), 0xFF102030u);
    EXPECT_EQ(TexelAt(texels, level1), 0xFF405060u);
    EXPECT_EQ(TexelAt(texels, level2), 0xFF708090u);
    EXPECT_EQ(TexelAt(texels, end - 4), 0xFF708090u);  // the last texel lies inside the buffer
    PixloFree(texels);
    // Freeing a null buffer has to be accepted.
    PixloFree(nullptr);
}

TEST_F(PixloQueries, NarrowImageLevelsAreCopiedWhole) {
    // 4 x 1 halves to sides of 0; the loaded levels are 4 x 1, 2 x 1, 1 x 1.
    tttest::WriteFile(dir / "narrow.dds", ArgbDds(4, 1, {0xFF000001, 0xFF000002, 0xFF000003}));
    uint8_t* texels = nullptr;
    ASSERT_EQ(PixloLoadTexels((dir / "narrow.dds").c_str(), &texels), 0) << captured.All();
    // Only the low byte differs between levels; the opaque alpha is added in the comparison.
    const uint32_t expected[7] = {1, 1, 1, 1, 2, 2, 3};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(TexelAt(texels, i * 4), 0xFF000000u | expected[i]) << i;
    PixloFree(texels);
}

TEST_F(PixloQueries, MissingFilesFailWithANullBuffer) {
    // Starts as a non-null address, so the null found afterwards must have been stored by the
    // failing call.
    uint8_t* texels = reinterpret_cast<uint8_t*>(&texels);
    EXPECT_NE(PixloLoadTexels((dir / "none.png").c_str(), &texels), 0);
    EXPECT_EQ(texels, nullptr);
    PixloImageInfo info;
    // The 0x55 fill makes a width of 0 prove that the failing call cleared the field.
    std::memset(&info, 0x55, sizeof info);
    EXPECT_EQ(PixloGetContainerInfo(&info, nullptr, nullptr, (dir / "none.pvr").c_str()), 1002);
    EXPECT_EQ(info.width, 0);
    PixloPaletteInfo palette;
    EXPECT_EQ(PixloGetPaletteInfo(&palette, nullptr, (dir / "none.pvp").c_str()), 1002);
    // A file that is no container at all.
    tttest::WriteFile(dir / "junk.pvr", Bytes(40, 0x7F));
    EXPECT_EQ(PixloGetContainerInfo(&info, nullptr, nullptr, (dir / "junk.pvr").c_str()), 1002);
}

TEST_F(PixloQueries, ContainerAndPaletteHeaders) {
    // The index is stored low byte first, so the leading 42 is the whole value expected in
    // globalIndex below.
    const Bytes gbix = tttest::Chunk("GBIX", {42, 0, 0, 0, 0, 0, 0, 0});
    // 64 x 32 texels at 2 bytes each make the 4096 bytes.
    tttest::WriteFile(dir / "rect.pvr", tttest::Join({gbix, tttest::TextureChunk("PVRT", 0x0901, 64, 32, Bytes(4096))}));
    PixloImageInfo info{};
    const char* format = nullptr;
    const char* type = nullptr;
    ASSERT_EQ(PixloGetContainerInfo(&info, &format, &type, (dir / "rect.pvr").c_str()), 0) << captured.All();
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 32);
    EXPECT_EQ(info.globalIndex, 42);
    EXPECT_EQ(info.typeCode, 0x0901u);
    EXPECT_EQ(info.levelCount, 1);
    EXPECT_STREQ(info.fileName, "rect.pvr");
    EXPECT_STREQ(format, "RGB565");
    EXPECT_STREQ(type, "Rectangle");

    // PVPL: format, bank, start, entry count, then the entries.
    Bytes payload = {1, 0, 3, 0, 0, 0, 16, 0};
    // Sixteen entries of 2 bytes follow the 8 header bytes.
    payload.resize(payload.size() + 32);
    tttest::WriteFile(dir / "rect.pvp", tttest::Chunk("PVPL", payload));
    PixloPaletteInfo palette{};
    ASSERT_EQ(PixloGetPaletteInfo(&palette, &format, (dir / "rect.pvp").c_str()), 0) << captured.All();
    EXPECT_EQ(palette.pixelFormat, 1);
    EXPECT_EQ(palette.bank, 3);
    EXPECT_EQ(palette.entries, 16);
    // Sixteen entries can be addressed with 4 bits.
    EXPECT_EQ(palette.bitsPerIndex, 4);
    EXPECT_STREQ(format, "RGB565");
}

// Does nothing, because the test only compares its address.
void Further(const char*) {}

TEST(PixloCallbacks, AllFillsTheFiveFurtherSlots) {
    PixloSetAllCallbacks(&Further);
    for (int slot = 0; slot < TT_FURTHER_CALLBACKS; ++slot) EXPECT_EQ(TTGetFurtherCallback(slot), &Further) << slot;
    // Slot numbers end at TT_FURTHER_CALLBACKS - 1; one past that must answer null.
    EXPECT_EQ(TTGetFurtherCallback(TT_FURTHER_CALLBACKS), nullptr);
    // Passing null empties the slots again, so Further does not stay registered for later tests.
    PixloSetAllCallbacks(nullptr);
    EXPECT_EQ(TTGetFurtherCallback(0), nullptr);
}

TEST(PixloVersion, TheConverterBuildsText) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test and whatever
    // follows "Build:" is left open.
    EXPECT_EQ(std::string(PixloGetVersion()).rfind("Pixlo Ver 0.66.36 Build:", 0), 0u) << PixloGetVersion();
}

}  // namespace
