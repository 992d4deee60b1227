// The Direct3D 9 viewer's device creation by vertex processing mode, the
// clear colour, and the tiled capture read from the back buffer.
#include <array>
#include <fstream>
#include <iterator>

#include <epoxy/gl.h>

#include "d3d9_device_fixture.h"
#include "viewer/d3d9_render_target.h"

namespace {

class D3d9RenderTargetTest : public D3d9ViewerTest {
protected:
    void SetUp() override
    {
        D3d9ViewerTest::SetUp();
        std::string why;
        if (!kxd3d_test::MakeGlCurrent(&why)) GTEST_SKIP() << why;
    }
    void TearDown() override
    {
        target.Destroy();
        KxD3dLayer() = KxD3dLayerConfig{};
        D3d9ViewerTest::TearDown();
    }
    kxview::D3d9RenderTarget target;
};

TEST(D3d9RenderSettings, OutOfRangeModesAreAutomaticAndClearChannelsClamp)
{
    EXPECT_EQ(kxview::VertexProcessingMode(1), 1);
    EXPECT_EQ(kxview::VertexProcessingMode(2), 2);
    EXPECT_EQ(kxview::VertexProcessingMode(3), 0);
    EXPECT_EQ(kxview::VertexProcessingMode(-1), 0);
    const float rgb[3] = {200, 80, 0};
    EXPECT_EQ(kxview::BackgroundClearColor(rgb, 1.0f), 0xFFC85000u);
    EXPECT_EQ(kxview::BackgroundClearColor(rgb, 2.0f), 0xFFFFA000u);
    EXPECT_EQ(kxview::BackgroundClearColor(rgb, -1.0f), 0xFF000000u);
}

TEST_F(D3d9RenderTargetTest, ModesFallBackOnlyWhenAutomatic)
{
    struct Case {
        const char* name;
        bool refuseHardware, refuseHal;
        int mode;
        int result;
        DWORD behaviour;
    } cases[] = {
        {"automatic", false, false, 0, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {"automatic without hardware processing", true, false, 0, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {"automatic without HAL: the reference device", false, true, 0, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {"hardware refused", true, false, 1, 1, 0},
        {"software", false, false, 2, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {"software without HAL", false, true, 2, 1, 0},
        {"out of range: automatic", true, false, 7, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxD3dLayer() = KxD3dLayerConfig{};
        KxD3dLayer().refuseHardwareVertexProcessing = c.refuseHardware;
        KxD3dLayer().refuseHal = c.refuseHal;
        ASSERT_EQ(target.Create(nullptr, 40, 30, c.mode), c.result);
        if (c.result != 0) {
            EXPECT_EQ(target.device(), nullptr);
            continue;
        }
        ASSERT_NE(target.device(), nullptr);
        EXPECT_EQ(KxD3dBehaviour(target.device()) & 0xF0u, c.behaviour);
        EXPECT_EQ(target.backBufferWidth(), 40);
        EXPECT_EQ(target.backBufferHeight(), 30);
        target.Destroy();
    }
}

TEST_F(D3d9RenderTargetTest, ScaleTwoCaptureWritesItsPictureAfterFiveTicks)
{
    ASSERT_EQ(target.Create(nullptr, 800, 600, 0), 0);
    target.capturePath = (dir_ / "capture.bmp").string();
    target.captureScale = 2;
    target.captureRequest = true;
    std::vector<std::array<int, 3>> tiles;
    target.captureTile = [&](int s, int x, int y) { tiles.push_back({s, x, y}); };
    // Each tile in a colour of its own.
    auto colourOf = [](int x, int y) { return D3DCOLOR_ARGB(255, 40 + 100 * x, 40 + 100 * y, 7); };
    for (int tick = 1; tick <= 5; ++tick) {
        EXPECT_FALSE(std::filesystem::exists(target.capturePath)) << tick;
        const std::array<int, 3> t = tiles.empty() ? std::array<int, 3>{0, 0, 0} : tiles.back();
        target.Frame(colourOf(t[1], t[2]), nullptr);
    }
    ASSERT_TRUE(std::filesystem::exists(target.capturePath));
    EXPECT_FALSE(target.capturing);
    EXPECT_FALSE(target.captureRequest);
    const std::vector<std::array<int, 3>> want = {{2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {2, 1, 1}, {0, 0, 0}};
    EXPECT_EQ(tiles, want);
    std::ifstream in(target.capturePath, std::ios::binary);
    const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bmp.size(), 1600u * 1200u * 3u + 54u);
    auto word = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t(bmp[at + 3]) << 24; };
    EXPECT_EQ(word(18), 1600u);
    EXPECT_EQ(word(22), 1200u);
    // Rows bottom first: tile (x, y) from column 800x, row 600y.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int r : {0, 599})
                for (int c : {0, 799}) {
                    const size_t at = 54 + (size_t(600 * y + r) * 1600 + size_t(800 * x + c)) * 3;
                    const uint32_t bgr = bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16;
                    EXPECT_EQ(bgr, colourOf(x, y) & 0xFFFFFFu) << x << "," << y << " at " << r << "," << c;
                }
}

// Present stretches the fixed back buffer over the view, whatever its size.
TEST_F(D3d9RenderTargetTest, PresentStretchesTheBackBufferOverTheView)
{
    ASSERT_EQ(target.Create(nullptr, 16, 8, 0), 0);
    GLuint fbo = 0, colour = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 48, 40);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    target.ShowIn(fbo, 48, 40);
    target.Frame(D3DCOLOR_ARGB(255, 200, 10, 30), nullptr);
    EXPECT_EQ(target.backBufferWidth(), 16);
    std::vector<uint8_t> rgba(48 * 40 * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, 48, 40, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t at : {size_t(0), size_t(47 * 4), size_t((39 * 48 + 47) * 4)}) {
        EXPECT_EQ(rgba[at], 200) << at;
        EXPECT_EQ(rgba[at + 1], 10) << at;
        EXPECT_EQ(rgba[at + 2], 30) << at;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
}

}  // namespace
