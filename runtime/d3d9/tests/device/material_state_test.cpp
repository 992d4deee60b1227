// Material states and texture stages of a meshset on a recording device.
#include <cstring>

#include "std_shader_fixture.h"

namespace {

// Applies materials through kxApplyMeshsetMaterial and checks what reaches the device: render
// states, sampler states, bound textures, texture matrices and the colour block. A test builds a
// StdMaterial, wraps it with draw flags in a KXDrawContext, applies it, and then reads the device,
// the getters or the recorded calls. The fixture owns the textures and the KXTexInfo entries that
// the maps point to, so both must last until the final apply of a test. TearDown resets the bias
// and colour overrides, then unbinds and releases the textures while the device still exists.
class MaterialStateTest : public StdShaderDeviceTest {
protected:
    void TearDown() override
    {
        kxSetTexMapLodBias(1, 0, 0.0f);
        kxSetDrawColorOverride(1, 255.0f, 255.0f, 255.0f);
        kxSetDrawColorOverride2(1, 255.0f, 255.0f, 255.0f);
        for (IDirect3DTexture9 *t : textures) {
            // The device holds a reference to a bound texture, so the stages are emptied before
            // the fixture gives up its own. With no textures the loop is not entered and the
            // device is not touched.
            for (DWORD s = 0; s < 8; ++s) device->SetTexture(s, nullptr);
            t->Release();
        }
        textures.clear();
        StdShaderDeviceTest::TearDown();
    }
    // Gives every map of the material a texture of its own.
    void Texture(StdMaterial &m)
    {
        // Sized before the loop, because the maps keep pointers into this vector and growing it
        // later could move the entries. A later call can do the same to the pointers given to an
        // earlier material.
        infos.resize(m.maps.size());
        for (size_t i = 0; i < m.maps.size(); ++i) {
            IDirect3DTexture9 *t = nullptr;
            device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
            textures.push_back(t);
            infos[i] = KXTexInfo{};
            infos[i].texture = t;
            m.maps[i].pTexInfo = &infos[i];
        }
    }
    IDirect3DTexture9 *Bound(DWORD stage)
    {
        IDirect3DTexture9 *t = nullptr;
        device->GetTexture(stage, &t);
        // GetTexture adds a reference, which is dropped at once. The result serves for comparing
        // addresses and stays valid through the reference held in textures.
        if (t) t->Release();
        return t;
    }
    std::vector<IDirect3DTexture9 *> textures;
    std::vector<KXTexInfo> infos;
};

TEST_F(MaterialStateTest, TheSameMaterialAgainSetsOnlyTheFillMode)
{
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP});
    KXDrawContext c = Context(m, 0x10003);
    kxApplyMeshsetMaterial(&c);
    // Marks the material as the one applied last, which lets the second call return 1 and leave
    // out the rest of the state.
    c.previousMaterial = c.material;
    KxD3dSetRecording(device, true);
    EXPECT_EQ(kxApplyMeshsetMaterial(&c), 1);
    KxD3dSetRecording(device, false);
    ASSERT_EQ(KxD3dRecording(device).size(), 1u);
    // State 8 is D3DRS_FILLMODE and value 3 is D3DFILL_SOLID.
    EXPECT_EQ(KxD3dRecording(device)[0], "SetRenderState(8,3)");
}

TEST_F(MaterialStateTest, TexturesOffUnbindsEveryStage)
{
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP, KXD_TEXTURETYPE_STDSHADER_DECAL_MAP});
    Texture(m);
    KXDrawContext c = Context(m, 0x10003);
    kxApplyMeshsetMaterial(&c);
    // Map i lands on stage i. Checking this first proves that the null stages further down were
    // really emptied and not just never filled.
    EXPECT_EQ(Bound(0), textures[0]);
    EXPECT_EQ(Bound(1), textures[1]);
    c = Context(m, 0x10003, 0x800);
    kxApplyMeshsetMaterial(&c);
    for (DWORD s = 0; s < 8; ++s) EXPECT_EQ(Bound(s), nullptr) << s;
    EXPECT_EQ(kxGetMaterialStageCount(), 0);
}

TEST_F(MaterialStateTest, StagesCarryTextureMatricesAndTheDualParaboloidKeepsTheIdentity)
{
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP | KXD_TEXTURETYPE_STDSHADER_UV_SCALE,
                   KXD_TEXTURETYPE_STDSHADER_DUALPARABOLOID_MAP});
    m.maps[0].offset[0] = 0.5f;
    m.maps[0].scale[0] = m.maps[0].scale[1] = 2.0f;
    // This offset must have no effect: the matrix of stage 1 is compared with the identity byte
    // for byte.
    m.maps[1].offset[0] = 0.25f;
    Texture(m);
    KXDrawContext c = Context(m, 0x10003);
    kxApplyMeshsetMaterial(&c);
    EXPECT_EQ(kxGetMaterialStageCount(), 2);
    EXPECT_EQ(Bound(0), textures[0]);
    EXPECT_EQ(Bound(1), textures[1]);
    EXPECT_EQ(Bound(2), nullptr);
    // Two-component coordinates (u, v) go in as (u, v, 1, 0).
    const Float32 *t = kxGetTextureMatrix(0)->m;
    const Float32 u = 0.25f, v = 0.5f;
    // The offset is added after scaling: u = 0.25 gives 2 * 0.25 + 0.5 = 1.0, where scaling the
    // sum would give 1.5. As the third component is 1, the offset sits in elements 8 and 9 and not
    // in 12 and 13.
    EXPECT_FLOAT_EQ(t[0] * u + t[4] * v + t[8], 2 * u + 0.5f);
    EXPECT_FLOAT_EQ(t[1] * u + t[5] * v + t[9], 2 * v);
    const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    EXPECT_EQ(std::memcmp(kxGetTextureMatrix(1), &identity, sizeof identity), 0);

    // A sphere map flips v: v' = 1 - v.
    StdMaterial sphere({KXD_TEXTURETYPE_STDSHADER_BASE_MAP | KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM});
    sphere.maps[0].texCoord = -1;
    c = Context(sphere, 0x10003);
    kxApplyMeshsetMaterial(&c);
    t = kxGetTextureMatrix(0)->m;
    EXPECT_FLOAT_EQ(t[1] * u + t[5] * v + t[9], 1.0f - v);
    EXPECT_FLOAT_EQ(t[0] * u + t[4] * v + t[8], u);
}

TEST_F(MaterialStateTest, LevelOfDetailOverrideActsOnlyUnderItsDrawFlag)
{
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP});
    KXS_TEXTURE_LOD_PARAM_STDSHADER lod{3, 0.75f};
    m.maps[0].pLodParam = &lod;
    kxSetTexMapLodBias(1, 3, 2.0f);
    // Applies the material with the given draw flags and returns the bias of stage 0. Direct3D
    // keeps this sampler state as the bit pattern of a float, so the bits are copied and not
    // converted.
    auto bias = [&](Uint32 flags) {
        KXDrawContext c = Context(m, 0x10003, flags);
        kxApplyMeshsetMaterial(&c);
        const DWORD bits = Sampler(0, D3DSAMP_MIPMAPLODBIAS);
        Float32 f;
        std::memcpy(&f, &bits, 4);
        return f;
    };
    // Under the flag the material's own bias is multiplied by the override, 0.75 * 2.0 = 1.5;
    // without it 0.75 goes through unchanged.
    EXPECT_FLOAT_EQ(bias(0x4000000), 1.5f);
    EXPECT_FLOAT_EQ(bias(0), 0.75f);
    EXPECT_EQ(Sampler(0, D3DSAMP_MAXMIPLEVEL), 3u);
}

TEST_F(MaterialStateTest, ShadowStagesNeedRoomLeftByTheMaps)
{
    Stop();
    // The last argument is what differs between the two starts. With 2 the two maps take up all
    // the stages and the shadow flag 0x40000000 adds none; with 8 it adds two, for a count of 4.
    Start(64, 64, D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 4, 4, 2);
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP, KXD_TEXTURETYPE_STDSHADER_MODULATE_MAP});
    KXDrawContext c = Context(m, 0x10003, 0x40000000);
    KxD3dSetRecording(device, true);
    kxApplyMeshsetMaterial(&c);
    KxD3dSetRecording(device, false);
    EXPECT_EQ(kxGetMaterialStageCount(), 2);
    for (const std::string &l : KxD3dRecording(device)) {
        EXPECT_EQ(l.rfind("SetSamplerState(2,", 0), std::string::npos) << l;
        // Sampler 0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER: seeing this call would mean a shadow
        // slot had overwritten the stage of the first map.
        EXPECT_NE(l, "SetSamplerState(0,1,4)");  // a shadow slot's border addressing
    }

    // With room: the shadow slots' border addressing on the next stages.
    Stop();
    Start(64, 64, D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 4, 4, 8);
    c = Context(m, 0x10003, 0x40000000);
    kxApplyMeshsetMaterial(&c);
    EXPECT_EQ(kxGetMaterialStageCount(), 4);
    EXPECT_EQ(Sampler(2, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_BORDER));
    EXPECT_EQ(Sampler(3, D3DSAMP_BORDERCOLOR), 0xFFFFFFFFu);
}

TEST_F(MaterialStateTest, CullModeFollowsOverrideThenTheDoubleSidedFlagInDebugModesToo)
{
    StdMaterial twoSided(std::vector<Uint32>{}, KXD_MATFLAG_STDSHADER_DOUBLESIDE), oneSided;
    // The flag bits 0x60 choose the cull mode: 0x20 gives none, 0x40 counter-clockwise and 0x60
    // clockwise. When both are clear the material decides, none if double-sided and clockwise if
    // not. Flag 0x1000 changes the fill to wireframe and leaves this choice alone.
    struct Case {
        StdMaterial *material;
        Uint32 flags;
        DWORD cull;
        DWORD fill;
    } cases[] = {
        {&twoSided, 0x2000, D3DCULL_NONE, D3DFILL_SOLID},
        {&oneSided, 0x2000, D3DCULL_CW, D3DFILL_SOLID},
        {&oneSided, 0x1000 | 0x20, D3DCULL_NONE, D3DFILL_WIREFRAME},
        {&twoSided, 0x40, D3DCULL_CCW, D3DFILL_SOLID},
        {&twoSided, 0, D3DCULL_NONE, D3DFILL_SOLID},
        {&oneSided, 0x60, D3DCULL_CW, D3DFILL_SOLID},
    };
    for (const Case &t : cases) {
        // 77 is no cull mode, so a case that fails to set the state cannot pass on the value left
        // by the case before it.
        device->SetRenderState(D3DRS_CULLMODE, 77);
        KXDrawContext c = Context(*t.material, 0x10003, t.flags);
        kxApplyMeshsetMaterial(&c);
        EXPECT_EQ(State(D3DRS_CULLMODE), t.cull) << std::hex << t.flags;
        EXPECT_EQ(State(D3DRS_FILLMODE), t.fill) << std::hex << t.flags;
    }
}

TEST_F(MaterialStateTest, FlagsLogicAndColoursReachTheDeviceAndTheColourBlock)
{
    StdMaterial m(std::vector<Uint32>{}, KXD_MATFLAG_STDSHADER_DISABLE_DEPTH_WRITING | KXD_MATFLAG_STDSHADER_DISABLE_COLOR_G_WRITING);
    m.logic.logFlag = KXD_MATLOGICFLAG_STDSHADER_ENABLE_BLEND | KXD_MATLOGICFLAG_STDSHADER_BLEND_FUNC_SEPARATE |
                      KXD_MATLOGICFLAG_STDSHADER_ENABLE_ALPHA_TEST;
    m.logic.srcFactorRgb = D3DBLEND_ONE;
    m.logic.dstFactorRgb = D3DBLEND_ONE;
    m.logic.srcFactorAlpha = D3DBLEND_ZERO;
    m.logic.dstFactorAlpha = D3DBLEND_SRCALPHA;
    m.logic.blendOp = D3DBLENDOP_MAX;
    m.logic.alphaFunc = D3DCMP_GREATER;
    m.logic.alphaRef = 0x40;
    m.color.colFlag = KXD_MATCOLFLAG_STDSHADER_SPECULAR_INTENSITY;
    m.color.specular[0] = 0.5f;
    m.color.specInten = 2.0f;
    m.color.diffuse[0] = 0.5f;
    m.color.ambient[0] = 0.25f;
    // Draw flags 0x100000 and 0x200000 below switch on the two overrides; the second context
    // leaves them out and gets the plain diffuse 0.5 back.
    kxSetDrawColorOverride(3, 0.5f, 1.0f, 1.0f);
    kxSetDrawColorOverride2(1, 0.75f, 0.0f, 0.0f);
    KXDrawContext c = Context(m, 0x10003, 0x100000 | 0x200000);
    kxApplyMeshsetMaterial(&c);
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
    // Red, green, blue and alpha are the bits 1, 2, 4 and 8, so taking green out of 0xF leaves
    // 0xD.
    EXPECT_EQ(State(D3DRS_COLORWRITEENABLE), 0xDu);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_SEPARATEALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_DESTBLENDALPHA), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    // The material has a single blendOp, and it must reach the alpha channel too when the blend is
    // separate.
    EXPECT_EQ(State(D3DRS_BLENDOPALPHA), static_cast<DWORD>(D3DBLENDOP_MAX));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_ALPHAREF), 0x40u);
    EXPECT_EQ(State(D3DRS_ZENABLE), static_cast<DWORD>(FALSE));  // no depth-test flag
    KXMaterialColor front, back;
    kxGetMaterialColor(0, &front);
    kxGetMaterialColor(1, &back);
    EXPECT_EQ(kxGetMaterialColorSide(), 2);
    EXPECT_FLOAT_EQ(front.diffuse[0], 0.25f);  // multiplied by the override
    EXPECT_FLOAT_EQ(front.ambient[0], 0.75f);  // replaced, alpha 1
    EXPECT_FLOAT_EQ(front.ambient[3], 1.0f);
    EXPECT_FLOAT_EQ(front.specular[0], 1.0f);  // times the intensity
    EXPECT_EQ(std::memcmp(&front, &back, sizeof front), 0);

    // Draw flag 0x800000 would set alpha; draw flags 2 bit 0 turns alpha tests off.
    c = Context(m, 0x10003, 0x400, 0x1);
    kxApplyMeshsetMaterial(&c);
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(FALSE));
    kxGetMaterialColor(0, &front);
    // Draw flag 0x400 puts the specular colour at zero although the material still holds 0.5 with
    // an intensity of 2.
    EXPECT_FLOAT_EQ(front.specular[0], 0.0f);
    EXPECT_FLOAT_EQ(front.diffuse[0], 0.5f);
}

}  // namespace
