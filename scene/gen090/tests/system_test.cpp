// Error records, tracked memory and the library's start and end.
#include "memory.h"
#include "test_support.h"

namespace zqr090_test {
namespace {

using Zqr090System = Library;

TEST_F(Zqr090System, FirstAndLastErrorKeepTheirFailures) {
    ZQR090_HANDLE node = Make(0x3000, 2);
    int32_t value = 0;
    zqSysClearError();
    EXPECT_EQ(zqSysIsError(), 0);
    // Index 7 lies outside the two elements, which gives 6; the next call has a valid index but an
    // unknown member, which gives 12. The first record keeps the earlier failure while the last
    // one is overwritten.
    EXPECT_EQ(zqGetValueSint32(&node, 7, 0x3001, &value), 6);
    EXPECT_EQ(zqGetValueSint32(&node, 1, 0x3FFF, &value), 12);
    EXPECT_EQ(FirstError(), (ErrorRecord{6, 7, 0x3001}));
    EXPECT_EQ(LastError(), (ErrorRecord{12, 1, 0x3FFF}));
    EXPECT_EQ(zqSysIsError(), 1);
    zqSysClearError();
    EXPECT_EQ(FirstError(), (ErrorRecord{}));
    EXPECT_EQ(LastError(), (ErrorRecord{}));
}

TEST_F(Zqr090System, UnsetFullNameAnswersNoDataAndRecordsNothing) {
    ZQR090_HANDLE node = Make(0x3000);
    char text[16] = "untouched";
    int32_t length = -1;
    zqSysClearError();
    // No data is an answer and not a failure: the caller's buffer stays as it was and no record is
    // written.
    EXPECT_EQ(zqGetString(&node, 0, 0x3002, text), ZQR090_ERR_NODATA);
    EXPECT_EQ(zqGetNbString(&node, 0, 0x3002, &length), ZQR090_ERR_NODATA);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(zqSysIsError(), 0);
    EXPECT_EQ(LastError(), (ErrorRecord{}));
    // A part of an unset name is an error.
    EXPECT_EQ(zqGetString(&node, 0, 0x3004, text), 16);
    EXPECT_EQ(LastError(), (ErrorRecord{16, 0, 0x3004}));
}

TEST_F(Zqr090System, FreeingUnknownOrFreedBlocksAnswersTwo) {
    void* block = zqr090::Allocate(40);
    ASSERT_NE(block, nullptr);
    // Byte 39 is the last of the 40, so the block is zeroed to its end.
    EXPECT_EQ(static_cast<unsigned char*>(block)[39], 0);
    int local = 0;
    EXPECT_EQ(zqr090::Free(block), 0);
    // The address alone is looked up among the tracked blocks, so a freed block, a stack address
    // and null get the same answer.
    EXPECT_EQ(zqr090::Free(block), 2);
    EXPECT_EQ(zqr090::Free(&local), 2);
    EXPECT_EQ(zqr090::Free(nullptr), 2);
}

// A second start without an end frees what the first period left; the
// sanitizer's leak check would see the blocks otherwise.
TEST_F(Zqr090System, StartingAgainFreesThePreviousPeriodAndResetsCounters) {
    ZQR090_HANDLE polygons = Make(0x6000, 3);
    zqSetString(&polygons, 0, 0x200001, "ignored");  // Polygon has no name: 12
    ZQR090_HANDLE node = MakeNode("kept?");
    ASSERT_GT(zqr090::TrackedCount(), 0u);
    zqSysClearError();
    // Index 3 is past the node's single element, which leaves an error on record for the restart
    // to clear.
    zqGetValueSint32(&node, 3, 0x3001, nullptr);
    EXPECT_EQ(zqSysInitSystem(), 0);
    EXPECT_EQ(zqr090::TrackedCount(), 0u);
    EXPECT_EQ(zqSysIsError(), 0);
    ZQR090_HANDLE again = Make(0x6000, 1);
    // The first period numbered three polygons, so an ID of 0 shows that the counter began anew.
    EXPECT_EQ(zqGetSint32(&again, 0, 0x6001), 0);
    EXPECT_EQ(zqSysExitSystem(), 0);
    // Ending a library that has already ended also answers 0.
    EXPECT_EQ(zqSysExitSystem(), 0);
    EXPECT_EQ(zqr090::TrackedCount(), 0u);
}

TEST_F(Zqr090System, VersionText) {
    EXPECT_STREQ(zqSysGetVersion(), "Zqr Ver 0.90.06/H01 Build:Jun  7 2004 21:15:15");
    ZQR090_HANDLE scene = Make(0x1000);
    // A new scene carries the version text in member 0x1001 without anyone setting it.
    EXPECT_EQ(NameOf(scene, 0x1001), zqSysGetVersion());
}

}  // namespace
}  // namespace zqr090_test
