// device_context.h - the library's device record, transform state and
// primitive state shared by the Direct3D 9 back end's files.
#pragma once

#include "kxd3d9.h"
#include "kxruntime_d3d9.h"

namespace kxd3d9 {

constexpr int kBuiltinDeclarations = 11;
constexpr int kBuiltinPixelShaders = 3;

struct Screen {
    Float32 width = 640.0f, height = 480.0f, hw = 320.0f, hh = 240.0f;
    Float32 viewport[4] = {};  // 0..W-1, 0..H-1
    Float32 left = 0, right = 0, bottom = 0, top = 0;  // edge offsets from the centre
    Float32 constants[4] = {500.0f, -500.0f, 0.002f, -0.002f};
    Float32 scale[3] = {1.0f, 1.0f, 1.0f};
};

struct Device {
    IDirect3DDevice9 *device = nullptr;
    D3DCAPS9 caps{};
    D3DPRESENT_PARAMETERS parameters{};
    Sint32 vertexIndex = 3, pixelIndex = 3;
    const char *vertexProfile = "vs_3_0";
    const char *pixelProfile = "ps_3_0";
    KXS_MATRIX projection{}, projectionCopy{};
    Sint32 projectionKind = 0;
    Screen screen;
    IDirect3DVertexDeclaration9 *declarations[kBuiltinDeclarations] = {};
    IDirect3DPixelShader9 *pixelShaders[kBuiltinPixelShaders] = {};
    IDirect3DVertexDeclaration9 *currentDeclaration = nullptr;
};
Device &D3d();

// Transform state (column-major library matrices).
struct Transform {
    KXS_MATRIX view, model, viewProjection, modelView, normal, modelViewProjection;
};
Transform &Xform();

// The primitive material the primitive program colours with.
struct PrimitiveMaterial {
    Float32 diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    Float32 ambient[3] = {0.2f, 0.2f, 0.2f};
    Float32 specular = 0.0f;
};
PrimitiveMaterial &PrimMaterial();

// Releases the stand-in primitive programs with the device resources.
void ReleasePrimitivePrograms();
// The standard program of a primitive batch; false while the standard
// shader's table is not started.
bool SelectStandardPrimitiveShader(Sint32 lighting, Sint32 hasNormal, Sint32 hasColor, Sint32 textured,
                                   Sint32 textureMode);

inline Uint32 RotateRight8(Uint32 c) { return (c >> 8) | (c << 24); }

}  // namespace kxd3d9

namespace kxd3d9 {
// A vertex list's device resources, held in the library's slot table.
void AttachListResources(KXS_VTXLIST_DX_DESC *list, IDirect3DVertexBuffer9 *buffer,
                         IDirect3DVertexDeclaration9 *declaration);
void ReleaseListResources(KXS_VTXLIST_DX_DESC *list);
// Everything the declaration cache and the list slots still hold.
void ReleaseDeclarationCache();
IDirect3DVertexBuffer9 *RingBuffer();
Sint32 RingSize();
// The debug display's strip-colour declarations (device start and release).
Sint32 CreateStripColorDeclarations();
void ReleaseStripColorDeclarations();
// The tracked table back to the library's defaults, no texture held.
void ResetTrackedStates();
}  // namespace kxd3d9
