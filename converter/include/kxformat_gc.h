/*
 * kxformat_gc.h - runtime data records of the GameCube: member vertex arrays
 * with their descriptors, display lists and strip index arrays with their
 * primitive records, morph target arrays and descriptors, materials and the
 * material pointer list, the specular light and the GameCube object record.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list. Include
 * this header (or define KXFORMAT_GC before kxformat.h) in place of the other
 * families; the list pointer, subobject and common vertex records come from
 * kxformat_d3d9.h. Data is big-endian.
 *
 * Fixed-point rows take the float values; the macros scale them by 2^n and
 * round half away from zero, as the converter does for the binary data.
 */
#ifndef KXFORMAT_GC_H
#define KXFORMAT_GC_H

#ifndef KXFORMAT_GC
#define KXFORMAT_GC
#endif

#include "kxformat.h"
#include "kxformat_d3d9.h"

/* Display lists are read by the graphics processor straight from memory. */
#ifndef ATTRIBUTE_ALIGN
#define ATTRIBUTE_ALIGN(n) __attribute__((aligned(n)))
#endif

/* A float as a fixed-point value of n fraction bits, kept to its low 16 or
 * 8 bits as the binary data keeps it. No cast to the short type: compilers
 * fold such a cast into the float conversion and report an overflow. */
#define KXD_GC_FIX(v, n) ((long long)((v) * (double)(1L << (n)) + ((v) > 0 ? 0.5 : -0.5)))
/* Adding 32768 before the mask and taking it off afterwards turns the low 16 bits into a signed
   number from -32768 to 32767, so the value fits a Sint16 initializer. Out-of-range input wraps
   and is not clamped: with n = 14, 1.0 gives 16384, but 2.0 gives 32768, which comes out as
   -32768. The argument is evaluated twice, so pass plain constants. */
#define KXD_GC_S16(v, n) (((KXD_GC_FIX(v, n) + 32768) & 0xFFFF) - 32768)
/* Works as the 16-bit form does, but keeps 8 bits and yields -128 to 127. With the 6 fraction bits
   used for normals, 1.0 becomes 64, -1.0 becomes -64, and 2.0 would wrap to -128. */
#define KXD_GC_S8(v, n) (((KXD_GC_FIX(v, n) + 128) & 0xFF) - 128)

/* ---- member vertex arrays ---------------------------------------------------- */

typedef struct { Float32 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_F32;
/* The nine S16 position types share one layout of three Sint16 values. The number at the end of
   the name is the count of fraction bits, which the data itself does not carry, so the type code
   in the vertex descriptor must name the same scale. The wrong code leaves the array readable but
   scales the positions by a power of four. */
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_0;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_2;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_4;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_6;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_8;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_10;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_12;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_14;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_POS_S16_16;
typedef struct { Float32 x, y, z; } KXS_VTXMEMBERTYPE_GC_NRM_F32;
typedef struct { Sint16 x, y, z; } KXS_VTXMEMBERTYPE_GC_NRM_S16;
/* Three single bytes with no padding, so an array of these has a stride of 3 bytes. Code that
   steps through it must not assume 4-byte elements. */
typedef struct { Sint8 x, y, z; } KXS_VTXMEMBERTYPE_GC_NRM_S8;
/* Normal, binormal and tangent of one vertex: three elements in a row. The
 * float rows POS_F32, NRM_F32, TAN_F32 and ST0_F32 are those of
 * kxformat_d3d9.h: every row macro expands flat. */
typedef KXS_VTXMEMBERTYPE_GC_NRM_F32 KXS_VTXMEMBERTYPE_GC_NBT_F32;
/* One vertex takes three consecutive elements here, 18 bytes in all, so vertex i starts at element
   3 * i. The element type is the same as for plain normals; only the NBT code in the descriptor
   tells the two arrays apart. */
typedef KXS_VTXMEMBERTYPE_GC_NRM_S16 KXS_VTXMEMBERTYPE_GC_NBT_S16;
typedef KXS_VTXMEMBERTYPE_GC_NRM_S8 KXS_VTXMEMBERTYPE_GC_NBT_S8;
typedef struct { Uint8 r, g, b, a; } KXS_VTXMEMBERTYPE_GC_COL_U32;
typedef struct { Float32 s, t; } KXS_VTXMEMBERTYPE_GC_TEX_F32;
typedef struct { Sint16 s, t; } KXS_VTXMEMBERTYPE_GC_TEX_S16_8;
typedef struct { Sint16 s, t; } KXS_VTXMEMBERTYPE_GC_TEX_S16_10;
/* Four bytes holding two byte-sized indices, each at most 255, and a single weight shared by the
   pair. WEIGHT2 fills it with 14 fraction bits: WEIGHT2(3, 5, 0.75) gives 3, 5, 12288. */
typedef struct { Uint8 idx0, idx1; Sint16 weight; } KXS_VTXMEMBERTYPE_GC_WEIGHT_2;
/* The index is 16 bits wide here, unlike the byte indices of the two-index record. WEIGHT writes
   the rows, again with 14 fraction bits, so a full weight of 1.0 is stored as 16384. */
typedef struct { Uint16 idx; Sint16 weight; } KXS_VTXMEMBER_GC_WEIGHT;
/* Filled by WEIGHT_PTR, which passes both numbers through unscaled. They are signed 16-bit fields,
   so neither may exceed 32767. */
typedef struct { Sint16 n_weight; Sint16 first; } KXS_VTXMEMBERTYPE_GC_WEIGHT_N;

/* Row macros expand to bare comma lists without braces, and the compiler fills the struct fields
   one after another across the array. A row must therefore supply exactly as many values as its
   struct has fields; one value too few shifts the data of each row behind it. */
#define POS_S16_0(x, y, z) KXD_GC_S16(x, 0), KXD_GC_S16(y, 0), KXD_GC_S16(z, 0)
/* Morph target rows go through the same scaling as the base rows, so a target and its base array
   with equal fraction bits hold directly comparable integers. */
#define MT_POS_S16_0(x, y, z) POS_S16_0(x, y, z)
/* More fraction bits buy precision at the cost of range. With 2 bits the step is 0.25 and the
   range about -8192 to 8192: 10.3 scales to 41.2, is stored as 41 and reads back as 10.25. */
#define POS_S16_2(x, y, z) KXD_GC_S16(x, 2), KXD_GC_S16(y, 2), KXD_GC_S16(z, 2)
#define MT_POS_S16_2(x, y, z) POS_S16_2(x, y, z)
#define POS_S16_4(x, y, z) KXD_GC_S16(x, 4), KXD_GC_S16(y, 4), KXD_GC_S16(z, 4)
#define MT_POS_S16_4(x, y, z) POS_S16_4(x, y, z)
#define POS_S16_6(x, y, z) KXD_GC_S16(x, 6), KXD_GC_S16(y, 6), KXD_GC_S16(z, 6)
#define MT_POS_S16_6(x, y, z) POS_S16_6(x, y, z)
/* With 8 fraction bits the range is -128 to just under 128 in steps of 1/256; 1.5 is stored as
   384. */
#define POS_S16_8(x, y, z) KXD_GC_S16(x, 8), KXD_GC_S16(y, 8), KXD_GC_S16(z, 8)
#define MT_POS_S16_8(x, y, z) POS_S16_8(x, y, z)
#define POS_S16_10(x, y, z) KXD_GC_S16(x, 10), KXD_GC_S16(y, 10), KXD_GC_S16(z, 10)
#define MT_POS_S16_10(x, y, z) POS_S16_10(x, y, z)
#define POS_S16_12(x, y, z) KXD_GC_S16(x, 12), KXD_GC_S16(y, 12), KXD_GC_S16(z, 12)
#define MT_POS_S16_12(x, y, z) POS_S16_12(x, y, z)
#define POS_S16_14(x, y, z) KXD_GC_S16(x, 14), KXD_GC_S16(y, 14), KXD_GC_S16(z, 14)
#define MT_POS_S16_14(x, y, z) POS_S16_14(x, y, z)
/* With 16 fraction bits only values from -0.5 to just under 0.5 fit. 0.25 is stored as 16384,
   while 0.5 scales to 32768 and wraps to -32768. */
#define POS_S16_16(x, y, z) KXD_GC_S16(x, 16), KXD_GC_S16(y, 16), KXD_GC_S16(z, 16)
#define MT_POS_S16_16(x, y, z) POS_S16_16(x, y, z)
/* The 14 fraction bits leave room for -2 to just under 2, so the components of a unit vector never
   wrap. Binormal and tangent rows reuse this macro because the three vectors share one element
   type. */
#define NRM_S16(x, y, z) KXD_GC_S16(x, 14), KXD_GC_S16(y, 14), KXD_GC_S16(z, 14)
#define NRM_S8(x, y, z) KXD_GC_S8(x, 6), KXD_GC_S8(y, 6), KXD_GC_S8(z, 6)
#define BNM_F32(x, y, z) NRM_F32(x, y, z)
#define BNM_S16(x, y, z) NRM_S16(x, y, z)
#define BNM_S8(x, y, z) NRM_S8(x, y, z)
#define TAN_S16(x, y, z) NRM_S16(x, y, z)
#define TAN_S8(x, y, z) NRM_S8(x, y, z)
/* Colour bytes pass through unscaled, so the arguments are integers from 0 to 255 and not
   fractions. */
#define COL_RGBA(r, g, b, a) r, g, b, a
/* Texture coordinates with 8 fraction bits reach from -128 to just under 128, with 1.0 stored as
   256. The 10-bit form below is four times finer but reaches only from -32 to just under 32, so
   strongly tiled coordinates need this one. */
#define ST0_S16_8(s, t) KXD_GC_S16(s, 8), KXD_GC_S16(t, 8)
#define ST0_S16_10(s, t) KXD_GC_S16(s, 10), KXD_GC_S16(t, 10)
#define WEIGHT2(i0, i1, w) i0, i1, KXD_GC_S16(w, 14)
#define WEIGHT(i, w) i, KXD_GC_S16(w, 14)
#define WEIGHT_PTR(n, first) n, first

/* ---- vertex list descriptors ------------------------------------------------- */

#define KXD_VTXMEMBER_GC_POS_NULL 0
/* Codes are numbered separately for each member: 1 means floats for a position but bytes for a
   colour, so a code can only be read together with the slot it sits in. For the S16 positions the
   code is 2 plus half the fraction bits: 8 bits give 2 + 4 = 6, and 16 bits give 2 + 8 = 10. */
#define KXD_VTXMEMBER_GC_POS_F32 1
#define KXD_VTXMEMBER_GC_POS_S16_0 2
#define KXD_VTXMEMBER_GC_POS_S16_2 3
#define KXD_VTXMEMBER_GC_POS_S16_4 4
#define KXD_VTXMEMBER_GC_POS_S16_6 5
#define KXD_VTXMEMBER_GC_POS_S16_8 6
#define KXD_VTXMEMBER_GC_POS_S16_10 7
#define KXD_VTXMEMBER_GC_POS_S16_12 8
#define KXD_VTXMEMBER_GC_POS_S16_14 9
#define KXD_VTXMEMBER_GC_POS_S16_16 10
#define KXD_VTXMEMBER_GC_NRM_NULL 0
#define KXD_VTXMEMBER_GC_NRM_F32 1
#define KXD_VTXMEMBER_GC_NRM_S16 2
#define KXD_VTXMEMBER_GC_NRM_S8 3
/* The tangent-space codes are the normal codes plus 3, in the same order of F32, S16 and S8.
   Readers must treat 4 to 6 as three elements per vertex where 1 to 3 mean one. */
#define KXD_VTXMEMBER_GC_NBT_F32 4
#define KXD_VTXMEMBER_GC_NBT_S16 5
#define KXD_VTXMEMBER_GC_NBT_S8 6
#define KXD_VTXMEMBER_GC_COL_NULL 0
#define KXD_VTXMEMBER_GC_COL_U32 1
#define KXD_VTXMEMBER_GC_TEX_NULL 0
#define KXD_VTXMEMBER_GC_TEX_F32 1
#define KXD_VTXMEMBER_GC_TEX_S16_8 2
#define KXD_VTXMEMBER_GC_TEX_S16_10 3
#define KXD_VTXMEMBER_GC_WEIGHT_NULL 0
#define KXD_VTXMEMBER_GC_WEIGHT_2 1
/* This code is 8 and does not follow on from the two-index form, so weight codes cannot be treated
   as a consecutive range. */
#define KXD_VTXMEMBER_GC_WEIGHT_N 8
#define KXD_VTXMEMBER_GC_WEIGHTPTR_NULL 0
#define KXD_VTXMEMBER_GC_WEIGHTPTR_FIX 1

/* These are separate bits, not consecutive numbers. VTXDESC and VTXDESC2 stand for records of
   different length, and the type has to be known before the record is read, since the record holds
   no size or tag of its own. */
#define KXD_VTXTYPE_GC_VTXDESC 1
#define KXD_VTXTYPE_GC_VTXDESC_MORPH_TARGET 2
#define KXD_VTXTYPE_GC_VTXDESC_MORPH_TARGET_NULL 4
#define KXD_VTXTYPE_GC_VTXDESC2 16

/* 8 bytes in the binary files. */
typedef struct {
    /* One of the KXD_VTXMEMBER_GC codes for this slot. The NULL code is 0 in the plain
       descriptors, so a zero-filled entry reads as an absent member. */
    Uint16 type;
    /* A 16-bit count, so it can state at most 65535. */
    Uint16 num;
    /* Untyped because the element type follows from the type code; cast to the matching
       KXS_VTXMEMBERTYPE_GC struct before indexing. On a host with 64-bit pointers this record
       grows to 16 bytes, so sizeof must not be used to step through binary data. */
    void *ptr;
} KXS_VTXMEMBER_GC;

/* 56 bytes in the binary files. */
typedef struct {
    /* The order is part of the format. In the binary record each entry takes 8 bytes, which puts
       wgt at offset 40 and wtp at 48. */
    KXS_VTXMEMBER_GC pos, nrm, col, tex0, tex1, wgt, wtp;
} KXS_VTXLIST_GC_DESC;

/* 72 bytes in the binary files: four texture sets. */
typedef struct {
    /* The two extra texture entries sit before the weights and not at the end, so wgt moves to
       offset 56 and wtp to 64. The shorter descriptor can therefore not be used as a view of this
       one past tex1. */
    KXS_VTXMEMBER_GC pos, nrm, col, tex0, tex1, tex2, tex3, wgt, wtp;
} KXS_VTXLIST_GC_DESC2;

/* The descriptor macros only add braces and carry no field names, so initialization goes by
   position and the entries must be written in struct order. An entry left out in the middle moves
   the later ones into the wrong slots; for example, a VTX_WEIGHT written straight after
   VTX_TEXTURE1 in a four-texture descriptor lands in tex2. */
#define VTX_DESC(...) { __VA_ARGS__ }
#define VTX_DESC2(...) { __VA_ARGS__ }
#define VTX_POSITION(...) { __VA_ARGS__ }
#define VTX_NORMAL(...) { __VA_ARGS__ }
#define VTX_COLOR(...) { __VA_ARGS__ }
#define VTX_TEXTURE0(...) { __VA_ARGS__ }
#define VTX_TEXTURE1(...) { __VA_ARGS__ }
#define VTX_TEXTURE2(...) { __VA_ARGS__ }
#define VTX_TEXTURE3(...) { __VA_ARGS__ }
#define VTX_WEIGHT(...) { __VA_ARGS__ }
#define VTX_WEIGHTPTR(...) { __VA_ARGS__ }
/* These macros return their argument bare, without parentheses, and serve only as labels within
   initializers. An entry made of VTX_POS_TYPE(1), VTX_POS_NUM(24) and VTX_POS_PTR(p) inside
   VTX_POSITION becomes { 1, 24, p }. */
#define VTX_POS_TYPE(v) v
#define VTX_POS_NUM(v) v
#define VTX_POS_PTR(p) p
#define VTX_NRM_TYPE(v) v
#define VTX_NRM_NUM(v) v
#define VTX_NRM_PTR(p) p
#define VTX_COL_TYPE(v) v
#define VTX_COL_NUM(v) v
#define VTX_COL_PTR(p) p
#define VTX_TEX0_TYPE(v) v
#define VTX_TEX0_NUM(v) v
#define VTX_TEX0_PTR(p) p
#define VTX_TEX1_TYPE(v) v
#define VTX_TEX1_NUM(v) v
#define VTX_TEX1_PTR(p) p
#define VTX_TEX2_TYPE(v) v
#define VTX_TEX2_NUM(v) v
#define VTX_TEX2_PTR(p) p
#define VTX_TEX3_TYPE(v) v
#define VTX_TEX3_NUM(v) v
#define VTX_TEX3_PTR(p) p
#define VTX_WGT_TYPE(v) v
#define VTX_WGT_NUM(v) v
#define VTX_WGT_PTR(p) p
#define VTX_WTP_TYPE(v) v
#define VTX_WTP_NUM(v) v
#define VTX_WTP_PTR(p) p

/* ---- strips and display lists ------------------------------------------------- */

/* Index rows of a strip index array, one per strip vertex; the type word is
 * the vertex descriptor the primitive record carries. */
#define KXD_IDXTYPE_GC_PNW16_C16 0x1025000Au
/* One 16-bit index for the PNW16 part and one for C16, in that order, so a row takes 4 bytes. The
   row width alone does not identify the layout: PNW16_T16 rows are just as wide, and only the
   descriptor word, 0x1025000A against 0x1085000A, separates them. */
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_PNW16_C16;
/* Expands flat like the vertex rows, so the number of arguments must match the idx array of the
   row type. Values must fit 16 bits. */
#define VIDX_PNW_C(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_PNW16_C16_T16 0x10E5002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_PNW16_C16_T16;
#define VIDX_PNW_C_T(i0, i1, i2) i0, i1, i2
/* The words do not grow by a fixed amount for each further texture index, so a new combination
   cannot be derived by adding a constant to its neighbour. Keep the word, the row type and the row
   macro of one combination in step when changing any of them. */
#define KXD_IDXTYPE_GC_PNW16_C16_T16_T16 0x18E500AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_PNW16_C16_T16_T16;
#define VIDX_PNW_C_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_PNW16_C16_T16_T16_T16 0x18E542AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_PNW16_C16_T16_T16_T16;
#define VIDX_PNW_C_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_PNW16_C16_T16_T16_T16_T16 0x18E5CAAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_PNW16_C16_T16_T16_T16_T16;
#define VIDX_PNW_C_T_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
/* Without colour and texture indices a row shrinks to a single index of 2 bytes. It is still a
   struct with an array, so that rows of each width are accessed the same way. */
#define KXD_IDXTYPE_GC_PNW16 0x10050002u
typedef struct { Uint16 idx[1]; } KXS_VTXIDXTYPE_GC_PNW16;
#define VIDX_PNW(i0) i0
#define KXD_IDXTYPE_GC_PNW16_T16 0x1085000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_PNW16_T16;
#define VIDX_PNW_T(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_PNW16_T16_T16 0x1685002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_PNW16_T16_T16;
#define VIDX_PNW_T_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_PNW16_T16_T16_T16 0x168540AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_PNW16_T16_T16_T16;
#define VIDX_PNW_T_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_PNW16_T16_T16_T16_T16 0x1685C2AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_PNW16_T16_T16_T16_T16;
#define VIDX_PNW_T_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
/* In this group the words equal those of the PNW16 group plus 0x40000000, and the rows have the
   same widths: 0x1025000A becomes 0x5025000A. One index still covers the whole first part, so
   tangent space adds nothing to the index array. */
#define KXD_IDXTYPE_GC_PNBTW16_C16 0x5025000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_PNBTW16_C16;
#define VIDX_PNBTW_C(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_PNBTW16_C16_T16 0x50E5002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_PNBTW16_C16_T16;
#define VIDX_PNBTW_C_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_PNBTW16_C16_T16_T16 0x58E500AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_PNBTW16_C16_T16_T16;
#define VIDX_PNBTW_C_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_PNBTW16_C16_T16_T16_T16 0x58E542AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_PNBTW16_C16_T16_T16_T16;
#define VIDX_PNBTW_C_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_PNBTW16_C16_T16_T16_T16_T16 0x58E5CAAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_PNBTW16_C16_T16_T16_T16_T16;
#define VIDX_PNBTW_C_T_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
#define KXD_IDXTYPE_GC_PNBTW16 0x50050002u
typedef struct { Uint16 idx[1]; } KXS_VTXIDXTYPE_GC_PNBTW16;
#define VIDX_PNBTW(i0) i0
#define KXD_IDXTYPE_GC_PNBTW16_T16 0x5085000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_PNBTW16_T16;
#define VIDX_PNBTW_T(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_PNBTW16_T16_T16 0x5685002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_PNBTW16_T16_T16;
#define VIDX_PNBTW_T_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_PNBTW16_T16_T16_T16 0x568540AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_PNBTW16_T16_T16_T16;
#define VIDX_PNBTW_T_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_PNBTW16_T16_T16_T16_T16 0x5685C2AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_PNBTW16_T16_T16_T16_T16;
#define VIDX_PNBTW_T_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
/* The words here are those of the PNW16 group less 0x00040000, with unchanged row widths:
   0x1025000A becomes 0x1021000A less its normal bit, that is 0x1021000A. */
#define KXD_IDXTYPE_GC_PW16_C16 0x1021000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_PW16_C16;
#define VIDX_PW_C(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_PW16_C16_T16 0x10E1002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_PW16_C16_T16;
#define VIDX_PW_C_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_PW16_C16_T16_T16 0x18E100AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_PW16_C16_T16_T16;
#define VIDX_PW_C_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_PW16_C16_T16_T16_T16 0x18E142AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_PW16_C16_T16_T16_T16;
#define VIDX_PW_C_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_PW16_C16_T16_T16_T16_T16 0x18E1CAAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_PW16_C16_T16_T16_T16_T16;
#define VIDX_PW_C_T_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
#define KXD_IDXTYPE_GC_PW16 0x10010002u
typedef struct { Uint16 idx[1]; } KXS_VTXIDXTYPE_GC_PW16;
#define VIDX_PW(i0) i0
#define KXD_IDXTYPE_GC_PW16_T16 0x1081000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_PW16_T16;
#define VIDX_PW_T(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_PW16_T16_T16 0x1681002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_PW16_T16_T16;
#define VIDX_PW_T_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_PW16_T16_T16_T16 0x168140AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_PW16_T16_T16_T16;
#define VIDX_PW_T_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_PW16_T16_T16_T16_T16 0x1681C2AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_PW16_T16_T16_T16_T16;
#define VIDX_PW_T_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
/* Position and normal have an index each in this group, so a row is one index longer than its
   PNW16 counterpart: P16_N16_C16 needs three where PNW16_C16 needs two. Vertices can then share a
   position while using different normals. */
#define KXD_IDXTYPE_GC_P16_N16_C16 0x0039002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_P16_N16_C16;
#define VIDX_P_N_C(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_P16_N16_C16_T16 0x013900AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_P16_N16_C16_T16;
#define VIDX_P_N_C_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_P16_N16_C16_T16_T16 0x0B3902AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_P16_N16_C16_T16_T16;
#define VIDX_P_N_C_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_P16_N16_C16_T16_T16_T16 0x0B394AAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_P16_N16_C16_T16_T16_T16;
#define VIDX_P_N_C_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
#define KXD_IDXTYPE_GC_P16_N16_C16_T16_T16_T16_T16 0x0B39EAAAu
/* The widest row of the set: seven indices, 14 bytes for each strip vertex. */
typedef struct { Uint16 idx[7]; } KXS_VTXIDXTYPE_GC_P16_N16_C16_T16_T16_T16_T16;
#define VIDX_P_N_C_T_T_T_T(i0, i1, i2, i3, i4, i5, i6) i0, i1, i2, i3, i4, i5, i6
#define KXD_IDXTYPE_GC_P16_N16 0x0009000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_P16_N16;
#define VIDX_P_N(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_P16_N16_T16 0x00C9002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_P16_N16_T16;
#define VIDX_P_N_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_P16_N16_T16_T16 0x08C900AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_P16_N16_T16_T16;
#define VIDX_P_N_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_P16_N16_T16_T16_T16 0x08C942AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_P16_N16_T16_T16_T16;
#define VIDX_P_N_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_P16_N16_T16_T16_T16_T16 0x08C9CAAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_P16_N16_T16_T16_T16_T16;
#define VIDX_P_N_T_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
#define KXD_IDXTYPE_GC_P16_NBT16_C16 0x4039002Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_P16_NBT16_C16;
#define VIDX_P_NBT_C(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_P16_NBT16_C16_T16 0x413900AAu
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_P16_NBT16_C16_T16;
#define VIDX_P_NBT_C_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_P16_NBT16_C16_T16_T16 0x4B3902AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_P16_NBT16_C16_T16_T16;
#define VIDX_P_NBT_C_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_P16_NBT16_C16_T16_T16_T16 0x4B394AAAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_P16_NBT16_C16_T16_T16_T16;
#define VIDX_P_NBT_C_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_P16_NBT16_C16_T16_T16_T16_T16 0x4B39EAAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_P16_NBT16_C16_T16_T16_T16_T16;
#define VIDX_P_NBT_C_T_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
#define KXD_IDXTYPE_GC_P16_NBT16 0x4009000Au
typedef struct { Uint16 idx[1]; } KXS_VTXIDXTYPE_GC_P16_NBT16;
#define VIDX_P_NBT(i0) i0
#define KXD_IDXTYPE_GC_P16_NBT16_T16 0x40C9002Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_P16_NBT16_T16;
#define VIDX_P_NBT_T(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_P16_NBT16_T16_T16 0x48C900AAu
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_P16_NBT16_T16_T16;
#define VIDX_P_NBT_T_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_P16_NBT16_T16_T16_T16 0x48C942AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_P16_NBT16_T16_T16_T16;
#define VIDX_P_NBT_T_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_P16_NBT16_T16_T16_T16_T16 0x48C9CAAAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_P16_NBT16_T16_T16_T16_T16;
#define VIDX_P_NBT_T_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
/* Rows here have the same widths as in the PW16 group, and the words differ only by the missing
   0x10000000: 0x1021000A against 0x0021000A. Since the index rows look identical, choosing the
   wrong word goes unnoticed until the strip is drawn. */
#define KXD_IDXTYPE_GC_P16_C16 0x0021000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_P16_C16;
#define VIDX_P_C(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_P16_C16_T16 0x00E1002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_P16_C16_T16;
#define VIDX_P_C_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_P16_C16_T16_T16 0x08E100AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_P16_C16_T16_T16;
#define VIDX_P_C_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_P16_C16_T16_T16_T16 0x08E142AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_P16_C16_T16_T16_T16;
#define VIDX_P_C_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4
#define KXD_IDXTYPE_GC_P16_C16_T16_T16_T16_T16 0x08E1CAAAu
typedef struct { Uint16 idx[6]; } KXS_VTXIDXTYPE_GC_P16_C16_T16_T16_T16_T16;
#define VIDX_P_C_T_T_T_T(i0, i1, i2, i3, i4, i5) i0, i1, i2, i3, i4, i5
#define KXD_IDXTYPE_GC_P16 0x00010002u
typedef struct { Uint16 idx[1]; } KXS_VTXIDXTYPE_GC_P16;
#define VIDX_P(i0) i0
#define KXD_IDXTYPE_GC_P16_T16 0x0081000Au
typedef struct { Uint16 idx[2]; } KXS_VTXIDXTYPE_GC_P16_T16;
#define VIDX_P_T(i0, i1) i0, i1
#define KXD_IDXTYPE_GC_P16_T16_T16 0x0681002Au
typedef struct { Uint16 idx[3]; } KXS_VTXIDXTYPE_GC_P16_T16_T16;
#define VIDX_P_T_T(i0, i1, i2) i0, i1, i2
#define KXD_IDXTYPE_GC_P16_T16_T16_T16 0x068140AAu
typedef struct { Uint16 idx[4]; } KXS_VTXIDXTYPE_GC_P16_T16_T16_T16;
#define VIDX_P_T_T_T(i0, i1, i2, i3) i0, i1, i2, i3
#define KXD_IDXTYPE_GC_P16_T16_T16_T16_T16 0x0681C2AAu
typedef struct { Uint16 idx[5]; } KXS_VTXIDXTYPE_GC_P16_T16_T16_T16_T16;
#define VIDX_P_T_T_T_T(i0, i1, i2, i3, i4) i0, i1, i2, i3, i4

/* A display list as 16-bit words; no meshset is written with this type. */
typedef Uint16 KXS_VTXIDXTYPE_GC_DISPLAYLIST;
/* One 16-bit word for each use, unlike the index rows above, because a display list mixes commands
   and indices and has no fixed row width. */
#define VIDX_DL(v) v

/* The two primitive records are both 16 bytes and both begin with idxtype, so their contents
   cannot tell them apart. The code must be known before the record is cast to one of them. */
#define KXD_PRIMTYPE_GC_ONLY_STRIP_R 0
#define KXD_PRIMTYPE_GC_DISPLAYLIST 4

/* 16 bytes in the binary files. */
typedef struct {
    Uint32 idxtype;
    /* The graphics processor fetches display lists in blocks of 32 bytes, so the list must start
       on a 32-byte boundary; ATTRIBUTE_ALIGN(32) on the array provides this. */
    void *dlist;
    /* Counts bytes and not 16-bit words, and includes the padding: commands that end after 100
       bytes need a list of 128 bytes, which is 64 words. */
    Uint32 size; /* bytes, a multiple of 32 */
    void *pptr;
} KXS_PRIMTYPE_GC_DISPLAYLIST;

/* 16 bytes in the binary files. */
typedef struct {
    /* Must name the combination whose row type was used for the index array, because nothing in
       the array itself records its row width. */
    Uint32 idxtype;
    struct {
        Sint32 num;
        /* Strip lengths are 16-bit values held in an array of their own, so they are not
           interleaved with the index rows. */
        Uint16 *lenptr;
        /* Untyped because the row width follows from idxtype: 2 bytes for PNW16, but 12 for
           PNW16_C16 with four T16 indices. Cast to the matching row type before stepping through
           the strips. */
        void *ptr;
    } strip_r;
} KXS_PRIMTYPE_GC_ONLY_STRIP_R;

#define PRIMLIST_DISPLAYLIST(...) { __VA_ARGS__ }
#define PRIMLIST_ONLY_R(...) { __VA_ARGS__ }
#define PRIM_IDX_TYPE(v) v
#define PRIM_STPD_DPTR(p) p
#define PRIM_STPD_SIZE(v) v
#define PRIM_STPD_PPTR(p) p
/* Supplies the inner braces of the nested strip_r struct; num, lenptr and ptr go inside it in that
   order, after the index type. */
#define PRIM_STRIP_R(...) { __VA_ARGS__ }
#define PRIM_STPR_NUM(v) v
#define PRIM_STPR_LENPTR(p) p
#define PRIM_STPR_PTR(p) p

/* ---- morph targets ------------------------------------------------------------ */

typedef KXS_VTXMEMBERTYPE_GC_POS_F32 KXS_VTXMEMBERTYPE_GC_POS_F32_DIFF;
/* Difference arrays have the same layout as absolute ones, so the element type gives no hint which
   is meant. Only the DIFF code in the morph target descriptor does. */
typedef KXS_VTXMEMBERTYPE_GC_NRM_F32 KXS_VTXMEMBERTYPE_GC_NRM_F32_DIFF;
typedef KXS_VTXMEMBERTYPE_GC_NRM_F32 KXS_VTXMEMBERTYPE_GC_NBT_F32_DIFF;

#define MT_POS_F32(x, y, z) x, y, z
/* The _D macros pass their values through and subtract nothing, so the caller has to supply
   finished differences. */
#define MT_POS_F32_D(x, y, z) x, y, z
#define MT_NRM_F32(x, y, z) x, y, z
#define MT_NRM_F32_D(x, y, z) x, y, z
/* Integer morph normals reuse the base scaling of 14 or 6 fraction bits, so 1.0 is 16384 in S16
   and 64 in S8, as in the base arrays. */
#define MT_NRM_S16(x, y, z) NRM_S16(x, y, z)
#define MT_NRM_S8(x, y, z) NRM_S8(x, y, z)
#define MT_BNM_F32(x, y, z) x, y, z
#define MT_BNM_F32_D(x, y, z) x, y, z
#define MT_BNM_S16(x, y, z) NRM_S16(x, y, z)
#define MT_BNM_S8(x, y, z) NRM_S8(x, y, z)
#define MT_TAN_F32(x, y, z) x, y, z
#define MT_TAN_F32_D(x, y, z) x, y, z
#define MT_TAN_S16(x, y, z) NRM_S16(x, y, z)
#define MT_TAN_S8(x, y, z) NRM_S8(x, y, z)
#define MT_COL_RGBA(r, g, b, a) r, g, b, a

/* A morph target code is the plain code plus 256, and difference arrays add another 512: F32
   positions go from 1 to 257 and, as differences, to 256 + 512 + 1 = 769. The low byte therefore
   still holds the plain code. An absent member is 256 here and not 0, so a test for absence must
   look at the low byte or compare with this value. */
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_NULL 256
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_F32 257
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_F32_DIFF 769
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_0 258
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_2 259
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_4 260
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_6 261
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_8 262
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_10 263
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_12 264
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_14 265
#define KXD_VTXMEMBER_GC_MORPH_TARGET_POS_S16_16 266
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NRM_NULL 256
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NRM_F32 257
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NRM_S16 258
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NRM_S8 259
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NRM_F32_DIFF 769
/* Lists with tangent space: normal, binormal and tangent per vertex, the
 * codes three above the normal-only ones as in the vertex descriptor. */
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NBT_F32 260
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NBT_S16 261
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NBT_S8 262
/* Built by the same sum: 4 for float NBT, plus 256 and 512, makes 772. */
#define KXD_VTXMEMBER_GC_MORPH_TARGET_NBT_F32_DIFF 772
#define KXD_VTXMEMBER_GC_MORPH_TARGET_COL_NULL 256
#define KXD_VTXMEMBER_GC_MORPH_TARGET_COL_U32 257
#define KXD_VTXMEMBER_GC_MORPH_TARGET_TEX_NULL 256
#define KXD_VTXMEMBER_GC_MORPH_TARGET_TEX_S16_8 258
#define KXD_VTXMEMBER_GC_MORPH_TARGET_WEIGHT_NULL 256

/* 48 bytes in the binary files. */
typedef struct {
    /* Matches the plain descriptor up to wgt but has no wtp entry, so it ends after 48 bytes and
       must not be read through the longer type. */
    KXS_VTXMEMBER_GC pos, nrm, col, tex0, tex1, wgt;
} KXS_VTXLIST_GC_DESC_MORPH_TARGET;

/* 64 bytes in the binary files: four texture sets. */
typedef struct {
    /* As in the plain four-texture form, tex2 and tex3 push wgt from offset 40 to 56. */
    KXS_VTXMEMBER_GC pos, nrm, col, tex0, tex1, tex2, tex3, wgt;
} KXS_VTXLIST_GC_DESC2_MORPH_TARGET;

/* Filled by position as well. Write out unused members with their morph NULL code: an entry left
   to zero initialization gets type 0, which is the NULL code of the plain descriptors and not the
   256 used here. */
#define MTVTX_DESC(...) { __VA_ARGS__ }
#define MTVTX_DESC2(...) { __VA_ARGS__ }
#define MTVTX_POSITION(...) { __VA_ARGS__ }
#define MTVTX_NORMAL(...) { __VA_ARGS__ }
#define MTVTX_COLOR(...) { __VA_ARGS__ }
#define MTVTX_TEXTURE0(...) { __VA_ARGS__ }
#define MTVTX_TEXTURE1(...) { __VA_ARGS__ }
#define MTVTX_TEXTURE2(...) { __VA_ARGS__ }
#define MTVTX_TEXTURE3(...) { __VA_ARGS__ }
#define MTVTX_WEIGHT(...) { __VA_ARGS__ }
#define MTVTX_POS_TYPE(v) v
#define MTVTX_POS_NUM(v) v
#define MTVTX_POS_PTR(p) p
#define MTVTX_NRM_TYPE(v) v
#define MTVTX_NRM_NUM(v) v
#define MTVTX_NRM_PTR(p) p
#define MTVTX_COL_TYPE(v) v
#define MTVTX_COL_NUM(v) v
#define MTVTX_COL_PTR(p) p
#define MTVTX_TEX0_TYPE(v) v
#define MTVTX_TEX0_NUM(v) v
#define MTVTX_TEX0_PTR(p) p
#define MTVTX_TEX1_TYPE(v) v
#define MTVTX_TEX1_NUM(v) v
#define MTVTX_TEX1_PTR(p) p
#define MTVTX_TEX2_TYPE(v) v
#define MTVTX_TEX2_NUM(v) v
#define MTVTX_TEX2_PTR(p) p
#define MTVTX_TEX3_TYPE(v) v
#define MTVTX_TEX3_NUM(v) v
#define MTVTX_TEX3_PTR(p) p
#define MTVTX_WGT_TYPE(v) v
#define MTVTX_WGT_NUM(v) v
#define MTVTX_WGT_PTR(p) p

/* ---- materials ---------------------------------------------------------------- */

#define KXD_MATFLAG_VERTEX_COLOR         0x00000001u
/* The flags are single bits to be joined with OR, apart from the SPECULAR values, which form a
   two-bit field. */
#define KXD_MATFLAG_DOUBLESIDE           0x00000002u
#define KXD_MATFLAG_VTXCOL_TEXEMU        0x00000004u
#define KXD_MATFLAG_DISABLE_FOGGING      0x00000020u
#define KXD_MATFLAG_DISABLE_LIGHTING     0x00000100u
#define KXD_MATFLAG_HIDE                 0x00000200u
#define KXD_MATFLAG_DISABLE_ZCOMP        0x00010000u
#define KXD_MATFLAG_DISABLE_ZBUF_UPDATE  0x00020000u
/* Comparing depth after texturing lets the alpha test reject a pixel before it writes to the depth
   buffer. With the early comparison, cut-out texels would still leave their depth behind and hide
   what is drawn later. */
#define KXD_MATFLAG_ZCOMPLOC_AFTER_TEX   0x00040000u
/* The SPECULAR values are the numbers 0 to 3 in bits 24 and 25. Mask with 0x03000000 and compare:
   a plain AND with SPECULAR_LIGHT is also nonzero for SPECULAR_TEXTURE, and SPECULAR_OFF has no
   bit to test. */
#define KXD_MATFLAG_SPECULAR_OFF         0x00000000u
#define KXD_MATFLAG_SPECULAR_LIGHT       0x01000000u
#define KXD_MATFLAG_SPECULAR_TEV         0x02000000u
#define KXD_MATFLAG_SPECULAR_TEXTURE     0x03000000u
#define KXD_MATFLAG_CALLBACK             0x80000000u

/* The low four bits are the texture environment stage. */
#define KXD_TEXMAPTYPE_STAGE_MODULATE       1u
/* Stages are numbers and not flags, so exactly one may be used and readers must mask with 0xF and
   compare. Joining MODULATE and DECAL with OR gives 1 | 2 = 3, which is REPLACE. */
#define KXD_TEXMAPTYPE_STAGE_DECAL          2u
#define KXD_TEXMAPTYPE_STAGE_REPLACE        3u
#define KXD_TEXMAPTYPE_STAGE_BLEND          4u
#define KXD_TEXMAPTYPE_STAGE_PASSCLR        5u
#define KXD_TEXMAPTYPE_STAGE_ALPHA_TEXTURE  6u
#define KXD_TEXMAPTYPE_STAGE_DECAL2         7u
#define KXD_TEXMAPTYPE_STAGE_BUMP           8u
#define KXD_TEXMAPTYPE_STAGE_SPECULARMAP    9u
#define KXD_TEXMAPTYPE_STAGE_SPECULARMAP2   10u
#define KXD_TEXMAPTYPE_STAGE_ADD            11u
#define KXD_TEXMAPTYPE_STAGE_SUBTRACT       12u
#define KXD_TEXMAPTYPE_LIGHT                0x00000040u
/* The remaining values are bits added to the stage number. MODULATE with UV0 and repeat in both
   directions is 0x1 + 0x100 + 0x40000 + 0x80000 = 0x000C0101. UV2 and UV3 refer to sets that only
   the four-texture descriptors have room for. */
#define KXD_TEXMAPTYPE_UV0                  0x00000100u
#define KXD_TEXMAPTYPE_UV1                  0x00000200u
#define KXD_TEXMAPTYPE_UV2                  0x00000400u
#define KXD_TEXMAPTYPE_UV3                  0x00000800u
#define KXD_TEXMAPTYPE_POSITION             0x00001000u
#define KXD_TEXMAPTYPE_ENVIRONMENT          0x00002000u
#define KXD_TEXMAPTYPE_BUMP                 0x00004000u
/* The wrap modes come as a U bit and a V bit each, so the two directions can differ, for example
   CLAMP_U with REPEAT_V. */
#define KXD_TEXMAPTYPE_CLAMP_U              0x00010000u
#define KXD_TEXMAPTYPE_CLAMP_V              0x00020000u
#define KXD_TEXMAPTYPE_REPEAT_U             0x00040000u
#define KXD_TEXMAPTYPE_REPEAT_V             0x00080000u
#define KXD_TEXMAPTYPE_MIRROR_U             0x00100000u
#define KXD_TEXMAPTYPE_MIRROR_V             0x00200000u
#define KXD_TEXMAPTYPE_NO_UV_TRANSFORM      0x40000000u
#define KXD_TEXMAPTYPE_CALLBACK             0x80000000u

/* The numbers are those of the GX blend modes. The mode decides which other fields count: BLEND
   uses the source and destination factors, LOGIC uses blendlogic, and SUBTRACT ignores the
   factors. */
enum {
    KXE_BLENDMODE_NONE = 0,
    KXE_BLENDMODE_BLEND = 1,
    KXE_BLENDMODE_LOGIC = 2,
    KXE_BLENDMODE_SUBTRACT = 3
};
/* In GX, values 2 and 3 depend on the side they are used on: as a destination factor they take the
   source colour, as a source factor the destination colour. The names here describe the
   destination side. */
enum {
    KXE_BLENDFACTOR_ZERO = 0,
    KXE_BLENDFACTOR_ONE = 1,
    KXE_BLENDFACTOR_SRCCOL = 2,
    KXE_BLENDFACTOR_INVSRCCOL = 3,
    KXE_BLENDFACTOR_SRCALPHA = 4,
    KXE_BLENDFACTOR_INVSRCALPHA = 5,
    KXE_BLENDFACTOR_DSTALPHA = 6,
    KXE_BLENDFACTOR_INVDSTALPHA = 7
};
/* The order is that of the GX logic operations, so the values must not be renumbered. COPY writes
   the source unchanged, and NOOP keeps the destination. */
enum {
    KXE_BLENDLOGIC_CLEAR = 0,
    KXE_BLENDLOGIC_AND = 1,
    KXE_BLENDLOGIC_REVAND = 2,
    KXE_BLENDLOGIC_COPY = 3,
    KXE_BLENDLOGIC_INVAND = 4,
    KXE_BLENDLOGIC_NOOP = 5,
    KXE_BLENDLOGIC_XOR = 6,
    KXE_BLENDLOGIC_OR = 7,
    KXE_BLENDLOGIC_NOR = 8,
    KXE_BLENDLOGIC_EQUIV = 9,
    KXE_BLENDLOGIC_INV = 10,
    KXE_BLENDLOGIC_REVOR = 11,
    KXE_BLENDLOGIC_INVCOPY = 12,
    KXE_BLENDLOGIC_INVOR = 13,
    KXE_BLENDLOGIC_NAND = 14,
    KXE_BLENDLOGIC_SET = 15
};
enum {
    KXE_COMPARE_GC_NEVER = 0,
    KXE_COMPARE_GC_LESS = 1,
    KXE_COMPARE_GC_LEQUAL = 2,
    KXE_COMPARE_GC_EQUAL = 3,
    KXE_COMPARE_GC_NEQUAL = 4,
    KXE_COMPARE_GC_GEQUAL = 5,
    KXE_COMPARE_GC_GREATER = 6,
    KXE_COMPARE_GC_ALWAYS = 7
};
/* Joins the results of the two alpha comparisons. To use a single test, set the other to ALWAYS
   and choose AND; with OR, the ALWAYS side would let each pixel through. */
enum {
    KXE_ALPHAOP_GC_AND = 0,
    KXE_ALPHAOP_GC_OR = 1,
    KXE_ALPHAOP_GC_XOR = 2,
    KXE_ALPHAOP_GC_XNOR = 3
};

/* 20 bytes in the binary files. */
typedef struct {
    /* One stage number in the low four bits, joined with the coordinate source and wrap bits. */
    Uint32 maptype;
    Sint32 idx;
    Float32 offset[2];
    Float32 blend;
} KXS_MATERIAL_TEXDESC_GC;

/* 92 bytes in the binary files; the two alpha references are bytes. */
#define KXD_MATERIAL_GC_FIELDS           \
    Uint32 flag;                         \
    Float32 diffuse[4];                  \
    Float32 ambient[3];                  \
    Float32 speccol[3];                  \
    Float32 speclevel;                   \
    Float32 specgloss;                   \
    Sint32 blendmode;                    \
    Sint32 srcfactor;                    \
    Sint32 dstfactor;                    \
    Sint32 blendlogic;                   \
    Sint32 zbufcomp;                     \
    Uint8 alphacompref0;                 \
    Uint8 alphacompref1;                 \
    Sint32 alphacomp0;                   \
    Sint32 alphacomp1;                   \
    Sint32 alphacompop;                  \
    Uint32 user;

/* Sharing one field macro keeps the head at identical offsets in the material types, so common
   fields can be read before the texture count is known. The two reference bytes are followed by
   two bytes of padding, which brings the head to 92 bytes. */
typedef struct { KXD_MATERIAL_GC_FIELDS } KXS_MATERIAL_NOTEXTURE;
/* Texture descriptions follow the head directly at offset 92, 20 bytes each: one texture makes 112
   bytes, and eight make 252. */
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[1]; } KXS_MATERIAL_TEXTURE;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[2]; } KXS_MATERIAL_TEXTURE2;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[3]; } KXS_MATERIAL_TEXTURE3;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[4]; } KXS_MATERIAL_TEXTURE4;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[5]; } KXS_MATERIAL_TEXTURE5;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[6]; } KXS_MATERIAL_TEXTURE6;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[7]; } KXS_MATERIAL_TEXTURE7;
typedef struct { KXD_MATERIAL_GC_FIELDS KXS_MATERIAL_TEXDESC_GC tex[8]; } KXS_MATERIAL_TEXTURE8;

/* The material macros expand alike, and the declared struct type alone fixes how many textures
   fit. Fields are filled by position, so both alpha references come before the two comparisons, as
   in the field list. */
#define MATERIAL_NOTEXTURE(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE2(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE3(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE4(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE5(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE6(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE7(...) { __VA_ARGS__ }
#define MATERIAL_TEXTURE8(...) { __VA_ARGS__ }
#define MAT_FLAG(v) v
/* Array fields get their own braces here, unlike the flat vertex rows, so the four colour values
   stay together as one initializer. */
#define MAT_DIFFUSE(r, g, b, a) { r, g, b, a }
#define MAT_AMBIENT(r, g, b) { r, g, b }
#define MAT_SPECCOL(r, g, b) { r, g, b }
#define MAT_SPECLEVEL(v) v
#define MAT_SPECGLOSS(v) v
#define MAT_BLENDMODE(v) v
#define MAT_SRCFACTOR(v) v
#define MAT_DSTFACTOR(v) v
#define MAT_BLENDLOGIC(v) v
#define MAT_ZBUFCOMP(v) v
/* Stored in a byte, so the reference is an integer from 0 to 255 and not a fraction. */
#define MAT_ALPHACOMPREF0(v) v
#define MAT_ALPHACOMPREF1(v) v
#define MAT_ALPHACOMP0(v) v
#define MAT_ALPHACOMP1(v) v
#define MAT_ALPHACOMPOP(v) v
#define MAT_USER(v) v
#define MAT_TEXTURE(...) { __VA_ARGS__ }
/* Braces the tex array, while MAT_TEXDESC braces each element, so two textures come out as { { ...
   }, { ... } }. */
#define MAT_TEXTURE2(...) { __VA_ARGS__ }
#define MAT_TEXTURE3(...) { __VA_ARGS__ }
#define MAT_TEXTURE4(...) { __VA_ARGS__ }
#define MAT_TEXTURE5(...) { __VA_ARGS__ }
#define MAT_TEXTURE6(...) { __VA_ARGS__ }
#define MAT_TEXTURE7(...) { __VA_ARGS__ }
#define MAT_TEXTURE8(...) { __VA_ARGS__ }
#define MAT_TEXDESC(...) { __VA_ARGS__ }
#define TEXMAP_TYPE(v) v
#define TEX_IDX(v) v
#define TEX_OFFSET(u, v) { u, v }
#define TEX_BLEND(v) v

/* Material pointer list: one bit more per texture. */
#define KXD_MATTYPE_NOTEXTURE  0x0001FFFFu
/* With n textures the value is 2^(17 + n) - 1; three textures give 20 set bits, 0x000FFFFF. Each
   value contains the bits of the smaller ones, so compare for equality: an AND with this value is
   nonzero for the other types too. */
#define KXD_MATTYPE_TEXTURE    0x0003FFFFu
#define KXD_MATTYPE_TEXTURE2   0x0007FFFFu
#define KXD_MATTYPE_TEXTURE3   0x000FFFFFu
#define KXD_MATTYPE_TEXTURE4   0x001FFFFFu
#define KXD_MATTYPE_TEXTURE5   0x003FFFFFu
#define KXD_MATTYPE_TEXTURE6   0x007FFFFFu
#define KXD_MATTYPE_TEXTURE7   0x00FFFFFFu
#define KXD_MATTYPE_TEXTURE8   0x01FFFFFFu
#define MATERIALPTR(...) { __VA_ARGS__ }

/* ---- specular light -------------------------------------------------------------- */

/* The highlight light of a parallel light, in its "_spec" light file. */
#define KXD_LIGHTTYPE_SPECULAR_GC 0x20000

/* 32 bytes in the binary files. */
typedef struct {
    Uint32 user;
    Float32 col[4];
    Float32 direction[3];
} KXS_LIGHT_SPECULAR_GC;
/* Filled by position: the user word, then four colour values, then the three direction values. */
#define LIT_SPEC_GC(...) { __VA_ARGS__ }

/* ---- object ------------------------------------------------------------------- */

/* 60 bytes in the binary files: the common record without its type, version
 * and bounding box. The C source names it KXS_OBJECT. */
typedef struct KXS_OBJECT_GC {
    Float32 center[3];
    Float32 radius;
    /* Each count stands directly before the pointer to its list, except that maxnodedepth lies
       between n_node and nodelist. The pointers carry no length, so a count must be changed
       together with its list. */
    Sint32 n_mat;
    KXS_MATERIALPTR *matptr_list;
    Sint32 n_vtxlist;
    KXS_VTXLISTPTR *vtxlistptr_list;
    Sint32 n_primlist;
    KXS_PRIMLISTPTR *primlistptr_list;
    Sint32 n_node;
    Sint32 maxnodedepth;
    KXS_NODE *nodelist;
    /* A bare count: unlike its neighbours it has no list pointer in this record. */
    Sint32 n_mtxpal;
    Sint32 n_subobj;
    KXS_SUBOBJ *subobj_list;
    Sint32 n_tex;
} KXS_OBJECT_GC;
/* A plain token replacement that acts on each later use of the name, so object sources can keep
   writing KXS_OBJECT. It stands after the includes and the struct so that it does not rename
   anything in those headers. */
#define KXS_OBJECT KXS_OBJECT_GC

#endif /* KXFORMAT_GC_H */
