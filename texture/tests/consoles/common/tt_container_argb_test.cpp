// Containers and palette files read back as 32-bit texels: the all-levels
// block, palettes beside the container or inside it, GameCube tiles, palette
// banks and the header of containers held in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Be16(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v >> 8)), b.push_back(static_cast<uint8_t>(v)); }
// High half first: 0x12345678 becomes 12 34 56 78.
void Be32(Bytes& b, uint32_t v) { Be16(b, v >> 16), Be16(b, v & 0xFFFF); }
void Le16(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8)); }

// The length is little-endian for GameCube ids as well, and counts the payload without the eight
// bytes of id and length.
Bytes Chunk(const char* id, const Bytes& payload) {
    Bytes b(id, id + 4);
    Le32(b, static_cast<uint32_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// "GCIX" then "GVRT" with big-endian fields.
Bytes Gvr(uint32_t type, int w, int h, const Bytes& data, uint32_t index = 7) {
    // The index chunk takes 16 bytes, and the GVRT id, length, type and sides another 16, so texel
    // data starts at byte 32 of the file.
    Bytes gcix, gvrt;
    Be32(gcix, index), Be32(gcix, 0);
    Be32(gvrt, type), Be16(gvrt, static_cast<uint32_t>(w)), Be16(gvrt, static_cast<uint32_t>(h));
    gvrt.insert(gvrt.end(), data.begin(), data.end());
    Bytes file = Chunk("GCIX", gcix), t = Chunk("GVRT", gvrt);
    file.insert(file.end(), t.begin(), t.end());
    return file;
}

// Palette chunk: format, bank id, start 0, count, entries (words as given).
Bytes PaletteChunk(const char* id, int format, int bank, const std::vector<uint32_t>& entries, int size) {
    Bytes p;
    // The first letter of the id decides the byte order of the header words and of 2-byte entries.
    // Entries of 4 bytes are written little-endian whatever the id.
    bool big = id[0] == 'G';
    auto put16 = [&](uint32_t v) { big ? Be16(p, v) : Le16(p, v); };
    put16(static_cast<uint32_t>(format)), put16(static_cast<uint32_t>(bank)), put16(0);
    put16(static_cast<uint32_t>(entries.size()));
    // Zero padding after the entries is counted in the chunk length: one 2-byte entry makes a
    // payload of 8 + 2 = 10 bytes, padded to 16.
    for (uint32_t e : entries) size == 4 ? Le32(p, e) : put16(e);
    while ((p.size() + 8) % 8) p.push_back(0);
    return Chunk(id, p);
}

// Bytes in memory run blue, green, red, alpha, so 33 22 11 80 reads as 0x80112233.
uint32_t Texel(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// 0xAARRGGBB of a GameCube texel value.
uint32_t GcArgb(uint32_t format, uint32_t v) {
    // Expected colours come from the library's own unpacker, so tests that use this check which
    // texel lands where. The conversion itself is pinned by the cases that give a literal colour.
    uint8_t a, r, g, b;
    TTUnpackGcTexel(format, v, &a, &r, &g, &b, 1);
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// Results of one load, with start values no load is expected to give, so a field that was not
// written differs from one set to 0. The destructor frees texels; base points into the same block
// and must not be freed. A copy would free the block twice, which is why Load fills the object
// through a pointer.
struct Loaded {
    int result = -1, width = -1, height = -1, levels = -1;
    uint8_t* texels = nullptr;
    uint8_t* base = nullptr;
    uint32_t type = 0xDEAD;
    ~Loaded() { TTFree(texels); }
    // level0Offset counts texels, not bytes, and w is the width of the level being read, since
    // rows are packed without a gap.
    uint32_t At(int level0Offset, int x, int y, int w) const {
        return Texel(texels + (static_cast<size_t>(level0Offset) + static_cast<size_t>(y) * w + x) * 4);
    }
};

// For a container with several levels the result is the texel offset of level 0 in the block, so a
// nonzero value isn't by itself an error. Tests look at texels as well to tell the two apart.
void Load(Loaded* l, const std::string& path, bool direct = false) {
    l->result = direct ? TTLoadContainerArgbDirect(&l->width, &l->height, &l->texels, &l->type, path.c_str(), &l->base,
                                                   &l->levels)
                       : TTLoadContainerArgb(&l->width, &l->height, &l->texels, &l->type, path.c_str(), &l->base,
                                             &l->levels);
}

// Texels every format keeps exactly: channels of 4 bits, scaled.
std::vector<uint8_t> Pattern(int w, int h) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // The unsigned product wraps, which scatters the bits from texel to texel. Each channel
        // takes four of them times 17, so both halves of the byte are equal: texel 1 gives
        // 0x9E3779B1, whose second lowest hex digit B becomes 0xBB in byte 0.
        uint32_t s = static_cast<uint32_t>(i) * 2654435761u;
        for (int c = 0; c < 4; ++c) t[static_cast<size_t>(i) * 4 + c] = static_cast<uint8_t>((s >> (4 + 5 * c)) % 16 * 17);
    }
    return t;
}

class TtContainerArgb : public ::testing::Test {
protected:
    void SetUp() override { dir = tttest::ScratchDir("container_argb"); }
    // The tests switch the shared working settings to other targets; the next test must find the
    // PVR defaults. This runs after a failed ASSERT too.
    void TearDown() override {
        TTConvertSettings* s = TTGetWorkingSettings();
        s->target = 0;
        TTInitPvrSettings(s);
    }
    // Writing under a name used before replaces that file, so table-driven tests can keep one name
    // for their cases.
    std::string Put(const std::string& name, const Bytes& bytes) {
        tttest::WriteFile(dir / name, bytes);
        return (dir / name).string();
    }
    tttest::Captured captured;
    fs::path dir;
};

}  // namespace

// Levels lie smallest first; the largest ends the block. Written by our encoders.
TEST_F(TtContainerArgb, AllLevelsInOneBlockSmallestFirst) {
    // offset is the number of texels stored before level 0, which is expected both as the result
    // of the load and as the distance from texels to base.
    struct {
        const char* name;
        bool xbox;
        uint32_t category;
        int format, bits, w, h, levels, offset;
    } cases[] = {
        // 4/3 x 64 x 64 = 5461 texels, the 64 x 64 level from texel 1365.
        {"Quorlane twiddled mipmap 64", false, 0x0100, 2, 16, 64, 64, 7, 1365},
        // A rectangular chain gets room for every level: 32 + 8 + 2 + 1 before the top.
        {"Xbox swizzled rectangle 16x8", true, 0x7000, 6, 32, 16, 8, 5, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings have to match the encoder that runs next, so they change with each row.
        TTConvertSettings* s = TTGetWorkingSettings();
        s->target = 0;
        c.xbox ? TTInitXboxSettings(s) : TTInitPvrSettings(s);
        auto source = Pattern(c.w, c.h);
        PVR_Input in{};
        in.levels[0] = {c.w, c.h, source.data()};
        TTEncodedTexture* t = nullptr;
        ASSERT_EQ(c.xbox ? TTEncodeXvrTexture(&t, &in, c.bits, 1, c.category, c.format, 0)
                         : TTEncodePvrTexture(&t, &in, c.bits, 1, c.category, c.format, 0),
                  0);
        uint8_t* data = nullptr;
        int32_t size = 0;
        // Taken now because t is freed before the file is loaded, and the type is compared after
        // that.
        auto type = static_cast<uint32_t>(t->typeCode);
        ASSERT_EQ(c.xbox ? TTAssembleXvrData(&data, &size, t, 0) : TTAssemblePvrData(&data, &size, t, 1), 0);
        std::string path = (dir / (c.xbox ? "m.xvr" : "m.pvr")).string();
        ASSERT_EQ(TTWritePvrFile(path.c_str(), 3, 0, type, c.w, c.h, size, data, 0), 1);
        TTFree(data);
        TTFreeEncodedTexture(&t);

        Loaded l;
        Load(&l, path);
        ASSERT_EQ(l.result, c.offset) << captured.All();
        EXPECT_EQ(l.levels, c.levels);
        EXPECT_EQ(l.width, c.w);
        EXPECT_EQ(l.height, c.h);
        EXPECT_EQ(l.type, type);
        // The offset is in texels of four bytes: 1365 texels put base 5460 bytes into the block.
        EXPECT_EQ(l.base, l.texels + static_cast<size_t>(c.offset) * 4);
        EXPECT_STREQ(TTGetSourcePath(), path.c_str());
        // Level i samples every 2^i-th source texel and ends where level i - 1 starts.
        int end = c.offset + c.w * c.h, start = c.offset;
        // Walks from the largest level back to the front of the block. For 16 x 8, level 0 covers
        // texels 43 to 171, then come 8 x 4 from 11, 4 x 2 from 3, 2 x 1 from 1 and 1 x 1 from 0.
        // Sides stop at 1, so the short side waits while the long one still halves.
        for (int i = 0, w = c.w, h = c.h; i < c.levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
            // end has to take the old start before start moves back by the size of this level.
            if (i > 0) end = start, start -= w * h;
            // Stops before At could read in front of the block.
            ASSERT_GE(start, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(l.At(start, x, y, w), Texel(&source[(static_cast<size_t>(y << i) * c.w + (x << i)) * 4]))
                        << "level " << i << " (" << x << "," << y << ")";
            EXPECT_EQ(start + w * h, end);
        }
        EXPECT_EQ(start, 0);  // the 1 x 1 level opens the block

        // The direct form gives level 0 alone.
        Loaded d;
        Load(&d, path, true);
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.levels, 1);
        EXPECT_EQ(d.base, d.texels);
        EXPECT_EQ(std::memcmp(d.texels, source.data(), source.size()), 0);
    }
}

// 4-bit indices: high nibble first. The companion palette sets the type row.
TEST_F(TtContainerArgb, GameCubeClutTakesItsPaletteFile) {
    Bytes tile(32, 0);  // one 8 x 8 tile: 8 rows of 4 bytes
    // A row of the tile is four bytes, so byte 0 holds texels 0 and 1 of row 0, and byte 4 opens
    // row 1. 0x12 gives indices 1 and 2.
    tile[0] = 0x12, tile[1] = 0x34, tile[4] = 0x56;
    std::string path = Put("c.gvr", Gvr(0x0208, 8, 8, tile));

    // Loaded before the palette file exists. The result is 0 even so, and only the null texels and
    // zeroed fields tell that nothing came; the caller has to test for them.
    Loaded missing;
    Load(&missing, path);
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.texels, nullptr);
    EXPECT_EQ(missing.base, nullptr);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
    EXPECT_EQ(missing.levels, 0);
    EXPECT_EQ(missing.type, 0u);

    std::vector<uint32_t> entries;
    // Red rises with i while green falls, so no two entries are equal and a wrong index shows.
    // Entry 1 is 0x8000 + 0x400 + 0x3C0 + 1 = 0x87C1.
    for (uint32_t i = 0; i < 16; ++i) entries.push_back(0x8000 | i << 10 | (31 - i) << 5 | i);  // opaque RGB555
    Put("c.gvp", PaletteChunk("GVPL", 2, 0, entries, 2));  // stored format 2: RGB5A3
    Loaded l;
    Load(&l, path);
    ASSERT_EQ(l.result, 0) << captured.All();
    ASSERT_NE(l.texels, nullptr);
    EXPECT_EQ(l.type, 0x0A05u);
    // Palette indices, not colours. Nibbles left at zero in the tile select entry 0.
    const int want[2][8] = {{1, 2, 3, 4, 0, 0, 0, 0}, {5, 6, 0, 0, 0, 0, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(l.At(0, x, y, 8), GcArgb(5, entries[static_cast<size_t>(want[y][x])])) << x << "," << y;
}

// Hand-made tiles: one texel marked per case, every other texel zero.
TEST_F(TtContainerArgb, GameCubeTilesAndBindPalettes) {
    // want is the colour of the texel at (x, y), rest that of all others, so a texel put in the
    // wrong place fails twice. In the 8 x 4 case the second tile starts at byte 32 and texel 5
    // lies 5 * 2 = 10 bytes in. In the RGBA8 case texel 9 has alpha and red at byte 18, and green
    // and blue 32 bytes later at 50.
    struct {
        const char* name;
        uint32_t type;
        int w, h;
        Bytes data;
        int x, y;
        uint32_t want, rest;
    } cases[] = {
        // 16-bit: 4 x 4 tiles; (5, 1) is texel 5 of the second tile, big-endian.
        {"RGB565 8x4", 0x0004, 8, 4, [] { Bytes d(64, 0); d[32 + 10] = 0xF8; return d; }(), 5, 1,
         GcArgb(4, 0xF800), GcArgb(4, 0)},
        // 32-bit: alpha/red pairs, then green/blue pairs; (1, 2) is texel 9.
        {"RGBA8 4x4", 0x0006, 4, 4, [] { Bytes d(64, 0); d[18] = 0x80, d[19] = 0x11, d[50] = 0x22, d[51] = 0x33; return d; }(),
         1, 2, 0x80112233u, 0},
        // Below one tile: a 2x2 level reads its rows at texels 0 and 4.
        {"RGB5A3 2x2", 0x0005, 2, 2, [] { Bytes d(32, 0); d[8] = 0xFF, d[9] = 0xFF; return d; }(), 0, 1,
         0xFFFFFFFFu, GcArgb(5, 0)},
        // 8-bit: 8 x 4 tiles; (9, 5) sits in tile 3 at row 1, column 1.
        {"I8 16x8", 0x0001, 16, 8, [] { Bytes d(128, 0); d[96 + 9] = 0x7F; return d; }(), 9, 5, 0x7F7F7F7Fu, 0},
        // CMPR: red/blue block with the leftmost texel in the top bits of its row byte.
        {"CMPR 4x4", 0x000E, 4, 4, [] {
             Bytes d(32, 0);
             // The end colours are big-endian 565: 0xF800 is red and 0x001F blue. Row byte 0x40 is
             // 01 00 00 00 in pairs of bits, so the first texel takes colour 1, blue, and the rest
             // take colour 0.
             d[0] = 0xF8, d[1] = 0x00, d[2] = 0x00, d[3] = 0x1F, d[4] = 0x40;
             return d;
         }(), 0, 0, 0xFF0000FFu, 0xFFFF0000u},  // CMPR widens 5 bits by replication
        // BIND4 with an RGB565 palette of 16 big-endian words, then one tile.
        {"BIND4 RGB565 8x8", 0x1808, 8, 8, [] {
             Bytes d;
             // Entry 3 is pure green and the other fifteen are black. The format has no alpha, so
             // both come out opaque.
             for (uint32_t i = 0; i < 16; ++i) Be16(d, i == 3 ? 0x07E0 : 0);
             // The palette fills 16 * 2 = 32 bytes; the zeroed remainder is one whole tile whose
             // texels start at index 0.
             d.resize(64, 0);
             d[32 + 3 * 4] = 0x30;  // row 3, texel 0: index 3
             return d;
         }(), 0, 3, 0xFF00FF00u, 0xFF000000u},
        // One texel wide: the second row's index must not land on the first texel.
        {"BIND4 RGB565 1x2", 0x1808, 1, 2, [] {
             Bytes d;
             for (uint32_t i = 0; i < 16; ++i) Be16(d, i == 3 ? 0x07E0 : 0);
             d.resize(64, 0);
             // Even an image one texel wide is stored as a full tile with rows four bytes apart,
             // so row 1 is at 32 + 4 and its texel is the high nibble.
             d[32 + 4] = 0x30;  // row 1: index 3
             return d;
         }(), 0, 1, 0xFF00FF00u, 0xFF000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l;
        Load(&l, Put("t.gvr", Gvr(c.type, c.w, c.h, c.data)));
        ASSERT_EQ(l.result, 0) << captured.All();
        ASSERT_NE(l.texels, nullptr);
        EXPECT_EQ(l.width, c.w);
        EXPECT_EQ(l.height, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(l.At(0, x, y, c.w), x == c.x && y == c.y ? c.want : c.rest) << x << "," << y;
    }
    // Zero data is enough here, as only the reported type is of interest.
    Loaded bind;
    Load(&bind, Put("b.gvr", Gvr(0x1808, 8, 8, Bytes(64, 0))));
    EXPECT_EQ(bind.type, 0x1200u);  // BIND rows come from the GameCube type table
}

// Truncated, oversized or malformed containers give a code, never a crash.
TEST_F(TtContainerArgb, BadContainersGiveCodes) {
    Bytes mip;  // RGB565 mipmapped 8x8: 128 + 32 + 32 + 32 bytes
    mip.resize(224, 0x11);
    Bytes whole = Gvr(0x0104, 8, 8, mip);
    // The whole file is 32 + 224 = 256 bytes, and cuts run from an empty file to one byte short of
    // it. Some cuts may still load, so no fixed code is expected: a nonzero result must come
    // without texels, and texels must come with the right width.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        Loaded l;
        Load(&l, Put("cut.gvr", Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))));
        if (l.result != 0) {
            EXPECT_EQ(l.texels, nullptr) << cut;
        }
        if (l.texels) {
            EXPECT_EQ(l.width, 8) << cut;
        }
    }
    // The 6 x 8 file has all its 6 * 8 * 2 = 96 bytes, so it is the side that gets refused, not
    // the length. An 8 x 8 image at 32 bits needs four tiles of 64 bytes, 256 in all, where 100
    // are given.
    struct {
        const char* name;
        Bytes file;
        int result;
    } cases[] = {
        {"GameCube side not a power of two", Gvr(0x0004, 6, 8, Bytes(96, 0)), 2000},
        {"GameCube BIND palette format 3", Gvr(0x3808, 8, 8, Bytes(64, 0)), 2000},
        {"GameCube level cut", Gvr(0x0006, 8, 8, Bytes(100, 0)), 2009},
        {"no texel chunk", Chunk("GBIX", Bytes(8, 0)), 2005},
    };
    for (const auto& c : cases) {
        Loaded l;
        Load(&l, Put("bad.gvr", c.file));
        EXPECT_EQ(l.result, c.result) << c.name;
        EXPECT_EQ(l.texels, nullptr) << c.name;
        EXPECT_EQ(l.levels, 0) << c.name;
    }
    // A file that isn't there counts like a missing palette: result 0 and no texels.
    Loaded none;
    Load(&none, (dir / "absent.pvr").string());
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.texels, nullptr);
}

TEST_F(TtContainerArgb, PaletteBanks) {
    std::vector<uint32_t> ramp;
    for (uint32_t i = 0; i < 256; ++i) ramp.push_back(0x8000 | i);  // RGBA5551: blue 0..31, alpha set
    // Two banks in one file with different ids and counts, so the id and count returned tell which
    // bank was read.
    Bytes two = PaletteChunk("PVPL", 1, 4, {0xF800}, 2);
    Bytes second = PaletteChunk("PVPL", 1, 9, {0x001F, 0x07E0}, 2);
    two.insert(two.end(), second.begin(), second.end());
    // An entry of -1 skips the colour check for files that are refused. The count field sits at
    // byte 14, after the 8-byte chunk head and three words: 200 entries would need 400 bytes where
    // the payload has 16 in all. Setting byte 4 to 0xF0 declares 240 bytes, again with 16 present.
    struct {
        const char* name;
        Bytes file;
        int index, result, count, bankId;
        int entry;
        uint32_t want;
    } cases[] = {
        {"second bank", two, 1, 0, 2, 9, 1, 0xFF00FF00u},
        {"index past the banks takes bank 0", two, 5, 0, 1, 4, 0, 0xFFFF0000u},
        // 256 PS2 entries come back from the GS order: stored 8 holds entry 16.
        {"PS2 GS order", PaletteChunk("PVPL", 8, 0, ramp, 2), 0, 0, 256, 0, 16, [] {
             // The low bits of each ramp word name its stored position, so entry 16 of the result
             // must carry the word stored at position 8.
             uint8_t a, r, g, b;
             TTUnpackPvrPixel(&a, &r, &g, &b, 0x8000 | 8, 8, 1);
             return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
         }()},
        {"GameCube words big-endian", PaletteChunk("GVPL", 1, 3, {0x001F}, 2), 0, 0, 1, 3, 0, 0xFF0000FFu},
        {"PSP 8888", PaletteChunk("UVPL", 3, 2, {0x80112233u}, 4), 0, 0, 1, 2, 0, 0x80332211u},
        {"no palette chunk", Chunk("GBIX", Bytes(8, 0)), 0, 2007, 0, 0, -1, 0},
        {"count past the chunk", [] { Bytes b = PaletteChunk("PVPL", 1, 0, {1, 2}, 2); b[14] = 200; return b; }(), 0,
         1003, 0, 0, -1, 0},
        {"chunk past the end", [] { Bytes b = PaletteChunk("PVPL", 1, 0, {1}, 2); b[4] = 0xF0; return b; }(), 0, 1003,
         0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTPalette record{};
        // Room for 256 colours, the largest bank in the table. The 0xEE filling matches no
        // expected colour, so an entry that was never written is caught.
        std::vector<uint8_t> colours(256 * 4, 0xEE);
        // Both start at -1 because refused files are expected to set them to 0.
        int bankId = -1, count = -1;
        ASSERT_EQ(TTReadPaletteBank(&record, colours.data(), &bankId, &count, c.file.data(),
                                    static_cast<int32_t>(c.file.size()), c.index),
                  c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(bankId, c.bankId);
        // The colours go into the caller's buffer; the record hands out no entries of its own.
        EXPECT_EQ(record.entries, nullptr);
        if (c.entry >= 0) {
            EXPECT_EQ(Texel(&colours[static_cast<size_t>(c.entry) * 4]), c.want);
        }
    }
}

TEST_F(TtContainerArgb, InformationOfContainersInMemory) {
    auto pvr = [](uint32_t type, int w, int h, size_t bytes) {
        Bytes gbix, pvrt;
        Le32(gbix, 0x1234), Le32(gbix, 0);
        Le32(pvrt, type), Le16(pvrt, static_cast<uint32_t>(w)), Le16(pvrt, static_cast<uint32_t>(h));
        // Texels are all zero, as these cases look at header fields and sizes only.
        pvrt.resize(8 + bytes, 0);
        Bytes file = Chunk("GBIX", gbix), t = Chunk("PVRT", pvrt);
        file.insert(file.end(), t.begin(), t.end());
        return file;
    };
    Bytes palette = PaletteChunk("PVPL", 1, 6, {0xF800, 0x07E0}, 2);
    // Used twice: as a container without a texel chunk, and as palette data without a bank.
    Bytes notPalette = Chunk("GBIX", Bytes(8, 0));
    // The rows fix what a refusal reports. Code 2000 still gives type, sides, data offset and
    // index, while 2005 gives zeros. Palette data without a bank gives index -1 and zeros
    // elsewhere, although the container itself is the one accepted in the first row.
    struct {
        const char* name;
        Bytes file;
        const Bytes* palette;
        int result;
        uint32_t type;
        int w, h, offset, globalIndex, colours;
    } cases[] = {
        // Texel data starts after GBIX (16 bytes) and the PVRT header (16 bytes).
        {"Quorlane palette8", pvr(0x0701, 16, 16, 256), nullptr, 0, 0x0701, 16, 16, 32, 0x1234, 0},
        {"with its palette", pvr(0x0701, 16, 16, 256), &palette, 0, 0x0701, 16, 16, 32, 0x1234, 2},
        {"PS2 CLUT8", pvr(0x6408, 16, 16, 256), nullptr, 0, 0x6408, 16, 16, 32, 0x1234, 0},
        {"GameCube CLUT8", Gvr(0x0209, 8, 8, Bytes(64, 0), 5), nullptr, 0, 0x0209, 8, 8, 32, 5, 0},
        {"PS2 size refused", pvr(0x6408, 24, 24, 576), nullptr, 2000, 0x6408, 24, 24, 32, 0x1234, 0},
        {"direct colour", pvr(0x0101, 16, 16, 512), nullptr, 2000, 0x0101, 16, 16, 32, 0x1234, 0},
        {"no texel chunk", notPalette, nullptr, 2005, 0, 0, 0, 0, 0, 0},
        {"palette data without a bank", pvr(0x0701, 16, 16, 256), &notPalette, 2007, 0, 0, 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing initialises info, so the checks below depend on the call filling these fields on
        // refusal as well as on success.
        TTContainerInfo info;
        int r = TTGetContainerInfoFromMemory(&info, c.file.data(), static_cast<int32_t>(c.file.size()),
                                             c.palette ? c.palette->data() : nullptr,
                                             c.palette ? static_cast<int32_t>(c.palette->size()) : 0, 0);
        ASSERT_EQ(r, c.result);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.width, c.w);
        EXPECT_EQ(info.height, c.h);
        EXPECT_EQ(info.dataOffset, c.offset);
        EXPECT_EQ(info.globalIndex, c.globalIndex);
        EXPECT_EQ(info.paletteCount, c.colours);
        if (c.colours) {
            EXPECT_EQ(info.paletteBankId, 6);
            // Four bytes in is the second colour: 0x07E0 is full green.
            EXPECT_EQ(Texel(info.palette + 4), 0xFF00FF00u);
        }
    }
    TTContainerInfo info;
    EXPECT_EQ(TTGetContainerInfoFromMemory(&info, nullptr, 0, nullptr, 0, 0), 999);
}

// A palette file as a source: its entries as a 16 x 16 image.
TEST_F(TtContainerArgb, PaletteFileSourceConverts) {
    std::vector<uint32_t> entries;
    // Red takes the low five bits of i and blue the high five, so the 256 entries all differ. For
    // i = 33 red is 1 and blue 4, which gives 0x8404.
    for (uint32_t i = 0; i < 256; ++i) entries.push_back(0x8000 | (i & 31) << 10 | (i >> 3 & 31));
    std::string source = Put("pal.gvp", PaletteChunk("GVPL", 2, 1, entries, 2));
    // The reset comes first, as it would undo the target, format and paths set after it.
    TTResetConvertSettings();
    TTSelectDdsTarget();
    TTSetDdsPixelFormat(2);
    TTConvertSettings* s = TTGetConvertSettings();
    std::snprintf(s->inputPath, sizeof s->inputPath, "%s", source.c_str());
    // The last part of this path does not become a folder: the result is read from dir itself,
    // under the name of the source.
    TTSetOutputFolder((dir / "x").c_str());
    ASSERT_EQ(TTConvertTexture(s), 0) << captured.All();
    EXPECT_EQ(s->info.width, 16);
    EXPECT_EQ(s->info.height, 16);
    Bytes dds = tttest::ReadFile(dir / "pal.dds");
    // A DDS file has 128 bytes of magic and header, then 16 * 16 * 4 = 1024 bytes of texels. The
    // test must stop here if they are short, since the loop reads them all.
    ASSERT_GE(dds.size(), 128u + 1024u);
    const uint8_t* texels = dds.data() + 128;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Texel(texels + i * 4), GcArgb(5, entries[static_cast<size_t>(i)])) << i;
    // TearDown goes through the working settings and loads PVR defaults; the paths and the DDS
    // choice made here are cleared by this reset.
    TTResetConvertSettings();
}
