/*
 * kxformat.h - the KX runtime data records as the runtime library sees them
 * in memory, and the row and field macros the converter's C source uses.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, listed in the file's relocation list.
 * Field macros expand flat, so the values of a record follow one another and
 * the braces of the row macro group them. Angles appear in C source in
 * degrees and become runtime angle units (65,536 per turn) here.
 *
 * The Direct3D 9 geometry and material records follow in kxformat_d3d9.h,
 * included at the end.
 */
#ifndef KXFORMAT_H
#define KXFORMAT_H

#include <stddef.h>
#include <stdint.h>

/* Exact-width names keep the record sizes and field offsets below independent of how wide int and
   long are on the host. */
typedef uint8_t Uint8;
typedef int8_t Sint8;
typedef uint16_t Uint16;
typedef int16_t Sint16;
typedef uint32_t Uint32;
typedef int32_t Sint32;
typedef float Float32;

/* Index 0 is a real entry, so "no node" and "no matrix" need a value outside the range. The index
   fields of KXS_NODE are Sint16: -1 fits there unchanged, and 32767 is the highest index they can
   hold. */
#define KXD_NODEIDX_NIL (-1)
#define KXD_MTXIDX_NIL (-1)

typedef struct { Float32 x, y, z; } KXS_VECTOR;
typedef struct { Float32 r, g, b, a; } KXS_RGBA;
typedef struct { Float32 u, v; } KXS_TEXCOORD;

/* Degrees (as C source shows angles) to runtime angle units, rounded half
 * away from zero; the 16-bit form keeps the low 16 bits. */
#define KXD_DEG_TO_ANG32(d) ((Sint32)((d) * (65536.0 / 360.0) + ((d) < 0 ? -0.5 : 0.5)))
/* Adding 32768 before the mask and taking it off again wraps the angle into -32768..32767, so the
   cast never gets a value that Sint16 cannot hold. 270 degrees gives 49152, then 81920, masked to
   16384, less 32768 is -16384, the same direction as -90 degrees. 180 degrees becomes -32768. The
   argument is evaluated twice, so it must have no side effects. */
#define KXD_DEG_TO_ANG16(d) ((Sint16)(((KXD_DEG_TO_ANG32(d) + 32768) & 0xFFFF) - 32768))

/* An unlimited distance: the float nearest to 1.0e12. */
#define KXD_FLOAT_LARGE_VALUE 1.0e12F

/* Records of kxformat_d3d9.h that the records here point to. */
typedef struct KXS_MATERIALPTR KXS_MATERIALPTR;
/* Until the struct bodies are seen these types are incomplete, and the code can hold pointers to
   them but not index them or take their size. C99 does not allow a typedef to be repeated, so a
   header that supplies the bodies defines the struct tags alone. */
typedef struct KXS_VTXLISTPTR KXS_VTXLISTPTR;
typedef struct KXS_PRIMLISTPTR KXS_PRIMLISTPTR;
typedef struct KXS_SUBOBJ KXS_SUBOBJ;

/* ---- nodes ----------------------------------------------------------------- */

#define KXD_NODETYPE_ROTATE_TYPE_XYZ            0x00000000u
/* The rotation order is a number in bits 8 to 10, not a set of flags: YZX (0x300) has the bits of
   both XZY (0x100) and YXZ (0x200). Mask with 0x700 and compare the result. Shifted right by 8 it
   equals the matching KXE_ROTATETYPE_ value. */
#define KXD_NODETYPE_ROTATE_TYPE_XZY            0x00000100u
#define KXD_NODETYPE_ROTATE_TYPE_YXZ            0x00000200u
#define KXD_NODETYPE_ROTATE_TYPE_YZX            0x00000300u
#define KXD_NODETYPE_ROTATE_TYPE_ZXY            0x00000400u
#define KXD_NODETYPE_ROTATE_TYPE_ZYX            0x00000500u
/* The flags from here to ORTHO33_INIT_MATRIX are single bits in the low byte, below the rotation
   order field, so they combine freely with it and with one another. */
#define KXD_NODETYPE_UNIT_TRANSLATION           0x00000001u
#define KXD_NODETYPE_UNIT_ROTATION              0x00000002u
#define KXD_NODETYPE_UNIT_SCALING               0x00000004u
#define KXD_NODETYPE_UNIT_INIT_MATRIX           0x00000008u
#define KXD_NODETYPE_HIDE                       0x00000010u
#define KXD_NODETYPE_HIDE_BRANCH                0x00000020u
#define KXD_NODETYPE_UNIT33_INIT_MATRIX         0x00000040u
#define KXD_NODETYPE_ORTHO33_INIT_MATRIX        0x00000080u
#define KXD_NODETYPE_INHERIT_ONLY_TRANSLATION   0x00001000u
#define KXD_NODETYPE_SIIK_EFFECTOR              0x00002000u
#define KXD_NODETYPE_SIIK_1BONE_IK_JOINT1       0x00004000u
#define KXD_NODETYPE_SIIK_2BONE_IK_JOINT1       0x00008000u
#define KXD_NODETYPE_SIIK_2BONE_IK_JOINT2       0x00010000u
#define KXD_NODETYPE_SIIK_MINUS_PREFROT_Z       0x00020000u
/* The XSIIK values are more than one bit wide. The effector, joint and MINUS_PREFROT_Z values are
   the SIIK bit of the same name plus 0x08000000, so testing an SIIK bit alone also matches the
   XSIIK form. Compare all the bits of the value: (type & v) == v. The two chain root values add
   0x02000000 or 0x04000000 to the same marker. */
#define KXD_NODETYPE_XSIIK_1BONE_IK_CHAIN_ROOT  0x0A000000u
#define KXD_NODETYPE_XSIIK_2BONE_IK_CHAIN_ROOT  0x0C000000u
#define KXD_NODETYPE_XSIIK_EFFECTOR             0x08002000u
#define KXD_NODETYPE_XSIIK_1BONE_IK_JOINT1      0x08004000u
#define KXD_NODETYPE_XSIIK_2BONE_IK_JOINT1      0x08008000u
#define KXD_NODETYPE_XSIIK_2BONE_IK_JOINT2      0x08010000u
#define KXD_NODETYPE_XSIIK_MINUS_PREFROT_Z      0x08020000u
#define KXD_NODETYPE_RESET_SCALING_X            0x00040000u
#define KXD_NODETYPE_RESET_SCALING_Y            0x00080000u
#define KXD_NODETYPE_RESET_SCALING_Z            0x00100000u
#define KXD_NODETYPE_BBOX_DATA                  0x00200000u
#define KXD_NODETYPE_BBOX_PRIOR_SPHERE          0x00400000u
/* The dominant axis is a two-bit number in bits 23 and 24: X is 1, Y is 2 and Z is 3. Z therefore
   contains the bits of X and Y, and a test has to mask with 0x01800000 and compare. */
#define KXD_NODETYPE_BBOX_DOMINATE_X            0x00800000u
#define KXD_NODETYPE_BBOX_DOMINATE_Y            0x01000000u
#define KXD_NODETYPE_BBOX_DOMINATE_Z            0x01800000u

/* The last three words of a node: bone length for joints, half the bounding
 * box for nodes with a bounding sphere, else reserved. */
typedef union KXS_NODE_WORD {
    /* Both members share the same four bytes. An initialiser without a member name would fill f,
       the first one, which is why the row macros for these words name the member they mean. */
    Float32 f;
    Sint32 i;
} KXS_NODE_WORD;

/* 144 bytes in the binary files; aligned to 16 there. */
typedef struct KXS_NODE {
    Uint32 type;
    /* The matrix, parent, child and sibling links are indices, not pointers, so they need no entry
       in the relocation list and stay valid when the node array moves as a whole. */
    Sint16 matrix;
    Sint16 parent;
    Sint16 child;
    Sint16 sibling;
    Float32 trn[3];
    /* Angle units in 32 bits, so turns beyond the first survive: 720 degrees is stored as 131072. */
    Sint32 rot[3];
    Float32 scl[3];
    /* The fields before the matrix take 48 bytes (4 for type, 8 for the four indices, 36 for
       translation, rotation and scaling). With the record aligned to 16, the matrix is aligned to
       16 as well. A field added or widened above it would break that and the total of 144. */
    Float32 invinit_mtx[16];
    Float32 center[3];
    Float32 radius;
    Uint32 user;
    KXS_NODE_WORD ext0;
    KXS_NODE_WORD ext1;
    KXS_NODE_WORD ext2;
} KXS_NODE;

/* The row macro adds the braces and the field macros carry no member names, so values land purely
   by position. Fields have to be written in the order of KXS_NODE: exchanging NODE_PARENT and
   NODE_CHILD still compiles and silently swaps the links. */
#define NODE(...) { __VA_ARGS__ }
#define NODE_TYPE(v) v
#define NODE_MATRIX(v) v
#define NODE_PARENT(v) v
#define NODE_CHILD(v) v
#define NODE_SIBLING(v) v
#define NODE_TRN(x, y, z) { x, y, z }
/* Worked values: 90 degrees becomes 16384 and -45 degrees becomes -8192. */
#define NODE_ROT(x, y, z) { KXD_DEG_TO_ANG32(x), KXD_DEG_TO_ANG32(y), KXD_DEG_TO_ANG32(z) }
#define NODE_SCL(x, y, z) { x, y, z }
/* Takes the sixteen matrix values as one list. C fills missing trailing values with zero and
   reports nothing, so a short list yields a damaged matrix rather than an error. */
#define NODE_INVINIT_MTX(...) { __VA_ARGS__ }
#define NODE_CENTER(x, y, z) { x, y, z }
#define NODE_RADIUS(v) v
#define NODE_USER(v) v
/* The macro chooses how the word is stored, not which word it fills: the three entries after
   NODE_USER go to ext0, ext1 and ext2 in the order written. The bone and box macros store float
   bits, the NODE_RSV ones integer bits. */
#define NODE_BONE_LEN(v) { .f = (v) }
#define NODE_BBXSIZE(v) { .f = (v) }
#define NODE_BBYSIZE(v) { .f = (v) }
#define NODE_BBZSIZE(v) { .f = (v) }
#define NODE_RSV0(v) { .i = (v) }
#define NODE_RSV1(v) { .i = (v) }
#define NODE_RSV2(v) { .i = (v) }

/* ---- objects --------------------------------------------------------------- */

#define KXD_OBJTYPE_OPAQUE              0x00000001u
/* Object type values are one bit each and can be combined: opaque, rigid and pliable together give
   0x19. */
#define KXD_OBJTYPE_TRANSPARENT         0x00000002u
#define KXD_OBJTYPE_PUNCHTHROUGH        0x00000004u
#define KXD_OBJTYPE_RIGID               0x00000008u
#define KXD_OBJTYPE_PLIABLE             0x00000010u
#define KXD_OBJTYPE_COMPILED_TEXT       0x00000040u
#define KXD_OBJTYPE_COMMONVTXFORM       0x00010000u
#define KXD_OBJTYPE_NODETREE_OBJECT     0x00020000u
#define KXD_OBJTYPE_MESH_OBJECT         0x00040000u
#define KXD_OBJTYPE_PRIORITYNODE_OBJECT 0x00080000u

/* 88 bytes in the binary files. */
typedef struct KXS_OBJECT {
    /* The 88 bytes are 22 words of four bytes, five of them pointers. On a host with 8-byte
       pointers aligned to 8 the same struct takes 120 bytes, so sizeof and offsetof cannot stand
       in for file sizes and offsets there. */
    Float32 center[3];
    Float32 radius;
    Sint32 n_mat;
    /* An array of material pointer records, n_mat long. Nothing in the array marks its end, so the
       count has to be right; the same holds for the other lists of this record. */
    KXS_MATERIALPTR *matptr_list;
    Sint32 n_vtxlist;
    KXS_VTXLISTPTR *vtxlistptr_list;
    Sint32 n_primlist;
    KXS_PRIMLISTPTR *primlistptr_list;
    Sint32 n_node;
    Sint32 maxnodedepth;
    KXS_NODE *nodelist;
    /* A count without a list beside it, as is n_tex further down; there is no pointer here to
       check it against. */
    Sint32 n_mtxpal;
    Sint32 n_subobj;
    KXS_SUBOBJ *subobj_list;
    Sint32 n_tex;
    Uint32 type;
    Uint32 version;
    Float32 bbxsize;
    Float32 bbysize;
    Float32 bbzsize;
} KXS_OBJECT;

/* Values are matched to KXS_OBJECT by position, as in NODE. The counts are not derived from the
   arrays they describe, so changing the length of a list means changing its OBJ_N_ value as well. */
#define OBJECT(...) { __VA_ARGS__ }
#define OBJ_CENTER(x, y, z) { x, y, z }
#define OBJ_RADIUS(v) v
#define OBJ_N_MAT(v) v
#define OBJ_MATPTR_LIST(p) p
#define OBJ_N_VTXLIST(v) v
#define OBJ_VTXLISTPTR_LIST(p) p
#define OBJ_N_PRIMLIST(v) v
#define OBJ_PRIMLISTPTR_LIST(p) p
#define OBJ_N_NODE(v) v
#define OBJ_MAXNODEDEPTH(v) v
#define OBJ_NODELIST(p) p
#define OBJ_N_MTXPAL(v) v
#define OBJ_N_SUBOBJ(v) v
#define OBJ_SUBOBJ_LIST(p) p
#define OBJ_N_TEX(v) v
#define OBJ_TYPE(v) v
#define OBJ_VERSION(v) v
#define OBJ_BBXSIZE(v) v
#define OBJ_BBYSIZE(v) v
#define OBJ_BBZSIZE(v) v

/* ---- morph target lists ------------------------------------------------------ */

typedef struct KXS_MORPHTARGETPTR {
    /* One morph target: the count and array of its vertex list records. KXS_MORPHTARGETLIST
       gathers the targets, so reaching vertex data goes from list to target to vertex list record. */
    Sint32 n_vtxlist;
    KXS_VTXLISTPTR *vtxlistptr_list;
} KXS_MORPHTARGETPTR;

typedef struct KXS_MORPHTARGETLIST {
    Sint32 n_mrphtgt;
    KXS_MORPHTARGETPTR *mrphtgtptr_list;
} KXS_MORPHTARGETLIST;

/* The MRPH_ field macros serve two rows: the vertex list pair belongs inside MRPHTGTPTR and the
   target pair inside MRPHTGTLIST. Both rows are a count and a pointer, so the macros do not catch
   a mix-up themselves. */
#define MRPHTGTPTR(...) { __VA_ARGS__ }
#define MRPH_N_VTXLIST(v) v
#define MRPH_VTXLISTPTR_LIST(p) p
#define MRPHTGTLIST(...) { __VA_ARGS__ }
#define MRPH_N_MRPHTGT(v) v
#define MRPH_MRPHTGTPTR_LIST(p) p

/* ---- name lists ---------------------------------------------------------------- */

enum {
    /* The three pairs repeat the values 0 and 1, which C allows within one enum. The number tells
       the sort order alone; what is being named follows from the type of the list record that
       holds it. */
    KXE_MORPHTARGETNAME_SORTTYPE_INDEX = 0,
    KXE_MORPHTARGETNAME_SORTTYPE_NAME = 1,
    KXE_MATERIALNAME_SORTTYPE_INDEX = 0,
    KXE_MATERIALNAME_SORTTYPE_NAME = 1,
    KXE_NODENAME_SORTTYPE_INDEX = 0,
    KXE_NODENAME_SORTTYPE_NAME = 1
};

/* The index is stored with the name because the position in a list sorted by name does not give
   it. Target 0 called "b" and target 1 called "a" are stored as (1, "a"), (0, "b"). */
typedef struct KXS_MORPHTARGETNAME {
    Sint32 idx;
    const char *name;
} KXS_MORPHTARGETNAME;

typedef struct KXS_MATERIALNAME {
    Sint32 idx;
    const char *name;
} KXS_MATERIALNAME;

typedef struct KXS_NODENAME {
    Sint32 idx;
    const char *name;
} KXS_NODENAME;

typedef struct KXS_MORPHTARGETNAMELIST {
    /* Holds one of the SORTTYPE values. It describes the order the entries already have and sorts
       nothing, so entries added by hand must keep to it. */
    Sint32 type;
    Sint32 n_morphtarget;
    KXS_MORPHTARGETNAME *namelist;
} KXS_MORPHTARGETNAMELIST;

typedef struct KXS_MATERIALNAMELIST {
    Sint32 type;
    Sint32 n_material;
    KXS_MATERIALNAME *namelist;
} KXS_MATERIALNAMELIST;

typedef struct KXS_NODENAMELIST {
    Sint32 type;
    Sint32 n_node;
    KXS_NODENAME *namelist;
} KXS_NODENAMELIST;

/* MTNM_ and MTNL_ belong to morph targets, MANM_ and MANL_ to materials. The name records have the
   same shape, so an entry written with the wrong prefix expands to the same text and compiles. */
#define MTNAME(...) { __VA_ARGS__ }
#define MTNM_IDX(v) v
#define MTNM_NAME(s) s
#define MATERIALNAME(...) { __VA_ARGS__ }
#define MANM_IDX(v) v
#define MANM_NAME(s) s
#define NODENAME(...) { __VA_ARGS__ }
#define NDNM_IDX(v) v
#define NDNM_NAME(s) s
#define MTNAMELIST(...) { __VA_ARGS__ }
#define MTNL_TYPE(v) v
#define MTNL_N_MORPHTARGET(v) v
#define MTNL_NAMELIST(p) p
#define MATERIALNAMELIST(...) { __VA_ARGS__ }
#define MANL_TYPE(v) v
#define MANL_N_MATERIAL(v) v
#define MANL_NAMELIST(p) p
#define NODENAMELIST(...) { __VA_ARGS__ }
#define NDNL_TYPE(v) v
#define NDNL_N_NODE(v) v
#define NDNL_NAMELIST(p) p

/* ---- texture file lists ---------------------------------------------------------- */

#define KXD_MIN_NEAREST                      0
/* Filter values are consecutive numbers, not bits, and have to be compared for equality. The
   minification and magnification sets both start at 0, so a value means nothing without knowing
   which field it came from. */
#define KXD_MIN_LINEAR                       1
#define KXD_MIN_NEAREST_MIPMAP_NEAREST       2
#define KXD_MIN_NEAREST_MIPMAP_LINEAR        3
#define KXD_MIN_LINEAR_MIPMAP_NEAREST        4
#define KXD_MIN_LINEAR_MIPMAP_LINEAR         5
/* The anisotropic values come in threes: no mipmap, nearest mipmap, linear mipmap. The groups for
   2, 4 and 8 start at 6, 9 and 12, so 8 with a linear mipmap is 12 + 2 = 14. */
#define KXD_MIN_ANISOTROPIC2                 6
#define KXD_MIN_ANISOTROPIC2_MIPMAP_NEAREST  7
#define KXD_MIN_ANISOTROPIC2_MIPMAP_LINEAR   8
#define KXD_MIN_ANISOTROPIC4                 9
#define KXD_MIN_ANISOTROPIC4_MIPMAP_NEAREST  10
#define KXD_MIN_ANISOTROPIC4_MIPMAP_LINEAR   11
#define KXD_MIN_ANISOTROPIC8                 12
#define KXD_MIN_ANISOTROPIC8_MIPMAP_NEAREST  13
#define KXD_MIN_ANISOTROPIC8_MIPMAP_LINEAR   14
#define KXD_MAG_NEAREST                      0
#define KXD_MAG_LINEAR                       1

/* 20 bytes in the binary files. */
typedef struct KXS_TEXFILE {
    Sint32 rsv0;
    const char *filename;
    /* The two 16-bit filters fill one word together, which keeps the record at 20 bytes with no
       padding. Minification comes first, the order TF_FILTER writes them in. */
    Sint16 min_filter;
    Sint16 mag_filter;
    Sint32 rsv1;
    Sint32 rsv2;
} KXS_TEXFILE;

typedef struct KXS_TEXFILELIST {
    Sint32 n_texfile;
    KXS_TEXFILE *texfile;
} KXS_TEXFILELIST;

/* Supplies the three reserved words itself, so a row gives just the file name and the filters.
   TEXFILE(TF_FILENAME("a.dds"), TF_FILTER(KXD_MIN_LINEAR, KXD_MAG_LINEAR)) becomes { 0, "a.dds",
   1, 1, 0, 0 }. */
#define TEXFILE(...) { 0, __VA_ARGS__, 0, 0 }
#define TF_FILENAME(s) s
#define TF_FILTER(min, mag) min, mag
#define TEXFILELIST(...) { __VA_ARGS__ }
#define TFL_N_TEXFILE(v) v
#define TFL_TEXFILE(p) p

/* ---- motions ------------------------------------------------------------------- */

#define KXD_MOTIONTYPE_NODE         0x00000001u
/* The low five bits say what kind of thing the motion drives. They are needed to read its
   submotions, whose channel bits are reused from one kind to another. */
#define KXD_MOTIONTYPE_CAMERA       0x00000002u
#define KXD_MOTIONTYPE_LIGHT        0x00000004u
#define KXD_MOTIONTYPE_MORPH        0x00000008u
#define KXD_MOTIONTYPE_MATERIAL     0x00000010u
/* The five repeat bits have the same values as the KXD_SMOTIPTYPE_ ones below; a change to one set
   has to be made in the other to keep them in step. */
#define KXD_MOTIONTYPE_NOREPEAT     0x00010000u
#define KXD_MOTIONTYPE_CONSTREPEAT  0x00020000u
#define KXD_MOTIONTYPE_REPEAT       0x00040000u
#define KXD_MOTIONTYPE_MIRROR       0x00080000u
#define KXD_MOTIONTYPE_OFFSET       0x00100000u
#define KXD_MOTIONTYPE_VERSION2     0x10000000u

/* The low bits describe how keys are stored and are combined with a channel. Rotation about X with
   16-bit frames and angles is 0x2 + 0x10 + 0x800 = 0x812. Channel bits are not unique: 0x00040000
   is USER_UINT32, TARGET_X and AMBIENT_R, so a channel can be told apart only together with the
   kind of motion. */
#define KXD_SMOTTYPE_FRAME_FLOAT    0x00000001u
#define KXD_SMOTTYPE_FRAME_SINT16   0x00000002u
#define KXD_SMOTTYPE_ANGLE_ANGLE32  0x00000008u
#define KXD_SMOTTYPE_ANGLE_ANGLE16  0x00000010u
#define KXD_SMOTTYPE_TRANSLATION_X               0x00000100u
#define KXD_SMOTTYPE_TRANSLATION_Y               0x00000200u
#define KXD_SMOTTYPE_TRANSLATION_Z               0x00000400u
/* The combined channels are the sum of their axis bits, here 0x100 + 0x200 + 0x400. A test for a
   non-zero result also matches a single axis, so compare the whole masked value before reading
   keys with three values. */
#define KXD_SMOTTYPE_TRANSLATION_XYZ             0x00000700u
#define KXD_SMOTTYPE_QUATERNION                  0x00004000u
#define KXD_SMOTTYPE_SCALING_X                   0x00008000u
#define KXD_SMOTTYPE_SCALING_Y                   0x00010000u
#define KXD_SMOTTYPE_SCALING_Z                   0x00020000u
#define KXD_SMOTTYPE_SCALING_XYZ                 0x00038000u
#define KXD_SMOTTYPE_USER_FLOAT                  0x00080000u
#define KXD_SMOTTYPE_USER_UINT32                 0x00040000u
#define KXD_SMOTTYPE_NODEHIDE                    0x00100000u
#define KXD_SMOTTYPE_TARGET_X                    0x00040000u
#define KXD_SMOTTYPE_TARGET_Y                    0x00080000u
#define KXD_SMOTTYPE_TARGET_Z                    0x00100000u
#define KXD_SMOTTYPE_TARGET_XYZ                  0x001c0000u
#define KXD_SMOTTYPE_UPTARGET_X                  0x00400000u
#define KXD_SMOTTYPE_UPTARGET_Y                  0x00800000u
#define KXD_SMOTTYPE_UPTARGET_Z                  0x01000000u
#define KXD_SMOTTYPE_UPTARGET_XYZ                0x01c00000u
#define KXD_SMOTTYPE_UPVECTOR_X                  0x02000000u
#define KXD_SMOTTYPE_UPVECTOR_Y                  0x04000000u
#define KXD_SMOTTYPE_UPVECTOR_Z                  0x08000000u
#define KXD_SMOTTYPE_UPVECTOR_XYZ                0x0e000000u
#define KXD_SMOTTYPE_ZNEAR                       0x20000000u
#define KXD_SMOTTYPE_ZFAR                        0x40000000u
/* This is the top bit of the word, as is OUTER_RANGE for lights. The u suffix and the Uint32 type
   field keep it from turning into a negative number. */
#define KXD_SMOTTYPE_ASPECT                      0x80000000u
#define KXD_SMOTTYPE_MORPH_WEIGHT                0x01000000u
/* The same bit as TRANSLATION_X; here it starts the material channels, which reuse bits of the
   node and camera channels above. */
#define KXD_SMOTTYPE_HIDE                        0x00000100u
#define KXD_SMOTTYPE_DIFFUSE_R                   0x00000200u
#define KXD_SMOTTYPE_DIFFUSE_G                   0x00000400u
#define KXD_SMOTTYPE_DIFFUSE_B                   0x00000800u
#define KXD_SMOTTYPE_DIFFUSE_RGB                 0x00000e00u
#define KXD_SMOTTYPE_ALPHA                       0x00001000u
#define KXD_SMOTTYPE_SPECULAR_R                  0x00002000u
#define KXD_SMOTTYPE_SPECULAR_G                  0x00004000u
#define KXD_SMOTTYPE_SPECULAR_B                  0x00008000u
#define KXD_SMOTTYPE_SPECULAR_RGB                0x0000e000u
#define KXD_SMOTTYPE_SPECULAR_LEVEL              0x00010000u
#define KXD_SMOTTYPE_SPECULAR_GLOSS              0x00020000u
#define KXD_SMOTTYPE_AMBIENT_R                   0x00040000u
#define KXD_SMOTTYPE_AMBIENT_G                   0x00080000u
#define KXD_SMOTTYPE_AMBIENT_B                   0x00100000u
#define KXD_SMOTTYPE_AMBIENT_RGB                 0x001c0000u
#define KXD_SMOTTYPE_TEXTURE_INDEX               0x00200000u
#define KXD_SMOTTYPE_TEXTURE_BLEND               0x00400000u
#define KXD_SMOTTYPE_OFFSET_U                    0x00800000u
#define KXD_SMOTTYPE_OFFSET_V                    0x01000000u
#define KXD_SMOTTYPE_OFFSET_UV                   0x01800000u
#define KXD_SMOTTYPE_LIGHT_COLOR_R               0x00200000u
#define KXD_SMOTTYPE_LIGHT_COLOR_G               0x00400000u
#define KXD_SMOTTYPE_LIGHT_COLOR_B               0x00800000u
#define KXD_SMOTTYPE_LIGHT_COLOR_RGB             0x00e00000u
#define KXD_SMOTTYPE_LIGHT_ALPHA                 0x01000000u
#define KXD_SMOTTYPE_LIGHT_INTENSITY             0x02000000u
#define KXD_SMOTTYPE_FALLOFF_START               0x04000000u
#define KXD_SMOTTYPE_FALLOFF_END                 0x08000000u
#define KXD_SMOTTYPE_INNER_RANGE                 0x40000000u
#define KXD_SMOTTYPE_OUTER_RANGE                 0x80000000u
/* The rotation bits coincide with DIFFUSE_B, ALPHA and SPECULAR_R of the material channels. */
#define KXD_SMOTTYPE_ROTATION_X                  0x00000800u
#define KXD_SMOTTYPE_ROTATION_Y                  0x00001000u
#define KXD_SMOTTYPE_ROTATION_Z                  0x00002000u
#define KXD_SMOTTYPE_ROTATION_XYZ                0x00003800u
#define KXD_SMOTTYPE_ROLL                        0x00200000u
/* Shares its bit with INNER_ANGLE below: a field of view in a camera motion, an inner cone angle
   in a light motion. */
#define KXD_SMOTTYPE_FOVY                        0x10000000u
#define KXD_SMOTTYPE_INNER_ANGLE                 0x10000000u
#define KXD_SMOTTYPE_OUTER_ANGLE                 0x20000000u

/* The low bits name the interpolation, which also bears on the key layout: Bezier and SI spline
   keys have tangent handles after the value and are therefore longer than plain ones. */
#define KXD_SMOTIPTYPE_SPLINE       0x00000001u
#define KXD_SMOTIPTYPE_LINEAR       0x00000002u
#define KXD_SMOTIPTYPE_CONSTANT     0x00000004u
#define KXD_SMOTIPTYPE_BEZIER       0x00000010u
#define KXD_SMOTIPTYPE_SI_SPLINE    0x00000020u
#define KXD_SMOTIPTYPE_TRIGGER      0x00000040u
#define KXD_SMOTIPTYPE_QUAT_LERP    0x00000200u
#define KXD_SMOTIPTYPE_QUAT_SLERP   0x00000400u
#define KXD_SMOTIPTYPE_QUAT_SQUAD   0x00000800u
#define KXD_SMOTIPTYPE_NOREPEAT     0x00010000u
#define KXD_SMOTIPTYPE_CONSTREPEAT  0x00020000u
#define KXD_SMOTIPTYPE_REPEAT       0x00040000u
#define KXD_SMOTIPTYPE_MIRROR       0x00080000u
#define KXD_SMOTIPTYPE_OFFSET       0x00100000u

/* 40 bytes in the binary files. Material texture channels carry the material
 * and texture index in place of the owner index. */
typedef struct KXS_SUBMOTION {
    Uint32 type;
    Uint32 iptype;
    union {
        Sint32 id;
        /* Overlays id with two halves, material first and texture second. For material 3 and
           texture 1 a little-endian machine reads id as 0x00010003 and a big-endian one as
           0x00030001, so the channel has to decide which member is used. */
        Sint16 subid[2];
    } owner;
    Float32 startframe;
    Float32 endframe;
    Float32 startkey;
    Float32 endkey;
    Sint32 n_keyframe;
    /* The key list is untyped, so its stride cannot come from the pointer. Going by the records
       below, a plain float key takes 8 bytes, an SI spline key 16, a Bezier key 24 and a plain
       _A16 angle key 4. */
    Sint32 keysize;
    void *keylist;
} KXS_SUBMOTION;

/* 32 bytes in the binary files. */
typedef struct KXS_MOTION {
    Uint32 type;
    Float32 start_frame;
    Float32 end_frame;
    Sint32 n_submot;
    /* An array of n_submot channel records; each one has its own frame range, interpolation and
       key list. */
    KXS_SUBMOTION *submotlist;
    Float32 framerate;
    Uint32 rsv0;
    Uint32 rsv1;
} KXS_MOTION;

/* Unlike TEXFILE, this row adds no reserved words of its own, so MOT_RSV0 and MOT_RSV1 have to be
   written out after the frame rate. */
#define MOTION2(...) { __VA_ARGS__ }
#define MOT_TYPE(v) v
#define MOT_START_FRAME(v) v
#define MOT_END_FRAME(v) v
#define MOT_N_SUBMOT(v) v
#define MOT_SUBMOTLIST(p) p
#define MOT_FRAMERATE(v) v
#define MOT_RSV0(v) v
#define MOT_RSV1(v) v

#define SUBMOT(...) { __VA_ARGS__ }
#define SMOT_TYPE(v) v
#define SMOT_IPTYPE(v) v
/* This and SMOT_SUBID0_SUBID1 fill the same owner union, so a row has exactly one of them. Naming
   the member is what lets the pair form reach subid, since an unnamed value would go to id. */
#define SMOT_ID(v) { .id = (v) }
#define SMOT_SUBID0_SUBID1(a, b) { .subid = { (a), (b) } }
#define SMOT_STARTFRAME(v) v
#define SMOT_ENDFRAME(v) v
#define SMOT_STARTKEY(v) v
#define SMOT_ENDKEY(v) v
#define SMOT_N_KEYFRAME(v) v
#define SMOT_KEYSIZE(v) v
#define SMOT_KEYLIST(p) p

/* Keys: the frame, the value, then the tangent handles of Bezier and SI
 * spline keys. _A16 keys have 16-bit frames and 16-bit angles. A float
 * channel has three key records, an angle channel five. */
#define KXF_KEY(name, body) typedef struct KXS_MOTION_KEY_##name { body } KXS_MOTION_KEY_##name;
/* Pasting the suffix onto the channel name yields three struct types per use. A key body travels
   as one macro argument, so its members are separated by semicolons: a declaration such as
   "Float32 in, out;" would be split at the comma. */
#define KXF_KEYS_FLOAT(n) \
    KXF_KEY(n, Float32 frame; Float32 value;) \
    KXF_KEY(n##_BEZIER, Float32 frame; Float32 value; Float32 in[2]; Float32 out[2];) \
    KXF_KEY(n##_SI_SPLINE, Float32 frame; Float32 value; Float32 in; Float32 out;)
/* The angle value is an integer in angle units while the tangent handles stay floats, even in the
   16-bit form. That form has no Bezier variant. Its SI spline key takes 12 bytes: two shorts and
   two floats. */
#define KXF_KEYS_ANGLE(n) \
    KXF_KEY(n, Float32 frame; Sint32 value;) \
    KXF_KEY(n##_A16, Sint16 frame; Sint16 value;) \
    KXF_KEY(n##_BEZIER, Float32 frame; Sint32 value; Float32 in[2]; Float32 out[2];) \
    KXF_KEY(n##_SI_SPLINE, Float32 frame; Sint32 value; Float32 in; Float32 out;) \
    KXF_KEY(n##_A16_SI_SPLINE, Sint16 frame; Sint16 value; Float32 in; Float32 out;)
/* Defines KXS_MOTION_KEY_TRANSLATION_X and its _BEZIER and _SI_SPLINE forms. The macro already
   ends its declarations, so these lines take no semicolon; strict C99 has no empty declaration at
   file scope. */
KXF_KEYS_FLOAT(TRANSLATION_X)
KXF_KEYS_FLOAT(TRANSLATION_Y)
KXF_KEYS_FLOAT(TRANSLATION_Z)
typedef struct KXS_MOTION_KEY_TRANSLATION_XYZ { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_TRANSLATION_XYZ;
/* Four components after the frame, 20 bytes in all. Keys with several components come without
   tangent handles. */
typedef struct KXS_MOTION_KEY_QUATERNION { Float32 frame; Float32 value[4]; } KXS_MOTION_KEY_QUATERNION;
KXF_KEYS_FLOAT(SCALING_X)
KXF_KEYS_FLOAT(SCALING_Y)
KXF_KEYS_FLOAT(SCALING_Z)
typedef struct KXS_MOTION_KEY_SCALING_XYZ { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_SCALING_XYZ;
KXF_KEYS_FLOAT(USER_FLOAT)
typedef struct KXS_MOTION_KEY_USER_UINT32 { Float32 frame; Uint32 value; } KXS_MOTION_KEY_USER_UINT32;
/* An integer value in a key as long as a plain float key. Reading it through a float record keeps
   the stride right but misreads the value, so the channel has to select the type. */
typedef struct KXS_MOTION_KEY_NODEHIDE { Float32 frame; Uint32 value; } KXS_MOTION_KEY_NODEHIDE;
KXF_KEYS_FLOAT(TARGET_X)
KXF_KEYS_FLOAT(TARGET_Y)
KXF_KEYS_FLOAT(TARGET_Z)
typedef struct KXS_MOTION_KEY_TARGET_XYZ { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_TARGET_XYZ;
KXF_KEYS_FLOAT(UPTARGET_X)
KXF_KEYS_FLOAT(UPTARGET_Y)
KXF_KEYS_FLOAT(UPTARGET_Z)
typedef struct KXS_MOTION_KEY_UPTARGET_XYZ { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_UPTARGET_XYZ;
KXF_KEYS_FLOAT(UPVECTOR_X)
KXF_KEYS_FLOAT(UPVECTOR_Y)
KXF_KEYS_FLOAT(UPVECTOR_Z)
typedef struct KXS_MOTION_KEY_UPVECTOR_XYZ { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_UPVECTOR_XYZ;
KXF_KEYS_FLOAT(ZNEAR)
KXF_KEYS_FLOAT(ZFAR)
KXF_KEYS_FLOAT(ASPECT)
KXF_KEYS_FLOAT(MORPH_WEIGHT)
typedef struct KXS_MOTION_KEY_HIDE { Float32 frame; Uint32 value; } KXS_MOTION_KEY_HIDE;
KXF_KEYS_FLOAT(DIFFUSE_R)
KXF_KEYS_FLOAT(DIFFUSE_G)
KXF_KEYS_FLOAT(DIFFUSE_B)
typedef struct KXS_MOTION_KEY_DIFFUSE_RGB { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_DIFFUSE_RGB;
KXF_KEYS_FLOAT(ALPHA)
KXF_KEYS_FLOAT(SPECULAR_R)
KXF_KEYS_FLOAT(SPECULAR_G)
KXF_KEYS_FLOAT(SPECULAR_B)
typedef struct KXS_MOTION_KEY_SPECULAR_RGB { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_SPECULAR_RGB;
KXF_KEYS_FLOAT(SPECULAR_LEVEL)
KXF_KEYS_FLOAT(SPECULAR_GLOSS)
KXF_KEYS_FLOAT(AMBIENT_R)
KXF_KEYS_FLOAT(AMBIENT_G)
KXF_KEYS_FLOAT(AMBIENT_B)
typedef struct KXS_MOTION_KEY_AMBIENT_RGB { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_AMBIENT_RGB;
/* The value is a whole number here, whereas the neighbouring blend and offset channels use floats. */
typedef struct KXS_MOTION_KEY_TEXTURE_INDEX { Float32 frame; Uint32 value; } KXS_MOTION_KEY_TEXTURE_INDEX;
KXF_KEYS_FLOAT(TEXTURE_BLEND)
KXF_KEYS_FLOAT(OFFSET_U)
KXF_KEYS_FLOAT(OFFSET_V)
typedef struct KXS_MOTION_KEY_OFFSET_UV { Float32 frame; Float32 value[2]; } KXS_MOTION_KEY_OFFSET_UV;
KXF_KEYS_FLOAT(LIGHT_COLOR_R)
KXF_KEYS_FLOAT(LIGHT_COLOR_G)
KXF_KEYS_FLOAT(LIGHT_COLOR_B)
typedef struct KXS_MOTION_KEY_LIGHT_COLOR_RGB { Float32 frame; Float32 value[3]; } KXS_MOTION_KEY_LIGHT_COLOR_RGB;
KXF_KEYS_FLOAT(FLOAT)
KXF_KEYS_FLOAT(LIGHT_INTENSITY)
KXF_KEYS_FLOAT(FALLOFF_START)
KXF_KEYS_FLOAT(FALLOFF_END)
KXF_KEYS_FLOAT(INNER_RANGE)
KXF_KEYS_FLOAT(OUTER_RANGE)
KXF_KEYS_ANGLE(ROTATION_X)
KXF_KEYS_ANGLE(ROTATION_Y)
KXF_KEYS_ANGLE(ROTATION_Z)
typedef struct KXS_MOTION_KEY_ROTATION_XYZ { Float32 frame; Sint32 value[3]; } KXS_MOTION_KEY_ROTATION_XYZ;
/* Four shorts, 8 bytes against 16 for the 32-bit form. Frames have to be whole numbers up to
   32767, and angles wrap to within half a turn either way. */
typedef struct KXS_MOTION_KEY_ROTATION_XYZ_A16 { Sint16 frame; Sint16 value[3]; } KXS_MOTION_KEY_ROTATION_XYZ_A16;
KXF_KEYS_ANGLE(ROLL)
KXF_KEYS_ANGLE(FOVY)
KXF_KEYS_ANGLE(INNER_ANGLE)
KXF_KEYS_ANGLE(OUTER_ANGLE)

#define MOTKEY(...) { __VA_ARGS__ }
#define MOTKEY_BZR(...) { __VA_ARGS__ }
#define MOTKEY_SISP(...) { __VA_ARGS__ }
#define MFRM_FLT(v) v
#define MFRM_S16(v) v
#define MVAL_FLT(v) v
#define MVAL_A32(d) KXD_DEG_TO_ANG32(d)
#define MVAL_A16(d) KXD_DEG_TO_ANG16(d)
#define MVAL_FLT_2(a, b) { a, b }
#define MVAL_FLT_3(x, y, z) { x, y, z }
#define MVAL_A32_3(x, y, z) { KXD_DEG_TO_ANG32(x), KXD_DEG_TO_ANG32(y), KXD_DEG_TO_ANG32(z) }
#define MVAL_A16_3(x, y, z) { KXD_DEG_TO_ANG16(x), KXD_DEG_TO_ANG16(y), KXD_DEG_TO_ANG16(z) }
#define MVAL_FLT_4(x, y, z, w) { x, y, z, w }
#define MVAL_U32(v) v
#define MHDL_BZR(in, out) in, out
#define BZR_IN(x, y) { x, y }
#define BZR_OUT(x, y) { x, y }
#define BZR_IN_A32(x, d) { x, (Float32)KXD_DEG_TO_ANG32(d) }
#define BZR_OUT_A32(x, d) { x, (Float32)KXD_DEG_TO_ANG32(d) }
#define MHDL_SISP(in, out) in, out
#define SISP_IN(v) v
#define SISP_OUT(v) v
#define SISP_IN_A32(d) (Float32)KXD_DEG_TO_ANG32(d)
#define SISP_OUT_A32(d) (Float32)KXD_DEG_TO_ANG32(d)

/* ---- cameras ----------------------------------------------------------------- */

#define KXD_CAMERATYPE_TARGET_ROLL      255
#define KXD_CAMERATYPE_TARGET_UPVECTOR  383
#define KXD_CAMERATYPE_TARGET_UPTARGET  639
#define KXD_CAMERATYPE_ROTATION         3135

enum {
    /* The same order as the rotation field of the node type, but unshifted: YZX is 3 here and
       0x300 there. These values go into the rottype fields of cameras and lights. */
    KXE_ROTATETYPE_XYZ = 0,
    KXE_ROTATETYPE_XZY = 1,
    KXE_ROTATETYPE_YXZ = 2,
    KXE_ROTATETYPE_YZX = 3,
    KXE_ROTATETYPE_ZXY = 4,
    KXE_ROTATETYPE_ZYX = 5
};

typedef struct KXS_CAMERA_TARGET_ROLL {
    /* All four camera records begin with the same 32 bytes, from user to pos. What follows
       differs: a target at offset 32 in three of them, the rotation order in KXS_CAMERA_ROTATION,
       so the type must be checked before reading further. */
    Uint32 user;
    Sint32 fovy;
    Float32 aspect;
    Float32 znear;
    Float32 zfar;
    Float32 pos[3];
    Float32 tgt[3];
    Sint32 roll;
} KXS_CAMERA_TARGET_ROLL;

typedef struct KXS_CAMERA_TARGET_UPVECTOR {
    Uint32 user;
    Sint32 fovy;
    Float32 aspect;
    Float32 znear;
    Float32 zfar;
    Float32 pos[3];
    Float32 tgt[3];
    Float32 upvec[3];
} KXS_CAMERA_TARGET_UPVECTOR;

typedef struct KXS_CAMERA_TARGET_UPTARGET {
    Uint32 user;
    Sint32 fovy;
    Float32 aspect;
    Float32 znear;
    Float32 zfar;
    Float32 pos[3];
    Float32 tgt[3];
    /* Laid out exactly like the up-vector camera, so the type alone tells a point to orient
       towards from a direction. */
    Float32 uptgt[3];
} KXS_CAMERA_TARGET_UPTARGET;

typedef struct KXS_CAMERA_ROTATION {
    Uint32 user;
    Sint32 fovy;
    Float32 aspect;
    Float32 znear;
    Float32 zfar;
    Float32 pos[3];
    Sint32 rottype;
    Sint32 rot[3];
} KXS_CAMERA_ROTATION;

/* The camera record's structure follows from the type. */
typedef struct KXS_CAMERAPTR {
    Sint32 type;
    /* The compiler cannot check this pointer against type. A row that pairs the wrong
       KXD_CAMERATYPE_ value with a record compiles, and its fields are then read as something
       else. */
    void *cam;
} KXS_CAMERAPTR;

#define CAM_TGT_ROLL(...) { __VA_ARGS__ }
#define CAM_TGT_UPVEC(...) { __VA_ARGS__ }
#define CAM_TGT_UPTGT(...) { __VA_ARGS__ }
#define CAM_ROTATION(...) { __VA_ARGS__ }
#define CAM_USER(v) v
/* Source text gives degrees, the record holds an integer: 60 degrees is 10922.67 units and is
   stored as 10923. */
#define CAM_FOVY(d) KXD_DEG_TO_ANG32(d)
#define CAM_ASPECT(v) v
#define CAM_ZNEAR(v) v
#define CAM_ZFAR(v) v
#define CAM_POS(x, y, z) { x, y, z }
#define CAM_TGT(x, y, z) { x, y, z }
#define CAM_ROLL(d) KXD_DEG_TO_ANG32(d)
#define CAM_UPVEC(x, y, z) { x, y, z }
#define CAM_UPTGT(x, y, z) { x, y, z }
#define CAM_ROTTYPE(v) v
#define CAM_ROT(x, y, z) { KXD_DEG_TO_ANG32(x), KXD_DEG_TO_ANG32(y), KXD_DEG_TO_ANG32(z) }
#define CAMERAPTR(...) { __VA_ARGS__ }
#define CAM_TYPE(v) v
#define CAM_CAM(p) p

/* ---- lights ------------------------------------------------------------------ */

#define KXD_LIGHTTYPE_PARALLEL              1
/* One bit per kind, so several kinds can be tested with one mask: 4 + 8 = 12 covers both spot
   forms. A record is still read by one exact value. */
#define KXD_LIGHTTYPE_POINT                 2
#define KXD_LIGHTTYPE_TARGET_SPOT           4
#define KXD_LIGHTTYPE_ROTATION_SPOT         8
#define KXD_LIGHTTYPE_TARGET_DIRECTIONAL    16
#define KXD_LIGHTTYPE_ROTATION_DIRECTIONAL  32

typedef struct KXS_LIGHT_PARALLEL {
    Uint32 user;
    Float32 col[4];
    Float32 intensity;
    /* Sits at offset 24, where the other light records have their position. Treating a parallel
       light as one of them would take its direction for a place. */
    Float32 direction[3];
} KXS_LIGHT_PARALLEL;

typedef struct KXS_LIGHT_POINT {
    Uint32 user;
    Float32 col[4];
    Float32 intensity;
    Float32 pos[3];
    Float32 falloffstart;
    Float32 falloffend;
} KXS_LIGHT_POINT;

typedef struct KXS_LIGHT_TARGET_SPOT {
    Uint32 user;
    Float32 col[4];
    Float32 intensity;
    Float32 pos[3];
    Float32 tgt[3];
    /* Cone angles in integer angle units, inner before outer. They lie at offset 48 here but at 52
       in the rotation form, where the order and three angles replace the target. */
    Sint32 innerang;
    Sint32 outerang;
    Float32 falloffstart;
    Float32 falloffend;
} KXS_LIGHT_TARGET_SPOT;

typedef struct KXS_LIGHT_ROTATION_SPOT {
    Uint32 user;
    Float32 col[4];
    Float32 intensity;
    Float32 pos[3];
    Sint32 rottype;
    Sint32 rot[3];
    Sint32 innerang;
    Sint32 outerang;
    Float32 falloffstart;
    Float32 falloffend;
} KXS_LIGHT_ROTATION_SPOT;

typedef struct KXS_LIGHT_TARGET_DIRECTIONAL {
    Uint32 user;
    Float32 col[4];
    Float32 intensity;
    Float32 pos[3];
    Float32 tgt[3];
    /* A float distance at the offset where KXS_LIGHT_TARGET_SPOT has its integer inner angle. The
       two records are equally long, so a wrong type shows up as absurd values and not as a shifted
       layout. */
    Float32 innerrange;
    Float32 outerrange;
    Float32 falloffstart;
    Float32 falloffend;
} KXS_LIGHT_TARGET_DIRECTIONAL;

typedef struct KXS_LIGHT_ROTATION_DIRECTIONAL {
    Uint32 user;
    Float32 col[4];
    Float32 intensity;
    Float32 pos[3];
    Sint32 rottype;
    Sint32 rot[3];
    Float32 innerrange;
    Float32 outerrange;
    Float32 falloffstart;
    Float32 falloffend;
} KXS_LIGHT_ROTATION_DIRECTIONAL;

/* The light record's structure follows from the type. */
typedef struct KXS_LIGHTPTR {
    Sint32 type;
    /* Points to one of the six light records above; as with cameras, the agreement between type
       and pointer rests on whoever writes the row. */
    void *lit;
} KXS_LIGHTPTR;

#define LIT_PARA(...) { __VA_ARGS__ }
#define LIT_PNT(...) { __VA_ARGS__ }
#define LIT_TGT_SPOT(...) { __VA_ARGS__ }
#define LIT_ROT_SPOT(...) { __VA_ARGS__ }
#define LIT_TGT_DIR(...) { __VA_ARGS__ }
#define LIT_ROT_DIR(...) { __VA_ARGS__ }
#define LIT_USER(v) v
#define LIT_COL(r, g, b, a) { r, g, b, a }
#define LIT_INTENSITY(v) v
#define LIT_DIRECTION(x, y, z) { x, y, z }
#define LIT_POS(x, y, z) { x, y, z }
#define LIT_TGT(x, y, z) { x, y, z }
#define LIT_ROTTYPE(v) v
#define LIT_ROT(x, y, z) { KXD_DEG_TO_ANG32(x), KXD_DEG_TO_ANG32(y), KXD_DEG_TO_ANG32(z) }
/* Converts degrees, whereas LIT_INNERRANGE and LIT_OUTERRANGE pass distances through unchanged.
   Using the range macro in a spot row would store the bare number of degrees as angle units. */
#define LIT_INNERANG(d) KXD_DEG_TO_ANG32(d)
#define LIT_OUTERANG(d) KXD_DEG_TO_ANG32(d)
#define LIT_INNERRANGE(v) v
#define LIT_OUTERRANGE(v) v
#define LIT_FALLOFFSTART(v) v
#define LIT_FALLOFFEND(v) v
#define LIGHTPTR(...) { __VA_ARGS__ }
#define LIT_TYPE(v) v
#define LIT_LIT(p) p

/* ---- effect lists -------------------------------------------------------------- */

/* Per object: the effect files its shaders come from, the techniques chosen
 * from them and one technique index per meshset (-1: none). */
typedef struct KXS_EFFECTFILE {
    Uint32 type;
    const char *filename;
} KXS_EFFECTFILE;

typedef struct KXS_TECHNIQUENAME {
    Uint32 type;
    /* Position in efffilelist of the same KXS_EFFECTLIST, so reordering the files means
       renumbering the techniques. */
    Sint32 efffile_idx;
    const char *name;
} KXS_TECHNIQUENAME;

typedef struct KXS_EFFECTLIST {
    Uint32 type;
    Sint32 n_efffile;
    KXS_EFFECTFILE *efffilelist;
    Sint32 n_techname;
    KXS_TECHNIQUENAME *technamelist;
    Sint32 n_techidx;
    /* For a meshset m, techidxlist[m] selects an entry of technamelist, whose efffile_idx in turn
       selects the file. With techidxlist { 1, -1 }, meshset 0 uses technique 1 and meshset 1 has
       none, so the value must be tested for -1 before it is used as an index. Being 16-bit, it
       reaches techniques up to 32767. */
    Sint16 *techidxlist;
} KXS_EFFECTLIST;

#define EFFFILE(...) { __VA_ARGS__ }
#define EFFFILE_TYPE(v) v
#define EFFFILE_FILENAME(s) s
#define TECHNAME(...) { __VA_ARGS__ }
#define TECHNAME_TYPE(v) v
#define TECHNAME_EFFFILE_IDX(v) v
#define TECHNAME_NAME(s) s
/* The three lists follow as count and pointer pairs in the order files, techniques, indices, which
   is also the order in which they depend on one another, last to first. */
#define EFFLIST(...) { __VA_ARGS__ }
#define EFFLIST_TYPE(v) v
#define EFFLIST_N_EFFFILE(v) v
#define EFFLIST_EFFFILELIST(p) p
#define EFFLIST_N_TECHNAME(v) v
#define EFFLIST_TECHNAMELIST(p) p
#define EFFLIST_N_TECHIDX(v) v
#define EFFLIST_TECHIDXLIST(p) p

/* One family per translation unit: the PSP's records (kxformat_psp.h
 * defines KXFORMAT_PSP), the PlayStation 3 form of the board's
 * records (kxformat_ps3.h defines KXFORMAT_PS3), the board's records
 * (kxformat_board.h defines KXFORMAT_BOARD), the PlayStation 2's records
 * (kxformat_ps2.h defines KXFORMAT_PS2) or the Direct3D family's. */
#if defined(KXFORMAT_PSP)
#include "kxformat_psp.h"
#elif defined(KXFORMAT_GC)
#include "kxformat_gc.h"
#elif defined(KXFORMAT_XBOX)
#include "kxformat_xbox.h"
#elif defined(KXFORMAT_PS3)
#include "kxformat_ps3.h"
#elif defined(KXFORMAT_BOARD)
#include "kxformat_board.h"
#elif defined(KXFORMAT_PS2)
#include "kxformat_ps2.h"
#else
#include "kxformat_d3d9.h"
#endif

#endif /* KXFORMAT_H */
