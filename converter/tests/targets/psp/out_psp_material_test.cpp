// PSP materials: "__Ku" attributes mapped onto the material, and the
// command-list records read back from the binary file and the C text.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "kxnametag.h"
#include "psp/kxc_out_psp.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Word positions in the records.
constexpr size_t kSingleCmd = 12, kSingleTexIndex = 188, kMultiCmd1st = 16, kMultiCmd2nd = 192, kMultiTexIndex = 320;
// Command positions in a list of the first pass; the second pass starts at its logic block.
constexpr size_t kMdc = 1, kMaa = 3, kMk = 5, kLogic = 12, kZtest = 22, kTexMap = 28, kRet = 43;
// Positions inside a texture block, to be added to its start: kTexMap in the first pass, and
// kTexMap - kLogic = 16 in the second.
constexpr size_t kTu = 0, kTv = 1, kSu = 2, kSv = 3, kTwrap = 4;

// A command word has its command in the top byte and the upper 24 bits of a float below it.
// Word(0x4A, -2.0f) takes 0xC0000000, shifts it to 0xC00000 and gives 0x4AC00000. The low 8 bits
// of the float are lost, which does not matter for the short values used here.
uint32_t Word(uint32_t command, float value) { return command << 24 | std::bit_cast<uint32_t>(value) >> 8; }

// Mapping and writing are separate steps with a helper for each: Mapped applies the name tag to a
// material, Write produces the records. A test that looks for mapped pass values in the records
// has to run the mapping before it calls Write.
class PspMaterialTest : public WriterTest {
protected:
    Output Write(Object& obj) {
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputMaterialListPSP(chain, o);
        return chain.Finish();
    }
    // Adds a material with its textures and maps just that one, by its index, under the current
    // options_, so options must be set before the call. The mapping works on the bound object
    // while the result is read from obj.materials, so both must refer to the same material.
    KXC_MATERIAL& Mapped(Object& obj, const std::string& name, int textures = 0) {
        obj.AddMaterial(name);
        const size_t index = obj.materials.size() - 1;
        for (int i = 0; i < textures; ++i) obj.AddTexture(index);
        KXC_OBJECT* o = obj.Bind();
        kxcApplyMaterialAttrPSP(&o->materials[static_cast<int32_t>(index)], &options_);
        return obj.materials[index];
    }
    // The last error outlives a test, and one test here provokes it on purpose; clearing it keeps
    // the next test's check from seeing it.
    void TearDown() override {
        kxcResetError();
        WriterTest::TearDown();
    }
};

// ---- mapping --------------------------------------------------------------------

TEST_F(PspMaterialTest, MapsTheTagOntoFlagsPassesAndTextures) {
    Object obj("obj");
    // The tag wins over the texture's own flags: Ur asks for repeat on U and Vc for clamp on V,
    // the opposite of what the flags below say. The digits of Ar80 are hexadecimal, so the
    // reference is 128.
    obj.AddMaterial("wall__KuDNl_L1AtnAr80_T1UrVc");
    KXC_TEXTURE& t = obj.AddTexture(0);
    t.flags = 0x1 | 0x8;  // the texture itself clamps U and repeats V
    KXC_OBJECT* o = obj.Bind();
    EXPECT_EQ(kxcMapMaterialsPSP(o, &options_), 0);
    const KXC_MATERIAL& m = o->materials[0];
    EXPECT_EQ(m.flags & 0x45, 0x5u);
    EXPECT_EQ(m.pspMatFlag, 0x3u);
    EXPECT_EQ(m.pspPass[0].alphaFunc, 0);
    EXPECT_EQ(m.pspPass[0].alphaRef, 0x80);
    // The flag is set when the tag gives no alpha reference. Layer 1 has Ar80 and gets 0, the
    // untouched second pass gets 1.
    EXPECT_EQ(m.pspPass[0].flags, 0u);
    EXPECT_EQ(m.pspPass[1].flags, 1u);  // no reference given
    EXPECT_EQ(m.textures[0].wrapU, 0);  // repeat, against the texture's own clamp
    EXPECT_EQ(m.textures[0].wrapV, 1);
    EXPECT_EQ(kxcGetLastError(), 0);
}

TEST_F(PspMaterialTest, DefaultsGiveBothPassesAndTheTexturesOwnWraps) {
    Object obj("obj");
    KXC_MATERIAL& m = Mapped(obj, "plain", 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const KXC_PSPPASS& p = m.pspPass[i];
        EXPECT_EQ(p.enable, 0x1Au);
        EXPECT_EQ(p.alphaFunc, 6);
        // The one default in this loop that differs between the passes; the record test below
        // finds the 7 again in the second command list.
        EXPECT_EQ(p.depthFunc, i == 0 ? 6 : 7);
        EXPECT_EQ(p.blendOp, 0);
        EXPECT_EQ(p.blendSrc, 2);
        EXPECT_EQ(p.blendDst, 3);
        EXPECT_EQ(p.alphaMask, 255);
        EXPECT_EQ(p.logicOp, 5);
        EXPECT_EQ(p.flags, 1u);
    }
    EXPECT_EQ(m.pspMatFlag, 0u);

    // A second object for the wraps: without a tag they come from the texture's own flags, repeat
    // becoming 0 and clamp 1.
    Object clamped("obj");
    clamped.AddMaterial("plain");
    KXC_TEXTURE& t = clamped.AddTexture(0);
    t.flags = 0x4 | 0x2;  // repeat U, clamp V
    t.offsetV = 0.25f;
    KXC_OBJECT* o = clamped.Bind();
    kxcApplyMaterialAttrPSP(&o->materials[0], &options_);
    const KXC_TEXTURE& mapped = o->materials[0].textures[0];
    EXPECT_EQ(mapped.wrapU, 0);
    EXPECT_EQ(mapped.wrapV, 1);
    EXPECT_EQ(mapped.pspMapFlags, 0x10200u);
    EXPECT_EQ(mapped.pspLodSlope, 0.3f);
    EXPECT_EQ(mapped.pspColorComponent, 1);
}

TEST_F(PspMaterialTest, DoubleSidedByDuplication) {
    struct Case {
        int32_t option;
        const char* name;
        uint32_t flags;  // of 0x1 and 0x40
        uint32_t matFlag;
    };
    // With option 0 the tag decides: D sets 0x1 and the PSP flag, D2 sets 0x40 alone. Option 1
    // turns D into 0x40 but leaves an untagged material as it is, while option 2 sets 0x40 even
    // without a tag. In no row are 0x1 and 0x40 set together.
    const Case cases[] = {
        {0, "m__KuD", 0x1, 0x1},  {0, "m__KuD2", 0x40, 0}, {1, "m__KuD", 0x40, 0},
        {1, "m", 0, 0},           {2, "m", 0x40, 0},       {2, "m__KuD", 0x40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " option " + std::to_string(c.option));
        options_.duplicateDblSidePoly = c.option;
        Object obj("obj");
        const KXC_MATERIAL& m = Mapped(obj, c.name);
        EXPECT_EQ(m.flags & 0x41, c.flags);
        EXPECT_EQ(m.pspMatFlag, c.matFlag);
    }
}

TEST_F(PspMaterialTest, MaterialPassAndTextureValues) {
    Object obj("obj");
    KXC_MATERIAL& m = Mapped(obj,
                             "m__KuNfAptStfCbX0x12345678Sk50_L2Bxa0x112233Pm0x11223344Lo6Dm1Bl2a5Atf"
                             "_T1BrCdSsNaLs0x3f000000Lo0xbf800000Mm3Me_T2Bb0x11223344",
                             2);
    EXPECT_EQ(m.flags & 0x800F0088u, 0x800C0080u);  // no fog, punch-through by name, callback
    EXPECT_EQ(m.pspMatFlag, 0x80000004u);
    // Keeps the order of its digits, unlike the colour and mask values below.
    EXPECT_EQ(m.userData, 0x12345678u);
    EXPECT_EQ(m.pspSpecularValue, 50);
    const KXC_PSPPASS& p = m.pspPass[1];
    EXPECT_EQ(p.enable, 0x38u);
    // Colours are written red first in the tag and stored with red in the low byte, so 0x112233
    // becomes 0x332211. The pixel mask and the environment colour are turned round in the same
    // way.
    EXPECT_EQ(p.fixA, 0x332211u);
    EXPECT_EQ(p.pixelMask, 0x44332211u);
    EXPECT_EQ(p.logicOp, 6);
    EXPECT_EQ(p.depthMask, 1);
    // Bl2a5 has one hexadecimal digit per value: operation 2, source 10, destination 5.
    EXPECT_EQ(p.blendOp, 2);
    EXPECT_EQ(p.blendSrc, 10);
    EXPECT_EQ(p.blendDst, 5);
    const KXC_TEXTURE& t0 = m.textures[0];
    EXPECT_EQ(t0.pspTexFunc, 3);
    EXPECT_EQ(t0.pspLightFlags, 3);
    EXPECT_EQ(t0.pspColorComponent, 0);
    EXPECT_EQ(t0.pspLodMode, 2);
    // The tag holds the bits of the float: 0x3f000000 is 0.5.
    EXPECT_EQ(t0.pspLodSlope, 0.5f);
    // Lo depends on its section: in the layer section Lo6 was the logic operation, in the texture
    // section it is the LOD bias, here 0xbf800000 for -1.
    EXPECT_EQ(t0.lodBias, -1.0f);
    EXPECT_EQ(t0.pspMipmapLevel, 3);
    EXPECT_EQ(t0.flags & 0x100, 0x100u);
    EXPECT_EQ(t0.pspMapFlags, 0x100u);
    EXPECT_EQ(m.textures[1].pspTexFunc, 2);
    EXPECT_EQ(m.textures[1].pspEnvColor, 0x44332211u);
}

TEST_F(PspMaterialTest, AValueOutsideItsTableIsReportedAndMapsToZero) {
    KXPspLayerAttr layer;
    kxInitPspLayerAttr(&layer, 0);
    // The one field changed after initialisation, so the error and the zero can be put down to it.
    layer.alphaTestFunc = 9;
    KXC_PSPPASS pass{};
    kxApplyPspPassAttr(&layer, &pass);
    EXPECT_EQ(pass.alphaFunc, 0);
    EXPECT_EQ(kxcGetLastError(), 9999);
}

// ---- records --------------------------------------------------------------------

TEST_F(PspMaterialTest, MaterialWithoutTextureIsASingleRecordOfZeroTextureState) {
    Object obj("obj");
    obj.AddMaterial("bare");
    Output out = Write(obj);
    const size_t at = out.Label("kxmaterial_bare");
    EXPECT_EQ((at - 32) % 32, 0u);
    EXPECT_EQ(out.U32(at), 0x10000u);
    EXPECT_EQ(out.U32(at + 8), 0u);
    // No texture is marked by index -1, since 0 would be a valid picture.
    EXPECT_EQ(out.I32(at + kSingleTexIndex), -1);
    EXPECT_EQ(out.F32(at + kSingleTexIndex + 4), 0.0f);
    EXPECT_TRUE(out.IsNull(at + kSingleTexIndex + 8));
    const size_t cmd = at + kSingleCmd;
    const uint32_t zeroTexMap[12] = {0x4A000000, 0x4B000000, 0x48000000, 0x49000000, 0xC7000000, 0xCA000000,
                                     0xC9000000, 0xC8000000, 0xD0000000, 0x5E000000, 0, 0};
    // The block starts 28 words into the command list. Its commands stay in place with zero
    // arguments, leaving the command number in the top byte, and the last two words are plain
    // zeros.
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(out.U32(cmd + 4 * (kTexMap + i)), zeroTexMap[i]) << i;
    // The return command is word 43, so the list is 44 words long and ends at 12 + 44 * 4 = 188,
    // where the texture index starts.
    EXPECT_EQ(out.U32(cmd + 4 * kRet), 0x0B000000u);
    EXPECT_EQ(out.U32(cmd + 4 * (kRet - 1)), 0u);
    // The pointer list follows the 52 words of the record.
    const size_t list = out.Label("kxmatptrlist_obj");
    EXPECT_EQ(list, at + 52 * 4);
    EXPECT_EQ(out.U32(list), 1u);
    EXPECT_TRUE(out.PointsTo(list + 4, "kxmaterial_bare"));
    for (const char* text : {"KXS_MATERIAL_SINGLE_TEX_CMD kxmaterial_bare[] =", "KXD_MATFLAG_NOTEXTURE",
                             "TEX_MAP_FLAG(\n\t\t\tKXD_TEXMAPTYPE_NOTEXTURE\n\t\t),",
                             "CMD_TWRAP( KXD_WRAPMODE_PSP_REPEAT, KXD_WRAPMODE_PSP_REPEAT ),",
                             "CMD_TFUNC( KXD_TEXFUNC_PSP_MODULATE, KXD_COLCOMPONENT_RGB, KXD_COLDOUBLE_DISABLE ),",
                             "CMD_TLEVEL( KXD_TEXLOD_PSP_AUTO, 0x00 ),", "TEX_INDEX( -1 ),",
                             "MAT_TEX_BLEND( 0.000000F ),", "MAT_TYPE( KXD_MATTYPE_DATA_SINGLE ),",
                             "MAT_PTR( kxmaterial_bare )"})
        EXPECT_NE(out.text.find(text), std::string::npos) << text << "\n" << out.text;
}

TEST_F(PspMaterialTest, ColoursAndGlossBecomeCommandWords) {
    Object obj("obj");
    KXC_MATERIAL& m = obj.AddMaterial("lit");
    m.diffuse = {1.0f, 0.5f, 0.0f, 0.25f};
    m.specularGlossiness = 0.5f;
    Output out = Write(obj);
    const size_t cmd = out.Label("kxmaterial_lit") + kSingleCmd;
    // Channels are scaled by 255 and rounded, with red in the low byte: 0.5 gives 127.5 and then
    // 128, or 0x80. Alpha goes into a command of its own, where 0.25 gives 64, or 0x40.
    EXPECT_EQ(out.U32(cmd + 4 * kMdc), 0x560080FFu);
    EXPECT_EQ(out.U32(cmd + 4 * kMaa), 0x58000040u);
    // A gloss of 0.5 becomes 128.0, whose bits are 0x43000000. The binary keeps the upper 24 of
    // them below the command 0x5B, while the C text passes the whole value to its macro.
    EXPECT_EQ(out.U32(cmd + 4 * kMk), 0x5B430000u);
    EXPECT_NE(out.text.find("CMD_MDC( 255, 128, 0 ),\t\t\t\t// Diffuse\n"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("CMD_MK( 0x43000000 ),\t\t\t\t// SpecularGloss // 128.000000F\n"), std::string::npos);
}

TEST_F(PspMaterialTest, ScaledTextureCoordinatesFoldIntoTheTextureTransform) {
    struct Case {
        int32_t uvFormat;
        float tu, su, sv;
    };
    const Case cases[] = {{KXC_PSP_UV_UINT16_SCALED, -2.0f, 4.0f, 2.0f},
                          {KXC_PSP_UV_UINT8_SCALED, -2.0f, 4.0f, 2.0f},
                          {KXC_PSP_UV_UINT16_15, 0.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uvFormat);
        Object obj("obj");
        obj.AddMaterial("tex");
        KXC_TEXTURE& t = obj.AddTexture(0);
        // With a texture scale of 1 the expected scale is the object's UV scale itself, 4 and 2,
        // and the offset is -2 and 0. UINT16_15 is not a scaled format, so there the object's
        // scale and offset must leave the transform alone.
        t.scaleU = t.scaleV = 1.0f;
        obj.object.uvFormat = c.uvFormat;
        obj.object.uvScale = {4.0f, 2.0f};
        obj.object.uvOffset = {-2.0f, 0.0f};
        Output out = Write(obj);
        const size_t texMap = out.Label("kxmaterial_tex") + kSingleCmd + 4 * kTexMap;
        EXPECT_EQ(out.U32(texMap + 4 * kTu), Word(0x4A, c.tu));
        EXPECT_EQ(out.U32(texMap + 4 * kTv), Word(0x4B, 0.0f));
        EXPECT_EQ(out.U32(texMap + 4 * kSu), Word(0x48, c.su));
        EXPECT_EQ(out.U32(texMap + 4 * kSv), Word(0x49, c.sv));
    }
}

TEST_F(PspMaterialTest, ThreeTexturesGiveTwoPassesOverTheFirstTwo) {
    Object obj("obj");
    obj.AddMaterial("layered");
    for (int i = 0; i < 3; ++i) {
        KXC_TEXTURE& t = obj.AddTexture(0);
        // Index and blend factor differ for each texture, so the record shows which two were
        // taken; the third would appear as 12 or 0.75.
        t.pictureIndex = 10 + i;
        t.factors[4] = 0.25f * float(i + 1);
        t.flags = i == 1 ? 0x1 : 0;  // the second clamps U
    }
    obj.AddMaterial("single");
    KXC_OBJECT* o = obj.Bind();
    // Supplies the pass defaults and the wraps that are read back below. Write binds the object
    // again, and the mapped values have to survive that.
    kxcMapMaterialsPSP(o, &options_);
    Output out = Write(obj);
    const size_t at = out.Label("kxmaterial_layered");
    EXPECT_EQ(out.U32(at), 0x40000u);
    EXPECT_EQ(out.U32(at + 8), 0x200u);
    EXPECT_EQ(out.U32(at + 12), 0x200u);
    EXPECT_EQ(out.U32(at + kMultiCmd1st + 4 * kRet), 0x0B000000u);
    // The first list starts at 16 and has 44 words, which puts the second at 16 + 176 = 192. Its
    // 32 words end at 320, where the texture indices start.
    const size_t second = at + kMultiCmd2nd;
    // The second list leaves out the 12 words before the logic block, so positions are reduced by
    // kLogic: the depth test is word 22 - 12 = 10.
    EXPECT_EQ(out.U32(second + 4 * (kZtest - kLogic)), 0xDE000007u);  // depth test of the second pass
    EXPECT_EQ(out.U32(second + 4 * (16 + kTwrap)), 0xC7000001u);       // the second texture's clamp
    EXPECT_EQ(out.U32(second + 4 * 31), 0x0B000000u);
    EXPECT_EQ(out.I32(at + kMultiTexIndex), 10);
    EXPECT_EQ(out.I32(at + kMultiTexIndex + 4), 11);
    EXPECT_EQ(out.F32(at + kMultiTexIndex + 8), 0.25f);
    EXPECT_EQ(out.F32(at + kMultiTexIndex + 12), 0.5f);
    EXPECT_TRUE(out.IsNull(at + kMultiTexIndex + 16));
    EXPECT_TRUE(out.IsNull(at + kMultiTexIndex + 20));
    // 89 words, then the next record on 32 bytes.
    const size_t next = out.Label("kxmaterial_single");
    // Rounds the end of the record up to the next multiple of 32: a record at 32 ends at 388, and
    // the next one starts at 416.
    EXPECT_EQ(next, (at + 89 * 4 + 31) / 32 * 32);
    const size_t list = out.Label("kxmatptrlist_obj");
    EXPECT_EQ(out.U32(list), 2u);
    EXPECT_TRUE(out.PointsTo(list + 4, "kxmaterial_layered"));
    // Entries take 8 bytes, a type and a pointer. The second material has no texture and is a
    // single record, type 1, next to the multi record of type 2.
    EXPECT_EQ(out.U32(list + 8), 1u);
    EXPECT_TRUE(out.PointsTo(list + 12, "kxmaterial_single"));
    for (const char* text : {"KXS_MATERIAL_MULTI_TEX_CMD kxmaterial_layered[] =", "KXD_MATFLAG_TEXTURE2",
                             "TEX_MAP_FLAG2(", "MAT_CMD2ND(", "TEX_INDEX2( 11 ),", "MAT_TEX_BLEND2( 0.500000F ),",
                             "MAT_TYPE( KXD_MATTYPE_DATA_MULTI ),"})
        EXPECT_NE(out.text.find(text), std::string::npos) << text;
}

}  // namespace
