// PlayStation 2 QMPLUS materials: shared colour, logic and texture map
// records, 64-bit GS values, descriptors; walked and compiled.
#include <gtest/gtest.h>

#include <string>

#include "ps2/kxc_out_ps2.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Builds small materials whose names carry option suffixes, runs them through preparation,
// finishing and the material list writer, and checks the bytes and the C text that come out. SetUp
// registers options_ for the writers and TearDown withdraws them. A test adds materials and
// textures, calls Prepare, may then change prepared fields, and calls Write. Changes to areas must
// come after Prepare, which overwrites them. Offsets are measured from labels, so several checks
// also fix the order in which the records are written.
class Ps2QmplusMaterialTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.objectFormat = KXC_PS2_OBJECT_FORMAT_QMPLUS;
        options_.floatValueComment = 0;
        options_.outputVtxNormal = 1;
        options_.texFilterModeMin = 4;
        options_.fovy = 45.0f;
        options_.screenWidth = 640;
        options_.aspectRatio = 1.4285715f;
        zqcSetOutputOptions(&options_);
    }
    // The null withdraws the address of options_ that SetUp registered, before the base class
    // tears down its part of the fixture.
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }
    // The areas are overwritten after both passes with one value for every material, so that they
    // are no difference that would keep two materials from sharing a texture map. A test that
    // needs unequal areas sets them after this call.
    void Prepare(Object& obj, float area = 2.0f) {
        kxcPrepareMaterialsPS2(obj.Bind(), &options_);
        kxcFinishMaterialsPS2(&obj.object, &options_);
        for (KXC_MATERIAL& m : obj.materials) m.ps2PolygonArea = m.ps2UvArea[0] = m.ps2UvArea[1] = area;
        Rec().warnings.clear();
    }
    // The index ends up at byte 4 of the texture map record. Materials given the same index can
    // share that record, and different indices show which texture a record came from.
    static KXC_TEXTURE& Texture(Object& obj, size_t material, int32_t index = 0) {
        KXC_TEXTURE& t = obj.AddTexture(material);
        t.pictureIndex = index;
        t.pictureWidth = t.pictureHeight = 256;
        return t;
    }
    // Writes the materials as they stand, without preparing them again, so a field changed after
    // Prepare reaches the output.
    static Output Write(Object& obj) {
        Chain chain;
        kxcOutputMaterialListPS2(chain, &obj.object);
        return chain.Finish();
    }
    static bool Has(const Output& out, const std::string& text) { return out.text.find(text) != std::string::npos; }
};

// Descriptor offsets.
constexpr size_t kFlag = 0, kUser = 4, kColour = 8, kLogic = 12, kTexMap = 16;

// The names differ in the digit after X, which becomes the user value 1 or 2. That value lives in
// the descriptor, so each material needs its own descriptor while colour, logic and texture map
// are written once, under the first material's name.
TEST_F(Ps2QmplusMaterialTest, MaterialsDifferingOnlyInTheUserValueShareTheirRecords) {
    Object obj("obj");
    obj.AddMaterial("a__KsX1");
    Texture(obj, 0);
    obj.AddMaterial("b__KsX2");
    Texture(obj, 1);
    Prepare(obj);
    const Output out = Write(obj);
    for (const char* shared : {"kxmatcol_qmplus_b__KsX2", "kxmatlgc_b__KsX2", "kxtexmapdesc_b__KsX2"})
        EXPECT_EQ(out.labels.count(shared), 0u) << shared;
    const size_t a = out.Label("kxmaterial_a__KsX1"), b = out.Label("kxmaterial_b__KsX2");
    // Two adjacent descriptors of 32 bytes: nothing belonging to the second material is written
    // between them.
    EXPECT_EQ(b - a, 32u);
    EXPECT_EQ(out.I32(a + kUser), 1);
    EXPECT_EQ(out.I32(b + kUser), 2);
    for (size_t d : {a, b}) {
        EXPECT_TRUE(out.PointsTo(d + kColour, "kxmatcol_qmplus_a__KsX1"));
        EXPECT_TRUE(out.PointsTo(d + kLogic, "kxmatlgc_a__KsX1"));
        EXPECT_TRUE(out.PointsTo(d + kTexMap, "kxtexmapdesc_a__KsX1"));
        EXPECT_EQ(out.U32(d + kFlag), KXC_PS2_MATFLAG_TEXTURE1 | KXC_PS2_MATFLAG_DISABLE_TEXMATRIX);
    }
    const size_t list = out.Label("kxmatptrlist_obj");
    EXPECT_EQ(out.U32(list), KXC_PS2_MATTYPE_MATERIAL_DESC);
    EXPECT_TRUE(out.PointsTo(list + 12, "kxmaterial_b__KsX2"));
}

// Logic takes 16 bytes a pass and the texture map 64 bytes a texture, so two of each give 32 and
// 128. The colour record is 80 bytes here against 64 in the untextured test. The differences hold
// only while the order is colour, logic, texture map, descriptor, list.
TEST_F(Ps2QmplusMaterialTest, TwoTexturesTwoPassesAndRecordSizes) {
    Object obj("obj");
    obj.AddMaterial("two__Ks_T2Ab2szsdZwf");
    Texture(obj, 0, 1);
    Texture(obj, 0, 2);
    Prepare(obj);
    const Output out = Write(obj);
    const std::string n = "two__Ks_T2Ab2szsdZwf";
    const size_t colour = out.Label("kxmatcol_qmplus_" + n), logic = out.Label("kxmatlgc_" + n),
                 texMap = out.Label("kxtexmapdesc_" + n), desc = out.Label("kxmaterial_" + n);
    EXPECT_EQ(logic - colour, 80u);
    EXPECT_EQ(texMap - logic, 32u);
    EXPECT_EQ(desc - texMap, 128u);
    EXPECT_EQ(out.Label("kxmatptrlist_obj") - desc, 32u);
    // The flags add up: GS 0x08, TEX 0x10 and FOG 0x20 make 0x38. The second pass leaves out FOG
    // and takes UA 0x40 and context 2 as 0x200, which makes 0x258.
    EXPECT_EQ(out.U32(logic), 0x38u);        // GS, TEX, FOG, context 1
    EXPECT_EQ(out.U32(logic + 16), 0x258u);  // GS, TEX, UA, context 2: fog would add to the zero colour
    EXPECT_TRUE(Has(out, "\t\t\tKXD_GSPRMODE_UA |\n\t\t\tKXD_GSPRMODE_CTXT2\n\t\t),\n"));
    EXPECT_TRUE(Has(out, "\t\t\tKXD_GSPRMODE_FOG |\n\t\t\tKXD_GSPRMODE_CTXT1\n\t\t),\n"));
    EXPECT_TRUE(Has(out, "MATCOL_QMPLUS2"));
    EXPECT_EQ(out.U32(desc + kFlag),
              KXC_PS2_MATFLAG_TEXTURE2 | KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE_CTX2 | KXC_PS2_MATFLAG_DISABLE_TEXMATRIX);
    EXPECT_EQ(out.I32(texMap + 4), 1);
    EXPECT_EQ(out.I32(texMap + 64 + 4), 2);
}

// Without a texture the descriptor keeps its texture map field, but as a null pointer, and no
// texture map record is written.
TEST_F(Ps2QmplusMaterialTest, UntexturedMaterialHasNoTextureMap) {
    Object obj("obj");
    KXC_MATERIAL& m = obj.AddMaterial("plain");
    m.diffuse = {0.5f, 0.5f, 0.5f, 0.25f};
    Prepare(obj);
    const Output out = Write(obj);
    EXPECT_EQ(out.labels.count("kxtexmapdesc_plain"), 0u);
    const size_t desc = out.Label("kxmaterial_plain");
    EXPECT_TRUE(out.IsNull(desc + kTexMap));
    EXPECT_EQ(out.Label("kxmatlgc_plain") - out.Label("kxmatcol_qmplus_plain"), 64u);
    EXPECT_FLOAT_EQ(out.F32(out.Label("kxmatcol_qmplus_plain")), 0.5f);  // colours as they are
    // Byte 28 is the fourth float of the second quadword, where the diffuse alpha is stored
    // unscaled.
    EXPECT_FLOAT_EQ(out.F32(out.Label("kxmatcol_qmplus_plain") + 28), 0.25f);
    EXPECT_TRUE(
        Has(out, "\t\tMATDESC_MATFLAG(\n\t\t\tKXD_MATFLAG_NOTEXTURE |\n\t\t\tKXD_MATFLAG_DISABLE_TEXMATRIX |\n"));
    EXPECT_TRUE(Has(out, "\t\tMATDESC_TEXMAP_DESC_PTR( NULL ),\n"));
    // 0x08 + 0x20 + 0x40: TEX 0x10 is absent, and the alpha of 0.25 brings in UA.
    EXPECT_EQ(out.U32(out.Label("kxmatlgc_plain")), 0x68u);  // GS, FOG, UA (translucent)
}

// Digits in the name are read as hexadecimal: Ta1020 gives TA0 0x10 and TA1 0x20, and Mp1237f
// gives LCM 1, L 2 and K 0x37f. Each 64-bit value is checked as two words, the low one first.
TEST_F(Ps2QmplusMaterialTest, TextureMapGsValues) {
    Object obj("obj");
    obj.AddMaterial("t__KsTa1020_T1BdTc0Mp1237fUc");
    Texture(obj, 0, 5).offsetU = 0.25f;
    Prepare(obj);
    const Output out = Write(obj);
    const size_t t = out.Label("kxtexmapdesc_t__KsTa1020_T1BdTc0Mp1237fUc");
    EXPECT_EQ(out.U32(t), KXC_PS2_TEXMAP_UV0);  // the function, colour and LCM bits stay out
    EXPECT_TRUE(out.IsNull(t + 20));
    EXPECT_EQ(out.U32(t + 24), 1u | 2u << 19);  // TEX1: LCM, L
    EXPECT_EQ(out.U32(t + 28), 0x37fu);          // TEX1: K
    EXPECT_EQ(out.U32(t + 32), 0u);               // TEX0 low word
    EXPECT_EQ(out.U32(t + 36), 1u << 3);          // TEX0: TCC RGB, TFX decal
    EXPECT_EQ(out.U32(t + 40), 1u);               // CLAMP: U clamp, V repeat
    EXPECT_EQ(out.U32(t + 48), 0x10u);            // TEXA: TA0
    EXPECT_EQ(out.U32(t + 52), 0x20u);            // TA1
    EXPECT_FLOAT_EQ(out.F32(t + 56), 2.0f);
    EXPECT_TRUE(Has(out, "\t\tTEX_GSTEX1( 1, 2, 0x037f ),\n"));
    EXPECT_TRUE(Has(out, "\t\tTEX_GSTEX0( KXD_GSTEX0_TCC_RGB, KXD_GSTEX0_DECAL ),\n"));
    EXPECT_TRUE(Has(out, "\t\tTEX_GSCLAMP( KXD_TEXWRAPMODE_U_CLAMP | KXD_TEXWRAPMODE_V_REPEAT, 0x0000, 0x0000, "
                         "0x0000, 0x0000 ),\n"));
    EXPECT_TRUE(Has(out, "\t\tTEX_MAPTYPE(\n\t\t\tKXD_TEXMAPTYPE_UV0\n\t\t),\n"));
}

// Both edits come after Prepare, which would reset the area to 2. The 3 found at byte 56 therefore
// comes from the first UV area and not from the polygon area, which is still 2.
TEST_F(Ps2QmplusMaterialTest, MapTypeNamesJoin) {
    Object obj("obj");
    obj.AddMaterial("env__Ks_T1Me");
    Texture(obj, 0);
    Prepare(obj);
    obj.materials[0].textures[0].ps2MapType |= KXC_PS2_TEXMAP_UV0;
    obj.materials[0].ps2UvArea[0] = 3.0f;
    const Output out = Write(obj);
    EXPECT_TRUE(Has(out, "\t\tTEX_MAPTYPE(\n\t\t\tKXD_TEXMAPTYPE_UV0 |\n\t\t\tKXD_TEXMAPTYPE_ENVIRONMENT\n\t\t),\n"));
    EXPECT_EQ(out.U32(out.Label("kxtexmapdesc_env__Ks_T1Me")), KXC_PS2_TEXMAP_UV0 | KXC_PS2_TEXMAP_ENVIRONMENT);
    EXPECT_FLOAT_EQ(out.F32(out.Label("kxtexmapdesc_env__Ks_T1Me") + 56), 3.0f);  // UV0 before the environment
}

// The second material's polygon area is 8 against 2. With mipmapOn 0 that makes no difference and
// one texture map serves both; with 1 a map is written under b as well, while the colour record
// stays shared. The loop value doubles as the expected label count.
TEST_F(Ps2QmplusMaterialTest, AreasSplitTextureMapsOnlyWithMipmaps) {
    for (int32_t mipmaps : {0, 1}) {
        options_.mipmapOn = mipmaps;
        Object obj("obj");
        obj.AddMaterial("a");
        Texture(obj, 0);
        obj.AddMaterial("b");
        Texture(obj, 1);
        Prepare(obj);
        obj.materials[1].ps2PolygonArea = 8.0f;
        const Output out = Write(obj);
        EXPECT_EQ(out.labels.count("kxtexmapdesc_b"), size_t(mipmaps)) << mipmaps;
        EXPECT_EQ(out.labels.count("kxmatcol_qmplus_b"), 0u);
    }
}

TEST_F(Ps2QmplusMaterialTest, RecordsWalkAndCompile) {
    options_.floatValueComment = 1;
    options_.ps2CropRepeat = 1;
    Object obj("obj");
    obj.AddMaterial("plain");
    obj.AddMaterial("two__KsCbAtr_T1Me_T2Ab2zssd");
    Texture(obj, 1).factors[0] = 0.5f;
    Texture(obj, 1);
    obj.AddMaterial("one__KsD");
    Texture(obj, 2);
    Prepare(obj);
    outtest::Capture capture;
    capture.Run([&](KXWriter* chain) {
        kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
        kxcOutputMaterialListPS2(chain, &obj.object);
        kxwEndChunk(chain);
    });
    EXPECT_EQ(capture.file.Unresolved(), 0);
    // Eleven pointers: three from the list to its descriptors, a colour and a logic pointer in
    // each descriptor, and a texture map pointer in the two textured ones. The null pointer of the
    // untextured material is not counted, and two textures still take a single pointer.
    EXPECT_EQ(capture.file.RelocationCount(), 3u + 3 * 2 + 2);
    EXPECT_EQ(outtest::CompileC(capture.source, "ps2_qmplus", "kxformat_ps2.h"), "") << capture.source;
}

}  // namespace
