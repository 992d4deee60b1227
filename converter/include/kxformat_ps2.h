/*
 * kxformat_ps2.h - runtime data records of the PlayStation 2: QM materials
 * (one or two passes of ready-made GS register values), QMPLUS materials
 * (shared colour, logic and texture map records under one descriptor per
 * material) and the specular light record.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list, so the
 * records that hold pointers match the binary layout only where pointers are
 * 32 bits wide (the console). Include this header (or define KXFORMAT_PS2
 * before kxformat.h) in place of the other families; the material pointer
 * list is the Direct3D family's record (kxformat_d3d9.h). Data is
 * little-endian.
 */
#ifndef KXFORMAT_PS2_H
#define KXFORMAT_PS2_H

#ifndef KXFORMAT_PS2
#define KXFORMAT_PS2
#endif

#include "kxformat.h"
#include "kxformat_d3d9.h"

/* Holds GS register images, whose fields run past bit 31 (TEX_GSTEX0 starts at bit 34), so a
   32-bit word would lose them. */
typedef uint64_t Uint64;

/* ---- flag words ------------------------------------------------------------------ */

#define KXD_MATFLAG_DOUBLESIDE                0x00000001u
#define KXD_MATFLAG_DISABLE_LIGHTING          0x00000008u
#define KXD_MATFLAG_HIDE                      0x00000010u
#define KXD_MATFLAG_DISABLE_FOGGING           0x00000020u
#define KXD_MATFLAG_DISABLE_TEXMATRIX         0x00000040u
/* Shares its value with the CTX1 flag below, so one bit serves a material with a single context;
   the second context has its own bit. */
#define KXD_MATFLAG_DISABLE_ZBUF_UPDATE       0x00010000u
#define KXD_MATFLAG_DISABLE_ZBUF_UPDATE_CTX1  0x00010000u
#define KXD_MATFLAG_DISABLE_ZBUF_UPDATE_CTX2  0x00020000u
#define KXD_MATFLAG_SPECULAR_LIGHT            0x01000000u
/* Zero names the absence of a flag, as KXD_MATFLAG_NOTEXTURE does below. It can be ORed in but not
   tested with &; test the SPECULAR_LIGHT bit, or the two TEXTURE bits, instead. */
#define KXD_MATFLAG_SPECULAR_OFF              0x00000000u
#define KXD_MATFLAG_TEXTURE1                  0x04000000u
#define KXD_MATFLAG_TEXTURE2                  0x08000000u
#define KXD_MATFLAG_NOTEXTURE                 0x00000000u
#define KXD_MATFLAG_CALLBACK                  0x80000000u

#define KXD_TEXMAPTYPE_MODULATE         0x00000001u
#define KXD_TEXMAPTYPE_DECAL            0x00000002u
#define KXD_TEXMAPTYPE_HIGHLIGHT        0x00000004u
#define KXD_TEXMAPTYPE_HIGHLIGHT2       0x00000008u
#define KXD_TEXMAPTYPE_TCC_RGB          0x00000010u
#define KXD_TEXMAPTYPE_TCC_RGBA         0x00000020u
#define KXD_TEXMAPTYPE_LCM1             0x00000040u
#define KXD_TEXMAPTYPE_UV0              0x00000100u
#define KXD_TEXMAPTYPE_UV1              0x00000200u
#define KXD_TEXMAPTYPE_ENVIRONMENT      0x00000400u
#define KXD_TEXMAPTYPE_BUMP             0x00000800u
#define KXD_TEXMAPTYPE_NO_UV_TRANSFORM  0x20000000u
#define KXD_TEXMAPTYPE_CALLBACK         0x80000000u

/* Bits 0-1 hold the U mode and bits 2-3 the V mode, the same places as in the GS CLAMP register,
   so TEX_GSCLAMP ORs the value in unshifted. U_REGION_REPEAT with V_CLAMP gives 7. The modes
   within each pair of bits are numbers, so two U modes must not be ORed together. */
#define KXD_TEXWRAPMODE_U_REPEAT         0x0000u
#define KXD_TEXWRAPMODE_U_CLAMP          0x0001u
#define KXD_TEXWRAPMODE_U_REGION_CLAMP   0x0002u
#define KXD_TEXWRAPMODE_U_REGION_REPEAT  0x0003u
#define KXD_TEXWRAPMODE_V_REPEAT         0x0000u
#define KXD_TEXWRAPMODE_V_CLAMP          0x0004u
#define KXD_TEXWRAPMODE_V_REGION_CLAMP   0x0008u
#define KXD_TEXWRAPMODE_V_REGION_REPEAT  0x000cu

/* GS PRIM bits. */
#define KXD_GSPRMODE_GS     0x00000008u
#define KXD_GSPRMODE_TEX    0x00000010u
#define KXD_GSPRMODE_FOG    0x00000020u
#define KXD_GSPRMODE_UA     0x00000040u
#define KXD_GSPRMODE_CTXT1  0x00000000u
#define KXD_GSPRMODE_CTXT2  0x00000200u

/* GS TEST fields, each at its place in the register. */
#define KXD_GSTEST_ATE_OFF         0x00000000u
/* Bits 4-11, between ATST and AFAIL, have no constant here: they take the alpha reference, which
   MAT_GSTEST shifts into place. */
#define KXD_GSTEST_ATE_ON          0x00000001u
#define KXD_GSTEST_ATST_NEVER      (0u << 1)
#define KXD_GSTEST_ATST_ALWAYS     (1u << 1)
#define KXD_GSTEST_ATST_LESS       (2u << 1)
#define KXD_GSTEST_ATST_LEQUAL     (3u << 1)
#define KXD_GSTEST_ATST_EQUAL      (4u << 1)
#define KXD_GSTEST_ATST_GEQUAL     (5u << 1)
#define KXD_GSTEST_ATST_GREATER    (6u << 1)
#define KXD_GSTEST_ATST_NOTEQUAL   (7u << 1)
#define KXD_GSTEST_AFAIL_KEEP      (0u << 12)
#define KXD_GSTEST_AFAIL_FBONLY    (1u << 12)
#define KXD_GSTEST_AFAIL_ZBONLY    (2u << 12)
#define KXD_GSTEST_AFAIL_RGBONLY   (3u << 12)
#define KXD_GSTEST_DATE_OFF        (0u << 14)
#define KXD_GSTEST_DATE_ON         (1u << 14)
#define KXD_GSTEST_DATM_0          (0u << 15)
#define KXD_GSTEST_DATM_1          (1u << 15)
#define KXD_GSTEST_ZTE_ON          (1u << 16)
#define KXD_GSTEST_ZTST_NEVER      (0u << 17)
#define KXD_GSTEST_ZTST_ALWAYS     (1u << 17)
#define KXD_GSTEST_ZTST_GEQUAL     (2u << 17)
#define KXD_GSTEST_ZTST_GREATER    (3u << 17)

/* Plain field values, unlike the GSTEST constants above: TEX_GSTEX0 does the shifting, so they
   must not be ORed into a register image directly. */
#define KXD_GSTEX0_TCC_RGB     0u
#define KXD_GSTEX0_TCC_RGBA    1u
#define KXD_GSTEX0_MODULATE    0u
#define KXD_GSTEX0_DECAL       1u
#define KXD_GSTEX0_HIGHLIGHT   2u
#define KXD_GSTEX0_HIGHLIGHT2  3u

#define KXD_MATTYPE_DATA_SINGLE         0x00000400u
#define KXD_MATTYPE_DATA_MULTI          0x00000800u
#define KXD_MATTYPE_DATA_MATERIAL_DESC  0x00001000u

/* ---- QM materials: one entry per pass, 112 bytes ------------------------------------- */

typedef struct KXS_MATERIAL_TEXDESC_PS2 {
    /* Fields come to 32 bytes without padding, which the 112-byte size of KXS_MATERIAL_SINGLE
       depends on. */
    Uint32 maptype;
    Uint16 wrapmode;
    Uint16 texidx;
    Float32 offset[2];
    /* A 32-bit packing, not the register layout: TA1 sits at bit 16 here, while the GS TEXA
       register has it at bit 32. It must be spread out before it reaches the GS; TEX_GSTEXA builds
       it. */
    Uint32 gstexa;
    Uint16 gslodl;
    Uint16 gslodk;
    Uint16 gsclamp_minu, gsclamp_maxu, gsclamp_minv, gsclamp_maxv;
} KXS_MATERIAL_TEXDESC_PS2;

typedef struct KXS_MATERIAL_SINGLE {
    Float32 diffuse[3];
    /* Fills the fourth word after diffuse, as alpha does after ambient, so that each colour group
       takes one 16-byte quadword. */
    Float32 specular;
    Float32 ambient[3];
    Float32 alpha;
    Float32 emissive[4];
    Float32 pow, cmax, amax;
    Uint32 gstest;
    Uint32 matflag;
    Uint32 gsprimmode;
    /* Also packed to 32 bits: MAT_GSALPHA puts the fixed alpha at bit 16, whereas the GS ALPHA
       register keeps it at bit 32. */
    Uint32 gsalpha;
    Sint32 user;
    KXS_MATERIAL_TEXDESC_PS2 texture;
} KXS_MATERIAL_SINGLE;

/* The wrappers expand to bare values or brace lists and carry no field names into the initializer.
   Values are therefore assigned by position, and the entries must follow the struct's field order
   exactly; a swapped pair of the same type compiles without complaint. */
#define MATERIAL(...) { __VA_ARGS__ }
#define MAT_DIFFUSE3(r, g, b) { r, g, b }
#define MAT_SPECULAR1(v) v
#define MAT_AMBIENT3(r, g, b) { r, g, b }
#define MAT_ALPHA(v) v
#define MAT_EMISSIVE(r, g, b, a) { r, g, b, a }
#define MAT_POW(v) v
#define MAT_CMAX(v) v
#define MAT_AMAX(v) v
/* Shifts and masks only aref; the other arguments must be KXD_GSTEST_ constants that are already
   in place. ATE_ON, ATST_GEQUAL, aref 128, ZTE_ON and ZTST_GEQUAL with the rest 0 give 0x1 | 0xA |
   0x800 | 0x10000 | 0x40000 = 0x5080B. */
#define MAT_GSTEST(ate, atst, aref, afail, date, datm, zte, ztst) \
    ((ate) | (atst) | (((Uint32)(aref) & 0xffu) << 4) | (afail) | (date) | (datm) | (zte) | (ztst))
#define MAT_MATFLAG(v) v
#define MAT_GSPRIMMODE(v) v
/* The selectors a to d take two bits each and are not masked, so a value above 3 spills into the
   next selector. Arguments (0, 1, 0, 1, 128) give 0x04 | 0x40 | 0x800000 = 0x00800044. */
#define MAT_GSALPHA(a, b, c, d, fix) \
    ((Uint32)(a) | (Uint32)(b) << 2 | (Uint32)(c) << 4 | (Uint32)(d) << 6 | ((Uint32)(fix) & 0xffu) << 16)
#define MAT_USER(v) v
/* Takes a MAT_TEXDESC(...) call as its one argument. A brace list written out by hand would be
   split at its commas, because braces do not group macro arguments. */
#define MAT_TEXTURE(v) v
#define MAT_TEXDESC(...) { __VA_ARGS__ }
#define TEX_MAPTYPE(v) v
#define TEX_WRAPMODE(v) v
#define TEX_IDX(v) v
#define TEX_OFFSET(u, v) { u, v }
/* The third argument is accepted and dropped. ta0 = 0 with ta1 = 128 gives 0x00800000; compare
   TEX_GSTEXA64, which puts ta1 at bit 32. */
#define TEX_GSTEXA(ta0, ta1, unused) (((Uint32)(ta0) & 0xffffu) | (Uint32)(ta1) << 16)
#define TEX_GSLODL(v) v
#define TEX_GSLODK(v) v
#define TEX_GSCLAMP_MINU(v) v
#define TEX_GSCLAMP_MAXU(v) v
#define TEX_GSCLAMP_MINV(v) v
#define TEX_GSCLAMP_MAXV(v) v

#define MATERIALPTR(...) { __VA_ARGS__ }

/* ---- QMPLUS materials ---------------------------------------------------------------- */

typedef struct KXS_MATERIAL_COLOR_QMPLUS {
    Float32 diffuse[3];
    Float32 specular;
    Float32 ambient[3];
    Float32 alpha;
    Float32 emissive[4];
    Float32 colmax[4]; /* CMAX, CMAX, CMAX, AMAX */
} KXS_MATERIAL_COLOR_QMPLUS;

typedef struct KXS_MATERIAL_COLOR_QMPLUS2 {
    Float32 diffuse[3];
    Float32 specular;
    Float32 ambient[3];
    Float32 alpha;
    Float32 emissive[4];
    /* Two limits in place of the single colmax make this record 16 bytes longer than
       KXS_MATERIAL_COLOR_QMPLUS. The fields before them have the same offsets in both records. */
    Float32 colmax1[4]; /* per pass */
    Float32 colmax2[4];
} KXS_MATERIAL_COLOR_QMPLUS2;

#define MATCOL_QMPLUS(...) { __VA_ARGS__ }
#define MATCOL_QMPLUS2(...) { __VA_ARGS__ }
#define MAT_COLMAX(c0, c1, c2, a) { c0, c1, c2, a }

/* One entry per pass. */
typedef struct KXS_MATERIAL_LOGIC {
    Uint32 gsprimmode;
    Uint32 gstest;
    Uint32 gsalpha;
    /* Rounds each pass entry up to 16 bytes. */
    Uint32 rsvd;
} KXS_MATERIAL_LOGIC;

#define MATLOGIC(...) { __VA_ARGS__ }
#define MAT_RSVD(v) v

/* One entry per texture; the 64-bit values are GS register images. */
typedef struct KXS_MATERIAL_TEXMAP_DESC_EX {
    Uint32 maptype;
    Sint32 texidx;
    Float32 offset[2];
    Float32 blend;
    /* With 32-bit pointers this field ends at byte 24, so the 64-bit values after it are aligned
       without padding and the record takes 64 bytes. A 64-bit host adds padding and a wider
       pointer. */
    void *texinfo;
    Uint64 gstex1;
    Uint64 gstex0;
    Uint64 gsclamp;
    Uint64 gstexa;
    Float32 uvarea;
    Uint32 rsvd;
} KXS_MATERIAL_TEXMAP_DESC_EX;

#define MAT_TEXDESC_EX(...) { __VA_ARGS__ }
#define TEX_BLEND(v) v
#define TEX_TEXINFO_PTR(p) p
/* Puts LCM at bit 0, L at bit 19 and K at bit 32. K may be negative: the mask cuts off the sign
   extension above bit 47, so lcm 1, l 0, k -16 gives 0x0000FFF000000001. l is not masked. */
#define TEX_GSTEX1(lcm, l, k) ((Uint64)(lcm) | (Uint64)(l) << 19 | ((Uint64)(k) & 0xffffu) << 32)
/* Sets only the TCC and TFX fields and leaves the texture's address, size and format fields 0.
   TCC_RGBA with HIGHLIGHT gives (1 << 34) | (2 << 35) = 0x1400000000. */
#define TEX_GSTEX0(tcc, tfx) ((Uint64)(tcc) << 34 | (Uint64)(tfx) << 35)
/* Each bound is cut to 10 bits, so 1023 is the largest that survives and 1024 becomes 0. Region
   clamp on both axes (0xA) with bounds 0 to 63 gives 0xA | 63 << 14 | 63 << 34 = 0xFC000FC00A. */
#define TEX_GSCLAMP(wrap, minu, maxu, minv, maxv)                                                 \
    ((Uint64)(wrap) | ((Uint64)(minu) & 0x3ffu) << 4 | ((Uint64)(maxu) & 0x3ffu) << 14 |        \
     ((Uint64)(minv) & 0x3ffu) << 24 | ((Uint64)(maxv) & 0x3ffu) << 34)
/* Keeps the register's own layout, with ta1 at bit 32: ta0 = 0 and ta1 = 128 give 0x8000000000.
   The third argument is dropped. */
#define TEX_GSTEXA64(ta0, ta1, unused) ((Uint64)(ta0) | (Uint64)(ta1) << 32)
#define TEX_UVAREA(v) v
#define TEX_RSVD(v) v

typedef struct KXS_MATERIAL_DESC {
    Uint32 matflag;
    Sint32 user;
    /* Untyped because two colour records exist, KXS_MATERIAL_COLOR_QMPLUS and
       KXS_MATERIAL_COLOR_QMPLUS2. The pointer does not say which one it addresses, so a reader
       must know before touching anything past the first colmax. */
    void *matcol;
    void *matlgc;
    /* Addresses one entry per texture, as matlgc addresses one per pass. Neither array's length is
       stored in a count field of this record. */
    void *texmapdesc;
    Float32 polyarea;
    Sint32 rsvd0;
    Sint32 rsvd1;
} KXS_MATERIAL_DESC;

#define MATERIALDESC(...) { __VA_ARGS__ }
#define MATDESC_MATFLAG(v) v
#define MATDESC_USER(v) v
#define MATDESC_MATCOL_PTR(p) p
#define MATDESC_MATLGC_PTR(p) p
#define MATDESC_TEXMAP_DESC_PTR(p) p
#define MATDESC_POLYAREA(v) v
#define MATDESC_RSVD(v) v

/* ---- specular light -------------------------------------------------------------------- */

#define KXD_LIGHTTYPE_SPECULAR_PS2  256

typedef struct KXS_LIGHT_SPECULAR_PS2 {
    Uint32 user;
    Float32 col[4];
    Float32 dir[3];
} KXS_LIGHT_SPECULAR_PS2;

#define LIT_SPEC_PS2(...) { __VA_ARGS__ }

/* ---- vertex buffers: VU1 packets as 32-bit words ----------------------------------- */

#ifndef ALIGN16
#define ALIGN16 __attribute__((aligned(16)))
#endif

/* Float members are written as their bit patterns; 0x3F800000 is 1.0. */
#define KXD_PS2_ONE 0x3F800000u

/* The Direct3D family's members are three words; the PlayStation 2's fill a quadword. */
#undef POS_U32
#undef NRM_U32
/* The zero words are VIF no-ops that push the UNPACK code to the end of its quadword, so the
   unpacked data starts on a quadword boundary. The count covers n vertices of q quadwords plus 2
   more: n = 4, q = 4 gives 18, or 0x6C120000 | addr. It has eight bits, so n * q + 2 must not
   exceed 255; a larger value runs into the command byte and changes the unpack format. */
#define PRIMSTARTN(n, addr, q) 0x01000404u, 0u, 0u, (0x6C000000u | (Uint32)((n) * (q) + 2) << 16 | (Uint32)(addr))
#define VERTICES(n) (Uint32)(n), 0u, 0u, (Uint32)(208 * (n))
#define GIFTAG(w0, w1, w2, w3) w0, w1, w2, w3
#define POS_U32(x, y, z) x, y, z, KXD_PS2_ONE
/* Leaves the quadword's fourth word open, so one more word must follow to keep later members
   aligned. */
#define POS3_U32(x, y, z) x, y, z
/* Slots are scaled by 4, so slot 3 gives 12. WI_S24U8 keeps only the low byte of this, so slot 63
   (252) is the last that fits there; slot 64 would wrap to 0. */
#define MTXIDX(slot) ((Uint32)(slot) * 4u)
#define WEIGHT(w) w
#define NRM_U32(x, y, z) x, y, z, KXD_PS2_ONE
#define COL_U32(r, g, b, a) (Uint32)(r), (Uint32)(g), (Uint32)(b), (Uint32)(a)
#define ST_U32(s, t) s, t, KXD_PS2_ONE, KXD_PS2_ONE
/* MSCNT, which resumes the VU1 program where it last stopped, padded with no-ops to a whole
   quadword. */
#define PRIMEND 0x17000000u, 0u, 0u, 0u

/* Separate-member packets: one UNPACK per member. NRM3_S16O and NRM3_S16E
 * together fill three words with two normals; an unpaired last one leaves
 * the high half of its last word 0. */
#define PRIMSTARTS_R(addr) 0x01000404u, (0x6C020000u | (Uint32)(addr))
/* The address is ORed, not added, to the offset already in the code's low bits. The
   separate-member codes carry offsets 2, 3 and 4, so addr must have its low three bits clear.
   S_HED_POS_R(10, 0) yields 0x780A0002. n must fit in eight bits. */
#define KXD_PS2_UNPACK(code, n, addr) ((Uint32)(code) | (Uint32)(n) << 16 | (Uint32)(addr))
/* The leading STCYCL makes each unpack write one quadword out of three: positions go to 2, 5, 8,
   normals or colours to 3, 6, 9 and texture coordinates to 4, 7, 10. The other S_HED_ headers do
   not set the cycle themselves, so this one has to come first. */
#define S_HED_POS_R(n, addr) 0x01000103u, KXD_PS2_UNPACK(0x78000002u, n, addr)
#define S_HED_NRM(n, addr) KXD_PS2_UNPACK(0x78000003u, n, addr)
#define S_HED_NRM16(n, addr) KXD_PS2_UNPACK(0x79000003u, n, addr)
/* Uses offset 3 as the normal headers do, so with the same addr both address the same quadwords;
   these unpacks run with the VIF write mask on. The 0x4000 bit makes the bytes expand unsigned. */
#define S_HED_COL_R(n, addr) KXD_PS2_UNPACK(0x7E004003u, n, addr)
#define S_HED_ST_R(n, addr) KXD_PS2_UNPACK(0x74000004u, n, addr)
#define S_HED_STST_R(n, addr) KXD_PS2_UNPACK(0x7C000004u, n, addr)
#define S_HED_ST16_R(n, addr) KXD_PS2_UNPACK(0x75000004u, n, addr)
#define S_HED_STST16_R(n, addr) KXD_PS2_UNPACK(0x7D000004u, n, addr)
#define NRM3_U32(x, y, z) x, y, z
/* Must be followed directly by NRM3_S16E with no comma between, because that macro begins with |
   and completes this one's last word. Normals (1, 2, 3) and (4, 5, 6) become 0x00020001,
   0x00040003, 0x00060005. Components must be passed as unsigned 16-bit patterns; a negative number
   would sign-extend over its neighbour. */
#define NRM3_S16O(x, y, z) ((Uint32)(x) | (Uint32)(y) << 16), (Uint32)(z)
#define NRM3_S16E(x, y, z) | (Uint32)(x) << 16, ((Uint32)(y) | (Uint32)(z) << 16)
/* Red takes the lowest byte: (255, 128, 0, 128) gives 0x800080FF. Channels are not masked, so each
   must be 0 to 255. */
#define COL_P32(r, g, b, a) ((Uint32)(r) | (Uint32)(g) << 8 | (Uint32)(b) << 16 | (Uint32)(a) << 24)
#define ST2_S16(s, t) ((Uint32)(s) | (Uint32)(t) << 16)
#define PRIMENDS_R 0x17000000u
/* Also sets the write cycle back to contiguous quadwords, undoing the one-in-three cycle of
   S_HED_POS_R. PRIMENDS_R leaves that out, and PRIMSTARTS_R begins with the same reset. */
#define PRIMENDS 0x17000000u, 0x01000404u
#define PAD 0u

/* QMPLUS packets: a header quadword and one block per member per strip. */
#define VBSTARTP 0x01000104u
/* Unpacks a single quadword holding n, q, q * n + 4 and 0; n = 10 with q = 3 gives 10, 3, 34, 0.
   The 0x8000 bit in this code and in the P_HED_ codes makes the address relative to the VIF's
   current double-buffer base. */
#define PRIMSTARTP(n, q) 0x6C018000u, (Uint32)(n), (Uint32)(q), (Uint32)((q) * (n) + 4), 0u
/* Relies on the one-in-four write cycle from VBSTARTP: positions land at quadwords 4, 8, 12, with
   normals, texture coordinates and colours at offsets 5, 6 and 7 between them. The header quadword
   from PRIMSTARTP stays clear at 0. */
#define P_HED_POS(n) KXD_PS2_UNPACK(0x68008004u, n, 0)
#define P_HED_POS16(n) KXD_PS2_UNPACK(0x69008004u, n, 0)
#define P_HED_NRM16(n) KXD_PS2_UNPACK(0x69008005u, n, 0)
#define P_HED_COL(n) KXD_PS2_UNPACK(0x6E00C007u, n, 0)
#define P_HED_ST16(n) KXD_PS2_UNPACK(0x65008006u, n, 0)
#define P_HED_STST16(n) KXD_PS2_UNPACK(0x6D008006u, n, 0)
/* Slots and weights go behind the vertices, which take four quadwords each from address 4. For n =
   10 the address is 44, giving 0x620A802C. The address field has ten bits, so n can be at most 254
   here. */
#define P_HED_1I0W(n) KXD_PS2_UNPACK(0x62008000u, n, 4 * (n) + 4)
#define P_HED_2I2W(n) KXD_PS2_UNPACK(0x64008000u, n, 4 * (n) + 4)
#define P_HED_4I4W(n) KXD_PS2_UNPACK(0x6C008000u, n, 4 * (n) + 4)
#define POS3_S16O(x, y, z) NRM3_S16O(x, y, z)
#define POS3_S16E(x, y, z) NRM3_S16E(x, y, z)
/* Switches to contiguous writes for the slot and weight block; under the one-in-four cycle its
   rows would be spread apart. WEIGHTENDP restores that cycle, which the next strip's member
   headers need. */
#define WEIGHTSTARTP 0x01000404u
#define WEIGHTENDP 0x01000104u
/* Packs four byte values into a word for the one-byte unpack of P_HED_1I0W. VIF data is
   word-aligned, so 10 vertices need three words, with two bytes of the last one left as filler. */
#define I_P32(a, b, c, d) ((Uint32)(a) | (Uint32)(b) << 8 | (Uint32)(c) << 16 | (Uint32)(d) << 24)
#define PAD8 0u
/* The weight as 4096ths times 128 and the slot: one word of S24U8. */
#define WI_S24U8(w, slot) ((Uint32)(w) << 8 | (MTXIDX(slot) & 0xFFu))
#define PRIMENDP 0x17000000u
/* Returns the write cycle to contiguous quadwords, ending the setting that VBSTARTP made for the
   whole buffer. */
#define VBENDP 0x01000404u

/* ---- vertex descriptors ------------------------------------------------------------ */

#define KXD_VTXTYPE_PS2_VTXDESC_VU  0

/* The low two bits choose the members, and adding 4 or 8 selects the S or R form of the same set. */
#define KXD_VTXTYPE_PS2_PNCT    0u
#define KXD_VTXTYPE_PS2_PNT     1u
#define KXD_VTXTYPE_PS2_PCT     2u
#define KXD_VTXTYPE_PS2_PT      3u
#define KXD_VTXTYPE_PS2_S_PNCT  4u
#define KXD_VTXTYPE_PS2_S_PNT   5u
#define KXD_VTXTYPE_PS2_S_PCT   6u
#define KXD_VTXTYPE_PS2_S_PT    7u
#define KXD_VTXTYPE_PS2_R_PNCT  8u
#define KXD_VTXTYPE_PS2_R_PNT   9u
#define KXD_VTXTYPE_PS2_R_PCT   10u
#define KXD_VTXTYPE_PS2_R_PT    11u
/* A two-bit number rather than separate flags: 1I0W equals 2I1W | 4I3W, so mask with 0x30 and
   compare. R_PNT with 4I3W is 9 | 0x20 = 0x29. */
#define KXD_VTXTYPE_PS2_2I1W    0x10u
#define KXD_VTXTYPE_PS2_4I3W    0x20u
#define KXD_VTXTYPE_PS2_1I0W    0x30u
#define KXD_VTXTYPE_PS2_MULTIUV 0x100u

/* QMPLUS types: the bit every QMPLUS member type carries, so naming it
 * changes nothing of the value. */
#define KXD_VTXTYPE_PS2_QMPLUS  0x00040000u
/* Each member adds its own bit to this value: normal 0x00080000, colour 0x00200000, first texture
   coordinate 0x00800000, second 0x01000000. PNCT is therefore 0x00AE0000. */
#define KXD_VTXTYPE_PS2P_P      0x00060000u
#define KXD_VTXTYPE_PS2P_PN     0x000E0000u
#define KXD_VTXTYPE_PS2P_PC     0x00260000u
#define KXD_VTXTYPE_PS2P_PNC    0x002E0000u
#define KXD_VTXTYPE_PS2P_PT     0x00860000u
#define KXD_VTXTYPE_PS2P_PNT    0x008E0000u
#define KXD_VTXTYPE_PS2P_PCT    0x00A60000u
#define KXD_VTXTYPE_PS2P_PNCT   0x00AE0000u
#define KXD_VTXTYPE_PS2P_PTT    0x01860000u
#define KXD_VTXTYPE_PS2P_PNTT   0x018E0000u
#define KXD_VTXTYPE_PS2P_PCTT   0x01A60000u
#define KXD_VTXTYPE_PS2P_PNCTT  0x01AE0000u
#define KXD_VTXTYPE_PS2P_2I2W   0x10u
#define KXD_VTXTYPE_PS2P_4I4W   0x20u
#define KXD_VTXTYPE_PS2P_1I0W   0x30u
/* The position format is a number from bit 25 up, not a set of flags: 0 is float and S16_k is
   stored as k + 1, so S16_12 is 13 << 25 = 0x1A000000. Mask out the whole field before comparing. */
#define KXD_VTXTYPE_PS2P_POS_F32     0u
#define KXD_VTXTYPE_PS2P_POS_S16_0   (1u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_1   (2u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_2   (3u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_3   (4u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_4   (5u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_5   (6u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_6   (7u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_7   (8u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_8   (9u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_9   (10u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_10  (11u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_11  (12u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_12  (13u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_13  (14u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_14  (15u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_15  (16u << 25)
#define KXD_VTXTYPE_PS2P_POS_S16_16  (17u << 25)

/* 20 bytes in the binary files. */
typedef struct KXS_VTXLIST_PS2_VU_DESC {
    Uint32 type;
    Uint32 dmaqwc;
    /* Points at the packet words that the macros above build. The DMA controller moves whole
       quadwords, so the array has to start on a 16-byte boundary. */
    Uint32 *vtx;
    Sint32 n_bonemtx;
    Sint32 *bonemtx_list;
} KXS_VTXLIST_PS2_VU_DESC;

#define VTX_VU_DESC(...) { __VA_ARGS__ }
#define VTX_DMAQWC(v) v
#define VTX_PTR(p) p
#define VTX_N_BONEMTX(v) v
#define VTX_BONEMTX_LIST(p) p

/* ---- morph target members ----------------------------------------------------------- */

/* Member arrays, one row per vertex in the strips' order. */
typedef struct { Float32 x, y, z, w; } KXS_VTXMEMBERTYPE_PS2_POS_F32;
typedef KXS_VTXMEMBERTYPE_PS2_POS_F32 KXS_VTXMEMBERTYPE_PS2_POS_F32_DIFF;
typedef struct { Float32 x, y, z, w; } KXS_VTXMEMBERTYPE_PS2_NRM_F32;
typedef KXS_VTXMEMBERTYPE_PS2_NRM_F32 KXS_VTXMEMBERTYPE_PS2_NRM_F32_DIFF;
typedef struct { Uint8 r, g, b, a; } KXS_VTXMEMBERTYPE_PS2_COL_P32;
typedef struct { Float32 u, v; } KXS_VTXMEMBERTYPE_PS2_TEX_F32_DIFF;

#define MT_POS_F32(x, y, z) { x, y, z, 1.0f }
/* w is 0 where the absolute form has 1, so adding a scaled difference to a base position leaves
   the base's w at 1. */
#define MT_POS_F32_D(x, y, z) { x, y, z, 0.0f }
#define MT_NRM_F32(x, y, z) { x, y, z, 1.0f }
#define MT_NRM_F32_D(x, y, z) { x, y, z, 0.0f }
#define MT_COL_P32(r, g, b, a) { r, g, b, a }
#define MT_ST2_F32_D(u, v) { u, v }

/* Each member's codes lie in a different hex digit, so nonzero codes differ between members, while
   the NULL codes are all 0. */
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_POS_NULL        0
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_POS_F32         1
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_POS_F32_DIFF    2
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_NRM_NULL        0
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_NRM_F32         16
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_NRM_F32_DIFF    32
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_COL_NULL        0
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_COL_P32         512
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_TEX_NULL        0
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_TEX_F32_DIFF    8192
#define KXD_VTXMEMBER_PS2_MORPH_TARGET_WEIGHT_NULL     0

/* MTGTTYPE of the per-target lists "kxmorphtgtptr_" (KXS_VTXLISTPTR). */
#define KXD_VTXTYPE_PS2_VTXDESC_MORPH_TARGET          16
/* Not a flag to add to the value above: 48 already contains bit 16, so tell the two apart by
   equality. */
#define KXD_VTXTYPE_PS2_VTXDESC_MORPH_TARGET_NULL     48

typedef struct {
    Sint32 type;
    /* The row layout follows from type alone: the F32 and F32_DIFF position rows have the same
       shape, and only the code says whether they hold absolute values or differences. */
    void *ptr;
} KXS_VTXMEMBER_PS2_MORPH_TARGET;

/* One descriptor per meshset and target, 44 bytes in the binary files. */
typedef struct {
    Sint32 stripNum;
    KXS_VTXMEMBER_PS2_MORPH_TARGET position;
    KXS_VTXMEMBER_PS2_MORPH_TARGET normal;
    KXS_VTXMEMBER_PS2_MORPH_TARGET color;
    KXS_VTXMEMBER_PS2_MORPH_TARGET texture;
    /* Only a NULL type is defined for weights here, yet the pair still takes its 8 bytes in the
       44-byte record. */
    KXS_VTXMEMBER_PS2_MORPH_TARGET weight;
} KXS_VTXLIST_PS2_DESC_MORPH_TARGET;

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

/* ---- objects ------------------------------------------------------------------------ */

#define KXD_OBJTYPE_QMPLUS 0x10000000u
/* The PlayStation 2 object record is the common one. */
#define OBJECT2(...) { __VA_ARGS__ }

/* PRIMTYPE of a primitive-list pointer entry: the strips are in the vertex buffers. */
#define KXD_PRIMTYPE_PS2_NONE 0

#include "kxformat_nodeex.h"

/* Binary sizes. */
typedef char kxformat_ps2_single_size[sizeof(KXS_MATERIAL_SINGLE) == 112 ? 1 : -1];
/* A wrong size makes the array length -1, which stops the build. These records hold no pointers,
   so their checks apply on every host. */
typedef char kxformat_ps2_color_size[sizeof(KXS_MATERIAL_COLOR_QMPLUS) == 64 ? 1 : -1];
typedef char kxformat_ps2_color2_size[sizeof(KXS_MATERIAL_COLOR_QMPLUS2) == 80 ? 1 : -1];
typedef char kxformat_ps2_logic_size[sizeof(KXS_MATERIAL_LOGIC) == 16 ? 1 : -1];
typedef char kxformat_ps2_light_size[sizeof(KXS_LIGHT_SPECULAR_PS2) == 32 ? 1 : -1];
#if UINTPTR_MAX == 0xffffffffu
typedef char kxformat_ps2_texmap_size[sizeof(KXS_MATERIAL_TEXMAP_DESC_EX) == 64 ? 1 : -1];
typedef char kxformat_ps2_desc_size[sizeof(KXS_MATERIAL_DESC) == 32 ? 1 : -1];
/* Checked only with 32-bit pointers: 4 bytes plus five pairs of 8 make 44. With 64-bit pointers
   each pair grows to 16 bytes and the record to 88, so such a host cannot overlay the binary data
   with these structs. */
typedef char kxformat_ps2_morphdesc_size[sizeof(KXS_VTXLIST_PS2_DESC_MORPH_TARGET) == 44 ? 1 : -1];
typedef char kxformat_ps2_vudesc_size[sizeof(KXS_VTXLIST_PS2_VU_DESC) == 20 ? 1 : -1];
#endif

#endif /* KXFORMAT_PS2_H */
