// Material tags ("__Kq") and node tag sections ("__Kn...__").
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kxnametag.h"

namespace {

// These tests drive two tag codecs: material records written to and read from "__Kq" tags, and
// node attributes kept in a "__Kn...__" section. Material tests start from a default record,
// change a few fields, encode it into a name and compare the text, or decode a name and compare
// fields. Both material functions work on a record the caller owns. The node functions instead
// share state inside the library: the fixture sets a prefix and registers codes, parsing loads one
// name, setters change values, and building returns the new name from what was parsed last.
struct Encoded {
    std::string name;
    int result;
};

Encoded Encode(const std::string& name, const KXMaterialNameAttr& attr) {
    // The encoder edits the name in place, so the buffer must hold the old name and also have room
    // for the tag that gets appended.
    char buffer[1200];
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    int result = kxEncodeMaterialNameAttr(buffer, sizeof buffer, &attr);
    return {buffer, result};
}

KXMaterialNameAttr Defaults() {
    KXMaterialNameAttr attr;
    kxInitMaterialNameAttr(&attr);
    return attr;
}

// The count is 5 for T, Sk50, Bla11, Tb and Ur; the selector "_T1" is not counted. Bla11 alone
// fills three fields: equation 2 from the letter, then source 1 and destination 1 from the digits.
TEST(MaterialTag, DecodesTheExampleAndEncodesItBack) {
    KXMaterialNameAttr attr;
    EXPECT_EQ(kxDecodeMaterialNameAttr(&attr, "stone__KqTSk50Bla11_T1TbUr"), 5);
    EXPECT_EQ(attr.material.twoSidedLighting, 1);
    EXPECT_EQ(attr.material.sortKey, 50);
    EXPECT_EQ(attr.material.blendFlag, 1);
    EXPECT_EQ(attr.material.blendEquation, 2);
    EXPECT_EQ(attr.material.blendSrcFactorRGB, 1);
    EXPECT_EQ(attr.material.blendDstFactorRGB, 1);
    EXPECT_EQ(attr.texture[0].textureKind, 2);
    EXPECT_EQ(attr.texture[0].wrapTypeU, 1);
    EXPECT_EQ(attr.texture[0].wrapTypeV, 5);
    // The tag never names the second texture part, and attr was not initialised here, so the
    // decoder itself has to put the defaults there.
    KXMaterialNameAttr defaults = Defaults();
    EXPECT_EQ(std::memcmp(&attr.texture[1], &defaults.texture[1], sizeof attr.texture[1]), 0);

    Encoded e = Encode("stone", attr);
    EXPECT_EQ(e.name, "stone__KqTSk50Bla11_T1TbUr");
    // The result is the length of the tag alone, 21 characters here, without the 5 of "stone".
    EXPECT_EQ(e.result, static_cast<int>(std::strlen("__KqTSk50Bla11_T1TbUr")));
}

TEST(MaterialTag, EveryFieldSurvivesARoundTrip) {
    KXMaterialNameAttr attr = Defaults();
    KXMaterialNameAttrMaterial& m = attr.material;
    m.doubleSide2 = 1;
    m.ignoreLight = 1;
    m.alphaFlag = 3;
    m.specularType = 2;
    // The top bit is set, so this also checks that a negative user value comes back with the same
    // 32 bits.
    m.userData = static_cast<int32_t>(0xdeadbeefu);
    m.userProfile = 12;
    m.blendFlag = 1;
    m.blendEquation = 4;
    m.blendSrcFactorRGB = 14;
    m.blendDstFactorRGB = 0;
    m.blendFuncSeparate = 1;
    m.blendSrcFactorA = 3;
    m.blendDstFactorA = 9;
    m.blendConstColor = 0x11223344;
    m.blendLogicFlag = 1;
    m.blendLogicOperation = 15;
    m.alphaTestMode = 3;
    m.manualSetting = 1;
    m.manualAlphaRef = 0x80;
    m.depthCompFunction = 6;
    m.depthWriting = 0;
    m.gWriting = 0;
    m.aWriting = 0;
    KXMaterialNameAttrTexture& t = attr.texture[2];
    t.textureKind = 17;
    t.envMapDualParaboloid = 1;
    t.wrapTypeV = 3;
    t.borderColor = 0x7f;
    t.filterMode = 1;
    t.magFilterMode = 0;
    t.minFilterMode = 3;
    t.anisotropicFilter = 2;
    t.mipmapBaseLevel = 2;
    t.mipmapMaxLevel = 7;
    t.lodBias = 0x3f800000;
    t.normalMapSpace = 2;
    t.reverseXAxis = 1;
    t.normalMapAXLY = 1;

    Encoded e = Encode("m", attr);
    // A result of 0 would mean that no tag was written and -1 that it did not fit; decoding would
    // then prove nothing, so the test stops here.
    ASSERT_GT(e.result, 0) << e.name;
    KXMaterialNameAttr back;
    kxDecodeMaterialNameAttr(&back, e.name.c_str());
    // Comparing the whole record catches a lost field without a check for each one, and also a
    // code that writes into a neighbouring part.
    EXPECT_EQ(std::memcmp(&back, &attr, sizeof attr), 0) << e.name;
    // Part numbers keep their gaps.
    EXPECT_NE(e.name.find("_T3"), std::string::npos);
    // Only texture[2] was changed. It is written as "_T3", one above its index, and the untouched
    // parts before it get no section.
    EXPECT_EQ(e.name.find("_T1"), std::string::npos);
}

// Encoding first removes the old tags, each up to the next "__" or the end of the name, and then
// appends the new one at the very end. So "a__KqD__b" with sort key 7 becomes "a__b__KqSk7", with
// the tag behind "__b" and no longer in its old place. A record of defaults appends nothing.
TEST(MaterialTag, DefaultsRemoveTheTagAndOldTagsAreReplaced) {
    struct Case {
        const char* name;
        const char* expected;
        bool changeSortKey;
    } cases[] = {
        {"plain", "plain", false},         {"a__KqTSk50", "a", false},         {"a__KqTSk50__b", "a__b", false},
        {"a__KqT__b__KqD", "a__b", false}, {"a__KqD__b", "a__b__KqSk7", true},
    };
    for (const Case& c : cases) {
        KXMaterialNameAttr attr = Defaults();
        if (c.changeSortKey) attr.material.sortKey = 7;
        Encoded e = Encode(c.name, attr);
        EXPECT_EQ(e.name, c.expected) << c.name;
        // This 7 is the length of "__KqSk7", not the sort key, which merely has the same value.
        EXPECT_EQ(e.result, c.changeSortKey ? 7 : 0) << c.name;
    }
}

// A field whose value has no spelling is dropped without an error, and if nothing else is left the
// name gets no tag at all. Some fields also depend on another: the alpha reference is written only
// with manualSetting on, as two hex digits, so 9 gives "Ar09". Anisotropy is written as a power of
// two: 1 gives "An2" and 3 gives "An8".
TEST(MaterialTag, ValuesThatCannotBeWrittenAreLeftOut) {
    struct Case {
        const char* what;
        void (*change)(KXMaterialNameAttr*);
        const char* expected;
    } cases[] = {
        {"alpha 5", [](KXMaterialNameAttr* a) { a->material.alphaFlag = 5; }, "n"},
        {"alpha ref without manual", [](KXMaterialNameAttr* a) { a->material.manualAlphaRef = 9; }, "n"},
        {"alpha ref",
         [](KXMaterialNameAttr* a) {
             a->material.manualSetting = 1;
             a->material.manualAlphaRef = 9;
         },
         "n__KqAr09"},
        {"default blend under flag 2", [](KXMaterialNameAttr* a) { a->material.blendFlag = 2; }, "n"},
        {"blend off", [](KXMaterialNameAttr* a) { a->material.blendFlag = 0; }, "n__KqBlf"},
        {"factor 15", [](KXMaterialNameAttr* a) { a->material.blendSrcFactorRGB = 15; }, "n"},
        {"anisotropy alone", [](KXMaterialNameAttr* a) { a->texture[0].anisotropicFilter = 3; }, "n__Kq_T1An8"},
        {"anisotropy with filter",
         [](KXMaterialNameAttr* a) {
             a->texture[0].anisotropicFilter = 1;
             a->texture[0].filterMode = 1;
         },
         "n__Kq_T1Flln2An2"},
        {"colour writes all off",
         [](KXMaterialNameAttr* a) {
             // With all four channels off the encoder uses the single code "Cw0".
             a->material.rWriting = a->material.gWriting = a->material.bWriting = a->material.aWriting = 0;
         },
         "n__KqCw0"},
    };
    for (const Case& c : cases) {
        KXMaterialNameAttr attr = Defaults();
        c.change(&attr);
        EXPECT_EQ(Encode("n", attr).name, c.expected) << c.what;
    }
}

// Parts are numbered from 1 in the text, so "_T2" fills texture[1], and "_T0" leads back to the
// material. After an unknown part such as "_T9" even the material code Sk1 is skipped, which is
// why that row still expects the default sort key of 100.
TEST(MaterialTag, DecoderSkipsWhatItCannotReadAndStopsAtTheSectionEnd) {
    struct Case {
        const char* name;
        int count;
        int sortKey;
        int kindOfPart2;
    } cases[] = {
        {"x__Kq", 0, 100, 0},
        {"x", 0, 100, 0},
        {"x__KqSk5__Sk9", 1, 5, 0},
        {"x__KqQqSk5", 1, 5, 0},            // unknown code skipped
        {"x__Kq_T2Ta_T0Sk3", 2, 3, 9},      // back to the material part
        {"x__Kq_T9TbSk1_T2Tb", 1, 100, 2},  // part 9 reads nothing
        {"x__KqSk", 0, 100, 0},             // number missing
    };
    for (const Case& c : cases) {
        KXMaterialNameAttr attr;
        EXPECT_EQ(kxDecodeMaterialNameAttr(&attr, c.name), c.count) << c.name;
        EXPECT_EQ(attr.material.sortKey, c.sortKey) << c.name;
        EXPECT_EQ(attr.texture[1].textureKind, c.kindOfPart2) << c.name;
    }
}

TEST(MaterialTag, EncoderRefusesANameThatDoesNotFit) {
    KXMaterialNameAttr attr = Defaults();
    attr.material.sortKey = 1;
    // The array is exactly full: seven characters and the zero. "abc__KqSk1" would need eleven
    // bytes, so the encoder must refuse before it touches the name, old tag included.
    char small[8] = "abc__Kq";
    EXPECT_EQ(kxEncodeMaterialNameAttr(small, 8, &attr), -1);
    EXPECT_STREQ(small, "abc__Kq");
}

class NodeTag : public ::testing::Test {
protected:
    // Runs before each test, because the prefix and the registered codes live in the library and
    // another test may have changed them. The prefix is set before the codes are registered.
    void SetUp() override {
        kxSetNameAttrPrefix("Kn");
        kxRegisterNodeNameAttrs();
        kxRegisterObjectNameAttrs();
        kxRegisterSmNameAttr();
    }
    // The lookup result is used without a null check, so the code must have been registered first.
    static uint32_t Value(int32_t code) { return kxFindNameAttr(code)->value; }
};

TEST_F(NodeTag, BuildsCodesInLengthOrder) {
    kxParseNameAttrs("n");
    EXPECT_STREQ(kxBuildNameAttrName(), "n");
    kxSetNameAttrValue(KX_NAME_ATTR_BREAK, 1);
    // Numbers are written in hex: 31 becomes "X0x1f".
    kxSetNameAttrValue(KX_NAME_ATTR_USER_DATA, 31);
    EXPECT_STREQ(kxBuildNameAttrName(), "n__KnBkX0x1f__");

    // Parsing a new name also clears the values set for the last one; otherwise X0x1f would turn
    // up again in the next result.
    kxParseNameAttrs("body");
    // The codes are set in a mixed order but come out with the three-letter ones first, then the
    // two-letter ones.
    for (int32_t code : {KX_NAME_ATTR_SEPARATE_SKIN, KX_NAME_ATTR_BREAK, KX_NAME_ATTR_HIDE2,
                         KX_NAME_ATTR_ROTATION_EPSILON2, KX_NAME_ATTR_FREEZE2, KX_NAME_ATTR_DISABLE_FOGGING})
        kxSetNameAttrValue(code, 1);
    EXPECT_STREQ(kxBuildNameAttrName(), "body__KnFzpHdbRe2BkDfSm__");
}

// "Fzp" must be read as one code and not as "Fz" followed by a stray letter. Numbers follow C
// notation, so X010 is octal 8. A number above 32 bits, or one with too many digits even if its
// value is 1, gives 0xFFFFFFFF. Unknown letters are passed over.
TEST_F(NodeTag, ParsesOnlyTheFirstSection) {
    struct Case {
        const char* name;
        uint32_t bk, fz, fzp, x;
    } cases[] = {
        {"n__KnBkX0x1f__", 1, 0, 0, 31},
        {"leg__KnFzpX0x10__", 0, 0, 1, 16},
        {"a__KnFz__b__KnBk__", 0, 1, 0, 0},
        {"a___KnBkabc-Re_Qz__", 1, 0, 0, 0},
        {"a__KnX4294967296__", 0, 0, 0, 0xFFFFFFFFu},
        {"a__KnX0x00000000000000000000001__", 0, 0, 0, 0xFFFFFFFFu},
        {"a__KnX010__", 0, 0, 0, 8},
        {"a__Bk__", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A name without a section still parses with result 1; its values are simply all zero.
        ASSERT_EQ(kxParseNameAttrs(c.name), 1);
        EXPECT_EQ(Value(KX_NAME_ATTR_BREAK), c.bk) << c.name;
        EXPECT_EQ(Value(KX_NAME_ATTR_FREEZE), c.fz) << c.name;
        EXPECT_EQ(Value(KX_NAME_ATTR_FREEZE2), c.fzp) << c.name;
        EXPECT_EQ(Value(KX_NAME_ATTR_USER_DATA), c.x) << c.name;
    }
}

TEST_F(NodeTag, RebuildingReplacesTheFirstSectionOnly) {
    kxParseNameAttrs("a__KnFz__b");
    kxSetNameAttrValue(KX_NAME_ATTR_FREEZE, 0);
    kxSetNameAttrValue(KX_NAME_ATTR_SKIP, 1);
    // The old section is cut out, which joins "a" and "__b", and the new one goes to the end.
    EXPECT_STREQ(kxBuildNameAttrName(), "a__b__KnSp__");
    kxParseNameAttrs("a__KnFz");
    kxSetNameAttrValue(KX_NAME_ATTR_FREEZE, 0);
    EXPECT_STREQ(kxBuildNameAttrName(), "a");
}

// The range 2 to 10 applies to parsed values as well as to set ones: 0x20 is 32 and becomes 10,
// and 1 is raised to 2.
TEST_F(NodeTag, ClampsValuesToTheirRange) {
    kxSetNameAttrRange(KX_NAME_ATTR_USER_DATA, 2, 10);
    kxParseNameAttrs("a__KnX0x20__");
    EXPECT_EQ(Value(KX_NAME_ATTR_USER_DATA), 10u);
    kxSetNameAttrValueClamped(KX_NAME_ATTR_USER_DATA, 0xFFFFFFFFu);
    EXPECT_EQ(Value(KX_NAME_ATTR_USER_DATA), 10u);
    kxSetNameAttrValueClamped(KX_NAME_ATTR_USER_DATA, 1);
    EXPECT_EQ(Value(KX_NAME_ATTR_USER_DATA), 2u);
}

TEST_F(NodeTag, RefusesWhatDoesNotFit) {
    EXPECT_EQ(kxSetNameAttrPrefix("TooLongX"), 0);
    EXPECT_EQ(kxRegisterNameAttrFlag(1, "Abcdefgh"), 0);
    kxSetNameAttrPrefix("Kn");
    // The loop expects the whole table to be free, although SetUp has already filled part of it;
    // the prefix call just before makes room. Using "Q" each time shows that a repeated name is
    // accepted.
    for (int i = 0; i < KX_NAME_ATTR_TAG_MAX; ++i) EXPECT_EQ(kxRegisterNameAttrFlag(i, "Q"), 1);
    EXPECT_EQ(kxRegisterNameAttrFlag(99, "Z"), 0);
    EXPECT_EQ(kxParseNameAttrs(std::string(600, 'a').c_str()), 0);
}

}  // namespace
