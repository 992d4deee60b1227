// The viewer's scene built against the Direct3D 9 back end: the converter's
// demo cube loaded through the Direct3D 9 table, little- and big-endian,
// drawn through the device layer under EGL.
#include <filesystem>
#include <algorithm>
#include <iterator>

#include "d3d9_device_fixture.h"
#include "d3d9_test_files.h"
#include "kxdata.h"
#include "viewer/d3d9_data_table.h"
#include "viewer/scene.h"

namespace {

namespace fs = std::filesystem;

class D3d9SceneTest : public D3d9ViewerTest {
protected:
    void SetUp() override
    {
        D3d9ViewerTest::SetUp();
        if (!StartDevice(160, 120)) GTEST_SKIP() << "no surfaceless OpenGL";
        device->CreateVertexBuffer(0x100000, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &ring, nullptr);
        kxSetDynamicVertexBuffer(ring, 0x100000);
        fs::create_directories("kxstdshader");
        for (const char* name : {"kxstdshader.vsh", "kxstdshader.psh"})
            fs::copy_file(fs::path(KX_D3D9_SHADERS) / name, fs::path("kxstdshader") / name);
    }
    void TearDown() override
    {
        if (scene) {
            scene->Release();
            scene->ReleaseRenderer();
            scene.reset();
        }
        table.reset();
        if (ring != nullptr) {
            kxSetDynamicVertexBuffer(nullptr, 0);
            ring->Release();
        }
        D3d9ViewerTest::TearDown();
        kxdSetPlatform(KXD_PLATFORM_BOARD);
    }
    std::vector<std::string> CubeFiles(const std::string& folder, bool big)
    {
        return kxview_test::DemoFiles(dir_ / folder, big);
    }
    void Load(const std::vector<std::string>& files)
    {
        table = std::make_unique<kxview::D3D9DataTable>();
        table->InitViewerDataTable();
        ASSERT_GE(table->LoadObjectFiles(files), 0) << table->LastError();
        ASSERT_GT(table->GroupCount(kxview::kObjectTable), 0) << table->LastError();
        scene = std::make_unique<kxview::CViewerScene>();
        scene->table = table.get();
        scene->settingsPath = (dir_ / "KXPCViewer.ini").string();
        scene->InitRenderer(160, 120);
        scene->AllocObjectEntries();
        scene->BuildObjectEntries();
        scene->AllocCameraEntries();
        scene->FillCameraEntries(1);
        scene->AllocLightEntries();
        scene->FillLightEntries();
        ASSERT_EQ(scene->Build(0), 0);
    }
    std::vector<uint32_t> Frame()
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF205000u, 1.0f, 0);
        device->BeginScene();
        scene->DrawFrame();
        device->EndScene();
        return kxd3d_test::ReadBackBuffer(device);
    }
    static int Painted(const std::vector<uint32_t>& pixels)
    {
        int n = 0;
        for (uint32_t p : pixels) n += (p & 0xFFFFFF) != 0x205000u;
        return n;
    }

    IDirect3DVertexBuffer9* ring = nullptr;
    std::unique_ptr<kxview::D3D9DataTable> table;
    std::unique_ptr<kxview::CViewerScene> scene;
};

TEST_F(D3d9SceneTest, DemoCubeDrawsTheSameFromBothByteOrders)
{
    Load(CubeFiles("native", false));
    Frame();
    const std::vector<uint32_t> native = Frame();
    EXPECT_GT(scene->report.objectDraws, 0);
    EXPECT_GT(Painted(native), 200);
    EXPECT_GE(scene->report.texts, 1);  // the frame rate
    Sint32 capacity = 0, registered = 0, compiled = 0;
    kxGetStdShaderCounts(&capacity, &registered, &compiled);
    EXPECT_EQ(capacity, 2048);
    EXPECT_GT(compiled, 0);
    EXPECT_EQ(compiled, registered);
    scene->Release();
    scene->ReleaseRenderer();
    scene.reset();

    Load(CubeFiles("big", true));
    Frame();
    const std::vector<uint32_t> big = Frame();
    // Below the text row (the frame rate differs from run to run).
    const size_t below = 20 * 160;
    EXPECT_TRUE(std::equal(big.begin() + long(below), big.end(), native.begin() + long(below)));
}

// Both byte orders at once: two entries of one base name, only one of them
// with the texture list, so their draw flags differ; each finds a program.
TEST_F(D3d9SceneTest, BothByteOrdersTogetherDrawWithPrograms)
{
    std::vector<std::string> files = CubeFiles("native", false), big = CubeFiles("big", true);
    files.insert(files.end(), big.begin(), big.end());
    Load(files);
    ASSERT_EQ(scene->objectEntryCount, 2);
    Frame();
    const std::vector<uint32_t> both = Frame();
    // Without a program the second cube would fill the view: the
    // background still shows around the cubes.
    EXPECT_GT(Painted(both), 200);
    EXPECT_GT(int(both.size()) - Painted(both), int(both.size()) / 2);
}

TEST_F(D3d9SceneTest, AFogModelChangeRebuildsTheProgramsOnce)
{
    Load(CubeFiles("native", false));
    scene->preCompile = 1;
    Frame();
    const int before = scene->programs.programBuilds;
    EXPECT_GE(before, 1);
    EXPECT_TRUE(fs::exists(kxview::kD3d9ShaderCacheFolder));
    scene->fogMode = 2;
    Frame();
    Frame();
    EXPECT_EQ(scene->programs.programBuilds, before + 1);
    EXPECT_EQ(scene->shaderRebuild, 0);
    // "Compile" from the object page.
    scene->shaderRebuild = 1;
    Frame();
    Frame();
    EXPECT_EQ(scene->programs.programBuilds, before + 2);
}

}  // namespace
