// The texture map enable mask of the draw flags and the standard shader
// profile a meshset's material, vertex list and draw flags give.
#include "std_shader.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how draw flags, a material and a vertex list turn into the integer words of a standard
// shader profile. StdMaterial builds the material, Build passes it to kxBuildMeshsetProfile, and
// the tests read the resulting words by their KXE_STDPROF index. No GL context is created here:
// the fixture writes the number of texture units into the shared GlState by hand, and the maps,
// shadows and samplers then compete for those units.
TEST(DrawVocabulary, TextureMapEnableMask)
{
    // The mask starts with 20 bits set and bits 10 to 25 of flags2 clear some of them, not by a
    // plain shift: bit 10 clears bit 0, bit 11 clears bit 3 and bit 13 clears bit 10. With all
    // sixteen set, bits 1, 2, 7 and 8 remain, which is 0x186.
    const struct {
        Uint32 flags, flags2, mask;
    } cases[] = {
        {0, 0, 0xFFFFF},
        {KXD_DRAWOBJ_TEXTURE_OFF, 0x3, 0xFFFFF},  // only draw flags 2's texture-off bits count
        {0, 0x400, 0xFFFFE},
        {0, 0x800, 0xFFFF7},                     // specular
        {0, 0x2000, 0xFFBFF},                    // dual paraboloid
        {0, 0x2000000, 0x7FFFF},                 // user 8
        {0, 0x3FFFC00, 0x00186},                 // base and decals stay
        {0, 0xFC000003, 0xFFFFF},                // sampler and other bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(kxGetTexMapEnableMask(c.flags, c.flags2), c.mask) << std::hex << c.flags2;
}

TEST(DrawVocabulary, DrawContextAndLineSettings)
{
    // Expects the initial value, as nothing in this test has set it.
    EXPECT_EQ(kxgl::GlState().draw.normalLength, 1.0f);
    kxSetTangentLineLength(2.5f);
    EXPECT_EQ(kxgl::GlState().draw.tangentLength, 2.5f);
    EXPECT_EQ(kxgl::GlState().draw.binormalColor[1], 1.0f);
    // Two calls in a row have to give the same context.
    EXPECT_EQ(kxGetDrawContext(), kxGetDrawContext());
}

// A standard-shader material with up to four maps.
struct StdMaterial {
    KXS_MATERIAL_STDSHADER_COLOR color = {};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC maps[4] = {};
    // The variant with a user profile serves the plain tests too; userProf matters once a test
    // adds the user profile bit to ptr.type.
    KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE desc = {};
    KXS_MATERIALPTR ptr = {};

    // Takes at most four kinds, the size of maps, as pairs of map type and coordinate set. nTex
    // starts at 0 and doubles as the index of the next free map. mapType keeps all the bits given,
    // while texType collects those within KXD_TEXTURETYPE_ALL_MAPS.
    StdMaterial(std::initializer_list<std::pair<Uint32, Sint32>> kinds)
    {
        desc.pColor = &color;
        desc.pTexDesc = maps;
        for (const auto &k : kinds) {
            maps[desc.nTex].mapType = k.first;
            maps[desc.nTex].texCoord = k.second;
            desc.texType |= k.first & KXD_TEXTURETYPE_ALL_MAPS;
            ++desc.nTex;
        }
        ptr.type = KXD_MATTYPE_GL_STDSHADERDESC;
        ptr.ptr = &desc;
    }
};

class MeshsetProfile : public ::testing::Test {
protected:
    // Nothing probes a renderer here, so the unit count is set by hand; four is what the expected
    // words below are worked out for.
    void SetUp() override { kxgl::GlState().caps.textureUnits = 4; }
    void TearDown() override { kxgl::GlState().caps.textureUnits = 0; }

    std::vector<Sint32> Build(const KXS_MATERIALPTR *mat, Uint32 f0, Uint32 f2, const KXS_VTXLISTPTR *vtx = nullptr)
    {
        // Filled with -99, so that a word the builder leaves unwritten does not pass for a 0.
        std::vector<Sint32> p(KXE_STDPROF_COUNT, -99);
        // The vertex list is the third argument here but the last one of Build, where it may be
        // left out.
        EXPECT_EQ(kxBuildMeshsetProfile(p.data(), mat, vtx, f0, f2), 0);
        return p;
    }
};

TEST_F(MeshsetProfile, LightingWords)
{
    StdMaterial m({});
    m.color.specular[0] = 1.0f;
    m.color.specInten = 1.0f;
    m.desc.flag = KXD_MATFLAG_TWOSIDED_LIGHTING;
    // The light counts sit in two bits each: 0x20000 >> 16 gives 2 parallel lights and 0xC0000 >>
    // 18 gives 3 point lights.
    std::vector<Sint32> p = Build(&m.ptr, 0x20000 | 0xC0000, 0);
    EXPECT_EQ(p[KXE_STDPROF_LIGHTING], 1);
    EXPECT_EQ(p[KXE_STDPROF_SPECULAR], 1);
    EXPECT_EQ(p[KXE_STDPROF_TWOSIDED_LIGHTING], 1);
    EXPECT_EQ(p[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT], 2);
    EXPECT_EQ(p[KXE_STDPROF_NUM_FRAG_POINT_LIGHT], 3);
    EXPECT_EQ(Build(&m.ptr, KXD_DRAWOBJ_SPECULAR_OFF | KXD_DRAWOBJ_LIGHT_OFF, 0)[KXE_STDPROF_SPECULAR], 0);
    // The specular colour is still 1, so a zero intensity alone switches the word off; the
    // override flag turns it on again.
    m.color.specInten = 0.0f;
    EXPECT_EQ(Build(&m.ptr, 0, 0)[KXE_STDPROF_SPECULAR], 0);
    EXPECT_EQ(Build(&m.ptr, KXD_DRAWOBJ_SPECULAR_OVERRIDE, 0)[KXE_STDPROF_SPECULAR], 1);
    m.desc.flag = KXD_MATFLAG_DISABLE_LIGHTING;
    // The flags ask for 3 parallel lights, but a material with lighting disabled brings the count
    // to 0.
    p = Build(&m.ptr, 0x30000, 0);
    EXPECT_EQ(p[KXE_STDPROF_LIGHTING], 0);
    EXPECT_EQ(p[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT], 0);
}

TEST_F(MeshsetProfile, MapsTakeUnitsAndCoordinateWords)
{
    StdMaterial m({{KXD_TEXTURETYPE_NORMAL_MAP | KXD_TEXTURETYPE_NORMAL_MAP_AXLY, 2},
                   {KXD_TEXTURETYPE_DUALPARABOLOID_MAP, -2},
                   {KXD_TEXTURETYPE_BASE_MAP, 9},  // a bad set is clamped, not spilled
                   {KXD_TEXTURETYPE_DECAL2_MAP, 1}});
    std::vector<Sint32> p = Build(&m.ptr, 0, 0);
    // A word can say more than on or off: it is 2 for the normal map with the AXLY bit and 2 for
    // the second decal.
    EXPECT_EQ(p[KXE_STDPROF_NORMAL_MAP], 2);
    EXPECT_EQ(p[KXE_STDPROF_DUALPARABOLOID_MAP], 1);
    EXPECT_EQ(p[KXE_STDPROF_BASE_MAP], 1);
    EXPECT_EQ(p[KXE_STDPROF_DECAL_MAPS], 2);
    const std::vector<Sint32> coords(p.begin() + KXE_STDPROF_TEXCOORD, p.begin() + KXE_STDPROF_TEXCOORD + 4);
    EXPECT_EQ(coords, (std::vector<Sint32>{2, 4, 1, 0}));

    // The normal map switched off by draw flags 2; every map off.
    p = Build(&m.ptr, 0, KXD_DRAWOBJ2_TEXOFF_NORMAL_MAP);
    EXPECT_EQ(p[KXE_STDPROF_NORMAL_MAP], 0);
    // With the normal map gone, the next map moves up: the first coordinate word is now the 4 that
    // stood second before.
    EXPECT_EQ(p[KXE_STDPROF_TEXCOORD], 4);
    // Here KXD_DRAWOBJ_TEXTURE_OFF does count, unlike in the enable mask, and it also drops the
    // shadows and the sampler that the same flags request. The loop relies on the order of the
    // KXE_STDPROF values.
    p = Build(&m.ptr, KXD_DRAWOBJ_TEXTURE_OFF | KXD_DRAWOBJ_SHADOW2, KXD_DRAWOBJ2_SAMPLER2D1);
    for (int w = KXE_STDPROF_NORMAL_MAP; w < KXE_STDPROF_USER_PROFILE; ++w) EXPECT_EQ(p[w], 0) << w;
}

TEST_F(MeshsetProfile, ShadowsAndUserSamplersWhileUnitsRemain)
{
    StdMaterial m({{KXD_TEXTURETYPE_BASE_MAP, 0}, {KXD_TEXTURETYPE_ADD_MAP, 0}});
    // Four units: two maps, then two of the two shadows and three samplers.
    std::vector<Sint32> p = Build(&m.ptr, KXD_DRAWOBJ_SHADOW1, KXD_DRAWOBJ2_SAMPLER2D2 | KXD_DRAWOBJ2_SAMPLERCUBE2);
    // One shadow and one 2D sampler use up the last two units, so the cube sampler gets none.
    EXPECT_EQ(p[KXE_STDPROF_SHADOW_MAPS], 1);
    EXPECT_EQ(p[KXE_STDPROF_SAMPLER2D2], 1);
    EXPECT_EQ(p[KXE_STDPROF_SAMPLERCUBE2], 0);
    p = Build(&m.ptr, KXD_DRAWOBJ_SHADOW2, KXD_DRAWOBJ2_SAMPLER2D1);
    // Two shadows take both remaining units before the samplers have their turn.
    EXPECT_EQ(p[KXE_STDPROF_SHADOW_MAPS], 2);
    EXPECT_EQ(p[KXE_STDPROF_SAMPLER2D1], 0);
}

TEST_F(MeshsetProfile, UserProfilesAndVertexBlend)
{
    StdMaterial m({});
    m.desc.userProf = 99;
    m.ptr.type |= KXD_MATTYPE_GL_USERPROFILE;
    // The data pointers are null: the profile depends on the kinds and sizes of the arrays, not on
    // vertex data.
    KXS_VTXARRAY_GL arrays[2] = {{KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, nullptr},
                                 {KXD_VTXARRAYTYPE_GL_MTXIDX, 3, KXD_DATATYPE_GL_UNSIGNED_BYTE, 3, nullptr}};
    KXS_VTXLIST_GL_DESC list = {};
    list.type = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_MTXIDX;
    list.nArray = 2;
    list.pArray = arrays;
    const KXS_VTXLISTPTR vtx = {KXD_VTXTYPE_GL_VERTEXDESC, &list};
    std::vector<Sint32> p = Build(&m.ptr, 0, KXD_DRAWOBJ2_SHADER_ENVELOPE | (0x5A << 2), &vtx);
    // The material's 99 is limited to 63, while the value from the draw flags comes out of the
    // bits above the lowest two unchanged.
    EXPECT_EQ(p[KXE_STDPROF_USER_PROFILE], 63);
    EXPECT_EQ(p[KXE_STDPROF_USER_PROFILE_DRAWOBJ], 0x5A);
    // The blend count is the size of the matrix index array, 3 here. Without the envelope flag it
    // is 0, and a size of 40 is limited to 7.
    EXPECT_EQ(p[KXE_STDPROF_VERTEX_BLEND], 3);
    EXPECT_EQ(Build(&m.ptr, 0, 0, &vtx)[KXE_STDPROF_VERTEX_BLEND], 0);
    arrays[1].size = 40;
    EXPECT_EQ(Build(&m.ptr, 0, KXD_DRAWOBJ2_SHADER_ENVELOPE, &vtx)[KXE_STDPROF_VERTEX_BLEND], 7);
}

TEST_F(MeshsetProfile, FixedFunctionTexturesByEnvironmentMode)
{
    KXS_MATERIAL_GL_COLOR front = {};
    KXS_MATERIAL_GL_TEXDESC tex[4] = {};
    // Two textures share GL_MODULATE but differ in map type, and they end up in two different
    // words, base and modulate.
    const Uint32 modes[4] = {GL_MODULATE, GL_MODULATE, GL_DECAL, GL_ADD};
    const Uint32 types[4] = {0x200, 0x1, 0x800, 0x0};
    for (int i = 0; i < 4; ++i) tex[i].envMode = modes[i], tex[i].mapType = types[i];
    KXS_MATERIAL_GL_DESC desc = {};
    desc.pFront = &front;
    desc.nTex = 4;
    desc.pTexDesc = tex;
    const KXS_MATERIALPTR mat = {KXD_MATTYPE_GL_FIXEDDESC, &desc};
    std::vector<Sint32> p = Build(&mat, 0, 0);
    EXPECT_EQ(p[KXE_STDPROF_LIGHTING], 1);
    EXPECT_EQ(p[KXE_STDPROF_SPECULAR], 0);
    EXPECT_EQ(p[KXE_STDPROF_BASE_MAP], 1);
    EXPECT_EQ(p[KXE_STDPROF_MODULATE_MAP], 1);
    EXPECT_EQ(p[KXE_STDPROF_DECAL_MAPS], 1);
    EXPECT_EQ(p[KXE_STDPROF_ADD_MAP], 1);
    const std::vector<Sint32> coords(p.begin() + KXE_STDPROF_TEXCOORD, p.begin() + KXE_STDPROF_TEXCOORD + 4);
    EXPECT_EQ(coords, (std::vector<Sint32>{1, -1, 3, 0}));

    // Neither material kind: no profile.
    const KXS_MATERIALPTR other = {0x8, &desc};
    // Called directly, because Build expects success. q is left unset, as only the return value is
    // tested.
    Sint32 q[KXE_STDPROF_COUNT];
    EXPECT_EQ(kxBuildMeshsetProfile(q, &other, nullptr, 0, 0), -1);
}

}  // namespace
