// Alpha kinds of sources: GameCube direct textures by their stored level-0
// texels, BIND textures and palette files by their palette entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Big-endian 16-bit words, as the files hold them.
std::vector<uint8_t> Words(std::initializer_list<std::pair<int, uint16_t>> runs) {
    // Each run is a count and a word, written high byte first: {60, 0xFFFF}, {4, 0x0FFF} gives 128
    // bytes, the 64 texels of an 8 x 8 image at 16 bits.
    std::vector<uint8_t> out;
    for (auto [count, word] : runs)
        for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(word >> 8)), out.push_back(word & 0xFF);
    return out;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read it still returns what info holds, and the trace set by the caller names the case.
int AlphaKindOf(const std::filesystem::path& path) {
    TTImageInfo info{};
    EXPECT_EQ(TTGetImageInfo(path.c_str(), &info, ""), 0) << path;
    return info.alphaKind;
}

TEST(TtProbeAlpha, DirectTexturesByTheirStoredTexels) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_gc_alpha_direct");
    // 8 x 8 texels at 4 bytes. RGBA8 is stored in 4 x 4 tiles of 64 bytes whose first half
    // alternates alpha and red, so byte 64 is an alpha value.
    std::vector<uint8_t> rgba8(256, 0xFF);
    rgba8[64] = 0x00;  // alpha of the second tile's first texel: clear
    std::vector<uint8_t> rgba8Graded = rgba8;
    // Neither clear nor opaque, so this one byte turns the result from bilevel to graded.
    rgba8Graded[64] = 0x40;
    // A 2 x 2 level sits in one tile; the rest of the tile is padding, not texels.
    std::vector<uint8_t> small(32, 0x00);
    // A row of the 4 x 4 tile is 8 bytes, so the 2 x 2 texels are bytes 0 to 3 and 8 to 11. The
    // zero padding would read as clear texels and change the answer from 1 to 2 if it were
    // counted.
    for (int at : {0, 1, 2, 3, 8, 9, 10, 11}) small[at] = 0xFF;
    // In RGB5A3 a set top bit means opaque; otherwise the next three bits are alpha, so 0x0FFF is
    // clear and 0x4FFF is partly clear. IA8 keeps alpha in the high byte and IA4 in the high four
    // bits.
    struct Case {
        const char* name;
        uint32_t type;
        int side;
        std::vector<uint8_t> data;
        // 1 is expected for opaque texels and also when all are clear, 2 for a mix of clear and
        // opaque, 3 as soon as a value in between occurs.
        int kind;
    } cases[] = {
        {"RGB5A3 opaque", 0x0005, 8, Words({{64, 0xFFFF}}), 1},
        {"RGB5A3 some clear", 0x0005, 8, Words({{60, 0xFFFF}, {4, 0x0FFF}}), 2},
        {"RGB5A3 some half", 0x0005, 8, Words({{60, 0xFFFF}, {4, 0x4FFF}}), 3},
        {"IA8 graded", 0x0003, 8, Words({{63, 0xFF80}, {1, 0x7F80}}), 3},
        {"IA4 all clear counts as none", 0x0002, 8, std::vector<uint8_t>(64, 0x0F), 1},
        {"IA4 bilevel", 0x0002, 8, [] { std::vector<uint8_t> d(64, 0xF7); d[5] = 0x07; return d; }(), 2},
        {"RGB565 never has alpha", 0x0004, 8, Words({{64, 0x0000}}), 1},
        {"RGBA8 bilevel", 0x0006, 8, rgba8, 2},
        {"RGBA8 graded", 0x0006, 8, rgba8Graded, 3},
        {"RGB5A3 2x2 in a padded tile", 0x0005, 2, small, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is written anew for each case, so the write has to succeed before the kind
        // is read.
        auto path = dir / "t.gvr";
        ASSERT_EQ(TTWriteGvrFile(path.c_str(), 1, 0, c.type, c.side, c.side, static_cast<int32_t>(c.data.size()),
                                 c.data.data()),
                  1);
        EXPECT_EQ(AlphaKindOf(path), c.kind);
    }
}

TEST(TtProbeAlpha, BindTexturesAndPaletteFilesByTheirEntries) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_gc_alpha_palette");
    // 8 x 8 texels at 4 bits each. With entry 0 alone in use, the odd entry at the end of a
    // palette can affect the result only if entries are examined whether or not a texel uses them.
    std::vector<uint8_t> indices(32, 0x00);  // every texel shows entry 0
    struct Case {
        const char* name;
        int format;  // 3 IA8, 4 RGB565, 5 RGB5A3
        std::vector<uint8_t> entries;
        int kind;
    } cases[] = {
        {"RGB5A3 all opaque", 5, Words({{16, 0xFFFF}}), 1},
        {"RGB5A3 an unused clear entry", 5, Words({{15, 0xFFFF}, {1, 0x0000}}), 2},
        {"RGB5A3 an unused half entry", 5, Words({{15, 0xFFFF}, {1, 0x3F0F}}), 3},
        {"IA8 opaque", 3, Words({{16, 0xFF40}}), 1},
        {"RGB565 zeros", 4, Words({{16, 0x0000}}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the entry format above bit 12: 3 gives 0x0808, 4 gives 0x1808 and 5 gives 0x2808.
        uint32_t type = 0x0808 | static_cast<uint32_t>(c.format - 3) << 12;
        auto texture = dir / "b.gvr";
        // The 32 index bytes and the 16 entries go into one file here.
        ASSERT_EQ(TTWriteGvrBindFile(texture.c_str(), 1, 0, type, 8, 8, 32, indices.data(), c.format, 16,
                                     c.entries.data()),
                  1);
        EXPECT_EQ(AlphaKindOf(texture), c.kind) << "BIND texture";
        auto palette = dir / "p.gvp";
        // The same entries written as a palette on their own must give the same kind as the
        // texture that carries them.
        ASSERT_EQ(TTWriteGvplFile(palette.c_str(), c.format, 0, 0, 16, c.entries.data()), 1);
        EXPECT_EQ(AlphaKindOf(palette), c.kind) << "palette file";
    }
}

// A palette shows as a 16 x 16 image; the entries past its own count are
// not the palette's and do not make an opaque one bilevel.
TEST(TtProbeAlpha, PaletteFilesCountOnlyTheirOwnEntries) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_probe_alpha_palettes");
    // Words low byte first, the reverse of Words above. The entry at clearAt becomes 0; -1 matches
    // no index and leaves them all alike.
    auto little = [](int count, uint16_t word, int clearAt) {
        std::vector<uint8_t> out;
        for (int i = 0; i < count; ++i) {
            uint16_t w = i == clearAt ? 0 : word;
            out.push_back(w & 0xFF), out.push_back(static_cast<uint8_t>(w >> 8));
        }
        return out;
    };
    // In RGBA5551 the top bit is alpha, so 0x801F and 0x83E0 are opaque and 0 is clear. RGB565 has
    // no alpha bit, so its zeros still count as opaque.
    struct Case {
        const char* name;
        bool psp;
        // 100 entries fill only part of the 256 cells of the image, and the remaining 156 must not
        // be taken for clear ones.
        int format, count;
        std::vector<uint8_t> entries;
        int kind;
    } cases[] = {
        {"PS2 RGBA5551 opaque, 16", false, 8, 16, little(16, 0x801F, -1), 1},
        {"PS2 RGBA5551 one clear, 16", false, 8, 16, little(16, 0x801F, 3), 2},
        {"PS2 RGBA5551 opaque, 100", false, 8, 100, little(100, 0x83E0, -1), 1},
        {"PSP RGB565, 16", true, 1, 16, little(16, 0x0000, -1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag picks both the extension and the writer, which have to match; the two writers
        // take the same arguments.
        auto path = dir / (c.psp ? "p.uvp" : "p.svp");
        int ok = c.psp ? TTWriteUvplFile(path.c_str(), c.format, 0, 0, c.count, c.entries.data())
                       : TTWritePvplFile(path.c_str(), c.format, 0, 0, c.count, c.entries.data());
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(AlphaKindOf(path), c.kind);
    }
}

}  // namespace
