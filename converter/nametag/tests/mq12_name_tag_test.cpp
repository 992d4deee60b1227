// MQ12 material tags ("__Km"): what each record change writes, what the
// reader takes back, and how an old tag leaves the name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kxnametag.h"

namespace {

KXMq12MaterialNameAttr Defaults() {
    KXMq12MaterialNameAttr r;
    InitMaterialNameMQ12(&r);
    return r;
}

// `size` limits the encoder, not the vector, which grows to hold the old name. Whatever the buffer
// contains after the call becomes the name, on failure as well.
int Write(std::string* name, const KXMq12MaterialNameAttr& r, size_t size = 512) {
    std::vector<char> buffer(std::max(size, name->size() + 1));
    std::memcpy(buffer.data(), name->c_str(), name->size() + 1);
    const int n = EncodeMaterialNameMQ12(buffer.data(), size, &r);
    *name = buffer.data();
    return n;
}

// Passes an uninitialised record, so the tests also prove that the decoder sets the words its tag
// does not mention.
KXMq12MaterialNameAttr Read(const std::string& name, int* count = nullptr) {
    KXMq12MaterialNameAttr r;
    const int n = DecodeMaterialNameMQ12(&r, name.c_str());
    if (count) *count = n;
    return r;
}

// A byte comparison, which relies on the record being plain 32-bit words without padding.
bool Same(const KXMq12MaterialNameAttr& a, const KXMq12MaterialNameAttr& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Mq12MaterialTag, Defaults) {
    const KXMq12MaterialNameAttr r = Defaults();
    // Checked by position: sortKey is the word holding 100. A field added in the middle shifts the
    // rest and fails here, even if its own default is right.
    const int32_t material[25] = {0, 0, 0, 0, 0, 0, 100, 0, 0, 1, 4, 5, 0, 5, 1, 4, 0, 0, 1, 3, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(&r.material, material, sizeof material), 0);
    const int32_t texture[12] = {0, 0, 1, 1, 0, 0, 0, 1, 4, 0, -1, 0};
    for (const KXMq12MaterialNameAttrTexture& t : r.texture) EXPECT_EQ(std::memcmp(&t, texture, sizeof texture), 0);
}

// `before` may already hold tags; the record written starts from the defaults plus `change`, so
// codes in an old tag are not carried over.
struct Case {
    const char* before;
    std::function<void(KXMq12MaterialNameAttr&)> change;
    const char* after;
};

TEST(Mq12MaterialTag, WritesTheCodesOfChangedValues) {
    const Case cases[] = {
        {"box", [](auto&) {}, "box"},
        {"box", [](auto& r) { r.material.sortKey = 200; }, "box__KmSk200"},
        {"glass",
         [](auto& r) {
             // Three changed words give Atr, Bl41 and Zwf. The Bl code holds both factors, so the
             // untouched srcFactor appears with its default of 4.
             r.material.alphaMode = 2;
             r.material.dstFactor = 1;
             r.material.depthWriting = 0;
         },
         "glass__KmAtrBl41Zwf"},
        {"floor",
         [](auto& r) {
             // The filter code spells magFilter and then minFilter: the default 1 is l and 5 is
             // ll, which makes "Flll". texture[1] is the part named _T2.
             r.texture[1].wrapU = 0;
             r.texture[1].filterSet = 1;
             r.texture[1].minFilter = 5;
         },
         "floor__Km_T2UcFlll"},
        {"sign",
         [](auto& r) {
             // The switch decides whether the colour is written. A later row sets only the colour
             // and gets no code, and another sets only the switch and gets a colour of zero. The
             // cast keeps the 32 bits in a signed word.
             r.texture[0].borderColorSet = 1;
             r.texture[0].borderColor = static_cast<int32_t>(0xff7f00ffu);
         },
         "sign__Km_T1Bc0xff7f00ff"},
        {"mask", [](auto& r) { r.material.greenWriting = 0; }, "mask__KmCwb"},
        {"m", [](auto& r) { r.material.doubleSide2 = 1; }, "m__KmD2"},
        {"m", [](auto& r) { r.material.blend = 0; }, "m__KmBlf"},
        {"m", [](auto& r) { r.material.sortKey = 0; }, "m__KmSk0"},
        {"m", [](auto& r) { r.material.userData = -1; }, "m__KmX0xffffffff"},
        {"m", [](auto& r) { r.material.logic = 1; }, "m__KmLo5"},
        // Values no code carries.
        {"m", [](auto& r) { r.material.alphaRef = 100; }, "m"},
        {"m", [](auto& r) { r.material.srcFactor = 10; }, "m"},
        {"m", [](auto& r) { r.material.logic = 1, r.material.logicOp = 16; }, "m"},
        {"m", [](auto& r) { r.texture[0].borderColor = 0x1234; }, "m"},
        {"m", [](auto& r) { r.texture[0].borderColorSet = 1; }, "m__Km_T1Bc0x00000000"},
        {"m", [](auto& r) { r.texture[1].chromaKeyLo = 0x10; }, "m__Km_T2Cl0x00000010"},
        {"m", [](auto& r) { r.texture[0].envMap = 1; }, "m__Km_T1Me"},
        // An old tag goes, up to the next tag.
        {"m__KmNl__Kx", [](auto&) {}, "m__Kx"},
        {"m__KmNl", [](auto&) {}, "m"},
        {"m__KmNl__KxD", [](auto& r) { r.material.disableFogging = 1; }, "m__KxD__KmNf"},
    };
    for (const Case& c : cases) {
        KXMq12MaterialNameAttr r = Defaults();
        c.change(r);
        std::string name = c.before;
        const int length = Write(&name, r);
        EXPECT_EQ(name, c.after) << c.before;
        // Measuring to the end of the name works because the new tag goes last, even where the old
        // one stood before another: "m__KmNl__KxD" becomes "m__KxD__KmNf", with a length of 6.
        const size_t tag = name.find("__Km");
        EXPECT_EQ(length, tag == std::string::npos ? 0 : static_cast<int>(name.size() - tag)) << c.after;
        if (tag != std::string::npos) {
            // What was written reads back; values without a code stay at their defaults.
            std::string again = name;
            Write(&again, Read(name));
            EXPECT_EQ(again, name);
        }
    }
}

TEST(Mq12MaterialTag, ReadsCodesOfBothPartsUpToTheNextTag) {
    int count = 0;
    KXMq12MaterialNameAttr r = Read("glass__KmAtrBl41Zwf_T2UcFlll", &count);
    // The five codes are Atr, Bl41, Zwf, Uc and Flll; the _T2 that selects the part is not
    // counted.
    EXPECT_EQ(count, 5);
    // The tag also spells out source factor 4 and the magnification letter l, but these are the
    // defaults and need no line here.
    KXMq12MaterialNameAttr expected = Defaults();
    expected.material.alphaMode = 2;
    expected.material.dstFactor = 1;
    expected.material.depthWriting = 0;
    expected.texture[1].wrapU = 0;
    expected.texture[1].filterSet = 1;
    expected.texture[1].minFilter = 5;
    EXPECT_TRUE(Same(r, expected));

    struct ReadCase {
        const char* name;
        int count;
        std::function<void(KXMq12MaterialNameAttr&)> expect;
    };
    // A code counts even when its value is the default, as in "AtgZcle", which answers 2 and
    // changes nothing. The mask in Cw6 is 4 + 2, green and blue, so red (8) and alpha (1) go off.
    // Ch switches chromaKey on along with its value, whereas Cl sets its value alone.
    const ReadCase cases[] = {
        {"a__KmBlf", 1, [](auto& e) { e.material.blend = 0; }},
        {"a__KmDD2", 2, [](auto& e) { e.material.doubleSide = e.material.doubleSide2 = 1; }},
        {"a__KmAtgZcle", 2, [](auto&) {}},
        {"a__KmAtnZca", 2, [](auto& e) { e.material.alphaFunc = 0, e.material.depthFunc = 7; }},
        {"a__KmAr7f", 1, [](auto& e) { e.material.manualAlphaRef = 1, e.material.alphaRef = 0x7f; }},
        {"a__KmCw6", 1, [](auto& e) { e.material.redWriting = e.material.alphaWriting = 0; }},
        {"a__Km_T1Cl0x10", 1, [](auto& e) { e.texture[0].chromaKeyLo = 0x10; }},
        {"a__Km_T1Ch0xff", 1, [](auto& e) { e.texture[0].chromaKey = 1, e.texture[0].chromaKeyHi = 0xff; }},
        {"a__Km_T1Fnn", 1, [](auto& e) { e.texture[0].filterSet = 1, e.texture[0].magFilter = 0, e.texture[0].minFilter = 0; }},
        {"a__Km_T1Flnl", 1, [](auto& e) { e.texture[0].filterSet = 1, e.texture[0].minFilter = 3; }},
        // Parts past the second are skipped, "_T0" goes back to the material part.
        {"a__Km_T3MeUc_T0Nl", 1, [](auto& e) { e.material.ignoreLight = 1; }},
        // Unknown codes and characters are passed; "__" ends the tag.
        {"a__KmQqNl__KmNf", 1, [](auto& e) { e.material.ignoreLight = 1; }},
        {"a__KmBl4", 0, [](auto&) {}},
        {"a__KmF", 0, [](auto&) {}},
        {"a__Km_T1Fx", 0, [](auto&) {}},
        {"a__Km_T1Fn", 0, [](auto&) {}},  // the minification letter is missing
        {"a__Km", 0, [](auto&) {}},
        {"a", 0, [](auto&) {}},
    };
    for (const ReadCase& c : cases) {
        KXMq12MaterialNameAttr e = Defaults();
        c.expect(e);
        EXPECT_TRUE(Same(Read(c.name, &count), e)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
    // A null name is accepted and counts no codes; what the record then holds is not checked.
    EXPECT_EQ(DecodeMaterialNameMQ12(&r, nullptr), 0);
}

TEST(Mq12MaterialTag, MergeTakesOnlyValuesOffTheirDefaults) {
    // Of these three codes only Nl moves a word off its default. Sk100 and Ur spell out defaults,
    // and the merge cannot tell them from codes that are absent.
    KXMq12MaterialNameAttr source = Read("a__KmNlSk100_T2Ur");
    KXMq12MaterialNameAttr destination = Defaults();
    destination.material.sortKey = 7;
    destination.material.ignoreLight = 0;
    destination.texture[1].wrapU = 2;
    // The source comes first and the destination is changed in place. Since defaults do not
    // travel, a source cannot set a destination value back to its default: sortKey stays 7 and
    // wrapU stays 2.
    MergeMaterialNameMQ12(&source, &destination);
    EXPECT_EQ(destination.material.ignoreLight, 1);
    EXPECT_EQ(destination.material.sortKey, 7);  // the source's is the default
    EXPECT_EQ(destination.texture[1].wrapU, 2);
}

TEST(Mq12MaterialTag, ShortBufferLeavesTheName) {
    KXMq12MaterialNameAttr r = Defaults();
    r.material.sortKey = 200;
    std::string name = "box__KmNl";
    // Ten bytes hold the old name with its zero but not the new one, which has 12 characters and
    // needs 13. The second call passes exactly 13 and answers 12 - 3 = 9, the length without
    // "box".
    EXPECT_EQ(Write(&name, r, 10), -1);
    EXPECT_EQ(name, "box__KmNl");
    EXPECT_EQ(Write(&name, r, 13), 9);
    EXPECT_EQ(name, "box__KmSk200");
}

}  // namespace
