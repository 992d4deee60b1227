// Standard-shader keys, the key table and the macro list, without a device.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kxruntime_d3d9.h"

namespace {

// Tests how a shader profile becomes a 16-byte key, how keys are kept in a table of fixed
// capacity, and how a profile becomes a list of macros. Hex turns a key into text so that a
// mismatch can be read byte by byte. The table is library state placed in memory that the fixture
// owns, so Start must come before registration and TearDown detaches it afterwards. Profiles are
// filled by hand or derived from a material, then packed, registered or passed to Macros, which
// returns the definitions by name.
std::string Hex(const KXStdShaderKey &k)
{
    std::string s;
    // Four characters hold a space, two hex digits and the terminator.
    char b[4];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", k.bytes[i]);
        s += b;
    }
    return s;
}

class StdShaderTable : public ::testing::Test {
protected:
    // A settings array passed in must hold KXE_STDSET_COUNT values, because the whole array is
    // copied; null keeps the defaults. Calling Start again would replace the memory under the
    // table.
    void Start(Sint32 capacity, const Sint32 *settings = nullptr)
    {
        Sint32 s[KXE_STDSET_COUNT];
        kxInitStdShaderSettings(s);
        if (settings) std::memcpy(s, settings, sizeof s);
        memory.assign(static_cast<size_t>(kxGetStdShaderWorkSize(capacity)) / 8 + 1, 0);
        kxInitStdShader(s, memory.data(), capacity);
    }
    // The library is given a null work area before the vector is destroyed, so it does not go on
    // using freed memory in the next test.
    void TearDown() override
    {
        Sint32 s[KXE_STDSET_COUNT];
        kxInitStdShaderSettings(s);
        kxInitStdShader(s, nullptr, 0);
    }
    std::vector<uint64_t> memory;
};

// The list ends at an entry with a null name. Names and definitions are copied into strings
// because the list and its text area disappear on return.
std::map<std::string, std::string> Macros(const KXStdShaderProfile &p)
{
    KXStdShaderMacro list[KXD_STDSHADER_MACRO_CAPACITY];
    std::vector<char> text(KXD_STDSHADER_MACRO_TEXT);
    std::map<std::string, std::string> out;
    EXPECT_EQ(kxBuildStdShaderMacros(&p, list, text.data()), 0);
    for (const KXStdShaderMacro *m = list; m->name; ++m) out[m->name] = m->definition;
    return out;
}

TEST(StdShaderKey, ZeroAndPrimitiveProfilesPackToTheirBytes)
{
    KXStdShaderProfile p;
    kxInitStdShaderProfile(&p);
    KXStdShaderKey k;
    kxPackStdShaderKey(&k, &p);
    // The coordinate slots are stored with 3 added, so a slot of 0 packs as binary 011. They start
    // at bit 42, lowest bit first: slots 0 and 1 set bits 2, 3, 5 and 6 of byte 5, which gives 6C.
    EXPECT_EQ(Hex(k), "00 00 00 00 00 6C DB B6 01 00 00 00 00 00 00 00");
    kxMakePrimitiveStdShaderKey(&k, 1, 1, 0, 0, 0);
    // Compared with the zero profile, this key has bits 2, 7 and 8 set: 84 in byte 0 and 01 in
    // byte 1.
    EXPECT_EQ(Hex(k), "84 01 00 00 00 6C DB B6 01 00 00 00 00 00 00 00");
}

TEST(StdShaderKey, EveryFieldSurvivesPackingAtBothEndsOfItsRange)
{
    // The widths in key order; coordinate slots run from -3.
    const int widths[KXE_STDPROF_COUNT] = {1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                           1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 6, 8};
    int bits = 0;
    for (int w : widths) bits += w;
    // 80 bits fill ten bytes, which is why bytes 10 to 15 must stay zero in the loop below.
    EXPECT_EQ(bits, 80);
    for (int field = 0; field < KXE_STDPROF_COUNT; ++field) {
        const bool slot = field >= KXE_STDPROF_TEXCOORD0 && field < KXE_STDPROF_TEXCOORD0 + 8;
        // A field of width w runs from 0 to 2^w - 1, and a coordinate slot is shifted down by 3.
        // Three bits thus cover -3 to 4 for a slot.
        for (Sint32 v : {slot ? -3 : 0, (1 << widths[field]) - 1 + (slot ? -3 : 0)}) {
            KXStdShaderProfile p, back;
            kxInitStdShaderProfile(&p);
            p.field[field] = v;
            KXStdShaderKey k;
            kxPackStdShaderKey(&k, &p);
            for (int b = 10; b < 16; ++b) EXPECT_EQ(k.bytes[b], 0) << field;
            kxUnpackStdShaderKey(&k, &back);
            // One field is changed at a time and the whole profile is compared, so a value that
            // spills into a neighbouring field is caught too.
            EXPECT_EQ(std::memcmp(&p, &back, sizeof p), 0) << "field " << field << " value " << v;
        }
    }
}

TEST(StdShaderKey, KeysCompareByteByByteFromTheFirst)
{
    KXStdShaderKey a{}, b{};
    a.bytes[0] = 1;
    b.bytes[15] = 0xFF;
    // The first byte decides, even against 0xFF in the last one. Comparing the key as
    // little-endian integers would reverse this order.
    EXPECT_EQ(kxCompareStdShaderKey(&a, &b), 1);
    EXPECT_EQ(kxCompareStdShaderKey(&b, &a), -1);
    b = a;
    EXPECT_EQ(kxCompareStdShaderKey(&a, &b), 0);
}

TEST_F(StdShaderTable, StartRegistersThePrimitiveAndEnvelopeKeysOnce)
{
    Start(64);
    Sint32 registered = 0, compiled = -1;
    kxGetStdShaderCounts(nullptr, &registered, &compiled);
    // The defaults are 2 * 2 * 2 * 3 = 24 primitive keys and 2 * 3 = 6 envelope keys.
    EXPECT_EQ(registered, 30);
    EXPECT_EQ(compiled, 0);
    int next = 0;
    // Registering a known key returns its existing index, so these loops must run in the same
    // order as the start-up registration. The three kinds pass the flag pairs 0 0, 1 0 and 1 1.
    for (Sint32 lighting = 0; lighting < 2; ++lighting)
        for (Sint32 normal = 0; normal < 2; ++normal)
            for (Sint32 colour = 0; colour < 2; ++colour)
                for (Sint32 kind = 0; kind < 3; ++kind)
                    EXPECT_EQ(kxAddPrimitiveStdShaderKey(lighting, normal, colour, kind > 0, kind == 2), next++);
    for (Sint32 colour = 0; colour < 2; ++colour)
        for (Sint32 mode = 0; mode < 3; ++mode) {
            KXStdShaderProfile p;
            kxInitStdShaderProfile(&p);
            p.field[KXE_STDPROF_VTX_COLOR] = colour;
            p.field[KXE_STDPROF_VTX_TFM_MODE] = mode;
            EXPECT_EQ(kxRegisterStdShaderProfile(&p), next++);
        }
    kxGetStdShaderCounts(nullptr, &registered, nullptr);
    EXPECT_EQ(registered, 30);

    // A waiting key goes with a reset; the defaults come back.
    KXStdShaderProfile p;
    kxInitStdShaderProfile(&p);
    p.field[KXE_STDPROF_TEX_OPACITY] = 1;
    EXPECT_EQ(kxRegisterStdShaderProfile(&p), 30);
    kxResetStdShaderKeys();
    kxGetStdShaderCounts(nullptr, &registered, nullptr);
    EXPECT_EQ(registered, 30);
}

TEST_F(StdShaderTable, AFullTableRefusesNewKeysAndKeepsTheOldOnes)
{
    // The 30 defaults leave room for exactly one more key.
    Start(31);
    KXStdShaderProfile p;
    kxInitStdShaderProfile(&p);
    p.field[KXE_STDPROF_TEX_ADD] = 1;
    EXPECT_EQ(kxRegisterStdShaderProfile(&p), 30);
    p.field[KXE_STDPROF_TEX_MODULATE] = 1;
    // With a second field set this is a new key, and the table has no slot left for it.
    EXPECT_EQ(kxRegisterStdShaderProfile(&p), -1);
    Sint32 registered = 0;
    kxGetStdShaderCounts(nullptr, &registered, nullptr);
    EXPECT_EQ(registered, 31);
}

TEST_F(StdShaderTable, TextureDrawFlagOffKeepsLightingButNoMapsShadowsOrSamplers)
{
    Start(64);
    KXS_MATERIAL_STDSHADER_COLOR colour{};
    colour.specular[0] = 1.0f;
    colour.specInten = 1.0f;
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC maps[1] = {};
    maps[0].mapType = KXD_TEXTURETYPE_STDSHADER_BASE_MAP;
    KXS_MATERIAL_STDSHADER_DESC desc{};
    desc.pColor = &colour;
    desc.nTex = 1;
    desc.pTexDesc = maps;
    desc.texType = KXD_TEXTURETYPE_STDSHADER_BASE_MAP;
    KXS_MATERIALPTR entry{KXD_MATTYPE_STDSHADERDESC, &desc};
    KXStdShaderProfile p;
    ASSERT_EQ(kxMakeStdShaderProfile(&p, &entry, 0x800 | 0x20000000 | 0x30000, 0x4000000, 0x101, 0x2), 0);
    EXPECT_EQ(p.field[KXE_STDPROF_LIGHTING], 1);
    EXPECT_EQ(p.field[KXE_STDPROF_SPECULAR], 1);
    EXPECT_EQ(p.field[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT], 3);
    EXPECT_EQ(p.field[KXE_STDPROF_VTX_NORMAL], 1);
    // The material names a base map in both texType and its map list, so this zero comes from the
    // draw state, not from a missing map.
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_BASE], 0);
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_SHADOW], 0);
    EXPECT_EQ(p.field[KXE_STDPROF_SAMPLER2D1], 0);
    EXPECT_EQ(p.field[KXE_STDPROF_TEXCOORD0], 0);

    KXS_MATERIALPTR plain{0, &desc};
    // An entry without the standard-shader type is refused although its pointer leads to a valid
    // descriptor.
    EXPECT_EQ(kxMakeStdShaderProfile(&p, &plain, 0, 0, 0x101, 0), -1);
}

TEST_F(StdShaderTable, UserProfileFromDataStaysInsideItsKeyField)
{
    Start(64);
    KXS_MATERIAL_STDSHADER_COLOR colour{};
    KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE desc{};
    desc.pColor = &colour;
    desc.userProf = 0xFFFFFF45u;
    KXS_MATERIALPTR entry{KXD_MATTYPE_STDSHADERDESC | KXD_MATTYPE_USERPROFILE, &desc};
    KXStdShaderProfile p, back;
    ASSERT_EQ(kxMakeStdShaderProfile(&p, &entry, 0, 0x3FC, 0x101, 0), 0);
    // The field is six bits wide, so 0x45 loses bit 6 and leaves 0x05. The draw object's value is
    // 0x3FC shifted down by 2, which is 0xFF.
    EXPECT_EQ(p.field[KXE_STDPROF_USER_PROFILE], 0x05);
    EXPECT_EQ(p.field[KXE_STDPROF_DRAWOBJ_USER_PROFILE], 0xFF);
    KXStdShaderKey k;
    kxPackStdShaderKey(&k, &p);
    kxUnpackStdShaderKey(&k, &back);
    // Packing would disturb other fields if the profile kept bits beyond the field's width.
    EXPECT_EQ(std::memcmp(&p, &back, sizeof p), 0);
}

TEST_F(StdShaderTable, MacrosNameUnitsAndCoordinateSetsInKindOrder)
{
    Start(64);
    KXStdShaderProfile p;
    kxInitStdShaderProfile(&p);
    p.field[KXE_STDPROF_TEX_NORMAL] = 1;
    p.field[KXE_STDPROF_TEX_BASE] = 1;
    p.field[KXE_STDPROF_TEXCOORD0] = 2;
    p.field[KXE_STDPROF_TEXCOORD0 + 1] = 3;
    auto m = Macros(p);
    // Units follow the order of map kinds, not the order of assignment: the normal map gets unit 0
    // and the base map unit 1. The coordinate slots are handed out in the same order.
    EXPECT_EQ(m["KXD_OPT_TEX_NORMAL"], "0");
    EXPECT_EQ(m["KXD_OPT_TEX_BASE"], "1");
    EXPECT_EQ(m["KXD_OPT_MAX_TEXMAP"], "2");
    EXPECT_EQ(m["KXD_OPT_TEXCOORD_NORMAL"], "2");
    EXPECT_EQ(m["KXD_OPT_TEXCOORD_BASE"], "3");
    // The count is the highest coordinate set in use plus one, here 3 + 1, although sets 0 and 1
    // are not named.
    EXPECT_EQ(m["KXD_OPT_MAX_TEXCOORD"], "4");
    EXPECT_EQ(m["KXD_OPT_TANGENT_SPACE"], "1");
    EXPECT_EQ(m["KXD_OPT_TEX_DECAL"], "-1");
    EXPECT_EQ(m["KXD_OPT_TEX_SHADOW"], "-1");

    kxInitStdShaderProfile(&p);
    p.field[KXE_STDPROF_TEX_DUALPARABOLOID] = 1;
    m = Macros(p);
    EXPECT_EQ(m["KXD_OPT_TEX_DUALPARABOLOID"], "0");
    // This map takes a texture unit but no coordinate set, so its coordinate macro is absent
    // rather than -1.
    EXPECT_EQ(m["KXD_OPT_MAX_TEXCOORD"], "0");
    EXPECT_EQ(m["KXD_OPT_MAX_TEXMAP"], "1");
    EXPECT_EQ(m.count("KXD_OPT_TEXCOORD_DUALPARABOLOID"), 0u);

    kxInitStdShaderProfile(&p);
    p.field[KXE_STDPROF_USER_PROFILE] = 0x05;
    m = Macros(p);
    EXPECT_EQ(m["KXD_USER_PROFILE"], "5");
    // Each bit macro holds the bit's own value, not 1: 0x05 gives 1 and 4.
    const std::map<std::string, std::string> bits = {{"01", "1"}, {"02", "0"}, {"04", "4"}, {"08", "0"},
                                                     {"10", "0"}, {"20", "0"}, {"40", "0"}, {"80", "0"}};
    for (const auto &b : bits) EXPECT_EQ(m["KXD_USER_PROFILE_" + b.first], b.second) << b.first;
    EXPECT_EQ(m["KXD_USER_PROFILE_DRAWOBJ_01"], "0");

    // Two shadows and a sampler follow the maps' units.
    kxInitStdShaderProfile(&p);
    p.field[KXE_STDPROF_TEX_BASE] = 1;
    p.field[KXE_STDPROF_TEX_SHADOW] = 2;
    p.field[KXE_STDPROF_SAMPLERCUBE1] = 1;
    m = Macros(p);
    EXPECT_EQ(m["KXD_OPT_TEX_SHADOW"], "1");
    EXPECT_EQ(m["KXD_OPT_TEX_SHADOW2"], "2");
    EXPECT_EQ(m["KXD_OPT_TEX_SAMPLERCUBE1"], "3");
    EXPECT_EQ(m["KXD_OPT_TEX_SAMPLER2D1"], "-1");
    // One base map, two shadows and one sampler use units 0 to 3.
    EXPECT_EQ(m["KXD_OPT_MAX_TEXMAP"], "4");
}

TEST_F(StdShaderTable, AMacroListLongerThanItsAreaFailsInsteadOfOverrunning)
{
    Sint32 settings[KXE_STDSET_COUNT];
    // INT_MIN takes eleven characters in decimal, the longest a 32-bit value can need, so the text
    // grows as large as possible.
    for (Sint32 &s : settings) s = INT_MIN;
    Start(64, settings);
    KXStdShaderProfile p;
    for (Sint32 &f : p.field) f = INT_MIN;
    KXStdShaderMacro list[KXD_STDSHADER_MACRO_CAPACITY];
    std::vector<char> text(KXD_STDSHADER_MACRO_TEXT);  // exact size: a write past it is caught
    EXPECT_EQ(kxBuildStdShaderMacros(&p, list, text.data()), -1);
    int n = 0;
    while (list[n].name) ++n;
    // Even a failed build must leave a null name within the list's capacity, or the count above
    // would run off its end.
    EXPECT_LT(n, KXD_STDSHADER_MACRO_CAPACITY);
}

}  // namespace
