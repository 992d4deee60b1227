/*
 * kxformat_d3d9.h - runtime data records of the Direct3D 9 object chunk:
 * vertex lists, primitive lists, meshsets, subobjects, materials, the common
 * vertex lists and the morph target vertex records.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list.
 *
 * With KXFORMAT_BOARD (kxformat_board.h) only the records the board family
 * shares stay: the meshset, texture map and material descriptor records are
 * the board's own there.
 *
 * The row and field macros below are the ones the converter's C source uses.
 * Fields expand flat, so a record's values follow one another and the braces
 * of the row macro (or of the array for vertex runs) group them.
 */
#ifndef KXFORMAT_D3D9_H
#define KXFORMAT_D3D9_H

#include "kxformat.h"

/* The basic types, nil indices and vectors come from kxformat.h. */

/* ---- vertex list pointers ----------------------------------------------- */

#define KXD_VTXTYPE_DX_VERTEXDESC                         0x00000001
/* One of two bits that mark a list as morph target data. The value is a single bit, as are all the
   list types in this group, so several kinds can be tested at once with a mask. The vertex, morph
   and null variants of the Direct3D 9 form together cover 0x00000007. */
#define KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET            0x00000002
/* A separate bit from the plain morph target type, so code that switches on the type has to name
   it as its own case. A test for 0x00000002 alone does not match it. */
#define KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET_NULL       0x00000004
/* The common list types repeat the three Direct3D 9 types sixteen bits higher: 0x1, 0x2 and 0x4
   become 0x10000, 0x20000 and 0x40000. A mask of 0xffff0000 therefore tells a common list from a
   Direct3D 9 one. The primitive list types further down are split at the same place. */
#define KXD_VTXTYPE_COMMON_VTXDESC                        0x00010000
#define KXD_VTXTYPE_COMMON_VTXDESC_MORPH_TARGET           0x00020000
#define KXD_VTXTYPE_COMMON_VTXDESC_MORPH_TARGET_NULL      0x00040000

/* A tagged pointer: the type word has to be read before the pointer is followed, because nothing
   in the target record says what it is. In a file the pair takes 8 bytes. On a 64-bit host the
   pointer is aligned to 8, which puts 4 bytes of padding after the type and makes the structure 16
   bytes, so sizeof must not be used to step through file data there. */
struct KXS_VTXLISTPTR {
    Sint32 type;
    /* Untyped because the target differs by type: KXS_VTXLIST_DX_DESC, its morph target form, or
       one of the common descriptors. A wrong type word gives no compiler warning, only a misread
       record. */
    void *list;
};

/* Braces one KXS_VTXLISTPTR row. The values inside are positional, so the type has to be written
   before the pointer, and swapping the two field macros is not corrected by their names. */
#define VTXLISTPTR(...) { __VA_ARGS__ }
#define VTX_TYPE(v) v
#define VTX_LIST(p) p
/* The field macros return their argument unchanged and exist for the reader of the data.
   VTXLISTTYPE and VTXLIST give the same result as VTX_TYPE and VTX_LIST, so either pair can fill a
   row. */
#define VTXLISTTYPE(v) v
#define VTXLIST(p) p
/* Expands exactly like VTXLISTPTR, so a morph target row is a type and a pointer as well and fits
   the same structure. Only the type value inside tells it from an ordinary vertex list row. */
#define MTGT(...) { __VA_ARGS__ }
#define MTGTTYPE(v) v
#define MTGTVTXLIST(p) p

/* ---- Direct3D 9 vertex lists ---------------------------------------------- */

#define KXD_VTXMEMBER_DX_POS_F32                0x00000001u
/* The float and the packed normal have a bit each, 0x2 and 0x4. No vertex type constant below sets
   both, since a vertex structure has just one nrm member. Code that only asks whether a normal is
   present has to test the mask 0x6. */
#define KXD_VTXMEMBER_DX_NRM_F32                0x00000002u
#define KXD_VTXMEMBER_DX_NRM_PACKED             0x00000004u
/* Each colour has its own bit. In the vertex type constants below the second colour appears only
   together with the first, so the colour part of a format word is 0x00, 0x08 or 0x18 and not 0x10
   alone. */
#define KXD_VTXMEMBER_DX_COL_U32                0x00000008u
#define KXD_VTXMEMBER_DX_COL2_U32               0x00000010u
/* Tangent and binormal follow the pattern of the normal: the packed bit is the float bit shifted
   left by one. Float normal, tangent and binormal add up to 0x142, and the packed three to 0x284,
   which is 0x142 << 1. The vertex types below do not mix the two within one format. */
#define KXD_VTXMEMBER_DX_TAN_F32                0x00000040u
#define KXD_VTXMEMBER_DX_TAN_PACKED             0x00000080u
#define KXD_VTXMEMBER_DX_BNRM_F32               0x00000100u
#define KXD_VTXMEMBER_DX_BNRM_PACKED            0x00000200u
/* Matrix indices are a member of their own and not implied by the weights: 0x7001 is a position
   with weights, 0x7401 the same with four index bytes added. The indices take 4 bytes in the
   vertex. */
#define KXD_VTXMEMBER_DX_MTXIDX4_I8             0x00000400u
/* Three bits that are set together. The packed form below contains all of them, so a test against
   0x7000 finds weights in either form, but it does not say which form is stored. */
#define KXD_VTXMEMBER_DX_WEIGHT3_F32            0x00007000u
/* The float weight bits plus 0x800. Bit 0x800 alone therefore separates packed from float weights:
   0x7801 has a 4-byte weight word after the position, 0x7001 has three floats there. Comparing
   (format & 0x7800) with this value is a clean test; a plain & is also true for float weights. */
#define KXD_VTXMEMBER_DX_WEIGHT3_PACKED         0x00007800u
/* The texture set entries are a count held in bits 16 to 18, not one flag per set. Read it as
   (format >> 16) & 7: for 0x00340001 that gives 4. Or-ing TEXNUM1 with TEXNUM2 yields TEXNUM3, so
   exactly one of them belongs in a format word. */
#define KXD_VTXMEMBER_DX_TEXNUM1                0x00010000u
#define KXD_VTXMEMBER_DX_TEXNUM2                0x00020000u
#define KXD_VTXMEMBER_DX_TEXNUM3                0x00030000u
#define KXD_VTXMEMBER_DX_TEXNUM4                0x00040000u
/* Zero, so it cannot be tested with &. Float texture coordinates are recognised by the absence of
   the 0x00300000 bits, and a format without texture sets looks the same in this field. */
#define KXD_VTXMEMBER_DX_TEXFMT_F32             0x00000000u
/* Sets both format bits at once and applies to all texture sets of the vertex; there is no way in
   this word to give one set floats and another half floats. The vertex structures below keep to
   that: their st members are all Float32 or all Uint16. A set shrinks from 8 to 4 bytes. */
#define KXD_VTXMEMBER_DX_TEXFMT_F16             0x00300000u
/* This and the next bit lie above all the bits used by the vertex type constants, whose highest
   bits are 0x00300000. A format word that carries either of them equals none of those constants,
   so mask them off before looking up a vertex structure. */
#define KXD_VTXMEMBER_DX_REVERSE_TANGENT        0x10000000u
/* Qualifies the normal rather than adding a member: no structure in this header has an extra field
   for it, and the stride does not change with it. */
#define KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL    0x40000000u

/* Direct3D 9 flexible vertex format codes. */
#define KXD_D3DFVF_XYZ                 0x002u
/* Contains the bit of KXD_D3DFVF_XYZ, as 0x00a is 0x008 | 0x002. The position codes are values of
   one field, so fvf & KXD_D3DFVF_XYZ is true for both. Compare the masked field, for example (fvf
   & 0x00e), to tell them apart. */
#define KXD_D3DFVF_XYZB3               0x00au
/* The Direct3D 9 normal code stands for three floats. The flexible format has no code for a packed
   normal, a tangent or a binormal, so vertex types with those members cannot be described by an
   fvf word alone. */
#define KXD_D3DFVF_NORMAL              0x010u
#define KXD_D3DFVF_DIFFUSE             0x040u
#define KXD_D3DFVF_SPECULAR            0x080u
/* A count in bits 8 to 11, like the texture set count of the member word: 0x300 means three sets,
   not sets one and two. A vertex with position, normal, one colour and one set is 0x002 | 0x010 |
   0x040 | 0x100 = 0x152. Its size is 12 + 12 + 4 + 8 = 36 bytes, the size of KXS_VTXTYPE_XB_PNCT. */
#define KXD_D3DFVF_TEX1                0x100u
#define KXD_D3DFVF_TEX2                0x200u
#define KXD_D3DFVF_TEX3                0x300u
#define KXD_D3DFVF_TEX4                0x400u
#define KXD_D3DFVF_LASTBETA_UBYTE4     0x1000u
/* Two coordinates per set is the default of the flexible format and is coded as zero for every set
   number, so the argument is not used. Writing it in a data row documents the size without
   changing the word. */
#define KXD_D3DFVF_TEXCOORDSIZE2(i)    0u

/* Describes one vertex buffer: which members a vertex has, how far apart vertices are and where
   they start. With 32-bit pointers the record is twelve 4-byte words, 48 bytes. On a 64-bit host
   the two pointers and the padding around them make it 64 bytes, so the file form has to be read
   or written field by field there. */
typedef struct {
    /* The member word built from the KXD_VTXMEMBER_DX bits. It is the field to use for choosing a
       vertex structure, because it covers tangents, packed members and half floats, which the fvf
       word cannot express. */
    Uint32 format;
    /* Has to agree with format where both can describe a member. For the vertex type word
       0x0001000b, position, normal, colour and one float set, the matching flexible format code is
       0x152. */
    Uint32 fvf;
    /* Bytes from one vertex to the next. It has to match the structure picked by format: 36 for
       KXS_VTXTYPE_XB_PNCT, and 32 for KXS_VTXTYPE_XB_PNCT_UUUP, whose texture set is half as
       large. A stride taken from the wrong variant is right for the first vertex and off by 4 more
       bytes with each one after it. */
    Sint32 stride;
    /* With the stride this gives the size of the buffer: 100 vertices of 36 bytes take 3600 bytes.
       The count is signed, so check for zero or less before using it in a size calculation. */
    Sint32 num;
    /* Start of the vertex data. The type is void because the element layout depends on format;
       advance by stride bytes on a byte pointer rather than by indexing. */
    void *list;
    /* The count that goes with the mtx array after it. The array carries no terminator of its own
       in this record, so the two have to be changed together. */
    Sint32 blendNum;
    Sint32 *mtx;
    Sint32 hdrCommon;
    Sint32 hdrData;
    Sint32 hdrLock;
    /* Two spare words at the end that keep the record length at twelve words. There is no field
       macro for them: a row that stops after VTX_HDR_LOCK leaves them to C's rule that members
       without an initialiser become zero. */
    Sint32 reserved[2];
} KXS_VTXLIST_DX_DESC;

/* One descriptor row. The field macros inside must appear in the order of the structure, because
   the names do not select a member. If VTX_FVF were left out, the stride would land in fvf, the
   vertex count in stride, and so on down the record. */
#define VTXDESC(...) { __VA_ARGS__ }
#define VTX_FORMAT(v) v
#define VTX_FVF(v) v
#define VTX_STRIDE(v) v
#define VTX_NUM(v) v
/* Passes a pointer through unconverted. In C an object pointer goes into the void pointer member
   without a cast, so arrays of any vertex structure can be named here; the compiler does not check
   the array against the format word. */
#define VTX_LISTPTR(p) p
#define VTX_BLEND_NUM(v) v
#define VTX_MTX_PTR(p) p
#define VTX_HDR_COMMON(v) v
#define VTX_HDR_DATA(v) v
#define VTX_HDR_LOCK(v) v

/* Vertex members, in the order of the vertex structures. */
#define KXD_PACK10(a, b, c, s) \
    ((Uint32)((Sint32)((a) * (s)) & 0x3ff) | (Uint32)((Sint32)((b) * (s)) & 0x3ff) << 10 | \
     (Uint32)((Sint32)((c) * (s)) & 0x3ff) << 20)
/* Gives three separate values, not a braced group. A vertex array is one long run of values, and C
   assigns them to members in turn: KXS_VTXTYPE_XB_PC takes four values per vertex, three from here
   and one colour. A single missing value moves every later vertex by one member. */
#define POS_F32(x, y, z) x, y, z
/* Three values for the weight[3] member of the types with float weights. The packed types have a
   single weight word instead, so this macro must not be used with them: it would supply two values
   too many. */
#define WEIGHT3_F32(a, b, c) a, b, c
/* Packs three weights into one word, ten bits each with the first in the low bits, scaled by 512.
   Weights 0.5, 0.25 and 0.25 become 256, 128 and 128, which gives 0x100 | 0x80 << 10 | 0x80 << 20
   = 0x08020100. The cast truncates toward zero, so small fractions below 1/512 are stored as 0. */
#define WEIGHT3_PACK(a, b, c) KXD_PACK10(a, b, c, 512)
/* Four values for the four bytes of mtxIdx. The member is Uint8, so indices run from 0 to 255 and
   a larger constant would lose its upper bits on conversion. */
#define MTXIDX4_I8(a, b, c, d) a, b, c, d
/* Three floats that go into nrm[3] unchanged; the length of the vector is not adjusted. */
#define NRM_F32(x, y, z) x, y, z
/* Packs a normal into one signed 10-10-10 word, scaled by 511 so that both -1 and 1 fit. (0, 0, 1)
   becomes 511 << 20 = 0x1ff00000. For (0, -1, 0) the value is -511, whose low ten bits are 0x201,
   giving 0x00080400. The top two bits stay zero. Components beyond about -1 to 1 lose bits in the
   0x3ff mask and come out as another value, so normalise first. */
#define NRM_PACK(x, y, z) KXD_PACK10(x, y, z, 511)
#define TAN_F32(x, y, z) x, y, z
/* Same scale and layout as NRM_PACK, so one unpacking routine serves normal, tangent and binormal.
   The weights use a factor of 512 and need their own divisor. */
#define TAN_PACK(x, y, z) KXD_PACK10(x, y, z, 511)
#define BNRM_F32(x, y, z) x, y, z
/* Yields a single value for a Uint32 bnrm member. With BNRM_F32 the member is three floats; the
   macro has to match the structure, as the number of values it supplies differs. */
#define BNRM_PACK(x, y, z) KXD_PACK10(x, y, z, 511)
/* Takes red, green, blue, alpha but places alpha in the top byte: (255, 128, 0, 255) becomes
   0xffff8000. That is the Direct3D 9 colour layout, stored in memory as blue, green, red, alpha on
   a little-endian machine. The arguments are not masked, so each has to lie in 0 to 255; a green
   of 256 would set the lowest bit of red. */
#define RGBA8888(r, g, b, a) \
    ((Uint32)(a) << 24 | (Uint32)(r) << 16 | (Uint32)(g) << 8 | (Uint32)(b))
/* Float coordinates, two values for st0[2]. The digit names the texture set, but the expansion is
   the same for all four, so the order in the row decides which set is filled. */
#define ST0_F32(u, v) u, v
#define ST1_F32(u, v) u, v
#define ST2_F32(u, v) u, v
#define ST3_F32(u, v) u, v
/* Packed here means that the caller supplies finished 16-bit patterns; nothing is converted. As
   half floats 1.0 is 0x3c00 and 0.5 is 0x3800. A float constant would be converted to an integer
   by the Uint16 member, so 0.5 written directly would be stored as 0. */
#define ST0_PACK(u, v) u, v
#define ST1_PACK(u, v) u, v
#define ST2_PACK(u, v) u, v
#define ST3_PACK(u, v) u, v

/* Morph target vertex members: 32-bit patterns. */
#define POS_U32(x, y, z) x, y, z
/* The values are bit patterns and belong in Uint32 storage. 1.0 is written as 0x3f800000; put into
   a Float32 member, that integer would be converted by value to 1065353216.0 instead of being
   taken as a pattern. */
#define NRM_U32(x, y, z) x, y, z
#define TAN_U32(x, y, z) x, y, z
#define BNRM_U32(x, y, z) x, y, z
/* Even the texture coordinates are 32 bits wide here, in contrast to the 16-bit ST0_PACK values,
   so a set takes 8 bytes in a morph target vertex written with these macros. */
#define ST0_U32(u, v) u, v
#define ST1_U32(u, v) u, v
#define ST2_U32(u, v) u, v
#define ST3_U32(u, v) u, v

/* These bits are read from morphFormat and not from format. The same numbers mean other things in
   the two words: 0x2 is a float normal in the vertex member bits but a position difference here,
   so the words must not be compared or merged. */
#define KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32          0x00000001u
/* Each geometric member has a plain and a _DIFF bit next to each other, the second being the first
   shifted left by one. To ask whether a target has positions at all, test 0x3; for normals, test
   0xc. */
#define KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32_DIFF     0x00000002u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_NRM_F32          0x00000004u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_NRM_F32_DIFF     0x00000008u
/* Colours have one bit each and no _DIFF form, unlike position, normal, tangent and binormal. The
   same is true of the texture coordinates below. */
#define KXD_VTXMEMBER_DX_MORPH_TARGET_COL_U32          0x00000100u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_COL2_U32         0x00000200u
/* One bit per texture set, where the vertex member word holds a count. Sets one and three are
   0x00010000 | 0x00040000 = 0x00050000 and can be present without the second. Shifting and masking
   this word as a count would give 5. */
#define KXD_VTXMEMBER_DX_MORPH_TARGET_TEX1_F32         0x00010000u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_TEX2_F32         0x00020000u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_TEX3_F32         0x00040000u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_TEX4_F32         0x00080000u
/* The tangent bits lie where the vertex member word keeps its texture format: 0x00300000 is both
   tangent bits here and half-float coordinates there. Code that handles both words has to know
   which one it was given. */
#define KXD_VTXMEMBER_DX_MORPH_TARGET_TAN_F32          0x00100000u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_TAN_F32_DIFF     0x00200000u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_BNRM_F32         0x00400000u
#define KXD_VTXMEMBER_DX_MORPH_TARGET_BNRM_F32_DIFF    0x00800000u

/* The morph target counterpart of KXS_VTXLIST_DX_DESC. The layout is the same field for field, 48
   bytes with 32-bit pointers; only the second word differs in meaning. Since the two cannot be
   told apart by content, the type beside the pointer has to be looked at first. */
typedef struct {
    Uint32 format;
    /* Takes the place of the fvf word and says which members the target vertices contain. A
       flexible format code left here by mistake would be read as member bits: 0x152 would select,
       among others, the first colour bit 0x100. */
    Uint32 morphFormat;
    /* Stride of the target's own vertices. It need not equal the stride of the base list, because
       a target can hold fewer members: positions alone take 12 bytes. */
    Sint32 stride;
    Sint32 num;
    void *list;
    Sint32 blendNum;
    Sint32 *mtx;
    Sint32 hdrCommon;
    Sint32 hdrData;
    Sint32 hdrLock;
    /* Keeps the record the same length as the ordinary vertex descriptor. Rows that end earlier
       have both words set to zero by the compiler. */
    Sint32 reserved[2];
} KXS_VTXLIST_DX_DESC_MORPH_TARGET;

/* Braces one KXS_VTXLIST_DX_DESC_MORPH_TARGET row. The remaining field macros, such as VTX_FORMAT,
   VTX_STRIDE and VTX_NUM, are shared with VTXDESC because the records agree in layout. */
#define MTVTX_DESC(...) { __VA_ARGS__ }
/* Stands second in the row, directly after VTX_FORMAT, where an ordinary vertex descriptor has
   VTX_FVF. As both macros just pass the value on, using the wrong one compiles without a message. */
#define MRPH_FORMAT(v) v

/* ---- primitive lists ------------------------------------------------------- */

#define KXD_PRIMTYPE_DX_STRIPLIST                  0x00000001
/* The common strips exist as a right and a left variant with separate type bits. Both point at a
   record of the same layout, so this bit is the only place where the direction is kept. */
#define KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R       0x00010000
#define KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L       0x00020000

/* These are bits of the format word of a strip list descriptor, not values for the type word of
   KXS_PRIMLISTPTR. A strip list with 16-bit indices and only right-handed strips combines 0x10,
   0x400 and 0x4000 to 0x4410. */
#define KXD_PRIMMEMBER_DX_TRIANGLESTRIP            0x00000010u
/* The two ONLY bits have no third value for a list that mixes both directions. A list with neither
   bit set makes no such promise, so code may rely on a single direction only after finding one of
   them. */
#define KXD_PRIMMEMBER_DX_ONLY_STRIP_R             0x00000400u
#define KXD_PRIMMEMBER_DX_ONLY_STRIP_L             0x00000800u
/* Agrees with the Uint16 index pointer of the descriptor below. Sixteen-bit indices reach vertices
   0 to 65535, which limits how many vertices one list can address. */
#define KXD_PRIMMEMBER_DX_INDEXFMT_U16             0x00004000u

/* One bit per entry of the four-element array in the common vertex list descriptor. The first and
   third arrays together are 0x1 | 0x4 = 0x5, so the value is a mask and not an array number. */
#define KXD_PRIMINDEXTYPE_LIST0                    0x00000001
#define KXD_PRIMINDEXTYPE_LIST1                    0x00000002
#define KXD_PRIMINDEXTYPE_LIST2                    0x00000004
#define KXD_PRIMINDEXTYPE_LIST3                    0x00000008

/* The primitive list counterpart of KXS_VTXLISTPTR, with the same two fields and the same sizes: 8
   bytes with 32-bit pointers and 16 on a 64-bit host. The type has to be checked before list is
   cast. */
struct KXS_PRIMLISTPTR {
    Sint32 type;
    /* Leads to a KXS_PRIMTYPE_DX_STRIPLIST or to one of the common strip records. Their first
       words are a format mask and an index mask, so reading one as the other gives plausible but
       wrong numbers. */
    void *list;
};

/* Braces one row, type first. PRIM_TYPE and PRIMTYPE, and likewise PRIM_LIST and PRIMLIST, are
   interchangeable, as each only returns its argument. */
#define PRIMLISTPTR(...) { __VA_ARGS__ }
#define PRIM_TYPE(v) v
#define PRIM_LIST(p) p
#define PRIMTYPE(v) v
#define PRIMLIST(p) p

/* One set of indexed triangle strips. The lengths and the indices are kept in two separate 16-bit
   arrays, with a count for each. With 32-bit pointers the record is eight words, 32 bytes; on a
   64-bit host padding before lenPtr and the wider pointers bring it to 48. */
typedef struct {
    Uint32 format;
    /* Counts indices, not triangles. A strip of n indices draws n - 2 triangles, so two strips of
       5 and 4 indices have an indexNum of 9 and draw 3 + 2 = 5 triangles. */
    Sint32 indexNum;
    Sint32 stripNum;
    /* The strip lengths. There is no field for where a strip begins, so with strips stored one
       after another the start comes from adding up the lengths before it: for lengths 5 and 4 the
       second strip starts at index 5. Being 16 bits wide, a length cannot exceed 65535. */
    Uint16 *lenPtr;
    Uint16 *idxPtr;
    /* Untyped, unlike idxPtr beside it, so it must not be used as an index array without knowing
       what was stored in it. In a data row it takes the place after SLIST_IDXPTR. */
    void *idxBuf;
    /* Fills the record up to eight words. No macro writes these fields; they become zero in a row
       that ends with SLIST_IDXBUF. */
    Sint32 reserved[2];
} KXS_PRIMTYPE_DX_STRIPLIST;

/* Braces one strip list row. Counts and pointers are given separately and nothing compares them,
   so after editing an index array the numbers in SLIST_INDEX_NUM and SLIST_STRIP_NUM have to be
   updated by hand. */
#define SLISTDESC(...) { __VA_ARGS__ }
#define SLIST_FORMAT(v) v
#define SLIST_INDEX_NUM(v) v
#define SLIST_STRIP_NUM(v) v
#define SLIST_LENPTR(p) p
#define SLIST_IDXPTR(p) p
#define SLIST_IDXBUF(p) p

/* Strips for the common vertex lists, in which the vertex members lie in up to four arrays rather
   than in one interleaved buffer. That is why it has fields for index sets, which the Direct3D 9
   strip list lacks. The size is 20 bytes with 32-bit pointers and 32 on a 64-bit host. */
typedef struct {
    /* A mask of the KXD_PRIMINDEXTYPE_LIST bits. 0x3 names the first two arrays, 0x9 the first and
       the last. */
    Sint32 idxType;
    Sint32 nIdxSet;
    Sint32 nStrip;
    /* Lengths of the strips, one 16-bit number each, with nStrip as the only count in the record.
       As in the Direct3D 9 list, the end of the array is not marked. */
    Uint16 *lenPtr;
    Uint16 *ptr;
} KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R;

/* An alias and not a new structure, so the compiler accepts a left-handed list where a
   right-handed one is expected. The direction has to be taken from the type word, 0x00010000 for R
   and 0x00020000 for L, and carried along wherever only the record is passed. */
typedef KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_L;

/* The R and L row macros expand to the same text; the choice documents the data but has no effect
   on it. The type in the PRIMLISTPTR row has to be set to match. */
#define CMN_PRIM_STRIP_R(...) { __VA_ARGS__ }
#define CMN_PRIM_STRIP_L(...) { __VA_ARGS__ }
#define CMN_PRIM_IDXTYPE(v) v
#define CMN_PRIM_NIDXSET(v) v
#define CMN_PRIM_NSTRIP(v) v
#define CMN_PRIM_LENPTR(p) p
#define CMN_PRIM_PTR(p) p

/* ---- meshsets and subobjects ------------------------------------------------- */

#ifndef KXFORMAT_BOARD
typedef struct {
    /* Bounding sphere of the meshset, centre first and radius after it. The whole record is ten
       4-byte fields with no pointers, 40 bytes, so it is the same size in a file and on a 32-bit
       or 64-bit host, and an array of meshsets can be stepped through with sizeof. */
    Float32 center[3];
    Float32 radius;
    /* From here to the end the fields are signed numbers and not pointers, so they are not subject
       to relocation. Because they are signed, a negative nil index can be stored where something
       is absent; check for it before using a field as a subscript. */
    Sint32 node;
    Sint32 matrix;
    Sint32 material;
    /* Selects the vertex list by number. It belongs with primList, whose indices only make sense
       for the vertices of this list, so the two have to be changed together. */
    Sint32 vtxList;
    Sint32 primList;
    Sint32 shaderList;
} KXS_MESHSET;
#endif

/* Braces one meshset row. MSST_CENTER supplies three values and each other macro one, ten in all.
   A row without MSST_RADIUS would put the node number into the radius as a converted float, with
   no message from the compiler. */
#define MSST(...) { __VA_ARGS__ }
#define MSST_CENTER(x, y, z) x, y, z
#define MSST_RADIUS(v) v
#define MSST_NODE(v) v
#define MSST_MATRIX(v) v
#define MSST_MATERIAL(v) v
#define MSST_VTXLIST(v) v
#define MSST_PRIMLIST(v) v
#define MSST_SHADERLIST(v) v

/* The subobject types are grouped by byte: drawing class in the lowest, rigid or pliable in the
   next, then collision, then billboard. A transparent pliable subobject is 0x00000002 | 0x00000200
   = 0x00000202. Comparing the whole word with one constant fails as soon as a second group is set. */
#define KXD_SUBOBJTYPE_OPAQUE          0x00000001u
#define KXD_SUBOBJTYPE_TRANSPARENT     0x00000002u
#define KXD_SUBOBJTYPE_PUNCHTHROUGH    0x00000004u
/* Second group. Mask with 0x00000300 to read it without being disturbed by the drawing class in
   the low byte. */
#define KXD_SUBOBJTYPE_RIGID           0x00000100u
#define KXD_SUBOBJTYPE_PLIABLE         0x00000200u
#define KXD_SUBOBJTYPE_COLLISION       0x00010000u
/* In the highest byte and independent of the lower groups, so it can be combined with any of them,
   for example 0x01000101 for an opaque rigid billboard. */
#define KXD_SUBOBJTYPE_BILLBOARD       0x01000000u

/* Joins a run of meshsets that share a drawing class with the list of textures they use. Each
   array has its count directly before it. With 32-bit pointers the record takes 20 bytes; on a
   64-bit host it takes 32, because nTex is followed by padding. */
struct KXS_SUBOBJ {
    Uint32 type;
    /* Number of entries behind msstList. With a count of zero the pointer must not be followed, so
       loops should be driven by the count and not by a null test alone. */
    Sint32 nMsst;
    /* Uses the name KXS_MESHSET whatever its layout. When KXFORMAT_BOARD is defined this header
       does not declare that type, so the board's own declaration has to come before this line or
       the structure will not compile. */
    KXS_MESHSET *msstList;
    Sint32 nTex;
    /* Texture numbers as signed 32-bit values, nTex of them. They are a separate array, so the
       list can be walked without going through the materials of the meshsets. */
    Sint32 *texNumList;
};

/* Braces one subobject row. An initialised array can be named directly in SOBJ_MSSTLIST, but its
   length is not passed on: SOBJ_N_MSST has to be written to match. */
#define SUBOBJ(...) { __VA_ARGS__ }
#define SOBJ_TYPE(v) v
#define SOBJ_N_MSST(v) v
#define SOBJ_MSSTLIST(p) p
#define SOBJ_N_TEX(v) v
#define SOBJ_TEXNUMLIST(p) p

/* ---- materials ------------------------------------------------------------------ */

#define KXD_MATCOLFLAG_STDSHADER_SPECULAR_INTENSITY       0x00000002u

/* The colour part of a standard material: a flag word, four RGBA groups and two scalars. That is 1
   + 16 + 2 = 19 words or 76 bytes, without padding or pointers, so the file and host layouts
   agree. */
typedef struct {
    /* Holds KXD_MATCOLFLAG bits. The one defined above, 0x2, is named after the specular
       intensity, which has its field at the end of this record; the value there is stored whether
       or not the bit is set. */
    Uint32 colFlag;
    /* Colours are four floats in the order red, green, blue, alpha, in contrast to the packed byte
       colours of the vertices. Red is the first float here but the third byte from the low end in
       an RGBA8888 word, so they cannot be copied across without conversion. */
    Float32 ambient[4];
    Float32 diffuse[4];
    Float32 specular[4];
    Float32 emission[4];
    Float32 shininess;
    Float32 specInten;
} KXS_MATERIAL_STDSHADER_COLOR;

/* Braces one colour record. Each of the four colour macros gives four values, so the row holds 19
   values; the colours have to be given as ambient, diffuse, specular, emission. */
#define MAT_STD_COLOR(...) { __VA_ARGS__ }
#define MAT_STD_COLFLAG(v) v
/* Four flat values without braces of their own. C fills the four-element array from them and goes
   on to the next member. Giving the macro a number of arguments other than four is an error at
   compile time, which protects the later fields from shifting. */
#define MAT_STD_AMBIENT(r, g, b, a) r, g, b, a
#define MAT_STD_DIFFUSE(r, g, b, a) r, g, b, a
#define MAT_STD_SPECULAR(r, g, b, a) r, g, b, a
#define MAT_STD_EMISSION(r, g, b, a) r, g, b, a
#define MAT_STD_SHININESS(v) v
#define MAT_STD_SPECINTEN(v) v

/* Switches for the states in the logic record. The factors, functions and reference value are
   stored in any case, so read the matching bit before applying one. Blending, alpha test and depth
   test together are 0x1 | 0x8 | 0x10 = 0x19. */
#define KXD_MATLOGICFLAG_STDSHADER_ENABLE_BLEND            0x00000001u
/* Concerns the separate alpha factors of the record. It is a second bit beside the blend enable,
   so blending with different colour and alpha factors is 0x3. */
#define KXD_MATLOGICFLAG_STDSHADER_BLEND_FUNC_SEPARATE     0x00000002u
#define KXD_MATLOGICFLAG_STDSHADER_ENABLE_LOGIC_OP         0x00000004u
#define KXD_MATLOGICFLAG_STDSHADER_ENABLE_ALPHA_TEST       0x00000008u
#define KXD_MATLOGICFLAG_STDSHADER_ENABLE_DEPTH_TEST       0x00000010u

/* Blend factors, operations and compare functions carry Direct3D 9 values. */
#define KXD_BLENDFUNC_STDSHADER_ZERO                       1
/* Direct3D numbers its blend factors from 1, so zero does not mean the factor ZERO. A record
   cleared to zero bytes therefore does not hold valid Direct3D 9 factors, and a source factor of
   ONE has to be written as 2. */
#define KXD_BLENDFUNC_STDSHADER_ONE                        2
#define KXD_BLENDFUNC_STDSHADER_SRC_COLOR                  3
#define KXD_BLENDFUNC_STDSHADER_ONE_MINUS_SRC_COLOR        4
#define KXD_BLENDFUNC_STDSHADER_SRC_ALPHA                  5
#define KXD_BLENDFUNC_STDSHADER_ONE_MINUS_SRC_ALPHA        6
#define KXD_BLENDFUNC_STDSHADER_DST_ALPHA                  7
#define KXD_BLENDFUNC_STDSHADER_ONE_MINUS_DST_ALPHA        8
#define KXD_BLENDFUNC_STDSHADER_DST_COLOR                  9
#define KXD_BLENDFUNC_STDSHADER_ONE_MINUS_DST_COLOR        10
#define KXD_BLENDFUNC_STDSHADER_SRC_ALPHA_SATURATE         11
/* The sequence jumps from 11 to 14. Direct3D 9 uses 12 and 13 for its two combined source alpha
   modes, which have no name here. 14 and 15 refer to the blend factor colour. */
#define KXD_BLENDFUNC_STDSHADER_CONSTANT_COLOR             14
#define KXD_BLENDFUNC_STDSHADER_ONE_MINUS_CONSTANT_COLOR   15
/* Direct3D 9 has no blend factor for a constant alpha alone, and 0 is not one of its factor
   values. Both constant alpha names have this value, so a stored 0 does not tell which of the two
   was written. */
#define KXD_BLENDFUNC_STDSHADER_CONSTANT_ALPHA             0
#define KXD_BLENDFUNC_STDSHADER_ONE_MINUS_CONSTANT_ALPHA   0

/* The blend operations also start at 1, so a zeroed blendOp is not an addition. The Direct3D 9
   numbers can be handed on without a table. */
#define KXD_BLENDOP_STDSHADER_FUNC_ADD                     1
#define KXD_BLENDOP_STDSHADER_FUNC_SUBTRACT                2
#define KXD_BLENDOP_STDSHADER_FUNC_REVERSE_SUBTRACT        3
#define KXD_BLENDOP_STDSHADER_MIN                          4
#define KXD_BLENDOP_STDSHADER_MAX                          5

/* The compare functions run from 1 to 8 in the Direct3D 9 order. Taken as value - 1, they form a
   mask: bit 0 passes less, bit 1 equal, bit 2 greater. LEQUAL is 4, and 3 is binary 011, less or
   equal. ALWAYS gives 7 and NEVER gives 0. */
#define KXD_CMPFUNC_STDSHADER_NEVER                        1
#define KXD_CMPFUNC_STDSHADER_LESS                         2
#define KXD_CMPFUNC_STDSHADER_EQUAL                        3
#define KXD_CMPFUNC_STDSHADER_LEQUAL                       4
#define KXD_CMPFUNC_STDSHADER_GREATER                      5
#define KXD_CMPFUNC_STDSHADER_NOTEQUAL                     6
#define KXD_CMPFUNC_STDSHADER_GEQUAL                       7
#define KXD_CMPFUNC_STDSHADER_ALWAYS                       8

/* These are the OpenGL numbers, while the constants above follow Direct3D 9, which has no render
   state for logic operations. The low four bits are the truth table: bit 0 is the result for
   source 1 and destination 1, bit 1 for 1 and 0, bit 2 for 0 and 1, bit 3 for 0 and 0. XOR is 6,
   the two cases in which the inputs differ. */
#define KXD_LOGICOP_STDSHADER_CLEAR                        0x1500
#define KXD_LOGICOP_STDSHADER_AND                          0x1501
#define KXD_LOGICOP_STDSHADER_AND_REVERSE                  0x1502
/* Copy takes the source whatever the destination holds, so truth table bits 0 and 1 are set and
   the low digit is 3. It gives the same picture as drawing with no logic operation. */
#define KXD_LOGICOP_STDSHADER_COPY                         0x1503
#define KXD_LOGICOP_STDSHADER_AND_INVERTED                 0x1504
#define KXD_LOGICOP_STDSHADER_NOOP                         0x1505
#define KXD_LOGICOP_STDSHADER_XOR                          0x1506
#define KXD_LOGICOP_STDSHADER_OR                           0x1507
#define KXD_LOGICOP_STDSHADER_NOR                          0x1508
#define KXD_LOGICOP_STDSHADER_EQUIV                        0x1509
#define KXD_LOGICOP_STDSHADER_INVERT                       0x150A
#define KXD_LOGICOP_STDSHADER_OR_REVERSE                   0x150B
#define KXD_LOGICOP_STDSHADER_COPY_INVERTED                0x150C
#define KXD_LOGICOP_STDSHADER_OR_INVERTED                  0x150D
#define KXD_LOGICOP_STDSHADER_NAND                         0x150E
/* The largest of the logic operations. 0x150F is 5391, which fits easily in the signed 16-bit
   logicOp field, so no value in the group is changed by being stored there. */
#define KXD_LOGICOP_STDSHADER_SET                          0x150F

/* Render states of a standard material. The short fields come in groups of four, so every 32-bit
   field falls on a 4-byte boundary without padding: 4 + 8 + 4 + 8 + 4 = 28 bytes. Adding a single
   short would make the compiler insert two bytes and break the match with the file layout. */
typedef struct {
    Uint32 logFlag;
    /* First of four factors: source and destination for colour, then source and destination for
       alpha. All take KXD_BLENDFUNC values; ordinary transparency is 5 for the source and 6 for
       the destination. */
    Sint16 srcFactorRgb;
    Sint16 dstFactorRgb;
    Sint16 srcFactorAlpha;
    Sint16 dstFactorAlpha;
    /* A packed colour word, filled in rows through MAT_STD_BLENDCOL, which does not pack anything
       itself. The value has to be put together before it gets there. */
    Uint32 blendCol;
    /* One operation for the whole pixel: the factors have separate colour and alpha fields, the
       operation does not. A KXD_BLENDOP value belongs here, and the OpenGL-numbered KXD_LOGICOP
       value in the field after it. */
    Sint16 blendOp;
    Sint16 logicOp;
    /* Takes a KXD_CMPFUNC value, as does depthFunc after it. The two are adjacent and of one type,
       so an exchange in a data row goes unnoticed by the compiler. */
    Sint16 alphaFunc;
    Sint16 depthFunc;
    /* The value the alpha test compares with, as an integer and not a fraction from 0 to 1.
       Direct3D 9 uses the range 0 to 255 for it, so half opacity is about 128. */
    Uint32 alphaRef;
} KXS_MATERIAL_STDSHADER_LOGIC;

/* Braces one logic record of eleven values, in structure order. The colour factors are complete
   before the alpha factors begin, so the two source factors do not stand next to each other. */
#define MAT_STD_LOGIC(...) { __VA_ARGS__ }
#define MAT_STD_LOGFLAG(v) v
#define MAT_STD_SRC_FACTOR_RGB(v) v
#define MAT_STD_DST_FACTOR_RGB(v) v
#define MAT_STD_SRC_FACTOR_ALPHA(v) v
#define MAT_STD_DST_FACTOR_ALPHA(v) v
#define MAT_STD_BLENDCOL(v) v
#define MAT_STD_BLENDOP(v) v
#define MAT_STD_LOGICOP(v) v
#define MAT_STD_ALPHAFUNC(v) v
#define MAT_STD_DEPTHFUNC(v) v
#define MAT_STD_ALPHAREF(v) v

/* The numbers agree with the Direct3D 9 texture filter types, and the same set serves the min, mag
   and mip fields. Used for the mip filter, 0 turns mipmapping off. */
#define KXD_TEXFILTER_STDSHADER_NONE           0
#define KXD_TEXFILTER_STDSHADER_NEAREST        1
#define KXD_TEXFILTER_STDSHADER_LINEAR         2
#define KXD_TEXFILTER_STDSHADER_ANISOTROPIC    3

/* Four 16-bit values, 8 bytes in all. The texture map descriptor refers to this record by pointer,
   so several maps can share one filter setting; changing a shared record changes all maps that
   point at it. */
typedef struct {
    Sint16 minFilter;
    Sint16 magFilter;
    Sint16 mipFilter;
    /* Unsigned, unlike the three filter fields. It only has an effect where a filter is set to
       ANISOTROPIC, 3, so a large number here with linear filters does nothing in Direct3D 9. */
    Uint16 anisotropy;
} KXS_TEXTURE_FILTERMODE_STDSHADER;

/* Braces one filter record in the order min, mag, mip, anisotropy. Note that the magnification
   filter stands before the mip filter. */
#define TEX_FILTER_MODE(...) { __VA_ARGS__ }
#define TEX_MIN_FILTER(v) v
#define TEX_MAG_FILTER(v) v
#define TEX_MIP_FILTER(v) v
#define TEX_ANISOTROPY(v) v

/* Level of detail settings of a map, 8 bytes and without pointers. Kept apart from the filter
   record, so a map can have its own bias and still share its filters with others. */
typedef struct {
    Sint32 maxLevel;
    /* A float, so negative values choose sharper levels and positive ones blurrier levels.
       Direct3D 9 expects the bias as the bit pattern of the float in a 32-bit state value;
       converting it to an integer would turn 0.5 into 0. */
    Float32 lodBias;
} KXS_TEXTURE_LOD_PARAM_STDSHADER;

#define TEX_LOD_PARAM(...) { __VA_ARGS__ }
#define TEX_MAX_LEVEL(v) v
#define TEX_LOD_BIAS(v) v

/* One bit for each use of a map, counted upward through 0x00080000. A map descriptor keeps its use
   in mapType, so the kind is found by testing bits and not by its place in the array. */
#define KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP            0x00000001u
#define KXD_TEXTURETYPE_STDSHADER_BASE_MAP              0x00000002u
#define KXD_TEXTURETYPE_STDSHADER_DECAL_MAP             0x00000004u
#define KXD_TEXTURETYPE_STDSHADER_SPECULAR_MAP          0x00000008u
#define KXD_TEXTURETYPE_STDSHADER_MODULATE_MAP          0x00000010u
#define KXD_TEXTURETYPE_STDSHADER_ADD_MAP               0x00000020u
#define KXD_TEXTURETYPE_STDSHADER_OPACITY_MAP           0x00000040u
#define KXD_TEXTURETYPE_STDSHADER_DECAL2_MAP            0x00000080u
#define KXD_TEXTURETYPE_STDSHADER_DECAL3_MAP            0x00000100u
#define KXD_TEXTURETYPE_STDSHADER_SHININESS_MAP         0x00000200u
#define KXD_TEXTURETYPE_STDSHADER_DUALPARABOLOID_MAP    0x00000400u
#define KXD_TEXTURETYPE_STDSHADER_ENVMASK_MAP           0x00000800u
/* The USER bits run without a gap from 0x1000 to 0x80000, so user map n, from 1 to 8, is 0x1000 <<
   (n - 1): the third is 0x4000. All eight together are 0x000ff000. */
#define KXD_TEXTURETYPE_STDSHADER_USER1_MAP             0x00001000u
#define KXD_TEXTURETYPE_STDSHADER_USER2_MAP             0x00002000u
#define KXD_TEXTURETYPE_STDSHADER_USER3_MAP             0x00004000u
#define KXD_TEXTURETYPE_STDSHADER_USER4_MAP             0x00008000u
#define KXD_TEXTURETYPE_STDSHADER_USER5_MAP             0x00010000u
#define KXD_TEXTURETYPE_STDSHADER_USER6_MAP             0x00020000u
#define KXD_TEXTURETYPE_STDSHADER_USER7_MAP             0x00040000u
#define KXD_TEXTURETYPE_STDSHADER_USER8_MAP             0x00080000u
/* From here on the bits are modifiers in the top four places, not kinds of maps. Mask with
   0x0fffffff before comparing a type word with a single map kind: a base map without UV transform
   reads 0x40000002, not 0x00000002. */
#define KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP_AXLY       0x10000000u
#define KXD_TEXTURETYPE_STDSHADER_UV_SCALE              0x20000000u
#define KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM       0x40000000u
/* The top bit of the word. The u suffix and the Uint32 field matter here: held in a signed integer
   the value would be negative and a right shift could bring in copies of the sign. */
#define KXD_TEXTURETYPE_STDSHADER_CALLBACK              0x80000000u

/* Negative numbers stand for generated coordinates, so the field that stores them has to be
   signed. A test for texCoord >= 0 separates coordinates that come from the vertex from generated
   ones. */
#define KXE_TEXCOORDTYPE_STDSHADER_SPHERE_MAP           (-1)
/* The value is -3, and no name here has -2, so the generated types should be compared by name and
   not counted through in a loop. */
#define KXE_TEXCOORDTYPE_STDSHADER_DUALPARABOLOID_MAP   (-3)
/* From zero upward the value is the number of the texture set itself: 0 reads st0, 3 reads st3.
   The vertex structures in this header end at st3, so values 4 to 7 have no member to read in
   them. */
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD0            0
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD1            1
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD2            2
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD3            3
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD4            4
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD5            5
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD6            6
#define KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD7            7

/* Texture address modes carry Direct3D 9 values. */
#define KXD_WRAPMODE_STDSHADER_REPEAT              1
/* The numbering starts at 1, so a wrap field left at zero is not repeat and is not a valid
   Direct3D 9 address mode. Both directions have to be set explicitly in a data row. */
#define KXD_WRAPMODE_STDSHADER_MIRRORED_REPEAT     2
#define KXD_WRAPMODE_STDSHADER_CLAMP               3
#define KXD_WRAPMODE_STDSHADER_CLAMP_TO_BORDER     4

#ifndef KXFORMAT_BOARD
/* One texture map of a material: what it is for, where its coordinates come from and how it is
   sampled. The record is sixteen words, 64 bytes, with 32-bit pointers. On a 64-bit host the three
   pointers and 4 bytes of padding at the end make it 80. */
typedef struct {
    /* Holds KXD_TEXTURETYPE bits, both the kind of map in the lower part and the modifiers in the
       top four bits. A switch over the raw word misses maps that carry a modifier. */
    Uint32 mapType;
    Sint32 index;
    /* Takes a KXE_TEXCOORDTYPE value. Check the sign before using it to select a vertex member,
       because -1 and -3 mean generated coordinates. */
    Sint32 texCoord;
    Float32 blend;
    /* Offset and scale are pairs for u and v. A scale left at zero by a short initialiser would
       reduce all coordinates to one point; the neutral setting is offset 0, 0 and scale 1, 1. */
    Float32 offset[2];
    Float32 scale[2];
    /* The two wrap modes are 16 bits each and fill one word together, which keeps the border
       colour on a 4-byte boundary at offset 36. Changing only one of them to 32 bits would shift
       everything after it. */
    Sint16 wrapS;
    Sint16 wrapT;
    /* A packed colour that matters when a wrap mode is CLAMP_TO_BORDER, 4. In the other address
       modes Direct3D 9 does not sample it. */
    Uint32 borderColor;
    /* Points to a record of its own instead of holding the filters here, as does the next field.
       Test for null before reading through it, since a map can be written without one. */
    KXS_TEXTURE_FILTERMODE_STDSHADER *pFilterMode;
    KXS_TEXTURE_LOD_PARAM_STDSHADER *pLodParam;
    void *pTexInfo;
    /* The reserved words are numbered downward, so reserved2 comes first in memory. The
       TEX_STD_RESERVED macros have to be written in that order too, although the mistake would
       show only if the values differ. */
    Sint32 reserved2;
    Sint32 reserved1;
    Sint32 reserved0;
} KXS_MATERIAL_STDSHADER_TEXMAP_DESC;
#endif

/* Braces one map descriptor. It takes 18 values including the two pairs, and several maps are
   written as consecutive rows of an array. The material then refers to the first row and gives the
   number of rows. */
#define TEX_STD_DESC(...) { __VA_ARGS__ }
#define TEX_STD_MAPTYPE(v) v
#define TEX_STD_INDEX(v) v
#define TEX_STD_TEXCOORD(v) v
#define TEX_STD_BLEND(v) v
/* Two values in one macro, for the two-element array. TEX_STD_SCALE expands the same way, so the
   two can be exchanged unnoticed: offset has to stand first. */
#define TEX_STD_OFFSET(u, v) u, v
#define TEX_STD_SCALE(u, v) u, v
#define TEX_STD_WRAP_S(v) v
#define TEX_STD_WRAP_T(v) v
/* Puts the first argument in the top byte and the last in the lowest, in the order written.
   RGBA8888 differs: it takes alpha last and still stores it on top. An opaque orange is (255, 255,
   128, 0) here and (255, 128, 0, 255) there, both 0xffff8000. Arguments have to be 0 to 255, as
   nothing masks them. */
#define TEX_STD_BORDER_COLOR(a, b, c, d) \
    ((Uint32)(a) << 24 | (Uint32)(b) << 16 | (Uint32)(c) << 8 | (Uint32)(d))
#define TEX_STD_P_FILTER_MODE(p) p
#define TEX_STD_P_LOD_PARAM(p) p
#define TEX_STD_P_TEX_INFO(p) p
#define TEX_STD_RESERVED2(v) v
#define TEX_STD_RESERVED1(v) v
#define TEX_STD_RESERVED0(v) v

/* Material switches in which a set bit mostly departs from the default, so a flag word of 0 leaves
   lighting, fog and all writes enabled. */
#define KXD_MATFLAG_STDSHADER_DOUBLESIDE                  0x00000001u
#define KXD_MATFLAG_STDSHADER_DISABLE_LIGHTING            0x00000002u
#define KXD_MATFLAG_STDSHADER_DISABLE_FOGGING             0x00000004u
/* The two sides of a surface have a lighting bit and a material bit in addition to DOUBLESIDE.
   They are independent flags, so all three together are 0x1 | 0x8 | 0x10 = 0x19. */
#define KXD_MATFLAG_STDSHADER_TWOSIDED_LIGHTING           0x00000008u
#define KXD_MATFLAG_STDSHADER_TWOSIDED_MATERIAL           0x00000010u
/* The write switches start at 0x100, above the shading flags. This one concerns depth writing
   only; the depth test itself is enabled by a bit of the logic record. */
#define KXD_MATFLAG_STDSHADER_DISABLE_DEPTH_WRITING       0x00000100u
/* The four channel bits are inverted with respect to a Direct3D 9 colour write mask, which has 1
   for red up to 8 for alpha. (~flag >> 9) & 0xf converts them: with only alpha writing disabled,
   flag is 0x1000 and the result is 0x7, red, green and blue. */
#define KXD_MATFLAG_STDSHADER_DISABLE_COLOR_R_WRITING     0x00000200u
#define KXD_MATFLAG_STDSHADER_DISABLE_COLOR_G_WRITING     0x00000400u
#define KXD_MATFLAG_STDSHADER_DISABLE_COLOR_B_WRITING     0x00000800u
#define KXD_MATFLAG_STDSHADER_DISABLE_COLOR_A_WRITING     0x00001000u

#ifndef KXFORMAT_BOARD
/* The plain standard material. It ties together the colour record, the logic record and an array
   of map descriptors, all by pointer, so parts can be shared between materials. Seven words or 28
   bytes with 32-bit pointers, 40 bytes on a 64-bit host. */
typedef struct {
    /* Holds the KXD_MATFLAG_STDSHADER bits. The blend and test switches are not here but in
       logFlag of the logic record, so both words are needed for the complete state of a material. */
    Uint32 flag;
    Uint32 user;
    /* The record behind it is referred to and not copied, so a change to a colour record reaches
       every material that names it. Check for null before use. */
    KXS_MATERIAL_STDSHADER_COLOR *pColor;
    KXS_MATERIAL_STDSHADER_LOGIC *pLogic;
    /* One word for the material as a whole, while each map has its own mapType. When a map is
       added or removed, this word, nTex and the array all need attention. */
    Uint32 texType;
    /* The number of descriptors behind pTexDesc. A material without textures has 0 here, and the
       pointer is then not to be followed. */
    Sint32 nTex;
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC *pTexDesc;
} KXS_MATERIAL_STDSHADER_DESC;

/* The same seven fields as the plain descriptor with a profile word added at the end. The shared
   fields have the same offsets, but the sizes differ, 32 bytes against 28 with 32-bit pointers, so
   arrays of the two kinds cannot be stepped through with the same stride. A field added to one has
   to be added to the other. */
typedef struct {
    Uint32 flag;
    Uint32 user;
    KXS_MATERIAL_STDSHADER_COLOR *pColor;
    KXS_MATERIAL_STDSHADER_LOGIC *pLogic;
    Uint32 texType;
    Sint32 nTex;
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC *pTexDesc;
    /* Exists only in this variant. Reading it from a plain descriptor would run past the end of
       that record, so the type word of the material pointer has to be examined first. */
    Uint32 userProf;
} KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE;
#endif

/* The two row macros are the same text; the structure being initialised decides what is allowed.
   MAT_STD_USERPROF as an eighth value in a plain descriptor is one initialiser too many, which a C
   compiler has to report. */
#define MAT_STD_DESC(...) { __VA_ARGS__ }
#define MAT_STD_DESC_USERPROF(...) { __VA_ARGS__ }
#define MAT_STD_FLAG(v) v
#define MAT_STD_USER(v) v
#define MAT_STD_P_COLOR(p) p
#define MAT_STD_P_LOGIC(p) p
#define MAT_STD_TEXTYPE(v) v
#define MAT_STD_N_TEX(v) v
/* Gives a pointer to the first map row. An array name is enough, and a material without maps can
   pass a null pointer together with a count of 0. */
#define MAT_STD_P_TEXDESC(p) p
#define MAT_STD_USERPROF(v) v

/* These values go into the type word of KXS_MATERIALPTR and say which descriptor layout the
   pointer leads to. They are separate bits, so test them with & and not by comparing the whole
   word. */
#define KXD_MATTYPE_STDSHADERDESC     0x10000000u
#define KXD_MATTYPE_USERPROFILE       0x20000000u

/* A typed reference to one material, with the same two-field layout as the vertex and primitive
   list pointers but an unsigned type, since its values are bits near the top of the word. It takes
   8 bytes with 32-bit pointers and 16 on a 64-bit host. */
struct KXS_MATERIALPTR {
    Uint32 type;
    /* Leads to a KXS_MATERIAL_STDSHADER_DESC or to its user profile form. The first seven fields
       are at the same offsets in both; only code that needs userProf, or that computes a size,
       depends on which one it is. */
    void *ptr;
};

/* Braces one material reference, type first. The descriptor's address goes through MAT_PTR without
   a cast because the member is a void pointer, so the compiler cannot notice a type that does not
   match the descriptor. */
#define MATLISTPTR(...) { __VA_ARGS__ }
#define MAT_TYPE(v) v
#define MAT_PTR(p) p

/* ---- common vertex lists -------------------------------------------------------- */

#define KXD_VTXARRAYTYPE_POS     0x00000001u
/* Bits for the contents of one array of a common vertex list. They can be combined for arrays with
   several members: position and normal are 0x1 | 0x2 = 0x3, the content of KXS_COMMON_PN. */
#define KXD_VTXARRAYTYPE_NRM     0x00000002u
#define KXD_VTXARRAYTYPE_COL     0x00000008u
/* One bit per texture set here, as in the morph target member bits and unlike the count used in
   the Direct3D 9 member word. Both sets together are 0x60. */
#define KXD_VTXARRAYTYPE_TEX0    0x00000020u
#define KXD_VTXARRAYTYPE_TEX1    0x00000040u
/* The two weight layouts have bits of their own, because their records differ: two indices with
   one weight, or four pairs. Position with the first layout is 0x401, position and normal with the
   second 0x1003. */
#define KXD_VTXARRAYTYPE_WGT2    0x00000400u
#define KXD_VTXARRAYTYPE_WGT4    0x00001000u

/* Position and normal side by side, always as vectors: the common lists have no packed members.
   With a vector of three 4-byte floats an element takes 24 bytes. */
typedef struct { KXS_VECTOR pos; KXS_VECTOR nrm; } KXS_COMMON_PN;
/* Two matrix indices share one stored weight, so the share of the other index is not kept and has
   to be derived by the code that blends. The indices are full 32-bit integers here, not the bytes
   of the Direct3D 9 vertices. With a 12-byte vector the size is 24 bytes, the same as
   KXS_COMMON_PN, so size alone does not identify an element. */
typedef struct { KXS_VECTOR pos; Sint32 idx0; Sint32 idx1; Float32 weight; } KXS_COMMON_PW2;
/* The two-weight record with the normal put between position and indices. The indices therefore
   start at 24 and not at 12, given 12-byte vectors, and a pointer to this type cannot be read as
   KXS_COMMON_PW2. An element takes 36 bytes. */
typedef struct { KXS_VECTOR pos; KXS_VECTOR nrm; Sint32 idx0; Sint32 idx1; Float32 weight; } KXS_COMMON_PNW2;
/* One influence: an index and its weight, 8 bytes. Used only in groups of four below. */
typedef struct { Sint32 idx; Float32 weight; } KXS_COMMON_WGT;
/* Four complete pairs, so all four weights are stored, while the Direct3D 9 vertices keep three.
   Unused pairs still take up space. With 12-byte vectors an element is 12 + 32 = 44 bytes. */
typedef struct { KXS_VECTOR pos; KXS_COMMON_WGT wgt[4]; } KXS_COMMON_PW4;
/* As KXS_COMMON_PW4 with a normal before the pairs, which brings an element to 56 bytes with
   12-byte vectors. The pairs stay last, so a short list of influences leaves zero index and zero
   weight in the rest and shifts nothing. */
typedef struct { KXS_VECTOR pos; KXS_VECTOR nrm; KXS_COMMON_WGT wgt[4]; } KXS_COMMON_PNW4;

/* Three values for a KXS_VECTOR. They have no braces of their own, which C permits: values are
   handed to the nested vector until it is full and then to the next member. */
#define CMN_VTX_POS(x, y, z) x, y, z
#define CMN_VTX_NRM(x, y, z) x, y, z
/* Four separate components, where RGBA8888 gives one packed word. The array that takes them needs
   four elements per colour; in an array of Uint32 one colour would spread over four entries. */
#define CMN_VTX_COL(r, g, b, a) r, g, b, a
#define CMN_VTX_TEX(u, v) u, v
/* The element macros brace one vertex each, so unlike the flat Direct3D 9 runs a missing value
   stays inside its vertex and is set to zero, and the following vertices are not moved. */
#define CMN_VTX_PN(...) { __VA_ARGS__ }
#define CMN_VTX_PW2(...) { __VA_ARGS__ }
#define CMN_VTX_PNW2(...) { __VA_ARGS__ }
#define CMN_VTX_PW4(...) { __VA_ARGS__ }
#define CMN_VTX_PNW4(...) { __VA_ARGS__ }
/* Both indices come before the weight, as in the records. It must not be built from two
   CMN_VTX_WGT pairs, which would put a weight where the second index belongs. */
#define CMN_VTX_WGT2(i0, i1, w) i0, i1, w
/* Passes its arguments through so that up to four CMN_VTX_WGT pairs can be written inside. Two
   pairs give four values, and the remaining two entries of wgt become index 0 with weight 0. A
   loop over all four entries then reads valid numbers that add nothing. */
#define CMN_VTX_WGT4(...) __VA_ARGS__
#define CMN_VTX_WGT(i, w) i, w

/* The morph target macros expand like the ordinary ones. Their separate names only mark the data
   as belonging to a target, and the same element records can be used. */
#define CMN_MTVTX_POS(x, y, z) x, y, z
#define CMN_MTVTX_NRM(x, y, z) x, y, z
#define CMN_MTVTX_COL(r, g, b, a) r, g, b, a
#define CMN_MTVTX_TEX(u, v) u, v
/* The only braced element macro for morph targets. There is none with weights, so target arrays
   written through these macros hold position and normal pairs or flat runs of single members. */
#define CMN_MTVTX_PN(...) { __VA_ARGS__ }

/* Describes one array of a common vertex list. Since the members are spread over several arrays,
   each has its own count and address. The record is 16 bytes with 32-bit pointers and 24 on a
   64-bit host, where padding comes before ptr. */
typedef struct {
    Uint32 type;
    /* Counts per array and not per mesh, so the arrays of one list can differ in length: many
       vertices may share a few colours. An index that is valid for one array may be out of range
       for another and has to be checked against the count of its own. */
    Sint32 num;
    Uint32 size;
    /* Untyped, so the type word decides how an element is read: 0x3 for KXS_COMMON_PN, 0x1001 for
       KXS_COMMON_PW4 and so on. */
    void *ptr;
} KXS_VTXARRAY_COMMON;

/* Four array records held in place and not through a pointer, 64 bytes with 32-bit pointers and 96
   on a 64-bit host. All four are present even if fewer are used, and there is no count of used
   ones, so a reader has to look at each entry. */
typedef struct { KXS_VTXARRAY_COMMON array[4]; } KXS_VTXLIST_COMMON_DESC;
/* Identical to the ordinary descriptor in layout but a distinct type, because each typedef has its
   own unnamed structure. Assigning a pointer of one to the other is therefore diagnosed, which is
   not so for the right and left strip records. */
typedef struct { KXS_VTXARRAY_COMMON array[4]; } KXS_VTXLIST_COMMON_DESC_MORPH_TARGET;

/* Needs two pairs of braces: the outer one for the structure and the inner one for its array
   member. With two CMN_VTX_ARRAY rows inside, the third and fourth entries are set to type 0,
   count 0 and a null pointer. A fifth row is an error at compile time. */
#define CMN_VTX_DESC(...) { { __VA_ARGS__ } }
/* Braces one entry in the order type, number, size, pointer. The number and the size are both
   plain integers, so exchanging them is not detected. */
#define CMN_VTX_ARRAY(...) { __VA_ARGS__ }
#define CMN_VTX_ARRAY_TYPE(v) v
#define CMN_VTX_ARRAY_NUM(v) v
#define CMN_VTX_ARRAY_SIZE(v) v
#define CMN_VTX_ARRAY_PTR(p) p
/* Has the same double braces as CMN_VTX_DESC for the same reason. The entries should be given in
   the order of the base list, as they can be matched only by position or by their type word. */
#define CMN_MTVTX_DESC(...) { { __VA_ARGS__ } }
#define CMN_MTVTX_ARRAY(...) { __VA_ARGS__ }
#define CMN_MTVTX_ARRAY_TYPE(v) v
#define CMN_MTVTX_ARRAY_NUM(v) v
#define CMN_MTVTX_ARRAY_SIZE(v) v
#define CMN_MTVTX_ARRAY_PTR(p) p

/* ---- Direct3D 9 vertex types ------------------------------------------------------
 * One constant (the member word) and one structure per member combination.
 * Code letters: P position, W4 weights, I matrix indices, N normal, C colour
 * (twice for the second colour), T per texture set, A tangent, B binormal;
 * after '_' one letter per member: P packed (or half-float texture set), U not. */

#define KXD_VTXTYPE_XB_P                            0x00000001u
/* The table goes through the texture variants for each combination of the other members: no set,
   then one to four sets, each count first with floats and then with half floats. This one is
   POS_F32 | TEXNUM1 = 0x00010001; float coordinates add nothing because their format value is
   zero. */
#define KXD_VTXTYPE_XB_PT                           0x00010001u
/* Differs from the entry before by 0x00300000, the half-float bits. The same difference separates
   each float-coordinate type from its half-float twin throughout the table, so one can be computed
   from the other. */
#define KXD_VTXTYPE_XB_PT_UP                        0x00310001u
#define KXD_VTXTYPE_XB_PTT                          0x00020001u
#define KXD_VTXTYPE_XB_PTT_UPP                      0x00320001u
#define KXD_VTXTYPE_XB_PTTT                         0x00030001u
#define KXD_VTXTYPE_XB_PTTT_UPPP                    0x00330001u
#define KXD_VTXTYPE_XB_PTTTT                        0x00040001u
/* Four sets and half floats: 0x00040000 | 0x00300000 | 0x1. The count and the format lie in
   neighbouring hex digits, so the two digits 34 can be read off directly. */
#define KXD_VTXTYPE_XB_PTTTT_UPPPP                  0x00340001u
/* Adds the first colour bit, 0x8, to the position. Then the nine texture variants follow as they
   did for the position alone. */
#define KXD_VTXTYPE_XB_PC                           0x00000009u
#define KXD_VTXTYPE_XB_PCT                          0x00010009u
#define KXD_VTXTYPE_XB_PCT_UUP                      0x00310009u
#define KXD_VTXTYPE_XB_PCTT                         0x00020009u
#define KXD_VTXTYPE_XB_PCTT_UUPP                    0x00320009u
#define KXD_VTXTYPE_XB_PCTTT                        0x00030009u
#define KXD_VTXTYPE_XB_PCTTT_UUPPP                  0x00330009u
#define KXD_VTXTYPE_XB_PCTTTT                       0x00040009u
#define KXD_VTXTYPE_XB_PCTTTT_UUPPPP                0x00340009u
/* Adds 0x10 to 0x9 for the second colour. The table has no entry with the second colour alone, so
   a word ending in 0x11 finds no structure. */
#define KXD_VTXTYPE_XB_PCC                          0x00000019u
#define KXD_VTXTYPE_XB_PCCT                         0x00010019u
#define KXD_VTXTYPE_XB_PCCT_UUUP                    0x00310019u
#define KXD_VTXTYPE_XB_PCCTT                        0x00020019u
#define KXD_VTXTYPE_XB_PCCTT_UUUPP                  0x00320019u
#define KXD_VTXTYPE_XB_PCCTTT                       0x00030019u
#define KXD_VTXTYPE_XB_PCCTTT_UUUPPP                0x00330019u
#define KXD_VTXTYPE_XB_PCCTTTT                      0x00040019u
#define KXD_VTXTYPE_XB_PCCTTTT_UUUPPPP              0x00340019u
/* Start of the types with a float normal, bit 0x2. From here each texture count has four variants
   instead of two, since a tangent pair can be added to float and to half-float coordinates. */
#define KXD_VTXTYPE_XB_PN                           0x00000003u
#define KXD_VTXTYPE_XB_PNT                          0x00010003u
/* Tangent and binormal come as a pair and only where there are a normal and at least one texture
   set; no type has one of them alone. The float pair adds 0x40 | 0x100 = 0x140, turning 0x00010003
   into 0x00010143. */
#define KXD_VTXTYPE_XB_PNTAB                        0x00010143u
#define KXD_VTXTYPE_XB_PNT_UUP                      0x00310003u
/* The letters after the underscore name the members in the order of the part before it: position
   U, normal U, texture set P, tangent U, binormal U. Half-float coordinates thus go together with
   a float tangent pair. */
#define KXD_VTXTYPE_XB_PNTAB_UUPUU                  0x00310143u
#define KXD_VTXTYPE_XB_PNTT                         0x00020003u
#define KXD_VTXTYPE_XB_PNTTAB                       0x00020143u
#define KXD_VTXTYPE_XB_PNTT_UUPP                    0x00320003u
#define KXD_VTXTYPE_XB_PNTTAB_UUPPUU                0x00320143u
#define KXD_VTXTYPE_XB_PNTTT                        0x00030003u
#define KXD_VTXTYPE_XB_PNTTTAB                      0x00030143u
#define KXD_VTXTYPE_XB_PNTTT_UUPPP                  0x00330003u
#define KXD_VTXTYPE_XB_PNTTTAB_UUPPPUU              0x00330143u
#define KXD_VTXTYPE_XB_PNTTTT                       0x00040003u
#define KXD_VTXTYPE_XB_PNTTTTAB                     0x00040143u
#define KXD_VTXTYPE_XB_PNTTTT_UUPPPP                0x00340003u
#define KXD_VTXTYPE_XB_PNTTTTAB_UUPPPPUU            0x00340143u
/* Normal and colour: 0x1 | 0x2 | 0x8 = 0xb. The seventeen texture and tangent variants repeat for
   this base with the low digit changed from 3 to b. */
#define KXD_VTXTYPE_XB_PNC                          0x0000000bu
#define KXD_VTXTYPE_XB_PNCT                         0x0001000bu
#define KXD_VTXTYPE_XB_PNCTAB                       0x0001014bu
#define KXD_VTXTYPE_XB_PNCT_UUUP                    0x0031000bu
#define KXD_VTXTYPE_XB_PNCTAB_UUUPUU                0x0031014bu
#define KXD_VTXTYPE_XB_PNCTT                        0x0002000bu
#define KXD_VTXTYPE_XB_PNCTTAB                      0x0002014bu
#define KXD_VTXTYPE_XB_PNCTT_UUUPP                  0x0032000bu
#define KXD_VTXTYPE_XB_PNCTTAB_UUUPPUU              0x0032014bu
/* Three sets are 0x00030000, which contains the bits of the entries for one and two sets. A search
   that tests the count with & instead of comparing the masked field would take this type for any
   of the three. */
#define KXD_VTXTYPE_XB_PNCTTT                       0x0003000bu
#define KXD_VTXTYPE_XB_PNCTTTAB                     0x0003014bu
#define KXD_VTXTYPE_XB_PNCTTT_UUUPPP                0x0033000bu
#define KXD_VTXTYPE_XB_PNCTTTAB_UUUPPPUU            0x0033014bu
#define KXD_VTXTYPE_XB_PNCTTTT                      0x0004000bu
#define KXD_VTXTYPE_XB_PNCTTTTAB                    0x0004014bu
#define KXD_VTXTYPE_XB_PNCTTTT_UUUPPPP              0x0034000bu
#define KXD_VTXTYPE_XB_PNCTTTTAB_UUUPPPPUU          0x0034014bu
/* Base 0x1b with both colours. Adding the tangent pair gives 0x1b | 0x140 = 0x15b, the ending
   shared by the tangent types in this run. */
#define KXD_VTXTYPE_XB_PNCC                         0x0000001bu
#define KXD_VTXTYPE_XB_PNCCT                        0x0001001bu
#define KXD_VTXTYPE_XB_PNCCTAB                      0x0001015bu
#define KXD_VTXTYPE_XB_PNCCT_UUUUP                  0x0031001bu
#define KXD_VTXTYPE_XB_PNCCTAB_UUUUPUU              0x0031015bu
#define KXD_VTXTYPE_XB_PNCCTT                       0x0002001bu
#define KXD_VTXTYPE_XB_PNCCTTAB                     0x0002015bu
#define KXD_VTXTYPE_XB_PNCCTT_UUUUPP                0x0032001bu
#define KXD_VTXTYPE_XB_PNCCTTAB_UUUUPPUU            0x0032015bu
#define KXD_VTXTYPE_XB_PNCCTTT                      0x0003001bu
#define KXD_VTXTYPE_XB_PNCCTTTAB                    0x0003015bu
#define KXD_VTXTYPE_XB_PNCCTTT_UUUUPPP              0x0033001bu
#define KXD_VTXTYPE_XB_PNCCTTTAB_UUUUPPPUU          0x0033015bu
#define KXD_VTXTYPE_XB_PNCCTTTT                     0x0004001bu
#define KXD_VTXTYPE_XB_PNCCTTTTAB                   0x0004015bu
#define KXD_VTXTYPE_XB_PNCCTTTT_UUUUPPPP            0x0034001bu
#define KXD_VTXTYPE_XB_PNCCTTTTAB_UUUUPPPPUU        0x0034015bu
/* Start of the types with a packed normal: bit 0x4 in place of 0x2, so the low digit is 5. The P
   in UP belongs to the normal; the position has the letter U in every type of the table. */
#define KXD_VTXTYPE_XB_PN_UP                        0x00000005u
#define KXD_VTXTYPE_XB_PNT_UPU                      0x00010005u
/* A packed normal goes with a packed tangent pair, 0x80 | 0x200 = 0x280, and a float normal with
   the float pair. The four letters UPUPP still leave the coordinates as floats, because their
   format is chosen independently. */
#define KXD_VTXTYPE_XB_PNTAB_UPUPP                  0x00010285u
#define KXD_VTXTYPE_XB_PNT_UPP                      0x00310005u
#define KXD_VTXTYPE_XB_PNTAB_UPPPP                  0x00310285u
#define KXD_VTXTYPE_XB_PNTT_UPUU                    0x00020005u
#define KXD_VTXTYPE_XB_PNTTAB_UPUUPP                0x00020285u
#define KXD_VTXTYPE_XB_PNTT_UPPP                    0x00320005u
#define KXD_VTXTYPE_XB_PNTTAB_UPPPPP                0x00320285u
#define KXD_VTXTYPE_XB_PNTTT_UPUUU                  0x00030005u
#define KXD_VTXTYPE_XB_PNTTTAB_UPUUUPP              0x00030285u
#define KXD_VTXTYPE_XB_PNTTT_UPPPP                  0x00330005u
#define KXD_VTXTYPE_XB_PNTTTAB_UPPPPPP              0x00330285u
#define KXD_VTXTYPE_XB_PNTTTT_UPUUUU                0x00040005u
#define KXD_VTXTYPE_XB_PNTTTTAB_UPUUUUPP            0x00040285u
#define KXD_VTXTYPE_XB_PNTTTT_UPPPPP                0x00340005u
#define KXD_VTXTYPE_XB_PNTTTTAB_UPPPPPPP            0x00340285u
/* Position, packed normal and colour, 0x1 | 0x4 | 0x8 = 0xd. An unsuffixed name always means that
   nothing is packed, so this type needs its letters even though only one member is packed. */
#define KXD_VTXTYPE_XB_PNC_UPU                      0x0000000du
#define KXD_VTXTYPE_XB_PNCT_UPUU                    0x0001000du
#define KXD_VTXTYPE_XB_PNCTAB_UPUUPP                0x0001028du
#define KXD_VTXTYPE_XB_PNCT_UPUP                    0x0031000du
#define KXD_VTXTYPE_XB_PNCTAB_UPUPPP                0x0031028du
#define KXD_VTXTYPE_XB_PNCTT_UPUUU                  0x0002000du
#define KXD_VTXTYPE_XB_PNCTTAB_UPUUUPP              0x0002028du
#define KXD_VTXTYPE_XB_PNCTT_UPUPP                  0x0032000du
#define KXD_VTXTYPE_XB_PNCTTAB_UPUPPPP              0x0032028du
#define KXD_VTXTYPE_XB_PNCTTT_UPUUUU                0x0003000du
#define KXD_VTXTYPE_XB_PNCTTTAB_UPUUUUPP            0x0003028du
#define KXD_VTXTYPE_XB_PNCTTT_UPUPPP                0x0033000du
#define KXD_VTXTYPE_XB_PNCTTTAB_UPUPPPPP            0x0033028du
#define KXD_VTXTYPE_XB_PNCTTTT_UPUUUUU              0x0004000du
#define KXD_VTXTYPE_XB_PNCTTTTAB_UPUUUUUPP          0x0004028du
#define KXD_VTXTYPE_XB_PNCTTTT_UPUPPPP              0x0034000du
#define KXD_VTXTYPE_XB_PNCTTTTAB_UPUPPPPPP          0x0034028du
/* Base 0x1d: both colours with a packed normal. The colours are U although they are 4-byte words,
   since they have no other form to be told from. */
#define KXD_VTXTYPE_XB_PNCC_UPUU                    0x0000001du
#define KXD_VTXTYPE_XB_PNCCT_UPUUU                  0x0001001du
#define KXD_VTXTYPE_XB_PNCCTAB_UPUUUPP              0x0001029du
#define KXD_VTXTYPE_XB_PNCCT_UPUUP                  0x0031001du
#define KXD_VTXTYPE_XB_PNCCTAB_UPUUPPP              0x0031029du
#define KXD_VTXTYPE_XB_PNCCTT_UPUUUU                0x0002001du
#define KXD_VTXTYPE_XB_PNCCTTAB_UPUUUUPP            0x0002029du
#define KXD_VTXTYPE_XB_PNCCTT_UPUUPP                0x0032001du
#define KXD_VTXTYPE_XB_PNCCTTAB_UPUUPPPP            0x0032029du
#define KXD_VTXTYPE_XB_PNCCTTT_UPUUUUU              0x0003001du
#define KXD_VTXTYPE_XB_PNCCTTTAB_UPUUUUUPP          0x0003029du
#define KXD_VTXTYPE_XB_PNCCTTT_UPUUPPP              0x0033001du
#define KXD_VTXTYPE_XB_PNCCTTTAB_UPUUPPPPP          0x0033029du
#define KXD_VTXTYPE_XB_PNCCTTTT_UPUUUUUU            0x0004001du
#define KXD_VTXTYPE_XB_PNCCTTTTAB_UPUUUUUUPP        0x0004029du
#define KXD_VTXTYPE_XB_PNCCTTTT_UPUUPPPP            0x0034001du
/* The last type without weights: 0x00340000 for four half-float sets, 0x280 for the packed tangent
   pair and 0x1d for the rest, together 0x0034029d. The run without weights has 129 types, and the
   same 129 combinations follow for each form of weights and indices. */
#define KXD_VTXTYPE_XB_PNCCTTTTAB_UPUUPPPPPP        0x0034029du
/* Weights as floats, 0x7000 added to the position. The order of the previous run begins again, so
   a type with weights is the type at the same place above with 0x7000 added: PT 0x00010001 becomes
   PW4T 0x00017001. */
#define KXD_VTXTYPE_XB_PW4                          0x00007001u
#define KXD_VTXTYPE_XB_PW4T                         0x00017001u
/* The second letter now stands for the weights, so the suffix is UUP where the type without
   weights has UP. When a member is added to a name, its letter has to be inserted at the same
   place in the suffix. */
#define KXD_VTXTYPE_XB_PW4T_UUP                     0x00317001u
#define KXD_VTXTYPE_XB_PW4TT                        0x00027001u
#define KXD_VTXTYPE_XB_PW4TT_UUPP                   0x00327001u
#define KXD_VTXTYPE_XB_PW4TTT                       0x00037001u
#define KXD_VTXTYPE_XB_PW4TTT_UUPPP                 0x00337001u
#define KXD_VTXTYPE_XB_PW4TTTT                      0x00047001u
#define KXD_VTXTYPE_XB_PW4TTTT_UUPPPP               0x00347001u
/* Weights and one colour, 0x7009. These types have no matrix indices; that is a separate bit, and
   types with it come after all of the combinations here. */
#define KXD_VTXTYPE_XB_PW4C                         0x00007009u
#define KXD_VTXTYPE_XB_PW4CT                        0x00017009u
#define KXD_VTXTYPE_XB_PW4CT_UUUP                   0x00317009u
#define KXD_VTXTYPE_XB_PW4CTT                       0x00027009u
#define KXD_VTXTYPE_XB_PW4CTT_UUUPP                 0x00327009u
#define KXD_VTXTYPE_XB_PW4CTTT                      0x00037009u
#define KXD_VTXTYPE_XB_PW4CTTT_UUUPPP               0x00337009u
#define KXD_VTXTYPE_XB_PW4CTTTT                     0x00047009u
#define KXD_VTXTYPE_XB_PW4CTTTT_UUUPPPP             0x00347009u
/* Weights and two colours, 0x7000 | 0x19. Up to here the weighted types have no normal and
   therefore no tangent pair. */
#define KXD_VTXTYPE_XB_PW4CC                        0x00007019u
#define KXD_VTXTYPE_XB_PW4CCT                       0x00017019u
#define KXD_VTXTYPE_XB_PW4CCT_UUUUP                 0x00317019u
#define KXD_VTXTYPE_XB_PW4CCTT                      0x00027019u
#define KXD_VTXTYPE_XB_PW4CCTT_UUUUPP               0x00327019u
#define KXD_VTXTYPE_XB_PW4CCTTT                     0x00037019u
#define KXD_VTXTYPE_XB_PW4CCTTT_UUUUPPP             0x00337019u
#define KXD_VTXTYPE_XB_PW4CCTTTT                    0x00047019u
#define KXD_VTXTYPE_XB_PW4CCTTTT_UUUUPPPP           0x00347019u
/* Weights with a float normal. In the name W4 stands between P and N, the order of the members in
   the structure, and the letters after the underscore follow the same order. */
#define KXD_VTXTYPE_XB_PW4N                         0x00007003u
#define KXD_VTXTYPE_XB_PW4NT                        0x00017003u
#define KXD_VTXTYPE_XB_PW4NTAB                      0x00017143u
#define KXD_VTXTYPE_XB_PW4NT_UUUP                   0x00317003u
#define KXD_VTXTYPE_XB_PW4NTAB_UUUPUU               0x00317143u
#define KXD_VTXTYPE_XB_PW4NTT                       0x00027003u
#define KXD_VTXTYPE_XB_PW4NTTAB                     0x00027143u
#define KXD_VTXTYPE_XB_PW4NTT_UUUPP                 0x00327003u
#define KXD_VTXTYPE_XB_PW4NTTAB_UUUPPUU             0x00327143u
#define KXD_VTXTYPE_XB_PW4NTTT                      0x00037003u
#define KXD_VTXTYPE_XB_PW4NTTTAB                    0x00037143u
#define KXD_VTXTYPE_XB_PW4NTTT_UUUPPP               0x00337003u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UUUPPPUU           0x00337143u
#define KXD_VTXTYPE_XB_PW4NTTTT                     0x00047003u
#define KXD_VTXTYPE_XB_PW4NTTTTAB                   0x00047143u
#define KXD_VTXTYPE_XB_PW4NTTTT_UUUPPPP             0x00347003u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UUUPPPPUU         0x00347143u
/* 0x7000 | 0xb. For a type with three half-float sets and a tangent pair the parts add up to
   0x00330000 | 0x7000 | 0x140 | 0xb = 0x0033714b. */
#define KXD_VTXTYPE_XB_PW4NC                        0x0000700bu
#define KXD_VTXTYPE_XB_PW4NCT                       0x0001700bu
#define KXD_VTXTYPE_XB_PW4NCTAB                     0x0001714bu
#define KXD_VTXTYPE_XB_PW4NCT_UUUUP                 0x0031700bu
#define KXD_VTXTYPE_XB_PW4NCTAB_UUUUPUU             0x0031714bu
#define KXD_VTXTYPE_XB_PW4NCTT                      0x0002700bu
#define KXD_VTXTYPE_XB_PW4NCTTAB                    0x0002714bu
#define KXD_VTXTYPE_XB_PW4NCTT_UUUUPP               0x0032700bu
#define KXD_VTXTYPE_XB_PW4NCTTAB_UUUUPPUU           0x0032714bu
#define KXD_VTXTYPE_XB_PW4NCTTT                     0x0003700bu
#define KXD_VTXTYPE_XB_PW4NCTTTAB                   0x0003714bu
#define KXD_VTXTYPE_XB_PW4NCTTT_UUUUPPP             0x0033700bu
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UUUUPPPUU         0x0033714bu
#define KXD_VTXTYPE_XB_PW4NCTTTT                    0x0004700bu
#define KXD_VTXTYPE_XB_PW4NCTTTTAB                  0x0004714bu
#define KXD_VTXTYPE_XB_PW4NCTTTT_UUUUPPPP           0x0034700bu
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UUUUPPPPUU       0x0034714bu
/* Both colours and a float normal. Apart from the missing matrix indices these are the fullest of
   the float formats; with four float sets and the tangent pair a vertex has 100 bytes. */
#define KXD_VTXTYPE_XB_PW4NCC                       0x0000701bu
#define KXD_VTXTYPE_XB_PW4NCCT                      0x0001701bu
#define KXD_VTXTYPE_XB_PW4NCCTAB                    0x0001715bu
#define KXD_VTXTYPE_XB_PW4NCCT_UUUUUP               0x0031701bu
#define KXD_VTXTYPE_XB_PW4NCCTAB_UUUUUPUU           0x0031715bu
#define KXD_VTXTYPE_XB_PW4NCCTT                     0x0002701bu
#define KXD_VTXTYPE_XB_PW4NCCTTAB                   0x0002715bu
#define KXD_VTXTYPE_XB_PW4NCCTT_UUUUUPP             0x0032701bu
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UUUUUPPUU         0x0032715bu
#define KXD_VTXTYPE_XB_PW4NCCTTT                    0x0003701bu
#define KXD_VTXTYPE_XB_PW4NCCTTTAB                  0x0003715bu
#define KXD_VTXTYPE_XB_PW4NCCTTT_UUUUUPPP           0x0033701bu
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UUUUUPPPUU       0x0033715bu
#define KXD_VTXTYPE_XB_PW4NCCTTTT                   0x0004701bu
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB                 0x0004715bu
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UUUUUPPPP         0x0034701bu
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UUUUUPPPPUU     0x0034715bu
/* Float weights with a packed normal, so the letters are UUP. The packing of weights and normal is
   chosen separately, which is why both this type and PW4N_UPU exist; they differ in their bits,
   0x7005 and 0x7803. */
#define KXD_VTXTYPE_XB_PW4N_UUP                     0x00007005u
#define KXD_VTXTYPE_XB_PW4NT_UUPU                   0x00017005u
#define KXD_VTXTYPE_XB_PW4NTAB_UUPUPP               0x00017285u
#define KXD_VTXTYPE_XB_PW4NT_UUPP                   0x00317005u
#define KXD_VTXTYPE_XB_PW4NTAB_UUPPPP               0x00317285u
#define KXD_VTXTYPE_XB_PW4NTT_UUPUU                 0x00027005u
#define KXD_VTXTYPE_XB_PW4NTTAB_UUPUUPP             0x00027285u
#define KXD_VTXTYPE_XB_PW4NTT_UUPPP                 0x00327005u
#define KXD_VTXTYPE_XB_PW4NTTAB_UUPPPPP             0x00327285u
#define KXD_VTXTYPE_XB_PW4NTTT_UUPUUU               0x00037005u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UUPUUUPP           0x00037285u
#define KXD_VTXTYPE_XB_PW4NTTT_UUPPPP               0x00337005u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UUPPPPPP           0x00337285u
#define KXD_VTXTYPE_XB_PW4NTTTT_UUPUUUU             0x00047005u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UUPUUUUPP         0x00047285u
#define KXD_VTXTYPE_XB_PW4NTTTT_UUPPPPP             0x00347005u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UUPPPPPPP         0x00347285u
/* 0x7000 | 0xd. The colour keeps the letter U between the P of the normal and that of the
   coordinates, as in UUPUP for packed normal and half-float set. */
#define KXD_VTXTYPE_XB_PW4NC_UUPU                   0x0000700du
#define KXD_VTXTYPE_XB_PW4NCT_UUPUU                 0x0001700du
#define KXD_VTXTYPE_XB_PW4NCTAB_UUPUUPP             0x0001728du
#define KXD_VTXTYPE_XB_PW4NCT_UUPUP                 0x0031700du
#define KXD_VTXTYPE_XB_PW4NCTAB_UUPUPPP             0x0031728du
#define KXD_VTXTYPE_XB_PW4NCTT_UUPUUU               0x0002700du
#define KXD_VTXTYPE_XB_PW4NCTTAB_UUPUUUPP           0x0002728du
#define KXD_VTXTYPE_XB_PW4NCTT_UUPUPP               0x0032700du
#define KXD_VTXTYPE_XB_PW4NCTTAB_UUPUPPPP           0x0032728du
#define KXD_VTXTYPE_XB_PW4NCTTT_UUPUUUU             0x0003700du
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UUPUUUUPP         0x0003728du
#define KXD_VTXTYPE_XB_PW4NCTTT_UUPUPPP             0x0033700du
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UUPUPPPPP         0x0033728du
#define KXD_VTXTYPE_XB_PW4NCTTTT_UUPUUUUU           0x0004700du
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UUPUUUUUPP       0x0004728du
#define KXD_VTXTYPE_XB_PW4NCTTTT_UUPUPPPP           0x0034700du
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UUPUPPPPPP       0x0034728du
/* 0x7000 | 0x1d, the last base of the types with float weights and no indices. */
#define KXD_VTXTYPE_XB_PW4NCC_UUPUU                 0x0000701du
#define KXD_VTXTYPE_XB_PW4NCCT_UUPUUU               0x0001701du
#define KXD_VTXTYPE_XB_PW4NCCTAB_UUPUUUPP           0x0001729du
#define KXD_VTXTYPE_XB_PW4NCCT_UUPUUP               0x0031701du
#define KXD_VTXTYPE_XB_PW4NCCTAB_UUPUUPPP           0x0031729du
#define KXD_VTXTYPE_XB_PW4NCCTT_UUPUUUU             0x0002701du
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UUPUUUUPP         0x0002729du
#define KXD_VTXTYPE_XB_PW4NCCTT_UUPUUPP             0x0032701du
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UUPUUPPPP         0x0032729du
#define KXD_VTXTYPE_XB_PW4NCCTTT_UUPUUUUU           0x0003701du
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UUPUUUUUPP       0x0003729du
#define KXD_VTXTYPE_XB_PW4NCCTTT_UUPUUPPP           0x0033701du
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UUPUUPPPPP       0x0033729du
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UUPUUUUUU         0x0004701du
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UUPUUUUUUPP     0x0004729du
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UUPUUPPPP         0x0034701du
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UUPUUPPPPPP     0x0034729du
/* Adds the four index bytes, 0x400, to the float weights: 0x7000 | 0x400 | 0x1 = 0x7401. No type
   has indices without weights, so finding bit 0x400 implies that the 0x7000 bits are set as well. */
#define KXD_VTXTYPE_XB_PW4I                         0x00007401u
#define KXD_VTXTYPE_XB_PW4IT                        0x00017401u
/* The letter for the indices comes third and is U in all types, as there is a single form of them.
   The suffix UUUP means that only the texture set is packed. */
#define KXD_VTXTYPE_XB_PW4IT_UUUP                   0x00317401u
#define KXD_VTXTYPE_XB_PW4ITT                       0x00027401u
#define KXD_VTXTYPE_XB_PW4ITT_UUUPP                 0x00327401u
#define KXD_VTXTYPE_XB_PW4ITTT                      0x00037401u
#define KXD_VTXTYPE_XB_PW4ITTT_UUUPPP               0x00337401u
#define KXD_VTXTYPE_XB_PW4ITTTT                     0x00047401u
#define KXD_VTXTYPE_XB_PW4ITTTT_UUUPPPP             0x00347401u
/* Weights, indices and one colour. The members of the name and of the structure stay in the fixed
   order position, weights, indices, normal, colours, coordinates, tangent, binormal. */
#define KXD_VTXTYPE_XB_PW4IC                        0x00007409u
#define KXD_VTXTYPE_XB_PW4ICT                       0x00017409u
#define KXD_VTXTYPE_XB_PW4ICT_UUUUP                 0x00317409u
#define KXD_VTXTYPE_XB_PW4ICTT                      0x00027409u
#define KXD_VTXTYPE_XB_PW4ICTT_UUUUPP               0x00327409u
#define KXD_VTXTYPE_XB_PW4ICTTT                     0x00037409u
#define KXD_VTXTYPE_XB_PW4ICTTT_UUUUPPP             0x00337409u
#define KXD_VTXTYPE_XB_PW4ICTTTT                    0x00047409u
#define KXD_VTXTYPE_XB_PW4ICTTTT_UUUUPPPP           0x00347409u
/* The same with both colours, 0x7419. The index bit lies in the third hex digit together with the
   packed weight bit, which makes that digit 4 for indices with float weights and c for indices
   with packed weights. */
#define KXD_VTXTYPE_XB_PW4ICC                       0x00007419u
#define KXD_VTXTYPE_XB_PW4ICCT                      0x00017419u
#define KXD_VTXTYPE_XB_PW4ICCT_UUUUUP               0x00317419u
#define KXD_VTXTYPE_XB_PW4ICCTT                     0x00027419u
#define KXD_VTXTYPE_XB_PW4ICCTT_UUUUUPP             0x00327419u
#define KXD_VTXTYPE_XB_PW4ICCTTT                    0x00037419u
#define KXD_VTXTYPE_XB_PW4ICCTTT_UUUUUPPP           0x00337419u
#define KXD_VTXTYPE_XB_PW4ICCTTTT                   0x00047419u
#define KXD_VTXTYPE_XB_PW4ICCTTTT_UUUUUPPPP         0x00347419u
/* Indices and a float normal. The tangent types of this run end in 0x543, which is the index bit
   0x400 added to the 0x143 of the types without indices. */
#define KXD_VTXTYPE_XB_PW4IN                        0x00007403u
#define KXD_VTXTYPE_XB_PW4INT                       0x00017403u
#define KXD_VTXTYPE_XB_PW4INTAB                     0x00017543u
#define KXD_VTXTYPE_XB_PW4INT_UUUUP                 0x00317403u
#define KXD_VTXTYPE_XB_PW4INTAB_UUUUPUU             0x00317543u
#define KXD_VTXTYPE_XB_PW4INTT                      0x00027403u
#define KXD_VTXTYPE_XB_PW4INTTAB                    0x00027543u
#define KXD_VTXTYPE_XB_PW4INTT_UUUUPP               0x00327403u
#define KXD_VTXTYPE_XB_PW4INTTAB_UUUUPPUU           0x00327543u
#define KXD_VTXTYPE_XB_PW4INTTT                     0x00037403u
#define KXD_VTXTYPE_XB_PW4INTTTAB                   0x00037543u
#define KXD_VTXTYPE_XB_PW4INTTT_UUUUPPP             0x00337403u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UUUUPPPUU         0x00337543u
#define KXD_VTXTYPE_XB_PW4INTTTT                    0x00047403u
#define KXD_VTXTYPE_XB_PW4INTTTTAB                  0x00047543u
#define KXD_VTXTYPE_XB_PW4INTTTT_UUUUPPPP           0x00347403u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UUUUPPPPUU       0x00347543u
/* 0x7400 | 0xb. With a tangent pair the low three digits become 0x54b. */
#define KXD_VTXTYPE_XB_PW4INC                       0x0000740bu
#define KXD_VTXTYPE_XB_PW4INCT                      0x0001740bu
#define KXD_VTXTYPE_XB_PW4INCTAB                    0x0001754bu
#define KXD_VTXTYPE_XB_PW4INCT_UUUUUP               0x0031740bu
#define KXD_VTXTYPE_XB_PW4INCTAB_UUUUUPUU           0x0031754bu
#define KXD_VTXTYPE_XB_PW4INCTT                     0x0002740bu
#define KXD_VTXTYPE_XB_PW4INCTTAB                   0x0002754bu
#define KXD_VTXTYPE_XB_PW4INCTT_UUUUUPP             0x0032740bu
#define KXD_VTXTYPE_XB_PW4INCTTAB_UUUUUPPUU         0x0032754bu
#define KXD_VTXTYPE_XB_PW4INCTTT                    0x0003740bu
#define KXD_VTXTYPE_XB_PW4INCTTTAB                  0x0003754bu
#define KXD_VTXTYPE_XB_PW4INCTTT_UUUUUPPP           0x0033740bu
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UUUUUPPPUU       0x0033754bu
#define KXD_VTXTYPE_XB_PW4INCTTTT                   0x0004740bu
#define KXD_VTXTYPE_XB_PW4INCTTTTAB                 0x0004754bu
#define KXD_VTXTYPE_XB_PW4INCTTTT_UUUUUPPPP         0x0034740bu
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UUUUUPPPPUU     0x0034754bu
/* Both colours, 0x741b. The last entries of this run with float coordinates describe the largest
   vertex in the header, 104 bytes. */
#define KXD_VTXTYPE_XB_PW4INCC                      0x0000741bu
#define KXD_VTXTYPE_XB_PW4INCCT                     0x0001741bu
#define KXD_VTXTYPE_XB_PW4INCCTAB                   0x0001755bu
#define KXD_VTXTYPE_XB_PW4INCCT_UUUUUUP             0x0031741bu
#define KXD_VTXTYPE_XB_PW4INCCTAB_UUUUUUPUU         0x0031755bu
#define KXD_VTXTYPE_XB_PW4INCCTT                    0x0002741bu
#define KXD_VTXTYPE_XB_PW4INCCTTAB                  0x0002755bu
#define KXD_VTXTYPE_XB_PW4INCCTT_UUUUUUPP           0x0032741bu
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UUUUUUPPUU       0x0032755bu
#define KXD_VTXTYPE_XB_PW4INCCTTT                   0x0003741bu
#define KXD_VTXTYPE_XB_PW4INCCTTTAB                 0x0003755bu
#define KXD_VTXTYPE_XB_PW4INCCTTT_UUUUUUPPP         0x0033741bu
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UUUUUUPPPUU     0x0033755bu
#define KXD_VTXTYPE_XB_PW4INCCTTTT                  0x0004741bu
/* No suffix although ten different member places are named, because all of them are unpacked. The
   structure for it has 104 bytes; the matching type with everything packable packed has 56. */
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB                0x0004755bu
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UUUUUUPPPP       0x0034741bu
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UUUUUUPPPPUU   0x0034755bu
/* Packed normal with float weights and indices, 0x7405. Here the P is the fourth letter, after
   position, weights and indices. */
#define KXD_VTXTYPE_XB_PW4IN_UUUP                   0x00007405u
#define KXD_VTXTYPE_XB_PW4INT_UUUPU                 0x00017405u
#define KXD_VTXTYPE_XB_PW4INTAB_UUUPUPP             0x00017685u
#define KXD_VTXTYPE_XB_PW4INT_UUUPP                 0x00317405u
#define KXD_VTXTYPE_XB_PW4INTAB_UUUPPPP             0x00317685u
#define KXD_VTXTYPE_XB_PW4INTT_UUUPUU               0x00027405u
#define KXD_VTXTYPE_XB_PW4INTTAB_UUUPUUPP           0x00027685u
#define KXD_VTXTYPE_XB_PW4INTT_UUUPPP               0x00327405u
#define KXD_VTXTYPE_XB_PW4INTTAB_UUUPPPPP           0x00327685u
#define KXD_VTXTYPE_XB_PW4INTTT_UUUPUUU             0x00037405u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UUUPUUUPP         0x00037685u
#define KXD_VTXTYPE_XB_PW4INTTT_UUUPPPP             0x00337405u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UUUPPPPPP         0x00337685u
#define KXD_VTXTYPE_XB_PW4INTTTT_UUUPUUUU           0x00047405u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UUUPUUUUPP       0x00047685u
#define KXD_VTXTYPE_XB_PW4INTTTT_UUUPPPPP           0x00347405u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UUUPPPPPPP       0x00347685u
/* Adds the colour, 0x740d. To find the float-normal form of such a type, replace 0x4 by 0x2 and,
   if there is a tangent pair, 0x280 by 0x140: 0x0001768d becomes 0x0001754b. */
#define KXD_VTXTYPE_XB_PW4INC_UUUPU                 0x0000740du
#define KXD_VTXTYPE_XB_PW4INCT_UUUPUU               0x0001740du
#define KXD_VTXTYPE_XB_PW4INCTAB_UUUPUUPP           0x0001768du
#define KXD_VTXTYPE_XB_PW4INCT_UUUPUP               0x0031740du
#define KXD_VTXTYPE_XB_PW4INCTAB_UUUPUPPP           0x0031768du
#define KXD_VTXTYPE_XB_PW4INCTT_UUUPUUU             0x0002740du
#define KXD_VTXTYPE_XB_PW4INCTTAB_UUUPUUUPP         0x0002768du
#define KXD_VTXTYPE_XB_PW4INCTT_UUUPUPP             0x0032740du
#define KXD_VTXTYPE_XB_PW4INCTTAB_UUUPUPPPP         0x0032768du
#define KXD_VTXTYPE_XB_PW4INCTTT_UUUPUUUU           0x0003740du
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UUUPUUUUPP       0x0003768du
#define KXD_VTXTYPE_XB_PW4INCTTT_UUUPUPPP           0x0033740du
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UUUPUPPPPP       0x0033768du
#define KXD_VTXTYPE_XB_PW4INCTTTT_UUUPUUUUU         0x0004740du
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UUUPUUUUUPP     0x0004768du
#define KXD_VTXTYPE_XB_PW4INCTTTT_UUUPUPPPP         0x0034740du
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UUUPUPPPPPP     0x0034768du
/* 0x741d, both colours with packed normal, the last base with float weights. */
#define KXD_VTXTYPE_XB_PW4INCC_UUUPUU               0x0000741du
#define KXD_VTXTYPE_XB_PW4INCCT_UUUPUUU             0x0001741du
#define KXD_VTXTYPE_XB_PW4INCCTAB_UUUPUUUPP         0x0001769du
#define KXD_VTXTYPE_XB_PW4INCCT_UUUPUUP             0x0031741du
#define KXD_VTXTYPE_XB_PW4INCCTAB_UUUPUUPPP         0x0031769du
#define KXD_VTXTYPE_XB_PW4INCCTT_UUUPUUUU           0x0002741du
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UUUPUUUUPP       0x0002769du
#define KXD_VTXTYPE_XB_PW4INCCTT_UUUPUUPP           0x0032741du
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UUUPUUPPPP       0x0032769du
#define KXD_VTXTYPE_XB_PW4INCCTTT_UUUPUUUUU         0x0003741du
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UUUPUUUUUPP     0x0003769du
#define KXD_VTXTYPE_XB_PW4INCCTTT_UUUPUUPPP         0x0033741du
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UUUPUUPPPPP     0x0033769du
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UUUPUUUUUU       0x0004741du
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UUUPUUUUUUPP   0x0004769du
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UUUPUUPPPP       0x0034741du
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UUUPUUPPPPPP   0x0034769du
/* From here the weights are packed: 0x800 is added to the 0x7000 of the float weights. The run
   repeats all 129 combinations once more, first without and then with matrix indices. */
#define KXD_VTXTYPE_XB_PW4_UP                       0x00007801u
/* The suffix is needed even where only the weights are packed, so UPU has float coordinates. PT_UP
   and PW4T_UPP both end with a packed texture set but have a different second letter, for the
   coordinates in one and the weights in the other. */
#define KXD_VTXTYPE_XB_PW4T_UPU                     0x00017801u
#define KXD_VTXTYPE_XB_PW4T_UPP                     0x00317801u
#define KXD_VTXTYPE_XB_PW4TT_UPUU                   0x00027801u
#define KXD_VTXTYPE_XB_PW4TT_UPPP                   0x00327801u
#define KXD_VTXTYPE_XB_PW4TTT_UPUUU                 0x00037801u
#define KXD_VTXTYPE_XB_PW4TTT_UPPPP                 0x00337801u
#define KXD_VTXTYPE_XB_PW4TTTT_UPUUUU               0x00047801u
#define KXD_VTXTYPE_XB_PW4TTTT_UPPPPP               0x00347801u
/* 0x7800 | 0x9. For the same members as PW4C a vertex is 8 bytes shorter, since three floats
   became one word. */
#define KXD_VTXTYPE_XB_PW4C_UPU                     0x00007809u
#define KXD_VTXTYPE_XB_PW4CT_UPUU                   0x00017809u
#define KXD_VTXTYPE_XB_PW4CT_UPUP                   0x00317809u
#define KXD_VTXTYPE_XB_PW4CTT_UPUUU                 0x00027809u
#define KXD_VTXTYPE_XB_PW4CTT_UPUPP                 0x00327809u
#define KXD_VTXTYPE_XB_PW4CTTT_UPUUUU               0x00037809u
#define KXD_VTXTYPE_XB_PW4CTTT_UPUPPP               0x00337809u
#define KXD_VTXTYPE_XB_PW4CTTTT_UPUUUUU             0x00047809u
#define KXD_VTXTYPE_XB_PW4CTTTT_UPUPPPP             0x00347809u
/* 0x7800 | 0x19, both colours and packed weights. */
#define KXD_VTXTYPE_XB_PW4CC_UPUU                   0x00007819u
#define KXD_VTXTYPE_XB_PW4CCT_UPUUU                 0x00017819u
#define KXD_VTXTYPE_XB_PW4CCT_UPUUP                 0x00317819u
#define KXD_VTXTYPE_XB_PW4CCTT_UPUUUU               0x00027819u
#define KXD_VTXTYPE_XB_PW4CCTT_UPUUPP               0x00327819u
#define KXD_VTXTYPE_XB_PW4CCTTT_UPUUUUU             0x00037819u
#define KXD_VTXTYPE_XB_PW4CCTTT_UPUUPPP             0x00337819u
#define KXD_VTXTYPE_XB_PW4CCTTTT_UPUUUUUU           0x00047819u
#define KXD_VTXTYPE_XB_PW4CCTTTT_UPUUPPPP           0x00347819u
/* Packed weights with a float normal. The suffix UPU is the mirror of the UUP used for float
   weights and packed normal, so the two names must not be confused: their sizes agree at 28 bytes,
   but the members lie at different offsets. */
#define KXD_VTXTYPE_XB_PW4N_UPU                     0x00007803u
#define KXD_VTXTYPE_XB_PW4NT_UPUU                   0x00017803u
#define KXD_VTXTYPE_XB_PW4NTAB_UPUUUU               0x00017943u
#define KXD_VTXTYPE_XB_PW4NT_UPUP                   0x00317803u
#define KXD_VTXTYPE_XB_PW4NTAB_UPUPUU               0x00317943u
#define KXD_VTXTYPE_XB_PW4NTT_UPUUU                 0x00027803u
#define KXD_VTXTYPE_XB_PW4NTTAB_UPUUUUU             0x00027943u
#define KXD_VTXTYPE_XB_PW4NTT_UPUPP                 0x00327803u
#define KXD_VTXTYPE_XB_PW4NTTAB_UPUPPUU             0x00327943u
#define KXD_VTXTYPE_XB_PW4NTTT_UPUUUU               0x00037803u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UPUUUUUU           0x00037943u
#define KXD_VTXTYPE_XB_PW4NTTT_UPUPPP               0x00337803u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UPUPPPUU           0x00337943u
#define KXD_VTXTYPE_XB_PW4NTTTT_UPUUUUU             0x00047803u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UPUUUUUUU         0x00047943u
#define KXD_VTXTYPE_XB_PW4NTTTT_UPUPPPP             0x00347803u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UPUPPPPUU         0x00347943u
/* 0x7800 | 0xb. With the float tangent pair the low digits become 0x94b, because 0x800 and 0x140
   add up to 0x940. */
#define KXD_VTXTYPE_XB_PW4NC_UPUU                   0x0000780bu
#define KXD_VTXTYPE_XB_PW4NCT_UPUUU                 0x0001780bu
#define KXD_VTXTYPE_XB_PW4NCTAB_UPUUUUU             0x0001794bu
#define KXD_VTXTYPE_XB_PW4NCT_UPUUP                 0x0031780bu
#define KXD_VTXTYPE_XB_PW4NCTAB_UPUUPUU             0x0031794bu
#define KXD_VTXTYPE_XB_PW4NCTT_UPUUUU               0x0002780bu
#define KXD_VTXTYPE_XB_PW4NCTTAB_UPUUUUUU           0x0002794bu
#define KXD_VTXTYPE_XB_PW4NCTT_UPUUPP               0x0032780bu
#define KXD_VTXTYPE_XB_PW4NCTTAB_UPUUPPUU           0x0032794bu
#define KXD_VTXTYPE_XB_PW4NCTTT_UPUUUUU             0x0003780bu
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UPUUUUUUU         0x0003794bu
#define KXD_VTXTYPE_XB_PW4NCTTT_UPUUPPP             0x0033780bu
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UPUUPPPUU         0x0033794bu
#define KXD_VTXTYPE_XB_PW4NCTTTT_UPUUUUUU           0x0004780bu
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UPUUUUUUUU       0x0004794bu
#define KXD_VTXTYPE_XB_PW4NCTTTT_UPUUPPPP           0x0034780bu
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UPUUPPPPUU       0x0034794bu
/* 0x7800 | 0x1b, both colours. The float normal brings float tangents even though the weights are
   packed; the choice for the weights has no influence on them. */
#define KXD_VTXTYPE_XB_PW4NCC_UPUUU                 0x0000781bu
#define KXD_VTXTYPE_XB_PW4NCCT_UPUUUU               0x0001781bu
#define KXD_VTXTYPE_XB_PW4NCCTAB_UPUUUUUU           0x0001795bu
#define KXD_VTXTYPE_XB_PW4NCCT_UPUUUP               0x0031781bu
#define KXD_VTXTYPE_XB_PW4NCCTAB_UPUUUPUU           0x0031795bu
#define KXD_VTXTYPE_XB_PW4NCCTT_UPUUUUU             0x0002781bu
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UPUUUUUUU         0x0002795bu
#define KXD_VTXTYPE_XB_PW4NCCTT_UPUUUPP             0x0032781bu
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UPUUUPPUU         0x0032795bu
#define KXD_VTXTYPE_XB_PW4NCCTTT_UPUUUUUU           0x0003781bu
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UPUUUUUUUU       0x0003795bu
#define KXD_VTXTYPE_XB_PW4NCCTTT_UPUUUPPP           0x0033781bu
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UPUUUPPPUU       0x0033795bu
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UPUUUUUUU         0x0004781bu
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UPUUUUUUUUU     0x0004795bu
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UPUUUPPPP         0x0034781bu
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UPUUUPPPPUU     0x0034795bu
/* Packed weights and packed normal, 0x7800 | 0x5. The packed tangent pair gives endings of 0xa85,
   from 0x800 | 0x280 | 0x5. */
#define KXD_VTXTYPE_XB_PW4N_UPP                     0x00007805u
#define KXD_VTXTYPE_XB_PW4NT_UPPU                   0x00017805u
#define KXD_VTXTYPE_XB_PW4NTAB_UPPUPP               0x00017a85u
#define KXD_VTXTYPE_XB_PW4NT_UPPP                   0x00317805u
#define KXD_VTXTYPE_XB_PW4NTAB_UPPPPP               0x00317a85u
#define KXD_VTXTYPE_XB_PW4NTT_UPPUU                 0x00027805u
#define KXD_VTXTYPE_XB_PW4NTTAB_UPPUUPP             0x00027a85u
#define KXD_VTXTYPE_XB_PW4NTT_UPPPP                 0x00327805u
#define KXD_VTXTYPE_XB_PW4NTTAB_UPPPPPP             0x00327a85u
#define KXD_VTXTYPE_XB_PW4NTTT_UPPUUU               0x00037805u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UPPUUUPP           0x00037a85u
#define KXD_VTXTYPE_XB_PW4NTTT_UPPPPP               0x00337805u
#define KXD_VTXTYPE_XB_PW4NTTTAB_UPPPPPPP           0x00337a85u
#define KXD_VTXTYPE_XB_PW4NTTTT_UPPUUUU             0x00047805u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UPPUUUUPP         0x00047a85u
#define KXD_VTXTYPE_XB_PW4NTTTT_UPPPPPP             0x00347805u
#define KXD_VTXTYPE_XB_PW4NTTTTAB_UPPPPPPPP         0x00347a85u
/* 0x7800 | 0xd. As an example of reading a word back, 0x00327a8d has half-float format, two sets,
   packed weights, packed tangent pair, colour, packed normal and position, which is
   PW4NCTTAB_UPPUPPPP. */
#define KXD_VTXTYPE_XB_PW4NC_UPPU                   0x0000780du
#define KXD_VTXTYPE_XB_PW4NCT_UPPUU                 0x0001780du
#define KXD_VTXTYPE_XB_PW4NCTAB_UPPUUPP             0x00017a8du
#define KXD_VTXTYPE_XB_PW4NCT_UPPUP                 0x0031780du
#define KXD_VTXTYPE_XB_PW4NCTAB_UPPUPPP             0x00317a8du
#define KXD_VTXTYPE_XB_PW4NCTT_UPPUUU               0x0002780du
#define KXD_VTXTYPE_XB_PW4NCTTAB_UPPUUUPP           0x00027a8du
#define KXD_VTXTYPE_XB_PW4NCTT_UPPUPP               0x0032780du
#define KXD_VTXTYPE_XB_PW4NCTTAB_UPPUPPPP           0x00327a8du
#define KXD_VTXTYPE_XB_PW4NCTTT_UPPUUUU             0x0003780du
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UPPUUUUPP         0x00037a8du
#define KXD_VTXTYPE_XB_PW4NCTTT_UPPUPPP             0x0033780du
#define KXD_VTXTYPE_XB_PW4NCTTTAB_UPPUPPPPP         0x00337a8du
#define KXD_VTXTYPE_XB_PW4NCTTTT_UPPUUUUU           0x0004780du
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UPPUUUUUPP       0x00047a8du
#define KXD_VTXTYPE_XB_PW4NCTTTT_UPPUPPPP           0x0034780du
#define KXD_VTXTYPE_XB_PW4NCTTTTAB_UPPUPPPPPP       0x00347a8du
/* 0x7800 | 0x1d, the last base without indices. */
#define KXD_VTXTYPE_XB_PW4NCC_UPPUU                 0x0000781du
#define KXD_VTXTYPE_XB_PW4NCCT_UPPUUU               0x0001781du
#define KXD_VTXTYPE_XB_PW4NCCTAB_UPPUUUPP           0x00017a9du
#define KXD_VTXTYPE_XB_PW4NCCT_UPPUUP               0x0031781du
#define KXD_VTXTYPE_XB_PW4NCCTAB_UPPUUPPP           0x00317a9du
#define KXD_VTXTYPE_XB_PW4NCCTT_UPPUUUU             0x0002781du
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UPPUUUUPP         0x00027a9du
#define KXD_VTXTYPE_XB_PW4NCCTT_UPPUUPP             0x0032781du
#define KXD_VTXTYPE_XB_PW4NCCTTAB_UPPUUPPPP         0x00327a9du
#define KXD_VTXTYPE_XB_PW4NCCTTT_UPPUUUUU           0x0003781du
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UPPUUUUUPP       0x00037a9du
#define KXD_VTXTYPE_XB_PW4NCCTTT_UPPUUPPP           0x0033781du
#define KXD_VTXTYPE_XB_PW4NCCTTTAB_UPPUUPPPPP       0x00337a9du
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UPPUUUUUU         0x0004781du
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UPPUUUUUUPP     0x00047a9du
#define KXD_VTXTYPE_XB_PW4NCCTTTT_UPPUUPPPP         0x0034781du
#define KXD_VTXTYPE_XB_PW4NCCTTTTAB_UPPUUPPPPPP     0x00347a9du
/* Packed weights with indices, 0x7800 | 0x400 | 0x1 = 0x7c01. The weights take one word and the
   indices another, so skinning data costs 8 bytes per vertex against 16 with float weights. */
#define KXD_VTXTYPE_XB_PW4I_UPU                     0x00007c01u
#define KXD_VTXTYPE_XB_PW4IT_UPUU                   0x00017c01u
#define KXD_VTXTYPE_XB_PW4IT_UPUP                   0x00317c01u
#define KXD_VTXTYPE_XB_PW4ITT_UPUUU                 0x00027c01u
#define KXD_VTXTYPE_XB_PW4ITT_UPUPP                 0x00327c01u
#define KXD_VTXTYPE_XB_PW4ITTT_UPUUUU               0x00037c01u
#define KXD_VTXTYPE_XB_PW4ITTT_UPUPPP               0x00337c01u
#define KXD_VTXTYPE_XB_PW4ITTTT_UPUUUUU             0x00047c01u
#define KXD_VTXTYPE_XB_PW4ITTTT_UPUPPPP             0x00347c01u
/* 0x7c00 | 0x9, with the colour after the indices. */
#define KXD_VTXTYPE_XB_PW4IC_UPUU                   0x00007c09u
#define KXD_VTXTYPE_XB_PW4ICT_UPUUU                 0x00017c09u
#define KXD_VTXTYPE_XB_PW4ICT_UPUUP                 0x00317c09u
#define KXD_VTXTYPE_XB_PW4ICTT_UPUUUU               0x00027c09u
#define KXD_VTXTYPE_XB_PW4ICTT_UPUUPP               0x00327c09u
#define KXD_VTXTYPE_XB_PW4ICTTT_UPUUUUU             0x00037c09u
#define KXD_VTXTYPE_XB_PW4ICTTT_UPUUPPP             0x00337c09u
#define KXD_VTXTYPE_XB_PW4ICTTTT_UPUUUUUU           0x00047c09u
#define KXD_VTXTYPE_XB_PW4ICTTTT_UPUUPPPP           0x00347c09u
/* 0x7c00 | 0x19, with both colours. */
#define KXD_VTXTYPE_XB_PW4ICC_UPUUU                 0x00007c19u
#define KXD_VTXTYPE_XB_PW4ICCT_UPUUUU               0x00017c19u
#define KXD_VTXTYPE_XB_PW4ICCT_UPUUUP               0x00317c19u
#define KXD_VTXTYPE_XB_PW4ICCTT_UPUUUUU             0x00027c19u
#define KXD_VTXTYPE_XB_PW4ICCTT_UPUUUPP             0x00327c19u
#define KXD_VTXTYPE_XB_PW4ICCTTT_UPUUUUUU           0x00037c19u
#define KXD_VTXTYPE_XB_PW4ICCTTT_UPUUUPPP           0x00337c19u
#define KXD_VTXTYPE_XB_PW4ICCTTTT_UPUUUUUUU         0x00047c19u
#define KXD_VTXTYPE_XB_PW4ICCTTTT_UPUUUPPPP         0x00347c19u
/* Float normal again, 0x7c00 | 0x3. The tangent types end in 0xd43, since 0xc00 and 0x143 share no
   bits. */
#define KXD_VTXTYPE_XB_PW4IN_UPUU                   0x00007c03u
#define KXD_VTXTYPE_XB_PW4INT_UPUUU                 0x00017c03u
#define KXD_VTXTYPE_XB_PW4INTAB_UPUUUUU             0x00017d43u
#define KXD_VTXTYPE_XB_PW4INT_UPUUP                 0x00317c03u
#define KXD_VTXTYPE_XB_PW4INTAB_UPUUPUU             0x00317d43u
#define KXD_VTXTYPE_XB_PW4INTT_UPUUUU               0x00027c03u
#define KXD_VTXTYPE_XB_PW4INTTAB_UPUUUUUU           0x00027d43u
#define KXD_VTXTYPE_XB_PW4INTT_UPUUPP               0x00327c03u
#define KXD_VTXTYPE_XB_PW4INTTAB_UPUUPPUU           0x00327d43u
#define KXD_VTXTYPE_XB_PW4INTTT_UPUUUUU             0x00037c03u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UPUUUUUUU         0x00037d43u
#define KXD_VTXTYPE_XB_PW4INTTT_UPUUPPP             0x00337c03u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UPUUPPPUU         0x00337d43u
#define KXD_VTXTYPE_XB_PW4INTTTT_UPUUUUUU           0x00047c03u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UPUUUUUUUU       0x00047d43u
#define KXD_VTXTYPE_XB_PW4INTTTT_UPUUPPPP           0x00347c03u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UPUUPPPPUU       0x00347d43u
/* 0x7c00 | 0xb. Adding the bits is enough to build any word in the table, as the member bits
   overlap only within the weight, count and format fields, which take one value each. */
#define KXD_VTXTYPE_XB_PW4INC_UPUUU                 0x00007c0bu
#define KXD_VTXTYPE_XB_PW4INCT_UPUUUU               0x00017c0bu
#define KXD_VTXTYPE_XB_PW4INCTAB_UPUUUUUU           0x00017d4bu
#define KXD_VTXTYPE_XB_PW4INCT_UPUUUP               0x00317c0bu
#define KXD_VTXTYPE_XB_PW4INCTAB_UPUUUPUU           0x00317d4bu
#define KXD_VTXTYPE_XB_PW4INCTT_UPUUUUU             0x00027c0bu
#define KXD_VTXTYPE_XB_PW4INCTTAB_UPUUUUUUU         0x00027d4bu
#define KXD_VTXTYPE_XB_PW4INCTT_UPUUUPP             0x00327c0bu
#define KXD_VTXTYPE_XB_PW4INCTTAB_UPUUUPPUU         0x00327d4bu
#define KXD_VTXTYPE_XB_PW4INCTTT_UPUUUUUU           0x00037c0bu
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UPUUUUUUUU       0x00037d4bu
#define KXD_VTXTYPE_XB_PW4INCTTT_UPUUUPPP           0x00337c0bu
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UPUUUPPPUU       0x00337d4bu
#define KXD_VTXTYPE_XB_PW4INCTTTT_UPUUUUUUU         0x00047c0bu
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UPUUUUUUUUU     0x00047d4bu
#define KXD_VTXTYPE_XB_PW4INCTTTT_UPUUUPPPP         0x00347c0bu
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UPUUUPPPPUU     0x00347d4bu
/* 0x7c00 | 0x1b, both colours with a float normal. */
#define KXD_VTXTYPE_XB_PW4INCC_UPUUUU               0x00007c1bu
#define KXD_VTXTYPE_XB_PW4INCCT_UPUUUUU             0x00017c1bu
#define KXD_VTXTYPE_XB_PW4INCCTAB_UPUUUUUUU         0x00017d5bu
#define KXD_VTXTYPE_XB_PW4INCCT_UPUUUUP             0x00317c1bu
#define KXD_VTXTYPE_XB_PW4INCCTAB_UPUUUUPUU         0x00317d5bu
#define KXD_VTXTYPE_XB_PW4INCCTT_UPUUUUUU           0x00027c1bu
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UPUUUUUUUU       0x00027d5bu
#define KXD_VTXTYPE_XB_PW4INCCTT_UPUUUUPP           0x00327c1bu
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UPUUUUPPUU       0x00327d5bu
#define KXD_VTXTYPE_XB_PW4INCCTTT_UPUUUUUUU         0x00037c1bu
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UPUUUUUUUUU     0x00037d5bu
#define KXD_VTXTYPE_XB_PW4INCCTTT_UPUUUUPPP         0x00337c1bu
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UPUUUUPPPUU     0x00337d5bu
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UPUUUUUUUU       0x00047c1bu
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UPUUUUUUUUUU   0x00047d5bu
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UPUUUUPPPP       0x00347c1bu
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UPUUUUPPPPUU   0x00347d5bu
/* Packed weights, indices and packed normal, 0x7c00 | 0x5, the most compact form of a skinned
   vertex with a normal: 24 bytes. */
#define KXD_VTXTYPE_XB_PW4IN_UPUP                   0x00007c05u
#define KXD_VTXTYPE_XB_PW4INT_UPUPU                 0x00017c05u
#define KXD_VTXTYPE_XB_PW4INTAB_UPUPUPP             0x00017e85u
#define KXD_VTXTYPE_XB_PW4INT_UPUPP                 0x00317c05u
#define KXD_VTXTYPE_XB_PW4INTAB_UPUPPPP             0x00317e85u
#define KXD_VTXTYPE_XB_PW4INTT_UPUPUU               0x00027c05u
#define KXD_VTXTYPE_XB_PW4INTTAB_UPUPUUPP           0x00027e85u
#define KXD_VTXTYPE_XB_PW4INTT_UPUPPP               0x00327c05u
#define KXD_VTXTYPE_XB_PW4INTTAB_UPUPPPPP           0x00327e85u
#define KXD_VTXTYPE_XB_PW4INTTT_UPUPUUU             0x00037c05u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UPUPUUUPP         0x00037e85u
#define KXD_VTXTYPE_XB_PW4INTTT_UPUPPPP             0x00337c05u
#define KXD_VTXTYPE_XB_PW4INTTTAB_UPUPPPPPP         0x00337e85u
#define KXD_VTXTYPE_XB_PW4INTTTT_UPUPUUUU           0x00047c05u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UPUPUUUUPP       0x00047e85u
#define KXD_VTXTYPE_XB_PW4INTTTT_UPUPPPPP           0x00347c05u
#define KXD_VTXTYPE_XB_PW4INTTTTAB_UPUPPPPPPP       0x00347e85u
/* 0x7c00 | 0xd. The packed tangent pair makes the ending 0xe8d. */
#define KXD_VTXTYPE_XB_PW4INC_UPUPU                 0x00007c0du
#define KXD_VTXTYPE_XB_PW4INCT_UPUPUU               0x00017c0du
#define KXD_VTXTYPE_XB_PW4INCTAB_UPUPUUPP           0x00017e8du
#define KXD_VTXTYPE_XB_PW4INCT_UPUPUP               0x00317c0du
#define KXD_VTXTYPE_XB_PW4INCTAB_UPUPUPPP           0x00317e8du
#define KXD_VTXTYPE_XB_PW4INCTT_UPUPUUU             0x00027c0du
#define KXD_VTXTYPE_XB_PW4INCTTAB_UPUPUUUPP         0x00027e8du
#define KXD_VTXTYPE_XB_PW4INCTT_UPUPUPP             0x00327c0du
#define KXD_VTXTYPE_XB_PW4INCTTAB_UPUPUPPPP         0x00327e8du
#define KXD_VTXTYPE_XB_PW4INCTTT_UPUPUUUU           0x00037c0du
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UPUPUUUUPP       0x00037e8du
#define KXD_VTXTYPE_XB_PW4INCTTT_UPUPUPPP           0x00337c0du
#define KXD_VTXTYPE_XB_PW4INCTTTAB_UPUPUPPPPP       0x00337e8du
#define KXD_VTXTYPE_XB_PW4INCTTTT_UPUPUUUUU         0x00047c0du
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UPUPUUUUUPP     0x00047e8du
#define KXD_VTXTYPE_XB_PW4INCTTTT_UPUPUPPPP         0x00347c0du
#define KXD_VTXTYPE_XB_PW4INCTTTTAB_UPUPUPPPPPP     0x00347e8du
/* 0x7c00 | 0x1d, the last base in the table. */
#define KXD_VTXTYPE_XB_PW4INCC_UPUPUU               0x00007c1du
#define KXD_VTXTYPE_XB_PW4INCCT_UPUPUUU             0x00017c1du
#define KXD_VTXTYPE_XB_PW4INCCTAB_UPUPUUUPP         0x00017e9du
#define KXD_VTXTYPE_XB_PW4INCCT_UPUPUUP             0x00317c1du
#define KXD_VTXTYPE_XB_PW4INCCTAB_UPUPUUPPP         0x00317e9du
#define KXD_VTXTYPE_XB_PW4INCCTT_UPUPUUUU           0x00027c1du
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UPUPUUUUPP       0x00027e9du
#define KXD_VTXTYPE_XB_PW4INCCTT_UPUPUUPP           0x00327c1du
#define KXD_VTXTYPE_XB_PW4INCCTTAB_UPUPUUPPPP       0x00327e9du
#define KXD_VTXTYPE_XB_PW4INCCTTT_UPUPUUUUU         0x00037c1du
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UPUPUUUUUPP     0x00037e9du
#define KXD_VTXTYPE_XB_PW4INCCTTT_UPUPUUPPP         0x00337c1du
#define KXD_VTXTYPE_XB_PW4INCCTTTAB_UPUPUUPPPPP     0x00337e9du
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UPUPUUUUUU       0x00047c1du
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UPUPUUUUUUPP   0x00047e9du
#define KXD_VTXTYPE_XB_PW4INCCTTTT_UPUPUUPPPP       0x00347c1du
/* All members present and all that can be packed are packed. The parts are 0x00300000, 0x00040000,
   0x7800, 0x400, 0x280 and 0x1d, together 0x00347e9d. The low sixteen bits hold the largest value
   in the table, so a lookup keyed on the low half and the texture digits needs no more range than
   this. */
#define KXD_VTXTYPE_XB_PW4INCCTTTTAB_UPUPUUPPPPPP   0x00347e9du

/* Structures in the same order as the constants, each named with KXS where its constant has KXD.
   Every member is a multiple of 4 bytes and none needs more than 4-byte alignment, so there is no
   padding. The size is the sum of the members and can serve as the stride in a file as well as on
   any host: 12 bytes here, 20 for the next type. */
typedef struct { Float32 pos[3]; } KXS_VTXTYPE_XB_P;
typedef struct { Float32 pos[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PT;
/* Two 16-bit coordinates take one word, so the vertex has 16 bytes and not 20. The members are
   Uint16 and hold half-float patterns; they have to be converted before being used in
   calculations. */
typedef struct { Float32 pos[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PT_UP;
typedef struct { Float32 pos[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PTT;
typedef struct { Float32 pos[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PTT_UPP;
typedef struct { Float32 pos[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PTTT;
typedef struct { Float32 pos[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PTTT_UPPP;
typedef struct { Float32 pos[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PTTTT;
/* Four half-float sets take 16 bytes, as much as two float sets. The vertex is 28 bytes, the same
   as KXS_VTXTYPE_XB_PTT, so a stride of 28 does not identify the format. */
typedef struct { Float32 pos[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PTTTT_UPPPP;
/* The colour is one word directly after the position, at offset 12, to be filled with RGBA8888. In
   a flat data run a vertex takes four values. */
typedef struct { Float32 pos[3]; Uint32 col; } KXS_VTXTYPE_XB_PC;
typedef struct { Float32 pos[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PCT;
typedef struct { Float32 pos[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PCT_UUP;
typedef struct { Float32 pos[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PCTT;
typedef struct { Float32 pos[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PCTT_UUPP;
typedef struct { Float32 pos[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PCTTT;
typedef struct { Float32 pos[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PCTTT_UUPPP;
typedef struct { Float32 pos[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PCTTTT;
typedef struct { Float32 pos[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PCTTTT_UUPPPP;
/* Two colours at offsets 12 and 16. They follow the order diffuse, specular that Direct3D 9
   requires for its flexible vertex format, so they must not be exchanged to suit other code. */
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PCC;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PCCT;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PCCT_UUUP;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PCCTT;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PCCTT_UUUPP;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PCCTTT;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PCCTTT_UUUPPP;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PCCTTTT;
typedef struct { Float32 pos[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PCCTTTT_UUUPPPP;
/* The normal comes before colours and coordinates, at offset 12 in all types without weights. With
   float members the vertex has 24 bytes. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; } KXS_VTXTYPE_XB_PN;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PNT;
/* Tangent and binormal stand after the texture sets, so their offsets depend on how many sets
   there are: 32 and 44 here, 40 and 52 with a second float set. Compute them from the format or
   use offsetof, but do not take them over from another type. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PNT_UUP;
/* Only the texture set shrinks, by 4 bytes, so the tangent moves to 28 and the vertex is 52 bytes
   long. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTAB_UUPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PNTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PNTT_UUPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTTAB_UUPPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PNTTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PNTTT_UUPPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTTTAB_UUPPPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PNTTTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTTTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PNTTTT_UUPPPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNTTTTAB_UUPPPPUU;
/* Position, normal and colour, 28 bytes. Without coordinates or with float ones, the types of this
   run that lack a tangent pair can also be described by a Direct3D 9 flexible format code. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; } KXS_VTXTYPE_XB_PNC;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PNCT;
/* Offsets are 0 for the position, 12 normal, 24 colour, 28 coordinates, 36 tangent and 48
   binormal, and the size is 60 bytes. A flat data run needs 3 + 3 + 1 + 2 + 3 + 3 = 15 values per
   vertex. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PNCT_UUUP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTAB_UUUPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PNCTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PNCTT_UUUPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTTAB_UUUPPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PNCTTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PNCTTT_UUUPPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTTTAB_UUUPPPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PNCTTTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTTTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PNCTTTT_UUUPPPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCTTTTAB_UUUPPPPUU;
/* Both colours move the first texture set to offset 32. With four float sets and the tangent pair
   the run ends at 32 + 32 + 24 = 88 bytes. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PNCC;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PNCCT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PNCCT_UUUUP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTAB_UUUUPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PNCCTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PNCCTT_UUUUPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTTAB_UUUUPPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PNCCTTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PNCCTTT_UUUUPPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTTTAB_UUUUPPPUU;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PNCCTTTT;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTTTTAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PNCCTTTT_UUUUPPPP;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCTTTTAB_UUUUPPPPUU;
/* A packed normal is a single word, so the vertex is 16 bytes where the float form has 24. Data
   rows have to use NRM_PACK: the three values of NRM_F32 would fill the normal and run on into the
   next vertex. */
typedef struct { Float32 pos[3]; Uint32 nrm; } KXS_VTXTYPE_XB_PN_UP;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; } KXS_VTXTYPE_XB_PNT_UPU;
/* Tangent and binormal are one word each and the coordinates are still floats: 12 + 4 + 8 + 4 + 4
   = 32 bytes, against 56 in the all-float type. */
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTAB_UPUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; } KXS_VTXTYPE_XB_PNT_UPP;
/* With the coordinates packed too, the vertex is down to 28 bytes, half the size of
   KXS_VTXTYPE_XB_PNTAB for the same members. */
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTAB_UPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PNTT_UPUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTTAB_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PNTT_UPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTTAB_UPPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PNTTT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTTTAB_UPUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PNTTT_UPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTTTAB_UPPPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PNTTTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTTTTAB_UPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PNTTTT_UPPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNTTTTAB_UPPPPPPP;
/* Normal and colour are both Uint32 and adjacent. Exchanging NRM_PACK and RGBA8888 in a data row
   compiles without complaint and shows only as wrong shading. */
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; } KXS_VTXTYPE_XB_PNC_UPU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PNCT_UPUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTAB_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PNCT_UPUP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTAB_UPUPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PNCTT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTTAB_UPUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PNCTT_UPUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTTAB_UPUPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PNCTTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTTTAB_UPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PNCTTT_UPUPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTTTAB_UPUPPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PNCTTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTTTTAB_UPUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PNCTTTT_UPUPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCTTTTAB_UPUPPPPPP;
/* Three neighbouring words for normal and colours, 24 bytes in all. The first texture set, where
   there is one, begins at offset 24. */
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PNCC_UPUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PNCCT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTAB_UPUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PNCCT_UPUUP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTAB_UPUUPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PNCCTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTTAB_UPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PNCCTT_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTTAB_UPUUPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PNCCTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTTTAB_UPUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PNCCTTT_UPUUPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTTTAB_UPUUPPPPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PNCCTTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTTTTAB_UPUUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PNCCTTTT_UPUUPPPP;
/* Twelve bytes of position and nine further words, 48 bytes. The corresponding all-float type
   takes 88, so this form saves 40 bytes a vertex. */
typedef struct { Float32 pos[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PNCCTTTTAB_UPUUPPPPPP;
/* The name says W4 but three weights are stored. Code that needs a fourth has to derive it, in the
   usual way as one minus the sum of the three: for 0.5, 0.25 and 0.125 it is 0.125. The weights
   follow the position directly, at offset 12. */
typedef struct { Float32 pos[3]; Float32 weight[3]; } KXS_VTXTYPE_XB_PW4;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4T;
/* With float weights the first texture set is at offset 24, and its packed form makes the vertex
   28 bytes. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4T_UUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4TT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4TT_UUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4TTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4TTT_UUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4TTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4TTTT_UUPPPP;
/* The colour has moved from offset 12 to 24, behind the weights. Code that sets colours must not
   assume one offset for all formats. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; } KXS_VTXTYPE_XB_PW4C;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4CT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4CT_UUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4CTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4CTT_UUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4CTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4CTTT_UUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4CTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4CTTTT_UUUPPPP;
/* Both colours and float weights, 32 bytes without texture sets. That is also the size of
   KXS_VTXTYPE_XB_PNT, whose last three words hold other members. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4CC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4CCT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4CCT_UUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4CCTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4CCTT_UUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4CCTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4CCTTT_UUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4CCTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4CCTTTT_UUUUPPPP;
/* The normal follows the weights, at offset 24. A flat data row has to give the weights before the
   normal; both supply three floats, so the wrong order goes unnoticed by the compiler. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; } KXS_VTXTYPE_XB_PW4N;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NT;
/* Tangent at 44 and binormal at 56 after one float set, 68 bytes in all. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTAB_UUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTAB_UUUPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTAB_UUUPPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTTAB_UUUPPPPUU;
/* Three float triples and then the colour at offset 36, 40 bytes together. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; } KXS_VTXTYPE_XB_PW4NC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTAB_UUUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTAB_UUUUPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTAB_UUUUPPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UUUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UUUUPPPPUU;
/* Colours at 36 and 40 and the first texture set at 44. The longest type of this run is 44 + 32 +
   24 = 100 bytes. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4NCC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UUUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTAB_UUUUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTAB_UUUUUPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UUUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UUUUUPPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UUUUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UUUUUPPPPUU;
/* Float weights with a packed normal at offset 24, 28 bytes. The normal is found at the same place
   as in the float form, but it is a Uint32 pattern there and must not be read as a float. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; } KXS_VTXTYPE_XB_PW4N_UUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UUPU;
/* Offsets 28 for the coordinates, 36 for the tangent and 40 for the binormal, 44 bytes in all,
   compared with 68 when the three vectors are floats. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTAB_UUPUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTAB_UUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTAB_UUPUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTAB_UUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UUPUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTAB_UUPUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTAB_UUPPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UUPUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTTAB_UUPUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTTAB_UUPPPPPPP;
/* Packed normal at 24 and colour at 28, which gives 32 bytes without texture sets. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; } KXS_VTXTYPE_XB_PW4NC_UUPU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTAB_UUPUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UUPUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTAB_UUPUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UUPUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTAB_UUPUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UUPUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTAB_UUPUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UUPUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTAB_UUPUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UUPUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTAB_UUPUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UUPUUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UUPUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UUPUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UUPUPPPPPP;
/* Colours at 28 and 32, 36 bytes. With four float sets and the packed tangent pair it grows to 76
   bytes, and to 60 with half floats. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4NCC_UUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UUPUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTAB_UUPUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UUPUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTAB_UUPUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UUPUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTAB_UUPUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UUPUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTAB_UUPUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UUPUUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UUPUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UUPUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UUPUUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UUPUUUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UUPUUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UUPUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UUPUUPPPPPP;
/* Four index bytes follow the three weights, at offset 24, for a vertex of 28 bytes. They are
   bytes in memory order, so mtxIdx[0] is the first byte whatever the byte order of the machine;
   treating the four as one Uint32 would make it depend on that order. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; } KXS_VTXTYPE_XB_PW4I;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4IT;
/* Indices and half-float coordinates are 4 bytes each, so the structure needs no padding in spite
   of its 8-bit and 16-bit members: 12 + 12 + 4 + 4 = 32 bytes. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4IT_UUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4ITT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4ITT_UUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4ITTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4ITTT_UUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4ITTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4ITTTT_UUUPPPP;
/* The colour comes after the indices, at offset 28. MTXIDX4_I8 supplies four values and RGBA8888
   one, so a flat row has 3 + 3 + 4 + 1 = 11 values per vertex. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; } KXS_VTXTYPE_XB_PW4IC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4ICT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4ICT_UUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4ICTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4ICTT_UUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4ICTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4ICTTT_UUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4ICTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4ICTTTT_UUUUPPPP;
/* Colours at 28 and 32, 36 bytes without texture sets. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4ICC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4ICCT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4ICCT_UUUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4ICCTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4ICCTT_UUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4ICCTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4ICCTTT_UUUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4ICCTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4ICCTTTT_UUUUUPPPP;
/* The normal starts at 28 here, 4 bytes later than in the types without indices. It has to be
   transformed with the same weights and indices as the position. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; } KXS_VTXTYPE_XB_PW4IN;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INT;
/* Offsets 40 for the coordinates, 48 for the tangent and 60 for the binormal; the vertex is 72
   bytes long. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTAB_UUUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTAB_UUUUPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTAB_UUUUPPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UUUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTTAB_UUUUPPPPUU;
/* Colour at offset 40, 44 bytes in all. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; } KXS_VTXTYPE_XB_PW4INC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UUUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTAB_UUUUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTAB_UUUUUPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UUUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTAB_UUUUUPPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UUUUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UUUUUPPPPUU;
/* Colours at 40 and 44, so texture sets start at 48 and the four float sets of the longest types
   reach to 80. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4INCC;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UUUUUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTAB_UUUUUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTAB_UUUUUUPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UUUUUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UUUUUUPPPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT;
/* The largest vertex of all: 12 + 12 + 4 + 12 + 8 + 32 + 24 = 104 bytes. A buffer for one vertex
   of any type in this header has to be at least this long. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTTAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UUUUUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UUUUUUPPPPUU;
/* Packed normal in the word after the index bytes, at offset 28, so the vertex has 32 bytes. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; } KXS_VTXTYPE_XB_PW4IN_UUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UUUPU;
/* Coordinates at 32, tangent at 40 and binormal at 44, 48 bytes in all. The float form of the same
   members has 72. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTAB_UUUPUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTAB_UUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTAB_UUUPUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTAB_UUUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UUUPUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTAB_UUUPUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTAB_UUUPPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UUUPUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTTAB_UUUPUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UUUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTTAB_UUUPPPPPPP;
/* Normal at 28 and colour at 32. The bytes of mtxIdx stand directly before two Uint32 words, and
   both of these hold patterns with different layouts: ten bits per component in the first, eight
   in the second. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; } KXS_VTXTYPE_XB_PW4INC_UUUPU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTAB_UUUPUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UUUPUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTAB_UUUPUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UUUPUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTAB_UUUPUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UUUPUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTAB_UUUPUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UUUPUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTAB_UUUPUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UUUPUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTAB_UUUPUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UUUPUUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UUUPUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UUUPUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UUUPUPPPPPP;
/* Colours at 32 and 36, 40 bytes without texture sets. With four float sets and the tangent pair
   the vertex takes 80 bytes. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4INCC_UUUPUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UUUPUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTAB_UUUPUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UUUPUUP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTAB_UUUPUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UUUPUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTAB_UUUPUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UUUPUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTAB_UUUPUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UUUPUUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UUUPUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UUUPUUPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UUUPUUPPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UUUPUUUUUU;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UUUPUUUUUUPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UUUPUUPPPP;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UUUPUUPPPPPP;
/* The three weights are one word, so the vertex is 16 bytes and weight is a scalar rather than an
   array. It is written with WEIGHT3_PACK and unpacked with a divisor of 512, not the 511 of the
   normals. */
typedef struct { Float32 pos[3]; Uint32 weight; } KXS_VTXTYPE_XB_PW4_UP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4T_UPU;
/* All members after the position are one word each, giving 20 bytes. The same size and similar
   members are found in KXS_VTXTYPE_XB_PNT_UPP, where the word at offset 12 is a normal. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4T_UPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4TT_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4TT_UPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4TTT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4TTT_UPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4TTTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4TTTT_UPPPPP;
/* Weights at 12 and colour at 16, both Uint32, so their macros can be exchanged in a data row
   without an error. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; } KXS_VTXTYPE_XB_PW4C_UPU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4CT_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4CT_UPUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4CTT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4CTT_UPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4CTTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4CTTT_UPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4CTTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4CTTTT_UPUPPPP;
/* Three words after the position, weights and two colours, 24 bytes. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4CC_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4CCT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4CCT_UPUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4CCTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4CCTT_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4CCTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4CCTTT_UPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4CCTTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4CCTTTT_UPUUPPPP;
/* A packed weight word in front of a float normal, which starts at offset 16. The total is 28
   bytes, like KXS_VTXTYPE_XB_PW4N_UUP, where the large member comes first and the packed one last. */
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; } KXS_VTXTYPE_XB_PW4N_UPU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UPUU;
/* Coordinates at 28, tangent at 36 and binormal at 48, 60 bytes. The tangent pair alone makes up
   24 of them. */
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTAB_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UPUP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTAB_UPUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTAB_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTAB_UPUPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTAB_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTAB_UPUPPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTTAB_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NTTTTAB_UPUPPPPUU;
/* Colour at offset 28 after the float normal, 32 bytes in all. */
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; } KXS_VTXTYPE_XB_PW4NC_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTAB_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UPUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTAB_UPUUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTAB_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTAB_UPUUPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTAB_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTAB_UPUUPPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UPUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UPUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UPUUPPPPUU;
/* Colours at 28 and 32, 36 bytes without texture sets and 92 with four float sets and the tangent
   pair. */
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4NCC_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTAB_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UPUUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTAB_UPUUUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTAB_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTAB_UPUUUPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UPUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UPUUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UPUUUPPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UPUUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UPUUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UPUUUPPPPUU;
/* Weights and normal are neighbouring packed words at 12 and 16, 20 bytes in all. They share the
   ten-bit layout but not the scale, so an unpacking routine needs to be told which of them it is
   given. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; } KXS_VTXTYPE_XB_PW4N_UPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UPPU;
/* Offsets 20 for the coordinates, 28 for the tangent and 32 for the binormal, 36 bytes. The
   unpacked type with the same members takes 68. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTAB_UPPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NT_UPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTAB_UPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTAB_UPPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NTT_UPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTAB_UPPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UPPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTAB_UPPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NTTT_UPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTAB_UPPPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UPPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTTAB_UPPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NTTTT_UPPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NTTTTAB_UPPPPPPPP;
/* Three Uint32 words, weights, normal and colour, at 12, 16 and 20. A flat row has six values per
   vertex. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; } KXS_VTXTYPE_XB_PW4NC_UPPU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTAB_UPPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCT_UPPUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTAB_UPPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UPPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTAB_UPPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCTT_UPPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTAB_UPPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UPPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTAB_UPPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCTTT_UPPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTAB_UPPUPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UPPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UPPUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCTTTT_UPPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCTTTTAB_UPPUPPPPPP;
/* Four Uint32 words after the position, 28 bytes. The texture sets begin at 28, whether they are
   floats or half floats. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4NCC_UPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UPPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTAB_UPPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4NCCT_UPPUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTAB_UPPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UPPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTAB_UPPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4NCCTT_UPPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTAB_UPPUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UPPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UPPUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4NCCTTT_UPPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTAB_UPPUUPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UPPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UPPUUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4NCCTTTT_UPPUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4NCCTTTTAB_UPPUUPPPPPP;
/* Weights at offset 12 and index bytes at 16, 20 bytes. This is the smallest type that holds
   everything needed to blend a position between four matrices. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; } KXS_VTXTYPE_XB_PW4I_UPU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4IT_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4IT_UPUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4ITT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4ITT_UPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4ITTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4ITTT_UPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4ITTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4ITTTT_UPUPPPP;
/* Colour at offset 20 after the index bytes, 24 bytes in all. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; } KXS_VTXTYPE_XB_PW4IC_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4ICT_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4ICT_UPUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4ICTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4ICTT_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4ICTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4ICTTT_UPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4ICTTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4ICTTTT_UPUUPPPP;
/* Colours at 20 and 24, 28 bytes without texture sets. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4ICC_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4ICCT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4ICCT_UPUUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4ICCTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4ICCTT_UPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4ICCTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4ICCTTT_UPUUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4ICCTTTT_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4ICCTTTT_UPUUUPPPP;
/* The float normal starts at offset 20, and the vertex has 32 bytes. Only the 12 bytes of the
   weights have been reduced to 4; all other members keep the size they have in the unpacked type. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; } KXS_VTXTYPE_XB_PW4IN_UPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UPUUU;
/* Coordinates at 32, tangent at 40 and binormal at 52, 64 bytes in all, 8 fewer than with float
   weights. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTAB_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UPUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTAB_UPUUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTAB_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTAB_UPUUPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTAB_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTAB_UPUUPPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTTAB_UPUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UPUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INTTTTAB_UPUUPPPPUU;
/* Colour at offset 32 after the float normal, 36 bytes. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; } KXS_VTXTYPE_XB_PW4INC_UPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTAB_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UPUUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTAB_UPUUUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTAB_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTAB_UPUUUPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTAB_UPUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UPUUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTAB_UPUUUPPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UPUUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UPUUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UPUUUPPPPUU;
/* Colours at 32 and 36, 40 bytes. With four float sets and the float tangent pair it is 96 bytes,
   and 80 if the sets are half floats. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4INCC_UPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTAB_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UPUUUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTAB_UPUUUUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTAB_UPUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTAB_UPUUUUPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UPUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UPUUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UPUUUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UPUUUUPPPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UPUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UPUUUUUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UPUUUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UPUUUUPPPPUU;
/* Weights, indices and normal in one word each at 12, 16 and 20. The 24 bytes are the same as for
   KXS_VTXTYPE_XB_PN, which has no skinning data at all. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; } KXS_VTXTYPE_XB_PW4IN_UPUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UPUPU;
/* Coordinates at 24, tangent at 32 and binormal at 36, 40 bytes in all against 72 for the unpacked
   form. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTAB_UPUPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INT_UPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTAB_UPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UPUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTAB_UPUPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INTT_UPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTAB_UPUPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UPUPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTAB_UPUPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INTTT_UPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTAB_UPUPPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UPUPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTTAB_UPUPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INTTTT_UPUPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INTTTTAB_UPUPPPPPPP;
/* Colour at offset 24, 28 bytes. A flat row gives position 3, weights 1, indices 4, normal 1 and
   colour 1, ten values although the structure is only seven words long. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; } KXS_VTXTYPE_XB_PW4INC_UPUPU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UPUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTAB_UPUPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCT_UPUPUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTAB_UPUPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UPUPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTAB_UPUPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCTT_UPUPUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTAB_UPUPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UPUPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTAB_UPUPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCTTT_UPUPUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTAB_UPUPUPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UPUPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UPUPUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCTTTT_UPUPUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCTTTTAB_UPUPUPPPPPP;
/* Colours at 24 and 28, so the first texture set begins at 32 and the vertex without sets is 32
   bytes long. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; } KXS_VTXTYPE_XB_PW4INCC_UPUPUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UPUPUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTAB_UPUPUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; } KXS_VTXTYPE_XB_PW4INCCT_UPUPUUP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTAB_UPUPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UPUPUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTAB_UPUPUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; } KXS_VTXTYPE_XB_PW4INCCTT_UPUPUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTAB_UPUPUUPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UPUPUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UPUPUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; } KXS_VTXTYPE_XB_PW4INCCTTT_UPUPUUPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTAB_UPUPUUPPPPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UPUPUUUUUU;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UPUPUUUUUUPP;
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; } KXS_VTXTYPE_XB_PW4INCCTTTT_UPUPUUPPPP;
/* The same members as the largest type in 56 bytes instead of 104, so 1000 vertices take 56000
   bytes and not 104000. The offsets after the position are 12 weights, 16 indices, 20 normal, 24
   and 28 colours, 32 to 44 the four sets, 48 tangent and 52 binormal. A new member combination
   needs both a constant and a structure, with the letters of the two names in agreement. */
typedef struct { Float32 pos[3]; Uint32 weight; Uint8 mtxIdx[4]; Uint32 nrm; Uint32 col; Uint32 col2; Uint16 st0[2]; Uint16 st1[2]; Uint16 st2[2]; Uint16 st3[2]; Uint32 tan; Uint32 bnrm; } KXS_VTXTYPE_XB_PW4INCCTTTTAB_UPUPUUPPPPPP;

#endif /* KXFORMAT_D3D9_H */
