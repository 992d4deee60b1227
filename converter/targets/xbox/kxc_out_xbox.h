// The Xbox records of the object chunk: interleaved vertex arrays with their
// Direct3D descriptors, materials as shared colour, logic and texture map
// records, and the per-node lists of the node-ex output.
//
// Every writer emits through one writer chain and reads the options of the
// running output (kxcRecordOptions). The Xbox row of the target table hands
// them to the core.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;
struct KXCVertexWritersDX;
struct KXCNodeExTables;
struct KXCNodeExNode;

// Data chunk id of one data kind: "KX" + kind, "KY" + kind with
// `reverseEndian`; 0 for a kind without id.
uint32_t kxcGetChunkIdXB(uint32_t dataKindBit);

// ---- vertex lists ---------------------------------------------------------------

// Member word: position, weights (indexed past four palette matrices or with
// `maxMatrixInMeshset` above 4), normal, colours, texture sets, tangent, binormal.
uint32_t kxcXbVertexFormat(const KXC_MESH* list, const KXRConvertOptions* options);
int32_t kxcXbVertexStride(uint32_t format);
uint32_t kxcXbVertexFvf(uint32_t format);
// "KXS_VTXTYPE_XB_" + member letters; empty for a member word no type has
// (tangent without normal, binormal without tangent, second colour alone).
std::string kxcXbVertexTypeName(const KXC_MESH* list);
void kxcOutputXbVertexArray(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list);
// Adds stride x vertex count to `total`.
void kxcOutputXbVertexDesc(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list, int64_t* total);
// The writers above for the shared DirectX vertex output (kxcOutputVertexListsDX).
const KXCVertexWritersDX& kxcXbVertexWriters();

// ---- materials ------------------------------------------------------------------

// The "__Kx" tag of the material's name onto its flags, MAT_FLAG and type
// words, pipeline state and texture maps, with the light-stage copies.
// 0, or 201 when a texture cannot be copied.
int kxcMapXbMaterialAttr(KXC_MATERIAL* material, const KXC_ARRAY<KXC_PICTURE>* pictures,
                         const KXRConvertOptions* options);
int kxcMapXbMaterials(KXC_OBJECT* object, const KXRConvertOptions* options);
// Colour, logic and texture map records (one per class of equal values),
// a descriptor per material, then the material pointer list.
void kxcOutputXbMaterials(KXWriter* chain, const KXC_OBJECT* object);

// ---- node-ex lists ----------------------------------------------------------------

// One node's list of each family; the node-ex output calls them family by family.

void kxcOutputXbNodeMatPtrLists(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                               const KXCNodeExNode& node);
void kxcOutputXbNodeVtxListPtrLists(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                   const KXCNodeExNode& node);
void kxcOutputXbNodePrimListPtrLists(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                    const KXCNodeExNode& node);
// The node-ex hook of the Xbox row.
bool kxcOutputNodeExListXB(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree);
