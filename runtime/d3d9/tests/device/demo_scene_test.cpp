// The converter's demo scene as the Direct3D 9 converter library wrote it,
// loaded by the runtime data loader and drawn the way the viewer draws it:
// buffers in place, a morph copy, a material-motion copy and a setup copy.
// The skinned strip looks the same through the shader's envelope and the
// processor's, and the cube's lit face is diffuse times N.L.
#define KXDATA_DIRECT3D
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kxdata.h"
#include "std_shader_fixture.h"

namespace {

struct Loaded {
    KXD_FILE *file = nullptr;
    Loaded(const Loaded &) = delete;
    Loaded &operator=(const Loaded &) = delete;
    explicit Loaded(const char *name)
    {
        const std::string path = std::string(KX_D3D9_FIXTURES) + "/dxg20/" + name;
        char error[256] = "";
        file = kxdOpenFile(path.c_str(), error, sizeof error);
        EXPECT_NE(file, nullptr) << error;
    }
    ~Loaded()
    {
        if (file) kxdClose(file);
    }
    void *Record(Sint32 kind, int nth = 0) const
    {
        for (int i = 0; file && i < kxdGetChunkCount(file); ++i)
            if (kxdGetChunk(file, i)->kind == kind && nth-- == 0) return kxdGetChunk(file, i)->record;
        return nullptr;
    }
};

// 8-aligned work memory of a size.
struct Work {
    std::vector<uint64_t> words;
    void *Get(Sint32 bytes)
    {
        words.assign(static_cast<size_t>(bytes) / 8 + 2, 0);
        return words.data();
    }
};

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

class DemoSceneTest : public StdShaderDeviceTest {
protected:
    void SetUp() override
    {
        StdShaderDeviceTest::SetUp();
        kxdSetPlatform(KXD_PLATFORM_DIRECT3D);
    }
    void TearDown() override
    {
        kxdSetPlatform(KXD_PLATFORM_BOARD);
        StdShaderDeviceTest::TearDown();
    }
};

TEST_F(DemoSceneTest, EnvelopesAgreeAndTheLitFaceFollowsTheLight)
{
    Loaded objectFile("demo_cube.zko"), motionFile("demo_cube.zkm"), targetFile("demo_cube.zkg");
    auto *object = static_cast<KXS_OBJECT *>(objectFile.Record(KXD_KIND_OBJECT));
    auto *nodeMotion = static_cast<const KXS_MOTION *>(motionFile.Record(KXD_KIND_NODE_MOTION));
    auto *targets = static_cast<const KXS_MORPHTARGETLIST *>(targetFile.Record(KXD_KIND_MORPHTARGETS));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(nodeMotion, nullptr);
    ASSERT_NE(targets, nullptr);
    ASSERT_TRUE(object->type & 0x10) << "the skinned strip asks for a setup copy";

    // The viewer's order: buffers in place, the morph copy, the material-motion
    // copy of that, the setup copy of the last.
    ASSERT_EQ(kxSetupObjectBuffers(object, object, 0), 0);
    Work morphMemory, materialMemory, setupMemory;
    auto *morph = static_cast<KXS_OBJECT *>(morphMemory.Get(kxGetSetupMorphObjectSize(object, targets, 0x3FF)));
    ASSERT_EQ(kxSetupMorphObject(morph, object, targets, 0x3FF), kxGetSetupMorphObjectSize(object, targets, 0x3FF));
    // The files carry no material motion: one of our own turns the cube's
    // diffuse red from 0 at frame 0 to 1 at frame 10.
    const KXS_MOTION_KEY_FLOAT red[2] = {{0.0f, 0.0f}, {10.0f, 1.0f}};
    KXS_SUBMOTION channel{};
    channel.type = 0x200;
    channel.iptype = KXD_SMOTIPTYPE_NOREPEAT | KXD_SMOTIPTYPE_LINEAR;
    channel.owner.id = 0;
    channel.endframe = channel.endkey = 10.0f;
    channel.n_keyframe = 2;
    channel.keysize = sizeof(KXS_MOTION_KEY_FLOAT);
    channel.keylist = const_cast<KXS_MOTION_KEY_FLOAT *>(red);
    KXS_MOTION materialMotion{};
    materialMotion.type = 0x10 | KXD_MOTIONTYPE_NOREPEAT;
    materialMotion.end_frame = 10.0f;
    materialMotion.n_submot = 1;
    materialMotion.submotlist = &channel;
    auto *drawn =
        static_cast<KXS_OBJECT *>(materialMemory.Get(kxGetMaterialMotionObjectSize(morph, &materialMotion)));
    kxSetupMaterialMotionObject(drawn, morph, &materialMotion);
    auto *work = static_cast<KXWorkObject *>(setupMemory.Get(kxGetSetupObjectSize(drawn, 0)));
    ASSERT_EQ(kxSetupObject(work, drawn, 0), kxGetSetupObjectSize(drawn, 0));

    // Half-way through the motion the bone has moved and turned; the morph
    // target lifts the cube's back corners toward the camera.
    const Float32 frame = 5.0f;
    std::vector<Float32> weights(static_cast<size_t>(targets->n_mrphtgt), 1.0f);
    kxCalcMorph(morph, object, targets, weights.data(), 0x3F);
    kxCalcMaterialMotion(drawn, morph, &materialMotion, frame);

    const Sint32 nodes = object->n_node;
    std::vector<KXS_NODE_TRANSFORM> transforms(static_cast<size_t>(nodes));
    std::vector<KXS_MATRIX> nodeMatrices(static_cast<size_t>(nodes));
    std::vector<KXS_MATRIX> base(static_cast<size_t>(object->n_mtxpal)), palette(base.size());
    kxInitNodeTransforms(transforms.data(), object);
    kxCalcNodeMotion(transforms.data(), transforms.data(), object, nodeMotion, frame, 0);
    kxCalcNodeMatrices(nodeMatrices.data(), object, transforms.data(), nullptr);
    kxCalcMatrixPalette(base.data(), object, nodeMatrices.data(), nullptr);
    KXS_MATRIX view{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1}};
    kxMultiplyMatrixArray(palette.data(), &view, base.data(), static_cast<Sint32>(palette.size()));

    // Specular and textures off: the texture list is not part of this check.
    const Uint32 flags = 0x400 | 0x800;
    Sint32 settings[KXE_STDSET_COUNT];
    kxInitStdShaderSettings(settings);
    settings[KXE_STDSET_MAX_PARALLEL_LIGHT] = 1;
    StartTable(settings, 256);
    for (Uint32 cull : {0u, 0x20u}) ASSERT_GT(kxRegisterObjectStdShaderKeys(drawn, flags | cull, 0), 0);
    ASSERT_EQ(Compile(), 0);
    KXS_MATRIX projection;
    kxMakePerspectiveMatrix(&projection, 0x2000, 1.0f, 1.0f, 100.0f);
    kxSetProjectionMatrix(&projection, 0);

    // One white parallel light along `direction`, no ambient: a face is its
    // diffuse colour times N.L alone. The scene once through the shader's
    // envelope, once through the processor's.
    auto light = [](Float32 x, Float32 z) {
        kxInitLights();
        kxSetLightMatrix(nullptr);
        kxSetAmbientLight(0, 0, 0);
        KXS_LIGHT_PARALLEL parallel{0, {1, 1, 1, 1}, 1.0f, {x, 0.0f, z}};
        kxSetLight(0, &parallel, 1);
        kxSetLightAmbientColor(0, 0, 0, 0, 1);
        kxSetLightSwitch(0, 1);
        kxApplyLights();
    };
    auto draw = [&](Uint32 f, bool processor) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040, 1.0f, 0);
        device->BeginScene();
        if (processor) {
            kxCalcSoftwareEnvelope(work, palette.data(), nullptr);
            kxDrawObject(drawn, palette.data(), nullptr, 0x107, f, 0);
            kxDrawEnvelopedObject(work, nullptr, nullptr, 0x80000000u & ~0x100u, f, 0);
        } else {
            kxDrawObject(drawn, palette.data(), nullptr, 0x80000000u, f, 0);
        }
        device->EndScene();
        return kxd3d_test::ReadBackBuffer(device);
    };

    // The skinned strip arrives wound away from its normals: without culling
    // and with the light from behind it is lit on the side we see.
    light(0.6f, 0.8f);
    const std::vector<uint32_t> shader = draw(flags | 0x20, false), processor = draw(flags | 0x20, true);
    ASSERT_EQ(shader.size(), processor.size());
    int skin = 0, differ = 0;
    for (size_t i = 0; i < shader.size(); ++i) {
        // The strip's lit pixels: neither background grey nor black.
        const int g = Channel(shader[i], 8);
        if (g > 0x50 && g < 0xF0) ++skin;
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(Channel(shader[i], shift) - Channel(processor[i], shift)) > 2) ++differ;
    }
    EXPECT_GT(skin, 60);
    // Edge pixels may fall either way between the two rasterisations.
    EXPECT_LT(differ, 24);

    // The cube's front face, lit from the front, below the strip.
    const Float32 nl = 0.8f;
    light(-0.6f, -nl);
    const std::vector<uint32_t> front = draw(flags, true);
    EXPECT_EQ(front, draw(flags, false));
    ASSERT_EQ(drawn->matptr_list[0].type, static_cast<Uint32>(KXD_MATTYPE_STDSHADERDESC));
    const auto *m = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(drawn->matptr_list[0].ptr);
    const Float32 *diffuse = m->pColor->diffuse, *emission = m->pColor->emission;
    EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
    const uint32_t face = front[static_cast<size_t>(38 * 64 + 27)];
    for (int c = 0; c < 3; ++c) {
        const Float32 expected = std::fmin(1.0f, emission[c] + diffuse[c] * nl) * 255.0f;
        EXPECT_NEAR(Channel(face, 16 - 8 * c), expected, 3.0) << "channel " << c << std::hex << " pixel " << face;
    }

    kxReleaseSetupObject(work);
    kxReleaseMorphObject(morph);
    kxReleaseObjectBuffers(object);
}

}  // namespace
