#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

void Put16(std::vector<uint8_t>& data, size_t at, uint16_t v) {
    data[at] = static_cast<uint8_t>(v);
    data[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<uint8_t> Fill16(size_t lead, size_t texels, uint16_t v) {
    std::vector<uint8_t> data(lead + texels * 2);
    for (size_t i = 0; i < texels; ++i) Put16(data, lead + 2 * i, v);
    return data;
}

struct Preview {
    int result = -1;
    uint32_t* texels = nullptr;
    int32_t width = 0, height = 0, offset = 0;
    ~Preview() { TTFree(texels); }
};

void Load(Preview* p, const std::vector<uint8_t>& file, int limit) {
    p->result = TTLoadPvrPreviewMem(&p->texels, &p->width, &p->height, limit, file.data(),
                                    static_cast<int32_t>(file.size()), &p->offset);
}

}  // namespace

TEST(TtPreviewPvr, TwiddledMipmapChain) {
    auto file = tttest::TextureChunk("PVRT", 0x0200, 128, 128, Fill16(2, 21845, 0x801F));
    TTMemFile* m = TTMemOpen(file.data(), static_cast<int32_t>(file.size()));
    TTMemSeek(m, 16, 0);
    uint32_t* texels = nullptr;
    int32_t bytes = 0;
    EXPECT_EQ(TTDecodePvrPreviewTexels(&texels, &bytes, m, 128, 128, 0x0200, 0), 5461);
    TTMemClose(m);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(bytes, 21845 * 4);
    EXPECT_EQ(texels[5461], 0xFF0000FFu);
    EXPECT_EQ(texels[0], 0xFF0000FFu);
    TTFree(texels);

    // Over the limit only the levels up to the limit are decoded.
    auto big = tttest::TextureChunk("PVRT", 0x0200, 512, 512, Fill16(2, (4 * 512 * 512 - 1) / 3, 0x7C00));
    Preview p;
    Load(&p, big, 128);
    ASSERT_EQ(p.result, TT_OK);
    EXPECT_EQ(p.width, 128);
    EXPECT_EQ(p.height, 128);
    EXPECT_EQ(p.offset, 5461);
    EXPECT_EQ(p.texels[p.offset + 128 * 128 - 1], 0x00FF0000u);
}

TEST(TtPreviewPvr, CodebookSizesBySide) {
    // The last codebook entry is red; every index selects it, so a decoder
    // that took another codebook size would read the wrong entry or run short.
    const struct {
        uint32_t type;
        int side, book;
    } kCases[] = {{0x1001, 32, 256}, {0x1001, 64, 1024}, {0x0301, 64, 2048}, {0x0301, 128, 2048}};
    for (const auto& c : kCases) {
        std::vector<uint8_t> data(static_cast<size_t>(c.book) + c.side * c.side / 4, static_cast<uint8_t>(c.book / 8 - 1));
        for (int t = 0; t < 4; ++t) Put16(data, c.book - 8 + 2 * t, 0xF800);
        Preview p;
        Load(&p, tttest::TextureChunk("PVRT", c.type, c.side, c.side, data), 0);
        ASSERT_EQ(p.result, TT_OK) << std::hex << c.type << " side " << std::dec << c.side;
        for (int i = 0; i < c.side * c.side; ++i) ASSERT_EQ(p.texels[i], 0xFFFF0000u) << i;
    }
}

TEST(TtPreviewPvr, RefusedAndReducedTextures) {
    tttest::Captured c;
    for (uint32_t type : {0x0500u, 0x0608u, 0x0701u, 0x0800u}) {
        Preview p;
        Load(&p, tttest::TextureChunk("PVRT", type, 16, 16, std::vector<uint8_t>(512)), 0);
        EXPECT_EQ(p.result, TT_ERR_READ) << std::hex << type;
        EXPECT_EQ(p.texels, nullptr);
    }
    Preview unknown;
    Load(&unknown, tttest::TextureChunk("PVRT", 0x0E00, 16, 16, std::vector<uint8_t>(512)), 0);
    EXPECT_EQ(unknown.result, TT_ERR_READ);
    ASSERT_FALSE(c.errors.empty());
    EXPECT_EQ(c.errors.back(), "ERROR : cannot load PVR file, unknown category(code=0e00)\n");

    Preview stride;
    Load(&stride, tttest::TextureChunk("PVRT", 0x0B01, 512, 64, Fill16(0, 512 * 64, 0x07E0)), 128);
    ASSERT_EQ(stride.result, TT_OK);
    EXPECT_EQ(stride.width, 128);
    EXPECT_EQ(stride.height, 16);
    EXPECT_EQ(stride.texels[128 * 16 - 1], 0xFF00FF00u);

    Preview oblong;  // the twiddle walk needs a power-of-two square
    Load(&oblong, tttest::TextureChunk("PVRT", 0x0101, 16, 8, Fill16(0, 128, 0)), 0);
    EXPECT_EQ(oblong.result, TT_ERR_UNSUPPORTED);
    Preview cut;
    Load(&cut, tttest::TextureChunk("PVRT", 0x0101, 64, 64, Fill16(0, 100, 0)), 0);
    EXPECT_EQ(cut.result, TT_ERR_READ);
    Preview none;
    Load(&none, tttest::Chunk("GBIX", std::vector<uint8_t>(8)), 0);
    EXPECT_EQ(none.result, TT_ERR_NO_CHUNK);
}

TEST(TtPreviewPvr, SameTexelsAsTheContainerDecoder) {
    for (uint32_t type : {0x0101u, 0x0100u, 0x0102u, 0x0901u, 0x0D00u}) {
        int w = type == 0x0D00u ? 16 : 8, h = 8;
        std::vector<uint8_t> data(static_cast<size_t>(w) * h * 2);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
        auto file = tttest::TextureChunk("PVRT", type, w, h, data);
        Preview p;
        Load(&p, file, 0);
        ASSERT_EQ(p.result, TT_OK);
        PVR_Input input{};
        ASSERT_EQ(TTDecodePvrTexels(&input, file.data() + 16, static_cast<int32_t>(data.size()), w, h, type), TT_OK);
        EXPECT_EQ(memcmp(input.levels[0].texels, p.texels, data.size() * 2), 0) << std::hex << type;
        TTFreeDecodedInput(&input);
    }
}

TEST(TtPreviewPvr, PaletteImageRoundsUpToWholeRows) {
    std::vector<uint8_t> payload = {6, 0, 0, 0, 0, 0, 20, 0};
    for (int i = 0; i < 20; ++i) payload.insert(payload.end(), {static_cast<uint8_t>(i), 2, 3, 255});
    auto file = tttest::Chunk("PVPL", payload);
    uint32_t* entries = nullptr;
    int32_t width = 0, rows = 0, count = 0, format = 0;
    ASSERT_EQ(TTGetPaletteImage(&entries, &width, &rows, &count, &format, file.data(), static_cast<int32_t>(file.size())),
              TT_OK);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(count, 32);
    EXPECT_EQ(format, 6);
    EXPECT_EQ(entries[19], 0xFF030213u);
    for (int i = 20; i < 32; ++i) EXPECT_EQ(entries[i], 0u);
    TTFree(entries);
}

TEST(TtPreviewPvr, BitmapInMemoryRowsArePadded) {
    tttest::Captured c;
    const int w = 3, h = 2, row = 12;
    std::vector<uint8_t> dib(40 + row * h);
    dib[0] = 40, dib[4] = w, dib[8] = h, dib[12] = 1, dib[14] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib[40 + (h - 1 - y) * row + x * 3] = static_cast<uint8_t>(10 * y + x);
    PVR_Input* input = nullptr;
    ASSERT_EQ(TTReadDibInput(&input, dib.data(), static_cast<int32_t>(dib.size()), nullptr, 0, 0), TT_OK);
    EXPECT_EQ(input->MipmapCnt, 1);
    EXPECT_EQ(input->levels[0].texels[(1 * w + 2) * 4], 12);
    EXPECT_EQ(input->levels[0].texels[3], 255);
    TTDeleteInput(&input);
    dib[5] = 0x10;  // 4099 wide
    EXPECT_EQ(TTReadDibInput(&input, dib.data(), static_cast<int32_t>(dib.size()), nullptr, 0, 0), TT_ERR_CONTENT);
    EXPECT_NE(c.All().find("Image width 4099 not supported"), std::string::npos);
    dib[5] = 0;
    EXPECT_EQ(TTReadDibInput(&input, dib.data(), 50, nullptr, 0, 0), TT_ERR_CONTENT);  // rows past the end
    EXPECT_EQ(input, nullptr);
}

TEST(TtPreviewPvr, Ps2TextureFilesHandOutTheirOwnCopies) {
    auto dir = tttest::ScratchDir("ps2_texture_file");
    std::vector<uint8_t> data(32 + 64 * 64 / 2, 0x21);
    data[0] = 0x1F, data[1] = 0x80;  // entry 0: opaque red in PS2 RGBA5551
    tttest::WriteFile(dir / "bind.svr", tttest::TextureChunk("PVRT", 0x6608, 64, 64, data));
    uint32_t* palette = nullptr;
    uint8_t* raw = nullptr;
    int32_t rawSize = 0, w = 0, h = 0;
    uint32_t type = 0;
    ASSERT_EQ(TTGetPs2TextureFile(&palette, &raw, &rawSize, &w, &h, &type, (dir / "bind.svr").c_str(), nullptr), TT_OK);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(type, 0x6608u);
    EXPECT_EQ(rawSize, 64 * 64 / 2);
    EXPECT_EQ(raw[0], 0x21);
    EXPECT_EQ(palette[0], 0xFFFF0000u);
    TTFree(raw);
    TTFree(palette);
    EXPECT_EQ(TTGetPs2TextureFile(&palette, &raw, &rawSize, &w, &h, &type, (dir / "none.svr").c_str(), nullptr),
              TT_ERR_LAST);
    EXPECT_EQ(raw, nullptr);
}

TEST(TtPreviewPvr, DdsFormatNamesCoverEveryRow) {
    struct Case {
        int row;
        const char* name;
    } cases[] = {{0, "UNKNOWN"}, {10, "A8R3G3B2"}, {11, "X4R4G4B4"}, {33, "DXT1"}, {37, "DXT5"},
                 {45, "D32F_LOCKABLE"}, {59, "CxV8U8"}, {60, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        const char* name = TTGetDdsFormatName(c.row);
        if (!c.name)
            EXPECT_EQ(name, nullptr) << c.row;
        else
            EXPECT_STREQ(name, c.name) << c.row;
    }
    EXPECT_STREQ(TTGetDdsKindName(), "DDS");
}

namespace {

// A palette file of `count` ARGB8888 entries from index `start`; see Entry.
std::vector<uint8_t> ArgbPalette(int start, int count) {
    std::vector<uint8_t> payload = {6, 0, 0, 0, static_cast<uint8_t>(start), 0, static_cast<uint8_t>(count), 0};
    for (int i = 0; i < count; ++i) payload.insert(payload.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i << 4), 0, 255});
    return tttest::Chunk("PVPL", payload);
}

uint32_t Entry(int i) { return 0xFF000000u | static_cast<uint32_t>(i << 4 & 0xFF) << 8 | static_cast<uint32_t>(i); }

}  // namespace

// Indices become the bank's entries counted from its start; each family's
// indices are read in their own layout, and a type of another family (here
// a PSP CLUT with an odd side, inside a "PVRT" chunk) is refused.
TEST(TtPreviewPvr, ClutTexturesTakeTheirEntriesFromTheBankStart) {
    const int side = 16, start = 2, count = 16;
    std::vector<uint8_t> linear(side * side), twiddled(side * side);
    for (int i = 0; i < side * side; ++i) linear[i] = static_cast<uint8_t>((i % side + i / side) & 31);
    ASSERT_EQ(TTTwiddleSquare(twiddled.data(), linear.data(), side, 8), TT_OK);
    const struct {
        const char* name;
        uint32_t type;
        const std::vector<uint8_t>& data;
    } kCases[] = {{"PS2 CLUT8", 0x6409, linear}, {"Quorlane Palette8", 0x0700, twiddled}};
    auto palette = ArgbPalette(start, count);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = tttest::TextureChunk("PVRT", c.type, side, side, c.data);
        uint32_t* texels = nullptr;
        int32_t w = 0, h = 0, levels = 0, first = -1, entries = 0;
        uint32_t type = 0;
        ASSERT_EQ(TTDecodePs2ClutTexture(&texels, &w, &h, &levels, &first, &entries, &type, file.data(),
                                         static_cast<int32_t>(file.size()), palette.data(),
                                         static_cast<int32_t>(palette.size())),
                  TT_OK);
        EXPECT_EQ(w, side);
        EXPECT_EQ(levels, 1);
        EXPECT_EQ(first, start);
        EXPECT_EQ(entries, count);
        EXPECT_EQ(type, c.type);
        int wrong = 0;
        for (int i = 0; i < side * side; ++i) {
            int entry = linear[i] - start;
            wrong += texels[i] != (entry >= 0 && entry < count ? Entry(entry) : 0u);
        }
        EXPECT_EQ(wrong, 0);
        TTFree(texels);
    }
    std::vector<uint8_t> odd(335 / 2 + 1, 0x11);
    auto psp = tttest::TextureChunk("PVRT", 0x8208, 5, 67, odd);
    uint32_t* texels = nullptr;
    EXPECT_EQ(TTDecodePs2ClutTexture(&texels, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, psp.data(),
                                     static_cast<int32_t>(psp.size()), palette.data(),
                                     static_cast<int32_t>(palette.size())),
              TT_ERR_UNSUPPORTED);
    EXPECT_EQ(texels, nullptr);
}
