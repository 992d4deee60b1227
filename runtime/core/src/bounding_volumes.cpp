// bounding_volumes.cpp - the walk that draws an object's bounding sphere and
// the volumes of its nodes and meshsets through a back end's outlines.
#include <cstring>

#include "kxruntime.h"

namespace {

const Float32 kObjectSphereColour[4] = {1, 1, 1, 0.3f};

}  // namespace

extern "C" const Float32 *kxGetBoundsColor(Uint32 result)
{
    static const Float32 kColours[7][4] = {{0, 1, 0, 0.3f}, {1, 0, 1, 0.3f}, {1, 1, 0, 0.3f}, {1, 1, 1, 0.3f},
                                           {0, 1, 1, 0.3f}, {1, 0, 0, 0.3f}, {0, 0, 0, 0.3f}};
    switch (result) {
    case 0: return kColours[0];
    case 1: return kColours[1];
    case 17: return kColours[2];
    case 2:
    case 34: return kColours[3];
    case 32: return kColours[4];
    case 4: return kColours[5];
    default: return kColours[6];
    }
}

namespace {

struct BoundsWalk {
    KXBoundingSphereDraw sphere;
    KXBoundingBoxDraw box;
    const KXS_OBJECT *object;
    const KXS_NODE_TRANSFORM *transforms;
    KXS_MATRIX_STACK *stack;
    Uint32 flags;
    KXS_MATRIX base;
};

KXS_MATRIX PoseMatrix(const KXS_MATRIX &parent, const KXS_NODE_TRANSFORM &t)
{
    KXS_MATRIX m;
    kxTranslateMatrix(&m, &parent, t.trn.x, t.trn.y, t.trn.z);
    kxRotateMatrixQuaternion(&m, &m, &t.rot);
    kxScaleMatrix(&m, &m, t.scl.x, t.scl.y, t.scl.z);
    return m;
}

// The node's matrix under its parent's (the stack top): translation, the
// base's rotation and scaling for translation-only inheritance, the
// scale resets, then rotation and scaling.
KXS_MATRIX NodeMatrix(const BoundsWalk &w, Sint32 i)
{
    const KXS_NODE &n = w.object->nodelist[i];
    const KXS_NODE_TRANSFORM &t = w.transforms[i];
    KXS_MATRIX m;
    kxTranslateMatrix(&m, kxGetMatrixStackTop(w.stack), t.trn.x, t.trn.y, t.trn.z);
    if (n.type & KXD_NODETYPE_INHERIT_ONLY_TRANSLATION) kxCopyMatrix33(&m, &w.base);
    if (n.type & KXD_NODETYPE_RESET_SCALING_X) kxNormalizeMatrixAxis(&m, 0);
    if (n.type & KXD_NODETYPE_RESET_SCALING_Y) kxNormalizeMatrixAxis(&m, 1);
    if (n.type & KXD_NODETYPE_RESET_SCALING_Z) kxNormalizeMatrixAxis(&m, 2);
    kxRotateMatrixQuaternion(&m, &m, &t.rot);
    kxScaleMatrix(&m, &m, t.scl.x, t.scl.y, t.scl.z);
    return m;
}

KXS_MATRIX UnderInitInverse(const KXS_MATRIX &m, const KXS_NODE &n)
{
    KXS_MATRIX inverse, out;
    std::memcpy(inverse.m, n.invinit_mtx, sizeof inverse.m);
    kxMultiplyMatrix(&out, &m, &inverse);
    return out;
}

void ObjectSphere(KXBoundingSphereDraw draw, const KXS_OBJECT *object, const KXS_MATRIX &node0)
{
    const KXS_NODE &n0 = object->nodelist[0];
    const KXS_MATRIX m = (n0.type & KXD_NODETYPE_UNIT_INIT_MATRIX) ? node0 : UnderInitInverse(node0, n0);
    const KXS_VECTOR c = {object->center[0], object->center[1], object->center[2]};
    draw(&c, object->radius, &m, kObjectSphereColour, 1);
}

void MeshsetSpheres(const BoundsWalk &w, Sint32 node, const KXS_MATRIX &m)
{
    const KXS_OBJECT *o = w.object;
    for (Sint32 s = 0; s < o->n_subobj && o->subobj_list; ++s) {
        const KXS_SUBOBJ &sub = o->subobj_list[s];
        for (Sint32 k = 0; k < sub.nMsst && sub.msstList; ++k) {
            const KXS_MESHSET &ms = sub.msstList[k];
            if (ms.node != node) continue;
            const KXS_VECTOR c = {ms.center[0], ms.center[1], ms.center[2]};
            Uint32 r = kxClipSphereMaxScale(&c, ms.radius, &m);
            if (r == 16) r = 17;
            if ((w.flags & 0x10000) || !(r & 0x10)) w.sphere(&c, ms.radius, &m, kxGetBoundsColor(r), 1);
        }
    }
}

// Links are followed only forward in the node list, as every tree walk of
// the core does, so bad links cannot loop; the stack bounds the depth.
void WalkBounds(const BoundsWalk &w, Sint32 i, bool hidden)
{
    for (Sint32 previous = -1; i > previous && i < w.object->n_node; previous = i, i = w.object->nodelist[i].sibling) {
        const KXS_NODE &n = w.object->nodelist[i];
        const KXS_MATRIX m = NodeMatrix(w, i);
        if (!kxPushMatrixStack(w.stack, &m)) return;
        if (i == 0 && (w.flags & 0x100)) ObjectSphere(w.sphere, w.object, m);
        const bool branchHidden = hidden || (n.type & KXD_NODETYPE_HIDE_BRANCH);
        if (w.flags & 0x200) {
            const bool sphere = !(n.type & KXD_NODETYPE_BBOX_DATA) || (n.type & KXD_NODETYPE_BBOX_PRIOR_SPHERE) ||
                                (w.flags & 0x8000);
            const KXS_VECTOR centre = {n.center[0], n.center[1], n.center[2]};
            Uint32 result = 1;
            if (!branchHidden && !(n.type & KXD_NODETYPE_HIDE)) {
                result = sphere ? kxClipSphereMaxScale(&centre, n.radius, &m) : kxClipNodeBox(&n, &m);
                if (result & 0x10) result |= 0x1;
            }
            if ((w.flags & 0x10000) || !(result & 0x1)) {
                if (sphere) w.sphere(&centre, n.radius, &m, kxGetBoundsColor(result), 1);
                else w.box(&centre, n.ext0.f, n.ext1.f, n.ext2.f, &m, kxGetBoundsColor(result), 1);
            }
        }
        if ((w.flags & 0x400) && n.matrix >= 0) MeshsetSpheres(w, i, UnderInitInverse(m, n));
        if (n.child > i) WalkBounds(w, n.child, branchHidden);
        kxPopMatrixStack(w.stack);
    }
}

}  // namespace

extern "C" void kxWalkBoundingVolumes(const KXS_OBJECT *object, const KXS_NODE_TRANSFORM *transforms,
                                      const KXS_MATRIX *base, KXS_MATRIX_STACK *stack, Uint32 flags,
                                      KXBoundingSphereDraw sphere, KXBoundingBoxDraw box)
{
    if (!flags || !object || !transforms || !object->nodelist || object->n_node <= 0 || !sphere || !box) return;
    KXS_MATRIX b;
    if (base) b = *base;
    else kxMakeUnitMatrix(&b);
    if (flags == 0x100) return ObjectSphere(sphere, object, PoseMatrix(b, transforms[0]));
    if (!stack) return;
    kxSetMatrixStackTop(stack, &b);
    WalkBounds(BoundsWalk{sphere, box, object, transforms, stack, flags, b}, 0, false);
}
