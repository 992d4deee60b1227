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


/* ---- standard shader: settings, profiles and keys --------------------------- */

typedef struct IDirect3DVertexShader9 IDirect3DVertexShader9;
typedef struct IDirect3DPixelShader9 IDirect3DPixelShader9;
typedef struct ID3DXConstantTable ID3DXConstantTable;

/* Settings words, each the macro KXD_PROF_<name> of every program. */
enum {
    KXE_STDSET_NORMALIZE_VTX_NORMAL, KXE_STDSET_RESCALE_NORMAL, KXE_STDSET_MAX_PARALLEL_LIGHT,
    KXE_STDSET_MAX_POINT_LIGHT, KXE_STDSET_MAX_SPOT_LIGHT, KXE_STDSET_LIGHT_AMBIENT,
    KXE_STDSET_POINTLIGHT_DISTATTEN, KXE_STDSET_SPOTLIGHT_DISTATTEN, KXE_STDSET_FOG_MODEL,
    KXE_STDSET_DISTANCE_FOG, KXE_STDSET_FRAG_FOG, KXE_STDSET_MAX_USER_UNIFORM, KXE_STDSET_NO_SCALE_ENVELOPE,
    KXE_STDSET_VTX_SPECULAR, KXE_STDSET_CALC_VTX_BINORMAL,
    KXE_STDSET_COUNT
};

/* Profile fields, in key order. */
enum {
    KXE_STDPROF_VTX_COLOR, KXE_STDPROF_VTX_COLOR_SPECULAR, KXE_STDPROF_VTX_NORMAL,
    KXE_STDPROF_VTX_OBJECT_SPACE_NORMAL, KXE_STDPROF_VTX_REVERSE_TANGENT, KXE_STDPROF_VTX_TFM_MODE,
    KXE_STDPROF_LIGHTING, KXE_STDPROF_SPECULAR, KXE_STDPROF_TWOSIDED_LIGHTING,
    KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT, KXE_STDPROF_NUM_FRAG_POINT_LIGHT,
    KXE_STDPROF_TEX_NORMAL, KXE_STDPROF_TEX_BASE, KXE_STDPROF_TEX_DECAL, KXE_STDPROF_TEX_SPECULAR,
    KXE_STDPROF_TEX_SHININESS, KXE_STDPROF_TEX_DUALPARABOLOID, KXE_STDPROF_TEX_ENVMASK,
    KXE_STDPROF_TEX_MODULATE, KXE_STDPROF_TEX_ADD, KXE_STDPROF_TEX_OPACITY,
    KXE_STDPROF_TEX_USER1, /* .. USER8 = TEX_USER1 + 7 */
    KXE_STDPROF_TEX_SHADOW = KXE_STDPROF_TEX_USER1 + 8,
    KXE_STDPROF_SAMPLER2D1, KXE_STDPROF_SAMPLER2D2, KXE_STDPROF_SAMPLER3D1, KXE_STDPROF_SAMPLER3D2,
    KXE_STDPROF_SAMPLERCUBE1, KXE_STDPROF_SAMPLERCUBE2,
    KXE_STDPROF_TEXCOORD0, /* .. slot 7 = TEXCOORD0 + 7 */
    KXE_STDPROF_USER_PROFILE = KXE_STDPROF_TEXCOORD0 + 8,
    KXE_STDPROF_DRAWOBJ_USER_PROFILE,
    KXE_STDPROF_COUNT
};

typedef struct KXStdShaderProfile {
    Sint32 field[KXE_STDPROF_COUNT];
} KXStdShaderProfile;

/* 128 bits, lowest bits in the first byte. */
typedef struct KXStdShaderKey {
    Uint8 bytes[16];
} KXStdShaderKey;

/* Constant handles (ID3DXConstantTable handles; null when absent). */
typedef struct KXStdShaderMaterialHandles {
    const void *ambient, *diffuse, *specular, *emission, *shininess;
} KXStdShaderMaterialHandles;
typedef struct KXStdShaderFogHandles {
    const void *color, *density, *start, *end, *scale;
} KXStdShaderFogHandles;
typedef struct KXStdShaderLightHandles {
    const void *element;
    const void *ambient, *diffuse, *specular, *position, *halfVector, *spotDirection;
    const void *spotExponent, *spotCutoff, *spotCosCutoff, *constantAttenuation, *linearAttenuation,
        *quadraticAttenuation;
} KXStdShaderLightHandles;

typedef struct KXStdShaderVertexHandles {
    const void *modelViewMatrix, *normalMatrix, *modelViewProjectionMatrix, *modelViewBoneMatrix,
        *modelViewBoneNormalMatrix, *projectionMatrix, *textureMatrix;
    const void *frontMaterial;
    KXStdShaderMaterialHandles material;
    const void *frontLightModelProduct, *normalScale;
    const void *fog;
    KXStdShaderFogHandles fogMembers;
    const void *lightSource;
    KXStdShaderLightHandles lights[8];
    const void *numParallelLight, *numPointLight, *numSpotLight, *pointLightFallOffEnd, *pointLightFallOffScale,
        *spotLightFallOffEnd, *spotLightFallOffScale, *spotLightAngleScale;
    const void *texUserParam[8];
    const void *userUniform;
} KXStdShaderVertexHandles;

typedef struct KXStdShaderPixelHandles {
    const void *textureMatrix;
    const void *frontMaterial;
    KXStdShaderMaterialHandles material;
    const void *frontLightModelProduct;
    const void *fog;
    KXStdShaderFogHandles fogMembers;
    const void *lightSource;
    KXStdShaderLightHandles lights[8];
    const void *pointLightFallOffEnd, *pointLightFallOffScale;
    const void *texBaseAlpha, *texDecalAlpha, *texDecal2Alpha, *texDecal3Alpha, *texShininessLevel,
        *texDualParaboloidLevel, *texAddLevel, *texShadowColor, *texShadow2Color;
    const void *texUserParam[8];
    const void *dualParaboloidMatrix;
    const void *userUniform;
} KXStdShaderPixelHandles;

/* One program of the table; the entry owns its shaders and tables. */
typedef struct KXStdShaderProgram {
    KXStdShaderKey key;
    Sint32 compiled;
    IDirect3DVertexShader9 *vertexShader;
    IDirect3DPixelShader9 *pixelShader;
    ID3DXConstantTable *vertexConstants;
    ID3DXConstantTable *pixelConstants;
    KXStdShaderVertexHandles vs;
    KXStdShaderPixelHandles ps;
} KXStdShaderProgram;

/* What a compile hands to kxStoreStdShaderProgram. */
typedef struct KXStdShaderCompiled {
    Sint32 compiled;
    IDirect3DVertexShader9 *vertexShader;
    IDirect3DPixelShader9 *pixelShader;
    ID3DXConstantTable *vertexConstants;
    ID3DXConstantTable *pixelConstants;
} KXStdShaderCompiled;

/* Host size: the sorted key and the program entry (which holds pointers). */
Sint32 kxGetStdShaderWorkSize(Sint32 count);
void kxInitStdShaderSettings(Sint32 settings[KXE_STDSET_COUNT]);
/* Settings copied; the table laid on `memory` (kxGetStdShaderWorkSize of
 * capacity bytes, 8-aligned); the default keys registered. */
void kxInitStdShader(const Sint32 settings[KXE_STDSET_COUNT], void *memory, Sint32 capacity);
const Sint32 *kxGetStdShaderSettings(void);
void kxResetStdShaderKeys(void);
void kxGetStdShaderCounts(Sint32 *capacity, Sint32 *registered, Sint32 *compiled);
/* The sorted key array of the table (registered entries). */
const KXStdShaderKey *kxGetStdShaderKeys(void);
void kxInitStdShaderProfile(KXStdShaderProfile *profile);
/* 0, or -1 when the entry has no standard-shader description. Coordinate
 * values and the user profile from data are clamped to their key widths. */
Sint32 kxMakeStdShaderProfile(KXStdShaderProfile *profile, const KXS_MATERIALPTR *material, Uint32 drawFlags,
                              Uint32 drawFlags2, Uint32 subObjectType, Uint32 vertexFormat);
void kxPackStdShaderKey(KXStdShaderKey *key, const KXStdShaderProfile *profile);
void kxUnpackStdShaderKey(const KXStdShaderKey *key, KXStdShaderProfile *profile);
Sint32 kxCompareStdShaderKey(const KXStdShaderKey *a, const KXStdShaderKey *b);
Sint32 kxAddStdShaderKey(const KXStdShaderKey *key);
Sint32 kxRegisterStdShaderProfile(const KXStdShaderProfile *profile);
Sint32 kxRegisterObjectStdShaderKeys(const KXS_OBJECT *object, Uint32 drawFlags, Uint32 drawFlags2);
void kxMakePrimitiveStdShaderKey(KXStdShaderKey *key, Sint32 lighting, Sint32 hasNormal, Sint32 hasColor,
                                 Sint32 textured, Sint32 textureMode);
Sint32 kxAddPrimitiveStdShaderKey(Sint32 lighting, Sint32 hasNormal, Sint32 hasColor, Sint32 textured,
                                  Sint32 textureMode);
/* The 20-bit mask of map kinds the texture-off bits of draw flags 2 leave on. */
Uint32 kxGetTexMapEnableMask(Uint32 drawFlags, Uint32 drawFlags2);

/* ---- standard shader: compile and program table ------------------------------ */

#define KXD_STDSHADER_MACRO_CAPACITY 128
#define KXD_STDSHADER_MACRO_TEXT 2500

/* Pairs of (name, definition), ended by two nulls (D3DXMACRO layout). */
typedef struct KXStdShaderMacro {
    const char *name;
    const char *definition;
} KXStdShaderMacro;

/* 0, or -1 when the list would not fit its pairs or its text area. */
Sint32 kxBuildStdShaderMacros(const KXStdShaderProfile *profile, KXStdShaderMacro macros[KXD_STDSHADER_MACRO_CAPACITY],
                              char text[KXD_STDSHADER_MACRO_TEXT]);
typedef void (*KXShaderErrorCallback)(Sint32 stage, const char *text, Sint32 length);
void kxSetShaderErrorCallback(KXShaderErrorCallback callback);
/* 0; -1 vertex compile, -2 vertex creation, -3 pixel compile, -4 pixel
 * creation failed (the key stays waiting). */
Sint32 kxCompileStdShaderPrograms(const char *vertexSource, Sint32 vertexLength, const char *pixelSource,
                                  Sint32 pixelLength);
/* stage 0 vertex, 1 pixel; code is an ID3DXBuffer. 0 or -1. */
Sint32 kxCompileStdShader(const char *source, Sint32 length, Sint32 stage, const KXStdShaderProfile *profile,
                          void **code, ID3DXConstantTable **constants);
Sint32 kxGetNextStdShaderProfile(KXStdShaderProfile *profile);
/* The program's entry, or null when the table is full. */
KXStdShaderProgram *kxStoreStdShaderProgram(const KXStdShaderCompiled *compiled, const KXStdShaderProfile *profile);
KXStdShaderProgram *kxFindStdShaderProgram(const KXStdShaderKey *key);
void kxSetStdShaderProgram(const KXStdShaderProgram *program);
void kxReleaseStdShaderProgram(KXStdShaderProgram *program);
void kxDeleteStdShaderPrograms(void);
/* The program the last selection made current, or null. */
const KXStdShaderProgram *kxGetCurrentStdShader(void);

/* ---- object drawing context --------------------------------------------------- */

typedef struct KXDrawContext {
    Sint32 material;
    Sint32 previousMaterial;
    Sint32 vertexList;
    Sint32 previousVertexList;
    Sint32 node;
    Sint32 meshset;
    Sint32 subObject;
    const KXS_MATERIALPTR *materialEntry;
    const KXS_VTXLISTPTR *vertexListEntry;
    const KXS_OBJECT *object;
    const KXS_MATRIX *palette;
    const Uint32 *nodeFlags;
    Uint32 subObjectMask;
    Uint32 drawFlags;
    Uint32 drawFlags2;
    Uint32 subObjectType;
    Sint32 materialChanged;
} KXDrawContext;

KXDrawContext *kxGetDrawContext(void);
/* Stored per stage (0..15) for the constant upload. */
void kxSetTextureMatrix(Sint32 stage, const KXS_MATRIX *matrix);
const KXS_MATRIX *kxGetTextureMatrix(Sint32 stage);
/* Bone palette of the current meshset, uploaded with the matrices. */
void kxSetBoneMatrices(const KXS_MATRIX *bones, const KXS_MATRIX *normals, Sint32 count);

/* ---- standard shader: selection and constant upload --------------------------- */

/* Flags, ambient, diffuse, specular, emission RGBA, shininess, specular
 * intensity. */
typedef struct KXMaterialColor {
    Sint32 flags;
    Float32 ambient[4];
    Float32 diffuse[4];
    Float32 specular[4];
    Float32 emission[4];
    Float32 shininess;
    Float32 specularIntensity;
} KXMaterialColor;

void kxSetFallbackStdShader(void);
void kxUploadMatrixConstants(const KXStdShaderProgram *program);
void kxUploadLightConstants(const KXStdShaderProgram *program);
void kxUploadFogConstants(const KXStdShaderProgram *program);
void kxUploadShadowConstants(const KXStdShaderProgram *program, Uint32 drawFlags);
void kxUploadPrimitiveMaterialConstants(const KXStdShaderProgram *program);
void kxUploadMeshsetConstants(const KXStdShaderProgram *program, const KXS_MATERIALPTR *material);
void kxSelectMeshsetShader(const KXDrawContext *context, Sint32 pass);
/* Forgets the remembered key (the next meshset selects afresh). */
void kxForgetStdShaderKey(void);
/* One of 256 user uniform vectors; larger indices are ignored. */
void kxSetUserUniform(Sint32 index, Float32 x, Float32 y, Float32 z, Float32 w);

/* ---- lights and fog ----------------------------------------------------------------- */

typedef struct KXLightSlot {
    Sint32 on;
    Sint32 type;
    Float32 position[3];
    Float32 direction[3];
    Float32 color[4];
    Float32 target[3];
    Sint32 rotation[3];
    Sint32 rotationOrder;
    Float32 intensity;
    Float32 innerRange, outerRange;
    Float32 fallOffStart, fallOffEnd;
    Float32 diffuse[4];
    Float32 specular[4];
    Float32 ambient[4];
    Float32 lightPosition[3];
    Float32 lightDirection[3];
    Float32 fallOffEnd2;
    Float32 spotExponent;
    Float32 attenuation[3];
    Float32 innerAngle, outerAngle;
} KXLightSlot;

/* What kxApplyLights leaves for the constant upload: 30 floats a light
 * (ambient, diffuse, specular, position, half vector, spot direction with
 * the fall-off end, exponent, cut-off, its cosine, three attenuations). */
typedef struct KXLightConstants {
    Float32 sources[12][30];
    Sint32 parallel, point, spot;
    Float32 pointFallOffEnd[4], pointFallOffScale[4];
    Float32 spotFallOffEnd[4], spotFallOffScale[4], spotAngleScale[4];
} KXLightConstants;

void kxInitLights(void);
const KXLightSlot *kxGetLightSlot(Sint32 index);
void kxSetLightSwitch(Sint32 index, Sint32 on);
void kxSetLight(Sint32 index, const void *light, Sint32 type);
void kxSetLightType(Sint32 index, Sint32 type);
void kxSetLightPosition(Sint32 index, Float32 x, Float32 y, Float32 z);
void kxSetLightDirection(Sint32 index, Float32 x, Float32 y, Float32 z);
void kxSetLightColor(Sint32 index, Float32 r, Float32 g, Float32 b);
void kxSetLightAlpha(Sint32 index, Float32 a);
void kxSetLightTarget(Sint32 index, Float32 x, Float32 y, Float32 z);
void kxSetLightRotation(Sint32 index, Sint32 order, Sint32 x, Sint32 y, Sint32 z);
void kxSetLightIntensity(Sint32 index, Float32 intensity);
void kxSetLightRange(Sint32 index, Float32 inner, Float32 outer);
void kxSetLightFallOff(Sint32 index, Float32 start, Float32 end);
void kxSetLightAttenuation(Sint32 index, Float32 constant, Float32 linear, Float32 quadratic);
/* Integer angles (0x10000 a turn); the spot exponent with them. */
void kxSetLightSpotAngles(Sint32 index, Sint32 inner, Sint32 outer, Float32 exponent);
void kxSetLightDiffuseColor(Sint32 index, Float32 r, Float32 g, Float32 b, Float32 a);
void kxSetLightSpecularColor(Sint32 index, Float32 r, Float32 g, Float32 b, Float32 a);
void kxSetLightAmbientColor(Sint32 index, Float32 r, Float32 g, Float32 b, Float32 a);
void kxSetAmbientLight(Float32 r, Float32 g, Float32 b);
void kxGetAmbientLight(Float32 out[4]);
void kxSetLightMatrix(const KXS_MATRIX *matrix);
void kxApplyLights(void);
const KXLightConstants *kxGetLightConstants(void);

void kxSetFogSwitch(Sint32 on);
Sint32 kxGetFogSwitch(void);
void kxSetFogColor(Float32 r, Float32 g, Float32 b);
void kxSetFogLinear(Float32 start, Float32 end);
void kxApplyFog(Sint32 enable);
const Float32 *kxGetFogColor(void);
Float32 kxGetFogStart(void);
Float32 kxGetFogEnd(void);
Float32 kxGetFogDensity(void);
Float32 kxGetFogScale(void);

/* ---- material states and texture stages ------------------------------------------ */

/* 1 always. */
Sint32 kxApplyMeshsetMaterial(KXDrawContext *context);
void kxApplyMaterialFlags(const KXDrawContext *context, Uint32 flags);
void kxSetMaterialColor(Sint32 side, const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_COLOR *color);
void kxApplyMaterialLogic(const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_LOGIC *logic);
Sint32 kxSetMaterialTextures(const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_TEXMAP_DESC *maps,
                             Sint32 count);
void kxSetTextureStage(Sint32 stage, const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_TEXMAP_DESC *map);
void kxSetShadowMapStage(Sint32 stage, const KXDrawContext *context, Sint32 slot);
void kxSetUserTextureStage(Sint32 stage, const KXDrawContext *context, Sint32 slot);
void kxClearTextureStages(void);
void kxSetDefaultDrawStates(void);
/* The stages the last material setup used (texture matrices uploaded). */
Sint32 kxGetMaterialStageCount(void);
/* The applied block of side 1 (back) or else the front, as a colour record. */
void kxGetMaterialColor(Sint32 side, KXMaterialColor *out);
Sint32 kxGetMaterialColorSide(void);
/* Modes: 1 replace, 2 add, 3 multiply, others leave the material value. */
void kxSetDrawColorOverride(Sint32 mode, Float32 r, Float32 g, Float32 b);
void kxSetDrawColorOverride2(Sint32 mode, Float32 r, Float32 g, Float32 b);
void kxSetDualParaboloidMatrix(const KXS_MATRIX *matrix);
/* Map kind 0..19; modes as the colour overrides. */
void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value);
/* Sampler states 1..13 of a stage. */
void kxApplySamplerStates(Sint32 stage, const Uint32 values[13]);
void kxInitDefaultSamplerStates(void);
void kxInitShadowMapSlots(void);
void kxInitUserTextureSlots(void);


/* ---- object buffers and vertex declarations --------------------------------------- */

typedef struct IDirect3DIndexBuffer9 IDirect3DIndexBuffer9;

/* The cached declaration of a format (one more reference), built on first
 * use; without envelope the bits 0xFC00 do not count. */
IDirect3DVertexDeclaration9 *kxGetVertexDeclaration(Uint32 format, Sint32 envelope);
IDirect3DVertexDeclaration9 *kxGetVertexListDeclaration(const KXS_VTXLISTPTR *entry, Sint32 envelope);
/* One reference less; the last one leaves the cache. */
void kxReleaseVertexDeclaration(IDirect3DVertexDeclaration9 *declaration);
Sint32 kxGetVertexDeclarationCacheCount(void);
/* Vertex buffers, declarations and index buffers of the object's lists, in
 * place (destination == source: 0) or in a deep copy (kxCopyObject; the bytes
 * used; a null destination gives the size). Flags: 0x1 none for envelope
 * lists, 0x2 a copy's plain lists keep reading the source's vertices,
 * 0x10000 the envelope runs on the processor. A list's run-time flags are in
 * hdrLock; its resources through these: */
Sint32 kxSetupObjectBuffers(KXS_OBJECT *destination, const KXS_OBJECT *source, Uint32 flags);
void kxReleaseObjectBuffers(KXS_OBJECT *object);
IDirect3DVertexBuffer9 *kxGetVertexListBuffer(const KXS_VTXLIST_DX_DESC *list);
IDirect3DVertexDeclaration9 *kxGetVertexListOwnDeclaration(const KXS_VTXLIST_DX_DESC *list);


/* ---- object drawing ----------------------------------------------------------------- */

/* Mask 0x80000000 stands for every kind; draw flag 0x1 draws nothing. */
void kxDrawObject(const KXS_OBJECT *object, const KXS_MATRIX *palette, const Uint32 *nodeFlags, Uint32 mask,
                  Uint32 drawFlags, Uint32 drawFlags2);
/* Every meshset under the one matrix, without blending in the shader. */
void kxDrawObjectAtMatrix(const KXS_OBJECT *object, const KXS_MATRIX *matrix, const Uint32 *nodeFlags,
                          Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2);
void kxSetMeshsetMatrix(const KXDrawContext *context);
/* The current list's blend matrices from the palette kxDrawObject was given;
 * lists naming more than 16 (4 when not indexed) take none. */
void kxSetBonePalette(const KXDrawContext *context);
const KXS_MATRIX *kxGetBoneMatrix(Sint32 index);
Sint32 kxGetBoneCount(void);
/* One indexed draw per strip; strips shorter than 3 draw nothing. */
void kxDrawMeshsetStrips(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList);
const KXS_MATRIX *kxGetModelMatrix(void);


/* ---- debug display ------------------------------------------------------------------ */

/* Draw flags 0x100 (normals) and 0x200 (tangents and binormals) draw lines
 * of these lengths instead of the meshset; 0x1000 to 0x7000 paint it in one
 * colour (wire, texture count, strips, meshset, material, weighting,
 * shader key). */
void kxSetNormalLineLength(Float32 length);
void kxSetTangentLineLength(Float32 length);
void kxSetBinormalLineLength(Float32 length);
/* Colour channels 0..1; the same seed or words always give the same colour. */
void kxRandomColor(Uint32 seed, Float32 out[3]);
void kxHashColor(Sint32 count, const Uint32 *words, Float32 out[3]);
/* The reduced standard-shader program (vertex colour on or off, blending
 * by the list) with the colour as its material; no shaders without one. */
void kxSelectColorShader(const KXDrawContext *context, const Float32 color[4], Sint32 pass, Sint32 vertexColor);
void kxDrawMeshsetColored(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList,
                          const KXDrawContext *context, const Float32 color[4], Sint32 pass);
void kxDrawMeshsetDirections(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList,
                             const KXDrawContext *context, Sint32 pass);
/* Strip lists with format bit 0x10 only. */
void kxDrawStripColors(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList,
                       const KXDrawContext *context, Sint32 pass);
/* Outlines under the primitive matrix: a sphere (the radius scaled by the
 * matrix's largest axis) and a box of half sizes x, y, z. */
void kxDrawBoundingSphere(const KXS_VECTOR *centre, Float32 radius, const KXS_MATRIX *matrix, const Float32 color[4],
                          Sint32 blend);
void kxDrawBoundingBox(const KXS_VECTOR *centre, Float32 x, Float32 y, Float32 z, const KXS_MATRIX *matrix,
                       const Float32 color[4], Sint32 blend);
/* Display flags: 0x100 object sphere, 0x200 node volumes, 0x400 meshset
 * spheres, 0x8000 spheres for every node, 0x10000 also the volumes that
 * fail the view test or belong to hidden nodes (those in magenta). */
void kxDrawCircumspheres(const KXS_OBJECT *object, const KXS_NODE_TRANSFORM *transforms, const KXS_MATRIX *base,
                         KXS_MATRIX_STACK *stack, Uint32 flags);


/* ---- processor envelope ----------------------------------------------------------------- */

/* The setup copy's record: the object, the bytes used, and (objects of
 * OBJ_TYPE 0x10) one work vertex-list entry per list followed by one word
 * per list (the node of a meshset drawing it, -1 none; visibility scratch
 * before version 3). Weighted lists' work copies hold device buffers without
 * weights that kxCalcSoftwareEnvelope writes. */
typedef struct KXWorkObject {
    Sint32 reserved;
    const KXS_OBJECT *object;
    Sint32 size;
    KXS_VTXLISTPTR *vertexLists;
    Sint32 *visibility;
} KXWorkObject;

Sint32 kxGetSetupObjectSize(const KXS_OBJECT *object, Sint32 flag);
/* destination 8-aligned, kxGetSetupObjectSize bytes; a non-zero flag does
 * nothing and gives 0. */
Sint32 kxSetupObject(KXWorkObject *destination, const KXS_OBJECT *object, Sint32 flag);
void kxReleaseSetupObject(KXWorkObject *work);
void kxEnvelopeVertexList(KXS_VTXLIST_DX_DESC *work, const KXS_VTXLIST_DX_DESC *source, const KXS_MATRIX *palette);
void kxCalcSoftwareEnvelope(KXWorkObject *work, const KXS_MATRIX *palette, const Uint32 *nodeFlags);
/* The pliable sub-objects from the work lists, every meshset under one
 * model-view matrix. */
void kxDrawEnvelopedObject(const KXWorkObject *work, const KXS_MATRIX *modelView, const Uint32 *nodeFlags,
                           Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2);


/* ---- morph ---------------------------------------------------------------------------- */

/* The morph copy: the object's header (flag 0x100 set), its own vertex-list
 * table, and for each list a target morphs (by the kind bits; the viewer
 * passes 0x3FF) a descriptor, the vertex data and a dynamic buffer. Other
 * lists are shared with the object. destination 8-aligned. */
Sint32 kxGetSetupMorphObjectSize(const KXS_OBJECT *object, const KXS_MORPHTARGETLIST *targets, Sint32 kinds);
Sint32 kxSetupMorphObject(KXS_OBJECT *destination, const KXS_OBJECT *object, const KXS_MORPHTARGETLIST *targets,
                          Sint32 kinds);
void kxReleaseMorphObject(KXS_OBJECT *copy);
/* Source vertices plus the weighted targets into the copy's lists and
 * buffers. Mask: 0x1 positions, 0x2 normals, 0x4 tangents, 0x8 binormals,
 * 0x10/0x20 colours, 0x40 << n coordinate set n+1, 0x400/0x800/0x1000
 * renormalise normals/tangents/binormals. */
void kxCalcMorph(KXS_OBJECT *work, const KXS_OBJECT *source, const KXS_MORPHTARGETLIST *targets,
                 const Float32 *weights, Uint32 mask);


/* ---- material motion -------------------------------------------------------------------- */

/* The object's header with its own material list; each material the motion
 * animates (every one without a motion) gets private copies of its records.
 * Host sizes; work memory 8-aligned. */
Sint32 kxGetMaterialMotionObjectSize(const KXS_OBJECT *object, const KXS_MOTION *motion);
void kxSetupMaterialMotionObject(KXS_OBJECT *work, const KXS_OBJECT *object, const KXS_MOTION *motion);
/* Restores the animated copies from the source and applies the channels. */
void kxCalcMaterialMotion(KXS_OBJECT *work, const KXS_OBJECT *source, const KXS_MOTION *motion, Float32 frame);

#ifdef __cplusplus
}
#endif

#endif /* KXRUNTIME_D3D9_H */
