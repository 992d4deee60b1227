// Direct3D 9 material records read back from the binary file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

std::vector<std::string> g_warnings;

class MaterialTest : public WriterTest {
protected:
    void SetUp() override {
        WriterTest::SetUp();
        g_warnings.clear();
        kxcSetWarningCallback([](const char* text) { g_warnings.emplace_back(text); });
    }
    void TearDown() override {
        kxcSetWarningCallback(nullptr);
        WriterTest::TearDown();
    }
    static Output Write(Object& obj) {
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputMaterials(chain, o);
        return chain.Finish();
    }
};

TEST_F(MaterialTest, EqualColoursAndLogicAreWrittenOnceAndShared) {
    Object obj("obj");
    obj.AddMaterial("a").specularGlossiness = 0.5f;
    obj.AddMaterial("b").specularGlossiness = 0.5f;
    KXC_MATERIAL& c = obj.AddMaterial("c");
    c.specularGlossiness = 0.5f;
    c.diffuse.g = 0.25f;
    const Output out = Write(obj);

    EXPECT_FALSE(out.Has("kxmatcolor_b"));
    EXPECT_FALSE(out.Has("kxmatlogic_b"));
    EXPECT_FALSE(out.Has("kxmatlogic_c"));
    EXPECT_TRUE(out.Has("kxmatcolor_c"));
    const char* users[] = {"kxmat_a", "kxmat_b", "kxmat_c"};
    const char* colours[] = {"kxmatcolor_a", "kxmatcolor_a", "kxmatcolor_c"};
    for (int i = 0; i < 3; ++i) {
        const size_t desc = out.Label(users[i]);
        EXPECT_TRUE(out.PointsTo(desc + 8, colours[i])) << users[i];
        EXPECT_TRUE(out.PointsTo(desc + 12, "kxmatlogic_a")) << users[i];
        EXPECT_EQ(out.I32(desc + 20), 0);
        EXPECT_TRUE(out.IsNull(desc + 24));
    }
    const size_t colour = out.Label("kxmatcolor_a");
    EXPECT_EQ(out.U32(colour), 2u);
    EXPECT_EQ(out.F32(colour + 4), 0.2f);  // ambient red
    EXPECT_EQ(out.F32(colour + 68), 128.0f);
    const size_t ptrs = out.Label("kxmatptrlist_obj");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.U32(ptrs + 8 * i), 0x10000000u);
        EXPECT_TRUE(out.PointsTo(ptrs + 8 * i + 4, users[i]));
    }
}

TEST_F(MaterialTest, LogicFieldsCarryDirect3DValuesAndConverterNames) {
    Object obj("obj");
    KXC_MATERIAL& m = obj.AddMaterial("m");
    m.blend = {0x9, 6, 7, 2, 1, 0x80402010u, 4, 0x1506, 4, 3, 0x40};
    const Output out = Write(obj);
    const size_t logic = out.Label("kxmatlogic_m");
    EXPECT_EQ(out.U32(logic), 0x9u);
    EXPECT_EQ(out.U16(logic + 4), 5);
    EXPECT_EQ(out.U16(logic + 6), 6);
    EXPECT_EQ(out.U16(logic + 8), 0) << "factor 2 has no Direct3D value";
    EXPECT_EQ(out.U16(logic + 10), 2);
    EXPECT_EQ(out.U32(logic + 12), 0x80402010u);
    EXPECT_EQ(out.U16(logic + 16), 3);
    EXPECT_EQ(out.U16(logic + 18), 0x1506);
    EXPECT_EQ(out.U16(logic + 20), 5);
    EXPECT_EQ(out.U16(logic + 22), 4);
    EXPECT_EQ(out.U32(logic + 24), 0x40u);
    for (const char* line : {"\t\tMAT_STD_SRC_FACTOR_RGB( KXD_BLENDFUNC_STDSHADER_SRC_ALPHA ),\n",
                             "\t\tMAT_STD_DST_FACTOR_RGB( KXD_BLENDFUNC_STDSHADER_ONE_MINUS_SRC_ALPHA ),\n",
                             "\t\tMAT_STD_SRC_FACTOR_ALPHA( 0 ),\n",
                             "\t\tMAT_STD_BLENDOP( KXD_BLENDOP_STDSHADER_FUNC_REVERSE_SUBTRACT ),\n",
                             "\t\tMAT_STD_LOGICOP( KXD_LOGICOP_STDSHADER_XOR ),\n",
                             "\t\tMAT_STD_LOGFLAG(\n\t\t\tKXD_MATLOGICFLAG_STDSHADER_ENABLE_BLEND |\n"
                             "\t\t\tKXD_MATLOGICFLAG_STDSHADER_ENABLE_ALPHA_TEST\n\t\t),\n"})
        EXPECT_NE(out.text.find(line), std::string::npos) << line;
}

TEST_F(MaterialTest, TextureSlotsWriteFilterLodAndMapDescriptors) {
    Object obj("obj");
    KXC_MATERIAL& m = obj.AddMaterial("m");
    m.renderFlags = 0x101;
    KXC_TEXTURE& base = obj.AddTexture(0);
    base.mapKind = 1;
    base.pictureIndex = 3;
    base.uvSetId = 1;
    base.factors[4] = 0.75f;
    base.filterMode = 1;
    base.anisotropy = 4.0f;
    base.minFilter = 5;
    base.magFilter = 1;
    base.mipmapBias = 1;
    base.mipmapBaseLevel = 2;
    base.lodBias = 0.5f;
    base.wrapU = 1;
    base.wrapV = 6;
    KXC_TEXTURE& env = obj.AddTexture(0);
    env.mapKind = 5;
    env.flags = 0x100 | 0x200000;
    env.offsetU = 0.5f;
    env.scaleU = env.scaleV = 0.0f;
    const Output out = Write(obj);

    const size_t filter = out.Label("kxmatfiltermode_0_m");
    EXPECT_EQ(out.U16(filter), 3);
    EXPECT_EQ(out.U16(filter + 2), 3);
    EXPECT_EQ(out.U16(filter + 4), 2);
    EXPECT_EQ(out.U16(filter + 6), 4);
    const size_t lod = out.Label("kxmatlodparam_0_m");
    EXPECT_EQ(out.I32(lod), 2);
    EXPECT_EQ(out.F32(lod + 4), 0.5f);
    EXPECT_FALSE(out.Has("kxmatfiltermode_1_m"));

    const size_t maps = out.Label("kxmattexmap_m");
    EXPECT_EQ(out.U32(maps), 0x60000002u);
    EXPECT_EQ(out.I32(maps + 4), 3);
    EXPECT_EQ(out.I32(maps + 8), 1);
    EXPECT_EQ(out.F32(maps + 12), 0.75f);
    EXPECT_EQ(out.U16(maps + 32), 2);
    EXPECT_EQ(out.U16(maps + 34), 4);
    EXPECT_TRUE(out.PointsTo(maps + 40, "kxmatfiltermode_0_m"));
    EXPECT_TRUE(out.PointsTo(maps + 44, "kxmatlodparam_0_m"));
    EXPECT_TRUE(out.IsNull(maps + 48));
    const size_t second = maps + 64;
    EXPECT_EQ(out.U32(second), 0x10000008u) << "specular map, AXLY, no UV scale, offset set";
    EXPECT_EQ(out.I32(second + 8), -1) << "sphere map";
    EXPECT_TRUE(out.IsNull(second + 40));

    const size_t desc = out.Label("kxmat_m");
    EXPECT_EQ(out.U32(desc), 0x101u);
    EXPECT_EQ(out.U32(desc + 16), 0xAu) << "type bits without UV and normal-map bits";
    EXPECT_EQ(out.I32(desc + 20), 2);
    EXPECT_TRUE(out.PointsTo(desc + 24, "kxmattexmap_m"));
    EXPECT_NE(out.text.find("\t\tTEX_STD_TEXCOORD( KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD1 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tTEX_STD_WRAP_T( KXD_WRAPMODE_STDSHADER_CLAMP_TO_BORDER ),\n"), std::string::npos);
    EXPECT_TRUE(g_warnings.empty());
}

// The Xbox 360 data keeps the standard-shader numbering, which its loader
// maps to Direct3D 9 values.
TEST_F(MaterialTest, Xbox360NumbersTheRenderStatesItsOwnWay) {
    Object obj("obj");
    KXC_MATERIAL& m = obj.AddMaterial("m");
    m.blend = {0x19, 6, 7, 1, 16, 0, 4, 0x1506, 4, 3, 0};
    KXC_TEXTURE& aniso = obj.AddTexture(0);
    aniso.mapKind = 1;
    aniso.filterMode = 1;
    aniso.anisotropy = 4.0f;
    aniso.minFilter = 5;  // linear, mipmaps linear
    aniso.magFilter = 1;
    aniso.wrapU = 0;
    aniso.wrapV = 2;
    KXC_TEXTURE& plain = obj.AddTexture(0);
    plain.mapKind = 5;
    plain.filterMode = 1;
    plain.minFilter = 1;  // linear, no mipmaps
    plain.magFilter = 0;
    plain.wrapU = 6;
    plain.wrapV = 1;
    KXC_OBJECT* o = obj.Bind();
    Chain direct3d, xbox360;
    kxcOutputMaterials(direct3d, o);
    kxcOutputMaterialsX360(xbox360, o);
    const Output d = direct3d.Finish(), x = xbox360.Finish();

    const struct {
        const char* label;
        size_t at;
        uint16_t direct3d, xbox360;
    } fields[] = {
        {"kxmatlogic_m", 4, 5, 6},          {"kxmatlogic_m", 6, 6, 7},          {"kxmatlogic_m", 8, 2, 1},
        {"kxmatlogic_m", 10, 11, 16},       {"kxmatlogic_m", 16, 3, 4},         {"kxmatlogic_m", 18, 0x1506, 0x1506},
        {"kxmatlogic_m", 20, 5, 4},         {"kxmatlogic_m", 22, 4, 3},         {"kxmattexmap_m", 32, 1, 0},
        {"kxmattexmap_m", 34, 3, 2},        {"kxmattexmap_m", 64 + 32, 4, 6},   {"kxmattexmap_m", 64 + 34, 2, 1},
        {"kxmatfiltermode_0_m", 0, 3, 4},   {"kxmatfiltermode_0_m", 2, 3, 4},   {"kxmatfiltermode_0_m", 4, 2, 1},
        {"kxmatfiltermode_0_m", 6, 4, 4},   {"kxmatfiltermode_1_m", 0, 2, 1},   {"kxmatfiltermode_1_m", 2, 1, 0},
        {"kxmatfiltermode_1_m", 4, 0, 2},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f.label) + " +" + std::to_string(f.at));
        EXPECT_EQ(d.U16(d.Label(f.label) + f.at), f.direct3d);
        EXPECT_EQ(x.U16(x.Label(f.label) + f.at), f.xbox360);
    }
}

TEST_F(MaterialTest, UnknownMapKindWarnsOncePerMaterial) {
    Object obj("obj");
    obj.AddMaterial("m");
    obj.AddTexture(0).mapKind = 20;
    obj.AddTexture(0).mapKind = 20;
    const Output out = Write(obj);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_NE(g_warnings[0].find("No support texture-type in material \"m\"."), std::string::npos);
    EXPECT_EQ(out.U32(out.Label("kxmat_m") + 16), 0u);
}

TEST_F(MaterialTest, UserProfileMaterialsUseTheLongerDescriptor) {
    Object obj("obj");
    obj.AddMaterial("plain");
    obj.AddMaterial("prof").userProfile = 3;
    const Output out = Write(obj);
    EXPECT_EQ(out.U32(out.Label("kxmat_prof") + 28), 3u);
    // Equal colours are shared; the profile number makes the logic its own.
    EXPECT_FALSE(out.Has("kxmatcolor_prof"));
    EXPECT_EQ(out.Label("kxmatlogic_prof") - out.Label("kxmat_plain"), 28u) << "a plain descriptor is 28 bytes";
    const size_t ptrs = out.Label("kxmatptrlist_obj");
    EXPECT_EQ(out.U32(ptrs), 0x10000000u);
    EXPECT_EQ(out.U32(ptrs + 8), 0x30000000u);
    EXPECT_NE(out.text.find("\tMAT_STD_DESC_USERPROF(\n"), std::string::npos);
    EXPECT_NE(out.text.find(",\n\t\tMAT_STD_USERPROF( 3 )\n\t),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tMAT_TYPE( KXD_MATTYPE_STDSHADERDESC | KXD_MATTYPE_USERPROFILE ),\n"),
              std::string::npos);
}

}  // namespace
