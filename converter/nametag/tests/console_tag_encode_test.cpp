// The console material tag writers ("__Ku", "__Kx", "__Ks", "__Kg"): what
// each record change writes, that the readers take it back, that a tag of
// another kind is left alone and that a short buffer changes nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kxnametag.h"

namespace {

// Copies the bytes instead of casting the pointer, which would break the aliasing rules. It lets a
// case give a float where the record holds an integer word: 1.0f becomes 0x3f800000.
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// One record kind: its defaults, writer and reader.
template <class R, void (*Init)(R*), int (*Encode)(char*, size_t, const R*), int (*Decode)(R*, const char*),
          char Letter>
struct Kind {
    using Record = R;
    // Built letter by letter because a template parameter cannot be pasted into a string literal.
    // The closing zero matters: std::string::find later takes this array as a C string.
    static constexpr char kTag[] = {'_', '_', 'K', Letter, '\0'};
    static R Defaults() {
        R r;
        Init(&r);
        return r;
    }
    // Runs the writer on a copy of the name and stores what the buffer holds afterwards, also when
    // the writer fails, so a caller can check that a failed write changed nothing. `size` is only
    // the room the writer is told of; the buffer itself is at least as long as the old name with
    // its zero, which keeps the memcpy in bounds when a test passes a small `size`.
    static int Write(std::string* name, const R& r, size_t size = 512) {
        std::vector<char> buffer(std::max(size, name->size() + 1));
        std::memcpy(buffer.data(), name->c_str(), name->size() + 1);
        const int n = Encode(buffer.data(), size, &r);
        *name = buffer.data();
        return n;
    }
    // The record goes to the reader uninitialised and the reader's count is dropped, so the reader
    // has to fill in the defaults for values the tag does not carry. The whole-record comparison
    // in Make depends on that.
    static R Read(const std::string& name) {
        R r;
        Decode(&r, name.c_str());
        return r;
    }
};
using Psp = Kind<KXPspMaterialNameAttr, kxInitPspMaterialNameAttr, kxEncodePspMaterialNameAttr,
                 kxDecodePspMaterialNameAttr, 'u'>;
using Xbox = Kind<KXXboxMaterialNameAttr, kxInitXboxMaterialNameAttr, kxEncodeXboxMaterialNameAttr,
                  kxDecodeXboxMaterialNameAttr, 'x'>;
using Ps2 = Kind<KXPs2MaterialNameAttr, kxInitPs2MaterialNameAttr, kxEncodePs2MaterialNameAttr,
                 kxDecodePs2MaterialNameAttr, 's'>;
using Gc = Kind<KXGcMaterialNameAttr, kxInitGcMaterialNameAttr, kxEncodeGcMaterialNameAttr,
                kxDecodeGcMaterialNameAttr, 'g'>;

// The two std::function members hide the record type, so rows for four different records can stand
// in one vector and go through one loop.
struct Case {
    const char* what;
    const char* before;
    const char* after;
    const char* tag;
    std::function<int(std::string*)> write;  // the tag's length
    std::function<bool(const std::string&)> readsBack;
};

// A case that changes one record of kind K and checks its reader gets it back
// (`exact`: the whole record; else only that the write is stable).
template <class K>
Case Make(const char* what, const char* before, const char* after, std::function<void(typename K::Record&)> change,
          bool exact = true) {
    // The record is made once, when the table is built. Both lambdas below copy it, because this
    // local is gone by the time the test calls them; the tag pointer can be kept as it leads to a
    // static array.
    typename K::Record r = K::Defaults();
    change(r);
    return {what, before, after, K::kTag, [r](std::string* name) { return K::Write(name, r); },
            [r, exact](const std::string& name) {
                // With `exact` false the answer is true whatever was read. Rows whose value has no
                // code need that: noLighting = 2 leaves no trace in the name, so no reader could
                // return it.
                const typename K::Record back = K::Read(name);
                return !exact || std::memcmp(&back, &r, sizeof r) == 0;
            }};
}

std::vector<Case> Cases() {
    // Each `change` starts from the defaults, so `after` shows codes just for what moved off them.
    // Slots and layers count from 0 in the records and from 1 in the names: layer[1] is written
    // under _L2, texture[0] under _T1. The three rows ending in false expect the name to stay
    // "mat".
    return {
        Make<Psp>("default record drops the old tag only", "mat__KuNl__KgNf", "mat__KgNf", [](auto&) {}),
        Make<Psp>("a value without a code", "mat", "mat", [](auto& r) { r.noLighting = 2; }, false),
        Make<Psp>("second pass alone", "mat", "mat__Ku_L2Dtf", [](auto& r) { r.layer[1].depthTest = 0; }),
        Make<Psp>("alpha reference without its switch", "mat", "mat",
                  [](auto& r) { r.layer[1].alphaRef = 0x40; }, false),
        Make<Psp>("blend off", "mat", "mat__KuBlf", [](auto& r) { r.layer[0].blend = 0; }),
        Make<Psp>("second pass blend operation", "mat", "mat__Ku_L2Bl4", [](auto& r) { r.layer[1].blendOp = 4; }),
        Make<Psp>("depth function 6 is only the first pass's default", "mat", "mat__Ku_L2Dtg",
                  [](auto& r) { r.layer[0].depthTestFunc = r.layer[1].depthTestFunc = 6; }),
        Make<Psp>("blend colour", "mat", "mat__Ku_T1Bb0x000000ff",
                  [](auto& r) { r.texture[0].texFunc = 2, r.texture[0].envColor = 255; }),
        Make<Psp>("slope with the default value", "mat", "mat__Ku_T1Ls0x3e99999a",
                  [](auto& r) { r.texture[0].lodMode = 2; }),
        Make<Psp>("colour component", "mat", "mat__Ku_T2Na", [](auto& r) { r.texture[1].colorComponent = 0; }),
        Make<Psp>("fixed colours and logic", "mat", "mat__KuSk7Bxa0x123456Lo3Pm0x11223344",
                  [](auto& r) {
                      // Five words give four codes, since logicOpEnable and logicOp share one:
                      // Sk7, Bxa0x123456, Lo3 and Pm0x11223344.
                      r.specularValue = 7;
                      r.layer[0].fixA = 0x123456;
                      r.layer[0].logicOpEnable = 1;
                      r.layer[0].logicOp = 3;
                      r.layer[0].pixelMask = 0x11223344;
                  }),
        Make<Xbox>("blend off", "mat", "mat__KxAbf", [](auto& r) { r.material.blendEnable = 0; }),
        Make<Xbox>("first stage modulate without a light stage", "mat", "mat__Kx_T1BmLf",
                   [](auto& r) { r.texture[0].stage = 1, r.texture[0].lightStage = 2; }),
        Make<Xbox>("bias as float bits", "mat", "mat__Kx_T1Lb0x3f800000",
                   [](auto& r) { r.texture[0].mipmapBias = static_cast<int32_t>(FloatBits(1.0f)); }),
        Make<Xbox>("blend and filter", "mat", "mat__KxAb123g_T3Fln",
                   [](auto& r) {
                       // The four blend words are written as one character each, with letters
                       // following 9, so 1, 2, 3, 16 becomes "123g". The filter keeps its default
                       // magFilter of 1, written l, and minFilter 0 adds n.
                       r.material.blendOp = 1, r.material.blendSrcFactor = 2;
                       r.material.blendDstFactor = 3, r.material.logicOp = 16;
                       r.texture[2].filterSet = 1, r.texture[2].minFilter = 0;
                   }),
        Make<Ps2>("slot 1 blend in the material section", "mat", "mat__KsAbddsd",
                  [](auto& r) { r.texture[0].blendA = 1; }),
        Make<Ps2>("manual mipmap", "mat", "mat__Ks_T1Mp10030",
                  [](auto& r) { r.texture[0].mipmapSet = r.texture[0].mipmapLcm = 1, r.texture[0].mipmapK = 48; }),
        Make<Ps2>("texture alphas", "mat", "mat__KsTa1080", [](auto& r) { r.material.ta0 = 16; }),
        Make<Ps2>("depth mode 1 in both contexts", "mat", "mat__KsZtl_T2Zt1",
                  [](auto& r) { r.texture[0].depthTestMode = r.texture[1].depthTestMode = 1; }),
        Make<Ps2>("fixed blend value in slot 2", "mat", "mat__Ks_T2Ab2sd128z",
                  [](auto& r) {
                      // Inputs 0, 1 and 2 are spelled s, d and z, but a blendC of 2 is replaced by
                      // the number in blendFix. The values therefore end the code as s, d, 128, z.
                      r.texture[1].blendA = 0, r.texture[1].blendB = 1;
                      r.texture[1].blendC = 2, r.texture[1].blendFix = 128, r.texture[1].blendD = 2;
                  }),
        Make<Ps2>("largest sort key", "mat", "mat__KsSk4294967295", [](auto& r) { r.material.sortKey = -1; }),
        Make<Gc>("sort key of ten digits", "mat", "mat__KgSk2147483648",
                 [](auto& r) { r.material.sortKey = INT32_MIN; }),
        Make<Gc>("light blend per slot", "mat", "mat__Kg_T1Lbo_T2Lbf",
                 [](auto& r) { r.texture[0].lodBias = 1, r.texture[1].lodBias = 0; }),
        Make<Gc>("manual alpha reference", "mat", "mat__KgAr080",
                 [](auto& r) { r.material.alphaRef0Set = 1, r.material.alphaRef0 = 128; }),
        Make<Gc>("depth compare off", "mat", "mat__KgZcf", [](auto& r) { r.material.depthCompare = 0; }),
        Make<Gc>("palette bank above 63", "mat", "mat", [](auto& r) {
            r.texture[0].paletteBankSet = 1, r.texture[0].paletteBank = 70;
        }, false),
        Make<Gc>("blend and modulate in slot 2", "mat", "mat__KgAb2340_T2Bm",
                 [](auto& r) {
                     // The blend words 2, 3, 4, 0 become "2340". The 0 for texture[1].blend counts
                     // as a change because that slot's default is 6; in texture[0] it would be the
                     // default.
                     r.material.blendMode = 2, r.material.blendSrcFactor = 3, r.material.blendDstFactor = 4;
                     r.material.blendLogicOp = 0, r.texture[1].blend = 0;
                 }),
    };
}

TEST(ConsoleTagEncode, WritesTheCodesOfEachChangeAndReadsThemBack) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::string name = c.before;
        const int n = c.write(&name);
        const std::string expected = c.after;
        EXPECT_EQ(name, expected);
        // The returned length covers the tag alone, from its "__" to the end of the name. For
        // "mat__KuBlf" the tag is found at 3 and the answer is 10 - 3 = 7; a name without the tag
        // must answer 0.
        const size_t at = expected.find(c.tag);
        EXPECT_EQ(n, at == std::string::npos ? 0 : static_cast<int>(expected.size() - at));
        EXPECT_TRUE(c.readsBack(name)) << name;
        // Writing again over its own tag gives the same name.
        std::string again = name;
        c.write(&again);
        EXPECT_EQ(again, name);
    }
}

TEST(ConsoleTagEncode, EachWriterReplacesOnlyItsOwnTag) {
    KXPspMaterialNameAttr psp = Psp::Defaults();
    psp.doubleSide = 1;
    KXXboxMaterialNameAttr xbox = Xbox::Defaults();
    xbox.material.callback = 1;
    KXPs2MaterialNameAttr ps2 = Ps2::Defaults();
    ps2.material.ignoreLight = 1;
    KXGcMaterialNameAttr gc = Gc::Defaults();
    gc.material.vte = 1;
    KXMaterialNameAttr board;
    kxInitMaterialNameAttr(&board);
    board.material.disableFogging = 1;

    // Every old tag holds a code that its new record does not write, so a tag left as it was shows
    // up in the final string just as a damaged neighbour does.
    std::string name = "wall__KuNf__KxNf__KsNf__KgNf__KqNl";
    Psp::Write(&name, psp);
    Xbox::Write(&name, xbox);
    Ps2::Write(&name, ps2);
    Gc::Write(&name, gc);
    char buffer[256];
    std::strcpy(buffer, name.c_str());
    // This writer is called directly because it has no Kind. ASSERT ends the test here on failure,
    // before the buffer is compared.
    ASSERT_GT(kxEncodeMaterialNameAttr(buffer, sizeof buffer, &board), 0);
    EXPECT_STREQ(buffer, "wall__KuD__KxCb__KsNl__KgVte__KqNf");
}

// Each writer needs room for the whole new name and its zero: one byte less
// answers -1 and leaves the old name and tag in place.
template <class K>
void ExpectExactRoom(const char* start, const typename K::Record& r, const char* after) {
    SCOPED_TRACE(after);
    // For "mat__KgZcf", 10 characters, room is 11: a size of 10 must fail and 11 must succeed with
    // 10 - 3 = 7. The failing call comes first and the second one reuses its name, so `start` has
    // to survive. Both `start` and `after` must have "mat" as their base, since the length is
    // worked out from it.
    const size_t room = std::strlen(after) + 1;
    std::string name = start;
    EXPECT_EQ(K::Write(&name, r, room - 1), -1);
    EXPECT_EQ(name, start);
    EXPECT_EQ(K::Write(&name, r, room), static_cast<int>(std::strlen(after) - std::strlen("mat")));
    EXPECT_EQ(name, after);
}

// Each old name with its zero fits even the short size, so the -1 comes from the new name being
// too long. The first pair is the tightest: "mat__KgNl" and its zero take exactly the 10 bytes
// offered.
TEST(ConsoleTagEncode, AShortBufferLeavesTheNameAsItWas) {
    KXGcMaterialNameAttr gc = Gc::Defaults();
    gc.material.depthCompare = 0;
    ExpectExactRoom<Gc>("mat__KgNl", gc, "mat__KgZcf");
    KXPs2MaterialNameAttr ps2 = Ps2::Defaults();
    ps2.texture[1].envMap = 1;
    ExpectExactRoom<Ps2>("mat__KsNl", ps2, "mat__Ks_T2Me");
    KXXboxMaterialNameAttr xbox = Xbox::Defaults();
    xbox.texture[3].wrapU = 3;
    ExpectExactRoom<Xbox>("mat__KxNl", xbox, "mat__Kx_T4Um");
    KXPspMaterialNameAttr psp = Psp::Defaults();
    psp.layer[1].depthMask = 1;
    ExpectExactRoom<Psp>("mat__KuNl", psp, "mat__Ku_L2Dm1");
}

TEST(ConsoleTagEncode, ValueWriters) {
    char text[16];
    // A writer gets a bare pointer with no count, so `values` must hold as many words as that
    // writer reads, in the order the record keeps them. A shorter list would be read past its end.
    struct Row {
        int (*writer)(char*, size_t, const int32_t*);
        std::vector<int32_t> values;
        const char* expected;  // "" when the row writes nothing
    };
    // Most empty rows sit just past a limit: logic operation 15 is written f and 16 is refused. In
    // the mipmap rows the last word is a signed 12-bit number in three hex digits, so -1 gives
    // "fff", while -2049 lies below the lowest value, -2048.
    const Row rows[] = {
        {kxEncodeLogicOpValue, {1, 15}, "f"},
        {kxEncodeLogicOpValue, {0, 3}, ""},
        {kxEncodeLogicOpValue, {1, 16}, ""},
        {kxEncodePspBlendValue, {0, 0, 2, 3}, "f"},
        {kxEncodePspBlendValue, {1, 0, 2, 3}, ""},
        {kxEncodePspBlendValue, {1, 5, 0, 0}, "5"},
        {kxEncodePspBlendValue, {1, 2, 10, 1}, "2a1"},
        {kxEncodePspBlendValue, {1, 1, 11, 1}, ""},
        {kxEncodeXboxBlendValue, {1, 6, 14, 14, 16}, "6eeg"},
        {kxEncodeXboxBlendValue, {1, 7, 0, 0, 0}, ""},
        {kxEncodeXboxFilterValue, {0, 1, 1}, ""},
        {kxEncodeXboxFilterValue, {1, 2, 8}, "aal"},
        {kxEncodeXboxFilterValue, {1, 1, 3}, "lnl"},
        {kxEncodeXboxFilterValue, {1, 3, 0}, ""},
        {kxEncodePs2BlendValue, {0, 1, 0, 0, 1}, ""},
        {kxEncodePs2BlendValue, {2, 0, 1, 0, 0}, "zsds"},
        {kxEncodePs2BlendValue, {0, 0, 2, 256, 0}, ""},
        {kxEncodePs2MipmapValue, {1, 0, 3, -1}, "03fff"},
        {kxEncodePs2MipmapValue, {1, 0, 0, -2049}, ""},
        {kxEncodePs2MipmapValue, {0, 0, 0, 5}, ""},
        {kxEncodeGcBlendValue, {3, 7, 7, 15}, "377f"},
        {kxEncodeGcBlendValue, {4, 0, 0, 0}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // Fills the buffer anew for each row, so text left by the row before cannot pass for this
        // row's answer. When a row writes nothing, only the returned 0 is checked, not the buffer.
        std::strcpy(text, "junk");
        const int n = row.writer(text, sizeof text, row.values.data());
        EXPECT_EQ(n, static_cast<int>(std::strlen(row.expected)));
        if (n > 0) {
            EXPECT_STREQ(text, row.expected);
        }
    }
}

TEST(ConsoleTagEncode, CodeRowsThroughTheCInterface) {
    // Two words: a switch with its value, and a letters-only code.
    const KXMatNameAttrCode rows[] = {{"Ar#$", 1, 0, 2, nullptr}, {"Cb", 1, 2, 1, nullptr}, {"Lo!", 0, 3, 2, kxEncodeLogicOpValue}};
    const int32_t defaults[5] = {0, 0, 0, 0, 0};
    // The rows name a first word and a word count. Words 0 and 1 give Ar with 0xab as two hex
    // digits, word 2 gives Cb, and words 3 and 4 go through the logic writer as Lo9: 4 + 2 + 3 = 9
    // characters.
    const int32_t part[5] = {1, 0xab, 1, 1, 9};
    char text[16];
    EXPECT_EQ(kxEncodeMatNameAttrCodes(text, sizeof text, part, defaults, rows, 3), 9);
    EXPECT_STREQ(text, "ArabCbLo9");
    // Nine characters need ten bytes with the zero. Unlike the name writers, which keep the old
    // name, this function leaves an empty string when the room is short.
    EXPECT_EQ(kxEncodeMatNameAttrCodes(text, 9, part, defaults, rows, 3), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(kxEncodeMatNameAttrCodes(text, sizeof text, defaults, defaults, rows, 3), 0);
}

// The defaults the exporters compare against are the ones the converter
// libraries start from: every word not listed here is 0.
template <class R>
void ExpectOnlyTheseDefaults(R r, const std::function<std::vector<std::pair<int32_t*, int32_t>>(R&)>& listed) {
    for (auto [word, value] : listed(r)) {
        // The subtraction treats the record as a row of 32-bit words and prints the position of
        // the wrong one.
        EXPECT_EQ(*word, value) << "word " << (word - reinterpret_cast<int32_t*>(&r));
        *word = 0;
    }
    const R zero{};
    EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
}

TEST(ConsoleTagEncode, RecordDefaults) {
    ExpectOnlyTheseDefaults<KXPspMaterialNameAttr>(Psp::Defaults(), [](auto& r) {
        std::vector<std::pair<int32_t*, int32_t>> w = {{&r.specularValue, 100}};
        for (int i = 0; i < 2; ++i) {
            // Has to be a reference: the list holds addresses that are used after this lambda
            // returns, so they must lead into the caller's record and not into a local copy.
            KXPspLayerAttr& l = r.layer[i];
            w.insert(w.end(), {{&l.alphaTest, 1}, {&l.alphaTestFunc, 6}, {&l.alphaMask, 255}, {&l.depthTest, 1},
                               {&l.depthTestFunc, i == 0 ? 6 : 7}, {&l.blend, 1}, {&l.blendSrcFactor, 2},
                               {&l.blendDstFactor, 3}, {&l.logicOp, 5}});
            KXPspTexAttr& t = r.texture[i];
            w.insert(w.end(), {{&t.wrapU, 2}, {&t.wrapV, 2}, {&t.lodSlope, 0x3e99999a}, {&t.colorComponent, 1}});
        }
        return w;
    });
    ExpectOnlyTheseDefaults<KXXboxMaterialNameAttr>(Xbox::Defaults(), [](auto& r) {
        KXXboxMaterialAttr& m = r.material;
        std::vector<std::pair<int32_t*, int32_t>> w = {
            {&m.blendEnable, 1}, {&m.blendSrcFactor, 4}, {&m.blendDstFactor, 5}, {&m.alphaTest, 1},
            {&m.alphaTestFunc, 4}, {&m.depthTest, 1}, {&m.depthTestFunc, 3}, {&m.depthWrite, 1}, {&m.sortKey, 100}};
        for (KXXboxTexAttr& t : r.texture) w.insert(w.end(), {{&t.magFilter, 1}, {&t.minFilter, 4}});
        return w;
    });
    ExpectOnlyTheseDefaults<KXPs2MaterialNameAttr>(Ps2::Defaults(), [](auto& r) {
        // blendA and blendC are not listed, so they are 0. That is why setting blendA to 1 in slot
        // 1 writes "ddsd", the words 1, 1, 0, 1.
        std::vector<std::pair<int32_t*, int32_t>> w = {{&r.material.ta1, 128}, {&r.material.sortKey, 100}};
        for (KXPs2MaterialNameAttrTexture& t : r.texture)
            w.insert(w.end(), {{&t.blendB, 1}, {&t.blendD, 1}, {&t.colorMax, 255}, {&t.alphaMax, 128},
                               {&t.alphaTest, 1}, {&t.alphaTestMode, 6}, {&t.alphaFail, 4}, {&t.depthTest, 1},
                               {&t.depthTestMode, 2}, {&t.depthWrite, 1}});
        return w;
    });
    ExpectOnlyTheseDefaults<KXGcMaterialNameAttr>(Gc::Defaults(), [](auto& r) {
        KXGcMaterialNameAttrMaterial& m = r.material;
        std::vector<std::pair<int32_t*, int32_t>> w = {
            {&m.blendMode, 1},     {&m.blendSrcFactor, 4},   {&m.blendDstFactor, 5},
            {&m.blendLogicOp, 5},  {&m.alphaCompare0, 6},    {&m.alphaCompare1, 7},
            {&m.depthCompare, 1},  {&m.depthCompareMode, 2}, {&m.depthWrite, 1},
            {&m.sortKey, 100}};
        // Starts at 1 because slot 0 differs: its blend and lodBias are 0. The same value can thus
        // be a change in one slot and the default in another, as in the row that writes Lbo for
        // slot 1 and Lbf for slot 2.
        for (int i = 1; i < 4; ++i) w.insert(w.end(), {{&r.texture[i].blend, 6}, {&r.texture[i].lodBias, 1}});
        return w;
    });
}

}  // namespace
