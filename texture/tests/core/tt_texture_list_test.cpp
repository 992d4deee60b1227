/*
 * Checks the shared list of converted textures for PSP and GameCube data. Texture calls append an
 * entry at the tail, and the separate PSP palette calls attach to the newest entry, so call order
 * decides where a palette goes. In these cases entries from the Data functions have the index
 * chunk in front of the texture chunk, while the others carry the full path of the input instead.
 * Since the list outlives a test, each test empties it before and after, which also clears a
 * remembered error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtTextureList, EntriesWithNameAndHeader) {
    tttest::Captured c;
    TTFreeTextureList();
    auto* s = TTGetWorkingSettings();
    // The entry name comes from this shared setting. A relative path gets the working directory in
    // front, and its backslash becomes a slash.
    std::strcpy(s->inputPath, "tex\\wood.tga");
    uint8_t texels[32] = {1};
    uint16_t palette[16] = {0x7FFF};
    ASSERT_EQ(TTAddPspListEntry(0x8001, 4, 256, 32, 32, texels), 0);
    ASSERT_EQ(TTAddPspDataListEntry2(0x8601, 9, 2, 512, 1024, 32, texels, 1, 16, palette), 0);
    // This adds a palette to the entry made just before, which is why four calls leave a count of
    // 3.
    ASSERT_EQ(TTAddPspDataPaletteEntry(1, 2, 0, 16, palette), 0);
    ASSERT_EQ(TTAddPspDataListEntry(0x8001, -1, 0, 8, 8, 32, texels), 0);

    const TTTextureList* list = TTGetTextureList();
    EXPECT_EQ(list->count, 3);
    const TTTextureEntry* named = list->head;
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->sizeCode, 0x36);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(named->name), std::string(cwd) + "/tex/wood.tga");
    // The length includes the terminating zero.
    EXPECT_EQ(named->nameLength, static_cast<int32_t>(std::strlen(named->name) + 1));
    EXPECT_EQ(named->dataSize, 16 + 32);
    EXPECT_EQ(std::memcmp(named->data, "UVRT", 4), 0);

    const TTTextureEntry* bound = named->next;
    // The height 1024 gives digit 8, so this entry uses the size code that tells 512 and 1024
    // apart.
    EXPECT_EQ(bound->sizeCode, 0x87);
    EXPECT_EQ(bound->name, nullptr);
    EXPECT_EQ(bound->dataSize, 16 + 16 + 32 + 32);  // index chunk, then UVRT with its palette
    EXPECT_EQ(std::memcmp(bound->data, "GBIX", 4), 0);
    // The second index value follows the global index inside the index chunk.
    EXPECT_EQ(bound->data[12], 2);
    EXPECT_EQ(std::memcmp(bound->data + 16, "UVRT", 4), 0);
    ASSERT_NE(bound->paletteData, nullptr);
    EXPECT_EQ(std::memcmp(bound->paletteData, "UVPL", 4), 0);

    const TTTextureEntry* bare = bound->next;
    EXPECT_EQ(std::memcmp(bare->data, "UVRT", 4), 0);  // no index chunk for -1
    EXPECT_EQ(bare, list->tail);

    TTFreeTextureList();
    // Freeing releases the entries, so named, bound and bare must not be used from here on; the
    // list record itself stays readable.
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(TTAddPspPaletteEntry(1, 0, 0, 16, palette), 999);  // no newest entry
    TTFreeTextureList();  // an empty list only resets
    s->inputPath[0] = '\0';
}

TEST(TtTextureList, FailedAddBlocksUntilFreed) {
    tttest::Captured c;
    TTFreeTextureList();
    uint8_t texels[4] = {};
    // The failing call writes to stderr; capturing keeps that out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(TTAddPspDataListEntry(0x8001, 1, 0, 8, 8, -5, texels), 1001);  // the chunk cannot be built
    testing::internal::GetCapturedStderr();
    // The flag stays set, so the valid call that follows is refused with 999 until the list is
    // freed.
    EXPECT_EQ(TTGetTextureList()->errorFlag, TT_LIST_NO_MEMORY);
    EXPECT_EQ(TTAddPspDataListEntry(0x8001, 1, 0, 8, 8, 4, texels), 999);
    TTFreeTextureList();
    EXPECT_EQ(TTAddPspDataListEntry(0x8001, 1, 0, 8, 8, 4, texels), 0);
    TTFreeTextureList();
}

TEST(TtTextureList, GameCubeEntriesAreBigEndian) {
    tttest::Captured c;
    TTFreeTextureList();
    auto* s = TTGetWorkingSettings();
    std::strcpy(s->inputPath, "/data/rock.tga");
    uint8_t texels[32] = {9};
    uint8_t palette[40] = {};
    // Palette bytes start at 0xA0 and the first texel is 9, so the last checks can tell which of
    // the two lies at an offset.
    for (int i = 0; i < 40; ++i) palette[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_EQ(TTAddGcPaletteEntry(0x0208, 0x12345, 5, 512, 64, 32, texels, 5, 0, 16, palette), 0);
    ASSERT_EQ(TTAddGcDataPaletteEntry(0x0209, 7, 3, 8, 8, 32, texels, 4, 16, 3, palette), 0);
    ASSERT_EQ(TTAddGcDataListEntry2(0x1808, 1, 0, 16, 16, 32, texels, 4, 0, palette), 0);

    const TTTextureList* list = TTGetTextureList();
    ASSERT_EQ(list->count, 3);
    const TTTextureEntry* named = list->head;
    EXPECT_EQ(named->sizeCode, 0x47);  // the 512-aware code for every GameCube entry
    EXPECT_EQ(std::string(named->name), "/data/rock.tga");
    // The second index goes into the top six bits: 5 << 26 is 0x14000000, giving 0x14012345.
    EXPECT_EQ(static_cast<uint32_t>(named->globalIndex), 0x12345u | 5u << 26);
    // The chunk length is low byte first, while type, width and height are high byte first. The
    // length 40 covers 8 header bytes and 32 texel bytes; 0x0200 by 0x0040 is 512x64.
    const uint8_t gvrt[16] = {'G', 'V', 'R', 'T', 40, 0, 0, 0, 0, 0, 0x02, 0x08, 0x02, 0x00, 0x00, 0x40};
    EXPECT_EQ(std::memcmp(named->data, gvrt, 16), 0);
    ASSERT_NE(named->paletteData, nullptr);
    EXPECT_EQ(named->paletteSize, 48);  // 32 entry bytes and the header, to a multiple of 8
    // The last three 16-bit fields are bank 5, start 0 and 16 entries; the bank is taken from the
    // second index.
    const uint8_t gvpl[16] = {'G', 'V', 'P', 'L', 40, 0, 0, 0, 0, 2, 0, 5, 0, 0, 0, 16};
    EXPECT_EQ(std::memcmp(named->paletteData, gvpl, 16), 0);

    const TTTextureEntry* data = named->next;
    const uint8_t gcix[16] = {'G', 'C', 'I', 'X', 8, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 3};
    EXPECT_EQ(std::memcmp(data->data, gcix, 16), 0);
    EXPECT_EQ(std::memcmp(data->data + 16, "GVRT", 4), 0);
    EXPECT_EQ(data->paletteSize, 24);  // 3 entries: 6 bytes, 2 of padding
    EXPECT_EQ(data->paletteData[11], 3);   // bank
    EXPECT_EQ(data->paletteData[13], 16);  // start
    EXPECT_EQ(data->paletteData[15], 3);   // entries

    // A BIND type with low byte 8 carries 16 two-byte entries ahead of its texels.
    const TTTextureEntry* bound = data->next;
    // Index chunk, texture header, 16 * 2 palette bytes, then the texels.
    EXPECT_EQ(bound->dataSize, 16 + 16 + 32 + 32);
    EXPECT_EQ(bound->data[16 + 16], 0xA0);
    EXPECT_EQ(bound->data[16 + 16 + 32], 9);

    TTFreeTextureList();
    EXPECT_EQ(TTAddGcDataPaletteEntry(0x0209, 7, 3, 8, 8, 32, texels, 4, 0, 300, palette), 999);  // 300 entries
    EXPECT_EQ(list->count, 1);  // the texture went in; only its palette was refused
    TTFreeTextureList();
    s->inputPath[0] = '\0';
}
