// The GameCube records of the object and morph target chunks: position
// formats and fixed-point snapping, member vertex arrays with descriptors,
// display lists or strip arrays, morph target arrays, materials, the object
// record and the specular light file.
//
// Every writer emits through one writer chain and reads the options of the
// running output (kxcRecordOptions).
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

// ---- position formats ------------------------------------------------------------

// Object position formats: 0 FLOAT, 1-9 FIXED16_0 ... FIXED16_16, 10 AUTO (options only).
inline constexpr int32_t KXC_GC_POS_FLOAT = 0;
inline constexpr int32_t KXC_GC_POS_AUTO = 10;
// Morph position formats: 0 FLOAT, 1 FLOAT_DIFFERENCE, 2-10 FIXED16_0 ... FIXED16_16, 11 AUTO.
inline constexpr int32_t KXC_GC_MORPH_FLOAT = 0;
inline constexpr int32_t KXC_GC_MORPH_DIFFERENCE = 1;
inline constexpr int32_t KXC_GC_MORPH_AUTO = 11;

// Fraction bits of a position format (1-9), -1 for FLOAT.
int32_t kxcGcPositionBits(int32_t posFormat);
// Fraction bits of a morph position format (2-10), -1 for the float formats.
int32_t kxcGcMorphPositionBits(int32_t morphFormat);
// x on the grid of 2^-bits: floor(x * 2^bits + 0.5) / 2^bits.
float kxcGcRoundFixed(float x, int32_t bits);
// x * 2^bits rounded half away from zero to a 32-bit integer (the writers
// keep its low 16 or 8 bits); values beyond 32 bits are held at its ends and
// a value that is not a number gives 0.
int32_t kxcGcFixed(double x, int32_t bits);

// Chooses the object's position and morph position formats from the largest
// coordinate and warns when it is beyond the format's range. Always 0.
int kxcChooseGcPositionFormat(KXC_OBJECT* object, const KXRConvertOptions* options);
// Puts positions, normals and morph target data on the grids of their formats. Always 0.
int kxcSnapGcFixedPoint(KXC_OBJECT* object, const KXRConvertOptions* options);

// ---- materials -------------------------------------------------------------------

// MAT_FLAG word (KXD_MATFLAG_*); the specular mode is the two-bit field 0x3000000.
inline constexpr uint32_t KXC_GC_MATFLAG_VERTEX_COLOR = 0x1, KXC_GC_MATFLAG_DOUBLESIDE = 0x2,
                          KXC_GC_MATFLAG_VTXCOL_TEXEMU = 0x4, KXC_GC_MATFLAG_DISABLE_FOGGING = 0x20,
                          KXC_GC_MATFLAG_DISABLE_LIGHTING = 0x100, KXC_GC_MATFLAG_HIDE = 0x200,
                          KXC_GC_MATFLAG_DISABLE_ZCOMP = 0x10000, KXC_GC_MATFLAG_DISABLE_ZBUF_UPDATE = 0x20000,
                          KXC_GC_MATFLAG_ZCOMPLOC_AFTER_TEX = 0x40000, KXC_GC_MATFLAG_SPECULAR_MASK = 0x3000000,
                          KXC_GC_MATFLAG_SPECULAR_LIGHT = 0x1000000, KXC_GC_MATFLAG_CALLBACK = 0x80000000;

// TEXMAP_TYPE word (KXD_TEXMAPTYPE_*): the low four bits are the stage.
inline constexpr uint32_t KXC_GC_STAGE_MODULATE = 1, KXC_GC_STAGE_DECAL = 2, KXC_GC_STAGE_REPLACE = 3,
                          KXC_GC_STAGE_BLEND = 4, KXC_GC_STAGE_PASSCLR = 5, KXC_GC_STAGE_ALPHA_TEXTURE = 6,
                          KXC_GC_STAGE_DECAL2 = 7, KXC_GC_STAGE_BUMP = 8, KXC_GC_STAGE_SPECULARMAP = 9,
                          KXC_GC_STAGE_SPECULARMAP2 = 10, KXC_GC_STAGE_ADD = 11, KXC_GC_STAGE_SUBTRACT = 12,
                          KXC_GC_STAGE_MASK = 0xF;
inline constexpr uint32_t KXC_GC_TEXMAP_LIGHT = 0x40, KXC_GC_TEXMAP_UV0 = 0x100, KXC_GC_TEXMAP_UV1 = 0x200,
                          KXC_GC_TEXMAP_UV2 = 0x400, KXC_GC_TEXMAP_UV3 = 0x800, KXC_GC_TEXMAP_POSITION = 0x1000,
                          KXC_GC_TEXMAP_ENVIRONMENT = 0x2000, KXC_GC_TEXMAP_BUMP = 0x4000,
                          KXC_GC_TEXMAP_CLAMP_U = 0x10000, KXC_GC_TEXMAP_CLAMP_V = 0x20000,
                          KXC_GC_TEXMAP_REPEAT_U = 0x40000, KXC_GC_TEXMAP_REPEAT_V = 0x80000,
                          KXC_GC_TEXMAP_MIRROR_U = 0x100000, KXC_GC_TEXMAP_MIRROR_V = 0x200000,
                          KXC_GC_TEXMAP_NO_UV_TRANSFORM = 0x40000000, KXC_GC_TEXMAP_CALLBACK = 0x80000000;

// UV formats of a material and of its vertex lists.
inline constexpr int32_t KXC_GC_UV_S16_8 = 0, KXC_GC_UV_S16_10 = 1, KXC_GC_UV_F32 = 2;

// The "__Kg" attributes of one material (its "__Ks" ones with
// `useMatAttrPS2` when it has none) onto its flags, MAT_FLAG word, pipeline
// settings, UV format, type word and first four textures; `pictures` takes
// the palette banks. Unknown values report 9999. Always 0.
int kxcMapGcMaterialAttr(KXC_MATERIAL* material, KXC_ARRAY<KXC_PICTURE>* pictures,
                         const KXRConvertOptions* options);
// The mapping hook: every material of the object.
int kxcMapMaterialsGC(KXC_OBJECT* object, const KXRConvertOptions* options);

// One material record; `index` numbers it in the debug comment.
void kxcOutputGcMaterial(KXWriter* chain, const KXC_MATERIAL* material, int32_t index);
// Every material record in material order, then the pointer list.
void kxcOutputGcMaterials(KXWriter* chain, const KXC_OBJECT* object);

// ---- vertex lists ----------------------------------------------------------------

// Member arrays of every list, their descriptors and the pointer list.
void kxcOutputGcVertexLists(KXWriter* chain, const KXC_OBJECT* object);
// The three passes of it: per list its positions, normals (or normal-
// binormal-tangent triples), colours, texture coordinates, weights and
// weight pointers; per list its descriptor; the pointer list.
void kxcOutputGcVertexArrays(KXWriter* chain, const KXC_OBJECT* object);
void kxcOutputGcVtxDescs(KXWriter* chain, const KXC_OBJECT* object);
void kxcOutputGcVtxListPtrList(KXWriter* chain, const KXC_OBJECT* object);

// ---- primitives ------------------------------------------------------------------

// What a meshset's vertex list gives its index rows.
struct KXCGcIndexType {
    std::string suffix;  // "P16_N16_T16"
    uint32_t word;       // descriptor word of the primitive record
    bool skinned, normals, nbt, colors;
    int32_t uvSets;
    // Strip index itself stands for position and normal.
    bool direct;
};
KXCGcIndexType kxcGcVertexIndexType(const KXC_MESH* list, const KXRConvertOptions* options);

// Display lists or strip arrays per meshset, the primitive records and the pointer list.
void kxcOutputGcPrimitiveLists(KXWriter* chain, const KXC_OBJECT* object);

// ---- morph targets ---------------------------------------------------------------

// Member arrays and descriptors of every morph record, then one descriptor
// pointer array per morph target of the object.
void kxcOutputGcMorphTargets(KXWriter* chain, const KXC_OBJECT* object);

// ---- specular light --------------------------------------------------------------

// The light chunk of a parallel light's specular record under `name`.
void kxcOutputGcSpecularLight(KXWriter* chain, const KXC_LIGHT* light, const char* name);
// The "_spec" file of a parallel light; 0 (no file) for the other kinds, or
// the error code of opening the output.
int kxcOutputGcSpecularLightFile(const KXC_LIGHT* light);
// Its light chunk alone; false for a light that has none.
bool kxcOutputGcSpecularLightChunk(KXWriter* chain, const KXC_LIGHT* light);

// ---- object ----------------------------------------------------------------------

// The summary in the log: the core's lines and the position format.
void kxcOutputGcObjectSummary(const KXC_OBJECT* object);
// The whole object chunk, ending with the GameCube object record.
int kxcOutputGcObject(KXWriter* chain, KXC_OBJECT* object, const KXRConvertOptions* options);
