// device_start.cpp - device start: shader model check and profiles, screen
// state, default projection and states, and the device resources (the
// built-in vertex declarations and pixel shaders).
#include <cstring>

#include "device_context.h"

namespace kxd3d9 {

// Holds the single device record and fills it at start: capabilities, shader profiles, screen
// size, projection, default states and device resources. kxInitDevice runs these steps in a fixed
// order, because profile choice reads the capabilities, the projection reads the screen edges, and
// shader compiling reads the chosen profile. The getters hand out what was stored there.
// kxReleaseDevice takes the resources down again and forgets the device pointer.
Device &D3d()
{
    static Device device;
    return device;
}

}  // namespace kxd3d9

using kxd3d9::D3d;

namespace {

// Indexed by the number VertexIndexOf returns. Entry 2 just fills the gap, so that 3 means model
// 3.0 in both tables; kxSetShaderProfiles does not accept 2 for vertices.
const char *const kVertexProfiles[4] = {"vs_2_0", "vs_2_a", "vs_2_a", "vs_3_0"};
const char *const kPixelProfiles[4] = {"ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};

#define END D3DDECL_END()
// Position in these tables is the index callers pass to kxGetBuiltinVertexDeclaration, so
// reordering them changes what callers get. The first two hold pretransformed screen positions,
// the others three-float positions.
const D3DVERTEXELEMENT9 kDecl0[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                    {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}, END};
const D3DVERTEXELEMENT9 kDecl1[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                    {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, END};
const D3DVERTEXELEMENT9 kDecl2[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, END};
const D3DVERTEXELEMENT9 kDecl3[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}, END};
// The offsets assume tightly packed vertices: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make a 24-byte vertex.
const D3DVERTEXELEMENT9 kDecl4[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, END};
const D3DVERTEXELEMENT9 kDecl5[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}, END};
const D3DVERTEXELEMENT9 kDecl6[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                    {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, END};
const D3DVERTEXELEMENT9 kDecl7[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, END};
const D3DVERTEXELEMENT9 kDecl8[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}, END};
const D3DVERTEXELEMENT9 kDecl9[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}, END};
// The largest built-in vertex, 40 bytes: position, normal and two sets of texture coordinates.
const D3DVERTEXELEMENT9 kDecl10[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                     {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                     {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                     {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}, END};
#undef END
// The array size comes from kBuiltinDeclarations; raising that count without adding a table here
// would leave a null entry for kxCreateDeviceResources to pass on.
const D3DVERTEXELEMENT9 *const kDeclarations[kxd3d9::kBuiltinDeclarations] = {
    kDecl0, kDecl1, kDecl2, kDecl3, kDecl4, kDecl5, kDecl6, kDecl7, kDecl8, kDecl9, kDecl10};

// The built-in shader text: pass-through vertex functions (not compiled)
// and the three pixel functions.
const char kBuiltinText[] =
    "#ifdef KX_VERTEX_SHADER\n"
    "attribute vec4 a_Position;\n"
    "attribute vec4 a_Color;\n"
    "attribute vec4 a_TexCoord0;\n"
    "void Prim2DVS()\n{\n    gl_Position = vec4(a_Position.xyz, 1.0);\n    gl_FrontColor = a_Color;\n}\n"
    "void Prim2DTexVS()\n{\n    gl_Position = vec4(a_Position.xyz, 1.0);\n    gl_FrontColor = a_Color;\n"
    "    gl_TexCoord[0] = a_TexCoord0;\n}\n"
    "#else\n"
    "uniform sampler2D s_Tex;\n"
    "void Prim2DPS()\n{\n    gl_FragColor = gl_Color;\n}\n"
    "void Prim2DTexMulPS()\n{\n    gl_FragColor = texture2D(s_Tex, gl_TexCoord[0].xy) * gl_Color;\n}\n"
    "void Prim2DTexRepPS()\n{\n    gl_FragColor = texture2D(s_Tex, gl_TexCoord[0].xy);\n}\n"
    "#endif\n";
// Entry i is compiled into pixelShaders[i], so this order fixes which number means plain colour,
// texture times colour, or texture alone.
const char *const kPixelEntries[kxd3d9::kBuiltinPixelShaders] = {"Prim2DPS", "Prim2DTexMulPS", "Prim2DTexRepPS"};

// Maps a capability version to a profile index: 2.0 gives 0, 2.A gives 1, 3.0 gives 3. Others set
// `known` to false but still return a usable index.
Sint32 VertexIndexOf(DWORD version, bool *known)
{
    const DWORD major = D3DSHADER_VERSION_MAJOR(version), minor = D3DSHADER_VERSION_MINOR(version);
    *known = true;
    if (major == 2 && minor == 0) return 0;
    if (major == 2 && minor == 0x0A) return 1;
    if (major == 3 && minor == 0) return 3;
    *known = false;
    // Versions above 3.0 fall to the highest profile and the rest to the lowest: 1.1 gives 0, as
    // does an unlisted 2.x.
    return (major > 3 || (major == 3 && minor > 0)) ? 3 : 0;
}

// Like VertexIndexOf, with one more case: minor version 0x0B gives index 2, the ps_2_b profile,
// which has no vertex counterpart.
Sint32 PixelIndexOf(DWORD version, bool *known)
{
    const DWORD major = D3DSHADER_VERSION_MAJOR(version), minor = D3DSHADER_VERSION_MINOR(version);
    *known = true;
    if (major == 2 && minor == 0) return 0;
    if (major == 2 && minor == 0x0A) return 1;
    if (major == 2 && minor == 0x0B) return 2;
    if (major == 3 && minor == 0) return 3;
    *known = false;
    return (major > 3 || (major == 3 && minor > 0)) ? 3 : 0;
}

// Derives the screen values from the size. For 640 x 480 the half sizes are 320 and 240, the
// viewport runs 0..639 and 0..479, and the edges from the centre are -320, 319, -240 and 239. The
// right and top edges are one less because they name the last pixel.
void SetScreen(Float32 w, Float32 h)
{
    kxd3d9::Screen &s = D3d().screen;
    s.width = w, s.height = h;
    s.hw = w * 0.5f, s.hh = h * 0.5f;
    s.viewport[0] = 0.0f, s.viewport[1] = w - 1.0f, s.viewport[2] = 0.0f, s.viewport[3] = h - 1.0f;
    s.left = -s.hw, s.right = w - 1.0f - s.hw, s.bottom = -s.hh, s.top = h - 1.0f - s.hh;
    kxSetNearFarClip(1.0f, 10000.0f);
}

}  // namespace

extern "C" {

// Reads the stored capabilities, so GetDeviceCaps must have run first. Both indices are written,
// even when the result is 0 for an unlisted version; a null pointer skips that output.
Sint32 kxCheckShaderModel(Sint32 *vertexIndex, Sint32 *pixelIndex)
{
    bool vertexKnown = false, pixelKnown = false;
    const D3DCAPS9 &caps = D3d().caps;
    const Sint32 v = VertexIndexOf(caps.VertexShaderVersion, &vertexKnown);
    const Sint32 p = PixelIndexOf(caps.PixelShaderVersion, &pixelKnown);
    if (vertexIndex) *vertexIndex = v;
    if (pixelIndex) *pixelIndex = p;
    return vertexKnown && pixelKnown ? 1 : 0;
}

// The two indices are checked separately: an index out of range leaves its old profile in place
// while the other may still change. Shaders already created are not compiled again.
void kxSetShaderProfiles(Sint32 vertexIndex, Sint32 pixelIndex)
{
    kxd3d9::Device &d = D3d();
    if (vertexIndex == 0 || vertexIndex == 1 || vertexIndex == 3) {
        d.vertexIndex = vertexIndex;
        d.vertexProfile = kVertexProfiles[vertexIndex];
    }
    if (pixelIndex >= 0 && pixelIndex <= 3) {
        d.pixelIndex = pixelIndex;
        d.pixelProfile = kPixelProfiles[pixelIndex];
    }
}

const char *kxGetVertexShaderProfile(void) { return D3d().vertexProfile; }
const char *kxGetPixelShaderProfile(void) { return D3d().pixelProfile; }
IDirect3DDevice9 *kxGetDevice(void) { return D3d().device; }
// Reads 0 until kxInitDevice has filled the capabilities, which start out zeroed.
Sint32 kxGetMaxSimultaneousTextures(void) { return static_cast<Sint32>(D3d().caps.MaxSimultaneousTextures); }
const KXS_MATRIX *kxGetProjectionMatrix(void) { return &D3d().projection; }

// Null for an index outside 0 to 10, and also while the declaration has not been created.
IDirect3DVertexDeclaration9 *kxGetBuiltinVertexDeclaration(Sint32 index)
{
    return index >= 0 && index < kxd3d9::kBuiltinDeclarations ? D3d().declarations[index] : nullptr;
}

// Both pointers are dereferenced without a test, so they must not be null. Returns 0 when the
// shader model is known and the resources were created, otherwise -1; the device stays stored in
// either case.
Sint32 kxInitDevice(IDirect3DDevice9 *device, const D3DPRESENT_PARAMETERS *parameters, Sint32 vertexModel,
                    Sint32 pixelModel)
{
    kxd3d9::Device &d = D3d();
    kxInstallTextureDecoder();
    d.device = device;
    // A declaration remembered from an earlier device means nothing to this one, so tracking
    // starts empty.
    d.currentDeclaration = nullptr;
    device->GetDeviceCaps(&d.caps);
    d.parameters = *parameters;

    Sint32 vertexIndex = 0, pixelIndex = 0;
    const bool supported = kxCheckShaderModel(&vertexIndex, &pixelIndex) != 0;
    // The value 4 leaves the detected model alone. Another value can lower it but not raise it:
    // pixel model 1 on a device with index 3 selects ps_2_a, while asking for 3 on an index 1
    // device changes nothing.
    if (vertexModel != 4 && vertexModel < vertexIndex) vertexIndex = vertexModel;
    if (pixelModel != 4 && pixelModel < pixelIndex) pixelIndex = pixelModel;
    kxSetShaderProfiles(vertexIndex, pixelIndex);

    // Comes before the projection, which takes its aspect ratio and edge offsets from the screen
    // record: 640 x 480 gives 1.333.
    SetScreen(static_cast<Float32>(parameters->BackBufferWidth), static_cast<Float32>(parameters->BackBufferHeight));
    KXS_MATRIX projection;
    kxMakePerspectiveMatrix(&projection, 0x1FFF, d.screen.width / d.screen.height, 1.0f, 10000.0f);
    kxSetProjectionMatrix(&projection, 0);
    kxSetViewMatrix(nullptr);
    kxSetModelMatrix(nullptr);

    // Every start applies the library's defaults, not what a batch of an
    // earlier device saved last.
    kxd3d9::ResetTrackedStates();
    kxEndDrawPolygons();  // the default states, stages 0-7 unbound
    kxInitDebugSphere();
    kxInitDefaultSamplerStates();
    kxInitShadowMapSlots();
    kxInitUserTextureSlots();
    const bool resources = kxCreateDeviceResources() >= 0;
    // Runs even when the resources above failed, so both groups are attempted before the result is
    // formed.
    const bool strips = kxd3d9::CreateStripColorDeclarations() >= 0;
    return supported && resources && strips ? 0 : -1;
}

// Creates what is missing and keeps what exists, so a call after a partial failure picks up where
// it stopped. Returns -1 for a declaration, -2 for a compile error and -3 for a shader the device
// refuses.
Sint32 kxCreateDeviceResources(void)
{
    kxd3d9::Device &d = D3d();
    for (int i = 0; i < kxd3d9::kBuiltinDeclarations; ++i) {
        if (d.declarations[i]) continue;
        if (FAILED(d.device->CreateVertexDeclaration(kDeclarations[i], &d.declarations[i]))) return -1;
    }
    for (int i = 0; i < kxd3d9::kBuiltinPixelShaders; ++i) {
        if (d.pixelShaders[i]) continue;
        ID3DXBuffer *code = nullptr;
        // The profile in force at this moment decides the compiled code, so kxSetShaderProfiles
        // has to come before the first creation.
        if (FAILED(D3DXCompileShader(kBuiltinText, static_cast<UINT>(std::strlen(kBuiltinText)), nullptr, nullptr,
                                     kPixelEntries[i], d.pixelProfile, 0, &code, nullptr, nullptr)))
            return -2;
        const HRESULT hr =
            d.device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &d.pixelShaders[i]);
        // The compiled code is released before the result is tested, so the failure return does
        // not leak it.
        code->Release();
        if (FAILED(hr)) return -3;
    }
    return 0;
}

// Clears the pointers it releases, so kxCreateDeviceResources can build them again and a repeated
// call releases nothing twice.
void kxReleaseDeviceResources(void)
{
    kxd3d9::Device &d = D3d();
    kxd3d9::ReleasePrimitivePrograms();
    for (auto &shader : d.pixelShaders) {
        if (shader) shader->Release();
        shader = nullptr;
    }
    for (auto &declaration : d.declarations) {
        if (declaration) declaration->Release();
        declaration = nullptr;
    }
    // The current declaration may be one of those just released, so it is forgotten too.
    d.currentDeclaration = nullptr;
}

// Resources go first, while the device is still recorded. The device itself is not released here;
// kxInitDevice took no reference of its own, so the caller keeps that duty.
void kxReleaseDevice(void)
{
    kxReleaseDeviceResources();
    kxd3d9::ReleaseStripColorDeclarations();
    kxd3d9::ReleaseDeclarationCache();
    // Not kept past its release: a later start without a device must not
    // reach the old one.
    D3d().device = nullptr;
}

// Stores the matrix twice together with its kind, then passes it on with the screen edges. The
// matrix must not be null, and the screen size has to be set beforehand for the edges to be right.
void kxSetProjectionMatrix(const KXS_MATRIX *matrix, Sint32 kind)
{
    kxd3d9::Device &d = D3d();
    d.projection = *matrix;
    d.projectionCopy = *matrix;
    d.projectionKind = kind;
    const kxd3d9::Screen &s = d.screen;
    // The core's planes take the edges as left, right, then the edge that
    // bounds plane 1 and the one that bounds plane 2.
    const Float32 screen[6] = {s.hw, s.hh, s.left, s.right, s.bottom, s.top};
    kxSetViewVolumeProjection(matrix, kind, screen);
    // The view is set once more, with its own stored value, after the projection has changed,
    // because the transform state also keeps products of the two.
    kxSetViewMatrix(&kxd3d9::Xform().view);
}

}  // extern "C"
