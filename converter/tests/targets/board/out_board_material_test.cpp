// Board materials: OpenGL states from the "__Kq" attributes, shared colour
// and logic records, texture records, read back from the binary file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/kxc_out_board.h"
#include "kxnametag.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Drives the board's OpenGL and PlayStation 3 material code on small objects built in memory.
// Attribute codes travel inside the material's name; a mapping call turns them into states on the
// bound object, and a writer then puts the materials on a chain whose finished output is checked
// both as binary, by label and byte offset, and as text. Write goes straight from binding to the
// OpenGL writer without mapping, so a test that uses it has to set blend and texture states in
// their final form.
class BoardMaterialTest : public WriterTest {
protected:
    // The material's name with the tag of `attr`.
    static std::string Tagged(const std::string& name, const KXMaterialNameAttr& attr) {
        char buffer[2048];
        // The encoder works on this buffer in place, so the name has to be there first. snprintf
        // cuts a name at 2,047 characters and always terminates it.
        std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
        kxEncodeMaterialNameAttr(buffer, sizeof buffer, &attr);
        return buffer;
    }
    static Output Write(Object& obj) {
        // Binding comes after the caller's last change, because the writer is handed only the
        // bound object.
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputMaterialsGL(chain, o);
        return chain.Finish();
    }
};

TEST_F(BoardMaterialTest, AttributesBecomeOpenGLStates) {
    KXMaterialNameAttr attr;
    kxInitMaterialNameAttr(&attr);
    // These are the attribute's own codes, not OpenGL values. Blend factor 4 becomes 0x302 and 5
    // becomes 0x303, but 14 becomes 0x308 rather than 0x30C, so no single offset serves all the
    // factors.
    attr.material.blendFlag = 1;
    attr.material.blendEquation = 4;
    attr.material.blendSrcFactorRGB = 4;
    attr.material.blendDstFactorRGB = 5;
    attr.material.blendFuncSeparate = 1;
    attr.material.blendSrcFactorA = 14;
    attr.material.blendDstFactorA = 10;
    attr.material.blendLogicFlag = 1;
    attr.material.blendLogicOperation = 6;
    attr.material.alphaTestMode = 4;
    attr.material.depthCompFunction = 3;
    // Wrap code 5 counts as absent. V of texture 0 and both directions of texture 1 therefore fall
    // back on the bits in the texture's own flags.
    attr.texture[0].wrapTypeU = 4;
    attr.texture[0].wrapTypeV = 5;
    attr.texture[0].filterMode = 1;
    attr.texture[0].magFilterMode = 1;
    attr.texture[0].minFilterMode = 3;
    attr.texture[0].mipmapMaxLevel = 7;
    attr.texture[1].wrapTypeU = 5;
    attr.texture[1].wrapTypeV = 5;
    Object obj("obj");
    const std::string name = Tagged("m", attr);
    obj.AddMaterial(name);
    KXC_TEXTURE& t0 = obj.AddTexture(0);
    t0.filterMode = 1;
    KXC_TEXTURE& t1 = obj.AddTexture(0);
    t1.flags = 0x10 | 0x2;  // mirrored in U, clamped in V
    KXC_OBJECT* o = obj.Bind();
    // Mapping changes the bound materials in place, which is why the checks read them through o.
    // Any result but 0 ends the test, since the states would then mean nothing.
    ASSERT_EQ(kxcMapMaterialsGL(o, &options_), 0);

    const KXC_MATERIAL& m = o->materials[0];
    EXPECT_EQ(m.blend.srcRgb, 0x302);
    EXPECT_EQ(m.blend.dstRgb, 0x303);
    EXPECT_EQ(m.blend.srcAlpha, 0x308);
    EXPECT_EQ(m.blend.dstAlpha, 0x8001);
    EXPECT_EQ(m.blend.equation, 0x800B);
    // For these three the code is simply added to a base: 0x1500 + 6, 0x200 + 4 and 0x200 + 3.
    EXPECT_EQ(m.blend.logicOp, 0x1506);
    EXPECT_EQ(m.blend.alphaFunc, 0x204);
    EXPECT_EQ(m.blend.depthFunc, 0x203);
    const KXC_TEXTURE* t = m.textures.items;
    EXPECT_EQ(t[0].wrapU, 0x812F);
    EXPECT_EQ(t[0].wrapV, 0x2901);  // absent, neither bit: repeat
    EXPECT_EQ(t[0].magFilter, 0x2601);
    EXPECT_EQ(t[0].minFilter, 0x2702);
    EXPECT_EQ(t[0].mipmapBias, 1);  // a maximum level other than 1,000
    EXPECT_EQ(t[0].mipmapMaxLevel, 7);
    // Flag 0x10 gives the mirrored code in U and flag 0x2 the clamped one in V, each direction
    // decided on its own.
    EXPECT_EQ(t[1].wrapU, 0x8370);
    EXPECT_EQ(t[1].wrapV, 0x2900);
    EXPECT_EQ(t[1].mipmapBias, 0);  // 0, 1000, -1000, 1000, 0: no LOD record
}

TEST_F(BoardMaterialTest, SharedRecordsTexturesAndProfiles) {
    // UV format 2 stores coordinates multiplied by 1,024, so the texture scale has to be divided
    // by the same number when it is written.
    options_.vtxUvFormat = 2;
    Object obj("obj");
    obj.AddMaterial("a");
    KXC_MATERIAL& b = obj.AddMaterial("b");
    b.userProfile = 3;
    // The alpha reference sets b's logic state apart from a's, so b gets a record of its own. Its
    // colours stay equal to a's and need none.
    b.blend.alphaRef = 0x80;
    KXC_TEXTURE& t = obj.AddTexture(1);
    t.mapKind = 1;
    t.scaleU = t.scaleV = 2.0f;
    t.wrapU = 0x812F;
    t.wrapV = 0x2901;
    t.mipmapBias = 0;
    KXC_MATERIAL& c = obj.AddMaterial("c");
    c.blend.alphaRef = 0x80;
    c.renderFlags = 0x80000001u;  // double-sided, with the callback bit the core sets
    KXC_TEXTURE& u = obj.AddTexture(2);
    u.mapKind = 2;
    u.wrapU = 0x2900;
    u.wrapV = 0x2901;
    u.filterMode = 1;
    u.magFilter = 0x2600;
    u.minFilter = 0x2601;
    u.anisotropy = 4.0f;
    u.offsetU = 0.5f;
    const Output out = Write(obj);

    // One colour record for all three; b and c share b's logic record.
    EXPECT_FALSE(out.Has("kxmatcolor_b"));
    EXPECT_FALSE(out.Has("kxmatlogic_c"));
    // A material record is read here as flags at 0, colour record at 8, logic record at 12,
    // texture count at 20, texture maps at 24 and user profile at 28.
    const size_t matB = out.Label("kxmat_b");
    EXPECT_TRUE(out.PointsTo(matB + 8, "kxmatcolor_a"));
    EXPECT_TRUE(out.PointsTo(matB + 12, "kxmatlogic_b"));
    EXPECT_EQ(out.U32(matB + 16), 0x2u);
    EXPECT_EQ(out.I32(matB + 20), 1);
    EXPECT_TRUE(out.PointsTo(matB + 24, "kxmattexmap_b"));
    EXPECT_EQ(out.U32(matB + 28), 3u);
    EXPECT_TRUE(out.PointsTo(out.Label("kxmat_c") + 12, "kxmatlogic_b"));
    EXPECT_EQ(out.U32(out.Label("kxmat_c")), 0x80000001u);
    EXPECT_NE(out.text.find("\t\t\tKXD_MATFLAG_DOUBLESIDE |\n\t\t\tKXD_MATFLAG_CALLBACK\n"), std::string::npos);
    // The reference byte is stored as a fraction of 255, so 0x80 reads back as about 0.502.
    EXPECT_EQ(out.F32(out.Label("kxmatlogic_b") + 36), 128.0f / 255.0f);

    const size_t mapB = out.Label("kxmattexmap_b");
    // The low bits follow the map kind: kind 1 gives 0x2 here, and kind 2 gives 0x4 in c's map.
    EXPECT_EQ(out.U32(mapB), 0x2u | 0x20000000u | 0x40000000u);
    // 2 / 1,024 is a power of two and exact as a float, so plain equality holds.
    EXPECT_EQ(out.F32(mapB + 24), 0.001953125f);
    EXPECT_EQ(out.F32(mapB + 28), 0.001953125f);
    EXPECT_EQ(out.U32(mapB + 32), 0x812Fu);
    EXPECT_EQ(out.U32(mapB + 36), 0x2901u);
    // The border colour pointer at 40 and the filter pointer at 44 are among these four words. All
    // stay null because b's wrap modes need no border and its filter was never set.
    for (int p = 40; p < 56; p += 4) EXPECT_TRUE(out.IsNull(mapB + p)) << p;
    EXPECT_FALSE(out.Has("kxmatbordercolor_0_b"));

    const size_t mapC = out.Label("kxmattexmap_c");
    EXPECT_EQ(out.U32(mapC), 0x4u | 0x20000000u);
    EXPECT_TRUE(out.PointsTo(mapC + 40, "kxmatbordercolor_0_c"));
    EXPECT_TRUE(out.PointsTo(mapC + 44, "kxmatfiltermode_0_c"));
    const size_t filter = out.Label("kxmatfiltermode_0_c");
    // The two filter codes share one word as 16-bit halves, followed by the anisotropy as a float.
    EXPECT_EQ(out.U16(filter), 0x2600);
    EXPECT_EQ(out.U16(filter + 2), 0x2601);
    EXPECT_EQ(out.F32(filter + 4), 4.0f);

    const size_t ptrs = out.Label("kxmatptrlist_obj");
    // Each entry takes eight bytes, a type and a pointer. The user profile adds 4 to the 2 of an
    // ordinary descriptor, which makes b's entry 6.
    const uint32_t types[] = {2, 6, 2};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out.U32(ptrs + 8 * i), types[i]) << i;
    EXPECT_NE(out.text.find(",\n\t\tMAT_STD_USERPROF( 3 )\n\t),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tMAT_TYPE( KXD_MATTYPE_GL_STDSHADERDESC | KXD_MATTYPE_GL_USERPROFILE ),\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE kxmat_b[] ="), std::string::npos);
    EXPECT_NE(out.text.find("\t\tTEX_STD_SCALE( (  2.000000F /  1024.000000F ), (  2.000000F /  1024.000000F ) ),\n"),
              std::string::npos)
        << out.text;
}

}  // namespace

namespace {

TEST_F(BoardMaterialTest, PlayStation3VocabularyAndFloatsOfWholeNumbers) {
    KXMaterialNameAttr attr;
    kxInitMaterialNameAttr(&attr);
    attr.material.manualSetting = 1;
    attr.material.manualAlphaRef = 128;
    attr.texture[0].wrapTypeU = 4;  // clamp to edge
    attr.texture[0].wrapTypeV = 1;
    attr.texture[0].filterMode = 1;
    attr.texture[0].magFilterMode = 1;
    attr.texture[0].minFilterMode = 3;
    attr.texture[0].anisotropicFilter = 2;
    float bias = -0.5f;
    // The attribute carries the bias as the bit pattern of a float, so the bytes are copied; an
    // assignment could convert the value.
    std::memcpy(&attr.texture[0].lodBias, &bias, sizeof bias);
    attr.texture[1].wrapTypeU = 0;  // clamp
    Object obj("obj");
    const std::string name = Tagged("m", attr);
    KXC_MATERIAL& m = obj.AddMaterial(name);
    m.blend.alphaRef = 128;
    KXC_TEXTURE& first = obj.AddTexture(0);
    first.mapKind = 1;
    first.filterMode = 1;
    first.anisotropy = 4.0f;
    first.scaleU = first.scaleV = 2.0f;
    obj.AddTexture(0).mapKind = 2;
    KXC_OBJECT* o = obj.Bind();
    ASSERT_EQ(kxcMapMaterialsPS3(o, &options_), 0);
    const KXC_TEXTURE& t0 = o->materials[0].textures[0];
    const KXC_TEXTURE& t1 = o->materials[0].textures[1];
    // Wrap codes are renumbered for this platform: 4 becomes 3, 1 stays 1, and 0 becomes 5.
    EXPECT_EQ(t0.wrapU, 3);
    EXPECT_EQ(t0.wrapV, 1);
    EXPECT_EQ(t0.magFilter, 2);
    EXPECT_EQ(t0.minFilter, 3);
    EXPECT_EQ(t1.wrapU, 5);
    // Labels are built from the material's name. Replacing the tagged name with a plain one gives
    // the labels looked up below, such as kxmatlogic_m.
    Name(o->materials[0].name, "m");
    Chain chain;
    kxcOutputMaterialsPS3(chain, o);
    const Output out = chain.Finish();

    // Unlike the OpenGL form, the reference is not divided by 255: 128 stays 128, held as a float.
    EXPECT_EQ(out.F32(out.Label("kxmatlogic_m") + 36), 128.0f);
    EXPECT_NE(out.text.find("\t\tMAT_ALPHAREF( 0x80 )\n"), std::string::npos);
    EXPECT_FALSE(out.Has("kxmatbordercolor_0_m"));
    // The number in the label is the texture's index. Only the second texture is clamped, so only
    // index 1 has a border record.
    EXPECT_TRUE(out.Has("kxmatbordercolor_1_m"));
    const size_t filter = out.Label("kxmatfiltermode_0_m");
    EXPECT_EQ(out.U32(filter), 2u);      // linear magnification
    EXPECT_EQ(out.U32(filter + 4), 1u);  // code 3: nearest
    EXPECT_EQ(out.U32(filter + 8), 2u);  // with linear mip filtering
    EXPECT_EQ(out.F32(filter + 12), 4.0f);
    EXPECT_NE(out.text.find("\t\tTEX_MIN_FILTER( KXD_TEXFILTER_PS3_NEAREST ),\n"
                            "\t\tTEX_MIP_FILTER( KXD_TEXFILTER_PS3_LINEAR ),\n\t\tTEX_ANISOTROPY( 4 )\n"),
              std::string::npos);
    const size_t map = out.Label("kxmattexmap_m");
    EXPECT_EQ(out.U32(map), 0x2u | 0x20000000u | 0x40000000u);
    EXPECT_EQ(out.F32(map + 24), 2.0f);  // no divisor
    EXPECT_EQ(out.U32(map + 32), 3u);
    EXPECT_TRUE(out.PointsTo(map + 44, "kxmatfiltermode_0_m"));
    EXPECT_EQ(out.F32(map + 48), -0.5f);
    // Texture map records are 64 bytes apart, so the second texture's border pointer is at 64 +
    // 40.
    EXPECT_TRUE(out.PointsTo(map + 64 + 40, "kxmatbordercolor_1_m"));
    EXPECT_EQ(out.F32(map + 64 + 48), 0.0f);
    EXPECT_EQ(out.U32(out.Label("kxmatptrlist_obj")), 2u);
    EXPECT_NE(out.text.find("\t\tTEX_STD_WRAP_S( KXD_WRAPMODE_PS3_CLAMP_TO_EDGE ),\n"), std::string::npos);
}

}  // namespace
