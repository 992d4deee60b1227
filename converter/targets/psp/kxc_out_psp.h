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
#include "kxnametag.h"
#include "kxr_records.h"

struct KXWriter;
struct KXCNodeExTables;
struct KXCNodeExNode;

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
// Indexed primitives only: per meshset its strips' indices ("kxprimidxlist_"),
// and per meshset its descriptor ("kxprimdesc_").
void kxcOutputPrimIdxListPSP(KXWriter* chain, const KXC_OBJECT* object);
void kxcOutputPrimDescPSP(KXWriter* chain, const KXC_OBJECT* object);
// The node-ex records of `object` over the nodes of `tree`, in place of the
// subobject list; false when no node has a record.
bool kxcOutputNodeExListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree);
// The PSP lists of one mesh node, in the order they are written: materials
// ("kxmatptrlist_"), vertex lists, primitive lists (never any primitive
// data), per material set its meshsets ("kxmeshsetexlist_" + first
// meshset), the material sets ("kxmaterialsetdesclist_") and the node-local
// texture numbers.
void kxcOutputNodeExMatPtrListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                  const KXCNodeExNode& node);
void kxcOutputNodeExVtxListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                      const KXCNodeExNode& node);
void kxcOutputNodeExPrimListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                       const KXCNodeExNode& node);
void kxcOutputMeshsetExListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                               const KXCNodeExNode& node);
void kxcOutputMatSetDescListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                const KXCNodeExNode& node);
void kxcOutputNodeExTexNumListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables& tables,
                                  const KXCNodeExNode& node);

// ---- materials ------------------------------------------------------------------

// The material hook: every material's "__Ku" attributes mapped onto its flags,
// passes and texture maps.
int kxcMapMaterialsPSP(KXC_OBJECT* object, const KXRConvertOptions* options);
// One material: decodes its name and maps the attributes (flags, MAT_FLAG
// word, both passes, its first two texture maps). A value outside a mapping
// table is reported (9999) and maps to 0. Returns 0.
int kxcApplyMaterialAttrPSP(KXC_MATERIAL* material, const KXRConvertOptions* options);
void kxApplyPspPassAttr(const KXPspLayerAttr* layer, KXC_PSPPASS* pass);
void kxApplyPspTexMapAttr(KXC_TEXTURE* map, const KXPspTexAttr* attr);

// Every material as a command-list record, then the material pointer list.
void kxcOutputMaterialListPSP(KXWriter* chain, const KXC_OBJECT* object);
// One record: single-texture form for up to one texture, else two passes over
// the first two. Scaled texture coordinates of `object` are folded into the
// texture transform.
void kxcOutputMaterialPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MATERIAL* material);
// The command blocks: colours; tests, blending and masks of pass 0 or 1; the
// texture mapping of that pass's texture.
void kxcOutputMatColorCmdPSP(KXWriter* chain, const KXC_MATERIAL* material);
void kxcOutputMatLogicCmdPSP(KXWriter* chain, const KXC_MATERIAL* material, int pass);
void kxcOutputMatTexMapCmdPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MATERIAL* material, int pass);

// ---- morph targets --------------------------------------------------------------

// Member arrays and descriptors per meshset and target, then per morph target
// of the object its list over the vertex lists ("kxmorphtgtptr_").
void kxcOutputMorphTargetPSP(KXWriter* chain, const KXC_OBJECT* object);
