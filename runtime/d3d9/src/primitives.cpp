// primitives.cpp - lines and filled polygons in the five primitive vertex
// formats, drawn in chunks through the dynamic vertex ring.
#include <cstring>

#include "device_context.h"

namespace {

// One row of kFormats describes a vertex both as the caller lays it out and as it sits in the
// ring. Chunk capacity comes from ringBytes, while the walk through the caller's data uses
// callerBytes.
struct Format {
    Sint32 callerBytes;  // the caller's vertex
    Sint32 declaration;
    Sint32 ringBytes;    // the vertex in the ring
    bool normal, colour;
};
// Indexed by the public format number. Rows with a colour keep it at byte 12, right after the
// three position floats, and DrawChunk relies on that.
const Format kFormats[5] = {
    {12, 2, 12, false, false}, {24, 5, 24, true, false}, {16, 3, 16, false, true},
    {32, 6, 32, true, false},  {24, 4, 24, false, true},
};

// State that outlives a single call: blend mode and matrix stay until set again, savedDiffuse
// spans one begin/end pair of lines, and format is -1 while a polygon batch is rejected.
struct Primitive {
    Sint32 blendMode = 1;
    KXS_MATRIX matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    Float32 savedDiffuse[4] = {};
    Sint32 format = 0;
} g_prim;

// Writes count vertices of the format into the ring and draws them.
void DrawChunk(D3DPRIMITIVETYPE type, UINT primitives, const uint8_t *vertices, Sint32 count, const Format &f)
{
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    void *out = nullptr;
    // The count has to fit in the ring; DrawList and DrawStrip cut their chunks to guarantee it.
    kxLockDynamicVertexBuffer(&out, count * f.ringBytes);
    if (out) {
        // The whole block is copied at once, which works only because callerBytes equals ringBytes
        // in the rows without colour. A row where they differ would need the per-vertex path.
        if (!f.colour) {
            std::memcpy(out, vertices, static_cast<size_t>(count) * f.ringBytes);
        } else {
            // The colour word follows the position; Direct3D wants ARGB.
            auto *dst = static_cast<uint8_t *>(out);
            for (Sint32 i = 0; i < count; ++i) {
                std::memcpy(dst, vertices, static_cast<size_t>(f.ringBytes));
                Uint32 c;
                // Copied through memcpy because the caller's bytes need not be aligned for a
                // 32-bit read.
                std::memcpy(&c, vertices + 12, 4);
                c = kxd3d9::RotateRight8(c);
                std::memcpy(dst + 12, &c, 4);
                dst += f.ringBytes;
                vertices += f.callerBytes;
            }
        }
    }
    kxUnlockDynamicVertexBuffer();
    // The ring offset goes into the stream binding, so the draw below starts at vertex 0 wherever
    // the chunk landed.
    device->SetStreamSource(0, kxd3d9::RingBuffer(), static_cast<UINT>(kxGetDynamicVertexBufferOffset()),
                            static_cast<UINT>(f.ringBytes));
    device->DrawPrimitive(type, 0, primitives);
    device->SetStreamSource(0, nullptr, 0, 0);
}

// Lists: whole primitives per chunk.
void DrawList(D3DPRIMITIVETYPE type, Sint32 per, const uint8_t *v, Sint32 count, const Format &f)
{
    // Both the count and the capacity are rounded down to whole primitives. With triangles, a ring
    // holding 83 vertices gives chunks of 81, and 7 vertices from the caller draw as 6.
    Sint32 capacity = kxd3d9::RingSize() / f.ringBytes;
    count -= count % per;
    capacity -= capacity % per;
    // Besides skipping a ring too small for one primitive, this keeps the loop's step above zero;
    // a zero step would not end.
    if (capacity < per) return;
    for (Sint32 at = 0; at < count; at += capacity) {
        const Sint32 n = count - at < capacity ? count - at : capacity;
        DrawChunk(type, static_cast<UINT>(n / per), v + static_cast<size_t>(at) * f.callerBytes, n, f);
    }
}

// Strips: chunks overlap by the vertices one primitive shares with the next;
// triangle strips step by an even count so every chunk keeps its winding.
void DrawStrip(D3DPRIMITIVETYPE type, Sint32 shared, const uint8_t *v, Sint32 count, const Format &f)
{
    const Sint32 least = shared + 1;
    Sint32 capacity = kxd3d9::RingSize() / f.ringBytes;
    if (capacity < least || count < least) return;
    // A strip that fits is drawn in one piece, before the rounding for triangle strips can reduce
    // the capacity.
    if (count <= capacity) {
        DrawChunk(type, static_cast<UINT>(count - shared), v, count, f);
        return;
    }
    if (shared == 2) capacity &= ~1;
    if (capacity < least) return;
    // With capacity 10 and two shared vertices the step is 8, and the chunks cover 0-8, 6-16 and
    // 14-24, end excluded. The first ends with triangle 5,6,7 and the second starts with 6,7,8, so
    // no triangle is lost or drawn twice.
    const Sint32 step = capacity - shared;
    for (Sint32 i = 0;; ++i) {
        const Sint32 from = i == 0 ? 0 : i * step - shared;
        Sint32 to = (i + 1) * step;
        if (to > count) to = count;
        const Sint32 n = to - from;
        // Only the first chunk can be too short, when the step is below one primitive. With
        // capacity 4 and two shared vertices it would hold 0-2; the next chunk, 0-4, covers those
        // vertices.
        if (n >= least)
            DrawChunk(type, static_cast<UINT>(n - shared), v + static_cast<size_t>(from) * f.callerBytes, n, f);
        if (to >= count) break;
    }
}

}  // namespace

namespace kxd3d9 {

// One material for the whole library, built on first use. The setters here write it and
// kxSelectPrimitiveShader reads its diffuse.
PrimitiveMaterial &PrimMaterial()
{
    static PrimitiveMaterial material;
    return material;
}

}  // namespace kxd3d9

extern "C" {

// Only stored; it takes effect at the next kxSetPrimitiveState that has blend equal to 1.
void kxSetPrimitiveBlendMode(Sint32 mode) { g_prim.blendMode = mode; }

void kxSetPrimitiveMatrix(const Float32 matrix[16]) { std::memcpy(g_prim.matrix.m, matrix, sizeof g_prim.matrix.m); }

// Nothing reaches the device here. The diffuse is uploaded when a shader is selected, so a change
// made between begin and draw does not show in that batch.
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular)
{
    kxd3d9::PrimitiveMaterial &m = kxd3d9::PrimMaterial();
    std::memcpy(m.diffuse, diffuse, sizeof m.diffuse);
    std::memcpy(m.ambient, ambient, sizeof m.ambient);
    m.specular = specular;
}

void kxGetPrimitiveDiffuse(Float32 out[4]) { std::memcpy(out, kxd3d9::PrimMaterial().diffuse, 4 * sizeof(Float32)); }

// The shader is selected last because its upload reads the matrix product, and so needs the view
// and model matrices set above it. Textures are cleared on all stages, and the primitive matrix
// alone serves as the model matrix.
void kxSetPrimitiveState(Sint32 format, Sint32 blend, Sint32 cull, Sint32 lighting)
{
    kxSetCullMode(cull == 1 ? D3DCULL_CW : cull == 2 ? D3DCULL_CCW : D3DCULL_NONE);
    kxSetAlphaTest(1, 0x204, 0);
    kxSetDepthTest(1, 0x203, 1);
    // A nonzero blendMode passes 0x303 as the third argument and zero passes 1. With blend other
    // than 1, blending is off and blendMode has no effect.
    if (blend == 1) kxSetBlendState(1, 0x302, g_prim.blendMode != 0 ? 0x303 : 1, 0x8006);
    else kxSetBlendState(0, 0x302, 0x303, 0x8006);
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    const Sint32 stages = kxGetMaxSimultaneousTextures();
    for (Sint32 stage = 0; stage < stages; ++stage) kxSetTexture(stage, nullptr);
    kxSetViewMatrix(nullptr);
    kxSetModelMatrix(&g_prim.matrix);
    // A format outside 0 to 4 falls back to row 0, position only, so the table is not read out of
    // bounds.
    const Format &f = kFormats[format >= 0 && format <= 4 ? format : 0];
    kxSetBuiltinVertexDeclaration(f.declaration);
    if (device) kxSelectPrimitiveShader(lighting, f.normal, f.colour, 0, 0);
}

// A null colour means all zeros, not the current material. There is a single slot for the saved
// diffuse, so a second begin before the end would overwrite the caller's colour with the first
// batch's.
void kxBeginDrawLines(const Float32 color[4], Sint32 blend)
{
    kxSaveRenderStates();
    kxd3d9::PrimitiveMaterial &m = kxd3d9::PrimMaterial();
    std::memcpy(g_prim.savedDiffuse, m.diffuse, sizeof m.diffuse);
    if (color) std::memcpy(m.diffuse, color, sizeof m.diffuse);
    else std::memset(m.diffuse, 0, sizeof m.diffuse);
    // The line colour has to be in the material by now, since this call selects the shader and
    // uploads it.
    kxSetPrimitiveState(0, blend, 0, 0);
}

// Mode 0 takes separate pairs and mode 1 a connected strip; other modes draw nothing. Vertices are
// three tightly packed floats.
void kxDrawLines(Sint32 mode, const Float32 *vertices, Sint32 count)
{
    if (!vertices || count <= 0 || !kxd3d9::RingBuffer()) return;
    const auto *v = reinterpret_cast<const uint8_t *>(vertices);
    if (mode == 0) DrawList(D3DPT_LINELIST, 2, v, count, kFormats[0]);
    else if (mode == 1) DrawStrip(D3DPT_LINESTRIP, 1, v, count, kFormats[0]);
}

// Puts back both halves of what kxBeginDrawLines changed: the render states and the diffuse it had
// replaced.
void kxEndDrawLines(void)
{
    kxRestoreRenderStates();
    std::memcpy(kxd3d9::PrimMaterial().diffuse, g_prim.savedDiffuse, sizeof g_prim.savedDiffuse);
}

void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting, Sint32 cull)
{
    // Saved even when the format is then rejected, because kxEndDrawPolygons restores
    // unconditionally and the two have to stay paired.
    kxSaveRenderStates();
    if (format > 4 || format < 0) {
        g_prim.format = -1;  // nothing of this batch is drawn
        return;
    }
    kxSetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    g_prim.format = format;
    kxSetPrimitiveState(format, blend, cull, lighting != 0);
}

// Position-only polygons draw as well: the format's declaration is set and
// the material colours them like lines.
void kxDrawPolygons(Sint32 mode, const void *vertices, Sint32 count)
{
    if (!vertices || count <= 0 || !kxd3d9::RingBuffer() || g_prim.format < 0) return;
    const Format &f = kFormats[g_prim.format];
    const auto *v = static_cast<const uint8_t *>(vertices);
    if (mode == 0) DrawList(D3DPT_TRIANGLELIST, 3, v, count, f);
    else if (mode == 1) DrawStrip(D3DPT_TRIANGLESTRIP, 2, v, count, f);
}

void kxEndDrawPolygons(void) { kxRestoreRenderStates(); }

}  // extern "C"
