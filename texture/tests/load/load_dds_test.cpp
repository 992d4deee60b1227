/*
 * Builds small DDS files byte by byte, loads them through TTLoadTexelsOfKind and compares texels,
 * sizes and return codes with hand-worked values. DdsHeader, Dxt1Block and Cat assemble the bytes;
 * the fixture's Load writes them to a scratch directory and decodes them into the shared input
 * record, from which Level copies one level out. The fixture owns the loaded texels and frees them
 * before the next load and at teardown. Expected texels are in blue, green, red, alpha order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load/tt_load_api.h"
#include "support/tt_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores v low byte first whatever the host's byte order, so 0xF800 becomes 00 F8 00 00. The four
// bytes must already exist, since the index is not range checked.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Takes width before height, though the file stores height (offset 12) ahead of width (offset 16).
// Fields not set here stay zero, and a given fourcc must have at least four characters.
Bytes DdsHeader(int w, int h, int mips, uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b,
                uint32_t a, const char* fourcc = nullptr) {
    Bytes d(128, 0);
    d[0] = 'D', d[1] = 'D', d[2] = 'S', d[3] = ' ';
    Put32(d, 4, 124), Put32(d, 12, uint32_t(h)), Put32(d, 16, uint32_t(w)), Put32(d, 28, uint32_t(mips));
    Put32(d, 76, 32), Put32(d, 80, flags), Put32(d, 88, bits);
    Put32(d, 92, r), Put32(d, 96, g), Put32(d, 100, b), Put32(d, 104, a);
    if (fourcc) d[84] = uint8_t(fourcc[0]), d[85] = uint8_t(fourcc[1]), d[86] = uint8_t(fourcc[2]), d[87] = uint8_t(fourcc[3]);
    return d;
}

// A braced part such as {9} is a list of byte values, here one byte of 9, whereas Bytes(16) is
// sixteen zero bytes.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// DXT1 block: colour 0, colour 1 (565), then one index byte per row.
Bytes Dxt1Block(uint16_t c0, uint16_t c1, std::initializer_list<uint8_t> rows) {
    Bytes b = {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8)};
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

class LoadDds : public ::testing::Test {
protected:
    void SetUp() override { dir = tttest::ScratchDir("load_dds"); }
    void TearDown() override { Free(); }
    // Resetting the record drops the freed pointers, so a later call, as from Load and then
    // TearDown, does not free them twice.
    void Free() {
        for (TTTexelLevel& l : input.levels) TTFree(l.texels);
        input = {};
    }
    int Load(const std::string& name, const Bytes& bytes) {
        Free();
        tttest::WriteFile(dir / name, bytes);
        return TTLoadTexelsOfKind(&input, TT_KIND_DDS, (dir / name).c_str());
    }
    Bytes Level(int i) const {
        const TTTexelLevel& l = input.levels[i];
        // A level without texels gives an empty vector, so a comparison fails instead of reading
        // through null.
        return l.texels ? Bytes(l.texels, l.texels + size_t(l.width) * l.height * 4) : Bytes{};
    }
    tttest::Captured captured;
    std::filesystem::path dir;
    PVR_Input input{};
};

TEST_F(LoadDds, Dxt1WithThreeMipLevels) {
    // Level 0 red, level 1 green with pixel (1,0) taking colour 1 (black), level 2 blue.
    Bytes file = Cat({DdsHeader(4, 4, 3, 0x4, 0, 0, 0, 0, 0, "DXT1"), Dxt1Block(0xF800, 0, {0, 0, 0, 0}),
                      Dxt1Block(0x07E0, 0, {0x04, 0, 0, 0}), Dxt1Block(0x001F, 0, {0, 0, 0, 0})});
    ASSERT_EQ(Load("mips.dds", file), 0);
    EXPECT_EQ(input.MipmapCnt, 3);
    EXPECT_EQ(input.bits, 32);
    // The block decoder widens 565 colours by shifting: 31 -> 248, 63 -> 252.
    const Bytes red = {0, 0, 248, 255}, green = {0, 252, 0, 255}, black = {0, 0, 0, 255}, blue = {248, 0, 0, 255};
    const int sides[3] = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.levels[i].width, sides[i]);
        EXPECT_EQ(input.levels[i].height, sides[i]);
    }
    Bytes level0;
    for (int i = 0; i < 16; ++i) level0.insert(level0.end(), red.begin(), red.end());
    EXPECT_EQ(Level(0), level0);
    // Row byte 0x04 is 00 00 01 00 in bits, two per pixel from the low end, so only pixel 1 takes
    // colour 1. A 2x2 level still occupies a whole 4x4 block, whose surplus pixels are dropped.
    EXPECT_EQ(Level(1), Cat({green, black, green, green}));
    EXPECT_EQ(Level(2), blue);
    EXPECT_EQ(input.levels[3].texels, nullptr);
}

TEST_F(LoadDds, DirectFormatsGiveExactTexels) {
    Bytes palette(1024, 0);
    // Entry 7 starts at byte 28; the p8 case's single index 7 selects it.
    palette[4 * 7] = 10, palette[4 * 7 + 1] = 20, palette[4 * 7 + 2] = 30, palette[4 * 7 + 3] = 40;
    struct Case {
        const char* name;
        Bytes file;
        Bytes texel;
    };
    // Narrow channels stretch to the full range here: 0x4321 in a4r4g4b4 gives nibbles 1, 2, 3, 4
    // times 17, and a 5-bit 31 becomes 255, not the 248 of the DXT1 path. RGB and luminance
    // formats without an alpha mask read alpha as 255.
    const Case cases[] = {
        {"a8r8g8b8", Cat({DdsHeader(1, 1, 0, 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), {1, 2, 3, 4}}), {1, 2, 3, 4}},
        {"x8r8g8b8", Cat({DdsHeader(1, 1, 1, 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0), {1, 2, 3, 4}}), {1, 2, 3, 255}},
        {"r8g8b8", Cat({DdsHeader(1, 1, 0, 0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0), {1, 2, 3}}), {1, 2, 3, 255}},
        {"r5g6b5", Cat({DdsHeader(1, 1, 0, 0x40, 16, 0xF800, 0x7E0, 0x1F, 0), {0x1F, 0xF8}}), {255, 0, 255, 255}},
        {"a1r5g5b5", Cat({DdsHeader(1, 1, 0, 0x41, 16, 0x7C00, 0x3E0, 0x1F, 0x8000), {0xE0, 0x03}}), {0, 255, 0, 0}},
        {"a4r4g4b4", Cat({DdsHeader(1, 1, 0, 0x41, 16, 0xF00, 0xF0, 0xF, 0xF000), {0x21, 0x43}}), {17, 34, 51, 68}},
        {"a8", Cat({DdsHeader(1, 1, 0, 0x2, 8, 0, 0, 0, 0xFF), {9}}), {255, 255, 255, 9}},
        // The low ten bits are blue or red as the masks say.
        {"a2r10g10b10", Cat({DdsHeader(1, 1, 0, 0x41, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000), {0xFF, 0x03, 0, 0xC0}}),
         {255, 0, 0, 255}},
        {"a2b10g10r10", Cat({DdsHeader(1, 1, 0, 0x41, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000), {0xFF, 0x03, 0, 0xC0}}),
         {0, 0, 255, 255}},
        {"l8", Cat({DdsHeader(1, 1, 0, 0x20000, 8, 0xFF, 0, 0, 0), {77}}), {77, 77, 77, 255}},
        {"a8l8", Cat({DdsHeader(1, 1, 0, 0x20001, 16, 0xFF, 0, 0, 0xFF00), {77, 5}}), {77, 77, 77, 5}},
        // Palette entries are red, green, blue, alpha.
        {"p8", Cat({DdsHeader(1, 1, 0, 0x20, 8, 0, 0, 0, 0), palette, {7}}), {30, 20, 10, 40}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string(c.name) + ".dds", c.file), 0) << c.name;
        // Header mip counts of 0 and 1 both mean a single level.
        EXPECT_EQ(input.MipmapCnt, 1) << c.name;
        EXPECT_EQ(Level(0), c.texel) << c.name;
    }
}

TEST_F(LoadDds, RefusalsAndCaps) {
    struct Case {
        const char* name;
        Bytes file;
        int rc;
    };
    // An 8x8 DXT5 level needs four 16-byte blocks, 64 bytes, so 40 is a read error, as are 100 of
    // a palette's 1024 bytes. The huge file is short of data too but must report its content, so
    // the size check has to come before the texel read.
    const Case cases[] = {
        {"argb_masks_at_24_bits", Cat({DdsHeader(1, 1, 0, 0x41, 24, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), {1, 2, 3}}),
         TT_ERR_UNSUPPORTED},
        {"unknown_fourcc", Cat({DdsHeader(4, 4, 0, 0x4, 0, 0, 0, 0, 0, "ATI2"), Bytes(16)}), TT_ERR_UNSUPPORTED},
        {"zero_width", Cat({DdsHeader(0, 4, 0, 0x4, 0, 0, 0, 0, 0, "DXT1"), Bytes(8)}), TT_ERR_CONTENT},
        {"huge", Cat({DdsHeader(1 << 20, 4, 0, 0x4, 0, 0, 0, 0, 0, "DXT1"), Bytes(8)}), TT_ERR_CONTENT},
        {"level0_cut", Cat({DdsHeader(8, 8, 0, 0x4, 0, 0, 0, 0, 0, "DXT5"), Bytes(40)}), TT_ERR_READ},
        {"short_header", Bytes(60, 0), TT_ERR_READ},
        {"short_palette", Cat({DdsHeader(1, 1, 0, 0x20, 8, 0, 0, 0, 0), Bytes(100)}), TT_ERR_READ},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(std::string(c.name) + ".dds", c.file), c.rc) << c.name;
        EXPECT_EQ(input.levels[0].texels, nullptr) << c.name;
    }
    // A mip count past the record's array is capped; missing levels read as zero.
    ASSERT_EQ(Load("many.dds", Cat({DdsHeader(4, 4, 1000, 0x4, 0, 0, 0, 0, 0, "DXT1"), Dxt1Block(0xF800, 0, {0, 0, 0, 0})})), 0);
    EXPECT_EQ(input.MipmapCnt, TT_MAX_LEVELS);
    EXPECT_EQ(input.levels[TT_MAX_LEVELS - 1].width, 1);
    // A block of zero bytes has black as colour 0 and index 0 for each pixel, which decodes to
    // opaque black, hence alpha 255.
    EXPECT_EQ(Level(1), (Bytes{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

}  // namespace
