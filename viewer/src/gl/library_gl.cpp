// The OpenGL build's mapping of the viewer's library calls onto the
// runtime library's OpenGL back end. Where the back end does not offer a
// call yet (the KXV_GL_HAS_* switches say which it does, read from its
// header when the build is configured), a plain fixed-function stand-in
// keeps the viewer drawing: objects as their rigid strips in vertex colour,
// lines and polygons, axis, grid and plane. Bones, markers, spheres and the
// text font wait for the back end.
#include "core/library.h"

#include <epoxy/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace kxview::lib {
namespace {

[[maybe_unused]] void Load(GLenum mode, const KXS_MATRIX* m)
{
    glMatrixMode(mode);
    if (m != nullptr)
        glLoadMatrixf(m->m);
    else
        glLoadIdentity();
}

[[maybe_unused]] bool PassesMask(Uint32 type, Uint32 mask)
{
    if (mask == KXD_SUBOBJTYPE_ALL) mask = 0x307;
    const Uint32 m = type & mask;
    return (m & 0x7) != 0 && (m & 0x300) != 0;
}

// Fixed-function state of the stand-ins: no program, no texture.
[[maybe_unused]] void Plain()
{
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint u = units - 1; u >= 0; --u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The type of a back end function's argument, so a call here follows the
// back end's own declaration of a record or buffer pointer.
template <size_t I, class R, class... A>
std::tuple_element_t<I, std::tuple<A...>> ArgOf(R (*)(A...));
#define KXV_ARG(fn, i) decltype(ArgOf<i>(&::fn))

[[maybe_unused]] Float32 g_fogStart = 0, g_fogEnd = 1;
[[maybe_unused]] Sint32 g_blendMode = 1;
[[maybe_unused]] KXS_MATRIX g_primitiveMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
[[maybe_unused]] Sint32 g_polygonFormat = 0;
[[maybe_unused]] Float32 g_primitiveDiffuse[4] = {1, 1, 1, 1};
[[maybe_unused]] void* g_gridWork = nullptr;
[[maybe_unused]] Sint32 g_gridN = 0, g_gridM = 0;

}  // namespace

// ---- fog and biases

#if KXV_GL_HAS_FOG
void kxSetFogSwitch(Sint32 on) { ::kxSetFogSwitch(on); }
void kxSetFogColor(Float32 r, Float32 g, Float32 b) { ::kxSetFogColor(r, g, b); }
void kxSetFogLinear(Float32 start, Float32 end) { ::kxSetFogLinear(start, end); }
void kxSetFogExp(Float32 density) { ::kxSetFogExp(density); }
void kxSetFogExp2(Float32 density) { ::kxSetFogExp2(density); }
#else
void kxSetFogSwitch(Sint32 on) { on ? glEnable(GL_FOG) : glDisable(GL_FOG); }
void kxSetFogColor(Float32 r, Float32 g, Float32 b)
{
    const GLfloat c[4] = {r, g, b, 1};
    glFogfv(GL_FOG_COLOR, c);
}
void kxSetFogLinear(Float32 start, Float32 end)
{
    g_fogStart = start;
    g_fogEnd = end;
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
}
void kxSetFogExp(Float32 density)
{
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, density);
}
void kxSetFogExp2(Float32 density)
{
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, density);
}
#endif

#if KXV_GL_HAS_LODBIAS
void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value)
{
    if (kind >= 0 && kind < KXD_TEXMAPKIND_COUNT) ::kxSetTexMapLodBias(kind, mode, value);
}
#else
void kxSetTexMapLodBias(Sint32, Sint32, Float32) {}
#endif

// ---- objects

#if KXV_GL_HAS_DRAW
void kxDrawObject(const KXS_OBJECT* object, const KXS_MATRIX* palette, const Uint32* nodeFlags, Uint32 mask,
                  Uint32 drawFlags, Uint32 drawFlags2)
{
    ::kxDrawObject(object, palette, nodeFlags, mask, drawFlags, drawFlags2);
}
void kxDrawEnvelopedObject(KXS_ENVELOPE_OBJECT* work, const KXS_MATRIX* modelView, const Uint32* nodeFlags,
                           Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2)
{
    ::kxDrawEnvelopedObject(work, modelView, nodeFlags, mask, drawFlags, drawFlags2);
}
#else
void kxDrawObject(const KXS_OBJECT* object, const KXS_MATRIX* palette, const Uint32* nodeFlags, Uint32 mask,
                  Uint32 drawFlags, Uint32)
{
    if ((drawFlags & KXD_DRAWOBJ_NO_DRAW) || object == nullptr || object->n_subobj <= 0) return;
    Plain();
    glPolygonMode(GL_FRONT_AND_BACK, (drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK) == KXD_DRAWOBJ_WIRE ? GL_LINE : GL_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (Sint32 s = 0; s < object->n_subobj; ++s) {
        const KXS_SUBOBJ& sub = object->subobj_list[s];
        // The stand-in draws rigid geometry only; skinning waits for the back end.
        if (!PassesMask(sub.type, mask) || !(sub.type & mask & 0x100)) continue;
        for (Sint32 i = 0; i < sub.nMsst; ++i) {
            const KXS_MESHSET& ms = sub.msstList[i];
            if (nodeFlags != nullptr && ms.node >= 0 && (nodeFlags[ms.node] & 1)) continue;
            if (ms.vtxList < 0 || ms.vtxList >= object->n_vtxlist || ms.primList < 0 ||
                ms.primList >= object->n_primlist)
                continue;
            const KXS_VTXLISTPTR& vp = object->vtxlistptr_list[ms.vtxList];
            const KXS_PRIMLISTPTR& pp = object->primlistptr_list[ms.primList];
            if (!(vp.type & KXD_VTXTYPE_GL_VERTEXDESC) || !(pp.type & KXD_PRIMTYPE_GL_PRIMITIVEDESC)) continue;
            const auto* desc = static_cast<const KXS_VTXLIST_GL_DESC*>(vp.list);
            const auto* prim = static_cast<const KXS_PRIMLIST_GL_DESC*>(pp.list);
            const KXS_VTXARRAY_GL* pos = nullptr;
            const KXS_VTXARRAY_GL* col = nullptr;
            for (Sint32 a = 0; a < desc->nArray; ++a) {
                if (desc->pArray[a].type & KXD_VTXARRAYTYPE_GL_POS) pos = &desc->pArray[a];
                if (desc->pArray[a].type & KXD_VTXARRAYTYPE_GL_COL) col = &desc->pArray[a];
            }
            if (pos == nullptr) continue;
            Load(GL_MODELVIEW, palette != nullptr && ms.matrix >= 0 && ms.matrix < object->n_mtxpal ? &palette[ms.matrix]
                                                                                                  : nullptr);
            glVertexPointer(pos->size >= 4 ? 3 : pos->size, pos->dataType, pos->stride, pos->ptr);
            if (col != nullptr) {
                glEnableClientState(GL_COLOR_ARRAY);
                glColorPointer(col->size, col->dataType, col->stride, col->ptr);
            } else {
                glDisableClientState(GL_COLOR_ARRAY);
                glColor4f(1, 1, 1, 1);
            }
            for (Sint32 p = 0; p < prim->nPrim; ++p) {
                const Uint16* first = prim->pIndex[p];
                Sint32 n = prim->pCount[p];
                // Indices past the list are never handed to the driver.
                bool sound = n > 0;
                for (Sint32 k = 0; k < n && sound; ++k) sound = first[k] < desc->nVtx;
                if (sound) glDrawElements(prim->mode, n, GL_UNSIGNED_SHORT, first);
            }
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
void kxDrawEnvelopedObject(KXS_ENVELOPE_OBJECT*, const KXS_MATRIX*, const Uint32*, Uint32, Uint32, Uint32) {}
#endif

void kxDrawObjectAtMatrix(const KXS_OBJECT* object, const KXS_MATRIX* matrix, const KXS_MATRIX*, Uint32 mask,
                          Uint32 drawFlags, Uint32 drawFlags2)
{
#if KXV_GL_HAS_SIMPLE_OBJECT
    ::kxDrawSimpleObject(object, matrix, nullptr, mask, drawFlags, drawFlags2);
#else
    // Every palette entry under the one matrix.
    KXS_MATRIX palette[4];
    for (KXS_MATRIX& m : palette) kxCopyMatrix(&m, matrix);
    if (object != nullptr && object->n_mtxpal <= 4) kxDrawObject(object, palette, nullptr, mask, drawFlags, drawFlags2);
#endif
}

#if KXV_GL_HAS_OVERRIDE
void kxSetDrawColorOverride(Sint32 on, Float32 r, Float32 g, Float32 b) { ::kxSetDrawColorOverride(on, r, g, b); }
void kxSetDrawColorOverride2(Sint32 on, Float32 r, Float32 g, Float32 b) { ::kxSetDrawColorOverride2(on, r, g, b); }
#else
void kxSetDrawColorOverride(Sint32, Float32, Float32, Float32) {}
void kxSetDrawColorOverride2(Sint32, Float32, Float32, Float32) {}
#endif

// ---- statistics

#if KXV_GL_HAS_STATS
void kxClearObjectStatistics(ViewerStatistics* record)
{
    ::kxClearObjectStatistics(reinterpret_cast<KXV_ARG(kxClearObjectStatistics, 0)>(record));
}
void kxCountObjectStatistics(ViewerStatistics* staticRecord, ViewerStatistics* drawnRecord, const KXS_OBJECT* object,
                             const Uint32* nodeFlags, Uint32 mask)
{
    using Record = KXV_ARG(kxCountObjectStatistics, 0);
    ::kxCountObjectStatistics(reinterpret_cast<Record>(staticRecord), reinterpret_cast<Record>(drawnRecord), object,
                              nodeFlags, mask);
}
#else
void kxClearObjectStatistics(ViewerStatistics* record) { *record = ViewerStatistics{}; }

namespace {
enum { kObjects, kSubobjects, kNodes, kMatrices, kVertices, kPrimitives, kMeshsets, kMaterials, kTextures };

void CountPrimitives(Uint32* c, const KXS_OBJECT* object, Sint32 list)
{
    if (list < 0 || list >= object->n_primlist) return;
    const KXS_PRIMLISTPTR& pp = object->primlistptr_list[list];
    if (!(pp.type & KXD_PRIMTYPE_GL_PRIMITIVEDESC)) return;
    const auto* prim = static_cast<const KXS_PRIMLIST_GL_DESC*>(pp.list);
    c[kPrimitives] += Uint32(prim->nPrim);
    for (Sint32 i = 0; i < prim->nPrim; ++i) c[kVertices] += Uint32(prim->pCount[i]);
}
}  // namespace

void kxCountObjectStatistics(ViewerStatistics* staticRecord, ViewerStatistics* drawnRecord, const KXS_OBJECT* object,
                             const Uint32* nodeFlags, Uint32 mask)
{
    if (object == nullptr) return;
    if (staticRecord != nullptr) {
        Uint32* c = staticRecord->count;
        c[kObjects] += 1;
        c[kSubobjects] += Uint32(object->n_subobj);
        c[kNodes] += Uint32(object->n_node);
        c[kMatrices] += Uint32(object->n_mtxpal);
        c[kMaterials] += Uint32(object->n_mat);
        c[kTextures] += Uint32(object->n_tex);
        for (Sint32 s = 0; s < object->n_subobj; ++s) {
            const KXS_SUBOBJ& sub = object->subobj_list[s];
            c[kMeshsets] += Uint32(sub.nMsst);
            for (Sint32 i = 0; i < sub.nMsst; ++i) CountPrimitives(c, object, sub.msstList[i].primList);
        }
    }
    if (drawnRecord != nullptr) {
        Uint32* c = drawnRecord->count;
        for (Sint32 n = 0; n < object->n_node; ++n)
            if (nodeFlags == nullptr || !(nodeFlags[n] & 1)) c[kNodes] += 1;
        bool any = false;
        Sint32 lastMaterial = -1;
        for (Sint32 s = 0; s < object->n_subobj; ++s) {
            const KXS_SUBOBJ& sub = object->subobj_list[s];
            if (!PassesMask(sub.type, mask)) continue;
            c[kSubobjects] += 1;
            for (Sint32 i = 0; i < sub.nMsst; ++i) {
                const KXS_MESHSET& ms = sub.msstList[i];
                if (nodeFlags != nullptr && ms.node >= 0 && (nodeFlags[ms.node] & 1)) continue;
                any = true;
                c[kMeshsets] += 1;
                if (ms.material != lastMaterial) c[kMaterials] += 1;
                lastMaterial = ms.material;
                if (sub.type & 0x100) {
                    c[kMatrices] += 1;
                } else if (ms.vtxList >= 0 && ms.vtxList < object->n_vtxlist &&
                           (object->vtxlistptr_list[ms.vtxList].type & KXD_VTXTYPE_GL_VERTEXDESC)) {
                    c[kMatrices] += Uint32(
                        static_cast<const KXS_VTXLIST_GL_DESC*>(object->vtxlistptr_list[ms.vtxList].list)->nMtx);
                }
                CountPrimitives(c, object, ms.primList);
            }
        }
        if (any) c[kObjects] += 1;
    }
}
#endif

// ---- primitives

#if KXV_GL_HAS_PRIMITIVES
void kxSetPrimitiveMatrix(const KXS_MATRIX* m) { ::kxSetPrimitiveMatrix(m->m); }
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular)
{
    ::kxSetPrimitiveMaterial(diffuse, ambient, specular);
}
void kxSetPrimitiveBlendMode(Sint32 mode) { ::kxSetPrimitiveBlendMode(mode); }
void kxBeginDrawLines(const Float32 color[4], Sint32 blend) { ::kxBeginDrawLines(color, blend); }
void kxDrawLines(Sint32 strip, const Float32* vertices, Sint32 count) { ::kxDrawLines(strip, vertices, count); }
void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting) { ::kxBeginDrawPolygons(format, blend, lighting, 0); }
void kxDrawPolygons(Sint32 strip, const Float32* vertices, Sint32 count) { ::kxDrawPolygons(strip, vertices, count); }
void kxEndDrawPrimitive() { ::kxEndDrawPrimitive(); }
#else
void kxSetPrimitiveMatrix(const KXS_MATRIX* m) { g_primitiveMatrix = *m; }
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32*, Float32)
{
    std::memcpy(g_primitiveDiffuse, diffuse, sizeof g_primitiveDiffuse);
}
void kxSetPrimitiveBlendMode(Sint32 mode) { g_blendMode = mode; }

namespace {
void Begin(Sint32 blend)
{
    Plain();
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, g_blendMode == 1 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    Load(GL_MODELVIEW, &g_primitiveMatrix);
}
}  // namespace

void kxBeginDrawLines(const Float32 color[4], Sint32 blend)
{
    Begin(blend);
    g_polygonFormat = 0;
    glColor4fv(color);
}
void kxDrawLines(Sint32 strip, const Float32* vertices, Sint32 count)
{
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (Sint32 i = 0; i < count; ++i) glVertex3fv(vertices + 3 * i);
    glEnd();
}
void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32)
{
    Begin(blend);
    g_polygonFormat = format;
    glColor4fv(g_primitiveDiffuse);
}
void kxDrawPolygons(Sint32 strip, const Float32* vertices, Sint32 count)
{
    const int stride = g_polygonFormat == 1 ? 6 : 3;
    glBegin(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES);
    for (Sint32 i = 0; i < count; ++i) glVertex3fv(vertices + stride * i);
    glEnd();
}
void kxEndDrawPrimitive() {}
#endif

// ---- debug drawing

#if KXV_GL_HAS_DEBUG_DRAW
void kxSetGridWork(void* work, Sint32 n, Sint32 m)
{
    ::kxSetGridWork(static_cast<KXV_ARG(kxSetGridWork, 0)>(work), n, m);
}
void kxDrawGrid(const KXS_VECTOR* centre, Float32 spacing, const KXS_MATRIX* view) { ::kxDrawGrid(centre, spacing, view); }
void kxDrawPlane(Sint32 a, Sint32 b, Float32 spacing, const KXS_MATRIX* view, const Float32 color[4])
{
    ::kxDrawPlane(a, b, spacing, view, color);
}
void kxDrawAxis(const KXS_VECTOR* point, Float32 length, const KXS_MATRIX* view) { ::kxDrawAxis(point, length, view); }
void kxDrawIKNodes(const KXS_OBJECT* object, const KXS_MATRIX* base, const KXS_MATRIX* nodeMatrices, Sint32 wire)
{
    ::kxDrawIKNodes(object, base, nodeMatrices, wire);
}
void kxDrawNodeTree(const KXS_OBJECT* object, const KXS_MATRIX* base, const KXS_MATRIX* nodeMatrices, Uint32 flags)
{
    ::kxDrawNodeTree(object, base, nodeMatrices, flags);
}
void kxDrawCircumspheres(const KXS_OBJECT* object, const KXS_NODE_TRANSFORM* transforms, const KXS_MATRIX* base,
                         KXS_MATRIX_STACK* stack, Uint32 flags)
{
    ::kxDrawObjectBounds(object, transforms, base, stack, flags);
}
#else
void kxSetGridWork(void* work, Sint32 n, Sint32 m)
{
    g_gridWork = work;
    g_gridN = n;
    g_gridM = m;
}
void kxDrawGrid(const KXS_VECTOR* centre, Float32 spacing, const KXS_MATRIX* view)
{
    const KXS_VECTOR c = centre != nullptr ? *centre : KXS_VECTOR{0, 0, 0};
    const Float32 grey[4] = {0.5f, 0.5f, 0.5f, 1};
    kxSetPrimitiveMatrix(view);
    kxBeginDrawLines(grey, 0);
    const Float32 ex = spacing * Float32(g_gridN), ez = spacing * Float32(g_gridM);
    for (Sint32 i = -g_gridN; i <= g_gridN; ++i) {
        const Float32 x = c.x + spacing * Float32(i);
        const Float32 v[6] = {x, c.y, c.z - ez, x, c.y, c.z + ez};
        kxDrawLines(0, v, 2);
    }
    for (Sint32 i = -g_gridM; i <= g_gridM; ++i) {
        const Float32 z = c.z + spacing * Float32(i);
        const Float32 v[6] = {c.x - ex, c.y, z, c.x + ex, c.y, z};
        kxDrawLines(0, v, 2);
    }
}
void kxDrawPlane(Sint32 a, Sint32 b, Float32 spacing, const KXS_MATRIX* view, const Float32 color[4])
{
    const Float32 x = spacing * Float32(a), z = spacing * Float32(b);
    const Float32 v[12] = {-x, -0.01f, -z, -x, -0.01f, z, x, -0.01f, -z, x, -0.01f, z};
    kxSetPrimitiveMatrix(view);
    kxSetPrimitiveMaterial(color, color, 0);
    kxBeginDrawPolygons(0, color[3] < 1, 0);
    kxDrawPolygons(1, v, 4);
}
void kxDrawAxis(const KXS_VECTOR* point, Float32 length, const KXS_MATRIX* view)
{
    const KXS_VECTOR p = point != nullptr ? *point : KXS_VECTOR{0, 0, 0};
    const Float32 colours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    kxSetPrimitiveMatrix(view);
    for (int axis = 0; axis < 3; ++axis) {
        Float32 v[6] = {p.x, p.y, p.z, p.x, p.y, p.z};
        v[axis] -= length;
        v[3 + axis] += length;
        kxBeginDrawLines(colours[axis], 0);
        kxDrawLines(0, v, 2);
    }
}
void kxDrawIKNodes(const KXS_OBJECT*, const KXS_MATRIX*, const KXS_MATRIX*, Sint32) {}
void kxDrawNodeTree(const KXS_OBJECT*, const KXS_MATRIX*, const KXS_MATRIX*, Uint32) {}
void kxDrawCircumspheres(const KXS_OBJECT*, const KXS_NODE_TRANSFORM*, const KXS_MATRIX*, KXS_MATRIX_STACK*, Uint32) {}
#endif

// ---- text

#if KXV_GL_HAS_PRINT
Sint32 kxGetPrintWorkSize(Sint32 capacity) { return ::kxGetPrintWorkSize(capacity); }
// The viewer always prints with the library's own font.
void kxInitPrint(void* queue, Sint32 capacity, const Uint32*)
{
    ::kxInitPrint(static_cast<KXV_ARG(kxInitPrint, 0)>(queue), capacity, nullptr);
}
void kxSetPrintColor(Uint32 rgba) { ::kxSetPrintColor(rgba); }
void kxPrintText(Sint32 x, Sint32 y, const char* text) { ::kxPrint(x, y, "%s", text); }
void kxDrawPrint() { ::kxDrawPrint(); }
void kxReleasePrintTexture() { ::kxDeletePrintFont(); }
#else
Sint32 kxGetPrintWorkSize(Sint32 capacity) { return 96 * capacity; }
void kxInitPrint(void*, Sint32, const Uint32*) {}
void kxSetPrintColor(Uint32) {}
void kxPrintText(Sint32, Sint32, const char*) {}
void kxDrawPrint() {}
void kxReleasePrintTexture() {}
#endif

}  // namespace kxview::lib
