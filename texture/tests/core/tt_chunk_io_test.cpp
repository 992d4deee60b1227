/*
 * Exercises the low-level chunk readers on a byte cursor, a FILE and a memory stream. Chunks are
 * built in memory or in a scratch folder, and the tests look at the position after a call as well
 * as at its result, because the next read starts there. Files with a missing NUL, a foreign chunk
 * id or a forged length must be refused without handing out a block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtChunkIo, TextureHeaderKindsAtACursor) {
    const struct {
        uint32_t type;
        int kind;
    } kCases[] = {{0x6000, 7}, {0x7000, 9}, {0x0100, 5}};
    for (const auto& c : kCases) {
        auto bytes = tttest::TextureChunk("PVRT", c.type, 64, 32, std::vector<uint8_t>(8));
        uint8_t* cursor = bytes.data();
        TTTextureHeader header{};
        int kind = 0;
        // The result is the chunk's length field, here 8 bytes of type and size fields plus 8 of
        // data. The cursor moves by a different 16: the id, the length and those fields, stopping
        // at the data. With a last argument of 0, as in the GVRT case below, it stays put.
        EXPECT_EQ(TTBufReadTextureHeader(&header, &kind, &cursor, 1), 16u);
        EXPECT_EQ(kind, c.kind) << std::hex << c.type;
        EXPECT_EQ(cursor, bytes.data() + 16);
    }
    // The length is little-endian, but the fields after it are big-endian: 00 40 is a width of 64
    // and 00 20 a height of 32.
    std::vector<uint8_t> gvrt = {'G', 'V', 'R', 'T', 8, 0, 0, 0, 0x00, 0x00, 0x01, 0x09, 0x00, 0x40, 0x00, 0x20};
    uint8_t* cursor = gvrt.data();
    TTTextureHeader header{};
    int kind = 0;
    EXPECT_EQ(TTBufReadTextureHeader(&header, &kind, &cursor, 0), 8u);
    EXPECT_EQ(header.type, 0x109u);
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 32);
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(cursor, gvrt.data());
    TTIndexHeader index{};
    EXPECT_EQ(TTBufReadGbixHeader(&index, &cursor, 1), 0u);  // another chunk: nothing moves
    EXPECT_EQ(cursor, gvrt.data());

    // A texture chunk of length 0 is read once; no other reader looks past it.
    auto empty = std::vector<uint8_t>{'P', 'V', 'R', 'T', 0, 0, 0, 0, 0, 1, 0, 0, 8, 0, 8, 0};
    // The copy sits in a block of exactly 16 bytes, so AddressSanitizer can catch a read past the
    // header.
    auto* block = static_cast<uint8_t*>(TTMalloc(16));
    memcpy(block, empty.data(), 16);
    cursor = block;
    EXPECT_EQ(TTBufReadTextureHeader(&header, &kind, &cursor, 1), 0u);
    EXPECT_EQ(kind, 5);
    TTFree(block);
}

TEST(TtChunkIo, TextHereMovesPastTheNulOrStays) {
    auto dir = tttest::ScratchDir("text_here");
    tttest::WriteFile(dir / "t.bin", {'a', 'b', 'c', 0, 'x', 'y', 'z', 'w', 'v', 'u', 't', 's', 'r'});
    FILE* f = fopen((dir / "t.bin").c_str(), "rb");
    char* text = nullptr;
    // The limit of 8 includes the NUL. The text takes four bytes, so the stream must end at 4 even
    // if more was read while looking for the end.
    EXPECT_EQ(TTReadTextHere(f, &text, 8), 1);
    EXPECT_STREQ(text, "abc");
    TTFree(text);
    EXPECT_EQ(ftell(f), 4);
    EXPECT_EQ(TTReadTextHere(f, &text, 8), 0);  // eight bytes without a NUL
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(ftell(f), 4);
    fclose(f);
}

TEST(TtChunkIo, AlphaTestsByPixelFormat) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("alpha");
    auto test = [&](const char* id, uint32_t type, int (*fn)(FILE*)) {
        tttest::WriteFile(dir / "c.bin", tttest::TextureChunk(id, type, 8, 8, {}));
        FILE* f = fopen((dir / "c.bin").c_str(), "rb");
        int r = fn(f);
        fclose(f);
        return r;
    };
    EXPECT_EQ(test("UVRT", 0x8001, TTUvrFileHasAlpha), 0);
    EXPECT_EQ(test("UVRT", 0x8003, TTUvrFileHasAlpha), 1);
    EXPECT_EQ(test("PVRT", 0x0102, TTPvrFileHasAlpha), 1);
    EXPECT_EQ(test("PVRT", 0x7005, TTXvrFileHasAlpha), 0);
    // A chunk of the wrong family gives an error code instead of 0 or 1, so the result must not be
    // used as a plain yes or no.
    EXPECT_EQ(test("PVRT", 0x0102, TTUvrFileHasAlpha), TT_ERR_UNSUPPORTED);
}

TEST(TtChunkIo, WholeChunkNeverAsksForMoreThanTheStream) {
    tttest::Captured c;
    auto good = tttest::Chunk("GBIX", {1, 2, 3, 4, 5, 6, 7, 8});
    TTMemFile* m = TTMemOpen(good.data(), static_cast<int32_t>(good.size()));
    // The reader expects the stream at the length field, just after the id, yet the block it
    // returns starts with the id again. The length it reports is the payload alone, 8 of the 16
    // bytes.
    TTMemSeek(m, 4, 0);
    uint8_t* block = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(TTReadWholeChunk(m, &block, &length, 0), 0);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 16), good);
    TTFree(block);
    TTMemClose(m);

    // The length field claims 0x7FFFFFF0 bytes where two follow. Because the stream is closed on
    // this failure, there is no TTMemClose here; adding one would close it twice.
    std::vector<uint8_t> forged = {'P', 'V', 'R', 'T', 0xF0, 0xFF, 0xFF, 0x7F, 0, 0};
    m = TTMemOpen(forged.data(), static_cast<int32_t>(forged.size()));
    TTMemSeek(m, 4, 0);
    EXPECT_EQ(TTReadWholeChunk(m, &block, &length, 0), 5);  // the stream is closed then
    EXPECT_EQ(block, nullptr);
}

TEST(TtChunkIo, BigEndianNumbers) {
    uint8_t buffer[8] = {};
    uint8_t* cursor = buffer;
    TTBufWriteBE16(&cursor, 0x1234);
    TTBufWriteBE32(&cursor, 0xA1B2C3D4u);
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[2], 0xA1);
    TTMemFile* m = TTMemOpen(buffer, 8);
    uint16_t v16 = 0;
    uint32_t v32 = 0;
    EXPECT_EQ(TTMemReadBE16(m, &v16), 1);
    EXPECT_EQ(TTMemReadBE32(m, &v32), 1);
    EXPECT_EQ(v16, 0x1234);
    EXPECT_EQ(v32, 0xA1B2C3D4u);
    TTMemClose(m);
}
