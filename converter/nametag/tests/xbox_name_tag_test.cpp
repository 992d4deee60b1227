// Xbox material tags ("__Kx"): the decoder, its blend and filter parsers and
// their writers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kxnametag.h"

namespace {

// The attribute block goes in uninitialised, so the decoder has to write its defaults itself
// before it applies a code. The optional count receives the decoder's return value, the number of
// codes it took.
KXXboxMaterialNameAttr Decode(const std::string& name, int* count = nullptr) {
    KXXboxMaterialNameAttr attr;
    const int n = kxDecodeXboxMaterialNameAttr(&attr, name.c_str());
    if (count) *count = n;
    return attr;
}

// Starting point for the expected values: a test changes the fields its tag sets, and a
// whole-struct comparison then also shows that the remaining fields kept their defaults.
KXXboxMaterialNameAttr Defaults() {
    KXXboxMaterialNameAttr attr;
    kxInitXboxMaterialNameAttr(&attr);
    return attr;
}

// Compares raw bytes, so padding would count too. Both sides must therefore have been filled by
// the library's initialiser or decoder, not field by field from an uninitialised struct.
bool Same(const KXXboxMaterialNameAttr& a, const KXXboxMaterialNameAttr& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(XboxMaterialTag, DefaultsWithoutTagOrCodes) {
    const KXXboxMaterialNameAttr attr = Defaults();
    const KXXboxMaterialAttr& m = attr.material;
    EXPECT_EQ(m.blendEnable, 1);
    EXPECT_EQ(m.blendOp, 0);
    EXPECT_EQ(m.blendSrcFactor, 4);
    EXPECT_EQ(m.blendDstFactor, 5);
    EXPECT_EQ(m.logicOp, 0);
    EXPECT_EQ(m.alphaTest, 1);
    EXPECT_EQ(m.alphaTestFunc, 4);
    EXPECT_EQ(m.depthTest, 1);
    EXPECT_EQ(m.depthTestFunc, 3);
    EXPECT_EQ(m.depthWrite, 1);
    EXPECT_EQ(m.sortKey, 100);
    for (const KXXboxTexAttr& t : attr.texture) {
        // filterSet stays 0 although magFilter and minFilter hold usable values; it tells a
        // default filter from one given by a code.
        EXPECT_EQ(t.filterSet, 0);
        EXPECT_EQ(t.magFilter, 1);
        EXPECT_EQ(t.minFilter, 4);
    }
    // Four ways to have no code: no tag, a tag with nothing after it, an empty name, and other
    // tags without an Xbox one. A null name, below, behaves the same.
    for (const char* name : {"plain", "plain__Kx", "", "__Ku__Kq"}) {
        int count = -1;
        EXPECT_TRUE(Same(Decode(name, &count), attr)) << name;
        EXPECT_EQ(count, 0) << name;
    }
    KXXboxMaterialNameAttr fromNull;
    EXPECT_EQ(kxDecodeXboxMaterialNameAttr(&fromNull, nullptr), 0);
    EXPECT_TRUE(Same(fromNull, attr));
}

TEST(XboxMaterialTag, ReadsMaterialAndTextureSectionsUpToTheNextTag) {
    int count = 0;
    const KXXboxMaterialNameAttr attr =
        Decode("wall__KxDTNlAtrAtleAr80ZtgeZwfSk7X0x10_T1BrUcVmMm3_T4Bs2MeL__KuD", &count);
    // Ten material codes (D, T, Nl, Atr, Atle, Ar80, Ztge, Zwf, Sk7, X0x10), four in _T1 and three
    // in _T4 make 17. The D after __Ku belongs to the next tag and is not counted.
    EXPECT_EQ(count, 17);
    KXXboxMaterialNameAttr expected = Defaults();
    KXXboxMaterialAttr& m = expected.material;
    m.doubleSide = m.twoSidedLighting = m.noLighting = 1;
    m.transparency = 2;
    m.alphaTestFunc = 3;
    m.alphaRefGiven = 1;
    // The digits of Ar are hexadecimal without a prefix, so Ar80 is 0x80, while the X code carries
    // its own 0x.
    m.alphaRef = 0x80;
    m.depthTestFunc = 6;
    m.depthWrite = 0;
    m.sortKey = 7;
    m.userData = 0x10;
    // Parts are numbered from 1 in the name and from 0 in the array: _T1 fills texture[0] and _T4
    // fills texture[3].
    expected.texture[0].stage = 3;
    expected.texture[0].wrapU = 1;
    expected.texture[0].wrapV = 3;
    expected.texture[0].maxMipLevel = 3;
    expected.texture[3].stage = 7;
    expected.texture[3].envMap = 1;
    expected.texture[3].lightStage = 1;
    EXPECT_TRUE(Same(attr, expected));
}

TEST(XboxMaterialTag, PartsOutsideOneToFourReadNothing) {
    int count = 0;
    // The codes under _T5 and _T0 are well formed, yet they are neither stored nor counted.
    // Reading resumes at _T2, whose Bd gives the single count.
    const KXXboxMaterialNameAttr attr = Decode("m__Kx_T5BmUc_T0Br_T2Bd", &count);
    EXPECT_EQ(count, 1);
    KXXboxMaterialNameAttr expected = Defaults();
    expected.texture[1].stage = 2;
    EXPECT_TRUE(Same(attr, expected));
}

TEST(XboxMaterialTag, BlendCodes) {
    // The four characters after Ab are operation, source factor, destination factor and logic
    // operation, with letters continuing after 9: Ab6eeg reads as 6, 14, 14, 16. The numbers of a
    // row that is not taken are not compared.
    struct Case {
        const char* code;
        bool taken;
        int32_t enable, op, src, dst, logic;
    };
    const Case cases[] = {
        {"Abf", true, 0, 0, 4, 5, 0},
        {"Ab0450", true, 1, 0, 4, 5, 0},
        {"Ab6eeg", true, 1, 6, 14, 14, 16},
        {"Ab7000", false, 1, 0, 4, 5, 0},  // operation out of range
        {"Ab0f00", false, 1, 0, 4, 5, 0},  // source factor out of range
        {"Ab000h", false, 1, 0, 4, 5, 0},  // logic operation out of range
        {"Ab045", false, 1, 0, 4, 5, 0},   // too short
        {"Ab04501", false, 1, 0, 4, 5, 0}, // too long
        {"Ab", false, 1, 0, 4, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int count = 0;
        // A code not taken leaves the values of the one before it.
        const KXXboxMaterialNameAttr attr = Decode(std::string("__KxAb1230") + c.code, &count);
        EXPECT_EQ(count, c.taken ? 2 : 1);
        const KXXboxMaterialAttr& m = attr.material;
        if (c.taken) {
            EXPECT_EQ(m.blendEnable, c.enable);
            EXPECT_EQ(m.blendOp, c.op);
            EXPECT_EQ(m.blendSrcFactor, c.src);
            EXPECT_EQ(m.blendDstFactor, c.dst);
            EXPECT_EQ(m.logicOp, c.logic);
        } else {
            EXPECT_EQ(m.blendOp, 1);
            EXPECT_EQ(m.blendSrcFactor, 2);
            EXPECT_EQ(m.blendDstFactor, 3);
        }
    }
}

TEST(XboxMaterialTag, FilterCodes) {
    // The first letter after F is the magnification filter (n 0, l 1, a 2) and the one or two
    // letters left are the minification filter. Fall thus gives 2 for a and 5 for ll.
    struct Case {
        const char* code;
        bool taken;
        int32_t mag, min;
    };
    const Case cases[] = {
        {"Flln", true, 1, 4}, {"Fln", true, 1, 0},  {"Fnl", true, 0, 1},  {"Faa", true, 2, 6},
        {"Fnnl", true, 0, 3}, {"Fall", true, 2, 5}, {"Flal", true, 1, 8}, {"Flan", true, 1, 7},
        {"Fa", false, 1, 4},  {"F", false, 1, 4},   {"Fxl", false, 1, 4}, {"Flla", false, 1, 4},
        {"Fllnn", false, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int count = 0;
        const KXXboxMaterialNameAttr attr = Decode(std::string("__Kx_T1") + c.code, &count);
        EXPECT_EQ(count, c.taken ? 1 : 0);
        // Flln yields the same 1 and 4 as the defaults, so filterSet and the count are what tell
        // it from a refused code.
        EXPECT_EQ(attr.texture[0].filterSet, c.taken ? 1 : 0);
        EXPECT_EQ(attr.texture[0].magFilter, c.mag);
        EXPECT_EQ(attr.texture[0].minFilter, c.min);
    }
}

TEST(XboxMaterialTag, MipmapBiasKeepsTheBitsOfItsFloat) {
    const KXXboxMaterialNameAttr attr = Decode("m__Kx_T2Lb0x3f800000");
    float bias = 0.0f;
    // mipmapBias holds the bit pattern of a float. Copying the bytes reads it back without a
    // numeric conversion; 0x3f800000 is 1.0 in IEEE single precision.
    std::memcpy(&bias, &attr.texture[1].mipmapBias, sizeof bias);
    EXPECT_EQ(bias, 1.0f);
}

TEST(XboxMaterialTag, WritersGiveWhatTheDecoderReads) {
    for (int op = 0; op < 7; ++op) {
        // Steps of 4 give 0, 4, 8, 12 and 16, so both ends of the logic range are tried, including
        // 16, which needs a letter.
        for (int logic = 0; logic < 17; logic += 4) {
            KXXboxMaterialAttr part = Defaults().material;
            part.blendOp = op;
            part.blendSrcFactor = 14 - op;
            part.blendDstFactor = op;
            part.logicOp = logic;
            char text[8];
            // The writer leaves out the Ab prefix and returns the length without the terminator;
            // the prefix is added before decoding.
            ASSERT_EQ(kxWriteXboxBlendCode(text, sizeof text, &part), 4);
            const KXXboxMaterialNameAttr back = Decode(std::string("__KxAb") + text);
            EXPECT_EQ(std::memcmp(&back.material, &part, sizeof part), 0) << text;
        }
    }
    for (int mag = 0; mag < 3; ++mag) {
        for (int min = 0; min < 9; ++min) {
            KXXboxTexAttr part = Defaults().texture[0];
            // The decoder sets filterSet when it takes a code, so the expected part needs it as
            // well or the byte comparison would fail.
            part.filterSet = 1;
            part.magFilter = mag;
            part.minFilter = min;
            char text[8];
            ASSERT_GT(kxWriteXboxFilterCode(text, sizeof text, &part), 1);
            const KXXboxMaterialNameAttr back = Decode(std::string("__Kx_T1F") + text);
            EXPECT_EQ(std::memcmp(&back.texture[0], &part, sizeof part), 0) << text;
        }
    }
}

TEST(XboxMaterialTag, WritersRefuseSmallBuffersAndValuesWithoutCode) {
    KXXboxMaterialAttr part = Defaults().material;
    char text[8] = "x";
    // Four characters and the terminator need five bytes. With four the writer returns -1 and
    // leaves an empty string instead of a cut code.
    EXPECT_EQ(kxWriteXboxBlendCode(text, 4, &part), -1);
    EXPECT_STREQ(text, "");
    part.blendEnable = 0;
    // Disabled blending is the single character f, which fits in two bytes with its terminator.
    EXPECT_EQ(kxWriteXboxBlendCode(text, 2, &part), 1);
    EXPECT_STREQ(text, "f");
    part.blendEnable = 1;
    // Source factors end at 14 and minification filters at 8, so 15 here and 9 below have no code.
    part.blendSrcFactor = 15;
    EXPECT_EQ(kxWriteXboxBlendCode(text, sizeof text, &part), -1);
    EXPECT_EQ(kxWriteXboxBlendCode(text, sizeof text, nullptr), -1);
    KXXboxTexAttr texture = Defaults().texture[0];
    texture.minFilter = 9;
    EXPECT_EQ(kxWriteXboxFilterCode(text, sizeof text, &texture), -1);
    EXPECT_EQ(kxWriteXboxFilterCode(text, 0, nullptr), -1);
}

TEST(XboxMaterialTag, NeverReadsPastTheNameEnd) {
    // Every cut of a tag, in a block of exactly its size.
    const std::string full = "m__KxAb0450Ac0x12_T1FllnLb0x3f800000_T2";
    for (size_t n = 0; n <= full.size(); ++n) {
        // The block ends right at the terminator, so a read beyond it leaves the allocation, where
        // a memory checker can report it. The loop runs from the empty name to the full one.
        std::unique_ptr<char[]> name(new char[n + 1]);
        std::memcpy(name.get(), full.data(), n);
        name[n] = '\0';
        KXXboxMaterialNameAttr attr;
        EXPECT_GE(kxDecodeXboxMaterialNameAttr(&attr, name.get()), 0);
    }
}

}  // namespace
