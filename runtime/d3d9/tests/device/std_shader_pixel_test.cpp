// Pixels drawn through our standard shader: a lit, textured quad.
#include <cmath>

#include "std_shader_fixture.h"

namespace {

// Draws one quad with a compiled standard shader and compares the centre pixel with a
// hand-calculated product of texture, diffuse colour and light. The order matters: settings,
// material and lights come first, a profile is made, registered and compiled, and then the
// material, vertex declaration and shader are selected for the draw. Ambient and emission colours
// are zero, so they add nothing to the product.
TEST_F(StdShaderDeviceTest, ALitTexturedQuadShowsTextureTimesDiffuseTimesNDotL)
{
    Sint32 s[KXE_STDSET_COUNT] = {};
    s[KXE_STDSET_MAX_PARALLEL_LIGHT] = 1;
    StartTable(s, 64);

    IDirect3DTexture9 *texture = nullptr;
    // All four texels get the same colour, so filtering and texture coordinates can't change the
    // result.
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    // Pitch is in bytes, hence the division by 4 to step over rows of 32-bit texels.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            static_cast<uint32_t *>(locked.pBits)[y * locked.Pitch / 4 + x] = 0xFFFFCC99u;  // 1.0, 0.8, 0.6
    texture->UnlockRect(0);
    KXTexInfo info{};
    info.texture = texture;

    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP}, KXD_MATFLAG_STDSHADER_DOUBLESIDE);
    m.maps[0].pTexInfo = &info;
    m.color.diffuse[0] = 1.0f, m.color.diffuse[1] = 0.5f, m.color.diffuse[2] = 0.25f, m.color.diffuse[3] = 1.0f;
    m.color.ambient[0] = m.color.ambient[1] = m.color.ambient[2] = 0.0f;
    m.color.emission[0] = m.color.emission[1] = m.color.emission[2] = 0.0f;

    // One white parallel light at N.L = 0.8 on a quad facing +Z.
    kxInitLights();
    kxSetLightMatrix(nullptr);
    // N.L uses the direction back to the light, (0, 0.6, 0.8); with the normal (0, 0, 1) that
    // gives 0.8.
    KXS_LIGHT_PARALLEL light{0, {1, 1, 1, 1}, 1.0f, {0.0f, -0.6f, -0.8f}};
    kxSetLight(0, &light, 1);
    kxSetLightSwitch(0, 1);
    kxApplyLights();

    const Uint32 format = 0x1 | 0x2 | 0x10000;  // position, normal, one coordinate set
    KXDrawContext c = Context(m, format);
    KXStdShaderProfile profile;
    // Made from the same material entry, sub-object type and format as the draw context, so that
    // the selection below can find the compiled program.
    ASSERT_EQ(kxMakeStdShaderProfile(&profile, c.materialEntry, 0, 0, c.subObjectType, format), 0);
    ASSERT_EQ(profile.field[KXE_STDPROF_LIGHTING], 1);
    ASSERT_EQ(profile.field[KXE_STDPROF_TEX_BASE], 1);
    ASSERT_GE(kxRegisterStdShaderProfile(&profile), 0);
    ASSERT_EQ(Compile(), 0);

    const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    kxSetProjectionMatrix(&identity, 1);
    kxSetViewMatrix(nullptr);
    kxSetModelMatrix(nullptr);
    const Float32 quad[4][8] = {{-1, -1, 0.5f, 0, 0, 1, 0, 1},
                                {1, -1, 0.5f, 0, 0, 1, 1, 1},
                                {-1, 1, 0.5f, 0, 0, 1, 0, 0},
                                {1, 1, 0.5f, 0, 0, 1, 1, 0}};
    device->BeginScene();
    kxApplyMeshsetMaterial(&c);
    kxSetVertexDeclaration(kxGetBuiltinVertexDeclaration(6));
    kxSelectMeshsetShader(&c, 0);
    ASSERT_NE(kxGetCurrentStdShader(), nullptr);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]);
    device->EndScene();

    const uint32_t p = Pixel(32, 32);
    // These come to 204, 82 and 31; green, for example, is 0.8 * 0.5 * 0.8 * 255 = 81.6.
    const int expected[3] = {static_cast<int>(std::lround(1.0 * 1.0 * 0.8 * 255)),
                             static_cast<int>(std::lround(0.8 * 0.5 * 0.8 * 255)),
                             static_cast<int>(std::lround(0.6 * 0.25 * 0.8 * 255))};
    const int got[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                        static_cast<int>(p & 0xFF)};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 3) << i << " pixel " << std::hex << p;

    kxDeleteStdShaderPrograms();
    // A bound stage holds a reference; without this the release below wouldn't reach 0.
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
