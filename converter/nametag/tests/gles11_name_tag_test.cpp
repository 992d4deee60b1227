// OpenGL ES 1.1 material tags ("__Ki"): what each record change writes, what
// the reader takes back, and how an old tag leaves the name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kxnametag.h"

namespace {

KXGles11MaterialNameAttr Defaults() {
    KXGles11MaterialNameAttr r;
    InitMaterialNameGLES11(&r);
    return r;
}

// The vector may be longer than `size`, so the old name fits in memory even when the encoder is
// told of less room. The name is copied back after a failure too, which lets the short-buffer test
// see whether it was touched.
int Write(std::string* name, const KXGles11MaterialNameAttr& r, size_t size = 512) {
    std::vector<char> buffer(std::max(size, name->size() + 1));
    std::memcpy(buffer.data(), name->c_str(), name->size() + 1);
    const int n = EncodeMaterialNameGLES11(buffer.data(), size, &r);
    *name = buffer.data();
    return n;
}

// `count` receives the decoder's return value, the number of codes it took. The record is not set
// up first, so the decoder must supply the defaults.
KXGles11MaterialNameAttr Read(const std::string& name, int* count = nullptr) {
    KXGles11MaterialNameAttr r;
    const int n = DecodeMaterialNameGLES11(&r, name.c_str());
    if (count) *count = n;
    return r;
}

// Compares all bytes, so a word that a case does not mention must match as well.
bool Same(const KXGles11MaterialNameAttr& a, const KXGles11MaterialNameAttr& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Gles11MaterialTag, Defaults) {
    const KXGles11MaterialNameAttr r = Defaults();
    // The words are compared by position, so this array also pins the order of the fields in the
    // record. Inserting or moving a field means changing it along with the defaults.
    const int32_t material[28] = {0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 1, 0, 4, 5,
                                  0, 0, 5, 1, 4, 0, 0, 1, 3, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(&r.material, material, sizeof material), 0);
    const int32_t texture[9] = {0, 3, 3, 0, 1, 4, 0, 0, 0};
    for (const KXGles11MaterialNameAttrTexture& t : r.texture) EXPECT_EQ(std::memcmp(&t, texture, sizeof texture), 0);
}

// `change` edits a fresh default record; the old tag in `before` is not read into it.
struct Case {
    const char* before;
    std::function<void(KXGles11MaterialNameAttr&)> change;
    const char* after;
};

TEST(Gles11MaterialTag, WritesTheCodesOfChangedValues) {
    // A blend code carries the operation and both factors, so blendOp = 1 alone gives s with the
    // default factors 4 and 5. The write mask counts red as 8 of 15, hence Cw7 with red off.
    // Anisotropy is stored as a power of two: 2 is written 4 and 3 is written 8. Values past a
    // code's range, such as factor 15, write nothing.
    const Case cases[] = {
        {"m", [](auto&) {}, "m"},
        {"m", [](auto& r) { r.material.blend = 0; }, "m__KiBlf"},
        {"m", [](auto& r) { r.material.blendOp = 1; }, "m__KiBls45"},
        {"m", [](auto& r) { r.material.blendOp = 2, r.material.srcFactor = 14, r.material.dstFactor = 0; }, "m__KiBlre0"},
        {"m", [](auto& r) { r.material.blendOp = 3; }, "m"},
        {"m", [](auto& r) { r.material.srcFactor = 15; }, "m"},
        {"m", [](auto& r) { r.material.logic = 1; }, "m__KiLo5"},
        {"m", [](auto& r) { r.material.redWriting = 0; }, "m__KiCw7"},
        {"m", [](auto& r) { r.material.userData = 0xffff; }, "m__KiX0x0000ffff"},
        {"m", [](auto& r) { r.material.blendColor = static_cast<int32_t>(0xff7f00ffu); }, "m__KiBc0xff7f00ff"},
        {"m", [](auto& r) { r.material.manualAlphaRef = 1, r.material.alphaRef = 0x80; }, "m__KiAr80"},
        {"m", [](auto& r) { r.material.manualAlphaRef = 1, r.material.alphaRef = 256; }, "m"},
        {"m", [](auto& r) { r.material.twoSidedLighting = 1, r.texture[0].envMap = 1; }, "m__KiT_T1Me"},
        {"m", [](auto& r) { r.texture[0].filterSet = 1; }, "m__Ki_T1Flln1"},
        {"m", [](auto& r) { r.texture[0].anisotropy = 2; }, "m__Ki_T1An4"},
        {"m", [](auto& r) { r.texture[0].filterSet = 1, r.texture[0].anisotropy = 3; }, "m__Ki_T1Flln8An8"},
        {"m", [](auto& r) { r.texture[0].lodBias = 0x3f000000; }, "m__Ki_T1Lb0x3f000000"},
        {"m", [](auto& r) { r.texture[1].texEnvMode = 8; }, "m__Ki_T2Bs"},
        {"m", [](auto& r) { r.texture[1].texEnvMode = 7; }, "m__Ki_T2Bd2"},
        {"m", [](auto& r) { r.texture[1].texEnvMode = 6; }, "m"},
        {"m", [](auto& r) { r.texture[0].wrapU = 0; }, "m__Ki_T1Ur"},
        {"m", [](auto& r) { r.texture[0].wrapU = 4; }, "m"},
        // An old tag goes whole, up to the next tag.
        {"m__KiNl__Kx", [](auto&) {}, "m__Kx"},
        {"m__KiNlAtr", [](auto& r) { r.material.disableFogging = 1; }, "m__KiNf"},
    };
    for (const Case& c : cases) {
        KXGles11MaterialNameAttr r = Defaults();
        c.change(r);
        std::string name = c.before;
        const int length = Write(&name, r);
        EXPECT_EQ(name, c.after) << c.after;
        const size_t tag = name.find("__Ki");
        // Counts from the tag to the end of the name: "m__KiBlf" has 8 characters with the tag at
        // 1, so the length is 7.
        EXPECT_EQ(length, tag == std::string::npos ? 0 : static_cast<int>(name.size() - tag)) << c.after;
        std::string again = name;
        // Writes from the record just read, not from `r`, so a code that reader and writer
        // understand differently changes the name here. Names without a tag go through this too
        // and must stay as they are.
        Write(&again, Read(name));
        EXPECT_EQ(again, name);
    }
}

TEST(Gles11MaterialTag, ReadsCodesOfBothParts) {
    // `expect` edits a default record, so a row lists just the words that should differ. A row
    // with count 0 and an empty function demands that the refused code left no partial values
    // behind.
    struct ReadCase {
        const char* name;
        int count;
        std::function<void(KXGles11MaterialNameAttr&)> expect;
    };
    // T followed by a digit selects a part, even without the underscore, while a T without one is
    // a material code. In "_T3MeT2Me" the first Me belongs to a skipped part and is not counted;
    // the second sets texture[1]. "Fnll2" reads as n, ll and 2, giving magFilter 0, minFilter 5
    // and anisotropy 1; "Fnl" lacks its number and is dropped whole.
    const ReadCase cases[] = {
        {"a__KiT_T1Me", 2, [](auto& e) { e.material.twoSidedLighting = 1, e.texture[0].envMap = 1; }},
        {"a__KiBlf", 1, [](auto& e) { e.material.blend = 0; }},
        {"a__KiBls12", 1, [](auto& e) { e.material.blendOp = 1, e.material.srcFactor = 1, e.material.dstFactor = 2; }},
        {"a__KiBlsf2", 0, [](auto&) {}},  // factor 15 has no meaning
        {"a__KiBlx12", 0, [](auto&) {}},
        {"a__KiLoc", 1, [](auto& e) { e.material.logic = 1, e.material.logicOp = 12; }},
        {"a__Ki_T2Ln1Lb0x3f800000", 1, [](auto& e) { e.texture[1].lodBias = 0x3f800000; }},
        {"a__Ki_T1Fnll2", 1,
         [](auto& e) { e.texture[0].filterSet = 1, e.texture[0].magFilter = 0, e.texture[0].minFilter = 5,
                       e.texture[0].anisotropy = 1; }},
        {"a__Ki_T1Fnl", 0, [](auto&) {}},
        {"a__Ki_T1Me_T0Nl", 2, [](auto& e) { e.texture[0].envMap = 1, e.material.ignoreLight = 1; }},
        {"a__Ki_T3MeT2Me", 1, [](auto& e) { e.texture[1].envMap = 1; }},
        {"a__KiNl__KiNf", 1, [](auto& e) { e.material.ignoreLight = 1; }},
        {"a__Ki", 0, [](auto&) {}},
    };
    for (const ReadCase& c : cases) {
        KXGles11MaterialNameAttr e = Defaults();
        c.expect(e);
        int count = -1;
        // The read happens inside this check and fills `count`, so the count has to be checked in
        // a later statement.
        EXPECT_TRUE(Same(Read(c.name, &count), e)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(Gles11MaterialTag, ShortBufferLeavesTheName) {
    KXGles11MaterialNameAttr r = Defaults();
    r.material.ignoreLight = 1;
    std::string name = "box__KiNf";
    // The new name "box__KiNl" has 9 characters and needs 10 bytes with its zero, one more than
    // the encoder is given.
    EXPECT_EQ(Write(&name, r, 9), -1);
    EXPECT_EQ(name, "box__KiNf");
}

}  // namespace
