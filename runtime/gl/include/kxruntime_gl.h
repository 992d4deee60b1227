/*
 * kxruntime_gl.h - the OpenGL back end of the KX runtime library: renderer
 * setup, screen constants and the projection; the draw vocabulary (draw
 * flags, draw context, texture map kinds); the eight light slots; the
 * standard shader programs.
 *
 * Calls run on the thread whose OpenGL context is current. The view volume
 * that culling reads (kxruntime.h) is filled from here. The back end draws
 * the board family of the runtime data records.
 */
#ifndef KXRUNTIME_GL_H
#define KXRUNTIME_GL_H

#include "kxformat_board.h"
#include "kxruntime.h"

#ifdef __cplusplus
extern "C" {
#endif

/* size: width and height. The first call also probes the renderer and
 * builds the debug sphere; every call sets the screen constants, near 1
 * and far 10000. */
void kxSetScreenSize(const Sint32 size[2]);

/* Texture unit count and maximum shininess from the current context. */
void kxProbeRendererCaps(void);

/* 1 when name occurs in the extension string followed by a blank or the
 * end of the string. */
Sint32 kxHasExtension(const char *name, const char *extensions);

/* Stores the projection (depth -1 at near, 0 at far) and its kind (1
 * parallel), updates the view volume's side planes and loads the matrix
 * into GL_PROJECTION in OpenGL's depth range. */
void kxSetProjectionMatrix(const KXS_MATRIX *m, Sint32 kind);

/* ==== draw vocabulary ======================================================== */

/* Sub-object type mask bits (SOBJ_TYPE); ALL stands for every kind. */
#define KXD_SUBOBJTYPE_ALL 0x80000000u

/* Draw flags. */
#define KXD_DRAWOBJ_NO_DRAW             0x00000001u
#define KXD_DRAWOBJ_CULL_NONE           0x00000020u
#define KXD_DRAWOBJ_CULL_FRONT          0x00000040u
#define KXD_DRAWOBJ_CULL_BACK           0x00000060u
#define KXD_DRAWOBJ_CULL_MASK           0x00000060u
#define KXD_DRAWOBJ_LIGHT_OFF           0x00000080u
#define KXD_DRAWOBJ_NORMAL_LINES        0x00000100u
#define KXD_DRAWOBJ_TANGENT_LINES       0x00000200u
#define KXD_DRAWOBJ_SPECULAR_OFF        0x00000400u
#define KXD_DRAWOBJ_TEXTURE_OFF         0x00000800u
#define KXD_DRAWOBJ_COLOR_MODE_MASK     0x00007000u
#define KXD_DRAWOBJ_PARALLEL_LIGHT_MASK 0x00030000u
#define KXD_DRAWOBJ_POINT_LIGHT_MASK    0x000C0000u
#define KXD_DRAWOBJ_DIFFUSE_OVERRIDE    0x00100000u
#define KXD_DRAWOBJ_AMBIENT_OVERRIDE    0x00200000u
#define KXD_DRAWOBJ_SPECULAR_OVERRIDE   0x00400000u
#define KXD_DRAWOBJ_ALPHA_OVERRIDE      0x00800000u
#define KXD_DRAWOBJ_ENVMAP_MATRIX       0x01000000u
#define KXD_DRAWOBJ_BLEND_OVERRIDE      0x02000000u
#define KXD_DRAWOBJ_LODBIAS_OVERRIDE    0x04000000u
#define KXD_DRAWOBJ_UVOFFSET_OVERRIDE   0x10000000u
#define KXD_DRAWOBJ_SHADOW_MASK         0x60000000u
#define KXD_DRAWOBJ_SHADOW1             0x20000000u
#define KXD_DRAWOBJ_SHADOW2             0x40000000u
#define KXD_DRAWOBJ_COLOR_WRITE_OFF     0x80000000u

/* Colour modes (the 0x7000 field). */
#define KXD_DRAWOBJ_WIRE             0x1000u
#define KXD_DRAWOBJ_COLOR_NTEXTURE   0x2000u
#define KXD_DRAWOBJ_COLOR_STRIP      0x3000u
#define KXD_DRAWOBJ_COLOR_MESHSET    0x4000u
#define KXD_DRAWOBJ_COLOR_MATERIAL   0x5000u
#define KXD_DRAWOBJ_COLOR_NWEIGHT    0x6000u
#define KXD_DRAWOBJ_COLOR_SHADER     0x7000u

/* Draw flags 2. */
#define KXD_DRAWOBJ2_NO_ALPHA_TEST          0x00000001u
#define KXD_DRAWOBJ2_SHADER_ENVELOPE        0x00000002u
#define KXD_DRAWOBJ2_USER_PROFILE_MASK      0x000003FCu
#define KXD_DRAWOBJ2_TEXOFF_NORMAL_MAP      0x00000400u
#define KXD_DRAWOBJ2_TEXOFF_SPECULAR_MAP    0x00000800u
#define KXD_DRAWOBJ2_TEXOFF_SHININESS_MAP   0x00001000u
#define KXD_DRAWOBJ2_TEXOFF_DUALPARABOLOID_MAP 0x00002000u
#define KXD_DRAWOBJ2_TEXOFF_ENVMASK_MAP     0x00004000u
#define KXD_DRAWOBJ2_TEXOFF_MODULATE_MAP    0x00008000u
#define KXD_DRAWOBJ2_TEXOFF_ADD_MAP         0x00010000u
#define KXD_DRAWOBJ2_TEXOFF_OPACITY_MAP     0x00020000u
#define KXD_DRAWOBJ2_TEXOFF_USER1_MAP       0x00040000u
#define KXD_DRAWOBJ2_TEXOFF_USER2_MAP       0x00080000u
#define KXD_DRAWOBJ2_TEXOFF_USER3_MAP       0x00100000u
#define KXD_DRAWOBJ2_TEXOFF_USER4_MAP       0x00200000u
#define KXD_DRAWOBJ2_TEXOFF_USER5_MAP       0x00400000u
#define KXD_DRAWOBJ2_TEXOFF_USER6_MAP       0x00800000u
#define KXD_DRAWOBJ2_TEXOFF_USER7_MAP       0x01000000u
#define KXD_DRAWOBJ2_TEXOFF_USER8_MAP       0x02000000u
#define KXD_DRAWOBJ2_TEXOFF_MASK            0x03FFFC00u
#define KXD_DRAWOBJ2_SAMPLER2D1             0x04000000u
#define KXD_DRAWOBJ2_SAMPLER2D2             0x08000000u
#define KXD_DRAWOBJ2_SAMPLER3D1             0x10000000u
#define KXD_DRAWOBJ2_SAMPLER3D2             0x20000000u
#define KXD_DRAWOBJ2_SAMPLERCUBE1           0x40000000u
#define KXD_DRAWOBJ2_SAMPLERCUBE2           0x80000000u

/* Texture map kinds by index (the per-kind tables), and every kind's bit. */
#define KXD_TEXMAPKIND_COUNT 20
#define KXD_TEXTURETYPE_ALL_MAPS 0x000FFFFFu

/* What the draw loops hand the material step for one meshset pass. */
typedef struct KXS_DRAW_CONTEXT {
    Sint32 material;
    Sint32 lastMaterial;
    Sint32 vtxList;
    Sint32 lastVtxList;
    Sint32 node;
    Sint32 meshset;
    Sint32 subobj;
    const KXS_MATERIALPTR *matPtr;
    const KXS_VTXLISTPTR *vtxListPtr;
    const KXS_OBJECT *object;
    const KXS_MATRIX *palette; /* null in the single-matrix draws */
    const Uint32 *nodeFlags;
    Uint32 typeMask;
    Uint32 drawFlags;
    Uint32 drawFlags2;
    Sint32 pass;
    Sint32 anotherPass;
} KXS_DRAW_CONTEXT;

/* The one record the draw loops fill. */
KXS_DRAW_CONTEXT *kxGetDrawContext(void);

/* The older fixed-function material kinds (type bits 0x1 and 0x8) are
 * records of the board family header. */

/* Debug line lengths (normals, tangents, binormals); 1.0 at start. */
void kxSetNormalLineLength(Float32 length);
void kxSetTangentLineLength(Float32 length);
void kxSetBinormalLineLength(Float32 length);

/* The 20-bit mask of map kinds (TEX_STD_MAPTYPE bits) that the texture-off
 * bits of draw flags 2 leave on; base and decal maps are always on. */
Uint32 kxGetTexMapEnableMask(Uint32 drawFlags, Uint32 drawFlags2);

/* ==== texture lists and object work copies ====================================== */

/* One texture of a list: the OpenGL name (the only word the library reads)
 * and two words the application fills. */
typedef struct KXS_TEXINFO {
    Uint32 name;
    Uint32 user0;
    Uint32 user1;
    Uint32 reserved;
} KXS_TEXINFO;

typedef struct KXS_TEXINFO_LIST {
    Sint32 count;
    KXS_TEXINFO *entries;
} KXS_TEXINFO_LIST;

/* 16 bytes a texture after the list header. */
Sint32 kxGetTexInfoListWorkSize(Sint32 count);
/* The same, under the name the viewer calls. */
Sint32 kxGetTexInfoListSize(Sint32 count);
/* Header at the start of memory, zeroed entries after it; *where gets the
 * list. */
void kxInitTexInfoList(KXS_TEXINFO_LIST **where, Sint32 count, void *memory);
Sint32 kxSetTexInfoList(KXS_TEXINFO_LIST *list);
/* Units at or above the renderer's count are ignored. Returns 1. */
Sint32 kxBindTexture(Sint32 unit, const KXS_TEXINFO *entry);
/* Entry index of the current list to the unit; a negative index only
 * selects the unit, an index past the list binds nothing. */
Sint32 kxBindTexInfo(Sint32 unit, Sint32 index);

/* A vertex list whose arrays live in its OpenGL buffer (pointers are
 * offsets). */
#ifndef KXD_VTXTYPE_GL_BUFFER
#define KXD_VTXTYPE_GL_BUFFER 0x10
#endif
/* kxSetupObject mode: work data in dynamic array buffers. */
#define KXD_SETUP_BUFFER 0x2

/* The envelope work copy: skinned positions and directions of every
 * weighted vertex list, drawn in place of the object's lists. After the
 * header come the list table (one KXS_VTXLISTPTR a source list: type 1 for
 * a weighted list, 0 and null otherwise), the per-list node table, then
 * each weighted list's description, arrays and data. */
typedef struct KXS_ENVELOPE_OBJECT {
    Uint32 mode;
    const KXS_OBJECT *object;
    Sint32 size;
    KXS_VTXLISTPTR *lists;
    /* The palette of the last skinning: common vertex lists have no work
     * arrays and are skinned with it as they are drawn. */
    const KXS_MATRIX *palette;
} KXS_ENVELOPE_OBJECT;

/* The per-list node table of a work copy. */
Sint32 *kxGetSetupObjectNodeTable(KXS_ENVELOPE_OBJECT *work);
/* Size pass with a null destination; the same size builds the copy. */
Sint32 kxSetupObject(KXS_ENVELOPE_OBJECT *dst, const KXS_OBJECT *obj, Uint32 mode);
Sint32 kxGetSetupObjectSize(const KXS_OBJECT *obj, Uint32 mode);
/* Deletes the buffers buffer mode made. */
void kxReleaseSetupObject(KXS_ENVELOPE_OBJECT *work);

/* Skins every weighted list with the matrix palette (eye space); lists
 * with more than 16 palette entries are skipped, an index byte at or past
 * the list's palette size adds nothing. */
void kxCalcSoftwareEnvelope(KXS_ENVELOPE_OBJECT *work, const KXS_MATRIX *palette, Uint32 mode);
/* The same, skipping lists whose node is not drawn. Both keep the palette
 * in the work copy for its common lists. */
void kxCalcSoftwareEnvelopeClip(KXS_ENVELOPE_OBJECT *work, const KXS_MATRIX *palette, const Uint32 *nodeFlags,
                                Uint32 mode);

/* The material-motion copy: the object record with its own material
 * pointer list; the standard-shader materials a motion animates (every one
 * without a motion) get their own description, colour record and texture
 * entries, the others stay shared. Returns the size; a null destination
 * is the size pass. */
Sint32 kxSetupMaterialMotionObject(KXS_OBJECT *dst, const KXS_OBJECT *obj, const KXS_MOTION *motion);
Sint32 kxGetMaterialMotionObjectSize(const KXS_OBJECT *obj, const KXS_MOTION *motion);
/* Resets the copy's animated values from the object, then applies the
 * material motion at the frame. */
void kxCalcMaterialMotion(KXS_OBJECT *copy, const KXS_OBJECT *obj, const KXS_MOTION *motion, Float32 frame);

/* Morph channels (setup and blending) and renormalising (blending only). */
#define KXD_MORPH_POS            0x0001u
#define KXD_MORPH_NRM            0x0002u
#define KXD_MORPH_TAN            0x0004u
#define KXD_MORPH_BNRM           0x0008u
#define KXD_MORPH_COL            0x0010u
#define KXD_MORPH_COL2           0x0020u
#define KXD_MORPH_TEX0           0x0040u
#define KXD_MORPH_TEX1           0x0080u
#define KXD_MORPH_TEX2           0x0100u
#define KXD_MORPH_TEX3           0x0200u
#define KXD_MORPH_NORMALIZE_NRM  0x0400u
#define KXD_MORPH_NORMALIZE_TAN  0x0800u
#define KXD_MORPH_NORMALIZE_BNRM 0x1000u

/* The morph copy: the object record (OBJ_TYPE bit 0x100) with its own
 * vertex list pointer list; every list a target morphs gets a description
 * whose morphed arrays have data of their own (positions and directions as
 * floats), the other arrays pointing at the source. Returns the size; a
 * null destination is the size pass. */
Sint32 kxSetupMorphObject(KXS_OBJECT *dst, const KXS_OBJECT *obj, const KXS_MORPHTARGETLIST *list, Uint32 flags);
Sint32 kxGetMorphObjectSize(const KXS_OBJECT *obj, const KXS_MORPHTARGETLIST *list, Uint32 flags);
/* Resets the copy's morphed arrays to the object's values and adds the
 * weighted targets (one weight a target). */
void kxCalcMorph(KXS_OBJECT *copy, const KXS_OBJECT *obj, const KXS_MORPHTARGETLIST *list, const Float32 *weights,
                 Uint32 flags);


/* ==== material state ========================================================= */

/* The material step of the draw loops: 1 draws the pass, 0 skips it. */
typedef Sint32 (*KXMaterialStepHook)(KXS_DRAW_CONTEXT *context);

void kxSetFogSwitch(Sint32 on);
void kxSetFogColor(Float32 r, Float32 g, Float32 b);
void kxSetFogLinear(Float32 start, Float32 end);
void kxSetFogExp(Float32 density);
void kxSetFogExp2(Float32 density);
/* Override modes: 1 replace, 2 add, 3 multiply, others leave the material. */
void kxSetDiffuseOverride(Sint32 mode, Float32 r, Float32 g, Float32 b);
void kxSetAmbientOverride(Sint32 mode, Float32 r, Float32 g, Float32 b);
/* Map kinds outside 0..19 are ignored. */
void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value);

/* On: GL_FOG with the settings; off: start = far, end = far + 1. */
void kxApplyFog(Sint32 on);
void kxResetDrawColor(void);
void kxResetMaterialCache(void);
Sint32 kxApplyMeshsetMaterial(KXS_DRAW_CONTEXT *context);
void kxApplyMaterialFlags(const KXS_DRAW_CONTEXT *context, Uint32 flags);
void kxApplyMaterialColor(Uint32 face, const KXS_DRAW_CONTEXT *context, const KXS_MATERIAL_STDSHADER_COLOR *color);
void kxApplyMaterialLogic(const KXS_DRAW_CONTEXT *context, const KXS_MATERIAL_LOGIC *logic);
void kxSetupTexMapStages(const KXS_DRAW_CONTEXT *context, const KXS_MATERIAL_STDSHADER_TEXMAP_DESC *maps,
                         Sint32 count);
void kxSetupGLTexStages(const KXS_DRAW_CONTEXT *context, const KXS_MATERIAL_GL_TEXDESC *maps, Sint32 count);
void kxSetPlainDrawState(void);

/* Colours from the generator state x 214013 + 2531011 (15-bit draws). */
void kxSetDebugColorById(Uint32 seed);
void kxSetDebugColorBy3(Sint32 a, Sint32 b, Sint32 c);
void kxSetDebugColorBy2(Sint32 a, Sint32 b);
void kxSetDebugColorBy1(Sint32 a);
void kxSetDebugColorByHash(Sint32 count, const Uint32 *words);

/* Null restores the default step (kxApplyMeshsetMaterial). */
void kxSetMaterialStepHook(KXMaterialStepHook hook);
Sint32 kxCallMaterialStep(KXS_DRAW_CONTEXT *context);

/* ==== immediate-mode meshsets ================================================= */

/* Common primitive list kinds beyond the two strip kinds. */
#define KXD_PRIMTYPE_COMMON_TRIANGLES 0x00040000
#define KXD_PRIMTYPE_COMMON_QUADS     0x00080000
#define KXD_PRIMTYPE_COMMON_TRI_QUADS 0x00100000

typedef struct KXS_PRIMLIST_COMMON_TRIANGLES {
    Sint32 idxType;
    Sint32 nIdxSet;
    Sint32 nPrim;
    Uint16 *ptr;
} KXS_PRIMLIST_COMMON_TRIANGLES;
typedef KXS_PRIMLIST_COMMON_TRIANGLES KXS_PRIMLIST_COMMON_QUADS;

typedef struct KXS_PRIMLIST_COMMON_TRI_QUADS {
    Sint32 idxType;
    Sint32 nIdxSet;
    Sint32 nTri;
    Uint16 *triPtr;
    Sint32 nQuad;
    Uint16 *quadPtr;
} KXS_PRIMLIST_COMMON_TRI_QUADS;

void kxDrawSkinnedMeshsetImmediate(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette,
                                   Uint32 drawFlags);
void kxDrawCommonMeshsetImmediate(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette,
                                  Uint32 drawFlags, Uint32 drawFlags2);
void kxDrawCommonMeshsetNormals(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette);
void kxEmitCommonVertex(Sint32 count, const KXS_VTXARRAY_COMMON *arrays, const KXS_MATRIX *palette,
                        const Uint16 *indices, Uint32 drawFlags);
void kxEmitCommonNormalLine(Sint32 count, const KXS_VTXARRAY_COMMON *arrays, const KXS_MATRIX *palette,
                            const Uint16 *indices);
void kxEmitNormalLine(const Float32 normal[3], const Float32 position[3]);

/* ==== object drawing ========================================================= */

/* Buffer kinds of the pointer records. */
#ifndef KXD_PRIMTYPE_GL_BUFFER
#define KXD_PRIMTYPE_GL_BUFFER 0x2
#endif

void kxDrawObject(const KXS_OBJECT *obj, const KXS_MATRIX *palette, const Uint32 *nodeFlags, Uint32 typeMask,
                  Uint32 drawFlags, Uint32 drawFlags2);
/* model-view null: identity. */
void kxDrawEnvelopedObject(const KXS_ENVELOPE_OBJECT *work, const KXS_MATRIX *modelView, const Uint32 *nodeFlags,
                           Uint32 typeMask, Uint32 drawFlags, Uint32 drawFlags2);
void kxSetVertexArrays(const KXS_VTXLISTPTR *vtx, Uint32 drawFlags);
void kxBindGLVertexArrays(const KXS_VTXLISTPTR *vtx, Uint32 drawFlags, Uint32 drawFlags2);
void kxDrawGLPrimitives(const KXS_PRIMLISTPTR *prim, Uint32 drawFlags, Uint32 drawFlags2);
void kxDrawVertexLines(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette,
                       Uint32 drawFlags, Uint32 drawFlags2);
/* Signed 2x2 minors of the 3x3 part, not divided by the determinant. */
void kxCalcCofactorMatrix(KXS_MATRIX *dst, const KXS_MATRIX *src);


/* ==== primitives, simple objects, statistics ================================= */

/* Vertex formats: 0 position; 1 position, normal; 2 position, colour word
 * 0xRRGGBBAA; 3 position, normal, u, v; 4 position, colour word, u, v. */
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular);
void kxSetPrimitiveMatrix(const Float32 matrix[16]);
/* 1 source alpha over one minus source alpha, 0 added. */
void kxSetPrimitiveBlendMode(Sint32 mode);
/* lighting 0 unlit, 1 lit, 2 lit with specular; cull 0 none, 1 back, 2 front. */
void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting, Sint32 cull);
/* strip 0 separate triangles, 1 one strip. */
void kxDrawPolygons(Sint32 strip, const void *vertices, Sint32 count);
void kxBeginDrawLines(const Float32 color[4], Sint32 blend);
/* Format 0 vertices; strip 0 separate lines, 1 one line strip. */
void kxDrawLines(Sint32 strip, const Float32 *vertices, Sint32 count);
void kxEndDrawPrimitive(void);

typedef struct KXS_OBJECT_STATISTICS {
    Sint32 objects;
    Sint32 subobjects;
    Sint32 nodes;
    Sint32 matrices;
    Sint32 vertices;
    Sint32 primitives;
    Sint32 meshsets;
    Sint32 materials;
    Sint32 textures;
} KXS_OBJECT_STATISTICS;

KXS_OBJECT_STATISTICS *kxClearObjectStatistics(KXS_OBJECT_STATISTICS *stats);
/* Adds the object's counts to the static record and what a draw with the
 * same mask and node flags draws to the drawn record (either may be null). */
void kxCountObjectStatistics(KXS_OBJECT_STATISTICS *stat, KXS_OBJECT_STATISTICS *drawn, const KXS_OBJECT *obj,
                             const Uint32 *nodeFlags, Uint32 typeMask);
void kxDrawSimpleObject(const KXS_OBJECT *obj, const KXS_MATRIX *modelView, const Uint32 *nodeFlags, Uint32 typeMask,
                        Uint32 drawFlags, Uint32 drawFlags2);
/* The viewer's markers: the simple draw under one matrix (the node
 * matrices are not needed by it). */
void kxDrawObjectAtMatrix(const KXS_OBJECT *obj, const KXS_MATRIX *matrix, const KXS_MATRIX *nodes, Uint32 typeMask,
                          Uint32 drawFlags, Uint32 drawFlags2);
/* Replace overrides of the diffuse and of the ambient colour (on: mode 1,
 * off: mode 0), used with the matching draw flags. */
void kxSetDrawColorOverride(Sint32 on, Float32 r, Float32 g, Float32 b);
void kxSetDrawColorOverride2(Sint32 on, Float32 r, Float32 g, Float32 b);

/* ==== debug drawing ========================================================== */

void kxSetBoneColors(const Float32 diffuse[4], const Float32 ambient[3], const Float32 wire[4]);
void kxDrawBone(Float32 length, const KXS_MATRIX *m, Sint32 wire);
void kxSetCrossColors(const Float32 x[4], const Float32 y[4], const Float32 z[4]);
void kxDrawCross(const KXS_VECTOR *point, const KXS_MATRIX *m);
void kxMakeBoneMatrix(KXS_MATRIX *dst, const KXS_VECTOR *direction, const KXS_VECTOR *position);
void kxDrawIKNodes(const KXS_OBJECT *obj, const KXS_MATRIX *base, const KXS_MATRIX *nodes, Sint32 wire);
/* 0x10 crosses; 0x4 or 0x8 bones (0x8 skips nodes without a matrix), 0x1 wire. */
void kxDrawNodeTree(const KXS_OBJECT *obj, const KXS_MATRIX *base, const KXS_MATRIX *nodes, Uint32 flags);
void kxDrawAxis(const KXS_VECTOR *point, Float32 length, const KXS_MATRIX *m);
/* The buffer holds 2(2n + 1) + 2(2m + 1) vertices of three floats. */
void kxSetGridWork(Float32 *buffer, Sint32 n, Sint32 m);
void kxDrawGrid(const KXS_VECTOR *center, Float32 spacing, const KXS_MATRIX *m);
void kxDrawPlane(Sint32 a, Sint32 b, Float32 spacing, const KXS_MATRIX *m, const Float32 color[4]);
void kxDrawSphere(const KXS_VECTOR *center, Float32 radius, const KXS_MATRIX *m, const Float32 color[4], Sint32 blend);
void kxDrawBox(const KXS_VECTOR *center, Float32 ex, Float32 ey, Float32 ez, const KXS_MATRIX *m,
               const Float32 color[4], Sint32 blend);
/* 0 -> 0, 1 -> 1, 2 and 34 -> 3, 4 -> 5, 17 -> 2, 32 -> 4, else 6. */
Sint32 kxGetClipColorIndex(Uint32 classification);
/* 0x100 object sphere, 0x200 node bounds, 0x400 meshset spheres, 0x8000
 * spheres for boxed nodes too, 0x10000 hidden and outside bounds too. */
void kxDrawObjectBounds(const KXS_OBJECT *obj, const KXS_NODE_TRANSFORM *transforms, const KXS_MATRIX *base,
                        KXS_MATRIX_STACK *stack, Uint32 flags);
/* The same, under the name the viewer calls. */
void kxDrawCircumspheres(const KXS_OBJECT *obj, const KXS_NODE_TRANSFORM *transforms, const KXS_MATRIX *base,
                         KXS_MATRIX_STACK *stack, Uint32 flags);

/* ==== debug text ============================================================= */

/* 96 bytes a character cell. */
Sint32 kxGetPrintWorkSize(Sint32 capacity);
/* font: a texture name the caller owns, or null for the built-in font. */
void kxInitPrint(void *queue, Sint32 capacity, const Uint32 *font);
void kxDeletePrintFont(void);
/* The same, under the name the viewer calls. */
void kxReleasePrintTexture(void);
/* 0xRRGGBBAA for the cells queued after it. */
void kxSetPrintColor(Uint32 color);
/* At most 255 characters a call; row y < 0 queues nothing, negative
 * columns are skipped, a full queue drops the rest. */
void kxPrint(Sint32 x, Sint32 y, const char *format, ...);
void kxDrawPrint(void);
/* Cells queued so far. */
Sint32 kxGetPrintCount(void);


/* ==== list copies ============================================================ */

/* Morph copy options beyond the channels: copy every list (materials,
 * nodes, sub-objects, primitives), and put morphed vertex data and the
 * primitive indices into OpenGL buffers. */
#define KXD_MORPHSETUP_COPY_ALL 0x2000u
#define KXD_MORPHSETUP_BUFFER   0x10000u

/* Each returns the bytes the copy needs; a null destination is the size
 * pass, the same size builds it. Copied pointers are rebased into the copy;
 * records shared by several materials are copied once. */
Sint32 kxCopyMaterialList(KXS_MATERIALPTR *dst, const KXS_MATERIALPTR *src, Sint32 count);
Sint32 kxCopySubObjectList(KXS_SUBOBJ *dst, const KXS_SUBOBJ *src, Sint32 count);
Sint32 kxCopyPrimitiveList(KXS_PRIMLISTPTR *dst, const KXS_PRIMLISTPTR *src, Sint32 count);
/* The copied descriptions' indices go into new element buffers. */
Sint32 kxCopyPrimitiveListToBuffers(KXS_PRIMLISTPTR *dst, const KXS_PRIMLISTPTR *src, Sint32 count);
/* Uploads the description's indices into a new element buffer (left
 * bound) and turns its index pointers into offsets. */
void kxMakeElementBuffer(KXS_PRIMLIST_GL_DESC *desc);
/* Deletes the buffers a morph copy of obj made in buffer mode. */
void kxReleaseMorphObject(KXS_OBJECT *copy, const KXS_OBJECT *obj);

/* ==== light slots ============================================================ */

#define KXD_LIGHT_SLOT_COUNT 8
/* A light record already in slot form (KXS_LIGHT_SLOT_DATA). */
#define KXD_LIGHTTYPE_SLOT_FORM 0x10000

typedef struct KXS_LIGHT_SLOT_DATA {
    Uint32 user;
    Float32 ambient[4];
    Float32 diffuse[4];
    Float32 specular[4];
    Float32 position[4];
    Float32 direction[3];
    Float32 spotExponent;
    Float32 spotCutoff; /* degrees */
    Float32 constantAttenuation;
    Float32 linearAttenuation;
    Float32 quadraticAttenuation;
} KXS_LIGHT_SLOT_DATA;

typedef struct KXS_LIGHT_SLOT {
    Sint32 on;
    Sint32 type;
    Float32 intensity;
    Float32 ambient[4];
    Float32 diffuse[4];
    Float32 specular[4];
    Float32 direction[3];
    Float32 position[4];
    Float32 target[3];
    Sint32 rotType;
    Sint32 rot[3];
    Sint32 innerAngle;
    Sint32 outerAngle;
    Float32 innerRange;
    Float32 outerRange;
    Float32 fallOffStart;
    Float32 fallOffEnd;
    Float32 spotExponent;
    Float32 spotCutoff;
    Float32 constantAttenuation;
    Float32 linearAttenuation;
    Float32 quadraticAttenuation;
} KXS_LIGHT_SLOT;

/* What kxApplyLights leaves for the standard shaders: counts per kind (at
 * most 4 each) and the fall-off values of point and spot lights in slot
 * order. */
typedef struct KXS_SHADER_LIGHTS {
    Sint32 numParallel;
    Sint32 numPoint;
    Sint32 numSpot;
    Float32 pointFallOffEnd[4];
    Float32 pointFallOffScale[4];
    Float32 spotFallOffEnd[4];
    Float32 spotFallOffScale[4];
    Float32 spotAngleScale[4];
} KXS_SHADER_LIGHTS;

void kxInitLightSlots(void);
/* The same, under the name the viewer calls. */
void kxInitLights(void);
const KXS_LIGHT_SLOT *kxGetLightSlot(Sint32 slot);
const KXS_SHADER_LIGHTS *kxGetShaderLights(void);

/* Slot setters: slots 0..7, a larger index is ignored. */
void kxSetLightSwitch(Sint32 slot, Sint32 on);
void kxSetLightType(Sint32 slot, Sint32 type);
void kxSetLightIntensity(Sint32 slot, Float32 value);
void kxSetLightAmbientColor(Sint32 slot, Float32 r, Float32 g, Float32 b);
void kxSetLightDiffuseColor(Sint32 slot, Float32 r, Float32 g, Float32 b);
void kxSetLightSpecularColor(Sint32 slot, Float32 r, Float32 g, Float32 b);
/* Diffuse and specular. */
void kxSetLightColor(Sint32 slot, Float32 r, Float32 g, Float32 b);
void kxSetLightDirection(Sint32 slot, Float32 x, Float32 y, Float32 z);
/* w = 1. */
void kxSetLightPosition(Sint32 slot, Float32 x, Float32 y, Float32 z);
void kxSetLightTarget(Sint32 slot, Float32 x, Float32 y, Float32 z);
/* Also sets the direction from the three angles. */
void kxSetLightRotation(Sint32 slot, Sint32 rotType, Sint32 x, Sint32 y, Sint32 z);
/* Integer angles; the cut-off becomes outer in degrees, exponent 0. */
void kxSetLightSpotAngles(Sint32 slot, Sint32 inner, Sint32 outer);
void kxSetLightRange(Sint32 slot, Float32 inner, Float32 outer);
/* Attenuation 1, 0, 1/start^2 (1e12 for a start of 0). */
void kxSetLightFallOff(Sint32 slot, Float32 start, Float32 end);

void kxSetAmbientLight(Float32 r, Float32 g, Float32 b);
/* Maps light positions and directions to the eye; null: identity. */
void kxSetLightMatrix(const KXS_MATRIX *m);
/* Loads a slot from a light record by type (KXS_LIGHTPTR types, or the
 * slot form). */
void kxSetLight(Sint32 slot, const void *data, Sint32 type);
/* LIT_COL, LIT_INTENSITY and LIT_DIRECTION; LIT_USER stays. */
void kxMakeParallelLight(KXS_LIGHT_PARALLEL *light, const Float32 color[4], Float32 intensity,
                         const KXS_VECTOR *direction);
/* The slots to OpenGL's lights (dense numbers: parallel, point, spot,
 * others) and to the shader light values; a fifth light of a kind is
 * switched off. */
void kxApplyLights(void);

/* ==== standard shader programs ================================================ */

/* Settings words (each becomes the define KXGLD_PROF_<name>). */
enum {
    KXE_STDSHADER_NORMALIZE_VTX_NORMAL = 0,
    KXE_STDSHADER_RESCALE_NORMAL,
    KXE_STDSHADER_MAX_PARALLEL_LIGHT,
    KXE_STDSHADER_MAX_POINT_LIGHT,
    KXE_STDSHADER_MAX_SPOT_LIGHT,
    KXE_STDSHADER_LIGHT_AMBIENT,
    KXE_STDSHADER_POINTLIGHT_DISTATTEN,
    KXE_STDSHADER_SPOTLIGHT_DISTATTEN,
    KXE_STDSHADER_FOG_MODEL,
    KXE_STDSHADER_DISTANCE_FOG,
    KXE_STDSHADER_FRAG_FOG,
    KXE_STDSHADER_MAX_USER_UNIFORM,
    KXE_STDSHADER_HALF_FLOAT,
    KXE_STDSHADER_NO_SCALE_ENVELOPE,
    KXE_STDSHADER_VTX_SPECULAR,
    KXE_STDSHADER_CALC_VTX_BINORMAL,
    KXE_STDSHADER_SETTINGS_COUNT
};

/* Profile words. */
enum {
    KXE_STDPROF_LIGHTING = 0,
    KXE_STDPROF_SPECULAR,
    KXE_STDPROF_TWOSIDED_LIGHTING,
    KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT,
    KXE_STDPROF_NUM_FRAG_POINT_LIGHT,
    KXE_STDPROF_NORMAL_MAP,      /* 0, 1, 2 with AXLY */
    KXE_STDPROF_BASE_MAP,
    KXE_STDPROF_DECAL_MAPS,      /* 0..3 */
    KXE_STDPROF_SPECULAR_MAP,
    KXE_STDPROF_SHININESS_MAP,
    KXE_STDPROF_DUALPARABOLOID_MAP,
    KXE_STDPROF_ENVMASK_MAP,
    KXE_STDPROF_MODULATE_MAP,
    KXE_STDPROF_ADD_MAP,
    KXE_STDPROF_OPACITY_MAP,
    KXE_STDPROF_USER1_MAP,       /* .. USER8 at +7 */
    KXE_STDPROF_SHADOW_MAPS = 23,
    KXE_STDPROF_SAMPLER2D1,
    KXE_STDPROF_SAMPLER2D2,
    KXE_STDPROF_SAMPLER3D1,
    KXE_STDPROF_SAMPLER3D2,
    KXE_STDPROF_SAMPLERCUBE1,
    KXE_STDPROF_SAMPLERCUBE2,
    KXE_STDPROF_TEXCOORD = 30,   /* 8 words: -3..4 (-1 sphere map) */
    KXE_STDPROF_USER_PROFILE = 38,
    KXE_STDPROF_USER_PROFILE_DRAWOBJ,
    KXE_STDPROF_VERTEX_BLEND,
    KXE_STDPROF_COUNT
};

/* 128 bits, word 0 the least significant. */
typedef struct KXS_STDSHADER_KEY {
    Uint32 w[4];
} KXS_STDSHADER_KEY;

/* Uniform and sampler location slots of a program record. */
enum {
    KXE_STDU_NUM_PARALLEL_LIGHT = 0,
    KXE_STDU_NUM_POINT_LIGHT,
    KXE_STDU_NUM_SPOT_LIGHT,
    KXE_STDU_POINT_FALLOFF_END,
    KXE_STDU_POINT_FALLOFF_SCALE,
    KXE_STDU_SPOT_FALLOFF_END,
    KXE_STDU_SPOT_FALLOFF_SCALE,
    KXE_STDU_SPOT_ANGLE_SCALE,
    KXE_STDU_TEX_BASE_ALPHA,
    KXE_STDU_TEX_DECAL_ALPHA,
    KXE_STDU_TEX_DECAL2_ALPHA,
    KXE_STDU_TEX_DECAL3_ALPHA,
    KXE_STDU_TEX_SHININESS_LEVEL,
    KXE_STDU_TEX_DUALPARABOLOID_LEVEL,
    KXE_STDU_TEX_ADD_LEVEL,
    KXE_STDU_TEX_SHADOW_COLOR,
    KXE_STDU_TEX_SHADOW2_COLOR,
    KXE_STDU_TEX_USER1_PARAM, /* .. USER8 at +7 */
    KXE_STDU_COUNT = 25
};
enum {
    KXE_STDS_NORMAL = 0,
    KXE_STDS_BASE,
    KXE_STDS_DECAL,
    KXE_STDS_DECAL2,
    KXE_STDS_DECAL3,
    KXE_STDS_SPECULAR,
    KXE_STDS_SHININESS,
    KXE_STDS_DUALPARABOLOID,
    KXE_STDS_ENVMASK,
    KXE_STDS_MODULATE,
    KXE_STDS_ADD,
    KXE_STDS_OPACITY,
    KXE_STDS_USER1, /* .. USER8 at +7 */
    KXE_STDS_SHADOW = 20,
    KXE_STDS_SHADOW2,
    KXE_STDS_USER_SAMPLER2D1,
    KXE_STDS_USER_SAMPLER2D2,
    KXE_STDS_USER_SAMPLER3D1,
    KXE_STDS_USER_SAMPLER3D2,
    KXE_STDS_USER_SAMPLERCUBE1,
    KXE_STDS_USER_SAMPLERCUBE2,
    KXE_STDS_COUNT
};

/* Program kinds. */
#define KXD_STDSHADER_NONE 0
#define KXD_STDSHADER_GLSL 1
#define KXD_STDSHADER_ASM  2

/* One program record, 66 words with no pointer: the table lives in caller
 * memory, 280 bytes a program with its sorted key. */
typedef struct KXS_STDSHADER_PROGRAM {
    KXS_STDSHADER_KEY key;
    Sint32 kind;
    Uint32 program;
    Uint32 vertexProgram;
    Uint32 fragmentProgram;
    Sint32 uniform[KXE_STDU_COUNT];
    Sint32 sampler[KXE_STDS_COUNT];
    Sint32 dualParaboloidMatrix;
    Sint32 userUniform;
    Sint32 positionMatrix;
    Sint32 normalMatrix;
    Sint32 spare;
} KXS_STDSHADER_PROGRAM;

/* What kxStoreStdShaderProgram enters: kind 1 a GLSL program object, kind
 * 2 a pair of ARB assembly programs. */
typedef struct KXS_STDSHADER_HANDLES {
    Sint32 kind;
    Uint32 program;
    Uint32 vertexProgram;
    Uint32 fragmentProgram;
} KXS_STDSHADER_HANDLES;

/* Bytes of the define block in front of each source. */
#define KXD_STDSHADER_DEFINES_SIZE 2800
#define KXD_STDSHADER_USER_UNIFORMS 256

Sint32 kxGetStdShaderWorkSize(Sint32 count);
void kxInitStdShaderSettings(Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT]);
/* Copies the settings, lays the table out on memory (kxGetStdShaderWorkSize
 * (capacity) bytes) and registers the default profiles. */
void kxInitStdShader(const Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT], void *memory, Sint32 capacity);

/* Every field is clamped to its range: a bad value never reaches another
 * field's bits. */
void kxPackStdShaderKey(KXS_STDSHADER_KEY *key, const Sint32 profile[KXE_STDPROF_COUNT]);
void kxUnpackStdShaderKey(const KXS_STDSHADER_KEY *key, Sint32 profile[KXE_STDPROF_COUNT]);
/* Byte order of the 16 little-endian bytes from byte 0: -1, 0, 1. */
Sint32 kxCompareStdShaderKey(const KXS_STDSHADER_KEY *a, const KXS_STDSHADER_KEY *b);
/* Index of the key's record (registered when new), -1 when full. */
Sint32 kxAddStdShaderKey(const KXS_STDSHADER_KEY *key);

void kxInitStdShaderProfile(Sint32 profile[KXE_STDPROF_COUNT]);
/* 0, or -1 when the material is neither a standard-shader nor a
 * fixed-function description. */
Sint32 kxBuildMeshsetProfile(Sint32 profile[KXE_STDPROF_COUNT], const KXS_MATERIALPTR *mat,
                             const KXS_VTXLISTPTR *vtx, Uint32 drawFlags, Uint32 drawFlags2);
/* Registers every meshset of every sub-object: the registered count, or -1. */
Sint32 kxRegisterObjectStdShaderKeys(const KXS_OBJECT *obj, Uint32 drawFlags, Uint32 drawFlags2);
/* Registered but uncompiled programs; the first one's profile when any. */
Sint32 kxNextPendingStdShader(Sint32 profile[KXE_STDPROF_COUNT]);

/* Bytes kxCompileStdShaders needs for two sources of these lengths. */
Sint32 kxGetStdShaderSourceSize(Sint32 vertexLength, Sint32 fragmentLength);
Sint32 kxGetStdShaderSourceWorkSize(Sint32 vertexLength, Sint32 fragmentLength);
/* Writes the 2800-byte define block (no terminating zero); returns 2800. */
Sint32 kxMakeStdShaderDefines(char *buffer, const Sint32 profile[KXE_STDPROF_COUNT]);
/* cgc command lines into a buffer of at least 8 KB; an empty or null
 * include folder adds no -I. Returns the length written. */
Sint32 kxMakeCgcVertexCommand(char *buffer, const Sint32 profile[KXE_STDPROF_COUNT], const char *output,
                              const char *source, const char *include, const char *compiler);
Sint32 kxMakeCgcFragmentCommand(char *buffer, const Sint32 profile[KXE_STDPROF_COUNT], const char *output,
                                const char *source, const char *include, const char *compiler);

/* Compiles every pending program from the two GLSL sources: 0, -1 a vertex
 * shader, -2 a fragment shader, -3 a program failed (kept for its log). */
Sint32 kxCompileStdShaders(char *buffer, const char *vertex, Sint32 vertexLength, const char *fragment,
                           Sint32 fragmentLength);
Sint32 kxCompilePendingStdShaders(char *buffer, const char *vertex, Sint32 vertexLength, const char *fragment,
                                  Sint32 fragmentLength);
Uint32 kxGetFailedVertexShader(void);
Uint32 kxGetFailedFragmentShader(void);
Uint32 kxGetFailedProgram(void);
/* The specialised texts of the failed compilation; null after success. */
const char *kxGetStdShaderVertexText(void);
const char *kxGetStdShaderFragmentText(void);

/* Enters a compiled program for the profile's key: the record index, or
 * -1 when the key is new and the table full. */
Sint32 kxStoreStdShaderProgram(const KXS_STDSHADER_HANDLES *program, const Sint32 profile[KXE_STDPROF_COUNT]);
const KXS_STDSHADER_PROGRAM *kxFindStdShaderProgram(const KXS_STDSHADER_KEY *key);
void kxDeleteStdShaderPrograms(void);
void kxResetStdShaderKeys(void);
/* Counts of the table: capacity, registered, compiled. */
void kxGetStdShaderCounts(Sint32 *capacity, Sint32 *registered, Sint32 *compiled);
/* The program record in use after a binding, or null. */
const KXS_STDSHADER_PROGRAM *kxGetCurrentStdShader(void);

void kxSetUserUniform(Sint32 index, Float32 x, Float32 y, Float32 z, Float32 w);
void kxSetDualParaboloidMatrix(const KXS_MATRIX *m);

/* The light counts passed are those of kxApplyLights (where each kind's GL
 * lights start); a program lights at most its MAX_*_LIGHT of each kind. */
void kxBindPrimitiveStdShader(Sint32 lit, Sint32 textured, Sint32 sphereMap);
void kxBindPlainStdShader(void);
void kxBindPlainTexturedStdShader(void);
void kxBindMeshsetStdShader(const KXS_DRAW_CONTEXT *context);
/* Palette entries by 16-bit indices, at most 16. */
void kxSetPaletteUniforms(const KXS_MATRIX *palette, const Uint16 *indices, Sint32 count);
/* Inverse transpose of the 3x3 part, column-major, zeros when singular. */
void kxCalcNormalMatrix33(const KXS_MATRIX *m, Float32 out[9]);

#ifdef __cplusplus
}
#endif

#endif /* KXRUNTIME_GL_H */
