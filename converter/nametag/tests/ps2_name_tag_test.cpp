// PlayStation 2 ("__Ks") and GameCube ("__Kg") material tags and their
// conversion into each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kxnametag.h"

namespace {

// These tests check the decoders for PlayStation 2 and GameCube material tags and the two
// conversions between their records. A decoder fills the record with defaults, walks the sections
// of its own tag, sends each code to the material or to a texture part, and returns how many codes
// it read. A conversion takes the destination first and changes only what it has a mapping for,
// leaving the rest as it was. Many tests therefore put a marker value in the destination
// beforehand, to tell a written field from an untouched one.
KXPs2MaterialNameAttr Ps2Defaults() {
    KXPs2MaterialNameAttr attr;
    kxInitPs2MaterialNameAttr(&attr);
    return attr;
}

// Compares raw bytes, so a change in a field that no test names is noticed too.
bool SameRecord(const KXPs2MaterialNameAttr& a, const KXPs2MaterialNameAttr& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Ps2MaterialTag, EmptySectionAndNoTagKeepTheDefaults) {
    for (const char* name : {"wood__Ks", "wood", "wood__KqD", ""}) {
        KXPs2MaterialNameAttr attr;
        // The filler shows any byte the decoder fails to set: the record must equal the defaults
        // although it started as 0x5a throughout.
        std::memset(&attr, 0x5a, sizeof attr);
        EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, name), 0) << name;
        EXPECT_TRUE(SameRecord(attr, Ps2Defaults())) << name;
    }
    // A null name counts as a name without a tag.
    KXPs2MaterialNameAttr attr;
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, nullptr), 0);
}

TEST(Ps2MaterialTag, SectionsGoToTheirPartsAndEndAtTheNextTag) {
    KXPs2MaterialNameAttr attr;
    // Six codes are counted: D, Nl, Bd, Uc, Atg and Zwf. The selectors add nothing, and the D
    // behind "__Kg" belongs to another tag.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "mat__KsDNl_T1BdUc_T2AtgZwf__KgD"), 6);
    // Starting from the defaults and changing just the expected fields makes the comparison fail
    // on stray writes as well.
    KXPs2MaterialNameAttr want = Ps2Defaults();
    want.material.doubleSide = 1;
    want.material.ignoreLight = 1;
    want.texture[0].texFunction = 2;
    want.texture[0].wrapU = 1;
    want.texture[1].alphaTestMode = 6;
    want.texture[1].depthWrite = 0;
    EXPECT_TRUE(SameRecord(attr, want));
}

// Codes for a drawing context that stand in the material section land in texture[0], while Ta, Sk
// and X stay in the material. Cc1ff40 splits by position into the digit 1, the colour limit ff and
// the alpha limit 40, with nothing between them to separate the numbers.
TEST(Ps2MaterialTag, MaterialSectionGsCodesSetContextOne) {
    KXPs2MaterialNameAttr attr;
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__KsCc1ff40Ar80AfzZtlTa10ffSk7X0x1f"), 7);
    EXPECT_EQ(attr.texture[0].colorClampSet, 1);
    EXPECT_EQ(attr.texture[0].colorMax, 0xff);
    EXPECT_EQ(attr.texture[0].alphaMax, 0x40);
    EXPECT_EQ(attr.texture[0].alphaRefSet, 1);
    EXPECT_EQ(attr.texture[0].alphaRef, 0x80);
    EXPECT_EQ(attr.texture[0].alphaFail, 2);
    EXPECT_EQ(attr.texture[0].depthTestMode, 1);
    EXPECT_EQ(attr.material.ta0, 0x10);
    EXPECT_EQ(attr.material.ta1, 0xff);
    EXPECT_EQ(attr.material.sortKey, 7);
    EXPECT_EQ(attr.material.userData, 0x1f);
    // The second context must not receive a copy of what the material section set for the first.
    EXPECT_EQ(attr.texture[1].alphaRefSet, 0);
    // "Ztl" is context 1's spelling of ALWAYS, "Zt1" context 2's.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__Ks_T2ZtlZt1"), 1);
    EXPECT_EQ(attr.texture[1].depthTestMode, 1);
}

// The four items after Ab are A, B, C and D, with s as 0, d as 1 and z as 2. A number in the place
// of C sets C to 2 and goes into blendFix, so "sz128d" gives 0, 2, 2 with FIX 128 and D 1. The
// code is taken whole or not at all: a bad item, a missing one or an extra one leaves all five
// fields at their defaults 0, 1, 0, 0, 1.
TEST(Ps2MaterialTag, AlphaBlendItems) {
    struct Case {
        const char* name;
        int count;
        int a, b, c, fix, d;
    };
    const Case cases[] = {
        {"m__KsAbsdsd", 1, 0, 1, 0, 0, 1},
        {"m__KsAbzzdz", 1, 2, 2, 1, 0, 2},
        {"m__KsAbsz128d", 1, 0, 2, 2, 128, 1},
        {"m__KsAbsz255d", 1, 0, 2, 2, 255, 1},
        {"m__KsAbsz256d", 0, 0, 1, 0, 0, 1},  // FIX above 255
        {"m__KsAbsxsd", 0, 0, 1, 0, 0, 1},    // unknown item
        {"m__KsAbsds", 0, 0, 1, 0, 0, 1},     // D missing
        {"m__KsAbsdsdd", 0, 0, 1, 0, 0, 1},   // one item too many
    };
    for (const Case& c : cases) {
        KXPs2MaterialNameAttr attr;
        EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, c.name), c.count) << c.name;
        const KXPs2MaterialNameAttrTexture& t = attr.texture[0];
        EXPECT_EQ(t.blendA, c.a) << c.name;
        EXPECT_EQ(t.blendB, c.b) << c.name;
        EXPECT_EQ(t.blendC, c.c) << c.name;
        EXPECT_EQ(t.blendFix, c.fix) << c.name;
        EXPECT_EQ(t.blendD, c.d) << c.name;
    }
    KXPs2MaterialNameAttr attr;
    // In the second part the code is spelled "Ab2", so this 2 belongs to the code and the items
    // are z, s, d and s.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__Ks_T2Ab2zsds"), 1);
    EXPECT_EQ(attr.texture[1].blendA, 2);
    EXPECT_EQ(attr.texture[0].blendA, 0);
}

// The five characters after Mp are one digit for LCM, one for L and three hex digits for K. K is a
// signed 12-bit number: 7ff is 2047, and 800 has the sign bit set and becomes -2048.
TEST(Ps2MaterialTag, MipmapCode) {
    KXPs2MaterialNameAttr attr;
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__Ks_T1Mp137ff"), 1);
    EXPECT_EQ(attr.texture[0].mipmapSet, 1);
    EXPECT_EQ(attr.texture[0].mipmapLcm, 1);
    EXPECT_EQ(attr.texture[0].mipmapL, 3);
    EXPECT_EQ(attr.texture[0].mipmapK, 0x7ff);
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__Ks_T1Mp00800"), 1);
    EXPECT_EQ(attr.texture[0].mipmapK, -2048);
    // A letter where L stands: no code; the reading goes on after it.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__Ks_T1Mp0a3ffMe"), 1);
    // The calls before had set this flag in the same record, so 0 also shows that each decode
    // begins with fresh defaults.
    EXPECT_EQ(attr.texture[0].mipmapSet, 0);
    EXPECT_EQ(attr.texture[0].envMap, 1);
}

TEST(Ps2MaterialTag, UnknownTexturePartReadsNothingUntilTheNextKnownOne) {
    KXPs2MaterialNameAttr attr;
    // The D behind "_T3" is a material code, yet it is skipped as well, since the unknown part
    // stays open until "_T1". Only Me and Vr are counted.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__Ks_T3MeUcD_T1Me_T3Vc_T2Vr"), 2);
    EXPECT_EQ(attr.material.doubleSide, 0);
    EXPECT_EQ(attr.texture[0].envMap, 1);
    EXPECT_EQ(attr.texture[0].wrapV, 0);
    EXPECT_EQ(attr.texture[1].wrapV, 2);
}

TEST(Ps2MaterialTag, CodesOfTheWrongSectionOrValueAreSkipped) {
    KXPs2MaterialNameAttr attr;
    // "Me" is a texture code, "Pb64" out of range, "Ta1" one hex digit short.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__KsMeTa1_T1Pb64Pb63"), 1);
    EXPECT_EQ(attr.texture[0].envMap, 0);
    EXPECT_EQ(attr.texture[0].paletteBankSet, 1);
    EXPECT_EQ(attr.texture[0].paletteBank, 63);
    // "Ta1" must not leave half a value behind: ta0 keeps its default and does not become 1.
    EXPECT_EQ(attr.material.ta0, 0);
}

TEST(Ps2MaterialTag, NumbersOfTenDigitsReadEleventhRefuses) {
    KXGcMaterialNameAttr gc;
    EXPECT_EQ(kxDecodeGcMaterialNameAttr(&gc, "m__KgSk123456789"), 1);
    EXPECT_EQ(gc.material.sortKey, 123456789);
    KXPs2MaterialNameAttr attr;
    // Both numbers have ten characters, the "0x" included. They are read as unsigned 32-bit values
    // and stored in signed fields, so 4294967295 becomes -1 and 0xfffffffe becomes -2.
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__KsSk4294967295X0xfffffffe"), 2);
    EXPECT_EQ(attr.material.sortKey, -1);
    EXPECT_EQ(attr.material.userData, -2);
    EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, "m__KsSk12345678901X0x123456789"), 0);
    // The refused number leaves the default of 100, not the -1 from the call before.
    EXPECT_EQ(attr.material.sortKey, 100);
}

TEST(Ps2MaterialTag, CodeAtTheEndOfTheNameStopsThere) {
    // Values cut by the end of the name are refused without reading past it.
    const char* names[] = {"m__KsTa1", "m__KsCc1f", "m__KsAr1", "m__KsAbsd", "m__Ks_T1Mp1", "m__KsX", "m__KsSk0x"};
    for (const char* name : names) {
        const std::string copy = name;  // exact-size heap block: ASan sees any read past its end
        KXPs2MaterialNameAttr attr;
        EXPECT_EQ(kxDecodePs2MaterialNameAttr(&attr, copy.c_str()), 0) << name;
    }
}

TEST(Ps2GcMaterialTag, GameCubeSections) {
    KXGcMaterialNameAttr attr;
    // Ab1675 is read digit by digit as mode 1, source 6, destination 7 and logic operation 5. In
    // Ar080 the first 0 picks the reference and 80 is its hex value. Together with Acle0, Bd2, Um,
    // Lbf and Pb3 that makes seven codes.
    EXPECT_EQ(kxDecodeGcMaterialNameAttr(&attr, "m__KgAb1675Acle0Ar080_T1Bd2Um_T4LbfPb3__KsD"), 7);
    EXPECT_EQ(attr.material.blendMode, 1);
    EXPECT_EQ(attr.material.blendSrcFactor, 6);
    EXPECT_EQ(attr.material.blendDstFactor, 7);
    EXPECT_EQ(attr.material.blendLogicOp, 5);
    EXPECT_EQ(attr.material.alphaCompare0, 2);
    EXPECT_EQ(attr.texture[0].blend, 6);
    EXPECT_EQ(attr.texture[0].wrapU, 3);
    EXPECT_EQ(attr.texture[3].lodBias, 0);
    // The tag has no "_T2" section, so this part shows the defaults.
    EXPECT_EQ(attr.texture[1].blend, 6);
    EXPECT_EQ(attr.texture[1].lodBias, 1);
    EXPECT_EQ(attr.material.doubleSide, 0);
    EXPECT_EQ(kxDecodeGcMaterialNameAttr(&attr, "m__KgAb4000Ar080"), 1);  // mode 4 refused
    EXPECT_EQ(attr.material.blendMode, 1);
    EXPECT_EQ(attr.material.alphaRef0Set, 1);
    EXPECT_EQ(attr.material.alphaRef0, 0x80);
}

// One round trip: the GameCube blend going in, the PlayStation 2 terms it must give, and the
// GameCube blend coming back. The last three can differ from the first, because several GameCube
// settings lead to the same terms.
struct BlendCase {
    int mode, source, destination;
    int a, b, c, fix, d;
    int backMode, backSource, backDestination;
};

// The terms mean (A - B) * C + D, with 0 for Cs, 1 for Cd and 2 for zero in A, B and D. A C of 2
// takes FIX, where 128 counts as one. So source 1 and destination 1 become 0, 2, 2, 128, 1: (Cs -
// 0) * 1 + Cd.
TEST(Ps2GcMaterialTag, BlendRecordConvertsBothWays) {
    const BlendCase cases[] = {
        {1, 4, 5, 0, 1, 0, 0, 1, 1, 4, 5},    // the defaults
        {1, 1, 1, 0, 2, 2, 128, 1, 1, 1, 1},
        {1, 6, 1, 0, 2, 1, 0, 1, 1, 6, 1},
        {0, 4, 5, 0, 2, 2, 128, 2, 0, 4, 5},  // no blend: Cs
        {3, 4, 5, 2, 0, 2, 128, 1, 3, 4, 5},  // subtract
        {1, 1, 0, 0, 2, 2, 128, 2, 0, 4, 5},  // the same Cs comes back as no blend
    };
    for (const BlendCase& c : cases) {
        KXGcMaterialNameAttr gc;
        kxInitGcMaterialNameAttr(&gc);
        gc.material.blendMode = c.mode;
        gc.material.blendSrcFactor = c.source;
        gc.material.blendDstFactor = c.destination;
        KXPs2MaterialNameAttr ps2 = Ps2Defaults();
        // No row expects 9 here, so a conversion that wrote nothing would fail.
        ps2.texture[0].blendA = 9;
        kxConvertMaterialNameAttrGcToPs2(&ps2, &gc);
        const KXPs2MaterialNameAttrTexture& t = ps2.texture[0];
        EXPECT_EQ(t.blendA, c.a) << c.mode << c.source << c.destination;
        EXPECT_EQ(t.blendB, c.b);
        EXPECT_EQ(t.blendC, c.c);
        EXPECT_EQ(t.blendFix, c.fix);
        EXPECT_EQ(t.blendD, c.d);

        KXGcMaterialNameAttr back;
        kxInitGcMaterialNameAttr(&back);
        // No row expects mode 2 back, so a mode left untouched would show.
        back.material.blendMode = 2;
        kxConvertMaterialNameAttrPs2ToGc(&back, &ps2);
        EXPECT_EQ(back.material.blendMode, c.backMode);
        EXPECT_EQ(back.material.blendSrcFactor, c.backSource);
        EXPECT_EQ(back.material.blendDstFactor, c.backDestination);
    }
}

TEST(Ps2GcMaterialTag, BlendsWithoutARowOrWithoutColour) {
    KXGcMaterialNameAttr gc;
    kxInitGcMaterialNameAttr(&gc);
    gc.material.blendSrcFactor = 2;  // (2, 3) has no row: nothing converts
    gc.material.blendDstFactor = 3;
    KXPs2MaterialNameAttr ps2 = Ps2Defaults();
    ps2.texture[0].blendA = 9;
    kxConvertMaterialNameAttrGcToPs2(&ps2, &gc);
    EXPECT_EQ(ps2.texture[0].blendA, 9);
    // Mode 2 must leave the blend terms alone too.
    gc.material.blendMode = 2;
    kxConvertMaterialNameAttrGcToPs2(&ps2, &gc);
    EXPECT_EQ(ps2.texture[0].blendA, 9);

    // Blends that reduce to a plain value are recognised before the table of factors matters. With
    // A equal to B, or FIX 0, only D is left: Cs gives mode 0, Cd gives factors 0 and 1, and zero
    // gives 0 and 0. The last row keeps half of both colours and has no counterpart, so mode 2
    // stays as it was set.
    struct Case {
        int a, b, c, fix, d;
        int mode, source, destination;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, 4, 5},    // A = B: D alone, Cs
        {0, 2, 2, 0, 1, 1, 0, 1},    // FIX 0: Cd
        {1, 1, 1, 0, 2, 1, 0, 0},    // zero
        {0, 1, 2, 64, 1, 2, 4, 5},   // a real blend without a row: unchanged
    };
    for (const Case& c : cases) {
        KXPs2MaterialNameAttr from = Ps2Defaults();
        from.texture[0].blendA = c.a;
        from.texture[0].blendB = c.b;
        from.texture[0].blendC = c.c;
        from.texture[0].blendFix = c.fix;
        from.texture[0].blendD = c.d;
        KXGcMaterialNameAttr out;
        kxInitGcMaterialNameAttr(&out);
        out.material.blendMode = 2;
        kxConvertMaterialNameAttrPs2ToGc(&out, &from);
        EXPECT_EQ(out.material.blendMode, c.mode) << c.a << c.b << c.c << c.d;
        EXPECT_EQ(out.material.blendSrcFactor, c.source);
        EXPECT_EQ(out.material.blendDstFactor, c.destination);
    }
}

// Alpha references are scaled between the two records: 255 on the GameCube side is 128 on the
// other, and 128 comes back as 255. One-way rows lose detail: blend 1 becomes texture function 2
// and returns as 6, and wrap 3 becomes 2 and stays 2.
TEST(Ps2GcMaterialTag, MappedAndOneWayRows) {
    KXGcMaterialNameAttr gc;
    kxInitGcMaterialNameAttr(&gc);
    gc.material.doubleSide = 1;
    gc.material.userData = 77;
    gc.material.alphaCompare0 = 7;
    gc.material.alphaRef0 = 255;
    gc.material.depthCompareMode = 1;
    gc.texture[0].blend = 1;  // Bd: decal, one way
    gc.texture[0].wrapU = 3;  // mirror: repeat, one way
    gc.texture[1].wrapV = 1;
    gc.texture[1].paletteBankSet = 1;
    gc.texture[1].paletteBank = 12;
    KXPs2MaterialNameAttr ps2 = Ps2Defaults();
    EXPECT_GT(kxConvertMaterialNameAttrGcToPs2(&ps2, &gc), 0);
    EXPECT_EQ(ps2.material.doubleSide, 1);
    EXPECT_EQ(ps2.material.userData, 77);
    EXPECT_EQ(ps2.texture[0].alphaTestMode, 1);
    EXPECT_EQ(ps2.texture[0].alphaRef, 128);
    EXPECT_EQ(ps2.texture[0].depthTestMode, 3);
    EXPECT_EQ(ps2.texture[0].texFunction, 2);
    EXPECT_EQ(ps2.texture[0].wrapU, 2);
    EXPECT_EQ(ps2.texture[1].texFunction, 2);  // GameCube texture 2 default Bd2
    EXPECT_EQ(ps2.texture[1].wrapV, 1);
    EXPECT_EQ(ps2.texture[1].paletteBank, 12);

    KXGcMaterialNameAttr back;
    kxInitGcMaterialNameAttr(&back);
    ps2.texture[0].alphaTest = 0;  // off: compare always
    ps2.texture[0].alphaTestMode = 6;
    // The reference is still converted while the alpha test is off; only the compare function is
    // overridden.
    ps2.texture[0].alphaRef = 128;
    kxConvertMaterialNameAttrPs2ToGc(&back, &ps2);
    EXPECT_EQ(back.material.alphaCompare0, 7);
    EXPECT_EQ(back.material.alphaRef0, 255);
    EXPECT_EQ(back.texture[0].blend, 6);  // decal back as Bd2
    EXPECT_EQ(back.texture[0].wrapU, 2);
    EXPECT_EQ(back.material.depthCompareMode, 1);
}

}  // namespace
