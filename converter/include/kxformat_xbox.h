/*
 * kxformat_xbox.h - runtime data records of the Xbox: the vertex types only
 * the Xbox writes, the clamped colour row, and the materials as shared
 * colour, logic and texture map records with a descriptor per material.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list. Include
 * this header (or define KXFORMAT_XBOX before kxformat.h) in place of the
 * other families; the vertex list, strip list, subobject and pointer list
 * records come from kxformat_d3d9.h, the node-ex records from kxformat_nodeex.h.
 */
#ifndef KXFORMAT_XBOX_H
#define KXFORMAT_XBOX_H

#ifndef KXFORMAT_XBOX
#define KXFORMAT_XBOX
#endif

#include "kxformat.h"
#include "kxformat_d3d9.h"
#include "kxformat_nodeex.h"

/* ---- vertex lists ---------------------------------------------------------------- */

/* The C source keeps each channel as channel x 255; the binary word clamps
 * it to 0..255, and so does the row here. */
#undef RGBA8888
/* The argument appears three times in the expansion, so pass a plain value without side effects.
   It must be signed for the lower bound to work: -4 gives 0, but the same bits as an unsigned
   value are above 255 and give 255. The branches are all unsigned, which keeps the shift by 24 in
   RGBA8888 out of the sign bit of an int. */
#define KXD_XB_CLAMP255(v) ((v) < 0 ? 0u : (v) > 255 ? 255u : (Uint32)(v))
/* Packs alpha into the top byte, then red, green and blue, the order of a Direct3D colour word,
   although the arguments come as r, g, b, a. RGBA8888(300, -4, 128, 255) clamps to 255, 0, 128,
   255 and gives 0xFFFF0080. Without the clamp, 300 would carry into the alpha byte. Constant
   arguments give a constant expression, so rows can stand in static initializers. */
#define RGBA8888(r, g, b, a) \
    (KXD_XB_CLAMP255(a) << 24 | KXD_XB_CLAMP255(r) << 16 | KXD_XB_CLAMP255(g) << 8 | KXD_XB_CLAMP255(b))

/* Tangents without binormals, and tangent frames without texture sets. */
#define KXD_VTXTYPE_XB_PNA                                  0x00000043u
/* The number of texture sets sits from bit 16 up, on top of the 0x43 that position, normal and
   tangent give: one set makes 0x00010043, four make 0x00040043. */
#define KXD_VTXTYPE_XB_PNTA                                 0x00010043u
#define KXD_VTXTYPE_XB_PNTTA                                0x00020043u
#define KXD_VTXTYPE_XB_PNTTTA                               0x00030043u
#define KXD_VTXTYPE_XB_PNTTTTA                              0x00040043u
/* A vertex colour adds 0x08 to the word: 0x43 becomes 0x4b. The texture set count is added
   independently of it. */
#define KXD_VTXTYPE_XB_PNCA                                 0x0000004bu
#define KXD_VTXTYPE_XB_PNCTA                                0x0001004bu
#define KXD_VTXTYPE_XB_PNCTTA                               0x0002004bu
#define KXD_VTXTYPE_XB_PNCTTTA                              0x0003004bu
#define KXD_VTXTYPE_XB_PNCTTTTA                             0x0004004bu
/* A second colour adds 0x10 and keeps the first colour's 0x08, so 0x43 + 0x08 + 0x10 = 0x5b. */
#define KXD_VTXTYPE_XB_PNCCA                                0x0000005bu
#define KXD_VTXTYPE_XB_PNCCTA                               0x0001005bu
#define KXD_VTXTYPE_XB_PNCCTTA                              0x0002005bu
#define KXD_VTXTYPE_XB_PNCCTTTA                             0x0003005bu
#define KXD_VTXTYPE_XB_PNCCTTTTA                            0x0004005bu
/* Binormals add 0x100 to the tangent's bits, here 0x43 + 0x100 = 0x143. The texture count stays
   zero in these words. */
#define KXD_VTXTYPE_XB_PNAB                                 0x00000143u
#define KXD_VTXTYPE_XB_PNCAB                                0x0000014bu
#define KXD_VTXTYPE_XB_PNCCAB                               0x0000015bu
/* Blend weights add 0x7000 and leave the other bits as they are in the unweighted types: PNCTA is
   0x0001004b and PW4NCTA is 0x0001704b. */
#define KXD_VTXTYPE_XB_PW4NA                                0x00007043u
#define KXD_VTXTYPE_XB_PW4NTA                               0x00017043u
#define KXD_VTXTYPE_XB_PW4NTTA                              0x00027043u
#define KXD_VTXTYPE_XB_PW4NTTTA                             0x00037043u
#define KXD_VTXTYPE_XB_PW4NTTTTA                            0x00047043u
#define KXD_VTXTYPE_XB_PW4NCA                               0x0000704bu
#define KXD_VTXTYPE_XB_PW4NCTA                              0x0001704bu
#define KXD_VTXTYPE_XB_PW4NCTTA                             0x0002704bu
#define KXD_VTXTYPE_XB_PW4NCTTTA                            0x0003704bu
#define KXD_VTXTYPE_XB_PW4NCTTTTA                           0x0004704bu
#define KXD_VTXTYPE_XB_PW4NCCA                              0x0000705bu
#define KXD_VTXTYPE_XB_PW4NCCTA                             0x0001705bu
#define KXD_VTXTYPE_XB_PW4NCCTTA                            0x0002705bu
#define KXD_VTXTYPE_XB_PW4NCCTTTA                           0x0003705bu
#define KXD_VTXTYPE_XB_PW4NCCTTTTA                          0x0004705bu
#define KXD_VTXTYPE_XB_PW4NAB                               0x00007143u
#define KXD_VTXTYPE_XB_PW4NCAB                              0x0000714bu
#define KXD_VTXTYPE_XB_PW4NCCAB                             0x0000715bu
/* Matrix indices add 0x400 on top of the weights' 0x7000. PW4INCCTTTTA is built as 0x40000 +
   0x7000 + 0x400 + 0x43 + 0x08 + 0x10 = 0x0004745b. */
#define KXD_VTXTYPE_XB_PW4INA                               0x00007443u
#define KXD_VTXTYPE_XB_PW4INTA                              0x00017443u
#define KXD_VTXTYPE_XB_PW4INTTA                             0x00027443u
#define KXD_VTXTYPE_XB_PW4INTTTA                            0x00037443u
#define KXD_VTXTYPE_XB_PW4INTTTTA                           0x00047443u
#define KXD_VTXTYPE_XB_PW4INCA                              0x0000744bu
#define KXD_VTXTYPE_XB_PW4INCTA                             0x0001744bu
#define KXD_VTXTYPE_XB_PW4INCTTA                            0x0002744bu
#define KXD_VTXTYPE_XB_PW4INCTTTA                           0x0003744bu
#define KXD_VTXTYPE_XB_PW4INCTTTTA                          0x0004744bu
#define KXD_VTXTYPE_XB_PW4INCCA                             0x0000745bu
#define KXD_VTXTYPE_XB_PW4INCCTA                            0x0001745bu
#define KXD_VTXTYPE_XB_PW4INCCTTA                           0x0002745bu
#define KXD_VTXTYPE_XB_PW4INCCTTTA                          0x0003745bu
#define KXD_VTXTYPE_XB_PW4INCCTTTTA                         0x0004745bu
/* All optional parts combine by addition: 0x7000 for weights, 0x400 for indices, 0x100 for
   binormals and 0x43 for the base make 0x7543. */
#define KXD_VTXTYPE_XB_PW4INAB                              0x00007543u
#define KXD_VTXTYPE_XB_PW4INCAB                             0x0000754bu
#define KXD_VTXTYPE_XB_PW4INCCAB                            0x0000755bu

/* Each record mirrors the type word with the same suffix. Members keep one order throughout:
   position, weights, matrix indices, normal, colours, texture sets, tangent, binormal, with the
   absent ones left out. Every member takes a multiple of 4 bytes, so no padding arises and sizeof
   is the vertex stride, 36 bytes here. Changing a member means changing the type word too. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNA;
/* The texture set comes before the tangent, although initializers might suggest keeping the
   tangent beside the normal; rows are filled by position, so the tangent values go last. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNTTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNTTTTA;
/* A colour is one packed 32-bit word, as RGBA8888 produces, not four floats. It adds 4 bytes: 12 +
   12 + 4 + 12 = 40. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCTTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCTTTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCCA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCCTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCCTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCCTTTA;
/* The largest record without weights: 24 bytes of position and normal, 8 of colours, 32 for four
   texture sets and 12 of tangent, 76 in all. */
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PNCCTTTTA;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCAB;
typedef struct { Float32 pos[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PNCCAB;
/* Three weights are stored for four influences. In Direct3D vertex blending the last weight is one
   minus the sum of the others, so stored weights of 0.5, 0.3 and 0.1 leave 0.1 for the fourth
   matrix. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NTTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCTTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCCA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCCTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCCTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCCTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4NCCTTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4NCCAB;
/* The four byte-sized indices fill exactly one 32-bit word between the weights and the normal, so
   the normal starts at offset 28 and stays aligned. There are four indices against three stored
   weights, because the fourth influence also needs its matrix. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INTTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCTTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCCA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCCTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCCTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCCTTTA;
/* The largest vertex in this header: 12 + 12 + 4 + 12 + 8 + 32 + 12 = 92 bytes. */
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 st0[2]; Float32 st1[2]; Float32 st2[2]; Float32 st3[2]; Float32 tan[3]; } KXS_VTXTYPE_XB_PW4INCCTTTTA;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCAB;
typedef struct { Float32 pos[3]; Float32 weight[3]; Uint8 mtxIdx[4]; Float32 nrm[3]; Uint32 col; Uint32 col2; Float32 tan[3]; Float32 bnrm[3]; } KXS_VTXTYPE_XB_PW4INCCAB;

/* ---- materials -------------------------------------------------------------------- */

#define KXE_FALSE 0
#define KXE_TRUE  1

/* The values are OpenGL's blend factor numbers, not those of desktop Direct3D, where 1 means zero
   rather than one. Converting from another family therefore needs a lookup by name. From 0x0300 to
   0x0307 each inverted mode is its plain mode plus one. */
#define KXE_BLENDMODE_ZERO              0x0000
#define KXE_BLENDMODE_ONE               0x0001
#define KXE_BLENDMODE_SRCCOL            0x0300
#define KXE_BLENDMODE_INVSRCCOL         0x0301
#define KXE_BLENDMODE_SRCALPHA          0x0302
#define KXE_BLENDMODE_INVSRCALPHA       0x0303
#define KXE_BLENDMODE_DSTALPHA          0x0304
#define KXE_BLENDMODE_INVDSTALPHA       0x0305
#define KXE_BLENDMODE_DSTCOL            0x0306
#define KXE_BLENDMODE_INVDSTCOL         0x0307
#define KXE_BLENDMODE_SRCALPHASAT       0x0308
#define KXE_BLENDMODE_CONSTANTCOLOR     0x8001
#define KXE_BLENDMODE_INVCONSTANTCOLOR  0x8002
#define KXE_BLENDMODE_CONSTANTALPHA     0x8003
#define KXE_BLENDMODE_INVCONSTANTALPHA  0x8004

/* These follow the OpenGL blend equation numbers, so they are neither consecutive nor in listing
   order: minimum and maximum lie between add and subtract. Zero is not a valid operation. */
#define KXE_BLENDOP_ADD                 0x8006
#define KXE_BLENDOP_SUB                 0x800A
#define KXE_BLENDOP_REVSUB              0x800B
#define KXE_BLENDOP_MIN                 0x8007
#define KXE_BLENDOP_MAX                 0x8008
/* The two signed operations have no counterpart in core OpenGL and sit in a number range of their
   own. */
#define KXE_BLENDOP_ADDSIGNED           0xF006
#define KXE_BLENDOP_REVSUBTRACTSIGNED   0xF005

/* Zero stands apart from the sixteen operations: it is neither COPY (0x1503) nor NOOP (0x1505). A
   logic op field left out of an initializer ends up with this value. */
#define KXE_LOGICOP_NONE                0x0000
/* The low digit equals the PSP family's number for the same operation, for example XOR is 6 there
   and 0x1506 here, so adding 0x1500 converts one into the other. */
#define KXE_LOGICOP_CLEAR               0x1500
#define KXE_LOGICOP_AND                 0x1501
#define KXE_LOGICOP_AND_REVERSE         0x1502
#define KXE_LOGICOP_COPY                0x1503
#define KXE_LOGICOP_AND_INVERTED        0x1504
#define KXE_LOGICOP_NOOP                0x1505
#define KXE_LOGICOP_XOR                 0x1506
#define KXE_LOGICOP_OR                  0x1507
#define KXE_LOGICOP_NOR                 0x1508
#define KXE_LOGICOP_EQUIV               0x1509
#define KXE_LOGICOP_INVERT              0x150A
#define KXE_LOGICOP_OR_REVERSE          0x150B
#define KXE_LOGICOP_COPY_INVERTED       0x150C
#define KXE_LOGICOP_OR_INVERTED         0x150D
#define KXE_LOGICOP_NAND                0x150E
#define KXE_LOGICOP_SET                 0x150F

/* The low three bits work as a mask of accepted outcomes: 1 for less, 2 for equal, 4 for greater.
   LESSEQUAL is 1 + 2 = 3, NOTEQUAL is 1 + 4 = 5 and ALWAYS is 7. The PSP numbers are ordered
   differently (ALWAYS is 1 there), so no fixed offset converts them. */
#define KXE_CMPFUNC_NEVER               0x0200
#define KXE_CMPFUNC_LESS                0x0201
#define KXE_CMPFUNC_EQUAL               0x0202
#define KXE_CMPFUNC_LESSEQUAL           0x0203
#define KXE_CMPFUNC_GREATER             0x0204
#define KXE_CMPFUNC_NOTEQUAL            0x0205
#define KXE_CMPFUNC_GREATEREQUAL        0x0206
#define KXE_CMPFUNC_ALWAYS              0x0207

/* 80 bytes in the binary files. */
typedef struct KXS_MATERIAL_COLOR {
    /* The field order matches Direct3D's own material structure, with diffuse ahead of ambient.
       The file size of 80 bytes leaves 16 for each colour: 4 x 16, 4 for the power and 12
       reserved. */
    KXS_RGBA diffuse;
    KXS_RGBA ambient;
    KXS_RGBA specular;
    KXS_RGBA emissive;
    Float32 power;
    /* Fills the record from 68 up to 80 bytes. An initializer that stops after the power leaves
       these words zero, as C does for trailing members without a value. */
    Uint32 rsv[3];
} KXS_MATERIAL_COLOR;

/* Variadic because the nested macros bring their own commas. The text is identical to the PSP
   header's macro of this name, but the record it fills is different: structured colours here,
   command words there. */
#define MAT_COLOR(...) { __VA_ARGS__ }
/* Yields a braced group for one colour member. The macro name is only a label: the values land in
   whichever member is next, so a swapped diffuse and ambient row still compiles. */
#define MAT_DIFFUSE(r, g, b, a) { r, g, b, a }
#define MAT_AMBIENT(r, g, b, a) { r, g, b, a }
#define MAT_SPECULAR(r, g, b, a) { r, g, b, a }
#define MAT_EMISSIVE(r, g, b, a) { r, g, b, a }
#define MAT_POWER(v) v

/* 64 bytes in the binary files. */
typedef struct KXS_MATERIAL_LOGIC {
    /* Twelve words of state and four reserved ones make the 64 bytes. All are full 32-bit words,
       including the on/off switches, so the layout is the same on every host. */
    Uint32 blendenable;
    Uint32 srcblend;
    Uint32 dstblend;
    /* Sits between the blend factors and the blend operation, so it has to be supplied, even as 0,
       for the operation to reach its own field. */
    Uint32 blendfactor;
    /* Needs an explicit KXE_BLENDOP_ value; a zero left by a short initializer matches none of
       them. The two blend factors differ in this, as zero is KXE_BLENDMODE_ZERO there. */
    Uint32 blendop;
    Uint32 logicop;
    Uint32 alphaenable;
    /* Takes a KXE_CMPFUNC_ value, as zfunc does. The smallest of these is 0x0200, so zero is not a
       comparison, not even NEVER. */
    Uint32 alphafunc;
    Uint32 alpharef;
    Uint32 zcompenable;
    Uint32 zfunc;
    /* The depth group ends with the write switch where the alpha group ends with its reference
       value; the two groups are not parallel. */
    Uint32 zupdateenable;
    Uint32 rsv[4];
} KXS_MATERIAL_LOGIC;

#define MAT_LOGIC(...) { __VA_ARGS__ }
/* This and the following macros pass their argument through unchanged. They name the value for the
   reader but don't direct it to a field, so all twelve must appear in the order of
   KXS_MATERIAL_LOGIC. Exchanging MAT_ZCOMPENABLE and MAT_ZFUNC, for instance, would store 0x0203
   as the switch and 1 as the comparison. */
#define MAT_BLENDENABLE(v) v
#define MAT_SRCBLEND(v) v
#define MAT_DSTBLEND(v) v
#define MAT_BLENDFACTOR(v) v
#define MAT_BLENDOP(v) v
#define MAT_LOGICOP(v) v
#define MAT_ALPHAENABLE(v) v
#define MAT_ALPHAFUNC(v) v
#define MAT_ALPHAREF(v) v
#define MAT_ZCOMPENABLE(v) v
#define MAT_ZFUNC(v) v
#define MAT_ZUPDATEENABLE(v) v

/* TEXMAP_TYPE: the stage in the low four bits, then flags. */
#define KXD_TEXMAPTYPE_STAGE_MODULATE     0x00000001u
/* Stages are numbers, not bits. Compare the masked value, (type & 0xF) == 2, rather than testing a
   bit, since REPLACE (3) also contains bit 1. For the same reason two stages must not be combined:
   MODULATE | DECAL reads as REPLACE. */
#define KXD_TEXMAPTYPE_STAGE_DECAL        0x00000002u
#define KXD_TEXMAPTYPE_STAGE_REPLACE      0x00000003u
#define KXD_TEXMAPTYPE_STAGE_BLEND        0x00000004u
#define KXD_TEXMAPTYPE_STAGE_DECAL2       0x00000005u
#define KXD_TEXMAPTYPE_STAGE_LIGHT        0x00000006u
#define KXD_TEXMAPTYPE_STAGE_SPECULARMAP  0x00000007u
#define KXD_TEXMAPTYPE_STAGE_SPECULARMAP2 0x00000008u
#define KXD_TEXMAPTYPE_STAGE_ADD          0x00000009u
#define KXD_TEXMAPTYPE_STAGE_SUBTRACT     0x0000000au
#define KXD_TEXMAPTYPE_STAGE_NORMALMAP    0x0000000bu
/* From here on the values are single bits to be ORed onto one stage. MODULATE with UV0, REPEAT_U
   and REPEAT_V gives 0x1 + 0x100 + 0x40000 + 0x80000 = 0x000C0101. */
#define KXD_TEXMAPTYPE_UV0                0x00000100u
#define KXD_TEXMAPTYPE_UV1                0x00000200u
#define KXD_TEXMAPTYPE_UV2                0x00000400u
#define KXD_TEXMAPTYPE_UV3                0x00000800u
#define KXD_TEXMAPTYPE_POSITION           0x00001000u
/* The PSP header defines this same name as 0x00000100, which is UV0 here. The flag words of the
   two families can't be exchanged. */
#define KXD_TEXMAPTYPE_ENVIRONMENT        0x00002000u
#define KXD_TEXMAPTYPE_BUMP               0x00004000u
/* Clamp, repeat and mirror each have a U bit with the V bit directly above it, so the two axes can
   be set to different modes. */
#define KXD_TEXMAPTYPE_CLAMP_U            0x00010000u
#define KXD_TEXMAPTYPE_CLAMP_V            0x00020000u
#define KXD_TEXMAPTYPE_REPEAT_U           0x00040000u
#define KXD_TEXMAPTYPE_REPEAT_V           0x00080000u
#define KXD_TEXMAPTYPE_MIRROR_U           0x00100000u
#define KXD_TEXMAPTYPE_MIRROR_V           0x00200000u
#define KXD_TEXMAPTYPE_TEXFILTER          0x02000000u
#define KXD_TEXMAPTYPE_MIPMAPBIAS         0x04000000u
#define KXD_TEXMAPTYPE_MIPMAPLEVEL        0x08000000u
#define KXD_TEXMAPTYPE_NO_UV_TRANSFORM    0x40000000u
/* The unsigned suffix matters for the top bit: the flag keeps its value when combined or widened,
   without sign extension. */
#define KXD_TEXMAPTYPE_CALLBACK           0x80000000u

/* Minifying and magnifying filters are numbered separately: plain anisotropic is 6 for one and 2
   for the other. A KXD_MIN_ value doesn't belong in magfilter, nor a KXD_MAG_ value in minfilter. */
#define KXD_MIN_ANISOTROPIC                 6
#define KXD_MIN_ANISOTROPIC_MIPMAP_NEAREST  7
#define KXD_MIN_ANISOTROPIC_MIPMAP_LINEAR   8
#define KXD_MAG_ANISOTROPIC                 2

/* 48 bytes in the binary files. */
typedef struct KXS_MATERIAL_TEXMAP2_DESC {
    /* The 48 bytes hold with 32-bit pointers: 4 + 4 + 8 + 4 + 4 + 2 + 2 + 4 + 4 + 12. On a host
       with 64-bit pointers texinfo grows and is realigned, so sizeof and the later offsets differ
       from the file and the record can't be copied out as a block. */
    Uint32 type;
    Sint32 texidx;
    Float32 offset[2];
    Float32 blend;
    void *texinfo;
    /* The two 16-bit filters together fill one word, which keeps the float after them aligned
       without padding. */
    Sint16 minfilter;
    Sint16 magfilter;
    Float32 mipmapbias;
    Sint32 maxmiplevel;
    Uint32 rsv[3];
} KXS_MATERIAL_TEXMAP2_DESC;

#define MAT_TEXDESC2(...) { __VA_ARGS__ }
#define TEXMAP_TYPE(v) v
#define TEX_IDX(v) v
/* Braced because it fills the two-element offset array; the neighbouring scalar fields take bare
   values. */
#define TEX_OFFSET(u, v) { u, v }
#define TEX_BLEND(v) v
#define TEX_INFO_PTR(p) p
#define TEX_MINFILTER(v) v
#define TEX_MAGFILTER(v) v
#define TEX_MIPMAPBIAS(v) v
#define TEX_MAXMIPLEVEL(v) v

/* These bits differ from the PSP flags of the same names: hide is 0x8 and double-sided 0x1 there,
   while here they are 0x1 and 0x2. Only one family's header can be in use in a source file. */
#define KXD_MATFLAG_HIDE               0x00000001u
#define KXD_MATFLAG_DOUBLESIDE         0x00000002u
#define KXD_MATFLAG_DISABLE_LIGHTING   0x00000004u
#define KXD_MATFLAG_DISABLE_FOGGING    0x00000008u
#define KXD_MATFLAG_VERTEX_COLOR       0x00000010u
#define KXD_MATFLAG_DISABLE_TEXMATRIX  0x00000020u
#define KXD_MATFLAG_TWOSIDED_LIGHTING  0x00000040u
/* Zero, so it can't be tested with a bitwise AND. Specular is off when the SPECULAR_LIGHT bit is
   clear; ORing this constant in only documents the choice. */
#define KXD_MATFLAG_SPECULAR_OFF       0x00000000u
#define KXD_MATFLAG_SPECULAR_LIGHT     0x01000000u
#define KXD_MATFLAG_CALLBACK           0x80000000u

/* 32 bytes in the binary files. */
typedef struct KXS_MATERIAL_DESC {
    /* Two words, three pointers and three reserved words make 32 bytes in the file. With 64-bit
       host pointers the record is larger, so offsets must be taken from the file layout, not from
       sizeof. */
    Uint32 flag;
    Uint32 user;
    /* The colour and logic records are referenced, not embedded, so several materials can point to
       the same one. Changing a shared record changes every material that uses it. */
    KXS_MATERIAL_COLOR *color;
    KXS_MATERIAL_LOGIC *logic;
    /* Points to the texture map descriptors. The record itself carries no count of them. */
    KXS_MATERIAL_TEXMAP2_DESC *texdesc;
    Uint32 rsv[3];
} KXS_MATERIAL_DESC;

#define MAT_DESC(...) { __VA_ARGS__ }
#define MAT_FLAG(v) v
#define MAT_USER(v) v
/* The argument must be an address constant when the descriptor is a static object, so the record
   it points to has to be declared earlier in the source. */
#define MAT_COLOR_PTR(p) p
#define MAT_LOGIC_PTR(p) p
#define MAT_TEXDESC_PTR(p) p

/* Material pointer types. */
#define KXD_MATTYPE_NOTEXTURE     0x00000000u
/* For the TEXTURE names the value equals the number of textures, 1 to 4, with 0 for none. They are
   plain numbers, not flags: 3 is three textures, not a mix of 1 and 2. */
#define KXD_MATTYPE_TEXTURE       0x00000001u
#define KXD_MATTYPE_TEXTURE2      0x00000002u
#define KXD_MATTYPE_TEXTURE3      0x00000003u
#define KXD_MATTYPE_TEXTURE4      0x00000004u
/* Uses bit 4, above the range of the texture numbers, so it doesn't collide with the values 0 to
   4. */
#define KXD_MATTYPE_TEXMATTYPE2   0x00000010u

#endif /* KXFORMAT_XBOX_H */
