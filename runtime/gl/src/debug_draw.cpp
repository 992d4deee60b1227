// debug_draw.cpp - diagnostic overlays through the primitive interface:
// bones, crosses, IK markers, the node tree, axis, grid, plane, and the
// bounding spheres and boxes coloured by their culling classification.
#include "gl_state.h"

#include <cmath>
#include <cstring>

namespace kxgl {

namespace {

// One static instance of this is shared by the setters and the draw calls, so a colour or grid
// buffer stays in force until it is set again.
struct Debug {
    Float32 boneDiffuse[4] = {1, 1, 1, 1};
    Float32 boneAmbient[3] = {0.2f, 0.2f, 0.2f};
    Float32 boneWire[4] = {1, 1, 1, 1};
    Float32 cross[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Storage supplied by the caller and never freed here; kxDrawGrid rewrites it on each call
    // that draws.
    Float32 *grid = nullptr;
    Sint32 gridN = 0, gridM = 0;
};

Debug &D()
{
    static Debug debug;
    return debug;
}

const Float32 kGridColour[4] = {1, 1, 1, 0.3f};

// Twelve edges as pairs of end points, reaching 1 unit either side of the origin, so a scale
// applied to it acts as a half extent.
const Float32 kUnitBox[24][3] = {
    {-1, 1, 1},  {1, 1, 1},   {1, 1, 1},   {1, -1, 1},   {1, -1, 1},  {-1, -1, 1},  {-1, -1, 1}, {-1, 1, 1},
    {-1, 1, 1},  {-1, 1, -1}, {-1, 1, -1}, {1, 1, -1},   {1, 1, -1},  {1, -1, -1},  {1, -1, -1}, {-1, -1, -1},
    {-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}, {1, 1, 1},   {1, 1, -1},   {1, -1, 1},  {1, -1, -1},
};

// Puts the blend mode and matrix into a known state before a draw; a null matrix means identity.
void Use(const KXS_MATRIX *m)
{
    KXS_MATRIX id;
    kxSetPrimitiveBlendMode(1);
    kxSetPrimitiveMatrix(m ? m->m : kxMakeUnitMatrix(&id)->m);
}

KXS_VECTOR TranslationOf(const KXS_MATRIX &m)
{
    return {m.m[12], m.m[13], m.m[14]};
}

// base * m, with a null base the identity.
KXS_MATRIX Under(const KXS_MATRIX *base, const KXS_MATRIX &m)
{
    KXS_MATRIX out;
    if (base) kxMultiplyMatrix(&out, base, &m);
    else out = m;
    return out;
}

// The point is in the space of m, and each arm reaches 1 unit both ways before m applies: x = 5
// gives a line from 4 to 6.
void CrossIn(const KXS_VECTOR &p, const KXS_MATRIX *m, const Float32 colours[3][4])
{
    Use(m);
    for (int axis = 0; axis < 3; ++axis) {
        Float32 v[6] = {p.x, p.y, p.z, p.x, p.y, p.z};
        v[axis] -= 1.0f;
        v[3 + axis] += 1.0f;
        // The colour is an argument of the begin call, so each axis needs its own begin.
        kxBeginDrawLines(colours[axis], 1);
        kxDrawLines(0, v, 2);
    }
    kxEndDrawPrimitive();
}

// Treats the 12 vertices as four separate triangles and gives all three corners of each the same
// normal, for flat shading. Positions in floats 0 to 2 must already be filled; flip changes only
// the normal, not the vertex order.
void FaceNormals(Float32 v[12][6], bool flip)
{
    for (int t = 0; t < 4; ++t) {
        Float32 *a = v[3 * t], *b = v[3 * t + 1], *c = v[3 * t + 2];
        const KXS_VECTOR e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2 = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        KXS_VECTOR n;
        kxCrossProduct(&n, &e1, &e2);
        kxNormalizeVector(&n, &n);
        if (flip) n.x = -n.x, n.y = -n.y, n.z = -n.z;
        for (int k = 0; k < 3; ++k) {
            v[3 * t + k][3] = n.x;
            v[3 * t + k][4] = n.y;
            v[3 * t + k][5] = n.z;
        }
    }
}

// Both points are in node space. The length is measured before base is applied, so any scale in
// base reaches the bone once, through the matrix.
void BoneFrame(const KXS_MATRIX *base, const KXS_VECTOR &from, const KXS_VECTOR &to, Uint32 flags)
{
    KXS_VECTOR d;
    kxSubVector(&d, &to, &from);
    const Float32 len = kxVectorLength(&d);
    KXS_MATRIX frame;
    kxMakeBoneMatrix(&frame, &d, &from);
    const KXS_MATRIX m = Under(base, frame);
    kxDrawBone(len, &m, (flags & 0x1) ? 1 : 0);
}

}  // namespace

}  // namespace kxgl

extern "C" {

void kxSetBoneColors(const Float32 diffuse[4], const Float32 ambient[3], const Float32 wire[4])
{
    kxgl::Debug &d = kxgl::D();
    // The sizes come from the member arrays, because the parameters are really pointers; the
    // caller must supply 4, 3 and 4 floats.
    std::memcpy(d.boneDiffuse, diffuse, sizeof d.boneDiffuse);
    std::memcpy(d.boneAmbient, ambient, sizeof d.boneAmbient);
    std::memcpy(d.boneWire, wire, sizeof d.boneWire);
}

// The bone lies along local X, from a tail at -0.25 to a tip at length. The ring at x = 0 has a
// fixed size, so a longer bone grows no thicker.
void kxDrawBone(Float32 length, const KXS_MATRIX *m, Sint32 wire)
{
    const kxgl::Debug &d = kxgl::D();
    const Float32 ring[4][3] = {{0, -0.25f, 0}, {0, 0, 0.125f}, {0, 0.25f, 0}, {0, 0, -0.125f}};
    kxgl::Use(m);
    if (wire) {
        const Float32 strip[5][3] = {{0, -0.25f, 0}, {0, 0, 0.125f}, {0, 0, -0.125f}, {0, 0.25f, 0}, {0, -0.25f, 0}};
        kxBeginDrawLines(d.boneWire, 0);
        kxDrawLines(1, &strip[0][0], 5);
        for (const auto &r : ring) {
            // Each pass runs from the tip through one ring corner to the tail, so four passes draw
            // the eight slanted edges.
            const Float32 tips[9] = {length, 0, 0, r[0], r[1], r[2], -0.25f, 0, 0};
            kxDrawLines(1, tips, 3);
        }
        kxEndDrawPrimitive();
        return;
    }
    Float32 v[12][6] = {};
    // Builds four triangles from the apex and neighbouring ring corners; the modulo closes the
    // ring by pairing corner 3 with corner 0. Only positions are written, so FaceNormals must run
    // again after each fill.
    auto fill = [&](Float32 tip) {
        for (int t = 0; t < 4; ++t) {
            const Float32 *a = ring[t], *b = ring[(t + 1) % 4];
            v[3 * t][0] = tip, v[3 * t][1] = 0, v[3 * t][2] = 0;
            for (int k = 0; k < 3; ++k) v[3 * t + 1][k] = a[k], v[3 * t + 2][k] = b[k];
        }
    };
    kxSetPrimitiveMaterial(d.boneDiffuse, d.boneAmbient, 0.0f);
    kxBeginDrawPolygons(1, 0, 1, 0);
    // Around the ring the edge cross product points into the front half
    // and out of the back half: turn the front's so both face outwards.
    fill(length);
    // With length 1 the first face yields (-0.03125, 0.125, -0.25) before normalising, yet it lies
    // towards -y and +z, hence the flip. This holds for a positive length.
    kxgl::FaceNormals(v, true);
    kxDrawPolygons(0, v, 12);
    fill(-0.25f);
    kxgl::FaceNormals(v, false);
    kxDrawPolygons(0, v, 12);
    kxEndDrawPrimitive();
}

// Affects kxDrawCross only; the IK and node tree overlays pass their own colour tables.
void kxSetCrossColors(const Float32 x[4], const Float32 y[4], const Float32 z[4])
{
    kxgl::Debug &d = kxgl::D();
    std::memcpy(d.cross[0], x, sizeof d.cross[0]);
    std::memcpy(d.cross[1], y, sizeof d.cross[1]);
    std::memcpy(d.cross[2], z, sizeof d.cross[2]);
}

void kxDrawCross(const KXS_VECTOR *point, const KXS_MATRIX *m)
{
    const KXS_VECTOR origin = {0, 0, 0};
    kxgl::CrossIn(point ? *point : origin, m, kxgl::D().cross);
}

// Builds a frame whose X axis follows the direction and whose origin is the position. The
// direction's length is dropped here, which is why kxDrawBone takes it separately.
void kxMakeBoneMatrix(KXS_MATRIX *dst, const KXS_VECTOR *direction, const KXS_VECTOR *position)
{
    KXS_VECTOR x, z, y;
    kxNormalizeVector(&x, direction);
    // The helper must not be parallel to x, or the cross product would be zero and leave z without
    // a direction. A bone along X therefore uses the Y axis instead.
    const KXS_VECTOR h = (x.y == 0.0f && x.z == 0.0f) ? KXS_VECTOR{0, 1, 0} : KXS_VECTOR{1, 0, 0};
    kxCrossProduct(&z, &x, &h);
    kxNormalizeVector(&z, &z);
    // x and z are already perpendicular unit vectors, so y needs no normalising.
    kxCrossProduct(&y, &x, &z);
    kxMakeUnitMatrix(dst);
    const KXS_VECTOR cols[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        dst->m[c * 4] = cols[c].x;
        dst->m[c * 4 + 1] = cols[c].y;
        dst->m[c * 4 + 2] = cols[c].z;
    }
    dst->m[12] = position->x, dst->m[13] = position->y, dst->m[14] = position->z;
}

// nodes must hold at least n_node matrices, expressed relative to base.
void kxDrawIKNodes(const KXS_OBJECT *obj, const KXS_MATRIX *base, const KXS_MATRIX *nodes, Sint32 wire)
{
    if (!obj || !nodes || !obj->nodelist) return;
    const Float32 white[4] = {1, 1, 1, 1}, grey[3] = {0.2f, 0.2f, 0.2f};
    // This overwrites the shared bone colours and does not restore them, so later kxDrawBone calls
    // use these too.
    kxSetBoneColors(white, grey, white);
    const Float32 effector[3][4] = {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}};
    const struct {
        Uint32 bit;
        Float32 colour[4];
    } joints[4] = {{0x4000, {1, 0, 0, 0.5f}}, {0x8000, {0, 1, 0, 0.5f}}, {0x10000, {0, 0, 1, 0.5f}},
                   {0x20000, {1, 1, 0, 0.5f}}};
    for (Sint32 i = 0; i < obj->n_node; ++i) {
        const KXS_NODE &n = obj->nodelist[i];
        const KXS_VECTOR p = kxgl::TranslationOf(nodes[i]);
        if (n.type & 0x2000) kxgl::CrossIn(p, base, effector);
        // The mask is the union of the four joint bits below, which guarantees that colour is set
        // before it is read.
        if (!(n.type & 0x3C000)) continue;
        const KXS_MATRIX m = kxgl::Under(base, nodes[i]);
        kxDrawBone(n.ext0.f, &m, wire);
        const Float32 *colour = nullptr;
        // There is no early exit, so the last matching entry wins: a type with both 0x4000 and
        // 0x20000 is drawn yellow.
        for (const auto &j : joints)
            if (n.type & j.bit) colour = j.colour;
        const Float32 all[3][4] = {{colour[0], colour[1], colour[2], colour[3]},
                                   {colour[0], colour[1], colour[2], colour[3]},
                                   {colour[0], colour[1], colour[2], colour[3]}};
        kxgl::CrossIn(p, base, all);
    }
}

// Flag 0x10 draws crosses, 0x4 or 0x8 draws bones, and 0x1 makes those bones wire. Bone drawing
// leaves its colours in the shared state.
void kxDrawNodeTree(const KXS_OBJECT *obj, const KXS_MATRIX *base, const KXS_MATRIX *nodes, Uint32 flags)
{
    if (!obj || !nodes || !obj->nodelist) return;
    if (flags & 0x10) {
        const Float32 axes[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (Sint32 i = 0; i < obj->n_node; ++i) kxgl::CrossIn(kxgl::TranslationOf(nodes[i]), base, axes);
    }
    if (!(flags & 0xC)) return;
    const Float32 diffuse[4] = {0, 1, 0, 1}, ambient[3] = {0.2f, 0.2f, 0.2f}, wire[4] = {0.6f, 0.6f, 1, 1};
    kxSetBoneColors(diffuse, ambient, wire);
    if (obj->n_subobj <= 0) return;
    const Sint32 count = obj->n_node;
    for (Sint32 i = 0; i < count; ++i) {
        const KXS_NODE &n = obj->nodelist[i];
        // Flag 0x8 applies even when 0x4 is also set, and it tests only this node, not the ones it
        // links to.
        if ((flags & 0x8) && n.matrix < 0) continue;
        const KXS_VECTOR p = kxgl::TranslationOf(nodes[i]);
        // A node draws the bone to its first child, and each child draws its parent's bone to the
        // next sibling. With children 1 and 2 under node 0, node 0 draws 0 to 1 and node 1 draws 0
        // to 2; skipping node 1 drops the latter.
        if (n.child >= 0 && n.child < count) kxgl::BoneFrame(base, p, kxgl::TranslationOf(nodes[n.child]), flags);
        if (n.sibling >= 0 && n.sibling < count && n.parent >= 0 && n.parent < count)
            kxgl::BoneFrame(base, kxgl::TranslationOf(nodes[n.parent]), kxgl::TranslationOf(nodes[n.sibling]), flags);
    }
}

// length is the reach on each side of the point, so each line is twice that long in the space of
// m.
void kxDrawAxis(const KXS_VECTOR *point, Float32 length, const KXS_MATRIX *m)
{
    const KXS_VECTOR p = point ? *point : KXS_VECTOR{0, 0, 0};
    const Float32 colours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    kxgl::Use(m);
    for (int axis = 0; axis < 3; ++axis) {
        Float32 v[6] = {p.x, p.y, p.z, p.x, p.y, p.z};
        v[axis] -= length;
        v[3 + axis] += length;
        kxBeginDrawLines(colours[axis], 0);
        kxDrawLines(0, v, 2);
    }
    kxEndDrawPrimitive();
}

// The buffer needs 12 * (n + m + 1) floats for non-negative counts: n = m = 10 gives 42 lines, 84
// points and 252 floats. It must stay valid while grids are drawn; null turns the grid off.
void kxSetGridWork(Float32 *buffer, Sint32 n, Sint32 m)
{
    kxgl::Debug &d = kxgl::D();
    d.grid = buffer;
    d.gridN = n;
    d.gridM = m;
}

void kxDrawGrid(const KXS_VECTOR *center, Float32 s, const KXS_MATRIX *m)
{
    const kxgl::Debug &d = kxgl::D();
    if (!d.grid || d.gridN < 0 || d.gridM < 0) return;
    const KXS_VECTOR c = center ? *center : KXS_VECTOR{0, 0, 0};
    const Sint32 n = d.gridN, mm = d.gridM;
    Float32 *v = d.grid;
    auto put = [&v](Float32 x, Float32 y, Float32 z) {
        *v++ = x;
        *v++ = y;
        *v++ = z;
    };
    // Lines parallel to Z, from -n to n inclusive, so n = 1 gives three; their ends depend on the
    // other count.
    for (Sint32 i = -n; i <= n; ++i) {
        put(c.x + s * i, c.y, c.z - s * mm);
        put(c.x + s * i, c.y, c.z + s * mm);
    }
    for (Sint32 j = -mm; j <= mm; ++j) {
        put(c.x - s * n, c.y, c.z + s * j);
        put(c.x + s * n, c.y, c.z + s * j);
    }
    kxgl::Use(m);
    kxBeginDrawLines(kxgl::kGridColour, 1);
    // put has moved v past the data, so drawing starts from d.grid. The count must match the two
    // loops: n = 1 and m = 2 give 6 + 10 = 16 points.
    kxDrawLines(0, d.grid, 2 * (2 * n + 1) + 2 * (2 * mm + 1));
    kxEndDrawPrimitive();
}

void kxDrawPlane(Sint32 a, Sint32 b, Float32 s, const KXS_MATRIX *m, const Float32 color[4])
{
    const Float32 x = static_cast<Float32>(a) * s, z = static_cast<Float32>(b) * s;
    // The corners zigzag, as a four-vertex strip needs. The small negative y keeps the plane just
    // under a grid drawn at height 0 with the same matrix.
    const Float32 v[4][6] = {{-x, -0.01f, -z, 0, 1, 0}, {-x, -0.01f, z, 0, 1, 0}, {x, -0.01f, -z, 0, 1, 0},
                             {x, -0.01f, z, 0, 1, 0}};
    const Float32 white[3] = {1, 1, 1};
    kxgl::Use(m);
    kxSetPrimitiveMaterial(color, white, 0.0f);
    kxBeginDrawPolygons(1, 1, 0, 0);
    kxDrawPolygons(1, v, 4);
    kxEndDrawPrimitive();
}

void kxDrawSphere(const KXS_VECTOR *center, Float32 radius, const KXS_MATRIX *m, const Float32 color[4], Sint32 blend)
{
    const KXS_VECTOR *table = kxGetDebugSphere();
    if (!table) return;
    KXS_MATRIX id;
    if (!m) m = kxMakeUnitMatrix(&id);
    // The sphere stays round under uneven scaling by taking the largest scale: radius 2 under
    // scales 1, 1 and 3 is drawn with radius 6.
    const Float32 k = kxCalcMatrixMaxScale(m);
    KXS_VECTOR c;
    kxTransformVector(&c, m, center);
    KXS_MATRIX draw;
    kxMakeScaleMatrix(&draw, radius * k, radius * k, radius * k);
    // Only the transformed centre is carried over, so the rotation in m does not turn the wire
    // sphere.
    draw.m[12] = c.x, draw.m[13] = c.y, draw.m[14] = c.z;
    kxgl::Use(&draw);
    kxBeginDrawLines(color, blend);
    // Reads 120 points as consecutive floats, which relies on KXS_VECTOR being three tightly
    // packed floats.
    kxDrawLines(0, &table[0].x, 120);
    kxEndDrawPrimitive();
}

// Unlike the sphere, the box keeps the full matrix m and turns with it. The extents are half
// sizes: ex = 2 spans 4 units before m.
void kxDrawBox(const KXS_VECTOR *center, Float32 ex, Float32 ey, Float32 ez, const KXS_MATRIX *m,
               const Float32 color[4], Sint32 blend)
{
    KXS_MATRIX draw;
    KXS_MATRIX id;
    kxTranslateMatrix(&draw, m ? m : kxMakeUnitMatrix(&id), center->x, center->y, center->z);
    kxScaleMatrix(&draw, &draw, ex, ey, ez);
    kxgl::Use(&draw);
    kxBeginDrawLines(color, blend);
    kxDrawLines(0, &kxgl::kUnitBox[0][0], 24);
    kxEndDrawPrimitive();
}

// Matches whole values, not single bits: 34 shares index 3 with 2, while 33 falls through to 6.
// Results stay within 0 to 6, so a colour table needs seven entries.
Sint32 kxGetClipColorIndex(Uint32 e)
{
    switch (e) {
    case 0: return 0;
    case 1: return 1;
    case 2:
    case 34: return 3;
    case 4: return 5;
    case 17: return 2;
    case 32: return 4;
    default: return 6;
    }
}

void kxDrawObjectBounds(const KXS_OBJECT *obj, const KXS_NODE_TRANSFORM *transforms, const KXS_MATRIX *base,
                        KXS_MATRIX_STACK *stack, Uint32 flags)
{
    // The two draw functions go in as callbacks, so their signatures must stay in step with what
    // the walker expects.
    kxWalkBoundingVolumes(obj, transforms, base, stack, flags, kxDrawSphere, kxDrawBox);
}

/* The name the viewer calls. */
void kxDrawCircumspheres(const KXS_OBJECT *obj, const KXS_NODE_TRANSFORM *transforms, const KXS_MATRIX *base,
                         KXS_MATRIX_STACK *stack, Uint32 flags)
{
    kxDrawObjectBounds(obj, transforms, base, stack, flags);
}

}  // extern "C"
