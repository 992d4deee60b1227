#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtTypeSizes, SplitPvrType) {
    const struct {
        uint32_t type;
        int result, format, mode, mipmap;
    } kCases[] = {
        {0x0301, 1, 1, 4, 0}, {0x0200, 1, 0, 1, 1}, {0x1102, 1, 2, 5, 1},
        {0x9108, 1, 8, 14, 1}, {0x6608, 0, 8, 0, 0}, {0x0E00, 0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        int format = -1, mode = -1, mipmap = -1;
        EXPECT_EQ(TTSplitPvrType(c.type, &format, &mode, &mipmap), c.result) << std::hex << c.type;
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(mipmap, c.mipmap);
    }
}

TEST(TtTypeSizes, DataSizes) {
    EXPECT_EQ(TTGetPvrDataSize(0x0400, 256, 256), 21846 + 2048);  // mipmapped VQ: indices and codebook
    EXPECT_EQ(TTGetPvrDataSize(0x0300, 256, 256), 256 * 256 / 4 + 2048);
    EXPECT_EQ(TTGetPvrDataSize(0x0100, 64, 64), 64 * 64 * 2);
    EXPECT_EQ(TTGetPvrDataSize(0x0200, 4, 4), (16 + 4 + 2) * 2);  // the 1 x 1 level counts two texels
    EXPECT_EQ(TTGetPvrDataSize(0x0500, 16, 16), 16 * 16 / 2);     // Palette4
    EXPECT_EQ(TTGetPvrDataSize(0x0800, 4, 4), 16 + 4 + 1 + 3);    // Palette8 mipmapped
    EXPECT_EQ(TTGetPaletteChainSize(4, 4, 1, 4), (16 + 4 + 1 + 11) / 2);
    EXPECT_EQ(TTMipLevelTexels(64, 64, 0), 1);
    EXPECT_EQ(TTMipLevelTexels(64, 64, 3), 64);
    EXPECT_EQ(TTMipLevelTexels(64, 64, 6), 4096);
    EXPECT_EQ(TTCheckXvrNotCompressed(0x7000), TT_OK);
}

TEST(TtTypeSizes, TwiddleOrder) {
    uint8_t square[4] = {0, 1, 2, 3}, out[4] = {};
    ASSERT_EQ(TTTwiddleSquare(out, square, 2, 8), TT_OK);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 2, 1, 3}));

    // A wide texture is a row of square blocks, each twiddled on its own.
    std::vector<uint8_t> wide(256 * 64), twiddled(wide.size()), block(64 * 64), expect(64 * 64);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ASSERT_EQ(TTTwiddleRect(twiddled.data(), wide.data(), 256, 64, 8), TT_OK);
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) block[y * 64 + x] = wide[y * 256 + k * 64 + x];
        ASSERT_EQ(TTTwiddleSquare(expect.data(), block.data(), 64, 8), TT_OK);
        EXPECT_TRUE(std::equal(expect.begin(), expect.end(), twiddled.begin() + k * 4096)) << "block " << k;
    }
    std::vector<uint8_t> copied(wide.size());
    ASSERT_EQ(TTCopyRectBlocks(copied.data(), wide.data(), 256, 64, 8), TT_OK);
    EXPECT_TRUE(std::equal(copied.begin(), copied.begin() + 64, wide.begin()));
    EXPECT_TRUE(std::equal(copied.begin() + 64, copied.begin() + 128, wide.begin() + 256));
}

TEST(TtTypeSizes, UntwiddleUndoesTwiddle) {
    for (int bits : {4, 8, 16}) {
        for (auto [w, h] : {std::pair{32, 32}, std::pair{64, 16}, std::pair{8, 32}}) {
            size_t bytes = static_cast<size_t>(w) * h * bits / 8;
            std::vector<uint8_t> source(bytes), twiddled(bytes), back(bytes);
            for (size_t i = 0; i < bytes; ++i) source[i] = static_cast<uint8_t>(i * 31 + 5);
            ASSERT_EQ(TTTwiddleRect(twiddled.data(), source.data(), w, h, bits), TT_OK);
            ASSERT_EQ(TTUntwiddleRect(back.data(), twiddled.data(), w, h, bits), TT_OK);
            EXPECT_EQ(back, source) << bits << " bits " << w << "x" << h;
        }
    }
    uint8_t any[16] = {};
    EXPECT_EQ(TTTwiddleSquare(any, any, 2, 24), TT_ERR_LAST);
}

namespace {

TTPaletteBankList* OneBank(int format, int count) {
    TTPalette* bank = nullptr;
    EXPECT_EQ(TTCreatePalette(&bank, format, 3, count, 0, 1), TT_OK);
    auto* entries = static_cast<uint16_t*>(bank->entries);
    for (int i = 0; i < count; ++i) entries[i] = static_cast<uint16_t>(i);
    TTPaletteBankList* list = nullptr;
    EXPECT_EQ(TTAppendPalette(&list, bank, 1), TT_OK);
    return list;
}

}  // namespace

TEST(TtTypeSizes, PaletteBankWritesKeepTheCallersOrder) {
    tttest::Captured c;
    TTPaletteBankList empty{0, nullptr};
    uint8_t room[64];
    TTMemFile* m = TTMemOpen(room, sizeof room);
    EXPECT_EQ(TTWritePaletteBanks(nullptr, m, 0), TT_ERR_NULL);
    EXPECT_EQ(TTWritePaletteBanks(&empty, m, 0), TT_ERR_BANK_INDEX);

    // 32 PS2 entries go out in CLUT order; a write that runs short must
    // still leave the bank as the caller gave it.
    TTPaletteBankList* list = OneBank(8, 32);
    std::vector<uint16_t> before(static_cast<uint16_t*>(list->banks[0].entries),
                                 static_cast<uint16_t*>(list->banks[0].entries) + 32);
    EXPECT_EQ(TTWritePaletteBanks(list, m, 0), TT_ERR_WRITE);
    TTMemClose(m);
    EXPECT_EQ(std::vector<uint16_t>(static_cast<uint16_t*>(list->banks[0].entries),
                                    static_cast<uint16_t*>(list->banks[0].entries) + 32),
              before);

    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(TTWritePaletteMem(&data, &size, list), TT_OK);
    EXPECT_EQ(size, TTPvplChunkSize(8, 32));
    EXPECT_EQ((data[16 + 2 * 8] | data[17 + 2 * 8] << 8), 16) << "entry 8 holds entry 16 in CLUT order";
    TTPaletteBankList* back = nullptr;
    ASSERT_EQ(TTReadPvplBankMemory(&back, data, size), TT_OK);
    ASSERT_EQ(back->count, 1);
    EXPECT_EQ(back->banks[0].bankId, 3);
    EXPECT_EQ(memcmp(back->banks[0].entries, before.data(), 64), 0);
    TTFree(data);
    EXPECT_EQ(TTFreePaletteBankList(&back), TT_OK);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(TTFreePaletteBankList(&back), TT_ERR_NO_BANK);
    TTFreePaletteBankList(&list);
}

TEST(TtTypeSizes, BindPaletteOfATexture) {
    std::vector<uint8_t> palette(32);
    for (int i = 0; i < 32; ++i) palette[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> data = palette;
    data.resize(32 + 64 * 64 / 2);
    auto file = tttest::TextureChunk("PVRT", 0x6608, 64, 64, data);
    TTPaletteBankList* list = nullptr;
    ASSERT_EQ(TTReadBindPaletteMem(&list, file.data(), static_cast<int32_t>(file.size())), TT_OK);
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(list->banks[0].entryCount, 16);
    EXPECT_EQ(list->banks[0].pixelFormat, 8);
    EXPECT_EQ(memcmp(list->banks[0].entries, palette.data(), 32), 0);
    TTFreePaletteBankList(&list);
    auto cut = tttest::TextureChunk("PVRT", 0x6608, 64, 64, std::vector<uint8_t>(20));
    EXPECT_EQ(TTReadBindPaletteMem(&list, cut.data(), static_cast<int32_t>(cut.size())), TT_ERR_READ);
    auto direct = tttest::TextureChunk("PVRT", 0x6008, 8, 8, std::vector<uint8_t>(128));
    EXPECT_EQ(TTReadBindPaletteMem(&list, direct.data(), static_cast<int32_t>(direct.size())), TT_ERR_UNSUPPORTED);
}

TEST(TtTypeSizes, ImageInfoByKind) {
    tttest::Captured c;
    int32_t texels = 1, w = 1, h = 1, d = 1;
    EXPECT_EQ(TTGetImageInfoFile(&texels, &w, &h, &d, 0, "folder.v1/noext"), TT_ERR_NO_NAME);
    EXPECT_EQ(texels, 0);
    EXPECT_EQ(TTGetImageInfoFile(&texels, &w, &h, &d, 0, "photo.jpg"), TT_ERR_UNSUPPORTED);
    EXPECT_EQ(TTSetFileGlobalIndex("photo.jpg", nullptr, 5), TT_ERR_UNSUPPORTED);
    EXPECT_NE(c.All().find("Error : Can't convert filetype \"photo.jpg\"\n"), std::string::npos);
}

TEST(TtTypeSizes, GcPaletteEntries) {
    uint8_t a = 0, r = 0, g = 0, b = 0;
    EXPECT_EQ(TTUnpackGcPaletteEntry(&a, &r, &g, &b, 0xF800, 1, 1), 0);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(TTUnpackGcPaletteEntry(&a, &r, &g, &b, 0x7F00, 2, 0), 0);
    EXPECT_EQ(a, 7);  // below 0x8000: alpha in three bits
    EXPECT_EQ(TTUnpackGcPaletteEntry(&a, &r, &g, &b, 0, 5, 1), 3);
}

TEST(TtTypeSizes, ShiftMipLevelsSmallestFirst) {
    // A 4 x 4 chain: levels of 1, 4 and 16 texels behind one pad texel.
    std::vector<uint8_t> source(2 * 22);
    for (int i = 1; i < 22; ++i) source[2 * i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> out(160, 0xEE);
    TTSize size{4, 4};
    TTShiftMipLevels16(out.data(), source.data(), &size, 1, 100);
    EXPECT_EQ(out[106], 1);  // the 1 x 1 level at byte 6, moved by the offset on parity 1
    EXPECT_EQ(out[8], 2);    // the 2 x 2 level at byte 8
    EXPECT_EQ(out[14], 5);
    EXPECT_EQ(out[116], 6);  // parity 1 again for the 4 x 4 level
    EXPECT_EQ(out[146], 21);
}
