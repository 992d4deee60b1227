// The record writers' last guards: a value that is no finite number, or a
// frame that 16 bits cannot hold, never reaches the files as it is; it is
// reported, which drops the output.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "records/kxc_out_common.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"

namespace {

using outtest::Capture;

class OutGuard : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }
};

TEST_F(OutGuard, FloatsThatAreNoNumbersArePrintedAsZeroAndReportedOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Capture out;
    out.Run([&](KXWriter* c) {
        kxwBeginChunk(c, kxcGetChunkId(KXC_DATA_OBJECT), KXW_SIZE_LITTLE_ENDIAN, 0);
        kxcOutputFloat3Field(c, "POS", {inf, -nan, 1.5f}, ",\n");
        kxcOutputFloatField(c, "RADIUS", -inf, "\n");
        kxwEndChunk(c);
    });
    EXPECT_TRUE(out.Has("\t\tPOS(  0.000000F,  0.000000F,  1.500000F ),\n\t\tRADIUS(  0.000000F )\n")) << out.source;
    EXPECT_EQ(out.source.find("inf"), std::string::npos);
    EXPECT_EQ(out.source.find("nan"), std::string::npos);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{100, "Not a finite number in POS: the output is not written."}}));
}

TEST_F(OutGuard, AFrameBeyondSixteenBitsIsReportedNotClamped) {
    RecordScene records;
    KXC_MOTIONLIST list{};
    zqcInitMotionList(&list);
    KXC_MOTION* m = RecordScene::AddMotion(&list, {40000, 40100});
    m->flags = 0x3800 | 0x12;  // rotation XYZ, 16-bit frames and angles
    zqcSetText(&m->name, "rotz_cube_bone");
    Capture out;
    out.Run([&](KXWriter* c) { kxcOutputMotion(c, &list, "cube", 1, records.get()); });
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                {100, "Key frame 40000.0 does not fit in a 16-bit frame: the output is not written."}}));
}

}  // namespace
