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


/* ---- Direct3D 9 device (the device layer of platform/d3d9) ------------------ */

typedef struct IDirect3DDevice9 IDirect3DDevice9;
typedef struct IDirect3DTexture9 IDirect3DTexture9;
typedef struct IDirect3DVertexBuffer9 IDirect3DVertexBuffer9;
typedef struct IDirect3DVertexDeclaration9 IDirect3DVertexDeclaration9;
typedef struct D3DPRESENT_PARAMETERS D3DPRESENT_PARAMETERS;

/* Device start: records the device (no reference taken), its capabilities
 * and a copy of the presentation parameters, picks the shader profiles (a
 * request of 4: the highest the device has; 0 to 3 a profile index, lowered
 * to what the device has), sets the screen state and the default projection,
 * applies the default render states and creates the built-in declarations
 * and pixel shaders. 0, or -1 for unsupported shader models or a resource
 * that could not be made; every step runs either way. Installs the texture
 * library as the device layer's image decoder. */
Sint32 kxInitDevice(IDirect3DDevice9 *device, const D3DPRESENT_PARAMETERS *parameters, Sint32 vertexModel,
                    Sint32 pixelModel);
/* Supported profile indices of the started device; 1 when both versions
 * are known ones. */
Sint32 kxCheckShaderModel(Sint32 *vertexIndex, Sint32 *pixelIndex);
/* Vertex indices 0, 1 and 3 and pixel indices 0 to 3; others leave that
 * half as it was. */
void kxSetShaderProfiles(Sint32 vertexIndex, Sint32 pixelIndex);
const char *kxGetVertexShaderProfile(void);
const char *kxGetPixelShaderProfile(void);
/* 0, -1 a declaration failed, -2 a pixel shader did not compile, -3 one
 * could not be created. */
Sint32 kxCreateDeviceResources(void);
void kxReleaseDeviceResources(void);
void kxReleaseDevice(void);
IDirect3DDevice9 *kxGetDevice(void);
/* The device's MaxSimultaneousTextures. */
Sint32 kxGetMaxSimultaneousTextures(void);
/* Keeps P (kind 0 perspective, 1 orthographic) and sets the culling
 * planes from it and the screen. */
void kxSetProjectionMatrix(const KXS_MATRIX *matrix, Sint32 kind);
const KXS_MATRIX *kxGetProjectionMatrix(void);
/* Built-in declaration (2 to 10) for a vertex list described by its first
 * four element codes: position or position with normal, then normal,
 * colour and coordinate-set codes. */
Sint32 kxGetFixedDeclarationIndex(const Uint32 elements[4]);
/* Fixed function for a vertex list: its own declaration when it has one
 * (nothing else changes then), else the built-in one its element codes
 * choose (none for null codes), with null vertex and pixel shaders. */
void kxSetFixedVertexDeclaration(IDirect3DVertexDeclaration9 *own, const Uint32 elements[4]);
/* Built-in vertex declaration 0 to 10 (null outside). */
IDirect3DVertexDeclaration9 *kxGetBuiltinVertexDeclaration(Sint32 index);

/* Transform state: V (identity for null) and M (identity for null) with
 * P*V, V*M, its normal matrix and P*V*M recomputed. */
void kxSetViewMatrix(const KXS_MATRIX *matrix);
void kxSetModelMatrix(const KXS_MATRIX *matrix);
const KXS_MATRIX *kxGetModelViewProjectionMatrix(void);

/* ---- device state and the dynamic vertex ring ----------------------------- */

void kxSetRenderState(Uint32 state, Uint32 value);
void kxSetSamplerState(Uint32 stage, Uint32 type, Uint32 value);
void kxSetCullMode(Uint32 value);
/* OpenGL blend factor (0, 1, 0x300-0x308, 0x8001-0x8004) onto a blend
 * state; other values leave the state as it was. */
void kxSetBlendFactor(Uint32 state, Uint32 factor);
/* OpenGL equation (0x8006-0x800B; the library's 0xF005 and 0xF006 give 6). */
void kxSetBlendEquation(Uint32 state, Uint32 equation);
/* OpenGL compare function 0x200-0x207. */
void kxSetCompareFunc(Uint32 state, Uint32 function);
void kxSetBlendState(Sint32 enable, Uint32 source, Uint32 destination, Uint32 equation);
void kxSetAlphaTest(Sint32 enable, Uint32 function, Uint32 reference);
void kxSetDepthTest(Sint32 enable, Uint32 function, Sint32 write);
/* The 11 tracked render states and the textures of stages 0 to 7. */
void kxSaveRenderStates(void);
void kxRestoreRenderStates(void);
void kxSetBuiltinVertexDeclaration(Sint32 index);
void kxSetVertexDeclaration(IDirect3DVertexDeclaration9 *declaration);
void kxSetDynamicVertexBuffer(IDirect3DVertexBuffer9 *buffer, Sint32 size);
/* The lock flags used (NOOVERWRITE, or DISCARD at wrap-around). */
Uint32 kxLockDynamicVertexBuffer(void **out, Sint32 bytes);
void kxUnlockDynamicVertexBuffer(void);
Sint32 kxGetDynamicVertexBufferOffset(void);

/* ---- primitives ------------------------------------------------------------ */

/* 1: source alpha and one minus source alpha; 0: additive. */
void kxSetPrimitiveBlendMode(Sint32 mode);
void kxSetPrimitiveMatrix(const Float32 matrix[16]);
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular);
void kxGetPrimitiveDiffuse(Float32 out[4]);
/* Vertex formats 0 position, 1 +normal, 2 +colour (0xRRGGBBAA word),
 * 3 +normal +coordinate, 4 +colour +coordinate; tightly packed floats. */
void kxSetPrimitiveState(Sint32 format, Sint32 blend, Sint32 cull, Sint32 lighting);
void kxBeginDrawLines(const Float32 color[4], Sint32 blend);
/* mode 0 separate lines, 1 a strip; 12-byte vertices. */
void kxDrawLines(Sint32 mode, const Float32 *vertices, Sint32 count);
void kxEndDrawLines(void);
void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting, Sint32 cull);
/* mode 0 a triangle list, 1 a strip. */
void kxDrawPolygons(Sint32 mode, const void *vertices, Sint32 count);
void kxEndDrawPolygons(void);
/* The program of a primitive batch (lighting, normal, colour, texture). */
void kxSelectPrimitiveShader(Sint32 lighting, Sint32 hasNormal, Sint32 hasColor, Sint32 textured,
                             Sint32 textureMode);

/* ---- textures -------------------------------------------------------------- */

/* 96 bytes per entry on a 64-bit host as on the target: the texture is a
 * pointer in the header block. */
typedef struct KXTexInfo {
    Uint32 textureType;
    Uint16 typeCode;     /* 0: a file image; else raw texels of that type */
    Uint16 width;
    Uint16 height;
    Uint16 mipWord;      /* low 4 bits: the level count */
    Uint32 reserved0;
    IDirect3DTexture9 *texture;
    Uint8 header[40];    /* the rest of the container header copy */
    Sint32 user[3];
    Uint16 minKind;
    Uint16 magKind;
    Uint32 minFilter;
    Uint32 magFilter;
    Uint32 mipFilter;
    Uint32 maxAnisotropy;
} KXTexInfo;

typedef struct KXTexInfoList {
    Sint32 count;
    Sint32 reserved;
    KXTexInfo *entries;
} KXTexInfoList;

/* Host size: the 16-byte list header (count and entry pointer) and 96
 * bytes an entry. */
Sint32 kxGetTexInfoListSize(Sint32 count);
void kxInitTexInfoList(KXTexInfoList **out, Sint32 count, void *memory);
/* 1, or -1 for a null list (no list current then). */
Sint32 kxSetTexInfoList(KXTexInfoList *list);
void kxSetKeepSamplerStates(Sint32 flag);
void kxSetTextureFilter(KXTexInfo *entry, Sint32 magKind, Sint32 minKind);
void kxSetSamplerFilter(Sint32 stage, const KXTexInfo *entry);
void kxSetSamplerAddress(Sint32 stage, Uint32 u, Uint32 v);
/* -1 for stage 16 or above, else 1. */
Sint32 kxSetTexture(Sint32 stage, const KXTexInfo *entry);
void kxSetListTexture(Sint32 stage, Sint32 index);
Sint32 kxCreateTextureFromMemory(const void *image, Uint32 size, Uint32 usage, Uint32 pool,
                                 IDirect3DTexture9 **out);
Sint32 kxLoadTexture(KXTexInfo *entry, const void *data, Sint32 minKind, Sint32 magKind, Sint32 user1,
                     Sint32 user2, Sint32 user3, Uint32 size, Uint32 usage, Uint32 pool);
Sint32 kxLoadTextureDefault(KXTexInfo *entry, const void *data, Sint32 minKind, Sint32 magKind, Sint32 user1,
                            Sint32 user2, Sint32 user3, Uint32 size);
Sint32 kxReleaseTexture(KXTexInfo *entry);
/* Installs the texture library's DDS and TGA readers as the device layer's
 * image decoder (kxInitDevice does it too). */
void kxInstallTextureDecoder(void);

/* DDS file image from raw target texels: 0 for unsupported formats. */
Uint32 kxGetDdsImageSize(Sint32 width, Sint32 height, Uint32 type);
void kxMakeDdsImage(void *image, const void *pixels, const KXTexInfo *entry);

/* ---- debug print ------------------------------------------------------------ */

Sint32 kxGetPrintWorkSize(Sint32 capacity);
/* font: a texture to draw with (not owned), or null for the built-in one. */
void kxInitPrint(void *memory, Sint32 capacity, IDirect3DTexture9 *font);
void kxReleasePrint(void);
/* 0xRRGGBBAA; kept as 0xAARRGGBB. */
void kxSetPrintColor(Uint32 color);
Uint32 kxGetPrintColor(void);
/* At most 127 characters a call; cells left of column 0 and rows above 0
 * are not queued, nor characters past the capacity. */
void kxPrint(Sint32 x, Sint32 y, const char *format, ...);
void kxDrawPrint(void);
/* The queue as kxDrawPrint would draw it (tests and statistics). */
typedef struct KXPrintCell {
    Float32 x, y, w, h;
    Uint32 color;
} KXPrintCell;
Sint32 kxGetPrintCount(void);
const KXPrintCell *kxGetPrintCells(void);
const char *kxGetPrintChars(void);
/* The built-in 128 x 128 32-bit TGA font image and its size in bytes. */
const Uint8 *kxGetPrintFontImage(Uint32 *size);

#ifdef __cplusplus
}
#endif

#endif /* KXRUNTIME_D3D9_H */
