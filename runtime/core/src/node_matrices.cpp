// node_matrices.cpp - node matrices down the hierarchy (with inherit-only
// translation, scale resets and the IK chains) and the matrix palette.
#include "core_internal.h"

namespace {

constexpr Uint32 kIkBits = 0x1E000u;
constexpr Uint32 kXsi = 0x8000000u;
constexpr Uint32 kXsiChain1 = 0x2000000u;
constexpr Uint32 kXsiChain2 = 0x4000000u;

struct Eval {
    KXS_MATRIX *dst;
    const KXS_NODE *nodes;
    Sint32 n;
    const KXS_NODE_TRANSFORM *tr;
    KXS_MATRIX base;
};

bool Valid(const Eval &ev, Sint32 i) { return kxrt::NodeIndexOk(i, ev.n); }

const KXS_MATRIX &ParentMatrix(const Eval &ev, Sint32 i)
{
    const Sint32 p = ev.nodes[i].parent;
    return (p >= 0 && p < i) ? ev.dst[p] : ev.base;
}

// L = R(rotation)*S(scaling.x, 1, 1) of a joint.
KXS_MATRIX JointLocal(const Eval &ev, Sint32 j)
{
    KXS_MATRIX l;
    kxMakeQuaternionMatrix(&l, &ev.tr[j].rot);
    kxScaleMatrix(&l, &l, ev.tr[j].scl.x, 1.0f, 1.0f);
    return l;
}

Float32 BoneLength(const Eval &ev, Sint32 j) { return ev.nodes[j].ext0.f; }

// Effector translations are in the base frame, not the parent's.
void EffectorTranslation(const Eval &ev, Sint32 e, KXS_MATRIX *m)
{
    KXS_VECTOR t;
    kxTransformVector(&t, &ev.base, &ev.tr[e].trn);
    kxSetMatrixTranslation(m, &t);
}

KXS_MATRIX EffectorStart(const Eval &ev, Sint32 e)
{
    KXS_MATRIX m;
    kxMakeQuaternionMatrix(&m, &ev.tr[e].rot);
    kxScaleMatrix(&m, &m, ev.tr[e].scl.x, ev.tr[e].scl.y, ev.tr[e].scl.z);
    EffectorTranslation(ev, e, &m);
    return m;
}

void InheritOnlyTranslation(const Eval &ev, Sint32 e, KXS_MATRIX *m)
{
    if (ev.nodes[e].type & KXD_NODETYPE_INHERIT_ONLY_TRANSLATION) kxCopyMatrix33(m, &ev.base);
}

void PlainNode(const Eval &ev, Sint32 i)
{
    const KXS_NODE &node = ev.nodes[i];
    const KXS_NODE_TRANSFORM &t = ev.tr[i];
    const KXS_MATRIX &base = ev.base;
    KXS_MATRIX m;
    kxTranslateMatrix(&m, &ParentMatrix(ev, i), t.trn.x, t.trn.y, t.trn.z);
    if (node.type & KXD_NODETYPE_INHERIT_ONLY_TRANSLATION) {
        kxCopyMatrix33(&m, &base);
    } else {
        if (node.type & KXD_NODETYPE_RESET_SCALING_X) kxNormalizeMatrixAxis(&m, 0);
        if (node.type & KXD_NODETYPE_RESET_SCALING_Y) kxNormalizeMatrixAxis(&m, 1);
        if (node.type & KXD_NODETYPE_RESET_SCALING_Z) kxNormalizeMatrixAxis(&m, 2);
    }
    kxRotateMatrixQuaternion(&m, &m, &t.rot);
    kxScaleMatrix(&ev.dst[i], &m, t.scl.x, t.scl.y, t.scl.z);
}

void SolveSI1Bone(const Eval &ev, Sint32 j)
{
    const Sint32 e = ev.nodes[j].child;
    if (!Valid(ev, e)) return;
    KXS_MATRIX jm = ParentMatrix(ev, j);
    KXS_MATRIX l = JointLocal(ev, j);
    KXS_MATRIX em = EffectorStart(ev, e);
    kxSolveIK1Bone(&jm, &l, &em, BoneLength(ev, j));
    InheritOnlyTranslation(ev, e, &em);
    ev.dst[j] = jm;
    ev.dst[e] = em;
}

void SolveSI2Bone(const Eval &ev, Sint32 j1)
{
    const Sint32 j2 = ev.nodes[j1].child;
    if (!Valid(ev, j2)) return;
    const Sint32 e = ev.nodes[j2].child;
    if (!Valid(ev, e)) return;
    KXS_MATRIX m1 = ParentMatrix(ev, j1), m2;
    KXS_MATRIX l1 = JointLocal(ev, j1), l2 = JointLocal(ev, j2);
    KXS_MATRIX em = EffectorStart(ev, e);
    kxSolveIK2Bone(&m1, &l1, &m2, &l2, &em, BoneLength(ev, j1), BoneLength(ev, j2),
                   (ev.nodes[j2].type & KXD_NODETYPE_SIIK_MINUS_PREFROT_Z) != 0);
    InheritOnlyTranslation(ev, e, &em);
    ev.dst[j1] = m1;
    ev.dst[j2] = m2;
    ev.dst[e] = em;
}

// The last child of the chain root carrying the bit.
Sint32 LastChildWith(const Eval &ev, Sint32 root, Uint32 bit)
{
    Sint32 found = -1;
    Sint32 c = ev.nodes[root].child;
    // Siblings come later in the list; anything else ends the chain.
    for (Sint32 prev = root; Valid(ev, c) && c > prev; prev = c, c = ev.nodes[c].sibling)
        if (ev.nodes[c].type & bit) found = c;
    return found;
}

KXS_MATRIX XsiEffectorStart(const Eval &ev, Sint32 e)
{
    KXS_MATRIX m = kxrt::Identity();
    EffectorTranslation(ev, e, &m);
    return m;
}

void XsiEffectorFinish(const Eval &ev, Sint32 root, Sint32 e, KXS_MATRIX *em)
{
    if (!(ev.nodes[e].type & KXD_NODETYPE_INHERIT_ONLY_TRANSLATION)) kxCopyMatrix33(em, &ev.dst[root]);
    kxRotateMatrixQuaternion(em, em, &ev.tr[e].rot);
    ev.dst[e] = *em;
}

void SolveXsi1Bone(const Eval &ev, Sint32 root)
{
    const Sint32 j = LastChildWith(ev, root, KXD_NODETYPE_SIIK_1BONE_IK_JOINT1);
    const Sint32 e = LastChildWith(ev, root, KXD_NODETYPE_SIIK_EFFECTOR);
    if (j < 0 || e < 0) return;
    KXS_MATRIX em = XsiEffectorStart(ev, e);
    KXS_MATRIX jm = ev.dst[root];
    KXS_MATRIX l = JointLocal(ev, j);
    kxSolveIK1Bone(&jm, &l, &em, BoneLength(ev, j));
    ev.dst[j] = jm;
    XsiEffectorFinish(ev, root, e, &em);
}

void SolveXsi2Bone(const Eval &ev, Sint32 root)
{
    const Sint32 j1 = LastChildWith(ev, root, KXD_NODETYPE_SIIK_2BONE_IK_JOINT1);
    const Sint32 e = LastChildWith(ev, root, KXD_NODETYPE_SIIK_EFFECTOR);
    if (j1 < 0 || e < 0) return;
    const Sint32 j2 = ev.nodes[j1].child;
    if (!Valid(ev, j2)) return;
    KXS_MATRIX em = XsiEffectorStart(ev, e);
    KXS_MATRIX m1 = ev.dst[root], m2;
    KXS_MATRIX l1 = JointLocal(ev, j1), l2 = JointLocal(ev, j2);
    kxSolveIK2Bone(&m1, &l1, &m2, &l2, &em, BoneLength(ev, j1), BoneLength(ev, j2),
                   (ev.nodes[j2].type & KXD_NODETYPE_SIIK_MINUS_PREFROT_Z) != 0);
    ev.dst[j1] = m1;
    ev.dst[j2] = m2;
    XsiEffectorFinish(ev, root, e, &em);
}

}  // namespace

extern "C" {

void kxCalcNodeMatrices(KXS_MATRIX *dst, const KXS_OBJECT *obj, const KXS_NODE_TRANSFORM *tr,
                        const KXS_MATRIX *base)
{
    Eval ev = {dst, obj->nodelist, obj->n_node, tr, base ? *base : kxrt::Identity()};
    for (Sint32 i = 0; i < ev.n; ++i) {
        const Uint32 type = ev.nodes[i].type;
        if ((type & kIkBits) == 0) {
            PlainNode(ev, i);
        } else if (!(type & kXsi)) {
            if (type & KXD_NODETYPE_SIIK_2BONE_IK_JOINT1) SolveSI2Bone(ev, i);
            else if (type & KXD_NODETYPE_SIIK_1BONE_IK_JOINT1) SolveSI1Bone(ev, i);
            // Second joints and effectors were written by their first joint.
            continue;
        }
        if (type & kXsiChain1) SolveXsi1Bone(ev, i);
        else if (type & kXsiChain2) SolveXsi2Bone(ev, i);
    }
}

void kxCalcMatrixPalette(KXS_MATRIX *palette, const KXS_OBJECT *obj, const KXS_MATRIX *nodes,
                         const KXS_MATRIX *base)
{
    for (Sint32 i = 0; i < obj->n_node; ++i) {
        const KXS_NODE &node = obj->nodelist[i];
        if (!kxrt::NodeIndexOk(node.matrix, obj->n_mtxpal)) continue;
        KXS_MATRIX m = nodes[i];
        if (base) kxMultiplyMatrix(&m, base, &m);
        if (!(node.type & KXD_NODETYPE_UNIT_INIT_MATRIX)) {
            const KXS_MATRIX inv = kxrt::InvInitMatrix(node);
            kxMultiplyMatrix(&m, &m, &inv);
        }
        palette[node.matrix] = m;
    }
}

void kxMultiplyMatrixArray(KXS_MATRIX *dst, const KXS_MATRIX *m, const KXS_MATRIX *src, Sint32 count)
{
    const KXS_MATRIX a = *m;  // m may be one of dst's entries
    for (Sint32 i = 0; i < count; ++i) {
        if (src) kxMultiplyMatrix(&dst[i], &a, &src[i]);
        else dst[i] = a;
    }
}

}  // extern "C"
