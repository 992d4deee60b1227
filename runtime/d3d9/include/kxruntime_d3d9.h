/*
 * kxruntime_d3d9.h - the data half of the KX runtime library's Direct3D 9
 * build: vertex layouts and packed directions, object statistics and deep
 * object copies. The Direct3D build of the core (kx_runtime_core_d3d9) takes
 * its sine and cosine from a quarter-wave table; kxruntime.h declares them.
 *
 * C99. Works on the Direct3D family's host records (kxformat_d3d9.h).
 */
#ifndef KXRUNTIME_D3D9_H
#define KXRUNTIME_D3D9_H

#include "kxruntime.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- vertex layout --------------------------------------------------------- */

/* Byte offset and size of each member of a Direct3D vertex, from its format
 * word (VTX_FORMAT). Members follow each other in this order: position,
 * weights, matrix indices, normal, diffuse, specular, texture coordinates,
 * tangent, binormal. */
Sint32 kxGetVtxPositionSize(Uint32 format);
Sint32 kxGetVtxWeightOffset(Uint32 format);
Sint32 kxGetVtxWeightSize(Uint32 format);
Sint32 kxGetVtxIndexOffset(Uint32 format);
Sint32 kxGetVtxIndexSize(Uint32 format);
Sint32 kxGetVtxNormalOffset(Uint32 format);
Sint32 kxGetVtxNormalSize(Uint32 format);
Sint32 kxGetVtxDiffuseOffset(Uint32 format);
Sint32 kxGetVtxDiffuseSize(Uint32 format);
Sint32 kxGetVtxSpecularOffset(Uint32 format);
Sint32 kxGetVtxSpecularSize(Uint32 format);
Sint32 kxGetVtxTexCoordOffset(Uint32 format);
Sint32 kxGetVtxTexCoordSize(Uint32 format);
Sint32 kxGetVtxTangentOffset(Uint32 format);
Sint32 kxGetVtxTangentSize(Uint32 format);
Sint32 kxGetVtxBinormalOffset(Uint32 format);
Sint32 kxGetVtxBinormalSize(Uint32 format);
/* All members: the smallest stride the format allows. */
Sint32 kxGetVtxSize(Uint32 format);

/* A packed direction: three 10-bit two's-complement fields (x in bits 0-9)
 * over 511. Packing truncates toward zero and does not clamp. */
void kxUnpackNormal(Uint32 word, KXS_VECTOR *out);
Uint32 kxPackNormal(Float32 x, Float32 y, Float32 z);

/* Blend weights of one vertex: the n stored weights and one more, 1 minus
 * their sum (out holds n + 1). The packed reader takes n = 3 only and leaves
 * out untouched otherwise. */
void kxReadFloatWeights(Float32 *out, Sint32 n, const void *member);
void kxReadPackedWeights(Float32 *out, Sint32 n, const void *member);

/* Direction access by the formats of a source and a destination list, set
 * once before a run (single-threaded, like the rest of the library). The
 * readers read the source layout, the writers the destination layout. An
 * object-space-normal source yields the implied directions. */
void kxSetVtxAccessFormats(Uint32 srcFormat, Uint32 dstFormat);
void kxReadVtxNormal(KXS_VECTOR *out, const void *vertex);
void kxReadVtxTangent(KXS_VECTOR *out, const void *vertex);
void kxReadVtxBinormal(KXS_VECTOR *out, const void *vertex);
void kxWriteVtxNormal(void *vertex, const KXS_VECTOR *v);
void kxWriteVtxTangent(void *vertex, const KXS_VECTOR *v);
void kxWriteVtxBinormal(void *vertex, const KXS_VECTOR *v);

/* ---- object statistics ---------------------------------------------------- */

typedef struct KXObjectStatistics {
    Sint32 objects;
    Sint32 subObjects;
    Sint32 nodes;
    Sint32 matrices;
    Sint32 vertices;
    Sint32 primitives;
    Sint32 meshsets;
    Sint32 materials;
    Sint32 textures;
} KXObjectStatistics;

/* Zeroes the record and forgets the drawn count's material memory. */
void kxClearObjectStatistics(KXObjectStatistics *record);
/* Adds one object: everything it holds to `total`, what a draw with `mask`
 * (sub-object type mask, 0x80000000 all) and the node flag words (bit 0x1
 * hidden; null: none hidden) would draw to `drawn`. Either record may be
 * null; the node matrices are not read. */
void kxCountObjectStatistics(KXObjectStatistics *total, KXObjectStatistics *drawn, const KXS_OBJECT *object,
                             const KXS_MATRIX *nodeMatrices, const Uint32 *nodeFlags, Uint32 mask);

/* ---- object copy ---------------------------------------------------------------- */

/* A deep copy of an object (materials with their colour, logic and texture
 * records, vertex and primitive lists with their arrays, nodes, sub-objects)
 * laid into one block; every pointer of the copy points into it, records
 * the object shares stay shared. The destination must be aligned to 16.
 * Device resources are not copied: the copy's vertex lists start without
 * buffer and declaration. Bytes written; with a null destination only the
 * size is computed, equal to kxGetObjectCopySize. */
Sint32 kxCopyObject(void *destination, const KXS_OBJECT *object);
Sint32 kxGetObjectCopySize(const KXS_OBJECT *object);
/* The member copies: `count` entries into `destination` (null: size only),
 * followed by the records they point at. Bytes written. */
Sint32 kxCopyMaterials(KXS_MATERIALPTR *destination, const KXS_MATERIALPTR *source, Sint32 count);
Sint32 kxCopyVertexLists(KXS_VTXLISTPTR *destination, const KXS_VTXLISTPTR *source, Sint32 count);
Sint32 kxCopyPrimitiveLists(KXS_PRIMLISTPTR *destination, const KXS_PRIMLISTPTR *source, Sint32 count);
Sint32 kxCopySubObjects(KXS_SUBOBJ *destination, const KXS_SUBOBJ *source, Sint32 count);

#ifdef __cplusplus
}
#endif

#endif /* KXRUNTIME_D3D9_H */
