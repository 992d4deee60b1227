/*
 * Checks vector-quantised textures on their way from file to memory and back, using small files
 * built byte by byte in scratch directories. A PVR_VQOutput carries a codebook of 2 x 2 texel
 * entries and index levels half the texture's side; it is filled by a read or by hand, then
 * written as a texture file or as one bitmap for each level. The caller releases it with
 * PVR_FreeVQOutput, while a failed read leaves the pointer null. The remaining tests cover bitmap
 * input with a separate alpha file and the unpacking of 16-bit colours.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Stores only the low 16 bits of the index in an 8-byte payload, so a test index must stay below
// 65,536.
std::vector<uint8_t> Gbix(uint32_t index) {
    return tttest::Chunk("GBIX", {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), 0, 0, 0, 0, 0, 0});
}

}  // namespace

TEST(TtVqFile, MipmappedFileLevelsAndCodebook) {
    auto dir = tttest::ScratchDir("vq_file");
    // The codebook is 256 entries x 4 texels x 2 bytes = 2,048 bytes. The index levels follow,
    // smallest first: sides 128 down to 1 sum to 21,845 bytes, and one more index serves the 1 x 1
    // texture level, which makes 21,846.
    std::vector<uint8_t> data(2048 + 21846);
    data[0] = 0x23, data[1] = 0xF1;  // entry 0, top-left: ARGB4444 0xF123
    data[2048 + 5462] = 7;           // level 0 (128 x 128 indices) starts at 21846 - 16384
    data[2048 + 5463] = 9;           // second twiddled index: one row down
    tttest::WriteFile(dir / "mip.pvr", tttest::Join({Gbix(42), tttest::TextureChunk("PVRT", 0x0402, 256, 256, data)}));
    PVR_VQOutput* vq = nullptr;
    int32_t index = 0;
    ASSERT_EQ(PVR_ReadVQFile(&vq, &index, (dir / "mip.pvr").c_str()), TT_OK);
    EXPECT_EQ(index, 42);
    // A 256 x 256 texture has nine levels down to 1 x 1. Index sides are halved but never below 1,
    // so the last two levels are both one index wide.
    EXPECT_EQ(vq->MipmapCnt, 9);
    EXPECT_EQ(vq->codebookSize, 256);
    EXPECT_EQ(vq->levels[0].width, 128);
    EXPECT_EQ(vq->levels[8].width, 1);
    EXPECT_EQ(vq->levels[0].indices[0], 7);
    // In the file this index comes second, but twiddled order goes down first, so it lands one row
    // of 128 further on.
    EXPECT_EQ(vq->levels[0].indices[128], 9);
    // Each 4-bit channel is placed in the high nibble with the low one left at 0, so blue 3 is
    // 0x30 and not 0x33. The bytes are ordered blue, green, red, alpha.
    const uint8_t bgra[4] = {0x30, 0x20, 0x10, 0xF0};
    EXPECT_EQ(memcmp(vq->codebook[0], bgra, 4), 0);
    PVR_FreeVQOutput(&vq);

    std::vector<uint8_t> small(2048 + 64 * 64 / 4);
    small[0] = 0xFF, small[1] = 0xFF;  // RGB565 white
    tttest::WriteFile(dir / "565.pvr", tttest::TextureChunk("PVRT", 0x0301, 64, 64, small));
    ASSERT_EQ(PVR_ReadVQFile(&vq, &index, (dir / "565.pvr").c_str()), TT_OK);
    // A file without a GBIX chunk is still valid and reports index -1.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(vq->codebook[0][2], 0xF8);
    EXPECT_EQ(vq->codebook[0][3], 0);  // RGB565 has no alpha
    PVR_FreeVQOutput(&vq);
    // 100 bytes do not even cover the 2,048-byte codebook, so the read has to fail.
    small.resize(100);
    tttest::WriteFile(dir / "cut.pvr", tttest::TextureChunk("PVRT", 0x0301, 64, 64, small));
    EXPECT_EQ(PVR_ReadVQFile(&vq, &index, (dir / "cut.pvr").c_str()), TT_ERR_READ);
    EXPECT_EQ(vq, nullptr);
}

TEST(TtVqFile, RefusedFiles) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("vq_refused");
    tttest::WriteFile(dir / "twiddled.pvr", tttest::TextureChunk("PVRT", 0x0100, 64, 64, std::vector<uint8_t>(8192)));
    tttest::WriteFile(dir / "none.pvr", Gbix(1));
    PVR_VQOutput* vq = nullptr;
    EXPECT_EQ(PVR_ReadVQFile(&vq, nullptr, (dir / "twiddled.pvr").c_str()), TT_ERR_UNSUPPORTED);
    EXPECT_NE(c.All().find("ERROR : this category is not VQ format"), std::string::npos);
    EXPECT_EQ(PVR_ReadVQFile(&vq, nullptr, (dir / "none.pvr").c_str()), TT_ERR_NO_CHUNK);

    int32_t index = 0, w = 0, h = 0;
    uint32_t type = 1;
    // The chunk has no texel data at all: the info query must succeed from the header alone.
    tttest::WriteFile(dir / "plain.pvr", tttest::TextureChunk("PVRT", 0x0100, 64, 32, {}));
    ASSERT_EQ(PVR_GetPvrFileInfo(&index, &type, &w, &h, (dir / "plain.pvr").c_str()), TT_OK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(type, 0x0100u);
    EXPECT_EQ(PVR_GetPvrFileInfo(&index, &type, &w, &h, (dir / "none.pvr").c_str()), TT_ERR_NO_CHUNK);
}

TEST(TtVqFile, WrittenFileReadsBackEqual) {
    auto dir = tttest::ScratchDir("vq_roundtrip");
    PVR_VQOutput* vq = nullptr;
    ASSERT_EQ(PVR_AllocVQOutput(&vq), TT_OK);
    vq->categoryCode = 0x0302;
    vq->MipmapCnt = 1;
    vq->codebookSize = 256;
    // Every codebook byte has a zero low nibble, for example e = 1, b = 2 gives 7 << 4 = 0x70. The
    // file keeps four bits a channel, so other values would not come back equal.
    for (int e = 0; e < 256; ++e)
        for (int b = 0; b < 16; ++b) vq->codebook[e][b] = static_cast<uint8_t>(((e + b * 3) & 15) << 4);
    // The indices come from TTMalloc and are passed to PVR_SetVQLevel; the test does not free them
    // itself and still reads them for the comparison below.
    auto* indices = static_cast<uint8_t*>(TTMalloc(32 * 32));
    for (int i = 0; i < 32 * 32; ++i) indices[i] = static_cast<uint8_t>(i * 13);
    ASSERT_EQ(PVR_SetVQLevel(vq, 0, indices, 32, 32), TT_OK);
    ASSERT_EQ(PVR_WriteVQFileIndexed((dir / "out.pvr").c_str(), vq, 77), TT_OK);
    PVR_VQOutput* back = nullptr;
    int32_t index = 0;
    ASSERT_EQ(PVR_ReadVQFile(&back, &index, (dir / "out.pvr").c_str()), TT_OK);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(back->categoryCode, 0x0302);
    EXPECT_EQ(memcmp(back->codebook, vq->codebook, sizeof vq->codebook), 0);
    EXPECT_EQ(memcmp(back->levels[0].indices, indices, 32 * 32), 0);
    PVR_FreeVQOutput(&back);

    // One bitmap per level, named after twice the index width.
    vq->MipmapCnt = 1;
    ASSERT_EQ(PVR_WriteVQtoBMPFile((dir / "tex.bmp").c_str(), (dir / "tex_a.bmp").c_str(), vq, 1), TT_OK);
    EXPECT_TRUE(std::filesystem::exists(dir / "tex_64.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "tex_a_64.bmp"));
    ASSERT_EQ(PVR_WriteVQtoBMPFile((dir / "tex").c_str(), nullptr, vq, 1), TT_OK);
    // A name without an extension keeps the dot after the size, and the file has no suffix.
    EXPECT_TRUE(std::filesystem::exists(dir / "tex_64."));
    auto bmp = tttest::ReadFile(dir / "tex_64.bmp");
    // The 54 bytes are the BMP headers. A row of 64 x 3 = 192 bytes is already a multiple of 4, so
    // no padding adds to the size.
    ASSERT_EQ(bmp.size(), 54u + 64 * 64 * 3);
    EXPECT_EQ(bmp[0], 'B');
    int32_t w = 0, h = 0, bits = 0;
    ASSERT_EQ(TTGetBmpInfoFile((dir / "tex_64.bmp").c_str(), &w, &h, &bits), TT_OK);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(bits, 24);
    vq->MipmapCnt = 15;
    EXPECT_EQ(PVR_WriteVQtoBMPFile((dir / "x.bmp").c_str(), nullptr, vq, 0), TT_ERR_LEVEL_COUNT);
    vq->MipmapCnt = 1;
    PVR_FreeVQOutput(&vq);
}

TEST(TtVqFile, MipBitmapsAreNamedBySizeFromTwiceTheIndexWidth) {
    auto dir = tttest::ScratchDir("vq_bitmap_chain");
    PVR_VQOutput* vq = nullptr;
    ASSERT_EQ(PVR_AllocVQOutput(&vq), TT_OK);
    vq->categoryCode = 0x0402;
    vq->codebookSize = 256;
    vq->MipmapCnt = 3;
    // Index sides of 128, 64 and 32 stand for bitmaps of 256, 128 and 64, since an index covers 2
    // x 2 texels.
    for (int level = 0, side = 128; level < 3; ++level, side /= 2)
        ASSERT_EQ(PVR_SetVQLevel(vq, level, static_cast<uint8_t*>(TTMalloc(side * side)), side, side), TT_OK);
    ASSERT_EQ(PVR_WriteVQtoBMPFile((dir / "tex.bmp").c_str(), nullptr, vq, 1), TT_OK);
    for (int size : {256, 128, 64}) {
        auto path = dir / ("tex_" + std::to_string(size) + ".bmp");
        int32_t w = 0, h = 0, bits = 0;
        ASSERT_EQ(TTGetBmpInfoFile(path.c_str(), &w, &h, &bits), TT_OK) << path;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "tex_32.bmp"));
    ASSERT_EQ(PVR_WriteVQtoBMPFile((dir / "tex").c_str(), nullptr, vq, 1), TT_OK);
    EXPECT_TRUE(std::filesystem::exists(dir / "tex_256."));
    EXPECT_TRUE(std::filesystem::exists(dir / "tex_64."));
    PVR_FreeVQOutput(&vq);
}

namespace {

// A 24-bit BMP whose pixel (x, y) from the top is {x, y, 7}; rows padded.
std::vector<uint8_t> Bmp24(int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and occupy 16.
    int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> f(54 + static_cast<size_t>(row) * h);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(2, static_cast<uint32_t>(f.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header whose size is written
    // next.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[26] = 1, f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A positive height means the rows are stored bottom up, so row y from the top is
            // written at h - 1 - y.
            uint8_t* p = &f[54 + static_cast<size_t>(h - 1 - y) * row + x * 3];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 7;
        }
    return f;
}

}  // namespace

TEST(TtVqFile, BmpInputHonoursRowPadding) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("bmp_input");
    tttest::WriteFile(dir / "odd.bmp", Bmp24(5, 3));
    PVR_Input* input = nullptr;
    // One file serves as both colour and alpha, so the alpha result can be predicted from the
    // colour pattern.
    ASSERT_EQ(PVR_ReadBmpInput(&input, (dir / "odd.bmp").c_str(), (dir / "odd.bmp").c_str()), TT_OK);
    const uint8_t* t = input->levels[0].texels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // The texels read in are four bytes each, top row first and without padding, so a row
            // is 20 bytes. A reader that ignored the file's one padding byte would drift from the
            // second row on.
            const uint8_t* p = t + (y * 5 + x) * 4;
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[3], 7);  // the alpha file's third byte
        }
    TTDeleteInput(&input);

    tttest::WriteFile(dir / "wide.bmp", Bmp24(4097, 1));
    EXPECT_EQ(PVR_ReadBmpInput(&input, (dir / "wide.bmp").c_str(), nullptr), TT_ERR_CONTENT);
    EXPECT_NE(c.All().find("Image width 4097 not supported"), std::string::npos);
    EXPECT_EQ(input, nullptr);
    tttest::WriteFile(dir / "other.bmp", Bmp24(4, 4));
    EXPECT_EQ(PVR_ReadBmpInput(&input, (dir / "odd.bmp").c_str(), (dir / "other.bmp").c_str()), TT_ERR_CONTENT);
    EXPECT_NE(c.All().find("rgb and alpha BMP images are not the same size"), std::string::npos);
    auto cut = Bmp24(8, 8);
    // The headers stay whole, but only 46 of the 192 pixel bytes remain, so this is a read error
    // and not a content error.
    cut.resize(100);
    tttest::WriteFile(dir / "cut.bmp", cut);
    EXPECT_EQ(PVR_ReadBmpInput(&input, (dir / "cut.bmp").c_str(), nullptr), TT_ERR_READ);
}

TEST(TtVqFile, Unpackers) {
    uint8_t a = 0, r = 0, g = 0, b = 0;
    // A last argument of 1 widens channels to the full 0 to 255 range, so 4-bit values are
    // multiplied by 17: 15 becomes 255 and 1 becomes 0x11.
    PVR_UnpackARGB4444(&a, &r, &g, &b, 0xF123, 1);
    EXPECT_EQ(a, 0xFF);
    EXPECT_EQ(r, 0x11);
    // Channels that are not wanted may be passed as null.
    PVR_UnpackARGB1555(&a, nullptr, nullptr, &b, 0x801F, 0);
    EXPECT_EQ(a, 1);  // unexpanded alpha bit
    EXPECT_EQ(b, 31);
    // This layout has red in the low five bits, where the call above found blue, and alpha in bit
    // 15, which is clear here.
    PVR_UnpackPs2RGBA5551(&a, &r, &g, &b, 0x001F, 1);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(a, 0);
    // The high nibble is alpha and the low one intensity: 3 becomes 0x33 and C becomes 0xCC.
    PVR_UnpackGcIA4(&a, &r, &g, &b, 0x3C, 1);
    EXPECT_EQ(a, 0x33);
    EXPECT_EQ(r, 0xCC);
}
