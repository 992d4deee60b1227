// The PSP records of the object and morph target chunks: packed vertex
// buffers with their descriptors, primitive lists, node-ex lists,
// command-list materials and morph target members; and the preparation
// hooks that fix each object's vertex formats and scales.
//
// Every writer emits through one writer chain and reads the options of the
// running output (kxcRecordOptions), like the other back-ends.
#pragma once

#include <cstdint>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

// ---- formats and scales ---------------------------------------------------------

inline constexpr int32_t KXC_PSP_POS_FLOAT = 0, KXC_PSP_POS_SINT16_15 = 1, KXC_PSP_POS_SINT16_SCALED = 2;
inline constexpr int32_t KXC_PSP_UV_FLOAT = 0, KXC_PSP_UV_UINT8_7 = 1, KXC_PSP_UV_UINT8_SCALED = 2,
                         KXC_PSP_UV_UINT16_15 = 3, KXC_PSP_UV_UINT16_SCALED = 4;

// Copies the format options into the object, resets the scales and, for
// scaled positions with scaled UVs, fixes the UV offset and scale from the
// object's coordinate range (morph targets counted twice over).
int zqcSetupVertexFormatPSP(KXC_OBJECT* object, const KXRConvertOptions* options);
// Scaled positions only: every coordinate of a mesh whose node is not kept
// out ("Rr") snapped to the 16-bit grid of the current scale.
int zqcQuantizePositionsPSP(KXC_OBJECT* object, const KXRConvertOptions* options);
float zqcQuantizeCoordPSP(float scale, float value);
// Scene-wide: per object its position scale from the largest coordinate, the
// three-axis scale shared by every object with scaled positions.
int zqcScanExtentsPSP(KXC_SCENE* scene, const KXRConvertOptions* options);

// ---- vertex buffers, descriptors and the vertex-list pointer list ---------------

// The whole vertex-list output of one object: buffers, strip lengths, bone
// matrix lists, descriptors, then the pointer list.
void kxcOutputVtxListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object);
// One VTXLISTPTR entry of a vertex list: its descriptor kind and a pointer to
// the descriptor written for the last meshset that uses the list. The
// object's pointer list and the node-ex lists share it.
void kxcOutputVtxListPtrEntryPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);
// The same through the object's meshset index (kxc_out_psp_vertex_internal.h),
// for writers of many entries: the index is built once per object instead of
// once per entry.
class KXCVtxListIndexPSP;
void kxcOutputVtxListPtrEntryPSP(KXWriter* chain, KXCVtxListIndexPSP& index, const KXC_MESH* list);

// ---- primitive lists and node-ex records ----------------------------------------

// Index lists and primitive descriptors (indexed primitives), then the
// primitive-list pointer list.
void kxcOutputPrimListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object);
// The node-ex records of `object` over the nodes of `tree`, in place of the
// subobject list.
void kxcOutputNodeExListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree);

// ---- materials ------------------------------------------------------------------

// The material hook: every material's "__Ku" attributes mapped onto its flags,
// passes and texture maps.
int kxcMapMaterialsPSP(KXC_OBJECT* object, const KXRConvertOptions* options);
// Every material as a command-list record, then the material pointer list.
void kxcOutputMaterialListPSP(KXWriter* chain, const KXC_OBJECT* object);

// ---- morph targets --------------------------------------------------------------

// Member arrays and descriptors per meshset and target, then per morph target
// of the object its list over the vertex lists ("kxmorphtgtptr_").
void kxcOutputMorphTargetPSP(KXWriter* chain, const KXC_OBJECT* object);
