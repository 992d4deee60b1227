// Xbox materials: the "__Kx" mapping onto material and texture state, the
// texture stages with their light-stage copies, and the shared records read
// back from the binary file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"
#include "xbox/kxc_out_xbox.h"
#include "zqc.h"

using namespace d3d9test;

namespace {

std::vector<std::string> g_warnings;

// A material whose texture array belongs to the converter's allocator, so
// the mapping may grow it.
struct Material {
    KXC_MATERIAL m;
    explicit Material(const std::string& name, int textures = 0, uint32_t textureFlags = 0) {
        zqcInitMaterial(&m);
        Name(m.name, name);
        for (int i = 0; i < textures; ++i) {
            KXC_TEXTURE* t = zqcGrowArray(&m.textures);
            zqcInitTexture(t);
            t->pictureIndex = i;
            t->flags = textureFlags;
        }
    }
    ~Material() { zqcFreeArray(&m.textures); }
    uint32_t Stage(int i) const { return m.textures[i].xbMapType & 0xF; }
};

class XboxMaterialTest : public WriterTest {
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
    int Map(Material& material) { return kxcMapXbMaterialAttr(&material.m, nullptr, &options_); }
};

TEST_F(XboxMaterialTest, PipelineStateInRuntimeValues) {
    struct Case {
        const char* name;
        int32_t blendEnable;
        uint32_t src, dst, op, logic;
    };
    const Case cases[] = {
        {"m", 1, 0x302, 0x303, 0x8006, 0},
        {"m__KxAbf", 0, 0x302, 0x303, 0x8006, 0},
        {"m__KxAb0450", 1, 0x302, 0x303, 0x8006, 0},
        {"m__KxAb6aeg", 1, 0x308, 0x8004, 0xF005, 0x150F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material mat(c.name, 0);
        ASSERT_EQ(Map(mat), 0);
        const KXC_XBLOGIC& l = mat.m.xbLogic;
        EXPECT_EQ(l.blendEnable, c.blendEnable);
        EXPECT_EQ(l.srcBlend, c.src);
        EXPECT_EQ(l.dstBlend, c.dst);
        EXPECT_EQ(l.blendOp, c.op);
        EXPECT_EQ(l.logicOp, c.logic);
    }
    Material tests("m__KxAtleAr40ZtgZwfAc0x11223344");
    ASSERT_EQ(Map(tests), 0);
    EXPECT_EQ(tests.m.xbLogic.alphaFunc, 0x203u);
    EXPECT_EQ(tests.m.xbLogic.alphaRef, 0x40);
    EXPECT_EQ(tests.m.xbLogic.depthFunc, 0x204u);
    EXPECT_EQ(tests.m.xbLogic.depthWrite, 0);
    EXPECT_EQ(tests.m.xbLogic.blendFactor, 0x11223344u);
    EXPECT_FALSE(tests.m.flags & 0x2000000) << "the reference was given";
}

TEST_F(XboxMaterialTest, TextureFilterBiasAndWrap) {
    Material mat("m__Kx_T1FllnUcLb0x3f800000_T2Fln_T3Fa", 3);
    mat.m.textures[2].offsetU = 0.5f;
    ASSERT_EQ(Map(mat), 0);
    const KXC_TEXTURE& a = mat.m.textures[0];
    EXPECT_EQ(a.magFilter, 1);
    EXPECT_EQ(a.minFilter, 4);  // linear, mip-map nearest
    EXPECT_EQ(a.xbMipmapBias, 1.0f);
    EXPECT_EQ(a.xbMapType & 0xFF000000u, 0x46000000u) << "filter, bias, no UV transform";
    EXPECT_EQ(a.xbMapType & 0x3F0000u, 0x90000u) << "clamp U, repeat V";
    const KXC_TEXTURE& b = mat.m.textures[1];
    EXPECT_EQ(b.magFilter, 1);
    EXPECT_EQ(b.minFilter, 0);
    EXPECT_TRUE(b.xbMapType & 0x2000000);
    EXPECT_FALSE(b.xbMapType & 0x4000000);
    const KXC_TEXTURE& c = mat.m.textures[2];
    EXPECT_FALSE(c.xbMapType & 0x2000000) << "\"Fa\" reads nothing";
    EXPECT_EQ(c.minFilter, 4);
    EXPECT_FALSE(c.xbMapType & 0x40000000) << "an offset needs the UV transform";
}

TEST_F(XboxMaterialTest, StagesAndLightStageCopies) {
    struct Case {
        const char* name;
        int textures;
        uint32_t flags;
        std::vector<uint32_t> stages;
        bool warned;
    };
    const Case cases[] = {
        {"one", 1, 0, {1}, false},
        {"two", 2, 0, {3, 5, 6}, false},
        {"two__Kx_T2Lf", 2, 0, {3, 5}, false},
        {"three", 3, 0, {3, 5, 5, 6}, false},
        {"first marked__Kx_T1L", 2, 0, {3, 6, 5, 6}, false},
        {"four marked__Kx_T4L", 4, 0, {3, 5, 5, 5}, true},
        {"given stages__Kx_T1Bm_T2Bad", 2, 0, {1, 9, 6}, false},
        {"specular maps", 2, 0x400, {7, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_warnings.clear();
        Material mat(c.name, c.textures, c.flags);
        ASSERT_EQ(Map(mat), 0);
        ASSERT_EQ(mat.m.textures.count, static_cast<int32_t>(c.stages.size()));
        for (size_t i = 0; i < c.stages.size(); ++i) EXPECT_EQ(mat.Stage(int(i)), c.stages[i]) << i;
        if (c.warned) {
            ASSERT_EQ(g_warnings.size(), 1u);
            EXPECT_EQ(g_warnings[0], std::string("TexStage OVER : \"") + c.name + "\"");
        } else {
            EXPECT_TRUE(g_warnings.empty());
        }
    }
    // A copy keeps everything of its texture but the stage.
    Material two("two", 2);
    ASSERT_EQ(Map(two), 0);
    EXPECT_EQ(two.m.textures[2].pictureIndex, 1);
    EXPECT_EQ(two.m.textures[2].xbMapType & ~0xFu, two.m.textures[1].xbMapType & ~0xFu);
}

// The converter frees every texture's name with its material, so a light
// stage must own its copy of the name.
TEST_F(XboxMaterialTest, LightStageCopiesOwnTheirNamesAndAreFreedOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> textures;
        std::vector<const char*> after;
    };
    const Case cases[] = {
        {"two", {"wood.tga", "dirt.tga"}, {"wood.tga", "dirt.tga", "dirt.tga"}},
        {"first marked__Kx_T1L", {"a.tga", "b.tga"}, {"a.tga", "a.tga", "b.tga", "b.tga"}},
        {"unnamed", {nullptr, nullptr}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXC_ARRAY<KXC_MATERIAL> materials;
        zqcClearArray(&materials);
        KXC_MATERIAL* m = zqcGrowArray(&materials);
        zqcInitMaterial(m);
        ASSERT_EQ(zqcSetText(&m->name, c.name), 0);
        for (size_t i = 0; i < c.textures.size(); ++i) {
            KXC_TEXTURE* t = zqcGrowArray(&m->textures);
            zqcInitTexture(t);
            t->pictureIndex = int32_t(i);
            if (c.textures[i]) {
                ASSERT_EQ(zqcSetText(&t->name, c.textures[i]), 0);
            }
        }
        ASSERT_EQ(kxcMapXbMaterialAttr(m, nullptr, &options_), 0);
        ASSERT_EQ(m->textures.count, int32_t(c.after.size()));
        for (int32_t i = 0; i < m->textures.count; ++i) {
            EXPECT_STREQ(m->textures[i].name.c_str(), c.after[size_t(i)]) << i;
            for (int32_t j = 0; j < i; ++j) {
                if (m->textures[i].name.text && m->textures[i].name.text == m->textures[j].name.text) {
                    ADD_FAILURE() << "textures " << j << " and " << i << " share one name";
                    zqcClearText(&m->textures[i].name);  // so the failure frees it once
                }
            }
        }
        zqcFreeMaterials(&materials);
    }
}

TEST_F(XboxMaterialTest, MaterialFlagsAndTypeWord) {
    Material mat("m__KxDTNlNfStoCbSk7X0x20", 1);
    mat.m.vertexNeeds = 0x8;
    mat.m.flags |= 0x400;  // hidden
    ASSERT_EQ(Map(mat), 0);
    EXPECT_EQ(mat.m.xbMatFlag, 0x8100005Fu);
    EXPECT_EQ(mat.m.xbMatType, 17);
    EXPECT_EQ(mat.m.sortKey, 7);
    EXPECT_EQ(mat.m.userData, 0x20u);
    EXPECT_TRUE(mat.m.flags & 0x2000000) << "no alpha reference given";

    options_.duplicateDblSidePoly = 1;
    Material duplicated("d__KxD", 0);
    ASSERT_EQ(Map(duplicated), 0);
    EXPECT_EQ(duplicated.m.flags & 0x41u, 0x40u);
    EXPECT_EQ(duplicated.m.xbMatFlag & 0x2u, 0u);

    kxcResetError();
    Material five("five", 5);
    Map(five);
    EXPECT_EQ(kxcGetLastError(), 9999) << "five textures have no type";
    kxcResetError();
}

// Materials over the fixture object, mapped, then written.
Output WriteMaterials(Object& obj, const KXRConvertOptions& options) {
    KXC_OBJECT* o = obj.Bind();
    for (int32_t i = 0; i < o->materials.count; ++i)
        EXPECT_EQ(kxcMapXbMaterialAttr(&o->materials[i], nullptr, &options), 0);
    Chain chain;
    kxcOutputXbMaterials(chain, o);
    return chain.Finish();
}

TEST_F(XboxMaterialTest, EqualValuesShareRecords) {
    Object obj("obj");
    obj.AddMaterial("a").specularGlossiness = 0.5f;
    obj.AddMaterial("b__KxAbf").specularGlossiness = 0.5f;
    KXC_MATERIAL& c = obj.AddMaterial("c");
    c.specularGlossiness = 0.5f;
    c.diffuse.g = 0.25f;
    const Output out = WriteMaterials(obj, options_);

    EXPECT_TRUE(out.Has("kxmatlogic_b__KxAbf"));
    EXPECT_FALSE(out.Has("kxmatcolor_b__KxAbf"));
    EXPECT_FALSE(out.Has("kxmatlogic_c"));
    const char* colours[] = {"kxmatcolor_a", "kxmatcolor_a", "kxmatcolor_c"};
    const char* logics[] = {"kxmatlogic_a", "kxmatlogic_b__KxAbf", "kxmatlogic_a"};
    const char* descs[] = {"kxmatdesc_a", "kxmatdesc_b__KxAbf", "kxmatdesc_c"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(descs[i]);
        const size_t desc = out.Label(descs[i]);
        EXPECT_EQ(out.U32(desc), 0x20u) << "no textures: no texture matrix, specular off";
        EXPECT_TRUE(out.PointsTo(desc + 8, colours[i]));
        EXPECT_TRUE(out.PointsTo(desc + 12, logics[i]));
        EXPECT_TRUE(out.IsNull(desc + 16));
    }
    EXPECT_EQ(out.F32(out.Label("kxmatcolor_a") + 64), 128.0f);
    EXPECT_NE(out.text.find("\t\tMAT_POWER( 128.000000F )\n"), std::string::npos);
    const size_t logic = out.Label("kxmatlogic_b__KxAbf");
    EXPECT_EQ(out.U32(logic), 0u);
    EXPECT_EQ(out.U32(logic + 4), 0x302u);
    EXPECT_EQ(out.U32(logic + 8), 0x303u);
    EXPECT_EQ(out.U32(logic + 16), 0x8006u);
    EXPECT_EQ(out.Label("kxmatlogic_b__KxAbf") - out.Label("kxmatlogic_a"), 64u);
    EXPECT_NE(out.text.find("\t\tMAT_SRCBLEND( KXE_BLENDMODE_SRCALPHA ),\n"
                            "\t\tMAT_DSTBLEND( KXE_BLENDMODE_INVSRCALPHA ),\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\t\tMAT_FLAG(\n \t\t\t KXD_MATFLAG_DISABLE_TEXMATRIX|\n"
                            "\t\t\t KXD_MATFLAG_SPECULAR_OFF\n\t\t),\n"),
              std::string::npos)
        << out.text;
}

TEST_F(XboxMaterialTest, PointerTypesFollowTheTextureCount) {
    Object obj("obj");
    for (int n = 0; n <= 4; ++n) {
        obj.AddMaterial("m" + std::to_string(n) + "__Kx_T1Lf_T2Lf_T3Lf_T4Lf");
        for (int k = 0; k < n; ++k) obj.AddTexture(size_t(n)).pictureIndex = k;
    }
    const Output out = WriteMaterials(obj, options_);
    const size_t ptrs = out.Label("kxmatptrlist_obj");
    const uint32_t types[] = {0, 17, 18, 19, 20};
    for (int n = 0; n <= 4; ++n) EXPECT_EQ(out.U32(ptrs + 8 * size_t(n)), types[n]) << n;
    EXPECT_NE(out.text.find("\t\tMAT_TYPE(\n\t\t\tKXD_MATTYPE_TEXMATTYPE2 |\n\t\t\tKXD_MATTYPE_TEXTURE2\n\t\t),\n"),
              std::string::npos);
    // Lists of other lengths are records of their own.
    EXPECT_TRUE(out.Has("kxmattex_m1__Kx_T1Lf_T2Lf_T3Lf_T4Lf"));
    const size_t desc = out.Label("kxmatdesc_m2__Kx_T1Lf_T2Lf_T3Lf_T4Lf");
    EXPECT_TRUE(out.PointsTo(desc + 16, "kxmattex_m2__Kx_T1Lf_T2Lf_T3Lf_T4Lf"));
    const size_t tex = out.Label("kxmattex_m2__Kx_T1Lf_T2Lf_T3Lf_T4Lf");
    EXPECT_EQ(out.U32(tex), 0x400C0003u) << "replace, repeat U and V, no UV transform";
    EXPECT_EQ(out.I32(tex + 52), 1) << "the second block is 48 bytes on";
    EXPECT_EQ(out.U16(tex + 24), 4u);
    EXPECT_EQ(out.U16(tex + 26), 1u);
    EXPECT_EQ(outtest::CompileC(out.text, "materials", "kxformat_xbox.h"), "");
}

}  // namespace
