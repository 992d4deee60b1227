/*
 * Checks the byte, word and dword readers and writers along with a few small helpers. The same six
 * bytes are read from a disk file and from a registered memory file, so both kinds of stream must
 * agree behind one FILE pointer.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtBytes, ReadersAgreeOnMemoryAndDisk) {
    auto dir = tttest::ScratchDir("bytes");
    // The bytes are little-endian: 80 01 reads as 0x0180 and 78 56 34 12 as 0x12345678, which
    // leaves the byte reader at the end with -1.
    const std::vector<uint8_t> bytes = {0x80, 0x01, 0x78, 0x56, 0x34, 0x12};
    tttest::WriteFile(dir / "disk.bin", bytes);
    ASSERT_EQ(TTRegisterMemoryFile("mem.bin", bytes.data(), static_cast<int32_t>(bytes.size())), 1);
    for (const std::string& path : {(dir / "disk.bin").string(), std::string("mem.bin")}) {
        FILE* f = TTFileOpen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        EXPECT_EQ(TTFileGetWord(f), 0x0180u) << path;
        EXPECT_EQ(TTGetDword(f), 0x12345678u) << path;
        EXPECT_EQ(TTFileGetByte(f), -1) << path;
        TTFileClose(f);
    }
    TTUnregisterMemoryFile("mem.bin");
}

TEST(TtBytes, WritersByteOrder) {
    auto dir = tttest::ScratchDir("put");
    FILE* f = fopen((dir / "o.bin").c_str(), "wb");
    // The last argument picks the order: nonzero puts the high byte first, zero the low byte.
    TTPutWord(f, 0x1234, 1);
    TTPutWord(f, 0x1234, 0);
    TTPutDword(f, 0x01020304, 1);
    TTPutDword(f, 0x01020304, 0);
    fclose(f);
    EXPECT_EQ(tttest::ReadFile(dir / "o.bin"),
              (std::vector<uint8_t>{0x12, 0x34, 0x34, 0x12, 1, 2, 3, 4, 4, 3, 2, 1}));
}

TEST(TtBytes, SplitBitsAndProgress) {
    uint32_t odd = 0, even = 0;
    // Bits 3 and 1 are 1 and 0, giving odd = 0b10; bits 2 and 0 are both 1, giving even = 0b11.
    TTSplitBits(0b1101, &odd, &even);
    EXPECT_EQ(odd, 0b10u);
    EXPECT_EQ(even, 0b11u);

    testing::internal::CaptureStdout();
    TTShowVqProgress(0.5f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "COMPRESSION IS 50% COMPLETE     \r");

    testing::internal::CaptureStdout();
    tttest::Captured c;
    TTShowError("box %d", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n*** box 3 ***\n");
    EXPECT_EQ(c.errors.back(), "box 3");
}
