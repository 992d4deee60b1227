// Device states and primitive batches: translations, the save and restore
// around a batch, chunking through the ring, blending and culling.
#include <cstring>

#include "device_fixture.h"

namespace {

// Drives the render-state setters and the line and polygon batches on a started device, and checks
// them through states read back, recorded DrawPrimitive calls and back-buffer pixels. A batch is a
// begin call, its draws and an end call: the begin saves the device's state and sets its own, and
// the end puts the saved state back. State belonging to a batch must therefore be read before its
// end. The pixel tests install identity matrices first, so their vertices are given directly in
// clip space.
const KXS_MATRIX kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct Translation {
    void (*set)(Uint32, Uint32);
    D3DRENDERSTATETYPE state;
    Uint32 input;
    DWORD expected;  // 0: the state keeps the marker
};

TEST_F(D3dDeviceTest, OpenGlEnumerationsTranslateOrLeaveTheStateAlone)
{
    const DWORD marker = 77;
    // Zero can stand for no change because the Direct3D enumerations used here start at 1:
    // D3DBLEND_ZERO, D3DBLENDOP_ADD and D3DCMP_NEVER are all 1. No expected value equals the
    // marker either.
    const Translation cases[] = {
        {kxSetBlendFactor, D3DRS_SRCBLEND, 0, D3DBLEND_ZERO},
        {kxSetBlendFactor, D3DRS_SRCBLEND, 1, D3DBLEND_ONE},
        {kxSetBlendFactor, D3DRS_SRCBLEND, 0x300, D3DBLEND_SRCCOLOR},
        {kxSetBlendFactor, D3DRS_DESTBLEND, 0x303, D3DBLEND_INVSRCALPHA},
        {kxSetBlendFactor, D3DRS_DESTBLEND, 0x308, D3DBLEND_SRCALPHASAT},
        {kxSetBlendFactor, D3DRS_DESTBLEND, 0x8002, D3DBLEND_ONE},
        {kxSetBlendFactor, D3DRS_DESTBLEND, 0x309, 0},
        {kxSetBlendEquation, D3DRS_BLENDOP, 0x8006, D3DBLENDOP_ADD},
        {kxSetBlendEquation, D3DRS_BLENDOP, 0x800B, D3DBLENDOP_REVSUBTRACT},
        {kxSetBlendEquation, D3DRS_BLENDOP, 0xF005, 6},
        {kxSetBlendEquation, D3DRS_BLENDOP, 0x8009, 0},
        {kxSetCompareFunc, D3DRS_ZFUNC, 0x200, D3DCMP_NEVER},
        {kxSetCompareFunc, D3DRS_ZFUNC, 0x207, D3DCMP_ALWAYS},
        {kxSetCompareFunc, D3DRS_ZFUNC, 0x208, 0},
    };
    for (const Translation &c : cases) {
        // Set again for each case because cases share a state: 0x309 follows 0x8002, which leaves
        // D3DBLEND_ONE in D3DRS_DESTBLEND, and only a fresh marker shows that 0x309 wrote nothing.
        device->SetRenderState(c.state, marker);
        c.set(c.state, c.input);
        EXPECT_EQ(State(c.state), c.expected ? c.expected : marker) << std::hex << c.input;
    }
}

TEST_F(D3dDeviceTest, ABatchGivesBackEveryTrackedStateAndTextureWithNoReferenceLeft)
{
    IDirect3DTexture9 *a = nullptr, *b = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a, nullptr);
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b, nullptr);
    device->SetTexture(0, a);
    device->SetTexture(7, b);
    // Paired by index with the values below. The two loops count to 11, so a state added here
    // needs a value there and a new bound in both loops.
    const D3DRENDERSTATETYPE tracked[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP,
                                          D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC, D3DRS_ALPHAREF, D3DRS_ZENABLE,
                                          D3DRS_ZFUNC, D3DRS_ZWRITEENABLE, D3DRS_CULLMODE};
    const DWORD mine[] = {FALSE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_MAX, FALSE, D3DCMP_LESS, 33,
                          FALSE, D3DCMP_ALWAYS, FALSE, D3DCULL_NONE};
    for (int i = 0; i < 11; ++i) device->SetRenderState(tracked[i], mine[i]);
    // Counted while both textures are bound, so the device's own references are in the number
    // before and after the batch.
    const ULONG refsA = a->RefCount(), refsB = b->RefCount();

    const Float32 line[] = {-1, 0, 0.5f, 1, 0, 0.5f};
    kxBeginDrawLines(nullptr, 1);
    IDirect3DTexture9 *bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);  // the batch unbinds the stages
    kxDrawLines(0, line, 2);
    kxEndDrawLines();

    for (int i = 0; i < 11; ++i) EXPECT_EQ(State(tracked[i]), mine[i]) << tracked[i];
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, a);
    // GetTexture adds a reference, which has to go before the counts are compared below.
    bound->Release();
    device->GetTexture(7, &bound);
    EXPECT_EQ(bound, b);
    bound->Release();
    EXPECT_EQ(a->RefCount(), refsA);
    EXPECT_EQ(b->RefCount(), refsB);
    // Unbinding drops the device's references, so the Release calls below are the last ones and
    // return 0.
    device->SetTexture(0, nullptr);
    device->SetTexture(7, nullptr);
    EXPECT_EQ(a->Release(), 0u);
    EXPECT_EQ(b->Release(), 0u);
}

TEST_F(D3dDeviceTest, LinesWithoutColourUseZeroDiffuseAndTheEndGivesItBack)
{
    const Float32 diffuse[4] = {0.1f, 0.2f, 0.3f, 0.4f}, ambient[3] = {0, 0, 0};
    kxSetPrimitiveMaterial(diffuse, ambient, 0.0f);
    Float32 during[4], after[4];
    kxBeginDrawLines(nullptr, 0);
    kxGetPrimitiveDiffuse(during);
    kxEndDrawLines();
    kxGetPrimitiveDiffuse(after);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(during[i], 0.0f);
        EXPECT_EQ(after[i], diffuse[i]);
    }
}

struct CountCase {
    bool lines;
    Sint32 mode, count;
    const char *draw;
};

// Left-over vertices are dropped: 7 vertices give 7 / 2 = 3 separate lines and 8 give 8 / 3 = 2
// triangles. In strips, 2 vertices make 2 - 1 = 1 line and 5 make 5 - 2 = 3 triangles.
TEST_F(D3dDeviceTest, CountsRoundToWholePrimitives)
{
    const CountCase cases[] = {
        {true, 0, 7, "DrawPrimitive(2,0,3)"},  // separate lines
        {true, 1, 2, "DrawPrimitive(3,0,1)"},  // a strip of one line
        {false, 0, 8, "DrawPrimitive(4,0,2)"}, // a triangle list
        {false, 1, 5, "DrawPrimitive(5,0,3)"}, // a triangle strip
    };
    std::vector<Float32> vertices(8 * 4, 0.0f);
    for (const CountCase &c : cases) {
        KxD3dSetRecording(device, true);
        KxD3dClearRecording(device);
        if (c.lines) {
            kxBeginDrawLines(nullptr, 0);
            kxDrawLines(c.mode, vertices.data(), c.count);
            kxEndDrawLines();
        } else {
            kxBeginDrawPolygons(2, 0, 0, 0);
            kxDrawPolygons(c.mode, vertices.data(), c.count);
            kxEndDrawPolygons();
        }
        EXPECT_EQ(Lines("DrawPrimitive"), std::vector<std::string>{c.draw}) << c.draw;
    }
    KxD3dClearRecording(device);
    kxBeginDrawPolygons(5, 1, 0, 0);  // an unknown format only saves
    kxDrawPolygons(0, vertices.data(), 3);
    kxEndDrawPolygons();
    EXPECT_TRUE(Lines("DrawPrimitive").empty());
    EXPECT_TRUE(Lines("SetVertexShader").empty()) << ::testing::PrintToString(KxD3dRecording(device));
}

// The offset getter gives the start of the latest locked range. Two locks of 0x8000 bytes reach
// 0x10000, where 16 more don't fit, so the third starts over at 0. The GPU may still be reading
// earlier ranges: D3DLOCK_NOOVERWRITE promises to leave them alone, while going back to the start
// needs D3DLOCK_DISCARD.
TEST_F(D3dDeviceTest, RingLocksDiscardOnlyAtWrapAround)
{
    void *p = nullptr;
    EXPECT_EQ(kxLockDynamicVertexBuffer(&p, 0x8000), static_cast<Uint32>(D3DLOCK_NOOVERWRITE));
    kxUnlockDynamicVertexBuffer();
    EXPECT_EQ(kxLockDynamicVertexBuffer(&p, 0x8000), static_cast<Uint32>(D3DLOCK_NOOVERWRITE));
    kxUnlockDynamicVertexBuffer();
    EXPECT_EQ(kxGetDynamicVertexBufferOffset(), 0x8000);
    EXPECT_EQ(kxLockDynamicVertexBuffer(&p, 16), static_cast<Uint32>(D3DLOCK_DISCARD));
    kxUnlockDynamicVertexBuffer();
    EXPECT_EQ(kxGetDynamicVertexBufferOffset(), 0);
}

// Coloured vertices (format 2) in clip space through a parallel identity
// projection.
struct ColourVertex {
    Float32 x, y, z;
    // Red is in the top byte and alpha in the lowest: 0x00FF00FF is opaque green and reads back as
    // the ARGB pixel 0xFF00FF00.
    Uint32 rgba;
};

class PrimitivePixelTest : public D3dDeviceTest {
protected:
    void SetUp() override
    {
        D3dDeviceTest::SetUp();
        if (!device) return;
        kxSetProjectionMatrix(&kIdentity, 1);
        kxSetPrimitiveMatrix(kIdentity.m);
    }
};

TEST_F(PrimitivePixelTest, AStripLongerThanTheRingSplitsWithoutAMissingTriangle)
{
    Stop();
    ringBytes = 10 * sizeof(ColourVertex);  // ten vertices
    Start(64, 64);
    kxSetProjectionMatrix(&kIdentity, 1);
    kxSetPrimitiveMatrix(kIdentity.m);
    // A band across the screen: 32 vertices, 30 triangles, alternating top
    // and bottom edge so every triangle turns the other way.
    std::vector<ColourVertex> strip;
    for (int i = 0; i < 32; ++i) {
        // Integer division gives both vertices of a pair the same x: i = 0 and 1 are at -1, i = 30
        // and 31 at -1 + 2 * 15 / 15 = 1.
        const Float32 x = -1.0f + 2.0f * static_cast<Float32>(i / 2) / 15.0f;
        strip.push_back({x, (i & 1) ? -0.5f : 0.5f, 0.5f, 0x00FF00FF});
    }
    KxD3dSetRecording(device, true);
    kxBeginDrawPolygons(2, 0, 0, 0);
    // The chunks cover vertices 0-7, 6-15, 14-23 and 22-31. Each repeats the last two of the one
    // before, which keeps the triangles across the cut, and starts at an even index, which keeps
    // the strip's alternating winding.
    kxDrawPolygons(1, strip.data(), static_cast<Sint32>(strip.size()));
    kxEndDrawPolygons();
    // Chunks of 8, then 10 repeating two vertices: 6 + 8 + 8 + 8 triangles.
    const std::vector<std::string> draws = {"DrawPrimitive(5,0,6)", "DrawPrimitive(5,0,8)", "DrawPrimitive(5,0,8)",
                                            "DrawPrimitive(5,0,8)"};
    EXPECT_EQ(Lines("DrawPrimitive"), draws);
    const std::vector<uint32_t> px = kxd3d_test::ReadBackBuffer(device);
    int holes = 0;
    // The band runs from y = 0.5 to -0.5, rows 16 to 47 of 64; rows 20 to 43 stay clear of its
    // edges.
    for (int y = 20; y < 44; ++y)
        for (int x = 0; x < 64; ++x) holes += px[y * 64 + x] != 0xFF00FF00u;
    EXPECT_EQ(holes, 0);
}

TEST_F(PrimitivePixelTest, BlendFlagAndModeChooseTheBlending)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
    const ColourVertex left[4] = {{-1, 1, 0.5f, 0x80000080}, {0, 1, 0.5f, 0x80000080},
                                  {-1, -1, 0.5f, 0x80000080}, {0, -1, 0.5f, 0x80000080}};
    const ColourVertex right[4] = {{0, 1, 0.5f, 0x80000080}, {1, 1, 0.5f, 0x80000080},
                                   {0, -1, 0.5f, 0x80000080}, {1, -1, 0.5f, 0x80000080}};
    kxSetPrimitiveBlendMode(0);
    kxBeginDrawPolygons(2, 1, 0, 0);  // additive
    EXPECT_EQ(State(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    kxDrawPolygons(1, left, 4);
    kxEndDrawPolygons();
    kxSetPrimitiveBlendMode(1);
    kxBeginDrawPolygons(2, 2, 0, 0);  // flag 2: not blended
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    kxDrawPolygons(1, right, 4);
    kxEndDrawPolygons();
    const uint32_t added = Pixel(10, 30), replaced = Pixel(50, 30);
    // The source is scaled by its alpha before it is added: 0x80 * 0x80 / 0xFF is about 0x40, on
    // top of the cleared 0x40.
    EXPECT_NEAR(static_cast<int>((added >> 16) & 0xFF), 0x40 + 0x40, 2);
    EXPECT_NEAR(static_cast<int>(added & 0xFF), 0x40, 2);
    EXPECT_NEAR(static_cast<int>((replaced >> 16) & 0xFF), 0x80, 1);
    // Red comes to about 0x80 in both halves. Blue tells them apart: 0x40 remains under the added
    // quad, 0 where the quad replaced it.
    EXPECT_EQ(replaced & 0xFF, 0u);
}

TEST_F(PrimitivePixelTest, CullKindTwoDropsCounterClockwiseFaces)
{
    // Counter-clockwise on screen.
    const ColourVertex ccw[3] = {{-1, 1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF}};
    // The same three corners in the other order, so pixel (5, 5) lies inside either triangle and
    // only the winding decides.
    const ColourVertex cw[3] = {{-1, 1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}};
    struct Case {
        Sint32 cull;
        const ColourVertex *v;
        bool drawn;
    } cases[] = {{2, ccw, false}, {2, cw, true}, {1, cw, false}, {0, ccw, true}};
    for (const Case &c : cases) {
        // A white triangle from the case before would otherwise stay and hide that the next one
        // was culled.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        kxBeginDrawPolygons(2, 0, 0, c.cull);
        kxDrawPolygons(0, c.v, 3);
        kxEndDrawPolygons();
        EXPECT_EQ(Pixel(5, 5), c.drawn ? 0xFFFFFFFFu : 0xFF000000u) << c.cull;
    }
}

TEST_F(PrimitivePixelTest, LinesTakeTheirColourFromTheBatch)
{
    const Float32 red[4] = {1, 0, 0, 1};
    const Float32 line[] = {-1, 0.01f, 0.5f, 1, 0.01f, 0.5f};
    kxBeginDrawLines(red, 0);
    kxDrawLines(1, line, 2);
    kxEndDrawLines();
    const std::vector<uint32_t> px = kxd3d_test::ReadBackBuffer(device);
    int red_pixels = 0;
    for (uint32_t p : px) red_pixels += p == 0xFFFF0000u;
    EXPECT_GE(red_pixels, 60);
}

}  // namespace
