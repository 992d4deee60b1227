// The Direct3D 9 records of the object and morph target chunks: vertex
// lists, strip lists, materials, morph target vertices and effect lists.
//
// Every writer emits through one writer chain (binary, C source and dump at
// once) and reads the options of the running output (kxcRecordOptions). The
// target table's rows of the Direct3D family hand them to the core, which
// calls them in chunk order.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

// ---- Direct3D 9 vertex lists ------------------------------------------------

// One row of the vertex type table. The names read "(null)" when the member
// word has no row.
struct KXCVtxTypeDX {
    uint32_t format;
    const char* constantName;  // KXD_VTXTYPE_XB_<code>
    const char* structName;    // KXS_VTXTYPE_XB_<code>
};

// Member word of a vertex list, including the descriptor-only bits.
uint32_t kxcGetVtxFormatFlagsDX(const KXC_MESH* list, const KXRConvertOptions* options);
// Bytes per vertex.
int32_t kxcGetVtxStrideDX(const KXC_MESH* list, const KXRConvertOptions* options);
// Flexible vertex format code.
uint32_t kxcGetVtxFvfDX(const KXC_MESH* list, const KXRConvertOptions* options);
KXCVtxTypeDX kxcFindVtxTypeDX(const KXC_MESH* list, const KXRConvertOptions* options);
// Table lookup by exact member word (descriptor-only bits removed first).
KXCVtxTypeDX kxcFindVtxTypeByFormatDX(uint32_t format);
// The number of rows of the vertex type table.
int32_t kxcVtxTypeCountDX();
// 16-bit half float from the bits of a 32-bit float, round half to even.
uint16_t kxcFloatToHalf(uint32_t floatBits);
// Normal, tangent or binormal packed in one word (10 bits per component).
uint32_t kxcPackNormalDX(float x, float y, float z);
// Three blend weights packed in one word (10 bits per weight).
uint32_t kxcPackWeightsDX(float w0, float w1, float w2);

// A target's own vertex records inside the DirectX vertex output.
struct KXCVertexWritersDX {
    int32_t (*stride)(const KXC_MESH* list, const KXRConvertOptions* options);
    // The array's record type; empty when the member word has none.
    std::string (*typeName)(const KXC_MESH* list, const KXRConvertOptions* options);
    void (*descriptor)(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);
    void (*array)(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);
};

// Phase 0: the 16-byte vertex head (binary only); phase 1: bone matrix lists,
// descriptors and the vertex list pointer array; phase 2: the vertex arrays.
// Without writers, the Direct3D 9 records.
void kxcOutputVertexListsDX(KXWriter* chain, const KXC_OBJECT* object, int phase);
void kxcOutputVertexListsDX(KXWriter* chain, const KXC_OBJECT* object, int phase, const KXCVertexWritersDX& writers);
void kxcOutputVtxDescDX(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);
void kxcOutputVertexArrayDX(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);
void kxcOutputBoneMatrixList(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);

// ---- primitive lists ------------------------------------------------------------

// Direct3D 9 strip lists: length and index arrays, strip list records, then
// the primitive list pointer array.
void kxcOutputStripListsDX(KXWriter* chain, const KXC_OBJECT* object);

// ---- Direct3D 9 materials ---------------------------------------------------------

// The numbering of the blend factors, blend operation, compare functions,
// wrap modes and filters in the binary data: Direct3D 9 values, or the
// Xbox 360's own (the standard-shader codes; filters point 0, linear 1,
// none 2, anisotropic 4), which the Direct3D 9 viewer maps on loading. The
// format header names the Direct3D 9 values, so the C source writes the
// Xbox 360's as numbers, each with its name in a comment.
enum class KXCStdShaderNumbering { Direct3D9, Xbox360 };

// Every material record of the object, then the material pointer list; the
// second in the Xbox 360 numbering.
void kxcOutputMaterials(KXWriter* chain, const KXC_OBJECT* object);
void kxcOutputMaterialsX360(KXWriter* chain, const KXC_OBJECT* object);
void kxcOutputMaterialColor(KXWriter* chain, const KXC_MATERIAL* material);
// 0 when equal.
int kxcCompareMaterialColor(const KXC_MATERIAL* a, const KXC_MATERIAL* b);
void kxcOutputMaterialLogic(KXWriter* chain, const KXC_MATERIAL* material,
                            KXCStdShaderNumbering numbering = KXCStdShaderNumbering::Direct3D9);
// 0 when equal.
int kxcCompareMaterialLogic(const KXC_MATERIAL* a, const KXC_MATERIAL* b);
// Filter mode and level-of-detail records and the texture map descriptor
// array; returns the or of the slots' texture type bits.
uint32_t kxcOutputMaterialTexMaps(KXWriter* chain, const KXC_MATERIAL* material,
                                  KXCStdShaderNumbering numbering = KXCStdShaderNumbering::Direct3D9);
// A Direct3D 9 texture filter in the Xbox 360 numbering (0 for none known).
int32_t kxcMapX360TexFilter(int32_t direct3d);
// Converter codes to Direct3D 9 values (0 for codes without one).
int32_t kxcMapWrapMode(int32_t code);
int32_t kxcMapTexFilter(int32_t code);
int32_t kxcMapMipFilter(int32_t code);
int32_t kxcMapBlendFactor(int32_t code);
int32_t kxcMapBlendOp(int32_t code);
int32_t kxcMapCompareFunc(int32_t code);

// ---- morph target vertex records -------------------------------------------------------

void kxcOutputMorphTargetVertexListsDX(KXWriter* chain, const KXC_OBJECT* object);

// ---- effect lists ----------------------------------------------------------------------

// Where and how one library writes its effect lists.
struct KXEffectListTarget {
    char letter;          // platform letter: chunk id "K?EF", extension "?te"/"?ke"
    bool bigEndian;       // byte order of the binary data
};

// "K" + letter + "EF".
uint32_t kxcEffectListChunkId(char letter);

// Technique index per meshset, subobjects and their meshsets in order; -1
// for a material without technique.
int32_t kxcTechniqueIndexCount(const KXC_OBJECT* object);

// An effect list needs both an effect file and a technique.
bool kxcHasEffectList(const KXC_OBJECT* object);

// Writes the effect list chunk of one object to every writer of the chain.
void kxcOutputEffectList(KXWriter* chain, const KXC_OBJECT* object, const KXEffectListTarget& target);
// The same inside the object file, under the letter of the running output;
// nothing for an object without effect list.
void kxcOutputObjectEffectListDX(KXWriter* chain, const KXC_OBJECT* object);
