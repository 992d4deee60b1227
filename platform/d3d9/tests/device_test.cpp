// The device layer drawn for real: clears, screen-space and shaded
// triangles, constant tables, textures, culling and the call recording.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kxd3d9.h"
#include "kxd3d9_testing.h"

namespace {

// Draws small scenes through the Direct3D 9 layer and compares the pixels read back, and also
// checks compile results, recorded calls, creation refusals and matrix arithmetic. The fixture
// gives each of its tests a new 64x64 device under a reset configuration, cleared to opaque black
// with culling off. Tests then set a declaration and draw, either with Square or with vertices of
// their own; declaration, vertex layout and stride have to agree. Whatever a test creates it also
// releases, and TearDown expects the device's reference count to end at zero.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
// The offsets mirror ScreenVertex: four floats fill bytes 0 to 15, the colour sits at 16, and the
// stride is 20.
const D3DVERTEXELEMENT9 kScreenDecl[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                         {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                         D3DDECL_END()};
// Three floats and nothing else, so tightly packed vertices have a stride of 12.
const D3DVERTEXELEMENT9 kPositionDecl[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Being a macro, the skip returns from SetUp itself. The test body is then not run, but
        // TearDown still is, with device and decl null.
        KXD3D_REQUIRE_GL();
        // The configuration is shared by the whole process, so it is reset before the device is
        // created; otherwise settings from an earlier test would carry over.
        KxD3dLayer() = KxD3dLayerConfig{};
        device = kxd3d_test::CreateDevice(64, 64);
        ASSERT_NE(device, nullptr);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // Without culling, a test's geometry is drawn whatever its winding; only the cull test
        // changes this.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override
    {
        if (decl) decl->Release();
        if (device) {
            // Release returns the references that remain, so anything but zero means something
            // still holds the device.
            EXPECT_EQ(device->Release(), 0u);
        }
    }
    // Replaces the fixture's declaration, so a test may call it more than once, and TearDown
    // releases the last one. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void UseDeclaration(const D3DVERTEXELEMENT9 *elements)
    {
        if (decl) decl->Release();
        ASSERT_EQ(device->CreateVertexDeclaration(elements, &decl), D3D_OK);
        device->SetVertexDeclaration(decl);
    }
    // A screen-space square over pixels [x0, x1) x [y0, y1) as Direct3D
    // addresses them: pixel centres on integers.
    void Square(int x0, int y0, int x1, int y1, D3DCOLOR c, float z = 0.5f)
    {
        // The edges run half a pixel before the centres: x0 = 4 and x1 = 20 give 3.5 and 19.5,
        // which enclose the centres 4 to 19, that is 16 columns. Edges on whole numbers would pass
        // through pixel centres and leave coverage to the fill rule.
        const float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
        // The order is top left, top right, bottom left, bottom right, which a strip turns into
        // two triangles sharing the diagonal. With rhw at 1 there is no perspective effect.
        const ScreenVertex v[4] = {{l, t, z, 1, c}, {r, t, z, 1, c}, {l, b, z, 1, c}, {r, b, z, 1, c}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
    }
    IDirect3DDevice9 *device = nullptr;
    IDirect3DVertexDeclaration9 *decl = nullptr;
};

TEST_F(LayerTest, ClearFillsTheBackBufferAndReadsBackTopRowFirst)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    EXPECT_EQ(kxd3d_test::Pixel(device, 0, 0), 0xFF102030u);
    UseDeclaration(kScreenDecl);
    Square(0, 0, 64, 1, 0xFFFF0000);  // the top row only
    EXPECT_EQ(kxd3d_test::Pixel(device, 10, 0), 0xFFFF0000u);
    EXPECT_EQ(kxd3d_test::Pixel(device, 10, 1), 0xFF102030u);
    // Row 63 would hold the red line if the rows were read back bottom first, so this probe
    // catches a flipped image.
    EXPECT_EQ(kxd3d_test::Pixel(device, 10, 63), 0xFF102030u);
}

TEST_F(LayerTest, ScreenPositionsCoverExactlyTheirPixels)
{
    UseDeclaration(kScreenDecl);
    Square(4, 8, 20, 24, 0xFF00FF00);
    const std::vector<uint32_t> px = kxd3d_test::ReadBackBuffer(device);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 4 && x < 20 && y >= 8 && y < 24;
            // Each of the 4096 pixels is compared, so an edge that is off by one row or column
            // fails and names its coordinates.
            EXPECT_EQ(px[y * 64 + x], inside ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
            covered += inside;
        }
    EXPECT_EQ(covered, 256);
}

TEST_F(LayerTest, NullShadersDrawPositionsWithWhiteWhenNoColourIsGiven)
{
    UseDeclaration(kPositionDecl);
    // Clip space as is: the left half of the screen.
    const float v[] = {-1, 1, 0.5f, 0, 1, 0.5f, -1, -1, 0.5f, 0, -1, 0.5f};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, 12);
    // Clip x from -1 to 0 maps to columns 0 to 31, which puts column 10 inside the quad and column
    // 40 outside.
    EXPECT_EQ(kxd3d_test::Pixel(device, 10, 30), 0xFFFFFFFFu);
    EXPECT_EQ(kxd3d_test::Pixel(device, 40, 30), 0xFF000000u);
}

TEST_F(LayerTest, DepthRunsFromZeroToOneAndTheTestKeepsTheNearerSquare)
{
    UseDeclaration(kScreenDecl);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // This square leaves 0.25 in the depth buffer. The next one over the same pixels has 0.75,
    // which is not less or equal, so blue must stay.
    Square(0, 0, 32, 32, 0xFF0000FF, 0.25f);
    Square(0, 0, 32, 32, 0xFFFF0000, 0.75f);   // behind: hidden
    Square(32, 0, 64, 32, 0xFF00FF00, 0.0f);   // at the near plane: drawn
    // Compared with the 1.0 that SetUp cleared the depth to, 0.999 still passes.
    Square(0, 32, 32, 64, 0xFF00FF00, 0.999f); // just before the far plane: drawn
    EXPECT_EQ(kxd3d_test::Pixel(device, 10, 10), 0xFF0000FFu);
    EXPECT_EQ(kxd3d_test::Pixel(device, 40, 10), 0xFF00FF00u);
    EXPECT_EQ(kxd3d_test::Pixel(device, 10, 40), 0xFF00FF00u);
}

TEST_F(LayerTest, CullModesDropTheNamedWinding)
{
    UseDeclaration(kScreenDecl);
    // Clockwise on screen (y grows downwards).
    const ScreenVertex cw[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF}, {40, 0, 0.5f, 1, 0xFFFFFFFF}, {0, 40, 0.5f, 1, 0xFFFFFFFF}};
    struct Case {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CCW, true}, {D3DCULL_CW, false}};
    for (const Case &c : cases) {
        // The colour is wiped before each case, or a triangle left from the previous mode would
        // pass for one drawn now.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
        // The pixel (5, 5) lies well within the slanted edge, where x + y = 40.
        EXPECT_EQ(kxd3d_test::Pixel(device, 5, 5), c.drawn ? 0xFFFFFFFFu : 0xFF000000u) << c.cull;
    }
}

TEST_F(LayerTest, BlendAndAlphaTestFollowTheRenderStates)
{
    UseDeclaration(kScreenDecl);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_BLENDOP, 6);  // undefined: drawn as add
    // Alpha 0x80 is about one half, so the red 0x80 contributes about 0x40, and adding the 0x40
    // already there gives 0x80. The check allows a difference of 2 for rounding.
    Square(0, 0, 16, 16, 0x80800000);
    const uint32_t added = kxd3d_test::Pixel(device, 5, 5);
    EXPECT_NEAR(static_cast<int>((added >> 16) & 0xFF), 0x40 + 0x40, 2);
    // Blending goes off, so that the next two squares differ only in whether the alpha test lets
    // them through.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    Square(20, 0, 36, 16, 0x80FF0000);  // alpha 0x80 is not greater: dropped
    Square(40, 0, 56, 16, 0x81FF0000);
    EXPECT_EQ(kxd3d_test::Pixel(device, 25, 5), 0xFF404040u);
    // Only the colour bits are compared, because the source alpha is 0x81 and not 0xFF.
    EXPECT_EQ(kxd3d_test::Pixel(device, 45, 5) & 0xFFFFFF, 0xFF0000u);
}

// One text serves both stages and several entry points. The stage blocks depend on
// KX_VERTEX_SHADER and KX_PIXEL_SHADER, which the macros passed by the tests do not define, so the
// compile call has to supply them. SLOT must come from the caller whenever MainVS is compiled.
// s_Second is declared ahead of s_First, so declaration order and alphabetical order give
// different sampler registers.
const char kShaderText[] =
    "uniform mat4 u_Matrix;\n"
    "struct Fog { vec4 color; float density; };\n"
    "uniform Fog u_Fog;\n"
    "uniform vec4 u_Colours[4];\n"
    "#ifdef KX_VERTEX_SHADER\n"
    "attribute vec4 a_Position;\n"
    "void MainVS()\n{\n    gl_Position = u_Matrix * vec4(a_Position.xyz, 1.0);\n"
    "    gl_FrontColor = u_Fog.color * u_Fog.density + u_Colours[SLOT];\n}\n"
    "#endif\n"
    "#ifdef KX_PIXEL_SHADER\n"
    "uniform sampler2D s_Second;\nuniform sampler2D s_First;\n"
    "void TexPS()\n{\n    gl_FragColor = texture2D(s_Second, gl_TexCoord[0].xy) * texture2D(s_First, vec2(0.5));\n}\n"
    "void ColourPS()\n{\n    gl_FragColor = gl_Color;\n}\n"
    "#endif\n";

TEST_F(LayerTest, ConstantTablesAddressStructMembersArrayElementsAndSamplers)
{
    // The pair of nulls ends the list. SLOT becomes 2, so MainVS reads u_Colours[2] and no other
    // element.
    const D3DXMACRO macros[] = {{"SLOT", "2"}, {nullptr, nullptr}};
    ID3DXBuffer *code = nullptr, *errors = nullptr;
    ID3DXConstantTable *table = nullptr;
    // The length leaves out the terminating null that sizeof counts.
    ASSERT_EQ(D3DXCompileShader(kShaderText, sizeof kShaderText - 1, macros, nullptr, "MainVS", "vs_3_0", 0, &code,
                                &errors, &table),
              D3D_OK);
    D3DXHANDLE fog = table->GetConstantByName(nullptr, "u_Fog");
    ASSERT_NE(fog, nullptr);
    // Passing the struct's handle as parent limits the lookup to its members, so an unknown member
    // gives null.
    EXPECT_NE(table->GetConstantByName(fog, "density"), nullptr);
    EXPECT_EQ(table->GetConstantByName(fog, "missing"), nullptr);
    D3DXHANDLE colours = table->GetConstantByName(nullptr, "u_Colours");
    ASSERT_NE(colours, nullptr);
    D3DXCONSTANT_DESC desc{};
    // On input n is the number of descriptors that fit into desc.
    UINT n = 1;
    table->GetConstantDesc(colours, &desc, &n);
    EXPECT_EQ(desc.Elements, 3u);  // the elements up to the last one the shader reads
    EXPECT_NE(table->GetConstantElement(colours, 2), nullptr);
    // Index 3 is declared in the text but lies beyond the three elements the table keeps, so there
    // is no handle for it.
    EXPECT_EQ(table->GetConstantElement(colours, 3), nullptr);
    D3DXHANDLE matrix = table->GetConstantByName(nullptr, "u_Matrix");
    table->GetConstantDesc(matrix, &desc, &n);
    EXPECT_EQ(desc.RegisterCount, 4u);

    IDirect3DVertexShader9 *vs = nullptr;
    ASSERT_EQ(device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &vs), D3D_OK);
    // Constants reach the shader through the registers: half-scale matrix,
    // colour from the fog and the element the macro picked.
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, 0.5f, 0.5f, 1.0f);
    table->SetMatrix(device, matrix, &m);
    // The shader computes fog colour times density plus the chosen element: (1,0,0,1) * 1 +
    // (0,0,1,0) = (1,0,1,1), which reads back as 0xFFFF00FF. Blue carries alpha 0 so that the sum
    // stays at 1.
    const D3DXVECTOR4 fogColour = {1.0f, 0.0f, 0.0f, 1.0f}, blue = {0.0f, 0.0f, 1.0f, 0.0f};
    // These values are set before the shader is bound, so binding it later must leave them in
    // place.
    table->SetVector(device, table->GetConstantByName(fog, "color"), &fogColour);
    table->SetFloat(device, table->GetConstantByName(fog, "density"), 1.0f);
    table->SetVector(device, table->GetConstantElement(colours, 2), &blue);

    ID3DXBuffer *psCode = nullptr;
    ASSERT_EQ(D3DXCompileShader(kShaderText, sizeof kShaderText - 1, macros, nullptr, "ColourPS", "ps_3_0", 0,
                                &psCode, nullptr, nullptr),
              D3D_OK);
    IDirect3DPixelShader9 *ps = nullptr;
    ASSERT_EQ(device->CreatePixelShader(static_cast<const DWORD *>(psCode->GetBufferPointer()), &ps), D3D_OK);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    UseDeclaration(kPositionDecl);
    // The matrix halves this full-screen quad to -0.5 to 0.5, about pixels 16 to 47, so (32, 32)
    // is covered and (4, 4) is not.
    const float quad[] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 12);
    EXPECT_EQ(kxd3d_test::Pixel(device, 32, 32), 0xFFFF00FFu);
    EXPECT_EQ(kxd3d_test::Pixel(device, 4, 4), 0xFF000000u);  // outside the half-size quad
    // Unbinding comes first, so the device has no shader set when the test gives up its
    // references.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    vs->Release();
    ps->Release();
    code->Release();
    psCode->Release();
    table->Release();
    // The error buffer is optional on success, hence the null check.
    if (errors) errors->Release();

    // Samplers take registers in the order the text declares them.
    ASSERT_EQ(D3DXCompileShader(kShaderText, sizeof kShaderText - 1, macros, nullptr, "TexPS", "ps_2_0", 0, &psCode,
                                nullptr, &table),
              D3D_OK);
    EXPECT_EQ(table->GetSamplerIndex(table->GetConstantByName(nullptr, "s_Second")), 0u);
    EXPECT_EQ(table->GetSamplerIndex(table->GetConstantByName(nullptr, "s_First")), 1u);
    table->Release();
    psCode->Release();
}

TEST_F(LayerTest, CompileErrorsComeBackAsText)
{
    const char bad[] = "void BrokenPS()\n{\n    gl_FragColor = undefinedThing;\n}\n";
    ID3DXBuffer *code = nullptr, *errors = nullptr;
    // Any failure code will do; what counts is that no code buffer appears and that the message
    // names the unknown identifier.
    EXPECT_TRUE(FAILED(D3DXCompileShader(bad, sizeof bad - 1, nullptr, nullptr, "BrokenPS", "ps_3_0", 0, &code,
                                         &errors, nullptr)));
    EXPECT_EQ(code, nullptr);
    // This has to be an ASSERT, because the next line reads through the pointer.
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::strstr(static_cast<const char *>(errors->GetBufferPointer()), "undefinedThing"), nullptr);
    errors->Release();
}

TEST_F(LayerTest, TexturesSampleAsLockedAndRenderTargetsCopyToSystemMemory)
{
    IDirect3DTexture9 *texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};  // top row first
    // Each row holds two texels of 4 bytes, 8 bytes in all, and starts at a multiple of Pitch,
    // which may be larger than that.
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch, texels + 2 * y, 8);
    texture->UnlockRect(0);
    const char text[] = "uniform sampler2D s_Tex;\nvoid TexPS()\n{\n    gl_FragColor = texture2D(s_Tex, gl_TexCoord[0].xy);\n}\n";
    ID3DXBuffer *code = nullptr;
    ASSERT_EQ(D3DXCompileShader(text, sizeof text - 1, nullptr, nullptr, "TexPS", "ps_2_0", 0, &code, nullptr, nullptr),
              D3D_OK);
    IDirect3DPixelShader9 *ps = nullptr;
    device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &ps);
    code->Release();
    device->SetPixelShader(ps);
    device->SetTexture(0, texture);
    // This local array hides the fixture's decl member; UseDeclaration still stores the created
    // object in the member.
    const D3DVERTEXELEMENT9 decl[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                      {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                      D3DDECL_END()};
    UseDeclaration(decl);
    // Each vertex is x, y, z, rhw, u, v, so the stride is 24. Edges at -0.5 and 63.5 cover all 64
    // pixels, and each texel fills a 32x32 block.
    const float quad[] = {-0.5f, -0.5f, 0, 1, 0, 0, 63.5f, -0.5f, 0, 1, 1, 0,
                          -0.5f, 63.5f, 0, 1, 0, 1, 63.5f, 63.5f, 0, 1, 1, 1};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 24);
    // At pixel 5 the coordinate is 5.5 / 64, about 0.086, which falls in the first texel; at pixel
    // 60 it is about 0.945, in the second. The three probes together show that neither axis is
    // flipped or swapped.
    EXPECT_EQ(kxd3d_test::Pixel(device, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(kxd3d_test::Pixel(device, 60, 5), 0xFF00FF00u);
    EXPECT_EQ(kxd3d_test::Pixel(device, 5, 60), 0xFF0000FFu);

    IDirect3DTexture9 *copy = nullptr;
    // GetRenderTargetData needs a system memory surface with the size and format of the target,
    // here the 64x64 D3DFMT_X8R8G8B8 that CreateDevice asks for.
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    IDirect3DSurface9 *target = nullptr, *surface = nullptr;
    device->GetRenderTarget(0, &target);
    copy->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(device->GetRenderTargetData(target, surface), D3D_OK);
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t bottomLeft = 0;
    // Sixty rows down and 5 * 4 = 20 bytes in is pixel (5, 60), the one probed above, so the copy
    // must keep the top row first as well.
    std::memcpy(&bottomLeft, static_cast<uint8_t *>(locked.pBits) + 60 * locked.Pitch + 5 * 4, 4);
    EXPECT_EQ(bottomLeft, 0xFF0000FFu);
    surface->UnlockRect();
    surface->Release();
    target->Release();
    copy->Release();
    // The texture is taken off the device first, so that its final Release can return zero.
    device->SetTexture(0, nullptr);
    device->SetPixelShader(nullptr);
    ps->Release();
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(LayerTest, IndexedDrawsReadTheBoundBuffers)
{
    IDirect3DVertexBuffer9 *vb = nullptr;
    IDirect3DIndexBuffer9 *ib = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr), D3D_OK);
    void *p = nullptr;
    vb->Lock(0, 0, &p, 0);
    // The first two vertices lie off the target with colour 0 and are there to be skipped. A draw
    // that ignored the base vertex would pull them in and miss the plain yellow square.
    const ScreenVertex v[6] = {{99, 99, 0, 1, 0}, {99, 99, 0, 1, 0}, {-0.5f, -0.5f, 0.5f, 1, 0xFFFFFF00},
                               {31.5f, -0.5f, 0.5f, 1, 0xFFFFFF00}, {-0.5f, 31.5f, 0.5f, 1, 0xFFFFFF00},
                               {31.5f, 31.5f, 0.5f, 1, 0xFFFFFF00}};
    std::memcpy(p, v, sizeof v);
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    // With a base vertex of 2, the indices 0,1,2 and 1,3,2 select vertices 2,3,4 and 3,5,4, the
    // two halves of the square.
    const uint16_t idx[6] = {0, 1, 2, 1, 3, 2};
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    UseDeclaration(kScreenDecl);
    device->SetStreamSource(0, vb, 0, sizeof(ScreenVertex));
    device->SetIndices(ib);
    // The arguments after the type are base vertex 2, lowest index 0, four vertices, first index 0
    // and two triangles.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 0, 2), D3D_OK);
    // The square ends at 31.5, so its last row and column are 31: pixel 30 is inside and pixel 33
    // outside.
    EXPECT_EQ(kxd3d_test::Pixel(device, 30, 30), 0xFFFFFF00u);
    EXPECT_EQ(kxd3d_test::Pixel(device, 33, 33), 0xFF000000u);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

TEST_F(LayerTest, RecordingLogsDeviceCallsInOrder)
{
    // Recording starts only now, so the calls made by SetUp are not in the expected list.
    KxD3dSetRecording(device, true);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetTexture(3, nullptr);
    device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    // The log holds the numeric enum values: D3DRS_CULLMODE is 22, D3DCULL_CW is 2,
    // D3DSAMP_MINFILTER is 6 and D3DTEXF_LINEAR is 2.
    const std::vector<std::string> expected = {"SetRenderState(22,2)", "SetTexture(3,null)", "SetSamplerState(1,6,2)"};
    EXPECT_EQ(KxD3dRecording(device), expected);
    KxD3dClearRecording(device);
    EXPECT_TRUE(KxD3dRecording(device).empty());
}

// Runs without the fixture, since it needs its configuration in place before a device exists. It
// therefore checks for OpenGL, resets the settings and releases its objects itself.
TEST(LayerDeviceCreation, RefusalsAndCapabilitiesFollowTheConfiguration)
{
    KXD3D_REQUIRE_GL();
    KxD3dLayerConfig &config = KxD3dLayer();
    config = KxD3dLayerConfig{};
    config.refuseHal = true;
    config.refuseHardwareVertexProcessing = true;
    config.pixelShaderVersion = D3DPS_VERSION(2, 0x0B);
    IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 32;
    IDirect3DDevice9 *device = nullptr;
    // Each refused call breaks just one rule: this one asks for HAL with software vertex
    // processing, the next for REF with hardware vertex processing. The third call breaks neither
    // and has to succeed.
    EXPECT_TRUE(FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device)));
    EXPECT_TRUE(FAILED(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device)));
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(2, 0x0B));
    EXPECT_EQ(caps.MaxSimultaneousTextures, 8u);
    EXPECT_EQ(KxD3dBehaviour(device), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    device->Release();
    d3d->Release();
    // Restores the shared defaults, so that later tests do not inherit the refusals.
    config = KxD3dLayerConfig{};
}

TEST(LayerMatrices, RowMajorFunctionsComposeLeftToRight)
{
    D3DXMATRIX s, t, st, inv;
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixMultiply(&st, &s, &t);  // scale, then translate
    EXPECT_FLOAT_EQ(st.m[0][0], 2.0f);
    // Translation sits in the last row. Scaling comes first and leaves it alone, so the entry is
    // 1; the opposite order would give 2.
    EXPECT_FLOAT_EQ(st.m[3][0], 1.0f);
    ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &st), nullptr);
    D3DXMATRIX id;
    D3DXMatrixMultiply(&id, &st, &inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-6f);
    D3DXMATRIX p;
    // A right angle of view, aspect 1, near plane 1 and far plane 100. In a right-handed view the
    // camera looks along negative z, so the planes lie at z = -1 and z = -100.
    D3DXMatrixPerspectiveFovRH(&p, 1.5707964f, 1.0f, 1.0f, 100.0f);
    // A point on the near plane lands at depth 0, on the far plane at 1.
    auto depth = [&](float z) { return (z * p.m[2][2] + p.m[3][2]) / (z * p.m[2][3]); };
    EXPECT_NEAR(depth(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(depth(-100.0f), 1.0f, 1e-5f);
}

}  // namespace

namespace {

// Draws that keep the vertex input of the last one must still see a buffer
// made in place of a released one (OpenGL may hand out the same name) and a
// declaration of another layout.
TEST_F(LayerTest, ReplacedBuffersAndDeclarationsAreDrawnFromAfresh)
{
    // Fills a new vertex buffer with a full-height strip from x0 to x1 in clip space. The stride
    // is in bytes and must be a multiple of 4 and at least 12; with 16, vertex i starts at float 4
    // * i and its fourth float stays zero for the caller to fill.
    auto quad = [&](float x0, float x1, IDirect3DVertexBuffer9 **out, UINT stride) {
        std::vector<float> v(4 * stride / 4, 0.0f);
        const float corners[4][2] = {{x0, 1}, {x1, 1}, {x0, -1}, {x1, -1}};
        for (int i = 0; i < 4; ++i) {
            v[i * stride / 4] = corners[i][0];
            v[i * stride / 4 + 1] = corners[i][1];
            v[i * stride / 4 + 2] = 0.5f;
        }
        ASSERT_EQ(device->CreateVertexBuffer(4 * stride, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, out, nullptr), D3D_OK);
        void *p = nullptr;
        (*out)->Lock(0, 0, &p, 0);
        std::memcpy(p, v.data(), 4 * stride);
        (*out)->Unlock();
    };
    const uint16_t indices[4] = {0, 1, 2, 3};
    IDirect3DIndexBuffer9 *ib = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr),
              D3D_OK);
    void *p = nullptr;
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof indices);
    ib->Unlock();
    device->SetIndices(ib);
    UseDeclaration(kPositionDecl);

    IDirect3DVertexBuffer9 *left = nullptr, *right = nullptr;
    quad(-1.0f, -0.5f, &left, 12);
    device->SetStreamSource(0, left, 0, 12);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
    EXPECT_EQ(kxd3d_test::Pixel(device, 4, 30), 0xFFFFFFFFu);
    // Released while it is still the stream source, so its replacement is created right after the
    // buffer of the last draw was given up.
    left->Release();
    quad(0.5f, 1.0f, &right, 12);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetStreamSource(0, right, 0, 12);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
    // The first strip covered columns 0 to 15 and the new one covers 48 to 63. White at column 4
    // would mean that the old vertices were drawn again.
    EXPECT_EQ(kxd3d_test::Pixel(device, 4, 30), 0xFF000000u);
    EXPECT_EQ(kxd3d_test::Pixel(device, 60, 30), 0xFFFFFFFFu);

    // The same buffer under a declaration that colours it.
    right->Release();
    const D3DVERTEXELEMENT9 coloured[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END()};
    IDirect3DVertexBuffer9 *wide = nullptr;
    quad(0.5f, 1.0f, &wide, 16);
    // Locking with no flags keeps the positions already written, and only the last 4 bytes of each
    // 16-byte vertex are overwritten.
    wide->Lock(0, 0, &p, 0);
    for (int i = 0; i < 4; ++i) {
        const D3DCOLOR red = 0xFFFF0000;
        std::memcpy(static_cast<uint8_t *>(p) + i * 16 + 12, &red, 4);
    }
    wide->Unlock();
    UseDeclaration(coloured);
    device->SetStreamSource(0, wide, 0, 16);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
    // The target was not cleared and this pixel was white, so red can only come from a draw that
    // read the new buffer with the colour at offset 12.
    EXPECT_EQ(kxd3d_test::Pixel(device, 60, 30), 0xFFFF0000u);
    // The buffers are unbound before the test drops its references, as in the other indexed test.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    wide->Release();
    ib->Release();
}

}  // namespace
