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
    std::strcpy(s->inputPath, "tex\\wood.tga");
    uint8_t texels[32] = {1};
    uint16_t palette[16] = {0x7FFF};
    ASSERT_EQ(TTAddPspListEntry(0x8001, 4, 256, 32, 32, texels), 0);
    ASSERT_EQ(TTAddPspDataListEntry2(0x8601, 9, 2, 512, 1024, 32, texels, 1, 16, palette), 0);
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
    EXPECT_EQ(named->nameLength, static_cast<int32_t>(std::strlen(named->name) + 1));
    EXPECT_EQ(named->dataSize, 16 + 32);
    EXPECT_EQ(std::memcmp(named->data, "UVRT", 4), 0);

    const TTTextureEntry* bound = named->next;
    EXPECT_EQ(bound->sizeCode, 0x87);
    EXPECT_EQ(bound->name, nullptr);
    EXPECT_EQ(bound->dataSize, 16 + 16 + 32 + 32);  // index chunk, then UVRT with its palette
    EXPECT_EQ(std::memcmp(bound->data, "GBIX", 4), 0);
    EXPECT_EQ(bound->data[12], 2);
    EXPECT_EQ(std::memcmp(bound->data + 16, "UVRT", 4), 0);
    ASSERT_NE(bound->paletteData, nullptr);
    EXPECT_EQ(std::memcmp(bound->paletteData, "UVPL", 4), 0);

    const TTTextureEntry* bare = bound->next;
    EXPECT_EQ(std::memcmp(bare->data, "UVRT", 4), 0);  // no index chunk for -1
    EXPECT_EQ(bare, list->tail);

    TTFreeTextureList();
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
    testing::internal::CaptureStderr();
    EXPECT_EQ(TTAddPspDataListEntry(0x8001, 1, 0, 8, 8, -5, texels), 1001);  // the chunk cannot be built
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TTGetTextureList()->errorFlag, TT_LIST_NO_MEMORY);
    EXPECT_EQ(TTAddPspDataListEntry(0x8001, 1, 0, 8, 8, 4, texels), 999);
    TTFreeTextureList();
    EXPECT_EQ(TTAddPspDataListEntry(0x8001, 1, 0, 8, 8, 4, texels), 0);
    TTFreeTextureList();
}
