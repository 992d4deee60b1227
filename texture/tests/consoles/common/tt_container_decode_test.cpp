// Containers written by the console encoders load back as 32-bit levels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Picks the settings, encoder, assembler, file suffix and loader kind for a case. Suffix, Kind and
// the encoder choice in Write treat the last arm of their conditionals as Xbox, while the palette
// test treats its last arm as PSP, so a new enumerator would silently take one of those paths.
enum Console { kPvr, kPs2, kPsp, kXbox };

// Channel widths the format keeps (0: always 255), so the chosen texels survive packing.
struct Depth {
    int a, r, g, b;
};

// One round trip: the first fields feed the encoder, levels is the mipmap count the loader must
// report, and depth limits the source colours to what category and format can hold.
struct Case {
    const char* name;
    Console console;
    uint32_t category;
    int format, bits, w, h, mipmap, levels;
    Depth depth;
};

// Reduces the seed to a bits-wide value and spreads it over 0..255 with truncating division. With
// 5 bits, seed 40 becomes 40 % 32 = 8, then 8 * 255 / 31 = 65. Bits of 1 gives 0 or 255, and bits
// of 8 keeps the seed's low byte unchanged.
uint8_t Channel(uint32_t seed, int bits) {
    if (bits == 0) return 255;
    uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((seed % (max + 1)) * 255 / max);
}

// Builds a repeatable w by h image in blue, green, red, alpha byte order, so a failure shows the
// same values on the next run.
std::vector<uint8_t> Texels(int w, int h, Depth d) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // Multiplying by this odd constant, with unsigned wraparound, scatters neighbouring
        // indices, so swapped or shifted texels rarely compare equal.
        uint32_t s = static_cast<uint32_t>(i) * 2654435761u;
        uint8_t* p = &t[static_cast<size_t>(i) * 4];
        // Each channel starts at a different bit of the hash, which keeps the channels from being
        // copies of one another and lets a swapped channel order show up.
        p[0] = Channel(s >> 3, d.b), p[1] = Channel(s >> 9, d.g), p[2] = Channel(s >> 15, d.r),
        p[3] = Channel(s >> 21, d.a);
    }
    return t;
}

// Changes the library's one working settings object, which the encoders called afterwards depend
// on. It must run before Write, and the tests end by selecting kPvr again so that later tests
// don't inherit another console's setup.
void Configure(Console c) {
    TTConvertSettings* s = TTGetWorkingSettings();
    s->target = 0;
    switch (c) {
        case kPvr: TTInitPvrSettings(s); break;
        // The zero is set after the initialiser so that it isn't overwritten. It doesn't limit the
        // chain to its base: the 64x64 PS2 mipmap case still expects four levels.
        case kPs2: TTInitPs2Settings(s); s->maxMipLevel = 0; break;
        case kPsp: TTInitPspSettings(s); break;
        case kXbox: TTInitXboxSettings(s); break;
    }
}

const char* Suffix(Console c) { return c == kPvr ? ".pvr" : c == kPs2 ? ".svr" : c == kPsp ? ".uvr" : ".xvr"; }
// The kind argument TTLoadContainerTexels takes along with the path. It must agree with the suffix
// and the console that wrote the file.
int Kind(Console c) { return c == kPvr ? 5 : c == kPs2 ? 7 : c == kPsp ? 22 : 9; }

// Encodes, assembles and writes the container; the path of the file.
std::string Write(const Case& c, PVR_Input* in, const std::filesystem::path& dir) {
    // The encoder allocates this and TTFreeEncodedTexture releases it below, while the input
    // texels stay with the caller.
    TTEncodedTexture* t = nullptr;
    int r = c.console == kPvr    ? TTEncodePvrTexture(&t, in, c.bits, c.mipmap, c.category, c.format, 0)
            : c.console == kPs2 ? TTEncodeSvrTexture(&t, in, c.bits, c.mipmap, c.category, c.format, 0)
            : c.console == kPsp ? TTEncodeUvrTexture(&t, in, c.bits, c.mipmap, c.category, c.format, 0)
                                : TTEncodeXvrTexture(&t, in, c.bits, c.mipmap, c.category, c.format, 0);
    // Write returns a string, and gtest's ASSERT macros need a void function, so failures are
    // recorded with EXPECT. An encoder failure also returns an empty path, because t can't be read
    // after it.
    EXPECT_EQ(r, 0);
    if (r) return {};
    uint8_t* data = nullptr;
    int32_t size = 0;
    // The type is taken from the encoded texture and not rebuilt from category and format, since
    // the encoder may change the category, for example when mipmaps are requested.
    auto type = static_cast<uint32_t>(t->typeCode);
    // Only the PVR assembler is told whether the type is twiddled. The Xbox one gets a flag that
    // is 1 for category 0x72, the linear case, and 0 for the swizzled 0x70.
    if (c.console == kPvr)
        r = TTAssemblePvrData(&data, &size, t, TTIsTwiddledType(type));
    else if (c.console == kPs2)
        r = TTAssembleSvrData(&data, &size, t);
    else if (c.console == kPsp)
        r = TTAssembleUvrData(&data, &size, t);
    else
        r = TTAssembleXvrData(&data, &size, t, (c.category >> 8) == 0x72 ? 1 : 0);
    EXPECT_EQ(r, 0);
    auto path = (dir / (std::string("t") + Suffix(c.console))).string();
    // PSP has its own writer. The other three consoles share TTWritePvrFile, where the type code
    // and suffix tell them apart.
    int ok = c.console == kPsp ? TTWriteUvrFile(path.c_str(), 3, 0, type, c.w, c.h, size, data, 0)
                               : TTWritePvrFile(path.c_str(), 3, 0, type, c.w, c.h, size, data, 0);
    EXPECT_EQ(ok, 1);
    TTFree(data);
    TTFreeEncodedTexture(&t);
    // Read back what the index rewrite made of the file.
    auto rewritten = (dir / (std::string("u") + Suffix(c.console))).string();
    // Index 9 replaces the 0 written above. The caller looks for 9 in the file it gets back, so
    // the rewrite is tested together with the texels.
    EXPECT_EQ(TTUpdateGlobalIndex(path.c_str(), rewritten.c_str(), 9), 0);
    return rewritten;
}

// Releases the level buffers filled by TTLoadContainerTexels and clears each slot, so no stale
// pointer stays behind. It must not be used on an input whose levels point into a vector.
void FreeLevels(PVR_Input* in) {
    for (auto& l : in->levels) {
        TTFree(l.texels);
        l = TTTexelLevel{};
    }
}

// Level i reads every 2^i-th texel of the source.
void ExpectLevels(const PVR_Input& out, const std::vector<uint8_t>& source, int w, int h, int levels) {
    // A fatal assertion leaves only this function, so the caller still goes on to free the levels.
    ASSERT_EQ(out.MipmapCnt, levels);
    for (int i = 0; i < levels; ++i) {
        const TTTexelLevel& l = out.levels[i];
        // Halving stops at 1 for each side separately. Level 4 of a 16x8 texture has 16 >> 4 = 1
        // and 8 >> 4 = 0, which is raised to 1, giving 1x1.
        ASSERT_EQ(l.width, w >> i > 0 ? w >> i : 1) << "level " << i;
        ASSERT_EQ(l.height, h >> i > 0 ? h >> i : 1) << "level " << i;
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                // Maps a level texel back to the full-size image. In level 2 of a 16-wide source,
                // texel (3,1) comes from (12,4), which is texel 4 * 16 + 12 = 76.
                const uint8_t* want = &source[(static_cast<size_t>(y << i) * w + (x << i)) * 4];
                const uint8_t* got = &l.texels[(static_cast<size_t>(y) * l.width + x) * 4];
                ASSERT_EQ(std::memcmp(want, got, 4), 0) << "level " << i << " (" << x << "," << y << ") got "
                                                       << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                                                       << "," << int(got[3]) << " want " << int(want[0]) << ","
                                                       << int(want[1]) << "," << int(want[2]) << "," << int(want[3]);
            }
    }
}

}  // namespace

// Each case goes from generated texels through Write to a file, then back through both the path
// loader and the in-memory decoder.
TEST(TtContainerDecode, DirectColourContainersLoadTheirTexels) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("container_decode");
    // Level counts differ by console: 16x16 on PVR runs 16, 8, 4, 2, 1 for five levels, 64x64 on
    // PS2 stops at 8 for four, and 32x32 on PSP stops at 8 for three. A depth with alpha 0 makes
    // the source opaque, because the loaded alpha must be 255.
    const Case cases[] = {
        {"Quorlane twiddled mipmap DMA 565", kPvr, 0x0100, 1, 16, 16, 16, 1, 5, {0, 5, 6, 5}},
        {"Quorlane rectangle 4444", kPvr, 0x0900, 2, 16, 16, 8, 0, 1, {4, 4, 4, 4}},
        {"Quorlane twiddled rectangle 1555", kPvr, 0x0D00, 0, 16, 16, 8, 0, 1, {1, 5, 5, 5}},
        {"Quorlane rectangle 8888", kPvr, 0x0900, 6, 32, 8, 8, 0, 1, {8, 8, 8, 8}},
        {"PS2 GS 5551 mipmap", kPs2, 0x6000, 8, 16, 64, 64, 1, 4, {1, 5, 5, 5}},
        {"PS2 GS_KX 8888", kPs2, 0x9000, 9, 32, 128, 64, 0, 1, {0, 8, 8, 8}},
        {"PS2 GS 888", kPs2, 0x6000, 10, 24, 16, 16, 0, 1, {0, 8, 8, 8}},
        {"Xbox swizzled 8888 mipmap", kXbox, 0x7000, 6, 32, 16, 8, 1, 5, {8, 8, 8, 8}},
        {"Xbox linear RGBA4444", kXbox, 0x7200, 20, 16, 8, 4, 0, 1, {4, 4, 4, 4}},
        {"Xbox swizzled 565", kXbox, 0x7000, 5, 16, 32, 16, 0, 1, {0, 5, 6, 5}},
        {"PSP GE 8888 mipmap", kPsp, 0x8000, 3, 32, 32, 32, 1, 3, {8, 8, 8, 8}},
        {"PSP GE 565", kPsp, 0x8000, 1, 16, 16, 8, 0, 1, {0, 5, 6, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.console);
        auto source = Texels(c.w, c.h, c.depth);
        PVR_Input in{};
        // The level borrows the vector's memory, so source must outlive the encoding and in is
        // never passed to a freeing call. Only the top level is given, and the encoder derives the
        // smaller ones.
        in.levels[0] = {c.w, c.h, source.data()};
        std::string path = Write(c, &in, dir);
        PVR_Input out{};
        // The loader unpacks to 32 bits per texel whatever the stored depth, which is what allows
        // a byte comparison with source.
        ASSERT_EQ(TTLoadContainerTexels(&out, Kind(c.console), path.c_str()), 0);
        EXPECT_EQ(out.bits, 32);
        int32_t size = 0;
        auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, path.c_str()));
        PVR_Input again{};
        int32_t index = 0;
        // Decodes the same file from memory. The type, width and height outputs may be null when
        // the caller doesn't want them.
        EXPECT_EQ(TTDecodeContainerImage(&again, nullptr, nullptr, nullptr, &index, image, size), 0);
        // The variable started at 0, so 9 can only have come from the rewritten file.
        EXPECT_EQ(index, 9);
        TTFreeDecodedInput(&again);
        TTFree(image);
        ExpectLevels(out, source, c.w, c.h, c.levels);
        FreeLevels(&out);
    }
    // Checked once after the loop: none of the cases may have reported an error, even where the
    // return codes were 0.
    EXPECT_TRUE(captured.errors.empty()) << captured.All();
    Configure(kPvr);
}

// Encodes index images, stores their colours in a palette file or in the texture itself, and
// expects the loader to return the looked-up colours.
TEST(TtContainerDecode, PalettizedContainersTakeTheirPalette) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("container_decode_palette");
    // Entries every palette format keeps exactly: five-bit red and blue, green 0 or 255, opaque.
    std::vector<uint8_t> entries(256 * 4);
    for (int i = 0; i < 256; ++i) {
        // Entry 5, for example, gets blue 5 * 255 / 31 = 41, green 5 / 3 % 2 = 1 so 255, and red
        // 15 * 255 / 31 = 123.
        uint8_t* e = &entries[static_cast<size_t>(i) * 4];
        e[0] = static_cast<uint8_t>((i % 32) * 255 / 31), e[1] = static_cast<uint8_t>(i / 3 % 2 * 255),
        e[2] = static_cast<uint8_t>((i * 3 % 32) * 255 / 31), e[3] = 255;
    }
    struct {
        const char* name;
        Console console;
        uint32_t category;
        int bits, w, h, mipmap, levels;
        int paletteFormat;  // packed entry format; -1: the palette sits in the texture chunk
    } cases[] = {
        {"PS2 CLUT4 GS", kPs2, 0x6200, 4, 128, 128, 0, 1, 9},
        {"PS2 CLUT8 mipmap", kPs2, 0x6400, 8, 32, 32, 1, 3, 8},
        {"Quorlane palette8 mipmap", kPvr, 0x0700, 8, 16, 16, 1, 5, 1},
        {"Quorlane palette4", kPvr, 0x0500, 4, 8, 8, 0, 1, 6},
        {"PSP CLUT4", kPsp, 0x8200, 4, 64, 32, 0, 1, 1},
        {"PSP BIND8", kPsp, 0x8A00, 8, 16, 16, 0, 1, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Configure(k.console);
        int count = k.bits == 4 ? 16 : 256;
        std::vector<uint8_t> indices(static_cast<size_t>(k.w) * k.h);  // one byte per texel
        std::vector<uint8_t> expected(indices.size() * 4);
        for (int i = 0; i < k.w * k.h; ++i) {
            // Adding the row number keeps rows from repeating. At width 128 with 16 entries, 128 *
            // 5 is a multiple of 16, so without it every row would be the same; with it row 1
            // starts at index 1.
            int index = (i * 5 + i / k.w) % count;
            indices[static_cast<size_t>(i)] = static_cast<uint8_t>(index);
            // Builds the expected colours straight from the unpacked entries, independent of the
            // packing and reordering done to the palette later.
            std::memcpy(&expected[static_cast<size_t>(i) * 4], &entries[static_cast<size_t>(index) * 4], 4);
        }
        // The case with an embedded palette uses entry format 1, because -1 is only a marker and
        // must not reach the encoder.
        int format = k.paletteFormat < 0 ? 1 : k.paletteFormat;
        PVR_Input in{};
        in.levels[0] = {k.w, k.h, indices.data()};
        TTEncodedTexture* t = nullptr;
        // The low byte of a palettized type names the entries' pixel format.
        int r = k.console == kPvr    ? TTEncodePvrTexture(&t, &in, k.bits, k.mipmap, k.category, format, 0)
                : k.console == kPs2 ? TTEncodeSvrTexture(&t, &in, k.bits, k.mipmap, k.category, format, 0)
                                    : TTEncodeUvrTexture(&t, &in, k.bits, k.mipmap, k.category, format, 0);
        ASSERT_EQ(r, 0);
        uint8_t* data = nullptr;
        int32_t size = 0;
        auto type = static_cast<uint32_t>(t->typeCode);
        r = k.console == kPvr    ? TTAssemblePvrData(&data, &size, t, 1)
            : k.console == kPs2 ? TTAssembleSvrData(&data, &size, t)
                                : TTAssembleUvrData(&data, &size, t);
        ASSERT_EQ(r, 0);
        // The loader receives only the texture path, so the palette is stored beside it under the
        // same base name with its own suffix.
        auto base = (dir / "p").string();
        auto path = base + Suffix(k.console);
        // Sized for 256 entries of four bytes, the widest case. Narrower formats fill only the
        // front, packed at entrySize steps.
        std::vector<uint8_t> packed(256 * 4);
        bool psp = k.console == kPsp;
        int entrySize = psp ? TTUvrPaletteDataSize(format, 1) : TTPaletteDataSize(format, 1);
        for (int i = 0; i < count; ++i) {
            const uint8_t* e = &entries[static_cast<size_t>(i) * 4];
            uint32_t v = psp ? TTPackUvrPixel(e[0], e[1], e[2], e[3], format, 1)
                             : TTPackPvrPixel(e[0], e[1], e[2], e[3], format, 1);
            // Copies the low entrySize bytes of the packed value, which relies on a little-endian
            // host when an entry is shorter than four bytes.
            std::memcpy(&packed[static_cast<size_t>(i) * entrySize], &v, static_cast<size_t>(entrySize));
        }
        // The palette goes into the texture chunk and no palette file is written. The p.uvp left
        // by the previous case holds just 16 entries, so it can't supply the 256 colours expected
        // here.
        if (k.paletteFormat < 0) {
            ASSERT_EQ(TTWriteUvrBindFile(path.c_str(), 3, 0, type, k.w, k.h, size, data, 0, format, count,
                                         packed.data()),
                      1);
        } else {
            ASSERT_EQ(psp ? TTWriteUvrFile(path.c_str(), 3, 0, type, k.w, k.h, size, data, 0)
                          : TTWritePvrFile(path.c_str(), 3, 0, type, k.w, k.h, size, data, 0),
                      1);
            auto palettePath = base + (k.console == kPvr ? ".pvp" : k.console == kPs2 ? ".svp" : ".uvp");
            // Palette files keep a 256-entry PS2 CLUT in GS order, as the writer stores it.
            if (k.console == kPs2 && count == 256) TTSwizzlePs2Clut(format, packed.data(), 256);
            int32_t chunkSize = 0;
            uint8_t* chunk = psp ? TTBuildUvplChunk(&chunkSize, format, 0, 0, count, packed.data())
                                 : TTBuildPvplChunk(&chunkSize, format, 0, 0, count, packed.data());
            ASSERT_NE(chunk, nullptr);
            // The chunk is copied into the vector before it is freed, and the file must exist
            // before the loader runs below.
            tttest::WriteFile(palettePath, std::vector<uint8_t>(chunk, chunk + chunkSize));
            TTFree(chunk);
        }
        TTFree(data);
        TTFreeEncodedTexture(&t);

        PVR_Input out{};
        ASSERT_EQ(TTLoadContainerTexels(&out, Kind(k.console), path.c_str()), 0);
        ExpectLevels(out, expected, k.w, k.h, k.levels);
        FreeLevels(&out);
    }
    Configure(kPvr);
}

TEST(TtContainerDecode, BadContainersAreRefused) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("container_decode_bad");
    // Builds a chunk from a four-character id, a little-endian length and the payload. The length
    // is given separately so that it can disagree with the payload: 1000 is written as E8 03 00 00
    // in front of only 136 bytes.
    auto chunk = [](const char* id, uint32_t length, std::vector<uint8_t> payload) {
        std::vector<uint8_t> c(id, id + 4);
        for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(length >> (8 * i)));
        c.insert(c.end(), payload.begin(), payload.end());
        return c;
    };
    // PVRT 8x8 RGB565 twiddled (0x0101): 128 texel bytes wanted.
    std::vector<uint8_t> header = {0x01, 0x01, 0, 0, 8, 0, 8, 0};
    std::vector<uint8_t> whole = header;
    // 8 header bytes and 8 * 8 * 2 = 128 texel bytes make 136, the length the sound case declares.
    // The shorter case keeps 72 of them, which leaves 64 texel bytes.
    whole.resize(8 + 128, 0x5A);
    struct {
        const char* name;
        std::vector<uint8_t> image;
        int result;
    } cases[] = {
        {"length past the end", chunk("PVRT", 1000, whole), 2009},
        {"payload shorter than the level", chunk("PVRT", 8 + 64, std::vector<uint8_t>(whole.begin(), whole.begin() + 72)), 2009},
        {"header cut", chunk("PVRT", 4, {1, 1, 0, 0}), 2009},
        {"GameCube level cut", chunk("GVRT", 8, {0, 0, 0, 4, 0, 8, 0, 8}), 2009},
        {"no texture chunk", chunk("GBIX", 8, {1, 0, 0, 0, 0, 0, 0, 0}), 2005},
        {"PSP BIND8 without its palette", chunk("UVRT", 8 + 100, [] {
             std::vector<uint8_t> p = {0x00, 0x8A, 0, 0, 16, 0, 16, 0};
             p.resize(108);
             return p;
         }()), 2009},
        {"sound", chunk("PVRT", 136, whole), 0},
    };
    for (const auto& k : cases) {
        PVR_Input in{};
        uint32_t type = 0;
        int w = 0, h = 0;
        int32_t index = 0;
        // Damaged or short texture chunks give 2009, while an image holding only an index chunk
        // gives 2005.
        EXPECT_EQ(TTDecodeContainerImage(&in, &type, &w, &h, &index, k.image.data(),
                                         static_cast<int32_t>(k.image.size())),
                  k.result)
            << k.name;
        if (k.result == 0) {
            EXPECT_EQ(in.MipmapCnt, 1);
            // The sound image has no GBIX chunk, and the decoder reports that as -1.
            EXPECT_EQ(index, -1);
        }
        // Also runs after refused images, so freeing must accept an input that was never filled.
        // Afterwards no level may keep a pointer.
        TTFreeDecodedInput(&in);
        for (const auto& l : in.levels) EXPECT_EQ(l.texels, nullptr) << k.name;
    }
    // A palette chunk that claims more entries than it holds, or more than 256, yields no texels.
    struct {
        uint16_t count;
        uint32_t length;
    } palettes[] = {{16, 8 + 16}, {257, 8 + 257 * 2}};
    // In the first case 16 two-byte entries need 32 bytes but only 16 follow the header. In the
    // second all 257 entries are present, so the count alone causes the refusal.
    for (const auto& p : palettes) {
        // The entry count sits little-endian in the last two of the eight header bytes, so 257 is
        // stored as 1, 1.
        std::vector<uint8_t> payload = {1, 0, 0, 0, 0, 0, static_cast<uint8_t>(p.count), static_cast<uint8_t>(p.count >> 8)};
        payload.resize(p.length, 0);
        tttest::WriteFile(dir / "bad.pvp", chunk("PVPL", p.length, payload));
        PVR_Input in{};
        EXPECT_EQ(TTLoadPaletteFileTexels(&in, (dir / "bad.pvp").c_str()), 1003) << p.count;
        EXPECT_EQ(in.levels[0].texels, nullptr);
    }
    PVR_Input in{};
    EXPECT_EQ(TTLoadContainerTexels(&in, 5, (dir / "missing.pvr").c_str()), 1003);
}

TEST(TtContainerDecode, PaletteFilesShowAsSixteenBySixteen) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("container_decode_pvp");
    // Three entries are far fewer than the 256 texels of the 16x16 image, so the test also covers
    // what fills the rest.
    uint16_t entries[3] = {0xF800, 0x07E0, 0x001F};  // RGB565 red, green, blue
    ASSERT_EQ(TTWritePvplFile((dir / "c.pvp").c_str(), 1, 0, 0, 3, entries), 1);
    PVR_Input in{};
    ASSERT_EQ(TTLoadPaletteFileTexels(&in, (dir / "c.pvp").c_str()), 0);
    ASSERT_EQ(in.levels[0].width, 16);
    ASSERT_EQ(in.levels[0].height, 16);
    EXPECT_EQ(in.MipmapCnt, 1);
    // Texels are in blue, green, red, alpha order, so red reads 0, 0, 255, 255. The fourth texel
    // lies past the last entry and must be zero in all channels, alpha included.
    const uint8_t want[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(in.levels[0].texels, want, 16), 0);
    TTFree(in.levels[0].texels);
}

// Builds a codebook followed by twiddled index maps by hand, decodes them, and looks up each texel
// again from the untwiddled maps.
TEST(TtContainerDecode, VqIndexMapsExpandThroughTheCodebook) {
    tttest::Captured captured;
    // Entry e holds four RGB565 texels (e, k) with red e and green k, twiddled: (0,0), (0,1), (1,0), (1,1).
    auto texel = [](int e, int k) { return static_cast<uint16_t>((e & 31) << 11 | (k * 8) << 5); };
    // Maps are stored smallest level first. For side 64 the map sides are 32, 16, 8, 4, 2, 1, 1,
    // so the offsets count up from the end as 0, 1, 1 + 1 = 2, 2 + 4 = 6, 6 + 16 = 22, 22 + 64 =
    // 86 and 86 + 256 = 342.
    struct {
        const char* name;
        uint32_t type;
        int side, entries, levels;
        std::vector<int> mapOffsets;  // where each level's twiddled index map starts after the codebook
    } cases[] = {
        {"small VQ", 0x1001, 16, 16, 1, {0}},
        {"VQ mipmap", 0x0401, 64, 256, 7, {342, 86, 22, 6, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> payload(static_cast<size_t>(c.entries) * 8);
        for (int e = 0; e < c.entries; ++e)
            for (int k = 0; k < 4; ++k) {
                uint16_t v = texel(e, k);
                std::memcpy(&payload[static_cast<size_t>(e) * 8 + k * 2], &v, 2);
            }
        size_t book = payload.size();
        // Level 0's map comes last, so its end fixes the payload size: for side 64, 2048 codebook
        // bytes + 342 + 32 * 32 = 3414.
        payload.resize(book + static_cast<size_t>(c.mapOffsets[0]) + (c.side / 2) * (c.side / 2), 0);
        std::vector<std::vector<uint8_t>> maps;
        for (int i = 0, w = c.side; i < c.levels; ++i, w = w > 1 ? w / 2 : 1) {
            // One index covers a 2x2 block, so a map is half as wide as its level. The 1x1 level
            // still needs one index.
            int side = w > 1 ? w / 2 : 1;
            std::vector<uint8_t> linear(static_cast<size_t>(side) * side);
            // Adding the level number gives each map a different start, so an index read from
            // another level's map is noticed.
            for (size_t j = 0; j < linear.size(); ++j) linear[j] = static_cast<uint8_t>((j * 7 + i) % c.entries);
            ASSERT_EQ(TTTwiddleSquare(&payload[book + static_cast<size_t>(c.mapOffsets[static_cast<size_t>(i)])],
                                      linear.data(), side, 8),
                      0);
            maps.push_back(linear);
        }
        PVR_Input in{};
        ASSERT_EQ(TTDecodePvrTexels(&in, payload.data(), static_cast<int32_t>(payload.size()), c.side, c.side, c.type), 0);
        ASSERT_EQ(in.MipmapCnt, c.levels);
        for (int i = 0; i < c.levels; ++i) {
            const TTTexelLevel& l = in.levels[i];
            int side = l.width > 1 ? l.width / 2 : 1;
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x) {
                    int e = maps[static_cast<size_t>(i)][static_cast<size_t>(y / 2 * side + x / 2)];
                    uint8_t want[4];
                    // Within an entry the row changes first: (0,1) is texel 1 and (1,0) is texel
                    // 2. In the 1x1 level only texel 0 of the entry is used.
                    uint16_t v = texel(e, (x & 1) * 2 + (y & 1));
                    // The expected bytes come from the library's own unpacker, so this comparison
                    // is about which texel lands where, not about colour conversion.
                    TTUnpackPvrTexel(want, &v, 1, 1);
                    ASSERT_EQ(std::memcmp(want, &l.texels[(static_cast<size_t>(y) * l.width + x) * 4], 4), 0)
                        << "level " << i << " (" << x << "," << y << ")";
                }
        }
        // The same input is decoded into again below, so its levels have to be released first.
        TTFreeDecodedInput(&in);
        // Without room for the codebook the chunk is refused.
        EXPECT_EQ(TTDecodePvrTexels(&in, payload.data(), static_cast<int32_t>(book - 8), c.side, c.side, c.type), 2009);
    }
}
