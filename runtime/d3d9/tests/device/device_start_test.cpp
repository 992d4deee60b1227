// Device start: profiles from the device's shader versions and the
// requests, the default states, the projection's culling planes.
#include <cmath>

#include "device_fixture.h"

namespace {

// vs and ps are what the device claims to support, the requests are what the caller asks for, and
// result is the expected return of the start.
struct ProfileCase {
    const char *name;
    DWORD vs, ps;
    Sint32 vertexRequest, pixelRequest;
    const char *vertexProfile, *pixelProfile;
    Sint32 result;
};

class ProfileTest : public D3dDeviceTest, public ::testing::WithParamInterface<ProfileCase> {
protected:
    // Does not start a device: the test body does so with the versions of its case, and the
    // inherited TearDown stops it.
    void SetUp() override { KXD3D_REQUIRE_GL(); }
};

TEST_P(ProfileTest, SelectsProfilesAndReportsUnsupportedModels)
{
    const ProfileCase &c = GetParam();
    // Profiles outlast a device, and some rows expect one to stay as it was, so the starting point
    // must be known.
    kxSetShaderProfiles(0, 0);  // the profile before start: vs_2_0, ps_2_0
    Start(64, 64, c.vs, c.ps, c.vertexRequest, c.pixelRequest);
    EXPECT_STREQ(kxGetVertexShaderProfile(), c.vertexProfile);
    EXPECT_STREQ(kxGetPixelShaderProfile(), c.pixelProfile);
    // A result of -1 does not mean nothing was selected: in the Vs11 row the vertex profile stays,
    // while the pixel profile still rises to ps_3_0.
    EXPECT_EQ(started, c.result);
}

// Highest and Lowered share one device: request 1 brings the vertex profile down to vs_2_a, while
// pixel requests 4 and 3 both end at ps_2_b.
INSTANTIATE_TEST_SUITE_P(
    Devices, ProfileTest,
    ::testing::Values(
        ProfileCase{"Highest", D3DVS_VERSION(3, 0), D3DPS_VERSION(2, 0x0B), 4, 4, "vs_3_0", "ps_2_b", 0},
        ProfileCase{"Lowered", D3DVS_VERSION(3, 0), D3DPS_VERSION(2, 0x0B), 1, 3, "vs_2_a", "ps_2_b", 0},
        // Index 2 is no vertex profile: the vertex half stays as it was.
        ProfileCase{"VertexTwoKept", D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 2, 4, "vs_2_0", "ps_3_0", 0},
        ProfileCase{"Vs11", D3DVS_VERSION(1, 1), D3DPS_VERSION(3, 0), 4, 4, "vs_2_0", "ps_3_0", -1},
        ProfileCase{"Vs40", D3DVS_VERSION(4, 0), D3DPS_VERSION(3, 0), 4, 4, "vs_3_0", "ps_3_0", -1},
        ProfileCase{"Ps2a", D3DVS_VERSION(2, 0x0A), D3DPS_VERSION(2, 0x0A), 4, 4, "vs_2_a", "ps_2_a", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(D3dDeviceTest, StartAppliesTheDefaultStatesAndMakesTheResources)
{
    EXPECT_EQ(started, 0);
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATER));
    EXPECT_EQ(State(D3DRS_ALPHAREF), 0u);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    // Declaration 10: position, normal and two coordinate sets, 40 bytes.
    IDirect3DVertexDeclaration9 *d = kxGetBuiltinVertexDeclaration(10);
    ASSERT_NE(d, nullptr);
    D3DVERTEXELEMENT9 e[8];
    UINT n = 0;
    d->GetDeclaration(e, &n);
    // Four elements plus the end marker, which Direct3D counts. The second coordinate set starts
    // at 12 + 12 + 8 = 32.
    ASSERT_EQ(n, 5u);
    EXPECT_EQ(e[3].Offset, 32);
    EXPECT_EQ(e[3].Usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(e[3].UsageIndex, 1);
    EXPECT_EQ(kxGetBuiltinVertexDeclaration(11), nullptr);
    // Releasing clears the built-in declarations while the device lives on, and creating the
    // resources brings them back.
    kxReleaseDeviceResources();
    EXPECT_EQ(kxGetBuiltinVertexDeclaration(0), nullptr);
    EXPECT_EQ(kxCreateDeviceResources(), 0);
    EXPECT_NE(kxGetBuiltinVertexDeclaration(0), nullptr);
}

TEST_F(D3dDeviceTest, ASecondStartAppliesTheDefaultsAgain)
{
    // Moves the states away from the defaults so that the line drawing below saves these values;
    // they must not show up after the next start.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHAREF, 99);
    kxBeginDrawLines(nullptr, 0);  // saves the caller's states
    kxEndDrawLines();
    EXPECT_EQ(kxGetDevice(), device);
    Stop();
    // A released device is no longer the library's.
    EXPECT_EQ(kxGetDevice(), nullptr);
    Start(64, 64);
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(State(D3DRS_ALPHAREF), 0u);
}

TEST_F(D3dDeviceTest, ProjectionGivesTheSidePlanesOfTheScreen)
{
    Stop();
    // Replaces the 64x64 device from SetUp, as the expected planes depend on the screen size: a
    // height of 480 gives the half height of 240 used below.
    Start(640, 480);
    KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    kxSetProjectionMatrix(&identity, 1);
    // Points into the library's own view volume. The second projection below is checked through
    // the same pointer, so the planes must be updated in place.
    const Float32 *side = kxGetViewVolume()->side;
    EXPECT_FLOAT_EQ(side[0], 1.0f);
    EXPECT_FLOAT_EQ(side[1], 0.0f);
    EXPECT_FLOAT_EQ(side[4], 1.0f);
    EXPECT_FLOAT_EQ(side[5], 0.0f);
    // Plane 2 of the parallel projection: -(eT / hh) / P5 with eT = 239.
    EXPECT_FLOAT_EQ(side[2], -(239.0f / 240.0f));
    // The default perspective (an eighth of a turn, 4:3) keeps unit normals.
    KXS_MATRIX p;
    kxMakePerspectiveMatrix(&p, 0x1FFF, 640.0f / 480.0f, 1.0f, 10000.0f);
    kxSetProjectionMatrix(&p, 0);
    // side[0] and side[1] form one plane's normal, which must come out with length 1.
    EXPECT_NEAR(side[0] * side[0] + side[1] * side[1], 1.0f, 1e-5f);
    EXPECT_GT(side[0], 0.0f);
    EXPECT_LT(side[2], 0.0f);
}

TEST_F(D3dDeviceTest, PerspectiveDepthRunsFromZeroAtTheNearToOneAtTheFarPlane)
{
    KXS_MATRIX p;
    kxMakePerspectiveMatrix(&p, 0x2000, 1.0f, 1.0f, 100.0f);
    // Depth after the divide for a point on the view axis: clip z over clip w, read from a
    // column-major matrix. The camera looks along negative z, so the near plane at distance 1 is z
    // = -1.
    auto depth = [&](Float32 z) { return (p.m[10] * z + p.m[14]) / (p.m[11] * z); };
    EXPECT_NEAR(depth(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(depth(-100.0f), 1.0f, 1e-5f);
}

}  // namespace

namespace {

// Needs no device, as the index follows from the four element words alone.
TEST(FixedDeclaration, ElementCodesChooseGroupAndCoordinateSets)
{
    // Different words may share an index, as both rows that give 6 show. The row for 10 selects
    // the declaration with two coordinate sets that the start test inspects.
    struct Case {
        Uint32 e[4];
        Sint32 declaration;
    } cases[] = {
        {{1, 0, 0, 0}, 2},      {{0x401, 32, 0, 0}, 7},  {{0x1001, 96, 0, 0}, 8},  {{1, 8, 0, 0}, 3},
        {{1, 8, 32, 0}, 4},     {{1, 8, 64, 0}, 9},      {{3, 0, 0, 0}, 5},        {{1, 2, 32, 0}, 6},
        {{0x1003, 32, 0, 96}, 10}, {{1, 2, 8, 64}, 6},
    };
    for (const Case &c : cases) EXPECT_EQ(kxGetFixedDeclarationIndex(c.e), c.declaration) << c.e[0] << "," << c.e[1];
}

}  // namespace
