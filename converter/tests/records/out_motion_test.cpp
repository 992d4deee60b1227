/*
 * Turns hand-made channels into motion chunks and compares the motion record, the sub-motion
 * records and the packed keys with expected bits and source text. Add appends a channel to list_,
 * and Write passes that list with the scene's frame range to kxcOutputMotion. Keys go in as 32-bit
 * words and may come out narrower, with angles converted to integer units, so the main test is a
 * table of key forms. The remaining tests cover an empty list, a list with its own range, and a
 * channel whose keys have no output form.
 */
#include <cstring>
#include <numbers>
#include <vector>

#include "records/kxc_out_motion.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"

namespace {

using outtest::Capture;
using outtest::CompileC;

constexpr float kPi = std::numbers::pi_v<float>;

class OutMotion : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        zqcSetOutputOptions(&options_);
        zqcInitMotionList(&list_);
        // This range and rate are what a motion gets when its list brings no range of its own.
        records_.get()->startFrame = 0;
        records_.get()->endFrame = 30;
        records_.get()->frameRate = 60;
    }
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }

    // A channel with keys given as 32-bit words (floats or integers).
    KXC_MOTION* Add(const char* name, uint32_t type, uint32_t interpolation, int32_t keyType,
                    const std::vector<std::vector<float>>& keys) {
        // Needs at least one row, because the frame range comes from the first and last. A row
        // starts with its frame and must not be longer than the stride zqcKeySize gives for
        // keyType, since the copy below does not check it.
        auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
        zqcInitMotion(m);
        zqcSetText(&m->name, name);
        m->flags = type;
        m->runtimeKeyType = interpolation;
        m->keyType = keyType;
        m->keyCount = int32_t(keys.size());
        const size_t stride = zqcKeySize(keyType);
        auto* bytes = static_cast<uint8_t*>(ZQC_MALLOC(stride * keys.size()));
        // Rows may be shorter than a key, so the remaining bytes have to be zero beforehand.
        std::memset(bytes, 0, stride * keys.size());
        // Copies bits without converting them, which lets an integer value travel inside a float.
        for (size_t i = 0; i < keys.size(); ++i) std::memcpy(bytes + i * stride, keys[i].data(), keys[i].size() * 4);
        m->keys = bytes;
        // Taken by position, not by value: rows at 12.5 and -0.5 give a start of 12.5 and an end
        // of -0.5.
        m->startFrame = keys.front()[0];
        m->endFrame = keys.back()[0];
        zqcAppendMotion(&list_, m);
        return m;
    }

    // The motion type goes into the low bits of the record's type word and also selects the chunk:
    // 1 gives KZMO, 2 gives KZMC and 16 gives KZMA.
    void Write(Capture& out, int32_t motionType) {
        out.Run([&](KXWriter* c) { kxcOutputMotion(c, &list_, "walk", motionType, records_.get()); });
    }

    RecordScene records_;
    KXC_MOTIONLIST list_{};
};

float Bits(uint32_t v) {
    float f;
    // Keeps the bit pattern, where a cast would convert the number. The user integer case needs
    // this for 0xFFFFFFF0, which is no ordinary float value.
    std::memcpy(&f, &v, 4);
    return f;
}

TEST_F(OutMotion, EmptyMotionWritesTheRecordOnly) {
    options_.motionRepeatType = 2;
    Capture out;
    Write(out, 1);
    const outtest::Chunk* chunk = out.file.Find("KZMO");
    ASSERT_NE(chunk, nullptr);
    const uint32_t mot = uint32_t(chunk->mainOffset);
    // The word is 0x10000000 for version 2, plus 0x40000 for REPEAT, plus motion type 1.
    EXPECT_EQ(out.file.U32(mot), 0x10040001u) << "node, REPEAT, version 2";
    EXPECT_EQ(out.file.F32(mot + 8), 30.0f);
    EXPECT_EQ(out.file.I32(mot + 12), 0);
    // Without channels the pointer is zero and has no relocation entry, so a loader will not turn
    // it into an address.
    EXPECT_EQ(out.file.U32(mot + 16), 0u);
    EXPECT_FALSE(out.file.IsRelocated(mot + 16));
    EXPECT_EQ(out.file.F32(mot + 20), 60.0f);
    EXPECT_FALSE(out.Has("KXS_SUBMOTION"));
    EXPECT_TRUE(out.Has("\t\tMOT_TYPE(\n\t\t\tKXD_MOTIONTYPE_NODE |\n\t\t\tKXD_MOTIONTYPE_REPEAT |\n"
                        "\t\t\tKXD_MOTIONTYPE_VERSION2\n\t\t),\n"));
    EXPECT_EQ(CompileC(out.source, "empty"), "") << out.source;

    options_.motionRepeatType = 7;  // no name: the C source must still compile
    Capture odd;
    Write(odd, 16);
    // Repeat type 7 adds no bits: what remains is the version bit and motion type 16.
    EXPECT_EQ(odd.file.U32(uint32_t(odd.file.Find("KZMA")->mainOffset)), 0x10000010u);
    EXPECT_EQ(CompileC(odd.source, "odd"), "") << odd.source;
}

TEST_F(OutMotion, KeysFollowChannelAngleWidthFrameFormAndInterpolation) {
    // Each case: one channel with one or two keys, then the bytes of key 0.
    const float quarter = kPi / 2;
    // A full turn is 65536 units, so a quarter turn is stored as 16384. Frames in 16-bit form are
    // rounded: 12.5 becomes 13 and -0.5 becomes 0, and the first word is 13 | 16384 << 16. Angle
    // handles are scaled to the same units but stay floats: pi becomes 32768.0, or 0x47000000, and
    // a quarter turn 16384.0, or 0x46800000.
    const struct {
        const char* what;
        uint32_t type, interpolation;
        int32_t keyType, motionType;
        std::vector<std::vector<float>> keys;
        uint32_t keySize;
        std::vector<uint32_t> words;  // key 0 as 32-bit words, or 16-bit pairs low first
        const char* text;
    } cases[] = {
        {"16-bit angle", 0x800 | 0x12, 0x20002, 0, 1, {{12.5f, quarter}, {-0.5f, 0}}, 4, {13u | 16384u << 16},
         "\tMOTKEY( MFRM_S16(     13 ), MVAL_A16(  90.00000"},
        {"16-bit frame rounds -0.5 up", 0x800 | 0x12, 0x20002, 0, 1, {{-0.5f, 0}}, 4, {0u}, "MFRM_S16(      0 )"},
        {"32-bit angle", 0x800 | 0x9, 0x20002, 0, 1, {{1, quarter}}, 8, {0x3F800000u, 16384u},
         "MVAL_A32(  90.00000"},
        {"float", 0x100 | 0x1, 0x20002, 0, 1, {{2, 1.5f}}, 8, {0x40000000u, 0x3FC00000u}, "MVAL_FLT(  1.500000F )"},
        {"bezier angle", 0x800 | 0x9, 0x20010, 4, 1, {{0, quarter, 0, 1.0f, kPi, 0, 2.0f, -kPi, 0}}, 24,
         {0, 16384u, 0x3F800000u, 0x47000000u, 0x40000000u, 0xC7000000u},
         "MHDL_BZR( BZR_IN_A32(  1.000000F,  180.00000"},
        {"bezier float", 0x100 | 0x1, 0x20010, 4, 1, {{0, 3.0f, 0, 0.5f, 0.25f, 0, 1, 2, 0}}, 24,
         {0, 0x40400000u, 0x3F000000u, 0x3E800000u, 0x3F800000u, 0x40000000u}, "BZR_IN(  0.500000F,  0.250000F )"},
        {"SI spline 16-bit angle", 0x800 | 0x12, 0x20020, 4, 1, {{3, quarter, 0, quarter, 0, 0, -quarter, 0, 0}},
         12, {3u | 16384u << 16, 0x46800000u, 0xC6800000u}, "SISP_IN_A32(  90.00000"},
        {"quaternion", 0x4000 | 0x1, 0x20400, 3, 1, {{0, 0, 0, 0.5f, 1}}, 20,
         {0, 0, 0, 0x3F000000u, 0x3F800000u}, "MVAL_FLT_4("},
        {"rotation XYZ 16", 0x3800 | 0x12, 0x20002, 2, 1, {{1, quarter, -quarter, 0}}, 8,
         {1u | 16384u << 16, 0xC000u}, "MVAL_A16_3("},
        {"user integer", 0x40000 | 0x1, 0x10040, 5, 1, {{4, Bits(0xFFFFFFF0u), 0}}, 8, {0x40800000u, 0xFFFFFFF0u},
         "MVAL_U32( 4294967280 )"},
        {"texture blend", 0x400000 | 0x1, 0x20002, 0, 16, {{0, 0.5f}}, 8, {0, 0x3F000000u},
         "SMOT_SUBID0_SUBID1(      3,      1 )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the list afresh, so that each case writes exactly one sub-motion.
        zqcInitMotionList(&list_);
        KXC_MOTION* m = Add("ch", c.type, c.interpolation, c.keyType, c.keys);
        // Two different owners show how the field is used: the texture blend case stores both as
        // 16-bit halves, the other cases store the first as one 32-bit number.
        m->owner = 3;
        m->secondOwner = 1;
        Capture out;
        Write(out, c.motionType);
        ASSERT_EQ(out.file.chunks().size(), 1u);
        const uint32_t mot = uint32_t(out.file.chunks()[0].mainOffset);
        ASSERT_EQ(out.file.I32(mot + 12), 1);
        const uint32_t sub = out.file.Ptr(mot + 16);
        EXPECT_EQ(out.file.U32(sub), c.type);
        EXPECT_EQ(out.file.U32(sub + 4), c.interpolation);
        if (c.motionType == 16) {
            EXPECT_EQ(out.file.I16(sub + 8), 3);
            EXPECT_EQ(out.file.I16(sub + 10), 1);
        } else {
            EXPECT_EQ(out.file.I32(sub + 8), 3);
        }
        // The range stays in unrounded floats even where the keys do not: the first case reports
        // 12.5 here while its key holds 13.
        EXPECT_EQ(out.file.F32(sub + 20), c.keys.front()[0]) << "SMOT_STARTKEY";
        EXPECT_EQ(out.file.F32(sub + 24), c.keys.back()[0]) << "SMOT_ENDKEY";
        EXPECT_EQ(out.file.I32(sub + 28), int32_t(c.keys.size()));
        EXPECT_EQ(out.file.U32(sub + 32), c.keySize);
        const uint32_t keys = out.file.Ptr(sub + 36);
        // Two 4-byte keys put the array 8 bytes before the sub-motion. The extra 2 stands for
        // padding when the keys end halfway through a 4-byte word.
        EXPECT_EQ(sub - keys, c.keySize * c.keys.size() + ((c.keySize * c.keys.size()) % 4 ? 2 : 0))
            << "the key array fills the space before the sub-motions";
        for (size_t w = 0; w < c.words.size(); ++w) {
            const uint32_t at = keys + uint32_t(w) * 4;
            // A 4-byte key is two 16-bit values, read separately and joined low half first. The
            // uint16_t casts stop a negative half from spreading its sign into the upper bits.
            const uint32_t word = c.keySize == 4 ? uint32_t(uint16_t(out.file.I16(at))) | uint32_t(uint16_t(out.file.I16(at + 2))) << 16
                                                 : out.file.U32(at);
            EXPECT_EQ(word, c.words[w]) << "word " << w;
        }
        EXPECT_TRUE(out.Has(c.text)) << out.source;
        EXPECT_EQ(CompileC(out.source, "keys"), "") << out.source;
    }
}

TEST_F(OutMotion, ListRangeReplacesTheSceneRangeAndChannelsKeepTheirOrder) {
    Add("first", 0x100 | 0x1, 0x20002, 0, {{0, 1}, {10, 2}});
    Add("second", 0x200 | 0x1, 0x20004, 0, {{5, 1}});
    // With this flag the list's 5 to 10 replaces the scene's 0 to 30. The range is independent of
    // the keys, whose first frame is 0.
    list_.flags = 1;
    list_.startFrame = 5;
    list_.endFrame = 10;
    Capture out;
    Write(out, 2);
    const outtest::Chunk* chunk = out.file.Find("KZMC");
    ASSERT_NE(chunk, nullptr);
    const uint32_t mot = uint32_t(chunk->mainOffset);
    // Masks the word down to the motion type, leaving the repeat and version bits out of the
    // comparison.
    EXPECT_EQ(out.file.U32(mot) & 0xFF, 2u);
    EXPECT_EQ(out.file.F32(mot + 4), 5.0f);
    EXPECT_EQ(out.file.F32(mot + 8), 10.0f);
    const uint32_t subs = out.file.Ptr(mot + 16);
    EXPECT_EQ(out.file.U32(subs), 0x101u);
    // 0x201 identifies the second channel, so this confirms the order as well as the record size.
    EXPECT_EQ(out.file.U32(subs + 40), 0x201u) << "40-byte sub-motion records";
    EXPECT_TRUE(out.Has("\t\tSMOT_IPTYPE(\n\t\t\tKXD_SMOTIPTYPE_CONSTANT |\n\t\t\tKXD_SMOTIPTYPE_CONSTREPEAT\n\t\t),\n"));
    EXPECT_TRUE(out.Has("\t\t\tKXD_SMOTTYPE_FRAME_FLOAT |\n\t\t\tKXD_SMOTTYPE_TRANSLATION_Y\n"));
    EXPECT_NE(LogText().find("MOTION\n\tStartFrame : 5.000000\n\tEndFrame   : 10.000000\n\tnSubMotion : 2\n"),
              std::string::npos);
    EXPECT_EQ(CompileC(out.source, "camera"), "") << out.source;
}

TEST_F(OutMotion, ChannelsWithoutKeyStructureGetNoKeyArray) {
    // Combined translation has no Bezier key; its keys cannot be described.
    Add("xyz", 0x700 | 0x9, 0x20010, 2, {{0, 1, 2, 3}});
    // The channel still gets its sub-motion record, but with key size 0 and a null key pointer
    // that is not relocated, and the source must compile in that form.
    Capture out;
    Write(out, 1);
    const uint32_t mot = uint32_t(out.file.chunks()[0].mainOffset);
    const uint32_t sub = out.file.Ptr(mot + 16);
    EXPECT_EQ(out.file.U32(sub + 32), 0u);
    EXPECT_EQ(out.file.U32(sub + 36), 0u);
    EXPECT_FALSE(out.file.IsRelocated(sub + 36));
    EXPECT_EQ(CompileC(out.source, "nokeys"), "") << out.source;
}

}  // namespace
