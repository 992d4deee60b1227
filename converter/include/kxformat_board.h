/*
 * kxformat_board.h - runtime data records of the board family (the OpenGL
 * targets): member vertex arrays with their descriptors, index arrays with
 * primitive descriptors, meshsets with reserved words, morph target arrays
 * and the OpenGL material records.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list. Include
 * this header (or define KXFORMAT_BOARD before kxformat.h) in place of the
 * Direct3D family; the records both families share come from kxformat_d3d9.h.
 * Enumerated values are the OpenGL constants they are named after.
 */
#ifndef KXFORMAT_BOARD_H
#define KXFORMAT_BOARD_H

#ifndef KXFORMAT_BOARD
#define KXFORMAT_BOARD
#endif

#include "kxformat.h"

/* The C type of float arrays. */
typedef Float32 Float;

/* Before the shared records: the subobject record points to it. */
typedef struct {
    /* No member is a pointer, so the record is 48 bytes on the host as well as in the file, and
       nothing in it is relocated. */
    Float32 center[3];
    Float32 radius;
    Sint32 node;
    Sint32 matrix;
    Sint32 material;
    Sint32 vtxList;
    Sint32 primList;
    /* Declared in descending order, so a positional initializer gives reserved2 first and
       reserved0 last. */
    Uint32 reserved2;
    Uint32 reserved1;
    Uint32 reserved0;
} KXS_MESHSET;

#include "kxformat_d3d9.h"

/* ---- vertex arrays ------------------------------------------------------------ */

#define KXD_VTXTYPE_GL_VERTEXDESC                    0x00000001
#define KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET       0x00000002
#define KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET_NULL  0x00000004

/* One bit per member array. The texture sets are consecutive shifts of TEX0: set 2 is 0x100 << 2 =
   0x400. */
#define KXD_VTXARRAYTYPE_GL_POS                 0x00000001u
#define KXD_VTXARRAYTYPE_GL_WGT                 0x00000002u
#define KXD_VTXARRAYTYPE_GL_MTXIDX              0x00000004u
#define KXD_VTXARRAYTYPE_GL_NRM                 0x00000008u
#define KXD_VTXARRAYTYPE_GL_COL                 0x00000010u
#define KXD_VTXARRAYTYPE_GL_COL2                0x00000020u
#define KXD_VTXARRAYTYPE_GL_TAN                 0x00000040u
#define KXD_VTXARRAYTYPE_GL_BNRM                0x00000080u
#define KXD_VTXARRAYTYPE_GL_TEX0                0x00000100u
#define KXD_VTXARRAYTYPE_GL_TEX1                0x00000200u
#define KXD_VTXARRAYTYPE_GL_TEX2                0x00000400u
#define KXD_VTXARRAYTYPE_GL_TEX3                0x00000800u
/* Modifier bits, kept clear of the member bits so both fit one word. Mask with 0xFFF before
   comparing: 0x80000001 is still a position array, but an equality test against GL_POS fails. */
#define KXD_VTXARRAYTYPE_REVERSE_TANGENT        0x10000000u
#define KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL    0x40000000u
#define KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF      0x80000000u

/* The component widths are 1, 1, 2, 2 and 4 bytes, in the order listed. */
#define KXD_DATATYPE_GL_BYTE            5120
#define KXD_DATATYPE_GL_UNSIGNED_BYTE   5121
#define KXD_DATATYPE_GL_SHORT           5122
#define KXD_DATATYPE_GL_UNSIGNED_SHORT  5123
#define KXD_DATATYPE_GL_FLOAT           5126

/* Elements of the member arrays: positions restore as (x, y, z) / s. */
#define POS_4S(x, y, z, s) x, y, z, s
/* These expand to bare comma lists without cast or scaling, so the element type of the enclosing
   array decides what is stored. An array of n POS_3F elements has 3 * n floats. */
#define POS_3F(x, y, z) x, y, z
/* Expands exactly as POS_3F does, so the stored numbers alone do not tell differences from
   absolute positions. */
#define POS_3F_DIFF(x, y, z) x, y, z
/* The weight forms stop at three components and the matrix index forms at four, so do not assume
   that both arrays of a vertex list have the same component count. */
#define WGT_1UB(a) a
#define WGT_2UB(a, b) a, b
#define WGT_3UB(a, b, c) a, b, c
#define MTXIDX_1UB(a) a
#define MTXIDX_2UB(a, b) a, b
#define MTXIDX_3UB(a, b, c) a, b, c
#define MTXIDX_4UB(a, b, c, d) a, b, c, d
#define NRM_3B(x, y, z) x, y, z
#define NRM_3S(x, y, z) x, y, z
#define NRM_3F(x, y, z) x, y, z
#define NRM_3F_DIFF(x, y, z) x, y, z
#define TAN_3B(x, y, z) x, y, z
#define TAN_3S(x, y, z) x, y, z
#define TAN_3F(x, y, z) x, y, z
#define TAN_3F_DIFF(x, y, z) x, y, z
#define BNRM_3B(x, y, z) x, y, z
#define BNRM_3S(x, y, z) x, y, z
#define BNRM_3F(x, y, z) x, y, z
#define BNRM_3F_DIFF(x, y, z) x, y, z
#define COL_4UB(r, g, b, a) r, g, b, a
#define COL_3UB(r, g, b) r, g, b
#define COL2_3UB(r, g, b) r, g, b
#define TEX_2S(u, v) u, v
#define TEX_2F(u, v) u, v

/* Size, data type, stride and pointer follow the argument order of the glVertexPointer family,
   where size counts components and stride counts bytes. Three floats are size 3 but occupy 12
   bytes. The record is 20 bytes in the file and 24 on a host with 64-bit pointers, so sizeof must
   not be used to step through file data. */
typedef struct {
    Uint32 type;
    Sint32 size;
    Uint32 dataType;
    Sint32 stride;
    void *ptr;
} KXS_VTXARRAY_GL;

/* The braces make a positional initializer. The VA_ wrappers only label their values and check
   nothing, so they must stay in the member order of KXS_VTXARRAY_GL; a swapped pair of integers
   still compiles. */
#define VTXARRAY(...) { __VA_ARGS__ }
#define VA_TYPE(v) v
#define VA_SIZE(v) v
#define VA_DATATYPE(v) v
#define VA_STRIDE(v) v
#define VA_PTR(p) p

/* Nine words, 36 bytes, in the file. With 64-bit pointers the host record grows to 64 bytes
   including padding, so members have to be converted one by one rather than copied as a block. */
typedef struct {
    Uint32 type;
    Sint32 nVtx;
    Sint32 nArray;
    KXS_VTXARRAY_GL *pArray;
    Sint32 bufSize;   /* from the first array's start to the last one's end */
    /* Gaps between arrays count towards bufSize. For 100 vertices, 12-byte positions directly
       followed by 12-byte normals span 2400 bytes; 16 bytes of padding between them would make it
       2416. */
    void *pBuf;
    /* Skinning indices take two steps: the vertex names a palette entry and the entry names the
       node matrix. With pMtx = {4, 9, 17}, vertex index 2 means matrix 17. This lets byte-sized
       vertex indices reach matrix numbers above 255. */
    Sint32 nMtx;
    Uint16 *pMtx;     /* node matrix index per palette entry */
    Uint32 bufName;
} KXS_VTXLIST_GL_DESC;

#define VDESC_TYPE(v) v
#define VDESC_N_VTX(v) v
#define VDESC_N_ARRAY(v) v
#define VDESC_P_ARRAY(p) p
#define VDESC_BUFSIZE(v) v
#define VDESC_P_BUF(p) p
#define VDESC_N_MTX(v) v
#define VDESC_P_MTX(p) p
#define VDESC_BUFNAME(v) v

/* ---- primitives and meshsets ------------------------------------------------------ */

#define KXD_PRIMMODE_GL_TRIANGLE_STRIP   5
#define KXD_PRIMTYPE_GL_PRIMITIVEDESC    1

/* The first five members are the arguments of glMultiDrawElements in call order: mode, counts,
   index type, index pointers, number of draws. */
typedef struct {
    Uint32 mode;
    /* Runs parallel to pIndex, with nPrim entries in both. Counts {5, 4} describe two strips of 3
       and 2 triangles, since a strip of n indices yields n - 2. */
    Sint32 *pCount;    /* indices per strip */
    /* Has to agree with the Uint16 index pointers below, which corresponds to
       KXD_DATATYPE_GL_UNSIGNED_SHORT. */
    Uint32 dataType;
    /* A pointer to an array of pointers: in the file the array's entries are offsets too, so they
       need relocating as well as this member. */
    Uint16 **pIndex;   /* first index of each strip */
    Sint32 nPrim;
    /* Divide by 2 for the number of indices: strips of 5 and 4 indices stored back to back take 18
       bytes, the second starting at byte 10. */
    Sint32 bufSize;    /* bytes of index data */
    Uint16 *pBuf;
    Uint32 bufName;
} KXS_PRIMLIST_GL_DESC;

#define PRIMDESC(...) { __VA_ARGS__ }
#define PDESC_MODE(v) v
#define PDESC_P_COUNT(p) p
#define PDESC_DATATYPE(v) v
#define PDESC_P_INDEX(p) p
#define PDESC_N_PRIM(v) v
#define PDESC_BUFSIZE(v) v
#define PDESC_P_BUF(p) p
#define PDESC_BUFNAME(v) v


/* Listed in the order the meshset record declares its reserved words, highest number first. */
#define MSST_RESERVED2(v) v
#define MSST_RESERVED1(v) v
#define MSST_RESERVED0(v) v

/* ---- materials ---------------------------------------------------------------------- */

#define KXD_MATTYPE_GL_STDSHADERDESC   2
/* The material kinds in this header have the values 1, 2, 4 and 8, one bit apiece, so they can be
   tested by mask. */
#define KXD_MATTYPE_GL_USERPROFILE     4

/* The write bits are negative: a zero word leaves depth and colour writing on. Masking out all
   four colour channels while keeping depth is 0x200 | 0x400 | 0x800 | 0x1000 = 0x1E00. */
#define KXD_MATFLAG_DOUBLESIDE                  0x00000001u
#define KXD_MATFLAG_DISABLE_LIGHTING            0x00000002u
#define KXD_MATFLAG_DISABLE_FOGGING             0x00000004u
#define KXD_MATFLAG_TWOSIDED_LIGHTING           0x00000008u
#define KXD_MATFLAG_TWOSIDED_MATERIAL           0x00000010u
#define KXD_MATFLAG_DISABLE_DEPTH_WRITING       0x00000100u
#define KXD_MATFLAG_DISABLE_COLOR_R_WRITING     0x00000200u
#define KXD_MATFLAG_DISABLE_COLOR_G_WRITING     0x00000400u
#define KXD_MATFLAG_DISABLE_COLOR_B_WRITING     0x00000800u
#define KXD_MATFLAG_DISABLE_COLOR_A_WRITING     0x00001000u
#define KXD_MATFLAG_CALLBACK                    0x80000000u

/* Unlike the write bits of the material flags, these switch things on, so zero requests no
   blending and no tests. Separate blending with a depth test is 0x1 | 0x2 | 0x10 = 0x13. */
#define KXD_MATLOGICFLAG_ENABLE_BLEND           0x00000001u
#define KXD_MATLOGICFLAG_BLEND_FUNC_SEPARATE    0x00000002u
#define KXD_MATLOGICFLAG_ENABLE_LOGIC_OP        0x00000004u
#define KXD_MATLOGICFLAG_ENABLE_ALPHA_TEST      0x00000008u
#define KXD_MATLOGICFLAG_ENABLE_DEPTH_TEST      0x00000010u

/* The constant-colour factors lie above 0x7FFF, so they need an unsigned 16-bit member; a signed
   one would turn them negative. */
#define KXD_BLENDFUNC_GL_ZERO                       0x0000
#define KXD_BLENDFUNC_GL_ONE                        0x0001
#define KXD_BLENDFUNC_GL_SRC_COLOR                  0x0300
#define KXD_BLENDFUNC_GL_ONE_MINUS_SRC_COLOR        0x0301
#define KXD_BLENDFUNC_GL_SRC_ALPHA                  0x0302
#define KXD_BLENDFUNC_GL_ONE_MINUS_SRC_ALPHA        0x0303
#define KXD_BLENDFUNC_GL_DST_ALPHA                  0x0304
#define KXD_BLENDFUNC_GL_ONE_MINUS_DST_ALPHA        0x0305
#define KXD_BLENDFUNC_GL_DST_COLOR                  0x0306
#define KXD_BLENDFUNC_GL_ONE_MINUS_DST_COLOR        0x0307
#define KXD_BLENDFUNC_GL_SRC_ALPHA_SATURATE         0x0308
#define KXD_BLENDFUNC_GL_CONSTANT_COLOR             0x8001
#define KXD_BLENDFUNC_GL_ONE_MINUS_CONSTANT_COLOR   0x8002
#define KXD_BLENDFUNC_GL_CONSTANT_ALPHA             0x8003
#define KXD_BLENDFUNC_GL_ONE_MINUS_CONSTANT_ALPHA   0x8004

/* The values are not contiguous: 0x8009 is no operation, so a table indexed by value needs a hole
   there. MIN and MAX ignore the blend factors in OpenGL. */
#define KXD_BLENDOP_GL_FUNC_ADD                0x8006
#define KXD_BLENDOP_GL_MIN                     0x8007
#define KXD_BLENDOP_GL_MAX                     0x8008
#define KXD_BLENDOP_GL_FUNC_SUBTRACT           0x800A
#define KXD_BLENDOP_GL_FUNC_REVERSE_SUBTRACT   0x800B

/* All sixteen operations are contiguous, so value - 0x1500 is a usable table index. In OpenGL an
   enabled logic operation takes the place of blending. */
#define KXD_LOGICOP_GL_CLEAR           0x1500
#define KXD_LOGICOP_GL_AND             0x1501
#define KXD_LOGICOP_GL_AND_REVERSE     0x1502
#define KXD_LOGICOP_GL_COPY            0x1503
#define KXD_LOGICOP_GL_AND_INVERTED    0x1504
#define KXD_LOGICOP_GL_NOOP            0x1505
#define KXD_LOGICOP_GL_XOR             0x1506
#define KXD_LOGICOP_GL_OR              0x1507
#define KXD_LOGICOP_GL_NOR             0x1508
#define KXD_LOGICOP_GL_EQUIV           0x1509
#define KXD_LOGICOP_GL_INVERT          0x150A
#define KXD_LOGICOP_GL_OR_REVERSE      0x150B
#define KXD_LOGICOP_GL_COPY_INVERTED   0x150C
#define KXD_LOGICOP_GL_OR_INVERTED     0x150D
#define KXD_LOGICOP_GL_NAND            0x150E
#define KXD_LOGICOP_GL_SET             0x150F

/* The low three bits mean less, equal and greater, with the incoming value on the left: LEQUAL is
   1 | 2 = 3, and ALWAYS is 7. */
#define KXD_CMPFUNC_GL_NEVER      0x0200
#define KXD_CMPFUNC_GL_LESS       0x0201
#define KXD_CMPFUNC_GL_EQUAL      0x0202
#define KXD_CMPFUNC_GL_LEQUAL     0x0203
#define KXD_CMPFUNC_GL_GREATER    0x0204
#define KXD_CMPFUNC_GL_NOTEQUAL   0x0205
#define KXD_CMPFUNC_GL_GEQUAL     0x0206
#define KXD_CMPFUNC_GL_ALWAYS     0x0207

#define KXD_WRAPMODE_GL_CLAMP              0x2900
#define KXD_WRAPMODE_GL_REPEAT             0x2901
#define KXD_WRAPMODE_GL_CLAMP_TO_BORDER    0x812D
#define KXD_WRAPMODE_GL_CLAMP_TO_EDGE      0x812F
#define KXD_WRAPMODE_GL_MIRRORED_REPEAT    0x8370

/* NEAREST and LINEAR are the only values OpenGL accepts for magnification; the mipmap forms are
   for minification. */
#define KXD_TEXFILTER_GL_NEAREST                  0x2600
#define KXD_TEXFILTER_GL_LINEAR                   0x2601
#define KXD_TEXFILTER_GL_NEAREST_MIPMAP_NEAREST   0x2700
#define KXD_TEXFILTER_GL_LINEAR_MIPMAP_NEAREST    0x2701
#define KXD_TEXFILTER_GL_NEAREST_MIPMAP_LINEAR    0x2702
#define KXD_TEXFILTER_GL_LINEAR_MIPMAP_LINEAR     0x2703

/* The map kinds fill the low 20 bits, so a mask of 0x000FFFFF separates them from the modifiers in
   the top four. */
#define KXD_TEXTURETYPE_NORMAL_MAP            0x00000001u
#define KXD_TEXTURETYPE_BASE_MAP              0x00000002u
#define KXD_TEXTURETYPE_DECAL_MAP             0x00000004u
#define KXD_TEXTURETYPE_SPECULAR_MAP          0x00000008u
#define KXD_TEXTURETYPE_MODULATE_MAP          0x00000010u
#define KXD_TEXTURETYPE_ADD_MAP               0x00000020u
#define KXD_TEXTURETYPE_OPACITY_MAP           0x00000040u
#define KXD_TEXTURETYPE_DECAL2_MAP            0x00000080u
#define KXD_TEXTURETYPE_DECAL3_MAP            0x00000100u
#define KXD_TEXTURETYPE_SHININESS_MAP         0x00000200u
#define KXD_TEXTURETYPE_DUALPARABOLOID_MAP    0x00000400u
#define KXD_TEXTURETYPE_ENVMASK_MAP           0x00000800u
#define KXD_TEXTURETYPE_USER1_MAP             0x00001000u
#define KXD_TEXTURETYPE_USER2_MAP             0x00002000u
#define KXD_TEXTURETYPE_USER3_MAP             0x00004000u
#define KXD_TEXTURETYPE_USER4_MAP             0x00008000u
#define KXD_TEXTURETYPE_USER5_MAP             0x00010000u
#define KXD_TEXTURETYPE_USER6_MAP             0x00020000u
#define KXD_TEXTURETYPE_USER7_MAP             0x00040000u
#define KXD_TEXTURETYPE_USER8_MAP             0x00080000u
#define KXD_TEXTURETYPE_NORMAL_MAP_AXLY       0x10000000u
#define KXD_TEXTURETYPE_UV_SCALE              0x20000000u
#define KXD_TEXTURETYPE_NO_UV_TRANSFORM       0x40000000u
#define KXD_TEXTURETYPE_CALLBACK              0x80000000u

/* Negative values select generated coordinates instead of a vertex set, so the member must stay
   signed and be checked before it is used as an index. */
#define KXE_TEXCOORDTYPE_SPHERE_MAP           (-1)
#define KXE_TEXCOORDTYPE_DUALPARABOLOID_MAP   (-3)
#define KXE_TEXCOORDTYPE_TEXCOORD0            0
#define KXE_TEXCOORDTYPE_TEXCOORD1            1
#define KXE_TEXCOORDTYPE_TEXCOORD2            2
#define KXE_TEXCOORDTYPE_TEXCOORD3            3
#define KXE_TEXCOORDTYPE_TEXCOORD4            4
#define KXE_TEXCOORDTYPE_TEXCOORD5            5
#define KXE_TEXCOORDTYPE_TEXCOORD6            6
#define KXE_TEXCOORDTYPE_TEXCOORD7            7
#define KXE_TEXCOORDTYPE_TEXCOORD8            8
#define KXE_TEXCOORDTYPE_TEXCOORD9            9

/* 40 bytes. */
typedef struct {
    Uint32 logFlag;
    /* Four 16-bit values here and four more after the colour keep the floats 4-byte aligned
       without padding: blendCol starts at byte 12, blendOp at 28 and alphaRef at 36. */
    Uint16 srcFactorRgb, dstFactorRgb, srcFactorAlpha, dstFactorAlpha;
    Float32 blendCol[4];
    Uint16 blendOp, logicOp, alphaFunc, depthFunc;
    Float32 alphaRef;
} KXS_MATERIAL_LOGIC;

/* MAT_BLENDCOL adds four values without braces of its own, which fill blendCol in sequence.
   Leaving one out would move the blend operation into blendCol[3] and shift whatever follows. */
#define MAT_LOGIC(...) { __VA_ARGS__ }
#define MAT_LOGFLAG(v) v
#define MAT_SRC_FACTOR_RGB(v) v
#define MAT_DST_FACTOR_RGB(v) v
#define MAT_SRC_FACTOR_ALPHA(v) v
#define MAT_DST_FACTOR_ALPHA(v) v
#define MAT_BLENDCOL(r, g, b, a) r, g, b, a
#define MAT_BLENDOP(v) v
#define MAT_LOGICOP(v) v
#define MAT_ALPHAFUNC(v) v
#define MAT_DEPTHFUNC(v) v
#define MAT_ALPHAREF(v) v

#define TEX_BORDER_COLOR(r, g, b, a) r, g, b, a

/* The PlayStation 3 form (kxformat_ps3.h) adds a mip filter and drops the
 * LOD record; the texture map descriptor is completed there. */
#ifndef KXFORMAT_PS3
typedef struct {
    Uint16 magFilter;
    Uint16 minFilter;
    Float32 anisotropy;
} KXS_TEXTURE_FILTERMODE;
#endif

/* In OpenGL the bias is added before the clamp to minLod and maxLod, and the result counts from
   baseLevel: with baseLevel 2, a level of detail of 0 samples mip level 2. */
typedef struct {
    Sint32 baseLevel;
    Sint32 maxLevel;
    Float32 minLod;
    Float32 maxLod;
    Float32 lodBias;
} KXS_TEXTURE_LOD_PARAM;

#define TEX_BASE_LEVEL(v) v
#define TEX_MIN_LOD(v) v
#define TEX_MAX_LOD(v) v

/* Declared outside the guard so that the material descriptions below can point to it in either
   form. Until the structure is completed, sizeof and indexing do not compile. */
typedef struct KXS_MATERIAL_STDSHADER_TEXMAP_DESC KXS_MATERIAL_STDSHADER_TEXMAP_DESC;

#ifndef KXFORMAT_PS3
/* 64 bytes in the file, 80 on a host with 64-bit pointers. */
struct KXS_MATERIAL_STDSHADER_TEXMAP_DESC {
    Uint32 mapType;
    Sint32 index;
    Sint32 texCoord;
    Float32 blend;
    Float32 offset[2];
    Float32 scale[2];
    Uint32 wrapS;
    Uint32 wrapT;
    KXS_RGBA *pBorderColor;
    KXS_TEXTURE_FILTERMODE *pFilterMode;
    KXS_TEXTURE_LOD_PARAM *pLodParam;
    void *pTexInfo;
    Sint32 reserved1;
    Sint32 reserved0;
};
#endif

#define TEX_STD_P_BORDER_COLOR(p) p

typedef struct {
    Uint32 flag;
    Uint32 user;
    KXS_MATERIAL_STDSHADER_COLOR *pColor;
    KXS_MATERIAL_LOGIC *pLogic;
    Uint32 texType;
    Sint32 nTex;
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC *pTexDesc;
} KXS_MATERIAL_STDSHADER_DESC;

/* The first seven members repeat KXS_MATERIAL_STDSHADER_DESC in order, so a change to one must be
   made in the other. The extra word makes the file record 32 bytes instead of 28. */
typedef struct {
    Uint32 flag;
    Uint32 user;
    KXS_MATERIAL_STDSHADER_COLOR *pColor;
    KXS_MATERIAL_LOGIC *pLogic;
    Uint32 texType;
    Sint32 nTex;
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC *pTexDesc;
    Uint32 userProf;
} KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE;

/* Two older fixed-function material kinds the board's converter does not
 * write; the runtime library draws and copies them and the viewer loads
 * them (not in the PlayStation 3 form). Kind 0x1 (7 words): flags, user word, front and back colour records
 * (the 76-byte layout of the standard-shader one), the 40-byte logic record,
 * and 80-byte texture descriptors. */
#ifndef KXFORMAT_PS3
typedef KXS_MATERIAL_STDSHADER_COLOR KXS_MATERIAL_GL_COLOR;

/* Operand i modifies source i, and the mode decides how many of the three are used. GL_INTERPOLATE
   uses all: a0 * a2 + a1 * (1 - a2), so 0.8, 0.4 and 0.25 give 0.5. */
typedef struct KXS_MATERIAL_GL_COMBINE {
    Uint16 combineRgb;
    Uint16 sourceRgb[3];
    Uint16 operandRgb[3];
    Uint16 combineAlpha;
    Uint16 sourceAlpha[3];
    Uint16 operandAlpha[3];
} KXS_MATERIAL_GL_COMBINE;

typedef struct KXS_MATERIAL_GL_TEXDESC {
    /* Not the KXD_TEXTURETYPE numbering: 0x100 is coordinate set 0 here but a decal map there. The
       set bits match the TEX0 to TEX3 vertex array bits. */
    Uint32 mapType;  /* coordinate set bits 0x100..0x800, 0x1 sphere map */
    Sint32 index;
    Uint32 envMode;  /* GL_MODULATE, GL_DECAL, GL_BLEND, GL_REPLACE, GL_ADD, GL_COMBINE */
    /* OpenGL applies combiner state only while the environment mode is GL_COMBINE. */
    KXS_MATERIAL_GL_COMBINE *pCombine;
    Float32 envColor[4];
    Float32 offset[2];
    Float32 scale[2];
    Uint32 wrapS;
    Uint32 wrapT;
    KXS_RGBA *pBorderColor;
    KXS_TEXTURE_FILTERMODE *pFilterMode;
    KXS_TEXTURE_LOD_PARAM *pLodParam;
    void *pTexInfo;
    Uint32 reserved[2];
} KXS_MATERIAL_GL_TEXDESC;

#define KXD_MATTYPE_GL_FIXEDDESC 1
/* A material kind of six description words and 52-byte texture entries. */
#define KXD_MATTYPE_GL_SHORTDESC 8

/* Flags and user word first, as in the standard-shader description. */
typedef struct KXS_MATERIAL_GL_DESC {
    /* Also seven words in the file, like the standard-shader description, but words 3 and 4
       differ: pBack and pLogic here, pLogic and texType there. The kind must be known before these
       are read. */
    Uint32 flag;
    Uint32 user;
    KXS_MATERIAL_GL_COLOR *pFront;
    KXS_MATERIAL_GL_COLOR *pBack;
    KXS_MATERIAL_LOGIC *pLogic;
    Sint32 nTex;
    KXS_MATERIAL_GL_TEXDESC *pTexDesc;
} KXS_MATERIAL_GL_DESC;

/* The six-word kind (type bit 0x8): a 20-byte logic record and 52-byte
 * texture entries. */
typedef struct KXS_MATERIAL_GL_SHORT_LOGIC {
    /* Half the size of KXS_MATERIAL_LOGIC, so a pointer to one must not be read as the other. */
    Uint32 word[5];
} KXS_MATERIAL_GL_SHORT_LOGIC;

/* The first 40 bytes of the file record match KXS_MATERIAL_GL_TEXDESC, up to and including offset.
   After that the layouts part: the filter pointer stands where the longer record has scale, and
   precedes the wrap modes. */
typedef struct KXS_MATERIAL_GL_SHORT_TEXDESC {
    Uint32 mapType;
    Sint32 index;
    Uint32 envMode;
    KXS_MATERIAL_GL_COMBINE *pCombine;
    Float32 envColor[4];
    Float32 offset[2];
    KXS_TEXTURE_FILTERMODE *pFilterMode;
    Uint32 wrapS;
    Uint32 wrapT;
} KXS_MATERIAL_GL_SHORT_TEXDESC;

/* There is no texType word, so in the file nTex is word 4 here and word 5 in the other
   descriptions. */
typedef struct KXS_MATERIAL_GL_SHORT_DESC {
    Uint32 flag;
    Uint32 user;
    KXS_MATERIAL_STDSHADER_COLOR *pColor;
    KXS_MATERIAL_GL_SHORT_LOGIC *pLogic;
    Sint32 nTex;
    KXS_MATERIAL_GL_SHORT_TEXDESC *pTexDesc;
} KXS_MATERIAL_GL_SHORT_DESC;
#endif /* KXFORMAT_PS3 */

#endif /* KXFORMAT_BOARD_H */
