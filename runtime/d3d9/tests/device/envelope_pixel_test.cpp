// A skinned quad drawn through the shader's envelope and through the
// processor envelope gives the same pixels.
#include <cstdlib>
#include <cstring>

#include "std_shader_fixture.h"

namespace {

// Draws one skinned quad twice on the same device, first through kxDrawObject with the palette and
// then from a work object blended by kxCalcSoftwareEnvelope, and compares the two back buffers
// channel by channel. Both passes share the mesh, the palette, the lights and the single Compile
// call, so the blending is what differs between them. Lights, buffers, shader keys and Compile
// come before the first draw; kxSetupObject and then the blend come before the second.
TEST_F(StdShaderDeviceTest, ShaderAndProcessorEnvelopesDrawTheSamePixels)
{
    Sint32 s[KXE_STDSET_COUNT] = {};
    s[KXE_STDSET_MAX_PARALLEL_LIGHT] = 1;
    StartTable(s, 64);

    // Position, three weights, four indices, normal: 40 bytes.
    struct Vertex {
        Float32 p[3];
        Float32 w[3];
        Uint8 index[4];
        Float32 n[3];
    };
    Vertex quad[4] = {
        {{-0.8f, -0.8f, 0.5f}, {1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1}},
        {{0.6f, -0.8f, 0.5f}, {0.5f, 0.5f, 0}, {0, 1, 0, 0}, {0, 0, 1}},
        {{-0.8f, 0.6f, 0.5f}, {1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1}},
        {{0.6f, 0.6f, 0.5f}, {0.25f, 0.75f, 0}, {0, 1, 0, 0}, {0, 0, 1}},
    };
    Sint32 mtx[2] = {0, 1};
    KXS_VTXLIST_DX_DESC list{};
    // The bits must match the members of Vertex: 0x7000 stands for the weights at offset 12, 0x400
    // for the indices at 24 and 0x2 for the normal at 28.
    list.format = 0x7000 | 0x400 | 0x1 | 0x2;
    list.stride = sizeof(Vertex);
    list.num = 4;
    list.list = quad;
    list.blendNum = 2;
    list.mtx = mtx;
    Uint16 lengths[1] = {4}, indices[4] = {0, 1, 2, 3};
    KXS_PRIMTYPE_DX_STRIPLIST strips{};
    strips.indexNum = 4;
    strips.stripNum = 1;
    strips.lenPtr = lengths;
    strips.idxPtr = indices;
    KXS_VTXLISTPTR vlist{1, &list};
    KXS_PRIMLISTPTR plist{1, &strips};
    KXS_MESHSET meshset{};
    meshset.matrix = -1;
    // The 0x200 bit makes the sub-object pliable. The enveloped draw takes no other kind, so
    // without it the second image would stay black.
    KXS_SUBOBJ sub{0x201, 1, &meshset, 0, nullptr};
    StdMaterial m(std::vector<Uint32>{}, KXD_MATFLAG_STDSHADER_DOUBLESIDE);
    m.color.diffuse[1] = 0.5f;
    // With ambient and emission at zero the colour rests on the light and the normals, so a
    // wrongly blended normal shows in the pixels.
    m.color.ambient[0] = m.color.ambient[1] = m.color.ambient[2] = 0.0f;
    m.color.emission[0] = m.color.emission[1] = m.color.emission[2] = 0.0f;
    KXS_OBJECT object{};
    object.n_mat = 1;
    object.matptr_list = &m.entry;
    object.n_vtxlist = 1;
    object.vtxlistptr_list = &vlist;
    object.n_primlist = 1;
    object.primlistptr_list = &plist;
    object.n_node = 1;
    object.n_mtxpal = 2;
    object.n_subobj = 1;
    object.subobj_list = &sub;
    object.type = 0x10;
    object.version = 3;

    // Bone 1 turns a little about Y and moves right: the normals tilt.
    const Float32 c = 0.8f, sn = 0.6f;
    // Translation sits in elements 12 to 14. Bone 1 takes vertex 1 from x 0.6, z 0.5 to x 0.98, z
    // 0.04; weights of one half each give x 0.79, z 0.27, still inside the depth range.
    const KXS_MATRIX palette[2] = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                                   {{c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, 0.2f, 0, 0, 1}}};

    kxInitLights();
    kxSetLightMatrix(nullptr);
    KXS_LIGHT_PARALLEL light{0, {1, 1, 1, 1}, 1.0f, {-0.3f, 0.0f, -1.0f}};
    kxSetLight(0, &light, 1);
    kxSetLightSwitch(0, 1);
    kxApplyLights();

    ASSERT_EQ(kxSetupObjectBuffers(&object, &object, 0), 0);
    ASSERT_GT(kxRegisterObjectStdShaderKeys(&object, 0, 0), 30);
    ASSERT_EQ(Compile(), 0);
    const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    kxSetProjectionMatrix(&identity, 1);

    device->BeginScene();
    kxDrawObject(&object, palette, nullptr, 0x80000000u, 0, 0);
    device->EndScene();
    const std::vector<uint32_t> shader = kxd3d_test::ReadBackBuffer(device);

    std::vector<uint64_t> memory(static_cast<size_t>(kxGetSetupObjectSize(&object, 0)) / 8 + 1);
    auto *work = reinterpret_cast<KXWorkObject *>(memory.data());
    kxSetupObject(work, &object, 0);
    kxCalcSoftwareEnvelope(work, palette, nullptr);
    // Without this the first quad would still show wherever the second pass draws nothing or loses
    // the depth test.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    kxDrawEnvelopedObject(work, nullptr, nullptr, 0x80000000u, 0, 0);
    device->EndScene();
    const std::vector<uint32_t> processor = kxd3d_test::ReadBackBuffer(device);
    KxD3dSetRecording(device, false);

    ASSERT_EQ(shader.size(), processor.size());
    int lit = 0, differ = 0;
    for (size_t i = 0; i < shader.size(); ++i) {
        if (shader[i] & 0xFFFFFF) ++lit;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((shader[i] >> shift) & 0xFF), b = static_cast<int>((processor[i] >> shift) & 0xFF);
            if (std::abs(a - b) > 2) ++differ;
        }
    }
    // More than 1365 pixels must be lit, since two black images would also agree.
    EXPECT_GT(lit, 64 * 64 / 3);
    // Edge pixels may fall either way between the two rasterisations.
    EXPECT_LT(differ, 64) << std::hex << shader[32 * 64 + 10] << " " << processor[32 * 64 + 10] << " "
                          << shader[32 * 64 + 50] << " " << processor[32 * 64 + 50] << " " << shader[10 * 64 + 32]
                          << " " << processor[10 * 64 + 32];

    kxReleaseSetupObject(work);
    kxReleaseObjectBuffers(&object);
}

}  // namespace
