/*
 * Checks how a settings record is prepared for a target, which texture mode is suggested for an
 * image, and how a category code maps to a mode. An initialiser takes over a record whose target
 * is 0 or already its own, so the tests clear target before moving to another platform. The
 * mapping functions write through their arguments, and for an unknown code the mode keeps what the
 * caller put there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtSettings, InitialisersPerTarget) {
    auto s = std::make_unique<TTConvertSettings>();
    // With all bytes zero the target is 0, which marks the record as not yet claimed.
    std::memset(s.get(), 0, sizeof *s);
    // These three values are not defaults of the initialiser and have to survive it, including
    // levelCount inside the info record that it otherwise fills.
    std::strcpy(s->searchFolder, "keep");
    s->paletteBank = 3;
    s->info.levelCount = 5;
    TTInitPs2Settings(s.get());
    EXPECT_EQ(s->target, 14);
    EXPECT_EQ(s->maxMipLevel, 3);
    EXPECT_EQ(s->pixelFormat, 8);
    EXPECT_EQ(s->gradedPixelFormat, 9);
    EXPECT_EQ(s->paletteBankCheck, 1);
    EXPECT_EQ(s->globalIndex, -1);
    EXPECT_EQ(s->vqKind, 4);
    EXPECT_EQ(s->paletteEntryFlags[255], 1);
    EXPECT_STREQ(s->searchFolder, "keep");
    EXPECT_EQ(s->paletteBank, 3);
    EXPECT_EQ(s->info.textureMode, 14);
    EXPECT_EQ(s->info.sourceFlag, 1);
    EXPECT_EQ(s->info.levelCount, 5);

    s->pixelFormat = 9;
    TTInitXboxSettings(s.get());  // another target's record is left alone
    EXPECT_EQ(s->target, 14);
    EXPECT_EQ(s->pixelFormat, 9);
    TTInitPs2Settings(s.get());  // the same target resets again
    EXPECT_EQ(s->pixelFormat, 8);

    const int rows[][6] = {// target, maxMip, format, bilevel, graded, info format
                           {-1, 0, 1, 0, 2, 1},
                           {28, 0, 5, 2, 6, 5},
                           {36, 0, 1, 0, 3, 1},
                           {68, 0, 2, 6, 2, 2}};
    void (*inits[])(TTConvertSettings*) = {TTInitPvrSettings, TTInitXboxSettings, TTInitPspSettings,
                                           TTInitDdsSettings};
    for (int i = 0; i < 4; ++i) {
        // Without this the record would still belong to the previous target and the call would
        // change nothing.
        s->target = 0;
        inits[i](s.get());
        EXPECT_EQ(s->target, rows[i][0]);
        EXPECT_EQ(s->maxMipLevel, rows[i][1]);
        EXPECT_EQ(s->pixelFormat, rows[i][2]);
        EXPECT_EQ(s->bilevelPixelFormat, rows[i][3]);
        EXPECT_EQ(s->gradedPixelFormat, rows[i][4]);
        EXPECT_EQ(s->info.pixelFormat, rows[i][5]);
        EXPECT_EQ(s->info.textureMode, rows[i][0]);
    }
}

// Both shape and depth decide. For target 28 a 256x128 image gives 29 and a square one 28; for
// target -1 a square 4-bit image gives 6, while a 64x32 one at 32 bits gives 2.
TEST(TtSettings, SuggestedModes) {
    struct Case {
        int target, w, h, bits, before, mode;
    } cases[] = {
        {28, 256, 128, 32, 0, 29}, {28, 256, 256, 32, 0, 28}, {68, 64, 64, 32, 68, 68},
        {14, 64, 64, 8, 0, 16},    {21, 64, 64, 4, 0, 22},    {36, 64, 64, 32, 0, 36},
        {-1, 64, 64, 4, 0, 6},     {-1, 64, 32, 32, 0, 2},
    };
    for (const auto& k : cases) {
        TTImageInfo info{};
        info.width = k.w, info.height = k.h, info.bitsPerTexel = k.bits, info.textureMode = k.before;
        TTSuggestMode(k.target, &info);
        EXPECT_EQ(info.textureMode, k.mode) << k.target << " " << k.w << "x" << k.h;
    }
    TTImageInfo info{};
    info.width = 4, info.height = 8;
    // Report mode is 0 for the one check that is expected to fail and goes back to 1 right after
    // it. The width of 4 is refused with 0 and also recorded in sizeInvalid.
    TTPushReportMode(0);
    EXPECT_EQ(TTCheckImageSize(&info), 0);
    TTPushReportMode(1);
    EXPECT_EQ(info.sizeInvalid, 1);
}

TEST(TtSettings, CategoryToMode) {
    tttest::Captured c;
    struct Case {
        uint32_t type;
        int mode, mipmapped;
    } cases[] = {{0x1201, 12, 1}, {0x0E00, 11, 0}, {0x9B00, 18, 1}, {0x7A00, 33, 1},
                 {0x7300, 30, 0}, {0x8900, 40, 1}, {0x8400, 39, 0}, {0x0200, 1, 1}};
    for (const auto& k : cases) {
        // No row expects these start values, so an output that was not written is noticed.
        int32_t mode = -99, mipmapped = -1;
        EXPECT_EQ(TTCategoryToMode(k.type, &mode, &mipmapped), 1);
        EXPECT_EQ(mode, k.mode) << std::hex << k.type;
        EXPECT_EQ(mipmapped, k.mipmapped) << std::hex << k.type;
    }
    int32_t mode = 5, mipmapped = 1;
    // The code is unknown: mode keeps its 5, but mipmapped is cleared from 1 to 0. The warning
    // prints the code in decimal, 0x0F00 being 3840.
    TTCategoryToMode(0x0F00, &mode, &mipmapped);
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(mipmapped, 0);
    EXPECT_EQ(c.warnings.back(), "Warning : Not Support categoryCode 3840\n");

    TTGcCategoryToMode(0x309, &mode, &mipmapped);
    EXPECT_EQ(mode, 23);
    EXPECT_EQ(mipmapped, 1);
    mode = 7;
    // The GameCube mapping treats an unknown code the same way: mode stays, mipmapped is cleared.
    TTGcCategoryToMode(0x205, &mode, &mipmapped);
    EXPECT_EQ(mode, 7);
    EXPECT_EQ(mipmapped, 0);
}
