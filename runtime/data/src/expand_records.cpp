// The records every family shares: objects and nodes, motions, cameras,
// lights, texture file lists, morph target lists and node name lists.
#include <algorithm>
#include <bit>
#include <cstring>

#include "expander.h"

namespace kxdata {

namespace {

enum SharedType { kMotion = 40, kCamera, kLight, kTexList, kMorphs, kNames, kNodes };

// What the library copies of a camera and a light record (the host record
// gets at least that many bytes, zero beyond the file's).
size_t HostCameraBytes(int32_t type) {
    return type == KXD_CAMERATYPE_TARGET_ROLL || type == KXD_CAMERATYPE_ROTATION ? 48 : 56;
}

size_t HostLightBytes(int32_t type) {
    switch (type & 0x1003F) {
    case KXD_LIGHTTYPE_PARALLEL: return 36;
    case KXD_LIGHTTYPE_POINT: return 44;
    case KXD_LIGHTTYPE_TARGET_SPOT:
    case KXD_LIGHTTYPE_TARGET_DIRECTIONAL: return 64;
    case KXD_LIGHTTYPE_ROTATION_SPOT:
    case KXD_LIGHTTYPE_ROTATION_DIRECTIONAL: return 68;
    default: return 100;
    }
}

// The smallest key record a sub-motion's type allows: the frame (32-bit
// with FRAME_FLOAT, else 16-bit), one value per channel bit (a quaternion
// four) of 16 bits with ANGLE16 or 32 bits, then the Bezier or spline
// handles, laid out as the C key structures are.
uint32_t MinKeyBytes(uint32_t motionType, uint32_t type, uint32_t iptype) {
    uint32_t frame = (type & KXD_SMOTTYPE_FRAME_FLOAT) ? 4 : 2;
    uint32_t comp = (type & KXD_SMOTTYPE_ANGLE_ANGLE16) ? 2 : 4;
    uint32_t channels = uint32_t(std::popcount(type & ~0xFFu));
    if ((motionType & KXD_MOTIONTYPE_NODE) && (type & KXD_SMOTTYPE_QUATERNION)) channels += 3;
    if (channels == 0) channels = 1;
    uint32_t size = (frame + comp - 1) / comp * comp + channels * comp;
    uint32_t handles = (iptype & 0xE77u) == KXD_SMOTIPTYPE_BEZIER ? 16 : (iptype & 0xE77u) == KXD_SMOTIPTYPE_SI_SPLINE ? 8 : 0;
    if (handles) size = (size + 3) / 4 * 4 + handles;
    uint32_t align = std::max(comp, handles || frame == 4 ? 4u : 2u);
    return (size + align - 1) / align * align;
}

uint32_t CameraFileBytes(int32_t type) {
    switch (type) {
    case KXD_CAMERATYPE_TARGET_ROLL:
    case KXD_CAMERATYPE_ROTATION: return 48;
    case KXD_CAMERATYPE_TARGET_UPVECTOR:
    case KXD_CAMERATYPE_TARGET_UPTARGET: return 56;
    default: return 0;
    }
}

uint32_t LightFileBytes(int32_t type) {
    switch (type & 0x3F) {
    case KXD_LIGHTTYPE_PARALLEL: return 36;
    case KXD_LIGHTTYPE_POINT: return 44;
    case KXD_LIGHTTYPE_TARGET_SPOT:
    case KXD_LIGHTTYPE_TARGET_DIRECTIONAL: return 64;
    case KXD_LIGHTTYPE_ROTATION_SPOT:
    case KXD_LIGHTTYPE_ROTATION_DIRECTIONAL: return 68;
    default: return 0;
    }
}

}  // namespace

KXS_OBJECT* Expander::Object(uint32_t off) {
    Need(off, 88, "KXS_OBJECT");
    KXS_OBJECT* o = arena_.New<KXS_OBJECT>();
    for (int i = 0; i < 3; ++i) o->center[i] = F32(off + 4 * i);
    o->radius = F32(off + 12);
    o->n_mat = Count(off + 16, "OBJ_N_MAT");
    o->n_vtxlist = Count(off + 24, "OBJ_N_VTXLIST");
    o->n_primlist = Count(off + 32, "OBJ_N_PRIMLIST");
    o->n_node = Count(off + 40, "OBJ_N_NODE");
    o->maxnodedepth = S32(off + 44);
    o->n_mtxpal = Count(off + 52, "OBJ_N_MTXPAL");
    o->n_subobj = Count(off + 56, "OBJ_N_SUBOBJ");
    o->n_tex = S32(off + 64);
    o->type = U32(off + 68);
    o->version = U32(off + 72);
    o->bbxsize = F32(off + 76);
    o->bbysize = F32(off + 80);
    o->bbzsize = F32(off + 84);
    o->matptr_list = Materials(Array(off + 20, o->n_mat, 8, "OBJ_MATPTR_LIST"), o->n_mat);
    o->vtxlistptr_list = VertexLists(Array(off + 28, o->n_vtxlist, 8, "OBJ_VTXLISTPTR_LIST"), o->n_vtxlist, false);
    o->primlistptr_list = PrimLists(Array(off + 36, o->n_primlist, 8, "OBJ_PRIMLISTPTR_LIST"), o->n_primlist);
    o->nodelist = Nodes(Array(off + 48, o->n_node, 144, "OBJ_NODELIST"), o->n_node);
    o->subobj_list = SubObjects(Array(off + 60, o->n_subobj, 20, "OBJ_SUBOBJ_LIST"), o->n_subobj);
    ValidateObject(*o);
    return o;
}

KXS_NODE* Expander::Nodes(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kNodes, n)) return static_cast<KXS_NODE*>(s);
    KXS_NODE* nodes = arena_.New<KXS_NODE>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 144 * uint32_t(i);
        KXS_NODE& d = nodes[i];
        d.type = U32(p);
        d.matrix = int16_t(U16(p + 4));
        d.parent = int16_t(U16(p + 6));
        d.child = int16_t(U16(p + 8));
        d.sibling = int16_t(U16(p + 10));
        for (int k = 0; k < 3; ++k) {
            d.trn[k] = F32(p + 12 + 4 * k);
            d.rot[k] = S32(p + 24 + 4 * k);
            d.scl[k] = F32(p + 36 + 4 * k);
            d.center[k] = F32(p + 112 + 4 * k);
        }
        for (int k = 0; k < 16; ++k) d.invinit_mtx[k] = F32(p + 48 + 4 * k);
        d.radius = F32(p + 124);
        d.user = U32(p + 128);
        d.ext0.i = S32(p + 132);
        d.ext1.i = S32(p + 136);
        d.ext2.i = S32(p + 140);
    }
    Share(off, kNodes, n, nodes);
    return nodes;
}

void Expander::ValidateNodes(const KXS_OBJECT& o) {
    auto bad = [&](const char* field, int32_t at, int32_t value) {
        Fail(field, "entry " + std::to_string(at) + " holds " + std::to_string(value) + ", out of range");
    };
    // Depth-first order: a parent before its children, children and later
    // siblings after the node, so no link can close a cycle.
    for (int32_t i = 0; i < o.n_node; ++i) {
        const KXS_NODE& n = o.nodelist[i];
        if (n.parent < -1 || n.parent >= i) bad("NODE_PARENT", i, n.parent);
        if (n.child != -1 && (n.child <= i || n.child >= o.n_node || o.nodelist[n.child].parent != i)) bad("NODE_CHILD", i, n.child);
        if (n.sibling != -1 && (n.sibling <= i || n.sibling >= o.n_node || o.nodelist[n.sibling].parent != n.parent))
            bad("NODE_SIBLING", i, n.sibling);
        if (n.matrix < -1 || n.matrix >= o.n_mtxpal) bad("NODE_MATRIX", i, n.matrix);
    }
}

KXS_MOTION* Expander::Motion(uint32_t off) {
    if (void* s = Shared(off, kMotion, 1)) return static_cast<KXS_MOTION*>(s);
    Need(off, 32, "KXS_MOTION");
    KXS_MOTION* m = arena_.New<KXS_MOTION>();
    m->type = U32(off);
    m->start_frame = F32(off + 4);
    m->end_frame = F32(off + 8);
    m->n_submot = Count(off + 12, "MOT_N_SUBMOT");
    m->framerate = F32(off + 20);
    m->rsv0 = U32(off + 24);
    m->rsv1 = U32(off + 28);
    uint32_t list = Array(off + 16, m->n_submot, 40, "MOT_SUBMOTLIST");
    if (list != kNull) {
        KXS_SUBMOTION* s = arena_.New<KXS_SUBMOTION>(size_t(m->n_submot));
        for (int32_t i = 0; i < m->n_submot; ++i) {
            uint32_t p = list + 40 * uint32_t(i);
            KXS_SUBMOTION& d = s[i];
            d.type = U32(p);
            d.iptype = U32(p + 4);
            d.owner.id = S32(p + 8);
            d.startframe = F32(p + 12);
            d.endframe = F32(p + 16);
            d.startkey = F32(p + 20);
            d.endkey = F32(p + 24);
            d.n_keyframe = Count(p + 28, "SMOT_N_KEYFRAME");
            d.keysize = Count(p + 32, "SMOT_KEYSIZE");
            if (d.n_keyframe && uint32_t(d.keysize) < MinKeyBytes(m->type, d.type, d.iptype))
                Fail("SMOT_KEYSIZE", std::to_string(d.keysize) + " bytes is less than channel " + std::to_string(i) + "'s keys take");
            uint32_t keys = Array(p + 36, d.n_keyframe, uint32_t(d.keysize), "SMOT_KEYLIST");
            d.keylist = keys == kNull ? nullptr : At(keys);
        }
        m->submotlist = s;
    }
    Share(off, kMotion, 1, m);
    return m;
}

KXS_CAMERAPTR* Expander::Camera(uint32_t off) {
    if (void* s = Shared(off, kCamera, 1)) return static_cast<KXS_CAMERAPTR*>(s);
    Need(off, 8, "KXS_CAMERAPTR");
    KXS_CAMERAPTR* c = arena_.New<KXS_CAMERAPTR>();
    c->type = S32(off);
    uint32_t bytes = CameraFileBytes(c->type);
    if (!bytes) Fail("CAM_TYPE", "camera type " + std::to_string(c->type));
    uint32_t rec = Array(off + 4, 1, bytes, "CAM_CAM");
    // The library copies a whole camera record; the rest stays zero.
    size_t host = std::max<size_t>(bytes, HostCameraBytes(c->type));
    uint8_t* cam = static_cast<uint8_t*>(arena_.Alloc(host));
    for (uint32_t k = 0; k < bytes; k += 4) {
        uint32_t w = U32(rec + k);
        std::memcpy(cam + k, &w, 4);
    }
    c->cam = cam;
    Share(off, kCamera, 1, c);
    return c;
}

KXS_LIGHTPTR* Expander::Light(uint32_t off) {
    if (void* s = Shared(off, kLight, 1)) return static_cast<KXS_LIGHTPTR*>(s);
    Need(off, 8, "KXS_LIGHTPTR");
    KXS_LIGHTPTR* l = arena_.New<KXS_LIGHTPTR>();
    l->type = S32(off);
    uint32_t bytes = LightFileBytes(l->type);
    if (!bytes) Fail("LIT_TYPE", "light type " + std::to_string(l->type));
    uint32_t rec = Array(off + 4, 1, bytes, "LIT_LIT");
    size_t host = std::max<size_t>(bytes, HostLightBytes(l->type));
    uint8_t* lit = static_cast<uint8_t*>(arena_.Alloc(host));
    for (uint32_t k = 0; k < bytes; k += 4) {
        uint32_t w = U32(rec + k);
        std::memcpy(lit + k, &w, 4);
    }
    l->lit = lit;
    Share(off, kLight, 1, l);
    return l;
}

KXS_TEXFILELIST* Expander::TexFileList(uint32_t off) {
    if (void* s = Shared(off, kTexList, 1)) return static_cast<KXS_TEXFILELIST*>(s);
    Need(off, 8, "KXS_TEXFILELIST");
    KXS_TEXFILELIST* t = arena_.New<KXS_TEXFILELIST>();
    t->n_texfile = Count(off, "TFL_N_TEXFILE");
    uint32_t list = Array(off + 4, t->n_texfile, 20, "TFL_TEXFILE");
    if (list != kNull) {
        KXS_TEXFILE* f = arena_.New<KXS_TEXFILE>(size_t(t->n_texfile));
        for (int32_t i = 0; i < t->n_texfile; ++i) {
            uint32_t p = list + 20 * uint32_t(i);
            f[i].rsv0 = S32(p);
            // An entry that names no file may leave the name out.
            f[i].filename = String(p + 4, "TF_FILENAME", (f[i].rsv0 & 0x100) != 0);
            f[i].min_filter = int16_t(U16(p + 8));
            f[i].mag_filter = int16_t(U16(p + 10));
            f[i].rsv1 = S32(p + 12);
            f[i].rsv2 = S32(p + 16);
        }
        t->texfile = f;
    }
    Share(off, kTexList, 1, t);
    return t;
}

KXS_MORPHTARGETLIST* Expander::MorphTargets(uint32_t off) {
    if (void* s = Shared(off, kMorphs, 1)) return static_cast<KXS_MORPHTARGETLIST*>(s);
    Need(off, 8, "KXS_MORPHTARGETLIST");
    KXS_MORPHTARGETLIST* l = arena_.New<KXS_MORPHTARGETLIST>();
    l->n_mrphtgt = Count(off, "MRPH_N_MRPHTGT");
    uint32_t list = Array(off + 4, l->n_mrphtgt, 8, "MRPH_MRPHTGTPTR_LIST");
    if (list != kNull) {
        KXS_MORPHTARGETPTR* t = arena_.New<KXS_MORPHTARGETPTR>(size_t(l->n_mrphtgt));
        for (int32_t i = 0; i < l->n_mrphtgt; ++i) {
            uint32_t p = list + 8 * uint32_t(i);
            t[i].n_vtxlist = Count(p, "MRPH_N_VTXLIST");
            t[i].vtxlistptr_list = VertexLists(Array(p + 4, t[i].n_vtxlist, 8, "MRPH_VTXLISTPTR_LIST"), t[i].n_vtxlist, true);
        }
        l->mrphtgtptr_list = t;
    }
    Share(off, kMorphs, 1, l);
    return l;
}

KXS_NODENAMELIST* Expander::NodeNames(uint32_t off) {
    if (void* s = Shared(off, kNames, 1)) return static_cast<KXS_NODENAMELIST*>(s);
    Need(off, 12, "KXS_NODENAMELIST");
    KXS_NODENAMELIST* l = arena_.New<KXS_NODENAMELIST>();
    l->type = S32(off);
    l->n_node = Count(off + 4, "NDNL_N_NODE");
    uint32_t list = Array(off + 8, l->n_node, 8, "NDNL_NAMELIST");
    if (list != kNull) {
        KXS_NODENAME* n = arena_.New<KXS_NODENAME>(size_t(l->n_node));
        for (int32_t i = 0; i < l->n_node; ++i) {
            n[i].idx = S32(list + 8 * uint32_t(i));
            n[i].name = String(list + 8 * uint32_t(i) + 4, "NDNM_NAME", false);
        }
        l->namelist = n;
    }
    Share(off, kNames, 1, l);
    return l;
}

}  // namespace kxdata
