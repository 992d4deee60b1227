// The Direct3D 9 build's mapping of the viewer's library calls onto the
// Direct3D 9 back end. Every batch of lines ends with kxEndDrawLines and
// every batch of polygons with kxEndDrawPolygons, which restore the states
// the batch changed. Bones and the node tree have no drawing here yet.
#include "core/library.h"

#include <cstdio>

namespace kxview::lib {
namespace {

enum class Batch { None, Lines, Polygons };
Batch g_batch = Batch::None;
Sint32 g_gridN = 0, g_gridM = 0;

void EndBatch()
{
    if (g_batch == Batch::Lines) ::kxEndDrawLines();
    if (g_batch == Batch::Polygons) ::kxEndDrawPolygons();
    g_batch = Batch::None;
}

void CopyStatistics(ViewerStatistics* out, const KXObjectStatistics& s)
{
    const Sint32 v[9] = {s.objects, s.subObjects, s.nodes, s.matrices, s.vertices, s.primitives, s.meshsets,
                         s.materials, s.textures};
    for (int i = 0; i < 9; ++i) out->count[i] = Uint32(v[i]);
}

void Lines(const Float32 colour[4], const Float32* v, Sint32 count)
{
    kxBeginDrawLines(colour, 1);
    kxDrawLines(0, v, count);
    kxEndDrawPrimitive();
}

}  // namespace

void kxSetFogSwitch(Sint32 on) { ::kxSetFogSwitch(on); }
void kxSetFogColor(Float32 r, Float32 g, Float32 b) { ::kxSetFogColor(r, g, b); }
void kxSetFogLinear(Float32 start, Float32 end) { ::kxSetFogLinear(start, end); }
// The standard shader's fog is linear.
void kxSetFogExp(Float32) {}
void kxSetFogExp2(Float32) {}
void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value) { ::kxSetTexMapLodBias(kind, mode, value); }

void kxDrawObject(const KXS_OBJECT* object, const KXS_MATRIX* palette, const Uint32* nodeFlags, Uint32 mask,
                  Uint32 drawFlags, Uint32 drawFlags2)
{
    ::kxDrawObject(object, palette, nodeFlags, mask, drawFlags, drawFlags2);
}
void kxDrawEnvelopedObject(ViewerEnvelopeWork* work, const KXS_MATRIX* modelView, const Uint32* nodeFlags,
                           Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2)
{
    if (work != nullptr) ::kxDrawEnvelopedObject(work, modelView, nodeFlags, mask, drawFlags, drawFlags2);
}
void kxDrawObjectAtMatrix(const KXS_OBJECT* object, const KXS_MATRIX* matrix, const KXS_MATRIX*, Uint32 mask,
                          Uint32 drawFlags, Uint32 drawFlags2)
{
    ::kxDrawObjectAtMatrix(object, matrix, nullptr, mask, drawFlags, drawFlags2);
}
void kxSetDrawColorOverride(Sint32 on, Float32 r, Float32 g, Float32 b) { ::kxSetDrawColorOverride(on, r, g, b); }
void kxSetDrawColorOverride2(Sint32 on, Float32 r, Float32 g, Float32 b) { ::kxSetDrawColorOverride2(on, r, g, b); }

void kxClearObjectStatistics(ViewerStatistics* record)
{
    KXObjectStatistics s;
    ::kxClearObjectStatistics(&s);
    CopyStatistics(record, s);
}
void kxCountObjectStatistics(ViewerStatistics* staticRecord, ViewerStatistics* drawnRecord, const KXS_OBJECT* object,
                             const Uint32* nodeFlags, Uint32 mask)
{
    // The library counts into its own records: add the object's share.
    KXObjectStatistics total{}, drawn{};
    ::kxCountObjectStatistics(staticRecord != nullptr ? &total : nullptr, drawnRecord != nullptr ? &drawn : nullptr,
                              object, nullptr, nodeFlags, mask);
    ViewerStatistics add;
    if (staticRecord != nullptr) {
        CopyStatistics(&add, total);
        for (int i = 0; i < 9; ++i) staticRecord->count[i] += add.count[i];
    }
    if (drawnRecord != nullptr) {
        CopyStatistics(&add, drawn);
        for (int i = 0; i < 9; ++i) drawnRecord->count[i] += add.count[i];
    }
}

void kxSetPrimitiveMatrix(const KXS_MATRIX* m)
{
    KXS_MATRIX identity;
    ::kxSetPrimitiveMatrix(m != nullptr ? m->m : kxMakeUnitMatrix(&identity)->m);
}
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular)
{
    ::kxSetPrimitiveMaterial(diffuse, ambient, specular);
}
void kxSetPrimitiveBlendMode(Sint32 mode) { ::kxSetPrimitiveBlendMode(mode); }
void kxBeginDrawLines(const Float32 color[4], Sint32 blend)
{
    EndBatch();
    ::kxBeginDrawLines(color, blend);
    g_batch = Batch::Lines;
}
void kxDrawLines(Sint32 strip, const Float32* vertices, Sint32 count) { ::kxDrawLines(strip, vertices, count); }
void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting)
{
    EndBatch();
    ::kxBeginDrawPolygons(format, blend, lighting, 0);
    g_batch = Batch::Polygons;
}
void kxDrawPolygons(Sint32 strip, const Float32* vertices, Sint32 count) { ::kxDrawPolygons(strip, vertices, count); }
void kxEndDrawPrimitive() { EndBatch(); }

void kxSetGridWork(void*, Sint32 n, Sint32 m)
{
    g_gridN = n;
    g_gridM = m;
}
void kxDrawGrid(const KXS_VECTOR* centre, Float32 spacing, const KXS_MATRIX* view)
{
    const KXS_VECTOR c = centre != nullptr ? *centre : KXS_VECTOR{0, 0, 0};
    static const Float32 kGrey[4] = {0.5f, 0.5f, 0.5f, 1};
    kxSetPrimitiveMatrix(view);
    kxBeginDrawLines(kGrey, 0);
    const Float32 ex = spacing * Float32(g_gridN), ez = spacing * Float32(g_gridM);
    for (Sint32 i = -g_gridN; i <= g_gridN; ++i) {
        const Float32 x = c.x + spacing * Float32(i), v[6] = {x, c.y, c.z - ez, x, c.y, c.z + ez};
        kxDrawLines(0, v, 2);
    }
    for (Sint32 i = -g_gridM; i <= g_gridM; ++i) {
        const Float32 z = c.z + spacing * Float32(i), v[6] = {c.x - ex, c.y, z, c.x + ex, c.y, z};
        kxDrawLines(0, v, 2);
    }
    kxEndDrawPrimitive();
}
void kxDrawPlane(Sint32 a, Sint32 b, Float32 spacing, const KXS_MATRIX* view, const Float32 color[4])
{
    const Float32 x = spacing * Float32(a), z = spacing * Float32(b);
    const Float32 v[12] = {-x, -0.01f, -z, -x, -0.01f, z, x, -0.01f, -z, x, -0.01f, z};
    kxSetPrimitiveMatrix(view);
    kxSetPrimitiveMaterial(color, color, 0);
    kxBeginDrawPolygons(0, color[3] < 1, 0);
    kxDrawPolygons(1, v, 4);
    kxEndDrawPrimitive();
}
void kxDrawAxis(const KXS_VECTOR* point, Float32 length, const KXS_MATRIX* view)
{
    const KXS_VECTOR p = point != nullptr ? *point : KXS_VECTOR{0, 0, 0};
    static const Float32 kColours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    kxSetPrimitiveMatrix(view);
    for (int axis = 0; axis < 3; ++axis) {
        Float32 v[6] = {p.x, p.y, p.z, p.x, p.y, p.z};
        v[axis] -= length;
        v[3 + axis] += length;
        Lines(kColours[axis], v, 2);
    }
}
void kxDrawIKNodes(const KXS_OBJECT*, const KXS_MATRIX*, const KXS_MATRIX*, Sint32) {}
void kxDrawNodeTree(const KXS_OBJECT*, const KXS_MATRIX*, const KXS_MATRIX*, Uint32) {}
void kxDrawCircumspheres(const KXS_OBJECT* object, const KXS_NODE_TRANSFORM* transforms, const KXS_MATRIX* base,
                         KXS_MATRIX_STACK* stack, Uint32 flags)
{
    ::kxDrawCircumspheres(object, transforms, base, stack, flags);
}

Sint32 kxGetPrintWorkSize(Sint32 capacity) { return ::kxGetPrintWorkSize(capacity); }
// The library's own font.
void kxInitPrint(void* queue, Sint32 capacity, const Uint32*) { ::kxInitPrint(queue, capacity, nullptr); }
void kxSetPrintColor(Uint32 rgba) { ::kxSetPrintColor(rgba); }
void kxPrintText(Sint32 x, Sint32 y, const char* text) { ::kxPrint(x, y, "%s", text); }
void kxDrawPrint() { ::kxDrawPrint(); }
void kxReleasePrintTexture() { ::kxReleasePrint(); }

}  // namespace kxview::lib
