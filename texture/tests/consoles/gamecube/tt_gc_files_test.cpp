// GameCube levels, files and texts: encoded, tiled, written and decoded back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// The two high bytes are widened to uint32_t before the shift, so a byte of 0x80 or more cannot
// reach the sign bit of an int.
uint32_t Big32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}
uint32_t Little32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// Texel (x, y) of a busy pattern with every alpha kind, bytes blue, green, red, alpha.
std::vector<uint8_t> Pattern(int w, int h) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // The casts wrap modulo 256 and the three colour channels step by different amounts, so a
        // swapped channel or a shifted texel shows up in the comparison.
        t[i * 4] = static_cast<uint8_t>(i * 29), t[i * 4 + 1] = static_cast<uint8_t>(i * 13 + 7);
        // Two texels in three are opaque. The others take i * 41 modulo 256, so i = 0 gives 0, i =
        // 3 gives 123 and i = 9 gives 113.
        t[i * 4 + 2] = static_cast<uint8_t>(i * 5 + i / w), t[i * 4 + 3] = static_cast<uint8_t>(i % 3 ? 255 : i * 41);
    }
    return t;
}

// What a texel becomes through the format's packing and unpacking.
void Expected(uint8_t out[4], const uint8_t* t, int format) {
    // v is the packed texel in the format's own bits. The small formats are packed here by hand
    // from the red byte, so for them the encoder is not checked against its own packing.
    uint32_t v;
    switch (format) {
        case 0: v = t[2] >> 4; break;
        case 1: v = t[2]; break;
        // Alpha's high nibble goes on top and the intensity nibble below: alpha 0x7B with red 0x5A
        // becomes 0x75.
        case 2: v = (t[3] & 0xF0u) | t[2] >> 4; break;
        // Format 6 keeps all 32 bits, so the texel must come back unchanged and no unpacking is
        // needed.
        case 6: std::memcpy(out, t, 4); return;
        default: v = TTPackGcTexel(t, static_cast<uint32_t>(format), 0);
    }
    // The outputs are passed from out[3] down to out[0], which leaves out in the same blue, green,
    // red, alpha order as the source texel.
    TTUnpackGcTexel(static_cast<uint32_t>(format), v, &out[3], &out[2], &out[1], &out[0], 1);
}

// The settings are shared by the whole process, so each test starts from reset GameCube settings
// and resets them again at the end. The captured member is built before SetUp runs and outlives
// TearDown, so log output from both is caught too.
class TtGcFiles : public ::testing::Test {
protected:
    void SetUp() override {
        TTResetConvertSettings();
        TTInitGcSettings(TTGetWorkingSettings());
        dir = tttest::ScratchDir("tt_gc_files");
    }
    void TearDown() override { TTResetConvertSettings(); }
    tttest::Captured captured;
    std::filesystem::path dir;
};

TEST_F(TtGcFiles, DirectFormatsRoundTrip) {
    const int w = 16, h = 8;
    auto source = Pattern(w, h);
    PVR_Input in{};
    // Only level 0 is supplied; the encoder has to derive the smaller levels itself when mipmap is
    // 1.
    in.texelType = 1, in.bits = 32, in.MipmapCnt = 1;
    in.levels[0] = {w, h, source.data()};
    for (int format : {0, 1, 2, 3, 4, 5, 6})
        for (int mipmap : {0, 1}) {
            // The trace number holds both loop values: 51 is format 5 with mipmaps.
            SCOPED_TRACE(format * 10 + mipmap);
            TTEncodedTexture* t = nullptr;
            ASSERT_EQ(TTEncodeGcLevels(&t, &in, 0, format, mipmap, 0), 0);
            // Bit 0x100 marks a mipmapped texture, so format 5 with mipmaps has the type code
            // 0x105.
            EXPECT_EQ(t->typeCode, format | (mipmap ? 0x100 : 0));
            // 16x8 halves to 8x4, 4x2 and 2x1, which makes four levels.
            EXPECT_EQ(t->levelCount, mipmap ? 4 : 1);
            uint8_t* data = nullptr;
            int32_t size = 0;
            ASSERT_EQ(TTTileGcLevels(&data, &size, t), 0);
            int bits = t->bits;
            // The size is computed a second time by the function for the depth, so the tiler's
            // total is checked against separate arithmetic.
            int32_t expectedSize = bits == 4 ? TTGcDataSize4(w, h, mipmap, nullptr, nullptr)
                                   : bits == 8 ? TTGcDataSize8(w, h, 8, mipmap, nullptr, nullptr)
                                               : TTGcDataSize16(w, h, bits, mipmap, nullptr, nullptr);
            EXPECT_EQ(size, expectedSize);
            auto path = (dir / "t.gvr").string();
            // The writers return 1 on success, while the encoder, the tiler and the decoder return
            // 0. The texture must live until here because the header takes its type code from it.
            ASSERT_EQ(TTWriteGvrFile(path.c_str(), 3, 0, static_cast<uint32_t>(t->typeCode), w, h, size, data), 1);
            // The tiled bytes and the encoded texture are separate allocations, each with its own
            // release call.
            TTFree(data);
            TTFreeEncodedTexture(&t);

            auto file = tttest::ReadFile(path);
            PVR_Input back{};
            uint32_t type = 0;
            int bw = 0, bh = 0;
            int32_t index = 0;
            ASSERT_EQ(TTDecodeContainerImage(&back, &type, &bw, &bh, &index, file.data(), static_cast<int32_t>(file.size())),
                      0);
            // The 3 given to the writer as global index has to come back from the file.
            EXPECT_EQ(index, 3);
            ASSERT_EQ(back.MipmapCnt, mipmap ? 4 : 1);
            for (int k = 0; k < back.MipmapCnt; ++k) {
                const TTTexelLevel& level = back.levels[k];
                ASSERT_EQ(level.width, w >> k);
                for (int y = 0; y < level.height; ++y)
                    for (int x = 0; x < level.width; ++x) {
                        uint8_t want[4];
                        // Smaller levels are point sampled, not averaged: texel (x, y) of level k
                        // is the source texel at (x << k, y << k). Texel (3, 2) of level 1 is
                        // therefore source (6, 4), index 4 * 16 + 6 = 70.
                        Expected(want, &source[(static_cast<size_t>(y << k) * w + (x << k)) * 4], format);
                        ASSERT_EQ(std::memcmp(want, level.texels + (y * level.width + x) * 4, 4), 0)
                            << "level " << k << " at " << x << "," << y;
                    }
            }
            TTFreeDecodedInput(&back);
        }
}

TEST_F(TtGcFiles, CmprLevelsDecodeNearTheSource) {
    std::vector<uint8_t> source(16 * 16 * 4);
    // Blue and red are constant and green rises by 8 a column and 2 a row, at most 150. Inside a
    // 4x4 block green spans only 30, which two end colours and their blends can follow closely.
    for (int i = 0; i < 256; ++i)
        source[i * 4] = 0x40, source[i * 4 + 1] = static_cast<uint8_t>(i % 16 * 8 + i / 16 * 2), source[i * 4 + 2] = 0x90, source[i * 4 + 3] = 255;
    PVR_Input in{};
    in.texelType = 1, in.bits = 32, in.MipmapCnt = 1;
    in.levels[0] = {16, 16, source.data()};
    TTEncodedTexture* t = nullptr;
    ASSERT_EQ(TTEncodeGcLevels(&t, &in, 0, 14, 1, 0), 0);
    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(TTTileGcLevels(&data, &size, t), 0);
    // 16x16 takes 128 bytes and 8x8 takes 32. The 4x4, 2x2 and 1x1 levels would need less, but
    // each still occupies a whole 32-byte tile.
    EXPECT_EQ(size, 128 + 32 + 32 + 32 + 32);  // 4 bits a texel, a tile at least
    auto path = (dir / "c.gvr").string();
    // 0x10E is the mipmap bit 0x100 together with format 14.
    ASSERT_EQ(TTWriteGvrFile(path.c_str(), -1, 0, 0x10E, 16, 16, size, data), 1);
    TTFree(data);
    TTFreeEncodedTexture(&t);
    auto file = tttest::ReadFile(path);
    PVR_Input back{};
    // The type, size and index outputs may be null when the caller only wants the texels.
    ASSERT_EQ(TTDecodeContainerImage(&back, nullptr, nullptr, nullptr, nullptr, file.data(),
                                     static_cast<int32_t>(file.size())),
              0);
    ASSERT_EQ(back.MipmapCnt, 5);
    for (int i = 0; i < 256; ++i) {
        // The compression is lossy, so a channel may be off by up to 8.
        EXPECT_NEAR(back.levels[0].texels[i * 4 + 1], source[i * 4 + 1], 8);
        EXPECT_NEAR(back.levels[0].texels[i * 4 + 2], 0x90, 8);
    }
    TTFreeDecodedInput(&back);
}

TEST_F(TtGcFiles, CmprReadsBackByTheGameCubeRule) {
    // One 8x8 tile: its top blocks red and blue in four-colour order, its
    // bottom blocks the same pair in three-colour order. Every row holds the
    // indices 0, 1, 2, 3 (leftmost texel in the top bits).
    const std::vector<uint8_t> four = {0xF8, 0x00, 0x00, 0x1F, 0x1B, 0x1B, 0x1B, 0x1B};
    const std::vector<uint8_t> three = {0x00, 0x1F, 0xF8, 0x00, 0x1B, 0x1B, 0x1B, 0x1B};
    // The blocks of a tile follow one another as top left, top right, bottom left, bottom right.
    const std::vector<uint8_t> tile = tttest::Join({four, four, three, three});
    // Colours widened by bit replication; thirds rounded; the clear entry is magenta.
    const uint32_t rows[2][4] = {{0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu},
                                 {0xFF0000FFu, 0xFFFF0000u, 0xFF7F007Fu, 0x00FF00FFu}};
    // The same expectation serves both the bare decoder and the container reader; road names the
    // one that failed.
    auto check = [&](const uint8_t* texels, const char* road) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(Little32(texels + 4 * (y * 8 + x)), rows[y / 4][x % 4])
                    << road << " texel " << x << "," << y;
    };
    std::vector<uint8_t> direct(8 * 8 * 4);
    // The result is the number of bytes decoded, 8 * 8 * 4.
    EXPECT_EQ(TTDecodeGcCmpr(8, 8, tile.data(), direct.data()), 256);
    check(direct.data(), "TTDecodeGcCmpr");

    auto path = (dir / "cmpr.gvr").string();
    ASSERT_EQ(TTWriteGvrFile(path.c_str(), -1, 0, 0x0E, 8, 8, static_cast<int32_t>(tile.size()), tile.data()), 1);
    auto file = tttest::ReadFile(path);
    PVR_Input back{};
    ASSERT_EQ(TTDecodeContainerImage(&back, nullptr, nullptr, nullptr, nullptr, file.data(),
                                     static_cast<int32_t>(file.size())),
              0);
    // Stops the test here, since check would read through the pointer.
    ASSERT_NE(back.levels[0].texels, nullptr);
    check(back.levels[0].texels, "container");
    TTFreeDecodedInput(&back);
}

TEST_F(TtGcFiles, IndexedLevelsAndBindPaletteRoundTrip) {
    const int w = 8, h = 8;
    std::vector<uint8_t> indices(w * h);
    // 7 and 16 share no factor, so any 16 indices in a row hold every value once. Row 0 is 0, 7,
    // 14, 5, 12, 3, 10, 1.
    for (int i = 0; i < w * h; ++i) indices[i] = static_cast<uint8_t>((i * 7) % 16);
    PVR_Input in{};
    // The indices are 4 bits wide in meaning, but the input holds one to a byte; packing two into
    // a byte is the encoder's job.
    in.texelType = 2, in.bits = 4, in.MipmapCnt = 1;
    in.levels[0] = {w, h, indices.data()};
    // A big-endian RGB5A3 palette of 16 entries, as the writers hand it over.
    std::vector<uint8_t> palette(32);
    // Entry 15 is the bytes 0x8F, 0x0F, the big-endian value 0x8F0F.
    for (int i = 0; i < 16; ++i) palette[i * 2] = static_cast<uint8_t>(0x80 | i), palette[i * 2 + 1] = static_cast<uint8_t>(i);
    for (int mipmap : {0, 1}) {
        SCOPED_TRACE(mipmap);
        TTEncodedTexture* t = nullptr;
        ASSERT_EQ(TTEncodeGcLevels(&t, &in, 0x800, 5, mipmap, 0), 0);
        // The 0x800 passed in stays in the code, but the low byte is 8, not the 5 that was passed,
        // because 5 here describes the palette entries and not the texels.
        EXPECT_EQ(t->typeCode, 0x2808 | (mipmap ? 0x100 : 0));
        uint8_t* data = nullptr;
        int32_t size = 0;
        ASSERT_EQ(TTTileGcLevels(&data, &size, t), 0);
        auto path = (dir / "b.gvr").string();
        // An index of -1 leaves out the GCIX chunk, so the file starts with GVRT and the palette
        // follows the 16-byte header directly.
        ASSERT_EQ(TTWriteGvrBindFile(path.c_str(), -1, 0, static_cast<uint32_t>(t->typeCode), w, h, size, data, 5, 16,
                                     palette.data()),
                  1);
        TTFree(data);
        TTFreeEncodedTexture(&t);
        auto file = tttest::ReadFile(path);
        ASSERT_EQ(file.size(), 16u + 32u + static_cast<size_t>(size));  // a 2-byte palette entry each
        EXPECT_EQ(std::memcmp(file.data(), "GVRT", 4), 0);
        PVR_Input back{};
        ASSERT_EQ(TTDecodeContainerImage(&back, nullptr, nullptr, nullptr, nullptr, file.data(),
                                         static_cast<int32_t>(file.size())),
                  0);
        ASSERT_EQ(back.MipmapCnt, mipmap ? 4 : 1);
        ASSERT_NE(back.paletteBanks, nullptr);
        EXPECT_EQ(back.paletteBanks->banks[0].pixelFormat, 5);
        auto* entries = static_cast<uint8_t*>(back.paletteBanks->banks[0].entries);
        // The reader swaps the palette to little-endian: entry 0 was written as 0x80, 0x00 and is
        // read here low byte first.
        EXPECT_EQ(entries[0] | entries[1] << 8, 0x8000);
        EXPECT_EQ(entries[30] | entries[31] << 8, 0x8F0F);
        for (int k = 0; k < back.MipmapCnt; ++k) {
            // The texture is square, so lw serves as the level's height as well.
            int lw = w >> k;
            for (int i = 0; i < lw * lw; ++i) {
                int x = i % lw, y = i / lw;
                // The decoded level is packed two indices to a byte, the even texel in the high
                // nibble: texel 5 is the low nibble of byte 2.
                int got = back.levels[k].texels[i / 2] >> (i & 1 ? 0 : 4) & 15;
                ASSERT_EQ(got, indices[(y << k) * w + (x << k)]) << "level " << k << " texel " << i;
            }
        }
        TTFreeDecodedInput(&back);
    }
}

TEST_F(TtGcFiles, ContainerLayoutAndHeaders) {
    // 32 * 16 texels of 2 bytes each, 1024 bytes in all.
    std::vector<uint8_t> data(32 * 16 * 2, 0xAB);
    auto path = (dir / "w.gvr").string();
    ASSERT_EQ(TTWriteGvrFile(path.c_str(), 0x01020304, 7, 0x0005, 32, 16, static_cast<int32_t>(data.size()), data.data()),
              1);
    auto file = tttest::ReadFile(path);
    ASSERT_EQ(file.size(), 16u + 16u + data.size());
    EXPECT_EQ(std::memcmp(file.data(), "GCIX", 4), 0);
    // Chunk lengths are little-endian and leave out the tag and the length itself, while the
    // values inside the chunk are big-endian. Here 8 covers the index and the bank.
    EXPECT_EQ(Little32(&file[4]), 8u);
    EXPECT_EQ(Big32(&file[8]), 0x01020304u);
    EXPECT_EQ(Big32(&file[12]), 7u);
    EXPECT_EQ(std::memcmp(&file[16], "GVRT", 4), 0);
    // The length counts the type, width and height, 8 bytes, plus the 1024 of texels.
    EXPECT_EQ(Little32(&file[20]), 8u + data.size());
    EXPECT_EQ(Big32(&file[24]), 5u);
    EXPECT_EQ(file[28] << 8 | file[29], 32);
    EXPECT_EQ(file[30] << 8 | file[31], 16);

    FILE* f = TTFileOpen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    TTIndexHeader index{};
    // The GCIX chunk lies in front of the texture header, so it is read first through the same
    // open file. Each reader returns the length stored in its chunk.
    EXPECT_EQ(TTReadGcixHeader(&index, f, 0, 1), 8u);
    EXPECT_EQ(index.globalIndex, 0x01020304u);
    EXPECT_EQ(index.bankId, 7u);
    TTTextureHeader header{};
    EXPECT_EQ(TTReadGvrtHeader(&header, f, 0, 1), 8u + data.size());
    EXPECT_EQ(header.type, 5u);
    EXPECT_EQ(header.width, 32);
    EXPECT_EQ(header.height, 16);
    TTFileClose(f);

    // A palette file: format number 2 for RGB5A3, entries kept as given.
    uint8_t entries[6] = {0x80, 0x01, 0x80, 0x02, 0x80, 0x03};
    auto gvp = (dir / "w.gvp").string();
    ASSERT_EQ(TTWriteGvplFile(gvp.c_str(), 5, 9, 1, 3, entries), 1);
    auto pal = tttest::ReadFile(gvp);
    // The 16-byte header and 6 bytes of entries make 22, padded up to a multiple of 8.
    ASSERT_EQ(pal.size(), 24u);  // (6 + 23) & ~7
    f = TTFileOpen(gvp.c_str(), "rb");
    TTPaletteHeader ph{};
    // 16 is the padded file of 24 bytes without the 8 of tag and length.
    EXPECT_EQ(TTReadGvplHeader(&ph, f, 0, 1), 16u);
    TTFileClose(f);
    EXPECT_EQ(ph.pixelFormat, 2);
    EXPECT_EQ(ph.bankId, 9);
    EXPECT_EQ(ph.start, 1);
    EXPECT_EQ(ph.entryCount, 3);
    EXPECT_EQ(std::memcmp(&pal[16], entries, 6), 0);
}

// Alpha falls below 255 only where x + y is a multiple of 3, since 37 leaves 1 modulo 3; at (3, 0)
// it is 48. RGB5A3 stores opaque and translucent texels differently, so the picture exercises both
// layouts.
uint32_t Busy(int x, int y) {
    return static_cast<uint32_t>((x * 37 + y) % 3 ? 0xFF : (x * 16) & 0xFF) << 24 |
           static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | static_cast<uint32_t>(x ^ y);
}

TEST_F(TtGcFiles, Mode21WritesAGvrThatDecodesBack) {
    tttest::WritePng(dir / "busy.png", 64, 64, Busy);
    TTSelectGcTarget();
    TTSetGcFormat();
    TTSetGcPixelFormatRGB5A3();
    TTSetMipmapOn();
    // The folder passed is dir/x, but the result is expected in dir itself.
    TTSetOutputFolder((dir / "x").c_str());
    TTConvertSettings* s = TTGetConvertSettings();
    std::snprintf(s->inputPath, sizeof s->inputPath, "%s", (dir / "busy.png").c_str());
    ASSERT_EQ(TTConvertTexture(s), 0) << captured.All();
    EXPECT_NE(captured.All().find("[GC Format]"), std::string::npos);
    // The mipmap bit 0x100 with format 5.
    EXPECT_EQ(s->info.typeCode, 0x0105);

    // The mip chain the writer built, packed and unpacked as RGB5A3.
    PVR_Input* loaded = nullptr;
    // The picture is loaded a second time and gets its own mip chain, since the levels used by the
    // conversion are not handed back.
    ASSERT_EQ(TTLoadInput(&loaded, (dir / "busy.png").c_str()), 0);
    ASSERT_EQ(PVR_SetMipmaps(loaded), 0);
    auto file = tttest::ReadFile(dir / "busy.gvr");
    PVR_Input back{};
    int32_t index = 0;
    ASSERT_EQ(TTDecodeContainerImage(&back, nullptr, nullptr, nullptr, &index, file.data(),
                                     static_cast<int32_t>(file.size())),
              0);
    // The index depends on what was converted earlier in the same process, so it is compared with
    // the settings and not with a constant.
    EXPECT_EQ(index, s->info.globalIndex);  // numbering is process-wide
    // 64 halves six times before it reaches 1, which gives seven levels.
    ASSERT_EQ(back.MipmapCnt, 7);
    for (int k = 0; k < 7; ++k) {
        const TTTexelLevel& level = back.levels[k];
        ASSERT_EQ(level.width, 64 >> k);
        for (int i = 0; i < level.width * level.height; ++i) {
            uint8_t want[4];
            Expected(want, loaded->levels[k].texels + i * 4, 5);
            ASSERT_EQ(std::memcmp(want, level.texels + i * 4, 4), 0) << "level " << k << " texel " << i;
        }
    }
    // back is a local whose contents alone are released, while the loader allocated loaded itself
    // and it is deleted through its pointer.
    TTFreeDecodedInput(&back);
    TTDeleteInput(&loaded);
}

}  // namespace
