// Palette files and containers as library inputs, palette banks of each
// console and the GameCube alpha kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Chunk(const char* id, uint32_t length, Bytes payload) {
    Bytes b(id, id + 4);
    Put32(b, length);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Runs `read` on the file opened "rb" and gives its result.
template <typename Read>
int OnFile(const fs::path& path, Read read) {
    FILE* f = TTFileOpen(path.c_str(), "rb");
    if (!f) return -1;
    int r = read(f);
    TTFileClose(f);
    return r;
}

class TtPaletteInput : public ::testing::Test {
protected:
    void SetUp() override { dir = tttest::ScratchDir("tt_palette_input"); }
    tttest::Captured captured;
    fs::path dir;
};

TEST_F(TtPaletteInput, FirstPaletteChunkBecomesA16By16Image) {
    uint32_t pvp[2] = {0xFF112233u, 0x80445566u};  // ARGB8888
    uint16_t gvp[2] = {0xF800, 0x001F};            // RGB565, given big-endian to the writer
    for (uint16_t& v : gvp) v = static_cast<uint16_t>(v << 8 | v >> 8);
    uint32_t uvp[2] = {0xFF332211u, 0x80665544u};  // PSP 3: red in the low byte
    ASSERT_EQ(TTWritePvplFile((dir / "a.pvp").c_str(), 6, 3, 0, 2, pvp), 1);
    ASSERT_EQ(TTWriteGvplFile((dir / "a.gvp").c_str(), 4, 3, 0, 2, gvp), 1);
    ASSERT_EQ(TTWriteUvplFile((dir / "a.uvp").c_str(), 3, 3, 0, 2, uvp), 1);
    struct Case {
        const char* file;
        int kind, format;
        uint8_t first[4];  // blue, green, red, alpha of entry 0
    } cases[] = {
        {"a.pvp", 5, 6, {0x33, 0x22, 0x11, 0xFF}},
        {"a.gvp", 8, 4, {0, 0, 255, 255}},
        {"a.uvp", 22, 3, {0x33, 0x22, 0x11, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PVR_Input image{};
        int w = 0, h = 0, format = -1, kind = -1;
        ASSERT_EQ(OnFile(dir / c.file,
                         [&](FILE* f) { return TTLoadPaletteFileInput(&image, &w, &h, &format, &kind, f, 1); }),
                  0);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 16);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(kind, c.kind);
        ASSERT_EQ(image.MipmapCnt, 1);
        EXPECT_EQ(image.bits, 32);
        EXPECT_EQ(std::memcmp(image.levels[0].texels, c.first, 4), 0);
        const uint8_t* unused = image.levels[0].texels + 255 * 4;
        EXPECT_EQ(unused[0] | unused[1] | unused[2] | unused[3], 0);
        PVR_FreeInput(&image);
    }
    // The older path entry gives the same picture.
    PVR_Input byPath{};
    ASSERT_EQ(TTLoadPaletteFileTexels(&byPath, (dir / "a.uvp").c_str()), 0);
    EXPECT_EQ(std::memcmp(byPath.levels[0].texels, cases[2].first, 4), 0);
    PVR_FreeInput(&byPath);
}

TEST_F(TtPaletteInput, BadPaletteFilesAreRefusedWithinTheirBytes) {
    Bytes header = {6, 0, 0, 0, 0, 0, 16, 0};  // ARGB8888, 16 entries
    Bytes full = header;
    full.resize(8 + 64, 7);
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"empty", {}, 2005},
        {"no palette chunk", Chunk("GBIX", 8, Bytes(8, 0)), 2005},
        {"length past the file", Chunk("PVPL", 400, full), 1003},
        {"entries past the chunk", Chunk("PVPL", 8 + 60, Bytes(full.begin(), full.end() - 4)), 1003},
        {"header cut", Chunk("UVPL", 4, Bytes(4, 0)), 1003},
        {"unknown GameCube format", Chunk("GVPL", 10, {0, 7, 0, 0, 0, 0, 0, 1, 0, 0}), 1003},
    };
    for (const Case& c : cases) {
        fs::path path = dir / "bad.pvp";
        tttest::WriteFile(path, c.bytes);
        PVR_Input image{};
        EXPECT_EQ(OnFile(path, [&](FILE* f) { return TTLoadPaletteFileInput(&image, nullptr, nullptr, nullptr, nullptr, f, 1); }),
                  c.result)
            << c.name;
        EXPECT_EQ(image.levels[0].texels, nullptr) << c.name;
    }
}

TEST_F(TtPaletteInput, ContainerTextureChunkByItsKind) {
    Bytes rgb565(8 * 8 * 2, 0x5A), i8(8 * 8, 0x80), rgba(8 * 8 * 4, 0xC3);
    ASSERT_EQ(TTWritePvrFile((dir / "t.pvr").c_str(), 77, 0, 0x0901, 8, 8, static_cast<int32_t>(rgb565.size()),
                             rgb565.data(), 1),
              1);
    ASSERT_EQ(TTWriteGvrFile((dir / "t.gvr").c_str(), 78, 0, 0x0001, 8, 8, static_cast<int32_t>(i8.size()), i8.data()),
              1);
    ASSERT_EQ(TTWriteUvrFile((dir / "t.uvr").c_str(), -1, 0, 0x8003, 8, 8, static_cast<int32_t>(rgba.size()),
                             rgba.data(), 1),
              1);
    struct Case {
        const char* file;
        int kind;
        int32_t globalIndex;
        uint32_t type;
    } cases[] = {{"t.pvr", 5, 77, 0x0901}, {"t.gvr", 8, 78, 0x0001}, {"t.uvr", 22, -1, 0x8003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PVR_Input input{};
        int32_t gi = 0;
        int w = 0, h = 0, kind = 0;
        uint32_t type = 0;
        ASSERT_EQ(TTLoadContainerInputFile(&input, &gi, &w, &h, &type, &kind, (dir / c.file).c_str()), 0) << captured.All();
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(gi, c.globalIndex);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 8);
        ASSERT_GE(input.MipmapCnt, 1);
        EXPECT_EQ(input.levels[0].width, 8);
        EXPECT_NE(input.levels[0].texels, nullptr);
        TTFreeDecodedInput(&input);
    }
}

TEST_F(TtPaletteInput, BadContainersAreRefusedWithinTheirBytes) {
    Bytes head;
    Put32(head, 0x0901), head.push_back(8), head.push_back(0), head.push_back(8), head.push_back(0);
    Bytes shortData = head;
    shortData.resize(8 + 20, 1);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"index chunk only", Chunk("GBIX", 8, Bytes(8, 0))},
        {"texture length past the file", Chunk("PVRT", 500, head)},
        {"texture header cut", Chunk("PVRT", 4, Bytes(4, 0))},
        {"texels missing", Chunk("PVRT", static_cast<uint32_t>(shortData.size()), shortData)},
        {"GameCube header cut", Chunk("GVRT", 6, Bytes(6, 0))},
    };
    for (const Case& c : cases) {
        fs::path path = dir / "bad.pvr";
        tttest::WriteFile(path, c.bytes);
        PVR_Input input{};
        int r = TTLoadContainerInputFile(&input, nullptr, nullptr, nullptr, nullptr, nullptr, path.c_str());
        EXPECT_TRUE(r == 1003 || r == 2000 || r == 2005) << c.name << ": " << r;
        EXPECT_EQ(input.levels[0].texels, nullptr) << c.name;
    }
    PVR_Input input{};
    EXPECT_EQ(TTLoadContainerInputFile(&input, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       (dir / "missing.pvr").c_str()),
              1002);
    tttest::WriteFile(dir / "none.pvr", Chunk("GBIX", 8, Bytes(8, 0)));
    EXPECT_EQ(TTLoadContainerInputFile(&input, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       (dir / "none.pvr").c_str()),
              2005);
}

TEST_F(TtPaletteInput, PaletteFileSourcesFillTheBankList) {
    uint32_t pvp[16];
    for (int i = 0; i < 16; ++i) pvp[i] = 0xFF000000u | static_cast<uint32_t>(i) << 16;
    ASSERT_EQ(TTWritePvplFile((dir / "s.pvp").c_str(), 6, 5, 0, 16, pvp), 1);
    uint32_t uvp[16];
    for (int i = 0; i < 16; ++i) uvp[i] = 0xFF000000u | static_cast<uint32_t>(i);  // red in the low byte
    ASSERT_EQ(TTWriteUvplFile((dir / "s.uvp").c_str(), 3, 6, 0, 16, uvp), 1);
    uint16_t gvp[16];
    for (int i = 0; i < 16; ++i) gvp[i] = static_cast<uint16_t>(((i << 11) << 8 | (i << 11) >> 8) & 0xFFFF);
    ASSERT_EQ(TTWriteGvplFile((dir / "s.gvp").c_str(), 4, 7, 0, 16, gvp), 1);
    struct Case {
        const char* file;
        int (*load)(PVR_Input*, const char*);
        int bank;
        int redOf3;  // red of entry 3 after conversion to 32 bits
    } cases[] = {
        {"s.pvp", TTLoadPaletteFilePvp, 5, 3},
        {"s.uvp", TTLoadPaletteFileUvp, 6, 3},
        {"s.gvp", TTLoadPaletteFileGvp, 7, 3 * 255 / 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PVR_Input input{};
        ASSERT_EQ(c.load(&input, (dir / c.file).c_str()), 0);
        ASSERT_NE(input.paletteBanks, nullptr);
        ASSERT_EQ(input.paletteBanks->count, 1);
        const TTPalette& bank = input.paletteBanks->banks[0];
        EXPECT_EQ(bank.pixelFormat, 6);
        EXPECT_EQ(bank.bankId, c.bank);
        EXPECT_EQ(bank.entryCount, 16);
        EXPECT_EQ(static_cast<const uint8_t*>(bank.entries)[3 * 4 + 2], c.redOf3);
        // A second load replaces the list instead of leaking it.
        ASSERT_EQ(c.load(&input, (dir / c.file).c_str()), 0);
        PVR_FreeInput(&input);
    }
    PVR_Input input{};
    EXPECT_EQ(TTLoadPaletteFilePvp(&input, (dir / "missing.pvp").c_str()), 1002);
    tttest::WriteFile(dir / "cut.gvp", Chunk("GVPL", 300, Bytes(8, 0)));
    EXPECT_EQ(TTLoadPaletteFileGvp(&input, (dir / "cut.gvp").c_str()), 1003);
    EXPECT_EQ(input.paletteBanks, nullptr);
}

TEST(TtPaletteBanks, EachConsoleSizesItsEntries) {
    struct Case {
        int (*create)(TTPalette**, int, int, int, int, int);
        int format;
        int entryBytes;
    } cases[] = {
        {TTCreatePalette, 6, 4},    {TTCreatePalette, 9, 4},    {TTCreatePalette, 8, 2},
        {TTCreateGcPalette, 6, 4},  {TTCreateGcPalette, 5, 2},  {TTCreatePspPalette, 3, 4},
        {TTCreatePspPalette, 6, 4}, {TTCreatePspPalette, 0, 2},
    };
    for (const Case& c : cases) {
        TTPalette* bank = nullptr;
        ASSERT_EQ(c.create(&bank, c.format, 2, 256, 1, 1), 0);
        EXPECT_EQ(bank->pixelFormat, c.format);
        EXPECT_EQ(bank->bankId, 2);
        EXPECT_EQ(bank->entryCount, 256);
        EXPECT_EQ(bank->start, 1);
        // The whole room is writable (the sanitizer checks the last byte).
        static_cast<uint8_t*>(bank->entries)[256 * c.entryBytes - 1] = 1;
        TTFree(bank->entries);
        TTFree(bank);
        ASSERT_EQ(c.create(&bank, c.format, 0, 16, 0, 0), 0);
        EXPECT_EQ(bank->entries, nullptr);
        TTFree(bank);
    }
    EXPECT_EQ(TTCreateGcPalette(nullptr, 6, 0, 16, 0, 1), 1000);
}

TEST(TtPaletteBanks, GameCubeAlphaKinds) {
    auto le16 = [](std::initializer_list<uint16_t> v) {
        Bytes b;
        for (uint16_t x : v) b.push_back(static_cast<uint8_t>(x)), b.push_back(static_cast<uint8_t>(x >> 8));
        return b;
    };
    struct Case {
        const char* name;
        Bytes entries;
        int format, texel, palette;
    } cases[] = {
        {"RGB565 never has alpha", le16({0x0000, 0xFFFF}), 4, 1, 1},
        {"RGB5A3 opaque", le16({0x8000, 0xFFFF}), 5, 1, 1},
        {"RGB5A3 clear and opaque", le16({0x0000, 0xFFFF}), 5, 2, 2},
        {"RGB5A3 half", le16({0x4FFF, 0xFFFF}), 5, 3, 3},
        {"IA8 graded", le16({0x80FF, 0xFF00}), 3, 3, 3},
        {"IA4 bilevel", {0x0F, 0xFF}, 2, 2, 1},
        {"RGBA8 graded", {0, 0, 0, 0x40, 0, 0, 0, 0xFF}, 6, 3, 1},
        {"I8 has none", {0, 0x80}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int count = 2;
        EXPECT_EQ(TTPaletteAlphaKind(c.entries.data(), count, c.format), c.texel) << c.name;
        EXPECT_EQ(TTGcPaletteAlphaKind(c.entries.data(), count, c.format), c.palette) << c.name;
    }
    EXPECT_EQ(TTPaletteAlphaKind(nullptr, 4, 5), 1);
    EXPECT_EQ(TTGcPaletteAlphaKind(nullptr, 0, 5), 1);
}

}  // namespace
