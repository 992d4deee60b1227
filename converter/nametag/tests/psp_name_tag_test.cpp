// PSP material tags ("__Ku"): the decoder, the blend code and the word swaps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kxnametag.h"

namespace {

// These tests cover the PSP tag decoder, the reader and writer of its blend code, and two helpers
// that reorder the bytes of a word. Most go through this function, which turns a name into a
// record and, if asked, the number of codes read. The decoder begins with defaults and follows the
// selectors: L picks one of two layers, T one of two textures, and number 0 leads back to the
// material. The blend tests also call the reader and writer directly on a single layer, to check
// results and limits that a whole name would hide.
KXPspMaterialNameAttr Decode(const std::string& name, int* count = nullptr) {
    KXPspMaterialNameAttr attr;
    const int n = kxDecodePspMaterialNameAttr(&attr, name.c_str());
    if (count) *count = n;
    return attr;
}

// Gets the defaults from the init function and not by decoding an empty tag, so it is an
// independent yardstick for the decoder.
KXPspMaterialNameAttr Defaults() {
    KXPspMaterialNameAttr attr;
    kxInitPspMaterialNameAttr(&attr);
    return attr;
}

bool Same(const KXPspMaterialNameAttr& a, const KXPspMaterialNameAttr& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PspMaterialTag, DecodesTheMaterialLayerAndTextureParts) {
    int count = 0;
    // The six codes are D, Nl, Atn, Ar80, Ur and Vc. "_L1" and "_T1" are not counted and stand for
    // index 0 of their arrays.
    KXPspMaterialNameAttr attr = Decode("wall__KuDNl_L1AtnAr80_T1UrVc", &count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(attr.doubleSide, 1);
    EXPECT_EQ(attr.noLighting, 1);
    EXPECT_EQ(attr.layer[0].alphaTestFunc, 0);
    EXPECT_EQ(attr.layer[0].alphaRefGiven, 1);
    EXPECT_EQ(attr.layer[0].alphaRef, 0x80);
    EXPECT_EQ(attr.texture[0].wrapU, 1);
    EXPECT_EQ(attr.texture[0].wrapV, 0);

    // The full comparison adds what the single checks leave out: nothing else in the record may
    // have moved.
    KXPspMaterialNameAttr expected = Defaults();
    expected.doubleSide = expected.noLighting = 1;
    expected.layer[0].alphaTestFunc = 0;
    expected.layer[0].alphaRefGiven = 1;
    expected.layer[0].alphaRef = 0x80;
    expected.texture[0].wrapU = 1;
    expected.texture[0].wrapV = 0;
    EXPECT_TRUE(Same(attr, expected));
}

TEST(PspMaterialTag, DefaultsOfBothPassesAndTextures) {
    const KXPspMaterialNameAttr attr = Decode("plain");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const KXPspLayerAttr& l = attr.layer[i];
        EXPECT_EQ(l.alphaTest, 1);
        EXPECT_EQ(l.alphaTestFunc, 6);
        EXPECT_EQ(l.alphaRefGiven, 0);
        EXPECT_EQ(l.alphaMask, 255);
        EXPECT_EQ(l.depthTest, 1);
        // Of the values checked here, this is the only one that differs between the two layers.
        EXPECT_EQ(l.depthTestFunc, i == 0 ? 6 : 7);
        EXPECT_EQ(l.blend, 1);
        EXPECT_EQ(l.blendOp, 0);
        EXPECT_EQ(l.blendSrcFactor, 2);
        EXPECT_EQ(l.blendDstFactor, 3);
        EXPECT_EQ(l.logicOpEnable, 0);
        EXPECT_EQ(l.logicOp, 5);
        const KXPspTexAttr& t = attr.texture[i];
        EXPECT_EQ(t.wrapU, 2);
        EXPECT_EQ(t.wrapV, 2);
        EXPECT_EQ(t.lodSlope, 0x3E99999A);
        EXPECT_EQ(t.colorComponent, 1);
    }
    EXPECT_EQ(attr.specularValue, 100);
}

// Layer codes directly after "__Ku" need no selector. Both spellings must give the same record and
// the same count of 2, so the selector itself adds nothing.
TEST(PspMaterialTag, CodesBeforeAnySelectorGoToTheFirstLayer) {
    int direct = 0, selected = 0;
    const KXPspMaterialNameAttr a = Decode("__KuAtgeDtf", &direct);
    const KXPspMaterialNameAttr b = Decode("__Ku_L1AtgeDtf", &selected);
    EXPECT_EQ(direct, 2);
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(Same(a, b));
    EXPECT_EQ(a.layer[0].alphaTestFunc, 7);
    EXPECT_EQ(a.layer[0].depthTest, 0);
}

// A selector works with or without the underscore before it, as "L2" after "Uc" shows in the first
// row. Codes under a part numbered 3 are dropped until the next valid selector, so only the last
// Atf of that row counts.
TEST(PspMaterialTag, SelectorsAndTheEndOfTheTag) {
    struct Case {
        const char* name;
        int count;
        const char* what;
    };
    const Case cases[] = {
        {"m__KuL3AtfDtf_T3UcL2Atf", 1, "parts numbered 3 are skipped"},
        {"m__Ku_L2Atf_L0Nf", 2, "L0 returns to the material part"},
        {"m__Ku_T1Uc_T0Nf", 2, "T0 returns to the material part"},
        {"m__KuNf__KuNl", 1, "a second tag is not read"},
        {"m__KuNf__Atf", 1, "\"__\" ends the tag"},
        {"m__KuNfUc", 1, "texture codes need a texture part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at -1, which no row expects, so a count that was never stored would be noticed.
        int count = -1;
        const KXPspMaterialNameAttr attr = Decode(c.name, &count);
        EXPECT_EQ(count, c.count);
        // These three checks suit all rows, because no row may change the first layer's tests or
        // the second texture's wrap. What the codes did change is checked after the loop.
        EXPECT_EQ(attr.layer[0].alphaTest, 1);
        EXPECT_EQ(attr.layer[0].depthTest, 1);
        EXPECT_EQ(attr.texture[1].wrapU, 2);
    }
    EXPECT_EQ(Decode("m__Ku_L2Atf_L0Nf").layer[1].alphaTest, 0);
    EXPECT_EQ(Decode("m__Ku_T1Uc_T0Nf").noFog, 1);
}

TEST(PspMaterialTag, ValueCodes) {
    // "D2" has a field of its own and does not set doubleSide. "Sk" fills specularValue here,
    // whereas in the other material tags it fills the sort key.
    const KXPspMaterialNameAttr m = Decode("m__KuD2NfAptStoSk50CbX0xdeadbeef");
    EXPECT_EQ(m.doubleSideDup, 1);
    EXPECT_EQ(m.noFog, 1);
    EXPECT_EQ(m.transparency, 3);
    EXPECT_EQ(m.specular, 1);
    EXPECT_EQ(m.specularValue, 50);
    EXPECT_EQ(m.callback, 1);
    // The field is signed and 0xdeadbeef has its top bit set, so the value is compared as
    // unsigned.
    EXPECT_EQ(static_cast<uint32_t>(m.userData), 0xdeadbeefu);

    // The number after "Bxa" must end before the B of "Bxb", though B could pass for a hex digit:
    // fixA is 0x112233. "Loc" is one code that sets two fields, the enable flag and operation 12
    // from the hex digit c.
    const KXPspLayerAttr l = Decode("m__Ku_L2Am7fDtlDm1Bxa0x112233Bxb0x445566Loc"
                                    "Pm0x11223344")
                                 .layer[1];
    EXPECT_EQ(l.alphaMask, 0x7f);
    EXPECT_EQ(l.depthTestFunc, 4);
    EXPECT_EQ(l.depthMask, 1);
    EXPECT_EQ(l.fixA, 0x112233);
    EXPECT_EQ(l.fixB, 0x445566);
    EXPECT_EQ(l.logicOpEnable, 1);
    EXPECT_EQ(l.logicOp, 12);
    EXPECT_EQ(l.pixelMask, 0x11223344);

    const KXPspTexAttr t = Decode("m__Ku_T2VrBrLs0x3f000000Lo0xbf800000Mm3SsCdNaMe").texture[1];
    EXPECT_EQ(t.wrapV, 1);
    EXPECT_EQ(t.texFunc, 3);
    EXPECT_EQ(t.lodMode, 2);
    EXPECT_EQ(t.lodSlope, 0x3f000000);
    EXPECT_EQ(static_cast<uint32_t>(t.lodBias), 0xbf800000u);
    EXPECT_EQ(t.mipmapLevel, 3);
    EXPECT_EQ(t.separateLight, 1);
    EXPECT_EQ(t.colorDouble, 1);
    EXPECT_EQ(t.colorComponent, 0);
    EXPECT_EQ(t.envMap, 1);
}

// "Bb" and "Ls" alone change the function and mode only; with a number they
// set the colour and slope too.
TEST(PspMaterialTag, BlendFunctionAndSlopeModeWithOrWithoutTheirNumbers) {
    // One name holds both forms, so the first texture also shows that the numbers given for the
    // second do not reach it.
    const KXPspMaterialNameAttr a = Decode("m__Ku_T1BbLs_T2Bb0x11223344Ls0x3f800000");
    EXPECT_EQ(a.texture[0].texFunc, 2);
    EXPECT_EQ(a.texture[0].envColor, 0);
    EXPECT_EQ(a.texture[0].lodMode, 2);
    EXPECT_EQ(a.texture[0].lodSlope, 0x3E99999A);
    EXPECT_EQ(a.texture[1].texFunc, 2);
    EXPECT_EQ(a.texture[1].envColor, 0x11223344);
    EXPECT_EQ(a.texture[1].lodMode, 2);
    EXPECT_EQ(a.texture[1].lodSlope, 0x3f800000);
}

// After Bl comes either f for off or an operation digit from 0 to 5; operation 1 may be followed
// by two hex factors, so "1a0" is source 10 and destination 0. The whole code has to fit: 6, a
// factor of b, or one character too many leaves blend 1, operation 0 and factors 2 and 3 as they
// were.
TEST(PspMaterialTag, BlendCodes) {
    struct Case {
        const char* name;
        int count;
        int32_t blend, op, src, dst;
    };
    const Case cases[] = {
        {"__KuBlf", 1, 0, 0, 2, 3},   {"__KuBl5", 1, 1, 5, 2, 3},   {"__KuBl3", 1, 1, 3, 2, 3},
        {"__KuBl1a0", 1, 1, 1, 10, 0}, {"__KuBl0ab", 0, 1, 0, 2, 3}, {"__KuBl6", 0, 1, 0, 2, 3},
        {"__KuBl5x", 0, 1, 0, 2, 3},  {"__KuBlf0", 0, 1, 0, 2, 3},  {"__KuBl", 0, 1, 0, 2, 3},
        {"__KuBl01", 0, 1, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        const KXPspLayerAttr l = Decode(c.name, &count).layer[0];
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(l.blend, c.blend);
        EXPECT_EQ(l.blendOp, c.op);
        EXPECT_EQ(l.blendSrcFactor, c.src);
        EXPECT_EQ(l.blendDstFactor, c.dst);
    }
}

// Nothing is written for the defaults or for values the reader would refuse, such as operation 6
// or factor 11. With blending off the text is just "f", whatever the other fields hold.
TEST(PspMaterialTag, BlendWriterWritesWhatTheReaderReads) {
    struct Case {
        int32_t blend, op, src, dst;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 2, 3, ""},   {0, 4, 1, 1, "f"},  {1, 5, 0, 0, "5"},
        {1, 1, 10, 0, "1a0"}, {1, 0, 11, 0, ""}, {1, 6, 2, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KXPspLayerAttr l;
        kxInitPspLayerAttr(&l, 0);
        l.blend = c.blend;
        l.blendOp = c.op;
        l.blendSrcFactor = c.src;
        l.blendDstFactor = c.dst;
        // Starts with text in it, so an empty result must come from the writer ending the string
        // itself.
        char text[8] = "x";
        const int n = kxWritePspBlendCode(text, sizeof text, &l);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        if (n <= 0) continue;
        KXPspLayerAttr back;
        kxInitPspLayerAttr(&back, 0);
        EXPECT_EQ(kxReadPspBlendCode(&back, text, std::strlen(text)), n);
        EXPECT_EQ(back.blend, c.blend);
        // "f" does not carry the operation, so 4 is lost on the way and only an enabled blend can
        // be compared. The factors are not compared at all, since "5" drops them and the reader
        // leaves 2 and 3.
        if (c.blend) {
            EXPECT_EQ(back.blendOp, c.op);
        }
    }
    KXPspLayerAttr l;
    kxInitPspLayerAttr(&l, 0);
    // Operation 1 needs its factors, so the text would be "123" and take four bytes with its zero.
    // The three bytes given are too few; the writer returns -1 and leaves an empty string, not a
    // cut code.
    l.blendOp = 1;
    char small[3] = "xx";
    EXPECT_EQ(kxWritePspBlendCode(small, sizeof small, &l), -1);
    EXPECT_STREQ(small, "");
    // The length bounds the reader, whatever follows.
    EXPECT_EQ(kxReadPspBlendCode(&l, "1a0", 2), 0);
}

// Each name sits in a block of exactly its size, so a read past its zero
// trips the address sanitizer.
TEST(PspMaterialTag, CutNamesNeverReadPastTheirEnd) {
    struct Case {
        const char* name;
        int count;
    };
    const Case cases[] = {
        {"__KuAr8", 0},  {"__KuX0x12", 1}, {"__KuBl0", 0},   {"wall__Ku", 0}, {"__KuL", 0},
        {"__KuT1", 0},   {"__KuBl", 0},    {"__KuLo", 0},    {"__Ku_T1Ls0x", 1}, {"__Ku_", 0},
        {"__KuX", 0},    {"__KuAm", 0},    {"__Ku_T1Mm", 0}, {"__KuD_", 1},   {"__K", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One more than the length, so that the closing zero is copied and is the last byte of the
        // block.
        const size_t size = std::strlen(c.name) + 1;
        std::unique_ptr<char[]> exact(new char[size]);
        std::memcpy(exact.get(), c.name, size);
        KXPspMaterialNameAttr attr;
        EXPECT_EQ(kxDecodePspMaterialNameAttr(&attr, exact.get()), c.count);
    }
    KXPspMaterialNameAttr attr;
    // A null name gives no codes and is not read.
    EXPECT_EQ(kxDecodePspMaterialNameAttr(&attr, nullptr), 0);
}

TEST(PspMaterialTag, WordSwaps) {
    // Only the second and the last byte change places, 22 with 44; 11 and 33 stay. The other
    // helper reverses all four bytes.
    EXPECT_EQ(kxSwapRedBlue(0x11223344u), 0x11443322u);
    EXPECT_EQ(kxSwapBytes32(0x11223344u), 0x44332211u);
}

}  // namespace
