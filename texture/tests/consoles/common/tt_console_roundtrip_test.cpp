// PS2, PSP and Xbox texel blocks: encoded, assembled, written as containers,
// rewritten with a new global index and read back to the encoded levels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

enum Console { kPs2, kPsp, kXbox };

// One row of the round trip. The length of offsets is also the level count expected from the
// encoder, and mode goes only to the Xbox assembler: 0 stores swizzled levels, 1 linear ones.
// Offsets add up level by level: 128 x 64 at 8 bits takes 8192 bytes, 64 x 32 takes 2048, so the
// third level starts at 10240.
struct Case {
    const char* name;
    Console console;
    uint32_t category;
    int format, bits, w, h, mipmap, mode;
    std::vector<int32_t> offsets;  // where each level starts in the texel block
    int32_t size;                  // texel block bytes (Xbox: without its 32-byte header)
    bool moved;                    // level 0 is stored in another order than the encoder made it
};

// The buffer has four bytes per texel even for indices, which fill just its first w * h bytes. The
// i / w term shifts each row by one: at 4 bits i * 7 repeats every 16 texels, so without it all
// rows of a 128-wide image would be equal and exchanged rows would go unnoticed. The i / 1024 term
// breaks the 256-byte repeat of i * 37 in the same way.
std::vector<uint8_t> Source(int w, int h, int bits) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i * 37 + i / 1024);
    if (bits <= 8)  // palette indices, one byte per texel
        for (int i = 0; i < w * h; ++i) t[i] = static_cast<uint8_t>((i * 7 + i / w) % (1 << bits));
    return t;
}

// The working settings are one shared record that outlives a test, so each case loads the defaults
// of its console before encoding, and both tests end by loading the PVR defaults again.
void ApplyDefaults(Console console) {
    TTConvertSettings* s = TTGetWorkingSettings();
    s->target = 0;
    if (console == kPs2) TTInitPs2Settings(s);
    if (console == kPsp) TTInitPspSettings(s);
    if (console == kXbox) TTInitXboxSettings(s);
}

// Writes the block with global index 7, rewrites the file with index 42 and reads the second file,
// so the returned bytes have passed through both writers. The checks are EXPECT because ASSERT
// can't be used in a function that returns a value; after a failed open the empty result fails the
// size check of the caller.
std::vector<uint8_t> WriteAndReadBack(const Case& c, const TTEncodedTexture* t, const uint8_t* data, int32_t size,
                                      const std::filesystem::path& dir) {
    auto path = (dir / "t.bin").string(), rewritten = (dir / "u.bin").string();
    auto type = static_cast<uint32_t>(t->typeCode);
    // PSP data has its own writer and chunk; PS2 and Xbox share the PVR one.
    int ok = c.console == kPsp ? TTWriteUvrFile(path.c_str(), 7, 0, type, c.w, c.h, size, data, 0)
                               : TTWritePvrFile(path.c_str(), 7, 0, type, c.w, c.h, size, data, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(TTUpdateGlobalIndex(path.c_str(), rewritten.c_str(), 42), 0);
    FILE* f = TTFileOpen(rewritten.c_str(), "rb");
    if (!f) return {};
    TTIndexHeader index{};
    EXPECT_EQ(TTReadGbixHeader(&index, f, 0, 1), 8u);
    EXPECT_EQ(index.globalIndex, 42u);
    // Reading the index header moved the file position, and the texel chunk is searched from the
    // start of the file.
    TTFileSeek(f, 0, 0);
    TTTextureHeader header{};
    int kind = 0;
    uint32_t length = 0;
    if (c.console == kPsp) {
        uint8_t p[8] = {};
        length = TTFindUvrtChunk(p, f, TT_ID_UVRT, 8, &kind, 0, 1);
        // The PSP reader hands over the eight raw header bytes, so the little-endian fields are
        // put together here. The top byte is cast before its shift, as shifting an int of 0x80 or
        // more by 24 would run into the sign bit.
        header.type = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        header.width = static_cast<uint16_t>(p[4] | p[5] << 8);
    } else {
        length = TTReadTextureHeader(&header, f, &kind, 0, 1);
    }
    EXPECT_EQ(header.type, type);
    EXPECT_EQ(header.width, c.w);
    // The chunk length includes eight bytes of type and sides, which are already read. A length
    // below 8 gives an empty block; the bare subtraction would wrap to a huge size.
    std::vector<uint8_t> block(length >= 8 ? length - 8 : 0);
    EXPECT_EQ(TTFileRead(f, block.data(), static_cast<int32_t>(block.size())), 1);
    TTFileClose(f);
    return block;
}

}  // namespace

// Each level is taken from the file at its tabled offset, put back into linear order and compared
// with what the encoder made. The expected bytes are thus the encoder's own levels, and the test
// covers layout and containers more than colour conversion.
TEST(TtConsoleRoundTrip, LevelsComeBackFromTheirOffsets) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("console_roundtrip");
    const Case cases[] = {
        {"PS2 CLUT4 GS", kPs2, 0x6200, 0, 4, 128, 128, 0, 0, {0}, 8192, true},
        {"PS2 CLUT4_KX", kPs2, 0x9200, 0, 4, 256, 128, 0, 0, {0}, 16384, true},
        {"PS2 CLUT8 mipmap", kPs2, 0x6400, 0, 8, 128, 64, 1, 0, {0, 8192, 10240, 10752}, 10880, true},
        {"PS2 GS 16-bit mipmap", kPs2, 0x6000, 8, 16, 64, 64, 1, 0, {0, 8192, 10240, 10752}, 10880, true},
        {"PS2 GS_KX 16-bit", kPs2, 0x9000, 8, 16, 128, 64, 0, 0, {0}, 16384, true},
        {"PS2 GS_KX 32-bit", kPs2, 0x9000, 9, 32, 128, 64, 0, 0, {0}, 32768, true},
        {"PSP GE 16-bit mipmap", kPsp, 0x8000, 1, 16, 32, 32, 1, 0, {0, 2048, 2560}, 2720, true},
        {"PSP CLUT8 mipmap", kPsp, 0x8400, 0, 8, 32, 32, 1, 0, {0, 1024}, 1280, true},
        {"PSP CLUT4", kPsp, 0x8200, 0, 4, 64, 16, 0, 0, {0}, 512, true},
        {"PSP DXT5 mipmap", kPsp, 0x8000, 12, 32, 32, 32, 1, 0, {0, 1024}, 1344, false},
        {"Xbox swizzled mipmap", kXbox, 0x7000, 6, 32, 16, 8, 1, 0, {0, 512, 640, 672, 680}, 688, true},
        {"Xbox swizzled 565", kXbox, 0x7000, 5, 16, 8, 8, 0, 0, {0}, 128, true},
        {"Xbox linear 4444", kXbox, 0x7200, 4, 16, 8, 4, 0, 1, {0}, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyDefaults(c.console);
        auto source = Source(c.w, c.h, c.bits);
        PVR_Input in{};
        // Only level 0 is supplied; with mipmap set the encoder makes the smaller levels itself.
        in.levels[0] = {c.w, c.h, source.data()};
        TTEncodedTexture* t = nullptr;
        int r = c.console == kPs2   ? TTEncodeSvrTexture(&t, &in, c.bits, c.mipmap, c.category, c.format, 0)
                : c.console == kPsp ? TTEncodeUvrTexture(&t, &in, c.bits, c.mipmap, c.category, c.format, 0)
                                    : TTEncodeXvrTexture(&t, &in, c.bits, c.mipmap, c.category, c.format, 0);
        ASSERT_EQ(r, 0);
        ASSERT_EQ(t->levelCount, static_cast<int>(c.offsets.size()));
        uint8_t* data = nullptr;
        int32_t size = 0;
        r = c.console == kPs2   ? TTAssembleSvrData(&data, &size, t)
            : c.console == kPsp ? TTAssembleUvrData(&data, &size, t)
                                : TTAssembleXvrData(&data, &size, t, c.mode);
        ASSERT_EQ(r, 0);
        // Xbox data starts with a 32-byte header that the tabled sizes and offsets leave out. For
        // the 16 x 8 chain the 1 x 1 level ends at 680 + 4 = 684, the block at 688, and the data
        // at 720 with the header.
        int header = c.console == kXbox ? 32 : 0;
        EXPECT_EQ(size, header + c.size);
        auto block = WriteAndReadBack(c, t, data, size, dir);
        TTFree(data);
        ASSERT_EQ(block.size(), static_cast<size_t>(size));
        if (c.console == kXbox) {
            EXPECT_EQ(TTGetXboxHeaderLevels(block.data()), t->levelCount);
        }

        auto type = static_cast<uint32_t>(t->typeCode);
        for (int i = 0; i < t->levelCount; ++i) {
            const TTTexelLevel& level = t->levels[i];
            size_t bytes = static_cast<size_t>(level.width) * level.height * t->bits / 8;
            // DXT levels are stored as 4 x 4 blocks, so texels times bits doesn't give their size:
            // 32 x 32 at 32 bits would be 4096 bytes, while the second level already starts at
            // 1024.
            if (c.console == kPsp && c.format == 12)
                bytes = static_cast<size_t>(TTPspDxtDataSize(12, level.width, level.height));
            // Keeps a level smaller than a byte, such as 1 x 1 at 4 bits, from rounding down to
            // nothing to compare.
            if (bytes < 1) bytes = 1;
            std::vector<uint8_t> linear(bytes + 64);
            const uint8_t* at = block.data() + header + c.offsets[static_cast<size_t>(i)];
            // Must stop the test before the calls below read past the end of the block.
            ASSERT_LE(header + c.offsets[static_cast<size_t>(i)] + bytes, block.size());
            int undone = 0;
            // The order is undone by the console's own routine. A linear Xbox level is just
            // copied, which leaves undone at 0 and lets the same checks serve the four paths.
            if (c.console == kPs2)
                undone = TTUnswizzleSvrLevel(linear.data(), at, level.width, level.height, t->bits, type);
            else if (c.console == kPsp)
                undone = TTUnswizzleUvrLevel(linear.data(), at, level.width, level.height, t->bits, type);
            else if (c.mode == 0)
                undone = TTUnswizzleXvrLevel(linear.data(), at, level.width, level.height, t->bits);
            else
                std::memcpy(linear.data(), at, bytes);
            ASSERT_EQ(undone, 0);
            ASSERT_EQ(std::memcmp(linear.data(), level.texels, bytes), 0) << "level " << i;
            // If swizzling and its inverse both did nothing, the comparison above would still
            // pass. Level 0 must therefore differ from the encoder's bytes where the row says it
            // is moved.
            if (i == 0 && c.moved) {
                EXPECT_NE(std::memcmp(at, level.texels, bytes), 0) << "level 0 left linear";
            }
        }
        if (c.console == kXbox && c.format == 6) {  // the internal texel order: the source comes back as it was
            EXPECT_EQ(std::memcmp(t->levels[0].texels, source.data(), source.size()), 0);
        }
        TTFreeEncodedTexture(&t);
    }
    EXPECT_TRUE(captured.errors.empty()) << captured.All();
    ApplyDefaults(kPs2);
    // Leaves the shared settings on the PVR defaults, not on the PS2 ones just applied.
    TTGetWorkingSettings()->target = 0;
    TTInitPvrSettings(TTGetWorkingSettings());
}

TEST(TtConsoleRoundTrip, XboxDxtBlocksDecodeToTheSource) {
    tttest::Captured captured;
    ApplyDefaults(kXbox);
    // Two colours per block at full strength; the decoder widens 5 bits to 248.
    std::vector<uint8_t> source(8 * 8 * 4);
    // Row 0 has four texels with byte 0 full, then four with byte 2 full, and the next row has
    // them the other way round. Each 4 x 4 block so holds both colours, and blocks side by side
    // differ, which shows up an exchange of the two.
    for (int i = 0; i < 64; ++i) {
        bool left = (i % 8) < 4 ? (i / 8) % 2 == 0 : (i / 8) % 2 == 1;
        uint8_t* p = &source[static_cast<size_t>(i) * 4];
        p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
    }
    PVR_Input in{};
    in.levels[0] = {8, 8, source.data()};
    // code is the format byte expected at offset 13 of the header and also picks the decoder. An 8
    // x 8 image has four blocks, so the data is 32 + 4 * 8 = 64 bytes for code 12 and 96 for the
    // others.
    struct {
        uint32_t category;
        int format, bits, code, blockBytes;
    } cases[] = {{0x7300, 5, 16, 12, 8}, {0x7B00, 6, 32, 15, 16}, {0x7700, 21, 32, 14, 16}};
    for (const auto& k : cases) {
        TTEncodedTexture* t = nullptr;
        ASSERT_EQ(TTEncodeXvrTexture(&t, &in, k.bits, 0, k.category, k.format, 0), 0);
        uint8_t* data = nullptr;
        int32_t size = 0;
        ASSERT_EQ(TTAssembleXvrData(&data, &size, t, 2), 0);
        EXPECT_EQ(size, 32 + 4 * k.blockBytes);
        EXPECT_EQ(data[13], k.code);
        std::vector<uint8_t> decoded(8 * 8 * 4);
        if (k.code == 12)
            TTDecodeDxt1Image(decoded.data(), data + 32, 8, 8);
        else if (k.code == 14)
            TTDecodeDxt3Image(decoded.data(), data + 32, 8, 8, 0);
        else
            TTDecodeDxt5Image(decoded.data(), data + 32, 8, 8, 0);
        for (size_t i = 0; i < decoded.size(); ++i) {
            // Every fourth byte is alpha and stays 255. A full colour byte is 31 in 5 bits and
            // returns as 31 * 8 = 248.
            int expected = (i % 4 == 3) ? 255 : source[i] ? 248 : 0;
            ASSERT_EQ(decoded[i], expected) << std::hex << k.category << " byte " << std::dec << i;
        }
        TTFree(data);
        TTFreeEncodedTexture(&t);
    }
    // The compressor reads only the pixel formats it knows, and only DXT categories take mode 2.
    TTEncodedTexture* t = nullptr;
    // Encoding succeeds here, since the refusal belongs to the assembler. The first texture has a
    // DXT category with an unsuitable pixel format, the second a good pixel format in a category
    // without DXT; mode 3 is refused too.
    ASSERT_EQ(TTEncodeXvrTexture(&t, &in, 8, 0, 0x7300, 0, 0), 0);
    uint8_t* data = nullptr;
    int32_t size = 0;
    EXPECT_EQ(TTAssembleXvrData(&data, &size, t, 2), 2000);
    TTFreeEncodedTexture(&t);
    ASSERT_EQ(TTEncodeXvrTexture(&t, &in, 32, 0, 0x7000, 6, 0), 0);
    EXPECT_EQ(TTAssembleXvrData(&data, &size, t, 2), 2000);
    EXPECT_EQ(TTAssembleXvrData(&data, &size, t, 3), 2000);
    TTFreeEncodedTexture(&t);
    TTGetWorkingSettings()->target = 0;
    TTInitPvrSettings(TTGetWorkingSettings());
}
