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

/* Indexed primitives: a meshset's strips as one run of 16-bit indices; the
 * strip lengths are in the vertex descriptor. */
#define KXD_PRIMTYPE_IDX                  1

/* PRIMTYPE of a primitive-list pointer entry. */
#define KXD_PRIMITIVE_PSP_NONE            0
#define KXD_PRIMITIVE_PSP_PRIMDESC_IDX    1
#define KXD_PRIMTYPE_PSP_NONE             0

typedef struct {
    Sint32 primType;
    Uint16 *idxList;
    Sint32 idxNum;
    Sint32 reserved;
} KXS_PRIMLIST_PSP_PRIMDESC;

#define PRIMDESC_IDX(...) { __VA_ARGS__ }
#define KXF_PRIMTYPE(v) v
#define PRIM_IDXLIST_PTR(p) p
#define PRIM_IDX_NUM(v) v

/* (end of primitive lists) */



/* ---- node-ex records: kxformat_nodeex.h ---------------------------------------- */

#include "kxformat_nodeex.h"



/* ---- materials --------------------------------------------------------------------- */

/* Command words: the graphics engine's command byte in bits 24-31, the
 * argument in bits 0-23. Colours are 8-bit components, red lowest; floats go
 * as the upper 24 bits of their bit pattern. */
#define KXD_PSPCMD(cmd, arg) ((Uint32)(cmd) << 24 | ((Uint32)(arg) & 0xFFFFFFu))
#define KXD_PSPCMD_RGB(cmd, r, g, b) \
    KXD_PSPCMD(cmd, ((Uint32)(b) & 0xFFu) << 16 | ((Uint32)(g) & 0xFFu) << 8 | ((Uint32)(r) & 0xFFu))

#define CMD_NOP                         KXD_PSPCMD(0x00, 0)
#define CMD_RET                         KXD_PSPCMD(0x0B, 0)
#define CMD_MEC(r, g, b)                KXD_PSPCMD_RGB(0x54, r, g, b)
#define CMD_MAC(r, g, b)                KXD_PSPCMD_RGB(0x55, r, g, b)
#define CMD_MDC(r, g, b)                KXD_PSPCMD_RGB(0x56, r, g, b)
#define CMD_MSC(r, g, b)                KXD_PSPCMD_RGB(0x57, r, g, b)
#define CMD_MAA(a)                      KXD_PSPCMD(0x58, (Uint32)(a) & 0xFFu)
#define CMD_MK(bits)                    KXD_PSPCMD(0x5B, (Uint32)(bits) >> 8)
#define CMD_CTE(on)                     KXD_PSPCMD(0x27, on)
#define CMD_ATE(on)                     KXD_PSPCMD(0x22, on)
#define CMD_ZTE(on)                     KXD_PSPCMD(0x23, on)
#define CMD_ABE(on)                     KXD_PSPCMD(0x21, on)
#define CMD_LOE(on)                     KXD_PSPCMD(0x28, on)
#define CMD_ZMSK(mask)                  KXD_PSPCMD(0xE7, mask)
#define CMD_PMSK1(rgb)                  KXD_PSPCMD(0xE8, rgb)
#define CMD_PMSK2(a)                    KXD_PSPCMD(0xE9, a)
#define CMD_ATEST(func, ref, mask) \
    KXD_PSPCMD(0xDB, ((Uint32)(mask) & 0xFFu) << 16 | ((Uint32)(ref) & 0xFFu) << 8 | ((Uint32)(func) & 0xFFu))
#define CMD_ZTEST(func)                 KXD_PSPCMD(0xDE, func)
#define CMD_BLEND(src, dst, op) \
    KXD_PSPCMD(0xDF, ((Uint32)(op) & 0xFFu) << 8 | ((Uint32)(dst) & 0xFu) << 4 | ((Uint32)(src) & 0xFu))
#define CMD_FIXA(rgb)                   KXD_PSPCMD(0xE0, rgb)
#define CMD_FIXB(rgb)                   KXD_PSPCMD(0xE1, rgb)
#define CMD_LOP(op)                     KXD_PSPCMD(0xE6, op)
#define CMD_SU(bits)                    KXD_PSPCMD(0x48, (Uint32)(bits) >> 8)
#define CMD_SV(bits)                    KXD_PSPCMD(0x49, (Uint32)(bits) >> 8)
#define CMD_TU(bits)                    KXD_PSPCMD(0x4A, (Uint32)(bits) >> 8)
#define CMD_TV(bits)                    KXD_PSPCMD(0x4B, (Uint32)(bits) >> 8)
#define CMD_TWRAP(u, v)                 KXD_PSPCMD(0xC7, ((Uint32)(v) & 0xFFu) << 8 | ((Uint32)(u) & 0xFFu))
#define CMD_TLEVEL(mode, bias)          KXD_PSPCMD(0xC8, ((Uint32)(bias) & 0xFFu) << 16 | ((Uint32)(mode) & 0xFFu))
#define CMD_TFUNC(func, comp, dbl) \
    KXD_PSPCMD(0xC9, ((Uint32)(dbl) & 0xFFu) << 16 | ((Uint32)(comp) & 0xFFu) << 8 | ((Uint32)(func) & 0xFFu))
#define CMD_TEC(rgb)                    KXD_PSPCMD(0xCA, rgb)
#define CMD_TSLOPE(bits)                KXD_PSPCMD(0xD0, (Uint32)(bits) >> 8)
#define CMD_LMODE(mode)                 KXD_PSPCMD(0x5E, mode)

#define KXD_POFUNC_PSP_NEVER            0
#define KXD_POFUNC_PSP_ALWAYS           1
#define KXD_POFUNC_PSP_EQUAL            2
#define KXD_POFUNC_PSP_NOTEQUAL         3
#define KXD_POFUNC_PSP_LESS             4
#define KXD_POFUNC_PSP_LEQUAL           5
#define KXD_POFUNC_PSP_GREATER          6
#define KXD_POFUNC_PSP_GEQUAL           7

#define KXD_ABLENDOP_PSP_ADD            0
#define KXD_ABLENDOP_PSP_SUB            1
#define KXD_ABLENDOP_PSP_REV_SUB        2
#define KXD_ABLENDOP_PSP_MIN            3
#define KXD_ABLENDOP_PSP_MAX            4
#define KXD_ABLENDOP_PSP_ABS            5

#define KXD_LOGICOP_PSP_CLEAR           0
#define KXD_LOGICOP_PSP_AND             1
#define KXD_LOGICOP_PSP_AND_REV         2
#define KXD_LOGICOP_PSP_COPY            3
#define KXD_LOGICOP_PSP_AND_INVERT      4
#define KXD_LOGICOP_PSP_NOOP            5
#define KXD_LOGICOP_PSP_XOR             6
#define KXD_LOGICOP_PSP_OR              7
#define KXD_LOGICOP_PSP_NOR             8
#define KXD_LOGICOP_PSP_EQUIV           9
#define KXD_LOGICOP_PSP_INVERT          10
#define KXD_LOGICOP_PSP_OR_REV          11
#define KXD_LOGICOP_PSP_COPY_INVERT     12
#define KXD_LOGICOP_PSP_OR_INVERT       13
#define KXD_LOGICOP_PSP_NAND            14
#define KXD_LOGICOP_PSP_SET             15

#define KXD_WRAPMODE_PSP_REPEAT         0
#define KXD_WRAPMODE_PSP_CLAMP          1

#define KXD_TEXFUNC_PSP_MODULATE        0
#define KXD_TEXFUNC_PSP_DECAL           1
#define KXD_TEXFUNC_PSP_BLEND           2
#define KXD_TEXFUNC_PSP_REPLACE         3
#define KXD_TEXFUNC_PSP_ADD             4

#define KXD_COLCOMPONENT_RGB            0
#define KXD_COLCOMPONENT_RGBA           1
#define KXD_COLDOUBLE_DISABLE           0
#define KXD_COLDOUBLE_ENABLE            1

#define KXD_TEXLOD_PSP_AUTO             0
#define KXD_TEXLOD_PSP_CONSTANT         1
#define KXD_TEXLOD_PSP_SLOPE            2

#define KXD_CALCMODE_SINGLE             0
#define KXD_CALCMODE_SEPARATE           1

#define KXD_MATFLAG_DOUBLESIDE          0x00000001u
#define KXD_MATFLAG_DISABLE_LIGHTING    0x00000002u
#define KXD_MATFLAG_DISABLE_FOGGING     0x00000004u
#define KXD_MATFLAG_HIDE                0x00000008u
#define KXD_MATFLAG_NOTEXTURE           0x00010000u
#define KXD_MATFLAG_TEXTURE1            0x00020000u
#define KXD_MATFLAG_TEXTURE2            0x00040000u
#define KXD_MATFLAG_CALLBACK            0x80000000u

#define KXD_TEXMAPTYPE_NOTEXTURE        0x00000000u
#define KXD_TEXMAPTYPE_ENVIRONMENT      0x00000100u
#define KXD_TEXMAPTYPE_TEXCOORD0        0x00000200u
#define KXD_TEXMAPTYPE_TEXCOORD1        0x00000400u
#define KXD_TEXMAPTYPE_UV_OFFSET        0x00010000u
#define KXD_TEXMAPTYPE_UV_SCALE         0x00020000u
#define KXD_TEXMAPTYPE_CALLBACK         0x80000000u

/* MAT_TYPE of the material pointer list. */
#define KXD_MATTYPE_DATA_SINGLE         1
#define KXD_MATTYPE_DATA_MULTI          2

/* The command list of the first pass: colours, then tests and blending,
 * texture mapping, padding and the return the runtime calls into. */
typedef struct {
    Uint32 color[12];
    Uint32 logic[16];
    Uint32 texMap[12];
    Uint32 nop[3];
    Uint32 ret;
} KXS_MATERIAL_CMD_PSP;

/* The second pass changes only the tests, blending and texture mapping. */
typedef struct {
    Uint32 logic[16];
    Uint32 texMap[12];
    Uint32 nop[3];
    Uint32 ret;
} KXS_MATERIAL_CMD2ND_PSP;

/* No or one texture; aligned to 32 bytes in the binary file. */
typedef struct {
    Uint32 matFlag;
    Uint32 user;
    Uint32 texMapFlag;
    KXS_MATERIAL_CMD_PSP cmd;
    Sint32 texIndex;         /* -1 without texture */
    Float32 texBlend;
    void *texInfo;
    Uint32 reserved0, reserved1;
} KXS_MATERIAL_SINGLE_TEX_CMD;

/* Two textures, one per pass. */
typedef struct {
    Uint32 matFlag;
    Uint32 user;
    Uint32 texMapFlag1, texMapFlag2;
    KXS_MATERIAL_CMD_PSP cmd1st;
    KXS_MATERIAL_CMD2ND_PSP cmd2nd;
    Sint32 texIndex1, texIndex2;
    Float32 texBlend1, texBlend2;
    void *texInfo1, *texInfo2;
    Uint32 reserved0, reserved1, reserved2;
} KXS_MATERIAL_MULTI_TEX_CMD;

#define SINGLETEX(...) { __VA_ARGS__ }
#define MULTITEX(...) { __VA_ARGS__ }
#define MAT_FLAG(v) v
#define MAT_USER(v) v
#define TEX_MAP_FLAG(v) v
#define TEX_MAP_FLAG1(v) v
#define TEX_MAP_FLAG2(v) v
#define MAT_CMD(...) { __VA_ARGS__ }
#define MAT_CMD1ST(...) { __VA_ARGS__ }
#define MAT_CMD2ND(...) { __VA_ARGS__ }
#define MAT_COLOR(...) { __VA_ARGS__ }
#define MAT_LOGIC(...) { __VA_ARGS__ }
#define MAT_TEXMAP(...) { __VA_ARGS__ }
#define TEX_INDEX(v) v
#define TEX_INDEX1(v) v
#define TEX_INDEX2(v) v
#define MAT_TEX_BLEND(v) v
#define MAT_TEX_BLEND1(v) v
#define MAT_TEX_BLEND2(v) v
#define TEX_INFO(p) p
#define TEX_INFO1(p) p
#define TEX_INFO2(p) p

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
