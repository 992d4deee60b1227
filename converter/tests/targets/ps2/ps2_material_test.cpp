// PlayStation 2 QM materials and the material pointer list: passes, GS
// register values and their texts, level of detail, CLAMP values; the
// records walked by the chunk reader and compiled against the format header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "ps2/kxc_out_ps2.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace ps2test {

// Prepared materials of hand-made objects, written through memory writers.
class Ps2WriterTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputVtxNormal = 1;
        options_.texFilterModeMin = 4;
        options_.fovy = 45.0f;
        options_.screenWidth = 640;
        options_.screenHeight = 448;
        options_.aspectRatio = 1.4285715f;
        options_.mipmapLODBias = -0.55f;
        options_.floatValueComment = 0;
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }
    // Every material with texels on screen as on a unit square, so that K stays quiet.
    void Prepare(Object& obj) {
        kxcPrepareMaterialsPS2(obj.Bind(), &options_);
        kxcFinishMaterialsPS2(&obj.object, &options_);
        for (KXC_MATERIAL& m : obj.materials) m.ps2PolygonArea = m.ps2UvArea[0] = m.ps2UvArea[1] = 2.0f;
        Rec().warnings.clear();
    }
    static KXC_TEXTURE& Texture(Object& obj, size_t material, int32_t size = 256) {
        KXC_TEXTURE& t = obj.AddTexture(material);
        t.pictureWidth = t.pictureHeight = size;
        return t;
    }
    static Output Write(Object& obj) {
        Chain chain;
        kxcOutputMaterialListPS2(chain, &obj.object);
        return chain.Finish();
    }
    static bool Has(const Output& out, const std::string& text) { return out.text.find(text) != std::string::npos; }
};

}  // namespace ps2test

using namespace ps2test;

namespace {

using Ps2QmMaterialTest = Ps2WriterTest;

constexpr size_t kPass = 112;
// Offsets in a pass.
constexpr size_t kDiffuse = 0, kSpecular = 12, kAmbient = 16, kAlpha = 28, kPow = 48, kCmax = 52, kAmax = 56,
                 kGsTest = 60, kMatFlag = 64, kPrim = 68, kGsAlpha = 72, kUser = 76, kMapType = 80, kWrap = 84,
                 kTexIdx = 86, kTexa = 96, kLodL = 100, kLodK = 102, kClamp = 104;

TEST_F(Ps2QmMaterialTest, UntexturedAndTwoPassMaterials) {
    Object obj("obj");
    KXC_MATERIAL& plain = obj.AddMaterial("plain__KsX7");
    plain.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    plain.ambient = {0.1f, 0.2f, 0.4f, 1.0f};
    obj.AddMaterial("two__Ks_T1Bd_T2Ab2sddsAr10");
    Texture(obj, 1).pictureIndex = 3;
    Texture(obj, 1).pictureIndex = 4;
    Prepare(obj);
    const Output out = Write(obj);

    const size_t p = out.Label("kxmaterial_plain__KsX7");
    EXPECT_EQ(out.Label("kxmaterial_two__Ks_T1Bd_T2Ab2sddsAr10") - p, kPass);
    EXPECT_EQ(out.Label("kxmatptrlist_obj") - out.Label("kxmaterial_two__Ks_T1Bd_T2Ab2sddsAr10"), 2 * kPass);
    EXPECT_FLOAT_EQ(out.F32(p + kDiffuse), 127.5f);
    EXPECT_FLOAT_EQ(out.F32(p + kDiffuse + 8), 255.0f);
    EXPECT_FLOAT_EQ(out.F32(p + kAmbient + 4), 0.2f * 255.0f);
    EXPECT_FLOAT_EQ(out.F32(p + kSpecular), 0.0f);
    EXPECT_FLOAT_EQ(out.F32(p + kAlpha), 128.0f);
    EXPECT_FLOAT_EQ(out.F32(p + kPow), 32.0f);
    EXPECT_FLOAT_EQ(out.F32(p + kCmax), 255.0f);
    EXPECT_FLOAT_EQ(out.F32(p + kAmax), 128.0f);
    EXPECT_EQ(out.U32(p + kPrim), 0x8u);  // no texturing, no blend
    EXPECT_EQ(out.U32(p + kMatFlag), KXC_PS2_MATFLAG_DISABLE_TEXMATRIX);
    EXPECT_EQ(out.I32(p + kUser), 7);
    EXPECT_EQ(out.U32(p + kMapType), 0u);
    EXPECT_EQ(out.U16(p + kWrap), 0u);
    EXPECT_EQ(out.U16(p + kLodK), 0u);
    EXPECT_TRUE(Has(out, "\t\t\t\tTEX_WRAPMODE(\n\t\t\t\t\t0\n\t\t\t\t),\n"));
    EXPECT_TRUE(Has(out, "\t\t\t\tTEX_MAPTYPE(\n\t\t\t\t\t0\n\t\t\t\t),\n"));
    EXPECT_TRUE(
        Has(out, "\t\tMAT_MATFLAG(\n\t\t\tKXD_MATFLAG_DISABLE_TEXMATRIX |\n\t\t\tKXD_MATFLAG_SPECULAR_OFF\n\t\t),\n"));
    EXPECT_TRUE(Has(out, "\t\tMAT_GSPRIMMODE(\n\t\t\tKXD_GSPRMODE_GS\n\t\t),\n"));

    // Pass 1 decal with context 1, pass 2 modulate with context 2.
    const size_t q = out.Label("kxmaterial_two__Ks_T1Bd_T2Ab2sddsAr10");
    EXPECT_EQ(out.U32(q + kMapType) & 0xf, KXC_PS2_TEXMAP_DECAL);
    EXPECT_EQ(out.U32(q + kPass + kMapType) & 0xf, KXC_PS2_TEXMAP_MODULATE);
    EXPECT_EQ(out.U16(q + kTexIdx), 3u);
    EXPECT_EQ(out.U16(q + kPass + kTexIdx), 4u);
    EXPECT_EQ(out.U32(q + kPrim), 0x18u);
    EXPECT_EQ(out.U32(q + kPass + kPrim), 0x58u);  // the second pass always blends
    EXPECT_EQ(out.U32(q + kGsAlpha), 0x44u);       // (Cs - Cd) * As + Cd
    EXPECT_EQ(out.U32(q + kPass + kGsAlpha), 0x14u);  // (Cs - Cd) * Ad + Cs
    EXPECT_EQ((out.U32(q + kPass + kGsTest) >> 4) & 0xff, 0x10u);
    EXPECT_FLOAT_EQ(out.F32(q + kDiffuse), 128.0f);  // textured: scaled by 128
    EXPECT_EQ(out.U32(q + kTexa), 128u << 16);

    // The pointer list: one untextured single, one multi.
    const size_t list = out.Label("kxmatptrlist_obj");
    EXPECT_EQ(out.U32(list), KXC_PS2_MATTYPE_SINGLE);
    EXPECT_TRUE(out.PointsTo(list + 4, "kxmaterial_plain__KsX7"));
    EXPECT_EQ(out.U32(list + 8), KXC_PS2_MATTYPE_MULTI);
    EXPECT_TRUE(Has(out, "\tMATERIALPTR(\n\t\tMAT_TYPE( KXD_MATTYPE_DATA_MULTI ),\n"
                         "\t\tMAT_PTR( kxmaterial_two__Ks_T1Bd_T2Ab2sddsAr10 )\n\t),\n"));
}

TEST_F(Ps2QmMaterialTest, EnvironmentMapFirstGivesOnePass) {
    Object obj("obj");
    obj.AddMaterial("env__Ks_T1Me");
    Texture(obj, 0);
    Texture(obj, 0);
    Prepare(obj);
    const Output out = Write(obj);
    EXPECT_EQ(out.Label("kxmatptrlist_obj") - out.Label("kxmaterial_env__Ks_T1Me"), kPass);
    EXPECT_EQ(out.U32(out.Label("kxmatptrlist_obj")), KXC_PS2_MATTYPE_SINGLE);
    EXPECT_TRUE(Has(out, "KXD_TEXMAPTYPE_ENVIRONMENT"));
    EXPECT_FALSE(Has(out, "KXD_MATFLAG_DISABLE_TEXMATRIX"));
}

TEST_F(Ps2QmMaterialTest, SpecularAndUnlitColours) {
    options_.useSpecular = 1;
    Object obj("obj");
    KXC_MATERIAL& shiny = obj.AddMaterial("shiny__KsSto");
    shiny.specularLevel = 0.5f;
    shiny.diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    Texture(obj, 0);
    KXC_MATERIAL& unlit = obj.AddMaterial("unlit__KsNl_T1Bh");
    unlit.specularLevel = 0.5f;
    unlit.diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    Texture(obj, 1);
    Prepare(obj);
    const Output out = Write(obj);
    const size_t s = out.Label("kxmaterial_shiny__KsSto"), u = out.Label("kxmaterial_unlit__KsNl_T1Bh");
    EXPECT_EQ(out.U32(s + kMapType) & 0xf, KXC_PS2_TEXMAP_HIGHLIGHT2);  // chosen for a specular material
    EXPECT_FLOAT_EQ(out.F32(s + kSpecular), 127.5f);
    EXPECT_FLOAT_EQ(out.F32(s + kAlpha), 0.0f);
    EXPECT_FLOAT_EQ(out.F32(s + kAmax), 255.0f);
    EXPECT_EQ(out.U32(s + kMatFlag) & KXC_PS2_MATFLAG_SPECULAR_LIGHT, KXC_PS2_MATFLAG_SPECULAR_LIGHT);
    // Unlit: the diffuse colour moves to the ambient one, no specular.
    EXPECT_FLOAT_EQ(out.F32(u + kDiffuse), 0.0f);
    EXPECT_FLOAT_EQ(out.F32(u + kAmbient), 128.0f);
    EXPECT_FLOAT_EQ(out.F32(u + kAmbient + 4), 64.0f);
    EXPECT_FLOAT_EQ(out.F32(u + kSpecular), 0.0f);
    EXPECT_FLOAT_EQ(out.F32(u + kAlpha), 0.0f);  // HIGHLIGHT with RGBA
}

TEST_F(Ps2QmMaterialTest, DepthTestOffWritesAlways) {
    Object obj("obj");
    obj.AddMaterial("m__KsZtfZwf");
    Prepare(obj);
    const Output out = Write(obj);
    const size_t m = out.Label("kxmaterial_m__KsZtfZwf");
    EXPECT_EQ(out.U32(m + kGsTest) >> 16, 0x3u);  // ZTE on, ZTST ALWAYS
    EXPECT_TRUE(Has(out, "\t\t\tKXD_GSTEST_ZTE_ON,\n\t\t\tKXD_GSTEST_ZTST_ALWAYS\n\t\t),\n"));
    EXPECT_EQ(out.U32(m + kMatFlag) & KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE, KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE);
    EXPECT_TRUE(Has(out, "\t\tMAT_GSTEST(\n\t\t\tKXD_GSTEST_ATE_ON,\n\t\t\tKXD_GSTEST_ATST_GREATER,\n\t\t\t0,\n"
                         "\t\t\tKXD_GSTEST_AFAIL_KEEP,\n\t\t\tKXD_GSTEST_DATE_OFF,\n\t\t\tKXD_GSTEST_DATM_0,\n"));
}

TEST_F(Ps2QmMaterialTest, BlendComments) {
    struct Case {
        const char* code;
        const char* line;
        uint32_t value;
    };
    const Case cases[] = {
        {"Absdsd", "MAT_GSALPHA( 0, 1, 0, 1, 0 ),\t/* ( Cs - Cd ) * As + Cd  [BLEND] */\n", 0x44},
        {"Absz128d", "MAT_GSALPHA( 0, 2, 2, 1, 128 ),\t/* ( Cs - 0 ) * 128 + Cd  [ADD] */\n", 0x800068},
        {"Abszsd", "MAT_GSALPHA( 0, 2, 0, 1, 0 ),\t/* ( Cs - 0 ) * As + Cd  [ADD] */\n", 0x48},
        {"Abzs128d", "MAT_GSALPHA( 2, 0, 2, 1, 128 ),\t/* ( 0 - Cs ) * 128 + Cd  [SUBTRACT] */\n", 0x800062},
        {"Absz64d", "MAT_GSALPHA( 0, 2, 2, 1, 64 ),\t/* ( Cs - 0 ) * 64 + Cd */\n", 0x400068},
        {"Abdsdz", "MAT_GSALPHA( 1, 0, 1, 2, 0 ),\t/* ( Cd - Cs ) * Ad + 0 */\n", 0x91},
    };
    for (const Case& c : cases) {
        Object obj("obj");
        obj.AddMaterial(std::string("m__Ks") + c.code);
        Prepare(obj);
        const Output out = Write(obj);
        EXPECT_TRUE(Has(out, c.line)) << c.code << "\n" << out.text;
        EXPECT_EQ(out.U32(out.Label("kxmaterial_m__Ks" + std::string(c.code)) + kGsAlpha), c.value) << c.code;
    }
}

TEST_F(Ps2QmMaterialTest, CropRepeatAndRegionClamp) {
    struct Case {
        const char* name;
        float uMin, uMax, vMin, vMax;
        uint16_t wrap;
        uint16_t clamp[4];
        size_t warnings;
    };
    const Case cases[] = {
        {"a", 0.5f, 0.75f, 0.0f, 1.0f, 3, {63, 128, 0, 0}, 0},
        {"b", 0.25f, 0.75f, 0.0f, 1.0f, 3, {127, 64, 0, 0}, 2},
        {"c__Ks_T1Vc", 0.0f, 1.0f, 0.25f, 0.5f, 8, {0, 0, 32, 64}, 0},
    };
    options_.ps2CropRepeat = 1;
    options_.floatValueComment = 1;
    for (const Case& c : cases) {
        Object obj("obj");
        obj.AddMaterial(c.name);
        KXC_TEXTURE& t = Texture(obj, 0);
        Name(t.name, "tex");
        t.pictureHeight = 128;
        t.factors[0] = c.uMin, t.factors[1] = c.uMax, t.factors[2] = c.vMin, t.factors[3] = c.vMax;
        Prepare(obj);
        const Output out = Write(obj);
        const size_t m = out.Label(std::string("kxmaterial_") + c.name);
        EXPECT_EQ(out.U16(m + kWrap), c.wrap) << c.name;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out.U16(m + kClamp + 2 * i), c.clamp[i]) << c.name << " " << i;
        EXPECT_EQ(Rec().warnings.size(), c.warnings) << c.name;
        if (c.warnings) {
            EXPECT_EQ(Rec().warnings, (std::vector<std::string>{
                                          "not support crop repeat value (UMSK:0x007f, UFIX:0x0040) : tex",
                                          " # PicWidth:256, CropUMax:0.750000, CropUMin:0.250000"}));
        }
    }
    Object obj("obj");
    obj.AddMaterial("a");
    KXC_TEXTURE& t = Texture(obj, 0);
    t.factors[0] = 0.5f, t.factors[1] = 0.75f;
    Prepare(obj);
    const Output out = Write(obj);
    EXPECT_TRUE(Has(out, "\t\t\t\tTEX_GSCLAMP_MINU( 0x003f ),\t/* PicWidth:256, CropU:0.500000~0.750000 */\n"
                         "\t\t\t\tTEX_GSCLAMP_MAXU( 0x0080 ),\n\t\t\t\tTEX_GSCLAMP_MINV( 0x0000 ),\n"));
    EXPECT_TRUE(Has(out, "\t\t\t\t\tKXD_TEXWRAPMODE_U_REGION_REPEAT |\n\t\t\t\t\tKXD_TEXWRAPMODE_V_REPEAT\n"));
}

TEST_F(Ps2QmMaterialTest, LevelOfDetail) {
    options_.floatValueComment = 1;
    Object obj("obj");
    obj.AddMaterial("manual__Ks_T1Mp12ff0");
    Texture(obj, 0);
    obj.AddMaterial("computed");
    Texture(obj, 1);
    Prepare(obj);
    Output out = Write(obj);
    EXPECT_TRUE(Has(out, "\t\t\t\tTEX_GSLODL( 2 ),\n\t\t\t\tTEX_GSLODK( 0xfff0 ),\t\t\t\t/* -1.000000 */\n"));
    EXPECT_EQ(out.U16(out.Label("kxmaterial_manual__Ks_T1Mp12ff0") + kLodL), 2u);
    EXPECT_EQ(out.U16(out.Label("kxmaterial_computed") + kLodK), uint16_t(-26));

    struct Case {
        int32_t filter;
        int32_t manual;
        float bias;
        int16_t k;
    };
    const Case cases[] = {{4, 0, 0.0f, -26}, {5, 0, 0.0f, -17}, {3, 0, 0.0f, -17}, {5, 1, 1.0f, -1}};
    for (const Case& c : cases) {
        options_.texFilterModeMin = c.filter;
        options_.manualMipmapLODBias = c.manual;
        options_.mipmapLODBias = c.bias;
        out = Write(obj);
        EXPECT_EQ(int16_t(out.U16(out.Label("kxmaterial_computed") + kLodK)), c.k) << c.filter << c.manual;
    }
}

TEST_F(Ps2QmMaterialTest, ZeroAreaClampsKAndSaysWhich) {
    struct Case {
        float polygon, uv;
        int16_t k;
    };
    const Case cases[] = {{0.0f, 2.0f, 2047}, {2.0f, 0.0f, -2048}, {0.0f, 0.0f, 0}, {1e30f, 1e-30f, -2048}};
    for (const Case& c : cases) {
        Object obj("obj");
        obj.AddMaterial("flat");
        Texture(obj, 0);
        Prepare(obj);
        obj.materials[0].ps2PolygonArea = c.polygon;
        obj.materials[0].ps2UvArea[0] = c.uv;
        const Output out = Write(obj);
        EXPECT_EQ(int16_t(out.U16(out.Label("kxmaterial_flat") + kLodK)), c.k) << c.polygon << " " << c.uv;
        ASSERT_EQ(Rec().warnings.size(), 1u);
        EXPECT_NE(Rec().warnings[0].find(": flat"), std::string::npos) << Rec().warnings[0];
        EXPECT_TRUE(Rec().errors.empty());
        Rec().warnings.clear();
    }
}

TEST_F(Ps2QmMaterialTest, RecordsWalkAndCompile) {
    options_.floatValueComment = 1;
    options_.ps2CropRepeat = 1;
    Object obj("obj");
    obj.AddMaterial("plain");
    obj.AddMaterial("two__KsCb_T1Me_T2Ab2zssd");
    Texture(obj, 1).factors[0] = 0.5f;
    Texture(obj, 1);
    obj.AddMaterial("one__KsDAtr");
    Texture(obj, 2);
    Prepare(obj);
    outtest::Capture capture;
    capture.Run([&](KXWriter* chain) {
        kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
        kxcOutputMaterialListPS2(chain, &obj.object);
        kxwEndChunk(chain);
    });
    EXPECT_EQ(capture.file.Unresolved(), 0);
    EXPECT_EQ(capture.file.RelocationCount(), 3u);
    EXPECT_EQ(outtest::CompileC(capture.source, "ps2_qm", "kxformat_ps2.h"), "") << capture.source;
}

}  // namespace
