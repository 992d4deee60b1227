// culling.cpp - the view volume and the classification of node bounds
// (spheres and boxes) against it, and the node status words built from them.
#include "core_internal.h"

namespace {

// Shared by all the tests below. Until a projection is set, the zero side coefficients make every
// perspective plane distance 0, so only near and far can reject a bound.
KXS_VIEW_VOLUME g_volume = {1.0f, 10000.0f, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Half-widths of a bound along each test direction: z for near and far,
// then the four perspective planes (right, left, top, bottom as side4/5,
// side6/7, side0/1, side2/3), then x and y for parallel planes.
struct Extent {
    Float32 z;
    // The order must match p in Classify, which compares the two index by index.
    Float32 plane[4];
    Float32 x, y;
};

// The view looks down negative z, so the visible range is -zfar to -znear. Returns OUTSIDE, the
// near and far crossing bits, INSIDE, or 0 when only a side plane is crossed. With znear = 1 and
// half-width 2, a centre at z = 1.5 is outside, one at -2 crosses near, and one at -50 is clear of
// near.
Uint32 Classify(const KXS_VECTOR &v, const Extent &r)
{
    const KXS_VIEW_VOLUME &vol = g_volume;
    const Float32 n = vol.znear, f = vol.zfar;
    if (v.z > r.z - n || v.z < -f - r.z) return KXD_NODESTAT_OUTSIDE;
    Uint32 crossing = 0;
    if (v.z > -n - r.z) crossing |= KXD_NODESTAT_CROSS_NEAR;
    if (v.z < r.z - f) crossing |= KXD_NODESTAT_CROSS_FAR;
    // A bound crossing a side plane is not wholly inside, but gets no bit.
    bool side = false;
    const Float32 *s = vol.side;
    if (vol.kind == 1) {
        // For parallel planes each pair of side values sums to one edge coordinate, so g and h are
        // distances past the upper and lower edge.
        const Float32 g[2] = {v.y - s[0] - s[1], v.x - s[4] - s[5]};
        const Float32 h[2] = {v.y - s[2] - s[3], v.x - s[6] - s[7]};
        const Float32 rr[2] = {r.y, r.x};
        for (int i = 0; i < 2; ++i) {
            if (g[i] > rr[i] || h[i] < -rr[i]) return KXD_NODESTAT_OUTSIDE;
            side |= g[i] > -rr[i] || h[i] < rr[i];
        }
    } else {
        // The planes pass through the eye and have unit normals, so each p is a signed distance,
        // positive on the outer side.
        const Float32 p[4] = {s[4] * v.x + s[5] * v.z, s[6] * v.x + s[7] * v.z, s[0] * v.y + s[1] * v.z,
                              s[2] * v.y + s[3] * v.z};
        for (int i = 0; i < 4; ++i) {
            if (p[i] > r.plane[i]) return KXD_NODESTAT_OUTSIDE;
            side |= p[i] > -r.plane[i];
        }
    }
    // INSIDE requires that nothing is crossed; a side crossing alone returns 0, which still means
    // the bound may be partly visible.
    return (crossing || side) ? crossing : KXD_NODESTAT_INSIDE;
}

}  // namespace

extern "C" {

KXS_VIEW_VOLUME *kxGetViewVolume(void)
{
    return &g_volume;
}

// The projection does not supply these distances, so they must be set separately from
// kxSetViewVolumeProjection.
void kxSetNearFarClip(Float32 znear, Float32 zfar)
{
    g_volume.znear = znear;
    g_volume.zfar = zfar;
}

// Must be called again whenever the projection or screen rectangle changes, as only derived values
// are kept. p[0] and p[5] must be nonzero. Any kind other than 1 is treated as perspective, here
// and in Classify.
void kxSetViewVolumeProjection(const KXS_MATRIX *proj, Sint32 kind, const Float32 screen[6])
{
    const Float32 *p = proj->m;
    const Float32 hw = screen[0], hh = screen[1], left = screen[2], right = screen[3], top = screen[4],
                  bottom = screen[5];
    Float32 *s = g_volume.side;
    g_volume.kind = kind;
    if (kind == 1) {
        // Undoes the projection's scale and offset for a screen edge. With top = -240, hh = 240,
        // p[5] = 0.01 and p[13] = 0, s[0] + s[1] is 100, the view-space y of the top edge.
        s[0] = (top / -hh) / p[5];
        s[1] = -p[13] / p[5];
        s[2] = (bottom / hh) * (-1.0f / p[5]);
        s[3] = -p[13] / p[5];
        s[4] = (left / -hw) / p[0];
        s[5] = -p[12] / p[0];
        s[6] = (right / hw) * (-1.0f / p[0]);
        s[7] = -p[12] / p[0];
        return;
    }
    // Slopes of the edge planes per unit of depth. With top = -240, hh = 240, p[5] = 1 and p[9] =
    // 0, cy1 is 1 and s[0] and s[1] are both about 0.707. A centre at y = 12, z = -10 then lies
    // about 1.41 outside: radius 1 is rejected, radius 2 crosses.
    const Float32 cy1 = (p[9] - top / hh) / p[5], cy2 = (p[9] - bottom / hh) / p[5];
    const Float32 cx1 = (right / hw + p[8]) / p[0], cx2 = (left / hw + p[8]) / p[0];
    const Float32 ny1 = kxSqrt(cy1 * cy1 + 1.0f), ny2 = kxSqrt(cy2 * cy2 + 1.0f);
    const Float32 nx1 = kxSqrt(cx1 * cx1 + 1.0f), nx2 = kxSqrt(cx2 * cx2 + 1.0f);
    s[0] = 1.0f / ny1;
    s[1] = cy1 / ny1;
    s[2] = -1.0f / ny2;
    s[3] = -cy2 / ny2;
    s[4] = 1.0f / nx1;
    s[5] = cx1 / nx1;
    s[6] = -1.0f / nx2;
    s[7] = -cx2 / nx2;
}

// Only the centre goes through m; radius must already be in view-space units.
Uint32 kxClipSphere(const KXS_VECTOR *center, Float32 radius, const KXS_MATRIX *m)
{
    KXS_VECTOR v;
    kxTransformVector(&v, m, center);
    const Extent r = {radius, {radius, radius, radius, radius}, radius, radius};
    return Classify(v, r);
}

Uint32 kxClipSphereScaled(const KXS_VECTOR *center, Float32 radius, const KXS_MATRIX *m, Float32 scale)
{
    // A zero radius means no test: the result has no bits, so such a node is never culled by its
    // sphere.
    return radius == 0.0f ? 0 : kxClipSphere(center, radius * scale, m);
}

Uint32 kxClipSphereMaxScale(const KXS_VECTOR *center, Float32 radius, const KXS_MATRIX *m)
{
    return radius == 0.0f ? 0 : kxClipSphere(center, radius * kxCalcMatrixMaxScale(m), m);
}

Uint32 kxClipBox(const KXS_VECTOR *center, Float32 ex, Float32 ey, Float32 ez, const KXS_MATRIX *m)
{
    KXS_VECTOR v;
    kxTransformVector(&v, m, center);
    const Float32 *a = m->m;
    // The box's half-edges carried into view space. The half-width along any direction is the sum
    // of their absolute projections on it, which holds for rotated and sheared boxes too.
    const KXS_VECTOR axes[3] = {{a[0] * ex, a[1] * ex, a[2] * ex},
                                {a[4] * ey, a[5] * ey, a[6] * ey},
                                {a[8] * ez, a[9] * ez, a[10] * ez}};
    const Float32 *s = g_volume.side;
    // Plane (a, b) on (x or y, z): the box's half-width along its normal.
    auto planeWidth = [&](Float32 pa, Float32 pb, bool useY) {
        Float32 w = 0.0f;
        for (const KXS_VECTOR &ax : axes) w += std::fabs(pa * (useY ? ax.y : ax.x) + pb * ax.z);
        return w;
    };
    Extent r;
    r.z = r.x = r.y = 0.0f;
    for (const KXS_VECTOR &ax : axes) {
        r.z += std::fabs(ax.z);
        r.x += std::fabs(ax.x);
        r.y += std::fabs(ax.y);
    }
    r.plane[0] = planeWidth(s[4], s[5], false);
    r.plane[1] = planeWidth(s[6], s[7], false);
    r.plane[2] = planeWidth(s[0], s[1], true);
    r.plane[3] = planeWidth(s[2], s[3], true);
    return Classify(v, r);
}

Uint32 kxClipNodeBox(const KXS_NODE *node, const KXS_MATRIX *m)
{
    const KXS_VECTOR c = {node->center[0], node->center[1], node->center[2]};
    return kxClipBox(&c, node->ext0.f, node->ext1.f, node->ext2.f, m);
}

// Gives an upper bound on how far m can stretch a vector, so a scaled sphere never comes out too
// small. Orthogonal axes of lengths 1, 2 and 3 give exactly 3. Axes (1,0,0), (1,1,0), (0,0,1) give
// l = 2, d = 1 and a result of 2, above the true stretch of about 1.62.
Float32 kxCalcMatrixMaxScale(const KXS_MATRIX *m)
{
    const Float32 *a = m->m;
    const KXS_VECTOR x = {a[0], a[1], a[2]}, y = {a[4], a[5], a[6]}, z = {a[8], a[9], a[10]};
    const Float32 l = std::fmax(kxVectorLengthSq(&x), std::fmax(kxVectorLengthSq(&y), kxVectorLengthSq(&z)));
    const Float32 d = std::fmax(std::fabs(kxDotProduct(&x, &y)),
                                std::fmax(std::fabs(kxDotProduct(&x, &z)), std::fabs(kxDotProduct(&y, &z))));
    return kxSqrt(l + 2.0f * d);
}

// The walk covers first, its subtree and its following siblings. Passing a node's child therefore
// marks all its descendants but not the node itself, and an index outside the list marks nothing.
void kxMarkNodeBranch(Uint32 *flags, const KXS_NODE *nodes, Sint32 count, Sint32 first, Uint32 value)
{
    kxrt::WalkNodeTree(
        nodes, count, first,
        [&](Sint32 i) {
            flags[i] |= value;
            return true;
        },
        [](Sint32) {});
}

// Bits are only ever added, so the caller must clear flags before each new pass; a leftover bit
// would end the work at the early return.
void kxCalcNodeClipFlag(Uint32 *flags, const KXS_NODE *nodes, Sint32 count, Sint32 index, const KXS_MATRIX *mv,
                        Float32 scale, Uint32 mode)
{
    if (!kxrt::NodeIndexOk(index, count)) return;
    Uint32 w = flags[index];
    // Already settled, either by an earlier call or by an ancestor that marked its whole branch.
    if (w & (KXD_NODESTAT_NOT_DRAWN | KXD_NODESTAT_OUTSIDE_SHOWN)) return;
    const KXS_NODE &node = nodes[index];
    if (node.type & KXD_NODETYPE_HIDE) w |= KXD_NODESTAT_NOT_DRAWN;
    if (node.type & KXD_NODETYPE_HIDE_BRANCH) {
        flags[index] = w | KXD_NODESTAT_NOT_DRAWN;
        kxMarkNodeBranch(flags, nodes, count, node.child, KXD_NODESTAT_NOT_DRAWN);
        return;
    }
    // Mode 0 applies the hide bits alone. Without KXD_CULL_ALL_NODES, nodes that have no matrix
    // are not tested.
    if (mode != 0 && (node.matrix != KXD_MTXIDX_NIL || (mode & KXD_CULL_ALL_NODES))) {
        const KXS_VECTOR c = {node.center[0], node.center[1], node.center[2]};
        const bool box = (node.type & KXD_NODETYPE_BBOX_DATA) && !(node.type & KXD_NODETYPE_BBOX_PRIOR_SPHERE) &&
                         !(mode & KXD_CULL_SPHERE_ONLY);
        if (box) w |= kxClipNodeBox(&node, mv);
        else if (mode & KXD_CULL_MATRIX_SCALE) w |= kxClipSphereMaxScale(&c, node.radius, mv);
        else w |= kxClipSphereScaled(&c, node.radius, mv, scale);
        if (w & KXD_NODESTAT_OUTSIDE) {
            w |= (mode & KXD_CULL_KEEP_OUTSIDE) ? KXD_NODESTAT_OUTSIDE_SHOWN : KXD_NODESTAT_NOT_DRAWN;
            // In this mode a node's bound stands for its whole branch, so it must enclose the
            // descendants. They receive the full word and return early when their turn comes.
            if (mode & KXD_CULL_ALL_NODES) {
                flags[index] = w;
                kxMarkNodeBranch(flags, nodes, count, node.child, w);
            }
        }
    }
    flags[index] = w;
}

void kxCalcNodeClipFlags(Uint32 *flags, const KXS_MATRIX *mvpalette, const KXS_OBJECT *obj, Uint32 mode)
{
    const KXS_NODE *nodes = obj->nodelist;
    const Sint32 n = obj->n_node;
    auto enter = [&](Sint32 i) {
        const KXS_NODE &node = nodes[i];
        // A node without a valid palette entry is passed over, but its children are still visited.
        if (!kxrt::NodeIndexOk(node.matrix, obj->n_mtxpal)) return true;
        // The palette holds node matrix times the inverse initial matrix.
        const KXS_MATRIX init = kxrt::InvInitMatrix(node);
        // Inverting the stored inverse gives back the initial matrix, and multiplying the palette
        // entry by it cancels that factor, leaving the node's own matrix, in whose space the
        // bounds are given.
        KXS_MATRIX inv, mv;
        if (node.type & KXD_NODETYPE_ORTHO33_INIT_MATRIX) kxInvertOrthoMatrix(&inv, &init);
        else kxInvertMatrix(&inv, &init);
        kxMultiplyMatrix(&mv, &mvpalette[node.matrix], &inv);
        kxCalcNodeClipFlag(flags, nodes, n, i, &mv, 1.0f, mode);
        return true;
    };
    // Parents must come before their children, so that branch marks are in place by the time a
    // child is tested.
    kxrt::WalkNodeTree(nodes, n, 0, enter, [](Sint32) {});
}

}  // extern "C"
