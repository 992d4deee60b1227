/*
 * kxformat_psp.h - runtime data records of the PSP: packed vertex buffers
 * with their descriptors and strip length lists, index lists and primitive
 * descriptors, node-ex records with their per-node lists, materials as
 * graphics engine command lists, and morph target members.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list. Include
 * this header (or define KXFORMAT_PSP before kxformat.h) in place of the
 * other families; the records the PSP shares with the Direct3D family (list
 * pointers, subobjects, the common vertex and strip lists) come from
 * kxformat_d3d9.h. Data is little-endian.
 */
#ifndef KXFORMAT_PSP_H
#define KXFORMAT_PSP_H

#ifndef KXFORMAT_PSP
#define KXFORMAT_PSP
#endif

#include "kxformat.h"
#include "kxformat_d3d9.h"

/* Arrays the graphics engine reads directly start on 16 bytes. */
#ifndef ALIGN16
#define ALIGN16 __attribute__((aligned(16)))
#endif

/* ---- vertex buffers and descriptors ------------------------------------------ */

/*
 * A vertex buffer is a Uint8 array in the layout the graphics engine reads:
 * per vertex weights, texture coordinates, colour, normal and position, each
 * element on its own component size, padded to the largest one. The row
 * macros spread their values into little-endian bytes; 32-bit floats arrive
 * as their bit patterns.
 */
#define KXD_PSP_B8(v) (Uint8)((v) & 0xFFu)
#define KXD_PSP_B16(v) (Uint8)((v) & 0xFFu), (Uint8)(((v) >> 8) & 0xFFu)
#define KXD_PSP_B32(v) \
    (Uint8)((v) & 0xFFu), (Uint8)(((v) >> 8) & 0xFFu), (Uint8)(((v) >> 16) & 0xFFu), (Uint8)(((v) >> 24) & 0xFFu)

/* The Direct3D family's float rows carry floats; here they carry bytes. */
#undef POS_F32
#undef NRM_F32
#undef ST0_F32

#define WEIGHT_F32(w) KXD_PSP_B32(w)
#define WEIGHT_U8_7(w) KXD_PSP_B8(w)
#define WEIGHT_U16_15(w) KXD_PSP_B16(w)
#define ST0_F32(u, v) KXD_PSP_B32(u), KXD_PSP_B32(v)
#define ST0_U8_7(u, v) KXD_PSP_B8(u), KXD_PSP_B8(v)
#define ST0_U16_15(u, v) KXD_PSP_B16(u), KXD_PSP_B16(v)
#define COL_5650(r, g, b, a) KXD_PSP_B16((r) | (g) << 5 | (b) << 11)
#define COL_5551(r, g, b, a) KXD_PSP_B16((r) | (g) << 5 | (b) << 10 | (a) << 15)
#define COL_4444(r, g, b, a) KXD_PSP_B16((r) | (g) << 4 | (b) << 8 | (a) << 12)
#define COL_8888(r, g, b, a) KXD_PSP_B8(r), KXD_PSP_B8(g), KXD_PSP_B8(b), KXD_PSP_B8(a)
#define NRM_F32(x, y, z) KXD_PSP_B32(x), KXD_PSP_B32(y), KXD_PSP_B32(z)
#define NRM_S8_7(x, y, z) KXD_PSP_B8(x), KXD_PSP_B8(y), KXD_PSP_B8(z)
#define NRM_S16_15(x, y, z) KXD_PSP_B16(x), KXD_PSP_B16(y), KXD_PSP_B16(z)
#define POS_F32(x, y, z) KXD_PSP_B32(x), KXD_PSP_B32(y), KXD_PSP_B32(z)
#define POS_S16_15(x, y, z) KXD_PSP_B16(x), KXD_PSP_B16(y), KXD_PSP_B16(z)
#define PAD_8 0
#define PAD_16 0, 0
#define PAD_24 0, 0, 0

/* VTXLIST_FLAG */
#define KXD_VTXFLAG_PSP_NO_UV           0x00000001u
#define KXD_VTXFLAG_PSP_SINGLE_UV       0x00000002u
#define KXD_VTXFLAG_PSP_MULTI_UV        0x00000004u
#define KXD_VTXFLAG_PSP_VTX_COMPRESS    0x00000010u
#define KXD_VTXFLAG_PSP_TEX1NORMAL      0x00000100u
#define KXD_VTXFLAG_PSP_TEX1ENV         0x00000200u
#define KXD_VTXFLAG_PSP_TEX2NORMAL      0x00010000u
#define KXD_VTXFLAG_PSP_TEX2ENV         0x00020000u

/* VTXTYPE: the graphics engine's vertex type word. */
#define KXD_VTXELEMENT_PSP_TEX_NONE         0x00000000u
#define KXD_VTXELEMENT_PSP_TEX_U8_7         0x00000001u
#define KXD_VTXELEMENT_PSP_TEX_U16_15       0x00000002u
#define KXD_VTXELEMENT_PSP_TEX_F32          0x00000003u
#define KXD_VTXELEMENT_PSP_COL_NONE         0x00000000u
#define KXD_VTXELEMENT_PSP_COL_565          0x00000010u
#define KXD_VTXELEMENT_PSP_COL_5551         0x00000014u
#define KXD_VTXELEMENT_PSP_COL_4444         0x00000018u
#define KXD_VTXELEMENT_PSP_COL_8888         0x0000001Cu
#define KXD_VTXELEMENT_PSP_NRM_NONE         0x00000000u
#define KXD_VTXELEMENT_PSP_NRM_S8_7         0x00000020u
#define KXD_VTXELEMENT_PSP_NRM_S16_15       0x00000040u
#define KXD_VTXELEMENT_PSP_NRM_F32          0x00000060u
#define KXD_VTXELEMENT_PSP_POS_S16_15       0x00000100u
#define KXD_VTXELEMENT_PSP_POS_F32          0x00000180u
#define KXD_VTXELEMENT_PSP_WEIGHT_NONE      0x00000000u
#define KXD_VTXELEMENT_PSP_WEIGHT_S8_7      0x00000200u
#define KXD_VTXELEMENT_PSP_WEIGHT_S16_15    0x00000400u
#define KXD_VTXELEMENT_PSP_WEIGHT_F32       0x00000600u
#define KXD_VTXELEMENT_PSP_INDEX_NONE       0x00000000u
#define KXD_VTXELEMENT_PSP_INDEX_U16        0x00001000u
#define KXD_VTXELEMENT_PSP_WEIGHT_1         0x00000000u
#define KXD_VTXELEMENT_PSP_WEIGHT_2         0x00004000u
#define KXD_VTXELEMENT_PSP_WEIGHT_3         0x00008000u
#define KXD_VTXELEMENT_PSP_WEIGHT_4         0x0000C000u
#define KXD_VTXELEMENT_PSP_WEIGHT_5         0x00010000u
#define KXD_VTXELEMENT_PSP_WEIGHT_6         0x00014000u
#define KXD_VTXELEMENT_PSP_WEIGHT_7         0x00018000u
#define KXD_VTXELEMENT_PSP_WEIGHT_8         0x0001C000u
#define KXD_VTXELEMENT_PSP_BLEND_NONE       0x00000000u
#define KXD_VTXELEMENT_PSP_NORMAL           0x00000000u

/* VTXLISTTYPE of the vertex-list pointer lists */
#define KXD_VTXLIST_PSP_VTXDESC_SINGLE              0x00000001
#define KXD_VTXLIST_PSP_VTXDESC_MULTI               0x00000002
#define KXD_VTXLIST_PSP_VTXDESC_SINGLE_IDX          0x00000004
#define KXD_VTXLIST_PSP_VTXDESC_MULTI_IDX           0x00000008
#define KXD_VTXLIST_PSP_VTXDESC_SINGLE_3SCALE       0x00000400
#define KXD_VTXLIST_PSP_VTXDESC_MULTI_3SCALE        0x00000800
#define KXD_VTXLIST_PSP_VTXDESC_SINGLE_IDX_3SCALE   0x00001000
#define KXD_VTXLIST_PSP_VTXDESC_MULTI_IDX_3SCALE    0x00002000

/*
 * One meshset's descriptor. VTXSTRIDE holds the bytes of weights, texture
 * coordinates, colour, normal and position, each with its padding, then the
 * whole vertex. VTX_VERTEX_NUM counts one copy of the buffer (a list with two
 * UV sets holds two). The records differ only in the position scale.
 */
typedef struct {
    Uint32 flag;
    Uint32 type;
    Uint8 stride[6];
    Uint16 stripNum;
    Uint16 *numList;
    Uint8 *vtxList;
    Sint32 *boneIdxList;
    Sint32 boneIdxNum;
    Sint32 vertexNum;
    Sint32 reserved[2];
    Float32 scale;
} KXS_VTXLIST_PSP_VTXDESC_SINGLE;

typedef KXS_VTXLIST_PSP_VTXDESC_SINGLE KXS_VTXLIST_PSP_VTXDESC_MULTI;

typedef struct {
    Uint32 flag;
    Uint32 type;
    Uint8 stride[6];
    Uint16 stripNum;
    Uint16 *numList;
    Uint8 *vtxList;
    Sint32 *boneIdxList;
    Sint32 boneIdxNum;
    Sint32 vertexNum;
    Sint32 reserved[2];
    Float32 scale3[3];
} KXS_VTXLIST_PSP_VTXDESC_SINGLE_3SCALE;

typedef KXS_VTXLIST_PSP_VTXDESC_SINGLE_3SCALE KXS_VTXLIST_PSP_VTXDESC_MULTI_3SCALE;

#define VTXLIST_FLAG(v) v
#define VTXTYPE(v) v
#define VTXSTRIDE(w, t, c, n, p, all) { w, t, c, n, p, all }
#define VTX_STRIP_NUM(v) v
#define VTX_NUMLIST_PTR(p) p
#define VTX_LIST_PTR(p) p
#define VTX_BONEIDXLIST_PTR(p) p
#define VTX_BONEIDX_NUM(v) v
#define VTX_VERTEX_NUM(v) v
#define VTX_VERTEX_SCALE(v) v
#define VTX_VERTEX_SCALE3(x, y, z) { x, y, z }

/* (end of vertex buffers and descriptors) */



/* ---- primitive lists ------------------------------------------------------------ */

/* (end of primitive lists) */



/* ---- node-ex records -------------------------------------------------------------- */

/* (end of node-ex records) */



/* ---- materials --------------------------------------------------------------------- */

/* (end of materials) */



/* ---- morph target members ----------------------------------------------------------- */

/* Member arrays, one row per vertex in the order of the vertex buffer. */
typedef struct { Float32 x, y, z, w; } KXS_VTXMEMBERTYPE_PSP_POS_F32;
typedef KXS_VTXMEMBERTYPE_PSP_POS_F32 KXS_VTXMEMBERTYPE_PSP_POS_F32_DIFF;
typedef struct { Float32 x, y, z, w; } KXS_VTXMEMBERTYPE_PSP_NRM_F32;
typedef KXS_VTXMEMBERTYPE_PSP_NRM_F32 KXS_VTXMEMBERTYPE_PSP_NRM_F32_DIFF;
typedef struct { Uint8 r, g, b, a; } KXS_VTXMEMBERTYPE_PSP_COL_P32;
typedef struct { Float32 u, v; } KXS_VTXMEMBERTYPE_PSP_TEX_F32_DIFF;

#define MT_POS_F32(x, y, z) { x, y, z, 1.0f }
#define MT_POS_F32_D(x, y, z) { x, y, z, 0.0f }
#define MT_NRM_F32(x, y, z) { x, y, z, 1.0f }
#define MT_NRM_F32_D(x, y, z) { x, y, z, 0.0f }
#define MT_COL_P32(r, g, b, a) { r, g, b, a }
#define MT_ST2_F32_D(u, v) { u, v }

#define KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_NULL        0
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_F32         1
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_F32_DIFF    2
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_NULL        0
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_F32         16
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_F32_DIFF    32
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_COL_NULL        0
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_COL_P32         512
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_TEX_NULL        0
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_TEX_F32_DIFF    8192
#define KXD_VTXMEMBER_PSP_MORPH_TARGET_WEIGHT_NULL     0

/* MTGTTYPE of the per-target lists "kxmorphtgtptr_" (KXS_VTXLISTPTR). */
#define KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET          16
#define KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET_NULL     32

typedef struct {
    Sint32 type;
    void *ptr;
} KXS_VTXMEMBER_PSP_MORPH_TARGET;

/* One descriptor per meshset and target: the strip count, then position,
 * normal, colour, texture coordinate and weight members. */
typedef struct {
    Sint32 stripNum;
    KXS_VTXMEMBER_PSP_MORPH_TARGET position;
    KXS_VTXMEMBER_PSP_MORPH_TARGET normal;
    KXS_VTXMEMBER_PSP_MORPH_TARGET color;
    KXS_VTXMEMBER_PSP_MORPH_TARGET texture;
    KXS_VTXMEMBER_PSP_MORPH_TARGET weight;
} KXS_VTXLIST_PSP_VTXDESC_MORPH_TARGET;

/* MTVTX_DESC comes from kxformat_d3d9.h. */
#define MTVTX_STP_NUM(v) v
#define MTVTX_POSITION(...) { __VA_ARGS__ }
#define MTVTX_NORMAL(...) { __VA_ARGS__ }
#define MTVTX_COLOR(...) { __VA_ARGS__ }
#define MTVTX_TEXTURE(...) { __VA_ARGS__ }
#define MTVTX_WEIGHT(...) { __VA_ARGS__ }
#define MTVTX_POS_TYPE(v) v
#define MTVTX_POS_PTR(p) p
#define MTVTX_NRM_TYPE(v) v
#define MTVTX_NRM_PTR(p) p
#define MTVTX_COL_TYPE(v) v
#define MTVTX_COL_PTR(p) p
#define MTVTX_TEX_TYPE(v) v
#define MTVTX_TEX_PTR(p) p
#define MTVTX_WGT_TYPE(v) v
#define MTVTX_WGT_PTR(p) p

/* (end of morph target members) */

#endif /* KXFORMAT_PSP_H */
