/*
 * kxformat_nodeex.h - node-ex records: a tree of extended node records that
 * takes an object's subobject list's place, with the meshset-ex and
 * material-set descriptor lists of its mesh nodes. The PSP, PlayStation 2 and
 * Xbox write them; each family's header includes this one.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list.
 */
#ifndef KXFORMAT_NODEEX_H
#define KXFORMAT_NODEEX_H

#include "kxformat.h"
#include "kxformat_d3d9.h"


#define KXD_NODEEXTYPE_NULL               0x00000001u
#define KXD_NODEEXTYPE_MESH               0x00000002u
#define KXD_NODEEXTYPE_SIBONE             0x00000004u
#define KXD_NODEEXTYPE_POINTER            0x80000000u

#define KXD_NODEEXMESHTYPE_OPAQUE         0x00000001u
#define KXD_NODEEXMESHTYPE_TRANSPARENT    0x00000002u
#define KXD_NODEEXMESHTYPE_PUNCHTHROUGH   0x00000004u
#define KXD_NODEEXMESHTYPE_RIGID          0x00000100u
#define KXD_NODEEXMESHTYPE_PLIABLE        0x00000200u

/* The fields every node-ex record starts with; the matrix is on 16 bytes in
 * the binary files, as every record is. */
#define KXS_NODEEX_FIELDS                 \
    Uint32 nodeExType;                    \
    Uint32 nodeType;                      \
    Sint16 matrix;                        \
    Sint16 node;                          \
    struct KXS_NODEEX *parent;            \
    struct KXS_NODEEX *child;             \
    struct KXS_NODEEX *sibling;           \
    Float32 trn[3];                       \
    Sint32 rot[3];                        \
    Float32 scl[3];                       \
    Uint32 user;                          \
    Float32 invinit_mtx[16]

/* Any node-ex record, as the links and the pointer list see it; the type
 * word tells which one it is. */
typedef struct KXS_NODEEX {
    KXS_NODEEX_FIELDS;
} KXS_NODEEX;

typedef struct {
    Uint32 type;
    Sint32 matrix;
    Sint32 vtxList;
    Sint32 primList;
    Sint32 vshaderList;
    Sint32 reserved[3];
} KXS_MESHSETEX;

#define KXD_MESHSETEXTYPE_RIGID           0x00000100u
#define KXD_MESHSETEXTYPE_PLIABLE         0x00000200u

typedef struct {
    Uint32 type;
    Sint32 material;
    Sint32 pshader;
    Sint32 nMsst;
    KXS_MESHSETEX *msstList;
    Sint32 reserved[3];
} KXS_MATSETDESC;

#define KXD_MATSETDESCTYPE_OPAQUE         0x00000001u
#define KXD_MATSETDESCTYPE_TRANSPARENT    0x00000002u
#define KXD_MATSETDESCTYPE_PUNCHTHROUGH   0x00000004u
#define KXD_MATSETDESCTYPE_RIGID          0x00000100u
#define KXD_MATSETDESCTYPE_PLIABLE        0x00000200u

typedef struct {
    KXS_NODEEX_FIELDS;
    Float32 center[3];
    Float32 radius;
    Float32 bbxSize;
    Float32 bbySize;
    Float32 bbzSize;
    Uint32 meshType;
    Sint32 nMat;
    KXS_MATERIALPTR *matPtrList;
    Sint32 nVtxList;
    KXS_VTXLISTPTR *vtxListPtrList;
    Sint32 nPrimList;
    KXS_PRIMLISTPTR *primListPtrList;
    Sint32 nMatSetDesc;
    KXS_MATSETDESC *matSetDescList;
    Sint32 nTex;
    Sint16 *texNumList;
    void *texList;
    Uint32 reserved;
} KXS_NODEEXMESH;

typedef struct {
    KXS_NODEEX_FIELDS;
    Float32 boneLen;
    Uint32 reserved;
} KXS_NODEEXSIBONE;

typedef struct {
    KXS_NODEEX_FIELDS;
    Uint32 reserved;
} KXS_NODEEXNULL;

typedef struct {
    KXS_NODEEX *ndex;
} KXS_NODEEXPTR;

#define NODEEXMESH(...) { __VA_ARGS__ }
#define NODEEXSIBONE(...) { __VA_ARGS__ }
#define NODEEXNULL(...) { __VA_ARGS__ }
#define NODEEX_NODEEXTYPE(v) v
#define NODEEX_NODETYPE(v) v
#define NODEEX_MATRIX(v) v
#define NODEEX_NODE(v) v
#define NODEEX_PARENT(p) p
#define NODEEX_CHILD(p) p
#define NODEEX_SIBLING(p) p
#define NODEEX_TRN(x, y, z) { x, y, z }
#define NODEEX_ROT(x, y, z) { KXD_DEG_TO_ANG32(x), KXD_DEG_TO_ANG32(y), KXD_DEG_TO_ANG32(z) }
#define NODEEX_SCL(x, y, z) { x, y, z }
#define NODEEX_USER(v) v
#define NODEEX_INVINIT_MTX(...) { __VA_ARGS__ }
#define NODEEX_CENTER(x, y, z) { x, y, z }
#define NODEEX_RADIUS(v) v
#define NODEEX_BBXSIZE(v) v
#define NODEEX_BBYSIZE(v) v
#define NODEEX_BBZSIZE(v) v
#define NODEEX_MESHTYPE(v) v
#define NODEEX_N_MAT(v) v
#define NODEEX_MATPTR_LIST(p) p
#define NODEEX_N_VTXLIST(v) v
#define NODEEX_VTXLISTPTR_LIST(p) p
#define NODEEX_N_PRIMLIST(v) v
#define NODEEX_PRIMLISTPTR_LIST(p) p
#define NODEEX_N_MATSETDESC(v) v
#define NODEEX_MATSETDESC_LIST(p) p
#define NODEEX_N_TEX(v) v
#define NODEEX_TEXNUMLIST(p) p
#define NODEEX_TEXLIST(p) p
#define NODEEX_BONE_LEN(v) v
#define NODEEX_RSV(v) v

#define NODEEXPTR(...) { __VA_ARGS__ }
#define NODEEXPTR_NDEX(p) p

/* MSST_MATRIX, MSST_VTXLIST and MSST_PRIMLIST come from kxformat_d3d9.h. */
#define MSSTEX(...) { __VA_ARGS__ }
#define MSSTEX_TYPE(v) v
#define MSSTEX_VSHADERLIST(v) v
#define MSSTEX_RSV0(v) v
#define MSSTEX_RSV1(v) v
#define MSSTEX_RSV2(v) v

#define MATSTDESC(...) { __VA_ARGS__ }
#define MATSTDESC_TYPE(v) v
#define MATSTDESC_MATERIAL(v) v
#define MATSTDESC_PSHADER(v) v
#define MATSTDESC_N_MSST(v) v
#define MATSTDESC_MSSTPTR_LIST(p) p
#define MATSTDESC_RSV0(v) v
#define MATSTDESC_RSV1(v) v
#define MATSTDESC_RSV2(v) v

#endif /* KXFORMAT_NODEEX_H */
